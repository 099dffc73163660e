// Tables, collections and pickers against raw Cairo in one run:
// - the 100,000-row plain table: first draw, one scroll step (44 points and
//   a render), a fling of 1,000 steps, reloadData with equal rows, with
//   heights of the delegate's and with those heights estimated; the floor
//   draws the same visible rows' texts (Pango) and separators straight on
//   a Cairo surface for each step;
// - the cells alive and the heap per row each table keeps (none for equal
//   rows; the Fenwick tree's double and a bit when heights are given);
// - a 10,000-item collection view of plain items scrolled end to end,
//   against the floor filling its visible items' rectangles;
// - a 10,000-row picker spun through one row at a time.

#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UICollectionView.h"
#include "Platform/UI/UIPickerView.h"
#include "Platform/UI/UITableView.h"
#include "Platform/UI/UITestHarness.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <malloc.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <string>

using namespace kelmo;

namespace {

// 100,000 rows of 44 points make 4,400,000 points of content. The table and its floor both take
// their row count from here, so the two scroll through the same range.
constexpr long kRows = 100000;
constexpr double kRowHeight = 44;
// At offset 0 the 667 points of height show 16 rows of 44: row 15 starts at 660, still inside, and
// row 16 would start at 704.
constexpr GraphicsSize kScreen { 375, 667 };

// Counts its living instances: the constructor adds one and the destructor takes one off, whoever
// holds the last reference. The constructor is private so that every cell starts in a Ref through
// Create.
class Counted final : public UITableViewCell {
public:
    // One count for the whole process, not one per table, so a benchmark that reads it also sees
    // cells of other tables that are still alive. It is not atomic and expects cells to be made
    // and destroyed on one thread.
    static inline long alive = 0;
    static Ref<Counted> Create() { return adoptRef(new Counted()); }
    ~Counted() override { --alive; }

private:
    Counted() : UITableViewCell(UITableViewCellStyle::kDefault, "Row") { ++alive; }
};

// Widens byte by byte, which is right only because the prefix and the digits are ASCII. Other
// UTF-8 text would have each of its bytes turned into a separate UTF-16 unit.
std::u16string RowTitle(long row)
{
    const std::string s = "Row " + std::to_string(row);
    return std::u16string(s.begin(), s.end());
}

struct Rows : UITableViewDataSource, UITableViewDelegate {
    bool heights = false;
    long numberOfRowsInSection(UITableView&, long) override { return kRows; }
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, UIIndexPath p) override
    {
        // A cell is made only when the queue has none to give. The title is set on both paths,
        // because a reused cell may still carry the text of an earlier row.
        RefPtr<UITableViewCell> cell = table.dequeueReusableCellWithIdentifier("Row");
        if (!cell)
            cell = Counted::Create();
        cell->textLabel().setText(RowTitle(p.row));
        return cell;
    }
    std::optional<double> heightForRowAtIndexPath(UITableView&, UIIndexPath p) override
    {
        if (!heights)
            return std::nullopt;
        // Rows 0, 3, 6 and so on are 60 points high and the others 44. The average is about 49.3,
        // close to the estimate of 50 that BM_TableReload sets in its third case.
        return p.row % 3 ? 44.0 : 60.0;
    }
};

struct Table {
    UITestHarness harness;
    Rows rows;
    Ref<UITableView> table = UITableView::Create({ 0, 0, kScreen.width, kScreen.height });
    RefPtr<GraphicsContext> target = GraphicsContext::CreateImageContext(kScreen, 1);
    Table()
    {
        table->setDataSource(&rows);
        table->setTableDelegate(&rows);
        harness.window().addSubview(table);
    }
    // The display pass comes before the rendering, so whatever work it does for a new offset is
    // part of the timed step. The target is reused from step to step and has to be cleared, or the
    // previous frame would show through.
    void draw()
    {
        UIApplication::runDisplayPass();
        target->Clear({ 1, 1, 1, 1 });
        table->renderInContext(*target);
    }
};

// The floor: the visible rows' titles and separators on raw Cairo.
struct Floor {
    // The members are initialised in the order of their declaration, and each needs the one
    // before: the surface carries the context, and the context creates the layout. Reordering them
    // would use a pointer before it is set.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kScreen.width), int(kScreen.height));
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 17px");
    // Pango copies the description, so the font still belongs to this object and the destructor
    // frees it.
    Floor() { pango_layout_set_font_description(layout, font); }
    ~Floor()
    {
        pango_font_description_free(font);
        g_object_unref(layout);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // Draws every line that touches the window from offset to offset + 667, each pitch apart, with
    // count the number of items and not of lines. At offset 47 with a pitch of 44 the first line
    // is 1, drawn at y = -3, and the last is 16, which starts at 704, before 714.
    void draw(double offset, double pitch, long count, double width = 375, double height = 44, int columns = 1,
        bool text = true)
    {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        const long first = long(offset / pitch);
        for (long line = first; double(line) * pitch < offset + kScreen.height && line * columns < count; ++line) {
            const double y = double(line) * pitch - offset;
            // A line is drawn with all its columns. That matches count exactly when count is a
            // multiple of columns, as 10,000 is of 4.
            for (int c = 0; c < columns; ++c) {
                // Columns stand 10 points apart: items 80 wide start at x = 0, 90, 180 and 270.
                const double x = c * (width + 10);
                cairo_set_source_rgb(cr, 0.78, 0.78, 0.8);
                if (!text) {
                    // A collection's item: its rectangle.
                    cairo_rectangle(cr, x, y, width, height);
                    cairo_fill(cr);
                    continue;
                }
                // The separator is the lowest point of the row, at y + 43 for a height of 44, and
                // starts 15 points in like the title.
                cairo_rectangle(cr, x + 15, y + height - 1, width - 15, 1);
                cairo_fill(cr);
                const std::string title = "Row " + std::to_string(line * columns + c);
                cairo_set_source_rgb(cr, 0, 0, 0);
                pango_layout_set_text(layout, title.c_str(), int(title.size()));
                cairo_move_to(cr, x + 15, y + 12);
                pango_cairo_show_layout(cr, layout);
            }
        }
        // Finishes any drawing Cairo still has pending, so that its cost falls inside the timed
        // step.
        cairo_surface_flush(surface);
    }
};

void BM_TableFirstDraw(benchmark::State& state)
{
    for (auto _ : state) {
        // Built inside the loop, so each iteration also pays for the harness, the window, the
        // image context and their destruction, and no iteration finds cells left in this table's
        // queue.
        Table t;
        t.table->reloadData();
        t.draw();
        benchmark::DoNotOptimize(t.target->GetPixel(0, 0));
        state.counters["cells"] = double(t.table->visibleCells().size() + t.table->queuedCellCount());
    }
}
BENCHMARK(BM_TableFirstDraw)->Unit(benchmark::kMillisecond);

void BM_TableFirstDrawCairoFloor(benchmark::State& state)
{
    for (auto _ : state) {
        // Built anew each time like the Table above, so the surface, the layout and the font
        // description count as part of a first draw here too.
        Floor floor;
        floor.draw(0, kRowHeight, kRows);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(floor.surface));
    }
}
BENCHMARK(BM_TableFirstDrawCairoFloor)->Unit(benchmark::kMillisecond);

// Steps of 44 points (one a benchmark iteration) through the table.
void BM_TableScrollStep(benchmark::State& state)
{
    Table t;
    t.table->reloadData();
    double y = 0;
    for (auto _ : state) {
        // The offset moves 47 points a step, so the row edges shift by 3 points against the window
        // each time instead of repeating one picture. The fmod keeps y below 4,400,000 - 667 =
        // 4,399,333, so the offset stays within the content however many iterations are run.
        y = std::fmod(y + kRowHeight + 3, kRows * kRowHeight - kScreen.height);
        t.table->setContentOffset({ 0, y });
        t.draw();
    }
    // Read while t still exists, so the cells its table holds are in the count.
    state.counters["cells alive"] = double(Counted::alive);
}
BENCHMARK(BM_TableScrollStep)->Unit(benchmark::kMicrosecond);

void BM_TableScrollStepCairoFloor(benchmark::State& state)
{
    Floor floor;
    double y = 0;
    for (auto _ : state) {
        // The same sequence of offsets as BM_TableScrollStep, so both draw the same rows at each
        // step.
        y = std::fmod(y + kRowHeight + 3, kRows * kRowHeight - kScreen.height);
        floor.draw(y, kRowHeight, kRows);
    }
}
BENCHMARK(BM_TableScrollStepCairoFloor)->Unit(benchmark::kMicrosecond);

// A fling: 1,000 steps of 30 points to 150 and back down, each drawn.
void BM_TableFling(benchmark::State& state)
{
    Table t;
    t.table->reloadData();
    for (auto _ : state) {
        double y = 0;
        for (int i = 0; i < 1000; ++i) {
            // The step grows from 30 points at i = 0 to 150 at i = 500 and shrinks again. One
            // fling covers about 106,400 points, some 2,400 rows, far from the end of the content,
            // so y needs no wrapping.
            y += 30 + 120 * std::sin(M_PI * i / 1000);
            t.table->setContentOffset({ 0, y });
            t.draw();
        }
        // Back to the top, so that every iteration flings over the same rows.
        t.table->setContentOffset({ 0, 0 });
    }
    state.counters["cells alive"] = double(Counted::alive);
}
BENCHMARK(BM_TableFling)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TableFlingCairoFloor(benchmark::State& state)
{
    Floor floor;
    for (auto _ : state) {
        double y = 0;
        for (int i = 0; i < 1000; ++i) {
            y += 30 + 120 * std::sin(M_PI * i / 1000);
            floor.draw(y, kRowHeight, kRows);
        }
    }
}
BENCHMARK(BM_TableFlingCairoFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

// reloadData: 0 equal rows, 1 heights of the delegate's, 2 those estimated.
void BM_TableReload(benchmark::State& state)
{
    Table t;
    // The heights and the estimate are set before the first reloadData, so that untimed load
    // already runs under the case being measured.
    t.rows.heights = state.range(0) > 0;
    t.table->setEstimatedRowHeight(state.range(0) == 2 ? 50 : 0);
    t.table->reloadData();
    for (auto _ : state) {
        t.table->reloadData();
        benchmark::DoNotOptimize(t.table->contentSize());
    }
    // The heap the table keeps per row: the difference a load makes.
    t.table->setDataSource(nullptr);
    // With no data source this reload gives the baseline; the reload after the source is set again
    // makes the rows' share of the heap visible as the difference.
    t.table->reloadData();
    malloc_trim(0);
    const size_t before = mallinfo2().uordblks;
    t.table->setDataSource(&t.rows);
    t.table->reloadData();
    const size_t after = mallinfo2().uordblks;
    // Converted to double before subtracting: as size_t, a heap that shrank between the readings
    // would wrap to a huge number. A growth of 800,000 bytes reads as 8 bytes a row.
    state.counters["bytes/row"] = (double(after) - double(before)) / double(kRows);
    state.counters["heights asked"] = double(t.table->rowHeightQuestions());
}
BENCHMARK(BM_TableReload)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

struct Items : UICollectionViewDataSource, UICollectionViewDelegateFlowLayout {
    long numberOfItemsInSection(UICollectionView&, long) override { return 10000; }
    RefPtr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view, UIIndexPath p) override
    {
        // There is no branch that makes a cell, unlike in Rows: the dequeue returns a Ref, and it
        // relies on the class registered under "item" before the view loads.
        Ref<UICollectionViewCell> cell = view.dequeueReusableCellWithReuseIdentifier("item", p);
        cell->contentView().setBackgroundColor(GraphicsColor { 0.78, 0.78, 0.8, 1 });
        return cell;
    }
};

void BM_CollectionEndToEnd(benchmark::State& state)
{
    UITestHarness harness;
    Items items;
    Ref<UICollectionViewFlowLayout> layout = UICollectionViewFlowLayout::Create();
    layout->itemSize = { 80, 80 };
    Ref<UICollectionView> view = UICollectionView::Create({ 0, 0, kScreen.width, kScreen.height }, layout);
    view->registerClass<UICollectionViewCell>("item");
    view->setDataSource(&items);
    view->setCollectionDelegate(&items);
    harness.window().addSubview(view);
    view->reloadData();
    RefPtr<GraphicsContext> target = GraphicsContext::CreateImageContext(kScreen, 1);
    // Read after reloadData, since the end of the scroll depends on the loaded items.
    const double end = view->contentSize().height - kScreen.height;
    long steps = 0;
    for (auto _ : state) {
        // A step of 270 points is three lines of 90, less than the 667 points shown, so
        // neighbouring frames overlap. The last offset is the largest multiple of 270 that does
        // not pass end, which can leave a little under 270 points unscrolled.
        for (double y = 0; y <= end; y += 90 * 3) {
            view->setContentOffset({ 0, y });
            UIApplication::runDisplayPass();
            target->Clear({ 1, 1, 1, 1 });
            view->renderInContext(*target);
            ++steps;
        }
    }
    // Divided by the iterations to give the frames of one sweep.
    state.counters["steps"] = double(steps) / double(state.iterations());
}
BENCHMARK(BM_CollectionEndToEnd)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CollectionEndToEndCairoFloor(benchmark::State& state)
{
    Floor floor;
    // 10,000 items at 4 a line make 2,500 lines of 90 points, less the gap of 10 after the last
    // one: 224,990 of content and an end of 224,323. Steps of 270 then give 831 frames a sweep.
    const double end = std::ceil(10000 / 4.0) * 90 - 10 - kScreen.height;
    for (auto _ : state) {
        for (double y = 0; y <= end; y += 90 * 3)
            floor.draw(y, 90, 10000, 80, 80, 4, false);
    }
}
BENCHMARK(BM_CollectionEndToEndCairoFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

struct Wheel : UIPickerViewDataSource, UIPickerViewDelegate {
    long numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
    long numberOfRowsInComponent(UIPickerView&, long) override { return 10000; }
    std::optional<std::u16string> titleForRow(UIPickerView&, long row, long) override { return RowTitle(row); }
};

void BM_PickerSpinThrough(benchmark::State& state)
{
    UITestHarness harness;
    Wheel wheel;
    Ref<UIPickerView> picker = UIPickerView::Create({ 0, 0, 375, 216 });
    picker->setDataSource(&wheel);
    picker->setDelegate(&wheel);
    harness.window().addSubview(picker);
    RefPtr<GraphicsContext> target = GraphicsContext::CreateImageContext({ 375, 216 }, 1);
    for (auto _ : state) {
        for (long row = 0; row < 10000; ++row) {
            // Rows are selected in order and each is drawn, so one iteration renders 10,000
            // frames.
            picker->selectRow(row, 0, false);
            UIApplication::runDisplayPass();
            target->Clear({ 1, 1, 1, 1 });
            picker->renderInContext(*target);
        }
        // Guards the result: a picker that stopped short would have done less work, and its time
        // would mean nothing.
        if (picker->selectedRowInComponent(0) != 9999)
            state.SkipWithError("the picker did not reach its last row");
    }
}
BENCHMARK(BM_PickerSpinThrough)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// Stands outside the unnamed namespace because it defines main. The BENCHMARK lines above register
// their functions during static initialisation, before main runs.
BENCHMARK_MAIN();
