#include "sound/player.h"
#include <algorithm>
#include "sound/channels.h"
#include "sound/kit_state.h"

namespace {

constexpr int RowsPerPattern = 64;
constexpr int MaxChannels = 16;

const ModuleRecord* Module;
int OrderCount, ChannelCount;
int Order, Row, Tick;
int Speed, Tempo;
int TickRemainder;       // keeps tick lengths exact over time at any tempo
int FramesToTick;        // what is left of the current tick
const uint8_t* Pattern;  // the current order's block, or nullptr: empty rows
uint32_t PatternLength;
uint32_t RowAt;           // where the current row starts in the block
int JumpOrder, BreakRow;  // -1: none this row
int ShownOrder, ShownRow;

uint8_t OrderEntry(int order) { return Module->SongHeader[SongOrderList + order]; }

// The first order from order on (wrapping) that names a pattern, or -1.
int PlayableOrder(int order) {
    for (int i = 0; i < OrderCount; ++i) {
        int o = (order + i) % OrderCount;
        if (OrderEntry(o) < 128) return o;
    }
    return -1;
}

// Reads one entry at at; false after the row's closing 0 byte, or where the
// block ends before the entry does.
bool ReadEntry(uint32_t& at, uint8_t& flags, RowEntry& e) {
    if (at >= PatternLength) return false;
    flags = Pattern[at++];
    if (flags == 0) return false;
    uint32_t need = (flags >> 7 & 1) + (flags >> 6 & 1) + (flags >> 5 & 1) + (flags >> 4 & 1) * 2;
    if (PatternLength - at < need) {
        at = PatternLength;
        return false;
    }
    e = RowEntry{};
    if ((e.HasNote = flags & 0x80)) e.Note = Pattern[at++];
    if ((e.HasInstrument = flags & 0x40)) e.Instrument = Pattern[at++];
    if ((e.HasVolume = flags & 0x20)) e.Volume = Pattern[at++];
    if ((e.HasEffect = flags & 0x10)) {
        e.Command = Pattern[at++];
        e.Param = Pattern[at++];
    }
    return true;
}

void SkipRow(uint32_t& at) {
    uint8_t flags = 0;
    RowEntry e;
    while (ReadEntry(at, flags, e)) {}
}

// Positions the reader at row of order (order -1: nothing playable).
void EnterRow(int order, int row) {
    Order = order;
    Row = row;
    Pattern = nullptr;
    PatternLength = 0;
    RowAt = 2;
    if (order < 0) return;
    const uint8_t* block = Module->PatternTable[OrderEntry(order)];
    if (!block) return;
    Pattern = block;
    PatternLength = uint32_t(block[0] | block[1] << 8);
    for (int r = 0; r < row; ++r) SkipRow(RowAt);
}

void GlobalEffect(const RowEntry& e) {
    switch (e.Command) {
    case FxJump:
        if (e.Param < 128) JumpOrder = e.Param;
        break;
    case FxBreak: {
        int row = (e.Param >> 4) * 10 + (e.Param & 15);
        BreakRow = row < RowsPerPattern ? row : 0;
        break;
    }
    case FxSpeed:
        if (e.Param >= 32)
            Tempo = e.Param;
        else if (e.Param > 0)
            Speed = e.Param;
        break;
    default: break;
    }
}

// Tick 0: every entry of the row.
void ReadRow() {
    ShownOrder = Order;
    ShownRow = Row;
    RowEntry entries[MaxChannels] = {};
    uint32_t at = RowAt;
    uint8_t flags = 0;
    RowEntry e;
    while (ReadEntry(at, flags, e)) {
        int channel = flags & 15;
        if (channel < ChannelCount) entries[channel] = e;
    }
    RowAt = at;
    JumpOrder = BreakRow = -1;
    for (int c = 0; c < ChannelCount; ++c)
        if (entries[c].HasEffect) GlobalEffect(entries[c]);
    for (int c = 0; c < std::min(ChannelCount, KitVoices); ++c) ChannelRowStart(c, entries[c], Module, Speed);
}

void NextRow() {
    if (JumpOrder >= 0 || BreakRow >= 0) {
        int order = JumpOrder >= 0 ? (JumpOrder < OrderCount ? JumpOrder : 0) : Order + 1;
        EnterRow(PlayableOrder(order % OrderCount), std::max(BreakRow, 0));
    } else if (Row + 1 < RowsPerPattern) {
        ++Row;
    } else {
        EnterRow(Order < 0 ? -1 : PlayableOrder((Order + 1) % OrderCount), 0);
    }
}

int TickFrames() {
    int whole = KitRate * 5 + TickRemainder;
    TickRemainder = whole % (2 * Tempo);
    return std::max(1, whole / (2 * Tempo));
}

}  // namespace

void BuildPlayerTables() { BuildNotePeriods(); }

void PlayerStart(const ModuleRecord* module) {
    Module = module;
    const uint8_t* song = module->SongHeader;
    // Values that refer to nothing are brought into range rather than refused.
    OrderCount = std::clamp<int>(song[SongOrderCount], 1, 128);
    ChannelCount = std::min<int>(song[SongChannelCount], MaxChannels);
    Speed = std::clamp<int>(song[SongInitialSpeed], 1, 31);
    Tempo = std::max<int>(song[SongInitialTempo], 32);
    Tick = 0;
    TickRemainder = 0;
    FramesToTick = 0;
    JumpOrder = BreakRow = -1;
    ChannelsReset(module);
    EnterRow(PlayableOrder(0), 0);
    ShownOrder = Order;
    ShownRow = 0;
}

void PlayerStop() {
    Module = nullptr;
    for (int v = 0; v < KitVoices; ++v)
        if (Voices[v].Music) VoiceCut(v);
}

const ModuleRecord* PlayerModule() { return Module; }

namespace {

// Runs one tick and returns its length in output frames.
int RunTick() {
    if (Tick == 0) {
        ReadRow();
    } else {
        for (int c = 0; c < std::min(ChannelCount, KitVoices); ++c) ChannelTick(c, Tick, Module);
    }
    for (int c = 0; c < std::min(ChannelCount, KitVoices); ++c) ChannelOutput(c, Tick);
    int frames = TickFrames();
    if (++Tick >= Speed) {
        Tick = 0;
        NextRow();
    }
    return frames;
}

}  // namespace

int PlayerStep(int frames) {
    if (FramesToTick <= 0) FramesToTick = RunTick();
    int n = std::min(frames, FramesToTick);
    FramesToTick -= n;
    return n;
}

int PlayerOrder() { return ShownOrder; }
int PlayerRow() { return ShownRow; }
