// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

// Asks the desktop's file manager (org.freedesktop.FileManager1 on the session bus) to show the
// file at path (bytes) selected in its folder. Returns at once; otherwise is called on the GUI
// thread when there is no bus or no file manager answers, or the call fails.
void ShowInFileManager(const std::string& path, std::function<void()> otherwise);
