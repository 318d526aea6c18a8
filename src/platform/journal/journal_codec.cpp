// Records as bytes: a tag byte (the kind in the high four bits, a small value
// in the low four) and, for some, varints after it; in version 2 wrapped in
// blocks with a CRC-32.
#include "platform/journal/journal_codec.h"

#include <algorithm>
#include <cstring>

#include "platform/media/png.h"
#include "platform/clock.h"

namespace {

// Exactly four bytes with no terminator: Start copies them to the front of a journal and
// ReadHeader compares them one by one.
constexpr char Magic[4] = {'K', 'L', 'J', 'N'};
// Codes 0 to 12 in a tag are the kinds' own numbers. 13 to 15 are given out here, so the kinds
// from FileRead on cannot be written under their own number and go under FileCode or StateCode.
constexpr uint8_t RepeatCode = 13;
constexpr uint8_t FileCode = 14;   // low four bits: one of FileCodes
constexpr uint8_t StateCode = 15;  // low four bits: how many checksums follow
// These numbers are stored in recordings, so existing ones must keep their place; FileCodeCount
// bounds what DecodeFile accepts.
enum FileCodes : uint8_t { ReadMissing, ReadContents, ReadShipped, Saved, PlayChanged, FileCodeCount };
constexpr int MaxPeriod = JournalEncoder::MaxPeriod;
constexpr uint64_t MaxRepeatCount = 1u << 20;
constexpr uint64_t MaxTicksPerWait = 1u << 20;
constexpr size_t MaxArguments = 64, MaxArgumentBytes = 4096;
constexpr size_t MaxPlayKeyBytes = 64;
constexpr size_t MaxNameBytes = 255;
// The limits on lengths are tested as soon as the length is read, so a damaged one is refused at
// once and the reader does not wait for bytes that will not come.
constexpr uint64_t MaxFileBytes = 64u << 20;
constexpr uint64_t MaxBlockBytes = 1u << 20;
constexpr size_t CrcBytes = 4;
constexpr uint64_t MaxErrorNumber = 4095;
constexpr uint8_t SmallLimit = 15;  // low nibble 15: the value follows as a varint
// The low bits of a wait's tag: two bits of ticks, where 3 means a varint follows, then the quit
// and elapsed bits. One tick with a quit request and the same elapsed time as the last wait gives
// 1 | 4 = 5.
constexpr uint8_t TicksFollow = 3, QuitBit = 4, ElapsedFollows = 8;
constexpr uint8_t MovedX = 1, MovedY = 2, ButtonsChanged = 4;

// Indexed by the kind's number, so the order must follow JournalKind; the assertion below checks
// only the count.
const char* const KindNames[] = {"an idle step",
                                 "a wait with a deadline",
                                 "a frame wait",
                                 "a retrace wait",
                                 "a key test",
                                 "a key reading",
                                 "a mouse reading",
                                 "a clock reading",
                                 "a time of day reading",
                                 "a printer answer",
                                 "the display's opening",
                                 "the audio device's opening",
                                 "the end of the game",
                                 "a file's reading",
                                 "a file's saving",
                                 "a check of the game's state",
                                 "a change of the settings of play"};
static_assert(sizeof KindNames / sizeof KindNames[0] == size_t(JournalKind::KindCount));

// Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes AC 02.
// Zero still takes one byte.
void PutVarint(std::vector<uint8_t>* out, uint64_t value) {
    while (value >= 0x80) {
        out->push_back(uint8_t(value | 0x80));
        value >>= 7;
    }
    out->push_back(uint8_t(value));
}

// The tag with a small value in it, or 15 and the value after it.
void PutSmall(std::vector<uint8_t>* out, uint8_t code, uint64_t value) {
    // With code 7, the value 14 is the single byte 7E, while 15 takes two, 7F 0F, because a low
    // nibble of 15 is the mark for a varint.
    if (value < SmallLimit) {
        out->push_back(uint8_t(code << 4 | value));
    } else {
        out->push_back(uint8_t(code << 4 | SmallLimit));
        PutVarint(out, value);
    }
}

// Folds the sign into the lowest bit, so that small moves either way stay short: 0, -1, 1, -2
// become 0, 1, 2, 3, and -64 to 63 fit in one varint byte.
uint64_t ZigZag(int64_t value) { return (uint64_t(value) << 1) ^ uint64_t(value >> 63); }
int64_t UnZigZag(uint64_t value) { return int64_t(value >> 1) ^ -int64_t(value & 1); }

// Reads bytes with bounds checks; the first failure sticks.
class Reader {
  public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Byte(uint8_t* value) {
        if (at_ >= size_) return Short();
        *value = data_[at_++];
        return true;
    }
    // At most ten bytes (shifts 0 to 63). *value is written only on success, so on a failure the
    // caller's variable keeps what it was set to before; ReadHeader relies on this for its
    // argument count.
    bool Varint(uint64_t* value, uint64_t limit) {
        uint64_t result = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t byte;
            if (!Byte(&byte)) return false;
            result |= uint64_t(byte & 0x7F) << shift;
            if (!(byte & 0x80)) {
                if (result > limit) return Bad("a number out of range");
                *value = result;
                return true;
            }
        }
        return Bad("a number too long");
    }
    // count bytes, appended to *into; checked against what is there first.
    template <typename Container>
    bool Bytes(uint64_t count, Container* into) {
        // Compared with what is left, which cannot wrap as at_ stays within size_; at_ + count
        // could overflow for a huge count.
        if (count > size_ - at_) return Short();
        into->insert(into->end(), data_ + at_, data_ + at_ + count);
        at_ += size_t(count);
        return true;
    }
    // The counterpart of PutSmall: low is the four bits of the tag already read.
    bool Small(uint8_t low, uint64_t* value, uint64_t limit) {
        if (low < SmallLimit) {
            *value = low;
            return true;
        }
        return Varint(value, limit);
    }
    // Ignored once bytes have run short, so callers may report a bad value and a missing byte
    // through the same branch without turning a cut-off record into damage.
    bool Bad(const char* what) {
        if (!damaged_ && !needMore_) damaged_ = what;
        return false;
    }
    size_t Used() const { return at_; }
    JournalDecoder::Result Outcome(std::string* error) const {
        // Running short wins over damage: a key record with stray bits whose two bytes are not
        // there yet asks for more, and is reported as damaged when it is read again in full.
        if (needMore_) return JournalDecoder::Result::NeedMore;
        if (damaged_) {
            *error = damaged_;
            return JournalDecoder::Result::Damaged;
        }
        return JournalDecoder::Result::Ok;
    }

  private:
    bool Short() {
        needMore_ = true;
        return false;
    }
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    bool needMore_ = false;
    const char* damaged_ = nullptr;
};

// Cut to the longest name ReadName accepts, so a long name cannot make a record that the decoder
// refuses.
void PutName(std::vector<uint8_t>* out, const std::string& name) {
    size_t size = std::min(name.size(), MaxNameBytes);
    PutVarint(out, size);
    out->insert(out->end(), name.begin(), name.begin() + long(size));
}

// Lowest byte first whatever the machine's byte order. File digests and state checksums are
// written this way too.
void PutCrc(std::vector<uint8_t>* out, uint32_t crc) {
    for (size_t i = 0; i < CrcBytes; ++i) out->push_back(uint8_t(crc >> (8 * i)));
}

// Appends the record's bytes to out.
void EncodeRecord(const JournalRecord& record, JournalContext* context, std::vector<uint8_t>* into) {
    // Waits, mouse readings and times of day are written as differences from the context, which
    // moves on with them. Each record must therefore be encoded exactly once and in order, or the
    // decoder's context drifts from this one.
    std::vector<uint8_t>& out = *into;
    uint8_t code = uint8_t(record.kind);
    switch (record.kind) {
    case JournalKind::IdleStep:
    case JournalKind::IdleUntil:
    case JournalKind::FrameWait:
    case JournalKind::Retrace: {
        // A clock that went back counts as no time, since the unsigned difference would wrap. With
        // waits ending at 1000, 1016 and 1032, the last two both took 16 ms, so the third needs no
        // elapsed bytes, and equal bytes are what Add finds repeats by.
        uint64_t elapsed = record.value > context->waitEndMs ? record.value - context->waitEndMs : 0;
        uint8_t low = uint8_t(std::min<uint32_t>(record.ticks, TicksFollow));
        if (record.flag) low |= QuitBit;
        if (elapsed != context->lastElapsedMs) low |= ElapsedFollows;
        out.push_back(uint8_t(code << 4 | low));
        // Exactly 3 ticks also needs the varint, because 3 in the low bits is only the mark.
        if (record.ticks >= TicksFollow) PutVarint(&out, record.ticks);
        if (elapsed != context->lastElapsedMs) PutVarint(&out, elapsed);
        // Moved by what was written, not set to record.value: the decoder can only add up steps,
        // and both must reach the same time when the clock went back.
        context->waitEndMs += elapsed;
        context->lastElapsedMs = elapsed;
        break;
    }
    case JournalKind::KeyWaiting:
    case JournalKind::Printer:
    case JournalKind::DisplayOpen: out.push_back(uint8_t(code << 4 | record.flag)); break;
    case JournalKind::KeyTaken:
        out.insert(out.end(), {uint8_t(code << 4), record.key.character, record.key.scanCode});
        break;
    case JournalKind::Mouse: {
        const MouseDeviceState& now = record.mouse;
        // A reading that changed nothing is the bare tag, which makes a run of such readings a
        // repeat.
        uint8_t low = uint8_t((now.x != context->mouse.x ? MovedX : 0) | (now.y != context->mouse.y ? MovedY : 0) |
                              (now.buttons != context->mouse.buttons ? ButtonsChanged : 0));
        out.push_back(uint8_t(code << 4 | low));
        // Widened to a signed type first, so a move to the left stays negative: 320 to 318 is -2,
        // written as 3.
        if (low & MovedX) PutVarint(&out, ZigZag(int64_t(now.x) - context->mouse.x));
        if (low & MovedY) PutVarint(&out, ZigZag(int64_t(now.y) - context->mouse.y));
        if (low & ButtonsChanged) out.push_back(now.buttons);
        context->mouse = now;
        break;
    }
    case JournalKind::Milliseconds:
        // Measured from the end of the last wait without moving the context, so several readings
        // between two waits are each relative to that same point.
        PutSmall(&out, code, record.value > context->waitEndMs ? record.value - context->waitEndMs : 0);
        break;
    case JournalKind::TimeOfDay:
        // The step is taken modulo a day, with a day added before subtracting to keep the unsigned
        // sum from wrapping at midnight: from the last hundredth of the day to 0 is a step of 1.
        PutSmall(&out, code,
                 (record.value % HundredthsPerDay + HundredthsPerDay - context->timeOfDay) % HundredthsPerDay);
        context->timeOfDay = uint32_t(record.value % HundredthsPerDay);
        break;
    case JournalKind::AudioOpen:
        out.push_back(uint8_t(code << 4 | record.flag));
        if (record.flag) PutVarint(&out, record.value);
        break;
    case JournalKind::End:
        out.push_back(uint8_t(code << 4));
        PutVarint(&out, record.value);
        break;
    case JournalKind::FileRead: {
        // An error number decides first, then the flag. A shipped file is recorded by size and
        // digest alone, any other with its whole contents.
        uint8_t low = record.value != 0 ? ReadMissing : record.flag ? ReadShipped : ReadContents;
        out.push_back(uint8_t(FileCode << 4 | low));
        PutName(&out, record.name);
        if (low == ReadMissing) {
            PutVarint(&out, std::min(record.value, MaxErrorNumber));
        } else if (low == ReadShipped) {
            PutVarint(&out, record.size);
            PutCrc(&out, record.digest);
        } else {
            PutVarint(&out, record.contents.size());
            out.insert(out.end(), record.contents.begin(), record.contents.end());
        }
        break;
    }
    case JournalKind::FileSave:
        out.push_back(uint8_t(FileCode << 4 | Saved));
        PutName(&out, record.name);
        PutVarint(&out, std::min(record.value, MaxErrorNumber));
        break;
    case JournalKind::PlaySettings:
        out.push_back(uint8_t(FileCode << 4 | PlayChanged));
        // The same layout as the end of the header's fields, keys with their length and then
        // flags, so that ReadPlaySettings reads both.
        PutVarint(&out, record.contents.size());
        out.insert(out.end(), record.contents.begin(), record.contents.end());
        PutVarint(&out, record.value);
        break;
    case JournalKind::StateCheck: {
        // The count must fit in the low four bits, so at most 15 checksums are written.
        size_t count = std::min<size_t>(record.checksums.size(), SmallLimit);
        out.push_back(uint8_t(StateCode << 4 | count));
        for (size_t i = 0; i < count; ++i) PutCrc(&out, record.checksums[i]);
        break;
    }
    case JournalKind::KindCount: break;
    }
}

bool ReadName(Reader& in, std::string* name) {
    uint64_t size = 0;
    return in.Varint(&size, MaxNameBytes) && in.Bytes(size, name);
}

// The keys of play and the play flags, as the header and a PlaySettings record hold them.
bool ReadPlaySettings(Reader& in, std::vector<uint8_t>* keys, uint64_t* flags) {
    uint64_t length = 0;
    return in.Varint(&length, MaxPlayKeyBytes) && in.Bytes(length, keys) && in.Varint(flags, PlayFlagsAll);
}

// Failures here and in DecodeBody are not returned but left in the Reader; Decode asks for its
// outcome and drops the half-filled record.
void DecodeFile(Reader& in, uint8_t low, JournalRecord* record, uint8_t version) {
    // The settings of play became a record in version 3, so this code in a version 2 journal is
    // damage.
    if (low >= FileCodeCount || (low == PlayChanged && version < 3))
        return void(in.Bad("a file record of an unknown kind"));
    if (low == PlayChanged) {
        record->kind = JournalKind::PlaySettings;
        ReadPlaySettings(in, &record->contents, &record->value);
        return;
    }
    record->kind = low == Saved ? JournalKind::FileSave : JournalKind::FileRead;
    if (!ReadName(in, &record->name)) return;
    switch (low) {
    case ReadMissing:
    case Saved:
        // The encoder chooses ReadMissing only for a nonzero error number. For a save, 0 is valid.
        if (in.Varint(&record->value, MaxErrorNumber) && low == ReadMissing && record->value == 0)
            in.Bad("a missing file without an error");
        return;
    case ReadShipped: {
        record->flag = true;
        std::vector<uint8_t> crc;
        if (!in.Varint(&record->size, MaxFileBytes) || !in.Bytes(CrcBytes, &crc)) return;
        // Put together lowest byte first, as PutCrc wrote it. The bits are ored in, so the digest
        // must start at zero; Decode passes a new record each time.
        for (size_t i = 0; i < CrcBytes; ++i) record->digest |= uint32_t(crc[i]) << (8 * i);
        return;
    }
    // Only ReadContents is left here, the range of low having been checked at the top.
    default: {
        uint64_t size = 0;
        if (in.Varint(&size, MaxFileBytes)) in.Bytes(size, &record->contents);
        return;
    }
    }
}

// Decodes what follows the tag. It changes the context as it goes, so it must be given a copy that
// the caller keeps only when the whole record was read.
void DecodeBody(Reader& in, uint8_t tag, JournalContext* context, JournalRecord* record, uint8_t version) {
    uint8_t low = tag & 15;
    // In version 1 the codes 14 and 15 fall through to the unknown kind at the end.
    if (tag >> 4 == FileCode && version >= 2) return DecodeFile(in, low, record, version);
    if (tag >> 4 == StateCode && version >= 2) {
        record->kind = JournalKind::StateCheck;
        std::vector<uint8_t> bytes;
        if (low == 0) return void(in.Bad("a state check of nothing"));
        // Fetched in one piece, so no checksum is added from a record that is cut short: 3
        // checksums need 12 bytes.
        if (!in.Bytes(uint64_t(low) * CrcBytes, &bytes)) return;
        for (size_t i = 0; i < bytes.size(); i += CrcBytes)
            record->checksums.push_back(uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 |
                                        uint32_t(bytes[i + 2]) << 16 | uint32_t(bytes[i + 3]) << 24);
        return;
    }
    // Numbers from FileRead on are not used as codes, so they become KindCount, which the switch
    // leaves for the error below it.
    record->kind = tag >> 4 < uint8_t(JournalKind::FileRead) ? JournalKind(tag >> 4) : JournalKind::KindCount;
    switch (record->kind) {
    case JournalKind::IdleStep:
    case JournalKind::IdleUntil:
    case JournalKind::FrameWait:
    case JournalKind::Retrace: {
        // Without ElapsedFollows the wait took as long as the one before, mirroring the encoder.
        uint64_t ticks = low & TicksFollow, elapsed = context->lastElapsedMs;
        if (ticks == TicksFollow && !in.Varint(&ticks, MaxTicksPerWait)) return;
        if ((low & ElapsedFollows) && !in.Varint(&elapsed, UINT32_MAX)) return;
        record->ticks = uint32_t(ticks);
        record->flag = low & QuitBit;
        // The step becomes an absolute time again, and the sum is the base for the clock readings
        // and the next wait.
        context->waitEndMs += elapsed;
        context->lastElapsedMs = elapsed;
        record->value = context->waitEndMs;
        return;
    }
    case JournalKind::KeyWaiting:
    case JournalKind::Printer:
    case JournalKind::DisplayOpen:
        if (low > 1) in.Bad("a flag out of range");
        record->flag = low;
        return;
    case JournalKind::KeyTaken:
        if (low != 0) in.Bad("a key record with stray bits");
        in.Byte(&record->key.character) && in.Byte(&record->key.scanCode);
        return;
    case JournalKind::Mouse: {
        if (low > 7) return void(in.Bad("a mouse record with stray bits"));
        // Starts from the last reading, so a coordinate or the buttons without a bit in the tag
        // keep their value.
        MouseDeviceState mouse = context->mouse;
        uint64_t move;
        if (low & MovedX) {
            // Positions run from 0 to 639, so a move is at most 639 either way, which zigzags to
            // at most 1278. The sum is still checked, since a move in range can lead outside the
            // screen.
            if (!in.Varint(&move, 2 * 640)) return;
            int64_t x = mouse.x + UnZigZag(move);
            if (x < 0 || x > 639) return void(in.Bad("a mouse position out of range"));
            mouse.x = uint16_t(x);
        }
        if (low & MovedY) {
            if (!in.Varint(&move, 2 * 200)) return;
            int64_t y = mouse.y + UnZigZag(move);
            if (y < 0 || y > 199) return void(in.Bad("a mouse position out of range"));
            mouse.y = uint16_t(y);
        }
        // A missing byte also ends up in Bad, which ignores it then, so the outcome is still a
        // request for more.
        if ((low & ButtonsChanged) && (!in.Byte(&mouse.buttons) || mouse.buttons > 7))
            return void(in.Bad("mouse buttons out of range"));
        context->mouse = record->mouse = mouse;
        return;
    }
    case JournalKind::Milliseconds: {
        uint64_t step;
        if (in.Small(low, &step, UINT32_MAX)) record->value = context->waitEndMs + step;
        return;
    }
    case JournalKind::TimeOfDay: {
        uint64_t step;
        if (!in.Small(low, &step, HundredthsPerDay - 1)) return;
        context->timeOfDay = uint32_t((context->timeOfDay + step) % HundredthsPerDay);
        record->value = context->timeOfDay;
        return;
    }
    case JournalKind::AudioOpen:
        if (low > 1) return void(in.Bad("a flag out of range"));
        record->flag = low;
        if (record->flag) in.Varint(&record->value, 1000000);
        return;
    case JournalKind::End:
        if (low != 0) in.Bad("an end record with stray bits");
        in.Varint(&record->value, 255);
        return;
    // Not reached, as the code above turns these numbers into KindCount; they are listed to name
    // every kind in the switch.
    case JournalKind::FileRead:
    case JournalKind::FileSave:
    case JournalKind::StateCheck:
    case JournalKind::PlaySettings:
    case JournalKind::KindCount: break;
    }
    in.Bad("an unknown kind of record");
}

}  // namespace

const char* JournalKindName(JournalKind kind) {
    return kind < JournalKind::KindCount ? KindNames[size_t(kind)] : "an unknown record";
}

// Relies on the four waits being the first kinds, with Retrace the last of them.
bool IsJournalWait(JournalKind kind) { return kind <= JournalKind::Retrace; }

namespace {

// The fields that the headers of all versions share, in the order ReadHeader takes them. Start
// adds the play keys and flags after them.
void EncodeHeader(const JournalHeader& header, std::vector<uint8_t>* out) {
    PutVarint(out, header.startMilliseconds);
    PutVarint(out, header.startTimeOfDay);
    PutVarint(out, header.gameArguments.size());
    for (const std::string& argument : header.gameArguments) {
        PutVarint(out, argument.size());
        out->insert(out->end(), argument.begin(), argument.end());
    }
}

// Seals bytes as a block: their length, them, and a CRC-32 of both.
void PutBlock(const std::vector<uint8_t>& payload, std::vector<uint8_t>* out) {
    // out may already hold earlier bytes, which the checksum must leave out. A payload of 200
    // bytes gives a block of 2 + 200 + 4 = 206.
    size_t start = out->size();
    PutVarint(out, payload.size());
    out->insert(out->end(), payload.begin(), payload.end());
    PutCrc(out, Crc32(out->data() + start, out->size() - start));
}

}  // namespace

// size must be within EncodedRecord::Capacity; Add tests this before the call.
void EncodedRecord::Set(const uint8_t* bytes, size_t size) {
    // Shifted in byte by byte: records are a few bytes, and a copy through
    // memory would stall the load of the words right after.
    words = {size, 0, 0};
    // The lowest byte of the first word is the size, so the record's bytes sit one place further:
    // byte 0 in bits 8 to 15 of words[0], byte 7 at the bottom of words[1].
    for (size_t i = 0; i < size; ++i) words[(i + 1) / 8] |= uint64_t(bytes[i]) << (8 * ((i + 1) % 8));
}

// Returns the magic, the version byte and the sealed header, and resets the encoder. Records still
// held or waiting in block_ from an earlier recording are dropped, so they must be flushed before.
std::vector<uint8_t> JournalEncoder::Start(const JournalHeader& header) {
    std::vector<uint8_t> out(Magic, Magic + 4);
    out.push_back(JournalVersion);
    std::vector<uint8_t> fields;
    EncodeHeader(header, &fields);
    PutVarint(&fields, header.playKeys.size());
    fields.insert(fields.end(), header.playKeys.begin(), header.playKeys.end());
    PutVarint(&fields, header.playFlags);
    PutBlock(fields, &out);
    context_ = JournalContext{};
    // The first wait and time of day are written relative to the header's start values; ReadHeader
    // sets the decoder's context the same way.
    context_.waitEndMs = header.startMilliseconds;
    context_.timeOfDay = header.startTimeOfDay;
    history_.fill(EncodedRecord{});
    next_ = 0;
    runs_.fill(0);
    held_ = period_ = 0;
    block_.clear();
    return out;
}

// Takes one record and appends to out only when a block is full. Until then the bytes wait in
// block_, and repeats only as a count in held_, so a caller that needs them out now must call
// Flush.
void JournalEncoder::Add(const JournalRecord& record, std::vector<uint8_t>* out) {
    large_.clear();
    // Encoded before looking for a repeat, because records are compared by their bytes: two equal
    // steps match though their absolute times differ.
    EncodeRecord(record, &context_, &large_);
    EncodedRecord encoded;
    if (large_.size() <= EncodedRecord::Capacity) encoded.Set(large_.data(), large_.size());
    // A record that did not fit is never equal to one.
    bool repeatable = encoded.Size() > 0 && record.kind != JournalKind::End;
    // Stays 0 when the record continues the current period, since the longer search runs only
    // after that comparison fails.
    int longer = 0;
    if (held_ > 0 && repeatable && (Back(period_) == encoded || (longer = LongerPeriod(encoded)) != 0)) {
        if (longer != 0) period_ = longer;
        ++held_;  // the repeat goes on: mostly one comparison
    } else {
        // The held records come before this one, so they go into the block first. With nothing
        // held this does nothing and the runs keep counting.
        EndRepeat();
        // runs_[p]: how many records up to this one equal the record p
        // before them (counted since the last repeat ended).
        for (int p = 1; p <= MaxPeriod; ++p) runs_[p] = repeatable && Back(p) == encoded ? runs_[p] + 1 : 0;
        int period = 0;  // the shortest that this record repeats
        // One match is enough to start holding: in A B A the second A matches at distance 2, so
        // period 2 begins with one record held. EndRepeat decides later whether it paid.
        for (int p = 1; p <= MaxPeriod && period == 0; ++p)
            if (runs_[p] >= 1) period = p;
        if (period == 0) {
            block_.insert(block_.end(), large_.begin(), large_.end());
        } else {
            heldSinceMs_ = context_.waitEndMs;
            period_ = period;
            held_ = 1;
        }
    }
    // Held records enter the history too, so Back(period_) stays the right one to compare with.
    // This must come before the EndRepeat below, which takes the held bytes from the history, this
    // record's included.
    history_[size_t(next_)] = encoded;
    next_ = (next_ + 1) % MaxPeriod;
    // A repeat is cut off by count and by recorded time, so that a long quiet stretch still
    // reaches the output.
    if (held_ >= RepeatLimit || (held_ > 0 && context_.waitEndMs >= heldSinceMs_ + HoldMilliseconds)) EndRepeat();
    if (block_.size() >= BlockBytes) Seal(out);
}

// Looks for a longer period that explains the held records and the new one. In A A B A A B the
// fourth record starts period 2, the fifth breaks it, but both equal the record three before them,
// so the repeat goes on with period 3. The bound on p keeps Back(k + p) within the MaxPeriod
// records of history.
int JournalEncoder::LongerPeriod(const EncodedRecord& record) const {
    for (int p = period_ + 1; p <= MaxPeriod - held_; ++p) {
        bool repeats = Back(p) == record;
        for (int k = 1; k <= held_ && repeats; ++k) repeats = Back(k) == Back(k + p);
        if (repeats) return p;
    }
    return 0;
}

// In this order, because ending the repeat writes into the block that is then sealed.
void JournalEncoder::Flush(std::vector<uint8_t>* out) {
    EndRepeat();
    Seal(out);
}

// Writes the held records as whole cycles plus a remainder. 7 held with period 3 are 2 cycles and
// 1 left over: D2 02 (the period is stored less one), then the last record itself.
void JournalEncoder::EndRepeat() {
    if (held_ == 0) return;
    int cycles = held_ / period_, leftover = held_ % period_;
    std::vector<uint8_t> repeat;
    PutSmall(&repeat, RepeatCode, uint64_t(period_ - 1));
    PutVarint(&repeat, uint64_t(cycles));
    size_t cycleBytes = 0;  // the held records repeat, so the last period of them stands for each
    for (int p = 1; p <= period_; ++p) cycleBytes += Back(p).Size();
    size_t literal = size_t(cycles) * cycleBytes;
    // A short repeat costs more than the records themselves.
    if (cycles > 0 && repeat.size() < literal)
        block_.insert(block_.end(), repeat.begin(), repeat.end());
    else
        leftover = held_;
    // Oldest first, so they come out in the order they happened; when the repeat did not pay, this
    // writes all the held records.
    for (int p = leftover; p >= 1; --p) block_.insert(block_.end(), Back(p).Bytes(), Back(p).Bytes() + Back(p).Size());
    held_ = period_ = 0;
    // The runs were not followed during the repeat; they start again.
    runs_.fill(0);
}

void JournalEncoder::Seal(std::vector<uint8_t>* out) {
    // An empty block must not be written, as Unwrap treats one as damage.
    if (block_.empty()) return;
    PutBlock(block_, out);
    block_.clear();
}

// Until it returns Ok, *used stays 0 and the caller calls again with the same bytes and more after
// them. Success resets the decoder for the first record.
JournalDecoder::Result JournalDecoder::ReadHeader(const uint8_t* data, size_t size, size_t* used, JournalHeader* header,
                                                  std::string* error) {
    *used = 0;
    Reader in(data, size);
    for (char expected : Magic) {
        uint8_t byte;
        // A wrong byte is refused at once, even if the rest has not arrived; missing bytes are
        // left for the outcome check further down.
        if (in.Byte(&byte) && byte != uint8_t(expected)) {
            *error = "not a Keldoran journal";
            return Result::Damaged;
        }
    }
    uint8_t version = 0;
    if (in.Byte(&version) && (version < JournalOldestVersion || version > JournalVersion)) {
        *error = "a journal of version " + std::to_string(version) + ", this program reads versions " +
                 std::to_string(JournalOldestVersion) + " to " + std::to_string(JournalVersion);
        return Result::Damaged;
    }
    if (in.Outcome(error) != Result::Ok) return Result::NeedMore;
    // Unwrap appends to payload_ and places its block by taken_, so both are set again on each
    // attempt. Here taken_ is 5, the magic and the version byte.
    version_ = version;
    taken_ = offset_ = in.Used();
    payload_.clear();
    payloadAt_ = 0;
    const uint8_t* fields = data + in.Used();
    size_t fieldsSize = size - in.Used(), blockUsed = 0;
    if (version >= 2) {
        Result unwrapped = Unwrap(fields, fieldsSize, &blockUsed, error);
        if (unwrapped != Result::Ok) {
            if (unwrapped == Result::Damaged) *error = "a damaged header: " + *error;
            return unwrapped;
        }
        fields = payload_.data();
        fieldsSize = payload_.size();
    }
    Reader header_in(fields, fieldsSize);
    uint64_t timeOfDay = 0, count = 0, length = 0;
    JournalHeader read;
    read.version = version;
    // A failure ends the chain and leaves count at 0, so no arguments are read; the Reader
    // remembers why.
    header_in.Varint(&read.startMilliseconds, UINT64_MAX / 2) && header_in.Varint(&timeOfDay, HundredthsPerDay - 1) &&
        header_in.Varint(&count, MaxArguments);
    for (uint64_t i = 0; i < count && header_in.Varint(&length, MaxArgumentBytes); ++i) {
        std::string argument;
        if (!header_in.Bytes(length, &argument)) break;
        read.gameArguments.push_back(argument);
    }
    uint64_t playFlags = 0;
    // Version 3 has keys and flags, version 2 only keys, version 1 neither.
    bool played = version >= 3 ? ReadPlaySettings(header_in, &read.playKeys, &playFlags)
                               : version >= 2 && header_in.Varint(&length, MaxPlayKeyBytes) &&
                                     header_in.Bytes(length, &read.playKeys);
    // Only versions with a block can be checked for leftovers; in version 1 the records follow the
    // fields directly.
    if (played && header_in.Used() != fieldsSize) header_in.Bad("stray bytes");
    read.playFlags = uint8_t(playFlags);
    Result result = header_in.Outcome(error);
    // A version 2 header's block is whole, so running short inside it is damage.
    if (version >= 2 && result == Result::NeedMore) {
        result = Result::Damaged;
        *error = "a field cut short";
    }
    if (result != Result::Ok) {
        if (result == Result::Damaged) *error = "a damaged header: " + *error;
        return result;
    }
    read.startTimeOfDay = uint32_t(timeOfDay);
    *header = read;
    *used = in.Used() + (version >= 2 ? blockUsed : header_in.Used());
    taken_ = *used;
    // The header's block holds no records, so reading them starts with an empty payload and the
    // next block.
    payload_.clear();
    payloadAt_ = 0;
    context_ = JournalContext{};
    context_.waitEndMs = read.startMilliseconds;
    context_.timeOfDay = read.startTimeOfDay;
    kept_ = next_ = 0;
    repeatLeft_ = 0;
    endSeen_ = false;
    return Result::Ok;
}

// Checks one block and appends its payload to payload_. With too few bytes it takes none, and the
// caller offers the block again from its start. offset_ marks where the block begins, even on
// failure.
JournalDecoder::Result JournalDecoder::Unwrap(const uint8_t* data, size_t size, size_t* used, std::string* error) {
    *used = 0;
    offset_ = taken_;
    Reader in(data, size);
    uint64_t length = 0;
    if (in.Varint(&length, MaxBlockBytes) && length == 0) in.Bad("an empty block");
    size_t lengthBytes = in.Used();
    std::vector<uint8_t> crc;
    if (in.Outcome(error) == Result::Ok) {
        size_t start = payload_.size();
        if (in.Bytes(length, &payload_) && in.Bytes(CrcBytes, &crc)) {
            uint32_t stored = 0;
            for (size_t i = 0; i < CrcBytes; ++i) stored |= uint32_t(crc[i]) << (8 * i);
            // Taken over the bytes as they came, so that the length is covered along with the
            // payload.
            if (Crc32(data, lengthBytes + size_t(length)) != stored)
                in.Bad("a block whose checksum does not match its bytes");
        }
        // The payload was appended before its checksum was known, so it is taken back when that is
        // missing or wrong.
        if (in.Outcome(error) != Result::Ok) payload_.resize(start);
    }
    Result result = in.Outcome(error);
    if (result == Result::Ok) {
        *used = in.Used();
        taken_ += *used;
    }
    return result;
}

// The caller must skip *used bytes whatever the result. It can be 0 with Ok, when the record came
// from a repeat or an earlier block, and above 0 with NeedMore, when a block was taken but ends
// before a whole record.
JournalDecoder::Result JournalDecoder::Next(const uint8_t* data, size_t size, size_t* used, JournalRecord* record,
                                            std::string* error) {
    *used = 0;
    if (version_ < 2) {
        uint64_t at = taken_;
        Result result = Decode(data, size, used, record, error);
        // Records unfolded from a repeat use no bytes, so offset_ stays at the repeat they came
        // from.
        if (*used > 0 || result == Result::Damaged) offset_ = at;
        taken_ += *used;
        return result;
    }
    // The unread tail stays in front of the next block's payload, so a record may also run across
    // two blocks.
    for (;;) {
        size_t took = 0;
        Result result = Decode(payload_.data() + payloadAt_, payload_.size() - payloadAt_, &took, record, error);
        payloadAt_ += took;
        if (result != Result::NeedMore) return result;
        // Not a whole record in what is unwrapped: the next block.
        payload_.erase(payload_.begin(), payload_.begin() + long(payloadAt_));
        payloadAt_ = 0;
        size_t blockUsed = 0;
        result = Unwrap(data + *used, size - *used, &blockUsed, error);
        *used += blockUsed;
        if (result != Result::Ok) return result;
    }
}

void JournalDecoder::Keep(const uint8_t* bytes, size_t size) {
    std::vector<uint8_t>& slot = history_[next_];
    // A repeat of the oldest record kept reads the slot it goes back into.
    if (slot.data() != bytes) slot.assign(bytes, bytes + size);
    // Once the ring is full, next_ is the oldest slot. kept_ limits how far back a repeat may
    // reach before that.
    next_ = (next_ + 1) % History;
    kept_ = std::min(kept_ + 1, History);
}

// Gives one record a call. A repeat is read once and unfolded over later calls through
// repeatLeft_, and the decoder's state moves on only when a record was read whole.
JournalDecoder::Result JournalDecoder::Decode(const uint8_t* data, size_t size, size_t* used, JournalRecord* record,
                                              std::string* error) {
    *used = 0;
    // Applies even without further bytes, so after an End record there must be no more calls.
    if (endSeen_) {
        *error = "records after the end";
        return Result::Damaged;
    }
    const std::vector<uint8_t>* bytes = nullptr;
    uint64_t unfolding = 0;  // records still to unfold once this one is read
    // Each unfolded record goes back into the history, so the same distance always finds the next
    // one of the cycle.
    if (repeatLeft_ > 0) {
        unfolding = repeatLeft_ - 1;
        bytes = &Back(size_t(repeatPeriod_));
    } else {
        if (size == 0) return Result::NeedMore;
        uint8_t tag = data[0];
        if (tag >> 4 == RepeatCode) {
            Reader in(data + 1, size - 1);
            uint64_t cycles = 0, period = 0;
            // The period is stored less one, and must not reach back past the records kept so far.
            if (in.Small(tag & 15, &period, MaxPeriod - 1) && ++period > kept_)
                in.Bad("a repeat of records that are not there");
            else if (in.Varint(&cycles, MaxRepeatCount) && cycles == 0)
                in.Bad("a repeat of no records");
            Result result = in.Outcome(error);
            if (result != Result::Ok) return result;
            *used = 1 + in.Used();
            repeatPeriod_ = int(period);
            // Two records repeated for 3 cycles unfold to 6; this call gives the first, leaving 5.
            // The check for zero cycles above keeps this from wrapping.
            unfolding = cycles * period - 1;
            bytes = &Back(size_t(period));
        }
    }
    // A record is decoded from its bytes each time, a repeated one too, so
    // that it means the same relative to what came before. A file record
    // is kept as its tag alone, and a repeat of it is damage.
    const uint8_t* from = bytes ? bytes->data() : data;
    size_t available = bytes ? bytes->size() : size;
    if (bytes && from[0] >> 4 == FileCode) {
        *error = "a repeat of a file record";
        return Result::Damaged;
    }
    Reader in(from + 1, available - 1);
    // Decoded against a copy, so a record that is cut short can be read again without counting its
    // time or mouse move twice.
    JournalContext context = context_;
    JournalRecord decoded;
    DecodeBody(in, from[0], &context, &decoded, version_);
    Result result = in.Outcome(error);
    if (result != Result::Ok) {
        if (result == Result::NeedMore && bytes) *used = 0;  // the repeat is read again with more bytes
        return result;
    }
    context_ = context;
    repeatLeft_ = unfolding;
    if (!bytes) {
        *used = 1 + in.Used();
        // This keeps file contents, which may be up to 64 MiB, out of the history while the record
        // still takes its place in the count of distances.
        Keep(data, from[0] >> 4 == FileCode ? 1 : *used);
    } else {
        Keep(bytes->data(), bytes->size());
    }
    endSeen_ = decoded.kind == JournalKind::End;
    *record = std::move(decoded);
    return Result::Ok;
}
