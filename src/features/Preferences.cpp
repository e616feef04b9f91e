// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/Preferences.h"

#include "platform/app/GuardedConnect.h"
#include "platform/app/TDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// A menu item's text as a label reads it: without its accelerator marks.
QString Plain(const QString& text) {
    QString plain = text;
    plain.remove(QLatin1Char('&'));
    return plain;
}

// The item holds the state and the box only mirrors it: show copies item to box, and a click goes
// to the item through trigger, never straight into the settings.
QCheckBox* SwitchBox(QAction& item, const QString& label, QWidget* parent) {
    auto* box = new QCheckBox(label.isEmpty() ? Plain(item.text()) : label, parent);
    const auto show = [box, &item] {
        const QSignalBlocker quiet(box);
        box->setChecked(item.isChecked());
        box->setEnabled(item.isEnabled());
    };
    show();
    // With box as the context object, the connection ends when the dialog destroys the box, though
    // the item lives on.
    QObject::connect(&item, &QAction::changed, box, show);
    QObject::connect(box, &QCheckBox::clicked, box, [&item, show](bool checked) {
        // trigger flips a checkable item, so it runs only while the two differ: item off, box just
        // checked, trigger turns the item on. Were they equal already, it would flip the item away
        // from what the box shows.
        if (item.isChecked() != checked)
            Guarded([&item] { item.trigger(); });
        // The item's handler has the last word: a switch it refused shows as it stayed.
        show();
    });
    return box;
}

QComboBox* ChoiceBox(const std::vector<QAction*>& items, QWidget* parent) {
    auto* box = new QComboBox(parent);
    for (const QAction* item : items)
        box->addItem(Plain(item->text()));
    const auto show = [box, items] {
        const QSignalBlocker quiet(box);
        const auto chosen = std::find_if(items.begin(), items.end(),
                                         [](const QAction* item) { return item->isChecked(); });
        // The list index is the item's position in items: with the third one checked it is 2. With
        // none checked, -1 leaves the box without a selection.
        box->setCurrentIndex(chosen == items.end() ? -1 : static_cast<int>(chosen - items.begin()));
    };
    show();
    for (QAction* item : items)
        QObject::connect(item, &QAction::changed, box, show);
    // activated comes from the person's choice and not from setCurrentIndex, so show cannot
    // trigger an item. It also comes when the current entry is picked again, hence the isChecked
    // test.
    QObject::connect(box, &QComboBox::activated, box, [items, show](int index) {
        QAction* item = items.at(static_cast<std::size_t>(index));
        if (!item->isChecked())
            Guarded([item] { item->trigger(); });
        show();
    });
    return box;
}

QSpinBox* NumberBox(const TPreferenceNumber& number, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setRange(number.Min, number.Max);
    box->setSuffix(number.Suffix);
    // Set before the connection below, so opening the dialog calls no SetValue. The range limits
    // what is shown: with a range of 1 to 10, a value of 50 shows as 10 and the stored one stays
    // until an edit.
    box->setValue(number.Value());
    // Typing counts as change by change: with a range of 0 to 100, entering 25 in an empty box
    // sets 2, then 25.
    QObject::connect(box, &QSpinBox::valueChanged, box, [number](int value) {
        Guarded([&number, value] { number.SetValue(value); });
    });
    return box;
}

} // namespace

TPreferences::TPreferences(TDialogs& dialogs, QWidget* owner) : FDialogs(dialogs), FOwner(owner) {
    FItem = new QAction(tr("Preferences..."), this);
    On(FItem, &QAction::triggered, this, &TPreferences::Show);
}

TPreferences::~TPreferences() = default;

void TPreferences::AddSwitch(TPreferenceGroup group, QAction& item, const QString& label) {
    // Only the item's address is kept. Entries of one group appear in the order they were added.
    FEntries.push_back({TKind::Switch, group, label, {&item}, {}});
}

void TPreferences::AddChoice(TPreferenceGroup group, const QString& label,
                             std::vector<QAction*> items) {
    FEntries.push_back({TKind::Choice, group, label, std::move(items), {}});
}

void TPreferences::AddNumber(TPreferenceGroup group, const QString& label,
                             TPreferenceNumber number) {
    FEntries.push_back({TKind::Number, group, label, {}, std::move(number)});
}

void TPreferences::Fill(QDialog& dialog) const {
    auto* column = new QVBoxLayout(&dialog);
    const std::array<std::pair<TPreferenceGroup, QString>, 3> groups{
        {{TPreferenceGroup::PlaybackGroup, tr("Playback")},
         {TPreferenceGroup::PlaylistGroup, tr("Playlist")},
         {TPreferenceGroup::DisplayGroup, tr("Display")}}};
    for (const auto& [group, title] : groups) {
        auto* frame = new QGroupBox(title, &dialog);
        auto* rows = new QFormLayout(frame);
        for (const TEntry& entry : FEntries) {
            if (entry.Group != group)
                continue;
            switch (entry.Kind) {
            case TKind::Switch:
                // A check box carries its own label, so it takes the whole row instead of the
                // field column.
                rows->addRow(SwitchBox(*entry.Items.front(), entry.Label, frame));
                break;
            case TKind::Choice:
                rows->addRow(entry.Label, ChoiceBox(entry.Items, frame));
                break;
            case TKind::Number:
                rows->addRow(entry.Label, NumberBox(entry.Number, frame));
                break;
            }
        }
        // A group without entries would show as an empty titled frame; deleting the frame also
        // detaches it from the dialog.
        if (rows->rowCount() == 0)
            delete frame;
        else
            column->addWidget(frame);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    // The Close button has the reject role, so pressing it emits rejected, not accepted.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    column->addWidget(buttons);
}

void TPreferences::Show() {
    // Built anew at each call, so entries added since the last one appear. Leaving the function
    // destroys the dialog with its controls, which ends their connections to the items.
    QDialog dialog(FOwner);
    dialog.setObjectName(QStringLiteral("Preferences"));
    dialog.setWindowTitle(tr("Preferences"));
    Fill(dialog);
    FDialogs.ShowModal(dialog);
}
