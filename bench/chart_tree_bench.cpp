// The chart-part element tree, run by hand (bench/README.md).
//
// BM_ScatterPart: a scatter chart part of 100,000 cached points per value
// list (made here), arg 0 the XML parse alone, arg 1 the parse and the
// typed tree; its counter bytes_per_point is the heap the tree adds over
// the XML tree, per cached point. BM_CorpusParts: the same over every file
// of $KELMO_CHART_PARTS (bench/chart_tree_peer.py writes the corpus's
// chart parts there and times lxml and openpyxl on the same bytes).

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/OpenXML/Chart/OpenXML_21_2.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// Times the parse of chart XML held in memory and, with argument 1, the building of the typed tree
// from it. Parse has the timed loop that both benchmarks share; they differ in where their parts
// come from, a generated string or a folder. Both keep the parts in function statics, so making or
// reading them happens once, outside the loop, even when the library calls the function again to
// settle on an iteration count.
constexpr int kPoints = 100000;

std::string ScatterPart()
{
    std::string part = "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
                       "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart><c:plotArea>"
                       "<c:scatterChart><c:scatterStyle val=\"lineMarker\"/><c:ser><c:idx val=\"0\"/>"
                       "<c:order val=\"0\"/>";
    // Both lists get the same points: point 3 is idx 3 with the value 1.500000. The ptCount and
    // the range in the formula are written out as 100000 and have to follow kPoints if it changes.
    for (const char* list : { "xVal", "yVal" }) {
        part += std::string("<c:") + list + "><c:numRef><c:f>Sheet1!$A$1:$A$100000</c:f><c:numCache>"
            + "<c:formatCode>General</c:formatCode><c:ptCount val=\"100000\"/>";
        for (int i = 0; i < kPoints; ++i)
            part += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + std::to_string(i * 0.5) + "</c:v></c:pt>";
        part += std::string("</c:numCache></c:numRef></c:") + list + ">";
    }
    part += "</c:ser><c:axId val=\"1\"/><c:axId val=\"2\"/></c:scatterChart><c:valAx><c:axId val=\"1\"/></c:valAx>"
            "<c:valAx><c:axId val=\"2\"/></c:valAx></c:plotArea></c:chart></c:chartSpace>";
    return part;
}

size_t Heap()
{
    // Counts bytes in use for the whole process, so the difference of two readings is the tree's
    // only if nothing else allocates between them.
    return mallinfo2().uordblks;
}

void Parse(benchmark::State& state, const std::vector<std::string>& parts)
{
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& part : parts) {
            RefPtr<XMLDocument> document
                = XMLHelper::ParseXMLData(reinterpret_cast<const uint8_t*>(part.data()), part.size(), *options);
            if (state.range(0)) {
                // The tree is freed at the end of this block, before its document, and freeing
                // both is part of the measured time.
                RefPtr<DML_21_2_chartSpace> tree = DML_21_2_chartSpace::ParseChartSpace(document.get(), nullptr);
                benchmark::DoNotOptimize(tree.get());
            }
            benchmark::DoNotOptimize(document.get());
            bytes += part.size();
        }
    }
    state.SetBytesProcessed(int64_t(bytes));
}

void BM_ScatterPart(benchmark::State& state)
{
    static const std::vector<std::string> parts { ScatterPart() };
    Parse(state, parts);
    if (state.range(0)) {
        Ref<XMLParserOptions> options = XMLParserOptions::Create();
        const std::string& part = parts.front();
        RefPtr<XMLDocument> document
            = XMLHelper::ParseXMLData(reinterpret_cast<const uint8_t*>(part.data()), part.size(), *options);
        // Read after the parse, so the XML tree is in both readings and cancels out.
        size_t before = Heap();
        RefPtr<DML_21_2_chartSpace> tree = DML_21_2_chartSpace::ParseChartSpace(document.get(), nullptr);
        // Measured while the tree is still alive. The two lists hold 200,000 points, so 20,000,000
        // added bytes would show as 100 a point.
        state.counters["bytes_per_point"] = double(Heap() - before) / (2.0 * kPoints);
    }
}
BENCHMARK(BM_ScatterPart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CorpusParts(benchmark::State& state)
{
    static const std::vector<std::string> parts = [] {
        std::vector<std::string> read;
        const char* folder = std::getenv("KELMO_CHART_PARTS");
        // A variable that is unset, empty or not a folder leaves the list empty, and the benchmark
        // then reports an error instead of timing nothing. Subfolders aren't entered.
        if (folder && *folder && std::filesystem::is_directory(folder)) {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                if (entry.path().extension() != ".xml")
                    continue;
                std::ifstream in(entry.path(), std::ios::binary);
                read.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            }
        }
        return read;
    }();
    if (parts.empty()) {
        state.SkipWithError("KELMO_CHART_PARTS names no folder of chart parts");
        return;
    }
    Parse(state, parts);
}
BENCHMARK(BM_CorpusParts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

// Expands to main, which runs the benchmarks that the BENCHMARK lines registered during static
// initialisation.
BENCHMARK_MAIN();
