/*
 * Converts the sound settings between SoundConfig and a packed little-endian record of bytes 0 to
 * 8, and turns them into what the sound kit and the menus need. Reading and encoding each spell
 * out the field order, so a change to one must be made in the other.
 */
#include "config/config.h"

#include <cstdio>
#include <iterator>
#include <sys/stat.h>

#include "platform/files.h"

SoundConfig DefaultSoundConfig() { return SoundConfig{0, 0x220, 5, 1, 16000, 0}; }

namespace {

// One field of the file, little-endian; false when the file ends first.
template <typename Field>
bool ReadField(FILE* file, Field& field) {
    uint8_t bytes[sizeof(Field)];
    if (fread(bytes, 1, sizeof bytes, file) != sizeof bytes) return false;
    Field value = 0;
    // Going from the last byte to the first puts the high byte on top: 0x20, 0x02 gives 0x02, then
    // 0x0220.
    for (size_t i = sizeof bytes; i-- > 0;) value = Field(value << 8 | bytes[i]);
    field = value;
    return true;
}

}  // namespace

ConfigReadResult ReadSoundConfig(const char* fileName, SoundConfig& config) {
    FILE* file = OpenFileForReading(fileName);
    if (!file) return ConfigReadResult::NotOpenable;
    // Reading stops at the first field the file cannot fill. Fields before it are already stored,
    // so after TooShort config mixes file values with the caller's own.
    bool complete = ReadField(file, config.CardType) && ReadField(file, config.IoAddress) &&
                    ReadField(file, config.Irq) && ReadField(file, config.Dma) && ReadField(file, config.MixingRate) &&
                    ReadField(file, config.SlowdownDelay);
    fclose(file);
    return complete ? ConfigReadResult::Ok : ConfigReadResult::TooShort;
}

void EncodeSoundConfig(const SoundConfig& config, uint8_t bytes[ConfigFileBytes]) {
    bytes[0] = config.CardType;
    bytes[1] = uint8_t(config.IoAddress);
    bytes[2] = uint8_t(config.IoAddress >> 8);
    bytes[3] = config.Irq;
    bytes[4] = config.Dma;
    // Low byte first, as ReadField expects: 44100 (0xAC44) becomes 0x44, 0xAC.
    bytes[5] = uint8_t(config.MixingRate);
    bytes[6] = uint8_t(config.MixingRate >> 8);
    bytes[7] = uint8_t(config.SlowdownDelay);
    bytes[8] = uint8_t(config.SlowdownDelay >> 8);
}

int SaveSoundConfig(const char* fileName, const SoundConfig& config) {
    uint8_t bytes[ConfigFileBytes];
    EncodeSoundConfig(config, bytes);
    // Replace the file that is there under any spelling rather than adding a
    // second one beside it.
    return SaveFileSafely(ResolveFileName(fileName), bytes, sizeof bytes);
}

SoundCardInfo CardInfoFromConfig(const SoundConfig& config) {
    return SoundCardInfo{config.CardType, 0, config.IoAddress, config.Irq, config.Dma, config.MixingRate};
}

const char* CardTypeName(uint8_t cardType) {
    static constexpr const char* Names[] = {
        "None", "SoundBlaster", "SoundBlaster 2.01", "SoundBlaster Pro", "SoundBlaster 16", "Gravis Ultrasound"};
    // Types 0 to 5 have a name; from 6 on the result is null.
    return cardType < std::size(Names) ? Names[cardType] : nullptr;
}
