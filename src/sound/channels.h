// The music channels that sound (0..3): notes, instruments, volumes and the
// per-channel effects, applied on tick 0 of a row and on the ticks after it.
#pragma once
#include <cstdint>
#include "sound/mixer.h"
#include "sound/module.h"

// One channel's part of a row as the pattern block holds it.
struct RowEntry {
    bool HasNote, HasInstrument, HasVolume, HasEffect;
    uint8_t Note, Instrument, Volume, Command, Param;
};

// Effect commands.
enum : uint8_t {
    FxArpeggio = 0,
    FxPortaUp = 1,
    FxPortaDown = 2,
    FxTonePorta = 3,
    FxVibrato = 4,
    FxTonePortaSlide = 5,
    FxVibratoSlide = 6,
    FxTremolo = 7,
    FxPan = 8,
    FxOffset = 9,
    FxVolumeSlide = 10,
    FxJump = 11,
    FxSetVolume = 12,
    FxBreak = 13,
    FxExtended = 14,
    FxSpeed = 15
};

// Period of note 1..96 at finetune -8..7, in 1/16 of the classic tracker
// period (note 49 at finetune 0: 428 * 16).
int32_t NotePeriod(int note, int finetune);
void BuildNotePeriods();

// Starts the channels for a new song with the module's channel pans.
void ChannelsReset(const ModuleRecord* module);

// Tick 0 of a row, for channel c (< KitVoices).
void ChannelRowStart(int c, const RowEntry& entry, const ModuleRecord* module, int speed);

// The ticks after tick 0.
void ChannelTick(int c, int tick, const ModuleRecord* module);

// Hands the channel's pitch, volume and pan for this tick to its voice,
// unless a sample has taken the voice.
void ChannelOutput(int c, int tick);
