// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/FilterNote.h"

#include "platform/app/TApplication.h"
#include "platform/widgets/TTrayIcon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

// Builds a note as a child of the host view and tears it down again. Show replaces any earlier
// note, keeps the left-out types in FTypes and puts the same text in the tray's tooltip; the add
// button closes the note and then hands those types to FOffer. The widget pointers are QPointers,
// so they turn null if the host deletes the note first.
TFilterNote::TFilterNote(QWidget& host, TTrayIcon& tray,
                         std::function<void(const std::vector<std::string>& types)> offer)
    : FHost(host), FTray(tray), FOffer(std::move(offer)) {}

TFilterNote::~TFilterNote() {
    delete FNote;
}

void TFilterNote::Show(const TFilterLeftOut& leftOut) {
    if (leftOut.Empty())
        return;
    Close();
    FTypes.clear();
    for (const auto& [type, count] : leftOut.Types())
        FTypes.push_back(type);
    const QString text = FilterLeftOutNote(leftOut);

    FNote = new QFrame(&FHost);
    FNote->setObjectName(QStringLiteral("FilterNote"));
    FNote->setAutoFillBackground(true);
    FNote->setBackgroundRole(QPalette::ToolTipBase);
    FNote->setForegroundRole(QPalette::ToolTipText);
    FNote->setFrameShape(QFrame::Box);
    auto* row = new QHBoxLayout(FNote);
    row->setContentsMargins(6, 4, 4, 4);
    FText = new QLabel(text, FNote);
    FText->setWordWrap(true);
    FText->setForegroundRole(QPalette::ToolTipText);
    row->addWidget(FText, 1);
    FAdd = new QPushButton(tr("Add these types..."), FNote);
    // Without a type there is nothing to offer, so the note still shows but its button is
    // disabled.
    FAdd->setEnabled(!FTypes.empty());
    row->addWidget(FAdd);
    auto* close = new QToolButton(FNote);
    close->setText(QStringLiteral("\u2715"));
    close->setAutoRaise(true);
    close->setAccessibleName(tr("Close the note"));
    row->addWidget(close);

    connect(FAdd, &QPushButton::clicked, this, [this] {
        // A copy, because the offer may lead to another Show, which clears and refills FTypes.
        const std::vector<std::string> types = FTypes;
        Close();
        Guarded([this, &types] { FOffer(types); });
    });
    connect(close, &QToolButton::clicked, this, [this] { Close(); });

    // The width is fixed before adjustSize, so that the height follows from the wrapped text. A
    // host 400 wide gives 392, four pixels free on each side; one 100 wide still gives 120.
    const int width = std::max(120, FHost.width() - 8);
    FNote->setFixedWidth(width);
    FNote->adjustSize();
    // At the foot of the view, so the rows an add begins with, and the one that plays, stay seen.
    FNote->move(4, std::max(4, FHost.height() - FNote->height() - 4));
    FNote->show();
    FNote->raise();
    FTray.SetToolTip(text);
}

void TFilterNote::Close() {
    // Deleted later, not at once: Close also runs inside the click of a button that belongs to the
    // note.
    if (FNote)
        FNote->deleteLater();
    FNote = nullptr;
    FText = nullptr;
    FAdd = nullptr;
}
