#pragma once

// A button: a control showing a title and an image over a background
// image, each set per state.
//
// Rules, as the platform has them:
// - Types: custom 0 (nothing drawn but what is set; white titles), system
//   1 (titles in the tint, fading while highlighted), detail disclosure 2
//   (a 22-point circled "i" in the tint, when no image is set).
// - Per-state values (title, title colour, image, background image) fall
//   back to the normal state's when the state has none; a state of
//   several bits looks for its exact value first.
// - Layout: the image and the title side by side, image first, centred in
//   the bounds less the content edge insets; the title and image insets
//   move each within that. The background image fills the bounds (nine
//   slices when it has caps).
// - sizeToFit: the content's size plus the content edge insets (a system
//   button at least 30 points tall, as the platform's are).
//
// What the app uses: buttonWithType; setTitle, setTitleColor, setImage,
// setBackgroundImage per state; the title font; edge insets; sizeToFit;
// touch up inside.

#include "Platform/Text/Font.h"
#include "Platform/UI/UIControl.h"
#include "Platform/UI/UIImage.h"
#include "Platform/UI/UIScrollView.h"

#include <map>
#include <optional>
#include <string>

namespace kelmo {

enum class UIButtonType { kCustom = 0, kSystem = 1, kDetailDisclosure = 2 };

class UIButton final : public UIControl {
public:
    static Ref<UIButton> buttonWithType(UIButtonType type);
    static Ref<UIButton> Create(GraphicsRect frame = {}, UIButtonType type = UIButtonType::kCustom);

    UIButtonType buttonType() const { return m_type; }

    void setTitle(std::optional<std::u16string> title, unsigned state = kUIControlStateNormal);
    std::optional<std::u16string> titleForState(unsigned state) const;
    void setTitleColor(std::optional<GraphicsColor> color, unsigned state = kUIControlStateNormal);
    GraphicsColor titleColorForState(unsigned state) const;
    void setImage(RefPtr<UIImage> image, unsigned state = kUIControlStateNormal);
    UIImage* imageForState(unsigned state) const;
    void setBackgroundImage(RefPtr<UIImage> image, unsigned state = kUIControlStateNormal);
    UIImage* backgroundImageForState(unsigned state) const;
    // The values for the present state.
    std::optional<std::u16string> currentTitle() const { return titleForState(state()); }
    std::u16string shownText() const override { return currentTitle().value_or(std::u16string()); }
    UIImage* currentImage() const { return imageForState(state()); }

    Font& titleFont() const { return *m_font; }
    void setTitleFont(Ref<Font> font);
    const GraphicsColor& tintColor() const { return m_tint; }
    void setTintColor(const GraphicsColor& color);

    UIEdgeInsets contentEdgeInsets() const { return m_contentInsets; }
    void setContentEdgeInsets(UIEdgeInsets insets);
    UIEdgeInsets titleEdgeInsets() const { return m_titleInsets; }
    void setTitleEdgeInsets(UIEdgeInsets insets);
    UIEdgeInsets imageEdgeInsets() const { return m_imageInsets; }
    void setImageEdgeInsets(UIEdgeInsets insets);

    // Where the title and the image are drawn now, in the bounds.
    GraphicsRect titleRect() const;
    GraphicsRect imageRect() const;
    GraphicsSize sizeThatFits(GraphicsSize size) override;

protected:
    void drawControl(GraphicsContext& context, const GraphicsRect& bounds) override;

private:
    UIButton(GraphicsRect frame, UIButtonType type);
    template <typename T> static const T* lookUp(const std::map<unsigned, T>& values, unsigned state);
    GraphicsSize imageSize() const;
    GraphicsSize titleSize() const;
    void layoutContent(GraphicsRect& title, GraphicsRect& image) const;

    UIButtonType m_type;
    std::map<unsigned, std::u16string> m_titles;
    std::map<unsigned, GraphicsColor> m_titleColors;
    std::map<unsigned, Ref<UIImage>> m_images;
    std::map<unsigned, Ref<UIImage>> m_backgrounds;
    Ref<Font> m_font;
    GraphicsColor m_tint = UIControlColors::kTint;
    UIEdgeInsets m_contentInsets, m_titleInsets, m_imageInsets;
};

} // namespace kelmo
