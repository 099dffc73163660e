// Resolution of every character and paragraph field for 100,000 runs whose
// named styles are based-on chains 5 deep, as layout asks for them. Heap
// allocations inside the timed loop are counted with a replaced operator
// new (allocs_per_run; there should be none). Peer: converting the same
// document to FODT with LibreOffice, once the DOCX reader can open what it
// writes (see bench/README.md).

#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
// Measures how fast style fields resolve through chains of named styles, and whether doing so
// allocates. A fixture built on first use makes the document and keeps flat lists of its runs and
// paragraphs, so the timed loop visits them without walking the tree. The loop reads the fields of
// each run and paragraph into a sum and compares the allocation counter before and after. That
// counter is fed by replacements of the global operator new, which take effect for the whole
// program.
std::atomic<uint64_t> g_allocations { 0 };
}

// The replacements pair malloc with free; the checker cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    // Relaxed order is enough because only the total matters; no other data is published through
    // the counter.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may return null for a size of 0, whereas operator new must return a valid pointer, so
    // at least one byte is requested.
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept
{
    std::free(block);
}
// The compiler may call this sized form in place of the plain one, so both must release with free
// to match the malloc above.
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
#pragma GCC diagnostic pop

using namespace kelmo;

namespace {

constexpr uint32_t kRuns = 100000;
constexpr uint32_t kRunsPerParagraph = 50;
constexpr uint32_t kDepth = 5;

// The lists hold raw pointers, valid only while the document keeps its tree alive, so the document
// lives in the same object.
struct Fixture {
    Ref<Document1> document = Document1::Create();
    std::vector<TextRun*> runs;
    std::vector<Paragraph1*> paragraphs;

    Fixture()
    {
        // Document-wide defaults give values to fields that neither a run nor its style chain
        // sets, such as font name and size.
        Ref<CharacterStyle> defaults = CharacterStyle::Create();
        defaults->SetFontName_(String::Create(u"Carlito").get());
        defaults->SetFontSize_(11, 1);
        document->SetDefaultCharacterStyle(defaults.get());
        Ref<DocumentParagraphStyle> paragraphDefaults = DocumentParagraphStyle::Create();
        paragraphDefaults->GetLineSpacingForWriting()->SetLineSpacingMultiplier_(1.15, 0);
        document->SetDefaultParagraphStyle(paragraphDefaults.get());
        NamedStyle* paragraphChain = nullptr;
        NamedStyle* characterChain = nullptr;
        for (uint32_t level = 0; level < kDepth; ++level) {
            NamedStyle* p = document->AddNamedStyle(*String::Create(u"P"), NamedStyle::kParagraph);
            NamedStyle* c = document->AddNamedStyle(*String::Create(u"C"), NamedStyle::kCharacter);
            // At level 0 the parent is null, which makes that style the root. Each later style is
            // based on the one before, so after the loop the chain pointers name the deepest
            // style.
            p->SetBasedOnStyle(paragraphChain);
            c->SetBasedOnStyle(characterChain);
            paragraphChain = p;
            characterChain = c;
            // Only the root sets these fields, so a lookup that starts at a run or paragraph has
            // to climb through all five levels to find them.
            if (level == 0) {
                p->GetParagraphStyle()->GetMarginInfoForWriting()->SetLeftMargin_(0.5);
                p->GetParagraphStyle()->SetAlignment_(ParagraphStyleBase::kJustified);
                c->GetCharacterStyle()->SetItalic_(true);
                c->GetCharacterStyle()->SetTextColor_(0x336699FF);
            }
        }
        auto* section = static_cast<Section1*>(document->GetDocumentContent()->GetChildSlot(0));
        Paragraph1* paragraph = nullptr;
        for (uint32_t i = 0; i < kRuns; ++i) {
            // Starts a new paragraph every 50 runs, 2,000 in all. It is true for i = 0, so the
            // paragraph pointer is set before its first use.
            if (i % kRunsPerParagraph == 0) {
                paragraph = section->NewParagraph(BaseChildObject1::kAppend);
                paragraph->GetOrCreateParagraphStyle()->SetParentNamedStyle(paragraphChain);
                paragraph->GetOrCreateCharacterStyle()->SetParentNamedStyle(paragraphChain);
                paragraphs.push_back(paragraph);
            }
            Ref<TextRun> run = TextRun::Create(u"word ");
            run->GetOrCreateCharacterStyle()->SetParentNamedStyle(characterChain);
            // Every seventh run, 14,286 of them, has bold set directly, so both a direct hit and a
            // full climb are exercised.
            if (i % 7 == 0)
                run->GetCharacterStyle()->SetBold_(true);
            runs.push_back(run.get());
            paragraph->AddObject_(run.get(), BaseChildObject1::kAppend);
        }
    }
};

Fixture& Shared()
{
    // Allocated once and never deleted, so no time goes into tearing down the document at exit.
    static Fixture* fixture = new Fixture();
    return *fixture;
}

void BM_ResolveEveryField(benchmark::State& state)
{
    // Building the fixture here, ahead of the loop, keeps its allocations and its time out of the
    // figures.
    Fixture& f = Shared();
    uint64_t allocations = 0;
    for (auto _ : state) {
        uint64_t before = g_allocations.load();
        double sum = 0;
        for (TextRun* run : f.runs) {
            const CharacterStyle& s = *run->GetCharacterStyle();
            // Adding every result to one sum that is later handed to DoNotOptimize keeps the
            // compiler from dropping the getter calls.
            sum += s.GetBold() + s.GetItalic() + s.GetUnderlineStyle() + s.GetStrikethroughStyle() + s.GetCapsStyle()
                + s.GetSuperSubscriptStyle() + s.GetHidden() + s.GetFontSize() + (s.GetFontName() ? 1 : 0)
                + s.GetTextColorInternal() + s.GetHighlightColorInternal() + s.GetBaseline();
        }
        for (Paragraph1* paragraph : f.paragraphs) {
            const ParagraphStyleBase& p = *paragraph->GetParagraphStyle();
            // The getters write through pointers, so these start at 0 to give the sum a defined
            // value in any case.
            int32_t alignment = 0;
            double first = 0;
            p.GetAlignment(&alignment);
            p.GetFirstLineOffset(&first);
            MarginInfo* margins = p.GetMarginInfo();
            LineSpacing* spacing = p.GetLineSpacing();
            // Margins, spacing and tabs may come back null, which counts as 0 here.
            sum += alignment + first + (margins ? margins->GetLeftMargin() + margins->GetTopMargin() : 0)
                + (spacing ? spacing->GetMultipler() : 0) + p.GetEffectiveLeftMargin() + (p.GetTabInfo() ? 1 : 0);
        }
        allocations += g_allocations.load() - before;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRuns);
    // The inverted rate is seconds per run, which the console prints with a prefix: 1,000,000 runs
    // in 0.25 s shows as 250n.
    state.counters["ns_per_run"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kRuns, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // An average over all runs and passes, so even one allocation per pass shows up, as 0.00001.
    state.counters["allocs_per_run"]
        = static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * kRuns);
}
BENCHMARK(BM_ResolveEveryField)->Unit(benchmark::kMillisecond);

} // namespace
