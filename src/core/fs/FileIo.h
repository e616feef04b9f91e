// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Whole-file reads and atomic replacement, on byte strings as the files hold them. Paths are
// bytes too: nothing here re-encodes a name, so names that are not UTF-8 work.

// How an open that fails is reported.
enum class TOpenFailure {
    CannotOpen, // EFOpenError "Cannot open file %s"
    SystemText, // EInOutError with the system's text ("File not found", "File access denied")
};

// A descriptor open for reading a regular file, and the file's size when it was opened. The
// caller owns the descriptor and closes it.
struct TReadableFile {
    int Fd = -1;
    std::uint64_t Size = 0;
};

// Opens the file at path for reading, only if it is a regular file: a FIFO, a device, a socket
// or a folder raises EFOpenError ("Cannot open file %s") at once, without being opened, so no
// read can block or run on forever. An open that fails is reported as failure says.
TReadableFile OpenRegularFile(const std::string& path, TOpenFailure failure);

// The whole content of the file at path, or nothing when no file is there. A file that exists
// but cannot be opened, or is not a regular file, raises EFOpenError ("Cannot open file %s"); a
// failing read EInOutError. Reads no more than the size the file had when it was opened.
std::optional<std::string> ReadFileIfExists(const std::string& path);

// What a save does with a symbolic link at the path it is given.
enum class TLinkAtPath {
    // The link is followed and its final target replaced, so the link stays: the user's own
    // files, which the user may keep elsewhere.
    Follow,
    // The link itself is replaced by the new file and what it pointed to is left untouched: the
    // program's own files, which are never written anywhere but where they belong.
    Replace,
};

// The one writer of the program's files. Replaces the file at path with bytes atomically: the
// bytes go to an unnamed file in the target's folder, are flushed with fdatasync, get a short
// name of their own and are renamed over the target, so any old file stays whole until the new
// one is complete. A symbolic link at path is handled as link says. The old file's permissions
// are kept (a link that is replaced has none to keep). A target that is not a regular file, or that
// may not be written (no owner write bit, even for root, as with a read-only file; or no write
// access), is refused and left alone. A write that fails leaves nothing behind; a kill in the
// short moment between naming the new file and renaming it can leave one hidden name beside the
// target (SaveTempName), which the next save of that file takes away.
// A file that cannot be created or is refused raises EFCreateError ("Cannot create file %s"); a
// failing write raises EInOutError with the system's text ("Disk full").
void ReplaceFile(const std::string& path, std::string_view bytes,
                 TLinkAtPath link = TLinkAtPath::Follow);
// The same for files written as text: a file that cannot be created raises EInOutError with the
// system's text ("File access denied", "File not found" for a missing folder) instead.
void ReplaceTextFile(const std::string& path, std::string_view bytes,
                     TLinkAtPath link = TLinkAtPath::Follow);

// The hidden name in path's folder that a save of path uses for a moment; exposed so that tests
// can look for leftovers.
std::string SaveTempName(const std::string& path);

// Whether something other than a folder is at path.
bool FileExists(const std::string& path);

// Deletes the file at path if there is one; returns whether a file is gone. Never throws.
bool DeleteFileIfExists(const std::string& path);
