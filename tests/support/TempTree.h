// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// A folder of the test's own below the system's temporary folder, holding the files, folders and
// links the test makes in it. It goes with everything in it when the object goes, names that are
// no UTF-8 too (Qt's own removal passes over those). Paths are byte strings, as the program takes
// them.
class TTempTree {
public:
    // Makes the folder; throws std::runtime_error when it cannot.
    TTempTree();
    // Removes the folder and what it holds, as far as it can; never throws.
    ~TTempTree();
    TTempTree(const TTempTree&) = delete;
    TTempTree& operator=(const TTempTree&) = delete;

    // The folder's path, without a trailing slash.
    const std::string& Root() const { return FRoot; }
    // The path of relative below the folder; makes nothing.
    std::string Path(const std::string& relative) const;
    // A file at relative that holds bytes, its folders made first; an existing file is
    // overwritten. Returns its path; fails the running test when it cannot be written.
    std::string File(const std::string& relative, const std::string& bytes = "x");
    // A folder at relative with the folders above it. Returns its path; fails the running test
    // when it cannot be made.
    std::string Folder(const std::string& relative);
    // A symbolic link at relative to target, which is taken as it stands (a relative target is
    // relative to the link's folder). Returns the link's path; fails the running test when it
    // cannot be made.
    std::string Link(const std::string& target, const std::string& relative);
    // Sets the modification and access times of the file at path, in seconds since the epoch;
    // fails the running test when it cannot.
    static void SetModified(const std::string& path, std::int64_t seconds);

    // A chain of levels folders named "d", each in the one before, below the root, made relative
    // to each folder's descriptor, so that it goes deeper than any whole path reaches. fill, when
    // given, is called for the root (level 0) and each folder of the chain in turn, with the
    // folder open as folderFd and its path, to make what it holds. Returns the deepest folder's
    // path; fails the running test when a folder cannot be made. The chain goes with the tree.
    std::string
    Chain(int levels,
          const std::function<void(int folderFd, int level, const std::string& path)>& fill = {});
    // A file name in the folder open as folderFd, holding "x"; fails the running test when it
    // cannot be made.
    static void FileAt(int folderFd, const std::string& name);

private:
    std::string FRoot;
};
