#include "shell/high_scores.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gameplay/play_state.h"
#include "graphics/pages.h"
#include "graphics/pictures.h"
#include "input/keycodes.h"
#include "platform/files.h"
#include "platform/key_owners.h"
#include "platform/trace.h"
#include "platform/pads.h"
#include "services/game_state.h"
#include "services/image_sets.h"
#include "services/player_notice.h"

HighScoreTableRecord HighScoreTable;

namespace {

// Set when the file exists but could not be read: saving the table in play
// over it would lose the player's scores.
bool FileUnreadable = false;
int UnreadableError = 0;

// The entries this game added, in the order they were entered: another copy
// of the game may have saved the table since it was read, so the save places
// these into the table as it is then on the disk.
struct GameEntry {
    uint16_t score;
    uint8_t name[256];
};
std::vector<GameEntry> GameEntries;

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

namespace {

// Reads the file over the table: 0, ENOENT when there is no file, or the error
// that kept it from being read.
int ReadTableFile() {
    std::FILE* file = OpenFileForReading(HighScoreFileName);
    if (file == nullptr) return errno;
    // A short file replaces only the start of the table; the rest keeps its values.
    uint8_t image[HighScoreFileBytes];
    EncodeTable(image);
    [[maybe_unused]] size_t read = std::fread(image, 1, sizeof image, file);
    int error = std::ferror(file) != 0 ? EIO : 0;
    std::fclose(file);
    if (error == 0) DecodeTable(image);
    return error;
}

// The table's ranking: the first of the six shown entries that score beats
// (so below every equal score), with the entries from there moved down one
// place and the sixth lost; 0 when score enters nowhere. The score is signed
// against the unsigned table score, so a negative score never enters.
int MakeRoomFor(long score) {
    int slot = 1;
    while (slot <= ShownEntries && !(score > long(HighScoreTable.Scores[slot - 1]))) ++slot;
    if (slot > ShownEntries) return 0;
    for (int k = ShownEntries; k > slot; --k) {
        HighScoreTable.Scores[k - 1] = HighScoreTable.Scores[k - 2];
        std::memcpy(HighScoreTable.Names[k - 1], HighScoreTable.Names[k - 2], 256);
    }
    return slot;
}

void PlaceEntry(const GameEntry& entry) {
    int slot = MakeRoomFor(entry.score);
    if (slot == 0) return;
    HighScoreTable.Scores[slot - 1] = entry.score;
    std::memcpy(HighScoreTable.Names[slot - 1], entry.name, 256);
}

void TellNotSaved(int error) {
    std::string message = std::string("High scores not saved: ") + HighScoreFileName + ": " + std::strerror(error);
    TellPlayer(message);
}

}  // namespace

void ReadHighScores() {
    int error = ReadTableFile();
    FileUnreadable = error != 0 && error != ENOENT;
    UnreadableError = error;
}

void SaveHighScores() {
    if (FileUnreadable) {
        TellNotSaved(UnreadableError);
        return;
    }
    SharedFileLock lock(HighScoreFileName);
    // The table as the disk has it now, then this game's entries; with no
    // file the table in memory already holds them.
    HighScoreTableRecord ours = HighScoreTable;
    SetDefaultHighScores();
    int error = ReadTableFile();
    if (error == ENOENT) {
        HighScoreTable = ours;
    } else if (error != 0) {
        HighScoreTable = ours;
        TellNotSaved(error);
        return;
    } else {
        for (const GameEntry& entry : GameEntries) PlaceEntry(entry);
    }
    uint8_t image[HighScoreFileBytes];
    EncodeTable(image);
    // A failure leaves the previous file as it was; the entries wait for the next save.
    if (int failed = SaveFileSafely(ResolveFileName(HighScoreFileName), image, sizeof image))
        TellNotSaved(failed);
    else
        GameEntries.clear();
}

void UpdateHighScores() {
    for (int p = 1; p <= PlayerCount; ++p) {
        int slot = MakeRoomFor(Players[p].score);
        if (slot == 0) continue;
        EnterName(slot, p);
        GameEntry entry{HighScoreTable.Scores[slot - 1], {}};
        std::memcpy(entry.name, HighScoreTable.Names[slot - 1], 256);
        GameEntries.push_back(entry);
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
    SetKeyOwners(KeyOwners::NameEntry, player);
    // The prompt is drawn on a hidden page, so no DrawText line tells of it.
    TraceEvent("NameEntry", "player=" + std::to_string(player));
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
    SetKeyOwners(KeyOwners::Host);
    HighScoreTable.Scores[slot - 1] = uint16_t(Players[player].score);
    SetName(slot - 1, name);
}
