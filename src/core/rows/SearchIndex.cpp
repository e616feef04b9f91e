// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rows/SearchIndex.h"

#include "core/rows/SearchIndexWorkers.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace {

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

// Past this many candidate rows a search is shared among threads; a part of a shared search
// holds about this many.
constexpr std::size_t ShareFrom = 65536;
constexpr std::size_t PartRows = 8192;
constexpr std::size_t MostParts = 64;

} // namespace

// A word of the query as the scan seeks it.
struct TSearchIndex::TWord {
    const std::string* Text = nullptr;
    TSearchMask Need;
    // Its least common byte: memchr finds that byte at the speed of memory, and only where it is
    // are the bytes around it compared. A search of a library's paths for "lig" otherwise stops
    // at every "l" of every "/home/listener".
    std::size_t Anchor = 0;
    // One letter or digit: the byte mask alone answers.
    bool ByMask = false;
    // It may run across the end of a path's folder into the file name.
    bool Slash = false;
};

namespace {

constexpr std::size_t None = std::string::npos;

// Where word first lies in text at or after start, or None.
std::size_t Seek(const char* text, std::size_t size, std::size_t start, const std::string& word,
                 std::size_t anchorAt) {
    if (size < word.size() || start > size - word.size())
        return None;
    const char anchor = word[anchorAt];
    const char* from = text + start + anchorAt;
    const char* last = text + (size - word.size()) + anchorAt;
    while (from <= last) {
        const auto* at = static_cast<const char*>(
            std::memchr(from, anchor, static_cast<std::size_t>(last - from) + 1));
        if (!at)
            return None;
        if (std::memcmp(at - anchorAt, word.data(), word.size()) == 0)
            return static_cast<std::size_t>(at - anchorAt - text);
        from = at + 1;
    }
    return None;
}

bool Holds(const char* text, std::size_t size, const std::string& word, std::size_t anchorAt) {
    return Seek(text, size, 0, word, anchorAt) != None;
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

} // namespace

std::uint32_t TSearchFound::Place(std::size_t line) const {
    const auto run = std::upper_bound(FLines.begin(), FLines.end(), line) - FLines.begin() - 1;
    const auto k = static_cast<std::size_t>(run);
    return FFirsts[k] + static_cast<std::uint32_t>(line - FLines[k]);
}

std::vector<std::uint32_t> TSearchFound::Places() const {
    std::vector<std::uint32_t> places;
    places.reserve(FCount);
    for (std::size_t k = 0; k < FFirsts.size(); ++k) {
        const std::size_t end = k + 1 < FLines.size() ? FLines[k + 1] : FCount;
        for (std::size_t line = FLines[k]; line < end; ++line)
            places.push_back(FFirsts[k] + static_cast<std::uint32_t>(line - FLines[k]));
    }
    return places;
}

void TSearchFound::Add(std::uint32_t first, std::uint32_t count) {
    if (count == 0)
        return;
    if (FFirsts.empty() || FFirsts.back() + (FCount - FLines.back()) != first) {
        FFirsts.push_back(first);
        FLines.push_back(static_cast<std::uint32_t>(FCount));
    }
    FCount += count;
}

void TSearchFound::Add(const TSearchFound& found) {
    for (std::size_t k = 0; k < found.FFirsts.size(); ++k) {
        const std::size_t end = k + 1 < found.FLines.size() ? found.FLines[k + 1] : found.FCount;
        Add(found.FFirsts[k], static_cast<std::uint32_t>(end - found.FLines[k]));
    }
}

TSearchIndex::TSearchIndex(const TListItems& items, TSearchFolding folding, const TSearchTags* tags)
    : FItems(items), FFolding(std::move(folding)), FTags(tags),
      FLast(std::make_shared<TSearchFound>()) {}

TSearchIndex::~TSearchIndex() = default;

TSearchIndex::TStamp TSearchIndex::Now() const {
    return {FItems.StructureStamp(), FItems.TextStamp(), FTags ? FTags->Stamp() : 0};
}

bool TSearchIndex::Current() const {
    return FReady.Valid && FReady.Stamp == Now();
}

std::size_t TSearchIndex::Bytes() const {
    const auto of = [](const TTexts& texts) {
        return texts.Folded.capacity() + texts.FolderText.capacity() +
               (texts.Offsets.capacity() + texts.FolderOffsets.capacity()) * 8 +
               texts.Bits.capacity() * 8 + texts.FolderMasks.capacity() * sizeof(TSearchMask) +
               (texts.FolderFirsts.capacity() + texts.FolderShared.capacity()) * 4;
    };
    return of(FReady) + of(FBuilding);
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
        FBuilding.Blocks = (count + 63) / 64;
        FBuilding.Bits.assign(FBuilding.Blocks * TSearchMask::Bits, 0);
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
    FBuilding.FolderFirsts.push_back(count);
    FReady = std::move(FBuilding);
    FBuilding = TTexts();
    FBuildFolder.clear();
    FHaveLast = false;
    return true;
}

void TSearchIndex::Fold(const TListItem& row) {
    TTexts& texts = FBuilding;
    // The masks of text from on, its bytes counted.
    const auto masks = [&texts](const std::string& text, std::size_t from) {
        TSearchMask mask;
        unsigned char before = 0;
        for (std::size_t i = from; i < text.size(); ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            mask.Add(before, byte, i > from);
            before = byte;
            ++texts.ByteCounts[byte];
        }
        return mask;
    };
    const std::string_view path = row.SubItem(0);
    const std::size_t slash = path.rfind('/');
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
    const std::size_t place = texts.Offsets.size() - 1;
    if (texts.FolderMasks.empty() || folder != FBuildFolder) {
        FBuildFolder.assign(folder);
        const std::size_t from = texts.FolderText.size();
        FFolding.Append(folder, texts.FolderText);
        texts.FolderMasks.push_back(masks(texts.FolderText, from));
        std::uint32_t shared = 0;
        if (texts.FolderOffsets.size() > 1) {
            const std::size_t before = texts.FolderOffsets[texts.FolderOffsets.size() - 2];
            const std::size_t most = std::min(from - before, texts.FolderText.size() - from);
            while (shared < most &&
                   texts.FolderText[before + shared] == texts.FolderText[from + shared])
                ++shared;
        }
        texts.FolderShared.push_back(shared);
        texts.FolderOffsets.push_back(texts.FolderText.size());
        texts.FolderFirsts.push_back(static_cast<std::uint32_t>(place));
    }
    std::string& folded = texts.Folded;
    const std::size_t from = folded.size();
    FFolding.Append(row.Caption(), folded);
    folded.push_back('\n');
    FFolding.Append(path.substr(folder.size()), folded);
    if (FTags) {
        folded.push_back('\n');
        FFolding.Append(FTags->Text(row), folded);
    }
    const std::uint64_t bit = std::uint64_t{1} << (place % 64);
    std::uint64_t* block = texts.Bits.data() + place / 64;
    masks(folded, from).ForEachBit([&](std::size_t b) { block[b * texts.Blocks] |= bit; });
    texts.Offsets.push_back(folded.size());
}

void TSearchIndex::ScanPart(const std::vector<TWord>& words, const TSearchFound* candidates,
                            std::uint32_t first, std::uint32_t end, TSearchFound& found) const {
    const TTexts& texts = FReady;
    const std::vector<std::uint32_t>& folderFirsts = texts.FolderFirsts;
    // Where each word first lies in the folder in hand (None: nowhere), carried to the next
    // folder for the bytes the two share.
    std::vector<std::size_t> at(words.size(), None);
    // The words the folder in hand does not hold, which each of its rows must hold itself, and
    // the bits of the masks they ask of a row.
    std::vector<const TWord*> rest;
    std::vector<const std::uint64_t*> restBits;
    // Which words restBits is for, a bit each.
    std::uint64_t bitsSet = 0;
    std::size_t folder = 0;
    bool folderKnown = false;
    const auto learnFolder = [&](bool next) {
        const char* text = texts.FolderText.data() + texts.FolderOffsets[folder];
        const std::size_t size = texts.FolderOffsets[folder + 1] - texts.FolderOffsets[folder];
        const std::size_t shared = next ? texts.FolderShared[folder] : 0;
        rest.clear();
        TSearchMask restNeed;
        std::uint64_t restSet = 0;
        for (std::size_t w = 0; w < words.size(); ++w) {
            const TWord& word = words[w];
            const std::size_t length = word.Text->size();
            if (!texts.FolderMasks[folder].Holds(word.Need))
                at[w] = None;
            else if (word.ByMask)
                at[w] = 0;
            else if (!(at[w] != None && at[w] + length <= shared))
                at[w] = Seek(text, size, shared >= length ? shared - length + 1 : 0, *word.Text,
                             word.Anchor);
            if (at[w] != None)
                continue;
            rest.push_back(&word);
            restSet |= std::uint64_t{1} << (w % 64);
            if (!word.Slash)
                restNeed.Add(word.Need);
        }
        // Neighbouring folders mostly leave the same words to their rows.
        if (!folderKnown || restSet != bitsSet || words.size() > 64) {
            restBits.clear();
            restNeed.ForEachBit([&](std::size_t bit) {
                restBits.push_back(texts.Bits.data() + bit * texts.Blocks);
            });
            bitsSet = restSet;
        }
        folderKnown = true;
    };
    // Rows whose masks hold every bit their folder's rest words ask for, each still to be read
    // (Row, Folder, its words in restPool from RestFrom up to RestTo). Their texts lie far apart
    // in memory: they are read a batch at a time, each asked for before any is read, so that
    // the waits for memory overlap.
    struct TLook {
        std::uint32_t Row;
        std::uint32_t Folder;
        std::uint32_t RestFrom;
        std::uint32_t RestTo;
    };
    constexpr std::size_t Batch = 32;
    std::vector<TLook> looks;
    looks.reserve(Batch);
    std::vector<const TWord*> restPool;
    bool restPooled = false;
    const auto readLooks = [&] {
        for (const TLook& look : looks)
            __builtin_prefetch(texts.Offsets.data() + look.Row);
        for (const TLook& look : looks)
            __builtin_prefetch(texts.Folded.data() + texts.Offsets[look.Row]);
        for (const TLook& look : looks) {
            const char* text = texts.Folded.data() + texts.Offsets[look.Row];
            const std::size_t size = texts.Offsets[look.Row + 1] - texts.Offsets[look.Row];
            const char* folderText = texts.FolderText.data() + texts.FolderOffsets[look.Folder];
            const std::size_t folderSize =
                texts.FolderOffsets[look.Folder + 1] - texts.FolderOffsets[look.Folder];
            bool holds = true;
            for (std::uint32_t w = look.RestFrom; holds && w < look.RestTo; ++w) {
                const TWord& word = *restPool[w];
                holds = word.ByMask || Holds(text, size, *word.Text, word.Anchor) ||
                        (word.Slash && Spans(folderText, folderSize, text, size, *word.Text));
            }
            if (holds)
                found.Add(look.Row);
        }
        looks.clear();
        restPool.clear();
        restPooled = false;
    };
    // The rows from..to - 1 of the folder in hand, every one a candidate.
    const auto scanRows = [&](std::uint32_t from, std::uint32_t to) {
        for (std::uint32_t block = from / 64; block <= (to - 1) / 64; ++block) {
            std::uint64_t rows = ~std::uint64_t{0};
            if (block == from / 64)
                rows &= ~std::uint64_t{0} << (from % 64);
            if (block == (to - 1) / 64 && to % 64 != 0)
                rows &= ~(~std::uint64_t{0} << (to % 64));
            for (const std::uint64_t* bits : restBits)
                rows &= bits[block];
            for (; rows != 0; rows &= rows - 1) {
                if (!restPooled) {
                    restPool.insert(restPool.end(), rest.begin(), rest.end());
                    restPooled = true;
                }
                looks.push_back({block * 64 + static_cast<std::uint32_t>(__builtin_ctzll(rows)),
                                 static_cast<std::uint32_t>(folder),
                                 static_cast<std::uint32_t>(restPool.size() - rest.size()),
                                 static_cast<std::uint32_t>(restPool.size())});
                if (looks.size() == Batch)
                    readLooks();
            }
        }
    };
    // The rows from..to - 1, all candidates, folder by folder.
    const auto scanRun = [&](std::uint32_t from, std::uint32_t to) {
        while (from < to) {
            if (!folderKnown || folderFirsts[folder + 1] <= from) {
                // Mostly the next folder; a search from the start only for a part's first row.
                const bool next = folderKnown && folderFirsts[folder + 2] > from;
                if (next) {
                    ++folder;
                } else {
                    const auto after =
                        folderKnown ? folderFirsts.begin() + folder + 1 : folderFirsts.begin();
                    folder =
                        static_cast<std::size_t>(std::upper_bound(after, folderFirsts.end(), from) -
                                                 folderFirsts.begin() - 1);
                }
                learnFolder(next);
                restPooled = false;
            }
            const std::uint32_t stop = std::min(to, folderFirsts[folder + 1]);
            if (rest.empty()) {
                // The rows still to be read come first.
                if (!looks.empty())
                    readLooks();
                found.Add(from, stop - from);
            } else {
                scanRows(from, stop);
            }
            from = stop;
        }
    };
    if (!candidates) {
        scanRun(first, end);
    } else {
        const std::vector<std::uint32_t>& firsts = candidates->FFirsts;
        const std::vector<std::uint32_t>& lines = candidates->FLines;
        auto k = static_cast<std::size_t>(std::upper_bound(firsts.begin(), firsts.end(), first) -
                                          firsts.begin());
        if (k > 0)
            --k;
        for (; k < firsts.size() && firsts[k] < end; ++k) {
            const std::size_t count =
                (k + 1 < lines.size() ? lines[k + 1] : candidates->FCount) - lines[k];
            const std::uint32_t from = std::max(first, firsts[k]);
            const std::uint32_t to =
                std::min<std::uint32_t>(end, firsts[k] + static_cast<std::uint32_t>(count));
            if (from < to)
                scanRun(from, to);
        }
    }
    if (!looks.empty())
        readLooks();
}

std::shared_ptr<const TSearchFound> TSearchIndex::Scan(const std::vector<std::string>& words,
                                                       const TSearchFound* candidates) {
    const TTexts& texts = FReady;
    std::vector<TWord> sought;
    for (const std::string& text : words) {
        TWord word;
        word.Text = &text;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            word.Need.Add(i > 0 ? static_cast<unsigned char>(text[i - 1]) : 0, byte, i > 0);
            if (texts.ByteCounts[byte] <
                texts.ByteCounts[static_cast<unsigned char>(text[word.Anchor])])
                word.Anchor = i;
        }
        const auto c = static_cast<unsigned char>(text.front());
        word.ByMask = text.size() == 1 && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
        word.Slash = text.find('/') != std::string::npos;
        sought.push_back(word);
    }
    const auto rows = static_cast<std::uint32_t>(texts.Offsets.size() - 1);
    const std::size_t total = candidates ? candidates->Count() : rows;
    auto found = std::make_shared<TSearchFound>();
    if (total < ShareFrom) {
        ScanPart(sought, candidates, 0, rows, *found);
        return found;
    }
    if (!FWorkers) {
        const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
        FWorkers = std::make_unique<TSearchWorkers>(std::min<std::size_t>(cores - 1, 15));
    }
    const std::size_t parts = std::clamp<std::size_t>(total / PartRows, 1, MostParts);
    // Each part holds as many candidates as the next, and its own run of places.
    const auto bound = [&](std::size_t part) -> std::uint32_t {
        if (part == 0)
            return 0;
        if (part == parts)
            return rows;
        const std::size_t line = part * total / parts;
        return candidates ? candidates->Place(line) : static_cast<std::uint32_t>(line);
    };
    std::vector<TSearchFound> partFound(parts);
    const std::function<void(std::size_t)> work = [&](std::size_t part) {
        ScanPart(sought, candidates, bound(part), bound(part + 1), partFound[part]);
    };
    FWorkers->Run(parts, work);
    for (const TSearchFound& part : partFound)
        found->Add(part);
    return found;
}

std::shared_ptr<const TSearchFound> TSearchIndex::Find(std::string_view query) {
    std::vector<std::string> words = SearchWords(FFolding, query);
    if (!Current()) {
        FHaveLast = false;
        FLast = std::make_shared<TSearchFound>();
        return FLast;
    }
    if (FHaveLast && words == FLastWords)
        return FLast;
    std::shared_ptr<const TSearchFound> found;
    if (words.empty()) {
        auto all = std::make_shared<TSearchFound>();
        all->Add(0, static_cast<std::uint32_t>(FReady.Offsets.size() - 1));
        found = std::move(all);
    } else if (FHaveLast && !FLastWords.empty() && Narrows(FLastWords, words)) {
        found = Scan(words, FLast.get());
    } else {
        found = Scan(words, nullptr);
    }
    FLast = std::move(found);
    FLastWords = std::move(words);
    FHaveLast = true;
    return FLast;
}
