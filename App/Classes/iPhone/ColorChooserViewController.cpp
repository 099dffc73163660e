/*
 * Joins a hue slider to a colour grid and hands the result to whoever opened the screen. loadView
 * builds both, with the slider starting at the hue the grid takes from the colour set beforehand.
 * Slider moves pass through alphaChanged to the grid's setHue and a redraw, while taps are handled
 * by the grid alone, so the grid holds the current selection once it exists. Leaving the screen
 * calls the exit action, whose target can then read color().
 */
#include "App/Classes/iPhone/ColorChooserViewController.h"

#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/EmbeddedResources.h"
#include "Platform/UI/UIScreen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

namespace kelmo {

// The pictures the build draws into the app (App/Generators), the slider's
// among them; the list ends with a null name.
const EmbeddedResource* GeneratedAppImages();

namespace {

// A picture the build drew, else one of the app's resources.
RefPtr<UIImage> ChooserArt(const char* name)
{
    // The first entry with a matching name wins. A null list is allowed and sends every lookup on
    // to imageNamed.
    for (const EmbeddedResource* r = GeneratedAppImages(); r && r->name; ++r)
        if (std::strcmp(r->name, name) == 0)
            return UIImage::CreateWithData(
                std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(r->data), r->size));
    return imageNamed(name);
}

} // namespace

void ColorChooserViewController::setColor(uint32_t color)
{
    m_color = color;
    // Before loadView there is no grid, so the colour waits in m_color and loadView passes it on.
    if (m_colorChooserView)
        m_colorChooserView->setSelectedColor(color);
}

uint32_t ColorChooserViewController::color() const
{
    // A tap changes only the grid's colour and leaves m_color as it was, so the grid has to be
    // asked first.
    return m_colorChooserView ? m_colorChooserView->getSelectedColor() : m_color;
}

GraphicsSize ColorChooserViewController::contentSizeForViewInPopoverView()
{
    // Lays the controls out again for a popover 320 wide, whatever loadView chose: the slider
    // spans 47 to 310, and the grid ends at 42 + 320 = 362, inside the height of 380.
    UIView* root = view();
    if (m_colorChooserView)
        m_colorChooserView->setFrame({ 5, 42, root->bounds().width - 5, kPortraitGridHeight });
    if (m_alphaSlider)
        m_alphaSlider->setFrame({ 47, 5, 320 - 57, 28 });
    return { 320, kPopoverHeight };
}

void ColorChooserViewController::redraw()
{
    if (m_colorChooserView)
        m_colorChooserView->setNeedsDisplay();
}

void ColorChooserViewController::alphaChanged()
{
    if (!m_colorChooserView || !m_alphaSlider)
        return;
    const double value = m_alphaSlider->value();
    // A NaN would pass through clamp unchanged, and converting it to int is undefined.
    if (!std::isfinite(value))
        return;
    // The grid rounds the hue down to its step: with a step of 5, a slider value of 123.7 becomes
    // 123 and then 120. setHue does not ask for a repaint, hence the redraw after it.
    m_colorChooserView->setHue(static_cast<int>(std::clamp(value, 0.0, kSliderMaximum)));
    redraw();
}

void ColorChooserViewController::loadView()
{
    setModernEdgesForExtendedLayout(*this, 0);
    GraphicsRect frame = UIScreen::mainScreen().applicationFrame();
    // The parent's frame is used only if its view is already loaded, so building this view does
    // not force the parent's to load.
    if (UIViewController* parent = parentViewController(); parent && parent->isViewLoaded())
        frame = parent->viewIfLoaded()->frame();
    Ref<UIView> root = UIView::Create(frame);
    root->setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
    root->setAutoresizesSubviews(true);
    root->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    const double width = m_landscape ? root->bounds().height : std::trunc(frame.width);
    const double gridHeight = m_landscape ? kLandscapeGridHeight : kPortraitGridHeight;

    m_colorChooserView = ColorPickerView::initWithFrame({ 5, 42, root->bounds().width - 5, gridHeight });
    m_colorChooserView->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth);
    // Must come before the slider reads getHue below, because selecting a colour is what sets the
    // grid's first hue.
    m_colorChooserView->setSelectedColor(m_color);

    Ref<UILabel> label = UILabel::Create({ 5, 10, 40, 15 });
    label->setText(Bundle::LocalizedString(u"Hue", u"Quv_Localizable")->Str());
    label->setTextColor(GraphicsColor { 1, 1, 1, 1 });
    label->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    label->setAdjustsFontSizeToFitWidth(true);

    m_alphaSlider = UISlider::Create({ 47, 5, width - 57, 28 });
    // Made at the screen's width: it follows the root into a narrower pane,
    // or the far hues would lie past the pane's edge, out of reach.
    m_alphaSlider->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth);
    m_alphaSlider->setMinimumValue(0);
    m_alphaSlider->setMaximumValue(kSliderMaximum);
    // The range is set before the value, since a slider holds its value within its current range.
    // The target is attached afterwards, so this first value cannot come back through alphaChanged
    // and round the colour's own hue to the step.
    m_alphaSlider->setValue(m_colorChooserView->getHue());
    m_alphaSlider->addTarget(
        this, [this](UIControl&, UIEvent*) { alphaChanged(); }, kUIControlEventValueChanged);
    // Each picture is optional; without one the slider keeps its standard part. The left cap of 5
    // points stays unstretched as the track grows.
    if (RefPtr<UIImage> left = ChooserArt("left_track_image.png"))
        m_alphaSlider->setMinimumTrackImage(left->stretchableImageWithLeftCapWidth(5, 0));
    if (RefPtr<UIImage> right = ChooserArt("right_track_image.png"))
        m_alphaSlider->setMaximumTrackImage(right->stretchableImageWithLeftCapWidth(5, 0));
    if (RefPtr<UIImage> thumb = ChooserArt("colour_slide_button.png")) {
        m_alphaSlider->setThumbImage(thumb, kUIControlStateNormal);
        m_alphaSlider->setThumbImage(thumb, kUIControlStateHighlighted);
    }

    root->addSubview(*m_colorChooserView);
    root->addSubview(*m_alphaSlider);
    root->addSubview(*label);
    setView(root);
}

void ColorChooserViewController::viewWillDisappear(bool animated)
{
    if (m_exitPageAction) {
        // The target may free the chooser in its action.
        Ref<ColorChooserViewController> keep(*this);
        m_exitPageAction(m_exitPageTarget, *this);
    }
    BaseViewController::viewWillDisappear(animated);
}

} // namespace kelmo
