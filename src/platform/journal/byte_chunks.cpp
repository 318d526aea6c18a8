#include "platform/journal/byte_chunks.h"

#include <algorithm>
#include <cstring>

void ByteChunks::Append(const uint8_t* bytes, size_t size) {
    while (size > 0) {
        if (chunks_.empty() || chunks_.back().size() == ChunkBytes) {
            chunks_.emplace_back();
            chunks_.back().reserve(ChunkBytes);
        }
        std::vector<uint8_t>& last = chunks_.back();
        size_t part = std::min(size, ChunkBytes - last.size());
        last.insert(last.end(), bytes, bytes + part);
        bytes += part;
        size -= part;
        size_ += part;
    }
}

void ByteChunks::Clear() {
    chunks_.clear();
    size_ = 0;
}

void ByteChunks::CopyOut(size_t offset, size_t size, uint8_t* out) const {
    while (size > 0) {
        const std::vector<uint8_t>& chunk = chunks_[offset / ChunkBytes];
        size_t at = offset % ChunkBytes, part = std::min(size, chunk.size() - at);
        std::memcpy(out, chunk.data() + at, part);
        out += part;
        offset += part;
        size -= part;
    }
}
