#pragma once

// The paged choosers' shared parts: the outer view that owns the page
// control (tag 10001, the lowest 20 points) and keeps it on the visible
// page after a swipe; the paging scroll view the examples sit in; the
// example grid that lays a grid chooser's examples out page by page; and
// the wrapper that puts one grid under one page control (grid tag 10002).
//
// The grid lays its examples out whenever its width is positive and has
// changed since the last layout (a first pass at zero width, as a wrapper
// made with zero size gets, lays nothing out); a zero or unusable width
// gives no pages. Cell sizes never go below zero and widths are capped at
// kMaxChooserSide, so the content stays bounded.

#include "Platform/UI/UIPageControl.h"
#include "Platform/UI/UIScrollView.h"
#include "Platform/UI/UIView.h"

#include <cstdint>

namespace kelmo {

// What every concrete pageable chooser implements: scrolling its content
// to the page control's current page when the control is tapped.
class AbstractPageableChooserViewInterface {
public:
    virtual ~AbstractPageableChooserViewInterface() = default;
    virtual void pageChanged(UIPageControl& pageControl) = 0;
};

class AbstractPageableChooserView : public UIView, public UIScrollViewDelegate {
public:
    static constexpr long kPageControlTag = 10001;
    static constexpr long kContentTag = 10002;
    static constexpr double kPageControlHeight = 20;
    static constexpr GraphicsColor kBackgroundColor { 0.9, 0.9, 0.93, 1 };
    // The widest or tallest a chooser lays out (larger frames are taken as
    // this), so a page count times a width stays a sane number.
    static constexpr double kMaxChooserSide = 100000;

    UIPageControl* pageControl();
    // The nearest page of a horizontal offset x in a view w wide; 0 for a
    // width or offset that is not a positive finite number.
    static long pageForOffset(double x, double w);

    void layoutSubviews() override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

protected:
    explicit AbstractPageableChooserView(GraphicsRect frame);
    // The second step of creation, run by the concrete class's factory once
    // the object is whole: the interface check (reported through
    // BasicAssertFailed, creation goes on), the background, the page
    // control wired to pageChanged.
    void init();
    // The page control's frame: the lowest 20 points of the chooser.
    GraphicsRect pageControlFrame() const;

private:
    RefPtr<UIPageControl> m_pageControl;
};

// The paging scroll view a grid chooser's examples sit in: paging on,
// bouncing sideways only, no scroll indicators.
class BaseChooserView : public UIScrollView {
public:
    static Ref<BaseChooserView> initWithFrame(GraphicsRect frame);

protected:
    explicit BaseChooserView(GraphicsRect frame);
};

// The two parameter sets of the example grid.
struct ExampleGridParameters {
    int columns; // C
    int rows; // R
    int gapX; // GX, also the left margin
    int heightFactor; // K: cell height = cell width x K / 3
    int gapY; // GY, also the top margin
    int growTopGap; // the gap of the grow-start top: row x (CH + this) + 20

    int perPage() const { return columns * rows; }
};

inline constexpr ExampleGridParameters kShapeChooserGrid { 3, 4, 20, 3, 15, 15 };
inline constexpr ExampleGridParameters kTableChooserGrid { 2, 2, 20, 2, 20, 20 };

class ExampleGridChooserView;

// Told by a grid chooser of its content size after each layout.
class ExampleGridChooserViewDelegate {
public:
    virtual ~ExampleGridChooserViewDelegate() = default;
    virtual void exampleGridContentSizeDidChange(ExampleGridChooserView& grid, GraphicsSize size) = 0;
};

// A grid chooser: its examples are its subviews in the order added.
class ExampleGridChooserView : public BaseChooserView {
public:
    static Ref<ExampleGridChooserView> initWithFrame(GraphicsRect frame, const ExampleGridParameters& parameters);

    const ExampleGridParameters& parameters() const { return m_parameters; }
    // Cell width and height for the present frame (0 when it is unusable).
    int cellWidth() const;
    int cellHeight() const;
    int numberOfPages() const;
    // The size of all pages: (int(width x pages), R x (CH + GY) + GY);
    // zero for an unusable width.
    GraphicsSize GetContentSize() const;
    // The cell of example i on a page PW wide (the grow animation's end).
    GraphicsRect cellFrame(size_t index) const;
    // The one-point sliver example i starts as.
    GraphicsRect sliverFrame(size_t index) const;
    // Lays the examples out when the width is positive and has changed.
    void layoutSubviews() override;
    bool needsGridLayout() const { return m_bNeedsLayout; }

    ExampleGridChooserViewDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(ExampleGridChooserViewDelegate* delegate) { m_viewDelegate = delegate; }

protected:
    ExampleGridChooserView(GraphicsRect frame, const ExampleGridParameters& parameters);
    // The content-size report; a shape or table chooser turns it into its
    // own delegate's operation.
    virtual void reportContentSize(GraphicsSize size);

private:
    double usableWidth() const;
    // Where example i stands: the cell size, its row on its page and the
    // left edge of its column, pages laid side by side.
    struct CellPlace {
        int width = 0, height = 0, row = 0;
        int64_t left = 0;
    };
    CellPlace cellPlace(size_t index) const;
    bool m_bNeedsLayout = true;
    ExampleGridChooserViewDelegate* m_viewDelegate = nullptr;
    ExampleGridParameters m_parameters;
    double m_laidOutWidth = 0;
};

// The pageable wrapper: one grid chooser (tag 10002) above the page
// control; the grid's content size sets the page count, a tap on the
// control scrolls the grid to that page.
class PageableExampleGridView : public AbstractPageableChooserView,
                                public AbstractPageableChooserViewInterface,
                                public ExampleGridChooserViewDelegate {
public:
    static Ref<PageableExampleGridView> initWithGrid(Ref<ExampleGridChooserView> grid);

    ExampleGridChooserView& grid() { return *m_grid; }
    void layoutSubviews() override;
    void pageChanged(UIPageControl& pageControl) override;
    void exampleGridContentSizeDidChange(ExampleGridChooserView& grid, GraphicsSize size) override;

protected:
    explicit PageableExampleGridView(Ref<ExampleGridChooserView> grid);
    // The wrapper's own steps after the base's init.
    void initWrapper();

private:
    Ref<ExampleGridChooserView> m_grid;
};

} // namespace kelmo
