#pragma once

#include <span>
#include <string_view>

#include "settings/AccessLevels.h"

namespace qz5::settings {

// What the last configuration report said that decides a page.
struct ReportedPages {
    bool clock = false;  // "rtc" was on
    bool tlx = false;    // the product code begins with "TLX"
    bool operator==(const ReportedPages&) const = default;
};

// Every page of the main window, in tab order.
std::span<const std::string_view> AllPages();

// Whether a page may be reached at all, from the access level and the last report. A page not
// allowed is out of the window: no tab, no Ctrl+Tab, nothing for a screen reader.
bool PageAllowed(std::string_view page, const AccessFlags& access, const ReportedPages& reported);

}  // namespace qz5::settings
