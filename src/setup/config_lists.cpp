/*
 * Converts between stored configuration values and 1-based positions in lists separated by bars.
 */
#include "setup/config_lists.h"

#include <cstdlib>
#include <cstring>

namespace {

int CountItems(const char* list) {
    int count = 1;
    for (const char* c = list; *c; ++c) count += *c == '|';
    return count;
}

int InList(const char* list, int position) { return position >= 1 && position <= CountItems(list) ? position : 1; }

}  // namespace

int CardTypePosition(uint8_t cardType) { return InList(CardTypeList, cardType + 1); }

// 0x240 gives 0x30 / 16 + 1 = 4, and IoAddressAt(4) gives 0x240 back. 0x200 wraps to 0xFFF0 and
// position 4096, which InList turns into 1.
int IoAddressPosition(uint16_t ioAddress) {
    // Addresses below the first one wrap round to large positions, as in
    // 16-bit arithmetic, and so fall outside the list too.
    return InList(IoAddressList, uint16_t(ioAddress - 0x210) / 16 + 1);
}

int NumberPosition(const char* list, unsigned number) {
    for (int position = 1; position <= CountItems(list); ++position)
        if (NumberAt(list, position) == number) return position;
    return 1;
}

uint8_t CardTypeAt(int position) { return uint8_t(position - 1); }
uint16_t IoAddressAt(int position) { return uint16_t(0x200 + 16 * position); }

// Skips position - 1 separators; strtoul then stops at the next bar. A position past the end of
// the list gives 0.
unsigned NumberAt(const char* list, int position) {
    const char* item = list;
    for (int i = 1; i < position && item; ++i) {
        item = strchr(item, '|');
        if (item) ++item;
    }
    return item ? unsigned(strtoul(item, nullptr, 10)) : 0;
}
