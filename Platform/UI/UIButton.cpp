/*
 * Resolves a button's title, colour and images for its control state, then measures, places and
 * draws them. The setters store values in maps keyed by state bits, and lookUp picks the entry to
 * use, so the getters, the sizing and the drawing share one fallback. layoutContent places the
 * image and title from imageSize and titleSize, and titleRect, imageRect and drawControl read
 * their places from it. The setters ask for a redraw but leave the frame alone, so a button that
 * must fit new content has to be sized again.
 */
#include "Platform/UI/UIButton.h"

#include "Platform/Text/StringDrawing.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// The detail disclosure's circle.
constexpr double kDisclosureSide = 22;

// NaN and the infinities become 0, since one such inset would spread through the layout sums into
// both rectangles.
double ButtonFinite(double value)
{
    return std::isfinite(value) ? value : 0;
}

UIEdgeInsets ButtonFiniteInsets(UIEdgeInsets insets)
{
    return { ButtonFinite(insets.top), ButtonFinite(insets.left), ButtonFinite(insets.bottom),
        ButtonFinite(insets.right) };
}

// The size stops at 0 but the origin moves by the whole inset: a width of 20 with 15 on both sides
// gives x + 15 and width 0.
GraphicsRect ButtonInset(const GraphicsRect& rect, const UIEdgeInsets& insets)
{
    return { rect.x + insets.left, rect.y + insets.top, std::max(0.0, rect.width - insets.left - insets.right),
        std::max(0.0, rect.height - insets.top - insets.bottom) };
}

} // namespace

UIButton::UIButton(GraphicsRect frame, UIButtonType type) : UIControl(frame), m_type(type), m_font(Font::SystemFont(15))
{
    // Both sides must be 0 for the default size to apply; a frame with one side given is kept as
    // it is.
    if (m_type == UIButtonType::kDetailDisclosure && frame.width == 0 && frame.height == 0)
        setFrame({ frame.x, frame.y, kDisclosureSide, kDisclosureSide });
}

Ref<UIButton> UIButton::Create(GraphicsRect frame, UIButtonType type)
{
    return adoptRef(new UIButton(frame, type));
}

Ref<UIButton> UIButton::buttonWithType(UIButtonType type)
{
    return Create({}, type);
}

// The result points into the map, so it holds until that entry is changed or erased. For disabled
// plus highlighted with values for highlighted and normal, the exact key and the disabled bit miss
// and the highlighted value is returned.
template <typename T> const T* UIButton::lookUp(const std::map<unsigned, T>& values, unsigned state)
{
    if (auto it = values.find(state); it != values.end())
        return &it->second;
    // A combined state takes its strongest single bit's value: disabled,
    // then selected, then highlighted.
    for (unsigned bit : { unsigned(kUIControlStateDisabled), unsigned(kUIControlStateSelected),
             unsigned(kUIControlStateHighlighted) }) {
        // A state of one bit was already looked up as the exact key, so it goes straight on to the
        // normal value.
        if (!(state & bit) || bit == state)
            continue;
        if (auto it = values.find(bit); it != values.end())
            return &it->second;
    }
    if (auto it = values.find(kUIControlStateNormal); it != values.end())
        return &it->second;
    return nullptr;
}

// Passing no title erases the state's entry, which brings the fallback back for that state.
void UIButton::setTitle(std::optional<std::u16string> title, unsigned state)
{
    if (title)
        m_titles[state] = std::move(*title);
    else
        m_titles.erase(state);
    setNeedsDisplay();
}

std::optional<std::u16string> UIButton::titleForState(unsigned state) const
{
    if (const std::u16string* title = lookUp(m_titles, state))
        return *title;
    return std::nullopt;
}

void UIButton::setTitleColor(std::optional<GraphicsColor> color, unsigned state)
{
    if (color)
        m_titleColors[state] = *color;
    else
        m_titleColors.erase(state);
    setNeedsDisplay();
}

// A colour found by lookUp is returned unchanged, even while highlighted. The fade applies to the
// tint alone: an alpha of 1 becomes 0.2.
GraphicsColor UIButton::titleColorForState(unsigned state) const
{
    if (const GraphicsColor* color = lookUp(m_titleColors, state))
        return *color;
    if (m_type == UIButtonType::kCustom)
        return UIControlColors::kWhite;
    GraphicsColor tint = m_tint;
    if (state & kUIControlStateHighlighted)
        tint.alpha *= 0.2;
    return tint;
}

void UIButton::setImage(RefPtr<UIImage> image, unsigned state)
{
    if (image)
        m_images.insert_or_assign(state, image.releaseNonNull());
    else
        m_images.erase(state);
    setNeedsDisplay();
}

// The map keeps the reference, so the pointer lasts while this entry stays in place.
UIImage* UIButton::imageForState(unsigned state) const
{
    const Ref<UIImage>* image = lookUp(m_images, state);
    return image ? image->get() : nullptr;
}

void UIButton::setBackgroundImage(RefPtr<UIImage> image, unsigned state)
{
    if (image)
        m_backgrounds.insert_or_assign(state, image.releaseNonNull());
    else
        m_backgrounds.erase(state);
    setNeedsDisplay();
}

UIImage* UIButton::backgroundImageForState(unsigned state) const
{
    const Ref<UIImage>* image = lookUp(m_backgrounds, state);
    return image ? image->get() : nullptr;
}

void UIButton::setTitleFont(Ref<Font> font)
{
    m_font = std::move(font);
    setNeedsDisplay();
}

void UIButton::setTintColor(const GraphicsColor& color)
{
    m_tint = color;
    setNeedsDisplay();
}

void UIButton::setContentEdgeInsets(UIEdgeInsets insets)
{
    m_contentInsets = ButtonFiniteInsets(insets);
    setNeedsDisplay();
}

void UIButton::setTitleEdgeInsets(UIEdgeInsets insets)
{
    m_titleInsets = ButtonFiniteInsets(insets);
    setNeedsDisplay();
}

void UIButton::setImageEdgeInsets(UIEdgeInsets insets)
{
    m_imageInsets = ButtonFiniteInsets(insets);
    setNeedsDisplay();
}

// Follows the present state, so the layout can shift when a state has an image of another size. A
// set image takes precedence over the disclosure's fixed size.
GraphicsSize UIButton::imageSize() const
{
    if (UIImage* image = currentImage())
        return image->GetSize();
    if (m_type == UIButtonType::kDetailDisclosure)
        return { kDisclosureSide, kDisclosureSide };
    return {};
}

GraphicsSize UIButton::titleSize() const
{
    const std::optional<std::u16string> title = currentTitle();
    if (!title || title->empty())
        return {};
    // Rounded up to whole points, so 40.3 by 17.2 takes 41 by 18 and the text isn't given less
    // room than it measured.
    const GraphicsSize size = StringDrawing::SizeOnOneLine(m_font, *title);
    return { std::ceil(size.width), std::ceil(size.height) };
}

void UIButton::layoutContent(GraphicsRect& title, GraphicsRect& image) const
{
    const GraphicsRect content = ButtonInset(bounds().Standardized(), m_contentInsets);
    const GraphicsSize i = imageSize(), t = titleSize();
    const double total = i.width + t.width;
    // Image and title are centred as one block: in a content width of 100, an image of 20 and a
    // title of 40 start at 20 and 40. When the block is wider than the content, it sticks out
    // equally on both sides.
    const double x = content.x + (content.width - total) / 2;
    image = { x, content.y + (content.height - i.height) / 2, i.width, i.height };
    title = { x + i.width, content.y + (content.height - t.height) / 2, t.width, t.height };
    // These insets shift without resizing: left 5 and right 0 move the image 5 points right, and
    // equal values cancel out.
    image = { image.x + m_imageInsets.left - m_imageInsets.right, image.y + m_imageInsets.top - m_imageInsets.bottom,
        image.width, image.height };
    title = { title.x + m_titleInsets.left - m_titleInsets.right, title.y + m_titleInsets.top - m_titleInsets.bottom,
        title.width, title.height };
}

GraphicsRect UIButton::titleRect() const
{
    GraphicsRect title, image;
    layoutContent(title, image);
    return title;
}

GraphicsRect UIButton::imageRect() const
{
    GraphicsRect title, image;
    layoutContent(title, image);
    return image;
}

// The offered size is ignored, and title and image insets don't count, as they only shift. An
// image of 20 by 20, a title of 41 by 18 and content insets of 10 at the sides and 5 above and
// below give 81 by 30.
GraphicsSize UIButton::sizeThatFits(GraphicsSize)
{
    const GraphicsSize i = imageSize(), t = titleSize();
    double width = i.width + t.width + m_contentInsets.left + m_contentInsets.right;
    double height = std::max(i.height, t.height) + m_contentInsets.top + m_contentInsets.bottom;
    // The background sets a minimum, so it isn't shrunk below its own size.
    if (UIImage* background = backgroundImageForState(state())) {
        width = std::max(width, background->GetSize().width);
        height = std::max(height, background->GetSize().height);
    }
    if (m_type == UIButtonType::kSystem)
        height = std::max(height, 30.0);
    return { width, height };
}

// Painted back to front: background, then image or disclosure circle, then title, so the title
// stays on top where they overlap.
void UIButton::drawControl(GraphicsContext& context, const GraphicsRect& b)
{
    const unsigned s = state();
    if (UIImage* background = backgroundImageForState(s))
        background->drawInRect(context, b);
    GraphicsRect title, image;
    layoutContent(title, image);
    if (UIImage* picture = imageForState(s)) {
        picture->drawInRect(context, image);
    } else if (m_type == UIButtonType::kDetailDisclosure) {
        GraphicsColor tint = m_tint;
        if (s & kUIControlStateHighlighted)
            tint.alpha *= 0.2;
        context.SetStrokeColor(tint);
        context.SetLineWidth(1.5);
        context.BeginPath();
        // The radius is 1 less than half the side so that the stroke stays inside: 11 - 1 + 0.75
        // is 10.75 of the 11 points available.
        context.AddEllipticalArc(image.x + image.width / 2, image.y + image.height / 2, image.width / 2 - 1,
            image.height / 2 - 1, 0, 2 * M_PI);
        context.StrokePath();
        Ref<Font> font = Font::SystemFont(14);
        const GraphicsSize size = StringDrawing::SizeOnOneLine(font, u"i");
        context.SetFillColor(tint);
        StringDrawing::DrawAtPoint(context, font, u"i",
            { image.x + (image.width - size.width) / 2, image.y + (image.height - size.height) / 2 });
    }
    const std::optional<std::u16string> text = titleForState(s);
    if (text && !text->empty()) {
        context.SetFillColor(titleColorForState(s));
        StringDrawing::DrawAtPoint(context, m_font, *text, { title.x, title.y });
    }
}

} // namespace kelmo
