// Drawing objects: display extents through nested groups and the binary copy
// of a group. There is no library to compare with, so each benchmark carries
// an absolute budget, shown as budget_ms beside the measured time.
//
//   build/bench/bench/officedocument_bench --benchmark_counters_tabular=true
//
// Budgets, for one core of a 2020s laptop or CI runner:
// - display extents of 10,000 shapes in 5-level groups: 20 ms from cold
//   caches (every size cache reset first), 10 ms with warm caches. An editor
//   asks for every frame of a slide or sheet after an edit that resets them;
//   20 ms keeps that inside two display frames;
// - binary copy (write, then read back) of a 1,000-shape group: 5 ms, the
//   pasteboard round trip of a large drawing being well under a tap.

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <vector>

using namespace kelmo;

namespace {

constexpr double kColdBudgetSeconds = 0.020;
constexpr double kWarmBudgetSeconds = 0.010;
constexpr double kCopyBudgetSeconds = 0.005;

// Five levels of scaled, rotated groups: 10 x 10 x 10 x 10 groups at the
// fourth level, each wrapping a fifth-level group of 10 shapes.
struct Drawing {
    Ref<KelmoObjectGroup> root = KelmoObjectGroup::Create(nullptr, true);
    std::vector<KelmoObjectBase*> shapes;

    static void Scale(KelmoObjectGroup& group, double x, double y)
    {
        group.SetExtent_(x, y, x + 10, y + 5);
        group.SetChEnd_(100, 100);
        group.SetRotation_(0.1);
    }

    void Fill(KelmoObjectGroup& group, int level)
    {
        if (level == 5) {
            for (int i = 0; i < 10; ++i) {
                KelmoObjectBase* shape = i % 2 ? group.NewLine(0, i * 10, 0, i * 10 + 8, 50)
                                               : group.NewRectangle(KSTR("rect"), i * 10, 0, i * 10 + 8, 50);
                shape->SetRotation_(i * 0.3);
                shapes.push_back(shape);
            }
            return;
        }
        int fanout = level == 4 ? 1 : 10;
        for (int i = 0; i < fanout; ++i) {
            KelmoObjectGroup* child = group.NewGroup();
            Scale(*child, i * 10, i * 5);
            Fill(*child, level + 1);
        }
    }

    Drawing()
    {
        KelmoObjectGroup* top = root->NewGroup();
        Scale(*top, 0, 0);
        Fill(*top, 1);
    }
};

Drawing& SharedDrawing()
{
    static Drawing drawing;
    return drawing;
}

double SumExtents(const std::vector<KelmoObjectBase*>& shapes)
{
    double sum = 0;
    for (KelmoObjectBase* shape : shapes) {
        double l, t, r, b;
        shape->GetDisplayExtent(&l, &t, &r, &b);
        sum += l + t + r + b;
    }
    return sum;
}

void ReportBudget(benchmark::State& state, double budgetSeconds, int64_t items)
{
    state.SetItemsProcessed(int64_t(state.iterations()) * items);
    state.counters["budget_ms"] = budgetSeconds * 1000;
}

void BM_DisplayExtentsColdCaches(benchmark::State& state)
{
    Drawing& drawing = SharedDrawing();
    for (auto _ : state) {
        drawing.root->ResetSizeCache_();
        benchmark::DoNotOptimize(SumExtents(drawing.shapes));
    }
    state.SetLabel(std::to_string(drawing.shapes.size()) + " shapes, 5 levels");
    ReportBudget(state, kColdBudgetSeconds, int64_t(drawing.shapes.size()));
}

void BM_DisplayExtentsWarmCaches(benchmark::State& state)
{
    Drawing& drawing = SharedDrawing();
    SumExtents(drawing.shapes);
    for (auto _ : state)
        benchmark::DoNotOptimize(SumExtents(drawing.shapes));
    state.SetLabel(std::to_string(drawing.shapes.size()) + " shapes, 5 levels");
    ReportBudget(state, kWarmBudgetSeconds, int64_t(drawing.shapes.size()));
}

void BM_BinaryCopyOfGroup(benchmark::State& state)
{
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
    group->SetExtent_(0, 0, 10, 10);
    group->SetChEnd_(1000, 1000);
    for (int i = 0; i < 1000; ++i) {
        KelmoObjectBase* shape
            = i % 3 == 0 ? group->NewLine(2, i, 0, i + 5, 10) : group->NewRectangle(KSTR("roundRect"), i, 0, i + 5, 10);
        auto* graphic = DynamicCast<KelmoGraphicObjectBase>(shape);
        graphic->GetLineStyle()->SetHasLine_(true);
        graphic->GetOrCreateFillStyle()->SetFillType_(1);
    }
    uint32_t bytes = group->GetLength();
    for (auto _ : state) {
        Ref<MemoryOutputStream> out = MemoryOutputStream::Create(bytes);
        group->Write(out.get(), nullptr);
        uint32_t count = 0;
        const uint8_t* data = out->GetBytes(&count);
        Ref<MemoryInputStream> in = MemoryInputStream::Create(data, count);
        Ref<KelmoObjectGroup> copy = KelmoObjectGroup::Create(nullptr, false);
        if (!copy->Read(in.get(), nullptr))
            state.SkipWithError("the copy did not read back");
        benchmark::DoNotOptimize(copy->GetSubObjectCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.SetLabel("1000 shapes, " + std::to_string(bytes) + " bytes");
    state.counters["budget_ms"] = kCopyBudgetSeconds * 1000;
}

// Paths and display positions of 1,000 shapes five groups deep: the paths
// are evaluated again on every call (no cache), as a redraw asks for them.
void BM_PathsAndPositionsOf1000Shapes(benchmark::State& state)
{
    Drawing& drawing = SharedDrawing();
    std::vector<KelmoObjectBase*> shapes(drawing.shapes.begin(), drawing.shapes.begin() + 1000);
    for (auto _ : state) {
        size_t points = 0;
        for (KelmoObjectBase* shape : shapes) {
            if (auto* graphic = DynamicCast<KelmoGraphicObjectBase>(shape))
                points += graphic->GetPaths()->Count();
            benchmark::DoNotOptimize(shape->GetDisplayPosition_());
        }
        benchmark::DoNotOptimize(points);
    }
    state.SetLabel("1000 shapes");
}

// Filling a group one member at a time, then emptying it: each add and
// delete resets only the member and the group, so the time per member stays
// flat as the group grows.
void BM_FillAndEmptyGroup(benchmark::State& state)
{
    auto members = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
        group->SetExtent_(0, 0, 10, 10);
        group->SetChEnd_(10, 10);
        std::vector<KelmoObjectBase*> made;
        made.reserve(members);
        for (int i = 0; i < members; ++i) {
            made.push_back(group->NewRectangle(KSTR("rect"), i % 10, 0, i % 10 + 1, 1));
            benchmark::DoNotOptimize(made.back()->GetDisplayWidth_());
        }
        if (state.range(1))
            for (int i = members; i-- > 0;)
                group->DeleteObject(made[static_cast<size_t>(i)]);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * members);
}

} // namespace

BENCHMARK(BM_PathsAndPositionsOf1000Shapes)->Unit(benchmark::kMillisecond);
// Second argument 1: empty the group again, last member first.
BENCHMARK(BM_FillAndEmptyGroup)
    ->Args({ 1000, 0 })
    ->Args({ 5000, 0 })
    ->Args({ 20000, 0 })
    ->Args({ 1000, 1 })
    ->Args({ 5000, 1 })
    ->Args({ 20000, 1 })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayExtentsColdCaches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayExtentsWarmCaches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryCopyOfGroup)->Unit(benchmark::kMillisecond);

// Undo history: 100,000 single actions registered at the default limit of
// 100 groups, and undo plus redo of one 10,000-action group. The peer is the
// group count by walking the undo list with the tether flags on every
// register and trim, measured in the same run.
namespace {

class BenchAction final : public UndoAction {
public:
    static Ref<BenchAction> Create() { return adoptRef(new BenchAction); }

private:
    BenchAction() = default;
};

// The walk over the flags, as the peer counts groups.
struct WalkingHistory {
    std::deque<Ref<UndoAction>> list;
    uint32_t Count() const
    {
        uint32_t count = 0;
        bool previousNext = false;
        for (const Ref<UndoAction>& action : list) {
            if (!previousNext && !action->m_bTetheredToPrev)
                ++count;
            previousNext = action->m_bTetheredToNext;
        }
        return count;
    }
    void Register(UndoAction* action, uint32_t limit)
    {
        list.push_back(Ref<UndoAction>(*action));
        while (Count() > limit)
            list.pop_front();
    }
};

void BM_UndoRegister100000(benchmark::State& state)
{
    for (auto _ : state) {
        Ref<OfficeUndoManager> manager = OfficeUndoManager::Create();
        for (int i = 0; i < 100000; ++i)
            manager->RegisterUndoAction_(BenchAction::Create().get());
        benchmark::DoNotOptimize(manager->GetUndoActionCount());
    }
}

void BM_UndoRegister100000_WalkPeer(benchmark::State& state)
{
    for (auto _ : state) {
        WalkingHistory history;
        for (int i = 0; i < 100000; ++i)
            history.Register(BenchAction::Create().get(), 100);
        benchmark::DoNotOptimize(history.Count());
    }
}

void BM_UndoRedoGroupOf10000(benchmark::State& state)
{
    Ref<OfficeUndoManager> manager = OfficeUndoManager::Create();
    manager->StartTethering();
    for (int i = 0; i < 10000; ++i)
        manager->RegisterUndoAction_(BenchAction::Create().get());
    manager->StopTethering(nullptr);
    for (auto _ : state) {
        manager->Undo(nullptr);
        manager->Redo(nullptr);
    }
}

} // namespace

BENCHMARK(BM_UndoRegister100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRegister100000_WalkPeer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedoGroupOf10000)->Unit(benchmark::kMillisecond);
