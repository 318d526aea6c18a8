/*
 * Turns pattern rows into pitch, volume and pan for the music voices. ChannelRowStart takes in a
 * row on tick 0, ChannelTick carries its effects through the later ticks, and ChannelOutput passes
 * the result to the voice of the same number. Slides change the stored period and volume for good,
 * while vibrato, arpeggio and tremolo only bend the copies made for output. BuildNotePeriods must
 * have filled the tables before a note or slide is processed.
 */
#include "sound/channels.h"
#include <algorithm>
#include <cmath>

namespace {

// HasEffect, Command, Param and the tick fields are set anew for a row. The speeds, depths, wave
// positions and OffsetMemory outlast it, so that a later effect with a zero parameter can go on
// with them.
struct Channel {
    const SampleRecord* Sample;
    uint16_t Rate;   // C2Rate of the sample that the last note started
    int Volume;      // 0..64
    int Pan;         // 0..128
    int32_t Period;  // 0: no note yet
    int Finetune;    // -8..7
    int32_t PortaTarget;
    int PortaSpeed;
    int VibratoSpeed, VibratoDepth, VibratoPos;
    int TremoloSpeed, TremoloDepth, TremoloPos;
    int OffsetMemory;
    uint8_t Command, Param;  // the row's effect; Param 0 with Command 0: none
    bool HasEffect;
    int CutTick, RetriggerTicks, DelayTick;
    RowEntry Delayed;
};

Channel Channels[KitVoices];

constexpr int PeriodScale = 16;
constexpr int32_t ReferencePeriod = 428 * PeriodScale;
constexpr int ReferenceNote = 49;
constexpr int NoteCount = 96;
constexpr uint32_t RateOfPeriods = 8363;

int32_t NotePeriods[16][NoteCount + 1];  // [finetune + 8][note]
int32_t SemitoneFactors[16];             // 2^(-n/12) in 16.16

// The classic tracker vibrato and tremolo sine, a quarter wave doubled.
constexpr uint8_t Sine[32] = {0,   24,  49,  74,  97,  120, 141, 161, 180, 197, 212, 224, 235, 244, 250, 253,
                              255, 253, 250, 244, 235, 224, 212, 197, 180, 161, 141, 120, 97,  74,  49,  24};

// Both limits come from the finetune 0 line, index 8: note 96 gives 453 and note 1 gives 109568.
// Slides stop there.
int32_t MinPeriod() { return NotePeriods[8][NoteCount]; }
int32_t MaxPeriod() { return NotePeriods[8][1]; }

// Positive in the first half of the wave, negative in the second.
int Wave(int pos, int depth) {
    // The low five bits pick the magnitude and bit 5 the sign: at depth 4, position 16 gives 1020
    // and position 48 gives -1020.
    int value = Sine[pos & 31] * depth;
    return (pos & 32) ? -value : value;
}

bool IsTonePorta(uint8_t command) { return command == FxTonePorta || command == FxTonePortaSlide; }

void VolumeSlide(Channel& ch, uint8_t param) {
    // A nonzero upper digit wins: 0x32 raises the volume by 3 and ignores the 2.
    int up = param >> 4, down = param & 15;
    ch.Volume = std::clamp(up ? ch.Volume + up : ch.Volume - down, 0, 64);
}

// Periods are kept as for a sample at RateOfPeriods: a note of a sample at
// twice that rate has half the period. So a slide or a vibrato of so many
// period units moves the same pitch distance whatever the sample's rate.
int32_t PeriodAtRate(int32_t notePeriod, uint16_t rate) {
    // At a rate of 16726, period 6848 becomes 3424. A rate of 0 would divide by zero, so the
    // period passes through unchanged and ChannelOutput mutes the voice.
    return rate ? int32_t(int64_t(notePeriod) * RateOfPeriods / rate) : notePeriod;
}

void Trigger(int c, Channel& ch, uint32_t offset) {
    VoiceStart(c, ch.Sample, offset, true);
    ch.Rate = ch.Sample->C2Rate;
    ch.VibratoPos = 0;
    ch.TremoloPos = 0;
}

// The note, instrument and volume of an entry, on the tick they fall on.
void ApplyEntry(int c, Channel& ch, const RowEntry& e, const ModuleRecord* module) {
    // The order matters: the instrument brings its sample and default volume, the note needs that
    // sample's rate, and the entry's own volume then overrides the default. An instrument without
    // a note changes the volume at once, but its sample is heard only from the next trigger.
    if (e.HasInstrument && e.Instrument >= 1 && e.Instrument <= MaxInstruments) {
        const SampleRecord* sample = module->InstrumentTable[e.Instrument - 1];
        if (sample) {
            ch.Sample = sample;
            ch.Volume = std::min<int>(sample->SampleVolume, 64);
        }
    }
    if (e.HasNote && e.Note >= 1 && e.Note <= NoteCount && ch.Sample) {
        int32_t period = PeriodAtRate(NotePeriod(e.Note, ch.Finetune), ch.Sample->C2Rate);
        // With tone portamento a note only sets the target and the voice plays on. A channel that
        // has had no note yet has nothing to slide from, so it starts normally.
        if (IsTonePorta(ch.Command) && ch.HasEffect && ch.Period) {
            ch.PortaTarget = period;
        } else {
            ch.Period = period;
            uint32_t offset = 0;
            if (ch.HasEffect && ch.Command == FxOffset) {
                // Parameter 0 repeats the last offset; parameter 0x10 starts 16 * 256 = 4096 into
                // the sample.
                if (ch.Param) ch.OffsetMemory = ch.Param;
                offset = uint32_t(ch.OffsetMemory) * 256;
            }
            Trigger(c, ch, offset);
        }
    }
    if (e.HasVolume && e.Volume < 128) ch.Volume = std::min<int>(e.Volume, 64);
}

// Runs once, at the row's start, so these slides are single steps and not repeated per tick.
// Subcommands 5 and D are dealt with in ChannelRowStart and fall through to the default here.
void Extended(Channel& ch, uint8_t param) {
    int y = param & 15;
    switch (param >> 4) {
    case 0x1: ch.Period = std::max(ch.Period - y * PeriodScale, MinPeriod()); break;
    case 0x2: ch.Period = std::min(ch.Period + y * PeriodScale, MaxPeriod()); break;
    case 0xA: ch.Volume = std::min(ch.Volume + y, 64); break;
    case 0xB: ch.Volume = std::max(ch.Volume - y, 0); break;
    case 0x9: ch.RetriggerTicks = y; break;
    case 0xC:
        if (y == 0)
            ch.Volume = 0;
        else
            ch.CutTick = y;
        break;
    default: break;
    }
}

}  // namespace

int32_t NotePeriod(int note, int finetune) { return NotePeriods[finetune + 8][note]; }

// Twelve notes halve the period and a finetune step is an eighth of a semitone: at finetune 0,
// note 49 gives 6848 and note 61 gives 3424.
void BuildNotePeriods() {
    for (int f = 0; f < 16; ++f)
        for (int n = 1; n <= NoteCount; ++n)
            NotePeriods[f][n] =
                int32_t(std::lround(ReferencePeriod * std::exp2(-(n - ReferenceNote) / 12.0 - (f - 8) / 96.0)));
    for (int i = 0; i < 16; ++i) SemitoneFactors[i] = int32_t(std::lround(65536 * std::exp2(-i / 12.0)));
}

void ChannelsReset(const ModuleRecord* module) {
    for (int c = 0; c < KitVoices; ++c) {
        Channels[c] = Channel{};
        int pan = module->SongHeader[SongChannelPan + c];
        Channels[c].Pan = pan <= 128 ? pan : 64;
        // -1 matches no tick, so nothing is cut or delayed.
        Channels[c].CutTick = Channels[c].DelayTick = -1;
    }
}

void ChannelRowStart(int c, const RowEntry& e, const ModuleRecord* module, int speed) {
    Channel& ch = Channels[c];
    ch.HasEffect = e.HasEffect;
    ch.Command = e.HasEffect ? e.Command : 0;
    ch.Param = e.HasEffect ? e.Param : 0;
    ch.CutTick = ch.DelayTick = -1;
    ch.RetriggerTicks = 0;
    int x = ch.Param >> 4, y = ch.Param & 15;
    // Set before ApplyEntry so that a note in the same row already uses it. The digit is signed:
    // 0x5F means finetune -1.
    if (ch.HasEffect && ch.Command == FxExtended && x == 0x5) ch.Finetune = y < 8 ? y : y - 16;
    if (ch.HasEffect && ch.Command == FxExtended && x == 0xD && y > 0) {
        // A delay past the row's last tick never sounds.
        if (y < speed) {
            // The whole entry waits, instrument and volume included: 0xD3 at speed 6 is applied by
            // ChannelTick on tick 3, while at speed 3 it is dropped.
            ch.DelayTick = y;
            ch.Delayed = e;
        }
    } else {
        ApplyEntry(c, ch, e, module);
    }
    if (!ch.HasEffect) return;
    switch (ch.Command) {
    case FxTonePorta:
        if (ch.Param) ch.PortaSpeed = ch.Param;
        break;
    case FxVibrato:
        if (x) ch.VibratoSpeed = x;
        if (y) ch.VibratoDepth = y;
        break;
    case FxTremolo:
        if (x) ch.TremoloSpeed = x;
        if (y) ch.TremoloDepth = y;
        break;
    case FxPan:
        if (ch.Param <= 128) ch.Pan = ch.Param;
        break;
    // This comes after ApplyEntry, so it overrides both the instrument's default and the entry's
    // volume.
    case FxSetVolume: ch.Volume = std::min<int>(ch.Param, 64); break;
    case FxExtended: Extended(ch, ch.Param); break;
    default: break;
    }
}

void ChannelTick(int c, int tick, const ModuleRecord* module) {
    Channel& ch = Channels[c];
    if (tick == ch.DelayTick) ApplyEntry(c, ch, ch.Delayed, module);
    if (tick == ch.CutTick) ch.Volume = 0;
    // The test for 0 also guards the modulo. With 3, the sample restarts from its beginning on
    // ticks 3, 6 and so on.
    if (ch.RetriggerTicks && tick % ch.RetriggerTicks == 0 && ch.Sample && ch.Period) Trigger(c, ch, 0);
    if (!ch.HasEffect) return;
    switch (ch.Command) {
    case FxPortaUp: ch.Period = std::max(ch.Period - ch.Param * PeriodScale, MinPeriod()); break;
    case FxPortaDown: ch.Period = std::min(ch.Period + ch.Param * PeriodScale, MaxPeriod()); break;
    case FxTonePorta:
    case FxTonePortaSlide:
        if (ch.PortaTarget && ch.Period) {
            int32_t slide = ch.PortaSpeed * PeriodScale;
            // The slide lands exactly on the target: at speed 4 a step is 64, so 6848 moves to
            // 6784, 6720 and then 6700 if that is the target.
            ch.Period = ch.Period < ch.PortaTarget ? std::min(ch.Period + slide, ch.PortaTarget)
                                                   : std::max(ch.Period - slide, ch.PortaTarget);
        }
        if (ch.Command == FxTonePortaSlide) VolumeSlide(ch, ch.Param);
        break;
    case FxVibratoSlide: VolumeSlide(ch, ch.Param); break;
    case FxVolumeSlide: VolumeSlide(ch, ch.Param); break;
    default: break;
    }
}

void ChannelOutput(int c, int tick) {
    Channel& ch = Channels[c];
    Voice& voice = Voices[c];
    int32_t period = ch.Period;
    int volume = ch.Volume;
    if (ch.HasEffect && tick > 0) {
        int x = ch.Param >> 4, y = ch.Param & 15;
        switch (ch.Command) {
        case FxVibrato:
        case FxVibratoSlide:
            period += Wave(ch.VibratoPos, ch.VibratoDepth) * PeriodScale / 128;
            ch.VibratoPos = (ch.VibratoPos + ch.VibratoSpeed) & 63;
            break;
        default: break;
        }
        if (ch.Command == FxArpeggio && ch.Param) {
            // Ticks cycle through the base note, x and y: 0x47 plays 0, 4 and 7 semitones up. The
            // product can exceed 32 bits, hence the 64-bit step.
            int semitones = tick % 3 == 1 ? x : tick % 3 == 2 ? y : 0;
            period = int32_t(int64_t(period) * SemitoneFactors[semitones] >> 16);
        }
    }
    // Tremolo holds its level through tick 0 of the rows that continue it.
    if (ch.HasEffect && ch.Command == FxTremolo) {
        volume = std::clamp(volume + Wave(ch.TremoloPos, ch.TremoloDepth) / 128, 0, 64);
        if (tick > 0) ch.TremoloPos = (ch.TremoloPos + ch.TremoloSpeed) & 63;
    }
    // A sample effect owns the voice. The wave positions above have still advanced, so the music
    // keeps its place for when it gets the voice back.
    if (!voice.Music) return;
    voice.Volume = volume;
    voice.Pan = ch.Pan;
    // A sample without a rate stays silent.
    voice.Step =
        ch.Rate ? StepForPeriod(RateOfPeriods * uint32_t(ReferencePeriod), uint32_t(std::max<int32_t>(period, 1))) : 0;
}
