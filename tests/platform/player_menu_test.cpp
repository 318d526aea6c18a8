// The player's menu: it holds the game without the game or its recording
// noticing, and what it changes takes effect and is kept in KELDORAN.INI.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/wait.h>

#include "platform/headless/headless.h"
#include "platform/keyboard/pc_keys.h"
#include "platform/menu/menu_font.h"
#include "platform/menu/menu_view.h"
#include "platform/menu/player_menu.h"
#include "platform/display.h"
#include "platform/pads.h"
#include "platform/pads/pad_input.h"
#include "platform/idle.h"
#include "platform/settings/settings.h"
#include "../support/runner.h"
#include "temp_dir.h"

namespace {

void Press(PcKey key) {
    Keystroke stroke{};
    ASSERT_TRUE(KeystrokeForKey(key, KeyModifiers{}, &stroke));
    HeadlessPushKey(stroke);
}

// In the process: the menu's pages as the filter of the key queue drives them.
class PlayerMenuPages : public ::testing::Test {
  protected:
    void SetUp() override {
        previous = std::filesystem::current_path().string();
        std::filesystem::current_path(folder.path);
        HeadlessReset();
    }
    void TearDown() override {
        HeadlessReset();
        std::filesystem::current_path(previous);
    }
    TempDir folder;
    std::string previous;
};

TEST_F(PlayerMenuPages, FileProblemsAreShownOnceInLineOrder) {
    WriteFile(folder / "KELDORAN.INI", "[player 1]\nfire = o\n[sound]\nmusic volume = loud\n");
    LoadSettingsFile();
    StartPlayerMenu();
    Press(KeyF10);
    ASSERT_TRUE(PlayerMenuIsOpen());
    MenuView view = CurrentMenuView();
    EXPECT_EQ(view.title, "KELDORAN.INI has problems");
    ASSERT_GE(view.lines.size(), 2u);
    EXPECT_NE(view.lines[0].find("line 2: player 1's fire key"), std::string::npos) << view.lines[0];
    EXPECT_NE(view.lines[1].find("line 4: music volume"), std::string::npos) << view.lines[1];
    Press(KeyEnter);
    EXPECT_EQ(CurrentMenuView().title, "Keldoran - paused");
    Press(KeyF10);
    EXPECT_FALSE(PlayerMenuIsOpen());
    Press(KeyF10);
    EXPECT_EQ(CurrentMenuView().title, "Keldoran - paused");
}

TEST_F(PlayerMenuPages, TakesEveryKeyWhileOpenAndNoneWhileClosed) {
    StartPlayerMenu();
    Press(KeyA);
    Press(KeyF10);
    Press(KeyB);
    Press(KeyEsc);  // closes it from the main page
    Press(KeyC);
    EXPECT_FALSE(PlayerMenuIsOpen());
    std::string typed;
    while (KeyboardHasKey()) typed += char(KeyboardRead().character);
    EXPECT_EQ(typed, "ac");
}

TEST_F(PlayerMenuPages, RebindingRefusesAsTheFileDoes) {
    StartPlayerMenu();
    Press(KeyF10);
    for (int i = 0; i < 4; ++i) Press(KeyDown);  // keys of player 1
    Press(KeyEnter);
    for (int i = 0; i < 4; ++i) Press(KeyDown);  // fire
    Press(KeyEnter);
    Press(KeyO);  // player 2's fire key
    EXPECT_NE(CurrentMenuView().lines.at(0).find("player 2's fire key"), std::string::npos);
    EXPECT_EQ(CurrentSettings().playKeys[0][ActionFire].key, KeyQ);
    Press(KeyEnter);
    Press(KeyE);
    EXPECT_EQ(CurrentSettings().playKeys[0][ActionFire].key, KeyE);
    Press(KeyF10);
    EXPECT_NE(ReadFile(folder / "KELDORAN.INI").find("[player 1]\nfire = e\n"), std::string::npos);
}

// A notice longer than a line, its last word longer still (the path of a
// screenshot in a deep folder), is drawn over several lines.
TEST_F(PlayerMenuPages, ANoticeWithAWordLongerThanALineIsCut) {
    std::vector<uint32_t> picture(PageBytes, 0x123456);
    std::vector<uint8_t> dac(768);
    for (int i = 0; i < 768; ++i) dac[i] = uint8_t(i / 3 % 64);
    ShowPlayerNotice("Screenshot /" + std::string(150, 'x') + "/keldoran-0001.png");
    DrawPlayerMenu(picture.data(), dac.data());
    int rowsDrawn = 0;
    for (int y = 0; y < ScreenHeight; ++y) rowsDrawn += picture[y * ScreenWidth + ScreenWidth / 2] != 0x123456;
    EXPECT_GT(rowsDrawn, 4 * MenuLineHeight);
}

// A pad's Guide, or Back held and Start, opens the menu; its d-pad and A
// work it, B leaves it.
TEST_F(PlayerMenuPages, APadWorksTheMenu) {
    auto tap = [](PadButton button) {
        PadButtonChanged(1, button, true, 0);
        PadButtonChanged(1, button, false, 0);
    };
    const std::function<void()> openings[] = {
        [&] { tap(PadGuide); },
        [] {
            PadButtonChanged(1, PadBack, true, 0);
            PadButtonChanged(1, PadStart, true, 0);
            PadButtonChanged(1, PadStart, false, 0);
            PadButtonChanged(1, PadBack, false, 0);
        },
    };
    for (const auto& open : openings) {
        HeadlessReset();
        StartPlayerMenu();
        PadConnected(1, "Test Pad", "guid");
        open();
        ASSERT_TRUE(PlayerMenuIsOpen());
        for (int row = 0; row < 3; ++row) tap(PadDpDown);
        tap(PadA);  // sound: muted
        EXPECT_TRUE(CurrentSettings().mute);
        tap(PadB);
        EXPECT_FALSE(PlayerMenuIsOpen());
        // Closed, the pad is its player's keys again.
        tap(PadA);
        ASSERT_TRUE(KeyboardHasKey());
        EXPECT_EQ(KeyboardRead().character, 'q');
        EXPECT_FALSE(KeyboardHasKey());
    }
}

// A click on a row takes it; on a value its left half lowers and its right
// half raises it; the right button goes back.
TEST_F(PlayerMenuPages, TheMouseWorksTheMenu) {
    StartPlayerMenu();
    Press(KeyF10);
    auto click = [](int x, int row) {
        int y = 0;
        bool right;
        while (y < ScreenHeight && MenuRowAt(x, y, &right) != row) ++y;
        ASSERT_LT(y, ScreenHeight) << "row " << row;
        HeadlessSetMouse(uint16_t(x), uint16_t(y));
        PlayerMenuServePointer();
        HeadlessSetButtons(1);
        PlayerMenuServePointer();
        HeadlessSetButtons(0);
        PlayerMenuServePointer();
    };
    const int musicRow = 1, soundRow = 3, left = 100, right = 540;
    click(left, musicRow);
    click(left, musicRow);
    click(right, musicRow);
    EXPECT_EQ(CurrentSettings().musicVolume, 90);
    click(left, soundRow);
    EXPECT_TRUE(CurrentSettings().mute);
    EXPECT_EQ(CurrentMenuView().selected, soundRow);
    HeadlessSetButtons(2);
    PlayerMenuServePointer();
    EXPECT_FALSE(PlayerMenuIsOpen());
}

// The close button quits at once outside play, and asks during play.
TEST_F(PlayerMenuPages, CloseButtonAsksDuringPlay) {
    StartPlayerMenu();
    PadsSetPlay(true);
    PlayerMenuCloseRequested();
    EXPECT_EQ(CurrentMenuView().title, "Quit the game?");
    Press(KeyN);
    EXPECT_FALSE(PlayerMenuIsOpen());
    PlayerMenuCloseRequested();
    EXPECT_EXIT(
        {
            PlayerMenuCloseRequested();  // a second close while it asks
            PlatformIdle();
            std::exit(1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            Press(KeyY);
            PlatformIdle();
            std::exit(1);
        },
        ::testing::ExitedWithCode(0), "");
    PadsSetPlay(false);
    EXPECT_EXIT(
        {
            Press(KeyEsc);
            PlayerMenuCloseRequested();
            PlatformIdle();
            std::exit(1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Whole sessions of the game with its data.
class PlayerMenuSession : public GameCopyTest {
  protected:
    GameRun Run(const std::string& script, std::vector<std::string> arguments = {}, double seconds = 300) {
        RunOptions options;
        options.runnerArguments = std::move(arguments);
        options.maxSeconds = seconds;
        return RunGame(folder, script, options);
    }
};

// The trace without its screenshot lines: a script's screenshots are the
// runner's, not the game's (and one taken with the menu open differs).
std::vector<std::string> GameLines(const std::vector<std::string>& trace) {
    std::vector<std::string> lines;
    for (const std::string& line : trace)
        if (line.find(" Screenshot ") == std::string::npos) lines.push_back(line);
    return lines;
}

// Two players start episode 1, play a little and quit; the pause, when there
// is one, comes in the middle of play.
std::string PlayScript(const std::string& pause, const std::string& after) {
    return "wait 2\nkey Esc\nwait 6\nkey s\nwait 1\nkey 1\nwait 2\nkey q\nkey o\nwait 0.5\nkey d\nwait 1\n" + pause +
           "key Right\nwait 1\nscreenshot " + after + "\nkey Esc\nwait 0.5\nkey y\nwait 12\nkey Space\nwait 3\nkey x\n";
}

TEST_F(PlayerMenuSession, APauseIsInvisibleToTheGameAndItsRecording) {
    GameRun plain = Run(PlayScript("screenshot " + Path("during.png") + "\n", Path("after.png")),
                        {"--record", Path("plain.kjn"), "--wav", Path("plain.wav")});
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    std::vector<uint8_t> shot = ReadScreenshot(Path("during.png")), after = ReadScreenshot(Path("after.png"));
    std::filesystem::remove(Path("KELDORAN.HSC"));

    // Open, look around the pages, wait, close: nothing changed.
    GameRun paused = Run(PlayScript("key F10\nwait 2\nscreenshot " + Path("during.png") +
                                        "\nkey Down\nkey Down\nkey Up\nkey Up\n"
                                        "wait 3\nkey F10\n",
                                    Path("after.png")),
                         {"--record", Path("paused.kjn"), "--wav", Path("paused.wav")});
    ASSERT_EQ(paused.exitCode, 0) << paused.output;
    EXPECT_EQ(GameLines(paused.trace), GameLines(plain.trace));
    EXPECT_EQ(ReadBytes(Path("paused.kjn")), ReadBytes(Path("plain.kjn")));
    EXPECT_EQ(ReadBytes(Path("paused.wav")), ReadBytes(Path("plain.wav")));
    EXPECT_EQ(ReadScreenshot(Path("after.png")), after);
    // The menu was on the screen a player saw.
    EXPECT_NE(ReadScreenshot(Path("during.png")), shot);

    GameRun replayed = Run("", {"--replay", Path("paused.kjn")});
    EXPECT_EQ(GameLines(replayed.trace), GameLines(plain.trace));
}

// 16-bit samples of a WAV file from first to last second (44-byte header).
std::vector<int16_t> Samples(const std::vector<uint8_t>& wav, double first, double last) {
    std::vector<int16_t> samples;
    if (wav.size() < 44) return samples;
    uint32_t rate = wav[24] | wav[25] << 8 | wav[26] << 16 | uint32_t(wav[27]) << 24;
    size_t begin = 44 + size_t(first * rate) * 4, end = std::min(wav.size(), 44 + size_t(last * rate) * 4);
    for (size_t i = begin; i + 1 < end; i += 2) samples.push_back(int16_t(wav[i] | wav[i + 1] << 8));
    return samples;
}

double Rms(const std::vector<int16_t>& samples) {
    double sum = 0;
    for (int16_t s : samples) sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

// The opening's music: the volume set in the menu at 1 s changes what is
// heard from then on, and is saved.
TEST_F(PlayerMenuSession, VolumeAndMuteChangeTheSound) {
    GameRun plain = Run("", {"--wav", Path("plain.wav")}, 4);
    ASSERT_EQ(plain.exitCode, 124) << plain.output;
    double loud = Rms(Samples(ReadBytes(Path("plain.wav")), 1.5, 4));
    ASSERT_GT(loud, 100);
    const struct {
        const char* keys;
        double share;
        const char* saved;
    } cases[] = {
        {"key Down\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left\n", 0.5, "music volume = 50"},
        {"key Down\nkey Down\nkey Down\nkey Enter\n", 0, "mute = yes"},
    };
    for (const auto& c : cases) {
        std::filesystem::copy_file(KELDORAN_SOURCE_DIR "/data/KELDORAN.INI", Path("KELDORAN.INI"),
                                   std::filesystem::copy_options::overwrite_existing);
        GameRun changed =
            Run(std::string("wait 1\nkey F10\n") + c.keys + "key F10\n", {"--wav", Path("changed.wav")}, 4);
        ASSERT_EQ(changed.exitCode, 124) << changed.output;
        EXPECT_NEAR(Rms(Samples(ReadBytes(Path("changed.wav")), 1.5, 4)) / loud, c.share, 0.02) << c.saved;
        std::string ini = ReadFile(Path("KELDORAN.INI"));
        EXPECT_NE(ini.find(c.saved), std::string::npos) << c.saved;
        EXPECT_NE(ini.find("# KELDORAN.INI - the player's settings."), std::string::npos);
    }
}

// A fire key set in the menu is player 1's: it answers the "press fire"
// prompt and fires; the old one does neither.
TEST_F(PlayerMenuSession, AReboundKeyIsThePlayersKey) {
    GameRun run =
        Run("wait 2\nkey Esc\nwait 2\nkey F10\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\n"
            "key Up\nkey Up\nkey Enter\nkey e\nkey F10\nwait 4\nkey s\nwait 1\nkey 1\nwait 2\nkey e\nkey o\nwait 2\n"
            "key q\nwait 1\nkey e\nwait 1\n",
            {}, 16);
    ASSERT_EQ(run.exitCode, 124) << run.output;
    std::string shot = FindTrace(run, "PlaySample", "file=G1.AFS");
    ASSERT_NE(shot, "");
    EXPECT_GE(TraceSeconds(shot), 14.0) << shot;  // the e at 14 s, not the q at 13 s
}

TEST_F(PlayerMenuSession, AScreenshotGoesToThePlayersPicturesFolder) {
    setenv("XDG_PICTURES_DIR", Path("my pictures").c_str(), 1);
    GameRun run =
        Run("wait 3\nkey F10\nkey Up\nkey Up\nkey Enter\nwait 1\nkey F10\nkey Up\nkey Up\nkey Enter\n", {}, 6);
    unsetenv("XDG_PICTURES_DIR");
    ASSERT_EQ(run.exitCode, 124) << run.output;
    std::vector<uint8_t> png = ReadBytes(Path("my pictures/Keldoran/keldoran-0002.png"));
    ASSERT_GT(png.size(), 24u);
    auto word = [&](size_t at) { return uint32_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]; };
    EXPECT_EQ(word(16), 1600u);  // 320 x 200 at 4:3, every pixel 5 x 6
    EXPECT_EQ(word(20), 1200u);
    EXPECT_TRUE(FileExists(Path("my pictures/Keldoran/keldoran-0001.png")));
    EXPECT_NE(FindTrace(run, "write", "keldoran-0002.png"), "");
}

// The window under Xvfb, driven with xdotool. F10 opens the menu over the
// opening and the music goes down a step, which KELDORAN.INI shows when the
// menu closes; keys sent before the window takes them are sent again. A new
// fire key pressed in the rebinding page is saved, and F12 saves a
// screenshot. Then a recording cut short, replayed in the window: its
// message waits there for a key instead of the window vanishing.
const char* const WindowMenu = R"sh(
export ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
export XDG_PICTURES_DIR="$PWD/pictures"
./keldoran >game.log 2>&1 &
game=$!
window=$(xdotool search --sync --name Keldoran | head -1)
xdotool windowactivate --sync "$window" >/dev/null 2>&1
for round in $(seq 30); do
  xdotool key F10 Down Left F10
  for i in $(seq 20); do grep -q "^music volume = [0-9]0 " KELDORAN.INI && break 2; sleep 0.1; done
done
xdotool key F10 Down Down Down Down Return Up Up Return e F10
for i in $(seq 600); do grep -q "^fire = e$" KELDORAN.INI && break; sleep 0.1; done
xdotool key F12
for i in $(seq 600); do [ -s pictures/Keldoran/keldoran-0001.png ] && break; sleep 0.1; done
kill -TERM $game
wait $game || exit 10

./keldoran --replay cut.kjn >replay.log 2>&1 &
game=$!
for i in $(seq 600); do grep -q "stopped at" replay.log && break; sleep 0.1; done
kill -0 $game || exit 11
window=$(xdotool search --sync --name Keldoran | head -1)
xdotool windowactivate --sync "$window" >/dev/null 2>&1
for i in $(seq 300); do kill -0 $game 2>/dev/null || break; xdotool key space; sleep 0.1; done
wait $game
exit $?
)sh";

TEST_F(PlayerMenuSession, InTheWindow) {
    std::filesystem::copy_file(KELDORAN_SOURCE_DIR "/data/KELDORAN.INI", Path("KELDORAN.INI"),
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(Run("wait 2\nkey Esc\nwait 3\nkey x\n", {"--record", Path("whole.kjn")}).exitCode, 0);
    std::vector<uint8_t> journal = ReadBytes(Path("whole.kjn"));
    journal.resize(journal.size() / 2);
    WriteBytes(Path("cut.kjn"), journal);

    WriteText(Path("menu.sh"), std::string(StartXvfbShell) + WindowMenu);
    int status = std::system(("cd '" + folder + "' && sh menu.sh").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << ReadFile(Path("game.log")) << ReadFile(Path("replay.log"));
    std::string ini = ReadFile(Path("KELDORAN.INI"));
    // 90, or lower when the keys of a round that seemed lost came late.
    size_t volume = ini.find("\nmusic volume = ");
    ASSERT_NE(volume, std::string::npos) << ini;
    std::string value = ini.substr(volume + 16, 3);
    EXPECT_TRUE(value[0] >= '0' && value[0] <= '9' && value.substr(1) == "0 ") << ini;
    EXPECT_NE(ini.find("# KELDORAN.INI - the player's settings."), std::string::npos);
    EXPECT_NE(ini.find("\nleft = a\nfire = e\n"), std::string::npos) << ini;
    EXPECT_GT(ReadBytes(Path("pictures/Keldoran/keldoran-0001.png")).size(), 24u);
    EXPECT_NE(ReadFile(Path("replay.log")).find("Replay of cut.kjn stopped at"), std::string::npos);
}

}  // namespace
