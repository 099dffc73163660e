#pragma once

// Progress bars and the spinning activity indicator.
//
// UIProgressView: a bar filled in proportion to its progress.
// - Styles: default 0 (a 2-point bar), bar 1 (the same, as the platform's
//   toolbars show it); the frame's height is kept at 2 points.
// - Progress is kept within 0 ... 1; NaN is 0. setProgress(animated)
//   moves the fill there over 0.25 s on the run loop's clock; the value
//   read back is the new one at once.
// - Colours: the filled part (the tint) and the track.
//
// UIActivityIndicatorView: twelve spokes, each fainter than the one
// before, turning one spoke a twelfth of a second (a turn a second).
// - Styles: white large 0 (37 points), white 1 and grey 2 (20 points).
// - startAnimating, stopAnimating; hidesWhenStopped (the default) hides it
//   while stopped. Its timer runs only while it animates in a window and
//   is not hidden, so a spinner off screen costs nothing.
//
// What the app uses: progress views (styles, progress, colours); the
// spinner (styles, start, stop, hides when stopped, colour).

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/UIControl.h"

namespace kelmo {

enum class UIProgressViewStyle { kDefault = 0, kBar = 1 };

class UIProgressView final : public UIView {
public:
    static constexpr double kHeight = 2;

    static Ref<UIProgressView> Create(
        UIProgressViewStyle style = UIProgressViewStyle::kDefault, GraphicsRect frame = {});

    UIProgressViewStyle progressViewStyle() const { return m_style; }
    void setProgressViewStyle(UIProgressViewStyle style);
    double progress() const { return m_progress; }
    void setProgress(double progress, bool animated = false);
    const GraphicsColor& progressTintColor() const { return m_tint; }
    void setProgressTintColor(const GraphicsColor& color);
    const GraphicsColor& trackTintColor() const { return m_track; }
    void setTrackTintColor(const GraphicsColor& color);

    // The fraction drawn now (moving during an animated change).
    double displayedProgress() const;
    void setBounds(GraphicsRect bounds) override;
    GraphicsSize sizeThatFits(GraphicsSize size) override;
    void drawRect(const GraphicsRect& dirty) override;

private:
    UIProgressView(UIProgressViewStyle style, GraphicsRect frame);
    UIProgressViewStyle m_style;
    double m_progress = 0;
    double m_animationFrom = 0;
    double m_animationStart = -1;
    GraphicsColor m_tint = UIControlColors::kTint;
    GraphicsColor m_track = UIControlColors::kLightGrey;
};

enum class UIActivityIndicatorViewStyle { kWhiteLarge = 0, kWhite = 1, kGray = 2 };

class UIActivityIndicatorView final : public UIView {
public:
    static constexpr int kSpokes = 12;

    static Ref<UIActivityIndicatorView> Create(
        UIActivityIndicatorViewStyle style = UIActivityIndicatorViewStyle::kWhite);
    ~UIActivityIndicatorView() override;

    UIActivityIndicatorViewStyle activityIndicatorViewStyle() const { return m_style; }
    void setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle style);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);
    const GraphicsColor& color() const { return m_color; }
    void setColor(const GraphicsColor& color);

    // The spoke drawn brightest now (0 ... 11), and whether the timer runs.
    int leadingSpoke() const { return m_step; }
    bool isTimed() const { return m_timer != nullptr; }
    void setHidden(bool hidden) override;
    void didMoveToWindow() override;
    GraphicsSize sizeThatFits(GraphicsSize size) override;
    void drawRect(const GraphicsRect& dirty) override;

private:
    explicit UIActivityIndicatorView(UIActivityIndicatorViewStyle style);
    void updateTimer();
    UIActivityIndicatorViewStyle m_style;
    bool m_animating = false;
    bool m_hidesWhenStopped = true;
    int m_step = 0;
    GraphicsColor m_color;
    RefPtr<Timer> m_timer;
};

} // namespace kelmo
