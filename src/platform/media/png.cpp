// PNG without compression: the zlib stream consists of stored blocks, which
// every decoder reads, and keeps the encoder a few dozen lines.
#include "platform/media/png.h"

#include <algorithm>
#include <array>

namespace {

// The most that the 16-bit length field of a stored block can express.
constexpr size_t MaxStoredBlock = 65535;

// Entry n is the remainder of byte n after eight shifts, lowest bit first, which lets Crc32 take a
// whole byte per lookup.
std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

void PutBigEndian(std::vector<uint8_t>* out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(value >> shift));
}

// The length counts the data alone, but the checksum covers the type as well.
void PutChunk(std::vector<uint8_t>* out, const char type[4], const std::vector<uint8_t>& data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    // An index, not a pointer, because the inserts below may move the vector's storage.
    size_t typeAt = out->size();
    out->insert(out->end(), type, type + 4);
    out->insert(out->end(), data.begin(), data.end());
    PutBigEndian(out, Crc32(out->data() + typeAt, out->size() - typeAt));
}

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
    static const std::array<uint32_t, 256> table = MakeCrcTable();
    // Inverting on entry and exit lets a caller pass an earlier result as crc to continue over
    // further data.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler) {
    uint32_t a = adler & 0xFFFF, b = adler >> 16;
    for (size_t i = 0; i < size; ++i) {
        // a sums the bytes and b the successive values of a. From the default start, the single
        // byte 97 gives a = 98 and b = 98, so 0x00620062.
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> EncodePng(const uint8_t* rgb, int width, int height) {
    // Raw image data: each row is filter type 0 (none) followed by its pixels.
    size_t rowBytes = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> raw;
    raw.reserve((rowBytes + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        // rgb must hold width * height * 3 bytes without padding between rows.
        raw.insert(raw.end(), rgb + y * rowBytes, rgb + (y + 1) * rowBytes);
    }

    std::vector<uint8_t> zlib = {0x78, 0x01};
    size_t done = 0;
    // The body runs at least once, so even empty image data gets its closing block. For 320 x 200
    // raw has 200 * 961 = 192200 bytes, split into 65535, 65535 and 61130.
    do {
        size_t length = std::min(MaxStoredBlock, raw.size() - done);
        bool last = done + length == raw.size();
        zlib.push_back(last ? 1 : 0);
        // Deflate wants the length low byte first, unlike PNG's own numbers, followed by its
        // complement as a check: 65535 is written FF FF 00 00.
        zlib.push_back(static_cast<uint8_t>(length));
        zlib.push_back(static_cast<uint8_t>(length >> 8));
        zlib.push_back(static_cast<uint8_t>(~length));
        zlib.push_back(static_cast<uint8_t>(~length >> 8));
        zlib.insert(zlib.end(), raw.begin() + done, raw.begin() + done + length);
        done += length;
    } while (done < raw.size());
    // Taken over the raw rows, without the block headers.
    PutBigEndian(&zlib, Adler32(raw.data(), raw.size()));

    std::vector<uint8_t> header;
    PutBigEndian(&header, static_cast<uint32_t>(width));
    PutBigEndian(&header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter choice, not interlaced

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(&png, "IHDR", header);
    PutChunk(&png, "IDAT", zlib);
    PutChunk(&png, "IEND", {});
    return png;
}
