// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/CommandLine.h"

#include "core/formats/PlaylistEntryPath.h"
#include "core/fs/FileUriPath.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <array>

namespace {

// Qt's application object reads these itself and takes them out of the arguments; they are
// passed over here so that a start with them is no mistake. Those that take a value.
constexpr std::array QtValueOptions{"platform",
                                    "platformpluginpath",
                                    "platformtheme",
                                    "plugin",
                                    "qwindowgeometry",
                                    "qwindowicon",
                                    "qwindowtitle",
                                    "session",
                                    "display",
                                    "geometry",
                                    "title",
                                    "name",
                                    "style",
                                    "stylesheet",
                                    "qmljsdebugger",
                                    "visual",
                                    "cmap"};
// And those that do not.
constexpr std::array QtFlagOptions{"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The arguments carry bytes; Latin-1 keeps each byte as one character, so what the parser hands
// back converts to the very bytes it was given, whatever their encoding.
QString Carried(const std::string& bytes) {
    // The size is passed so that the text does not end at a NUL byte.
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The way back from Carried. It is lossless because Carried makes no character above U+00FF; text
// from elsewhere could hold characters that Latin-1 cannot.
std::string Bytes(const QString& carried) {
    return carried.toLatin1().toStdString();
}

// How an argument that was carried as Latin-1 is shown to the person: as the UTF-8 it most
// likely is.
QString Shown(const QString& carried) {
    // An "é" given as the bytes C3 A9 is carried as two characters and comes out here as one.
    // Bytes that are not UTF-8 turn into replacement characters, so the result is for display and
    // must not be used as a path.
    return QString::fromUtf8(carried.toLatin1());
}

// The argument that named an option the parser did not know, dashes and all.
QString AsGiven(const QStringList& carried, const QString& name) {
    // The parser reports an unknown name without its dashes or value, so each argument is stripped
    // the same way before comparing: "--foo=3" becomes "foo" and is returned as "--foo". The
    // program name in front has no dash and is passed over.
    for (const QString& argument : carried) {
        if (!argument.startsWith(QLatin1Char('-')))
            continue;
        QString bare = argument;
        while (bare.startsWith(QLatin1Char('-')))
            bare.remove(0, 1);
        if (bare.section(QLatin1Char('='), 0, 0) == name)
            return argument.section(QLatin1Char('='), 0, 0);
    }
    // When no argument matches the name, it is shown with two dashes.
    return QStringLiteral("--") + name;
}

// "scheme://" by RFC 3986's letters for a scheme: a name like "a:b.wav" stays a file name.
bool LooksLikeUri(const std::string& argument) {
    // A separator at position 0 leaves no room for a scheme, so "://x" counts as a file name.
    const std::size_t colon = argument.find("://");
    if (colon == std::string::npos || colon == 0)
        return false;
    // Spelled-out ASCII ranges, unlike isalpha, do not depend on the locale and are well defined
    // for bytes above 127.
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(argument.front()))
        return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = argument[i];
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

// The text is looked up at each call, so a translator has to be installed before the command line
// is parsed for the help to appear translated.
QString HelpText() {
    return QCoreApplication::translate(
        "Kestrova",
        "Usage: kestrova [options] [file | folder | playlist | file:// URI ...]\n"
        "\n"
        "Kestrova plays media files from a playlist.\n"
        "\n"
        "Each file and folder named is added to the playlist (a folder with every file\n"
        "below it that the file-type filter accepts), and the first entry added plays.\n"
        "A playlist file (.mpl, .m3u, .m3u8, .pls, .xspf) is loaded as Load PlayList\n"
        "loads it. file:// URIs name local files; other URIs are left out. Files the\n"
        "file-type filter leaves out are named in a note. What plays goes on until\n"
        "something named is there to play.\n"
        "\n"
        "When Kestrova already runs in this desktop session, a second start hands what\n"
        "it names to the running player and ends; named nothing, it brings the running\n"
        "player's window forward. --help and --version never reach the running player.\n"
        "\n"
        "Options:\n"
        "  -h, --help     Show this help and end.\n"
        "  -v, --version  Show the versions of Kestrova, Qt and GStreamer and end.\n"
        "  --             Take every argument after it as a name, even one that\n"
        "                 begins with \"-\".\n");
}

} // namespace

// The outcomes are tested in a fixed order: error, help, version, then names. Each of the first
// three returns early, so Paths and NotTaken are filled for Run alone.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                              const std::string& workingFolder, const QString& mediaVersion) {
    QCommandLineParser parser;
    // "-platform" is one option, as Qt's own reading takes it, not seven letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(
        QStringList{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    // The value name "x" is what makes the parser take a value: in "-platform offscreen" the
    // second word is consumed instead of being left over as a file to open.
    for (const char* name : QtValueOptions)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), {}, QStringLiteral("x")));
    // Without a value name the option stands alone, so in "-reverse a.wav" the file is still a
    // name.
    for (const char* name : QtFlagOptions)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));

    // The parser takes the first entry for the program's name and skips it; without this one the
    // first real argument would be lost.
    QStringList carried{QStringLiteral("kestrova")};
    for (const std::string& argument : arguments)
        carried << Carried(argument);

    TCommandLine line;
    // Unlike process(), parse() neither prints nor ends the program, which leaves both to the
    // caller through Text and ExitCode.
    if (!parser.parse(carried)) {
        line.Action = TCommandLine::TAction::Error;
        line.ExitCode = CommandLineErrorCode;
        // The list is empty when parsing failed for another reason, such as "-style" as the last
        // argument with no value; the parser's own message is used then.
        const QStringList unknown = parser.unknownOptionNames();
        const QString what = unknown.isEmpty()
                                 ? Shown(parser.errorText())
                                 : QCoreApplication::translate("Kestrova", "unknown option '%1'")
                                       .arg(Shown(AsGiven(carried, unknown.first())));
        line.Text =
            QStringLiteral("kestrova: ") + what + QLatin1Char('\n') +
            QCoreApplication::translate("Kestrova", "Try 'kestrova --help' for more information.") +
            QLatin1Char('\n');
        return line;
    }
    // Tested before the version, so help wins when both are asked for.
    if (parser.isSet(help)) {
        line.Action = TCommandLine::TAction::Help;
        line.Text = HelpText();
        return line;
    }
    if (parser.isSet(version)) {
        line.Action = TCommandLine::TAction::Version;
        // qVersion() is the library loaded now and QT_VERSION_STR the one compiled against; the
        // two can differ.
        line.Text = QStringLiteral("Kestrova 1.1\n") +
                    QCoreApplication::translate("Kestrova", "Qt %1 (built with %2)")
                        .arg(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR)) +
                    QLatin1Char('\n') + mediaVersion + QLatin1Char('\n');
        return line;
    }
    // These include whatever followed "--", so "-- -a.wav" arrives here as the name "-a.wav".
    for (const QString& positional : parser.positionalArguments()) {
        const std::string argument = Bytes(positional);
        // An empty argument is dropped without being listed in NotTaken.
        if (argument.empty())
            continue;
        if (LooksLikeUri(argument)) {
            // No path means that the URI names no local file; it is then reported back in its
            // original bytes. A decoded path is cleaned against the root, so workingFolder plays
            // no part for URIs.
            if (std::optional<std::string> path = LocalPathOfFileUri(argument))
                line.Paths.push_back(CleanAbsolutePath(*path, "/"));
            else
                line.NotTaken.push_back(argument);
            continue;
        }
        // With workingFolder "/home/u", the argument "../x.wav" becomes "/home/x.wav".
        line.Paths.push_back(CleanAbsolutePath(argument, workingFolder));
    }
    return line;
}

std::string CleanAbsolutePath(const std::string& path, const std::string& workingFolder) {
    return AbsolutePathFrom(path, workingFolder);
}
