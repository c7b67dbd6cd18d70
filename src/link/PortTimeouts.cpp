/*
 * Derives the time-out tier and the line rate from the typed rate text. Text that ReadWholeNumber
 * cannot read counts as 4800 for the tier but 115200 for the rate.
 */
#include "link/PortTimeouts.h"

#include "common/DecimalText.h"

namespace qz5::link {

PortTimeouts TimeoutsForBaudText(std::string_view baudText)
{
    const int baud = common::ReadWholeNumber(baudText).value_or(4800);
    if (baud < 4800)
        return {30, 10, 50, 100, 5000};
    if (baud < 19200)
        return {30, 1, 10, 50, 5000};
    return {10, 1, 1, 1, 2000};
}

int LineRateForBaudText(std::string_view baudText)
{
    return common::ReadWholeNumber(baudText).value_or(115200);
}

}  // namespace qz5::link
