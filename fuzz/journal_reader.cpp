// A session journal as a replay reads it: the header, then record after
// record until the end, damage, or the bytes run out.
#include <string>

#include "platform/journal/journal_codec.h"

namespace {
// A Repeat record may unfold into very many records; a few are enough.
constexpr int MaxRecords = 100'000;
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
