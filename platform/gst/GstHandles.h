/*
 * Deleters that return a GStreamer or GLib object through its own release call, paired with
 * std::unique_ptr aliases that release what they own when destroyed or reset; a null handle never
 * reaches a deleter.
 */
#pragma once

#include <gst/gst.h>
#include <memory>

// Owning handles for the GStreamer and GLib objects the player holds or borrows.
struct GstObjectUnref
{
    void operator()(gpointer object) const { gst_object_unref(object); }
};
struct GstMessageUnref
{
    void operator()(GstMessage* message) const { gst_message_unref(message); }
};
// Caps are not a GstObject, so they need their own unref rather than GstObjectUnref.
struct GstCapsUnref
{
    void operator()(GstCaps* caps) const { gst_caps_unref(caps); }
};
struct GErrorFree
{
    void operator()(GError* error) const { g_error_free(error); }
};
struct GFree
{
    void operator()(gchar* text) const { g_free(text); }
};

using BusPtr = std::unique_ptr<GstBus, GstObjectUnref>;
using PadPtr = std::unique_ptr<GstPad, GstObjectUnref>;
using CapsPtr = std::unique_ptr<GstCaps, GstCapsUnref>;
using MessagePtr = std::unique_ptr<GstMessage, GstMessageUnref>;
using ErrorPtr = std::unique_ptr<GError, GErrorFree>;
using TextPtr = std::unique_ptr<gchar, GFree>;
