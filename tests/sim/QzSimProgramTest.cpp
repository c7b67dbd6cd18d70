// The qz5sim program: path on the first line, the link, a clean end on SIGTERM.

#include "TestPort.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

namespace qz5::sim::test {
namespace {

namespace fs = std::filesystem;

// The program running with its standard output on a pipe.
class RunningSimulator {
public:
    // Forks the program with its standard output on a pipe. The child builds argv from the
    // argument strings it owns by value, with the program path as argv[0] and a null end, as execv
    // requires.
    explicit RunningSimulator(std::vector<std::string> arguments)
    {
        int output[2];
        EXPECT_EQ(pipe(output), 0);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(output[1], STDOUT_FILENO);
            std::vector<char*> argv{const_cast<char*>(QZ5SIM_PROGRAM)};
            for (std::string& argument : arguments)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            execv(QZ5SIM_PROGRAM, argv.data());
            // Reached only when execv fails; _exit leaves the child at once without running the
            // test process's exit handlers.
            _exit(127);
        }
        ::close(output[1]);
        output_ = fdopen(output[0], "r");
    }
    ~RunningSimulator()
    {
        if (pid_ > 0)
            stop();
        fclose(output_);
    }

    std::string firstLine()
    {
        // Reads at most 255 characters. An empty result means the program closed its output
        // without writing a line, as it does for a bad option.
        char line[256] = {};
        if (!fgets(line, sizeof line, output_))
            return {};
        std::string text = line;
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }

    // Sends SIGTERM and gives the exit status, or -1 when the program did not exit normally.
    int stop()
    {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        // Marks the process as reaped so the destructor sends no second signal.
        pid_ = -1;
        // A program killed by the signal gives -1; 0 means it caught SIGTERM and exited with
        // status 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    FILE* output_ = nullptr;
};

TEST(QzSimProgram, PrintsTheDeviceAndEndsCleanlyOnSigterm)
{
    RunningSimulator simulator({"--serial", "17", "--quiet-start"});
    const std::string device = simulator.firstLine();
    ASSERT_TRUE(fs::exists(device)) << device;
    TestPort port(device);
    // The unit answers commands addressed with the serial number given on the command line.
    EXPECT_EQ(port.ask("(17, OK)\n"), "OK\r\n");
    EXPECT_EQ(simulator.stop(), 0);
}

TEST(QzSimProgram, LinkReplacesAStaleOneAndGoesAtExit)
{
    const fs::path link = fs::temp_directory_path() / ("qz5sim-test-" + std::to_string(getpid()));
    fs::remove(link);
    // A dangling link stands where the program's link goes, so the program has to replace it.
    fs::create_symlink("/nonexistent/stale", link);
    RunningSimulator simulator({"--link", link.string(), "--line-end", "lf", "--quiet-start"});
    const std::string device = simulator.firstLine();
    EXPECT_EQ(fs::read_symlink(link), device);
    {
        TestPort port(link.string());
        EXPECT_EQ(port.ask("OK\r"), "OK\n");
    }
    EXPECT_EQ(simulator.stop(), 0);
    // symlink_status tests the link itself rather than its target, so a dangling leftover link
    // would still count as existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

TEST(QzSimProgram, HelpAndBadOptions)
{
    RunningSimulator help({"--help"});
    // rfind at position 0 works as a prefix test.
    EXPECT_EQ(help.firstLine().rfind("usage: qz5sim", 0), 0u);
    RunningSimulator wrong({"--line-end", "crcr"});
    EXPECT_EQ(wrong.firstLine(), "");  // nothing on standard output: no unit was made
    // A rejected option ends with exit status 2.
    EXPECT_EQ(wrong.stop(), 2);
}

}  // namespace
}  // namespace qz5::sim::test
