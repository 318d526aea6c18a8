/*
 * Turns text grids into the images of a SheetArt and refuses an incomplete set. Each loader reads
 * a source file, maps its grid symbols to colours, stores the images under their numbers and then
 * looks through the whole number range for gaps. Tiles and frames take their colours from the
 * file's numeric legend, players from roles filled in anew for each player. Errors go to Fail, and
 * the code after such a call counts on it not returning.
 */
#include "art_sources.h"

#include <cstdlib>
#include "grid_image.h"
#include "source_file.h"

namespace datagen {

// The whole name must be a decimal number: "12x" stops strtol at the x and fails. An empty name
// reads as 0, below every low bound used here. Callers index arrays with the result, so the bounds
// must fit those arrays.
static int ParseCode(const SourceBlock& block, int low, int high) {
    char* end = nullptr;
    long code = std::strtol(block.Name.c_str(), &end, 10);
    if (*end || code < low || code > high)
        Fail(block.Where + ": '" + block.Name + "' is not a number " + std::to_string(low) + ".." +
             std::to_string(high));
    return static_cast<int>(code);
}

// Never yields None, which LoadTiles uses as its mark for a tile not drawn yet. A block without
// arguments matches no word and fails.
static TileKind KindOf(const SourceBlock& block) {
    std::string word = block.Args.empty() ? "" : block.Args[0];
    if (word == "wall") return TileKind::Wall;
    if (word == "floor") return TileKind::Floor;
    if (word == "pickup") return TileKind::Pickup;
    if (word == "gem") return TileKind::Gem;
    if (word == "teleporter") return TileKind::Teleporter;
    if (word == "destructible") return TileKind::Destructible;
    Fail(block.Where + ": a tile is a wall, floor, pickup, gem, teleporter or destructible");
}

// Joins the words after the kind: "pickup extra life" gives "extra life", a lone "floor" gives an
// empty text.
static std::string Describe(const SourceBlock& block) {
    std::string text;
    for (size_t i = 1; i < block.Args.size(); ++i) text += (i > 1 ? " " : "") + block.Args[i];
    return text;
}

static void LoadTiles(SheetArt& art, const std::string& path, int low, int high) {
    SourceFile file = ReadSourceFile(path, {"tile"});
    ColourMap colours = NumericLegend(file);
    for (const SourceBlock* block : BlocksOfKind(file, "tile")) {
        int code = ParseCode(*block, low, high);
        if (art.Kinds[code] != TileKind::None) Fail(block->Where + ": tile " + block->Name + " drawn twice");
        art.Tiles[code] = GridImage(*block, colours, 8, 8);
        art.Kinds[code] = KindOf(*block);
        art.TileNames[code] = Describe(*block);
    }
    for (int code = low; code <= high; ++code) {
        if (art.Kinds[code] == TileKind::None) Fail(path + ": tile " + std::to_string(code) + " is missing");
        // The game finds walls by colour: solid pixels are 200..255.
        bool solid = false;
        // A single pixel of 200 or more makes the whole tile solid, so a floor may not contain
        // even one.
        for (uint8_t pixel : art.Tiles[code].Pixels) solid = solid || pixel >= 200;
        bool wall = art.Kinds[code] == TileKind::Wall || art.Kinds[code] == TileKind::Destructible;
        if (solid != wall)
            Fail(path + ": tile " + std::to_string(code) +
                 (wall ? " is a wall without colours 200..255" : " may be walked over but uses colours 200..255"));
    }
}

// The array needs count + 1 elements, as slot 0 stays unused. An image without pixels marks a
// missing number; a repeated number replaces the earlier image.
static void LoadFrames(Image* frames, int count, const std::string& path, const std::string& kind, int w, int h) {
    SourceFile file = ReadSourceFile(path, {kind});
    ColourMap colours = NumericLegend(file);
    for (const SourceBlock* block : BlocksOfKind(file, kind)) {
        int index = ParseCode(*block, 1, count);
        frames[index] = GridImage(*block, colours, w, h);
    }
    for (int i = 1; i <= count; ++i)
        if (frames[i].Pixels.empty()) Fail(path + ": " + kind + " " + std::to_string(i) + " is missing");
}

// Player figures: roles in the grids, one colour set per player; facing left
// is facing right mirrored.
static void LoadPlayers(SheetArt& art, const std::string& path) {
    SourceFile file = ReadSourceFile(path, {"player", "frame"});
    const char* roles[] = {"light", "main", "skin", "visor", "boots"};
    for (const SourceBlock* block : BlocksOfKind(file, "player")) {
        int player = ParseCode(*block, 1, 4);
        if (block->Args.size() != 5) Fail(block->Where + ": a player has five colours");
        // The same frames are drawn again for each player with a fresh map. Signal pixels become
        // 247 for player 1, down to 244 for player 4.
        ColourMap colours;
        for (const auto& [symbol, role] : file.Legend) {
            if (role == "background")
                colours[symbol] = 0;
            else if (role == "signal")
                colours[symbol] = 248 - player;
            for (int r = 0; r < 5; ++r)
                if (role == roles[r]) colours[symbol] = std::atoi(block->Args[r].c_str());
        }
        const char* directions[] = {"up", "right", "down", "left"};
        for (int d = 1; d <= 4; ++d)
            for (int f = 1; f <= 2; ++f) {
                const char* source = d == 4 ? "right" : directions[d - 1];
                const SourceBlock* frame = nullptr;
                for (const SourceBlock* b : BlocksOfKind(file, "frame"))
                    if (b->Name == source && !b->Args.empty() && b->Args[0] == std::to_string(f)) frame = b;
                if (!frame) Fail(path + ": frame " + source + " " + std::to_string(f) + " is missing");
                Image image = GridImage(*frame, colours, 8, 8);
                // Eight images a player, two a direction: player 2 facing left, frame 1, lands at
                // 8 + 6 + 1 = 15, and the last image of player 4 at 32.
                art.Players[8 * (player - 1) + 2 * (d - 1) + f] = d == 4 ? MirrorX(image) : image;
            }
    }
    for (int i = 1; i <= 32; ++i)
        if (art.Players[i].Pixels.empty()) Fail(path + ": players 1..4 must all be given");
}

// The four sets cover codes 17..34, 35..52, 53..70 and 71..88, and the items go on from 89 to 101,
// so the ranges join without a gap or an overlap.
SheetArt LoadSheetArt(const std::string& sourceDir) {
    SheetArt art;
    for (int set = 1; set <= 4; ++set)
        LoadTiles(art, sourceDir + "/tiles/set" + std::to_string(set) + ".txt", 17 + 18 * (set - 1),
                  34 + 18 * (set - 1));
    LoadTiles(art, sourceDir + "/tiles/items.txt", 89, 101);
    LoadFrames(art.Explosions, 8, sourceDir + "/tiles/explosion.txt", "frame", 8, 8);
    LoadFrames(art.WeaponIcons, 6, sourceDir + "/sprites/icons.txt", "icon", 28, 6);
    LoadPlayers(art, sourceDir + "/sprites/players.txt");
    return art;
}

}  // namespace datagen
