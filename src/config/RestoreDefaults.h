#pragma once

namespace qz5::link {
class Link;
class QueryView;
}  // namespace qz5::link

namespace qz5::config {

// The Defaults button: "Please Wait....", "Defaults\n", five seconds for the unit to reset its
// settings, then Get Info reads them all again. Runs on the transaction worker.
void RestoreDefaults(link::Link& link, link::QueryView& view);

}  // namespace qz5::config
