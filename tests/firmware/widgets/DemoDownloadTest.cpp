// The README's demo, step by step: the unit of ./run.sh (qz5sim --restart-into-loader, streaming),
// Ctrl+P, a CR LF file picked, Program; then Connect. The download succeeds every time, and the
// unit runs again after it.

#include "app/Subsystems.h"

#include "../FirmwareFiles.h"
#include "../PatientLine.h"
#include "SimulatedUnit.h"
#include "WindowInProfile.h"
#include "firmware/widgets/TProgramForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace qz5::firmware {
namespace {

// Fixture for the demo: a simulated unit that restarts into its loader, a main window built from a
// profile naming that unit's device, and the programming window attached to the window's Program
// menu.
class DemoDownload : public testsupport::WindowInProfile {
protected:
    void SetUp() override
    {
        WriteProfile(unit.devicePath(), "");
        MakeWindow();
        programWindow = new TProgramForm(window.get());
        app::AttachProgramMenu(*window, *programWindow);
        // Each line of the demo file ends in CR LF. The picker hands this file back, so every run
        // downloads these same four records.
        const QString firmware = QString::fromStdString(files.Write(
            "demo.m00", "S00600004844521B\r\nS1130000285F245F2212226A000424290008237C2A\r\n"
                        "S107003000144ED492\r\nS9030000FC\r\n"));
        // The picker ignores the path it is given and always returns the demo file. Pressing
        // SelectFile therefore never opens a real dialog.
        programWindow->SetFilePicker([firmware](const QString&) { return firmware; });
        programWindow->SetProgrammingLine({.timeouts = test::PatientTimeouts()});
        window->show();
        window->activateWindow();
        // The window must be active before the test goes on, or the Ctrl+P key click in each run
        // would not reach the menu's shortcut.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Finds a child widget by object name. A missing child is recorded as a non-fatal failure, and
    // null is returned.
    template <typename Widget>
    Widget* In(QWidget* parent, const char* name) const
    {
        auto* control = parent->findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    ::testing::AssertionResult WaitForDownloadStatus(const QString& text)
    {
        auto* status = In<QLabel>(programWindow, "status");
        // Polls the status label for up to 30 s. On timeout the message carries the label's last
        // text.
        if (QTest::qWaitFor([&] { return status->text() == text; }, 30000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "status \"" << status->text().toStdString() << "\"";
    }

    // The unit is started without a loader script; restartsIntoLoader lets it enter its loader
    // each time a download begins.
    sim::SimulatedUnit unit{sim::UnitOptions{.restartsIntoLoader = true}};
    test::FileFolder files;
    TProgramForm* programWindow = nullptr;
};

TEST_F(DemoDownload, SucceedsEveryTimeAndTheUnitConnectsAfterwards)
{
    // Three runs in a row. Whatever one download or reconnect leaves behind must not stop the next
    // run from succeeding.
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
        ASSERT_TRUE(programWindow->isVisible());
        In<QLineEdit>(programWindow, "filepath")->clear();
        QTest::mouseClick(In<QPushButton>(programWindow, "SelectFile"), Qt::LeftButton);
        QTest::qWait(1500);  // the technician looks the file over; the unit goes on streaming
        QTest::mouseClick(In<QPushButton>(programWindow, "program"), Qt::LeftButton);
        // On failure, the first 2000 characters the unit got show how far the exchange went.
        ASSERT_TRUE(WaitForDownloadStatus("Success")) << unit.received().substr(0, 2000);
        // The header record follows the request with a CR only, so the file's LF never reached the
        // unit.
        EXPECT_NE(unit.received().find("Download Request\rS00600004844521B\r"), std::string::npos);

        // Closing the programming window lets Connect work again. Connect is then awaited until
        // the controller is idle.
        programWindow->close();
        QTest::mouseClick(In<QPushButton>(window.get(), "Connect"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->Busy(); }, 30000));
        ASSERT_TRUE(window->Connected()) << window->StatusText().toStdString();
        // Clearing the unit's log means the next run's search only sees that run's bytes.
        unit.clearReceived();
    }
}

}  // namespace
}  // namespace qz5::firmware
