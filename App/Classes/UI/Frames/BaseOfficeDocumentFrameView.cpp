/*
 * Shows one document object as a movable, resizable and rotatable view, and can also hold
 * sub-frames and act as their delegate. A frame's view rectangle is its object's rectangle in view
 * units, widened by a margin and measured with the transform cleared. Touches record a start
 * state, change the view or a handle as they move, then report and clear that state at the end. A
 * moved view is written back to its object through the delegate's framePositionModified, while
 * updateFrameFromObject carries the object's extent to the view. m_viewObjects holds the
 * sub-frames, and the first entry of m_selectedObjects is the active one.
 */
#include "App/Classes/UI/Frames/BaseOfficeDocumentFrameView.h"
#include "App/Classes/UI/Frames/FloatingItemContainerView.h"

#include "App/Classes/iPhone/DrawingHelpers.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Engine/OfficeDocument/Drawing/HandleBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoDiagram.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIMenuController.h"
#include "Platform/UI/UIScrollView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelmo {

namespace {

constexpr double kPi = std::numbers::pi;

// The top-level chain is walked, not recursed; a parent link set by hand
// into a loop stops here.
constexpr int kMaximumFrameDepth = 256;

// NaN, the infinities and values beyond kMaximumCoordinate on either side are refused. Negative
// values within the limit pass, so a rectangle with a negative width still counts as acceptable.
bool IsUsable(double value)
{
    return std::isfinite(value) && std::fabs(value) <= BaseOfficeDocumentFrameView::kMaximumCoordinate;
}

bool IsUsablePoint(GraphicsPoint p)
{
    return IsUsable(p.x) && IsUsable(p.y);
}

// The centre stays put while each side moves out by the amount: { 10, 10, 100, 50 } widened by 5
// gives { 5, 5, 110, 60 }.
GraphicsRect Widen(GraphicsRect r, double by)
{
    return { r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by };
}

// The offsets of CGPointOffset are single-precision values.
GraphicsPoint PointOffset(GraphicsPoint p, double dx, double dy)
{
    return { p.x + static_cast<float>(dx), p.y + static_cast<float>(dy) };
}

bool Contains(const BaseOfficeDocumentFrameView::FrameList& list, const BaseOfficeDocumentFrameView* frame)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& f) { return f.get() == frame; });
}

// Appends the members that are not groups, depth first. A nested group adds its own leaves but not
// itself, and the depth limit ends the recursion if groups contain each other in a loop.
void AddGroupLeaves(const KelmoObjectGroup& group, std::vector<const KelmoObjectBase*>& leaves, int depth)
{
    const Array* members = group.GetSubObjects();
    if (!members || depth > kMaximumFrameDepth)
        return;
    for (const RefPtr<Object>& member : members->Elements()) {
        // A group is itself a KelmoObjectBase, so it has to be tested for first; in the other
        // order nested groups would be listed as leaves and never opened.
        if (const auto* sub = DynamicCast<KelmoObjectGroup>(member.get()))
            AddGroupLeaves(*sub, leaves, depth + 1);
        else if (const auto* object = DynamicCast<KelmoObjectBase>(member.get()))
            leaves.push_back(object);
    }
}

// The group a move of the object drags along: its group, or its diagram's
// shapes group.
KelmoObjectGroup* MovingGroupOf(const KelmoObjectBase* object)
{
    Object* parent = object ? object->GetParent() : nullptr;
    if (auto* group = DynamicCast<KelmoObjectGroup>(parent))
        return group;
    if (auto* diagram = DynamicCast<KelmoDiagram>(parent))
        return diagram->GetGroup();
    return nullptr;
}

} // namespace

// Gives the direction from the first point to the second as an angle from 0 up to 2 pi. With y
// growing downwards, 0 is straight up and the angle grows clockwise. For (0, 10) and (10, 0), dx
// is -10 and dy is 10, so r is atan(1) and the result is pi / 4.
double AngleFromPoints(double x1, double y1, double x2, double y2)
{
    const double dx = x1 - x2, dy = y1 - y2;
    // The two axis cases are settled first, which keeps a zero dy out of the division below. Two
    // equal points land here and give 0.
    if (dx == 0)
        return dy < 0 ? kPi : 0;
    if (dy == 0)
        return dx < 0 ? kPi / 2 : 3 * kPi / 2;
    // r is the acute angle to the vertical; the signs of dx and dy then place it in one of four
    // quadrants. With both points swapped in the example above, dx is 10 and dy is -10, which
    // gives pi + pi / 4.
    const double r = std::atan(std::fabs(dx) / std::fabs(dy));
    if (dx > 0)
        return dy < 0 ? kPi + r : 2 * kPi - r;
    return dy > 0 ? r : kPi - r;
}

// ---- Construction ----

bool BaseOfficeDocumentFrameView::IsAcceptableRect(const GraphicsRect& rect)
{
    return IsUsable(rect.x) && IsUsable(rect.y) && IsUsable(rect.width) && IsUsable(rect.height);
}

RefPtr<BaseOfficeDocumentFrameView> BaseOfficeDocumentFrameView::initWithFrame(GraphicsRect frame)
{
    if (!IsAcceptableRect(frame))
        return nullptr;
    return adoptRef(new BaseOfficeDocumentFrameView(frame));
}

BaseOfficeDocumentFrameView::BaseOfficeDocumentFrameView(GraphicsRect frame) : UIView(frame)
{
    // The view covers more than the object, since the margin surrounds it, so it has to let what
    // lies beneath show through.
    setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    setOpaque(false);
    // UIKit hands a view just the first finger unless this is on, and the rotation in touchesBegan
    // needs two.
    setMultipleTouchEnabled(true);
}

BaseOfficeDocumentFrameView::~BaseOfficeDocumentFrameView()
{
    // Sub-frames may be held elsewhere and outlive this frame, so their parent and delegate links
    // to it are cut first. The timers go next because their callbacks capture this.
    removeAllObjects();
    stopDraggingTimer();
    stopSelectionTimer();
    m_selectedObjects.clear();
    m_dorvelItem = nullptr;
}

void BaseOfficeDocumentFrameView::setDelegate(BaseOfficeDocumentFrameViewDelegate* delegate)
{
    // Setting the same delegate again must not cancel a pending selection or long press. A real
    // change does, so that a touch begun under the old delegate is not reported to the new one.
    if (delegate == m_delegate)
        return;
    stopDraggingTimer();
    stopSelectionTimer();
    m_delegate = delegate;
}

// Keeps the first of any duplicates and the order given. The order matters because activeFrameView
// takes the front entry.
void BaseOfficeDocumentFrameView::setSelectedObjects(FrameList frames)
{
    m_selectedObjects.clear();
    for (Ref<BaseOfficeDocumentFrameView>& frame : frames) {
        if (!Contains(m_selectedObjects, frame.get()))
            m_selectedObjects.push_back(std::move(frame));
    }
}

void BaseOfficeDocumentFrameView::setDorvelItem(KelmoObjectBase* object)
{
    // A dragged handle belongs to the object it was found on, so it is dropped as soon as another
    // object is shown.
    if (object != m_dorvelItem.get())
        m_pDraggedHandle = nullptr;
    m_dorvelItem = object;
}

KelmoObjectBase* BaseOfficeDocumentFrameView::GetActiveDorvelObject() const
{
    BaseOfficeDocumentFrameView* active = activeFrameView();
    return active ? active->dorvelItem() : nullptr;
}

// ---- Sub-frames ----

void BaseOfficeDocumentFrameView::addFrame(BaseOfficeDocumentFrameView& frame)
{
    // A frame of ours is only moved to the top, never listed twice.
    const bool ours = frame.parentFrame() == this && Contains(m_viewObjects, &frame);
    // When the view tree refuses the frame, the list and the parent link stay as they were.
    if (!addSubview(frame))
        return;
    // A frame already listed keeps its index even though its view moves to the top, so indices
    // handed out earlier still name the same frame.
    if (!ours)
        m_viewObjects.push_back(Ref<BaseOfficeDocumentFrameView>(frame));
    frame.setParentFrame(this);
    frame.SetInitialFrame();
}

void BaseOfficeDocumentFrameView::RemoveFrame(BaseOfficeDocumentFrameView& frame)
{
    // The list may own the last reference, and the frame is still used after being erased from it.
    Ref<BaseOfficeDocumentFrameView> keep(frame);
    m_viewObjects.erase(
        std::remove_if(m_viewObjects.begin(), m_viewObjects.end(), [&](const auto& f) { return f.get() == &frame; }),
        m_viewObjects.end());
    m_selectedObjects.erase(std::remove_if(m_selectedObjects.begin(), m_selectedObjects.end(),
                                [&](const auto& f) { return f.get() == &frame; }),
        m_selectedObjects.end());
    if (frame.superview() == this)
        frame.removeFromSuperview();
    // A frame taken away mid-touch keeps no gesture, and no link to us.
    frame.resetTouchState();
    if (frame.parentFrame() == this)
        frame.setParentFrame(nullptr);
    if (frame.delegate() == this)
        frame.setDelegate(nullptr);
}

void BaseOfficeDocumentFrameView::frameViewShouldBeRemoved(BaseOfficeDocumentFrameView& frame)
{
    // Beyond what RemoveFrame does, the whole selection is emptied, not just the entry of the
    // removed frame.
    RemoveFrame(frame);
    m_selectedObjects.clear();
}

void BaseOfficeDocumentFrameView::removeAllObjects()
{
    // Works on a copy, which keeps the frames alive and the loop valid if willBeRemovedFromParent
    // changes m_viewObjects.
    const FrameList frames = m_viewObjects;
    // Topmost first, so each leaves the top of the view tree.
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        const Ref<BaseOfficeDocumentFrameView>& frame = *it;
        frame->willBeRemovedFromParent();
        if (frame->superview())
            frame->removeFromSuperview();
        frame->resetTouchState();
        if (frame->parentFrame() == this)
            frame->setParentFrame(nullptr);
        if (frame->delegate() == this)
            frame->setDelegate(nullptr);
    }
    m_viewObjects.clear();
    m_selectedObjects.clear();
}

// Finds the first sub-frame showing the object. On a miss, or for a null object, the index is set
// to the list's size, which is one past the last valid position. The index pointer may be null.
BaseOfficeDocumentFrameView* BaseOfficeDocumentFrameView::documentFrameViewFromKelmoObject(
    const KelmoObjectBase* object, size_t* index) const
{
    for (size_t i = 0; i < m_viewObjects.size(); ++i) {
        if (object && m_viewObjects[i]->dorvelItem() == object) {
            if (index)
                *index = i;
            return m_viewObjects[i].get();
        }
    }
    if (index)
        *index = m_viewObjects.size();
    return nullptr;
}

// For a plain object this gives at most one frame; for a group it gives the frames of the group
// and of its leaves at any nesting level up to the depth limit. The indices run parallel to the
// result, both in list order. If group G holds A and a nested group holding B, and the frames show
// B, C, A, the result is the frames of B and A with indices 0 and 2.
BaseOfficeDocumentFrameView::FrameList BaseOfficeDocumentFrameView::documentFrameViewsFromKelmoObject(
    const KelmoObjectBase* object, std::vector<size_t>* indices) const
{
    FrameList found;
    if (indices)
        indices->clear();
    if (!object)
        return found;
    std::vector<const KelmoObjectBase*> wanted { object };
    const auto* group = DynamicCast<KelmoObjectGroup>(object);
    if (group)
        AddGroupLeaves(*group, wanted, 0);
    for (size_t i = 0; i < m_viewObjects.size(); ++i) {
        const KelmoObjectBase* shown = m_viewObjects[i]->dorvelItem();
        if (!shown || std::find(wanted.begin(), wanted.end(), shown) == wanted.end())
            continue;
        found.push_back(m_viewObjects[i]);
        if (indices)
            indices->push_back(i);
        // A single object is taken to have one frame, so the search ends at the first match. A
        // group has to go through the whole list.
        if (!group)
            break;
    }
    return found;
}

// Matches the listed objects themselves and does not open groups. The result follows the order of
// the sub-frames, not that of the objects passed in.
BaseOfficeDocumentFrameView::FrameList BaseOfficeDocumentFrameView::documentFrameViewsFromKelmoObjects(
    const std::vector<const KelmoObjectBase*>& objects) const
{
    FrameList found;
    for (const Ref<BaseOfficeDocumentFrameView>& frame : m_viewObjects) {
        if (frame->dorvelItem() && std::find(objects.begin(), objects.end(), frame->dorvelItem()) != objects.end())
            found.push_back(frame);
    }
    return found;
}

// Indices out of range are skipped, so the result can be shorter than the input and positions need
// not correspond. A frame without an object adds a null entry, which callers have to expect.
std::vector<KelmoObjectBase*> BaseOfficeDocumentFrameView::kelmoObjectsAtIndices(
    const std::vector<int64_t>& indices) const
{
    std::vector<KelmoObjectBase*> objects;
    for (int64_t i : indices) {
        if (i >= 0 && static_cast<uint64_t>(i) < m_viewObjects.size())
            objects.push_back(m_viewObjects[static_cast<size_t>(i)]->dorvelItem());
    }
    return objects;
}

KelmoObjectBase* BaseOfficeDocumentFrameView::kelmoObjectAtIndex(size_t index) const
{
    if (index >= m_viewObjects.size()) {
        BasicAssertFailed("index < viewObjects.count", __FILE_NAME__, __LINE__, __func__);
        return nullptr;
    }
    return m_viewObjects[index]->dorvelItem();
}

// ---- Geometry ----

double BaseOfficeDocumentFrameView::GetFrameMargin(double) const
{
    return kFrameMargin;
}

// Just frame type 1 has a header. At scale 1.5 it is 45 units high on the pad and 30 elsewhere.
double BaseOfficeDocumentFrameView::GetFrameHeaderHeight(int32_t type, double scale)
{
    if (type != 1)
        return 0;
    return (IsIPadTarget() ? 30 : 20) * scale;
}

// Turns the object's edges from logical units into a view rectangle of origin and size. At scale
// 2, an extent of left 10, top 20, right 110, bottom 70 becomes { 20, 40, 200, 100 }. A null
// object gives an empty rectangle.
GraphicsRect BaseOfficeDocumentFrameView::GetObjectBaseRect(KelmoObjectBase* object)
{
    if (!object)
        return {};
    double l = 0, t = 0, r = 0, b = 0;
    object->GetDisplayExtent(&l, &t, &r, &b);
    l = UnitFromLogicalUnit(l);
    t = UnitFromLogicalUnit(t);
    r = UnitFromLogicalUnit(r);
    b = UnitFromLogicalUnit(b);
    return { l, t, r - l, b - t };
}

// The inverse of GetObjectBaseRect: { 20, 40, 200, 100 } at scale 2 is stored as the edges 10, 20,
// 110, 70. An unusable rectangle leaves the object unchanged.
void BaseOfficeDocumentFrameView::SetObjectBaseRect(KelmoObjectBase* object, GraphicsRect rect)
{
    if (!object || !IsAcceptableRect(rect))
        return;
    const double x = LogicalUnitFromUnit(rect.x), y = LogicalUnitFromUnit(rect.y);
    const double w = LogicalUnitFromUnit(rect.width), h = LogicalUnitFromUnit(rect.height);
    // Dividing by a zero scale gives an infinity or NaN. One sum tests the four values at once,
    // since a non-finite term cannot be cancelled: opposite infinities add up to NaN.
    if (!std::isfinite(x + y + w + h))
        return;
    object->SetDisplayExtent(x, y, x + w, y + h);
}

// Computes the box around the group's direct members. { 0, 0, 10, 10 } and { 20, 5, 10, 10 } give
// { 0, 0, 30, 15 }. A null group, or one without usable members, gives an empty rectangle.
GraphicsRect BaseOfficeDocumentFrameView::GetObjectBaseRectFromSubObjects(const KelmoObjectGroup* group)
{
    const Array* members = group ? group->GetSubObjects() : nullptr;
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const RefPtr<Object>& member : members ? members->Elements() : std::vector<RefPtr<Object>> {}) {
        auto* object = DynamicCast<KelmoObjectBase>(member.get());
        if (!object)
            continue;
        // Standardized first, as a member with negative width or height would otherwise put its
        // right edge left of its origin and spoil the minimum and maximum.
        const GraphicsRect r = GetObjectBaseRect(object).Standardized();
        // The first member seeds the bounds. Starting from the zeros instead would pull the box to
        // the origin for a group that lies away from it.
        minX = any ? std::min(minX, r.x) : r.x;
        minY = any ? std::min(minY, r.y) : r.y;
        maxX = any ? std::max(maxX, r.x + r.width) : r.x + r.width;
        maxY = any ? std::max(maxY, r.y + r.height) : r.y + r.height;
        any = true;
    }
    return any ? GraphicsRect { minX, minY, maxX - minX, maxY - minY } : GraphicsRect {};
}

GraphicsPoint BaseOfficeDocumentFrameView::GetObjectBaseOrigin(KelmoObjectBase* object)
{
    const GraphicsRect r = GetObjectBaseRect(object);
    return { r.x, r.y };
}

// The rectangle comes from the delegate, so a frame without one has an empty inner frame, and the
// rectangles derived from it shrink to the margin alone.
GraphicsRect BaseOfficeDocumentFrameView::GetInnerFrame() const
{
    return m_delegate ? m_delegate->GetObjectBaseRect(m_dorvelItem.get()) : GraphicsRect {};
}

GraphicsRect BaseOfficeDocumentFrameView::GetInnerRect() const
{
    const GraphicsRect inner = GetInnerFrame();
    return { 0, 0, inner.width, inner.height };
}

// In the frame's own coordinates the object starts one margin in from the top left, because
// SetFrameRect widens the view by that margin on each side.
GraphicsRect BaseOfficeDocumentFrameView::GetInnerFrameRelativeToFrame() const
{
    const double m = GetFrameMargin(m_scaleFactor);
    const GraphicsRect inner = GetInnerFrame();
    return { m, m, inner.width, inner.height };
}

GraphicsRect BaseOfficeDocumentFrameView::GetContainerFrame(bool useMargin) const
{
    return Widen(GetInnerFrame(), useMargin ? GetFrameMargin(m_scaleFactor) : kFrameMargin);
}

GraphicsRect BaseOfficeDocumentFrameView::GetContainerRect() const
{
    GraphicsRect r = Widen(GetInnerFrame(), GetFrameMargin(m_scaleFactor));
    return { 0, 0, r.width, r.height };
}

GraphicsPoint BaseOfficeDocumentFrameView::GetFrameOffsetRelativeToParentOrigin() const
{
    const GraphicsRect f = frame();
    return { f.x, f.y };
}

GraphicsPoint BaseOfficeDocumentFrameView::GetOriginOfFrameView(const BaseOfficeDocumentFrameView& frameView) const
{
    const GraphicsRect f = frameView.frame();
    return { f.x, f.y };
}

// Adding the margin to the view's origin gives the origin of the object inside it. With a margin
// of 10, a frame at x 90 shows an object whose left edge is at 100.
GraphicsPoint BaseOfficeDocumentFrameView::GetFrameOffsetRelativeToBoundingBox(
    const BaseOfficeDocumentFrameView& frameView) const
{
    const double m = GetFrameMargin(m_scaleFactor);
    return PointOffset(GetOriginOfFrameView(frameView), m, m);
}

// The top-level view does the measuring, with its own margin. Without one the result is the zero
// point, and the conversions in PointOnObject and drawSelectionHandles then lose their offset.
GraphicsPoint BaseOfficeDocumentFrameView::GetFrameOffsetRelativeToBoundingBox() const
{
    BaseOfficeDocumentFrameView* top = getTopLevelView();
    return top ? top->GetFrameOffsetRelativeToBoundingBox(*this) : GraphicsPoint {};
}

// Takes the object's rectangle without margin; updateFrameSize, by contrast, takes the view's
// rectangle as it is.
void BaseOfficeDocumentFrameView::SetFrameRect(GraphicsRect rect)
{
    if (!IsAcceptableRect(rect))
        return;
    frameExtentWillChange();
    // Under a rotation, UIKit's frame is the box around the turned view, so the frame is set with
    // the transform cleared and the rotation is put back afterwards.
    setTransform(GraphicsTransform::Identity());
    setFrame(Widen(rect, GetFrameMargin(m_scaleFactor)));
    applyTransformations();
    frameExtentDidChange();
}

void BaseOfficeDocumentFrameView::updateFrameSize(GraphicsRect rect)
{
    if (IsAcceptableRect(rect))
        setFrame(rect);
}

void BaseOfficeDocumentFrameView::updateFrameFromObject()
{
    if (!m_delegate)
        return;
    SetFrameRect(m_delegate->GetObjectBaseRect(m_dorvelItem.get()));
    setNeedsDisplay();
}

void BaseOfficeDocumentFrameView::updateSubViewFromObjectPosition(double scale, GraphicsRect rect)
{
    const CGRect whole = IntegizeRect(CGRectMake(rect.x, rect.y, rect.width, rect.height));
    SetFrameRect({ whole.origin.x, whole.origin.y, whole.size.width, whole.size.height });
    setScaleFactor(scale);
    setNeedsDisplay();
}

void BaseOfficeDocumentFrameView::updateSubViewsFromObjectPositions()
{
    // The copy keeps the loop valid should a frame's update change the list of sub-frames.
    const FrameList frames = m_viewObjects;
    for (const Ref<BaseOfficeDocumentFrameView>& frame : frames) {
        if (MobileHelper::IsNull(frame->dorvelItem()))
            continue;
        frame->updateSubViewFromObjectPosition(m_scaleFactor, GetObjectBaseRect(frame->dorvelItem()));
    }
    // The remembered start frames have to follow the new positions, or the next drag would begin
    // from the old ones.
    SetupInitialFrames();
}

// Grows this frame until it covers the right and bottom edges of its sub-frames, and never shrinks
// it. At 100 by 100 with a sub-frame { 80, 10, 50, 20 }, it becomes 130 by 100.
void BaseOfficeDocumentFrameView::updateFrameSizeIfNecessary()
{
    const GraphicsRect own = frame();
    double w = own.width, h = own.height;
    for (const Ref<BaseOfficeDocumentFrameView>& frame : m_viewObjects) {
        const GraphicsRect f = frame->frame();
        if (!(w > f.x + f.width))
            w = f.x + f.width;
        if (!(h > f.y + f.height))
            h = f.y + f.height;
    }
    if (own.width < w || own.height < h)
        updateFrameSize({ 0, 0, w, h });
}

// Moves the frame's object to x and y, given in logical units, and keeps its display size. The
// detour through view units cancels out, since SetObjectBaseRect divides by the same scale.
void BaseOfficeDocumentFrameView::SetContentPosition(double x, double y, BaseOfficeDocumentFrameView& frame)
{
    KelmoObjectBase* object = frame.dorvelItem();
    if (!object)
        return;
    const double width = object->GetDisplayWidth_(), height = object->GetDisplayHeight_();
    SetObjectBaseRect(object,
        { UnitFromLogicalUnit(x), UnitFromLogicalUnit(y), UnitFromLogicalUnit(width), UnitFromLogicalUnit(height) });
}

// ---- Units ----

double BaseOfficeDocumentFrameView::UnitFromLogicalUnit(double x) const
{
    BaseOfficeDocumentFrameView* top = getTopLevelView();
    if (top && top != this)
        return top->UnitFromLogicalUnit(x);
    return x * m_scaleFactor;
}

double BaseOfficeDocumentFrameView::LogicalUnitFromUnit(double x) const
{
    BaseOfficeDocumentFrameView* top = getTopLevelView();
    if (top && top != this)
        return top->LogicalUnitFromUnit(x);
    return x / m_scaleFactor;
}

// ---- Top-level view ----

BaseOfficeDocumentFrameView* BaseOfficeDocumentFrameView::getTopLevelView() const
{
    const BaseOfficeDocumentFrameView* frame = this;
    for (int depth = 0; frame && depth < kMaximumFrameDepth; ++depth) {
        if (frame->m_bTopLevelView)
            return const_cast<BaseOfficeDocumentFrameView*>(frame);
        BaseOfficeDocumentFrameView* parent = frame->m_parentFrame;
        if (!parent || !parent->SupportsTopLevelView())
            return nullptr;
        if (parent != frame->m_parentFrame || parent == this)
            return nullptr;
        frame = parent;
    }
    return nullptr;
}

UIScrollView* BaseOfficeDocumentFrameView::getTopLevelViewContainer() const
{
    BaseOfficeDocumentFrameView* top = getTopLevelView();
    return top ? dynamic_cast<UIScrollView*>(top->superview()) : nullptr;
}

// ---- Selection ----

bool BaseOfficeDocumentFrameView::isSelectedFrame(const BaseOfficeDocumentFrameView* frame) const
{
    return frame && Contains(m_selectedObjects, frame);
}

BaseOfficeDocumentFrameView* BaseOfficeDocumentFrameView::activeFrameView() const
{
    return m_selectedObjects.empty() ? nullptr : m_selectedObjects.front().get();
}

// Makes the frame the active one, normally in place of the earlier selection. While a sub-frame
// reports IsDownOnSelectable, the earlier selection stays and the frame is appended, which is how
// several frames become selected. Null empties the selection in either case.
void BaseOfficeDocumentFrameView::setActiveFrameView(BaseOfficeDocumentFrameView* frame)
{
    // resignFirstResponder and viewLostFocus can run code that releases this view, so it holds
    // itself until the selection is updated.
    Ref<BaseOfficeDocumentFrameView> keepThis(*this);
    for (const Ref<BaseOfficeDocumentFrameView>& sub : m_viewObjects)
        sub->setNeedsDisplay();
    RefPtr<BaseOfficeDocumentFrameView> previous = activeFrameView();
    if (previous && !AnySubObjectsDownOnSelectable()) {
        // Selecting the active frame again must not take its focus away. The list is still
        // cleared, so other selected frames drop out and this one is added back.
        if (frame != previous.get()) {
            previous->resignFirstResponder();
            previous->viewLostFocus();
        }
        m_selectedObjects.clear();
    }
    if (!frame)
        m_selectedObjects.clear();
    else if (!isSelectedFrame(frame))
        m_selectedObjects.push_back(Ref<BaseOfficeDocumentFrameView>(*frame));
}

void BaseOfficeDocumentFrameView::deselectActiveFrame()
{
    if (activeFrameView())
        setActiveFrameView(nullptr);
}

// Tells the selected frames that they were deselected, working on a copy in case a handler changes
// the list. With the list emptied first, setActiveFrameView finds no previous frame and skips its
// resign and lost-focus steps.
void BaseOfficeDocumentFrameView::deselectAllOtherFrames(BaseOfficeDocumentFrameView* frame)
{
    const FrameList selected = m_selectedObjects;
    for (const Ref<BaseOfficeDocumentFrameView>& f : selected)
        f->HandleFrameViewWasDeselected();
    m_selectedObjects.clear();
    setActiveFrameView(frame);
}

void BaseOfficeDocumentFrameView::redrawObjects()
{
    for (const Ref<BaseOfficeDocumentFrameView>& sub : m_viewObjects)
        sub->setNeedsDisplay();
}

bool BaseOfficeDocumentFrameView::AnySubObjectsDownOnSelectable() const
{
    return std::any_of(
        m_viewObjects.begin(), m_viewObjects.end(), [](const auto& f) { return f->IsDownOnSelectable(); });
}

// ---- Groups ----

KelmoObjectBase* BaseOfficeDocumentFrameView::GetParentGroup(const KelmoObjectBase* object)
{
    if (MobileHelper::IsNull(object))
        return nullptr;
    return MovingGroupOf(object);
}

BaseOfficeDocumentFrameView::FrameList BaseOfficeDocumentFrameView::GetSubFramesBelongingToGroup(KelmoObjectBase* group)
{
    FrameList found;
    if (!group)
        return found;
    for (const Ref<BaseOfficeDocumentFrameView>& frame : m_viewObjects) {
        if (MovingGroupOf(frame->dorvelItem()) == group)
            found.push_back(frame);
    }
    return found;
}

// Dragging one member of a group moves its companions too, so their start frames are recorded
// along with this one's. A control group does not count, and its members are recorded singly.
void BaseOfficeDocumentFrameView::SetInitialFrameAccountingForGroups()
{
    KelmoObjectGroup* group = MovingGroupOf(m_dorvelItem.get());
    if (group && !group->IsControlGroup()) {
        if (m_delegate && m_delegate->answersFrameMessage(FrameDelegateMessage::kGetSubFramesBelongingToGroup)) {
            for (const Ref<BaseOfficeDocumentFrameView>& frame : m_delegate->GetSubFramesBelongingToGroup(group))
                frame->SetInitialFrame();
        }
        return;
    }
    SetInitialFrame();
}

void BaseOfficeDocumentFrameView::SetupInitialFrames()
{
    for (const Ref<BaseOfficeDocumentFrameView>& frame : GetSelectedOrGroupedFrames()) {
        // The start frame has to be the upright rectangle, so the rotation is taken off while it
        // is recorded and then restored.
        frame->setTransform(GraphicsTransform::Identity());
        frame->SetInitialFrame();
        frame->applyTransformations();
    }
}

// Orders frames from top to bottom by their upper edge: y 30 against y 10 gives 1, the reverse
// gives -1.
int BaseOfficeDocumentFrameView::compareVertically(const BaseOfficeDocumentFrameView& other) const
{
    const double mine = frame().y, theirs = other.frame().y;
    if (mine == theirs)
        return 0;
    return mine > theirs ? 1 : -1;
}

// ---- The delegate role ----

bool BaseOfficeDocumentFrameView::answersFrameMessage(FrameDelegateMessage message) const
{
    switch (message) {
    case FrameDelegateMessage::kFrameViewWasSelected:
    case FrameDelegateMessage::kFrameMayBeMoved:
    case FrameDelegateMessage::kFramePositionModified:
    case FrameDelegateMessage::kGetSubFramesBelongingToGroup:
        return true;
    default:
        return false;
    }
}

void BaseOfficeDocumentFrameView::frameViewWasSelected(BaseOfficeDocumentFrameView* frame)
{
    setActiveFrameView(frame);
    if (frame)
        frame->HandleFrameViewWasSelected();
}

// A rotation needs both permissions, as it can change where the object lies as well as the area it
// covers.
bool BaseOfficeDocumentFrameView::frameMayBeRotated(BaseOfficeDocumentFrameView* frame)
{
    return frameMayBeMoved(frame) && frameMayBeResized(frame);
}

// Writes a moved sub-frame's place back to its object. With a margin of 10 and scale 2, the view
// frame { 30, 50, 220, 120 } gives width (220 - 20) / 2 = 100, x (30 + 10) / 2 = 20 and y (50 +
// 10) / 2 = 30. The height is not taken from the view; SetContentPosition reads it from the
// object.
void BaseOfficeDocumentFrameView::framePositionModified(BaseOfficeDocumentFrameView* frame)
{
    if (!frame)
        return;
    Ref<BaseOfficeDocumentFrameView> keep(*frame);
    const bool rotates = frame->ViewMayBeRotated();
    if (rotates)
        frame->setTransform(GraphicsTransform::Identity());
    const double m = frame->GetFrameMargin(m_scaleFactor);
    const GraphicsRect r = frame->frame();
    const double width = LogicalUnitFromUnit(r.width - 2 * m);
    const double x = LogicalUnitFromUnit(r.x + m), y = LogicalUnitFromUnit(r.y + m);
    // The width goes first, because SetContentPosition reads the object's width back when it
    // builds the new extent.
    frame->SetContentWidth(width);
    SetContentPosition(x, y, *frame);
    // Done before the rotation returns, so the sub-frame is measured by its upright rectangle and
    // not by the larger box around the turned one.
    updateFrameSizeIfNecessary();
    if (rotates)
        frame->applyTransformations();
}

void BaseOfficeDocumentFrameView::touchesEndedOnSubObject()
{
    size_t selected = 0;
    for (const Ref<BaseOfficeDocumentFrameView>& frame : m_viewObjects)
        selected += isSelectedFrame(frame.get()) ? 1 : 0;
    m_bMultipleFramesSelected = selected > 1;
}

// ---- Transforms ----

void BaseOfficeDocumentFrameView::AddTransforms()
{
    setTransform(GraphicsTransform::Identity());
    if (!m_dorvelItem)
        return;
    // A rotation that is zero or not finite leaves the identity set above, so a bad value in the
    // object cannot reach the view's transform.
    const double angle = m_dorvelItem->GetDisplayRotation();
    if (std::isfinite(angle) && angle != 0)
        setTransform(GraphicsTransform::Rotation(angle));
}

// Stands the frames upright so that their rectangles can be read and moved. PopTransformations has
// to follow with the same list, or rotated objects would stay upright on screen.
void BaseOfficeDocumentFrameView::PushTransformations(const FrameList& frames)
{
    for (const Ref<BaseOfficeDocumentFrameView>& frame : frames) {
        if (!frame->ViewMayBeRotated())
            continue;
        frame->SetRememberedRotation(frame->dorvelItem() ? frame->dorvelItem()->GetRotation() : 0);
        frame->setTransform(GraphicsTransform::Identity());
    }
}

void BaseOfficeDocumentFrameView::PopTransformations(const FrameList& frames)
{
    for (const Ref<BaseOfficeDocumentFrameView>& frame : frames) {
        if (frame->ViewMayBeRotated())
            frame->applyTransformations();
    }
}

// ---- Drawing ----

void BaseOfficeDocumentFrameView::drawRect(const GraphicsRect&)
{
    // Not UIView::drawRect: that marks a view that draws nothing, and the
    // window would then drop the backing a shape's fill and line were
    // just drawn into.
    if (GraphicsContext* context = GraphicsContext::GetCurrent())
        drawFrame(*context, frame());
}

// Type 1 draws a header, type 2 a dashed border with optional handles, and other types nothing.
void BaseOfficeDocumentFrameView::drawFrame(GraphicsContext& context, GraphicsRect rect)
{
    if (m_frameType == 1) {
        if (shouldDrawFrame())
            doDrawHeaderFrame(rect, context);
        return;
    }
    if (m_frameType != 2 || !shouldDrawFrame())
        return;
    const GraphicsRect r = GetInnerFrameRelativeToFrame();
    const double w = GetFrameWidth();
    context.SaveState();
    context.SetStrokeColor({ 1.0 / 3, 1.0 / 3, 1.0 / 3, 1 });
    context.SetLineWidth(w);
    // A dash as long as the line is wide, then a gap five times that: at width 2, 2 drawn and 10
    // left open.
    const double dashes[2] = { w, 5 * w };
    context.SetLineDash(0, dashes, 2);
    context.SetLineCap(2);
    context.SetAntialias(false);
    context.StrokeRect(r);
    // Restored before the handles are drawn, otherwise they would inherit the dashes and the
    // missing antialiasing.
    context.RestoreState();
    if (shouldDrawHandles())
        drawSelectionHandles(context, r);
}

// Inside a FloatingItemContainerView the container decides the handle size; elsewhere, or with no
// superview, the frame's own scale does.
double BaseOfficeDocumentFrameView::selectionScale() const
{
    auto* container = dynamic_cast<const FloatingItemContainerView*>(superview());
    return container ? container->selectionHandleScale(m_scaleFactor) : m_scaleFactor;
}

// Handle positions are in logical units of the top-level view and are shifted into this frame. At
// scale 2, with the object's left edge at 100 and a margin of 10, a handle at 75 becomes 150 and
// is drawn at 150 + 10 - 100 = 60. Objects that are not graphic objects have no handles here.
void BaseOfficeDocumentFrameView::drawSelectionHandles(GraphicsContext& context, GraphicsRect r)
{
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(m_dorvelItem.get());
    MutableArray* handles = shape ? shape->GetHandles() : nullptr;
    if (!handles)
        return;
    const GraphicsPoint o = GetFrameOffsetRelativeToBoundingBox();
    const double scale = selectionScale();
    for (const RefPtr<Object>& element : handles->Elements()) {
        auto* handle = DynamicCast<HandleBase>(element.get());
        if (!handle)
            continue;
        double hx = 0, hy = 0;
        handle->GetPosition(&hx, &hy);
        hx = UnitFromLogicalUnit(hx);
        hy = UnitFromLogicalUnit(hy);
        const int type = handle->GetHandleType();
        // Corner and adjust handles are passed on as circular; the remaining types are not.
        const bool circular = type == HandleBase::kHandleTopLeft || type == HandleBase::kHandleTopRight
            || type == HandleBase::kHandleBottomLeft || type == HandleBase::kHandleBottomRight
            || type == HandleBase::kHandleAdjust;
        drawSelectionHandleEx(context, handle->IsFrameType(), circular, hx + r.x - o.x, hy + r.y - o.y, scale);
    }
}

// ---- Timers ----

void BaseOfficeDocumentFrameView::startSelectionTimer()
{
    stopSelectionTimer();
    // The frame invalidates the timer before it goes, so the raw pointer
    // never outlives it.
    m_selectionTimer = UIApplication::runLoop().ScheduleTimer(
        kSelectionTimerInterval, false, [this](Timer&) { selectionTimerFired(); });
}

void BaseOfficeDocumentFrameView::stopSelectionTimer()
{
    if (m_selectionTimer)
        m_selectionTimer->Invalidate();
    m_selectionTimer = nullptr;
}

void BaseOfficeDocumentFrameView::selectionTimerFired()
{
    // The delegate may remove this frame in response, so it holds itself. The fired timer is
    // forgotten beforehand, which leaves the delegate free to start or stop timers.
    Ref<BaseOfficeDocumentFrameView> keep(*this);
    m_selectionTimer = nullptr;
    if (m_delegate && m_delegate->answersFrameMessage(FrameDelegateMessage::kFrameViewWasSelected))
        m_delegate->frameViewWasSelected(this);
}

void BaseOfficeDocumentFrameView::startDraggingTimer()
{
    stopDraggingTimer();
    m_draggingTimer = UIApplication::runLoop().ScheduleTimer(
        kDraggingTimerInterval, false, [this](Timer&) { draggingTimerFired(); });
}

void BaseOfficeDocumentFrameView::stopDraggingTimer()
{
    if (m_draggingTimer)
        m_draggingTimer->Invalidate();
    m_draggingTimer = nullptr;
}

void BaseOfficeDocumentFrameView::draggingTimerFired()
{
    Ref<BaseOfficeDocumentFrameView> keep(*this);
    m_draggingTimer = nullptr;
    // Just a frame selected in its parent reports the long press, so holding an unselected one
    // does not start a drag at the delegate.
    if (m_delegate && m_delegate->answersFrameMessage(FrameDelegateMessage::kDownOnDraggable) && m_parentFrame
        && m_parentFrame->isSelectedFrame(this))
        m_delegate->downOnDraggable(this);
    // Set whether or not the delegate was told. touchesEnded reads it and then leaves the
    // selection alone.
    m_bLongPressDown = true;
}

// ---- Touches ----

GraphicsPoint BaseOfficeDocumentFrameView::PointOnObject(GraphicsPoint inFrame) const
{
    const GraphicsPoint o = GetFrameOffsetRelativeToBoundingBox();
    const GraphicsRect i = GetInnerFrameRelativeToFrame();
    return PointOffset(inFrame, o.x - i.x, o.y - i.y);
}

// Records how a gesture starts and changes nothing in the object yet. One finger arms either a
// handle drag or a move, two fingers a rotation. A frame without a delegate takes no part.
void BaseOfficeDocumentFrameView::touchesBegan(const UITouchSet& touches, UIEvent* event)
{
    Ref<BaseOfficeDocumentFrameView> keep(*this);
    UIView::touchesBegan(touches, event);
    if (!m_delegate || touches.empty())
        return;
    startSelectionTimer();
    // A double tap still starts the selection timer above, but it arms no drag.
    if (std::any_of(touches.begin(), touches.end(), [](const UITouch* t) { return t->tapCount() > 1; }))
        return;
    // A finger landing mid-rotation is not a new gesture.
    if (m_bRotating)
        return;
    if (touches.size() == 1) {
        // Moves are measured in the superview, which stays still while the frame follows the
        // finger. The point in the frame itself serves the handle test.
        const GraphicsPoint s = touches[0]->locationInView(superview());
        const GraphicsPoint f = touches[0]->locationInView(this);
        if (!IsUsablePoint(s) || !IsUsablePoint(f))
            return;
        m_bDownOnSelectable = true;
        // Cleared after the touch was read but before PointOnObject and the start frame, both of
        // which rely on the upright rectangle.
        if (ViewMayBeRotated())
            setTransform(GraphicsTransform::Identity());
        const GraphicsPoint p = PointOnObject(f);
        m_initialDragPoint = s;
        SetInitialFrameAccountingForGroups();
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(m_dorvelItem.get());
        // The tolerance is a distance on screen, so it is converted like the point; the reach of a
        // handle under the finger then stays the same at each zoom.
        m_pDraggedHandle = shape ? shape->GetHandleAtPosition(LogicalUnitFromUnit(p.x), LogicalUnitFromUnit(p.y),
                               LogicalUnitFromUnit(kHandleTolerance))
                                 : nullptr;
        // A hit on a handle resizes and a miss moves, so one touch arms exactly one of the two.
        if (m_pDraggedHandle)
            m_pDraggedHandle->PositionSnapshot();
        else
            m_bDownOnDraggable = true;
        startDraggingTimer();
        if (ViewMayBeRotated())
            applyTransformations();
        return;
    }
    if (touches.size() == 2 && canRotate() && m_dorvelItem) {
        const GraphicsPoint a = touches[0]->locationInView(superview());
        const GraphicsPoint b = touches[1]->locationInView(superview());
        // Two fingers on one point measure no angle.
        if (!IsUsablePoint(a) || !IsUsablePoint(b) || a == b)
            return;
        if (!m_delegate->frameMayBeRotated(this))
            return;
        m_bRotating = true;
        // The fingers' starting angle and the object's rotation are kept, so touchesMoved can add
        // the turn made since then to the original rotation without piling up small steps.
        m_startRotation = AngleFromPoints(a.x, a.y, b.x, b.y);
        m_initialRotation = m_dorvelItem->GetRotation();
        if (m_delegate->answersFrameMessage(FrameDelegateMessage::kDidBeginRotating))
            m_delegate->BaseOfficeDocumentFrameViewDidBeginRotating(this);
    }
}

// Carries out the armed gesture for a frame selected in its parent. A move takes precedence over a
// handle drag, and that over a rotation, so one event does one of them.
void BaseOfficeDocumentFrameView::touchesMoved(const UITouchSet& touches, UIEvent* event)
{
    Ref<BaseOfficeDocumentFrameView> keep(*this);
    UIView::touchesMoved(touches, event);
    // A finger that moves is not a tap, so the pending selection is dropped.
    stopSelectionTimer();
    if (touches.empty() || !m_parentFrame || !m_parentFrame->isSelectedFrame(this))
        return;
    const GraphicsPoint s = touches[0]->locationInView(superview());
    const GraphicsPoint f = touches[0]->locationInView(this);
    if (!IsUsablePoint(s) || !IsUsablePoint(f))
        return;
    if (m_bDownOnDraggable)
        m_bMoving = true;
    // The list is held for the whole event, so the frames stood upright here are the same ones
    // turned back at the end, even if a callback changes the selection.
    const FrameList moving = m_parentFrame->GetSelectedOrGroupedFrames();
    PushTransformations(moving);
    const GraphicsPoint p = PointOnObject(f);
    if (m_bMoving) {
        // A handle is used just while it still belongs to the object shown, and while the delegate
        // allows resizing.
        moveFrames(m_initialDragPoint, s);
    } else if (m_pDraggedHandle && m_dorvelItem && m_pDraggedHandle->GetShape() == m_dorvelItem.get() && m_delegate
        && m_delegate->frameMayBeResized(this)) {
        handlePositionWillChange();
        m_pDraggedHandle->SetPosition(LogicalUnitFromUnit(p.x), LogicalUnitFromUnit(p.y));
        m_bHandleDragged = true;
        updateFrameFromObject();
        // The delegate is tested again because the calls since the condition may have cleared it.
        if (m_delegate && m_delegate->answersFrameMessage(FrameDelegateMessage::kFrameExtentModified))
            m_delegate->frameExtentModified(this);
        handlePositionDidChange();
        setNeedsDisplay();
    } else if (m_bRotating && touches.size() == 2 && m_dorvelItem) {
        const GraphicsPoint a = touches[0]->locationInView(superview());
        const GraphicsPoint b = touches[1]->locationInView(superview());
        if (IsUsablePoint(a) && IsUsablePoint(b) && !(a == b)) {
            // With a starting angle of pi / 4, a present angle of pi / 2 and an original rotation
            // of 0, the object gets pi / 4 before snapping.
            m_dorvelItem->SetRotation(
                SnapTo90Degrees(m_initialRotation + AngleFromPoints(a.x, a.y, b.x, b.y) - m_startRotation));
            didRotate();
        }
    }
    PopTransformations(moving);
}

// Reports the finished gesture or treats the touch as a tap, then clears the gesture state. The
// selection timer is not stopped here, so a tap shorter than its interval can still select the
// frame.
void BaseOfficeDocumentFrameView::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    Ref<BaseOfficeDocumentFrameView> keep(*this);
    if (m_bCallSuperTouchesEnded)
        UIView::touchesEnded(touches, event);
    // The places reached now become the starting frames for the next drag.
    if (m_delegate)
        m_delegate->SetupInitialFrames();
    const bool changed = m_bMoving || m_bRotating || m_bHandleDragged;
    // An empty set counts as one tap. A count of 0, which UIKit gives for a touch that was not a
    // tap, goes straight to reporting the change.
    const int taps = touches.empty() ? 1 : touches[0]->tapCount();
    if (taps == 0) {
        updateDelegateWithChangeOperation();
    } else if (taps == 1) {
        // An unchanged single tap goes through three stages: the first makes the frame first
        // responder, a later one shows the menu, and the next hides it. The menu does not open
        // while several frames are selected.
        if (changed) {
            updateDelegateWithChangeOperation();
            setNeedsDisplay();
        } else if (!isFirstResponder()) {
            becomeFirstResponder();
        } else if (m_bShowingMenu) {
            hideMenu();
        } else if (!m_delegate || !m_delegate->GetMultipleFramesSelected()) {
            showMenu();
        }
    }
    // With no delegate there is no parent to manage the selection, so a plain touch clears this
    // frame's own.
    if (!m_bMoving && !m_bLongPressDown && !m_delegate)
        deselectAllOtherFrames(nullptr);
    m_bMoving = false;
    // Sent before the flag is cleared, since the flag is what tells that a rotation took place.
    if (m_bRotating && m_delegate && m_delegate->answersFrameMessage(FrameDelegateMessage::kDidFinishRotating))
        m_delegate->BaseOfficeDocumentFrameViewDidFinishRotating(this);
    m_bRotating = false;
    m_pDraggedHandle = nullptr;
    m_bHandleDragged = false;
    m_bDownOnDraggable = false;
    // A long press must not fire once the finger is up.
    stopDraggingTimer();
    if (m_delegate && m_delegate->answersFrameMessage(FrameDelegateMessage::kUpOnDraggable)) {
        m_delegate->upOnDraggable(this);
        m_bLongPressDown = false;
    }
    m_bDownOnSelectable = false;
    if (m_delegate)
        m_delegate->touchesEndedOnSubObject();
}

void BaseOfficeDocumentFrameView::touchesCancelled(const UITouchSet& touches, UIEvent* event)
{
    Ref<BaseOfficeDocumentFrameView> keep(*this);
    UIView::touchesCancelled(touches, event);
    // A cancelled sequence leaves no gesture behind: the next tap must not
    // report a change, and the long press must not fire later.
    const bool wasRotating = m_bRotating;
    // Everything is cleared before the delegate is told, so a callback already finds the frame at
    // rest.
    resetTouchState();
    if (wasRotating && m_delegate && m_delegate->answersFrameMessage(FrameDelegateMessage::kDidFinishRotating))
        m_delegate->BaseOfficeDocumentFrameViewDidFinishRotating(this);
}

// Drops timers and gesture flags without telling the delegate. Removal and cancelling both depend
// on it, so a gesture flag left out here would survive them and affect the next touch.
void BaseOfficeDocumentFrameView::resetTouchState()
{
    stopSelectionTimer();
    stopDraggingTimer();
    m_bMoving = false;
    m_bRotating = false;
    m_pDraggedHandle = nullptr;
    m_bHandleDragged = false;
    m_bDownOnDraggable = false;
    m_bDownOnSelectable = false;
    m_bLongPressDown = false;
}

void BaseOfficeDocumentFrameView::moveFrames(GraphicsPoint from, GraphicsPoint to)
{
    if (!m_parentFrame)
        return;
    // Each frame starts from its own remembered frame and gets the same distance, so a group keeps
    // its arrangement.
    for (const Ref<BaseOfficeDocumentFrameView>& frame : m_parentFrame->GetSelectedOrGroupedFrames())
        frame->moveFrameRelative(frame->GetInitialFrame(), from, to);
}

// The new origin comes from the start of the drag, not from the last event, so rounding does not
// add up. A start at { 100, 50 } dragged from (10, 10) to (25, 5) gives { 115, 45 }. The size is
// the present one. An unusable result or a refusal by the delegate leaves the frame where it is.
void BaseOfficeDocumentFrameView::moveFrameRelative(GraphicsRect initialFrame, GraphicsPoint from, GraphicsPoint to)
{
    const GraphicsRect now = frame();
    const GraphicsRect moved { initialFrame.x + (to.x - from.x), initialFrame.y + (to.y - from.y), now.width,
        now.height };
    if (!IsAcceptableRect(moved))
        return;
    if (m_delegate && m_delegate->answersFrameMessage(FrameDelegateMessage::kFrameMayBeMoved)
        && !m_delegate->frameMayBeMoved(this))
        return;
    setFrame(moved);
    if (m_delegate && m_delegate->answersFrameMessage(FrameDelegateMessage::kFramePositionModified))
        m_delegate->framePositionModified(this);
}

double BaseOfficeDocumentFrameView::SnapTo90Degrees(double angle)
{
    // fmod keeps the sign, so 5 pi / 2 becomes pi / 2 and -5 pi / 2 becomes -pi / 2. That is why
    // negative quarter turns have their own tests below. An angle not strictly within kSnapWindow
    // of a target is returned reduced but unsnapped.
    double a = std::fmod(angle, 2 * kPi);
    auto near = [&](double target) { return target - kSnapWindow < a && a < target + kSnapWindow; };
    if (near(kPi))
        a = kPi;
    else if (near(kPi / 2))
        a = kPi / 2;
    else if (near(3 * kPi / 2))
        a = 3 * kPi / 2;
    else if (near(0))
        a = 0;
    if (near(-kPi))
        a = -kPi;
    else if (near(-kPi / 2))
        a = -kPi / 2;
    else if (near(-3 * kPi / 2))
        a = -3 * kPi / 2;
    return a;
}

void BaseOfficeDocumentFrameView::updateDelegateWithChangeOperation()
{
    // The object is not written when the delegate forbids moving the frame, and no content change
    // is announced either.
    if (!m_delegate || !m_delegate->frameMayBeMoved(this))
        return;
    m_delegate->framePositionModified(this);
    if (m_delegate && m_delegate->answersFrameMessage(FrameDelegateMessage::kContentVisuallyChanged))
        m_delegate->contentVisuallyChanged(this);
}

// Flips negative sizes so the origin is the top left, then applies a minimum of 10: { 50, 50, -30,
// 4 } becomes { 20, 50, 30, 10 }. The flip has to come first, as the minimum would turn a width of
// -30 into 10 and lose the extent.
GraphicsRect BaseOfficeDocumentFrameView::normaliseFrame(GraphicsRect rect)
{
    if (rect.width < 0) {
        rect.x += rect.width;
        rect.width = -rect.width;
    }
    if (rect.height < 0) {
        rect.y += rect.height;
        rect.height = -rect.height;
    }
    rect.width = std::max(rect.width, 10.0);
    rect.height = std::max(rect.height, 10.0);
    return rect;
}

// ---- Edit menu ----

void BaseOfficeDocumentFrameView::showMenu()
{
    const GraphicsRect target = GetRectForMenu();
    addCustomMenuItems();
    UIMenuController& menu = UIMenuController::sharedMenuController();
    menu.setTargetRect(target, this);
    menu.setArrowDirection(UIMenuControllerArrowDirection::kDown);
    menu.setMenuVisible(true, true);
    m_bShowingMenu = true;
}

void BaseOfficeDocumentFrameView::hideMenuAnimated(bool animated)
{
    UIMenuController& menu = UIMenuController::sharedMenuController();
    menu.setMenuVisible(false, animated);
    // The menu controller is shared, so this frame's items are taken out and do not appear in the
    // menu of another view.
    menu.setMenuItems({});
    m_bShowingMenu = false;
}

// The target is a point: the middle of the object's width, just below the header. With a margin of
// 10, a width of 200 and a header of 30 it is { 110, 40, 0, 0 }.
GraphicsRect BaseOfficeDocumentFrameView::GetRectForMenu()
{
    const double m = GetFrameMargin(m_scaleFactor);
    const double width = GetObjectBaseRect(m_dorvelItem.get()).width;
    const double header = std::trunc(GetFrameHeaderHeight(m_frameType, m_scaleFactor));
    return { m + width / 2, header + m, 0, 0 };
}

bool BaseOfficeDocumentFrameView::resignFirstResponder()
{
    const bool resigned = UIView::resignFirstResponder();
    // The menu goes whether or not the base view gave up its role; the base's answer is returned
    // unchanged.
    hideMenu();
    return resigned;
}

} // namespace kelmo
