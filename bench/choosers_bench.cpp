// The choosers against their floors, in one run:
// - the colour grid (80 filled cells, 80 labels found by the shrinking
//   font search) against the same fills and texts at known sizes straight
//   on Cairo with Pango;
// - a generic chooser of 10,000 rows under 500 headings, its first draw and
//   one scroll step, against a plain one-section table of the same rows;
// - the font picker over every family the font map lists, made and drawn.

#include "App/Classes/iPhone/ColorPickerView.h"
#include "App/Classes/iPhone/FontPicker.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UITableViewCell.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

using namespace kelmo;

namespace {

// Times how long the colour grid, a large sectioned chooser and the font picker take to draw, the
// first two beside floors of comparable size. The two table benchmarks build a fresh UITestHarness
// in each iteration, put a view controller at the window's root, render, move the content offset
// and render again, so construction is part of their time. BigChooser and PlainRows give the
// tables the same number of entries. Label strings and font family names are made before the loops
// and stay out of the figures.
constexpr int kRows = 10000;
// Divides kRows evenly: 10,000 / 500 gives 20 choices under a heading. A value that did not divide
// would drop the remainder and leave fewer than kRows choices.
constexpr int kHeadings = 500;

void BM_ColorGridDraw(benchmark::State& state)
{
    // Made once, so an iteration pays for a new image context and one drawPalette, not for
    // building the view.
    Ref<ColorPickerView> grid = ColorPickerView::initWithFrame({ 0, 0, 320, 320 });
    grid->setSelectedColor(0x33CC99FF);
    for (auto _ : state) {
        RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ 320, 320 }, 1);
        grid->drawPalette(*context, { 0, 0, 320, 320 });
        benchmark::DoNotOptimize(context.get());
    }
}
BENCHMARK(BM_ColorGridDraw)->Unit(benchmark::kMillisecond);

// The same 80 fills and 80 labels, each label at a size known beforehand.
void BM_ColorGridRawCairoFloor(benchmark::State& state)
{
    // Row 0 holds three words and five empty strings, and the other rows hold numbers from 9 * c +
    // r. Row 3, column 2 gives 21, and the last cell, row 9, column 7, gives 72. The order is row
    // by row, which the draw loop relies on when it indexes with i.
    std::vector<std::string> labels;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 8; ++c)
            labels.push_back(r == 0 ? (c == 0 ? "None"
                                     : c == 1 ? "Black"
                                     : c == 7 ? "White"
                                              : "")
                                    : std::to_string(9 * c + r));
    for (auto _ : state) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 320, 320);
        cairo_t* cr = cairo_create(surface);
        PangoLayout* layout = pango_cairo_create_layout(cr);
        PangoFontDescription* description = pango_font_description_from_string("Liberation Sans 11px");
        pango_layout_set_font_description(layout, description);
        // Eight columns of 40 and ten rows of 32 fill the 320 x 320 surface. For i = 19, r is 2
        // and c is 3, so the fill starts at (121, 65) and is 38 x 30, leaving a one-point margin
        // around it.
        for (int i = 0; i < 80; ++i) {
            const int r = i / 8, c = i % 8;
            cairo_set_source_rgb(cr, (c * 31 % 255) / 255.0, (r * 25) / 255.0, 0.5);
            cairo_rectangle(cr, c * 40 + 1, r * 32 + 1, 38, 30);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 1, 1, 1);
            pango_layout_set_text(layout, labels[static_cast<size_t>(i)].c_str(), -1);
            cairo_move_to(cr, c * 40 + 1, r * 32 + 1);
            pango_cairo_show_layout(cr, layout);
        }
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
        pango_font_description_free(description);
        g_object_unref(layout);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
}
BENCHMARK(BM_ColorGridRawCairoFloor)->Unit(benchmark::kMillisecond);

Ref<GenericChooserViewController> BigChooser()
{
    Ref<GenericChooserViewController> chooser = GenericChooserViewController::controller();
    // The choices carry values from 0 up, so -1 matches none of them and the chooser starts
    // without a chosen row.
    chooser->setValue(-1);
    for (int h = 0; h < kHeadings; ++h) {
        // Headings go into the same flat list as the choices, ahead of the 20 that belong to them,
        // so the push order is what forms the sections. The letter wraps after 26 headings: h = 27
        // is again "Group B".
        chooser->selections().push_back(SelectionObject::selectionObjectWithSectionName(
            *String::Create(u"Group " + std::u16string(1, u'A' + h % 26))));
        // The value h * 100 + r stays unique because r is below 20: h = 3 and r = 7 give 307, and
        // the largest is 49,919.
        for (int r = 0; r < kRows / kHeadings; ++r)
            chooser->selections().push_back(
                SelectionObject::selectionObjectWithName(*String::Create(u"Choice"), h * 100 + r));
    }
    return chooser;
}

// The same rows in one section of a plain grouped table.
struct PlainRows final : UIViewController, UITableViewDataSource, UITableViewDelegate {
    std::vector<std::u16string> rows;
    // Null until loadView has run. The benchmark touches it after the first render, when the
    // controller's view exists.
    RefPtr<UITableView> table;
    void loadView() override
    {
        table = UITableView::Create({ 0, 0, 320, 480 }, UITableViewStyle::kGrouped);
        table->setDataSource(this);
        table->setTableDelegate(this);
        setView(table);
    }
    long numberOfRowsInSection(UITableView&, long) override { return static_cast<long>(rows.size()); }
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView& view, UIIndexPath path) override
    {
        // A reused cell still carries the text of the row it showed before, so the text is set
        // below for new and reused cells alike.
        RefPtr<UITableViewCell> cell = view.dequeueReusableCellWithIdentifier("MyIdentifier");
        if (!cell)
            cell = UITableViewCell::Create(UITableViewCellStyle::kValue1, "MyIdentifier");
        cell->textLabel().setText(rows[static_cast<size_t>(path.row)]);
        return cell;
    }
};

void BM_GenericChooserFirstDrawAndScroll(benchmark::State& state)
{
    for (auto _ : state) {
        UITestHarness harness;
        Ref<GenericChooserViewController> chooser = BigChooser();
        harness.window().setRootViewController(chooser.get());
        benchmark::DoNotOptimize(harness.render(1).get());
        // The offset of 220,000 points is 5,000 steps of 44, about the middle of the list, so the
        // second render needs rows the first one did not show.
        chooser->myTableView()->setContentOffset({ 0, 44 * 5000 });
        benchmark::DoNotOptimize(harness.render(1).get());
        // Takes the controller off the window while both still exist. The locals are then
        // destroyed in reverse order, the controller's reference before the harness.
        harness.window().setRootViewController(nullptr);
    }
}
BENCHMARK(BM_GenericChooserFirstDrawAndScroll)->Unit(benchmark::kMillisecond);

void BM_PlainTableFirstDrawAndScrollFloor(benchmark::State& state)
{
    for (auto _ : state) {
        UITestHarness harness;
        Ref<PlainRows> plain = adoptRef(new PlainRows());
        // 10,500 rows, matching the 10,000 choices plus 500 headings of BigChooser. They must be
        // in place before the root controller is set, since the table asks for its row count from
        // then on.
        plain->rows.assign(kRows + kHeadings, u"Choice");
        harness.window().setRootViewController(plain.get());
        benchmark::DoNotOptimize(harness.render(1).get());
        plain->table->setContentOffset({ 0, 44 * 5000 });
        benchmark::DoNotOptimize(harness.render(1).get());
        harness.window().setRootViewController(nullptr);
    }
}
BENCHMARK(BM_PlainTableFirstDrawAndScrollFloor)->Unit(benchmark::kMillisecond);

// Copies the family names out of Pango's default font map. A name for which CreateFromUTF8 returns
// null is left out, so the result can be shorter than Pango's count.
std::vector<Ref<String>> InstalledFamilies()
{
    std::vector<Ref<String>> names;
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(map, &families, &count);
    for (int i = 0; i < count; ++i)
        if (RefPtr<String> name = String::CreateFromUTF8(pango_font_family_get_name(families[i])))
            names.push_back(*name);
    // Pango hands over the array but keeps the family objects and the default map, so the array
    // alone is freed.
    g_free(families);
    return names;
}

void BM_FontPickerEveryFamily(benchmark::State& state)
{
    const std::vector<Ref<String>> families = InstalledFamilies();
    state.counters["families"] = static_cast<double>(families.size());
    for (auto _ : state) {
        UITestHarness harness;
        Ref<FontPicker> picker = FontPicker::pickerWithParent(harness.window());
        picker->setFontNames(families);
        picker->setSelectedFontName(*families.back());
        benchmark::DoNotOptimize(harness.render(1).get());
    }
}
BENCHMARK(BM_FontPickerEveryFamily)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
