/*
 * Rescues a level whose save failed and reports it. The copy is tried first because both reports,
 * the detailed one through TellPlayer and the short one on the screen, depend on its outcome. It
 * then waits for a key, so the caller goes on only after the player has answered.
 */
#include "editor/failed_save.h"

#include <cerrno>
#include <cstring>

#include "gameplay/level.h"
#include "graphics/pages.h"
#include "input/keycodes.h"
#include "platform/files.h"
#include "services/image_sets.h"
#include "services/player_notice.h"

namespace {

// The four message lines start at rows 96, 108, 120 and 132.
constexpr int16_t MessageTop = 96, LineHeight = 12, ScreenWidth = 320, GlyphWidth = 8;

// The screen's font has letters and digits only, so the reason is told in its words.
std::string ShownReason(int error) {
    switch (error) {
    case ENOSPC: return "THE DISK IS FULL";
    case EACCES:
    case EPERM:
    case EROFS: return "THE FILE MAY NOT BE WRITTEN";
    case EISDIR: return "A FOLDER HAS THE FILE NAME";
    default: return "ERROR " + std::to_string(error);
    }
}

// "PRESS A KEY" has 11 characters, or 88 pixels, and starts at (320 - 88) / 2 = 116. A text of
// more than 40 characters would start left of the screen, so it begins at 0 instead.
void ShowCentred(int line, const std::string& text) {
    int16_t x = int16_t((ScreenWidth - GlyphWidth * int(text.size())) / 2);
    DrawText(x < 0 ? 0 : x, int16_t(MessageTop + LineHeight * line), text.c_str());
}

}  // namespace

void KeepUnsavedLevel(const std::string& name, int number, int error) {
    std::string folder = PlayerDataFolder();
    std::string copy = folder.empty() ? "" : folder + "/" + name;
    // Without a player folder no copy is tried, and ENOENT stands as the reason. A copy that
    // already exists is updated in this slot only, so levels rescued earlier stay in it.
    int copyError = copy.empty() ? ENOENT : WriteLevelCopy(name.c_str(), copy.c_str(), number);
    std::string told = "Level " + std::to_string(number) + " of " + name + " not saved: " + std::strerror(error) + "; ";
    told += copyError == 0
                ? "a copy is in " + copy
                : "no copy could be kept (" + std::string(std::strerror(copyError)) + "); it is still in the editor";
    TellPlayer(told);

    // Drawn straight onto the screen page; nothing here removes the text, which is left to the
    // redraw after the save action.
    ActivePage = 0;
    ShowCentred(0, "LEVEL " + std::to_string(number) + " NOT SAVED");
    ShowCentred(1, ShownReason(error));
    ShowCentred(2, copyError == 0 ? "A COPY IS IN YOUR PLAYER FOLDER" : "NO COPY COULD BE KEPT");
    ShowCentred(3, "PRESS A KEY");
    // Keys pressed before the message appeared would otherwise dismiss it unread.
    DiscardKeys();
    ReadKeyRaw();
}
