// The style page on every drawing object of the corpus decks and DOCX
// documents, one run per kind of file. The documents' run is cheap and
// runs with the suite; the decks' (some 850 objects, over a minute of CPU
// under the sanitizers) is run by hand:
//   ControlsTests --gtest_also_run_disabled_tests --gtest_filter='StyleSweep.*'
// Each object's panel is opened once, its six examples picked in turn
// (every object of a batch takes example v, then the file is saved), each
// pick one undo step at most and reported with the mask 0x8001FC.
// check_style_sweep_files.py counts the shapes, lines and pictures through
// `kelmo dump FILE shapes` and reads each saved pick with lxml: the
// variation's fill and outline, and for shapes with text the first run's
// look.

#include "App/Classes/UI/Choosers/ControlBench.h"
#include "App/Classes/UI/Choosers/DorvelImageStyleViewController.h"
#include "App/Classes/UI/Choosers/DorvelShapeStyleViewController.h"
#include "App/Classes/UI/Choosers/PanelHost.h"
#include "App/Classes/UI/Choosers/StyleChooserView.h"
#include "App/Controls/CorpusSweep.h"
#include "CorpusSupport.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace kelmo {
namespace style_sweep_test {

struct Target {
    uint32_t home = 0;
    int64_t index = 0;
    const char* kind = "shape";
};

using corpus_sweep::Kind;
using corpus_sweep::Open;
using corpus_sweep::SweepFile;

// A deck shape's id as its slide writes it (its cNvPr "id"), or -1.
int32_t ShapeIdOf(KelmoObjectBase* object)
{
    auto* graphic = DynamicCast<KelmoGraphicObjectBase>(object);
    auto* element = graphic ? DynamicCast<XMLTag>(graphic->m_pXMLGroupOrShapeTag.get()) : nullptr;
    XMLTag* names = element && element->GetSubTagCount() ? element->GetSubTag(0) : nullptr;
    XMLTag* own = names && names->GetSubTagCount() ? names->GetSubTag(0) : nullptr;
    RefPtr<String> id = own ? own->GetUnquotedAttributeValue(KSTR("id")) : nullptr;
    return id && !id->View().empty() ? own->GetIntAttributeValue(KSTR("id")) : -1;
}

StyleChooserView* StylePageOf(ControlBench& bench)
{
    if (auto* shape = DynamicCast<DorvelShapeStyleViewController>(bench.stylePanel()))
        return shape->stylePage();
    if (auto* picture = DynamicCast<DorvelImageStyleViewController>(bench.stylePanel()))
        return picture->stylePage();
    return nullptr;
}

// Picks example v of each open panel in turn, then saves the file once.
void PickAll(SweepFile& file, const std::vector<Target>& targets,
    const std::vector<std::unique_ptr<ControlBench>>& benches, int v, const std::filesystem::path& to)
{
    for (size_t i = 0; i < targets.size(); ++i) {
        const Target& t = targets[i];
        StyleChooserView* page = StylePageOf(*benches[i]);
        ASSERT_TRUE(page);
        ASSERT_EQ(page->examples().size(), 6u);
        const uint32_t before = file.steps();
        file.said.clear();
        page->frameViewWasSelected(page->examples()[size_t(v)]);
        EXPECT_LE(file.steps(), before + 1) << v << " on " << t.home << "/" << t.index;
        EXPECT_NE(std::find(file.said.begin(), file.said.end(), "mask 8389116"), file.said.end())
            << v << " on " << t.home << "/" << t.index;
    }
    // The bulges of the picks end together.
    file.harness().advance(0.5);
    ASSERT_TRUE(file.save(to));
}

// Sweeps one file; folder/targets.txt lists "KIND HOME INDEX ID BATCH" for
// each object with examples (KIND shape, text, line or picture; ID a deck
// shape's own id, else -1), "empty HOME INDEX" for one whose grid is empty
// and "refused HOME INDEX REASON". Each object's panel is opened once and
// stays open while its six examples are picked in turn: every object of a
// batch takes example v, then the file is saved as pickV.bBATCH.EXT. A
// deck's objects go in batches of a bounded number of open panels; a
// document's all in one.
void Sweep(SweepFile& file, const std::string& ext, const std::filesystem::path& folder, uint32_t& swept)
{
    constexpr size_t kDeckBatch = 40;
    const size_t batchSize = ext == "pptx" ? kDeckBatch : SIZE_MAX;
    ASSERT_TRUE(file.save(folder / ("source." + ext)));
    std::vector<Target> targets;
    std::vector<std::unique_ptr<ControlBench>> benches;
    std::ofstream listing(folder / "targets.txt");
    uint32_t batch = 0;
    auto sweepBatch = [&] {
        for (int v = 0; v < StyleChooserView::kVariations && !::testing::Test::HasFatalFailure(); ++v)
            PickAll(file, targets, benches, v,
                folder / ("pick" + std::to_string(v) + ".b" + std::to_string(batch) + "." + ext));
        swept += uint32_t(targets.size());
        targets.clear();
        benches.clear();
        file.harness().advance(0.2);
        ++batch;
    };
    for (uint32_t home = 0; home < file.homes(); ++home)
        for (int64_t index = 0; index < file.objects(home); ++index) {
            std::string error;
            std::unique_ptr<ControlBench> bench = file.open("style", home, index, &error, false);
            StyleChooserView* page = bench ? StylePageOf(*bench) : nullptr;
            if (!page) {
                listing << "refused " << home << " " << index << " " << (bench ? "no style page" : error) << "\n";
                bench.reset();
                continue;
            }
            page->layoutIfNeeded();
            const std::vector<BaseOfficeDocumentFrameView*> examples = page->examples();
            if (examples.empty()) {
                listing << "empty " << home << " " << index << "\n";
                bench.reset();
                continue;
            }
            EXPECT_EQ(examples.size(), 6u) << home << "/" << index;
            KelmoObjectBase* object = examples[0]->GetDorvelObjectBase();
            Target target { home, index };
            target.kind = DynamicCast<KelmoLine>(object)    ? "line"
                : DynamicCast<KelmoImage>(object)           ? "picture"
                : StyleChooserView::shownText(*examples[0]) ? "text"
                                                            : "shape";
            listing << target.kind << " " << home << " " << index << " " << ShapeIdOf(file.shape(home, index)) << " "
                    << batch << "\n";
            targets.push_back(target);
            benches.push_back(std::move(bench));
            if (targets.size() == batchSize)
                sweepBatch();
        }
    if (!targets.empty())
        sweepBatch();
}

void SweepCorpus(bool deck)
{
    if (!test::CorpusPresent())
        GTEST_SKIP() << "corpus not found";
    const std::filesystem::path kelmo = std::filesystem::path(KELMO_BINARY_DIR) / "tools" / "kelmo" / "kelmo";
    if (!std::filesystem::exists(kelmo))
        GTEST_SKIP() << "the kelmo program is not built (" << kelmo.string() << ")";
    const std::string ext = deck ? "pptx" : "docx";
    const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / ("style-sweep-" + ext);
    std::filesystem::remove_all(out);
    std::ifstream manifest(test::CorpusRoot() / "MANIFEST.tsv");
    std::string row;
    uint32_t files = 0, swept = 0;
    while (std::getline(manifest, row)) {
        const std::vector<std::string> fields = test::ManifestFields(row);
        if (fields.size() < 4 || fields[1] != ext || fields[3] != "no")
            continue;
        SCOPED_TRACE(fields[0]);
        RefPtr<ServiceDocument> opened = Open(test::CorpusRoot() / fields[0]);
        if (!opened || (deck && !opened->GetPresentation()) || (!deck && !opened->GetWordDocument()))
            continue;
        SweepFile file(opened, deck ? Kind::kDeck : Kind::kDocument);
        bool any = false;
        for (uint32_t home = 0; home < file.homes() && !any; ++home)
            any = file.objects(home) > 0;
        if (!any)
            continue;
        std::string folderName = fields[0];
        std::replace(folderName.begin(), folderName.end(), '/', '_');
        const std::filesystem::path folder = out / folderName;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "path") << (test::CorpusRoot() / fields[0]).string();
        Sweep(file, ext, folder, swept);
        ++files;
    }
    if (files == 0)
        GTEST_SKIP() << "no corpus " << ext << " file has drawing objects";
    std::string printed;
    const int code = corpus_sweep::RunChecker(
        "check_style_sweep_files.py", ext + " " + out.string() + " " + kelmo.string(), printed);
    ASSERT_NE(code, -1);
    if (code == 77)
        GTEST_SKIP() << printed;
    EXPECT_EQ(code, 0) << printed;
    std::printf("%s", printed.c_str());
    if (!::testing::Test::HasFailure())
        std::filesystem::remove_all(out);
}

TEST(StyleSweep, DISABLED_EveryShapeOfTheCorpusDecks)
{
    SweepCorpus(true);
}

TEST(StyleSweep, EveryShapeOfTheCorpusDocuments)
{
    SweepCorpus(false);
}

} // namespace style_sweep_test
} // namespace kelmo
