// The session journal: every reading of the outside world that the game
// takes through the platform (keys, mouse, clocks, timer ticks, the quit
// request, the printer's and the devices' answers) recorded in order with
// what it returned, so that a replay feeds the game the same readings and the
// game does exactly what it did. The device functions of the platform headers
// go through it; the backends only provide the raw readings.
//
// A replay that cannot go on (a damaged recording, another version, the end
// of the bytes before the end of the game, or a game that asks for another
// kind of reading than the recording holds next) writes a message with the
// record's position on the console and ends the program with
// JournalFailedExitCode.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/journal/byte_chunks.h"

constexpr int JournalFailedExitCode = 3;

// Starts recording to a file ("" = no file, sinks only); call before the game
// starts. False with *error when the file cannot be created.
bool JournalRecordTo(const std::string& path, std::string* error);

// Writes out at once what the journal holds back of a run of repeating
// records (up to a quarter second of them), so that a live replay can show
// every frame as soon as it is played here (network play, every frame).
void JournalFlush();

// Every byte written to the journal so far, from the header on, in whole
// records: the one copy that network play streams from. It only grows while
// the journal records, and only when asked for before JournalRecordTo
// (JournalKeepWrittenBytes; a recording alone needs no copy).
void JournalKeepWrittenBytes(bool keep);
const ByteChunks& JournalWrittenBytes();

// Replays a file. False with *error when it cannot be read or is not a
// journal of a version this program reads.
bool JournalReplayFrom(const std::string& path, std::string* error);

// A replay serves the recorded game files and saves nothing, unless told
// to write what the game saves into the folder too.
void JournalSetReplayWritesFiles(bool write);

// Replays bytes that arrive through JournalFeed (network play). The local
// keyboard queue is then left to the caller.
void JournalReplayLive();
void JournalFeed(const uint8_t* bytes, size_t size);  // more journal bytes, split anywhere
// The live source ended: once the replay has used what came, the game ends
// with reason on the console and exitCode (not 0 when the source failed).
void JournalFeedEnd(const std::string& reason, int exitCode);

// Called while a live replay waits for bytes that have not arrived; it may
// block a few milliseconds and call JournalFeed.
using JournalPump = void (*)(void* context);
void JournalSetPump(JournalPump pump, void* context);

// A replay in a window keeps the recorded pace unless this is turned off
// (then it runs as fast as it can); headless time is virtual either way.
void JournalSetPaced(bool paced);
// How far a paced replay is behind the recorded time.
uint64_t JournalReplayLagMs();

// The game's command-line arguments, kept in the header of a recording (set
// them before JournalRecordTo); after JournalReplayFrom, those recorded.
void JournalSetGameArguments(const std::vector<std::string>& arguments);
const std::vector<std::string>& JournalGameArguments();

bool JournalReplaying();
// Back to no journal, a recording's file completed (without an end record)
// and closed (tests; HeadlessReset).
void JournalStop();
