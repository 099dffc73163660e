#pragma once

// The worksheet's background picture under the grid: the picture decoded
// at scale 1 and tiled from the origin over the scroll view's content. It
// never takes a touch: they fall through to the grid. The tiles are drawn
// only where they show, so a content of a million rows costs no more than
// a screenful.

#include "Platform/UI/UIImage.h"
#include "Platform/UI/UIView.h"

namespace kelmo {

class ImageAttributes1;

// Shows an image repeated from its origin at the image's size.
class GridBackgroundTileView final : public UIView {
public:
    static Ref<GridBackgroundTileView> viewWithImage(UIImage& image);
    UIImage& image() const { return *m_image; }
    // Tiles drawn by the last render (for tests and the bench).
    size_t tilesDrawn() const { return m_tilesDrawn; }

protected:
    void drawOwnContent(GraphicsContext& context) override;
    bool drawsIntoBacking() override { return false; }

private:
    explicit GridBackgroundTileView(UIImage& image);
    Ref<UIImage> m_image;
    size_t m_tilesDrawn = 0;
};

class GridBackground final : public UIView {
public:
    // A zero frame, user interaction off, white; the provider is kept, not
    // held, and never answers a hit.
    static Ref<GridBackground> initWithDelegate(Object* provider);
    static Ref<GridBackground> initWithFrame(GraphicsRect frame);

    // With attributes: the picture decoded at scale 1 becomes the tiled
    // image in a new image view at its size at the origin (the previous one
    // taken out); a picture that does not decode leaves no image view.
    // With none: the background turns white; nothing else changes.
    void setBackgroundImageAttributes(const ImageAttributes1* attributes);
    // The image view keeps its origin and takes the size.
    void updateBackgroundImageLayoutForContentSize(GraphicsSize size);
    // Never this view, never the provider: touches go to the views beneath.
    UIView* hitTest(GraphicsPoint point, UIEvent* event) override;

    Object* logicalUnitProvider() const { return m_logicalUnitProvider; }
    UIImage* tiledImage() const { return m_tiledImage.get(); }
    GridBackgroundTileView* imageView() const { return m_imageView.get(); }

private:
    explicit GridBackground(GraphicsRect frame);
    Object* m_logicalUnitProvider = nullptr;
    RefPtr<UIImage> m_tiledImage;
    RefPtr<GridBackgroundTileView> m_imageView;
};

} // namespace kelmo
