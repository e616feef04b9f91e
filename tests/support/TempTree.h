#pragma once

#include <cstdint>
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

private:
    std::string FRoot;
};
