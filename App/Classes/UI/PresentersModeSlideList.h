#pragma once

// The presenter view's strip of slide thumbnails: one item per slide that
// playback shows, the selected one drawn larger on a highlight. Its items'
// geometry is shared by every list of the process: two tables of
// proportions (row and column) and the frames of an unselected and a
// selected item for the current area.

#include "Platform/Graphics/GraphicsTypes.h"
#include "Platform/UI/UICollectionView.h"

#include <string>

namespace kelmo {

// An item's three parts, in its own coordinates.
struct SlideListItemFrames {
    GraphicsRect highlight;
    GraphicsRect picture;
    GraphicsRect number;
};

class SlideListItem final : public UICollectionViewCell {
public:
    static constexpr const char* kCellIdentifier = "SlideListItemCellIdentifier";
    static Ref<SlideListItem> Create() { return adoptRef(new SlideListItem()); }

    // Loads the two proportion tables.
    static void initializeStaticVariables();
    // The parts of an item of the given bounds; aspectRatio is slide height
    // over slide width and must be above 0 (reported, the values kept).
    static SlideListItemFrames calcSlideListFramesFromBounds(
        GraphicsRect bounds, bool selected, bool horizontal, double aspectRatio);
    // The frames of both states for the area, kept for every item.
    static void rebuildBoundsCacheForArea(GraphicsRect area, bool horizontal, double aspectRatio);
    static const SlideListItemFrames& cachedFramesSelected(bool selected);
    // A row's item width and a column's item height in that state.
    static double widthForHorizontalSlidesSelected(bool selected);
    static double heightForVerticalSlidesSelected(bool selected);
    // The number label's font size for a label height: one below the first
    // size whose fitted "0123456789" is taller; the largest measured size
    // when none is.
    static double fontSizeToFitHeight(double height);
    static constexpr const char* kNumberFontName = "HelveticaNeue-Bold";
    static constexpr int kMeasuredFontSizes = 48;

private:
    SlideListItem() : UICollectionViewCell(kCellIdentifier) { }
};

} // namespace kelmo
