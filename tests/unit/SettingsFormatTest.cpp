// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/SettingsFormat.h"

#include "core/text/Exceptions.h"
#include "support/SettingsRecorder.h"

#include <gtest/gtest.h>

namespace {

// Splits at CR LF pairs alone, so a lone CR or LF stays inside its line. A text that ends in CR LF
// gives no extra empty line at the end, while an empty line in the middle is kept as "".
std::vector<std::string> SplitAtCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            // The mark makes a last line without its line end differ from the expected one, where
            // a plain split would hide the loss.
            lines.push_back(text.substr(at) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// A state far from the defaults, with negative positions as a second screen on the left gives.
TSettingsValues Unusual() {
    // Fields not set here keep their defaults. Maximized is one of them and must stay false, or
    // the four bounds would not be written.
    TSettingsValues values;
    values.DefaultPlayList = "/home/u/.config/kestrova/default.mpl";
    values.ViewStyle = TStoredViewStyle::Detailed;
    values.Left = -1280;
    values.Top = -4;
    values.Width = 640;
    values.Height = 480;
    values.PanelVisible = false;
    values.PanelHeight = 200;
    // The three parts of each toolbar are its dock, its left and its top, in the order the file
    // holds them.
    values.Options = {TDockPlace::dNone, -300, 50};
    values.System = {TDockPlace::dLeft, 0, 12};
    values.Functions = {TDockPlace::dBottom, 217, 0};
    values.TrackBar = {TDockPlace::dTop1, 0, 0};
    values.TrackBarWidth = 358;
    values.TrackBarHeight = 25;
    values.FormVisible = false;
    values.HotTrack = false;
    values.FunctionsVisible = false;
    values.SystemVisible = true;
    values.OptionsVisible = false;
    values.Loop = false;
    values.Shuffle = true;
    values.TextOnButtons = false;
    values.Directory = "/music/";
    values.FilterOn = false;
    values.RolledUp = true;
    values.PlayListDir = "/home/u/lists";
    values.WindowsColors = true;
    return values;
}

// Replaces line number `line` (from 1) of a file's text.
std::string WithLine(std::string text, int line, const std::string& replacement) {
    std::size_t start = 0;
    for (int i = 1; i < line; ++i)
        start = text.find("\r\n", start) + 2;
    const std::size_t end = text.find("\r\n", start);
    // The line's own CR LF stays in place, so the numbers of the other lines hold and calls can be
    // nested.
    return text.replace(start, end - start, replacement);
}

// The first n lines of a file's text.
std::string FirstLines(const std::string& text, int n) {
    // Ends just behind the nth CR LF, so the result holds whole lines with their ends. The text
    // must have at least n lines.
    std::size_t end = 0;
    for (int i = 0; i < n; ++i)
        end = text.find("\r\n", end) + 2;
    return text.substr(0, end);
}

} // namespace

TEST(SettingsFile, TheWriterGivesFortyCrLfLinesWithNegativeNumbersInDecimal) {
    const std::string text = SettingsFileText(Unusual());
    const std::vector<std::string> expected{
        "Kestrova v1.1 Release 1.1.2.0 ConfigFile",
        "[Basic Config]",
        "/home/u/.config/kestrova/default.mpl",
        "Detailed",
        "[Window Coordinates]",
        "-1280",
        "-4",
        "640",
        "480",
        "PInVisible",
        "200",
        "[Toolbar Coordinates]",
        "dNone",
        "-300",
        "50",
        "dLeft",
        "0",
        "12",
        "dBottom",
        "217",
        "0",
        "dTop1",
        "0",
        "0",
        "358",
        "25",
        "FormHidden",
        "NoHotTrack",
        "[Toolbar Options]",
        "FInVisible",
        "SVisible",
        "OInVisible",
        "NoLoop",
        "Shuffle",
        "NoText",
        "/music/",
        "Filtering OFF",
        "RollerUp",
        "/home/u/lists",
        "NormalColors",
    };
    EXPECT_EQ(SplitAtCrLf(text), expected);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "the last line is ended too";
    // Counts bare line feeds, so one outside the 40 line ends would show up here too.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 40);
}

TEST(SettingsFile, TheOtherWordsOfEachLineAndTheEmptyFolder) {
    TSettingsValues values; // the defaults of a first start: every other word of Unusual
    values.Maximized = true;
    values.Left = 7;
    const std::vector<std::string> lines = SplitAtCrLf(SettingsFileText(values));
    ASSERT_EQ(lines.size(), 40u);
    const std::pair<int, const char*> expected[] = {
        {3, ""},
        {4, "List"},
        {6, "Maximized"},
        {7, "0"},
        {10, "PVisible"},
        {13, "dTop1"},
        {27, "FormVisible"},
        {28, "HotTrack"},
        {30, "FVisible"},
        {31, "SVisible"},
        {32, "OVisible"},
        {33, "Loop"},
        {34, "NoShuffle"},
        {35, "Text"},
        {36, "?"},
        {37, "Filtering ON"},
        {38, "RollerDown"},
        {39, ""},
        {40, "DefaultColors"},
    };
    for (const auto& [line, text] : expected)
        EXPECT_EQ(lines[static_cast<std::size_t>(line - 1)], text) << "line " << line;
}

TEST(SettingsFile, ATextLineTheFileCannotHoldIsWrittenEmptyAndNamed) {
    TSettingsValues values = Unusual();
    // A CR or an end-of-text byte inside a value would break up the lines when read back, so the
    // first two values cannot be stored. The third holds a lone LF, which does not end a line.
    values.DefaultPlayList = "/a\rb.mpl";
    values.Directory = "/x\x1Ay/";
    values.PlayListDir = "/lists\nwith a line feed";
    std::vector<int> leftOut;
    // The optional second argument collects the numbers of the lines that were left empty, so a
    // caller can tell which values were not saved.
    const std::string text = SettingsFileText(values, &leftOut);
    EXPECT_EQ(leftOut, (std::vector<int>{3, 36}));
    const std::vector<std::string> lines = SplitAtCrLf(text);
    ASSERT_EQ(lines.size(), 40u) << "no line shifts the ones after it";
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[35], "");
    EXPECT_EQ(lines[38], "/lists\nwith a line feed") << "a lone LF is held";
    TSettingsRecorder recorder;
    recorder.Read(text);
    EXPECT_EQ(recorder.Values.PlayListDir, values.PlayListDir);
    EXPECT_EQ(recorder.Values.WindowsColors, true) << "the lines after it read as written";
}

TEST(SettingsFile, DockNamesGoBothWaysAndOnlyTheFiveExactNamesAreKnown) {
    const std::pair<TDockPlace, const char*> table[] = {{TDockPlace::dTop1, "dTop1"},
                                                        {TDockPlace::dBottom, "dBottom"},
                                                        {TDockPlace::dLeft, "dLeft"},
                                                        {TDockPlace::dRight, "dRight"},
                                                        {TDockPlace::dNone, "dNone"}};
    for (const auto& [place, name] : table) {
        // Both directions are checked against the same table, so a name that is written is also
        // one that can be read.
        EXPECT_EQ(DockPlaceName(place), name);
        EXPECT_EQ(DockPlaceByName(name), place) << name;
    }
    // The near misses vary case, digit, surrounding spaces and prefix: nothing is trimmed or
    // folded. An unknown name gives no value instead of a default dock, so the caller can leave
    // the toolbar where it is.
    for (const char* unknown : {"", "dtop1", "dTop", "dTop2", "dNone ", " dLeft", "Top"})
        EXPECT_EQ(DockPlaceByName(unknown), std::nullopt) << '"' << unknown << '"';
}

TEST(SettingsFile, TheReaderHandsOnEachLineInTheFilesOrderThenThePositionsAgain) {
    TSettingsRecorder recorder;
    // The recorder notes the calls it gets as text, in order, and keeps the resulting state in
    // Values. The Directory comes back in the result and is not among the calls.
    const TSettingsRead read = recorder.Read(SettingsFileText(Unusual()));
    EXPECT_TRUE(read.Recognised);
    EXPECT_EQ(read.Directory, "/music/");
    const std::vector<std::string> expected{
        "DefaultPlayList /home/u/.config/kestrova/default.mpl",
        "ViewStyle 3",
        "Left -1280",
        "Top -4",
        "Width 640",
        "Height 480",
        "HideBrowserPanel",
        "BrowserPanelHeight 200",
        "Dock Options dNone",
        "ToolbarLeft Options -300",
        "ToolbarTop Options 50",
        "Dock System dLeft",
        "ToolbarLeft System 0",
        "ToolbarTop System 12",
        "Dock Functions dBottom",
        "ToolbarLeft Functions 217",
        "ToolbarTop Functions 0",
        "Dock TrackBar dTop1",
        "ToolbarLeft TrackBar 0",
        "ToolbarTop TrackBar 0",
        "TrackBarWidth 358",
        "TrackBarHeight 25",
        "HotTrack 0",
        "ToggleFunctionsToolbar",
        "ToggleOptionsToolbar",
        "Loop 0",
        "Shuffle 1",
        "ToggleTextOnButtons",
        "FilteringOff",
        "RollUp",
        "PlayListDir /home/u/lists",
        "ToggleColorScheme",
        // The second pass: Options, Functions, System, TrackBar.
        "ToolbarLeft Options -300",
        "ToolbarTop Options 50",
        "ToolbarLeft Functions 217",
        "ToolbarTop Functions 0",
        "ToolbarLeft System 0",
        "ToolbarTop System 12",
        "ToolbarLeft TrackBar 0",
        "ToolbarTop TrackBar 0",
    };
    EXPECT_EQ(recorder.Calls, expected);
}

TEST(SettingsFile, WhatIsWrittenReadsBackAsItWas) {
    TSettingsValues maximized;
    maximized.Maximized = true;
    // Covers the two values that Unusual leaves out: a visible form, and an empty Directory that
    // has to come back from the "?" it is written as.
    TSettingsValues shown = Unusual();
    shown.FormVisible = true;
    shown.Directory = "";
    for (const TSettingsValues& values : {Unusual(), TSettingsValues{}, maximized, shown}) {
        // A new recorder for each state is needed because toggles work from the current value, and
        // leftovers from the previous state would turn them the wrong way.
        TSettingsRecorder recorder;
        recorder.Read(SettingsFileText(values));
        EXPECT_EQ(recorder.Values, values) << SettingsFileText(values);
    }
}

TEST(SettingsFile, MaximizedSkipsTheBoundsWithoutLookingAtThem) {
    TSettingsValues values;
    values.Maximized = true;
    std::string text = SettingsFileText(values);
    text = WithLine(WithLine(text, 7, "not a number"), 9, "");
    TSettingsRecorder recorder;
    recorder.Read(text);
    EXPECT_TRUE(recorder.Values.Maximized);
    // The playlist and the view style are calls 0 and 1. The panel height follows directly as call
    // 3, so no bounds were handed on, and PVisible makes no call of its own.
    EXPECT_EQ(recorder.Calls[2], "Maximized");
    EXPECT_EQ(recorder.Calls[3], "BrowserPanelHeight 0");
}

TEST(SettingsFile, ABadIntegerStopsTheReadAtItsLineWithWhatCameBeforeHandedOn) {
    const struct {
        int line;
        std::string text;
        const char* lastCall; // the last call made before the bad line
        const char* message;
    } cases[] = {
        {6, "left", "ViewStyle 3", "'left' is not a valid integer value"},
        {9, "", "Width 640", "'' is not a valid integer value"},
        {11, "1.5", "HideBrowserPanel", "'1.5' is not a valid integer value"},
        {14, "x12", "Dock Options dNone", "'x12' is not a valid integer value"},
        {24, "99999999999", "ToolbarLeft TrackBar 0", "'99999999999' is not a valid integer value"},
        {26, "25px", "TrackBarWidth 358", "'25px' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        TSettingsRecorder recorder;
        // The exception is caught by hand because its message is compared, and the recorder is
        // inspected afterwards for what had already been handed on.
        try {
            recorder.Read(WithLine(SettingsFileText(Unusual()), c.line, c.text));
            // Reached when the read returns normally, which would otherwise pass unnoticed.
            ADD_FAILURE() << "line " << c.line << " raised nothing";
        } catch (const EConvertError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        // Taking the last element of an empty vector is undefined, so this has to stop the test
        // first.
        ASSERT_FALSE(recorder.Calls.empty());
        EXPECT_EQ(recorder.Calls.back(), c.lastCall) << "line " << c.line;
    }
}

TEST(SettingsFile, AFileEndingAfterLineThirtyReadsTheRestAsEmpty) {
    TSettingsValues values = Unusual();
    values.SystemVisible = false;
    TSettingsRecorder recorder;
    const TSettingsRead read = recorder.Read(FirstLines(SettingsFileText(values), 30));
    EXPECT_TRUE(read.Recognised);
    EXPECT_EQ(read.Directory, "");
    const TSettingsValues& got = recorder.Values;
    EXPECT_FALSE(got.FunctionsVisible) << "line 30 was there";
    EXPECT_TRUE(got.SystemVisible);
    EXPECT_TRUE(got.OptionsVisible);
    // Loop is on by default but comes out off, because an empty line is not the word "Loop" and a
    // 0 is handed on. The toolbars, button text, filter, roller and colours stay at their defaults
    // instead, as it takes a particular word to change them.
    EXPECT_FALSE(got.Loop);
    EXPECT_FALSE(got.Shuffle);
    EXPECT_TRUE(got.TextOnButtons);
    EXPECT_TRUE(got.FilterOn);
    EXPECT_FALSE(got.RolledUp);
    EXPECT_EQ(got.PlayListDir, "");
    EXPECT_FALSE(got.WindowsColors);
    EXPECT_EQ(recorder.Calls.back(), "ToolbarTop TrackBar 0") << "the second pass still runs";
}

TEST(SettingsFile, AnotherFirstLineHandsOnNothing) {
    const std::string body = SettingsFileText(Unusual()).substr(std::string(SettingsHeader).size());
    // The header must match exactly: another release number, lower case and a trailing space are
    // all refused, and so is an empty first line.
    for (const char* header : {"", "Kestrova v1.1 Release 1.1.1.0 ConfigFile",
                               "kestrova v1.1 release 1.1.2.0 configfile",
                               "Kestrova v1.1 Release 1.1.2.0 ConfigFile ", "\x1A"}) {
        TSettingsRecorder recorder;
        EXPECT_FALSE(recorder.Read(header + body).Recognised) << header;
        EXPECT_TRUE(recorder.Calls.empty()) << header;
    }
    // A text with no lines at all must be refused as well, without an error.
    TSettingsRecorder empty;
    EXPECT_FALSE(empty.Read("").Recognised);
}

TEST(SettingsFile, WordsOutsideTheTableChangeNothing) {
    std::string text = SettingsFileText(Unusual());
    // The replaced words differ from known ones in case, in a space or altogether. The number of
    // lines does not change, so the later replacements still hit their lines.
    text = WithLine(text, 4, "detailed");
    text = WithLine(text, 13, "dMiddle");
    text = WithLine(text, 30, "finvisible");
    text = WithLine(text, 33, "loop");
    text = WithLine(text, 40, "Normal Colors");
    TSettingsRecorder recorder;
    recorder.Read(text);
    const TSettingsValues& got = recorder.Values;
    // Unusual had Detailed, so List is the untouched default.
    EXPECT_EQ(got.ViewStyle, TStoredViewStyle::List);
    EXPECT_EQ(got.Options.Dock, TDockPlace::dTop1) << "an unknown dock leaves it where it is";
    EXPECT_EQ(got.Options.Left, -300) << "its position is applied all the same";
    EXPECT_TRUE(got.FunctionsVisible);
    // Loop is the exception to leaving things alone: "loop" is not the exact word, so it is handed
    // on as off although the default is on.
    EXPECT_FALSE(got.Loop);
    EXPECT_FALSE(got.WindowsColors);
}
