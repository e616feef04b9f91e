<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Kestrova</name>
    <message>
        <source>Usage: kestrova [options] [file | folder | playlist | file:// URI ...]

Kestrova plays media files from a playlist.

Each file and folder named is added to the playlist (a folder with every file
below it that the file-type filter accepts), and the first entry added plays.
A playlist file (.mpl, .m3u, .m3u8, .pls, .xspf) is loaded as Load PlayList
loads it. file:// URIs name local files; other URIs are left out. Files the
file-type filter leaves out are named in a note. What plays goes on until
something named is there to play.

When Kestrova already runs in this desktop session, a second start hands what
it names to the running player and ends; named nothing, it brings the running
player&apos;s window forward. --help and --version never reach the running player.

Options:
  -h, --help     Show this help and end.
  -v, --version  Show the versions of Kestrova, Qt and GStreamer and end.
  --             Take every argument after it as a name, even one that
                 begins with &quot;-&quot;.
</source>
        <translation>Aufruf: kestrova [Optionen] [Datei | Ordner | Wiedergabeliste | file://-URI ...]

Kestrova spielt Mediendateien aus einer Wiedergabeliste.

Jede genannte Datei und jeder genannte Ordner kommt in die Wiedergabeliste (ein
Ordner mit jeder Datei darunter, die der Dateitypfilter annimmt), und der erste
hinzugefügte Eintrag spielt. Eine Wiedergabelistendatei (.mpl, .m3u, .m3u8,
.pls, .xspf) wird geladen wie mit „Wiedergabeliste laden“. file://-URIs nennen
lokale Dateien; andere URIs werden ausgelassen. Dateien, die der Dateitypfilter
auslässt, nennt ein Hinweis. Was spielt, spielt weiter, bis etwas Genanntes zum
Spielen da ist.

Läuft Kestrova in dieser Desktop-Sitzung schon, gibt ein zweiter Start das
Genannte an den laufenden Player und endet; nennt er nichts, holt er das Fenster
des laufenden Players nach vorn. --help und --version erreichen den laufenden
Player nie.

Optionen:
  -h, --help     Diese Hilfe zeigen und enden.
  -v, --version  Die Versionen von Kestrova, Qt und GStreamer zeigen und enden.
  --             Jedes folgende Argument als Namen nehmen, auch eines, das mit
                 „-“ beginnt.
</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>unbekannte Option „%1“</translation>
    </message>
    <message>
        <source>Try &apos;kestrova --help&apos; for more information.</source>
        <translation>Mit „kestrova --help“ erfahren Sie mehr.</translation>
    </message>
    <message>
        <source>Qt %1 (built with %2)</source>
        <translation>Qt %1 (erstellt mit %2)</translation>
    </message>
    <message>
        <source>without extension %1</source>
        <translation>ohne Endung %1</translation>
    </message>
    <message>
        <source>more types: %1</source>
        <translation>weitere Typen: %1</translation>
    </message>
    <message>
        <source>1 file was left out by the file-type filter (%1).</source>
        <translation>1 Datei wurde vom Dateitypfilter ausgelassen (%1).</translation>
    </message>
    <message>
        <source>%1 files were left out by the file-type filter (%2).</source>
        <translation>%1 Dateien wurden vom Dateitypfilter ausgelassen (%2).</translation>
    </message>
    <message>
        <source>not a local file, left out</source>
        <translation>keine lokale Datei, ausgelassen</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Release 1.1.2.0</source>
        <translation>Version 1.1.2.0</translation>
    </message>
    <message>
        <source>FreeWare</source>
        <translation>Freeware</translation>
    </message>
    <message>
        <source>Report Bugs/Suggestions to</source>
        <translation>Fehler/Vorschläge an</translation>
    </message>
    <message>
        <source>the developers</source>
        <translation>die Entwickler</translation>
    </message>
    <message>
        <source>by the Kestrova team</source>
        <translation>vom Kestrova-Team</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>A kestrel hovering at dusk</source>
        <translation>Ein rüttelnder Turmfalke in der Dämmerung</translation>
    </message>
    <message>
        <source>Drawn for Kestrova by its developers</source>
        <translation>Für Kestrova gezeichnet von seinen Entwicklern</translation>
    </message>
</context>
<context>
    <name>TAddDialogs</name>
    <message>
        <source>Add Files...</source>
        <translation>Dateien hinzufügen...</translation>
    </message>
    <message>
        <source>Add Folder...</source>
        <translation>Ordner hinzufügen...</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Ordner hinzufügen</translation>
    </message>
</context>
<context>
    <name>TDesktopPresence</name>
    <message>
        <source>The desktop decides which windows stay on top</source>
        <translation>Die Arbeitsumgebung entscheidet, welche Fenster im Vordergrund bleiben</translation>
    </message>
</context>
<context>
    <name>TFileList</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Erstellt</translation>
    </message>
    <message>
        <source>Last Access</source>
        <translation>Letzter Zugriff</translation>
    </message>
    <message>
        <source>Attributes</source>
        <translation>Attribute</translation>
    </message>
    <message>
        <source>Dos Name</source>
        <translation>DOS-Name</translation>
    </message>
    <message>
        <source>Dos Ext</source>
        <translation>DOS-Endung</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
</context>
<context>
    <name>TFileTypeBox</name>
    <message>
        <source>File Type Filter</source>
        <translation>Dateitypfilter</translation>
    </message>
    <message>
        <source>Enable File Type Filtering</source>
        <translation>Dateitypen filtern</translation>
    </message>
    <message>
        <source>New Extension</source>
        <translation>Neue Endung</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Load default formats supported</source>
        <translation>Die unterstützten Standardformate laden</translation>
    </message>
    <message>
        <source>Add New</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Remove Selected</source>
        <translation>Auswahl entfernen</translation>
    </message>
    <message>
        <source>Add What This System Plays</source>
        <translation>Hinzufügen, was dieses System abspielt</translation>
    </message>
    <message>
        <source>Add every audio and video type the installed GStreamer can decode, after you have seen the list</source>
        <translation>Jeden Audio- und Videotyp hinzufügen, den das installierte GStreamer dekodieren kann, nachdem Sie die Liste gesehen haben</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Ready to add: %1</source>
        <translation>Bereit zum Hinzufügen: %1</translation>
    </message>
    <message>
        <source>The list already holds every type this system plays.</source>
        <translation>Die Liste enthält bereits jeden Typ, den dieses System abspielt.</translation>
    </message>
    <message>
        <source>This system can play %1 types the list does not hold yet:

%2

Add them?</source>
        <translation>Dieses System kann %1 Typen abspielen, die noch nicht in der Liste stehen:

%2

Hinzufügen?</translation>
    </message>
</context>
<context>
    <name>TFilterNote</name>
    <message>
        <source>Add these types...</source>
        <translation>Diese Typen hinzufügen...</translation>
    </message>
    <message>
        <source>Close the note</source>
        <translation>Hinweis schließen</translation>
    </message>
</context>
<context>
    <name>TFirstRunNotes</name>
    <message>
        <source>Show the newcomer&apos;s notes at start</source>
        <translation>Hinweise für Neulinge beim Start zeigen</translation>
    </message>
    <message>
        <source>Hovering over a row selects it and plays it: View &gt; HotTrack turns that off. Space and Enter, following the playing entry, a row menu and restoring the last session are in Edit &gt; Preferences...</source>
        <translation>Eine Zeile unter dem ruhenden Zeiger wird ausgewählt und gespielt: Ansicht &gt; Hervorheben unter dem Zeiger schaltet das ab. Leertaste und Eingabe, das Folgen des gespielten Eintrags, ein Zeilenmenü und das Wiederherstellen der letzten Sitzung finden Sie unter Bearbeiten &gt; Einstellungen...</translation>
    </message>
</context>
<context>
    <name>TFollowPlaying</name>
    <message>
        <source>Follow the playing entry (scroll the list to it)</source>
        <translation>Dem gespielten Eintrag folgen (die Liste dorthin rollen)</translation>
    </message>
</context>
<context>
    <name>TGaplessHint</name>
    <message>
        <source>Gapless</source>
        <translation>Lückenlos</translation>
    </message>
</context>
<context>
    <name>TJumpToFile</name>
    <message>
        <source>Jump to File</source>
        <translation>Zu Datei springen</translation>
    </message>
    <message>
        <source>Type words of the caption, path or tags</source>
        <translation>Wörter aus Titel, Pfad oder Tags eingeben</translation>
    </message>
</context>
<context>
    <name>TKestrova</name>
    <message>
        <source>

Exit without saving?</source>
        <translation>

Ohne Speichern beenden?</translation>
    </message>
    <message>
        <source>Closing</source>
        <translation>Wird beendet</translation>
    </message>
    <message>
        <source>Open PlayList</source>
        <translation>Wiedergabeliste öffnen</translation>
    </message>
    <message>
        <source>Save PlayList</source>
        <translation>Wiedergabeliste speichern</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Paths</source>
        <translation>Pfade</translation>
    </message>
    <message>
        <source>Drag And Drop Files or Directories Into This Area</source>
        <translation>Dateien oder Ordner hierher ziehen</translation>
    </message>
    <message>
        <source>PlayList</source>
        <translation>Wiedergabeliste</translation>
    </message>
    <message>
        <source>Load PlayList</source>
        <translation>Wiedergabeliste laden</translation>
    </message>
    <message>
        <source>FileType Filtering</source>
        <translation>Dateitypfilter</translation>
    </message>
    <message>
        <source>Reset Kestrova</source>
        <translation>Kestrova zurücksetzen</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete Selected</source>
        <translation>Auswahl löschen</translation>
    </message>
    <message>
        <source>Clear PlayList</source>
        <translation>Wiedergabeliste leeren</translation>
    </message>
    <message>
        <source>Move Back</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move Fwd</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Edit Caption</source>
        <translation>Titel bearbeiten</translation>
    </message>
    <message>
        <source>Sequence</source>
        <translation>Abfolge</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Nächster</translation>
    </message>
    <message>
        <source>Prev</source>
        <translation>Vorheriger</translation>
    </message>
    <message>
        <source>Shuffle</source>
        <translation>Zufall</translation>
    </message>
    <message>
        <source>Loop</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Anspielen</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Functions Toolbar</source>
        <translation>Funktionsleiste</translation>
    </message>
    <message>
        <source>Load/Save Toolbar</source>
        <translation>Laden/Speichern-Leiste</translation>
    </message>
    <message>
        <source>Options Toolbar</source>
        <translation>Optionsleiste</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>File Type Filtering</source>
        <translation>Dateitypfilter</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Vorheriger</translation>
    </message>
    <message>
        <source>AlwaysOnTop</source>
        <translation>Immer im Vordergrund</translation>
    </message>
    <message>
        <source>Functions</source>
        <translation>Funktionen</translation>
    </message>
    <message>
        <source>Play Selected File</source>
        <translation>Ausgewählte Datei abspielen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Stop/Pause Playing</source>
        <translation>Wiedergabe anhalten</translation>
    </message>
    <message>
        <source>Skip to Next</source>
        <translation>Zum nächsten springen</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Mv Fwd</source>
        <translation>Runter</translation>
    </message>
    <message>
        <source>Move File Forward in PlayList</source>
        <translation>Datei in der Wiedergabeliste nach unten schieben</translation>
    </message>
    <message>
        <source>Mv Back</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Move File Backward in PlayList</source>
        <translation>Datei in der Wiedergabeliste nach oben schieben</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete Selections</source>
        <translation>Auswahl löschen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Clear the PlayList</source>
        <translation>Die Wiedergabeliste leeren</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Load a Playlist</source>
        <translation>Eine Wiedergabeliste laden</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save Current List as PlayList</source>
        <translation>Aktuelle Liste als Wiedergabeliste speichern</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>Enter Number of Seconds to Preview</source>
        <translation>Sekunden zum Anspielen eingeben</translation>
    </message>
    <message>
        <source>Sec</source>
        <translation>Sek</translation>
    </message>
    <message>
        <source>Make this PlayList Default</source>
        <translation>Diese Wiedergabeliste zum Standard machen</translation>
    </message>
    <message>
        <source>Progress Bar</source>
        <translation>Fortschrittsleiste</translation>
    </message>
    <message>
        <source>Percentage Played</source>
        <translation>Gespielter Anteil</translation>
    </message>
    <message>
        <source>Percentage Remaining</source>
        <translation>Verbleibender Anteil</translation>
    </message>
    <message>
        <source>Go to %1</source>
        <translation>Gehe zu %1</translation>
    </message>
    <message>
        <source>Select a directory to browse files</source>
        <translation>Einen Ordner wählen, um seine Dateien zu sehen</translation>
    </message>
    <message>
        <source>Double Click on file to add to playlist</source>
        <translation>Doppelklick auf eine Datei fügt sie der Wiedergabeliste hinzu</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Übergeordneter Ordner</translation>
    </message>
    <message>
        <source>Add all Files only in selected Directory into Playlist</source>
        <translation>Alle Dateien nur des gewählten Ordners zur Wiedergabeliste hinzufügen</translation>
    </message>
    <message>
        <source>Add Selected Files to PlayList</source>
        <translation>Ausgewählte Dateien zur Wiedergabeliste hinzufügen</translation>
    </message>
    <message>
        <source>Adding</source>
        <translation>Wird hinzugefügt</translation>
    </message>
    <message>
        <source>Explorer Toggle</source>
        <translation>Dateibrowser ein/aus</translation>
    </message>
    <message>
        <source>Folder Toggle</source>
        <translation>Ordnerbaum ein/aus</translation>
    </message>
    <message>
        <source>Windows Colors</source>
        <translation>Systemfarben</translation>
    </message>
    <message>
        <source>Sorting</source>
        <translation>Sortieren</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Detailed</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Text on Buttons</source>
        <translation>Text auf Schaltflächen</translation>
    </message>
    <message>
        <source>HotTrack</source>
        <translation>Hervorheben unter dem Zeiger</translation>
    </message>
    <message>
        <source>Folder Interface Toggle</source>
        <translation>Ordneransicht ein/aus</translation>
    </message>
    <message>
        <source>These file types were not saved: the filter file cannot hold a line break or a NUL byte in an entry.</source>
        <translation>Diese Dateitypen wurden nicht gespeichert: Die Filterdatei kann keinen Zeilenumbruch und kein NUL-Byte in einem Eintrag aufnehmen.</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>Wird geladen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>These settings were not saved: the settings file cannot hold a carriage return or an end-of-file byte (0x1A) in a path.</source>
        <translation>Diese Einstellungen wurden nicht gespeichert: Die Einstellungsdatei kann keinen Wagenrücklauf und kein Dateiende-Byte (0x1A) in einem Pfad aufnehmen.</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Bestätigung</translation>
    </message>
    <message>
        <source>Do you really want to reset Kestrova?

NOTE: You will have to Restart Kestrova after this operation!</source>
        <translation>Wollen Sie Kestrova wirklich zurücksetzen?

HINWEIS: Danach müssen Sie Kestrova neu starten!</translation>
    </message>
    <message>
        <source>Welcome to Kestrova v1.1</source>
        <translation>Willkommen bei Kestrova v1.1</translation>
    </message>
    <message>
        <source>For some reason some of the files from the playlist<byte value="xd"/> could not be loaded.   Check if these files exists and<byte value="xd"/>if the file type filter is capable of loading these filetypes</source>
        <translation>Einige Dateien der Wiedergabeliste konnten nicht geladen werden.<byte value="xd"/>Prüfen Sie, ob diese Dateien existieren und<byte value="xd"/>ob der Dateitypfilter diese Dateitypen zulässt.</translation>
    </message>
    <message>
        <source>These entries were not saved: a playlist file cannot hold a path with a carriage return or an end-of-file byte (0x1A) in it.</source>
        <translation>Diese Einträge wurden nicht gespeichert: Eine Wiedergabelistendatei kann keinen Pfad mit einem Wagenrücklauf oder einem Dateiende-Byte (0x1A) aufnehmen.</translation>
    </message>
    <message>
        <source>Playing %1</source>
        <translation>Spielt %1</translation>
    </message>
    <message>
        <source>Move Forward</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Add Folder and Subfolders</source>
        <translation>Ordner mit Unterordnern hinzufügen</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Add Selected Files</source>
        <translation>Ausgewählte Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Preview Seconds</source>
        <translation>Anspielsekunden</translation>
    </message>
    <message>
        <source>Make Default</source>
        <translation>Als Standard festlegen</translation>
    </message>
    <message>
        <source>Seek</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Roll Up</source>
        <translation>Aufrollen</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>More Menus</source>
        <translation>Weitere Menüs</translation>
    </message>
    <message>
        <source>Playlist</source>
        <translation>Wiedergabeliste</translation>
    </message>
    <message>
        <source>Gapless changes between entries</source>
        <translation>Lückenlose Übergänge zwischen Einträgen</translation>
    </message>
    <message>
        <source>ReplayGain</source>
        <translation>ReplayGain</translation>
    </message>
    <message>
        <source>ReplayGain pre-amp</source>
        <translation>ReplayGain-Vorverstärkung</translation>
    </message>
    <message>
        <source> dB</source>
        <translation> dB</translation>
    </message>
    <message>
        <source>Volume step</source>
        <translation>Lautstärkeschritt</translation>
    </message>
    <message>
        <source>Restore the last session at start</source>
        <translation>Die letzte Sitzung beim Start wiederherstellen</translation>
    </message>
    <message>
        <source>Hot tracking (a row under the resting pointer is selected and plays)</source>
        <translation>Hervorheben unter dem Zeiger (eine Zeile unter dem ruhenden Zeiger wird ausgewählt und gespielt)</translation>
    </message>
    <message>
        <source>%1 column</source>
        <translation>Spalte %1</translation>
    </message>
</context>
<context>
    <name>TListeningOptions</name>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Volume Up</source>
        <translation>Lauter</translation>
    </message>
    <message>
        <source>Volume Down</source>
        <translation>Leiser</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>ReplayGain</source>
        <translation>ReplayGain</translation>
    </message>
</context>
<context>
    <name>TPlayKeys</name>
    <message>
        <source>Space plays and pauses, Enter plays the focused row</source>
        <translation>Leertaste spielt und pausiert, Eingabe spielt die fokussierte Zeile</translation>
    </message>
</context>
<context>
    <name>TPlaylistTags</name>
    <message>
        <source>Artist</source>
        <translation>Interpret</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Album Artist</source>
        <translation>Albuminterpret</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Stück</translation>
    </message>
    <message>
        <source>Disc</source>
        <translation>CD</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Tag Columns</source>
        <translation>Tag-Spalten</translation>
    </message>
</context>
<context>
    <name>TPlaylistUndo</name>
    <message>
        <source>Delete Entry</source>
        <translation>Eintrag löschen</translation>
    </message>
    <message>
        <source>Delete %1 Entries</source>
        <translation>%1 Einträge löschen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>Edit Caption</source>
        <translation>Titel bearbeiten</translation>
    </message>
    <message>
        <source>Sorting</source>
        <translation>Sortieren</translation>
    </message>
    <message>
        <source>Add Entry</source>
        <translation>Eintrag hinzufügen</translation>
    </message>
    <message>
        <source>Add %1 Entries</source>
        <translation>%1 Einträge hinzufügen</translation>
    </message>
    <message>
        <source>Drop Entry</source>
        <translation>Eintrag ablegen</translation>
    </message>
    <message>
        <source>Drop %1 Entries</source>
        <translation>%1 Einträge ablegen</translation>
    </message>
    <message>
        <source>Load PlayList</source>
        <translation>Wiedergabeliste laden</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Rückgängig: %1</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Wiederholen: %1</translation>
    </message>
</context>
<context>
    <name>TPreferences</name>
    <message>
        <source>Preferences...</source>
        <translation>Einstellungen...</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Playlist</source>
        <translation>Wiedergabeliste</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>TRowMenu</name>
    <message>
        <source>A right click on a row gives the row&apos;s menu</source>
        <translation>Ein Rechtsklick auf eine Zeile öffnet das Menü der Zeile</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Edit Caption</source>
        <translation>Titel bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Jump to File</source>
        <translation>Zu Datei springen</translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation>Im Ordner zeigen</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Pfad kopieren</translation>
    </message>
</context>
<context>
    <name>TSessionKeeper</name>
    <message>
        <source>The playlist could not be kept for the next start:</source>
        <translation>Die Wiedergabeliste konnte nicht für den nächsten Start aufbewahrt werden:</translation>
    </message>
    <message>
        <source>The playlist of the last run could not be brought back: %1 is not a whole session file.</source>
        <translation>Die Wiedergabeliste des letzten Laufs konnte nicht zurückgeholt werden: %1 ist keine vollständige Sitzungsdatei.</translation>
    </message>
    <message>
        <source>The playlist of the last run was damaged: %1 of its %2 entries could not be brought back.</source>
        <translation>Die Wiedergabeliste des letzten Laufs war beschädigt: %1 ihrer %2 Einträge konnten nicht zurückgeholt werden.</translation>
    </message>
    <message>
        <source> It could not be kept as %1: %2</source>
        <translation> Sie konnte nicht als %1 aufbewahrt werden: %2</translation>
    </message>
    <message>
        <source> The file is kept as %1.</source>
        <translation> Die Datei wird als %1 aufbewahrt.</translation>
    </message>
</context>
<context>
    <name>TShuffleHistory</name>
    <message>
        <source>Previous while shuffled goes back through what played</source>
        <translation>Vorheriger geht bei Zufall zurück durch das Gespielte</translation>
    </message>
</context>
<context>
    <name>TStopAfterEntry</name>
    <message>
        <source>Stop After This Entry</source>
        <translation>Nach diesem Eintrag anhalten</translation>
    </message>
</context>
<context>
    <name>TTimeDisplay</name>
    <message>
        <source>Time Display</source>
        <translation>Zeitanzeige</translation>
    </message>
</context>
<context>
    <name>TToolbar97</name>
    <message>
        <source>Dock at Top</source>
        <translation>Oben andocken</translation>
    </message>
    <message>
        <source>Dock at Bottom</source>
        <translation>Unten andocken</translation>
    </message>
    <message>
        <source>Dock at Left</source>
        <translation>Links andocken</translation>
    </message>
    <message>
        <source>Dock at Right</source>
        <translation>Rechts andocken</translation>
    </message>
    <message>
        <source>Float</source>
        <translation>Frei schweben</translation>
    </message>
</context>
<context>
    <name>TUndoActions</name>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
</context>
<context>
    <name>TVolumeControl</name>
    <message>
        <source>Volume %1%</source>
        <translation>Lautstärke %1%</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Ton an</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm schalten</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
</context>
<context>
    <name>TWinRoller</name>
    <message>
        <source>Roll Up</source>
        <translation>Aufrollen</translation>
    </message>
    <message>
        <source>Roll Down</source>
        <translation>Abrollen</translation>
    </message>
</context>
</TS>
