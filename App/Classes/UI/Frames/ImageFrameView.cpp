/*
 * Turns stored picture bytes into one bitmap and paints it. SetImageData decodes through
 * CGImageFromData, shrinks to TargetSize, filters and stores the result, which later draws reuse.
 * drawOther then chooses between drawImage, the placeholder and nothing; drawImage crops, clips
 * and mirrors before it paints. On a PDF it first offers the job to drawMetafile, which plays the
 * metafile's own drawing, but only while m_metafileAsIs, set when the bytes were decoded, allows
 * it.
 */
#include "App/Classes/UI/Frames/ImageFrameView.h"

#include "App/Classes/Animations/Jub/TextDrawingAdditions.h"
#include "App/Classes/UI/Canvas/ImageAttributesImage.h"
#include "App/Classes/UI/Canvas/PictureCache.h"
#include "App/Classes/UI/Canvas/QuviOSCanvas.h"
#include "App/Classes/UI/Canvas/UIEMF.h"
#include "App/Classes/UI/Canvas/UIWMF.h"
#include "App/Classes/iPhone/DrawingHelpers.h"
#include "App/Classes/iPhone/PictureFilters.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/OfficeBinary/EMFHelper.h"
#include "Engine/OfficeBinary/WMFHelper.h"
#include "Engine/UILogic/UIEMFHelper.h"
#include "Engine/UILogic/UIWMFHelper.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/Presentation/SlideBase.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsLimits.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/UI/UIImage.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <limits>

namespace kelmo {

// Null when IsAcceptableRect refuses the rectangle, so callers must test the result.
RefPtr<ImageFrameView> ImageFrameView::initWithFrame(GraphicsRect frame)
{
    if (!IsAcceptableRect(frame))
        return nullptr;
    RefPtr<ImageFrameView> view = adoptRef(new ImageFrameView(frame));
    view->setFrameType(2);
    return view;
}

// A metafile is played into a new context at the frame's size and snapshotted; other types go to
// DecodeRasterPicture. Since the frame's size counts for metafiles, one in a frame below one unit
// on a side gives null.
RefPtr<GraphicsImage> ImageFrameView::CGImageFromData(const Data* data, int32_t type) const
{
    if (!data || !data->Length())
        return nullptr;
    const std::span<const uint8_t> bytes = data->Span();
    if (type == ImageAttributes1::kImageEMF || type == ImageAttributes1::kImageWMF) {
        // The readers take a 32-bit length, so longer data is refused rather than cut short by the
        // cast.
        if (bytes.size() > std::numeric_limits<uint32_t>::max())
            return nullptr;
        // A metafile is drawn at the frame's view size, within the caps of
        // any bitmap.
        double w = std::floor(frame().width), h = std::floor(frame().height);
        // The negated test also catches NaN; a side of 0.6 has been floored to 0 and ends here
        // too.
        if (!(w >= 1 && h >= 1))
            return nullptr;
        // The smallest limit wins, and the 1.0 keeps a small frame from being enlarged. The last
        // term caps the area: 8192 x 4096 is twice the cap, so it gives sqrt(0.5), about 0.707,
        // and sides of 5792 and 2896 if no side limit is tighter.
        const double shrink = std::min({ 1.0, GraphicsLimits::kMaxImageSide / w, GraphicsLimits::kMaxImageSide / h,
            std::sqrt(double(kMaxBitmapPixels) / (w * h)) });
        w = std::max(1.0, std::floor(w * shrink));
        h = std::max(1.0, std::floor(h * shrink));
        Ref<ErrorOb> error = ErrorOb::Create();
        RefPtr<GraphicsContext> drawn;
        if (type == ImageAttributes1::kImageEMF) {
            RefPtr<EMFObject> emf = EMFHelper::ReadFromEMFData(bytes.data(), uint32_t(bytes.size()), error.get());
            // This size only proves that the picture has one; the bitmap is asked for at w and h.
            double pw = 0, ph = 0;
            if (emf && emf->GetPictureSize(72, pw, ph) && pw > 0 && ph > 0)
                drawn = UIEMF::CGImageFromEMFObject(emf.get(), w, h);
        } else {
            RefPtr<WMFObject> wmf = WMFHelper::ReadFromWMFData(bytes.data(), uint32_t(bytes.size()), error.get());
            double pw = 0, ph = 0;
            // A metafile without a header or a size is not a picture.
            if (wmf && wmf->m_pHeaderRecord && wmf->GetPictureSize(72, pw, ph) && pw > 0 && ph > 0)
                drawn = UIWMF::CGImageFromWMFObject(wmf.get(), w, h);
        }
        return drawn ? drawn->CreateImageSnapshot() : nullptr;
    }
    return DecodeRasterPicture(bytes, type);
}

GraphicsSize ImageFrameView::TargetSize(int width, int height, uint64_t ratio, GraphicsRect fitRect) const
{
    const double w = width, h = height;
    // The frame's size at zoom 1, a pixel a point: the scale factor counts
    // view units of a logical unit (an inch), so a point's view units
    // divide, not the scale itself (which would leave an inch a pixel).
    const double perPoint = PixelsFromPoints(1);
    const double s = perPoint > 0 && std::isfinite(perPoint) ? perPoint : 1;
    const double W = fitRect.width / s, H = fitRect.height / s;
    GraphicsSize target { w, h };
    const bool fits = fitRect.width > 0 && fitRect.height > 0 && std::isfinite(W) && std::isfinite(H);
    if (fits && ratio <= 4 && (w > 1.5 * W || h > 1.5 * H)) {
        // The picture is made to cover the rectangle, not to fit inside it: one side matches and
        // the other overhangs. With W and H both 300, a 3000 x 2000 picture has aspect 1.5, above
        // 1, so it takes the full height and becomes 450 x 300.
        if (w / h <= fitRect.width / fitRect.height)
            target = { W, W / (w / h) };
        else
            target = { (w / h) * H, H };
    }
    // However well the file compresses, no bitmap exceeds the pixel cap.
    if (target.width * target.height > double(kMaxBitmapPixels)) {
        // The square root spreads the cut over both sides and so keeps the aspect: 8192 x 8192 is
        // four times the cap, f is 0.5 and each side becomes 4096.
        const double f = std::sqrt(double(kMaxBitmapPixels) / (target.width * target.height));
        target = { target.width * f, target.height * f };
    }
    // Narrowing to float before the floor absorbs rounding noise: 99.9999999 becomes 100 first and
    // does not lose a pixel. The lower bound keeps a very thin picture from losing a side.
    return { std::max(1.0, double(std::floor(float(target.width)))),
        std::max(1.0, double(std::floor(float(target.height)))) };
}

// m_image and m_metafileAsIs are written together at the very end, so an early return leaves the
// old pair in step. Reduction comes before filtering, so the filters run on the smaller bitmap.
void ImageFrameView::SetImageData(const Data* data, int32_t type, GraphicsRect fitRect)
{
    RefPtr<GraphicsImage> image = CGImageFromData(data, type);
    const uint64_t length = data ? data->Length() : 0;
    if (!image || image->GetWidth() <= 0 || image->GetHeight() <= 0)
        return;
    // Whole-number division: 1000 x 1000 pixels stored in 500000 bytes give 8, above TargetSize's
    // limit of 4, so only the pixel cap could reduce them. The 64-bit factors keep the product
    // from overflowing int.
    const uint64_t ratio = length ? uint64_t(image->GetWidth()) * uint64_t(image->GetHeight()) * 4 / length : 1;
    const GraphicsSize target = TargetSize(image->GetWidth(), image->GetHeight(), ratio, fitRect);
    Ref<GraphicsImage> source = image.releaseNonNull();
    // The target can exceed the source: 600 x 10 for a 100 x 100 rectangle gives 6000 x 100. Such
    // a picture fails this test and keeps its own size.
    if (target.width < source->GetWidth() || target.height < source->GetHeight()) {
        // Every frame of the picture at this size shares one reduction.
        const std::string how = "reduced " + std::to_string(target.width) + ' ' + std::to_string(target.height);
        RefPtr<GraphicsImage> reduced = PictureCache::Shared().Derived(
            *source, how, [&] { return downSize(source, target.width, target.height); });
        if (!reduced)
            return;
        source = reduced.releaseNonNull();
    }
    Ref<GraphicsImage> filtered = imageAfterApplyingAnyFilters(source);
    // The test is identity, not content: the filter step handing back the same object means that
    // nothing changed. A reduced metafile still qualifies, as source is then the reduced bitmap.
    m_metafileAsIs = (type == ImageAttributes1::kImageEMF || type == ImageAttributes1::kImageWMF)
        && filtered.get() == source.get();
    setMImage(filtered.get());
}

// Null means that the crop left nothing. Images that are not a picture source are cropped anew on
// each call instead of going through the cache.
RefPtr<GraphicsImage> ImageFrameView::croppedImage(Ref<GraphicsImage> image) const
{
    const auto* picture = dynamic_cast<const KelmoImage*>(dorvelItem());
    if (!picture || !image->IsPictureSource())
        return GetCroppedImage(image, picture);
    // One crop of a shared picture for every frame cropping it alike.
    char how[128];
    // %a writes each double exactly, so crops that differ only slightly do not share a key. Four
    // numbers of at most 24 characters, the word and the spaces take 107 characters, which fits
    // the buffer.
    std::snprintf(how, sizeof how, "cropped %a %a %a %a", double(picture->m_cropLeftPercentage),
        double(picture->m_cropTopPercentage), double(picture->m_cropRightPercentage),
        double(picture->m_cropBottomPercentage));
    return PictureCache::Shared().Derived(*image, how, [&] { return GetCroppedImage(image, picture); });
}

Ref<GraphicsImage> ImageFrameView::imageAfterApplyingAnyFilters(Ref<GraphicsImage> image) const
{
    return ImageAfterApplyingAnyFilters(image, dorvelItem());
}

// While m_image is null a picture fill is still let through, so the fill pass gets its turn when
// nothing was decoded.
bool ImageFrameView::fillPassPaints(const KelmoFillStyle& fill) const
{
    return !(m_image && fill.GetFillType() == KelmoFillStyle::kFillPicture);
}

void ImageFrameView::drawOther(const GraphicsRect& rect)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    if (m_image) {
        drawImage(*context);
        return;
    }
    auto* graphic = dynamic_cast<KelmoGraphicObjectBase*>(dorvelItem());
    // A picture's own bytes are its fill's: when they did not decode here,
    // the fill pass painted nothing either, and the placeholder shows.
    auto* picture = dynamic_cast<KelmoImage*>(graphic);
    const ImageAttributes1* fillPicture
        = graphic && graphic->GetFillStyle() ? graphic->GetFillStyle()->GetImage() : nullptr;
    // An object that is not a KelmoImage leaves its picture fill to the fill pass, so no
    // placeholder may cover it.
    if (fillPicture && !picture)
        return;
    drawPlaceholder(*context, rect);
}

void ImageFrameView::drawPlaceholder(GraphicsContext& context, const GraphicsRect& rect)
{
    context.SaveState();
    const GraphicsColor grey { 0.5, 0.5, 0.5, 1 };
    context.SetFillColor(grey);
    context.SetStrokeColor(grey);
    context.StrokeRect(rect);
    Ref<String> message = Bundle::LocalizedString(u"Cannot display!", u"Quv_Localizable");
    TextAttributes attributes;
    attributes.font = Font::SystemFont(14 * getScaleFactor());
    attributes.color = CGColorFromCOLORREF(0x808080FF);
    attributes.alignment = StringDrawing::Alignment::kCenter;
    const double t = sizeWithAttributes(*message, attributes, context).height;
    drawInRect(*message, CGRectMake(rect.x, (rect.height - t) / 2, rect.width, t), attributes, context);
    context.RestoreState();
}

void ImageFrameView::drawImage(GraphicsContext& context)
{
    if (!m_image)
        return;
    const GraphicsRect r = GetRectInner();
    // This one save covers the clips, the mirroring and the opacity, so every return below must
    // restore it.
    context.SaveState();
    context.ClipToRect(r);
    RefPtr<GraphicsImage> bitmap = croppedImage(*m_image);
    auto* graphic = dynamic_cast<KelmoGraphicObjectBase*>(dorvelItem());
    if (MutableArray* paths = graphic ? graphic->GetPaths() : nullptr; paths && !paths->IsEmpty()) {
        context.BeginPath();
        // All outlines are gathered into one path before clipping; clipping to them one by one
        // would keep only the area they share.
        for (const RefPtr<Object>& element : paths->Elements())
            if (auto* path = DynamicCast<KelmoPath>(element.get()))
                constructPathFromKelmoPath(*path, r, &context, nullptr, graphic);
        // If no outline gave a point there is no shape to clip to: the path is cleared and the
        // rectangle clip alone stands.
        if (context.HasCurrentPoint())
            context.Clip(GraphicsContext::FillRule::kWinding);
        else
            context.BeginPath();
    }
    if (!bitmap) {
        // A crop that leaves nothing draws nothing.
        context.RestoreState();
        return;
    }
    const bool flipX = graphic && graphic->GetDisplayFlipX(), flipY = graphic && graphic->GetDisplayFlipY();
    // The same pointer back from croppedImage means that no crop applied; a cropped picture has to
    // be drawn from its bitmap.
    if (bitmap.get() == m_image.get() && context.GetKind() == GraphicsContext::Kind::kPDF) {
        if (flipX) {
            // Mirrors about the rectangle's own middle, x becoming 2 * r.x + r.width - x: with r.x
            // 10 and width 100, the left edge 10 lands on 110.
            context.ScaleCTM(-1, 1);
            context.TranslateCTM(-(r.width + 2 * r.x), 0);
        }
        if (flipY) {
            context.ScaleCTM(1, -1);
            context.TranslateCTM(0, -(r.height + 2 * r.y));
        }
        if (drawMetafile(context, r)) {
            context.RestoreState();
            return;
        }
        // Nothing was played, so the mirroring is undone, last step first, for the bitmap route
        // below. Restoring the state instead would also lose the clips.
        if (flipY) {
            context.TranslateCTM(0, r.height + 2 * r.y);
            context.ScaleCTM(1, -1);
        }
        if (flipX) {
            context.TranslateCTM(r.width + 2 * r.x, 0);
            context.ScaleCTM(-1, 1);
        }
    }
    // DrawImage puts a bitmap upside down in this space, so the upright case needs the turn and a
    // vertical flip is had by leaving it out.
    if (!flipY) {
        context.ScaleCTM(1, -1);
        context.TranslateCTM(0, -(r.height + 2 * r.y));
    }
    if (flipX) {
        context.ScaleCTM(-1, 1);
        context.TranslateCTM(-(r.width + 2 * r.x), 0);
    }
    context.SetAlpha(std::isfinite(shapeOpacity) ? std::clamp(shapeOpacity, 0.0, 1.0) : 1);
    context.DrawImage(r, *bitmap);
    context.RestoreState();
}

// False is returned only before anything is drawn, which lets drawImage fall back to the bitmap.
bool ImageFrameView::drawMetafile(GraphicsContext& context, const GraphicsRect& r)
{
    auto* picture = dynamic_cast<KelmoImage*>(dorvelItem());
    const ImageAttributes1* attributes = picture ? picture->GetImageAttributes() : nullptr;
    // Faded pictures keep their bitmap: played strokes would fade one by one.
    const double alpha = std::isfinite(shapeOpacity) ? std::clamp(shapeOpacity, 0.0, 1.0) : 1;
    // Slides only: on pages some charts' played words overprint one another
    // where their bitmap does not.
    if (!picture || !dynamic_cast<SlideBase*>(picture->GetRootParent()))
        return false;
    // The sum tests four values at once: a NaN or infinity in one of them makes it not finite.
    if (!m_metafileAsIs || !attributes || alpha < 1 || !(r.width >= 1 && r.height >= 1)
        || !std::isfinite(r.x + r.y + r.width + r.height))
        return false;
    RefPtr<EMFObject> emf;
    RefPtr<WMFObject> wmf;
    if (attributes->m_type == ImageAttributes1::kImageEMF)
        emf = EMFHelper::GetEMFObject(attributes);
    else if (attributes->m_type == ImageAttributes1::kImageWMF)
        wmf = WMFHelper::GetWMFObject(attributes);
    if (!emf && !(wmf && wmf->m_pHeaderRecord))
        return false;
    // The player draws in the rectangle's own space; whatever states it
    // leaves saved are dropped here.
    const size_t depth = context.GetStateDepth();
    context.SaveState();
    context.TranslateCTM(r.x, r.y);
    // The canvas is obtained after the push and its reference released at the inner block's end,
    // before the pop.
    GraphicsContext::PushCurrent(context);
    {
        Ref<QuviOSCanvas> canvas = CurrentCanvas();
        if (emf)
            UIEMFHelper::drawEMFObject(emf.get(), *canvas, r.width, r.height);
        else
            UIWMFHelper::drawWMFObject(wmf.get(), *canvas, r.width, r.height);
    }
    GraphicsContext::PopCurrent();
    // Depth was read before the save above, so that save goes too: from depth 3, with two states
    // left by the player, three restores lead back from 6.
    while (context.GetStateDepth() > depth)
        context.RestoreState();
    return true;
}

void ImageFrameView::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    // A double tap is consumed: it neither selects nor edits.
    if (touches.size() == 1 && touches[0] && touches[0]->tapCount() == 2)
        return;
    ShapeFrameView::touchesEnded(touches, event);
}

} // namespace kelmo
