// The port map on Windows: the system's own COM ports, from HARDWARE\DEVICEMAP\SERIALCOMM, where
// each value is named after the device ("\Device\Serial0", "\Device\VCP0") and holds its COM name.
#include "link/PortMap.h"

#include <windows.h>

namespace qz5::link {

namespace {

std::string Narrow(const wchar_t* text)
{
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return {};
    std::string narrow(std::size_t(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
    narrow.pop_back();  // the end mark
    return narrow;
}

// COM name -> the system's name of its device.
std::map<std::string, std::string> SystemPorts()
{
    std::map<std::string, std::string> ports;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return ports;
    for (DWORD index = 0;; ++index) {
        wchar_t device[256];
        wchar_t comName[64];
        DWORD deviceLength = DWORD(std::size(device));
        DWORD comNameBytes = sizeof comName - sizeof(wchar_t);  // room for an end mark of our own
        DWORD type = 0;
        const LONG result = ::RegEnumValueW(key, index, device, &deviceLength, nullptr, &type,
                                            reinterpret_cast<BYTE*>(comName), &comNameBytes);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result != ERROR_SUCCESS || type != REG_SZ)
            continue;
        comName[comNameBytes / sizeof(wchar_t)] = L'\0';
        ports[Narrow(comName)] = Narrow(device);
    }
    ::RegCloseKey(key);
    return ports;
}

// A device given as a bare COM name ("COM20") is opened through its device path.
std::string DevicePath(const std::string& device)
{
    return device.starts_with("\\\\") ? device : "\\\\.\\" + device;
}

}  // namespace

PortMap::PortMap(const std::map<std::string, std::string>& explicitEntries, const std::string& /*devRoot*/)
{
    for (const auto& [name, device] : explicitEntries) {
        if (const auto number = PortNumber(name))
            devices_[*number] = DevicePath(device);
    }
    for (const auto& [comName, systemName] : SystemPorts()) {
        const auto number = PortNumber(comName);
        if (!number || devices_.contains(*number))
            continue;
        devices_[*number] = DevicePath(comName);
        systemNames_[*number] = systemName;
    }
}

}  // namespace qz5::link
