// Little-endian fields of the sound files and the file helpers that both
// loaders share.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>

inline uint16_t ReadLe16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t ReadLe32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline bool SameTag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// Opens a sound file for reading by its DOS-style name; nullptr when it cannot
// be opened.
std::FILE* OpenSoundFile(const char* name);

// Positions the file at offset from its start; false when that fails
// (negative offsets included).
bool SeekSoundFile(std::FILE* file, int64_t offset);

// True when exactly size bytes arrived.
bool ReadExactly(std::FILE* file, void* into, size_t size);

// The last path component of name, at most 15 characters, for the trace.
void CopySourceName(const char* name, char (&into)[16]);
