// termios2 lives in the kernel's own header, which cannot share a file with <termios.h>.
#include "link/LineRate.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace qz5::link {

bool SetAnyLineRate(int fd, int lineRate)
{
    termios2 line{};
    if (::ioctl(fd, TCGETS2, &line) != 0)
        return false;
    // No input rate of its own: the input runs at the output rate.
    line.c_cflag &= ~(CBAUD | CIBAUD);
    line.c_cflag |= BOTHER;
    line.c_ispeed = unsigned(lineRate);
    line.c_ospeed = unsigned(lineRate);
    return ::ioctl(fd, TCSETS2, &line) == 0;
}

}  // namespace qz5::link
