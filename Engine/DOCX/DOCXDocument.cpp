/*
 * Holds the WordprocessingML parts of an Open XML package, edits them and gathers the files of a
 * save. Reading finds the main part first, because the other parts are reached through its
 * relationships; a part the package lacks can be made on demand, together with its content type
 * and relationship. Drawing edits change the trees in place and flag the part that owns the tree.
 * A save writes flagged parts from their trees and copies the other archive entries, so a change
 * to a part from the archive that nobody flags does not reach the file.
 */
#include "Engine/DOCX/DOCXDocument.h"

#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/DOCX/DOCXDrawingEditor.h"
#include "Engine/DOCX/DOCXHelper.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace kelmo {

namespace {

// Four content types can name the main part: document and template, each with and without macros.
// PossiblyRetainWordPart tests for all four.
constexpr std::u16string_view kMainDocumentType
    = u"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
constexpr std::u16string_view kMacroDocumentType = u"application/vnd.ms-word.document.macroEnabled.main+xml";
constexpr std::u16string_view kTemplateType
    = u"application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
constexpr std::u16string_view kMacroTemplateType = u"application/vnd.ms-word.template.macroEnabledTemplate.main+xml";
// The types from here on are those CreateRelatedPart registers for parts made anew.
constexpr std::u16string_view kNumberingType
    = u"application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml";
constexpr std::u16string_view kFootnotesType
    = u"application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml";
constexpr std::u16string_view kEndnotesType
    = u"application/vnd.openxmlformats-officedocument.wordprocessingml.endnotes+xml";
constexpr std::u16string_view kSettingsType
    = u"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml";
constexpr std::u16string_view kWebSettingsType
    = u"application/vnd.openxmlformats-officedocument.wordprocessingml.webSettings+xml";
constexpr std::u16string_view kCommentsType
    = u"application/vnd.openxmlformats-officedocument.wordprocessingml.comments+xml";

using Shape = DOCXDrawingEditor::Shape;

// Finds the drawing at the offset of the element and applies the edit to
// each of its shapes; true when one of them took it. Nothing is touched
// when there is no drawing there.
bool EditDrawing(
    DOCXDocument& package, DOCXDocumentObject* element, uint32_t offset, const std::function<bool(const Shape&)>& edit)
{
    XMLTag* paragraph = element ? element->GetElement() : nullptr;
    if (!paragraph)
        return false;
    // Names resolve through the declarations from the part's root down.
    XMLNamespaceScope scope;
    XMLDocument* document = element->GetXMLDocument();
    // EnterPath goes from the root down to the paragraph, and Leave takes the paragraph off again,
    // since the walker expects the scope of the element's parent. For a paragraph that is itself
    // the root, the scope stays empty.
    if (document && document->GetRootTag() != paragraph && scope.EnterPath(*document->GetRootTag(), *paragraph))
        scope.Leave();
    XMLNamespaceScope drawingScope;
    XMLTag* drawing = DOCXParagraphWalker::FindDrawingAtOffset(scope, paragraph, offset, &drawingScope);
    bool changed = false;
    // The edit stands to the left of ||, so it runs for every shape. The other way round, the
    // first shape that took it would keep the rest from being edited.
    for (const Shape& shape : DOCXDrawingEditor::ResolveShapes(drawingScope, drawing))
        changed = edit(shape) || changed;
    // The part is written from its tree at the next save.
    if (changed)
        package.MarkPartChanged(document);
    return changed;
}

// Guards the setters below against NaN and infinity. std::clamp lets a NaN through, and converting
// one to an integer is undefined, so the test has to come before the arithmetic.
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
    // The base class has first claim on a part. What it leaves is tried as the styles part and
    // then as a main document.
    if (OpenXMLDocument::PossiblyRetainContentTypePart(part, contentTypes))
        return true;
    // Only the first styles part is taken. A second one falls through to the main document test,
    // matches none of its types and is answered with false.
    if (part && !contentTypes.GetStyles()
        && Unicode::EqualsIgnoringCase(part->GetContentType()->View(), OpenXMLContentTypes::kWordprocessingStyles)) {
        contentTypes.SetStyles(part);
        SetHasStyles(true);
        return true;
    }
    return PossiblyRetainWordPart(part);
}

bool DOCXDocument::PossiblyRetainWordPart(ContentTypePart* part)
{
    if (!part || !part->GetContentType())
        return false;
    std::u16string_view type = part->GetContentType()->View();
    for (std::u16string_view main : { kMainDocumentType, kMacroDocumentType, kTemplateType, kMacroTemplateType }) {
        if (Unicode::EqualsIgnoringCase(type, main)) {
            // The last part with a main type wins. ReadFormatParts turns to it only when the
            // package relationship leads to no main part.
            m_pMainDocumentContentType = part;
            return true;
        }
    }
    return false;
}

Ref<Styles_> DOCXDocument::CreateStyles()
{
    // ReadFormatParts casts GetStyles() to DOCXStyles without a check, so the styles object of
    // this package must stay of that type.
    return DOCXStyles::Create(this);
}

// Fails only when no main part can be read. A missing theme, styles, numbering, notes, settings or
// comments part leaves its member null and the read goes on.
bool DOCXDocument::ReadFormatParts()
{
    ReadThemesFromZipFile();
    // Only theme 0 becomes m_pTheme. The full list is kept in m_readThemes, which the save
    // compares with the themes of that time.
    if (RefPtr<XMLDocument> theme = GetThemeXMLDocument_(0))
        m_pTheme = DOCXTheme::Create(theme.releaseNonNull());
    if (XMLDocument* styles = GetStylesXMLDocument()) {
        m_pDOCXStyles = static_cast<DOCXStyles*>(GetStyles());
        // Named as its archive entry (the content types name it with "/").
        String* name = GetContentTypes()->GetStylesPartName();
        // The archive's own spelling of the path is preferred, and the name from the content types
        // serves only when no entry is found.
        ZippedFile* entry = GetZipFile()->FindZippedFile(name);
        m_pDOCXStyles->ReadFromPart(
            DOCXPart::Create(Ref<XMLDocument>(*styles), entry ? entry->GetFilePath() : name, false));
    }
    // The main part: the package relationship's target, else the content
    // types' main document, else the usual name.
    for (uint32_t i = 0, count = GetThemeCount(); i < count; ++i)
        m_readThemes.push_back(GetTheme(i));
    if (!ReadMainPart()) {
        // A package relationship that names no readable part is no main part.
        Relationships* relationships = GetRelationships();
        Ref<String> officeDocument = String::Create(OpenXMLRelationshipTypes::kOfficeDocument);
        if (relationships && relationships->GetIDForType(officeDocument.get()))
            return false;
        RefPtr<String> name;
        // Content types name parts with a leading slash and archive entries have none:
        // "/word/document.xml" is looked up as "word/document.xml".
        if (m_pMainDocumentContentType && m_pMainDocumentContentType->GetPath())
            name = String::Create(OpenXMLHelper::WithoutLeadingSlash(m_pMainDocumentContentType->GetPath()->View()));
        if (!name || !GetZipFile()->FindZippedFile(name.get()))
            name = String::Create(u"word/document.xml");
        if (!ReadMainPartNamed(name.get()))
            return false;
    }
    // Has to be set before the related parts are read. ReadRelatedPart asks IsHeldPart, which
    // would otherwise not know the main part and could take it a second time.
    m_pMainDocumentPart = DOCXPart::Create(Ref<XMLDocument>(*GetMainPartXMLDocument()), GetMainPartName(), false);
    if (RefPtr<DOCXPart> numbering = ReadRelatedPart(OpenXMLRelationshipTypes::kNumbering))
        m_pNumbering = DOCXNumbering::Create(numbering.releaseNonNull());
    // The second argument tells the two kinds of notes apart: true for footnotes, false for
    // endnotes.
    if (RefPtr<DOCXPart> notes = ReadRelatedPart(OpenXMLRelationshipTypes::kFootnotes))
        m_pFootnotes = DOCXFootEndnotes::Create(notes.releaseNonNull(), true);
    if (RefPtr<DOCXPart> notes = ReadRelatedPart(OpenXMLRelationshipTypes::kEndnotes))
        m_pEndnotes = DOCXFootEndnotes::Create(notes.releaseNonNull(), false);
    m_pSettingsPart = ReadRelatedPart(OpenXMLRelationshipTypes::kSettings);
    m_pCommentsPart = ReadRelatedPart(OpenXMLRelationshipTypes::kComments);
    return true;
}

// Gives the first usable part of a relationship type. One whose entry is absent, already held or
// without a root tag is passed over, and the search goes on with the next relationship.
RefPtr<DOCXPart> DOCXDocument::ReadRelatedPart(std::u16string_view type)
{
    Relationships* relationships = GetMainPartRelationships();
    if (!relationships)
        return nullptr;
    for (uint32_t i = 0, count = relationships->GetCount(); i < count; ++i) {
        Relationship* relationship = relationships->GetRelationshipAt(i);
        if (!relationship->GetType() || !OpenXMLNamespaces::IsNamespace(relationship->GetType()->View(), type))
            continue;
        // A target is relative to the main part, so the two together give the archive name:
        // "numbering.xml" beside "word/document.xml" is "word/numbering.xml".
        RefPtr<String> name = ResolveTarget(GetMainPartName(), *relationship);
        ZippedFile* entry = name ? GetZipFile()->FindZippedFile(name.get()) : nullptr;
        // The same part twice (or the main part itself) is not taken again.
        if (!entry || IsHeldPart(entry->GetFilePath()))
            continue;
        RefPtr<XMLDocument> tree = GetXMLDocumentFromZippedFile(entry->GetFilePath());
        if (!tree || !tree->GetRootTag())
            continue;
        return DOCXPart::Create(tree.releaseNonNull(), entry->GetFilePath(), false);
    }
    return nullptr;
}

// The parts go to the caller and are not added to m_headerFooterParts, the list that
// MarkPartChanged and the save go through. A header or footer meant for editing has to come from
// GetHeaderFooterTree.
std::vector<Ref<DOCXPart>> DOCXDocument::ReadHeaderFooterParts() const
{
    std::vector<Ref<DOCXPart>> parts;
    Relationships* relationships = GetMainPartRelationships();
    if (!relationships)
        return parts;
    for (uint32_t i = 0, count = relationships->GetCount(); i < count; ++i) {
        Relationship* relationship = relationships->GetRelationshipAt(i);
        String* type = relationship->GetType();
        // An external target lies outside the package, so there is no archive entry to look for.
        if (!type || relationship->IsExternal()
            || !(OpenXMLNamespaces::IsNamespace(type->View(), OpenXMLRelationshipTypes::kHeader)
                || OpenXMLNamespaces::IsNamespace(type->View(), OpenXMLRelationshipTypes::kFooter)))
            continue;
        RefPtr<String> name = ResolveTarget(GetMainPartName(), *relationship);
        ZippedFile* entry = name ? GetZipFile()->FindZippedFile(name.get()) : nullptr;
        if (!entry || IsHeldPart(entry->GetFilePath()))
            continue;
        // Two relationships may lead to the same header. Both sides carry the archive's spelling
        // of the path, so an exact comparison is enough to list it once.
        bool seen = false;
        for (const Ref<DOCXPart>& part : parts)
            seen = seen || part->GetName()->View() == entry->GetFilePath()->View();
        if (seen)
            continue;
        RefPtr<XMLDocument> tree = GetXMLDocumentFromZippedFile(entry->GetFilePath());
        if (!tree || !tree->GetRootTag())
            continue;
        parts.push_back(DOCXPart::Create(tree.releaseNonNull(), entry->GetFilePath(), false));
    }
    return parts;
}

// Reads a header or footer once and gives the same tree on later calls, so edits made through it
// add up. The pointer is borrowed from the part kept in m_headerFooterParts.
XMLDocument* DOCXDocument::GetHeaderFooterTree(const String* name)
{
    ZippedFile* entry = name && GetZipFile() ? GetZipFile()->FindZippedFile(name) : nullptr;
    // A name that leads to the main part or another held part is refused. Otherwise one archive
    // entry would have two trees, and edits to one would be unknown to the other.
    if (!entry || IsHeldPart(entry->GetFilePath()))
        return nullptr;
    for (const Ref<DOCXPart>& part : m_headerFooterParts) {
        if (part->GetName()->View() == entry->GetFilePath()->View())
            return part->GetXMLDocument();
    }
    RefPtr<XMLDocument> tree = GetXMLDocumentFromZippedFile(entry->GetFilePath());
    if (!tree || !tree->GetRootTag())
        return nullptr;
    m_headerFooterParts.push_back(DOCXPart::Create(tree.releaseNonNull(), entry->GetFilePath(), false));
    // The list may grow later without harm to this pointer: it holds counted references, and the
    // parts themselves do not move.
    return m_headerFooterParts.back()->GetXMLDocument();
}

String* DOCXDocument::GetNamespace() const
{
    // Before the main part has been read there is no prefix to ask for, and the usual "w" is
    // given.
    return m_pMainDocumentPart ? m_pMainDocumentPart->GetPrefix() : KSTR("w");
}

DOCXStyles* DOCXDocument::GetDOCXStyles()
{
    // A package without a styles part gets a DOCXStyles here on first use, so callers receive an
    // object either way.
    if (!m_pDOCXStyles)
        m_pDOCXStyles = DOCXStyles::Create(this);
    return m_pDOCXStyles.get();
}

// Makes a part and enters it in the package in two places, the content types and the main part's
// relationships. Both change flags are set with it: without them the save would copy the old lists
// from the archive, and nothing would lead a reader to the new part.
Ref<DOCXPart> DOCXDocument::CreateRelatedPart(Ref<XMLDocument> tree, std::u16string_view fileName,
    std::u16string_view contentType, std::u16string_view relationshipType, std::u16string_view id)
{
    // Beside the main part ("word/numbering.xml" for "word/document.xml").
    std::u16string folder;
    if (String* main = GetMainPartName()) {
        std::u16string_view path = OpenXMLHelper::WithoutLeadingSlash(main->View());
        size_t slash = path.rfind(u'/');
        if (slash != std::u16string_view::npos)
            folder = std::u16string(path.substr(0, slash + 1));
    } else
        folder = u"word/";
    // For "/word/document.xml" the folder is "word/" and the part becomes "word/numbering.xml".
    // With a main part at the top level the folder is empty, and the new part lies there as well.
    Ref<String> name = String::Create(folder + std::u16string(fileName));
    Ref<DOCXPart> part = DOCXPart::Create(std::move(tree), name, true);
    if (ContentTypes* contentTypes = GetContentTypes()) {
        // An Override names its part with a leading slash, unlike the archive name kept in the
        // part.
        Ref<ContentTypePart> entry
            = ContentTypePart::Create(String::Create(u"/" + std::u16string(name->View())), String::Create(contentType));
        // An Override already naming the part (a stale one) is replaced.
        contentTypes->RemovePartNameOverride(entry->GetPath());
        contentTypes->AddPartNameOverride(entry->GetPath(), entry->GetContentType());
        m_bContentTypesChanged = true;
    }
    if (Relationships* relationships = GetOrCreateMainPartRelationships()) {
        XMLDocument* rels = relationships->GetOrCreateXMLDocument();
        Ref<String> idText = String::Create(id);
        Ref<String> typeText = String::Create(relationshipType);
        // The bare file name is enough as a target only because the part lies in the main part's
        // own folder.
        Ref<String> target = String::Create(fileName);
        if (relationships->FindRelationshipForID(idText.get())) {
            // The fixed id is taken by another relationship: a fresh one.
            relationships->AddRelationship(typeText.get(), target.get());
        } else {
            XMLTag* root = rels->GetRootTag();
            // The element takes the prefix of the root, so it falls into the same namespace
            // whether the relationships part uses a prefix or a default namespace.
            XMLTag* tag = root->CreateSubTag(OpenXMLHelper::NameWithRootPrefix(*root, u"Relationship").get(), false);
            tag->AddAttributeEx(KSTR("Id"), idText.get(), true, true);
            tag->AddAttributeEx(KSTR("Type"), typeText.get(), true, true);
            tag->AddAttributeEx(KSTR("Target"), target.get(), true, true);
            // The records follow the tree, so look-ups find the new one.
            relationships->ReadFromXML(Ref<XMLDocument>(*rels));
        }
        m_bMainRelationshipsChanged = true;
    }
    return part;
}

// Asking is enough to add the part: on a package without numbering the first call creates it and
// sets both change flags, so the next save counts as one with changes. GetFootnotes and
// GetEndnotes work the same way.
DOCXNumbering* DOCXDocument::GetNumbering()
{
    if (!m_pNumbering)
        m_pNumbering = DOCXNumbering::Create(CreateRelatedPart(DOCXHelper::SetupNumbering(), u"numbering.xml",
            kNumberingType, OpenXMLRelationshipTypes::kNumbering, u"rIdNumbering"));
    return m_pNumbering.get();
}

DOCXFootEndnotes* DOCXDocument::GetFootnotes()
{
    if (!m_pFootnotes)
        m_pFootnotes
            = DOCXFootEndnotes::Create(CreateRelatedPart(DOCXHelper::SetupFootnotes(), u"footnotes.xml", kFootnotesType,
                                           OpenXMLRelationshipTypes::kFootnotes, u"rIdFootnotes"),
                true);
    return m_pFootnotes.get();
}

DOCXFootEndnotes* DOCXDocument::GetEndnotes()
{
    if (!m_pEndnotes)
        m_pEndnotes = DOCXFootEndnotes::Create(CreateRelatedPart(DOCXHelper::SetupEndnotes(), u"endnotes.xml",
                                                   kEndnotesType, OpenXMLRelationshipTypes::kEndnotes, u"rIdEndnotes"),
            false);
    return m_pEndnotes.get();
}

// Looks without creating. Code that only reads settings should call this one and expect null, as
// GetOrCreateSettingsXMLDocument adds a part to the package.
XMLDocument* DOCXDocument::GetSettingsXMLDocument() const
{
    return m_pSettingsPart ? m_pSettingsPart->GetXMLDocument() : nullptr;
}

XMLDocument* DOCXDocument::GetOrCreateSettingsXMLDocument()
{
    if (!m_pSettingsPart)
        m_pSettingsPart = CreateRelatedPart(DOCXHelper::SetupSettingsXMLDocument(), u"settings.xml", kSettingsType,
            OpenXMLRelationshipTypes::kSettings, u"rIdSettings");
    return m_pSettingsPart->GetXMLDocument();
}

XMLDocument* DOCXDocument::GetWebSettingsXMLDocument()
{
    if (!m_pWebSettingsPart)
        m_pWebSettingsPart = CreateRelatedPart(DOCXHelper::SetupWebSettingsXMLDocument(), u"webSettings.xml",
            kWebSettingsType, OpenXMLRelationshipTypes::kWebSettings, u"rIdWebSettings");
    return m_pWebSettingsPart->GetXMLDocument();
}

XMLDocument* DOCXDocument::GetCommentsXMLDocument()
{
    // Creates the part when the read found none, so here too a mere look at a package without
    // comments changes it.
    if (!m_pCommentsPart)
        m_pCommentsPart = CreateRelatedPart(DOCXHelper::SetupCommentsXMLDocument(), u"comments.xml", kCommentsType,
            OpenXMLRelationshipTypes::kComments, u"rIdComments");
    return m_pCommentsPart->GetXMLDocument();
}

// Gives the tab distance in inches, and half an inch when the settings part, the element or its
// value is missing.
double DOCXDocument::GetDefaultTabStop() const
{
    if (!m_pSettingsPart)
        return 0.5;
    DOCXPart* part = m_pSettingsPart.get();
    XMLTag* stop = part->Find(part->GetRootTag(), u"defaultTabStop");
    RefPtr<String> value = stop ? part->GetAttribute(stop, u"val") : nullptr;
    if (!value)
        return 0.5;
    // Only the low 16 bits of the number are kept. A value of 65535 becomes 0xFFFF, which the next
    // test treats as no value at all.
    int16_t twips = static_cast<int16_t>(
        static_cast<uint16_t>(static_cast<uint32_t>(OpenXMLHelper::NumberFromString(value.get()))));
    if (static_cast<uint16_t>(twips) == 0xFFFF)
        return 0.5;
    // There are 1440 twips to an inch: 720 gives 0.5 and 1440 gives 1.0.
    return twips / 1440.0;
}

Ref<String> DOCXDocument::GetNextShapeTypeAsString()
{
    return String::CreateFromLatin1("_x0000_t_" + std::to_string(GetNextDrawingNumber_()));
}

// Headers and footers are left out on purpose of the look-up in GetHeaderFooterTree: it refuses
// held names before it searches its own list, so with them listed a second request for the same
// header would get null. A part member added to the class belongs here and also in
// MarkPartChanged, HasChangedParts and the save.
std::vector<Ref<String>> DOCXDocument::GetHeldPartNames() const
{
    std::vector<Ref<String>> names;
    auto add = [&](const DOCXPart* part) {
        if (part && part->GetName())
            names.push_back(Ref<String>(*part->GetName()));
    };
    add(m_pMainDocumentPart.get());
    add(m_pDOCXStyles ? m_pDOCXStyles->GetPart() : nullptr);
    add(m_pNumbering ? m_pNumbering->GetPart() : nullptr);
    add(m_pFootnotes ? m_pFootnotes->GetPart() : nullptr);
    add(m_pEndnotes ? m_pEndnotes->GetPart() : nullptr);
    add(m_pSettingsPart.get());
    add(m_pWebSettingsPart.get());
    add(m_pCommentsPart.get());
    return names;
}

bool DOCXDocument::IsHeldPart(const String* name) const
{
    if (!name)
        return false;
    for (const Ref<String>& held : GetHeldPartNames()) {
        // Case and a leading slash do not count, so "/word/Document.xml" and "word/document.xml"
        // are the same part.
        if (Unicode::EqualsIgnoringCase(
                OpenXMLHelper::WithoutLeadingSlash(held->View()), OpenXMLHelper::WithoutLeadingSlash(name->View())))
            return true;
    }
    return false;
}

// Finds the owner by the identity of the tree, not by name. A tree that none of these parts holds
// flags nothing, so an edit made in a separately parsed copy is not written.
void DOCXDocument::MarkPartChanged(XMLDocument* tree)
{
    for (DOCXPart* part : { m_pMainDocumentPart.get(), m_pDOCXStyles ? m_pDOCXStyles->GetPart() : nullptr,
             m_pNumbering ? m_pNumbering->GetPart() : nullptr, m_pFootnotes ? m_pFootnotes->GetPart() : nullptr,
             m_pEndnotes ? m_pEndnotes->GetPart() : nullptr, m_pSettingsPart.get(), m_pWebSettingsPart.get(),
             m_pCommentsPart.get() }) {
        if (part && part->GetXMLDocument() == tree)
            part->MarkChanged();
    }
    for (const Ref<DOCXPart>& part : m_headerFooterParts) {
        if (part->GetXMLDocument() == tree)
            part->MarkChanged();
    }
}

bool DOCXDocument::HasChangedParts() const
{
    // A new part shows up here through the two flags CreateRelatedPart sets. Added media and
    // charts are not looked at; GetSaveZipFiles asks about them itself.
    if (m_bContentTypesChanged || m_bMainRelationshipsChanged || !m_editedPartRelationships.empty())
        return true;
    for (DOCXPart* part : { m_pMainDocumentPart.get(), m_pDOCXStyles ? m_pDOCXStyles->GetPart() : nullptr,
             m_pNumbering ? m_pNumbering->GetPart() : nullptr, m_pFootnotes ? m_pFootnotes->GetPart() : nullptr,
             m_pEndnotes ? m_pEndnotes->GetPart() : nullptr, m_pSettingsPart.get(), m_pWebSettingsPart.get(),
             m_pCommentsPart.get() }) {
        if (part && part->IsChanged())
            return true;
    }
    for (const Ref<DOCXPart>& part : m_headerFooterParts) {
        if (part->IsChanged())
            return true;
    }
    return false;
}

// Saving ----------------------------------------------------------------------------------

bool DOCXDocument::AddPartZipFile(const String* name, XMLDocument* tree, bool changed, MutableArray& files)
{
    // No name means nothing to write, which is a success and not an error that would end the save.
    if (!name)
        return true;
    ZippedFile* entry = GetZipFile() ? GetZipFile()->FindZippedFile(name) : nullptr;
    // The first file under a name wins and later ones are dropped without an error. The edited
    // version of a part must therefore be added before AddKeptZipFiles offers the one from the
    // archive.
    if (ZipFile::FindZippedFile(entry ? entry->GetFilePath() : name, &files))
        return true;
    // An unchanged part is copied from its entry, which keeps the file's own way of writing the
    // XML. A part that has no entry is written from its tree, flagged or not.
    if (entry && !changed)
        return AddKeptZipFile(*entry, files);
    return DoAddZipFile(name, tree, files);
}

bool DOCXDocument::AddKeptZipFile(const ZippedFile& entry, MutableArray& files)
{
    const ZipLocalFileHeader& header = *entry.GetLocalFileHeader();
    // The shortcut below is for deflated entries only; any other method goes through the general
    // copy.
    if (header.m_wCompressionMethod != kZipMethodDeflated)
        return DoAddZippedFileFromZippedFile(entry, files);
    // The entry must inflate whole to its CRC; its compressed bytes then go
    // out as they came in, which spares deflating it again.
    RefPtr<Data> bytes = ZipHelper::ExtractZippedFile(&entry);
    // An entry that does not inflate ends the save with false, so a damaged part is not passed on
    // into a new file.
    if (!bytes)
        return false;
    Ref<ZipLocalFileHeader> raw = ZipLocalFileHeader::Create();
    raw->m_wVersion = header.m_wVersion;
    // The flag says that CRC and sizes follow the data. They now stand in this header, and with
    // the bit left on a reader would look for a record that is not written.
    raw->m_wFlags = static_cast<uint16_t>(header.m_wFlags & ~kZipFlagDataDescriptor);
    raw->m_wCompressionMethod = kZipMethodDeflated;
    // Worked out from the inflated bytes, since the header of an entry with a data descriptor may
    // hold 0 for its CRC and sizes.
    raw->m_dwCRC32 = ZipHelper::CalculateCRC(bytes->Span());
    raw->m_ulUncompressedSize = static_cast<uint32_t>(bytes->Length());
    // Kept unchanged, so it keeps its time.
    raw->m_wModTime = header.m_wModTime;
    raw->m_wModDate = header.m_wModDate;
    raw->m_ulCompressedSize = entry.GetCompressedSize();
    raw->m_szFileName = header.m_szFileName;
    raw->m_usFileNameLength = header.m_usFileNameLength;
    // The compressed bytes are shared with the entry that was read, not copied.
    Ref<ZipFileData> data(*entry.GetFileData());
    Ref<ZippedFile> copy = ZippedFile::Create(std::move(raw), std::move(data), nullptr);
    copy->SetFilePath(entry.GetFilePath());
    files.Add(RefPtr<Object>(std::move(copy)));
    return true;
}

// Runs last and fills the gaps: whatever the earlier steps did not write is carried over,
// including parts this class knows nothing about. Without an archive there is nothing to carry
// over and the answer is true.
bool DOCXDocument::AddKeptZipFiles(MutableArray& files)
{
    ZipFile* zip = GetZipFile();
    for (uint32_t i = 0, count = zip ? zip->GetCount() : 0; i < count; ++i) {
        ZippedFile* entry = zip->GetZippedFileAt(i);
        if (ZipFile::FindZippedFile(entry->GetFilePath(), &files))
            continue;
        // An edited header or footer is written from its tree in its place.
        DOCXPart* edited = nullptr;
        for (const Ref<DOCXPart>& part : m_headerFooterParts) {
            if (part->IsChanged() && part->GetName()->View() == entry->GetFilePath()->View())
                edited = part.get();
        }
        // The unedited entry is copied, the edited one written under the same name. Either failing
        // ends the save.
        if (edited ? !DoAddZipFile(edited->GetName(), edited->GetXMLDocument(), files) : !AddKeptZipFile(*entry, files))
            return false;
    }
    return true;
}

bool DOCXDocument::AddPartZipFile(DOCXPart* part, MutableArray& files)
{
    // A null part counts as written, so callers can pass optional parts without a test of their
    // own.
    return !part || AddPartZipFile(part->GetName(), part->GetXMLDocument(), part->IsChanged(), files);
}

// Gathers the files of a save, or gives null as soon as one cannot be added. Parts with trees come
// first and the untouched rest of the archive last, because a name already in the list is not
// added again.
RefPtr<MutableArray> DOCXDocument::GetSaveZipFiles()
{
    Ref<MutableArray> files = MutableArray::Create();
    // Done before anything else, so that the content types, the relationships and m_addedCharts
    // are read below as they stand after the drop.
    DropUnshownAddedCharts();
    ContentTypes* contentTypes = GetContentTypes();
    // A theme added or replaced since the read is written from its tree,
    // with the content types and main relationships that list it.
    bool themesChanged = GetThemeCount() != m_readThemes.size();
    // Themes are compared as objects, not by content. Different counts have already settled the
    // matter, so the loop runs only while both lists are equally long.
    for (uint32_t i = 0; !themesChanged && i < m_readThemes.size(); ++i)
        themesChanged = GetTheme(i) != m_readThemes[i];
    // Must precede the first AddPartZipFile below, which writes the content types according to
    // this flag.
    if (themesChanged)
        m_bContentTypesChanged = m_bMainRelationshipsChanged = true;
    bool ok = AddPartZipFile(KSTR("[Content_Types].xml"), contentTypes ? contentTypes->GetXMLDocument() : nullptr,
                  m_bContentTypesChanged, files)
        && AddPartZipFile(
            KSTR("_rels/.rels"), GetRelationships() ? GetRelationships()->GetXMLDocument() : nullptr, false, files);
    if (ok && contentTypes && contentTypes->GetDocPropsApps())
        ok = AddPartZipFile(
            String::Create(OpenXMLHelper::WithoutLeadingSlash(contentTypes->GetDocPropsApps()->GetPath()->View()))
                .get(),
            nullptr, false, files);
    // The core properties go out from their tree only when their title was
    // edited to something else.
    if (ok && contentTypes && contentTypes->GetDocPropsCore()) {
        // One flag picks both the tree and the way of writing: unedited core properties pass no
        // tree and are copied from their entry.
        const bool edited = IsCoreDocPropsEdited();
        ok = AddPartZipFile(
            String::Create(OpenXMLHelper::WithoutLeadingSlash(contentTypes->GetDocPropsCore()->GetPath()->View()))
                .get(),
            edited ? GetCoreDocPropsXMLDocument() : nullptr, edited, files);
    }
    if (ok && m_pDOCXStyles)
        ok = AddPartZipFile(m_pDOCXStyles->GetPart(), files);
    for (uint32_t i = 0, count = ok ? GetThemeCount() : 0; ok && i < count; ++i) {
        OXMLTheme* theme = GetTheme(i);
        RefPtr<String> name = String::Create(OpenXMLHelper::WithoutLeadingSlash(theme->GetPartName()->View()));
        // The bounds test stands first because a theme past the end of the read list is new. With
        // one theme read and two now, index 1 is changed without a look into m_readThemes.
        bool changed = i >= m_readThemes.size() || m_readThemes[i] != theme;
        ok = AddPartZipFile(name.get(), theme->GetThemeXMLDocument(), changed, files);
        Relationships* relationships = theme->GetThemeRelationships();
        // Passed as unchanged: relationships with an entry in the archive are copied, and those of
        // an added theme, which have none, are written from the tree.
        if (ok && relationships && relationships->GetXMLDocument())
            ok = AddPartZipFile(RelsNameForPart(name.get()).get(), relationships->GetXMLDocument(), false, files);
    }
    if (ok)
        ok = AddFormatZipFiles(files);
    ok = ok && AddKeptZipFiles(files);
    if (!ok)
        return nullptr;
    // Reached only when the file list is complete. A package that never had an archive counts as
    // changed in any case, since all of it is newly written.
    SetSaveWroteChanges(!GetZipFile() || HasChangedParts() || !m_addedMedia.empty() || !m_addedCharts.empty());
    return files;
}

// Writes the main part, the added media and charts, and then the parts that hang on them. The
// styles are not here; GetSaveZipFiles has added them before this call.
bool DOCXDocument::AddFormatZipFiles(MutableArray& files)
{
    if (!AddPartZipFile(m_pMainDocumentPart.get(), files) || !AddMediaZipFiles(files) || !AddChartZipFiles(files))
        return false;
    if (Relationships* relationships = GetMainPartRelationships(); relationships && relationships->GetXMLDocument()) {
        // The relationships of "word/document.xml" lie in "word/_rels/document.xml.rels".
        RefPtr<String> relsName = RelsNameForPart(GetMainPartName());
        if (!AddPartZipFile(relsName.get(), relationships->GetXMLDocument(), m_bMainRelationshipsChanged, files))
            return false;
    }
    for (DOCXPart* part : { m_pNumbering ? m_pNumbering->GetPart() : nullptr,
             m_pFootnotes ? m_pFootnotes->GetPart() : nullptr, m_pEndnotes ? m_pEndnotes->GetPart() : nullptr,
             m_pSettingsPart.get(), m_pWebSettingsPart.get(), m_pCommentsPart.get() }) {
        if (!AddPartZipFile(part, files))
            return false;
    }
    // Headers and footers that took pictures: their own relationships.
    for (const auto& [name, relationships] : m_editedPartRelationships) {
        // Passed as changed, or the entry in the archive would be copied and the picture's
        // relationship would be missing from the file.
        if (!AddPartZipFile(name.get(), relationships->GetXMLDocument(), true, files))
            return false;
    }
    return true;
}

bool DOCXDocument::SetFloatingItemRotation(DOCXDocumentObject* element, uint32_t offset, double angle)
{
    // A refused number leaves the drawing untouched. The setters below follow the same pattern:
    // false means that no shape took the edit.
    if (!AllFinite({ angle }))
        return false;
    return EditDrawing(
        *this, element, offset, [&](const Shape& shape) { return DOCXDrawingEditor::SetRotation(shape, angle); });
}

bool DOCXDocument::SetFloatingItemFlipX(DOCXDocumentObject* element, uint32_t offset, bool flag)
{
    // The flag after the shape picks the axis: true here for X, false in SetFloatingItemFlipY.
    return EditDrawing(
        *this, element, offset, [&](const Shape& shape) { return DOCXDrawingEditor::SetFlip(shape, true, flag); });
}

bool DOCXDocument::SetFloatingItemFlipY(DOCXDocumentObject* element, uint32_t offset, bool flag)
{
    return EditDrawing(
        *this, element, offset, [&](const Shape& shape) { return DOCXDrawingEditor::SetFlip(shape, false, flag); });
}

bool DOCXDocument::SetFloatingItemBorder(
    DOCXDocumentObject* element, uint32_t offset, uint32_t color, double thickness, int dashStyle, double opacity)
{
    // Only the two floating-point values are tested here; color and dash style go to the editor as
    // they come.
    if (!AllFinite({ thickness, opacity }))
        return false;
    return EditDrawing(*this, element, offset,
        [&](const Shape& shape) { return DOCXDrawingEditor::SetBorder(shape, color, thickness, dashStyle, opacity); });
}

bool DOCXDocument::RemoveFloatingItemBorder(DOCXDocumentObject* element, uint32_t offset)
{
    return EditDrawing(
        *this, element, offset, [](const Shape& shape) { return DOCXDrawingEditor::RemoveBorder(shape); });
}

bool DOCXDocument::SetFloatingItemOpacity(DOCXDocumentObject* element, uint32_t offset, double opacity)
{
    if (!AllFinite({ opacity }))
        return false;
    // This is the opacity of the fill. That of the border is set together with its color and
    // thickness in SetFloatingItemBorder.
    return EditDrawing(
        *this, element, offset, [&](const Shape& shape) { return DOCXDrawingEditor::SetFillOpacity(shape, opacity); });
}

bool DOCXDocument::SetFloatingItemFillType(
    DOCXDocumentObject* element, uint32_t offset, int type, uint32_t color, double opacity)
{
    if (!AllFinite({ opacity }))
        return false;
    return EditDrawing(*this, element, offset,
        [&](const Shape& shape) { return DOCXDrawingEditor::SetFillType(shape, type, color, opacity); });
}

bool DOCXDocument::SetFloatingItemFillColor(DOCXDocumentObject* element, uint32_t offset, uint32_t color)
{
    return EditDrawing(
        *this, element, offset, [&](const Shape& shape) { return DOCXDrawingEditor::SetFillColor(shape, color); });
}

bool DOCXDocument::SetFloatingItemArrows(DOCXDocumentObject* element, uint32_t offset, int startStyle,
    double startLength, double startWidth, int endStyle, double endLength, double endWidth)
{
    if (!AllFinite({ startLength, startWidth, endLength, endWidth }))
        return false;
    return EditDrawing(*this, element, offset, [&](const Shape& shape) {
        return DOCXDrawingEditor::SetArrows(shape, startStyle, startLength, startWidth, endStyle, endLength, endWidth);
    });
}

bool DOCXDocument::SetFloatingLineConnectionPoint(DOCXDocumentObject* element, uint32_t offset, double value)
{
    if (!AllFinite({ value }))
        return false;
    // A fraction becomes units of 1/100000, so 0.5 gives 50000. Unlike the ratios further down it
    // is not held between 0 and 1: -0.25 gives -25000, and only the int32 range limits it.
    int32_t adjustment = DOCXDrawingEditor::ClampToInt32(value * 100000);
    bool changed = EditDrawing(*this, element, offset,
        [&](const Shape& shape) { return DOCXDrawingEditor::SetPresetAdjustment(shape, {}, {}, adjustment, false); });
    // The VML call stands to the left of ||, so it is made even when the DrawingML shape has
    // already changed. Swapped, the two forms of one drawing could drift apart.
    return SetVMLAdjustment(element, offset, value, true) || changed;
}

bool DOCXDocument::SetFloatingRectangleRoundedCorners(
    DOCXDocumentObject* element, uint32_t offset, bool flag, double ratio)
{
    // The ratio matters only when corners are being rounded. Turning them off works with whatever
    // number comes along, as the adjustment is then 0.
    if (flag && !AllFinite({ ratio }))
        return false;
    // roundRect pins its adjust value to 0..50000 (half the shorter side).
    int32_t adjustment = flag ? static_cast<int32_t>(std::round(std::clamp(ratio, 0.0, 1.0) * 50000)) : 0;
    // A ratio of 0.5 gives 25000 and 1 or more gives 50000. The preset changes with the flag:
    // "roundRect" when it is on, "rect" when it is off.
    bool changed = EditDrawing(*this, element, offset, [&](const Shape& shape) {
        return DOCXDrawingEditor::SetPresetAdjustment(
            shape, { u"rect", u"roundRect" }, flag ? u"roundRect" : u"rect", adjustment, !flag);
    });
    return SetVMLRoundedCorners(element, offset, flag, ratio) || changed;
}

bool DOCXDocument::SetFloatingTriangleApexRatio(DOCXDocumentObject* element, uint32_t offset, double ratio)
{
    if (!AllFinite({ ratio }))
        return false;
    // The apex lies on the base's width: 0..100000.
    int32_t adjustment = static_cast<int32_t>(std::round(std::clamp(ratio, 0.0, 1.0) * 100000));
    // A ratio of 0.5 gives 50000, an apex above the middle of the base. A right triangle is turned
    // into "triangle", because its own preset has no adjust value to hold the apex.
    bool changed = EditDrawing(*this, element, offset, [&](const Shape& shape) {
        return DOCXDrawingEditor::SetPresetAdjustment(
            shape, { u"triangle", u"rtTriangle" }, u"triangle", adjustment, false);
    });
    // The VML form gets the ratio clamped in the same way, so both forms put the apex in the same
    // place.
    return SetVMLAdjustment(element, offset, std::clamp(ratio, 0.0, 1.0), false) || changed;
}

bool DOCXDocument::SetFloatingShapeAdjustValues(
    DOCXDocumentObject* element, uint32_t offset, const std::vector<int32_t>& values)
{
    // An empty list is no edit and does not clear the values that are there.
    if (values.empty())
        return false;
    bool changed = EditDrawing(*this, element, offset,
        [&](const Shape& shape) { return DOCXDrawingEditor::SetPresetAdjustValues(shape, values); });
    return SetVMLPresetAdjustValues(element, offset, values) || changed;
}

bool DOCXDocument::SetFloatingShapeTextAlignment(
    DOCXDocumentObject* element, uint32_t offset, int alignment, const std::vector<uint32_t>* member)
{
    return EditDrawing(*this, element, offset, [&](const Shape& shape) {
        // Without a member path the drawing's own shape is aligned. With one, the path is followed
        // into the group.
        if (!member)
            return DOCXDrawingEditor::SetTextAnchor(shape, alignment);
        std::optional<Shape> target = DOCXDrawingEditor::GroupMember(shape, *member);
        // A path that leads nowhere in this shape counts as no change, and the remaining shapes of
        // the drawing are still tried.
        return target && DOCXDrawingEditor::SetTextAnchor(*target, alignment);
    });
}

// Compares the look before and after and writes only the groups of properties that differ, so the
// XML of the others stays as it was. Looks that do not differ in any of them change nothing and
// give false.
bool DOCXDocument::SetFloatingGroupMemberLook(DOCXDocumentObject* element, uint32_t offset,
    const std::vector<uint32_t>& member, const DrawingMemberLook& before, const DrawingMemberLook& look)
{
    if (member.empty()
        || !AllFinite({ look.thickness, look.lineOpacity, look.startLength, look.startWidth, look.endLength,
            look.endWidth, look.fillOpacity }))
        return false;
    const bool line = look.hasLine != before.hasLine || look.lineColor != before.lineColor
        || look.thickness != before.thickness || look.dashStyle != before.dashStyle
        || look.lineOpacity != before.lineOpacity;
    // Arrows are compared only for a line; for any other member a difference in them is ignored.
    const bool arrows = look.isLine
        && (look.startArrow != before.startArrow || look.startLength != before.startLength
            || look.startWidth != before.startWidth || look.endArrow != before.endArrow
            || look.endLength != before.endLength || look.endWidth != before.endWidth);
    // A fill the look no longer has is none.
    const bool fill = look.hasFill != before.hasFill
        || (look.hasFill && (look.fillType != before.fillType || look.fillColor != before.fillColor));
    // Counts only while there is a fill, since without one there is nothing to carry the opacity.
    const bool opacity = look.hasFill && look.fillOpacity != before.fillOpacity;
    return EditDrawing(*this, element, offset, [&](const Shape& shape) {
        std::optional<Shape> target = DOCXDrawingEditor::GroupMember(shape, member);
        if (!target)
            return false;
        // Each editor call below stands to the left of ||, so an earlier success does not keep a
        // later edit from being made.
        bool changed = false;
        if (line)
            changed = (look.hasLine ? DOCXDrawingEditor::SetBorder(
                           *target, look.lineColor, look.thickness, look.dashStyle, look.lineOpacity)
                                    : DOCXDrawingEditor::RemoveBorder(*target));
        if (arrows)
            changed = DOCXDrawingEditor::SetArrows(*target, look.startArrow, look.startLength, look.startWidth,
                          look.endArrow, look.endLength, look.endWidth)
                || changed;
        // Setting the fill passes the opacity along, so the branch for opacity alone is needed
        // only when type and color stay the same. A look without a fill is written as type 0.
        if (fill)
            changed = DOCXDrawingEditor::SetFillType(
                          *target, look.hasFill ? look.fillType : 0, look.fillColor, look.fillOpacity)
                || changed;
        else if (opacity)
            changed = DOCXDrawingEditor::SetFillOpacity(*target, look.fillOpacity) || changed;
        return changed;
    });
}

bool DOCXDocument::SetFloatingRectangleTextBox(DOCXDocumentObject* element, uint32_t offset, bool flag)
{
    return EditDrawing(
        *this, element, offset, [&](const Shape& shape) { return DOCXDrawingEditor::SetTextBox(shape, flag); });
}

bool DOCXDocument::SetFloatingItemPreset(DOCXDocumentObject* element, uint32_t offset, const String* preset)
{
    // A null preset is refused here, as the lambda dereferences it.
    if (!preset)
        return false;
    return EditDrawing(
        *this, element, offset, [&](const Shape& shape) { return DOCXDrawingEditor::SetPreset(shape, *preset); });
}

// ---- Mirror calls of sections, lists, fields and notes ----

void DOCXDocument::RegisterObject(Object* box)
{
    if (!box)
        return;
    // Each object is kept once, compared by identity. The counted reference keeps it alive even
    // after its other owners let go, and registering it twice has no further effect.
    for (const RefPtr<Object>& kept : m_registeredObjects) {
        if (kept.get() == box)
            return;
    }
    m_registeredObjects.emplace_back(box);
}

// ---- Formatting and structure edits ----

bool DOCXDocument::SetParagraphInitialCharacterStyle(DOCXDocumentObject*, const CharacterStyle*, bool)
{
    return false;
}

// ---- Paragraph formatting ----

// ---- Text edits (the package side is not written yet) ----

bool DOCXDocument::AddComment(Object*)
{
    return false;
}

void DOCXDocument::CreateTheme(uint32_t index)
{
    // The name has the leading slash of a part name; GetSaveZipFiles takes it off before it names
    // the archive entry.
    DoCreateTheme(index, "/word/theme/theme%d.xml");
}

// ---- Tables ----

} // namespace kelmo
