// The journal inside one process, as network play uses it: the bytes a
// recording has written, replayed from pieces fed in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/journal/journal.h"
#include "platform/headless/headless.h"
#include "platform/idle.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/timer.h"

namespace {

// Records a session of clock, timer, keyboard and mouse readings in memory, then plays its bytes
// back through a pump and expects the same readings. The fixture makes the recording before each
// test and leaves its bytes in a feed, which the pump hands over piece by piece while the session
// runs again without input of its own.
int Ticks = 0;
void CountTick() { ++Ticks; }

// Readings of every kind over two virtual seconds; input arrives only while
// recording, and a replay must see it all the same.
std::vector<uint64_t> Session(bool recording) {
    std::vector<uint64_t> seen;
    Ticks = 0;
    TimerDeviceStart(100, CountTick);
    seen.push_back(ClockTimeOfDay());
    for (int step = 0; step < 2000; ++step) {
        if (recording && step % 300 == 7) HeadlessPushKey({uint8_t('a' + step % 26), uint8_t(step % 50)});
        if (recording && step % 170 == 3) HeadlessSetMouse(uint16_t(step % 640), uint16_t(step % 200));
        // Takes the three ways of idling in turn, so that the journal holds each of them.
        if (step % 3 == 0)
            PlatformIdle();
        else
            PlatformIdleUntil(step % 3 == 1 ? ClockMilliseconds() + 5 : NoIdleDeadline);
        if (KeyboardHasKey()) seen.push_back(KeyboardRead().character);
        MouseDeviceState mouse = MouseDeviceRead();
        seen.insert(seen.end(), {mouse.x, mouse.y, ClockMilliseconds(), uint64_t(Ticks)});
    }
    TimerDeviceStop();
    return seen;
}

struct Feed {
    std::vector<uint8_t> bytes;
    size_t at = 0;
    size_t piece = 1;
    bool endWhenEmpty = false;
};

// Feeds the next piece, growing pieces of 1, 2, 3, ... bytes.
void FeedPiece(void* context) {
    Feed& feed = *static_cast<Feed*>(context);
    // An empty feed either ends the game or just adds nothing, as the test chooses.
    if (feed.at == feed.bytes.size()) {
        if (feed.endWhenEmpty) JournalFeedEnd("The host has left the game.", 0);
        return;
    }
    // The last piece is cut to what is left: 8 bytes go as 1, 2, 3 and 2. Pieces take no notice of
    // where records end.
    size_t size = std::min(feed.piece++, feed.bytes.size() - feed.at);
    JournalFeed(feed.bytes.data() + feed.at, size);
    feed.at += size;
}

class JournalLiveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HeadlessReset();
        std::string error;
        JournalKeepWrittenBytes(true);
        ASSERT_TRUE(JournalRecordTo("", &error)) << error;
        recorded = Session(true);
        // Must come before the size is taken, or records not yet written out would be missing from
        // the copy.
        JournalFlush();
        sent.resize(JournalWrittenBytes().Size());
        JournalWrittenBytes().CopyOut(0, sent.size(), sent.data());
        JournalStop();
        // The replay has to start from the same fresh backend as the recording did.
        HeadlessReset();
        feed.bytes = sent;
    }
    void TearDown() override { HeadlessReset(); }
    std::vector<uint8_t> sent;
    std::vector<uint64_t> recorded;
    Feed feed;
};

TEST_F(JournalLiveTest, BytesFedInPiecesReplayTheSession) {
    JournalReplayLive();
    JournalSetPump(FeedPiece, &feed);
    EXPECT_EQ(Session(false), recorded);
}

TEST_F(JournalLiveTest, TheEndOfTheFeedEndsTheGameCleanly) {
    feed.bytes.resize(feed.bytes.size() / 2);
    feed.endWhenEmpty = true;
    // The block must exit by itself: if Session returned, the check would fail.
    EXPECT_EXIT(
        {
            JournalReplayLive();
            JournalSetPump(FeedPiece, &feed);
            Session(false);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
