// The document editor's insertions headless through the harness, on a new
// DOCX: a picture, a table, a shape, the six breaks, a footnote, an endnote
// and a comment from their panels, each one undo step; the picture arranged
// (wrap, opacity, inline and back). The saved file is read by python-docx
// and lxml (data/inserted_facts.py).

#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/DocumentEditor/EditMenuPopup.h"
#include "App/Classes/DocumentEditor/InsertBreakViewController.h"
#include "App/Classes/DocumentEditor/InsertTextViewController.h"
#include "App/Classes/DocumentEditor/TableStyleViewController.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageLayout/PageItemRecords.h"
#include "App/Classes/PageView/CoreTextPageView.h"
#include "App/Classes/UI/Frames/BaseOfficeDocumentFrameView.h"
#include "App/Classes/WordProcessor/Overlay/TableSelectionOverlayView.h"
#include "App/Classes/WordProcessor/TableProperties.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/Shapes/DorvelEllipse.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/Graphics/GraphicsImage.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UISegmentedControl.h"
#include "Platform/UI/UITableViewCell.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIImage.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITableView.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UITextView.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace kelmo {
namespace {

namespace fs = std::filesystem;

// Makes an opaque picture in memory, so the tests need no image file. Each byte starts at 0xFF and
// only the first of every four, the red one, is changed, so green, blue and alpha stay 255. The
// result is null when no image could be made from the pixels, and the zero-size test below checks
// for that.
RefPtr<UIImage> InsertPicture(int w, int h)
{
    // Both sides are widened before the multiplication, so it is not done in int. A 1,000 x 500
    // picture takes 2,000,000 bytes; with a width or height of 0 the vector is empty and the loop
    // below does not run.
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 0xFF);
    // The step of 4 goes from pixel to pixel, and i / 4 is the pixel's index. The red value is
    // that index modulo 251, so pixel 250 gets 250 and pixel 251 starts again at 0.
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = uint8_t(i / 4 % 251);
    RefPtr<GraphicsImage> image = GraphicsImage::CreateFromRGBA(w, h, std::move(rgba));
    return image ? RefPtr<UIImage>(UIImage::Create(*image)) : nullptr;
}

// A folder under the build for this file's saves, removed at exit.
const fs::path& InsertOutFolder()
{
    // A function-local static: the folder is made on the first call and shared by every screen in
    // this process. Saves therefore need different names, or a later one replaces an earlier one.
    static const struct Folder {
        Folder()
        {
            // mkdtemp writes the final name over the X characters, which is why it is given a
            // mutable string. If it fails, path stays empty and the destructor has nothing to
            // remove.
            std::string pattern = (fs::path(KELMO_BINARY_DIR) / "app-document-inserting.XXXXXX").string();
            if (::mkdtemp(pattern.data()))
                path = pattern;
        }
        ~Folder()
        {
            // The error_code overload is used because the plain one reports a failure by throwing,
            // and an exception leaving a destructor at exit would end the process.
            std::error_code error;
            if (!path.empty())
                fs::remove_all(path, error);
        }
        fs::path path;
    } folder;
    return folder.path;
}

// One editor screen on a new DOCX in the harness's window.
class InsertScreen {
public:
    // The policy value, the idiom and the cached checks are process-wide, so they are set before
    // the editor is made and again for every screen. That also undoes what an earlier test left
    // behind, such as the photo policy at 0. The screen profile and the idiom both come from pad
    // and have to agree.
    explicit InsertScreen(bool pad = true) : m_harness(pad ? UIScreenProfile::Tablet() : UIScreenProfile::Phone())
    {
        OfficeFileManager::SetDefaultRoot(InsertOutFolder().string());
        SetApplicationPolicyValue("enableInsertPhoto", 1);
        DeviceInfo::SetIdiom(pad ? DeviceInfo::InterfaceIdiom::Pad : DeviceInfo::InterfaceIdiom::Phone);
        ResetCachedSystemChecks();
        m_harness.window().setFrame(UIScreen::mainScreen().bounds());
        DocumentViewController::Setup setup;
        setup.ownWindow = true;
        setup.formatBars = true;
        // The name passed in is ignored: whatever the entry is called, opening it gives a new
        // empty DOCX.
        setup.open = [](const String*) {
            DocumentOpenResult made;
            made.document = DocumentService::NewDocument(OfficeFileKind::DOCX);
            made.outcome = DocumentOutcome::Done;
            return made;
        };
        // Only counts the call and reports success; nothing is written here, since facts() does
        // its own writing. The lambda holds this, so a screen must stay where it was constructed
        // and not be copied or moved.
        setup.screen.save = [this] {
            ++saves;
            return true;
        };
        editor = DocumentViewController::initWithSetup(std::move(setup));
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::Create(u"Inserted.docx");
        editor->sheet = entry;
        // Automatic saving is off so that the saves counter reflects requested saves; the last
        // test expects exactly one, from its key press.
        editor->supportsAutoSave = false;
        m_harness.window().setRootViewController(editor.get());
        m_harness.advance(1);
    }
    // Takes the editor off the window while both still exist, and lets the harness run a second so
    // that pending work finishes before the members go. The idiom returns to Pad because it
    // outlives this screen, and the cached checks are reset so that they follow it.
    ~InsertScreen()
    {
        m_harness.window().setRootViewController(nullptr);
        m_harness.advance(1);
        DeviceInfo::SetIdiom(DeviceInfo::InterfaceIdiom::Pad);
        ResetCachedSystemChecks();
    }
    // Tests the two pointers that page() and info() dereference without a check. Nothing else on
    // the screen should be used until this is true.
    bool loaded() { return editor->pageView() && editor->pageView()->documentInfo(); }
    CoreTextScrollView& page() { return *editor->pageView(); }
    DocumentInfo& info() { return *page().documentInfo(); }
    Document1& document() { return *editor->sheet->workbook->GetWordDocument(); }
    OfficeUndoManager& undo() { return *document().GetUndoManager(); }
    uint32_t length() { return document().GetGlyphLength(); }
    // Counts paragraph marks in the whole text, not lines. "Only paragraph." with its closing mark
    // counts as 1, and a new document already has that one mark.
    uint32_t paragraphs()
    {
        Ref<String> text = document().GetDocumentContent()->GetText();
        return uint32_t(std::count(text->View().begin(), text->View().end(), u'\r'));
    }
    // Offsets are glyph offsets in the document, and from equal to to gives a caret. The range is
    // stored first, the cursor is then set from the stored selection, and the editor is told last,
    // so that it sees the finished state.
    void select(uint32_t from, uint32_t to)
    {
        Ref<DocumentRange> range = DocumentRange::Create(document().GetDocumentContent(), int32_t(from), int32_t(to));
        info().SetSelectionRange(*range);
        page().setCursorPosition(info().GetSelectionRange(), true, true);
        editor->selectionChanged();
    }
    // The last glyph is the closing paragraph mark, so the end for typing is one before the
    // length. "Text." with its mark has 6 glyphs, and the caret goes to 5.
    void caretAtEnd() { select(length() - 1, length() - 1); }
    // Types at the insertion point; a \r in the text starts a new paragraph. The boundary
    // afterwards closes the typing as its own undo step, so that an insertion measured next is not
    // counted together with it.
    void type(std::u16string_view text)
    {
        page().insertTextAtCurrentInsertionPoint(text);
        editor->SetUndoBoundary();
    }
    // The undo steps one call adds.
    template <typename F> uint32_t steps(F&& call)
    {
        const uint32_t before = undo().GetUndoActionCount();
        call();
        m_harness.advance(0.3);
        return undo().GetUndoActionCount() - before;
    }
    // Null when there is no active page view or when no frame on it is active. The pointer is not
    // an owning one, so tests that keep the frame across later edits wrap it in a Ref.
    BaseOfficeDocumentFrameView* activeFrame()
    {
        CoreTextPageView* active = page().activePageView();
        return active ? active->activeFrameView() : nullptr;
    }
    // The text panel's Done after typing text into it.
    void finishTextPanel(const std::u16string& text)
    {
        InsertTextViewController* panel = editor->textPanel();
        ASSERT_TRUE(panel);
        ASSERT_TRUE(panel->view());
        ASSERT_TRUE(panel->textView());
        panel->textView()->setText(text);
        UIBarButtonItem* done = panel->navigationItemRightBarButtonItem();
        ASSERT_TRUE(done && done->action);
        done->action(*done);
        m_harness.advance(0.5);
    }
    // The saved file's facts, one line per name (empty when not saved or
    // the readers are missing).
    std::map<std::string, std::string> facts(const std::string& name)
    {
        std::map<std::string, std::string> out;
        DocumentSaveResult saved = DocumentService::Write(*editor->sheet->workbook, DocumentWriteFormat::Same);
        if (saved.outcome != DocumentOutcome::Done || !saved.bytes)
            return out;
        const fs::path file = InsertOutFolder() / (name + ".docx");
        // The stream is a temporary, so it is flushed and closed at the end of this statement. The
        // script started below therefore finds a complete file.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(saved.bytes->Bytes()), std::streamsize(saved.bytes->Length()));
        const fs::path script
            = fs::path(KELMO_TEST_SOURCE_DIR) / "App" / "DocumentEditor" / "data" / "inserted_facts.py";
        // The 2>&1 sends the script's error output through the same pipe, so it is parsed along
        // with the facts instead of being lost. The quotes keep paths with spaces in one piece.
        const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + file.string() + "' 2>&1";
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char line[8192];
            while (std::fgets(line, sizeof line, pipe)) {
                std::string text(line);
                // Values are compared as exact strings, so the newline that fgets keeps has to go.
                while (!text.empty() && text.back() == '\n')
                    text.pop_back();
                const size_t space = text.find(' ');
                if (space != std::string::npos)
                    out[text.substr(0, space)] = text.substr(space + 1);
                else
                    out["error"] += text;
            }
            ::pclose(pipe);
        }
        return out;
    }

    // Members are destroyed in reverse order, so with the harness declared first the editor is
    // released while the harness and its window still exist. Keep this order.
    UITestHarness m_harness;
    RefPtr<DocumentViewController> editor;
    int saves = 0;
};

// Tries the three Python imports in a separate process with the output thrown away; exit status 0
// means all of them are there. Tests that read saved files skip themselves or leave that part out
// otherwise.
bool InsertReadersPresent()
{
    return std::system("/usr/bin/python3 -c 'import docx, lxml, PIL' >/dev/null 2>&1") == 0;
}

// A macro and not a function, because ASSERT_TRUE returns from the function it stands in, and that
// has to be the test itself. It expands to two statements, so it needs a block of its own. The
// screen lives until that block ends, which gives each loop round or inner block a new document.
#define NEW_INSERT_SCREEN(name, pad)                                                                                   \
    InsertScreen name(pad);                                                                                            \
    ASSERT_TRUE(name.loaded())

// ---- The headline ----

TEST(DocumentInserting, EveryInsertionIsOneUndoStepAndReachesTheSavedFile)
{
    if (!InsertReadersPresent())
        GTEST_SKIP() << "python3-docx, python3-lxml or python3-pil is not installed";
    NEW_INSERT_SCREEN(screen, true);
    screen.type(u"First paragraph of the text.\rSecond paragraph here.\rThird paragraph ends.");

    // A 1,000 x 500 picture arrives 500 x 250, floating, wrapped square.
    EXPECT_EQ(screen.steps([&] { screen.editor->imageAdded(*InsertPicture(1000, 500)); }), 1u);
    // Taken right after the insertion, while the new picture is the active frame. The Ref made
    // from it below keeps the view alive through the later saves and changes, when another object
    // may be active.
    BaseOfficeDocumentFrameView* picture = screen.activeFrame();
    ASSERT_TRUE(picture);
    Ref<BaseOfficeDocumentFrameView> pictureFrame(*picture);
    EXPECT_TRUE(screen.editor->IsFloating(&*pictureFrame));
    EXPECT_EQ(screen.editor->GetWrapType(*pictureFrame), FloatingItem::kWrapAround);
    auto first = screen.facts("picture-around");
    // The picture is stored at half its size, not merely shown smaller: 1,000 x 500 becomes 500 x
    // 250 with the proportions kept.
    EXPECT_EQ(first["media"], "[[500,250]]") << first["error"];
    // The wrap has to be the first key of the first anchor, directly after its brace: with the
    // brace at 1 the key is expected at 2. If neither is found, both searches give npos and adding
    // 1 wraps to 0, so the comparison still fails.
    ASSERT_EQ(first["anchors"].find("\"wrap\":\"wrapSquare\""), 1u + first["anchors"].find('{')) << first["anchors"];
    // The extent at the page view's rule: the picture's points over 72 an
    // inch, 914,400 EMU an inch (at most 0.6 of the page view's width).
    const double scale = screen.page().activePageView()->getScaleFactor();
    // The width is the picture's 500 points at the current scale or 0.6 of the page view's width,
    // whichever is less. Both are in view units, so the limit is applied before the change to
    // inches.
    const double wide = std::min(500 * scale, 0.6 * screen.page().activePageView()->frame().width);
    const double inches = screen.page().activePageView()->LogicalUnitFromUnit(wide);
    // The width is rounded to whole twips first, 1,440 to an inch, and then multiplied by 635 EMU
    // each. For example, 500 / 72 inches are 10,000 twips and so 6,350,000 EMU. Rounding only at
    // the end could give a number the file does not hold.
    const long emu = std::lround(std::lround(inches * 1440) * 635.0);
    EXPECT_NE(first["anchors"].find("\"cx\":" + std::to_string(emu)), std::string::npos)
        << first["anchors"] << " want " << emu;

    EXPECT_EQ(screen.steps([&] { screen.editor->SetWrapType(FloatingItem::kWrapTopAndBottom, *pictureFrame); }), 1u);
    // An opacity of 0.5 is written as an alpha of 50000, because DrawingML counts in thousandths
    // of a percent. The two changes are measured separately, so neither may join the other's undo
    // step.
    EXPECT_EQ(screen.steps([&] { screen.editor->TransparencyChanged(0.5, *pictureFrame); }), 1u);
    auto second = screen.facts("picture-above-below");
    EXPECT_NE(second["anchors"].find("\"wrap\":\"wrapTopAndBottom\""), std::string::npos) << second["anchors"];
    EXPECT_NE(second["anchors"].find("\"alpha\":[50000]"), std::string::npos) << second["anchors"];

    // A 3 x 2 table at the end, selected on the pad; one header row.
    screen.caretAtEnd();
    wp::TableProperties table;
    table.numberOfNormalColumns = 3;
    table.numberOfNormalRows = 2;
    EXPECT_EQ(screen.steps([&] { screen.editor->tableChosen(table); }), 1u);
    EXPECT_TRUE(screen.page().selectedTable());
    EXPECT_TRUE(screen.page().TableSelectionOverlayVisible());
    // The header row change is not measured by steps(), so boundaries are set by hand before and
    // after it. They keep it apart from the table before it and the shape after it.
    screen.editor->SetUndoBoundary();
    screen.page().SetHeaderRowCount(1);
    EXPECT_EQ(screen.page().GetHeaderRowCount(), 1u);
    screen.editor->SetUndoBoundary();

    // A shape.
    Ref<DorvelEllipse> ellipse = DorvelEllipse::Create(nullptr, String::Create(u"ellipse").get());
    EXPECT_EQ(screen.steps([&] { screen.editor->shapeChosen(*ellipse); }), 1u);
    // The message is read only when the expectation fails, and then there is an alert to read it
    // from. With no alert, the null pointer is never followed.
    EXPECT_FALSE(screen.editor->presentedAlert()) << screen.editor->presentedAlert()->message();

    // Breaks: a column break in a two-column section, a continuous and a
    // next-page section break, a page break at the very end.
    screen.caretAtEnd();
    screen.type(u"\rA two-column part.");
    screen.caretAtEnd();
    // The columns are set on the section that holds the last glyph, before any section break is
    // added, so the column break below lands in a two-column section. The saved file is later
    // searched for a section with 2 columns.
    screen.document().SetSectionColumns(screen.length() - 2, screen.length() - 1, 2);
    screen.editor->SetUndoBoundary();
    // Eight glyphs from the end, counting the closing mark, is just before the n of "column". The
    // column break thus goes in with text on both sides of it.
    screen.select(screen.length() - 8, screen.length() - 8);
    // The numbers are the rows of the break panel: 0 tab, 1 tab stop, 2 page break, 3 column
    // break, 4 continuous section break, 5 next-page section break.
    EXPECT_EQ(screen.steps([&] { screen.editor->breakWasInserted(3); }), 1u);
    screen.caretAtEnd();
    screen.type(u"\rAfter a continuous break.");
    EXPECT_EQ(screen.steps([&] { screen.editor->breakWasInserted(4); }), 1u);
    screen.caretAtEnd();
    screen.type(u"Next page part.");
    EXPECT_EQ(screen.steps([&] { screen.editor->breakWasInserted(5); }), 1u);
    screen.caretAtEnd();
    screen.type(u"Last words.");
    screen.caretAtEnd();
    // The caret is at the very end here, where a page break needs a paragraph mark typed and
    // removed again. The facts below check that no paragraph is left after it.
    EXPECT_EQ(screen.steps([&] { screen.editor->breakWasInserted(2); }), 1u);

    // A footnote, an endnote and a comment from their panels.
    screen.select(0, 5);
    // A note takes a single place, so the end of the selection is passed and not the range. The
    // flag chooses the kind: false for a footnote, true for an endnote. A comment takes the whole
    // range.
    screen.editor->showInsertEndFootnoteAt(*screen.info().GetSelectionRange().GetEnd(), false);
    EXPECT_EQ(screen.steps([&] { screen.finishTextPanel(u"The footnote's text."); }), 1u);
    screen.select(6, 15);
    screen.editor->showInsertEndFootnoteAt(*screen.info().GetSelectionRange().GetEnd(), true);
    EXPECT_EQ(screen.steps([&] { screen.finishTextPanel(u"The endnote's text."); }), 1u);
    screen.select(16, 25);
    screen.editor->showInsertCommentAt(screen.info().GetSelectionRange());
    EXPECT_EQ(screen.steps([&] { screen.finishTextPanel(u"A comment on the words."); }), 1u);
    EXPECT_TRUE(screen.editor->shouldShowTrackChanges());
    // The keys are the page's again once the panel closed.
    EXPECT_TRUE(screen.page().isFirstResponder());

    // One save covers everything inserted so far, so the values are totals for the document: one
    // page break, one column break, one comment range and one table, with the earlier picture
    // still among the anchors.
    auto facts = screen.facts("headline");
    EXPECT_EQ(facts["pageBreaks"], "1") << facts["error"];
    EXPECT_EQ(facts["columnBreaks"], "1");
    EXPECT_EQ(facts["paragraphsAfterLastPageBreak"], "0") << facts["paragraphs"];
    EXPECT_NE(facts["sections"].find("\"type\":\"continuous\""), std::string::npos) << facts["sections"];
    EXPECT_NE(facts["sections"].find("\"type\":\"nextPage\""), std::string::npos) << facts["sections"];
    EXPECT_NE(facts["sections"].find("\"columns\":2"), std::string::npos) << facts["sections"];
    EXPECT_EQ(facts["footnotes"], "[\"The footnote's text.\"]");
    EXPECT_EQ(facts["endnotes"], "[\"The endnote's text.\"]");
    EXPECT_EQ(facts["comments"], "[\"A comment on the words.\"]");
    EXPECT_EQ(facts["commentRanges"], "1");
    EXPECT_EQ(facts["tables"], "[{\"rows\":2,\"columns\":3,\"header\":[true,false]}]");
    // The header row reads back as one.
    {
        const std::string saved = (InsertOutFolder() / "headline.docx").string();
        DocumentService::OpenRequest request;
        request.name = saved;
        // Answers a request for a password with no string; this file was saved without one.
        request.password = [] { return RefPtr<String>(); };
        DocumentOpenResult reopened = DocumentService::OpenFile(saved, request);
        Document1* again = reopened.document ? reopened.document->GetWordDocument() : nullptr;
        ASSERT_TRUE(again);
        // The flags of all rows of all tables go into one flat list. Two entries, true and then
        // false, therefore show that there is one table with two rows and that only the first
        // repeats as a header.
        std::vector<bool> headers;
        DocumentContent& content = *again->GetDocumentContent();
        // The body's sections hold its paragraphs and tables.
        for (uint32_t i = 0; i < content.GetObjectCount(); ++i) {
            BaseChildObject1* section = content.GetObjectEx(i);
            for (uint32_t j = 0; section && j < section->GetObjectCount(); ++j)
                if (auto* found = dynamic_cast<Table1*>(section->GetObjectEx(j)))
                    for (uint32_t r = 0; r < found->GetRowCount(); ++r)
                        headers.push_back(found->GetRow(r)->GetRepeatsAsHeader());
        }
        EXPECT_EQ(headers, (std::vector<bool> { true, false }));
    }
    EXPECT_EQ(facts["shapes"], "[\"oval\"]") << facts["anchors"];
    EXPECT_NE(facts["anchors"].find("\"picture\":true"), std::string::npos) << facts["anchors"];
}

// ---- Breaks ----

TEST(DocumentInserting, BreaksAtTheEndFollowTheirParagraphRules)
{
    struct Case {
        int32_t type;
        int32_t paragraphsAdded; // beyond the section break's own
    };
    // A page break at the end types a paragraph mark and deletes it again;
    // a column break keeps the one it types; a next-page section break
    // adds and removes one as the page break does.
    for (const Case& c : { Case { 2, 0 }, Case { 3, 1 } }) {
        NEW_INSERT_SCREEN(screen, true);
        screen.type(u"Only paragraph.");
        screen.caretAtEnd();
        const uint32_t before = screen.paragraphs();
        // The document starts with 1 paragraph. After the page break it still has 1, after the
        // column break 2, and in both cases the whole change counts as one step.
        EXPECT_EQ(screen.steps([&] { screen.editor->breakWasInserted(c.type); }), 1u) << c.type;
        EXPECT_EQ(screen.paragraphs(), before + uint32_t(c.paragraphsAdded)) << c.type;
        // The step undoes whole.
        screen.editor->DoUndo();
        // A single undo has to take back the break and any paragraph mark typed for it. The text
        // is compared as well, since a leftover break glyph would not show in the paragraph count.
        EXPECT_EQ(screen.paragraphs(), before) << c.type;
        std::u16string text(screen.document().GetDocumentContent()->GetText()->View());
        EXPECT_EQ(text, u"Only paragraph.\r") << c.type;
    }
    {
        // A continuous break leaves the selection at the caret.
        NEW_INSERT_SCREEN(screen, true);
        screen.type(u"Before the break and after it.");
        screen.select(10, 10);
        EXPECT_EQ(screen.steps([&] { screen.editor->breakWasInserted(4); }), 1u);
        // The selection's start and end must both equal the insertion point, so nothing stays
        // selected. The caret was at 10, and it must now be past the break that went in there.
        const int64_t caret = screen.info().insertionPoint().GetGlyphOffset();
        EXPECT_EQ(screen.info().GetSelectionRange().GetStart()->GetGlyphOffset(), caret);
        EXPECT_EQ(screen.info().GetSelectionRange().GetEnd()->GetGlyphOffset(), caret);
        EXPECT_GT(caret, 10);
    }
    {
        // Tab and tab stop; a type outside the rows changes nothing.
        NEW_INSERT_SCREEN(screen, true);
        screen.type(u"Words.");
        screen.select(0, 0);
        EXPECT_EQ(screen.steps([&] { screen.editor->breakWasInserted(0); }), 1u);
        EXPECT_EQ(std::u16string(screen.document().GetDocumentContent()->GetText()->View()), u"\tWords.\r");
        EXPECT_EQ(screen.steps([&] { screen.editor->breakWasInserted(1); }), 1u);
        // Taken after the tab stop step, so that the refused types are compared with the text they
        // actually started from. 9 and -1 lie beyond the two ends of the valid range 0 to 5.
        const std::u16string before(screen.document().GetDocumentContent()->GetText()->View());
        EXPECT_EQ(screen.steps([&] { screen.editor->breakWasInserted(9); }), 0u);
        EXPECT_EQ(screen.steps([&] { screen.editor->breakWasInserted(-1); }), 0u);
        EXPECT_EQ(std::u16string(screen.document().GetDocumentContent()->GetText()->View()), before);
    }
}

TEST(DocumentInserting, BreaksInsideATableCellAreRefusedWithAMessage)
{
    NEW_INSERT_SCREEN(screen, true);
    screen.type(u"Above the table.");
    screen.caretAtEnd();
    wp::TableProperties table;
    table.numberOfNormalColumns = 2;
    table.numberOfNormalRows = 2;
    screen.editor->tableChosen(table);
    screen.m_harness.advance(0.3);
    // The caret into the first cell.
    const std::u16string text(screen.document().GetDocumentContent()->GetText()->View());
    // The first mark closes the typed paragraph, and the next glyph is the start of the first
    // cell. The 16 typed characters put the mark at 16 and the cell at 17.
    const uint32_t cell = uint32_t(text.find(u'\r')) + 1;
    RefPtr<DocumentPosition> inCell = screen.document().GetOffsetPosition(cell);
    ASSERT_TRUE(inCell);
    // The position is marked as one table deep before it becomes the insertion point, so that the
    // breaks are tried from inside the cell.
    inCell->SetTableLevel(1);
    screen.info().setInsertionPoint(*inCell);
    // Covers the page, column and both section breaks; tab and tab stop are not part of this rule.
    // Each alert is dismissed before the next round, so that every type has to bring up its own.
    for (int32_t type : { 2, 3, 4, 5 }) {
        const uint32_t before = screen.length();
        EXPECT_EQ(screen.steps([&] { screen.editor->breakWasInserted(type); }), 0u) << type;
        EXPECT_EQ(screen.length(), before) << type;
        UIAlertView* alert = screen.editor->presentedAlert();
        ASSERT_TRUE(alert) << type;
        EXPECT_EQ(alert->title(), "Insert Failed");
        screen.m_harness.tapAlertButton(0);
        screen.m_harness.advance(0.3);
    }
}

// The break panel: six rows, "Cell" cells with the rows' texts, a tap
// reports the row; the pad's format bar item 6 opens it 320 x 260.
TEST(DocumentInserting, BreakPanelReportsTheRowAndOpensFromTheFormatBar)
{
    // Stands in for the editor as the panel's delegate and keeps the reported rows in order. It is
    // declared before the panel and so outlives it, as the panel is given only its address.
    struct Recorder final : InsertBreakViewControllerDelegate {
        std::vector<int32_t> rows;
        void breakWasInserted(int32_t type) override { rows.push_back(type); }
    } recorder;
    Ref<InsertBreakViewController> panel = InsertBreakViewController::initWithStyle();
    panel->setViewDelegate(&recorder);
    UITableView& table = panel->tableView();
    EXPECT_EQ(panel->numberOfSectionsInTableView(table), 1);
    EXPECT_EQ(panel->numberOfRowsInSection(table, 0), 6);
    const char* texts[] = { "Tab", "Tab Stop", "Page Break", "Column Break", "Section Break (continuous)",
        "Section Break (next page)" };
    for (long row = 0; row < 6; ++row) {
        RefPtr<UITableViewCell> cell = panel->cellForRowAtIndexPath(table, { 0, row });
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), "Cell");
        EXPECT_EQ(String::Create(cell->textLabel().text())->UTF8(), texts[row]);
        // The selection method is called directly, without a touch. After six rounds the recorder
        // must hold 0 to 5 once each, so the row number is the break type, with no mapping between
        // them.
        panel->didSelectRowAtIndexPath(table, { 0, row });
    }
    EXPECT_EQ(recorder.rows, (std::vector<int32_t> { 0, 1, 2, 3, 4, 5 }));

    NEW_INSERT_SCREEN(screen, true);
    UISegmentedControl* breaks = screen.editor->formatBarControl(DocumentViewController::GetInsertBreakButtonIndex());
    ASSERT_TRUE(breaks);
    EXPECT_TRUE(breaks->isEnabled());
    // The handler is called with the control itself, as the format bar would on a press. The panel
    // it opens has the editor behind it, so the row chosen below changes the document.
    screen.editor->iPadBreakChanged(*breaks);
    screen.m_harness.advance(0.5);
    ASSERT_TRUE(screen.editor->breakPanel());
    EXPECT_EQ(screen.editor->breakPanel()->preferredContentSize.width, 320);
    EXPECT_EQ(screen.editor->breakPanel()->preferredContentSize.height, 260);
    EXPECT_EQ(screen.editor->breakPanel()->title, "Insert");
    EXPECT_TRUE(screen.editor->popOverController);
    screen.type(u"Text");
    screen.caretAtEnd();
    // "Text" and its mark are 5 glyphs, and 6 are expected afterwards. The page break adds one
    // glyph net, because the paragraph mark typed for it at the end is deleted again.
    const uint32_t before = screen.length();
    screen.editor->breakPanel()->didSelectRowAtIndexPath(screen.editor->breakPanel()->tableView(), { 0, 2 });
    screen.m_harness.advance(0.5);
    EXPECT_FALSE(screen.editor->popOverController) << "the editor closes its popover";
    EXPECT_EQ(screen.length(), before + 1) << "the page break went in";
}

// ---- Notes and comments ----

TEST(DocumentInserting, TheTextPanelKeepsItsRangeAndSurvivesAStaleOne)
{
    NEW_INSERT_SCREEN(screen, true);
    screen.type(u"One two three four five six seven.");
    // Offsets 4 to 7 are the word "two". The comment must still start at 4 after the selection has
    // moved to 20, which shows that the panel uses the range it was opened with.
    screen.select(4, 7);
    screen.editor->showInsertCommentAt(screen.info().GetSelectionRange());
    InsertTextViewController* panel = screen.editor->textPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->type(), InsertTextViewController::kComment);
    EXPECT_EQ(panel->title, "Insert Comment");
    ASSERT_TRUE(panel->view());
    ASSERT_TRUE(panel->textView());
    EXPECT_EQ(panel->textView()->tag(), InsertTextViewController::kTextViewTag);
    EXPECT_EQ(panel->textView()->font().pointSize(), 14);
    // The selection moves while the panel is up: the item does not.
    screen.select(20, 25);
    screen.finishTextPanel(u"On two.");
    ASSERT_EQ(screen.document().GetComments().size(), 1u);
    EXPECT_EQ(screen.document().GetComments()[0]->GetGlyphOffset(), 4u);

    // The text shrinks under an open panel: its range is kept inside it.
    screen.select(30, 34);
    screen.editor->showInsertEndFootnoteAt(*screen.info().GetSelectionRange().GetEnd(), false);
    ASSERT_TRUE(screen.editor->textPanel());
    // Everything from offset 3 up to the closing mark is deleted while the panel still holds a
    // place near the old end. The boundary after it keeps the deletion out of the footnote's step.
    screen.select(3, screen.length() - 1);
    screen.page().deleteBackwardFromInsertionPoint();
    screen.editor->SetUndoBoundary();
    const uint32_t left = screen.length();
    screen.finishTextPanel(u"Still placed.");
    EXPECT_GT(screen.length(), left) << "the footnote went in at the clamped place";

    // An empty text still reports; the engine adds no empty note. A type
    // outside 0-2 adds nothing and still closes the panel and the step.
    screen.select(1, 1);
    screen.editor->showInsertEndFootnoteAt(*screen.info().GetSelectionRange().GetEnd(), true);
    // The length serves for both cases below: the empty endnote and the unknown type must each
    // leave it unchanged.
    const uint32_t before = screen.length();
    screen.finishTextPanel(u"");
    EXPECT_EQ(screen.length(), before);
    screen.editor->showInsertEndFootnoteAt(*screen.info().GetSelectionRange().GetEnd(), true);
    // Overwrites the type that opening the panel has set, after which Done matches no kind of
    // insertion. The panel and its popover still have to be gone afterwards.
    screen.editor->textPanel()->setType(7);
    EXPECT_EQ(screen.steps([&] { screen.finishTextPanel(u"Nothing goes in."); }), 0u);
    EXPECT_EQ(screen.length(), before);
    EXPECT_FALSE(screen.editor->textPanel());
    EXPECT_FALSE(screen.editor->popOverController);
}

// A comment with no markup shown: page layout shows the markup at once.
TEST(DocumentInserting, ACommentShowsTheMarkupInPageLayout)
{
    {
        NEW_INSERT_SCREEN(screen, true);
        screen.type(u"Words to comment on.");
        // The markup must be hidden at the start, or finding it shown after the comment would
        // prove nothing.
        ASSERT_FALSE(screen.page().showCommentsPanel());
        screen.select(0, 5);
        screen.editor->showInsertCommentAt(screen.info().GetSelectionRange());
        screen.finishTextPanel(u"First.");
        EXPECT_TRUE(screen.page().showCommentsPanel());
        EXPECT_FALSE(screen.editor->m_bAskedToSwitchToPageLayout);
    }
}

// On the phone the text panel comes modally over the whole screen, the
// keyboard up at once; Done inserts and takes it down.
TEST(DocumentInserting, OnThePhoneTheTextPanelIsModalAndFullScreen)
{
    NEW_INSERT_SCREEN(screen, false);
    screen.type(u"A phone's words.");
    screen.select(2, 7);
    screen.editor->showInsertEndFootnoteAt(*screen.info().GetSelectionRange().GetEnd(), false);
    screen.m_harness.advance(0.5);
    InsertTextViewController* panel = screen.editor->textPanel();
    ASSERT_TRUE(panel);
    // On the phone the panel is a presented controller and not a popover, so this is what has to
    // be set while it is up and cleared after Done.
    EXPECT_TRUE(screen.editor->presentedViewController());
    ASSERT_TRUE(panel->textView());
    EXPECT_TRUE(panel->textView()->isFirstResponder());
    EXPECT_EQ(panel->view()->bounds().width, UIScreen::mainScreen().bounds().width);
    const uint32_t before = screen.length();
    screen.finishTextPanel(u"A note.");
    EXPECT_GT(screen.length(), before);
    EXPECT_FALSE(screen.editor->presentedViewController());
}

// ---- Pictures ----

TEST(DocumentInserting, PicturesRefusedByPolicyOrEmptyChangeNothing)
{
    NEW_INSERT_SCREEN(screen, true);
    screen.type(u"Text.");
    const uint32_t length = screen.length();
    // The policy is global, so it is set back to 1 as soon as the refusal has been checked; the
    // pictures after it would otherwise be refused for the wrong reason.
    SetApplicationPolicyValue("enableInsertPhoto", 0);
    EXPECT_EQ(screen.steps([&] { screen.editor->imageAdded(*InsertPicture(40, 20)); }), 0u);
    UIAlertView* alert = screen.editor->presentedAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Feature disabled");
    EXPECT_EQ(alert->message(), Bundle::LocalizedString(u"IMPORT_PHOTOS_DISABLED", u"Quv_Localizable")->UTF8());
    screen.m_harness.tapAlertButton(0);
    screen.m_harness.advance(0.3);
    SetApplicationPolicyValue("enableInsertPhoto", 1);
    EXPECT_EQ(screen.length(), length);
    // Zero-sized and empty pictures are refused with a message.
    for (auto size : { std::pair { 0, 10 }, std::pair { 10, 0 } }) {
        // A size of 0 may already yield no image at all, and then there is nothing to hand to the
        // editor. If an image does come back, the editor has to refuse it.
        RefPtr<UIImage> empty = InsertPicture(size.first, size.second);
        if (!empty)
            continue;
        EXPECT_EQ(screen.steps([&] { screen.editor->imageAdded(*empty); }), 0u);
        ASSERT_TRUE(screen.editor->presentedAlert());
        EXPECT_EQ(screen.editor->presentedAlert()->title(), "Insert Failed");
        screen.m_harness.tapAlertButton(0);
        screen.m_harness.advance(0.3);
    }
    EXPECT_EQ(screen.length(), length);
    // A picture narrower than 500 keeps its size.
    EXPECT_EQ(screen.steps([&] { screen.editor->imageAdded(*InsertPicture(300, 40)); }), 1u);
    if (InsertReadersPresent()) {
        auto facts = screen.facts("small-picture");
        EXPECT_EQ(facts["media"], "[[300,40]]") << facts["error"];
    }
}

// Hostile picture files as the picker hands them over: the decoder refuses
// bombs, empty and truncated files (the editor says why and inserts
// nothing); CMYK, 16-bit and animated pictures go in 500 pixels wide at most.
TEST(DocumentInserting, HostilePictureFilesAreRefusedOrShrunk)
{
    if (!InsertReadersPresent())
        GTEST_SKIP() << "python3-pil is not installed";
    // Lies inside the shared folder, so it is removed with it at exit.
    const fs::path folder = InsertOutFolder() / "hostile";
    fs::create_directories(folder);
    const fs::path script = fs::path(KELMO_TEST_SOURCE_DIR) / "App" / "DocumentEditor" / "data" / "hostile_pictures.py";
    // The script has to succeed before anything is read, because a file it failed to write would
    // be read below as empty bytes and count as refused.
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + script.string() + "' '" + folder.string() + "'").c_str()), 0);
    NEW_INSERT_SCREEN(screen, true);
    screen.type(u"Pictures below.");
    struct Case {
        const char* name;
        bool inserted;
    };
    const Case cases[]
        = { { "bomb.png", false }, { "bomb.jpg", false }, { "zero-width.png", false }, { "zero-height.png", false },
              { "truncated.png", false }, { "cmyk.jpg", true }, { "sixteen-bit.png", true }, { "animated.gif", true } };
    for (const Case& c : cases) {
        std::ifstream in(folder / c.name, std::ios::binary);
        // The extra parentheses around the first iterator make this a variable; without them the
        // line would be parsed as the declaration of a function.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const uint32_t length = screen.length();
        // Decoding happens inside the measured call, so both ways through are counted: a decoded
        // picture must add one step, and a refusal, which passes the decoder's reason on to the
        // editor, must add none.
        const uint32_t steps = screen.steps([&] {
            std::string error;
            RefPtr<GraphicsImage> decoded = ImageDecoder::DecodeImage(bytes, &error);
            if (decoded)
                screen.editor->imageAdded(*UIImage::Create(*decoded));
            else
                screen.editor->imageRefused((folder / c.name).string(), error);
        });
        EXPECT_EQ(steps, c.inserted ? 1u : 0u) << c.name;
        if (!c.inserted) {
            EXPECT_EQ(screen.length(), length) << c.name;
            ASSERT_TRUE(screen.editor->presentedAlert()) << c.name;
            EXPECT_EQ(screen.editor->presentedAlert()->title(), "Insert Failed") << c.name;
            EXPECT_FALSE(screen.editor->presentedAlert()->message().empty()) << c.name;
            screen.m_harness.tapAlertButton(0);
            screen.m_harness.advance(0.3);
        }
    }
    auto facts = screen.facts("hostile-pictures");
    // Exactly three entries, one for each picture accepted above, each 500 x 250. The five refused
    // files must have left no media in the document.
    EXPECT_EQ(facts["media"], "[[500,250],[500,250],[500,250]]") << facts["error"];
}

// ---- Arranging ----

TEST(DocumentInserting, ArrangeCallsConvertBothWaysAndRefuseWhatIsGone)
{
    NEW_INSERT_SCREEN(screen, true);
    screen.type(u"A paragraph to hold the pictures.");
    screen.editor->imageAdded(*InsertPicture(200, 100));
    screen.m_harness.advance(0.3);
    // The newest picture is the active frame, so each one is taken before the next is inserted.
    // The Ref also keeps this view usable at the end of the test, when its item is gone from the
    // document.
    Ref<BaseOfficeDocumentFrameView> one(*screen.activeFrame());
    screen.editor->imageAdded(*InsertPicture(100, 100));
    screen.m_harness.advance(0.3);
    Ref<BaseOfficeDocumentFrameView> two(*screen.activeFrame());

    // Both selected: both change, two undo actions in one step.
    CoreTextPageView& active = *screen.page().activePageView();
    // Both frames are selected, but the call below names only the second. The opacity must still
    // change on both, so it works on the selection and not just on the frame passed in.
    active.setSelectedObjects({ one, two });
    EXPECT_EQ(screen.steps([&] { screen.editor->TransparencyChanged(0.25, *two); }), 1u);
    for (auto* frame : { &*one, &*two }) {
        FloatingItemInfo* info = active.GetFloatingItemInfoFromKelmoObjectBase(frame->GetDorvelObjectBase());
        ASSERT_TRUE(info && info->floatingItem());
        EXPECT_DOUBLE_EQ(info->floatingItem()->GetOpacity(), 0.25);
    }
    screen.editor->DoUndo();
    // One undo has to bring both pictures back to full opacity, which shows that the two changes
    // really share a step.
    for (auto* frame : { &*one, &*two }) {
        FloatingItemInfo* info = active.GetFloatingItemInfoFromKelmoObjectBase(frame->GetDorvelObjectBase());
        ASSERT_TRUE(info && info->floatingItem());
        EXPECT_DOUBLE_EQ(info->floatingItem()->GetOpacity(), 1);
    }

    // A wrap type outside the item's is refused.
    EXPECT_EQ(screen.steps([&] { screen.editor->SetWrapType(7, *one); }), 0u);
    // Floating to inline selects the new inline picture; back again with
    // the panel's wrap.
    active.setSelectedObjects({ one });
    // Converting replaces the floating item with an inline picture, so the frame held in one no
    // longer stands for anything in the document. The checks at the end of the test use it for
    // just that.
    EXPECT_EQ(screen.steps([&] { screen.editor->SetIsFloating(false, &*one, 0); }), 1u);
    ASSERT_TRUE(screen.page().GetSelectedInlineImage());
    EXPECT_FALSE(screen.editor->IsFloating(nullptr));
    // A null frame means the inline picture that is selected now, so this depends on the
    // conversion above having selected it. Once it floats again, the inline selection must be
    // empty.
    EXPECT_EQ(screen.steps([&] { screen.editor->SetIsFloating(true, nullptr, FloatingItem::kWrapTopAndBottom); }), 1u);
    EXPECT_FALSE(screen.page().GetSelectedInlineImage());
    if (InsertReadersPresent()) {
        auto facts = screen.facts("inline-and-back");
        EXPECT_EQ(facts["inlines"], "0") << facts["error"];
        EXPECT_NE(facts["anchors"].find("wrapTopAndBottom"), std::string::npos) << facts["anchors"];
    }
    // No inline picture selected, or a frame of an item no longer there:
    // nothing changes.
    EXPECT_EQ(screen.steps([&] { screen.editor->SetIsFloating(true, nullptr, 1); }), 0u);
    EXPECT_EQ(screen.steps([&] { screen.editor->SetIsFloating(false, &*one, 1); }), 0u);
    EXPECT_EQ(screen.steps([&] { screen.editor->SetZOrder(0, *one); }), 0u);
    // -1 is the answer for a frame whose item is gone; it must not be mistaken for a wrap type.
    EXPECT_EQ(screen.editor->GetWrapType(*one), -1);
}

// Tables with no rows or columns are refused with a message; a very long
// one goes in as one step.
TEST(DocumentInserting, ChooserTablesOfNoRowsAreRefusedAndLongOnesAreOneStep)
{
    NEW_INSERT_SCREEN(screen, true);
    screen.type(u"Above.");
    screen.caretAtEnd();
    // The pairs are rows first, then columns: no rows, no columns, and a negative row count. Each
    // has to leave the length as it was and show its own alert.
    for (auto [rows, columns] : { std::pair { 0, 3 }, std::pair { 3, 0 }, std::pair { -4, 2 } }) {
        wp::TableProperties table;
        table.numberOfNormalRows = rows;
        table.numberOfNormalColumns = columns;
        const uint32_t length = screen.length();
        EXPECT_EQ(screen.steps([&] { screen.editor->tableChosen(table); }), 0u) << rows << " x " << columns;
        EXPECT_EQ(screen.length(), length);
        ASSERT_TRUE(screen.editor->presentedAlert());
        EXPECT_EQ(screen.editor->presentedAlert()->title(), "Insert Failed");
        screen.m_harness.tapAlertButton(0);
        screen.m_harness.advance(0.3);
    }
    wp::TableProperties longTable;
    longTable.numberOfNormalRows = 10000;
    longTable.numberOfNormalColumns = 2;
    // All 10,000 rows have to go in under one step, and the single undo after it must restore the
    // text exactly.
    EXPECT_EQ(screen.steps([&] { screen.editor->tableChosen(longTable); }), 1u);
    screen.editor->DoUndo();
    EXPECT_EQ(std::u16string(screen.document().GetDocumentContent()->GetText()->View()), u"Above.\r");
}

// ---- The table overlay ----

// A table inserted shows the one overlay view at tag 10000; a row and a
// column added by its counters are one undo step each and reach the file.
TEST(DocumentInserting, TheTableOverlaysCountersAddRowsAndColumnsAsOneStepEach)
{
    if (!InsertReadersPresent())
        GTEST_SKIP() << "python3-docx, python3-lxml or python3-pil is not installed";
    NEW_INSERT_SCREEN(screen, true);
    screen.type(u"Above.");
    screen.caretAtEnd();
    wp::TableProperties table;
    table.numberOfNormalColumns = 2;
    table.numberOfNormalRows = 2;
    screen.editor->tableChosen(table);
    screen.m_harness.advance(0.3);
    // The view is looked up by its tag and must be the same object that the page reports as its
    // overlay. The cast gives null for a view of another kind, which the next line catches.
    auto* overlay = dynamic_cast<TableSelectionOverlayView*>(screen.page().viewWithTag(10000));
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay, screen.page().tableOverlayView());
    EXPECT_TRUE(overlay->canResizeRowsAndColumns);
    EXPECT_EQ(overlay->GetNumberOfRows(), 2u);
    EXPECT_EQ(overlay->GetNumberOfColumns(), 2u);

    overlay->showRowAdder();
    ASSERT_TRUE(overlay->rowCounter());
    EXPECT_EQ(screen.steps([&] { overlay->rowCounter()->increase(); }), 1u);
    // Fetched again after the table has changed, so that the row count is not read through a
    // pointer taken before the change.
    overlay = screen.page().tableOverlayView();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->GetNumberOfRows(), 3u);
    // The row adder is put away before the column adder is shown, so that only one of them is up
    // at a time.
    overlay->hideRowOrColumnAdder();
    overlay->showColumnAdder();
    ASSERT_TRUE(overlay->columnCounter());
    EXPECT_EQ(screen.steps([&] { overlay->columnCounter()->increase(); }), 1u);
    auto facts = screen.facts("overlay-counters");
    // The comma after the column count closes the number; without it, 3 would also match 30 or 31.
    EXPECT_NE(facts["tables"].find("{\"rows\":3,\"columns\":3,"), std::string::npos)
        << facts["tables"] << facts["error"];
    // Each undoes whole.
    screen.editor->DoUndo();
    // The second undo: the first took back the column and this one the row, so the saved table is
    // 2 x 2 again.
    screen.editor->DoUndo();
    facts = screen.facts("overlay-counters-undone");
    EXPECT_NE(facts["tables"].find("{\"rows\":2,\"columns\":2,"), std::string::npos) << facts["tables"];

    // Deselected: the overlay goes from the page view.
    screen.page().deselectSelectedTable(false);
    EXPECT_FALSE(screen.page().viewWithTag(10000));
    EXPECT_FALSE(screen.page().TableSelectionOverlayVisible());
}

// ---- Table style panels ----

// The page view's counts through the Headers page: 0 or 1 each, read
// afresh whenever the page is shown; the label fits beside its control.
TEST(DocumentInserting, TableHeadersPageSetsTheSelectedTablesCounts)
{
    NEW_INSERT_SCREEN(screen, true);
    screen.type(u"Above.");
    screen.caretAtEnd();
    wp::TableProperties table;
    table.numberOfNormalColumns = 3;
    table.numberOfNormalRows = 2;
    screen.editor->tableChosen(table);
    screen.m_harness.advance(0.3);
    ASSERT_TRUE(screen.page().TableSelectionOverlayVisible());

    // The page view itself is the panel's delegate, so a change in a selector can be checked on
    // the page at once.
    Ref<TableStyleViewController> panel = TableStyleViewController::initWithDelegate(screen.page());
    EXPECT_EQ(panel->contentSizeForViewInPopover().width, 320);
    EXPECT_EQ(panel->contentSizeForViewInPopover().height, 480);
    ASSERT_EQ(panel->views().size(), 3u);
    EXPECT_EQ(panel->views()[1]->tag(), TableStyleViewController::kHeaderPageTag);
    ASSERT_TRUE(panel->view());
    UISegmentedControl* segments = panel->GetSegmentedControl();
    ASSERT_TRUE(segments);
    ASSERT_EQ(segments->numberOfSegments(), 3u);
    EXPECT_EQ(segments->titleForSegmentAtIndex(1), u"Headers");
    EXPECT_EQ(panel->pageOnShow(), panel->views()[0].get());
    EXPECT_FALSE(panel->cellPage()->momentaryCharacterStyleButtons());

    TableHeaderStyleView& header = *panel->headerPage();
    // Brings up the Headers page and asks for the row of each of its three sections by hand, since
    // this panel is not in the window. The selectors are read from the header page only after this
    // has run.
    const auto show = [&] {
        panel->switchToViewAtIndex(1);
        header.setFrame({ 0, 0, 320, 400 });
        for (long section = 0; section < 3; ++section)
            header.cellForRowAtIndexPath(header, { section, 0 });
    };
    show();
    EXPECT_EQ(header.numberOfSectionsInTableView(header), 3);
    EXPECT_EQ(header.heightForRowAtIndexPath(header, { 2, 0 }), 80);
    ASSERT_TRUE(header.headerRowsSelectorView());
    EXPECT_EQ(header.headerRowsSelectorView()->number(), 0);
    EXPECT_EQ(header.headerRowsSelectorView()->max(), 1);
    header.headerRowsSelectorView()->increase();
    EXPECT_EQ(screen.page().GetHeaderRowCount(), 1u);
    // Up at 1 sends nothing.
    header.headerRowsSelectorView()->increase();
    EXPECT_EQ(screen.page().GetHeaderRowCount(), 1u);
    header.footerRowsSelectorView()->increase();
    EXPECT_EQ(screen.page().GetFooterRowCount(), 1u);
    // Changed elsewhere: the page shows the table's counts when shown again.
    screen.page().SetFooterRowCount(0);
    // Leaving the page and showing it again is what makes it read the counts anew. The footer
    // count set on the page meanwhile must appear as 0, while the header count is still 1.
    panel->switchToViewAtIndex(2);
    show();
    ASSERT_TRUE(header.footerRowsSelectorView());
    EXPECT_EQ(header.footerRowsSelectorView()->number(), 0);
    EXPECT_EQ(header.headerRowsSelectorView()->number(), 1);
}

// In the window: a picture inserted (its frame active), then a table from
// the chooser; the table is selected instead, and the info button opens
// the table's panel, whose Headers page sets the header row.
TEST(DocumentInserting, InfoButtonOnATableChosenAfterAPictureOpensTheTablePanel)
{
    NEW_INSERT_SCREEN(screen, true);
    screen.type(u"Above.");
    screen.editor->imageAdded(*InsertPicture(300, 200));
    screen.m_harness.advance(0.3);
    // The picture's frame must be active before the table is inserted, or its absence afterwards
    // would prove nothing.
    ASSERT_TRUE(screen.activeFrame());
    screen.caretAtEnd();
    wp::TableProperties table;
    table.numberOfNormalColumns = 3;
    table.numberOfNormalRows = 2;
    screen.editor->tableChosen(table);
    screen.m_harness.advance(0.3);
    ASSERT_TRUE(screen.page().TableSelectionOverlayVisible());
    EXPECT_FALSE(screen.activeFrame()) << "the picture's frame stayed active beside the selected table";

    // The toolbar has to be built before its info button can be fetched, and enableButtons() then
    // sets the button's state from the current selection.
    screen.editor->SetupRightNavigationBarToolbar();
    ASSERT_TRUE(screen.editor->infoButton());
    screen.editor->enableButtons();
    EXPECT_TRUE(screen.editor->infoButton()->isEnabled());
    screen.editor->infoButtonPressed(*screen.editor->infoButton());
    screen.m_harness.advance(0.5);
    ASSERT_TRUE(screen.editor->popOverController);
    // The popover holds a navigation controller and the table's panel is on top of its stack.
    // Casting the address gives null for another kind of controller, where casting the reference
    // would throw.
    auto* stack = dynamic_cast<UINavigationController*>(&screen.editor->popOverController->contentViewController());
    ASSERT_TRUE(stack);
    auto* panel = dynamic_cast<TableStyleViewController*>(stack->topViewController());
    ASSERT_TRUE(panel);
    panel->switchToViewAtIndex(1);
    TableHeaderStyleView& header = *panel->headerPage();
    header.setFrame({ 0, 0, 320, 400 });
    for (long section = 0; section < 3; ++section)
        header.cellForRowAtIndexPath(header, { section, 0 });
    ASSERT_TRUE(header.headerRowsSelectorView());
    // Read once the panel is open, so that only the header row change is counted.
    const uint32_t before = screen.undo().GetUndoActionCount();
    header.headerRowsSelectorView()->increase();
    screen.m_harness.advance(0.3);
    EXPECT_EQ(screen.page().GetHeaderRowCount(), 1u);
    EXPECT_EQ(screen.undo().GetUndoActionCount(), before + 1);
}

// The right button over the app's page opens the edit menu at the pointer;
// its Footnote item opens the note's text panel.
TEST(DocumentInserting, TheRightButtonOpensTheEditMenuWithTheNoteItems)
{
    NEW_INSERT_SCREEN(screen, true);
    screen.type(u"Words to note.");
    screen.select(0, 5);
    // Below the ruler, over the page.
    const GraphicsPoint at = screen.m_harness.pointInView(screen.page(), { 100, 300 });
    EXPECT_TRUE(screen.m_harness.window().sendSecondaryClick(at));
    screen.m_harness.advance(0.2);
    EditMenuPopup* popup = nullptr;
    // The menu is a direct subview of the window, not of the page, so it is looked for there by
    // type.
    for (UIView* view : screen.m_harness.window().subviews())
        if (auto* found = dynamic_cast<EditMenuPopup*>(view))
            popup = found;
    ASSERT_TRUE(popup);
    const std::vector<std::string>& titles = popup->titles();
    for (const char* item : { "Footnote", "Endnote", "Comment" })
        EXPECT_NE(std::find(titles.begin(), titles.end(), item), titles.end()) << item;
    // A touch on the Footnote row: the panel opens over the range.
    const size_t row = size_t(std::find(titles.begin(), titles.end(), "Footnote") - titles.begin());
    // The rows are 26 high, and 13 more reaches the middle of one; 20 to the right keeps the touch
    // inside the menu. For row 2, for example, the touch is 65 below the pointer.
    const GraphicsPoint item { at.x + 20, at.y + 26.0 * double(row) + 13 };
    screen.m_harness.tap(item);
    screen.m_harness.advance(0.5);
    EXPECT_FALSE(popup->isOpen());
    EXPECT_TRUE(screen.editor->textPanel());
}

TEST(DocumentInserting, TheHeaderLabelShrinksPointByPointToAFloor)
{
    Ref<UITableViewCell> cell = UITableViewCell::Create(UITableViewCellStyle::kValue1, "s1r0");
    cell->textLabel().setText(u"Header Columns");
    cell->textLabel().setFont(Font::Create(nullptr, 17, FontTraitBold));
    // Wide enough: the size stays.
    EXPECT_EQ(TableHeaderStyleView::updateTableViewCellText(*cell, 1000), 17);
    // Narrower: whole points down until it fits.
    const double fitted = TableHeaderStyleView::updateTableViewCellText(*cell, 90);
    EXPECT_LT(fitted, 17);
    EXPECT_EQ(fitted, std::floor(fitted));
    // Measures the text again in the font the cell was left with, so it checks that the font was
    // really set and not only that a size was returned.
    EXPECT_LE(std::ceil(StringDrawing::SizeOnOneLine(cell->textLabel().font(), u"Header Columns").width), 90);
    // No size fits a width of 0 (or less): the loop ends at the floor.
    for (double width : { 0.0, -140.0, std::nan("") }) {
        // Each round starts from 17 again, because the one before has left the label at the floor.
        cell->textLabel().setFont(Font::Create(nullptr, 17, FontTraitBold));
        EXPECT_EQ(
            TableHeaderStyleView::updateTableViewCellText(*cell, width), TableHeaderStyleView::kSmallestLabelFontSize);
    }
}

// ---- Alerts ----

TEST(DocumentInserting, AlertTagsReachTheirAnswers)
{
    NEW_INSERT_SCREEN(screen, true);
    screen.type(u"Typed.");
    const std::string cancel = "Undo";
    // The prompt is built but not shown: it goes straight to the handler, which tells by the tag
    // what is being answered. Button 0 is the cancel button, here titled "Undo", and button 1 is
    // "Redo".
    Ref<UIAlertView> shake
        = UIAlertView::alertWithTitle("", "Undo or Redo recent changes.", nullptr, &cancel, { "Redo" });
    shake->setTag(DocumentViewController::kShakePromptTag);
    EXPECT_TRUE(screen.editor->handleAlertView(*shake, 0));
    EXPECT_EQ(std::u16string(screen.document().GetDocumentContent()->GetText()->View()), u"\r");
    EXPECT_TRUE(screen.editor->handleAlertView(*shake, 1));
    EXPECT_EQ(std::u16string(screen.document().GetDocumentContent()->GetText()->View()), u"Typed.\r");
}

// ---- The phone ----

// On the phone a new picture is not selected: a tap on it selects it, so
// its info panel (semi-modal there) is in reach; after the panel the save
// key still reaches the editor.
TEST(DocumentInserting, OnThePhoneATapOnANewPictureSelectsItForItsPanel)
{
    NEW_INSERT_SCREEN(screen, false);
    screen.type(u"First paragraph of the text.\rSecond paragraph here.");
    screen.editor->imageAdded(*InsertPicture(1000, 500));
    screen.m_harness.advance(0.5);
    EXPECT_FALSE(screen.activeFrame());
    CoreTextPageView* active = screen.page().activePageView();
    ASSERT_TRUE(active);
    BaseOfficeDocumentFrameView* picture = nullptr;
    // With no active frame to ask for, the picture is found by type among the page view's
    // subviews; it is the only object inserted here.
    for (UIView* view : active->subviews())
        if (auto* frame = dynamic_cast<BaseOfficeDocumentFrameView*>(view))
            picture = frame;
    ASSERT_TRUE(picture);
    Ref<BaseOfficeDocumentFrameView> held(*picture);
    const GraphicsRect b = picture->bounds();
    // The point is given in the picture's own coordinates and converted to the window's, so the
    // tap hits its centre wherever the page has placed it.
    screen.m_harness.tap(screen.m_harness.pointInView(*picture, { b.width / 2, b.height / 2 }));
    screen.m_harness.advance(0.5);
    EXPECT_EQ(screen.activeFrame(), picture);
    screen.editor->SetupRightNavigationBarToolbar();
    screen.editor->enableButtons();
    ASSERT_TRUE(screen.editor->infoButton());
    EXPECT_TRUE(screen.editor->infoButton()->isEnabled());
    screen.editor->infoButton()->tap();
    screen.m_harness.advance(1);
    EXPECT_TRUE(screen.editor->isSemiModalViewControllerVisible());
    EXPECT_FALSE(screen.editor->popOverController);
    // The wrap is changed while the panel is still open and must be one step there too.
    EXPECT_EQ(screen.steps([&] { screen.editor->SetWrapType(FloatingItem::kWrapTopAndBottom, *picture); }), 1u);
    screen.editor->popSemiModalViewController();
    screen.m_harness.advance(1);
    EXPECT_FALSE(screen.editor->isSemiModalViewControllerVisible());
    screen.m_harness.pressKey("s", kUIKeyModifierControl);
    screen.m_harness.advance(1);
    // Counted by the save function given to the editor at setup. One call shows that the key press
    // got through once the panel had been taken down.
    EXPECT_EQ(screen.saves, 1);
}

} // namespace
} // namespace kelmo
