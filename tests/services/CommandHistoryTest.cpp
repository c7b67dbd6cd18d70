/*
 * Checks the Up and Down recall of sent commands. Record stores each sent command. Older steps
 * back from the newest one and keeps the text that was in the box before the first step. Newer
 * steps forward again and ends on that kept text. Recording a command ends any stepping, so the
 * next Older starts again from the newest. An empty command is not stored, and a command repeated
 * in a row is stored once.
 */
#include "services/CommandHistory.h"

#include <gtest/gtest.h>

namespace qz5::services {
namespace {

TEST(CommandHistory, UpStepsToOlderCommandsAndDownBackToWhatWasTyped)
{
    CommandHistory history;
    history.Record("Log Status");
    history.Record("Time?");

    // The first step back keeps "Get", the text in the box, so that Newer can return it after the
    // newest command.
    EXPECT_EQ(history.Older("Get"), "Time?");
    EXPECT_EQ(history.Older("Time?"), "Log Status");
    EXPECT_EQ(history.Older("Log Status"), std::nullopt);  // nothing older: the box keeps its text
    EXPECT_EQ(history.Newer(), "Time?");
    EXPECT_EQ(history.Newer(), "Get");  // back to the text typed before the first Up
    EXPECT_EQ(history.Newer(), std::nullopt);
}

TEST(CommandHistory, ACommandRepeatedInARowIsKeptOnce)
{
    CommandHistory history;
    // Only repeats in a row collapse. Log Test is kept twice because Log Get stands between the
    // two kept copies.
    for (const char* command : {"Log Test", "Log Test", "Log Get", "Log Test"})
        history.Record(command);

    EXPECT_EQ(history.Older(""), "Log Test");
    EXPECT_EQ(history.Older(""), "Log Get");
    EXPECT_EQ(history.Older(""), "Log Test");
    EXPECT_EQ(history.Older(""), std::nullopt);
}

TEST(CommandHistory, SendingEndsTheSteppingAndStartsAgainFromTheNewest)
{
    CommandHistory history;
    history.Record("A");
    history.Record("B");
    ASSERT_EQ(history.Older(""), "B");
    ASSERT_EQ(history.Older(""), "A");
    // The stored order is now A, B, A. This A is not a repeat in a row of the newest command, B,
    // so it is stored again, and the stepping position resets.
    history.Record("A");  // sent again from the history

    EXPECT_EQ(history.Newer(), std::nullopt);
    // The resent A is now the newest. The earlier A lies behind B, so it is reached only after B.
    EXPECT_EQ(history.Older("x"), "A");
    EXPECT_EQ(history.Older("x"), "B");
}

TEST(CommandHistory, AnEmptyEnterIsNoCommandToStepBackTo)
{
    CommandHistory history;
    history.Record("Log Status");
    history.Record("");

    EXPECT_EQ(history.Older(""), "Log Status");
    EXPECT_EQ(history.Older("Log Status"), std::nullopt);
}

TEST(CommandHistory, AnEmptyHistoryHasNothingToStepTo)
{
    CommandHistory history;
    EXPECT_EQ(history.Older("typed"), std::nullopt);
    EXPECT_EQ(history.Newer(), std::nullopt);
}

}  // namespace
}  // namespace qz5::services
