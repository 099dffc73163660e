/*
 * Reverts and repeats table edits by running the table, row and cell workers with undo recording
 * paused. The create-table step goes through the base's ApplyUndo and ApplyRedo, which supply the
 * cookie and re-base the selection. The other steps override those two methods, so each pauses
 * recording itself and casts the given cookie only where it reports a selection. What an undo
 * takes out is kept for the next redo. Rows, columns and cells are found again by index alone, so
 * steps must run in strict history order, on the structure their neighbours left.
 */
#include "Engine/Document/Undo/DocTableUndoActions.h"

#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Undo/DocumentUndoCookie.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tables/TableColumnSelection.h"
#include "Engine/Document/Tables/TableEditScope.h"
#include "Engine/Document/Tree/TextRun.h"

#include <algorithm>

namespace kelmo {

// Looks the text up on the first request and keeps it, so the returned raw pointer stays owned by
// the action. The name given by the subclass serves as the lookup key.
String* DocTableUndoAction::DoGetDescription() const
{
    if (!m_psDefaultDescription)
        m_psDefaultDescription = Bundle::LocalizedString(m_name, u"Quv_Localizable");
    return m_psDefaultDescription.get();
}

// ---- Whole tables ----

DocCreateTableUndoAction::DocCreateTableUndoAction(
    DocumentBase* document, const DocumentPosition& position, uint32_t columns, uint32_t rows)
    : DocUndoAction(document),
      m_pLocation(position.CloneRelativeToTopLevelParent()),
      m_uiColumns(columns),
      m_uiRows(rows)
{
}

// The constructor clones the position relative to its top-level parent, so later changes to the
// caller's position do not reach the step.
Ref<DocCreateTableUndoAction> DocCreateTableUndoAction::Create(
    DocumentBase* document, const DocumentPosition& position, uint32_t columns, uint32_t rows)
{
    return adoptRef(new DocCreateTableUndoAction(document, position, columns, rows));
}

String* DocCreateTableUndoAction::DoGetDescription() const
{
    if (!m_psDescription)
        m_psDescription = Bundle::LocalizedString(u"Create Table", u"Quv_Localizable");
    return m_psDescription.get();
}

// The stored location can refer to a numbered object, so a renumbering is passed on to it.
void DocCreateTableUndoAction::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object, bool)
{
    m_pLocation->UpdateObjectNumber(oldNumber, newNumber, DynamicCast<BaseChildObject1>(object));
}

// Finds the table again from the stored location instead of holding a pointer to it. Each early
// return comes before the first change, so a false result leaves the content as it was.
bool DocCreateTableUndoAction::DoApplyUndo(DocumentUndoCookie& cookie)
{
    DocumentContent* content = m_pDocument->GetDocumentContent();
    if (!content)
        return false;
    // The tree may have changed since the location was last resolved, so cached results are
    // dropped before offsets are read.
    m_pLocation->ClearCache();
    // The new table lies one level deeper than its location. A location outside tables, with level
    // 0 or below, gives 1; one inside a level 1 table gives 2.
    uint32_t level = static_cast<uint32_t>(std::max(0, m_pLocation->GetTableLevel())) + 1;
    int64_t at = m_pLocation->GetGlyphOffset();
    Table1* table = m_pLocation->GetTable_(level);
    Ref<DocumentPosition> second = m_pLocation->NewDocumentPosition(1, -1);
    bool markBefore = false;
    // A table found at that level counts only if it starts exactly at the location. Otherwise the
    // search moves on to the second position, and the mark between the two has to go as well.
    if (!table || table->GetGlyphOffset() != at) {
        // Made after a paragraph split or made for it: one mark further.
        table = second->GetTable_(level);
        markBefore = true;
    }
    if (!table)
        return false;
    // The removed node is kept so that redo can put the same table back.
    m_pRemoved = content->DoDeleteTable(*table);
    // The table goes first and the mark after it. Deleting the table changes the tree, so both
    // positions are resolved afresh before the range between them is checked and deleted.
    if (markBefore) {
        m_pLocation->ClearCache();
        second = m_pLocation->NewDocumentPosition(1, -1);
        if (content->ValidateDeleteContentArguments(*m_pLocation, *second))
            content->DoDeleteSectionContent(*m_pLocation, *second, nullptr);
    }
    m_pLocation->ClearCache();
    // Both ends are the same position, which leaves a caret where the table stood.
    cookie.SetSelection(DocumentRange::Create(*m_pLocation, *m_pLocation));
    return true;
}

bool DocCreateTableUndoAction::DoApplyRedo(DocumentUndoCookie* cookie)
{
    DocumentContent* content = m_pDocument->GetDocumentContent();
    if (!content)
        return false;
    m_pLocation->ClearCache();
    // The worker gets a clone, so the stored location stays as it was for the next undo.
    Ref<DocumentPosition> at = m_pLocation->Clone();
    Table1* table = content->DoCreateTable(*at, m_uiColumns, m_uiRows, m_pRemoved.get());
    if (!table)
        return false;
    // The reference is dropped only after the worker succeeds. When it returns no table, the
    // removed node is still held here.
    m_pRemoved = nullptr;
    table->SetColumnWidthsWhenLayingOut(true);
    // The selection spans the whole table: one at offset 50 with length 20 gives 50 to 70. Without
    // a cookie the positions are not built at all.
    if (cookie) {
        Ref<DocumentPosition> start = DocumentPosition::Create(content, static_cast<int32_t>(table->GetGlyphOffset()));
        Ref<DocumentPosition> end = DocumentPosition::Create(
            content, static_cast<int32_t>(table->GetGlyphOffset() + table->GetGlyphLength()));
        cookie->SetSelection(DocumentRange::Create(*start, *end));
    }
    return true;
}

// ---- Rows ----

bool DocCreateRowUndoAction::ApplyUndo(UndoCookie*)
{
    UndoRecordingPause pause(m_pDocument);
    // Keeps the row that comes out, which redo needs; each undo replaces the one kept before.
    m_pRemoved = m_pTable->DoDeleteRow(m_uiRow);
    return true;
}

bool DocCreateRowUndoAction::ApplyRedo(UndoCookie*)
{
    UndoRecordingPause pause(m_pDocument);
    // The row is there only after an undo. Without one nothing is inserted, and the result is
    // still true.
    if (m_pRemoved)
        m_pTable->DoRestoreRow(*m_pRemoved, m_uiRow);
    return true;
}

bool DocDeleteRowUndoAction::ApplyUndo(UndoCookie*)
{
    UndoRecordingPause pause(m_pDocument);
    // Puts the held row back at its old index, so later steps that refer to this row or its cells
    // still match.
    m_pTable->DoRestoreRow(m_pRow, m_uiRow);
    return true;
}

bool DocDeleteRowUndoAction::ApplyRedo(UndoCookie* given)
{
    UndoRecordingPause pause(m_pDocument);
    // The returned row is not stored, because m_pRow already holds the one that undo put back.
    m_pTable->DoDeleteRow(m_uiRow);
    // The caret at the start of the row now at the index, or at the end of
    // the table when none is left there.
    auto* cookie = DynamicCast<DocumentUndoCookie>(given);
    // The caret is built directly on the top-level parent, since this override does not pass
    // through the base's RebaseSelection. Without a parent or a fitting cookie no selection is
    // reported.
    BaseChildObject1* root = m_pTable->GetTopLevelParent_();
    if (cookie && root) {
        TableRow1* next = m_pTable->GetRow(m_uiRow);
        // Read after the deletion, so the numbers describe the shortened table. If it starts at
        // 100, has length 40 and no row is left at the index, the caret goes to 140.
        uint32_t at = next ? next->GetGlyphOffset() : m_pTable->GetGlyphOffset() + m_pTable->GetGlyphLength();
        Ref<DocumentPosition> caret = DocumentPosition::Create(root, static_cast<int32_t>(at));
        cookie->SetSelection(DocumentRange::Create(*caret, *caret));
    }
    return true;
}

// ---- Columns ----

bool DocCreateColumnUndoAction::ApplyUndo(UndoCookie*)
{
    UndoRecordingPause pause(m_pDocument);
    // Cells and grid entry are taken out together, as redo hands both back to DoRestoreColumn. The
    // grid snapshot follows last, so it settles the final grid after the column worker has run.
    m_cells = m_pTable->DoDeleteColumn(m_uiCol, &m_entry);
    m_pTable->RestoreGridState(m_before);
    return true;
}

bool DocCreateColumnUndoAction::ApplyRedo(UndoCookie* given)
{
    UndoRecordingPause pause(m_pDocument);
    m_pTable->DoRestoreColumn(m_uiCol, m_entry, m_cells);
    m_pTable->RestoreGridState(m_after);
    // First and last column are the same index, so just the re-inserted column is selected.
    if (auto* cookie = DynamicCast<DocumentUndoCookie>(given))
        cookie->SetTableColumnSelection(TableColumnSelection::Create(*m_pTable, m_uiCol, m_uiCol));
    return true;
}

bool DocDeleteColumnUndoAction::ApplyUndo(UndoCookie*)
{
    UndoRecordingPause pause(m_pDocument);
    // Uses the cells set through SetRemoved, or those a later redo collected.
    m_pTable->DoRestoreColumn(m_uiCol, m_entry, m_cells);
    m_pTable->RestoreGridState(m_before);
    return true;
}

bool DocDeleteColumnUndoAction::ApplyRedo(UndoCookie* given)
{
    UndoRecordingPause pause(m_pDocument);
    // Collects the cells and entry again, so the next undo restores what this redo removed.
    m_cells = m_pTable->DoDeleteColumn(m_uiCol, &m_entry);
    m_pTable->RestoreGridState(m_after);
    // The column now at the index, or the one before it past the last.
    if (auto* cookie = DynamicCast<DocumentUndoCookie>(given)) {
        uint32_t count = m_pTable->GetColumnCount();
        // With three columns left, index 1 stays 1 and index 3 becomes 2. The test for 0 keeps the
        // unsigned subtraction from wrapping around.
        uint32_t col = m_uiCol < count || m_uiCol == 0 ? m_uiCol : m_uiCol - 1;
        cookie->SetTableColumnSelection(TableColumnSelection::Create(*m_pTable, col, col));
    }
    return true;
}

bool DocSetColumnWidthUndoAction::ApplyUndo(UndoCookie*)
{
    // A width change moves no cells, so swapping the grid snapshot is the whole undo.
    UndoRecordingPause pause(m_pDocument);
    m_pTable->RestoreGridState(m_before);
    return true;
}

bool DocSetColumnWidthUndoAction::ApplyRedo(UndoCookie*)
{
    UndoRecordingPause pause(m_pDocument);
    m_pTable->RestoreGridState(m_after);
    return true;
}

// ---- Cells ----

bool DocCreateCellUndoAction::ApplyUndo(UndoCookie*)
{
    UndoRecordingPause pause(m_pDocument);
    m_pRemoved = m_pRow->DoDeleteCell(m_uiIndex);
    return true;
}

bool DocCreateCellUndoAction::ApplyRedo(UndoCookie*)
{
    UndoRecordingPause pause(m_pDocument);
    // Filled by the undo before it; without a removed cell the row is left alone.
    if (m_pRemoved)
        m_pRow->DoRestoreCell(*m_pRemoved, m_uiIndex);
    return true;
}

bool DocDeleteCellUndoAction::ApplyUndo(UndoCookie*)
{
    UndoRecordingPause pause(m_pDocument);
    // The same cell node returns, so steps that hold it keep working on the cell in the row.
    m_pRow->DoRestoreCell(m_pCell, m_uiIndex);
    return true;
}

bool DocDeleteCellUndoAction::ApplyRedo(UndoCookie*)
{
    UndoRecordingPause pause(m_pDocument);
    m_pRow->DoDeleteCell(m_uiIndex);
    return true;
}

bool DocMergeCellsUndoAction::ApplyUndo(UndoCookie*)
{
    UndoRecordingPause pause(m_pDocument);
    m_pRow->UndoMergeCells(m_uiIndex, m_record);
    return true;
}

bool DocMergeCellsUndoAction::ApplyRedo(UndoCookie*)
{
    UndoRecordingPause pause(m_pDocument);
    // Merging again yields a fresh record, which replaces the old one because the next undo splits
    // the cells by it.
    m_record = m_pRow->DoMergeCells(m_uiIndex, m_uiCount);
    return true;
}

// ---- Heights and widths ----

bool DocRowHeightUndoAction::ApplyUndo(UndoCookie*)
{
    UndoRecordingPause pause(m_pDocument);
    // The three values go back together, so a height that was unspecified before becomes
    // unspecified again.
    m_pRow->DoSetHeight(m_before.specified, m_before.inches, m_before.exact);
    return true;
}

bool DocRowHeightUndoAction::ApplyRedo(UndoCookie*)
{
    UndoRecordingPause pause(m_pDocument);
    m_pRow->DoSetHeight(m_after.specified, m_after.inches, m_after.exact);
    return true;
}

bool DocSetRowHeaderUndoAction::ApplyUndo(UndoCookie*)
{
    UndoRecordingPause pause(m_pDocument);
    // The old flag is not stored but taken as the opposite of the new one, so the step fits only
    // an edit that really changed it.
    m_pRow->DoSetRepeatsAsHeader(!m_on);
    return true;
}

bool DocSetRowHeaderUndoAction::ApplyRedo(UndoCookie*)
{
    UndoRecordingPause pause(m_pDocument);
    m_pRow->DoSetRepeatsAsHeader(m_on);
    return true;
}

bool DocCellWidthUndoAction::ApplyUndo(UndoCookie*)
{
    UndoRecordingPause pause(m_pDocument);
    // All four values are restored at once, so a switch between absolute and percentage width is
    // reverted too.
    m_pCell->DoSetWidth(m_before.specified, m_before.isPercentage, m_before.twips, m_before.fraction);
    return true;
}

bool DocCellWidthUndoAction::ApplyRedo(UndoCookie*)
{
    UndoRecordingPause pause(m_pDocument);
    m_pCell->DoSetWidth(m_after.specified, m_after.isPercentage, m_after.twips, m_after.fraction);
    return true;
}

// ---- Shading ----

DocSetBackgroundShadingUndoAction::DocSetBackgroundShadingUndoAction(
    DocumentBase* document, TableCell1& cell, const DocumentShading* shading)
    : DocTableUndoAction(document, u"Set Cell Background Shading"),
      m_pCell(cell),
      m_pBefore(
          cell.GetBackgroundShading_() ? RefPtr<DocumentShading>(cell.GetBackgroundShading_()->Clone()) : nullptr),
      m_pAfter(shading ? RefPtr<DocumentShading>(shading->Clone()) : nullptr)
{
}

bool DocSetBackgroundShadingUndoAction::ApplyUndo(UndoCookie*)
{
    UndoRecordingPause pause(m_pDocument);
    // The cell is given a fresh clone, so the kept shading cannot be altered through it. The
    // temporary lives until the call returns. Null stands for no shading.
    m_pCell->DoSetBackgroundShading(m_pBefore ? m_pBefore->Clone().get() : nullptr);
    return true;
}

bool DocSetBackgroundShadingUndoAction::ApplyRedo(UndoCookie*)
{
    UndoRecordingPause pause(m_pDocument);
    m_pCell->DoSetBackgroundShading(m_pAfter ? m_pAfter->Clone().get() : nullptr);
    return true;
}

// ---- Cell text ----

DocSetCellTextStyleUndoAction::DocSetCellTextStyleUndoAction(
    DocumentBase* document, TableCell1& cell, const CharacterStyle& style)
    : DocTableUndoAction(document, u"Set Cell Text Style"),
      m_pCell(cell),
      m_pStyle(style.Clone())
{
    // Walks the cell before the edit and sorts its nodes into text runs and paragraphs. The
    // callback returns false for each node, so no match ends the walk early. A node without a
    // style is kept with null, which undo must tell apart from a style.
    BaseChildObject1::FindInSubtree(cell, [&](BaseChildObject1& node) {
        if (node.IsKind(NodeKind::TextRun)) {
            CharacterStyle* own = static_cast<TextRun&>(node).GetCharacterStyle();
            m_runs.push_back({ node, own ? RefPtr<CharacterStyle>(own->Clone()) : nullptr });
        } else if (node.IsParagraph()) {
            CharacterStyle* mark = static_cast<Paragraph1&>(node).GetInitialCharacterStyle();
            m_marks.push_back({ node, mark ? RefPtr<CharacterStyle>(mark->Clone()) : nullptr });
        }
        return false;
    });
}

bool DocSetCellTextStyleUndoAction::ApplyUndo(UndoCookie*)
{
    UndoRecordingPause pause(m_pDocument);
    DocumentContent* content = m_pCell->GetDocumentContent();
    // The casts rest on the constructor, which puts only text runs into this list and only
    // paragraphs into m_marks.
    for (const Kept& kept : m_runs) {
        auto& run = static_cast<TextRun&>(*kept.node);
        run.SetCharacterStyle_(kept.style ? RefPtr<CharacterStyle>(kept.style->Clone()) : nullptr);
        // The backing gets the whole style back, unset properties cleared.
        if (content && run.GetParent()) {
            uint32_t start = run.GetGlyphOffset();
            // A run that had no style is written with an empty one, so the properties set by the
            // edit are cleared. A run at 120 with length 5 covers 120 to 125.
            Ref<CharacterStyle> written = kept.style ? kept.style->Clone() : CharacterStyle::Create();
            content->ApplyLowLevelStyle(written.get(), start, start + run.GetGlyphLength(), true);
        }
    }
    for (const Kept& kept : m_marks)
        static_cast<Paragraph1&>(*kept.node).SetInitialCharacterStyleClone(kept.style.get());
    m_pCell->SetDirty(true, true);
    return true;
}

bool DocSetCellTextStyleUndoAction::ApplyRedo(UndoCookie*)
{
    UndoRecordingPause pause(m_pDocument);
    // Applies the kept style to the whole cell again. The lists from construction are not
    // refreshed and serve each later undo.
    m_pCell->ApplyTextStyle_(*m_pStyle);
    return true;
}

} // namespace kelmo
