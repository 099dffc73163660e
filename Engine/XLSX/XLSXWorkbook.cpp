/*
 * Reads the workbook part's XML into a list of sheets and edits that list together with the
 * package around it. The constructor fixes the namespace and prefix that Is, NameFor and
 * FindRootChild use from then on to find and name elements. Adding, moving or deleting a sheet
 * changes the "sheets" element and m_pSheets first, then hands RenumberSheets a table from old to
 * new positions, so stored sheet positions are corrected after the list has its new order. Defined
 * names and styles are set up on first use. AddXLSXCellXf turns a model format into a cell xf, and
 * wires a styles part into the package when it has none.
 */
#include "Engine/XLSX/XLSXWorkbook.h"

#include "Platform/Foundation/Unicode.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"
#include "Engine/XLSX/XLSXDocument.h"
#include "Engine/XLSX/XLSXLimits.h"
#include "Engine/XLSX/XLSXXMLHelper.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"

#include <algorithm>

namespace kelmo {

namespace {

constexpr std::u16string_view kWorksheetType
    = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
constexpr std::u16string_view kWorksheetContentType
    = u"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";

// A sheet name a user can give: 1 to 31 characters, none of []:*?/\, not
// starting or ending with an apostrophe.
bool IsUsableSheetName(const String* name)
{
    // The empty test has to come before front() and back() below, which are undefined on an empty
    // view. The length counts UTF-16 units, so a character outside the basic plane uses up two.
    if (!name || name->IsEmpty() || name->View().size() > XLSXLimits::kMaxSheetNameLength)
        return false;
    std::u16string_view view = name->View();
    if (view.front() == u'\'' || view.back() == u'\'')
        return false;
    return view.find_first_of(u"[]:*?/\\") == std::u16string_view::npos;
}

} // namespace

Ref<XLSXWorkbook> XLSXWorkbook::Create(XLSXDocument* package, RefPtr<XMLDocument> document)
{
    Ref<XLSXWorkbook> workbook = adoptRef(new XLSXWorkbook(package, std::move(document)));
    return workbook;
}

XLSXWorkbook::XLSXWorkbook(XLSXDocument* package, RefPtr<XMLDocument> document)
    : m_pXLSXDocument(package),
      m_pWorkbookXML_(std::move(document))
{
    // This default stays in force when there is no root or its namespace is not a SpreadsheetML
    // one; otherwise the root's own namespace replaces it, so strict files match as well.
    m_uri = std::u16string(OpenXMLNamespaces::kSpreadsheetML);
    XMLTag* root = m_pWorkbookXML_ ? m_pWorkbookXML_->GetRootTag() : nullptr;
    if (!root || !root->HasName())
        return;
    std::u16string_view uri = m_scope.NamespaceOf(*root);
    if (XLSXXMLHelper::IsSpreadsheetML(uri))
        m_uri = std::u16string(uri);
    // New elements reuse the root's prefix: with a root named "x:workbook", NameFor(u"sheet")
    // gives "x:sheet".
    m_prefix = std::u16string(XMLNamespaceScope::Prefix(root->NameView()));
    // The root's declarations must be in scope before the first FindRootChild, because Is resolves
    // child names through m_scope.
    m_scope.Enter(*root);
    XMLTag* sheets = FindRootChild(u"sheets");
    if (!sheets)
        return;
    for (uint32_t i = 0, count = sheets->GetSubTagCount(); i < count; ++i) {
        XMLTag* tag = sheets->GetSubTag(i);
        // Other children of "sheets" are passed over, so a sheet's index in m_pSheets can differ
        // from its element's position. Code that inserts elements therefore looks the position up
        // by tag.
        if (!Is(*tag, u"sheet"))
            continue;
        Ref<XLSXSheet> sheet = XLSXSheet::Create(this, tag);
        // The id attribute is matched by namespace, since its prefix is up to the producer: first
        // the transitional relationships namespace, then the strict one. Without either, the sheet
        // is still listed but gets no relationship id here.
        XMLAttribute* id = m_scope.FindAttribute(*tag, OpenXMLNamespaces::kRelationships, u"id");
        if (!id)
            id = m_scope.FindAttribute(*tag, OpenXMLNamespaces::kRelationshipsStrict, u"id");
        if (id)
            sheet->SetRelationshipId(id->GetUnquotedValue(true).get());
        m_pSheets.push_back(std::move(sheet));
    }
}

bool XLSXWorkbook::Is(const XMLTag& tag, std::u16string_view local) const
{
    // The cheap comparison of local names comes first, so the namespace is resolved just for tags
    // that could match.
    return XMLNamespaceScope::LocalName(tag.NameView()) == local && m_scope.NameIs(tag, m_uri, local);
}

Ref<String> XLSXWorkbook::NameFor(std::u16string_view local) const
{
    return XLSXXMLHelper::QualifiedName(m_prefix, local);
}

XMLTag* XLSXWorkbook::FindRootChild(std::u16string_view local) const
{
    XMLTag* root = m_pWorkbookXML_ ? m_pWorkbookXML_->GetRootTag() : nullptr;
    if (!root)
        return nullptr;
    // Looks at direct children and takes the first match; null also covers a workbook without a
    // document.
    for (uint32_t i = 0, count = root->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = root->GetSubTag(i);
        if (Is(*child, local))
            return child;
    }
    return nullptr;
}

XLSXSheet* XLSXWorkbook::GetSheet(uint32_t index)
{
    XLSXSheet* sheet = PeekSheet(index);
    // Loading happens here, so a caller that needs no cell data can use PeekSheet instead. The
    // returned pointer is borrowed from m_pSheets.
    if (sheet)
        sheet->SetupXMLWorksheetDocument();
    return sheet;
}

int32_t XLSXWorkbook::FindSheetIndex(const XLSXSheet* sheet) const
{
    for (size_t i = 0; i < m_pSheets.size(); ++i)
        if (m_pSheets[i].get() == sheet)
            return static_cast<int32_t>(i);
    return -1;
}

XLSXSheet* XLSXWorkbook::FindSheetByName(const String* name) const
{
    if (!name)
        return nullptr;
    // The comparison is exact, unlike IsNameTaken: "sheet1" does not find "Sheet1" here, yet it is
    // refused as a new name beside it.
    for (const Ref<XLSXSheet>& sheet : m_pSheets)
        if (sheet->GetName() && sheet->GetName()->View() == name->View())
            return sheet.get();
    return nullptr;
}

int32_t XLSXWorkbook::WorksheetIndexToSheetIndex(int32_t worksheetIndex)
{
    // For a worksheet, a chart sheet and a worksheet, worksheet index 1 gives sheet index 2. A
    // negative index matches nothing and ends in INT32_MAX.
    int32_t seen = 0;
    for (uint32_t i = 0; i < m_pSheets.size(); ++i) {
        if (!m_pSheets[i]->IsWorksheet())
            continue;
        if (seen++ == worksheetIndex)
            return static_cast<int32_t>(i);
    }
    return INT32_MAX;
}

int32_t XLSXWorkbook::SheetIndexToWorksheetIndex(int32_t sheetIndex)
{
    if (sheetIndex < 0 || static_cast<size_t>(sheetIndex) >= m_pSheets.size() || !m_pSheets[sheetIndex]->IsWorksheet())
        return -1;
    // Counts the worksheets ahead of this one, the inverse of WorksheetIndexToSheetIndex: in the
    // order worksheet, chart sheet, worksheet, sheet index 2 gives 1.
    int32_t before = 0;
    for (int32_t i = 0; i < sheetIndex; ++i)
        if (m_pSheets[i]->IsWorksheet())
            ++before;
    return before;
}

Ref<String> XLSXWorkbook::GetUniqueSheetID() const
{
    // Kept in 64 bits so that adding 1 to INT32_MAX cannot overflow. Ids 1, 3 and 7 give 8, so
    // gaps are not filled; ids that do not parse are ignored, and no sheets gives 1.
    int64_t largest = 0;
    for (const Ref<XLSXSheet>& sheet : m_pSheets) {
        int32_t id = 0;
        if (sheet->GetSheetId() && XLSXXMLHelper::ParseInt32(sheet->GetSheetId()->View(), &id))
            largest = std::max<int64_t>(largest, id);
    }
    return XLSXXMLHelper::Decimal(std::min<int64_t>(largest + 1, INT32_MAX));
}

bool XLSXWorkbook::IsNameTaken(const String* name, const XLSXSheet* except) const
{
    for (const Ref<XLSXSheet>& sheet : m_pSheets) {
        // Leaving out the sheet being renamed lets it change just the case of its own name. name
        // must not be null here; both callers run IsUsableSheetName first.
        if (sheet.get() == except || !sheet->GetName())
            continue;
        if (Unicode::EqualsIgnoringCase(sheet->GetName()->View(), name->View()))
            return true;
    }
    return false;
}

XMLTag* XLSXWorkbook::GetOrCreateSheetsTag()
{
    if (XMLTag* sheets = FindRootChild(u"sheets"))
        return sheets;
    XMLTag* root = m_pWorkbookXML_ ? m_pWorkbookXML_->GetRootTag() : nullptr;
    if (!root)
        return nullptr;
    return root->CreateSubTag(NameFor(u"sheets").get(), false);
}

XLSXSheet* XLSXWorkbook::NewWorksheet(const String* name, uint32_t index)
{
    // Every return of null comes before the "sheet" element is made, so a refused call leaves
    // m_pSheets and the existing sheet elements as they were.
    if (!IsUsableSheetName(name) || IsNameTaken(name, nullptr) || !m_pXLSXDocument)
        return nullptr;
    XMLTag* sheets = GetOrCreateSheetsTag();
    Relationships* relationships = m_pXLSXDocument->GetWorkbookRelationships();
    ContentTypes* contentTypes = m_pXLSXDocument->GetContentTypes();
    if (!sheets || !relationships || !contentTypes)
        return nullptr;

    // The part: the first "worksheets/sheet<n>.xml" beside the workbook part
    // that nothing in the package uses yet.
    std::u16string folder;
    // The folder keeps its trailing slash: "/xl/workbook.xml" gives "xl/", and a workbook part at
    // the package root gives an empty folder.
    if (String* mainPart = m_pXLSXDocument->GetMainPartName()) {
        std::u16string_view main = OpenXMLHelper::WithoutLeadingSlash(mainPart->View());
        size_t slash = main.rfind(u'/');
        folder = slash == std::u16string_view::npos ? std::u16string() : std::u16string(main.substr(0, slash + 1));
    } else {
        folder = u"xl/";
    }
    Ref<String> worksheetType = String::Create(kWorksheetType);
    RefPtr<String> target;
    RefPtr<String> path;
    // With sheet1.xml and sheet2.xml in use, n stops at 3. target then holds
    // "worksheets/sheet3.xml", relative to the workbook part as the relationship needs it, and
    // path holds "xl/worksheets/sheet3.xml", the name within the package.
    for (uint32_t n = 1; n < 1000000 && !path; ++n) {
        std::u16string candidate = u"worksheets/sheet" + std::u16string(XLSXXMLHelper::Decimal(n)->View()) + u".xml";
        Ref<String> candidatePath = String::Create(folder + candidate);
        bool taken = m_pXLSXDocument->IsPartChanged(candidatePath.get())
            || (m_pXLSXDocument->GetZipFile() && m_pXLSXDocument->GetZipFile()->FindZippedFile(candidatePath.get()));
        // Relationship targets count too, so a part that is referred to but not in the zip file,
        // such as a sheet added earlier in this session, is not given its name twice. The
        // comparison ignores case, as package part names do.
        for (uint32_t i = 0; !taken && i < relationships->GetCount(); ++i) {
            Relationship* relationship = relationships->GetRelationshipAt(i);
            RefPtr<String> resolved = OpenXMLDocument::ResolveTarget(m_pXLSXDocument->GetMainPartName(), *relationship);
            taken = resolved && Unicode::EqualsIgnoringCase(resolved->View(), candidatePath->View());
        }
        if (!taken) {
            target = String::Create(candidate);
            path = candidatePath;
        }
    }
    if (!path)
        return nullptr;
    RefPtr<String> id = relationships->AddRelationship(worksheetType.get(), target.get());
    if (!id)
        return nullptr;
    m_pXLSXDocument->m_bWorkbookRelationshipsChanged = true;

    // Its "sheet" element, among the others at index.
    uint32_t position = sheets->GetSubTagCount();
    // The element goes in front of the one for the sheet now at index. If index is past the end or
    // that element is not found, it goes last.
    if (index < m_pSheets.size()) {
        int32_t at = sheets->GetSubTagIndex(m_pSheets[index]->GetSheetTag());
        if (at >= 0)
            position = static_cast<uint32_t>(at);
    }
    XMLTag* tag = sheets->CreateSubTagEx(NameFor(u"sheet").get(), false, position);
    // SetValue escapes the text, which matters because IsUsableSheetName lets through characters
    // such as "&" and "<".
    XLSXXMLHelper::SetValue(*tag, u"name", name);
    Ref<String> sheetId = GetUniqueSheetID();
    tag->SetAttribute(KSTR("sheetId"), sheetId.get());
    // An unprefixed attribute belongs to no namespace in XML, so an empty prefix is as useless as
    // none. In both cases "r" is declared on this element itself.
    std::u16string_view prefix;
    if (!m_scope.PrefixForURI(OpenXMLNamespaces::kRelationships, prefix) || prefix.empty()) {
        tag->SetAttribute(KSTR("xmlns:r"), String::Create(OpenXMLNamespaces::kRelationships).get());
        prefix = u"r";
    }
    tag->SetAttribute(XLSXXMLHelper::QualifiedName(std::u16string(prefix), u"id").get(), id.get());

    Ref<XLSXSheet> sheet = XLSXSheet::Create(this, tag);
    sheet->SetRelationshipId(id.get());

    // The part itself.
    Ref<XMLDocument> document = OpenXMLHelper::CreateXMLDocument(KSTR("worksheet"));
    XMLTag* root = document->GetRootTag();
    root->SetAttribute(KSTR("xmlns"), String::Create(OpenXMLNamespaces::kSpreadsheetML).get());
    root->SetAttribute(KSTR("xmlns:r"), String::Create(OpenXMLNamespaces::kRelationships).get());
    root->CreateSubTag(KSTR("dimension"), false)->SetAttribute(KSTR("ref"), KSTR("A1"));
    root->CreateSubTag(KSTR("sheetViews"), false)
        ->CreateSubTag(KSTR("sheetView"), false)
        ->SetAttribute(KSTR("workbookViewId"), KSTR("0"));
    root->CreateSubTag(KSTR("sheetFormatPr"), false)->SetAttribute(KSTR("defaultRowHeight"), KSTR("15"));
    root->CreateSubTag(KSTR("sheetData"), false);
    XMLTag* margins = root->CreateSubTag(KSTR("pageMargins"), false);
    static constexpr std::u16string_view kMargins[][2] = { { u"left", u"0.7" }, { u"right", u"0.7" },
        { u"top", u"0.75" }, { u"bottom", u"0.75" }, { u"header", u"0.3" }, { u"footer", u"0.3" } };
    for (const auto& margin : kMargins)
        margins->SetAttribute(String::Create(margin[0]).get(), String::Create(margin[1]).get());
    sheet->SetXMLWorksheetDocument(document);

    // Content-type overrides name parts with a leading slash, while path has none.
    std::u16string partName = u"/" + std::u16string(path->View());
    contentTypes->AddPartNameOverride(String::Create(partName).get(), String::Create(kWorksheetContentType).get());
    m_pXLSXDocument->m_bContentTypesChanged = true;

    // The table is filled from the sheet count before the insertion. Inserting at 1 among three
    // sheets gives { 0, 2, 3 }.
    const uint32_t at = std::min<uint32_t>(index, static_cast<uint32_t>(m_pSheets.size()));
    std::vector<int32_t> mapping(m_pSheets.size());
    for (size_t i = 0; i < mapping.size(); ++i)
        mapping[i] = static_cast<int32_t>(i < at ? i : i + 1);
    m_pSheets.insert(m_pSheets.begin() + at, sheet);
    MarkChanged();
    // A sheet appended at the end moves no other sheet, so there is nothing to renumber.
    if (at + 1 < m_pSheets.size())
        RenumberSheets(mapping);
    return sheet.get();
}

bool XLSXWorkbook::MoveWorksheet(XLSXSheet* sheet, uint32_t index)
{
    int32_t from = FindSheetIndex(sheet);
    if (from < 0)
        return false;
    // The subtraction cannot wrap: a sheet was found, so the list is not empty.
    const uint32_t to = std::min<uint32_t>(index, static_cast<uint32_t>(m_pSheets.size() - 1));
    if (static_cast<uint32_t>(from) == to)
        return true;
    // index means the final position, counted with the sheet already taken out. Moving A to 2 in A
    // B C D leaves B C D, then B C A D, and the mapping built below is { 2, 0, 1, 3 }.
    Ref<XLSXSheet> moving = m_pSheets[from];
    std::vector<Ref<XLSXSheet>> before = m_pSheets;
    m_pSheets.erase(m_pSheets.begin() + from);
    m_pSheets.insert(m_pSheets.begin() + to, moving);

    // The element follows: before the next sheet's element, else after the
    // previous one's.
    XMLTag* tag = moving->GetSheetTag();
    XMLTag* sheets = FindRootChild(u"sheets");
    if (tag && sheets) {
        // This reference keeps the element alive between its removal and its insertion.
        Ref<XMLTag> keep(*tag);
        sheets->RemoveSubTag(tag);
        // Positions are looked up after the removal, because taking the element out shifts those
        // behind it.
        uint32_t position = sheets->GetSubTagCount();
        if (to + 1 < m_pSheets.size()) {
            int32_t at = sheets->GetSubTagIndex(m_pSheets[to + 1]->GetSheetTag());
            if (at >= 0)
                position = static_cast<uint32_t>(at);
        } else if (to > 0) {
            int32_t at = sheets->GetSubTagIndex(m_pSheets[to - 1]->GetSheetTag());
            if (at >= 0)
                position = static_cast<uint32_t>(at + 1);
        }
        sheets->InsertTag(std::move(keep), position, true);
    }
    std::vector<int32_t> mapping(before.size());
    // before still has the old order, so asking where each of its sheets is now yields the
    // old-to-new table directly.
    for (size_t i = 0; i < before.size(); ++i)
        mapping[i] = FindSheetIndex(before[i].get());
    MarkChanged();
    RenumberSheets(mapping);
    return true;
}

bool XLSXWorkbook::DeleteWorksheet(XLSXSheet* sheet)
{
    int32_t at = FindSheetIndex(sheet);
    // A workbook keeps at least one sheet.
    if (at < 0 || m_pSheets.size() < 2)
        return false;
    // Holds the sheet past its removal from m_pSheets; its relationships, path and id are still
    // needed below.
    Ref<XLSXSheet> deleted = m_pSheets[at];
    if (XMLTag* sheets = FindRootChild(u"sheets"))
        sheets->DeleteSubTag(deleted->GetSheetTag());
    m_pSheets.erase(m_pSheets.begin() + at);
    // Sized by the old count, one more than what is left. Deleting sheet 1 of three gives { 0, -1,
    // 1 }.
    std::vector<int32_t> mapping(m_pSheets.size() + 1);
    for (size_t i = 0; i < mapping.size(); ++i)
        mapping[i] = static_cast<int32_t>(i) == at ? -1
            : static_cast<int32_t>(i) > at         ? static_cast<int32_t>(i) - 1
                                                   : static_cast<int32_t>(i);
    MarkChanged();
    RenumberSheets(mapping);

    if (m_pXLSXDocument) {
        // Parts only this sheet names (comments, tables, drawings...) go
        // with it.
        std::vector<Ref<String>> ids;
        // The ids are copied out first, since removing related parts while walking the
        // relationships would change the list under the loop.
        Relationships* own = deleted->GetXLSXRelationships();
        for (uint32_t i = 0, count = own->GetCount(); i < count; ++i)
            if (String* id = own->GetRelationshipAt(i)->GetId())
                ids.push_back(id->Copy());
        for (const Ref<String>& id : ids)
            deleted->RemoveRelatedPart(id.get());
        RefPtr<String> path = deleted->GetPath();
        if (Relationships* relationships = m_pXLSXDocument->GetWorkbookRelationships()) {
            relationships->DeleteRelationship(deleted->GetRelationshipId());
            m_pXLSXDocument->m_bWorkbookRelationshipsChanged = true;
        }
        if (path) {
            m_pXLSXDocument->RemoveOverride(String::Create(u"/" + std::u16string(path->View())).get());
            m_pXLSXDocument->DropPart(path.get());
            // The part's own relationships file goes too, or it would be left describing a part
            // that is gone.
            if (RefPtr<String> rels = OpenXMLDocument::RelsNameForPart(path.get()))
                m_pXLSXDocument->DropPart(rels.get());
        }
    }
    return true;
}

bool XLSXWorkbook::RenameWorksheet(XLSXSheet* sheet, const String* name)
{
    // Checking the index first also turns away a null sheet or one from another workbook before it
    // is used.
    if (FindSheetIndex(sheet) < 0 || !IsUsableSheetName(name) || IsNameTaken(name, sheet))
        return false;
    sheet->SetName(name);
    return true;
}

void XLSXWorkbook::RenumberSheets(const std::vector<int32_t>& mapping)
{
    // Positions outside the table pass through unchanged, so a stored index that pointed at no
    // sheet stays as it is for names; views are clamped further down.
    auto mapped = [&](int32_t old) { return old >= 0 && size_t(old) < mapping.size() ? mapping[old] : old; };
    // Taken from the list as it is now, so callers must change m_pSheets before calling this.
    const int32_t last = static_cast<int32_t>(m_pSheets.size()) - 1;
    // Names local to a sheet follow it; a deleted sheet's names go.
    std::vector<Ref<XLSXDefinedName>>& names = const_cast<std::vector<Ref<XLSXDefinedName>>&>(GetDefinedNames());
    // Runs backwards so that an erase does not shift entries still to be visited. A negative local
    // id means the name belongs to the whole workbook and is left alone.
    for (size_t i = names.size(); i-- > 0;) {
        int32_t local = names[i]->GetLocalSheetId();
        if (local < 0)
            continue;
        int32_t next = mapped(local);
        if (next < 0) {
            // The element is deleted before the list entry, because its tag is reached through
            // that entry.
            if (m_pDefinedNamesTag)
                m_pDefinedNamesTag->DeleteSubTag(names[i]->GetTag());
            names.erase(names.begin() + static_cast<ptrdiff_t>(i));
        } else if (next != local) {
            names[i]->SetLocalSheetId(next);
        }
    }
    // An emptied "definedNames" element is removed, unless it still has children that are not
    // defined names. The pointer is cleared with it, as it would otherwise refer to a deleted tag.
    if (m_pDefinedNamesTag && names.empty() && m_pDefinedNamesTag->GetSubTagCount() == 0) {
        if (XMLTag* root = m_pWorkbookXML_->GetRootTag())
            root->DeleteSubTag(m_pDefinedNamesTag);
        m_pDefinedNamesTag = nullptr;
    }
    // The views stay on a sheet that exists: the active tab follows its
    // sheet, or the one that took the deleted sheet's place.
    XMLTag* bookViews = FindRootChild(u"bookViews");
    for (uint32_t i = 0, count = bookViews ? bookViews->GetSubTagCount() : 0; i < count; ++i) {
        XMLTag* view = bookViews->GetSubTag(i);
        for (std::u16string_view attribute : { u"activeTab", u"firstSheet" }) {
            int32_t value = 0;
            if (!XLSXXMLHelper::ParseInt32(XLSXXMLHelper::RawValue(*view, attribute), &value))
                continue;
            int32_t next = mapped(value);
            // For a deleted sheet the search walks down to the nearest remaining sheet before it:
            // with sheet 2 deleted, mapped(2) is -1 and mapped(1) gives 1. If sheet 0 was deleted
            // nothing is found, and the next step uses 0.
            if (next < 0) {
                next = value;
                for (int32_t j = value; j >= 0 && next < 0; --j)
                    next = mapped(j);
            }
            // Also pulls in stale values: 9 in a workbook of three sheets becomes 2. The upper
            // bound is kept at 0 or more because std::clamp needs its bounds in order.
            next = std::clamp(next < 0 ? 0 : next, 0, std::max(last, 0));
            if (next != value)
                XLSXXMLHelper::SetValue(*view, attribute, XLSXXMLHelper::Decimal(next).get());
        }
    }
}

XMLTag* XLSXWorkbook::GetFirstWorkbookView() const
{
    XMLTag* bookViews = FindRootChild(u"bookViews");
    if (!bookViews)
        return nullptr;
    for (uint32_t i = 0, count = bookViews->GetSubTagCount(); i < count; ++i)
        if (Is(*bookViews->GetSubTag(i), u"workbookView"))
            return bookViews->GetSubTag(i);
    return nullptr;
}

int32_t XLSXWorkbook::GetActiveTab() const
{
    XMLTag* view = GetFirstWorkbookView();
    if (!view)
        return 0;
    int32_t value = -1;
    // A value that is negative or not a number is answered like a missing attribute.
    if (!XLSXXMLHelper::ParseInt32(XLSXXMLHelper::RawValue(*view, u"activeTab"), &value) || value < 0)
        return -1;
    return value;
}

bool XLSXWorkbook::SetActiveTab(uint32_t index)
{
    if (index >= m_pSheets.size() || !m_pWorkbookXML_ || !m_pWorkbookXML_->GetRootTag())
        return false;
    XMLTag* view = GetFirstWorkbookView();
    if (!view) {
        XMLTag* bookViews = FindRootChild(u"bookViews");
        if (!bookViews) {
            XMLTag* root = m_pWorkbookXML_->GetRootTag();
            XMLTag* sheets = FindRootChild(u"sheets");
            // The workbook schema puts "bookViews" before "sheets", so a new one is inserted at
            // the position of "sheets", or at the end if there is none.
            int32_t at = sheets ? root->GetSubTagIndex(sheets) : -1;
            bookViews = root->CreateSubTagEx(
                NameFor(u"bookViews").get(), false, at >= 0 ? static_cast<uint32_t>(at) : root->GetSubTagCount());
        }
        view = bookViews->CreateSubTag(NameFor(u"workbookView").get(), false);
    }
    XLSXXMLHelper::SetValue(*view, u"activeTab", XLSXXMLHelper::Decimal(index).get());
    MarkChanged();
    return true;
}

const std::vector<Ref<XLSXDefinedName>>& XLSXWorkbook::GetDefinedNames()
{
    if (m_bDefinedNamesSetup)
        return m_pDefinedNames;
    // A flag records the read, not a filled list, so a workbook without names is not searched
    // again on later calls.
    m_bDefinedNamesSetup = true;
    m_pDefinedNamesTag = FindRootChild(u"definedNames");
    for (uint32_t i = 0, count = m_pDefinedNamesTag ? m_pDefinedNamesTag->GetSubTagCount() : 0; i < count; ++i) {
        XMLTag* tag = m_pDefinedNamesTag->GetSubTag(i);
        if (Is(*tag, u"definedName"))
            m_pDefinedNames.push_back(XLSXDefinedName::Create(tag));
    }
    return m_pDefinedNames;
}

void XLSXWorkbook::SetCalculateOnLoad()
{
    if (XMLTag* calcPr = FindRootChild(u"calcPr")) {
        // The comparison is with the text "1", so a value of "true" is rewritten as "1" and also
        // marks the workbook as changed.
        if (XLSXXMLHelper::RawValue(*calcPr, u"fullCalcOnLoad") != u"1") {
            calcPr->SetAttribute(KSTR("fullCalcOnLoad"), KSTR("1"));
            MarkChanged();
        }
    }
}

} // namespace kelmo

// --- The styles part and model formats as cell formats ---

namespace kelmo {

XLSXStyles* XLSXWorkbook::GetXLSXStyles()
{
    if (m_pXLSXStyles)
        return m_pXLSXStyles.get();
    m_pXLSXStyles = XLSXStyles::Create(m_pXLSXDocument);
    // Attached even when the package has no styles tree; the lists then start from a null
    // document.
    m_pXLSXStyles->Attach(m_pXLSXDocument ? m_pXLSXDocument->GetStylesXMLDocument() : nullptr);
    return m_pXLSXStyles.get();
}

void XLSXWorkbook::AlignmentFormatToXLSXXfStyle(const CellAlignmentFormat* alignment, XLSXXfStyle* xf)
{
    if (!alignment || !xf)
        return;
    // Model 0 general, 1 centre, 2 right, 3 left.
    constexpr int32_t kHorizontal[] = { 0, 2, 3, 1 };
    // The two numberings differ: model 1 (centre) becomes 2 and model 3 (left) becomes 1. Values
    // outside 0 to 3 fall back to 0, general.
    int32_t h = alignment->GetHAlign();
    xf->SetHorizontalAlignment(h >= 0 && h <= 3 ? kHorizontal[h] : 0);
    int32_t v = alignment->GetVAlign();
    // Vertical values 0 to 2 are passed on as they are, and others become 2.
    xf->SetVerticalAlignment(v >= 0 && v <= 2 ? v : 2);
    xf->SetIndent(alignment->GetIndent());
    xf->SetWrapText(alignment->GetWrap());
    // Comes last, once the setters above have put their values in place.
    xf->SyncAlignmentTagAndApply();
}

void XLSXWorkbook::ProtectionFormatToXLSXXfStyle(const CellProtectionFormat* protection, XLSXXfStyle* xf)
{
    if (!protection || !xf)
        return;
    xf->SetLocked(protection->GetLocked() ? 1 : 0);
    xf->SetHidden(protection->GetHidden() ? 1 : 0);
    xf->SyncProtectionTagAndApply();
}

int32_t XLSXWorkbook::AddXLSXCellXf(CellFormat* format)
{
    XLSXStyles* styles = GetXLSXStyles();
    if (!format)
        return -1;
    // A package without a styles part gets one for the tree the styles
    // made: the part beside the workbook part, its override and
    // relationship, so the package writes it.
    auto ensureStylesPart = [](XLSXDocument& package, XLSXStyles& styles) {
        XMLDocument* tree = styles.GetXMLDocument();
        Styles_* base = package.GetStyles();
        // Nothing to do if the package already holds this very tree, which is the usual case after
        // the first call.
        if (!tree || !base || package.GetStylesXMLDocument() == tree)
            return;
        ContentTypes* contentTypes = package.GetContentTypes();
        // A styles part already named by the content types is left in place, not doubled.
        if (!contentTypes || contentTypes->GetStylesPartName())
            return;
        std::u16string folder = u"xl/";
        if (String* mainPart = package.GetMainPartName()) {
            std::u16string_view main = OpenXMLHelper::WithoutLeadingSlash(mainPart->View());
            size_t slash = main.rfind(u'/');
            folder = slash == std::u16string_view::npos ? std::u16string() : std::u16string(main.substr(0, slash + 1));
        }
        std::u16string file = u"styles.xml";
        // Tries styles.xml, then styles2.xml, styles3.xml and so on, until the zip file has no
        // such entry.
        for (uint32_t n = 2;
             package.GetZipFile() && package.GetZipFile()->FindZippedFile(String::Create(folder + file).get()); ++n)
            file = u"styles" + std::u16string(XLSXXMLHelper::Decimal(n)->View()) + u".xml";
        Ref<String> partName = String::Create(u"/" + folder + file);
        Ref<String> contentType = String::Create(OpenXMLContentTypes::kSpreadsheetStyles);
        package.AddPartOverride(partName.get(), contentType.get());
        contentTypes->SetStyles(ContentTypePart::Create(partName, contentType));
        // From here on the package returns this tree as its own, which makes later calls stop at
        // the first test above.
        base->SetXMLDocument(tree);
        if (Relationships* relationships = package.GetWorkbookRelationships()) {
            relationships->GetOrCreateXMLDocument();
            relationships->AddRelationship(
                String::Create(OpenXMLRelationshipTypes::kStyles).get(), String::Create(file).get());
            package.m_bWorkbookRelationshipsChanged = true;
        }
    };
    uint32_t original = format->GetOriginalFormatIndex_();
    // Copying the original xf keeps what the model format does not carry. An index of 0xFFFFFFFF,
    // or one with no xf behind it, leads to a blank xf instead.
    XLSXXfStyle* base = original != 0xFFFFFFFF ? styles->GetXLSXCellXf(original) : nullptr;
    XLSXXfStyle* xf = base ? styles->CopyXLSXCellXf(base) : styles->CreateXLSXCellXf();
    Ref<XLSXXfStyle> protect(*xf);
    // The new xf was just added at the end of the list, so its index is the size less one.
    int32_t index = static_cast<int32_t>(styles->GetXLSXCellXfs().size()) - 1;
    // Must follow the creation of the xf, since in a package without styles that is what starts
    // the tree to be attached.
    if (m_pXLSXDocument)
        ensureStylesPart(*m_pXLSXDocument, *styles);

    if (CellNumberFormat* number = format->GetNumberFormat()) {
        int32_t id = number->GetXLSXFormatId_();
        // 0xFFFF marks a component that has no id yet. Display type 0 takes format id 0 without a
        // search; a negative result is neither cached nor applied, so the xf keeps the number
        // format it started with.
        if (id == 0xFFFF) {
            id = number->GetDisplayType() == 0 ? 0 : styles->GetOrCreateXLSXNumFmtStyle(number->GetCustomType());
            if (id >= 0)
                number->SetXLSXFormatId_(id);
        }
        if (id >= 0)
            xf->SetNumberFormatId(id);
    }
    CellFontFormat* font = format->GetFontFormat();
    // A font that does not count as non-standard leaves the xf's font id as the copied or blank xf
    // had it.
    if (font && font->IsNonStandardFont()) {
        int32_t id = font->GetXLSXFormatId_();
        if (id == 0xFFFF) {
            Ref<XLSXFontStyle> detached = XLSXFontStyle::Create(*font);
            // The detached style serves for comparison, and a copy joins the list just when no
            // equal font is found. Fills and borders below follow the same pattern, so equal ones
            // share an entry.
            id = styles->FindXLSXFontStyle(detached.get());
            if (id < 0) {
                styles->CopyXLSXFontStyle(detached.get());
                id = static_cast<int32_t>(styles->GetXLSXFontStyles().size()) - 1;
            }
            font->SetXLSXFormatId_(id);
        }
        xf->SetFontId(id);
    }
    // A gradient fill is written as a "gradientFill" like any other fill.
    if (CellFillFormat* fill = format->GetFillFormat()) {
        int32_t id = fill->GetXLSXFormatId_();
        if (id == 0xFFFF) {
            Ref<XLSXFillStyle> detached = XLSXFillStyle::Create(*fill);
            id = styles->FindXLSXFillStyle(detached.get());
            if (id < 0) {
                styles->CopyXLSXFillStyle(detached.get());
                id = static_cast<int32_t>(styles->GetXLSXFillStyles().size()) - 1;
            }
            fill->SetXLSXFormatId_(id);
        }
        xf->SetFillId(id);
    }
    if (CellBorderFormat* border = format->GetBorderFormat()) {
        int32_t id = border->GetXLSXFormatId_();
        if (id == 0xFFFF) {
            Ref<XLSXBorderStyle> detached = XLSXBorderStyle::Create(*border);
            id = styles->FindXLSXBorderStyle(detached.get());
            if (id < 0) {
                styles->CopyXLSXBorderStyle(detached.get());
                id = static_cast<int32_t>(styles->GetXLSXBorderStyles().size()) - 1;
            }
            border->SetXLSXFormatId_(id);
        }
        xf->SetBorderId(id);
    }
    // Both helpers return at once for a null component, so an xf copied from an original keeps its
    // own alignment or protection in that case.
    AlignmentFormatToXLSXXfStyle(format->GetAlignmentFormat(), xf);
    ProtectionFormatToXLSXXfStyle(format->GetProtectionFormat(), xf);
    return index;
}

} // namespace kelmo

// --- end of the styles block ---
