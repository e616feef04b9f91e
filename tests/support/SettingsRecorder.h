// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/formats/SettingsFormat.h"

#include <string>
#include <vector>

// Takes what the settings reader hands on as a window would: the values start as a window has
// them when it is created (hidden, toolbars and text shown, own colours, filtering on, loop on)
// and each call changes them as its line says; every call is also logged by name, in order.
class TSettingsRecorder : public TSettingsReceiver {
public:
    // The other starting values are the defaults of TSettingsValues.
    TSettingsRecorder() { Values.FormVisible = false; }

    // Never reset between reads: a second Read on the same recorder builds on the values and calls
    // the first one left.
    TSettingsValues Values;
    std::vector<std::string> Calls;

    // Reads text and keeps the folder of line 36 as the folder tree would: "?" and an empty
    // line leave it as it was.
    TSettingsRead Read(std::string text) {
        TLineReader reader = TLineReader::FromText(std::move(text));
        // The reader calls the overrides below while it runs, so Values and Calls are filled by
        // the time it returns. The folder comes back only in the result, so it is not in Calls.
        TSettingsRead read = ReadSettings(reader, *this);
        if (read.Directory != "?" && !read.Directory.empty())
            Values.Directory = read.Directory;
        // Returned unchanged, so a test can still see a "?" that Values.Directory did not take.
        return read;
    }

    void DefaultPlayList(std::string path) override {
        // Logged before the move below, which may leave path empty.
        Log("DefaultPlayList " + path);
        Values.DefaultPlayList = std::move(path);
    }
    void ViewStyle(TStoredViewStyle style) override {
        // The style is logged as its enumerator's number, so renumbering the enum changes the
        // expected log.
        Log("ViewStyle " + std::to_string(static_cast<int>(style)));
        Values.ViewStyle = style;
    }
    void Maximized() override {
        Log("Maximized");
        Values.Maximized = true;
    }
    // Logged writes the call and hands the value back, so one line does both: Left(40) logs "Left
    // 40" and stores 40.
    void Left(int left) override { Values.Left = Logged("Left", left); }
    void Top(int top) override { Values.Top = Logged("Top", top); }
    void Width(int width) override { Values.Width = Logged("Width", width); }
    void Height(int height) override { Values.Height = Logged("Height", height); }
    void HideBrowserPanel() override {
        Log("HideBrowserPanel");
        Values.PanelVisible = false;
    }
    void BrowserPanelHeight(int height) override {
        Values.PanelHeight = Logged("BrowserPanelHeight", height);
    }
    void Dock(TSettingsToolbar toolbar, TDockPlace place) override {
        // Toolbar calls carry the toolbar's name, as in "Dock System " and then the name of the
        // place, so calls for different toolbars can be told apart in the log.
        Log("Dock " + Name(toolbar) + " " + std::string(DockPlaceName(place)));
        Place(toolbar).Dock = place;
    }
    void ToolbarLeft(TSettingsToolbar toolbar, int left) override {
        Place(toolbar).Left = Logged("ToolbarLeft " + Name(toolbar), left);
    }
    void ToolbarTop(TSettingsToolbar toolbar, int top) override {
        Place(toolbar).Top = Logged("ToolbarTop " + Name(toolbar), top);
    }
    void TrackBarWidth(int width) override {
        Values.TrackBarWidth = Logged("TrackBarWidth", width);
    }
    void TrackBarHeight(int height) override {
        Values.TrackBarHeight = Logged("TrackBarHeight", height);
    }
    void ShowForm() override {
        Log("ShowForm");
        Values.FormVisible = true;
    }
    // Switches are logged as numbers, because std::to_string turns a bool into 1 or 0: "HotTrack
    // 1".
    void HotTrack(bool on) override { Values.HotTrack = Logged("HotTrack", on); }
    void ToggleFunctionsToolbar() override {
        // A toggle flips whatever the value is now, so two calls cancel out. The log holds the
        // name alone, without the new state.
        Toggle("ToggleFunctionsToolbar", Values.FunctionsVisible);
    }
    void ToggleSystemToolbar() override { Toggle("ToggleSystemToolbar", Values.SystemVisible); }
    void ToggleOptionsToolbar() override { Toggle("ToggleOptionsToolbar", Values.OptionsVisible); }
    void Loop(bool on) override { Values.Loop = Logged("Loop", on); }
    void Shuffle(bool on) override { Values.Shuffle = Logged("Shuffle", on); }
    void ToggleTextOnButtons() override { Toggle("ToggleTextOnButtons", Values.TextOnButtons); }
    void FilteringOff() override {
        // Works one way only: no call here turns filtering on again.
        Log("FilteringOff");
        Values.FilterOn = false;
    }
    void RollUp() override {
        Log("RollUp");
        Values.RolledUp = true;
    }
    void PlayListDir(std::string folder) override {
        Log("PlayListDir " + folder);
        Values.PlayListDir = std::move(folder);
    }
    void ToggleColorScheme() override { Toggle("ToggleColorScheme", Values.WindowsColors); }

private:
    static std::string Name(TSettingsToolbar toolbar) {
        // Indexed by the enumerator's number, so the order must match TSettingsToolbar. A new
        // toolbar needs a name here and a case in Place, or this reads past the end.
        static const char* const names[] = {"Options", "System", "Functions", "TrackBar"};
        return names[static_cast<int>(toolbar)];
    }
    // Returns a reference into Values, so what callers assign lands there directly. TrackBar
    // leaves the switch for the return after it, which gives every path a result.
    TToolbarPlace& Place(TSettingsToolbar toolbar) {
        switch (toolbar) {
        case TSettingsToolbar::Options:
            return Values.Options;
        case TSettingsToolbar::System:
            return Values.System;
        case TSettingsToolbar::Functions:
            return Values.Functions;
        case TSettingsToolbar::TrackBar:
            break;
        }
        return Values.TrackBar;
    }
    void Log(std::string call) { Calls.push_back(std::move(call)); }
    // A template so that int and bool keep their type on the way back to the field.
    template <typename T> T Logged(const std::string& name, T value) {
        Log(name + " " + std::to_string(value));
        return value;
    }
    void Toggle(const char* name, bool& value) {
        Log(name);
        value = !value;
    }
};
