#pragma once

// The far end of a pseudo-terminal that sends as fast as the line takes it, for the tests and the
// benchmark of a flooded window. The program opens Path().

#include <atomic>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <thread>

namespace qz5::testsupport {

class FloodingDevice {
public:
    FloodingDevice();
    ~FloodingDevice();  // stops the flood first
    FloodingDevice(const FloodingDevice&) = delete;
    FloodingDevice& operator=(const FloodingDevice&) = delete;

    const std::string& Path() const { return path_; }

    // Hands all of `bytes` to the line, waiting while it is full; false when the line is gone.
    bool Write(std::string_view bytes);

    // From a thread of its own, sends lineOf(1), lineOf(2) ... up to `count` lines, or until Stop().
    void Start(std::function<std::string(long)> lineOf, long count = std::numeric_limits<long>::max());
    void Stop();

    std::size_t Written() const { return written_; }  // bytes the line has taken so far
    bool Done() const { return done_; }                // the flood has ended

private:
    int master_ = -1;
    std::string path_;
    std::thread writer_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::atomic<std::size_t> written_{0};
};

}  // namespace qz5::testsupport
