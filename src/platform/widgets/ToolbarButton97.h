// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QToolButton>

class QMenu;

enum class TButtonDisplayMode { GlyphAndText, GlyphOnly };

// A flat toolbar button with its glyph above its caption, or the glyph alone.
class TToolbarButton97 : public QToolButton {
    Q_OBJECT
public:
    TToolbarButton97(const QString& caption, const QIcon& glyph, QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }

    QString Hint() const { return toolTip(); }
    void SetHint(const QString& hint) { setToolTip(hint); }

    void SetButtonWidth(int width) { setFixedWidth(width); }
    void SetButtonHeight(int height) { setFixedHeight(height); }

    TButtonDisplayMode DisplayMode() const { return FDisplayMode; }
    void SetDisplayMode(TButtonDisplayMode mode);

    // A button with a drop-down menu opens it on a click instead of raising clicked().
    QMenu* DropdownMenu() const { return menu(); }
    void SetDropdownMenu(QMenu* dropdown);

private:
    TButtonDisplayMode FDisplayMode = TButtonDisplayMode::GlyphAndText;
};

// A thin vertical rule between groups of buttons.
class TToolbarSep97 : public QFrame {
    Q_OBJECT
public:
    explicit TToolbarSep97(QWidget* parent = nullptr);
};
