// The journal's written bytes, kept in chunks: every piece read back across
// the chunks' edges as it was appended.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/journal/byte_chunks.h"

namespace {

TEST(ByteChunks, PiecesReadBackAcrossTheEdges) {
    constexpr size_t Chunk = ByteChunks::ChunkBytes;
    std::mt19937 random(3);
    ByteChunks chunks;
    std::vector<uint8_t> all;
    // Appends that end just before, on and just after an edge, and span several.
    for (size_t size : {size_t(1), Chunk - 2, size_t(1), size_t(1), size_t(1), 3 * Chunk + 5, Chunk, size_t(0)}) {
        std::vector<uint8_t> piece(size);
        for (uint8_t& byte : piece) byte = uint8_t(random());
        chunks.Append(piece.data(), piece.size());
        all.insert(all.end(), piece.begin(), piece.end());
        ASSERT_EQ(chunks.Size(), all.size());
    }
    struct Read {
        size_t offset, size;
    };
    for (const Read& read : {Read{0, all.size()}, Read{Chunk - 1, 2}, Read{Chunk, Chunk},
                             Read{Chunk - 3, 2 * Chunk + 7}, Read{all.size() - 1, 1}, Read{all.size(), 0}}) {
        std::vector<uint8_t> out(read.size);
        chunks.CopyOut(read.offset, read.size, out.data());
        EXPECT_TRUE(std::equal(out.begin(), out.end(), all.begin() + long(read.offset)))
            << read.offset << " " << read.size;
    }
    chunks.Clear();
    EXPECT_EQ(chunks.Size(), 0u);
}

}  // namespace
