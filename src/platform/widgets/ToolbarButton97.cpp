// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/ToolbarButton97.h"

#include <QMenu>

// Sets up flat toolbar buttons, with a small fixed font and 16-pixel glyphs, and the sunken rule
// that separates them. Buttons refuse the focus, so a click leaves it where it was.
TToolbarButton97::TToolbarButton97(const QString& caption, const QIcon& glyph, QWidget* parent)
    : QToolButton(parent) {
    setText(caption);
    setIcon(glyph);
    setIconSize({16, 16});
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    QFont buttonFont(QStringLiteral("Arial"));
    // A 12-pixel character cell, as the toolbar was designed: about an 11-pixel em.
    buttonFont.setPixelSize(11);
    setFont(buttonFont);
    // Needed although the field already holds this mode: Qt's own default style shows the icon
    // alone.
    SetDisplayMode(TButtonDisplayMode::GlyphAndText);
}

void TToolbarButton97::SetDisplayMode(TButtonDisplayMode mode) {
    FDisplayMode = mode;
    setToolButtonStyle(mode == TButtonDisplayMode::GlyphAndText ? Qt::ToolButtonTextUnderIcon
                                                                : Qt::ToolButtonIconOnly);
}

void TToolbarButton97::SetDropdownMenu(QMenu* dropdown) {
    // QToolButton does not take ownership of the menu, so the caller keeps it alive.
    setMenu(dropdown);
    setPopupMode(QToolButton::InstantPopup);
}

TToolbarSep97::TToolbarSep97(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::VLine);
    setFrameShadow(QFrame::Sunken);
    setFixedWidth(6);
}
