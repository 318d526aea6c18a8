// The stream a joined machine receives (JoinSession's sink), decoded as it
// comes: the host's clock at its last wait, and each record to a callback.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/journal/journal_codec.h"

class DecodedStream {
  public:
    // Called with each record and the host's clock (ms from the start) at the last wait.
    std::function<void(const JournalRecord& record, uint64_t ms)> onRecord;

    static void Take(const uint8_t* data, size_t size, void* context) {
        auto* self = static_cast<DecodedStream*>(context);
        ++self->packets_;
        self->bytes_.insert(self->bytes_.end(), data, data + size);
        self->Decode();
    }
    uint64_t Ms() const { return lastMs_ - startMs_; }
    uint64_t Packets() const { return packets_; }
    size_t Bytes() const { return bytes_.size(); }

  private:
    void Decode() {
        std::string error;
        for (size_t used = 0;; decoded_ += used, used = 0) {
            if (!headerRead_) {
                JournalHeader header;
                if (decoder_.ReadHeader(bytes_.data() + decoded_, bytes_.size() - decoded_, &used, &header, &error) !=
                    JournalDecoder::Result::Ok)
                    return;
                headerRead_ = true;
                startMs_ = lastMs_ = header.startMilliseconds;
                continue;
            }
            JournalRecord record;
            JournalDecoder::Result result =
                decoder_.Next(bytes_.data() + decoded_, bytes_.size() - decoded_, &used, &record, &error);
            if (result != JournalDecoder::Result::Ok) {
                decoded_ += used;  // whole blocks, taken even when no whole record is in them yet
                return;
            }
            if (IsJournalWait(record.kind)) lastMs_ = record.value;
            if (onRecord) onRecord(record, Ms());
        }
    }

    std::vector<uint8_t> bytes_;
    size_t decoded_ = 0;
    bool headerRead_ = false;
    uint64_t startMs_ = 0, lastMs_ = 0;
    uint64_t packets_ = 0;
    JournalDecoder decoder_;
};
