// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/tags/TagRecord.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// What names one state of a file: its path, size and modification time. A file written again
// has another key, so its old tags are never taken for its new ones.
struct TTagFileKey {
    std::string Path;
    std::int64_t Size = 0;
    std::int64_t ModifiedSeconds = 0;
    std::int64_t ModifiedNanoseconds = 0;

    bool operator==(const TTagFileKey&) const = default;
};

// The key of the file at path as it is now, or nothing when no regular file is there.
std::optional<TTagFileKey> TagFileKeyOf(const std::string& path);

// How long an entry is kept without being asked for, and how many are kept at most.
struct TTagCacheLimits {
    std::int64_t KeepDays = 90;
    std::size_t MaxEntries = 2'000'000;
};

// The tags read before, kept in one file between runs so that a second load of the same files
// reads none of them again. It is a cache: a missing, damaged or foreign file reads as empty and
// is written anew at the next save, never an error. It stays bounded: entries not asked for in
// KeepDays go at a save, and the oldest go beyond MaxEntries. The file is read at the first
// look-up, not before. Every member may be called from any thread.
class TTagCache {
public:
    // file is where the cache lives (its folder is made when first written); today gives the
    // day number entries are stamped with (days since the epoch, unless a test says otherwise).
    explicit TTagCache(std::string file, TTagCacheLimits limits = {},
                       std::function<std::int64_t()> today = {});

    // The user's tag cache: tags.cache in $XDG_CACHE_HOME/kestrova (~/.cache/kestrova).
    static std::string ForCurrentUser();

    const std::string& File() const { return FFile; }
    // The tags kept for exactly this key, stamping the entry as asked for today; nothing when
    // the path is unknown or was kept with another size or time.
    std::optional<TTagText> Find(const TTagFileKey& key);
    // Keeps tags for the key, replacing what the path had.
    void Put(const TTagFileKey& key, const TTagText& tags);
    // Keeps each of these as Put does, under one lock: workers that read many files meet at the
    // cache once a handful, not once a file.
    void PutAll(const std::vector<std::pair<TTagFileKey, TTagText>>& entries);
    // Reads the file now if it was not read, as the first look-up would.
    void Preload() { EnsureLoaded(); }
    // How many entries are held now (the file read first if it was not).
    std::size_t Size();
    // Writes the entries if any changed since the file was read, leaving out those the limits
    // drop; a write that fails leaves the file as it was and says nothing.
    void Save();
    // Saves, then lets go of the entries held in memory; the next look-up reads the file again.
    void Release();

private:
    struct TEntry {
        std::int64_t Size = 0;
        std::int64_t ModifiedSeconds = 0;
        std::int64_t ModifiedNanoseconds = 0;
        // Stamped by look-ups that share the lock.
        std::atomic<std::int64_t> SeenDay = 0;
        TTagText Tags;
    };
    // Reads the file unless it was; the lock is not held.
    void EnsureLoaded();
    void LoadLocked();
    void SaveLocked();

    const std::string FFile;
    const TTagCacheLimits FLimits;
    const std::function<std::int64_t()> FToday;
    // Look-ups share it; loading, keeping and saving hold it alone.
    std::shared_mutex FMutex;
    bool FLoaded = false;
    std::atomic<bool> FModified = false;
    std::unordered_map<std::string, TEntry> FEntries;
};
