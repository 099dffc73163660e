// The document editor's find and replace, headless through the harness:
// the match filters on small documents (case, begins with, ends with,
// whole word, the case test inside every filter's walk), the bar opened by
// Control+F and typed into, next and previous going round, Replace and
// Replace All as one undo step each, the "Done" alert's count; and hostile
// search strings and stale matches.

#include "App/Classes/DocumentEditor/DocumentSearchFilter.h"
#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/UI/Choosers/SearchBarView.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Undo/DocumentUndoCookie.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
#include "tests/CorpusSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kelmo {
namespace {

using Options = DocumentSearchFilter::Options;

std::u16string U(const std::string& utf8)
{
    RefPtr<String> s = String::CreateFromUTF8(utf8);
    return s ? std::u16string(s->View()) : std::u16string();
}

// A new document holding the text (13 between paragraphs).
RefPtr<ServiceDocument> MakeDocument(const std::u16string& text)
{
    RefPtr<ServiceDocument> made = DocumentService::NewDocument(OfficeFileKind::DOCX);
    Document1* document = made ? made->GetWordDocument() : nullptr;
    if (!document)
        return nullptr;
    if (!text.empty()) {
        RefPtr<DocumentPosition> at = document->GetStartPosition();
        document->InsertText(*at, text);
    }
    return made;
}

// The start offsets of every valid match, in order.
std::vector<uint32_t> Starts(Document1& document, const std::u16string& text, Options options)
{
    std::vector<uint32_t> starts;
    RefPtr<DocSearchResults> results = document.Search(String::Create(text).get());
    if (!results)
        return starts;
    for (const Ref<DocSearchResult>& match : DocumentSearchFilter::ValidResults(document, *results, text, options)) {
        uint32_t start = 0, end = 0;
        DocumentSearchFilter::MatchOffsets(document, *match, start, end);
        starts.push_back(start);
    }
    return starts;
}

TEST(DocumentSearchFilter, MatchRulesOverDocumentText)
{
    struct Case {
        const char* text;
        const char* search;
        bool caseSensitive;
        int32_t type;
        std::vector<uint32_t> starts;
    };
    const Case cases[] = {
        // Case insensitive finds "The" first; case sensitive the "the" of "theme".
        { "The theme", "the", false, DocumentSearchFilter::kContains, { 0, 4 } },
        { "The theme", "the", true, DocumentSearchFilter::kContains, { 4 } },
        // Begins With: after a space or at the start only, never after a mark or a tab.
        { "concatenate cat", "cat", false, DocumentSearchFilter::kBeginsWith, { 12 } },
        { "x\rcat\tcat cat", "cat", false, DocumentSearchFilter::kBeginsWith, { 10 } },
        { "cat x", "cat", false, DocumentSearchFilter::kBeginsWith, { 0 } },
        // Ends With: before a space only; not before a mark or at the end.
        { "nation\rnation x", "ion", false, DocumentSearchFilter::kEndsWith, { 10 } },
        { "station", "ion", false, DocumentSearchFilter::kEndsWith, {} },
        // Whole Word: ASCII letters and digits are word characters.
        { "caf\xc3\xa9 x", "caf", false, DocumentSearchFilter::kWholeWord, { 0 } },
        { "cats cat", "cat", false, DocumentSearchFilter::kWholeWord, { 5 } },
        { "cat1 cat_ 2cat", "cat", false, DocumentSearchFilter::kWholeWord, { 5 } },
        // A match reaching the last glyph before the final mark passes.
        { "a cat", "cat", false, DocumentSearchFilter::kWholeWord, { 2 } },
        // The case test is part of each walk: "cat" of "cats" is of the
        // right case but no word, "Cat" a word of the wrong case.
        { "cats Cat", "cat", true, DocumentSearchFilter::kWholeWord, {} },
        { "xcat Cat", "cat", true, DocumentSearchFilter::kBeginsWith, {} },
        { "cats Cat x", "Cat", true, DocumentSearchFilter::kEndsWith, { 5 } },
        { "cats Cat x", "Cat", false, DocumentSearchFilter::kEndsWith, { 5 } },
    };
    for (const Case& c : cases) {
        RefPtr<ServiceDocument> made = MakeDocument(U(c.text));
        ASSERT_TRUE(made);
        EXPECT_EQ(Starts(*made->GetWordDocument(), U(c.search), { c.caseSensitive, c.type }), c.starts)
            << c.text << " / " << c.search << " case " << c.caseSensitive << " type " << c.type;
    }
}

// A list whose matches overlap ("aa" at 0 and 1 of "aaa a", as an engine
// might report them): only the first of two overlapping ones is taken, and
// the replacement of the ranges leaves the text whole.
TEST(DocumentSearchFilter, OverlappingMatchesAreTakenOnceAndReplacedWhole)
{
    RefPtr<ServiceDocument> made = MakeDocument(u"aaa aa");
    ASSERT_TRUE(made);
    Document1& document = *made->GetWordDocument();
    Ref<DocSearchResults> results = DocSearchResults::Create(nullptr, &document);
    uint32_t index = 0;
    for (const auto& [from, to] : std::vector<std::pair<int32_t, int32_t>> { { 0, 2 }, { 1, 3 }, { 4, 6 } })
        results->AddSearchResult(DocSearchResult::Create(
            results.get(), index++, DocumentRange::Create(document.GetDocumentContent(), from, to)));
    const DocumentSearchFilter::Ranges ranges = DocumentSearchFilter::ValidRanges(document, *results, u"aa", {});
    EXPECT_EQ(ranges, (DocumentSearchFilter::Ranges { { 0, 2 }, { 4, 6 } }));
    EXPECT_EQ(DocumentSearchFilter::ReplaceRanges(document, ranges, u"bbb"), 2u);
    std::u16string text;
    for (uint32_t i = 0; i + 1 < document.GetGlyphLength(); ++i)
        text += document.GetDocumentContent()->GetCharacterAtOffset(i);
    EXPECT_EQ(text, u"bbba bbb");
    // Ranges no longer inside the text are passed over.
    EXPECT_EQ(DocumentSearchFilter::ReplaceRanges(document, { { 100, 104 } }, u"x"), 0u);
}

TEST(DocumentSearchFilter, WalksFromAMatchBothWays)
{
    RefPtr<ServiceDocument> made = MakeDocument(u"cat Cat cats CAT");
    Document1& document = *made->GetWordDocument();
    RefPtr<DocSearchResults> results = document.Search(String::Create(u"cat").get());
    ASSERT_TRUE(results);
    ASSERT_EQ(results->GetResultCount(), 4u);
    const Options whole { false, DocumentSearchFilter::kWholeWord };
    // From the third match ("cats", no word) forward: "CAT"; backward: "Cat".
    RefPtr<DocSearchResult> forward
        = DocumentSearchFilter::GetValidResult(document, *results, results->GetDocResultAt(2), u"cat", whole);
    RefPtr<DocSearchResult> backward
        = DocumentSearchFilter::GetValidResultBackward(document, *results, results->GetDocResultAt(2), u"cat", whole);
    ASSERT_TRUE(forward && backward);
    EXPECT_EQ(forward->m_uiIndex, 3u);
    EXPECT_EQ(backward->m_uiIndex, 1u);
    // A match of other results or none gives none.
    RefPtr<DocSearchResults> other = document.Search(String::Create(u"cat").get());
    EXPECT_FALSE(DocumentSearchFilter::GetValidResult(document, *results, other->GetDocResultAt(0), u"cat", whole));
    EXPECT_FALSE(DocumentSearchFilter::GetValidResult(document, *results, nullptr, u"cat", whole));
}

// ---- The editor screen ----

class Screen {
public:
    Screen(bool pad, std::function<DocumentOpenResult()> open)
        : m_harness(pad ? UIScreenProfile::Tablet() : UIScreenProfile::Phone())
    {
        DeviceInfo::SetIdiom(pad ? DeviceInfo::InterfaceIdiom::Pad : DeviceInfo::InterfaceIdiom::Phone);
        ResetCachedSystemChecks();
        m_harness.window().setFrame(UIScreen::mainScreen().bounds());
        DocumentViewController::Setup setup;
        setup.ownWindow = true;
        setup.open = [open](const String*) { return open(); };
        setup.screen.save = [] { return true; };
        editor = DocumentViewController::initWithSetup(std::move(setup));
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::Create(u"Find.docx");
        editor->sheet = entry;
        editor->supportsAutoSave = false;
        m_harness.window().setRootViewController(editor.get());
        m_harness.advance(1);
    }
    static Screen OfText(bool pad, const std::u16string& text)
    {
        return Screen(pad, [text] {
            DocumentOpenResult made;
            made.document = MakeDocument(text);
            made.outcome = DocumentOutcome::Done;
            // The text typed in before the screen is not the person's to undo.
            made.document->GetWordDocument()->GetUndoManager()->StopTethering(nullptr);
            return made;
        });
    }
    ~Screen()
    {
        m_harness.window().setRootViewController(nullptr);
        m_harness.advance(1);
        DeviceInfo::SetIdiom(DeviceInfo::InterfaceIdiom::Pad);
        ResetCachedSystemChecks();
    }
    Screen(Screen&&) = delete;

    UITestHarness& harness() { return m_harness; }
    bool loaded() { return editor->pageView() && editor->pageView()->documentInfo(); }
    Document1& document() { return *editor->sheet->workbook->GetWordDocument(); }
    std::u16string text()
    {
        Ref<String> all = document().GetDocumentContent()->GetText();
        return std::u16string(all->View());
    }
    // Control+F, the text typed, the bar's 0.7 s timer waited out.
    void find(const std::string& utf8)
    {
        if (!editor->searchBar())
            m_harness.pressKey("f", kUIKeyModifierControl);
        ASSERT_TRUE(editor->searchBar());
        m_harness.typeText(utf8);
        m_harness.advance(0.8);
    }
    void choose(long section, int32_t index)
    {
        SearchFilterObject* filter = editor->searchBar()->searchTypeViewController().filter(section);
        ASSERT_TRUE(filter);
        filter->selectedIndex = index;
        NotificationCenter::Default().Post(SearchBarView::kSearchFilterChanged());
        m_harness.advance(0.05);
    }
    // The selection's glyph offsets.
    std::pair<int64_t, int64_t> selection()
    {
        DocumentRange& range = editor->pageView()->documentInfo()->GetSelectionRange();
        return { range.GetStart()->GetGlyphOffset(), range.GetEnd()->GetGlyphOffset() };
    }
    void caret(uint32_t at)
    {
        Ref<DocumentRange> range = DocumentRange::Create(document().GetDocumentContent(), int32_t(at), int32_t(at));
        editor->pageView()->documentInfo()->SetSelectionRange(*range);
        editor->pageView()->setCursorPosition(editor->pageView()->documentInfo()->GetSelectionRange(), true, true);
    }
    bool undo()
    {
        OfficeUndoManager& manager = *document().GetUndoManager();
        manager.StopTethering(nullptr);
        Ref<DocumentUndoCookie> cookie = DocumentUndoCookie::Create();
        const bool done = manager.Undo(cookie.get());
        manager.StartTethering();
        return done;
    }
    void post(const String& name)
    {
        NotificationCenter::Default().Post(name);
        m_harness.advance(0.05);
    }

    Ref<DocumentViewController> editor = DocumentViewController::init();

private:
    UITestHarness m_harness;
};

TEST(DocumentFind, ControlFOpensTheBarWithItsOptionsAndEscapeHidesIt)
{
    for (const bool pad : { true, false }) {
        Screen screen = Screen::OfText(pad, u"one two");
        ASSERT_TRUE(screen.loaded());
        EXPECT_FALSE(screen.editor->searchBar());
        screen.harness().pressKey("f", kUIKeyModifierControl);
        SearchBarView* bar = screen.editor->searchBar();
        ASSERT_TRUE(bar) << pad;
        EXPECT_EQ(bar->tag(), DocumentViewController::kSearchBarTag);
        EXPECT_EQ(screen.editor->view()->viewWithTag(DocumentViewController::kSearchBarTag), bar);
        SearchFilterObject* casing = bar->searchTypeViewController().filter(0);
        SearchFilterObject* type = bar->searchTypeViewController().filter(1);
        ASSERT_TRUE(casing && type);
        EXPECT_EQ(casing->items.size(), 2u);
        EXPECT_EQ(type->items.size(), 4u);
        EXPECT_EQ(type->items[3], u"Whole Word");
        EXPECT_EQ(casing->selectedIndex, 0);
        EXPECT_TRUE(bar->searchTextField().isFirstResponder());
        // Escape in the find field ends the search and removes the bar.
        screen.harness().pressKey("Escape");
        screen.harness().advance(0.5);
        EXPECT_FALSE(screen.editor->searchBar()) << pad;
        // Escape from the editor's keys does the same.
        screen.harness().pressKey("f", kUIKeyModifierControl);
        ASSERT_TRUE(screen.editor->searchBar());
        EXPECT_TRUE(screen.editor->editorCloseFindBar());
        screen.harness().advance(0.5);
        EXPECT_FALSE(screen.editor->searchBar()) << pad;
        EXPECT_FALSE(screen.editor->editorCloseFindBar());
    }
}

TEST(DocumentFind, NextAndPreviousGoRoundThroughTheFilteredMatches)
{
    Screen screen = Screen::OfText(true, u"The theme of the\rthesis: the end");
    ASSERT_TRUE(screen.loaded());
    screen.find("the");
    // Nothing selected before the timer ran out would leave no match.
    ASSERT_TRUE(screen.editor->currentSearchResult());
    const std::vector<int64_t> all { 0, 4, 13, 17, 25 };
    EXPECT_EQ(screen.selection(), std::make_pair(int64_t(0), int64_t(3)));
    for (size_t i = 1; i <= all.size(); ++i) {
        screen.post(SearchBarView::kSearchNext());
        EXPECT_EQ(screen.selection().first, all[i % all.size()]) << i;
    }
    // Previous on the first starts over at the first.
    screen.post(SearchBarView::kSearchPrevious());
    EXPECT_EQ(screen.selection().first, 0);
    screen.post(SearchBarView::kSearchNext());
    screen.post(SearchBarView::kSearchNext());
    screen.post(SearchBarView::kSearchPrevious());
    EXPECT_EQ(screen.selection().first, 4);
    // Case sensitive and whole word: the "the" of "of the" and "the end".
    screen.choose(0, 1);
    screen.choose(1, DocumentSearchFilter::kWholeWord);
    EXPECT_EQ(screen.selection(), std::make_pair(int64_t(13), int64_t(16)));
    screen.post(SearchBarView::kSearchNext());
    EXPECT_EQ(screen.selection().first, 25);
    screen.post(SearchBarView::kSearchNext());
    EXPECT_EQ(screen.selection().first, 13);
    // Return in the find field goes on to the next match.
    screen.harness().pressKey("Return");
    screen.harness().advance(0.05);
    EXPECT_EQ(screen.selection().first, 25);
    ASSERT_TRUE(screen.editor->searchBar());
    EXPECT_TRUE(screen.editor->searchBar()->searchTextField().isFirstResponder());
}

TEST(DocumentFind, ReplaceAllIsOneStepAndReportsItsCount)
{
    for (const bool pad : { true, false }) {
        Screen screen = Screen::OfText(pad, u"a a a");
        ASSERT_TRUE(screen.loaded());
        const std::u16string before = screen.text();
        screen.find("a");
        screen.editor->searchBar()->replaceTextField().setText(u"bb");
        screen.post(SearchBarView::kReplaceAll());
        EXPECT_EQ(screen.text(), u"bb bb bb\r");
        EXPECT_EQ(screen.editor->lastReplaceAllCount(), 3u);
        const auto& alerts = screen.harness().alerts();
        ASSERT_FALSE(alerts.empty());
        EXPECT_EQ(alerts.back()->title(), "Done");
        EXPECT_EQ(alerts.back()->message(), "Replaced 3 items");
        EXPECT_TRUE(screen.harness().tapAlertButton("OK"));
        EXPECT_FALSE(screen.editor->currentSearchResult());
        EXPECT_TRUE(screen.editor->IsDirty());
        // One undo brings the whole text back.
        EXPECT_TRUE(screen.undo());
        EXPECT_EQ(screen.text(), before) << pad;
    }
}

TEST(DocumentFind, ReplaceAllOfAStringItsReplacementHoldsEnds)
{
    Screen screen = Screen::OfText(true, u"a ba a");
    ASSERT_TRUE(screen.loaded());
    screen.find("a");
    screen.editor->searchBar()->replaceTextField().setText(u"aa");
    screen.post(SearchBarView::kReplaceAll());
    EXPECT_EQ(screen.text(), u"aa baa aa\r");
    EXPECT_EQ(screen.editor->lastReplaceAllCount(), 3u);
}

TEST(DocumentFind, ReplaceTakesTheFirstMatchFromTheCaretAndShowsTheNext)
{
    Screen screen = Screen::OfText(true, u"cat cat cat cat");
    ASSERT_TRUE(screen.loaded());
    screen.find("cat");
    screen.editor->searchBar()->replaceTextField().setText(u"dog!");
    // The caret in the second "cat" (its start, less the search's length,
    // lies before it): the second is replaced.
    screen.caret(5);
    screen.post(SearchBarView::kReplaceNext());
    EXPECT_EQ(screen.text(), u"cat dog! cat cat\r");
    // The following match, in the changed text, is selected and current.
    EXPECT_EQ(screen.selection(), std::make_pair(int64_t(9), int64_t(12)));
    ASSERT_TRUE(screen.editor->currentSearchResult());
    // Next walks the changed text: the last, then round to the first.
    screen.post(SearchBarView::kSearchNext());
    EXPECT_EQ(screen.selection(), std::make_pair(int64_t(13), int64_t(16)));
    screen.post(SearchBarView::kSearchNext());
    EXPECT_EQ(screen.selection(), std::make_pair(int64_t(0), int64_t(3)));
    // The selected match (caret at its end) is the one replaced.
    screen.caret(12);
    screen.post(SearchBarView::kReplaceNext());
    EXPECT_EQ(screen.text(), u"cat dog! dog! cat\r");
    EXPECT_EQ(screen.selection().first, 14);
    // Each Replace undoes alone.
    EXPECT_TRUE(screen.undo());
    EXPECT_EQ(screen.text(), u"cat dog! cat cat\r");
}

TEST(DocumentFind, NothingChangesWithoutAQualifyingMatch)
{
    Screen screen = Screen::OfText(true, u"cats cats");
    ASSERT_TRUE(screen.loaded());
    screen.caret(2);
    screen.harness().pressKey("f", kUIKeyModifierControl);
    ASSERT_TRUE(screen.editor->searchBar());
    screen.choose(1, DocumentSearchFilter::kWholeWord);
    screen.find("cat");
    EXPECT_FALSE(screen.editor->currentSearchResult());
    EXPECT_EQ(screen.selection(), std::make_pair(int64_t(2), int64_t(2)));
    const size_t alerts = screen.harness().alerts().size();
    const uint32_t steps = screen.document().GetUndoManager()->GetUndoListLength();
    screen.editor->searchBar()->replaceTextField().setText(u"x");
    screen.post(SearchBarView::kReplaceNext());
    screen.post(SearchBarView::kReplaceAll());
    EXPECT_EQ(screen.text(), u"cats cats\r");
    EXPECT_EQ(screen.harness().alerts().size(), alerts);
    EXPECT_EQ(screen.document().GetUndoManager()->GetUndoListLength(), steps);
}

TEST(DocumentFind, HostileSearchStringsAndStaleMatches)
{
    Screen screen = Screen::OfText(true,
        U("stra\xc3\x9f"
          "e \xf0\x9f\x98\x80 x\ty end"));
    ASSERT_TRUE(screen.loaded());
    const std::u16string before = screen.text();
    screen.harness().pressKey("f", kUIKeyModifierControl);
    SearchBarView* bar = screen.editor->searchBar();
    ASSERT_TRUE(bar);
    UITextField& field = bar->searchTextField();
    // Empty, a surrogate pair, a tab, a string whose upper case is longer,
    // a megabyte: no crash, matches only where the text is.
    const struct {
        std::u16string text;
        bool found;
    } searches[] = {
        { u"", false },
        { U("\xf0\x9f\x98\x80"), true },
        { u"x\ty", true },
        { U("STRA\xc3\x9f"), true },
        { std::u16string(1 << 20, u'e'), false },
        { u"end\r", false },
    };
    for (const auto& s : searches) {
        field.setText(s.text);
        screen.post(SearchBarView::kBeginSearch());
        EXPECT_EQ(bool(screen.editor->currentSearchResult()), s.found) << String::Create(s.text.substr(0, 8))->UTF8();
        screen.post(SearchBarView::kSearchNext());
        screen.post(SearchBarView::kSearchPrevious());
        EXPECT_EQ(screen.text(), before);
    }
    // A match kept over an edit that shortened the text: Next clamps.
    field.setText(u"end");
    screen.post(SearchBarView::kBeginSearch());
    ASSERT_TRUE(screen.editor->currentSearchResult());
    Ref<DocumentRange> all = DocumentRange::Create(screen.document().GetDocumentContent(), 0, 10);
    screen.editor->pageView()->ReplaceTextInRange(*all, u"");
    screen.post(SearchBarView::kSearchNext());
    screen.post(SearchBarView::kSearchPrevious());
    screen.editor->ViewSearchResult(screen.editor->currentSearchResult());
    const auto [start, end] = screen.selection();
    EXPECT_LE(end, int64_t(screen.document().GetGlyphLength()));
    EXPECT_LE(start, end);
}

TEST(DocumentFind, ReadOnlyScreenFindsButNeverReplaces)
{
    Screen screen = Screen::OfText(true, u"a a");
    ASSERT_TRUE(screen.loaded());
    screen.editor->readOnly = true;
    screen.find("a");
    ASSERT_TRUE(screen.editor->currentSearchResult());
    screen.editor->searchBar()->replaceTextField().setText(u"b");
    screen.post(SearchBarView::kReplaceNext());
    screen.post(SearchBarView::kReplaceAll());
    EXPECT_EQ(screen.text(), u"a a\r");
}

// A corpus document: every match of a word, next through all of them.
TEST(DocumentFind, CorpusDocumentNextVisitsEveryEngineMatch)
{
    const std::filesystem::path file = test::CorpusRoot() / "generated/gen-docx-pydocx-sections.docx";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "corpus absent";
    Screen screen(true, [file] {
        DocumentService::OpenRequest request;
        request.name = file.string();
        request.password = [] { return RefPtr<String>(); };
        return DocumentService::OpenFile(file.string(), request);
    });
    ASSERT_TRUE(screen.loaded());
    screen.find("paragraph");
    RefPtr<DocSearchResults> results = screen.document().Search(String::Create(u"paragraph").get());
    ASSERT_TRUE(results);
    const std::vector<uint32_t> starts
        = Starts(screen.document(), u"paragraph", { true, DocumentSearchFilter::kWholeWord });
    ASSERT_GT(starts.size(), 3u);
    screen.choose(0, 1);
    screen.choose(1, DocumentSearchFilter::kWholeWord);
    for (size_t i = 0; i <= starts.size(); ++i) {
        EXPECT_EQ(screen.selection().first, int64_t(starts[i % starts.size()])) << i;
        screen.post(SearchBarView::kSearchNext());
    }
}

// Matches inside a table's cells: found, stepped through and replaced.
TEST(DocumentFind, MatchesInTableCells)
{
    const std::filesystem::path file = test::CorpusRoot() / "poi/document/Bug54771a.docx";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "corpus absent";
    Screen screen(true, [file] {
        DocumentService::OpenRequest request;
        request.name = file.string();
        request.password = [] { return RefPtr<String>(); };
        return DocumentService::OpenFile(file.string(), request);
    });
    ASSERT_TRUE(screen.loaded());
    const std::u16string before = screen.text();
    const std::vector<uint32_t> starts = Starts(screen.document(), u"Test", { true, DocumentSearchFilter::kWholeWord });
    ASSERT_EQ(starts.size(), 3u);
    screen.find("Test");
    screen.choose(0, 1);
    screen.choose(1, DocumentSearchFilter::kWholeWord);
    for (size_t i = 0; i <= starts.size(); ++i) {
        EXPECT_EQ(screen.selection().first, int64_t(starts[i % starts.size()])) << i;
        screen.post(SearchBarView::kSearchNext());
    }
    screen.editor->searchBar()->replaceTextField().setText(u"Exam");
    screen.post(SearchBarView::kReplaceAll());
    EXPECT_EQ(screen.editor->lastReplaceAllCount(), 3u);
    const std::u16string after = screen.text();
    EXPECT_EQ(after.find(u"Test"), std::u16string::npos);
    EXPECT_NE(after.find(u"Exam Subtitle"), std::u16string::npos);
    EXPECT_TRUE(screen.undo());
    EXPECT_EQ(screen.text(), before);
}

} // namespace
} // namespace kelmo
