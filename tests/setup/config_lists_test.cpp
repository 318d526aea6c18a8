// The pickers' lists: list position <-> stored value.
#include <gtest/gtest.h>

#include "setup/config_lists.h"

// Positions count from 1 while the arrays here count from 0, hence the "position - 1". Card types
// are numbered from 0, so position 1 is type 0.
TEST(ConfigListsTest, EveryPositionGivesItsValueAndBack) {
    const uint16_t addresses[] = {0x210, 0x220, 0x230, 0x240, 0x250, 0x260, 0x270, 0x280};
    for (int position = 1; position <= 8; ++position) {
        EXPECT_EQ(IoAddressAt(position), addresses[position - 1]);
        EXPECT_EQ(IoAddressPosition(addresses[position - 1]), position);
    }
    for (int position = 1; position <= 6; ++position) {
        EXPECT_EQ(CardTypeAt(position), position - 1);
        EXPECT_EQ(CardTypePosition(uint8_t(position - 1)), position);
    }
    const unsigned irqs[] = {2, 3, 5, 7, 10, 11, 12, 15};
    for (int position = 1; position <= 8; ++position) {
        EXPECT_EQ(NumberAt(IrqList, position), irqs[position - 1]);
        EXPECT_EQ(NumberPosition(IrqList, irqs[position - 1]), position);
    }
    const unsigned dmas[] = {0, 1, 3};
    for (int position = 1; position <= 3; ++position) {
        EXPECT_EQ(NumberAt(DmaList, position), dmas[position - 1]);
        EXPECT_EQ(NumberPosition(DmaList, dmas[position - 1]), position);
    }
}

// Addresses and numbers treat gaps differently: 0x245 is three whole steps of 0x10 above 0x210 and
// gives position 4, while IRQ 4, between 3 and 5, falls back to position 1.
TEST(ConfigListsTest, AValueTheListLacksStartsThePickerOnTheFirstItem) {
    EXPECT_EQ(CardTypePosition(6), 1);
    EXPECT_EQ(CardTypePosition(255), 1);
    EXPECT_EQ(IoAddressPosition(0x200), 1);  // wraps round below 0x210
    EXPECT_EQ(IoAddressPosition(0x290), 1);
    EXPECT_EQ(IoAddressPosition(0xFFFF), 1);
    EXPECT_EQ(IoAddressPosition(0x245), 4);  // between two list values: the lower
    EXPECT_EQ(NumberPosition(IrqList, 4), 1);
    EXPECT_EQ(NumberPosition(IrqList, 255), 1);
    EXPECT_EQ(NumberPosition(DmaList, 2), 1);
}

// The 0 is not a distinct error mark: DMA 0 is a real value at position 1, so callers can't tell
// the two apart by the result.
TEST(ConfigListsTest, APositionOutsideTheListGivesNoNumber) {
    EXPECT_EQ(NumberAt(DmaList, 4), 0u);
    EXPECT_EQ(NumberAt(IrqList, 99), 0u);
}
