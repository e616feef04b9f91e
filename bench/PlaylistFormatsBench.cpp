// SPDX-License-Identifier: GPL-3.0-or-later
// Writing and reading back the text of a 100,000-entry playlist in each format of other players,
// without the disk: what the formats themselves cost on top of loading through AddFile.
#include "core/formats/ForeignPlaylistFormats.h"

#include <benchmark/benchmark.h>

namespace {

const TPlaylistPairs& Entries() {
    static const TPlaylistPairs entries = [] {
        TPlaylistPairs pairs;
        for (int i = 0; i < 100000; ++i)
            pairs.emplace_back("Artist - Track " + std::to_string(i),
                               "/home/me/Music/Album " + std::to_string(i / 1000) + "/track " +
                                   std::to_string(i) + ".mp3");
        return pairs;
    }();
    return entries;
}

void BM_WritePlaylist(benchmark::State& state) {
    const auto kind = static_cast<TPlaylistKind>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(PlaylistText(kind, Entries(), "/home/me/Music/"));
}

void BM_ReadPlaylist(benchmark::State& state) {
    const auto kind = static_cast<TPlaylistKind>(state.range(0));
    const std::string text = PlaylistText(kind, Entries(), "/home/me/Music/");
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadPlaylistText(kind, text, "/home/me/Music/"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// 2: M3U8, 3: PLS, 4: XSPF.
BENCHMARK(BM_WritePlaylist)->DenseRange(2, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPlaylist)->DenseRange(2, 4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
