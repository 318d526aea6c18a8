// The bytes of a journal: a header, then one record per reading of the
// outside world. Readings are stored relative to the ones before them (the
// clock as a step from the last wait, the mouse as a move), and a run of
// records that repeats the ones just before it is stored as one Repeat
// record. Version 2 wraps the header and the records in blocks that each
// carry a CRC-32, so that damage is found in the block it hits, and records
// the files the game reads and the keys of play; version 3 also the other
// settings that change play and every change of them during the session.
// The layout is described in README.md ("The session journal").
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/mouse.h"

constexpr uint8_t JournalVersion = 3;
constexpr uint8_t JournalOldestVersion = 1;  // still replayed

// What the game asked for. The four waits are the idle steps of idle.h and
// display.h; the record holds the timer ticks delivered during the wait.
enum class JournalKind : uint8_t {
    IdleStep,      // PlatformIdle
    IdleUntil,     // PlatformIdleUntil with a deadline
    FrameWait,     // PlatformIdleUntil(NoIdleDeadline)
    Retrace,       // DisplayWaitRetrace
    KeyWaiting,    // KeyboardHasKey
    KeyTaken,      // KeyboardRead, once a key waits
    Mouse,         // MouseDeviceRead
    Milliseconds,  // ClockMilliseconds
    TimeOfDay,     // ClockTimeOfDay
    Printer,       // PrinterWrite's answer
    DisplayOpen,   // DisplayOpen's answer
    AudioOpen,     // AudioDeviceOpen's answer and rate
    End,           // the program ended with an exit code
    FileRead,      // OpenFileForReading: the contents, the digest of a shipped file, or the error
    FileSave,      // SaveFileSafely's answer
    StateCheck,    // checksums of parts of the game's state, every second
    PlaySettings,  // the settings of play changed (the player's menu)
    KindCount
};

// The name of a kind for messages ("a key reading", ...).
const char* JournalKindName(JournalKind kind);
bool IsJournalWait(JournalKind kind);

struct JournalRecord {
    JournalKind kind = JournalKind::End;
    bool flag =
        false;  // KeyWaiting: a key waits; Printer, DisplayOpen, AudioOpen: success; waits: a quit was requested
    uint32_t ticks = 0;  // waits: timer ticks delivered
    uint64_t value =
        0;            // waits: the clock in ms at their end; Milliseconds, TimeOfDay, AudioOpen: rate; End: exit code
    Keystroke key{};  // KeyTaken
    MouseDeviceState mouse{};
    // FileRead, FileSave: the name as the game gave it; value is the error
    // number (0: read or saved). A read's contents, or for a shipped file
    // (flag) its size and CRC-32 only. StateCheck: the checksums.
    // PlaySettings: the keys of play as in the header, value the play flags.
    std::string name;
    std::vector<uint8_t> contents;
    uint64_t size = 0;
    uint32_t digest = 0;
    std::vector<uint32_t> checksums;
};

// What a journal starts with besides the readings.
struct JournalHeader {
    uint64_t startMilliseconds = 0;  // ClockMilliseconds when recording began
    uint32_t startTimeOfDay = 0;     // ClockTimeOfDay then
    std::vector<std::string> gameArguments;
    // Version 2: the keys of play as pairs of key and modifier bits, each
    // player's five and then the quit key (empty in version 1).
    std::vector<uint8_t> playKeys;
    // Version 3: the other settings that change play (PlayFlags bits).
    uint8_t playFlags = 0;
    uint8_t version = JournalVersion;
};

// Bits of JournalHeader::playFlags and of a PlaySettings record's value.
enum PlayFlags : uint8_t { PlayEveryKeyEachFrame = 1, PlayFlagsAll = 1 };

// What the bytes of a record are relative to; encoder and decoder keep the
// same.
struct JournalContext {
    uint64_t waitEndMs = 0;      // the clock at the end of the last wait
    uint64_t lastElapsedMs = 0;  // how long that wait took
    uint32_t timeOfDay = 0;      // the last time of day read
    MouseDeviceState mouse{320, 100, 0};
};

// One record's bytes, kept to find repeats without allocating. Records that
// do not fit (files) are never part of a repeat.
struct EncodedRecord {
    static constexpr size_t Capacity = 23;
    // The size (0: did not fit) in the first byte, the bytes after it, so
    // that records compare as three words.
    std::array<uint64_t, 3> words{};
    size_t Size() const { return size_t(words[0] & 0xFF); }
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(words.data()) + 1; }
    void Set(const uint8_t* bytes, size_t size);
    bool operator==(const EncodedRecord& other) const {
        return words[0] == other.words[0] && words[1] == other.words[1] && words[2] == other.words[2];
    }
};

// Turns records into bytes. A repeat is held back until it ends, covers
// RepeatLimit records or HoldMilliseconds of recorded time, or until Flush.
// Records gather into a block that goes out when it reaches BlockBytes or
// at Flush.
class JournalEncoder {
  public:
    static constexpr int RepeatLimit = 4096;
    static constexpr int MaxPeriod = 256;  // records a repeat reaches back
    static constexpr uint64_t HoldMilliseconds = 250;
    static constexpr size_t BlockBytes = 4096;
    std::vector<uint8_t> Start(const JournalHeader& header);
    void Add(const JournalRecord& record, std::vector<uint8_t>* out);
    void Flush(std::vector<uint8_t>* out);

  private:
    // A period longer than the repeat's that explains the held records and
    // this one (the repeat began with too short a one); 0 when none. Looked
    // for only when the repeat's own period fails, so that a repeat that
    // goes on costs one comparison a record.
    int LongerPeriod(const EncodedRecord& record) const;
    void EndRepeat();
    void Seal(std::vector<uint8_t>* out);
    const EncodedRecord& Back(int p) const { return history_[(next_ + MaxPeriod - p) % MaxPeriod]; }

    JournalContext context_;
    std::array<EncodedRecord, MaxPeriod> history_{};  // the last records' bytes, a ring
    int next_ = 0;                                    // where the next record goes in it
    std::array<uint32_t, MaxPeriod + 1> runs_{};      // see Add
    int held_ = 0;                                    // records held back as a repeat
    int period_ = 0;                                  // the repeat's length in records
    uint64_t heldSinceMs_ = 0;                        // the recorded time when it began
    std::vector<uint8_t> block_;                      // records not sealed yet
    std::vector<uint8_t> large_;                      // a record that does not fit EncodedRecord
};

// Reads records back. Each call looks at the bytes not consumed yet; the
// decoder keeps what it needs of the bytes before them.
// *used tells how many of the bytes were taken whatever the result (none
// while a Repeat is being unfolded; in version 2 whole blocks).
class JournalDecoder {
  public:
    enum class Result { Ok, NeedMore, Damaged };
    Result ReadHeader(const uint8_t* data, size_t size, size_t* used, JournalHeader* header, std::string* error);
    Result Next(const uint8_t* data, size_t size, size_t* used, JournalRecord* record, std::string* error);
    bool EndSeen() const { return endSeen_; }
    // Where in the bytes the last record read starts (version 1) or the
    // block that the last one came from or that is damaged (version 2).
    uint64_t Offset() const { return offset_; }

  private:
    Result Decode(const uint8_t* data, size_t size, size_t* used, JournalRecord* record, std::string* error);
    Result Unwrap(const uint8_t* data, size_t size, size_t* used, std::string* error);

    // The bytes of the last records, a ring whose slots keep their storage,
    // so that reading a record allocates nothing once the ring is warm.
    const std::vector<uint8_t>& Back(size_t p) const { return history_[(next_ + History - p) % History]; }
    void Keep(const uint8_t* bytes, size_t size);
    static constexpr size_t History = JournalEncoder::MaxPeriod;  // a repeat reaches this far back

    JournalContext context_;
    std::array<std::vector<uint8_t>, History> history_;
    size_t kept_ = 0;  // records in the ring
    size_t next_ = 0;  // where the next goes
    int repeatPeriod_ = 0;
    uint64_t repeatLeft_ = 0;  // records still to unfold
    bool endSeen_ = false;
    uint8_t version_ = JournalVersion;
    std::vector<uint8_t> payload_;  // version 2: the records of the blocks unwrapped
    size_t payloadAt_ = 0;          // the first not decoded
    uint64_t taken_ = 0;            // bytes taken so far, header included
    uint64_t offset_ = 0;
};
