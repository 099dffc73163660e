// The line pages on every outlined drawing object of the corpus decks,
// workbooks and DOCX documents, one run per kind of file: the border page's
// width dragged to 7, the third dash row, a colour, the border off and on;
// the ten arrowhead cells on every line; the opacity dragged to 0.3 on every
// solid-filled shape. Each step is saved for every object of a file at once
// and read by lxml (check_line_sweep_files.py), which also lists the
// outlined objects through `kelmo dump FILE shapes` and asks that the sweep
// changed each of them. Group members, at every depth, get the same steps
// in a run of their own (saved as mSTEP-BATCH.EXT), or are listed refused
// with the host's reason.

#include "App/Classes/UI/Choosers/ArrowheadViewController.h"
#include "App/Classes/UI/Choosers/BorderChooserView.h"
#include "App/Classes/UI/Choosers/ControlBench.h"
#include "App/Classes/UI/Choosers/EffectsChooserView.h"
#include "App/Classes/UI/Choosers/FillColorViewController.h"
#include "App/Classes/UI/Choosers/PanelHost.h"
#include "App/Classes/iPhone/ColorPickerView.h"
#include "App/Controls/CorpusSweep.h"
#include "CorpusSupport.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Spreadsheet/Drawings/Drawing.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/UI/UISlider.h"
#include "Platform/UI/UISwitch.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace kelmo {
namespace line_sweep_test {

using corpus_sweep::Extension;
using corpus_sweep::Kind;
using corpus_sweep::Open;
using corpus_sweep::SweepFile;

// One drawing object: its home (slide or sheet index; 0 for a document),
// its index there, and what the pages found on it.
struct Target {
    uint32_t home = 0;
    int64_t index = 0;
    bool line = false;
    bool filled = false;
    // A group member's place in its groups below the object, else empty.
    std::vector<int64_t> members;
};

Target At(uint32_t home, int64_t index, std::vector<int64_t> members = {})
{
    Target target;
    target.home = home;
    target.index = index;
    target.members = std::move(members);
    return target;
}

std::string PathText(const std::vector<int64_t>& members)
{
    std::string text;
    for (int64_t m : members)
        text += (text.empty() ? "" : "/") + std::to_string(m);
    return text;
}

GraphicsPoint ThumbAt(UISlider& slider, double value)
{
    const double now = slider.value();
    slider.setValue(value);
    const GraphicsRect thumb = slider.thumbRect();
    slider.setValue(now);
    return { thumb.x + thumb.width / 2, thumb.y + thumb.height / 2 };
}

void DragSlider(UITestHarness& harness, UISlider& slider, double to)
{
    harness.drag(harness.pointInView(slider, ThumbAt(slider, slider.value())),
        harness.pointInView(slider, ThumbAt(slider, to)), 0.3, 6);
    harness.advance(0.3);
}

void TapRow(UITestHarness& harness, UITableView& table, UIIndexPath path)
{
    const GraphicsRect row = table.rectForRowAtIndexPath(path);
    harness.tap(harness.pointInView(table, { row.x + 40, row.y + row.height / 2 }));
    harness.advance(0.3);
}

// Runs one step of the border page on every outlined target.
using BorderStep = std::function<void(UITestHarness&, BorderChooserView&)>;

// The arrowhead grid's cell (row, column) as a touch in the grid's middle.
void TapCell(UITestHarness& harness, UIArrowChooserView& grid, int row, int column)
{
    const double x = grid.bounds().width * (column ? 3.0 : 1.0) / 4;
    harness.tap(harness.pointInView(grid, { x, 50.0 * row + 25 }));
    harness.advance(0.2);
}

// The border steps, the cells and the opacity drags of one batch stay
// within the history's 100 steps, so that undoing the batch reaches the
// source again.
constexpr size_t kStepsInBatch = 90;

// Splits targets into batches of at most kStepsInBatch steps, each target
// costing cost(target).
std::vector<std::vector<Target>> Batches(const std::vector<Target>& targets, size_t (*cost)(const Target&))
{
    std::vector<std::vector<Target>> batches;
    size_t used = kStepsInBatch;
    for (const Target& t : targets) {
        if (used + cost(t) > kStepsInBatch) {
            batches.emplace_back();
            used = 0;
        }
        batches.back().push_back(t);
        used += cost(t);
    }
    return batches;
}

// Undoes steps of the file through a bench's host, as Control+Z does.
void UndoSteps(SweepFile& file, const Target& on, const char* panel, size_t steps)
{
    std::string error;
    std::unique_ptr<ControlBench> bench = file.open(panel, on.home, on.index, &error, true, on.members);
    ASSERT_TRUE(bench) << error;
    for (size_t i = 0; i < steps; ++i)
        EXPECT_TRUE(bench->host().undo());
    file.close(bench);
}

// Sweeps one file; what it did goes into folder/targets.txt for the checker
// (lines "outline BATCH HOME INDEX", "line BATCH HOME INDEX", "fill BATCH
// HOME INDEX", "refused HOME INDEX REASON"), each batch's saved steps into
// STEP-BATCH.EXT.
// Runs every step on targets and the opacity drag on filled, saving each
// step as PREFIX STEP-BATCH.EXT; the listing's kinds carry the prefix, a
// member's path follows its index.
void RunSteps(SweepFile& file, Kind kind, const std::filesystem::path& folder, std::ofstream& listing,
    const std::vector<Target>& targets, const std::vector<Target>& filled, const std::string& prefix)
{
    const std::string ext = Extension(kind);
    struct Step {
        const char* name;
        BorderStep run;
        // What the object's look reads after the step.
        bool (*reached)(const PanelHost::LookState&);
    };
    const Step borderSteps[] = {
        // The width is whole points: 7 from 7 up to 8.
        { "width", [](UITestHarness& h, BorderChooserView& b) { DragSlider(h, *b.thicknessSlider(), 7.5); },
            [](const PanelHost::LookState& look) { return look.thickness == 7; } },
        { "dash",
            [](UITestHarness& h, BorderChooserView& b) {
                TapRow(h, b, { 2, 2 });
            },
            [](const PanelHost::LookState& look) { return look.dash == 2; } },
        { "colour",
            [](UITestHarness& h, BorderChooserView& b) {
                TapRow(h, b, { 1, 0 });
                ASSERT_TRUE(b.colorPage());
                b.colorPage()->chooserView()->colorWasChosen(0xC00000FF);
                h.advance(0.2);
            },
            [](const PanelHost::LookState& look) { return look.colour == 0xC00000FF; } },
        { "off",
            [](UITestHarness& h, BorderChooserView& b) {
                h.tap(h.pointInView(*b.borderOnOff(), { 25, 15 }));
                h.advance(0.3);
            },
            [](const PanelHost::LookState& look) { return !look.hasLine; } },
        { "on",
            [](UITestHarness& h, BorderChooserView& b) {
                h.tap(h.pointInView(*b.borderOnOff(), { 25, 15 }));
                h.advance(0.3);
            },
            [](const PanelHost::LookState& look) { return look.hasLine && look.thickness == 7; } },
    };
    const auto lineCost = [](const Target& t) -> size_t { return t.line ? 15 : 5; };
    const std::vector<std::vector<Target>> batches = Batches(targets, lineCost);
    for (size_t batch = 0; batch < batches.size(); ++batch) {
        const std::string suffix = "-" + std::to_string(batch) + "." + ext;
        for (const Target& t : batches[batch])
            listing << prefix << (t.line ? "line " : "outline ") << batch << " " << t.home << " " << t.index << " "
                    << PathText(t.members) << "\n";
        size_t steps = 0;
        for (const Step& step : borderSteps) {
            const std::string name = step.name;
            for (const Target& t : batches[batch]) {
                std::string error;
                std::unique_ptr<ControlBench> bench = file.open("border", t.home, t.index, &error, true, t.members);
                ASSERT_TRUE(bench) << error;
                const uint32_t before = file.steps();
                const PanelHost::LookState was = bench->host().lookState();
                step.run(file.harness(), *bench->borderChooser());
                const PanelHost::LookState now = bench->host().lookState();
                EXPECT_TRUE(step.reached(now)) << name << " on " << t.home << "/" << t.index;
                // A value the object already had is no step.
                EXPECT_EQ(file.steps(), before + (was.same(now) ? 0 : 1)) << name << " on " << t.home << "/" << t.index;
                steps += file.steps() - before;
                file.close(bench);
            }
            ASSERT_TRUE(file.save(folder / (prefix + name + suffix)));
        }
        // The ten cells, each on every line of the batch.
        bool lines = false;
        for (const Target& t : batches[batch])
            lines = lines || t.line;
        for (int row = 0; row < 5 && lines; ++row)
            for (int column = 0; column < 2; ++column) {
                for (const Target& t : batches[batch]) {
                    if (!t.line)
                        continue;
                    std::string error;
                    std::unique_ptr<ControlBench> bench
                        = file.open("arrowheads", t.home, t.index, &error, true, t.members);
                    ASSERT_TRUE(bench) << error;
                    const uint32_t before = file.steps();
                    TapCell(file.harness(), *bench->arrowheadPage()->chooserView(), row, column);
                    // A cell of the kind its end already has is no step.
                    EXPECT_LE(file.steps(), before + 1);
                    steps += file.steps() - before;
                    file.close(bench);
                }
                ASSERT_TRUE(
                    file.save(folder / (prefix + "cell" + std::to_string(row) + std::to_string(column) + suffix)));
            }
        UndoSteps(file, batches[batch][0], "border", steps);
        ASSERT_TRUE(file.save(folder / (prefix + "undone" + suffix)));
    }
    // Opacity: one drag a shape, one step; the batch undone.
    const std::vector<std::vector<Target>> fillBatches = Batches(filled, [](const Target&) -> size_t { return 1; });
    for (size_t batch = 0; batch < fillBatches.size(); ++batch) {
        const std::string suffix = "-" + std::to_string(batch) + "." + ext;
        for (const Target& t : fillBatches[batch]) {
            listing << prefix << "fill " << batch << " " << t.home << " " << t.index << " " << PathText(t.members)
                    << "\n";
            std::string error;
            std::unique_ptr<ControlBench> bench = file.open("effects", t.home, t.index, &error, true, t.members);
            ASSERT_TRUE(bench) << error;
            const uint32_t before = file.steps();
            DragSlider(file.harness(), *bench->effectsChooser()->slider(), 0.3);
            EXPECT_EQ(file.steps(), before + 1) << "opacity on " << t.home << "/" << t.index;
            const KelmoGraphicObjectBase* shape
                = bench->host().boundMember() ? bench->host().boundMember() : bench->host().boundShape();
            ASSERT_TRUE(shape);
            EXPECT_NEAR(shape->GetFillStyle()->GetOpacity(), 0.3, 0.005);
            file.close(bench);
        }
        ASSERT_TRUE(file.save(folder / (prefix + "opacity" + suffix)));
        UndoSteps(file, fillBatches[batch][0], "effects", fillBatches[batch].size());
        ASSERT_TRUE(file.save(folder / (prefix + "opacity-undone" + suffix)));
    }
}

// Opens the border page on target; what it finds goes into the target and
// the lists, a refusal into the listing ("refused HOME INDEX REASON", for
// a member "mrefused HOME INDEX PATH LINE FILL REASON", LINE and FILL 1
// when the model's member has an outline or a solid fill).
void FindTarget(SweepFile& file, Target target, KelmoObjectBase* member, std::vector<Target>& targets,
    std::vector<Target>& filled, std::ofstream& listing)
{
    std::string error;
    std::unique_ptr<ControlBench> bench = file.open("border", target.home, target.index, &error, true, target.members);
    if (!bench) {
        if (target.members.empty()) {
            listing << "refused " << target.home << " " << target.index << " " << error << "\n";
            return;
        }
        auto* graphic = DynamicCast<KelmoGraphicObjectBase>(member);
        const KelmoLineStyle* line = graphic ? graphic->GetLineStyle() : nullptr;
        const KelmoFillStyle* fill = graphic ? graphic->GetFillStyle() : nullptr;
        listing << "mrefused " << target.home << " " << target.index << " " << PathText(target.members) << " "
                << (line && line->GetHasLine() ? 1 : 0) << " "
                << (fill && fill->GetFillType() == KelmoFillStyle::kFillSolid ? 1 : 0) << " " << error << "\n";
        return;
    }
    BorderChooserView& border = *bench->borderChooser();
    target.line = border.showsArrowHeads();
    const KelmoGraphicObjectBase* shape
        = bench->host().boundMember() ? bench->host().boundMember() : bench->host().boundShape();
    if (shape)
        target.filled = shape->GetFillStyle() && shape->GetFillStyle()->GetFillType() == KelmoFillStyle::kFillSolid;
    if (border.lineStyle()->GetHasLine())
        targets.push_back(target);
    if (target.filled)
        filled.push_back(target);
    file.close(bench);
}

// Every member of group below target, depth first, as FindTarget finds it.
void FindMembers(SweepFile& file, const Target& target, KelmoObjectBase* at, std::vector<Target>& targets,
    std::vector<Target>& filled, std::ofstream& listing)
{
    auto* group = DynamicCast<KelmoObjectGroup>(at);
    if (!group || target.members.size() >= ControlBench::kMaxMemberDepth)
        return;
    for (uint32_t m = 0; m < group->GetSubObjectCount(); ++m) {
        Target member = At(target.home, target.index, target.members);
        member.members.push_back(m);
        KelmoObjectBase* object = group->GetObjectAtIndex(m);
        if (DynamicCast<KelmoObjectGroup>(object))
            FindMembers(file, member, object, targets, filled, listing);
        else
            FindTarget(file, member, object, targets, filled, listing);
    }
}

void Sweep(SweepFile& file, Kind kind, const std::filesystem::path& folder, uint32_t& changed)
{
    const std::string ext = Extension(kind);
    ASSERT_TRUE(file.save(folder / ("source." + ext)));
    std::vector<Target> targets, filled, memberTargets, memberFilled;
    std::ofstream listing(folder / "targets.txt");
    for (uint32_t home = 0; home < file.homes(); ++home)
        for (int64_t index = 0; index < file.objects(home); ++index) {
            FindTarget(file, At(home, index), nullptr, targets, filled, listing);
            FindMembers(file, At(home, index), file.top(home, index), memberTargets, memberFilled, listing);
        }
    RunSteps(file, kind, folder, listing, targets, filled, "");
    RunSteps(file, kind, folder, listing, memberTargets, memberFilled, "m");
    changed += uint32_t(targets.size() + filled.size() + memberTargets.size() + memberFilled.size());
}

void SweepCorpus(Kind kind)
{
    if (!test::CorpusPresent())
        GTEST_SKIP() << "corpus not found";
    const std::filesystem::path kelmo = std::filesystem::path(KELMO_BINARY_DIR) / "tools" / "kelmo" / "kelmo";
    if (!std::filesystem::exists(kelmo))
        GTEST_SKIP() << "the kelmo program is not built (" << kelmo.string() << ")";
    const std::string ext = Extension(kind);
    const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / ("line-sweep-" + ext);
    std::filesystem::remove_all(out);
    std::ifstream manifest(test::CorpusRoot() / "MANIFEST.tsv");
    std::string row;
    uint32_t files = 0, changed = 0;
    while (std::getline(manifest, row)) {
        const std::vector<std::string> fields = test::ManifestFields(row);
        if (fields.size() < 4 || fields[1] != ext || fields[3] != "no")
            continue;
        SCOPED_TRACE(fields[0]);
        RefPtr<ServiceDocument> opened = Open(test::CorpusRoot() / fields[0]);
        if (!opened)
            continue;
        if ((kind == Kind::kDeck && !opened->GetPresentation()) || (kind == Kind::kWorkbook && !opened->GetWorkbook())
            || (kind == Kind::kDocument && !opened->GetWordDocument()))
            continue;
        SweepFile file(opened, kind);
        bool any = false;
        for (uint32_t home = 0; home < file.homes() && !any; ++home)
            any = file.objects(home) > 0;
        if (!any)
            continue;
        std::string folderName = fields[0];
        for (char& c : folderName)
            if (c == '/')
                c = '_';
        const std::filesystem::path folder = out / folderName;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "path") << (test::CorpusRoot() / fields[0]).string();
        Sweep(file, kind, folder, changed);
        ++files;
    }
    if (files == 0)
        GTEST_SKIP() << "no corpus " << ext << " file has drawing objects";
    std::string printed;
    const int code = corpus_sweep::RunChecker(
        "check_line_sweep_files.py", ext + " " + out.string() + " " + kelmo.string(), printed);
    ASSERT_NE(code, -1);
    if (code == 77)
        GTEST_SKIP() << printed;
    EXPECT_EQ(code, 0) << printed;
    std::printf("%s", printed.c_str());
    // Kept for a look when the check failed.
    if (!::testing::Test::HasFailure())
        std::filesystem::remove_all(out);
}

TEST(LineSweep, EveryOutlineOfTheCorpusDecks)
{
    SweepCorpus(Kind::kDeck);
}

TEST(LineSweep, EveryOutlineOfTheCorpusWorkbooks)
{
    SweepCorpus(Kind::kWorkbook);
}

TEST(LineSweep, EveryOutlineOfTheCorpusDocuments)
{
    SweepCorpus(Kind::kDocument);
}

} // namespace line_sweep_test
} // namespace kelmo
