// The nine episodes: episode 1 drawn by hand in data/levels/episode1.txt,
// the others generated from the settings in data/levels/generated.txt.
#pragma once
#include <string>
#include <vector>
#include "level.h"
#include "level_check.h"
#include "source_file.h"

namespace datagen {

// Every episode, start directions set, each level checked (the program stops
// with the problems of the first level that fails).
std::vector<Episode> MakeEpisodes(const std::string& sourceDir, const TilePixels& tiles);

// A hand-drawn episode file.
Episode ReadEpisodeFile(const std::string& path);
// One generated episode from its settings block.
Episode GenerateEpisode(const SourceBlock& settings);
// Start cells face the direction with the longest open run.
void SetStartDirections(Level& level, const TilePixels& tiles);

}  // namespace datagen
