#pragma once

// The worksheet editor screen's scroll view: it holds the grid view as its
// subview and zooming view, keeps the grid exactly over the visible area
// (the grid draws the cells for the offset instead of being scrolled), and
// passes its own scroll and zoom events on to the grid.

#include "App/Classes/UI/Grid/GridBackground.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "Platform/UI/UIScrollView.h"

namespace kelmo {

class WorksheetScrollView final : public UIScrollView, private UIScrollViewDelegate {
public:
    static constexpr double kMinimumZoom = 0.4;
    static constexpr double kMaximumZoom = 3.0;

    static Ref<WorksheetScrollView> initWithFrame(GraphicsRect frame);
    ~WorksheetScrollView() override;

    GridView& worksheetView() const { return *m_gridView; }
    Workbook* workbook() const;
    void setController(GridController* controller);
    void worksheetDidLoad();
    void worksheetDidChange();
    void setReadOnly(bool on) { m_gridView->setReadOnly(on); }

    void layoutSubviews() override;
    // The grid's frame becomes the visible area.
    void repositionWorksheetView();
    // The content size follows the grid's, the zoom scale back at 1.
    void syncContentSize();
    // The background hidden, then shown with the sheet's picture when it
    // has one.
    void updateBackgroundImageFromWorksheet(Worksheet* worksheet);
    // The picture fills the content size again.
    void repositionBackgroundImage();
    GridBackground& backgroundView() const { return *m_background; }

private:
    explicit WorksheetScrollView(GraphicsRect frame);

    void scrollViewDidScroll(UIScrollView&) override;
    void scrollViewDidZoom(UIScrollView&) override;
    void scrollViewDidEndDragging(UIScrollView&, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(UIScrollView&) override;
    UIView* viewForZoomingInScrollView(UIScrollView&) override;
    void scrollViewWillBeginZooming(UIScrollView&, UIView* view) override;
    void scrollViewDidEndZooming(UIScrollView&, UIView* view, double scale) override;

    Ref<GridView> m_gridView;
    Ref<GridBackground> m_background;
    // Set while the zoom scale is put back to 1 after a pinch, whose steps
    // the grid must not see.
    bool m_resettingZoom = false;
};

} // namespace kelmo
