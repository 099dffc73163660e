// Reads a table from the node form (the clipboard payload and what undo
// keeps) and works it over: layout at hostile widths, every cell's resolved
// values, then row, column and cell edits at indices taken from the input,
// each undone and redone. The first byte seeds the choices, the rest is the
// table's form. Rows of any cell count, merge continuations in row 0 and
// widths of any value must give answers, never a crash, an over-read or a
// runaway allocation.

#include "Engine/Document/Tree/DocSerializeHelper.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tables/Table1.h"

#include <cstddef>
#include <cstdint>
#include <limits>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 1 << 16)
        return 0;
    Ref<Document1> document = Document1::Create();
    Ref<DocSerializeHelper> reading = DocSerializeHelper::Create(document.get(), true);
    RefPtr<BaseChildObject1> node
        = DocSerializeHelper::ReadNode(data + 1, size - 1, DocSerializeHelper::kTable, *reading);
    if (!node)
        return 0;
    auto& section = *static_cast<Section1*>(document->GetDocumentContent()->GetChildSlot(0));
    section.AddObject_(node, 0);
    section.ClearCache();
    auto& table = static_cast<Table1&>(*node);
    uint32_t seed = data[0] * 2654435761u + static_cast<uint32_t>(size);
    auto next = [&](uint32_t bound) {
        seed = seed * 1103515245u + 12345u;
        return bound ? (seed >> 8) % bound : 0;
    };
    const double widths[] = { 6.5, 0.0, -1.0, 30.0, std::numeric_limits<double>::quiet_NaN(), 1e300 };
    table.SetColumnWidthsWhenLayingOut(data[0] & 1);
    table.LayoutTable(widths[next(6)]);
    uint32_t rows = table.GetRowCount();
    uint32_t cols = table.GetColumnCount();
    if (static_cast<uint64_t>(rows) * cols <= 4096) {
        table.BeginStyleResolutionPass();
        for (uint32_t r = 0; r < rows; ++r) {
            for (uint32_t c = 0; c < cols; ++c) {
                for (uint32_t side = 0; side < 4; ++side)
                    table.GetCellBorder(r, c, side);
                table.GetCellBackgroundShading(r, c);
                table.GetCellMargins(r, c);
                table.GetCellVAlignment(r, c);
            }
        }
        table.EndStyleResolutionPass();
    }
    table.GetTableText();
    for (int step = 0; step < 6; ++step) {
        uint32_t row = next(rows + 2);
        uint32_t index = next(cols + 2);
        switch (next(8)) {
        case 0:
            table.CreateRow(row);
            break;
        case 1:
            table.DeleteRow(row);
            break;
        case 2:
            if (table.GetGridEntryCount() < 64)
                table.CreateColumn(index);
            break;
        case 3:
            table.DeleteColumn(index);
            break;
        case 4:
            if (TableRow1* r = table.GetRow(row))
                r->SplitCells(index, next(4) + 1);
            break;
        case 5:
            if (TableRow1* r = table.GetRow(row))
                r->MergeCells(index, next(4) + 1);
            break;
        case 6:
            table.SetColumnWidth(index, widths[next(6)]);
            break;
        default:
            if (TableRow1* r = table.GetRow(row))
                r->SetBackgroundColor(seed);
            break;
        }
        rows = table.GetRowCount();
        cols = table.GetGridEntryCount();
    }
    OfficeUndoManager& undo = *document->GetUndoManager();
    while (undo.Undo(nullptr)) { }
    while (undo.Redo(nullptr)) { }
    table.GetTableText();
    return 0;
}
