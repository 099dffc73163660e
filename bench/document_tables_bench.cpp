// Resolving a styled table: every cell's four drawn borders and its shading
// for a table of n rows by 20 columns whose style has a first row, a first
// column, row bands and cell borders, as the page layout asks them. Each side
// builds the position's conditional-format list (and its neighbour's) and
// walks the style chain; BM_ResolveTableInPass asks the same inside a
// layout pass (Table1::BeginStyleResolutionPass), which keeps the chain's
// answers, each position's list and each cell's own borders and shading. BM_LayoutTableAgain lays out a table
// whose grid is already derived: the common case, which must not derive it
// again.

#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tables/Table1.h"

#include <benchmark/benchmark.h>

using namespace kelmo;

namespace {

constexpr uint32_t kColumns = 20;

struct StyledTableDocument {
    Ref<Document1> document = Document1::Create();
    Ref<NamedStyle> style = NamedStyle::Create(document.get());
    Table1* table;

    explicit StyledTableDocument(uint32_t rows)
    {
        auto& section = *static_cast<Section1*>(document->GetDocumentContent()->GetChildSlot(0));
        table = section.NewTable(0);
        for (uint32_t r = 0; r < rows; ++r) {
            TableRow1* row = table->NewRow(BaseChildObject1::kAppend);
            for (uint32_t c = 0; c < kColumns; ++c)
                row->NewCell(BaseChildObject1::kAppend);
        }
        style->SetStyleType(NamedStyle::kTable);
        Ref<DocumentTableConditionalFormatList> formats = DocumentTableConditionalFormatList::Create();
        for (int32_t type : { DocumentTableConditionalFormat::kFirstRow, DocumentTableConditionalFormat::kFirstColumn,
                 DocumentTableConditionalFormat::kOddHBand, DocumentTableConditionalFormat::kEvenHBand }) {
            DocumentTableConditionalFormat* format = formats->GetOrCreateFormat(type);
            Ref<DocumentTableCellProperties> cell = DocumentTableCellProperties::Create();
            Ref<DocumentTableCellBorderInfo> borders = DocumentTableCellBorderInfo::Create();
            borders->GetOrCreateTopBorder()->SetThickness(8);
            borders->GetOrCreateInsideHBorder()->SetThickness(4);
            cell->SetBorders(borders.get());
            cell->SetBackgroundShading(DocumentShading::Create(0xFF, 0xDDEEFFFF, false, false, 0));
            format->SetTableCellProperties(cell.get());
        }
        style->SetTableConditionalFormats(formats.get());
        Ref<DocumentTableProperties> direct = DocumentTableProperties::Create(table);
        direct->SetParentNamedStyle(style.get());
        direct->SetLook(DocumentTablePropLook::Create());
        direct->SetBorders(table->GetTableProperties()->GetBorders());
        table->SetTableProperties_(direct.get());
        table->LayoutTable(6.5);
    }
};

uint64_t ResolveAll(Table1& table)
{
    uint64_t found = 0;
    for (uint32_t r = 0; r < table.GetRowCount(); ++r) {
        for (uint32_t c = 0; c < kColumns; ++c) {
            found += table.GetCellTopBorder(r, c) != nullptr;
            found += table.GetCellLeftBorder(r, c) != nullptr;
            found += table.GetCellBottomBorder(r, c) != nullptr;
            found += table.GetCellRightBorder(r, c) != nullptr;
            found += table.GetCellBackgroundShading(r, c) != nullptr;
        }
    }
    return found;
}

void BM_ResolveTableAfresh(benchmark::State& state)
{
    StyledTableDocument t(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ResolveAll(*t.table));
    state.counters["cells"] = static_cast<double>(state.range(0) * kColumns);
    state.SetItemsProcessed(state.iterations() * state.range(0) * kColumns);
}

void BM_ResolveTableInPass(benchmark::State& state)
{
    StyledTableDocument t(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) {
        t.table->BeginStyleResolutionPass();
        benchmark::DoNotOptimize(ResolveAll(*t.table));
        t.table->EndStyleResolutionPass();
    }
    state.counters["cells"] = static_cast<double>(state.range(0) * kColumns);
    state.SetItemsProcessed(state.iterations() * state.range(0) * kColumns);
}

void BM_LayoutTableAgain(benchmark::State& state)
{
    StyledTableDocument t(static_cast<uint32_t>(state.range(0)));
    uint64_t derived = t.table->GetGridDerivationCount();
    for (auto _ : state)
        t.table->LayoutTable(6.5);
    if (t.table->GetGridDerivationCount() != derived)
        state.SkipWithError("the grid was derived again");
    state.SetItemsProcessed(state.iterations() * state.range(0) * kColumns);
}

} // namespace

BENCHMARK(BM_ResolveTableAfresh)->Arg(50)->Arg(500);
BENCHMARK(BM_ResolveTableInPass)->Arg(50)->Arg(500);
BENCHMARK(BM_LayoutTableAgain)->Arg(50)->Arg(500);
