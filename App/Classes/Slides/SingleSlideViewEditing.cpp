// The slide view's edits of its slide: objects inserted from a template or
// a picture, restacking, the selection's kind for the format button, the
// drags the rulers follow and the slide's own menu.

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/Slides/SingleSlideView.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/UI/Canvas/ImageAttributesImage.h"
#include "App/Classes/UI/Frames/ChartFrameView.h"
#include "App/Classes/UI/Frames/ImageFrameView.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Shapes/DorvelEllipse.h"
#include "Engine/OfficeDocument/Shapes/DorvelPolygon.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/UI/UIImage.h"
#include "Platform/UI/UIMenuController.h"
#include "Platform/UI/UIScrollView.h"

#include <algorithm>

namespace kelmo {

GraphicsPoint SingleSlideView::GetAppropriatePositionForNewObject() const
{
    // The centre is in view units, not inches; insertDorvelObjectFromObject and
    // makeImageFrameAtPoint convert it with LogicalUnitFromUnit before it reaches the slide.
    const GraphicsRect b = bounds();
    return { b.x + b.width / 2, b.y + b.height / 2 };
}

// Chooses the slide's factory method by the template's run-time type, then copies the template
// onto the new object. A kind that matches no branch, or a view with no slide, gives null and
// leaves the slide as it was.
KelmoObjectBase* SingleSlideView::AddObjectToSlide(KelmoObjectBase& object)
{
    Slide* slide = m_slide.get();
    if (!slide)
        return nullptr;
    KelmoObjectBase* made = nullptr;
    // First match: a picture and a callout are kinds of complex shape.
    if (dynamic_cast<KelmoLine*>(&object))
        made = slide->NewLine(0, 0, 0, 0);
    else if (auto* image = dynamic_cast<KelmoImage*>(&object)) {
        // A picture reaches the file's parts only with its bytes.
        ImageAttributes1* picture = image->GetImageAttributes();
        if (picture && picture->GetData()) {
            // The slide is handed a clone, so the template keeps its own attributes object.
            Ref<ImageAttributes1> own = picture->Clone();
            made = slide->NewImageWithDataEx(0, 0, 0, 0, own.get());
        } else {
            made = slide->NewImage(0, 0, 0, 0);
        }
    } else if (dynamic_cast<DorvelRectangle*>(&object))
        made = slide->NewRectangle(0, 0, 0, 0);
    else if (auto* triangle = dynamic_cast<DorvelTriangle*>(&object))
        made = triangle->GetIsRightTriangle() ? slide->NewRightAngledTriangle(0, 0, 0, 0, true)
                                              : slide->NewIsoscelesTriangle(0, 0, 0, 0);
    else if (auto* polygon = dynamic_cast<DorvelPolygon*>(&object))
        made = slide->NewPolygon(0, 0, 0, 0, polygon->GetSides());
    else if (dynamic_cast<DorvelEllipse*>(&object))
        made = slide->NewEllipse(0, 0, 0, 0);
    else if (auto* complex = dynamic_cast<KelmoComplexShape*>(&object))
        made = slide->NewComplexShape_(0, 0, 0, 0, complex->GetPresetShapeType());
    // The template is the receiver and the new object the argument. The factories above were given
    // zeros for position and size, so the template must have its extent and insets set before this
    // call.
    if (made)
        object.Copy(*made);
    return made;
}

// Sizes the caller's template in place, has AddObjectToSlide make the slide's object from it, then
// gives that object a frame and selects it. The template therefore keeps the new extent and insets
// afterwards.
RefPtr<BaseOfficeDocumentFrameView> SingleSlideView::insertDorvelObjectFromObject(KelmoObjectBase* object)
{
    if (!object || !m_slide || m_playMode)
        return nullptr;
    const GraphicsPoint centre = GetAppropriatePositionForNewObject();
    // From here on the numbers are inches. In a view 1000 units wide at 100 units per inch,
    // frameWidth is 10, so a plain shape is a 2.5 inch square and a picture is 5 inches wide.
    const double cx = LogicalUnitFromUnit(centre.x), cy = LogicalUnitFromUnit(centre.y);
    const double frameWidth = LogicalUnitFromUnit(frame().width);
    double w = frameWidth / 4, h = w;
    if (auto* image = dynamic_cast<KelmoImage*>(object)) {
        w = frameWidth / 2;
        h = w;
        // The stored sides are signed 16-bit: one not positive (none given,
        // or a side past 32,767 pixels) gives the decoded picture's aspect,
        // and a square when it does not decode.
        if (ImageAttributes1* attributes = image->GetImageAttributes()) {
            const int pw = attributes->m_uiOriginalWidth, ph = attributes->m_uiOriginalHeight;
            if (pw > 0 && ph > 0) {
                // The width stays fixed and the height follows the aspect: 1600 by 900 pixels at a
                // width of 5 inches gives 2.8125 inches.
                h = w * double(ph) / double(pw);
            } else if (RefPtr<UIImage> decoded = imageWithImageAttributes(attributes, 1)) {
                const GraphicsImage& pixels = decoded->GetCGImage();
                if (pixels.GetWidth() > 0 && pixels.GetHeight() > 0)
                    h = w * double(pixels.GetHeight()) / double(pixels.GetWidth());
            }
        }
    }
    const double left = cx - w / 2, top = cy - h / 2;
    // SetExtent takes two corners (left, top, right, bottom), unlike NewImageWithDataEx below,
    // which is passed a width and a height.
    object->SetExtent(left, top, left + w, top + h);
    QuvAdaptors::applyDefaultInset(*object);
    KelmoObjectBase* made = AddObjectToSlide(*object);
    if (!made)
        return nullptr;
    // insertDorvelObject reads this flag, which otherwise holds the value for the entry last
    // loaded. Without the reset a new object's frame could ignore touches.
    m_insertEditable = true;
    RefPtr<BaseOfficeDocumentFrameView> frameView = insertDorvelObject(made);
    if (frameView)
        setActiveFrameView(frameView.get());
    return frameView;
}

RefPtr<BaseOfficeDocumentFrameView> SingleSlideView::insertImage(const UIImage& image)
{
    // Play mode is refused here because makeImageFrameAtPoint does not check it.
    if (!m_slide || m_playMode)
        return nullptr;
    RefPtr<BaseOfficeDocumentFrameView> frameView = makeImageFrameAtPoint(GetAppropriatePositionForNewObject(), image);
    if (frameView)
        setActiveFrameView(frameView.get());
    return frameView;
}

// Takes point as the picture's centre in view units. It encodes the bitmap as PNG, adds it to the
// slide as a picture object and returns that object's frame without selecting it.
RefPtr<BaseOfficeDocumentFrameView> SingleSlideView::makeImageFrameAtPoint(GraphicsPoint point, const UIImage& image)
{
    Slide* slide = m_slide.get();
    const GraphicsImage& bitmap = image.GetCGImage();
    if (!slide || bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0)
        return nullptr;
    // Points at the view's scale, no wider than half the view.
    const double zoom = UnitFromLogicalUnit(1) / 72;
    // One pixel counts as one point, 1/72 inch. At 144 view units per inch zoom is 2, so 300 by
    // 200 pixels become 600 by 400 units; in a view 1000 wide that is cut to 500 by about 333.
    double w = bitmap.GetWidth() * zoom, h = bitmap.GetHeight() * zoom;
    if (w > frame().width / 2) {
        // The height is scaled first because the ratio needs the width from before the cut.
        h *= frame().width / 2 / w;
        w = frame().width / 2;
    }
    std::vector<uint8_t> png = ImageDecoder::EncodePNG(bitmap);
    // Encoding comes before anything is added to the slide, so a failure here leaves the slide
    // unchanged.
    if (png.empty())
        return nullptr;
    Ref<ImageAttributes1> attributes = ImageAttributes1::Create();
    attributes->SetData(Data::Create(std::move(png)).get());
    attributes->m_type = ImageAttributes1::kImagePNG;
    // Sides past 32,767 wrap to negative in the signed field: 40,000 is stored as -25,536.
    // insertDorvelObjectFromObject treats such a value as unknown and measures the decoded picture
    // instead.
    attributes->m_uiOriginalWidth = int16_t(uint16_t(std::clamp(bitmap.GetWidth(), 0, 65535)));
    attributes->m_uiOriginalHeight = int16_t(uint16_t(std::clamp(bitmap.GetHeight(), 0, 65535)));
    KelmoObjectBase* made = slide->NewImageWithDataEx(LogicalUnitFromUnit(point.x - w / 2),
        LogicalUnitFromUnit(point.y - h / 2), LogicalUnitFromUnit(w), LogicalUnitFromUnit(h), attributes.get());
    auto* picture = dynamic_cast<KelmoGraphicObjectBase*>(made);
    if (!picture)
        return nullptr;
    KelmoLineStyle* line = picture->GetLineStyle();
    // A picture's records start without a line: the thin black one is
    // turned on, or a PPT keeps none.
    line->SetHasLine(true);
    line->SetColor(0x000000FF);
    line->SetThickness(0);
    line->SetStyle(0);
    m_insertEditable = true;
    return addImageFrameFromDorvelImage(made);
}

void SingleSlideView::SetObjectZOrder(uint32_t index, KelmoObjectBase* object)
{
    // Only the slide is told of the new order; this method does not itself restack the view's
    // frames.
    if (m_slide && object)
        m_slide->SetObjectZOrder(object, index);
}

void SingleSlideView::frameViewShouldBeRemoved(BaseOfficeDocumentFrameView& frame)
{
    // Both references last until the method returns, since removing the frame or the delegate's
    // reaction could otherwise release the frame or this view while still in use.
    Ref<SingleSlideView> keep(*this);
    Ref<BaseOfficeDocumentFrameView> held(frame);
    // Only an object of the slide's own tree leaves it: a member of a
    // master's group shown here stays the master's.
    KelmoObjectBase* object = frame.GetDorvelObjectBase();
    KelmoObjectGroup* own = m_slide ? m_slide->GetTopLevelObjects() : nullptr;
    bool owned = false;
    const Object* parent = object ? object->GetParent() : nullptr;
    // Climbs from the object's parent towards the slide's top-level group, so a member of a nested
    // group counts as owned too. The depth limit ends the walk even if the parent chain loops.
    for (uint32_t depth = 0; parent && own && depth < 4096; ++depth) {
        if (parent == own) {
            owned = true;
            break;
        }
        auto* up = DynamicCast<KelmoObjectBase>(const_cast<Object*>(parent));
        parent = up ? up->GetParent() : nullptr;
    }
    // The object is deleted while its frame still exists; the base class then removes the frame.
    // An object that is not owned loses only its frame, and the content change is still reported.
    if (owned)
        m_slide->DeleteObject(object);
    FloatingItemContainerView::frameViewShouldBeRemoved(frame);
    contentChanged();
}

void SingleSlideView::contentChanged()
{
    // Scrolling comes first, so the delegate is called with the scroll offset already set.
    scrollActiveObjectIntoView();
    if (m_viewDelegate)
        m_viewDelegate->contentChangedInSingleSlideView(*this);
}

void SingleSlideView::scrollActiveObjectIntoView()
{
    auto* shape = dynamic_cast<ShapeFrameView*>(activeFrameView());
    ShapeTextView* text = shape ? shape->madeShapeTextView() : nullptr;
    DocumentInfo* info = text ? text->documentInfo() : nullptr;
    UIScrollView* container = getTopLevelViewContainer();
    UIView* holder = superview();
    if (!info || !container || !holder)
        return;
    // The start of the selection stands for the caret, so a long selection is followed by its
    // first line.
    const DocumentPosition* start = info->GetSelectionRange().GetStart();
    if (!start)
        return;
    // The part of the holder left free: a holder 700 high with 300 covered leaves 400.
    const double visible = holder->frame().height - m_combinedKeyboardAndToolbarHeight;
    const double lineHeight = text->TextUnitsToPixels(info->lineHeightAtDocumentPosition(*start, true));
    const GraphicsPoint caret = text->convertPointToView(text->pointFromDocumentPosition(*start, true), container);
    const GraphicsPoint offset = container->contentOffset();
    // The caret is in the scroll view's content coordinates, so the offset is taken off to get its
    // place on screen. A caret at 520 with a line height of 20 and an offset of 50 has its bottom
    // at 490.
    const double bottom = caret.y + lineHeight - offset.y;
    // The finite checks keep an infinite or NaN measurement from becoming a scroll offset.
    if (!std::isfinite(bottom) || !std::isfinite(visible) || !(bottom > visible))
        return;
    // Continuing the example with 400 visible, the offset goes from 50 to 50 + 90 + 20 = 160,
    // which puts the line's bottom at 380.
    container->setContentOffset({ offset.x, offset.y + (bottom - visible) + 20 }, m_allowScrollAnimations);
}

bool SingleSlideView::shapeSelected() const
{
    // With no active frame the cast of a null pointer gives null, so this and the similar tests
    // below answer false.
    return dynamic_cast<ShapeFrameView*>(activeFrameView()) != nullptr;
}

bool SingleSlideView::chartSelected() const
{
    return dynamic_cast<ChartFrameView*>(activeFrameView()) != nullptr;
}

bool SingleSlideView::imageSelected() const
{
    return dynamic_cast<ImageFrameView*>(activeFrameView()) != nullptr;
}

bool SingleSlideView::textSelected() const
{
    auto* shape = dynamic_cast<ShapeFrameView*>(activeFrameView());
    // Stricter than shapeSelected: the shape's text view must already have been made and hold the
    // keyboard focus.
    return shape && shape->madeShapeTextView() && shape->madeShapeTextView()->isFirstResponder();
}

bool SingleSlideView::answersFrameMessage(FrameDelegateMessage message) const
{
    // Drag messages are answered only while editing; the other kinds are left to the base class.
    if (message == FrameDelegateMessage::kDownOnDraggable || message == FrameDelegateMessage::kUpOnDraggable)
        return !m_playMode;
    return FloatingItemContainerView::answersFrameMessage(message);
}

void SingleSlideView::downOnDraggable(BaseOfficeDocumentFrameView* frame)
{
    if (frame && m_viewDelegate && !m_playMode)
        m_viewDelegate->downOnDraggableInSingleSlideView(*this, *frame);
}

void SingleSlideView::upOnDraggable(BaseOfficeDocumentFrameView* frame)
{
    if (frame && m_viewDelegate && !m_playMode)
        m_viewDelegate->upOnDraggableInSingleSlideView(*this, *frame);
}

void SingleSlideView::showMenuAtPoint(GraphicsPoint point)
{
    if (m_playMode || !m_slide)
        return;
    // Kept because the menu item runs later and setBackground takes no argument; it reads the
    // place from here.
    m_lastMenuPoint = point;
    UIMenuController& menu = UIMenuController::sharedMenuController();
    menu.setMenuItems({ UIMenuItem::itemWithTitle(
        Bundle::LocalizedString(u"Set background", u"Quv_Localizable")->UTF8(), "setBackground") });
    menu.setTargetRect({ point.x, point.y, 0, 0 }, this);
    // The menu finds its actions through the responder chain, so the view takes first responder
    // before the menu is shown; canPerformAction then offers the item.
    becomeFirstResponder();
    menu.setMenuVisible(true, false);
    menu.showCallout();
}

void SingleSlideView::setBackground()
{
    // Passes an empty rectangle at the stored menu point, in this view's coordinates; without a
    // delegate or in play mode nothing happens.
    if (m_viewDelegate && !m_playMode)
        m_viewDelegate->showSlideBackgroundChooserAtRect({ m_lastMenuPoint.x, m_lastMenuPoint.y, 0, 0 });
}

bool SingleSlideView::canPerformAction(const std::string& action, Object*)
{
    return action == "setBackground" && !m_playMode;
}

bool SingleSlideView::performAction(const std::string& action, Object* sender)
{
    // Other actions still go to the base class here, although canPerformAction refuses them for
    // the menu.
    if (action != "setBackground")
        return FloatingItemContainerView::performAction(action, sender);
    setBackground();
    return true;
}

} // namespace kelmo
