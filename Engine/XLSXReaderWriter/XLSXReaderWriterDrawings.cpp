// A worksheet's drawing parts as the model's floating objects.

#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/OfficeDocument/Drawing/KelmoDiagram.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OpenXML/SML_Anchors.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Engine/Spreadsheet/Drawings/Drawing.h"
#include "Engine/Spreadsheet/SpreadsheetLimits.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSX/XLSXDrawingAnchor.h"
#include "Engine/XLSX/XLSXSetupShapeHelper.h"
#include "Engine/XLSX/XLSXSheet.h"
#include "Engine/XLSX/XLSXWorkbook.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace kelmo {

namespace {

using DrawingNs = DrawingMLScope::Ns;

// The left edges of a sheet's columns (top edges of its rows) in inches, as
// the wrapper works them out: the visible sizes before the index over 72.
// Summed once for every anchor of the sheet, so 10,000 anchors down 10,000
// sized rows cost one walk, not one each.
class SheetDrawingEdges {
public:
    SheetDrawingEdges(Worksheet& sheet, bool columns) : m_sheet(sheet), m_bColumns(columns)
    {
        m_maxIndex = (columns ? SpreadsheetLimits::kMaxSheetCols : SpreadsheetLimits::kMaxSheetRows) - 1;
        m_records = std::min<int64_t>(columns ? sheet.GetColExtent() : sheet.GetRowExtent(), m_maxIndex);
        m_default = (columns ? sheet.GetDefaultColWidth() : sheet.GetDefaultRowHeight()) / 72.0;
        m_sums.push_back(0);
    }

    double Edge(int64_t index)
    {
        index = std::clamp<int64_t>(index, 0, m_maxIndex);
        const int64_t inRecords = std::min(index, m_records);
        while (int64_t(m_sums.size()) <= inRecords) {
            const int32_t i = int32_t(m_sums.size() - 1);
            const bool hidden = m_bColumns ? m_sheet.GetHideCol(i) : m_sheet.GetHideRow(i);
            const double size = hidden ? 0 : (m_bColumns ? m_sheet.GetColWidth(i) : m_sheet.GetRowHeight(i)) / 72.0;
            m_sums.push_back(m_sums.back() + size);
        }
        return m_sums[size_t(inRecords)] + double(index - inRecords) * m_default;
    }

private:
    Worksheet& m_sheet;
    bool m_bColumns;
    int64_t m_maxIndex = 0;
    int64_t m_records = 0;
    double m_default = 0;
    std::vector<double> m_sums;
};

struct SheetDrawingGrid {
    SheetDrawingEdges columns;
    SheetDrawingEdges rows;
};

// One anchor: a wrapper placed by it, holding the first object the shared
// reader made from the anchor's children (none when it made nothing).
RefPtr<SpreadsheetGraphicWrapper> MakeFloatingItem(
    XLSXSetupShapeHelper& setup, Worksheet& worksheet, SML_anchor_Base& anchor, SheetDrawingGrid& grid)
{
    XMLTag* object = XLSXDrawingAnchor::FirstObjectTag(anchor);
    if (!object)
        return nullptr;
    Ref<KelmoObjectGroup> made = KelmoObjectGroup::Create(nullptr, true);
    {
        DrawingMLScope::ElementScope entered(setup.GetScope(), anchor.GetXMLTag());
        OpenXMLReaderWriter::AddShapeToContainer(setup, object, *made, nullptr);
    }
    Ref<SpreadsheetGraphicWrapper> wrapper = SpreadsheetGraphicWrapper::Create(&worksheet);
    // Cells outside the sheet's grid place nothing.
    if (!wrapper->init(&worksheet, &anchor))
        return nullptr;
    RefPtr<KelmoObjectBase> graphic = made->GetObjectAtIndex(0);
    if (!graphic)
        return wrapper;
    made->GetMutableSubObjects()->Remove(0);
    wrapper->SetGraphic_(graphic.get());
    // Edits of the object's fill and outline are written into its element.
    const std::u16string_view local = XMLNamespaceScope::LocalName(object->NameView());
    if (local == u"sp" || local == u"cxnSp" || local == u"pic" || local == u"grpSp")
        wrapper->SetObjectElement_(object);

    double left = 0, top = 0, right = 0, bottom = 0;
    if (wrapper->GetAnchorType() == SpreadsheetGraphicWrapper::kAnchorAbsolute) {
        left = wrapper->GetAbsolutePosX_();
        top = wrapper->GetAbsolutePosY_();
        right = left + wrapper->GetAbsoluteExtX_();
        bottom = top + wrapper->GetAbsoluteExtY_();
    } else {
        left = grid.columns.Edge(wrapper->GetFromCol_()) + wrapper->GetFromOffsetX_();
        top = grid.rows.Edge(wrapper->GetFromRow_()) + wrapper->GetFromOffsetY_();
        const bool twoCell = wrapper->GetAnchorType() == SpreadsheetGraphicWrapper::kAnchorTwoCell;
        right
            = twoCell ? grid.columns.Edge(wrapper->GetToCol_()) + wrapper->GetToOffsetX_() : left + wrapper->GetWidth();
        bottom = twoCell ? grid.rows.Edge(wrapper->GetToRow_()) + wrapper->GetToOffsetY_() : top + wrapper->GetHeight();
    }
    wrapper->SetAnchorExtent(left, top, right, bottom);
    double x = 0, y = 0;
    XLSXReaderWriter::GetRotatedObjectExtent(graphic->GetRotation(), right - left, bottom - top, &x, &y);
    if (auto* group = DynamicCast<KelmoObjectGroup>(graphic.get())) {
        group->SetPositionMoveEnd_(0, 0);
        group->SetEnd_(x, y);
    } else if (DynamicCast<KelmoDiagram>(graphic.get())) {
        graphic->SetPosition_(0, 0);
    } else {
        graphic->SetPosition_(0, 0);
        graphic->SetEnd_(x, y);
    }
    return wrapper;
}

// A worksheet drawing part kept as the sheet part's tree: a moved object
// marks the part, so the save writes it from the tree.
class XLSXLowLevelDrawing final : public LowLevelDrawing {
public:
    static Ref<XLSXLowLevelDrawing> Create(XMLDocument* tree, Object* relationships, XLSXSheet& sheet, String* name)
    {
        return adoptRef(new XLSXLowLevelDrawing(tree, relationships, sheet, name));
    }
    void NoteDrawingXMLChanged() override { m_pSheet->MarkRelatedPartChanged(m_pName.get()); }

private:
    XLSXLowLevelDrawing(XMLDocument* tree, Object* relationships, XLSXSheet& sheet, String* name)
        : LowLevelDrawing(tree, relationships),
          m_pSheet(sheet),
          m_pName(*name)
    {
    }
    Ref<XLSXSheet> m_pSheet;
    Ref<String> m_pName;
};

} // namespace

void XLSXReaderWriter::GetRotatedObjectExtent(double rotation, double width, double height, double* x, double* y)
{
    const bool turned = (rotation >= 0.7853981633974475 && rotation < 2.3561944901923426)
        || (rotation >= 3.9269908169872374 && rotation < 5.497787143782133);
    *x = turned ? height : width;
    *y = turned ? width : height;
}

void XLSXReaderWriter::SetupWorksheetDrawingsFromXLSXWorksheet(Worksheet& worksheet, XLSXSheet& part)
{
    XMLDocument* sheetTree = part.GetXMLWorksheetDocument();
    XMLTag* root = sheetTree ? sheetTree->GetRootTag() : nullptr;
    XLSXWorkbook* workbookPart = part.GetWorkbook();
    XLSXDocument* package = workbookPart ? workbookPart->GetDocument() : nullptr;
    Relationships* relationships = root && package ? part.GetXLSXRelationships() : nullptr;
    RefPtr<String> sheetPath = part.GetPath();
    if (!relationships || relationships->GetCount() == 0 || !sheetPath)
        return;
    DrawingMLScope sheetScope;
    sheetScope.AddDocument(sheetTree);
    SheetDrawingGrid grid { SheetDrawingEdges(worksheet, true), SheetDrawingEdges(worksheet, false) };
    // Two "drawing" elements naming one part place its objects once.
    std::set<std::u16string> seen;
    for (uint32_t i = 0, count = root->GetSubTagCount(); i < count; ++i) {
        XMLTag* drawingTag = root->GetSubTag(i);
        if (!part.Is(*drawingTag, u"drawing"))
            continue;
        RefPtr<String> id = sheetScope.AttrNs(drawingTag, DrawingNs::R, u"id");
        Relationship* relationship = id ? relationships->FindRelationshipForID(id.get()) : nullptr;
        if (!relationship || relationship->IsExternal())
            continue;
        RefPtr<String> name = OpenXMLDocument::ResolveTarget(sheetPath.get(), *relationship);
        if (!name || !seen.insert(std::u16string(name->View())).second)
            continue;
        // The sheet keeps the tree, so an anchor moved later is saved from it.
        XMLDocument* tree = part.GetRelatedPart(name.get());
        XMLTag* drawingRoot = tree ? tree->GetRootTag() : nullptr;
        if (!drawingRoot)
            continue;
        RefPtr<Relationships> drawingRelationships = package->ReadPartRelationships(name.get());
        Drawing* drawing = worksheet.GetNewDrawing();
        drawing->SetLowLevelDrawing(
            XLSXLowLevelDrawing::Create(tree, drawingRelationships.get(), part, name.get()).get());

        Ref<XLSXSetupShapeHelper> setup = XLSXSetupShapeHelper::Create(*package, String::Create(name->View()));
        setup->GetScope().AddDocument(tree);
        // Chart categories read the sheets' cells.
        setup->SetChartWorkbook(worksheet.GetWorkbook());
        Ref<SML_wsDr> parsed = SML_wsDr::ParseSML_wsDr(drawingRoot, nullptr, true);
        // Each anchor's objects are let go once it has placed its object, so
        // a part of many anchors never holds them all beside the model's.
        std::vector<RefPtr<SML_anchor_Base>> anchors(parsed->m_pAnchors.begin(), parsed->m_pAnchors.end());
        parsed->m_pAnchors.clear();
        for (RefPtr<SML_anchor_Base>& anchor : anchors) {
            if (RefPtr<SpreadsheetGraphicWrapper> wrapper = MakeFloatingItem(*setup, worksheet, *anchor, grid))
                drawing->AddGraphicWrapper(wrapper.releaseNonNull());
            anchor = nullptr;
        }
    }
}

} // namespace kelmo
