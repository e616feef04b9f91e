/*
 * Converts playlist text to caption and path pairs and back, matching them by line position alone,
 * so one extra line shifts every later pair.
 */
#include "storage/PlayListFormat.h"

void ReadPlayList(TLineReader& reader,
                  const std::function<void(std::string caption, std::string path)>& entry) {
    reader.ReadLine();
    while (!reader.Eof()) {
        // Read into named variables because C++ leaves the order of evaluating call arguments
        // open, which could swap caption and path.
        std::string caption = reader.ReadLine();
        std::string path = reader.ReadLine();
        entry(std::move(caption), std::move(path));
    }
}

std::string PlayListFileText(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string text;
    AppendLine(text, PlayListHeader);
    for (const auto& [caption, path] : entries) {
        AppendLine(text, caption);
        AppendLine(text, path);
    }
    return text;
}
