/*
 * Checks that a movie can be presented, creates its full-screen controller and tells the parent
 * when the presentation completes. Creation presents at once, so after a failed check the player
 * exists with no controller. The parent is a plain pointer kept both here and in the controller,
 * so setParent changes both.
 */
#include "CloudMoviePlayer.h"

#include "Engine/Base/SelfTest/BasicAssertFailed.h"

namespace kelmo {

CloudMoviePlayer::CloudMoviePlayer(
    std::string url, MoviePlayerViewControllerDelegate* parent, std::string containerRoot)
    : m_url(std::move(url)),
      m_root(std::move(containerRoot)),
      m_parent(parent)
{
}

Ref<CloudMoviePlayer> CloudMoviePlayer::initWithContentURL(
    std::string url, MoviePlayerViewControllerDelegate* parent, std::string containerRoot)
{
    Ref<CloudMoviePlayer> player = adoptRef(new CloudMoviePlayer(std::move(url), parent, std::move(containerRoot)));
    player->presentMovie();
    return player;
}

CloudMoviePlayer::~CloudMoviePlayer()
{
    // The presented screen may outlive this object; with its parent cleared, a completion still to
    // come returns without a report.
    if (m_controller)
        m_controller->setParentController(nullptr);
}

void CloudMoviePlayer::setParent(MoviePlayerViewControllerDelegate* parent)
{
    m_parent = parent;
    if (m_controller)
        m_controller->setParentController(parent);
}

bool CloudMoviePlayer::presentMovie()
{
    // Each missing piece is reported, and nothing is presented from it.
    bool ok = true;
    if (m_url.empty()) {
        ::kelmo::BasicAssertFailed("self.url", __FILE_NAME__, __LINE__, __func__);
        ok = false;
    }
    if (!m_parent) {
        ::kelmo::BasicAssertFailed("self.parent", __FILE_NAME__, __LINE__, __func__);
        ok = false;
    }
    UIViewController* presenting = m_parent ? m_parent->controllerToPresentMovie() : nullptr;
    if (m_parent && !presenting) {
        ::kelmo::BasicAssertFailed("self.parent.controllerToPresentMovie", __FILE_NAME__, __LINE__, __func__);
        ok = false;
    }
    // Past this test presenting is not null, since each way for it to be null has cleared ok.
    if (!ok)
        return false;
    Ref<MoviePlayerViewController> controller = MoviePlayerViewController::initWithContentURL(m_url, m_parent, m_root);
    m_controller = controller.get();
    Ref<CloudMoviePlayer> protect(*this);
    // The captures keep both objects alive until the completion runs. The parent is read from the
    // controller at that moment instead of being captured, so a parent changed or cleared
    // meanwhile is respected.
    presenting->presentViewController(*controller, true, [protect, controller] {
        // Dismissed before its presentation finished: not shown at all.
        MoviePlayerViewControllerDelegate* parent = controller->parentController();
        if (!parent || !controller->presentingViewController() || controller->disappearCount() > 0)
            return;
        parent->moviePlayerWasShown(controller->moviePlayer());
    });
    return true;
}

} // namespace kelmo
