// The journal's sessions: writing a recording to its file and sinks, and
// reading one back from a file or from bytes fed in as they arrive.
#include "platform/journal/journal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/journal/backend.h"
#include "platform/journal/journal_io.h"
#include "platform/keyboard/key_queue.h"
#include "platform/menu/player_menu.h"
#include "platform/runtime/quit_request.h"
#include "platform/console.h"
#include "platform/lifecycle.h"

namespace {

constexpr uint64_t FileFlushMilliseconds = 1000;
constexpr size_t ConsumedKept = 1 << 16;  // live bytes replayed before the buffer is compacted
constexpr uint8_t EscScanCode = 1;

JournalMode Mode = JournalMode::Off;
std::vector<std::string> GameArguments;

// Recording.
JournalEncoder Encoder;
std::vector<uint8_t> Written;
std::vector<std::pair<JournalSink, void*>> Sinks;
FILE* File = nullptr;
uint64_t FlushedAtMs = 0;

// Replaying.
bool Live = false;
std::string SourceName;
std::vector<uint8_t> Input;
size_t Consumed = 0;       // bytes of Input decoded
uint64_t InputOffset = 0;  // stream offset of Input[0] (live input is compacted)
bool HeaderRead = false;
JournalDecoder Decoder;
uint64_t RecordNumber = 0;  // of the last record taken
uint64_t RecordOffset = 0;  // stream offset of the bytes it came from
bool FeedEnded = false;
std::string FeedEndReason;
JournalPump Pump = nullptr;
void* PumpContext = nullptr;
bool Paced = true;
bool Anchored = false;
uint64_t AnchorLocal = 0, AnchorRecordedMs = 0;
uint64_t LagMs = 0;

void Emit(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return;
    Written.insert(Written.end(), bytes.begin(), bytes.end());
    if (File != nullptr) std::fwrite(bytes.data(), 1, bytes.size(), File);
    for (auto& [sink, context] : Sinks) sink(bytes.data(), bytes.size(), context);
}

void CloseFile() {
    if (File != nullptr) std::fclose(File);
    File = nullptr;
}

void ResetReplay() {
    Live = false;
    Input.clear();
    Consumed = 0;
    InputOffset = 0;
    HeaderRead = false;
    RecordNumber = RecordOffset = 0;
    FeedEnded = false;
    FeedEndReason.clear();
    Anchored = false;
    LagMs = 0;
}

std::string Position() {
    return "record " + std::to_string(RecordNumber) + " (byte " + std::to_string(RecordOffset) + ")";
}

// Ends a replay that cannot go on.
[[noreturn]] void Fail(const std::string& what) {
    Mode = JournalMode::Off;
    std::string message = "Replay of " + SourceName + " stopped at " + Position() + ": " + what + ".";
    ConsoleWriteLine(message.c_str());
    ShowFinalNotice(Live ? "The network game cannot go on" : "The replay cannot go on", message);
    PlatformExit(JournalFailedExitCode);
}

[[noreturn]] void EndCleanly(const std::string& message) {
    Mode = JournalMode::Off;
    ConsoleWriteLine(message.c_str());
    PlatformExit(0);
}

// More bytes for a replay that has used up what it holds: a file has no
// more; live input comes from the pump.
void AwaitInput() {
    if (!Live) Fail("the recording ends before the game does");
    if (FeedEnded) {
        ShowFinalNotice("The network game has ended", FeedEndReason);
        EndCleanly(FeedEndReason);
    }
    if (Pump == nullptr) Fail("no bytes arrive");
    size_t before = Input.size();
    while (Input.size() == before && !FeedEnded) {
        BackendServe();
        JournalServeLocalInput();
        Pump(PumpContext);
    }
}

void ReadHeader() {
    for (;;) {
        JournalHeader header;
        std::string error;
        size_t used = 0;
        switch (Decoder.ReadHeader(Input.data() + Consumed, Input.size() - Consumed, &used, &header, &error)) {
        case JournalDecoder::Result::Ok:
            Consumed += used;
            HeaderRead = true;
            GameArguments = header.gameArguments;
            return;
        case JournalDecoder::Result::NeedMore: AwaitInput(); break;
        case JournalDecoder::Result::Damaged: Fail(error);
        }
    }
}

JournalRecord NextRecord() {
    if (!HeaderRead) ReadHeader();
    for (;;) {
        if (Decoder.EndSeen()) Fail("the game goes on after the end of the recording");
        JournalRecord record;
        std::string error;
        size_t used = 0;
        uint64_t offset = InputOffset + Consumed;
        JournalDecoder::Result result =
            Decoder.Next(Input.data() + Consumed, Input.size() - Consumed, &used, &record, &error);
        if (result == JournalDecoder::Result::NeedMore) {
            AwaitInput();
            continue;
        }
        ++RecordNumber;
        if (used > 0) RecordOffset = offset;
        if (result == JournalDecoder::Result::Damaged) Fail("the recording is damaged (" + error + ")");
        Consumed += used;
        if (Live && Consumed > ConsumedKept) {
            Input.erase(Input.begin(), Input.begin() + long(Consumed));
            InputOffset += Consumed;
            Consumed = 0;
        }
        return record;
    }
}

void StartReplay(bool live, const std::string& name) {
    JournalStop();
    ResetReplay();
    Live = live;
    SourceName = name;
    Mode = JournalMode::Replay;
}

}  // namespace

JournalMode CurrentJournalMode() { return Mode; }

bool JournalReplaying() { return Mode == JournalMode::Replay; }

void JournalSetGameArguments(const std::vector<std::string>& arguments) { GameArguments = arguments; }

const std::vector<std::string>& JournalGameArguments() { return GameArguments; }

bool JournalRecordTo(const std::string& path, std::string* error) {
    CloseFile();
    Written.clear();
    ResetReplay();
    Mode = JournalMode::Off;
    if (!path.empty()) {
        File = std::fopen(path.c_str(), "wb");
        if (File == nullptr) {
            *error = "cannot write " + path + ": " + std::strerror(errno);
            return false;
        }
    }
    JournalHeader header;
    header.startMilliseconds = BackendMicroseconds() / 1000;
    header.startTimeOfDay = BackendTimeOfDay();
    header.gameArguments = GameArguments;
    FlushedAtMs = header.startMilliseconds;
    Mode = JournalMode::Record;
    Emit(Encoder.Start(header));
    return true;
}

void JournalFlush() {
    if (Mode != JournalMode::Record) return;
    std::vector<uint8_t> bytes;
    Encoder.Flush(&bytes);
    Emit(bytes);
}

void JournalAddSink(JournalSink sink, void* context) {
    Sinks.emplace_back(sink, context);
    if (!Written.empty()) sink(Written.data(), Written.size(), context);
}

bool JournalReplayFrom(const std::string& path, std::string* error) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + got);
    bool failed = std::ferror(file);
    std::fclose(file);
    if (failed) {
        *error = "cannot read " + path;
        return false;
    }
    JournalHeader header;
    size_t used = 0;
    JournalDecoder::Result result = Decoder.ReadHeader(bytes.data(), bytes.size(), &used, &header, error);
    if (result != JournalDecoder::Result::Ok) {
        if (result == JournalDecoder::Result::NeedMore) *error = "the recording ends inside its header";
        *error = path + ": " + *error;
        return false;
    }
    StartReplay(false, path);
    Input = std::move(bytes);
    Consumed = used;
    HeaderRead = true;
    GameArguments = header.gameArguments;
    return true;
}

void JournalReplayLive() { StartReplay(true, "the live journal"); }

void JournalFeed(const uint8_t* bytes, size_t size) { Input.insert(Input.end(), bytes, bytes + size); }

void JournalFeedEnd(const std::string& reason) {
    FeedEnded = true;
    FeedEndReason = reason;
}

void JournalSetPump(JournalPump pump, void* context) {
    Pump = pump;
    PumpContext = context;
}

void JournalSetPaced(bool paced) {
    // A replay that ran ahead meanwhile keeps the pace from here on instead
    // of waiting for the recording's time to catch up.
    if (paced && !Paced) Anchored = false;
    Paced = paced;
}

uint64_t JournalReplayLagMs() { return LagMs; }

void JournalStop() {
    if (Mode == JournalMode::Record) {
        std::vector<uint8_t> held;
        Encoder.Flush(&held);
        Emit(held);
    }
    CloseFile();
    Mode = JournalMode::Off;
    Written.clear();
    Sinks.clear();
    ResetReplay();
}

void JournalWrite(const JournalRecord& record) {
    std::vector<uint8_t> bytes;
    Encoder.Add(record, &bytes);
    Emit(bytes);
    if (File != nullptr && IsJournalWait(record.kind) && record.value >= FlushedAtMs + FileFlushMilliseconds) {
        std::fflush(File);
        FlushedAtMs = record.value;
    }
}

JournalRecord JournalTake(JournalKind kind) {
    JournalRecord record = NextRecord();
    // The recorded program ended from inside a device call (the headless
    // time limit, a fatal error): the replay ends there too, a wait once
    // its time has passed.
    if (record.kind == JournalKind::End && kind != JournalKind::End) {
        Mode = JournalMode::Off;
        if (IsJournalWait(kind)) return record;
        PlatformExit(int(record.value));
    }
    if (record.kind != kind)
        Fail(std::string("the game asks for ") + JournalKindName(kind) + " where the recording holds " +
             JournalKindName(record.kind));
    return record;
}

uint64_t JournalPaceTarget(uint64_t recordedMs) {
    uint64_t now = BackendMicroseconds();
    if (!Anchored || recordedMs < AnchorRecordedMs) {
        Anchored = true;
        AnchorLocal = now;
        AnchorRecordedMs = recordedMs;
    }
    uint64_t target = AnchorLocal + (recordedMs - AnchorRecordedMs) * 1000;
    LagMs = now > target ? (now - target) / 1000 : 0;
    if (!Paced) {
        // Running free: the pace starts again from wherever the replay is.
        if (now < target) Anchored = false;
        return 0;
    }
    return target;
}

void JournalServeLocalInput() {
    if (QuitRequestPending()) EndCleanly(Live ? "Left the network game." : "Stopped watching the recording.");
    if (Live) return;
    Keystroke key;
    while (KeyQueuePop(&key))
        if (key.scanCode == EscScanCode) EndCleanly("Stopped watching the recording.");
}

int JournalFinish(int code) {
    if (Mode == JournalMode::Record) {
        JournalWrite({JournalKind::End, false, 0, uint64_t(code)});
        std::vector<uint8_t> bytes;
        Encoder.Flush(&bytes);
        Emit(bytes);
        CloseFile();
    } else if (Mode == JournalMode::Replay) {
        JournalRecord end = JournalTake(JournalKind::End);
        if (end.value != uint64_t(code))
            Fail("the game ends with exit code " + std::to_string(code) + ", the recording with " +
                 std::to_string(end.value));
    }
    Mode = JournalMode::Off;
    return code;
}
