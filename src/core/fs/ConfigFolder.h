// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fs/PathParts.h"

#include <string>

// A folder of the program's files: the per-user config folder that holds the settings and filter
// files ($XDG_CONFIG_HOME/kestrova, else ~/.config/kestrova), or the state folder that holds what
// a restart reuses ($XDG_STATE_HOME/kestrova, else ~/.local/state/kestrova). It is created only
// when a file is first written there, so a start that writes nothing leaves no trace.
class TConfigFolder {
public:
    explicit TConfigFolder(std::string path) : FPath(std::move(path)) {}

    // The user's config folder as the desktop defines it; reads the environment through Qt.
    static TConfigFolder ForCurrentUser();
    // The user's state folder as the desktop defines it; an XDG_STATE_HOME that is not an
    // absolute path is ignored, as the desktop's rule says.
    static TConfigFolder StateForCurrentUser();

    const std::string& Path() const { return FPath; }

    // A name in the folder: WindowsDirFile("/Kesto.ini") is Path() + "/Kesto.ini". The name is
    // expected to start with the path delimiter, exactly as the program's own names do.
    std::string WindowsDirFile(const std::string& name) const { return FPath + name; }

    // WindowsDirFile(name), with the folder (and its parents) created first when missing; a
    // folder that cannot be created raises EFCreateError naming the file that was to be written.
    std::string FileForWriting(const std::string& name) const;

private:
    std::string FPath;
};
