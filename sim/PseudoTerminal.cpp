#include "PseudoTerminal.h"

#include "LineRate.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <stdlib.h>
#include <sys/inotify.h>
#include <termios.h>
#include <unistd.h>

namespace qz5::sim {
namespace {

[[noreturn]] void fail(const char* what)
{
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// Raw from the start, so nothing the program writes is echoed back before it configures the line.
void makeRaw(int fd)
{
    termios settings{};
    if (tcgetattr(fd, &settings) != 0)
        fail("tcgetattr");
    cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    if (tcsetattr(fd, TCSANOW, &settings) != 0)
        fail("tcsetattr");
}

}  // namespace

PseudoTerminal::PseudoTerminal()
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        fail("posix_openpt");
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
        ::close(master_);
        fail("grantpt/unlockpt");
    }
    char path[128];
    if (ptsname_r(master_, path, sizeof path) != 0) {
        ::close(master_);
        fail("ptsname");
    }
    slavePath_ = path;
    slave_ = ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) {
        ::close(master_);
        fail("open slave");
    }
    makeRaw(slave_);
    // Opened after the slave side held here, so only the program's opens and closes are seen.
    openWatch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (openWatch_ >= 0 && inotify_add_watch(openWatch_, path, IN_OPEN | IN_CLOSE) < 0) {
        ::close(openWatch_);
        openWatch_ = -1;
    }
    // Writes never block: bytes nobody reads are lost, as on a real line.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PseudoTerminal::~PseudoTerminal()
{
    close();
}

int PseudoTerminal::programRate() const
{
    return slave_ >= 0 ? lineRateOf(slave_) : 0;
}

bool PseudoTerminal::programHasPortOpen()
{
    if (openWatch_ < 0)
        return true;  // cannot tell: the line always listens
    alignas(inotify_event) char events[1024];
    ssize_t count;
    while ((count = ::read(openWatch_, events, sizeof events)) > 0) {
        for (ssize_t at = 0; at < count;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if (event->mask & IN_OPEN)
                ++programOpens_;
            else if ((event->mask & IN_CLOSE) && programOpens_ > 0 && --programOpens_ == 0 && slave_ >= 0)
                tcflush(slave_, TCIFLUSH);  // a port drops what it has not read when it is closed
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return programOpens_ > 0;
}

void PseudoTerminal::close()
{
    if (openWatch_ >= 0)
        ::close(openWatch_);
    openWatch_ = -1;
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
    slave_ = master_ = -1;
}

}  // namespace qz5::sim
