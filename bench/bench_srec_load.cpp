// Loading a 16 MiB S-record file: throughput and peak memory of the loader, beside srec_info
// (Debian srecord) reading the same file in the same run.
// Goals: at least 5 times faster than srec_info; peak memory under twice the file.

#include "firmware/SRecordFile.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kFileBytes = 16u << 20;
constexpr int kRuns = 5;

std::string Hex(unsigned value, int digits)
{
    static const char* const kDigits = "0123456789ABCDEF";
    std::string text(std::size_t(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[std::size_t(i)] = kDigits[value & 15];
    return text;
}

// One record with a valid checksum: type, 4-byte address, data.
std::string Record(char type, unsigned address, const std::string& data)
{
    const unsigned count = 4 + unsigned(data.size()) + 1;
    unsigned sum = count + (address >> 24) + ((address >> 16) & 255) + ((address >> 8) & 255) + (address & 255);
    std::string line = std::string("S") + type + Hex(count, 2) + Hex(address, 8);
    for (const char byte : data) {
        sum += static_cast<unsigned char>(byte);
        line += Hex(static_cast<unsigned char>(byte), 2);
    }
    return line + Hex(~sum & 255, 2) + "\r\n";
}

// S3 records of 32 data bytes (80-byte lines) up to the size, written a line at a time.
void WriteFile(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    out << "S00F000068656C6C6F202020202000003C\r\n";
    std::string data(32, '\0');
    std::size_t written = 0;
    for (unsigned address = 0; written < kFileBytes; address += 32) {
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = char((address * 7 + i * 13) & 255);
        const std::string line = Record('3', address, data);
        out << line;
        written += line.size();
    }
    out << "S70500000000FA\r\n";
}

long PeakKib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

double BestSeconds(auto&& work)
{
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = Clock::now();
        work();
        best = std::min(best, Seconds(Clock::now() - start));
    }
    return best;
}

}  // namespace

int main()
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("qz5-bench-" + std::to_string(getpid()) + ".s37")).string();
    WriteFile(path);
    const double fileMb = double(std::filesystem::file_size(path)) / (1 << 20);

    // The first load sets the peak: nothing before it held more than the generator's line.
    const long before = PeakKib();
    std::size_t records = qz5::firmware::LoadSRecordFile(path).records.size();
    const double peakMb = double(PeakKib() - before) / 1024;

    const double ours = BestSeconds([&] { records = qz5::firmware::LoadSRecordFile(path).records.size(); });
    const std::string command = "srec_info '" + path + "' >/dev/null 2>&1";
    int status = 0;
    const double theirs = BestSeconds([&] { status = std::system(command.c_str()); });
    std::filesystem::remove(path);

    std::printf("file: %.1f MiB, %zu records\n", fileMb, records);
    std::printf("LoadSRecordFile: %.1f ms, %.0f MiB/s, peak memory %.1f MiB (%.2f x the file; goal < 2)\n",
                ours * 1e3, fileMb / ours, peakMb, peakMb / fileMb);
    if (status != 0) {
        std::printf("srec_info: failed to run (status %d); install srecord\n", status);
        return 1;
    }
    std::printf("srec_info:       %.1f ms, %.0f MiB/s\n", theirs * 1e3, fileMb / theirs);
    std::printf("speed-up: %.1f x (goal >= 5)\n", theirs / ours);
    return 0;
}
