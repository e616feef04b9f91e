// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>
#include <vector>

// What one start of the program is asked to do by its command line, worked out before anything
// is shown or handed to a running player, so that asking for help, the version or a mistyped
// option never reaches a player that is playing.
struct TCommandLine {
    enum class TAction {
        Run,     // start (or hand Paths over to the running player)
        Help,    // print Text on standard output and end with ExitCode
        Version, // the same
        Error,   // print Text on standard error and end with ExitCode
    };
    TAction Action = TAction::Run;
    // For Run: what to open, in the order given: absolute paths cleaned of ".", ".." and repeated
    // delimiters by their text alone (links are never resolved); file URIs decoded to their path.
    // Bytes are kept as they were given.
    std::vector<std::string> Paths;
    // For Run: arguments that name nothing the program can open (URIs of another scheme or of
    // another machine, an encoded NUL), as they were given.
    std::vector<std::string> NotTaken;
    QString Text;
    int ExitCode = 0;
};

// The exit code of a command line that could not be understood.
inline constexpr int CommandLineErrorCode = 2;

// Reads the arguments that follow the program's name, bytes as the system gave them. "-h",
// "--help" and "-?" ask for help, "-v" and "--version" for the version (Kestrova's, Qt's at run
// time and the media framework's, given as mediaVersion); after "--" every argument is a name.
// The options Qt's application object takes for itself ("-platform offscreen", "-style x", ...)
// are passed over with their values, as the application object reads them. Any other option is
// an Error with exit code 2.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                              const std::string& workingFolder, const QString& mediaVersion);

// path made absolute against workingFolder (itself absolute), then cleaned by its text alone:
// "." and empty pieces go, ".." takes the piece before it away (never above the root), and no
// trailing delimiter is kept. Links are never resolved, so the name stays the one the person
// typed. Bytes other than "/" and "." are kept as they are.
std::string CleanAbsolutePath(const std::string& path, const std::string& workingFolder);
