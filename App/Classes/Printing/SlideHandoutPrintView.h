#pragma once

// A presentation's printout, two slides a page one above the other, as the
// print renderer and the PDF export ask for it. Each slide is drawn through
// a light slide view of its own as vectors into its place on the page (its
// text stays text), over a soft shadow; the editor's slide view is never
// touched, so printing leaves the screen as it was.

#include "App/Classes/PageView/CoreTextScrollView.h"
#include "Platform/UI/UIView.h"

#include <cstdint>
#include <functional>

namespace kelmo {

class PresentationDocument;
class Slide;

class SlideHandoutPrintView final : public UIView, public OfficeDocumentPrintingProtocol {
public:
    // The deck as it is when each page is asked for (none: no pages), and
    // the width/height ratio the slides are drawn at (none or not a ratio:
    // the deck's own slide size).
    using DeckSource = std::function<PresentationDocument*()>;
    using RatioSource = std::function<double()>;
    static Ref<SlideHandoutPrintView> Create(DeckSource deck, RatioSource ratio = {});
    ~SlideHandoutPrintView() override;
    // The screen that made it has gone: no deck from now on.
    void detach();

    // Slides on one page: 2 from the start, so a count asked before the
    // rendering begins divides by it too.
    int32_t _slidesPerPrintedPage = 2;
    // The renderer's page height: kept, not used for the layout.
    int32_t _printPageHeight = 0;
    // The shadow under each slide (no offset).
    static constexpr double kShadowBlur = 4;
    // The margin, as a share of the page rectangle's height.
    static constexpr double kMarginShare = 0.02;

    bool newPageBeginsScrolledToTop() const override { return true; }
    int32_t pageContentHeight() const override { return 0; }
    void SetPageHeight(double height) override;
    void prepareForPrintRendering(GraphicsRect rect) override;
    // The slide count over the slides a page, one more for a remainder.
    int64_t numberOfPrintPages() override;
    // Upright US Letter: two slides stack on a page taller than wide, and
    // a print asked for in a landscape screen turns its paper for it.
    static constexpr GraphicsSize kPageInches { 8.5, 11 };
    GraphicsSize GetPageSize(int64_t) override { return kPageInches; }
    void prepareForPrintPage(int64_t, GraphicsRect) override { }
    // The page's slides; nothing for a page outside the deck or a rectangle
    // that is not one (no height, not finite).
    void drawPage(int64_t page, GraphicsRect rect, GraphicsContext& context) override;
    void finishPrintRendering() override;
    bool isPrinting() const override { return m_printing; }
    // A deck of no slides prints and writes nothing.
    bool printsNothingWithoutPages() const override { return true; }

    // Where slide i (from 0) of a page goes in rect, for slides of width
    // over height ratio: a margin of 2 % of the height above, between and
    // below, the slides centred across; held inside the page's width less
    // its margins where the slides are wide. Empty when rect or ratio is
    // not drawable.
    static GraphicsRect slideRectOnPage(GraphicsRect rect, double ratio, int32_t i, int32_t perPage = 2);
    // One slide drawn into rect over its shadow (the printout's drawing);
    // its view leaves nothing pending, so a long deck drawn in one turn
    // does not hold every slide's view and pictures to its end.
    static void drawSlideInRect(Slide& slide, double ratio, GraphicsRect rect, GraphicsContext& context);
    // The slides' width/height ratio for the deck and the ratio source.
    double slideRatio() const;

private:
    SlideHandoutPrintView(DeckSource deck, RatioSource ratio);
    DeckSource m_deck;
    RatioSource m_ratio;
    bool m_printing = false;
};

} // namespace kelmo
