// The drawing part and relationships that new drawing objects of a sheet
// are written into.

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/Zip/ZipFile.h"
#include "Engine/OpenXML/DrawingMLScope.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/XLSX/XLSXDocument.h"
#include "Engine/XLSX/XLSXSheet.h"
#include "Engine/XLSX/XLSXWorkbook.h"

namespace kelmo {

namespace {

constexpr char16_t kDrawingRelationship[]
    = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
constexpr char16_t kRelationshipsURI[] = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The part the sheet's "drawing" element names through its relationship
// (and the relationship's id); none for an external or unknown one.
RefPtr<String> NamedDrawingPart(
    XLSXSheet& sheet, XMLDocument& sheetTree, XMLTag& element, const String& path, RefPtr<String>* idOut)
{
    DrawingMLScope scope;
    scope.AddDocument(&sheetTree);
    RefPtr<String> id = scope.AttrNs(&element, DrawingMLScope::Ns::R, u"id");
    Relationship* relationship = id ? sheet.GetXLSXRelationships()->FindRelationshipForID(id.get()) : nullptr;
    if (idOut)
        *idOut = id;
    return relationship && !relationship->IsExternal() ? OpenXMLDocument::ResolveTarget(&path, *relationship) : nullptr;
}

} // namespace

RefPtr<String> XLSXSheet::GetDrawingPartForNewObjects(bool* made)
{
    if (made)
        *made = false;
    XLSXDocument* package = m_pXLSXWorkbook ? m_pXLSXWorkbook->GetDocument() : nullptr;
    XMLDocument* sheetTree = GetXMLWorksheetDocument();
    RefPtr<String> path = GetPath();
    if (!package || !sheetTree || !sheetTree->GetRootTag() || !path)
        return nullptr;
    // A sheet has one "drawing" element: its part takes the new objects,
    // or none do when it reads as no drawing.
    if (XMLTag* element = FindRootChild(u"drawing")) {
        RefPtr<String> name = NamedDrawingPart(*this, *sheetTree, *element, *path, nullptr);
        XMLDocument* drawing = name ? GetRelatedPart(name.get()) : nullptr;
        XMLTag* root = drawing ? drawing->GetRootTag() : nullptr;
        if (!root || XMLNamespaceScope::LocalName(root->NameView()) != u"wsDr")
            return nullptr;
        return name;
    }
    RefPtr<XMLDocument> tree = XMLHelper::ParseXML(
        String::Create(u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       u"<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
                       u"xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"></xdr:wsDr>")
            .get(),
        false, false);
    if (!tree)
        return nullptr;
    RefPtr<String> id;
    RefPtr<String> name = AddRelatedPart(String::Create(kDrawingRelationship).get(),
        KSTR("application/vnd.openxmlformats-officedocument.drawing+xml"), KSTR("/xl/drawings/drawing%d.xml"),
        tree.releaseNonNull(), &id);
    if (!name || !id)
        return nullptr;
    XMLTag* element = CreateRootChildInOrder(u"drawing");
    // Declared on the element: the sheet's root may not bind the prefix.
    element->SetAttributeEx(KSTR("xmlns:r"), String::Create(kRelationshipsURI).get(), true, true);
    element->SetAttributeEx(KSTR("r:id"), id.get(), true, true);
    if (made)
        *made = true;
    return name;
}

bool XLSXSheet::RemoveNewDrawingPart(const String* partName)
{
    XMLDocument* sheetTree = GetXMLWorksheetDocument();
    XMLTag* element = FindRootChild(u"drawing");
    RefPtr<String> path = GetPath();
    if (!partName || !sheetTree || !sheetTree->GetRootTag() || !element || !path)
        return false;
    RefPtr<String> id;
    RefPtr<String> name = NamedDrawingPart(*this, *sheetTree, *element, *path, &id);
    const std::u16string key(OpenXMLHelper::WithoutLeadingSlash(partName->View()));
    if (!name || OpenXMLHelper::WithoutLeadingSlash(name->View()) != key || !RemoveRelatedPart(id.get()))
        return false;
    // Its relationships, kept beside the trees, go too: a part made again
    // under the name starts without them.
    m_relatedRelationships.erase(key);
    XLSXDocument* package = m_pXLSXWorkbook->GetDocument();
    const Ref<String> archiveName = String::Create(key);
    package->ForgetNewPart(archiveName.get());
    if (RefPtr<String> rels = OpenXMLDocument::RelsNameForPart(archiveName.get())) {
        m_relatedParts.erase(std::u16string(OpenXMLHelper::WithoutLeadingSlash(rels->View())));
        package->ForgetNewPart(rels.get());
    }
    sheetTree->GetRootTag()->RemoveSubTag(element);
    MarkChanged();
    // A relationships part the sheet did not have and that holds nothing
    // now is not written.
    RefPtr<String> ownRels = OpenXMLDocument::RelsNameForPart(path.get());
    ZipFile* zip = package->GetZipFile();
    if (GetXLSXRelationships()->GetCount() == 0 && ownRels && !(zip && zip->FindZippedFile(ownRels.get())))
        m_bRelationshipsChanged = false;
    return true;
}

Relationships* XLSXSheet::GetRelatedPartRelationships(const String* partName)
{
    XLSXDocument* package = m_pXLSXWorkbook ? m_pXLSXWorkbook->GetDocument() : nullptr;
    RefPtr<String> relsName = OpenXMLDocument::RelsNameForPart(partName);
    if (!package || !relsName)
        return nullptr;
    const std::u16string key(OpenXMLHelper::WithoutLeadingSlash(partName->View()));
    auto found = m_relatedRelationships.find(key);
    if (found != m_relatedRelationships.end())
        return found->second.get();
    Ref<Relationships> relationships = Relationships::Create();
    if (XMLDocument* tree = GetRelatedPart(relsName.get())) {
        if (!relationships->ReadFromXML(RefPtr<XMLDocument>(tree)))
            return nullptr;
    } else if (package->GetZipFile() && package->GetZipFile()->FindZippedFile(relsName.get())) {
        // There, but no XML: its relationships are unknown, so nothing is
        // added beside them.
        return nullptr;
    } else {
        m_relatedParts[std::u16string(relsName->View())].document = relationships->GetOrCreateXMLDocument();
    }
    Relationships* kept = relationships.get();
    m_relatedRelationships.emplace(key, std::move(relationships));
    return kept;
}

} // namespace kelmo
