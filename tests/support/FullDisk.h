#pragma once

// A real full disk for the tests: a small tmpfs of its own, filled up to its last page. Mounting
// needs the right to do so (root); where it is missing, the test is skipped with the reason.
// The mount lives in a mount namespace of the test's thread only, so nothing of it is seen outside
// the test, and it goes away with the process even when the test does not end cleanly.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace qz5::testsupport {

class FullDisk {
public:
    static constexpr long kPage = 4096;

    FullDisk() = default;
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    ~FullDisk()
    {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
        if (!folder_.empty())
            ::rmdir(folder_.c_str());
    }

    // Mounts a file system of `pages` pages; the empty text when it is ready, otherwise why not.
    std::string Mount(long pages)
    {
        char name[] = "/tmp/qz5-full-disk-XXXXXX";
        if (!::mkdtemp(name))
            return std::string("no temporary folder: ") + std::strerror(errno);
        folder_ = name;
        if (::unshare(CLONE_NEWNS) != 0)
            return std::string("no mount namespace of its own: ") + std::strerror(errno);
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("mounts cannot be made private: ") + std::strerror(errno);
        const std::string size = "size=" + std::to_string(pages * kPage);
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, size.c_str()) != 0)
            return std::string("a small tmpfs cannot be mounted: ") + std::strerror(errno);
        mounted_ = true;
        return {};
    }

    const std::string& Folder() const { return folder_; }

    // Fills every free page but `freePages`.
    void Fill(long freePages = 0)
    {
        const std::string filler = folder_ + "/filler";
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        const std::string page(kPage, 'f');
        long written = 0;
        for (ssize_t got; (got = ::write(fd, page.data(), page.size())) > 0;)
            written += got;
        const int error = errno;
        EXPECT_EQ(error, ENOSPC) << std::strerror(error);
        const long kept = written / kPage * kPage - freePages * kPage;
        ASSERT_GE(kept, 0) << "the file system is smaller than the free space asked for";
        EXPECT_EQ(::ftruncate(fd, kept), 0) << std::strerror(errno);
        ::close(fd);
    }

private:
    std::string folder_;
    bool mounted_ = false;
};

// In a test: the full disk, or a skip that says why there is none here.
#define QZ5_MOUNT_OR_SKIP(disk, pages)                                      \
    do {                                                                    \
        const std::string whyNot = (disk).Mount(pages);                     \
        if (!whyNot.empty())                                                \
            GTEST_SKIP() << "no real full disk can be made here: " << whyNot; \
    } while (false)

}  // namespace qz5::testsupport
