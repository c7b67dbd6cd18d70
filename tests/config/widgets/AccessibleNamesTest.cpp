// Every settings control is announced by its own caption or by its label, never by a name that
// can go stale.
#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>

#include "SettingsWindowFixture.h"
#include "config/SettingBindings.h"
#include "config/widgets/SettingsControls.h"

namespace qz5::config {
namespace {

class AccessibleNames : public testing::SettingsWindowTest {
protected:
    QLabel* LabelOf(QWidget* control)
    {
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (label->buddy() == control)
                return label;
        }
        return nullptr;
    }

    // A screen reader hears the control's name, or (for a list, on this platform) its label
    // through the label relation.
    static bool AnnouncedBy(QWidget* control, QLabel* label)
    {
        QAccessibleInterface* self = QAccessible::queryAccessibleInterface(control);
        if (self->text(QAccessible::Name) == label->text())
            return true;
        for (const auto& [other, relation] : self->relations(QAccessible::Label)) {
            if (other->object() == label)
                return true;
        }
        return false;
    }
};

TEST_F(AccessibleNames, EverySettingAndUnitButtonIsAnnouncedByWhatTheWindowShows)
{
    std::vector<QWidget*> controls = {Control("OK"), Control("Reboot"), Control("Defaults")};
    for (const SettingBinding& binding : SettingBindings()) {
        if (binding.family == CommandFamily::None)
            continue;
        const auto& own = window->Settings().ControlsOf(binding);
        controls.insert(controls.end(), own.begin(), own.end());
    }
    for (QWidget* control : controls) {
        const std::string name = control->objectName().toStdString();
        auto* button = qobject_cast<QAbstractButton*>(control);
        if (button && !button->text().isEmpty()) {
            EXPECT_EQ(control->accessibleName(), QString()) << name;
            EXPECT_EQ(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name),
                      button->text().remove(QLatin1Char('&')))
                << name;
            continue;
        }
        QLabel* label = LabelOf(control);
        ASSERT_NE(label, nullptr) << name << " has no caption and no label";
        if (button) {
            // Qt reads no label for a button: a check box without a caption is named after its label.
            EXPECT_EQ(control->accessibleName(), label->text().remove(QLatin1Char(':'))) << name;
        } else {
            EXPECT_EQ(control->accessibleName(), QString()) << name;
            EXPECT_TRUE(AnnouncedBy(control, label)) << name;
        }
    }
}

}  // namespace
}  // namespace qz5::config
