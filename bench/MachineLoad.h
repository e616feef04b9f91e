// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>

// The load average over the last minute, as the kernel tells it: how busy the machine was.
inline double LoadAverage() {
    double load = -1;
    if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1)
            load = -1;
        std::fclose(file);
    }
    return load;
}
