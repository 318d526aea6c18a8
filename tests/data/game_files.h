// The data files the build made in the game folder, read for the tests.
#pragma once
#include <string>
#include <vector>
#include "datagen/image.h"
#include "datagen/output.h"

// Names are joined to the build's game folder, so callers pass a bare file name with its
// extension, while ReadPicture takes the name without one and adds it.
inline std::string GameFile(const std::string& name) { return std::string(KELDORAN_GAME_DIR) + "/" + name; }
inline datagen::Bytes ReadGameFile(const std::string& name) { return datagen::ReadBytes(GameFile(name)); }

// A picture file as an image (empty when the file is not 64000 bytes).
inline datagen::Image ReadPicture(const std::string& base) {
    datagen::Bytes bytes = ReadGameFile(base + ".AFP");
    datagen::Image image;
    // The caller gets an image whose size was never set, not a failure, so a test that needs the
    // picture has to notice that itself.
    if (bytes.size() != 64000) return image;
    image.Width = 320;
    image.Height = 200;
    image.Pixels = bytes;
    return image;
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
inline const std::vector<std::string>& PictureNames() {
    static const std::vector<std::string> names{"SPRITES", "LOGO",   "MENU",   "GAMEOVER", "COMPLETE",
                                                "ABOUT",   "INST01", "INST02", "INST03",   "INST04"};
    return names;
}

inline const std::vector<std::string>& SampleNames() {
    static const std::vector<std::string> names{"G1",  "G2",  "G3", "G4", "G5", "G6", "H1", "H2", "H3",
                                                "M1",  "M2",  "M4", "M5", "M6", "M7", "M8", "M9", "M10",
                                                "M11", "M12", "E1", "E2", "E3", "E4", "E5"};
    return names;
}

// Little-endian, with no bounds check: at + 4 must not exceed the size. Only the top byte needs
// the cast, as 255 << 24 does not fit in a signed int while 255 << 16 does.
inline uint32_t Le32(const datagen::Bytes& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
inline uint16_t Le16(const datagen::Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
