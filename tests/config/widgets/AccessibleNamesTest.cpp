// Every settings control is announced by its own caption or by its label, never by a name that
// can go stale.
#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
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

    // The words a screen reader hears as the control's name, or reads on its label, without the
    // label's colon.
    static QString Words(QString text)
    {
        text.remove(QLatin1Char('&'));
        if (text.endsWith(QLatin1Char(':')))
            text.chop(1);
        return text;
    }

    static QString Announced(QWidget* control)
    {
        return Words(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name));
    }
};

TEST_F(AccessibleNames, EverySettingAndUnitButtonIsAnnouncedByWhatTheWindowShows)
{
    std::vector<QWidget*> controls = {Control("OK"), Control("Reboot"), Control("Defaults")};
    for (const SettingBinding& binding : SettingBindings()) {
        if (binding.family == CommandFamily::None)
            continue;
        const auto& own = window->UnitSettings().ControlsOf(binding);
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
        EXPECT_EQ(Announced(control), Words(label->text())) << name;
        if (auto* list = qobject_cast<QComboBox*>(control)) {
            QAccessibleInterface* self = QAccessible::queryAccessibleInterface(list);
            EXPECT_EQ(self->text(QAccessible::Value), list->currentText()) << name;  // and then its choice
            EXPECT_EQ(self->role(), QAccessible::ComboBox) << name;
        }
    }
}

}  // namespace
}  // namespace qz5::config
