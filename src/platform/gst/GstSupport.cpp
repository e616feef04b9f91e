// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gst/GstSupport.h"

#include "core/fs/FindFile.h"
#include "core/media/MediaDevice.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace gstsupport {

namespace {

// Rank none takes the feature out of automatic selection, while it can still be made by name. A
// feature that is not installed is not found, and nothing happens. The lookup hands over a
// reference, which is dropped here.
void NeverChoose(const char* feature) {
    if (GstPluginFeature* found = gst_registry_lookup_feature(gst_registry_get(), feature)) {
        gst_plugin_feature_set_rank(found, GST_RANK_NONE);
        gst_object_unref(found);
    }
}

// Reads twelve bytes: "FORM", four bytes of size that are skipped, then the form type at offset 8.
// A file shorter than that, or one that cannot be opened, fails the read and counts as not AIFF.
bool IsAiff(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    char header[12] = {};
    if (!file.read(header, sizeof header))
        return false;
    return std::memcmp(header, "FORM", 4) == 0 &&
           (std::memcmp(header + 8, "AIFF", 4) == 0 || std::memcmp(header + 8, "AIFC", 4) == 0);
}

// Answers the scheduling query of the element after the source: push mode only.
GstPadProbeReturn OfferPushOnly(GstPad*, GstPadProbeInfo* info, gpointer) {
    GstQuery* query = GST_PAD_PROBE_INFO_QUERY(info);
    if (GST_QUERY_TYPE(query) != GST_QUERY_SCHEDULING)
        return GST_PAD_PROBE_OK;
    // Seekable, at least 1 byte a read, no upper limit (-1) and no alignment. Push is the one mode
    // added, and HANDLED sends this answer back without asking the source, which might offer pull
    // mode.
    gst_query_set_scheduling(query, GST_SCHEDULING_FLAG_SEEKABLE, 1, -1, 0);
    gst_query_add_scheduling_mode(query, GST_PAD_MODE_PUSH);
    return GST_PAD_PROBE_HANDLED;
}

// Shared by the waiting caller and the worker thread. Lock guards Finished, Abandoned and Result;
// Work runs outside it.
struct TBoundedTask {
    std::function<std::string()> Work;
    std::function<void()> WhenAbandoned;
    std::mutex Lock;
    std::condition_variable Done;
    bool Finished = false;
    bool Abandoned = false;
    std::string Result;
};

} // namespace

void InitialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Must come first: the registry that NeverChoose searches is filled by it.
        gst_init(nullptr, nullptr);
        // A DirectFB sink takes over the console framebuffer and crashes under X; a desktop
        // player shows video in a window, through the X, GL or Wayland sinks.
        NeverChoose("dfbvideosink");
    });
}

int ClockToMs(gint64 time) {
    if (time <= 0)
        return 0;
    // Rounds to the nearest millisecond: 1,499,999 ns gives 1 and 1,500,000 ns gives 2. Longer
    // times than an int can hold stop at INT_MAX.
    return static_cast<int>(std::min<gint64>((time + GST_MSECOND / 2) / GST_MSECOND, INT_MAX));
}

std::string ToUri(const std::string& path) {
    GError* error = nullptr;
    gchar* uri = gst_filename_to_uri(path.c_str(), &error);
    if (!uri)
        throw EMCIDeviceError(TakeText(error, "The file name is not valid."));
    std::string text = uri;
    g_free(uri);
    return text;
}

// The clock adds up all threads of the process, so it can run faster than real time.
double ProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::string TakeText(GError*& error, const char* fallback) {
    // The text is copied before the error that owns it is freed; the caller's pointer is null
    // afterwards.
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

GstElement* MakeSinkBin(const std::string& description) {
    GError* error = nullptr;
    GstElement* sink = gst_parse_bin_from_description(description.c_str(), TRUE, &error);
    // The parser can return an element and an error together; that counts as a failure too, and
    // the element is dropped.
    if (error || !sink) {
        if (sink)
            gst_object_unref(sink);
        throw EMCIDeviceError(TakeText(error, "The sink cannot be made."));
    }
    return sink;
}

std::string NotARegularFile(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file passes.
    if (stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? "Resource not found." : std::strerror(errno);
    if (S_ISREG(info.st_mode))
        return {};
    if (S_ISDIR(info.st_mode))
        return "The path names a folder, not a file.";
    if (S_ISFIFO(info.st_mode))
        return "The path names a pipe, not a file.";
    if (S_ISSOCK(info.st_mode))
        return "The path names a socket, not a file.";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return "The path names a device, not a file.";
    return "The path does not name a file.";
}

TReachablePath::TReachablePath(const std::string& path) : FPath(path) {
    // PATH_MAX counts the terminating null: a path of that many bytes is already refused.
    const std::size_t slash = path.rfind('/');
    if (path.size() < PATH_MAX || slash == std::string::npos || slash + 1 == path.size())
        return;
    FFolder =
        OpenFolder(slash == 0 ? std::string("/") : path.substr(0, slash), O_RDONLY | O_CLOEXEC);
    // With descriptor 7, "/long/folder/name" becomes "/proc/self/fd/7/name". It works only while
    // the descriptor is open, hence the close in the destructor.
    if (FFolder >= 0)
        FPath = "/proc/self/fd/" + std::to_string(FFolder) + path.substr(slash);
}

TReachablePath::~TReachablePath() {
    if (FFolder >= 0)
        ::close(FFolder);
}

void OnSourceSetup(GstElement*, GstElement* source, gpointer) {
    // Sources that do not read a named file may lack this property, and are left alone.
    if (!g_object_class_find_property(G_OBJECT_GET_CLASS(source), "location"))
        return;
    gchar* location = nullptr;
    g_object_get(source, "location", &location, nullptr);
    const bool aiff = location && IsAiff(location);
    g_free(location);
    if (!aiff)
        return;
    if (GstPad* pad = gst_element_get_static_pad(source, "src")) {
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_QUERY_UPSTREAM, &OfferPushOnly, nullptr, nullptr);
        gst_object_unref(pad);
    }
}

std::optional<std::string> RunBounded(std::function<std::string()> work,
                                      std::function<void()> whenAbandoned,
                                      std::chrono::milliseconds wait) {
    auto task = std::make_shared<TBoundedTask>();
    task->Work = std::move(work);
    task->WhenAbandoned = std::move(whenAbandoned);
    try {
        std::thread([task] {
            std::string result = task->Work();
            std::unique_lock lock(task->Lock);
            task->Finished = true;
            task->Result = std::move(result);
            // Read under the same lock that sets Finished, so either the caller gets the result or
            // this thread sees Abandoned and cleans up, never both.
            const bool abandoned = task->Abandoned;
            lock.unlock();
            task->Done.notify_all();
            if (abandoned && task->WhenAbandoned)
                task->WhenAbandoned();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the work is done here, unbounded, rather than not at all; a
        // pipeline let go from a destructor must not end the program instead.
        return task->Work();
    }
    std::unique_lock lock(task->Lock);
    // The condition is checked before waiting, so work that finished early is not missed.
    if (!task->Done.wait_for(lock, wait, [&task] { return task->Finished; })) {
        task->Abandoned = true;
        return std::nullopt;
    }
    return std::move(task->Result);
}

// The caller must not use element afterwards, even after a time-out. No abandon step is needed,
// since the work itself drops the reference, however late.
void ReleaseElementBounded(GstElement* element) {
    RunBounded(
        [element] {
            gst_element_set_state(element, GST_STATE_NULL);
            gst_object_unref(element);
            return std::string();
        },
        nullptr, std::chrono::milliseconds{3000});
}

} // namespace gstsupport
