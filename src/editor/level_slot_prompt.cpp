/*
 * Gets a file name and a slot number from the keyboard in two steps. AskLevelSlot draws and reads
 * keys, first until an episode digit arrives and then until Enter, passing each key of the second
 * step through EditTypedNumber. The text becomes a number only at the end, and its range is left
 * to the caller.
 */
#include "editor/level_slot_prompt.h"
#include <cstdint>
#include "editor/editor_state.h"
#include "graphics/pages.h"
#include "input/keycodes.h"
#include "services/image_sets.h"

namespace {

constexpr uint8_t BackspaceKey = 8, EnterKey = 13;

}  // namespace

bool IsEpisodeKey(uint8_t character) { return character >= '1' && character <= '9'; }

// Digits beyond the limit are dropped. Backspace needs the test for empty text, since pop_back on
// an empty string is undefined.
void EditTypedNumber(std::string& typed, uint8_t character) {
    if (character >= '0' && character <= '9') {
        if (typed.size() < MaxTypedDigits) typed += char(character);
    } else if (character == BackspaceKey && !typed.empty()) {
        typed.pop_back();
    }
}

// Expects digits only, as EditTypedNumber leaves them. The limit is checked after every digit
// because 27 digits would overflow 32 bits: number is at most 32767 before a step and so at most
// 327679 after it. Empty text gives 0, and "007" gives 7.
int16_t LevelNumberFromText(const std::string& typed) {
    int32_t number = 0;
    for (char digit : typed) {
        number = number * 10 + (digit - '0');
        if (number > INT16_MAX) return 0;
    }
    return int16_t(number);
}

void AskLevelSlot(std::string& name, int16_t& number) {
    // Keys pressed while editing mean nothing; they must not answer the prompt.
    DiscardKeys();
    ActivePage = 0;
    DrawText(94, 50, "TYPE NUMBER OF EPISODE");
    uint8_t episode;
    do episode = ReadKeyRaw();
    while (!IsEpisodeKey(episode));
    const char episodeText[2] = {char(episode), '\0'};
    DrawText(157, 60, episodeText);
    name = std::string("LEVEL") + episodeText + ".DAT";
    DrawText(106, 70, "ENTER LEVEL NUMBER");

    // The preview page is free here: the next pass over the play area rebuilds it.
    std::string typed;
    // Keeps the screen with both questions on it. Restoring it before each drawing of the number
    // erases digits that Backspace has removed.
    CopyPage(0, PreviewPage);
    uint8_t key;
    do {
        CopyPage(PreviewPage, 0);
        DrawText(154, 80, typed.c_str());
        key = ReadKeyRaw();
        // Enter passes through here too and changes nothing.
        EditTypedNumber(typed, key);
    } while (key != EnterKey);
    number = LevelNumberFromText(typed);
}
