// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rules/FilterLeftOut.h"

#include <QFrame>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <string>
#include <vector>

class QWidget;
class TTrayIcon;

// Names the files the file-type filter left out of an add, so that none is left out silently: a
// note over the playlist, with a button that offers their types to the filter's dialog, and the
// same words in the tray's tooltip. The note stays until it is closed, its button is used or a
// newer note replaces it. GUI thread only.
class TFilterNote : public QObject {
    Q_OBJECT
public:
    // host is the view the note lies over, tray where it is said as well; offer opens the filter's
    // dialog with the types given ready to add. All three outlive the note.
    TFilterNote(QWidget& host, TTrayIcon& tray,
                std::function<void(const std::vector<std::string>& types)> offer);
    ~TFilterNote() override;

    // Shows the note for what leftOut counts, replacing one shown before; nothing when it counts
    // nothing. Never changes the filter.
    void Show(const TFilterLeftOut& leftOut);

    // The note on show and its parts, or null while none is shown.
    QFrame* Note() const { return FNote; }
    QLabel* Text() const { return FText; }
    QPushButton* AddButton() const { return FAdd; }

private:
    void Close();

    QWidget& FHost;
    TTrayIcon& FTray;
    std::function<void(const std::vector<std::string>&)> FOffer;
    QPointer<QFrame> FNote;
    QPointer<QLabel> FText;
    QPointer<QPushButton> FAdd;
    std::vector<std::string> FTypes;
};
