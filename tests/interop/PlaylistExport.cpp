// SPDX-License-Identifier: GPL-3.0-or-later
// Writes one playlist per format that the program writes into the folder given, and prints what
// each must hold, one entry a line: the path's bytes in hex, a tab, the caption. A reader of
// another project then reads the files and compares.
#include "core/formats/ForeignPlaylistFormats.h"

#include "core/fs/FileIo.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const TPlaylistPairs entries = {
        {"Plain", folder + "/plain.wav"},
        {"With, comma", folder + "/sub/a b #1 [x] 100%.wav"},
        {"Caf\xC3\xA9 & <Friends>", folder + "/caf\xC3\xA9.wav"},
        {"Raw byte", folder + "/raw\xE9.wav"},
        {"Elsewhere", "/tmp/kestrova-elsewhere/b.wav"},
        {"Semi;colon = equals", folder + "/semi;colon=eq.wav"},
        {"Hash", folder + "/hash#1.wav"},
    };
    const struct {
        const char* name;
        TPlaylistKind kind;
    } files[] = {{"list.m3u8", TPlaylistKind::M3u8},
                 {"list.m3u", TPlaylistKind::M3u},
                 {"list.pls", TPlaylistKind::Pls},
                 {"list.xspf", TPlaylistKind::Xspf}};
    for (const auto& file : files)
        ReplaceTextFile(folder + "/" + file.name, PlaylistText(file.kind, entries, folder + "/"));
    for (const auto& [caption, path] : entries) {
        for (const char byte : path)
            std::printf("%02x", static_cast<unsigned>(static_cast<unsigned char>(byte)));
        std::printf("\t%s\n", caption.c_str());
    }
    return 0;
}
