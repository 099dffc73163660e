// Whole-table edits of the document: the public operation and its step.

#include "Engine/DocumentBase/DocumentBase.h"

#include "Engine/Document/Undo/DocTableUndoActions.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableLimits.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"

namespace kelmo {

Table1* DocumentBase::CreateTable(DocumentPosition& position, uint32_t columns, uint32_t rows)
{
    InternalCallsScope<DocumentBase> scope(*this);
    DocumentContent* content = GetDocumentContent();
    if (!content || position.GetTopLevelParent() != content || position.GetGlyphOffset() < 0 || columns == 0
        || rows == 0 || columns > TableLimits::kMaxNewTableColumns || rows > TableLimits::kMaxNewTableRows)
        return nullptr;
    position.ClearCache();
    if (!DocumentContent::CanCreateTableAt(position))
        return nullptr;
    // A cut run keeps the table off the middle of a run.
    content->SplitTextRun(position);
    position.ClearCache();
    if (GetUndoEnabled())
        RegisterUndoAction_(DocCreateTableUndoAction::Create(this, position, columns, rows).get());
    Table1* table = content->DoCreateTable(position, columns, rows);
    if (table)
        table->SetColumnWidthsWhenLayingOut(true);
    return table;
}

} // namespace kelmo
