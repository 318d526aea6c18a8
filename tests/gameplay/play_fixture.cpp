/*
 * Sets up a headless game for tests of play: solid-colour images, silent sound, two living players
 * and cleared shot, impact and gem data. A test then loads a map with LoadMap, puts players in
 * position with Place, and checks page pixels and the samples named in the headless trace. The
 * working directory is the test folder from SetUp to TearDown, so level and sample files go by
 * bare names. samplesSeen remembers how far the trace has been read.
 */
#include "play_fixture.h"
#include <cstring>
#include "gameplay/level.h"
#include "gameplay/play_state.h"
#include "gameplay/shots.h"
#include "graphics/pages.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "services/game_state.h"
#include "services/image_sets.h"
#include "services/sounds.h"
#include "sound/kit.h"

namespace {

void FillImageSets() {
    for (int i = 1; i <= 32; ++i) std::memset(PlayerImages[i], PlayerColour + i, 64);
    for (int code = 17; code <= 101; ++code) {
        // Pickup codes 89 to 96 get eight colours, 150 to 157, so tests can tell them apart: code
        // 92 gives 150 + 92 - 89 = 153. Codes 99 to 101 share the destructible colour.
        uint8_t colour = code <= 88   ? WallColour
                         : code <= 96 ? uint8_t(PickupColour + code - 89)
                         : code == 97 ? GemColour
                         : code == 98 ? TeleporterColour
                                      : DestructibleColour;
        std::memset(TileImages[code - 16], colour, 64);
    }
    std::memset(BlankTile, 0, 64);
    for (int i = 1; i <= 8; ++i) std::memset(ExplosionImages[i], ExplosionColour + i, 64);
    for (int d = 0; d <= 10; ++d) std::memset(SmallNumeralImages[d], SmallNumeralColour + d, 20);
    for (int w = 1; w <= 6; ++w) std::memset(WeaponIcons[w], WeaponIconColour + w, 28 * 6);
}

}  // namespace

void PlayTest::SetUp() {
    GameFolderTest::SetUp();
    previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    HeadlessReset();
    HeadlessCaptureTrace(1'000'000);
    HeadlessSetTimeLimit(600'000'000);
    ASSERT_TRUE(InitGraphics(2));
    for (int16_t page = 0; page <= 2; ++page) {
        ActivePage = page;
        ClearPage();
    }
    ActivePage = 1;
    FillImageSets();
    SoundCardInfo silent{};
    SoundInit(silent);
    WriteAllSamples(".");
    LoadGameSamples();
    PlayerCount = 2;
    CheatMode = false;
    SlowdownMode = false;
    for (PlayerState& player : Players) player = PlayerState{};
    // All four start dead, then Place revives players 1 and 2; players 3 and 4 stay dead until a
    // test places them.
    for (int k = 1; k <= 4; ++k) Players[k].dead = 1;
    Place(1, 16, 16);
    Place(2, 200, 16);
    ClearShots();
    ClearImpacts();
    WhiteFlash = YellowFlash = 0;
    GemCount = 0;
    for (GemPlace& gem : GemList) gem = GemPlace{};
    CurrentGem = 1;
    // Trace lines from the set-up are skipped, so the first TakeSamples reports only what the test
    // played.
    samplesSeen = HeadlessTraceLines().size();
}

void PlayTest::TearDown() {
    for (SampleRecord*& sample : GameSamples) {
        FreeSample(sample);
        sample = nullptr;
    }
    SoundDone();
    DoneGraphics();
    std::filesystem::current_path(previous);
    GameFolderTest::TearDown();
}

void PlayTest::LoadMap(std::initializer_list<const char*> rows, int16_t timeLimit) {
    LevelMap map{{rows.begin(), rows.end()}, uint8_t(timeLimit)};
    WriteBytes("LEVEL1.DAT", LevelSlotImage(map));
    EpisodeNumber = 1;
    LevelNumber = 1;
    ASSERT_FALSE(LoadLevel());
}

void PlayTest::Place(int k, int x, int y, int direction, int speed) {
    PlayerState& player = Players[k];
    // The whole state is reset, score and shield included, so a test sets another weapon,
    // ammunition or energy after this call.
    player = PlayerState{};
    player.energy = 100;
    player.weapon = 1;
    player.ammo = 99;
    player.direction = Direction(direction);
    player.speed = int16_t(speed);
    player.animationFrame = 1;
    player.x = int16_t(x);
    player.y = int16_t(y);
}

std::vector<std::string> PlayTest::TakeSamples() {
    std::vector<std::string> played;
    const std::vector<std::string>& lines = HeadlessTraceLines();
    for (; samplesSeen < lines.size(); ++samplesSeen) {
        const std::string& line = lines[samplesSeen];
        size_t voice = line.find(" PlaySample voice=");
        size_t file = line.find(" file=");
        if (voice == std::string::npos || file == std::string::npos) continue;
        // 18 and 6 are the lengths of the two search texts. A line with voice=2 file=H1.AFS yields
        // "2 H1.AFS"; when no space follows a field, substr stops at the line's end.
        played.push_back(line.substr(voice + 18, line.find(' ', voice + 18) - voice - 18) + " " +
                         line.substr(file + 6, line.find(' ', file + 6) - file - 6));
    }
    return played;
}

uint8_t PlayTest::PlayPixel(int x, int y) { return PagePixels(1)[y * ScreenWidth + x]; }
uint8_t PlayTest::ScreenPixel(int x, int y) { return PagePixels(0)[y * ScreenWidth + x]; }

bool PlayTest::CellShows(int column, int row, uint8_t colour) {
    // Columns and rows count from 1: cell (5, 14) covers x 32 to 39 and y 104 to 111.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (PlayPixel(8 * (column - 1) + x, 8 * (row - 1) + y) != colour) return false;
    return true;
}
