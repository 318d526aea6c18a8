#include "platform/settings/settings_file.h"

#include <cctype>
#include <sstream>

#include "platform/keyboard/pc_keys.h"

namespace {

std::string Trimmed(const std::string& text) {
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return "";
    return text.substr(start, text.find_last_not_of(" \t") + 1 - start);
}

std::string Normalised(const std::string& name) {
    std::istringstream words(name);
    std::string result;
    for (std::string word; words >> word;) {
        for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        result += (result.empty() ? "" : " ") + word;
    }
    return result;
}

std::string WithoutComment(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

}  // namespace

void SettingsMessages::Add(int line, const std::string& what) {
    if (shown_.size() < MaxShown)
        shown_.push_back(fileName_ + " line " + std::to_string(line) + ": " + what);
    else
        ++more_;
}

std::vector<std::string> SettingsMessages::Lines() const {
    std::vector<std::string> lines = shown_;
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
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        ++number;
        std::string line = Trimmed(WithoutComment(raw));
        if (line.empty()) continue;
        if (line.front() == '[') {
            if (line.back() != ']' || Normalised(line.substr(1, line.size() - 2)).empty())
                messages->Add(number, "a section is written [NAME]");
            else
                section = Normalised(line.substr(1, line.size() - 2));
            continue;
        }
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
