// The paragraph style panel over a corpus DOCX in its page view: a word, a
// paragraph and a three-paragraph range selected in turn, the Style page
// sets size 14, bold, italic, underline, a text and a highlight colour and
// the font "Liberation Serif"; the List page a bullet list, a numbered one,
// none, then two indents; the Layout page centring, line spacing 1.5,
// 6 points above, 12 below and two columns. The document is saved after
// each page and check_paragraph_panels.py reads each file with python-docx
// and lxml against the source. Each change is also undone on its own: one
// undo step gives back the document's body as it was saved before it.

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/UI/Choosers/FillColorViewController.h"
#include "App/Classes/UI/Choosers/PanelHost.h"
#include "App/Classes/UI/Choosers/ParagraphLayoutView.h"
#include "App/Classes/UI/Choosers/ParagraphListView.h"
#include "App/Classes/UI/Choosers/ParagraphStyleView.h"
#include "App/Classes/UI/Choosers/ParagraphStyleViewController.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "App/Controls/ControlsTestSupport.h"
#include "App/Controls/ParagraphPanelTaps.h"
#include "CorpusSupport.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace kelmo {
namespace paragraph_panels_documents_test {

// Paths are relative to test::CorpusRoot(). The first entry carries more than the others: the
// undo, read-only and golden tests all open kFiles[0], so reordering the list changes which
// document they run on and which page the golden pictures must match. EachPageSavedAndReadBack is
// the test that goes through the whole list.
const char* const kFiles[] = { "generated/gen-docx-pydocx-sections.docx", "poi/document/SampleDoc.docx",
    "poi/document/IllustrativeCases.docx" };
// These strings do three jobs: select() matches on them, the saved file names contain them and the
// checker gets them in the table. select() compares with "word" and "paragraphs" and treats any
// other string as a single paragraph, so a new kind needs its own branch there.
const char* const kKinds[] = { "word", "paragraph", "paragraphs" };

// Makes the directory when it is missing and leaves an existing one as it is, so the tests can
// call it in any order or alone. Files from an earlier run stay until one of the same name is
// written over them.
std::filesystem::path Out()
{
    const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / "app-choosers" / "paragraph-panels";
    std::filesystem::create_directories(out);
    return out;
}

// Each break is one position long and belongs to no paragraph. A "\r\n" pair would therefore count
// as two breaks with an empty paragraph between them.
bool IsBreak(char16_t c)
{
    return c == u'\r' || c == u'\n' || c == 0x2029;
}

std::string UTF8(std::u16string_view text)
{
    return String::Create(text)->UTF8();
}

// JSON string of UTF-8 text (the checker reads the table with json).
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\')
            out += '\\', out += char(c);
        else if (c < 0x20) {
            // A backslash, a u, four hex digits and the closing zero take 7 of the 8 bytes.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else
            out += char(c);
    }
    return out + "\"";
}

// One document open in a window, with its page view on the left and the style panel on the right.
// The order of calls is open(), select(), then page() and the changes; open() fills the pointers
// the rest use without checking. The panel has the page view as its delegate, so a tap on a
// control edits whatever the view has selected at that moment. The harness is declared first and
// so destroyed last, after the views that were put into its window.
struct Session {
    UITestHarness harness { UIScreenProfile::Tablet() };
    RefPtr<Document1> document;
    RefPtr<CoreTextScrollView> view;
    RefPtr<ParagraphStyleViewController> panel;
    RefPtr<TintedNavigationController> navigation;
    // Built on a plain pointer to the view; being declared after the view, it is destroyed before
    // it. The undo test undoes through it.
    std::unique_ptr<PanelHost> host;
    // The document's whole text in UTF-16, read once by open(). select() uses indices into it
    // directly as document positions, which holds as long as nothing inserts or removes text.
    std::u16string all;
    // What was selected: the word, or the paragraphs' texts.
    std::vector<std::string> selected;

    // This also runs when open() has failed early, in which case navigation is still null. The
    // members are released only after this body, so whatever the harness runs during the last
    // second still finds the document, the view and the panel alive.
    ~Session()
    {
        if (navigation)
            navigation->view()->removeFromSuperview();
        harness.advance(1);
    }

    // Returns false before any view is made when the file cannot be read or gives no document
    // content. The caller has to stop then, as view and panel are null.
    bool open(const char* name)
    {
        RefPtr<Data> bytes = FileManager::ReadFileData((test::CorpusRoot() / name).string(), uint64_t(1) << 26);
        document = bytes ? controls_test::ReadDOCX(*bytes) : nullptr;
        if (!document || !document->GetDocumentContent())
            return false;
        view = DocumentScreens::pageView(*document, { .frame = { 0, 0, 448, 1024 }, .parent = &harness.window() });
        host = std::make_unique<PanelHost>(*document, view.get(), false);
        // The range from 0 to the glyph length takes in the whole document, so index 0 of the text
        // is position 0 of the document.
        const int32_t length = static_cast<int32_t>(document->GetGlyphLength());
        all = std::u16string(view->documentInfo()
                                 ->textFromSelection(*DocumentRange::Create(document->GetDocumentContent(), 0, length))
                                 ->View());
        panel = ParagraphStyleViewController::initWithParagraphStyleDelegate(*view);
        // styleChanges() taps the character style buttons and layoutChanges() the column control.
        // Both are asked for here, before the panel's view is put into the window.
        panel->SetCharacterStyleButtonsShowState(true);
        panel->SetShowColumnCountInLayoutPage(true);
        navigation = TintedNavigationController::controllerWithRootViewController(*panel);
        // The panel starts at x 448, where the page view's 448-point width ends, so the two lie
        // side by side and a tap meant for one does not land on the other.
        navigation->view()->setFrame({ 448, 0, 320, 1024 });
        harness.window().addSubview(*navigation->view());
        harness.advance(0.5);
        return true;
    }

    // [start, end) of the first paragraph holding a word of three letters
    // or more, and its next two paragraphs.
    bool select(const std::string& kind)
    {
        // Walks the text one paragraph at a time and takes the first that fits: [start, end) is
        // the paragraph and end is the index of its break, or the text's length for the last one.
        // All three kinds need a word in the first paragraph, so "word" and "paragraph" pick the
        // same paragraph.
        size_t start = 0;
        while (start < all.size()) {
            size_t end = start;
            while (end < all.size() && !IsBreak(all[end]))
                ++end;
            const std::u16string_view paragraph(all.data() + start, end - start);
            size_t letters = 0, wordAt = std::u16string::npos, wordLength = 0;
            // The loop runs one step past the last character, so that a word ending the paragraph
            // is closed too. In "Hi, World" the comma ends a run of 2 letters, which is too short;
            // the run of 5 ends at i = 9 and gives wordAt = 9 - 5 = 4.
            for (size_t i = 0; i <= paragraph.size(); ++i) {
                // Only unaccented Latin letters count. "naïve" is seen as "na" and "ve", neither
                // of them long enough, and the search goes on.
                const bool letter = i < paragraph.size()
                    && ((paragraph[i] >= u'a' && paragraph[i] <= u'z')
                        || (paragraph[i] >= u'A' && paragraph[i] <= u'Z'));
                if (letter) {
                    ++letters;
                    continue;
                }
                if (letters >= 3) {
                    wordAt = i - letters;
                    wordLength = letters;
                    break;
                }
                letters = 0;
            }
            bool threeWithText = true;
            if (kind == "paragraphs") {
                // Looks ahead without selecting anything: both following paragraphs must exist and
                // hold at least one character. In "One\rTwo\rSix" end is 3, the second paragraph
                // is [4, 7) and the third [8, 11). If the text stops at the first or second
                // paragraph, at has reached all.size() and the paragraph is refused.
                size_t at = end;
                for (int more = 0; more < 2 && threeWithText; ++more) {
                    size_t next = at + 1, nextEnd = at + 1;
                    while (nextEnd < all.size() && !IsBreak(all[nextEnd]))
                        ++nextEnd;
                    threeWithText = at < all.size() && nextEnd > next;
                    at = nextEnd;
                }
            }
            if (wordAt != std::u16string::npos && threeWithText) {
                // The range excludes its end, so the break after the last selected paragraph stays
                // outside the selection.
                size_t from = start, to = end;
                // Drops the texts of an earlier call, so selected always describes the current
                // selection.
                selected.clear();
                if (kind == "word") {
                    from = start + wordAt;
                    to = from + wordLength;
                    selected.push_back(UTF8(all.substr(from, wordLength)));
                } else {
                    selected.push_back(UTF8(paragraph));
                    // Goes over the same two paragraphs again, now keeping their texts and moving
                    // the end of the range. For "One\rTwo\rSix" the selection grows from [0, 3) to
                    // [0, 7) and then [0, 11), breaks between paragraphs included.
                    for (int more = kind == "paragraphs" ? 2 : 0; more > 0 && to < all.size(); --more) {
                        size_t next = to + 1;
                        size_t nextEnd = next;
                        while (nextEnd < all.size() && !IsBreak(all[nextEnd]))
                            ++nextEnd;
                        selected.push_back(UTF8(std::u16string_view(all.data() + next, nextEnd - next)));
                        to = nextEnd;
                    }
                }
                Ref<DocumentRange> range
                    = DocumentRange::Create(document->GetDocumentContent(), int32_t(from), int32_t(to));
                view->documentInfo()->SetSelectionRange(*range);
                return true;
            }
            // Steps over the break. After a last paragraph without a break start becomes
            // all.size() + 1, which still ends the outer loop because it tests with less-than.
            start = end + 1;
        }
        // No paragraph fits the kind. The view's selection and selected are left as they were.
        return false;
    }

    // Index 0 is the Style page, 1 the List page and 2 the Layout page. Callers go to the page
    // before they fetch its view and tap its controls, and the half second lets the switch finish
    // first.
    void page(long index)
    {
        panel->setSelectedPageIndex(index);
        panel->switchToViewAtIndex(index);
        harness.advance(0.5);
    }
    void tapSegment(UISegmentedControl& control, size_t index) { paragraph_taps::TapSegment(harness, control, index); }
    void tapRow(UITableView& table, UIIndexPath path) { paragraph_taps::TapRow(harness, table, path); }
    void stepTo(NumberUpDownView& control, double target) { paragraph_taps::StepTo(harness, control, target); }
    // Section 1 is the text colour and section 2 the highlight. The row is really tapped, but no
    // swatch is: the colour is written into the pushed chooser's fill and the style view is then
    // told of it, as the chooser itself would tell it. The ASSERT leaves only this helper; the
    // failure is recorded and the caller carries on with its next line.
    void pickColour(long section, uint32_t colour)
    {
        ParagraphStyleView& style = *panel->styleView();
        tapRow(style, { section, 0 });
        auto* page = dynamic_cast<FillColorViewController*>(style.pushedPage());
        ASSERT_TRUE(page);
        KelmoFillStyle* fill = page->GetFillStyle();
        fill->SetFillType_(KelmoFillStyle::kFillSolid);
        QuvAdaptors::setColorWithOpacity(*fill, colour);
        style.propertiesChangedInPageableFillChooserView(*page->chooserView());
        // Without the pop the chooser would still cover the Style page and the next row tap would
        // miss its table. No animation is used, so there is no transition to wait for.
        navigation->popViewControllerAnimated(false);
        harness.advance(0.5);
    }
    // Finds the row by comparing the whole family name and selects it by index, so the result does
    // not depend on where the font stands in the list or whether its row is scrolled into view.
    // Unlike pickColour() it does not pop the page itself.
    void pickFont(const std::string& family)
    {
        ParagraphStyleView& style = *panel->styleView();
        tapRow(style, { 3, 0 });
        auto* page = dynamic_cast<GenericChooserViewController*>(style.pushedPage());
        ASSERT_TRUE(page);
        for (size_t row = 0; row < page->selections().size(); ++row) {
            if (page->selections()[row]->desc().UTF8() == family) {
                page->selectRow({ 0, long(row) });
                harness.advance(0.5);
                return;
            }
        }
        FAIL() << "no row " << family;
    }
    // Writes the document as it is now, with every change made so far. A failed save is reported
    // here, before a file is created that the checker would then read.
    void save(const std::filesystem::path& path)
    {
        RefPtr<Data> bytes = controls_test::SaveDOCX(*document);
        ASSERT_TRUE(bytes);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->Bytes()), static_cast<std::streamsize>(bytes->Length()));
        ASSERT_TRUE(static_cast<bool>(out));
    }

    void styleChanges()
    {
        page(0);
        ParagraphStyleView& style = *panel->styleView();
        ASSERT_TRUE(style.fontSizeSelectorView());
        stepTo(*style.fontSizeSelectorView(), 14);
        // The traits are 0 bold, 1 italic and 2 underline, the same order as the button segments.
        // The state is read from the view just before each tap.
        for (size_t trait = 0; trait < 3; ++trait) {
            const int32_t on = trait == 0 ? view->boldFromInsertionPoint()
                : trait == 1              ? view->italicFromInsertionPoint()
                                          : view->underlineFromInsertionPoint();
            // A trait that already reads 1 is left alone, as a tap could switch it off; any other
            // value gets the tap. This way the whole selection ends up bold, italic and underlined
            // whatever the source document had.
            if (on != 1) {
                ASSERT_TRUE(style.characterStyleButtons());
                tapSegment(*style.characterStyleButtons(), trait);
            }
        }
        pickColour(1, 0xC00000FF);
        pickColour(2, 0xFFFF00FF);
        pickFont("Liberation Serif");
    }
    void layoutChanges()
    {
        page(2);
        ParagraphLayoutView& layout = *panel->layoutView();
        ASSERT_TRUE(layout.alignmentControl() && layout.lineSpacingSelector() && layout.columnCountControl());
        // Segments count from 0: index 1 is centred here, and index 1 of the column control below
        // is two columns.
        tapSegment(*layout.alignmentControl(), 1);
        stepTo(*layout.lineSpacingSelector(), 1.5);
        stepTo(*layout.spaceAboveSelector(), 6);
        stepTo(*layout.spaceBelowSelector(), 12);
        tapSegment(*layout.columnCountControl(), 1);
    }
};

TEST(ParagraphPanelsOnDocuments, EachPageSavedAndReadBack)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    const std::filesystem::path out = Out();
    std::ofstream table(out / "cases.tsv");
    for (const char* file : kFiles) {
        for (const char* kind : kKinds) {
            SCOPED_TRACE(std::string(file) + " " + kind);
            // A new session for each file and kind, so a selection never meets changes made for
            // another. Within one session the saves build on each other: the "layout" file also
            // carries the style changes and the indents. With 3 files, 3 kinds and 5 saves the
            // table gets 45 rows.
            Session session;
            ASSERT_TRUE(session.open(file));
            ASSERT_TRUE(session.select(kind));
            // "poi/document/SampleDoc.docx" with the kind "word" gives the stem "SampleDoc-word"
            // and a first file "SampleDoc-word-style.docx".
            const std::string stem = std::filesystem::path(file).stem().string() + "-" + kind;
            // Built as a JSON array. The size is 1 while only the bracket is there, so the first
            // text gets no comma and each later one does: ["One","Two"].
            std::string texts = "[";
            for (const std::string& text : session.selected)
                texts += (texts.size() > 1 ? "," : "") + Quoted(text);
            texts += "]";
            auto saved = [&](const char* step) {
                const std::string name = stem + "-" + step + ".docx";
                session.save(out / name);
                table << name << '\t' << (test::CorpusRoot() / file).string() << '\t' << kind << '\t' << step << '\t'
                      << texts << '\n';
            };
            session.styleChanges();
            saved("style");
            session.page(1);
            ParagraphListView& list = *session.panel->listView();
            // In section 0 row 0 is no list, row 1 bullets and row 2 numbers.
            session.tapRow(list, { 0, 1 });
            saved("bullet");
            session.tapRow(list, { 0, 2 });
            saved("numbered");
            // The numbering is taken off first, so the two indent taps act on paragraphs without a
            // list.
            session.tapRow(list, { 0, 0 });
            ASSERT_TRUE(list.indentButtons());
            session.tapSegment(*list.indentButtons(), 1);
            session.tapSegment(*list.indentButtons(), 1);
            saved("indent");
            session.layoutChanges();
            saved("layout");
        }
    }
    // Closing writes out the buffered rows. The script opens the table as a separate process and
    // would otherwise find it short or empty.
    table.close();
    const std::filesystem::path script
        = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "Controls" / "check_paragraph_panels.py";
    const std::string command = "/usr/bin/python3 " + script.string() + " cases " + out.string();
    const int status = std::system(command.c_str());
    // system() returns a wait status, not an exit code, so it must first be known that the process
    // ended by itself. A shell that was killed or never started fails here.
    ASSERT_TRUE(WIFEXITED(status));
    // 77 is the script's way of saying that a Python module is missing, so the test is skipped,
    // not failed. All saves and checks above have been made by then, and a failure among them
    // still counts.
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "python-docx or lxml is not installed";
    EXPECT_EQ(WEXITSTATUS(status), 0) << command;
}

// One undo after each change gives back the body saved before it, each
// change made on the document as opened.
TEST(ParagraphPanelsOnDocuments, EachChangeIsOneUndoStep)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    const std::filesystem::path out = Out();
    std::ofstream table(out / "undo.tsv");
    // name goes into the three file names and the table; page is the panel page that make expects
    // to find open.
    struct Change {
        const char* name;
        long page;
        std::function<void(Session&)> make;
    };
    // A single step, not stepTo(), which may have to press several times to reach its value and
    // would then no longer be one change.
    auto step = [](Session& session, NumberUpDownView* control) {
        ASSERT_TRUE(control);
        paragraph_taps::Step(session.harness, *control, true);
    };
    // The page's view is looked up when a change runs, because each change gets its own session
    // and so its own panel.
    auto style = [](Session& session) -> ParagraphStyleView& { return *session.panel->styleView(); };
    auto list = [](Session& session) -> ParagraphListView& { return *session.panel->listView(); };
    auto layout = [](Session& session) -> ParagraphLayoutView& { return *session.panel->layoutView(); };
    // The functions hold step, style, list and layout by reference, so this table must not outlive
    // the test body.
    const std::vector<Change> changes {
        { "size", 0, [&](Session& s) { step(s, style(s).fontSizeSelectorView()); } },
        { "bold", 0, [&](Session& s) { s.tapSegment(*style(s).characterStyleButtons(), 0); } },
        { "italic", 0, [&](Session& s) { s.tapSegment(*style(s).characterStyleButtons(), 1); } },
        { "underline", 0, [&](Session& s) { s.tapSegment(*style(s).characterStyleButtons(), 2); } },
        { "text-colour", 0, [&](Session& s) { s.pickColour(1, 0x0070C0FF); } },
        { "highlight", 0, [&](Session& s) { s.pickColour(2, 0x00FF00FF); } },
        { "font", 0, [&](Session& s) { s.pickFont("Liberation Serif"); } },
        { "bullet", 1,
            [&](Session& s) {
                s.tapRow(list(s), { 0, 1 });
            } },
        { "numbered", 1,
            [&](Session& s) {
                s.tapRow(list(s), { 0, 2 });
            } },
        { "indent", 1, [&](Session& s) { s.tapSegment(*list(s).indentButtons(), 1); } },
        { "centre", 2, [&](Session& s) { s.tapSegment(*layout(s).alignmentControl(), 1); } },
        { "spacing", 2, [&](Session& s) { step(s, layout(s).lineSpacingSelector()); } },
        { "above", 2, [&](Session& s) { step(s, layout(s).spaceAboveSelector()); } },
        { "below", 2, [&](Session& s) { step(s, layout(s).spaceBelowSelector()); } },
        { "columns", 2, [&](Session& s) { s.tapSegment(*layout(s).columnCountControl(), 2); } },
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // A new session starts with nothing to undo. The check at the end of the loop relies on
        // that: any entry left after one undo must come from the change itself.
        Session session;
        ASSERT_TRUE(session.open(kFiles[0]));
        ASSERT_TRUE(session.select("paragraphs"));
        session.page(change.page);
        const std::string before = std::string("undo-") + change.name + "-before.docx";
        const std::string changed = std::string("undo-") + change.name + "-changed.docx";
        const std::string undone = std::string("undo-") + change.name + "-undone.docx";
        // Saved after the selection and the page switch, so the change is all that lies between
        // this file and the next.
        session.save(out / before);
        change.make(session);
        session.save(out / changed);
        // Undone through the panel host, and the file is saved only after the harness has moved on
        // a little.
        ASSERT_TRUE(session.host->undo());
        session.harness.advance(0.2);
        session.save(out / undone);
        // Nothing further to undo: the change was one step.
        EXPECT_FALSE(session.document->GetUndoManager()->CanUndo());
        table << change.name << '\t' << before << '\t' << changed << '\t' << undone << '\n';
    }
    table.close();
    const std::filesystem::path script
        = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "Controls" / "check_paragraph_panels.py";
    // The first argument picks the script's mode: "undo" for the triples written here, "cases" for
    // the other test's table.
    const std::string command = "/usr/bin/python3 " + script.string() + " undo " + out.string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "lxml is not installed";
    EXPECT_EQ(WEXITSTATUS(status), 0) << command;
}

// A read-only page view refuses every change: the saved body is the
// source's.
TEST(ParagraphPanelsOnDocuments, ReadOnlyViewChangesNothing)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    Session session;
    ASSERT_TRUE(session.open(kFiles[0]));
    ASSERT_TRUE(session.select("paragraphs"));
    // Set after the panel has been built and the text selected, so the panel shows its usual
    // controls and the taps below go the same way as in the other tests.
    session.view->readOnly = true;
    // Both sides of the comparison come from our own writer, not from the source file, so the
    // bytes can be compared directly. This needs the writer to give the same bytes for an
    // unchanged document.
    RefPtr<Data> before = controls_test::SaveDOCX(*session.document);
    session.styleChanges();
    session.page(1);
    session.tapRow(*session.panel->listView(), { 0, 1 });
    session.tapSegment(*session.panel->listView()->indentButtons(), 1);
    session.layoutChanges();
    RefPtr<Data> after = controls_test::SaveDOCX(*session.document);
    ASSERT_TRUE(before && after);
    EXPECT_TRUE(before->Equals(*after));
    // Catches more than the bytes do: a change that was made and taken back would leave the file
    // equal but an entry to undo.
    EXPECT_FALSE(session.document->GetUndoManager()->CanUndo());
}

// The page as the page view draws it before and after each page's changes
// (a three-paragraph selection), against golden pictures.
TEST(ParagraphPanelsOnDocuments, PageGoldensBeforeAndAfter)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    Session session;
    ASSERT_TRUE(session.open(kFiles[0]));
    ASSERT_TRUE(session.select("paragraphs"));
    // The four pictures follow one session, so each shows the changes of those before it; the
    // layout picture still has the bullets. A difference in an early step therefore shows in the
    // later pictures too.
    controls_test::ExpectGolden(session.harness, "paragraph-document-before", "app-choosers/paragraph-panels");
    session.styleChanges();
    // styleChanges() ends with pickFont(), which does not pop its chooser, so the Style page is
    // asked for again before the picture is taken.
    session.page(0);
    controls_test::ExpectGolden(session.harness, "paragraph-document-style", "app-choosers/paragraph-panels");
    session.page(1);
    session.tapRow(*session.panel->listView(), { 0, 1 });
    controls_test::ExpectGolden(session.harness, "paragraph-document-bullets", "app-choosers/paragraph-panels");
    session.layoutChanges();
    controls_test::ExpectGolden(session.harness, "paragraph-document-layout", "app-choosers/paragraph-panels");
}

// A selection across tables (the whole of a document with eight): every
// page's changes are taken and the saved file still opens in python-docx
// with every paragraph's text.
TEST(ParagraphPanelsOnDocuments, SelectionAcrossTables)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    Session session;
    ASSERT_TRUE(session.open("poi/document/IllustrativeCases.docx"));
    // select() is not used here, so session.selected stays empty and the check below compares the
    // saved file with its source instead.
    session.view->SelectDocument();
    session.styleChanges();
    session.page(1);
    session.tapRow(*session.panel->listView(), { 0, 2 });
    session.tapSegment(*session.panel->listView()->indentButtons(), 1);
    session.layoutChanges();
    const std::filesystem::path saved = Out() / "across-tables.docx";
    session.save(saved);
    // The first argument is the saved file and the second its source. The exit code is 0 only when
    // the paragraph texts are the same in the same order and the number of tables is unchanged.
    const std::string command = "/usr/bin/python3 -c \"import sys, docx; a = docx.Document(sys.argv[1]); "
                                "b = docx.Document(sys.argv[2]); "
                                "sys.exit(0 if [p.text for p in a.paragraphs] == [p.text for p in b.paragraphs] "
                                "and len(a.tables) == len(b.tables) else 1)\" "
        + saved.string() + " " + (test::CorpusRoot() / "poi/document/IllustrativeCases.docx").string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << command;
}

} // namespace paragraph_panels_documents_test
} // namespace kelmo
