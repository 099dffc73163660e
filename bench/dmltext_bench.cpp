// DrawingML text bodies, tables and charts, run by hand (bench/README.md).
//
// BM_Table50x50: a 50 x 50 table, each cell a rectangle with an
// EmbeddedDocument and its text read.
// BM_TableStyle: a built-in table style parsed for every table (what a
// reader without a cache does, arg 0) against the set-up object's cache
// (arg 1), for 100 tables naming it.
// BM_Chart100k: a chart part of 100,000 cached points.
// BM_NineLevelText: 900 paragraphs over nine list levels, each stacked
// over nine inherited list styles.

#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLSetupShapeHelper.h"
#include "Engine/OpenXMLReaderWriter/TableStyleGenerator.h"

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace kelmo;

namespace {

// Declares c: as well, since the chart document is built with the same string as the tables and
// text bodies.
constexpr const char16_t* kNs = u"xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                                u"xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
                                u"xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"";

// A null parse result is replaced by a new empty document, so the return value itself is never
// null.
Ref<XMLDocument> Parse(const std::u16string& text)
{
    Ref<String> source = String::Create(text);
    RefPtr<XMLDocument> document = XMLHelper::ParseXML(source.get(), false, false);
    return document ? document.releaseNonNull() : XMLDocument::Create();
}

// The size counts both rows and columns, so 50 gives 2500 cells. The table properties go in as
// ready-made XML ahead of the grid; an empty string leaves the element out.
std::u16string Table(uint32_t size, const std::u16string& tblPr)
{
    std::u16string xml = std::u16string(u"<p:spTree ") + kNs
        + u"><p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"2\" name=\"T\"/><p:cNvGraphicFramePr/><p:nvPr/>"
          u"</p:nvGraphicFramePr><p:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"9144000\" cy=\"6858000\"/></p:xfrm>"
          u"<a:graphic><a:graphicData><a:tbl>"
        + tblPr + u"<a:tblGrid>";
    for (uint32_t c = 0; c < size; ++c)
        xml += u"<a:gridCol w=\"182880\"/>";
    xml += u"</a:tblGrid>";
    for (uint32_t r = 0; r < size; ++r) {
        xml += u"<a:tr h=\"137160\">";
        for (uint32_t c = 0; c < size; ++c)
            xml += u"<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang=\"en-US\" sz=\"1000\"/><a:t>"
                   u"cell</a:t></a:r></a:p></a:txBody><a:tcPr/></a:tc>";
        xml += u"</a:tr>";
    }
    return xml + u"</a:tbl></a:graphicData></a:graphic></p:graphicFrame></p:spTree>";
}

void BM_Table50x50(benchmark::State& state)
{
    // Passes no table properties, so the table names no style and the time is that of the cells
    // and their text.
    Ref<XMLDocument> tree = Parse(Table(50, u""));
    for (auto _ : state) {
        Ref<OpenXMLSetupShapeHelper> setup = OpenXMLSetupShapeHelper::Create();
        setup->GetScope().AddDocument(tree.get());
        // A new container per iteration, so the shapes of earlier reads do not pile up in it.
        Ref<KelmoObjectGroup> container = KelmoObjectGroup::Create(nullptr, true);
        OpenXMLReaderWriter::AddShapesToContainer(*setup, tree->GetRootTag(), *container, nullptr);
        benchmark::DoNotOptimize(container->GetSubObjectCount());
    }
    // 50 x 50 cells; has to follow the size given to Table above.
    state.SetItemsProcessed(state.iterations() * 2500);
}
BENCHMARK(BM_Table50x50)->Unit(benchmark::kMillisecond);

void BM_TableStyle(benchmark::State& state)
{
    Ref<String> id = String::Create(u"{6E25E649-3F16-4E02-A733-19D2CDBF48F0}");
    for (auto _ : state) {
        // Created for both args, so its cost weighs equally on each. Being new per iteration, it
        // also starts arg 1 with an empty cache: one iteration is a first lookup and 99 repeats,
        // as in one read of 100 tables.
        Ref<OpenXMLSetupShapeHelper> setup = OpenXMLSetupShapeHelper::Create();
        for (int table = 0; table < 100; ++table) {
            if (state.range(0) == 0) {
                // The document is released at the end of each turn, so arg 0 pays for building and
                // freeing it 100 times.
                RefPtr<XMLDocument> document = TableStyleGenerator::GetTableStyleDocument(id.get());
                benchmark::DoNotOptimize(document.get());
            } else {
                benchmark::DoNotOptimize(setup->FindTableStyle(id.get()));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_TableStyle)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Chart100k(benchmark::State& state)
{
    std::u16string points;
    // Indices run from 0 to 99999. The lambda turns the number into UTF-16 by widening its digits,
    // which are plain ASCII.
    for (uint32_t i = 0; i < 100000; ++i)
        points += u"<c:pt idx=\"" + [&] {
            std::string digits = std::to_string(i);
            return std::u16string(digits.begin(), digits.end());
        }() + u"\"><c:v>1.25</c:v></c:pt>";
    // The point count written here, the loop bound above and the item count below are the same
    // 100000 and must change together. The XML is parsed before the timed loop, which measures
    // only the building of the chart.
    Ref<XMLDocument> space = Parse(std::u16string(u"<c:chartSpace ") + kNs
        + u"><c:chart><c:plotArea><c:lineChart><c:ser><c:idx val=\"0\"/><c:val><c:numRef><c:numCache>"
          u"<c:ptCount val=\"100000\"/>"
        + points + u"</c:numCache></c:numRef></c:val></c:ser></c:lineChart></c:plotArea></c:chart></c:chartSpace>");
    for (auto _ : state) {
        Ref<OpenXMLSetupShapeHelper> setup = OpenXMLSetupShapeHelper::Create();
        RefPtr<KelmoChartBase> chart = OpenXMLReaderWriter::ChartFromChartSpace(*setup, nullptr, *space);
        // Series 0 is the one c:ser written above.
        benchmark::DoNotOptimize(chart->GetDataSeries(0)->GetDataValueCount());
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Chart100k)->Unit(benchmark::kMillisecond);

void BM_NineLevelText(benchmark::State& state)
{
    std::u16string lists;
    // Nine lists of nine levels make 81 level definitions. All carry the same values, so the
    // stacking is measured whichever list wins.
    for (int list = 0; list < 9; ++list) {
        lists += u"<a:lstStyle>";
        for (int level = 1; level <= 9; ++level)
            lists += u"<a:lvl" + std::u16string(1, char16_t(u'0' + level))
                + u"pPr marL=\"457200\" indent=\"-228600\"><a:spcBef><a:spcPts val=\"600\"/></a:spcBef>"
                  u"<a:buChar char=\"o\"/><a:defRPr sz=\"1800\"><a:latin typeface=\"+mn-lt\"/></a:defRPr></a:lvl"
                + std::u16string(1, char16_t(u'0' + level)) + u"pPr>";
        lists += u"</a:lstStyle>";
    }
    std::u16string body = std::u16string(u"<p:txBody ") + kNs + u"><a:bodyPr/>";
    for (int p = 0; p < 900; ++p)
        body += u"<a:p><a:pPr lvl=\"" + std::u16string(1, char16_t(u'0' + p % 9))
            + u"\"/><a:r><a:rPr lang=\"en\"/><a:t>text</a:t></a:r></a:p>";
    body += u"</p:txBody>";
    // The wrapper element gives the nine lists a single root, as XML requires; its children are
    // collected below in document order.
    Ref<XMLDocument> listsDocument = Parse(std::u16string(u"<p:lists ") + kNs + u">" + lists + u"</p:lists>");
    Ref<XMLDocument> bodyDocument = Parse(body);
    // Raw pointers into listsDocument, which therefore has to stay alive through the timed loop.
    std::vector<XMLTag*> listStyles;
    for (uint32_t i = 0; i < listsDocument->GetRootTag()->GetSubTagCount(); ++i)
        listStyles.push_back(listsDocument->GetRootTag()->GetSubTag(i));
    for (auto _ : state) {
        Ref<OpenXMLSetupShapeHelper> setup = OpenXMLSetupShapeHelper::Create();
        // Both documents are added to the scope, because the read below is given tags from each.
        setup->GetScope().AddDocument(listsDocument.get());
        setup->GetScope().AddDocument(bodyDocument.get());
        // New in each iteration, so a read never starts from an object that already holds the
        // previous 900 paragraphs.
        Ref<KelmoDocumentObject> text = KelmoDocumentObject::Create(nullptr);
        OpenXMLReaderWriter::ReadTextBody(*setup, text.get(), bodyDocument->GetRootTag(), listStyles, nullptr);
        benchmark::DoNotOptimize(text->GetEmbeddedDocument());
    }
    // An item is a paragraph, not a list level.
    state.SetItemsProcessed(state.iterations() * 900);
}
BENCHMARK(BM_NineLevelText)->Unit(benchmark::kMillisecond);

} // namespace
