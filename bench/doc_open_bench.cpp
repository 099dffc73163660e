// The DOC reader's costs: opening a DOC file and walking every story's
// paragraphs (the file named by KELMO_DOC_BENCH_FILE, which
// bench/doc_open_bench.py makes and times against antiword, catdoc and
// LibreOffice), decrypting a protected one (KELMO_DOC_BENCH_PROTECTED with
// KELMO_DOC_BENCH_PASSWORD), laying the formatting pages over 10,000
// pieces, and 10,000 insertions into a 100,000-element position table.

#include "Engine/DOC/DOCStoryText.h"
#include "Engine/DOC/DocHelper.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace kelmo;

namespace {

// Returns null only when the variable is unset. A path that cannot be opened still gets past that
// test and yields an empty byte vector, because a stream iterator over a failed stream equals the
// end iterator at once.
RefPtr<Data> ReadFile(const char* variable)
{
    const char* path = std::getenv(variable);
    if (!path)
        return nullptr;
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator matter: without them the line would parse as
    // a function declaration, not a vector.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Data::Create(std::move(bytes));
}

// The file is read once, before the loop, so disk time stays out of the figure and each iteration
// parses the same bytes afresh.
void BM_OpenAndGlyphs(benchmark::State& state)
{
    RefPtr<Data> bytes = ReadFile("KELMO_DOC_BENCH_FILE");
    if (!bytes) {
        state.SkipWithError("KELMO_DOC_BENCH_FILE names no file");
        return;
    }
    uint64_t paragraphs = 0;
    for (auto _ : state) {
        RefPtr<DOCDocument> document = DocHelper::ReadDOCDocumentFromDOCData(*bytes, nullptr, nullptr, nullptr);
        if (!document) {
            // An error raised inside the loop has to be followed by leaving it; the return does
            // that.
            state.SkipWithError("the file does not open");
            return;
        }
        // The cast relies on the stories being numbered from 0 without gaps up to kStoryCount.
        for (uint8_t story = 0; story < DOCDocument::kStoryCount; ++story)
            paragraphs += DOCStoryText::ReadStory(*document, static_cast<DOCDocument::Story>(story)).paragraphs.size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes->Length()));
    // The sum runs over all iterations, so it is divided back to one document's count: 3
    // iterations over 500 paragraphs add up to 1500 and report 500.
    state.counters["paragraphs"] = static_cast<double>(paragraphs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OpenAndGlyphs)->Unit(benchmark::kMillisecond);

void BM_OpenProtected(benchmark::State& state)
{
    RefPtr<Data> bytes = ReadFile("KELMO_DOC_BENCH_PROTECTED");
    const char* password = std::getenv("KELMO_DOC_BENCH_PASSWORD");
    if (!bytes || !password) {
        state.SkipWithError("KELMO_DOC_BENCH_PROTECTED and KELMO_DOC_BENCH_PASSWORD name no file");
        return;
    }
    // The password travels in this one object, which every iteration hands to the reader.
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    ui->SetPassword(String::CreateFromUTF8Lossy(password));
    for (auto _ : state) {
        RefPtr<DOCDocument> document = DocHelper::ReadDOCDocumentFromDOCData(*bytes, nullptr, nullptr, ui.get());
        benchmark::DoNotOptimize(document.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes->Length()));
}
BENCHMARK(BM_OpenProtected)->Unit(benchmark::kMillisecond);

// 10,000 pieces of 10 characters, stored in reverse file order, under one
// CHPX and one PAPX per piece.
void BM_UpdatePXs(benchmark::State& state)
{
    const uint32_t pieces = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Ref<DOCDocument> document = DOCDocument::Create();
        PLC_PCD& table = document->m_pCLX->GetPieces();
        // A table of n pieces holds n + 1 positions: this 0 starts the first piece, and each pass
        // below pushes the end of its piece.
        table.m_pCPs.push_back(0);
        table.m_bHasCPs = true;
        Ref<CHPX_FKP> chpxs = CHPX_FKP::init(0, 0);
        Ref<PAPX_FKP> papxs = PAPX_FKP::init(0, 0);
        for (uint32_t i = 0; i < pieces; ++i) {
            Ref<PCD> piece = PCD::init();
            // Ten two-byte characters take 20 bytes. With 10,000 pieces, piece 0 starts at 2048 +
            // 20 * 9999 = 202028 and the last at 2048.
            const uint32_t fc = 2048 + 20 * (pieces - 1 - i);
            piece->m_pFCCompressed->SetFC(fc);
            table.m_pCPs.push_back(10 * (i + 1));
            table.AddElement(piece, i);
        }
        for (uint32_t i = 0; i < pieces; ++i) {
            // The runs ascend in file order with no gaps, so run i covers exactly the bytes of
            // piece pieces - 1 - i.
            chpxs->AddPX(CHPX::init(2048 + 20 * i, 2048 + 20 * (i + 1)), 0x7FFFFFFF);
            papxs->AddPX(PAPX::init(2048 + 20 * i, 2048 + 20 * (i + 1)), 0x7FFFFFFF);
        }
        document->m_pCHPXFKPs_->m_pElements.push_back(chpxs);
        // Pushing straight into m_pElements leaves the count alone, so it is set by hand.
        document->m_pCHPXFKPs_->m_uiElements = 1;
        document->m_pPAPXFKPs_->m_pElements.push_back(papxs);
        document->m_pPAPXFKPs_->m_uiElements = 1;
        document->m_bUnicodeText = true;
        // Equals the last position pushed into the piece table.
        document->m_cpFullTextLength = 10 * pieces;
        state.ResumeTiming();
        DocHelper::UpdatePXs(*document);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * pieces));
}
BENCHMARK(BM_UpdatePXs)->Arg(10000)->Unit(benchmark::kMillisecond);

// Insertions spread over the table: each moves the later CPs and shifts
// them, so the cost grows with the table's size times the insertions.
void BM_AddElementEx(benchmark::State& state)
{
    const uint32_t size = static_cast<uint32_t>(state.range(0));
    const uint32_t inserts = 10000;
    for (auto _ : state) {
        state.PauseTiming();
        Ref<GenericPLC> plc = GenericPLC::init(0);
        // One position more than elements, as the last one closes the final element.
        plc->m_pCPs.resize(size + 1);
        for (uint32_t i = 0; i <= size; ++i)
            plc->m_pCPs[i] = 10 * i;
        plc->m_bHasCPs = true;
        plc->m_uiElements = size;
        state.ResumeTiming();
        // 7919 is prime and shares no factor with 10 * size, so the 10,000 positions are scattered
        // and all different; for size 10,000, i = 13 gives 102947 % 100000 = 2947. The largest
        // product, 9999 * 7919, still fits 32 bits.
        for (uint32_t i = 0; i < inserts; ++i)
            plc->AddElementEx((i * 7919u) % (10 * size), GenericPLCElement::Create(), 10 * size, false, 1);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * inserts));
}
BENCHMARK(BM_AddElementEx)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

// Supplies main; the BENCHMARK lines above register during static initialization, before it runs.
BENCHMARK_MAIN();
