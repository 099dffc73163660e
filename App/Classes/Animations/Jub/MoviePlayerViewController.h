#pragma once

// The full-screen movie player screen and the interface of the controller
// that plays movies through it. The player fits the movie to the screen
// keeping its proportions, shows full-screen controls and tells its parent
// when it has gone. A movie that cannot be played (a truncated file, no
// movie at all, one too large) is said in one alert and the screen goes,
// as it goes when the movie ends or Done is tapped.

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Media/MPMoviePlayerController.h"
#include "Platform/UI/UIAlertView.h"

#include <string>

namespace kelmo {

class MoviePlayerViewController;

class MoviePlayerViewControllerDelegate {
public:
    virtual ~MoviePlayerViewControllerDelegate() = default;
    // The controller the player is presented from (null: none, nothing
    // is presented).
    virtual UIViewController* controllerToPresentMovie() = 0;
    virtual void moviePlayerWasDismissed(MoviePlayerViewController&) { }
    virtual void moviePlayerWasShown(MPMoviePlayerController&) { }
};

class MoviePlayerViewController final : public MPMoviePlayerViewController {
public:
    // url: a container path or file URL inside containerRoot (or, without a
    // root, a host path); the parent is not held.
    static Ref<MoviePlayerViewController> initWithContentURL(
        const std::string& url, MoviePlayerViewControllerDelegate* parent, std::string containerRoot = {});
    ~MoviePlayerViewController() override;

    MoviePlayerViewControllerDelegate* parentController() const { return m_parent; }
    void setParentController(MoviePlayerViewControllerDelegate* parent) { m_parent = parent; }

    void viewDidDisappear(bool animated) override;
    // An open document's operations: nothing to load, close or report.
    void loadDownloadedSheet() { }
    void closeSheet() { }
    void serviceError(const std::string&) { }
    // The screen goes (the parent hears of it from viewDidDisappear).
    void dismiss();
    // The alert of a movie that could not be played (null when none).
    UIAlertView* failureAlert() const { return m_alert.get(); }

private:
    MoviePlayerViewController(Ref<MPMoviePlayerController> player, MoviePlayerViewControllerDelegate* parent);
    void playbackDidFinish(const Notification& notification);

    MoviePlayerViewControllerDelegate* m_parent;
    RefPtr<UIAlertView> m_alert;
    bool m_told = false;
};

} // namespace kelmo
