// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QStyle>

// The program's own icon, drawn here so that no outside artwork is needed.
QIcon KestrovaIcon();

// A glyph from the desktop's icon theme, or the style's standard icon where the theme has none.
QIcon ThemeGlyph(const char* themeName, QStyle::StandardPixmap fallback);

// The background picture of the status panel and the browser's button strip: a soft vertical
// sheen in the program's own blue.
QPixmap BackgroundPicture();
