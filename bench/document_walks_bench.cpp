// The document walks over a generated 500-page document: 20,000
// paragraphs (about 1.2M characters: two runs each, the first bold), a
// list paragraph every tenth, a page break every 40th paragraph and a
// two-cell table every 200th. Each benchmark is one pass of one walk (the
// text copy into one preallocated buffer); BM_AllWriterWalks runs the
// writer's walks in their order. The named peer (the same document
// converted from DOCX to DOC by LibreOffice) is not installed here: these
// are absolute figures.

#include "Engine/DOC/DOCWriterWalks.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentIterator1.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/ParagraphObject.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/TextRun.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace kelmo;

namespace {

// With 20,000 paragraphs the loop below makes 2,000 list paragraphs, 500 page breaks and 100
// tables. The 200 paragraphs inside the table cells come on top of this count.
constexpr uint32_t kParagraphs = 20000;

struct PagesDocument {
    Ref<Document1> document = Document1::CreateEmpty();

    PagesDocument()
    {
        DocumentContent& content = *document->GetDocumentContent();
        Section1* section = content.NewSection_(BaseChildObject1::kAppend);
        // The remainders decide how the parts meet. Paragraph 199 has 199 % 40 = 39 and 199 % 200
        // = 199, so it ends in a page break and a table follows it, and the same holds before each
        // table. List paragraphs have i % 10 == 0 and so never carry a page break.
        for (uint32_t i = 0; i < kParagraphs; ++i) {
            Paragraph1* paragraph = section->NewParagraph(BaseChildObject1::kAppend);
            Ref<TextRun> bold = TextRun::Create(std::u16string(20, u'b'));
            // Only this run asks for a character style, so formatting changes twice in each body
            // paragraph: 20 bold characters, then 40 without a style of their own.
            bold->GetOrCreateCharacterStyle()->SetBold_(true);
            paragraph->AddObject_(bold.get(), BaseChildObject1::kAppend);
            paragraph->AddObject_(TextRun::Create(std::u16string(40, u'p')), BaseChildObject1::kAppend);
            if (i % 10 == 0)
                paragraph->GetOrCreateParagraphStyle()->SetListStyle_(1);
            if (i % 40 == 39)
                paragraph->AddObject_(PageBreak::Create(), BaseChildObject1::kAppend);
            if (i % 200 == 199) {
                Table1* table = section->NewTable(BaseChildObject1::kAppend);
                // The table is filled from the inside out: text into paragraph, paragraph into
                // cell, cell into row, and the finished row into the table last. The local Refs
                // hold each detached object until it has been added to its parent.
                Ref<TableRow1> row = TableRow1::Create();
                for (int c = 0; c < 2; ++c) {
                    Ref<TableCell1> cell = TableCell1::Create();
                    Ref<Paragraph1> inside = Paragraph1::Create();
                    inside->AddObject_(TextRun::Create(u"cell"), BaseChildObject1::kAppend);
                    cell->AddObject_(inside.get(), BaseChildObject1::kAppend);
                    row->AddObject_(cell.get(), BaseChildObject1::kAppend);
                }
                table->AddObject_(row.get(), BaseChildObject1::kAppend);
            }
        }
        // Called once, after the last insertion and before any walk can reach the content.
        content.ClearCache();
    }
    DocumentContent& Content() { return *document->GetDocumentContent(); }
};

// The document is built on the first call and then shared by all benchmarks in the process.
// Anything a walk changes in it is still there for the benchmarks that run later.
PagesDocument& Pages()
{
    static PagesDocument document;
    return document;
}

void BM_TextLength(benchmark::State& state)
{
    for (auto _ : state) {
        TextLengthDocumentIterator1 walk;
        Pages().Content().Iterate(walk);
        benchmark::DoNotOptimize(walk.m_ulTextLength);
    }
}
BENCHMARK(BM_TextLength)->Unit(benchmark::kMillisecond);

void BM_TextCopy(benchmark::State& state)
{
    // This first walk stays outside the timed loop and only sizes the buffer. One byte per
    // character plus one spare goes with the false given to the copy; BM_AllWriterWalks doubles
    // the size when the text is Unicode.
    TextLengthDocumentIterator1 length;
    Pages().Content().Iterate(length);
    std::vector<uint8_t> buffer(length.m_ulTextLength + 1);
    for (auto _ : state) {
        TextCopyDocumentIterator1 walk(false, buffer.data(), buffer.size());
        Pages().Content().Iterate(walk);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_TextCopy)->Unit(benchmark::kMillisecond);

void BM_CHPX(benchmark::State& state)
{
    for (auto _ : state) {
        // The vector is declared inside the loop and before the walk that refers to it, so every
        // pass starts with no records and the time includes releasing them.
        std::vector<Ref<CHPX>> chpxs;
        CHPXDocumentIterator1 walk(chpxs, 0x400, false, nullptr);
        Pages().Content().Iterate(walk);
        benchmark::DoNotOptimize(chpxs.data());
    }
}
BENCHMARK(BM_CHPX)->Unit(benchmark::kMillisecond);

void BM_PAPXAndLists(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<Ref<PAPX>> papxs;
        PAPXDocumentIterator1 walk(papxs, 0x400, false);
        Pages().Content().Iterate(walk);
        // Fresh tables per pass keep one pass's list data out of the next. The measured time
        // covers two full traversals, one for each iterator.
        DOCWriterTables tables;
        ListFormattingDocumentIterator1 lists(tables);
        Pages().Content().Iterate(lists);
        benchmark::DoNotOptimize(papxs.data());
    }
}
BENCHMARK(BM_PAPXAndLists)->Unit(benchmark::kMillisecond);

void BM_SearchText(benchmark::State& state)
{
    for (auto _ : state) {
        ParagraphBoundaryDocumentIterator walk;
        Pages().Content().Iterate(walk);
        benchmark::DoNotOptimize(walk.GetText().data());
    }
}
BENCHMARK(BM_SearchText)->Unit(benchmark::kMillisecond);

void BM_SetBold(benchmark::State& state)
{
    bool value = false;
    for (auto _ : state) {
        // The assignment flips value and passes the new one on, so passes run true, false, true.
        // Each pass therefore asks for the opposite of the pass before it, instead of repeating a
        // setting already made.
        SetBoldDocumentIterator walk(value = !value);
        Pages().Content().Iterate(walk);
    }
}
BENCHMARK(BM_SetBold)->Unit(benchmark::kMillisecond);

void BM_AllWriterWalks(benchmark::State& state)
{
    for (auto _ : state) {
        DocumentContent& content = Pages().Content();
        // The length walk has to come first: its m_ulTextLength sizes the text buffer, and its
        // m_bUnicode is handed to the copy and to both record walks, so all of them work with one
        // character width.
        TextLengthDocumentIterator1 length;
        content.Iterate(length);
        // For a length of 100 this gives 101 bytes, or 202 when m_bUnicode is set, because the
        // spare character is doubled too.
        std::vector<uint8_t> buffer((length.m_ulTextLength + 1) * (length.m_bUnicode ? 2 : 1));
        TextCopyDocumentIterator1 copy(length.m_bUnicode, buffer.data(), buffer.size());
        content.Iterate(copy);
        std::vector<Ref<CHPX>> chpxs;
        CHPXDocumentIterator1 chpx(chpxs, 0x400, length.m_bUnicode, nullptr);
        content.Iterate(chpx);
        std::vector<Ref<PAPX>> papxs;
        PAPXDocumentIterator1 papx(papxs, 0x400, length.m_bUnicode);
        content.Iterate(papx);
        DOCWriterTables tables;
        FieldCountDocumentIterator1 count;
        content.Iterate(count);
        FieldSetupDocumentIterator1 fields(tables);
        content.Iterate(fields);
        // Finish runs only after the field walk has gone through the whole content, and before the
        // list walk starts on the same tables.
        fields.Finish();
        ListFormattingDocumentIterator1 lists(tables);
        content.Iterate(lists);
        benchmark::DoNotOptimize(tables.lstfs.data());
    }
}
BENCHMARK(BM_AllWriterWalks)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
