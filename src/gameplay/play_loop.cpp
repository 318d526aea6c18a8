// PlayGame: the game start, the level start and the frame, step by step.
#include "gameplay/play_loop.h"
#include <string>
#include "gameplay/level.h"
#include "gameplay/play_area.h"
#include "gameplay/play_frame.h"
#include "gameplay/play_keys.h"
#include "gameplay/play_state.h"
#include "gameplay/players.h"
#include "gameplay/prompts.h"
#include "gameplay/shots.h"
#include "graphics/pages.h"
#include "graphics/pictures.h"
#include "input/keycodes.h"
#include "platform/idle.h"
#include "platform/key_owners.h"
#include "platform/key_table.h"
#include "platform/pads.h"
#include "platform/trace.h"
#include "services/frame_clock.h"
#include "services/game_state.h"
#include "services/image_sets.h"
#include "services/player_notice.h"
#include "services/screen_steps.h"
#include "services/sounds.h"
#include "sound/kit.h"

namespace {

constexpr int LastLevel = 20;
constexpr int FramesPerSecond = 25;
constexpr int GemImage = 81;  // the tile image of code 97

bool FirstFrame;

void StopPlayers() {
    for (int k = 1; k <= PlayerCount; ++k) Players[k].speed = 0;
}

void WaitForNextFrame() {
    if (!SlowdownMode) {
        WaitForFrame();
    } else if (SlowdownDelay > 0) {
        Delay(5u * SlowdownDelay);
    } else {
        // As fast as the machine allows, yet one idle step per pass.
        PlatformIdle();
    }
}

void DrawGem() {
    ActivePage = PlayAreaPage;
    if (GemCount == 0 || CurrentGem < 1 || CurrentGem > MaxGems) return;
    DrawCellImage(GemList[CurrentGem].column, GemList[CurrentGem].row, TileImages[GemImage]);
}

void CountLevelClock() {
    if (++FrameCounter < FramesPerSecond) return;
    FrameCounter = 0;
    SecondsElapsed++;
    if (SecondsElapsed >= TimeLimit - 5) PlaySample(1, GameSample("M9.AFS"));
    if (SecondsElapsed >= TimeLimit) {
        GameOverFlag = true;
        PlaySample(1, GameSample("M8.AFS"));
        ActivePage = 0;
        DrawText(133, 100, "TIMES UP");
        ActivePage = 1;
    }
}

void FadeWhiteFlash() {
    if (WhiteFlash <= 0) return;
    WhiteFlash = int16_t(WhiteFlash > 3 ? WhiteFlash - 3 : 0);
    SetPaletteEntry(0, uint8_t(WhiteFlash), uint8_t(WhiteFlash), uint8_t(WhiteFlash));
}

void FadeYellowFlash() {
    if (YellowFlash <= 0) return;
    SetPaletteEntry(0, uint8_t(7 * YellowFlash), uint8_t(7 * YellowFlash), 0);
    if (--YellowFlash == 0) SetPaletteEntry(0, 0, 0, 0);
}

// The key of this frame (0 for none), after Esc and the level-skip key have
// been acted on; true in skip when the next level starts at once.
uint8_t TakeKey(bool& skip) {
    skip = false;
    if (!KeyPressed()) return 0;
    uint8_t key = PlayKey(ReadPositionKeyCode());
    if (key == QuitKey()) {
        if (ConfirmQuit()) GameOverFlag = true;
    } else if (key == F1Key && CheatMode) {
        if (++LevelNumber > LastLevel) {
            EpisodeDoneFlag = true;
        } else {
            StopPlayers();
            skip = true;
        }
    } else {
        SteerByKey(key);
    }
    return key;
}

// The keys of this frame, each acted on by TakeKey as it is taken: one key,
// as the game always took them, or with the setting every waiting key, so
// that four players' keys do not wait behind each other. Returns how many.
int TakeKeys(uint8_t (&keys)[KeyboardQueueSize], bool& skip) {
    int count = 0;
    do {
        uint8_t key = TakeKey(skip);
        if (key == 0) break;
        keys[count++] = key;
    } while (PlayTakesEveryKey() && !skip && !GameOverFlag && count < KeyboardQueueSize);
    return count;
}

void MoveAndFire(const uint8_t* keys, int count) {
    for (int k = 1; k <= PlayerCount; ++k) {
        if (!Players[k].dead) {
            MovePlayer(k);
            TakePickups(k);
        }
        if (Players[k].ammo == 0) {
            Players[k].weapon = 1;
            Players[k].ammo = 99;
            DrawWeaponPanel();
        }
    }
    bool fired[5] = {};  // by player, 1-based as Players
    for (int i = 0; i < count; ++i) {
        int k = FiringPlayer(keys[i]);
        // One shot a player a frame, however many fire keys came.
        if (k == 0 || fired[k] || Players[k].ammo <= 0 || Players[k].dead) continue;
        fired[k] = true;
        FireShot(k);
        // Counted down even when no shot could be made.
        if (Players[k].weapon != 1) Players[k].ammo--;
        DrawWeaponPanel();
    }
}

void DrawTeleporters() {
    for (int row = 1; row <= GridRows; ++row)
        for (int column = 1; column <= GridColumns; ++column)
            if (Cell(column, row) == TeleporterCode) DrawCellImage(column, row, TileImage(TeleporterCode));
}

// True when the next level follows at once.
bool FinishLevel() {
    static const char* const LevelEndSamples[5] = {"E2.AFS", "E3.AFS", "E4.AFS", "E5.AFS", "E1.AFS"};
    LevelNumber++;
    StopPlayers();
    PlaySampleAndWait(LevelEndSamples[Random(5)]);
    FadeOut();
    ActivePage = 0;
    ClearPage();
    ActivePage = 1;
    LoadPalette("SPRITES");
    if (LevelNumber > LastLevel) EpisodeDoneFlag = true;
    return !GameOverFlag && !EpisodeDoneFlag;
}

}  // namespace

void StartGame() {
    FirstFrame = true;
    LevelNumber = 1;
    WhiteFlash = 0;
    YellowFlash = 0;
    FrameCounter = 0;
    SecondsElapsed = 0;
    // Stuns and teleport locks run on.
    for (int k = 1; k <= PlayerCount; ++k) {
        PlayerState& player = Players[k];
        player.weapon = 1;
        player.ammo = 99;
        player.score = 0;
        player.shielded = 0;
        player.shieldTimer = 0;
    }
    ClearBothPages();
    LoadPalette("SPRITES");
    AskEpisode();
    BlackenDac();
    GameOverFlag = false;
}

bool StartLevel() {
    FrameCounter = 0;
    SecondsElapsed = 0;
    for (int k = 1; k <= 4; ++k) Players[k].dead = 1;
    for (int k = 1; k <= PlayerCount; ++k) {
        PlayerState& player = Players[k];
        player.energy = 100;
        player.animationFrame = 1;
        player.direction = DirectionUp;
        player.speed = 0;
        player.x = int16_t(100 + 10 * k);
        player.y = 100;
        player.dead = 0;
        player.weapon = 1;
        player.ammo = 99;
    }
    ClearShots();
    // An explosion running on from the last level would blank a cell of this one.
    ClearImpacts();
    ClearBothPages();
    EpisodeDoneFlag = false;
    bool failed = LoadLevel();
    TraceEvent("LevelStart", "episode=" + std::to_string(EpisodeNumber) + " level=" + std::to_string(LevelNumber) +
                                 " loaded=" + (failed ? "0" : "1"));
    // The first level missing means the episode was never there: say which
    // file, since the game goes straight to its end.
    if (failed && LevelNumber == 1) {
        std::string name = "level" + std::to_string(EpisodeNumber) + ".dat";
        TellPlayer("Episode " + std::to_string(EpisodeNumber) + " cannot start: " + LevelFileProblem(name.c_str(), 1));
    }
    if (failed) return true;
    ActivePage = 0;
    PutImage(0, 179, 320, 21, StatusPanelImage);
    DrawStatusPanel();
    CurrentGem = int16_t(Random(GemCount) + 1);
    return false;
}

bool PlayFrame() {
    WaitForNextFrame();
    DrawGem();
    AdvanceImpacts();
    DrawPlayers();
    DrawShots();
    WaitRetrace();
    CopyRect(1, 0, 0, 319, 178, 0, 0, 0);
    if (FirstFrame) {
        FadeInPalette("SPRITES");
        ShowReadyPrompts();
        FirstFrame = false;
    }
    CountLevelClock();
    DrawNumber(295, 185, int16_t(TimeLimit - SecondsElapsed), 3);
    FadeWhiteFlash();
    EraseShots();
    ErasePlayers();
    MoveShots();
    for (int k = 1; k <= PlayerCount; ++k)
        if (++Players[k].animationFrame == 3) Players[k].animationFrame = 1;
    bool skip = false;
    uint8_t keys[KeyboardQueueSize];
    int count = TakeKeys(keys, skip);
    if (skip) return true;
    MoveAndFire(keys, count);
    ReleaseTeleportLocks();
    DrawTeleporters();
    return !AnyGemPresent() && FinishLevel();
}

bool EndFrame() {
    if (EpisodeDoneFlag) {
        ShowEpisodeComplete();
        GameOverFlag = true;
    }
    int energies = 0;
    for (int k = 1; k <= PlayerCount; ++k) energies += Players[k].energy;
    if (energies == 0) GameOverFlag = true;
    ApplyPlayerPalette(StunSignal);
    FadeYellowFlash();
    ApplyPlayerPalette(ShieldSignal);
    return GameOverFlag;
}

void PlayGame() {
    StartGame();
    bool startLevel = true;
    for (;;) {
        if (startLevel && StartLevel()) {
            // A level that cannot be read ends the episode.
            EpisodeDoneFlag = true;
        } else {
            startLevel = PlayFrame();
            if (startLevel) continue;
        }
        if (EndFrame()) break;
    }
    PadsSetPlay(false);
    SetKeyOwners(KeyOwners::Host);
    FadeOut();
}
