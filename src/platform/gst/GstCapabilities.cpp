// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gst/GstCapabilities.h"

#include "platform/gst/GstSupport.h"

#include <QMimeDatabase>
#include <QSet>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>

namespace {

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// A container such as application/ogg plays sound or pictures; an image, text or subtitle
// type does not, even when a demuxer takes it. The shared database decides for the containers.
bool MediaExtension(const std::string& mediaType, const std::string& extension,
                    const QMimeDatabase& database) {
    // A stream's manifest names other files; a playlist is loaded, never an entry.
    for (const char* manifest :
         {"application/x-hls", "application/dash+xml", "application/vnd.ms-sstr+xml"})
        if (mediaType == manifest)
            return false;
    if (StartsWith(mediaType, "audio/") || StartsWith(mediaType, "video/"))
        return true;
    if (!StartsWith(mediaType, "application/"))
        return false;
    for (const QMimeType& type : database.mimeTypesForFileName(QStringLiteral("probe.") +
                                                               QString::fromStdString(extension))) {
        const QString name = type.name();
        if (name.startsWith(u"audio/") || name.startsWith(u"video/"))
            return true;
    }
    return false;
}

// Whether an element that decodes or splits a stream takes caps.
bool SomethingTakes(const std::vector<GstElementFactory*>& takers, GstCaps* caps) {
    return std::any_of(takers.begin(), takers.end(), [caps](GstElementFactory* factory) {
        return gst_element_factory_can_sink_any_caps(factory, caps);
    });
}

bool AudioOrVideo(const QString& name) {
    return name.startsWith(u"audio/") || name.startsWith(u"video/");
}

// A type finder knows a container by its own extensions ("ogg"), not by those of the kinds the
// shared database sets apart within it (an Opus or a Speex file is an Ogg file): those come in
// with the container.
void AddKindsOfFoundTypes(std::set<std::string>& extensions, const QMimeDatabase& database) {
    QSet<QString> found;
    for (const std::string& extension : extensions)
        for (const QMimeType& type : database.mimeTypesForFileName(
                 QStringLiteral("probe.") + QString::fromStdString(extension)))
            if (AudioOrVideo(type.name()))
                found.insert(type.name());
    for (const QMimeType& type : database.allMimeTypes()) {
        if (!AudioOrVideo(type.name()))
            continue;
        const QStringList ancestors = type.allAncestors();
        if (std::none_of(ancestors.begin(), ancestors.end(),
                         [&found](const QString& ancestor) { return found.contains(ancestor); }))
            continue;
        for (const QString& suffix : type.suffixes())
            if (!suffix.isEmpty() && !suffix.contains(QLatin1Char('.')))
                extensions.insert(suffix.toLower().toStdString());
    }
}

} // namespace

std::string GstVersionText() {
    const std::unique_ptr<gchar, decltype(&g_free)> text(gst_version_string(), g_free);
    return text ? text.get() : "GStreamer";
}

std::vector<std::string> GstPlayableExtensions() {
    gstsupport::InitialiseOnce();
    GList* elements = gst_element_factory_list_get_elements(GST_ELEMENT_FACTORY_TYPE_DECODER |
                                                                GST_ELEMENT_FACTORY_TYPE_DEMUXER |
                                                                GST_ELEMENT_FACTORY_TYPE_PARSER,
                                                            GST_RANK_MARGINAL);
    std::vector<GstElementFactory*> takers;
    for (GList* item = elements; item; item = item->next)
        takers.push_back(GST_ELEMENT_FACTORY(item->data));

    const QMimeDatabase database;
    std::set<std::string> extensions;
    GList* finders = gst_type_find_factory_get_list();
    for (GList* item = finders; item; item = item->next) {
        GstTypeFindFactory* finder = GST_TYPE_FIND_FACTORY(item->data);
        const gchar* const* found = gst_type_find_factory_get_extensions(finder);
        GstCaps* caps = gst_type_find_factory_get_caps(finder);
        if (!found || !caps || gst_caps_is_empty(caps) || gst_caps_get_size(caps) == 0)
            continue;
        const std::string mediaType = gst_structure_get_name(gst_caps_get_structure(caps, 0));
        if (!SomethingTakes(takers, caps))
            continue;
        for (; *found; ++found) {
            std::string extension(*found);
            std::transform(extension.begin(), extension.end(), extension.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (!extension.empty() && MediaExtension(mediaType, extension, database))
                extensions.insert(extension);
        }
    }
    gst_plugin_feature_list_free(finders);
    gst_plugin_feature_list_free(elements);
    AddKindsOfFoundTypes(extensions, database);
    return {extensions.begin(), extensions.end()};
}
