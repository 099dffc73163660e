/*
 * Carries property changes of drawing objects into the XML elements they were read from or written
 * to. Each setter resolves its object to a target, made of the part, the element and the graphic
 * object, and then lets PPTXHelper or PPTXModifier write the XML. The part is found by searching
 * the package's trees, with a cache that is checked again on every hit. Objects whose element is
 * in no part are passed over silently. Where the XML takes several values at once, those not being
 * changed come from the model or from the element's present frame.
 */
#include "Engine/PPTX/PPTXProtocolInfo.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Engine/PPTX/PPTXPresentation.h"
#include "Engine/PPTXReaderWriter/PPTXHelper.h"
#include "Engine/PPTXReaderWriter/PPTXModifier.h"

#include <cmath>
#include <numbers>

namespace kelmo {

namespace {

// True for the root itself as well as for a tag found under it, since FindSubTagIndex answers an
// index within a parent and the root has none. A null part, or one that gives no tree, holds
// nothing. The parent it reports is not used.
bool TreeHolds(PPTXSlideBase* part, XMLTag* element)
{
    XMLDocument* tree = part ? part->PeekXMLDocument() : nullptr;
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    XMLTag* parent = nullptr;
    return root && (root == element || root->FindSubTagIndex(element, parent) >= 0);
}

// The part is the one asked for (with a part), else its tree holds the
// element.
bool Holds(PPTXSlideBase* candidate, XMLTag* element, PPTXSlideBase* part)
{
    return part ? candidate == part : TreeHolds(candidate, element);
}

double DegreesOf(double radians)
{
    // An angle that is infinite or not a number becomes 0, so it never reaches the XML. Pi / 2
    // gives 90.
    return std::isfinite(radians) ? radians * 180.0 / std::numbers::pi : 0;
}

} // namespace

PPTXSlideBase* PPTXProtocolInfo::PartHolding(XMLTag* element) const
{
    PPTXPresentation* presentation = m_package->GetPresentation();
    // A null element ends here, which lets TargetOf and CellTargetOf pass on the result of a
    // failed cast unchecked.
    if (!element || !presentation)
        return nullptr;
    // Still the presentation's part (not one taken out) and still holding
    // the element.
    if (auto kept = m_partOfElement.find(element); kept != m_partOfElement.end()) {
        PPTXSlideBase* part = kept->second.get();
        // Membership is tested before the tree. The first call passes no element and only looks
        // for the part among those the presentation still has; the second makes sure the element
        // was not removed from that part or moved to another.
        if (SearchPartHolding(*presentation, nullptr, part) == part && TreeHolds(part, element))
            return part;
        // A stale entry is dropped and the full search below decides anew, so an element that
        // moved is found in its new part.
        m_partOfElement.erase(kept);
    }
    // A failed search is not remembered, so an element that enters a tree later is found on the
    // next call.
    PPTXSlideBase* found = SearchPartHolding(*presentation, element, nullptr);
    if (found) {
        constexpr size_t kMostKept = 4096;
        // The whole cache is emptied once it holds 4096 entries. That costs only repeated
        // searches, as no result depends on an entry being there.
        if (m_partOfElement.size() >= kMostKept)
            m_partOfElement.clear();
        m_partOfElement[element] = found;
    }
    return found;
}

// Works in two ways. With a part it looks for that part by address and ignores the element, which
// may then be null; without one it looks for the tree holding the element. Slides come first, each
// followed by its notes page, then each master with its layouts, then the notes masters, and the
// first match is answered.
PPTXSlideBase* PPTXProtocolInfo::SearchPartHolding(
    PPTXPresentation& presentation, XMLTag* element, PPTXSlideBase* part) const
{
    for (uint32_t i = 0; i < presentation.GetSlideCount(); ++i) {
        PPTXSlideBase* slide = presentation.GetSlide(i);
        if (Holds(slide, element, part))
            return slide;
        auto* withNotes = DynamicCast<PPTXSlide>(slide);
        if (PPTXSlideBase* notes = withNotes ? withNotes->GetNotesSlide(*m_package) : nullptr;
            notes && Holds(notes, element, part))
            return notes;
    }
    for (uint32_t m = 0; m < presentation.GetSlideMasterCount(); ++m) {
        PPTXSlideBase* master = presentation.GetSlideMaster(m);
        if (Holds(master, element, part))
            return master;
        for (const Ref<PPTXSlideBase>& layout : master->GetLayouts(*m_package)) {
            if (Holds(layout.get(), element, part))
                return layout.get();
        }
    }
    for (uint32_t n = 0; n < presentation.GetNotesMasterCount(); ++n) {
        if (Holds(presentation.GetNotesMaster(n), element, part))
            return presentation.GetNotesMaster(n);
    }
    return nullptr;
}

// Either the target is empty or all three of its fields are set, because a missing graphic object
// or element makes PartHolding answer null. That is why callers test only the part before using
// the element and the graphic object.
PPTXProtocolInfo::Target PPTXProtocolInfo::TargetOf(KelmoObjectBase* object) const
{
    auto* graphic = DynamicCast<KelmoGraphicObjectBase>(object);
    auto* element = graphic ? DynamicCast<XMLTag>(graphic->m_pXMLGroupOrShapeTag.get()) : nullptr;
    PPTXSlideBase* part = PartHolding(element);
    if (!part)
        return {};
    return { part, element, graphic };
}

// Angle and both flips are written in one call, so a caller changing one of them must supply the
// present values of the other two.
void PPTXProtocolInfo::WriteTransform(KelmoObjectBase* object, double degrees, bool flipH, bool flipV)
{
    if (Target target = TargetOf(object); target.part)
        PPTXHelper::SetShapeXFrm(*target.part, *target.element, degrees, flipH, flipV);
}

// The new angle comes from the argument and the flips from the model. The null test is needed
// because the object is read before TargetOf could turn it away.
void PPTXProtocolInfo::SetShapeRotation(KelmoObjectBase* object, double radians)
{
    if (object)
        WriteTransform(object, DegreesOf(radians), object->GetFlipX(), object->GetFlipY());
}

// The new flip is taken from the argument and not from the object, so the result is the same
// whether or not the model has been changed yet. The angle is converted from the model's radians.
void PPTXProtocolInfo::SetShapeFlipX(KelmoObjectBase* object, bool flip)
{
    if (object)
        WriteTransform(object, DegreesOf(object->GetRotation()), flip, object->GetFlipY());
}

void PPTXProtocolInfo::SetShapeFlipY(KelmoObjectBase* object, bool flip)
{
    if (object)
        WriteTransform(object, DegreesOf(object->GetRotation()), object->GetFlipX(), flip);
}

// A move keeps the size found in the XML: a frame at 10, 20 sized 300 by 200 and moved to 50, 60
// is written as 50, 60, 300, 200. The old corner, angle and flips are read only because
// GetShapeFrame fills them all. If it finds no frame, nothing is written.
void PPTXProtocolInfo::SetShapeAdjustedPosition(KelmoObjectBase* object, double x, double y)
{
    Target target = TargetOf(object);
    double left = 0, top = 0, width = 0, height = 0, degrees = 0;
    bool flipH = false, flipV = false;
    if (target.part
        && PPTXHelper::GetShapeFrame(
            *target.part, *target.element, &left, &top, &width, &height, &degrees, &flipH, &flipV))
        PPTXHelper::SetShapeExtent(*target.part, *target.element, x, y, width, height);
}

// The reverse of a move: the corner is kept from the XML and only the size is new. The old width
// and height are read but not used.
void PPTXProtocolInfo::SetShapeAdjustedExtent(KelmoObjectBase* object, double width, double height)
{
    Target target = TargetOf(object);
    double left = 0, top = 0, oldWidth = 0, oldHeight = 0, degrees = 0;
    bool flipH = false, flipV = false;
    if (target.part
        && PPTXHelper::GetShapeFrame(
            *target.part, *target.element, &left, &top, &oldWidth, &oldHeight, &degrees, &flipH, &flipV))
        PPTXHelper::SetShapeExtent(*target.part, *target.element, left, top, width, height);
}

void PPTXProtocolInfo::SetLineStartArrow(KelmoObjectBase* object, int style)
{
    // Medium width and length, as a new arrowhead is drawn.
    if (Target target = TargetOf(object); target.part)
        PPTXHelper::SetStartArrow(*target.part, *target.element, style, 0.5, 0.5);
}

void PPTXProtocolInfo::SetLineEndArrow(KelmoObjectBase* object, int style)
{
    if (Target target = TargetOf(object); target.part)
        PPTXHelper::SetEndArrow(*target.part, *target.element, style, 0.5, 0.5);
}

// Turning the line off needs nothing from the model. Turning it on writes the model's colour and
// opacity, so an object without a line style is left as it is.
void PPTXProtocolInfo::SetShapeHasLine(KelmoObjectBase* object, bool hasLine)
{
    Target target = TargetOf(object);
    if (!target.part)
        return;
    if (!hasLine) {
        PPTXHelper::SetShapeNoLine(*target.part, *target.element);
        return;
    }
    KelmoLineStyle* line = target.graphic->GetLineStyle();
    if (line)
        PPTXHelper::SetShapeLineColorWithOpacity(*target.part, *target.element, line->GetColor_(), line->GetOpacity());
}

void PPTXProtocolInfo::SetShapeLineColor(KelmoObjectBase* object, uint32_t clientColor)
{
    Target target = TargetOf(object);
    if (!target.part)
        return;
    KelmoLineStyle* line = target.graphic->GetLineStyle();
    PPTXHelper::SetShapeLineColorWithOpacity(*target.part, *target.element,
        ColorTransformHelper::ClientColorToRGBA(clientColor), line ? line->GetOpacity() : 1.0);
}

void PPTXProtocolInfo::SetShapeLineThickness(KelmoObjectBase* object, double points)
{
    if (Target target = TargetOf(object); target.part)
        PPTXHelper::SetShapeLineWidth(*target.part, *target.element, points);
}

void PPTXProtocolInfo::SetShapeLineStyle(KelmoObjectBase* object, int style)
{
    if (Target target = TargetOf(object); target.part)
        PPTXHelper::SetShapeLineDash(*target.part, *target.element, style);
}

// The colour has to come from the line style, so without one nothing is written.
void PPTXProtocolInfo::SetShapeLineOpacity(KelmoObjectBase* object, double opacity)
{
    Target target = TargetOf(object);
    KelmoLineStyle* line = target.part ? target.graphic->GetLineStyle() : nullptr;
    if (line)
        PPTXHelper::SetShapeLineColorWithOpacity(*target.part, *target.element, line->GetColor_(), opacity);
}

void PPTXProtocolInfo::SetShapeFillType(KelmoObjectBase* object, int type)
{
    // A solid fill is written with its colour; the other kinds keep their
    // XML until their own values are set.
    if (Target target = TargetOf(object); target.part && type == KelmoFillStyle::kFillNone)
        PPTXHelper::SetShapeNoFill(*target.part, *target.element);
}

// The present opacity goes with the new colour, so a half transparent fill stays so. Without a
// fill style it is 1.0.
void PPTXProtocolInfo::SetShapeFillColor(KelmoObjectBase* object, uint32_t color)
{
    Target target = TargetOf(object);
    if (!target.part)
        return;
    KelmoFillStyle* fill = target.graphic->GetFillStyle();
    PPTXHelper::SetShapeFillColorWithOpacity(*target.part, *target.element, color, fill ? fill->GetOpacity() : 1.0);
}

void PPTXProtocolInfo::SetShapeFillOpacity(KelmoObjectBase* object, double opacity)
{
    Target target = TargetOf(object);
    if (!target.part)
        return;
    // A picture takes the opacity itself, and then the fill is left alone.
    if (PPTXHelper::SetImageOpacity(*target.part, *target.element, opacity))
        return;
    KelmoFillStyle* fill = target.graphic->GetFillStyle();
    // Only a solid fill has the single colour that is written along with the opacity; for other
    // kinds the XML stays as it is.
    if (fill && fill->GetFillType() == KelmoFillStyle::kFillSolid)
        PPTXHelper::SetShapeFillColorWithOpacity(*target.part, *target.element, fill->GetColor_(), opacity);
}

RefPtr<Object> PPTXProtocolInfo::KeepShapeProperties(KelmoObjectBase* object)
{
    Target target = TargetOf(object);
    return target.part ? PPTXHelper::KeepShapeProperties(*target.part, *target.element) : nullptr;
}

// False when the object has no element in the package or when kept is not an XML tag, so a null
// from KeepShapeProperties can be passed back without harm.
bool PPTXProtocolInfo::RestoreShapeProperties(KelmoObjectBase* object, Object* kept)
{
    Target target = TargetOf(object);
    auto* properties = DynamicCast<XMLTag>(kept);
    return target.part && properties && PPTXHelper::RestoreShapeProperties(*target.part, *target.element, *properties);
}

void PPTXProtocolInfo::SetRectangleRoundedCorners(KelmoObjectBase* object, bool rounded)
{
    // A rounded corner's ratio arrives on its own.
    if (Target target = TargetOf(object); target.part && !rounded)
        PPTXHelper::UnsetRoundedRect(*target.part, *target.element);
}

void PPTXProtocolInfo::SetRectangleTextBox(KelmoObjectBase* object, bool textBox)
{
    if (Target target = TargetOf(object); target.part)
        PPTXHelper::SetRectangleTextBox(*target.part, *target.element, textBox);
}

// Reaching this with a ratio is what makes the corners round in the XML, since
// SetRectangleRoundedCorners writes only the change back to square ones.
void PPTXProtocolInfo::SetRectangleCornerRadiusRatio(KelmoObjectBase* object, double ratio)
{
    if (Target target = TargetOf(object); target.part)
        PPTXHelper::SetRoundedRect(*target.part, *target.element, ratio);
}

void PPTXProtocolInfo::SetTriangleApexRatio(KelmoObjectBase* object, double ratio)
{
    if (Target target = TargetOf(object); target.part)
        PPTXHelper::SetTriangleApexRatio(*target.part, *target.element, ratio);
}

// Type 0 is written as a straight line. Another type starts with its guide at 0.5, and
// SetLineConnectionPoint later writes the line's own value. A type without a preset name leaves
// the XML unchanged.
void PPTXProtocolInfo::SetLineConnectorType(KelmoObjectBase* object, int type)
{
    Target target = TargetOf(object);
    if (!target.part)
        return;
    if (type == 0) {
        PPTXHelper::SetStraightLine(*target.part, *target.element);
        return;
    }
    if (String* preset = OpenXMLReaderWriter::PrstFromConnectorType(type))
        PPTXHelper::SetConnector(*target.part, *target.element, preset->View(), 0.5);
}

// The position argument is not used. The value written is the one the line holds at this moment,
// so the model has to be changed before this call.
void PPTXProtocolInfo::SetLineConnectionPoint(KelmoObjectBase* object, DorvelPosition*)
{
    // A straight line has no guide to move.
    Target target = TargetOf(object);
    auto* line = DynamicCast<KelmoLine>(object);
    if (!target.part || !line || line->GetConnectorType() == KelmoLine::kConnectorLine)
        return;
    if (String* preset = OpenXMLReaderWriter::PrstFromConnectorType(line->GetConnectorType()))
        PPTXHelper::SetConnector(*target.part, *target.element, preset->View(), line->GetConnectionPoint());
}

void PPTXProtocolInfo::SetShapeHidden(KelmoObjectBase* object, bool hidden)
{
    if (Target target = TargetOf(object); target.part)
        PPTXHelper::SetShapeHidden(*target.part, *target.element, hidden);
}

// The last argument picks which end of the colour change is written: false for the colour
// replaced, true for the one put in its place.
void PPTXProtocolInfo::SetBlipColorChangeFrom(KelmoObjectBase* object, uint32_t color)
{
    if (Target target = TargetOf(object); target.part)
        PPTXHelper::SetBlipColorChange(*target.part, *target.element, color, false);
}

void PPTXProtocolInfo::SetBlipColorChangeTo(KelmoObjectBase* object, uint32_t color)
{
    if (Target target = TargetOf(object); target.part)
        PPTXHelper::SetBlipColorChange(*target.part, *target.element, color, true);
}

// A cell's rectangle leads to its cell through its parent, and the element answered is the cell's
// tag, not one of the rectangle's own. The comparison with GetRectangle turns away other objects
// that merely have a cell as their parent.
PPTXProtocolInfo::Target PPTXProtocolInfo::CellTargetOf(KelmoObjectBase* object) const
{
    auto* graphic = DynamicCast<KelmoGraphicObjectBase>(object);
    auto* cell = graphic ? DynamicCast<KelmoCell>(graphic->GetParent()) : nullptr;
    auto* element = cell && cell->GetRectangle() == graphic ? DynamicCast<XMLTag>(cell->m_pXMLCellTag.get()) : nullptr;
    PPTXSlideBase* part = PartHolding(element);
    if (!part)
        return {};
    return { part, element, graphic };
}

void PPTXProtocolInfo::SetShapeText(KelmoObjectBase* object, Object* document, Object* /*root*/)
{
    // A table cell's text goes into its "a:tc", which holds its body.
    Target target = TargetOf(object);
    // The object's own element has precedence, and the cell is tried only when that gives no part.
    // For an object with neither, nothing is written.
    if (!target.part)
        target = CellTargetOf(object);
    if (target.part)
        PPTXModifier::SetShapeText(
            *m_package, *target.part, *target.element, DynamicCast<EmbeddedDocument>(document), m_pPresentation);
}

void PPTXProtocolInfo::SetTextAlignment(KelmoObjectBase* object, int alignment)
{
    if (Target target = TargetOf(object); target.part)
        PPTXHelper::SetTextAlignment(*target.part, *target.element, alignment);
}

} // namespace kelmo
