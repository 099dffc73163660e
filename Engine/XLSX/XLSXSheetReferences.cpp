// XLSXSheet: after rows or columns of the sheet were inserted or deleted,
// or a block of its cells moved, every reference of the package into the
// sheet follows: one pass per holder, each text rewritten only where a
// reference in it changed.

#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/OpenXML/OpenXMLDocument.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"
#include "Engine/XLSX/XLSXDocument.h"
#include "Engine/XLSX/XLSXLimits.h"
#include "Engine/XLSX/XLSXReferences.h"
#include "Engine/XLSX/XLSXSheet.h"
#include "Engine/XLSX/XLSXWorkbook.h"
#include "Engine/XLSX/XLSXXMLHelper.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

namespace kelmo {

// Carries an insertion, deletion or block move on one sheet through the package's references to
// its cells. The edit is a block of cells plus a column and row distance; UpdateReferences hands
// it to the formulas of each worksheet, then to defined names, the sheet's own lists, its
// extension list and related parts such as comments, tables, pivots and charts. An index from
// folded sheet name to formula cells spares other sheets a full scan. Shared formulas are split by
// a separate call, UnshareFormulasReadingThisSheet, which UpdateReferences does not make itself.
struct XLSXSheet::EditBlock {
    int32_t column1, row1, column2, row2, columnDelta, rowDelta;
    const String* sheetName;
};

namespace {

// Index key under which each formula cell is listed, whatever it names. XML 1.0 text cannot hold
// this character, so a sheet name read from a part does not collide with it.
constexpr std::u16string_view kRefAllFormulaCells = u"\x01";
constexpr std::u16string_view kRefPivotTableType
    = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/pivotTable";
constexpr std::u16string_view kRefPivotCacheType
    = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/pivotCacheDefinition";

std::u16string_view RefLocal(const XMLTag& tag)
{
    return XMLNamespaceScope::LocalName(tag.NameView());
}

// Takes a null parent and answers null, so lookups can be chained without a test between them, as
// with "cacheSource" and its "worksheetSource".
XMLTag* RefChild(XMLTag* parent, std::u16string_view local)
{
    if (!parent)
        return nullptr;
    for (uint32_t i = 0, count = parent->GetSubTagCount(); i < count; ++i)
        if (RefLocal(*parent->GetSubTag(i)) == local)
            return parent->GetSubTag(i);
    return nullptr;
}

// Callback form of SpreadsheetReference::Update. The context must point to six int32_t in the
// order column1, row1, column2, row2, columnDelta, rowDelta, the layout of the block arrays built
// in this code.
bool RefBlockChange(SpreadsheetReference& ref, const void* context)
{
    const auto* edit = static_cast<const int32_t*>(context);
    return ref.Update(edit[0], edit[1], edit[2], edit[3], edit[4], edit[5]);
}

// The text of an attribute (attribute not empty) or of the element, its
// references updated; the new text written (escaped) when one changed.
// Answers whether a reference is left (a formula always keeps its text);
// changed tells whether anything was written.
bool RefUpdateText(XMLTag& tag, std::u16string_view attribute, bool list, const int32_t* edit, bool onEditedSheet,
    const String* sheetName, bool* changed)
{
    RefPtr<String> text;
    if (!attribute.empty())
        text = XLSXXMLHelper::DecodedValue(tag, attribute);
    else
        text = tag.GetCText(true);
    // Absent or empty text counts as kept: callers delete the item on false, and an item that had
    // no reference to lose must not go because of an edit.
    if (!text || text->IsEmpty())
        return true;
    Ref<XLSXReferences> references = XLSXReferences::Create(text.get(), list);
    // Nothing is written when no reference changed, so changed keeps whatever value earlier calls
    // gave it and one flag can gather the outcome of many calls.
    if (!references->UpdateReferences(edit[0], edit[1], edit[2], edit[3], edit[4], edit[5], onEditedSheet, sheetName))
        return true;
    *changed = true;
    if (!attribute.empty())
        tag.SetAttributeEx(String::Create(attribute).get(), references->GetFormula()->Copy().get(), true, true);
    else
        tag.SetCText(references->GetFormula()->Copy().get());
    // By now the new text is already in the tree, even for a list that lost its last reference. A
    // caller that wants the old value back has to save it before the call.
    return !list || !references->NoMoreReferences();
}

// Every element of the subtree (root included), parents before children,
// without native recursion.
template <typename Visit> void RefWalk(XMLTag* root, Visit visit)
{
    // The stack holds plain pointers to tags still to be visited, so the visitor must not delete
    // elements during the walk; it collects them for later instead. A visitor answering false
    // skips that tag's children, not the rest of the walk.
    std::vector<XMLTag*> stack;
    if (root)
        stack.push_back(root);
    while (!stack.empty()) {
        XMLTag* tag = stack.back();
        stack.pop_back();
        if (!visit(*tag))
            continue;
        // Pushed last to first, so siblings are visited in document order.
        for (uint32_t i = tag->GetSubTagCount(); i-- > 0;)
            stack.push_back(tag->GetSubTag(i));
    }
}

// The list element (container) of items with one reference attribute:
// items left without a reference go; an emptied container goes. The
// removed items are handed to gone.
bool RefUpdateItemList(XMLTag* root, XMLTag* container, std::u16string_view item, std::u16string_view attribute,
    const int32_t* edit, std::vector<XMLTag*>* gone = nullptr)
{
    if (!container)
        return false;
    bool changed = false;
    bool removed = false;
    // Goes from the end, so deleting the child at i does not shift the ones still to be looked at.
    for (uint32_t i = container->GetSubTagCount(); i-- > 0;) {
        XMLTag* child = container->GetSubTag(i);
        if (RefLocal(*child) != item)
            continue;
        if (RefUpdateText(*child, attribute, true, edit, true, nullptr, &changed))
            continue;
        // With gone given, the item stays in the tree and the caller must delete it. That lets the
        // caller read attributes of the item first, as the hyperlinks do for their relationship
        // id.
        if (gone)
            gone->push_back(child);
        else
            container->DeleteSubTagAtIndex(i);
        removed = true;
    }
    // The container is left to the caller when gone is given or root is null. Children of another
    // name also keep it alive, since the test is on the whole child count.
    if (removed && !gone && root && container->GetSubTagCount() == 0)
        root->DeleteSubTag(container);
    return changed || removed;
}

void RefWriteCount(XMLTag* container, std::u16string_view item)
{
    // The count is optional: it is brought up to date where the container has one and not added
    // where it has none.
    if (!container || !XLSXXMLHelper::FindAttribute(*container, u"count"))
        return;
    int64_t count = 0;
    for (uint32_t i = 0, n = container->GetSubTagCount(); i < n; ++i)
        count += RefLocal(*container->GetSubTag(i)) == item ? 1 : 0;
    container->SetAttribute(KSTR("count"), XLSXXMLHelper::Decimal(count).get());
}

} // namespace

// ---- The formula index

void XLSXSheet::IndexFormulaCell(XLSXCell& cell)
{
    XMLTag* f = cell.GetFormulaTag();
    if (!f)
        return;
    // Followers of a shared formula have a formula tag without text, so they get listed here but
    // not under the sheet names that their master's text mentions.
    m_formulaIndex[std::u16string(kRefAllFormulaCells)].push_back(Ref<XLSXCell>(cell));
    Ref<String> text = f->GetCText(true);
    // A reference to another sheet is written with "!", so text without one can skip the costlier
    // scan.
    if (text->View().find(u'!') == std::u16string_view::npos)
        return;
    std::vector<std::u16string> named;
    for (const Ref<SpreadsheetReference>& ref : XLSXReferences::Scan(text.get()))
        if (MutableString* sheet = ref->GetWorksheetName())
            named.push_back(Unicode::FoldCase(sheet->View()));
    // A cell is listed once per sheet however often its formula names it: Sheet2!A1+SHEET2!B1
    // folds to the same name twice and leaves one entry.
    std::sort(named.begin(), named.end());
    named.erase(std::unique(named.begin(), named.end()), named.end());
    for (std::u16string& name : named)
        m_formulaIndex[std::move(name)].push_back(Ref<XLSXCell>(cell));
}

void XLSXSheet::SetupFormulaIndex()
{
    // Built on first use and kept until m_bFormulaIndexSetup is turned off again, which
    // UnshareFormulas does after it has changed formula text.
    if (m_bFormulaIndexSetup)
        return;
    m_bFormulaIndexSetup = true;
    m_bFormulaIndexDirty = false;
    m_formulaIndex.clear();
    for (XLSXRow* row : GetXLSXRows())
        for (XLSXCell* cell : row->GetXLSXCells())
            IndexFormulaCell(*cell);
}

const std::vector<Ref<XLSXCell>>* XLSXSheet::FormulaCellsNaming(const std::u16string& foldedName)
{
    SetupFormulaIndex();
    if (m_bFormulaIndexDirty) {
        // A cell given formulas again appears more than once: once is enough.
        for (auto& [name, cells] : m_formulaIndex) {
            // Sorting by address brings equal pointers together for unique. The cells then stand
            // in no useful order, so callers must not expect row or column order.
            std::sort(cells.begin(), cells.end(),
                [](const Ref<XLSXCell>& a, const Ref<XLSXCell>& b) { return a.get() < b.get(); });
            cells.erase(std::unique(cells.begin(), cells.end(),
                            [](const Ref<XLSXCell>& a, const Ref<XLSXCell>& b) { return a.get() == b.get(); }),
                cells.end());
        }
        m_bFormulaIndexDirty = false;
    }
    // The result points into the index and lasts only as long as that entry does, which is why the
    // callers here copy the vector before changing formulas. Null means that no formula is listed
    // under the name.
    auto found = m_formulaIndex.find(foldedName);
    return found == m_formulaIndex.end() ? nullptr : &found->second;
}

void XLSXSheet::UnshareFormulas(std::vector<Ref<XLSXCell>>& cells)
{
    // A shared formula's cells follow an edit each in its own way (a
    // reference of one may go, of another move): each gets its own text,
    // the master's moved as a copy would move it.
    const size_t count = cells.size();
    // Followers split below are added to cells unless they are in it already, so the caller's list
    // ends up with each cell that now has its own text. The loop runs to the count taken
    // beforehand, because the added cells are already plain.
    std::unordered_set<const XLSXCell*> listed;
    for (const Ref<XLSXCell>& cell : cells)
        listed.insert(cell.get());
    bool any = false;
    for (size_t i = 0; i < count; ++i) {
        // Refers to the cell object and not to the vector's slot, so it stays good when push_back
        // below moves the vector's storage.
        XLSXCell& master = *cells[i];
        // A cell without a row has been taken out of the sheet and is passed over.
        XMLTag* f = master.GetXLSXRow() ? master.GetFormulaTag() : nullptr;
        if (!f || XLSXXMLHelper::RawValue(*f, u"t") != u"shared")
            continue;
        RefPtr<String> ref = XLSXXMLHelper::DecodedValue(*f, u"ref");
        Ref<String> text = f->GetCText(true);
        int32_t si = -1;
        // Singles out masters: a follower has no "ref" or text of its own and is dealt with
        // through its master. A master whose index does not parse is left shared.
        if (!ref || ref->IsEmpty() || text->IsEmpty()
            || !XLSXXMLHelper::ParseInt32(XLSXXMLHelper::RawValue(*f, u"si"), &si))
            continue;
        int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
        if (!SpreadsheetBaseHelper::GetRangeIndexes(ref.get(), &c1, &r1, &c2, &r2))
            continue;
        const int32_t masterColumn = master.GetColumnIndex(), masterRow = master.GetRowIndex();
        const std::vector<XLSXRow*>& rows = GetXLSXRows();
        // Relies on the rows being sorted by index to start at the first one in the range. The min
        // and max here and below allow a range whose corners are written in reverse.
        auto row = std::lower_bound(rows.begin(), rows.end(), std::min(r1, r2),
            [](const XLSXRow* r, int32_t value) { return r->GetRowIndex() < value; });
        for (; row != rows.end() && (*row)->GetRowIndex() <= std::max(r1, r2); ++row) {
            for (XLSXCell* cell : (*row)->GetXLSXCells()) {
                if (cell->GetColumnIndex() < std::min(c1, c2) || cell->GetColumnIndex() > std::max(c1, c2)
                    || cell == &master)
                    continue;
                // Lying inside the range is not enough: the cell must be shared under the same
                // index and have no text. A cell there with its own formula, or one of another
                // shared group, keeps it.
                XMLTag* follower = cell->GetFormulaTag();
                int32_t index = -1;
                if (!follower || XLSXXMLHelper::RawValue(*follower, u"t") != u"shared"
                    || !XLSXXMLHelper::ParseInt32(XLSXXMLHelper::RawValue(*follower, u"si"), &index) || index != si
                    || follower->HasCText())
                    continue;
                Ref<XLSXReferences> own = XLSXReferences::Create(text.get());
                // With the master in C1 holding A1+B1, the follower in C3 is 0 columns and 2 rows
                // away and gets A3+B3.
                own->ShiftReferences(cell->GetColumnIndex() - masterColumn, (*row)->GetRowIndex() - masterRow);
                // Without these three attributes the element reads as an ordinary formula, so the
                // text set next stands on its own.
                follower->DeleteAttributeByName(KSTR("t"));
                follower->DeleteAttributeByName(KSTR("si"));
                follower->DeleteAttributeByName(KSTR("ref"));
                follower->SetCText(own->GetFormula()->Copy().get());
                cell->ForgetFormulaInfo();
                cell->IncUpdateCount();
                if (listed.insert(cell).second)
                    cells.push_back(Ref<XLSXCell>(*cell));
            }
        }
        f->DeleteAttributeByName(KSTR("t"));
        f->DeleteAttributeByName(KSTR("si"));
        f->DeleteAttributeByName(KSTR("ref"));
        master.ForgetFormulaInfo();
        master.IncUpdateCount();
        any = true;
    }
    // The caches describe the formulas as they were shared. Followers had no text when indexed, so
    // the index must be rebuilt before they can be found under the sheets that their new text
    // names.
    if (any) {
        m_bSharedSetup = false;
        m_sharedMasters.clear();
        m_bFormulaIndexSetup = false;
        m_bChanged = true;
    }
}

// Must run while the cells still have the indexes their shared ranges were written for, because
// UnshareFormulas finds followers by comparing the two.
void XLSXSheet::UnshareFormulasReadingThisSheet()
{
    if (!m_psName)
        return;
    const std::u16string folded = Unicode::FoldCase(m_psName->View());
    for (uint32_t i = 0; i < m_pXLSXWorkbook->GetSheetCount(); ++i) {
        XLSXSheet* sheet = m_pXLSXWorkbook->GetSheet(i);
        if (!sheet || !sheet->SetupXMLWorksheetDocument() || !sheet->IsWorksheet())
            continue;
        // On this sheet a plain A1 already reads it, so all its formula cells count. Elsewhere
        // just those naming it do; their masters lead UnshareFormulas to the followers, which have
        // no text to be indexed by.
        const std::vector<Ref<XLSXCell>>* indexed
            = sheet->FormulaCellsNaming(sheet == this ? std::u16string(kRefAllFormulaCells) : folded);
        if (!indexed)
            continue;
        // A copy, because UnshareFormulas appends followers to the vector it is given and the
        // index must not grow with them.
        std::vector<Ref<XLSXCell>> cells = *indexed;
        sheet->UnshareFormulas(cells);
    }
}

void XLSXSheet::UpdateFormulaCells(const EditBlock& edit)
{
    // Compares pointers and not text: UpdateReferences fills sheetName from the edited sheet's own
    // m_psName, so the same object marks the sheet being edited.
    const bool edited = edit.sheetName == m_psName.get();
    const std::vector<Ref<XLSXCell>>* indexed
        = FormulaCellsNaming(edited ? std::u16string(kRefAllFormulaCells)
                                    : Unicode::FoldCase(edit.sheetName ? edit.sheetName->View() : u""));
    if (!indexed)
        return;
    // The copy holds a reference to each cell, so the loop does not depend on the index staying
    // unchanged while formulas are rewritten.
    const std::vector<Ref<XLSXCell>> cells = *indexed;
    const int32_t block[6] = { edit.column1, edit.row1, edit.column2, edit.row2, edit.columnDelta, edit.rowDelta };
    for (const Ref<XLSXCell>& cell : cells) {
        // The index may still list a cell that has since left its row; it has no place in the
        // sheet to update.
        if (!cell->GetXLSXRow())
            continue;
        XMLTag* f = cell->GetFormulaTag();
        if (!f)
            continue;
        std::u16string_view type = XLSXXMLHelper::RawValue(*f, u"t");
        // A data table keeps its input cells in the attributes "r1" and "r2", handled below, so
        // its text is not treated as a formula.
        if (type != u"dataTable")
            cell->UpdateFormulaReferences(RefBlockChange, block, edited, edit.sheetName);
        // The attributes below name cells of the formula's own sheet without saying so, hence they
        // follow just when that is the sheet edited.
        if (!edited)
            continue;
        bool changed = false;
        for (std::u16string_view attribute : { u"ref", u"r1", u"r2" })
            if (type == u"dataTable" || attribute == u"ref")
                RefUpdateText(*f, attribute, false, block, true, nullptr, &changed);
        // The parsed info of a master repeats the range, so it has to be given the new one along
        // with the attribute.
        if (changed) {
            if (FormulaInfo* info = cell->GetFormulaInfo())
                if (info->GetisMasterFormula())
                    info->Setref(XLSXXMLHelper::DecodedValue(*f, u"ref").get());
            m_bChanged = true;
        }
    }
}

// ---- The driver

void XLSXSheet::UpdateReferences(int32_t kind, int32_t position, int32_t count)
{
    // Stands for an open end: an insertion or deletion moves everything from its start to the far
    // edge of the sheet.
    constexpr int32_t kEnd = INT32_MAX;
    switch (kind) {
    case 0:
        // Inserting 2 columns at 3 moves the block that starts at column 3 by +2.
        UpdateReferences(position, 0, kEnd, kEnd, count, 0);
        break;
    case 1:
        UpdateReferences(0, position, kEnd, kEnd, 0, count);
        break;
    case 2:
        // A deletion is told as a move of what lies behind it: deleting 2 columns at 5 moves the
        // block from column 7 by -2, so it lands on the deleted columns 5 and 6.
        UpdateReferences(position + count, 0, kEnd, kEnd, -count, 0);
        break;
    case 3:
        UpdateReferences(0, position + count, kEnd, kEnd, 0, -count);
        break;
    default:
        break;
    }
}

void XLSXSheet::UpdateReferences(
    int32_t column1, int32_t row1, int32_t column2, int32_t row2, int32_t columnDelta, int32_t rowDelta)
{
    if (!SetupXMLWorksheetDocument() || !IsWorksheet() || (columnDelta == 0 && rowDelta == 0))
        return;
    // The name is passed as the sheet's own String object, and UpdateFormulaCells knows the edited
    // sheet by that pointer. Passing a copy would make it treat this sheet as a foreign one.
    const EditBlock edit { column1, row1, column2, row2, columnDelta, rowDelta, m_psName.get() };
    const int32_t block[6] = { column1, row1, column2, row2, columnDelta, rowDelta };
    CalculateWorksheetDimensions();

    // Formulas of every worksheet; the others only where they name this
    // sheet.
    for (uint32_t i = 0; i < m_pXLSXWorkbook->GetSheetCount(); ++i) {
        // Sheets not loaded yet are loaded here, since their formulas may name this sheet as well;
        // entries that are no worksheets are passed over.
        XLSXSheet* sheet = m_pXLSXWorkbook->GetSheet(i);
        if (!sheet || !sheet->SetupXMLWorksheetDocument() || !sheet->IsWorksheet())
            continue;
        sheet->UpdateFormulaCells(edit);
        if (sheet != this) {
            sheet->UpdateExtLstReferences(edit, false);
            // Validation formulas of other sheets naming this one.
            if (XMLTag* validations = sheet->FindRootChild(u"dataValidations")) {
                bool changed = false;
                // The false for the edited sheet keeps plain references still: A1 in a validation
                // of another sheet means that sheet's own cell.
                for (uint32_t v = 0; v < validations->GetSubTagCount(); ++v)
                    for (std::u16string_view formula : { u"formula1", u"formula2" })
                        if (XMLTag* text = RefChild(validations->GetSubTag(v), formula))
                            RefUpdateText(*text, {}, false, block, false, m_psName.get(), &changed);
                if (changed)
                    sheet->MarkChanged();
            }
        }
    }

    // Defined names: only those naming the sheet.
    bool namesChanged = false;
    for (const Ref<XLSXDefinedName>& name : m_pXLSXWorkbook->GetDefinedNames()) {
        XLSXReferences& references = name->GetReferences();
        // Matched by sheet name, as a defined name belongs to no edited sheet of its own; a
        // reference without a sheet is not taken to mean this one.
        if (references.UpdateReferences(column1, row1, column2, row2, columnDelta, rowDelta, false, m_psName.get())) {
            name->UpdateContent(references.GetFormula());
            namesChanged = true;
        }
    }
    if (namesChanged)
        m_pXLSXWorkbook->MarkChanged();

    UpdateRootLists(edit);
    UpdateExtLstReferences(edit, true);
    UpdateRelatedPartReferences(edit);
    MoveCalcChainReferences(column1, row1, column2, row2, columnDelta, rowDelta);
}

void XLSXSheet::ResetReferenceCaches()
{
    // These caches derive from conditional-format and extension elements that an edit may have
    // rewritten or deleted, so they are dropped together and not patched one by one.
    m_bCondFormatsSetup = false;
    m_pCondFormats.clear();
    m_pExtLst = nullptr;
    m_bOrderedCFRules = false;
    m_pOrderedCFRules.clear();
    m_cfBounds.clear();
    m_cfRowBlocks.clear();
    m_cfRowBlocksByQuery.clear();
}

void XLSXSheet::UpdateRootLists(const EditBlock& edit)
{
    XMLTag* root = m_pXMLWorksheetDocument_->GetRootTag();
    const int32_t block[6] = { edit.column1, edit.row1, edit.column2, edit.row2, edit.columnDelta, edit.rowDelta };
    bool changed = false;

    // The filter range and the sort state move with the cells; one whose
    // cells are all gone goes.
    for (std::u16string_view local : { u"autoFilter", u"sortState" }) {
        XMLTag* tag = FindRootChild(local);
        if (!tag)
            continue;
        // False means that the whole range went with the edit, so the element goes too and the
        // sort state inside a filter is not looked at.
        if (!RefUpdateText(*tag, u"ref", true, block, true, nullptr, &changed)) {
            root->DeleteSubTag(tag);
            changed = true;
            continue;
        }
        // A sort state stands either directly under the root or inside the filter; both forms
        // share the steps below.
        XMLTag* state = local == u"sortState" ? tag : RefChild(tag, u"sortState");
        if (state)
            RefUpdateItemList(state, state, u"sortCondition", u"ref", block);
        if (state && state != tag && !RefUpdateText(*state, u"ref", true, block, true, nullptr, &changed))
            tag->DeleteSubTag(state);
    }

    // Conditional formats.
    bool formatsChanged = false;
    // A copy that holds references, so the format objects live through the loop. The caches are
    // reset once it is done, not while formats are still in use.
    const std::vector<Ref<XLSXCondFormat>> formats = GetCondFormats();
    for (size_t i = formats.size(); i-- > 0;) {
        XLSXCondFormat& format = *formats[i];
        XLSXReferences* references = format.GetSqReferences();
        if (!references)
            continue;
        int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
        // The bounds before the update are kept to tell further down whether the range was merely
        // moved or also changed in size.
        references->GetBounds(&c1, &r1, &c2, &r2);
        if (!references->UpdateReferences(edit.column1, edit.row1, edit.column2, edit.row2, edit.columnDelta,
                edit.rowDelta, true, edit.sheetName))
            continue;
        formatsChanged = true;
        if (references->NoMoreReferences()) {
            root->DeleteSubTag(format.GetTag());
            continue;
        }
        // The new range must be stored first, because the bounds are read again from the format
        // just below.
        format.UpdateSqRef(references->GetFormula());
        int32_t d1 = 0, e1 = 0, d2 = 0, e2 = 0;
        format.GetSqReferences()->GetBounds(&d1, &e1, &d2, &e2);
        format.UpdateFormulas(
            edit.column1, edit.row1, edit.column2, edit.row2, edit.columnDelta, edit.rowDelta, edit.sheetName);
        format.UpdateValueObjects(
            edit.column1, edit.row1, edit.column2, edit.row2, edit.columnDelta, edit.rowDelta, edit.sheetName);
        // Compares width and height of the bounding box. A1:B4 moved to A3:B6 keeps 2 by 4 and
        // passes 1; grown to A1:B5 by a row inserted inside, it passes 2.
        format.UpdateCFRules(d2 - d1 == c2 - c1 && e2 - e1 == r2 - r1 ? 1 : 2);
    }
    if (formatsChanged) {
        ResetReferenceCaches();
        changed = true;
    }

    // Merges: one left a single cell (or none) goes.
    if (XMLTag* merges = FindRootChild(u"mergeCells")) {
        bool mergesChanged = false;
        for (uint32_t i = merges->GetSubTagCount(); i-- > 0;) {
            XMLTag* merge = merges->GetSubTag(i);
            if (RefLocal(*merge) != u"mergeCell")
                continue;
            bool kept = RefUpdateText(*merge, u"ref", true, block, true, nullptr, &mergesChanged);
            // A surviving reference is read again, as it may have shrunk: B2:C2 loses column C,
            // becomes B2 and merges nothing any more. A reference that does not read as a range is
            // dropped as well, whether or not the edit touched it.
            if (kept) {
                int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
                RefPtr<String> ref = XLSXXMLHelper::DecodedValue(*merge, u"ref");
                kept = ref && SpreadsheetBaseHelper::GetRangeIndexes(ref.get(), &c1, &r1, &c2, &r2)
                    && (c1 != c2 || r1 != r2);
            }
            if (!kept) {
                merges->DeleteSubTagAtIndex(i);
                mergesChanged = true;
            }
        }
        if (mergesChanged) {
            changed = true;
            // The schema wants at least one "mergeCell" in the container, so an empty one is
            // removed instead of being written with a count of 0.
            if (merges->GetSubTagCount() == 0)
                root->DeleteSubTag(merges);
            else
                RefWriteCount(merges, u"mergeCell");
        }
    }

    // Hyperlinks: one whose cells went loses its relationship too.
    if (XMLTag* hyperlinks = FindRootChild(u"hyperlinks")) {
        // The links are collected and not deleted at once, because their relationship ids must
        // still be read from them.
        std::vector<XMLTag*> gone;
        if (RefUpdateItemList(root, hyperlinks, u"hyperlink", u"ref", block, &gone))
            changed = true;
        for (XMLTag* link : gone) {
            // A link to a place within the workbook has no relationship, so an absent or empty id
            // is normal and the link is simply deleted.
            if (RefPtr<String> id = XLSXXMLHelper::DecodedValue(*link, u"r:id"); id && !id->IsEmpty()) {
                Relationships* relationships = GetXLSXRelationships();
                if (relationships && relationships->FindRelationshipForID(id.get())) {
                    relationships->DeleteRelationship(id.get());
                    m_bRelationshipsChanged = true;
                }
            }
            hyperlinks->DeleteSubTag(link);
        }
        // Tested only after links were removed here, so a container that was empty beforehand is
        // left alone.
        if (!gone.empty() && hyperlinks->GetSubTagCount() == 0)
            root->DeleteSubTag(hyperlinks);
    }

    if (RefUpdateItemList(root, FindRootChild(u"cellWatches"), u"cellWatch", u"r", block))
        changed = true;

    // Scenarios: input cells go with their cells; a scenario goes with its
    // last input cell.
    if (XMLTag* scenarios = FindRootChild(u"scenarios")) {
        bool removedScenario = false;
        for (uint32_t i = scenarios->GetSubTagCount(); i-- > 0;) {
            XMLTag* scenario = scenarios->GetSubTag(i);
            if (RefLocal(*scenario) != u"scenario")
                continue;
            std::vector<XMLTag*> gone;
            // Collected and then deleted, so that the test below can tell a scenario that lost
            // input cells from one that had none to begin with.
            if (RefUpdateItemList(nullptr, scenario, u"inputCells", u"r", block, &gone))
                changed = true;
            for (XMLTag* input : gone)
                scenario->DeleteSubTag(input);
            // A scenario that never had input cells stays; one goes when this edit took its last.
            if (!gone.empty() && !RefChild(scenario, u"inputCells")) {
                scenarios->DeleteSubTagAtIndex(i);
                removedScenario = true;
            }
        }
        if (removedScenario && !RefChild(scenarios, u"scenario"))
            root->DeleteSubTag(scenarios);
        else if (!RefUpdateText(*scenarios, u"sqref", true, block, true, nullptr, &changed))
            XLSXXMLHelper::SetValue(*scenarios, u"sqref", nullptr);
        changed = changed || removedScenario;
    }

    // Data validations.
    if (XMLTag* validations = FindRootChild(u"dataValidations")) {
        bool removed = false;
        for (uint32_t i = validations->GetSubTagCount(); i-- > 0;) {
            XMLTag* validation = validations->GetSubTag(i);
            if (RefLocal(*validation) != u"dataValidation")
                continue;
            // A validation left without cells is deleted before its formulas are looked at, as
            // there is nothing left for them to check.
            if (!RefUpdateText(*validation, u"sqref", true, block, true, nullptr, &changed)) {
                validations->DeleteSubTagAtIndex(i);
                removed = true;
                continue;
            }
            // Both plain references and those naming this sheet follow here, since the validation
            // lies on the edited sheet. On other sheets UpdateReferences handles the ones that
            // name it.
            for (std::u16string_view formula : { u"formula1", u"formula2" })
                if (XMLTag* text = RefChild(validation, formula))
                    RefUpdateText(*text, {}, false, block, true, edit.sheetName, &changed);
        }
        if (removed) {
            changed = true;
            // Counts by name, so other children do not keep the container once its last validation
            // is gone.
            if (!RefChild(validations, u"dataValidation"))
                root->DeleteSubTag(validations);
            else
                RefWriteCount(validations, u"dataValidation");
        }
    }
    if (changed)
        m_bChanged = true;
}

void XLSXSheet::UpdateExtLstReferences(const EditBlock& edit, bool editedSheet)
{
    XMLTag* list = FindRootChild(u"extLst");
    if (!list)
        return;
    const int32_t block[6] = { edit.column1, edit.row1, edit.column2, edit.row2, edit.columnDelta, edit.rowDelta };
    bool changed = false;
    std::vector<std::pair<XMLTag*, XMLTag*>> emptied;
    // x14 formats, validations and sparklines: "xm:sqref" lists on this
    // sheet, "xm:f" formulas (sparkline sources name their sheet).
    std::vector<XMLTag*> parents;
    RefWalk(list, [&](XMLTag& tag) {
        std::u16string_view local = RefLocal(tag);
        // On another sheet these ranges are that sheet's own cells, which the edit did not move,
        // so they are left alone there.
        if (local == u"sqref" && editedSheet) {
            // Despite its name, the vector holds the "sqref" elements that lost their last cell,
            // not their parents; those are found below.
            if (!RefUpdateText(tag, {}, true, block, true, nullptr, &changed))
                parents.push_back(&tag);
            return false;
        }
        if (local == u"f") {
            RefUpdateText(tag, {}, false, block, editedSheet, edit.sheetName, &changed);
            return false;
        }
        return true;
    });
    // An item whose cells all went goes (found again by walking down).
    for (XMLTag* sqref : parents) {
        // Two walks go up two levels: owner is the element that contains the "sqref", and holder
        // contains owner. Both are needed because an element is deleted through its parent.
        XMLTag* owner = nullptr;
        XMLTag* holder = nullptr;
        RefWalk(list, [&](XMLTag& tag) {
            // Once found, answering false for the tags still on the stack ends the walk without
            // going into them.
            if (owner)
                return false;
            for (uint32_t i = 0; i < tag.GetSubTagCount(); ++i)
                if (tag.GetSubTag(i) == sqref) {
                    owner = &tag;
                    return false;
                }
            return true;
        });
        if (!owner)
            continue;
        RefWalk(list, [&](XMLTag& tag) {
            if (holder)
                return false;
            for (uint32_t i = 0; i < tag.GetSubTagCount(); ++i)
                if (tag.GetSubTag(i) == owner) {
                    holder = &tag;
                    return false;
                }
            return true;
        });
        // When owner is the extension list itself, nothing below the list contains it, holder
        // stays null and nothing is deleted.
        if (holder)
            emptied.push_back({ holder, owner });
    }
    // Deleted after the lookups are finished, so no walk or comparison above meets an element that
    // is already gone.
    for (auto& [holder, owner] : emptied) {
        holder->DeleteSubTag(owner);
        changed = true;
    }
    if (changed) {
        ResetReferenceCaches();
        m_bChanged = true;
    }
}

void XLSXSheet::UpdateRelatedPartReferences(const EditBlock& edit)
{
    const int32_t block[6] = { edit.column1, edit.row1, edit.column2, edit.row2, edit.columnDelta, edit.rowDelta };
    XLSXDocument* package = m_pXLSXWorkbook->GetDocument();

    // Comments and their note shapes.
    if (RefPtr<String> path = GetCommentsPath()) {
        XMLDocument* comments = GetRelatedPart(path.get());
        XMLTag* list = comments && comments->GetRootTag() ? RefChild(comments->GetRootTag(), u"commentList") : nullptr;
        // The null root means that a comment list losing its last comment stays in the part,
        // empty.
        if (list && RefUpdateItemList(nullptr, list, u"comment", u"ref", block))
            MarkRelatedPartChanged(path.get());
    }
    for (const Ref<String>& name :
        GetRelatedPartNames(KSTR("http://schemas.openxmlformats.org/officeDocument/2006/relationships/vmlDrawing"))) {
        XMLDocument* drawing = GetRelatedPart(name.get());
        XMLTag* root = drawing ? drawing->GetRootTag() : nullptr;
        if (!root)
            continue;
        bool changed = false;
        // Backwards, since shapes may be deleted on the way.
        for (uint32_t i = root->GetSubTagCount(); i-- > 0;) {
            XMLTag* shape = root->GetSubTag(i);
            XMLTag* data = RefLocal(*shape) == u"shape" ? RefChild(shape, u"ClientData") : nullptr;
            XMLTag* rowTag = RefChild(data, u"Row");
            XMLTag* columnTag = RefChild(data, u"Column");
            int32_t row = -1, column = -1;
            // A shape without a readable cell within the sheet's limits is no note tied to a cell
            // and is left as it is. The limits are checked before the numbers are made into a
            // reference.
            if (!rowTag || !columnTag || !XLSXXMLHelper::ParseInt32(rowTag->GetCText(true)->View(), &row)
                || !XLSXXMLHelper::ParseInt32(columnTag->GetCText(true)->View(), &column) || row < 0 || column < 0
                || row >= XLSXLimits::kMaxRows || column >= XLSXLimits::kMaxColumns)
                continue;
            // Turned into a cell reference so that a note follows the same rule as the cells: Row
            // 4 and Column 1 give B5, and with 2 rows inserted at row 2 the note is written back
            // with Row 6.
            Ref<String> cell = SpreadsheetBaseHelper::GetReferenceString(row, column);
            RefPtr<SpreadsheetReference> ref = SpreadsheetReference::ParseReference(false, cell.get());
            if (!ref || !ref->Update(block[0], block[1], block[2], block[3], block[4], block[5]))
                continue;
            changed = true;
            // The cell itself went, so its note shape goes as its comment did above.
            if (!ref->IsValid()) {
                root->DeleteSubTagAtIndex(i);
                continue;
            }
            rowTag->SetCText(XLSXXMLHelper::Decimal(ref->GetRowMin()).get());
            columnTag->SetCText(XLSXXMLHelper::Decimal(ref->GetColMin()).get());
        }
        if (changed)
            MarkRelatedPartChanged(name.get());
    }

    // Tables: their range, columns, filter and sort state.
    GetXLSXTables();
    // Backwards, because a table whose range went is erased from the list inside the loop.
    for (size_t i = m_pXLSXTables.size(); i-- > 0;) {
        XLSXTable& table = *m_pXLSXTables[i];
        XMLTag* root = table.GetRootTag();
        // Copied into a string of its own, as the update may rewrite the attribute this is
        // compared with afterwards.
        std::u16string before = root ? std::u16string(XLSXXMLHelper::RawValue(*root, u"ref")) : std::u16string();
        const size_t columnsBefore = table.GetColumns().size();
        // False means the table did not survive the edit: its part is removed through its
        // relationship id, where it has one, and the sheet is marked changed along with it.
        if (!table.UpdateReferences(block[0], block[1], block[2], block[3], block[4], block[5])) {
            if (table.GetRId())
                RemoveRelatedPart(table.GetRId());
            m_pXLSXTables.erase(m_pXLSXTables.begin() + static_cast<ptrdiff_t>(i));
            m_bChanged = true;
            continue;
        }
        // The part is marked for writing when its range text or number of columns differs, so a
        // table the edit did not reach is not written again on its account.
        if (root && (XLSXXMLHelper::RawValue(*root, u"ref") != before || table.GetColumns().size() != columnsBefore))
            MarkRelatedPartChanged(table.GetPath());
    }

    // Pivot tables on this sheet: their location.
    Relationships* relationships = GetXLSXRelationships();
    RefPtr<String> sheetPath = GetPath();
    std::vector<Ref<String>> goneIds;
    for (uint32_t i = 0; relationships && sheetPath && i < relationships->GetCount(); ++i) {
        Relationship* relationship = relationships->GetRelationshipAt(i);
        if (!relationship->GetType() || relationship->GetType()->View() != kRefPivotTableType)
            continue;
        RefPtr<String> name = OpenXMLDocument::ResolveTarget(sheetPath.get(), *relationship);
        XMLDocument* pivot = name ? GetRelatedPart(name.get()) : nullptr;
        XMLTag* location = pivot && pivot->GetRootTag() ? RefChild(pivot->GetRootTag(), u"location") : nullptr;
        if (!location)
            continue;
        bool changed = false;
        if (!RefUpdateText(*location, u"ref", true, block, true, nullptr, &changed))
            goneIds.push_back(Ref<String>(*relationship->GetId()));
        if (changed)
            MarkRelatedPartChanged(name.get());
    }
    // Done after the loop, so the relationships are not altered while they are being read by
    // index.
    for (const Ref<String>& id : goneIds)
        RemoveRelatedPart(id.get());

    if (!package)
        return;
    // Pivot-cache sources reading this sheet.
    if (Relationships* workbookRelationships = package->GetWorkbookRelationships()) {
        // Pivot caches belong to the workbook, so their targets are resolved against its main part
        // and not against this sheet's path.
        RefPtr<String> workbookPath = package->GetMainPartName();
        for (uint32_t i = 0; workbookPath && i < workbookRelationships->GetCount(); ++i) {
            Relationship* relationship = workbookRelationships->GetRelationshipAt(i);
            if (!relationship->GetType() || relationship->GetType()->View() != kRefPivotCacheType)
                continue;
            RefPtr<String> name = OpenXMLDocument::ResolveTarget(workbookPath.get(), *relationship);
            XMLDocument* cache = name ? package->GetPackagePartTree(name.get()) : nullptr;
            XMLTag* source = cache && cache->GetRootTag() ? RefChild(cache->GetRootTag(), u"cacheSource") : nullptr;
            XMLTag* worksheet = RefChild(source, u"worksheetSource");
            RefPtr<String> sheet = worksheet ? XLSXXMLHelper::DecodedValue(*worksheet, u"sheet") : nullptr;
            // A cache reading another sheet, or a source that names no sheet, is not affected by
            // this edit.
            if (!sheet || !m_psName || !XLSXReferences::SameSheetName(sheet->View(), m_psName->View()))
                continue;
            // Saved first because RefUpdateText overwrites the attribute even when no reference is
            // left; the saved range is then put back.
            RefPtr<String> before = XLSXXMLHelper::DecodedValue(*worksheet, u"ref");
            bool changed = false;
            // A source whose cells all went keeps its last range.
            if (!RefUpdateText(*worksheet, u"ref", true, block, true, nullptr, &changed) && before)
                worksheet->SetAttributeEx(KSTR("ref"), before->Copy().get(), true, true);
            if (changed)
                package->MarkPackagePartTreeChanged(name.get());
        }
    }

    // Chart series and labels naming this sheet.
    for (const Ref<String>& name : package->GetPartNamesUnder(u"xl/charts/")) {
        if (name->View().find(u"/chart") == std::u16string_view::npos)
            continue;
        XMLDocument* chart = package->GetPackagePartTree(name.get());
        if (!chart || !chart->GetRootTag())
            continue;
        bool changed = false;
        // Chart formulas are no sheet's own, so a reference follows just when it names this sheet.
        RefWalk(chart->GetRootTag(), [&](XMLTag& tag) {
            if (RefLocal(tag) != u"f")
                return true;
            RefUpdateText(tag, {}, false, block, false, m_psName.get(), &changed);
            return false;
        });
        if (changed)
            package->MarkPackagePartTreeChanged(name.get());
    }
}

std::vector<XLSXSheet::MergeRange> XLSXSheet::GetPivotTableBounds()
{
    std::vector<MergeRange> bounds;
    Relationships* relationships = GetXLSXRelationships();
    RefPtr<String> sheetPath = GetPath();
    // Shares the lookup used when pivot locations are updated, but changes nothing; a pivot part
    // that is unreadable or has no usable location gives no range.
    for (uint32_t i = 0; relationships && sheetPath && i < relationships->GetCount(); ++i) {
        Relationship* relationship = relationships->GetRelationshipAt(i);
        if (!relationship->GetType() || relationship->GetType()->View() != kRefPivotTableType)
            continue;
        RefPtr<String> name = OpenXMLDocument::ResolveTarget(sheetPath.get(), *relationship);
        XMLDocument* pivot = name ? GetRelatedPart(name.get()) : nullptr;
        XMLTag* location = pivot && pivot->GetRootTag() ? RefChild(pivot->GetRootTag(), u"location") : nullptr;
        RefPtr<String> ref = location ? XLSXXMLHelper::DecodedValue(*location, u"ref") : nullptr;
        if (!ref || ref->IsEmpty())
            continue;
        Ref<XLSXReferences> references = XLSXReferences::Create(ref.get(), true);
        if (references->NoMoreReferences())
            continue;
        MergeRange range {};
        references->GetBounds(&range.column1, &range.row1, &range.column2, &range.row2);
        int32_t pages = 0;
        // An absent or negative page count is taken as none, and the location is used as it
        // stands.
        if (!XLSXXMLHelper::ParseInt32(XLSXXMLHelper::RawValue(*location, u"rowPageCount"), &pages) || pages < 0)
            pages = 0;
        // The page fields stand above the table, one row apart.
        if (pages > 0)
            range.row1 = std::max(0, range.row1 - std::min(pages + 1, range.row1));
        bounds.push_back(range);
    }
    return bounds;
}

} // namespace kelmo
