// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The files the file-type filter refused during adds, counted by their extension as the filter
// sees it, so that none is left out without a word. Counting costs one look-up in a small table
// per refused file and nothing for an accepted one. GUI thread only.
class TFilterLeftOut {
public:
    // Counts the refused file at path.
    void Count(std::string_view path);
    std::size_t Total() const { return FTotal; }
    bool Empty() const { return FTotal == 0; }
    void Clear();
    TFilterLeftOut& operator+=(const TFilterLeftOut& other);

    // The extensions a filter entry can name, in lower case, each with its count: the most
    // frequent first, then by name. A file whose name has no dot of its own (its extension, as
    // the filter reads it, reaches into a folder's name) is only counted in NoExtension.
    std::vector<std::pair<std::string, std::size_t>> Types() const;
    std::size_t NoExtension() const;

private:
    // By the extension's bytes as found; folded only when asked for, never per file.
    std::unordered_map<std::string, std::size_t> FByExtension;
    std::size_t FTotal = 0;
};

// The note's words for what leftOut counts: "182 files were left out by the file-type filter
// (flac 90, ogg 70, opus 10, m4a 10)." Past eight types, how many more types there are. Empty when
// it counts nothing.
QString FilterLeftOutNote(const TFilterLeftOut& leftOut);
