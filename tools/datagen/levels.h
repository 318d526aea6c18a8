// The nine episodes: episode N drawn by hand in data/levels/episodeN.txt
// where that file exists (episode 1 is), the others generated from the
// settings in data/levels/generated.txt.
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
// The text of a hand-drawn episode file that makes the levels given, for
// turning a level file back into a source; stops the program with a message
// when a cell holds no tile.
std::string EpisodeSourceText(const std::vector<Level>& levels, int episode);
// Start cells face the direction with the longest open run.
void SetStartDirections(Level& level, const TilePixels& tiles);

}  // namespace datagen
