// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fs/ConfigFolder.h"

#include <string>
#include <vector>

// Moves each of names ("/session.mpl", as the folders' WindowsDirFile takes them) that lies in
// from and not yet in to into to, creating to (and its parents) only when there is something to
// move. A symbolic link moves as the link. A name already in to stays where it is in both
// folders: what to holds is newer than what an earlier release left behind. Nothing happens when
// the two are one folder. Returns what could not be moved, each as "path: reason"; those stay
// where they were.
std::vector<std::string> MoveStateFiles(const TConfigFolder& from, const TConfigFolder& to,
                                        const std::vector<std::string>& names);
