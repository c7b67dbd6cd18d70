#pragma once

// The main window and its link controller in a profile of their own whose COM1 is a simulated
// unit on a real pseudo-terminal, with the steps the window tests share.

#include <QByteArray>
#include <QStringList>

#include <chrono>
#include <mutex>
#include <vector>

#include "QuietUnit.h"
#include "SimulatedUnit.h"
#include "WindowInProfile.h"

namespace qz5::testsupport {

class ConnectedWindow : public WindowInProfile {
protected:
    static constexpr int kTransactionMs = 10000;

    explicit ConnectedWindow(sim::UnitOptions options = {}) : unit(std::move(options)) {}

    // The window is made here, not in the constructor, so that WindowMade() of a derived fixture
    // runs. A derived SetUp() calls this one first.
    void SetUp() override { UseProfile({}); }
    void TearDown() override;

    // A user profile whose COM1 is the simulated unit, plus extra settings lines, and the window
    // made anew in it.
    void UseProfile(const QByteArray& extraSettings);

    // The level-1 code of this test: every page is shown, and the report's unknown keys too.
    void UseFullAccess();

    // For fixtures that attach more to the window: what goes before it, what comes after a new one.
    virtual void WindowGoes() {}
    virtual void WindowMade() {}

    // Pauses of the transactions are recorded and take no time.
    void SpeedUpPauses();

    void Click(const char* name);
    bool WaitForTransaction();
    bool ConnectNow();
    QStringList OutputLines();

    sim::SimulatedUnit unit;
    std::mutex pausesMutex;
    std::vector<std::chrono::milliseconds> pauses;
};

}  // namespace qz5::testsupport
