// datagen: makes every data file of the game from the sources in data/.
//
//   datagen --source DIR --out DIR      write the game's data files
//   datagen --view NAME.AFP NAME.PAL OUT.PPM [SCALE]
//                                       a picture as a PPM image, to look at
//   datagen --view-level GAMEDIR EPISODE LEVEL OUT.PPM [SCALE]
//                                       a level as the play screen shows it
//   datagen --export-level LEVELFILE EPISODE OUT.TXT
//                                       a level file (one the editor saved)
//                                       as the source of a hand-drawn episode
//   datagen --icons GAMEDIR OUTDIR      the desktop icon in every size,
//                                       OUTDIR/NxN/apps/keldoran.png
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "generate.h"
#include "icons.h"
#include "levels.h"
#include "output.h"
#include "preview.h"

static int Usage() {
    std::fprintf(stderr,
                 "usage: datagen --source DIR --out DIR\n"
                 "       datagen --view PICTURE.AFP PALETTE.PAL OUT.PPM [SCALE]\n"
                 "       datagen --view-level GAMEDIR EPISODE LEVEL OUT.PPM [SCALE]\n"
                 "       datagen --export-level LEVELFILE EPISODE OUT.TXT\n"
                 "       datagen --icons GAMEDIR OUTDIR\n");
    return 2;
}

int main(int argc, char** argv) {
    if (argc >= 5 && std::strcmp(argv[1], "--view") == 0) {
        int scale = argc >= 6 ? std::atoi(argv[5]) : 2;
        if (!datagen::WritePreview(argv[2], argv[3], argv[4], scale)) {
            std::fprintf(stderr, "datagen: cannot make %s\n", argv[4]);
            return 1;
        }
        return 0;
    }
    if (argc >= 6 && std::strcmp(argv[1], "--view-level") == 0) {
        int scale = argc >= 7 ? std::atoi(argv[6]) : 2;
        if (!datagen::WriteLevelPreview(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5], scale)) {
            std::fprintf(stderr, "datagen: cannot make %s\n", argv[5]);
            return 1;
        }
        return 0;
    }
    if (argc == 5 && std::strcmp(argv[1], "--export-level") == 0) {
        std::vector<datagen::Level> levels = datagen::ParseLevelFile(datagen::ReadBytes(argv[2]));
        int episode = std::atoi(argv[3]);
        if (levels.empty()) datagen::Fail(std::string(argv[2]) + " holds no whole level");
        if (episode < 1 || episode > 9) datagen::Fail("episodes are 1..9");
        std::string text = datagen::EpisodeSourceText(levels, episode);
        datagen::WriteBytes(argv[4], datagen::Bytes(text.begin(), text.end()));
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--icons") == 0) {
        if (!datagen::WriteIcons(argv[2], argv[3])) {
            std::fprintf(stderr, "datagen: cannot make the icons of %s in %s\n", argv[2], argv[3]);
            return 1;
        }
        return 0;
    }
    if (argc == 5 && std::strcmp(argv[1], "--source") == 0 && std::strcmp(argv[3], "--out") == 0) {
        datagen::GenerateAll(argv[2], argv[4]);
        return 0;
    }
    return Usage();
}
