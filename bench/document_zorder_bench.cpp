// Z-order changes of floating items: 1,000 anchors (one per paragraph, each
// with a rectangle) in one section, then 1,000 SetZOrder calls on random
// items with random orders. Each call re-sorts the document's anchor list
// (below-text first, then by z-order) and walks every anchor to hand its
// order to the backing (none here, so the walk finds nowhere to write).
// The named peer is not installed here: these are absolute figures.

#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace kelmo;

namespace {

constexpr uint32_t kAnchors = 1000;
constexpr uint32_t kChanges = 1000;

void BM_ZOrderChanges(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Ref<Document1> document = Document1::CreateEmpty();
        DocumentContent& content = *document->GetDocumentContent();
        document->GetUndoManager()->SetEnabled(state.range(0) != 0);
        Section1* section = content.NewSection_(BaseChildObject1::kAppend);
        std::vector<FloatingItem*> items;
        for (uint32_t i = 0; i < kAnchors; ++i) {
            Paragraph1* paragraph = section->NewParagraph(BaseChildObject1::kAppend);
            paragraph->AddObject_(TextRun::Create(u"text"), BaseChildObject1::kAppend);
            Ref<ObjectAnchor> anchor = ObjectAnchor::Create();
            Ref<FloatingItem> item = FloatingItem::Create(anchor.get());
            item->SetGraphic_(DorvelRectangle::Create(nullptr, KSTR("rect")).get());
            anchor->SetFloatingItem_(item.get());
            anchor->SetZOrder_(i + 1);
            paragraph->AddObject_(anchor.get(), BaseChildObject1::kAppend);
            items.push_back(item.get());
        }
        content.ClearCache();
        std::mt19937 random(11);
        state.ResumeTiming();
        for (uint32_t i = 0; i < kChanges; ++i)
            items[random() % kAnchors]->SetZOrder(1 + random() % (2 * kAnchors));
        benchmark::DoNotOptimize(content.GetObjectAnchors().front().get());
    }
}
// 0: undo off; 1: each change records its undo step.
BENCHMARK(BM_ZOrderChanges)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
