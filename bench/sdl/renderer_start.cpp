// What each renderer setting costs the window at its start: the time to the
// first picture (from main, through opening the window and its first
// present), then the resident memory and the threads of the process. Each
// setting in a process of its own, since a loaded OpenGL stays loaded. Run
// under Xvfb by bench/sdl_idle_cpu.sh.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/settings/settings.h"
#include "platform/display.h"

namespace {

constexpr const char* Names[] = {"auto", "software", "accelerated"};

// A line of /proc/self/status ("VmRSS:   14600 kB") as its number.
long StatusValue(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

int Measure(int choice) {
    auto start = std::chrono::steady_clock::now();
    Settings settings = DefaultSettings();
    settings.renderer = RendererChoice(choice);
    UseSettings(settings);
    if (!DisplayOpen()) {
        std::printf("renderer = %s: no display\n", Names[choice]);
        return 1;
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("renderer = %-11s first picture after %6.1f ms, %5.1f MiB resident, %2ld threads\n", Names[choice], ms,
                double(StatusValue("VmRSS")) / 1024, StatusValue("Threads"));
    DisplayClose();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2) return Measure(std::stoi(argv[1]));
    int status = 0;
    for (int choice = 0; choice < 3; ++choice) {
        std::fflush(stdout);
        pid_t child = fork();
        if (child == 0) {
            std::string number = std::to_string(choice);
            execl("/proc/self/exe", argv[0], number.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int result = 0;
        if (child < 0 || waitpid(child, &result, 0) != child || !WIFEXITED(result) || WEXITSTATUS(result) != 0)
            status = 1;
    }
    return status;
}
