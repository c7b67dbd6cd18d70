// Which pages the window offers, from the access level and the last report.
#include "settings/PageAccess.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qz5::settings {
namespace {

// Lists the allowed pages in AllPages order with their four-character prefix removed, as in
// Tab_General to General, each followed by a space.
std::string Offered(std::optional<int> level, ReportedPages reported)
{
    std::string pages;
    for (std::string_view page : AllPages()) {
        if (PageAllowed(page, FlagsForLevel(level), reported))
            pages += std::string(page.substr(4)) + " ";
    }
    return pages;
}

TEST(PageAccess, EachLevelAndReportOffersItsPages)
{
    const ReportedPages none;
    const ReportedPages clockAndTlx{.clock = true, .tlx = true};
    struct Case {
        std::optional<int> level;
        ReportedPages reported;
        std::string pages;
    };
    // General and ID appear in every case, and TLX appears whenever it is reported, at any level.
    // TimeDate needs both clock access and a reported clock. Logs and Master appear only with
    // level 1.
    const std::vector<Case> cases = {
        {std::nullopt, none, "General ID "},
        {std::nullopt, clockAndTlx, "General TLX ID "},
        {1, none, "General Logs Master CAS Debug ID "},
        {1, clockAndTlx, "General TLX TimeDate Logs Master CAS Debug ID "},
        {2, clockAndTlx, "General TLX TimeDate CAS Debug ID "},
        {3, none, "General CAS ID "},
        {4, {.clock = true}, "General TimeDate ID "},
        {4, none, "General ID "},
        {100, clockAndTlx, "General TLX ID "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Offered(c.level, c.reported), c.pages) << c.level.value_or(-1);
}

}  // namespace
}  // namespace qz5::settings
