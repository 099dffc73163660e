#pragma once

// A movie decoded through GStreamer, read from a descriptor the caller
// opened (appsrc in random-access mode: the demuxer never opens a path).
// decodebin > videoconvert > appsink in BGRA; sound is discarded there.
// Where a sound sink is set (the program's front end sets autoaudiosink;
// tests and the headless renders set none), a second pipeline on the same
// file plays the sound through it on GStreamer's clock, its pictures left
// undecoded, paused and moved with the pictures; a sink that fails leaves
// the movie silent, never stopped. The pipeline runs unsynchronised and the caller asks for the
// frame due at a time of its own clock (the run loop's), so a virtual
// clock drives the movie exactly; the appsink's small queue bounds the
// memory decoding ahead takes. Errors come from the bus, from the first
// state change on; a missing decoder is named.
//
// Used from one thread (the main loop's); GStreamer's threads only feed
// the queue.

#include "Platform/Foundation/Data.h"
#include "Platform/Graphics/GraphicsTypes.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace kelmo {

class MoviePipeline final {
public:
    struct Frame {
        int width = 0;
        int height = 0;
        size_t stride = 0;
        double time = 0; // seconds from the start
        Ref<Data> bgra = Data::Create();
    };

    MoviePipeline();
    ~MoviePipeline();
    MoviePipeline(const MoviePipeline&) = delete;
    MoviePipeline& operator=(const MoviePipeline&) = delete;

    // Whether the build has GStreamer and it starts.
    static bool Available();
    // Frames above this many pixels are refused (tests lower it).
    static void SetMaxFramePixels(long long pixels);
    static long long MaxFramePixels();
    // The element factory sound plays through; empty (the default): none.
    static void SetAudioSink(std::string factory);
    static std::string AudioSink();

    // Takes over fd (a regular file) and prerolls: false with the reason.
    bool open(int fd, std::string& error);
    double duration() const { return m_duration; }
    GraphicsSize naturalSize() const { return m_size; }
    bool hasVideo() const { return m_hasVideo; }

    // The newest frame due by time (seconds), when one came since the last
    // call; ended once the stream has no more; error set (and ended) when
    // the bus reports one.
    std::optional<Frame> frameAt(double time, bool& ended, std::string& error);
    // Moves to time (seconds); the next frameAt starts there.
    bool seek(double time);
    // Stops and frees the pipeline; no frame comes after.
    void close();
    // The sound pipeline plays or pauses (nothing without one).
    void setSoundPlaying(bool playing);
    // Whether a sound stream is linked to the sound sink, and playing.
    bool soundLinked() const;
    bool soundPlaying() const;

    // The pipeline's own state (its streaming threads reach it).
    struct State;

private:
    void openAudio(int fd);
    std::unique_ptr<State> m_state;
    std::unique_ptr<State> m_audio;
    double m_duration = 0;
    GraphicsSize m_size;
    bool m_hasVideo = false;
};

} // namespace kelmo
