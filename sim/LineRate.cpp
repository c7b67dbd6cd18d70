// termios2 lives in <asm/termbits.h>, which cannot share a file with <termios.h>.
#include "LineRate.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace qz5::sim {

int lineRateOf(int fd)
{
    termios2 settings{};
    if (ioctl(fd, TCGETS2, &settings) != 0)
        return 0;
    return static_cast<int>(settings.c_ospeed);
}

}  // namespace qz5::sim
