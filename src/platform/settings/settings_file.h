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
