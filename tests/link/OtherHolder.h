#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "link/LinuxDevice.h"

namespace qz5::test {

// Another program that has the device open without taking it for itself, as `cat` reading it
// would: `sleep` with the device as its input, which reads nothing, so the test is deterministic.
class OtherHolder {
public:
    explicit OtherHolder(const std::string& devicePath)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, devicePath.c_str(), O_RDONLY | O_NOCTTY, 0);
        char sleepName[] = "sleep";
        char forLong[] = "600";
        char* arguments[] = {sleepName, forLong, nullptr};
        EXPECT_EQ(::posix_spawnp(&pid_, "sleep", &actions, nullptr, arguments, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // The child has the device open once /proc shows it so.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (link::LinuxProgramsUsing(devicePath).empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~OtherHolder()
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    std::string Named() const { return "sleep (pid " + std::to_string(pid_) + ")"; }

private:
    pid_t pid_ = 0;
};

}  // namespace qz5::test
