// Why a port failed, on Windows: from the error the system gave (GetLastError).
#include "link/PortProblem.h"

#include <windows.h>

namespace qz5::link {

namespace {

std::string Named(std::string_view portName, const std::string& devicePath)
{
    return std::string(portName) + " (" + devicePath + ")";
}

// The system's own text of an error, without its line end.
std::string SystemText(int error)
{
    char* text = nullptr;
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        DWORD(error), 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length > 0 ? std::string(text, length) : "error " + std::to_string(error);
    ::LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message;
}

// Windows gives a COM port to one program at a time and names no holder.
std::string InUse(std::string_view portName, const std::string& devicePath)
{
    return Named(portName, devicePath) +
           " is in use by another program. Close the program that holds it (a terminal, another "
           "configuration tool), then connect again.";
}

std::string OpenRefused(const OpenFailure& failure, std::string_view portName, const std::string& devicePath)
{
    switch (failure.error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DEV_NOT_EXIST:
        return DescribeUnmappedPort(portName);
    case ERROR_ACCESS_DENIED:
        // What Windows answers for a port that another program holds, and for one this user may
        // not open.
        return Named(portName, devicePath) +
               ": access denied. Another program probably holds the port: close it, then connect "
               "again. If none does, ask an administrator for access to the port.";
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
        return InUse(portName, devicePath);
    default:
        return "Cannot open " + Named(portName, devicePath) + ": " + SystemText(failure.error) + ".";
    }
}

}  // namespace

bool HeldByAnotherProgram(const OpenFailure& failure)
{
    if (failure.step == OpenFailure::Step::ExclusiveUse)
        return true;
    if (failure.step != OpenFailure::Step::Open)
        return false;
    switch (failure.error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
        return true;
    default:
        return false;
    }
}

std::string DescribeOpenFailure(const OpenFailure& failure, std::string_view portName,
                                const std::string& devicePath, int lineRate)
{
    switch (failure.step) {
    case OpenFailure::Step::Open:
        return OpenRefused(failure, portName, devicePath);
    case OpenFailure::Step::NotATerminal:
        return Named(portName, devicePath) + " is not a serial port.";
    case OpenFailure::Step::ExclusiveUse:
        return InUse(portName, devicePath);
    case OpenFailure::Step::Rate:
        return "The rate " + std::to_string(lineRate) + " cannot be set on " + Named(portName, devicePath) +
               ": " + SystemText(failure.error) + ". Type a rate that the adapter supports.";
    }
    return {};
}

std::string DescribeUnmappedPort(std::string_view portName)
{
    return "There is no " + std::string(portName) +
           " on this machine: plug the adapter in, and look up its COM number under Ports (COM & "
           "LPT) in the Device Manager.";
}

// Windows gives a port to one program at a time, so no other program can have taken the answer.
std::string DescribeNoHandshake(std::string_view portName, std::string_view baudText,
                                const std::vector<std::string>& /*otherHolders*/)
{
    return "The unit on " + std::string(portName) + " did not answer the handshake at " + std::string(baudText) +
           " baud: check the rate and the cable.";
}

}  // namespace qz5::link
