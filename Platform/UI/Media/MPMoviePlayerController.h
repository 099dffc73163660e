#pragma once

// The movie player and its full-screen controller. The movie is opened by
// the player (inside the container when one is given), decoded through
// MoviePipeline and shown frame by frame in the player's view on the run
// loop's clock: advancing a virtual clock by 0.5 s moves the movie 0.5 s.
//
// Notifications (NotificationCenter::Default(), the player as sender):
// - kPlaybackDidFinishNotification, once per playback, with the reason
//   (kFinishReasonUserInfoKey: a Number of MPMovieFinishReason) and, for an
//   error, its text (kErrorUserInfoKey: a String);
// - kLoadStateDidChangeNotification when the movie has opened.
// Neither is ever posted inside the call that caused it (play, stop).
//
// Controls (control style full screen): Done at the top; play or pause,
// the elapsed time, a scrubber and the remaining time at the bottom;
// hidden 3 s after the last touch and shown again by a tap.

#include "Platform/Foundation/String.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIView.h"
#include "Platform/UI/UIViewController.h"

#include <functional>
#include <memory>
#include <string>

namespace kelmo {

class MoviePipeline;
class Timer;

enum class MPMovieScalingMode { kNone = 0, kAspectFit = 1, kAspectFill = 2, kFill = 3 };
enum class MPMovieControlStyle { kNone = 0, kEmbedded = 1, kFullscreen = 2 };
enum class MPMoviePlaybackState { kStopped = 0, kPlaying = 1, kPaused = 2, kInterrupted = 3 };
enum class MPMovieFinishReason { kPlaybackEnded = 0, kPlaybackError = 1, kUserExited = 2 };
enum MPMovieLoadState : unsigned { kMPMovieLoadStateUnknown = 0, kMPMovieLoadStatePlayable = 1 };

class MPMoviePlayerController final : public Object {
public:
    static constexpr const char16_t* kPlaybackDidFinishNotification = u"MPMoviePlayerPlaybackDidFinishNotification";
    static constexpr const char16_t* kLoadStateDidChangeNotification = u"MPMoviePlayerLoadStateDidChangeNotification";
    static constexpr const char16_t* kFinishReasonUserInfoKey = u"MPMoviePlayerPlaybackDidFinishReasonUserInfoKey";
    static constexpr const char16_t* kErrorUserInfoKey = u"error";
    static constexpr double kFrameInterval = 1.0 / 30;
    static constexpr double kControlsHideSeconds = 3;

    // url: a path or a file: URL; with a container root, a path inside it
    // (refused when it leads out).
    static Ref<MPMoviePlayerController> initWithContentURL(const std::string& url, std::string containerRoot = {});
    ~MPMoviePlayerController() override;

    UIView& view();
    const std::string& contentURL() const { return m_url; }
    MPMovieScalingMode scalingMode() const { return m_scaling; }
    void setScalingMode(MPMovieScalingMode mode);
    MPMovieControlStyle controlStyle() const { return m_controlStyle; }
    void setControlStyle(MPMovieControlStyle style);
    bool isFullscreen() const { return m_fullscreen; }
    void setFullscreen(bool on) { m_fullscreen = on; }

    // Opens the movie now (play does it when needed).
    void prepareToPlay();
    void play();
    void pause();
    // Back to the start, stopped; a playback under way finishes (ended).
    void stop();
    double currentPlaybackTime() const;
    void setCurrentPlaybackTime(double seconds);
    double duration() const { return m_duration; }
    GraphicsSize naturalSize() const { return m_naturalSize; }
    MPMoviePlaybackState playbackState() const { return m_state; }
    unsigned loadState() const { return m_loadState; }
    // Whether the movie's sound plays through the sound sink now
    // (MoviePipeline::SetAudioSink; none by default).
    bool soundPlaying() const;
    // Whether the movie's sound stream reached the sound sink (it is linked
    // by GStreamer's threads once the sound pipeline has read the file).
    bool soundLinked() const;
    // Why the movie could not be played, empty when it could.
    const std::string& errorDescription() const { return m_error; }

    // What the view shows: the frame (null before the first) and its time.
    GraphicsImage* currentFrame() const { return m_frame.get(); }
    double currentFrameTime() const { return m_frameTime; }
    bool controlsShown() const;
    // The Done control: the playback finishes (user exited) and the handler
    // (the view controller's dismissal) runs.
    void done();
    void setDoneHandler(std::function<void()> handler) { m_doneHandler = std::move(handler); }

    // Stops and frees the decoder: no frame is decoded or shown after; play
    // opens the movie again.
    void closeMovie();

    // The player's view's tap, at a point in its coordinates.
    void handleTap(GraphicsPoint point);
    void layoutPlayerView();

private:
    MPMoviePlayerController(std::string url, std::string root);
    void tick();
    void showFrame(double time);
    void finish(MPMovieFinishReason reason, const std::string& error = {});
    void postFinishLater(MPMovieFinishReason reason, std::string error);
    void showControls();
    void updateControls();
    void stopTimer();

    std::string m_url;
    std::string m_root;
    RefPtr<UIView> m_view;
    RefPtr<UIImageView> m_frameView;
    RefPtr<UIView> m_controls;
    RefPtr<UILabel> m_doneLabel;
    RefPtr<UILabel> m_playLabel;
    RefPtr<UILabel> m_elapsedLabel;
    RefPtr<UILabel> m_remainingLabel;
    RefPtr<UIView> m_track;
    RefPtr<UIView> m_thumb;
    std::unique_ptr<MoviePipeline> m_pipeline;
    bool m_opened = false;
    bool m_openFailed = false;
    bool m_finished = false;
    MPMovieScalingMode m_scaling = MPMovieScalingMode::kAspectFit;
    MPMovieControlStyle m_controlStyle = MPMovieControlStyle::kEmbedded;
    bool m_fullscreen = false;
    MPMoviePlaybackState m_state = MPMoviePlaybackState::kStopped;
    unsigned m_loadState = kMPMovieLoadStateUnknown;
    double m_duration = 0;
    GraphicsSize m_naturalSize;
    double m_baseTime = 0; // the movie's time when play began
    double m_playStart = 0; // the loop's time then
    double m_pausedTime = 0;
    RefPtr<GraphicsImage> m_frame;
    double m_frameTime = -1;
    RefPtr<Timer> m_timer;
    std::string m_error;
    std::function<void()> m_doneHandler;
    std::shared_ptr<MPMoviePlayerController*> m_self;
};

// The full-screen movie screen: its view is the player's, Done dismisses
// it (so viewDidDisappear runs once) and a screen that goes away stops the
// movie, decoding nothing more.
class MPMoviePlayerViewController : public UIViewController {
public:
    static Ref<MPMoviePlayerViewController> initWithContentURL(const std::string& url, std::string containerRoot = {});
    ~MPMoviePlayerViewController() override;
    MPMoviePlayerController& moviePlayer() { return *m_player; }

    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // Times viewDidDisappear has run (for the screens that watch it).
    int disappearCount() const { return m_disappeared; }

protected:
    explicit MPMoviePlayerViewController(Ref<MPMoviePlayerController> player);

private:
    Ref<MPMoviePlayerController> m_player;
    int m_disappeared = 0;
};

} // namespace kelmo
