// KELDORAN.CFG: the 9-byte sound configuration that the set-up program writes
// and the game reads, and the record the game passes to the sound kit.
#pragma once
#include <cstdint>

constexpr const char* ConfigFileName = "KELDORAN.CFG";
constexpr int ConfigFileBytes = 9;

struct SoundConfig {
    uint8_t CardType;  // 0 none, 1..4 Sound Blaster family, 5 Gravis Ultrasound
    uint16_t IoAddress;
    uint8_t Irq;
    uint8_t Dma;
    uint16_t MixingRate;
    uint16_t SlowdownDelay;  // units of 5 ms, only under "-slowdown"
};

struct SoundCardInfo {
    uint8_t CardType;
    uint8_t Reserved;  // always 0
    uint16_t IoAddress;
    uint8_t Irq;
    uint8_t Dma;
    uint16_t MixingRate;
};

enum class ConfigReadResult { Ok, NotOpenable, TooShort };

// The set-up program's defaults: None, 220h, IRQ 5, DMA 1, 16000 Hz, delay 0.
SoundConfig DefaultSoundConfig();

// Reads the six fields in file order over config. On TooShort the fields
// before the short read hold the file's values. Bytes after the ninth are
// ignored.
ConfigReadResult ReadSoundConfig(const char* fileName, SoundConfig& config);

// The 9-byte file image.
void EncodeSoundConfig(const SoundConfig& config, uint8_t bytes[ConfigFileBytes]);

// Writes the file safely (temporary file renamed over the old one). Returns 0
// or an errno-style error number.
int SaveSoundConfig(const char* fileName, const SoundConfig& config);

SoundCardInfo CardInfoFromConfig(const SoundConfig& config);

// Names shown for card types 0..5; nullptr for other codes.
const char* CardTypeName(uint8_t cardType);
