// SPDX-License-Identifier: GPL-3.0-or-later
// The program's texts in the language of the locale the program starts under, loaded as the
// program entry loads them: run once under LANG=C, where every text is the program's own English
// one byte for byte, and once under LANG=de_DE.UTF-8, where the menus speak German. The language
// the run expects is the first argument ("C" or "de").
#include "support/WindowFixture.h"

#include "platform/app/Translations.h"
#include "platform/widgets/ToolbarButton97.h"

#include <QLocale>
#include <QMenuBar>

#include <algorithm>
#include <cstring>

namespace {

const char* Expected = "C";
// Whether the program entry's way of loading found a translation.
bool Translated = false;

struct TMenuTexts {
    QString Title;
    QStringList Items; // the menu's first items, separators left out
};

// The menus that every build has, in the Parts' English and in German.
const std::vector<TMenuTexts> EnglishMenus{
    {QStringLiteral("PlayList"),
     {QStringLiteral("Load PlayList"), QStringLiteral("Save PlayList"),
      QStringLiteral("FileType Filtering"), QStringLiteral("Reset Kestrova"),
      QStringLiteral("Add Files..."), QStringLiteral("Add Folder..."), QStringLiteral("Exit")}},
    {QStringLiteral("Edit"),
     {QStringLiteral("Delete Selected"), QStringLiteral("Clear PlayList"),
      QStringLiteral("Move Back"), QStringLiteral("Move Fwd"), QStringLiteral("Edit Caption")}},
    {QStringLiteral("Sequence"),
     {QStringLiteral("Play"), QStringLiteral("Pause"), QStringLiteral("Next"),
      QStringLiteral("Prev"), QStringLiteral("Shuffle"), QStringLiteral("Loop"),
      QStringLiteral("Preview")}},
    {QStringLiteral("View"),
     {QStringLiteral("Explorer Toggle"), QStringLiteral("Folder Interface Toggle"),
      QStringLiteral("Windows Colors"), QStringLiteral("Sorting"), QStringLiteral("List"),
      QStringLiteral("Detailed"), QStringLiteral("Text on Buttons"), QStringLiteral("HotTrack")}},
    {QStringLiteral("Toolbar"),
     {QStringLiteral("Functions Toolbar"), QStringLiteral("Load/Save Toolbar"),
      QStringLiteral("Options Toolbar")}},
};
const std::vector<TMenuTexts> GermanMenus{
    {QStringLiteral("Wiedergabeliste"),
     {QStringLiteral("Wiedergabeliste laden"), QStringLiteral("Wiedergabeliste speichern"),
      QStringLiteral("Dateitypfilter"), QStringLiteral("Kestrova zurücksetzen"),
      QStringLiteral("Dateien hinzufügen..."), QStringLiteral("Ordner hinzufügen..."),
      QStringLiteral("Beenden")}},
    {QStringLiteral("Bearbeiten"),
     {QStringLiteral("Auswahl löschen"), QStringLiteral("Wiedergabeliste leeren"),
      QStringLiteral("Nach oben"), QStringLiteral("Nach unten"),
      QStringLiteral("Titel bearbeiten")}},
    {QStringLiteral("Abfolge"),
     {QStringLiteral("Wiedergabe"), QStringLiteral("Pause"), QStringLiteral("Nächster"),
      QStringLiteral("Vorheriger"), QStringLiteral("Zufall"), QStringLiteral("Wiederholen"),
      QStringLiteral("Anspielen")}},
    {QStringLiteral("Ansicht"),
     {QStringLiteral("Dateibrowser ein/aus"), QStringLiteral("Ordneransicht ein/aus"),
      QStringLiteral("Systemfarben"), QStringLiteral("Sortieren"), QStringLiteral("Liste"),
      QStringLiteral("Details"), QStringLiteral("Text auf Schaltflächen"),
      QStringLiteral("Hervorheben unter dem Zeiger")}},
    {QStringLiteral("Werkzeugleiste"),
     {QStringLiteral("Funktionsleiste"), QStringLiteral("Laden/Speichern-Leiste"),
      QStringLiteral("Optionsleiste")}},
};

class Locale : public WindowFixture {};

} // namespace

TEST_F(Locale, TheMenusSpeakTheLanguageOfTheLocale) {
    const bool german = std::strcmp(Expected, "de") == 0;
    EXPECT_EQ(Translated, german);
    TKestrova& window = CreateWindow();
    const std::vector<TMenuTexts>& expected = german ? GermanMenus : EnglishMenus;
    QList<QAction*> bar = window.menuBar()->actions();
    for (const TMenuTexts& menu : expected) {
        SCOPED_TRACE(menu.Title.toStdString());
        const auto found = std::find_if(
            bar.begin(), bar.end(), [&](QAction* action) { return action->text() == menu.Title; });
        ASSERT_NE(found, bar.end()) << "no menu titled so";
        QStringList items;
        for (QAction* item : (*found)->menu()->actions())
            if (!item->isSeparator() && items.size() < menu.Items.size())
                items << item->text();
        EXPECT_EQ(items.join(u'|').toStdString(), menu.Items.join(u'|').toStdString());
    }
    EXPECT_EQ(window.Play->Caption(),
              german ? QStringLiteral("Wiedergabe") : QStringLiteral("Play"));
    EXPECT_EQ(window.OpenDialog.Title,
              german ? QStringLiteral("Wiedergabeliste öffnen") : QStringLiteral("Open PlayList"));
    EXPECT_EQ(window.Caption, QStringLiteral("Kestrova v1.1")) << "the name is never translated";
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc > 1)
        Expected = argv[1];
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    application.SetTitle(QStringLiteral("Kestrova"));
    // As the program entry does: the locale the environment gives.
    Translated = InstallTranslations(QLocale::system());
    return RUN_ALL_TESTS();
}
