// The pivot table's edit checks, as a sheet asks them: every record of the
// sheet in order, the first non-zero answer winning.
// - BM_EditChecks/1: the four checks (edit, delete, insert a column, insert
//   a row) at a cell outside the table, so every record answers, on a sheet
//   of 100,000 record objects that ends with a pivot view and its SXEx;
// - BM_EditChecks/0: the same checks on the same records without the pivot
//   table, the floor of the walk itself.
// The pivot view looks for its SXEx after itself on each check, so the
// difference is that search and the area tests.
// - BM_TableColumns/1: 50 columns inserted at B of a workbook whose sheet
//   holds a table over A1:GR101 (200 columns captioned Amount, Amount2 ...
//   Amount200, 100 rows of numbers): each new column's caption is searched
//   among all of the table's, and written into its header cell;
// - BM_TableColumns/0: the same insertion into the same cells without the
//   table, the floor. The workbook is read afresh before each insertion,
//   outside the time. With KELMO_TABLE_XLS set, the table workbook is also
//   saved there for the UNO peer (bench/xls_kept_records_uno_peer.py).

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/XLS/XLSCellValueRecords.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSDocumentRecord.h"
#include "Engine/XLS/XLSFeatureRecords.h"
#include "Engine/XLS/XLSPivotRecords.h"
#include "Engine/XLS/XLSSheetRecords.h"
#include "Engine/XLS/XLSSubstream.h"
#include "Engine/XLS/XLSWorksheet.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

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

constexpr uint16_t kTableColumns = 200;
constexpr uint16_t kTableRows = 101;

struct Body {
    std::vector<uint8_t> b;
    void U8(uint32_t v) { b.push_back(static_cast<uint8_t>(v)); }
    void U16(uint32_t v) { U8(v), U8(v >> 8); }
    void U32(uint32_t v) { U16(v), U16(v >> 16); }
    void Str(const std::string& text)
    {
        U16(static_cast<uint32_t>(text.size()));
        U8(0);
        b.insert(b.end(), text.begin(), text.end());
    }
};

std::string Caption(uint32_t i)
{
    return i == 0 ? "Amount" : "Amount" + std::to_string(i + 1);
}

// A table record over the sheet's first kTableColumns columns and
// kTableRows rows: a plain range with a header row, one item per column.
std::vector<uint8_t> TableBody()
{
    Body r;
    const uint16_t lastCol = kTableColumns - 1, lastRow = kTableRows - 1;
    r.U16(Feature11::kRecordNumber), r.U16(1), r.U16(0), r.U16(lastRow), r.U16(0), r.U16(lastCol);
    r.U16(5), r.U8(0), r.U32(0), r.U16(1), r.U32(0), r.U16(0);
    r.U16(0), r.U16(lastRow), r.U16(0), r.U16(lastCol);
    r.U32(0), r.U32(1), r.U32(1), r.U32(0), r.U32(kTableColumns + 1), r.U32(0x40), r.U16(0), r.U16(0);
    for (int i = 0; i < 5; ++i)
        r.U32(0);
    for (int i = 0; i < 16; ++i)
        r.U8(0);
    r.Str("Table1");
    r.U16(kTableColumns);
    for (uint32_t c = 0; c < kTableColumns; ++c) {
        r.U32(c + 1);
        for (int i = 0; i < 8; ++i)
            r.U32(i == 4 || i == 7 ? 0xFFFFFFFF : 0);
        r.Str(std::to_string(c + 1));
        r.Str(Caption(c));
    }
    return r.b;
}

std::vector<uint8_t> TableWorkbook(bool table)
{
    Ref<XLSDocument> document = XLSDocument::Create();
    document->SetupGlobalsSubstream();
    XLSWorksheet* sheet = document->NewWorksheet(String::Create(u"Sheet1").get(), 0);
    for (uint16_t c = 0; c < kTableColumns; ++c) {
        const std::string caption = Caption(c);
        sheet->SetCellTextValue(c, 0, std::u16string(caption.begin(), caption.end()));
        for (uint16_t r = 1; r < kTableRows; ++r)
            sheet->InsertCell(XLSCell(XLS_Number::kRecordNumber, XLS_Number::Create(r, c, 15, r * 1000.0 + c)));
    }
    if (table) {
        Ref<XLSDocumentRecord> header = XLSDocumentRecord::Create(FeatHdr11::kRecordNumber);
        Ref<FeatHdr11> shared = FeatHdr11::Create();
        header->SetXLSRecord(shared);
        Ref<XLSDocumentRecord> entry = XLSDocumentRecord::Create(Feature11::kRecordNumber);
        Ref<Feature11> record = Feature11::Create();
        std::vector<uint8_t> body = TableBody();
        Ref<MemoryInputStream> stream = MemoryInputStream::Create(body.data(), static_cast<uint32_t>(body.size()));
        if (!record->ReadFromStream(nullptr, stream.get(), static_cast<uint32_t>(body.size())))
            return {};
        entry->SetXLSRecord(record);
        entry->SetParentRecord(header.get());
        sheet->InsertRecord(header, sheet->GetNumRecords() - 1);
    }
    RefPtr<Data> data = document->WriteToData();
    return data ? std::vector<uint8_t>(data->Bytes(), data->Bytes() + data->Length()) : std::vector<uint8_t>();
}

void BM_TableColumns(benchmark::State& state)
{
    const bool table = state.range(0) != 0;
    const std::vector<uint8_t> bytes = TableWorkbook(table);
    if (const char* out = std::getenv("KELMO_TABLE_XLS"); out && table) {
        std::ofstream file(out, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Ref<Data> data = Data::Create(std::vector<uint8_t>(bytes));
    uint32_t columns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Ref<XLSDocument> document = XLSDocument::Create();
        if (!document->ReadFromData(data.get())) {
            state.SkipWithError("the workbook does not read");
            break;
        }
        auto* sheet = DynamicCast<XLSWorksheet>(document->GetSheet(0));
        state.ResumeTiming();
        sheet->InsertColumns(1, 50);
        state.PauseTiming();
        const XLSCell* cell = sheet->GetCell(50, 0);
        columns += cell ? 1 : 0;
        document = XLSDocument::Create();
        state.ResumeTiming();
    }
    // With the table the 50 new header cells hold captions; without, none.
    if (table && columns == 0)
        state.SkipWithError("no caption was written");
    state.counters["captions"] = static_cast<double>(columns);
}
BENCHMARK(BM_TableColumns)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
