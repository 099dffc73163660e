// The diagram layout and theme parses, run by hand (bench/README.md).
//
// bench/diagram_theme_lxml_peer.py --parts DIR writes the largest corpus
// layout definitions and every corpus theme part into DIR and prints lxml's
// parse plus full iteration of the same bytes; with KELMO_DIAGRAM_PARTS=DIR:
// BM_ParseLayoutDef parses the layout parts and reads them into their
// element trees, BM_ParseTheme the theme parts. Arg 0 is the XML parse
// alone, arg 1 the parse and the typed tree.

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/OpenXML/OpenXML_20_1.h"
#include "Engine/OpenXML/OpenXML_21_4.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// The bytes of the files of $KELMO_DIAGRAM_PARTS whose names start so.
std::vector<std::vector<uint8_t>> Parts(const std::string& prefix)
{
    std::vector<std::vector<uint8_t>> parts;
    const char* folder = std::getenv("KELMO_DIAGRAM_PARTS");
    if (!folder || !*folder || !std::filesystem::is_directory(folder))
        return parts;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(prefix, 0) != 0)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        parts.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return parts;
}

template <typename Parse> void RunParts(benchmark::State& state, const char* prefix, Parse parse)
{
    std::vector<std::vector<uint8_t>> parts = Parts(prefix);
    if (parts.empty()) {
        state.SkipWithError("no parts: run bench/diagram_theme_lxml_peer.py --parts DIR, set KELMO_DIAGRAM_PARTS=DIR");
        return;
    }
    bool typed = state.range(0) == 1;
    size_t bytes = 0;
    for (auto _ : state) {
        for (const std::vector<uint8_t>& part : parts) {
            Ref<XMLParserOptions> options = XMLParserOptions::Create();
            RefPtr<XMLDocument> document = XMLHelper::ParseXMLData(part.data(), part.size(), *options);
            if (typed && document)
                benchmark::DoNotOptimize(parse(document.get()));
            bytes += part.size();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.SetLabel(std::to_string(parts.size()) + (typed ? " parts, parse and typed tree" : " parts, parse alone"));
}

void BM_ParseLayoutDef(benchmark::State& state)
{
    RunParts(state, "layout",
        [](XMLDocument* document) { return DML_21_4_layoutDef::ParseLayoutDef(document, nullptr).get() != nullptr; });
}
BENCHMARK(BM_ParseLayoutDef)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ParseTheme(benchmark::State& state)
{
    RunParts(state, "theme",
        [](XMLDocument* document) { return DML_20_1_6_theme::ParseTheme(document, nullptr).get() != nullptr; });
}
BENCHMARK(BM_ParseTheme)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
