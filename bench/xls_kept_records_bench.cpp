// The pivot table's edit checks, as a sheet asks them: every record of the
// sheet in order, the first non-zero answer winning.
// - BM_EditChecks/1: the four checks (edit, delete, insert a column, insert
//   a row) at a cell outside the table, so every record answers, on a sheet
//   of 100,000 record objects that ends with a pivot view and its SXEx;
// - BM_EditChecks/0: the same checks on the same records without the pivot
//   table, the floor of the walk itself.
// The pivot view looks for its SXEx after itself on each check, so the
// difference is that search and the area tests.

#include "Engine/XLS/XLSDocumentRecord.h"
#include "Engine/XLS/XLSPivotRecords.h"
#include "Engine/XLS/XLSSheetRecords.h"
#include "Engine/XLS/XLSSubstream.h"

#include <benchmark/benchmark.h>

using namespace kelmo;

namespace {

class RecordList final : public XLSSubstream {
public:
    static Ref<RecordList> Create() { return adoptRef(new RecordList()); }
    const char* GetKindName() const override { return "records"; }

private:
    RecordList() : XLSSubstream(nullptr, XLSRecordReadWriteHelper::Create()) { }
};

Ref<RecordList> Sheet(bool pivot)
{
    Ref<RecordList> sheet = RecordList::Create();
    const uint32_t count = 100000;
    for (uint32_t i = 0; i + (pivot ? 2 : 0) < count; ++i) {
        Ref<HLink> link = HLink::Create();
        auto row = static_cast<uint16_t>(i % 60000);
        link->Getref8()->SetRange(row, row, 20, 20);
        sheet->InsertXLSRecord_(HLink::kRecordNumber, link, sheet->GetNumRecords());
    }
    if (pivot) {
        Ref<SxView> view = SxView::Create();
        view->Getref()->SetRange(100, 200, 2, 6);
        sheet->InsertXLSRecord_(SxView::kRecordNumber, view, sheet->GetNumRecords());
        Ref<SXEx> extra = SXEx::Create();
        extra->SetcrwPage(2);
        sheet->InsertXLSRecord_(SXEx::kRecordNumber, extra, sheet->GetNumRecords());
    }
    return sheet;
}

void BM_EditChecks(benchmark::State& state)
{
    Ref<RecordList> sheet = Sheet(state.range(0) != 0);
    int32_t answers = 0;
    for (auto _ : state) {
        answers += sheet->CanEditCells(10, 10, 10, 10);
        answers += sheet->CanDeleteCells(10, 10, 10, 10);
        answers += sheet->CanInsertCols(10, 1);
        answers += sheet->CanInsertRows(10, 1);
        benchmark::DoNotOptimize(answers);
    }
    if (answers != 0)
        state.SkipWithError("a check outside the table refused");
    state.counters["records"] = static_cast<double>(sheet->GetNumRecords());
}
BENCHMARK(BM_EditChecks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
