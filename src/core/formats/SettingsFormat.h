// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/formats/TextLines.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The settings file: 40 fixed lines, one value each, read by position and never by key.

inline constexpr const char* SettingsHeader = "Kestrova v1.1 Release 1.1.2.0 ConfigFile";
inline constexpr int SettingsLineCount = 40;

// Section captions for a person reading the file; the reader skips them by position.
inline constexpr const char* BasicConfigCaption = "[Basic Config]";               // line 2
inline constexpr const char* WindowCoordinatesCaption = "[Window Coordinates]";   // line 5
inline constexpr const char* ToolbarCoordinatesCaption = "[Toolbar Coordinates]"; // line 12
inline constexpr const char* ToolbarOptionsCaption = "[Toolbar Options]";         // line 29

// Where a toolbar is: one of the four docks, or floating (dNone).
enum class TDockPlace { dTop1, dBottom, dLeft, dRight, dNone };

// The name the file gives a place: "dTop1", "dBottom", "dLeft", "dRight", "dNone".
std::string_view DockPlaceName(TDockPlace place);
// The place a name stands for, compared exactly; nothing for a name outside the table.
std::optional<TDockPlace> DockPlaceByName(std::string_view name);

// The playlist view's styles as the file names them ("Large Icon", "Small Icon", "List",
// "Detailed").
enum class TStoredViewStyle { LargeIcon, SmallIcon, List, Detailed };

// The four toolbars whose place the file keeps, in the order of their lines.
enum class TSettingsToolbar { Options, System, Functions, TrackBar };

struct TToolbarPlace {
    TDockPlace Dock = TDockPlace::dTop1;
    int Left = 0;
    int Top = 0;
    bool operator==(const TToolbarPlace&) const = default;
};

// Everything the file holds, as the writer takes it.
struct TSettingsValues {
    std::string DefaultPlayList;                         // 3
    TStoredViewStyle ViewStyle = TStoredViewStyle::List; // 4
    bool Maximized = false;                              // 6
    int Left = 0;                                        // 6
    int Top = 0;                                         // 7
    int Width = 0;                                       // 8
    int Height = 0;                                      // 9
    bool PanelVisible = true;                            // 10
    int PanelHeight = 0;                                 // 11
    TToolbarPlace Options, System, Functions, TrackBar;  // 13-24
    int TrackBarWidth = 0;                               // 25
    int TrackBarHeight = 0;                              // 26
    bool FormVisible = true;                             // 27
    bool HotTrack = true;                                // 28
    bool FunctionsVisible = true;                        // 30
    bool SystemVisible = true;                           // 31
    bool OptionsVisible = true;                          // 32
    bool Loop = true;                                    // 33
    bool Shuffle = false;                                // 34
    bool TextOnButtons = true;                           // 35
    std::string Directory;                               // 36, empty: no folder ("?")
    bool FilterOn = true;                                // 37
    bool RolledUp = false;                               // 38
    std::string PlayListDir;                             // 39
    bool WindowsColors = false;                          // 40
    bool operator==(const TSettingsValues&) const = default;
};

// The bytes of the file: exactly 40 lines, each ended by CR LF, integers in decimal with a
// leading "-" when negative. A text line (3, 36, 39) that the file cannot hold, because a CR
// or a 0x1A would end it early and shift every line after it, is written empty instead; its
// line number is then appended to leftOut when given. An empty Directory is written as "?".
std::string SettingsFileText(const TSettingsValues& values, std::vector<int>* leftOut = nullptr);

// What the reader hands on. Each call applies its line at once, in the file's order, so a read
// that stops at a bad line leaves applied exactly what came before it. Calls for words the
// table does not know are not made ("any other text: no change").
class TSettingsReceiver {
public:
    virtual ~TSettingsReceiver() = default;
    virtual void DefaultPlayList(std::string path) = 0;                // 3
    virtual void ViewStyle(TStoredViewStyle style) = 0;                // 4, known words only
    virtual void Maximized() = 0;                                      // 6 "Maximized"
    virtual void Left(int left) = 0;                                   // 6
    virtual void Top(int top) = 0;                                     // 7
    virtual void Width(int width) = 0;                                 // 8
    virtual void Height(int height) = 0;                               // 9
    virtual void HideBrowserPanel() = 0;                               // 10, not "PVisible"
    virtual void BrowserPanelHeight(int height) = 0;                   // 11
    virtual void Dock(TSettingsToolbar toolbar, TDockPlace place) = 0; // 13, 16, 19, 22
    virtual void ToolbarLeft(TSettingsToolbar toolbar, int left) = 0;  // 14, 17, 20, 23; step 6
    virtual void ToolbarTop(TSettingsToolbar toolbar, int top) = 0;    // 15, 18, 21, 24; step 6
    virtual void TrackBarWidth(int width) = 0;                         // 25
    virtual void TrackBarHeight(int height) = 0;                       // 26
    virtual void ShowForm() = 0;                                       // 27 "FormVisible"
    virtual void HotTrack(bool on) = 0;                                // 28
    virtual void ToggleFunctionsToolbar() = 0;                         // 30 "FInVisible"
    virtual void ToggleSystemToolbar() = 0;                            // 31 "SInVisible"
    virtual void ToggleOptionsToolbar() = 0;                           // 32 "OInVisible"
    virtual void Loop(bool on) = 0;                                    // 33
    virtual void Shuffle(bool on) = 0;                                 // 34
    virtual void ToggleTextOnButtons() = 0;                            // 35 "NoText"
    virtual void FilteringOff() = 0;                                   // 37 "Filtering OFF"
    virtual void RollUp() = 0;                                         // 38 "RollerUp"
    virtual void PlayListDir(std::string folder) = 0;                  // 39
    virtual void ToggleColorScheme() = 0;                              // 40 "NormalColors"
};

// How a read ended when it did not raise.
struct TSettingsRead {
    // False when line 1 is not the header: nothing was handed on.
    bool Recognised = false;
    // Line 36, kept for the folder tree, which gets it once the file is closed.
    std::string Directory;
};

// Reads line 1 and, when it is the header, lines 2 to 40, handing each to receiver as it is
// read; then hands on the toolbar positions a second time (Options, Functions, System,
// TrackBar). Lines past the end read as empty. A line that should hold an integer but does not
// raises EConvertError "'%s' is not a valid integer value" at that line, after the lines before
// it were handed on; read errors raise the same way.
TSettingsRead ReadSettings(TLineReader& reader, TSettingsReceiver& receiver);
