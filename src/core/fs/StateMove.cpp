// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fs/StateMove.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The link itself is looked at, not its target, so a dangling symbolic link still counts as there.
bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

// A rename, or where the two folders lie on different file systems a copy and a removal.
std::error_code Move(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    // Success leaves here too; only a rename refused across file systems goes on to the copy.
    if (error != std::errc::cross_device_link)
        return error;
    error.clear();
    fs::copy(from, to, fs::copy_options::copy_symlinks, error);
    // The old file goes only after a complete copy, so a failed copy leaves it in place.
    if (!error)
        fs::remove(from, error);
    return error;
}

} // namespace

std::vector<std::string> MoveStateFiles(const TConfigFolder& from, const TConfigFolder& to,
                                        const std::vector<std::string>& names) {
    std::vector<std::string> unmoved;
    std::error_code same;
    // Differently spelled paths can name one folder. When to does not exist yet, equivalent gives
    // false and an error that is ignored, and the moves go ahead.
    if (from.Path() == to.Path() || fs::equivalent(from.Path(), to.Path(), same))
        return unmoved;
    for (const std::string& name : names) {
        const fs::path old = from.WindowsDirFile(name);
        const fs::path kept = to.WindowsDirFile(name);
        // Checked first because a rename would replace a file already there.
        if (!Exists(old) || Exists(kept))
            continue;
        std::error_code error;
        fs::create_directories(to.Path(), error);
        if (!error)
            error = Move(old, kept);
        // A failure is noted and the remaining names are still tried.
        if (error)
            unmoved.push_back(old.native() + ": " + error.message());
    }
    return unmoved;
}
