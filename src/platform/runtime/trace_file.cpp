/*
 * Formats trace lines and writes them to a file, handing failures back as errno values.
 */
#include "platform/runtime/trace_file.h"

#include <cerrno>
#include <cinttypes>

std::string TraceLine(uint64_t microseconds, const char* event, const std::string& fields) {
    char time[32];
    // 1234567 microseconds give "1.234 "; what is below a millisecond is cut off, not rounded.
    std::snprintf(time, sizeof time, "%" PRIu64 ".%03" PRIu64 " ", microseconds / 1000000, microseconds / 1000 % 1000);
    std::string line = time;
    line += event;
    if (!fields.empty()) line += " " + fields;
    return line;
}

int TraceFile::Open(const std::string& path) {
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    return file_ != nullptr ? 0 : errno;
}

int TraceFile::Write(const std::string& line) {
    // Without an open file nothing is written and the result is success.
    if (file_ == nullptr) return 0;
    return std::fprintf(file_, "%s\n", line.c_str()) < 0 || std::fflush(file_) != 0 ? errno : 0;
}

int TraceFile::Close() {
    std::FILE* file = file_;
    // Cleared before fclose, which ends the stream even when it fails.
    file_ = nullptr;
    return file != nullptr && std::fclose(file) != 0 ? errno : 0;
}
