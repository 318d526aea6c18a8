// Audio output through Web Audio. The mixer runs in the idle steps and keeps
// a little sound queued ahead of what the page has played; the page's audio
// thread only copies it out (web_audio.js).
#include <algorithm>
#include <limits>
#include <vector>

#include "platform/audio.h"
#include "platform/web/internal.h"

extern "C" {
// web_audio.js: the output at the rate; frames the output has played so far;
// a block of interleaved stereo frames to queue.
bool WebAudioOpen(int rate);
void WebAudioClose();
double WebAudioPlayedFrames();
void WebAudioQueue(const int16_t* stereoFrames, int frameCount);
}

namespace {

// Queued ahead: enough to ride out a slow idle step, short enough that
// effects follow the game closely. The queue is topped up once it has half
// of that left: each block handed to the page costs a message, whatever
// its size.
constexpr double AheadSeconds = 0.08;

AudioFillRoutine Fill = nullptr;
int Rate = 0;
double SentFrames = 0;
std::vector<int16_t> Block;

}  // namespace

bool BackendAudioOpen(int requestedRate, AudioFillRoutine fill, int* actualRate) {
    if (Fill != nullptr || fill == nullptr || requestedRate <= 0 || !WebAudioOpen(requestedRate)) return false;
    Fill = fill;
    Rate = requestedRate;
    SentFrames = 0;
    *actualRate = requestedRate;
    return true;
}

void AudioDeviceClose() {
    if (Fill == nullptr) return;
    WebAudioClose();
    Fill = nullptr;
}

// The mixer runs on the page's thread between idle steps: nothing to lock.
void AudioDeviceLock() {}
void AudioDeviceUnlock() {}

double ServeAudio(double now) {
    if (Fill == nullptr) return std::numeric_limits<double>::infinity();
    // After an underrun the output has played past what was sent: start afresh from there.
    double played = WebAudioPlayedFrames();
    SentFrames = std::max(SentFrames, played);
    double ahead = AheadSeconds * Rate;
    if (SentFrames - played < ahead / 2) {
        int wanted = static_cast<int>(played + ahead - SentFrames);
        Block.resize(static_cast<size_t>(wanted) * 2);
        Fill(Block.data(), wanted);
        WebAudioQueue(Block.data(), wanted);
        SentFrames += wanted;
        played = WebAudioPlayedFrames();
    }
    // Due again when half of the queue is left.
    return now + (SentFrames - played - ahead / 2) * 1000 / Rate;
}
