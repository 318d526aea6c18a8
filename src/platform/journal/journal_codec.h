// The bytes of a journal: a header, then one record per reading of the
// outside world. Readings are stored relative to the ones before them (the
// clock as a step from the last wait, the mouse as a move), and a run of
// records that repeats the ones just before it is stored as one Repeat
// record. The layout is described in README.md ("The session journal").
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/mouse.h"

constexpr uint8_t JournalVersion = 1;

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
};

// What a journal starts with besides the readings.
struct JournalHeader {
    uint64_t startMilliseconds = 0;  // ClockMilliseconds when recording began
    uint32_t startTimeOfDay = 0;     // ClockTimeOfDay then
    std::vector<std::string> gameArguments;
};

// What the bytes of a record are relative to; encoder and decoder keep the
// same.
struct JournalContext {
    uint64_t waitEndMs = 0;      // the clock at the end of the last wait
    uint64_t lastElapsedMs = 0;  // how long that wait took
    uint32_t timeOfDay = 0;      // the last time of day read
    MouseDeviceState mouse{320, 100, 0};
};

// Turns records into bytes. A repeat is held back until it ends, covers
// RepeatLimit records or HoldMilliseconds of recorded time, or until Flush.
class JournalEncoder {
  public:
    static constexpr int RepeatLimit = 4096;
    static constexpr int MaxPeriod = 256;  // records a repeat reaches back
    static constexpr uint64_t HoldMilliseconds = 250;
    std::vector<uint8_t> Start(const JournalHeader& header);
    void Add(const JournalRecord& record, std::vector<uint8_t>* out);
    void Flush(std::vector<uint8_t>* out);

  private:
    JournalContext context_;
    std::deque<std::vector<uint8_t>> history_;    // the last records' bytes, newest last
    std::array<uint32_t, MaxPeriod + 1> runs_{};  // see Add
    int held_ = 0;                                // records held back as a repeat
    int period_ = 0;                              // the repeat's length in records
    uint64_t heldSinceMs_ = 0;                    // the recorded time when it began
};

// Reads records back. Each call looks at the bytes not consumed yet; the
// decoder keeps what it needs of the bytes before them.
class JournalDecoder {
  public:
    enum class Result { Ok, NeedMore, Damaged };
    Result ReadHeader(const uint8_t* data, size_t size, size_t* used, JournalHeader* header, std::string* error);
    // *used is 0 while a Repeat is being unfolded.
    Result Next(const uint8_t* data, size_t size, size_t* used, JournalRecord* record, std::string* error);
    bool EndSeen() const { return endSeen_; }

  private:
    JournalContext context_;
    std::deque<std::vector<uint8_t>> history_;
    int repeatPeriod_ = 0;
    uint64_t repeatLeft_ = 0;  // records still to unfold
    bool endSeen_ = false;
};
