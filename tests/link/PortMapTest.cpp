/*
 * Tests PortMap, which gives COM1 to COM16 their devices: explicit entries take their numbers
 * whatever the case of their names, and the free numbers go in order to ttyS, then ttyUSB, then
 * ttyACM nodes found in a folder, each series stopping at its first missing index. FakeDevices
 * builds such a folder under the temporary directory for each test, and ExpectMapping compares
 * every port's result against a row.
 */
#include "link/PortMap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>

#include <stdlib.h>
#include <sys/stat.h>

namespace qz5::link {
namespace {

namespace fs = std::filesystem;

// A folder standing in for /dev, holding empty files named like serial devices.
class FakeDevices {
public:
    FakeDevices()
    {
        std::string pattern = fs::path(::testing::TempDir()) / "devXXXXXX";
        // mkdtemp fills in the XXXXXX of the buffer in place and returns it, giving each test a
        // folder of its own.
        root_ = ::mkdtemp(pattern.data());
    }
    ~FakeDevices() { fs::remove_all(root_); }
    FakeDevices(const FakeDevices&) = delete;
    FakeDevices& operator=(const FakeDevices&) = delete;

    void Add(std::initializer_list<const char*> names) const
    {
        // Writing a single newline makes each name exist as an ordinary file.
        for (const char* name : names)
            std::ofstream(Path(name)).put('\n');
    }
    // A device that would block whoever opens it: the scan must only look for it.
    void AddFifo(const char* name) const { ASSERT_EQ(::mkfifo(Path(name).c_str(), 0600), 0); }

    std::string Path(const char* name) const { return root_ + "/" + name; }
    const std::string& root() const { return root_; }

private:
    std::string root_;
};

struct Expected {
    const char* port;
    const char* device;  // nullptr: nothing mapped; a name without '/' lies in the fake folder
};

void ExpectMapping(const PortMap& map, const FakeDevices& dev, std::initializer_list<Expected> rows)
{
    for (const auto& row : rows) {
        SCOPED_TRACE(row.port);
        const auto device = map.DeviceFor(row.port);
        if (row.device == nullptr) {
            EXPECT_EQ(device, std::nullopt);
        } else {
            const std::string path = row.device;
            // A bare name is looked for in the fake folder; a name with a slash is compared as it
            // stands.
            EXPECT_EQ(device, path.find('/') == std::string::npos ? dev.Path(row.device) : path);
        }
    }
}

// ttyS0 and the FIFO ttyS1 are found, but ttyS2 is missing, so ttyS3 is skipped; ttyUSB0 and
// ttyUSB1 follow, then ttyACM0, while the missing ttyACM1 hides ttyACM2, leaving COM6 empty.
TEST(PortMap, ScansSerialThenUsbThenAcmEachUpToItsFirstGap)
{
    FakeDevices dev;
    dev.Add({"ttyS0", "ttyS3", "ttyUSB0", "ttyUSB1", "ttyACM0", "ttyACM2"});
    dev.AddFifo("ttyS1");
    const PortMap map({}, dev.root());
    ExpectMapping(map, dev,
                  {{"COM1", "ttyS0"},
                   {"COM2", "ttyS1"},
                   {"COM3", "ttyUSB0"},
                   {"COM4", "ttyUSB1"},
                   {"COM5", "ttyACM0"},
                   {"COM6", nullptr}});
}

// COM2 and COM4 are taken by entries, so ttyS0, ttyS1 and ttyUSB0 fill COM1, COM3 and COM5; the
// LPT1 entry has no port number and maps nothing.
TEST(PortMap, ExplicitEntriesWinAndScannedDevicesTakeTheOtherNumbers)
{
    FakeDevices dev;
    dev.Add({"ttyS0", "ttyS1", "ttyUSB0"});
    const PortMap map({{"com2", "/dev/radar"}, {"Com4", "/dev/spare"}, {"LPT1", "/dev/lp0"}},
                      dev.root());
    ExpectMapping(map, dev,
                  {{"COM1", "ttyS0"},
                   {"COM2", "/dev/radar"},
                   {"COM3", "ttyS1"},
                   {"COM4", "/dev/spare"},
                   {"COM5", "ttyUSB0"},
                   {"COM6", nullptr}});
}

// ttyS0 to ttyS8 fill COM1 to COM9, COM10 is explicit, ttyS9 to ttyS13 fill COM11 to COM15, and
// ttyUSB0 takes COM16, the last number, so ttyUSB1 and ttyACM0 get none.
TEST(PortMap, MapsUpToCom16)
{
    FakeDevices dev;
    for (int index = 0; index < 14; ++index)
        dev.Add({("ttyS" + std::to_string(index)).c_str()});
    dev.Add({"ttyUSB0", "ttyUSB1", "ttyACM0"});
    const PortMap map({{"COM10", "/dev/ttyX10"}}, dev.root());
    ExpectMapping(map, dev,
                  {{"COM9", "ttyS8"},
                   {"COM10", "/dev/ttyX10"},
                   {"COM11", "ttyS9"},
                   {"COM15", "ttyS13"},
                   {"COM16", "ttyUSB0"}});
}

// Entries for COM17 and COM0 fall outside the list and are dropped; COM2 stays empty because only
// ttyS0 exists, and a leading zero or trailing text makes no port name.
TEST(PortMap, NamesOutsideTheListMapToNothing)
{
    FakeDevices dev;
    dev.Add({"ttyS0"});
    const PortMap map({{"COM17", "/dev/ttyS9"}, {"COM0", "/dev/ttyS8"}}, dev.root());
    ExpectMapping(map, dev,
                  {{"COM0", nullptr},
                   {"COM01", nullptr},
                   {"COM17", nullptr},
                   {"COM", nullptr},
                   {"COM1x", nullptr},
                   {"LPT1", nullptr},
                   {"", nullptr},
                   {"COM2", nullptr}});
}

TEST(PortMap, ListsCom1ToCom16)
{
    const auto names = PortMap::PortNames();
    // The list has kPortCount names, from COM1 at the front to COM16 at the back.
    ASSERT_EQ(names.size(), std::size_t(PortMap::kPortCount));
    EXPECT_EQ(names.front(), "COM1");
    EXPECT_EQ(names[9], "COM10");
    EXPECT_EQ(names.back(), "COM16");
}

}  // namespace
}  // namespace qz5::link
