// The DrawingML shape reader, run by hand (bench/README.md).
//
// BM_ReadSlides: 200 slides of 50 shapes each, made from the shapes of a
// corpus deck's slide (every property kind searched through spPr, style,
// blipFill and up the placeholder chain of its layout and master). Its
// floor is bench/dml_lxml_floor.py walking the same values with lxml.
// BM_PartRelationships: a part's relationships parsed on every request
// (what the reader did) against the set-up object's per-part cache.
// BM_GroupFill: filling a group of n members, resetting every member's
// size cache on each add (the old behaviour, arg 1) or not (arg 0).

#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Engine/PPTXReaderWriter/PPTXSetupShapeHelper.h"
#include "Engine/Presentation/Slide.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

constexpr const char* kDeck = "poi/slideshow/shapes.pptx";

RefPtr<PPTXDocument> OpenDeck()
{
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    std::string path = std::string(shared && *shared ? shared : "../shared") + "/corpus/" + kDeck;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Ref<PPTXDocument> package = PPTXDocument::Create();
    if (!package->ReadFromData(Data::Create(std::move(bytes))))
        return nullptr;
    return package;
}

// Slide 1's tree with its shapes repeated up to count shapes.
Ref<XMLDocument> SyntheticSlide(PPTXDocument& package, uint32_t count)
{
    RefPtr<XMLDocument> tree = package.GetXMLDocumentFromZippedFile(KSTR("ppt/slides/slide1.xml"));
    DrawingMLScope scope;
    scope.AddDocument(tree.get());
    XMLTag* spTree = scope.Path(tree->GetRootTag(), { u"cSld", u"spTree" }, DrawingMLScope::Ns::P);
    std::vector<XMLTag*> shapes;
    for (uint32_t i = 0; i < spTree->GetSubTagCount(); ++i) {
        std::u16string_view local = DrawingMLScope::Local(spTree->GetSubTag(i));
        if (local == u"sp" || local == u"pic" || local == u"cxnSp" || local == u"grpSp")
            shapes.push_back(spTree->GetSubTag(i));
    }
    for (uint32_t made = static_cast<uint32_t>(shapes.size()), i = 0; made < count && !shapes.empty(); ++made, ++i)
        spTree->AddTag(*shapes[i % shapes.size()], false);
    return Ref<XMLDocument>(*tree.get());
}

void BM_ReadSlides(benchmark::State& state)
{
    RefPtr<PPTXDocument> package = OpenDeck();
    if (!package) {
        state.SkipWithError("corpus deck not found (KELMO_SHARED_DIR)");
        return;
    }
    const uint32_t slides = 200, shapesPerSlide = 50;
    std::vector<RefPtr<PPTXSetupShapeHelper>> helpers;
    for (uint32_t i = 0; i < slides; ++i)
        helpers.push_back(PPTXSetupShapeHelper::CreateForSlideTree(
            *package, KSTR("ppt/slides/slide1.xml"), SyntheticSlide(*package, shapesPerSlide)));
    Ref<PresentationDocument> presentation = PresentationDocument::Create();
    uint64_t objects = 0;
    for (auto _ : state) {
        for (RefPtr<PPTXSetupShapeHelper>& helper : helpers) {
            Ref<Slide> slide = Slide::Create(presentation.get());
            OpenXMLReaderWriter::AddShapesToContainer(*helper, helper->GetShapeTree(), *slide->GetObjects(), nullptr);
            objects += slide->GetObjects()->GetSubObjectCount();
        }
    }
    state.counters["shapes_per_s"] = benchmark::Counter(static_cast<double>(objects), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadSlides)->Unit(benchmark::kMillisecond);

void BM_PartRelationships(benchmark::State& state)
{
    RefPtr<PPTXDocument> package = OpenDeck();
    if (!package) {
        state.SkipWithError("corpus deck not found (KELMO_SHARED_DIR)");
        return;
    }
    bool cached = state.range(0) == 1;
    RefPtr<PPTXSetupShapeHelper> helper
        = PPTXSetupShapeHelper::CreateForSlideTree(*package, KSTR("ppt/slides/slide1.xml"),
            Ref<XMLDocument>(*package->GetXMLDocumentFromZippedFile(KSTR("ppt/slides/slide1.xml")).get()));
    for (auto _ : state) {
        RefPtr<Relationships> relationships
            = cached ? helper->GetRelationships() : package->ReadPartRelationships(KSTR("ppt/slides/slide1.xml"));
        benchmark::DoNotOptimize(relationships.get());
    }
    state.SetLabel(cached ? "cached per part" : "parsed per request");
}
BENCHMARK(BM_PartRelationships)->Arg(0)->Arg(1);

void BM_GroupFill(benchmark::State& state)
{
    uint32_t members = static_cast<uint32_t>(state.range(0));
    bool resetAll = state.range(1) == 1;
    for (auto _ : state) {
        Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
        for (uint32_t i = 0; i < members; ++i) {
            group->NewRectangle(KSTR("rect"), i, 0, i + 1, 1);
            if (resetAll)
                group->ResetSizeCache_();
        }
        benchmark::DoNotOptimize(group->GetSubObjectCount());
    }
    state.SetLabel(resetAll ? "every member reset per add (before)" : "new member only (after)");
}
BENCHMARK(BM_GroupFill)->Args({ 20000, 0 })->Args({ 20000, 1 })->Unit(benchmark::kMillisecond);

} // namespace
