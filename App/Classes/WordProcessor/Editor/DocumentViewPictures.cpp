// The selected picture's handles: which one a touch grabs, the resize by
// handles 5, 7 and 8, and the resize as one undo step.

#include "App/Classes/WordProcessor/Editor/DocumentView.h"
#include "App/Classes/WordProcessor/Editor/UndoSteps.h"

#include "App/Classes/WordProcessor/ImageBlock.h"
#include "App/Classes/WordProcessor/Paragraph.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

using namespace wp;

namespace {

// Tested on each axis by itself, so a handle answers within a square 40 units across, its edges
// included.
constexpr double kHandleReach = 20;

// The point before the picture run of the view's selection (the caret's
// paragraph holding it), or none.
std::optional<InsertionPoint> PointBeforePicture(const InsertionPoint& caret, ImageBlock* picture)
{
    // A picture that is not in the caret's paragraph gives none, so callers stop instead of
    // measuring it against the wrong paragraph.
    if (!picture || !caret.paragraph || caret.paragraph->blockIndex(picture) < 0)
        return std::nullopt;
    // Only the block and the index within it are replaced. The copied pt is still the caret's, so
    // a caller that needs coordinates must have the container update the point first.
    InsertionPoint at = caret;
    at.block = picture;
    at.uiBlockIndex = 0;
    return at;
}

} // namespace

// Reads the caret, so it must run after the caret has been placed. A live caret with no picture at
// it clears the picture selection; a caret that is no longer live leaves the selection as it was.
bool DocumentView::selectImageAtInsertionPoint()
{
    std::optional<InsertionPoint> ip = livePoint(m_insertionPoint);
    if (!ip)
        return false;
    Block* block = ip->block;
    // The end of one block and the start of the next are the same place to the reader. With the
    // caret at index 5 of a text block of length 5, the block after it is the one tested for a
    // picture.
    if (block && ip->uiBlockIndex >= block->blockLength()) {
        const int64_t index = ip->paragraph->blockIndex(block);
        block = DynamicCast<Block>(ip->paragraph->objectAtIndex(index + 1));
    }
    auto* picture = DynamicCast<ImageBlock>(block);
    setSelectedImageBlock(picture);
    return picture != nullptr;
}

// Gives an empty rectangle when no picture is selected in the caret's paragraph or its display
// size is not finite.
GraphicsRect DocumentView::selectedImageRect()
{
    std::optional<InsertionPoint> at = PointBeforePicture(m_insertionPoint, selectedImageBlock());
    if (!at)
        return {};
    if (DocumentObjectContainer* c = containerOf(*at))
        c->updateInsertionPointPosition(*at);
    ImageBlock& picture = *selectedImageBlock();
    const GraphicsRect line = caretRectForInsertionPoint(*at);
    const double w = picture.GetDisplayWidth(), h = picture.GetDisplayHeight();
    if (!std::isfinite(w) || !std::isfinite(h))
        return {};
    // The picture stands on the bottom of its line: with a caret rectangle at y 100, 80 high, and
    // a picture 60 high, the top is 100 + 80 - 60 = 120.
    return { at->pt.x, line.y + line.height - h, w, h };
}

int32_t DocumentView::imageHandleAtPoint(GraphicsPoint point)
{
    const GraphicsRect r = selectedImageRect();
    if (!selectedImageBlock() || !std::isfinite(point.x) || !std::isfinite(point.y))
        return 0;
    const double midX = r.x + r.width / 2, midY = r.y + r.height / 2;
    // Handles are numbered from 1, row by row: 1 to 3 along the top, 4 and 5 at the sides, 6 to 8
    // along the bottom. Handle n is at index n - 1, and 0 is kept for no handle.
    const GraphicsPoint handles[8] = { { r.x, r.y }, { midX, r.y }, { r.MaxX(), r.y }, { r.x, midY },
        { r.MaxX(), midY }, { r.x, r.MaxY() }, { midX, r.MaxY() }, { r.MaxX(), r.MaxY() } };
    // The first handle within reach wins, not the nearest, so this order settles overlaps on small
    // pictures. On one 30 by 30 at the origin, a touch at (30, 20) is out of reach of 1 and takes
    // 8, although 5 at (30, 15) is closer.
    for (int32_t handle : { 1, 8, 5, 7, 2, 3, 4, 6 }) {
        const GraphicsPoint at = handles[handle - 1];
        if (std::abs(point.x - at.x) <= kHandleReach && std::abs(point.y - at.y) <= kHandleReach)
            return handle;
    }
    return 0;
}

// Every check comes before the first change, so a false result leaves the handle, the saved ratios
// and scrolling untouched.
bool DocumentView::beginImageResize(int32_t handle)
{
    ImageBlock* picture = selectedImageBlock();
    if (!picture || !handleResizes(handle) || !PointBeforePicture(m_insertionPoint, picture))
        return false;
    // A picture of no size has no ratio to take from a length.
    if (picture->imageWidth() <= 0 || picture->imageHeight() == 0)
        return false;
    imageResizeHandle = handle;
    // The ratios before the drag are kept because each move overwrites the picture's own.
    // endImageResize() compares against them and hands them to the undo step.
    m_resizeFromX = picture->imageAttributes().m_usXRatio;
    m_resizeFromY = picture->imageAttributes().m_usYRatio;
    setScrollEnabled(false);
    return true;
}

// Changes the picture itself on each move so the drag shows live; nothing is recorded for undo
// until endImageResize().
void DocumentView::resizeSelectedImageToPoint(GraphicsPoint point)
{
    ImageBlock* picture = selectedImageBlock();
    if (!picture || !imageResizeHandle || !std::isfinite(point.x) || !std::isfinite(point.y))
        return;
    // Measured again on every move, since the move before may have laid the line out anew and
    // shifted the picture's corner.
    const GraphicsRect r = selectedImageRect();
    const double scale = m_scaleFactor > 0 ? m_scaleFactor : 1;
    // The unresized size in view units, the same units as the point, which keeps the ratio
    // independent of the zoom.
    const double ownWidth = picture->imageWidth() * scale, ownHeight = picture->imageHeight() * scale;
    if (!(ownWidth > 0) || !(ownHeight > 0))
        return;
    // Ratios are in thousandths of the picture's own size: an own width of 200 dragged to 300
    // gives 1500. A point left of or above the picture gives a negative length, which becomes 1,
    // so the ratio never reaches zero.
    auto ratio = [](double length, double own) {
        return uint16_t(std::clamp(std::round(length / own * 1000), 1.0, double(kMaxImageRatio)));
    };
    ImageAttributes& attributes = picture->imageAttributes();
    // Handle 8 passes both tests, and each axis follows the point separately, so the corner does
    // not hold the proportions.
    if (imageResizeHandle == 5 || imageResizeHandle == 8)
        attributes.m_usXRatio = ratio(point.x - r.x, ownWidth);
    if (imageResizeHandle == 7 || imageResizeHandle == 8)
        attributes.m_usYRatio = ratio(point.y - r.y, ownHeight);
    // The lines take the new picture size first, then the document's objects are laid out from
    // them, and only then is the document size updated.
    if (Paragraph* paragraph = m_insertionPoint.paragraph)
        paragraph->recalculateLines();
    if (m_document)
        m_document->layoutDocumentObjects();
    SetDirty(true);
    updateDocumentSize();
    setNeedsDisplay();
}

void DocumentView::endImageResize()
{
    ImageBlock* picture = selectedImageBlock();
    const int32_t handle = imageResizeHandle;
    // The handle is cleared and scrolling restored before any early return, so no way out leaves
    // the view stuck in a resize.
    imageResizeHandle = 0;
    if (!scrollingDisabled)
        setScrollEnabled(true);
    std::optional<InsertionPoint> at = PointBeforePicture(m_insertionPoint, picture);
    if (!handle || !picture || !at || !m_document)
        return;
    const uint16_t toX = picture->imageAttributes().m_usXRatio, toY = picture->imageAttributes().m_usYRatio;
    // Grabbing a handle and letting go without changing a ratio adds no undo step.
    if (toX == m_resizeFromX && toY == m_resizeFromY)
        return;
    DocumentObjectContainer* container = containerOf(*at);
    std::optional<UndoPlace> place = container ? PlaceOf(*container, *at) : std::nullopt;
    BaseChildObjectRef ref
        = container ? BaseChildObjectRef::fromContainer(*m_document, *container) : BaseChildObjectRef();
    if (!place || !ref.isValid())
        return;
    // Closes the undo group before it, so the resize does not join earlier edits.
    setUndoBoundary();
    Ref<UndoImageResize> step
        = UndoImageResize::Create(*m_document, std::move(ref), *place, m_resizeFromX, m_resizeFromY, toX, toY);
    addUndoObject(step, true);
}

} // namespace kelmo
