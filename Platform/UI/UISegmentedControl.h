#pragma once

// A segmented control: a row of segments, each a title or an image, of
// which one (or none) is selected.
//
// Rules, as the platform has them:
// - selectedSegmentIndex is -1 (kNoSegment) for none; an index past the
//   end, or before -1, sets none.
// - Widths: a segment's width of 0 takes an equal share of what the fixed
//   widths leave (never below 0); the control keeps its frame.
// - A tap selects the segment lifted on, when it is enabled, and sends
//   value changed. A tap on the segment already selected sends nothing
//   (unless momentary). A momentary control selects the segment for the
//   length of its actions, then selects none again.
// - Styles: plain 0, bordered 1, bar 2 (bezeled 3 draws as bar); all are
//   drawn flat: an outline in the tint, dividers, the selected segment
//   filled with the tint and its title in white. Images are drawn as they
//   are, not tinted (untinted images).
// - Inserting at an index past the end appends; removing keeps the
//   selection on the same segment where it remains, else none.
//
// What the app uses: initWithItems (titles or images), insert at an index
// (animated), remove all, per-segment widths and enabled flags, selected
// index, momentary, style, tint, title font, value changed.

#include "Platform/Text/Font.h"
#include "Platform/UI/UIControl.h"
#include "Platform/UI/UIImage.h"

#include <optional>
#include <string>
#include <vector>

namespace kelmo {

enum class UISegmentedControlStyle { kPlain = 0, kBordered = 1, kBar = 2, kBezeled = 3 };

class UISegmentedControl final : public UIControl {
public:
    static constexpr long kNoSegment = -1;

    struct Item {
        std::u16string title;
        RefPtr<UIImage> image;
    };
    static Ref<UISegmentedControl> Create(const std::vector<Item>& items = {}, GraphicsRect frame = {});
    static Ref<UISegmentedControl> CreateWithTitles(const std::vector<std::u16string>& titles, GraphicsRect frame = {});

    size_t numberOfSegments() const { return m_segments.size(); }
    void insertSegmentWithTitle(std::u16string title, size_t index, bool animated = false);
    void insertSegmentWithImage(RefPtr<UIImage> image, size_t index, bool animated = false);
    void removeSegmentAtIndex(size_t index, bool animated = false);
    void removeAllSegments();

    void setTitle(std::u16string title, size_t index);
    std::u16string titleForSegmentAtIndex(size_t index) const;
    void setImage(RefPtr<UIImage> image, size_t index);
    UIImage* imageForSegmentAtIndex(size_t index) const;
    void setWidth(double width, size_t index);
    double widthForSegmentAtIndex(size_t index) const;
    void setEnabledForSegmentAtIndex(bool enabled, size_t index);
    bool isEnabledForSegmentAtIndex(size_t index) const;

    long selectedSegmentIndex() const { return m_selected; }
    void setSelectedSegmentIndex(long index);
    bool isMomentary() const { return m_momentary; }
    void setMomentary(bool momentary) { m_momentary = momentary; }
    UISegmentedControlStyle segmentedControlStyle() const { return m_style; }
    void setSegmentedControlStyle(UISegmentedControlStyle style);
    const GraphicsColor& tintColor() const { return m_tint; }
    void setTintColor(const GraphicsColor& color);
    Font& titleFont() const { return *m_font; }
    void setTitleFont(Ref<Font> font);
    // This control's title colour in the normal or the selected state
    // (white selected and the tint otherwise until set); other states
    // change nothing.
    void setTitleColor(const GraphicsColor& color, UIControlState state);
    GraphicsColor titleColor(UIControlState state) const;

    // The segment's rect in the bounds as laid out now; the segment at a
    // point (-1 when none).
    GraphicsRect rectForSegmentAtIndex(size_t index) const;
    long segmentAtPoint(GraphicsPoint point) const;
    GraphicsSize sizeThatFits(GraphicsSize size) override;

protected:
    bool beginTrackingWithTouch(UITouch& touch, UIEvent* event) override;
    bool continueTrackingWithTouch(UITouch& touch, UIEvent* event) override;
    void endTrackingWithTouch(UITouch* touch, UIEvent* event) override;
    void cancelTrackingWithEvent(UIEvent* event) override;
    void drawControl(GraphicsContext& context, const GraphicsRect& bounds) override;

private:
    UISegmentedControl(const std::vector<Item>& items, GraphicsRect frame);
    struct Segment {
        std::u16string title;
        RefPtr<UIImage> image;
        double width = 0;
        bool enabled = true;
    };
    std::vector<double> widths() const;
    GraphicsSize contentSize(const Segment& segment) const;

    std::vector<Segment> m_segments;
    long m_selected = kNoSegment;
    long m_pressed = kNoSegment;
    bool m_momentary = false;
    UISegmentedControlStyle m_style = UISegmentedControlStyle::kPlain;
    GraphicsColor m_tint = UIControlColors::kTint;
    std::optional<GraphicsColor> m_normalTitleColor;
    std::optional<GraphicsColor> m_selectedTitleColor;
    Ref<Font> m_font;
};

} // namespace kelmo
