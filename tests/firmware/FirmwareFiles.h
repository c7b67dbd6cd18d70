/*
 * Gives each test a fresh temporary folder and removes it, with everything in it, when the object
 * is destroyed. The folder name combines the process id with a counter shared across threads, so
 * that folders of parallel test processes, or several in one process, get distinct names. Write
 * puts a file there byte for byte and returns its path.
 */
#pragma once

// Firmware files for the tests, each in a folder of its own that goes with the test.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace qz5::firmware::test {

class FileFolder {
public:
    FileFolder()
    {
        static std::atomic<int> next{0};
        path_ = std::filesystem::temp_directory_path() /
                ("qz5-firmware-" + std::to_string(::getpid()) + "-" + std::to_string(next++));
        std::filesystem::create_directories(path_);
    }
    ~FileFolder() { std::filesystem::remove_all(path_); }
    // Not copyable, so that only one object removes a given folder.
    FileFolder(const FileFolder&) = delete;
    FileFolder& operator=(const FileFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    std::string Write(const std::string& name, const std::string& content) const
    {
        const auto file = path_ / name;
        // Binary mode writes CR LF and other bytes unchanged, so the loader reads exactly the
        // content a case gives.
        std::ofstream out(file, std::ios::binary);
        out << content;
        EXPECT_TRUE(out.good()) << file;
        return file.string();
    }

private:
    std::filesystem::path path_;
};

}  // namespace qz5::firmware::test
