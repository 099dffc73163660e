// The movie player over GStreamer, on clips made at test time with
// gst-launch-1.0 (VP8 in WebM, Theora in Ogg, H.264 in MP4 where the
// encoder and decoder are installed): the frame shown after play and
// advance(t) against ffmpeg's decode of the same time, "playback did
// finish" once, Done dismissing the screen once, and the hostile cases
// (random bytes, a truncated file, frames over the cap, audio only, the
// file deleted while playing, the screen dismissed mid-decode).

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Number.h"
#include "Platform/UI/Media/MPMoviePlayerController.h"
#include "Platform/UI/Media/MoviePipeline.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kelmo::movietest {
namespace {

namespace fs = std::filesystem;

// Runs the command through the shell with its output thrown away and answers whether it exited
// with 0. The shell gives a non-zero status for a program that is not installed, so one call
// serves both to probe for a tool and to run it.
bool Have(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// gst-inspect-1.0 exits with a non-zero status for an element it cannot find, which turns the
// lookup into a yes or no. The name reaches the shell unquoted, so it must be a plain element
// name.
bool HaveElement(const char* name)
{
    return Have(std::string("gst-inspect-1.0 ") + name);
}

// A directory for one test's clips, removed by the destructor. GTEST_SKIP and a failed ASSERT
// return from the test body, so the cleanup runs on those paths too. The tests declare it ahead of
// their players, so it is destroyed after them.
struct Clips {
    // The process id keeps test processes running side by side out of each other's files. Within
    // one process the tests run in turn and can use the same name again.
    fs::path dir = fs::temp_directory_path() / ("kelmo-movies-" + std::to_string(::getpid()));
    Clips() { fs::create_directories(dir); }
    ~Clips() { fs::remove_all(dir); }
    // A clip of `seconds` at 30 frames a second whose pattern moves each frame.
    fs::path make(
        const std::string& name, const std::string& encodeAndMux, int width = 320, int height = 240, int frames = 60)
    {
        fs::path out = dir / name;
        // The frame count sets the length: 60 frames at 30 a second make 2 s, which the clock
        // steps in the tests count on. The movement makes neighbouring frames differ, and the
        // comparison with a later frame needs that. The quotes keep a path with spaces in one
        // argument.
        std::string command = "gst-launch-1.0 -q videotestsrc num-buffers=" + std::to_string(frames)
            + " pattern=smpte horizontal-speed=4 ! video/x-raw,width=" + std::to_string(width)
            + ",height=" + std::to_string(height) + ",framerate=30/1 ! " + encodeAndMux + " ! filesink location='"
            + out.string() + "'";
        // A missing encoder or muxer makes the pipeline fail, possibly leaving an empty file
        // behind. The empty path reports that, and the caller decides whether it means a skip or a
        // failure.
        if (!Have(command) || !fs::exists(out) || fs::file_size(out) == 0)
            return {};
        return out;
    }
};

// ffmpeg's BGRA frame of the file at t seconds.
std::vector<uint8_t> FFmpegFrame(const fs::path& file, double t, int width, int height)
{
    fs::path raw = file.string() + ".raw";
    char seek[32];
    std::snprintf(seek, sizeof seek, "%.3f", t);
    // With -ss ahead of -i, ffmpeg seeks in the input and drops decoded frames before that time,
    // so the single frame written is the first one at or after t. The raw file lies beside the
    // clip, so the clip directory's cleanup also takes one left by a failed run.
    std::string command = std::string("ffmpeg -v error -y -ss ") + seek + " -i '" + file.string()
        + "' -frames:v 1 -f rawvideo -pix_fmt bgra '" + raw.string() + "'";
    if (!Have(command))
        return {};
    std::ifstream in(raw, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(raw);
    // Raw BGRA has four bytes a pixel and no padding, so 320 x 240 must give exactly 307200 bytes.
    // A time past the last frame or a clip of another size gives an empty result, which the
    // callers assert against.
    if (bytes.size() != size_t(width) * size_t(height) * 4)
        return {};
    return bytes;
}

// The mean per-channel difference between our frame and ffmpeg's.
double MeanDifference(const GraphicsImage& ours, const std::vector<uint8_t>& theirs)
{
    std::vector<GraphicsPixel> pixels = ours.GetPixels();
    // A size mismatch returns a value far above the limit of 8, so the comparison fails without
    // reading out of range.
    if (pixels.size() * 4 != theirs.size())
        return 1e9;
    double sum = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        // ffmpeg's bytes run blue, green, red, alpha, hence the offsets 0, 1 and 2. Alpha is left
        // out of the sum, and the division below therefore counts three channels a pixel.
        sum += std::abs(int(pixels[i].blue) - int(theirs[4 * i]));
        sum += std::abs(int(pixels[i].green) - int(theirs[4 * i + 1]));
        sum += std::abs(int(pixels[i].red) - int(theirs[4 * i + 2]));
    }
    return sum / (pixels.size() * 3.0);
}

// Records what one player posts. It must exist before play() so that no notification is missed,
// and it is declared after the player so that it unregisters first. Each finish adds one entry to
// both lists, so errors[0] belongs to reasons[0].
struct FinishLog {
    std::vector<int> reasons;
    std::vector<std::string> errors;
    int loadChanges = 0;
    explicit FinishLog(MPMoviePlayerController& player)
    {
        // Passing the player as the sender keeps other players' notifications out of this log. The
        // observer key is this object's address and the handlers capture it, so the log must stay
        // where it was built.
        NotificationCenter::Default().AddObserver(this,
            String::Create(std::u16string_view(MPMoviePlayerController::kPlaybackDidFinishNotification)).get(), &player,
            [this](const Notification& n) {
                // dynamic_cast gives null both for a missing entry and for one of another type.
                // Either is recorded as -1, or as an empty string for the error, so a badly formed
                // notification shows up as a failed comparison.
                auto* reason
                    = dynamic_cast<Number*>(n.UserInfo()->Find(MPMoviePlayerController::kFinishReasonUserInfoKey));
                reasons.push_back(reason ? static_cast<int>(reason->IntegerValue()) : -1);
                auto* error = dynamic_cast<String*>(n.UserInfo()->Find(MPMoviePlayerController::kErrorUserInfoKey));
                errors.push_back(error ? error->UTF8() : std::string());
            });
        NotificationCenter::Default().AddObserver(this,
            String::Create(std::u16string_view(MPMoviePlayerController::kLoadStateDidChangeNotification)).get(),
            &player, [this](const Notification&) { ++loadChanges; });
    }
    // Removes both registrations through the shared key; a later notification would otherwise call
    // a handler holding a dangling pointer.
    ~FinishLog() { NotificationCenter::Default().RemoveObserver(this); }
};

// This is a macro because GTEST_SKIP returns from the function it is written in: inside a helper
// it would leave the helper and the test would go on. The first check concerns the player, the
// second the tool that makes the clips.
#define KELMO_SKIP_WITHOUT_GSTREAMER()                                                                                 \
    do {                                                                                                               \
        if (!MoviePipeline::Available())                                                                               \
            GTEST_SKIP() << "built without GStreamer";                                                                 \
        if (!Have("command -v gst-launch-1.0"))                                                                        \
            GTEST_SKIP() << "gst-launch-1.0 absent (Debian package gstreamer1.0-tools)";                               \
    } while (0)

// Plays a 2 s clip on the virtual clock and compares its frames at three times with ffmpeg's. A
// failed ASSERT here returns from this helper alone, so the tests call it as their last statement.
void CheckFramesAgainstFFmpeg(const fs::path& clip, int width, int height)
{
    UITestHarness harness;
    Ref<MPMoviePlayerController> player = MPMoviePlayerController::initWithContentURL(clip.string());
    FinishLog log(*player);
    harness.window().addSubview(player->view());
    player->view().setFrame({ 0, 0, 320, 480 });
    player->play();
    ASSERT_TRUE(player->errorDescription().empty()) << player->errorDescription();
    EXPECT_EQ(player->naturalSize(), (GraphicsSize { double(width), double(height) }));
    // 60 frames at 30 a second last 2.0 s. The tolerance is a little more than one frame's 0.033
    // s, since containers differ in whether they count the last frame's length.
    EXPECT_NEAR(player->duration(), 2.0, 0.05);
    EXPECT_EQ(player->playbackState(), MPMoviePlaybackState::kPlaying);
    // Without ffmpeg the loop still checks that a frame is there and has the right time; just the
    // pixel comparison is passed over.
    const bool ffmpeg = Have("command -v ffmpeg");
    double now = 0;
    for (double t : { 0.0, 0.5, 1.0 }) {
        SCOPED_TRACE(t);
        // A hair past t, so the tick due at t has run.
        harness.advance(t + 0.001 - now);
        // The clock is moved by differences, so this keeps the running total: the steps are 0.001,
        // 0.5 and 0.5, and the times reached 0.001, 0.501 and 1.001.
        now = t + 0.001;
        ASSERT_NE(player->currentFrame(), nullptr);
        EXPECT_NEAR(player->currentFrameTime(), t, 1e-3);
        if (!ffmpeg)
            continue;
        std::vector<uint8_t> theirs = FFmpegFrame(clip, t, width, height);
        ASSERT_FALSE(theirs.empty());
        // The limit is 8 levels out of 255 as a mean over the picture, which leaves room for small
        // differences in converting the decoded YUV to RGB.
        EXPECT_LT(MeanDifference(*player->currentFrame(), theirs), 8);
        // And not the frame a tenth of a second later: the time is right.
        std::vector<uint8_t> later = FFmpegFrame(clip, t + 0.1, width, height);
        ASSERT_FALSE(later.empty());
        // A tenth of a second is three frames, by which time the pattern has moved. The limit
        // above could let a neighbouring frame pass; this relative check needs the asked-for time
        // to be the closer match.
        EXPECT_GT(MeanDifference(*player->currentFrame(), later), MeanDifference(*player->currentFrame(), theirs));
    }
    EXPECT_TRUE(log.reasons.empty());
    // From 1.001 this goes to 2.501, past the end at 2.0. The further second below would bring out
    // a second finish notification if the player went on ticking after it stopped.
    harness.advance(1.5);
    ASSERT_EQ(log.reasons, (std::vector<int> { int(MPMovieFinishReason::kPlaybackEnded) }));
    EXPECT_EQ(player->playbackState(), MPMoviePlaybackState::kStopped);
    harness.advance(1);
    EXPECT_EQ(log.reasons.size(), 1u);
    // One load-state change is expected for the whole run, so neither reaching the end nor
    // stopping may post another.
    EXPECT_EQ(log.loadChanges, 1);
}

TEST(MoviePlayer, VP8FramesMatchFFmpegAndFinishOnce)
{
    KELMO_SKIP_WITHOUT_GSTREAMER();
    Clips clips;
    fs::path clip = clips.make("clip.webm", "vp8enc deadline=1 ! webmmux");
    if (clip.empty())
        GTEST_SKIP() << "vp8enc or webmmux absent (gstreamer1.0-plugins-good)";
    CheckFramesAgainstFFmpeg(clip, 320, 240);
}

TEST(MoviePlayer, TheoraFramesMatchFFmpeg)
{
    KELMO_SKIP_WITHOUT_GSTREAMER();
    Clips clips;
    fs::path clip = clips.make("clip.ogv", "theoraenc ! oggmux");
    if (clip.empty())
        GTEST_SKIP() << "theoraenc or oggmux absent (gstreamer1.0-plugins-base)";
    CheckFramesAgainstFFmpeg(clip, 320, 240);
}

TEST(MoviePlayer, H264FramesMatchFFmpegAtTheLargeSize)
{
    KELMO_SKIP_WITHOUT_GSTREAMER();
    // The encoder makes the clip, but playing it needs the decoder, so both are probed first. With
    // the encoder known to be there, a clip that cannot be made fails the test below instead of
    // skipping it.
    if (!HaveElement("x264enc") || !HaveElement("avdec_h264"))
        GTEST_SKIP() << "x264enc or avdec_h264 absent (gstreamer1.0-plugins-ugly, gstreamer1.0-libav)";
    Clips clips;
    fs::path clip = clips.make("clip.mp4", "x264enc ! mp4mux", 1024, 768);
    ASSERT_FALSE(clip.empty());
    CheckFramesAgainstFFmpeg(clip, 1024, 768);
}

TEST(MoviePlayer, HostileFilesEndWithTheError)
{
    KELMO_SKIP_WITHOUT_GSTREAMER();
    Clips clips;
    fs::path good = clips.make("good.webm", "vp8enc deadline=1 ! webmmux");
    if (good.empty())
        GTEST_SKIP() << "vp8enc or webmmux absent";
    std::ifstream in(good, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string random(20000, '\0');
    uint32_t seed = 99;
    for (char& c : random) {
        // A fixed seed gives the same bytes on each run. The unsigned product wraps at 32 bits,
        // and the byte comes from bits 16 to 23 because the low bits of such a generator repeat
        // quickly. The first step gives 1873839200 and the byte 0xB0.
        seed = seed * 1103515245 + 12345;
        c = static_cast<char>(seed >> 16);
    }
    struct Case {
        const char* name;
        std::string bytes;
        bool mayPlay; // a prefix may hold whole frames before it breaks off
    };
    const Case cases[] = {
        { "random.webm", random, false },
        { "empty.webm", "", false },
        { "head.webm", bytes.substr(0, 64), false },
        { "half.webm", bytes.substr(0, bytes.size() / 2), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path path = clips.dir / c.name;
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the player opens it. Writing a std::string goes by its length, so zero bytes
        // inside it are kept.
        std::ofstream(path, std::ios::binary) << c.bytes;
        UITestHarness harness;
        Ref<MPMoviePlayerController> player = MPMoviePlayerController::initWithContentURL(path.string());
        FinishLog log(*player);
        harness.window().addSubview(player->view());
        player->play();
        // Never told inside play.
        EXPECT_TRUE(log.reasons.empty());
        // Moving the clock by nothing still runs the work that is due. The error arrives in this
        // turn, after play() has returned, so a handler is not called while its caller is still
        // inside play().
        harness.advance(0);
        if (!c.mayPlay) {
            ASSERT_EQ(log.reasons, (std::vector<int> { int(MPMovieFinishReason::kPlaybackError) }));
            EXPECT_FALSE(log.errors[0].empty());
            EXPECT_EQ(player->currentFrame(), nullptr);
        } else {
            // Three seconds outlast the whole 2 s clip. Where the cut falls decides how playback
            // ends, so the test requires one notification and leaves its reason open.
            harness.advance(3);
            ASSERT_EQ(log.reasons.size(), 1u);
        }
    }
    // A file outside the container is never opened.
    fs::create_directories(clips.dir / "box");
    UITestHarness harness;
    // The second argument is the container directory, and the path climbs out of it to good.webm,
    // which exists and plays. The error must therefore come from the container check and not from
    // a missing or broken file.
    Ref<MPMoviePlayerController> player
        = MPMoviePlayerController::initWithContentURL("../good.webm", (clips.dir / "box").string());
    FinishLog log(*player);
    player->play();
    harness.advance(0);
    ASSERT_EQ(log.reasons, (std::vector<int> { int(MPMovieFinishReason::kPlaybackError) }));
    EXPECT_NE(log.errors[0].find("container"), std::string::npos) << log.errors[0];
}

TEST(MoviePlayer, FramesOverTheCapAreRefused)
{
    KELMO_SKIP_WITHOUT_GSTREAMER();
    Clips clips;
    fs::path clip = clips.make("big.webm", "vp8enc deadline=1 ! webmmux", 320, 240, 10);
    if (clip.empty())
        GTEST_SKIP() << "vp8enc or webmmux absent";
    long long saved = MoviePipeline::MaxFramePixels();
    // One pixel less than the clip's 76800, so the test stands right at the limit. The cap is
    // static and outlives the player, which is why the old value was saved.
    MoviePipeline::SetMaxFramePixels(320 * 240 - 1);
    UITestHarness harness;
    Ref<MPMoviePlayerController> player = MPMoviePlayerController::initWithContentURL(clip.string());
    FinishLog log(*player);
    player->play();
    harness.advance(0);
    // Put back before the assertions, since a failed ASSERT returns at once and would leave the
    // low cap for later tests. It has to stay low until here, while play() and the clock step open
    // the clip.
    MoviePipeline::SetMaxFramePixels(saved);
    ASSERT_EQ(log.reasons, (std::vector<int> { int(MPMovieFinishReason::kPlaybackError) }));
    EXPECT_NE(log.errors[0].find("320 x 240"), std::string::npos) << log.errors[0];
}

TEST(MoviePlayer, AudioOnlyShowsBlackAndEndsAtItsDuration)
{
    KELMO_SKIP_WITHOUT_GSTREAMER();
    Clips clips;
    fs::path clip = clips.dir / "sound.ogg";
    // Forty buffers of 1024 samples, the source's default, come to a little under a second at the
    // usual rates, comfortably over the 0.5 s checked below.
    if (!Have("gst-launch-1.0 -q audiotestsrc num-buffers=40 ! audioconvert ! vorbisenc ! oggmux ! filesink location='"
            + clip.string() + "'"))
        GTEST_SKIP() << "vorbisenc absent";
    UITestHarness harness;
    Ref<MPMoviePlayerController> player = MPMoviePlayerController::initWithContentURL(clip.string());
    FinishLog log(*player);
    harness.window().addSubview(player->view());
    player->view().setFrame({ 0, 0, 320, 240 });
    player->setControlStyle(MPMovieControlStyle::kFullscreen);
    player->play();
    ASSERT_TRUE(player->errorDescription().empty()) << player->errorDescription();
    EXPECT_GT(player->duration(), 0.5);
    harness.advance(0.2);
    // There is no video stream, so no frame arrives to mark the end. The player has to take the
    // end from the duration, and must not treat the missing picture as an error.
    EXPECT_EQ(player->currentFrame(), nullptr);
    EXPECT_TRUE(log.reasons.empty());
    RefPtr<GraphicsContext> image = harness.render(1);
    ASSERT_TRUE(image);
    // The middle of the 320 x 240 view is opaque black, not transparent, even with nothing to draw
    // there.
    EXPECT_EQ(image->GetPixel(160, 120), (GraphicsPixel { 0, 0, 0, 255 }));
    EXPECT_TRUE(player->controlsShown());
    harness.advance(player->duration() + 0.5);
    EXPECT_EQ(log.reasons, (std::vector<int> { int(MPMovieFinishReason::kPlaybackEnded) }));
}

TEST(MoviePlayer, SoundPlaysThroughTheSinkAndFollowsPlayPauseAndDone)
{
    KELMO_SKIP_WITHOUT_GSTREAMER();
    Clips clips;
    fs::path clip = clips.dir / "both.webm";
    // The muxer is named m so that the second branch, the sound, can link to it as "m." and both
    // streams land in one file.
    if (!Have("gst-launch-1.0 -q videotestsrc num-buffers=60 pattern=smpte horizontal-speed=4 ! "
              "video/x-raw,width=320,height=240,framerate=30/1 ! vp8enc deadline=1 ! webmmux name=m ! filesink "
              "location='"
            + clip.string() + "' audiotestsrc num-buffers=80 ! audioconvert ! vorbisenc ! m."))
        GTEST_SKIP() << "vp8enc, vorbisenc or webmmux absent";
    // The sink setting is static and would carry over into later tests. Resetting it in a
    // destructor covers the early returns of ASSERT as well.
    struct SinkReset {
        ~SinkReset() { MoviePipeline::SetAudioSink({}); }
    } reset;
    const bool ffmpeg = Have("command -v ffmpeg");
    // A sink that exists, and one that does not (no sound device): the
    // pictures are the same either way.
    for (const char* sink : { "fakesink", "kelmo-no-such-sink" }) {
        SCOPED_TRACE(sink);
        MoviePipeline::SetAudioSink(sink);
        UITestHarness harness;
        Ref<MPMoviePlayerController> player = MPMoviePlayerController::initWithContentURL(clip.string());
        FinishLog log(*player);
        harness.window().addSubview(player->view());
        player->prepareToPlay();
        ASSERT_TRUE(player->errorDescription().empty()) << player->errorDescription();
        EXPECT_FALSE(player->soundPlaying()) << "paused until play";
        player->play();
        // This holds for the unknown sink too, although soundLinked() stays false there. It
        // follows the play and pause state and does not show that sound reaches a sink.
        EXPECT_TRUE(player->soundPlaying());
        harness.advance(0.501);
        ASSERT_NE(player->currentFrame(), nullptr);
        EXPECT_NEAR(player->currentFrameTime(), 0.5, 1e-3);
        if (ffmpeg) {
            std::vector<uint8_t> theirs = FFmpegFrame(clip, 0.5, 320, 240);
            ASSERT_FALSE(theirs.empty());
            EXPECT_LT(MeanDifference(*player->currentFrame(), theirs), 8);
        }
        // GStreamer's threads link the sound stream once they have read
        // the file's head; wait for them, boundedly.
        const bool wanted = std::string(sink) == "fakesink";
        bool linked = false;
        // GStreamer's threads run in real time, which the harness clock does not move, so this
        // sleeps for real: at most 500 times 10 ms, or 5 s. For the unknown sink the loop is
        // passed over and the check below expects no link.
        for (int i = 0; i < 500 && wanted && !linked; ++i) {
            linked = player->soundLinked();
            if (!linked)
                ::usleep(10000);
        }
        EXPECT_EQ(linked, wanted);
        EXPECT_EQ(player->soundLinked(), wanted);
        player->pause();
        EXPECT_FALSE(player->soundPlaying());
        player->play();
        EXPECT_TRUE(player->soundPlaying());
        harness.advance(2);
        EXPECT_EQ(log.reasons, (std::vector<int> { int(MPMovieFinishReason::kPlaybackEnded) }));
        EXPECT_FALSE(player->soundPlaying()) << "the end stops the sound";
        // Playing again after the end brings the sound back, so reaching the end stops it without
        // giving the player up. done() goes further and also drops the link.
        player->play();
        EXPECT_TRUE(player->soundPlaying());
        player->done();
        EXPECT_FALSE(player->soundPlaying());
        EXPECT_FALSE(player->soundLinked()) << "done frees the sound pipeline";
    }
    // A file cut in half plays what it holds and ends once, its sound
    // pipeline meeting the cut on its own threads.
    {
        MoviePipeline::SetAudioSink("fakesink");
        std::ifstream in(clip, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const fs::path half = clips.dir / "half-both.webm";
        std::ofstream(half, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
        UITestHarness harness;
        Ref<MPMoviePlayerController> player = MPMoviePlayerController::initWithContentURL(half.string());
        FinishLog log(*player);
        player->play();
        harness.advance(3);
        EXPECT_EQ(log.reasons.size(), 1u);
        EXPECT_FALSE(player->soundPlaying());
        player->closeMovie();
    }
    // Without a sink (tests, headless renders) there is no sound pipeline.
    MoviePipeline::SetAudioSink({});
    UITestHarness harness;
    Ref<MPMoviePlayerController> player = MPMoviePlayerController::initWithContentURL(clip.string());
    player->play();
    // With no sink set even play() leaves this false, unlike a sink name that cannot be found.
    EXPECT_FALSE(player->soundPlaying());
    EXPECT_FALSE(player->soundLinked());
}

// The four scaling modes place a 320 x 240 movie in a 400 x 600 view:
// none at its size in the middle, aspect fit 400 x 300, fill stretched over
// the view, aspect fill 800 x 600 cut at the sides. The controls' play
// button pauses and plays, and a tap on the scrubber moves the movie.
TEST(MoviePlayer, ScalingModesPlaceTheMovieAndTheControlsPauseAndSeek)
{
    KELMO_SKIP_WITHOUT_GSTREAMER();
    Clips clips;
    fs::path clip = clips.make("bars.webm", "vp8enc deadline=1 ! webmmux");
    if (clip.empty())
        GTEST_SKIP() << "vp8enc or webmmux absent";
    UITestHarness harness;
    harness.window().setFrame({ 0, 0, 400, 600 });
    Ref<MPMoviePlayerController> player = MPMoviePlayerController::initWithContentURL(clip.string());
    UIView& view = player->view();
    harness.window().addSubview(view);
    view.setFrame({ 0, 0, 400, 600 });
    player->setControlStyle(MPMovieControlStyle::kNone);
    player->play();
    // Pausing straight after play holds the frame at time 0, so the renders below differ by
    // scaling mode alone.
    player->pause();
    ASSERT_NE(player->currentFrame(), nullptr);
    EXPECT_EQ(player->currentFrameTime(), 0);
    // Treats a point as movie when some channel is above 40, which tells it from the black around
    // the picture. The sample points fall on parts of the pattern bright enough for that.
    const auto shows = [](GraphicsContext& image, int x, int y) {
        GraphicsPixel p = image.GetPixel(x, y);
        return p.red > 40 || p.green > 40 || p.blue > 40;
    };
    struct Case {
        MPMovieScalingMode mode;
        bool left, top, bottom; // (20, 170), (200, 100), (100, 500) show the movie
        // Seven bars over 320 pixels are about 46 wide. Fill maps view x 20 to movie x 16, in the
        // first bar; aspect fill starts 200 to the left, so 20 maps to 220 x 0.4 = 88, in the
        // second.
        bool greyAtLeft; // (20, 100) is the first, grey bar (not the second, yellow)
    };
    // Unscaled, the movie covers x 40 to 360 and y 180 to 420, which misses the three points.
    // Aspect fit covers the full width and y 150 to 450, so just (20, 170) is inside. The other
    // two modes cover the view.
    const Case cases[] = {
        { MPMovieScalingMode::kNone, false, false, false, false },
        { MPMovieScalingMode::kAspectFit, true, false, false, false },
        { MPMovieScalingMode::kFill, true, true, true, true },
        { MPMovieScalingMode::kAspectFill, true, true, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        player->setScalingMode(c.mode);
        harness.advance(0);
        RefPtr<GraphicsContext> image = harness.render(1);
        ASSERT_TRUE(image);
        EXPECT_EQ(shows(*image, 20, 170), c.left);
        EXPECT_EQ(shows(*image, 200, 100), c.top);
        EXPECT_EQ(shows(*image, 100, 500), c.bottom);
        EXPECT_TRUE(shows(*image, 200, 300)) << "the middle always shows the movie";
        if (c.top) {
            GraphicsPixel p = image->GetPixel(20, 100);
            // Grey has strong blue and yellow almost none, so blue alone tells the bars apart. The
            // two modes that leave the top empty have no bar at this point and are passed over.
            EXPECT_EQ(p.blue > 120, c.greyAtLeft) << int(p.red) << "," << int(p.green) << "," << int(p.blue);
        }
    }
    // The full-screen controls: play, then the scrubber's middle.
    player->setControlStyle(MPMovieControlStyle::kFullscreen);
    ASSERT_TRUE(player->controlsShown());
    harness.tap(harness.pointInView(view, { 28, 576 }));
    EXPECT_EQ(player->playbackState(), MPMoviePlaybackState::kPlaying);
    harness.advance(0.2);
    harness.tap(harness.pointInView(view, { 28, 576 }));
    EXPECT_EQ(player->playbackState(), MPMoviePlaybackState::kPaused);
    const double track = 400 - 180;
    // The track starts at x 112 and is 220 wide, with 68 left on its right. Three quarters along
    // is x 277, which in a 2 s movie means 1.5 s.
    harness.tap(harness.pointInView(view, { 112 + track * 0.75, 576 }));
    EXPECT_NEAR(player->currentPlaybackTime(), 0.75 * player->duration(), 0.02);
    // Looser than the playback time, because a frame's time falls on the 1/30 s grid and may lie
    // up to 0.033 s from the time asked for.
    EXPECT_NEAR(player->currentFrameTime(), 0.75 * player->duration(), 0.05);
    EXPECT_EQ(player->playbackState(), MPMoviePlaybackState::kPaused);
}

// A plain controller with no behaviour of its own, used as the root that presents the movie
// screen.
class Presenter final : public UIViewController {
public:
    static Ref<Presenter> Create() { return adoptRef(new Presenter()); }
};

TEST(MoviePlayer, DoneDismissesTheScreenOnceAndControlsHide)
{
    KELMO_SKIP_WITHOUT_GSTREAMER();
    Clips clips;
    fs::path clip = clips.make("clip.webm", "vp8enc deadline=1 ! webmmux");
    if (clip.empty())
        GTEST_SKIP() << "vp8enc or webmmux absent";
    UITestHarness harness;
    Ref<Presenter> root = Presenter::Create();
    harness.window().setRootViewController(root.get());
    harness.advance(0);
    Ref<MPMoviePlayerViewController> screen = MPMoviePlayerViewController::initWithContentURL(clip.string());
    FinishLog log(screen->moviePlayer());
    // The test does not call play(): presenting the screen is enough to start the movie.
    root->presentViewController(*screen, false);
    harness.advance(0.3);
    EXPECT_EQ(screen->moviePlayer().playbackState(), MPMoviePlaybackState::kPlaying);
    EXPECT_NE(screen->moviePlayer().currentFrame(), nullptr);
    EXPECT_TRUE(screen->moviePlayer().controlsShown());
    harness.advance(3.0);
    // Hidden 3 s after the last touch (the movie has ended by now too).
    EXPECT_FALSE(screen->moviePlayer().controlsShown());
    // The movie ended at about 2 s, so it is moved back and started again. Done then interrupts a
    // playing movie, and the reason must be the user's exit.
    screen->moviePlayer().setCurrentPlaybackTime(0.5);
    screen->moviePlayer().play();
    harness.advance(0.1);
    UIView& view = screen->moviePlayer().view();
    // A tap shows the controls; a tap on Done ends the screen.
    harness.tap(harness.pointInView(view, { 160, 240 }));
    EXPECT_TRUE(screen->moviePlayer().controlsShown());
    // Drops the earlier natural end, so the comparison below sees just what Done posts.
    log.reasons.clear();
    harness.tap(harness.pointInView(view, { 40, 24 }));
    harness.advance(1);
    EXPECT_EQ(screen->disappearCount(), 1);
    EXPECT_EQ(log.reasons, (std::vector<int> { int(MPMovieFinishReason::kUserExited) }));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    harness.advance(1);
    EXPECT_EQ(screen->disappearCount(), 1);
}

TEST(MoviePlayer, DismissedMidDecodeShowsNoFrameAfterAndDeletedFilesPlayOn)
{
    KELMO_SKIP_WITHOUT_GSTREAMER();
    Clips clips;
    fs::path clip = clips.make("clip.webm", "vp8enc deadline=1 ! webmmux");
    if (clip.empty())
        GTEST_SKIP() << "vp8enc or webmmux absent";
    {
        UITestHarness harness;
        Ref<Presenter> root = Presenter::Create();
        harness.window().setRootViewController(root.get());
        Ref<MPMoviePlayerViewController> screen = MPMoviePlayerViewController::initWithContentURL(clip.string());
        root->presentViewController(*screen, false);
        harness.advance(0.4);
        double shown = screen->moviePlayer().currentFrameTime();
        EXPECT_GT(shown, 0.3);
        root->dismissViewControllerAnimated(false);
        harness.advance(1);
        EXPECT_EQ(screen->disappearCount(), 1);
        // A frame time of -1 means that no frame is shown. The screen was dismissed here without
        // Done, so leaving it must itself stop the player and drop the picture.
        EXPECT_EQ(screen->moviePlayer().currentFrameTime(), -1);
        EXPECT_EQ(screen->moviePlayer().playbackState(), MPMoviePlaybackState::kStopped);
    }
    // The player keeps reading the file it opened.
    UITestHarness harness;
    Ref<MPMoviePlayerController> player = MPMoviePlayerController::initWithContentURL(clip.string());
    FinishLog log(*player);
    player->play();
    harness.advance(0.2);
    // On POSIX systems removing the name leaves the data readable through a descriptor that is
    // already open. The player must have opened the clip before this line and must not open it by
    // path again.
    fs::remove(clip);
    harness.advance(1.001);
    // 0.2 plus 1.001 gives 1.201 on the virtual clock, hence the tight tolerance. The frame shown
    // is number 36, due at 1.2.
    EXPECT_NEAR(player->currentPlaybackTime(), 1.201, 1e-6);
    EXPECT_NEAR(player->currentFrameTime(), 1.2, 1e-3);
    harness.advance(1.5);
    EXPECT_EQ(log.reasons, (std::vector<int> { int(MPMovieFinishReason::kPlaybackEnded) }));
}

} // namespace
} // namespace kelmo::movietest

namespace kelmo::movietest {
namespace {

// Runs this test again in a child process whose GStreamer ranks its H.264
// decoders below use, so the clip has no decoder: the player ends at once
// with an error naming what is missing.
TEST(MoviePlayer, AMissingDecoderEndsAtOnceNamingIt)
{
    KELMO_SKIP_WITHOUT_GSTREAMER();
    // The variable does two jobs: its presence marks the child, and its value is the path of the
    // clip the child plays.
    const char* child = std::getenv("KELMO_MOVIE_MISSING_CLIP");
    if (!child) {
        if (!HaveElement("x264enc"))
            GTEST_SKIP() << "x264enc absent (gstreamer1.0-plugins-ugly)";
        Clips clips;
        fs::path clip = clips.make("h264.mp4", "x264enc ! mp4mux", 160, 120, 10);
        ASSERT_FALSE(clip.empty());
        // The child runs its one test whatever shard of CTest's runs this.
        const std::string command = "env -u GTEST_SHARD_INDEX -u GTEST_TOTAL_SHARDS KELMO_MOVIE_MISSING_CLIP='"
            + clip.string()
            + "' GST_PLUGIN_FEATURE_RANK=avdec_h264:NONE,openh264dec:NONE,vah264dec:NONE,vaapih264dec:NONE "
              "/proc/"
            + std::to_string(::getpid()) + "/exe --gtest_filter=MoviePlayer.AMissingDecoderEndsAtOnceNamingIt >'"
            + (clips.dir / "out").string() + "' 2>&1";
        int status = std::system(command.c_str());
        std::ifstream in(clips.dir / "out");
        std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(status, 0) << output;
        // The exit status is also 0 when the filter matches nothing or the test is skipped.
        // Looking for one passed test proves that the child's half really ran.
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
        return;
    }
    UITestHarness harness;
    Ref<MPMoviePlayerController> player = MPMoviePlayerController::initWithContentURL(child);
    FinishLog log(*player);
    player->play();
    EXPECT_TRUE(log.reasons.empty());
    harness.advance(0);
    ASSERT_EQ(log.reasons, (std::vector<int> { int(MPMovieFinishReason::kPlaybackError) }));
    EXPECT_NE(log.errors[0].find("H.264"), std::string::npos) << log.errors[0];
    EXPECT_NE(log.errors[0].find("gstreamer1.0-libav"), std::string::npos) << log.errors[0];
}

TEST(MoviePlayer, AOneFrameMovieFinishesOnce)
{
    KELMO_SKIP_WITHOUT_GSTREAMER();
    Clips clips;
    fs::path clip = clips.make("one.webm", "vp8enc deadline=1 ! webmmux", 160, 120, 1);
    if (clip.empty())
        GTEST_SKIP() << "vp8enc or webmmux absent";
    UITestHarness harness;
    Ref<MPMoviePlayerController> player = MPMoviePlayerController::initWithContentURL(clip.string());
    FinishLog log(*player);
    player->play();
    // One frame leaves no second one to step to, yet the end must still be reached and told once.
    // The frame stays up afterwards.
    harness.advance(1);
    EXPECT_EQ(log.reasons, (std::vector<int> { int(MPMovieFinishReason::kPlaybackEnded) }));
    EXPECT_NE(player->currentFrame(), nullptr);
    // Played again from the start, it finishes once more.
    player->play();
    harness.advance(1);
    // Finishing once holds for each run, not for the player's lifetime, so the second run adds a
    // second entry.
    EXPECT_EQ(log.reasons.size(), 2u);
}

} // namespace
} // namespace kelmo::movietest
