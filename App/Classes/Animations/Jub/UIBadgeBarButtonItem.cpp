/*
 * Builds a bar button item out of views: a transparent toolbar sized to its one bordered button,
 * inside a container that also takes a count badge when the count is positive. The title is
 * measured first, and that width sets the container, the toolbar's starting frame and the badge's
 * place at the right. The badge measures and draws the same grouped text in the same font, so the
 * frame given to it here fits what it later paints.
 */
#include "UIBadgeBarButtonItem.h"

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsPath.h"
#include "Platform/Text/StringDrawing.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

void TransparentToolbar::sizeToFit()
{
    // Both edge margins count even with no items; spacing is added before each item but the first,
    // so three items take two gaps.
    double width = 2 * kEdgeMargin;
    const UIBarButtonItemList& list = items();
    for (size_t i = 0; i < list.size(); ++i)
        width += measuredWidth(*list[i]) + (i ? kItemSpacing : 0);
    GraphicsRect f = frame();
    f.width = std::ceil(width);
    setFrame(f);
}

NumericBadgeView::NumericBadgeView(GraphicsRect frame) : UIView(frame)
{
    setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    setOpaque(false);
    setUserInteractionEnabled(false);
}

void NumericBadgeView::setValue(int32_t value)
{
    m_value = value;
    setNeedsDisplay();
}

std::u16string NumericBadgeView::text() const
{
    // Digits of the magnitude (as 64 bits: the lowest count has no 32-bit
    // negation), grouped by threes.
    const int64_t value = m_value;
    // The loop below runs at least once, so 0 gives "0". For -1234 it inserts 4, 3, 2, then a
    // comma before the fourth digit, then 1, and the sign goes on last: "-1,234".
    uint64_t magnitude = uint64_t(value < 0 ? -value : value);
    std::u16string digits;
    int count = 0;
    do {
        if (count && count % 3 == 0)
            digits.insert(digits.begin(), u',');
        digits.insert(digits.begin(), char16_t(u'0' + magnitude % 10));
        magnitude /= 10;
        ++count;
    } while (magnitude);
    if (value < 0)
        digits.insert(digits.begin(), u'-');
    return digits;
}

GraphicsSize NumericBadgeView::badgeSize() const
{
    // Bold (traits bit 1), as drawn.
    Ref<Font> font = Font::Create(nullptr, kFontSize, 2);
    // A text 7.2 wide gives 8 + 12 = 20; one 5 wide gives 17 and is raised to 18, which with the
    // half-height corner radius draws a circle.
    const double width = std::ceil(StringDrawing::SizeOnOneLine(*font, text()).width) + 2 * kPadding;
    return { std::max(width, kHeight), kHeight };
}

void NumericBadgeView::drawRect(const GraphicsRect&)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    const GraphicsSize size = badgeSize();
    // One point in from the view's origin, so the view must be two points larger each way than
    // badgeSize for an even margin around the shape.
    const GraphicsRect badge { 1, 1, size.width, size.height };
    Ref<GraphicsPath> path = GraphicsPath::Create();
    path->AddRoundedRect(badge, size.height / 2, size.height / 2);
    context->SetFillColor(GraphicsColor { 0.86, 0.08, 0.08, 1 });
    context->BeginPath();
    context->AddPath(*path);
    context->FillPath();
    // Bold (traits bit 1).
    Ref<Font> font = Font::Create(nullptr, kFontSize, 2);
    const std::u16string shown = text();
    const GraphicsSize textSize = StringDrawing::SizeOnOneLine(*font, shown);
    context->SetFillColor(GraphicsColor { 1, 1, 1, 1 });
    StringDrawing::DrawAtPoint(*context, *font, shown,
        { badge.x + (badge.width - textSize.width) / 2, badge.y + (badge.height - textSize.height) / 2 });
}

Ref<UIBadgeBarButtonItem> UIBadgeBarButtonItem::initWithTitle(
    const std::string& title, int32_t badgeCount, Action action)
{
    Ref<UIBadgeBarButtonItem> item = adoptRef(new UIBadgeBarButtonItem());
    Ref<Font> font = Font::SystemFont(kTitleFontSize);
    const double w = std::ceil(StringDrawing::SizeOnOneLine(*font, String::CreateFromUTF8Lossy(title)->View()).width);
    // The title's rounded-up width plus 32 points: a title 40 wide makes a container of 72.
    const double W = w + 20 + 12;
    Ref<UIView> container = UIView::Create({ 0, 0, W, kContainerHeight });
    container->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    container->setOpaque(false);
    item->m_toolbar = TransparentToolbar::Create({ 0, 0, W, kContainerHeight });
    item->m_toolbar->setTintColor(GraphicsColor { 0.25, 0.25, 0.25, 1 });
    // A plain pointer, because the item holds the button and the button holds the closure: a
    // counted reference here would be a cycle that keeps all three alive. The closure must
    // therefore not run once the item is gone.
    UIBadgeBarButtonItem* self = item.get();
    // The button's action reaches the caller with this item as sender; the
    // item is not held by its own button.
    item->m_button = UIBarButtonItem::itemWithTitle(title, Style::kBordered, [self, action](UIBarButtonItem&) {
        if (action)
            action(*self);
    });
    item->m_toolbar->setItems({ *item->m_button });
    item->m_toolbar->sizeToFit();
    container->addSubview(*item->m_toolbar);
    item->customView = container.get();
    // The closure above took its own copy of the action, so moving the parameter away leaves the
    // button working.
    item->action = std::move(action);
    if (badgeCount > 0) {
        Ref<NumericBadgeView> badge = NumericBadgeView::viewWithFrame({});
        badge->setValue(badgeCount);
        const GraphicsSize size = badge->badgeSize();
        // The two extra points each way are the margin that drawRect leaves around the badge. The
        // value must be set before this, since the size comes from its text.
        badge->setFrame({ W - size.width + 5, 0, size.width + 2, size.height + 2 });
        container->addSubview(*badge);
        item->m_badge = badge.get();
    }
    return item;
}

} // namespace kelmo
