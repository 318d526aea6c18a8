// Offline rendering speed of afmplay and of openmpt123 on the same module,
// as real-time factors (seconds of music per second of run time) and their
// ratio. The module is the game's MENU.AFM when the game folder has one,
// else a busy four-channel module written here.
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "../tests/sound/module_builder.h"

namespace {

constexpr int RenderSeconds = 600;

// Four looping instruments and four patterns with a note on every channel
// on every other row and an effect on each of them.
Song BusySong() {
    Song song;
    song.Speed = 3;
    song.Amplification = 128;
    const double periods[4] = {32, 64, 20, 48};
    for (double period : periods) {
        Instrument in{SineData(16384, period, 90), 16726, 56};
        in.Flags = 3;
        in.LoopEnd = 16384;
        song.Instruments.push_back(in);
    }
    const int effects[4][2] = {{4, 0x46}, {10, 0x02}, {0, 0x37}, {3, 0x08}};
    song.Patterns.resize(4);
    for (int p = 0; p < 4; ++p)
        for (int row = 0; row < 64; ++row)
            for (int c = 0; c < 4; ++c) {
                Cell& cell = song.Patterns[p].Cells[row][c];
                if ((row + c) % 2 == 0) cell = {25 + (row * 5 + c * 7 + p * 3) % 48, c + 1, 48, -1, 0};
                cell.Command = effects[(c + p) % 4][0];
                cell.Param = effects[(c + p) % 4][1];
            }
    song.Orders = {0, 1, 2, 3, 1, 0, 3, 2};
    song.Pans[0] = song.Pans[3] = 32;
    song.Pans[1] = song.Pans[2] = 96;
    return song;
}

// Wall-clock seconds that the command took; negative when it failed.
double Timed(const std::string& command) {
    auto start = std::chrono::steady_clock::now();
    int status = std::system(command.c_str());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return status == 0 ? seconds : -1;
}

std::string BuildFolder() {
    std::string headless = KELDORAN_HEADLESS;
    return headless.substr(0, headless.find_last_of('/'));
}

}  // namespace

int main() {
    // Memory-backed when the machine has it, so that the disk is not measured.
    std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string folderTemplate = base + "/afmplay_speed_XXXXXX";
    const char* folder = mkdtemp(folderTemplate.data());
    if (!folder) return 1;
    std::string dir = folder;
    std::string module = std::string(KELDORAN_GAME_DIR) + "/MENU.AFM";
    if (access(module.c_str(), R_OK) != 0) {
        module = dir + "/BUSY.AFM";
        if (!SaveBytes(module, ModuleBytes(BusySong()))) return 1;
    }
    std::string seconds = std::to_string(RenderSeconds);
    double kit = Timed(BuildFolder() + "/afmplay " + module + " --wav " + dir + "/afmplay.wav --seconds " + seconds +
                       " --rate 44100");
    std::string copy = dir + "/reference.afm";
    double reference = Timed("cp " + module + " " + copy +
                             " && openmpt123 --quiet --render --force --no-float"
                             " --samplerate 44100 --repeat -1 --end-time " +
                             seconds + " " + copy + " > /dev/null 2>&1");
    std::system(("rm -rf " + dir).c_str());

    std::printf("module: %s, %d s rendered at 44100 Hz\n", module.c_str(), RenderSeconds);
    if (kit <= 0) {
        std::printf("afmplay failed\n");
        return 1;
    }
    std::printf("afmplay:    %8.3f s  %8.0fx real time (goal: 1000x)\n", kit, RenderSeconds / kit);
    if (reference <= 0) {
        std::printf("openmpt123: not run\n");
        return 0;
    }
    std::printf("openmpt123: %8.3f s  %8.0fx real time\n", reference, RenderSeconds / reference);
    std::printf("afmplay / openmpt123: %.2f\n", reference / kit);
    return 0;
}
