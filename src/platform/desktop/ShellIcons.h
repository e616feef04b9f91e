// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fs/ShellInfo.h"

#include <QIcon>

#include <vector>

// The registry's icons as the desktop's icon theme draws them: the type's own icon, else its
// generic one, else the style's plain file or folder. Each is made once. GUI thread only.
class TShellIcons {
public:
    explicit TShellIcons(const TShellInfo& info) : FInfo(info) {}

    // The icon at index; an index outside the registry gives no icon.
    QIcon Icon(int index);

private:
    const TShellInfo& FInfo;
    std::vector<QIcon> FIcons;
};
