#pragma once

#include <string>

class TForm1;

namespace qz5::config {

// Shows one key/value pair of the unit's configuration report in the main window. A key the
// program does not know is echoed to engineers with full access as "UNKNOWN CMD=" and "VAL=".
void ApplyConfigurationReport(TForm1& form, const std::string& key, const std::string& value);

}  // namespace qz5::config
