#pragma once

// A label: text in one font and colour, aligned, on at most numberOfLines
// lines (0: as many as fit), word-wrapped within the bounds and centred
// vertically, as the platform's labels are. With adjustsFontSizeToFitWidth
// the font shrinks (down to minimumScaleFactor of its size) until the text
// fits the width on one line. An image view draws its image scaled to fill
// its bounds.
//
// What the app uses: the navigation title; the reflection's image view;
// viewWithImage, safe attributed text (plain text here).

#include "Platform/Text/Font.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UIImage.h"
#include "Platform/UI/UIView.h"

#include <string>

namespace kelmo {

class UILabel final : public UIView {
public:
    static Ref<UILabel> Create(GraphicsRect frame = {});

    const std::u16string& text() const { return m_text; }
    std::u16string shownText() const override { return m_text; }
    void setText(std::u16string text);
    Font& font() const { return *m_font; }
    void setFont(Ref<Font> font);
    const GraphicsColor& textColor() const { return m_textColor; }
    void setTextColor(const GraphicsColor& color);
    StringDrawing::Alignment textAlignment() const { return m_alignment; }
    void setTextAlignment(StringDrawing::Alignment alignment);
    size_t numberOfLines() const { return m_lines; }
    void setNumberOfLines(size_t lines);
    bool adjustsFontSizeToFitWidth() const { return m_shrink; }
    void setAdjustsFontSizeToFitWidth(bool on);
    double minimumScaleFactor() const { return m_minimumScale; }
    void setMinimumScaleFactor(double factor);

    // The font the text is drawn in now (smaller when shrunk to fit).
    Ref<Font> fittedFont() const;
    // The rect the text's lines take in the bounds.
    GraphicsRect textRect() const;
    GraphicsSize sizeThatFits(GraphicsSize size) override;
    void drawRect(const GraphicsRect& dirty) override;

private:
    explicit UILabel(GraphicsRect frame);
    std::u16string m_text;
    Ref<Font> m_font;
    GraphicsColor m_textColor { 0, 0, 0, 1 };
    StringDrawing::Alignment m_alignment = StringDrawing::Alignment::kLeft;
    size_t m_lines = 1;
    bool m_shrink = false;
    double m_minimumScale = 0;
};

class UIImageView final : public UIView {
public:
    static Ref<UIImageView> Create(GraphicsRect frame = {}, RefPtr<UIImage> image = nullptr);
    // An image view at (0, 0) of the image's size.
    static Ref<UIImageView> viewWithImage(UIImage& image);
    UIImage* image() const { return m_image.get(); }
    void setImage(RefPtr<UIImage> image);
    // The mask view's alpha masks this view (kelmoSetMaskView).
    void kelmoSetMaskView(UIView* view);
    GraphicsSize sizeThatFits(GraphicsSize size) override;

private:
    UIImageView(GraphicsRect frame, RefPtr<UIImage> image);
    RefPtr<UIImage> m_image;
};

} // namespace kelmo
