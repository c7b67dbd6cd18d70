// The port map on Windows: the system's ports, and entries of the `ports` group that reach a port
// above COM16 through a name of the list.

#include "link/PortMap.h"

#include <gtest/gtest.h>

namespace qz5::link {
namespace {

TEST(PortMapWin32, AnEntryNamesAPortByItsComNameOrItsDevicePath)
{
    const PortMap map(std::map<std::string, std::string>{{"com3", "COM23"}, {"COM4", "\\\\.\\COM40"}});
    EXPECT_EQ(map.DeviceFor("COM3"), "\\\\.\\COM23");
    EXPECT_EQ(map.DeviceFor("COM4"), "\\\\.\\COM40");
    EXPECT_EQ(map.ShownDeviceFor("COM3"), "\\\\.\\COM23") << "the system names no device of an entry";
}

TEST(PortMapWin32, EveryPortOfTheSystemIsOpenedByItsDevicePathAndShownByItsDeviceName)
{
    // Wine lists its COM ports as the system does; a machine without any has nothing to check.
    const PortMap map(std::map<std::string, std::string>{});
    for (const std::string& name : PortMap::PortNames()) {
        SCOPED_TRACE(name);
        const auto device = map.DeviceFor(name);
        if (!device)
            continue;
        EXPECT_EQ(*device, "\\\\.\\" + name);
        EXPECT_TRUE(map.ShownDeviceFor(name).value_or("").starts_with("\\Device\\"));
    }
}

}  // namespace
}  // namespace qz5::link
