// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gst/GstPlaybin.h"

#include "core/media/MediaDevice.h"
#include "platform/gst/GstSupport.h"

#include <gst/video/videooverlay.h>

#include <cstring>

using namespace gstsupport;

namespace {

using TRelayRef = std::shared_ptr<TPlaybinRelay>;

TPlaybinRelay& RelayOf(gpointer data) {
    return **static_cast<TRelayRef*>(data);
}

void ForgetRelay(gpointer data) {
    delete static_cast<TRelayRef*>(data);
}

void ForgetRelayClosure(gpointer data, GClosure*) {
    ForgetRelay(data);
}

// A margin past the bounded wait, so that a slow preroll ends by its own time-out, as a failed
// open, before the pipeline counts as stuck.
constexpr std::chrono::milliseconds StuckMargin{500};

// Whether object sits inside the decoder bin that reads uri.
bool FromUri(GstObject* object, const std::string& uri) {
    bool found = false;
    GstObject* at = object ? GST_OBJECT(gst_object_ref(object)) : nullptr;
    while (at && !found) {
        if (std::strcmp(G_OBJECT_TYPE_NAME(at), "GstURIDecodeBin") == 0) {
            gchar* own = nullptr;
            g_object_get(at, "uri", &own, nullptr);
            found = own && uri == own;
            g_free(own);
        }
        GstObject* parent = gst_object_get_parent(at);
        gst_object_unref(at);
        at = parent;
    }
    if (at)
        gst_object_unref(at);
    return found;
}

GstBusSyncReply OnBusMessage(GstBus*, GstMessage* message, gpointer data) {
    TPlaybinRelay& relay = RelayOf(data);
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ELEMENT:
        // Asked on a streaming thread, just before the sink would open a window of its own.
        if (gst_is_video_overlay_prepare_window_handle_message(message)) {
            if (const std::uintptr_t window = relay.VideoWindow.load())
                gst_video_overlay_set_window_handle(GST_VIDEO_OVERLAY(GST_MESSAGE_SRC(message)),
                                                    static_cast<guintptr>(window));
        }
        break;
    case GST_MESSAGE_ERROR: {
        const bool queued = [&] {
            std::lock_guard lock(relay.Lock);
            return !relay.QueuedUri.empty() && FromUri(GST_MESSAGE_SRC(message), relay.QueuedUri);
        }();
        std::string text = TakeErrorText(gst_message_ref(message));
        std::lock_guard lock(relay.Lock);
        if (relay.Opening) {
            if (!relay.OpenError)
                relay.OpenError = std::move(text);
            relay.ErrorCame.notify_all();
        } else if (relay.Listener) {
            if (queued)
                relay.Listener->OnQueuedFailed();
            else
                relay.Listener->OnStreamError(relay.Listener->Stamp(), std::move(text));
        }
        break;
    }
    case GST_MESSAGE_EOS: {
        std::lock_guard lock(relay.Lock);
        if (relay.Listener && !relay.Opening)
            relay.Listener->OnEndOfStream(relay.Listener->Stamp());
        break;
    }
    case GST_MESSAGE_STREAM_START: {
        std::lock_guard lock(relay.Lock);
        const int number = ++relay.StreamStarts;
        // The queued file is the playing one now: its errors are the playing file's.
        relay.QueuedUri.clear();
        if (relay.Listener)
            relay.Listener->OnStreamStart(relay.Listener->Stamp(), number);
        break;
    }
    default:
        break;
    }
    gst_message_unref(message);
    return GST_BUS_DROP;
}

// A streaming thread; only hands over a uri the device has made ready.
void OnAboutToFinish(GstElement* playbin, gpointer data) {
    TPlaybinRelay& relay = RelayOf(data);
    std::lock_guard lock(relay.Lock);
    if (!relay.Listener || relay.Opening || !relay.QueuedUri.empty())
        return;
    std::string uri = relay.Listener->NextUri(relay.StreamStarts.load() + 1);
    if (uri.empty())
        return;
    g_object_set(playbin, "uri", uri.c_str(), nullptr);
    relay.QueuedUri = std::move(uri);
}

// On the gain stage's input, a streaming thread: the gain every stream starts from, sent after
// its segment and before its own tags or samples, and, with ReplayGain off, no gain tags.
GstPadProbeReturn OnGainInput(GstPad* pad, GstPadProbeInfo* info, gpointer data) {
    TPlaybinRelay& relay = RelayOf(data);
    GstEvent* event = (info->type & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM)
                          ? GST_PAD_PROBE_INFO_EVENT(info)
                          : nullptr;
    if (event && GST_EVENT_TYPE(event) == GST_EVENT_STREAM_START) {
        relay.StartGainDue = true;
        return GST_PAD_PROBE_OK;
    }
    if (relay.SendingStartGain)
        return GST_PAD_PROBE_OK;
    const bool tags = event && GST_EVENT_TYPE(event) == GST_EVENT_TAG;
    if ((tags || !event) && relay.StartGainDue.exchange(false)) {
        const double gain = relay.StartGainDb.load();
        GstTagList* start =
            gst_tag_list_new(GST_TAG_TRACK_GAIN, gain, GST_TAG_ALBUM_GAIN, gain, GST_TAG_TRACK_PEAK,
                             1.0, GST_TAG_ALBUM_PEAK, 1.0, nullptr);
        relay.SendingStartGain = true;
        gst_pad_send_event(pad, gst_event_new_tag(start));
        relay.SendingStartGain = false;
    }
    if (tags && relay.GainOff) {
        GstTagList* list = nullptr;
        gst_event_parse_tag(event, &list);
        GstTagList* kept = gst_tag_list_copy(list);
        for (const gchar* tag : {GST_TAG_TRACK_GAIN, GST_TAG_TRACK_PEAK, GST_TAG_ALBUM_GAIN,
                                 GST_TAG_ALBUM_PEAK, GST_TAG_REFERENCE_LEVEL})
            gst_tag_list_remove_tag(kept, tag);
        gst_event_unref(event);
        GST_PAD_PROBE_INFO_DATA(info) = gst_event_new_tag(kept);
    }
    return GST_PAD_PROBE_OK;
}

} // namespace

TPlaybin::TPlaybin(const std::string& audioSink, const std::string& videoSink,
                   TPlaybinListener& listener)
    : FRelay(std::make_shared<TPlaybinRelay>()) {
    FElement = gst_element_factory_make("playbin", nullptr);
    if (!FElement)
        throw EMCIDeviceError("GStreamer's playbin element is not installed.");
    gst_object_ref_sink(FElement);
    try {
        // playbin makes its own automatic sinks, and only for the streams a file has; a sink
        // set here serves every file, sound only or not.
        if (audioSink != "auto")
            g_object_set(FElement, "audio-sink", MakeSinkBin(audioSink), nullptr);
        if (videoSink != "auto")
            g_object_set(FElement, "video-sink", MakeSinkBin(videoSink), nullptr);
        // The level stages live in the one pipeline, so they hold across every change of file;
        // playbin's own volume stays at 1 and the desktop's mixer is never touched.
        GstElement* filter = MakeSinkBin("audioconvert ! rgvolume name=gain ! rglimiter "
                                         "name=limiter ! audioconvert dithering=none ! volume "
                                         "name=level");
        g_object_set(FElement, "audio-filter", filter, nullptr);
        FGain = gst_bin_get_by_name(GST_BIN(filter), "gain");
        FLimiter = gst_bin_get_by_name(GST_BIN(filter), "limiter");
        FVolume = gst_bin_get_by_name(GST_BIN(filter), "level");
    } catch (...) {
        gst_object_unref(FElement);
        throw;
    }
    FRelay->Listener = &listener;
    GstPad* gainInput = gst_element_get_static_pad(FGain, "sink");
    gst_pad_add_probe(gainInput,
                      static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM |
                                                   GST_PAD_PROBE_TYPE_BUFFER),
                      &OnGainInput, new TRelayRef(FRelay), &ForgetRelay);
    gst_object_unref(gainInput);
    g_signal_connect(FElement, "source-setup", G_CALLBACK(&OnSourceSetup), nullptr);
    g_signal_connect_data(FElement, "about-to-finish", G_CALLBACK(&OnAboutToFinish),
                          new TRelayRef(FRelay), &ForgetRelayClosure, GConnectFlags{});
    GstBus* bus = gst_element_get_bus(FElement);
    gst_bus_set_sync_handler(bus, &OnBusMessage, new TRelayRef(FRelay), &ForgetRelay);
    gst_object_unref(bus);
}

TPlaybin::~TPlaybin() {
    for (GstElement* element : {FGain, FLimiter, FVolume})
        if (element)
            gst_object_unref(element);
    {
        std::lock_guard lock(FRelay->Lock);
        FRelay->Listener = nullptr;
    }
    if (!FStuck) {
        ReleaseElementBounded(FElement);
        return;
    }
    // The thread that is stuck in it holds a reference and lets it go when it returns.
    gst_object_unref(FElement);
}

std::optional<std::string> TPlaybin::Run(std::function<std::string(GstElement*)> work,
                                         std::chrono::milliseconds wait) {
    if (FStuck)
        return std::nullopt;
    auto* element = static_cast<GstElement*>(gst_object_ref(FElement));
    std::optional<std::string> result =
        RunBounded([element, work = std::move(work)] { return work(element); },
                   [element] {
                       gst_element_set_state(element, GST_STATE_NULL);
                       gst_object_unref(element);
                   },
                   wait + StuckMargin);
    if (result)
        gst_object_unref(element);
    else
        FStuck = true;
    return result;
}

std::optional<std::string> TPlaybin::Load(const std::string& path, const std::string& uri,
                                          std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    TRelayRef relay = FRelay;
    return Run(
        [relay, path, uri, deadline](GstElement* element) -> std::string {
            if (std::string problem = NotARegularFile(path); !problem.empty())
                return problem;
            gst_element_set_state(element, GST_STATE_READY);
            {
                std::lock_guard lock(relay->Lock);
                relay->Opening = true;
                relay->OpenError.reset();
                relay->QueuedUri.clear();
            }
            g_object_set(element, "uri", uri.c_str(), nullptr);
            GstStateChangeReturn result = gst_element_set_state(element, GST_STATE_PAUSED);
            if (result == GST_STATE_CHANGE_ASYNC) {
                const auto left = std::max(deadline - std::chrono::steady_clock::now(),
                                           std::chrono::steady_clock::duration::zero());
                result = gst_element_get_state(
                    element, nullptr, nullptr,
                    static_cast<GstClockTime>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(left).count()));
            }
            std::string failure;
            {
                std::unique_lock lock(relay->Lock);
                // The error can reach the bus a little after the state change failed.
                if (result == GST_STATE_CHANGE_FAILURE)
                    relay->ErrorCame.wait_for(lock, std::chrono::milliseconds(500),
                                              [&relay] { return relay->OpenError.has_value(); });
                if (relay->OpenError)
                    failure = *relay->OpenError;
                else if (result == GST_STATE_CHANGE_ASYNC)
                    failure = "The medium did not become ready in time.";
                else if (result == GST_STATE_CHANGE_FAILURE)
                    failure = "The medium cannot be played.";
                relay->Opening = false;
            }
            // READY keeps the failed decoder bin, which fails the next file too; NULL resets it.
            if (!failure.empty())
                gst_element_set_state(element, GST_STATE_NULL);
            return failure;
        },
        wait);
}

bool TPlaybin::Unload(std::chrono::milliseconds wait) {
    return Run(
               [](GstElement* element) {
                   gst_element_set_state(element, GST_STATE_READY);
                   return std::string();
               },
               wait)
        .has_value();
}

int TPlaybin::DurationMs() const {
    gint64 duration = 0;
    return gst_element_query_duration(FElement, GST_FORMAT_TIME, &duration) ? ClockToMs(duration)
                                                                            : 0;
}

int TPlaybin::PositionMs() const {
    gint64 position = 0;
    return gst_element_query_position(FElement, GST_FORMAT_TIME, &position) ? ClockToMs(position)
                                                                            : 0;
}

bool TPlaybin::HasVideo() const {
    gint videos = 0;
    g_object_get(FElement, "n-video", &videos, nullptr);
    return videos > 0;
}

void TPlaybin::SetLevel(double linear, bool muted) {
    g_object_set(FVolume, "volume", linear, "mute", muted ? TRUE : FALSE, nullptr);
}

void TPlaybin::SetGain(TReplayGainMode mode, double preAmpDb, double fallbackDb) {
    const bool off = mode == TReplayGainMode::Off;
    if (off) {
        preAmpDb = 0;
        fallbackDb = 0;
    }
    g_object_set(FGain, "album-mode", mode == TReplayGainMode::Track ? FALSE : TRUE, "pre-amp",
                 preAmpDb, "fallback-gain", fallbackDb, nullptr);
    g_object_set(FLimiter, "enabled", off ? FALSE : TRUE, nullptr);
    FRelay->GainOff = off;
    FRelay->StartGainDb = fallbackDb - preAmpDb;
}
