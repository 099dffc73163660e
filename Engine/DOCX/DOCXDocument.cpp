#include "Engine/DOCX/DOCXDocument.h"

#include "Engine/DOCX/DOCXDrawingEditor.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace kelmo {

namespace {

using Shape = DOCXDrawingEditor::Shape;

// Finds the drawing at the offset of the element and applies the edit to
// each of its shapes; true when one of them took it. Nothing is touched
// when there is no drawing there.
bool EditDrawing(DOCXDocumentObject* element, uint32_t offset, const std::function<bool(const Shape&)>& edit)
{
    XMLTag* paragraph = element ? element->GetElement() : nullptr;
    if (!paragraph)
        return false;
    // Names resolve through the declarations from the part's root down.
    XMLNamespaceScope scope;
    XMLDocument* document = element->GetXMLDocument();
    if (document && document->GetRootTag() != paragraph && scope.EnterPath(*document->GetRootTag(), *paragraph))
        scope.Leave();
    XMLNamespaceScope drawingScope;
    XMLTag* drawing = DOCXParagraphWalker::FindDrawingAtOffset(scope, paragraph, offset, &drawingScope);
    bool changed = false;
    for (const Shape& shape : DOCXDrawingEditor::ResolveShapes(drawingScope, drawing))
        changed = edit(shape) || changed;
    return changed;
}

bool AllFinite(std::initializer_list<double> values)
{
    for (double value : values) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

} // namespace

bool DOCXDocument::PossiblyRetainContentTypePart(ContentTypePart* part, ContentTypes& contentTypes)
{
    if (OpenXMLDocument::PossiblyRetainContentTypePart(part, contentTypes))
        return true;
    if (part && !contentTypes.GetStyles()
        && Unicode::EqualsIgnoringCase(part->GetContentType()->View(), OpenXMLContentTypes::kWordprocessingStyles)) {
        contentTypes.SetStyles(part);
        SetHasStyles(true);
        return true;
    }
    return false;
}

bool DOCXDocument::ReadFormatParts()
{
    ReadThemesFromZipFile();
    GetStylesXMLDocument();
    return ReadMainPart();
}

bool DOCXDocument::AddFormatZipFiles(MutableArray& files)
{
    return AddMainPartZipFiles(files);
}

bool DOCXDocument::SetFloatingItemRotation(DOCXDocumentObject* element, uint32_t offset, double angle)
{
    if (!AllFinite({ angle }))
        return false;
    return EditDrawing(
        element, offset, [&](const Shape& shape) { return DOCXDrawingEditor::SetRotation(shape, angle); });
}

bool DOCXDocument::SetFloatingItemFlipX(DOCXDocumentObject* element, uint32_t offset, bool flag)
{
    return EditDrawing(
        element, offset, [&](const Shape& shape) { return DOCXDrawingEditor::SetFlip(shape, true, flag); });
}

bool DOCXDocument::SetFloatingItemFlipY(DOCXDocumentObject* element, uint32_t offset, bool flag)
{
    return EditDrawing(
        element, offset, [&](const Shape& shape) { return DOCXDrawingEditor::SetFlip(shape, false, flag); });
}

bool DOCXDocument::SetFloatingItemBorder(
    DOCXDocumentObject* element, uint32_t offset, uint32_t color, double thickness, int dashStyle, double opacity)
{
    if (!AllFinite({ thickness, opacity }))
        return false;
    return EditDrawing(element, offset,
        [&](const Shape& shape) { return DOCXDrawingEditor::SetBorder(shape, color, thickness, dashStyle, opacity); });
}

bool DOCXDocument::RemoveFloatingItemBorder(DOCXDocumentObject* element, uint32_t offset)
{
    return EditDrawing(element, offset, [](const Shape& shape) { return DOCXDrawingEditor::RemoveBorder(shape); });
}

bool DOCXDocument::SetFloatingItemOpacity(DOCXDocumentObject* element, uint32_t offset, double opacity)
{
    if (!AllFinite({ opacity }))
        return false;
    return EditDrawing(
        element, offset, [&](const Shape& shape) { return DOCXDrawingEditor::SetFillOpacity(shape, opacity); });
}

bool DOCXDocument::SetFloatingItemFillType(
    DOCXDocumentObject* element, uint32_t offset, int type, uint32_t color, double opacity)
{
    if (!AllFinite({ opacity }))
        return false;
    return EditDrawing(element, offset,
        [&](const Shape& shape) { return DOCXDrawingEditor::SetFillType(shape, type, color, opacity); });
}

bool DOCXDocument::SetFloatingItemFillColor(DOCXDocumentObject* element, uint32_t offset, uint32_t color)
{
    return EditDrawing(
        element, offset, [&](const Shape& shape) { return DOCXDrawingEditor::SetFillColor(shape, color); });
}

bool DOCXDocument::SetFloatingItemArrows(DOCXDocumentObject* element, uint32_t offset, int startStyle,
    double startLength, double startWidth, int endStyle, double endLength, double endWidth)
{
    if (!AllFinite({ startLength, startWidth, endLength, endWidth }))
        return false;
    return EditDrawing(element, offset, [&](const Shape& shape) {
        return DOCXDrawingEditor::SetArrows(shape, startStyle, startLength, startWidth, endStyle, endLength, endWidth);
    });
}

bool DOCXDocument::SetFloatingLineConnectionPoint(DOCXDocumentObject* element, uint32_t offset, double value)
{
    if (!AllFinite({ value }))
        return false;
    int32_t adjustment = DOCXDrawingEditor::ClampToInt32(value * 100000);
    return EditDrawing(element, offset,
        [&](const Shape& shape) { return DOCXDrawingEditor::SetPresetAdjustment(shape, {}, {}, adjustment, false); });
}

bool DOCXDocument::SetFloatingRectangleRoundedCorners(
    DOCXDocumentObject* element, uint32_t offset, bool flag, double ratio)
{
    if (flag && !AllFinite({ ratio }))
        return false;
    // roundRect pins its adjust value to 0..50000 (half the shorter side).
    int32_t adjustment = flag ? static_cast<int32_t>(std::round(std::clamp(ratio, 0.0, 1.0) * 50000)) : 0;
    return EditDrawing(element, offset, [&](const Shape& shape) {
        return DOCXDrawingEditor::SetPresetAdjustment(
            shape, { u"rect", u"roundRect" }, flag ? u"roundRect" : u"rect", adjustment, !flag);
    });
}

bool DOCXDocument::SetFloatingTriangleApexRatio(DOCXDocumentObject* element, uint32_t offset, double ratio)
{
    if (!AllFinite({ ratio }))
        return false;
    // The apex lies on the base's width: 0..100000.
    int32_t adjustment = static_cast<int32_t>(std::round(std::clamp(ratio, 0.0, 1.0) * 100000));
    return EditDrawing(element, offset, [&](const Shape& shape) {
        return DOCXDrawingEditor::SetPresetAdjustment(
            shape, { u"triangle", u"rtTriangle" }, u"triangle", adjustment, false);
    });
}

bool DOCXDocument::SetFloatingShapeTextAlignment(DOCXDocumentObject* element, uint32_t offset, int alignment)
{
    return EditDrawing(
        element, offset, [&](const Shape& shape) { return DOCXDrawingEditor::SetTextAnchor(shape, alignment); });
}

bool DOCXDocument::SetFloatingRectangleTextBox(DOCXDocumentObject* element, uint32_t offset, bool flag)
{
    return EditDrawing(element, offset, [&](const Shape& shape) { return DOCXDrawingEditor::SetTextBox(shape, flag); });
}

bool DOCXDocument::SetFloatingItemPreset(DOCXDocumentObject* element, uint32_t offset, const String* preset)
{
    if (!preset)
        return false;
    return EditDrawing(
        element, offset, [&](const Shape& shape) { return DOCXDrawingEditor::SetPreset(shape, *preset); });
}

bool DOCXDocument::SetFloatingShapeText(DOCXDocumentObject* element, uint32_t offset, Object* textDocument)
{
    // Only plain text can be written for now: the shape text document model
    // is not there yet.
    String* text = DynamicCast<String>(textDocument);
    if (!text)
        return false;
    return EditDrawing(element, offset, [&](const Shape& shape) { return DOCXDrawingEditor::SetText(shape, *text); });
}

bool DOCXDocument::SetSectionRTL(DOCXDocumentObject*, bool)
{
    return false;
}

bool DOCXDocument::SetParagraphRTL(DOCXDocumentObject*, bool)
{
    return false;
}

bool DOCXDocument::SetTableRTL(DOCXDocumentObject*, bool)
{
    return false;
}

bool DOCXDocument::SetParagraphTextRTL(DOCXDocumentObject*, uint32_t, uint32_t, bool)
{
    return false;
}

bool DOCXDocument::SetParagraphTabStops(DOCXDocumentObject*, const TabInfo*)
{
    return false;
}

void DOCXDocument::CreateTheme(uint32_t index)
{
    DoCreateTheme(index, "/word/theme/theme%d.xml");
}

} // namespace kelmo
