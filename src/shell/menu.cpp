/*
 * Runs the main menu until a choice is made. MainMenu builds the screen, then alternates between
 * RunPasses, which animates and polls until a key or click arrives, and ActOn, which turns that
 * input into a choice or 0 to go on. A MenuSession carries the idle counter, typed keys, cycling
 * colour and music through these steps.
 */
#include "shell/menu.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "graphics/console_text.h"
#include "graphics/pages.h"
#include "graphics/pictures.h"
#include "input/keycodes.h"
#include "input/mouse.h"
#include "platform/idle.h"
#include "platform/trace.h"
#include "services/frame_clock.h"
#include "services/game_state.h"
#include "services/screen_steps.h"
#include "services/sounds.h"
#include "shell/high_scores.h"
#include "sound/kit.h"

namespace {

constexpr int32_t IdlePasses = 200;        // about eight seconds of passes
// Above IdlePasses, so the pass after H counts to 251, exceeds 200 and brings up the high scores
// at once.
constexpr int32_t ShowIdleNextPass = 250;  // what H sets the counter to
constexpr size_t MaxTypedKeys = 255;
constexpr unsigned PassMilliseconds = 40;
constexpr unsigned FadeStepMilliseconds = 15;
constexpr uint8_t LeftButton = 1;
constexpr uint8_t CheatTextColour = 15;
// Ctrl+G Ctrl+U Ctrl+N Ctrl+F Ctrl+O Ctrl+X Ctrl+Y as character bytes.
const std::string CheatSequence = "\x07\x15\x0E\x06\x0F\x18\x19";

struct Colour {
    uint8_t red, green, blue;
    bool operator==(const Colour&) const = default;
};

struct MenuSession {
    int32_t idleCounter = 0;
    std::string typedKeys;
    Colour current{}, target{};
    ModuleRecord* module = nullptr;
};

// MouseX counts two units to a screen column, which is why PointerIn in the info screens halves
// it: left edge 346 is column 173.
struct HotArea {
    uint16_t left, right, top, bottom;  // MouseX and MouseY units, inclusive
    int action;                         // a MenuChoice, or 0 for the player count
};
// In the order in which a click is tested.
constexpr HotArea HotAreas[] = {
    {346, 560, 134, 147, ChoiceEditor}, {58, 274, 154, 166, ChoiceAbout},
    {346, 562, 153, 166, ChoiceQuit},   {346, 562, 115, 128, 0},
    {58, 274, 115, 128, ChoicePlay},    {58, 274, 134, 147, ChoiceInstructions},
};

// An idle counter of 0 marks the first entry: old keys are dropped and the music starts. After the
// idle display the counter is above IdlePasses, so waiting keys and the running music are left
// alone. The player count is shown through palette entries, hence after the fade-in.
void BuildMenu(MenuSession& menu) {
    bool freshEntry = menu.idleCounter == 0;
    if (freshEntry) DiscardKeys();
    menu.current = menu.target = Colour{};
    ShowPictureInBlack("MENU");
    FadeInPalette("MENU");
    ShowPlayerCount();
    TraceEvent("MenuShown");
    if (freshEntry) {
        menu.module = StartMusic("MENU.AFM");
        SetMusicVolume(64);
    } else {
        menu.idleCounter = 0;  // the music goes on
    }
    menu.typedKeys.clear();
}

uint8_t StepTowards(uint8_t value, uint8_t target) {
    if (value < target) return uint8_t(value + 1);
    if (value > target) return uint8_t(value - 1);
    return value;
}

// A component moves at most one unit a pass, and a new target waits for the last one to arrive:
// from 0, 0, 0 to 10, 39, 5 takes 39 passes.
void CycleColour(MenuSession& menu) {
    if (menu.current == menu.target) {
        menu.target.red = uint8_t(Random(40));
        menu.target.green = uint8_t(Random(40));
        menu.target.blue = uint8_t(Random(40));
    }
    menu.current = {StepTowards(menu.current.red, menu.target.red), StepTowards(menu.current.green, menu.target.green),
                    StepTowards(menu.current.blue, menu.target.blue)};
    SetPaletteEntry(24, menu.current.red, menu.current.green, menu.current.blue);
}

void ToggleCheatMode(MenuSession& menu) {
    ConsoleTextAt(1, 1, "CHEAT MODE!!! Mmmmm.", CheatTextColour);
    // Without this the sequence would match again on the next pass and toggle the mode back.
    menu.typedKeys.clear();
    CheatMode = !CheatMode;
    TraceEvent("CheatMode", CheatMode ? "on=1" : "on=0");
    // PlayMusic refuses to start while music is marked as playing, so the stop has to come first.
    StopMusic();
    PlayScratchSample("E1.AFS", 70);
    if (menu.module != nullptr) PlayMusic(menu.module);
}

uint8_t UpperCase(uint8_t key) { return (key >= 'a' && key <= 'z') ? uint8_t(key - 'a' + 'A') : key; }

bool EndsPass(uint8_t key) {
    return !ButtonsUp(LeftButton) || (key != 0 && std::string_view("ASPIEX").find(char(key)) != std::string_view::npos);
}

// Runs passes until one ends with a click or a choosing key; returns its key.
uint8_t RunPasses(MenuSession& menu) {
    ShowPointer();
    for (;;) {
        CycleColour(menu);
        Delay(PassMilliseconds);
        uint8_t key = 0;
        if (KeyPressed()) {
            key = UpperCase(ReadKeyRaw());
            if (menu.typedKeys.size() < MaxTypedKeys) menu.typedKeys += char(key);
        }
        // The whole text must match, so the seven keys have to be the first since the last clear;
        // a P typed before them prevents a match until the menu is rebuilt.
        if (menu.typedKeys == CheatSequence) ToggleCheatMode(menu);
        if (++menu.idleCounter > IdlePasses) {
            HidePointer();
            IdleHighScores();
            BuildMenu(menu);
            ShowPointer();
            continue;  // the loop starts afresh after a rebuild
        }
        if (key == 'H') menu.idleCounter = ShowIdleNextPass;
        if (EndsPass(key)) return key;
    }
}

void CyclePlayerCount() {
    PlayerCount = PlayerCount >= 4 ? 2 : int16_t(PlayerCount + 1);
    ShowPlayerCount();
}

// What a pass's key or click does: a MenuChoice, or 0 when the menu goes on.
int ActOn(uint8_t key, uint16_t x, uint16_t y) {
    switch (key) {
    case 'S': return ChoicePlay;
    case 'X': QuitRequested = true; return ChoiceQuit;
    case 'E': return ChoiceEditor;
    case 'A': return ChoiceAbout;
    case 'I': return ChoiceInstructions;
    case 'P': CyclePlayerCount(); return 0;
    // Only a pass without a key goes on to the hot areas; an unlisted key read while the button is
    // down cancels the click.
    case 0: break;
    default: return 0;
    }
    for (const HotArea& area : HotAreas) {
        if (x < area.left || x > area.right || y < area.top || y > area.bottom) continue;
        if (area.action == 0) {
            CyclePlayerCount();
            return 0;
        }
        if (area.action == ChoiceQuit) QuitRequested = true;
        return area.action;
    }
    return 0;
}

}  // namespace

int MainMenu() {
    MenuSession menu;
    BuildMenu(menu);
    for (;;) {
        uint8_t key = RunPasses(menu);
        // Read before the wait for release, so a click counts where the button was seen down, not
        // where it is let go.
        uint16_t x = MouseX(), y = MouseY();
        while (!ButtonsUp(LeftButton)) PlatformIdle();
        HidePointer();
        int choice = ActOn(key, x, y);
        if (choice == 0) continue;
        MenuFadeOut();
        EndMusic(menu.module);
        // MenuFadeOut has left the volume at 0; this restores it for later music.
        SetMusicVolume(64);
        return choice;
    }
}

void ShowPlayerCount() {
    // Segments 33..39: top, upper left, upper right, middle, lower left,
    // lower right, bottom; one bit per segment, bit 0 = entry 33.
    static constexpr uint8_t LitSegments[5] = {0, 0, 0x5D, 0x6D, 0x2E};
    // The clamp keeps the index on the three digits that have segments. For 2 players, 0x5D sets
    // bits 0, 2, 3, 4 and 6: top, upper right, middle, lower left and bottom.
    uint8_t lit = LitSegments[std::clamp<int>(PlayerCount, 2, 4)];
    for (int segment = 0; segment < 7; ++segment) {
        if (lit & (1 << segment)) {
            SetPaletteEntry(uint8_t(33 + segment), 63, 25, 0);
        } else {
            SetPaletteEntry(uint8_t(33 + segment), 25, 0, 0);
        }
    }
}

void MenuFadeOut() {
    for (int level = 63; level >= 0; --level) {
        ShowPaletteAtLevel(0, 255, level);
        SetMusicVolume(uint8_t(level));
        Delay(FadeStepMilliseconds);
    }
}
