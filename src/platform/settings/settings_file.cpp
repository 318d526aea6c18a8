#include "platform/settings/settings_file.h"

#include <cctype>
#include <sstream>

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

std::string SettingsMessage(const std::string& fileName, int line, const std::string& what) {
    return fileName + " line " + std::to_string(line) + ": " + what;
}

std::vector<SettingsLine> ReadSettingsLines(const std::string& text, const std::string& fileName,
                                            std::vector<std::string>* messages) {
    std::vector<SettingsLine> lines;
    std::istringstream stream(text);
    std::string section;
    int number = 0;
    for (std::string raw; std::getline(stream, raw);) {
        ++number;
        std::string line = Trimmed(WithoutComment(raw.substr(0, raw.find('\r'))));
        if (line.empty()) continue;
        if (line.front() == '[') {
            if (line.back() != ']' || Normalised(line.substr(1, line.size() - 2)).empty())
                messages->push_back(SettingsMessage(fileName, number, "a section is written [NAME]"));
            else
                section = Normalised(line.substr(1, line.size() - 2));
            continue;
        }
        size_t equals = line.find('=');
        std::string key = equals == std::string::npos ? "" : Normalised(line.substr(0, equals));
        if (key.empty()) {
            messages->push_back(SettingsMessage(fileName, number, "cannot read '" + line + "'; write key = value"));
            continue;
        }
        lines.push_back({section, key, Trimmed(line.substr(equals + 1)), number});
    }
    return lines;
}
