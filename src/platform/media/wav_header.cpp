/*
 * Builds the header field by field, low byte first whatever the machine's byte order.
 */
#include "platform/media/wav_header.h"

namespace {

void PutLittleEndian(std::string* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>(value >> (8 * i)));
}

}  // namespace

std::string WavHeader(int rate, uint32_t dataBytes) {
    std::string header = "RIFF";
    // Counts what follows the first 8 bytes: 36 + dataBytes. Above MaxWavDataBytes the 32-bit sum
    // would wrap.
    PutLittleEndian(&header, WavHeaderBytes - 8 + dataBytes, 4);
    header += "WAVEfmt ";
    // Size of the format fields that follow, up to "data".
    PutLittleEndian(&header, 16, 4);
    PutLittleEndian(&header, 1, 2);  // PCM
    PutLittleEndian(&header, 2, 2);  // stereo
    PutLittleEndian(&header, uint32_t(rate), 4);
    PutLittleEndian(&header, uint32_t(rate) * 4, 4);  // bytes per second
    PutLittleEndian(&header, 4, 2);                   // bytes per frame
    PutLittleEndian(&header, 16, 2);                  // bits per sample
    header += "data";
    PutLittleEndian(&header, dataBytes, 4);
    return header;
}
