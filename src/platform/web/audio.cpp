// Audio output through Web Audio. The mixer runs in the idle steps and keeps
// a little sound queued ahead of what the page has played, in a ring shared
// with the audio thread where the page may share memory, as messages
// elsewhere; the audio thread only copies it out (web_audio.js).
#include <algorithm>
#include <emscripten.h>
#include <limits>
#include <vector>

#include "platform/audio.h"
#include "platform/web/internal.h"

extern "C" {
// web_audio.js: the output at the rate; the ring's size in frames when the
// output reads a shared ring (0: the mix goes as messages); how often the
// ring ran dry for at most longestGap frames, and *lastGap of the last time;
// when the worklet asks for more (KeldoranFillAudio); silence that is no gap
// while the game is held; frames queued ahead of the output; a block of
// interleaved stereo frames to queue.
bool WebAudioOpen(int rate);
void WebAudioClose();
int WebAudioRing();
int WebAudioUnderruns(int longestGap, int* lastGap);
void WebAudioAskBelow(int frames);
void WebAudioHold(bool held);
double WebAudioQueuedFrames();
void WebAudioQueue(const int16_t* stereoFrames, int frameCount);
}

namespace {

// How far ahead the mix is queued. Each message costs the page a task, so
// messages go in blocks of half the queue, which is long enough to ride out
// a slow idle step. The shared ring costs nothing per block: it is topped up
// at every idle step and whenever the worklet finds half of it left, and its
// queue is as short as the page's stalls allow: longer by each gap, a little
// shorter after a while without. A stall longer than the longest queue (the
// page loading the game) is not worth the delay on every sound.
constexpr double MessageAheadSeconds = 0.08;
constexpr double RingFirstAheadSeconds = 0.02;
constexpr double RingLeastAheadSeconds = 0.012;
constexpr double RingMostAheadSeconds = 0.06;
constexpr double RingShrinkSeconds = 0.001;
constexpr double RingShrinkAfterMilliseconds = 1000;
// The worklet takes 128 frames at a time: at low rates the least queue is
// three of those, so that it can ask before it has taken the last.
constexpr double RingLeastFrames = 3 * 128;

AudioFillRoutine Fill = nullptr;
bool Held = false;
int Rate = 0;
int RingFrames = 0;
double AheadFrames = 0;
int UnderrunsSeen = 0;
double AheadChangedAt = 0;
std::vector<int16_t> Block;

// The ring's queue after what the output did since the last idle step.
void AdaptRingQueue(double now) {
    double most = std::max(std::min(RingMostAheadSeconds * Rate, RingFrames - 256.0), RingLeastFrames);
    int lastGap = 0;
    int underruns = WebAudioUnderruns(static_cast<int>(most), &lastGap);
    if (underruns != UnderrunsSeen) {
        UnderrunsSeen = underruns;
        AheadFrames = std::min(AheadFrames + lastGap, most);
        AheadChangedAt = now;
    } else if (now - AheadChangedAt >= RingShrinkAfterMilliseconds) {
        AheadFrames = std::max({AheadFrames - RingShrinkSeconds * Rate, RingLeastAheadSeconds * Rate, RingLeastFrames});
        AheadChangedAt = now;
    }
}

}  // namespace

bool BackendAudioOpen(int requestedRate, AudioFillRoutine fill, int* actualRate) {
    if (Fill != nullptr || fill == nullptr || requestedRate <= 0 || !WebAudioOpen(requestedRate)) return false;
    Fill = fill;
    Rate = requestedRate;
    RingFrames = WebAudioRing();
    AheadFrames = RingFrames > 0 ? std::max(RingFirstAheadSeconds * Rate, RingLeastFrames) : MessageAheadSeconds * Rate;
    UnderrunsSeen = 0;
    AheadChangedAt = WebNowMilliseconds();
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

void HoldWebAudio(bool held) {
    Held = held;
    if (Fill != nullptr) WebAudioHold(held);
}

double ServeAudio(double now) {
    if (Fill == nullptr || Held) return std::numeric_limits<double>::infinity();
    if (RingFrames > 0) {
        AdaptRingQueue(now);
        WebAudioAskBelow(static_cast<int>(AheadFrames / 2));
    }
    double queued = WebAudioQueuedFrames();
    // Messages wait until half of the queue is left; the ring takes any top-up.
    if (queued < (RingFrames > 0 ? AheadFrames : AheadFrames / 2)) {
        int wanted = std::max(1, static_cast<int>(AheadFrames - queued));
        Block.resize(static_cast<size_t>(wanted) * 2);
        Fill(Block.data(), wanted);
        WebAudioQueue(Block.data(), wanted);
        queued += wanted;
    }
    // Due again when half of the queue is left; the worklet asks for the ring.
    if (RingFrames > 0) return std::numeric_limits<double>::infinity();
    return now + (queued - AheadFrames / 2) * 1000 / Rate;
}

// The worklet found the ring low, between two idle steps of the game, which
// waits in the browser meanwhile: nothing of the sound is half changed.
extern "C" EMSCRIPTEN_KEEPALIVE void KeldoranFillAudio() { ServeAudio(WebNowMilliseconds()); }
