/*
 * Lets the slide strip ask the presenter screen for its look, its slides and permission to select,
 * and hands the chosen slide back to the screen.
 */
#pragma once

// The presenter screen as the slide strip's delegate: the strip's calls
// forwarded to the screen's own operations of the same names.

#include "App/Classes/UI/Presenter/PresentersModeViewController.h"
#include "App/Classes/UI/PresentersModeSlideList.h"

namespace kelmo {

class PresentersModeSlideListDelegate final : public PresentersModeSlideListProtocol {
public:
    explicit PresentersModeSlideListDelegate(PresentersModeViewController& screen) : m_screen(screen) { }
    ~PresentersModeSlideListDelegate() = default;

    // Copies field by field between two separate structs; a field added to both must be copied
    // here too, or the strip sees its default.
    PresentersModeSlideListVisualProperties getVisualProperties() override
    {
        const SlideListVisualProperties p = m_screen.getVisualProperties();
        PresentersModeSlideListVisualProperties out;
        out.backgroundColor = p.backgroundColor;
        out.lineItemSpacing = p.lineItemSpacing;
        out.slideNumberColorWhenNotSelected = p.slideNumberColorWhenNotSelected;
        out.slideNumberColorWhenSelected = p.slideNumberColorWhenSelected;
        out.slideNumberBackgroundColor = p.slideNumberBackgroundColor;
        return out;
    }
    void SlideListToSlideMap(const int32_t*& map, int32_t& count) override
    {
        // Cleared first, so the strip gets a null map and a count of 0 if the screen sets neither.
        map = nullptr;
        count = 0;
        m_screen.SlideListToSlideMap(&map, &count);
    }
    double aspectRatioOfSlides() const override { return m_screen.aspectRatioOfSlides(); }
    bool shouldAllowSlideSelection() override { return m_screen.shouldAllowSlideSelection(); }
    void selectedSlideAtIndex(int32_t slideIndex) override { m_screen.selectedSlideAtIndex(slideIndex); }

private:
    // Not owned: the screen must outlive this delegate.
    PresentersModeViewController& m_screen;
};

} // namespace kelmo
