/*
 * Parses a text palette line by line and hands each range to SetRamp. Entries that no line names
 * stay black, and a later line overwrites an earlier one where they overlap.
 */
#include "palette_source.h"

#include <fstream>
#include <sstream>
#include "source_file.h"

namespace datagen {

Palette ReadPaletteSource(const std::string& path) {
    std::ifstream in(path);
    if (!in) Fail("cannot open " + path);
    Palette palette;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string range;
        if (!(words >> range)) continue;
        std::string where = path + ":" + std::to_string(number);
        int first = 0, last = 0;
        size_t dash = range.find('-');
        try {
            first = std::stoi(range.substr(0, dash));
            // stoi throws on text without leading digits, so "-5" fails here: its dash at position
            // 0 leaves an empty first part.
            last = dash == std::string::npos ? first : std::stoi(range.substr(dash + 1));
        } catch (...) {
            Fail(where + ": bad index '" + range + "'");
        }
        Rgb from, to;
        std::string dots;
        if (!(words >> from.R >> from.G >> from.B)) Fail(where + ": expected red green blue");
        // With no ".." part both ends are equal, which fills the range with one colour.
        to = from;
        if (words >> dots && (dots != ".." || !(words >> to.R >> to.G >> to.B)))
            Fail(where + ": expected '.. red green blue'");
        if (first < 0 || last > 255 || first > last) Fail(where + ": index out of 0..255");
        SetRamp(palette, first, last, from, to);
    }
    return palette;
}

}  // namespace datagen
