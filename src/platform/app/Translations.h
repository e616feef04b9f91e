// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLocale;

// The program's texts in the language of a locale. The translations are built into the program;
// under the C locale, an English one or a language without a translation the texts stay the
// program's own English ones. GUI thread only.

// Replaces the translation in use with the one for locale's first language that has one (Qt's
// own texts, such as dialog buttons, too where Qt's translations are installed). Returns whether
// the program's own texts are translated. Call before the windows are made: texts already shown
// are not changed.
bool InstallTranslations(const QLocale& locale);
// Takes the translation away again; the program's texts are its English ones from then on.
void RemoveTranslations();
