/*
 * Checks the chart classes: choosing a class from a chart element's name, turning option names
 * into settings, growing the data lists, the binary form and copying. Categories, series and
 * values sit in lists addressed by index, where an index beyond the end grows the list and leaves
 * gaps. Those gaps are null in memory but are written as new entries, so lengths and read-back
 * counts include them. SampleChart() supplies the filled chart whose length is added up byte by
 * byte in the round trip test.
 */
#include "DrawingTestSupport.h"

#include "Engine/OfficeDocument/Drawing/DrawingLimits.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"

namespace kelmo::test {
namespace {

// Covers what a new chart holds and which class and flags an element name leads to. The areas
// start as null, and plain getters such as GetPlotArea() do not make them.
TEST(KelmoChart, KindsAndInitialValues)
{
    Ref<KelmoChartBase> chart = KelmoChartBase::Create(nullptr);
    EXPECT_TRUE(chart->GetShowLegend());
    EXPECT_EQ(chart->GetTitle(), nullptr);
    EXPECT_EQ(chart->GetStyleId(), 0u);
    EXPECT_FALSE(chart->Get3D() || chart->GetStacked() || chart->Get100Percent());
    EXPECT_EQ(chart->GetDataCategoryCount(), 0u);
    EXPECT_EQ(chart->GetDataSeriesCount(), 0u);
    EXPECT_EQ(chart->GetPlotArea(), nullptr);

    Ref<KelmoBarChart> bar = KelmoBarChart::Create(nullptr);
    EXPECT_TRUE(bar->GetVertical());
    EXPECT_TRUE(bar->GetClustered());
    EXPECT_FALSE(bar->GetGroupBySeries());
    EXPECT_EQ(bar->GetBarType(), 0);
    Ref<KelmoOfPieChart> ofPie = KelmoOfPieChart::Create(nullptr);
    EXPECT_EQ(ofPie->GetSecondPlotSize(), 75);
    EXPECT_EQ(ofPie->GetGapWidth(), 150);
    EXPECT_FALSE(ofPie->GetExploded());
    EXPECT_EQ(ofPie->GetSplitType(), 0);
    EXPECT_TRUE(KelmoRadarChart::Create(nullptr)->GetFilled() == false);

    // The kind is a name made up by kindOf below, not a text that the chart classes know.
    struct Case {
        const char16_t* element;
        const char* kind;
        bool threeD;
    } cases[] = {
        { u"barChart", "bar", false },
        { u"bar3DChart", "bar", true },
        { u"pieChart", "pie", false },
        { u"pie3DChart", "pie", true },
        { u"doughnutChart", "doughnut", false },
        { u"ofPieChart", "ofPie", false },
        { u"lineChart", "line", false },
        { u"line3DChart", "line", true },
        { u"areaChart", "area", false },
        { u"area3DChart", "area", true },
        { u"scatterChart", "scatter", false },
        { u"surfaceChart", "surface", false },
        { u"surface3DChart", "surface", true },
        { u"stockChart", "stock", false },
        { u"bubbleChart", "bubble", false },
        { u"radarChart", "radar", false },
    };
    // Names a chart by its class and, where one class serves two kinds, by a flag: a doughnut is a
    // KelmoPieChart and an area chart a KelmoLineChart. The of-pie cast stands before the pie cast
    // so that a chart passing both is still named ofPie.
    auto kindOf = [](KelmoChartBase* c) -> std::string {
        if (DynamicCast<KelmoOfPieChart>(c))
            return "ofPie";
        if (auto* p = DynamicCast<KelmoPieChart>(c))
            return p->GetDoughnut() ? "doughnut" : "pie";
        if (auto* l = DynamicCast<KelmoLineChart>(c))
            return l->GetArea() ? "area" : "line";
        if (DynamicCast<KelmoBarChart>(c))
            return "bar";
        if (DynamicCast<KelmoScatterChart>(c))
            return "scatter";
        if (DynamicCast<KelmoSurfaceChart>(c))
            return "surface";
        if (DynamicCast<KelmoStockChart>(c))
            return "stock";
        if (DynamicCast<KelmoBubbleChart>(c))
            return "bubble";
        if (DynamicCast<KelmoRadarChart>(c))
            return "radar";
        return "base";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        RefPtr<KelmoChartBase> made = KelmoChartBase::CreateForChartElement(String::Create(c.element).get(), nullptr);
        ASSERT_TRUE(made);
        EXPECT_EQ(kindOf(made.get()), c.kind);
        // The flat and the 3-D element lead to the same class and differ in this flag.
        EXPECT_EQ(made->Get3D(), c.threeD);
        // Each kind copies to an empty chart of its own kind.
        RefPtr<KelmoObjectBase> copy = made->GetObjectCopy();
        ASSERT_TRUE(copy);
        // The copy has the class but not the flags, so the two kinds that rest on a flag fall
        // back: doughnut to pie and area to line. The left side is a std::string, so the texts are
        // compared and not their addresses.
        EXPECT_EQ(kindOf(DynamicCast<KelmoChartBase>(copy.get())),
            std::string(c.kind) == "doughnut"   ? "pie"
                : std::string(c.kind) == "area" ? "line"
                                                : c.kind);
    }
    // A name that is no chart kind, or no name at all, gives an empty result and not a plain base
    // chart, so callers have to test for it.
    EXPECT_FALSE(KelmoChartBase::CreateForChartElement(String::Create(u"chart").get(), nullptr));
    EXPECT_FALSE(KelmoChartBase::CreateForChartElement(nullptr, nullptr));
}

// Checks the conversions from option names, with their differing fallbacks. The bar and split
// conversions return a number without needing a chart; the scatter and radar ones set flags on
// one.
TEST(KelmoChart, EnumerationsFromText)
{
    // Upper and lower case matter: "Box" is not "box" and gets the fallback 3, which is also the
    // value for "pyramid". "cone" and "coneToMax" share the value 2.
    struct BarCase {
        const char16_t* text;
        int type;
    } bars[] = { { u"box", 0 }, { u"cylinder", 1 }, { u"cone", 2 }, { u"coneToMax", 2 }, { u"pyramid", 3 },
        { u"Box", 3 }, { u"", 3 } };
    for (const BarCase& c : bars)
        EXPECT_EQ(KelmoBarChart::BarTypeFromString(String::Create(c.text).get()), c.type);
    EXPECT_EQ(KelmoBarChart::BarTypeFromString(nullptr), 3);
    // Here an unknown name gives -1, which is none of the known values, so it can be told apart
    // from "auto".
    BarCase splits[]
        = { { u"auto", 0 }, { u"cust", 1 }, { u"percent", 2 }, { u"pos", 3 }, { u"val", 4 }, { u"other", -1 } };
    for (const BarCase& c : splits)
        EXPECT_EQ(KelmoOfPieChart::SplitTypeFromString(String::Create(c.text).get()), c.type);

    // A style name stands for three flags: "smooth" means a smooth line without markers, and
    // "smoothMarker" turns on all three.
    struct StyleCase {
        const char16_t* text;
        bool line, marked, smooth;
    } scatter[] = { { u"line", true, false, false }, { u"lineMarker", true, true, false },
        { u"marker", false, true, false }, { u"smooth", true, false, true }, { u"smoothMarker", true, true, true },
        { u"none", false, false, false } };
    Ref<KelmoScatterChart> chart = KelmoScatterChart::Create(nullptr);
    // The same chart takes the styles in turn, so a call has to clear flags as well as set them:
    // "marker" must switch off the line left by "lineMarker", and "none" has to undo all three
    // flags of "smoothMarker".
    for (const StyleCase& c : scatter) {
        chart->SetScatterStyleFromString_(String::Create(c.text).get());
        EXPECT_EQ(chart->GetLine(), c.line);
        EXPECT_EQ(chart->GetMarked(), c.marked);
        EXPECT_EQ(chart->GetSmoothLine(), c.smooth);
    }
    Ref<KelmoRadarChart> radar = KelmoRadarChart::Create(nullptr);
    radar->SetRadarStyleFromString_(String::Create(u"filled").get());
    EXPECT_TRUE(radar->GetFilled());
    EXPECT_FALSE(radar->GetMarked());
    // Follows "filled" on the same chart, so it has to clear that flag too; "standard" then clears
    // the marker flag.
    radar->SetRadarStyleFromString_(String::Create(u"marker").get());
    EXPECT_FALSE(radar->GetFilled());
    EXPECT_TRUE(radar->GetMarked());
    radar->SetRadarStyleFromString_(String::Create(u"standard").get());
    EXPECT_FALSE(radar->GetFilled() || radar->GetMarked());
}

// Checks that the list grows to index + 1 entries, that asking again gives the same entry, and
// that indexes from kMaxChartDataCount on are refused.
TEST(KelmoChart, GetOrCreateGrowsAndCapsIndexes)
{
    Ref<KelmoChartBase> chart = KelmoChartBase::Create(nullptr);
    KelmoDataSeries* series = chart->GetOrCreateDataSeries(3);
    ASSERT_NE(series, nullptr);
    // Index 3 makes four entries, of which only the last is filled; 0 to 2 stay null, so code that
    // walks the series has to expect null.
    EXPECT_EQ(chart->GetDataSeriesCount(), 4u);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(chart->GetDataSeries(i), nullptr);
    EXPECT_EQ(chart->GetOrCreateDataSeries(3), series);
    // Fills a gap inside the list, so the count stays 4. It has to come after the loop that
    // expects entry 1 to be null.
    EXPECT_NE(chart->GetOrCreateDataSeries(1), nullptr);
    EXPECT_EQ(chart->GetDataSeriesCount(), 4u);

    // Indexes from files as large as 2^31 are refused without growing.
    for (uint32_t index : { DrawingLimits::kMaxChartDataCount, 0x80000000u, 0xFFFFFFFFu }) {
        // The first index tried is the smallest one refused. The largest, 0xFFFFFFFF, would wrap
        // to 0 if a size were worked out as index + 1, so the limit has to be applied to the index
        // itself.
        EXPECT_EQ(chart->GetOrCreateDataSeries(index), nullptr);
        EXPECT_EQ(chart->GetOrCreateDataCategory(index), nullptr);
        EXPECT_EQ(series->GetOrCreateDataValue(index), nullptr);
    }
    EXPECT_EQ(chart->GetDataSeriesCount(), 4u);
    EXPECT_EQ(chart->GetDataCategoryCount(), 0u);
    EXPECT_EQ(series->GetDataValueCount(), 0u);
    // The last index allowed. It makes the list exactly kMaxChartDataCount long, which shows that
    // the limit is a count and not a highest index.
    EXPECT_NE(chart->GetOrCreateDataCategory(DrawingLimits::kMaxChartDataCount - 1), nullptr);
    EXPECT_EQ(chart->GetDataCategoryCount(), DrawingLimits::kMaxChartDataCount);
    KelmoDataValue* value = series->GetOrCreateDataValue(2);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(series->GetDataValueCount(), 3u);
    EXPECT_EQ(series->GetOrCreateDataValue(2), value);
}

// Spells out the bytes of a category and a series and what a read leaves behind when it fails. The
// sums here are the building blocks of the chart length in the round trip test.
TEST(KelmoChart, DataFormsAndLengths)
{
    // No values, no label: colour, a zero presence byte and a zero count.
    Ref<KelmoDataSeries> empty = KelmoDataSeries::Create();
    // 4 bytes of colour, 1 for the label's presence and 2 for the number of values. The initial
    // colour 0x000000FF is written lowest byte first, which is why FF leads.
    EXPECT_EQ(empty->GetLength(), 7u);
    EXPECT_EQ(
        Written([&](BaseBinaryOutputStream* out) { return empty->Write(out); }), Bytes({ 0xFF, 0, 0, 0, 0, 0, 0 }));
    EXPECT_TRUE(empty->GetLine());
    EXPECT_TRUE(empty->GetMarkers());

    Ref<KelmoDataCategory> category = KelmoDataCategory::Create();
    category->SetColor_(0x11223344);
    Ref<String> label = String::Create(u"Q1");
    category->SetLabel(label.get());
    // The label is the caller's own string object, not a copy.
    EXPECT_EQ(category->GetLabel(), label.get());
    // 4 bytes of colour, then 5 for the presence byte and a 4-byte length, then 4 for two UTF-16
    // units. The length field counts units, so it holds 2 and not 4.
    EXPECT_EQ(category->GetLength(), 4u + 5 + 4);
    Bytes form = Written([&](BaseBinaryOutputStream* out) { return category->Write(out); });
    EXPECT_EQ(form, Bytes({ 0x44, 0x33, 0x22, 0x11, 1, 2, 0, 0, 0, 'Q', 0, '1', 0 }));
    ExpectOnlyWholeFormReads(form, [&](BaseBinaryInputStream* in) {
        Ref<KelmoDataCategory> read = KelmoDataCategory::Create();
        bool ok = read->Read(in);
        // The colour comes first in the form, yet after a failed read it must still be the initial
        // one. Read therefore may not store it until the label has been read as well.
        if (ok) {
            EXPECT_EQ(read->GetColor_(), 0x11223344u);
            EXPECT_TRUE(read->GetLabel() && read->GetLabel()->Equals(u"Q1"));
        } else
            EXPECT_EQ(read->GetColor_(), 0x000000FFu);
        return ok;
    });

    Ref<KelmoDataSeries> series = KelmoDataSeries::Create();
    series->SetLabel(label.get());
    series->GetOrCreateDataValue(0)->SetYValue_(2.5);
    series->GetOrCreateDataValue(2)->SetXValue_(-1);
    // 4 for the colour, 9 for the label (1 + 4 + 2 * 2), 2 for the count and 16 for each of three
    // values, 63 in all. Value 1 was never made but takes its 16 bytes too.
    EXPECT_EQ(series->GetLength(), 4u + 9 + 2 + 3 * 16);
    form = Written([&](BaseBinaryOutputStream* out) { return series->Write(out); });
    ASSERT_EQ(form.size(), series->GetLength());
    ExpectOnlyWholeFormReads(form, [&](BaseBinaryInputStream* in) {
        Ref<KelmoDataSeries> read = KelmoDataSeries::Create();
        bool ok = read->Read(in);
        if (ok) {
            EXPECT_EQ(read->GetDataValueCount(), 3u);
            EXPECT_EQ(read->GetDataValue(0)->GetYValue(), 2.5);
            // The empty entry came back as a value (0, 0).
            EXPECT_EQ(read->GetDataValue(1)->GetXValue(), 0);
            EXPECT_EQ(read->GetDataValue(2)->GetXValue(), -1);
        }
        return ok;
    });

    // A count the remaining bytes cannot hold makes nothing.
    Bytes hostile = { 0, 0, 0, 0xFF, 0, 0xFF, 0xFF };
    // Leaves room for two values of 16 bytes, while the count claims 65535, which would need
    // 1,048,560. A reader that made values as it went would have made two before failing, so the
    // count must be held against the bytes left first.
    hostile.resize(hostile.size() + 32, 0);
    EndOfBlock block(hostile, hostile.size());
    Ref<KelmoDataSeries> read = KelmoDataSeries::Create();
    EXPECT_FALSE(read->Read(block.Stream().get()));
    EXPECT_EQ(read->GetDataValueCount(), 0u);
}

// Follows a layout through its binary form and its copy, which do not carry the same things: the
// form leaves out the X mode flag, while Copy_ takes it along.
TEST(KelmoChart, LayoutFormAndCopy)
{
    Ref<KelmoChartLayout> layout = KelmoChartLayout::Create();
    EXPECT_EQ(layout->GetLength(), 2u);
    EXPECT_EQ(Written([&](BaseBinaryOutputStream* out) { return layout->Write(out, nullptr); }), Bytes({ 0, 0 }));
    layout->SetInner_(true);
    // Set so that its loss can be seen: the read below expects false although true was written
    // from.
    layout->SetXModeEdge_(true);
    layout->SetLayout_(0.1, 0.2, 0.3, 0.4);
    // Two bytes, for the inner flag and the presence of an area, and then the area as four
    // doubles: 2 + 32 = 34. Without an area the form ends after the two bytes.
    EXPECT_EQ(layout->GetLength(), 34u);
    Bytes form = Written([&](BaseBinaryOutputStream* out) { return layout->Write(out, nullptr); });
    ASSERT_EQ(form.size(), 34u);
    EXPECT_EQ(form[0], 1);
    EXPECT_EQ(form[1], 1);
    ExpectOnlyWholeFormReads(form, [&](BaseBinaryInputStream* in) {
        Ref<KelmoChartLayout> read = KelmoChartLayout::Create();
        bool ok = read->Read(in, nullptr);
        if (ok) {
            EXPECT_TRUE(read->GetInner());
            EXPECT_FALSE(read->GetXModeEdge());
            EXPECT_TRUE(read->GetArea() && read->GetArea()->GetHeight() == 0.4);
        } else
            EXPECT_EQ(read->GetArea(), nullptr);
        return ok;
    });

    Ref<KelmoChartLayout> target = KelmoChartLayout::Create();
    layout->Copy_(target);
    EXPECT_TRUE(target->GetInner());
    EXPECT_TRUE(target->GetXModeEdge());
    ASSERT_NE(target->GetArea(), nullptr);
    // The area is copied as an object of its own, so moving one layout's area leaves the other's
    // in place.
    EXPECT_NE(target->GetArea(), layout->GetArea());
    EXPECT_EQ(target->GetArea()->GetY(), 0.2);
    // An empty source empties the target: the area set by the copy before goes away. KelmoRect's
    // Copy, in contrast, leaves parts that its source lacks.
    KelmoChartLayout::Create()->Copy_(target);
    EXPECT_EQ(target->GetArea(), nullptr);
    EXPECT_FALSE(target->GetInner());
}

// Builds a chart with two categories, one series of the points (0, 0), (1, 10.5) and (2, 21), and
// a plot area but no title or legend area. The round trip test counts on this make-up: the three
// labels have five letters each, so changing one changes the expected length.
Ref<KelmoChartBase> SampleChart()
{
    Ref<KelmoChartBase> chart = KelmoChartBase::Create(nullptr);
    chart->SetPosition_(1, 2);
    KelmoDataCategory* first = chart->GetOrCreateDataCategory(0);
    first->SetLabel(String::Create(u"North").get());
    first->SetColor_(0xFF0000FF);
    chart->GetOrCreateDataCategory(1)->SetLabel(String::Create(u"South").get());
    KelmoDataSeries* series = chart->GetOrCreateDataSeries(0);
    series->SetLabel(String::Create(u"Sales").get());
    for (uint32_t i = 0; i < 3; ++i) {
        // The first call makes the value and the one on the next line finds it again, so both
        // coordinates end up in the same entry.
        series->GetOrCreateDataValue(i)->SetXValue_(i);
        series->GetOrCreateDataValue(i)->SetYValue_(10.5 * i);
    }
    chart->GetOrCreatePlotArea()->SetLayout_(0.1, 0.1, 0.8, 0.7);
    chart->GetPlotArea()->SetInner_(true);
    return chart;
}

TEST(KelmoChart, BinaryRoundTripAndTruncation)
{
    Ref<KelmoChartBase> chart = SampleChart();
    // The title text has no place in the binary form. It is set so that the read below can show it
    // missing, and it adds nothing to the length.
    chart->SetTitle_(String::Create(u"Title").get());
    Bytes form = Written([&](BaseBinaryOutputStream* out) { return chart->Write(out, nullptr); });
    ASSERT_EQ(form.size(), chart->GetLength());
    // Categories: count, two of colour and five-unit label; series: count,
    // one labelled series of three values; layouts: title absent, plot with
    // an area, legend absent.
    uint32_t ownLength = chart->KelmoGraphicObjectBase::GetLength();
    // A five-letter label with its colour takes 4 + 1 + 4 + 10 = 19 bytes. The sum is then 40 for
    // the categories, 71 for the series and 1 + 35 + 1 for the areas, 148 beyond the base part.
    // Naming the base class in the call above gets that part's length without the chart's own
    // additions.
    EXPECT_EQ(chart->GetLength(), ownLength + (2 + 19 + 19) + (2 + 19 + 2 + 48) + 1 + (1 + 34) + 1);

    ExpectOnlyWholeFormReads(form, [&](BaseBinaryInputStream* in) {
        Ref<KelmoChartBase> read = KelmoChartBase::Create(nullptr);
        bool ok = read->Read(in, nullptr);
        // Leaves before the checks below, which reach into entries that a failed read need not
        // have made.
        if (!ok)
            return false;
        EXPECT_EQ(read->GetDataCategoryCount(), 2u);
        EXPECT_TRUE(read->GetDataCategory(0)->GetLabel()->Equals(u"North"));
        EXPECT_EQ(read->GetDataCategory(0)->GetColor_(), 0xFF0000FFu);
        EXPECT_TRUE(read->GetDataCategory(1)->GetLabel()->Equals(u"South"));
        EXPECT_EQ(read->GetDataSeriesCount(), 1u);
        KelmoDataSeries* series = read->GetDataSeries(0);
        EXPECT_TRUE(series->GetLabel()->Equals(u"Sales"));
        EXPECT_EQ(series->GetDataValueCount(), 3u);
        EXPECT_EQ(series->GetDataValue(2)->GetXValue(), 2);
        EXPECT_EQ(series->GetDataValue(2)->GetYValue(), 21);
        EXPECT_EQ(read->GetTitleArea(), nullptr);
        EXPECT_EQ(read->GetLegendArea(), nullptr);
        EXPECT_NE(read->GetPlotArea(), nullptr);
        EXPECT_TRUE(read->GetPlotArea()->GetInner());
        EXPECT_EQ(read->GetPlotArea()->GetArea()->GetWidth(), 0.8);
        EXPECT_EQ(read->GetTitle(), nullptr);
        return true;
    });

    // Empty entries are written as new ones and measured the same way.
    Ref<KelmoChartBase> sparse = KelmoChartBase::Create(nullptr);
    // Leaves gaps at three levels: series 0 and 1, value 0 of series 2, and category 0. The series
    // alone then take 2 + 7 + 7 + 39 = 55 bytes, where 39 is 4 + 1 + 2 + 2 * 16.
    sparse->GetOrCreateDataSeries(2)->GetOrCreateDataValue(1);
    sparse->GetOrCreateDataCategory(1);
    form = Written([&](BaseBinaryOutputStream* out) { return sparse->Write(out, nullptr); });
    EXPECT_EQ(form.size(), sparse->GetLength());
    Ref<KelmoChartBase> back = KelmoChartBase::Create(nullptr);
    EndOfBlock block(form, form.size());
    ASSERT_TRUE(back->Read(block.Stream().get(), nullptr));
    EXPECT_EQ(back->GetDataSeriesCount(), 3u);
    EXPECT_EQ(back->GetDataCategoryCount(), 2u);
    EXPECT_EQ(back->GetDataSeries(2)->GetDataValueCount(), 2u);
}

// Overwrites the category count of an otherwise valid form, so that the count is the only thing
// wrong with it.
TEST(KelmoChart, HostileCountsMakeNothing)
{
    Ref<KelmoChartBase> chart = KelmoChartBase::Create(nullptr);
    Bytes form = Written([&](BaseBinaryOutputStream* out) { return chart->Write(out, nullptr); });
    // An empty chart ends in 7 bytes: two counts of 2 bytes and a presence byte for each of the
    // three areas. Taking them off the length gives the position of the category count, which
    // comes first.
    uint32_t own = KelmoChartBase::Create(nullptr)->GetLength() - 7;
    // The category count claims 65535 entries with a few bytes left.
    form[own] = 0xFF;
    form[own + 1] = 0xFF;
    EndOfBlock block(form, form.size());
    Ref<KelmoChartBase> read = KelmoChartBase::Create(nullptr);
    EXPECT_FALSE(read->Read(block.Stream().get(), nullptr));
    EXPECT_EQ(read->GetDataCategoryCount(), 0u);
}

// Tells the copying routes apart. On a bar chart Copy leaves the settings checked here behind
// while Copy_ takes them, and on an of-pie chart Copy does carry the chart's own settings.
TEST(KelmoChart, CopiesByKind)
{
    Ref<KelmoBarChart> bar = KelmoBarChart::Create(nullptr);
    bar->SetVertical_(false);
    bar->SetBarType_(2);
    bar->SetTitle_(String::Create(u"T").get());
    bar->SetStyleId_(7);
    bar->GetOrCreateLegendArea()->SetLayout_(0, 0, 1, 1);
    // Gives the source some data, so that the count of 0 at the end of the bar part means
    // something.
    bar->GetOrCreateDataSeries(0);

    Ref<KelmoBarChart> plain = KelmoBarChart::Create(nullptr);
    bar->Copy(plain);
    // The target keeps its initial direction and style id, though the source has false and 7.
    EXPECT_TRUE(plain->GetVertical());
    EXPECT_EQ(plain->GetStyleId(), 0u);

    Ref<KelmoBarChart> model = KelmoBarChart::Create(nullptr);
    // The source has no title area, so Copy_ has to take this one away. A copy that only handed
    // over areas the source has would leave it standing.
    model->GetOrCreateTitleArea();
    bar->Copy_(model);
    EXPECT_FALSE(model->GetVertical());
    EXPECT_EQ(model->GetBarType(), 2);
    EXPECT_EQ(model->GetStyleId(), 7u);
    ASSERT_NE(model->GetTitle(), nullptr);
    // The title is a new string with equal text, unlike a series label, which is shared with
    // whoever set it.
    EXPECT_NE(model->GetTitle(), bar->GetTitle());
    EXPECT_TRUE(model->GetTitle()->Equals(u"T"));
    EXPECT_EQ(model->GetTitleArea(), nullptr);
    ASSERT_NE(model->GetLegendArea(), nullptr);
    EXPECT_EQ(model->GetLegendArea()->GetArea()->GetWidth(), 1);
    // Data is copied by neither.
    EXPECT_EQ(model->GetDataSeriesCount(), 0u);

    Ref<KelmoOfPieChart> ofPie = KelmoOfPieChart::Create(nullptr);
    // The values differ from the initial ones, such as a gap width of 80 against 150 and a split
    // type of 3 against 0, so a setting left out of the copy is noticed.
    ofPie->SetExploded_(true);
    ofPie->SetDoughnutHole_(0.5);
    ofPie->SetGapWidth_(80);
    ofPie->SetSplitType_(3);
    Ref<KelmoOfPieChart> target = KelmoOfPieChart::Create(nullptr);
    ofPie->Copy(target);
    EXPECT_TRUE(target->GetExploded());
    EXPECT_EQ(target->GetDoughnutHole(), 0.5);
    EXPECT_EQ(target->GetGapWidth(), 80);
    EXPECT_EQ(target->GetSplitType(), 3);

    RefPtr<KelmoObjectBase> clone = ofPie->CloneInternal();
    auto* cloned = DynamicCast<KelmoOfPieChart>(clone.get());
    // The clone has to be an of-pie chart and not merely a pie, or its gap width would have
    // nowhere to go.
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->GetGapWidth(), 80);
}

} // namespace
} // namespace kelmo::test
