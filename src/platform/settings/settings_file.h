// The plain format of KELDORAN.INI: "[section]" lines, "key = value" lines
// and "#" comments (a whole line, or from a "#" after a space to the line's
// end). Section and key names match without regard to case or to the spaces
// between their words.
#pragma once
#include <string>
#include <vector>

struct SettingsLine {
    std::string section;  // lower case, words joined by one space; "" before the first section
    std::string key;      // the same
    std::string value;    // as written, without the spaces around it
    int line;             // counted from 1
};

// The key = value lines of text in order. A line that is neither a section,
// a key = value line nor a comment adds "FILE line N: why" to *messages.
std::vector<SettingsLine> ReadSettingsLines(const std::string& text, const std::string& fileName,
                                            std::vector<std::string>* messages);

// "FILE line N: what", the form of every message about the file.
std::string SettingsMessage(const std::string& fileName, int line, const std::string& what);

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
