/*
 * Runs one movie in a full-screen player and closes the screen when playback finishes for whatever
 * reason. The player's finish notification leads to playbackDidFinish, which may put up an alert
 * and then dismisses; the parent is told later, from viewDidDisappear. The notification and alert
 * handlers both point back at this object without holding it, so the destructor has to disconnect
 * them.
 */
#include "MoviePlayerViewController.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Number.h"

namespace kelmo {

Ref<MoviePlayerViewController> MoviePlayerViewController::initWithContentURL(
    const std::string& url, MoviePlayerViewControllerDelegate* parent, std::string containerRoot)
{
    return adoptRef(new MoviePlayerViewController(
        MPMoviePlayerController::initWithContentURL(url, std::move(containerRoot)), parent));
}

MoviePlayerViewController::MoviePlayerViewController(
    Ref<MPMoviePlayerController> player, MoviePlayerViewControllerDelegate* parent)
    : MPMoviePlayerViewController(std::move(player)),
      m_parent(parent)
{
    moviePlayer().setScalingMode(MPMovieScalingMode::kAspectFit);
    moviePlayer().setControlStyle(MPMovieControlStyle::kFullscreen);
    moviePlayer().setFullscreen(true);
    // Naming the player as sender keeps other players' finish notifications away from this screen.
    NotificationCenter::Default().AddObserver(this,
        String::Create(std::u16string_view(MPMoviePlayerController::kPlaybackDidFinishNotification)).get(),
        &moviePlayer(), [this](const Notification& notification) { playbackDidFinish(notification); });
}

MoviePlayerViewController::~MoviePlayerViewController()
{
    NotificationCenter::Default().RemoveObserver(this);
    // The alert may outlive this object, and its handler would then write to a dead m_alert.
    if (m_alert)
        m_alert->setHandler(nullptr);
}

void MoviePlayerViewController::playbackDidFinish(const Notification& notification)
{
    // Dismissing can release the last outside reference, so the object holds itself until the
    // method returns.
    Ref<MoviePlayerViewController> protect(*this);
    const Dictionary* info = notification.UserInfo();
    const auto* reason
        = info ? DynamicCast<Number>(info->Find(MPMoviePlayerController::kFinishReasonUserInfoKey)) : nullptr;
    // A missing reason counts as an ordinary end: no alert, but the screen still goes. A reason
    // that was found also proves info is not null for the lookup below.
    if (reason && reason->IntegerValue() == int64_t(MPMovieFinishReason::kPlaybackError)) {
        const auto* error = DynamicCast<String>(info->Find(MPMoviePlayerController::kErrorUserInfoKey));
        static const std::string kOK = "OK";
        m_alert = UIAlertView::alertWithTitle(
            "Cannot Play Movie", error ? error->UTF8() : std::string("The movie cannot be played."), nullptr, &kOK, {});
        // Once the alert is answered the reference is dropped, and failureAlert answers null
        // again.
        m_alert->setHandler([this](UIAlertView&, long) { m_alert = nullptr; });
        m_alert->show();
    }
    // Ended, failed or left with Done: the screen goes.
    dismiss();
}

void MoviePlayerViewController::dismiss()
{
    if (presentingViewController())
        dismissViewControllerAnimated(false);
}

void MoviePlayerViewController::viewDidDisappear(bool animated)
{
    Ref<MoviePlayerViewController> protect(*this);
    MPMoviePlayerViewController::viewDidDisappear(animated);
    // Once: a screen shown again and gone again is a new showing.
    if (m_parent && !m_told) {
        // Set before the call, so a disappearance caused from inside the parent's handler is not
        // reported a second time.
        m_told = true;
        m_parent->moviePlayerWasDismissed(*this);
    }
}

} // namespace kelmo
