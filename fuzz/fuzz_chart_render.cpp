// The chart renderer on arbitrary XML: the document is parsed into the chart
// tree, held by a chart object with a colour per series, and drawn twice on
// the recording canvas (the second drawing at another size, over the kept
// bars).
//
// Checked beyond "no crash": the drawing stays within a budget of canvas
// calls set by the input's size and its category count (a lone far index
// makes many categories, each measured and, for a line that plots blanks as
// zero, a point), and no number it logs is NaN or infinite.

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/OfficeDocument/Canvas/QuvRecordingCanvas.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Charts/KelmoDataSet.h"
#include "Engine/OpenXML/Chart/OpenXML_21_2.h"
#include "Engine/UILogic/UIChartHelper.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace kelmo;

void Check(bool condition)
{
    if (!condition)
        abort();
}

void Draw(UIChartHelper& renderer, KelmoChartBase& chart, double width, double height, size_t size, size_t categories)
{
    Ref<QuvRecordingCanvas> canvas = QuvRecordingCanvas::Create();
    renderer.m_rectInner = { 0, 0, width, height };
    renderer.drawOther(&chart, *canvas, 1);
    const std::vector<std::string>& log = canvas->GetLog();
    // A call per cached point and label at most, a few per series and axis,
    // and a few per category.
    Check(log.size() <= 64 * size + 4 * categories + 4096);
    for (const std::string& line : log) {
        if (line.find('"') != std::string::npos)
            continue;
        Check(line.find("nan") == std::string::npos && line.find("inf") == std::string::npos);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    RefPtr<XMLDocument> document = XMLHelper::ParseXMLData(data, size, *options);
    if (!document)
        return 0;
    RefPtr<DML_21_2_chartSpace> tree = DML_21_2_chartSpace::ParseChartSpace(document.get(), nullptr);
    if (!tree)
        return 0;
    // The chart object of the first element's kind, as the import makes it
    // (a 3-D element a 3-D chart); a bar chart for a plot area of none.
    const DML_21_2_plotArea* plot = tree->m_pChart_ ? tree->m_pChart_->m_pPlotArea.get() : nullptr;
    const XMLTag* first = plot && !plot->m_pCharts.empty() ? plot->m_pCharts[0]->GetElement() : nullptr;
    std::u16string_view kind = first ? first->NameView() : std::u16string_view();
    kind.remove_prefix(kind.find(u':') == std::u16string_view::npos ? 0 : kind.find(u':') + 1);
    RefPtr<KelmoChartBase> made = KelmoChartBase::CreateForChartElement(String::Create(kind).get(), nullptr);
    Ref<KelmoChartBase> chart = made ? made.releaseNonNull() : Ref<KelmoChartBase>(KelmoBarChart::Create(nullptr));
    chart->SetChartSpace_(tree.get());
    uint32_t series = 0;
    size_t categories = 0;
    if (const auto* elements = UIChartHelper::GetChartsFromPlotArea(chart.get())) {
        chart->Set3D_(first && first->NameView().find(u"3D") != std::u16string_view::npos);
        for (const Ref<DML_21_2_chart_Base>& element : *elements) {
            series += uint32_t(element->m_pSers.size());
            categories = std::max<size_t>(categories, UIChartHelper::GetCategoriesCount(element.get()));
        }
    }
    for (uint32_t i = 0; i < series && i < 256; ++i)
        chart->GetOrCreateDataSeries(i)->SetColor_(0x4472C4FF + (i << 8));
    UIChartHelper renderer;
    Draw(renderer, *chart, 480, 320, size, categories);
    Draw(renderer, *chart, 200, 900, size, categories);
    return 0;
}
