// afmplay FILE [--wav OUT.wav] [--seconds N] [--rate R] [--info]
// Plays a music module (.AFM) or a sample (.AFS) through the sound kit on the
// audio device, renders it offline into a WAV file, or tells what the loader
// made of it.
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>
#include "platform/clock.h"
#include "platform/media/wav_header.h"
#include "platform/idle.h"
#include "platform/lifecycle.h"
#include "sound/file_bytes.h"
#include "sound/kit.h"
#include "sound/render.h"

namespace {

// After ParseOptions succeeds, File is set, Seconds is above 0 and at most 86400, and Rate is
// 4000..96000.
struct Options {
    const char* File = nullptr;
    const char* WavPath = nullptr;
    double Seconds = 30;
    int Rate = 44100;
    bool Info = false;
};

// Load fills one pointer at most, and both stay null when it fails. The functions below look at
// Sample first and otherwise take the file for a module.
struct Loaded {
    ModuleRecord* Module = nullptr;
    SampleRecord* Sample = nullptr;
};

// A WAV file's sizes are 32-bit: the data after the 44-byte header.

int Usage() {
    std::fprintf(stderr, "usage: afmplay FILE [--wav OUT.wav] [--seconds N] [--rate R] [--info]\n");
    return 2;
}

// An option that needs a value but stands last fails its hasValue test and ends in the final else,
// as do unknown options and a second file name.
bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--info") {
            o.Info = true;
        } else if (arg == "--wav" && hasValue) {
            o.WavPath = argv[++i];
        } else if (arg == "--seconds" && hasValue) {
            char* end;
            o.Seconds = std::strtod(argv[++i], &end);
            // Written as a negated range so that "nan", which strtod accepts, fails too. An empty
            // value parses as 0 and is refused by the same test.
            if (*end || !(o.Seconds > 0 && o.Seconds <= 86400)) return false;
        } else if (arg == "--rate" && hasValue) {
            char* end;
            o.Rate = int(std::strtol(argv[++i], &end, 10));
            if (*end || o.Rate < 4000 || o.Rate > 96000) return false;
        } else if (arg[0] != '-' && !o.File) {
            o.File = argv[i];
        } else {
            return false;
        }
    }
    return o.File != nullptr;
}

// A RIFF WAVE file: the form says which loader reads it.
bool IsSampleFile(const char* name) {
    std::FILE* file = OpenSoundFile(name);
    uint8_t head[12] = {};
    // A file that cannot be opened or is shorter than 12 bytes counts as no sample, so Load hands
    // it to LoadModule.
    bool sample = file && ReadExactly(file, head, sizeof head) && SameTag(head + 8, "WAVE");
    if (file) std::fclose(file);
    return sample;
}

bool Load(const char* name, Loaded& loaded) {
    if (IsSampleFile(name))
        loaded.Sample = LoadSample(name, 0);
    else
        loaded.Module = LoadModule(name, 0);
    if (loaded.Sample || loaded.Module) return true;
    std::printf("LoadError=%d\n", LoadError);
    return false;
}

void PrintInfo(const Loaded& loaded) {
    if (const SampleRecord* s = loaded.Sample) {
        std::printf("SampleLength=%u C2Rate=%u SamplePeriod=%u SampleVolume=%u SampleFlags=%u\n", s->SampleLength,
                    s->C2Rate, s->SamplePeriod, s->SampleVolume, s->SampleFlags);
        return;
    }
    const ModuleRecord* m = loaded.Module;
    int instruments = 0, patterns = 0;
    for (const SampleRecord* i : m->InstrumentTable) instruments += i != nullptr;
    for (const uint8_t* p : m->PatternTable) patterns += p != nullptr;
    const uint8_t* song = m->SongHeader;
    // The channel count is two bytes, low byte first: 4 and 1 would give 4 + 256 = 260.
    std::printf("channels=%d orders=%d instruments=%d patterns=%d amplification=%d speed=%d tempo=%d\n",
                song[SongChannelCount] | song[SongChannelCount + 1] << 8, song[SongOrderCount], instruments, patterns,
                song[SongAmplification], song[SongInitialSpeed], song[SongInitialTempo]);
}

// How long the output lasts: a sample until it has played once, a module as
// long as asked.
double PlayingSeconds(const Loaded& loaded, double seconds) {
    const SampleRecord* s = loaded.Sample;
    // With period 0 no length can be worked out, and bit 0 of the flags also leaves the requested
    // time in force.
    if (!s || !s->SamplePeriod || (s->SampleFlags & 1)) return seconds;
    // The sample runs at 3579364 / SamplePeriod samples a second: period 428 gives 8363, so 16726
    // samples last 2 seconds.
    double length = double(s->SampleLength) * s->SamplePeriod / 3579364.0;
    return length < seconds ? length : seconds;
}

void Start(const Loaded& loaded) {
    if (loaded.Sample) {
        PlaySample(0, loaded.Sample);
        return;
    }
    SetVoices(4, ModuleAmplification(loaded.Module));
    PlayMusic(loaded.Module);
}

void Release(Loaded& loaded) {
    // Playback stops before the module and the sample are freed. One of the two pointers is null
    // here, so both Free calls have to accept that.
    StopMusic();
    FreeModule(loaded.Module);
    FreeSample(loaded.Sample);
    SoundDone();
}

// Writes to a file and remembers the first failure.
struct CheckedFile {
    std::FILE* file;
    int error = 0;
    // After a failure later calls do nothing, which keeps the first error number. A short write
    // that left errno at 0 becomes EIO, since 0 means success.
    void Put(const void* data, size_t size) {
        if (error == 0 && std::fwrite(data, 1, size, file) != size) error = errno ? errno : EIO;
    }
};

// 0 or the error number of the first write that failed.
int WriteWav(const char* path, int rate, double seconds) {
    CheckedFile out{std::fopen(path, "wb")};
    if (!out.file) return errno;
    // A frame is two 16-bit samples, 4 bytes: 0.5 seconds at 44100 Hz make 22050 frames and 88200
    // bytes. The header needs this size before any sound is rendered.
    uint64_t frames = uint64_t(seconds * rate);
    uint32_t dataBytes = uint32_t(frames * 4);
    std::string header = WavHeader(rate, dataBytes);
    out.Put(header.data(), header.size());
    constexpr int ChunkFrames = 4096;
    std::vector<int16_t> chunk(2 * ChunkFrames);
    std::vector<uint8_t> bytes(4 * ChunkFrames);
    for (uint64_t done = 0; done < frames && out.error == 0;) {
        // The last chunk may be shorter: 10000 frames go out as 4096, 4096 and 1808.
        int n = int(frames - done < ChunkFrames ? frames - done : ChunkFrames);
        SoundRender(chunk.data(), n);
        // WAV samples are little-endian, so on other machines each one is split low byte first:
        // -2, or 0xFFFE, becomes FE FF.
        if constexpr (std::endian::native == std::endian::little) {
            out.Put(chunk.data(), size_t(4 * n));
        } else {
            for (int i = 0; i < 2 * n; ++i) {
                bytes[2 * i] = uint8_t(chunk[i] & 0xFF);
                bytes[2 * i + 1] = uint8_t(uint16_t(chunk[i]) >> 8);
            }
            out.Put(bytes.data(), size_t(4 * n));
        }
        done += uint64_t(n);
    }
    // A write can fail as late as the flush or the close, so both results count. The file is
    // closed even after an error.
    if (out.error == 0 && std::fflush(out.file) != 0) out.error = errno;
    if (std::fclose(out.file) != 0 && out.error == 0) out.error = errno;
    return out.error;
}

// A WAV whose header promises more than it holds is worse than none; a
// device such as /dev/full stays.
void RemoveIfFile(const char* path) {
    struct stat info;
    if (stat(path, &info) == 0 && S_ISREG(info.st_mode)) std::remove(path);
}

// Global because the quit handler takes no arguments and still has to release what PlayLive
// loaded.
Loaded Playing;

void QuitPlaying() {
    Release(Playing);
    PlatformExit(0);
}

int PlayLive(const Options& o) {
    SoundCardInfo card{};
    card.CardType = 4;
    // MixingRate has 16 bits: 96000 becomes 65535 here, where a bare cast would wrap to 30464.
    card.MixingRate = uint16_t(o.Rate > 65535 ? 65535 : o.Rate);
    if (SoundInit(card) != 0) {
        std::fprintf(stderr, "afmplay: cannot open the audio device\n");
        return 1;
    }
    if (!Load(o.File, Playing)) {
        SoundDone();
        return 1;
    }
    // Set only after loading, so QuitPlaying finds a loaded file to release.
    PlatformSetQuitHandler(QuitPlaying);
    Start(Playing);
    uint64_t end = ClockMilliseconds() + uint64_t(PlayingSeconds(Playing, o.Seconds) * 1000);
    while (ClockMilliseconds() < end) PlatformIdle();
    Release(Playing);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) return Usage();
    // The same sum as in WriteWav, done in 64 bits: 86400 seconds at 96000 Hz need 33177600000
    // bytes. It tests the requested time, even if a sample would end sooner.
    if (o.WavPath && uint64_t(o.Seconds * o.Rate) * 4 > MaxWavDataBytes) {
        std::fprintf(stderr, "afmplay: %g seconds at %d Hz do not fit in a WAV file\n", o.Seconds, o.Rate);
        return 2;
    }
    if (!o.Info && !o.WavPath) return PlayLive(o);

    // Both --info and --wav come this way; --info wins when both are given, and then no WAV is
    // written.
    SoundOpenOffline(o.Rate);
    Loaded loaded;
    if (!Load(o.File, loaded)) {
        SoundDone();
        return 1;
    }
    int status = 0;
    if (o.Info) {
        PrintInfo(loaded);
    } else {
        Start(loaded);
        if (int error = WriteWav(o.WavPath, o.Rate, PlayingSeconds(loaded, o.Seconds))) {
            std::fprintf(stderr, "afmplay: cannot write %s: %s\n", o.WavPath, std::strerror(error));
            RemoveIfFile(o.WavPath);
            status = 1;
        }
    }
    Release(loaded);
    return status;
}
