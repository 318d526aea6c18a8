// Bytes that only grow (until cleared), kept in chunks: growing never copies
// what is there, nor needs room for it twice, as one growing array would.
// Only the last KeptChunks chunks stay in memory; older ones go to a spill
// file (an unlinked temporary one), so that memory stays the same however
// long the bytes grow. A spill file that cannot be written loses the bytes
// before those in memory, and says so once (SpillError); the bytes still go on
// growing and the newest stay readable.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <vector>

class ByteChunks {
  public:
    static constexpr size_t ChunkBytes = 64 * 1024;
    static constexpr size_t KeptChunks = 4;
    // Opens the spill file, read and write; null (errno set) when it cannot.
    using SpillOpener = std::FILE* (*)();
    static std::FILE* OpenTemporaryFile();

    explicit ByteChunks(SpillOpener openSpill = OpenTemporaryFile) : openSpill_(openSpill) {}
    ~ByteChunks();
    ByteChunks(const ByteChunks&) = delete;
    ByteChunks& operator=(const ByteChunks&) = delete;

    void Append(const uint8_t* bytes, size_t size);
    void Clear();
    size_t Size() const { return size_; }
    // The first offset that can still be read: 0 unless the spill file failed.
    size_t FirstReadable() const { return lostUntil_; }
    // The error (errno) that lost the older bytes, 0 while none is lost.
    int SpillError() const { return spillError_; }
    // Copies size bytes from offset on to out; offset + size <= Size(). False
    // when some of them are lost (before FirstReadable) or cannot be read back.
    bool CopyOut(size_t offset, size_t size, uint8_t* out) const;

  private:
    void Spill(const std::vector<uint8_t>& chunk);
    void SpillFailed(int error);

    SpillOpener openSpill_;
    std::deque<std::vector<uint8_t>> chunks_;  // in memory: each full but the last
    size_t memoryFrom_ = 0;                    // the offset of the first chunk in memory
    std::FILE* spill_ = nullptr;               // bytes 0..memoryFrom_, while nothing is lost
    size_t lostUntil_ = 0;
    int spillError_ = 0;
    size_t size_ = 0;
};
