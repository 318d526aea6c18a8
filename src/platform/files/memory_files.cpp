// Reading files by name, from the disk or from a set served in memory.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <strings.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"

namespace {

MemoryFiles* Served = nullptr;

SaveFault Fault;
bool FaultSet = false;
int StepsTaken[3] = {};

// Counts the step; 0, or the injected fault's error (or its stop).
int TakeStep(SaveStep step) {
    int taken = ++StepsTaken[int(step)];
    if (!FaultSet || Fault.step != step || Fault.nth != taken) return 0;
    if (Fault.stop) throw SaveStopped{};
    return Fault.error;
}

// A read-only stream over a served file that behaves as one on the disk:
// seeking past the end is allowed, and reads there give nothing.
struct MemoryStream {
    const std::vector<uint8_t>* bytes;
    off64_t position;
};

ssize_t ReadMemory(void* cookie, char* into, size_t size) {
    auto* stream = static_cast<MemoryStream*>(cookie);
    size_t length = stream->bytes->size();
    if (stream->position >= off64_t(length)) return 0;
    size_t count = std::min(size, length - size_t(stream->position));
    std::memcpy(into, stream->bytes->data() + stream->position, count);
    stream->position += off64_t(count);
    return ssize_t(count);
}

int SeekMemory(void* cookie, off64_t* offset, int whence) {
    auto* stream = static_cast<MemoryStream*>(cookie);
    off64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? stream->position : off64_t(stream->bytes->size());
    if (*offset < -base) {
        errno = EINVAL;
        return -1;
    }
    stream->position = base + *offset;
    *offset = stream->position;
    return 0;
}

int CloseMemory(void* cookie) {
    delete static_cast<MemoryStream*>(cookie);
    return 0;
}

std::FILE* OpenMemoryFile(const std::string& name) {
    auto found = Served->find(name);
    if (found == Served->end()) {
        errno = ENOENT;
        return nullptr;
    }
    auto* stream = new MemoryStream{&found->second, 0};
    std::FILE* file = fopencookie(stream, "r", {ReadMemory, nullptr, SeekMemory, CloseMemory});
    if (file == nullptr) delete stream;
    return file;
}

}  // namespace

bool NoCaseLess::operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

std::FILE* OpenFileForReading(const std::string& name) {
    if (Served != nullptr) return OpenMemoryFile(name);
    // A file the player has made unreadable, or a folder, is not openable.
    std::string path = ResolveFileName(name);
    if (int denied = CheckAccess(path, R_OK)) {
        errno = denied;
        return nullptr;
    }
    // Opened without waiting, so that a FIFO without a writer is refused rather than waited for.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    int refusal = fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : !S_ISREG(info.st_mode) ? ENODEV : 0;
    if (refusal == 0 && fcntl(fd, F_SETFL, 0) != 0) refusal = errno;
    std::FILE* file = refusal == 0 ? fdopen(fd, "rb") : nullptr;
    if (file == nullptr) {
        if (refusal == 0) refusal = errno;
        close(fd);
        errno = refusal;
    }
    return file;
}

int ReadWholeFile(const std::string& name, size_t maxBytes, std::vector<uint8_t>* bytes) {
    bytes->clear();
    std::FILE* file = OpenFileForReading(name);
    if (file == nullptr) return errno;
    uint8_t buffer[65536];
    size_t got;
    while (bytes->size() <= maxBytes && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes->insert(bytes->end(), buffer, buffer + got);
    int error = std::ferror(file) ? EIO : bytes->size() > maxBytes ? EFBIG : 0;
    std::fclose(file);
    return error;
}

void ServeMemoryFiles(MemoryFiles* files) { Served = files; }

bool MemoryFilesServed() { return Served != nullptr; }

int SaveToMemoryFile(const std::string& name, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    const std::string temporary = "." + name + ".keldoran-save-000000";
    std::vector<uint8_t>& written = (*Served)[temporary];
    written.clear();
    int error = 0;
    size_t at = 0;
    do {
        if ((error = TakeStep(SaveStep::Write)) == 0)
            written.insert(written.end(), bytes + at, bytes + std::min(size, at + MemoryWriteBlock));
        at += MemoryWriteBlock;
    } while (error == 0 && at < size);
    if (error == 0) error = TakeStep(SaveStep::Sync);
    if (error == 0) error = TakeStep(SaveStep::Rename);
    if (error == 0) (*Served)[name] = std::move(written);
    Served->erase(temporary);
    return error;
}

void InjectSaveFault(const SaveFault* fault) {
    if (fault != nullptr) Fault = *fault;
    FaultSet = fault != nullptr;
    for (int& taken : StepsTaken) taken = 0;
}

int SaveStepsTaken(SaveStep step) { return StepsTaken[int(step)]; }
