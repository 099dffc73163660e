/*
 * Looks up what shapes need while a document is read: part relationships, picture paths and bytes,
 * inherited list styles, graphic frame content and table styles. Relationships, pictures and
 * built-in table styles sit in member maps, where failed lookups are stored as null so that they
 * are not repeated. An image path is found by going from the blip's embed id through the current
 * relationships to a target, while picture bytes are requested by archive path and charged against
 * a shared budget.
 */
#include "Engine/OpenXMLReaderWriter/OpenXMLSetupShapeHelper.h"

#include "Engine/Base/Zip/ZipFile.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXMLReaderWriter/DrawingMLLimits.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Engine/OpenXMLReaderWriter/TableStyleGenerator.h"

namespace kelmo {

using Ns = DrawingMLScope::Ns;

RefPtr<Relationships> OpenXMLSetupShapeHelper::GetPartRelationships(const String* partName)
{
    if (!partName || partName->View().empty())
        return nullptr;
    // Dropping the leading slash lets "/ppt/slides/slide1.xml" and "ppt/slides/slide1.xml" share
    // one entry. NotePartRelationships must build its key the same way.
    std::u16string key(OpenXMLHelper::WithoutLeadingSlash(partName->View()));
    auto found = m_relationships.find(key);
    if (found != m_relationships.end())
        return found->second;
    RefPtr<Relationships> relationships;
    if (OpenXMLDocument* package = GetOpenXMLDocument()) {
        ++m_relationshipsParses;
        relationships = package->ReadPartRelationships(partName);
    }
    // A null result is stored too, so a part that yielded no relationships is not read again.
    m_relationships.emplace(std::move(key), relationships);
    return relationships;
}

void OpenXMLSetupShapeHelper::NotePartRelationships(const String& partName, RefPtr<Relationships> relationships)
{
    // Assigning replaces whatever an earlier lookup stored, including a remembered null; a plain
    // emplace would keep the old entry.
    m_relationships.insert_or_assign(
        std::u16string(OpenXMLHelper::WithoutLeadingSlash(partName.View())), std::move(relationships));
}

RefPtr<Relationships> OpenXMLSetupShapeHelper::GetRelationships()
{
    // The override wins over the current part's own relationships and bypasses the cache.
    if (m_pRelationshipsOverride)
        return m_pRelationshipsOverride;
    return GetPartRelationships(m_psXMLDocumentPath.get());
}

RefPtr<String> OpenXMLSetupShapeHelper::GetPathRelativeImageFile(XMLTag* blipParent, bool)
{
    RefPtr<String> id = m_scope.AttrNs(m_scope.Child(blipParent, Ns::A, u"blip"), Ns::R, u"embed");
    if (!id)
        return nullptr;
    RefPtr<Relationships> relationships = GetRelationships();
    Relationship* relationship = relationships ? relationships->FindRelationshipForID(id.get()) : nullptr;
    if (!relationship)
        return nullptr;
    // Targets are relative to the part that holds the relationships: the
    // override's owner is not known here, so the container folder stands in.
    RefPtr<String> folder = GetContainerStartPath();
    // Resolving needs a source part, not a folder, so a placeholder file name is appended. With
    // the folder "ppt/slides" the source is "ppt/slides/part.xml", and a target of
    // "../media/image1.png" is taken relative to "ppt/slides".
    Ref<String> source = String::Create((folder ? std::u16string(folder->View()) : std::u16string()) + u"/part.xml");
    return OpenXMLDocument::ResolveTarget(source.get(), *relationship);
}

// Returns null when there is no document path, but an empty string when the path has no slash.
// "ppt/slides/slide1.xml" gives "ppt/slides".
RefPtr<String> OpenXMLSetupShapeHelper::GetContainerStartPath()
{
    if (!m_psXMLDocumentPath || m_psXMLDocumentPath->View().empty())
        return nullptr;
    std::u16string_view path = m_psXMLDocumentPath->View();
    size_t slash = path.rfind(u'/');
    return String::Create(slash == std::u16string_view::npos ? std::u16string_view() : path.substr(0, slash));
}

RefPtr<OpenXMLShapeProperties> OpenXMLSetupShapeHelper::SetupShapeProperties(XMLTag*, OpenXMLNvSpPr&)
{
    return nullptr;
}

bool OpenXMLSetupShapeHelper::SetupShapeTransform(KelmoObjectBase*, XMLTag*, OpenXMLNvSpPr&)
{
    return false;
}

RefPtr<Data> OpenXMLSetupShapeHelper::ReadPictureEntry(const String* archivePath, uint64_t budget)
{
    OpenXMLDocument* package = GetOpenXMLDocument();
    if (!package || !package->GetZipFile())
        return nullptr;
    ZippedFile* entry = package->GetZipFile()->FindZippedFile(archivePath);
    // An entry inflates to exactly its declared size: one that cannot fit
    // is refused before any memory is taken for it.
    if (!entry || entry->GetUncompressedSize() > budget)
        return nullptr;
    return ZipHelper::Decompress(entry);
}

// The budget is charged once per distinct path, since later requests are answered from the map. A
// picture that was refused stays null for the life of its entry.
RefPtr<Data> OpenXMLSetupShapeHelper::GetPictureBytes(const String* archivePath)
{
    if (!archivePath)
        return nullptr;
    std::u16string key(OpenXMLHelper::WithoutLeadingSlash(archivePath->View()));
    auto found = m_pictures.find(key);
    if (found != m_pictures.end())
        return found->second;
    Ref<String> name = String::Create(key);
    // The comparison keeps the unsigned subtraction from wrapping once the budget is used up. With
    // a budget of 100 and 70 used, 30 is left: a picture of 30 fits, one of 31 is refused.
    uint64_t left = m_pictureBytes < m_pictureBudget ? m_pictureBudget - m_pictureBytes : 0;
    RefPtr<Data> bytes = ReadPictureEntry(name.get(), left);
    if (bytes && bytes->Length() > left)
        bytes = nullptr;
    // A refused picture costs nothing, so a smaller one requested later may still fit.
    if (bytes)
        m_pictureBytes += bytes->Length();
    m_pictures.emplace(std::move(key), bytes);
    ++m_pictureInflations;
    return bytes;
}

void OpenXMLSetupShapeHelper::SetupDocumentFromTxBody(KelmoDocumentObject* text, OpenXMLNvSpPr& nv,
    OpenXMLShapeProperties* properties, XMLTag* txBody, XMLTag* /*fontStyle*/, XMLTag* fontReference)
{
    std::vector<OpenXMLListLevelChain> levels;
    // When the level chains can be worked out, they replace the list style elements, which are
    // passed empty. Default bullets are considered only if no chain was produced.
    if (ListLevelChains(nv, properties, txBody, levels)) {
        OpenXMLReaderWriter::ReadTextBody(*this, text, txBody, {}, fontReference, &levels,
            levels.empty() && DefaultLevelsBulleted(nv), TextIsOutline(nv));
        return;
    }
    std::vector<XMLTag*> listStyles;
    InheritedListStyles(nv, properties, listStyles);
    OpenXMLReaderWriter::ReadTextBody(*this, text, txBody, listStyles, fontReference);
}

// Collects list styles from the given properties outwards through their parents, so the nearest
// comes first. A shape without one adds nothing, but the walk goes on.
void OpenXMLSetupShapeHelper::InheritedListStyles(
    OpenXMLNvSpPr& /*nv*/, OpenXMLShapeProperties* properties, std::vector<XMLTag*>& listStyles)
{
    const DrawingMLScope& scope = GetScope();
    uint32_t depth = 0;
    // The depth limit ends the walk even if the parent links form a loop.
    for (; properties && depth < DrawingMLLimits::kMaxPlaceholderChain; properties = properties->GetParent(), ++depth) {
        XMLTag* body = scope.OwnChild(properties->GetRootShapeTag(), u"txBody");
        if (XMLTag* list = scope.Child(body, DrawingMLScope::Ns::A, u"lstStyle"))
            listStyles.push_back(list);
    }
}

KelmoObjectBase* OpenXMLSetupShapeHelper::AddGraphicFrameContent(
    FrameContent kind, XMLTag* frame, XMLTag* content, KelmoObjectGroup& container, const OpenXMLGrpXfrm& transform)
{
    if (kind == FrameContent::Table)
        return OpenXMLReaderWriter::AddTableToContainer(*this, frame, content, container, transform);
    if (kind == FrameContent::Chart)
        return OpenXMLReaderWriter::AddChartToContainer(*this, frame, content, container, transform);
    if (kind == FrameContent::Diagram)
        return OpenXMLReaderWriter::AddDiagramToContainer(*this, frame, content, container, transform);
    if (kind == FrameContent::AlternateContent)
        return OpenXMLReaderWriter::AddAlternateContentToContainer(*this, content, container, transform);
    return nullptr;
}

namespace {

// A table-styles document read into its list, under the read's bindings.
RefPtr<DML_20_1_4_2_tblStyleLst> StyleList(DrawingMLScope& scope, RefPtr<XMLDocument>&& document)
{
    if (!document)
        return nullptr;
    // The document joins the scope before the parse context is created from that scope.
    scope.AddDocument(document.get());
    Ref<OpenXMLParseContext> context = OpenXMLParseContext::CreateForScope(scope);
    return DML_20_1_4_2_tblStyleLst::ParseTblStyleLst(document.get(), context.get());
}

} // namespace

// The package's own table styles take precedence over the built-in ones. The returned pointer is
// not owning: the style lists are held by this helper's members.
DML_20_1_4_2_tblStyle* OpenXMLSetupShapeHelper::FindTableStyle(const String* styleId)
{
    if (!styleId)
        return nullptr;
    if (!m_tableStylesPartRead) {
        // Set before the read, so a missing or unreadable part is tried only once.
        m_tableStylesPartRead = true;
        OpenXMLDocument* package = GetOpenXMLDocument();
        if (const char16_t* root = package ? GetRootStartPath() : nullptr) {
            Ref<String> part = String::Create(std::u16string(root) + u"/tableStyles.xml");
            m_tableStylesPart = StyleList(m_scope, package->GetXMLDocumentFromZippedFile(part.get()));
            if (m_tableStylesPart)
                ++m_tableStyleParses;
        }
    }
    if (DML_20_1_4_2_tblStyle* style = m_tableStylesPart ? m_tableStylesPart->FindTblStyle(styleId) : nullptr)
        return style;
    std::u16string key(styleId->View());
    auto found = m_builtInTableStyles.find(key);
    if (found == m_builtInTableStyles.end()) {
        RefPtr<DML_20_1_4_2_tblStyleLst> list = StyleList(m_scope, TableStyleGenerator::GetTableStyleDocument(styleId));
        if (list)
            ++m_tableStyleParses;
        // Unknown ids are remembered too, so they are not looked up again.
        found = m_builtInTableStyles.emplace(std::move(key), std::move(list)).first;
    }
    // A null list marks an id for which no built-in style document was obtained.
    return found->second ? found->second->FindTblStyle(styleId) : nullptr;
}

} // namespace kelmo
