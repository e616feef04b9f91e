// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

// Failures travel as exceptions up to the one guard that every handler is entered through; the
// operation that meets one does not catch it. Messages are UTF-8 bytes, shown as they stand.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// A text that should have been a number ("'%s' is not a valid integer value").
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Reading or writing an open file failed; the message is the system's text for the error.
class EInOutError : public Exception {
public:
    using Exception::Exception;
};

// A file could not be opened for reading ("Cannot open file %s").
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

// A file could not be created or replaced ("Cannot create file %s").
class EFCreateError : public Exception {
public:
    using Exception::Exception;
};

// The text the program shows for an errno value: the few that users meet often get the short
// texts they know, the rest the system's own wording.
std::string OsErrorText(int errorNumber);

// The text of the default error report: a "." is added when the message's last byte sorts after
// "." (so "Disk full" gains one and "Done." or "x-" do not); an empty message stays empty.
std::string ErrorReportText(const std::string& message);

// "Cannot open file %s" and its siblings, with the path put in as it stands.
std::string CannotOpenFileText(const std::string& path);
std::string CannotCreateFileText(const std::string& path);
std::string NotAValidIntegerText(const std::string& text);
