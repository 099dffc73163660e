#pragma once

// The panel laid over the window while a long job runs (the browser's
// unpacking of a ZIP archive): a rounded panel (5-point corners) in the
// middle of a dimmed backdrop, the job's title above a progress bar. Built
// in code, as its interface file would lay it out; touched on the main
// thread only.

#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIProgressView.h"
#include "Platform/UI/UIView.h"

namespace kelmo {

class ProgressOverlayView final : public UIView {
public:
    static constexpr double kCornerRadius = 5;
    static constexpr double kPanelWidth = 260, kPanelHeight = 80;

    // The panel over the given bounds (the key window's).
    static Ref<ProgressOverlayView> Create(GraphicsRect frame = {});

    // The corner radius and the bar at 0, as the loaded panel starts.
    void awakeFromNib();
    void updateWithProgress(double value);
    void setTitle(std::u16string title);
    void layoutSubviews() override;

    UIView* backgroundView() const { return m_background.get(); }
    UIProgressView* progressView() const { return m_progress.get(); }
    UILabel* titleLabel() const { return m_title.get(); }

private:
    explicit ProgressOverlayView(GraphicsRect frame);
    RefPtr<UIView> m_background;
    RefPtr<UIProgressView> m_progress;
    RefPtr<UILabel> m_title;
};

} // namespace kelmo
