// Tables made and removed as a whole: the backing first, on the unchanged
// tree, then the model, then the binding of the new backing nodes.

#include "Engine/Document/DocumentContent.h"

#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Engine/DocumentBase/DocumentModifier.h"
#include "Engine/Document/Tree/DocumentObjectContainer1.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableLimits.h"

#include <algorithm>

namespace kelmo {

namespace {

uint32_t TablesOffsetOf(const DocumentPosition& position)
{
    int64_t offset = position.GetGlyphOffset();
    // Clamped at both ends, because a plain cast would turn -1 into a huge offset.
    return offset < 0 ? 0 : static_cast<uint32_t>(std::min<int64_t>(offset, UINT32_MAX));
}

// Whether the position stands at the very start of a paragraph (the table
// then goes before it and nothing is split).
bool TablesAtParagraphStart(const DocumentPosition& position, BaseChildObject1* object)
{
    return object && object->IsParagraph() && TablesOffsetOf(position) <= object->GetGlyphOffset();
}

uint32_t TablesLevelOf(const DocumentPosition& position)
{
    return static_cast<uint32_t>(std::max(0, position.GetTableLevel()));
}

} // namespace

// A table needs a container to stand in, so the object at the position's own table level must have
// one as its parent.
bool DocumentContent::CanCreateTableAt(const DocumentPosition& position)
{
    BaseChildObject1* object = position.GetDocumentObject(position.GetTableLevel());
    return object && dynamic_cast<DocumentObjectContainer1*>(object->GetParent()) != nullptr;
}

Table1* DocumentContent::DoCreateTable(DocumentPosition& position, uint32_t columns, uint32_t rows, Table1* existing)
{
    if (columns == 0 || rows == 0 || columns > TableLimits::kMaxNewTableColumns || rows > TableLimits::kMaxNewTableRows)
        return nullptr;
    position.ClearCache();
    // The backing is only asked when the model can take the table too.
    if (!CanCreateTableAt(position))
        return nullptr;
    // No model table exists in the tree yet, so null is passed and the place comes from the
    // position. A null result is not a failure: the DOC path returns it even after inserting.
    RefPtr<Object> backing = LowLevelCreateTable(nullptr, position, columns, rows);
    RefPtr<Paragraph1> following;
    Table1* table = HighLevelCreateTable(position, columns, rows, existing, following);
    if (!table)
        return nullptr;
    LowLevelCreateTableFixup(*table, std::move(backing), following.get());
    SetDirty(true, true);
    return table;
}

Table1* DocumentContent::HighLevelCreateTable(
    DocumentPosition& position, uint32_t columns, uint32_t rows, Table1* existing, RefPtr<Paragraph1>& following)
{
    int32_t level = position.GetTableLevel();
    BaseChildObject1* object = position.GetDocumentObject(level);
    auto* container = object ? dynamic_cast<DocumentObjectContainer1*>(object->GetParent()) : nullptr;
    int32_t index = container ? container->GetObjectIndex(object) : -1;
    if (index < 0)
        return nullptr;
    // Read before the tree changes; the choice below and the split both depend on the old offset.
    uint32_t g = TablesOffsetOf(position);
    uint32_t at = static_cast<uint32_t>(index);
    // At a paragraph start the table takes that paragraph's index and following stays null.
    // Elsewhere it goes one slot later, and something must follow it.
    if (!TablesAtParagraphStart(position, object)) {
        at = static_cast<uint32_t>(index) + 1;
        auto* paragraph = object->IsParagraph() ? static_cast<Paragraph1*>(object) : nullptr;
        // At the end of the content, or beside an object that is no paragraph, an empty paragraph
        // is added. With content from 10 up to 19, offset 19 adds one, while offset 15 splits the
        // text there.
        if (!paragraph || g >= paragraph->GetGlyphOffsetAfterContent()) {
            following = container->NewParagraph(at);
            container->ContentLengthChanged(g, 1, false, true);
        } else {
            following = paragraph->Split(g, position.GetAfterParagraphObject());
        }
    }
    Table1* table = nullptr;
    // Inserted at the same index as the following paragraph, which pushes that paragraph behind
    // the table. An existing table keeps its own rows and cells; columns and rows then do not
    // shape the model.
    if (existing) {
        container->AddObject_(Ref<Table1>(*existing), at);
        table = existing;
    } else {
        table = container->NewTable(at);
        for (uint32_t r = 0; r < rows; ++r) {
            TableRow1* row = table->NewRow(BaseChildObject1::kAppend);
            // Each new cell gets a paragraph at once, so 3 rows of 2 columns make 6 paragraphs.
            for (uint32_t c = 0; c < columns; ++c)
                row->NewCell(BaseChildObject1::kAppend)->NewParagraph(0);
        }
        for (uint32_t c = 0; c < columns; ++c)
            table->SetColumnWidth_(c, Table1::kPlaceholderColumnTwips);
    }
    // Reported once the rows and cells are in, so the glyph length covers the whole table.
    table->ContentLengthChanged(table->GetGlyphOffset(), table->GetGlyphLength(), false, false);
    ClearCache();
    // After the table: the paragraph that follows it.
    position.ClearCache();
    position.SetAfterParagraphObject(nullptr);
    // A table at offset 10 with length 6 leaves the position at 16. The old paragraph link is
    // dropped first, since it described the place before the insert.
    position.MoveTo(table->GetGlyphOffset() + table->GetGlyphLength());
    return table;
}

RefPtr<Object> DocumentContent::LowLevelCreateTable(
    Table1* table, const DocumentPosition& position, uint32_t columns, uint32_t rows)
{
    DocumentBase* document = GetDocument();
    if (!document)
        return nullptr;
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        // A table already in the tree knows its own offset; otherwise the position is converted.
        // If there is no such place, nothing is inserted.
        uint32_t cp = table ? table->GetDOCOffset() : document->ConvertPositionToDOCOffset(position);
        if (cp == DocumentBase::kNoDOCPlace)
            return nullptr;
        if (!table && !TablesAtParagraphStart(position, position.GetDocumentObject(position.GetTableLevel()))) {
            // The paragraph before the table ends here: a mark that splits
            // its paragraph properties, not a character of its text.
            doc->InsertParagraphBreak(cp, -1);
            // The break takes one place, so with a break at 120 the table starts at 121, behind
            // it.
            ++cp;
        }
        // A new table lies one level deeper than its position: at level 0 it becomes level 1. An
        // existing one already reports its level.
        doc->InsertTable(cp, table ? table->GetTableLevel() : TablesLevelOf(position) + 1, columns, rows);
        return nullptr;
    }
    DocumentModifier* modifier = GetDOCXModifier();
    if (!modifier)
        return nullptr;
    // A table already in the model goes before what follows it there.
    uint32_t g = table ? table->GetGlyphOffset() + table->GetGlyphLength() : TablesOffsetOf(position);
    RefPtr<Object> element;
    // The conversion yields both an element and an offset inside it, and the insert needs the two
    // together.
    uint32_t inside = document->ConvertGlyphOffsetToDOCXOffset(g, element);
    if (inside == DocumentBase::kNoDOCXPlace || !element)
        return nullptr;
    return modifier->InsertTable(element.get(), inside, columns, rows);
}

// Ties model objects to the nodes InsertTable made. A DOC backing has no such nodes, and a null
// backing table leaves nothing to bind.
void DocumentContent::LowLevelCreateTableFixup(Table1& table, RefPtr<Object> backingTable, Paragraph1* following)
{
    DocumentModifier* modifier = GetDOCXModifier();
    if (GetDOCBacking() || !modifier || !backingTable)
        return;
    table.SetDOCXDocumentObject(backingTable.get());
    DocumentModifier::TableElements elements = modifier->GetTableElements(backingTable.get());
    // The smaller count keeps both lookups in range when the package and an existing table differ
    // in rows.
    uint32_t rows = std::min<uint32_t>(static_cast<uint32_t>(elements.rows.size()), table.GetRowCount());
    for (uint32_t r = 0; r < rows; ++r)
        table.LowLevelCreateRowFixup(*table.GetRow(r), elements.rows[r]);
    if (following && elements.following)
        following->SetDOCXDocumentObject(elements.following.get());
    // The package's grid is the model's.
    for (uint32_t c = 0; c < table.GetGridEntryCount(); ++c) {
        // Columns without an entry of their own are skipped, so no width is written for them.
        if (table.HasColumnEntry(c))
            table.LowLevelSetGridCol(c, table.GetColumnWidthTWIPSEx(c, false));
    }
}

RefPtr<Table1> DocumentContent::DoDeleteTable(Table1& table)
{
    // Holds a reference across the removal, so the table outlives its parent's hold and can be
    // returned to the caller.
    Ref<Table1> kept(table);
    // Comes before the removal because the offset, level and row count are read from the table
    // while it is still in the tree.
    LowLevelDeleteTable(table);
    table.RemoveObjectFromParent(true);
    ClearCache();
    SetDirty(true, true);
    return kept;
}

void DocumentContent::LowLevelDeleteTable(Table1& table)
{
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        doc->DeleteTable(table.GetDOCOffset(), table.GetTableLevel(), table.GetRowCount());
        return;
    }
    if (DocumentModifier* modifier = GetDOCXModifier()) {
        // A table with no bound element leaves the package untouched; the model removal goes ahead
        // regardless.
        if (Object* element = table.GetDOCXDocumentObject())
            modifier->DeleteTable(element);
    }
}

} // namespace kelmo
