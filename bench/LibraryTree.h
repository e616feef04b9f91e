// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A music library as people keep one: Artist/Album/NN Title.ext, ten files an album, ten albums
// an artist, every path 70 bytes long (the folder's own path permitting), for the benches of
// loads and adds.

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

struct TLibraryTree {
    static constexpr int FilesPerAlbum = 10;
    static constexpr int AlbumsPerArtist = 10;
    static constexpr std::size_t PathBytes = 70;

    // files files; extension(i) names the extension of the i-th (".mp3" unless given).
    template <typename Extension> TLibraryTree(int files, Extension extension) {
        const std::string root = Root();
        const int albums = (files + FilesPerAlbum - 1) / FilesPerAlbum;
        Paths.reserve(static_cast<std::size_t>(files));
        char name[64];
        for (int a = 0; a < albums; ++a) {
            const int artist = a / AlbumsPerArtist;
            std::snprintf(name, sizeof name, "/Artist %05d", artist);
            const std::string artistFolder = root + name;
            if (a % AlbumsPerArtist == 0)
                mkdir(artistFolder.c_str(), 0755);
            std::snprintf(name, sizeof name, "/Album %02d", a % AlbumsPerArtist);
            const std::string albumFolder = artistFolder + name;
            mkdir(albumFolder.c_str(), 0755);
            for (int t = 0; t < FilesPerAlbum && int(Paths.size()) < files; ++t) {
                const int i = static_cast<int>(Paths.size());
                const std::string ext = extension(i);
                std::snprintf(name, sizeof name, "/%02d Title %d", t + 1, i);
                std::string path = albumFolder + name;
                // Padded to the length wanted with a title's words.
                const std::size_t want = PathBytes - ext.size();
                if (path.size() < want)
                    path.append(std::string("  of the Song Played Long Ago and Far Away")
                                    .substr(0, want - path.size()));
                path += ext;
                close(open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
                Paths.push_back(std::move(path));
            }
        }
    }
    explicit TLibraryTree(int files) : TLibraryTree(files, [](int) { return ".mp3"; }) {}

    std::string Root() const { return Dir.path().toStdString(); }
    // The mean length of the paths, in bytes.
    double MeanPathBytes() const {
        double sum = 0;
        for (const std::string& path : Paths)
            sum += double(path.size());
        return Paths.empty() ? 0 : sum / double(Paths.size());
    }

    QTemporaryDir Dir;
    // Every file's path, in the order a walk in folder order meets them.
    std::vector<std::string> Paths;
};
