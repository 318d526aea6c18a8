// Records as bytes: a tag byte (the kind in the high four bits, a small value
// in the low four) and, for some, varints after it.
#include "platform/journal/journal_codec.h"

#include <algorithm>

#include "platform/clock.h"

namespace {

constexpr char Magic[4] = {'K', 'L', 'J', 'N'};
constexpr uint8_t RepeatCode = 13;
constexpr int MaxPeriod = JournalEncoder::MaxPeriod;
constexpr size_t HistoryKept = MaxPeriod;  // a repeat reaches this far back
constexpr uint64_t MaxRepeatCount = 1u << 20;
constexpr uint64_t MaxTicksPerWait = 1u << 20;
constexpr size_t MaxArguments = 64, MaxArgumentBytes = 4096;
constexpr uint8_t SmallLimit = 15;  // low nibble 15: the value follows as a varint
constexpr uint8_t TicksFollow = 3, QuitBit = 4, ElapsedFollows = 8;
constexpr uint8_t MovedX = 1, MovedY = 2, ButtonsChanged = 4;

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
                                 "the end of the game"};
static_assert(sizeof KindNames / sizeof KindNames[0] == size_t(JournalKind::KindCount));

void PutVarint(std::vector<uint8_t>* out, uint64_t value) {
    while (value >= 0x80) {
        out->push_back(uint8_t(value | 0x80));
        value >>= 7;
    }
    out->push_back(uint8_t(value));
}

// The tag with a small value in it, or 15 and the value after it.
void PutSmall(std::vector<uint8_t>* out, uint8_t code, uint64_t value) {
    if (value < SmallLimit) {
        out->push_back(uint8_t(code << 4 | value));
    } else {
        out->push_back(uint8_t(code << 4 | SmallLimit));
        PutVarint(out, value);
    }
}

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
    bool Small(uint8_t low, uint64_t* value, uint64_t limit) {
        if (low < SmallLimit) {
            *value = low;
            return true;
        }
        return Varint(value, limit);
    }
    bool Bad(const char* what) {
        if (!damaged_ && !needMore_) damaged_ = what;
        return false;
    }
    size_t Used() const { return at_; }
    JournalDecoder::Result Outcome(std::string* error) const {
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

std::vector<uint8_t> EncodeRecord(const JournalRecord& record, JournalContext* context) {
    std::vector<uint8_t> out;
    uint8_t code = uint8_t(record.kind);
    switch (record.kind) {
    case JournalKind::IdleStep:
    case JournalKind::IdleUntil:
    case JournalKind::FrameWait:
    case JournalKind::Retrace: {
        uint64_t elapsed = record.value > context->waitEndMs ? record.value - context->waitEndMs : 0;
        uint8_t low = uint8_t(std::min<uint32_t>(record.ticks, TicksFollow));
        if (record.flag) low |= QuitBit;
        if (elapsed != context->lastElapsedMs) low |= ElapsedFollows;
        out.push_back(uint8_t(code << 4 | low));
        if (record.ticks >= TicksFollow) PutVarint(&out, record.ticks);
        if (elapsed != context->lastElapsedMs) PutVarint(&out, elapsed);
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
        uint8_t low = uint8_t((now.x != context->mouse.x ? MovedX : 0) | (now.y != context->mouse.y ? MovedY : 0) |
                              (now.buttons != context->mouse.buttons ? ButtonsChanged : 0));
        out.push_back(uint8_t(code << 4 | low));
        if (low & MovedX) PutVarint(&out, ZigZag(int64_t(now.x) - context->mouse.x));
        if (low & MovedY) PutVarint(&out, ZigZag(int64_t(now.y) - context->mouse.y));
        if (low & ButtonsChanged) out.push_back(now.buttons);
        context->mouse = now;
        break;
    }
    case JournalKind::Milliseconds:
        PutSmall(&out, code, record.value > context->waitEndMs ? record.value - context->waitEndMs : 0);
        break;
    case JournalKind::TimeOfDay:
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
    case JournalKind::KindCount: break;
    }
    return out;
}

void DecodeBody(Reader& in, uint8_t tag, JournalContext* context, JournalRecord* record) {
    uint8_t low = tag & 15;
    record->kind = JournalKind(tag >> 4);
    switch (record->kind) {
    case JournalKind::IdleStep:
    case JournalKind::IdleUntil:
    case JournalKind::FrameWait:
    case JournalKind::Retrace: {
        uint64_t ticks = low & TicksFollow, elapsed = context->lastElapsedMs;
        if (ticks == TicksFollow && !in.Varint(&ticks, MaxTicksPerWait)) return;
        if ((low & ElapsedFollows) && !in.Varint(&elapsed, UINT32_MAX)) return;
        record->ticks = uint32_t(ticks);
        record->flag = low & QuitBit;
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
        MouseDeviceState mouse = context->mouse;
        uint64_t move;
        if (low & MovedX) {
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
    case JournalKind::KindCount: break;
    }
    in.Bad("an unknown kind of record");
}

}  // namespace

const char* JournalKindName(JournalKind kind) {
    return kind < JournalKind::KindCount ? KindNames[size_t(kind)] : "an unknown record";
}

bool IsJournalWait(JournalKind kind) { return kind <= JournalKind::Retrace; }

std::vector<uint8_t> JournalEncoder::Start(const JournalHeader& header) {
    std::vector<uint8_t> out(Magic, Magic + 4);
    out.push_back(JournalVersion);
    PutVarint(&out, header.startMilliseconds);
    PutVarint(&out, header.startTimeOfDay);
    PutVarint(&out, header.gameArguments.size());
    for (const std::string& argument : header.gameArguments) {
        PutVarint(&out, argument.size());
        out.insert(out.end(), argument.begin(), argument.end());
    }
    context_ = JournalContext{};
    context_.waitEndMs = header.startMilliseconds;
    context_.timeOfDay = header.startTimeOfDay;
    history_.clear();
    runs_.fill(0);
    held_ = period_ = 0;
    return out;
}

void JournalEncoder::Add(const JournalRecord& record, std::vector<uint8_t>* out) {
    std::vector<uint8_t> bytes = EncodeRecord(record, &context_);
    // runs_[p]: how many records up to this one equal the record p before them.
    for (int p = 1; p <= MaxPeriod; ++p)
        runs_[p] = size_t(p) <= history_.size() && bytes == history_[history_.size() - size_t(p)] ? runs_[p] + 1 : 0;
    int period = 0;  // the shortest that explains the held records and this one
    for (int p = 1; p <= MaxPeriod && period == 0 && record.kind != JournalKind::End; ++p)
        if (runs_[p] >= uint32_t(held_ + 1)) period = p;
    if (period == 0) {
        Flush(out);
        for (int p = 1; p <= MaxPeriod && period == 0 && record.kind != JournalKind::End; ++p)
            if (runs_[p] >= 1) period = p;
    }
    if (period == 0) {
        out->insert(out->end(), bytes.begin(), bytes.end());
    } else {
        if (held_ == 0) heldSinceMs_ = context_.waitEndMs;
        period_ = period;
        ++held_;
    }
    history_.push_back(std::move(bytes));
    if (history_.size() > HistoryKept) history_.pop_front();
    if (held_ >= RepeatLimit || (held_ > 0 && context_.waitEndMs >= heldSinceMs_ + HoldMilliseconds)) Flush(out);
}

void JournalEncoder::Flush(std::vector<uint8_t>* out) {
    if (held_ == 0) return;
    int cycles = held_ / period_, leftover = held_ % period_;
    std::vector<uint8_t> repeat;
    PutSmall(&repeat, RepeatCode, uint64_t(period_ - 1));
    PutVarint(&repeat, uint64_t(cycles));
    size_t cycleBytes = 0;  // the held records repeat, so the last period of them stands for each
    for (size_t i = history_.size() - size_t(period_); i < history_.size(); ++i) cycleBytes += history_[i].size();
    size_t literal = size_t(cycles) * cycleBytes;
    // A short repeat costs more than the records themselves.
    if (cycles > 0 && repeat.size() < literal)
        out->insert(out->end(), repeat.begin(), repeat.end());
    else
        leftover = held_;
    for (size_t i = history_.size() - size_t(leftover); i < history_.size(); ++i)
        out->insert(out->end(), history_[i].begin(), history_[i].end());
    held_ = period_ = 0;
}

JournalDecoder::Result JournalDecoder::ReadHeader(const uint8_t* data, size_t size, size_t* used, JournalHeader* header,
                                                  std::string* error) {
    Reader in(data, size);
    for (char expected : Magic) {
        uint8_t byte;
        if (in.Byte(&byte) && byte != uint8_t(expected)) {
            *error = "not a Keldoran journal";
            return Result::Damaged;
        }
    }
    uint8_t version = 0;
    if (in.Byte(&version) && version != JournalVersion) {
        *error = "a journal of version " + std::to_string(version) + ", this program reads version " +
                 std::to_string(JournalVersion);
        return Result::Damaged;
    }
    uint64_t timeOfDay = 0, count = 0, length = 0;
    JournalHeader read;
    in.Varint(&read.startMilliseconds, UINT64_MAX / 2) && in.Varint(&timeOfDay, HundredthsPerDay - 1) &&
        in.Varint(&count, MaxArguments);
    for (uint64_t i = 0; i < count && in.Varint(&length, MaxArgumentBytes); ++i) {
        std::string argument;
        for (uint64_t k = 0; k < length; ++k) {
            uint8_t byte;
            if (!in.Byte(&byte)) break;
            argument += char(byte);
        }
        read.gameArguments.push_back(argument);
    }
    Result result = in.Outcome(error);
    if (result != Result::Ok) {
        if (result == Result::Damaged) *error = "a damaged header: " + *error;
        return result;
    }
    read.startTimeOfDay = uint32_t(timeOfDay);
    *header = read;
    *used = in.Used();
    context_ = JournalContext{};
    context_.waitEndMs = read.startMilliseconds;
    context_.timeOfDay = read.startTimeOfDay;
    history_.clear();
    repeatLeft_ = 0;
    endSeen_ = false;
    return Result::Ok;
}

JournalDecoder::Result JournalDecoder::Next(const uint8_t* data, size_t size, size_t* used, JournalRecord* record,
                                            std::string* error) {
    *used = 0;
    if (endSeen_) {
        *error = "records after the end";
        return Result::Damaged;
    }
    const std::vector<uint8_t>* bytes = nullptr;
    std::vector<uint8_t> fresh;
    if (repeatLeft_ > 0) {
        --repeatLeft_;
        fresh = history_[history_.size() - size_t(repeatPeriod_)];
        bytes = &fresh;
    } else {
        if (size == 0) return Result::NeedMore;
        uint8_t tag = data[0];
        if (tag >> 4 == RepeatCode) {
            Reader in(data + 1, size - 1);
            uint64_t cycles = 0, period = 0;
            if (in.Small(tag & 15, &period, MaxPeriod - 1) && ++period > history_.size())
                in.Bad("a repeat of records that are not there");
            else if (in.Varint(&cycles, MaxRepeatCount) && cycles == 0)
                in.Bad("a repeat of no records");
            Result result = in.Outcome(error);
            if (result != Result::Ok) return result;
            *used = 1 + in.Used();
            repeatPeriod_ = int(period);
            repeatLeft_ = cycles * period - 1;
            fresh = history_[history_.size() - size_t(period)];
            bytes = &fresh;
        }
    }
    // A record is decoded from its bytes each time, a repeated one too, so
    // that it means the same relative to what came before.
    const uint8_t* from = bytes ? bytes->data() : data;
    size_t available = bytes ? bytes->size() : size;
    Reader in(from + 1, available - 1);
    JournalContext context = context_;
    JournalRecord decoded;
    DecodeBody(in, from[0], &context, &decoded);
    Result result = in.Outcome(error);
    if (result != Result::Ok) return result;
    context_ = context;
    if (!bytes) {
        *used = 1 + in.Used();
        fresh.assign(data, data + *used);
    }
    history_.push_back(std::move(fresh));
    if (history_.size() > HistoryKept) history_.pop_front();
    endSeen_ = decoded.kind == JournalKind::End;
    *record = decoded;
    return Result::Ok;
}
