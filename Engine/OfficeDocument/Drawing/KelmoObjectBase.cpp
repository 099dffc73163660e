/*
 * Carries the shared geometry, copying, ordering and storage of drawing objects. A public setter
 * runs its underscore form, which changes the model and, where sizes may change, clears the size
 * caches here and up the parents; the public form then marks the host dirty. Sizes are read
 * through two caches filled by virtual hooks that do nothing at this level, so subclasses supply
 * the real numbers. Display values come from the model values, carried through the enclosing
 * objects by ShapeHelper or by a climb over the parents. Questions about the document pass from
 * parent to parent through the host interface.
 */
#include "Engine/OfficeDocument/Drawing/KelmoObjectBase.h"

#include "Engine/Base/Drawing/AngleHelper.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/OfficeDocument/Shapes/DorvelEllipse.h"
#include "Engine/OfficeDocument/Shapes/DorvelParallelogram.h"
#include "Engine/OfficeDocument/Shapes/DorvelPolygon.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoCallout.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoPlaceholderCookie.h"
#include "Engine/OfficeDocument/Shapes/KelmoShapeTypeNames.h"
#include "Engine/OfficeDocument/Drawing/ShapeHelper.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace kelmo {

namespace {

KelmoObjectHost* HostOf(Object* parent)
{
    return DynamicCast<KelmoObjectHost>(parent);
}

} // namespace

// ---- Parent and host ----

void KelmoObjectBase::ReleaseFromParent(Object* parent)
{
    // A release from anyone but the current parent is ignored, so an object already handed to a
    // new parent keeps that link when the old container lets go afterwards.
    if (parent == m_pParent)
        m_pParent = nullptr;
}

// Recursive: an enclosing drawing object is itself a host and runs this same method on its own
// parent. Where the parent is no host, the parent itself is the answer, which is null for a free
// object.
Object* KelmoObjectBase::GetRootParent() const
{
    KelmoObjectHost* host = HostOf(m_pParent);
    return host ? host->GetRootParent() : m_pParent;
}

OfficeProtocolInfo* KelmoObjectBase::GetProtocolInfo() const
{
    KelmoObjectHost* host = HostOf(m_pParent);
    return host ? host->GetProtocolInfo() : nullptr;
}

// Passes up host by host until one handles it. An object without a host has nothing to mark, so
// the public setters also work on a free object.
void KelmoObjectBase::SetParentDirty()
{
    if (KelmoObjectHost* host = HostOf(m_pParent))
        host->SetParentDirty();
}

bool KelmoObjectBase::InternalCallsAllowed() const
{
    KelmoObjectHost* host = HostOf(m_pParent);
    return host && host->InternalCallsAllowed();
}

// The flag is kept by the host, not here. Without a host nothing is stored and the answer is
// false, the same as InternalCallsAllowed gives, so restoring that answer later is harmless.
bool KelmoObjectBase::SetInternalCallsAllowed(bool allowed)
{
    KelmoObjectHost* host = HostOf(m_pParent);
    return host ? host->SetInternalCallsAllowed(allowed) : false;
}

// ---- Copies ----

RefPtr<KelmoObjectBase> KelmoObjectBase::GetObjectCopy() const
{
    // A class that can be cloned has to override this; Clone and CloneInternal answer null when it
    // gives none.
    return nullptr;
}

// Z-order, the below-text flag, the cookie and the hyperlink are not carried over at this level.
// The position is read without creating one in the source, but setting it creates one in dst: a
// source with no position gives a copy that has one at (0, 0), whose form is 27 bytes instead of
// 11.
void KelmoObjectBase::Copy(KelmoObjectBase& dst) const
{
    dst.SetPosition(GetPositionX_(), GetPositionY_());
    dst.SetRotation(m_dRotation);
    dst.SetFlipX(m_bFlipX);
    dst.SetFlipY(m_bFlipY);
    dst.SetWatermarkType_(m_watermarkType);
    dst.SetLetterFit_(m_letterFit);
}

// Has to carry the same fields as Copy. A field added to one belongs in the other too, or Clone
// and CloneInternal would give different objects.
void KelmoObjectBase::Copy_(KelmoObjectBase& dst) const
{
    dst.SetPosition_(GetPositionX_(), GetPositionY_());
    dst.SetRotation_(m_dRotation);
    dst.SetFlipX_(m_bFlipX);
    dst.SetFlipY_(m_bFlipY);
    dst.SetWatermarkType_(m_watermarkType);
    dst.SetLetterFit_(m_letterFit);
}

// The order matters. The parent is set and the host adopts the copy before the fill, because the
// setters Copy uses reach the host through that parent. The parent given here replaces whatever
// GetObjectCopy set, so the default of null makes a free copy.
RefPtr<KelmoObjectBase> KelmoObjectBase::Clone(Object* parent) const
{
    RefPtr<KelmoObjectBase> copy = GetObjectCopy();
    if (!copy)
        return nullptr;
    copy->m_pParent = parent;
    if (KelmoObjectHost* host = HostOf(parent))
        host->AdoptClone_(copy.get());
    // Raised around the fill only: while it is set, ResetParentSizeCaches_ returns at once. It has
    // to be lowered afterwards, or later changes to the copy would leave stale sizes in its
    // parent.
    copy->m_bBeingFilled_ = true;
    Copy(*copy);
    copy->m_bBeingFilled_ = false;
    return copy;
}

// Takes the same steps in the same order as Clone, but this level's fields go in through
// model-only setters, so filling them does not mark the host dirty.
RefPtr<KelmoObjectBase> KelmoObjectBase::CloneInternal(Object* parent) const
{
    RefPtr<KelmoObjectBase> copy = GetObjectCopy();
    if (!copy)
        return nullptr;
    copy->m_pParent = parent;
    if (KelmoObjectHost* host = HostOf(parent))
        host->AdoptClone_(copy.get());
    copy->m_bBeingFilled_ = true;
    Copy_(*copy);
    copy->m_bBeingFilled_ = false;
    return copy;
}

// ---- Object types ----

RefPtr<KelmoObjectBase> KelmoObjectBase::CreateObjectFromType_(int type, const String* presetName, Object* parent)
{
    // Numbers with a class of their own are settled in the switch; the rest fall through to the
    // range tests below it.
    switch (type) {
    case kTypeDocumentObject:
        return KelmoDocumentObject::Create(parent);
    case kTypeGroup:
        return KelmoObjectGroup::Create(parent, false);
    case kTypeLine:
        return KelmoLine::Create(parent, KelmoLine::kConnectorLine);
    case kTypeElbowConnector: {
        static constexpr std::u16string_view kBentConnectors[]
            = { u"bentConnector2", u"bentConnector3", u"bentConnector4", u"bentConnector5" };
        int connector = KelmoLine::kConnectorLine;
        // The index of the matching name is added to kConnectorBent2, so the table order must
        // follow the order of those constants: "bentConnector4" is entry 2 and gives
        // kConnectorBent2 + 2. With no name, or one not in the table, the connector stays
        // kConnectorLine.
        for (int i = 0; i < 4 && presetName; ++i) {
            if (Unicode::EqualsIgnoringCase(presetName->View(), kBentConnectors[i]))
                connector = KelmoLine::kConnectorBent2 + i;
        }
        return KelmoLine::Create(parent, connector);
    }
    case kTypeCurvedConnector:
        return KelmoLine::Create(parent, KelmoLine::kConnectorCurved);
    case kTypeEllipse:
        return DorvelEllipse::Create(parent, KSTR("ellipse"));
    case kTypeTriangle:
        return DorvelTriangle::Create(parent, presetName);
    case kTypeRectangle:
        return DorvelRectangle::Create(parent, presetName);
    case kTypeImage:
        return KelmoImage::Create(parent, presetName);
    case kTypeDiamond:
        return DorvelPolygon::Create(parent, 4, presetName);
    case kTypePentagon:
        return DorvelPolygon::Create(parent, 5, presetName);
    case kTypeHexagon:
        return DorvelPolygon::Create(parent, 6, presetName);
    case kTypeOctagon:
        return DorvelPolygon::Create(parent, 8, presetName);
    default:
        break;
    }
    // Takes 9 and 15 to 52. The next test takes 53 to 64, and what is left, such as 0, a negative
    // number or 65, gives null.
    if (type == kTypeParallelogram || (type >= kTypeOtherPreset && type < kTypeFirstCallout))
        return KelmoComplexShape::Create(parent, presetName);
    if (type >= kTypeFirstCallout && type <= kTypeLast)
        return KelmoCallout::Create(parent, presetName);
    return nullptr;
}

// The first class that matches decides, so the order of the tests is part of the result.
// KelmoComplexShape comes last because it answers by preset name: a class derived from it must be
// tested above it, or its number would depend on that name.
int KelmoObjectBase::GetShapeTypeFromObject_(const KelmoObjectBase* object)
{
    if (!object)
        return kTypeNone;
    if (DynamicCast<KelmoDocumentObject>(object))
        return kTypeDocumentObject;
    if (DynamicCast<KelmoObjectGroup>(object))
        return kTypeGroup;
    if (auto* line = DynamicCast<KelmoLine>(object)) {
        // These are KelmoLine's connector kinds written as plain numbers, so they must be kept in
        // step with that class. Kind 5 answers as curved and kind 9 as elbow; a kind not listed,
        // such as 3, counts as a plain line.
        switch (line->GetConnectorType()) {
        case 1:
        case 4:
        case 5:
        case 6:
        case 7:
            return kTypeCurvedConnector;
        case 2:
        case 8:
        case 9:
        case 10:
        case 11:
            return kTypeElbowConnector;
        default:
            return kTypeLine;
        }
    }
    if (DynamicCast<DorvelEllipse>(object))
        return kTypeEllipse;
    if (DynamicCast<DorvelTriangle>(object))
        return kTypeTriangle;
    if (DynamicCast<DorvelRectangle>(object))
        return kTypeRectangle;
    if (auto* polygon = DynamicCast<DorvelPolygon>(object)) {
        switch (polygon->GetSides()) {
        case 4:
            return kTypeDiamond;
        case 5:
            return kTypePentagon;
        case 6:
            return kTypeHexagon;
        // Any side count other than 4, 5 or 6 is numbered as an octagon, which
        // CreateObjectFromType_ builds with 8 sides.
        default:
            return kTypeOctagon;
        }
    }
    if (DynamicCast<DorvelParallelogram>(object))
        return kTypeParallelogram;
    if (DynamicCast<KelmoImage>(object))
        return kTypeImage;
    if (auto* shape = DynamicCast<KelmoComplexShape>(object))
        return KelmoShapeTypeNames::ShapeTypeFromPrst(shape->GetPresetShapeType());
    return kTypeNone;
}

// A preset shape numbered by its preset name could name a class whose form
// differs from its own (a plain preset shape named "rect" or "hexagon" would
// be read back as a rectangle or polygon, a callout named "rect" as a
// rectangle, and misread the bytes): such a shape is written as a generic
// preset (15), a callout as a callout (53). The preset name in the shape's
// own form gives it back its name.
int KelmoObjectBase::GetFormTypeFromObject_(const KelmoObjectBase* member)
{
    int type = GetShapeTypeFromObject_(member);
    // These classes get their number from the class, side count or connector kind, not from a
    // preset name, so it already leads back to the same class and is kept.
    bool ownForm = DynamicCast<DorvelRectangle>(member) || DynamicCast<DorvelTriangle>(member)
        || DynamicCast<DorvelPolygon>(member) || DynamicCast<KelmoLine>(member);
    if (!DynamicCast<KelmoComplexShape>(member) || ownForm)
        return type;
    // A callout keeps its number only inside 53 to 64: 60 stays 60, while a callout whose preset
    // name gives 8 is written as 53.
    if (DynamicCast<KelmoCallout>(member))
        return type >= kTypeFirstCallout && type <= kTypeLast ? type : kTypeFirstCallout;
    // Here the object is a plain preset shape. A name that gives 13 (hexagon) is written as 15,
    // while a number such as 20 already creates a KelmoComplexShape and stays.
    switch (type) {
    case kTypeLine:
    case kTypeElbowConnector:
    case kTypeCurvedConnector:
    case kTypeTriangle:
    case kTypeRectangle:
    case kTypeDiamond:
    case kTypePentagon:
    case kTypeHexagon:
    case kTypeOctagon:
        return kTypeOtherPreset;
    default:
        return type;
    }
}

// ---- Model geometry ----

DorvelPosition* KelmoObjectBase::GetPosition()
{
    // Creating the position has a visible effect: HasPosition_ turns true and the written form
    // grows. Code that only wants the coordinates uses GetPositionX_ and GetPositionY_.
    if (!m_pPosition)
        m_pPosition = DorvelPosition::Create();
    return m_pPosition.get();
}

void KelmoObjectBase::SetPosition(double x, double y)
{
    SetPosition_(x, y);
    SetParentDirty();
}

// The virtual hook stores the value and the caches are cleared after it, so a subclass that
// overrides only DoSetPosition_ still gets the reset. A move matters to the caches because an
// enclosing object's size is made from where its members lie.
void KelmoObjectBase::SetPosition_(double x, double y)
{
    DoSetPosition_(x, y);
    ResetSizeCache_();
}

void KelmoObjectBase::DoSetPosition_(double x, double y)
{
    GetPosition()->SetPosition_(x, y);
}

void KelmoObjectBase::SetEnd(double x, double y)
{
    SetEnd_(x, y);
    SetParentDirty();
}

void KelmoObjectBase::SetEnd_(double x, double y)
{
    DoSetEnd_(x, y);
    ResetSizeCache_();
}

// This level has a position but no size of its own, so an end point has nowhere to go; subclasses
// with a size override it.
void KelmoObjectBase::DoSetEnd_(double, double) { }

// Corners (50, 10) and (20, 40) give position (20, 10), end (50, 40) and a horizontal flip; the
// vertical flip is left as it was. Equal coordinates set no flip.
void KelmoObjectBase::SetExtent(double x1, double y1, double x2, double y2)
{
    SetPosition(std::min(x1, x2), std::min(y1, y2));
    SetEnd(std::max(x1, x2), std::max(y1, y2));
    if (x1 > x2)
        SetFlipX(true);
    if (y1 > y2)
        SetFlipY(true);
}

// Must sort corners and set flips exactly as SetExtent does; the difference is that it goes
// through the model-only setters.
void KelmoObjectBase::SetExtent_(double x1, double y1, double x2, double y2)
{
    SetPosition_(std::min(x1, x2), std::min(y1, y2));
    SetEnd_(std::max(x1, x2), std::max(y1, y2));
    if (x1 > x2)
        SetFlipX_(true);
    if (y1 > y2)
        SetFlipY_(true);
}

// The model box before rotation and flips. Reading it creates no position, but may fill the
// internal size cache, which is why the method is not const.
void KelmoObjectBase::GetExtent(double* left, double* top, double* right, double* bottom)
{
    double width, height;
    GetInternalSize(&width, &height);
    *left = GetPositionX_();
    *top = GetPositionY_();
    *right = *left + width;
    *bottom = *top + height;
}

double KelmoObjectBase::GetInternalWidth()
{
    double width, height;
    GetInternalSize(&width, &height);
    return width;
}

double KelmoObjectBase::GetInternalHeight()
{
    double width, height;
    GetInternalSize(&width, &height);
    return height;
}

void KelmoObjectBase::GetInternalSize(double* width, double* height)
{
    if (!m_bInternalSizeCached_) {
        // Starting from zero gives 0 by 0 for a class whose hook writes nothing, and that result
        // is cached like any other.
        double w = 0, h = 0;
        DoGetInternalSize(&w, &h);
        m_luCachedInternalWidth_ = w;
        m_luCachedInternalHeight_ = h;
        // Set after the hook has run, so a cache reset made by the hook itself would be
        // overwritten here. The hook should only compute.
        m_bInternalSizeCached_ = true;
    }
    *width = m_luCachedInternalWidth_;
    *height = m_luCachedInternalHeight_;
}

void KelmoObjectBase::DoGetInternalSize(double*, double*) { }

void KelmoObjectBase::SetInternalSize(double width, double height)
{
    DoSetInternalSize(width, height);
    ResetSizeCache_();
}

void KelmoObjectBase::DoSetInternalSize(double, double) { }

// Clears both sizes together, since the display size is derived from the model geometry. An
// override has to keep the call up the parents, or enclosing groups would go on using old sizes.
void KelmoObjectBase::ResetSizeCache_()
{
    m_bDisplaySizeCached_ = false;
    m_bInternalSizeCached_ = false;
    ResetParentSizeCaches_();
}

void KelmoObjectBase::ResetParentSizeCaches_()
{
    // A parent's own sizes are made from this object's: invalidate them, and
    // their parents'. The climb stops at the first parent with nothing
    // cached. A member's change leaves its group's child-space ratios, and
    // so its siblings' sizes, as they are: resetting the siblings too made
    // filling a group quadratic. A copy being filled is in no parent's
    // members yet: its parent's sizes do not depend on it (a slide view
    // copies every shape's text so, which reset the slide's whole group
    // once a shape).
    if (m_bBeingFilled_)
        return;
    for (auto* parent = DynamicCast<KelmoObjectBase>(m_pParent); parent;
         parent = DynamicCast<KelmoObjectBase>(parent->m_pParent)) {
        // Stopping early rests on a rule: a container fills its cache by reading its members
        // through the cached getters. A level with nothing cached then means nothing above was
        // built from it. A size hook that went round those getters would leave stale sizes higher
        // up.
        if (!parent->m_bInternalSizeCached_ && !parent->m_bDisplaySizeCached_)
            break;
        parent->m_bInternalSizeCached_ = false;
        parent->m_bDisplaySizeCached_ = false;
        // This parent is itself a copy being filled, so its own caches are cleared first, but the
        // objects above it do not depend on it yet.
        if (parent->m_bBeingFilled_)
            break;
    }
}

// ---- Rotation and flips ----

void KelmoObjectBase::SetRotation(double angle)
{
    SetRotation_(angle);
    SetParentDirty();
}

void KelmoObjectBase::SetRotation_(double angle)
{
    // Asked before the new angle is stored, to compare with the answer afterwards. A turn that
    // leaves the answer unchanged clears no cache. An angle of -π/2 is stored as 3π/2.
    bool wasQuarterTurned = ShapeHelper::SwitchChildRatio(this);
    m_dRotation = AngleHelper::NormalizeRadians(angle, true);
    // Inside a group a quarter turn exchanges the ratios that scale the
    // size: crossing that line changes the display and grouped sizes.
    if (wasQuarterTurned != ShapeHelper::SwitchChildRatio(this))
        ResetSizeCache_();
}

// Leaves the angle alone here. GetDisplayRotation applies it to the object and to each ancestor it
// climbs through, so an override affects the object's members as well.
double KelmoObjectBase::CorrectDisplayRotation_(double angle) const
{
    return angle;
}

void KelmoObjectBase::SetFlipX(bool flip)
{
    SetFlipX_(flip);
    SetParentDirty();
}

void KelmoObjectBase::SetFlipY(bool flip)
{
    SetFlipY_(flip);
    SetParentDirty();
}

// No cache is cleared: a flip mirrors the content within the same box and leaves its width and
// height alone.
void KelmoObjectBase::SetFlipX_(bool flip)
{
    m_bFlipX = flip;
}

void KelmoObjectBase::SetFlipY_(bool flip)
{
    m_bFlipY = flip;
}

// ---- Display geometry ----

Ref<DorvelPosition> KelmoObjectBase::GetDisplayPosition_()
{
    double left, top, width, height;
    Object* host = nullptr;
    // Each step feeds the next. This call gives the box mapped through the groups and finds the
    // host; the second adjusts width and height in place for that host; the third turns the
    // adjusted size into an offset, which is added to the corner.
    ShapeHelper::GetShapeDisplayPositionWithoutCorrection(this, &left, &top, &width, &height, &host);
    ShapeHelper::GetCorrectionSize(host, this, &width, &height);
    double dx, dy;
    ShapeHelper::GetCorrectionDisplayPosition(host, width, height, &dx, &dy);
    return DorvelPosition::Create(left + dx, top + dy);
}

double KelmoObjectBase::GetDisplayWidth_()
{
    double width, height;
    GetDisplaySize_(&width, &height);
    return width;
}

double KelmoObjectBase::GetDisplayHeight_()
{
    double width, height;
    GetDisplaySize_(&width, &height);
    return height;
}

void KelmoObjectBase::GetDisplaySize_(double* width, double* height)
{
    if (!m_bDisplaySizeCached_) {
        double w = 0, h = 0;
        // False asks for the size carried through the whole chain of parents, and only that size
        // may go into this cache.
        DoGetDisplaySize(&w, &h, false);
        m_luCachedDisplayWidth_ = w;
        m_luCachedDisplayHeight_ = h;
        m_bDisplaySizeCached_ = true;
    }
    *width = m_luCachedDisplayWidth_;
    *height = m_luCachedDisplayHeight_;
}

void KelmoObjectBase::GetDisplaySizeRelatedToParent_(double* width, double* height)
{
    double w = 0, h = 0;
    // The result stays out of the cache: stored there, it would be returned by GetDisplaySize_ as
    // the full display size.
    DoGetDisplaySize(&w, &h, true);
    *width = w;
    *height = h;
}

void KelmoObjectBase::DoGetDisplaySize(double*, double*, bool) { }

// The position is worked out anew on each call, while the size comes from the cache. The box is
// the one before rotation.
void KelmoObjectBase::GetDisplayExtent(double* left, double* top, double* right, double* bottom)
{
    Ref<DorvelPosition> position = GetDisplayPosition_();
    *left = position->GetX();
    *top = position->GetY();
    *right = *left + GetDisplayWidth_();
    *bottom = *top + GetDisplayHeight_();
}

void KelmoObjectBase::SetDisplayExtent(double left, double top, double right, double bottom)
{
    DoSetDisplayExtent(left, top, right, bottom);
}

void KelmoObjectBase::DoSetDisplayExtent(double left, double top, double right, double bottom)
{
    // The helper first tries the handling particular to the kind of parent; when it answers false,
    // the general mapping is used.
    if (!ShapeHelper::SetShapeDisplayExtentByParentKind(this, left, top, right, bottom))
        ShapeHelper::SetShapeDisplayExtent(this, left, top, right, bottom);
}

// Keeps the size by reading it before the change: a 100 by 50 object moved to (10, 20) gets the
// extent (10, 20, 110, 70).
void KelmoObjectBase::SetDisplayPosition_(double x, double y)
{
    double width, height;
    GetDisplaySize_(&width, &height);
    SetDisplayExtent(x, y, x + width, y + height);
}

// The top-left corner and the bottom edge stay; only the right edge moves. It goes through the
// extent, so the parent mapping is applied as for any other display change.
void KelmoObjectBase::SetDisplayWidth_(double width)
{
    double left, top, right, bottom;
    GetDisplayExtent(&left, &top, &right, &bottom);
    SetDisplayExtent(left, top, left + width, bottom);
}

void KelmoObjectBase::SetDisplayHeight_(double height)
{
    double left, top, right, bottom;
    GetDisplayExtent(&left, &top, &right, &bottom);
    SetDisplayExtent(left, top, right, top + height);
}

double KelmoObjectBase::GetDisplayRotation()
{
    double r = CorrectDisplayRotation_(GetRotation());
    // Climbs from the innermost ancestor outwards, and that order matters because a flip also
    // mirrors the turns gathered so far. A member turned 30° in a group flipped once and turned
    // 90° shows at -30° + 90° = 60°. The climb ends at the first parent that is not a graphic
    // object.
    for (auto* ancestor = DynamicCast<KelmoGraphicObjectBase>(m_pParent); ancestor;
         ancestor = DynamicCast<KelmoGraphicObjectBase>(ancestor->GetParent())) {
        double c = ancestor->CorrectDisplayRotation_(ancestor->GetRotation());
        // Each flip of the group mirrors the member's turn; the group's own
        // turn then adds (both flips mirror twice: the turns just add).
        if (ancestor->GetFlipX())
            r = -r;
        if (ancestor->GetFlipY())
            r = -r;
        r += c;
    }
    return AngleHelper::NormalizeRadians(r, true);
}

void KelmoObjectBase::SetDisplayRotation(double angle)
{
    SetRotation(angle - GetDisplayRotation() + GetRotation());
}

// Flips combine by parity: a flipped object in one flipped group shows unflipped, and a second
// flipped group around both makes it show flipped again.
bool KelmoObjectBase::GetDisplayFlipX()
{
    bool flip = m_bFlipX;
    for (auto* ancestor = DynamicCast<KelmoGraphicObjectBase>(m_pParent); ancestor;
         ancestor = DynamicCast<KelmoGraphicObjectBase>(ancestor->GetParent()))
        flip ^= ancestor->GetFlipX();
    return flip;
}

bool KelmoObjectBase::GetDisplayFlipY()
{
    bool flip = m_bFlipY;
    for (auto* ancestor = DynamicCast<KelmoGraphicObjectBase>(m_pParent); ancestor;
         ancestor = DynamicCast<KelmoGraphicObjectBase>(ancestor->GetParent()))
        flip ^= ancestor->GetFlipY();
    return flip;
}

void KelmoObjectBase::SetDisplayFlipX(bool flip)
{
    if (GetDisplayFlipX() != flip)
        SetFlipX(flip);
}

void KelmoObjectBase::SetDisplayFlipY(bool flip)
{
    if (GetDisplayFlipY() != flip)
        SetFlipY(flip);
}

void KelmoObjectBase::FlipTransform(double* x, double* y)
{
    bool flipX = GetDisplayFlipX();
    bool flipY = GetDisplayFlipY();
    // With no flip the point stays as it is, and the display extent need not be computed.
    if (!flipX && !flipY)
        return;
    double left, top, right, bottom;
    GetDisplayExtent(&left, &top, &right, &bottom);
    // Mirrors about the middle of the box: with left 10 and right 50, x = 20 becomes 40. Either
    // pointer may be null when only one coordinate is wanted.
    if (flipX && x)
        *x = right - (*x - left);
    if (flipY && y)
        *y = bottom - (*y - top);
}

// ---- Order ----

void KelmoObjectBase::DoMove(Move move)
{
    // A control group (a slide's list of objects) orders nothing itself: its
    // host does.
    Object* p = m_pParent;
    // Control groups nested in each other are all passed over. An ordinary group ends the loop and
    // orders its member itself.
    while (auto* group = DynamicCast<KelmoObjectGroup>(p)) {
        if (!group->IsControlGroup())
            break;
        p = group->GetParent();
    }
    KelmoObjectHost* host = HostOf(p);
    // An object that belongs to no host has no order to change, so the move does nothing.
    if (!host)
        return;
    switch (move) {
    case Move::Forward:
        host->MoveObjectForward(this);
        break;
    case Move::Backward:
        host->MoveObjectBackward(this);
        break;
    case Move::ToFront:
        host->MoveObjectToFront(this);
        break;
    case Move::ToBack:
        host->MoveObjectToBack(this);
        break;
    }
}

void KelmoObjectBase::MoveForward()
{
    DoMove(Move::Forward);
}

void KelmoObjectBase::MoveBackward()
{
    DoMove(Move::Backward);
}

void KelmoObjectBase::MoveToFront()
{
    DoMove(Move::ToFront);
}

void KelmoObjectBase::MoveToBack()
{
    DoMove(Move::ToBack);
}

bool KelmoObjectBase::GetBelowText() const
{
    // The member's own flag is not consulted while it sits in a group; a value set on it shows
    // only once it is outside. A group inside a group asks in turn, so the outermost one decides.
    if (auto* group = DynamicCast<KelmoObjectGroup>(m_pParent))
        return group->GetBelowText();
    return m_bBelowText;
}

// ---- Other ----

bool KelmoObjectBase::IsPlaceholder() const
{
    auto* cookie = DynamicCast<KelmoPlaceholderCookie>(m_pCookie);
    // Asks the root rather than the direct parent, so a placeholder nested in a group is still
    // recognised.
    KelmoObjectHost* root = HostOf(GetRootParent());
    return cookie && root && root->HoldsPlaceholders() && cookie->GetPlaceholderPosition() != -1;
}

// The start and end calls always enclose the virtual part, so what a container visits in
// DoTraverse is reported between them.
void KelmoObjectBase::Traverse(DorvelDocumentTraverseHelper& traverser)
{
    traverser.NodeStart(this);
    DoTraverse(traverser);
    traverser.NodeEnd(this);
}

void KelmoObjectBase::DoTraverse(DorvelDocumentTraverseHelper&) { }

uint32_t KelmoObjectBase::GetLength() const
{
    // One byte for the position flag, 8 for the rotation and one for each flip make 11; the two
    // doubles of a position add 16. This has to change together with Read and Write.
    return m_pPosition ? 27 : 11;
}

bool KelmoObjectBase::Read(BaseBinaryInputStream* stream, Object*)
{
    uint8_t hasPosition = 0;
    if (!MobileHelper::ReadByte(stream, &hasPosition))
        return false;
    if (hasPosition == 1) {
        // Read into a local first, so a position that is cut short never replaces the one the
        // object holds.
        Ref<DorvelPosition> position = DorvelPosition::Create();
        if (!position->Read(stream))
            return false;
        m_pPosition = std::move(position);
    }
    double rotation = 0;
    bool flipX = false;
    bool flipY = false;
    // Every field counts: a form cut anywhere is refused. A rotation that is
    // not a finite number has no direction and is refused too.
    if (!MobileHelper::ReadDouble(stream, &rotation) || !MobileHelper::ReadBool(stream, &flipX)
        || !MobileHelper::ReadBool(stream, &flipY) || !std::isfinite(rotation))
        return false;
    // Stored as read, without the normalising SetRotation_ does, so Write gives back the same
    // number and GetRotation may answer a value outside one turn.
    m_dRotation = rotation;
    m_bFlipX = flipX;
    m_bFlipY = flipY;
    // The fields were set directly, past the setters, so the caches have to be cleared here. The
    // host is not marked dirty by reading.
    ResetSizeCache_();
    return true;
}

// Field order and widths must match Read. Writing stops at the first failure, and the answer is
// then false.
bool KelmoObjectBase::Write(BaseBinaryOutputStream* stream, Object*) const
{
    if (!MobileHelper::WriteBool(stream, m_pPosition != nullptr))
        return false;
    if (m_pPosition && !m_pPosition->Write(stream))
        return false;
    return MobileHelper::WriteDouble(stream, m_dRotation) && MobileHelper::WriteBool(stream, m_bFlipX)
        && MobileHelper::WriteBool(stream, m_bFlipY);
}

} // namespace kelmo
