// The journal's written bytes, kept in chunks, the older ones in a spill
// file: every piece read back across the chunks' edges and the edge between
// the file and the memory as it was appended; a spill file that fails loses
// the older bytes only, and says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <vector>

#include "platform/journal/byte_chunks.h"

namespace {

constexpr size_t Chunk = ByteChunks::ChunkBytes;

std::vector<uint8_t> RandomBytes(size_t size, std::mt19937* random) {
    std::vector<uint8_t> bytes(size);
    for (uint8_t& byte : bytes) byte = uint8_t((*random)());
    return bytes;
}

// Appends that end just before, on and just after an edge, and span several:
// more than KeptChunks, so that the first ones are in the spill file.
std::vector<uint8_t> Fill(ByteChunks* chunks) {
    std::mt19937 random(3);
    std::vector<uint8_t> all;
    for (size_t size :
         {size_t(1), Chunk - 2, size_t(1), size_t(1), size_t(1), 3 * Chunk + 5, Chunk, size_t(0), 2 * Chunk + 9}) {
        std::vector<uint8_t> piece = RandomBytes(size, &random);
        chunks->Append(piece.data(), piece.size());
        all.insert(all.end(), piece.begin(), piece.end());
        EXPECT_EQ(chunks->Size(), all.size());
    }
    return all;
}

struct Read {
    size_t offset, size;
};

bool ReadsBack(const ByteChunks& chunks, const std::vector<uint8_t>& all, const Read& read) {
    std::vector<uint8_t> out(read.size);
    return chunks.CopyOut(read.offset, read.size, out.data()) &&
           std::equal(out.begin(), out.end(), all.begin() + long(read.offset));
}

TEST(ByteChunks, PiecesReadBackAcrossTheEdgesFromTheFileAndTheMemory) {
    ByteChunks chunks;
    std::vector<uint8_t> all = Fill(&chunks);
    ASSERT_GT(all.size(), (ByteChunks::KeptChunks + 2) * Chunk);
    const size_t inMemory = (all.size() / Chunk - ByteChunks::KeptChunks + 1) * Chunk;
    for (const Read& read : {Read{0, all.size()}, Read{Chunk - 1, 2}, Read{Chunk, Chunk},
                             Read{Chunk - 3, 2 * Chunk + 7}, Read{inMemory - 5, 10}, Read{inMemory, 3},
                             Read{inMemory - Chunk, Chunk}, Read{all.size() - 1, 1}, Read{all.size(), 0}})
        EXPECT_TRUE(ReadsBack(chunks, all, read)) << read.offset << " " << read.size;
    EXPECT_EQ(chunks.FirstReadable(), 0u);
    EXPECT_EQ(chunks.SpillError(), 0);
    chunks.Clear();
    EXPECT_EQ(chunks.Size(), 0u);
    // Cleared, it starts afresh, the file too.
    all = Fill(&chunks);
    EXPECT_TRUE(ReadsBack(chunks, all, {0, all.size()}));
}

std::FILE* NoFile() {
    errno = EACCES;
    return nullptr;
}
std::FILE* FullDisk() { return std::fopen("/dev/full", "w+b"); }

TEST(ByteChunks, ASpillFileThatFailsLosesOnlyTheOlderBytes) {
    const struct {
        const char* what;
        ByteChunks::SpillOpener open;
        int error;
    } cases[] = {{"cannot be created", NoFile, EACCES}, {"takes nothing", FullDisk, ENOSPC}};
    for (const auto& c : cases) {
        ByteChunks chunks(c.open);
        std::vector<uint8_t> all = Fill(&chunks);
        EXPECT_EQ(chunks.SpillError(), c.error) << c.what;
        // Whole chunks before those in memory are lost; the rest reads back.
        size_t lost = chunks.FirstReadable();
        EXPECT_EQ(lost, (all.size() / Chunk - ByteChunks::KeptChunks + 1) * Chunk) << c.what;
        EXPECT_FALSE(ReadsBack(chunks, all, {0, 1})) << c.what;
        EXPECT_FALSE(ReadsBack(chunks, all, {lost - 1, 2})) << c.what;
        EXPECT_TRUE(ReadsBack(chunks, all, {lost, all.size() - lost})) << c.what;
        // It goes on growing, losing more, and the newest bytes stay readable.
        std::mt19937 random(9);
        std::vector<uint8_t> more = RandomBytes(2 * Chunk, &random);
        chunks.Append(more.data(), more.size());
        all.insert(all.end(), more.begin(), more.end());
        EXPECT_EQ(chunks.FirstReadable(), lost + 2 * Chunk) << c.what;
        EXPECT_TRUE(ReadsBack(chunks, all, {lost + 2 * Chunk, all.size() - lost - 2 * Chunk})) << c.what;
    }
}

}  // namespace
