/*
 * Sets up and drives the window under test: each new profile lets derived fixtures drop the old
 * window, writes COM1 as the simulated unit at 115200 baud, makes the window on the steady or
 * recording clock, then lets them attach again. Connecting clicks the button and polls until the
 * controller is idle.
 */
#include "ConnectedWindow.h"

#include <QAbstractButton>
#include <QTest>

#include "../settings/SettingsProfile.h"

namespace qz5::testsupport {

void ConnectedWindow::TearDown()
{
    WindowGoes();
    WindowInProfile::TearDown();
}

void ConnectedWindow::UseProfile(const QByteArray& extraSettings)
{
    WindowGoes();
    WriteProfile(unit.devicePath(), "baud=115200\n" + extraSettings);
    MakeWindow(test::ClockFor(pauses_, pauseClock_));
    WindowMade();
}

void ConnectedWindow::UseFullAccess()
{
    const QByteArray verifier = QByteArray::fromStdString(settings::testing::QuickVerifier("level-one"));
    // The machine-wide level-one entry and the profile's password hold the same verifier, so the
    // new window grants full access.
    settings::testing::WriteByHand(profile.path() + "/machine/Tavrin/QZ5Config.ini",
                                   "[access]\nlevel1=\"" + verifier + "\"\n");
    UseProfile("password=\"" + verifier + "\"");
    ASSERT_TRUE(window->Access().fullAccess);
}

void ConnectedWindow::Click(const char* name)
{
    window->findChild<QAbstractButton*>(QLatin1String(name))->click();
}

bool ConnectedWindow::WaitForTransaction()
{
    return QTest::qWaitFor([&] { return !controller->Busy(); }, kTransactionMs);
}

bool ConnectedWindow::ConnectNow()
{
    Click("Connect");
    return WaitForTransaction() && window->Connected();
}

QStringList ConnectedWindow::OutputLines()
{
    return window->Output().Text().split('\n');
}

}  // namespace qz5::testsupport
