// Bytes that only grow (until cleared), kept in chunks: growing never copies
// what is there, nor needs room for it twice, as one growing array would.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class ByteChunks {
  public:
    static constexpr size_t ChunkBytes = 64 * 1024;
    void Append(const uint8_t* bytes, size_t size);
    void Clear();
    size_t Size() const { return size_; }
    // Copies size bytes from offset on to out; offset + size <= Size().
    void CopyOut(size_t offset, size_t size, uint8_t* out) const;

  private:
    std::vector<std::vector<uint8_t>> chunks_;  // each full but the last
    size_t size_ = 0;
};
