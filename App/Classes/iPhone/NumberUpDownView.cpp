/*
 * Steps a number between two bounds by touch and paints it with two arrows and an optional suffix.
 * The height at which a touch ends picks increase or decrease; each checks that the step would
 * change the number, stores it, tells the delegate and then asks for a redraw. Drawing uses the
 * same checks to shade the arrows, so a pale arrow is one that does nothing.
 */
#include "App/Classes/iPhone/NumberUpDownView.h"

#include "App/Classes/iPhone/DrawingHelpers.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/StringDrawing.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kelmo {

NumberUpDownView::NumberUpDownView(GraphicsRect frame) : UIView(frame)
{
    // Clear and not opaque, so what lies behind shows around the rounded box and through its thin
    // tint.
    setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    setOpaque(false);
}

Ref<NumberUpDownView> NumberUpDownView::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new NumberUpDownView(frame));
}

Ref<NumberUpDownView> NumberUpDownView::initAtPoint(GraphicsPoint point)
{
    return initWithFrame({ point.x, point.y, kWidth, kHeight });
}

bool NumberUpDownView::canIncrease() const
{
    // The second test refuses steps that would not raise the number: an increment of zero or less,
    // or one lost to rounding, as 1e16 + 1 is still 1e16 in a double. A NaN in the number,
    // increment or maximum fails a comparison and refuses too.
    return m_number < m_max && std::min(m_number + m_increment, m_max) > m_number;
}

bool NumberUpDownView::canDecrease() const
{
    // A short last step still counts: from 1 by 3 with a minimum of 0, the result is 0, which is
    // below 1.
    return m_number > m_min && std::max(m_number - m_increment, m_min) < m_number;
}

void NumberUpDownView::increase()
{
    if (!canIncrease())
        return;
    // The last step is cut to fit: 4 plus 3 with a maximum of 5 gives 5. It is stored before the
    // delegate is called, so the delegate reads the new number.
    m_number = std::min(m_number + m_increment, m_max);
    // The delegate may release the view, which is still needed for the redraw request.
    Ref<NumberUpDownView> keep(*this);
    if (m_delegate)
        m_delegate->increasedTappedOnNumberUpDownView(*this);
    setNeedsDisplay();
}

void NumberUpDownView::decrease()
{
    if (!canDecrease())
        return;
    m_number = std::max(m_number - m_increment, m_min);
    Ref<NumberUpDownView> keep(*this);
    if (m_delegate)
        m_delegate->decreasedTappedOnNumberUpDownView(*this);
    setNeedsDisplay();
}

std::string NumberUpDownView::numberText(double number, int decimalPlaces)
{
    if (!std::isfinite(number))
        return {};
    const int places = std::clamp(decimalPlaces, 0, kMaxDecimalPlaces);
    // 309 digits before the point at most, then the places.
    char buffer[400];
    // Independent of locale, so the separator found below is a point. The output has no
    // terminating zero, so the string is built from the end pointer.
    const std::to_chars_result result
        = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed, places);
    if (result.ec != std::errc())
        return {};
    std::string text(buffer, result.ptr);
    // Zeros are cut only after a point: 2.5 to two places goes from "2.50" to "2.5" and 3 from
    // "3.00" to "3", while 100 to no places keeps its zeros.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    // A small negative can round to nothing: -0.04 to one place gives "-0.0", cut to "-0".
    if (text == "-0")
        text = "0";
    return text;
}

void NumberUpDownView::drawRect(const GraphicsRect& dirty)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    const GraphicsRect a = dirty;
    const GraphicsRect r { a.x + kInset, a.y + kInset, a.width - 2 * kInset, a.height - 2 * kInset };
    // Written as negations so that a NaN size is turned away along with zero and negative ones.
    if (!(r.width > 0) || !(r.height > 0))
        return;
    const CGRect rounded = CGRectMake(r.x, r.y, r.width, r.height);
    Ref<CGMutablePath> path = CGMutablePath::Create();
    MakeRoundedRectPath(*path, rounded, kCornerRadius);

    context->SaveState();
    GraphicsColor tint = tintColor();
    tint.alpha = 0.2;
    context->SetFillColor(tint);
    context->BeginPath();
    path->AddToContext(*context);
    context->FillPath();
    context->RestoreState();

    context->SaveState();
    context->BeginPath();
    path->AddToContext(*context);
    // The middle line runs the full width, so this clip is what ends it at the rounded outline.
    context->Clip();
    context->SetAntialias(false);
    context->SetStrokeColor(GraphicsColor { 0.6, 0.6, 0.6, 1 });
    context->BeginPath();
    context->MoveTo(a.x, a.y + a.height / 2);
    context->LineTo(a.x + a.width, a.y + a.height / 2);
    context->StrokePath();
    if (!IsOS7OrAbove()) {
        context->SetStrokeColor(GraphicsColor { 1, 1, 1, 1 });
        context->BeginPath();
        context->MoveTo(a.x, a.y + a.height / 2 + 1);
        context->LineTo(a.x + a.width, a.y + a.height / 2 + 1);
        context->StrokePath();
    }
    context->SetStrokeColor(GraphicsColor { 0.4, 0.4, 0.4, 1 });
    context->SetLineWidth(1.1);
    DrawRoundedRect(*context, rounded, kCornerRadius);
    context->SetAntialias(true);
    context->RestoreState();

    // The two arrows, 6 high each with 14 between, make a stack of 26 centred in the height. For
    // 80 by 70 at the origin, top is 22: the upper arrow spans 22 to 28, the lower 42 to 48, both
    // from x 60 to 70.
    const double top = a.y + (a.height - 2 * 6 - 14) / 2;
    const double left = a.x + a.width - 20;
    const double right = left + 10;
    const double tip = left + 5;
    const GraphicsColor live { 0.4, 0.4, 0.4, 1 };
    const GraphicsColor spent { 0.6, 0.6, 0.6, 1 };
    context->SetFillColor(canIncrease() ? live : spent);
    context->BeginPath();
    context->MoveTo(left, top + 6);
    context->LineTo(right, top + 6);
    context->LineTo(tip, top);
    context->ClosePath();
    context->FillPath();
    context->SetFillColor(canDecrease() ? live : spent);
    context->BeginPath();
    context->MoveTo(left, top + 20);
    context->LineTo(right, top + 20);
    context->LineTo(tip, top + 26);
    context->ClosePath();
    context->FillPath();

    const std::string number = numberText(m_number, m_decimalPlaces);
    // numberText yields only ASCII, so widening byte by byte is exact.
    const std::u16string numberText16(number.begin(), number.end());
    Ref<Font> numberFont = Font::CreateWithUTF8("Arial-BoldMT", r.height * 5 / 8);
    Ref<Font> suffixFont = Font::CreateWithUTF8("ArialMT", r.height * 3 / 8);
    const bool hasSuffix = m_suffix && !m_suffix->IsEmpty();
    const GraphicsSize suffixSize
        = hasSuffix ? StringDrawing::SizeOnOneLine(*suffixFont, m_suffix->View()) : GraphicsSize {};
    // The number moves left by half the suffix width, cut to a whole unit, to make room. With a
    // width of 70, a number 20 wide and a suffix 15 wide, it starts at 25 - 7 = 18 and the suffix
    // at 18 + 20 + 10 = 48.
    const double s = hasSuffix ? std::trunc(suffixSize.width / 2) : 0;
    const GraphicsSize n = StringDrawing::SizeOnOneLine(*numberFont, numberText16);
    context->SetFillColor(GraphicsColor { 0, 0, 0, 1 });
    const double numberX = (r.width - n.width) / 2 - s;
    const GraphicsRect numberBox { numberX, r.y + (r.height - n.height) / 2, r.width - 20, n.height };
    context->SaveState();
    context->ClipToRect(numberBox);
    StringDrawing::DrawAtPoint(*context, *numberFont, numberText16, { numberBox.x, numberBox.y });
    context->RestoreState();
    if (hasSuffix) {
        const GraphicsRect suffixBox { numberX + n.width + 10, r.y + (r.height - suffixSize.height) / 2, r.width - 20,
            n.height };
        context->SaveState();
        context->ClipToRect(suffixBox);
        StringDrawing::DrawAtPoint(*context, *suffixFont, m_suffix->View(), { suffixBox.x, suffixBox.y });
        context->RestoreState();
    }
}

void NumberUpDownView::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    UIView::touchesEnded(touches, event);
    // Only the first touch counts, so several fingers lifted together make one step.
    if (touches.empty() || !touches.front())
        return;
    const GraphicsPoint at = touches.front()->locationInView(this);
    // The exact middle belongs to the lower half: in a view 70 high, 34.9 steps up and 35 steps
    // down.
    if (at.y < frame().height / 2)
        increase();
    else
        decrease();
}

} // namespace kelmo
