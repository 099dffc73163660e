// DrawingML tables through their typed element classes, run by hand
// (bench/README.md).
//
// BM_ParseTbl/R: the typed parse alone (ParseTbl) of a generated table of R
// rows x 20 columns, what the table reader now adds to a read.
// BM_ReadTable/R: the whole table reader (typed parse, cells, text) of the
// same table.
// BM_CorpusTables: the XML parse and typed parse of every corpus part with a
// table ($KELMO_SHARED_DIR/corpus); skipped without the corpus.
// BM_FindTblStyle/N: a table-styles part of N styles, each looked up once
// (linear in N per lookup).

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/Zip/ZipFile.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
// The typed classes are absent from a build before the table reader's
// switch, which then times the reader alone.
#if __has_include("Engine/OpenXML/OpenXML_21_1.h")
#define KELMO_TYPED_TABLES 1
#include "Engine/OpenXML/OpenXML_20_1.h"
#include "Engine/OpenXML/OpenXML_21_1.h"
#endif
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLSetupShapeHelper.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// Pasted into the root start tag of the generated documents, so the a: and p: elements below it
// need no declarations of their own. The two literals join into one string; the space that ends
// the first keeps the two attributes apart.
constexpr const char16_t* kNs = u"xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                                u"xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";

// Gives back a document even when the parse yields null: an empty one from Create stands in, so
// callers hold a Ref and need no null test of the document itself.
Ref<XMLDocument> Parse(const std::u16string& text)
{
    Ref<String> source = String::Create(text);
    RefPtr<XMLDocument> document = XMLHelper::ParseXML(source.get(), false, false);
    return document ? document.releaseNonNull() : XMLDocument::Create();
}

// Widens char by char, which is right only because to_string of an integer yields nothing but
// ASCII digits and a minus sign.
std::u16string Number(long value)
{
    std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// A graphic frame holding a rows x 20 table, every cell with text, own
// borders and a style id.
std::u16string Frame(uint32_t rows)
{
    // The table sits inside a graphic frame under a shape tree because BM_ReadTable hands the root
    // to the shape reader; BM_ParseTbl has to go down to the a:tbl with FindTable.
    std::u16string xml = std::u16string(u"<p:spTree ") + kNs
        + u"><p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"2\" name=\"T\"/><p:cNvGraphicFramePr/><p:nvPr/>"
          u"</p:nvGraphicFramePr><p:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"9144000\" cy=\"6858000\"/></p:xfrm>"
          u"<a:graphic><a:graphicData><a:tbl><a:tblPr firstRow=\"1\" bandRow=\"1\"><a:tableStyleId>"
          u"{6E25E649-3F16-4E02-A733-19D2CDBF48F0}</a:tableStyleId></a:tblPr><a:tblGrid>";
    // The 20 here, the 20 of the cell loop below and the factor 20 in both SetItemsProcessed calls
    // belong together: change one and the grid, the rows or the reported rate no longer agree.
    for (uint32_t c = 0; c < 20; ++c)
        xml += u"<a:gridCol w=\"457200\"/>";
    xml += u"</a:tblGrid>";
    for (uint32_t r = 0; r < rows; ++r) {
        xml += u"<a:tr h=\"137160\">";
        // Each cell's text is its running number, so no two cells are alike: row 3, column 5 holds
        // 3 * 20 + 5 = 65, and a table of 200 rows ends at 3999.
        for (uint32_t c = 0; c < 20; ++c)
            xml += u"<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang=\"en-US\"/><a:t>"
                + Number(r * 20 + c)
                + u"</a:t></a:r></a:p></a:txBody><a:tcPr marL=\"45720\"><a:lnL w=\"12700\"><a:solidFill>"
                  u"<a:srgbClr val=\"000000\"/></a:solidFill></a:lnL><a:lnB><a:noFill/></a:lnB></a:tcPr></a:tc>";
        xml += u"</a:tr>";
    }
    return xml + u"</a:tbl></a:graphicData></a:graphic></p:graphicFrame></p:spTree>";
}

// Walks the tree with its own stack instead of recursion and compares local names, so the prefix
// does not matter. Children are popped last first, which makes no difference for the single table
// of Frame. Null when nothing matches; the start tag itself must not be null.
XMLTag* FindTable(XMLTag* tag)
{
    std::vector<XMLTag*> pending { tag };
    while (!pending.empty()) {
        XMLTag* next = pending.back();
        pending.pop_back();
        if (XMLNamespaceScope::LocalName(next->NameView()) == u"tbl")
            return next;
        for (uint32_t i = 0; i < next->GetSubTagCount(); ++i)
            pending.push_back(next->GetSubTag(i));
    }
    return nullptr;
}

#ifdef KELMO_TYPED_TABLES
// The XML parse and the search for the table stay outside the timed loop. The table is a raw
// pointer into the tree, so the tree is held until the loop is done.
void BM_ParseTbl(benchmark::State& state)
{
    Ref<XMLDocument> tree = Parse(Frame(static_cast<uint32_t>(state.range(0))));
    XMLTag* table = FindTable(tree->GetRootTag());
    for (auto _ : state) {
        // Made anew each time so that nothing a context gathers reaches the next iteration;
        // creating it is therefore part of the measured time.
        Ref<OpenXMLParseContext> context = OpenXMLParseContext::Create();
        Ref<DML_21_1_3_tbl> typed = DML_21_1_3_tbl::ParseTbl(table, context.get());
        benchmark::DoNotOptimize(typed->m_pTrs.size());
    }
    // An item is a cell: 200 rows make 4000 items per iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 20);
}
BENCHMARK(BM_ParseTbl)->Arg(200)->Unit(benchmark::kMillisecond);
#endif

// Takes the same table and row count as BM_ParseTbl, so the two times can be set side by side to
// see the typed parse's share of the whole read.
void BM_ReadTable(benchmark::State& state)
{
    Ref<XMLDocument> tree = Parse(Frame(static_cast<uint32_t>(state.range(0))));
    for (auto _ : state) {
        // Set-up and container are new in every iteration: a kept container would go on filling
        // with shapes, and a kept set-up could answer from what an earlier read left in it.
        Ref<OpenXMLSetupShapeHelper> setup = OpenXMLSetupShapeHelper::Create();
        setup->GetScope().AddDocument(tree.get());
        Ref<KelmoObjectGroup> container = KelmoObjectGroup::Create(nullptr, true);
        OpenXMLReaderWriter::AddShapesToContainer(*setup, tree->GetRootTag(), *container, nullptr);
        benchmark::DoNotOptimize(container->GetSubObjectCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 20);
}
BENCHMARK(BM_ReadTable)->Arg(200)->Unit(benchmark::kMillisecond);

#ifdef KELMO_TYPED_TABLES
// The bytes of every part with a table in the corpus's presentations.
std::vector<std::string> CorpusTableParts()
{
    std::vector<std::string> parts;
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    if (!shared)
        return parts;
    // A manifest that can't be opened makes the first getline fail, so the result is empty, just
    // as without the variable, and the benchmark is skipped.
    std::ifstream manifest(std::string(shared) + "/corpus/MANIFEST.tsv");
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        // The first four tab-separated columns, in this order; size is read only to get past it to
        // encrypted. A line with fewer columns leaves the remaining strings empty.
        std::string path, format, size, encrypted;
        std::getline(fields, path, '\t');
        std::getline(fields, format, '\t');
        std::getline(fields, size, '\t');
        std::getline(fields, encrypted, '\t');
        if (format != "pptx" || encrypted == "yes")
            continue;
        RefPtr<ZipFile> zip = ZipHelper::ReadZipFileWhereItLies(std::string(shared) + "/corpus/" + path);
        // The null test in the loop condition passes over an archive that could not be read.
        for (uint32_t i = 0; zip && i < zip->GetCount(); ++i) {
            RefPtr<Data> entry = ZipHelper::ExtractZippedFile(zip->GetZippedFileAt(i));
            // Built with an explicit length, since entries such as images may hold zero bytes. An
            // entry that can't be extracted becomes an empty string and fails the search below.
            std::string text = entry ? std::string(reinterpret_cast<const char*>(entry->Bytes()), entry->Length()) : "";
            // A cheap test on the raw bytes, before any parse. The closing bracket right after the
            // name keeps a:tblPr and a:tblGrid from matching.
            if (text.find(":tbl>") != std::string::npos)
                parts.push_back(std::move(text));
        }
    }
    return parts;
}

void BM_CorpusTables(benchmark::State& state)
{
    // Static because the benchmark library may call this function several times while it settles
    // the iteration count; the archives are unpacked only on the first call.
    static const std::vector<std::string> parts = CorpusTableParts();
    if (parts.empty()) {
        state.SkipWithError("no corpus (set KELMO_SHARED_DIR)");
        return;
    }
    size_t bytes = 0;
    for (const std::string& part : parts)
        bytes += part.size();
    size_t tables = 0;
    for (auto _ : state) {
        for (const std::string& part : parts) {
            Ref<XMLParserOptions> options = XMLParserOptions::Create();
            // Here the XML parse is inside the timed loop, unlike in BM_ParseTbl.
            RefPtr<XMLDocument> tree
                = XMLHelper::ParseXMLData(reinterpret_cast<const uint8_t*>(part.data()), part.size(), *options);
            if (!tree || !tree->GetRootTag())
                continue;
            // The same stack walk as FindTable, but it goes on after a match so that each table of
            // the part is parsed.
            std::vector<XMLTag*> pending { tree->GetRootTag() };
            while (!pending.empty()) {
                XMLTag* tag = pending.back();
                pending.pop_back();
                if (XMLNamespaceScope::LocalName(tag->NameView()) == u"tbl") {
                    Ref<DML_21_1_3_tbl> typed = DML_21_1_3_tbl::ParseTbl(tag, nullptr);
                    benchmark::DoNotOptimize(typed->m_pTrs.size());
                    ++tables;
                    // The children of a table are not pushed: the typed parse has just been given
                    // that whole subtree.
                    continue;
                }
                for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i)
                    pending.push_back(tag->GetSubTag(i));
            }
        }
    }
    state.counters["parts"] = static_cast<double>(parts.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    benchmark::DoNotOptimize(tables);
}
BENCHMARK(BM_CorpusTables)->Unit(benchmark::kMillisecond);

void BM_FindTblStyle(benchmark::State& state)
{
    std::u16string xml = std::u16string(u"<a:tblStyleLst ") + kNs + u">";
    for (long i = 0; i < state.range(0); ++i)
        xml += u"<a:tblStyle styleId=\"{" + Number(i)
            + u"}\"><a:wholeTbl><a:tcStyle><a:fill><a:solidFill><a:srgbClr val=\"FFFFFF\"/></a:solidFill></a:fill>"
              u"</a:tcStyle></a:wholeTbl></a:tblStyle>";
    xml += u"</a:tblStyleLst>";
    Ref<XMLDocument> document = Parse(xml);
    // Parsed once, ahead of the loop, so only the lookups are timed.
    RefPtr<DML_20_1_4_2_tblStyleLst> list = DML_20_1_4_2_tblStyleLst::ParseTblStyleLst(document.get(), nullptr);
    std::vector<Ref<String>> ids;
    // Spelled exactly like the styleId attributes above, braces included, so each id names a style
    // in the list; the cost of a miss is not measured.
    for (long i = 0; i < state.range(0); ++i)
        ids.push_back(String::Create(u"{" + Number(i) + u"}"));
    // One iteration looks up all N ids. With a linear search the id at index i takes i + 1
    // comparisons, so N = 100 makes 5050, or about 50 per lookup.
    for (auto _ : state) {
        for (const Ref<String>& id : ids)
            benchmark::DoNotOptimize(list->FindTblStyle(id.get()));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FindTblStyle)->Arg(100)->Unit(benchmark::kMicrosecond);
#endif

} // namespace
