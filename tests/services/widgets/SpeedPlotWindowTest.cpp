/*
 * Exercises SpeedPlotWindow on its own, with no link. Lines go in through AddLines, and the
 * drawing is brought up to date by Refresh or by the window's own timing. Results are read from
 * the LatestSpeed label, the history's samples, the pixels of the SpeedChart view and the exported
 * file. Helpers find children by object name and press buttons through the accessibility
 * interface. Tests cover parsing, pausing (which freezes drawing and label while collection goes
 * on), CSV export and its failure box, keyboard reach and accessible names, and closing with
 * Escape.
 */
#include "services/widgets/SpeedPlotWindow.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <vector>

namespace qz5::services {
namespace {

// Upper bound for waits on drawing and deferred presses, whose timing belongs to the window.
constexpr int kWaitMs = 10000;

QString Latest(const SpeedPlotWindow& window)
{
    return window.findChild<QLabel*>(QStringLiteral("LatestSpeed"))->text();
}

QPushButton* Button(const SpeedPlotWindow& window, const char* name)
{
    return window.findChild<QPushButton*>(QLatin1String(name));
}

// Keeps only the speeds, so whole histories compare as vectors of doubles.
std::vector<double> Speeds(const SpeedHistory& history)
{
    std::vector<double> speeds;
    for (const SpeedHistory::Sample& sample : history.Samples())
        speeds.push_back(sample.speed);
    return speeds;
}

// The marks drawn: pixels of the plot in the colour of its marks.
int MarkPixels(const SpeedPlotWindow& window)
{
    // Only exact matches with the palette's Highlight colour count. Zero means no mark is drawn.
    QWidget* view = window.findChild<QWidget*>(QStringLiteral("SpeedChart"));
    const QImage picture = view->grab().toImage();
    const QRgb mark = view->palette().color(QPalette::Highlight).rgb();
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += picture.pixel(x, y) == mark ? 1 : 0;
    return count;
}

void PressByAccessibility(QPushButton* button)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    // Presses through the accessible press action rather than a mouse event.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

QString AccessibleName(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

TEST(SpeedPlotWindow, PlotsTheSpeedReadingsAndShowsTheLatestInItsUnit)
{
    SpeedPlotWindow window;
    window.SetUnit(QStringLiteral("KPH"));
    EXPECT_EQ(Latest(window), QStringLiteral("No speed yet"));

    // Only the two speed lines become samples; "OK", "Log Free: 510" and the empty line are passed
    // over.
    window.AddLines({QStringLiteral("+045.2 KPH"), QStringLiteral("OK"), QStringLiteral("Log Free: 510"),
                     QStringLiteral(""), QStringLiteral("-031.0 KPH")});
    window.Refresh();

    // "-031.0" is shown as "-31.0": leading zeros go, the sign stays and one decimal is kept,
    // followed by the unit set above.
    EXPECT_EQ(Latest(window), QStringLiteral("-31.0 KPH"));
    EXPECT_EQ(Speeds(window.History()), (std::vector<double>{45.2, -31.0}));
}

TEST(SpeedPlotWindow, DrawsMarksOnceTheirMomentHasPassed)
{
    SpeedPlotWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A window with no readings draws no marks.
    EXPECT_EQ(MarkPixels(window), 0);

    window.AddLines({QStringLiteral("+045.2 MPH")});
    // The mark appears only after time passes, so this waits instead of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return MarkPixels(window) > 0; }, kWaitMs));
}

TEST(SpeedPlotWindow, PauseFreezesThePlotWhileItGoesOnCollecting)
{
    SpeedPlotWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.AddLines({QStringLiteral("+045.2 MPH")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return MarkPixels(window) > 0; }, kWaitMs));
    QPushButton* pause = Button(window, "PauseSpeedPlot");
    pause->click();
    QWidget* view = window.findChild<QWidget*>(QStringLiteral("SpeedChart"));
    const QImage frozen = view->grab().toImage();

    window.AddLines({QStringLiteral("+099.0 MPH")});  // would change the speed axis
    window.Refresh();

    EXPECT_EQ(view->grab().toImage(), frozen);
    // Without SetUnit the label shows the bare number. While paused it keeps the value from before
    // the pause.
    EXPECT_EQ(Latest(window), QStringLiteral("45.2"));
    // The history still gains 99.0 while paused.
    EXPECT_EQ(Speeds(window.History()), (std::vector<double>{45.2, 99.0}));
    pause->click();
    // Resuming brings the label up to the newest reading at once.
    EXPECT_EQ(Latest(window), QStringLiteral("99.0"));
}

TEST(SpeedPlotWindow, ExportWritesTheShownMinuteAsCsv)
{
    SpeedPlotWindow window;
    window.AddLines({QStringLiteral("+045.2 MPH"), QStringLiteral("-031.0 MPH")});
    // The pause fixes what is shown, so the export holds the two earlier readings and not 50.0.
    Button(window, "PauseSpeedPlot")->click();
    window.AddLines({QStringLiteral("+050.0 MPH")});  // after the pause: not shown
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("speeds.csv"));

    ASSERT_TRUE(window.ExportTo(path));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = file.readAll().split('\n');
    ASSERT_EQ(rows.size(), 4);  // the header, two readings and the empty text after the last line end
    EXPECT_EQ(rows[0], "time,speed");
    // Each row is a time ending in "Z", then the speed. -31.0 is written "-31", so speeds are not
    // padded to one decimal.
    EXPECT_TRUE(rows[1].endsWith("Z,45.2")) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].endsWith("Z,-31")) << rows[2].toStdString();
}

TEST(SpeedPlotWindow, AnExportThatCannotBeWrittenSaysWhyAndLeavesNoFile)
{
    SpeedPlotWindow window;
    window.AddLines({QStringLiteral("+045.2 MPH")});
    QTemporaryDir folder;
    // The "missing" subfolder is never made, so the file cannot be opened for writing.
    const QString path = folder.filePath(QStringLiteral("missing/speeds.csv"));

    EXPECT_FALSE(window.ExportTo(path));

    EXPECT_FALSE(QFile::exists(path));
    auto* box = window.findChild<QMessageBox*>(QStringLiteral("ErrorBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("Unable to export the speeds to ") + path + ": "))
        << box->text().toStdString();
    // The text after the colon must not be empty, so the reason for the failure is given.
    EXPECT_GT(box->text().size(), (QStringLiteral("Unable to export the speeds to ") + path + ": ").size());
    // The box is a child of the window but is deleted here so it goes before the test ends.
    delete box;
}

TEST(SpeedPlotWindow, ButtonsAreReachedByKeyboardAndNamedByTheirCaptions)
{
    SpeedPlotWindow window;
    QPushButton* pause = Button(window, "PauseSpeedPlot");
    QPushButton* exportButton = Button(window, "ExportSpeedPlot");
    for (QPushButton* button : {pause, exportButton})
        EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus) << button->objectName().toStdString();
    EXPECT_EQ(AccessibleName(exportButton), QStringLiteral("Export CSV..."));
    EXPECT_EQ(AccessibleName(pause), QStringLiteral("Pause"));

    PressByAccessibility(pause);  // pressed as by a click shown on screen, a moment later
    // The caption changes only once the deferred press is handled, so this waits.
    EXPECT_TRUE(QTest::qWaitFor([&] { return AccessibleName(pause) == QStringLiteral("Resume"); }, kWaitMs));
    // Space on the button toggles back at once, and the caption returns to "Pause".
    QTest::keyClick(pause, Qt::Key_Space);
    EXPECT_EQ(AccessibleName(pause), QStringLiteral("Pause"));
}

TEST(SpeedPlotWindow, KeepsCollectingWhileClosed)
{
    SpeedPlotWindow window;
    window.AddLines({QStringLiteral("+045.2 MPH")});
    window.show();
    // Lines added before the window is shown are already in the label when it appears.
    EXPECT_EQ(Latest(window), QStringLiteral("45.2"));
}

TEST(SpeedPlotWindow, EscapeClosesIt)
{
    SpeedPlotWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Escape hides the window rather than leaving it open.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace qz5::services
