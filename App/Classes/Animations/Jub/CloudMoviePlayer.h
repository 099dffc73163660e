#pragma once

// Plays one movie for its owner: presents the full-screen player from the
// controller the owner names and tells the owner once it is on screen. The
// owner keeps this object while the movie plays. Without a URL, an owner
// or a controller to present from, nothing is presented (each is reported)
// and the owner's screen stays as it was.

#include "MoviePlayerViewController.h"

#include <string>

namespace kelmo {

class CloudMoviePlayer final : public Object {
public:
    // Presents at once; the parent is not held.
    static Ref<CloudMoviePlayer> initWithContentURL(
        std::string url, MoviePlayerViewControllerDelegate* parent, std::string containerRoot = {});
    ~CloudMoviePlayer() override;

    // False when a check failed and nothing was presented.
    bool presentMovie();
    const std::string& url() const { return m_url; }
    void setUrl(std::string url) { m_url = std::move(url); }
    MoviePlayerViewControllerDelegate* parent() const { return m_parent; }
    void setParent(MoviePlayerViewControllerDelegate* parent);
    // The screen presented (null before, or when nothing was).
    MoviePlayerViewController* playerController() const { return m_controller.get(); }

private:
    CloudMoviePlayer(std::string url, MoviePlayerViewControllerDelegate* parent, std::string containerRoot);

    std::string m_url;
    std::string m_root;
    MoviePlayerViewControllerDelegate* m_parent;
    RefPtr<MoviePlayerViewController> m_controller;
};

} // namespace kelmo
