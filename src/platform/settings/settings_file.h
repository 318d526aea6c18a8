// The plain format of KELDORAN.INI: "[section]" lines, "key = value" lines
// and "#" comments (a whole line, or from a "#" after a space to the line's
// end). Section and key names match without regard to case or to the spaces
// between their words.
#pragma once
#include <string>
#include <utility>
#include <vector>

struct SettingsLine {
    std::string section;  // lower case, words joined by one space; "" before the first section
    std::string key;      // the same
    std::string value;    // as written, without the spaces around it
    int line;             // counted from 1
};

// The messages about one file, each "FILE line N: what": the first
// MaxShown kept, the rest only counted, so that a file of bad lines cannot
// fill the memory or the terminal.
class SettingsMessages {
  public:
    static constexpr size_t MaxShown = 20;
    explicit SettingsMessages(std::string fileName) : fileName_(std::move(fileName)) {}
    void Add(int line, const std::string& what);
    // The kept messages, then "FILE: N more messages" when there were more.
    std::vector<std::string> Lines() const;

  private:
    std::string fileName_;
    std::vector<std::pair<int, std::string>> shown_;  // line and message
    size_t more_ = 0;
};

// The key = value lines of text in order; lines end with LF, CR LF or CR. A
// line that is neither a section, a key = value line nor a comment is told.
std::vector<SettingsLine> ReadSettingsLines(const std::string& text, SettingsMessages* messages);

// A setting to write: its section and key as the file names them, and the
// value as it is to be read back.
struct SettingsEdit {
    std::string section, key, value;
};

// text with the edits made: the last line of each key in its section gets
// the new value, its comment and spacing kept; a key the text lacks is added
// after the last line of its section, a section it lacks at the end. Every
// other line stays as it was.
std::string EditSettingsText(const std::string& text, const std::vector<SettingsEdit>& edits);
