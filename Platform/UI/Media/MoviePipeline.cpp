/*
 * Decodes a movie file with GStreamer and hands out pictures on request, for a caller that keeps
 * its own clock. open builds a picture pipeline, waits until it has prerolled and, when a sound
 * sink is set, adds a second pipeline over a duplicate of the descriptor. GStreamer's threads read
 * the file through NeedData and SeekData and link the streams they find through PadAdded, sharing
 * a State with the caller. frameAt pulls decoded samples up to the time asked for, and seek moves
 * both pipelines. Built without GStreamer, open fails and frameAt reports the end at once.
 */
#include "Platform/UI/Media/MoviePipeline.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#ifdef KELMO_HAVE_GSTREAMER
#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <gst/pbutils/missing-plugins.h>
#include <gst/video/video.h>
#endif

namespace kelmo {

namespace {

// 8192 x 8192: a BGRA frame of 256 MB is the most the player holds.
std::atomic<long long> s_maxFramePixels { 8192LL * 8192LL };
// Needed because a string, unlike the atomic above, cannot be replaced while another thread copies
// it.
std::mutex s_audioSinkMutex;
std::string s_audioSink; // none: sound is decoded and discarded

} // namespace

void MoviePipeline::SetMaxFramePixels(long long pixels)
{
    s_maxFramePixels = pixels;
}

long long MoviePipeline::MaxFramePixels()
{
    return s_maxFramePixels;
}

// Counts for movies opened afterwards: openAudio reads the name once for each open, and a running
// sound pipeline keeps the sink it has.
void MoviePipeline::SetAudioSink(std::string factory)
{
    std::lock_guard<std::mutex> lock(s_audioSinkMutex);
    s_audioSink = std::move(factory);
}

std::string MoviePipeline::AudioSink()
{
    std::lock_guard<std::mutex> lock(s_audioSinkMutex);
    return s_audioSink;
}

#ifdef KELMO_HAVE_GSTREAMER

// What one pipeline owns: its descriptor, its elements and the sample waiting for its time.
// Pictures and sound each have one, and audioSink tells PadAdded which of the two it serves.
// GStreamer gets the address as callback data, so the struct must stay in place and outlive the
// streaming threads.
struct MoviePipeline::State {
    GstElement* pipeline = nullptr;
    GstElement* source = nullptr;
    GstElement* decoder = nullptr;
    GstElement* sink = nullptr; // the video appsink, once a video stream is linked
    int fd = -1;
    guint64 size = 0;
    std::mutex mutex; // guards offset and the fields the streaming threads set
    guint64 offset = 0;
    bool linkedVideo = false;
    bool tooLarge = false;
    int largeWidth = 0, largeHeight = 0;
    std::string missing; // what a missing plugin would have decoded
    // A picture pulled before it was due. frameAt leaves it here for a later call, and seek throws
    // it away.
    GstSample* pendingSample = nullptr;
    bool eos = false;
    // The first frame's time, which the movie's time counts from (an MP4
    // whose first frame is delayed by reordering starts there).
    double origin = -1;
    // The sound pipeline's: the sink its audio stream plays through (none:
    // this is the picture pipeline), and whether one was linked to it.
    std::string audioSink;
    bool linkedAudio = false;

    ~State()
    {
        if (pendingSample)
            gst_sample_unref(pendingSample);
        // The change to the null state stops the streaming threads, so NeedData no longer uses fd
        // or this struct when the descriptor is closed below. The source and the decoder go with
        // the pipeline, which owns them.
        if (pipeline) {
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_object_unref(pipeline);
        }
        if (sink)
            gst_object_unref(sink);
        if (fd >= 0)
            ::close(fd);
    }
};

namespace {

// Runs when appsrc wants bytes. It reads with pread, which leaves the descriptor's own position
// alone; the picture and sound descriptors are duplicates and share that position, so plain reads
// would disturb each other.
void NeedData(GstAppSrc* src, guint length, gpointer data)
{
    auto* state = static_cast<MoviePipeline::State*>(data);
    guint64 offset;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        offset = state->offset;
    }
    if (offset >= state->size) {
        gst_app_src_end_of_stream(src);
        return;
    }
    // One call gives at most 1 MiB, or 64 KiB when no length is named, and never goes past the
    // end: with 1000 bytes left, a request for 4096 allocates 1000.
    guint want = length ? std::min<guint>(length, 1u << 20) : 65536;
    want = static_cast<guint>(std::min<guint64>(want, state->size - offset));
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, want, nullptr);
    GstMapInfo map;
    ssize_t got = -1;
    if (gst_buffer_map(buffer, &map, GST_MAP_WRITE)) {
        do {
            got = ::pread(state->fd, map.data, want, static_cast<off_t>(offset));
        } while (got < 0 && errno == EINTR);
        gst_buffer_unmap(buffer, &map);
    }
    // A read error, or a file that has become shorter since it was opened, ends the stream instead
    // of leaving appsrc waiting for data.
    if (got <= 0) {
        gst_buffer_unref(buffer);
        gst_app_src_end_of_stream(src);
        return;
    }
    // pread may return less than was wanted. The buffer and the stored offset follow the real
    // count, so the next call goes on where this one stopped.
    gst_buffer_set_size(buffer, got);
    GST_BUFFER_OFFSET(buffer) = offset;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->offset = offset + static_cast<guint64>(got);
    }
    // The push takes over the buffer, which is why this path has no unref.
    gst_app_src_push_buffer(src, buffer);
}

// Only notes the position; the bytes follow with the next NeedData. Demuxers jump like this, for
// instance to an index at the end of an MP4 file.
gboolean SeekData(GstAppSrc*, guint64 offset, gpointer data)
{
    auto* state = static_cast<MoviePipeline::State*>(data);
    std::lock_guard<std::mutex> lock(state->mutex);
    state->offset = offset;
    return TRUE;
}

// A bin's element made and added, or null.
GstElement* Add(GstElement* bin, const char* factory)
{
    GstElement* element = gst_element_factory_make(factory, nullptr);
    // The bin takes the new element's floating reference, so callers get a borrowed pointer that
    // they must not release.
    if (element)
        gst_bin_add(GST_BIN(bin), element);
    return element;
}

// Gives an unwanted stream somewhere to go. A pad without a peer answers its pushes with a
// not-linked result, which can stop the demuxer with an error.
void LinkDiscard(GstElement* pipeline, GstPad* pad)
{
    GstElement* discard = Add(pipeline, "fakesink");
    if (!discard)
        return;
    // With sync off the data passes without waiting for the clock, and with async off this sink
    // does not hold up the preroll that open waits for.
    g_object_set(discard, "sync", FALSE, "async", FALSE, nullptr);
    gst_element_sync_state_with_parent(discard);
    GstPad* sinkPad = gst_element_get_static_pad(discard, "sink");
    gst_pad_link(pad, sinkPad);
    gst_object_unref(sinkPad);
}

// audioconvert > audioresample > the sink, linked to pad.
bool LinkAudio(GstElement* pipeline, GstPad* pad, const std::string& sinkFactory)
{
    GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement* resample = gst_element_factory_make("audioresample", nullptr);
    GstElement* sink = gst_element_factory_make(sinkFactory.c_str(), nullptr);
    // None of the three is in the bin yet, so whatever was made is released here. The caller then
    // discards the stream, and the movie plays without sound.
    if (!convert || !resample || !sink) {
        for (GstElement* element : { convert, resample, sink }) {
            if (element)
                gst_object_unref(element);
        }
        return false;
    }
    gst_bin_add_many(GST_BIN(pipeline), convert, resample, sink, nullptr);
    gst_element_link_many(convert, resample, sink, nullptr);
    // States are raised from the sink upwards, so each element is ready before its neighbour can
    // push into it. The decoder's pad is linked after that.
    gst_element_sync_state_with_parent(sink);
    gst_element_sync_state_with_parent(resample);
    gst_element_sync_state_with_parent(convert);
    GstPad* sinkPad = gst_element_get_static_pad(convert, "sink");
    const bool linked = gst_pad_link(pad, sinkPad) == GST_PAD_LINK_OK;
    gst_object_unref(sinkPad);
    return linked;
}

// The sound pipeline leaves pictures undecoded: a video decoder's input is
// exposed as it is and discarded (decodebin's "expose" answer).
int SkipVideoDecoders(GstElement*, GstPad*, GstCaps*, GstElementFactory* factory, gpointer)
{
    const gchar* klass = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
    // The class is a list such as Codec/Decoder/Video, and both words must occur in it. An audio
    // decoder gives 0 and decodebin tries it; a video decoder gives 1, and the still compressed
    // stream reaches PadAdded, which discards it.
    const bool videoDecoder = klass && std::strstr(klass, "Decoder") && std::strstr(klass, "Video");
    return videoDecoder ? 1 : 0;
}

// Runs for the streams decodebin exposes, as they appear. The sound pipeline keeps the first raw
// audio stream it can link and the picture pipeline a single video stream; the others are
// discarded.
void PadAdded(GstElement*, GstPad* pad, gpointer data)
{
    auto* state = static_cast<MoviePipeline::State*>(data);
    GstCaps* caps = gst_pad_get_current_caps(pad);
    if (!caps)
        caps = gst_pad_query_caps(pad, nullptr);
    // A pad without usable caps gets an empty name, matches neither kind and is discarded.
    const GstStructure* structure = caps && gst_caps_get_size(caps) ? gst_caps_get_structure(caps, 0) : nullptr;
    const char* name = structure ? gst_structure_get_name(structure) : "";
    int width = 0, height = 0;
    if (structure) {
        gst_structure_get_int(structure, "width", &width);
        gst_structure_get_int(structure, "height", &height);
    }
    bool video = g_str_has_prefix(name, "video/");
    bool audio = g_str_has_prefix(name, "audio/x-raw");
    if (caps)
        gst_caps_unref(caps);
    std::lock_guard<std::mutex> lock(state->mutex);
    if (!state->audioSink.empty()) {
        if (audio && !state->linkedAudio && LinkAudio(state->pipeline, pad, state->audioSink))
            state->linkedAudio = true;
        else
            LinkDiscard(state->pipeline, pad);
        return;
    }
    if (!video || state->linkedVideo) {
        LinkDiscard(state->pipeline, pad);
        return;
    }
    // Multiplied as long long, since two int sides can overflow: 70000 x 70000 is 4.9 billion,
    // more than a 32-bit int holds.
    if (static_cast<long long>(width) * height > MoviePipeline::MaxFramePixels()) {
        state->tooLarge = true;
        state->largeWidth = width;
        state->largeHeight = height;
        LinkDiscard(state->pipeline, pad);
        return;
    }
    GstElement* convert = Add(state->pipeline, "videoconvert");
    GstElement* sink = Add(state->pipeline, "appsink");
    if (!convert || !sink) {
        LinkDiscard(state->pipeline, pad);
        return;
    }
    // videoconvert turns whatever the decoder delivers into this one format, so frameAt has a
    // single plane to read.
    GstCaps* bgra = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRA", nullptr);
    // A few frames decoded ahead, never more: upstream waits for the player.
    g_object_set(sink, "caps", bgra, "sync", FALSE, "max-buffers", 3, "drop", FALSE, "emit-signals", FALSE, nullptr);
    gst_caps_unref(bgra);
    gst_element_link(convert, sink);
    // The sink and the converter start before the decoder's pad is linked, as in LinkAudio;
    // buffers reaching an element that has not started would be refused.
    gst_element_sync_state_with_parent(sink);
    gst_element_sync_state_with_parent(convert);
    GstPad* sinkPad = gst_element_get_static_pad(convert, "sink");
    gst_pad_link(pad, sinkPad);
    gst_object_unref(sinkPad);
    // A reference beside the bin's own, so frameAt can use the sink directly; ~State gives it
    // back.
    state->sink = GST_ELEMENT(gst_object_ref(sink));
    state->linkedVideo = true;
}

// Joins GStreamer's text with the missing plugins noted so far. Text T with "H.264 decoder" noted
// becomes "T (missing: H.264 decoder; Debian package gstreamer1.0-libav)"; other formats are named
// without a package.
std::string ErrorText(GstMessage* message, const std::string& missing)
{
    GError* error = nullptr;
    gchar* debug = nullptr;
    gst_message_parse_error(message, &error, &debug);
    std::string text = error && error->message ? error->message : "the movie cannot be decoded";
    if (error)
        g_error_free(error);
    g_free(debug);
    if (!missing.empty()) {
        text += " (missing: " + missing;
        if (missing.find("H.264") != std::string::npos || missing.find("H.265") != std::string::npos
            || missing.find("AAC") != std::string::npos)
            text += "; Debian package gstreamer1.0-libav";
        text += ")";
    }
    return text;
}

// Collects descriptions separated by commas and ignores other messages. The plugin message is
// posted ahead of the error it leads to, so its text is there when ErrorText runs.
void NoteMissing(GstMessage* message, std::string& missing)
{
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ELEMENT && gst_is_missing_plugin_message(message)) {
        gchar* description = gst_missing_plugin_message_get_description(message);
        if (description) {
            if (!missing.empty())
                missing += ", ";
            missing += description;
            g_free(description);
        }
    }
}

bool Initialised()
{
    // The static runs the start once, even when two threads come here first together, and a
    // failure is remembered as well.
    static const bool ok = [] {
        GError* error = nullptr;
        bool started = gst_init_check(nullptr, nullptr, &error);
        if (error)
            g_error_free(error);
        return started;
    }();
    return ok;
}

} // namespace

MoviePipeline::MoviePipeline() = default;

MoviePipeline::~MoviePipeline()
{
    close();
}

bool MoviePipeline::Available()
{
    return Initialised();
}

// Takes over fd whatever the outcome: it is closed directly until the State holds it and by ~State
// from then on. The caller is blocked until the movie has prerolled or failed.
bool MoviePipeline::open(int fd, std::string& error)
{
    close();
    struct stat st { };
    // Random access and a known size need a regular file, so directories, pipes and devices are
    // turned down here.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        error = "the movie is not a readable file";
        return false;
    }
    if (!Initialised()) {
        ::close(fd);
        error = "GStreamer does not start";
        return false;
    }
    m_state = std::make_unique<State>();
    State& s = *m_state;
    s.fd = fd;
    s.size = static_cast<guint64>(st.st_size);
    s.pipeline = gst_pipeline_new("movie");
    s.source = Add(s.pipeline, "appsrc");
    s.decoder = Add(s.pipeline, "decodebin");
    if (!s.source || !s.decoder) {
        error = "GStreamer lacks appsrc or decodebin (Debian package gstreamer1.0-plugins-base)";
        m_state.reset();
        return false;
    }
    // Random access lets the demuxer jump about in the file, which arrives as SeekData calls. The
    // format is bytes because the offsets are file positions.
    g_object_set(s.source, "stream-type", GST_APP_STREAM_TYPE_RANDOM_ACCESS, "size", static_cast<gint64>(s.size),
        "format", GST_FORMAT_BYTES, nullptr);
    GstAppSrcCallbacks callbacks {};
    callbacks.need_data = NeedData;
    callbacks.seek_data = SeekData;
    gst_app_src_set_callbacks(GST_APP_SRC(s.source), &callbacks, &s, nullptr);
    gst_element_link(s.source, s.decoder);
    // Callbacks and signal are in place before the state change below, after which GStreamer's
    // threads may call them at any moment.
    g_signal_connect(s.decoder, "pad-added", G_CALLBACK(PadAdded), &s);

    GstBus* bus = gst_element_get_bus(s.pipeline);
    gst_element_set_state(s.pipeline, GST_STATE_PAUSED);
    bool ready = false;
    // Preroll, or the bus's error, within a bound: a stalled demuxer must
    // not hang the caller.
    const GstClockTime deadline = 20 * GST_SECOND;
    GstClockTime waited = 0;
    while (!ready && waited < deadline) {
        GstMessage* message = gst_bus_timed_pop_filtered(bus, 100 * GST_MSECOND,
            static_cast<GstMessageType>(
                GST_MESSAGE_ERROR | GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ELEMENT | GST_MESSAGE_EOS));
        if (!message) {
            // Only polls that bring no message count, so 200 empty ones of 100 ms make up the 20
            // seconds.
            waited += 100 * GST_MSECOND;
            continue;
        }
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_ELEMENT:
            NoteMissing(message, s.missing);
            break;
        case GST_MESSAGE_ERROR:
            error = ErrorText(message, s.missing);
            gst_message_unref(message);
            gst_object_unref(bus);
            m_state.reset();
            return false;
        case GST_MESSAGE_EOS:
        // ASYNC_DONE says that the sinks have prerolled, by which time the streams behind them
        // have been found and linked.
        case GST_MESSAGE_ASYNC_DONE:
            ready = true;
            break;
        default:
            break;
        }
        gst_message_unref(message);
    }
    gst_object_unref(bus);
    if (!ready) {
        error = "the movie did not start within 20 seconds";
        m_state.reset();
        return false;
    }
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.tooLarge) {
        error = "the movie's frames (" + std::to_string(s.largeWidth) + " x " + std::to_string(s.largeHeight)
            + ") are larger than the player shows";
        m_state.reset();
        return false;
    }
    m_hasVideo = s.linkedVideo;
    gint64 duration = 0;
    // When the length is unknown the duration stays at the 0 that close set, which frameAt and the
    // player take as "not known".
    if (gst_element_query_duration(s.pipeline, GST_FORMAT_TIME, &duration) && duration > 0)
        m_duration = static_cast<double>(duration) / GST_SECOND;
    if (m_hasVideo) {
        // Read from the sink's pad, behind videoconvert, so this is the size of the pictures
        // frameAt returns.
        GstPad* pad = gst_element_get_static_pad(s.sink, "sink");
        GstCaps* caps = pad ? gst_pad_get_current_caps(pad) : nullptr;
        GstVideoInfo info;
        if (caps && gst_video_info_from_caps(&info, caps))
            m_size = { double(info.width), double(info.height) };
        if (caps)
            gst_caps_unref(caps);
        if (pad)
            gst_object_unref(pad);
    }
    // Unsynchronised: frames flow as fast as the queue takes them.
    gst_element_set_state(s.pipeline, GST_STATE_PLAYING);
    // Sound is optional: openAudio reports nothing, and the movie counts as open even when it
    // gives up.
    openAudio(fd);
    return true;
}

void MoviePipeline::openAudio(int fd)
{
    std::string sink = AudioSink();
    if (sink.empty())
        return;
    // Each State closes its own descriptor, so the sound pipeline needs a duplicate; sharing the
    // number would close it twice.
    int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        return;
    m_audio = std::make_unique<State>();
    State& a = *m_audio;
    a.fd = own;
    // Copied from the picture pipeline, which must therefore be open already.
    a.size = m_state->size;
    a.audioSink = sink;
    a.pipeline = gst_pipeline_new("movie-sound");
    a.source = Add(a.pipeline, "appsrc");
    a.decoder = Add(a.pipeline, "decodebin");
    if (!a.source || !a.decoder) {
        m_audio.reset();
        return;
    }
    g_object_set(a.source, "stream-type", GST_APP_STREAM_TYPE_RANDOM_ACCESS, "size", static_cast<gint64>(a.size),
        "format", GST_FORMAT_BYTES, nullptr);
    GstAppSrcCallbacks callbacks {};
    callbacks.need_data = NeedData;
    callbacks.seek_data = SeekData;
    gst_app_src_set_callbacks(GST_APP_SRC(a.source), &callbacks, &a, nullptr);
    gst_element_link(a.source, a.decoder);
    g_signal_connect(a.decoder, "autoplug-select", G_CALLBACK(SkipVideoDecoders), nullptr);
    g_signal_connect(a.decoder, "pad-added", G_CALLBACK(PadAdded), &a);
    // Nobody reads its messages: a sound device that fails leaves the
    // pictures playing, silent.
    GstBus* bus = gst_element_get_bus(a.pipeline);
    // A flushing bus drops what is posted to it; otherwise unread messages would pile up for as
    // long as the movie is open.
    gst_bus_set_flushing(bus, TRUE);
    gst_object_unref(bus);
    // Synchronised to GStreamer's clock, and paused until play.
    gst_element_set_state(a.pipeline, GST_STATE_PAUSED);
}

// Only sound is switched. The picture pipeline keeps running and halts by itself when its queue of
// three frames is full, so a paused player simply stops taking frames.
void MoviePipeline::setSoundPlaying(bool playing)
{
    if (m_audio)
        gst_element_set_state(m_audio->pipeline, playing ? GST_STATE_PLAYING : GST_STATE_PAUSED);
}

bool MoviePipeline::soundLinked() const
{
    if (!m_audio)
        return false;
    // The flag is set by PadAdded on a GStreamer thread, possibly well after open has returned.
    std::lock_guard<std::mutex> lock(m_audio->mutex);
    return m_audio->linkedAudio;
}

bool MoviePipeline::soundPlaying() const
{
    if (!m_audio)
        return false;
    GstState state = GST_STATE_NULL, pending = GST_STATE_VOID_PENDING;
    gst_element_get_state(m_audio->pipeline, &state, &pending, 0);
    // State changes may finish later, and the zero timeout above does not wait for them, so a
    // pending target wins. Just after play the state can be paused with playing pending, which
    // counts as playing.
    return (pending == GST_STATE_VOID_PENDING ? state : pending) == GST_STATE_PLAYING;
}

// Returns the latest picture due at time, or nothing when no new one is. For frames every 0.04 s
// and time 0.1, a first call pulls 0, 0.04 and 0.08, keeps 0.12 as pending and returns 0.08; a
// second call at 0.11 returns nothing.
std::optional<MoviePipeline::Frame> MoviePipeline::frameAt(double time, bool& ended, std::string& error)
{
    ended = false;
    if (!m_state) {
        ended = true;
        return std::nullopt;
    }
    State& s = *m_state;
    // The bus first: an error ends the movie now.
    GstBus* bus = gst_element_get_bus(s.pipeline);
    // Several messages may be waiting, and a missing plugin noted in one completes the error text
    // made from a later one.
    while (GstMessage* message
        = gst_bus_pop_filtered(bus, static_cast<GstMessageType>(GST_MESSAGE_ERROR | GST_MESSAGE_ELEMENT))) {
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ELEMENT) {
            NoteMissing(message, s.missing);
        } else {
            error = ErrorText(message, s.missing);
            ended = true;
        }
        gst_message_unref(message);
    }
    gst_object_unref(bus);
    if (ended)
        return std::nullopt;
    // Without a video stream there is nothing to pull. The movie lasts as long as its duration
    // says, or ends at once when that is unknown.
    if (!s.sink) {
        ended = m_duration <= 0 || time >= m_duration;
        return std::nullopt;
    }
    GstSample* shown = nullptr;
    for (;;) {
        if (!s.pendingSample && !s.eos) {
            // Waits for the decoder, in slices, so a stall cannot hang the loop.
            for (int slice = 0; slice < 100 && !s.pendingSample; ++slice) {
                // 100 slices of 50 ms wait at most 5 s for one sample. If none comes, the call
                // returns with ended still false and a later call tries again.
                s.pendingSample = gst_app_sink_try_pull_sample(GST_APP_SINK(s.sink), 50 * GST_MSECOND);
                if (!s.pendingSample && gst_app_sink_is_eos(GST_APP_SINK(s.sink))) {
                    s.eos = true;
                    break;
                }
            }
        }
        if (!s.pendingSample)
            break;
        GstBuffer* buffer = gst_sample_get_buffer(s.pendingSample);
        double pts = buffer && GST_BUFFER_PTS_IS_VALID(buffer) ? double(GST_BUFFER_PTS(buffer)) / GST_SECOND : 0;
        // Set once, from the first sample, and capped at 1 s: a first time of 0.08 gives 0.08, one
        // of 10 gives 1. Times below are relative to it, so a sample stamped 0.12 is then due at
        // 0.04.
        if (s.origin < 0)
            s.origin = std::min(pts, 1.0);
        pts -= s.origin;
        // The small margin absorbs rounding, so a frame due exactly now is not held back until the
        // next call.
        if (pts > time + 1e-6)
            break;
        // When several frames are due the older ones are dropped, which is how the picture catches
        // up with the clock after a delay.
        if (shown)
            gst_sample_unref(shown);
        // Passes ownership from the State to shown and leaves the slot empty, so the loop pulls
        // the next sample.
        shown = std::exchange(s.pendingSample, nullptr);
    }
    // The last picture and the end can come from the same call, so the caller has to look at both.
    if (s.eos && !s.pendingSample)
        ended = true;
    if (!shown)
        return std::nullopt;
    Frame frame;
    GstCaps* caps = gst_sample_get_caps(shown);
    GstVideoInfo info;
    GstBuffer* buffer = gst_sample_get_buffer(shown);
    GstMapInfo map;
    if (caps && buffer && gst_video_info_from_caps(&info, caps) && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        frame.width = info.width;
        frame.height = info.height;
        frame.stride = static_cast<size_t>(GST_VIDEO_INFO_PLANE_STRIDE(&info, 0));
        frame.time = (GST_BUFFER_PTS_IS_VALID(buffer) ? double(GST_BUFFER_PTS(buffer)) / GST_SECOND : 0)
            - std::max(0.0, s.origin);
        // A 1920 x 1080 picture with a stride of 7680 needs 8294400 bytes. A smaller buffer is not
        // read; the zeroed size then makes the call return nothing.
        size_t needed = frame.stride * static_cast<size_t>(frame.height);
        if (map.size >= needed && frame.width > 0 && frame.height > 0)
            frame.bgra = Data::Create(std::span<const uint8_t>(map.data, needed));
        else
            frame.width = frame.height = 0;
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(shown);
    if (frame.width == 0)
        return std::nullopt;
    return frame;
}

// Moves both pipelines to the same place. It must forget the waiting sample, which belongs to the
// old position, and the end mark, since frameAt pulls nothing while that is set.
bool MoviePipeline::seek(double time)
{
    if (!m_state)
        return false;
    State& s = *m_state;
    if (s.pendingSample) {
        gst_sample_unref(s.pendingSample);
        s.pendingSample = nullptr;
    }
    s.eos = false;
    // Adds back the origin that frameAt subtracts: time 2 with an origin of 0.08 seeks to 2.08 s,
    // given in nanoseconds. Before the first frame the origin is -1 and counts as 0.
    gint64 position = static_cast<gint64>((std::max(0.0, time) + std::max(0.0, s.origin)) * GST_SECOND);
    bool ok = gst_element_seek_simple(
        s.pipeline, GST_FORMAT_TIME, static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), position);
    // The flush settles before the next frame is asked for.
    gst_element_get_state(s.pipeline, nullptr, nullptr, 5 * GST_SECOND);
    if (m_audio)
        gst_element_seek_simple(m_audio->pipeline, GST_FORMAT_TIME,
            static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), position);
    return ok;
}

// With nothing open it changes nothing, so open and the destructor call it without a test.
// Clearing the values here lets open set just those it can find out.
void MoviePipeline::close()
{
    m_audio.reset();
    m_state.reset();
    m_hasVideo = false;
    m_duration = 0;
    m_size = {};
}

#else

// Gives the type a complete definition, which deleting one through a unique_ptr requires.
struct MoviePipeline::State { };

MoviePipeline::MoviePipeline() = default;
MoviePipeline::~MoviePipeline() = default;

bool MoviePipeline::Available()
{
    return false;
}

// The descriptor is taken over in this build too, so callers need not know which one they run on.
bool MoviePipeline::open(int fd, std::string& error)
{
    if (fd >= 0)
        ::close(fd);
    error = "this build plays no movies (GStreamer was not found when it was built)";
    return false;
}

// Reports the end straight away, as the other build does when nothing is open.
std::optional<MoviePipeline::Frame> MoviePipeline::frameAt(double, bool& ended, std::string&)
{
    ended = true;
    return std::nullopt;
}

bool MoviePipeline::seek(double)
{
    return false;
}

void MoviePipeline::setSoundPlaying(bool) { }

bool MoviePipeline::soundLinked() const
{
    return false;
}

bool MoviePipeline::soundPlaying() const
{
    return false;
}

void MoviePipeline::close() { }

#endif

} // namespace kelmo
