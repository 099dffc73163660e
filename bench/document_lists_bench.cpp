// Numbering a long list: every item of one n-item list at level 0 numbered in
// one pass (BM_NumberListInOnePass: the pass keeps each item's counter, so an
// item costs a walk to the item before it), against a fresh pass per item
// (BM_NumberEachItemAfresh: each number follows the whole chain back to the
// first item, iteratively, as a caller without a pass does). The first
// should grow linearly with n, the second quadratically.

#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/DocumentHelper.h"
#include "Engine/Document/Lists/DocumentListInfo.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Lists/ParagraphListNumbering.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace kelmo;

namespace {

struct ListDocument {
    Ref<Document1> document = Document1::Create();
    std::vector<Paragraph1*> items;

    explicit ListDocument(int64_t count)
    {
        auto& section = *static_cast<Section1*>(document->GetDocumentContent()->GetChildSlot(0));
        Ref<DocumentListLevelGroup> group = DocumentHelper::GetNumberedListGroup();
        for (int64_t i = 0; i < count; ++i) {
            Paragraph1* paragraph = section.NewParagraph(BaseChildObject1::kAppend);
            paragraph->AddObject_(TextRun::Create(u"item"), BaseChildObject1::kAppend);
            ParagraphStyleBase* style = paragraph->GetOrCreateParagraphStyle();
            auto* info = static_cast<DocumentListInfo*>(style->GetListInfoForWriting());
            info->SetListStyle_(ListLevelStyleBase::kListStyleNumbered);
            info->SetListLevelGroup_(group.get(), true);
            items.push_back(paragraph);
        }
        // Lengths are cached before timing.
        document->GetDocumentContent()->GetGlyphLength();
    }
};

void BM_NumberListInOnePass(benchmark::State& state)
{
    ListDocument list(state.range(0));
    for (auto _ : state) {
        ParagraphListNumbering pass;
        for (Paragraph1* item : list.items)
            benchmark::DoNotOptimize(pass.GetListBulletOrNumberText(*item));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_NumberEachItemAfresh(benchmark::State& state)
{
    ListDocument list(state.range(0));
    for (auto _ : state) {
        for (Paragraph1* item : list.items) {
            ParagraphListNumbering fresh;
            benchmark::DoNotOptimize(fresh.GetListBulletOrNumberText(*item));
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_NumberListInOnePass)->Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NumberEachItemAfresh)->Arg(1000)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);
