/*
 * GameMain brings the program up in a fixed order, runs the menu loop and shuts down. Each
 * start-up step either succeeds or writes its reason to the console and calls EndProgram, so the
 * later steps can rely on the earlier ones. The steps hand their results on through globals such
 * as CardInfo, PlayerCount and ActivePage. RunGameAndExit wraps this for a caller that has its
 * arguments as strings.
 */
#include "shell/game_main.h"

#include <cstring>
#include <string>

#include "config/config.h"
#include "editor/editor.h"
#include "gameplay/play_loop.h"
#include "graphics/pages.h"
#include "input/mouse.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/lifecycle.h"
#include "platform/trace.h"
#include "services/frame_clock.h"
#include "services/game_state.h"
#include "services/image_sets.h"
#include "services/program_end.h"
#include "services/screen_steps.h"
#include "services/sounds.h"
#include "shell/game_folder.h"
#include "shell/high_scores.h"
#include "shell/info_screens.h"
#include "shell/intro.h"
#include "shell/menu.h"
#include "sound/kit.h"
#include "sound/timer.h"

namespace {

void QuitHandler() { EndProgram(0); }

void ReadConfiguration() {
    SoundConfig config = DefaultSoundConfig();
    // config starts from the defaults. Both failing cases rely on EndProgram not returning:
    // otherwise they would run on to the code below with an incomplete configuration.
    switch (ReadSoundConfig(ResolveFileName(ConfigFileName).c_str(), config)) {
    case ConfigReadResult::Ok: break;
    case ConfigReadResult::NotOpenable:
        ConsoleWriteLine("");
        ConsoleWriteLine("NO CONFIGURATION FILE!! Run Setup program.");
        EndProgram(0);
    case ConfigReadResult::TooShort:
        ConsoleWriteLine("Read error 100 in KELDORAN.CFG: the file is shorter than 9 bytes. Run Setup program.");
        EndProgram(DiskReadError);
    }
    CardInfo = CardInfoFromConfig(config);
    SlowdownDelay = config.SlowdownDelay;
}

void StartSound() {
    // The part is noted as started only once SoundInit has succeeded, so a failed start is never
    // recorded.
    if (SoundInit(CardInfo) != 0) {
        ConsoleWriteLine("Error Initializing the Sound System.");
        EndProgram(0);
    }
    NoteStarted(StartedPart::Sound);
    SetVoices(4, 255);
}

void StartTimer() {
    InitTimer();
    NoteStarted(StartedPart::Timer);
    SetTimerRate(100);
    SetTimerCallback(TimerTick);
}

void StartGraphics() {
    if (!InitGraphics(2)) {
        ConsoleWriteLine("The display could not be opened.");
        EndProgram(0);
    }
    NoteStarted(StartedPart::Graphics);
    ActivePage = 0;
    InitMouse();  // again, now with the graphics mode's coordinates
    PlayerCount = 2;
    // The memory check: the off-screen pages are the game's large buffers.
    if (PageCount < 2) {
        // Graphics are stopped before the lines are written to the console.
        StopGraphics();
        ConsoleWriteLine("NOT ENOUGH BASE MEMORY!!! (This program doesn't use XMS or EMS memory)");
        ConsoleWriteLine("Try playing with only the PC speaker - it uses less.");
        ConsoleWriteLine("Either that or reboot with nothing much in your AUTOEXEC.BAT file.");
        EndProgram(0);
    }
}

void LoadResources() {
    LoadGameSamples();
    ClearPage();
    BlackenDac();
    // The image sets are cut with page 1 active; page 0 is then cleared, and page 1 is left active
    // for the intro.
    ActivePage = 1;
    CutImageSets();
    ActivePage = 0;
    ClearPage();
    ActivePage = 1;
}

void RunMainLoop() {
    QuitRequested = false;
    do {
        int choice = MainMenu();
        TraceEvent("MenuChoice", "choice=" + std::to_string(choice));
        switch (choice) {
        case ChoicePlay:
            PlayGame();
            ShowGameOver();
            break;
        case ChoiceEditor: LevelEditor(); break;
        case ChoiceAbout: AboutScreen(); break;
        case ChoiceInstructions: InstructionPages(); break;
        // QuitRequested is tested only after a choice's screen has returned, so a game in progress
        // finishes with its score screen first.
        default: break;  // Quit: the menu has set QuitRequested
        }
    } while (!QuitRequested);
}

}  // namespace

int GameMain(int argc, char** argv) {
    PlatformSetQuitHandler(QuitHandler);
    InitMouse();  // the mouse module's start-up, in text mode
    // The option counts only as the sole argument and in this exact spelling; with a second
    // argument it is ignored.
    SlowdownMode = argc == 2 && std::strcmp(argv[1], "-slowdown") == 0;
    ConsoleWriteLine("Keldoran Operating System v1.3");
    ConsoleWriteLine("");
    if (SlowdownMode) ConsoleWriteLine("Manual Slowdown option enabled.");
    Delay(1000);
    FindGameFolder();
    // The defaults go in first because a missing score file leaves the table untouched and a short
    // one replaces only its start.
    SetDefaultHighScores();
    ReadHighScores();
    // Must come before StartSound, which passes the CardInfo set here to SoundInit.
    ReadConfiguration();
    SeedRandom(ClockTimeOfDay());
    CheatMode = false;
    StartSound();
    StartTimer();
    StartGraphics();
    LoadResources();
    PlayIntro();
    ActivePage = 0;
    ClearPage();
    RunMainLoop();
    ShutDown();
    return 0;
}

void RunGameAndExit(std::vector<std::string> arguments) {
    static char programName[] = "keldoran";
    std::vector<char*> argv{programName};
    for (std::string& argument : arguments) argv.push_back(argument.data());
    // The closing null is not counted: for "-slowdown" alone the vector holds 3 pointers and argc
    // is 2, as GameMain's test expects.
    argv.push_back(nullptr);
    PlatformExit(GameMain(static_cast<int>(argv.size() - 1), argv.data()));
}
