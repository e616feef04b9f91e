// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

// Bytes the program holds: the heap in use (glibc's count, mapped blocks included) and the
// resident set, after giving freed heap back so that neither counts memory no longer in use.
struct TMemory {
    double HeapBytes = 0;
    double ResidentBytes = 0;
    static TMemory Now() {
        malloc_trim(0);
        const struct mallinfo2 heap = mallinfo2();
        long pages = 0;
        long resident = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
                resident = 0;
            std::fclose(statm);
        }
        return {double(heap.uordblks + heap.hblkhd),
                double(resident) * double(sysconf(_SC_PAGESIZE))};
    }
};
