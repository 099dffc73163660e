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
// BM_DrawingMLParts: the DrawingML parts that bench/dml_lxml_floor.py
// --parts DIR wrote (every corpus part with shape properties, and the 200
// slides of 50 shapes), XML parse alone (arg 0), then parse plus the typed
// pass over every spPr and grpSpPr (arg 1), and parse plus the walk that
// finds them without typing them (arg 2); the floor is lxml's parse plus
// full iteration of the same bytes in the same script.
// BM_DrawingMLTyping: each of the same parts parsed (timed on its own), its
// spPr and grpSpPr found with the bindings above them (untimed), then the
// typed pass alone (a context from those bindings, the root parse, its
// release): the typing against the parse in the same iterations, and the
// heap blocks it takes per typed element. A child waits to be typed until
// a reader takes it, so the pass is timed again taking every child of
// every field (all_taken), as a reader of everything would.

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OpenXML/OpenXML_20_1.h"
#include "Engine/OpenXML/OpenXML_20_5.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Engine/PPTXReaderWriter/PPTXSetupShapeHelper.h"
#include "Engine/Presentation/Slide.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace kelmo;

namespace {
std::atomic<uint64_t> g_allocations { 0 };
} // namespace

// Counts heap blocks for BM_DrawingMLTyping's per-element figure.
[[gnu::noinline]] void* operator new(size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* block) noexcept
{
    std::free(block);
}
[[gnu::noinline]] void operator delete(void* block, size_t) noexcept
{
    std::free(block);
}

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

// The bytes of every file of $KELMO_DML_PARTS.
std::vector<std::vector<uint8_t>> PartBytes()
{
    std::vector<std::vector<uint8_t>> parts;
    const char* folder = std::getenv("KELMO_DML_PARTS");
    if (!folder || !*folder || !std::filesystem::is_directory(folder))
        return parts;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        parts.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return parts;
}

// Every element of the tree, depth first, with the bindings in force
// above it: visit(tag, local name, scope).
template <typename Visit> void WalkWithBindings(const XMLTag& root, Visit visit)
{
    struct Step {
        const XMLTag* tag;
        bool leave;
    };
    XMLNamespaceScope scope;
    std::vector<Step> pending { { &root, false } };
    while (!pending.empty()) {
        Step step = pending.back();
        pending.pop_back();
        if (step.leave) {
            scope.Leave();
            continue;
        }
        XMLTag* tag = const_cast<XMLTag*>(step.tag);
        visit(tag, XMLNamespaceScope::LocalName(tag->NameView()), scope);
        scope.Enter(*tag);
        pending.push_back({ tag, true });
        for (uint32_t i = tag->GetSubTagCount(); i-- > 0;)
            pending.push_back({ tag->GetSubTag(i), false });
    }
}

// Every spPr and grpSpPr of the tree, typed under the bindings in force;
// with type false only the walk that finds them and tracks the bindings.
// elements, when given, adds up the typed elements of every object made.
size_t CountTyped(const OpenXMLBase& object);
size_t TypedPass(const XMLTag& root, bool type = true, size_t* elements = nullptr)
{
    size_t typed = 0;
    WalkWithBindings(root, [&](XMLTag* tag, std::u16string_view local, const XMLNamespaceScope& scope) {
        if (!type || (local != u"spPr" && local != u"grpSpPr"))
            return;
        Ref<OpenXMLParseContext> context = OpenXMLParseContext::CreateWithScope(scope);
        if (local == u"spPr") {
            Ref<DML_20_1_2_2_spPr> object = DML_20_1_2_2_spPr::ParseSpPr(tag, context.get());
            typed += object->m_solidFill_ != nullptr;
            if (elements)
                *elements += CountTyped(*object);
        } else {
            Ref<DML_20_1_2_2_grpSpPr> object = DML_20_1_2_2_grpSpPr::ParseGrpSpPr(tag, context.get());
            typed += object->m_xfrm != nullptr;
            if (elements)
                *elements += CountTyped(*object);
        }
    });
    return typed;
}

void BM_DrawingMLParts(benchmark::State& state)
{
    std::vector<std::vector<uint8_t>> parts = PartBytes();
    if (parts.empty()) {
        state.SkipWithError("no parts: run bench/dml_lxml_floor.py --parts DIR and set KELMO_DML_PARTS=DIR");
        return;
    }
    const int64_t mode = state.range(0);
    const bool typed = mode == 1;
    uint64_t bytes = 0, found = 0;
    for (auto _ : state) {
        for (const std::vector<uint8_t>& part : parts) {
            Ref<XMLParserOptions> options = XMLParserOptions::Create();
            RefPtr<XMLDocument> document = XMLHelper::ParseXMLData(part.data(), part.size(), *options);
            if (mode != 0 && document && document->GetRootTag())
                found += TypedPass(*document->GetRootTag(), typed);
            bytes += part.size();
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.SetLabel(mode == 0 ? "parse alone" : typed ? "parse + typed pass" : "parse + walk without typing");
}
BENCHMARK(BM_DrawingMLParts)->Arg(0)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

// Every typed element of the object's subtree.
size_t CountTyped(const OpenXMLBase& object)
{
    size_t count = 0;
    std::vector<const OpenXMLBase*> pending { &object };
    while (!pending.empty()) {
        const OpenXMLBase* next = pending.back();
        pending.pop_back();
        ++count;
        const auto* element = dynamic_cast<const DrawingMLBase*>(next);
        if (!element)
            continue;
        for (const DrawingMLClass* level = &element->Class(); level; level = level->base) {
            for (size_t i = 0; i < level->childCount; ++i) {
                for (size_t n = 0; const OpenXMLBase* child = level->children[i].get(*next, n); ++n)
                    pending.push_back(child);
            }
        }
    }
    return count;
}

// Every spPr and grpSpPr of the tree with the bindings in force above it.
struct TypedRoot {
    XMLTag* tag;
    bool group;
    XMLNamespaceScope scope;
};
void CollectRoots(const XMLTag& root, std::vector<TypedRoot>& roots)
{
    WalkWithBindings(root, [&](XMLTag* tag, std::u16string_view local, const XMLNamespaceScope& scope) {
        if (local == u"spPr" || local == u"grpSpPr")
            roots.push_back({ tag, local == u"grpSpPr", scope });
    });
}

void BM_DrawingMLTyping(benchmark::State& state)
{
    std::vector<std::vector<uint8_t>> parts = PartBytes();
    if (parts.empty()) {
        state.SkipWithError("no parts: run bench/dml_lxml_floor.py --parts DIR and set KELMO_DML_PARTS=DIR");
        return;
    }
    using Clock = std::chrono::steady_clock;
    uint64_t found = 0, typedElements = 0, allocations = 0;
    uint64_t allTakenAllocations = 0;
    double parseSeconds = 0, typeSeconds = 0, allTakenSeconds = 0, walkSeconds = 0;
    size_t roots = 0;
    // With count, every child is taken (typed) while counting; a second
    // count over the typed tree, timed apart, is the walk's own cost.
    auto counted = [&](const OpenXMLBase& object) {
        size_t elements = CountTyped(object);
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(CountTyped(object));
        walkSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        return elements;
    };
    auto type = [&](const TypedRoot& root, bool count) {
        Ref<OpenXMLParseContext> context = OpenXMLParseContext::CreateWithScope(root.scope);
        size_t elements = 0;
        if (root.group) {
            Ref<DML_20_1_2_2_grpSpPr> object = DML_20_1_2_2_grpSpPr::ParseGrpSpPr(root.tag, context.get());
            found += object->m_xfrm != nullptr;
            if (count)
                elements = counted(*object);
        } else {
            Ref<DML_20_1_2_2_spPr> object = DML_20_1_2_2_spPr::ParseSpPr(root.tag, context.get());
            found += object->m_solidFill_ != nullptr;
            if (count)
                elements = counted(*object);
        }
        return elements;
    };
    for (auto _ : state) {
        double iteration = 0;
        roots = 0;
        for (const std::vector<uint8_t>& part : parts) {
            Clock::time_point start = Clock::now();
            Ref<XMLParserOptions> options = XMLParserOptions::Create();
            RefPtr<XMLDocument> document = XMLHelper::ParseXMLData(part.data(), part.size(), *options);
            parseSeconds += std::chrono::duration<double>(Clock::now() - start).count();
            if (!document || !document->GetRootTag())
                continue;
            std::vector<TypedRoot> found;
            CollectRoots(*document->GetRootTag(), found);
            roots += found.size();
            const uint64_t before = g_allocations.load(std::memory_order_relaxed);
            start = Clock::now();
            for (const TypedRoot& root : found)
                type(root, false);
            double typing = std::chrono::duration<double>(Clock::now() - start).count();
            allocations += g_allocations.load(std::memory_order_relaxed) - before;
            typeSeconds += typing;
            iteration += typing;
            // The same roots with every child taken from its field.
            const uint64_t beforeAll = g_allocations.load(std::memory_order_relaxed);
            start = Clock::now();
            for (const TypedRoot& root : found)
                typedElements += type(root, true);
            allTakenSeconds += std::chrono::duration<double>(Clock::now() - start).count();
            allTakenAllocations += g_allocations.load(std::memory_order_relaxed) - beforeAll;
        }
        state.SetIterationTime(iteration);
    }
    benchmark::DoNotOptimize(found);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["roots"] = static_cast<double>(roots);
    state.counters["elements"] = static_cast<double>(typedElements) / iterations;
    state.counters["parse_ms"] = parseSeconds * 1000 / iterations;
    state.counters["typing_of_parse_%"] = parseSeconds > 0 ? 100 * typeSeconds / parseSeconds : 0;
    // Less the second count's walk; the blocks include the counting walks'
    // own (a vector each).
    state.counters["all_taken_of_parse_%"]
        = parseSeconds > 0 ? 100 * (allTakenSeconds - walkSeconds) / parseSeconds : 0;
    state.counters["all_taken_allocs_per_element"]
        = typedElements ? static_cast<double>(allTakenAllocations) / static_cast<double>(typedElements) : 0;
    state.counters["allocs_per_element"]
        = typedElements ? static_cast<double>(allocations) / static_cast<double>(typedElements) : 0;
    state.counters["ns_per_element"] = typedElements ? typeSeconds * 1e9 / static_cast<double>(typedElements) : 0;
    state.SetLabel("typed pass alone, after each part's parse");
}
BENCHMARK(BM_DrawingMLTyping)->UseManualTime()->Unit(benchmark::kMillisecond);

// BM_SheetDrawingParse: a worksheet drawing of 10,000 two-cell anchored
// text boxes (the part bench/xlsx_drawings_peer.py writes), parsed into its
// element classes shallow (arg 0: markers typed, objects left over their
// tags) and deep (arg 1: every object typed down to its runs).
std::string SheetDrawingText(int count)
{
    auto marker = [](const char* tag, int col, int row) {
        return std::string("<xdr:") + tag + "><xdr:col>" + std::to_string(col) + "</xdr:col><xdr:colOff>0</xdr:colOff>"
            + "<xdr:row>" + std::to_string(row) + "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:" + tag + ">";
    };
    const std::string shape = "<xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"2\" name=\"s\"/><xdr:cNvSpPr/></xdr:nvSpPr>"
                              "<xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"457200\"/>"
                              "</a:xfrm><a:prstGeom prst=\"rect\"/></xdr:spPr><xdr:txBody><a:bodyPr/><a:p><a:r>"
                              "<a:t>box</a:t></a:r></a:p></xdr:txBody></xdr:sp>";
    std::string text = "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\""
                       " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">";
    for (int i = 0; i < count; ++i)
        text += "<xdr:twoCellAnchor>" + marker("from", 1, i) + marker("to", 3, i + 2) + shape
            + "<xdr:clientData/></xdr:twoCellAnchor>";
    return text + "</xdr:wsDr>";
}

void BM_SheetDrawingParse(benchmark::State& state)
{
    const std::string text = SheetDrawingText(10000);
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    RefPtr<XMLDocument> document
        = XMLHelper::ParseXMLData(reinterpret_cast<const uint8_t*>(text.data()), text.size(), *options);
    if (!document || !document->GetRootTag()) {
        state.SkipWithError("the drawing does not parse");
        return;
    }
    const bool shallow = state.range(0) == 0;
    size_t anchors = 0;
    for (auto _ : state) {
        Ref<SML_wsDr> drawing = SML_wsDr::ParseSML_wsDr(document->GetRootTag(), nullptr, shallow);
        anchors += drawing->m_pAnchors.size();
    }
    benchmark::DoNotOptimize(anchors);
    state.SetItemsProcessed(static_cast<int64_t>(anchors));
    state.SetLabel(shallow ? "shallow" : "deep");
}
BENCHMARK(BM_SheetDrawingParse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
