/*
 * Builds a Tune from a text file: its settings, its pattern blocks and the order in which the
 * patterns play. Each row of a block belongs to one of four channels, and Play walks through its
 * characters, either changing the channel's state or adding notes at its current row. Instrument
 * numbers are shared by the whole tune, while channel state starts afresh with each pattern. The
 * patterns are read before the order, whose names are looked up among them. Code after a Fail call
 * relies on it not returning.
 */
#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>
#include "music.h"
#include "source_file.h"

namespace datagen {

// The tune notation (see data/README.md): per channel a string of notes in
// the style of the music macro languages of the home computers.
namespace {

constexpr int Rows = 64;

// Lives for one pattern, so a second row for the same channel carries on at the Row, octave and
// instrument where the first stopped. Instrument 0 means none chosen yet.
struct Channel {
    int Row = 0, Octave = 4, Length = 4, Volume = 48, Instrument = 0;
};

struct Reader {
    Tune& Song;
    const SourceFile& File;
    std::string Where;

    // Numbers run from 1 in order of first use, which keeps 0 free for "no instrument". An unknown
    // name is added, not refused.
    int InstrumentNumber(const std::string& name) {
        for (size_t i = 0; i < Song.InstrumentNames.size(); ++i)
            if (Song.InstrumentNames[i] == name) return static_cast<int>(i) + 1;
        Song.InstrumentNames.push_back(name);
        return static_cast<int>(Song.InstrumentNames.size());
    }

    // A length in rows: 16 whole, 8 half, 4 quarter ...; dots add halves.
    int Length(const std::string& text, size_t& at, int fallback) {
        int rows = fallback;
        if (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            int value = 0;
            while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
                value = value * 10 + (text[at++] - '0');
            // Zero is tested first, as 16 % 0 is undefined. A value such as 3 leaves a remainder
            // and is refused.
            if (value < 1 || 16 % value)
                Fail(Where + ": note length " + std::to_string(value) + " is not 1, 2, 4, 8 or 16");
            rows = 16 / value;
        }
        // Each dot adds half of what the one before added: "4." is 4 + 2 = 6 rows and "4.." is 7.
        // A sixteenth is one row, so its dot adds nothing.
        for (int add = rows / 2; at < text.size() && text[at] == '.'; add /= 2, ++at) rows += add;
        return rows;
    }

    int Number(const std::string& text, size_t& at) {
        int value = 0;
        if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at])))
            Fail(Where + ": a number is missing");
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
            value = value * 10 + (text[at++] - '0');
        return value;
    }

    // A note (or rest) of the given rows; with vibrato every row of it
    // carries the effect, which lasts one row at a time.
    void Emit(std::vector<Note>& notes, Channel& ch, int pitch, int instrument, int volume, int rows,
              bool vibrato = false) {
        // A note may end exactly at the limit: row 60 plus 4 rows still fits.
        if (ch.Row + rows > Rows) Fail(Where + ": the channel runs past row 64");
        notes.push_back({ch.Row, pitch, instrument, volume, vibrato ? 4 : -1, vibrato ? VibratoParameter : 0});
        // The added rows carry volume -1, not 0, which is what a rest writes. A 4-row note at row
        // 8 fills rows 8 to 11.
        for (int r = 1; vibrato && r < rows; ++r) notes.push_back({ch.Row + r, 0, 0, -1, 4, VibratoParameter});
        ch.Row += rows;
    }
    static constexpr int VibratoParameter = 0x43;  // speed 4, depth 3

    void Play(const std::string& text, std::vector<Note>& notes, Channel& ch) {
        static const int semitone[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
        for (size_t at = 0; at < text.size();) {
            char c = text[at++];
            if (std::isspace(static_cast<unsigned char>(c)) || c == '|') continue;
            if (c == '[') {  // [ ... ]N repeats
                // Counting depth finds the matching bracket, so inner repeats stay within the text
                // handed to the nested Play: "[a[b]2]3" plays a b b three times.
                int depth = 1;
                size_t start = at;
                while (at < text.size() && depth) depth += text[at] == '[' ? 1 : text[at] == ']' ? -1 : 0, ++at;
                if (depth) Fail(Where + ": '[' without ']'");
                std::string inner = text.substr(start, at - start - 1);
                int times = Number(text, at);
                // Every pass works on the same channel state, so changes add up: "[c>]2" plays its
                // second c an octave higher.
                for (int i = 0; i < times; ++i) Play(inner, notes, ch);
            } else if (c == '@') {
                // The name runs on through letters, digits and underscores, so a space must part
                // it from a note that follows.
                size_t end = at;
                while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
                    ++end;
                ch.Instrument = InstrumentNumber(text.substr(at, end - at));
                at = end;
            } else if (c == 'v') {
                ch.Volume = Number(text, at);
                if (ch.Volume > 64) Fail(Where + ": volume above 64");
            } else if (c == 'o') {
                ch.Octave = Number(text, at);
            } else if (c == '>') {
                ++ch.Octave;
            } else if (c == '<') {
                --ch.Octave;
            } else if (c == 'l') {
                ch.Length = Length(text, at, ch.Length);
            } else if (c >= 'a' && c <= 'g') {
                // c in octave 4 is 12 * 4 + 0 + 1 = 49. The range 1..96 runs from c in octave 0 to
                // b in octave 7, and 0 is left for rests.
                int pitch = 12 * ch.Octave + semitone[c - 'a'] + 1;
                while (at < text.size() && (text[at] == '+' || text[at] == '#' || text[at] == '-'))
                    pitch += text[at++] == '-' ? -1 : 1;
                if (pitch < 1 || pitch > 96) Fail(Where + ": note out of range");
                if (!ch.Instrument) Fail(Where + ": a note before any @instrument");
                int rows = Length(text, at, ch.Length);
                bool vibrato = at < text.size() && text[at] == '~';
                if (vibrato) ++at;
                Emit(notes, ch, pitch, ch.Instrument, ch.Volume, rows, vibrato);
            } else if (c == 'r') {  // silence the channel
                Emit(notes, ch, 0, 0, 0, Length(text, at, ch.Length));
            } else if (c == '^') {  // hold on
                // Only the row moves on. No entry is written, unlike a rest, which writes one with
                // volume 0.
                ch.Row += Length(text, at, ch.Length);
                if (ch.Row > Rows) Fail(Where + ": the channel runs past row 64");
            } else if (std::isupper(static_cast<unsigned char>(c))) {  // a drum of the tune's kit
                auto it = File.Settings.find(std::string("drum ") + c);
                if (it == File.Settings.end()) Fail(Where + ": no 'drum " + std::string(1, c) + " = instrument'");
                // Drums play at pitch 49, c of octave 4, and leave ch.Instrument alone, so the
                // notes after them keep their own.
                Emit(notes, ch, 49, InstrumentNumber(it->second), ch.Volume, Length(text, at, ch.Length));
            } else {
                Fail(Where + ": cannot read '" + std::string(1, c) + "'");
            }
        }
    }
};

}  // namespace

Tune ReadTune(const std::string& path) {
    SourceFile file = ReadSourceFile(path, {"pattern"}, BlockRows::Words);
    Tune tune;
    tune.Title = Setting(file, "title");
    tune.Tempo = IntSetting(file, "tempo");
    tune.Speed = IntSetting(file, "speed");
    tune.Amplification = IntSetting(file, "amplification");
    std::istringstream pans(Setting(file, "pan"));
    for (int& pan : tune.Pan) pans >> pan;
    Reader reader{tune, file, ""};
    std::map<std::string, int> numbers;
    for (const SourceBlock* block : BlocksOfKind(file, "pattern")) {
        Pattern pattern;
        pattern.Name = block->Name;
        Channel channels[4];
        for (const std::string& row : block->Rows) {
            reader.Where = block->Where;
            int ch = row[0] - '1';
            if (ch < 0 || ch > 3 || row.size() < 2 || row[1] != ' ')
                Fail(block->Where + ": rows start with the channel 1..4");
            reader.Play(row.substr(2), pattern.Channels[ch], channels[ch]);
        }
        // The size before push_back is the index of the new pattern. If a name occurs twice, the
        // order gets the later pattern.
        numbers[pattern.Name] = static_cast<int>(tune.Patterns.size());
        tune.Patterns.push_back(pattern);
    }
    std::istringstream order(Setting(file, "order"));
    for (std::string name; order >> name;) {
        // Checked first because numbers[name] would insert an unknown name with index 0 and so
        // play the first pattern.
        if (!numbers.count(name)) Fail(path + ": the order names an unknown pattern '" + name + "'");
        tune.Order.push_back(numbers[name]);
    }
    if (tune.Order.empty() || tune.Order.size() > 128) Fail(path + ": the order has 1..128 entries");
    return tune;
}

}  // namespace datagen
