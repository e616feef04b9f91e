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
        FBuilding = TTexts();
        FBuilding.Stamp = now;
        FBuilding.Valid = true;
        FBuilding.Offsets.reserve(static_cast<std::size_t>(FItems.Count()) + 1);
        FBuilding.Masks.reserve(static_cast<std::size_t>(FItems.Count()));
        FBuilding.Offsets.push_back(0);
        FBuildPlace = 0;
    }
    const auto count = static_cast<std::uint32_t>(FItems.Count());
    constexpr std::uint32_t Slice = 512;
    while (FBuildPlace < count) {
        const std::uint32_t last = std::min(count, FBuildPlace + Slice) - 1;
        FItems.ForEachRow(
            static_cast<int>(FBuildPlace), static_cast<int>(last), [this](const TListItem& row) {
                std::string& folded = FBuilding.Folded;
                const std::size_t from = folded.size();
                FFolding.Append(row.Caption(), folded);
                folded.push_back('\n');
                FFolding.Append(row.SubItem(0), folded);
                if (FTags) {
                    folded.push_back('\n');
                    FFolding.Append(FTags->Text(row), folded);
                }
                FBuilding.Masks.push_back(
                    MaskOf(std::string_view(folded).substr(from, folded.size() - from)));
                FBuilding.Offsets.push_back(folded.size());
            });
        FBuildPlace = last + 1;
        if (FBuildPlace < count && std::chrono::steady_clock::now() - start >= budget)
            return false;
    }
    FReady = std::move(FBuilding);
    FBuilding = TTexts();
    FHaveLast = false;
    return true;
}

void TSearchIndex::Scan(const std::vector<std::string>& words,
                        const std::vector<std::uint32_t>* candidates,
                        std::vector<std::uint32_t>& found) const {
    std::uint64_t need = 0;
    std::vector<const std::string*> look;
    for (const std::string& word : words) {
        need |= MaskOf(word);
        if (!MaskSays(word))
            look.push_back(&word);
    }
    const char* folded = FReady.Folded.data();
    const std::uint64_t* offsets = FReady.Offsets.data();
    const std::uint64_t* masks = FReady.Masks.data();
    const auto holds = [&](std::uint32_t row) {
        if ((masks[row] & need) != need)
            return false;
        const char* text = folded + offsets[row];
        const std::size_t size = offsets[row + 1] - offsets[row];
        for (const std::string* word : look)
            if (!memmem(text, size, word->data(), word->size()))
                return false;
        return true;
    };
    const std::size_t total = candidates ? candidates->size() : FReady.Masks.size();
    const auto scanPart = [&](std::size_t begin, std::size_t end, std::vector<std::uint32_t>& out) {
        for (std::size_t i = begin; i < end; ++i) {
            const auto row = candidates ? (*candidates)[i] : static_cast<std::uint32_t>(i);
            if (holds(row))
                out.push_back(row);
        }
    };
    const std::size_t threads =
        total < ShareFrom ? 1 : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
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
