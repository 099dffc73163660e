// The text side of the shape frame: its text view, where it lies, how it
// turns, and how editing starts and ends.

#include "App/Classes/PageView/CoreTextPageView.h"
#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "App/Classes/iPhone/DrawingHelpers.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/OfficeDocument.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/CALayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelmo {

namespace {

// Lays a shape's text over the shape, turns and scales it, draws it and opens it for editing.
// GetTextFrame finds the room inside the shape; placeShapeTextView anchors the text view in that
// room and ends with AddTransforms, which turns it. Positioning goes through
// DoPositionShapeTextView, which places the view and then lets shrinkTextToFitFrame search for
// m_fFitScale by placing it again at several scales. m_centringText and m_fittingText keep these
// steps from starting themselves again, while m_centredFor and m_fittedFor remember the last
// answers. The text view is made on demand by setupShapeTextView, and drawLetters draws text
// effects without it.
constexpr double kPi = 3.14159265358979323846;

// Catches NaN alone: an infinite side passes, so shrinkTextToFitFrame tests its room with isfinite
// as well.
bool AnyNaN(const GraphicsRect& r)
{
    return std::isnan(r.x) || std::isnan(r.y) || std::isnan(r.width) || std::isnan(r.height);
}

// A turn the platform can take: not finite is no turn.
double Degrees(double radians)
{
    // The remainder keeps the sign of the angle: 450 degrees become 90, and -450 become -90.
    const double d = radians * 180 / kPi;
    return std::isfinite(d) ? std::fmod(d, 360) : 0;
}

} // namespace

// Null when the frame shows an item of another kind, so each caller tests the result before using
// it.
KelmoGraphicObjectBase* ShapeFrameView::shapeOfTextView() const
{
    return dynamic_cast<KelmoGraphicObjectBase*>(dorvelItem());
}

// The rectangle the text is laid out in, in the same coordinates as GetRectInner. With an inner
// rectangle at (10, 10), a text rectangle 5 in from the shape's corner and 200 by 100 in size, and
// insets of 7 at the sides and 4 above and below, the frame is (22, 19) with a size of 186 by 92.
// An item that is no graphic object gives the whole inner rectangle.
GraphicsRect ShapeFrameView::GetTextFrame()
{
    KelmoGraphicObjectBase* o = shapeOfTextView();
    if (!o)
        return GetRectInner();
    // Asking for the frame can write to the shape: one without text box info gets wrapping turned
    // on here, which ShapeTextView::textShouldWrapToShapeBounds reads later.
    if (!o->HasTextBoxInfo_())
        o->GetTextBoxInfo()->SetWrapTextInShape_(true);
    KelmoTextBoxInfo* info = o->GetTextBoxInfo();
    const double iL = UnitFromLogicalUnit(info->GetInternalMarginLeft()),
                 iT = UnitFromLogicalUnit(info->GetInternalMarginTop()),
                 iR = UnitFromLogicalUnit(info->GetInternalMarginRight()),
                 iB = UnitFromLogicalUnit(info->GetInternalMarginBottom());
    const Ref<KelmoRect> e = o->GetEmbeddedTextRect();
    double left = 0, top = 0, right = 0, bottom = 0;
    o->GetDisplayExtent(&left, &top, &right, &bottom);
    // The embedded text rectangle shares its origin with the display extent, so taking off the
    // extent's left and top makes it relative to the shape's own corner.
    const GraphicsRect t { UnitFromLogicalUnit(e->GetX() - left), UnitFromLogicalUnit(e->GetY() - top),
        UnitFromLogicalUnit(e->GetWidth()), UnitFromLogicalUnit(e->GetHeight()) };
    if (AnyNaN(t))
        KELMO_BASIC_ASSERT(!"!(isnan(left) || isnan(top) || isnan(width) || isnan(height))");
    const GraphicsRect r = GetRectInner();
    if (AnyNaN(r))
        KELMO_BASIC_ASSERT(!"!(isnan(rectInner.origin.x) || isnan(rectInner.origin.y) || "
                            "isnan(rectInner.size.height) || isnan(rectInner.size.width))");
    // NaN insets count as none; an inset larger than the rectangle leaves
    // an empty frame, never a negative one.
    auto inset = [](double v) { return std::isfinite(v) ? v : 0; };
    // Zero stands first in std::max, so a NaN size comes out as 0. A NaN x or y is not mended
    // here, which is why setupShapeTextView and placeShapeTextView test the result with AnyNaN.
    GraphicsRect f { r.x + t.x + inset(iL), r.y + t.y + inset(iT), std::max(0.0, t.width - inset(iL) - inset(iR)),
        std::max(0.0, t.height - inset(iT) - inset(iB)) };
    if (std::isnan(f.width))
        f.width = 0;
    if (std::isnan(f.height))
        f.height = 0;
    const float a = float(getTextRotationAngle() * kPi / 180);
    if (a == 0)
        return f;
    // Turned text is given the box around its turned frame: at a quarter turn, 186 by 92 becomes
    // about 92 by 186, so the lines run along what was the height. AddTransforms later turns the
    // view itself by the same angle.
    const CGRect turned = GetBoundingBoxOfRotatedRect(CGRectMake(f.x, f.y, f.width, f.height), a);
    return { turned.origin.x, turned.origin.y, turned.size.width, turned.size.height };
}

// The turn of the text in degrees, summed from the rotation, the flip and the text direction. The
// sum is not brought back under a full turn: a rotation of 30, a vertical flip and direction 2
// give 30 + 180 + 90 = 300, and larger parts can pass 360.
float ShapeFrameView::getTextRotationAngle()
{
    KelmoGraphicObjectBase* o = shapeOfTextView();
    if (!o)
        return 0;
    KelmoTextBoxInfo* info = o->HasTextBoxInfo_() ? o->GetTextBoxInfo() : nullptr;
    double a = 0;
    if (info && info->GetDoNotRotateText()) {
        // Text that must not rotate is turned back by the shape's own rotation: a shape at 30
        // degrees gives -30. The vertical flip plays no part in this case.
        a = -Degrees(o->GetDisplayRotation());
    } else {
        a = Degrees(o->GetTextRotation());
        // A vertical flip turns the text by half a turn instead of mirroring it, so the letters
        // stay readable.
        if (o->GetDisplayFlipY())
            a += 180;
    }
    // Without text box info the direction counts as 0, which adds no quarter turn.
    switch (info ? info->GetDirection() : 0) {
    case 1:
        a -= 90;
        break;
    case 2:
    case 5:
    case 6:
        a += 90;
        break;
    default:
        break;
    }
    return float(a);
}

// Needs textFrameCenterX and textFrameCenterY from placeShapeTextView, which sets them just before
// calling this; stale values would swing the text around the wrong point.
void ShapeFrameView::AddTransforms()
{
    AnimatableFrameView::AddTransforms();
    ShapeTextView* view = m_shapeTextView.get();
    const float a = float(getTextRotationAngle() * kPi / 180);
    if (!view || a == 0)
        return;
    const double cx = view->textFrameCenterX, cy = view->textFrameCenterY;
    // The anchor moves to the top-left corner without moving the view.
    view->setTransform({});
    // Read with no transform in force, because the frame of a turned view is the box around it and
    // not its own place and size.
    const GraphicsRect placed = view->frame();
    view->layer().setAnchorPoint({ 0, 0 });
    view->setFrame(placed);
    // The frame's centre is moved to the origin, the turn is made, and the centre is moved back.
    // With a centre of (93, 46), that point goes to (0, 0), stays there through the turn and
    // returns to (93, 46).
    view->setTransform(GraphicsTransform::Concat(
        GraphicsTransform::Concat(GraphicsTransform::Translation(-cx, -cy), GraphicsTransform::Rotation(a)),
        GraphicsTransform::Translation(cx, cy)));
}

void ShapeFrameView::DoPositionShapeTextView(bool flag)
{
    if (!SupportsEmbeddedText() || !m_shapeTextView)
        return;
    // The frame's own transform is set aside while the text is placed and put back afterwards, so
    // the text is placed against the shape as it lies unturned.
    const GraphicsTransform saved = transform();
    setTransform({});
    DoPositionShapeTextView(*m_shapeTextView, flag);
    setTransform(saved);
}

// Placing comes first and fitting second, since the fit compares the height of text already laid
// out at the frame's width.
void ShapeFrameView::DoPositionShapeTextView(ShapeTextView& textView, bool flag)
{
    // A width change lays the text out again while it is placed, which may
    // change its height: then it is placed once more.
    const double before = textView.GetContentHeight();
    // The anchor offset rests on the height read before the new width is set. In a frame 100 high,
    // middle-anchored text 40 high goes 30 down; if the new width wraps it to 60, the second
    // placing moves it to 20.
    placeShapeTextView(textView, flag);
    if (textView.GetContentHeight() != before)
        placeShapeTextView(textView, flag);
    // m_fFitScale belongs to the frame's own text view, so another view passed in is placed but
    // not shrunk. The flag stops a positioning that begins during the fit from starting a second
    // search.
    if (&textView == m_shapeTextView.get() && !m_fittingText) {
        m_fittingText = true;
        shrinkTextToFitFrame(textView, flag);
        m_fittingText = false;
    }
}

// Leaves the fit untouched by calling placeShapeTextView directly: going through
// DoPositionShapeTextView would lead back towards the search that calls this.
void ShapeFrameView::setFitScale(ShapeTextView& textView, double scale, bool flag)
{
    m_fFitScale = scale;
    // The three factors multiply: a zoom of 2, a text scale of 1 and a fit of 0.5 give 1. This has
    // to be set before widthDidChange, which lays the text out at the new scale.
    textView.SetScaleFactor(getScaleFactor() * m_fTextScaleFactor * m_fFitScale);
    // The view keeps its width in view units: its width in text units
    // changes with the scale, so the text is laid out again.
    textView.widthDidChange();
    placeShapeTextView(textView, flag);
}

// Shrinks text with an autofit value of 1 until its height goes into the frame, and puts other
// text back to full size. The result stands while the frame's height and width and the text's
// length stay the same.
void ShapeFrameView::shrinkTextToFitFrame(ShapeTextView& textView, bool flag)
{
    KelmoGraphicObjectBase* shape = shapeOfTextView();
    // A watermark's one line is sized to its shape when bound instead.
    const bool shrinks = shape && shape->HasTextBoxInfo_() && shape->GetTextBoxInfo()->GetAutofitText() == 1
        && shape->GetWatermarkType() != 2;
    const GraphicsRect frame = GetTextFrame();
    const double room = frame.height;
    DocumentBase* document = textView.GetDocument();
    // A view without a document is keyed as -1, which tells it from an empty text of length 0.
    const std::array<double, 3> key { room, frame.width, document ? double(document->GetGlyphLength()) : -1.0 };
    if (shrinks && m_fittedFor == key)
        return;
    // Dropped before the checks below, so when the shape does not shrink its text or has no usable
    // room, no old key can answer for a later call.
    m_fittedFor.reset();
    // Each fit starts from full size: an edit may have made room.
    if (m_fFitScale != 1)
        setFitScale(textView, 1, flag);
    if (!shrinks || !(room > 0) || !std::isfinite(room))
        return;
    // Stored before the search, so a text that fits at once, or not even at the smallest scale, is
    // not searched again on each positioning.
    m_fittedFor = key;
    // Empty paragraphs after the last text do not make the body shrink.
    auto fits = [&] {
        // The larger of the two and not their sum, because both can cover the same empty strip at
        // the foot. Content 130 high with 12 unused fits a room of 118; the 0.01 absorbs rounding.
        const double unused = std::max(textView.trailingParagraphSpace(), textView.heightBelowLastText());
        return textView.GetContentHeight() - unused <= room + 0.01;
    };
    if (fits())
        return;
    // Halving between a quarter and full size: within 1 % in seven
    // layouts; text that does not fit even at a quarter stays there.
    double low = 0.25, high = 1;
    // High is a scale that did not fit and low the best one so far. If 0.6 is the limit, the tries
    // are 0.625, 0.4375, 0.53125, 0.578, 0.602, 0.590 and 0.596, and low ends at about 0.596.
    for (int step = 0; step < 7; ++step) {
        const double middle = (low + high) / 2;
        setFitScale(textView, middle, flag);
        (fits() ? low : high) = middle;
    }
    // The last try may have been one that did not fit, so the view is set to the best scale
    // explicitly.
    setFitScale(textView, low, flag);
}

// Anchors the view in the text frame by m_eVerticalAlign: 0 and 3 at the top, 1 and 4 in the
// middle, 2 and 5 at the bottom. Setting a width can lay the text out and ask for a placing again;
// while a block is being centred, such a nested call returns at once.
void ShapeFrameView::placeShapeTextView(ShapeTextView& textView, bool)
{
    if (m_centringText)
        return;
    GraphicsRect f = GetTextFrame();
    // Anchors 3 to 5 centre the block of lines across the frame: laid out
    // on the frame's width, then again on the widest line's, which keeps
    // each line's alignment inside the block.
    const bool centred
        = m_eVerticalAlign >= 3 && m_eVerticalAlign <= 5 && textView.textShouldWrapToShapeBounds() && !AnyNaN(f);
    // Unwrapped text is left out, since ShapeTextView::positionPage already aligns its page
    // against the frame.
    if (centred) {
        m_centringText = true;
        // The block found for this frame width, text length and scale
        // stands: placing it once more lays out nothing.
        DocumentBase* document = textView.GetDocument();
        const double glyphs = document ? double(document->GetGlyphLength()) : -1.0;
        const double scale = m_fTextScaleFactor * m_fFitScale;
        double free = 0;
        // The entries are the frame width, the block width, the text length and the scale. The
        // answer is used only while the view still has the block width; otherwise the text is
        // measured afresh.
        if (m_centredFor && (*m_centredFor)[0] == f.width && (*m_centredFor)[2] == glyphs && (*m_centredFor)[3] == scale
            && std::abs(textView.frame().width - (*m_centredFor)[1]) < 1e-3) {
            free = f.width - (*m_centredFor)[1];
        } else {
            // The widest line can be measured only while the text is laid out on the full frame
            // width. A view already that wide keeps its layout.
            if (std::abs(textView.frame().width - f.width) >= 1e-3)
                setTextViewFrame(textView, { f.x, f.y, f.width, textView.frame().height });
            // Slack keeps the widest line on its line when laid again.
            free = textView.widthBesideWidestLine() - 0.5;
            // Also catches NaN, in which case the block takes the full width. With a frame 200
            // wide and a widest line of 120, free is 79.5, so the view becomes 120.5 wide and
            // moves 39.75 to the right.
            if (!(free > 0 && free < f.width))
                free = 0;
        }
        m_centredFor = std::array<double, 4> { f.width, f.width - free, glyphs, scale };
        f = { f.x + free / 2, f.y, f.width - free, f.height };
    }
    const double ch = textView.GetContentHeight();
    // The last paragraph's space after is no part of the anchored text.
    const double text = ch - textView.trailingParagraphSpace();
    GraphicsRect p;
    // The view is as tall as all its content, but the anchor counts the text without its trailing
    // space. In a frame 100 high, content of 60 with 10 trailing starts 25 down in the middle and
    // 50 down at the bottom, where the trailing 10 hang below the frame. Text taller than the
    // frame gets a negative middle offset and overflows equally above and below.
    switch (m_eVerticalAlign) {
    case 0:
    case 3:
        p = { f.x, f.y, f.width, ch };
        break;
    case 1:
    case 4:
        p = { f.x, f.y + (f.height - text) / 2, f.width, ch };
        break;
    case 2:
    case 5:
        p = { f.x, f.y + f.height - text, f.width, ch };
        break;
    default:
        break;
    }
    if (AnyNaN(p)) {
        KELMO_BASIC_ASSERT(!"Bad frame rect in shapeframeview");
        p = {};
    }
    // The centre of the text frame in the view's own coordinates, measured from its top-left
    // corner, where AddTransforms puts the anchor point.
    textView.textFrameCenterX = f.x + f.width / 2 - p.x;
    textView.textFrameCenterY = f.y + f.height / 2 - p.y;
    setTextViewFrame(textView, p);
    // Cleared only after the final frame is set, as that too may lay the text out and call back
    // here.
    m_centringText = false;
    AddTransforms();
    // The insertion mark has to follow the text that has just moved beneath it.
    if (textView.isFirstResponder())
        textView.updateCursorPositionWithoutInformingDelegate();
    textView.setNeedsDisplay();
}

// Setting a frame is meaningful only without a transform, so the turn is taken off first and put
// back after. AddTransforms then replaces it when the text is turned.
void ShapeFrameView::setTextViewFrame(ShapeTextView& textView, const GraphicsRect& frame)
{
    const GraphicsTransform saved = textView.transform();
    textView.setTransform({});
    textView.setFrame(frame);
    textView.setTransform(saved);
}

// Moves the view first and then records the value in the shape's text, from which
// setupShapeTextView reads it when a view is made.
void ShapeFrameView::SetVerticalAlign(int32_t value)
{
    m_eVerticalAlign = value;
    positionShapeTextView();
    if (KelmoGraphicObjectBase* shape = shapeOfTextView())
        if (RefPtr<KelmoDocumentObject> text = QuvAdaptors::embeddedText(*shape, true))
            text->SetTextAlignment(value);
}

// Makes the view at first use. It can still be null, for a frame without a graphic object or one
// that takes no text.
ShapeTextView* ShapeFrameView::shapeTextView()
{
    if (!m_shapeTextView)
        makeShapeTextView();
    return m_shapeTextView.get();
}

void ShapeFrameView::makeShapeTextView()
{
    setupShapeTextView();
    if (m_shapeTextView)
        m_shapeTextView->layoutIfNeeded();
}

// A placeholder counts as showing text even when empty, so its test comes before those for a text
// effect and for an empty document.
bool ShapeFrameView::shapeShowsText() const
{
    KelmoGraphicObjectBase* shape = shapeOfTextView();
    if (!shape || !SupportsEmbeddedText())
        return false;
    if (shape->IsPlaceholder())
        return true;
    // A text effect's letters are drawn as a picture, not laid out.
    if (shape->GetLetterFit() != 0)
        return false;
    RefPtr<KelmoDocumentObject> text = QuvAdaptors::embeddedText(*shape, false);
    auto* document = text ? DynamicCast<DocumentBase>(text->GetEmbeddedDocument()) : nullptr;
    return document && !document->IsEmpty();
}

// Makes a view just for shapes with something to show. A double tap goes through shapeTextView
// instead, which makes one for an empty shape too.
void ShapeFrameView::setupShapeTextViewForText()
{
    if (!m_shapeTextView && shapeShowsText())
        makeShapeTextView();
}

// Makes the text view, binds it to the shape's text and places it. A second call does nothing, as
// an existing view ends it at once.
void ShapeFrameView::setupShapeTextView()
{
    KelmoGraphicObjectBase* shape = shapeOfTextView();
    if (!shape || !SupportsEmbeddedText() || m_shapeTextView)
        return;
    BaseOfficeDocumentFrameView* top = getTopLevelView();
    const GraphicsRect f = GetTextFrame();
    if (AnyNaN(f))
        KELMO_BASIC_ASSERT(!"Bad frame rect in shapeframeview");
    Ref<ShapeTextView> view = ShapeTextView::initWithFrame(AnyNaN(f) ? GraphicsRect {} : f);
    view->setEditDelegate(this);
    // Touches pass through to this frame until EditShapeTextAtPoint turns interaction on; the
    // double tap that starts editing is handled by the frame.
    view->setUserInteractionEnabled(false);
    view->setClipsToBounds(false);
    view->setLoopParentView(this);
    // The text view multiplies its units by the scale factor it is given:
    // its units per inch are the container's at a scale of 1 (a preview
    // takes its logical units for points, so 72 of them make an inch).
    BaseOfficeDocumentFrameView* parent = parentFrame();
    const double perInch = parent ? parent->PixelsFromPoints(72) : PixelsFromPoints(72);
    const double scale = getScaleFactor();
    // The scale is divided out because the view multiplies it back in: 144 pixels an inch at scale
    // 2 are handed over as 72. A scale of zero, below zero or not finite is not divided by.
    view->setPixelsPerLogicalUnit(scale > 0 && std::isfinite(scale) ? perInch / scale : perInch);
    view->SetScaleFactor(scale * m_fTextScaleFactor * m_fFitScale);
    view->setDocumentDelegate(documentDelegate());
    auto* page = dynamic_cast<CoreTextPageView*>(top);
    if (page)
        view->containingPageInfo = page->pageInfo();
    // On a word-processing page the text is clipped to the frame.
    if (auto* container = dynamic_cast<FloatingItemContainerView*>(top))
        clipTextToBounds = container->getDocumentParentType() == 0;
    // Stored before the text is bound and placed: DoPositionShapeTextView returns at once while
    // this is null, and the fit is made only for the view stored here.
    m_shapeTextView = view.get();
    // The view gets the shape's own document and not a copy, so typing changes the shape's text in
    // place.
    RefPtr<KelmoDocumentObject> text = QuvAdaptors::embeddedText(*shape, false);
    if (text) {
        if (auto* document = DynamicCast<DocumentBase>(text->GetEmbeddedDocument()))
            view->SetDocument(document);
    } else if ((text = QuvAdaptors::embeddedText(*shape, true))) {
        auto* document = DynamicCast<DocumentBase>(text->GetOrCreateEmbeddedDocument());
        auto* rectangle = dynamic_cast<DorvelRectangle*>(shape);
        // New text in a text box starts at the top with its paragraphs as they are; in other
        // shapes it starts in the middle, with its first paragraph centred.
        if (rectangle && rectangle->GetTextBox()) {
            text->SetTextAlignment_(0);
        } else {
            text->SetTextAlignment_(1);
            if (document)
                if (RefPtr<ParagraphStyleBase> centred = document->CreateParagraphStyle()) {
                    centred->SetAlignment_(ParagraphStyleBase::kCentre);
                    document->SetParagraphStyle(0, 0, *centred);
                }
        }
        if (document)
            view->SetDocument(document);
    }
    drawShadow(shape);
    // Read after the branches above, so new text hands over the anchor it has just been given.
    // Without any text the anchor is the top.
    m_eVerticalAlign = text ? text->GetTextAlignment() : 0;
    if (DocumentBase* document = view->GetDocument())
        document->SetClean(false);
    addSubview(view.get()[0]);
    DoPositionShapeTextView(true);
}

void ShapeFrameView::SetTextScaleFactor(double factor)
{
    // Stored before the scale is set again to its present value, so that what setScaleFactor works
    // out can take in the new factor.
    m_fTextScaleFactor = factor;
    setScaleFactor(getScaleFactor());
}

// Without a view the value is dropped, since setupShapeTextView works out its own when it makes
// one.
void ShapeFrameView::SetPixelsPerLogicalUnit(double pixels)
{
    if (m_shapeTextView)
        m_shapeTextView->setPixelsPerLogicalUnit(pixels);
}

// Takes the point in the text view's coordinates, as touchesEnded passes it. The view is placed
// before it takes the focus, so that the point meets the text where it is shown.
void ShapeFrameView::EditShapeTextAtPoint(GraphicsPoint point)
{
    ShapeTextView* view = shapeTextView();
    if (!view || !view->canBecomeFirstResponder())
        return;
    positionShapeTextView();
    // The view keeps a copy of the shape's text as it takes the focus, before any typing can
    // change it.
    view->becomeFirstResponder();
    view->setUserInteractionEnabled(true);
    editing = true;
    didStartEditing();
    view->updateInsertionPointFromPoint(point);
    view->updateCursorPositionWithoutInformingDelegate();
}

void ShapeFrameView::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    AnimatableFrameView::touchesEnded(touches, event);
    if (touches.empty() || !SupportsEmbeddedText() || !shapeOfTextView())
        return;
    UITouch* touch = touches.front();
    // The view has to exist before the touch can be expressed in its coordinates, so a double tap
    // on a shape without text makes one.
    if (touch && touch->tapCount() == 2)
        if (ShapeTextView* view = shapeTextView())
            EditShapeTextAtPoint(touch->locationInView(view));
}

// Called by the text view after it has written its changes back. The redraw is needed because the
// text of a text effect is hidden as soon as editing ends.
void ShapeFrameView::shapeTextViewDidResignFirstResponder(ShapeTextView&)
{
    editing = false;
    didFinishEditing();
    setNeedsDisplay();
}

// Draws the page of the text view straight into the frame's context, carrying over the turn and
// offset that the views hold.
void ShapeFrameView::drawShapeText(GraphicsContext& context)
{
    ShapeTextView* view = m_shapeTextView.get();
    CoreTextPageView* page = view ? view->pageView() : nullptr;
    if (!page || view->isHidden())
        return;
    // A text effect's letters are drawn with the shape; its text shows
    // only while edited.
    if (KelmoGraphicObjectBase* shape = shapeOfTextView(); shape && shape->GetLetterFit() != 0 && !editing)
        return;
    // A transform that cannot be inverted, such as a scale of zero, leaves nothing to see, so the
    // text is skipped.
    const GraphicsTransform toFrame = view->transformToSuperlayer(), toView = page->transformToSuperlayer();
    if (!toFrame.IsInvertible() || !toView.IsInvertible())
        return;
    context.SaveState();
    // Clipped before the transforms are added, so the clip stays square with the frame while the
    // text inside it may be turned.
    if (clipTextToBounds)
        context.ClipToRect(bounds());
    // The frame's transform goes in first and the page's second, so a point on the page is mapped
    // to the view and then to the frame.
    context.ConcatCTM(toFrame);
    context.ConcatCTM(toView);
    page->drawPageInContext(context);
    context.RestoreState();
}

// Gives each measured line a box at the same index; a line without a usable size keeps an empty
// one. A fit of 1 stretches every line to the full width, while other values scale all lines alike
// and centre them.
std::vector<GraphicsRect> ShapeFrameView::LetterLineBoxes(
    GraphicsRect box, const std::vector<GraphicsSize>& measured, int fit)
{
    std::vector<GraphicsRect> out(measured.size());
    if (measured.empty() || !(box.width > 0) || !(box.height > 0) || !std::isfinite(box.width)
        || !std::isfinite(box.height))
        return out;
    auto usable = [](GraphicsSize size) {
        return size.width > 0 && size.height > 0 && std::isfinite(size.width) && std::isfinite(size.height);
    };
    if (fit == 1) {
        // Blank lines count here too: three lines in a box 90 high get bands of 30, and an empty
        // middle line leaves its band free.
        const double band = box.height / double(measured.size());
        for (size_t i = 0; i < measured.size(); ++i)
            if (usable(measured[i]))
                out[i] = { box.x, box.y + band * double(i), box.width, band };
        return out;
    }
    double widest = 0, tall = 0;
    for (const GraphicsSize& size : measured) {
        if (usable(size))
            widest = std::max(widest, size.width);
        tall += usable(size) ? size.height : 0;
    }
    if (!(widest > 0) || !(tall > 0))
        return out;
    // The tighter direction decides. For lines of 200 by 20 and 100 by 20 in a box of 300 by 100,
    // k is min(1.5, 2.5) = 1.5, so the boxes are (0, 20) sized 300 by 30 and (75, 50) sized 150 by
    // 30.
    const double k = std::min(box.width / widest, box.height / tall);
    double y = box.y + (box.height - tall * k) / 2;
    for (size_t i = 0; i < measured.size(); ++i) {
        if (!usable(measured[i]))
            continue;
        const double w = measured[i].width * k, h = measured[i].height * k;
        out[i] = { box.x + (box.width - w) / 2, y, w, h };
        y += h;
    }
    return out;
}

namespace {

// The ink of a line's glyph outlines at baseline ascent, found by filling
// them at twice their size into a scratch picture: the box their pixels
// cover, in the line's units; empty for a line without ink.
GraphicsRect LineInk(const Font& font, std::u16string_view line, double width, double height)
{
    // The margin is in pixels of the scratch picture and leaves room for ink that reaches left of
    // the origin or above the ascent, which would otherwise be cut off and measured too small.
    constexpr double kScale = 2, kMargin = 4;
    const int w = int(std::ceil(width * kScale + 2 * kMargin)), h = int(std::ceil(height * kScale + 2 * kMargin));
    // Bounds the memory for the picture. A line beyond the limits gives an empty box, and
    // drawLetters then leaves it out.
    if (line.empty() || w <= 0 || h <= 0 || w > 20000 || h > 2000)
        return {};
    RefPtr<GraphicsContext> scratch = GraphicsContext::CreateImage(w, h);
    if (!scratch)
        return {};
    // Moved before scaling, so the margin stays 4 pixels and is not doubled.
    scratch->TranslateCTM(kMargin, kMargin);
    scratch->ScaleCTM(kScale, kScale);
    scratch->SetFillColor({ 0, 0, 0, 1 });
    scratch->BeginPath();
    StringDrawing::AddOutlineAtBaseline(*scratch, font, line, { 0, font.ascent() });
    scratch->FillPath();
    const std::vector<GraphicsPixel> pixels = scratch->GetPixels();
    if (pixels.size() != size_t(w) * size_t(h))
        return {};
    int left = w, top = h, right = -1, bottom = -1;
    // A pixel counts as ink when it is at least about half covered, so faint edges do not widen
    // the box.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pixels[size_t(y) * size_t(w) + size_t(x)].alpha > 127) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    // Both edge pixels belong to the ink, hence the added 1: columns 4 to 103 give an x of 0 and a
    // width of 100 / 2 = 50.
    return { (left - kMargin) / kScale, (top - kMargin) / kScale, (right + 1 - left) / kScale,
        (bottom + 1 - top) / kScale };
}

} // namespace

// Draws the text of a text effect as filled outlines. The font, traits and colour at the start of
// the document serve for all of its lines.
void ShapeFrameView::drawLetters(GraphicsContext& context, KelmoGraphicObjectBase& shape)
{
    RefPtr<KelmoDocumentObject> text = QuvAdaptors::embeddedText(shape, false);
    auto* document = text ? DynamicCast<DocumentBase>(text->GetEmbeddedDocument()) : nullptr;
    RefPtr<DocumentPosition> start = document ? document->GetStartPosition() : nullptr;
    CharacterStyle* style = start ? start->GetCharacterStyle() : nullptr;
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    if (!style || !content)
        return;
    RefPtr<String> words = content->GetText();
    if (!words)
        return;
    // One line per paragraph; the last mark ends no line of its own.
    std::vector<std::u16string> lines(1);
    for (char16_t unit : words->View()) {
        if (unit == u'\r' || unit == u'\n' || unit == 0x2029)
            lines.emplace_back();
        else
            lines.back().push_back(unit);
    }
    // Drops every empty line at the end but keeps at least one line. Empty lines in between stay
    // and keep their index.
    while (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    uint32_t traits = 0;
    if (style->GetItalic())
        traits |= 1;
    if (style->GetBold())
        traits |= 2;
    // Measured at a fixed size: the drawing scales it to the box. The
    // letters' ink fills the box, not their line's room above and below.
    constexpr double kMeasureSize = 50;
    const Ref<Font> font = Font::Create(style->GetFontName(), kMeasureSize, traits);
    // The descent is negative below the baseline, so subtracting it adds its depth: 45 and -12
    // make 57.
    const double height = font->ascent() - font->descent();
    std::vector<GraphicsRect> inks;
    std::vector<GraphicsSize> measured;
    for (const std::u16string& line : lines) {
        inks.push_back(LineInk(*font, line, StringDrawing::SizeOnOneLine(*font, line).width, height));
        measured.push_back({ inks.back().width, inks.back().height });
    }
    // The lines, inks, sizes and boxes share one index from here on.
    const std::vector<GraphicsRect> boxes = LetterLineBoxes(GetRectInner(), measured, shape.GetLetterFit());
    const uint32_t color = style->GetTextColor();
    context.SaveState();
    // The colour is packed with red in the top byte and alpha in the lowest: 0xFF000080 is red at
    // about half opacity.
    context.SetFillColor({ (color >> 24 & 0xFF) / 255.0, (color >> 16 & 0xFF) / 255.0, (color >> 8 & 0xFF) / 255.0,
        (color & 0xFF) / 255.0 });
    // All lines go into one path that is filled once, so where letters overlap a translucent
    // colour is not laid on twice.
    context.BeginPath();
    for (size_t i = 0; i < lines.size(); ++i) {
        const GraphicsRect& to = boxes[i];
        // Also keeps the scaling below from dividing by a measured size of zero, since a line
        // without ink has an empty box.
        if (!(to.width > 0) || !(to.height > 0))
            continue;
        context.SaveState();
        // Applied to a point from the last call to the first: the ink's corner goes to the origin,
        // is scaled, then moved to the box. Ink at (2, 10) sized 50 by 20 in a box of 300 by 100
        // at the origin is scaled by 6 and 5, so its far corner (52, 30) lands on (300, 100).
        context.TranslateCTM(to.x, to.y);
        context.ScaleCTM(to.width / measured[i].width, to.height / measured[i].height);
        context.TranslateCTM(-inks[i].x, -inks[i].y);
        StringDrawing::AddOutlineAtBaseline(context, *font, lines[i], { 0, font->ascent() });
        context.RestoreState();
    }
    context.FillPath();
    context.RestoreState();
}

} // namespace kelmo
