/*
 * Builds a fixed-size panel with a title and a progress bar, centred over a translucent black
 * backdrop that is the view itself. Create runs the constructor, which assembles the view tree,
 * and then awakeFromNib, which rounds the corners and zeroes the bar. The subviews get their
 * frames in layoutSubviews, from the bounds of that moment.
 */
#include "App/Classes/UI/SmallShell/ProgressOverlayView.h"

#include <cmath>

namespace kelmo {

Ref<ProgressOverlayView> ProgressOverlayView::Create(GraphicsRect frame)
{
    Ref<ProgressOverlayView> view = adoptRef(new ProgressOverlayView(frame));
    view->awakeFromNib();
    return view;
}

ProgressOverlayView::ProgressOverlayView(GraphicsRect frame)
    : UIView(frame),
      m_background(UIView::Create()),
      m_progress(UIProgressView::Create()),
      m_title(UILabel::Create())
{
    setBackgroundColor(GraphicsColor { 0, 0, 0, 0.4 });
    setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    m_background->setBackgroundColor(GraphicsColor { 0.95, 0.95, 0.95, 1 });
    m_title->setTextAlignment(StringDrawing::Alignment::kCenter);
    addSubview(*m_background);
    m_background->addSubview(*m_title);
    m_background->addSubview(*m_progress);
}

void ProgressOverlayView::awakeFromNib()
{
    m_background->layer().setCornerRadius(kCornerRadius);
    m_progress->setProgress(0);
}

// NaN and infinity show as 0. A finite value is not clamped here, only rounded to float.
void ProgressOverlayView::updateWithProgress(double value)
{
    // The bar's value is single precision, as the platform's is.
    const float progress = std::isfinite(value) ? float(value) : 0.0f;
    m_progress->setProgress(double(progress));
}

void ProgressOverlayView::setTitle(std::u16string title)
{
    m_title->setText(std::move(title));
}

void ProgressOverlayView::layoutSubviews()
{
    UIView::layoutSubviews();
    const GraphicsRect b = bounds();
    // Bounds narrower than 260 points shrink the panel's width, while its height stays 80. In 320
    // by 480 bounds the panel's origin is (30, 200).
    const double w = std::min(kPanelWidth, b.width), h = kPanelHeight;
    m_background->setFrame({ std::round((b.width - w) / 2), std::round((b.height - h) / 2), w, h });
    m_title->setFrame({ 10, 12, w - 20, 24 });
    m_progress->setFrame({ 20, 50, w - 40, 2 });
}

} // namespace kelmo
