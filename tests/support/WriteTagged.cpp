// SPDX-License-Identifier: GPL-3.0-or-later
// Writes one tagged media file for the scripts that drive the real program:
// write_tagged FORMAT PATH ARTIST TITLE ALBUM [MS], FORMAT one of wav, mp3, flac, ogg, MS the
// length in milliseconds (500 unless given).
#include "support/TaggedFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 6 && argc != 7) {
        std::fputs("usage: write_tagged wav|mp3|flac|ogg PATH ARTIST TITLE ALBUM [MS]\n", stderr);
        return 2;
    }
    for (const TTaggedFormat format :
         {TTaggedFormat::Wav, TTaggedFormat::Mp3, TTaggedFormat::Flac, TTaggedFormat::Ogg}) {
        if (std::strcmp(argv[1], TaggedExtension(format)) != 0)
            continue;
        TTagText tags;
        tags.Artist = argv[3];
        tags.Title = argv[4];
        tags.Album = argv[5];
        try {
            WriteTagged(argv[2], format, tags, argc == 7 ? std::atoi(argv[6]) : 500);
            return 0;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
    }
    std::fprintf(stderr, "unknown format %s\n", argv[1]);
    return 2;
}
