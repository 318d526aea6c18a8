// Builds module (.AFM) and sample (.AFS) files byte by byte for the sound
// tests and the afmplay benchmark.
#pragma once
#include <cmath>
#include <numbers>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Turns a Song described in C++ into the bytes of a RIFF file. ModuleBytes passes the song, its
// instruments and its patterns through their own data builders, wraps each result with Chunk and
// joins them with Riff; WaveBytes uses the same two helpers for a plain sample file. The builders
// share no state and return byte vectors, and numbers go low byte first. Values are narrowed
// without a range check, and declaredSize and sizeError can make a size field disagree with the
// data, so malformed files can be built too.
inline void PutLe(Bytes& out, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

inline void PutTag(Bytes& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

// One chunk: tag, size, data. declaredSize < 0: the data's size.
inline Bytes Chunk(const char* tag, const Bytes& data, int64_t declaredSize = -1) {
    Bytes out;
    PutTag(out, tag);
    PutLe(out, uint32_t(declaredSize < 0 ? int64_t(data.size()) : declaredSize), 4);
    // No pad byte follows data of odd size: the next chunk starts right behind it.
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A RIFF form of the chunks, its size field off by sizeError.
inline Bytes Riff(const char* form, const std::vector<Bytes>& chunks, int sizeError = 0) {
    Bytes body;
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes out;
    PutTag(out, "RIFF");
    // The size counts the form tag and the chunks, not the eight bytes before them: a 100-byte
    // body gives 104, or 103 with a sizeError of -1.
    PutLe(out, uint32_t(4 + body.size() + sizeError), 4);
    PutTag(out, form);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Param reaches the file only together with a Command.
struct Cell {
    int Note = 0;        // 0: none
    int Instrument = 0;  // 0: none
    int Volume = -1;     // -1: none
    int Command = -1;    // -1: none
    int Param = 0;
};

struct Pattern {
    Cell Cells[64][16];
};

struct Instrument {
    std::vector<int8_t> Data;
    uint16_t C2Rate = 8363;
    uint8_t Volume = 64;
    uint16_t Flags = 2;  // signed data
    uint32_t LoopStart = 0, LoopEnd = 0;
};

struct Song {
    int Speed = 6, Tempo = 125, Channels = 4, Amplification = 255;
    std::vector<uint8_t> Orders = {0};
    uint8_t Pans[16] = {64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64};
    std::vector<Instrument> Instruments;
    std::vector<Pattern> Patterns;
};

inline Bytes SongChunkData(const Song& song) {
    // The order list fills the end of the header: 64 + 128 entries = 192 bytes.
    Bytes h(192, 0);
    h[36] = uint8_t(song.Orders.size());
    h[42] = uint8_t(song.Channels);
    h[44] = 64;  // global volume, for readers that use it
    h[45] = uint8_t(song.Amplification);
    h[46] = uint8_t(song.Speed);
    h[47] = uint8_t(song.Tempo);
    for (int c = 0; c < 16; ++c) h[48 + c] = song.Pans[c];
    // Slots past the song's orders hold 0xFF; orders beyond 128 are dropped, though the count at
    // byte 36 still includes them.
    for (size_t o = 0; o < 128; ++o) h[64 + o] = o < song.Orders.size() ? song.Orders[o] : 0xFF;
    return h;
}

inline Bytes InstrumentChunkData(const Instrument& in) {
    Bytes r(64, 0);
    r[13] = uint8_t(in.Flags);
    r[14] = uint8_t(in.Flags >> 8);
    r[15] = in.Volume;
    // Three 32-bit fields side by side; a data size of 60000 (0xEA60) is stored as 60 EA 00 00.
    for (int i = 0; i < 4; ++i) {
        r[16 + i] = uint8_t(in.Data.size() >> (8 * i));
        r[20 + i] = uint8_t(in.LoopStart >> (8 * i));
        r[24 + i] = uint8_t(in.LoopEnd >> (8 * i));
    }
    r[32] = uint8_t(in.C2Rate);
    r[33] = uint8_t(in.C2Rate >> 8);
    r.insert(r.end(), in.Data.begin(), in.Data.end());
    return r;
}

inline Bytes PatternChunkData(const Pattern& p) {
    Bytes rows;
    for (const auto& row : p.Cells) {
        for (int c = 0; c < 16; ++c) {
            const Cell& cell = row[c];
            // The low four bits are the channel, the high four say which fields follow. Note 49
            // with instrument 1 on channel 2 becomes 0xC2, 49, 1.
            uint8_t flags = uint8_t(c) | (cell.Note ? 0x80 : 0) | (cell.Instrument ? 0x40 : 0) |
                            (cell.Volume >= 0 ? 0x20 : 0) | (cell.Command >= 0 ? 0x10 : 0);
            // An empty cell must write nothing: on channel 0 its flags would be 0, which ends the
            // row.
            if ((flags & 0xF0) == 0) continue;
            rows.push_back(flags);
            if (cell.Note) rows.push_back(uint8_t(cell.Note));
            if (cell.Instrument) rows.push_back(uint8_t(cell.Instrument));
            if (cell.Volume >= 0) rows.push_back(uint8_t(cell.Volume));
            if (cell.Command >= 0) {
                rows.push_back(uint8_t(cell.Command));
                rows.push_back(uint8_t(cell.Param));
            }
        }
        rows.push_back(0);
    }
    Bytes block;
    // The length includes its own two bytes: 64 empty rows give 64 zeros and a length of 66.
    PutLe(block, uint32_t(rows.size() + 2), 2);
    block.insert(block.end(), rows.begin(), rows.end());
    return block;
}

// The whole file: SONG first, then the instruments, then the patterns.
inline Bytes ModuleBytes(const Song& song) {
    std::vector<Bytes> chunks{Chunk("SONG", SongChunkData(song))};
    for (const Instrument& in : song.Instruments) chunks.push_back(Chunk("INST", InstrumentChunkData(in)));
    for (const Pattern& p : song.Patterns) chunks.push_back(Chunk("PATT", PatternChunkData(p)));
    return Riff("DSMF", chunks);
}

// A canonical 44-byte-header WAVE file of 8-bit mono data.
inline Bytes WaveBytes(uint32_t rate, const Bytes& data) {
    Bytes fmt;
    PutLe(fmt, 1, 2);
    PutLe(fmt, 1, 2);
    PutLe(fmt, rate, 4);
    // Bytes per second equal the rate, as a mono 8-bit frame is one byte.
    PutLe(fmt, rate, 4);
    PutLe(fmt, 1, 2);
    PutLe(fmt, 8, 2);
    return Riff("WAVE", {Chunk("fmt ", fmt), Chunk("data", data)});
}

// length bytes of a sine wave of period bytes, at amplitude (signed).
inline std::vector<int8_t> SineData(size_t length, double period, double amplitude = 100) {
    // Keep amplitude at 127 or below, since the cast to int8_t does not clamp.
    std::vector<int8_t> data(length);
    for (size_t i = 0; i < length; ++i)
        data[i] = int8_t(std::lround(amplitude * std::sin(2 * std::numbers::pi * double(i) / period)));
    return data;
}

inline bool SaveBytes(const std::string& path, const Bytes& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; its own failure
    // counts too, as buffered bytes may be written only then.
    return std::fclose(f) == 0 && ok;
}
