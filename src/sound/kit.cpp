// The sound kit's operations. Each one that changes what the fill routine
// reads does so under KitLock.
#include "sound/kit.h"
#include <algorithm>
#include <new>
#include <string>
#include "platform/audio.h"
#include "platform/trace.h"
#include "sound/kit_remote.h"
#include "sound/kit_state.h"
#include "sound/mixer.h"
#include "sound/player.h"
#include "sound/render.h"

namespace {

constexpr int GravisRate = 44100;
// Requests stop at 48000, but the device may answer with a rate up to MaxRate.
constexpr int MinRate = 4000, MaxRate = 96000;

// Makes PlayMusic refuse a second song until the first is stopped or forgotten. It is kept in
// silent mode too, so callers get the same results there.
bool MusicPlaying;

// Traces the call; a failing one carries its result.
int Traced(const char* event, const std::string& fields, int result) {
    // The result is handed back so that callers can trace and return in one statement. A failing
    // SetMusicVolume(64) is traced as "volume=64 result=-1".
    TraceEvent(event, result ? fields + (fields.empty() ? "" : " ") + "result=-1" : fields);
    return result;
}

std::string FileField(const char* sourceName, bool present) {
    return std::string("file=") + (present && sourceName[0] ? sourceName : "none");
}

// The state every opening starts from.
void StartKit(KitDriver mode, int card, int rate) {
    KitMode = mode;
    MusicPlaying = false;
    KitResetState(card, rate);
}

// Converts the data in place to signed bytes as the flags say.
void ConvertToSigned(SampleRecord& sample) {
    int8_t* data = sample.SampleData;
    if (sample.SampleFlags & 4) {
        int8_t running = 0;
        for (uint32_t i = 0; i < sample.SampleLength; ++i) data[i] = running = int8_t(running + data[i]);
    }
    if (!(sample.SampleFlags & 2))
        for (uint32_t i = 0; i < sample.SampleLength; ++i) data[i] = int8_t(uint8_t(data[i]) ^ 0x80);
}

}  // namespace

// Only in device mode does the fill routine share state with these operations directly; remote
// mode sends its changes through the Remote calls. KitMode must not change between KitLock and
// KitUnlock, or the pair would not match.
void KitLock() {
    if (KitMode == KitDriver::Device) AudioDeviceLock();
}

void KitUnlock() {
    if (KitMode == KitDriver::Device) AudioDeviceUnlock();
}

void KitForgetModule(const ModuleRecord* module) {
    if (KitMode == KitDriver::Remote) {
        if (RemoteForgetModule(module)) MusicPlaying = false;
        return;
    }
    // A module that is not the one being played needs no action, and music from another module
    // goes on.
    if (KitMode == KitDriver::Closed || PlayerModule() != module) return;
    KitLock();
    PlayerStop();
    MusicPlaying = false;
    KitUnlock();
}

int SoundInit(const SoundCardInfo& card) {
    std::string fields = "card=" + std::to_string(card.CardType);
    if (KitMode != KitDriver::Closed) return Traced("SoundInit", fields, -1);
    // No card or an unknown type still counts as success: the kit opens silent, and later calls
    // are accepted without sound.
    if (card.CardType == 0 || card.CardType > 5) {
        StartKit(KitDriver::Silent, 0, 0);
        return Traced("SoundInit", fields, 0);
    }
    int requested = card.CardType == 5 ? GravisRate : std::clamp<int>(card.MixingRate, MinRate, 48000);
    // The fill routine may run as soon as the device opens: the state is
    // made ready first.
    StartKit(KitDriver::Device, card.CardType, requested);
    // Closed again until the device is really open, so a failed opening leaves the kit ready for
    // another SoundInit.
    KitMode = KitDriver::Closed;
    int actual = 0;
    if (!AudioDeviceOpen(requested, SoundRender, &actual)) return Traced("SoundInit", fields, -1);
    // The device is locked directly because KitLock does nothing while KitMode is still Closed.
    AudioDeviceLock();
    KitRate = std::clamp(actual, MinRate, MaxRate);
    KitMode = AudioDeviceTakesCommands() ? KitDriver::Remote : KitDriver::Device;
    AudioDeviceUnlock();
    if (KitMode == KitDriver::Remote) RemoteOpen(KitCardType, KitRate);
    return Traced("SoundInit", fields, 0);
}

int SoundOpenOffline(int rate) {
    std::string fields = "rate=" + std::to_string(rate);
    if (KitMode != KitDriver::Closed || rate < MinRate || rate > MaxRate) return Traced("SoundOpenOffline", fields, -1);
    // Card type 4 makes SampleStorage answer 1, so samples play from the record's own buffer.
    StartKit(KitDriver::Offline, 4, rate);
    return Traced("SoundOpenOffline", fields, 0);
}

int SoundDone() {
    if (KitMode == KitDriver::Closed) return Traced("SoundDone", "", -1);
    if (KitMode == KitDriver::Remote) RemoteClose();
    // The device closes before the player and mixer are reset: once KitMode is Closed, KitLock no
    // longer holds off the fill routine.
    if (KitMode == KitDriver::Device || KitMode == KitDriver::Remote) AudioDeviceClose();
    KitMode = KitDriver::Closed;
    PlayerStop();
    MixerReset();
    MusicPlaying = false;
    return Traced("SoundDone", "", 0);
}

void SoundPoll() {
    // The music advances inside the fill routine, sample by sample.
}

int SetVoices(int16_t count, int16_t amplification) {
    std::string fields = "count=" + std::to_string(count) + " amplification=" + std::to_string(amplification);
    if (KitMode == KitDriver::Closed) return Traced("SetVoices", fields, -1);
    int voices = std::clamp<int>(count, 0, KitVoices), gain = std::clamp<int>(amplification, 0, 255);
    if (KitMode == KitDriver::Remote) {
        RemoteSetVoices(voices, gain);
    } else {
        KitLock();
        KitVoiceCount = voices;
        KitAmplification = gain;
        KitUnlock();
    }
    return Traced("SetVoices", fields, 0);
}

int PlayMusic(ModuleRecord* module) {
    std::string fields = FileField(module ? module->SourceName : "", module != nullptr);
    // Music already marked as playing is not replaced; the caller has to use StopMusic first.
    if (KitMode == KitDriver::Closed || !module || MusicPlaying) return Traced("PlayMusic", fields, -1);
    MusicPlaying = true;
    if (KitMode == KitDriver::Remote) {
        RemotePlayMusic(module);
    } else if (KitMode != KitDriver::Silent) {
        KitLock();
        PlayerStart(module);
        KitUnlock();
    }
    return Traced("PlayMusic", fields, 0);
}

// Succeeds on an open kit even when no music is playing, so callers need not check beforehand.
int StopMusic() {
    if (KitMode == KitDriver::Closed) return Traced("StopMusic", "", -1);
    if (KitMode == KitDriver::Remote) {
        RemoteStopMusic();
    } else {
        KitLock();
        PlayerStop();
        KitUnlock();
    }
    MusicPlaying = false;
    return Traced("StopMusic", "", 0);
}

int SetMusicVolume(uint8_t volume) {
    std::string fields = "volume=" + std::to_string(volume);
    if (KitMode == KitDriver::Closed) return Traced("SetMusicVolume", fields, -1);
    if (KitMode == KitDriver::Remote) {
        RemoteSetMusicVolume(volume);
    } else {
        KitLock();
        KitMusicVolume = volume;
        KitUnlock();
    }
    return Traced("SetMusicVolume", fields, 0);
}

int PlaySample(int16_t voice, SampleRecord* sample) {
    std::string fields =
        "voice=" + std::to_string(voice) + " " + FileField(sample ? sample->SourceName : "", sample != nullptr);
    if (KitMode == KitDriver::Closed) return Traced("PlaySample", fields, -1);
    // A null sample and voices outside 0..3 are ignored, as is a sample
    // without a pitch.
    if (sample && voice >= 0 && voice < KitVoices && sample->SamplePeriod && KitMode != KitDriver::Silent) {
        if (KitMode == KitDriver::Remote) {
            RemotePlaySample(voice, sample);
        } else {
            KitLock();
            KitStartEffect(voice, sample);
            KitUnlock();
        }
    }
    return Traced("PlaySample", fields, 0);
}

int UploadSample(SampleRecord* sample) {
    // Must run once per loaded record and only on an open kit, since it converts the data in
    // place. If the copy below cannot be allocated, the result is -1 but the bytes are already
    // converted, so the call must not be repeated on them.
    if (KitMode == KitDriver::Closed || !sample || !sample->SampleData) return -1;
    ConvertToSigned(*sample);
    if (SampleStorage() != 2 || KitMode == KitDriver::Silent) return 0;
    // The Gravis Ultrasound keeps the sample in memory of its own: the record
    // then names the kit's copy.
    auto* copy = new (std::nothrow) int8_t[sample->SampleLength];
    if (!copy) return -1;
    std::copy(sample->SampleData, sample->SampleData + sample->SampleLength, copy);
    sample->KitHandle = copy;
    // The record no longer names the loader's buffer after this; whoever allocated that buffer
    // needs a pointer of its own to free it. KitHandle marks the copy as the kit's to release.
    sample->SampleData = copy;
    return 0;
}

void DiscardSample(SampleRecord* sample) {
    if (!sample) return;
    // A voice still playing the sample's data would read freed memory: it
    // stops here.
    if (KitMode == KitDriver::Remote) {
        RemoteForgetSample(sample);
    } else if (KitMode != KitDriver::Closed && sample->SampleData) {
        KitLock();
        VoiceForgetData(sample->SampleData, sample->SampleLength);
        KitUnlock();
    }
    // The kit's copy is released even after SoundDone, so that it never leaks.
    auto* copy = static_cast<int8_t*>(sample->KitHandle);
    // Without a copy the data belongs to the caller and is not freed here.
    if (!copy) return;
    // Clearing both pointers before the delete leaves no stale address in the record, and a second
    // call finds no copy to release.
    if (sample->SampleData == copy) sample->SampleData = nullptr;
    sample->KitHandle = nullptr;
    delete[] copy;
}

// Returns 0 for a closed kit, 1 when samples play from the record's own data and 2 when the kit
// holds them. Silent mode also answers 2, though UploadSample makes no copy there.
int SampleStorage() {
    switch (KitMode) {
    case KitDriver::Closed: return 0;
    case KitDriver::Device:
    case KitDriver::Remote:
    case KitDriver::Offline: return KitCardType == 5 ? 2 : 1;
    case KitDriver::Silent: return 2;
    }
    return 0;
}
