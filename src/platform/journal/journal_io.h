// What the device functions (journaled_*.cpp) use of the journal.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

#include "platform/journal/journal_codec.h"

enum class JournalMode : uint8_t { Off, Record, Replay };
JournalMode CurrentJournalMode();

// Record: appends a reading.
void JournalWrite(const JournalRecord& record);

// Replay: the next record, which must be of this kind; otherwise (and when
// the recording is damaged or runs out) the program ends with a message.
// Where the recorded program ended, the program ends with its exit code; for
// a wait the End record is returned so that the wait passes first.
JournalRecord JournalTake(JournalKind kind);

// Replay: the backend time until which a paced wait that ended at
// recordedMs sleeps (0: no pacing).
uint64_t JournalPaceTarget(uint64_t recordedMs);

// Replay: local input is not the game's. A file replay ends at Esc; any
// replay ends when the window is closed or the program gets Ctrl+C.
void JournalServeLocalInput();

// Called first by PlatformExit: a recording gets its end record and is
// closed; a replay checks that the recording ends here too. Returns the
// exit code to use.
int JournalFinish(int code);

// After each wait, its ticks delivered: while a journal records or replays,
// every second of recorded time the state's checksums are traced and
// recorded, or compared with the recording's (a difference ends the replay
// naming the frame and the parts).
void JournalCheckState(const JournalRecord& wait);

// The settings that change play (journaled_settings.cpp). Record: the header
// gets this machine's, and JournalNotePlaySettings writes a record when they
// changed since (call it before a wait's record). Replay: UsePlaySettings
// plays with the recorded ones (flags -1: this machine's flags stay); false
// when the keys are not a table of keys.
void JournalStartPlaySettings(JournalHeader* header);
void JournalNotePlaySettings();
bool UsePlaySettings(const std::vector<uint8_t>& keys, int flags);

// Replay: ends the replay with a message naming the position and what.
[[noreturn]] void JournalFail(const std::string& what);

// Replay: whether the recording holds the game's files (version 2) and
// serves them, or the folder's are read (version 1).
bool JournalReplayServesFiles();
bool JournalReplayWritesFiles();  // JournalSetReplayWritesFiles

// The file layer's hooks (journaled_files.cpp) while a journal records or replays.
std::FILE* JournaledOpen(const std::string& name, FileOrigin origin);
int JournaledSave(const std::string& name, const void* data, size_t size, std::string* savedAs);
