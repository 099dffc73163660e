// Speaker notes on the presentation screen: the notes panel's store on a
// slide change (the typed notes put into the slide, the strip's marker
// turned on or off and that slide's thumbnail drawn again, the next
// slide's notes shown), each change against a 16 ms frame; and typing one
// letter at a time at the start of a 5,000-paragraph notes document in the
// panel against the same document in a plain UIRichTextView of the same
// size and scale (the floor), each keystroke alone and with the frame
// drawn after it. The deck is the corpus's 45541_Footer.pptx
// (KELMO_BENCH_DECK names another of three slides or more).

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/PageView/UIRichTextView.h"
#include "App/Classes/Slides/SlideNotesView.h"
#include "App/Classes/UI/Presentation/PresentationToolsPopOverTableView.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "App/Classes/UI/Presentation/ScrollingSlideList.h"
#include "App/Classes/UI/Presentation/SlideObject.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Presentation/SlideNotes.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

namespace kelmo {
namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string Deck()
{
    if (const char* given = std::getenv("KELMO_BENCH_DECK"))
        return given;
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    return std::string(shared && *shared ? shared : "../shared") + "/corpus/poi/slideshow/45541_Footer.pptx";
}

// 5,000 paragraphs of a line of words each.
const std::u16string& LongNotes()
{
    static const std::u16string text = [] {
        std::u16string made;
        for (int i = 0; i < 5000; ++i) {
            for (char ch : "Paragraph " + std::to_string(i + 1) + " of the speaker's notes, a line of words to say.")
                made += char16_t(ch);
            made += u'\r';
        }
        return made;
    }();
    return text;
}

// The presentation screen on the pad, landscape, every thumbnail drawn,
// the notes panel open on the tools menu's one row.
class NotesScreen {
public:
    NotesScreen() : m_harness(UIScreenProfile::Tablet())
    {
        UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kLandscapeLeft);
        m_harness.window().setFrame(UIScreen::mainScreen().bounds());
        PresentationViewController::Setup setup;
        const std::string path = Deck();
        setup.open = [path](const String*) {
            DocumentService::OpenRequest request;
            request.name = path;
            return DocumentService::OpenFile(path, request);
        };
        m_editor = PresentationViewController::initWithSetup(std::move(setup));
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::Create(u"deck");
        m_editor->sheet = entry;
        m_editor->supportsAutoSave = false;
        m_harness.window().setRootViewController(m_editor.get());
        m_harness.advance(1.2);
        m_editor->prepareThumbnailsSynchronously();
        m_harness.advance(0.1);
    }
    ~NotesScreen()
    {
        m_harness.window().setRootViewController(nullptr);
        m_harness.advance(1);
        UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kPortrait);
    }
    bool ready() const
    {
        return m_editor->presentationDocument() && m_editor->presentationDocument()->GetSlideCount() >= 3;
    }
    PresentationViewController& editor() { return *m_editor; }
    ScrollingSlideList& strip() { return *m_editor->_scrollingSlideList; }
    UITestHarness& harness() { return m_harness; }
    PresentationDocument& deck() { return *m_editor->presentationDocument(); }
    bool openNotes()
    {
        UIBarButtonItem* tools = m_editor->spannerButtonItem();
        if (!tools || !tools->action || !tools->isEnabled())
            return false;
        tools->action(*tools);
        m_harness.advance(0.3);
        PresentationToolsPopOverTableView* menu = m_editor->toolsMenu();
        if (!menu || menu->menuChoices().empty())
            return false;
        menu->didSelectRowAtIndexPath(menu->tableView(), { 0, 0 });
        m_harness.advance(0.3);
        return m_editor->slideNotesView() != nullptr;
    }
    void pick(int64_t index)
    {
        strip().SelectSlideIndex(index);
        m_harness.advance(0.1);
    }

private:
    UITestHarness m_harness;
    RefPtr<PresentationViewController> m_editor;
};

// Slides 1 and 2 in turn: the shown slide's notes typed into (a letter on
// empty notes, all cleared on noted ones, so the marker and thumbnail
// change on every store), then the other slide picked; that pick is timed.
void BM_StoreNotesOnSlideChange(benchmark::State& state)
{
    NotesScreen screen;
    if (!screen.ready()) {
        state.SkipWithError("no deck of three slides");
        return;
    }
    for (int64_t i : { 1, 2 })
        screen.deck().FindSlideByIndex(i)->GetSlideNotes()->SetNotesText(nullptr);
    screen.editor().markClean();
    screen.pick(1);
    if (!screen.openNotes()) {
        state.SkipWithError("the notes panel did not open");
        return;
    }
    int64_t shown = 1;
    double total = 0, worst = 0, frames = 0, worstWithFrame = 0;
    size_t changes = 0, marked = 0, over = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SlideNotesView& notes = *screen.editor().slideNotesView();
        if (!notes.isFirstResponder())
            notes.becomeFirstResponder();
        if (screen.strip().slideObjectAtIndex(shown)->slideNotesPresent()) {
            screen.harness().pressKey("a", kUIKeyModifierControl);
            screen.harness().pressKey("BackSpace");
        } else {
            screen.harness().typeText("Say this.");
        }
        screen.harness().advance(0.1);
        const bool before = screen.strip().slideObjectAtIndex(shown)->slideNotesPresent();
        state.ResumeTiming();
        const auto start = Clock::now();
        screen.strip().SelectSlideIndex(3 - shown);
        const double ms = Since(start);
        const auto frame = Clock::now();
        benchmark::DoNotOptimize(screen.harness().render(1));
        frames += Since(frame);
        worstWithFrame = std::max(worstWithFrame, Since(start));
        over += Since(start) > 16;
        total += ms;
        worst = std::max(worst, ms);
        ++changes;
        marked += screen.strip().slideObjectAtIndex(shown)->slideNotesPresent() != before;
        state.PauseTiming();
        screen.harness().advance(0.1);
        shown = 3 - shown;
        state.ResumeTiming();
    }
    state.counters["change_mean_ms"] = changes ? total / changes : 0;
    state.counters["change_worst_ms"] = worst;
    state.counters["frame_after_ms"] = changes ? frames / changes : 0;
    state.counters["change_and_frame_worst_ms"] = worstWithFrame;
    state.counters["changes_over_frame"] = double(over);
    state.counters["frame_ms"] = 16;
    // Every store is to turn the marker over; fewer shows a store lost.
    state.counters["markers_turned"] = changes ? double(marked) / changes : 0;
}
BENCHMARK(BM_StoreNotesOnSlideChange)->Unit(benchmark::kMillisecond)->Iterations(200);

struct Keystrokes {
    // The first keystroke lays the edited page out anew; the worst is of
    // those after it.
    double typed = 0, framed = 0, first = 0, worst = 0;
    size_t count = 0, over = 0;
};

// One letter typed at the insertion point, then the frame after it drawn.
void Type(UITestHarness& harness, Keystrokes& keys)
{
    const auto start = Clock::now();
    harness.typeText("e");
    const double typed = Since(start);
    benchmark::DoNotOptimize(harness.render(1));
    const double framed = Since(start);
    keys.typed += typed;
    keys.framed += framed;
    if (keys.count == 0)
        keys.first = framed;
    else
        keys.worst = std::max(keys.worst, framed);
    keys.over += framed > 16;
    ++keys.count;
}

void Report(benchmark::State& state, const Keystrokes& keys)
{
    state.counters["type_ms"] = keys.count ? keys.typed / keys.count : 0;
    state.counters["type_and_frame_ms"] = keys.count ? keys.framed / keys.count : 0;
    state.counters["first_ms"] = keys.first;
    state.counters["worst_after_first_ms"] = keys.worst;
    state.counters["keys_over_frame"] = double(keys.over);
    state.counters["frame_ms"] = 16;
}

// Typing at the start of slide 1's 5,000-paragraph notes in the panel.
void BM_TypeInLongNotes(benchmark::State& state)
{
    NotesScreen screen;
    if (!screen.ready()) {
        state.SkipWithError("no deck of three slides");
        return;
    }
    screen.deck().FindSlideByIndex(1)->GetSlideNotes()->SetNotesText(String::Create(LongNotes()).get());
    screen.editor().markClean();
    screen.pick(1);
    if (!screen.openNotes()) {
        state.SkipWithError("the notes panel did not open");
        return;
    }
    SlideNotesView& notes = *screen.editor().slideNotesView();
    notes.becomeFirstResponder();
    screen.harness().advance(0.1);
    Keystrokes keys;
    for (auto _ : state)
        Type(screen.harness(), keys);
    Report(state, keys);
    // The letters reached the shown notes, before their 5,000 paragraphs.
    const Ref<String> text
        = PresentationHelper::GetNotesDocumentText(*DynamicCast<EmbeddedDocument>(notes.GetDocument()));
    const std::u16string_view view = text->View();
    state.counters["paragraph_ends"] = double(std::count(view.begin(), view.end(), u'\r'));
    state.counters["typed_first"] = view.substr(0, keys.count) == std::u16string(keys.count, u'e');
}
BENCHMARK(BM_TypeInLongNotes)->Unit(benchmark::kMillisecond)->Iterations(300);

// The floor: the same document in a plain rich text view of the panel's
// frame and scale, alone in the window.
void BM_TypeInPlainRichTextView(benchmark::State& state)
{
    GraphicsRect frame;
    double scale = PresentationViewController::kNotesScaleFactor;
    {
        NotesScreen screen;
        if (!screen.ready() || !screen.openNotes()) {
            state.SkipWithError("the notes panel did not open");
            return;
        }
        frame = screen.editor().slideNotesView()->frame();
    }
    UITestHarness harness(UIScreenProfile::Tablet());
    UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kLandscapeLeft);
    harness.window().setFrame(UIScreen::mainScreen().bounds());
    Ref<UIRichTextView> view = UIRichTextView::initWithFrame(frame);
    view->SetScaleFactor(scale);
    Ref<EmbeddedDocument> document = PresentationHelper::CreateNotesDocument(LongNotes());
    view->SetDocument(document.get());
    harness.window().addSubview(*view);
    harness.advance(0.1);
    view->becomeFirstResponder();
    view->placeInsertionPointAtBeginning();
    harness.advance(0.1);
    Keystrokes keys;
    for (auto _ : state)
        Type(harness, keys);
    Report(state, keys);
    view->removeFromSuperview();
    harness.advance(0.1);
    UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kPortrait);
}
BENCHMARK(BM_TypeInPlainRichTextView)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace
} // namespace kelmo
