// XML reader and writer against libxml2 (xmlReadMemory, xmlDocDumpMemory)
// and pugixml (load_buffer, save), when installed, on a generated worksheet
// part of rows of ten cells (numbers, shared-string indexes, formulas and
// inline strings). Parse includes UTF-8 decoding on our side and freeing the
// tree on every side. tree_MB is the heap a parsed document holds (on our
// side with its UTF-16 text, and the arena's own mappings of large slabs
// and text); peak_MB the process's peak resident size.
//
//   build/bench/bench/base_xml_bench --benchmark_counters_tabular=true

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLArena.h"
#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLHelper.h"

#include "XMLBenchSheet.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <string>
#include <vector>

#if defined(KELMO_BENCH_LIBXML2)
#include <libxml/parser.h>
#include <libxml/tree.h>
#endif
#if defined(KELMO_BENCH_PUGIXML)
#include <pugixml.hpp>
#endif

using namespace kelmo;
using kelmo::bench::Worksheet;

namespace {

// Heap blocks in use, those the allocator mapped on their own included.
size_t HeapInUse()
{
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The process's peak resident size so far: per benchmark when each one runs
// in a process of its own (--benchmark_filter).
double PeakResidentMB()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

RefPtr<XMLDocument> KelmoParse(const std::string& xml)
{
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    return XMLHelper::ParseXMLData(reinterpret_cast<const uint8_t*>(xml.data()), xml.size(), options);
}

void BM_ParseKelmo(benchmark::State& state)
{
    const std::string& xml = Worksheet(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RefPtr<XMLDocument> doc = KelmoParse(xml);
        if (!doc)
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(doc.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
    size_t before = HeapInUse();
    RefPtr<XMLDocument> held = KelmoParse(xml);
    // Large slabs and the text of a large document are mappings of their
    // own, outside the heap; the arena's reserve counts them with its heap
    // slabs and blocks (the heap outside the arena is a few objects).
    size_t tree = std::max(HeapInUse() - before, held->GetArena()->GetReservedBytes());
    state.counters["tree_MB"] = static_cast<double>(tree) / 1e6;
    state.counters["peak_MB"] = PeakResidentMB();
    // Heap per element, its attributes and the text's share included.
    size_t elements = 0;
    std::vector<const XMLTag*> stack { held->GetRootTag() };
    while (!stack.empty()) {
        const XMLTag* tag = stack.back();
        stack.pop_back();
        ++elements;
        for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i)
            stack.push_back(tag->GetSubTag(i));
    }
    state.counters["B_per_element"] = static_cast<double>(tree) / static_cast<double>(elements);
}

void BM_WriteKelmo(benchmark::State& state)
{
    const std::string& xml = Worksheet(static_cast<int>(state.range(0)));
    RefPtr<XMLDocument> doc = KelmoParse(xml);
    uint32_t written = 0;
    for (auto _ : state) {
        Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(static_cast<uint32_t>(xml.size()));
        if (!doc->WriteToStream(stream, -1))
            state.SkipWithError("write failed");
        stream->GetBytes(&written);
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written));
}

#if defined(KELMO_BENCH_LIBXML2)
xmlDocPtr Libxml2Parse(const std::string& xml)
{
    return xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
}

void BM_ParseLibxml2(benchmark::State& state)
{
    const std::string& xml = Worksheet(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        xmlDocPtr doc = Libxml2Parse(xml);
        if (!doc)
            state.SkipWithError("parse failed");
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
    size_t before = HeapInUse();
    xmlDocPtr held = Libxml2Parse(xml);
    state.counters["tree_MB"] = static_cast<double>(HeapInUse() - before) / 1e6;
    state.counters["peak_MB"] = PeakResidentMB();
    xmlFreeDoc(held);
}

void BM_WriteLibxml2(benchmark::State& state)
{
    const std::string& xml = Worksheet(static_cast<int>(state.range(0)));
    xmlDocPtr doc = Libxml2Parse(xml);
    int written = 0;
    for (auto _ : state) {
        xmlChar* out = nullptr;
        xmlDocDumpMemory(doc, &out, &written);
        benchmark::DoNotOptimize(out);
        xmlFree(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written));
    xmlFreeDoc(doc);
}
#endif

#if defined(KELMO_BENCH_PUGIXML)
void BM_ParsePugixml(benchmark::State& state)
{
    const std::string& xml = Worksheet(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document doc;
        if (!doc.load_buffer(xml.data(), xml.size()))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(doc.first_child());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
    size_t before = HeapInUse();
    {
        pugi::xml_document held;
        held.load_buffer(xml.data(), xml.size());
        state.counters["tree_MB"] = static_cast<double>(HeapInUse() - before) / 1e6;
        state.counters["peak_MB"] = PeakResidentMB();
    }
}

struct StringWriter final : pugi::xml_writer {
    std::string bytes;
    void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), size); }
};

void BM_WritePugixml(benchmark::State& state)
{
    const std::string& xml = Worksheet(static_cast<int>(state.range(0)));
    pugi::xml_document doc;
    doc.load_buffer(xml.data(), xml.size());
    size_t written = 0;
    for (auto _ : state) {
        StringWriter writer;
        writer.bytes.reserve(xml.size());
        doc.save(writer, "", pugi::format_raw);
        written = writer.bytes.size();
        benchmark::DoNotOptimize(writer.bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written));
}
#endif

} // namespace

// 10 000 rows is about 4.8 MB; 100 000 rows (a million cells) 50.4 MB (48 MiB).
BENCHMARK(BM_ParseKelmo)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
#if defined(KELMO_BENCH_LIBXML2)
BENCHMARK(BM_ParseLibxml2)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
#endif
#if defined(KELMO_BENCH_PUGIXML)
BENCHMARK(BM_ParsePugixml)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_WriteKelmo)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
#if defined(KELMO_BENCH_LIBXML2)
BENCHMARK(BM_WriteLibxml2)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
#endif
#if defined(KELMO_BENCH_PUGIXML)
BENCHMARK(BM_WritePugixml)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
#endif
