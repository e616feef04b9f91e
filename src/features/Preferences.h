// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QDialog;
class QWidget;
class TDialogs;

// The parts of the Preferences dialog, in the order they are shown.
enum class TPreferenceGroup { PlaybackGroup, PlaylistGroup, DisplayGroup };

// A whole number the dialog edits that no menu shows: its range and unit, and how it is read
// and set. Set is called at every change, so the change takes effect at once.
struct TPreferenceNumber {
    int Min = 0;
    int Max = 0;
    QString Suffix;
    std::function<int()> Value;
    std::function<void(int)> SetValue;
};

// One dialog for the choices no menu of the original design holds, and for some that one does:
// each addition hands in its own checkable item (or its radio items, or a number), and the
// dialog is one more view of that very item, so a menu and the dialog always agree. Every change
// in the dialog takes effect at once, as a click on the item would. GUI thread only.
class TPreferences : public QObject {
    Q_OBJECT
public:
    // dialogs shows the dialog over owner; both outlive the preferences.
    TPreferences(TDialogs& dialogs, QWidget* owner);
    ~TPreferences() override;

    // "Preferences...": the item menus hold to open the dialog.
    QAction& Item() const { return *FItem; }

    // A check box in group for the checkable item, labelled label (the item's own text when
    // empty). Checking it triggers the item; the box shows the item's state whenever it changes.
    // item outlives the preferences.
    void AddSwitch(TPreferenceGroup group, QAction& item, const QString& label = {});
    // A list to choose one of items, the radio items of one setting, labelled label: choosing
    // triggers the item chosen. The items outlive the preferences.
    void AddChoice(TPreferenceGroup group, const QString& label, std::vector<QAction*> items);
    // A number box labelled label.
    void AddNumber(TPreferenceGroup group, const QString& label, TPreferenceNumber number);

    // Shows the dialog with every entry as it stands now, until the person closes it.
    void Show();

private:
    enum class TKind { Switch, Choice, Number };
    struct TEntry {
        TKind Kind;
        TPreferenceGroup Group;
        QString Label;
        std::vector<QAction*> Items;
        TPreferenceNumber Number;
    };
    // Builds the dialog's controls, each bound to its entry.
    void Fill(QDialog& dialog) const;

    TDialogs& FDialogs;
    QWidget* FOwner;
    QAction* FItem = nullptr;
    std::vector<TEntry> FEntries;
};
