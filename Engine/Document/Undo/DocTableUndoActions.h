/*
 * Declares the table undo steps in two layers: shared bases hold the target and the before and
 * after values, and small final classes add a name and the arguments. Before values are read in
 * the constructors, so steps that keep them must be created before the edit runs. Results known
 * only afterwards come in later, through CaptureAfter, SetRemoved or SetRecord, and must be set
 * before the step is first undone or redone. Constructors are not public; each Create hands back a
 * counted reference.
 */
#pragma once

// The undo steps of the table edits. Each keeps the table, row or cell it
// edited and what it needs to put the table back: removed rows and cells
// themselves (so undo restores the very nodes), grid snapshots, the width,
// height or shading before and after. Undo and redo run the workers with
// recording paused and mirror into the backing as the edit did.

#include "Engine/Document/Undo/DocSetRTLUndoAction.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tables/Table1.h"

#include <vector>

namespace kelmo {

// Supplies the localized description for the steps below, which pass a fixed name. It leaves
// ApplyUndo and ApplyRedo to its subclasses.
class DocTableUndoAction : public DocUndoAction {
protected:
    DocTableUndoAction(DocumentBase* document, const char16_t* name) : DocUndoAction(document), m_name(name) { }
    String* DoGetDescription() const override;

private:
    // Only the pointer is stored, so the text must outlive the action; the classes here pass
    // string literals.
    const char16_t* m_name;
    // Filled on the first request, inside a const method, hence mutable.
    mutable RefPtr<String> m_psDefaultDescription;
};

// ---- Whole tables ----

// "Create Table": undo takes the very table out (and the mark made before
// it, joining the paragraphs again); redo puts that node back, so that
// later steps holding its rows and cells still find them.
class DocCreateTableUndoAction final : public DocUndoAction {
public:
    // Takes the place where the table goes and its size, not the table, which undo looks up from
    // the location.
    static Ref<DocCreateTableUndoAction> Create(
        DocumentBase* document, const DocumentPosition& position, uint32_t columns, uint32_t rows);
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object, bool flag) override;

protected:
    // Overrides the inner hooks, unlike the other steps here, so the base has already paused
    // recording and made sure there is a cookie.
    bool DoApplyUndo(DocumentUndoCookie& cookie) override;
    // The cookie may be null here, and the table is restored all the same.
    bool DoApplyRedo(DocumentUndoCookie* cookie) override;
    String* DoGetDescription() const override;

private:
    DocCreateTableUndoAction(DocumentBase* document, const DocumentPosition& position, uint32_t columns, uint32_t rows);
    // An own clone, never null; its cache must be cleared before use once the tree has changed.
    Ref<DocumentPosition> m_pLocation;
    uint32_t m_uiColumns;
    uint32_t m_uiRows;
    // Held between an undo and the next successful redo, and null otherwise.
    RefPtr<Table1> m_pRemoved;
    mutable RefPtr<String> m_psDescription;
};

// ---- Rows ----

class DocCreateRowUndoAction final : public DocTableUndoAction {
public:
    // Needs the index of the new row only; the row itself is picked up when undo removes it.
    static Ref<DocCreateRowUndoAction> Create(DocumentBase* document, Table1& table, uint32_t row)
    {
        return adoptRef(new DocCreateRowUndoAction(document, table, row));
    }
    bool ApplyUndo(UndoCookie*) override;
    bool ApplyRedo(UndoCookie*) override;

private:
    DocCreateRowUndoAction(DocumentBase* document, Table1& table, uint32_t row)
        : DocTableUndoAction(document, u"Insert Row"),
          m_pTable(table),
          m_uiRow(row)
    {
    }
    // The counted reference keeps the table alive even while another step has it out of the
    // document.
    Ref<Table1> m_pTable;
    uint32_t m_uiRow;
    // Null until the first undo. Redo does not clear it, and the next undo overwrites it.
    RefPtr<TableRow1> m_pRemoved;
};

// The mirror image of the insert step: it owns the row from the start, so undo can restore it
// without a test.
class DocDeleteRowUndoAction final : public DocTableUndoAction {
public:
    // The removed row must be the one that stood at the given index, since undo puts it back
    // there.
    static Ref<DocDeleteRowUndoAction> Create(DocumentBase* document, Table1& table, uint32_t row, TableRow1& removed)
    {
        return adoptRef(new DocDeleteRowUndoAction(document, table, row, removed));
    }
    bool ApplyUndo(UndoCookie*) override;
    bool ApplyRedo(UndoCookie*) override;

private:
    DocDeleteRowUndoAction(DocumentBase* document, Table1& table, uint32_t row, TableRow1& removed)
        : DocTableUndoAction(document, u"Delete Row"),
          m_pTable(table),
          m_uiRow(row),
          m_pRow(removed)
    {
    }
    Ref<Table1> m_pTable;
    uint32_t m_uiRow;
    // The same node goes in and out on each undo and redo, so this reference never changes.
    Ref<TableRow1> m_pRow;
};

// ---- Columns (grid snapshots before and after) ----

class DocTableGridUndoAction : public DocTableUndoAction {
public:
    // The grid after the edit, taken when the edit is done.
    void CaptureAfter() { m_after = m_pTable->GetGridState(); }

protected:
    // Both snapshots start out as the grid before the edit. Until CaptureAfter has run, a redo
    // would therefore bring back the old grid. The order of the members matters, as m_after is
    // copied from m_before.
    DocTableGridUndoAction(DocumentBase* document, const char16_t* name, Table1& table, uint32_t col)
        : DocTableUndoAction(document, name),
          m_pTable(table),
          m_uiCol(col),
          m_before(table.GetGridState()),
          m_after(m_before)
    {
    }
    // Shared with the column steps, which pass it to the workers and to the column selection.
    Ref<Table1> m_pTable;
    uint32_t m_uiCol;
    Table1::GridState m_before;
    Table1::GridState m_after;
};

// Starts without cells or entry; the first undo collects them from the table.
class DocCreateColumnUndoAction final : public DocTableGridUndoAction {
public:
    static Ref<DocCreateColumnUndoAction> Create(DocumentBase* document, Table1& table, uint32_t col)
    {
        return adoptRef(new DocCreateColumnUndoAction(document, table, col));
    }
    bool ApplyUndo(UndoCookie*) override;
    bool ApplyRedo(UndoCookie*) override;

private:
    DocCreateColumnUndoAction(DocumentBase* document, Table1& table, uint32_t col)
        : DocTableGridUndoAction(document, u"Insert Column", table, col)
    {
    }
    // The cells taken out with the column, to be put back together with m_entry.
    std::vector<Table1::RemovedCell> m_cells;
    // Written by DoDeleteColumn through a pointer; it may be empty, and goes back to
    // DoRestoreColumn unchanged.
    std::optional<int32_t> m_entry;
};

// Is created before the edit to catch the old grid, then told what was removed. The order is
// Create, the deletion, SetRemoved and CaptureAfter.
class DocDeleteColumnUndoAction final : public DocTableGridUndoAction {
public:
    static Ref<DocDeleteColumnUndoAction> Create(DocumentBase* document, Table1& table, uint32_t col)
    {
        return adoptRef(new DocDeleteColumnUndoAction(document, table, col));
    }
    // What the edit removed.
    void SetRemoved(std::vector<Table1::RemovedCell> cells, std::optional<int32_t> entry)
    {
        // The vector is taken by value and moved, so a caller that moves its list in causes no
        // copy of the cells.
        m_cells = std::move(cells);
        m_entry = entry;
    }
    bool ApplyUndo(UndoCookie*) override;
    bool ApplyRedo(UndoCookie*) override;

private:
    DocDeleteColumnUndoAction(DocumentBase* document, Table1& table, uint32_t col)
        : DocTableGridUndoAction(document, u"Delete Column", table, col)
    {
    }
    // Needed by the first undo already, which is why the edit has to supply them; later redos
    // renew them.
    std::vector<Table1::RemovedCell> m_cells;
    std::optional<int32_t> m_entry;
};

// Needs no data beyond the two snapshots. The column index is stored by the base but not used by
// this undo or redo.
class DocSetColumnWidthUndoAction final : public DocTableGridUndoAction {
public:
    static Ref<DocSetColumnWidthUndoAction> Create(DocumentBase* document, Table1& table, uint32_t col)
    {
        return adoptRef(new DocSetColumnWidthUndoAction(document, table, col));
    }
    bool ApplyUndo(UndoCookie*) override;
    bool ApplyRedo(UndoCookie*) override;

private:
    DocSetColumnWidthUndoAction(DocumentBase* document, Table1& table, uint32_t col)
        : DocTableGridUndoAction(document, u"Set Column Width", table, col)
    {
    }
};

// ---- Cells ----

class DocCreateCellUndoAction final : public DocTableUndoAction {
public:
    // The index is the place of the new cell in its row, used both to remove it and to put it
    // back.
    static Ref<DocCreateCellUndoAction> Create(DocumentBase* document, TableRow1& row, uint32_t index)
    {
        return adoptRef(new DocCreateCellUndoAction(document, row, index));
    }
    bool ApplyUndo(UndoCookie*) override;
    bool ApplyRedo(UndoCookie*) override;

private:
    DocCreateCellUndoAction(DocumentBase* document, TableRow1& row, uint32_t index)
        : DocTableUndoAction(document, u"Insert Cell"),
          m_pRow(row),
          m_uiIndex(index)
    {
    }
    Ref<TableRow1> m_pRow;
    uint32_t m_uiIndex;
    // Null until undo takes the cell out; redo inserts nothing while it is null.
    RefPtr<TableCell1> m_pRemoved;
};

// Owns the removed cell from creation on, so undo always has a cell to restore.
class DocDeleteCellUndoAction final : public DocTableUndoAction {
public:
    static Ref<DocDeleteCellUndoAction> Create(
        DocumentBase* document, TableRow1& row, uint32_t index, TableCell1& removed)
    {
        return adoptRef(new DocDeleteCellUndoAction(document, row, index, removed));
    }
    bool ApplyUndo(UndoCookie*) override;
    bool ApplyRedo(UndoCookie*) override;

private:
    DocDeleteCellUndoAction(DocumentBase* document, TableRow1& row, uint32_t index, TableCell1& removed)
        : DocTableUndoAction(document, u"Delete Cell"),
          m_pRow(row),
          m_uiIndex(index),
          m_pCell(removed)
    {
    }
    Ref<TableRow1> m_pRow;
    uint32_t m_uiIndex;
    // Keeps the cell and its content alive while it is out of the row.
    Ref<TableCell1> m_pCell;
};

// The merged cells' content goes back to the cells it came from.
class DocMergeCellsUndoAction final : public DocTableUndoAction {
public:
    // Index is the first cell of the merge and count the number passed to the worker again on
    // redo.
    static Ref<DocMergeCellsUndoAction> Create(DocumentBase* document, TableRow1& row, uint32_t index, uint32_t count)
    {
        return adoptRef(new DocMergeCellsUndoAction(document, row, index, count));
    }
    // Must be called with the result of the edit's own merge before the first undo, which has
    // nothing else to split the cells by.
    void SetRecord(TableRow1::MergeRecord record) { m_record = std::move(record); }
    bool ApplyUndo(UndoCookie*) override;
    bool ApplyRedo(UndoCookie*) override;

private:
    DocMergeCellsUndoAction(DocumentBase* document, TableRow1& row, uint32_t index, uint32_t count)
        : DocTableUndoAction(document, u"Merge Cells"),
          m_pRow(row),
          m_uiIndex(index),
          m_uiCount(count)
    {
    }
    Ref<TableRow1> m_pRow;
    uint32_t m_uiIndex;
    // Used by redo only; undo relies on the record.
    uint32_t m_uiCount;
    // Replaced by each redo, so it matches the latest merge.
    TableRow1::MergeRecord m_record;
};

// ---- Row height ----

class DocRowHeightUndoAction : public DocTableUndoAction {
public:
    bool ApplyUndo(UndoCookie*) override;
    bool ApplyRedo(UndoCookie*) override;

protected:
    // Reads the old height from the row here, so the row must still be unchanged. The new values
    // come from the subclass and are not checked.
    DocRowHeightUndoAction(
        DocumentBase* document, const char16_t* name, TableRow1& row, bool specified, double inches, bool exact)
        : DocTableUndoAction(document, name),
          m_pRow(row),
          m_before { row.GetHeightSpecified(), row.GetHeight(), row.GetHeightExact() },
          m_after { specified, inches, exact }
    {
    }
    // The three values form one state: whether a height is given, its size in inches and whether
    // it is exact.
    struct Height {
        bool specified;
        double inches;
        bool exact;
    };
    Ref<TableRow1> m_pRow;
    Height m_before;
    Height m_after;
};

class DocSetRowHeightUndoAction final : public DocRowHeightUndoAction {
public:
    // Takes exact before inches, while the base takes inches before exact. Bool and double convert
    // to each other silently, so swapped arguments would still compile.
    static Ref<DocSetRowHeightUndoAction> Create(DocumentBase* document, TableRow1& row, bool exact, double inches)
    {
        return adoptRef(new DocSetRowHeightUndoAction(document, row, exact, inches));
    }

private:
    // Setting a height always marks it as specified: exact with 0.5 inches gives the after state
    // true, 0.5, true.
    DocSetRowHeightUndoAction(DocumentBase* document, TableRow1& row, bool exact, double inches)
        : DocRowHeightUndoAction(document, u"Set Row Height", row, true, inches, exact)
    {
    }
};

class DocUnspecifyRowHeightUndoAction final : public DocRowHeightUndoAction {
public:
    static Ref<DocUnspecifyRowHeightUndoAction> Create(DocumentBase* document, TableRow1& row)
    {
        return adoptRef(new DocUnspecifyRowHeightUndoAction(document, row));
    }

private:
    // The after state is false, 0, false; undo brings back the old size from m_before.
    DocUnspecifyRowHeightUndoAction(DocumentBase* document, TableRow1& row)
        : DocRowHeightUndoAction(document, u"Unspecify Row Height", row, false, 0, false)
    {
    }
};

// Stores only the new flag, so it should be created just for a real change; undo sets the
// opposite.
class DocSetRowHeaderUndoAction final : public DocTableUndoAction {
public:
    static Ref<DocSetRowHeaderUndoAction> Create(DocumentBase* document, TableRow1& row, bool on)
    {
        return adoptRef(new DocSetRowHeaderUndoAction(document, row, on));
    }
    bool ApplyUndo(UndoCookie*) override;
    bool ApplyRedo(UndoCookie*) override;

private:
    DocSetRowHeaderUndoAction(DocumentBase* document, TableRow1& row, bool on)
        : DocTableUndoAction(document, u"Set Header Row"),
          m_pRow(row),
          m_on(on)
    {
    }
    Ref<TableRow1> m_pRow;
    bool m_on;
};

// ---- Cell width ----

class DocCellWidthUndoAction : public DocTableUndoAction {
public:
    bool ApplyUndo(UndoCookie*) override;
    bool ApplyRedo(UndoCookie*) override;

protected:
    // Reads the four old values from the cell before the edit. The new ones arrive in the order
    // specified, percentage flag, twips, fraction.
    DocCellWidthUndoAction(DocumentBase* document, const char16_t* name, TableCell1& cell, bool specified,
        bool isPercentage, int32_t twips, double fraction)
        : DocTableUndoAction(document, name),
          m_pCell(cell),
          m_before { cell.GetWidthSpecified(), cell.GetWidthIsPercentage(), cell.GetWidthTWIPS(),
              cell.GetWidthPercentage() },
          m_after { specified, isPercentage, twips, fraction }
    {
    }
    // Twips and fraction sit side by side and isPercentage tells which applies; the steps below
    // set the other to 0.
    struct Width {
        bool specified;
        bool isPercentage;
        int32_t twips;
        double fraction;
    };
    Ref<TableCell1> m_pCell;
    Width m_before;
    Width m_after;
};

class DocSetAbsoluteWidthUndoAction final : public DocCellWidthUndoAction {
public:
    static Ref<DocSetAbsoluteWidthUndoAction> Create(DocumentBase* document, TableCell1& cell, int32_t twips)
    {
        return adoptRef(new DocSetAbsoluteWidthUndoAction(document, cell, twips));
    }

private:
    // A width of 1440 twips, one inch, gives the after state true, false, 1440, 0.
    DocSetAbsoluteWidthUndoAction(DocumentBase* document, TableCell1& cell, int32_t twips)
        : DocCellWidthUndoAction(document, u"Set Cell Width", cell, true, false, twips, 0)
    {
    }
};

class DocSetPercentageWidthUndoAction final : public DocCellWidthUndoAction {
public:
    static Ref<DocSetPercentageWidthUndoAction> Create(DocumentBase* document, TableCell1& cell, double fraction)
    {
        return adoptRef(new DocSetPercentageWidthUndoAction(document, cell, fraction));
    }

private:
    // A fraction of 0.25 gives true, true, 0, 0.25. It shares its description with the absolute
    // width step.
    DocSetPercentageWidthUndoAction(DocumentBase* document, TableCell1& cell, double fraction)
        : DocCellWidthUndoAction(document, u"Set Cell Width", cell, true, true, 0, fraction)
    {
    }
};

class DocUnspecifyCellWidthUndoAction final : public DocCellWidthUndoAction {
public:
    static Ref<DocUnspecifyCellWidthUndoAction> Create(DocumentBase* document, TableCell1& cell)
    {
        return adoptRef(new DocUnspecifyCellWidthUndoAction(document, cell));
    }

private:
    // Clears both flags and both numbers, so redo leaves no trace of the earlier width.
    DocUnspecifyCellWidthUndoAction(DocumentBase* document, TableCell1& cell)
        : DocCellWidthUndoAction(document, u"Unspecify Cell Width", cell, false, false, 0, 0)
    {
    }
};

// ---- Cell shading and text ----

class DocSetBackgroundShadingUndoAction final : public DocTableUndoAction {
public:
    // Keeps a copy of the cell's shading before and of the new one.
    static Ref<DocSetBackgroundShadingUndoAction> Create(
        DocumentBase* document, TableCell1& cell, const DocumentShading* shading)
    {
        return adoptRef(new DocSetBackgroundShadingUndoAction(document, cell, shading));
    }
    bool ApplyUndo(UndoCookie*) override;
    bool ApplyRedo(UndoCookie*) override;

private:
    DocSetBackgroundShadingUndoAction(DocumentBase* document, TableCell1& cell, const DocumentShading* shading);
    Ref<TableCell1> m_pCell;
    // Null when the cell had no shading, in which case undo passes null to the cell.
    RefPtr<DocumentShading> m_pBefore;
    // Null when the edit takes the shading away.
    RefPtr<DocumentShading> m_pAfter;
};

// The styles of every run and paragraph mark of a cell before a whole-cell
// text edit, and the style applied.
class DocSetCellTextStyleUndoAction final : public DocTableUndoAction {
public:
    // Must be created before the style is applied, because the constructor collects the old styles
    // from the cell's nodes.
    static Ref<DocSetCellTextStyleUndoAction> Create(
        DocumentBase* document, TableCell1& cell, const CharacterStyle& style)
    {
        return adoptRef(new DocSetCellTextStyleUndoAction(document, cell, style));
    }
    bool ApplyUndo(UndoCookie*) override;
    bool ApplyRedo(UndoCookie*) override;

private:
    DocSetCellTextStyleUndoAction(DocumentBase* document, TableCell1& cell, const CharacterStyle& style);
    // Pairs a node with a clone of its old style. The counted reference keeps the node valid even
    // if it has left the tree; a null style means it had none.
    struct Kept {
        Ref<BaseChildObject1> node;
        RefPtr<CharacterStyle> style;
    };
    Ref<TableCell1> m_pCell;
    // A clone, so redo applies the style as it was at the edit, whatever the caller does with its
    // own object later.
    Ref<CharacterStyle> m_pStyle;
    // Kept apart from m_marks because undo also writes the run styles to the document content by
    // range.
    std::vector<Kept> m_runs;
    std::vector<Kept> m_marks;
};

} // namespace kelmo
