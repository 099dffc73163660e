#pragma once

// The frame of a picture object. When made, its picture's bytes are
// decoded by type (JPEG, PNG, metafiles, the general decoder), reduced to
// the size the frame shows them at when large, filtered by the picture's
// settings and kept as one bitmap; each drawing crops it, clips it to the
// picture's outline, mirrors it by its flips and fades it by the opacity.
// A picture that cannot be decoded shows the placeholder "Cannot display!".
// A slide's metafile that no setting alters is played as drawing into a
// PDF, so its text stays text there; other contexts get its bitmap.

#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "Platform/Foundation/Data.h"

#include <cstdint>

namespace kelmo {

class ImageFrameView : public ShapeFrameView {
public:
    static RefPtr<ImageFrameView> initWithFrame(GraphicsRect frame);

    // A decoded bitmap above this many pixels is reduced to fit within it,
    // whatever its compression ratio.
    static constexpr int64_t kMaxBitmapPixels = int64_t(4096) * 4096;

    bool SupportsEmbeddedText() const override { return false; }

    // Decodes the picture's bytes into mImage; a failure leaves it as it was.
    void SetImageData(const Data* data, int32_t type, GraphicsRect fitRect);
    RefPtr<GraphicsImage> CGImageFromData(const Data* data, int32_t type) const;
    RefPtr<GraphicsImage> croppedImage(Ref<GraphicsImage> image) const;
    Ref<GraphicsImage> imageAfterApplyingAnyFilters(Ref<GraphicsImage> image) const;
    // The size SetImageData draws a w x h picture at for the fit rect and
    // compression ratio (pixels x 4 / stored bytes).
    GraphicsSize TargetSize(int width, int height, uint64_t ratio, GraphicsRect fitRect) const;

    // The decoded picture is drawn (cropped, filtered) by drawOther: the
    // fill pass would paint it a second time, uncropped.
    bool fillPassPaints(const KelmoFillStyle& fill) const override;
    void drawOther(const GraphicsRect& rect) override;
    void drawImage(GraphicsContext& context);

    GraphicsImage* mImage() const { return m_image.get(); }
    void setMImage(RefPtr<GraphicsImage> image) { m_image = std::move(image); }
    GraphicsImage* GetImageRef() const { return m_image.get(); }
    void CopyImageFromImageFrameView(const ImageFrameView& frame) { setMImage(frame.m_image); }

    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void viewLostFocus() override { setNeedsDisplay(); }

protected:
    using ShapeFrameView::ShapeFrameView;

private:
    void drawPlaceholder(GraphicsContext& context, const GraphicsRect& rect);
    bool drawMetafile(GraphicsContext& context, const GraphicsRect& r);
    RefPtr<GraphicsImage> m_image;
    // The picture is a metafile that no filter changed.
    bool m_metafileAsIs = false;
};

} // namespace kelmo
