// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/media/MediaDevice.h"

#include <array>

// The caption of each player mode, indexed by the mode.
inline constexpr std::array<const char*, mpOpen + 1> ModeNames{
    "Not ready", "Stopped", "Playing", "Recording", "Seeking", "Paused", "Open"};
