/*
 * Keeps an ordered list of drawing objects and maps their child coordinate space onto the group's
 * own box. Size queries walk the members for their bounding box and then multiply by the ratios of
 * the enclosing groups, which are cached until ResetSizeCache_ clears them. Edits to the list or
 * the child space therefore have to end in a cache reset. Searches, deletions and reordering
 * recurse into nested groups, as do copying and the binary form. Read and Write share one field
 * order, and GetLength counts the same members that Write stores.
 */
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/OfficeDocument/Shapes/DorvelEllipse.h"
#include "Engine/OfficeDocument/Shapes/DorvelPolygon.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"
#include "Engine/OfficeDocument/Drawing/DrawingLimits.h"
#include "Engine/OfficeDocument/Shapes/KelmoCallout.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Drawing/ShapeHelper.h"
#include "Engine/OfficeDocument/Shapes/KelmoShapeTypeNames.h"

#include <algorithm>

namespace kelmo {

namespace {

// The index is not checked here, so the caller must have compared it with the count first. An
// element that is not a drawing object comes back as null.
KelmoObjectBase* MemberAt(const Array& members, uint32_t index)
{
    return DynamicCast<KelmoObjectBase>(members.Elements()[index].get());
}

} // namespace

// Members are counted references and may outlive the group, so each is told to let go of its
// parent before the list goes away. A member whose parent is the group's own parent is released
// with that parent, any other with the group itself.
KelmoObjectGroup::~KelmoObjectGroup()
{
    for (const RefPtr<Object>& element : m_pSubObjects->Elements()) {
        if (auto* member = DynamicCast<KelmoObjectBase>(element.get()))
            member->ReleaseFromParent(member->GetParent() == GetParent() ? member->GetParent() : this);
    }
}

// ---- Members ----

KelmoObjectBase* KelmoObjectGroup::GetObjectAtIndex(uint32_t index) const
{
    if (index >= m_pSubObjects->Count())
        return nullptr;
    return MemberAt(m_pSubObjects, index);
}

// Compares addresses and does not dereference the object, so a pointer that matches no member
// simply yields -1.
int KelmoObjectGroup::GetObjectIndex(const KelmoObjectBase* object) const
{
    const auto& members = m_pSubObjects->Elements();
    for (uint32_t i = 0; i < members.size(); ++i) {
        if (members[i].get() == object)
            return static_cast<int>(i);
    }
    return -1;
}

// Direct members are tried first, then nested groups depth first. The result is a position within
// the holding group, not a global one: in [A, G[B, C]] both G and C answer 1.
int KelmoObjectGroup::GetObjectZOrder(const KelmoObjectBase* object) const
{
    int index = GetObjectIndex(object);
    if (index >= 0)
        return index;
    for (const RefPtr<Object>& element : m_pSubObjects->Elements()) {
        if (auto* group = DynamicCast<KelmoObjectGroup>(element.get())) {
            int nested = group->GetObjectZOrder(object);
            if (nested != -1)
                return nested;
        }
    }
    return -1;
}

void KelmoObjectGroup::AddObject(Ref<KelmoObjectBase>&& object)
{
    // Membership changes the group's own box (its members' bounding box),
    // never the ratios of its child space, so the members' cached display
    // sizes stay valid: resetting only the new member and the group keeps a
    // read of n members linear.
    KelmoObjectBase* member = object.get();
    // The move empties the caller's reference, which is why the raw pointer was taken before it
    // and is used from here on.
    m_pSubObjects->Add(RefPtr<Object>(std::move(object)));
    // The member's reset climbs to this group's own caches (and above).
    member->ResetSizeCache_();
    // A member with another parent resets that parent's chain instead, so the group clears its own
    // caches here. The base version is called by name because the group's override would walk all
    // members again.
    if (member->GetParent() != this)
        KelmoGraphicObjectBase::ResetSizeCache_();
}

bool KelmoObjectGroup::DeleteObject(KelmoObjectBase* object)
{
    auto& members = m_pSubObjects->Storage();
    // A direct member first, by pointer alone and from the end (the member
    // added last is the one most often taken away); nested groups only when
    // it is not one.
    for (size_t i = members.size(); i-- > 0;) {
        if (members[i].get() == object) {
            // Must come before the removal: the list may hold the last reference, and the object
            // could be gone once Remove returns.
            object->ReleaseFromParent(this);
            m_pSubObjects->Remove(static_cast<uint32_t>(i));
            // As for an add: the group's box changes, its child-space ratios
            // and so the remaining members' sizes do not.
            KelmoGraphicObjectBase::ResetSizeCache_();
            return true;
        }
    }
    for (const RefPtr<Object>& element : members) {
        if (auto* group = DynamicCast<KelmoObjectGroup>(element.get())) {
            if (group->DeleteObject(object))
                return true;
        }
    }
    return false;
}

// The index counts within the group that holds the object, so an object never leaves its group:
// moving C to 0 in [A, G[B, C]] gives [A, G[C, B]]. Nested groups are searched as the loop meets
// them, and false means that no group below this one holds the object.
bool KelmoObjectGroup::SetObjectIndex(KelmoObjectBase* object, uint32_t index)
{
    auto& members = m_pSubObjects->Storage();
    for (uint32_t i = 0; i < members.size(); ++i) {
        if (members[i].get() == object) {
            MobileHelper::MoveArrayObject(m_pSubObjects.get(), i, index);
            return true;
        }
        if (auto* group = DynamicCast<KelmoObjectGroup>(members[i].get())) {
            if (group->SetObjectIndex(object, index))
                return true;
        }
    }
    return false;
}

// A group that is its parent group's sole member takes the parent's answer, and this repeats
// upwards. If A has the flag set and holds only B, B answers true even with its own flag clear;
// once A gets a second member, B answers from its own flag again.
bool KelmoObjectGroup::IsControlGroup() const
{
    auto* parent = DynamicCast<KelmoObjectGroup>(GetParent());
    if (parent && parent->GetSubObjectCount() == 1 && parent->GetObjectAtIndex(0) == this)
        return parent->IsControlGroup();
    return m_bControlGroup;
}

// ---- Child space ----

void KelmoObjectGroup::SetChPos_(double x, double y)
{
    m_pChPosition->SetPosition_(x, y);
    // The ratios divide the box by the child space, so a new child offset makes them and the
    // members' display sizes stale.
    ResetSizeCache_();
}

void KelmoObjectGroup::SetChEnd_(double x, double y)
{
    m_pChEnd->SetPosition_(x, y);
    ResetSizeCache_();
}

void KelmoObjectGroup::SetPositionMoveEnd_(double x, double y)
{
    // Both differences must be taken before the position is overwritten, or they would come out as
    // zero and the end would stay behind. Moving the box (10, 10)-(30, 20) to (15, 10) gives dx =
    // 5 and an end of (35, 20).
    double dx = x - GetPositionX_();
    double dy = y - GetPositionY_();
    GetPosition()->SetPosition_(x, y);
    GetEnd()->SetPosition_(GetEndX_() + dx, GetEndY_() + dy);
    ResetSizeCache_();
}

// Computes both ratios at once and keeps them until ResetSizeCache_ clears the flag. A box 200
// wide over a child space 400 wide gives 0.5, so a member 100 wide in child units shows 50 wide.
// An empty or reversed child space gives 1, which avoids dividing by zero and leaves members
// unscaled on that axis.
void KelmoObjectGroup::SetupWidthHeightChildWidthHeightRatios()
{
    if (m_bRatiosCached)
        return;
    double childWidth = m_pChEnd->GetX() - m_pChPosition->GetX();
    double childHeight = m_pChEnd->GetY() - m_pChPosition->GetY();
    m_dWidthChildWidthRatioCache = childWidth > 0 ? (GetEndX_() - GetPositionX_()) / childWidth : 1;
    m_dHeightChildHeightRatioCache = childHeight > 0 ? (GetEndY_() - GetPositionY_()) / childHeight : 1;
    m_bRatiosCached = true;
}

double KelmoObjectGroup::GetWidthChildWidthRatio()
{
    SetupWidthHeightChildWidthHeightRatios();
    return m_dWidthChildWidthRatioCache;
}

double KelmoObjectGroup::GetHeightChildHeightRatio()
{
    SetupWidthHeightChildWidthHeightRatios();
    return m_dHeightChildHeightRatioCache;
}

// ---- Hooks ----

void KelmoObjectGroup::DoSetEnd_(double x, double y)
{
    GetEnd()->SetPosition_(x, y);
}

// Setting the value already held does nothing, so the base setter runs for real changes only.
void KelmoObjectGroup::SetFlipX_(bool flip)
{
    if (flip != GetFlipX())
        KelmoGraphicObjectBase::SetFlipX_(flip);
}

void KelmoObjectGroup::SetFlipY_(bool flip)
{
    if (flip != GetFlipY())
        KelmoGraphicObjectBase::SetFlipY_(flip);
}

// The size is the span of the members' bounding box, not the group's stored position and end. The
// flag passed to the helper starts true and is shared across the whole walk, as are the running
// limits. A group without members keeps all limits at 0 and reports 0 by 0.
void KelmoObjectGroup::DoGetInternalSize(double* width, double* height)
{
    ++m_memberSizeWalks;
    bool first = true;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const RefPtr<Object>& element : m_pSubObjects->Elements()) {
        if (auto* member = DynamicCast<KelmoObjectBase>(element.get())) {
            double w, h;
            member->GetInternalSize(&w, &h);
            ShapeHelper::GetMinMaxGroupedShapePositionAndSize(&first, w, h, member, &minX, &minY, &maxX, &maxY);
        }
    }
    *width = maxX - minX;
    *height = maxY - minY;
}

// Works in two stages: the members' box is measured in this group's parent space, then scaled by
// the groups above. With 100 by 50 from the members and a parent whose ratios are 0.5 across and 2
// down, the result is 50 by 100.
void KelmoObjectGroup::DoGetDisplaySize(double* width, double* height, bool relatedToParentOnly)
{
    ++m_memberSizeWalks;
    bool first = true;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const RefPtr<Object>& element : m_pSubObjects->Elements()) {
        if (auto* member = DynamicCast<KelmoObjectBase>(element.get())) {
            double w, h;
            member->GetDisplaySizeRelatedToParent_(&w, &h);
            ShapeHelper::GetMinMaxGroupedShapePositionAndSize(&first, w, h, member, &minX, &minY, &maxX, &maxY);
        }
    }
    double w = maxX - minX;
    double h = maxY - minY;
    // When the helper reports switched ratios, width takes the height ratio and height the width
    // ratio. The 100 by 50 box under ratios 0.5 and 2 then becomes 200 by 25.
    bool quarterTurned = ShapeHelper::SwitchChildRatio(this);
    for (auto* group = DynamicCast<KelmoObjectGroup>(GetParent()); group;
         group = DynamicCast<KelmoObjectGroup>(group->GetParent())) {
        // A control group adds no scaling of its own, but the climb continues past it to the
        // groups above.
        if (!group->IsControlGroup()) {
            double rw = group->GetWidthChildWidthRatio();
            double rh = group->GetHeightChildHeightRatio();
            h *= quarterTurned ? rw : rh;
            w *= quarterTurned ? rh : rw;
        }
        // This sits outside the scaling test, so a relative query stops after the nearest parent
        // group even if that one was skipped as a control group.
        if (relatedToParentOnly)
            break;
    }
    *width = w;
    *height = h;
}

void KelmoObjectGroup::DoSetDisplayExtent(double left, double top, double right, double bottom)
{
    // The helper gets the first try and reports whether it took the extent; the group's own
    // handling runs only if it did not.
    if (!ShapeHelper::SetShapeDisplayExtentByParentKind(this, left, top, right, bottom))
        ShapeHelper::SetGroupDisplayExtent(this, left, top, right, bottom);
}

// Resets downwards as well, because members' display sizes are scaled by this group's ratios. The
// cost grows with the whole subtree, which is why AddObject and DeleteObject call the base version
// instead.
void KelmoObjectGroup::ResetSizeCache_()
{
    m_bRatiosCached = false;
    KelmoGraphicObjectBase::ResetSizeCache_();
    for (const RefPtr<Object>& element : m_pSubObjects->Elements()) {
        if (auto* member = DynamicCast<KelmoObjectBase>(element.get()))
            member->ResetSizeCache_();
    }
}

void KelmoObjectGroup::DoTraverse(DorvelDocumentTraverseHelper& traverser)
{
    // A traverser may change the list: walk a snapshot.
    std::vector<RefPtr<Object>> members = m_pSubObjects->Elements();
    // The snapshot also holds a reference to each member, so one that is removed during the walk
    // stays alive until its visit is over.
    for (const RefPtr<Object>& element : members) {
        if (auto* member = DynamicCast<KelmoObjectBase>(element.get()))
            member->Traverse(traverser);
    }
}

void KelmoObjectGroup::Output()
{
    for (const RefPtr<Object>& element : m_pSubObjects->Elements()) {
        if (auto* member = DynamicCast<KelmoObjectBase>(element.get()))
            member->Output();
    }
}

// ---- Z-order requests ----

void KelmoObjectGroup::MoveObjectForward(KelmoObjectBase*)
{
    MoveForward();
}

void KelmoObjectGroup::MoveObjectBackward(KelmoObjectBase*)
{
    MoveBackward();
}

void KelmoObjectGroup::MoveObjectToFront(KelmoObjectBase*)
{
    MoveToFront();
}

void KelmoObjectGroup::MoveObjectToBack(KelmoObjectBase*)
{
    MoveToBack();
}

// ---- Copies ----

RefPtr<KelmoObjectBase> KelmoObjectGroup::GetObjectCopy() const
{
    // The new group has the same parent and flag but no members or child space; those arrive
    // through Copy or Copy_.
    return Create(GetParent(), m_bControlGroup);
}

// The model flag chooses between CloneInternal and Clone for each member, matching Copy_ and Copy.
// Clones are appended, so members the target already has stay in front of them.
void KelmoObjectGroup::CloneMembersInto(KelmoObjectGroup& target, bool model) const
{
    // The child space comes along: without it the copies would display at
    // their child coordinates instead of scaled into the group's box.
    target.m_pChPosition->SetPosition_(m_pChPosition->GetX(), m_pChPosition->GetY());
    target.m_pChEnd->SetPosition_(m_pChEnd->GetX(), m_pChEnd->GetY());
    for (const RefPtr<Object>& element : m_pSubObjects->Elements()) {
        auto* member = DynamicCast<KelmoObjectBase>(element.get());
        if (!member)
            continue;
        // The copies belong to the target, so they reach it for display
        // mapping, dirty marking and the protocol object.
        RefPtr<KelmoObjectBase> clone = model ? member->CloneInternal(&target) : member->Clone(&target);
        if (clone)
            target.m_pSubObjects->Add(RefPtr<Object>(std::move(clone)));
    }
    // The child space was written straight into the position objects and the clones bypassed
    // AddObject, so nothing has cleared the target's caches yet. One reset at the end covers both.
    target.ResetSizeCache_();
}

void KelmoObjectGroup::Copy(KelmoObjectBase& dst) const
{
    KelmoGraphicObjectBase::Copy(dst);
    if (auto* target = DynamicCast<KelmoObjectGroup>(&dst))
        CloneMembersInto(*target, false);
}

void KelmoObjectGroup::Copy_(KelmoObjectBase& dst) const
{
    KelmoGraphicObjectBase::Copy_(dst);
    if (auto* target = DynamicCast<KelmoObjectGroup>(&dst))
        CloneMembersInto(*target, true);
}

// Unlike Copy, this rebuilds each graphic member from its type and sets it up from the source
// member, while other members are cloned. The child space is taken over only if the geometry flag
// is set. New members are appended to those already present.
void KelmoObjectGroup::SetupFromShape(KelmoGraphicObjectBase* source, int flags)
{
    KelmoGraphicObjectBase::SetupFromShape(source, flags);
    auto* group = DynamicCast<KelmoObjectGroup>(source);
    // Setting a group up from itself stops here, since the loop below would otherwise append to
    // the very list it is walking.
    if (!group || group == this)
        return;
    if (flags & kSetupGeometry) {
        m_pChPosition->SetPosition_(group->m_pChPosition->GetX(), group->m_pChPosition->GetY());
        m_pChEnd->SetPosition_(group->m_pChEnd->GetX(), group->m_pChEnd->GetY());
    }
    for (const RefPtr<Object>& element : group->m_pSubObjects->Elements()) {
        auto* member = DynamicCast<KelmoObjectBase>(element.get());
        if (!member)
            continue;
        if (auto* graphic = DynamicCast<KelmoGraphicObjectBase>(member)) {
            auto* preset = DynamicCast<KelmoComplexShape>(graphic);
            RefPtr<KelmoObjectBase> made = CreateObjectFromType_(
                GetShapeTypeFromObject_(graphic), preset ? preset->GetPresetShapeType() : nullptr, this);
            auto* shape = DynamicCast<KelmoGraphicObjectBase>(made.get());
            // A type the factory cannot make is left out, and the remaining members are still
            // handled.
            if (!shape)
                continue;
            // The value -1 has every flag bit set, so members are set up in full whatever flags
            // the group was given. A nested group thereby brings its child space along too.
            shape->SetupFromShape(graphic, -1);
            m_pSubObjects->Add(RefPtr<Object>(std::move(made)));
        } else if (RefPtr<KelmoObjectBase> clone = member->Clone(this)) {
            m_pSubObjects->Add(RefPtr<Object>(std::move(clone)));
        }
    }
    ResetSizeCache_();
}

// ---- Factories ----

KelmoObjectBase* KelmoObjectGroup::Place(Ref<KelmoObjectBase>&& object, double x1, double y1, double x2, double y2)
{
    // The raw pointer is kept because the reference is moved into the list. It stays valid for the
    // caller as long as the group holds the object.
    KelmoObjectBase* placed = object.get();
    placed->SetExtent_(x1, y1, x2, y2);
    AddObject(std::move(object));
    return placed;
}

KelmoObjectBase* KelmoObjectGroup::NewLine(int connectorType, double x1, double y1, double x2, double y2)
{
    return Place(KelmoLine::Create(this, connectorType), x1, y1, x2, y2);
}

KelmoObjectBase* KelmoObjectGroup::NewSquare(const String* presetName, double x, double y, double side)
{
    return Place(DorvelRectangle::Create(this, presetName), x, y, x + side, y + side);
}

KelmoObjectBase* KelmoObjectGroup::NewRectangle(const String* presetName, double x1, double y1, double x2, double y2)
{
    return Place(DorvelRectangle::Create(this, presetName), x1, y1, x2, y2);
}

KelmoObjectBase* KelmoObjectGroup::NewTriangle(
    const String* presetName, double x1, double y1, double x2, double y2, double apexOffset)
{
    Ref<DorvelTriangle> triangle = DorvelTriangle::Create(this, presetName);
    DorvelTriangle* made = triangle.get();
    Place(std::move(triangle), x1, y1, x2, y2);
    // Set after Place, so the triangle already has its extent. The typed pointer is needed because
    // Place returns the base type.
    made->SetApexOffset(apexOffset);
    return made;
}

// The corners may come in any order and are sorted first, as the apex offset is counted from the
// left edge. With x1 = 50, x2 = 10 and the apex at the right, left is 10, right is 50 and the
// offset is 40.
KelmoObjectBase* KelmoObjectGroup::NewRightAngledTriangle(double x1, double y1, double x2, double y2, bool apexAtLeft)
{
    double left = std::min(x1, x2), right = std::max(x1, x2);
    double top = std::min(y1, y2), bottom = std::max(y1, y2);
    return NewTriangle(KSTR("rtTriangle"), left, top, right, bottom, apexAtLeft ? 0 : right - left);
}

KelmoObjectBase* KelmoObjectGroup::NewIsoscelesTriangle(
    const String* presetName, double x1, double y1, double x2, double y2)
{
    double left = std::min(x1, x2), right = std::max(x1, x2);
    double top = std::min(y1, y2), bottom = std::max(y1, y2);
    // Half the sorted width centres the apex: corners at 10 and 50 give an offset of 20.
    return NewTriangle(presetName, left, top, right, bottom, (right - left) / 2);
}

KelmoObjectBase* KelmoObjectGroup::NewEquilateralTriangle(double x, double y, double side)
{
    // The height is the side times half the square root of three, so a side of 10 gives a box 10
    // wide and about 8.66 high.
    return NewIsoscelesTriangle(KSTR("triangle"), x, y, x + side, y + side * 0.5 * 1.7320508075688772);
}

// The offset is passed on as given, without limiting it to the width of the box.
KelmoObjectBase* KelmoObjectGroup::NewScaleneTriangle(double x1, double y1, double x2, double y2, double apexOffset)
{
    return NewTriangle(
        KSTR("triangle"), std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), apexOffset);
}

// The sign of the offset is turned round: 15 becomes -15, which puts the apex outside the box, to
// the left of its left edge.
KelmoObjectBase* KelmoObjectGroup::NewObtuseTriangle(double x1, double y1, double x2, double y2, double apexOffset)
{
    return NewTriangle(
        KSTR("triangle"), std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), -apexOffset);
}

KelmoObjectBase* KelmoObjectGroup::NewCircle(double x, double y, double diameter)
{
    return Place(DorvelEllipse::Create(this, KSTR("ellipse")), x, y, x + diameter, y + diameter);
}

KelmoObjectBase* KelmoObjectGroup::NewEllipse(double x1, double y1, double x2, double y2)
{
    return Place(DorvelEllipse::Create(this, KSTR("ellipse")), x1, y1, x2, y2);
}

KelmoObjectBase* KelmoObjectGroup::NewPolygon(
    const String* presetName, double x1, double y1, double x2, double y2, uint32_t sides)
{
    return Place(DorvelPolygon::Create(this, sides, presetName), x1, y1, x2, y2);
}

KelmoObjectBase* KelmoObjectGroup::NewImage(double x, double y, double width, double height)
{
    return Place(KelmoImage::Create(this, KSTR("rect")), x, y, x + width, y + height);
}

KelmoObjectBase* KelmoObjectGroup::NewComplexShape_(
    double x, double y, double width, double height, const String* presetName)
{
    return Place(KelmoComplexShape::Create(this, presetName), x, y, x + width, y + height);
}

// No extent is set here, unlike in the other factories, so the caller has to give the new group
// its box and child space.
KelmoObjectGroup* KelmoObjectGroup::NewGroup()
{
    Ref<KelmoObjectGroup> group = Create(this, false);
    KelmoObjectGroup* made = group.get();
    AddObject(std::move(group));
    return made;
}

// ---- Binary form ----

uint32_t KelmoObjectGroup::NestingDepth() const
{
    uint32_t depth = 1;
    for (auto* group = DynamicCast<KelmoObjectGroup>(GetParent()); group;
         group = DynamicCast<KelmoObjectGroup>(group->GetParent()))
        ++depth;
    return depth;
}

uint32_t KelmoObjectGroup::GetLength() const
{
    // The fixed part is the member count (4), the container flag (1) and two positions. Each
    // stored member adds 2 for its type: forms of 50 and 70 bytes add 124. The member test has to
    // match the one in Write, or the length would disagree with the bytes written.
    uint32_t length = KelmoGraphicObjectBase::GetLength() + 4 + 1 + 2 * DorvelPosition::GetLength();
    for (const RefPtr<Object>& element : m_pSubObjects->Elements()) {
        auto* member = DynamicCast<KelmoObjectBase>(element.get());
        if (member && GetFormTypeFromObject_(member) != kTypeNone)
            length += 2 + member->GetLength();
    }
    return length;
}

bool KelmoObjectGroup::Read(BaseBinaryInputStream* stream, Object* context)
{
    // Nested groups are read by recursion, so the depth is checked before anything is taken from
    // the stream. It relies on the parent chain, which is complete because members are created
    // with this group as parent before their own Read runs.
    if (NestingDepth() > DrawingLimits::kMaxGroupNestingDepth)
        return false;
    if (!KelmoGraphicObjectBase::Read(stream, context))
        return false;
    uint32_t count = 0;
    if (!MobileHelper::ReadUInt(stream, &count, false))
        return false;
    // Each member takes at least its type and base form: a count the bytes
    // left cannot hold is refused before any member is made.
    if (count > stream->GetBytesRemaining() / DrawingLimits::kMinimumMemberFormLength)
        return false;
    // A failure leaves the loop instead of returning at once, so the cache reset below still runs
    // for the members already added. Those members stay in the list when Read answers false.
    bool ok = true;
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t type = 0;
        if (!MobileHelper::ReadUShort(stream, &type, false)) {
            ok = false;
            break;
        }
        RefPtr<KelmoObjectBase> member
            = CreateObjectFromType_(type, KelmoShapeTypeNames::PrstFromShapeType(type), this);
        // Neither an unmakeable type nor a failed form can be skipped, because no member length is
        // stored to tell where the next one starts.
        if (!member || !member->Read(stream, context)) {
            ok = false;
            break;
        }
        m_pSubObjects->Add(RefPtr<Object>(std::move(member)));
    }
    ResetSizeCache_();
    if (!ok || !MobileHelper::ReadBool(stream, &m_bControlGroup))
        return false;
    // Both positions are read into new objects, so a stream that ends halfway leaves the group's
    // current child space untouched.
    Ref<DorvelPosition> chPosition = DorvelPosition::Create();
    Ref<DorvelPosition> chEnd = DorvelPosition::Create();
    if (!chPosition->Read(stream) || !chEnd->Read(stream))
        return false;
    m_pChPosition = std::move(chPosition);
    m_pChEnd = std::move(chEnd);
    // The earlier reset covers the failing exits; this one is needed because the child space has
    // just been replaced.
    ResetSizeCache_();
    return true;
}

bool KelmoObjectGroup::Write(BaseBinaryOutputStream* stream, Object* context) const
{
    if (!KelmoGraphicObjectBase::Write(stream, context))
        return false;
    // The count precedes the members in the stream, so they are counted in a pass of their own.
    // With three members of which one has no type number, 2 is written. Both loops must apply the
    // same test, or Read would take the following bytes for a member or stop short.
    uint32_t count = 0;
    for (const RefPtr<Object>& element : m_pSubObjects->Elements()) {
        auto* member = DynamicCast<KelmoObjectBase>(element.get());
        if (member && GetFormTypeFromObject_(member) != kTypeNone)
            ++count;
    }
    if (!MobileHelper::WriteUInt(stream, count))
        return false;
    for (const RefPtr<Object>& element : m_pSubObjects->Elements()) {
        auto* member = DynamicCast<KelmoObjectBase>(element.get());
        int type = member ? GetFormTypeFromObject_(member) : kTypeNone;
        if (type == kTypeNone)
            continue;
        if (!MobileHelper::WriteUShort(stream, static_cast<uint16_t>(type)) || !member->Write(stream, context))
            return false;
    }
    // The order has to stay flag, child offset, child end, as Read expects, and the first failing
    // write ends the chain.
    return MobileHelper::WriteBool(stream, m_bControlGroup) && m_pChPosition->Write(stream) && m_pChEnd->Write(stream);
}

} // namespace kelmo
