/*
 * Reads the drawings of a package's worksheets and chart sheets into object groups by following
 * relationships: workbook to sheet, sheet to drawing part, drawing part to its anchors.
 * ReadWorksheetDrawings does that walk and makes a helper for the drawing part it is about to
 * read. The shared reader then calls back into the helper for shape properties, transforms, the
 * theme and hyperlinks. A hyperlink's id is looked up in the relationships of the part named at
 * construction, so a helper serves that one part. The part's tree must be in the helper's scope
 * before its shapes are read.
 */
#include "Engine/XLSX/XLSXSetupShapeHelper.h"

#include "Engine/OfficeDocument/Drawing/KelmoObjectBase.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Engine/Spreadsheet/SpreadsheetHyperlink.h"

#include <set>
#include <string>

namespace kelmo {

using Ns = DrawingMLScope::Ns;

namespace {

// Matches on the end of the type so that the namespace in front of it does not matter. The suffix
// starts with a slash, so the whole last segment has to match. A null relationship, or one without
// a type, does not match.
bool TypeEndsWith(const Relationship* relationship, std::u16string_view suffix)
{
    String* type = relationship ? relationship->GetType() : nullptr;
    return type && type->View().size() >= suffix.size()
        && type->View().substr(type->View().size() - suffix.size()) == suffix;
}

} // namespace

XLSXSetupShapeHelper::XLSXSetupShapeHelper(XLSXDocument& package, Ref<String> drawingPart) : m_package(package)
{
    m_psXMLDocumentPath = std::move(drawingPart);
}

RefPtr<OpenXMLShapeProperties> XLSXSetupShapeHelper::SetupShapeProperties(XMLTag* shape, OpenXMLNvSpPr&)
{
    return OpenXMLShapeProperties::CreateFlatShapeProperties(GetScope(), shape);
}

bool XLSXSetupShapeHelper::SetupShapeTransform(KelmoObjectBase* object, XMLTag* shape, OpenXMLNvSpPr&)
{
    return OpenXMLReaderWriter::SetupShapeTransform(GetScope(), object, shape);
}

XMLDocument* XLSXSetupShapeHelper::GetThemeXMLDocument()
{
    // The flag is set before the read, so a package without a theme is asked once and null is
    // returned from then on. The member keeps its own reference to the tree handed to the scope.
    if (!m_bThemeRead) {
        m_bThemeRead = true;
        m_pTheme = m_package.GetThemeXMLDocument_(0);
        GetScope().AddDocument(m_pTheme.get());
    }
    return m_pTheme.get();
}

void XLSXSetupShapeHelper::SetupShapeHyperlink(KelmoObjectBase* object, XMLTag* cNvPr)
{
    // A null object leaves click null, which leaves id null, so the return below also covers the
    // use of object at the end.
    XMLTag* click = object ? GetScope().Child(cNvPr, Ns::A, u"hlinkClick") : nullptr;
    RefPtr<String> id = click ? GetScope().AttrNs(click, Ns::R, u"id") : nullptr;
    if (!id || id->IsEmpty())
        return;
    RefPtr<Relationships> relationships = GetRelationships();
    Relationship* relationship = relationships ? relationships->FindRelationshipForID(id.get()) : nullptr;
    String* target = relationship ? relationship->GetTarget() : nullptr;
    if (!target || target->IsEmpty())
        return;
    RefPtr<String> tip = DrawingMLScope::Attr(click, u"tooltip");
    if (tip && tip->IsEmpty())
        tip = nullptr;
    RefPtr<SpreadsheetHyperlink> link;
    // For a target of "#Sheet1!A1" the text after the sign, "Sheet1!A1", is passed as the place
    // and the URL stays null; without the sign the whole target is passed as the URL.
    if (target->View().front() == u'#') {
        // A bare "#" points nowhere.
        if (target->Length() == 1)
            return;
        link = SpreadsheetHyperlink::CreateFromTarget(
            nullptr, String::Create(target->View().substr(1)).get(), tip.get());
    } else {
        link = SpreadsheetHyperlink::CreateFromTarget(target, nullptr, tip.get());
    }
    object->SetHyperlink_(link.get());
}

std::vector<XLSXSetupShapeHelper::ReadDrawing> XLSXSetupShapeHelper::ReadWorksheetDrawings(
    XLSXDocument& package, Workbook* cells)
{
    std::vector<ReadDrawing> drawings;
    XMLDocument* workbook = package.GetWorkbookXMLDocument();
    Relationships* workbookRelationships = package.GetMainPartRelationships();
    if (!workbook || !workbookRelationships)
        return drawings;
    DrawingMLScope workbookScope;
    workbookScope.AddDocument(workbook);
    std::set<std::u16string> seen;
    XMLTag* sheets = nullptr;
    XMLTag* root = workbook->GetRootTag();
    for (uint32_t i = 0; root && i < root->GetSubTagCount() && !sheets; ++i) {
        if (DrawingMLScope::Local(root->GetSubTag(i)) == u"sheets")
            sheets = root->GetSubTag(i);
    }
    uint32_t count = sheets ? sheets->GetSubTagCount() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        RefPtr<String> id = workbookScope.AttrNs(sheets->GetSubTag(i), Ns::R, u"id");
        Relationship* sheet = id ? workbookRelationships->FindRelationshipForID(id.get()) : nullptr;
        // A chart sheet places its chart through a drawing too.
        if (!sheet || sheet->IsExternal()
            || !(TypeEndsWith(sheet, u"/worksheet") || TypeEndsWith(sheet, u"/chartsheet")))
            continue;
        RefPtr<String> sheetPart = OpenXMLDocument::ResolveTarget(package.GetMainPartName(), *sheet);
        RefPtr<Relationships> sheetRelationships = sheetPart ? package.ReadPartRelationships(sheetPart.get()) : nullptr;
        for (uint32_t r = 0; sheetRelationships && r < sheetRelationships->GetCount(); ++r) {
            Relationship* relationship = sheetRelationships->GetRelationshipAt(r);
            if (!TypeEndsWith(relationship, u"/drawing") || relationship->IsExternal())
                continue;
            RefPtr<String> drawingPart = OpenXMLDocument::ResolveTarget(sheetPart.get(), *relationship);
            // The name is recorded before the part is parsed: a drawing named by two sheets is
            // reported once, under the first sheet's name, and a part that does not parse is not
            // tried again.
            if (!drawingPart || !seen.insert(std::u16string(drawingPart->View())).second)
                continue;
            RefPtr<XMLDocument> tree = package.GetXMLDocumentFromZippedFile(drawingPart.get());
            if (!tree || !tree->GetRootTag())
                continue;
            Ref<XLSXSetupShapeHelper> helper = Create(package, String::Create(drawingPart->View()));
            helper->GetScope().AddDocument(tree.get());
            helper->SetChartWorkbook(cells);
            Ref<KelmoObjectGroup> shapes = KelmoObjectGroup::Create(nullptr, true);
            // Each anchor shows its first object after its cell positions.
            std::vector<XLSXDrawingAnchor> anchors;
            XMLTag* drawing = tree->GetRootTag();
            Ref<SML_wsDr> parsed = SML_wsDr::ParseSML_wsDr(drawing, nullptr, true);
            for (const Ref<SML_anchor_Base>& element : parsed->m_pAnchors) {
                XLSXDrawingAnchor anchor = XLSXDrawingAnchor::FromAnchor(*element);
                // The range is taken by counting the group before and after the object is added.
                // If the first anchor adds one object, the second none and the third one, they get
                // start and count 0 and 1, 1 and 0, 1 and 1. An anchor without an object is still
                // listed, so the anchors keep the document's order.
                anchor.firstObject = shapes->GetSubObjectCount();
                if (XMLTag* object = XLSXDrawingAnchor::FirstObjectTag(*element)) {
                    DrawingMLScope::ElementScope entered(helper->GetScope(), element->GetXMLTag());
                    OpenXMLReaderWriter::AddShapeToContainer(*helper, object, *shapes, nullptr);
                }
                anchor.objectCount = shapes->GetSubObjectCount() - anchor.firstObject;
                anchors.push_back(anchor);
            }
            RefPtr<String> sheetName = DrawingMLScope::Attr(sheets->GetSubTag(i), u"name");
            drawings.push_back({ String::Create(drawingPart->View()), std::move(shapes), std::move(anchors),
                sheetName ? Ref<String>(*sheetName) : String::Create() });
        }
    }
    return drawings;
}

} // namespace kelmo
