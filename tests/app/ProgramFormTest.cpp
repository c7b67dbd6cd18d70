// The programming window as laid out, before any file is loaded.

#include "firmware/widgets/TProgramForm.h"

#include "MainWindowFixture.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

namespace qz5::firmware {
namespace {

QString Announced(const QWidget* control)
{
    return QAccessible::queryAccessibleInterface(const_cast<QWidget*>(control))->text(QAccessible::Name);
}

QString TextOf(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* button = qobject_cast<const QPushButton*>(control))
        return button->text();
    return {};
}

TEST(TProgramForm, ShowsItsControlsWithTheirFirstTexts)
{
    const TProgramForm form;
    EXPECT_EQ(form.windowTitle(), QLatin1String("Programming Status"));
    const std::pair<const char*, const char*> controls[] = {
        {"Label1", "S Record File:"}, {"filepath", "filepath"}, {"SelectFile", "Select File"},
        {"program", "Program"},       {"abort", "Abort"},       {"status", "status"},
        {"Label3", "Retries:"},       {"retries", "0"},
    };
    for (const auto& [name, text] : controls) {
        const auto* control = form.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(TextOf(control), QLatin1String(text)) << name;
        // Announced by its own text; the file box by its label.
        const QWidget* namedBy =
            qobject_cast<const QLineEdit*>(control) ? form.findChild<QLabel*>("Label1") : control;
        EXPECT_EQ(Announced(control), TextOf(namedBy)) << name;
    }
    const auto* status = form.findChild<QLabel*>("status");
    EXPECT_EQ(status->frameShape(), QFrame::Panel);
    EXPECT_TRUE(status->alignment() & Qt::AlignLeft);
    const auto* progress = form.findChild<QProgressBar*>("ProgressBar");
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->minimum(), 0);
    EXPECT_EQ(progress->maximum(), 10);
}

TEST(TProgramForm, ProgramIsFirstInTabOrder)
{
    TProgramForm form;
    form.show();
    QWidget* first = form.nextInFocusChain();
    while (first != &form && !(first->focusPolicy() & Qt::TabFocus))
        first = first->nextInFocusChain();
    EXPECT_EQ(first->objectName(), QLatin1String("program"));
}

}  // namespace
}  // namespace qz5::firmware
