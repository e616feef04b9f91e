#include "platform/media/GstMediaDevice.h"

#include <QObject>

#include <gst/gst.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <mutex>

namespace {

constexpr GstClockTime MsToClock(int ms) {
    return static_cast<GstClockTime>(ms) * GST_MSECOND;
}

int ClockToMs(gint64 time) {
    if (time <= 0)
        return 0;
    return static_cast<int>(std::min<gint64>((time + GST_MSECOND / 2) / GST_MSECOND, INT_MAX));
}

// Waits a stopped or seeking medium may take to settle before the call returns regardless.
constexpr GstClockTime SettleWait = 2 * GST_SECOND;

void NeverChoose(const char* feature) {
    if (GstPluginFeature* found = gst_registry_lookup_feature(gst_registry_get(), feature)) {
        gst_plugin_feature_set_rank(found, GST_RANK_NONE);
        gst_object_unref(found);
    }
}

void InitialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        gst_init(nullptr, nullptr);
        // The AIFF parser stalls in preroll now and then once other files were opened in the
        // process; without it, the libav demuxer takes AIFF and opens it every time.
        NeverChoose("aiffparse");
        // A DirectFB sink takes over the console framebuffer and crashes under X; a desktop
        // player shows video in a window, through the X, GL or Wayland sinks.
        NeverChoose("dfbvideosink");
    });
}

// The error's text, or fallback when there is none; the error is freed.
std::string TakeText(GError*& error, const char* fallback) {
    std::string text = error && error->message ? error->message : fallback;
    g_clear_error(&error);
    return text;
}

std::string TakeErrorText(GstMessage* message) {
    GError* error = nullptr;
    gst_message_parse_error(message, &error, nullptr);
    gst_message_unref(message);
    return TakeText(error, "Unknown media error.");
}

GstElement* MakeSink(const std::string& description) {
    GError* error = nullptr;
    GstElement* sink = gst_parse_launch(description.c_str(), &error);
    if (error) {
        if (sink)
            gst_object_unref(sink);
        throw EMCIDeviceError(TakeText(error, "The sink cannot be made."));
    }
    return sink;
}

} // namespace

struct GstMediaDevice::TImpl {
    enum TStreamEvent { EndOfStream, StreamError };

    std::string AudioSink;
    std::string VideoSink;
    GstElement* Pipeline = nullptr;
    GstBus* Bus = nullptr;
    int LengthMs = 0;
    bool Playing = false;
    bool AtEnd = false;
    // Bumped by every play, stop, seek and close. Streaming threads stamp each event with the
    // value they see, so an end that belongs to an earlier play is recognised and dropped.
    std::atomic<quint64> Generation{0};
    TNoticeSink Sink;
    // Lives on the GUI thread: queued calls to it are how streaming threads reach that thread,
    // and its destruction discards whatever is still queued.
    QObject Context;

    static GstBusSyncReply OnBusMessage(GstBus*, GstMessage* message, gpointer data) {
        auto* impl = static_cast<TImpl*>(data);
        const GstMessageType type = GST_MESSAGE_TYPE(message);
        if (type == GST_MESSAGE_EOS || type == GST_MESSAGE_ERROR) {
            const quint64 stamp = impl->Generation.load();
            const TStreamEvent event = type == GST_MESSAGE_EOS ? EndOfStream : StreamError;
            QMetaObject::invokeMethod(
                &impl->Context, [impl, stamp, event] { impl->OnStreamEvent(stamp, event); },
                Qt::QueuedConnection);
        }
        gst_message_unref(message);
        return GST_BUS_DROP;
    }

    void OnStreamEvent(quint64 stamp, TStreamEvent event) {
        if (!Playing || stamp != Generation.load())
            return;
        Interrupt();
        if (event == EndOfStream)
            AtEnd = true;
        gst_element_set_state(Pipeline, GST_STATE_PAUSED);
        if (Sink)
            Sink(event == EndOfStream ? nvSuccessful : nvFailure);
    }

    // Ends the pending play, if any, so that nothing stamped before now is delivered for it.
    // Returns whether a play was pending.
    bool Interrupt() {
        ++Generation;
        const bool wasPlaying = Playing;
        Playing = false;
        return wasPlaying;
    }

    // Notices of interrupted plays arrive like every other notice: later, from the event loop.
    void Post(TMPNotifyValues value) {
        QMetaObject::invokeMethod(
            &Context,
            [this, value] {
                if (Sink)
                    Sink(value);
            },
            Qt::QueuedConnection);
    }

    void SeekTo(GstClockTime position) {
        gst_element_seek_simple(
            Pipeline, GST_FORMAT_TIME,
            static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
            static_cast<gint64>(position));
    }

    void Release() {
        gst_element_set_state(Pipeline, GST_STATE_NULL);
        gst_bus_set_sync_handler(Bus, nullptr, nullptr, nullptr);
        gst_object_unref(Bus);
        gst_object_unref(Pipeline);
        Bus = nullptr;
        Pipeline = nullptr;
        LengthMs = 0;
        AtEnd = false;
    }

    // An open that failed: nothing stays open, and the device's text goes to the caller.
    [[noreturn]] void Fail(const std::string& text) {
        Release();
        throw EMCIDeviceError(text);
    }

    // The open's failure text: the error the pipeline posted, which may reach the bus a little
    // after the state change reported the failure.
    std::string FailureText(GstStateChangeReturn result) {
        const GstClockTime wait = result == GST_STATE_CHANGE_FAILURE ? 500 * GST_MSECOND : 0;
        if (GstMessage* error = gst_bus_timed_pop_filtered(Bus, wait, GST_MESSAGE_ERROR))
            return TakeErrorText(error);
        return result == GST_STATE_CHANGE_ASYNC ? "The medium did not become ready in time."
                                                : "The medium cannot be played.";
    }
};

GstMediaDevice::GstMediaDevice(std::string audioSink, std::string videoSink)
    : FImpl(std::make_unique<TImpl>()) {
    InitialiseOnce();
    FImpl->AudioSink = std::move(audioSink);
    FImpl->VideoSink = std::move(videoSink);
}

GstMediaDevice::~GstMediaDevice() {
    Close();
}

void GstMediaDevice::SetNoticeSink(TNoticeSink sink) {
    FImpl->Sink = std::move(sink);
}

void GstMediaDevice::Open(const std::string& path) {
    Close();
    TImpl& impl = *FImpl;
    if (path.empty())
        throw EMCIDeviceError("No file name was given.");

    GError* error = nullptr;
    gchar* uri = gst_filename_to_uri(path.c_str(), &error);
    if (!uri)
        throw EMCIDeviceError(TakeText(error, "The file name is not valid."));
    GstElement* pipeline = gst_element_factory_make("playbin", nullptr);
    if (!pipeline) {
        g_free(uri);
        throw EMCIDeviceError("GStreamer's playbin element is not installed.");
    }
    g_object_set(pipeline, "uri", uri, nullptr);
    g_free(uri);
    impl.Pipeline = pipeline;
    impl.Bus = gst_element_get_bus(pipeline);
    try {
        // playbin makes its own automatic sinks, and only for the streams a file has; a sink
        // set here is made for every file, sound only or not.
        if (impl.AudioSink != AutomaticSink)
            g_object_set(pipeline, "audio-sink", MakeSink(impl.AudioSink), nullptr);
        if (impl.VideoSink != AutomaticSink)
            g_object_set(pipeline, "video-sink", MakeSink(impl.VideoSink), nullptr);
    } catch (...) {
        impl.Release();
        throw;
    }

    GstStateChangeReturn result = gst_element_set_state(pipeline, GST_STATE_PAUSED);
    if (result == GST_STATE_CHANGE_ASYNC)
        result = gst_element_get_state(pipeline, nullptr, nullptr, MsToClock(OpenWaitMs));
    if (result == GST_STATE_CHANGE_FAILURE || result == GST_STATE_CHANGE_ASYNC)
        impl.Fail(impl.FailureText(result));
    // From here on the streaming threads report through the handler; whatever they posted
    // before it was in place is still queued and read now, so no error slips between the two.
    gst_bus_set_sync_handler(impl.Bus, &TImpl::OnBusMessage, &impl, nullptr);
    while (GstMessage* message = gst_bus_pop(impl.Bus)) {
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
            impl.Fail(TakeErrorText(message));
        gst_message_unref(message);
    }
    gint64 duration = 0;
    impl.LengthMs =
        gst_element_query_duration(pipeline, GST_FORMAT_TIME, &duration) ? ClockToMs(duration) : 0;
}

void GstMediaDevice::Close() {
    TImpl& impl = *FImpl;
    if (!impl.Pipeline)
        return;
    if (impl.Interrupt())
        impl.Post(nvAborted);
    impl.Release();
}

int GstMediaDevice::Length() const {
    return FImpl->LengthMs;
}

int GstMediaDevice::Position() const {
    const TImpl& impl = *FImpl;
    if (!impl.Pipeline)
        return 0;
    if (impl.AtEnd)
        return impl.LengthMs;
    gint64 position = 0;
    if (!gst_element_query_position(impl.Pipeline, GST_FORMAT_TIME, &position))
        return 0;
    const int ms = ClockToMs(position);
    return impl.LengthMs > 0 ? std::min(ms, impl.LengthMs) : ms;
}

void GstMediaDevice::Seek(int ms) {
    TImpl& impl = *FImpl;
    if (!impl.Pipeline)
        return;
    if (impl.Interrupt())
        impl.Post(nvAborted);
    ms = std::max(ms, 0);
    if (impl.LengthMs > 0)
        ms = std::min(ms, impl.LengthMs);
    gst_element_set_state(impl.Pipeline, GST_STATE_PAUSED);
    impl.SeekTo(MsToClock(ms));
    gst_element_get_state(impl.Pipeline, nullptr, nullptr, SettleWait);
    impl.AtEnd = impl.LengthMs > 0 && ms >= impl.LengthMs;
}

TMPModes GstMediaDevice::Mode() const {
    if (!FImpl->Pipeline)
        return mpNotReady;
    return FImpl->Playing ? mpPlaying : mpStopped;
}

void GstMediaDevice::Play() {
    TImpl& impl = *FImpl;
    if (!impl.Pipeline)
        throw EMCIDeviceError("No medium is open.");
    if (impl.Interrupt())
        impl.Post(nvSuperseded);
    if (impl.AtEnd) {
        impl.SeekTo(0);
        impl.AtEnd = false;
    }
    impl.Playing = true;
    gst_element_set_state(impl.Pipeline, GST_STATE_PLAYING);
}

void GstMediaDevice::Stop() {
    TImpl& impl = *FImpl;
    if (!impl.Pipeline || !impl.Interrupt())
        return;
    gst_element_set_state(impl.Pipeline, GST_STATE_PAUSED);
    gst_element_get_state(impl.Pipeline, nullptr, nullptr, SettleWait);
    impl.Post(nvAborted);
}
