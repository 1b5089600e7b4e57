/*
 * Extracts the title text from a TAG message, releasing the parsed tag list on every return path.
 */
#include "platform/gst/StreamTitleTag.h"

#include "platform/gst/GstHandles.h"

#include <gst/gst.h>

namespace {

struct TagListUnref
{
    void operator()(GstTagList* tags) const { gst_tag_list_unref(tags); }
};

} // namespace

std::optional<QString> streamTitleOf(GstMessage* message)
{
    if (GST_MESSAGE_TYPE(message) != GST_MESSAGE_TAG)
        return std::nullopt;
    GstTagList* parsed = nullptr;
    gst_message_parse_tag(message, &parsed);
    const std::unique_ptr<GstTagList, TagListUnref> tags(parsed);
    // gst_tag_list_get_string returns a copy that the caller frees; owned holds it until it is
    // converted.
    gchar* title = nullptr;
    if (!tags || !gst_tag_list_get_string(tags.get(), GST_TAG_TITLE, &title))
        return std::nullopt;
    const TextPtr owned(title);
    return QString::fromUtf8(owned.get());
}
