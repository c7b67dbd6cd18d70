/*
 * Checks the About window's title, label texts, fonts, colours and position once polished, and
 * checks that Okay and Esc hide the non-modal window without destroying it, so it can be shown
 * again.
 */
#include "about/TAboutForm.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace qz5::about {
namespace {

QLabel* Label(const TAboutForm& form, const char* name)
{
    return form.findChild<QLabel*>(QLatin1String(name));
}

TEST(TAboutForm, ShowsTheNameVersionAndDate)
{
    TAboutForm form;
    // Polishing applies the style to the form and each label, so the font and palette checks below
    // see what the window shows.
    form.ensurePolished();
    for (QLabel* label : form.findChildren<QLabel*>())
        label->ensurePolished();

    EXPECT_EQ(form.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(Label(form, "Label1")->text(), QStringLiteral("QZ5 Config"));
    EXPECT_TRUE(Label(form, "Label1")->font().bold());
    EXPECT_EQ(Label(form, "Label1")->font().pixelSize(), 32);
    EXPECT_EQ(Label(form, "Version")->text(), QStringLiteral("Version 1.0.11b"));
    EXPECT_EQ(Label(form, "DateLabel")->text(), QStringLiteral("October 02, 2006"));
    for (const char* red : {"Version", "DateLabel"})
        EXPECT_EQ(Label(form, red)->palette().color(QPalette::WindowText), QColor(Qt::red)) << red;
    EXPECT_EQ(form.pos(), QPoint(100, 100));
}

TEST(TAboutForm, CloseHidesItAndItShowsAgain)
{
    QWidget mainWindow;
    TAboutForm form(&mainWindow);
    mainWindow.show();
    form.show();
    EXPECT_FALSE(form.isModal());
    EXPECT_TRUE(form.isWindow());

    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Okay")), Qt::LeftButton);
    EXPECT_TRUE(form.isHidden());

    form.show();
    EXPECT_TRUE(form.isVisible());
    // No modal widget is left behind, so the main window still takes input.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(TAboutForm, EscClosesIt)
{
    QWidget mainWindow;
    TAboutForm form(&mainWindow);
    mainWindow.show();
    form.show();
    // The form is made active so that the Esc sent to its Okay button is handled within the form's
    // window.
    QApplication::setActiveWindow(&form);
    QTest::keyClick(form.findChild<QPushButton*>(QStringLiteral("Okay")), Qt::Key_Escape);
    EXPECT_TRUE(form.isHidden());
}

}  // namespace
}  // namespace qz5::about
