// The session journal: its bytes, damaged recordings, and whole sessions
// recorded and replayed through keldoran-headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../support/runner.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/journal/journal.h"
#include "platform/journal/journal_codec.h"
#include "platform/media/png.h"

namespace {

JournalRecord Record(JournalKind kind, bool flag = false, uint64_t value = 0, uint32_t ticks = 0) {
    JournalRecord record;
    record.kind = kind;
    record.flag = flag;
    record.value = value;
    record.ticks = ticks;
    return record;
}

JournalRecord Mouse(uint16_t x, uint16_t y, uint8_t buttons) {
    JournalRecord record = Record(JournalKind::Mouse);
    record.mouse = {x, y, buttons};
    return record;
}

JournalRecord Key(uint8_t character, uint8_t scanCode) {
    JournalRecord record = Record(JournalKind::KeyTaken);
    record.key = {character, scanCode};
    return record;
}

JournalRecord FileRead(const std::string& name, const std::string& contents) {
    JournalRecord record = Record(JournalKind::FileRead);
    record.name = name;
    record.contents.assign(contents.begin(), contents.end());
    return record;
}

std::string Describe(const JournalRecord& r) {
    return std::string(JournalKindName(r.kind)) + " flag=" + std::to_string(r.flag) +
           " ticks=" + std::to_string(r.ticks) + " value=" + std::to_string(r.value) +
           " key=" + std::to_string(r.key.character) + "/" + std::to_string(r.key.scanCode) +
           " mouse=" + std::to_string(r.mouse.x) + "," + std::to_string(r.mouse.y) + "," +
           std::to_string(r.mouse.buttons) + " file=" + r.name + ":" +
           std::string(r.contents.begin(), r.contents.end()) + ":" + std::to_string(r.size) + ":" +
           std::to_string(r.digest);
}

// What a record of its kind holds (the fields that kind leaves alone do not count).
std::string Meaning(const JournalRecord& r) {
    JournalRecord kept = r;
    kept.key = r.kind == JournalKind::KeyTaken ? r.key : Keystroke{};
    kept.mouse = r.kind == JournalKind::Mouse ? r.mouse : MouseDeviceState{};
    if (r.kind == JournalKind::Mouse) kept.mouse = r.mouse;
    if (r.kind == JournalKind::Mouse || r.kind == JournalKind::KeyTaken || r.kind == JournalKind::KeyWaiting ||
        r.kind == JournalKind::Printer || r.kind == JournalKind::DisplayOpen)
        kept.value = 0;
    return Describe(kept);
}

std::vector<uint8_t> Encode(const JournalHeader& header, const std::vector<JournalRecord>& records) {
    JournalEncoder encoder;
    std::vector<uint8_t> bytes = encoder.Start(header);
    for (const JournalRecord& record : records) encoder.Add(record, &bytes);
    encoder.Flush(&bytes);
    return bytes;
}

// Decodes until the bytes end or a record fails; returns the last result.
JournalDecoder::Result Decode(const std::vector<uint8_t>& bytes, JournalHeader* header,
                              std::vector<JournalRecord>* records, std::string* error) {
    JournalDecoder decoder;
    size_t at = 0, used = 0;
    JournalDecoder::Result result = decoder.ReadHeader(bytes.data(), bytes.size(), &used, header, error);
    while (result == JournalDecoder::Result::Ok) {
        at += used;
        if (at == bytes.size() && decoder.EndSeen()) break;
        JournalRecord record;
        result = decoder.Next(bytes.data() + at, bytes.size() - at, &used, &record, error);
        if (result == JournalDecoder::Result::Ok) records->push_back(record);
    }
    return result;
}

TEST(JournalCodecTest, RecordsComeBackAsTheyWent) {
    JournalHeader header;
    header.startMilliseconds = 123456789;
    header.startTimeOfDay = HundredthsPerDay - 3;
    header.gameArguments = {"-slowdown", ""};
    header.playKeys = {16, 16, 57, 0, 1, 31};
    header.playFlags = PlayEveryKeyEachFrame;
    JournalRecord settings = Record(JournalKind::PlaySettings, false, 0);
    settings.contents = {17, 1, 57, 0};
    JournalRecord shipped = Record(JournalKind::FileRead, true);
    shipped.name = "TITLE.AFP";
    shipped.size = 64000;
    shipped.digest = 0xDEADBEEF;
    JournalRecord saved = Record(JournalKind::FileSave, false, 28);  // ENOSPC
    saved.name = "KELDORAN.HSC";
    std::vector<JournalRecord> records = {
        FileRead("KELDORAN.CFG", std::string("\0\x01\xff", 3)),
        Record(JournalKind::FileRead, false, 2),  // ENOENT
        shipped,
        saved,
        settings,
        Record(JournalKind::TimeOfDay, false, HundredthsPerDay - 1),
        Record(JournalKind::TimeOfDay, false, 2),  // past midnight
        Record(JournalKind::TimeOfDay, false, 1000000),
        Record(JournalKind::Milliseconds, false, 123456789),
        Record(JournalKind::Milliseconds, false, 123456789 + 100000),
        Record(JournalKind::DisplayOpen, true),
        Record(JournalKind::AudioOpen, true, 48000),
        Record(JournalKind::AudioOpen, false, 0),
        Record(JournalKind::IdleUntil, false, 123456790, 0),
        Record(JournalKind::FrameWait, false, 123456800, 1),
        Record(JournalKind::FrameWait, false, 123456810, 1),
        Record(JournalKind::Retrace, false, 123456810, 2),
        Record(JournalKind::IdleStep, true, 123466810, 3),  // a quit
        Record(JournalKind::IdleStep, false, 123466811, 70000),
        Record(JournalKind::KeyWaiting, true),
        Key(0, 72),
        Key('a', 30),
        Mouse(320, 100, 0),
        Mouse(0, 199, 0),
        Mouse(639, 0, 7),
        Mouse(639, 0, 2),
        Record(JournalKind::Printer, false),
        Record(JournalKind::Printer, true),
        FileRead("level1.dat", std::string(10000, 'x')),  // longer than a block
    };
    // Repeats of one record, of a short pattern and of a long one, cut off
    // in the middle.
    for (int i = 0; i < 300; ++i) records.push_back(Record(JournalKind::IdleStep, false, 123466812 + i, i % 10 == 9));
    for (int i = 0; i < 250; ++i) {
        records.push_back(Record(JournalKind::KeyWaiting, false));
        records.push_back(Mouse(5, 6, 1));
        records.push_back(Record(JournalKind::FrameWait, false, 123467200 + 10 * i, 1));
    }
    for (int i = 0; i < 1000; ++i) records.push_back(Record(JournalKind::Milliseconds, false, 123469700 + i / 100));
    for (int i = 0; i < 2000; ++i)
        records.push_back(i % 100 == 0 ? Record(JournalKind::KeyWaiting, false)
                                       : Record(JournalKind::IdleStep, false, 123469700 + i, i % 10 == 0));
    records.push_back(Record(JournalKind::End, false, 255));

    std::vector<uint8_t> bytes = Encode(header, records);
    EXPECT_LT(bytes.size(), 10000 + records.size() / 4) << "repeats are stored as such";
    JournalHeader decodedHeader;
    std::vector<JournalRecord> decoded;
    std::string error;
    ASSERT_EQ(Decode(bytes, &decodedHeader, &decoded, &error), JournalDecoder::Result::Ok) << error;
    EXPECT_EQ(decodedHeader.startMilliseconds, header.startMilliseconds);
    EXPECT_EQ(decodedHeader.startTimeOfDay, header.startTimeOfDay);
    EXPECT_EQ(decodedHeader.gameArguments, header.gameArguments);
    EXPECT_EQ(decodedHeader.playKeys, header.playKeys);
    EXPECT_EQ(decodedHeader.playFlags, header.playFlags);
    ASSERT_EQ(decoded.size(), records.size());
    for (size_t i = 0; i < records.size(); ++i) ASSERT_EQ(Meaning(decoded[i]), Meaning(records[i])) << "record " << i;
}

// Bytes as a block of a version 2 or 3 journal: their length, them, a CRC-32.
std::vector<uint8_t> Block(const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> block = {uint8_t(payload.size())};  // the tests' blocks are short
    block.insert(block.end(), payload.begin(), payload.end());
    uint32_t crc = Crc32(block.data(), block.size());
    for (int i = 0; i < 4; ++i) block.push_back(uint8_t(crc >> (8 * i)));
    return block;
}

std::vector<uint8_t> Joined(std::vector<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> bytes;
    for (const auto& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

TEST(JournalCodecTest, DamagedBytesAreReportedNotFollowed) {
    const std::vector<uint8_t> start = {'K', 'L', 'J', 'N', JournalVersion};
    const std::vector<uint8_t> header = Joined({start, Block({0, 0, 0, 0, 0})});
    const std::vector<uint8_t> version2 = Joined({{'K', 'L', 'J', 'N', 2}, Block({0, 0, 0, 0})});
    auto with = [&](std::vector<uint8_t> records) { return Joined({header, Block(records)}); };
    std::vector<uint8_t> badCrc = with({0x40});
    badCrc.back() ^= 1;
    std::vector<uint8_t> badLength = with({0x40});
    badLength[header.size()] = 0;
    using R = JournalDecoder::Result;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        R result;
        const char* message;  // part of the error
    } cases[] = {
        {"not a journal", {'R', 'I', 'F', 'F', 1, 0, 0, 0}, R::Damaged, "not a Keldoran journal"},
        {"another version", {'K', 'L', 'J', 'N', JournalVersion + 1, 0, 0, 0}, R::Damaged, "reads versions 1 to 3"},
        {"header cut short", Joined({start, {4, 0, 0}}), R::NeedMore, ""},
        {"header field cut short", Joined({start, Block({0, 0, 1, 5, 'a'})}), R::Damaged, "cut short"},
        {"header with stray bytes", Joined({start, Block({0, 0, 0, 0, 0, 0})}), R::Damaged, "stray bytes"},
        {"too many arguments", Joined({start, Block({0, 0, 100, 0, 0})}), R::Damaged, "out of range"},
        {"time of day past midnight", Joined({start, Block({0, 0x80, 0xAC, 0x8F, 0x04, 0, 0, 0})}), R::Damaged,
         "out of range"},
        {"unknown play flags", Joined({start, Block({0, 0, 0, 0, 2})}), R::Damaged, "out of range"},
        {"settings with unknown play flags", with({0xE4, 2, 17, 0, 2}), R::Damaged, "out of range"},
        {"settings cut short", with({0xE4, 2, 17}), R::NeedMore, ""},
        {"a changed byte", badCrc, R::Damaged, "checksum"},
        {"an empty block", badLength, R::Damaged, "empty block"},
        {"state check of nothing", with({0xF0}), R::Damaged, "state check of nothing"},
        {"state check cut short", with({0xF2, 1, 2, 3, 4, 5}), R::NeedMore, ""},
        {"endless number", with({0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}), R::Damaged,
         "too long"},
        {"mouse off the screen", with({0x61, 0x80, 0x05}), R::Damaged, "mouse position"},
        {"mouse button 8", with({0x64, 8}), R::Damaged, "mouse buttons"},
        {"flag of 2", with({0x42}), R::Damaged, "flag"},
        {"repeat of nothing", with({0xD0, 0x01}), R::Damaged, "not there"},
        {"repeat of no records", with({0x40, 0xD0, 0x00}), R::Damaged, "no records"},
        {"repeat of a file", with({0xE0, 1, 'A', 2, 0xD0, 0x01}), R::Damaged, "repeat of a file"},
        {"missing file without an error", with({0xE0, 1, 'A', 0}), R::Damaged, "without an error"},
        {"file of an unknown kind", with({0xE7, 1, 'A'}), R::Damaged, "file record of an unknown kind"},
        {"file longer than the bytes", with({0xE1, 1, 'A', 0x7F}), R::NeedMore, ""},
        {"key cut short", with({0x50, 'a'}), R::NeedMore, ""},
        {"record after the end", Joined({with({0xC0, 0x00}), Block({0x40})}), R::Damaged, "after the end"},
        // Version 2: no play flags in the header, and no settings records.
        {"version 2", Joined({version2, Block({0x40, 0xC0, 0x00})}), R::Ok, ""},
        {"version 2 settings record", Joined({version2, Block({0xE4, 0, 0})}), R::Damaged, "unknown kind"},
        // Version 1: records without blocks, and no file records.
        {"version 1", {'K', 'L', 'J', 'N', 1, 0, 0, 0, 0x40, 0xC0, 0x00}, R::Ok, ""},
        {"version 1 file record", {'K', 'L', 'J', 'N', 1, 0, 0, 0, 0xE0, 1, 'A', 2}, R::Damaged, "unknown kind"},
    };
    for (const auto& c : cases) {
        JournalHeader decodedHeader;
        std::vector<JournalRecord> records;
        std::string error;
        EXPECT_EQ(Decode(c.bytes, &decodedHeader, &records, &error), c.result) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

// Whatever byte of a recording is changed, the decoder says so (or waits
// for bytes that never come) instead of reading other records.
TEST(JournalCodecTest, EveryChangedByteIsFound) {
    JournalHeader header;
    header.gameArguments = {"-slowdown"};
    header.playKeys = {16, 16};
    std::vector<JournalRecord> records = {FileRead("KELDORAN.CFG", "config")};
    for (int i = 0; i < 1000; ++i)
        records.push_back(i % 7 == 0 ? Key(uint8_t('a' + i % 26), 30) : Record(JournalKind::IdleStep, false, i, i % 3));
    records.push_back(Record(JournalKind::End, false, 0));
    std::vector<uint8_t> good = Encode(header, records);
    for (size_t at = 0; at < good.size(); ++at)
        for (uint8_t flip : {0x01, 0x80}) {
            std::vector<uint8_t> bytes = good;
            bytes[at] ^= flip;
            JournalHeader decodedHeader;
            std::vector<JournalRecord> decoded;
            std::string error;
            ASSERT_NE(Decode(bytes, &decodedHeader, &decoded, &error), JournalDecoder::Result::Ok)
                << "byte " << at << " ^ " << int(flip);
        }
}

// Sessions of the real program with the game's data, recorded and replayed.
class JournalSessionTest : public GameCopyTest {
  protected:
    GameRun Record(const std::string& script, const std::string& journal) {
        RunOptions options;
        options.runnerArguments = {"--record", journal};
        options.maxSeconds = 300;
        return RunGame(folder, script, options);
    }

    GameRun Replay(const std::string& journal, const std::string& script = "") {
        RunOptions options;
        options.runnerArguments = {"--replay", journal};
        options.maxSeconds = 300;
        return RunGame(folder, script, options);
    }
};

// Past the intro, a game of two players on the first episode that they
// leave with Esc, the mouse moved, the About screen, and the menu's X.
const char* const Session =
    "wait 2\nkey Esc\nwait 6\nkey s\nwait 1\nkey 1\nwait 2\nkey q\nkey o\nwait 0.5\nkey d\nwait 1.5\nkey Right\n"
    "mouse 100 50\nwait 1\nkey Esc\nwait 0.5\nkey y\nwait 12\nkey Space\nwait 3\nkey a\nwait 2\nkey Space\n"
    "wait 3\nkey x\n";

// The folder's own files, every one of them, to see that a replay leaves them alone.
std::map<std::string, std::vector<uint8_t>> FolderFiles(const std::string& folder) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().filename()] = ReadBytes(entry.path());
    return files;
}

// The recording holds the game's files and keys of play: replayed in a
// folder whose configuration has no sound card, whose level and high-score
// files are other ones and whose KELDORAN.INI moves player 2's fire key
// (the recorded game fires with o), the game is the recorded one and the
// folder is left as it was; asked to, the replay writes the recorded saves.
TEST_F(JournalSessionTest, AReplayPlaysTheRecordedFilesInAnyFolderAndWritesNothing) {
    GameRun recorded = Record(Session, Path("session.kjn"));
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    ASSERT_NE(FindTrace(recorded, "LevelStart"), "");
    std::vector<uint8_t> scores = ReadBytes(Path("KELDORAN.HSC"));
    ASSERT_FALSE(scores.empty());

    std::string other = Path("other");
    std::filesystem::create_directory(other);
    for (const auto& entry : std::filesystem::directory_iterator(KELDORAN_GAME_DIR))
        if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), other / entry.path().filename());
    std::filesystem::remove(other + "/KELDORAN.HSC");
    WriteConfig(other, 0);
    WriteText(other + "/level1.dat", "not a level");
    WriteText(other + "/keldoran.hsc", "not a high-score table");
    WriteText(other + "/KELDORAN.INI", "[player 2]\nfire = m\n");
    auto before = FolderFiles(other);

    RunOptions options;
    options.runnerArguments = {"--replay", Path("session.kjn")};
    GameRun replayed = RunGame(other, "", options);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(replayed.trace, recorded.trace);
    EXPECT_TRUE(FolderFiles(other) == before) << "the replay changed the folder";

    options.runnerArguments.push_back("--write-files");
    EXPECT_EQ(RunGame(other, "", options).exitCode, 0);
    EXPECT_EQ(ReadBytes(other + "/keldoran.hsc"), scores);
}

// The settings that change play are the recorded ones in a replay, as the
// session began and as the player's menu changed them during it: a frame
// that takes every waiting key (set in KELDORAN.INI, or by the menu) and a
// key of play moved by the menu (player 1's up to m). Replayed in a folder
// with the default settings, the game is the recorded one.
TEST_F(JournalSessionTest, AReplayPlaysWithTheRecordedSettingsOfPlayAndTheirChanges) {
    const std::string start = "wait 2\nkey Esc\nwait 6\nkey s\nwait 1\nkey 1\nwait 2\nkey q\nkey o\nwait 0.5\n";
    const std::string burst = "key d\nkey d\nkey d\nkey l\nkey l\nkey m\nkey m\nkey q\nwait 3\n";
    // Past the game-over screen and the names of the players who entered the table.
    const std::string end =
        "key Esc\nwait 0.5\nkey y\nwait 12\nkey Space\nwait 3\nkey Enter\nwait 1\nkey Enter\nwait 3\nkey x\n";
    // F10, down to "Keys in a frame" and switch it, then up to the keys of
    // player 1, whose first (up) becomes m.
    std::string menu = "key F10\nwait 0.5\n";
    for (int i = 0; i < 9; ++i) menu += "key Down\n";
    menu += "key Enter\n";
    for (int i = 0; i < 5; ++i) menu += "key Up\n";
    menu += "key Enter\nkey Enter\nkey m\nkey Esc\nkey Esc\nwait 0.5\n";
    const struct {
        const char* name;
        const char* settings;
        std::string script;
    } cases[] = {
        {"set in the file", "[play]\nevery key each frame = yes\n", start + burst + end},
        {"changed in the player's menu", "", start + menu + burst + end},
    };
    std::string other = Path("other");
    std::filesystem::create_directory(other);
    for (const auto& entry : std::filesystem::directory_iterator(KELDORAN_GAME_DIR))
        if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), other / entry.path().filename());
    for (const auto& c : cases) {
        WriteText(Path("KELDORAN.INI"), c.settings);
        GameRun recorded = Record(c.script, Path("session.kjn"));
        ASSERT_EQ(recorded.exitCode, 0) << c.name << ": " << recorded.output;
        RunOptions options;
        options.runnerArguments = {"--replay", Path("session.kjn")};
        GameRun replayed = RunGame(other, "", options);
        EXPECT_EQ(replayed.exitCode, 0) << c.name << ": " << replayed.output;
        // The menu saved the player's settings; a replay opens no menu.
        std::erase_if(recorded.trace, [](const std::string& line) {
            return line.find(" write file=KELDORAN.INI ") != std::string::npos;
        });
        EXPECT_EQ(replayed.trace, recorded.trace) << c.name;
    }
    std::vector<uint8_t> settings = ReadBytes(Path("KELDORAN.INI"));
    EXPECT_NE(std::string(settings.begin(), settings.end()).find("up = m"), std::string::npos)
        << "the menu did not move the key";
}

TEST_F(JournalSessionTest, AnotherPictureOrSoundInTheFolderStopsTheReplayNamingIt) {
    ASSERT_EQ(Record(Session, Path("session.kjn")).exitCode, 0);
    for (const char* name : {"MENU.PAL", "G1.AFS"}) {
        std::vector<uint8_t> original = ReadBytes(Path(name));
        ASSERT_FALSE(original.empty()) << name;
        std::vector<uint8_t> changed = original;
        changed[changed.size() / 2] ^= 1;
        WriteBytes(Path(name), changed);
        GameRun replayed = Replay(Path("session.kjn"));
        EXPECT_EQ(replayed.exitCode, JournalFailedExitCode) << name;
        EXPECT_NE(replayed.output.find(std::string("stopped at record ")), std::string::npos) << replayed.output;
        EXPECT_NE(replayed.output.find(std::string(name) + " here is not the one the recording was made with"),
                  std::string::npos)
            << replayed.output;
        WriteBytes(Path(name), original);
    }
}

TEST_F(JournalSessionTest, ABadRecordingEndsTheReplayWithAMessage) {
    ASSERT_EQ(Record(Session, Path("session.kjn")).exitCode, 0);
    std::vector<uint8_t> good = ReadBytes(Path("session.kjn"));
    ASSERT_GT(good.size(), 1000u);
    auto changed = [&](size_t at, uint8_t byte) {
        std::vector<uint8_t> bytes = good;
        bytes[at] = byte;
        return bytes;
    };
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"empty", {}, "ends inside its header"},
        {"not a journal", {'h', 'e', 'l', 'l', 'o'}, "not a Keldoran journal"},
        {"another version", changed(4, JournalVersion + 1), "this program reads versions"},
        {"cut in the middle", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2)),
         "the recording ends before the game does"},
        {"end record missing", std::vector<uint8_t>(good.begin(), good.end() - 2), "ends before the game does"},
        {"a changed byte", changed(good.size() / 2, uint8_t(good[good.size() / 2] ^ 0x40)),
         "the recording is damaged (a block whose checksum does not match its bytes)"},
    };
    for (const auto& c : cases) {
        WriteBytes(Path("bad.kjn"), c.bytes);
        GameRun replayed = Replay(Path("bad.kjn"));
        EXPECT_EQ(replayed.exitCode, JournalFailedExitCode) << c.name;
        EXPECT_NE(replayed.output.find(c.message), std::string::npos) << c.name << ": " << replayed.output;
    }
}

// A header that is whole but whose keys of play are no table of keys is a
// recording that cannot be read: refused before the game starts, not an end
// of the program from inside the call.
TEST(JournalReplayTest, DamagedKeysOfPlayAreRefusedAsAnUnreadableRecording) {
    MemoryFiles files;
    ServeMemoryFiles(&files);
    JournalHeader header;
    header.playKeys = {0xFF, 0xFF};
    files["BAD.KJN"] = JournalEncoder().Start(header);
    std::string error;
    EXPECT_FALSE(JournalReplayFrom("BAD.KJN", &error));
    EXPECT_EQ(error, "BAD.KJN: the recording's keys of play are damaged");
    EXPECT_FALSE(JournalReplaying());
    ServeMemoryFiles(nullptr);
}

// A recording whose fifth state check says other players than the game
// has then: the replay stops there, naming the frame and the part.
TEST_F(JournalSessionTest, AStateThatDiffersFromTheRecordingsStopsTheReplayAtItsFrame) {
    ASSERT_EQ(Record(Session, Path("session.kjn")).exitCode, 0);
    JournalHeader header;
    std::vector<JournalRecord> records;
    std::string error;
    ASSERT_EQ(Decode(ReadBytes(Path("session.kjn")), &header, &records, &error), JournalDecoder::Result::Ok) << error;
    int checks = 0, frames = 0;
    for (JournalRecord& record : records) {
        if (record.kind == JournalKind::FrameWait || record.kind == JournalKind::Retrace) ++frames;
        if (record.kind != JournalKind::StateCheck || ++checks < 5) continue;
        ASSERT_EQ(record.checksums.size(), 5u);  // the screen, the palette, the players, the shots, the play area
        record.checksums[2] ^= 1;
        break;
    }
    ASSERT_EQ(checks, 5);
    WriteBytes(Path("planted.kjn"), Encode(header, records));
    GameRun replayed = Replay(Path("planted.kjn"));
    EXPECT_EQ(replayed.exitCode, JournalFailedExitCode);
    EXPECT_NE(
        replayed.output.find("the game's state differs from the recording's at frame " + std::to_string(frames) + " ("),
        std::string::npos)
        << replayed.output;
    EXPECT_NE(replayed.output.find("): the players."), std::string::npos) << replayed.output;
}

TEST_F(JournalSessionTest, ARecordingThatCannotBeWrittenSaysSoAndFails) {
    GameRun run = Record(Session, "/dev/full");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("/dev/full: No space left on device"), std::string::npos) << run.output;
}

// The window under Xvfb, driven with xdotool: past the intro, a game that
// the players leave with Esc, the game-over screen, the About screen; there
// the window is captured (640 x 480 RGB) and the game gets SIGTERM. Each key
// goes when the window's trace shows the screen that takes it: the game
// serves the window's events only in its waits, so a key sent after a line
// comes after what the game did before that line (a screen's discarding of
// waiting keys), however slow the machine. Play and the About screen's fade
// last a few of the game's own seconds, counted by its state checks.
const char* const WindowSession = R"sh(
# What X and SDL leave allocated at the exit is not ours to report.
ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
  ./keldoran --trace window.trace --record window.kjn >game.log 2>&1 &
game=$!
# Waits until the trace holds at least $2 (default 1) lines with $1.
await() {
  until [ "$(cat window.trace 2>/dev/null | grep -c -- "$1")" -ge "${2:-1}" ]; do
    kill -0 $game 2>/dev/null || { echo "the game ended before its trace showed $1"; exit 1; }
    sleep 0.05
  done
}
seconds() { await Picture $(($(grep -c Picture window.trace) + $1)); }
# The window is open once the opening's music starts. A search can fail
# when another window goes away while it looks (SDL's own at start-up).
await "PlayMusic file=ST.AFM"
until window=$(xdotool search --name Keldoran 2>/dev/null | head -1) && [ -n "$window" ]; do
  kill -0 $game 2>/dev/null || exit 1
  sleep 0.05
done
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key Escape
await "PlayMusic file=MENU.AFM"; xdotool key s
await "TYPE NUMBER OF EPISODE"; xdotool key 1
await "LevelStart"; xdotool key q o d
seconds 2; xdotool key Escape y
await "Press a key"; xdotool key space
await "PlayMusic file=MENU.AFM" 2; xdotool key a
await "PlayMusic file=ABOUT.AFM"; seconds 3
import -window "$window" -depth 8 rgb:window.rgb
kill -TERM $game
wait $game
)sh";

// The trace without its times and the replay's own screenshot lines: what
// the game did, in order.
std::vector<std::string> Events(const std::vector<std::string>& trace) {
    std::vector<std::string> events;
    for (const std::string& line : trace)
        if (line.find(" Screenshot ") == std::string::npos) events.push_back(line.substr(line.find(' ') + 1));
    return events;
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

// Replayed headless, the window's session does what it did in the window:
// the same trace, state checks, high scores and final screen.
TEST_F(JournalSessionTest, AWindowSessionReplaysHeadlessWithTheSameScoresAndScreen) {
    WriteText(Path("session.sh"), std::string(StartXvfbShell) + WindowSession);
    int status = std::system(("cd '" + folder + "' && sh session.sh").c_str());
    ASSERT_EQ(status, 0) << "the recorded game did not end cleanly";
    std::vector<uint8_t> scores = ReadBytes(Path("KELDORAN.HSC")), window = ReadBytes(Path("window.rgb"));
    ASSERT_FALSE(scores.empty());
    ASSERT_EQ(window.size(), 640u * 480 * 3);
    std::filesystem::remove(Path("KELDORAN.HSC"));

    RunOptions options;
    options.runnerArguments = {"--replay", Path("window.kjn"), "--write-files", "--final-screenshot",
                               Path("final.png")};
    GameRun replayed = RunGame(folder, "", options);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(Events(replayed.trace), Events(ReadLines(Path("window.trace"))));
    EXPECT_EQ(ReadBytes(Path("KELDORAN.HSC")), scores);
    std::vector<uint8_t> screen = ReadScreenshot(Path("final.png"));
    ASSERT_EQ(screen.size(), 320u * 200 * 3);
    // The window shows each pixel twice across and 2.4 times down.
    int differing = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const uint8_t* shown = &window[((y * 480 + 240) / 200 * 640 + x * 2 + 1) * 3];
            differing += !std::equal(shown, shown + 3, &screen[(y * 320 + x) * 3]);
        }
    EXPECT_EQ(differing, 0);
}

}  // namespace
