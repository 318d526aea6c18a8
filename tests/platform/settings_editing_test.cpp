// Settings written back by the player's menu: the player's own lines,
// comments and layout survive; only the values asked for change.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/settings/settings.h"
#include "platform/settings/settings_file.h"
#include "platform/headless/headless.h"
#include "temp_dir.h"

namespace {

// Checks saving in two stages: EditSettingsText rewrites values inside a settings text, and
// SaveSettingsEdits applies such edits to the file in the current folder. Whole texts are
// compared, so a shifted comment or a changed line end fails. The second test reads the saved file
// back through ReadSettings, which ties the writer to the reader.
TEST(SettingsEditing, ChangesOnlyWhatIsAsked) {
    const struct {
        const char* name;
        const char* text;
        std::vector<SettingsEdit> edits;
        const char* edited;
    } cases[] = {
        {"a value, its comment kept in its column",
         "# mine\n[sound]\nbuffer = 512      # frames\nmusic volume = 100   # loud\n",
         {{"sound", "music volume", "50"}},
         "# mine\n[sound]\nbuffer = 512      # frames\nmusic volume = 50    # loud\n"},
        {"names in any case and spacing",
         "[Sound]\n  Music   Volume=100\n",
         {{"sound", "music volume", "7"}},
         "[Sound]\n  Music   Volume=7\n"},
        {"the last of two lines is the one read",
         "[sound]\nmute = no\nmute = no\n",
         {{"sound", "mute", "yes"}},
         "[sound]\nmute = no\nmute = yes\n"},
        {"a missing key after its section's last line",
         "[sound]\nbuffer = 512\n\n[pads]\ndead zone = 0.5\n",
         {{"sound", "mute", "yes"}},
         "[sound]\nbuffer = 512\nmute = yes\n\n[pads]\ndead zone = 0.5\n"},
        {"a section with nothing in it yet",
         "[sound]  # empty\n[pads]\n",
         {{"sound", "mute", "yes"}},
         "[sound]  # empty\nmute = yes\n[pads]\n"},
        {"a missing section at the end",
         "[pads]\ndead zone = 0.5\n",
         {{"player 1", "fire", "e"}},
         "[pads]\ndead zone = 0.5\n\n[player 1]\nfire = e\n"},
        {"an empty file", "", {{"play", "every key each frame", "yes"}}, "[play]\nevery key each frame = yes\n"},
        {"CR LF lines stay CR LF",
         "[sound]\r\nmute = no\r\n",
         {{"sound", "mute", "yes"}, {"sound", "buffer", "256"}},
         "[sound]\r\nmute = yes\r\nbuffer = 256\r\n"},
        {"CR lines stay CR, each line on its own",
         "# mine\r[sound]\rmute = no\r",
         {{"sound", "mute", "yes"}, {"pads", "dead zone", "0.3"}},
         "# mine\r[sound]\rmute = yes\r\r[pads]\rdead zone = 0.3\r"},
        {"a mixed file keeps each line's own end",
         "[sound]\r\nbuffer = 512\nmute = no\r",
         {{"sound", "mute", "yes"}},
         "[sound]\r\nbuffer = 512\nmute = yes\r"},
        {"no final line break", "[sound]\nmute = no", {{"sound", "mute", "yes"}}, "[sound]\nmute = yes"},
        {"no final line break, a line added",
         "[sound]\r\nmute = no",
         {{"sound", "buffer", "256"}},
         "[sound]\r\nmute = no\r\nbuffer = 256"},
        {"a key of another section is not touched",
         "[player 1]\nup = w\n[player 2]\nup = p\n",
         {{"player 2", "up", "i"}},
         "[player 1]\nup = w\n[player 2]\nup = i\n"},
        {"a value with a '#' inside stays whole until its comment",
         "[pads]\nplayer 1 = Pad#2 # mine\n",
         {{"pads", "player 1", "Other"}},
         "[pads]\nplayer 1 = Other # mine\n"},
    };
    // In the first row 50 is one character shorter than 100, so four blanks follow it in place of
    // three and the '#' keeps its column.
    for (const auto& c : cases) EXPECT_EQ(EditSettingsText(c.text, c.edits), c.edited) << c.name;
}

// What the menu writes is read back as it was meant, and a damaged line
// elsewhere in the player's file stays for the player to see.
TEST(SettingsEditing, SavedThroughTheSafeSaveAndReadBack) {
    TempDir folder;
    std::string previous = std::filesystem::current_path().string();
    // SaveSettingsEdits takes no path and works on the current folder, so the test has to move
    // there first.
    std::filesystem::current_path(folder.path);
    HeadlessReset();
    WriteFile(folder / "keldoran.ini", "nonsense\n[sound]\nmusic volume = 100 # as loud as it gets\n");
    // Zero means saved. One edit replaces a value that is there, the other needs a section the
    // file does not have yet.
    EXPECT_EQ(SaveSettingsEdits({{"sound", "music volume", "30"}, {"player 1", "fire", "e"}}), 0);
    std::string text = ReadFile(folder / "keldoran.ini");
    // The line that cannot be read stays in place, and a second blank after 30 makes up for the
    // lost digit.
    EXPECT_EQ(text, "nonsense\n[sound]\nmusic volume = 30  # as loud as it gets\n\n[player 1]\nfire = e\n");
    std::vector<std::string> messages;
    Settings read = ReadSettings(text, "keldoran.ini", &messages);
    EXPECT_EQ(read.musicVolume, 30);
    EXPECT_EQ(read.playKeys[0][ActionFire].key, KeyE);
    // The one message is for the "nonsense" line; a second would mean that the save wrote
    // something the reader refuses.
    EXPECT_EQ(messages.size(), 1u);

    // A file the player made read-only is left as it is.
    chmod((folder / "keldoran.ini").c_str(), 0444);
    EXPECT_NE(SaveSettingsEdits({{"sound", "mute", "yes"}}), 0);
    // The refused save must leave the earlier text whole, neither emptied nor half written.
    EXPECT_EQ(ReadFile(folder / "keldoran.ini"), text);
    // The current folder belongs to the whole process, so without this later tests would start in
    // the temporary one.
    std::filesystem::current_path(previous);
}

}  // namespace
