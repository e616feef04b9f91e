// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gst/GstPlaybin.h"

#include "core/media/MediaDevice.h"
#include "platform/gst/GstSupport.h"

#include <gst/video/videooverlay.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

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

constexpr GstClockTime StartLatency = 60 * GST_MSECOND;
// How long a preroll may take, while the file's ask for the next one waits, before the ask is
// let go (see TPlaybin::Load).
constexpr std::chrono::milliseconds AskDuringPreroll{100};

void CancelWaitingAsks(TPlaybinRelay& relay) {
    {
        std::lock_guard lock(relay.Lock);
        relay.HintPending = false;
        relay.HandoverPending = false;
        ++relay.AsksCancelled;
    }
    relay.HintSettled.notify_all();
}

// The decoder bin object sits inside, with a reference; nullptr outside every decoder bin.
GstObject* DecoderOf(GstObject* object) {
    GstObject* at = object ? GST_OBJECT(gst_object_ref(object)) : nullptr;
    while (at && std::strcmp(G_OBJECT_TYPE_NAME(at), "GstURIDecodeBin") != 0) {
        GstObject* parent = gst_object_get_parent(at);
        gst_object_unref(at);
        at = parent;
    }
    return at;
}

constexpr const char* OpenMark = "kestrova-open";

// The uri of the decoder bin object sits inside, and the open that made it; nullopt outside
// every decoder bin.
std::optional<std::pair<std::string, int>> DecoderOrigin(GstObject* object) {
    GstObject* decoder = DecoderOf(object);
    if (!decoder)
        return std::nullopt;
    gchar* uri = nullptr;
    g_object_get(decoder, "uri", &uri, nullptr);
    std::pair<std::string, int> origin{
        uri ? uri : "", GPOINTER_TO_INT(g_object_get_data(G_OBJECT(decoder), OpenMark))};
    g_free(uri);
    gst_object_unref(decoder);
    return origin;
}

// Connected to playbin's source-setup: each decoder bin is marked with the open it serves.
void MarkDecoder(GstElement*, GstElement* source, gpointer data) {
    TPlaybinRelay& relay = RelayOf(data);
    if (GstObject* decoder = gst_object_get_parent(GST_OBJECT(source))) {
        g_object_set_data(G_OBJECT(decoder), OpenMark, GINT_TO_POINTER(relay.Opens.load()));
        gst_object_unref(decoder);
    }
}

// A check, on the pipeline's clock, of the starts due by then; armed anew each time the pipeline
// starts playing, which makes the checks armed before stale.
struct TStartCheck {
    TRelayRef Relay;
    std::uint64_t Armed;
    int Number;
};

// Tells the starts up to number, unless the pipeline does not play (then its sink has not
// rendered their first samples: they are told when it plays again) or the check is stale. The
// listener's stamp is the one of the play that hears them.
gboolean OnStartCheck(GstClock*, GstClockTime, GstClockID, gpointer data) {
    const TStartCheck& check = *static_cast<TStartCheck*>(data);
    TPlaybinRelay& relay = *check.Relay;
    std::lock_guard lock(relay.Lock);
    if (!relay.Playing || check.Armed != relay.StartChecksArmed)
        return TRUE;
    while (!relay.DueStarts.empty() && relay.DueStarts.front().Number <= check.Number) {
        const int number = relay.DueStarts.front().Number;
        relay.DueStarts.pop_front();
        if (relay.Listener)
            relay.Listener->OnStreamStart(relay.Listener->Stamp(), number);
    }
    return TRUE;
}

void ForgetStartCheck(gpointer data) {
    delete static_cast<TStartCheck*>(data);
}

// Under relay's lock. Arms the check of due for when the sink renders its first sample: the end
// of the stream before it, plus the latency the sink renders with. A time already past is
// checked at once, from the clock's thread, in the order of the times. False without a clock.
bool ArmStartCheck(GstElement* pipeline, const TRelayRef& relay, const TDueStart& due) {
    GstClock* clock = gst_element_get_clock(pipeline);
    if (!clock)
        return false;
    GstClockTime latency = gst_pipeline_get_latency(GST_PIPELINE(pipeline));
    if (!GST_CLOCK_TIME_IS_VALID(latency))
        latency = 0;
    GstClockID heard = gst_clock_new_single_shot_id(clock, gst_element_get_base_time(pipeline) +
                                                               due.PreviousEnd + latency);
    const GstClockReturn result = gst_clock_id_wait_async(
        heard, &OnStartCheck, new TStartCheck{relay, relay->StartChecksArmed, due.Number},
        &ForgetStartCheck);
    gst_clock_id_unref(heard);
    gst_object_unref(clock);
    return result == GST_CLOCK_OK;
}

// Under relay's lock, for a stream that started: one that follows another while the pipeline
// plays, or while starts before it are still due, is told when the sink renders its first
// sample. False when it is to be told at once (an opened file's start).
bool DueWhenHeard(GstObject* source, const TRelayRef& relay, int number) {
    GstClockTime end = relay->PreviousEnd.exchange(GST_CLOCK_TIME_NONE);
    if (!GST_CLOCK_TIME_IS_VALID(end) && !relay->DueStarts.empty())
        end = relay->DueStarts.back().PreviousEnd;
    if (!GST_CLOCK_TIME_IS_VALID(end) || !GST_IS_PIPELINE(source) ||
        (!relay->Playing && relay->DueStarts.empty()))
        return false;
    relay->DueStarts.push_back({number, end});
    if (relay->Playing && !ArmStartCheck(GST_ELEMENT(source), relay, relay->DueStarts.back())) {
        relay->DueStarts.pop_back();
        return false;
    }
    return true;
}

// Under relay's lock: the pipeline plays again, so the starts still due are checked anew.
void RearmStartChecks(GstElement* pipeline, const TRelayRef& relay) {
    ++relay->StartChecksArmed;
    for (const TDueStart& due : relay->DueStarts)
        if (!ArmStartCheck(pipeline, relay, due)) {
            for (const TDueStart& left : relay->DueStarts)
                if (relay->Listener)
                    relay->Listener->OnStreamStart(relay->Listener->Stamp(), left.Number);
            relay->DueStarts.clear();
            return;
        }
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
        const auto from = DecoderOrigin(GST_MESSAGE_SRC(message));
        std::string text = TakeErrorText(gst_message_ref(message));
        std::lock_guard lock(relay.Lock);
        const bool queued = !relay.QueuedUri.empty() && from && from->first == relay.QueuedUri;
        // A decoder made before the open began (a file queued to follow the one that played)
        // may still fail as it is let go: that is not the opened file's failure.
        if (relay.Opening && from && from->second != relay.Opens.load())
            break;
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
        if (relay.Listener &&
            !DueWhenHeard(GST_MESSAGE_SRC(message), *static_cast<TRelayRef*>(data), number))
            relay.Listener->OnStreamStart(relay.Listener->Stamp(), number);
        break;
    }
    case GST_MESSAGE_STATE_CHANGED: {
        if (!GST_IS_PIPELINE(GST_MESSAGE_SRC(message)))
            break;
        GstState now = GST_STATE_NULL;
        gst_message_parse_state_changed(message, nullptr, &now, nullptr);
        std::lock_guard lock(relay.Lock);
        const bool playing = now == GST_STATE_PLAYING;
        if (playing && !relay.Playing)
            RearmStartChecks(GST_ELEMENT(GST_MESSAGE_SRC(message)), *static_cast<TRelayRef*>(data));
        relay.Playing = playing;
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
    std::unique_lock lock(relay.Lock);
    // The wait lets the lock go, so the device and the other streaming threads go on meanwhile.
    const std::uint64_t cancelled = relay.AsksCancelled;
    ++relay.AsksWaiting;
    relay.HintSettled.wait_for(lock, relay.HintWait,
                               [&relay] { return !relay.HintPending && !relay.HandoverPending; });
    --relay.AsksWaiting;
    if (relay.AsksCancelled != cancelled)
        return;
    if (!relay.Listener || relay.Opening || !relay.QueuedUri.empty())
        return;
    std::string uri = relay.Listener->NextUri(relay.StreamStarts.load() + 1);

    if (uri.empty())
        return;
    g_object_set(playbin, "uri", uri.c_str(), nullptr);
    relay.QueuedUri = std::move(uri);
    // The queued file asks in its turn, maybe before the device has taken it over.
    relay.HandoverPending = true;
}

constexpr const char* GainTags[] = {GST_TAG_TRACK_GAIN, GST_TAG_TRACK_PEAK, GST_TAG_ALBUM_GAIN,
                                    GST_TAG_ALBUM_PEAK, GST_TAG_REFERENCE_LEVEL};

// The gain tags of one tag event, added to what the stream gave before.
void KeepStreamGains(TPlaybinRelay& relay, const GstTagList* list) {
    std::lock_guard lock(relay.Lock);
    TPlaybinRelay::TStreamGains& kept = relay.StreamGains;
    std::optional<double>* fields[] = {&kept.TrackGain, &kept.TrackPeak, &kept.AlbumGain,
                                       &kept.AlbumPeak, &kept.ReferenceLevel};
    for (std::size_t i = 0; i < std::size(GainTags); ++i) {
        gdouble value = 0;
        if (gst_tag_list_get_double(list, GainTags[i], &value))
            *fields[i] = value;
    }
}

// What the gain stage is told of the playing stream: the gain every stream starts from (as a
// tag, given less the pre-amp the stage adds), with the stream's own tags over it unless
// ReplayGain is off.
GstTagList* GainsToApply(TPlaybinRelay& relay) {
    const double start = relay.StartGainDb.load();
    TPlaybinRelay::TStreamGains own;
    if (!relay.GainOff) {
        std::lock_guard lock(relay.Lock);
        own = relay.StreamGains;
    }
    // 89 dB is the reference level the gain stage assumes when a stream names none.
    return gst_tag_list_new(GST_TAG_TRACK_GAIN, own.TrackGain.value_or(start), GST_TAG_ALBUM_GAIN,
                            own.AlbumGain.value_or(start), GST_TAG_TRACK_PEAK,
                            own.TrackPeak.value_or(1.0), GST_TAG_ALBUM_PEAK,
                            own.AlbumPeak.value_or(1.0), GST_TAG_REFERENCE_LEVEL,
                            own.ReferenceLevel.value_or(89.0), nullptr);
}

// On the gain stage's input, a streaming thread. The stream's own gain tags never pass: they are
// kept, and the stage is told the gains that apply (GainsToApply) after each stream's segment,
// with each tag event and after every change of mode, before the next tags or samples.
GstPadProbeReturn OnGainInput(GstPad* pad, GstPadProbeInfo* info, gpointer data) {
    TPlaybinRelay& relay = RelayOf(data);
    GstEvent* event = (info->type & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM)
                          ? GST_PAD_PROBE_INFO_EVENT(info)
                          : nullptr;
    if (!event) {
        const GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        GstClockTime end = GST_BUFFER_PTS(buffer);
        if (GST_CLOCK_TIME_IS_VALID(end) && GST_BUFFER_DURATION_IS_VALID(buffer))
            end += GST_BUFFER_DURATION(buffer);
        if (GST_CLOCK_TIME_IS_VALID(relay.Segment.stop))
            end = std::min(end, relay.Segment.stop);
        const GstClockTime running =
            GST_CLOCK_TIME_IS_VALID(end) && relay.Segment.format == GST_FORMAT_TIME
                ? gst_segment_to_running_time(&relay.Segment, GST_FORMAT_TIME, end)
                : GST_CLOCK_TIME_NONE;
        if (GST_CLOCK_TIME_IS_VALID(running))
            relay.LastEnd = running;
    } else if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT) {
        gst_event_copy_segment(event, &relay.Segment);
    } else if (GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_STOP) {
        relay.LastEnd = GST_CLOCK_TIME_NONE;
    }
    if (event && GST_EVENT_TYPE(event) == GST_EVENT_STREAM_START) {
        {
            std::lock_guard lock(relay.Lock);
            relay.StreamGains = {};
        }
        relay.PreviousEnd = relay.LastEnd.exchange(GST_CLOCK_TIME_NONE);
        relay.StartGainDue = true;
        return GST_PAD_PROBE_OK;
    }
    if (relay.SendingStartGain)
        return GST_PAD_PROBE_OK;
    const bool tags = event && GST_EVENT_TYPE(event) == GST_EVENT_TAG;
    if (tags) {
        GstTagList* list = nullptr;
        gst_event_parse_tag(event, &list);
        KeepStreamGains(relay, list);
        GstTagList* kept = gst_tag_list_copy(list);
        for (const gchar* tag : GainTags)
            gst_tag_list_remove_tag(kept, tag);
        gst_event_unref(event);
        GST_PAD_PROBE_INFO_DATA(info) = gst_event_new_tag(kept);
        relay.GainDue = true;
    }
    if (!tags && event)
        return GST_PAD_PROBE_OK;
    const bool startDue = relay.StartGainDue.exchange(false);
    if (relay.GainDue.exchange(false) || startDue) {
        relay.SendingStartGain = true;
        gst_pad_send_event(pad, gst_event_new_tag(GainsToApply(relay)));
        relay.SendingStartGain = false;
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
    // A sound server's new stream takes a moment to start after the first sample is handed to
    // it; a play that starts the clock at once loses the file's first tens of milliseconds.
    // Rendering everything this much later keeps every file whole from its first sample.
    gst_pipeline_set_latency(GST_PIPELINE(FElement), StartLatency);
    try {
        // The level stages sit in the audio sink, after the queue playbin keeps ahead of it, so
        // that a change of level or of ReplayGain is heard at once; they live in the one
        // pipeline, so they hold across every change of file. playbin's own volume stays at 1
        // and the desktop's mixer is never touched. A sink set here serves every file, sound
        // only or not; playbin links it only for files that have sound.
        GstElement* filter =
            MakeSinkBin("audioconvert ! rgvolume name=gain ! rglimiter name=limiter ! audioconvert "
                        "dithering=none ! volume name=level ! " +
                        (audioSink == "auto" ? std::string("autoaudiosink") : audioSink));
        g_object_set(FElement, "audio-sink", filter, nullptr);
        if (videoSink != "auto")
            g_object_set(FElement, "video-sink", MakeSinkBin(videoSink), nullptr);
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
    g_signal_connect_data(FElement, "source-setup", G_CALLBACK(&MarkDecoder), new TRelayRef(FRelay),
                          &ForgetRelayClosure, GConnectFlags{});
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
        FRelay->HintPending = false;
        FRelay->HandoverPending = false;
        ++FRelay->AsksCancelled;
    }
    FRelay->HintSettled.notify_all();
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
                                          std::chrono::milliseconds wait, bool expectHint) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    TRelayRef relay = FRelay;
    return Run(
        [relay, path, uri, deadline, wait, expectHint](GstElement* element) -> std::string {
            {
                // An ask for a next file being answered now is done before the pipeline stops,
                // and from here on the asks of what played go unanswered.
                std::lock_guard lock(relay->Lock);
                relay->Opening = true;
                relay->OpenError.reset();
                relay->QueuedUri.clear();
            }
            // Whatever the pipeline played ends first, whether or not the new file opens.
            gst_element_set_state(element, GST_STATE_READY);
            if (std::string problem = NotARegularFile(path); !problem.empty()) {
                std::lock_guard lock(relay->Lock);
                relay->Opening = false;
                return problem;
            }
            {
                std::lock_guard lock(relay->Lock);
                // What the stopping stream reported is not the new file's.
                relay->OpenError.reset();
                ++relay->Opens;
                relay->LastEnd = GST_CLOCK_TIME_NONE;
                relay->PreviousEnd = GST_CLOCK_TIME_NONE;
                relay->DueStarts.clear();
                ++relay->StartChecksArmed;
                relay->HintPending = expectHint;
                relay->HandoverPending = false;
                relay->HintWait = wait;
            }
            g_object_set(element, "uri", uri.c_str(), nullptr);
            GstStateChangeReturn result = gst_element_set_state(element, GST_STATE_PAUSED);
            while (result == GST_STATE_CHANGE_ASYNC &&
                   std::chrono::steady_clock::now() < deadline) {
                const auto left = std::clamp<std::chrono::steady_clock::duration>(
                    deadline - std::chrono::steady_clock::now(),
                    std::chrono::steady_clock::duration::zero(), AskDuringPreroll);
                result = gst_element_get_state(
                    element, nullptr, nullptr,
                    static_cast<GstClockTime>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(left).count()));
                // A file with nothing in it asks for the next one before its end can preroll
                // the sink, so an ask that waits holds the preroll up: it is let go.
                bool asking = false;
                {
                    std::lock_guard lock(relay->Lock);
                    asking = relay->AsksWaiting > 0;
                }
                if (result == GST_STATE_CHANGE_ASYNC && asking)
                    CancelWaitingAsks(*relay);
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
            if (!failure.empty()) {
                CancelWaitingAsks(*relay);
                gst_element_set_state(element, GST_STATE_NULL);
            }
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
    FRelay->GainDue = true;
}

void TPlaybin::SetHintPending(bool pending, std::chrono::milliseconds wait) {
    {
        std::lock_guard lock(FRelay->Lock);
        FRelay->HintPending = pending;
        if (pending)
            FRelay->HintWait = wait;
    }
    if (!pending)
        FRelay->HintSettled.notify_all();
}

void TPlaybin::EndHandover() {
    {
        std::lock_guard lock(FRelay->Lock);
        FRelay->HandoverPending = false;
    }
    FRelay->HintSettled.notify_all();
}

void TPlaybin::CancelAsks() {
    CancelWaitingAsks(*FRelay);
}
