/*
 * Builds a clear view with two stacked labels and runs a stored action when a touch on it ends.
 * Both labels come from one helper, which makes them white, and their colour is changed together
 * when the bar is light. Layout splits the view's height evenly between them and runs once at
 * construction, then again whenever layoutSubviews is called.
 */
#include "App/Classes/UI/Worksheet/WorksheetTitleView.h"

#include "Platform/Text/Font.h"

#include <cmath>

namespace kelmo {

namespace {

Ref<UILabel> TitleLabel(long tag, Ref<Font> font)
{
    Ref<UILabel> label = UILabel::Create({ 0, 0, 0, 0 });
    label->setTag(tag);
    label->setFont(std::move(font));
    label->setTextColor(GraphicsColor { 1, 1, 1, 1 });
    label->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    label->setTextAlignment(StringDrawing::Alignment::kCenter);
    return label;
}

} // namespace

WorksheetTitleView::WorksheetTitleView(GraphicsRect frame)
    : UIView(frame),
      m_main(TitleLabel(kMainTextTag, Font::CreateWithUTF8("Arial-BoldMT", 17))),
      m_sub(TitleLabel(kSubTextTag, Font::SystemFont(14)))
{
    setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    addSubview(*m_main);
    addSubview(*m_sub);
    // The labels are made with empty frames, so without this call they would have no size until
    // the next layout.
    layoutSubviews();
}

Ref<WorksheetTitleView> WorksheetTitleView::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new WorksheetTitleView(frame));
}

void WorksheetTitleView::layoutSubviews()
{
    const GraphicsRect b = bounds();
    // The labels take the width cut to whole points; a NaN or negative
    // size lays them out empty.
    const double w = std::isfinite(b.width) && b.width > 0 ? std::floor(b.width) : 0;
    const double h = std::isfinite(b.height) && b.height > 0 ? b.height : 0;
    // Bounds of 220.6 by 44 give both labels a width of 220 and a height of 22, the second
    // starting at y 22.
    m_main->setFrame({ 0, 0, w, h / 2 });
    m_sub->setFrame({ 0, h / 2, w, h / 2 });
}

void WorksheetTitleView::setMainText(std::u16string text)
{
    m_main->setText(std::move(text));
}

void WorksheetTitleView::setSubText(std::u16string text)
{
    m_sub->setText(std::move(text));
}

void WorksheetTitleView::setOnLightBar(bool light)
{
    const GraphicsColor ink = light ? GraphicsColor { 0, 0, 0, 1 } : GraphicsColor { 1, 1, 1, 1 };
    m_main->setTextColor(ink);
    m_sub->setTextColor(ink);
}

void WorksheetTitleView::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    // The target may end the touch's screen: keep this view while acting.
    Ref<WorksheetTitleView> keep(*this);
    // Calling an empty std::function throws, so a view without an action just lets the touch pass
    // on to the base class.
    if (m_action)
        m_action(m_target);
    UIView::touchesEnded(touches, event);
}

} // namespace kelmo
