/*
 * Shows the slides as a strip of numbered thumbnails, across or down depending on the shape of the
 * area it is given. Setting a delegate builds the collection view and reads the slide map; a later
 * call with an area computes the frames of a selected and an unselected item, centres the strip
 * and reloads it. Those frames are shared by the whole process, and both the item sizes and the
 * cells' contents are read from them. Items count positions in the strip while the delegate speaks
 * in slide indexes, and the map translates between the two. Selection changes from a tap and from
 * outside meet in one method, and only the tap is reported back.
 */
#include "App/Classes/UI/PresentersModeSlideList.h"

#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Platform/Text/Font.h"
#include "Platform/Graphics/GraphicsPath.h"
#include "Platform/UI/UILabel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelmo {

namespace {

// Top and height of each part, as fractions of the item's height.
struct Pair {
    double top, height;
};
struct Proportions {
    Pair highlight, picture, number;
};
struct Table {
    Proportions unselected, selected;
};

// The two tables hold fixed fractions, and the two sets of frames hold the result for the area
// last given to rebuildBoundsCacheForArea. There is one instance for all lists, so a rebuild for
// one list changes what every other list reads.
struct Geometry {
    bool loaded = false;
    Table horizontal {}, vertical {};
    SlideListItemFrames unselected {}, selected {};
};

Geometry& geometry()
{
    static Geometry shared;
    return shared;
}

void report(const char* expression)
{
    BasicAssertFailed(expression, __FILE_NAME__, __LINE__, "SlideListItem");
}

// Infinite or NaN values are refused as well as empty sizes, since they would spread through every
// frame derived from the rectangle.
bool usableRect(const GraphicsRect& r)
{
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height) && r.width > 0
        && r.height > 0;
}

// The centred area the last list laid out, for every list of the process.
GraphicsRect& lastCentredArea()
{
    static GraphicsRect area {};
    return area;
}

} // namespace

void SlideListItem::initializeStaticVariables()
{
    Geometry& g = geometry();
    g.horizontal
        = { { { 0.06, 0.69 }, { 0.12, 0.33 }, { 0.5, 0.18 } }, { { 0.06, 0.69 }, { 0.1, 0.6 }, { 0.74, 0.26 } } };
    // The picture's height here is a fraction of the item's width.
    g.vertical = { { { 0, 0.85 }, { 0.12, 0.76 }, { 0.8, 0.18 } }, { { 0, 0.85 }, { 0.12, 0.76 }, { 0.8, 0.18 } } };
    g.loaded = true;
}

// The aspect ratio is height divided by width. Across, only the bounds' height counts, and down,
// only their width, so the length of the strip can be passed in unchanged. The checks are written
// as !(x > 0) so that NaN is reported too.
SlideListItemFrames SlideListItem::calcSlideListFramesFromBounds(
    GraphicsRect bounds, bool selected, bool horizontal, double aspectRatio)
{
    if (!geometry().loaded)
        initializeStaticVariables();
    if (!(aspectRatio > 0))
        report("ratio > 0");
    const Table& table = horizontal ? geometry().horizontal : geometry().vertical;
    const Proportions& p = selected ? table.selected : table.unselected;
    const double W = bounds.width, H = bounds.height;
    SlideListItemFrames frames;
    if (horizontal) {
        // For a height of 100 and a ratio of 0.75, a selected item has a picture 60 high and 80
        // wide and a highlight 69 high. The margin is (69 - 60) / 2 = 4.5, so the highlight is 89
        // wide, starts at 5.5 and surrounds the picture evenly. Unselected, the picture is 44 by
        // 33 and starts at x 0, without a margin.
        const double g = H * p.picture.height, f = H * p.highlight.height;
        const double m = (f - g) / 2;
        if (!(m >= 0))
            report("margin >= 0");
        const double l = g / aspectRatio, c = l + 2 * m;
        frames.highlight = { 0, selected ? p.picture.top * H - m : p.highlight.top * H, c, f };
        frames.picture = { selected ? m : 0, p.picture.top * H, l, g };
        frames.number = { 0, p.number.top * H, selected ? c : l, p.number.height * H };
    } else {
        // Here the width is given and the item's height h has to be worked back from the
        // highlight. For a width of 100 and a ratio of 0.75 the picture is 76 by 57 and the margin
        // 12, so the highlight is 57 + 24 = 81 high and h is 81 / 0.85, about 95.3. The tops and
        // the number's height are fractions of that h.
        const double l = W * p.picture.height, m = (W - l) / 2;
        if (!(m >= 0))
            report("margin >= 0");
        const double g = l * aspectRatio, f = g + 2 * m, h = f / p.highlight.height;
        frames.highlight = { 0, selected ? p.picture.top * h - m : p.highlight.top * h, W, f };
        frames.picture = { m, p.picture.top * h, l, g };
        frames.number = { selected ? 0 : m, p.number.top * h, selected ? W : l, p.number.height * h };
    }
    return frames;
}

// Must run before any width, height or cell is asked for, since those only read the stored frames.
// Both states are computed together so that they belong to the same area and direction.
void SlideListItem::rebuildBoundsCacheForArea(GraphicsRect area, bool horizontal, double aspectRatio)
{
    initializeStaticVariables();
    if (!(aspectRatio > 0))
        report("aspectRatio > 0");
    geometry().unselected = calcSlideListFramesFromBounds(area, false, horizontal, aspectRatio);
    geometry().selected = calcSlideListFramesFromBounds(area, true, horizontal, aspectRatio);
}

const SlideListItemFrames& SlideListItem::cachedFramesSelected(bool selected)
{
    return selected ? geometry().selected : geometry().unselected;
}

double SlideListItem::widthForHorizontalSlidesSelected(bool selected)
{
    // A selected item is as wide as its highlight, an unselected one only as wide as its picture:
    // 89 against 44 in a strip 100 high at a ratio of 0.75.
    const double width = selected ? geometry().selected.highlight.width : geometry().unselected.picture.width;
    if (!(width >= 0))
        report("width >= 0");
    return width;
}

double SlideListItem::heightForVerticalSlidesSelected(bool selected)
{
    // The number is the lowest part of an item, so its bottom edge is the item's height.
    const GraphicsRect& number = cachedFramesSelected(selected).number;
    const double height = number.y + number.height;
    if (!(height >= 0))
        report("height >= 0");
    return height;
}

double SlideListItem::fontSizeToFitHeight(double height)
{
    // Measured once for the process; size 0 is never looked up.
    static const std::vector<double> heights = [] {
        std::vector<double> measured(kMeasuredFontSizes, 0);
        Ref<UILabel> label = UILabel::Create({ 0, 0, 1000, 1000 });
        // The labels hold nothing but digits, so these are enough to measure the height of a line.
        label->setText(u"0123456789");
        for (int size = 1; size < kMeasuredFontSizes; ++size) {
            label->setFont(Font::CreateWithUTF8(kNumberFontName, size));
            measured[size_t(size)] = label->sizeThatFits({ 10000, 10000 }).height;
        }
        return measured;
    }();
    // Finds the largest size whose line is no higher than the given height, by stopping at the
    // first that is too high and going one back. If even size 1 is too high the result is 0; if
    // none is, it is the largest size measured.
    for (int size = 1; size < kMeasuredFontSizes; ++size)
        if (heights[size_t(size)] > height)
            return size - 1;
    return kMeasuredFontSizes - 1;
}

// ---- An item ----

SlideListItem::SlideListItem()
    : UICollectionViewCell(kCellIdentifier),
      m_slideBackgroundView(UIView::Create()),
      m_slideImageView(UIImageView::Create()),
      m_slideListItemSlideNumber(UILabel::Create())
{
    m_slideListItemSlideNumber->setTextAlignment(StringDrawing::Alignment::kCenter);
    // The order sets the depth: highlight at the back, then the picture, then the number.
    contentView().addSubview(m_slideBackgroundView);
    contentView().addSubview(m_slideImageView);
    contentView().addSubview(m_slideListItemSlideNumber);
}

// Applies the shared frames to this item. The selection, the colours and the number's text must be
// set first, as cellForItemAtIndexPath does, because the frames, the tints and the label's fitted
// size depend on them.
void SlideListItem::updateGeometryFontAndColors()
{
    const SlideListItemFrames& frames = cachedFramesSelected(m_slideSelected);
    m_slideListItemSlideNumber->setFrame(frames.number);
    m_slideImageView->setFrame(frames.picture);
    // An unselected item gets an empty highlight frame, which also clears the highlight of a cell
    // that is reused.
    m_slideBackgroundView->setFrame(m_slideSelected ? frames.highlight : GraphicsRect {});

    UIImageView& picture = *m_slideImageView;
    picture.setClipsToBounds(false);
    // The shadow grows with the shorter side: a picture of 80 by 60 gets a radius of 60 / 20 + 2 =
    // 5 and an opacity of 0.25.
    const double radius = std::min(frames.picture.width, frames.picture.height) / 20 + 2;
    picture.setShadowColor({ 0, 0, 0, 1 });
    picture.setShadowRadius(radius);
    picture.setShadowOpacity(radius / 20);
    // An explicit path spares the renderer from deriving the shadow from the picture's pixels. It
    // is built from the bounds, so the frame has to be set before.
    Ref<GraphicsPath> path = GraphicsPath::Create();
    path->AddRect(picture.bounds());
    picture.setShadowPath(path.get());

    UILabel& number = *m_slideListItemSlideNumber;
    number.setFont(Font::CreateWithUTF8(kNumberFontName, fontSizeToFitHeight(frames.number.height)));
    fixLabelCenterAlignmentArtefactBugForLabel(number);

    const PresentersModeSlideListVisualProperties& colours = m_visualProperties;
    number.setTextColor(
        m_slideSelected ? colours.slideNumberColorWhenSelected : colours.slideNumberColorWhenNotSelected);
    m_slideBackgroundView->setBackgroundColor(
        m_slideSelected ? colours.slideNumberColorWhenSelected : colours.backgroundColor);
    number.setBackgroundColor(colours.slideNumberBackgroundColor);
}

// Shrinks the label to its text and centres the label itself in its old frame, keeping the top. In
// a frame at x 0 and 89 wide, text 21 wide ends up at x 34.
void SlideListItem::fixLabelCenterAlignmentArtefactBugForLabel(UILabel& label)
{
    const GraphicsRect before = label.frame();
    label.sizeToFit();
    GraphicsRect after = label.frame();
    after.x = before.x + before.width / 2 - after.width / 2;
    after.y = before.y;
    label.setFrame(after);
}

// ---- The list ----

Ref<PresentersModeSlideList> PresentersModeSlideList::init(SlideImageManager* store)
{
    Ref<PresentersModeSlideList> list
        = adoptRef(new PresentersModeSlideList(store ? *store : SlideImageManager::sharedInstance()));
    list->m_slideImageManager->addListener(list.get());
    list->m_registered = true;
    return list;
}

PresentersModeSlideList::PresentersModeSlideList(SlideImageManager& store) : m_slideImageManager(&store) { }

PresentersModeSlideList::~PresentersModeSlideList()
{
    // The collection view can outlive the list, for instance while a superview holds it, so it
    // must not keep pointing back here.
    if (m_collectionView) {
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setCollectionDelegate(nullptr);
    }
}

// Makes the next setupGeometryAndPropertiesWithArea reload, even if it arrives at the same area as
// before.
void PresentersModeSlideList::forgetLastCentredArea()
{
    lastCentredArea() = {};
}

void PresentersModeSlideList::setDelegate(PresentersModeSlideListProtocol* delegate)
{
    // Leaving the store's listeners can drop the last reference to the list, which has to last
    // until this method returns.
    Ref<PresentersModeSlideList> protect(*this);
    if (!delegate) {
        if (m_collectionView) {
            m_collectionView->setDataSource(nullptr);
            m_collectionView->setCollectionDelegate(nullptr);
        }
        m_collectionView = nullptr;
        m_layout = nullptr;
        m_visualProperties = {};
        m_mappingToSlides = nullptr;
        m_numberOfSlides = 0;
        m_slideListProtocol = nullptr;
        // Nothing shows the list any more: the store need not keep it.
        if (m_registered) {
            m_registered = false;
            m_slideImageManager->removeListener(this);
        }
        return;
    }
    m_slideListProtocol = delegate;
    const int32_t* map = nullptr;
    int32_t count = 0;
    delegate->SlideListToSlideMap(map, count);
    // Only the pointer is kept, so the delegate must leave the array in place until another
    // delegate or null is set. The map and the count are set together: a missing map or a count of
    // zero or less gives an empty list.
    m_mappingToSlides = map && count > 0 ? map : nullptr;
    m_numberOfSlides = m_mappingToSlides ? count : 0;
    m_visualProperties = delegate->getVisualProperties();
    m_layout = UICollectionViewFlowLayout::Create();
    m_collectionView = UICollectionView::Create({}, *m_layout);
    m_collectionView->setDataSource(this);
    m_collectionView->setCollectionDelegate(this);
    m_collectionView->registerClass<SlideListItem>(SlideListItem::kCellIdentifier);
    // Setting null took the list off the store's listeners, so a list that gets a delegate again
    // has to rejoin; the flag prevents a second entry.
    if (!m_registered) {
        m_registered = true;
        m_slideImageManager->addListener(this);
    }
}

// Adds up one selected item, the unselected rest and the gaps between them. Five items of 44, one
// of them selected at 89, with gaps of 10 make 176 + 40 + 89 = 305, so in an area 1000 wide the
// strip is moved in by 347.5. A strip that does not fit keeps the whole area and scrolls.
GraphicsRect PresentersModeSlideList::areaForCollectionViewToCenterItems(GraphicsRect area) const
{
    const int32_t n = m_numberOfSlides;
    if (n <= 0)
        return area;
    const double unselected = m_horizontal ? SlideListItem::widthForHorizontalSlidesSelected(false)
                                           : SlideListItem::heightForVerticalSlidesSelected(false);
    const double selected = m_horizontal ? SlideListItem::widthForHorizontalSlidesSelected(true)
                                         : SlideListItem::heightForVerticalSlidesSelected(true);
    const double total
        = double(n - 1) * unselected + double(m_visualProperties.lineItemSpacing) * double(n - 1) + selected;
    if (m_horizontal && total < area.width)
        return { area.x + (area.width - total) / 2, area.y, total, area.height };
    if (!m_horizontal && total < area.height)
        return { area.x, area.y + (area.height - total) / 2, area.width, total };
    return area;
}

void PresentersModeSlideList::setupGeometryAndPropertiesWithArea(GraphicsRect area)
{
    if (!m_slideListProtocol || !m_collectionView || !usableRect(area))
        return;
    // A square area counts as vertical.
    m_horizontal = area.width > area.height;
    m_layout->scrollDirection
        = m_horizontal ? UICollectionViewScrollDirection::kHorizontal : UICollectionViewScrollDirection::kVertical;
    const double ratio = m_slideListProtocol->aspectRatioOfSlides();
    // A ratio no frames can be made of is reported and lays nothing out;
    // the frames every item shares stay as they were.
    if (!(ratio > 0) || !std::isfinite(ratio)) {
        report("aspectRatio > 0");
        return;
    }
    SlideListItem::rebuildBoundsCacheForArea(area, m_horizontal, ratio);
    m_layout->minimumLineSpacing = m_visualProperties.lineItemSpacing;
    // Reads the widths or heights just rebuilt, so it cannot come before the rebuild.
    const GraphicsRect centred = areaForCollectionViewToCenterItems(area);
    m_collectionView->setFrame(centred);
    m_collectionView->setBackgroundColor(m_visualProperties.backgroundColor);
    GraphicsRect& last = lastCentredArea();
    // Layout passes come often, so the cells are rebuilt only when the centred area differs from
    // the one last recorded.
    if (centred.x != last.x || centred.y != last.y || centred.width != last.width || centred.height != last.height) {
        last = centred;
        reloadSection();
    }
}

void PresentersModeSlideList::reloadSection()
{
    if (!m_collectionView)
        return;
    ++m_reloads;
    m_collectionView->reloadSections({ 0 });
}

bool PresentersModeSlideList::shouldScrollIntoPositionItem(int32_t item) const
{
    if (!m_collectionView)
        return false;
    // The bounds of a scrolling view start at its scroll offset, so both rectangles are in content
    // coordinates. An item that is cut off at any edge counts as out of position.
    const GraphicsRect cell = m_collectionView->frameForItemAtIndexPath({ 0, item });
    const GraphicsRect visible = m_collectionView->bounds();
    return cell.x < visible.x || cell.y < visible.y || cell.x + cell.width > visible.x + visible.width
        || cell.y + cell.height > visible.y + visible.height;
}

// Moves the selection to an item, redraws what changed and, for a tap, tells the delegate. An item
// outside the list is ignored.
void PresentersModeSlideList::refreshOldSelectionAndNewSelectionInUI(int32_t item, bool tellDelegate, bool scroll)
{
    if (!m_collectionView || item < 0 || item >= m_numberOfSlides)
        return;
    Ref<PresentersModeSlideList> protect(*this);
    if (scroll || shouldScrollIntoPositionItem(item))
        m_collectionView->scrollToItemAtIndexPath({ 0, item },
            kUICollectionViewScrollPositionCenteredHorizontally | kUICollectionViewScrollPositionCenteredVertically,
            true);
    // Set before the reload, because the item sizes and cells made by it compare their row with
    // this index.
    m_selectedSlideIndex = item;
    std::vector<UIIndexPath> paths { { 0, item } };
    // The old item has to be redrawn as well, to lose its highlight and its larger size: going
    // from 3 to 5 reloads both, choosing 5 again reloads only 5.
    if (m_previouslySelectedSlideIndex != item && m_previouslySelectedSlideIndex >= 0
        && m_previouslySelectedSlideIndex < m_numberOfSlides)
        paths.insert(paths.begin(), UIIndexPath { 0, m_previouslySelectedSlideIndex });
    m_collectionView->reloadItemsAtIndexPaths(paths);
    m_previouslySelectedSlideIndex = item;
    // Comes last, when the list's own state is settled, and passes the slide's index, not the
    // item's position.
    if (tellDelegate && m_slideListProtocol)
        m_slideListProtocol->selectedSlideAtIndex(m_mappingToSlides[item]);
}

// Follows a slide change made elsewhere, without telling the delegate, so the change does not echo
// back. With a map of 0, 2, 5, slide 5 selects item 2 and slide 3 leaves the selection alone; if a
// slide occurs twice, the first place wins.
void PresentersModeSlideList::externalSetSlideAtIndex(int32_t slideIndex, bool scroll)
{
    if (!m_collectionView || m_numberOfSlides <= 0 || !m_mappingToSlides)
        return;
    int32_t item = -1;
    for (int32_t i = 0; i < m_numberOfSlides; ++i) {
        if (m_mappingToSlides[i] == slideIndex) {
            item = i;
            break;
        }
    }
    if (item < 0)
        return;
    if (scroll || item != m_selectedSlideIndex)
        refreshOldSelectionAndNewSelectionInUI(item, false, scroll);
}

void PresentersModeSlideList::cacheRefreshed()
{
    // A strip that is hidden or has no size yet is not reloaded for new thumbnails.
    if (!m_collectionView || m_collectionView->isHidden() || !usableRect(m_collectionView->frame()))
        return;
    reloadSection();
}

long PresentersModeSlideList::numberOfItemsInSection(UICollectionView&, long)
{
    return m_numberOfSlides;
}

RefPtr<UICollectionViewCell> PresentersModeSlideList::cellForItemAtIndexPath(UICollectionView& view, UIIndexPath path)
{
    Ref<UICollectionViewCell> cell = view.dequeueReusableCellWithReuseIdentifier(SlideListItem::kCellIdentifier, path);
    auto* item = dynamic_cast<SlideListItem*>(cell.get());
    // A row outside the map would read past its end, so such a cell is returned without being
    // filled in.
    if (!item || path.row < 0 || path.row >= m_numberOfSlides || !m_mappingToSlides)
        return cell;
    const int32_t slide = m_mappingToSlides[path.row];
    item->setIsHorizontal(m_horizontal);
    item->setSlideSelected(path.row == m_selectedSlideIndex);
    item->setSlideVisualProperties(m_visualProperties);
    UIImage* thumbnail = m_slideImageManager->getThumbnailAtIndex(slide);
    if (thumbnail && thumbnail != &SlideImageManager::emptyMarker())
        item->slideImageView().setImage(thumbnail);
    // Slides count from 0 and are shown from 1; the sum is made in 64 bits so that the largest
    // index cannot overflow. Digits are ASCII, so each can be widened to one UTF-16 unit.
    const std::string number = std::to_string(int64_t(slide) + 1);
    item->slideListItemSlideNumber().setText(std::u16string(number.begin(), number.end()));
    item->updateGeometryFontAndColors();
    return cell;
}

std::optional<GraphicsSize> PresentersModeSlideList::sizeForItemAtIndexPath(
    UICollectionView& view, UICollectionViewFlowLayout&, UIIndexPath path)
{
    // The selected item takes more room along a horizontal strip, which is why a change of
    // selection reloads items and does not merely recolour them.
    const bool selected = path.row == m_selectedSlideIndex;
    const GraphicsRect frame = view.frame();
    if (frame.width > frame.height)
        return GraphicsSize { SlideListItem::widthForHorizontalSlidesSelected(selected), frame.height };
    return GraphicsSize { frame.width, SlideListItem::heightForVerticalSlidesSelected(selected) };
}

std::optional<double> PresentersModeSlideList::minimumLineSpacingForSection(
    UICollectionView&, UICollectionViewFlowLayout&, long)
{
    // The same spacing that areaForCollectionViewToCenterItems counts with; if the two differed,
    // the centred strip would no longer match its contents.
    return double(m_visualProperties.lineItemSpacing);
}

std::optional<double> PresentersModeSlideList::minimumInteritemSpacingForSection(
    UICollectionView&, UICollectionViewFlowLayout&, long)
{
    return double(m_visualProperties.lineItemSpacing);
}

bool PresentersModeSlideList::shouldSelectItemAtIndexPath(UICollectionView&, UIIndexPath)
{
    // Asked for the user's taps only; externalSetSlideAtIndex changes the selection without it.
    // With no delegate nothing can be selected.
    return m_slideListProtocol && m_slideListProtocol->shouldAllowSlideSelection();
}

void PresentersModeSlideList::didSelectItemAtIndexPath(UICollectionView&, UIIndexPath path)
{
    // The tap does not force a scroll, but an item that is partly out of sight is still brought to
    // the centre.
    refreshOldSelectionAndNewSelectionInUI(int32_t(path.row), true, false);
}

} // namespace kelmo
