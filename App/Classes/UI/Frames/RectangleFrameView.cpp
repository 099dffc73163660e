/*
 * Keeps a second text view beside the shape's own, renders its document once into a cached picture
 * and paints that picture while the shape has no text. Binding an object creates that view,
 * setPlaceholderDocument gives it content and the layout pass positions it; GetPlaceholderImage
 * renders it when drawOtherAfter first needs it. A new prompt or a layout pass drops the picture.
 * Separately, binding a text watermark set to autofit rewrites the font size of its document from
 * one measurement of its text.
 */
#include "App/Classes/UI/Frames/RectangleFrameView.h"

#include "App/Classes/PageView/CoreTextPageView.h"
#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"
#include "Engine/OfficeDocument/Drawing/KelmoTextBoxInfo.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsImage.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/StringDrawing.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace kelmo {

KELMO_FRAME_KIND_INIT(RectangleFrameView)

RectangleFrameView::~RectangleFrameView()
{
    // The text view is reference counted, so another holder could keep it alive after this frame;
    // clearing the delegate stops it from calling a destroyed object.
    if (m_placeholderTextView)
        m_placeholderTextView->setEditDelegate(nullptr);
}

void RectangleFrameView::SetDorvelObjectBase(KelmoObjectBase* object)
{
    ShapeFrameView::SetDorvelObjectBase(object);
    auto* shape = dynamic_cast<KelmoGraphicObjectBase*>(object);
    if (!shape)
        return;
    // Made once and kept: binding another object reuses the view, and showsPlaceholderPrompt asks
    // the current shape again whether it is a placeholder.
    if (shape->IsPlaceholder() && !m_placeholderTextView) {
        Ref<ShapeTextView> view = ShapeTextView::initWithFrame({});
        view->setEditDelegate(this);
        view->setUserInteractionEnabled(false);
        view->setClipsToBounds(false);
        view->setHidden(true);
        if (ShapeTextView* own = shapeTextView()) {
            view->setPixelsPerLogicalUnit(own->pixelsPerLogicalUnit());
            view->SetScaleFactor(own->GetScaleFactor());
        }
        m_placeholderTextView = view.get();
    }
    // A text effect's letters fill the shape as a picture: no font size to fit.
    if (shape->GetWatermarkType() == 2 && shape->GetLetterFit() == 0) {
        // Compares the exact type, so a class derived from DorvelRectangle fails the check too.
        if (typeid(*shape) != typeid(DorvelRectangle))
            KELMO_BASIC_ASSERT(!"[self.dorvelItem class] == [DorvelRectangle class]");
        if (shape->HasTextBoxInfo_() && shape->GetTextBoxInfo()->GetAutofitText() == 1)
            adjustWatermarkTextSizeToFitRect(*shape, GetTextFrame());
    }
}

// ---- Placeholder prompt ----

void RectangleFrameView::setPlaceholderDocument(DocumentBase& document)
{
    if (!m_placeholderTextView)
        return;
    // If the copy is no DocumentBase, the view keeps the prompt it had; the cached picture is
    // dropped either way.
    RefPtr<Object> copy = CopyOfShapeText(document);
    if (auto* text = DynamicCast<DocumentBase>(copy.get()))
        m_placeholderTextView->SetDocument(text);
    m_placeholderImageCache = nullptr;
    setNeedsLayout();
    setNeedsDisplay();
}

void RectangleFrameView::SetPixelsPerLogicalUnit(double pixels)
{
    ShapeFrameView::SetPixelsPerLogicalUnit(pixels);
    if (m_placeholderTextView)
        m_placeholderTextView->setPixelsPerLogicalUnit(pixels);
}

void RectangleFrameView::setScaleFactor(double scale)
{
    ShapeFrameView::setScaleFactor(scale);
    if (m_placeholderTextView)
        m_placeholderTextView->SetScaleFactor(scale * GetTextScaleFactor());
}

void RectangleFrameView::layoutSubviews()
{
    ShapeFrameView::layoutSubviews();
    m_placeholderImageCache = nullptr;
    if (!m_placeholderTextView)
        return;
    // The prompt starts from the frame of the shape's own text view, so this must follow the base
    // layout; DoPositionShapeTextView then places it for its own text.
    if (ShapeTextView* own = shapeTextView())
        m_placeholderTextView->setFrame(own->frame());
    DoPositionShapeTextView(*m_placeholderTextView, true);
}

// The cache owns the returned picture, so use the pointer before the next layout pass or prompt
// change. With an empty frame or no page nothing is cached, the result is null and the next call
// tries again.
GraphicsImage* RectangleFrameView::GetPlaceholderImage()
{
    ShapeTextView* view = m_placeholderTextView.get();
    if (m_placeholderImageCache || !view)
        return m_placeholderImageCache.get();
    // The view is hidden except during this rendering; every path from here reaches the
    // setHidden(true) below.
    view->setHidden(false);
    const GraphicsSize s { view->frame().width, view->frame().height };
    CoreTextPageView* page = view->pageView();
    RefPtr<GraphicsContext> context = s.width > 0 && s.height > 0 ? GraphicsContext::CreateImageContext(s, 1) : nullptr;
    if (context && page) {
        const GraphicsTransform toView = page->transformToSuperlayer();
        context->SaveState();
        // The text's top margin is cut off, as on screen.
        context->TranslateCTM(0, -view->GetTopMargin());
        // A transform that can't be inverted, such as a zero scale, skips the drawing, yet the
        // blank picture is still cached.
        if (toView.IsInvertible()) {
            context->ConcatCTM(toView);
            page->drawPageInContext(*context);
        }
        m_placeholderImageCache = context->CreateImageSnapshot();
        context->RestoreState();
    }
    view->setHidden(true);
    return m_placeholderImageCache.get();
}

bool RectangleFrameView::showsPlaceholderPrompt()
{
    auto* shape = dynamic_cast<KelmoGraphicObjectBase*>(dorvelItem());
    if (!shape || !m_placeholderTextView || !shape->IsPlaceholder())
        return false;
    if (IsEditingText() || !isUserInteractionEnabled())
        return false;
    // No text view or no document counts as empty, just like a document without text.
    ShapeTextView* own = shapeTextView();
    DocumentBase* text = own ? own->GetDocument() : nullptr;
    if (text && !text->IsEmpty())
        return false;
    // A group parent decides by itself: a control group shows the prompt, another group doesn't.
    Object* parent = shape->GetParent();
    if (auto* group = DynamicCast<KelmoObjectGroup>(parent))
        return group->IsControlGroup();
    return !DynamicCast<KelmoCell>(parent);
}

void RectangleFrameView::drawOtherAfter(const GraphicsRect& dirty)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (context && showsPlaceholderPrompt()) {
        const GraphicsRect r = GetRectInner();
        if (GraphicsImage* prompt = GetPlaceholderImage()) {
            // Images are drawn first row at the greatest y: flipped about
            // the prompt's box so its first row lands at the top.
            const GraphicsRect p = m_placeholderTextView->frame();
            context->SaveState();
            // Maps y to 2 * p.y + p.height - y. With p.y 10 and height 40, 10 becomes 50 and 50
            // becomes 10, so the box stays in place while its content turns over.
            context->TranslateCTM(0, 2 * p.y + p.height);
            context->ScaleCTM(1, -1);
            context->DrawImage(p, *prompt);
            context->RestoreState();
        }
        // The outline is drawn even when there is no prompt picture.
        context->SetStrokeColor({ 2.0 / 3, 2.0 / 3, 2.0 / 3, 1 });
        context->SaveState();
        context->SetLineWidth(1);
        context->SetAntialias(false);
        context->StrokeRect(r);
        context->SetAntialias(true);
        context->RestoreState();
    }
    // Runs with or without a prompt, and last, so whatever the base draws lies on top.
    ShapeFrameView::drawOtherAfter(dirty);
}

// ---- Watermark ----

void RectangleFrameView::adjustWatermarkTextSizeToFitRect(KelmoGraphicObjectBase& rectangle, GraphicsRect f)
{
    RefPtr<KelmoDocumentObject> text = QuvAdaptors::embeddedText(rectangle, false);
    auto* d = text ? DynamicCast<DocumentBase>(text->GetEmbeddedDocument()) : nullptr;
    RefPtr<DocumentPosition> s = d ? d->GetStartPosition() : nullptr;
    CharacterStyle* at = s ? s->GetCharacterStyle() : nullptr;
    DocumentContent* content = d ? d->GetDocumentContent() : nullptr;
    if (!at || !content)
        return;
    // The style at the document's start stands for the whole text. Working on a clone leaves the
    // document's style untouched until SetTextStyle below.
    Ref<CharacterStyle> c = at->Clone();
    const double z = c->GetFontSize();
    RefPtr<String> words = content->GetText();
    // The mark ending the last paragraph is no part of the one line.
    std::u16string line = words ? std::u16string(words->View()) : std::u16string();
    while (!line.empty() && (line.back() == u'\r' || line.back() == u'\n'))
        line.pop_back();
    uint32_t traits = 0;
    if (c->GetItalic())
        traits |= 1;
    if (c->GetBold())
        traits |= 2;
    const Ref<Font> font = Font::Create(c->GetFontName(), z, traits);
    const GraphicsSize measured = StringDrawing::SizeOnOneLine(*font, line);
    const double fitted = FittedWatermarkFontSize({ f.width, f.height }, measured, z);
    // Equal sizes mean there is nothing to apply, as with empty text, so the document isn't
    // restyled.
    if (fitted == z)
        return;
    c->SetFontSize(fitted);
    // Covers the full glyph range, so text with mixed styles ends up in the start's style
    // throughout.
    d->SetTextStyle(0, d->GetGlyphLength(), *c, false);
    if (ShapeTextView* view = shapeTextView(); view && view->GetDocument() == d)
        view->relayoutVisiblePages();
}

// For size 36, measured 200 x 40 and a frame of 400 x 60, the factors are 2 and 1.5; the smaller
// wins and gives 54, which fills the height without overrunning the width.
double RectangleFrameView::FittedWatermarkFontSize(GraphicsSize frame, GraphicsSize measured, double size)
{
    auto factor = [](double side, double measure) {
        return std::fabs(side - 0) < 0.01 || !std::isfinite(side) ? 1.0 : side / measure;
    };
    // Empty text measures 0: its size stays rather than going infinite.
    if (!(measured.width > 0) || !(measured.height > 0) || !std::isfinite(measured.width)
        || !std::isfinite(measured.height))
        return size;
    // A side without size still takes part with factor 1, so it blocks growth but lets the other
    // side shrink the text.
    const double k = std::min(factor(frame.width, measured.width), factor(frame.height, measured.height));
    const double fitted = size * k;
    // A negative frame side gives a negative factor; the size then stays as it was.
    if (!std::isfinite(fitted) || fitted <= 0)
        return size;
    return std::min(fitted, kMaximumFontSize);
}

} // namespace kelmo
