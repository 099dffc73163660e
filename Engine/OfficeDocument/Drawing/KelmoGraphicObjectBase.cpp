/*
 * Holds what a drawn shape adds to a fillable object: its end corner, line, effects, crop, paths,
 * resize handles and embedded text. Most parts are made on first use, and an unused one stays
 * null, which copying and the binary form take as absent. Public setters pass changes to the
 * protocol object as well as the model, while underscore methods are for the model alone.
 * GetLength, Read and Write walk the same ordered list of optional parts and must agree on it byte
 * for byte. Parts may be held by others too, so their pointers back to the shape are cleared when
 * it dies or replaces them.
 */
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"

#include "Engine/Base/Drawing/AngleHelper.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/OfficeDocument/Drawing/HandleBase.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"
#include "Engine/OfficeDocument/Presets/PresetShapePathsProvider.h"
#include "Engine/OfficeDocument/Drawing/ShapeHelper.h"

#include <cmath>
#include <string>

namespace kelmo {

namespace {

using ObjectInternalCalls = InternalCallsScope<KelmoObjectBase>;

// Optional parts of the binary form, in order.
enum OptionalPart : uint32_t {
    // The values are the positions of the parts in the stream, since Read loops over them from 0.
    // Inserting or reordering one changes the form and puts Write's sequence out of step.
    kPartEnd,
    kPartFill,
    kPartLine,
    kPartShadow,
    kPartEdge,
    kPartReflection,
    kPartThreeDFormat,
    kPartThreeDRotation,
    kPartPictureAdjustments,
    kPartArtisticFilters,
    kPartCrop,
    kPartTextBox,
    kPartAltText,
    kPartShapeText,
};
// GetLength counts one flag byte for each part through this constant, so a part added to the list
// alone stops the build.
static_assert(kPartShapeText + 1 == KelmoGraphicObjectBase::kOptionalPartCount);

// The first and last parts held as components.
constexpr uint32_t kFirstComponentPart = kPartShadow;
// The range runs from 3 to 11 and also takes in parts that HeldComponent does not map; those give
// null, so each loop over it has to test for that.
constexpr uint32_t kLastComponentPart = kPartTextBox;

// Asking is enough to create the component, and a component that HeldComponent knows is then
// written as present. Code that only wants to look should test the member instead.
template <typename Component> Component* MadeOnFirstUse(RefPtr<Component>& slot, Object* owner)
{
    if (!slot)
        slot = Component::Create(owner);
    return slot.get();
}

template <typename Component>
bool ReadInto(RefPtr<Component>& slot, Object* owner, BaseBinaryInputStream* stream, Object* context)
{
    // Reading goes into a new component, so one that fails to read leaves the slot's present
    // component in place.
    Ref<Component> component = Component::Create(owner);
    if (!component->Read(stream, context))
        return false;
    // The replaced component may live on in other hands and must not keep pointing at this owner.
    if (slot && slot->GetParent() == owner)
        slot->SetParent(nullptr);
    slot = std::move(component);
    return true;
}

// A new array of copies of the paths (entries that are not paths left out).
Ref<MutableArray> ClonePaths(const MutableArray& paths)
{
    Ref<MutableArray> copies = MutableArray::Create(paths.Count());
    for (const RefPtr<Object>& element : paths.Elements()) {
        if (auto* path = DynamicCast<KelmoPath>(element.get()))
            copies->Add(path->Clone().get());
    }
    return copies;
}

// The model-only copy (Copy_) or the public one.
template <typename Component> void CopyComponent(const Component& source, Component& target, bool model)
{
    if (model)
        source.Copy_(target);
    else
        source.Copy(target);
}

} // namespace

KelmoGraphicObjectBase::~KelmoGraphicObjectBase()
{
    // The line style names its shape through GetShape rather than a component parent, so it is
    // released separately.
    if (m_pLineStyle && m_pLineStyle->GetShape() == this)
        m_pLineStyle->SetShape_(nullptr);
    // A component someone else still holds must not point back at us.
    for (uint32_t part = kFirstComponentPart; part <= kLastComponentPart; ++part) {
        if (KelmoShapeComponent* component = HeldComponent(part); component && component->GetParent() == this)
            component->SetParent(nullptr);
    }
    // HeldComponent does not return the picture adjustments, so the loop above does not reach
    // them.
    if (m_pAdjustPictureStyle && m_pAdjustPictureStyle->GetParent() == this)
        m_pAdjustPictureStyle->SetParent(nullptr);
    // Callers of GetEmbeddedText share the text holder, so it can outlive the shape and has to be
    // told that its parent is going.
    if (m_pEmbeddedText)
        m_pEmbeddedText->ReleaseFromParent(this);
    ClearHandles_();
}

// ---- Handles ----

void KelmoGraphicObjectBase::ClearHandles_()
{
    // Each handle drops its shape before the list lets it go, because a handle still held
    // elsewhere would otherwise keep referring to this one.
    for (const RefPtr<Object>& element : m_pHandles->Elements()) {
        if (auto* handle = DynamicCast<HandleBase>(element.get()))
            handle->ReleaseShape_();
    }
    m_pHandles->RemoveAll();
}

void KelmoGraphicObjectBase::ResetHandlesIfNeeded()
{
    // A change only raises the flag; the old handles go when the list is next asked for. The array
    // is emptied in place, so a pointer to it stays good while the handles in it change.
    if (!m_bNeedToResetHandles)
        return;
    m_bNeedToResetHandles = false;
    ClearHandles_();
}

MutableArray* KelmoGraphicObjectBase::GetHandles()
{
    ResetHandlesIfNeeded();
    SetupHandles(nullptr);
    return m_pHandles.get();
}

void KelmoGraphicObjectBase::SetupHandles(const String* presetName)
{
    // A filled list is kept as it is, whatever preset name comes in; it has to be cleared before
    // handles for another preset can be made.
    if (m_pHandles->Count())
        return;
    SetupFrameHandles(presetName);
    // Adjustor handles belong to a preset, so without a name the list ends with the frame handles.
    if (!presetName)
        return;
    if (RefPtr<MutableArray> handlers = GetAdjustorHandles()) {
        for (const RefPtr<Object>& element : handlers->Elements()) {
            if (auto* handler = DynamicCast<KelmoAdjustmentHandler>(element.get()))
                m_pHandles->Add(
                    RefPtr<Object>(ComplexShapeHandle::Create(this, Ref<KelmoAdjustmentHandler>(*handler))));
        }
    }
}

void KelmoGraphicObjectBase::SetupFrameHandles(const String* presetName)
{
    bool twoEnds = false;
    if (presetName) {
        std::u16string_view name = presetName->View();
        std::u16string lower(name);
        for (char16_t& c : lower)
            c = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
        // The name "line" has to match exactly, while "connector" is found anywhere in any ASCII
        // case: bentConnector3 becomes bentconnector3 and has two ends.
        twoEnds = name == u"line" || lower.find(u"connector") != std::u16string::npos;
    }
    auto corner = [&](bool top, bool left) {
        m_pHandles->Add(RefPtr<Object>(CornerHandle::Create(this, top, left, m_bMaintainAspectRatio)));
    };
    auto edge = [&](bool vertical, bool first) {
        m_pHandles->Add(RefPtr<Object>(EdgeHandle::Create(this, vertical, first)));
    };
    // A line has only its two ends to drag, the top left and bottom right corners of its box.
    if (twoEnds) {
        corner(true, true);
        corner(false, false);
        return;
    }
    // Four corners and four edges in turn. The order counts when handles lie on one point, because
    // GetHandleAtPosition then picks the later one.
    corner(true, true);
    edge(true, true);
    corner(true, false);
    edge(true, false);
    corner(false, true);
    edge(false, true);
    corner(false, false);
    edge(false, false);
}

HandleBase* KelmoGraphicObjectBase::GetHandleAtPosition(double x, double y, double distance)
{
    HandleBase* nearest = nullptr;
    // Squared distances are compared, which saves the roots. With distance 5, a handle 3 across
    // and 4 down gives 25 against 25 and is still hit.
    double best = distance * distance;
    for (const RefPtr<Object>& element : GetHandles()->Elements()) {
        auto* handle = DynamicCast<HandleBase>(element.get());
        if (!handle)
            continue;
        double hx = 0, hy = 0;
        handle->GetPosition(&hx, &hy);
        double d2 = (hx - x) * (hx - x) + (hy - y) * (hy - y);
        // With equality allowed, the later of two equally near handles wins, so an adjustor
        // handle, added after the frame, is preferred to a corner beneath it.
        if (d2 <= best) {
            best = d2;
            nearest = handle;
        }
    }
    return nearest;
}

void KelmoGraphicObjectBase::SetLeftPosition(double x, double* l, double* t, double* r, double* b, bool* flipped)
{
    // The old centre has to be taken before the sides change, as the correction for a turned box
    // starts from it.
    double centre = (*l + *r) / 2;
    // Dragging past the other side swaps the roles so that left stays at or below right. With l 0
    // and r 10, x 14 gives l 10 and r 14 and reports flipped; x 10 gives a box of no width, not
    // flipped. The flag is only reported, and the shape's own flip is left to the caller.
    bool exchanged = x > *r;
    if (exchanged) {
        *l = *r;
        *r = x;
    } else {
        *l = x;
    }
    if (flipped)
        *flipped = exchanged;
    AdjustForLeftRightChangeWhileRotated(centre, l, t, r, b);
}

void KelmoGraphicObjectBase::SetRightPosition(double x, double* l, double* t, double* r, double* b, bool* flipped)
{
    double centre = (*l + *r) / 2;
    // The mirror case: with l 0 and r 10, x -4 gives l -4 and r 0.
    bool exchanged = x < *l;
    if (exchanged) {
        *r = *l;
        *l = x;
    } else {
        *r = x;
    }
    if (flipped)
        *flipped = exchanged;
    AdjustForLeftRightChangeWhileRotated(centre, l, t, r, b);
}

void KelmoGraphicObjectBase::SetTopPosition(double y, double* l, double* t, double* r, double* b, bool* flipped)
{
    // For top and bottom moves t and b are required and l and r may be null; for left and right
    // moves it is the other way round.
    double centre = (*t + *b) / 2;
    bool exchanged = y > *b;
    if (exchanged) {
        *t = *b;
        *b = y;
    } else {
        *t = y;
    }
    if (flipped)
        *flipped = exchanged;
    AdjustForTopBottomChangeWhileRotated(centre, l, t, r, b);
}

void KelmoGraphicObjectBase::SetBottomPosition(double y, double* l, double* t, double* r, double* b, bool* flipped)
{
    double centre = (*t + *b) / 2;
    // Equality does not count as crossing: y equal to the top gives a box of no height.
    bool exchanged = y < *t;
    if (exchanged) {
        *b = *t;
        *t = y;
    } else {
        *b = y;
    }
    if (flipped)
        *flipped = exchanged;
    AdjustForTopBottomChangeWhileRotated(centre, l, t, r, b);
}

// The box turns about its centre, so a side move that shifts the centre by
// c along one axis of the box moves the drawn opposite side by R(a)·c - c.
// Shifting the box back by that keeps the opposite side where it is drawn,
// at every angle (clockwise, y down).
void KelmoGraphicObjectBase::AdjustForLeftRightChangeWhileRotated(
    double oldCentre, double* l, double* t, double* r, double* b) const
{
    double a = GetRotation();
    // An unturned box needs no shift, and an angle that is not finite would turn every coordinate
    // into not a number.
    if (a == 0 || !std::isfinite(a))
        return;
    // Take a quarter turn and a box 0 to 10 by 0 to 4 whose right side moved to 14. The centre
    // went from 5 to 7, so c is 2, dx is -2 and dy is 2. The box becomes -2 to 12 by 2 to 6, and
    // its left side is still drawn around the point (5, -3).
    double c = (*l + *r) / 2 - oldCentre;
    double dx = c * std::cos(a) - c;
    double dy = c * std::sin(a);
    *l += dx;
    *r += dx;
    if (t)
        *t += dy;
    if (b)
        *b += dy;
}

void KelmoGraphicObjectBase::AdjustForTopBottomChangeWhileRotated(
    double oldCentre, double* l, double* t, double* r, double* b) const
{
    double a = GetRotation();
    if (a == 0 || !std::isfinite(a))
        return;
    // Here c lies along the box's vertical axis, which turns into (-sin, cos). At a quarter turn
    // with c of 2 the box moves by -2 in both directions.
    double c = (*t + *b) / 2 - oldCentre;
    double dx = -c * std::sin(a);
    double dy = c * std::cos(a) - c;
    if (l)
        *l += dx;
    if (r)
        *r += dx;
    *t += dy;
    *b += dy;
}

DorvelPosition* KelmoGraphicObjectBase::GetEnd()
{
    // An end made here counts as present from then on: it is copied and written like one that was
    // set.
    if (!m_pEnd)
        m_pEnd = DorvelPosition::Create();
    return m_pEnd.get();
}

// ---- Public setters ----

void KelmoGraphicObjectBase::SetRotation(double angle)
{
    // The protocol object hears the new angle while the model still holds the old one. The flips,
    // the kind and the hidden state keep this order; position and end change the model first.
    ObjectInternalCalls scope(*this);
    if (OfficeProtocolInfo* info = GetProtocolInfo())
        info->SetShapeRotation(this, angle);
    KelmoObjectBase::SetRotation(angle);
}

void KelmoGraphicObjectBase::SetFlipX(bool flip)
{
    ObjectInternalCalls scope(*this);
    if (OfficeProtocolInfo* info = GetProtocolInfo())
        info->SetShapeFlipX(this, flip);
    KelmoObjectBase::SetFlipX(flip);
}

void KelmoGraphicObjectBase::SetFlipY(bool flip)
{
    ObjectInternalCalls scope(*this);
    if (OfficeProtocolInfo* info = GetProtocolInfo())
        info->SetShapeFlipY(this, flip);
    KelmoObjectBase::SetFlipY(flip);
}

void KelmoGraphicObjectBase::SetPosition(double x, double y)
{
    ObjectInternalCalls scope(*this);
    // The box keeps its size; the host hears the moved box as its records
    // hold it (turned about its centre for a quarter-turned shape).
    double width = GetEndX_() - GetPositionX_();
    double height = GetEndY_() - GetPositionY_();
    // Width and height are taken before this call, since they are measured from the old position.
    // A box from (1, 1) to (4, 3) moved to (5, 5) ends at (8, 7).
    KelmoObjectBase::SetPosition(x, y);
    // The model-only setter is used because only the position is news; SetEnd would tell the
    // protocol object of a changed extent too.
    SetEnd_(x + width, y + height);
    if (OfficeProtocolInfo* info = GetProtocolInfo()) {
        // The conversion works in place, so it gets copies and the model keeps the position as it
        // was passed in.
        double rx = x;
        double ry = y;
        ShapeHelper::ActualToRotatedLocation(GetRotation(), &rx, &ry, &width, &height);
        info->SetShapeAdjustedPosition(this, rx, ry);
    }
}

void KelmoGraphicObjectBase::SetEnd(double x, double y)
{
    ObjectInternalCalls scope(*this);
    KelmoObjectBase::SetEnd(x, y);
    // The extent is measured from the position held now, so a caller changing both corners has to
    // set the position first.
    if (OfficeProtocolInfo* info = GetProtocolInfo())
        info->SetShapeAdjustedExtent(this, x - GetPositionX_(), y - GetPositionY_());
}

void KelmoGraphicObjectBase::SetShapeType(int kind)
{
    ObjectInternalCalls scope(*this);
    if (OfficeProtocolInfo* info = GetProtocolInfo())
        info->SetShapeType(this, kind);
    SetShapeType_(kind);
    SetParentDirty();
}

void KelmoGraphicObjectBase::SetHidden(bool hidden)
{
    ObjectInternalCalls scope(*this);
    if (OfficeProtocolInfo* info = GetProtocolInfo())
        info->SetShapeHidden(this, hidden);
    SetHidden_(hidden);
    SetParentDirty();
}

void KelmoGraphicObjectBase::SetExtent(double x1, double y1, double x2, double y2)
{
    // The position, end and flip setters each tell the protocol object.
    ObjectInternalCalls scope(*this);
    KelmoObjectBase::SetExtent(x1, y1, x2, y2);
}

void KelmoGraphicObjectBase::SetLineThickness(double points)
{
    ObjectInternalCalls scope(*this);
    // This makes a line style if the shape has none, so setting a thickness also gives the shape a
    // line part.
    GetLineStyle()->SetThickness(points);
    SetParentDirty();
}

// ---- Hooks ----

void KelmoGraphicObjectBase::DoSetEnd_(double x, double y)
{
    // Goes through GetEnd, so the end is made if this is the first time it is set.
    GetEnd()->SetPosition_(x, y);
}

void KelmoGraphicObjectBase::DoGetInternalSize(double* width, double* height)
{
    *width = GetEndX_() - GetPositionX_();
    *height = GetEndY_() - GetPositionY_();
}

void KelmoGraphicObjectBase::DoSetInternalSize(double width, double height)
{
    // The start corner stays put and the end moves. The public setter is used, so the protocol
    // object hears of the new size.
    SetEnd(GetPositionX_() + width, GetPositionY_() + height);
}

void KelmoGraphicObjectBase::DoGetDisplaySize(double* width, double* height, bool relatedToParentOnly)
{
    double w = GetEndX_() - GetPositionX_();
    double h = GetEndY_() - GetPositionY_();
    // Asked once, for this shape, and then used for every group above it.
    bool quarterTurned = ShapeHelper::SwitchChildRatio(this);
    for (auto* group = DynamicCast<KelmoObjectGroup>(GetParent()); group;
         group = DynamicCast<KelmoObjectGroup>(group->GetParent())) {
        double rw = group->GetWidthChildWidthRatio();
        double rh = group->GetHeightChildHeightRatio();
        // A quarter-turned shape has its width along the group's height, so the ratios change
        // places. A 2 by 1 shape in a group with ratios 2 and 3 shows as 4 by 3, or as 6 by 2 when
        // quarter-turned.
        w *= quarterTurned ? rh : rw;
        h *= quarterTurned ? rw : rh;
        // Stopping after the first group gives the size in the parent's own space, without the
        // scaling of the groups further out.
        if (relatedToParentOnly)
            break;
    }
    *width = w;
    *height = h;
}

double KelmoGraphicObjectBase::CorrectDisplayRotation_(double angle) const
{
    // One flip mirrors the direction of turning, while two flips cancel out. A quarter turn with
    // one flip thus becomes three quarters. Shapes that have an XML tag or were read from one keep
    // their angle.
    if (GetFlipX() != GetFlipY() && !m_pXMLGroupOrShapeTag && !m_bReadFromXMLTag_)
        return AngleHelper::kTwoPi - angle;
    return angle;
}

// ---- Styles and paths ----

KelmoLineStyle* KelmoGraphicObjectBase::GetLineStyle()
{
    // Since asking creates the style, the copying and writing code tests m_pLineStyle directly and
    // does not give a line to a shape that has none.
    if (!m_pLineStyle)
        m_pLineStyle = KelmoLineStyle::Create(this);
    return m_pLineStyle.get();
}

// ---- Effects, crop and text box ----

KelmoShadowStyle* KelmoGraphicObjectBase::GetShadowStyle()
{
    return MadeOnFirstUse(m_pShadowStyle, this);
}
KelmoEdgeStyle* KelmoGraphicObjectBase::GetEdgeStyle()
{
    return MadeOnFirstUse(m_pEdgeStyle, this);
}
KelmoReflectionStyle* KelmoGraphicObjectBase::GetReflectionStyle()
{
    return MadeOnFirstUse(m_pReflectionStyle, this);
}
KelmoArtisticFiltersStyle* KelmoGraphicObjectBase::GetArtisticFiltersStyle()
{
    return MadeOnFirstUse(m_pArtisticFiltersStyle, this);
}
KelmoCropInfo* KelmoGraphicObjectBase::GetCropInfo()
{
    return MadeOnFirstUse(m_pCropInfo, this);
}
KelmoAdjustPictureStyle* KelmoGraphicObjectBase::GetAdjustPictureStyle()
{
    return MadeOnFirstUse(m_pAdjustPictureStyle, this);
}
Kelmo3DFormatStyle* KelmoGraphicObjectBase::Get3DFormatStyle()
{
    return MadeOnFirstUse(m_p3DFormatStyle, this);
}
KelmoTextBoxInfo* KelmoGraphicObjectBase::GetTextBoxInfo()
{
    return MadeOnFirstUse(m_pTextBoxInfo, this);
}

Ref<KelmoRect> KelmoGraphicObjectBase::GetEmbeddedTextRect()
{
    double left = 0, top = 0, right = 0, bottom = 0;
    GetDisplayExtent(&left, &top, &right, &bottom);
    double fl = 0, ft = 0, fr = 1, fb = 1;
    // The shape's own text rectangle comes first, then the one for its kind, then the whole box.
    // The member is tested directly so that asking for the rectangle does not create a text box
    // component.
    if (m_pTextBoxInfo && m_pTextBoxInfo->HasTextRect())
        m_pTextBoxInfo->GetTextRect(&fl, &ft, &fr, &fb);
    else if (!GetShapeTextRectFractions(&fl, &ft, &fr, &fb))
        fl = ft = 0, fr = fb = 1;
    // The fractions are of the displayed box. With a box from 2 to 6 across and fractions 0.25 and
    // 0.75, the text starts at 3 and is 2 wide.
    const double w = right - left, h = bottom - top;
    Ref<KelmoRect> rect = KelmoRect::Create();
    rect->SetOrigin_(left + w * fl, top + h * ft);
    rect->SetExtent_(w * (fr - fl), h * (fb - ft));
    return rect;
}

KelmoShapeComponent* KelmoGraphicObjectBase::HeldComponent(uint32_t part) const
{
    // Needs the same parts as ReadComponent: a part returned here but not handled there would be
    // written and then fail to read.
    switch (part) {
    case kPartShadow:
        return m_pShadowStyle.get();
    case kPartEdge:
        return m_pEdgeStyle.get();
    case kPartReflection:
        return m_pReflectionStyle.get();
    case kPartArtisticFilters:
        return m_pArtisticFiltersStyle.get();
    case kPartCrop:
        return m_pCropInfo.get();
    case kPartTextBox:
        return m_pTextBoxInfo.get();
    // Null makes Write mark the part as absent, and GetLength counts nothing for it beyond its
    // flag byte.
    default:
        return nullptr;
    }
}

bool KelmoGraphicObjectBase::ReadComponent(uint32_t part, BaseBinaryInputStream* stream, Object* context)
{
    switch (part) {
    case kPartShadow:
        return ReadInto(m_pShadowStyle, this, stream, context);
    case kPartEdge:
        return ReadInto(m_pEdgeStyle, this, stream, context);
    case kPartReflection:
        return ReadInto(m_pReflectionStyle, this, stream, context);
    case kPartArtisticFilters:
        return ReadInto(m_pArtisticFiltersStyle, this, stream, context);
    case kPartCrop:
        return ReadInto(m_pCropInfo, this, stream, context);
    case kPartTextBox:
        return ReadInto(m_pTextBoxInfo, this, stream, context);
    default:
        // A part whose form this build cannot read: its length is not
        // known, so nothing after it can be read either.
        return false;
    }
}

MutableArray* KelmoGraphicObjectBase::GetPaths()
{
    // The hook may leave m_pPaths null; the empty array made below means callers need no null
    // check.
    DoSetupPaths(false);
    if (!m_pPaths)
        m_pPaths = MutableArray::Create();
    return m_pPaths.get();
}

Ref<MutableArray> KelmoGraphicObjectBase::GetAdjustedPrimitivePaths(const String* presetName, bool)
{
    return PresetShapePathsProvider::GetShapePathsForAdjustors(presetName, nullptr, 1, 1);
}

// Takes from the source just what the flags name, mostly through the public setters so that the
// protocol object can follow. Parts the source does not hold are skipped, and the target keeps its
// own.
void KelmoGraphicObjectBase::SetupFromShape(KelmoGraphicObjectBase* source, int flags)
{
    if (!source || source == this)
        return;
    ObjectInternalCalls scope(*this);
    // The stored corners: a group's extent is its members' box, which would
    // rescale its child space.
    if (flags & kSetupPosition)
        SetPosition(source->GetPositionX_(), source->GetPositionY_());
    // The end has to follow the position, because SetPosition carries the old size along and would
    // move an end set before it.
    if (flags & kSetupEnd)
        SetEnd(source->GetEndX_(), source->GetEndY_());
    if ((flags & kSetupLine) && source->m_pLineStyle) {
        // Whether there is a line first, then dash, colour, thickness and
        // opacity.
        KelmoLineStyle* from = source->m_pLineStyle.get();
        // The detail flags count only together with kSetupLine. That flag alone still makes a line
        // style on the target, without setting anything in it.
        KelmoLineStyle* to = GetLineStyle();
        if (flags & kSetupHasLine)
            to->SetHasLine(from->GetHasLine());
        if (flags & kSetupLineDash)
            to->SetStyle(from->GetStyle());
        if (flags & kSetupLineColor)
            to->SetColor(from->GetColor());
        if (flags & kSetupLineThickness)
            to->SetThickness(from->GetThickness());
        if (flags & kSetupLineOpacity)
            to->SetOpacity(from->GetOpacity());
    }
    // A source without a fill of its own gives nothing: copying must not
    // make one on it.
    if ((flags & (kSetupFillColor | kSetupFillOpacity)) && source->GetFillStyle()) {
        // Colour and opacity are taken one by one, so a target can receive either and keep the
        // rest of its fill.
        KelmoFillStyle* from = source->GetFillStyle();
        if (flags & kSetupFillColor)
            GetOrCreateFillStyle()->SetColor(from->GetColor());
        if (flags & kSetupFillOpacity)
            GetOrCreateFillStyle()->SetOpacity(from->GetOpacity());
    }
    if (flags & kSetupShapeType)
        SetShapeType(source->m_shapeType);
    if (flags & kSetupRotation)
        SetRotation(source->GetRotation());
    if (flags & kSetupFlipX)
        SetFlipX(source->GetFlipX());
    if (flags & kSetupFlipY)
        SetFlipY(source->GetFlipY());
    // Comes after the separate colour and opacity, so when both are asked for the whole fill is
    // applied last.
    if ((flags & kSetupWholeFill) && source->GetFillStyle())
        source->GetFillStyle()->Copy(*GetOrCreateFillStyle());
    // Only paths already held are taken; the source is not asked to build its own. They are cloned
    // so that the two shapes do not share path objects.
    if ((flags & kSetupPaths) && source->m_pPaths)
        m_pPaths = ClonePaths(*source->m_pPaths);
    if (flags & kSetupWatermark) {
        SetWatermarkType_(source->GetWatermarkType());
        SetLetterFit_(source->GetLetterFit());
    }
}

// Runs the same for both kinds of copy. An effect the source does not hold leaves the target's own
// in place, so copying does not clear effects.
void KelmoGraphicObjectBase::CopyEffectsAndCrop_(KelmoGraphicObjectBase& target) const
{
    if (m_pShadowStyle)
        m_pShadowStyle->Copy(*target.GetShadowStyle());
    if (m_pEdgeStyle) {
        KelmoEdgeStyle& edge = *target.GetEdgeStyle();
        // The glow colour is cloned so that the two shapes do not share one colour object, and
        // null passes on that there is none. The clone is held by a temporary that ends with this
        // statement.
        edge.SetGlowColor_(m_pEdgeStyle->HasGlowColor() ? m_pEdgeStyle->GetGlowColor()->Clone().get() : nullptr);
        edge.SetGlowSize_(m_pEdgeStyle->GetGlowSize());
        edge.SetGlowTransparency_(m_pEdgeStyle->GetGlowTransparency());
        edge.SetSoftEdgesSize_(m_pEdgeStyle->GetSoftEdgesSize());
    }
    if (m_pReflectionStyle) {
        KelmoReflectionStyle& reflection = *target.GetReflectionStyle();
        reflection.SetHasReflection_(m_pReflectionStyle->GetHasReflection());
        reflection.SetTransparency_(m_pReflectionStyle->GetTransparency());
        reflection.SetSize_(m_pReflectionStyle->GetSize());
        reflection.SetDistance_(m_pReflectionStyle->GetDistance());
        reflection.SetBlur_(m_pReflectionStyle->GetBlur());
        reflection.SetRotateWithShape_(m_pReflectionStyle->GetRotateWithShape());
    }
    if (m_p3DFormatStyle)
        m_p3DFormatStyle->Copy(*target.Get3DFormatStyle());
    if (m_pCropInfo) {
        KelmoCropInfo& crop = *target.GetCropInfo();
        crop.SetPicturePositionWidth_(m_pCropInfo->GetPicturePositionWidth());
        crop.SetPicturePositionHeight_(m_pCropInfo->GetPicturePositionHeight());
        crop.SetPicturePositionOffsetX_(m_pCropInfo->GetPicturePositionOffsetX());
        crop.SetPicturePositionOffsetY_(m_pCropInfo->GetPicturePositionOffsetY());
        crop.SetCropPositionWidth_(m_pCropInfo->GetCropPositionWidth());
        crop.SetCropPositionHeight_(m_pCropInfo->GetCropPositionHeight());
        crop.SetCropPositionLeft_(m_pCropInfo->GetCropPositionLeft());
        crop.SetCropPositionTop_(m_pCropInfo->GetCropPositionTop());
    }
}

// Copies what this class adds beyond the base and the fill, with model choosing between underscore
// and public setters. The embedded text and the handles are not touched, so the target keeps its
// own.
void KelmoGraphicObjectBase::CopyOwn(KelmoGraphicObjectBase& target, bool model) const
{
    if (m_pEnd) {
        if (model)
            target.SetEnd_(m_pEnd->GetX(), m_pEnd->GetY());
        else
            target.SetEnd(m_pEnd->GetX(), m_pEnd->GetY());
    }
    if (m_pLineStyle) {
        KelmoLineStyle& line = *target.GetLineStyle();
        if (model) {
            line.SetHasLine_(m_pLineStyle->GetHasLine());
            // The model-only copy pairs GetColor_ with SetColor_, and the public one pairs
            // GetColor with SetColor.
            line.SetColor_(m_pLineStyle->GetColor_());
            line.SetThickness_(m_pLineStyle->GetThickness());
            line.SetStyle_(m_pLineStyle->GetStyle());
            line.SetOpacity_(m_pLineStyle->GetOpacity());
        } else {
            line.SetHasLine(m_pLineStyle->GetHasLine());
            line.SetColor(m_pLineStyle->GetColor());
            // Goes through the target rather than its line style, so the target's parent is marked
            // dirty as well.
            target.SetLineThickness(m_pLineStyle->GetThickness());
            line.SetStyle(m_pLineStyle->GetStyle());
            line.SetOpacity(m_pLineStyle->GetOpacity());
        }
    }
    // The kind and the runs are assigned directly in either mode; SetShapeType is not called, so
    // this step tells the protocol object nothing.
    target.m_shapeType = m_shapeType;
    target.m_slideNumberRuns = m_slideNumberRuns;
    target.m_footerRuns = m_footerRuns;
    if (m_pPaths)
        target.m_pPaths = ClonePaths(*m_pPaths);
    CopyEffectsAndCrop_(target);
    if (m_pArtisticFiltersStyle)
        CopyComponent(*m_pArtisticFiltersStyle, *target.GetArtisticFiltersStyle(), model);
    if (m_pTextBoxInfo)
        CopyComponent(*m_pTextBoxInfo, *target.GetTextBoxInfo(), model);
    if (m_pAdjustPictureStyle)
        CopyComponent(*m_pAdjustPictureStyle, *target.GetAdjustPictureStyle(), model);
}

void KelmoGraphicObjectBase::Copy(KelmoObjectBase& dst) const
{
    KelmoFillableObjectBase::Copy(dst);
    if (auto* target = DynamicCast<KelmoGraphicObjectBase>(&dst)) {
        // The scope is opened on the target because its setters are the ones called; this object
        // is only read.
        ObjectInternalCalls scope(*target);
        CopyOwn(*target, false);
    }
}

void KelmoGraphicObjectBase::Copy_(KelmoObjectBase& dst) const
{
    // The base and fill are copied even when dst is another kind of object; the rest needs a
    // graphic object.
    KelmoFillableObjectBase::Copy_(dst);
    if (auto* target = DynamicCast<KelmoGraphicObjectBase>(&dst))
        CopyOwn(*target, true);
}

// ---- Binary form ----

uint32_t KelmoGraphicObjectBase::GetLength() const
{
    // One flag byte for each of the 14 optional parts and 2 bytes for the shape type come to 16
    // bytes beyond the base, even for a shape with no parts.
    uint32_t length = KelmoObjectBase::GetLength() + kOptionalPartCount + 2;
    if (m_pEnd)
        length += DorvelPosition::GetLength();
    if (KelmoFillStyle* fill = GetFillStyle())
        length += fill->GetLength();
    if (m_pLineStyle)
        length += KelmoLineStyle::GetLength();
    for (uint32_t part = kFirstComponentPart; part <= kLastComponentPart; ++part) {
        if (KelmoShapeComponent* component = HeldComponent(part))
            length += component->GetLength();
    }
    if (m_pEmbeddedText) {
        // The text's length is UINT32_MAX when it cannot be written.
        uint64_t total = uint64_t(length) + m_pEmbeddedText->GetLength();
        // Held at UINT32_MAX instead of wrapping: 300 plus an unwritable text's UINT32_MAX would
        // otherwise come out as 299.
        length = total < UINT32_MAX ? static_cast<uint32_t>(total) : UINT32_MAX;
    }
    return length;
}

bool KelmoGraphicObjectBase::Read(BaseBinaryInputStream* stream, Object* context)
{
    // Parts are stored as they are read, so a later failure leaves the earlier ones changed. A
    // caller should drop an object whose read failed.
    if (!KelmoObjectBase::Read(stream, context))
        return false;
    for (uint32_t part = 0; part < kOptionalPartCount; ++part) {
        uint8_t present = 0;
        if (!MobileHelper::ReadByte(stream, &present))
            return false;
        // Any value but 0 counts as present. An absent part does not clear one the object already
        // holds, so a plain result needs a newly made object.
        if (!present)
            continue;
        switch (part) {
        case kPartEnd: {
            Ref<DorvelPosition> end = DorvelPosition::Create();
            if (!end->Read(stream))
                return false;
            m_pEnd = std::move(end);
            // The size follows from the end corner, so a size cached before this would be out of
            // date.
            ResetSizeCache_();
            break;
        }
        case kPartFill: {
            Ref<KelmoFillStyle> fill = KelmoFillStyle::Create(this);
            if (!fill->Read(stream, context))
                return false;
            // The setter releases the old fill from this object before it takes the new one.
            SetFillStyle_(fill.get());
            break;
        }
        case kPartLine: {
            Ref<KelmoLineStyle> line = KelmoLineStyle::Create(this);
            if (!line->Read(stream, context))
                return false;
            // The old line style may still be held elsewhere and must stop naming this shape
            // before it is replaced.
            if (m_pLineStyle && m_pLineStyle->GetShape() == this)
                m_pLineStyle->SetShape_(nullptr);
            m_pLineStyle = std::move(line);
            break;
        }
        case kPartShapeText: {
            Ref<KelmoDocumentObject> text = KelmoDocumentObject::Create(this);
            if (!text->Read(stream, context))
                return false;
            // The document read is this holder's text from now on.
            text->LinkEmbeddedDocument();
            // The old holder is released only after the new text has been read in full, so a
            // failed read keeps the old text.
            if (m_pEmbeddedText)
                m_pEmbeddedText->ReleaseFromParent(this);
            m_pEmbeddedText = std::move(text);
            break;
        }
        default:
            // The remaining parts are components. One that is marked present but cannot be read
            // ends the whole read.
            if (!ReadComponent(part, stream, context))
                return false;
            break;
        }
    }
    uint16_t shapeType = 0;
    if (!MobileHelper::ReadUShort(stream, &shapeType, false))
        return false;
    m_shapeType = shapeType;
    return true;
}

bool KelmoGraphicObjectBase::Write(BaseBinaryOutputStream* stream, Object* context) const
{
    if (!KelmoObjectBase::Write(stream, context))
        return false;
    // Each part is its flag and then, if set, its body; the end, fill and line come first because
    // Read expects them as parts 0, 1 and 2.
    if (!MobileHelper::WriteBool(stream, m_pEnd != nullptr) || (m_pEnd && !m_pEnd->Write(stream)))
        return false;
    KelmoFillStyle* fill = GetFillStyle();
    if (!MobileHelper::WriteBool(stream, fill) || (fill && !fill->Write(stream, context)))
        return false;
    if (!MobileHelper::WriteBool(stream, m_pLineStyle != nullptr)
        || (m_pLineStyle && !m_pLineStyle->Write(stream, context)))
        return false;
    // Covers parts 3 to 12, including those without a component. Each needs its flag byte, or
    // everything after it would be read one byte out of place.
    for (uint32_t part = kPartLine + 1; part < kPartShapeText; ++part) {
        KelmoShapeComponent* component = HeldComponent(part);
        if (!MobileHelper::WriteBool(stream, component) || (component && !component->Write(stream, context)))
            return false;
    }
    // Text that cannot be written fails the whole form rather than being
    // left out of it.
    if (!MobileHelper::WriteBool(stream, m_pEmbeddedText != nullptr)
        || (m_pEmbeddedText && !m_pEmbeddedText->Write(stream, context)))
        return false;
    // Stored in 16 bits, the last 2 that GetLength counts. Kinds from 0 to 65535 read back
    // unchanged.
    return MobileHelper::WriteUShort(stream, static_cast<uint16_t>(m_shapeType));
}

// ---- Text ----

RefPtr<KelmoDocumentObject> KelmoGraphicObjectBase::GetEmbeddedText(bool create)
{
    // The new holder has no document yet, but the shape is written with a text part from then on.
    // Passing false only looks and may return null.
    if (!m_pEmbeddedText && create)
        m_pEmbeddedText = KelmoDocumentObject::Create(this);
    return m_pEmbeddedText;
}

} // namespace kelmo
