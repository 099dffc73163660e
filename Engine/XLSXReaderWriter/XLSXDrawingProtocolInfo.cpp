/*
 * Writes edits of a drawing object's fill, outline and line ends into the XML tree the worksheet
 * keeps for its drawing part. Most setters take whatever colour or opacity the edit leaves out
 * from the model's current styles, then hand a lambda to Write. Write finds the element through
 * TargetOf, runs the lambda and marks the part changed if it returns true. Keeping and restoring
 * shape properties call TargetOf directly, because they have a result to give back. A setter whose
 * object has no matching element does nothing and reports nothing.
 */
#include "Engine/XLSXReaderWriter/XLSXDrawingProtocolInfo.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/OpenXMLReaderWriter/DrawingMLShapeEdits.h"
#include "Engine/Spreadsheet/Drawings/SpreadsheetGraphicWrapper.h"
#include "Engine/XLSX/XLSXSheet.h"

namespace kelmo {

namespace {

constexpr char16_t kDrawingRelationship[]
    = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";

// Lets the setters ask for a style without checking the object first: with null here they fall
// back to defaults or give up.
KelmoGraphicObjectBase* GraphicOf(KelmoObjectBase* object)
{
    return object ? DynamicCast<KelmoGraphicObjectBase>(object) : nullptr;
}

} // namespace

// The way leads from the object to its parent wrapper and on to the XML element that wrapper was
// given. An object whose parent is not a SpreadsheetGraphicWrapper therefore has no target.
std::optional<XLSXDrawingProtocolInfo::Target> XLSXDrawingProtocolInfo::TargetOf(KelmoObjectBase* object) const
{
    auto* wrapper = object ? DynamicCast<SpreadsheetGraphicWrapper>(object->GetParent()) : nullptr;
    auto* element = wrapper ? DynamicCast<XMLTag>(wrapper->GetObjectElement_()) : nullptr;
    // The wrapper must still hold this very object; otherwise its element belongs to another
    // graphic and the edit would change the wrong shape.
    if (!element || wrapper->GetGraphic() != object)
        return std::nullopt;
    // A sheet may name several drawing parts, so each tree is searched until one holds the
    // element. The match is by pointer, which works because the element came from the tree the
    // sheet keeps, not from a fresh parse. Target takes its own reference to the part name, so the
    // name outlives the loop.
    for (const Ref<String>& name : m_sheet.GetRelatedPartNames(String::Create(kDrawingRelationship).get())) {
        XMLDocument* tree = m_sheet.GetRelatedPart(name.get());
        XMLTag* root = tree ? tree->GetRootTag() : nullptr;
        XMLTag* parent = nullptr;
        if (root && root->HasName() && root != element && root->FindSubTagIndex(element, parent) >= 0)
            return Target { root, element, RefPtr<String>(name.get()) };
    }
    return std::nullopt;
}

// The edit runs at most once and before Write returns, which is why the setters' lambdas may
// capture their arguments by reference.
template <typename Edit> void XLSXDrawingProtocolInfo::Write(KelmoObjectBase* object, Edit edit)
{
    std::optional<Target> target = TargetOf(object);
    if (!target)
        return;
    // Fills and outlines name no relationship: only the drawing prefix is
    // declared where the part lacks it.
    const DrawingMLPartXML names(*target->root, DrawingMLPartXML::kSpreadsheetDrawing, true, false);
    if (edit(names, *target->element))
        m_sheet.MarkRelatedPartChanged(target->part.get());
}

void XLSXDrawingProtocolInfo::SetShapeFillType(KelmoObjectBase* object, int type)
{
    // A solid fill is written with its colour; the other kinds keep their
    // XML until their own values are set.
    if (type != KelmoFillStyle::kFillNone)
        return;
    Write(object,
        [](const DrawingMLPartXML& names, XMLTag& shape) { return DrawingMLShapeEdits::SetNoFill(names, shape); });
}

void XLSXDrawingProtocolInfo::SetShapeFillColor(KelmoObjectBase* object, uint32_t color)
{
    // The model's opacity goes along with the new colour, so recolouring a fill of opacity 0.5
    // keeps it at 0.5. Without a fill style the colour is written with 1.0.
    KelmoFillStyle* fill = GraphicOf(object) ? GraphicOf(object)->GetFillStyle() : nullptr;
    const double opacity = fill ? fill->GetOpacity() : 1.0;
    Write(object, [&](const DrawingMLPartXML& names, XMLTag& shape) {
        return DrawingMLShapeEdits::SetSolidFill(names, shape, color, opacity);
    });
}

void XLSXDrawingProtocolInfo::SetShapeFillOpacity(KelmoObjectBase* object, double opacity)
{
    KelmoFillStyle* fill = GraphicOf(object) ? GraphicOf(object)->GetFillStyle() : nullptr;
    // DrawingML stores alpha inside the colour, so a new opacity means writing the solid fill
    // again with the model's current colour. Other fill kinds have no single colour to write and
    // are left alone.
    if (!fill || fill->GetFillType() != KelmoFillStyle::kFillSolid)
        return;
    const uint32_t color = fill->GetColor_();
    Write(object, [&](const DrawingMLPartXML& names, XMLTag& shape) {
        return DrawingMLShapeEdits::SetSolidFill(names, shape, color, opacity);
    });
}

void XLSXDrawingProtocolInfo::SetShapeHasLine(KelmoObjectBase* object, bool hasLine)
{
    KelmoLineStyle* line = GraphicOf(object) ? GraphicOf(object)->GetLineStyle() : nullptr;
    // Turning a line on needs a colour to write, so without a line style nothing happens. Turning
    // it off needs none: the fallbacks 0 and 1.0 below are reached only then, and SetNoLine does
    // not take them.
    if (hasLine && !line)
        return;
    const uint32_t color = line ? line->GetColor_() : 0;
    const double opacity = line ? line->GetOpacity() : 1.0;
    Write(object, [&](const DrawingMLPartXML& names, XMLTag& shape) {
        return hasLine ? DrawingMLShapeEdits::SetLineColor(names, shape, color, opacity)
                       : DrawingMLShapeEdits::SetNoLine(names, shape);
    });
}

void XLSXDrawingProtocolInfo::SetShapeLineColor(KelmoObjectBase* object, uint32_t clientColor)
{
    KelmoLineStyle* line = GraphicOf(object) ? GraphicOf(object)->GetLineStyle() : nullptr;
    const double opacity = line ? line->GetOpacity() : 1.0;
    // Only this colour, which comes from the caller, is converted. SetShapeHasLine and
    // SetShapeLineOpacity pass on the line style's colour as it is stored.
    const uint32_t color = ColorTransformHelper::ClientColorToRGBA(clientColor);
    Write(object, [&](const DrawingMLPartXML& names, XMLTag& shape) {
        return DrawingMLShapeEdits::SetLineColor(names, shape, color, opacity);
    });
}

void XLSXDrawingProtocolInfo::SetShapeLineThickness(KelmoObjectBase* object, double points)
{
    Write(object, [&](const DrawingMLPartXML& names, XMLTag& shape) {
        return DrawingMLShapeEdits::SetLineWidth(names, shape, points);
    });
}

void XLSXDrawingProtocolInfo::SetShapeLineStyle(KelmoObjectBase* object, int style)
{
    Write(object, [&](const DrawingMLPartXML& names, XMLTag& shape) {
        return DrawingMLShapeEdits::SetLineDash(names, shape, style);
    });
}

void XLSXDrawingProtocolInfo::SetShapeLineOpacity(KelmoObjectBase* object, double opacity)
{
    KelmoLineStyle* line = GraphicOf(object) ? GraphicOf(object)->GetLineStyle() : nullptr;
    // Without a line style there is no colour to pair with the opacity, so the edit is dropped
    // instead of writing an invented colour.
    if (!line)
        return;
    const uint32_t color = line->GetColor_();
    Write(object, [&](const DrawingMLPartXML& names, XMLTag& shape) {
        return DrawingMLShapeEdits::SetLineColor(names, shape, color, opacity);
    });
}

void XLSXDrawingProtocolInfo::SetLineStartArrow(KelmoObjectBase* object, int style)
{
    // Medium width and length, as a new arrowhead is drawn.
    Write(object, [&](const DrawingMLPartXML& names, XMLTag& shape) {
        // In DrawingML "headEnd" is the start of the line and "tailEnd" its end, so the names here
        // and in SetLineEndArrow are not swapped.
        return DrawingMLShapeEdits::SetLineEnd(names, shape, u"headEnd", style, 0.5, 0.5);
    });
}

void XLSXDrawingProtocolInfo::SetLineEndArrow(KelmoObjectBase* object, int style)
{
    Write(object, [&](const DrawingMLPartXML& names, XMLTag& shape) {
        return DrawingMLShapeEdits::SetLineEnd(names, shape, u"tailEnd", style, 0.5, 0.5);
    });
}

// Call this before the edit that is to be put back. RestoreShapeProperties accepts the result only
// as an XMLTag.
RefPtr<Object> XLSXDrawingProtocolInfo::KeepShapeProperties(KelmoObjectBase* object)
{
    std::optional<Target> target = TargetOf(object);
    if (!target)
        return nullptr;
    // A read: the root's prefixes are only looked up.
    const DrawingMLPartXML names(*target->root, DrawingMLPartXML::kSpreadsheetDrawing, false);
    return DrawingMLShapeEdits::Keep(names, *target->element);
}

bool XLSXDrawingProtocolInfo::RestoreShapeProperties(KelmoObjectBase* object, Object* kept)
{
    auto* properties = DynamicCast<XMLTag>(kept);
    // The kept object is tested first, so one that is no XMLTag answers false without a search
    // through the parts.
    std::optional<Target> target = properties ? TargetOf(object) : std::nullopt;
    if (!target)
        return false;
    const DrawingMLPartXML names(*target->root, DrawingMLPartXML::kSpreadsheetDrawing, false);
    if (!DrawingMLShapeEdits::Restore(names, *target->element, *properties))
        return false;
    m_sheet.MarkRelatedPartChanged(target->part.get());
    return true;
}

} // namespace kelmo
