#include "App/Classes/Slides/SingleSlideView.h"

#include "App/Classes/SlideBackgroundCache.h"
#include "App/Classes/UI/Frames/GradientHelper.h"
#include "App/Classes/Slides/LaserDotView.h"
#include "App/Classes/UI/Frames/PathAction.h"
#include "App/Classes/UI/Frames/RectangleFrameView.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "App/Classes/UI/Frames/ShapeTextView.h"
#include "Platform/UI/UIApplication.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationGraphicWrapper.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Engine/Presentation/PresentationLimits.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Presentation/SlideBase.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace kelmo {

namespace {

// A slide narrower than this (inches) is taken as the default width.
constexpr double kSmallestSlideWidth = 0.01;

} // namespace

SingleSlideView::SingleSlideView(GraphicsRect frame, double slideWidth, bool playMode)
    : FloatingItemContainerView(frame),
      m_slideWidth(std::isfinite(slideWidth) && slideWidth > kSmallestSlideWidth ? slideWidth : 10.0),
      m_playMode(playMode)
{
    setTopLevelView(true);
    setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    // The window shows the slide on the pixels drawSlideInContext draws it
    // on: text centred in its box lands on a fraction of a pixel. A show's
    // view moves its layers by their builds, whose held ends the aligned
    // backings do not follow: it keeps the layers' own scale.
    setAlignsBackingsToPixels(!playMode);
    // View units per inch: the slide fills the view's width.
    setScaleFactor(frame.width / m_slideWidth);
    if (!playMode) {
        m_observesLaserDot = true;
        NotificationCenter& centre = NotificationCenter::Default();
        centre.AddObserver(this, &kLaserDotMovedNotification(), nullptr, [this](const Notification& posted) {
            GraphicsPoint relative;
            if (LaserDotPoint::Get(posted.UserInfo(), u"point", relative))
                showLaserDotAtRelativePoint(relative);
        });
        centre.AddObserver(
            this, &kLaserDotRemovedNotification(), nullptr, [this](const Notification&) { removeLaserDot(); });
    }
}

RefPtr<SingleSlideView> SingleSlideView::initWithFrame(GraphicsRect frame, double slideWidth)
{
    if (!IsAcceptableRect(frame) || !(frame.width > 0))
        return nullptr;
    return adoptRef(new SingleSlideView(frame, slideWidth, false));
}

RefPtr<SingleSlideView> SingleSlideView::initBasicWithFrame(GraphicsRect frame, double slideWidth)
{
    if (!IsAcceptableRect(frame) || !(frame.width > 0))
        return nullptr;
    return adoptRef(new SingleSlideView(frame, slideWidth, true));
}

SingleSlideView::~SingleSlideView()
{
    if (m_observesLaserDot)
        NotificationCenter::Default().RemoveObserver(this);
    stopLongPressTimer();
    removeAllObjects();
}

void SingleSlideView::setPage(Slide* slide)
{
    if (slide == m_slide.get())
        return;
    removeAllObjects();
    m_slide = slide;
    loadObjectsFromPage();
    updateSubViewsFromObjectPositions();
    setPlayMode(m_playMode);
    setNeedsDisplay();
}

void SingleSlideView::reloadObjectsFromPage()
{
    removeAllObjects();
    loadObjectsFromPage();
    updateSubViewsFromObjectPositions();
    setPlayMode(m_playMode);
    setNeedsDisplay();
}

void SingleSlideView::loadObjectsFromPage()
{
    if (!m_slide)
        return;
    m_numberedCopies.clear();
    const PresentationDocument* deck = m_slide->GetDocument();
    const uint32_t count = m_slide->GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        RefPtr<PresentationGraphicWrapper> entry = m_slide->GetObjectAtIndex(i);
        if (!entry || !entry->IsVisible())
            continue;
        KelmoObjectBase* object = entry->GetGraphic();
        if (!object) {
            KELMO_BASIC_ASSERT(!"officeObject");
            continue;
        }
        m_insertEditable = entry->IsEditable();
        // A master's or layout's slide number shows this slide's, its footer
        // the slide's own where the slide gives one.
        RefPtr<KelmoObjectBase> numbered;
        if (!entry->IsEditable() && deck)
            numbered = PresentationHelper::CopyShowingSlideNumber(
                *object, deck->GetSlideNumber(m_slide.get()), m_slide->GetOwnFooterText());
        if (numbered) {
            m_numberedCopies.push_back(numbered);
            object = numbered.get();
        }
        RefPtr<BaseOfficeDocumentFrameView> frame = insertDorvelObject(object);
        m_insertEditable = true;
        // Only the page's own placeholders prompt: an inherited one (a
        // master's date or number) takes no typing.
        if (auto* rectangle = dynamic_cast<RectangleFrameView*>(frame.get()); rectangle && entry->IsEditable())
            SetupRectangleFramePlaceholderDocument(*rectangle, *entry);
    }
}

RefPtr<BaseOfficeDocumentFrameView> SingleSlideView::insertDorvelObject(KelmoObjectBase* object)
{
    // Members of a group take touches even when the group is inherited.
    const bool editable = m_insertEditable || dynamic_cast<KelmoObjectGroup*>(object);
    const bool kept = std::exchange(m_insertEditable, true);
    RefPtr<BaseOfficeDocumentFrameView> frame = FloatingItemContainerView::insertDorvelObject(object);
    m_insertEditable = kept;
    if (frame) {
        frame->setMayAllowUserInteraction(editable);
        frame->setUserInteractionEnabled(editable && !m_playMode);
    }
    return frame;
}

std::u16string_view SingleSlideView::placeholderPromptKey(int shapeType)
{
    switch (shapeType) {
    case 1: // title
    case 3: // centred title
    case 6: // master title
    case 8: // master centred title
    case 19: // vertical title
        return u"Double tap to add title";
    case 9: // master subtitle
    case 18: // subtitle
        return u"Double tap to add subtitle";
    default:
        return u"Double tap to add text";
    }
}

Ref<String> SingleSlideView::placeholderTextFromGraphicWrapper(const PresentationGraphicWrapper& wrapper)
{
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(wrapper.GetGraphic());
    return Bundle::LocalizedString(placeholderPromptKey(shape ? shape->GetShapeType_() : 0), u"Quv_Localizable");
}

void SingleSlideView::SetupRectangleFramePlaceholderDocument(
    RectangleFrameView& frame, const PresentationGraphicWrapper& wrapper)
{
    // Only a placeholder's frame shows a prompt: for any other shape the
    // copy would be thrown away, and asking for it gives the shape a text.
    if (!frame.placeholderTextView())
        return;
    RefPtr<KelmoDocumentObject> text = wrapper.GetPlaceholderDocument();
    auto* document = text ? DynamicCast<DocumentBase>(text->GetEmbeddedDocument()) : nullptr;
    if (!document)
        return;
    if (!wrapper.IsPlaceholderCustomised()) {
        Ref<String> prompt = placeholderTextFromGraphicWrapper(wrapper);
        if (RefPtr<DocumentPosition> start = document->GetStartPosition())
            document->InsertText(*start, prompt->View());
    }
    // The frame keeps a copy of its own.
    frame.setPlaceholderDocument(*document);
}

void SingleSlideView::setPlayMode(bool on)
{
    m_playMode = on;
    if (on && activeFrameView()) {
        deselectActiveFrame();
        if (m_viewDelegate)
            m_viewDelegate->frameSelectionChanged();
    }
    const FrameList frames = viewObjects();
    for (const Ref<BaseOfficeDocumentFrameView>& frame : frames) {
        frame->setUserInteractionEnabled(!on && frame->mayAllowUserInteraction());
        frame->setNeedsDisplay();
    }
    setNeedsDisplay();
}

KelmoFillStyle* SingleSlideView::backgroundOfSlide(const SlideBase* slide)
{
    // A page that hides its parents' shapes still shows their background:
    // the first page of the chain with a background of its own gives it.
    const SlideBase* page = slide;
    for (uint32_t step = 0; page && step < PresentationLimits::kMaxParentChain; ++step) {
        if (KelmoFillStyle* own = page->GetOwnBackground_())
            return own;
        page = page->GetParentSlide();
    }
    return nullptr;
}

void SingleSlideView::drawSlideBackground(const SlideBase* slide, const GraphicsRect& rect, GraphicsContext& context)
{
    KelmoFillStyle* fill = backgroundOfSlide(slide);
    if (!fill || !IsAcceptableRect(rect) || !(rect.width > 0 && rect.height > 0))
        return;
    if (fill->GetFillType() == KelmoFillStyle::kFillSolid) {
        const uint32_t rgba = fill->GetColor_();
        double opacity = fill->GetOpacity();
        if (!std::isfinite(opacity))
            opacity = 1;
        opacity = std::clamp(opacity, 0.0, 1.0);
        context.SetFillColor(
            { ((rgba >> 24) & 0xFF) / 255.0, ((rgba >> 16) & 0xFF) / 255.0, ((rgba >> 8) & 0xFF) / 255.0, opacity });
        context.FillRect(rect);
        return;
    }
    // A gradient along the outline: the slide's outline is its rectangle.
    if (fill->GetFillType() == KelmoFillStyle::kFillGradient && fill->GetGradient()
        && fill->GetGradient()->GetGradientStyle() == 3) {
        GradientHelper::drawRectangleGradient(context, fill->GetGradient(), rect, 0);
        return;
    }
    // Gradients, pictures and patterns are painted as a shape's fill is,
    // over the slide's rectangle.
    Ref<PathAction> painter = PathAction::object();
    painter->m_rect = rect;
    // View units of a point: a tiled picture keeps its own size.
    const double inches = slide->GetDocument() ? slide->GetDocument()->GetSlideWidth() : 0;
    painter->scaleFactor = std::isfinite(inches) && inches > 0 ? float(rect.width / (inches * 72)) : 1;
    painter->m_bFilling = true;
    painter->m_pFillStyle = fill;
    painter->m_pAdjustPictureStyle = slide->GetAdjustPictureStyle();
    // A picture is decoded and adjusted once for every view that shows it
    // at this many whole points per inch.
    if (fill->GetFillType() == KelmoFillStyle::kFillPicture && std::isfinite(inches) && inches > 0) {
        ImageAttributes1* picture = fill->GetImage();
        if (picture)
            painter->m_pFillImage
                = SlideBackgroundCache::sharedInstance().imageCachedOnSlide(slide, picture, rect.width / inches);
        // No picture, or bytes that do not decode: the slide shows white.
        if (!painter->m_pFillImage)
            return;
        painter->m_pAdjustPictureStyle = nullptr;
    }
    context.SaveState();
    context.BeginPath();
    context.AddRect(rect);
    painter->FillWithFillStyle(context, fill, rect, 0);
    context.BeginPath();
    context.RestoreState();
}

void SingleSlideView::layoutFramesIfNeeded()
{
    layoutIfNeeded();
    // Frames hold frames (tables, diagrams): a worklist, not recursion.
    std::vector<Ref<BaseOfficeDocumentFrameView>> open(viewObjects().begin(), viewObjects().end());
    while (!open.empty()) {
        Ref<BaseOfficeDocumentFrameView> frame = std::move(open.back());
        open.pop_back();
        frame->layoutIfNeeded();
        for (const Ref<BaseOfficeDocumentFrameView>& inner : frame->viewObjects())
            open.push_back(inner);
    }
}

void SingleSlideView::fitScaleToWidth()
{
    const double scale = bounds().width / m_slideWidth;
    if (!std::isfinite(scale) || !(scale > 0) || std::fabs(scale - getScaleFactor()) < 1e-9)
        return;
    setScaleFactor(scale);
    updateSubViewsFromObjectPositions();
    setNeedsDisplay();
}

GraphicsRect SingleSlideView::slideRect() const
{
    const GraphicsRect all = bounds();
    const PresentationDocument* deck = m_slide ? m_slide->GetDocument() : nullptr;
    const double inches = deck ? deck->GetSlideHeight() : 0;
    const double height = inches * (all.width / m_slideWidth);
    if (!std::isfinite(height) || !(height > 0))
        return all;
    return { all.x, all.y, all.width, std::min(all.height, height) };
}

void SingleSlideView::drawBackgroundInContext(GraphicsContext& context)
{
    context.SaveState();
    context.SetFillColor({ 1, 1, 1, 1 });
    context.FillRect(bounds());
    if (m_slide)
        drawSlideBackground(m_slide.get(), slideRect(), context);
    context.RestoreState();
}

void SingleSlideView::drawRect(const GraphicsRect&)
{
    if (GraphicsContext* context = GraphicsContext::GetCurrent())
        drawBackgroundInContext(*context);
}

void SingleSlideView::drawSlideInContext(GraphicsContext& context)
{
    layoutFramesIfNeeded();
    drawBackgroundInContext(context);
    drawFramesInContext(context);
}

} // namespace kelmo

namespace kelmo {

namespace {

// The shape text view of this slide that is being typed into; none.
ShapeTextView* EditingTextView(SingleSlideView& slide)
{
    auto* text = dynamic_cast<ShapeTextView*>(UIApplication::firstResponder());
    return text && text->isDescendantOfView(slide) ? text : nullptr;
}

} // namespace

void SingleSlideView::applyUnsavedChanges()
{
    Ref<SingleSlideView> keep(*this);
    if (ShapeTextView* text = EditingTextView(*this)) {
        text->resignFirstResponder();
        if (m_viewDelegate)
            m_viewDelegate->contentChangedInSingleSlideView(*this);
    }
}

void SingleSlideView::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    Ref<SingleSlideView> keep(*this);
    if (m_playMode && m_observesLaserDot) {
        m_showingLaserDot = false;
        stopLongPressTimer();
        NotificationCenter::Default().Post(kLaserDotRemovedNotification(), this);
    }
    const bool editing = EditingTextView(*this);
    FloatingItemContainerView::touchesEnded(touches, event);
    // A tap on the slide outside the shape ends its editing (the slide
    // itself does not take the keys from it).
    if (ShapeTextView* text = EditingTextView(*this))
        text->resignFirstResponder();
    if (editing && !EditingTextView(*this)) {
        if (m_viewDelegate)
            m_viewDelegate->contentChangedInSingleSlideView(*this);
    }
    if (m_viewDelegate)
        m_viewDelegate->frameSelectionChanged();
}

void SingleSlideView::shapeTextWritten(KelmoGraphicObjectBase& shape, Object& before)
{
    if (m_viewDelegate)
        m_viewDelegate->shapeTextChangedInSingleSlideView(*this, shape, before);
}

void SingleSlideView::frameViewWasSelected(BaseOfficeDocumentFrameView* frame)
{
    FloatingItemContainerView::frameViewWasSelected(frame);
    if (m_viewDelegate)
        m_viewDelegate->frameSelectionChanged();
}

void SingleSlideView::framePositionModified(BaseOfficeDocumentFrameView* frame)
{
    FloatingItemContainerView::framePositionModified(frame);
    if (m_viewDelegate)
        m_viewDelegate->contentChangedInSingleSlideView(*this);
}

} // namespace kelmo
