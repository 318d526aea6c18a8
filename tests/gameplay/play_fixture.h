// A small play area for the rules of play: synthetic images whose colours
// say what they are, maps written as text and loaded through a level file as
// the play loop loads them, and the samples played, read from the trace.
#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>
#include "../support/runner.h"
#include "game_files.h"

// Colours of the synthetic images: walls and destructible walls are solid
// (200 or more), everything else is not.
constexpr uint8_t WallColour = 200, DestructibleColour = 210, GemColour = 120, TeleporterColour = 130;
constexpr uint8_t PickupColour = 150;        // + code - 89
constexpr uint8_t PlayerColour = 60;         // + image number
constexpr uint8_t ExplosionColour = 90;      // + frame
constexpr uint8_t SmallNumeralColour = 220;  // + numeral
constexpr uint8_t WeaponIconColour = 240;    // + weapon

class PlayTest : public GameFolderTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the map as level 1 of episode 1 through the level file.
    void LoadMap(std::initializer_list<const char*> rows, int16_t timeLimit = 60);
    // Player k alive at (x, y), full energy, weapon 1.
    void Place(int k, int x, int y, int direction = 1, int speed = 0);
    // The samples played since the last call, as "voice file".
    std::vector<std::string> TakeSamples();

    static uint8_t PlayPixel(int x, int y);
    static uint8_t ScreenPixel(int x, int y);
    // Whether the 8 x 8 cell shows the colour on page 1 in every pixel.
    static bool CellShows(int column, int row, uint8_t colour);

    std::filesystem::path previous;
    size_t samplesSeen = 0;
};
