#pragma once

// The main window and its link controller in a settings profile of their own whose COM1 is a
// simulated unit on a real pseudo-terminal, with the steps the window tests share.

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "../settings/SettingsProfile.h"
#include "SimulatedUnit.h"
#include "app/Subsystems.h"
#include "app/TForm1.h"
#include "link/widgets/LinkController.h"

namespace qz5::testsupport {

class ConnectedWindow : public ::testing::Test {
protected:
    static constexpr int kTransactionMs = 10000;

    explicit ConnectedWindow(sim::UnitOptions options = {}) : unit(std::move(options)) { UseProfile({}); }

    // A user profile whose COM1 is the simulated unit, plus extra settings lines, and the window
    // made anew in it.
    void UseProfile(const QByteArray& extraSettings)
    {
        qputenv("XDG_CONFIG_HOME", profile.path().toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", (profile.path() + "/machine").toLocal8Bit());
        settings::testing::WriteByHand(profile.path() + "/Tavrin/QZ5Config.ini",
                                       "baud=115200\n" + extraSettings + "\n[ports]\nCOM1=" +
                                           QByteArray::fromStdString(unit.devicePath()) + "\n");
        WindowGoes();
        controller.reset();
        window = std::make_unique<TForm1>();
        controller = app::MakeLinkController(*window);
        WindowMade();
    }

    // The level-1 code of this test: every page is shown, and the report's unknown keys too.
    void UseFullAccess()
    {
        const QByteArray verifier = QByteArray::fromStdString(settings::testing::QuickVerifier("level-one"));
        settings::testing::WriteByHand(profile.path() + "/machine/Tavrin/QZ5Config.ini",
                                       "[access]\nlevel1=\"" + verifier + "\"\n");
        UseProfile("password=\"" + verifier + "\"");
        ASSERT_TRUE(window->Access().fullAccess);
    }

    // For fixtures that attach more to the window: what goes before it, what comes after a new one.
    virtual void WindowGoes() {}
    virtual void WindowMade() {}

    // A unit that is quiet until told to stream.
    static sim::UnitOptions QuietUnit()
    {
        sim::UnitOptions options;
        options.outputOn = false;
        return options;
    }

    // Pauses of the transactions are recorded and take no time.
    void SpeedUpPauses()
    {
        controller->link().SetPauser([this](std::chrono::milliseconds pause) {
            std::lock_guard guard(pausesMutex);
            pauses.push_back(pause);
        });
    }

    void Click(const char* name) { window->findChild<QAbstractButton*>(QLatin1String(name))->click(); }

    bool WaitForTransaction()
    {
        return QTest::qWaitFor([&] { return !controller->Busy(); }, kTransactionMs);
    }

    bool ConnectNow()
    {
        Click("Connect");
        return WaitForTransaction() && window->Connected();
    }

    QStringList OutputLines() { return window->Output().Text().split('\n'); }

    QTemporaryDir profile;
    sim::SimulatedUnit unit;
    std::unique_ptr<TForm1> window;
    std::unique_ptr<link::LinkController> controller;
    std::mutex pausesMutex;
    std::vector<std::chrono::milliseconds> pauses;
};

}  // namespace qz5::testsupport
