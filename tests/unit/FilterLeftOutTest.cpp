// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/FilterLeftOut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a fresh count from a list of paths, with one Count call for each, so a path given twice
// counts twice. Returning it by value lets a test add one count to another.
TFilterLeftOut CountOf(const std::vector<std::string>& paths) {
    TFilterLeftOut leftOut;
    for (const std::string& path : paths)
        leftOut.Count(path);
    return leftOut;
}

TEST(FilterLeftOut, CountsByExtensionAndNamesThemInTheNote) {
    struct TCase {
        const char* name;
        std::vector<std::string> paths;
        std::string text;
    };
    // Types are ordered by falling count, then by name as text, which puts "t10" before "t2". The
    // long case has ten types: eight are named, and "more types: 2" stands for t7 and t8, counting
    // types and not files. A dot in a folder name gives no extension here. "%1" is tried because
    // QString::arg would take it for a place marker.
    const std::vector<TCase> cases{
        {"nothing left out", {}, ""},
        {"one file", {"/m/a.flac"}, "1 file was left out by the file-type filter (flac 1)."},
        {"most first, then by name, case folded",
         {"/m/a.ogg", "/m/b.FLAC", "/m/c.flac", "/m/d.opus", "/m/e.m4a", "/m/f.Ogg", "/m/g.flac"},
         "7 files were left out by the file-type filter (flac 3, ogg 2, m4a 1, opus 1)."},
        {"a name without a dot of its own",
         {"/m/al.bum/track", "/m/x.flac"},
         "2 files were left out by the file-type filter (flac 1, without extension 1)."},
        {"past eight types, how many more",
         {"/a.t1", "/a.t2", "/a.t3", "/a.t4", "/a.t5", "/a.t6", "/a.t7", "/a.t8", "/a.t9", "/b.t9",
          "/a.t10"},
         "11 files were left out by the file-type filter (t9 2, t1 1, t10 1, t2 1, t3 1, t4 1, "
         "t5 1, t6 1, more types: 2)."},
        {"a percent sign in an extension stays",
         {"/a.%1", "/b.%1"},
         "2 files were left out by the file-type filter (%1 2)."},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FilterLeftOutNote(CountOf(c.paths)).toStdString(), c.text) << c.name;
}

TEST(FilterLeftOut, SumsAndClears) {
    TFilterLeftOut leftOut = CountOf({"/m/a.flac", "/m/b.ogg"});
    // "FLAC" from the second count must join "flac" from the first, giving 2 and not two separate
    // types.
    leftOut += CountOf({"/n/c.FLAC"});
    EXPECT_EQ(leftOut.Total(), 3u);
    const std::vector<std::pair<std::string, std::size_t>> want{{"flac", 2}, {"ogg", 1}};
    EXPECT_EQ(leftOut.Types(), want);
    leftOut.Clear();
    EXPECT_TRUE(leftOut.Empty());
    EXPECT_TRUE(leftOut.Types().empty());
}

} // namespace
