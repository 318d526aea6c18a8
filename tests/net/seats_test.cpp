#include <gtest/gtest.h>

#include "platform/net/seats.h"

namespace {

TEST(SeatTableTest, MachinesTakeTheLowestFreePlayerInTurn) {
    SeatTable seats;
    EXPECT_EQ(seats.Give(11), 2);
    EXPECT_EQ(seats.Give(12), 3);
    EXPECT_EQ(seats.Give(13), 4);
    EXPECT_EQ(seats.Give(14), 0);  // every seat held
    seats.Free(3);
    EXPECT_FALSE(seats.Held(3));
    EXPECT_EQ(seats.Give(15), 3);
    EXPECT_FALSE(seats.Held(1));  // the host's, never a joined machine's
}

// Machine 21 (player 2) goes away; player 3 stays. A new machine never
// takes a seat that is kept.
TEST(SeatTableTest, AMachineThatWentAwayGetsItsSeatBackWithinTheTime) {
    const uint32_t away = 0xFFFFF000;  // near the wrap of ENet's clock
    const struct {
        const char* what;
        uint64_t token;
        uint32_t backAfter;
        int player;   // Return gives
        int newSeat;  // then a new machine gets
    } cases[] = {
        {"its token at once", 21, 0, 2, 4},
        {"its token just within the time", 21, SeatTable::KeptMs - 1, 2, 4},
        {"its token too late", 21, SeatTable::KeptMs, 0, 2},
        {"an unknown token", 99, 0, 0, 4},
        {"no token", 0, 0, 0, 4},
    };
    for (const auto& c : cases) {
        SeatTable seats;
        ASSERT_EQ(seats.Give(21), 2);
        ASSERT_EQ(seats.Give(22), 3);
        seats.Away(2, away);
        EXPECT_TRUE(seats.Held(2)) << c.what;
        EXPECT_FALSE(seats.Present(2)) << c.what;
        seats.Expire(away + c.backAfter);
        EXPECT_EQ(seats.Return(c.token), c.player) << c.what;
        EXPECT_EQ(seats.Give(23), c.newSeat) << c.what;
    }
}

TEST(SeatTableTest, ASeatOfAMachineStillThereIsNeverFreed) {
    SeatTable seats;
    ASSERT_EQ(seats.Give(31), 2);
    EXPECT_EQ(seats.Expire(SeatTable::KeptMs * 10), "");
    EXPECT_TRUE(seats.Present(2));
    seats.Away(2, 0);
    EXPECT_EQ(seats.Expire(SeatTable::KeptMs), "player 2");
    EXPECT_FALSE(seats.Held(2));
}

}  // namespace
