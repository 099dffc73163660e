/*
 * Holds one worksheet in two forms at once: an XML tree of the part, and its rows, which stay as
 * text until an edit or a caller needs their elements. SetupXMLWorksheetDocument loads both; row,
 * column and cell records are then made on first use over whichever form is current. BindRow gives
 * one row its element and BindSheetData turns the rest into elements, after which the text is
 * gone. Results kept for cells still in text are keyed by text offset, and WriteWorksheet merges
 * them into the rows as it streams them. Column edits go through NormalizeCols first, because
 * later steps use a column record's index as its element's index. Lazy indexes are dropped or
 * updated by the edits that touch them.
 */
#include "Engine/XLSX/XLSXSheet.h"

#include "Engine/Base/Drawing/FontDescription.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLWriter.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"
#include "Engine/XLSX/XLSXDocument.h"
#include "Engine/XLSX/XLSXLimits.h"
#include "Engine/XLSX/XLSXReferences.h"
#include "Engine/XLSX/XLSXWorkbook.h"
#include "Engine/XLSX/XLSXXMLHelper.h"
#include "Platform/Foundation/Exception.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace kelmo {

namespace {

// The children of "worksheet" in the order the schema gives them; a new
// element goes before the first present one that comes after it.
constexpr std::u16string_view kWorksheetOrder[] = { u"sheetPr", u"dimension", u"sheetViews", u"sheetFormatPr", u"cols",
    u"sheetData", u"sheetCalcPr", u"sheetProtection", u"protectedRanges", u"scenarios", u"autoFilter", u"sortState",
    u"dataConsolidate", u"customSheetViews", u"mergeCells", u"phoneticPr", u"conditionalFormatting", u"dataValidations",
    u"hyperlinks", u"printOptions", u"pageMargins", u"pageSetup", u"headerFooter", u"rowBreaks", u"colBreaks",
    u"customProperties", u"cellWatches", u"ignoredErrors", u"smartTags", u"drawing", u"legacyDrawing",
    u"legacyDrawingHF", u"drawingHF", u"picture", u"oleObjects", u"controls", u"webPublishItems", u"tableParts",
    u"extLst" };

// Gives -1 for a name outside the list. CreateRootChildInOrder relies on that: an unknown sibling
// compares below every listed name and so does not attract a new element in front of it.
int32_t OrderOf(std::u16string_view local)
{
    for (size_t i = 0; i < std::size(kWorksheetOrder); ++i)
        if (kWorksheetOrder[i] == local)
            return static_cast<int32_t>(i);
    return -1;
}

// Gives zero-based corners in ascending order, whichever way the text has them: "C5:A1" comes out
// as columns 0 to 2 and rows 0 to 4. Callers compare against the corners without checking their
// order again. Empty or unreadable text gives false.
bool RangeOf(std::u16string_view text, int32_t* column1, int32_t* row1, int32_t* column2, int32_t* row2)
{
    if (text.empty())
        return false;
    Ref<String> range = String::Create(text);
    if (!SpreadsheetBaseHelper::GetRangeIndexes(range.get(), column1, row1, column2, row2))
        return false;
    if (*column1 > *column2)
        std::swap(*column1, *column2);
    if (*row1 > *row2)
        std::swap(*row1, *row2);
    return true;
}

} // namespace

// The relationship id is not read here; it comes through SetRelationshipId, and until then GetPath
// has no id to look the part up by. Without a tag the four fields stay null.
XLSXSheet::XLSXSheet(XLSXWorkbook* workbook, XMLTag* sheetTag) : m_pXLSXWorkbook(workbook), m_pXMLSheetTag(sheetTag)
{
    if (!sheetTag)
        return;
    m_psName = XLSXXMLHelper::DecodedValue(*sheetTag, u"name");
    m_psSheetId = XLSXXMLHelper::DecodedValue(*sheetTag, u"sheetId");
    m_psType = XLSXXMLHelper::DecodedValue(*sheetTag, u"type");
    m_psState = XLSXXMLHelper::DecodedValue(*sheetTag, u"state");
}

// The name is copied, so a later change to the caller's string does not reach the sheet. A null
// name takes the attribute off the workbook's element. The loop at the end covers the other sheets
// as well as this one, since a formula anywhere in the workbook may name this sheet.
void XLSXSheet::SetName(const String* name)
{
    m_psName = name ? RefPtr<String>(name->Copy()) : nullptr;
    if (m_pXMLSheetTag)
        XLSXXMLHelper::SetValue(*m_pXMLSheetTag, u"name", name);
    m_pXLSXWorkbook->MarkChanged();
    // Formulas are indexed by the sheet names they read.
    for (uint32_t i = 0; i < m_pXLSXWorkbook->GetSheetCount(); ++i)
        if (XLSXSheet* sheet = m_pXLSXWorkbook->PeekSheet(i))
            sheet->ForgetFormulaIndex();
}

void XLSXSheet::SetRelationshipId(const String* id)
{
    m_psId = id ? RefPtr<String>(id->Copy()) : nullptr;
}

void XLSXSheet::SetSheetId(const String* id)
{
    m_psSheetId = id ? RefPtr<String>(id->Copy()) : nullptr;
}

// The name is worked out again on each call from the relationship id, so it follows a change of
// id. Null means there is no package, no relationship list or no relationship with the id, or that
// the target names no part; callers treat null as a sheet without a part.
RefPtr<String> XLSXSheet::GetPath() const
{
    XLSXDocument* package = m_pXLSXWorkbook->GetDocument();
    Relationships* relationships = package ? package->GetWorkbookRelationships() : nullptr;
    Relationship* relationship = relationships ? relationships->FindRelationshipForID(m_psId.get()) : nullptr;
    if (!relationship)
        return nullptr;
    return OpenXMLDocument::ResolveTarget(package->GetMainPartName(), *relationship);
}

// Loads the part once. The decoded text is split into the rows and a skeleton, which is the same
// document with an empty "sheetData"; the skeleton is parsed and the rows stay text. When the
// split fails, the skeleton does not parse or a prefix is not accounted for, the whole text is
// parsed instead and m_pSheetData stays null, which is how the other methods tell the two forms
// apart.
bool XLSXSheet::SetupXMLWorksheetDocument()
{
    if (m_pXMLWorksheetDocument_)
        return true;
    if (m_bLoadTried)
        return false;
    // Set before the first thing that can fail: a missing or unreadable part gives false on later
    // calls without being read again.
    m_bLoadTried = true;
    RefPtr<String> path = GetPath();
    XLSXDocument* package = m_pXLSXWorkbook->GetDocument();
    if (!path || !package)
        return false;
    RefPtr<Data> bytes = package->GetZippedFileBytes(path.get());
    if (!bytes)
        return false;
    Ref<XMLParserOptions> options = package->GetPartParserOptions();
    ByteBlock text;
    uint32_t units = 0;
    const bool decoded = XMLHelper::DecodeXMLData(bytes->Bytes(), bytes->Length(), *options, text, units);
    // The undecoded bytes are not needed past this point; this reference goes before the split and
    // the parse so that the two forms are not held together through them.
    bytes = nullptr;
    if (!decoded)
        return false;
    ByteBlock skeleton;
    uint32_t skeletonUnits = 0;
    RefPtr<XLSXSheetData> rows = XLSXSheetData::Split(text, units, skeleton, skeletonUnits);
    RefPtr<XMLDocument> document;
    if (rows) {
        document = XMLHelper::ParseXMLBlock(std::move(skeleton), skeletonUnits, *options);
        // The skeleton's parse did not see the rows, so a prefix used in them and declared nowhere
        // would go unnoticed. The check stands in for what a parse of the whole part would have
        // found.
        if (document && !PrefixesDeclared(*document, *rows))
            document = nullptr;
        // Anything the split cannot vouch for is read whole, as it reads.
        if (!document) {
            text = rows->TakeText();
            rows = nullptr;
        }
    }
    if (!document)
        document = XMLHelper::ParseXMLBlock(std::move(text), units, *options);
    if (!document)
        return false;
    // The rows are only scanned until they bind: their element is kept in
    // its smaller form, the rest of the decoded part let go.
    if (rows && !rows->Narrow())
        EngineException::RaiseOutOfMemory();
    // The members are set when nothing further can send the load back to the whole parse.
    // SetupNamespace comes last because it reads the root of the document just stored.
    m_pXMLWorksheetDocument_ = std::move(document);
    m_pSheetData = std::move(rows);
    SetupNamespace();
    return true;
}

// Tells whether the rows may be kept apart from the document they came from. False is not an
// error: the caller takes the text back and parses the part whole.
bool XLSXSheet::PrefixesDeclared(const XMLDocument& document, const XLSXSheetData& rows)
{
    XMLTag* root = document.GetRootTag();
    if (!root || !root->HasName())
        return false;
    XMLTag* sheetData = nullptr;
    for (uint32_t i = 0, count = root->GetSubTagCount(); i < count && !sheetData; ++i)
        if (XMLNamespaceScope::LocalName(root->GetSubTag(i)->NameView()) == u"sheetData")
            sheetData = root->GetSubTag(i);
    // The rows are matched unprefixed: the root's default namespace must
    // be the main one, and no declaration on "sheetData" may change it.
    if (!sheetData || sheetData->NameView() != u"sheetData" || XMLNamespaceScope::Prefix(root->NameView()) != u""
        || !XLSXXMLHelper::IsSpreadsheetML(XLSXXMLHelper::RawValue(*root, u"xmlns"))
        || XLSXXMLHelper::FindAttribute(*sheetData, u"xmlns"))
        return false;
    // A row attribute such as "x14ac:dyDescent" needs "xmlns:x14ac" on the root or on "sheetData",
    // the two elements around the rows. Either place will do.
    for (const std::u16string& prefix : rows.GetAttributePrefixes()) {
        const std::u16string declaration = u"xmlns:" + prefix;
        if (!XLSXXMLHelper::FindAttribute(*root, declaration) && !XLSXXMLHelper::FindAttribute(*sheetData, declaration))
            return false;
    }
    return true;
}

// For callers that walk or edit the tree themselves: without the binding they would find
// "sheetData" empty. The call ends the text form for good, so code that needs the root's other
// children alone does better with FindRootChild.
XMLDocument* XLSXSheet::GetWholeXMLWorksheetDocument()
{
    BindSheetData();
    return m_pXMLWorksheetDocument_.get();
}

// The space setting is the package's own, so a row parsed by itself keeps or drops white space as
// the package asks for its parts.
Ref<XMLParserOptions> XLSXSheet::RowParserOptions() const
{
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    options->m_bDefaultPreserveSpaces = m_pXLSXWorkbook->GetDocument()->GetPreserveWhitespace();
    // The rows alone: prefixes declared on the root are unknown to them.
    options->m_bStrict = false;
    return options;
}

// Ends the text form. The rows' text is parsed as one element, which replaces the empty
// "sheetData" of the skeleton; rows bound earlier by BindRow are put back over their fresh copies;
// then each row record is given its element. A count that does not agree raises a read error,
// because a record paired with the wrong element would send edits to another row.
void XLSXSheet::BindSheetData()
{
    if (!m_pSheetData)
        return;
    Ref<XMLParserOptions> options = RowParserOptions();
    // Both members are emptied before any work. From here on the sheet counts as bound, so a call
    // that comes back into this method or into BindRow while records are being bound returns at
    // once.
    RefPtr<XLSXSheetData> done = std::move(m_pSheetData);
    std::map<uint32_t, Ref<XMLTag>> apart = std::move(m_boundRows);
    m_boundRows.clear();
    const size_t textRows = done->GetRows().size();
    uint32_t units = 0;
    ByteBlock element = done->TakeElementText(units);
    if (!element.Bytes())
        EngineException::RaiseOutOfMemory();
    RefPtr<XMLDocument> parsed = XMLHelper::ParseXMLBlock(std::move(element), units, *options);
    XMLTag* rowsTag = parsed ? parsed->GetRootTag() : nullptr;
    XMLTag* root = m_pXMLWorksheetDocument_->GetRootTag();
    XMLTag* empty = FindRootChild(u"sheetData");
    const int32_t index = empty ? root->GetSubTagIndex(empty) : -1;
    if (!rowsTag || index < 0)
        EngineException::RaiseReadError();
    // The parsed element goes in at the empty one's index, which pushes the empty one behind it,
    // and that one is then deleted. The position among the root's children is therefore unchanged.
    // The cached tag is set here since an earlier one would name the deleted element.
    root->InsertTag(Ref<XMLTag>(*rowsTag), uint32_t(index), true);
    root->DeleteSubTag(empty);
    m_pXMLSheetDataTag = rowsTag;
    // Rows bound on their own keep their elements (and any edit in them):
    // each takes the place of its freshly parsed copy.
    uint32_t part = 0;
    std::vector<bool> kept;
    for (uint32_t i = 0, count = rowsTag->GetSubTagCount(); i < count; ++i) {
        if (!Is(*rowsTag->GetSubTag(i), u"row"))
            continue;
        // The map is keyed by a row's place among the rows of the text, so part counts "row"
        // elements and not children. Inserting at i and deleting at i + 1 leaves the child count
        // as it was, which keeps the loop's count valid. kept remembers, row by row, which ones
        // were swapped in.
        auto found = apart.find(part++);
        const bool replaced = found != apart.end();
        if (replaced) {
            rowsTag->InsertTag(Ref<XMLTag>(found->second), i, true);
            rowsTag->DeleteSubTagAtIndex(i + 1);
        }
        kept.push_back(replaced);
    }
    if (part != textRows)
        EngineException::RaiseReadError();
    if (!m_bRowsSetup) {
        ForgetKeptResults();
        return;
    }
    // The records were made from the text in part order by the same rule.
    size_t next = 0;
    int64_t previous = -1;
    part = 0;
    for (uint32_t i = 0, count = rowsTag->GetSubTagCount(); i < count; ++i) {
        XMLTag* tag = rowsTag->GetSubTag(i);
        if (!Is(*tag, u"row"))
            continue;
        // Records and elements are paired by walking both in part order. A row beyond the last
        // sheet row has no record, so it is passed over without using one up, yet it still sets
        // previous, just as in GetXLSXRows. No other records can be in the list, because
        // CreateXLSXRow binds the sheet before it adds one.
        const int64_t row = RowIndexOf(XLSXXMLHelper::RawValue(*tag, u"r"), previous);
        previous = row;
        const bool wasApart = kept[part++];
        if (row >= XLSXLimits::kMaxRows)
            continue;
        if (next >= m_pXLSXRows.size())
            EngineException::RaiseReadError();
        XLSXRow& record = *m_pXLSXRows[next++];
        // A row bound on its own already has its element, possibly edited; it is checked and not
        // bound a second time.
        if (!wasApart)
            record.BindXMLRowTag(tag);
        else if (record.GetXMLRowTag() != tag)
            EngineException::RaiseReadError();
    }
    if (next != m_pXLSXRows.size())
        EngineException::RaiseReadError();
    // Every kept result went into its cell's element with its row.
    ForgetKeptResults();
}

// Swapping with empty containers gives the memory back, which clear() need not do. The sorted
// count has to return to 0 with the list, as it is used as an index into it.
void XLSXSheet::ForgetKeptResults()
{
    std::deque<StoredResult>().swap(m_keptResults);
    std::vector<Ref<String>>().swap(m_keptTexts);
    m_keptSorted = 0;
}

// The inverse of the packing in KeepFormulaResult: with hasText set, number is not a value but an
// index into m_keptTexts.
XLSXSheet::KeptFormulaResult XLSXSheet::Given(const StoredResult& stored) const
{
    KeptFormulaResult given;
    given.offset = stored.offset;
    given.type = stored.type;
    given.typeChanged = stored.typeChanged;
    if (stored.hasText)
        given.text = m_keptTexts[size_t(stored.number)];
    else
        given.number = stored.number;
    return given;
}

// Stores a formula result for a cell whose row is still text, under the cell's offset. With
// replace, a result already held for that offset is overwritten in place, which cannot disturb the
// order; otherwise, or when none is found, it goes to the end of the list.
void XLSXSheet::KeepFormulaResult(KeptFormulaResult&& result, bool replace)
{
    StoredResult stored;
    stored.offset = result.offset;
    stored.type = result.type;
    stored.typeChanged = result.typeChanged;
    stored.number = result.number;
    if (result.text) {
        stored.hasText = true;
        stored.number = double(m_keptTexts.size());
        m_keptTexts.push_back(Ref<String>(*result.text));
    }
    if (replace) {
        if (StoredResult* found = FindKeptResult(result.offset)) {
            // Once a result has changed the cell's type, the mark stays through later results,
            // because the text still shows the type from before the first of them.
            stored.typeChanged = stored.typeChanged || found->typeChanged;
            *found = stored;
            return;
        }
    }
    // m_keptSorted is the length of the sorted front part. Results arriving at 10, 20, 30 keep the
    // whole list sorted, with a count of 3; one at 15 is then appended and the count stays 3, as
    // it does for later ones until SortKeptResults runs. Work in part order thus does without a
    // sort.
    const bool inOrder = m_keptSorted == m_keptResults.size()
        && (m_keptResults.empty() || m_keptResults.back().offset < stored.offset);
    m_keptResults.push_back(stored);
    if (inOrder)
        m_keptSorted = m_keptResults.size();
}

// Moves entries about, so a pointer from an earlier FindKeptResult may name another result
// afterwards. The callers here use such a pointer at once and do not hold it.
void XLSXSheet::SortKeptResults()
{
    if (m_keptSorted == m_keptResults.size())
        return;
    // Only the results given since the last sort are sorted, then merged
    // with the rest (a buffer the size of the newer ones at most).
    auto before = [](const StoredResult& a, const StoredResult& b) { return a.offset < b.offset; };
    const auto middle = m_keptResults.begin() + std::ptrdiff_t(m_keptSorted);
    std::sort(middle, m_keptResults.end(), before);
    std::inplace_merge(m_keptResults.begin(), middle, m_keptResults.end(), before);
    m_keptSorted = m_keptResults.size();
}

XLSXSheet::StoredResult* XLSXSheet::FindKeptResult(uint32_t offset)
{
    // A result given again is most often one of the last few given: those
    // are looked at first, so that results given out of the part's order
    // and then again do not sort the whole list each time. Offsets are
    // unique among the kept results.
    constexpr size_t kRecent = 16;
    const size_t unsorted = m_keptResults.size() - m_keptSorted;
    // Looks from the newest back. With 5 unsorted entries, all 5 are seen here and the binary
    // search below covers the rest. With 20, the first 16 seen may miss it, so the list is sorted
    // and the search covers everything. A taken result counts as not found in both searches.
    for (size_t back = 1; back <= std::min(unsorted, kRecent); ++back) {
        StoredResult& kept = m_keptResults[m_keptResults.size() - back];
        if (kept.offset == offset)
            return kept.type != kTakenResult ? &kept : nullptr;
    }
    if (unsorted > kRecent)
        SortKeptResults();
    const auto end = m_keptResults.begin() + std::ptrdiff_t(m_keptSorted);
    auto found = std::lower_bound(
        m_keptResults.begin(), end, offset, [](const StoredResult& kept, uint32_t at) { return kept.offset < at; });
    return found != end && found->offset == offset && found->type != kTakenResult ? &*found : nullptr;
}

// Hands a kept result over to the caller, once: the second call for the same offset gives false.
// The copy is made before the type is overwritten with the taken mark, since the type is part of
// the result.
bool XLSXSheet::TakeKeptFormulaResult(uint32_t offset, KeptFormulaResult& result)
{
    StoredResult* found = FindKeptResult(offset);
    if (!found)
        return false;
    result = Given(*found);
    // Left in place, so that binding every row stays one search a cell.
    found->type = kTakenResult;
    return true;
}

Ref<String> XLSXSheet::KeptResultValue(const KeptFormulaResult& result)
{
    return result.text ? Ref<String>(*result.text) : XLSXXMLHelper::Real(result.number);
}

// Writes the kept results of one row into its freshly parsed element. The cursor is shared by the
// rows of one save and moves forward alone, so the results must be sorted and the rows given in
// text order. The list itself is not changed, so a later save finds the results again.
void XLSXSheet::PutKeptResults(XMLTag& row, XLSXSheetData::Span span, size_t& cursor) const
{
    const uint32_t end = span.offset + span.length;
    // Passes over results that belong to text before this row, such as those of rows bound on
    // their own, for which this method is not called.
    while (cursor < m_keptResults.size() && m_keptResults[cursor].offset < span.offset)
        ++cursor;
    if (cursor >= m_keptResults.size() || m_keptResults[cursor].offset >= end)
        return;
    // The row's "c" elements in the text and in its parsed element are the
    // same ones in the same order.
    XLSXTextView text = m_pSheetData->View(span);
    size_t position = 0;
    XLSXTextView child;
    uint32_t element = 0;
    while (cursor < m_keptResults.size() && m_keptResults[cursor].offset < end
        && XLSXSheetData::NextChild(text, position, child)) {
        // Text and element are stepped together, one "c" at a time. The element's step is taken
        // even for a cell without a result; otherwise the next result would land in the wrong
        // cell.
        if (XLSXSheetData::Name(child) != u"c")
            continue;
        const uint32_t at = m_pSheetData->SpanOf(child).offset;
        while (element < row.GetSubTagCount() && !Is(*row.GetSubTag(element), u"c"))
            ++element;
        if (element >= row.GetSubTagCount())
            EngineException::RaiseReadError();
        XMLTag& cell = *row.GetSubTag(element++);
        const StoredResult& stored = m_keptResults[cursor];
        if (stored.offset != at)
            continue;
        // The cursor moves before the taken check, so a taken entry is stepped past and cannot
        // hold up the results after it.
        ++cursor;
        if (stored.type == kTakenResult)
            continue;
        const KeptFormulaResult kept = Given(stored);
        XLSXCell::PutFormulaResult(cell, *this, kept.type, kept.typeChanged, *KeptResultValue(kept));
    }
}

// Finds a row's place among the text rows by its offset; the spans are in ascending order, as a
// binary search needs. An offset that is not exactly the start of a span raises a read error, as
// the record would then not come from this text.
uint32_t XLSXSheet::TextRowIndexOf(const XLSXRow& row) const
{
    const std::vector<XLSXSheetData::Span>& rows = m_pSheetData->GetRows();
    auto found = std::lower_bound(rows.begin(), rows.end(), row.GetTextOffset(),
        [](const XLSXSheetData::Span& span, uint32_t offset) { return span.offset < offset; });
    if (found == rows.end() || found->offset != row.GetTextOffset())
        EngineException::RaiseReadError();
    return uint32_t(found - rows.begin());
}

// Parses the rows from first up to but not including last, which must be greater than first. The
// rows come back as the children of a wrapper element in a document of their own; the sheet's tree
// and its kept text are not touched.
RefPtr<XMLDocument> XLSXSheet::ParseTextRows(uint32_t first, uint32_t last) const
{
    // A copy of the rows' text inside a wrapper: the kept text stays whole
    // for the rows not asked for.
    const std::vector<XLSXSheetData::Span>& rows = m_pSheetData->GetRows();
    const uint32_t begin = rows[first].offset;
    const uint32_t end = rows[last - 1].offset + rows[last - 1].length;
    static constexpr std::u16string_view kOpen = u"<rows>";
    static constexpr std::u16string_view kClose = u"</rows>";
    // The room is counted in the rows' stored length plus 6 and 7 units for the wrapper's two
    // tags. The decoded text can be shorter, as an accented letter of two UTF-8 bytes becomes one
    // unit, so the closing tag is placed after the decoded count and not after the reserved one.
    const size_t units = kOpen.size() + (end - begin) + kClose.size();
    ByteBlock block = ByteBlock::Allocate((units + 1) * sizeof(char16_t));
    if (!block.Bytes())
        EngineException::RaiseOutOfMemory();
    auto* out = reinterpret_cast<char16_t*>(block.Bytes());
    std::copy(kOpen.begin(), kOpen.end(), out);
    // A UTF-8 byte is at most one unit: the rows' UTF-16 fits their length.
    const int64_t decoded = m_pSheetData->DecodeInto({ begin, end - begin }, out + kOpen.size());
    if (decoded < 0)
        EngineException::RaiseReadError();
    std::copy(kClose.begin(), kClose.end(), out + kOpen.size() + size_t(decoded));
    const size_t written = kOpen.size() + size_t(decoded) + kClose.size();
    Ref<XMLParserOptions> options = RowParserOptions();
    RefPtr<XMLDocument> parsed = XMLHelper::ParseXMLBlock(std::move(block), uint32_t(written), *options);
    // The text passed the same reader when the part was opened.
    if (!parsed || !parsed->GetRootTag() || parsed->GetRootTag()->GetSubTagCount() != last - first)
        EngineException::RaiseReadError();
    return parsed;
}

// Gives one row its element while the others stay text. m_boundRows owns the element and the
// record borrows it, so the entry must stay until BindSheetData moves it into the tree. A sheet
// that is already bound needs nothing here.
void XLSXSheet::BindRow(XLSXRow& row)
{
    if (!m_pSheetData)
        return;
    // Each row apart costs a small tree of its own; many edited rows are
    // cheaper bound in one.
    if (m_boundRows.size() >= kMaxRowsBoundApart) {
        // The whole binding covers this row too, since its record is among those that are given an
        // element there.
        BindSheetData();
        return;
    }
    const uint32_t part = TextRowIndexOf(row);
    auto found = m_boundRows.find(part);
    if (found == m_boundRows.end()) {
        RefPtr<XMLDocument> parsed = ParseTextRows(part, part + 1);
        XMLTag* wrapper = parsed->GetRootTag();
        // The row is taken out of its wrapper and held by a reference of its own, because the
        // small document it was parsed in ends with this block.
        RefPtr<XMLTag> tag = wrapper->RemoveSubTag(wrapper->GetSubTag(0));
        found = m_boundRows.emplace(part, Ref<XMLTag>(*tag)).first;
    }
    row.BindXMLRowTag(found->second.get());
}

// Writes the part without binding it. A sheet with no text rows is written straight from its tree.
// Otherwise the skeleton is written and the content callback fills in "sheetData": rows bound on
// their own come from their elements, the others are parsed in short runs, given their kept
// results and dropped after writing. The sheet stays in the text form, so it can be edited and
// saved again.
bool XLSXSheet::WriteWorksheet(BaseBinaryOutputStream& stream)
{
    if (!SetupXMLWorksheetDocument())
        return false;
    if (!m_pSheetData)
        return m_pXMLWorksheetDocument_->WriteToStream(stream, 2);
    XMLTag* sheetData = FindRootChild(u"sheetData");
    if (!sheetData)
        return false;
    // PutKeptResults goes through the list with one forward cursor, which needs it in offset
    // order.
    SortKeptResults();
    const XLSXSheetData& text = *m_pSheetData;
    const std::vector<XLSXSheetData::Span>& rows = text.GetRows();
    // White space between rows is kept by a reader that keeps spaces, so it
    // goes out as it stood.
    const bool spaces = m_pXLSXWorkbook->GetDocument()->GetPreserveWhitespace();
    XLSXTextView element = text.GetElementText();
    // The span between the end of the start tag and the beginning of the end tag, as offsets in
    // the kept text; it bounds the white space before the first row and after the last.
    const uint32_t contentBegin = text.SpanOf(element).offset + uint32_t(element.find(u'>')) + 1;
    const uint32_t contentEnd = text.SpanOf(element).offset + uint32_t(element.rfind(u'<'));
    // Only white space lies between rows.
    auto source = [&](XMLWriter& writer, uint32_t from, uint32_t to) {
        XLSXWideRoom room;
        return writer.WriteSourceText(text.View({ from, to - from }).Wide(room));
    };
    auto content = [&](XMLWriter& writer) {
        uint32_t at = contentBegin;
        // Writes one row with the white space that stood before it. at is the end of the last row
        // written, whether that came from text or from an element, so the gap is measured in the
        // old text even around edited rows.
        auto put = [&](uint32_t part, const XMLTag& tag) {
            if (spaces && rows[part].offset > at && !source(writer, at, rows[part].offset))
                return false;
            at = rows[part].offset + rows[part].length;
            return writer.WriteTag(tag, 2);
        };
        size_t cursor = 0;
        for (uint32_t part = 0; part < rows.size();) {
            if (auto found = m_boundRows.find(part); found != m_boundRows.end()) {
                if (!put(part, *found->second))
                    return false;
                ++part;
                continue;
            }
            // A run of rows still kept as text, parsed a piece at a time.
            uint32_t last = part;
            // units starts at 0 and the current row is known not to be in the map, so a run takes
            // in at least this row and the outer loop moves on. The limit is tested before a row
            // is added, so a run can go past it by part of its last row. A row bound on its own
            // ends the run, which keeps the order.
            for (size_t units = 0; last < rows.size() && units < kWriteRunUnits && !m_boundRows.count(last); ++last)
                units += rows[last].length;
            RefPtr<XMLDocument> parsed = ParseTextRows(part, last);
            const XMLTag& run = *parsed->GetRootTag();
            for (uint32_t i = 0; part < last; ++i, ++part) {
                XMLTag& row = *run.GetSubTag(i);
                PutKeptResults(row, rows[part], cursor);
                if (!put(part, row))
                    return false;
            }
        }
        return !spaces || contentEnd <= at || source(writer, at, contentEnd);
    };
    XMLWriter writer(stream);
    writer.SetContentWriter(sheetData, content);
    return writer.WriteDocument(*m_pXMLWorksheetDocument_, 2);
}

// Turns the one-based "r" into a zero-based index: "5" gives 4, and a following row without "r"
// gives 5. With previous at -1 the first row becomes 0. A value of "0" or one that does not parse
// counts as missing. The result can lie past the last sheet row, so callers test it against
// kMaxRows; the wide type keeps a long run of such rows from overflowing.
int64_t XLSXSheet::RowIndexOf(XLSXTextView r, int64_t previous)
{
    int64_t number = 0;
    XLSXWideRoom room;
    // Without a usable "r" a row follows the one before it.
    return XLSXXMLHelper::ParseUnsigned(r.Wide(room), XLSXLimits::kMaxRows, &number) && number >= 1 ? number - 1
                                                                                                    : previous + 1;
}

// Replaces the tree with one made by the caller. Text rows and kept results go first, as their
// offsets belong to the old part's text. Marking the load as tried states that the sheet's
// document is settled, and the change flag lets the new tree count as an edit.
void XLSXSheet::SetXMLWorksheetDocument(Ref<XMLDocument> document)
{
    m_pSheetData = nullptr;
    ForgetKeptResults();
    m_pXMLWorksheetDocument_ = std::move(document);
    m_bLoadTried = true;
    m_bChanged = true;
    SetupNamespace();
}

// Takes the namespace and prefix from the root. Is matches elements against the document's own
// namespace; when that is not a spreadsheet one, the main one is used, so foreign elements do not
// pass. With a root named "x:worksheet", NameFor makes a new row "x:row", in line with its
// neighbours.
void XLSXSheet::SetupNamespace()
{
    XMLTag* root = m_pXMLWorksheetDocument_->GetRootTag();
    if (!root || !root->HasName())
        return;
    std::u16string_view uri = m_scope.NamespaceOf(*root);
    m_uri
        = XLSXXMLHelper::IsSpreadsheetML(uri) ? std::u16string(uri) : std::u16string(OpenXMLNamespaces::kSpreadsheetML);
    m_prefix = std::u16string(XMLNamespaceScope::Prefix(root->NameView()));
    m_scope.Enter(*root);
}

// The type from the workbook's element, when there is one, answers without loading the part.
// Otherwise the part is loaded and the root element decides; a part that cannot be read is no
// worksheet.
bool XLSXSheet::IsWorksheet()
{
    if (m_psType && !m_psType->IsEmpty())
        return m_psType->View() == u"worksheet";
    if (!SetupXMLWorksheetDocument())
        return false;
    XMLTag* root = m_pXMLWorksheetDocument_->GetRootTag();
    return root && Is(*root, u"worksheet");
}

// The local name is compared first, which spares the namespace lookup for elements that differ
// there already. Both must match, so an extension element with a familiar local name is not taken
// for a sheet element.
bool XLSXSheet::Is(const XMLTag& tag, std::u16string_view local) const
{
    return XMLNamespaceScope::LocalName(tag.NameView()) == local && m_scope.NameIs(tag, m_uri, local);
}

Ref<String> XLSXSheet::NameFor(std::u16string_view local) const
{
    return XLSXXMLHelper::QualifiedName(m_prefix, local);
}

// Looks at what is loaded and does not load the part itself: before SetupXMLWorksheetDocument it
// gives null, as it does for a missing child. In the text form, the "sheetData" it finds is the
// skeleton's empty one.
XMLTag* XLSXSheet::FindRootChild(std::u16string_view local) const
{
    XMLTag* root = m_pXMLWorksheetDocument_ ? m_pXMLWorksheetDocument_->GetRootTag() : nullptr;
    if (!root)
        return nullptr;
    for (uint32_t i = 0, count = root->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = root->GetSubTag(i);
        if (Is(*child, local))
            return child;
    }
    return nullptr;
}

// Adds a child at its schema place; the document must be loaded and have a root. In a sheet with
// "sheetFormatPr" and "sheetData", a new "cols" goes in before "sheetData". Children of other
// namespaces or with unlisted names are stepped over, and with no later sibling the element goes
// last. It does not look for an existing child, so callers search first.
XMLTag* XLSXSheet::CreateRootChildInOrder(std::u16string_view local)
{
    XMLTag* root = m_pXMLWorksheetDocument_->GetRootTag();
    const int32_t order = OrderOf(local);
    uint32_t position = root->GetSubTagCount();
    for (uint32_t i = 0, count = root->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = root->GetSubTag(i);
        std::u16string_view childLocal = XMLNamespaceScope::LocalName(child->NameView());
        if (Is(*child, childLocal) && OrderOf(childLocal) > order) {
            position = i;
            break;
        }
    }
    m_bChanged = true;
    return root->CreateSubTagEx(NameFor(local).get(), false, position);
}

// Binding comes before the cached tag is looked at, because in the text form the tag in the tree
// is a placeholder that the binding deletes. With create false, a sheet without the element gives
// null.
XMLTag* XLSXSheet::GetSheetDataXMLTag(bool create)
{
    BindSheetData();
    if (m_pXMLSheetDataTag)
        return m_pXMLSheetDataTag;
    m_pXMLSheetDataTag = FindRootChild(u"sheetData");
    if (!m_pXMLSheetDataTag && create && m_pXMLWorksheetDocument_ && m_pXMLWorksheetDocument_->GetRootTag()) {
        m_pXMLSheetDataTag = CreateRootChildInOrder(u"sheetData");
    }
    return m_pXMLSheetDataTag;
}

// Makes the row records in two lists: m_pXLSXRows owns them in part order, repeats included, and
// m_byRow borrows them sorted by index, one to a row. The work is done once, so the part has to be
// loaded before the first call. In the text form only the "r" of a row is read here; its cells
// wait until they are asked for.
const std::vector<XLSXRow*>& XLSXSheet::GetXLSXRows()
{
    if (m_bRowsSetup)
        return m_byRow;
    m_bRowsSetup = true;
    int64_t previous = -1;
    bool sorted = true;
    auto add = [&](Ref<XLSXRow>&& row) {
        // An equal index counts as out of order too, so that repeated rows reach the step that
        // removes them from the index.
        if (!m_byRow.empty() && m_byRow.back()->GetRowIndex() >= row->GetRowIndex())
            sorted = false;
        m_byRow.push_back(row.get());
        m_pXLSXRows.push_back(std::move(row));
    };
    if (m_pSheetData) {
        m_pXLSXRows.reserve(m_pSheetData->GetRows().size());
        for (const XLSXSheetData::Span& span : m_pSheetData->GetRows()) {
            // previous is updated even when the row lies off the sheet and gets no record, so that
            // rows without "r" after it are numbered from it.
            const int64_t index = RowIndexOf(XLSXSheetData::Attribute(m_pSheetData->View(span), u"r"), previous);
            previous = index;
            if (index < XLSXLimits::kMaxRows)
                add(XLSXRow::CreateFromText(this, span.offset, span.length, static_cast<int32_t>(index)));
        }
    } else if (XMLTag* sheetData = GetSheetDataXMLTag(false)) {
        for (uint32_t i = 0, count = sheetData->GetSubTagCount(); i < count; ++i) {
            XMLTag* tag = sheetData->GetSubTag(i);
            if (!Is(*tag, u"row"))
                continue;
            const int64_t index = RowIndexOf(XLSXXMLHelper::RawValue(*tag, u"r"), previous);
            previous = index;
            if (index < XLSXLimits::kMaxRows)
                add(XLSXRow::Create(this, tag, static_cast<int32_t>(index)));
        }
    }
    if (!sorted) {
        // The sort is stable, so of two rows with the same number the earlier in the part comes
        // first and is the one std::unique keeps. Rows 3, 1, 3 give the index 1 and the first 3;
        // the second 3 stays in m_pXLSXRows and in the part.
        std::stable_sort(m_byRow.begin(), m_byRow.end(),
            [](const XLSXRow* a, const XLSXRow* b) { return a->GetRowIndex() < b->GetRowIndex(); });
        m_byRow.erase(std::unique(m_byRow.begin(), m_byRow.end(),
                          [](const XLSXRow* a, const XLSXRow* b) { return a->GetRowIndex() == b->GetRowIndex(); }),
            m_byRow.end());
    }
    return m_byRow;
}

XLSXRow* XLSXSheet::GetXLSXRow(int32_t row)
{
    const std::vector<XLSXRow*>& rows = GetXLSXRows();
    auto found = std::lower_bound(
        rows.begin(), rows.end(), row, [](const XLSXRow* r, int32_t value) { return r->GetRowIndex() < value; });
    return found != rows.end() && (*found)->GetRowIndex() == row ? *found : nullptr;
}

// Adds a row without asking whether one is there; GetOrCreateXLSXRow asks first. Null means a row
// off the sheet or a part that cannot be loaded. It needs a place among real elements, so the
// whole sheet is bound.
XLSXRow* XLSXSheet::CreateXLSXRow(int32_t row)
{
    if (row < 0 || row >= XLSXLimits::kMaxRows || !SetupXMLWorksheetDocument())
        return nullptr;
    // The records are made before the binding, which then gives them their elements; the search
    // below needs the index filled as well.
    GetXLSXRows();
    XMLTag* sheetData = GetSheetDataXMLTag(true);
    if (!sheetData)
        return nullptr;
    auto next = std::upper_bound(
        m_byRow.begin(), m_byRow.end(), row, [](int32_t value, const XLSXRow* r) { return value < r->GetRowIndex(); });
    uint32_t position = sheetData->GetSubTagCount();
    // The new element goes before the element of the next higher row: with rows 1, 2 and 9
    // present, row 5 is inserted in front of 9. Without a higher row it goes to the end. The place
    // is a child index, not a row number, as gaps have no elements.
    if (next != m_byRow.end()) {
        int32_t index = sheetData->GetSubTagIndex((*next)->GetXMLRowTag());
        if (index >= 0)
            position = static_cast<uint32_t>(index);
    }
    XMLTag* tag = sheetData->CreateSubTagEx(NameFor(u"row").get(), false, position);
    tag->SetAttribute(KSTR("r"), XLSXXMLHelper::Decimal(int64_t(row) + 1).get());
    Ref<XLSXRow> created = XLSXRow::Create(this, tag, row);
    XLSXRow* result = created.get();
    m_byRow.insert(next, result);
    m_pXLSXRows.push_back(std::move(created));
    m_bChanged = true;
    return result;
}

XLSXRow* XLSXSheet::GetOrCreateXLSXRow(int32_t row)
{
    if (XLSXRow* existing = GetXLSXRow(row))
        return existing;
    return CreateXLSXRow(row);
}

// Gathers the "col" entries of every "cols" element into one list in part order, and remembers the
// first of these elements as the one to edit. Entries may overlap or be out of order at this
// stage; NormalizeCols puts that right before an edit.
const std::vector<Ref<XLSXCol>>& XLSXSheet::GetXLSXCols()
{
    if (m_bColsSetup)
        return m_pXLSXCols;
    m_bColsSetup = true;
    XMLTag* root = m_pXMLWorksheetDocument_ ? m_pXMLWorksheetDocument_->GetRootTag() : nullptr;
    if (!root)
        return m_pXLSXCols;
    for (uint32_t i = 0, count = root->GetSubTagCount(); i < count; ++i) {
        XMLTag* cols = root->GetSubTag(i);
        if (!Is(*cols, u"cols"))
            continue;
        if (!m_pXMLColsTag)
            m_pXMLColsTag = cols;
        for (uint32_t j = 0, colCount = cols->GetSubTagCount(); j < colCount; ++j) {
            XMLTag* col = cols->GetSubTag(j);
            if (Is(*col, u"col"))
                m_pXLSXCols.push_back(XLSXCol::Create(this, col));
        }
    }
    return m_pXLSXCols;
}

// Answers from a table with one slot to a column, filled on the first question after a change. Its
// pointers are borrowed from m_pXLSXCols, so any change to that list or to an entry's span must go
// through ColsChanged. Null means no entry covers the column.
XLSXCol* XLSXSheet::GetXLSXCol(int32_t column)
{
    if (column < 0 || column >= XLSXLimits::kMaxColumns)
        return nullptr;
    const std::vector<Ref<XLSXCol>>& cols = GetXLSXCols();
    if (cols.empty())
        return nullptr;
    if (m_colByColumn.empty()) {
        // The first entry in part order that covers each column, filled
        // once with a skip list over filled columns, so overlapping entries
        // cost their count, not their widths.
        m_colByColumn.assign(XLSXLimits::kMaxColumns, nullptr);
        // next[c] leads to the first unfilled column at or after c. Entries for 0 to 4 and then 3
        // to 6: the first fills 0 to 4, so the second starts at find(3), which is 5, and fills
        // just 5 and 6. The extra slot at the end stays its own root, so a search past the last
        // column stops there. The second loop in find shortens the path for later searches.
        std::vector<int32_t> next(XLSXLimits::kMaxColumns + 1);
        std::iota(next.begin(), next.end(), 0);
        auto find = [&](int32_t c) {
            int32_t root = c;
            while (next[root] != root)
                root = next[root];
            while (next[c] != root) {
                int32_t up = next[c];
                next[c] = root;
                c = up;
            }
            return root;
        };
        for (const Ref<XLSXCol>& col : cols) {
            if (col->GetMin() < 0)
                continue;
            for (int32_t c = find(col->GetMin()); c <= col->GetMax(); c = find(c)) {
                m_colByColumn[c] = col.get();
                next[c] = c + 1;
            }
        }
    }
    return m_colByColumn[column];
}

// Cuts a span to the sheet: first -2 with count 5 becomes first 0 with count 3. False means
// nothing is left, and callers then do nothing. The end is computed in 64 bits, so a huge count
// does not overflow.
bool XLSXSheet::ClampColumns(int32_t* first, int32_t* count) const
{
    if (*count < 1 || *first >= XLSXLimits::kMaxColumns)
        return false;
    int64_t end = std::min<int64_t>(int64_t(*first) + *count, XLSXLimits::kMaxColumns);
    *first = std::max(*first, 0);
    if (end <= *first)
        return false;
    *count = static_cast<int32_t>(end - *first);
    return true;
}

// The same cut for rows. Callers loop over the result without further checks.
bool XLSXSheet::ClampRows(int32_t* first, int32_t* count) const
{
    if (*count < 1 || *first >= XLSXLimits::kMaxRows)
        return false;
    int64_t end = std::min<int64_t>(int64_t(*first) + *count, XLSXLimits::kMaxRows);
    *first = std::max(*first, 0);
    if (end <= *first)
        return false;
    *count = static_cast<int32_t>(end - *first);
    return true;
}

// Has to follow any edit that adds, removes, moves or resizes an entry, as the column table would
// otherwise answer with the old spans or with records that are gone.
void XLSXSheet::ColsChanged()
{
    m_colByColumn.clear();
    m_bChanged = true;
}

XMLTag* XLSXSheet::GetOrCreateColsXMLTag()
{
    // The entries are read first because that is what finds an existing "cols"; without it a
    // second one would be made.
    GetXLSXCols();
    if (!m_pXMLColsTag && m_pXMLWorksheetDocument_ && m_pXMLWorksheetDocument_->GetRootTag())
        m_pXMLColsTag = CreateRootChildInOrder(u"cols");
    return m_pXMLColsTag;
}

// Afterwards there is at most one "cols" element, its entries ascend without overlap, and entry i
// of m_pXLSXCols is child i of the element. Creating and splitting entries depend on that last
// rule. A sheet that already meets it is left as written. Indexes and records taken before the
// call may not be valid after it.
void XLSXSheet::NormalizeCols()
{
    const std::vector<Ref<XLSXCol>>& cols = GetXLSXCols();
    XMLTag* root = m_pXMLWorksheetDocument_ ? m_pXMLWorksheetDocument_->GetRootTag() : nullptr;
    if (!root)
        return;
    uint32_t colsElements = 0;
    for (uint32_t i = 0, count = root->GetSubTagCount(); i < count; ++i)
        colsElements += Is(*root->GetSubTag(i), u"cols") ? 1 : 0;
    // The child count must equal the record count: an element that is not a "col" would shift
    // child indexes against record indexes.
    bool wellFormed = colsElements <= 1 && (!m_pXMLColsTag || m_pXMLColsTag->GetSubTagCount() == cols.size());
    for (size_t i = 0; wellFormed && i < cols.size(); ++i)
        wellFormed = cols[i]->IsWellFormed() && (i == 0 || cols[i]->GetMin() > cols[i - 1]->GetMax());
    if (wellFormed)
        return;
    // Each column keeps the entry that covered it first; consecutive columns
    // of one entry make one run.
    struct Run {
        XLSXCol* col;
        int32_t first, last;
    };
    std::vector<Run> runs;
    // Uses the same first-come rule as GetXLSXCol, so the rewrite does not change which entry a
    // column answers to. An entry for columns 3 to 4 followed by one for 0 to 9 gives three runs:
    // 0 to 2 from the second, 3 to 4 from the first, 5 to 9 from the second again.
    for (int32_t column = 0; column < XLSXLimits::kMaxColumns; ++column) {
        XLSXCol* col = GetXLSXCol(column);
        if (!col)
            continue;
        if (!runs.empty() && runs.back().col == col && runs.back().last == column - 1)
            runs.back().last = column;
        else
            runs.push_back({ col, column, column });
    }
    uint32_t position = m_pXMLColsTag ? static_cast<uint32_t>(root->GetSubTagIndex(m_pXMLColsTag)) : 0;
    XMLTag* fresh = runs.empty() ? nullptr : root->CreateSubTagEx(NameFor(u"cols").get(), false, position);
    std::vector<Ref<XLSXCol>> entries;
    Ref<String> colName = NameFor(u"col");
    for (const Run& run : runs) {
        XMLTag* tag = fresh->CreateSubTag(colName.get(), false);
        XMLTag* source = run.col->GetXMLColTag();
        // The attributes are copied from the old element, including its span, which the two
        // setters below then overwrite. The old elements are deleted after this loop, as they are
        // still read here.
        for (uint32_t a = 0, count = source->GetAttributeCount(); a < count; ++a)
            tag->DoAddAttribute(source->GetAttribute(a)->Clone());
        Ref<XLSXCol> entry = XLSXCol::Create(this, tag);
        entry->SetMin(run.first);
        entry->SetMax(run.last);
        entries.push_back(std::move(entry));
    }
    // Goes backwards so that a deletion does not shift children still to be visited. When no run
    // was found, fresh is null and every "cols" goes.
    for (uint32_t i = root->GetSubTagCount(); i-- > 0;) {
        XMLTag* child = root->GetSubTag(i);
        if (child != fresh && Is(*child, u"cols"))
            root->DeleteSubTagAtIndex(i);
    }
    m_pXMLColsTag = fresh;
    m_pXLSXCols = std::move(entries);
    // The new list has released the old records, and the column table filled by the loop above
    // still points at them.
    ColsChanged();
}

// Makes an entry for a span that no entry covers yet; this is not checked, and the callers here
// pass gaps. The ends are brought into the sheet, with last at least first. The entry goes before
// the first one that starts after the span, at the same index in the element and in the list.
XLSXCol* XLSXSheet::CreateXLSXCol(int32_t first, int32_t last)
{
    if (!SetupXMLWorksheetDocument())
        return nullptr;
    first = std::clamp(first, 0, XLSXLimits::kLastColumn);
    last = std::clamp(last, first, XLSXLimits::kLastColumn);
    NormalizeCols();
    XMLTag* cols = GetOrCreateColsXMLTag();
    if (!cols)
        return nullptr;
    auto next = std::find_if(
        m_pXLSXCols.begin(), m_pXLSXCols.end(), [&](const Ref<XLSXCol>& col) { return col->GetMin() > last; });
    const uint32_t index = static_cast<uint32_t>(next - m_pXLSXCols.begin());
    XMLTag* tag = cols->CreateSubTagEx(NameFor(u"col").get(), false, index);
    Ref<XLSXCol> col = XLSXCol::Create(this, tag);
    col->SetMin(first);
    col->SetMax(last);
    // No width: the columns keep showing the sheet's default, which a
    // written width (and "customWidth") would pin as the reader computes it.
    XLSXCol* created = col.get();
    m_pXLSXCols.insert(m_pXLSXCols.begin() + index, std::move(col));
    ColsChanged();
    return created;
}

// Cuts an entry in two at column, which must lie inside it and not be its first: 0 to 9 cut at 4
// becomes 0 to 3 and 4 to 9. Both halves keep the attributes, so no column changes its look. The
// new half stands at index + 1 and the old one stays at index.
void XLSXSheet::SplitXLSXCol(uint32_t index, int32_t column)
{
    if (index >= m_pXLSXCols.size() || !m_pXMLColsTag)
        return;
    XLSXCol& old = *m_pXLSXCols[index];
    if (column <= old.GetMin() || column > old.GetMax())
        return;
    XMLTag* tag = m_pXMLColsTag->CreateSubTagEx(NameFor(u"col").get(), false, index + 1);
    XMLTag* source = old.GetXMLColTag();
    for (uint32_t a = 0, count = source->GetAttributeCount(); a < count; ++a)
        tag->DoAddAttribute(source->GetAttribute(a)->Clone());
    Ref<XLSXCol> col = XLSXCol::Create(this, tag);
    col->SetMin(column);
    // The old end is read here, before the next line shortens the old entry.
    col->SetMax(old.GetMax());
    old.SetMax(column - 1);
    m_pXLSXCols.insert(m_pXLSXCols.begin() + index + 1, std::move(col));
    ColsChanged();
}

// Arranges the entries so that those from first to last cover exactly the asked columns, with none
// reaching outside, and the caller can then set a property on each. Both stay -1 when the span is
// off the sheet or the part cannot be loaded. The indexes hold until the next change to the list.
void XLSXSheet::PrepareColumnIntervalForStyles(int32_t column, int32_t count, int32_t* first, int32_t* last)
{
    *first = -1;
    *last = -1;
    if (!ClampColumns(&column, &count) || !SetupXMLWorksheetDocument())
        return;
    NormalizeCols();
    const int32_t end = column + count;
    // covered is the last column of the span dealt with so far. For columns 3 to 6 over one entry
    // 0 to 9: the entry is split at 3 and the left half passed; 3 to 9 is split at 7 without
    // moving on; 3 to 6 is then taken, so first and last are both 1, and 7 to 9 ends the loop.
    int32_t covered = column - 1;
    uint32_t i = 0;
    while (i < m_pXLSXCols.size()) {
        XLSXCol& col = *m_pXLSXCols[i];
        if (col.GetMax() < column) {
            ++i;
        } else if (col.GetMin() >= end) {
            break;
        } else if (col.GetMin() < column) {
            SplitXLSXCol(i, column);
            ++i;
        } else if (col.GetMin() > covered + 1) {
            // Fills the gap before this entry. The new entry lands at index i, so i stays and the
            // next turn takes the new entry.
            CreateXLSXCol(covered + 1, col.GetMin() - 1);
        } else if (col.GetMax() >= end) {
            SplitXLSXCol(i, end);
        } else {
            if (*first < 0)
                *first = static_cast<int32_t>(i);
            *last = static_cast<int32_t>(i);
            covered = col.GetMax();
            ++i;
        }
    }
    // The columns after the last entry met. Entries from i on start at or past end, so the new one
    // is placed at i, which is the index recorded.
    if (covered + 1 < end && CreateXLSXCol(covered + 1, end - 1)) {
        if (*first < 0)
            *first = static_cast<int32_t>(i);
        *last = static_cast<int32_t>(i);
    }
}

// Removes the entry's element while the record can still name it, then the record. The schema does
// not allow a "cols" without entries, so the element goes with its last one. Indexes above the
// deleted one move down, which is why loops that delete run from the end.
void XLSXSheet::DeleteXLSXCol(uint32_t index)
{
    if (index >= m_pXLSXCols.size())
        return;
    if (m_pXMLColsTag)
        m_pXMLColsTag->DeleteSubTag(m_pXLSXCols[index]->GetXMLColTag());
    m_pXLSXCols.erase(m_pXLSXCols.begin() + index);
    if (m_pXLSXCols.empty() && m_pXMLColsTag) {
        m_pXMLWorksheetDocument_->GetRootTag()->DeleteSubTag(m_pXMLColsTag);
        m_pXMLColsTag = nullptr;
    }
    ColsChanged();
}

// Moves entries for columns inserted at column. With 2 inserted at 3, an entry 5 to 6 becomes 7 to
// 8, and 1 to 4, which spans the place, grows to 1 to 6. One pushed wholly off the sheet is
// deleted, and one pushed partly off is cut at the last column. The list ascends, so going
// backwards the first entry that ends before column ends the work.
void XLSXSheet::InsertionUpdateCols(int32_t column, int32_t count)
{
    if (!ClampColumns(&column, &count) || !SetupXMLWorksheetDocument())
        return;
    NormalizeCols();
    for (uint32_t i = static_cast<uint32_t>(m_pXLSXCols.size()); i-- > 0;) {
        XLSXCol& col = *m_pXLSXCols[i];
        if (col.GetMax() < column)
            break;
        // An entry of every column stays one.
        if (col.GetMin() == 0 && col.GetMax() == XLSXLimits::kLastColumn)
            continue;
        if (col.GetMin() >= column) {
            if (int64_t(col.GetMin()) + count > XLSXLimits::kLastColumn) {
                DeleteXLSXCol(i);
                continue;
            }
            const int32_t max
                = static_cast<int32_t>(std::min<int64_t>(int64_t(col.GetMax()) + count, XLSXLimits::kLastColumn));
            // Max is raised before min, so the start does not pass the end in between. The
            // deletion below moves the other way and sets min first.
            col.SetMax(max);
            col.SetMin(col.GetMin() + count);
        } else {
            col.SetMax(static_cast<int32_t>(std::min<int64_t>(int64_t(col.GetMax()) + count, XLSXLimits::kLastColumn)));
        }
        ColsChanged();
    }
}

// Deleting 3 columns at 3 makes end 6. An entry 1 to 4 shrinks to 1 to 2, 1 to 8 to 1 to 5, and 4
// to 5 is removed. An entry 4 to 9 keeps its columns 6 to 9, which become 3 to 6, and 8 to 9 moves
// to 5 to 6.
void XLSXSheet::DeletionUpdateCols(int32_t column, int32_t count)
{
    if (!ClampColumns(&column, &count) || !SetupXMLWorksheetDocument())
        return;
    NormalizeCols();
    const int32_t end = column + count;
    for (uint32_t i = static_cast<uint32_t>(m_pXLSXCols.size()); i-- > 0;) {
        XLSXCol& col = *m_pXLSXCols[i];
        if (col.GetMax() < column)
            break;
        if (col.GetMin() < column) {
            col.SetMax(col.GetMax() < end ? column - 1 : col.GetMax() - count);
        } else if (col.GetMax() < end) {
            DeleteXLSXCol(i);
            continue;
        } else {
            const int32_t min = col.GetMin() < end ? column : col.GetMin() - count;
            col.SetMin(min);
            col.SetMax(col.GetMax() - count);
        }
        ColsChanged();
    }
}

// Appends an entry to the given element, which may be one that is not the sheet's own; a record is
// made just for the sheet's. Order and overlap are not checked here. The next edit's NormalizeCols
// sorts them out, with the earlier entry keeping shared columns. The width is in characters, a
// value that is not finite counts as 0, and style -1 writes no style.
void XLSXSheet::DoAddColumnInfo(XMLTag* cols, int32_t first, int32_t last, double width, int32_t style)
{
    if (!cols)
        return;
    first = std::clamp(first, 0, XLSXLimits::kLastColumn);
    last = std::clamp(last, first, XLSXLimits::kLastColumn);
    XMLTag* tag = cols->CreateSubTag(NameFor(u"col").get(), false);
    tag->SetAttribute(KSTR("min"), XLSXXMLHelper::Decimal(int64_t(first) + 1).get());
    tag->SetAttribute(KSTR("max"), XLSXXMLHelper::Decimal(int64_t(last) + 1).get());
    char text[32];
    std::snprintf(
        text, sizeof text, "%.2f", std::clamp(std::isfinite(width) ? width : 0.0, 0.0, XLSXLimits::kMaxColumnWidth));
    tag->SetAttribute(KSTR("width"), String::CreateFromLatin1(text).get());
    tag->SetAttribute(KSTR("customWidth"), KSTR("1"));
    if (style != -1)
        tag->SetAttribute(KSTR("style"), XLSXXMLHelper::Decimal(style).get());
    if (cols == m_pXMLColsTag)
        m_pXLSXCols.push_back(XLSXCol::Create(this, tag));
    ColsChanged();
}

// The width comes in twentieths of a point and is stored in characters of the normal font: 1050 is
// 52.5 points, and with digits 5.25 points wide that makes 10 characters. A negative width counts
// as 0. With nothing to change, first is -1 and the loop does not run.
void XLSXSheet::SetColWidth(int32_t column, int32_t count, int32_t width, int32_t bestFit)
{
    int32_t first = -1;
    int32_t last = -1;
    PrepareColumnIntervalForStyles(column, count, &first, &last);
    const double characters = std::max(width, 0) / 20.0 / GetNormalFontWidth();
    for (int32_t i = first; i >= 0 && i <= last; ++i)
        m_pXLSXCols[i]->SetColWidth(characters, bestFit);
    ColsChanged();
}

void XLSXSheet::SetHideCol(int32_t column, int32_t count, bool hide)
{
    int32_t first = -1;
    int32_t last = -1;
    PrepareColumnIntervalForStyles(column, count, &first, &last);
    if (first < 0)
        return;
    if (hide) {
        for (int32_t i = first; i <= last; ++i)
            m_pXLSXCols[i]->SetHidden(1);
        ColsChanged();
        return;
    }
    const double defaultWidth = GetDefaultColWidth() / 20.0 / GetNormalFontWidth();
    // Runs from the last entry to the first because DeleteXLSXCol moves the later indexes. The
    // "hidden" mark is removed first, so it does not count among the attributes looked at below.
    for (int32_t i = last; i >= first; --i) {
        XLSXCol& col = *m_pXLSXCols[i];
        col.SetHidden(-1);
        XMLTag& tag = *col.GetXMLColTag();
        double width = -1;
        if (!XLSXXMLHelper::IsTrue(XLSXXMLHelper::RawValue(tag, u"customWidth"))
            || !XLSXXMLHelper::ParseReal(XLSXXMLHelper::RawValue(tag, u"width"), &width) || width != 0)
            continue;
        // Hidden by a zero width: nothing else said means the default width.
        bool onlySize = true;
        for (uint32_t a = 0, attributes = tag.GetAttributeCount(); a < attributes; ++a) {
            std::u16string_view name = tag.GetAttribute(a)->NameView();
            onlySize = onlySize && (name == u"min" || name == u"max" || name == u"customWidth" || name == u"width");
        }
        // An entry with nothing but its span and size can go, which brings the default width back.
        // One that holds something else, such as a style, has to stay and gets the default width
        // written in place of 0.
        if (onlySize)
            DeleteXLSXCol(static_cast<uint32_t>(i));
        else
            col.SetColWidth(defaultWidth, -1);
    }
    ColsChanged();
}

// Takes the width attributes off and drops entries left with their span alone, as these say
// nothing about their columns. That includes entries PrepareColumnIntervalForStyles has just made
// for gaps. The loop runs backwards because of the deletions.
void XLSXSheet::ClearColWidth(int32_t column, int32_t count)
{
    int32_t first = -1;
    int32_t last = -1;
    PrepareColumnIntervalForStyles(column, count, &first, &last);
    if (first < 0)
        return;
    for (int32_t i = last; i >= first; --i) {
        XMLTag& tag = *m_pXLSXCols[i]->GetXMLColTag();
        for (std::u16string_view name : { u"width", u"customWidth", u"bestFit" })
            XLSXXMLHelper::SetValue(tag, name, nullptr);
        bool onlySpan = true;
        for (uint32_t a = 0, attributes = tag.GetAttributeCount(); a < attributes; ++a) {
            std::u16string_view name = tag.GetAttribute(a)->NameView();
            onlySpan = onlySpan && (name == u"min" || name == u"max");
        }
        if (onlySpan)
            DeleteXLSXCol(static_cast<uint32_t>(i));
    }
    ColsChanged();
}

// Rows without a record are skipped: they have no height to clear, and making them would only add
// empty elements.
void XLSXSheet::ClearRowHeight(int32_t row, int32_t count)
{
    if (!ClampRows(&row, &count))
        return;
    for (int32_t r = row; r < row + count; ++r)
        if (XLSXRow* xlsxRow = GetXLSXRow(r))
            xlsxRow->ClearRowHeight();
}

// Columns without an entry are given one to carry the style, and wider entries are split, so that
// columns beside the span keep theirs.
void XLSXSheet::SetColStyleIndex(int32_t column, int32_t style, int32_t count)
{
    int32_t first = -1;
    int32_t last = -1;
    PrepareColumnIntervalForStyles(column, count, &first, &last);
    for (int32_t i = first; i >= 0 && i <= last; ++i)
        m_pXLSXCols[i]->SetStyleIndex(style);
    ColsChanged();
}

// The height comes in twentieths of a point, so 300 is 15 points; a negative one counts as 0. Rows
// that do not exist are created to hold it, so a long span adds an element for each of its rows.
void XLSXSheet::SetRowHeight(int32_t row, int32_t count, int32_t height, int32_t customHeight)
{
    if (!ClampRows(&row, &count))
        return;
    for (int32_t r = row; r < row + count; ++r)
        if (XLSXRow* xlsxRow = GetOrCreateXLSXRow(r))
            xlsxRow->SetRowHeight(std::max(height, 0) / 20.0, customHeight);
}

void XLSXSheet::SetHideRow(int32_t row, int32_t count, bool hide)
{
    if (!ClampRows(&row, &count))
        return;
    for (int32_t r = row; r < row + count; ++r) {
        if (hide) {
            if (XLSXRow* xlsxRow = GetOrCreateXLSXRow(r))
                xlsxRow->SetHidden(1);
        } else if (XLSXRow* xlsxRow = GetXLSXRow(r)) {
            // A row that is not there is not hidden: nothing to make.
            xlsxRow->SetHidden(-1);
        }
    }
}

void XLSXSheet::SetRowStyleIndex(int32_t row, int32_t style)
{
    if (XLSXRow* xlsxRow = GetOrCreateXLSXRow(row))
        xlsxRow->SetStyleIndex(style);
}

// Takes red in the top byte and alpha in the lowest, and writes alpha first: 0xFF8000FF becomes
// "FFFF8000". Eight digits and the closing zero fill the nine characters of the buffer.
void XLSXSheet::SetColor(uint32_t rgba)
{
    if (!SetupXMLWorksheetDocument() || !m_pXMLWorksheetDocument_->GetRootTag())
        return;
    XMLTag* sheetPr = FindRootChild(u"sheetPr");
    if (!sheetPr)
        sheetPr = CreateRootChildInOrder(u"sheetPr");
    XMLTag* tabColor = nullptr;
    for (uint32_t i = 0, count = sheetPr->GetSubTagCount(); i < count && !tabColor; ++i)
        if (Is(*sheetPr->GetSubTag(i), u"tabColor"))
            tabColor = sheetPr->GetSubTag(i);
    // "tabColor" is the first child of "sheetPr".
    if (!tabColor)
        tabColor = sheetPr->CreateSubTagEx(NameFor(u"tabColor").get(), false, 0);
    // A colour is given in one of several ways. The other ones are removed, and "tint" with them,
    // so that the new "rgb" is the whole answer.
    for (std::u16string_view kind : { u"auto", u"indexed", u"theme", u"tint" })
        XLSXXMLHelper::SetValue(*tabColor, kind, nullptr);
    char text[9];
    std::snprintf(text, sizeof text, "%02X%06X", rgba & 0xFF, rgba >> 8);
    tabColor->SetAttribute(KSTR("rgb"), String::CreateFromLatin1(text).get());
    m_bChanged = true;
}

// The reverse of SetColor, from the first "tabColor" found. Eight hex digits are read as alpha,
// red, green, blue, and the alpha is turned round to the low byte: "FFFF8000" gives 0xFF8000FF.
// Next comes the indexed palette, the package's if there is one, else the default. A theme colour
// or a bad digit gives false and leaves the output as it was.
bool XLSXSheet::GetColor(uint32_t* rgba)
{
    XMLTag* sheetPr = SetupXMLWorksheetDocument() ? FindRootChild(u"sheetPr") : nullptr;
    for (uint32_t i = 0, count = sheetPr ? sheetPr->GetSubTagCount() : 0; i < count; ++i) {
        XMLTag& tabColor = *sheetPr->GetSubTag(i);
        if (!Is(tabColor, u"tabColor"))
            continue;
        std::u16string_view rgb = XLSXXMLHelper::RawValue(tabColor, u"rgb");
        int64_t indexed = 0;
        if (rgb.size() == 8) {
            uint32_t argb = 0;
            for (char16_t c : rgb) {
                int digit = c >= u'0' && c <= u'9' ? c - u'0'
                    : c >= u'A' && c <= u'F'       ? c - u'A' + 10
                    : c >= u'a' && c <= u'f'       ? c - u'a' + 10
                                                   : -1;
                if (digit < 0)
                    return false;
                argb = argb << 4 | uint32_t(digit);
            }
            *rgba = argb << 8 | argb >> 24;
            return true;
        }
        if (XLSXXMLHelper::ParseUnsigned(XLSXXMLHelper::RawValue(tabColor, u"indexed"), 255, &indexed)) {
            XLSXDocument* package = m_pXLSXWorkbook->GetDocument();
            *rgba = package ? package->GetIndexedColor(static_cast<uint32_t>(indexed))
                            : XLSXDocument::GetDefaultIndexedColor(static_cast<uint32_t>(indexed));
            return true;
        }
        return false;
    }
    return false;
}

XLSXCell* XLSXSheet::GetXLSXCell(int32_t column, int32_t row)
{
    XLSXRow* xlsxRow = GetXLSXRow(row);
    return xlsxRow ? xlsxRow->GetXLSXCell(column) : nullptr;
}

XLSXCell* XLSXSheet::GetOrCreateXLSXCell(int32_t column, int32_t row)
{
    // Tested before the row is asked for, so that a column off the sheet does not leave a new
    // empty row behind.
    if (column < 0 || column >= XLSXLimits::kMaxColumns)
        return nullptr;
    XLSXRow* xlsxRow = GetOrCreateXLSXRow(row);
    return xlsxRow ? xlsxRow->GetOrCreateXLSXCell(column) : nullptr;
}

// Creates the row and cell as needed. The null that comes back for a position off the sheet or a
// part that cannot be loaded is passed on, so callers can tell that nothing was written.
XLSXCell* XLSXSheet::SetCellNumericValue(int32_t column, int32_t row, double value)
{
    XLSXCell* cell = GetOrCreateXLSXCell(column, row);
    if (cell)
        cell->SetNumericValue(value);
    return cell;
}

XLSXCell* XLSXSheet::SetCellTextValue(int32_t column, int32_t row, const String* text)
{
    XLSXCell* cell = GetOrCreateXLSXCell(column, row);
    if (cell)
        cell->SetTextValue(text);
    return cell;
}

XLSXCell* XLSXSheet::SetCellBoolValue(int32_t column, int32_t row, bool value)
{
    XLSXCell* cell = GetOrCreateXLSXCell(column, row);
    if (cell)
        cell->SetBoolValue(value);
    return cell;
}

XLSXCell* XLSXSheet::SetCellErrorValue(int32_t column, int32_t row, const String* text)
{
    XLSXCell* cell = GetOrCreateXLSXCell(column, row);
    if (cell)
        cell->SetErrorValue(text);
    return cell;
}

XLSXCell* XLSXSheet::SetCellFormulaInfo(int32_t column, int32_t row, const FormulaInfo& info)
{
    XLSXCell* cell = GetOrCreateXLSXCell(column, row);
    if (cell)
        cell->SetFormulaInfo(info);
    return cell;
}

// Does not create: a cell that is not there is already empty, and null says so.
XLSXCell* XLSXSheet::SetCellEmpty(int32_t column, int32_t row)
{
    XLSXCell* cell = GetXLSXCell(column, row);
    if (cell)
        cell->SetEmpty();
    return cell;
}

// A cell with a record answers for itself, even when its answer is null. A position without a cell
// may still lie in an array formula's range: with the array held in B2 over B2:B4 and no cell at
// B4, the answer for B4 is an info of type 1 that names column 1 and row 1 as its master.
RefPtr<FormulaInfo> XLSXSheet::GetCellFormulaInfo(int32_t column, int32_t row)
{
    if (XLSXCell* cell = GetXLSXCell(column, row))
        return cell->GetFormulaInfo();
    int32_t masterColumn = -1;
    int32_t masterRow = -1;
    if (!FindArrayFormula(column, row, &masterColumn, &masterRow))
        return nullptr;
    Ref<FormulaInfo> info = FormulaInfo::Create();
    info->Settype(1);
    info->SetisMasterFormula(false);
    info->SetmasterCol(masterColumn);
    info->SetmasterRow(masterRow);
    return info;
}

// The cell's own style wins, then the row's, then the column's, and -1 means none of them has one.
// Style 0 is a real answer and stops the search.
int32_t XLSXSheet::GetCellStyleIndex(int32_t column, int32_t row)
{
    XLSXRow* xlsxRow = GetXLSXRow(row);
    if (XLSXCell* cell = xlsxRow ? xlsxRow->GetXLSXCell(column) : nullptr) {
        if (int32_t style = cell->GetStyleIndex(); style != -1)
            return style;
    }
    if (xlsxRow) {
        if (int32_t style = xlsxRow->GetStyleIndex(); style != -1)
            return style;
    }
    XLSXCol* col = GetXLSXCol(column);
    return col ? col->GetStyleIndex() : -1;
}

// Measures the digits of the first font in the styles, the unit in which column widths are
// counted. Whatever the styles do not give stays at Calibri, 11 points, not bold; a size outside 0
// to 409 is ignored in the same way. Width and height are set together, so asking for either one
// measures both.
void XLSXSheet::SetupNormalFontExtent()
{
    Ref<String> name = String::Create(u"Calibri");
    double size = 11;
    bool bold = false;
    XLSXDocument* package = m_pXLSXWorkbook->GetDocument();
    XMLDocument* styles = package ? package->GetStylesXMLDocument() : nullptr;
    if (XMLTag* root = styles ? styles->GetRootTag() : nullptr) {
        XMLNamespaceScope scope;
        std::u16string_view uri = scope.NamespaceOf(*root);
        scope.Enter(*root);
        XMLTag* fonts = scope.FindSubTag(*root, uri, u"fonts");
        XMLTag* font = fonts ? scope.FindSubTag(*fonts, uri, u"font") : nullptr;
        if (font) {
            if (XMLTag* tag = scope.FindSubTag(*font, uri, u"name"))
                if (RefPtr<String> value = XLSXXMLHelper::DecodedValue(*tag, u"val"); value && !value->IsEmpty())
                    name = value.releaseNonNull();
            double points = 0;
            if (XMLTag* tag = scope.FindSubTag(*font, uri, u"sz"))
                if (XLSXXMLHelper::ParseReal(XLSXXMLHelper::RawValue(*tag, u"val"), &points) && points > 0
                    && points <= 409)
                    size = points;
            // The presence of "b" without a value means bold, so anything but an explicit "0" or
            // "false" turns it on.
            if (XMLTag* tag = scope.FindSubTag(*font, uri, u"b")) {
                std::u16string_view value = XLSXXMLHelper::RawValue(*tag, u"val");
                bold = value != u"0" && value != u"false";
            }
        }
    }
    Ref<FontDescription> description = FontDescription::Create(name.get(), size, bold);
    double width = 0;
    double height = 0;
    // A host that measures nothing (or nonsense) must not become a division
    // by zero in every width.
    if (!MobileHelper::GetDigitExtent(description.get(), &width, &height) || !std::isfinite(width) || width <= 0)
        width = XLSXLimits::kFallbackDigitWidth;
    if (!std::isfinite(height) || height <= 0)
        height = XLSXLimits::kFallbackDigitHeight;
    m_dNormalFontWidth = width;
    m_dNormalFontHeight = height;
}

double XLSXSheet::GetNormalFontWidth()
{
    // Zero stands for not measured yet. The measured value is kept, so the styles are read on the
    // first call and not for each width.
    if (m_dNormalFontWidth == 0)
        SetupNormalFontExtent();
    return m_dNormalFontWidth;
}

double XLSXSheet::GetNormalFontHeight()
{
    if (m_dNormalFontHeight == 0)
        SetupNormalFontExtent();
    return m_dNormalFontHeight;
}

// The default column width in twentieths of a point, kept after the first call; a negative member
// means not worked out yet. "defaultColWidth" is used when present: 10 characters of 5.25 points
// give 52.5 points, so 1050. Otherwise the base count of characters, 8 unless stated, gets 5
// points added: 8 times 5.25 plus 5 is 47 points, so 940. Both ways are capped at the widest
// column.
int32_t XLSXSheet::GetDefaultColWidth()
{
    if (m_tDefaultColWidth >= 0)
        return m_tDefaultColWidth;
    const double digit = GetNormalFontWidth();
    double points = 0;
    XMLTag* format = FindRootChild(u"sheetFormatPr");
    double characters = 0;
    int32_t base = 8;
    if (format && XLSXXMLHelper::ParseReal(XLSXXMLHelper::RawValue(*format, u"defaultColWidth"), &characters)
        && characters >= 0) {
        points = std::min(characters, XLSXLimits::kMaxColumnWidth) * digit;
    } else {
        if (format && XLSXXMLHelper::ParseInt32(XLSXXMLHelper::RawValue(*format, u"baseColWidth"), &base))
            base = std::clamp(base, 0, int32_t(XLSXLimits::kMaxColumnWidth));
        points = std::min(base * digit + 5, XLSXLimits::kMaxColumnWidth * digit);
    }
    m_tDefaultColWidth = static_cast<int32_t>(std::lround(points * 20));
    return m_tDefaultColWidth;
}

// Does not give null: a sheet without a relationships part, or without a path, gets an empty list
// that can be added to. Callers use the result unchecked.
Relationships* XLSXSheet::GetXLSXRelationships()
{
    if (m_pXLSXRelationships)
        return m_pXLSXRelationships.get();
    RefPtr<String> path = GetPath();
    XLSXDocument* package = m_pXLSXWorkbook->GetDocument();
    if (path && package)
        m_pXLSXRelationships = package->ReadPartRelationships(path.get());
    if (!m_pXLSXRelationships)
        m_pXLSXRelationships = Relationships::Create();
    return m_pXLSXRelationships.get();
}

std::vector<Ref<String>> XLSXSheet::GetRelatedPartNames(const String* type)
{
    std::vector<Ref<String>> names;
    Relationships* relationships = GetXLSXRelationships();
    RefPtr<String> path = GetPath();
    if (!type || !path)
        return names;
    for (uint32_t i = 0, count = relationships->GetCount(); i < count; ++i) {
        Relationship* relationship = relationships->GetRelationshipAt(i);
        if (!relationship->GetType() || relationship->GetType()->View() != type->View())
            continue;
        if (RefPtr<String> name = OpenXMLDocument::ResolveTarget(path.get(), *relationship))
            names.push_back(name.releaseNonNull());
    }
    return names;
}

// Loads a part this sheet refers to and keeps its tree, so that edits made through one call are
// seen by the next. The map owns the tree and callers borrow it. A part that cannot be read is
// kept as null and not tried again. Names are stored without a leading slash, so both spellings
// meet in one entry.
XMLDocument* XLSXSheet::GetRelatedPart(const String* partName)
{
    XLSXDocument* package = m_pXLSXWorkbook->GetDocument();
    if (!partName || !package)
        return nullptr;
    std::u16string key(OpenXMLHelper::WithoutLeadingSlash(partName->View()));
    auto found = m_relatedParts.find(key);
    if (found != m_relatedParts.end())
        return found->second.document.get();
    RefPtr<XMLDocument> document = package->GetXMLDocumentFromZippedFile(String::Create(key).get());
    XMLDocument* result = document.get();
    m_relatedParts[key].document = std::move(document);
    return result;
}

// Has an effect only for a part whose tree is held already; the mark is what makes
// GetChangedRelatedTrees list it.
void XLSXSheet::MarkRelatedPartChanged(const String* partName)
{
    if (!partName)
        return;
    auto found = m_relatedParts.find(std::u16string(OpenXMLHelper::WithoutLeadingSlash(partName->View())));
    if (found != m_relatedParts.end() && found->second.document)
        found->second.changed = true;
}

XMLDocument* XLSXSheet::GetXMLComments()
{
    RefPtr<String> path = GetCommentsPath();
    return path ? GetRelatedPart(path.get()) : nullptr;
}

RefPtr<String> XLSXSheet::GetCommentsPath()
{
    std::vector<Ref<String>> names
        = GetRelatedPartNames(KSTR("http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments"));
    return names.empty() ? nullptr : RefPtr<String>(names.front());
}

XMLDocument* XLSXSheet::GetVmlDrawing()
{
    std::vector<Ref<String>> names
        = GetRelatedPartNames(KSTR("http://schemas.openxmlformats.org/officeDocument/2006/relationships/vmlDrawing"));
    return names.empty() ? nullptr : GetRelatedPart(names.front().get());
}

std::vector<XMLDocument*> XLSXSheet::GetTables()
{
    std::vector<XMLDocument*> tables;
    for (const Ref<String>& name :
        GetRelatedPartNames(KSTR("http://schemas.openxmlformats.org/officeDocument/2006/relationships/table")))
        if (XMLDocument* table = GetRelatedPart(name.get()))
            tables.push_back(table);
    return tables;
}

// Walks the relationships itself, where GetTables takes names alone, because a table also needs
// the id it is related by. The trees come from GetRelatedPart, so both methods share them. A part
// whose root is not "table" is left out.
const std::vector<Ref<XLSXTable>>& XLSXSheet::GetXLSXTables()
{
    if (m_bXLSXTablesSetup)
        return m_pXLSXTables;
    m_bXLSXTablesSetup = true;
    Relationships* relationships = GetXLSXRelationships();
    RefPtr<String> path = GetPath();
    if (!relationships || !path)
        return m_pXLSXTables;
    for (uint32_t i = 0, count = relationships->GetCount(); i < count; ++i) {
        Relationship* relationship = relationships->GetRelationshipAt(i);
        if (!relationship->GetType()
            || relationship->GetType()->View()
                != u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/table")
            continue;
        RefPtr<String> name = OpenXMLDocument::ResolveTarget(path.get(), *relationship);
        XMLDocument* document = name ? GetRelatedPart(name.get()) : nullptr;
        XMLTag* root = document ? document->GetRootTag() : nullptr;
        if (!root || XMLNamespaceScope::LocalName(root->NameView()) != u"table")
            continue;
        Ref<XLSXTable> table = XLSXTable::Create();
        table->Setup(document, name.get(), this, relationship->GetId());
        m_pXLSXTables.push_back(std::move(table));
    }
    return m_pXLSXTables;
}

// From "xl/worksheets/sheet1.xml" to "xl/tables/table1.xml" the common folder is "xl/"; one slash
// is left in the source, so one step up is written and the result is "../tables/table1.xml".
// common moves on at a slash alone, so folders that merely begin with the same letters do not
// count as shared.
Ref<String> XLSXSheet::RelativeTarget(std::u16string_view source, std::u16string_view part)
{
    size_t common = 0;
    for (size_t i = 0; i < source.size() && i < part.size() && source[i] == part[i]; ++i)
        if (source[i] == u'/')
            common = i + 1;
    std::u16string target;
    for (size_t i = common; i < source.size(); ++i)
        if (source[i] == u'/')
            target += u"../";
    target += part.substr(common);
    return String::Create(std::move(target));
}

// Adds a part with its relationship, its content type and its tree, and gives back its name.
// Checks that can fail come first, so null means that neither a relationship nor a part was added.
// The tree is stored as changed, since a new part has to be written. id, when given, receives the
// relationship's id.
RefPtr<String> XLSXSheet::AddRelatedPart(const String* type, const String* contentType, const String* nameFormat,
    Ref<XMLDocument> document, RefPtr<String>* id)
{
    XLSXDocument* package = m_pXLSXWorkbook->GetDocument();
    RefPtr<String> path = GetPath();
    if (!type || !contentType || !nameFormat || !package || !path)
        return nullptr;
    RefPtr<String> name = package->GetNextFreePartName(nameFormat);
    if (!name)
        return nullptr;
    Relationships* relationships = GetXLSXRelationships();
    RefPtr<String> added = relationships->AddRelationship(type, RelativeTarget(path->View(), name->View()).get());
    if (!added)
        return nullptr;
    if (id)
        *id = added;
    m_bRelationshipsChanged = true;
    package->AddPartOverride(name.get(), contentType);
    m_relatedParts[std::u16string(name->View())] = { RefPtr<XMLDocument>(std::move(document)), true };
    return name;
}

// Removes the relationship and, when no sheet names the part any more, the part with its tree,
// content type and own relationships. True means the relationship is gone, even if the part stays;
// false means there was none with the id.
bool XLSXSheet::RemoveRelatedPart(const String* id)
{
    Relationships* relationships = GetXLSXRelationships();
    Relationship* relationship = id ? relationships->FindRelationshipForID(id) : nullptr;
    RefPtr<String> path = GetPath();
    if (!relationship || !path)
        return false;
    // ResolveTarget names no part for an external target.
    RefPtr<String> name = OpenXMLDocument::ResolveTarget(path.get(), *relationship);
    // The target was resolved above because the relationship pointer is not to be used once this
    // is done. This sheet is among those searched below, and with its own relationship gone a hit
    // there is a second one to the same part.
    relationships->DeleteRelationship(id);
    m_bRelationshipsChanged = true;
    m_bChanged = true;
    XLSXDocument* package = m_pXLSXWorkbook->GetDocument();
    if (!name || !package)
        return true;
    // A part another sheet (or this one, twice) still names stays.
    for (uint32_t i = 0, count = m_pXLSXWorkbook->GetSheetCount(); i < count; ++i) {
        XLSXSheet* sheet = m_pXLSXWorkbook->PeekSheet(i);
        RefPtr<String> sheetPath = sheet ? sheet->GetPath() : nullptr;
        if (!sheetPath)
            continue;
        Relationships* others = sheet->GetXLSXRelationships();
        for (uint32_t r = 0, rs = others->GetCount(); r < rs; ++r) {
            RefPtr<String> other = OpenXMLDocument::ResolveTarget(sheetPath.get(), *others->GetRelationshipAt(r));
            // Part names are compared without regard to case, as the packaging standard treats
            // them.
            if (other && Unicode::FoldCase(other->View()) == Unicode::FoldCase(name->View()))
                return true;
        }
    }
    // Without this, a changed tree would still be listed by GetChangedRelatedTrees for a part that
    // has been dropped.
    m_relatedParts.erase(std::u16string(name->View()));
    package->RemoveOverride(String::Create(u"/" + std::u16string(name->View())).get());
    package->DropPart(name.get());
    if (RefPtr<String> rels = OpenXMLDocument::RelsNameForPart(name.get()))
        package->DropPart(rels.get());
    return true;
}

// Lists what a save has to write beside the worksheet itself: the sheet's relationships if they
// changed, and the related trees marked as changed. The trees are borrowed, and the marks are left
// set.
std::vector<std::pair<Ref<String>, XMLDocument*>> XLSXSheet::GetChangedRelatedTrees()
{
    std::vector<std::pair<Ref<String>, XMLDocument*>> trees;
    RefPtr<String> path = GetPath();
    if (m_bRelationshipsChanged && m_pXLSXRelationships && path) {
        if (RefPtr<String> rels = OpenXMLDocument::RelsNameForPart(path.get()))
            trees.push_back({ rels.releaseNonNull(), m_pXLSXRelationships->GetOrCreateXMLDocument() });
    }
    for (auto& [name, part] : m_relatedParts)
        if (part.changed && part.document)
            trees.push_back({ String::Create(name), part.document.get() });
    return trees;
}

RefPtr<String> XLSXSheet::LookupString(int64_t index) const
{
    XLSXStringTableEntry* entry = LookupStringEntry(index);
    return entry ? RefPtr<String>(entry->GetString()) : nullptr;
}

XLSXStringTableEntry* XLSXSheet::LookupStringEntry(int64_t index) const
{
    XLSXDocument* package = m_pXLSXWorkbook->GetDocument();
    XLSXStringTable* table = package ? package->GetStringTable() : nullptr;
    return table ? table->GetEntry(index) : nullptr;
}

// Makes the string table when the package has none. The workbook must have a package here; the
// lookups above also work without one and give null.
uint32_t XLSXSheet::GetOrCreateStringTableEntry(const String* text)
{
    XLSXStringTable* table = m_pXLSXWorkbook->GetDocument()->GetOrCreateStringTable();
    return table->GetOrCreateEntry(text);
}

// Maps each "si" to the cell that holds its formula: a shared formula with a "ref". Rows and cells
// come in sheet order and try_emplace keeps the first, so of two masters with one "si" the upper,
// then the left one answers. The map is cleared because HandOverSharedFormula can ask for it to be
// made again.
void XLSXSheet::SetupSharedFormulas()
{
    if (m_bSharedSetup)
        return;
    m_bSharedSetup = true;
    m_sharedMasters.clear();
    for (XLSXRow* row : GetXLSXRows()) {
        for (XLSXCell* cell : row->GetXLSXCells()) {
            if (!cell->HasFormula() || cell->GetFormulaAttribute(u"t") != u"shared"
                || cell->GetFormulaAttribute(u"ref").empty())
                continue;
            int32_t si = -1;
            XLSXWideRoom room;
            if (XLSXXMLHelper::ParseInt32(cell->GetFormulaAttribute(u"si").Wide(room), &si) && si >= 0)
                m_sharedMasters.try_emplace(si, Position { cell->GetColumnIndex(), row->GetRowIndex() });
        }
    }
}

bool XLSXSheet::FindSharedFormula(int32_t si, int32_t* column, int32_t* row)
{
    SetupSharedFormulas();
    auto found = m_sharedMasters.find(si);
    if (found == m_sharedMasters.end())
        return false;
    if (column)
        *column = found->second.column;
    if (row)
        *row = found->second.row;
    return true;
}

// Collects the ranges of array formulas as code 1 and of data tables as code 2. A formula whose
// "ref" cannot be read has no range to answer for and is left out.
void XLSXSheet::SetupArrayFormulas()
{
    if (m_bArrayFormulaSlaveCellsSetup)
        return;
    m_bArrayFormulaSlaveCellsSetup = true;
    m_arrays.clear();
    for (XLSXRow* row : GetXLSXRows()) {
        for (XLSXCell* cell : row->GetXLSXCells()) {
            if (!cell->HasFormula())
                continue;
            XLSXTextView type = cell->GetFormulaAttribute(u"t");
            const int32_t code = type == u"array" ? 1 : type == u"dataTable" ? 2 : 0;
            if (!code)
                continue;
            ArrayRange range {};
            XLSXWideRoom room;
            if (!RangeOf(cell->GetFormulaAttribute(u"ref").Wide(room), &range.column1, &range.row1, &range.column2,
                    &range.row2))
                continue;
            range.master = { cell->GetColumnIndex(), row->GetRowIndex() };
            range.code = code;
            m_arrays.push_back(range);
        }
    }
}

bool XLSXSheet::FindArrayFormula(int32_t column, int32_t row, int32_t* masterColumn, int32_t* masterRow)
{
    SetupArrayFormulas();
    // Data tables are in the same list but do not count as arrays here. With overlapping ranges
    // the first one collected answers, and the outputs are left alone when nothing matches.
    for (const ArrayRange& range : m_arrays) {
        if (range.code == 1 && column >= range.column1 && column <= range.column2 && row >= range.row1
            && row <= range.row2) {
            *masterColumn = range.master.column;
            *masterRow = range.master.row;
            return true;
        }
    }
    return false;
}

// Called for a master about to lose its formula, while f still has its text. The first follower
// becomes the new master: with "B1*2" in A1 shared over A1:A5, A2 receives "B2*2" and the range
// A2:A5, and A3 to A5 go on following the same "si". Without this they would refer to a formula
// that is no longer there.
void XLSXSheet::HandOverSharedFormula(XLSXCell& master, XMLTag& f)
{
    int32_t si = -1;
    if (!XLSXXMLHelper::ParseInt32(XLSXXMLHelper::RawValue(f, u"si"), &si) || si < 0)
        return;
    // Only the master its followers answer to hands over (the first of
    // several with one "si").
    int32_t masterColumn = -1;
    int32_t masterRow = -1;
    if (!FindSharedFormula(si, &masterColumn, &masterRow) || masterColumn != master.GetColumnIndex()
        || masterRow != master.GetRowIndex())
        return;
    // Without an heir, another master of the "si" (if any) answers from now
    // on: the index is made again when next asked.
    m_bSharedSetup = false;
    int32_t column1 = 0, row1 = 0, column2 = 0, row2 = 0;
    if (!RangeOf(XLSXXMLHelper::RawValue(f, u"ref"), &column1, &row1, &column2, &row2))
        return;
    Ref<String> text = f.GetCTextNow(true);
    if (text->IsEmpty())
        return;
    // The followers inside the range, in row order: existing cells only, so
    // the work is bounded by the cells there, not by the range's area.
    std::vector<XLSXCell*> followers;
    const std::vector<XLSXRow*>& rows = GetXLSXRows();
    auto row = std::lower_bound(
        rows.begin(), rows.end(), row1, [](const XLSXRow* r, int32_t value) { return r->GetRowIndex() < value; });
    for (; row != rows.end() && (*row)->GetRowIndex() <= row2; ++row) {
        const std::vector<XLSXCell*>& cells = (*row)->GetXLSXCells();
        auto cell = std::lower_bound(cells.begin(), cells.end(), column1,
            [](const XLSXCell* c, int32_t value) { return c->GetColumnIndex() < value; });
        for (; cell != cells.end() && (*cell)->GetColumnIndex() <= column2; ++cell) {
            if (*cell == &master)
                continue;
            XMLTag* follower = (*cell)->GetFormulaTag();
            int32_t followerSi = -1;
            // A follower has the same "si" and no text of its own. A cell with its own text does
            // not depend on the master and is left as it is.
            if (follower && XLSXXMLHelper::RawValue(*follower, u"t") == u"shared"
                && XLSXXMLHelper::ParseInt32(XLSXXMLHelper::RawValue(*follower, u"si"), &followerSi) && followerSi == si
                && !follower->HasCText())
                followers.push_back(*cell);
        }
    }
    if (followers.empty())
        return;
    XLSXCell& heir = *followers.front();
    // The new range is the smallest one around the followers found, so it no longer takes in the
    // old master unless followers lie on either side of it.
    int32_t c1 = INT32_MAX, r1 = INT32_MAX, c2 = -1, r2 = -1;
    for (XLSXCell* cell : followers) {
        c1 = std::min(c1, cell->GetColumnIndex());
        c2 = std::max(c2, cell->GetColumnIndex());
        r1 = std::min(r1, cell->GetRowIndex());
        r2 = std::max(r2, cell->GetRowIndex());
    }
    Ref<XLSXReferences> moved = XLSXReferences::Create(text.get());
    // The text is moved by the distance from master to heir, here 0 columns and 1 row for A1 to
    // A2, so relative references mean the same cells for the heir as before.
    moved->ShiftReferences(heir.GetColumnIndex() - master.GetColumnIndex(), heir.GetRowIndex() - master.GetRowIndex());
    XMLTag* heirFormula = heir.GetFormulaTag();
    heirFormula->SetCText(moved->GetFormula()->Copy().get());
    Ref<MutableString> ref = SpreadsheetBaseHelper::GetRangeOrReferenceString(r1, c1, r2, c2);
    heirFormula->SetAttribute(KSTR("ref"), ref.get());
    // What a follower has worked out about its formula may still name the old master, so it is
    // dropped for the heir and the others alike.
    for (XLSXCell* cell : followers)
        cell->ForgetFormulaInfo();
    m_sharedMasters[si] = Position { heir.GetColumnIndex(), heir.GetRowIndex() };
    m_bSharedSetup = true;
    m_bChanged = true;
}

void XLSXSheet::RemoveCalcChainReferences(int32_t column, int32_t row)
{
    if (XLSXDocument* package = m_pXLSXWorkbook->GetDocument())
        package->RemoveCalcChainEntry(m_psSheetId.get(), column, row);
}

// Called after a formula is written to a cell. An index not made yet is left alone, as it will
// read the new formula when it is made. try_emplace keeps a master already known for the "si", so
// the formula just written does not take its followers over.
void XLSXSheet::FormulaWritten(XLSXCell& cell, XMLTag& f)
{
    // The indexes follow the edit instead of being made again: a sheet of
    // many formulas edited one by one stays linear.
    std::u16string_view type = XLSXXMLHelper::RawValue(f, u"t");
    int32_t si = -1;
    if (type == u"shared" && m_bSharedSetup && XLSXXMLHelper::ParseInt32(XLSXXMLHelper::RawValue(f, u"si"), &si)
        && si >= 0 && !XLSXXMLHelper::RawValue(f, u"ref").empty())
        m_sharedMasters.try_emplace(si, Position { cell.GetColumnIndex(), cell.GetRowIndex() });
    if ((type == u"array" || type == u"dataTable") && m_bArrayFormulaSlaveCellsSetup) {
        ArrayRange range {};
        if (RangeOf(XLSXXMLHelper::RawValue(f, u"ref"), &range.column1, &range.row1, &range.column2, &range.row2)) {
            range.master = { cell.GetColumnIndex(), cell.GetRowIndex() };
            range.code = type == u"array" ? 1 : 2;
            m_arrays.push_back(range);
        }
    }
    if (m_bFormulaIndexSetup) {
        IndexFormulaCell(cell);
        m_bFormulaIndexDirty = true;
    }
    if (XLSXDocument* package = m_pXLSXWorkbook->GetDocument())
        package->SetFormulaWritten();
}

// Widens the sheet's stated range to take in a cell: "A1:C3" with a cell in column 4, row 1
// becomes "A1:E3". It only grows. A sheet that states no range, or one that cannot be read, is
// left as it is, and a cell already inside causes no change.
void XLSXSheet::ExtendDimension(int32_t column, int32_t row)
{
    XMLTag* dimension = GetDimensionTag();
    if (!dimension)
        return;
    int32_t column1 = 0, row1 = 0, column2 = 0, row2 = 0;
    if (!RangeOf(XLSXXMLHelper::RawValue(*dimension, u"ref"), &column1, &row1, &column2, &row2))
        return;
    if (column >= column1 && column <= column2 && row >= row1 && row <= row2)
        return;
    // The helper takes rows before columns, the other way round from RangeOf.
    Ref<MutableString> ref = SpreadsheetBaseHelper::GetRangeOrReferenceString(
        std::min(row1, row), std::min(column1, column), std::max(row2, row), std::max(column2, column));
    dimension->SetAttribute(KSTR("ref"), ref.get());
    m_bChanged = true;
}

} // namespace kelmo
