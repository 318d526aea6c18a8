// A session journal as a replay reads it: the header, then record after
// record until the end, damage, or the bytes run out.
#include <string>

#include "platform/journal/journal_codec.h"

namespace {
// A Repeat record may unfold into a million records, and a long recording
// holds as many; what a longer run reads is only more of what it has read.
constexpr int MaxRecords = 4096;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    JournalDecoder decoder;
    JournalHeader header;
    std::string error;
    size_t used = 0;
    if (decoder.ReadHeader(data, size, &used, &header, &error) != JournalDecoder::Result::Ok) return 0;
    size_t offset = used;
    for (int count = 0; count < MaxRecords && !decoder.EndSeen(); ++count) {
        JournalRecord record;
        JournalDecoder::Result result = decoder.Next(data + offset, size - offset, &used, &record, &error);
        offset += used;
        if (result != JournalDecoder::Result::Ok) break;
    }
    return 0;
}
