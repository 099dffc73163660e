#pragma once

// A bar button with a title and, for a positive count, a small red badge
// with the count in white at its top right corner. The item's custom view
// holds a transparent toolbar with one bordered button and, above it, the
// badge, which reaches 5 points past the container's right edge.

#include "TransparentToolbar.h"

#include <cstdint>
#include <string>

namespace kelmo {

// A red rounded badge with a count in white, in a bold system font.
class NumericBadgeView final : public UIView {
public:
    static constexpr double kFontSize = 13;
    static constexpr double kPadding = 6;
    static constexpr double kHeight = 18;

    static Ref<NumericBadgeView> viewWithFrame(GraphicsRect frame) { return adoptRef(new NumericBadgeView(frame)); }
    int32_t value() const { return m_value; }
    void setValue(int32_t value);
    // The size the badge draws for its value: the count's width and the
    // padding, never narrower than it is high.
    GraphicsSize badgeSize() const;
    // The text drawn ("1,234" groups thousands; a count below zero shows
    // as it is).
    std::u16string text() const;
    void drawRect(const GraphicsRect& dirty) override;

private:
    explicit NumericBadgeView(GraphicsRect frame);
    int32_t m_value = 0;
};

class UIBadgeBarButtonItem final : public UIBarButtonItem {
public:
    static constexpr double kTitleFontSize = 13;
    static constexpr double kContainerHeight = 44;

    // The action runs on a tap of the button (with this item as sender).
    static Ref<UIBadgeBarButtonItem> initWithTitle(const std::string& title, int32_t badgeCount, Action action);
    // The container's button and badge (null without a positive count).
    UIBarButtonItem& button() const { return *m_button; }
    NumericBadgeView* badge() const { return m_badge.get(); }
    TransparentToolbar& toolbar() const { return *m_toolbar; }

private:
    UIBadgeBarButtonItem() = default;
    RefPtr<UIBarButtonItem> m_button;
    RefPtr<TransparentToolbar> m_toolbar;
    RefPtr<NumericBadgeView> m_badge;
};

} // namespace kelmo
