// The record of an Enter-to-send box that is being edited.
#include "config/PendingEdit.h"

#include <gtest/gtest.h>

namespace qz5::config {
namespace {

// Only the addresses of these constants are used, each standing for a box; equal values do not
// make them one box.
const int kMaxSpeed = 0;
const int kCosHorz = 0;
const int kCustomProtocol = 0;

TEST(PendingEdit, LeavingAnEditedBoxOffersItsRecordOnce)
{
    PendingEdit pending;
    pending.BeforeKey(&kMaxSpeed, "45");
    pending.BeforeKey(&kMaxSpeed, "5");  // later keys keep the first record
    // Leaving with text that differs from the record returns the record and uses it up, so a
    // second leave offers nothing.
    EXPECT_EQ(pending.TakeOnLeave(&kMaxSpeed, "55"), "45");
    EXPECT_EQ(pending.TakeOnLeave(&kMaxSpeed, "55"), std::nullopt);
}

TEST(PendingEdit, AnUnchangedOrSentTextAsksNothing)
{
    PendingEdit pending;
    pending.BeforeKey(&kCosHorz, "1");
    // Leaving with the text the record already holds offers nothing.
    EXPECT_EQ(pending.TakeOnLeave(&kCosHorz, "1"), std::nullopt);

    pending.BeforeKey(&kMaxSpeed, "45");
    // After a send, leaving with the sent text offers nothing.
    pending.AfterSend(&kMaxSpeed, "55");
    EXPECT_EQ(pending.TakeOnLeave(&kMaxSpeed, "55"), std::nullopt);
}

TEST(PendingEdit, AnEmptyRecordIsReplacedByTheNextKeysText)
{
    PendingEdit pending;
    pending.BeforeKey(&kMaxSpeed, "");
    pending.BeforeKey(&kMaxSpeed, "5");
    pending.BeforeKey(&kMaxSpeed, "55");
    // An empty record does not hold: the next key's text, 5, becomes the record, and the key after
    // it keeps it.
    EXPECT_EQ(pending.TakeOnLeave(&kMaxSpeed, "555"), "5");
}

TEST(PendingEdit, ARecordBelongsToTheBoxThatMadeIt)
{
    PendingEdit pending;
    pending.BeforeKey(&kCustomProtocol, "DSSS.SSSAAA.AAA");
    // Leaving a box that did not make the record offers nothing.
    EXPECT_EQ(pending.TakeOnLeave(&kMaxSpeed, "45"), std::nullopt);

    pending.BeforeKey(&kCustomProtocol, "DSSS.SSSAAA.AAA");
    pending.BeforeKey(&kMaxSpeed, "45");  // typing in another box starts its own record
    // The record now belongs to MaxSpeed, so leaving it with 4 gives back 45.
    EXPECT_EQ(pending.TakeOnLeave(&kMaxSpeed, "4"), "45");
}

}  // namespace
}  // namespace qz5::config
