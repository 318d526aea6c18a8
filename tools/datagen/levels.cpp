/*
 * Collects the nine episodes, taking a drawn file where there is one and generating the rest, then
 * checks every level. Start directions are set first, one level after another, and the checks then
 * run in parallel over pointers into the finished episodes. Results are reported in episode order,
 * so the first failure named does not depend on which check finishes first.
 */
#include "levels.h"

#include <filesystem>
#include <system_error>
#include "parallel.h"

namespace datagen {

// The level as characters, for the message of a failed check.
static std::string LevelPicture(const Level& level, const TilePixels& tiles) {
    std::string text;
    for (const auto& row : level.Cells) {
        for (uint8_t code : row) {
            bool solid = false;
            // The code test in the loop condition keeps blank floor and start cells from being
            // looked up as tiles.
            for (int i = 0; code >= 17 && code <= 101 && i < 64; ++i) solid = solid || tiles.Pixels[code][i] >= 200;
            // Gems and teleporters are tested before the code ranges so that they keep their own
            // signs. Among the remaining tiles '#' blocks a figure and ',' is art that it could
            // walk over.
            text += code <= 16                 ? (code ? static_cast<char>('1' + (code - 1) / 4) : '.')
                    : code == CodeGem          ? '*'
                    : code == CodeTeleporter   ? '@'
                    : code >= 89 && code <= 96 ? '+'
                    : code >= 99               ? 'x'
                    : solid                    ? '#'
                                               : ',';
        }
        text += '\n';
    }
    return text;
}

std::vector<Episode> MakeEpisodes(const std::string& sourceDir, const TilePixels& tiles) {
    SourceFile generated = ReadSourceFile(sourceDir + "/levels/generated.txt", {"episode"}, BlockRows::Words);
    std::vector<Episode> episodes;
    for (int number = 1; number <= 9; ++number) {
        // A drawn episode takes the place of a generated one.
        std::string drawn = sourceDir + "/levels/episode" + std::to_string(number) + ".txt";
        // With an error code, exists gives false instead of throwing, and the episode is then
        // generated.
        std::error_code error;
        if (std::filesystem::exists(drawn, error)) {
            episodes.push_back(ReadEpisodeFile(drawn));
        } else {
            const SourceBlock* settings = nullptr;
            // The search does not stop at a match, so the last of several blocks with the same
            // number counts.
            for (const SourceBlock* block : BlocksOfKind(generated, "episode"))
                if (block->Name == std::to_string(number)) settings = block;
            if (!settings)
                Fail("episode " + std::to_string(number) + " is neither drawn (" + drawn + ") nor in generated.txt");
            episodes.push_back(GenerateEpisode(*settings));
        }
        if (episodes.back().Number != number) Fail(drawn + " must hold episode " + std::to_string(number));
    }
    // The checks are independent and slow-ish: run them side by side.
    std::vector<Level*> levels;
    // No episode or level is added from here on, so the pointers gathered below stay valid.
    for (Episode& episode : episodes) {
        if (episode.Levels.size() < 10 || episode.Levels.size() > 20)
            Fail("episode " + std::to_string(episode.Number) + " must have 10..20 levels");
        for (Level& level : episode.Levels) {
            SetStartDirections(level, tiles);
            levels.push_back(&level);
        }
    }
    // Sized beforehand so that each task writes only its own slot and needs no lock.
    std::vector<std::vector<std::string>> results(levels.size());
    ParallelFor(static_cast<int>(levels.size()), [&](int i) { results[i] = CheckLevel(*levels[i], tiles); });
    size_t next = 0;
    for (const Episode& episode : episodes)
        for (size_t n = 0; n < episode.Levels.size(); ++n) {
            // next must advance for levels without problems too, to stay in step with the order in
            // which the pointers were gathered.
            const std::vector<std::string>& problems = results[next++];
            if (problems.empty()) continue;
            std::string text = "episode " + std::to_string(episode.Number) + " level " + std::to_string(n + 1) + ":";
            for (const std::string& p : problems) text += "\n  " + p;
            Fail(text + "\n" + LevelPicture(episode.Levels[n], tiles));
        }
    return episodes;
}

}  // namespace datagen
