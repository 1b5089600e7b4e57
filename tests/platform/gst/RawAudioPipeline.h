#pragma once

#include <gst/gst.h>
#include <string>

// "appsrc name=in ! <output> name=out" for raw mono 16-bit audio at 44.1 kHz pushed by hand,
// stopped and released when it goes.
struct RawAudioPipeline
{
    explicit RawAudioPipeline(const char* output)
    {
        const std::string description =
            "appsrc name=in format=time caps=audio/x-raw,format=S16LE,rate=44100,channels=1,"
            "layout=interleaved ! " +
            std::string(output) + " name=out sync=false";
        pipeline = gst_parse_launch(description.c_str(), nullptr);
        in = gst_bin_get_by_name(GST_BIN(pipeline), "in");
        out = gst_bin_get_by_name(GST_BIN(pipeline), "out");
    }
    ~RawAudioPipeline()
    {
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(in);
        gst_object_unref(out);
        gst_object_unref(pipeline);
    }
    RawAudioPipeline(const RawAudioPipeline&) = delete;
    RawAudioPipeline& operator=(const RawAudioPipeline&) = delete;

    GstElement* pipeline = nullptr;
    GstElement* in = nullptr;
    GstElement* out = nullptr;
};
