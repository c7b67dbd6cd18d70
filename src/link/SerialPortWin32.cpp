// The serial port on Windows: a synchronous handle whose COMMTIMEOUTS carry the read and write
// time-outs, so every Read and Write is one blocking ReadFile or WriteFile.
#include "link/SerialPort.h"

#include "link/SerialPortCalls.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include <windows.h>

namespace qz5::link {

namespace {

std::wstring Wide(const std::string& text)
{
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

bool SetTimeouts(HANDLE device, const PortTimeouts& timeouts)
{
    COMMTIMEOUTS commTimeouts{};
    commTimeouts.ReadIntervalTimeout = DWORD(timeouts.readInterval);
    commTimeouts.ReadTotalTimeoutMultiplier = DWORD(timeouts.readTotalPerByte);
    commTimeouts.ReadTotalTimeoutConstant = DWORD(timeouts.readTotalConstant);
    commTimeouts.WriteTotalTimeoutMultiplier = DWORD(timeouts.writeTotalPerByte);
    commTimeouts.WriteTotalTimeoutConstant = DWORD(timeouts.writeTotalConstant);
    return ::SetCommTimeouts(device, &commTimeouts);
}

// 8N1 at lineRate, binary, no flow control of any kind, DTR and RTS on; a line error does not
// stop later reads (no abort on error).
bool SetLine(HANDLE device, int lineRate)
{
    DCB line{};
    line.DCBlength = sizeof line;
    if (lineRate <= 0 || !::GetCommState(device, &line))
        return false;
    line.BaudRate = DWORD(lineRate);
    line.ByteSize = 8;
    line.Parity = NOPARITY;
    line.StopBits = ONESTOPBIT;
    line.fBinary = TRUE;
    line.fParity = FALSE;
    line.fOutxCtsFlow = FALSE;
    line.fOutxDsrFlow = FALSE;
    line.fDtrControl = DTR_CONTROL_ENABLE;
    line.fRtsControl = RTS_CONTROL_ENABLE;
    line.fDsrSensitivity = FALSE;
    line.fOutX = FALSE;
    line.fInX = FALSE;
    line.fNull = FALSE;
    line.fAbortOnError = FALSE;
    return ::SetCommState(device, &line);
}

// A device that still answers ClearCommError is there; a pulled USB adapter is not.
bool DeviceGone(HANDLE device)
{
    DWORD errors = 0;
    COMSTAT status{};
    return !::ClearCommError(device, &errors, &status);
}

}  // namespace

std::unique_ptr<SerialPort> SerialPort::Open(const std::string& devicePath, int lineRate,
                                             const PortTimeouts& timeouts, OpenFailure* failure)
{
    OpenFailure ignored;
    OpenFailure& failed = failure ? *failure : ignored;
    using Step = OpenFailure::Step;
    // No sharing: Windows gives a COM port to one program at a time.
    HANDLE device = ::CreateFileW(Wide(devicePath).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (device == INVALID_HANDLE_VALUE) {
        failed = {Step::Open, int(::GetLastError())};
        return nullptr;
    }
    const auto refuse = [&](Step step) {
        failed = {step, int(::GetLastError())};
        ::CloseHandle(device);
        return nullptr;
    };
    if (!SetTimeouts(device, timeouts))
        return refuse(Step::NotATerminal);
    if (!SetLine(device, lineRate)) {
        if (lineRate <= 0)
            ::SetLastError(ERROR_INVALID_PARAMETER);
        return refuse(Step::Rate);
    }
    // Bytes the device held from before this open belong to nobody.
    ::PurgeComm(device, PURGE_RXCLEAR | PURGE_TXCLEAR);
    HANDLE wake = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (wake == nullptr)
        return refuse(Step::Open);
    return std::unique_ptr<SerialPort>(new SerialPort(device, wake, timeouts));
}

SerialPort::SerialPort(void* device, void* wake, const PortTimeouts& timeouts)
    : device_(device), wake_(wake), timeouts_(timeouts), usage_(std::make_unique<Usage>())
{
}

SerialPort::~SerialPort()
{
    Close();
}

std::size_t SerialPort::Read(char* buffer, std::size_t maxCount)
{
    const Call call(*usage_);
    if (maxCount == 0 || !call.admitted())
        return 0;
    const DWORD started = ::GetTickCount();
    DWORD count = 0;
    const bool read = ::ReadFile(device_, buffer, DWORD(maxCount), &count, nullptr);
    if (count > 0)
        return count;
    if (read && !DeviceGone(device_))
        return 0;  // silence for the whole read total
    if (!read && ::GetLastError() == ERROR_OPERATION_ABORTED)
        return 0;  // Close() cancelled it
    // A line that is down is silent: wait out the read total so that no reader spins.
    lineDown_ = true;
    const DWORD total = DWORD(timeouts_.readTotalFor(maxCount));
    const DWORD spent = ::GetTickCount() - started;
    if (spent < total)
        ::WaitForSingleObject(wake_, total - spent);
    return 0;
}

std::size_t SerialPort::Write(std::string_view bytes)
{
    const Call call(*usage_);
    if (!call.admitted() || bytes.empty())
        return 0;
    // With write time-outs set, WriteFile on a synchronous handle returns once the driver has sent
    // the bytes or the write total has passed.
    DWORD count = 0;
    if (!::WriteFile(device_, bytes.data(), DWORD(bytes.size()), &count, nullptr)
        && ::GetLastError() != ERROR_OPERATION_ABORTED)
        lineDown_ = true;
    return count;
}

bool SerialPort::WatchLine(std::chrono::milliseconds duration)
{
    const Call call(*usage_);
    if (!call.admitted())
        return lineDown_;
    // A synchronous handle gives no event when its device goes away: look every 100 ms, well
    // within the second in which a pulled adapter is noticed.
    constexpr ULONGLONG kLookEvery = 100;
    const ULONGLONG end = ::GetTickCount64() + ULONGLONG(std::max<std::int64_t>(duration.count(), 0));
    for (;;) {
        if (DeviceGone(device_)) {
            lineDown_ = true;
            break;
        }
        const ULONGLONG now = ::GetTickCount64();
        if (now >= end || ::WaitForSingleObject(wake_, DWORD(std::min(kLookEvery, end - now))) == WAIT_OBJECT_0)
            break;
    }
    return lineDown_;
}

void SerialPort::Close()
{
    std::unique_lock lock(usage_->mutex);
    if (!usage_->closed) {
        usage_->closed = true;
        ::SetEvent(wake_);
        ::CancelIoEx(device_, nullptr);  // ends a ReadFile in progress early where the driver can
    }
    usage_->idle.wait(lock, [this] { return usage_->calls == 0; });
    if (device_ == nullptr)
        return;
    ::CloseHandle(device_);
    ::CloseHandle(wake_);
    device_ = nullptr;
    wake_ = nullptr;
}

}  // namespace qz5::link
