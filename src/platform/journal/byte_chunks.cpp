/*
 * Fills the newest chunk in memory and, when a fifth would be needed, moves the oldest to the
 * spill file. Spilled bytes keep their stream offset as file position, so CopyOut needs no index:
 * it reads what lies below memoryFrom_ from the file and the rest from the chunks. After a spill
 * error, chunks leaving memory are dropped.
 */
#include "platform/journal/byte_chunks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

std::FILE* ByteChunks::OpenTemporaryFile() {
    errno = 0;
    std::FILE* file = std::tmpfile();
    // A zero error would read as "nothing lost" in spillError_, so EIO stands in.
    if (file == nullptr && errno == 0) errno = EIO;
    return file;
}

ByteChunks::~ByteChunks() { Clear(); }

void ByteChunks::Append(const uint8_t* bytes, size_t size) {
    while (size > 0) {
        if (chunks_.empty() || chunks_.back().size() == ChunkBytes) {
            if (chunks_.size() == KeptChunks) {
                // Must run before memoryFrom_ advances, which is the chunk's position in the file.
                Spill(chunks_.front());
                chunks_.pop_front();
                memoryFrom_ += ChunkBytes;
                if (spillError_ != 0) lostUntil_ = memoryFrom_;
            }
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

void ByteChunks::Spill(const std::vector<uint8_t>& chunk) {
    if (spillError_ != 0) return;
    if (spill_ == nullptr && (spill_ = openSpill_()) == nullptr) return SpillFailed(errno);
    // Written through at once: a full disk is found now, not when a machine needs the bytes.
    errno = 0;
    // The seek also lets this write follow a read by CopyOut on the same stream.
    if (std::fseek(spill_, long(memoryFrom_), SEEK_SET) != 0 ||
        std::fwrite(chunk.data(), 1, chunk.size(), spill_) != chunk.size() || std::fflush(spill_) != 0)
        SpillFailed(errno != 0 ? errno : EIO);
}

void ByteChunks::SpillFailed(int error) {
    spillError_ = error;
    // Gives up the chunks spilled earlier too; Append then raises lostUntil_ past them.
    if (spill_ != nullptr) std::fclose(spill_);
    spill_ = nullptr;
}

void ByteChunks::Clear() {
    if (spill_ != nullptr) std::fclose(spill_);
    spill_ = nullptr;
    chunks_.clear();
    memoryFrom_ = lostUntil_ = size_ = 0;
    spillError_ = 0;
}

bool ByteChunks::CopyOut(size_t offset, size_t size, uint8_t* out) const {
    if (offset < lostUntil_) return false;
    if (offset < memoryFrom_) {
        // With memoryFrom_ 65536, 10 bytes from 65530 take 6 here and 4 from the first chunk.
        size_t part = std::min(size, memoryFrom_ - offset);
        if (spill_ == nullptr || std::fseek(spill_, long(offset), SEEK_SET) != 0 ||
            std::fread(out, 1, part, spill_) != part)
            return false;
        out += part;
        offset += part;
        size -= part;
    }
    while (size > 0) {
        const std::vector<uint8_t>& chunk = chunks_[(offset - memoryFrom_) / ChunkBytes];
        size_t at = (offset - memoryFrom_) % ChunkBytes, part = std::min(size, chunk.size() - at);
        std::memcpy(out, chunk.data() + at, part);
        out += part;
        offset += part;
        size -= part;
    }
    return true;
}
