// Audio on the virtual clock: the fill routine is called as virtual time
// passes, in chunks of ChunkMilliseconds, so the music advances exactly with
// the clock. When a WAV file is asked for, the mix streams into it as it is
// rendered (the header's sizes are filled in at exit); it starts at virtual
// time 0 (silence until the device opens), so a moment of the WAV is the same
// moment of the trace.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/audio.h"
#include "platform/journal/backend.h"
#include "platform/media/wav_header.h"
#include "platform/headless/headless.h"
#include "platform/headless/internal.h"

uint64_t NextAudioChunkAt = UINT64_MAX;

namespace {

constexpr uint64_t ChunkMilliseconds = 10;
constexpr int DefaultWavRate = 44100;

AudioFillRoutine Fill = nullptr;
void (*CommandSink)(const uint8_t* commands, int byteCount) = nullptr;
int Rate = 0;
uint64_t OpenedAt = 0;        // virtual time of AudioDeviceOpen
uint64_t FramesRendered = 0;  // since OpenedAt
int LockDepth = 0;
std::string WavPath;
FILE* WavFile = nullptr;  // open from the first device opening to the exit
int WavRate = 0;          // the rate of the first device opened
uint64_t WavDataBytes = 0;
std::vector<int16_t> Scratch;

uint64_t FramesDue() { return (VirtualNow - OpenedAt) * static_cast<uint64_t>(Rate) / 1000000; }

// Appends interleaved stereo frames to the WAV file (the samples are stored
// little-endian, as the machine holds them).
void AppendToWav(const int16_t* samples, uint64_t frames) {
    if (WavFile == nullptr) return;
    uint64_t bytes = std::min(frames * 4, (MaxWavDataBytes - WavDataBytes) / 4 * 4);
    if (std::fwrite(samples, 1, bytes, WavFile) != bytes) FailHeadlessOutput("WAV file", WavPath, errno);
    WavDataBytes += bytes;
}

void Render(uint64_t frames) {
    Scratch.assign(frames * 2, 0);
    Fill(Scratch.data(), static_cast<int>(frames));
    AppendToWav(Scratch.data(), frames);
    FramesRendered += frames;
}

void RenderAllDue() {
    if (Fill != nullptr && FramesDue() > FramesRendered) Render(FramesDue() - FramesRendered);
}

void OpenWav() {
    WavFile = std::fopen(WavPath.c_str(), "wb");
    if (WavFile == nullptr) FailHeadlessOutput("WAV file", WavPath, errno);
    std::string header = WavHeader(WavRate, 0);
    if (std::fwrite(header.data(), 1, header.size(), WavFile) != header.size())
        FailHeadlessOutput("WAV file", WavPath, errno);
    WavDataBytes = 0;
}

// Silence from the WAV's end up to the virtual time now.
void PadWavToNow() {
    uint64_t frames = VirtualNow * static_cast<uint64_t>(WavRate) / 1000000;
    std::vector<int16_t> silence(2 * 4096, 0);
    while (WavFile != nullptr && WavDataBytes / 4 < frames) {
        uint64_t before = WavDataBytes;
        AppendToWav(silence.data(), std::min<uint64_t>(frames - WavDataBytes / 4, 4096));
        if (WavDataBytes == before) break;  // full
    }
}

// A WAV whose header does not match its data is worse than none; a device
// such as /dev/full stays.
void RemoveWavFile() {
    struct stat info;
    if (stat(WavPath.c_str(), &info) == 0 && S_ISREG(info.st_mode)) std::remove(WavPath.c_str());
}

void CloseWav() {
    std::string header = WavHeader(WavRate, static_cast<uint32_t>(WavDataBytes));
    bool written = std::fflush(WavFile) == 0 && std::fseek(WavFile, 0, SEEK_SET) == 0 &&
                   std::fwrite(header.data(), 1, header.size(), WavFile) == header.size();
    int error = errno;
    FILE* file = WavFile;
    WavFile = nullptr;
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        RemoveWavFile();
        FailHeadlessOutput("WAV file", WavPath, error);
    }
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

bool BackendAudioOpen(int requestedRate, AudioFillRoutine fill, int* actualRate) {
    if (Fill != nullptr || fill == nullptr || requestedRate <= 0) return false;
    Fill = fill;
    Rate = requestedRate;
    if (WavRate == 0) WavRate = Rate;
    if (!WavPath.empty() && WavFile == nullptr) OpenWav();
    PadWavToNow();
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

bool AudioDeviceTakesCommands() { return Fill != nullptr && CommandSink != nullptr; }

void AudioDeviceSend(const uint8_t* commands, int byteCount) {
    if (AudioDeviceTakesCommands()) CommandSink(commands, byteCount);
}

void HeadlessSendAudioCommandsTo(void (*sink)(const uint8_t* commands, int byteCount)) { CommandSink = sink; }

void AudioDeviceLock() { ++LockDepth; }

void AudioDeviceUnlock() {
    if (LockDepth > 0) --LockDepth;
}

void HeadlessSetWavPath(const char* path) { WavPath = path != nullptr ? path : ""; }

void FinishHeadlessAudio() {
    if (LockDepth == 0) RenderAllDue();
    if (WavPath.empty()) return;
    if (WavRate == 0) WavRate = DefaultWavRate;  // sound never opened: an empty WAV
    if (WavFile == nullptr) OpenWav();
    CloseWav();
}

void AbandonHeadlessWav() {
    if (WavFile == nullptr) return;
    std::fclose(WavFile);
    WavFile = nullptr;
    RemoveWavFile();
}

void ResetHeadlessAudio() {
    Fill = nullptr;
    CommandSink = nullptr;
    NextAudioChunkAt = UINT64_MAX;
    LockDepth = 0;
    WavPath.clear();
    if (WavFile != nullptr) std::fclose(WavFile);
    WavFile = nullptr;
    WavRate = 0;
    WavDataBytes = 0;
}
