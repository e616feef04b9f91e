// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fs/ShellInfo.h"

#include <gtest/gtest.h>

#include <string>

// A path's type and icon come from its extension alone, lower-cased: asked in any order, after
// any other path, the answer is the one a registry asked nothing before gives.
TEST(ShellInfo, TypeOfAPathDependsOnItsExtensionAloneWhateverWasAskedBefore) {
    const std::string paths[] = {
        "/m/a.mp3",     "/m/b.MP3",    "/m/c.wav",   "/m/d.mp3",        "/m.wav/noext",
        "/m/e.",        "/m/f.tar.gz", "/m/.hidden", "/m/g.\xC3\x89TZ", "/m/h.\xC3\xA9tz",
        "relative.mp3", "/m/i.Mp3",    "/m/j.txt",   "/m/k.mp3",        "/m.d/l",
    };
    TShellInfo asked;
    for (const std::string& path : paths) {
        TShellInfo fresh;
        EXPECT_EQ(asked.TypeName(path, false), fresh.TypeName(path, false)) << path;
        EXPECT_EQ(asked.Icon(asked.IconIndex(path, false)).Name,
                  fresh.Icon(fresh.IconIndex(path, false)).Name)
            << path;
    }
    EXPECT_EQ(asked.IconIndex("/m/a.mp3", false), asked.IconIndex("/m/b.MP3", false));
    EXPECT_EQ(asked.TypeName("/m.wav/noext", false), asked.TypeName("/m.d/l", false));
    EXPECT_EQ(asked.TypeName("/m/g.\xC3\x89TZ", false), asked.TypeName("/m/h.\xC3\xA9tz", false));
    EXPECT_NE(asked.TypeName("/m/c.wav", false), asked.TypeName("/m/d.mp3", false));
}
