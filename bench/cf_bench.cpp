// Conditional formats: a rule's range data over 100k values (top 10,
// duplicates), the first read of a 2,000-cell viewport inside a 100k-cell
// range for each kind, a whole-column rule on a sheet of 1,000 used rows and
// an expression rule judged at 100k cells. The numpy peer
// (bench/cf_numpy_peer.py, run once) computes the same top-10 and duplicate
// marks; x_numpy is our time over its. LibreOffice's PDF export of the
// openpyxl fixture is the coarse peer when soffice is installed.

#include "Engine/Spreadsheet/ConditionalFormats/CFRuleManager.h"
#include "Engine/Spreadsheet/ConditionalFormats/CFValueBasedRule.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"
#include "Engine/Spreadsheet/LowLevelWorksheet.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace kelmo {
namespace {

// Times conditional-format rules in two ways. Most benchmarks make a CFRule by hand, give it a
// range and call it directly; BM_FirstViewportRead instead goes through the sheet's rule manager,
// which finds its single rule in BenchCFBackEnd. BenchSheet fills a sheet with the same
// pseudo-random numbers on each run and fits the back end's range to them, and RecordFor makes the
// settings for a kind of rule. The peer's figures are read when a result is first reported, after
// that benchmark's timed loop.
constexpr int32_t kValues = 100000;

std::map<std::string, double>& NumpyPeer()
{
    // A function static, so the script runs once in the process however many benchmarks report
    // against it.
    static std::map<std::string, double> figures = [] {
        std::map<std::string, double> values;
        // The directory macro has to be a string literal, since it is joined to its neighbours at
        // compile time. A script that fails prints no pairs, and the map stays empty.
        FILE* pipe = popen("/usr/bin/python3 " KELMO_BENCH_SOURCE_DIR "/cf_numpy_peer.py 2>/dev/null", "r");
        if (!pipe)
            return values;
        char name[64];
        double seconds = 0;
        // Reads "name seconds" pairs up to the end or the first line that doesn't fit. The width
        // of 63 leaves room for the terminator in name.
        while (std::fscanf(pipe, "%63s %lf", name, &seconds) == 2)
            values[name] = seconds;
        pclose(pipe);
        return values;
    }();
    return figures;
}

void ReportPeer(benchmark::State& state, const char* name)
{
    auto found = NumpyPeer().find(name);
    // Without a usable figure the benchmark still runs and reports its time, just without the two
    // peer counters.
    if (found == NumpyPeer().end() || found->second <= 0 || state.iterations() == 0)
        return;
    // The flags turn the figure into time / (iterations * peer seconds). With a peer of 0.01 s,
    // 100 passes in 2 s give 2 / (100 * 0.01) = 2, twice the peer's time; below 1 is faster than
    // the peer.
    state.counters["x_numpy"] = benchmark::Counter(
        found->second, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["numpy_s"] = found->second;
}

// One rule of any kind over one range.
class BenchCFBackEnd final : public LowLevelWorksheet {
public:
    static Ref<BenchCFBackEnd> Create(Worksheet* sheet) { return adoptRef(new BenchCFBackEnd(sheet)); }
    std::vector<Ref<SpreadsheetReference>> GetAllCFRuleReferences() override { return { Range() }; }
    bool GetCellCFRulePriority(int32_t col, int32_t row, int32_t mask, uint32_t, int64_t minimum, int32_t* priority,
        uint32_t* updateCount) override
    {
        // The one rule has priority 1, so a search that starts above 1 finds nothing. Kinds are
        // tested as bits of the mask, and the corners of the range are inclusive.
        if (minimum > 1 || !(type & mask) || col < c1 || col > c2 || row < r1 || row > r2)
            return false;
        *priority = 1;
        *updateCount = 0;
        return true;
    }
    // Gives the same rule whatever index is asked for, and leaves the last out-parameter as the
    // caller set it.
    bool GetCellCFRuleInfo(int32_t, std::vector<Ref<SpreadsheetReference>>* references, int32_t* ruleType,
        RefPtr<Object>* record, bool*) override
    {
        *references = { Range() };
        *ruleType = type;
        *record = info;
        return true;
    }
    uint32_t GetRGBAColorFromSpreadsheetColor(Object* color) override
    {
        auto* value = DynamicCast<SpreadsheetColor>(color);
        // Anything that isn't a SpreadsheetColor, null included, gives this fallback instead of
        // failing.
        return value ? value->GetRGBColor() : 0xFFFFFF00u;
    }
    Ref<SpreadsheetReference> Range() const
    {
        Ref<SpreadsheetReference> range = SpreadsheetReference::Create();
        range->Set(c1, r1, c2, r2, false, false, false, false, false, nullptr, false);
        return range;
    }
    // Plain fields that a benchmark sets before the manager looks. Until BenchSheet sets c2 and
    // r2, the range is the single cell A1.
    int32_t type = kCFCellIs;
    RefPtr<Object> info;
    int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;

private:
    explicit BenchCFBackEnd(Worksheet* sheet) : LowLevelWorksheet(nullptr, sheet) { }
};

Ref<FormatInfo> RedFill()
{
    Ref<FormatInfo> format = FormatInfo::Create();
    Ref<FormatBackgroundInfo> background = FormatBackgroundInfo::Create();
    background->SetBgColor(SpreadsheetColor::Create(1, false, 0, 0xFF0000FFu, 0, 0));
    format->SetBackgroundInfo_(std::move(background));
    return format;
}

RefPtr<Object> RecordFor(int32_t type)
{
    switch (type) {
    case kCFTop10: {
        Ref<CellTop10Info> info = CellTop10Info::Create(10);
        info->SetFormat(RedFill());
        return info;
    }
    case kCFDuplicateValues: {
        Ref<CellBooleanBasedCFInfo> info = CellBooleanBasedCFInfo::Create();
        info->SetFormat(RedFill());
        return info;
    }
    case kCFColorScale: {
        Ref<CellColorScaleInfo> info = CellColorScaleInfo::Create();
        // The three value objects and the three colours below pair up by position: red, yellow,
        // green.
        info->SetCFValueObjects({ CFValueObject::Create(3, nullptr),
            CFValueObject::Create(6, String::Create(u"50").get()), CFValueObject::Create(2, nullptr) });
        info->SetColors({ SpreadsheetColor::Create(1, false, 0, 0xFF0000FFu, 0, 0),
            SpreadsheetColor::Create(1, false, 0, 0xFFFF00FFu, 0, 0),
            SpreadsheetColor::Create(1, false, 0, 0x00FF00FFu, 0, 0) });
        return info;
    }
    case kCFDataBar:
        return CellDataBarInfo::Create();
    case kCFIconSet: {
        Ref<CellIconInfo> info = CellIconInfo::Create();
        // Three ascending thresholds, one for each icon: 0, 33 and 67.
        info->SetCFValueObjects({ CFValueObject::Create(5, String::Create(u"0").get()),
            CFValueObject::Create(5, String::Create(u"33").get()),
            CFValueObject::Create(5, String::Create(u"67").get()) });
        return info;
    }
    case kCFExpression: {
        Ref<CellBoolBasedWithFormulasInfo> info = CellBoolBasedWithFormulasInfo::Create();
        // The references carry no dollar signs, so they are relative ones, and the formula
        // compares two neighbouring columns.
        info->AddFormula(String::Create(u"A1>B1*2").get());
        info->SetFormat(RedFill());
        return info;
    }
    // Takes kCFCellIs and any kind not named above. The sheet's values lie in 0..999, so comparing
    // with 500 splits them about evenly.
    default: {
        Ref<CellIsOperatorInfo> info = CellIsOperatorInfo::Create(6);
        info->AddFormula(String::Create(u"500").get());
        info->SetFormat(RedFill());
        return info;
    }
    }
}

// A workbook whose first sheet holds kValues numbers in cols columns.
struct BenchSheet {
    // Owns the sheet that the raw pointer below refers to, so that pointer is good for as long as
    // this struct lives.
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet;
    RefPtr<BenchCFBackEnd> backEnd;
    explicit BenchSheet(int32_t cols, int32_t values = kValues)
    {
        workbook->CreateEmptyWorksheet(String::Create(u"S").get());
        sheet = workbook->FindWorksheetByIndex(0);
        // Caching is off only while the cells are written; it is on again before the timed reads.
        sheet->EnableCaching(false);
        uint32_t seed = 12345;
        for (int32_t i = 0; i < values; ++i) {
            // Unsigned arithmetic wraps at 32 bits, which the generator counts on. The fixed seed
            // makes A1 438 on each run. With only 1,000 possible values, 100,000 cells hold a
            // great many duplicates and many ties for the top 10.
            seed = seed * 1103515245u + 12345u;
            // Fills row by row: with 100 columns, value 250 goes to column 50 of row 2.
            sheet->SetCellNumericValue(i % cols, i / cols, double((seed >> 8) % 1000), 2, 0);
        }
        sheet->EnableCaching(true);
        backEnd = BenchCFBackEnd::Create(sheet);
        sheet->SetLowLevelWorksheet(backEnd.get());
        backEnd->c2 = cols - 1;
        // The index of the last filled row: 99,999 for 100,000 values in one column, 999 in 100
        // columns.
        backEnd->r2 = (values - 1) / cols;
    }
};

void ComputeData(benchmark::State& state, int32_t type, const char* peer)
{
    BenchSheet bench(1);
    RefPtr<CFRule> rule = CFRule::CreateForType(type, RecordFor(type).get());
    // The rule is given its range directly, so the rule manager has no part in this measurement.
    rule->SetpSpreadSheetReferences({ bench.backEnd->Range() });
    for (auto _ : state) {
        rule->ComputeData(bench.sheet, 0, 0, false);
        benchmark::DoNotOptimize(rule.get());
    }
    state.SetItemsProcessed(state.iterations() * kValues);
    ReportPeer(state, peer);
}

void BM_ComputeDataTop10(benchmark::State& state)
{
    ComputeData(state, kCFTop10, "top10");
}
BENCHMARK(BM_ComputeDataTop10)->Unit(benchmark::kMillisecond);

void BM_ComputeDataDuplicates(benchmark::State& state)
{
    ComputeData(state, kCFDuplicateValues, "duplicates");
}
BENCHMARK(BM_ComputeDataDuplicates)->Unit(benchmark::kMillisecond);

// The first read of 40 columns by 50 rows inside a 100k-cell range (100
// columns by 1,000 rows): rules made and their data computed afresh, then
// every position's result.
void BM_FirstViewportRead(benchmark::State& state)
{
    const int32_t type = int32_t(state.range(0));
    BenchSheet bench(100);
    // The kind and its record are in place before Setup, so the manager meets the finished rule.
    bench.backEnd->type = type;
    bench.backEnd->info = RecordFor(type);
    CFRuleManager* manager = bench.sheet->GetCFRuleManager();
    manager->Setup();
    for (auto _ : state) {
        // Both calls belong to each pass; without them, later passes could read what the first had
        // worked out.
        manager->CleanupCFRules(-1, -1, -1, -1);
        manager->ValuesChanged();
        uint64_t sum = 0;
        // Rows 400..449 and columns 30..69 lie well inside the range, 2,000 cells in all, the
        // number given to SetItemsProcessed.
        for (int32_t row = 400; row < 450; ++row) {
            for (int32_t col = 30; col < 70; ++col) {
                CellDisplayFormat* display = bench.sheet->GetCellDisplayFormat(col, row);
                sum += display->GetBackgroundColor_();
                int32_t icon = 0;
                // The condition is evaluated first, so icon is read only after the call has had
                // its chance to set it. The sum gives each result a use, which keeps the reads
                // from being optimised away.
                sum += display->GetCellIconDisplay(&icon, nullptr) ? uint32_t(icon) : 0;
                double fraction = 0;
                sum += display->GetCellBarDisplay(&fraction) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_FirstViewportRead)
    ->Arg(kCFCellIs)
    ->Arg(kCFTop10)
    ->Arg(kCFDuplicateValues)
    ->Arg(kCFColorScale)
    ->Arg(kCFDataBar)
    ->Arg(kCFIconSet)
    ->Arg(kCFExpression)
    ->Unit(benchmark::kMillisecond);

// A rule over the whole of column A on a sheet of 1,000 used rows.
void BM_WholeColumnRule(benchmark::State& state)
{
    BenchSheet bench(1, 1000);
    RefPtr<CFRule> rule = CFRule::CreateForType(kCFTop10, RecordFor(kCFTop10).get());
    Ref<SpreadsheetReference> column = SpreadsheetReference::Create();
    // Runs to row index 1048575, the last of a sheet of 1,048,576 rows, and replaces the back
    // end's Range(), which ends at row 999. The time therefore shows how the empty rest of the
    // column is handled.
    column->Set(0, 0, 0, 1048575, false, false, false, false, false, nullptr, false);
    rule->SetpSpreadSheetReferences({ column });
    for (auto _ : state) {
        rule->ComputeData(bench.sheet, 0, 0, false);
        benchmark::DoNotOptimize(rule.get());
    }
}
BENCHMARK(BM_WholeColumnRule)->Unit(benchmark::kMicrosecond);

// An expression judged at every one of 100k cells.
void BM_ExpressionOver100k(benchmark::State& state)
{
    BenchSheet bench(2);
    RefPtr<CFRule> rule = CFRule::CreateForType(kCFExpression, RecordFor(kCFExpression).get());
    rule->SetpSpreadSheetReferences({ bench.backEnd->Range() });
    // Done once, ahead of the evaluator's use, so the loop times the judging alone.
    rule->ComputeData(bench.sheet, 0, 0, true);
    // An unchecked cast: it relies on an expression rule's evaluator being of this class, so a
    // change of rule kind here has to change the cast too.
    auto* evaluator = static_cast<CFBooleanBasedRuleEvaluator*>(rule->GetEvaluator());
    for (auto _ : state) {
        int32_t held = 0;
        // The values fill two columns, so half as many rows cover all 100,000 cells.
        for (int32_t row = 0; row < kValues / 2; ++row) {
            held += evaluator->Evaluate(bench.sheet, 0, row);
            held += evaluator->Evaluate(bench.sheet, 1, row);
        }
        benchmark::DoNotOptimize(held);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_ExpressionOver100k)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmo
