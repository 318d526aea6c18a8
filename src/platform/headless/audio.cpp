// Audio on the virtual clock: the fill routine is called as virtual time
// passes, in chunks of ChunkMilliseconds, so the music advances exactly with
// the clock. The mix is kept only when it is to be written as a WAV file;
// there it starts at virtual time 0 (silence until the device opens), so a
// moment of the WAV is the same moment of the trace.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/headless/headless.h"
#include "platform/headless/internal.h"

uint64_t NextAudioChunkAt = UINT64_MAX;

namespace {

constexpr uint64_t ChunkMilliseconds = 10;
constexpr int DefaultWavRate = 44100;

AudioFillRoutine Fill = nullptr;
int Rate = 0;
uint64_t OpenedAt = 0;        // virtual time of AudioDeviceOpen
uint64_t FramesRendered = 0;  // since OpenedAt
int LockDepth = 0;
std::string WavPath;
int WavRate = 0;              // the rate of the first device opened
std::vector<int16_t> Mix;     // interleaved stereo, kept while WavPath is set
std::vector<int16_t> Scratch;

uint64_t FramesDue() { return (VirtualNow - OpenedAt) * static_cast<uint64_t>(Rate) / 1000000; }

void Render(uint64_t frames) {
    Scratch.assign(frames * 2, 0);
    Fill(Scratch.data(), static_cast<int>(frames));
    if (!WavPath.empty()) Mix.insert(Mix.end(), Scratch.begin(), Scratch.end());
    FramesRendered += frames;
}

void RenderAllDue() {
    if (Fill != nullptr && FramesDue() > FramesRendered) Render(FramesDue() - FramesRendered);
}

void PutLittleEndian(std::string* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>(value >> (8 * i)));
}

void WriteWav() {
    int rate = WavRate != 0 ? WavRate : DefaultWavRate;
    uint32_t dataBytes = static_cast<uint32_t>(Mix.size() * 2);
    std::string header = "RIFF";
    PutLittleEndian(&header, 36 + dataBytes, 4);
    header += "WAVEfmt ";
    PutLittleEndian(&header, 16, 4);
    PutLittleEndian(&header, 1, 2);             // PCM
    PutLittleEndian(&header, 2, 2);             // stereo
    PutLittleEndian(&header, rate, 4);
    PutLittleEndian(&header, rate * 4, 4);      // bytes per second
    PutLittleEndian(&header, 4, 2);             // bytes per frame
    PutLittleEndian(&header, 16, 2);            // bits per sample
    header += "data";
    PutLittleEndian(&header, dataBytes, 4);
    FILE* file = std::fopen(WavPath.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", WavPath.c_str());
        return;
    }
    std::fwrite(header.data(), 1, header.size(), file);
    // The samples are stored little-endian, as the machine holds them.
    std::fwrite(Mix.data(), sizeof(int16_t), Mix.size(), file);
    std::fclose(file);
}

}  // namespace

void RenderDueAudio() {
    // The mixer must not run while the main flow holds the device lock.
    if (LockDepth == 0) {
        uint64_t chunk = static_cast<uint64_t>(Rate) * ChunkMilliseconds / 1000;
        uint64_t due = FramesDue();
        if (due >= FramesRendered + chunk) Render((due - FramesRendered) / chunk * chunk);
    }
    NextAudioChunkAt = VirtualNow + ChunkMilliseconds * 1000;
}

bool AudioDeviceOpen(int requestedRate, AudioFillRoutine fill, int* actualRate) {
    if (Fill != nullptr || fill == nullptr || requestedRate <= 0) return false;
    Fill = fill;
    Rate = requestedRate;
    if (WavRate == 0) WavRate = Rate;
    if (!WavPath.empty()) {
        size_t silentUntil = static_cast<size_t>(VirtualNow * static_cast<uint64_t>(WavRate) / 1000000) * 2;
        if (Mix.size() < silentUntil) Mix.resize(silentUntil, 0);
    }
    OpenedAt = VirtualNow;
    FramesRendered = 0;
    NextAudioChunkAt = VirtualNow + ChunkMilliseconds * 1000;
    *actualRate = Rate;
    return true;
}

void AudioDeviceClose() {
    if (LockDepth == 0) RenderAllDue();
    Fill = nullptr;
    NextAudioChunkAt = UINT64_MAX;
}

void AudioDeviceLock() { ++LockDepth; }

void AudioDeviceUnlock() {
    if (LockDepth > 0) --LockDepth;
}

void HeadlessSetWavPath(const char* path) { WavPath = path != nullptr ? path : ""; }

void FinishHeadlessAudio() {
    if (LockDepth == 0) RenderAllDue();
    if (!WavPath.empty()) WriteWav();
}

void ResetHeadlessAudio() {
    Fill = nullptr;
    NextAudioChunkAt = UINT64_MAX;
    LockDepth = 0;
    WavPath.clear();
    WavRate = 0;
    Mix.clear();
}
