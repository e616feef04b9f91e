// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TLCDLabel.h"

#include <QMouseEvent>
#include <QPainter>

#include <array>
#include <vector>

namespace {

// Draws a caption as a dot-matrix display on which unlit dots stay faintly visible. Glyphs are
// stored as row masks; paintEvent turns them into column masks, gathers those in one list for the
// whole caption, centres the list on a fixed grid and paints the grid dot by dot. The grid and the
// widget's fixed size both follow from FCharCount, so a new count resizes the widget, while a new
// caption only repaints it.
constexpr int DotRows = 7;
constexpr int CellColumns = 5;
constexpr int DotPitch = 3;

// Each row is a bit mask, the leftmost column in the highest of `width` bits.
struct TGlyph {
    int Width;
    std::array<unsigned char, DotRows> Rows;
};

// Only 0, 1, % and the space have a narrower form; other characters keep five columns even when
// narrow is set.
TGlyph GlyphFor(QChar c, bool narrow) {
    switch (c.unicode()) {
    case '0':
        if (narrow)
            return {4, {0x06, 0x09, 0x09, 0x09, 0x09, 0x09, 0x06}};
        return {5, {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}};
    case '1':
        if (narrow)
            return {3, {0x02, 0x06, 0x02, 0x02, 0x02, 0x02, 0x07}};
        return {5, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}};
    case '2':
        return {5, {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}};
    case '3':
        return {5, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}};
    case '4':
        return {5, {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}};
    case '5':
        return {5, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}};
    case '6':
        return {5, {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}};
    case '7':
        return {5, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}};
    case '8':
        return {5, {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}};
    case '9':
        return {5, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}};
    case '%':
        if (narrow)
            return {4, {0x0C, 0x0D, 0x01, 0x02, 0x04, 0x0B, 0x03}};
        return {5, {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}};
    case '-':
        return {5, {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}};
    case ' ':
        return {narrow ? 3 : 5, {0, 0, 0, 0, 0, 0, 0}};
    default:
        // Anything the font lacks shows as a filled box rather than as a wrong character.
        return {5, {0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F}};
    }
}

} // namespace

TLCDLabel::TLCDLabel(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
}

void TLCDLabel::SetCaption(const QString& caption) {
    if (caption == FCaption)
        return;
    FCaption = caption;
    update();
}

void TLCDLabel::SetCharCount(int count) {
    FCharCount = count;
    // The cells never squeeze: a display that drops dots would show wrong digits.
    setFixedSize(sizeHint());
    update();
}

void TLCDLabel::SetHint(const QString& hint) {
    FHint = hint;
    ApplyHint();
}

void TLCDLabel::SetShowHint(bool show) {
    FShowHint = show;
    ApplyHint();
}

void TLCDLabel::ApplyHint() {
    // An empty tooltip shows nothing, so the text stays in FHint and returns when the hint is
    // switched on again.
    setToolTip(FShowHint ? FHint : QString());
}

void TLCDLabel::SetBackground(const QColor& color) {
    FBackground = color;
    update();
}

QSize TLCDLabel::sizeHint() const {
    // Each cell has a blank column before it, and the final 1 closes the right edge: three cells
    // give 3 * 6 + 1 = 19 columns, so 19 * 3 + 6 = 63 pixels across. paintEvent repeats this
    // column formula, and the two must agree.
    const int columns = FCharCount * (CellColumns + 1) + 1;
    return {columns * DotPitch + 6, DotRows * DotPitch + 8};
}

void TLCDLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), FBackground);
    painter.setPen(FBackground.darker(130));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    // Lay the caption out as columns of dots: one glyph a cell while it fits, else narrow
    // glyphs packed with one blank column between them ("100%" just fills three cells).
    const bool narrow = FCaption.size() > FCharCount;
    const int totalColumns = FCharCount * (CellColumns + 1) + 1;
    std::vector<unsigned char> columns;
    for (int i = 0; i < FCaption.size(); ++i) {
        const TGlyph glyph = GlyphFor(FCaption[i], narrow);
        const int cellPad = narrow ? 0 : (CellColumns - glyph.Width) / 2;
        columns.push_back(0);
        for (int p = 0; p < cellPad; ++p)
            columns.push_back(0);
        // Turns row masks into column masks, left to right, with bit 0 as the top dot. For '-',
        // only row 3 is set, so each of its five columns becomes 1 << 3 = 8.
        for (int col = glyph.Width - 1; col >= 0; --col) {
            unsigned char bits = 0;
            for (int row = 0; row < DotRows; ++row)
                if (glyph.Rows[row] & (1 << col))
                    bits |= static_cast<unsigned char>(1 << row);
            columns.push_back(bits);
        }
        for (int p = glyph.Width + cellPad; !narrow && p < CellColumns; ++p)
            columns.push_back(0);
    }
    // Centres the caption: "10" in three cells makes 12 columns, so it starts at (19 - 12) / 2 =
    // 3. A caption wider than the grid starts at 0 and loses its right end.
    const int offset = std::max(0, (totalColumns - static_cast<int>(columns.size())) / 2);

    const int left = (width() - totalColumns * DotPitch) / 2;
    const int top = (height() - DotRows * DotPitch) / 2;
    const QColor dotOff = FBackground.darker(112);
    for (int col = 0; col < totalColumns; ++col) {
        const int source = col - offset;
        const unsigned char bits =
            source >= 0 && source < static_cast<int>(columns.size()) ? columns[source] : 0;
        for (int row = 0; row < DotRows; ++row) {
            // One pixel less than the pitch leaves a gap of background between dots.
            const QRect dot(left + col * DotPitch, top + row * DotPitch, DotPitch - 1,
                            DotPitch - 1);
            painter.fillRect(dot, (bits & (1 << row)) ? FDotOn : dotOff);
        }
    }
}

void TLCDLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Qt keeps sending mouse events to the pressed widget, so a release can arrive from outside;
    // it then gives no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT OnClick();
}
