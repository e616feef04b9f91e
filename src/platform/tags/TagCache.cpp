// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/tags/TagCache.h"

#include "core/fs/FileIo.h"

#include <QDir>
#include <QStandardPaths>
#include <QString>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

// The file's first bytes; a file of another kind or version reads as an empty cache.
constexpr std::string_view Magic = "Kestrova tag cache 1\n";

// Each byte is folded in by xor, then multiplied, wrapping modulo 2^64. Changing either constant
// makes every file already written read as damaged.
std::uint64_t Checksum(std::string_view bytes) {
    std::uint64_t hash = 1469598103934665603ULL;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// Seven bits go in each byte, lowest first, with the top bit set while more follow: 300 becomes
// 0xAC 0x02. Zero still takes one byte.
void PutNumber(std::string& out, std::uint64_t value) {
    do {
        const auto low = static_cast<char>(value & 0x7F);
        value >>= 7;
        out.push_back(static_cast<char>(low | (value ? 0x80 : 0)));
    } while (value);
}

void PutText(std::string& out, const std::string& text) {
    PutNumber(out, text.size());
    out += text;
}

// Interleaves the signs so that small negatives stay short: 0, -1, 1, -2 become 0, 1, 2, 3. Cast
// directly, -1 would take ten bytes in PutNumber.
std::uint64_t ZigZag(std::int64_t value) {
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

std::int64_t UnZigZag(std::uint64_t value) {
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

// Reads what PutNumber and PutText wrote; any read past the end leaves the reader failed.
struct TReader {
    std::string_view Bytes;
    std::size_t Place = 0;
    bool Failed = false;

    std::uint64_t Number() {
        std::uint64_t value = 0;
        // Ten bytes hold 64 bits (nine give 63), so a tenth byte that still announces another is a
        // failure.
        for (int shift = 0; shift < 64; shift += 7) {
            if (Place >= Bytes.size()) {
                Failed = true;
                return 0;
            }
            const auto byte = static_cast<unsigned char>(Bytes[Place++]);
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                return value;
        }
        Failed = true;
        return 0;
    }
    std::uint32_t Small() {
        // Too large a number is held at the top rather than wrapped: 0x100000000 gives 0xFFFFFFFF,
        // not 0.
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(Number(), 0xFFFFFFFF));
    }
    std::string Text() {
        const std::uint64_t size = Number();
        // Compared with what is left, because Place + size could overflow on a huge size; Place
        // never passes the end, so the subtraction cannot wrap.
        if (Failed || size > Bytes.size() - Place) {
            Failed = true;
            return {};
        }
        std::string text(Bytes.substr(Place, size));
        Place += size;
        return text;
    }
};

std::int64_t DaysSinceEpoch() {
    using namespace std::chrono;
    return duration_cast<hours>(system_clock::now().time_since_epoch()).count() / 24;
}

} // namespace

// stat follows symbolic links, so size and time are the target's while the path stays as given: a
// file reached by two paths has two keys.
std::optional<TTagFileKey> TagFileKeyOf(const std::string& path) {
    struct stat facts {};
    if (::stat(path.c_str(), &facts) != 0 || !S_ISREG(facts.st_mode))
        return std::nullopt;
    return TTagFileKey{path, static_cast<std::int64_t>(facts.st_size), facts.st_mtim.tv_sec,
                       facts.st_mtim.tv_nsec};
}

std::string TTagCache::ForCurrentUser() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return (base + QStringLiteral("/kestrova/tags.cache")).toStdString();
}

TTagCache::TTagCache(std::string file, TTagCacheLimits limits, std::function<std::int64_t()> today)
    : FFile(std::move(file)), FLimits(limits),
      FToday(today ? std::move(today) : std::function<std::int64_t()>(DaysSinceEpoch)) {}

// The shared lock keeps look-ups side by side once the file is read. It cannot be upgraded, so it
// ends before the exclusive one is taken; another thread may load in between, which LoadLocked
// checks for.
void TTagCache::EnsureLoaded() {
    {
        const std::shared_lock lock(FMutex);
        if (FLoaded)
            return;
    }
    const std::lock_guard lock(FMutex);
    LoadLocked();
}

std::optional<TTagText> TTagCache::Find(const TTagFileKey& key) {
    for (;;) {
        EnsureLoaded();
        // Scoped to one turn of the loop, so that continue lets go of it before EnsureLoaded locks
        // the same mutex again.
        const std::shared_lock lock(FMutex);
        // Let go of between the two locks: read again.
        if (!FLoaded)
            continue;
        const auto found = FEntries.find(key.Path);
        if (found == FEntries.end())
            return std::nullopt;
        TEntry& entry = found->second;
        // Tested for equality, not for newer, so a file put back with an older time misses too.
        // The stale entry stays until PutAll overwrites it.
        if (entry.Size != key.Size || entry.ModifiedSeconds != key.ModifiedSeconds ||
            entry.ModifiedNanoseconds != key.ModifiedNanoseconds)
            return std::nullopt;
        const std::int64_t today = FToday();
        // Only the first look-up of an entry on a day marks the cache modified; repeats that day
        // cause no rewrite.
        if (entry.SeenDay.exchange(today) != today)
            FModified = true;
        return entry.Tags;
    }
}

void TTagCache::Put(const TTagFileKey& key, const TTagText& tags) {
    PutAll({{key, tags}});
}

void TTagCache::PutAll(const std::vector<std::pair<TTagFileKey, TTagText>>& entries) {
    if (entries.empty())
        return;
    const std::int64_t today = FToday();
    const std::lock_guard lock(FMutex);
    // Must come before the entries are added: a later load would clear them.
    LoadLocked();
    for (const auto& [key, tags] : entries) {
        TEntry& entry = FEntries[key.Path];
        entry.Size = key.Size;
        entry.ModifiedSeconds = key.ModifiedSeconds;
        entry.ModifiedNanoseconds = key.ModifiedNanoseconds;
        entry.SeenDay = today;
        entry.Tags = tags;
    }
    FModified = true;
}

std::size_t TTagCache::Size() {
    const std::lock_guard lock(FMutex);
    LoadLocked();
    return FEntries.size();
}

void TTagCache::Save() {
    const std::lock_guard lock(FMutex);
    SaveLocked();
}

void TTagCache::Release() {
    const std::lock_guard lock(FMutex);
    SaveLocked();
    // Swapping with an empty map frees the buckets too, which clear() may keep. The save comes
    // first, as SaveLocked writes nothing once FLoaded is false.
    std::unordered_map<std::string, TEntry>().swap(FEntries);
    FLoaded = false;
    FModified = false;
}

void TTagCache::LoadLocked() {
    if (FLoaded)
        return;
    // Set before reading, so a missing or damaged file is tried once and not at every look-up.
    FLoaded = true;
    FEntries.clear();
    std::optional<std::string> bytes;
    try {
        bytes = ReadFileIfExists(FFile);
    } catch (...) {
        // Unreadable: as good as none; the next save writes it anew.
        FModified = true;
        return;
    }
    if (!bytes)
        return;
    const std::string_view all(*bytes);
    // Damaged, foreign or cut short: begun anew.
    FModified = true;
    // The length is tested first, so that taking off the 8 checksum bytes cannot wrap and the body
    // holds at least Magic.
    if (all.size() < Magic.size() + 8 || all.substr(0, Magic.size()) != Magic)
        return;
    const std::string_view body = all.substr(0, all.size() - 8);
    std::uint64_t stored = 0;
    // Copied because these bytes may lie unaligned. The sum is in the machine's own byte order, as
    // SaveLocked appends it.
    std::memcpy(&stored, all.data() + body.size(), 8);
    if (stored != Checksum(body))
        return;
    TReader in{body, Magic.size()};
    const std::uint64_t count = in.Number();
    std::unordered_map<std::string, TEntry> entries;
    // The count comes from the file, so it alone must not decide how much is reserved. An entry
    // takes at least 15 bytes, so the cap never falls below a true count.
    entries.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, body.size() / 8)));
    for (std::uint64_t i = 0; i < count && !in.Failed; ++i) {
        // The fields come in the order SaveLocked writes them; change both together, and Magic
        // with them, or older files would be misread.
        TEntry& entry = entries[in.Text()];
        entry.Size = UnZigZag(in.Number());
        entry.ModifiedSeconds = UnZigZag(in.Number());
        entry.ModifiedNanoseconds = UnZigZag(in.Number());
        entry.SeenDay = UnZigZag(in.Number());
        TTagText& tags = entry.Tags;
        tags.Title = in.Text();
        tags.Artist = in.Text();
        tags.Album = in.Text();
        tags.AlbumArtist = in.Text();
        tags.Genre = in.Text();
        tags.Track = in.Small();
        tags.Disc = in.Small();
        tags.Year = in.Small();
        tags.LengthMs = in.Small();
        const std::uint64_t gains = in.Number();
        tags.TrackGain = gains & 1;
        tags.AlbumGain = gains & 2;
    }
    // Bytes left over count as damage too. Entries were gathered in a local map, so a bad file
    // leaves none half read.
    if (in.Failed || in.Place != body.size())
        return;
    FEntries = std::move(entries);
    FModified = false;
}

void TTagCache::SaveLocked() {
    if (!FLoaded || !FModified)
        return;
    // With today 20000 and KeepDays 90, an entry seen on day 19910 stays and one from 19909 is
    // left out. Only the file is trimmed; FEntries keeps them all.
    const std::int64_t oldest = FToday() - FLimits.KeepDays;
    std::vector<const std::pair<const std::string, TEntry>*> kept;
    kept.reserve(FEntries.size());
    for (const auto& entry : FEntries)
        if (entry.second.SeenDay >= oldest)
            kept.push_back(&entry);
    if (kept.size() > FLimits.MaxEntries) {
        // Brings the most recently seen to the front without a full sort; which entries of the
        // same day fall past the limit is not defined.
        std::nth_element(
            kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(FLimits.MaxEntries),
            kept.end(),
            [](const auto* a, const auto* b) { return a->second.SeenDay > b->second.SeenDay; });
        kept.resize(FLimits.MaxEntries);
    }
    std::string out(Magic);
    PutNumber(out, kept.size());
    for (const auto* entry : kept) {
        const TEntry& e = entry->second;
        PutText(out, entry->first);
        PutNumber(out, ZigZag(e.Size));
        PutNumber(out, ZigZag(e.ModifiedSeconds));
        PutNumber(out, ZigZag(e.ModifiedNanoseconds));
        PutNumber(out, ZigZag(e.SeenDay.load()));
        PutText(out, e.Tags.Title);
        PutText(out, e.Tags.Artist);
        PutText(out, e.Tags.Album);
        PutText(out, e.Tags.AlbumArtist);
        PutText(out, e.Tags.Genre);
        PutNumber(out, e.Tags.Track);
        PutNumber(out, e.Tags.Disc);
        PutNumber(out, e.Tags.Year);
        PutNumber(out, e.Tags.LengthMs);
        PutNumber(out, (e.Tags.TrackGain ? 1U : 0U) | (e.Tags.AlbumGain ? 2U : 0U));
    }
    // Taken before the sum itself is appended, and over Magic as well, just as LoadLocked checks
    // it.
    const std::uint64_t sum = Checksum(out);
    out.append(reinterpret_cast<const char*>(&sum), 8);
    try {
        // Cuts off the last part: "/a/b/tags.cache" gives "/a/b". A bare name gives nothing, and
        // no folder is made.
        const QString folder = QString::fromStdString(FFile).section(QLatin1Char('/'), 0, -2);
        if (!folder.isEmpty())
            QDir().mkpath(folder);
        ReplaceFile(FFile, out, TLinkAtPath::Replace);
        // Reached only when the write did not throw; after a failure the flag stays set and the
        // next Save tries again.
        FModified = false;
    } catch (...) {
        // A cache that cannot be written is read again next time; nothing is lost but time.
    }
}
