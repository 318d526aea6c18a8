// The game's file reads and saves through the journal. A recording keeps
// what each read found (a game file whole, a shipped picture or sound as its
// size and CRC-32) and each save's answer; the game then reads the recorded
// bytes. A replay serves the recorded files and answers, so that it plays
// the same in any folder, and writes nothing unless told to.
#include <cerrno>
#include <cstring>
#include <strings.h>

#include "platform/journal/journal_io.h"
#include "platform/media/png.h"

namespace {

constexpr size_t MaxRecordedFileBytes = 64u << 20;

// The whole file; false (errno set) when it cannot be read or is too large.
bool ReadWhole(std::FILE* file, std::vector<uint8_t>* bytes) {
    uint8_t buffer[65536];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        bytes->insert(bytes->end(), buffer, buffer + got);
        if (bytes->size() > MaxRecordedFileBytes) {
            errno = EFBIG;
            return false;
        }
    }
    if (!std::ferror(file)) return true;
    errno = EIO;
    return false;
}

// Opens name unjournaled and reads it whole; the error number, or 0.
int ReadFromFolder(const std::string& name, std::vector<uint8_t>* bytes) {
    std::FILE* file = OpenFileUnjournaled(name);
    if (file == nullptr) return errno != 0 ? errno : ENOENT;
    bool read = ReadWhole(file, bytes);
    int error = read ? 0 : errno;
    std::fclose(file);
    return error;
}

std::FILE* Refuse(int error) {
    errno = error;
    return nullptr;
}

std::FILE* RecordedOpen(const std::string& name, FileOrigin origin) {
    JournalRecord record;
    record.kind = JournalKind::FileRead;
    record.name = name;
    record.flag = origin == FileOrigin::Shipped;
    std::vector<uint8_t> bytes;
    record.value = uint64_t(ReadFromFolder(name, &bytes));
    if (record.value == 0 && record.flag) {
        record.size = bytes.size();
        record.digest = Crc32(bytes.data(), bytes.size());
    } else if (record.value == 0) {
        record.contents = bytes;
    }
    JournalWrite(record);
    return record.value != 0 ? Refuse(int(record.value)) : OpenBytesAsFile(std::move(bytes));
}

JournalRecord TakeFileRecord(JournalKind kind, const std::string& name) {
    JournalRecord record = JournalTake(kind);
    if (strcasecmp(record.name.c_str(), name.c_str()) != 0)
        JournalFail("the game " + std::string(kind == JournalKind::FileSave ? "saves " : "reads ") + name +
                    " where the recording " + (kind == JournalKind::FileSave ? "saves " : "reads ") + record.name);
    return record;
}

// A shipped file comes from the folder, and must be the recorded one.
std::FILE* ReplayedOpen(const std::string& name, FileOrigin origin) {
    JournalRecord record = TakeFileRecord(JournalKind::FileRead, name);
    if (record.flag != (origin == FileOrigin::Shipped))
        JournalFail("the recording and the game disagree whether " + name + " comes with the game");
    if (record.value != 0) return Refuse(int(record.value));
    if (!record.flag) return OpenBytesAsFile(std::move(record.contents));
    std::vector<uint8_t> bytes;
    if (int error = ReadFromFolder(name, &bytes))
        JournalFail("the game's file " + name + " cannot be read here (" + std::strerror(error) + ")");
    if (bytes.size() != record.size || Crc32(bytes.data(), bytes.size()) != record.digest)
        JournalFail("the game's file " + name + " here is not the one the recording was made with");
    return OpenBytesAsFile(std::move(bytes));
}

}  // namespace

std::FILE* JournaledOpen(const std::string& name, FileOrigin origin) {
    switch (CurrentJournalMode()) {
    case JournalMode::Record: return RecordedOpen(name, origin);
    case JournalMode::Replay:
        if (JournalReplayServesFiles()) return ReplayedOpen(name, origin);
        break;
    case JournalMode::Off: break;
    }
    return OpenFileUnjournaled(name);
}

int JournaledSave(const std::string& name, const void* data, size_t size, std::string* savedAs) {
    switch (CurrentJournalMode()) {
    case JournalMode::Record: {
        JournalRecord record;
        record.kind = JournalKind::FileSave;
        record.name = name;
        record.value = uint64_t(SaveFileUnjournaled(name, data, size));
        JournalWrite(record);
        return int(record.value);
    }
    case JournalMode::Replay:
        if (JournalReplayServesFiles()) {
            JournalRecord recorded = TakeFileRecord(JournalKind::FileSave, name);
            if (JournalReplayWritesFiles() && recorded.value == 0) SaveFileUnjournaled(name, data, size);
            *savedAs = recorded.name;
            return int(recorded.value);
        }
        break;
    case JournalMode::Off: break;
    }
    return SaveFileUnjournaled(name, data, size);
}
