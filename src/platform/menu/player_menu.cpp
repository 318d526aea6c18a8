// The menu's pages and what their rows do. Settings take effect at once and
// are written into KELDORAN.INI when the menu closes.
#include "platform/menu/player_menu.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "platform/journal/backend.h"
#include "platform/journal/journal.h"
#include "platform/keyboard/key_queue.h"
#include "platform/keyboard/pc_keys.h"
#include "platform/keyboard/typematic.h"
#include "platform/media/screen.h"
#include "platform/menu/menu_view.h"
#include "platform/menu/screenshot.h"
#include "platform/pads/pad_input.h"
#include "platform/pointer/pointer.h"
#include "platform/pointer/pointer_buttons.h"
#include "platform/runtime/quit_request.h"
#include "platform/settings/settings.h"
#include "platform/trace.h"

namespace {

// Closed means no menu. Rebind waits for one keystroke, and Final is the page that ShowFinalNotice
// waits on in its own loop.
enum class Page : uint8_t { Closed, Problems, Main, Keys, Rebind, Quit, Final };

// The order is that of the strings in MainRows, and Selected is compared with these values.
// IsValueRow also relies on RowMusic to RowEveryKey being one unbroken range.
enum MainRow : uint8_t {
    RowResume,
    RowMusic,
    RowEffects,
    RowMute,
    RowKeys,
    RowPad,
    RowFullScreen,
    RowScaling,
    RowRenderer,
    RowEveryKey,
    RowScreenshot,
    RowQuit,
    MainRowCount
};

constexpr uint64_t NoticeMicroseconds = 3000000;
constexpr int VolumeStep = 10;
constexpr size_t ProblemsShownAtMost = 6;
// Leaves 23 of the panel's 47 columns for a value; MainRows cuts pad names to 22 to fit.
constexpr int ValueColumn = 24;
// Both renderer tables are indexed by the RendererChoice value: the first is what the menu shows,
// the second what is written to the file.
constexpr const char* RendererNames[] = {"AUTO", "SOFTWARE", "ACCELERATED"};
constexpr const char* RendererValues[] = {"auto", "software", "accelerated"};
// In the order of the Scaling values.
constexpr const char* ScalingValues[] = {"sharp", "whole", "fill"};

Page Current = Page::Closed;
int Selected = 0;
int Player = 1;  // of the keys and pad rows
int RebindAction = 0;
std::string Status;  // under the rows: what the last choice did
bool ProblemsShown = false;
bool AskedByClose = false;  // the quit page came from the close button: "no" goes back to the game
// Keyed by setting, so changing one several times leaves only its last value to write.
std::map<std::pair<std::string, std::string>, std::string> Unsaved;  // (section, key): value
std::string Notice;
uint64_t NoticeUntil = 0;
std::string FinalTitle, FinalText;
std::string (*NetworkStatus)() = nullptr;
// Raised by whatever alters the menu's picture. ScreenChangedSince compares it, so a change that
// leaves it alone may stay unseen until something else on the screen changes.
uint32_t Version = 0;
MouseDeviceState LastPointer{};
bool PointerUsed = false;  // moved since the menu opened: then it is drawn

// Zero for Closed and Rebind. The keystroke handler divides by this, so it must deal with those
// two pages before it moves the cursor.
int RowCount() {
    switch (Current) {
    case Page::Main: return MainRowCount;
    case Page::Keys: return PlayActionCount + 1;
    case Page::Quit: return 2;
    case Page::Problems:
    case Page::Final: return 1;
    default: return 0;
    }
}

// Only switches the page. Going to Closed this way skips the saving and the pad and typematic
// calls of Close; the Final page uses it so, since ShowFinalNotice does its own clean-up.
void Show(Page page, int row = 0) {
    Current = page;
    Selected = row;
    ++Version;
}

// Uses the changed settings at once and keeps the line to write at close.
void Change(const Settings& settings, const std::string& section, const std::string& key, const std::string& value) {
    UseSettings(settings);
    Unsaved[{section, key}] = value;
    // The last result no longer applies. A caller that wants to report something must set Status
    // after calling Change, as PinPad does.
    Status.clear();
}

void ChangeDisplay(const Settings& settings, const std::string& key, const std::string& value) {
    Change(settings, "display", key, value);
    BackendDisplaySettingsChanged();
}

void SaveChanges() {
    if (Unsaved.empty()) return;
    std::vector<SettingsEdit> edits;
    for (const auto& [where, value] : Unsaved) edits.push_back({where.first, where.second, value});
    // Emptied before the write, so a failed save is reported once and not tried again at the next
    // close; the settings stay in use for this run.
    Unsaved.clear();
    if (int error = SaveSettingsEdits(edits))
        ShowPlayerNotice(std::string("KELDORAN.INI could not be saved: ") + std::strerror(error));
}

// The normal way out of an open page, undoing what OpenPlayerMenu set up. Saving comes last and
// may raise a notice, which is then shown over the game.
void Close() {
    Current = Page::Closed;
    ++Version;
    PadsSetMenu(false);
    // A key still held from the menu does not repeat into the game.
    TypematicStop();
    SaveChanges();
}

const char* YesNo(bool yes) { return yes ? "yes" : "no"; }

// Arrow keys and clicks on a value's half stop at the ends, while Enter passes wrap and goes
// round: from 95, a step up gives 100 without wrap and 0 with it. A step down from 5 gives 0.
void ChangeVolume(bool music, int direction, bool wrap) {
    Settings settings = CurrentSettings();
    int& changed = music ? settings.musicVolume : settings.effectsVolume;
    changed += direction * VolumeStep;
    if (wrap && changed > 100) changed = 0;
    changed = std::clamp(changed, 0, 100);
    Change(settings, "sound", music ? "music volume" : "effects volume", std::to_string(changed));
}

// Changes the value of one main-page row by a step of 1 or -1. Two-way settings flip whichever
// direction is given, and rows without a value change nothing.
void Adjust(int row, int direction, bool wrap) {
    Settings settings = CurrentSettings();
    switch (row) {
    case RowMusic:
    case RowEffects: ChangeVolume(row == RowMusic, direction, wrap); break;
    case RowMute:
        settings.mute = !settings.mute;
        Change(settings, "sound", "mute", YesNo(settings.mute));
        break;
    case RowKeys:
    // Adding KeyTablePlayers keeps the left operand of % from going negative: stepping down from
    // player 1 gives the last player.
    case RowPad: Player = 1 + (Player - 1 + direction + KeyTablePlayers) % KeyTablePlayers; break;
    case RowFullScreen:
        settings.fullScreen = !settings.fullScreen;
        ChangeDisplay(settings, "full screen", YesNo(settings.fullScreen));
        break;
    case RowScaling: {
        // The + 3 lets a step down from 0 come out as 2, "fill", instead of -1, which would index
        // outside the table.
        int next = (int(settings.scaling) + direction + 3) % 3;
        settings.scaling = Scaling(next);
        ChangeDisplay(settings, "scaling", ScalingValues[next]);
        break;
    }
    case RowRenderer: {
        int next = (int(settings.renderer) + direction + 3) % 3;
        settings.renderer = RendererChoice(next);
        // Goes through Change, not ChangeDisplay, because the renderer is picked at the next
        // start, as its row says.
        Change(settings, "display", "renderer", RendererValues[next]);
        break;
    }
    case RowEveryKey:
        settings.everyKeyEachFrame = !settings.everyKeyEachFrame;
        Change(settings, "play", "every key each frame", YesNo(settings.everyKeyEachFrame));
        break;
    default: break;
    }
    ++Version;
}

// Ties the pad that the shown player has now to that player by its name. Without a pad nothing is
// changed and only Status tells so.
void PinPad() {
    std::string name = PadNameOfPlayer(Player);
    if (name.empty()) {
        Status = "No pad is player " + std::to_string(Player) + "'s now.";
        return;
    }
    Settings settings = CurrentSettings();
    settings.padPins[Player - 1] = name;
    Change(settings, "pads", "player " + std::to_string(Player), name);
    Status = name + " stays player " + std::to_string(Player) + "'s.";
}

// One page up: sub-pages return to the row they were opened from, and the main page closes the
// menu.
void Back() {
    switch (Current) {
    case Page::Keys: Show(Page::Main, RowKeys); break;
    case Page::Rebind: Show(Page::Keys, RebindAction); break;
    case Page::Quit:
        // The question came from the window's button, so there is no main page to return to.
        if (AskedByClose) return Close();
        Show(Page::Main, RowQuit);
        break;
    case Page::Problems: Show(Page::Main); break;
    default: Close(); break;
    }
}

// Carries out the selected row. The other pages return early, so the switch below sees only rows
// of the main page.
void Activate() {
    if (Current == Page::Final) return Show(Page::Closed);
    if (Current == Page::Problems) return Show(Page::Main);
    if (Current == Page::Quit) {
        if (Selected == 0) return Back();
        // Closing first writes the unsaved settings before the quit is requested.
        Close();
        return RequestQuit();
    }
    if (Current == Page::Keys) {
        if (Selected == PlayActionCount) return Back();
        RebindAction = Selected;
        Status.clear();
        return Show(Page::Rebind);
    }
    switch (Selected) {
    case RowResume: return Close();
    case RowKeys: Status.clear(); return Show(Page::Keys);
    case RowPad: PinPad(); break;
    case RowScreenshot: Close(); return TakePlayerScreenshot();
    case RowQuit: return Show(Page::Quit);
    // Enter has no direction, so it steps up and wraps; that way it can reach every value.
    default: Adjust(Selected, 1, true); break;
    }
    ++Version;
}

void Rebind(Keystroke keystroke) {
    PcKey key;
    KeyModifiers modifiers;
    HeldKey held{};
    // Stands when the keystroke matches no PcKey; otherwise KeyOfPlayRefusal replaces it, and an
    // empty string means the key is accepted.
    std::string refusal = "that key cannot be a key of play";
    if (PcKeyForKeystroke(keystroke, &key, &modifiers)) {
        held = {key, modifiers};
        refusal = KeyOfPlayRefusal(CurrentSettings(), Player, RebindAction, held);
    }
    if (refusal.empty()) {
        Settings settings = CurrentSettings();
        // The check above saw the modifiers held with the key, but the key is stored without them.
        settings.playKeys[Player - 1][RebindAction] = {key, KeyModifiers{}};
        Change(settings, "player " + std::to_string(Player), PlayActionName(RebindAction), PcKeyName(key));
    } else {
        Status = "Refused: " + refusal + ".";
    }
    // Accepted or refused, one keystroke ends the waiting and returns to the action's row, where
    // Status shows a refusal.
    Show(Page::Keys, RebindAction);
}

std::string Row(const std::string& label, const std::string& value) {
    std::string row = label;
    // Pads the label to column 24 but leaves at least one space: "Music volume" gets 12, a label
    // of 24 or more gets one.
    row.resize(std::max<size_t>(row.size() + 1, ValueColumn), ' ');
    return row + value;
}

// Changes only a to z and leaves other characters alone, whatever the locale.
std::string Upper(std::string text) {
    for (char& c : text) c = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return text;
}

// One string for each MainRow value, in that order; a row added to one must be added to the other.
std::vector<std::string> MainRows() {
    const Settings& s = CurrentSettings();
    std::string pad = PadNameOfPlayer(Player);
    std::string player = std::to_string(Player);
    return {"Resume",
            Row("Music volume", "< " + std::to_string(s.musicVolume) + "% >"),
            Row("Effects volume", "< " + std::to_string(s.effectsVolume) + "% >"),
            Row("Sound", s.mute ? "muted" : "on"),
            Row("Keys of player", "< " + player + " >"),
            Row("Pad of player " + player, pad.empty() ? "none" : pad.substr(0, 22)),
            Row("Full screen", YesNo(s.fullScreen)),
            Row("Scaling", ScalingValues[int(s.scaling)]),
            Row("Renderer", std::string(RendererNames[int(s.renderer)]) + " (next start)"),
            Row("Keys in a frame", s.everyKeyEachFrame ? "every key" : "one"),
            Row("Screenshot", "(F12)"),
            "Quit the game"};
}

std::vector<std::string> ProblemLines() {
    const std::vector<std::string>& messages = SettingsFileMessages();
    // Nine messages give six lines, then "... and 3 more on the console.", then the closing line.
    // Exactly six need no such count.
    std::vector<std::string> lines(messages.begin(), messages.begin() + std::min(messages.size(), ProblemsShownAtMost));
    if (messages.size() > ProblemsShownAtMost)
        lines.push_back("... and " + std::to_string(messages.size() - ProblemsShownAtMost) + " more on the console.");
    lines.push_back("Their defaults are used.");
    return lines;
}

// RowPad is left out because its left half pins the pad instead of changing a value.
bool IsValueRow(int row) { return row >= RowMusic && row <= RowEveryKey && row != RowPad; }

}  // namespace

// Built afresh at each call from the state above, for drawing as well as for finding the row under
// the pointer. Status goes in first: Main adds the network line after it, while Problems, Rebind
// and Final replace it.
MenuView CurrentMenuView() {
    MenuView view;
    view.selected = Selected;
    if (!Status.empty()) view.lines.push_back(Status);
    std::string player = "Keys of player " + std::to_string(Player);
    switch (Current) {
    // Its empty title is how the drawing code and MenuRowAt know that the menu is closed.
    case Page::Closed: return MenuView{};
    case Page::Problems:
        view.title = "KELDORAN.INI has problems";
        view.rows = {"Go on"};
        view.lines = ProblemLines();
        view.hint = "Enter: go on";
        break;
    case Page::Main:
        view.title = "Keldoran - paused";
        view.rows = MainRows();
        if (NetworkStatus != nullptr) view.lines.push_back("Network " + NetworkStatus());
        view.hint = "Arrows choose and change, F10 resumes";
        break;
    case Page::Keys:
        view.title = player;
        for (int a = 0; a < PlayActionCount; ++a)
            view.rows.push_back(
                Row(PlayActionName(a), Upper(PcKeyName(CurrentSettings().playKeys[Player - 1][a].key))));
        view.rows.push_back("Back");
        view.hint = "Enter: press a new key. Esc: back";
        break;
    case Page::Rebind:
        view.title = player;
        // There are no rows to choose from while a key is awaited, so Selected must not mark one.
        view.selected = -1;
        view.lines = {"Press the new key for " + std::string(PlayActionName(RebindAction)) + "."};
        view.hint = "Esc keeps the old one";
        break;
    case Page::Final:
        view.title = FinalTitle;
        view.rows = {"Close"};
        view.lines = {FinalText};
        view.hint = "Any key closes";
        break;
    case Page::Quit:
        view.title = "Quit the game?";
        view.rows = {"No, go on", "Yes, quit"};
        view.hint = "Y: yes   N: no";
        break;
    }
    return view;
}

// Does not check the time; PlayerMenuPictureVersion is what clears a notice that has run out.
std::string CurrentNotice() { return Notice; }

bool MenuPointerShown() { return PlayerMenuIsOpen() && PointerUsed; }

void StartPlayerMenu() {
    // Must come first, since the reset removes the keystroke filter.
    ResetPlayerMenu();
    SetKeystrokeFilter(PlayerMenuTakesKeystroke);
}

// Drops unsaved changes instead of writing them. Version is raised, not zeroed, so that a picture
// already shown counts as outdated.
void ResetPlayerMenu() {
    SetKeystrokeFilter(nullptr);
    Current = Page::Closed;
    Selected = 0;
    Player = 1;
    Status.clear();
    ProblemsShown = false;
    Unsaved.clear();
    Notice.clear();
    ++Version;
}

bool PlayerMenuIsOpen() { return Current != Page::Closed; }

void OpenPlayerMenu() {
    if (PlayerMenuIsOpen()) return;
    Status.clear();
    AskedByClose = false;
    // The problems page comes up at most once between resets, at the first opening, and only if
    // the settings file gave messages.
    bool problems = !ProblemsShown && !SettingsFileMessages().empty();
    ProblemsShown = true;
    Show(problems ? Page::Problems : Page::Main);
    PadsSetMenu(true);
    TypematicStop();
    // A button held as the menu opens is not a click in it.
    LastPointer = DevicePointer.position;
    PointerUsed = false;
}

void PlayerMenuCloseRequested() {
    // Ends the wait in ShowFinalNotice without requesting a quit itself.
    if (Current == Page::Final) return Show(Page::Closed);
    // Quits without asking when the question is already up, when the pads are not in play, or
    // during a replay. An open menu is closed first so that its changes are saved.
    if (Current == Page::Quit || !PadsInPlay() || JournalReplaying()) {
        if (PlayerMenuIsOpen()) Close();
        return RequestQuit();
    }
    // Opening first sets up pads, typematic and pointer; Show then replaces the page it chose.
    // AskedByClose is set last because opening clears it.
    OpenPlayerMenu();
    Show(Page::Quit);
    AskedByClose = true;
}

// Returns true when the keystroke is taken and must not reach the game. While the menu is closed
// that is F10 alone.
bool PlayerMenuTakesKeystroke(Keystroke keystroke) {
    PcKey key = PcKeyCount;
    KeyModifiers modifiers;
    PcKeyForKeystroke(keystroke, &key, &modifiers);
    if (!PlayerMenuIsOpen()) {
        if (key != KeyF10) return false;
        OpenPlayerMenu();
        return true;
    }
    // The order of the branches matters: Final ends on any key, and F10 and Esc are caught before
    // Rebind is called, so neither can become a key of play here.
    if (Current == Page::Final) {
        Show(Page::Closed);
    } else if (key == KeyF10) {
        Close();
    } else if (Current == Page::Rebind) {
        if (key == KeyEsc)
            Back();
        else
            Rebind(keystroke);
    } else if (key == KeyEsc) {
        Back();
    } else if (key == KeyUp || key == KeyDown) {
        // Up adds RowCount() - 1 to avoid a negative operand: with 12 rows, row 0 goes to row 11.
        Selected = (Selected + (key == KeyUp ? RowCount() - 1 : 1)) % RowCount();
        ++Version;
    } else if ((key == KeyLeft || key == KeyRight) && Current == Page::Main) {
        Adjust(Selected, key == KeyLeft ? -1 : 1, false);
    } else if (key == KeyEnter || key == KeyPadEnter || key == KeySpace) {
        Activate();
    } else if (Current == Page::Quit && (key == KeyY || key == KeyN)) {
        // The letters select the row they stand for, so that Activate treats them like Enter on
        // it.
        Selected = key == KeyY ? 1 : 0;
        Activate();
    }
    return true;
}

// Acts on a button only in the step where it goes down, found by comparing with LastPointer. That
// is also updated while the menu is closed.
void PlayerMenuServePointer() {
    MouseDeviceState now = DevicePointer.position;
    bool moved = now.x != LastPointer.x || now.y != LastPointer.y;
    bool left = (now.buttons & 1) && !(LastPointer.buttons & 1);
    bool right = (now.buttons & 2) && !(LastPointer.buttons & 2);
    // A short click is shown pressed for a while on the game's clock, which
    // stands still while the menu holds the game: seen, it is let go at once.
    if (PlayerMenuIsOpen()) ReleaseHeldPointerButtons(UINT64_MAX);
    // Read again because the release above may have changed the buttons. Keeping now would make a
    // fresh click before the next step look like the old one still held.
    LastPointer = DevicePointer.position;
    if (!PlayerMenuIsOpen()) return;
    if (moved) {
        PointerUsed = true;
        ++Version;
    }
    bool rightHalf = false;
    int row = MenuRowAt(now.x, now.y, &rightHalf);
    // A resting pointer does not select, so the arrow keys can move the cursor away from the row
    // under it.
    if (row >= 0 && (moved || left)) Selected = row;
    if (right) return Back();
    if (!left || row < 0) return;
    // The right half of a value row steps up, and the left half of a volume row steps down.
    // Elsewhere a click acts like Enter: the left half of the keys row opens its page, and that of
    // the pad row pins the pad.
    if (Current == Page::Main && IsValueRow(row) && (rightHalf || row == RowMusic || row == RowEffects))
        Adjust(row, rightHalf ? 1 : -1, false);
    else if (Current == Page::Main && (row == RowKeys || row == RowPad) && rightHalf)
        Adjust(row, 1, false);
    else
        Activate();
}

void SetNetworkStatusSource(std::string (*status)()) { NetworkStatus = status; }

// Blocks until a keystroke, a click or the close button moves Current off Final, which must happen
// inside BackendMenuStep. Each call before the loop has its counterpart after it.
void ShowFinalNotice(const std::string& title, const std::string& text) {
    if (!BackendShowsWindow()) return;
    FinalTitle = title;
    FinalText = text;
    Status.clear();
    Show(Page::Final);
    PadsSetMenu(true);
    BackendHoldGame(true);
    while (Current == Page::Final) BackendMenuStep();
    BackendHoldGame(false);
    PadsSetMenu(false);
}

// Replaces a notice still on show and starts its three seconds anew.
void ShowPlayerNotice(const std::string& text) {
    TraceEvent("Notice", "text=" + text);
    Notice = text;
    NoticeUntil = BackendMicroseconds() + NoticeMicroseconds;
    ++Version;
}

void TakePlayerScreenshot() {
    // Static, to keep a whole picture of 32-bit words off the stack.
    static uint32_t picture[PageBytes];
    // DrawPlayerMenu is not called, so menu and notices stay out of the file; the game's pointer
    // is included unless hidden.
    ComposeScreen(ScreenPixels, ScreenDac, &DevicePointer, picture);
    std::string path;
    int error = SaveScreenshot(picture, ScreenshotFolder(), &path);
    ShowPlayerNotice(error == 0 ? "Screenshot " + path : std::string("No screenshot: ") + std::strerror(error));
}

// More than a getter: it also ends a notice whose time is up. Backends ask for the version when
// checking for changes, so raising it here gets the picture redrawn without the notice.
uint32_t PlayerMenuPictureVersion() {
    if (!Notice.empty() && BackendMicroseconds() >= NoticeUntil) {
        Notice.clear();
        ++Version;
    }
    return Version;
}
