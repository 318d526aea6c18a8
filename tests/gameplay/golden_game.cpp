/*
 * Supplies the inputs of the golden game and boils its trace down to one short text.
 * WriteGoldenGameFolder writes the configuration, media and levels, GoldenScript gives the keys
 * pressed in them, and TraceDigest makes the text that is compared. A change to the folder reaches
 * the replay at once, while a change to the script counts only when the game is recorded again.
 */
#include "golden_game.h"

#include <cstdio>

#include "game_files.h"
#include "platform/media/png.h"

namespace {

const std::string GoldenFolder = std::string(KELDORAN_SOURCE_DIR) + "/tests/gameplay/golden";

LevelMap WeaponWalk(uint8_t timeLimit) {
    return LevelMap{{"", "", "b...1....2....3....4....5....6.....G", "", "", "", "", "", "", "f..................p", "",
                     "", "", "", "j"},
                    timeLimit};
}

std::string Repeated(const std::string& lines, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += lines;
    return text;
}

}  // namespace

const std::string GoldenRecording = GoldenFolder + "/four_players.kjn";
const std::string GoldenDigestFile = GoldenFolder + "/four_players.digest";

void WriteGoldenGameFolder(const std::string& folder) {
    WriteConfig(folder, 4);
    WriteAllSamples(folder);
    WriteSpriteSheet(folder);
    WritePicture(folder, "COMPLETE", 7, 63, 0, 0);
    WriteEpisode(folder + "/level1.dat",
                 {WeaponWalk(60), WeaponWalk(60), LevelMap{{"", "###", "#G#", "###", "b"}, 10}});
}

std::string GoldenScript() {
    return "wait 2\nkey Esc\nwait 6\nkey p\nkey p\nwait 0.5\nkey s\nwait 1\nkey 1\nwait 2\n"
           "key q\nkey o\nkey Space\nkey 7\nwait 0.5\n" +
           Repeated("key o\nwait 0.15\n", 30) + "key d\nwait 0.3\n" + Repeated("key q\nwait 0.6\n", 13) +
           "wait 8\nkey d\nwait 8\nkey d\nwait 14\nkey Space\nwait 3\n"
           "type ACE\nkey Enter\nwait 2\ntype BOB\nkey Enter\nwait 4\nkey x\n";
}

std::string TraceDigest(const std::vector<std::string>& trace) {
    std::string text;
    // The newline after each line makes the line breaks part of the checksum: "ab" and "a", "b"
    // give different text.
    for (const std::string& line : trace) text += line + "\n";
    // Eight hex digits, a space, at most 20 digits for a 64-bit count and the terminator take 30
    // bytes.
    char digest[32];
    std::snprintf(digest, sizeof digest, "%08x %zu", Crc32(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                  trace.size());
    return digest;
}
