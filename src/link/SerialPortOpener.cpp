/*
 * Supplies the opener for real serial ports, passing SerialPort::Open's result, null on failure,
 * on as a plain Port.
 */
#include "link/Port.h"

#include "link/SerialPort.h"

namespace qz5::link {

PortOpener SerialPortOpener()
{
    return [](const std::string& devicePath, int lineRate, const PortTimeouts& timeouts, OpenFailure* failure) {
        return std::unique_ptr<Port>(SerialPort::Open(devicePath, lineRate, timeouts, failure));
    };
}

}  // namespace qz5::link
