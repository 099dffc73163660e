// What `kelmo dump FILE animations` reads, on a corpus deck of many
// animated slides (KELMO_SHARED_DIR names the folder holding corpus/;
// KELMO_DUMP_DECK a deck under it, else alterman_security.pptx):
// - BM_AnimationsReadOnce: the shape reader's pass over the slides, then
//   each slide's transition and timing from the tree that pass parsed, with
//   that pass's helper (the dump as it stands);
// - BM_AnimationsReadTwice: the same, but each slide part parsed again and a
//   second helper chain (layout, master, theme) made for it, as the dump did
//   before.
// Both build the package from the same bytes in every iteration.

#include "Engine/Base/Helpers/QuvStringMap.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OpenXML/DrawingMLScope.h"
#include "Engine/PPTX/PPTXDocument.h"
#include "Engine/PPTX/PPTXPresentation.h"
#include "Engine/PPTXReaderWriter/PPTXSetupShapeHelper.h"
#include "Engine/PPTXReaderWriter/PPTXTimingReader.h"
#include "Engine/PPTXReaderWriter/PPTXTransitionReader.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Data.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kelmo {
namespace {

RefPtr<Data> DumpBenchDeck()
{
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    const char* deck = std::getenv("KELMO_DUMP_DECK");
    std::string path = std::string(shared ? shared : "../shared") + "/corpus/"
        + (deck ? deck : "poi/slideshow/alterman_security.pptx");
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        return nullptr;
    return Data::Create(std::move(bytes));
}

// The slide's objects (groups' members too) by their "p:cNvPr" id, as the
// dump maps the shapes its timelines name.
void DumpBenchShapes(KelmoObjectGroup& top, QuvStringMap& map)
{
    std::vector<KelmoObjectGroup*> pending { &top };
    while (!pending.empty()) {
        KelmoObjectGroup* group = pending.back();
        pending.pop_back();
        for (uint32_t i = 0; i < group->GetSubObjectCount(); ++i) {
            KelmoObjectBase* object = group->GetObjectAtIndex(i);
            auto* graphic = DynamicCast<KelmoGraphicObjectBase>(object);
            auto* element = graphic ? DynamicCast<XMLTag>(graphic->m_pXMLGroupOrShapeTag.get()) : nullptr;
            for (uint32_t c = 0; element && c < element->GetSubTagCount(); ++c) {
                XMLTag* nv = element->GetSubTag(c);
                if (DrawingMLScope::Local(nv).substr(0, 2) != u"nv")
                    continue;
                for (uint32_t n = 0; n < nv->GetSubTagCount(); ++n) {
                    if (DrawingMLScope::Local(nv->GetSubTag(n)) != u"cNvPr")
                        continue;
                    if (RefPtr<String> id = DrawingMLScope::Attr(nv->GetSubTag(n), u"id");
                        id && !map.ContainsKey(id.get()))
                        map.Add(id.get(), object);
                }
            }
            if (auto* inner = DynamicCast<KelmoObjectGroup>(object))
                pending.push_back(inner);
        }
    }
}

void DumpBenchRun(benchmark::State& state, bool twice)
{
    RefPtr<Data> data = DumpBenchDeck();
    if (!data) {
        state.SkipWithError("corpus deck not found");
        return;
    }
    size_t timelines = 0;
    for (auto _ : state) {
        Ref<PPTXDocument> package = PPTXDocument::Create();
        if (!package->ReadFromData(Ref<Data>(*data))) {
            state.SkipWithError("not read");
            break;
        }
        Ref<PresentationDocument> document = PresentationDocument::Create();
        timelines = 0;
        for (PPTXSetupShapeHelper::ReadPart& part : PPTXSetupShapeHelper::ReadSlides(*package, document)) {
            auto* slide = DynamicCast<Slide>(part.slide.get());
            if (!slide || !part.helper)
                continue;
            RefPtr<XMLDocument> tree = part.helper->GetTree();
            RefPtr<PPTXSetupShapeHelper> colours = part.helper;
            if (twice) {
                tree = package->GetXMLDocumentFromZippedFile(part.part.get());
                if (!tree)
                    continue;
                colours = PPTXSetupShapeHelper::CreateForSlideTree(*package, part.part.get(), Ref<XMLDocument>(*tree));
            }
            Ref<QuvStringMap> shapes = QuvStringMap::Create();
            DumpBenchShapes(*slide->GetObjects(), shapes);
            PPTXTransitionReader::AddPPTXTransitionToSlide(*tree, *slide);
            PPTXTimingReader::SetupPPTXSlideAnimations(*tree, *slide, shapes, colours.get());
            timelines += slide->GetMainAnimationTimeline() ? 1 : 0;
        }
        benchmark::DoNotOptimize(timelines);
    }
    state.counters["timelines"] = static_cast<double>(timelines);
}

void BM_AnimationsReadOnce(benchmark::State& state)
{
    DumpBenchRun(state, false);
}
BENCHMARK(BM_AnimationsReadOnce)->Unit(benchmark::kMillisecond);

void BM_AnimationsReadTwice(benchmark::State& state)
{
    DumpBenchRun(state, true);
}
BENCHMARK(BM_AnimationsReadTwice)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmo
