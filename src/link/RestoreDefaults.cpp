/*
 * Sends the Defaults command after telling the view to wait, pauses five seconds, then re-reads
 * every setting through GetInfo.
 */
#include "link/RestoreDefaults.h"

#include <chrono>

#include "link/Link.h"
#include "link/Transactions.h"

namespace qz5::link {

void RestoreDefaults(Link& link, QueryView& view)
{
    using namespace std::chrono_literals;
    view.AppendOutputLine("Please Wait....");
    link.SendDeviceCommand("Defaults\n");
    link.Pause(5000ms);
    GetInfo(link, view);
}

}  // namespace qz5::link
