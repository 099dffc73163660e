// The document editor's formatting surfaces on a dense document: one caret
// move with the editor's refresh (the bars' font and trait states, the
// pending style dropped, the navigation buttons enabled) against the page view's own caret move (the
// floor); bold over a long selection through the bar against the engine's
// SetTextStyleAt of the same range (the floor); the undo of that step.

#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace kelmo {
namespace {

// A new DOCX of 2,000 paragraphs (about 100 pages) typed in, in the pad's
// editor screen with its bars.
struct Editor {
    UITestHarness harness { UIScreenProfile::Tablet() };
    RefPtr<DocumentViewController> editor;
    explicit Editor(int paragraphs = 2000)
    {
        DeviceInfo::SetIdiom(DeviceInfo::InterfaceIdiom::Pad);
        ResetCachedSystemChecks();
        harness.window().setFrame(UIScreen::mainScreen().bounds());
        DocumentViewController::Setup setup;
        setup.ownWindow = true;
        setup.formatBars = true;
        setup.open = [](const String*) {
            DocumentOpenResult made;
            made.document = DocumentService::NewDocument(OfficeFileKind::DOCX);
            made.outcome = DocumentOutcome::Done;
            return made;
        };
        editor = DocumentViewController::initWithSetup(std::move(setup));
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::Create(u"Dense.docx");
        editor->sheet = entry;
        editor->supportsAutoSave = false;
        harness.window().setRootViewController(editor.get());
        harness.advance(1);
        Document1& document = *editor->sheet->workbook->GetWordDocument();
        std::u16string text;
        for (int i = 0; i < paragraphs; ++i)
            text += u"The river ran past the stone garden window in the evening light, slowly.\r";
        Ref<DocumentPosition> start = DocumentPosition::Create(document.GetDocumentContent(), 0);
        document.InsertText(*start, text);
        page().documentInfo()->invalidateLayoutFrom(0);
        page().relayoutVisiblePages(true);
    }
    ~Editor() { harness.window().setRootViewController(nullptr); }
    CoreTextScrollView& page() { return *editor->pageView(); }
    Document1& document() { return *editor->sheet->workbook->GetWordDocument(); }
    Ref<DocumentRange> range(uint32_t from, uint32_t to)
    {
        return DocumentRange::Create(document().GetDocumentContent(), int32_t(from), int32_t(to));
    }
};

Editor& Shared()
{
    static Editor* editor = new Editor();
    return *editor;
}

void BM_CaretMoveFloor(benchmark::State& state)
{
    Editor& e = Shared();
    uint32_t at = 10;
    for (auto _ : state) {
        at = at % 3000 + 37;
        e.page().documentInfo()->SetSelectionRange(*e.range(at, at));
        e.page().setCursorPosition(e.page().documentInfo()->GetSelectionRange(), true, false);
    }
}
BENCHMARK(BM_CaretMoveFloor);

void BM_CaretMoveWithBars(benchmark::State& state)
{
    Editor& e = Shared();
    uint32_t at = 10;
    for (auto _ : state) {
        at = at % 3000 + 37;
        e.page().documentInfo()->SetSelectionRange(*e.range(at, at));
        e.page().setCursorPosition(e.page().documentInfo()->GetSelectionRange(), true, false);
        e.editor->selectionChanged();
    }
    // Without the bars or the navigation buttons the refresh reads
    // nothing: no figure at all.
    if (!e.editor->formatToolbar() || e.editor->GetFontControl().numberOfSegments() < 2)
        state.SkipWithError("the editor built no format bar");
    else if (!e.editor->infoButton() || !e.editor->insertObjectButton())
        state.SkipWithError("the editor built no navigation buttons");
}
BENCHMARK(BM_CaretMoveWithBars);

void BM_BoldEngineFloor(benchmark::State& state)
{
    Editor& e = Shared();
    const uint32_t end = e.document().GetGlyphLength() - 1;
    bool on = true;
    for (auto _ : state) {
        Ref<CharacterStyle> bold = CharacterStyle::Create();
        bold->SetBold(on = !on);
        e.document().SetTextStyle(0, end, *bold, false);
    }
}
BENCHMARK(BM_BoldEngineFloor)->Unit(benchmark::kMillisecond)->Iterations(2);

// Bold through the bar's command over the whole text: the trait read over
// every run of the selection, the style applied, the bar refreshed. Each
// iteration flips the state, as the engine's floor does.
void BM_BoldThroughTheBar(benchmark::State& state)
{
    Editor& e = Shared();
    const uint32_t end = e.document().GetGlyphLength() - 1;
    for (auto _ : state) {
        e.page().documentInfo()->SetSelectionRange(*e.range(0, end));
        e.page().performBold();
    }
}
BENCHMARK(BM_BoldThroughTheBar)->Unit(benchmark::kMillisecond)->Iterations(2);

// The undo of such a step, on a text of `paragraphs` paragraphs (the
// engine replays the runs' former styles one run at a time).
void BM_UndoOfTheBold(benchmark::State& state)
{
    Editor e(int(state.range(0)));
    const uint32_t end = e.document().GetGlyphLength() - 1;
    for (auto _ : state) {
        state.PauseTiming();
        e.page().documentInfo()->SetSelectionRange(*e.range(0, end));
        e.page().performBold();
        state.ResumeTiming();
        e.editor->DoUndo();
    }
}
BENCHMARK(BM_UndoOfTheBold)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(200)->Arg(400)->Arg(2000)->Iterations(1);

// Bullet, then an indent, over every paragraph of a text of `paragraphs`
// paragraphs through the page view's commands, then the two undos
// (undo_ms); the engine's bold over the same text is the floor above.
void BM_BulletAndIndentOverParagraphs(benchmark::State& state)
{
    Editor e(int(state.range(0)));
    const uint32_t end = e.document().GetGlyphLength() - 1;
    double undo = 0;
    for (auto _ : state) {
        e.page().documentInfo()->SetSelectionRange(*e.range(0, end));
        e.page().bullet();
        e.editor->touched();
        e.page().documentInfo()->SetSelectionRange(*e.range(0, end));
        e.page().indentRight();
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        e.editor->DoUndo();
        e.editor->DoUndo();
        undo += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    state.counters["undo_ms"] = undo / double(state.iterations());
}
BENCHMARK(BM_BulletAndIndentOverParagraphs)
    ->Unit(benchmark::kMillisecond)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(10000)
    ->Iterations(1);

} // namespace
} // namespace kelmo
