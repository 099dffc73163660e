// The XLSX package road: a 1M-cell workbook (bench/gen_xlsx_1m.py) opened,
// every sheet's rows and cells indexed and every value text read, against
// openpyxl read_only=True reading the same values; a 1M-entry string part
// read (time, bytes per entry); 100k distinct texts written, against
// openpyxl writing the same texts; 100k followers of one shared formula read.
// See bench/README.md for the commands.

#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace kelmo;

// The high-water mark of this process since its start, in megabytes, as Linux counts ru_maxrss in
// kilobytes. It never falls, so a benchmark run later also reports the peaks of those before it.
// Child processes are not included.
double PeakMB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Runs the peer script and answers its "seconds=" figure (0 without one).
double PeerSeconds(const std::string& arguments, benchmark::State& state, const char* counter)
{
    std::string command
        = std::string("/usr/bin/python3 ") + KELMO_BENCH_SOURCE_DIR + "/xlsx_openpyxl_peer.py " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return 0;
    // Only the first line of output is read, up to 511 characters, so the script must print both
    // figures there.
    char line[512] = {};
    std::string text = std::fgets(line, sizeof line, pipe) ? line : "";
    pclose(pipe);
    size_t at = text.find("seconds=");
    // Both labels, "seconds=" and "peak_MB=", are 8 characters long, hence the + 8; atof stops at
    // the first character that is not part of the number. From "seconds=1.5 peak_MB=200" come 1.5
    // and 200.
    double seconds = at == std::string::npos ? 0 : std::atof(text.c_str() + at + 8);
    state.counters[counter] = seconds;
    at = text.find("peak_MB=");
    if (at != std::string::npos)
        state.counters[std::string(counter) + "_peak_MB"] = std::atof(text.c_str() + at + 8);
    return seconds;
}

// A file that cannot be opened gives empty data and no error, which is why the caller tests the
// length.
Ref<Data> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Data::Create(std::move(bytes));
}

// The default path is repeated in the skip message below; change them together.
std::string WorkbookPath()
{
    const char* path = std::getenv("KELMO_XLSX_1M");
    return path ? path : "/tmp/kelmo_xlsx_1m.xlsx";
}

void BM_OpenAndReadEveryValue(benchmark::State& state)
{
    // Read before the loop, so disk time is left out and the measurement starts with the package's
    // bytes.
    Ref<Data> bytes = ReadFile(WorkbookPath());
    if (bytes->Length() == 0) {
        state.SkipWithError("run bench/gen_xlsx_1m.py /tmp/kelmo_xlsx_1m.xlsx first (or set KELMO_XLSX_1M)");
        return;
    }
    size_t cells = 0;
    for (auto _ : state) {
        Ref<ErrorOb> error = ErrorOb::Create();
        RefPtr<XLSXDocument> package = XLSXReaderWriter::PackageFromXLSXData(bytes.get(), error.get(), nullptr);
        XLSXWorkbook& workbook = *package->GetXLSXWorkbook();
        // Reset in each pass, so the counter reports the cells of one pass, whatever the iteration
        // count. A cell without value text is visited but not counted.
        cells = 0;
        for (uint32_t i = 0; i < workbook.GetSheetCount(); ++i) {
            for (XLSXRow* row : workbook.GetSheet(i)->GetXLSXRows()) {
                for (XLSXCell* cell : row->GetXLSXCells()) {
                    RefPtr<String> value = cell->GetValueText();
                    cells += value ? 1 : 0;
                }
            }
        }
    }
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["peak_MB"] = PeakMB();
    // The peer runs after the timed loop and in a process of its own, so neither the time nor the
    // peak above includes it.
    PeerSeconds("read " + WorkbookPath(), state, "openpyxl_s");
}
BENCHMARK(BM_OpenAndReadEveryValue)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StringPart(benchmark::State& state)
{
    const int64_t entries = state.range(0);
    std::string text = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
    // Each entry is different and takes 28 characters plus its digits, so 100,000 entries average
    // about 32.9 bytes.
    for (int64_t i = 0; i < entries; ++i)
        text += "<si><t>shared text " + std::to_string(i) + "</t></si>";
    text += "</sst>";
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    for (auto _ : state) {
        RefPtr<XMLDocument> document
            = XMLHelper::ParseXMLData(reinterpret_cast<const uint8_t*>(text.data()), text.size(), *options);
        // Hands the document over and leaves the local pointer null. Parsing and building the
        // table are both inside the timed part.
        RefPtr<XLSXStringTable> table = XLSXStringTable::CreateFromXML(document.releaseNonNull());
        benchmark::DoNotOptimize(table->GetCount());
    }
    // The size of the XML text per entry, not the memory the table takes.
    state.counters["bytes_per_entry"] = static_cast<double>(text.size()) / static_cast<double>(entries);
    // Given for one iteration; the library multiplies it by the iteration count before dividing by
    // the time.
    state.counters["entries_per_s"]
        = benchmark::Counter(static_cast<double>(entries), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StringPart)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WriteDistinctTexts(benchmark::State& state)
{
    const int64_t count = state.range(0);
    // Made beforehand, so that only the table's work is timed.
    std::vector<Ref<String>> texts;
    for (int64_t i = 0; i < count; ++i)
        texts.push_back(String::CreateFromLatin1("distinct text " + std::to_string(i)));
    for (auto _ : state) {
        // Starting empty, with distinct texts, makes each call below create an entry; a table kept
        // between iterations would find them all instead.
        Ref<XLSXStringTable> table = XLSXStringTable::CreateEmpty();
        for (const Ref<String>& text : texts)
            table->GetOrCreateEntry(text.get());
        benchmark::DoNotOptimize(table->GetCount());
    }
    state.counters["texts_per_s"]
        = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
    // The script is asked for exactly 100,000 texts, so its time is comparable with this size
    // only; the smaller run reports no peer.
    if (count == 100000)
        PeerSeconds("texts 100000", state, "openpyxl_s");
}
BENCHMARK(BM_WriteDistinctTexts)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SharedFormulaFollowers(benchmark::State& state)
{
    const int64_t rows = state.range(0);
    std::string sheet = R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
    // Row 1 holds the master, with the formula text and the range it covers; the rows after it
    // carry only the shared index 0. With 10,000 rows there are 9,999 followers.
    for (int64_t r = 1; r <= rows; ++r)
        sheet += "<row r=\"" + std::to_string(r) + "\"><c r=\"B" + std::to_string(r) + "\">"
            + (r == 1 ? "<f t=\"shared\" ref=\"B1:B" + std::to_string(rows) + "\" si=\"0\">A1*2</f>"
                      : std::string("<f t=\"shared\" si=\"0\"/>"))
            + "</c></row>";
    sheet += "</sheetData></worksheet>";
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    for (auto _ : state) {
        state.PauseTiming();
        RefPtr<XMLDocument> document
            = XMLHelper::ParseXMLData(reinterpret_cast<const uint8_t*>(sheet.data()), sheet.size(), *options);
        // The sheet is given its XML directly, without a package around it. Parsing and this setup
        // happen with the clock paused, so the timed part is the walk over rows and cells with
        // their formula information.
        Ref<XLSXWorkbook> workbook = XLSXWorkbook::Create(nullptr, nullptr);
        Ref<XLSXSheet> xlsxSheet = XLSXSheet::Create(workbook.get(), nullptr);
        xlsxSheet->SetXMLWorksheetDocument(document.releaseNonNull());
        state.ResumeTiming();
        int64_t followers = 0;
        for (XLSXRow* row : xlsxSheet->GetXLSXRows())
            for (XLSXCell* cell : row->GetXLSXCells())
                followers += cell->GetFormulaInfo() && !cell->GetFormulaInfo()->GetisMasterFormula();
        benchmark::DoNotOptimize(followers);
    }
    // One less than the rows, because the master is not a follower.
    state.counters["followers_per_s"]
        = benchmark::Counter(static_cast<double>(rows - 1), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SharedFormulaFollowers)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
