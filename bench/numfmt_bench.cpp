// Number formats: values rendered through ten typical codes (with the heap
// allocations each rendering makes), one long fraction code, and the
// display-format fetch over a 100 x 60 viewport. Run by hand.

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"
#include "Engine/Spreadsheet/Formats/FmtDets.h"
#include "Engine/Spreadsheet/Formats/NumberFormatter.h"
#include "Engine/Spreadsheet/Tables/SpreadsheetTable.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

std::atomic<uint64_t> g_allocations { 0 };

} // namespace

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using namespace kelmo;

const char16_t* const kCodes[] = {
    u"General",
    u"0.00",
    u"#,##0.00",
    u"0%",
    u"0.00E+00",
    u"# ?/?",
    u"yyyy-mm-dd",
    u"h:mm AM/PM",
    u"[h]:mm:ss",
    u"_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"??_);_(@_)",
};

std::vector<double> Values()
{
    std::vector<double> values(1000000);
    uint64_t state = 88172645463325252ull;
    for (double& v : values) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        v = static_cast<double>(state % 10000000) / 97.0 - 20000.0;
    }
    return values;
}

void BM_RenderMillion(benchmark::State& state)
{
    static const std::vector<double> values = Values();
    Ref<NumberFormatter> formatter = NumberFormatter::Create(String::Create(kCodes[state.range(0)]).get());
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = g_allocations.load();
        for (double v : values) {
            FmtDets details;
            RefPtr<MutableString> text
                = formatter->GetFmtNumberString(v < 0 && state.range(0) >= 6 ? -v : v, &details, 0, 2, false);
            benchmark::DoNotOptimize(text);
        }
        allocations += g_allocations.load() - before;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
    state.counters["allocs/call"] = static_cast<double>(allocations) / (state.iterations() * values.size());
    state.SetLabel(String::Create(kCodes[state.range(0)])->UTF8());
}
BENCHMARK(BM_RenderMillion)->DenseRange(0, 9)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LongFraction(benchmark::State& state)
{
    // Split so the compiler does not read "??/" as a trigraph.
    Ref<NumberFormatter> formatter = NumberFormatter::Create(String::Create(u"# ?????"
                                                                            u"/?????")
                                                                 .get());
    for (auto _ : state) {
        RefPtr<MutableString> text = formatter->GetFmtNumberString(3.14159265358979, nullptr, 0, 2, false);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_LongFraction);

void BM_DisplayFormatViewport(benchmark::State& state)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(String::Create(u"Sheet1").get());
    Ref<CellDisplayFormatFactory> factory = CellDisplayFormatFactory::Create(sheet);
    for (auto _ : state) {
        uint64_t bold = 0;
        for (int32_t row = 0; row < 100; ++row) {
            for (int32_t col = 0; col < 60; ++col) {
                CellDisplayFormat* display = factory->GetCellDisplayFormat(col, row);
                bold += display->GetBold() + display->GetTopBorderStyle() + display->GetHAlign();
            }
        }
        benchmark::DoNotOptimize(bold);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 6000));
}
BENCHMARK(BM_DisplayFormatViewport);

// The drawing path over a styled table: every position of a 100 x 60
// viewport holds a number inside one table with header, stripe and border
// elements; each iteration clears the caches (as an edit does) and fetches
// the overlaid fill, font and border of every position through the sheet.
void BM_DisplayFormatViewportTable(benchmark::State& state)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(String::Create(u"Sheet1").get());
    for (int32_t row = 0; row < 100; ++row) {
        for (int32_t col = 0; col < 60; ++col)
            sheet->SetCellValue(col, row, String::Create(u"12.5").get(), nullptr);
    }
    auto colour = [](uint32_t rgba) { return SpreadsheetColor::Create(1, false, 0, rgba, 0, 0); };
    Ref<SpreadsheetTableStyle> style = SpreadsheetTableStyle::Create(String::Create(u"Bench").get());
    for (int32_t type : { 0, 5, 9 }) {
        Ref<FormatInfo> info = FormatInfo::Create();
        Ref<FormatBackgroundInfo> background = FormatBackgroundInfo::Create();
        background->SetBgColor(colour(0x4472C4FFu + uint32_t(type)));
        info->SetBackgroundInfo_(std::move(background));
        Ref<FormatFontInfo> font = FormatFontInfo::Create();
        font->SetBold(type == 9);
        font->SetPresenceMask(0x1);
        info->SetFontInfo_(std::move(font));
        Ref<FormatBordersInfo> borders = FormatBordersInfo::Create();
        borders->SetTopBorder(FormatBorderInfo::Create(1, colour(0x000000FFu)));
        borders->SetBottomBorder(FormatBorderInfo::Create(1, colour(0x000000FFu)));
        borders->SetHorizontalInnerBorder(FormatBorderInfo::Create(7, colour(0x000000FFu)));
        info->SetBordersInfo_(std::move(borders));
        style->AddTableStyleElement(SpreadsheetTableStyleElement::Create(std::move(info), 1, type).get());
    }
    style->SortTableStyleElements();
    Ref<SpreadsheetTable> table = SpreadsheetTable::Create(style.get());
    table->Setname(String::Create(u"T").get());
    table->Setref(String::Create(u"A1:BH100").get());
    table->SetheaderRowCount(String::Create(u"1").get());
    table->SettotalsRowCount(String::Create(u"0").get());
    table->SetShowRowStripes(true);
    sheet->AddTable(table.get());
    for (auto _ : state) {
        workbook->ClearCache();
        uint64_t seen = 0;
        for (int32_t row = 0; row < 100; ++row) {
            for (int32_t col = 0; col < 60; ++col) {
                CellDisplayFormat* display = sheet->GetCellDisplayFormat(col, row);
                seen += display->GetBold() + display->GetTopBorderStyle() + display->GetBackgroundColor_();
            }
        }
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 6000));
}
BENCHMARK(BM_DisplayFormatViewportTable);

} // namespace
