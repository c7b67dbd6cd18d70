#pragma once

// The program's side of the simulated unit's line, opened as the program opens it: raw 8N1.

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <string>
#include <string_view>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace qz5::sim::test {

using namespace std::chrono_literals;

class TestPort {
public:
    explicit TestPort(const std::string& path, speed_t rate = B9600)
        : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC))
    {
        EXPECT_GE(fd_, 0) << path;
        setRate(rate);
    }
    ~TestPort() { ::close(fd_); }

    TestPort(const TestPort&) = delete;
    TestPort& operator=(const TestPort&) = delete;

    int fd() const { return fd_; }

    void setRate(speed_t rate)
    {
        termios settings{};
        ASSERT_EQ(tcgetattr(fd_, &settings), 0);
        cfmakeraw(&settings);
        settings.c_cflag |= CLOCAL | CREAD;
        cfsetspeed(&settings, rate);
        ASSERT_EQ(tcsetattr(fd_, TCSANOW, &settings), 0);
    }

    void send(std::string_view text)
    {
        ASSERT_EQ(::write(fd_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    // One read, once bytes are there or the wait is over; empty when nothing came.
    std::string readOnce(std::chrono::milliseconds wait)
    {
        pollfd watched{fd_, POLLIN, 0};
        if (::poll(&watched, 1, static_cast<int>(wait.count())) <= 0)
            return {};
        char bytes[4096];
        const ssize_t count = ::read(fd_, bytes, sizeof bytes);
        return count > 0 ? std::string(bytes, static_cast<std::size_t>(count)) : std::string();
    }

    // Every read until the line stays quiet for the given time.
    std::vector<std::string> readPieces(std::chrono::milliseconds quiet = 300ms)
    {
        std::vector<std::string> pieces;
        for (std::string piece = readOnce(quiet); !piece.empty(); piece = readOnce(quiet))
            pieces.push_back(piece);
        return pieces;
    }

    std::string readUntilQuiet(std::chrono::milliseconds quiet = 300ms)
    {
        std::string text;
        for (const std::string& piece : readPieces(quiet))
            text += piece;
        return text;
    }

    // Reads until the text holds needle, or gives up after the limit.
    std::string readUntil(std::string_view needle, std::chrono::milliseconds limit = 5s)
    {
        std::string text;
        const auto end = std::chrono::steady_clock::now() + limit;
        while (text.find(needle) == std::string::npos && std::chrono::steady_clock::now() < end)
            text += readOnce(50ms);
        return text;
    }

    // Sends a command and returns its whole answer.
    std::string ask(std::string_view command)
    {
        send(command);
        return readUntilQuiet();
    }

private:
    int fd_;
};

// Key/value lines as the program cuts them: at the first ":  ", else at the first ": ";
// keys in lower case.
inline std::map<std::string, std::string> reportItems(const std::string& report)
{
    std::map<std::string, std::string> items;
    std::size_t start = 0;
    for (std::size_t end = report.find("\r\n"); end != std::string::npos; end = report.find("\r\n", start)) {
        const std::string line = report.substr(start, end - start);
        start = end + 2;
        std::size_t separator = line.find(":  ");
        std::size_t width = 3;
        if (separator == std::string::npos) {
            separator = line.find(": ");
            width = 2;
        }
        if (separator == std::string::npos)
            continue;
        std::string key = line.substr(0, separator);
        for (char& letter : key)
            letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        items[key] = line.substr(separator + width);
    }
    return items;
}

}  // namespace qz5::sim::test
