/*
 * Paints a worksheet's background picture as repeated tiles beneath the grid. The outer view
 * decodes the picture and puts a tile view showing it on top of its own white fill; the tile view
 * then repeats the image over whatever bounds it has. A new tile view is only as large as one
 * picture, so the layout call with the content size has to follow each change of picture.
 */
#include "App/Classes/UI/Grid/GridBackground.h"

#include "App/Classes/UI/Canvas/ImageAttributesImage.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

GridBackgroundTileView::GridBackgroundTileView(UIImage& image)
    : UIView({ 0, 0, image.GetSize().width, image.GetSize().height }),
      m_image(image)
{
    setUserInteractionEnabled(false);
}

Ref<GridBackgroundTileView> GridBackgroundTileView::viewWithImage(UIImage& image)
{
    return adoptRef(new GridBackgroundTileView(image));
}

void GridBackgroundTileView::drawOwnContent(GraphicsContext& context)
{
    // Reset before the early returns, so a render that draws nothing reports 0 rather than the
    // previous count.
    m_tilesDrawn = 0;
    const GraphicsSize tile = m_image->GetSize();
    const GraphicsRect b = bounds();
    // Written as a negated comparison so that a NaN size is rejected too; a zero size would divide
    // by zero below and never advance the loops.
    if (!(tile.width >= 1) || !(tile.height >= 1) || b.IsEmpty())
        return;
    // Only the tiles the clip reaches.
    const GraphicsRect clip = context.GetClipBoundingBox();
    const double x0 = std::max(b.x, clip.x), y0 = std::max(b.y, clip.y);
    const double x1 = std::min(b.MaxX(), clip.MaxX()), y1 = std::min(b.MaxY(), clip.MaxY());
    if (!(x1 > x0) || !(y1 > y0))
        return;
    // The first tile is the one holding the clip's left edge: with tiles 100 wide and a clip from
    // 250 to 420, firstCol is 2 and tiles go down at 200, 300 and 400.
    const double firstCol = std::floor((x0 - b.x) / tile.width), firstRow = std::floor((y0 - b.y) / tile.height);
    context.SaveState();
    // Tiles are drawn whole, so the clip cuts those that overhang the right and bottom edges.
    context.ClipToRect(b);
    for (double y = b.y + firstRow * tile.height; y < y1; y += tile.height) {
        for (double x = b.x + firstCol * tile.width; x < x1; x += tile.width) {
            m_image->drawInRect(context, { x, y, tile.width, tile.height });
            ++m_tilesDrawn;
        }
    }
    context.RestoreState();
}

GridBackground::GridBackground(GraphicsRect frame) : UIView(frame)
{
    setUserInteractionEnabled(false);
    setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
}

Ref<GridBackground> GridBackground::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new GridBackground(frame));
}

Ref<GridBackground> GridBackground::initWithDelegate(Object* provider)
{
    Ref<GridBackground> background = initWithFrame({ 0, 0, 0, 0 });
    background->m_logicalUnitProvider = provider;
    return background;
}

void GridBackground::setBackgroundImageAttributes(const ImageAttributes1* attributes)
{
    if (!attributes) {
        setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
        return;
    }
    RefPtr<UIImage> picture = imageWithImageAttributes(attributes, 1);
    // The old view goes before the new picture is checked, so a failed decode does not leave the
    // previous picture showing.
    if (m_imageView) {
        m_imageView->removeFromSuperview();
        m_imageView = nullptr;
    }
    m_tiledImage = nullptr;
    // A picture that does not decode (damaged, too large, of no known
    // kind) shows nothing: the sheet stays white.
    if (!picture || !(picture->GetSize().width >= 1) || !(picture->GetSize().height >= 1))
        return;
    m_tiledImage = picture->resizableImageWithCapInsets({});
    m_imageView = GridBackgroundTileView::viewWithImage(*m_tiledImage);
    addSubview(*m_imageView);
}

void GridBackground::updateBackgroundImageLayoutForContentSize(GraphicsSize size)
{
    if (!m_imageView)
        return;
    const GraphicsRect f = m_imageView->frame();
    // A NaN or infinite side becomes 0, as does a negative one: NaN by 500 gives a frame 0 by 500.
    const double w = std::isfinite(size.width) ? std::max(0.0, size.width) : 0;
    const double h = std::isfinite(size.height) ? std::max(0.0, size.height) : 0;
    m_imageView->setFrame({ f.x, f.y, w, h });
}

UIView* GridBackground::hitTest(GraphicsPoint, UIEvent*)
{
    // Neither this view nor the provider (which is no view) takes a touch.
    return nullptr;
}

} // namespace kelmo
