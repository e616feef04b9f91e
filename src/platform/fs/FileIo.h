#pragma once

#include <optional>
#include <string>
#include <string_view>

// Whole-file reads and atomic replacement, on byte strings as the files hold them.

// The whole content of the file at path, or nothing when no file is there. A file that exists
// but cannot be opened raises EFOpenError ("Cannot open file %s"); a failing read EInOutError.
std::optional<std::string> ReadFileIfExists(const std::string& path);

// Replaces the file at path with bytes: written beside it under a temporary name, flushed to
// disk and renamed over it, so a failure leaves any old file whole. A file that cannot be
// created raises EFCreateError ("Cannot create file %s"); a failing write or rename raises
// EInOutError with the system's text ("Disk full", "File access denied").
void ReplaceFile(const std::string& path, std::string_view bytes);
// The same for files written as text: a file that cannot be created raises EInOutError with the
// system's text ("File access denied", "File not found" for a missing folder) instead.
void ReplaceTextFile(const std::string& path, std::string_view bytes);

// Whether something other than a folder is at path.
bool FileExists(const std::string& path);

// Deletes the file at path if there is one; returns whether a file is gone. Never throws.
bool DeleteFileIfExists(const std::string& path);
