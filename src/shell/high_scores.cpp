#include "shell/high_scores.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "gameplay/play_state.h"
#include "graphics/pages.h"
#include "graphics/pictures.h"
#include "input/keycodes.h"
#include "platform/files.h"
#include "platform/pads.h"
#include "services/game_state.h"
#include "services/image_sets.h"

HighScoreTableRecord HighScoreTable;

namespace {

// Set when the file exists but could not be read: saving the table in play
// over it would lose the player's scores.
bool FileUnreadable = false;

constexpr int ShownEntries = 6;
constexpr size_t MaxEnteredName = 15;
constexpr uint8_t BackspaceKey = 8, EnterKey = 13;

void SetName(int entry, const std::string& name) {
    uint8_t* field = HighScoreTable.Names[entry];
    std::memset(field, 0, 256);
    size_t length = std::min<size_t>(name.size(), 255);
    field[0] = uint8_t(length);
    std::memcpy(field + 1, name.data(), length);
}

void EncodeTable(uint8_t image[HighScoreFileBytes]) {
    std::memcpy(image, HighScoreTable.Names, HighScoreNamesBytes);
    for (int i = 0; i < HighScoreEntries; ++i) {
        image[HighScoreNamesBytes + 2 * i] = uint8_t(HighScoreTable.Scores[i] & 0xFF);
        image[HighScoreNamesBytes + 2 * i + 1] = uint8_t(HighScoreTable.Scores[i] >> 8);
    }
}

void DecodeTable(const uint8_t image[HighScoreFileBytes]) {
    std::memcpy(HighScoreTable.Names, image, HighScoreNamesBytes);
    for (int i = 0; i < HighScoreEntries; ++i) {
        HighScoreTable.Scores[i] =
            uint16_t(image[HighScoreNamesBytes + 2 * i] | image[HighScoreNamesBytes + 2 * i + 1] << 8);
    }
}

}  // namespace

void SetDefaultHighScores() {
    for (int i = 0; i < HighScoreEntries; ++i) {
        SetName(i, "ARDENTFOX");
        HighScoreTable.Scores[i] = 0;
    }
}

void ReadHighScores() {
    std::FILE* file = OpenFileForReading(HighScoreFileName);
    if (file == nullptr) {
        FileUnreadable = errno != ENOENT;
        return;
    }
    // A short file replaces only the start of the table; the rest keeps its values.
    uint8_t image[HighScoreFileBytes];
    EncodeTable(image);
    [[maybe_unused]] size_t read = std::fread(image, 1, sizeof image, file);
    FileUnreadable = std::ferror(file) != 0;
    std::fclose(file);
    if (!FileUnreadable) DecodeTable(image);
}

void SaveHighScores() {
    uint8_t image[HighScoreFileBytes];
    EncodeTable(image);
    if (FileUnreadable) return;
    // A failure leaves the previous file as it was; it is not reported.
    SaveFileSafely(ResolveFileName(HighScoreFileName), image, sizeof image);
}

void UpdateHighScores() {
    for (int p = 1; p <= PlayerCount; ++p) {
        // Signed player score against the unsigned table score: a negative
        // score never enters, and an equal score ranks below.
        long score = Players[p].score;
        int slot = 1;
        while (slot <= ShownEntries && !(score > long(HighScoreTable.Scores[slot - 1]))) ++slot;
        if (slot > ShownEntries) continue;
        for (int k = ShownEntries; k >= slot + 1; --k) {
            HighScoreTable.Scores[k - 1] = HighScoreTable.Scores[k - 2];
            std::memcpy(HighScoreTable.Names[k - 1], HighScoreTable.Names[k - 2], 256);
        }
        EnterName(slot, p);
    }
    SaveHighScores();
}

void EnterName(int slot, int player) {
    if (slot < 1 || slot > ShownEntries || player < 1 || player > 4) return;
    DiscardKeys();
    LoadPalette("SPRITES");
    for (int16_t page = 0; page <= 2; ++page) {
        ActivePage = page;
        ClearPage();
    }
    DrawText(88, 90, ("Player " + std::to_string(player) + " enter your name").c_str());
    std::string name;
    uint8_t key;
    PadsSetNameEntry(true);
    do {
        CopyPage(2, 1);
        ActivePage = 1;
        DrawText(120, 110, name.c_str());
        CopyPage(1, 0);
        key = ReadKeyRaw();
        if (key >= 'a' && key <= 'z') key = uint8_t(key - 'a' + 'A');
        if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == ' ') name += char(key);
        if ((key == BackspaceKey || name.size() > MaxEnteredName) && !name.empty()) name.pop_back();
    } while (key != EnterKey);
    PadsSetNameEntry(false);
    HighScoreTable.Scores[slot - 1] = uint16_t(Players[player].score);
    SetName(slot - 1, name);
}
