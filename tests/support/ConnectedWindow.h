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
#include "app/TForm1.h"
#include "link/widgets/LinkController.h"

namespace qz5::testsupport {

class ConnectedWindow : public ::testing::Test {
protected:
    static constexpr int kTransactionMs = 10000;

    explicit ConnectedWindow(sim::UnitOptions options = {}) : unit(std::move(options))
    {
        qputenv("XDG_CONFIG_HOME", profile.path().toLocal8Bit());
        settings::testing::WriteByHand(profile.path() + "/Tavrin/QZ5Config.ini",
                                       "baud=115200\n[ports]\nCOM1=" +
                                           QByteArray::fromStdString(unit.devicePath()) + "\n");
        window = std::make_unique<TForm1>();
        controller = std::make_unique<link::LinkController>(*window);
    }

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
