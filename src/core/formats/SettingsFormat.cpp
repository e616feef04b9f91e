// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/SettingsFormat.h"

#include "core/text/Convert.h"

#include <array>
#include <utility>

namespace {

// Writes the settings as a fixed sequence of text lines and reads them back by position. Lines
// carry no keys, so SettingsFileText and ReadSettings must agree line for line; adding, dropping
// or moving one in either shifts the meaning of all that follow. The tables here turn enum values
// into the file's words and back. ReadSettings passes most values to the receiver as soon as it
// reads them, so the receiver sees them in file order.
constexpr std::array<std::pair<TDockPlace, std::string_view>, 5> DockNames{{
    {TDockPlace::dTop1, "dTop1"},
    {TDockPlace::dBottom, "dBottom"},
    {TDockPlace::dLeft, "dLeft"},
    {TDockPlace::dRight, "dRight"},
    {TDockPlace::dNone, "dNone"},
}};

// These words are matched exactly, case and space included; changing one makes existing files lose
// that setting.
constexpr std::array<std::pair<TStoredViewStyle, std::string_view>, 4> ViewStyleNames{{
    {TStoredViewStyle::LargeIcon, "Large Icon"},
    {TStoredViewStyle::SmallIcon, "Small Icon"},
    {TStoredViewStyle::List, "List"},
    {TStoredViewStyle::Detailed, "Detailed"},
}};

std::string_view ViewStyleName(TStoredViewStyle style) {
    for (const auto& [known, name] : ViewStyleNames)
        if (known == style)
            return name;
    // A value outside the table still has to give a line, so "List" stands in for it.
    return "List";
}

std::optional<TStoredViewStyle> ViewStyleByName(std::string_view name) {
    for (const auto& [style, known] : ViewStyleNames)
        if (known == name)
            return style;
    return std::nullopt;
}

const char* Word(bool on, const char* yes, const char* no) {
    return on ? yes : no;
}

// The lines of one toolbar's place, in the file's order.
void AppendPlace(std::string& text, const TToolbarPlace& place) {
    // ReadSettings takes these three lines in the same order for each toolbar: dock, left, top.
    AppendLine(text, DockPlaceName(place.Dock));
    AppendLine(text, std::to_string(place.Left));
    AppendLine(text, std::to_string(place.Top));
}

} // namespace

std::string_view DockPlaceName(TDockPlace place) {
    for (const auto& [known, name] : DockNames)
        if (known == place)
            return name;
    // Unlike DockPlaceByName, which reports an unknown name as nothing, this falls back to a name
    // the reader knows.
    return "dNone";
}

std::optional<TDockPlace> DockPlaceByName(std::string_view name) {
    for (const auto& [place, known] : DockNames)
        if (known == name)
            return place;
    return std::nullopt;
}

std::string SettingsFileText(const TSettingsValues& values, std::vector<int>* leftOut) {
    // A line that would break the file is written empty: one lost value, not all that follow.
    const auto held = [leftOut](int line, const std::string& value) -> std::string_view {
        if (value.find_first_of(LineBreakingBytes) == std::string::npos)
            return value;
        if (leftOut)
            leftOut->push_back(line);
        return {};
    };
    std::string text;
    text.reserve(1024 + values.DefaultPlayList.size() + values.Directory.size() +
                 values.PlayListDir.size());
    AppendLine(text, SettingsHeader);
    AppendLine(text, BasicConfigCaption);
    // The numbers passed to held (3, 36 and 39) are written by hand and must follow any change in
    // the lines before them.
    AppendLine(text, held(3, values.DefaultPlayList));
    AppendLine(text, ViewStyleName(values.ViewStyle));
    AppendLine(text, WindowCoordinatesCaption);
    // "Maximized" takes the place of the left coordinate, and the three lines after it are written
    // all the same to keep the count of lines fixed.
    AppendLine(text, values.Maximized ? std::string("Maximized") : std::to_string(values.Left));
    AppendLine(text, std::to_string(values.Top));
    AppendLine(text, std::to_string(values.Width));
    AppendLine(text, std::to_string(values.Height));
    AppendLine(text, Word(values.PanelVisible, "PVisible", "PInVisible"));
    AppendLine(text, std::to_string(values.PanelHeight));
    AppendLine(text, ToolbarCoordinatesCaption);
    // The order Options, System, Functions, TrackBar has to match the first toolbar loop in
    // ReadSettings.
    AppendPlace(text, values.Options);
    AppendPlace(text, values.System);
    AppendPlace(text, values.Functions);
    AppendPlace(text, values.TrackBar);
    AppendLine(text, std::to_string(values.TrackBarWidth));
    AppendLine(text, std::to_string(values.TrackBarHeight));
    AppendLine(text, Word(values.FormVisible, "FormVisible", "FormHidden"));
    AppendLine(text, Word(values.HotTrack, "HotTrack", "NoHotTrack"));
    AppendLine(text, ToolbarOptionsCaption);
    AppendLine(text, Word(values.FunctionsVisible, "FVisible", "FInVisible"));
    AppendLine(text, Word(values.SystemVisible, "SVisible", "SInVisible"));
    AppendLine(text, Word(values.OptionsVisible, "OVisible", "OInVisible"));
    AppendLine(text, Word(values.Loop, "Loop", "NoLoop"));
    AppendLine(text, Word(values.Shuffle, "Shuffle", "NoShuffle"));
    AppendLine(text, Word(values.TextOnButtons, "Text", "NoText"));
    // An empty directory is written as "?", while one that cannot stand on a line comes out as an
    // empty line, so the two cases stay apart.
    AppendLine(text, values.Directory.empty() ? std::string_view("?") : held(36, values.Directory));
    AppendLine(text, Word(values.FilterOn, "Filtering ON", "Filtering OFF"));
    AppendLine(text, Word(values.RolledUp, "RollerUp", "RollerDown"));
    AppendLine(text, held(39, values.PlayListDir));
    AppendLine(text, Word(values.WindowsColors, "NormalColors", "DefaultColors"));
    return text;
}

TSettingsRead ReadSettings(TLineReader& reader, TSettingsReceiver& receiver) {
    TSettingsRead read;
    // Without the right first line nothing else is read and the receiver gets no call.
    if (reader.ReadLine() != SettingsHeader)
        return read;
    read.Recognised = true;
    const auto line = [&reader] { return reader.ReadLine(); };
    const auto integer = [&reader] { return StrToInt(reader.ReadLine()); };

    // Section captions are read only to step over them; their text is not compared with anything.
    line(); // [Basic Config]
    receiver.DefaultPlayList(line());
    // An unknown style makes no call, so the receiver keeps the one it has.
    if (const std::optional<TStoredViewStyle> style = ViewStyleByName(line()))
        receiver.ViewStyle(*style);

    line(); // [Window Coordinates]
    if (const std::string left = line(); left == "Maximized") {
        receiver.Maximized();
        // Top, width and height are still in the file here; skipping them keeps the lines after
        // them in step.
        line();
        line();
        line();
    } else {
        receiver.Left(StrToInt(left));
        receiver.Top(integer());
        receiver.Width(integer());
        receiver.Height(integer());
    }
    // Anything but the exact word hides the panel, an empty line too; most of the tests below act
    // only on the word they name.
    if (line() != "PVisible")
        receiver.HideBrowserPanel();
    receiver.BrowserPanelHeight(integer());

    line(); // [Toolbar Coordinates]
    // Indexed by the value of TSettingsToolbar, so its four values must be 0 to 3. Storing by
    // toolbar lets the closing loop run in another order than the file's.
    std::array<std::pair<int, int>, 4> kept{};
    for (const TSettingsToolbar toolbar :
         {TSettingsToolbar::Options, TSettingsToolbar::System, TSettingsToolbar::Functions,
          TSettingsToolbar::TrackBar}) {
        // A name outside the table gives no dock, and the toolbar stays where it is.
        if (const std::optional<TDockPlace> place = DockPlaceByName(line()))
            receiver.Dock(toolbar, *place);
        auto& [left, top] = kept[static_cast<std::size_t>(toolbar)];
        // Each number is read in a statement of its own, which fixes the order in which lines are
        // taken.
        left = integer();
        receiver.ToolbarLeft(toolbar, left);
        top = integer();
        receiver.ToolbarTop(toolbar, top);
    }
    receiver.TrackBarWidth(integer());
    receiver.TrackBarHeight(integer());
    if (line() == "FormVisible")
        receiver.ShowForm();
    receiver.HotTrack(line() == "HotTrack");

    line(); // [Toolbar Options]
    // Only the exact "off" word makes a call. Any other text, a damaged word included, leaves the
    // toolbar as the receiver has it.
    if (line() == "FInVisible")
        receiver.ToggleFunctionsToolbar();
    if (line() == "SInVisible")
        receiver.ToggleSystemToolbar();
    if (line() == "OInVisible")
        receiver.ToggleOptionsToolbar();
    // Loop and Shuffle are passed on either way, so an unknown word turns them off.
    receiver.Loop(line() == "Loop");
    receiver.Shuffle(line() == "Shuffle");
    if (line() == "NoText")
        receiver.ToggleTextOnButtons();
    // Goes back to the caller and not to the receiver, just as it stands: the "?" for an empty
    // directory is not translated here.
    read.Directory = line();
    if (line() == "Filtering OFF")
        receiver.FilteringOff();
    if (line() == "RollerUp")
        receiver.RollUp();
    receiver.PlayListDir(line());
    if (line() == "NormalColors")
        receiver.ToggleColorScheme();

    // The docks have their final contents only now, so the positions are set once more.
    for (const TSettingsToolbar toolbar : {TSettingsToolbar::Options, TSettingsToolbar::Functions,
                                           TSettingsToolbar::System, TSettingsToolbar::TrackBar}) {
        // Uses the numbers kept from the first pass, as the reader has already moved past those
        // lines.
        const auto& [left, top] = kept[static_cast<std::size_t>(toolbar)];
        receiver.ToolbarLeft(toolbar, left);
        receiver.ToolbarTop(toolbar, top);
    }
    return read;
}
