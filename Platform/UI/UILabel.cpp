/*
 * Measures and draws a label's text, and hands an image view's image over as the view's contents.
 * The label's setters store a value and ask for a redraw; nothing measured is cached, so each
 * measurement works from the present text, font and bounds. Drawing takes its font from fittedFont
 * and its vertical place from textRect, while sizeThatFits measures in the font as set, before
 * shrinking.
 */
#include "Platform/UI/UILabel.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

UILabel::UILabel(GraphicsRect frame) : UIView(frame), m_font(Font::SystemFont(17))
{
    setUserInteractionEnabled(false);
    setOpaque(false);
}

Ref<UILabel> UILabel::Create(GraphicsRect frame)
{
    return adoptRef(new UILabel(frame));
}

void UILabel::setText(std::u16string text)
{
    m_text = std::move(text);
    setNeedsDisplay();
}

void UILabel::setFont(Ref<Font> font)
{
    m_font = std::move(font);
    setNeedsDisplay();
}

void UILabel::setTextColor(const GraphicsColor& color)
{
    m_textColor = color;
    setNeedsDisplay();
}

void UILabel::setTextAlignment(StringDrawing::Alignment alignment)
{
    m_alignment = alignment;
    setNeedsDisplay();
}

void UILabel::setNumberOfLines(size_t lines)
{
    m_lines = lines;
    setNeedsDisplay();
}

void UILabel::setAdjustsFontSizeToFitWidth(bool on)
{
    m_shrink = on;
    setNeedsDisplay();
}

void UILabel::setMinimumScaleFactor(double factor)
{
    // NaN and infinity leave the old factor in place; clamp alone would let a NaN through.
    if (std::isfinite(factor))
        m_minimumScale = std::clamp(factor, 0.0, 1.0);
    setNeedsDisplay();
}

Ref<Font> UILabel::fittedFont() const
{
    const double width = bounds().width;
    if (!m_shrink || m_text.empty() || !(width > 0))
        return m_font;
    const double size = m_font->pointSize();
    const double needed = StringDrawing::SizeOnOneLine(m_font, m_text).width;
    if (!(needed > width))
        return m_font;
    // A factor of 0 stands for 1 percent, and the result is at least 1 point. Cutting to
    // hundredths rounds towards the smaller font: 17 points needing 150 in a width of 100 give
    // 11.33. With a factor of 0.8 the floor of 13.6 wins and the text stays too wide.
    const double smallest = std::max(1.0, size * (m_minimumScale > 0 ? m_minimumScale : 0.01));
    return m_font->CopyWithSize(std::max(smallest, std::floor(size * width / needed * 100) / 100));
}

GraphicsRect UILabel::textRect() const
{
    const GraphicsRect b = bounds().Standardized();
    Ref<Font> font = fittedFont();
    const size_t maxLines = m_lines == 0 ? SIZE_MAX : m_lines;
    const std::vector<StringDrawing::Line> lines = StringDrawing::WrapLines(font, m_text, b.width, maxLines);
    double width = 0;
    for (const StringDrawing::Line& line : lines)
        width = std::max(width, line.width);
    size_t count = lines.size();
    const double lineHeight = font->lineHeight();
    // Lines past the bounds' height are not counted, though the first stays: three lines of 20 in
    // a height of 50 count as two.
    while (count > 1 && double(count) * lineHeight > b.height)
        --count;
    const double height = double(count) * lineHeight;
    double x = b.x;
    if (m_alignment == StringDrawing::Alignment::kCenter)
        x = b.x + (b.width - width) / 2;
    else if (m_alignment == StringDrawing::Alignment::kRight)
        x = b.MaxX() - width;
    return { x, b.y + (b.height - height) / 2, width, height };
}

GraphicsSize UILabel::sizeThatFits(GraphicsSize size)
{
    // A one-line label, or one offered no width, is measured without wrapping.
    const double width = m_lines == 1 || !(size.width > 0) ? INFINITY : size.width;
    const std::vector<StringDrawing::Line> lines
        = StringDrawing::WrapLines(m_font, m_text, width, m_lines == 0 ? SIZE_MAX : m_lines);
    double w = 0;
    for (const StringDrawing::Line& line : lines)
        w = std::max(w, line.width);
    // Empty text still takes one line's height.
    return { std::ceil(w), std::ceil(double(std::max<size_t>(lines.size(), 1)) * m_font->lineHeight()) };
}

void UILabel::drawRect(const GraphicsRect&)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context || m_text.empty())
        return;
    const GraphicsRect b = bounds().Standardized();
    const GraphicsRect text = textRect();
    Ref<Font> font = fittedFont();
    context->SetFillColor(m_textColor);
    // Passes the whole width of the bounds, because the alignment is applied to the lines here;
    // textRect gives only the vertical place.
    StringDrawing::DrawInRect(*context, font, m_text, { b.x, text.y, b.width, text.height }, m_alignment);
}

UIImageView::UIImageView(GraphicsRect frame, RefPtr<UIImage> image) : UIView(frame), m_image(std::move(image))
{
    setUserInteractionEnabled(false);
    if (m_image)
        setContents(m_image->CopyCGImage());
}

Ref<UIImageView> UIImageView::Create(GraphicsRect frame, RefPtr<UIImage> image)
{
    return adoptRef(new UIImageView(frame, std::move(image)));
}

Ref<UIImageView> UIImageView::viewWithImage(UIImage& image)
{
    const GraphicsSize size = image.GetSize();
    return Create({ 0, 0, size.width, size.height }, &image);
}

void UIImageView::setImage(RefPtr<UIImage> image)
{
    m_image = std::move(image);
    // A null image clears the contents, so the old picture does not stay up.
    setContents(m_image ? RefPtr<GraphicsImage>(m_image->CopyCGImage()) : nullptr);
}

void UIImageView::kelmoSetMaskView(UIView* view)
{
    setMask(view);
}

GraphicsSize UIImageView::sizeThatFits(GraphicsSize)
{
    return m_image ? m_image->GetSize() : GraphicsSize {};
}

} // namespace kelmo
