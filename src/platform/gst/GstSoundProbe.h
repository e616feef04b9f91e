// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The look at a hinted file, on a playbin of its own kept from one look to the next.
#include <gst/gst.h>

#include <chrono>
#include <string>

// Tells whether files play as sound only, on one playbin kept across looks: a playbin built and
// let go for each look leaves about 4 KB behind inside GStreamer every time, which a gapless
// hint at every change of entry would add up without end. GUI thread, one look at a time.
class TSoundProbe {
public:
    // Builds nothing yet; the first look builds the playbin.
    TSoundProbe() = default;
    // Lets the playbin go, waiting a bounded time for it.
    ~TSoundProbe();
    TSoundProbe(const TSoundProbe&) = delete;
    TSoundProbe& operator=(const TSoundProbe&) = delete;

    // Whether path plays as sound only: empty if so, else why not. Waits at most wait (plus a
    // margin); a look that does not finish by then gives its playbin up to the thread stuck in
    // it, and the next look builds a new one. Never raises.
    std::string Check(const std::string& path, const std::string& uri,
                      std::chrono::milliseconds wait);

    // How many playbins the looks have built so far: one after any number of looks that
    // finished in time.
    int PlaybinsBuilt() const { return FBuilt; }

private:
    GstElement* FElement = nullptr;
    int FBuilt = 0;
};
