/*
 * Routes edits of a drawing's properties to wherever that drawing is stored. The helpers sort an
 * object into one of two cases: the graphic that a floating or inline item shows itself, reached
 * through the item's wrapper, or another graphic, reached through its OfficeArt shape container if
 * it has one. Adjust values, rotation, text alignment and text can go through a wrapper; the
 * remaining setters write to grouped records alone and leave an item's own graphic untouched.
 * Where no target is found, a setter returns silently, so callers get no sign that nothing was
 * written.
 */
#include "Engine/DocumentBase/DocumentInfo_.h"

#include "Engine/Base/Drawing/AngleHelper.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/OfficeBinary/OfficeBinaryHelper.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/OfficeDocumentHelper.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"

#include <cmath>

namespace kelmo {

namespace {

// The wrapper of the item whose own graphic the object is; none for an
// object inside a group, which is written with its group.
DocumentGraphicWrapper* OwnWrapper(KelmoObjectBase* object)
{
    // A null object gives a null host, and both casts then fail, so callers may pass null without
    // a check of their own.
    Object* host = object ? object->GetRootParent() : nullptr;
    DocumentGraphicWrapper* wrapper = nullptr;
    if (auto* floating = DynamicCast<FloatingItem>(host))
        wrapper = floating->GetGraphicWrapper();
    else if (auto* item = DynamicCast<InlineItem>(host))
        wrapper = item->GetGraphicWrapper();
    // A group and its members share one root parent, so finding the item is not enough. If an item
    // shows group G with member S, both lead to the same wrapper, but GetGraphic() equals G alone:
    // G gets the wrapper and S gets none.
    return wrapper && wrapper->GetGraphic() == object ? wrapper : nullptr;
}

// The OfficeArt records of a shape written with its group: a binary-backed
// graphic that is not an item's own.
OfficeArtSpContainer* GroupedRecords(KelmoObjectBase* object)
{
    auto* graphic = DynamicCast<KelmoGraphicObjectBase>(object);
    // Keeps the two storage routes exclusive: an object with a wrapper of its own never yields
    // records here, even when it has a shape container.
    if (!graphic || OwnWrapper(object))
        return nullptr;
    // The field can hold other kinds of container or be empty; the cast turns both cases into
    // null, which the setters take as nothing to write.
    return dynamic_cast<OfficeArtSpContainer*>(graphic->m_pGroupOrShapeContainer.get());
}

// The wrapper of the item whose group holds a member.
DocumentGraphicWrapper* HoldingWrapper(KelmoObjectBase& member)
{
    // An item's own graphic is not a member, so it gets none here although its root parent is that
    // same item.
    if (OwnWrapper(&member))
        return nullptr;
    Object* host = member.GetRootParent();
    if (auto* floating = DynamicCast<FloatingItem>(host))
        return floating->GetGraphicWrapper();
    if (auto* item = DynamicCast<InlineItem>(host))
        return item->GetGraphicWrapper();
    // Reached when the root parent is neither kind of item, for example when the member is not
    // attached to one.
    return nullptr;
}

} // namespace

// Writes through the item's own wrapper; for a grouped shape the call does nothing.
void DocumentInfo_::SetShapeAdjustValue(KelmoObjectBase* object, uint32_t adjustId, double value)
{
    // Adjust values apply to complex shapes; other kinds, and a null object, stop here.
    if (!DynamicCast<KelmoComplexShape>(object))
        return;
    if (DocumentGraphicWrapper* wrapper = OwnWrapper(object))
        wrapper->LowLevelSetAdjustValues(std::pair(adjustId, value));
}

void DocumentInfo_::SetShapeRotation(KelmoObjectBase* object, double radians)
{
    // NaN and infinities are dropped before either route, so the stored rotation stays as it was.
    if (!std::isfinite(radians))
        return;
    // The wrapper receives a normalized angle, while the grouped records get the caller's radians
    // unchanged. Anyone altering the range must look at both branches.
    if (DocumentGraphicWrapper* wrapper = OwnWrapper(object))
        wrapper->LowLevelSetRotation(AngleHelper::NormalizeRadians(radians, true));
    else if (OfficeArtSpContainer* records = GroupedRecords(object))
        OfficeBinaryHelper::SetShapeRotation(records, radians);
}

// This and the setters below that consult GroupedRecords alone have no effect on an item's own
// graphic or on a member without a shape container.
void DocumentInfo_::SetShapeFillType(KelmoObjectBase* object, int type)
{
    if (OfficeArtSpContainer* records = GroupedRecords(object))
        OfficeDocumentHelper::SetShapeFillType(records, type, this);
}

void DocumentInfo_::SetShapeFillColor(KelmoObjectBase* object, uint32_t color)
{
    if (OfficeArtSpContainer* records = GroupedRecords(object))
        OfficeBinaryHelper::SetShapeFillColor(records, color);
}

void DocumentInfo_::SetShapeFillOpacity(KelmoObjectBase* object, double opacity)
{
    if (OfficeArtSpContainer* records = GroupedRecords(object))
        OfficeBinaryHelper::SetShapeFillOpacity(records, opacity);
}

void DocumentInfo_::SetShapeHasLine(KelmoObjectBase* object, bool flag)
{
    if (OfficeArtSpContainer* records = GroupedRecords(object))
        OfficeBinaryHelper::SetShapeHasLine(records, flag);
}

void DocumentInfo_::SetShapeLineColor(KelmoObjectBase* object, uint32_t color)
{
    if (OfficeArtSpContainer* records = GroupedRecords(object))
        OfficeBinaryHelper::SetShapeLineColor(records, color);
}

void DocumentInfo_::SetShapeLineThickness(KelmoObjectBase* object, double points)
{
    // The thickness must be finite as well as have records to go to; otherwise the line keeps its
    // present thickness.
    if (OfficeArtSpContainer* records = GroupedRecords(object); records && std::isfinite(points))
        OfficeBinaryHelper::SetShapeLineThickness(records, points);
}

void DocumentInfo_::SetShapeLineStyle(KelmoObjectBase* object, int style)
{
    if (OfficeArtSpContainer* records = GroupedRecords(object))
        OfficeBinaryHelper::SetShapeLineStyle(records, style);
}

void DocumentInfo_::SetShapeLineOpacity(KelmoObjectBase* object, double opacity)
{
    if (OfficeArtSpContainer* records = GroupedRecords(object))
        OfficeBinaryHelper::SetShapeLineOpacity(records, opacity);
}

void DocumentInfo_::SetLineStartArrow(KelmoObjectBase* object, int style)
{
    if (OfficeArtSpContainer* records = GroupedRecords(object))
        OfficeBinaryHelper::SetLineStartArrow(records, style);
}

void DocumentInfo_::SetLineEndArrow(KelmoObjectBase* object, int style)
{
    if (OfficeArtSpContainer* records = GroupedRecords(object))
        OfficeBinaryHelper::SetLineEndArrow(records, style);
}

void DocumentInfo_::SetShapeFlipX(KelmoObjectBase* object, bool flag)
{
    if (OfficeArtSpContainer* records = GroupedRecords(object))
        OfficeBinaryHelper::SetShapeFlipX(records, flag, this);
}

void DocumentInfo_::SetShapeFlipY(KelmoObjectBase* object, bool flag)
{
    if (OfficeArtSpContainer* records = GroupedRecords(object))
        OfficeBinaryHelper::SetShapeFlipY(records, flag, this);
}

void DocumentInfo_::SetLineStartArrowLength(KelmoObjectBase* object, double value)
{
    if (OfficeArtSpContainer* records = GroupedRecords(object))
        OfficeBinaryHelper::SetLineStartArrowLength(records, value);
}

void DocumentInfo_::SetLineEndArrowLength(KelmoObjectBase* object, double value)
{
    if (OfficeArtSpContainer* records = GroupedRecords(object))
        OfficeBinaryHelper::SetLineEndArrowLength(records, value);
}

void DocumentInfo_::SetLineStartArrowWidth(KelmoObjectBase* object, double value)
{
    if (OfficeArtSpContainer* records = GroupedRecords(object))
        OfficeBinaryHelper::SetLineStartArrowWidth(records, value);
}

void DocumentInfo_::SetLineEndArrowWidth(KelmoObjectBase* object, double value)
{
    if (OfficeArtSpContainer* records = GroupedRecords(object))
        OfficeBinaryHelper::SetLineEndArrowWidth(records, value);
}

void DocumentInfo_::SetLineConnectorType(KelmoObjectBase* object, int type)
{
    if (OfficeArtSpContainer* records = GroupedRecords(object))
        OfficeDocumentHelper::SetLineConnectorType(records, type, this);
}

void DocumentInfo_::SetTriangleApexRatio(KelmoObjectBase* object, double ratio)
{
    if (OfficeArtSpContainer* records = GroupedRecords(object))
        OfficeBinaryHelper::SetTriangleApexRatio(records, ratio);
}

void DocumentInfo_::SetRectangleCornerRadiusRatio(KelmoObjectBase* object, double ratio)
{
    if (OfficeArtSpContainer* records = GroupedRecords(object))
        OfficeBinaryHelper::SetRectangleCornerRadiusRatio(records, ratio);
}

void DocumentInfo_::SetRectangleRoundedCorners(KelmoObjectBase* object, bool flag)
{
    if (OfficeArtSpContainer* records = GroupedRecords(object))
        OfficeBinaryHelper::SetRectangleRoundedCorners(records, flag);
}

void DocumentInfo_::SetRectangleTextBox(KelmoObjectBase* object, bool flag)
{
    if (OfficeArtSpContainer* records = GroupedRecords(object))
        OfficeBinaryHelper::SetRectangleTextBox(records, flag);
}

// Tries three targets in order: the item's own wrapper, the grouped binary records, then the
// wrapper of the item holding the group. The last serves members that have no shape container,
// which the wrapper is told apart by the object itself.
void DocumentInfo_::SetTextAlignment(KelmoObjectBase* object, int alignment)
{
    if (DocumentGraphicWrapper* wrapper = OwnWrapper(object))
        wrapper->LowLevelSetEmbeddedTextAlignment(alignment);
    else if (OfficeArtSpContainer* records = GroupedRecords(object))
        OfficeBinaryHelper::SetShapeAlignment(records, alignment);
    else if (DocumentGraphicWrapper* holder = object ? HoldingWrapper(*object) : nullptr)
        holder->LowLevelSetMemberTextAlignment(*object, alignment);
}

// The third argument is ignored. A document that is not a DocumentBase counts as null text, and
// what null does depends on the route taken.
void DocumentInfo_::SetShapeText(KelmoObjectBase* object, Object* document, Object*)
{
    auto* text = DynamicCast<DocumentBase>(document);
    // With null text an own graphic falls through, but GroupedRecords and HoldingWrapper both
    // refuse it, so the call ends with its text unchanged.
    if (DocumentGraphicWrapper* wrapper = OwnWrapper(object); wrapper && text) {
        wrapper->LowLevelSetShapeText(text);
        return;
    }
    // A group member's text goes, through the document of the item holding
    // the group, into a story of its own shape container (binary) or into
    // the package's member text box; else the saved file would quietly
    // lose it.
    OfficeArtSpContainer* records = GroupedRecords(object);
    DocumentGraphicWrapper* holder = object ? HoldingWrapper(*object) : nullptr;
    DocumentBase* owner = holder ? holder->GetDocument() : nullptr;
    // The backing of the document that holds the group decides the route, not that of the text
    // document passed in.
    if (owner && owner->m_pDOCDocument) {
        // Null text is passed on deliberately: the backing takes it as dropping the shape's
        // replacement. A member without records is skipped, with no fallback to the wrapper.
        if (records)
            owner->m_pDOCDocument->SetShapeText(records, text);
    } else if (owner && text) {
        // Without a DOC backing the member is named by object rather than by container, and null
        // text never gets here, so it cannot clear a member's text on this route.
        holder->LowLevelSetMemberShapeText(*object, text);
    }
}

} // namespace kelmo
