#pragma once

// A label the slides zoom (ZoomLabel: a text in its font, centred in its
// bounds), and the one shared toast over a screen: the editors' "Auto
// saving..." notice, laid out under a rect of a view, shown, then hidden
// by its owner or by its sustain timer.

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Text/Font.h"
#include "Platform/UI/UIView.h"

#include <string>

namespace kelmo {

class ZoomLabel : public UIView {
public:
    static constexpr double kDefaultFontSize = 14;
    static constexpr double kZoomFontSize = 18;
    static constexpr double kCornerRadius = 6;
    static Ref<ZoomLabel> Create(GraphicsRect frame = {}) { return adoptRef(new ZoomLabel(frame)); }
    // The slides' zoom label: the bold system font at 18 points, clipped
    // to its bounds with corners of radius 6.
    static Ref<ZoomLabel> initWithFrame(GraphicsRect frame);

    const std::u16string& text() const { return m_text; }
    void setText(std::u16string text);
    Font& font() const { return *m_font; }
    void setFont(Ref<Font> font);
    GraphicsColor textColor = { 1, 1, 1, 1 };
    // The text's width on one line and the font's line height.
    GraphicsSize textSize() const;
    // The text's size with 10 points of margin at the sides, 5 above and
    // below.
    GraphicsSize sizeThatFits(GraphicsSize) override
    {
        const GraphicsSize text = textSize();
        return { text.width + 20, text.height + 10 };
    }

    void drawRect(const GraphicsRect& dirty) override;

protected:
    explicit ZoomLabel(GraphicsRect frame);

private:
    std::u16string m_text;
    Ref<Font> m_font;
};

class ToastLabel final : public ZoomLabel {
public:
    static constexpr double kHorizontalPadding = 12;
    static constexpr double kVerticalPadding = 8;
    static constexpr GraphicsColor kBackground { 0.2, 0.2, 0.2, 0.7 };

    static ToastLabel& defaultInstance();
    // The shared label laid out for title over view: w + 12 by h + 8,
    // centred across view, its top (h + 8) / 2 below rect's top; added to
    // view, hidden, with no sustain.
    static ToastLabel& labelWithTitle(const std::u16string& title, UIView& view, const GraphicsRect& rect);

    // Seconds the label stays once shown; 0: until hide.
    double sustainDuration = 0;
    void show();
    void sustainTimerFired() { hide(); }
    void hide();

private:
    ToastLabel();
    RefPtr<Timer> m_sustain;
};

} // namespace kelmo
