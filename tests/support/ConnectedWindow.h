#pragma once

// The main window and its link controller in a profile of their own whose COM1 is a simulated
// unit on a real pseudo-terminal, with the steps the window tests share.

#include <QByteArray>
#include <QStringList>

#include <chrono>
#include <vector>

#include "FakeClock.h"
#include "QuietUnit.h"
#include "SimulatedUnit.h"
#include "WindowInProfile.h"

namespace qz5::testsupport {

class ConnectedWindow : public WindowInProfile {
protected:
    static constexpr int kTransactionMs = 10000;

    explicit ConnectedWindow(sim::UnitOptions options = {}, test::Pauses pauses = test::Pauses::TakeTheirTime)
        : unit(std::move(options)), pauses_(pauses)
    {
    }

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

    void Click(const char* name);
    bool WaitForTransaction();
    bool ConnectNow();
    QStringList OutputLines();

    // The pauses of the transactions from the `from`th on, in a fixture whose pauses are recorded.
    std::vector<std::chrono::milliseconds> RecordedPauses(std::size_t from = 0) const
    {
        return pauseClock_.Sleeps(from);
    }
    // Acts at each recorded pause of a transaction from now on, on the thread that pauses.
    void OnEachPause(test::FakeClock::OnSleep onPause) { pauseClock_.OnEachSleep(std::move(onPause)); }

    sim::SimulatedUnit unit;

private:
    const test::Pauses pauses_;
    test::FakeClock pauseClock_;
};

}  // namespace qz5::testsupport
