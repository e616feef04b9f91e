// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/Exceptions.h"

#include <cerrno>
#include <cstring>

std::string OsErrorText(int errorNumber) {
    switch (errorNumber) {
    case ENOENT:
        return "File not found";
    case EACCES:
    case EPERM:
        return "File access denied";
    case ENOSPC:
        return "Disk full";
    default:
        return std::strerror(errorNumber);
    }
}

std::string ErrorReportText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

std::string CannotOpenFileText(const std::string& path) {
    return "Cannot open file " + path;
}

std::string CannotCreateFileText(const std::string& path) {
    return "Cannot create file " + path;
}

std::string NotAValidIntegerText(const std::string& text) {
    return "'" + text + "' is not a valid integer value";
}
