// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TAction = TCommandLine::TAction;

// Each argument list is parsed against the same working folder, /home/u/music, and must give the
// Run action with its names in the order given. Paths are cleaned by their text alone:
// "./a/../b/./c.wav" is joined to the working folder, "a/.." cancels out, the single dots vanish,
// and /home/u/music/b/c.wav remains.
TEST(CommandLine, NamesBecomeCleanAbsolutePathsAndOptionsNeverDo) {
    struct TCase {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> paths;
        std::vector<std::string> notTaken;
    };
    // Qt's options differ in where their value stands. "-platform" uses up the next argument,
    // "offscreen", while "--style=fusion" carries its own and "-reverse" has none, so of those
    // five arguments only a.wav is a name.
    const std::vector<TCase> cases{
        {"nothing", {}, {}, {}},
        {"a relative name", {"song.wav"}, {"/home/u/music/song.wav"}, {}},
        {"./ and ../ by their text", {"./a/../b/./c.wav"}, {"/home/u/music/b/c.wav"}, {}},
        {"up past the working folder", {"../../x.wav"}, {"/home/x.wav"}, {}},
        {"never above the root", {"/../../x.wav"}, {"/x.wav"}, {}},
        {"repeated and trailing delimiters", {"/m//a///"}, {"/m/a"}, {}},
        {"an absolute name stays", {"/srv/a b#1.flac"}, {"/srv/a b#1.flac"}, {}},
        {"bytes that are not UTF-8 kept", {"caf\xe9.wav"}, {"/home/u/music/caf\xe9.wav"}, {}},
        {"a file URI decoded", {"file:///m/a%20b%23.wav"}, {"/m/a b#.wav"}, {}},
        {"a file URI of localhost, cleaned", {"FILE://localhost/m/./x/../y.wav"}, {"/m/y.wav"}, {}},
        {"a URI of another scheme left out",
         {"http://host/a.mp3", "a.wav"},
         {"/home/u/music/a.wav"},
         {"http://host/a.mp3"}},
        {"a file URI of another machine left out",
         {"file://server/a.wav"},
         {},
         {"file://server/a.wav"}},
        {"an encoded NUL left out", {"file:///m/a.wav%00.mp3"}, {}, {"file:///m/a.wav%00.mp3"}},
        {"a colon alone is a name", {"a:b.wav"}, {"/home/u/music/a:b.wav"}, {}},
        {"order kept", {"b.wav", "/a", "c"}, {"/home/u/music/b.wav", "/a", "/home/u/music/c"}, {}},
        {"Qt's own options and their values passed over",
         {"-platform", "offscreen", "--style=fusion", "-reverse", "a.wav"},
         {"/home/u/music/a.wav"},
         {}},
        {"after -- an option is a name",
         {"--", "--help", "-v"},
         {"/home/u/music/--help", "/home/u/music/-v"},
         {}},
        {"an empty argument names nothing", {""}, {}, {}},
    };
    for (const TCase& c : cases) {
        const TCommandLine line = ParseCommandLine(c.arguments, "/home/u/music", "GStreamer 9");
        EXPECT_EQ(line.Action, TAction::Run) << c.name;
        EXPECT_EQ(line.Paths, c.paths) << c.name;
        // Skipped options and empty arguments must show up in neither list, which is why their
        // cases expect NotTaken to be empty.
        EXPECT_EQ(line.NotTaken, c.notTaken) << c.name;
    }
}

// These are the starts that open nothing: help and version leave with exit code 0, a wrong option
// with 2, and the text to print travels in the result.
TEST(CommandLine, HelpVersionAndUnknownOptionsEndTheStartWithTheirText) {
    struct TCase {
        const char* name;
        std::vector<std::string> arguments;
        TAction action;
        int exitCode;
        // Fragments the text must contain, in whatever order. "Qt 6." stops after the dot so that
        // the minor version of Qt does not matter.
        std::vector<const char*> says;
    };
    const std::vector<TCase> cases{
        {"--help",
         {"--help"},
         TAction::Help,
         0,
         {"Usage: kestrova", "file:// URI", "playlist", "second start", "--version"}},
        {"-h among files", {"a.wav", "-h"}, TAction::Help, 0, {"Usage: kestrova"}},
        {"-?", {"-?"}, TAction::Help, 0, {"Usage: kestrova"}},
        {"--version",
         {"--version"},
         TAction::Version,
         0,
         {"Kestrova 1.1\n", "Qt 6.", "GStreamer 9\n"}},
        {"-v", {"-v", "a.wav"}, TAction::Version, 0, {"Kestrova 1.1\n"}},
        {"an unknown long option",
         {"a.wav", "--shuffle"},
         TAction::Error,
         2,
         {"kestrova: unknown option '--shuffle'", "kestrova --help"}},
        {"an unknown short option", {"-x"}, TAction::Error, 2, {"unknown option '-x'"}},
        {"an unknown option with a value",
         {"--bogus=3"},
         TAction::Error,
         2,
         {"unknown option '--bogus'"}},
        {"a Qt option without its value",
         {"-platform"},
         TAction::Error,
         2,
         {"kestrova: ", "platform"}},
    };
    for (const TCase& c : cases) {
        const TCommandLine line = ParseCommandLine(c.arguments, "/w", "GStreamer 9");
        EXPECT_EQ(line.Action, c.action) << c.name;
        EXPECT_EQ(line.ExitCode, c.exitCode) << c.name;
        // Files named beside such an option are dropped: {"a.wav", "-h"} gives the help text and
        // no path.
        EXPECT_TRUE(line.Paths.empty()) << c.name << ": nothing to open";
        for (const char* part : c.says)
            EXPECT_TRUE(line.Text.contains(QString::fromUtf8(part)))
                << c.name << " lacks \"" << part << "\" in:\n"
                << line.Text.toStdString();
    }
    // The search above would accept the program's name and version in the middle of the text; this
    // pins them to its first line.
    EXPECT_TRUE(
        ParseCommandLine({"--version"}, "/w", "GStreamer 9").Text.startsWith(u"Kestrova 1.1\n"));
}

} // namespace
