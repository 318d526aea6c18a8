/*
 * Opens shipped sound files, seeks and reads them with a plain success or failure, and shortens
 * their paths to names for the trace.
 */
#include "sound/file_bytes.h"
#include <sys/types.h>
#include "platform/files.h"

std::FILE* OpenSoundFile(const char* name) { return OpenFileForReading(name, FileOrigin::Shipped); }

bool SeekSoundFile(std::FILE* file, int64_t offset) {
    return offset >= 0 && fseeko(file, off_t(offset), SEEK_SET) == 0;
}

bool ReadExactly(std::FILE* file, void* into, size_t size) { return std::fread(into, 1, size, file) == size; }

void CopySourceName(const char* name, char (&into)[16]) {
    const char* base = std::strrchr(name, '/');
    base = base ? base + 1 : name;
    // snprintf ends the text with a zero even when it cuts.
    std::snprintf(into, sizeof into, "%s", base);
}
