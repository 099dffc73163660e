/*
 * Plays a movie inside a view and reports how it ended, taking time from the run loop rather than
 * from the decoder. play opens the file when needed and starts a repeating timer; each tick turns
 * elapsed loop time into a movie time, and showFrame displays the picture the pipeline has for it.
 * The position is a base time plus elapsed time while playing and m_pausedTime otherwise. Endings
 * met while decoding go straight to finish, while stop and a failed open queue it on the loop.
 * Timer and Perform closures reach the player through m_self, which the destructor empties.
 */
#include "Platform/UI/Media/MPMoviePlayerController.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/Media/MoviePipeline.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIGestureRecognizer.h"
#include "Platform/UI/UIImage.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace kelmo {

namespace {

std::string Localized(const char16_t* key)
{
    return Bundle::LocalizedString(key, u"Web_Localizable")->UTF8();
}

// "m:ss" of whole seconds.
std::u16string Clock(double seconds)
{
    // NaN, infinite and negative times show as zero. Fractions are cut, not rounded, and hours
    // stay in the minutes: 65.9 gives 1:05 and 3725 gives 62:05.
    long total = std::isfinite(seconds) && seconds > 0 ? static_cast<long>(seconds) : 0;
    std::string text = std::to_string(total / 60) + ":" + (total % 60 < 10 ? "0" : "") + std::to_string(total % 60);
    return Unicode::DecodeUTF8Lossy(text);
}

// The path a content URL names, inside root when one is given; empty when
// it leads out of the container.
std::string MoviePath(const std::string& url, const std::string& root)
{
    std::string path = url;
    if (path.compare(0, 7, "file://") == 0)
        path = path.substr(7);
    // Without a root there is no container to keep to, so the path goes back unresolved.
    if (root.empty())
        return path;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        std::string part = path.substr(start, slash - start);
        // A ".." at the top is dropped, so the joined name stays under the root: with root /box,
        // "/a/../../clips/b.mp4" leaves the parts clips and b.mp4 and becomes /box/clips/b.mp4.
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    char rootReal[PATH_MAX];
    if (!::realpath(root.c_str(), rootReal))
        return {};
    std::string full = rootReal;
    for (const std::string& part : parts)
        full += "/" + part;
    // The parts above are only names and may be symbolic links, so the joined path is resolved
    // once more. realpath also fails for a file that does not exist, which then gives the same
    // empty result as one outside the root.
    char fullReal[PATH_MAX];
    if (!::realpath(full.c_str(), fullReal))
        return {};
    // The closing slash makes the comparison stop at a whole directory name; without it
    // /box2/b.mp4 would pass for a path inside /box.
    std::string prefix = std::string(rootReal) + "/";
    return std::string(fullReal).compare(0, prefix.size(), prefix) == 0 ? std::string(fullReal) : std::string();
}

// Passes layout on to its player. The pointer back is plain because the player already holds a
// reference to the view, and a second one would keep both alive. The player clears it when it
// dies, after which layout does nothing here.
class MoviePlayerView final : public UIView {
public:
    static Ref<MoviePlayerView> Create() { return adoptRef(new MoviePlayerView()); }
    void setOwner(MPMoviePlayerController* owner) { m_owner = owner; }
    void layoutSubviews() override
    {
        if (m_owner)
            m_owner->layoutPlayerView();
    }

private:
    MoviePlayerView() : UIView({ 0, 0, 320, 240 }) { }
    MPMoviePlayerController* m_owner = nullptr;
};

} // namespace

Ref<MPMoviePlayerController> MPMoviePlayerController::initWithContentURL(const std::string& url, std::string root)
{
    return adoptRef(new MPMoviePlayerController(url, std::move(root)));
}

// m_self is a shared cell holding the player's address. Closures copy the cell, not a reference to
// the player, so a waiting timer does not keep the player alive and finds null once it is gone.
MPMoviePlayerController::MPMoviePlayerController(std::string url, std::string root)
    : m_url(std::move(url)),
      m_root(std::move(root)),
      m_pipeline(std::make_unique<MoviePipeline>()),
      m_self(std::make_shared<MPMoviePlayerController*>(this))
{
}

MPMoviePlayerController::~MPMoviePlayerController()
{
    *m_self = nullptr;
    stopTimer();
    // The delayed hide has the player itself as its target and does not look at m_self, so it has
    // to be cancelled by target.
    UIApplication::runLoop().CancelPerforms(*this);
    if (m_view)
        static_cast<MoviePlayerView&>(*m_view).setOwner(nullptr);
    m_pipeline->close();
}

// Built on first use. A player can open and decode with no view, which is why the layout and
// control methods test for null first.
UIView& MPMoviePlayerController::view()
{
    if (m_view)
        return *m_view;
    Ref<MoviePlayerView> view = MoviePlayerView::Create();
    view->setOwner(this);
    view->setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
    // With aspect fill the picture's frame is larger than the view, and clipping hides the
    // overhang.
    view->setClipsToBounds(true);
    view->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    m_view = view.get();
    m_frameView = UIImageView::Create();
    view->addSubview(*m_frameView);

    m_controls = UIView::Create();
    m_controls->setOpaque(false);
    // Each label joins m_controls as it is made, so that view has to exist first; hiding it hides
    // them together.
    auto label = [&](const std::u16string& text, StringDrawing::Alignment alignment) {
        Ref<UILabel> l = UILabel::Create();
        l->setText(text);
        l->setTextColor({ 1, 1, 1, 1 });
        l->setFont(Font::CreateWithUTF8("DejaVu Sans", 14));
        l->setTextAlignment(alignment);
        l->setBackgroundColor(GraphicsColor { 0, 0, 0, 0.5 });
        m_controls->addSubview(*l);
        return l;
    };
    m_doneLabel = label(Unicode::DecodeUTF8Lossy(Localized(u"MOVIE_DONE")), StringDrawing::Alignment::kCenter);
    m_playLabel = label(u"\u25B6", StringDrawing::Alignment::kCenter);
    m_elapsedLabel = label(u"0:00", StringDrawing::Alignment::kCenter);
    m_remainingLabel = label(u"-0:00", StringDrawing::Alignment::kCenter);
    m_track = UIView::Create();
    m_track->setBackgroundColor(GraphicsColor { 0.6, 0.6, 0.6, 1 });
    m_controls->addSubview(*m_track);
    m_thumb = UIView::Create();
    m_thumb->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    m_controls->addSubview(*m_thumb);
    view->addSubview(*m_controls);
    m_controls->setHidden(m_controlStyle == MPMovieControlStyle::kNone);

    std::shared_ptr<MPMoviePlayerController*> self = m_self;
    Ref<UITapGestureRecognizer> tap = UITapGestureRecognizer::Create([self](UIGestureRecognizer& recognizer) {
        if (*self && recognizer.state() == UIGestureRecognizerState::kEnded)
            (*self)->handleTap(recognizer.locationInView(recognizer.view()));
    });
    view->addGestureRecognizer(*tap);
    // The movie may have been opened before the view existed, so its size is applied now.
    layoutPlayerView();
    return *m_view;
}

// Runs on view layout, on a change of scaling mode and once opening makes the movie's size known.
// Until then the picture area fills the bounds.
void MPMoviePlayerController::layoutPlayerView()
{
    if (!m_view)
        return;
    GraphicsRect b = m_view->bounds();
    double w = m_naturalSize.width, h = m_naturalSize.height;
    GraphicsRect frame { 0, 0, b.width, b.height };
    if (w > 0 && h > 0) {
        double sx = b.width / w, sy = b.height / h;
        switch (m_scaling) {
        case MPMovieScalingMode::kNone:
            frame = { (b.width - w) / 2, (b.height - h) / 2, w, h };
            break;
        case MPMovieScalingMode::kAspectFit:
        case MPMovieScalingMode::kAspectFill: {
            // A 640 x 360 movie in a 320 x 240 view has scales 0.5 and 0.667. Fit takes the
            // smaller and gives 320 x 180 at y 30; fill takes the larger and gives about 427 x
            // 240, starting at x -53.
            double s = m_scaling == MPMovieScalingMode::kAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            frame = { (b.width - w * s) / 2, (b.height - h * s) / 2, w * s, h * s };
            break;
        }
        case MPMovieScalingMode::kFill:
            break;
        }
    }
    m_frameView->setFrame(frame);
    m_controls->setFrame({ 0, 0, b.width, b.height });
    const double bar = 32;
    m_doneLabel->setFrame({ 8, 8, 64, bar });
    m_playLabel->setFrame({ 8, b.height - bar - 8, 40, bar });
    m_elapsedLabel->setFrame({ 52, b.height - bar - 8, 52, bar });
    m_remainingLabel->setFrame({ b.width - 60, b.height - bar - 8, 52, bar });
    // The track fills the gap between the two time labels: in a view 320 wide it runs from 112 to
    // 252, and the remaining time starts at 260. The maximum keeps the width from going negative
    // in narrow views.
    m_track->setFrame({ 112, b.height - bar / 2 - 10, std::max(0.0, b.width - 180), 4 });
    // Comes last because the thumb is placed from the track's new frame.
    updateControls();
}

void MPMoviePlayerController::setScalingMode(MPMovieScalingMode mode)
{
    m_scaling = mode;
    layoutPlayerView();
}

void MPMoviePlayerController::setControlStyle(MPMovieControlStyle style)
{
    m_controlStyle = style;
    if (m_controls)
        m_controls->setHidden(style == MPMovieControlStyle::kNone);
    // Also brings Done in line with the new style and restarts the hide delay.
    if (style != MPMovieControlStyle::kNone)
        showControls();
}

bool MPMoviePlayerController::soundPlaying() const
{
    return m_pipeline->soundPlaying();
}

bool MPMoviePlayerController::soundLinked() const
{
    return m_pipeline->soundLinked();
}

bool MPMoviePlayerController::controlsShown() const
{
    return m_controls && !m_controls->isHidden();
}

// Both outcomes are remembered. After a failure later calls return at once, so the error is posted
// a single time; closeMovie clears m_opened but not m_openFailed.
void MPMoviePlayerController::prepareToPlay()
{
    if (m_opened || m_openFailed)
        return;
    std::string error;
    std::string path = MoviePath(m_url, m_root);
    // O_NONBLOCK keeps the call from waiting on a FIFO without a writer; the pipeline then turns
    // down whatever is not a regular file.
    int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = path.empty() ? "the movie is not inside the container" : "the movie cannot be opened";
    } else if (!m_pipeline->open(fd, error)) {
        // open took the descriptor over.
    } else {
        m_opened = true;
        m_duration = m_pipeline->duration();
        m_naturalSize = m_pipeline->naturalSize();
        m_loadState = kMPMovieLoadStatePlayable;
        layoutPlayerView();
        std::shared_ptr<MPMoviePlayerController*> self = m_self;
        UIApplication::runLoop().Perform([self]() {
            if (*self)
                NotificationCenter::Default().Post(
                    *String::Create(std::u16string_view(kLoadStateDidChangeNotification)), *self);
        });
        return;
    }
    m_openFailed = true;
    m_error = Localized(u"MOVIE_CANNOT_PLAY") + " " + error;
    postFinishLater(MPMovieFinishReason::kPlaybackError, m_error);
}

void MPMoviePlayerController::play()
{
    prepareToPlay();
    if (!m_opened || m_state == MPMoviePlaybackState::kPlaying)
        return;
    if (m_finished) {
        // Played to the end before: from the start again.
        m_finished = false;
        // After a full playback the decoder stands at its end and yields no more pictures until it
        // is moved back.
        m_pipeline->seek(0);
        m_pausedTime = 0;
        m_frameTime = -1;
    }
    // The state changes before showFrame, which accepts the end of the movie only while playing.
    m_state = MPMoviePlaybackState::kPlaying;
    m_baseTime = m_pausedTime;
    m_playStart = UIApplication::runLoop().Now();
    m_pipeline->setSoundPlaying(true);
    showFrame(m_baseTime);
    std::shared_ptr<MPMoviePlayerController*> self = m_self;
    m_timer = UIApplication::runLoop().ScheduleTimer(kFrameInterval, true, [self](Timer&) {
        if (*self)
            (*self)->tick();
    });
    if (m_controlStyle != MPMovieControlStyle::kNone)
        showControls();
    updateControls();
}

void MPMoviePlayerController::pause()
{
    if (m_state != MPMoviePlaybackState::kPlaying)
        return;
    // Read before the state changes, because currentPlaybackTime follows the clock only in the
    // playing state.
    m_pausedTime = currentPlaybackTime();
    m_state = MPMoviePlaybackState::kPaused;
    m_pipeline->setSoundPlaying(false);
    stopTimer();
    updateControls();
}

// A paused movie counts as under way too. From the stopped state no finish is queued, so a second
// stop is silent.
void MPMoviePlayerController::stop()
{
    bool wasPlaying = m_state == MPMoviePlaybackState::kPlaying || m_state == MPMoviePlaybackState::kPaused;
    stopTimer();
    m_state = MPMoviePlaybackState::kStopped;
    m_pausedTime = 0;
    m_pipeline->setSoundPlaying(false);
    if (m_opened)
        m_pipeline->seek(0);
    m_frameTime = -1;
    updateControls();
    if (wasPlaying && !m_finished) {
        // Makes the next play start from the beginning.
        m_finished = true;
        postFinishLater(MPMovieFinishReason::kPlaybackEnded, {});
    }
}

// With a base of 10 and play begun at loop time 100, a loop time of 102.5 gives 12.5. A known
// duration caps the result, so a late tick never reports a position past the end.
double MPMoviePlayerController::currentPlaybackTime() const
{
    double t = m_state == MPMoviePlaybackState::kPlaying ? m_baseTime + (UIApplication::runLoop().Now() - m_playStart)
                                                         : m_pausedTime;
    return m_duration > 0 ? std::min(t, m_duration) : t;
}

// Writes both forms of the position, so the jump holds whether the movie is playing or paused. The
// start time is renewed as well, or the time played before the jump would be added to the new
// position.
void MPMoviePlayerController::setCurrentPlaybackTime(double seconds)
{
    if (!m_opened || !std::isfinite(seconds))
        return;
    seconds = std::clamp(seconds, 0.0, m_duration > 0 ? m_duration : seconds);
    m_pipeline->seek(seconds);
    m_frameTime = -1;
    m_pausedTime = seconds;
    m_baseTime = seconds;
    m_playStart = UIApplication::runLoop().Now();
    showFrame(seconds);
}

void MPMoviePlayerController::tick()
{
    if (m_state != MPMoviePlaybackState::kPlaying)
        return;
    showFrame(m_baseTime + (UIApplication::runLoop().Now() - m_playStart));
}

// No frame is not a failure by itself: nothing newer is due, and the previous picture stays up.
void MPMoviePlayerController::showFrame(double time)
{
    bool ended = false;
    std::string error;
    std::optional<MoviePipeline::Frame> frame = m_pipeline->frameAt(time, ended, error);
    if (frame) {
        RefPtr<GraphicsImage> image = GraphicsImage::Create(frame->width, frame->height, 8, 32, frame->stride,
            GraphicsImage::kPremultipliedFirstLittle, frame->bgra, 0, frame->bgra->Length());
        if (image) {
            m_frame = image;
            m_frameTime = frame->time;
            if (m_frameView)
                m_frameView->setImage(UIImage::Create(Ref<GraphicsImage>(*image)));
        }
    }
    updateControls();
    if (!error.empty()) {
        m_error = error;
        finish(MPMovieFinishReason::kPlaybackError, error);
    } else if (ended && m_state == MPMoviePlaybackState::kPlaying && (m_duration <= 0 || time >= m_duration - 1e-6)) {
        // The decoder runs dry once the last picture has been taken, before that picture's time is
        // over, so a known duration must pass too. With a last frame at 9.96 and a duration of 10,
        // playback goes on until 10.
        finish(MPMovieFinishReason::kPlaybackEnded);
    }
}

// Lets one ending through: further calls are dropped until play or postFinishLater clears
// m_finished.
void MPMoviePlayerController::finish(MPMovieFinishReason reason, const std::string& error)
{
    if (m_finished)
        return;
    m_finished = true;
    stopTimer();
    // Freezes the clock's position while the state still says playing; after the change the old
    // m_pausedTime would come back instead.
    m_pausedTime = currentPlaybackTime();
    m_state = MPMoviePlaybackState::kStopped;
    m_pipeline->setSoundPlaying(false);
    Ref<Dictionary> info = Dictionary::Create();
    info->Set(kFinishReasonUserInfoKey, Number::CreateInteger(static_cast<int64_t>(reason)));
    if (!error.empty())
        info->Set(kErrorUserInfoKey, String::CreateFromUTF8Lossy(error));
    // An observer may release the last outside reference, so the player holds itself while it
    // posts.
    Ref<MPMoviePlayerController> protect(*this);
    NotificationCenter::Default().Post(
        *String::Create(std::u16string_view(kPlaybackDidFinishNotification)), this, info.get());
}

void MPMoviePlayerController::postFinishLater(MPMovieFinishReason reason, std::string error)
{
    std::shared_ptr<MPMoviePlayerController*> self = m_self;
    UIApplication::runLoop().Perform([self, reason, error]() {
        if (!*self)
            return;
        MPMoviePlayerController& player = **self;
        // stop has set this flag already, and finish returns at once while it stands.
        player.m_finished = false;
        player.finish(reason, error);
    });
}

// Posts nothing itself. The duration, the natural size and the last picture stay readable
// afterwards.
void MPMoviePlayerController::closeMovie()
{
    stopTimer();
    m_state = MPMoviePlaybackState::kStopped;
    m_pipeline->close();
    m_opened = false;
    m_pausedTime = 0;
}

// Closes before it posts, so observers find the player stopped at time 0. The handler runs even
// when the playback had finished earlier and nothing is posted.
void MPMoviePlayerController::done()
{
    closeMovie();
    if (!m_finished)
        finish(MPMovieFinishReason::kUserExited);
    if (m_doneHandler)
        m_doneHandler();
}

void MPMoviePlayerController::handleTap(GraphicsPoint point)
{
    if (m_controlStyle == MPMovieControlStyle::kNone)
        return;
    // The tap that brings the controls back does only that, so it cannot hit a control that was
    // not visible.
    if (!controlsShown()) {
        showControls();
        return;
    }
    // Targets reach 8 points further up and down, since the track is only 4 high: at y 214 it
    // takes taps from 206 up to 226.
    auto inside = [&](UIView& v) {
        GraphicsRect f = v.frame();
        return point.x >= f.x && point.x < f.x + f.width && point.y >= f.y - 8 && point.y < f.y + f.height + 8;
    };
    if (m_controlStyle == MPMovieControlStyle::kFullscreen && inside(*m_doneLabel)) {
        done();
        return;
    }
    if (inside(*m_playLabel)) {
        if (m_state == MPMoviePlaybackState::kPlaying)
            pause();
        else
            play();
    } else if (inside(*m_track) && m_duration > 0) {
        GraphicsRect f = m_track->frame();
        // A tap at x 182 on a track from 112, 140 wide, is halfway and moves a 60 s movie to 30 s.
        // A track of no width contains no point, so the division never sees zero.
        setCurrentPlaybackTime(std::clamp((point.x - f.x) / f.width, 0.0, 1.0) * m_duration);
    }
    showControls();
}

void MPMoviePlayerController::showControls()
{
    if (!m_controls || m_controlStyle == MPMovieControlStyle::kNone)
        return;
    m_controls->setHidden(false);
    m_doneLabel->setHidden(m_controlStyle != MPMovieControlStyle::kFullscreen);
    RunLoop& loop = UIApplication::runLoop();
    static const std::string kHide = "hideControls";
    // Drops the hide left by an earlier touch before queueing a new one: touches at 0 s and 2 s
    // hide the controls at 5 s, not at 3 s.
    loop.CancelPerforms(*this, &kHide);
    loop.PerformAfterDelay(*this, kHide, kControlsHideSeconds, [](Object& target) {
        auto& player = static_cast<MPMoviePlayerController&>(target);
        if (player.m_controls)
            player.m_controls->setHidden(true);
    });
}

void MPMoviePlayerController::updateControls()
{
    if (!m_controls)
        return;
    double t = currentPlaybackTime();
    m_playLabel->setText(m_state == MPMoviePlaybackState::kPlaying ? u"\u2016" : u"\u25B6");
    m_elapsedLabel->setText(Clock(t));
    m_remainingLabel->setText(u"-" + Clock(std::max(0.0, m_duration - t)));
    GraphicsRect track = m_track->frame();
    double fraction = m_duration > 0 ? std::clamp(t / m_duration, 0.0, 1.0) : 0;
    // The thumb is 12 wide and centred on the position: halfway along a track from 112, 140 wide,
    // its left edge is at 176 and its middle at 182.
    m_thumb->setFrame({ track.x + fraction * track.width - 6, track.y - 6, 12, 16 });
}

void MPMoviePlayerController::stopTimer()
{
    if (m_timer) {
        m_timer->Invalidate();
        m_timer = nullptr;
    }
}

Ref<MPMoviePlayerViewController> MPMoviePlayerViewController::initWithContentURL(
    const std::string& url, std::string containerRoot)
{
    return adoptRef(
        new MPMoviePlayerViewController(MPMoviePlayerController::initWithContentURL(url, std::move(containerRoot))));
}

MPMoviePlayerViewController::MPMoviePlayerViewController(Ref<MPMoviePlayerController> player)
    : m_player(std::move(player))
{
    m_player->setControlStyle(MPMovieControlStyle::kFullscreen);
    m_player->setFullscreen(true);
    // A plain pointer is enough because the destructor takes the handler away, even if the player
    // lives on elsewhere. A counted one would tie the two together in a cycle.
    MPMoviePlayerViewController* self = this;
    m_player->setDoneHandler([self]() {
        if (self->presentingViewController())
            self->dismissViewControllerAnimated(false);
    });
}

void MPMoviePlayerViewController::loadView()
{
    setView(RefPtr<UIView>(&m_player->view()));
}

void MPMoviePlayerViewController::viewDidAppear(bool)
{
    m_player->play();
}

void MPMoviePlayerViewController::viewDidDisappear(bool)
{
    ++m_disappeared;
    // A screen gone mid-decode decodes and shows nothing more.
    m_player->stop();
    // After Done the player is already stopped, and the stop above queued nothing. Otherwise the
    // ended notice it queued survives this close, as long as the player does.
    m_player->closeMovie();
}

MPMoviePlayerViewController::~MPMoviePlayerViewController()
{
    m_player->setDoneHandler(nullptr);
}

} // namespace kelmo
