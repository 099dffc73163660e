/*
 * Connects a spreadsheet package with the parts read from it and decides on saving which of them
 * must be written anew. ReadFormatParts builds the workbook object, while the string table, the
 * calculation chain and other part trees are read on first request and then cached. Edits leave
 * their trace in changed flags and in sets of part names, which the save consults. GetSaveZipFiles
 * first gathers the trees that need writing, then walks the archive and takes for an entry its new
 * tree, its old bytes or nothing, and finally appends new parts and media.
 */
#include "Engine/XLSX/XLSXDocument.h"

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/Zip/ZipFile.h"
#include "Engine/Base/Zip/ZippedFile.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"
#include "Engine/XLSX/XLSXLimits.h"
#include "Engine/XLSX/XLSXXMLHelper.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <vector>

namespace kelmo {

namespace {

constexpr std::u16string_view kRelationshipPrefix
    = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr std::u16string_view kSharedStringsType
    = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
constexpr std::u16string_view kCalcChainType
    = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain";
constexpr std::u16string_view kSharedStringsContentType
    = u"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";

// Content types the package recognises without keeping an entry for them.
constexpr std::u16string_view kRecognised[] = {
    u"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml",
    u"application/vnd.openxmlformats-officedocument.drawingml.chart+xml",
    u"application/vnd.openxmlformats-officedocument.drawing+xml",
    u"application/vnd.openxmlformats-officedocument.customXmlProperties+xml",
    u"application/vnd.openxmlformats-officedocument.custom-properties+xml",
    u"application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml",
    u"application/vnd.openxmlformats-officedocument.spreadsheetml.table+xml",
    u"application/vnd.openxmlformats-officedocument.spreadsheetml.externalLink+xml",
    u"application/vnd.openxmlformats-officedocument.spreadsheetml.pivotTable+xml",
    u"application/vnd.ms-office.drawingml.diagramData+xml",
    u"application/vnd.ms-office.drawingml.diagramLayout+xml",
    u"application/vnd.ms-office.drawingml.diagramStyle+xml",
    u"application/vnd.ms-office.drawingml.diagramColors+xml",
    u"application/vnd.ms-excel.controlproperties+xml",
    u"application/vnd.openxmlformats-officedocument.spreadsheetml.revisionHeaders+xml",
    u"application/vnd.openxmlformats-officedocument.spreadsheetml.revisionLog+xml",
    u"application/vnd.openxmlformats-officedocument.spreadsheetml.userNames+xml",
    u"application/vnd.openxmlformats-officedocument.spreadsheetml.pivotCacheDefinition+xml",
    u"application/vnd.openxmlformats-officedocument.spreadsheetml.pivotCacheRecords+xml",
    u"application/vnd.openxmlformats-officedocument.drawingml.diagramData+xml",
    u"application/vnd.openxmlformats-officedocument.drawingml.diagramLayout+xml",
    u"application/vnd.openxmlformats-officedocument.drawingml.diagramStyle+xml",
    u"application/vnd.openxmlformats-officedocument.drawingml.diagramColors+xml",
    u"application/vnd.ms-office.drawingml.diagramDrawing+xml",
    u"application/vnd.ms-excel.sheet.macroEnabled.main+xml",
    u"application/vnd.openxmlformats-officedocument.spreadsheetml.connections+xml",
    u"application/vnd.ms-office.chartstyle+xml",
    u"application/vnd.ms-office.chartcolorstyle+xml",
    u"application/vnd.openxmlformats-officedocument.drawingml.chartshapes+xml",
    u"application/vnd.ms-office.webextensiontaskpanes+xml",
    u"application/vnd.ms-office.webextension+xml",
    u"application/vnd.ms-excel.slicerCache+xml",
    u"application/vnd.ms-excel.slicer+xml",
    u"application/vnd.openxmlformats-officedocument.spreadsheetml.chartsheet+xml",
    u"application/vnd.ms-excel.macrosheet+xml",
    u"application/vnd.openxmlformats-officedocument.spreadsheetml.dialogsheet+xml",
    u"application/vnd.openxmlformats-officedocument.spreadsheetml.queryTable+xml",
    u"application/vnd.ms-office.vbaProject",
};

// The default indexed palette of SpreadsheetML, 0 to 63, as RGB.
constexpr uint32_t kDefaultPalette[64]
    = { 0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x000000, 0xFFFFFF, 0xFF0000,
          0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080,
          0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080,
          0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99,
          0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, 0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699,
          0x969696, 0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333 };

// "#RRGGBB"-less ARGB hex ("FF112233") as RGBA; false when it is not one.
bool ParseARGB(std::u16string_view text, uint32_t* rgba)
{
    // Six digits are read as RRGGBB and eight as AARRGGBB. Refusing other lengths also keeps the
    // value within 32 bits.
    if (text.size() != 8 && text.size() != 6)
        return false;
    uint32_t value = 0;
    for (char16_t c : text) {
        // 16 lies just outside the range of a hex digit, so it can mark a character that is none.
        uint32_t digit = c >= u'0' && c <= u'9' ? c - u'0'
            : c >= u'A' && c <= u'F'            ? c - u'A' + 10
            : c >= u'a' && c <= u'f'            ? c - u'a' + 10
                                                : 16;
        if (digit == 16)
            return false;
        // Each digit moves the earlier ones up by four bits. "FF112233" becomes 0xFF112233; its
        // low 24 bits, 0x112233, are then shifted up by eight and joined with 0xFF, giving
        // 0x112233FF.
        value = value << 4 | digit;
    }
    // The alpha byte of "rgb" is not honoured by spreadsheet programs:
    // palette colours are opaque.
    *rgba = (value & 0xFFFFFF) << 8 | 0xFF;
    return true;
}

} // namespace

XLSXDocument::~XLSXDocument() = default;

// Makes two spellings of one part name comparable: the leading slash goes and the case is folded,
// so "/xl/Styles.xml" and "xl/styles.xml" share a key. The sets of changed, dropped and named
// parts hold such keys and must be searched with them too. A null name gives an empty key.
std::u16string XLSXDocument::Key(const String* partName)
{
    if (!partName)
        return {};
    return Unicode::FoldCase(OpenXMLHelper::WithoutLeadingSlash(partName->View()));
}

// A marked part is written from its tree on saving even if its own changed flag is false;
// AddTreeIfChanged and AddTreeIfEdited both ask for the mark.
void XLSXDocument::MarkPartChanged(const String* partName)
{
    if (partName)
        m_changedParts.insert(Key(partName));
}

bool XLSXDocument::IsPartChanged(const String* partName) const
{
    return partName && m_changedParts.count(Key(partName));
}

// Only records the name. The save then leaves out the archive entry, the new media and the package
// tree with this key. Relationships and the content type override are not touched here, so the
// caller has to remove them as DropEmptyCalcChain does.
void XLSXDocument::DropPart(const String* partName)
{
    if (partName)
        m_droppedParts.insert(Key(partName));
}

// Takes the name out of both sets, so that GetNextFreePartName can give it out again, unless the
// archive holds it or it is marked as changed.
void XLSXDocument::ForgetNewPart(const String* partName)
{
    if (!partName)
        return;
    m_droppedParts.erase(Key(partName));
    m_namedParts.erase(Key(partName));
}

void XLSXDocument::AddPartOverride(const String* partName, const String* contentType)
{
    ContentTypes* contentTypes = GetContentTypes();
    if (!partName || !contentType || !contentTypes)
        return;
    // Overrides name their part with a leading slash. Removing it first and adding it back means
    // that "xl/a.xml" and "/xl/a.xml" are both registered as "/xl/a.xml".
    contentTypes->AddPartNameOverride(
        String::Create(u"/" + std::u16string(OpenXMLHelper::WithoutLeadingSlash(partName->View()))).get(), contentType);
    m_bContentTypesChanged = true;
}

// Tries the numbers from 1 up to, but not including, kMaxPartNumber and returns the first free
// name without its leading slash. Null means that the format could not be numbered or that no
// number was left. A dropped name still counts as taken, because the save filters by name and
// could leave out a new part that reused it.
RefPtr<String> XLSXDocument::GetNextFreePartName(const String* format)
{
    // The archive's keys are collected once, so that testing a candidate is a set lookup and not
    // another walk through the archive.
    std::set<std::u16string> archive;
    if (ZipFile* zip = GetZipFile())
        for (uint32_t i = 0, count = zip->GetCount(); i < count; ++i)
            archive.insert(Key(zip->GetZippedFileAt(i)->GetFilePath()));
    for (uint32_t number = 1; number < XLSXLimits::kMaxPartNumber; ++number) {
        RefPtr<String> name = Relationships::FormatNumbered(format, number);
        if (!name)
            return nullptr;
        Ref<String> archiveName = String::Create(OpenXMLHelper::WithoutLeadingSlash(name->View()));
        const std::u16string key = Key(archiveName.get());
        if (m_namedParts.count(key) || m_droppedParts.count(key) || m_changedParts.count(key) || archive.count(key))
            continue;
        // The new part is not in the archive yet, so the name is reserved here. Without this a
        // second call before the save would return the same name.
        m_namedParts.insert(key);
        return RefPtr<String>(std::move(archiveName));
    }
    return nullptr;
}

void XLSXDocument::AddMediaEntry(Ref<String> name, Ref<Data> bytes)
{
    // An earlier drop of this name has to be lifted, or the save would skip the new bytes.
    m_droppedParts.erase(Key(name.get()));
    m_newMedia.emplace_back(std::move(name), std::move(bytes));
}

// The override is removed from the ContentTypes object and also from its XML tree, since the tree
// is what gets saved. The changed flag makes sure that the tree is written.
void XLSXDocument::RemoveOverride(const String* partName)
{
    ContentTypes* contentTypes = GetContentTypes();
    if (!partName || !contentTypes)
        return;
    m_bContentTypesChanged = true;
    contentTypes->RemovePartNameOverride(partName);
    XMLDocument* tree = contentTypes->GetXMLDocument();
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    if (!root)
        return;
    const std::u16string key = Key(partName);
    XMLNamespaceScope scope;
    scope.Enter(*root);
    // Runs from the last child to the first, so a deletion does not shift the children still to be
    // visited. The loop does not stop at a match, which also clears duplicate overrides for the
    // same part.
    for (uint32_t i = root->GetSubTagCount(); i-- > 0;) {
        XMLTag* child = root->GetSubTag(i);
        if (!scope.NameIs(*child, OpenXMLNamespaces::kContentTypes, u"Override"))
            continue;
        RefPtr<String> name = XLSXXMLHelper::DecodedValue(*child, u"PartName");
        if (name && Key(name.get()) == key)
            root->DeleteSubTag(child);
    }
}

String* XLSXDocument::GetWorksheetTargetForID(const String* id) const
{
    Relationships* relationships = GetWorkbookRelationships();
    return relationships ? relationships->GetTargetForID(id) : nullptr;
}

RefPtr<String> XLSXDocument::GetNextUniqueSheetFilename(const String* format) const
{
    Relationships* relationships = GetMainPartRelationships();
    if (!relationships)
        return Relationships::FormatNumbered(format, 2);
    return relationships->DoGetNextUniqueSubItemFilename(
        format, KSTR("http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet"));
}

bool XLSXDocument::ReadFormatParts()
{
    // The outcome of reading styles and themes is not tested here; only a failing ReadMainPart
    // makes this method return false, and then no workbook object is created.
    GetStylesXMLDocument();
    ReadThemesFromZipFile();
    if (!ReadMainPart())
        return false;
    XMLDocument* workbook = GetMainPartXMLDocument();
    XMLTag* root = workbook ? workbook->GetRootTag() : nullptr;
    XMLNamespaceScope scope;
    // A main part that is no SpreadsheetML workbook gives a workbook of no
    // sheets; the package still reads and saves.
    bool isWorkbook = root && root->HasName() && XLSXXMLHelper::IsSpreadsheetML(scope.NamespaceOf(*root))
        && XMLNamespaceScope::LocalName(root->NameView()) == u"workbook";
    m_pXLSXWorkbook_ = XLSXWorkbook::Create(this, isWorkbook ? workbook : nullptr);
    return true;
}

// Returns the first workbook relationship whose type equals the given one exactly, with its target
// resolved against the main part's name. A relationship without a type is passed over, and null
// means that none matched.
RefPtr<String> XLSXDocument::WorkbookRelatedPartName(std::u16string_view type) const
{
    Relationships* relationships = GetWorkbookRelationships();
    if (!relationships)
        return nullptr;
    for (uint32_t i = 0; i < relationships->GetCount(); ++i) {
        Relationship* relationship = relationships->GetRelationshipAt(i);
        if (relationship->GetType() && relationship->GetType()->View() == type)
            return ResolveTarget(GetMainPartName(), *relationship);
    }
    return nullptr;
}

XLSXStringTable* XLSXDocument::GetStringTable()
{
    // The tried flag makes a failed lookup final, so a package without a string table is searched
    // once and not on each call. Only GetOrCreateStringTable can still supply a table afterwards.
    if (m_pStringTable || m_bStringTableTried)
        return m_pStringTable.get();
    m_bStringTableTried = true;
    RefPtr<String> name = WorkbookRelatedPartName(kSharedStringsType);
    // The relationship decides which part is used. The part remembered by its content type in
    // PossiblyRetainContentTypePart only serves when no relationship names one.
    if (!name && m_pSharedStrings)
        name = String::Create(OpenXMLHelper::WithoutLeadingSlash(m_pSharedStrings->GetPath()->View()));
    if (!name)
        return nullptr;
    RefPtr<XMLDocument> document = GetXMLDocumentFromZippedFile(name.get());
    if (!document)
        return nullptr;
    // The table lives with this package, which its reader reads again.
    Ref<String> part = name.releaseNonNull();
    // The callback holds its own reference to the part name but only a plain pointer to this
    // document, so it must not be run once the document is gone.
    m_pStringTable = XLSXStringTable::CreateFromXML(
        document.releaseNonNull(), [this, part] { return GetXMLDocumentFromZippedFile(part.get()); });
    if (m_pStringTable)
        m_psStringTablePartName = part;
    return m_pStringTable.get();
}

// Returns the existing table or sets up an empty one with a part name, a content type override and
// a workbook relationship. The later two are what lets a reader find the part after a save, so
// they have to name the same file.
XLSXStringTable* XLSXDocument::GetOrCreateStringTable()
{
    if (XLSXStringTable* table = GetStringTable())
        return table;
    // A part beside the workbook part, under a name nothing uses yet.
    std::u16string folder = u"xl/";
    if (String* mainPart = GetMainPartName()) {
        std::u16string_view main = OpenXMLHelper::WithoutLeadingSlash(mainPart->View());
        size_t slash = main.rfind(u'/');
        // The slash stays in the folder: for "xl/workbook.xml" it is found at 2 and the first
        // three characters, "xl/", are kept. A main part at the top of the package gives an empty
        // folder.
        folder = slash == std::u16string_view::npos ? std::u16string() : std::u16string(main.substr(0, slash + 1));
    }
    std::u16string file = u"sharedStrings.xml";
    // The name can be taken even though no table was found, for instance by a part that could not
    // be read. The search goes from "sharedStrings.xml" to "sharedStrings2.xml",
    // "sharedStrings3.xml" and so on. Without an archive the first name is used.
    for (uint32_t n = 2; GetZipFile() && GetZipFile()->FindZippedFile(String::Create(folder + file).get()); ++n)
        file = u"sharedStrings" + std::u16string(XLSXXMLHelper::Decimal(n)->View()) + u".xml";
    m_pStringTable = XLSXStringTable::CreateEmpty();
    m_psStringTablePartName = String::Create(folder + file);
    if (ContentTypes* contentTypes = GetContentTypes()) {
        contentTypes->AddPartNameOverride(
            String::Create(u"/" + folder + file).get(), String::Create(kSharedStringsContentType).get());
        m_bContentTypesChanged = true;
    }
    if (Relationships* relationships = GetWorkbookRelationships()) {
        // A relationships part made here gets its tree (and so is written).
        relationships->GetOrCreateXMLDocument();
        // The target is the bare file name, because targets are resolved relative to the workbook
        // part and the new part lies in the same folder.
        relationships->AddRelationship(String::Create(kSharedStringsType).get(), String::Create(file).get());
        m_bWorkbookRelationshipsChanged = true;
    }
    return m_pStringTable.get();
}

XMLDocument* XLSXDocument::GetCalcChainXMLDocument()
{
    // DropEmptyCalcChain clears the tree but leaves the tried flag set. That is why a dropped
    // chain stays gone here and is not read again from the archive, which still contains it.
    if (m_pCalcChainXMLDocument || m_bCalcChainTried)
        return m_pCalcChainXMLDocument.get();
    m_bCalcChainTried = true;
    // The name is kept along with the tree, as both saving the chain and dropping it need it.
    m_psCalcChainPartName = WorkbookRelatedPartName(kCalcChainType);
    if (m_psCalcChainPartName)
        m_pCalcChainXMLDocument = GetXMLDocumentFromZippedFile(m_psCalcChainPartName.get());
    return m_pCalcChainXMLDocument.get();
}

void XLSXDocument::RemoveCalcChainEntry(const String* sheetId, int32_t column, int32_t row)
{
    XMLDocument* chain = GetCalcChainXMLDocument();
    XMLTag* root = chain ? chain->GetRootTag() : nullptr;
    if (!root || !sheetId)
        return;
    XMLNamespaceScope scope;
    std::u16string_view uri = scope.NamespaceOf(*root);
    scope.Enter(*root);
    // The cell is turned into its reference text once and compared with "r" as text, so the
    // entries need not be parsed.
    Ref<MutableString> reference = SpreadsheetBaseHelper::GetReferenceString(row, column);
    // "i" names the sheet by its id; an entry without one keeps the sheet of
    // the entry before it.
    std::u16string current;
    bool removed = false;
    // The index moves on only when a child stays. After a deletion the next child has taken the
    // same index, and advancing would skip it.
    for (uint32_t i = 0; i < root->GetSubTagCount();) {
        XMLTag* child = root->GetSubTag(i);
        if (!scope.NameIs(*child, uri, u"c")) {
            ++i;
            continue;
        }
        bool present = false;
        std::u16string_view id = XLSXXMLHelper::RawValue(*child, u"i", &present);
        // The id is copied into a string of its own, because it must outlast the entry it came
        // from when that entry is deleted.
        if (present)
            current = std::u16string(id);
        if (current == sheetId->View() && XLSXXMLHelper::RawValue(*child, u"r") == reference->View()) {
            // The next entry may lean on this one's "i".
            if (present && i + 1 < root->GetSubTagCount()) {
                // Take an entry with i="1" and r="A1", followed by one with only r="B1". Removing
                // the first writes i="1" on the second, which would otherwise fall to the sheet of
                // whichever entry came earlier.
                XMLTag* next = root->GetSubTag(i + 1);
                if (!XLSXXMLHelper::FindAttribute(*next, u"i"))
                    next->SetAttribute(KSTR("i"), String::Create(current).get());
            }
            root->DeleteSubTag(child);
            removed = true;
            continue;
        }
        ++i;
    }
    if (!removed)
        return;
    m_bCalcChainChanged = true;
    if (root->GetSubTagCount() == 0)
        DropEmptyCalcChain();
}

// Expects a chain that was loaded, since the part name is used without a test. Both callers get
// here only after GetCalcChainXMLDocument has returned a tree.
void XLSXDocument::DropEmptyCalcChain()
{
    // An empty chain is not a valid part: it goes with its relationship and
    // override.
    if (Relationships* relationships = GetWorkbookRelationships()) {
        relationships->DeleteRelationshipByType(String::Create(kCalcChainType).get());
        m_bWorkbookRelationshipsChanged = true;
    }
    RemoveOverride(String::Create(u"/" + std::u16string(m_psCalcChainPartName->View())).get());
    DropPart(m_psCalcChainPartName.get());
    // The tree must go as well: the save adds gathered trees without looking at the dropped names,
    // so a tree left here could bring the part back. Pointers into the chain, such as a caller's
    // root, must not be used after this, which is why the callers do it last.
    m_pCalcChainXMLDocument = nullptr;
    m_bCalcChainChanged = false;
}

// Offers the sheet's cell entries one by one to the callback, which gets column and row by
// reference and answers whether to keep, remove or move the entry. For a move it changes the two
// numbers, and they are written back as the new "r". Entries of other sheets stay, though they may
// be given an explicit "i".
void XLSXDocument::EditCalcChain(const String* sheetId, const std::function<ChainEdit(int32_t&, int32_t&)>& edit)
{
    XMLDocument* chain = GetCalcChainXMLDocument();
    XMLTag* root = chain ? chain->GetRootTag() : nullptr;
    if (!root || !sheetId)
        return;
    XMLNamespaceScope scope;
    std::u16string_view uri = scope.NamespaceOf(*root);
    scope.Enter(*root);
    std::u16string current;
    // While current follows the sheet as the chain was read, lastKept is the sheet of the last
    // entry that stays. When the two differ, an entry without "i" would inherit the wrong sheet.
    std::u16string lastKept;
    bool removedSince = false;
    bool removedAny = false;
    bool changed = false;
    // The references keep the surviving tags alive while DeleteAllSubTags empties the root, so the
    // same tags can be put back afterwards.
    std::vector<Ref<XMLTag>> kept;
    const uint32_t count = root->GetSubTagCount();
    kept.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* child = root->GetSubTag(i);
        if (!scope.NameIs(*child, uri, u"c")) {
            kept.push_back(Ref<XMLTag>(*child));
            continue;
        }
        bool present = false;
        std::u16string_view id = XLSXXMLHelper::RawValue(*child, u"i", &present);
        if (present)
            current = std::u16string(id);
        ChainEdit action = kChainKeep;
        int32_t column = -1, row = -1;
        std::u16string_view r = XLSXXMLHelper::RawValue(*child, u"r");
        // A reference that is longer than 16 characters or does not parse is not shown to the
        // callback. Its entry keeps the default action and stays in the chain.
        if (current == sheetId->View() && r.size() <= 16
            && SpreadsheetBaseHelper::ParseCell(r, &column, &row, nullptr, nullptr))
            action = edit(column, row);
        if (action == kChainRemove) {
            removedSince = true;
            removedAny = true;
            continue;
        }
        // An entry that took its sheet from a removed one names it itself.
        if (!present && (removedSince || current != lastKept)) {
            // Suppose sheet 1 has A1, and sheet 2 has A1 and then B1 without "i". If sheet 2's A1
            // is removed, B1 arrives with current "2" and lastKept "1", so it is given i="2" and
            // does not slip to sheet 1.
            child->SetAttribute(KSTR("i"), String::Create(current).get());
            changed = true;
        }
        if (!present)
            removedSince = false;
        if (action == kChainMove) {
            child->SetAttribute(KSTR("r"), SpreadsheetBaseHelper::GetReferenceString(row, column).get());
            changed = true;
        }
        lastKept = current;
        kept.push_back(Ref<XMLTag>(*child));
    }
    // Moves and added ids were made in the tags themselves, so the list of children is rebuilt
    // only when an entry was removed.
    if (removedAny) {
        root->DeleteAllSubTags();
        for (Ref<XMLTag>& tag : kept)
            root->InsertTag(std::move(tag), UINT32_MAX, true);
    }
    if (!removedAny && !changed)
        return;
    m_bCalcChainChanged = true;
    if (root->GetSubTagCount() == 0)
        DropEmptyCalcChain();
}

// The map owns the tree and the caller only borrows it. A part that could not be read is stored
// with a null document, so later calls return null without trying again. The map's key keeps the
// case of the name, unlike Key, and also serves as the part's name when it is saved.
XMLDocument* XLSXDocument::GetPackagePartTree(const String* partName)
{
    if (!partName)
        return nullptr;
    std::u16string key(OpenXMLHelper::WithoutLeadingSlash(partName->View()));
    auto found = m_packagePartTrees.find(key);
    if (found != m_packagePartTrees.end())
        return found->second.document.get();
    RefPtr<XMLDocument> document = GetXMLDocumentFromZippedFile(String::Create(key).get());
    XMLDocument* result = document.get();
    m_packagePartTrees[key].document = std::move(document);
    return result;
}

// Works only for a part whose tree GetPackagePartTree has already loaded, under the same spelling
// apart from the leading slash. Otherwise the call does nothing.
void XLSXDocument::MarkPackagePartTreeChanged(const String* partName)
{
    if (!partName)
        return;
    auto found = m_packagePartTrees.find(std::u16string(OpenXMLHelper::WithoutLeadingSlash(partName->View())));
    if (found != m_packagePartTrees.end() && found->second.document)
        found->second.changed = true;
}

std::vector<Ref<String>> XLSXDocument::GetPartNamesUnder(std::u16string_view folder) const
{
    std::vector<Ref<String>> names;
    ZipFile* zip = GetZipFile();
    if (!zip)
        return names;
    for (uint32_t i = 0, count = zip->GetCount(); i < count; ++i) {
        ZippedFile* entry = zip->GetZippedFileAt(i);
        String* path = entry ? entry->GetFilePath() : nullptr;
        if (!path)
            continue;
        std::u16string_view name = OpenXMLHelper::WithoutLeadingSlash(path->View());
        // The folder has to end in a slash. With "xl/charts/", "xl/charts/chart1.xml" is accepted,
        // while "xl/charts/sub/a.xml" is refused for its further slash. The length test demands at
        // least one character before ".xml" and keeps both substr calls within the name. The
        // comparison is case-sensitive.
        if (name.size() > folder.size() + 4 && name.substr(0, folder.size()) == folder
            && name.substr(name.size() - 4) == u".xml" && name.find(u'/', folder.size()) == std::u16string_view::npos)
            names.push_back(String::Create(name));
    }
    return names;
}

uint32_t XLSXDocument::GetDefaultIndexedColor(uint32_t index)
{
    // Palette entries are RGB and results are RGBA, so index 2 turns 0xFF0000 into 0xFF0000FF.
    // Beyond the table, 65 gives opaque white, while 64 and everything above 65 give opaque black.
    if (index < 64)
        return kDefaultPalette[index] << 8 | 0xFF;
    if (index == 65)
        return 0xFFFFFFFF;
    return 0x000000FF;
}

// A palette in the styles part takes precedence over the default one. It may be incomplete: if no
// entry is found for the index, or its "rgb" does not parse, the default colour is returned.
uint32_t XLSXDocument::GetIndexedColor(uint32_t index)
{
    XMLDocument* styles = GetStylesXMLDocument();
    XMLTag* root = styles ? styles->GetRootTag() : nullptr;
    if (root) {
        XMLNamespaceScope scope;
        std::u16string_view uri = scope.NamespaceOf(*root);
        scope.Enter(*root);
        XMLTag* colors = scope.FindSubTag(*root, uri, u"colors");
        XMLTag* indexed = colors ? scope.FindSubTag(*colors, uri, u"indexedColors") : nullptr;
        XMLTag* rgbColor = indexed ? scope.FindSubTag(*indexed, uri, u"rgbColor", index) : nullptr;
        uint32_t rgba = 0;
        if (rgbColor && ParseARGB(XLSXXMLHelper::RawValue(*rgbColor, u"rgb"), &rgba))
            return rgba;
    }
    return GetDefaultIndexedColor(index);
}

// This and the two methods after it look up the sheet by index and leave the work to the workbook.
// Without a workbook or a sheet they return false and change nothing.
bool XLSXDocument::MoveWorksheetByIndex(uint32_t sheetIndex, uint32_t newIndex)
{
    XLSXWorkbook* workbook = GetXLSXWorkbook();
    XLSXSheet* sheet = workbook ? workbook->PeekSheet(sheetIndex) : nullptr;
    return sheet && workbook->MoveWorksheet(sheet, newIndex);
}

bool XLSXDocument::DeleteWorksheetByIndex(uint32_t sheetIndex)
{
    XLSXWorkbook* workbook = GetXLSXWorkbook();
    XLSXSheet* sheet = workbook ? workbook->PeekSheet(sheetIndex) : nullptr;
    return sheet && workbook->DeleteWorksheet(sheet);
}

bool XLSXDocument::RenameWorksheetByIndex(uint32_t sheetIndex, const String* name)
{
    XLSXWorkbook* workbook = GetXLSXWorkbook();
    XLSXSheet* sheet = workbook ? workbook->PeekSheet(sheetIndex) : nullptr;
    return sheet && workbook->RenameWorksheet(sheet, name);
}

bool XLSXDocument::SetActiveWorksheetIndex(uint32_t sheetIndex)
{
    XLSXWorkbook* workbook = GetXLSXWorkbook();
    // The workbook has to accept the index first. If it refuses, the sheets' own selection marks
    // are left as they were.
    if (!workbook || !workbook->SetActiveTab(sheetIndex))
        return false;
    // One selected tab: the active one.
    for (uint32_t i = 0; i < workbook->GetSheetCount(); ++i) {
        XLSXSheet* sheet = workbook->GetSheet(i);
        XMLTag* views = sheet ? sheet->FindRootChild(u"sheetViews") : nullptr;
        for (uint32_t j = 0, count = views ? views->GetSubTagCount() : 0; j < count; ++j) {
            XMLTag* view = views->GetSubTag(j);
            if (!sheet->Is(*view, u"sheetView"))
                continue;
            bool selected = XLSXXMLHelper::RawValue(*view, u"tabSelected") == u"1";
            // A view already in the right state is skipped. Otherwise each sheet with views would
            // be marked as changed and written anew on saving, not only those whose selection
            // differs.
            if (selected == (i == sheetIndex))
                continue;
            XLSXXMLHelper::SetValue(*view, u"tabSelected", i == sheetIndex ? KSTR("1") : nullptr);
            sheet->MarkChanged();
        }
    }
    return true;
}

void XLSXDocument::AboutToSave()
{
    if (m_bFormulaWritten && m_pXLSXWorkbook_)
        m_pXLSXWorkbook_->SetCalculateOnLoad();
}

void XLSXDocument::CreateTheme(uint32_t index)
{
    DoCreateTheme(index, "/xl/theme/theme%d.xml");
}

// The base class gets the first chance to take the part. After that the workbook, shared strings
// and calculation chain parts are remembered, a later part of the same type replacing the earlier
// one. The types in kRecognised only yield true, and false tells the caller that the type is
// unknown here. Content types are compared without regard to case.
bool XLSXDocument::PossiblyRetainContentTypePart(ContentTypePart* part, ContentTypes& contentTypes)
{
    if (RetainPackagePart(part, contentTypes))
        return true;
    if (!part || !part->GetContentType())
        return false;
    std::u16string_view type = part->GetContentType()->View();
    auto is = [&](std::u16string_view candidate) { return Unicode::EqualsIgnoringCase(type, candidate); };
    if (is(u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml")) {
        m_pWorkbook_ = part;
        return true;
    }
    if (is(kSharedStringsContentType)) {
        m_pSharedStrings = part;
        return true;
    }
    if (is(u"application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml")) {
        m_pCalcChain = part;
        return true;
    }
    for (std::u16string_view candidate : kRecognised)
        if (is(candidate))
            return true;
    return false;
}

bool XLSXDocument::TreeDiffersFromSource(const String* partName, XMLDocument& tree) const
{
    // The tree against a fresh reading of the bytes it came from, both
    // written the same way: equal means nothing was edited.
    RefPtr<XMLDocument> source = GetXMLDocumentFromZippedFile(partName);
    // A source that cannot be read counts as a difference, and so does a failed write below. The
    // part is then written out, which costs time but loses no edit.
    if (!source)
        return true;
    Ref<MemoryOutputStream> a = MemoryOutputStream::Create(4096);
    Ref<MemoryOutputStream> b = MemoryOutputStream::Create(4096);
    if (!tree.WriteToStream(*a, 2) || !source->WriteToStream(*b, 2))
        return true;
    uint32_t lengthA = 0;
    uint32_t lengthB = 0;
    const uint8_t* bytesA = a->GetBytes(&lengthA);
    const uint8_t* bytesB = b->GetBytes(&lengthB);
    // The lengths are compared first, because std::equal is given no end for the second buffer and
    // would read past it if that were shorter.
    return lengthA != lengthB || !std::equal(bytesA, bytesA + lengthA, bytesB);
}

// True means that nothing failed, not that a file was added. A tree is passed over only when it is
// unmarked and the archive has the part, whose bytes can then be copied. A part the archive lacks
// is added even if unchanged.
bool XLSXDocument::AddTreeIfChanged(const String* partName, XMLDocument* tree, bool changed, MutableArray& files)
{
    if (!tree || !partName)
        return true;
    ZipFile* zip = GetZipFile();
    if (!changed && !IsPartChanged(partName) && zip && zip->FindZippedFile(partName))
        return true;
    return DoAddZipFile(partName, tree, files);
}

bool XLSXDocument::AddTreeIfEdited(const String* partName, XMLDocument* tree, bool changed, MutableArray& files)
{
    if (!tree || !partName)
        return true;
    ZipFile* zip = GetZipFile();
    // Meant for trees that can be edited without a flag being set. The comparison reads the part
    // again and writes two trees, so it comes last and runs only if the cheaper tests have not
    // already decided.
    bool edited = changed || IsPartChanged(partName) || !zip || !zip->FindZippedFile(partName)
        || TreeDiffersFromSource(partName, *tree);
    return !edited || DoAddZipFile(partName, tree, files);
}

RefPtr<MutableArray> XLSXDocument::GetSaveZipFiles()
{
    // Has to come before the trees are gathered, so that what it changes in the workbook is seen
    // when the main part is tested below.
    AboutToSave();
    Ref<MutableArray> trees = MutableArray::Create();
    // The trees the base keeps (and other code may edit) go out when they
    // differ from what was read; the large parts this package edits say
    // themselves whether they changed.
    ContentTypes* contentTypes = GetContentTypes();
    // From here on ok carries the first failure forward: the later steps are skipped and the
    // method returns null without a partial list.
    bool ok = AddTreeIfEdited(KSTR("[Content_Types].xml"), contentTypes ? contentTypes->GetXMLDocument() : nullptr,
        m_bContentTypesChanged, *trees);
    ok = ok
        && AddTreeIfEdited(
            KSTR("_rels/.rels"), GetRelationships() ? GetRelationships()->GetXMLDocument() : nullptr, false, *trees);
    if (ok && contentTypes && contentTypes->GetDocPropsApps())
        ok = AddTreeIfEdited(contentTypes->GetDocPropsApps()->GetPath(), GetAppDocPropsXMLDocument(), false, *trees);
    if (ok && contentTypes && contentTypes->GetDocPropsCore())
        ok = AddTreeIfEdited(contentTypes->GetDocPropsCore()->GetPath(), GetCoreDocPropsXMLDocument(), false, *trees);
    if (ok)
        ok = AddTreeIfEdited(DetermineStylesPartName(), GetStylesXMLDocument(), false, *trees);
    for (uint32_t i = 0; ok && i < GetThemeCount(); ++i) {
        OXMLTheme* theme = GetTheme(i);
        ok = AddTreeIfEdited(theme->GetPartName(), theme->GetThemeXMLDocument(), false, *trees);
        Relationships* relationships = theme->GetThemeRelationships();
        if (ok && relationships && relationships->GetXMLDocument()) {
            RefPtr<String> relsName = RelsNameForPart(theme->GetPartName());
            ok = AddTreeIfEdited(relsName.get(), relationships->GetXMLDocument(), false, *trees);
        }
    }
    // The full tree is asked for only when it has to be written. Otherwise PeekXMLDocument may
    // give null, which AddTreeIfChanged takes as nothing to add, and the old bytes are copied
    // further down. A table without strings is left out of this step.
    if (ok && m_pStringTable && m_pStringTable->GetCount() > 0)
        // A table only read keeps its part's bytes, and its tree may be gone.
        ok = AddTreeIfChanged(m_psStringTablePartName.get(),
            m_pStringTable->IsChanged() || IsPartChanged(m_psStringTablePartName.get())
                ? m_pStringTable->GetXMLDocument()
                : m_pStringTable->PeekXMLDocument(),
            m_pStringTable->IsChanged(), *trees);
    if (ok && m_pCalcChainXMLDocument)
        ok = AddTreeIfChanged(m_psCalcChainPartName.get(), m_pCalcChainXMLDocument.get(), m_bCalcChainChanged, *trees);
    if (ok)
        ok = AddTreeIfEdited(
            GetMainPartName(), GetMainPartXMLDocument(), m_pXLSXWorkbook_ && m_pXLSXWorkbook_->IsChanged(), *trees);
    if (ok && GetMainPartRelationships()) {
        RefPtr<String> relsName = RelsNameForPart(GetMainPartName());
        ok = AddTreeIfEdited(
            relsName.get(), GetMainPartRelationships()->GetXMLDocument(), m_bWorkbookRelationshipsChanged, *trees);
    }
    for (uint32_t i = 0; ok && m_pXLSXWorkbook_ && i < m_pXLSXWorkbook_->GetSheetCount(); ++i) {
        XLSXSheet* sheet = m_pXLSXWorkbook_->PeekSheet(i);
        // An unchanged sheet adds no tree, so its archive entry is copied as it is. A changed
        // sheet without a path makes the whole save fail.
        if (!sheet->GetXMLWorksheetDocument() || !sheet->IsChanged())
            continue;
        RefPtr<String> path = sheet->GetPath();
        ok = path
            && DoAddZipFile(
                path.get(), [sheet](BaseBinaryOutputStream& stream) { return sheet->WriteWorksheet(stream); }, *trees);
    }
    for (uint32_t i = 0; ok && m_pXLSXWorkbook_ && i < m_pXLSXWorkbook_->GetSheetCount(); ++i)
        for (auto& [name, tree] : m_pXLSXWorkbook_->PeekSheet(i)->GetChangedRelatedTrees())
            ok = ok && AddTreeIfChanged(name.get(), tree, true, *trees);
    // Dropped names are sorted out at this point because the loop that appends the remaining trees
    // does not check for them.
    for (auto& [name, part] : m_packagePartTrees)
        if (ok && part.changed && part.document && !m_droppedParts.count(Key(String::Create(name).get())))
            ok = AddTreeIfChanged(String::Create(name).get(), part.document.get(), true, *trees);
    if (!ok)
        return nullptr;

    // The archive's order is kept: each entry read goes out in its place,
    // from its tree when that changed, else with its own bytes; new parts
    // follow.
    Ref<MutableArray> files = MutableArray::Create();
    std::set<std::u16string> written;
    if (ZipFile* zip = GetZipFile()) {
        // The content types and package relationships lead, as readers
        // that stream a package expect.
        std::vector<ZippedFile*> order;
        for (const char16_t* first : { u"[Content_Types].xml", u"_rels/.rels" })
            if (ZippedFile* entry = zip->FindZippedFile(String::Create(first).get()))
                order.push_back(entry);
        for (uint32_t i = 0, count = zip->GetCount(); i < count; ++i)
            order.push_back(zip->GetZippedFileAt(i));
        for (ZippedFile* entry : order) {
            std::u16string key = Key(entry->GetFilePath());
            // The two leading entries occur twice in the order, once in front and once at their
            // own place. Inserting the key fails the second time, so each goes out once. The same
            // test drops a later entry whose name differs only in case or leading slash.
            if (m_droppedParts.count(key) || !written.insert(key).second)
                continue;
            if (ZippedFile* tree = ZipFile::FindZippedFile(entry->GetFilePath(), trees.get())) {
                files->Add(RefPtr<Object>(tree));
                continue;
            }
            if (!DoAddZippedFileFromZippedFile(*entry, *files))
                return nullptr;
        }
    }
    // Trees that replaced an archive entry are already in the written set, so only those for parts
    // new to the archive are added here.
    for (uint32_t i = 0; i < trees->Count(); ++i) {
        ZippedFile* tree = trees->At<ZippedFile>(i);
        if (tree && written.insert(Key(tree->GetFilePath())).second)
            files->Add(RefPtr<Object>(tree));
    }
    // Pictures are stored as they are: compressing them gains nothing.
    for (const auto& [name, bytes] : m_newMedia) {
        // The first file under a name wins: media is skipped if its name was dropped or has
        // already gone out as an entry, a tree or earlier media.
        if (m_droppedParts.count(Key(name.get())) || !written.insert(Key(name.get())).second)
            continue;
        if (!DoAddZippedFile(name.get(), bytes->Span(), *files, false))
            return nullptr;
    }
    // The save counts as having written changes if there was no archive to start from, or if there
    // is a gathered tree, a dropped part or new media. Otherwise the entries were merely copied.
    SetSaveWroteChanges(!GetZipFile() || trees->Count() > 0 || !m_droppedParts.empty() || !m_newMedia.empty());
    return files;
}

} // namespace kelmo
