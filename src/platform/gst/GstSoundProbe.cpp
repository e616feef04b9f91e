// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gst/GstSoundProbe.h"

#include "platform/gst/GstSupport.h"

using namespace gstsupport;

namespace {

// A margin past the bounded wait, so that a slow preroll ends by its own time-out first.
constexpr std::chrono::milliseconds StuckMargin{500};

GstElement* MakeProbe() {
    GstElement* probe = gst_element_factory_make("playbin", nullptr);
    if (!probe)
        return nullptr;
    gst_object_ref_sink(probe);
    g_object_set(probe, "audio-sink", gst_element_factory_make("fakesink", nullptr), "video-sink",
                 gst_element_factory_make("fakesink", nullptr), nullptr);
    g_signal_connect(probe, "source-setup", G_CALLBACK(&OnSourceSetup), nullptr);
    return probe;
}

// Prerolls uri on probe and leaves it ready for the next look: READY keeps the pipeline's
// elements (taking it to NULL and back leaves memory behind each time), NULL resets a failed
// decoder bin, which would fail the next file too.
std::string Look(GstElement* probe, const std::string& uri, std::chrono::milliseconds wait) {
    g_object_set(probe, "uri", uri.c_str(), nullptr);
    GstStateChangeReturn state = gst_element_set_state(probe, GST_STATE_PAUSED);
    if (state == GST_STATE_CHANGE_ASYNC)
        state = gst_element_get_state(probe, nullptr, nullptr,
                                      MsToClock(static_cast<int>(wait.count())));
    std::string problem;
    GstBus* bus = gst_element_get_bus(probe);
    if (GstMessage* error = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR))
        problem = TakeErrorText(error);
    else if (state != GST_STATE_CHANGE_SUCCESS && state != GST_STATE_CHANGE_NO_PREROLL)
        problem = "The file did not become ready in time.";
    gint audios = 0;
    gint videos = 0;
    g_object_get(probe, "n-audio", &audios, "n-video", &videos, nullptr);
    if (problem.empty() && (audios == 0 || videos > 0))
        problem = "The file is not sound only.";
    gst_element_set_state(probe, problem.empty() ? GST_STATE_READY : GST_STATE_NULL);
    // Nobody reads the bus between looks: what this look left on it goes now.
    gst_bus_set_flushing(bus, TRUE);
    gst_bus_set_flushing(bus, FALSE);
    gst_object_unref(bus);
    return problem;
}

} // namespace

TSoundProbe::~TSoundProbe() {
    if (!FElement)
        return;
    ReleaseElementBounded(FElement);
}

std::string TSoundProbe::Check(const std::string& path, const std::string& uri,
                               std::chrono::milliseconds wait) {
    if (!FElement) {
        FElement = MakeProbe();
        if (!FElement)
            return "GStreamer's playbin element is not installed.";
        ++FBuilt;
    }
    auto* element = static_cast<GstElement*>(gst_object_ref(FElement));
    std::optional<std::string> result = RunBounded(
        [element, path, uri, wait] {
            // Looking at the file can block too (a folder on a server that does not answer).
            if (std::string problem = NotARegularFile(path); !problem.empty())
                return problem;
            return Look(element, uri, wait);
        },
        [element] {
            gst_element_set_state(element, GST_STATE_NULL);
            gst_object_unref(element);
        },
        wait + StuckMargin);
    if (result) {
        gst_object_unref(element);
        return *result;
    }
    // The thread stuck in it holds the reference it was given and lets it go when it returns.
    gst_object_unref(FElement);
    FElement = nullptr;
    return "The file did not answer in time.";
}
