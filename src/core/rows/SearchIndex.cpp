// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rows/SearchIndex.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>

namespace {

std::uint64_t MaskOf(std::string_view text) {
    std::uint64_t mask = 0;
    for (const char c : text)
        mask |= SearchByteBit(static_cast<unsigned char>(c));
    return mask;
}

// A word of one letter or digit is found by the mask alone.
bool MaskSays(const std::string& word) {
    const auto c = static_cast<unsigned char>(word.front());
    return word.size() == 1 && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
}

// Whether a query's words find a subset of what the last ones found: each last word lies
// within the word in its place, and more words only narrow.
bool Narrows(const std::vector<std::string>& last, const std::vector<std::string>& words) {
    if (words.size() < last.size())
        return false;
    for (std::size_t i = 0; i < last.size(); ++i)
        if (words[i].find(last[i]) == std::string::npos)
            return false;
    return true;
}

// A word sought by its least common byte: memchr finds that byte at the speed of memory, and
// only where it is are the bytes around it compared. A search of a library's paths for "lig"
// otherwise stops at every "l" of every "/home/listener".
struct TSought {
    const std::string* Word;
    std::size_t Anchor;
};

bool Holds(const char* text, std::size_t size, const TSought& sought) {
    const std::string& word = *sought.Word;
    if (size < word.size())
        return false;
    const char anchor = word[sought.Anchor];
    const char* from = text + sought.Anchor;
    const char* last = text + (size - word.size()) + sought.Anchor;
    while (from <= last) {
        const auto* at = static_cast<const char*>(
            std::memchr(from, anchor, static_cast<std::size_t>(last - from) + 1));
        if (!at)
            return false;
        if (std::memcmp(at - sought.Anchor, word.data(), word.size()) == 0)
            return true;
        from = at + 1;
    }
    return false;
}

// Whether word runs across the end of a path's folder into its file name: its last "/" is the
// folder's, the part before it ends the folder and the part after it begins the name, which
// follows the caption's line in a row's text.
bool Spans(const char* folder, std::size_t folderSize, const char* text, std::size_t size,
           const std::string& word) {
    const std::size_t slash = word.rfind('/');
    if (slash == std::string::npos || slash + 1 > folderSize)
        return false;
    if (std::memcmp(folder + folderSize - slash - 1, word.data(), slash + 1) != 0)
        return false;
    const auto* line = static_cast<const char*>(std::memchr(text, '\n', size));
    if (!line)
        return false;
    const std::size_t name = static_cast<std::size_t>(line - text) + 1;
    const std::size_t rest = word.size() - slash - 1;
    return size - name >= rest && std::memcmp(text + name, word.data() + slash + 1, rest) == 0;
}

// Past this many rows a search is shared among threads.
constexpr std::size_t ShareFrom = 65536;

} // namespace

TSearchIndex::TSearchIndex(const TListItems& items, TSearchFolding folding, const TSearchTags* tags)
    : FItems(items), FFolding(std::move(folding)), FTags(tags) {}

TSearchIndex::TStamp TSearchIndex::Now() const {
    return {FItems.StructureStamp(), FItems.TextStamp(), FTags ? FTags->Stamp() : 0};
}

bool TSearchIndex::Current() const {
    return FReady.Valid && FReady.Stamp == Now();
}

std::size_t TSearchIndex::Bytes() const {
    return FReady.Folded.capacity() + (FReady.Offsets.capacity() + FReady.Masks.capacity()) * 8 +
           FBuilding.Folded.capacity() +
           (FBuilding.Offsets.capacity() + FBuilding.Masks.capacity()) * 8;
}

bool TSearchIndex::Build(std::chrono::nanoseconds budget) {
    if (Current())
        return true;
    const auto start = std::chrono::steady_clock::now();
    const TStamp now = Now();
    if (!FBuilding.Valid || !(FBuilding.Stamp == now)) {
        const auto count = static_cast<std::size_t>(FItems.Count());
        FBuilding = TTexts();
        FBuilding.Stamp = now;
        FBuilding.Valid = true;
        FBuilding.Offsets.reserve(count + 1);
        FBuilding.Masks.reserve(count);
        FBuilding.Folders.reserve(count);
        FBuilding.Offsets.push_back(0);
        FBuilding.FolderOffsets.push_back(0);
        FBuildPlace = 0;
        FBuildFolder.clear();
    }
    const auto count = static_cast<std::uint32_t>(FItems.Count());
    constexpr std::uint32_t Slice = 512;
    while (FBuildPlace < count) {
        const std::uint32_t last = std::min(count, FBuildPlace + Slice) - 1;
        FItems.ForEachRow(static_cast<int>(FBuildPlace), static_cast<int>(last),
                          [this](const TListItem& row) { Fold(row); });
        FBuildPlace = last + 1;
        if (FBuildPlace < count && std::chrono::steady_clock::now() - start >= budget)
            return false;
    }
    FReady = std::move(FBuilding);
    FBuilding = TTexts();
    FBuildFolder.clear();
    FHaveLast = false;
    return true;
}

void TSearchIndex::Fold(const TListItem& row) {
    TTexts& texts = FBuilding;
    const auto count = [&texts](const std::string& text, std::size_t from) {
        std::uint64_t mask = 0;
        for (std::size_t i = from; i < text.size(); ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            mask |= SearchByteBit(byte);
            ++texts.ByteCounts[byte];
        }
        return mask;
    };
    const std::string_view path = row.SubItem(0);
    const std::size_t slash = path.rfind('/');
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
    if (texts.FolderMasks.empty() || folder != FBuildFolder) {
        FBuildFolder.assign(folder);
        const std::size_t from = texts.FolderText.size();
        FFolding.Append(folder, texts.FolderText);
        texts.FolderMasks.push_back(count(texts.FolderText, from));
        texts.FolderOffsets.push_back(texts.FolderText.size());
    }
    const auto folderId = static_cast<std::uint32_t>(texts.FolderMasks.size() - 1);
    std::string& folded = texts.Folded;
    const std::size_t from = folded.size();
    FFolding.Append(row.Caption(), folded);
    folded.push_back('\n');
    FFolding.Append(path.substr(folder.size()), folded);
    if (FTags) {
        folded.push_back('\n');
        FFolding.Append(FTags->Text(row), folded);
    }
    texts.Masks.push_back(count(folded, from) | texts.FolderMasks[folderId]);
    texts.Folders.push_back(folderId);
    texts.Offsets.push_back(folded.size());
}

void TSearchIndex::Scan(const std::vector<std::string>& words,
                        const std::vector<std::uint32_t>* candidates,
                        std::vector<std::uint32_t>& found) const {
    const TTexts& texts = FReady;
    std::uint64_t need = 0;
    std::vector<TSought> look;
    for (const std::string& word : words) {
        need |= MaskOf(word);
        if (MaskSays(word))
            continue;
        std::size_t anchor = 0;
        for (std::size_t i = 1; i < word.size(); ++i)
            if (texts.ByteCounts[static_cast<unsigned char>(word[i])] <
                texts.ByteCounts[static_cast<unsigned char>(word[anchor])])
                anchor = i;
        look.push_back({&word, anchor});
    }
    const std::size_t total = candidates ? candidates->size() : texts.Masks.size();
    const std::size_t folders = texts.FolderMasks.size();
    // A query the masks answer alone costs a nanosecond a row: threads would cost more.
    const std::size_t threads =
        total < ShareFrom || look.empty()
            ? 1
            : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    const auto folderHolds = [&](std::size_t word, std::uint32_t folder) {
        const TSought& sought = look[word];
        return Holds(texts.FolderText.data() + texts.FolderOffsets[folder],
                     texts.FolderOffsets[folder + 1] - texts.FolderOffsets[folder], sought);
    };
    // inFolder: whether each word lies in each folder's text, found when a row first asks
    // (0 no, 1 yes, 2 not known); each thread keeps its own.
    using TInFolder = std::vector<std::vector<std::uint8_t>>;
    const auto holds = [&](std::uint32_t row, TInFolder& inFolder) {
        if ((texts.Masks[row] & need) != need)
            return false;
        const std::uint32_t folder = texts.Folders[row];
        const char* text = texts.Folded.data() + texts.Offsets[row];
        const std::size_t size = texts.Offsets[row + 1] - texts.Offsets[row];
        for (std::size_t w = 0; w < look.size(); ++w) {
            // The folder first: once known for it, the answer costs nothing for its other rows.
            std::uint8_t& known = inFolder[w][folder];
            if (known == 2)
                known = folderHolds(w, folder) ? 1 : 0;
            if (known == 1 || Holds(text, size, look[w]))
                continue;
            if (!Spans(texts.FolderText.data() + texts.FolderOffsets[folder],
                       texts.FolderOffsets[folder + 1] - texts.FolderOffsets[folder], text, size,
                       *look[w].Word))
                return false;
        }
        return true;
    };
    const auto scanPart = [&](std::size_t begin, std::size_t end, std::vector<std::uint32_t>& out) {
        TInFolder inFolder(look.size(), std::vector<std::uint8_t>(folders, 2));
        for (std::size_t i = begin; i < end; ++i) {
            const auto row = candidates ? (*candidates)[i] : static_cast<std::uint32_t>(i);
            if (holds(row, inFolder))
                out.push_back(row);
        }
    };
    if (threads == 1) {
        scanPart(0, total, found);
        return;
    }
    std::vector<std::vector<std::uint32_t>> parts(threads);
    std::vector<std::thread> running;
    const std::size_t share = (total + threads - 1) / threads;
    for (std::size_t t = 1; t < threads; ++t) {
        const std::size_t begin = std::min(total, t * share);
        const std::size_t end = std::min(total, begin + share);
        try {
            running.emplace_back([&, begin, end, t] { scanPart(begin, end, parts[t]); });
        } catch (const std::system_error&) {
            // No thread to be had: this part is looked through here.
            scanPart(begin, end, parts[t]);
        }
    }
    scanPart(0, std::min(total, share), parts[0]);
    for (std::thread& thread : running)
        thread.join();
    std::size_t size = 0;
    for (const auto& part : parts)
        size += part.size();
    found.reserve(size);
    for (const auto& part : parts)
        found.insert(found.end(), part.begin(), part.end());
}

const std::vector<std::uint32_t>& TSearchIndex::Find(std::string_view query) {
    std::vector<std::string> words = SearchWords(FFolding, query);
    if (!Current()) {
        FHaveLast = false;
        FLast.clear();
        return FLast;
    }
    if (FHaveLast && words == FLastWords)
        return FLast;
    std::vector<std::uint32_t> found;
    if (words.empty()) {
        found.resize(FReady.Masks.size());
        for (std::size_t i = 0; i < found.size(); ++i)
            found[i] = static_cast<std::uint32_t>(i);
    } else if (FHaveLast && !FLastWords.empty() && Narrows(FLastWords, words)) {
        Scan(words, &FLast, found);
    } else {
        Scan(words, nullptr, found);
    }
    FLast = std::move(found);
    FLastWords = std::move(words);
    FHaveLast = true;
    return FLast;
}
