// The journal's sessions: writing a recording to its file and sinks, and
// reading one back from a file or from bytes fed in as they arrive.
#include "platform/journal/journal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <utility>

#include "platform/journal/backend.h"
#include "platform/journal/journal_io.h"
#include "platform/journal/replay_pace.h"
#include "platform/keyboard/key_queue.h"
#include "platform/menu/player_menu.h"
#include "platform/runtime/quit_request.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/lifecycle.h"
#include "platform/media/png.h"
#include "platform/media/screen.h"
#include "platform/state_check.h"
#include "platform/trace.h"

namespace {

constexpr uint64_t FileFlushMilliseconds = 1000;
constexpr size_t ConsumedKept = 1 << 16;  // live bytes replayed before the buffer is compacted
constexpr uint8_t EscScanCode = 1;

JournalMode Mode = JournalMode::Off;
std::vector<std::string> GameArguments;

// Recording.
JournalEncoder Encoder;
ByteChunks Written;
bool KeepWritten = false;
GrowingFile File;
std::string FilePath;
bool WriteFailed = false;
bool Finishing = false;
uint64_t FlushedAtMs = 0;

// State checks, in recording and replay alike.
constexpr uint64_t StateCheckMilliseconds = 1000;
struct StatePart {
    const char* name;
    StatePartChecksum checksum;
};
uint32_t ShownScreenChecksum() { return StateChecksum(ScreenPixels, sizeof ScreenPixels); }
uint32_t PaletteChecksum() { return StateChecksum(ScreenDac, sizeof ScreenDac); }
std::vector<StatePart> StateParts = {{"the shown screen", ShownScreenChecksum}, {"the palette", PaletteChecksum}};
uint64_t NextCheckMs = 0;
uint64_t Frames = 0;  // frame and retrace waits so far
uint64_t StartMs = 0;

// Replaying.
bool Live = false;
std::string SourceName;
std::vector<uint8_t> Input;
size_t Consumed = 0;  // bytes of Input decoded
bool HeaderRead = false;
uint8_t ReplayVersion = 0;
bool ReplayWritesFiles = false;
JournalDecoder Decoder;
uint64_t RecordNumber = 0;  // of the last record taken
uint64_t RecordOffset = 0;  // stream offset of the bytes it came from
bool FeedEnded = false;
std::string FeedEndReason;
int FeedEndCode = 0;
JournalPump Pump = nullptr;
void* PumpContext = nullptr;
bool Paced = true;
ReplayPace Pace;
// When each piece of live input came (its first byte's stream offset), until
// it has been replayed.
struct Arrival {
    uint64_t offset;
    uint64_t microseconds;
};
std::deque<Arrival> Arrivals;
uint64_t FedBytes = 0;

// A recording whose bytes do not reach its file ends the program: playing
// on would lose what the player means to keep.
void RecordingFailed(const char* what, int error) {
    if (WriteFailed) return;
    WriteFailed = true;
    ConsoleWriteLine(("Recording to " + FilePath + " failed: " + what + ": " + std::strerror(error) + ".").c_str());
    File.Close();
    if (Finishing) return;
    Mode = JournalMode::Off;
    PlatformExit(JournalFailedExitCode);
}

void Emit(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return;
    if (KeepWritten) Written.Append(bytes.data(), bytes.size());
    if (File.IsOpen())
        if (int error = File.Append(bytes.data(), bytes.size())) RecordingFailed("cannot write", error);
}

void FlushFile() {
    if (File.IsOpen())
        if (int error = File.Flush()) RecordingFailed("cannot write", error);
}

void CloseFile() {
    if (int error = File.Close()) RecordingFailed("cannot complete the file", error);
}

void ResetReplay() {
    Live = false;
    Input.clear();
    Consumed = 0;
    HeaderRead = false;
    ReplayVersion = 0;
    RecordNumber = RecordOffset = 0;
    FeedEnded = false;
    FeedEndReason.clear();
    Pace.Reset();
    Arrivals.clear();
    FedBytes = 0;
}

// When the bytes of the record at stream offset came (live input only).
uint64_t ArrivalOf(uint64_t offset) {
    while (Arrivals.size() > 1 && Arrivals[1].offset <= offset) Arrivals.pop_front();
    if (!Live || Arrivals.empty() || Arrivals.front().offset > offset) return ReplayPace::ArrivalUnknown;
    return Arrivals.front().microseconds;
}

std::vector<uint32_t> StateChecksums() {
    std::vector<uint32_t> checksums;
    for (const StatePart& part : StateParts) checksums.push_back(part.checksum());
    return checksums;
}

void StartStateChecks(uint64_t startMs) {
    StartMs = startMs;
    NextCheckMs = startMs + StateCheckMilliseconds;
    Frames = 0;
}

// Counts the frames; true when a wait that ended at ms is followed by a state check.
bool StateCheckDue(const JournalRecord& wait) {
    if (wait.kind == JournalKind::FrameWait || wait.kind == JournalKind::Retrace) ++Frames;
    if (wait.value < NextCheckMs) return false;
    NextCheckMs = wait.value + StateCheckMilliseconds;
    return true;
}

std::string Position() {
    return "record " + std::to_string(RecordNumber) + " (byte " + std::to_string(RecordOffset) + ")";
}

}  // namespace

[[noreturn]] void JournalFail(const std::string& what) {
    Mode = JournalMode::Off;
    std::string message = "Replay of " + SourceName + " stopped at " + Position() + ": " + what + ".";
    ConsoleWriteLine(message.c_str());
    ShowFinalNotice(Live ? "The network game cannot go on" : "The replay cannot go on", message);
    PlatformExit(JournalFailedExitCode);
}

namespace {

[[noreturn]] void Fail(const std::string& what) { JournalFail(what); }

[[noreturn]] void EndWith(const std::string& message, int code) {
    Mode = JournalMode::Off;
    ConsoleWriteLine(message.c_str());
    PlatformExit(code);
}

// More bytes for a replay that has used up what it holds: a file has no
// more; live input comes from the pump.
void AwaitInput() {
    if (!Live) Fail("the recording ends before the game does");
    if (FeedEnded) {
        ShowFinalNotice("The network game has ended", FeedEndReason);
        EndWith(FeedEndReason, FeedEndCode);
    }
    if (Pump == nullptr) Fail("no bytes arrive");
    size_t before = Input.size();
    while (Input.size() == before && !FeedEnded) {
        BackendServe();
        JournalServeLocalInput();
        Pump(PumpContext);
    }
}

constexpr const char* DamagedPlayKeys = "the recording's keys of play are damaged";

// The recording's settings of play over this machine's (version 2 did not
// record the play flags: this machine's stay); false when they are damaged.
bool UseHeaderPlayKeys(const JournalHeader& header) {
    return header.version < 2 || UsePlaySettings(header.playKeys, header.version >= 3 ? header.playFlags : -1);
}

void TakeHeader(const JournalHeader& header) {
    HeaderRead = true;
    StartStateChecks(header.startMilliseconds);
    ReplayVersion = header.version;
    GameArguments = header.gameArguments;
}

void ReadHeader() {
    for (;;) {
        JournalHeader header;
        std::string error;
        size_t used = 0;
        switch (Decoder.ReadHeader(Input.data() + Consumed, Input.size() - Consumed, &used, &header, &error)) {
        case JournalDecoder::Result::Ok:
            Consumed += used;
            TakeHeader(header);
            if (!UseHeaderPlayKeys(header)) Fail(DamagedPlayKeys);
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
        JournalDecoder::Result result =
            Decoder.Next(Input.data() + Consumed, Input.size() - Consumed, &used, &record, &error);
        Consumed += used;
        RecordOffset = Decoder.Offset();
        if (result == JournalDecoder::Result::NeedMore) {
            AwaitInput();
            continue;
        }
        ++RecordNumber;
        if (result == JournalDecoder::Result::Damaged) Fail("the recording is damaged (" + error + ")");
        if (Live && Consumed > ConsumedKept) {
            Input.erase(Input.begin(), Input.begin() + long(Consumed));
            Consumed = 0;
        }
        // The recorded game's settings changed before the reading that follows.
        if (record.kind == JournalKind::PlaySettings) {
            if (!UsePlaySettings(record.contents, int(record.value))) Fail(DamagedPlayKeys);
            continue;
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
    SetFileHooks(JournaledOpen, JournaledSave);
}

}  // namespace

JournalMode CurrentJournalMode() { return Mode; }

bool JournalReplaying() { return Mode == JournalMode::Replay; }

void JournalSetGameArguments(const std::vector<std::string>& arguments) { GameArguments = arguments; }

const std::vector<std::string>& JournalGameArguments() { return GameArguments; }

bool JournalRecordTo(const std::string& path, std::string* error) {
    CloseFile();
    Written.Clear();
    ResetReplay();
    Mode = JournalMode::Off;
    WriteFailed = Finishing = false;
    FilePath = path;
    if (!path.empty()) {
        if (int failed = File.Create(path)) {
            *error = "cannot write " + path + ": " + std::strerror(failed);
            return false;
        }
    }
    JournalHeader header;
    header.startMilliseconds = BackendMicroseconds() / 1000;
    header.startTimeOfDay = BackendTimeOfDay();
    header.gameArguments = GameArguments;
    JournalStartPlaySettings(&header);
    FlushedAtMs = header.startMilliseconds;
    StartStateChecks(header.startMilliseconds);
    std::vector<uint8_t> start = Encoder.Start(header);
    if (KeepWritten) Written.Append(start.data(), start.size());
    // The header goes to the disk at once, so that a disk that takes nothing
    // is found before the game starts.
    if (File.IsOpen()) {
        int failed = File.Append(start.data(), start.size());
        if (failed == 0) failed = File.Flush();
        if (failed != 0) {
            *error = "cannot write " + path + ": " + std::strerror(failed);
            File.Close();
            return false;
        }
    }
    Mode = JournalMode::Record;
    SetFileHooks(JournaledOpen, JournaledSave);
    return true;
}

void JournalFlush() {
    if (Mode != JournalMode::Record) return;
    std::vector<uint8_t> bytes;
    Encoder.Flush(&bytes);
    Emit(bytes);
}

void JournalKeepWrittenBytes(bool keep) { KeepWritten = keep; }

const ByteChunks& JournalWrittenBytes() { return Written; }

bool JournalReplayFrom(const std::string& path, std::string* error) {
    // A recording of hours is a few MB; more is no recording, and /dev/zero must not fill the memory.
    constexpr size_t MaxRecordingBytes = size_t(64) << 20;
    std::vector<uint8_t> bytes;
    if (int failed = ReadWholeFile(path, MaxRecordingBytes, &bytes)) {
        *error = "cannot read " + path + ": " +
                 (failed == EFBIG ? "longer than " + std::to_string(MaxRecordingBytes >> 20) + " MB"
                                  : std::string(std::strerror(failed)));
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
    if (!UseHeaderPlayKeys(header)) {
        *error = path + ": " + DamagedPlayKeys;
        return false;
    }
    StartReplay(false, path);
    Input = std::move(bytes);
    Consumed = used;
    TakeHeader(header);
    return true;
}

void JournalReplayLive() { StartReplay(true, "the live journal"); }

void JournalFeed(const uint8_t* bytes, size_t size) {
    Arrivals.push_back({FedBytes, BackendMicroseconds()});
    FedBytes += size;
    Input.insert(Input.end(), bytes, bytes + size);
}

void JournalFeedEnd(const std::string& reason, int exitCode) {
    FeedEnded = true;
    FeedEndReason = reason;
    FeedEndCode = exitCode;
}

void JournalSetPump(JournalPump pump, void* context) {
    Pump = pump;
    PumpContext = context;
}

void JournalSetPaced(bool paced) {
    // A replay that ran ahead meanwhile keeps the pace from here on instead
    // of waiting for the recording's time to catch up.
    if (paced && !Paced) Pace.Reset();
    Paced = paced;
}

uint64_t JournalReplayLagMs() { return Pace.LagMs(); }

void JournalStop() {
    if (Mode == JournalMode::Record) {
        std::vector<uint8_t> held;
        Encoder.Flush(&held);
        Emit(held);
    }
    CloseFile();
    SetFileHooks(nullptr, nullptr);
    Mode = JournalMode::Off;
    Written.Clear();
    ResetReplay();
}

uint32_t StateChecksum(const void* data, size_t size, uint32_t seed) {
    // Eight bytes a step (pages are checked every second, so a byte-wise CRC
    // would cost more than the recording itself), folded to 32 bits.
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint64_t hash = 0xcbf29ce484222325u ^ seed;
    size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + at, 8);
        hash = (hash ^ word) * 0x100000001b3u;
        hash ^= hash >> 29;
    }
    for (; at < size; ++at) hash = (hash ^ bytes[at]) * 0x100000001b3u;
    return uint32_t(hash ^ (hash >> 32));
}

void AddCheckedStatePart(const char* name, StatePartChecksum checksum) {
    for (const StatePart& part : StateParts)
        if (std::strcmp(part.name, name) == 0) return;
    if (StateParts.size() < size_t(MaxCheckedStateParts)) StateParts.push_back({name, checksum});
}

void JournalCheckState(const JournalRecord& wait) {
    if (Mode == JournalMode::Off || !StateCheckDue(wait)) return;
    JournalRecord check;
    check.kind = JournalKind::StateCheck;
    check.checksums = StateChecksums();
    char picture[64];
    std::snprintf(picture, sizeof picture, "frame=%ju screen=%08x palette=%08x", uintmax_t(Frames), check.checksums[0],
                  check.checksums[1]);
    TraceEvent("Picture", picture);
    if (Mode == JournalMode::Record) return JournalWrite(check);
    if (Mode != JournalMode::Replay || ReplayVersion < 2) return;
    JournalRecord recorded = NextRecord();
    if (recorded.kind != JournalKind::StateCheck)
        Fail(std::string("the game checks its state where the recording holds ") + JournalKindName(recorded.kind));
    std::string differing;
    for (size_t i = 0; i < StateParts.size(); ++i)
        if (i >= recorded.checksums.size() || recorded.checksums[i] != check.checksums[i])
            differing += std::string(differing.empty() ? "" : ", ") + StateParts[i].name;
    if (recorded.checksums.size() != check.checksums.size() && differing.empty()) differing = "the parts checked";
    if (!differing.empty()) {
        char when[96];
        std::snprintf(when, sizeof when, "at frame %ju (%.2f s into it)", uintmax_t(Frames),
                      double(wait.value - StartMs) / 1000);
        Fail(std::string("the game's state differs from the recording's ") + when + ": " + differing);
    }
}

void JournalWrite(const JournalRecord& record) {
    std::vector<uint8_t> bytes;
    Encoder.Add(record, &bytes);
    Emit(bytes);
    if (File.IsOpen() && IsJournalWait(record.kind) && record.value >= FlushedAtMs + FileFlushMilliseconds) {
        JournalFlush();
        FlushFile();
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
    uint64_t target = Pace.Target(now, recordedMs, ArrivalOf(RecordOffset));
    if (Paced) return target;
    // Running free: the pace starts again from wherever the replay is.
    if (now < target) Pace.Reset();
    return 0;
}

void JournalServeLocalInput() {
    if (QuitRequestPending()) EndWith(Live ? "Left the network game." : "Stopped watching the recording.", 0);
    if (Live) return;
    Keystroke key;
    while (KeyQueuePop(&key))
        if (key.scanCode == EscScanCode) EndWith("Stopped watching the recording.", 0);
}

void JournalSetReplayWritesFiles(bool write) { ReplayWritesFiles = write; }

bool JournalReplayWritesFiles() { return ReplayWritesFiles; }

bool JournalReplayServesFiles() {
    if (!HeaderRead) ReadHeader();
    return ReplayVersion >= 2;
}

int JournalFinish(int code) {
    if (Mode == JournalMode::Record) {
        Finishing = true;
        JournalRecord end;
        end.kind = JournalKind::End;
        end.value = uint64_t(code);
        JournalWrite(end);
        std::vector<uint8_t> bytes;
        Encoder.Flush(&bytes);
        Emit(bytes);
        CloseFile();
        if (WriteFailed && code == 0) code = JournalFailedExitCode;
    } else if (Mode == JournalMode::Replay) {
        JournalRecord end = JournalTake(JournalKind::End);
        if (end.value != uint64_t(code))
            Fail("the game ends with exit code " + std::to_string(code) + ", the recording with " +
                 std::to_string(end.value));
    }
    Mode = JournalMode::Off;
    return code;
}
