// XLS formula tokens into model trees by both roads, in the same run: the
// direct road (tokens straight to expression trees) against the text road
// (tokens parsed, rendered as text relative to the cell, the text parsed by
// the model's grammar). Counters: formulas, tokens, and tokens a second of
// each road, over every Formula and ShrFmla record of the corpus's plain XLS
// workbooks and over 50,000 distinct formulas.
//
// KELMO_SHARED_DIR names the folder holding corpus/.

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLS/XLSCellTable.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSFormulaNames.h"
#include "Engine/XLS/XLSFormulaParser.h"
#include "Engine/XLS/XLSFormulaRecords.h"
#include "Engine/XLS/XLSWorksheet.h"
#include "Engine/XLSReaderWriter/XLSInfo.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"
#include "XLSBenchTokens.h"

#include "BenchCorpus.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

// One formula's data (cce, rgce, extra) and the cell it is read for.
struct Tokens {
    // Starts with a two-byte length, low byte first, then the tokens and any trailing array data.
    // Measure reads both length bytes before anything else, so an entry needs at least two bytes.
    Bytes data;
    // For a shared formula, row and col are the first row and column of its range, not the cell
    // through which it was found.
    uint16_t row = 0;
    uint16_t col = 0;
};

// A workbook's formulas with what both roads read them against.
struct Book {
    // Both workbook and names are built from this document. All three are held by reference, so
    // moving a Book into the list does not move the objects behind it.
    RefPtr<XLSDocument> document;
    RefPtr<Workbook> workbook;
    RefPtr<XLSFormulaNames> names;
    std::vector<Tokens> formulas;
};

// The predicate reads fields 1 and 3, so it needs manifest rows of at least four fields.
std::vector<std::string> CorpusFiles()
{
    return benchcorpus::CorpusFiles(
        [](const std::vector<std::string>& fields) { return fields[1] == "xls" && fields[3] == "no"; });
}

// Copies the bytes, so a Tokens entry stays valid whatever happens to the record's own buffer.
Bytes Block(const uint8_t* bytes, uint32_t length)
{
    return Bytes(bytes, bytes + length);
}

// The list is built on the first call and shared afterwards. BM_CorpusFormulas calls this ahead of
// its loop, which keeps file reading out of the measured time.
const std::vector<Book>& CorpusBooks()
{
    static std::vector<Book> books = [] {
        std::vector<Book> all;
        for (const std::string& path : CorpusFiles()) {
            std::ifstream in(path, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            Ref<Data> data = Data::Create(std::move(bytes));
            RefPtr<CompoundFile> file = CompoundFileHelper::ReadCompoundFileFromData(data.get(), nullptr);
            Ref<XLSDocument> document = XLSDocument::Create();
            // A file that cannot be opened or read is left out of the run. The null test comes
            // first because the second test dereferences file.
            if (!file || !document->ReadFromCompoundFile(*file))
                continue;
            Book book;
            book.document = document;
            book.workbook = XLSReaderWriter::WorkbookFromXLSDocument(*document);
            // Measure uses worksheet 0 as the sheet for every formula, so a workbook without
            // worksheets cannot take part.
            if (!book.workbook || book.workbook->GetWorksheetCount() == 0)
                continue;
            book.names = XLSFormulaNames::Create(*document);
            for (uint32_t i = 0; i < document->GetNumSheets(); ++i) {
                // Sheets of another class make the cast give null and are passed over.
                auto* sheet = dynamic_cast<XLSWorksheet*>(document->GetSheet(i));
                if (!sheet)
                    continue;
                for (const RefPtr<XLSRow>& row : sheet->GetRows()) {
                    // The row list can hold null entries, which must be skipped before GetCells.
                    if (!row)
                        continue;
                    for (const XLSCell& cell : row->GetCells()) {
                        auto* formula = DynamicCast<Formula>(cell.GetCellValue());
                        if (!formula)
                            continue;
                        // A shared formula is added besides the cell's own formula, not instead of
                        // it, so such a cell gives two entries.
                        if (ShrFmla* shared = cell.GetSharedFormula())
                            book.formulas.push_back({ Block(shared->Getformula(), shared->GetformulaLength()),
                                shared->GetrwFirst(), shared->GetcolFirst() });
                        book.formulas.push_back({ Block(formula->Getformula(), formula->GetformulaLength()),
                            cell.GetRow(), cell.GetCol() });
                    }
                }
            }
            if (!book.formulas.empty())
                all.push_back(std::move(book));
        }
        return all;
    }();
    return books;
}

// The two times are in seconds and are summed over the books of one iteration.
struct Counts {
    size_t formulas = 0;
    size_t tokens = 0;
    double direct = 0;
    double text = 0;
};

// Makes three passes over the same formulas: an untimed parse that counts tokens, the direct road
// under the clock, then the text road under the clock. Results are added to counts, so the caller
// has to reset it between iterations.
void Measure(const Book& book, Counts& counts)
{
    Worksheet* sheet = book.workbook->FindWorksheetByIndex(0);
    Ref<XLSInfo> info = XLSInfo::Create(book.workbook.get(), *book.names);
    info->SetCurrentWorksheet(sheet);
    std::vector<RefPtr<XLSParsedFormula>> parsed;
    for (const Tokens& tokens : book.formulas) {
        // A formula that does not parse leaves a null entry and adds no tokens, though it still
        // counts as a formula below.
        parsed.push_back(XLSFormulaParser::ParseFormulaData(tokens.data.data(), uint32_t(tokens.data.size())));
        if (parsed.back())
            counts.tokens += parsed.back()->GetRgce().size();
    }
    counts.formulas += book.formulas.size();
    auto start = Clock::now();
    for (const Tokens& tokens : book.formulas) {
        XLSReaderWriter::ExpressionStack stack;
        XLSReaderWriter::ExtraDataList arrays;
        // Parsing starts at 2, just past the length. Bytes 0x0B 0x00, for example, give a cce of
        // 11, and the tokens then occupy offsets 2 to 12.
        uint32_t position = 2;
        const uint16_t cce = uint16_t(tokens.data[0] | tokens.data[1] << 8);
        // The trailing array data is read only when the tokens parsed and left something in arrays
        // to fill.
        if (XLSReaderWriter::ParseExpression(*info, *sheet, tokens.data.data(), uint32_t(tokens.data.size()), position,
                cce, tokens.row, tokens.col, &arrays, stack)
            && !arrays.empty())
            XLSReaderWriter::ParseRgbExtra(tokens.data.data(), uint32_t(tokens.data.size()), position, arrays);
        benchmark::DoNotOptimize(stack.entries.data());
    }
    counts.direct += std::chrono::duration<double>(Clock::now() - start).count();
    const XLSPtgRenderContext context { book.names.get(), false };
    start = Clock::now();
    for (size_t i = 0; i < book.formulas.size(); ++i) {
        // Parsed afresh instead of taken from the first pass, so the text road pays for reading
        // the tokens just as the direct road does.
        RefPtr<XLSParsedFormula> formula
            = XLSFormulaParser::ParseFormulaData(book.formulas[i].data.data(), uint32_t(book.formulas[i].data.size()));
        std::u16string body;
        // The column comes before the row here, the reverse of the ParseExpression call above;
        // swapping them would shift relative references.
        if (!formula || !formula->GetAsText(context, book.formulas[i].col, book.formulas[i].row, body))
            continue;
        // The equals sign is put in front so that the model's grammar gets a formula entry: a body
        // of SUM(A1) is passed on as =SUM(A1).
        Ref<String> text = String::Create(u"=" + body);
        Ref<Cell> cell = BNFHelper::CellFromText(sheet, text.get(), nullptr, false);
        benchmark::DoNotOptimize(cell.get());
    }
    counts.text += std::chrono::duration<double>(Clock::now() - start).count();
}

void Report(benchmark::State& state, const Counts& counts)
{
    state.counters["formulas"] = double(counts.formulas);
    state.counters["tokens"] = double(counts.tokens);
    // Both rates divide the same token count, so text_over_direct is also the ratio of the two
    // rates. A time of zero reports 0 instead of dividing by it.
    state.counters["direct_tokens_per_s"] = counts.direct > 0 ? counts.tokens / counts.direct : 0;
    state.counters["text_tokens_per_s"] = counts.text > 0 ? counts.tokens / counts.text : 0;
    state.counters["text_over_direct"] = counts.direct > 0 ? counts.text / counts.direct : 0;
}

void BM_CorpusFormulas(benchmark::State& state)
{
    const std::vector<Book>& books = CorpusBooks();
    // Fetching the grammar's root here keeps any work done on its first use out of the text road's
    // time.
    BNFHelper::GetBNFRootNode(false, false);
    Counts counts;
    for (auto _ : state) {
        // Cleared so that the counters describe a single iteration, however many are run.
        counts = {};
        for (const Book& book : books)
            Measure(book, counts);
    }
    Report(state, counts);
}
BENCHMARK(BM_CorpusFormulas)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DistinctFormulas(benchmark::State& state)
{
    // Fills a Book by hand with one empty sheet, so the generated formulas go through the same
    // Measure as the corpus.
    Book book;
    book.document = XLSDocument::Create();
    book.workbook = Workbook::Create();
    Ref<String> name = String::Create(u"Sheet1");
    book.workbook->CreateEmptyWorksheet(name.get());
    book.names = XLSFormulaNames::Create(*book.document);
    for (uint32_t i = 0; i < 50000; ++i) {
        Bytes rgce = benchtokens::DistinctTokens(i);
        Bytes data;
        // Writes the length in front of the tokens, giving the layout that Measure reads back.
        benchtokens::U16(data, uint32_t(rgce.size()));
        data.insert(data.end(), rgce.begin(), rgce.end());
        // With i below 50,000 the modulo never wraps, so each formula gets a row of its own, all
        // in column 3.
        book.formulas.push_back({ std::move(data), uint16_t(i % 65536), 3 });
    }
    BNFHelper::GetBNFRootNode(false, false);
    Counts counts;
    for (auto _ : state) {
        counts = {};
        Measure(book, counts);
    }
    Report(state, counts);
}
BENCHMARK(BM_DistinctFormulas)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
