#pragma once

namespace qz5::link {

class Link;
class QueryView;

// The Defaults button: "Please Wait....", "Defaults\n", five seconds for the unit to reset its
// settings, then Get Info reads them all again. Runs on the transaction worker.
void RestoreDefaults(Link& link, QueryView& view);

}  // namespace qz5::link
