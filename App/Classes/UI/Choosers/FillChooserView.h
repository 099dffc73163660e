#pragma once

// The fill chooser: 18 colour swatches on three pages of 3 x 2, twelve of
// them bars of four shades, drawn side by side on one strip inside a
// paging scroll view under the pageable chooser's page control. A pick is
// written into the edited KelmoFillStyle through its public setters and
// then reported to the delegate.
//
// Where a pick would be wrong, the sound form is kept: a touch near a
// page's lowest edge stays on that page's second row (the row is limited
// to the page's rows), "No Fill" leaves the fill with no fill (type none,
// colour 0xFFFFFF00 for callers that read it), and a pick with no fill
// style set changes nothing and tells nobody.

#include "App/Classes/UI/Choosers/AbstractPageableChooserView.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class GraphicsContext;
class KelmoFillStyle;
class PageableFillChooserView;

// One swatch: a rectangle of the strip and its shades from startColor to
// endColor, stacked top to bottom.
class ColorRect final : public Object {
public:
    static Ref<ColorRect> initWithStartColor(
        uint32_t startColor, uint32_t endColor, int32_t segments, bool gradientFill, const String* text);

    GraphicsRect rect() const { return m_rect; }
    void setRect(GraphicsRect rect) { m_rect = rect; }
    uint32_t startColor() const { return m_startColor; }
    void setStartColor(uint32_t color) { m_startColor = color; }
    uint32_t endColor() const { return m_endColor; }
    void setEndColor(uint32_t color) { m_endColor = color; }
    int32_t segments() const { return m_segments; }
    void setSegments(int32_t segments) { m_segments = segments; }
    bool gradientFill() const { return m_gradientFill; }
    void setGradientFill(bool on) { m_gradientFill = on; }
    // The caption; never null (empty for most swatches).
    const String& text() const { return *m_text; }
    void setText(const String* text);

    // Shade i: the mix of the two colours at i / (segments - 1), each
    // component truncated back to its byte; the start colour for one
    // segment or none.
    uint32_t shadeColor(int32_t shade) const;

private:
    ColorRect(uint32_t startColor, uint32_t endColor, int32_t segments, bool gradientFill, const String* text);
    GraphicsRect m_rect;
    uint32_t m_startColor;
    uint32_t m_endColor;
    int32_t m_segments;
    bool m_gradientFill;
    Ref<String> m_text;
};

// Told of each pick of the strip.
class FillChooserViewDelegate {
public:
    virtual ~FillChooserViewDelegate() = default;
    virtual void colorWasChosen(uint32_t color) = 0;
};

// The strip of all swatches, one page width per page.
class FillChooserView final : public UIView {
public:
    static constexpr int kSwatchCount = 18;
    static constexpr double kCornerRadius = 12;
    static constexpr double kBandGap = 3;
    static constexpr double kMarkerSide = 16;
    static constexpr double kMarkerInset = 5;
    static constexpr double kCaptionSize = 16;
    // The swatch table: start, end, segments (the last is "No Fill").
    struct Swatch {
        uint32_t start, end;
        int32_t segments;
    };
    static const Swatch kSwatches[kSwatchCount];

    static Ref<FillChooserView> initWithFrame(GraphicsRect frame);

    int columns() const { return m_iColumns; }
    int rows() const { return m_iRows; }
    int GetNumberOfPages() const;
    GraphicsSize GetContentSize() const;
    // The page width: the paged view's (the superview's) width, 0 when it
    // is not a usable number.
    float pageWidth() const;
    void positionColorRects();

    GraphicsRect rectFromColorRect(const ColorRect& swatch) const;
    // The band of shade i of a swatch (the whole swatch for one segment).
    static GraphicsRect bandRect(const ColorRect& swatch, int32_t shade);
    ColorRect* colorRectFromPoint(GraphicsPoint point) const;
    static int32_t segmentOfColorRect(const ColorRect& swatch, GraphicsPoint point);
    static uint32_t colorFromColorRect(const ColorRect& swatch, int32_t shade);
    // The colour under the point; false when it names no swatch.
    bool colorFromPoint(GraphicsPoint point, uint32_t& color) const;

    void drawSegmentedColorRect(GraphicsContext& context, const ColorRect& swatch);
    void drawSelectedMarker(GraphicsContext& context);
    // The marker's colours for the selection: circle fill, outline, check.
    struct MarkerColors {
        uint32_t fill, outline, check;
    };
    MarkerColors markerColors() const;

    ColorRect* selectedColorRect() const { return m_pSelectedColorRect.get(); }
    int32_t selectedSegment() const { return m_iSelectedSegment; }
    // Marks a swatch and shade as picked (none: no marker), for pictures.
    void selectColorRect(ColorRect* swatch, int32_t segment);
    FillChooserViewDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(FillChooserViewDelegate* delegate) { m_viewDelegate = delegate; }
    const std::vector<Ref<ColorRect>>& colorRects() const { return _colorRects; }
    void setColorRects(std::vector<Ref<ColorRect>> rects) { _colorRects = std::move(rects); }

    void layoutSubviews() override;
    void drawRect(const GraphicsRect& dirty) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

private:
    explicit FillChooserView(GraphicsRect frame);
    int indexOf(const ColorRect& swatch) const;

    int32_t m_iColumns = 3;
    int32_t m_iRows = 2;
    RefPtr<ColorRect> m_pSelectedColorRect;
    int32_t m_iSelectedSegment = -1;
    FillChooserViewDelegate* m_viewDelegate = nullptr;
    std::vector<Ref<ColorRect>> _colorRects;
};

// The paging scroll view that holds the strip (tag 10002).
class FillChooserPagedView final : public UIScrollView, public FillChooserViewDelegate {
public:
    static constexpr long kStripTag = 10002;
    static Ref<FillChooserPagedView> initWithFrame(GraphicsRect frame);

    FillChooserView& strip() { return *m_strip; }
    int GetNumberOfPages() const { return m_strip->GetNumberOfPages(); }
    void colorWasChosen(uint32_t color) override;
    void layoutSubviews() override;

    FillChooserViewDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(FillChooserViewDelegate* delegate) { m_viewDelegate = delegate; }

private:
    explicit FillChooserPagedView(GraphicsRect frame);
    FillChooserViewDelegate* m_viewDelegate = nullptr;
    Ref<FillChooserView> m_strip;
};

// Told after each pick has changed the fill style; it reads the chooser's
// GetFillStyle. A delegate that goes away first clears itself from the
// chooser (setViewDelegate(nullptr)).
class PageableFillChooserViewDelegate {
public:
    virtual ~PageableFillChooserViewDelegate() = default;
    virtual void propertiesChangedInPageableFillChooserView(PageableFillChooserView& chooser) = 0;
};

class PageableFillChooserView final : public AbstractPageableChooserView,
                                      public AbstractPageableChooserViewInterface,
                                      public FillChooserViewDelegate {
public:
    static constexpr long kPagedViewTag = 10003;
    static Ref<PageableFillChooserView> init(GraphicsRect frame = {});

    // The fill style picks go to. It is held while the chooser has it, so a
    // fill dropped by its shape meanwhile is still a valid target.
    void SetFillStyle(KelmoFillStyle* fillStyle);
    KelmoFillStyle* GetFillStyle() const { return m_pFillStyle.get(); }
    FillChooserPagedView& pagedView() { return *m_pagedView; }

    void colorWasChosen(uint32_t color) override;
    void pageChanged(UIPageControl& pageControl) override;
    void layoutSubviews() override;

    PageableFillChooserViewDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(PageableFillChooserViewDelegate* delegate) { m_viewDelegate = delegate; }

private:
    explicit PageableFillChooserView(GraphicsRect frame);
    RefPtr<KelmoFillStyle> m_pFillStyle;
    PageableFillChooserViewDelegate* m_viewDelegate = nullptr;
    RefPtr<FillChooserPagedView> m_pagedView;
};

} // namespace kelmo
