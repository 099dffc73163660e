// The worksheet records' moves and the extended-format searches:
// - BM_InsertRowsAtTop: 100 single-row insertions at the top of a sheet
//   holding 10,000 merged ranges (in records of 1,026), 5,000 hyperlinks
//   and 1,000 conditional-format rules (500 groups of two formula rules),
//   the records' moves alone (MoveReferences on each record);
// - BM_MatchExt and BM_MatchColor: one extension compared with 10,000
//   extensions of two colour properties each, as a format pool looking for
//   an equal XF searches them.
// No peer runs in this process; bench/xls_sheet_records_uno_peer.py times
// LibreOffice's UNO row insertion on a sheet of the same records.

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/XLS/XLSConditionalFormats.h"
#include "Engine/XLS/XLSDocumentRecord.h"
#include "Engine/XLS/XLSExtendedFormats.h"
#include "Engine/XLS/XLSMoveCellReferences.h"
#include "Engine/XLS/XLSSheetRecords.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace kelmo;

namespace {

std::vector<Ref<XLSRecord>> SheetRecords()
{
    std::vector<Ref<XLSRecord>> records;
    RefPtr<XLS_MergeCells> merge;
    for (uint32_t i = 0; i < 10000; ++i) {
        if (!merge || merge->CountRanges() == XLS_MergeCells::kMaxRanges) {
            merge = XLS_MergeCells::Create();
            records.push_back(*merge);
        }
        auto row = static_cast<uint16_t>(1 + 2 * (i % 30000));
        auto col = static_cast<uint16_t>(2 * (i / 30000));
        merge->AddRange(Ref8::Create(row, row, col, static_cast<uint16_t>(col + 1)));
    }
    for (uint32_t i = 0; i < 5000; ++i) {
        Ref<HLink> link = HLink::Create();
        auto row = static_cast<uint16_t>(2 + 3 * i);
        link->Getref8()->SetRange(row, row, 5, 5);
        records.push_back(link);
    }
    // Each group over a column block of its own, with two rules comparing
    // the cell with a reference (the rules follow their group's base cell).
    // The entries that hold the groups live until the next call.
    static std::vector<Ref<XLSDocumentRecord>> entries;
    entries.clear();
    const uint8_t rule[] = { 1, 5, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x44, 0x00, 0x00 };
    for (uint32_t i = 0; i < 500; ++i) {
        Ref<CondFmt> group = CondFmt::Create();
        auto row = static_cast<uint16_t>(4 * i);
        group->GetBody().Setccf(2);
        group->GetBody().GetrefBound()->SetRange(row, static_cast<uint16_t>(row + 3), 8, 9);
        group->GetBody().Getsqref()->AddRef(Ref8U::Create(row, static_cast<uint16_t>(row + 3), 8, 9));
        Ref<XLSDocumentRecord> entry = XLSDocumentRecord::Create(CondFmt::kRecordNumber);
        entry->SetXLSRecord(group);
        for (int r = 0; r < 2; ++r) {
            Ref<CF> cf = CF::Create();
            Ref<MemoryInputStream> body = MemoryInputStream::Create(rule, 0, sizeof rule);
            cf->ReadFromStream(nullptr, body.get(), sizeof rule);
            Ref<XLSDocumentRecord> child = XLSDocumentRecord::Create(CF::kRecordNumber);
            child->SetXLSRecord(cf);
            child->SetParentRecord(entry.get());
            entries.push_back(child);
        }
        entries.push_back(entry);
        records.push_back(group);
    }
    return records;
}

void BM_InsertRowsAtTop(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Ref<XLSRecord>> records = SheetRecords();
        state.ResumeTiming();
        for (int i = 0; i < 100; ++i) {
            Ref<XLSMoveCellReferences> move = XLSMoveCellReferences::InsertRows(0, 1);
            for (auto& record : records)
                benchmark::DoNotOptimize(record->MoveReferences(move));
        }
    }
    state.counters["records"] = static_cast<double>(SheetRecords().size());
}
BENCHMARK(BM_InsertRowsAtTop)->Unit(benchmark::kMillisecond);

Ref<XFExt> Extension(uint32_t fill, uint32_t text)
{
    Ref<XFExt> ext = XFExt::Create();
    for (auto [type, value] : { std::pair<int32_t, uint32_t> { 4, fill }, { 13, text } }) {
        Ref<ExtProp> property = ExtProp::Create();
        property->SetextType(type);
        property->Setcb(20);
        Ref<FullColorExt> color = FullColorExt::Create();
        color->SetxclrType(2);
        color->SetxclrValue(value);
        property->SetextPropData(color);
        ext->AddExt(property);
    }
    ext->SetwCexts(2);
    return ext;
}

std::vector<Ref<XFExt>> Pool()
{
    std::vector<Ref<XFExt>> pool;
    for (uint32_t i = 0; i < 10000; ++i)
        pool.push_back(Extension(0xFF000000 | i, 0xFF000000 | (i * 7)));
    return pool;
}

void BM_MatchExt(benchmark::State& state)
{
    std::vector<Ref<XFExt>> pool = Pool();
    Ref<XFExt> wanted = Extension(0xFF000000 | 9999, 0xFF000000 | (9999 * 7));
    for (auto _ : state) {
        uint32_t found = 0;
        for (auto& ext : pool)
            found += wanted->MatchExt(ext, true) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pool.size()));
}
BENCHMARK(BM_MatchExt);

void BM_MatchColor(benchmark::State& state)
{
    std::vector<Ref<XFExt>> pool = Pool();
    Ref<XFExt> before = Extension(0xFF000000 | 9999, 0xFF000000 | 5);
    for (auto _ : state) {
        uint32_t found = 0;
        for (auto& ext : pool)
            found += before->MatchColor(ext, 13, 0x0F1B0000 | 0xFF) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pool.size()));
}
BENCHMARK(BM_MatchColor);

} // namespace
