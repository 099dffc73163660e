/*
 * Draws a single centred line of text in a view, and builds on that a shared toast that can time
 * itself out. The toast's path is labelWithTitle, which fills, sizes and attaches the label while
 * hidden, then an optional sustainDuration, then show and finally hide. Since all callers share
 * one instance, a new title replaces the previous one. At most one timer is held in m_sustain.
 */
#include "App/Classes/Animations/Jub/ToastLabel.h"

#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UIApplication.h"

namespace kelmo {

ZoomLabel::ZoomLabel(GraphicsRect frame) : UIView(frame), m_font(Font::SystemFont(kDefaultFontSize))
{
    setOpaque(false);
}

// Bold type, clipping and rounded corners are set only here; a label made through the constructor
// alone keeps the default font.
Ref<ZoomLabel> ZoomLabel::initWithFrame(GraphicsRect frame)
{
    Ref<ZoomLabel> label = Create(frame);
    label->setFont(Font::Create(nullptr, kZoomFontSize, FontTraitBold));
    label->setClipsToBounds(true);
    label->layer().setCornerRadius(kCornerRadius);
    return label;
}

// Only a redraw is requested; the frame keeps its size, so a caller that wants it to fit must
// measure again.
void ZoomLabel::setText(std::u16string text)
{
    m_text = std::move(text);
    setNeedsDisplay();
}

void ZoomLabel::setFont(Ref<Font> font)
{
    m_font = std::move(font);
    setNeedsDisplay();
}

GraphicsSize ZoomLabel::textSize() const
{
    return StringDrawing::SizeOnOneLine(*m_font, m_text);
}

// Half the spare room goes on each side. Text 140 wide in a box 100 wide starts at -20,
// overhanging equally left and right.
void ZoomLabel::drawRect(const GraphicsRect&)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context || m_text.empty())
        return;
    const GraphicsSize size = textSize();
    const GraphicsRect box = bounds();
    context->SetFillColor(textColor);
    StringDrawing::DrawAtPoint(
        *context, *m_font, m_text, { box.x + (box.width - size.width) / 2, box.y + (box.height - size.height) / 2 });
}

ToastLabel::ToastLabel() : ZoomLabel({}) { }

ToastLabel& ToastLabel::defaultInstance()
{
    // One label for the run.
    static ToastLabel* shared = adoptRef(new ToastLabel()).leakRef();
    return *shared;
}

// The text is set before measuring, as the frame depends on it. Only rect.y is used: in a view 320
// wide, a label 120 by 40 with rect.y 50 lands at x 100, y 70.
ToastLabel& ToastLabel::labelWithTitle(const std::u16string& title, UIView& view, const GraphicsRect& rect)
{
    ToastLabel& label = defaultInstance();
    label.setText(title);
    const GraphicsSize text = label.textSize();
    const double width = text.width + kHorizontalPadding;
    const double height = text.height + kVerticalPadding;
    label.setFrame({ (view.frame().width - width) / 2, rect.y + height / 2, width, height });
    if (label.superview() != &view)
        view.addSubview(label);
    // Resets the duration left by the previous use, so a caller sets its own after this call and
    // before show; at 0 the toast stays until hidden.
    label.sustainDuration = 0;
    label.setHidden(true);
    label.setBackgroundColor(kBackground);
    return label;
}

void ToastLabel::show()
{
    // Cancelling the earlier timer restarts the countdown, so it cannot cut the new showing short.
    if (m_sustain) {
        m_sustain->Invalidate();
        m_sustain = nullptr;
    }
    if (sustainDuration > 0)
        m_sustain = UIApplication::runLoop().ScheduleTimer(sustainDuration, false, [this](Timer&) {
            // Cleared before the handler runs, so show or hide called from there finds no timer to
            // cancel.
            m_sustain = nullptr;
            sustainTimerFired();
        });
    setHidden(false);
}

// Can be called repeatedly. Detaching from the superview makes the next labelWithTitle add the
// label again, and the reference leaked in defaultInstance keeps the shared label alive meanwhile.
void ToastLabel::hide()
{
    if (m_sustain) {
        m_sustain->Invalidate();
        m_sustain = nullptr;
    }
    setHidden(true);
    removeFromSuperview();
}

} // namespace kelmo
