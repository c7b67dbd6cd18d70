#include "config/RestoreDefaults.h"

#include <chrono>

#include "link/Link.h"
#include "link/Transactions.h"

namespace qz5::config {

// Tells the user to wait, sends the Defaults command, pauses the link for 5000 ms, then runs
// GetInfo with the same link and view.
void RestoreDefaults(link::Link& link, link::QueryView& view)
{
    using namespace std::chrono_literals;
    view.AppendOutputLine("Please Wait....");
    link.SendDeviceCommand("Defaults\n");
    link.Pause(5000ms);
    link::GetInfo(link, view);
}

}  // namespace qz5::config
