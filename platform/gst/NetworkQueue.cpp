/*
 * Walks every element of a pipeline, nested bins included, and picks out the queue2 elements with
 * use-buffering on, handing each to a callback that can stop the walk. shrinkNetworkQueues halves
 * each such queue's byte and time limits; networkQueue stops at the first and returns it with a
 * new reference.
 */
#include "platform/gst/NetworkQueue.h"

#include <gst/gst.h>

namespace {

bool isBufferingQueue(GstElement* element)
{
    // An element with no factory cannot be a queue2 and is skipped.
    GstElementFactory* factory = gst_element_get_factory(element);
    if (!factory ||
        !g_str_equal(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "queue2"))
        return false;
    gboolean buffering = FALSE;
    g_object_get(element, "use-buffering", &buffering, nullptr);
    return buffering;
}

void halve(GstElement* queue)
{
    guint bytes = 0;
    guint64 time = 0;
    // Integer halving rounds down: a limit of 5 bytes becomes 2, and a limit of 0 stays 0.
    g_object_get(queue, "max-size-bytes", &bytes, "max-size-time", &time, nullptr);
    g_object_set(queue, "max-size-bytes", bytes / 2, "max-size-time", time / 2, nullptr);
}

// Calls `found` with each buffering queue of the pipeline until it returns false.
template <typename Found> void forEachNetworkQueue(GstElement* pipeline, Found found)
{
    GstIterator* elements = gst_bin_iterate_recurse(GST_BIN(pipeline));
    GValue item = G_VALUE_INIT;
    bool done = false;
    while (!done) {
        switch (gst_iterator_next(elements, &item)) {
        case GST_ITERATOR_OK: {
            // The GValue owns this reference and g_value_reset drops it, so a callback that keeps
            // the element must take its own, as networkQueue does.
            auto* element = static_cast<GstElement*>(g_value_get_object(&item));
            if (isBufferingQueue(element) && !found(element))
                done = true;
            g_value_reset(&item);
            break;
        }
        case GST_ITERATOR_RESYNC:
            // The bin changed under the iterator; a queue seen twice would be halved twice.
            done = true;
            break;
        case GST_ITERATOR_ERROR:
        case GST_ITERATOR_DONE:
            done = true;
            break;
        }
    }
    g_value_unset(&item);
    gst_iterator_free(elements);
}

} // namespace

void shrinkNetworkQueues(GstElement* pipeline)
{
    forEachNetworkQueue(pipeline, [](GstElement* queue) {
        halve(queue);
        return true;
    });
}

GstElement* networkQueue(GstElement* pipeline)
{
    GstElement* first = nullptr;
    forEachNetworkQueue(pipeline, [&first](GstElement* queue) {
        first = GST_ELEMENT(gst_object_ref(queue));
        return false;
    });
    return first;
}
