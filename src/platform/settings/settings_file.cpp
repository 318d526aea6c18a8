/*
 * Turns settings text into a list of entries, and writes changed values back into such text.
 * Reading cuts comments, tracks the current section and hands malformed lines to the message
 * collector, which sorts them for display. Editing splits the text into lines with their own
 * endings, finds keys by the same comment and name rules, and replaces just the characters of the
 * value. Reader and editor agree on names because both go through the same helpers.
 */
#include "platform/settings/settings_file.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "platform/keyboard/pc_keys.h"

namespace {

std::string Trimmed(const std::string& text) {
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return "";
    return text.substr(start, text.find_last_not_of(" \t") + 1 - start);
}

// Gives the form in which names are compared: "  Sound   CARD" becomes "sound card", a blank name
// "". The cast matters because tolower is undefined for negative char values.
std::string Normalised(const std::string& name) {
    std::istringstream words(name);
    std::string result;
    for (std::string word; words >> word;) {
        for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        result += (result.empty() ? "" : " ") + word;
    }
    return result;
}

// A # inside a word stays: "a = x#1 # note" gives "a = x#1 ". The result is a prefix of line, so
// ValueSpan's offsets into it also fit the whole line.
std::string WithoutComment(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

// Where a line's value starts and ends (before the spaces and comment that
// follow it); false for lines that are not key = value.
bool ValueSpan(const std::string& line, size_t* start, size_t* end) {
    std::string body = WithoutComment(line);
    size_t equals = body.find('=');
    if (equals == std::string::npos || Normalised(body.substr(0, equals)).empty()) return false;
    *start = body.find_first_not_of(" \t", equals + 1);
    // With no value, start and end meet at the end of the body, so Replaced inserts there. For
    // "volume = 7  # loud" they are 9 and 10.
    if (*start == std::string::npos) *start = body.size();
    size_t last = body.find_last_not_of(" \t");
    *end = last == std::string::npos || last < *start ? *start : last + 1;
    return true;
}

std::string Replaced(const std::string& line, size_t start, size_t end, const std::string& value) {
    std::string rest = line.substr(end);
    // Keep a comment where it was when the new value leaves room for it.
    size_t spaces = rest.find_first_not_of(" \t");
    if (spaces != std::string::npos && spaces > 0 && value.size() != end - start) {
        // Signed, since the value may shrink or grow. Setting "volume = 7  # loud" to 10 leaves 2
        // - 1 = 1 space; 100 leaves 0, so one is used and the comment moves right. Without it the
        // # would join the value.
        long room = long(spaces) - (long(value.size()) - long(end - start));
        rest = std::string(size_t(room > 0 ? room : 1), ' ') + rest.substr(spaces);
    }
    return line.substr(0, start) + value + rest;
}

// A line of the file and what ended it: LF, CR LF, CR, or nothing at the end.
struct TextLine {
    std::string text, end;
};

std::vector<TextLine> SplitLines(const std::string& text) {
    std::vector<TextLine> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back({text.substr(start), ""});
            break;
        }
        // compare stops at the end of the text, so a lone CR there counts as one character.
        size_t length = text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        lines.push_back({text.substr(start, end - start), text.substr(end, length)});
        start = end + length;
    }
    return lines;
}

}  // namespace

void SettingsMessages::Add(int line, const std::string& what) {
    if (shown_.size() < MaxShown)
        shown_.push_back({line, fileName_ + " line " + std::to_string(line) + ": " + what});
    else
        ++more_;
}

std::string EditSettingsText(const std::string& text, const std::vector<SettingsEdit>& edits) {
    std::vector<TextLine> lines = SplitLines(text);
    // New lines end as the file's first line does (LF, CR LF or CR).
    const std::string lineEnd = lines.empty() || lines[0].end.empty() ? "\n" : lines[0].end;
    // A file without a final line break keeps it that way.
    const bool finalBreak = lines.empty() || !lines.back().end.empty();
    // Lent to the last line so that others can follow it; whichever line is last after the edits
    // loses its ending again.
    if (!finalBreak) lines.back().end = lineEnd;
    // Each edit scans the lines afresh, so it finds sections and keys that earlier edits added,
    // and insertions leave no stale indexes.
    for (const SettingsEdit& edit : edits) {
        std::string wantedSection = Normalised(edit.section), wantedKey = Normalised(edit.key), section;
        long keyLine = -1, sectionEnd = -1;
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string bare = Trimmed(WithoutComment(lines[i].text));
            if (!bare.empty() && bare.front() == '[' && bare.back() == ']') {
                section = Normalised(bare.substr(1, bare.size() - 2));
                // The header counts as a line of its section, so a key can be added to an empty
                // one.
                if (section == wantedSection) sectionEnd = long(i);
                continue;
            }
            // Blank and comment lines do not move sectionEnd, so a new key goes above those that
            // trail the section.
            if (section != wantedSection || bare.empty()) continue;
            sectionEnd = long(i);
            size_t equals = bare.find('=');
            if (equals != std::string::npos && Normalised(bare.substr(0, equals)) == wantedKey) keyLine = long(i);
        }
        if (keyLine >= 0) {
            std::string& line = lines[size_t(keyLine)].text;
            size_t start, end;
            if (ValueSpan(line, &start, &end)) line = Replaced(line, start, end, edit.value);
            continue;
        }
        TextLine added{edit.key + " = " + edit.value, lineEnd};
        if (sectionEnd >= 0) {
            lines.insert(lines.begin() + sectionEnd + 1, added);
        } else {
            if (!lines.empty() && !Trimmed(lines.back().text).empty()) lines.push_back({"", lineEnd});
            lines.push_back({"[" + edit.section + "]", lineEnd});
            lines.push_back(added);
        }
    }
    if (!finalBreak) lines.back().end.clear();
    std::string result;
    for (const TextLine& line : lines) result += line.text + line.end;
    return result;
}

std::vector<std::string> SettingsMessages::Lines() const {
    // In line order: the checks across lines (two keys the same) come last.
    std::vector<std::pair<int, std::string>> sorted = shown_;
    // Stable, so messages about the same line keep the order in which they were added.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> lines;
    for (const auto& message : sorted) lines.push_back(message.second);
    if (more_ > 0)
        lines.push_back(fileName_ + ": " + std::to_string(more_) + (more_ == 1 ? " more message" : " more messages"));
    return lines;
}

std::vector<SettingsLine> ReadSettingsLines(const std::string& text, SettingsMessages* messages) {
    std::vector<SettingsLine> lines;
    std::string section;
    int number = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string raw = text.substr(start, end - start);
        // On a last line without a break, start becomes size + 1, which ends the loop.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        ++number;
        std::string line = Trimmed(WithoutComment(raw));
        if (line.empty()) continue;
        // A malformed header leaves section unchanged, so the keys after it count towards the
        // section before.
        if (line.front() == '[') {
            if (line.back() != ']' || Normalised(line.substr(1, line.size() - 2)).empty())
                messages->Add(number, "a section is written [NAME]");
            else
                section = Normalised(line.substr(1, line.size() - 2));
            continue;
        }
        // The first = divides the line: "path = a=b" has the value "a=b". An empty value is
        // accepted, an empty key is not.
        size_t equals = line.find('=');
        std::string key = equals == std::string::npos ? "" : Normalised(line.substr(0, equals));
        if (key.empty()) {
            messages->Add(number, "cannot read " + QuotedForMessage(line) + "; write key = value");
            continue;
        }
        lines.push_back({section, key, Trimmed(line.substr(equals + 1)), number});
    }
    return lines;
}
