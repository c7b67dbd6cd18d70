/*
 * Decides from the access flags and the last configuration report whether the main window may show
 * a page.
 */
#include "settings/PageAccess.h"

namespace qz5::settings {
namespace {

constexpr std::string_view kPages[] = {"Tab_General", "Tab_TLX",  "Tab_TimeDate", "Tab_Logs",
                                       "Tab_Master",  "Tab_CAS",  "Tab_Debug",    "Tab_ID"};

}  // namespace

std::span<const std::string_view> AllPages()
{
    return kPages;
}

bool PageAllowed(std::string_view page, const AccessFlags& access, const ReportedPages& reported)
{
    // The TLX page depends on the report alone, not on the access level.
    if (page == "Tab_TLX")
        return reported.tlx;
    if (page == "Tab_TimeDate")
        return reported.clock && access.clockAccess;
    if (page == "Tab_Logs" || page == "Tab_Master")
        return access.fullAccess;
    if (page == "Tab_CAS")
        return access.casAccess;
    if (page == "Tab_Debug")
        return access.debugAccess;
    // Tab_General, Tab_ID and any name not listed above are always allowed.
    return true;
}

}  // namespace qz5::settings
