// The PPTX timing-tree reader on generated slides: one slide of 5,000
// effect nodes, and 5,000 slides of one effect each. "parse" is the XML
// reader alone on the same text (the floor any reader pays); "read" parses
// and fills the slide's timeline. bench/pptx_timing_lxml_peer.py times
// lxml parsing the same texts.

#include "Engine/Base/Helpers/QuvStringMap.h"
#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/PPTXReaderWriter/PPTXTimingReader.h"
#include "Engine/PPTXReaderWriter/PPTXTransitionReader.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

// The same text as the peer's slide(effects, shapes).
std::string TimingBenchSlide(int effects, int shapes)
{
    // The root and main sequence take ids 1 and 2, so the effect nodes below number from 3. The
    // transition gives the transition reader something to find on each slide.
    std::string s = "<p:sld xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
                    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><p:transition "
                    "spd=\"slow\"><p:fade/></p:transition><p:timing><p:tnLst><p:par><p:cTn id=\"1\" "
                    "dur=\"indefinite\" nodeType=\"tmRoot\"><p:childTnLst><p:seq><p:cTn id=\"2\" "
                    "nodeType=\"mainSeq\"><p:childTnLst>";
    for (int i = 0; i < effects; ++i) {
        // Targets cycle through ids 2 to shapes + 1. With 200 shapes, effect 0 targets 2, effect
        // 199 targets 201 and effect 200 targets 2 again. These ids must stay within the keys that
        // TimingBenchShapes adds to its map.
        const std::string spid = std::to_string(2 + i % shapes);
        // One effect is three nested par nodes: the outer waits on an indefinite delay, and the
        // innermost holds the set and the fade. Both behaviours name the same shape, so each
        // effect repeats its spid twice.
        s += "<p:par><p:cTn id=\"" + std::to_string(3 + i)
            + "\" fill=\"hold\"><p:stCondLst><p:cond "
              "delay=\"indefinite\"/></p:stCondLst><p:childTnLst><p:par><p:cTn fill=\"hold\"><p:stCondLst><p:cond "
              "delay=\"0\"/></p:stCondLst><p:childTnLst><p:par><p:cTn presetID=\"10\" presetClass=\"entr\" "
              "presetSubtype=\"0\" fill=\"hold\" nodeType=\"clickEffect\"><p:stCondLst><p:cond delay=\"0\"/>"
              "</p:stCondLst><p:childTnLst><p:set><p:cBhvr><p:cTn dur=\"1\" fill=\"hold\"><p:stCondLst><p:cond "
              "delay=\"0\"/></p:stCondLst></p:cTn><p:tgtEl><p:spTgt spid=\""
            + spid
            + "\"/></p:tgtEl><p:attrNameLst><p:attrName>style.visibility</p:attrName></p:attrNameLst></p:cBhvr>"
              "<p:to><p:strVal val=\"visible\"/></p:to></p:set><p:animEffect transition=\"in\" filter=\"fade\">"
              "<p:cBhvr><p:cTn dur=\"500\"/><p:tgtEl><p:spTgt spid=\""
            + spid
            + "\"/></p:tgtEl></p:cBhvr></p:animEffect></p:childTnLst></p:cTn></p:par></p:childTnLst></p:cTn>"
              "</p:par></p:childTnLst></p:cTn></p:par>";
    }
    s += "</p:childTnLst></p:cTn></p:seq></p:childTnLst></p:cTn></p:par></p:tnLst></p:timing></p:sld>";
    return s;
}

// Maps the spid text of the generated slide to real shapes. The slide is created from the
// document, so the document must be declared first. The shapes sit on this struct's own slide, not
// on the slides that Run fills.
struct TimingBenchShapes {
    Ref<PresentationDocument> document = PresentationDocument::Create();
    Ref<Slide> slide = Slide::Create(document.get());
    Ref<QuvStringMap> map = QuvStringMap::Create();
    explicit TimingBenchShapes(int count)
    {
        // A count of 200 gives the keys "2" to "201", the same range that TimingBenchSlide cycles
        // through.
        for (int i = 0; i < count; ++i)
            map->Add(String::CreateFromUTF8Lossy(std::to_string(2 + i)).get(),
                slide->NewRectangle_(KSTR("rect"), 0, 0, 1, 1));
    }
};

void Run(benchmark::State& state, bool read, int slides, int effects)
{
    // The fill constructor copies one reference, so 5,000 entries share a single string and
    // building the text stays outside the timed loop.
    const std::vector<Ref<String>> texts(
        static_cast<size_t>(slides), String::CreateFromUTF8Lossy(TimingBenchSlide(effects, 200)));
    TimingBenchShapes shapes(200);
    size_t animations = 0;
    for (auto _ : state) {
        for (const Ref<String>& text : texts) {
            RefPtr<XMLDocument> part = XMLHelper::ParseXML(text.get(), false, false);
            if (!read || !part)
                continue;
            // Each text gets a new slide, so no animations carry over from the text before.
            // Creating it counts towards the read time.
            Ref<Slide> slide = Slide::Create(shapes.document.get());
            PPTXTransitionReader::AddPPTXTransitionToSlide(*part, *slide);
            PPTXTimingReader::SetupPPTXSlideAnimations(*part, *slide, shapes.map, nullptr);
            // Overwritten for each slide, so the counter shows the last one only. It stays 0 in
            // the parse runs.
            animations
                = slide->GetMainAnimationTimeline() ? slide->GetMainAnimationTimeline()->GetAnimations().size() : 0;
        }
    }
    state.counters["animations_last_slide"] = static_cast<double>(animations);
}

void BM_OneSlide5000Effects_Parse(benchmark::State& state)
{
    Run(state, false, 1, 5000);
}
void BM_OneSlide5000Effects_Read(benchmark::State& state)
{
    Run(state, true, 1, 5000);
}
void BM_5000Slides1Effect_Parse(benchmark::State& state)
{
    // The effect total matches the single-slide pair, 5,000, but each text holds one effect, which
    // targets spid 2.
    Run(state, false, 5000, 1);
}
void BM_5000Slides1Effect_Read(benchmark::State& state)
{
    Run(state, true, 5000, 1);
}
BENCHMARK(BM_OneSlide5000Effects_Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneSlide5000Effects_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_5000Slides1Effect_Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_5000Slides1Effect_Read)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmo

BENCHMARK_MAIN();
