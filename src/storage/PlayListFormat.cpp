#include "storage/PlayListFormat.h"

void ReadPlayList(TLineReader& reader,
                  const std::function<void(std::string caption, std::string path)>& entry) {
    reader.ReadLine();
    while (!reader.Eof()) {
        std::string caption = reader.ReadLine();
        std::string path = reader.ReadLine();
        entry(std::move(caption), std::move(path));
    }
}

std::string PlayListFileText(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<std::string> lines;
    lines.reserve(entries.size() * 2 + 1);
    lines.emplace_back(PlayListHeader);
    for (const auto& [caption, path] : entries) {
        lines.push_back(caption);
        lines.push_back(path);
    }
    return TextLines(lines);
}
