// The screenshot encoder: checksums against known values, and the file's
// structure walked chunk by chunk and stored block by stored block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/media/png.h"

namespace {

// PNG fields and the Adler-32 that ends a zlib stream put the most significant byte first. Four
// bytes are read unchecked, so callers test the size beforehand.
uint32_t BigEndian(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

TEST(PngChecksums, MatchKnownValues) {
    const std::string digits = "123456789";
    const auto* bytes = reinterpret_cast<const uint8_t*>(digits.data());
    EXPECT_EQ(Crc32(bytes, digits.size()), 0xCBF43926u);
    // The third argument is the finished checksum of the bytes before, here the first 4 of 9.
    EXPECT_EQ(Crc32(bytes + 4, 5, Crc32(bytes, 4)), 0xCBF43926u);  // in pieces
    const std::string word = "Wikipedia";
    EXPECT_EQ(Adler32(reinterpret_cast<const uint8_t*>(word.data()), word.size()), 0x11E60398u);
    // Adler-32 starts from 1, so empty input gives 1.
    EXPECT_EQ(Adler32(nullptr, 0), 1u);
}

// Sizes around the 65535-byte limit of a stored block.
TEST(EncodePng, IsAWellFormedFile) {
    // Each row adds one filter byte to its width * 3 bytes: 21844 x 1 makes 65533 and fits one
    // block, 21845 x 1 makes 65536, one too many, and 3 x 21846 makes 218460, which needs at least
    // four.
    const struct { int width, height; } sizes[] = {{1, 1}, {320, 200}, {21845, 1}, {21844, 1}, {3, 21846}};
    for (const auto& size : sizes) {
        std::vector<uint8_t> rgb(size_t(size.width) * size.height * 3);
        // i * 7 alone would repeat every 256 bytes; i / 251 breaks that up, so data taken from a
        // wrong offset is likelier to show.
        for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 7 + i / 251);
        std::vector<uint8_t> png = EncodePng(rgb.data(), size.width, size.height);
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));

        const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        ASSERT_GE(png.size(), 8u);
        ASSERT_EQ(std::memcmp(png.data(), signature, 8), 0);
        std::vector<std::string> types;
        std::vector<uint8_t> idat;
        size_t at = 8;
        // A chunk without data is 12 bytes: length, type and checksum, 4 each. A shorter remainder
        // ends the loop and fails the size check after it.
        while (at + 12 <= png.size()) {
            uint32_t length = BigEndian(&png[at]);
            ASSERT_LE(at + 12 + length, png.size());
            types.emplace_back(reinterpret_cast<const char*>(&png[at + 4]), 4);
            // The checksum covers type and data but not the length field, hence length + 4 bytes
            // from the type on.
            EXPECT_EQ(BigEndian(&png[at + 8 + length]), Crc32(&png[at + 4], length + 4)) << types.back();
            if (types.back() == "IHDR") {
                ASSERT_EQ(length, 13u);
                EXPECT_EQ(BigEndian(&png[at + 8]), uint32_t(size.width));
                EXPECT_EQ(BigEndian(&png[at + 12]), uint32_t(size.height));
                EXPECT_EQ(png[at + 16], 8);  // bit depth
                EXPECT_EQ(png[at + 17], 2);  // RGB
            }
            if (types.back() == "IDAT") idat.insert(idat.end(), &png[at + 8], &png[at + 8 + length]);
            at += 12 + length;
        }
        EXPECT_EQ(at, png.size());
        EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));

        // The zlib stream: header, stored blocks, Adler-32 of the raw rows.
        ASSERT_GE(idat.size(), 6u);
        EXPECT_EQ((idat[0] * 256 + idat[1]) % 31, 0);
        std::vector<uint8_t> raw;
        size_t p = 2;
        bool last = false;
        while (!last) {
            ASSERT_LE(p + 5, idat.size());
            // A stored block ends on a byte boundary, so each block's header bits start a new
            // byte.
            last = idat[p] & 1;
            EXPECT_EQ(idat[p] & 6, 0);  // stored
            // Block lengths are low byte first, unlike the chunk fields.
            uint16_t length = uint16_t(idat[p + 1] | idat[p + 2] << 8);
            uint16_t inverse = uint16_t(idat[p + 3] | idat[p + 4] << 8);
            EXPECT_EQ(uint16_t(~length), inverse);
            ASSERT_LE(p + 5 + length, idat.size());
            raw.insert(raw.end(), &idat[p + 5], &idat[p + 5] + length);
            p += 5 + length;
        }
        ASSERT_EQ(p + 4, idat.size());
        EXPECT_EQ(BigEndian(&idat[p]), Adler32(raw.data(), raw.size()));
        size_t row = size_t(size.width) * 3;
        ASSERT_EQ(raw.size(), (row + 1) * size.height);
        for (int y = 0; y < size.height; ++y) {
            // Filter type 0 leaves the row's bytes unchanged, so they compare directly with the
            // input.
            EXPECT_EQ(raw[y * (row + 1)], 0);
            ASSERT_EQ(std::memcmp(&raw[y * (row + 1) + 1], &rgb[y * row], row), 0) << "row " << y;
        }
    }
}

}  // namespace
