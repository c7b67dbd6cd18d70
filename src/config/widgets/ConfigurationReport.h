#pragma once

#include <functional>
#include <string>

#include "config/SettingBindings.h"
#include "settings/AccessLevels.h"
#include "settings/PageAccess.h"

namespace qz5::common {
class OutputPane;
}

namespace qz5::config {

class SettingsControls;

// Shows the unit's configuration report in the main window: each key/value pair in the controls of
// its row of the binding table, with the row's report effect. A key the program does not know is
// echoed to engineers with full access as "UNKNOWN CMD=" and "VAL=".
class ConfigurationReport {
public:
    // Offers the pages that report values ask for; the window shows those the access level allows.
    using PageOffer = std::function<void(const settings::ReportedPages& offered)>;

    ConfigurationReport(SettingsControls& controls, common::OutputPane& output, const settings::AccessFlags& access,
                        PageOffer offerPages);

    void Apply(const std::string& key, const std::string& value);

private:
    void ApplyEffect(const SettingBinding& binding, const std::string& value);

    SettingsControls& controls_;
    common::OutputPane& output_;
    const settings::AccessFlags& access_;
    PageOffer offerPages_;
};

}  // namespace qz5::config
