/*
 * Reads a ZIP package into content types, relationships and XML trees, and writes it back. The
 * ways of reading differ only in how they open the archive; after that the package's own parts are
 * read before the format's parts. Properties, styles and themes are parsed at first request and
 * then kept. A save collects entries in one list: parts held as trees go in first, then the source
 * entries whose names are not yet there, so a rewritten part replaces its source and the rest is
 * carried over. Part names tie these steps together, which is why so much here resolves, compares
 * or respells them.
 */
#include "Engine/OpenXML/OpenXMLDocument.h"

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/Base/Zip/ZipLimits.h"
#include "Engine/Base/Zip/ZipRecords.h"
#include "Engine/Base/Zip/ZippedFile.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"
#include "Platform/Foundation/Unicode.h"

#include <charconv>
#include <limits>
#include <string>

namespace kelmo {

namespace {

constexpr uint32_t kSaveStreamCapacity = 10240;

// A null name matches nothing, not even another null. Case and a leading slash do not count:
// "/word/theme/theme1.xml" and "Word/theme/theme1.xml" are the same part.
bool SamePartName(const String* a, const String* b)
{
    return a && b
        && Unicode::EqualsIgnoringCase(
            OpenXMLHelper::WithoutLeadingSlash(a->View()), OpenXMLHelper::WithoutLeadingSlash(b->View()));
}

// The target that leads from the part "from" to the part "to" (both archive
// names): "theme/theme1.xml" from "word/document.xml", "../xl/a.xml" from
// "word/document.xml" to "xl/a.xml".
Ref<String> RelativeTarget(std::u16string_view from, std::u16string_view to)
{
    from = OpenXMLHelper::WithoutLeadingSlash(from);
    to = OpenXMLHelper::WithoutLeadingSlash(to);
    // Length of the folder path both names share. It moves only past a slash, so "word/doc.xml"
    // and "word/docs/a.xml" share 5 characters ("word/"), although their first 8 are equal.
    size_t common = 0;
    for (size_t i = 0; i < from.size() && i < to.size() && from[i] == to[i]; ++i) {
        if (from[i] == u'/')
            common = i + 1;
    }
    std::u16string result;
    // Each folder of "from" below the shared path takes one step up. For "word/document.xml" to
    // "xl/a.xml" nothing is shared and one slash is left, hence a single "../".
    for (size_t i = common; i < from.size(); ++i) {
        if (from[i] == u'/')
            result += u"../";
    }
    result += to.substr(common);
    return String::Create(std::move(result));
}

// Case is ignored, and a part without a content type matches nothing.
bool SameText(const String* a, std::u16string_view b)
{
    return a && Unicode::EqualsIgnoringCase(a->View(), b);
}

// Whether an entry of that name, unpacked, would land outside the folder
// it is unpacked into: a drive ("C:"), or a ".." that climbs above the
// root ("\\" counts as a separator here, as some unpackers take it).
bool NameLeavesPackage(std::u16string_view name)
{
    // The limit to characters below 0x80 keeps letters of other scripts from counting as a drive.
    if (name.size() >= 2 && name[1] == u':' && name[0] < 0x80 && Unicode::IsLetter(name[0]))
        return true;
    // Number of folders below the root so far. It is tested at every "..", not just at the end:
    // "../a" finishes level with the root, yet it has already left the package. "a/../b" goes 1,
    // 0, 1 and stays inside; "a/../../b" goes 1, 0, -1 and is reported.
    int64_t depth = 0;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of(u"/\\", start);
        std::u16string_view segment = name.substr(start, end == std::u16string_view::npos ? end : end - start);
        if (segment == u"..") {
            if (--depth < 0)
                return true;
        } else if (!segment.empty() && segment != u".") {
            // Empty segments and "." change nothing, so "a//./b" has a depth of 2.
            ++depth;
        }
        if (end == std::u16string_view::npos)
            break;
        start = end + 1;
    }
    return false;
}

// The entries a save writes keep inside the package: a leading "/" is
// dropped, as the package names its parts (an entry whose name is then
// taken goes), and an entry whose name climbs out goes. No relationship
// reaches either, so neither is a part of the document.
void KeepEntriesInsidePackage(MutableArray& files, std::vector<std::u16string>& leftOut)
{
    // The list describes one save, so names from an earlier save are dropped first.
    leftOut.clear();
    Ref<MutableArray> kept = MutableArray::Create();
    for (uint32_t i = 0; i < files.Count(); ++i) {
        auto* entry = files.At<ZippedFile>(i);
        String* path = entry ? entry->GetFilePath() : nullptr;
        if (!path)
            continue;
        std::u16string_view inside = OpenXMLHelper::WithoutLeadingSlash(path->View());
        // The helper's result may still begin with slashes, as with "//a.xml", so the rest are
        // removed here.
        while (!inside.empty() && inside.front() == u'/')
            inside.remove_prefix(1);
        // A name that climbs out is listed in its original spelling. One that is empty or made
        // only of slashes is dropped without being listed.
        if (inside.empty() || NameLeavesPackage(inside)) {
            if (!inside.empty())
                leftOut.emplace_back(path->View());
            continue;
        }
        // The lengths differ only when slashes were removed; other entries keep their name and
        // header as they are. The lookup below goes to the entries already kept, so an earlier one
        // of the same name stays and this one is dropped.
        if (inside.size() != path->Length()) {
            Ref<String> name = String::Create(inside);
            if (ZipFile::FindZippedFile(name.get(), kept.get()))
                continue;
            // The entry is the save's own copy: its name bytes follow.
            ZipLocalFileHeader& header = *entry->GetLocalFileHeader();
            // The name bytes, their length and the UTF-8 flag have to change together: a ZIP
            // reader finds the data behind the name by its length and decodes the name by the
            // flag.
            header.m_szFileName = Unicode::EncodeUTF8(inside);
            header.m_usFileNameLength = static_cast<uint16_t>(header.m_szFileName.size());
            header.m_wFlags = static_cast<uint16_t>(header.m_wFlags | kZipFlagUTF8);
            entry->SetFilePath(name.get());
        }
        kept->Add(entry);
    }
    // Equal counts mean that nothing was dropped. Renaming happened on the entry objects
    // themselves, so the caller's list already shows it.
    if (kept->Count() == files.Count())
        return;
    // The caller's own array is refilled, because the callers hand that same array to the ZIP
    // writer afterwards.
    files.RemoveAll();
    for (uint32_t i = 0; i < kept->Count(); ++i)
        files.Add(kept->At<ZippedFile>(i));
}

// The "AppVersion" codec: the number the text starts with ("14.0000" is
// 14); 0 for none.

} // namespace

OpenXMLDocument::OpenXMLDocument() = default;

OpenXMLDocument::~OpenXMLDocument()
{
    // The content types were created with a pointer to this document and are reference counted, so
    // they may live on when somebody else still holds them. They are told here that the document
    // is going.
    if (m_pContentTypes)
        m_pContentTypes->DetachPackage();
}

void OpenXMLDocument::SetCompoundFile(RefPtr<CompoundFile> file)
{
    m_pCompoundFile = std::move(file);
}

// Reading ---------------------------------------------------------------------

bool OpenXMLDocument::ReadFromData(const Ref<Data>& data)
{
    ZipReadStatus status;
    m_pZipFile = ZipHelper::ReadZipFileFromData(data, &status);
    if (!m_pZipFile) {
        // The ZIP reader's own reason is preferred; the general text is used when it gives none.
        SetReadFailure(status.failure ? status.failure : "not a ZIP archive");
        return false;
    }
    // The format's parts are read only once the content types and the package relationships are in
    // place.
    return ReadPackageParts() && ReadFormatParts();
}

bool OpenXMLDocument::ReadFromZipFile(Ref<ZipFile> zip)
{
    // The archive is already open here, so a failure can only come from the parts inside it.
    m_pZipFile = std::move(zip);
    return ReadPackageParts() && ReadFormatParts();
}

bool OpenXMLDocument::ReadFromStream(BaseBinaryInputStream& stream)
{
    return DoReadFromStream(stream);
}

bool OpenXMLDocument::ReadFromFile(const String* path)
{
    return DoReadFromFile(path);
}

bool OpenXMLDocument::DoReadFromStream(BaseBinaryInputStream& stream)
{
    ZipReadStatus status;
    m_pZipFile = ZipHelper::ReadZipFileFromStream(&stream, &status);
    if (!m_pZipFile) {
        SetReadFailure(status.failure ? status.failure : "not a ZIP archive");
        return false;
    }
    return ReadPackageParts() && ReadFormatParts();
}

bool OpenXMLDocument::DoReadFromFile(const String* path)
{
    ZipReadStatus status;
    m_pZipFile = ZipHelper::ReadZipFile(path, &status);
    if (!m_pZipFile) {
        SetReadFailure(status.failure ? status.failure : "not a ZIP archive");
        return false;
    }
    return ReadPackageParts() && ReadFormatParts();
}

bool OpenXMLDocument::ReadPackageParts()
{
    // Forgets the reason left by an earlier read, so that a reason found afterwards belongs to
    // this one.
    SetReadFailure(nullptr);
    // Content types that are already set are kept, and the part is not read again.
    bool contentTypes = m_pContentTypes != nullptr;
    if (!contentTypes) {
        RefPtr<XMLDocument> tree = GetXMLDocumentFromZippedFile(KSTR("[Content_Types].xml"));
        RefPtr<ContentTypes> made = tree ? CreateContentTypes() : nullptr;
        // The parser gives null for a missing entry and for an unreadable one alike, so the
        // archive is asked again to choose the message.
        if (!tree)
            SetReadFailure(m_pZipFile->FindZippedFile(KSTR("[Content_Types].xml"))
                    ? "[Content_Types].xml is not readable XML"
                    : "no [Content_Types].xml");
        else if (!made)
            SetReadFailure("no content types for this package");
        else if (!made->ReadFromXML(tree.releaseNonNull()))
            SetReadFailure("[Content_Types].xml has no content-types root");
        else {
            // Stored only after the whole part was accepted; a failed read leaves the field empty,
            // and a later call tries again.
            m_pContentTypes = std::move(made);
            contentTypes = true;
        }
    }
    bool relationships = false;
    if (contentTypes) {
        Ref<Relationships> made = CreateRelationships();
        ZippedFile* entry = m_pZipFile->FindZippedFile(KSTR("_rels/.rels"));
        RefPtr<XMLDocument> tree = entry ? GetXMLDocumentFromZippedFile(KSTR("_rels/.rels")) : nullptr;
        // Only an entry that exists but gives no tree fails here. A missing entry is passed on as
        // a null tree, and ReadFromXML decides whether that is accepted.
        if (entry && !tree)
            SetReadFailure("_rels/.rels is not readable XML");
        else if (!made->ReadFromXML(std::move(tree)))
            SetReadFailure("_rels/.rels has no relationships root");
        else
            relationships = true;
        // Stored even when reading failed, unlike the content types, so the return value and not
        // this pointer tells whether the relationships were read.
        m_pRelationships = std::move(made);
    }
    // Needs nothing but the archive's entry names, so it runs whatever happened above.
    SetupNextImageNumber();
    return contentTypes && relationships;
}

RefPtr<XMLDocument> OpenXMLDocument::GetXMLDocumentFromZippedFileEx(
    const String* startFolder, const String* partName) const
{
    // Null may mean no archive, no such entry, an empty part, bytes that do not unpack or text
    // that does not parse. A caller that has to tell these apart looks the entry up itself, as
    // ReadPackageParts does.
    if (!m_pZipFile || !partName)
        return nullptr;
    ZippedFile* entry = m_pZipFile->FindZippedFileEx(startFolder, partName);
    RefPtr<Data> bytes = entry ? EntryBytes(*entry) : nullptr;
    if (!bytes)
        return nullptr;
    return XMLHelper::ParseXMLData(bytes->Bytes(), bytes->Length(), *GetPartParserOptions());
}

RefPtr<Data> OpenXMLDocument::GetZippedFileBytes(const String* partName) const
{
    if (!m_pZipFile || !partName)
        return nullptr;
    ZippedFile* entry = m_pZipFile->FindZippedFileEx(nullptr, partName);
    return entry ? EntryBytes(*entry) : nullptr;
}

Ref<XMLParserOptions> OpenXMLDocument::GetPartParserOptions() const
{
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    // Taken anew for each part, so changing the setting affects only the parts parsed afterwards.
    options->m_bDefaultPreserveSpaces = m_bPreserveWhitespace;
    // A part cut short must not be written back as if it were whole.
    options->m_bStrict = true;
    return options;
}

RefPtr<Data> OpenXMLDocument::EntryBytes(ZippedFile& entry) const
{
    // A stored entry without bytes is an empty part: no tree, no failure.
    if (entry.GetCompressionMethod() == kZipMethodStored && !entry.GetFileData()->HasBytes())
        return nullptr;
    ZipEntryError error = ZipEntryError::None;
    RefPtr<Data> bytes = ZipHelper::ExtractZippedFile(&entry, &error);
    // Only the first failure is recorded; later ones leave its name and text as they are. Since
    // parts are read on demand, this may happen long after the document was opened.
    if (!bytes && m_partFailure.empty()) {
        const ZipLocalFileHeader& header = *entry.GetLocalFileHeader();
        m_failedPartName = entry.GetFilePath()->View();
        m_partFailure = "part " + entry.GetFilePath()->UTF8();
        // For an entry "a.xml" declared as 5000 bytes against a limit of 4000, the text is "part
        // a.xml passes the size limit: declared 5000, limit 4000".
        if (error == ZipEntryError::TooLarge)
            m_partFailure += " passes the size limit: declared " + std::to_string(header.m_ulUncompressedSize)
                + ", limit " + std::to_string(ZipLimits::Current().MaxInflatedSizeFor(entry.GetCompressedSize()));
        else
            m_partFailure += std::string(": ") + ZipHelper::DescribeEntryError(error) + " (declared "
                + std::to_string(header.m_ulUncompressedSize) + ")";
    }
    return bytes;
}

void OpenXMLDocument::NoteUnreadablePart(const String& partName)
{
    // Each spelling is listed once, however often the part is asked for. The comparison is exact,
    // so "a.xml" and "A.xml" are two entries.
    for (const Ref<String>& part : m_unreadableParts) {
        if (part->View() == partName.View())
            return;
    }
    m_unreadableParts.push_back(String::Create(partName.View()));
}

void OpenXMLDocument::QualifyPartFailure(const std::string& prefix)
{
    // A failure gets one prefix, and the flag stops a second caller from adding another. Without a
    // failure the flag stays unset, so one recorded later can still be given its prefix.
    if (m_partFailure.empty() || m_bPartFailureQualified)
        return;
    m_partFailure = prefix + m_partFailure;
    m_bPartFailureQualified = true;
}

XMLDocument* OpenXMLDocument::GetLazyPart(RefPtr<XMLDocument>& tree, bool& tried, ContentTypePart* part)
{
    if (!tree && !tried && part) {
        // Set before parsing, so a part that is missing or unreadable is tried once and gives null
        // from then on. When no part is listed the flag is left alone, and a part listed later can
        // still be read.
        tried = true;
        tree = GetXMLDocumentFromZippedFile(part->GetPath());
    }
    return tree.get();
}

XMLDocument* OpenXMLDocument::GetAppDocPropsXMLDocument()
{
    return GetLazyPart(
        m_pAppDocPropsXMLDocument, m_bTriedApp, m_pContentTypes ? m_pContentTypes->GetDocPropsApps() : nullptr);
}

XMLDocument* OpenXMLDocument::GetCoreDocPropsXMLDocument()
{
    return GetLazyPart(
        m_pCoreDocPropsXMLDocument, m_bTriedCore, m_pContentTypes ? m_pContentTypes->GetDocPropsCore() : nullptr);
}

namespace {

// The Dublin Core title under the core properties' root, or none.
XMLTag* CoreTitleTag(XMLDocument* tree)
{
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    return root ? root->FindSubTag(KSTR("dc:title"), 0) : nullptr;
}

} // namespace

RefPtr<String> OpenXMLDocument::GetCoreTitle()
{
    // After an edit the stored text answers, not the tree; a title that was removed therefore
    // gives null.
    if (m_bCoreTitleEdited)
        return m_coreTitle ? RefPtr<String>(String::Create(*m_coreTitle)) : nullptr;
    XMLTag* tag = CoreTitleTag(GetCoreDocPropsXMLDocument());
    if (!tag)
        return nullptr;
    return tag->GetCTextNow(true);
}

bool OpenXMLDocument::SetCoreTitle(const String* title)
{
    XMLDocument* tree = GetCoreDocPropsXMLDocument();
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    // Without a readable core properties part the title cannot be set, and no such part is created
    // for it.
    if (!root)
        return false;
    // Remembers the title as it was read, once, before the tree is changed. Later edits must not
    // replace it, because IsCoreDocPropsEdited compares against it. A document without a title
    // leaves it unset.
    if (!m_bCoreTitleEdited) {
        if (XMLTag* tag = CoreTitleTag(tree))
            m_readCoreTitle = std::u16string(tag->GetCTextNow(true)->View());
        m_bCoreTitleEdited = true;
    }
    // Null removes the element, whereas an empty string keeps an element with empty text.
    if (!title) {
        root->DeleteSubTagByName(KSTR("dc:title"));
        m_coreTitle.reset();
        return true;
    }
    XMLTag* tag = CoreTitleTag(tree);
    if (!tag)
        tag = root->CreateSubTag(KSTR("dc:title"), false);
    tag->SetCText(String::Create(title->View()).get());
    m_coreTitle = std::u16string(title->View());
    return true;
}

bool OpenXMLDocument::IsCoreDocPropsEdited() const
{
    // Compares the values, not the number of edits: changing "A" to "B" and back to "A" counts as
    // unedited. No title and an empty title are different values.
    return m_bCoreTitleEdited && m_coreTitle != m_readCoreTitle;
}

Styles_* OpenXMLDocument::GetStyles()
{
    // A document without styles answers null here, and every caller has to expect that. Otherwise
    // the object is made at the first request and shared from then on.
    if (!m_bHasStyles)
        return nullptr;
    if (!m_pStyles)
        m_pStyles = CreateStyles();
    return m_pStyles.get();
}

XMLDocument* OpenXMLDocument::GetStylesXMLDocument()
{
    Styles_* styles = GetStyles();
    if (!styles)
        return nullptr;
    // A tree the format set is kept; otherwise the part is parsed once.
    if (!styles->GetXMLDocument() && !m_bTriedStyles) {
        // This reference ends with the block, so the styles object has to hold the tree from here
        // on. The flag is what prevents a second parse, as this variable starts out empty on each
        // call.
        RefPtr<XMLDocument> tree;
        GetLazyPart(tree, m_bTriedStyles, m_pContentTypes ? m_pContentTypes->GetStyles() : nullptr);
        if (tree)
            styles->SetXMLDocument(tree.get());
    }
    return styles->GetXMLDocument();
}

double OpenXMLDocument::GetAppVersion()
{
    return OpenXMLHelper::GetAppVersion(GetAppDocPropsXMLDocument());
}

bool OpenXMLDocument::ReadThemesFromZipFile()
{
    // The answer tells whether theme parts are listed, not whether one could be read: it can be
    // true while the list of themes is empty.
    if (m_bThemesRead)
        return m_pContentTypes && m_pContentTypes->GetThemePartCount() > 0;
    if (!m_pContentTypes)
        return false;
    // Set only once there are content types, so a call made before them does not use up the one
    // reading.
    m_bThemesRead = true;
    uint32_t count = m_pContentTypes->GetThemePartCount();
    for (uint32_t i = 0; i < count; ++i) {
        ContentTypePart* part = m_pContentTypes->GetThemePart(i);
        RefPtr<XMLDocument> tree = GetXMLDocumentFromZippedFile(part->GetPath());
        // A theme named but missing is left out, and copied as it stands
        // when it is there but unreadable.
        if (!tree)
            continue;
        Ref<OXMLTheme> theme = OXMLTheme::Create(tree.get(), part);
        RefPtr<Relationships> relationships = ReadPartRelationships(part->GetPath());
        if (relationships && relationships->GetXMLDocument())
            theme->SetThemeRelationships(relationships.get());
        // An index counts the themes that were read, not the parts listed. If the second of three
        // parts is missing, theme 1 is the third part.
        m_pThemes.push_back(std::move(theme));
    }
    return count > 0;
}

uint32_t OpenXMLDocument::GetThemeCount()
{
    ReadThemesFromZipFile();
    return static_cast<uint32_t>(m_pThemes.size());
}

OXMLTheme* OpenXMLDocument::GetTheme(uint32_t index)
{
    // GetThemeCount reads the themes if that has not happened yet, so the list is filled before it
    // is indexed. The three getters below depend on this as well.
    return index < GetThemeCount() ? m_pThemes[index].get() : nullptr;
}

RefPtr<XMLDocument> OpenXMLDocument::GetThemeXMLDocument_(uint32_t index)
{
    OXMLTheme* theme = GetTheme(index);
    return theme ? theme->GetThemeXMLDocument() : nullptr;
}

RefPtr<ContentTypePart> OpenXMLDocument::GetThemeContentTypePart_(uint32_t index)
{
    OXMLTheme* theme = GetTheme(index);
    return theme ? theme->GetThemeContentTypePart() : nullptr;
}

RefPtr<Relationships> OpenXMLDocument::GetThemeRelationships_(uint32_t index)
{
    OXMLTheme* theme = GetTheme(index);
    return theme ? theme->GetThemeRelationships() : nullptr;
}

void OpenXMLDocument::AddTheme(Ref<OXMLTheme> theme)
{
    ContentTypePart* part = theme->GetThemeContentTypePart();
    if (!part || !part->GetPath())
        return;
    // The package's own themes must be in the list first. Otherwise one with the same name would
    // not be found below, and a later reading would append it behind the new theme.
    ReadThemesFromZipFile();
    if (!m_pContentTypes)
        m_pContentTypes = CreateContentTypes();
    // CreateContentTypes may give null; the theme is then not added.
    if (!m_pContentTypes)
        return;
    // A theme of that name already read gives way to the new one, under the
    // entry it was listed with.
    for (Ref<OXMLTheme>& existing : m_pThemes) {
        if (SamePartName(existing->GetPartName(), part->GetPath())) {
            // The new theme itself is kept: a clone holds the buffer its
            // tree was cut from.
            theme->SetThemeContentTypePart(existing->GetThemeContentTypePart());
            // The listed part had to be taken over first, since this assignment gives up the old
            // theme. The content types are left alone, as they name this part already.
            existing = std::move(theme);
            return;
        }
    }
    // The name may be listed already although no theme was read from it; it then gets no second
    // override.
    if (!m_pContentTypes->FindPartByName(part->GetPath()))
        m_pContentTypes->CreateOverrideTag(*part);
    m_pContentTypes->AddThemePart(Ref<ContentTypePart>(*part));
    m_pThemes.push_back(std::move(theme));
}

// Content types and relationships ----------------------------------------------

RefPtr<ContentTypes> OpenXMLDocument::CreateContentTypes()
{
    return ContentTypes::Create(this);
}

bool OpenXMLDocument::PossiblyRetainContentTypePart(ContentTypePart* part, ContentTypes& contentTypes)
{
    return RetainPackagePart(part, contentTypes);
}

// Claims the types the base handles itself; false tells the caller that the part is none of these.
// Themes and theme overrides go into one list, so later code treats them alike.
bool OpenXMLDocument::RetainPackagePart(ContentTypePart* part, ContentTypes& contentTypes)
{
    if (!part)
        return false;
    String* type = part->GetContentType();
    if (SameText(type, OpenXMLContentTypes::kSpreadsheetStyles))
        contentTypes.SetStyles(part);
    else if (SameText(type, OpenXMLContentTypes::kExtendedProperties))
        contentTypes.SetDocPropsApps(part);
    else if (SameText(type, OpenXMLContentTypes::kCoreProperties))
        contentTypes.SetDocPropsCore(part);
    else if (SameText(type, OpenXMLContentTypes::kTheme) || SameText(type, OpenXMLContentTypes::kThemeOverride))
        contentTypes.AddThemePart(Ref<ContentTypePart>(*part));
    else
        return false;
    return true;
}

Ref<Relationships> OpenXMLDocument::CreateRelationships()
{
    return Relationships::Create();
}

Ref<Styles_> OpenXMLDocument::CreateStyles()
{
    return Styles_::Create(this);
}

// The base knows no name pattern for theme parts and creates nothing; DoCreateTheme does the work
// once it is given one.
void OpenXMLDocument::CreateTheme(uint32_t) { }

void OpenXMLDocument::DoCreateTheme(uint32_t index, const char* nameFormat)
{
    std::string name(nameFormat);
    size_t at = name.find("%d");
    // The largest index is refused because adding 1 to it would wrap around to 0. A pattern
    // without "%d" is refused too, as every index would give the same name.
    if (at == std::string::npos || index == std::numeric_limits<uint32_t>::max())
        return;
    // Indexes start at 0 and part names at 1: index 0 with "word/theme/theme%d.xml" gives
    // "word/theme/theme1.xml". Plain text replacement is used, so nothing else in the pattern is
    // interpreted.
    name.replace(at, 2, std::to_string(index + 1));
    Ref<String> path = String::CreateFromLatin1(name);
    Ref<ContentTypePart> part = ContentTypePart::Create(path, String::Create(OpenXMLContentTypes::kTheme));
    // The theme is added before the main part is looked at, so it stays in the document even when
    // there is nothing to relate it to.
    AddTheme(OXMLTheme::Create(OpenXMLHelper::CreateDefaultThemeDocument().get(), part.get()));
    // The main part finds its theme through a relationship, whose target is
    // relative to the main part's folder; a main part without relationships
    // gets them.
    if (!m_psMainPartName)
        return;
    if (!m_pMainPartRelationships)
        m_pMainPartRelationships = CreateRelationships();
    Ref<String> themeType = String::Create(OpenXMLRelationshipTypes::kTheme);
    // An existing theme relationship is left as it is, so creating a second theme does not
    // redirect the main part.
    if (m_pMainPartRelationships->GetIDForType(themeType.get()))
        return;
    m_pMainPartRelationships->AddRelationship(
        themeType.get(), RelativeTarget(m_psMainPartName->View(), path->View()).get());
}

// Puts "_rels/" before the file name and ".rels" after it: "word/document.xml" gives
// "word/_rels/document.xml.rels", and "a.xml" gives "_rels/a.xml.rels". An empty name, or one
// ending in a slash, names no part and gives null.
RefPtr<String> OpenXMLDocument::RelsNameForPart(const String* partName)
{
    if (!partName)
        return nullptr;
    std::u16string_view path = OpenXMLHelper::WithoutLeadingSlash(partName->View());
    if (path.empty() || path.back() == u'/')
        return nullptr;
    size_t slash = path.rfind(u'/');
    std::u16string result;
    if (slash != std::u16string_view::npos)
        result.append(path.substr(0, slash + 1));
    result.append(u"_rels/");
    result.append(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
    result.append(u".rels");
    return String::Create(std::move(result));
}

RefPtr<String> OpenXMLDocument::ResolveTarget(const String* sourcePart, const Relationship& relationship)
{
    String* target = relationship.GetTarget();
    if (!target || target->IsEmpty() || relationship.IsExternal())
        return nullptr;
    std::u16string_view text = target->View();
    // A URI with a scheme ("http:", "file:") names nothing in the package.
    size_t colon = text.find(u':');
    // A colon counts as the end of a scheme only before the first slash: "mailto:x" is refused,
    // while "a/b:c" is an ordinary path. With no slash at all the search result is larger than
    // every position, so the test still holds.
    if (colon != std::u16string_view::npos && text.find(u'/') > colon)
        return nullptr;
    std::vector<std::u16string_view> segments;
    // A target that starts with a slash, or one without a source part, is taken from the package
    // root. Otherwise the source's folders come first: from "word/document.xml" the target
    // "media/a.png" becomes "word/media/a.png", and "../media/a.png" becomes "media/a.png".
    if (text.front() != u'/' && sourcePart) {
        std::u16string_view source = OpenXMLHelper::WithoutLeadingSlash(sourcePart->View());
        size_t slash = source.rfind(u'/');
        std::u16string_view folder
            = slash == std::u16string_view::npos ? std::u16string_view() : source.substr(0, slash);
        while (!folder.empty()) {
            size_t next = folder.find(u'/');
            segments.push_back(folder.substr(0, next));
            folder = next == std::u16string_view::npos ? std::u16string_view() : folder.substr(next + 1);
        }
    }
    std::u16string_view rest = OpenXMLHelper::WithoutLeadingSlash(text);
    while (!rest.empty()) {
        size_t next = rest.find(u'/');
        std::u16string_view segment = rest.substr(0, next);
        rest = next == std::u16string_view::npos ? std::u16string_view() : rest.substr(next + 1);
        if (segment.empty() || segment == u".")
            continue;
        if (segment == u"..") {
            // A ".." above the root makes the target invalid instead of being ignored.
            if (segments.empty())
                return nullptr;
            segments.pop_back();
            continue;
        }
        segments.push_back(segment);
    }
    // A target such as "/" leads to the root itself, which is not a part.
    if (segments.empty())
        return nullptr;
    std::u16string result;
    for (std::u16string_view segment : segments) {
        if (!result.empty())
            result.push_back(u'/');
        result.append(segment);
    }
    return String::Create(std::move(result));
}

// Null covers a part without relationships as well as unreadable ones. ReadMainPartNamed, which
// treats the two differently, looks the entry up first.
RefPtr<Relationships> OpenXMLDocument::ReadPartRelationships(const String* partName) const
{
    RefPtr<String> relsName = RelsNameForPart(partName);
    if (!relsName || !m_pZipFile)
        return nullptr;
    if (!m_pZipFile->FindZippedFile(relsName.get()))
        return nullptr;
    RefPtr<XMLDocument> tree = GetXMLDocumentFromZippedFile(relsName.get());
    if (!tree)
        return nullptr;
    Ref<Relationships> relationships = Relationships::Create();
    if (!relationships->ReadFromXML(std::move(tree)))
        return nullptr;
    return relationships;
}

// Writing -----------------------------------------------------------------------

RefPtr<Data> OpenXMLDocument::SaveToData()
{
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(kSaveStreamCapacity);
    if (!SaveToStream(*stream))
        return nullptr;
    RefPtr<MutableData> bytes = stream->TakeData();
    // A successful save always returns an object, so null is left to mean that the save failed.
    if (!bytes)
        return Data::Create();
    return bytes;
}

bool OpenXMLDocument::SaveToStream(BaseBinaryOutputStream& stream)
{
    RefPtr<MutableArray> files = GetSaveZipFiles();
    if (!files)
        return false;
    // Runs on the finished list, because entries copied from the source archive join it last and
    // bring their names with them.
    KeepEntriesInsidePackage(*files, m_entriesLeftOut);
    return ZipHelper::WriteZipFileToStream(&stream, files.get());
}

bool OpenXMLDocument::SaveToFile(const String* path)
{
    RefPtr<MutableArray> files = GetSaveZipFiles();
    if (!files)
        return false;
    KeepEntriesInsidePackage(*files, m_entriesLeftOut);
    return ZipHelper::WriteZipFile(path, files.get());
}

RefPtr<MutableArray> OpenXMLDocument::GetSaveZipFiles()
{
    Ref<MutableArray> files = MutableArray::Create();
    // The order decides which version of a part is written. AddAdditionalZipFiles has to be last:
    // it copies every source entry whose name is not in the list yet, so run earlier it would put
    // the old bytes ahead of the changed trees. The first step that fails ends the save.
    if (!AddContentTypesZipFile(files) || !AddRelationshipsZipFile(files) || !AddAppDocPropsZipFile(files)
        || !AddCoreDocPropsZipFile(files) || !AddStylesZipFile(files) || !AddThemesZipFile(files)
        || !AddFormatZipFiles(files) || !AddAdditionalZipFiles(files))
        return nullptr;
    // Every part the base holds goes out from its tree.
    SetSaveWroteChanges(true);
    return files;
}

bool OpenXMLDocument::AddFormatZipFiles(MutableArray&)
{
    // With nothing to add, this must still report success, or GetSaveZipFiles would give up.
    return true;
}

bool OpenXMLDocument::ReadFormatParts()
{
    return true;
}

// Takes the first package relationship with either of the two main document types, the strict one
// included. Its target is resolved without a source part, since package relationships start from
// the root. If none is found, a null name goes on and ends as "no main part".
bool OpenXMLDocument::ReadMainPart()
{
    Relationship* main = nullptr;
    for (uint32_t i = 0, count = m_pRelationships ? m_pRelationships->GetCount() : 0; i < count && !main; ++i) {
        Relationship* relationship = m_pRelationships->GetRelationshipAt(i);
        String* type = relationship->GetType();
        if (type
            && (type->View() == OpenXMLRelationshipTypes::kOfficeDocument
                || type->View() == OpenXMLRelationshipTypes::kOfficeDocumentStrict))
            main = relationship;
    }
    RefPtr<String> name = main ? ResolveTarget(nullptr, *main) : nullptr;
    return ReadMainPartNamed(name.get());
}

bool OpenXMLDocument::ReadMainPartNamed(const String* name)
{
    ZippedFile* entry = name ? m_pZipFile->FindZippedFile(name) : nullptr;
    if (!entry) {
        SetReadFailure("no main part");
        return false;
    }
    m_pMainPartXMLDocument = GetXMLDocumentFromZippedFile(entry->GetFilePath());
    if (!m_pMainPartXMLDocument) {
        SetReadFailure("the main part is not readable XML");
        return false;
    }
    // Takes the name from the archive entry, not from the relationship, so that later lookups and
    // the save use the archive's spelling. It is set only after the tree was read, so a name means
    // there is a main part.
    m_psMainPartName = entry->GetFilePath();
    RefPtr<String> relsName = RelsNameForPart(m_psMainPartName.get());
    // A main part without relationships is accepted, and the field stays as it was. Relationships
    // that exist but cannot be read fail the whole document.
    if (m_pZipFile->FindZippedFile(relsName.get())) {
        m_pMainPartRelationships = ReadPartRelationships(m_psMainPartName.get());
        if (!m_pMainPartRelationships) {
            SetReadFailure("the main part's relationships are not readable");
            return false;
        }
    }
    return true;
}

Relationships* OpenXMLDocument::GetOrCreateMainPartRelationships()
{
    // Relationships belong to a part, so none are made before the main part has a name. The caller
    // gets a borrowed pointer.
    if (!m_psMainPartName)
        return nullptr;
    if (!m_pMainPartRelationships)
        m_pMainPartRelationships = CreateRelationships();
    return m_pMainPartRelationships.get();
}

bool OpenXMLDocument::AddMainPartZipFiles(MutableArray& files)
{
    // A null tree adds nothing and still succeeds, so this can be called for a document without a
    // main part.
    if (!DoAddZipFile(m_psMainPartName.get(), m_pMainPartXMLDocument.get(), files))
        return false;
    // Relationships that have no tree leave nothing to write.
    if (!m_pMainPartRelationships || !m_pMainPartRelationships->GetXMLDocument())
        return true;
    RefPtr<String> relsName = RelsNameForPart(m_psMainPartName.get());
    return DoAddZipFile(relsName.get(), m_pMainPartRelationships->GetXMLDocument(), files);
}

bool OpenXMLDocument::AddContentTypesZipFile(MutableArray& files)
{
    // Without content types nothing is added and the step succeeds; an entry of this name in the
    // source is then copied by AddAdditionalZipFiles.
    return DoAddZipFile(
        KSTR("[Content_Types].xml"), m_pContentTypes ? m_pContentTypes->GetXMLDocument() : nullptr, files);
}

bool OpenXMLDocument::AddRelationshipsZipFile(MutableArray& files)
{
    return DoAddZipFile(KSTR("_rels/.rels"), m_pRelationships ? m_pRelationships->GetXMLDocument() : nullptr, files);
}

bool OpenXMLDocument::AddAppDocPropsZipFile(MutableArray& files)
{
    // Asking for the tree parses the part if nobody has yet, so these properties are written from
    // a tree even when they were never used. If there is none, this step adds nothing, and a
    // source entry is copied later with the others.
    XMLDocument* tree = GetAppDocPropsXMLDocument();
    return !tree || DoAddZipFile(m_pContentTypes->GetDocPropsApps()->GetPath(), tree, files);
}

bool OpenXMLDocument::AddCoreDocPropsZipFile(MutableArray& files)
{
    XMLDocument* tree = GetCoreDocPropsXMLDocument();
    return !tree || DoAddZipFile(m_pContentTypes->GetDocPropsCore()->GetPath(), tree, files);
}

bool OpenXMLDocument::AddStylesZipFile(MutableArray& files)
{
    XMLDocument* tree = GetStylesXMLDocument();
    // A styles tree without a part name makes DoAddZipFile fail, and the save with it. The styles
    // are not left out silently.
    return !tree || DoAddZipFile(DetermineStylesPartName(), tree, files);
}

bool OpenXMLDocument::AddThemesZipFile(MutableArray& files)
{
    // Brings in the themes nobody has asked for yet, so that the loop covers those of the source
    // as well as those added since.
    ReadThemesFromZipFile();
    for (const Ref<OXMLTheme>& theme : m_pThemes) {
        if (!DoAddZipFile(theme->GetPartName(), theme->GetThemeXMLDocument(), files))
            return false;
        Relationships* relationships = theme->GetThemeRelationships();
        if (relationships && relationships->GetXMLDocument()) {
            RefPtr<String> relsName = RelsNameForPart(theme->GetPartName());
            if (!DoAddZipFile(relsName.get(), relationships->GetXMLDocument(), files))
                return false;
        }
    }
    return true;
}

bool OpenXMLDocument::AddAdditionalZipFiles(MutableArray& files)
{
    // A document that was not read from an archive has nothing to carry over.
    if (!m_pZipFile)
        return true;
    for (uint32_t i = 0, count = m_pZipFile->GetCount(); i < count; ++i) {
        ZippedFile* entry = m_pZipFile->GetZippedFileAt(i);
        // The list also holds what this loop has added, so when the source has two entries of one
        // name, only the first is copied.
        if (ZipFile::FindZippedFile(entry->GetFilePath(), &files))
            continue;
        if (!DoAddZippedFileFromZippedFile(*entry, files))
            return false;
    }
    return true;
}

bool OpenXMLDocument::DoAddZipFile(const String* partName, XMLDocument* tree, MutableArray& files)
{
    // Having no tree is not an error: the callers rely on this for optional parts. It is tested
    // before the name, so a null name passes here as well.
    if (!tree)
        return true;
    return DoAddZipFile(
        partName, [tree](BaseBinaryOutputStream& stream) { return tree->WriteToStream(stream, 2); }, files);
}

bool OpenXMLDocument::DoAddZipFile(
    const String* partName, const std::function<bool(BaseBinaryOutputStream&)>& write, MutableArray& files)
{
    if (!partName)
        return false;
    // A part the archive holds keeps the spelling of its entry.
    ZippedFile* source = m_pZipFile ? m_pZipFile->FindZippedFile(partName) : nullptr;
    RefPtr<String> name = source ? RefPtr<String>(source->GetFilePath()) : ZipHelper::StandardizeZipPath(partName);
    // The same part twice (a theme named twice) is written once.
    if (ZipFile::FindZippedFile(name.get(), &files))
        return true;
    // Deflated as written: a large part is never held whole.
    RefPtr<ZippedFile> entry = ZipHelper::CreateDeflatedZippedFile(name.get(), write);
    if (!entry)
        return false;
    files.Add(RefPtr<Object>(std::move(entry)));
    return true;
}

bool OpenXMLDocument::DoAddZippedFile(
    const String* partName, std::span<const uint8_t> bytes, MutableArray& files, bool compress)
{
    // The list is not searched for an entry of this name, unlike in DoAddZipFile, and the name is
    // used as given. The caller has to make sure that it is new.
    RefPtr<ZippedFile> entry = ZipHelper::CreateZippedFile(partName, bytes, compress);
    if (!entry)
        return false;
    files.Add(RefPtr<Object>(std::move(entry)));
    return true;
}

bool OpenXMLDocument::DoAddZippedFileFromZippedFile(const ZippedFile& entry, MutableArray& files)
{
    const ZipLocalFileHeader& header = *entry.GetLocalFileHeader();
    uint16_t method = header.m_wCompressionMethod;
    RefPtr<ZippedFile> copy;
    // There are three ways to copy. Stored or deflated bytes that pass the check are passed on
    // unchanged, those that do not are unpacked and packed again, and entries with another method
    // are passed on without being opened.
    if ((method == kZipMethodStored || method == kZipMethodDeflated) && ZipHelper::StoredBytesCheck(&entry)) {
        // Bytes that check (sizes, CRC-32, nothing after the stream) go out
        // as they were stored: inflated once to check, never deflated again.
        Ref<ZipLocalFileHeader> raw = ZipLocalFileHeader::Create();
        raw->m_wVersion = kZipVersionNeeded;
        raw->m_wCompressionMethod = method;
        raw->m_dwCRC32 = header.m_dwCRC32;
        raw->m_ulUncompressedSize = header.m_ulUncompressedSize;
        raw->m_ulCompressedSize = entry.GetCompressedSize();
        copy = ZippedFile::Create(std::move(raw), Ref<ZipFileData>(*entry.GetFileData()), nullptr);
        copy->SetFilePath(entry.GetFilePath());
    } else if (method == kZipMethodStored || method == kZipMethodDeflated) {
        // An empty entry (a folder) gives an empty buffer, not a failure.
        RefPtr<Data> bytes = ZipHelper::ExtractZippedFile(&entry);
        // The bytes neither check nor unpack, so the entry has no content to write, and the save
        // stops instead of dropping it.
        if (!bytes)
            return false;
        copy = ZipHelper::CreateZippedFile(entry.GetFilePath(), bytes->Span(), method == kZipMethodDeflated);
        if (!copy)
            return false;
    } else {
        // A method this system cannot inflate is not a reason to lose the
        // entry, nor the save: its stored bytes go out as they came in.
        Ref<ZipLocalFileHeader> raw = ZipLocalFileHeader::Create();
        raw->m_wVersion = header.m_wVersion;
        // Version and flags come from the source here, because they tell a reader how these bytes
        // are to be decoded.
        raw->m_wFlags = header.m_wFlags;
        raw->m_wCompressionMethod = header.m_wCompressionMethod;
        raw->m_dwCRC32 = header.m_dwCRC32;
        raw->m_ulUncompressedSize = header.m_ulUncompressedSize;
        // With this flag set, a ZIP reader expects the sizes and CRC-32 in a record behind the
        // data. They are in the header now, so the flag must go.
        raw->m_wFlags &= static_cast<uint16_t>(~kZipFlagDataDescriptor);
        raw->m_ulCompressedSize = entry.GetCompressedSize();
        Ref<ZipFileData> data(*entry.GetFileData());
        copy = ZippedFile::Create(std::move(raw), std::move(data), nullptr);
        copy->SetFilePath(entry.GetFilePath());
    }
    // The name keeps the bytes it was read with, the entry its time.
    ZipLocalFileHeader* written = copy->GetLocalFileHeader();
    written->m_wModTime = header.m_wModTime;
    written->m_wModDate = header.m_wModDate;
    written->m_szFileName = header.m_szFileName;
    written->m_usFileNameLength = header.m_usFileNameLength;
    // Replaces just the UTF-8 bit and keeps the others the branch has set. The bit must describe
    // the name bytes copied above: if the source had it clear, it is cleared here too.
    written->m_wFlags = static_cast<uint16_t>((written->m_wFlags & ~kZipFlagUTF8) | (header.m_wFlags & kZipFlagUTF8));
    files.Add(RefPtr<Object>(std::move(copy)));
    return true;
}

String* OpenXMLDocument::DetermineStylesPartName() const
{
    return m_pContentTypes ? m_pContentTypes->GetStylesPartName() : nullptr;
}

// Numbers ------------------------------------------------------------------------

void OpenXMLDocument::SetupNextImageNumber()
{
    // Moves the counter past the numbers in use. With the counter at 1, an entry
    // "word/media/img12.png" moves it to 13. Entries at the package root are passed over.
    if (!m_pZipFile)
        return;
    for (uint32_t i = 0, count = m_pZipFile->GetCount(); i < count; ++i) {
        std::u16string_view path = m_pZipFile->GetZippedFileAt(i)->GetFilePath()->View();
        size_t slash = path.rfind(u'/');
        if (slash == std::u16string_view::npos)
            continue;
        std::u16string_view file = path.substr(slash + 1);
        // Only names beginning with "img" in any case count; "image5.png" begins with "ima" and is
        // ignored.
        if (file.size() < 3 || !Unicode::EqualsIgnoringCase(file.substr(0, 3), u"img"))
            continue;
        uint64_t number = 0;
        // Reads the digits right after the prefix and stops at the first other character, so
        // "img7a.png" gives 7 and "img.png" gives 0. Capping after each digit keeps the product
        // within 64 bits, however long the number is.
        for (size_t j = 3; j < file.size() && file[j] >= u'0' && file[j] <= u'9'; ++j)
            number = std::min<uint64_t>(number * 10 + (file[j] - u'0'), UINT32_MAX);
        if (number >= m_uiDrawingNumber_)
            m_uiDrawingNumber_ = static_cast<uint32_t>(std::min<uint64_t>(number + 1, UINT32_MAX));
    }
}

uint32_t OpenXMLDocument::GetNextDrawingNumber_()
{
    uint32_t number = m_uiDrawingNumber_;
    // At its largest value the counter stays put and hands out the same number again, so from
    // there on a number alone does not make a name unique. GetNextMediaPartName checks for that.
    if (m_uiDrawingNumber_ < UINT32_MAX)
        ++m_uiDrawingNumber_;
    return number;
}

void OpenXMLDocument::UpdateNextDrawingNumber_(uint32_t n)
{
    // Only ever raises the counter: at 5, n = 7 moves it to 9, while n = 4 leaves it alone. The
    // sum is made in 64 bits, so a large n ends at the cap instead of wrapping.
    if (n >= m_uiDrawingNumber_)
        m_uiDrawingNumber_ = static_cast<uint32_t>(std::min<uint64_t>(uint64_t { n } + 2, UINT32_MAX));
}

Ref<String> OpenXMLDocument::GetNextDrawingNumberAsString_()
{
    // Number 1025 gives "_x0000_s_1025". Each call uses up a number from the counter that media
    // names draw on too.
    return String::Create(u"_x0000_s_" + Unicode::DecodeUTF8Lossy(std::to_string(GetNextDrawingNumber_())));
}

RefPtr<String> OpenXMLDocument::GetNextMediaPartName(const String* format)
{
    // A name is in use when the source archive has an entry for it or the content types list it.
    auto taken = [&](const String* name) {
        return (m_pZipFile && m_pZipFile->FindZippedFile(name))
            || (m_pContentTypes && m_pContentTypes->FindPartByName(name));
    };
    // The counter first; once it has reached its end (or its name is in
    // use), the lowest free number, so a new picture never overwrites one.
    uint32_t number = GetNextDrawingNumber_();
    RefPtr<String> candidate = Relationships::FormatNumbered(format, number);
    // A null candidate means that the format gave no name, and it is returned as it is. Past this
    // point the format is known to work.
    if (!candidate || !taken(candidate.get()))
        return candidate;
    // Bounds the search by the number of names that could be in use: among more numbers than
    // names, one must be free. With 2 entries, 1 override and no themes the limit is 2 + 4 + 1 =
    // 7, and the loop tries 1 to 8.
    uint64_t limit = (m_pZipFile ? m_pZipFile->GetCount() : 0)
        + (m_pContentTypes ? m_pContentTypes->GetOverrideCount() + m_pContentTypes->GetThemePartCount() + 3 : 0) + 1;
    for (uint64_t n = 1; n <= limit + 1 && n <= UINT32_MAX; ++n) {
        candidate = Relationships::FormatNumbered(format, static_cast<uint32_t>(n));
        if (!taken(candidate.get()))
            return candidate;
    }
    // Every number tried was taken; the caller gets null, not a name that is in use.
    return nullptr;
}

} // namespace kelmo
