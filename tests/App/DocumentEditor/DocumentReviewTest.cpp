// The document editor's review commands, headless through the harness, on
// the corpus's DOCX files with revisions: accept and reject all leave no
// revision in the saved file (lxml) and the text a reader derives from the
// source's own marks (python-docx), keep the comments and undo as one step;
// recording carries the panel's author and the time; the original view is
// read-only; the markup and its zoom limits follow the changes left.

#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/DocumentEditor/TrackChangesOptionsViewController.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/PageLayout/CoreTextPageInfo.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageLayout/PageItemRecords.h"
#include "App/Classes/PageView/CoreTextPageView.h"
#include "App/Classes/PageView/TrackChangesReviewView.h"
#include "App/Classes/PageView/TrackChangesView.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Document/Review/TrackChangeObject.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Review/ReviewObjectBase.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIViewController.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UISegmentedControl.h"
#include "Platform/UI/UISwitch.h"
#include "Platform/UI/UITextView.h"
#include "Platform/UI/UITableView.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
#include "Graphics/RasterCompare.h"
#include "tests/CorpusSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace kelmo {
namespace {

// One container root for this file's screens, removed at exit: the
// settings they store never reach the user's own container.
const std::string& ReviewContainerRoot()
{
    static const struct Root {
        Root()
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "kelmo-review-root.XXXXXX").string();
            if (::mkdtemp(pattern.data()))
                path = pattern;
        }
        ~Root()
        {
            std::error_code error;
            if (!path.empty())
                std::filesystem::remove_all(path, error);
        }
        std::string path;
    } root;
    return root.path;
}

// The container of this file's tests, with no author name stored.
void UseReviewContainer()
{
    OfficeFileManager::SetDefaultRoot(ReviewContainerRoot());
    OfficeFileManager::defaultManager().removeObjectForKey(*String::Create(u"track_changes_author_name"));
}

// One editor screen over a file in the harness's window (pad idiom, page
// layout).
class ReviewScreen {
public:
    explicit ReviewScreen(const std::string& path, bool pad = true)
        : m_harness(pad ? UIScreenProfile::Tablet() : UIScreenProfile::Phone())
    {
        UseReviewContainer();
        DeviceInfo::SetIdiom(pad ? DeviceInfo::InterfaceIdiom::Pad : DeviceInfo::InterfaceIdiom::Phone);
        ResetCachedSystemChecks();
        m_harness.window().setFrame(UIScreen::mainScreen().bounds());
        DocumentViewController::Setup setup;
        setup.ownWindow = true;
        setup.formatBars = true;
        setup.open = [path](const String*) {
            DocumentService::OpenRequest request;
            request.name = path;
            request.password = []() { return RefPtr<String>(); };
            return DocumentService::OpenFile(path, request);
        };
        setup.screen.save = [] { return true; };
        editor = DocumentViewController::initWithSetup(std::move(setup));
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::Create(u"Review.docx");
        editor->sheet = entry;
        editor->supportsAutoSave = false;
        m_harness.window().setRootViewController(editor.get());
        m_harness.advance(1);
    }
    ~ReviewScreen()
    {
        m_harness.window().setRootViewController(nullptr);
        m_harness.advance(1);
        DeviceInfo::SetIdiom(DeviceInfo::InterfaceIdiom::Pad);
        ResetCachedSystemChecks();
    }
    bool loaded() { return editor->pageView() && editor->pageView()->documentInfo(); }
    CoreTextScrollView& page() { return *editor->pageView(); }
    Document1& document() { return *editor->sheet->workbook->GetWordDocument(); }
    size_t reviewObjects()
    {
        std::vector<Ref<ReviewObjectBase>> list;
        document().GetReviewObjectsInRange(list, 0, document().GetDocumentContent()->GetGlyphLength());
        return list.size();
    }
    void caret(uint32_t at)
    {
        Ref<DocumentRange> range = DocumentRange::Create(document().GetDocumentContent(), int32_t(at), int32_t(at));
        page().documentInfo()->SetSelectionRange(*range);
        page().setCursorPosition(page().documentInfo()->GetSelectionRange(), true, true);
        editor->selectionChanged();
    }
    bool saveTo(const std::filesystem::path& path)
    {
        DocumentSaveResult saved = DocumentService::Write(*editor->sheet->workbook, DocumentWriteFormat::Same);
        if (saved.outcome != DocumentOutcome::Done || !saved.bytes)
            return false;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(saved.bytes->Bytes()), std::streamsize(saved.bytes->Length()));
        return bool(out);
    }

    UITestHarness m_harness;
    RefPtr<DocumentViewController> editor;
};

// A folder under the build's temporary folder, removed at the end.
class ReviewScratch {
public:
    ReviewScratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelmo-review.XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path = pattern;
    }
    ~ReviewScratch()
    {
        std::error_code error;
        if (!path.empty())
            std::filesystem::remove_all(path, error);
    }
    std::filesystem::path path;
};

// What the Python script prints given its arguments (each quoted here).
std::string ReviewPython(const char* script, const std::vector<std::string>& arguments)
{
    std::string command = "/usr/bin/python3 -c \"" + std::string(script) + "\"";
    for (const std::string& argument : arguments)
        command += " '" + argument + "'";
    command += " 2>&1";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
    }
    return out;
}

// For a saved file: "ins del moveFrom moveTo propertyChanges comments" as
// lxml counts them in the body and comments part; "ins del" of the runs
// alone (paragraph marks' records left out); python-docx's text of the
// body (paragraphs joined, spaces squeezed). Given a source and a mode
// (accept or reject), a last line with the text the source's own marks
// give: deletions dropped and insertions kept, or the other way round, a
// paragraph whose mark goes joining the next.
const char kReviewReadScript[]
    = "import sys, zipfile\n"
      "try:\n"
      "    from lxml import etree\n"
      "    import docx\n"
      "except ImportError:\n"
      "    print('SKIP python3-lxml or python3-docx is not installed'); sys.exit(0)\n"
      "W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'\n"
      "def part(path, name):\n"
      "    with zipfile.ZipFile(path) as z:\n"
      "        return etree.fromstring(z.read(name)) if name in z.namelist() else None\n"
      "def squeeze(text):\n"
      "    return ' '.join(text.split())\n"
      "saved = sys.argv[1]\n"
      "body = part(saved, 'word/document.xml')\n"
      "comments = part(saved, 'word/comments.xml')\n"
      "count = lambda tag: len(body.findall('.//' + W + tag))\n"
      "runs = lambda tag: len([e for e in body.iter(W + tag) if e.getparent().tag != W + 'rPr'])\n"
      "props = sum(count(t) for t in ('rPrChange', 'pPrChange', 'sectPrChange', 'tblPrChange', 'trPrChange', "
      "'tcPrChange', 'numberingChange'))\n"
      "ncomments = 0 if comments is None else len(comments.findall(W + 'comment'))\n"
      "print(count('ins'), count('del'), count('moveFrom'), count('moveTo'), props, ncomments)\n"
      "print(runs('ins'), runs('del'))\n"
      "print(squeeze(' '.join(p.text for p in docx.Document(saved).paragraphs)))\n"
      "if len(sys.argv) > 3:\n"
      "    source = part(sys.argv[2], 'word/document.xml')\n"
      "    drop = 'del' if sys.argv[3] == 'accept' else 'ins'\n"
      "    moved = 'moveFrom' if sys.argv[3] == 'accept' else 'moveTo'\n"
      "    text = ''\n"
      "    for p in source.find(W + 'body').findall(W + 'p'):\n"
      "        joins = p.find(W + 'pPr/' + W + 'rPr/' + W + drop) is not None\n"
      "        for e in list(p.iter(W + drop, W + moved)):\n"
      "            if e.getparent() is not None and e.getparent().tag != W + 'rPr':\n"
      "                e.getparent().remove(e)\n"
      "        text += ''.join(t.text or '' for t in p.iter(W + 't', W + 'delText')) + ('' if joins else ' ')\n"
      "    print(squeeze(text))\n";

// The body's moves (w:moveFrom and w:moveTo with their content, their
// ranges' marks) as lxml writes them canonically, one a line; with "body",
// the whole body.
const char kReviewMovesScript[]
    = "import sys, zipfile\n"
      "from lxml import etree\n"
      "W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'\n"
      "with zipfile.ZipFile(sys.argv[1]) as z:\n"
      "    body = etree.fromstring(z.read('word/document.xml')).find(W + 'body')\n"
      "if sys.argv[2] == 'body':\n"
      "    print(etree.tostring(body, method='c14n').decode())\n"
      "else:\n"
      "    for e in body.iter():\n"
      "        if isinstance(e.tag, str) and e.tag[len(W):].startswith(('moveFrom', 'moveTo')):\n"
      "            print(etree.tostring(e, method='c14n', with_tail=False).decode())\n";

std::string ReviewMoves(const std::filesystem::path& file, const char* what = "moves")
{
    return ReviewPython(kReviewMovesScript, { file.string(), what });
}

struct ReviewRead {
    std::string counts, runs, text, derived;
    bool skipped = false;
};

ReviewRead ReadReviewSave(
    const std::filesystem::path& saved, const std::string& source = {}, const std::string& mode = {})
{
    std::vector<std::string> arguments { saved.string() };
    if (!source.empty()) {
        arguments.push_back(source);
        arguments.push_back(mode);
    }
    const std::string out = ReviewPython(kReviewReadScript, arguments);
    ReviewRead read;
    if (out.rfind("SKIP", 0) == 0) {
        read.skipped = true;
        return read;
    }
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at; (at = out.find('\n', from)) != std::string::npos; from = at + 1)
        lines.push_back(out.substr(from, at - from));
    EXPECT_EQ(lines.size(), source.empty() ? 3u : 4u) << out;
    lines.resize(4);
    read.counts = lines[0];
    read.runs = lines[1];
    read.text = lines[2];
    read.derived = lines[3];
    return read;
}

// The comments count of a counts line.
std::string CommentsOf(const std::string& counts)
{
    return counts.substr(counts.rfind(' ') + 1);
}

// Revisions of runs and paragraph marks, moves (Tika-792.docx: text moved
// and then deleted, an insertion moved away), comments, recording on with
// no change.
// Each w:ins and w:del of the body: "TAG AUTHOR recent" when its date is
// within the last minute, else the date.
const char kReviewAuthorsScript[] = "import sys, zipfile, datetime\n"
                                    "try:\n"
                                    "    from lxml import etree\n"
                                    "except ImportError:\n"
                                    "    print('SKIP python3-lxml is not installed'); sys.exit(0)\n"
                                    "W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'\n"
                                    "with zipfile.ZipFile(sys.argv[1]) as z:\n"
                                    "    body = etree.fromstring(z.read('word/document.xml'))\n"
                                    "now = datetime.datetime.now(datetime.timezone.utc)\n"
                                    "for tag in ('ins', 'del'):\n"
                                    "    for e in body.iter(W + tag):\n"
                                    "        d = e.get(W + 'date') or ''\n"
                                    "        t = datetime.datetime.strptime(d[:19], '%Y-%m-%dT%H:%M:%S')\n"
                                    "        age = (now - t.replace(tzinfo=datetime.timezone.utc)).total_seconds()\n"
                                    "        print(tag, e.get(W + 'author'), 'recent' if -5 < age < 60 else d)\n";

const char* const kReviewFiles[] = { "poi/document/58067.docx", "poi/document/comment.docx",
    "poi/document/testComment.docx", "poi/document/documentProtection_trackedChanges_no_password.docx",
    "poi/document/bug56075-changeTracking_on.docx", "poi/document/Tika-792.docx" };

TEST(DocumentReview, AcceptAndRejectAllLeaveNoRevisionKeepCommentsAndUndoAsOneStep)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ReviewScratch scratch;
    ASSERT_FALSE(scratch.path.empty());
    int withChanges = 0;
    for (const char* name : kReviewFiles) {
        for (bool accept : { true, false }) {
            const std::string source = (test::CorpusRoot() / name).string();
            SCOPED_TRACE(std::string(name) + (accept ? " accept" : " reject"));
            ReviewScreen s(source);
            ASSERT_TRUE(s.loaded());
            const std::filesystem::path before = scratch.path / "before.docx", after = scratch.path / "after.docx",
                                        undone = scratch.path / "undone.docx";
            ASSERT_TRUE(s.saveTo(before));
            const ReviewRead original = ReadReviewSave(before);
            if (original.skipped)
                GTEST_SKIP() << "python3-lxml or python3-docx is missing";
            const int64_t tethers = s.editor->undoTetherCount();
            const size_t reviewed = s.reviewObjects();
            accept ? s.editor->AcceptAllTrackChanges() : s.editor->RejectAllTrackChanges();
            s.m_harness.advance(0.2);
            EXPECT_EQ(s.editor->undoTetherCount(), tethers);
            ASSERT_TRUE(s.saveTo(after));
            const ReviewRead resolved = ReadReviewSave(after, source, accept ? "accept" : "reject");
            EXPECT_EQ(resolved.counts, "0 0 0 0 0 " + CommentsOf(original.counts));
            EXPECT_EQ(resolved.text, resolved.derived);
            // No move range is left without its moves.
            EXPECT_EQ(ReviewMoves(after), "");
            if (original.counts.rfind("0 0 ", 0) != 0)
                ++withChanges;
            const std::string resolvedBody = ReviewMoves(after, "body"), sourceMoves = ReviewMoves(source);
            // One undo puts every change back, the paragraph marks' too.
            const size_t objects = s.reviewObjects();
            s.editor->DoUndo();
            EXPECT_EQ(s.reviewObjects(), reviewed);
            EXPECT_LE(objects, reviewed);
            ASSERT_TRUE(s.saveTo(undone));
            const ReviewRead back = ReadReviewSave(undone);
            EXPECT_EQ(back.runs, original.runs);
            EXPECT_EQ(back.counts, original.counts);
            EXPECT_EQ(back.text, original.text);
            // The moves come back as they were, ranges and all.
            EXPECT_EQ(ReviewMoves(undone), sourceMoves);
            // And redo resolves them again, as the first time.
            s.editor->DoRedo();
            ASSERT_TRUE(s.saveTo(after));
            EXPECT_EQ(ReadReviewSave(after).counts, "0 0 0 0 0 " + CommentsOf(original.counts));
            // (Without moves a zero-width mark, as a bookmark, may stand on the
            // other side of its neighbour after the redo.)
            if (!sourceMoves.empty()) {
                EXPECT_EQ(ReviewMoves(after, "body"), resolvedBody);
            }
        }
    }
    ASSERT_EQ(withChanges, 4);
    // The moved file's moves are there to compare.
    EXPECT_NE(
        ReviewMoves(test::CorpusRoot() / "poi/document/Tika-792.docx").find("moveFromRangeStart"), std::string::npos);
}

TEST(DocumentReview, AcceptAllWithNoChangesChangesNothing)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ReviewScreen s((test::CorpusRoot() / "generated/gen-docx-pydocx-sections.docx").string());
    ASSERT_TRUE(s.loaded());
    ASSERT_EQ(s.reviewObjects(), 0u);
    const Ref<String> text = s.document().GetDocumentContent()->GetText();
    s.editor->AcceptAllTrackChanges();
    s.editor->RejectAllTrackChanges();
    EXPECT_EQ(std::u16string(s.document().GetDocumentContent()->GetText()->View()), std::u16string(text->View()));
    EXPECT_FALSE(s.document().IsDirty());
}

TEST(DocumentReview, RecordingCarriesThePanelsAuthorAndTheTime)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ReviewScratch scratch;
    ASSERT_FALSE(scratch.path.empty());
    struct Case {
        std::u16string name;
        std::string expected;
    };
    const std::string device = GetDeviceUsername()->UTF8();
    for (const Case& c : { Case { u"Ann O'Neil & Co", "Ann O'Neil & Co" }, Case { u"", device } }) {
        SCOPED_TRACE(c.expected);
        ReviewScreen s((test::CorpusRoot() / "generated/gen-docx-pydocx-sections.docx").string());
        ASSERT_TRUE(s.loaded());
        ASSERT_FALSE(s.editor->trackChanges());
        s.editor->setTrackChanges(true);
        EXPECT_TRUE(s.editor->trackChanges());
        EXPECT_TRUE(s.editor->shouldShowTrackChanges());
        s.editor->SetTrackChangesAuthorName(String::Create(c.name).get());
        EXPECT_EQ(s.editor->GetTrackChangesAuthorName()->UTF8(), c.name.empty() ? "" : c.expected);
        s.page().becomeFirstResponder();
        s.caret(3);
        s.page().insertTextAtCurrentInsertionPoint(u"Typed ");
        s.caret(20);
        s.page().deleteBackwardFromInsertionPoint();
        s.page().deleteBackwardFromInsertionPoint();
        const std::filesystem::path saved = scratch.path / "recorded.docx";
        ASSERT_TRUE(s.saveTo(saved));
        const std::string out = ReviewPython(kReviewAuthorsScript, { saved.string() });
        if (out.rfind("SKIP", 0) == 0)
            GTEST_SKIP() << out;
        EXPECT_NE(out.find("ins " + c.expected + " recent\n"), std::string::npos) << out;
        EXPECT_NE(out.find("del " + c.expected + " recent\n"), std::string::npos) << out;
        size_t lines = 0, matching = 0;
        for (size_t at = 0; (at = out.find('\n', at)) != std::string::npos; ++at)
            ++lines;
        for (const char* tag : { "ins ", "del " })
            for (size_t at = 0; (at = out.find(tag + c.expected + " recent\n", at)) != std::string::npos; ++at)
                ++matching;
        EXPECT_EQ(matching, lines) << out;
    }
    // The name outlasts the editor: it is a setting.
    ReviewScreen s((test::CorpusRoot() / "generated/gen-docx-pydocx-sections.docx").string());
    ASSERT_TRUE(s.loaded());
    s.editor->SetTrackChangesAuthorName(String::Create(u"Kept").get());
    EXPECT_EQ(DocumentViewController::TrackChangesAuthorNameSetting()->UTF8(), "Kept");
    s.editor->SetTrackChangesAuthorName(nullptr);
    EXPECT_FALSE(DocumentViewController::TrackChangesAuthorNameSetting());
}

TEST(DocumentReview, TrackingOffKeepsMarkupAllowedOnlyWhileChangesRemain)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    {
        ReviewScreen s((test::CorpusRoot() / "poi/document/58067.docx").string());
        ASSERT_TRUE(s.loaded());
        ASSERT_GT(s.reviewObjects(), 0u);
        s.editor->setTrackChanges(true);
        s.editor->setTrackChanges(false);
        EXPECT_TRUE(s.editor->shouldShowTrackChanges());
    }
    ReviewScreen s((test::CorpusRoot() / "generated/gen-docx-pydocx-sections.docx").string());
    ASSERT_TRUE(s.loaded());
    s.editor->setTrackChanges(true);
    EXPECT_TRUE(s.editor->shouldShowTrackChanges());
    s.editor->SetUndoBoundary();
    s.editor->setTrackChanges(false);
    EXPECT_FALSE(s.editor->shouldShowTrackChanges());
    // The switch is undone.
    s.editor->DoUndo();
    EXPECT_TRUE(s.editor->trackChanges());
}

TEST(DocumentReview, OriginalViewIsReadOnlyUntilTheFinalViewComesBack)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ReviewScreen s((test::CorpusRoot() / "poi/document/58067.docx").string());
    ASSERT_TRUE(s.loaded());
    ASSERT_TRUE(s.editor->showFinalDocument());
    ASSERT_TRUE(s.editor->insertObjectButton());
    EXPECT_TRUE(s.editor->insertObjectButton()->isEnabled());
    const Ref<String> finalText = s.document().GetDocumentContent()->GetText();
    s.editor->setShowFinalDocument(false);
    EXPECT_FALSE(s.editor->showFinalDocument());
    EXPECT_TRUE(s.editor->isLogicallyReadOnly());
    EXPECT_TRUE(s.page().readOnly);
    EXPECT_FALSE(s.page().isFirstResponder());
    EXPECT_FALSE(s.editor->insertObjectButton()->isEnabled());
    EXPECT_FALSE(s.editor->infoButton()->isEnabled());
    ASSERT_TRUE(s.editor->quickMessageLabel());
    EXPECT_EQ(s.editor->quickMessageLabel()->text(), u"Original document (read-only)");
    // The keyboard is not brought up in the original view.
    s.editor->showKeyboard();
    EXPECT_FALSE(s.page().isFirstResponder());
    // The pages lay out the original: its text differs from the final's.
    auto* shown = dynamic_cast<Document1*>(&s.page().documentInfo()->GetDocument());
    ASSERT_TRUE(shown);
    EXPECT_NE(std::u16string(shown->GetDocumentContent()->GetText()->View()), std::u16string(finalText->View()));
    s.editor->setShowFinalDocument(true);
    EXPECT_TRUE(s.editor->showFinalDocument());
    EXPECT_FALSE(s.editor->isLogicallyReadOnly());
    EXPECT_FALSE(s.page().readOnly);
    EXPECT_TRUE(s.editor->insertObjectButton()->isEnabled());
    EXPECT_EQ(s.editor->quickMessageLabel()->text(), u"Final document");
}

TEST(DocumentReview, MarkupFollowsTheChangesLeftWithItsZoomLimits)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    // Changes and no comment.
    ReviewScreen s((test::CorpusRoot() / "poi/document/58067.docx").string());
    ASSERT_TRUE(s.loaded());
    ASSERT_TRUE(s.editor->shouldShowTrackChanges());
    ASSERT_TRUE(s.editor->AnyTrackChangeBubblesToShow());
    s.editor->ShowOrHideTrackChangeCommentsPanelAsNecessary();
    EXPECT_TRUE(s.page().showCommentsPanel());
    const double scale = s.page().GetScaleFactor();
    EXPECT_DOUBLE_EQ(s.page().minimumZoomScale(), CoreTextScrollView::minimumZoomForShowingCommentsPane() / scale);
    EXPECT_DOUBLE_EQ(s.page().maximumZoomScale(), 1.2 / scale);
    // 0.1 seconds later the pages zoom fully out.
    s.m_harness.advance(1);
    EXPECT_DOUBLE_EQ(s.page().zoomScale(), s.page().minimumZoomScale());
    // Page layout: no question asked.
    EXPECT_FALSE(s.editor->m_bAskedToSwitchToPageLayout);
    // The last change gone, with no comment, hides the markup.
    s.editor->RejectAllTrackChanges();
    s.m_harness.advance(0.5);
    EXPECT_FALSE(s.editor->AnyTrackChangeBubblesToShow());
    EXPECT_FALSE(s.page().showCommentsPanel());
    EXPECT_DOUBLE_EQ(s.page().minimumZoomScale(), DocumentEditorScreen::kMinimumZoom);
    EXPECT_DOUBLE_EQ(s.page().maximumZoomScale(), DocumentEditorScreen::kMaximumZoom);
    EXPECT_DOUBLE_EQ(s.page().GetScaleFactor(), 1);
}

TEST(DocumentReview, ScreenLayoutAsksOnceForPageLayout)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    // Text wrapped to the screen's width.
    ReviewScreen s((test::CorpusRoot() / "poi/document/58067.docx").string(), false);
    ASSERT_TRUE(s.loaded());
    // The file opened with its markup; hidden again, then wrapped.
    EXPECT_TRUE(s.page().showCommentsPanel());
    s.editor->setShowTrackChanges(false);
    s.page().documentInfo()->wrapToScreenWidth = true;
    s.editor->ShowOrHideTrackChangeCommentsPanelAsNecessary();
    // Wrapped: no markup, the question on the next turn.
    EXPECT_FALSE(s.page().showCommentsPanel());
    EXPECT_FALSE(s.editor->m_bAskedToSwitchToPageLayout);
    s.m_harness.advance(0.1);
    EXPECT_TRUE(s.editor->m_bAskedToSwitchToPageLayout);
    ASSERT_EQ(s.m_harness.alerts().size(), 1u);
    EXPECT_EQ(s.m_harness.alerts()[0]->tag(), DocumentViewController::kPageLayoutPromptTag);
    EXPECT_EQ(s.m_harness.alerts()[0]->title(), "Switch to page layout?");
    EXPECT_TRUE(s.m_harness.tapAlertButton("No"));
    s.m_harness.advance(0.1);
    // Asked once per editor.
    s.editor->ShowOrHideTrackChangeCommentsPanelAsNecessary();
    s.m_harness.advance(0.1);
    EXPECT_TRUE(s.m_harness.alerts().empty());
}

// The options panel over a delegate, shown in the harness's window.
class ReviewPanel {
public:
    ReviewPanel(UITestHarness& harness, DocumentNewToolsViewControllerDelegate& delegate) : m_harness(harness)
    {
        panel = TrackChangesOptionsViewController::initWithStyle(UITableViewStyle::kPlain);
        panel->setViewDelegate(&delegate);
        UIView& view = *panel->view();
        view.setFrame({ 0, 0, 320, 480 });
        harness.window().addSubview(view);
        panel->tableView().reloadData();
        harness.advance(0.1);
    }
    ~ReviewPanel() { panel->view()->removeFromSuperview(); }
    UITableView& table() { return panel->tableView(); }
    long rows(long section) { return panel->numberOfRowsInSection(table(), section); }
    // The cell shown at a row (after the table's layout).
    UITableViewCell* cell(long section, long row)
    {
        m_harness.advance(0.05);
        return table().cellForRowAtIndexPath(UIIndexPath { section, row });
    }
    template <typename T> T* control(long tag) { return dynamic_cast<T*>(panel->view()->viewWithTag(tag)); }
    void tapView(UIView& view)
    {
        const GraphicsRect b = view.bounds();
        m_harness.tap(m_harness.pointInView(view, { b.x + b.width / 2, b.y + b.height / 2 }));
        m_harness.advance(0.4);
    }
    void tapRow(long section, long row)
    {
        UITableViewCell* shown = cell(section, row);
        ASSERT_TRUE(shown) << section << " " << row;
        tapView(*shown);
    }
    // The rows of section 1 with a checkmark, as "0123" digits.
    std::string checked()
    {
        std::string rows;
        for (long row = 0; row < 4; ++row)
            if (UITableViewCell* shown = cell(1, row);
                shown && shown->accessoryType() == UITableViewCellAccessoryType::kCheckmark)
                rows += char('0' + row);
        return rows;
    }

    UITestHarness& m_harness;
    RefPtr<TrackChangesOptionsViewController> panel;
};

// The panel's calls, in order.
class ReviewRecordingDelegate final : public DocumentNewToolsViewControllerDelegate {
public:
    bool trackChanges() const override { return tracking; }
    void setTrackChanges(bool on) override { calls += on ? "track(1) " : "track(0) "; }
    bool showFinalDocument() override { return final; }
    void setShowFinalDocument(bool value) override
    {
        final = value;
        calls += value ? "final(1) " : "final(0) ";
    }
    bool shouldShowTrackChanges() const override { return markup; }
    void setShouldShowTrackChanges(bool value) override
    {
        markup = value;
        calls += value ? "should(1) " : "should(0) ";
    }
    void setShowTrackChanges(bool value) override { calls += value ? "show(1) " : "show(0) "; }
    RefPtr<String> GetTrackChangesAuthorName() override { return String::Create(author); }
    void SetTrackChangesAuthorName(const String* name) override
    {
        author = name ? std::u16string(name->View()) : std::u16string();
        calls += "author(" + String::Create(author)->UTF8() + ") ";
    }
    void AcceptAllTrackChanges() override { calls += "acceptAll "; }
    void RejectAllTrackChanges() override { calls += "rejectAll "; }

    bool tracking = false, final = true, markup = false;
    std::u16string author;
    std::string calls;
};

TEST(DocumentReviewPanel, ViewRowsMakeTheirThreeCallsInOrderAndMoveTheCheckmark)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    harness.window().setFrame(UIScreen::mainScreen().bounds());
    ReviewRecordingDelegate editor;
    ReviewPanel p(harness, editor);
    EXPECT_EQ(p.panel->tableStyle(), UITableViewStyle::kGrouped);
    EXPECT_EQ(p.panel->numberOfSectionsInTableView(p.table()), 3);
    EXPECT_EQ(p.rows(0), 1);
    EXPECT_EQ(p.rows(1), 4);
    EXPECT_EQ(p.checked(), "2");
    struct Row {
        long row;
        const char* calls;
        const char* checked;
    };
    for (const Row& r : { Row { 3, "should(1) final(1) show(1) ", "3" }, Row { 0, "should(0) final(0) show(0) ", "0" },
             Row { 1, "should(1) final(0) show(1) ", "1" }, Row { 2, "should(0) final(1) show(0) ", "2" } }) {
        SCOPED_TRACE(r.row);
        editor.calls.clear();
        p.tapRow(1, r.row);
        EXPECT_EQ(editor.calls, r.calls);
        EXPECT_EQ(p.checked(), r.checked);
    }
    // The Track Changes row cannot be chosen; its switch alone acts.
    editor.calls.clear();
    p.tapRow(0, 0);
    EXPECT_EQ(editor.calls, "");
    auto* tracking = p.control<UISwitch>(TrackChangesOptionsViewController::kTrackChangesSwitchTag);
    ASSERT_TRUE(tracking);
    EXPECT_FALSE(tracking->isOn());
    p.tapView(*tracking);
    EXPECT_EQ(editor.calls, "track(1) ");
}

TEST(DocumentReviewPanel, AuthorSwitchShowsTheFieldAndSwitchingItOffErasesTheName)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    harness.window().setFrame(UIScreen::mainScreen().bounds());
    ReviewRecordingDelegate editor;
    {
        // No name, switch off: one row, no field.
        ReviewPanel p(harness, editor);
        EXPECT_EQ(p.rows(2), 1);
        EXPECT_FALSE(p.control<UITextField>(TrackChangesOptionsViewController::kAuthorFieldTag));
        auto* author = p.control<UISwitch>(TrackChangesOptionsViewController::kAuthorSwitchTag);
        ASSERT_TRUE(author);
        EXPECT_FALSE(author->isOn());
        // On: the field, the stored name unchanged.
        p.tapView(*author);
        EXPECT_EQ(editor.calls, "");
        EXPECT_TRUE(p.panel->authorSwitchOn());
        EXPECT_EQ(p.rows(2), 2);
        ASSERT_TRUE(p.cell(2, 1));
        ASSERT_TRUE(p.control<UITextField>(TrackChangesOptionsViewController::kAuthorFieldTag));
    }
    editor.author = u"Stored";
    editor.calls.clear();
    ReviewPanel p(harness, editor);
    // A stored name: the switch on and the field showing it.
    EXPECT_FALSE(p.panel->authorSwitchOn());
    EXPECT_EQ(p.rows(2), 2);
    ASSERT_TRUE(p.cell(2, 1));
    auto* field = p.control<UITextField>(TrackChangesOptionsViewController::kAuthorFieldTag);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), u"Stored");
    EXPECT_EQ(field->placeholder(), u"Enter author name");
    ASSERT_TRUE(field->superview());
    const GraphicsRect content = field->superview()->bounds();
    // Made at (10, centred) in a full-width row, 20 narrower, 24 high; its
    // margins and width then grow with the grouped table's inset row.
    const GraphicsRect frame = field->frame();
    EXPECT_NEAR(frame.x, 10, 1);
    EXPECT_DOUBLE_EQ(frame.y, (content.height - 24) / 2);
    EXPECT_NEAR(frame.width, content.width - 20, 2);
    EXPECT_DOUBLE_EQ(frame.height, 24);
    auto* author = p.control<UISwitch>(TrackChangesOptionsViewController::kAuthorSwitchTag);
    ASSERT_TRUE(author);
    EXPECT_TRUE(author->isOn());
    p.tapView(*author);
    EXPECT_EQ(editor.calls, "author() ");
    EXPECT_EQ(p.rows(2), 1);
}

TEST(DocumentReviewPanel, AcceptAllAsksFirstAndNoAcceptsNothing)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    harness.window().setFrame(UIScreen::mainScreen().bounds());
    ReviewRecordingDelegate editor;
    ReviewPanel p(harness, editor);
    ASSERT_TRUE(p.cell(2, 0));
    auto* accept = p.control<UIButton>(TrackChangesOptionsViewController::kAcceptAllTag);
    auto* reject = p.control<UIButton>(TrackChangesOptionsViewController::kRejectAllTag);
    ASSERT_TRUE(accept && reject);
    EXPECT_EQ(accept->frame(), (GraphicsRect { 10, 20, 140, 40 }));
    EXPECT_EQ(reject->frame(), (GraphicsRect { 170, 20, 140, 40 }));
    struct Press {
        UIButton* button;
        const char* message;
        const char* answer;
        const char* calls;
    };
    for (const Press& press : { Press { accept, "Are you sure you wish to accept all changes?", "No", "" },
             Press { accept, "Are you sure you wish to accept all changes?", "Yes", "acceptAll " },
             Press { reject, "Are you sure you wish to reject all changes?", "No", "" },
             Press { reject, "Are you sure you wish to reject all changes?", "Yes", "rejectAll " } }) {
        SCOPED_TRACE(std::string(press.message) + " " + press.answer);
        editor.calls.clear();
        p.tapView(*press.button);
        ASSERT_EQ(harness.alerts().size(), 1u);
        EXPECT_EQ(harness.alerts()[0]->title(), "Confirm changes");
        EXPECT_EQ(harness.alerts()[0]->message(), press.message);
        EXPECT_EQ(harness.alerts()[0]->tag(), press.button->tag());
        EXPECT_EQ(editor.calls, "");
        EXPECT_TRUE(harness.tapAlertButton(press.answer));
        harness.advance(0.5);
        EXPECT_EQ(editor.calls, press.calls);
    }
}

// The panel over the real editor: tracking and the author set in it reach
// the saved file; Accept All there, Yes, leaves no revision.
TEST(DocumentReviewPanel, ChoicesInThePanelReachTheSavedFile)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ReviewScratch scratch;
    ASSERT_FALSE(scratch.path.empty());
    {
        ReviewScreen s((test::CorpusRoot() / "generated/gen-docx-pydocx-sections.docx").string());
        ASSERT_TRUE(s.loaded());
        ReviewPanel p(s.m_harness, *s.editor);
        auto* tracking = p.control<UISwitch>(TrackChangesOptionsViewController::kTrackChangesSwitchTag);
        ASSERT_TRUE(tracking);
        p.tapView(*tracking);
        EXPECT_TRUE(s.editor->trackChanges());
        auto* author = p.control<UISwitch>(TrackChangesOptionsViewController::kAuthorSwitchTag);
        ASSERT_TRUE(author);
        p.tapView(*author);
        ASSERT_TRUE(p.cell(2, 1));
        auto* field = p.control<UITextField>(TrackChangesOptionsViewController::kAuthorFieldTag);
        ASSERT_TRUE(field);
        p.tapView(*field);
        s.m_harness.typeText("Ann O'Neil & Co");
        field->resignFirstResponder();
        s.m_harness.advance(0.1);
        EXPECT_EQ(s.editor->GetTrackChangesAuthorName()->UTF8(), "Ann O'Neil & Co");
        p.panel->view()->removeFromSuperview();
        s.page().becomeFirstResponder();
        s.caret(3);
        s.page().insertTextAtCurrentInsertionPoint(u"Typed ");
        s.caret(20);
        s.page().deleteBackwardFromInsertionPoint();
        const std::filesystem::path saved = scratch.path / "panel.docx";
        ASSERT_TRUE(s.saveTo(saved));
        const std::string out = ReviewPython(kReviewAuthorsScript, { saved.string() });
        if (out.rfind("SKIP", 0) == 0)
            GTEST_SKIP() << out;
        EXPECT_EQ(out, "ins Ann O'Neil & Co recent\ndel Ann O'Neil & Co recent\n");
        s.editor->SetTrackChangesAuthorName(nullptr);
    }
    ReviewScreen s((test::CorpusRoot() / "poi/document/58067.docx").string());
    ASSERT_TRUE(s.loaded());
    ReviewPanel p(s.m_harness, *s.editor);
    EXPECT_EQ(p.checked(), "3");
    ASSERT_TRUE(p.cell(2, 0));
    auto* accept = p.control<UIButton>(TrackChangesOptionsViewController::kAcceptAllTag);
    ASSERT_TRUE(accept);
    p.tapView(*accept);
    EXPECT_TRUE(s.m_harness.tapAlertButton("Yes"));
    s.m_harness.advance(0.5);
    EXPECT_EQ(s.reviewObjects(), 0u);
    const std::filesystem::path saved = scratch.path / "accepted.docx";
    ASSERT_TRUE(s.saveTo(saved));
    const ReviewRead read = ReadReviewSave(saved);
    if (!read.skipped) {
        EXPECT_EQ(read.counts, "0 0 0 0 0 0");
    }
}

// The panel over the editor (a stored author, the original view with
// markup) and the editor's original view with its quick message, against
// golden pictures.
TEST(DocumentReviewPanel, PanelAndOriginalViewMatchTheirGoldens)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    namespace fs = std::filesystem;
    const fs::path golden = fs::path(KELMO_TEST_SOURCE_DIR) / "App" / "DocumentEditor" / "golden";
    const fs::path out = fs::path(KELMO_BINARY_DIR) / "app-document-review";
    fs::create_directories(out);
    const bool update = std::getenv("KELMO_UPDATE_GOLDEN") != nullptr;
    ReviewScreen s((test::CorpusRoot() / "poi/document/58067.docx").string());
    ASSERT_TRUE(s.loaded());
    s.editor->SetTrackChangesAuthorName(String::Create(u"Ann O'Neil & Co").get());
    auto check = [&](const char* stem) {
        // The comments panel's bubbles fade in 0.7 s after it is made.
        s.m_harness.advance(1);
        RefPtr<GraphicsContext> image = s.m_harness.render(1);
        ASSERT_TRUE(image);
        const std::string name = std::string(stem) + ".png";
        ASSERT_TRUE(image->WritePNG((out / name).string()));
        if (update) {
            ASSERT_TRUE(image->WritePNG((golden / name).string()));
            return;
        }
        const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / name);
        ASSERT_GT(expected.width, 0) << "no golden " << name << "; regenerate with KELMO_UPDATE_GOLDEN=1";
        const RasterCompare::Counts counts = RasterCompare::Compare(
            RasterCompare::FromContext(*image), expected, out / (std::string(stem) + "-diff.png"));
        EXPECT_EQ(counts.strict, 0) << "see " << (out / name) << " and its -diff.png";
    };
    {
        ReviewPanel p(s.m_harness, *s.editor);
        p.tapRow(1, 1);
        ASSERT_TRUE(p.cell(2, 1));
        check("pad-review-panel");
    }
    s.m_harness.advance(0.1);
    check("pad-review-original");
    s.editor->SetTrackChangesAuthorName(nullptr);
}

// Hostile author names (10 KB, a NUL, bidi overrides, XML's own marks)
// keep the saved file readable; each revision names the author as XML can
// carry it.
TEST(DocumentReview, HostileAuthorNamesKeepTheSavedFileReadable)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ReviewScratch scratch;
    ASSERT_FALSE(scratch.path.empty());
    static const char kAuthorsRead[] = "import sys, zipfile\n"
                                       "try:\n"
                                       "    from lxml import etree\n"
                                       "except ImportError:\n"
                                       "    print('SKIP python3-lxml is not installed'); sys.exit(0)\n"
                                       "W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'\n"
                                       "with zipfile.ZipFile(sys.argv[1]) as z:\n"
                                       "    body = etree.fromstring(z.read('word/document.xml'))\n"
                                       "names = set(e.get(W + 'author') for e in body.iter(W + 'ins'))\n"
                                       "print(len(names), [len(n or '') for n in names][0] if names else 0)\n"
                                       "print(ascii(sorted(names)[0][:40]) if names else '')\n";
    struct Case {
        std::u16string name;
        std::string expected;
    };
    const std::u16string big(10240, u'a');
    for (const Case& c : { Case { big, "1 10240\n'" + std::string(40, 'a') + "'\n" },
             Case { std::u16string(u"Ann\0Bob", 7), "1 6\n'AnnBob'\n" },
             Case { u"\u202Eevil\u202C & <co>", "1 13\n'\\u202eevil\\u202c & <co>'\n" } }) {
        SCOPED_TRACE(c.expected);
        ReviewScreen s((test::CorpusRoot() / "generated/gen-docx-pydocx-sections.docx").string());
        ASSERT_TRUE(s.loaded());
        s.editor->setTrackChanges(true);
        s.editor->SetTrackChangesAuthorName(String::Create(c.name).get());
        s.page().becomeFirstResponder();
        s.caret(3);
        s.page().insertTextAtCurrentInsertionPoint(u"Typed ");
        const std::filesystem::path saved = scratch.path / "hostile.docx";
        ASSERT_TRUE(s.saveTo(saved));
        const std::string out = ReviewPython(kAuthorsRead, { saved.string() });
        if (out.rfind("SKIP", 0) == 0)
            GTEST_SKIP() << out;
        EXPECT_EQ(out, c.expected);
        s.editor->SetTrackChangesAuthorName(nullptr);
    }
}

// An editor with no word-processing document (none loaded): the review
// commands do nothing after their assertion, and the final view is
// reported.
TEST(DocumentReview, CommandsWithoutAWordProcessingDocumentDoNothing)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    Ref<DocumentViewController> editor = DocumentViewController::init();
    editor->sheet = SpreadSheetObject::Create();
    editor->AcceptAllTrackChanges();
    editor->RejectAllTrackChanges();
    editor->setTrackChanges(true);
    editor->setShowFinalDocument(false);
    editor->setShowTrackChanges(true);
    editor->ShowOrHideTrackChangeCommentsPanelAsNecessary();
    EXPECT_FALSE(editor->trackChanges());
    EXPECT_TRUE(editor->showFinalDocument());
    EXPECT_FALSE(editor->m_bTrackChangesReadOnly);
    harness.advance(0.5);
}

// For tests/interop/doc_review_editor_libreoffice.sh: each DOCX or DOC of
// the folder KELMO_REVIEW_PEER_DIR names (made by LibreOffice) opened in
// the editor, all accepted (then all rejected, in a second screen), saved
// as NAME.accept.EXT and NAME.reject.EXT beside it, then undone once and
// saved as NAME.accept-undone.EXT and NAME.reject-undone.EXT.
TEST(DocumentReviewPeer, AcceptAndRejectAllOfTheFilesNamed)
{
    const char* folder = std::getenv("KELMO_REVIEW_PEER_DIR");
    if (!folder)
        GTEST_SKIP() << "run by tests/interop/doc_review_editor_libreoffice.sh";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::filesystem::path path = entry.path();
        const std::string stem = path.stem().string();
        if ((path.extension() != ".docx" && path.extension() != ".doc") || stem.find('.') != std::string::npos)
            continue;
        ++files;
        for (bool accept : { true, false }) {
            SCOPED_TRACE(path.string() + (accept ? " accept" : " reject"));
            ReviewScreen s(path.string());
            ASSERT_TRUE(s.loaded());
            EXPECT_GT(s.reviewObjects(), 0u);
            accept ? s.editor->AcceptAllTrackChanges() : s.editor->RejectAllTrackChanges();
            s.m_harness.advance(0.2);
            const std::string mode = accept ? ".accept" : ".reject";
            EXPECT_TRUE(s.saveTo(path.parent_path() / (stem + mode + path.extension().string())));
            // One undo gives every change back: the peer reads this file
            // against the source.
            const size_t left = s.reviewObjects();
            s.editor->DoUndo();
            EXPECT_GT(s.reviewObjects(), left);
            EXPECT_TRUE(s.saveTo(path.parent_path() / (stem + mode + "-undone" + path.extension().string())));
        }
    }
    EXPECT_GT(files, 0);
}

// Recording on with the panel's author over the review DOCX the peer
// made: a word typed and two characters deleted, saved as
// review.recorded.docx, whose changes LibreOffice then lists by author.
TEST(DocumentReviewPeer, RecordsTheNamedFileWithThePanelsAuthor)
{
    const char* folder = std::getenv("KELMO_REVIEW_PEER_DIR");
    if (!folder)
        GTEST_SKIP() << "run by tests/interop/doc_review_editor_libreoffice.sh";
    const std::filesystem::path source = std::filesystem::path(folder) / "review.docx";
    ASSERT_TRUE(std::filesystem::exists(source));
    ReviewScreen s(source.string());
    ASSERT_TRUE(s.loaded());
    s.editor->setTrackChanges(true);
    s.editor->SetTrackChangesAuthorName(String::Create(u"Ann O'Neil & Co").get());
    s.page().becomeFirstResponder();
    s.caret(3);
    s.page().insertTextAtCurrentInsertionPoint(u"Typed ");
    s.caret(30);
    s.page().deleteBackwardFromInsertionPoint();
    s.page().deleteBackwardFromInsertionPoint();
    s.m_harness.advance(0.2);
    EXPECT_TRUE(s.saveTo(std::filesystem::path(folder) / "review.recorded.docx"));
}

// The page views of the screen that carry a comments panel, in slot order.
std::vector<CoreTextPageView*> PagesWithPanels(CoreTextScrollView& page)
{
    std::vector<CoreTextPageView*> pages;
    for (size_t slot = 0; slot < 3; ++slot)
        if (CoreTextPageView* view = page.pageViewAt(slot); view && view->commentsPanel())
            pages.push_back(view);
    return pages;
}

// The first record of the shown pages with a bubble of the kind, and its
// page view.
std::pair<CoreTextPageView*, TrackChangeInfo*> FirstBubble(CoreTextScrollView& page, int32_t type)
{
    for (CoreTextPageView* view : PagesWithPanels(page))
        for (TrackChangeInfo* change : view->commentsPanel()->trackChangesView()->SortedTrackChanges())
            if (change->type == type)
                return { view, change };
    return { nullptr, nullptr };
}

// At scroll 0 the page and its panel stand inside the content, the panel
// right of the page, and inside the screen where the content fits it (the
// page alone centred put the panel past their right edge; PadShellTest's
// review render has a content that fits): two pages wider than the pad's
// screen at the lowest review zoom, in the pad's window and the phone's.
TEST(DocumentReviewBubbles, PanelStandsInsideTheContentAndTheScreenAtScrollZero)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    namespace fs = std::filesystem;
    const std::string files[] = { (fs::path(KELMO_TEST_SOURCE_DIR) / "App" / "Shell" / "review.docx").string(),
        (test::CorpusRoot() / "poi/document/58067.docx").string() };
    for (const std::string& file : files) {
        for (bool pad : { true, false }) {
            SCOPED_TRACE(file + (pad ? " pad" : " phone"));
            ReviewScreen s(file, pad);
            ASSERT_TRUE(s.loaded());
            s.editor->ShowOrHideTrackChangeCommentsPanelAsNecessary();
            s.m_harness.advance(2);
            CoreTextScrollView& page = s.page();
            std::vector<CoreTextPageView*> pages = PagesWithPanels(page);
            ASSERT_FALSE(pages.empty());
            EXPECT_DOUBLE_EQ(page.contentOffset().x, 0);
            const GraphicsRect screen = page.convertRectToView(page.bounds(), nullptr);
            const bool fits = page.contentSize().width * page.zoomScale() <= screen.width + 0.5;

            for (CoreTextPageView* view : pages) {
                TrackChangesViewContainer* panel = view->commentsPanel();
                EXPECT_GE(view->frame().x, 0);
                EXPECT_GT(panel->frame().x, view->bounds().width / 2);
                EXPECT_LE(view->frame().x + panel->frame().x + panel->frame().width, page.contentSize().width + 0.5);
                const GraphicsRect column = panel->convertRectToView(panel->bounds(), nullptr);
                if (fits) {
                    EXPECT_LE(column.x + column.width, screen.x + screen.width + 0.5);
                }
            }
        }
    }
}

// Markup on: each page view carries the panel (tag 30001, bubbles 50001);
// the bubbles sit at or below their anchors in glyph order, never
// overlapping; the column is at least the container's height; the hit band
// finds each bubble.
TEST(DocumentReviewBubbles, PanelLaysTheBubblesOutDownwardsInGlyphOrder)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ReviewScreen s((test::CorpusRoot() / "poi/document/58067.docx").string());
    ASSERT_TRUE(s.loaded());
    s.editor->ShowOrHideTrackChangeCommentsPanelAsNecessary();
    s.m_harness.advance(1);
    std::vector<CoreTextPageView*> pages = PagesWithPanels(s.page());
    ASSERT_FALSE(pages.empty());
    size_t bubbles = 0;
    for (CoreTextPageView* view : pages) {
        TrackChangesViewContainer* panel = view->commentsPanel();
        EXPECT_EQ(view->viewWithTag(TrackChangesViewContainer::kTag), panel);
        TrackChangesView* column = panel->trackChangesView();
        ASSERT_TRUE(column);
        EXPECT_GT(panel->frame().width, 0);
        EXPECT_GE(column->frame().height, panel->frame().height);
        EXPECT_DOUBLE_EQ(panel->contentSize().height, column->GetHeight());
        double next = -1e9;
        for (TrackChangeInfo* change : column->SortedTrackChanges()) {
            if (!column->HasBubble(*change)) {
                EXPECT_EQ(change->type, TrackChangeInfo::kInsertion);
                continue;
            }
            ++bubbles;
            EXPECT_FALSE(change->needsLayout);
            EXPECT_GE(change->yPosition, change->startYPos);
            EXPECT_GE(change->yPosition, next);
            EXPECT_GT(change->height, column->GetHeightOfTrackChangeHeader(*change));
            next = change->yPosition + change->height;
            // The band starts a header above the bubble's y (excluded).
            const double top = change->yPosition - column->GetHeightOfTrackChangeHeader(*change);
            EXPECT_EQ(column->GetTrackChangeInfoFromPoint({ 30, top + change->height }), change);
            TrackChangeInfo* above = column->GetTrackChangeInfoFromPoint({ 30, top });
            EXPECT_NE(above, change);
        }
        if (bubbles) {
            EXPECT_DOUBLE_EQ(column->GetHeight(), next);
        }
    }
    // One bubble per deletion of the runs: 58067.docx has two (its other
    // w:del marks paragraph marks).
    EXPECT_EQ(bubbles, 2u);
}

// A deletion accepted and another rejected through their bubbles, and a
// comment deleted through its bubble: each reaches the saved file (lxml)
// as one undo step.
TEST(DocumentReviewBubbles, AcceptRejectAndDeleteOneReachTheSavedFileAsOneUndoStep)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ReviewScratch scratch;
    ASSERT_FALSE(scratch.path.empty());
    const std::filesystem::path saved = scratch.path / "saved.docx";
    {
        ReviewScreen s((test::CorpusRoot() / "poi/document/58067.docx").string());
        ASSERT_TRUE(s.loaded());
        s.editor->ShowOrHideTrackChangeCommentsPanelAsNecessary();
        s.m_harness.advance(1);
        ASSERT_TRUE(s.saveTo(saved));
        const ReviewRead original = ReadReviewSave(saved);
        if (original.skipped)
            GTEST_SKIP() << "python3-lxml or python3-docx is missing";
        const size_t objects = s.reviewObjects();
        for (bool accept : { true, false }) {
            SCOPED_TRACE(accept ? "accept" : "reject");
            auto [view, change] = FirstBubble(s.page(), TrackChangeInfo::kDeletion);
            ASSERT_TRUE(change);
            Ref<TrackChangeInfo> held(*change);
            TrackChangesViewContainer* panel = view->commentsPanel();
            accept ? panel->didAcceptChange(*change) : panel->didRejectChange(*change);
            s.m_harness.advance(0.5);
            EXPECT_EQ(s.reviewObjects(), objects - 1);
            ASSERT_TRUE(s.saveTo(saved));
            const ReviewRead one = ReadReviewSave(saved);
            // One deletion fewer in the runs; an accepted one takes its text.
            EXPECT_EQ(std::stoi(one.runs.substr(one.runs.find(' ') + 1)),
                std::stoi(original.runs.substr(original.runs.find(' ') + 1)) - 1)
                << one.runs << " from " << original.runs;
            // python-docx leaves deleted runs out: a rejected one comes back.
            if (accept) {
                EXPECT_EQ(one.text, original.text);
            } else {
                EXPECT_GT(one.text.size(), original.text.size());
            }
            // The record held from before is stale: acting on it again
            // changes nothing.
            if (CoreTextPageView* again = PagesWithPanels(s.page()).empty() ? nullptr : PagesWithPanels(s.page())[0])
                again->commentsPanel()->didAcceptChange(*held);
            EXPECT_EQ(s.reviewObjects(), objects - 1);
            s.editor->DoUndo();
            s.m_harness.advance(0.5);
            EXPECT_EQ(s.reviewObjects(), objects);
            ASSERT_TRUE(s.saveTo(saved));
            const ReviewRead back = ReadReviewSave(saved);
            EXPECT_EQ(back.counts, original.counts);
            EXPECT_EQ(back.runs, original.runs);
            EXPECT_EQ(back.text, original.text);
        }
    }
    {
        ReviewScreen s((test::CorpusRoot() / "poi/document/comment.docx").string());
        ASSERT_TRUE(s.loaded());
        s.editor->ShowOrHideTrackChangeCommentsPanelAsNecessary();
        s.m_harness.advance(1);
        ASSERT_TRUE(s.saveTo(saved));
        const ReviewRead original = ReadReviewSave(saved);
        ASSERT_EQ(CommentsOf(original.counts), "1");
        auto [view, comment] = FirstBubble(s.page(), TrackChangeInfo::kComment);
        ASSERT_TRUE(comment);
        // A comment's bubble is hit like any other.
        TrackChangesView* column = view->commentsPanel()->trackChangesView();
        EXPECT_EQ(column->GetTrackChangeInfoFromPoint({ 30, comment->yPosition }), comment);
        view->commentsPanel()->didDeleteComment(*comment);
        s.m_harness.advance(0.5);
        ASSERT_TRUE(s.saveTo(saved));
        EXPECT_EQ(CommentsOf(ReadReviewSave(saved).counts), "0");
        s.editor->DoUndo();
        s.m_harness.advance(0.5);
        ASSERT_TRUE(s.saveTo(saved));
        EXPECT_EQ(ReadReviewSave(saved).counts, original.counts);
    }
}

// The final view with markup: a bubble per deletion in the panel beside
// the page, joined by its leader, against the golden.
TEST(DocumentReviewBubbles, BubblesMatchTheirGolden)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    namespace fs = std::filesystem;
    const fs::path golden = fs::path(KELMO_TEST_SOURCE_DIR) / "App" / "DocumentEditor" / "golden";
    const fs::path out = fs::path(KELMO_BINARY_DIR) / "app-document-review";
    fs::create_directories(out);
    ReviewScreen s((test::CorpusRoot() / "poi/document/58067.docx").string());
    ASSERT_TRUE(s.loaded());
    s.editor->ShowOrHideTrackChangeCommentsPanelAsNecessary();
    s.m_harness.advance(2);
    RefPtr<GraphicsContext> image = s.m_harness.render(1);
    ASSERT_TRUE(image);
    const std::string name = "pad-review-bubbles.png";
    ASSERT_TRUE(image->WritePNG((out / name).string()));
    if (std::getenv("KELMO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(image->WritePNG((golden / name).string()));
        return;
    }
    const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / name);
    ASSERT_GT(expected.width, 0) << "no golden " << name << "; regenerate with KELMO_UPDATE_GOLDEN=1";
    const RasterCompare::Counts counts
        = RasterCompare::Compare(RasterCompare::FromContext(*image), expected, out / "pad-review-bubbles-diff.png");
    EXPECT_EQ(counts.strict, 0) << "see " << (out / name) << " and its -diff.png";
}

// The open card's backing in the window, if any.
TrackChangeReviewViewBackingView* OpenBacking(UIView& root)
{
    if (auto* backing = dynamic_cast<TrackChangeReviewViewBackingView*>(&root))
        return backing;
    for (UIView* child : root.subviews())
        if (TrackChangeReviewViewBackingView* found = OpenBacking(*child))
            return found;
    return nullptr;
}

TrackChangesReviewView* OpenCard(UIView& root)
{
    TrackChangeReviewViewBackingView* backing = OpenBacking(root);
    if (!backing || backing->subviews().empty())
        return nullptr;
    return dynamic_cast<TrackChangesReviewView*>(backing->subviews().front());
}

// The record's bubble in the window's coordinates.
GraphicsRect BubbleInWindow(CoreTextPageView& view, TrackChangeInfo& change)
{
    TrackChangesView* column = view.commentsPanel()->trackChangesView();
    return column->convertRectToView(column->GetRectOfTrackChangeBubble(change), nullptr);
}

GraphicsPoint CentreOf(const GraphicsRect& r)
{
    return { r.x + r.width / 2, r.y + r.height / 2 };
}

// The controls the card built, by kind.
struct CardControls {
    std::vector<UIButton*> buttons;
    std::vector<UISegmentedControl*> segments;
};

CardControls ControlsOf(TrackChangesReviewView& card)
{
    CardControls found;
    for (UIView* child : card.subviews()) {
        if (auto* button = dynamic_cast<UIButton*>(child))
            found.buttons.push_back(button);
        if (auto* segments = dynamic_cast<UISegmentedControl*>(child))
            found.segments.push_back(segments);
    }
    return found;
}

// A tap on a deletion's bubble opens the card over the editor: it starts
// at the bubble, ignores a touch outside it while it grows, then stands
// 280 x 280 centred with Reject on the left, Accept on the right and the
// close button over its corner. Accept closes it and reaches the saved
// file as one undo step; so does Reject on the next deletion.
TEST(DocumentReviewCard, BubbleTapOpensTheCardWhoseButtonsReachTheSavedFile)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ReviewScratch scratch;
    ASSERT_FALSE(scratch.path.empty());
    const std::filesystem::path saved = scratch.path / "saved.docx";
    ReviewScreen s((test::CorpusRoot() / "poi/document/58067.docx").string());
    ASSERT_TRUE(s.loaded());
    s.editor->ShowOrHideTrackChangeCommentsPanelAsNecessary();
    s.m_harness.advance(2);
    ASSERT_TRUE(s.saveTo(saved));
    const ReviewRead original = ReadReviewSave(saved);
    if (original.skipped)
        GTEST_SKIP() << "python3-lxml or python3-docx is missing";
    const size_t objects = s.reviewObjects();
    UIWindow& window = s.m_harness.window();
    for (bool accept : { true, false }) {
        SCOPED_TRACE(accept ? "accept" : "reject");
        auto [view, change] = FirstBubble(s.page(), TrackChangeInfo::kDeletion);
        ASSERT_TRUE(change);
        const GraphicsRect bubble = BubbleInWindow(*view, *change);
        s.m_harness.tap({ bubble.x + 10, bubble.y + 2 });
        TrackChangeReviewViewBackingView* backing = OpenBacking(window);
        ASSERT_TRUE(backing);
        TrackChangesReviewView* card = OpenCard(window);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->trackChangeInfo(), change);
        EXPECT_FALSE(backing->ready());
        EXPECT_FALSE(card->isLoaded());
        EXPECT_TRUE(card->isFirstResponder());
        // Outside the card while it grows: ignored.
        s.m_harness.tap({ 5, 5 });
        s.m_harness.advance(0.5);
        ASSERT_EQ(OpenCard(window), card);
        EXPECT_TRUE(backing->ready());
        EXPECT_TRUE(card->isLoaded());
        const GraphicsRect f = card->convertRectToView(card->bounds(), nullptr);
        const GraphicsRect scroll = s.page().convertRectToView(s.page().bounds(), nullptr);
        EXPECT_DOUBLE_EQ(f.width, 280);
        EXPECT_DOUBLE_EQ(f.height, 280);
        EXPECT_NEAR(f.x + 140, scroll.x + scroll.width / 2, 0.5);
        EXPECT_NEAR(f.y + 140, scroll.y + scroll.height / 2, 0.5);
        EXPECT_DOUBLE_EQ(card->layer().shadowRadius(), 8);
        EXPECT_DOUBLE_EQ(card->layer().shadowOpacity(), 0.7);
        // The close button 6 above the card and 7 beyond its right edge.
        UIView* closeButton = card->viewWithTag(TrackChangesReviewView::kCloseButtonTag);
        ASSERT_TRUE(dynamic_cast<RoundCancelButton*>(closeButton));
        const GraphicsRect c = closeButton->frame();
        EXPECT_DOUBLE_EQ(c.y, -6);
        EXPECT_DOUBLE_EQ(c.x + c.width, 280 + 7);
        CardControls controls = ControlsOf(*card);
        EXPECT_TRUE(controls.segments.empty());
        ASSERT_EQ(controls.buttons.size(), 2u);
        UIButton* reject = controls.buttons[0]->frame().x < controls.buttons[1]->frame().x ? controls.buttons[0]
                                                                                           : controls.buttons[1];
        UIButton* acceptButton = reject == controls.buttons[0] ? controls.buttons[1] : controls.buttons[0];
        EXPECT_EQ(reject->shownText(), u"Reject");
        EXPECT_EQ(acceptButton->shownText(), u"Accept");
        EXPECT_DOUBLE_EQ(reject->frame().y, 280 - 55);
        ASSERT_TRUE(card->textView());
        EXPECT_NE(card->textView()->text().find(u"Deleted: "), std::u16string::npos);
        s.m_harness.tap(CentreOf(
            (accept ? acceptButton : reject)->convertRectToView((accept ? acceptButton : reject)->bounds(), nullptr)));
        s.m_harness.advance(0.5);
        EXPECT_FALSE(OpenBacking(window));
        EXPECT_EQ(s.reviewObjects(), objects - 1);
        ASSERT_TRUE(s.saveTo(saved));
        const ReviewRead one = ReadReviewSave(saved);
        EXPECT_EQ(std::stoi(one.runs.substr(one.runs.find(' ') + 1)),
            std::stoi(original.runs.substr(original.runs.find(' ') + 1)) - 1)
            << one.runs << " from " << original.runs;
        if (accept) {
            EXPECT_EQ(one.text, original.text);
        } else {
            EXPECT_GT(one.text.size(), original.text.size());
        }
        s.editor->DoUndo();
        s.m_harness.advance(0.5);
        EXPECT_EQ(s.reviewObjects(), objects);
        ASSERT_TRUE(s.saveTo(saved));
        EXPECT_EQ(ReadReviewSave(saved).runs, original.runs);
    }
}

// The card of the last bubble: its change resolved, the markup goes with
// the panel, and the editor takes the keys again all the same (a command
// key after it reached nothing).
TEST(DocumentReviewCard, LastBubblesCardGivesTheKeysBackToTheEditor)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ReviewScreen s((test::CorpusRoot() / "poi/document/58067.docx").string());
    ASSERT_TRUE(s.loaded());
    s.editor->ShowOrHideTrackChangeCommentsPanelAsNecessary();
    s.m_harness.advance(2);
    UIWindow& window = s.m_harness.window();
    for (const char16_t* control : { u"Accept", u"Reject" }) {
        auto [view, change] = FirstBubble(s.page(), TrackChangeInfo::kDeletion);
        ASSERT_TRUE(change);
        const GraphicsRect bubble = BubbleInWindow(*view, *change);
        s.m_harness.tap({ bubble.x + 10, bubble.y + 2 });
        s.m_harness.advance(0.5);
        TrackChangesReviewView* card = OpenCard(window);
        ASSERT_TRUE(card);
        EXPECT_FALSE(s.page().isFirstResponder());
        UIButton* button = nullptr;
        for (UIButton* b : ControlsOf(*card).buttons)
            if (b->shownText() == control)
                button = b;
        ASSERT_TRUE(button);
        s.m_harness.tap(CentreOf(button->convertRectToView(button->bounds(), nullptr)));
        s.m_harness.advance(0.5);
        EXPECT_FALSE(OpenBacking(window));
        EXPECT_TRUE(s.page().isFirstResponder());
    }
    EXPECT_FALSE(FirstBubble(s.page(), TrackChangeInfo::kDeletion).second);
    EXPECT_TRUE(PagesWithPanels(s.page()).empty());
}

// A change selected in the text offers Accept, Reject and More...: More...
// opens the change's card; Accept reaches the document.
TEST(DocumentReviewCard, SelectedChangesMoreOpensItsCardAndAcceptReachesTheDocument)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ReviewScreen s((test::CorpusRoot() / "poi/document/58067.docx").string());
    ASSERT_TRUE(s.loaded());
    s.m_harness.advance(2);
    auto [view, change] = FirstBubble(s.page(), TrackChangeInfo::kDeletion);
    ASSERT_TRUE(change);
    s.page().SetSelectedTrackChange(change, view->pageInfo());
    EXPECT_TRUE(s.page().canPerformAction("acceptSelectedChange", nullptr));
    EXPECT_TRUE(s.page().canPerformAction("ShowTrackChangeReviewPane:", nullptr));
    EXPECT_TRUE(s.page().performAction("ShowTrackChangeReviewPane:", nullptr));
    s.m_harness.advance(0.5);
    TrackChangesReviewView* card = OpenCard(s.m_harness.window());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->trackChangeInfo(), change);
    s.m_harness.pressKey("Escape");
    s.m_harness.advance(0.5);
    EXPECT_FALSE(OpenBacking(s.m_harness.window()));
    const size_t objects = s.reviewObjects();
    s.page().acceptSelectedChange();
    s.m_harness.advance(0.5);
    EXPECT_EQ(s.reviewObjects(), objects - 1);
}

// A comment's card offers the one Delete segment; Delete removes the
// comment from the saved file. The close button, Escape and a touch
// outside the card once it stands close it without an action.
TEST(DocumentReviewCard, CommentCardDeletesAndEveryCloseLeavesTheDocument)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ReviewScratch scratch;
    ASSERT_FALSE(scratch.path.empty());
    const std::filesystem::path saved = scratch.path / "saved.docx";
    ReviewScreen s((test::CorpusRoot() / "poi/document/comment.docx").string());
    ASSERT_TRUE(s.loaded());
    s.editor->ShowOrHideTrackChangeCommentsPanelAsNecessary();
    s.m_harness.advance(2);
    UIWindow& window = s.m_harness.window();
    const size_t objects = s.reviewObjects();
    auto open = [&]() -> TrackChangesReviewView* {
        auto [view, comment] = FirstBubble(s.page(), TrackChangeInfo::kComment);
        if (!comment)
            return nullptr;
        const GraphicsRect bubble = BubbleInWindow(*view, *comment);
        s.m_harness.tap({ bubble.x + 10, bubble.y + 2 });
        s.m_harness.advance(0.5);
        return OpenCard(window);
    };
    // A double tap: its first tap opens one card, the second falls on the
    // backing while the card grows and is ignored.
    {
        auto [view, comment] = FirstBubble(s.page(), TrackChangeInfo::kComment);
        ASSERT_TRUE(comment);
        const GraphicsRect bubble = BubbleInWindow(*view, *comment);
        s.m_harness.tap({ bubble.x + 10, bubble.y + 2 }, 2);
        s.m_harness.advance(0.5);
        TrackChangeReviewViewBackingView* backing = OpenBacking(window);
        ASSERT_TRUE(backing);
        size_t backings = 0;
        for (UIView* child : backing->superview()->subviews())
            backings += dynamic_cast<TrackChangeReviewViewBackingView*>(child) ? 1 : 0;
        EXPECT_EQ(backings, 1u);
        ASSERT_TRUE(OpenCard(window));
        OpenCard(window)->close();
        EXPECT_FALSE(OpenBacking(window));
    }
    TrackChangesReviewView* card = open();
    ASSERT_TRUE(card);
    UIView* closeButton = card->viewWithTag(TrackChangesReviewView::kCloseButtonTag);
    ASSERT_TRUE(closeButton);
    // The part of the button beyond the card's edge takes the touch.
    const GraphicsRect c = closeButton->convertRectToView(closeButton->bounds(), nullptr);
    s.m_harness.tap({ c.x + c.width - 4, c.y + 4 });
    s.m_harness.advance(0.5);
    EXPECT_FALSE(OpenBacking(window));
    card = open();
    ASSERT_TRUE(card);
    s.m_harness.pressKey("Escape");
    s.m_harness.advance(0.5);
    EXPECT_FALSE(OpenBacking(window));
    card = open();
    ASSERT_TRUE(card);
    s.m_harness.tap({ 5, 5 });
    s.m_harness.advance(0.5);
    EXPECT_FALSE(OpenBacking(window));
    EXPECT_EQ(s.reviewObjects(), objects);
    card = open();
    ASSERT_TRUE(card);
    CardControls controls = ControlsOf(*card);
    EXPECT_TRUE(controls.buttons.empty());
    ASSERT_EQ(controls.segments.size(), 1u);
    UISegmentedControl* remove = controls.segments[0];
    EXPECT_TRUE(remove->isMomentary());
    EXPECT_DOUBLE_EQ(remove->frame().width, 280 - 20);
    s.m_harness.tap(CentreOf(remove->convertRectToView(remove->bounds(), nullptr)));
    s.m_harness.advance(0.5);
    EXPECT_FALSE(OpenBacking(window));
    ASSERT_TRUE(s.saveTo(saved));
    const ReviewRead read = ReadReviewSave(saved);
    if (read.skipped)
        GTEST_SKIP() << "python3-lxml or python3-docx is missing";
    EXPECT_EQ(CommentsOf(read.counts), "0");
    s.editor->DoUndo();
    s.m_harness.advance(0.5);
    ASSERT_TRUE(s.saveTo(saved));
    EXPECT_EQ(CommentsOf(ReadReviewSave(saved).counts), "1");
}

// The page laid out again while the card is open: the records the card
// was given are remade, or the panel it acts through goes. The card's
// action then reaches only a change still in the document and never a
// freed record (the sanitizers watch); the card closes either way.
TEST(DocumentReviewCard, RelayoutWhileTheCardIsOpenNeverActsOnAFreedRecord)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ReviewScreen s((test::CorpusRoot() / "poi/document/58067.docx").string());
    ASSERT_TRUE(s.loaded());
    s.editor->ShowOrHideTrackChangeCommentsPanelAsNecessary();
    s.m_harness.advance(2);
    UIWindow& window = s.m_harness.window();
    const size_t objects = s.reviewObjects();
    auto open = [&]() -> TrackChangesReviewView* {
        auto [view, change] = FirstBubble(s.page(), TrackChangeInfo::kDeletion);
        if (!change)
            return nullptr;
        const GraphicsRect bubble = BubbleInWindow(*view, *change);
        s.m_harness.tap({ bubble.x + 10, bubble.y + 2 });
        s.m_harness.advance(0.5);
        return OpenCard(window);
    };
    // The panel removed and made again: the card's container has left its page.
    TrackChangesReviewView* card = open();
    ASSERT_TRUE(card);
    for (CoreTextPageView* view : PagesWithPanels(s.page())) {
        view->SetShowCommentsPanel(false);
        view->SetShowCommentsPanel(true);
        view->repositionCommentsPanel();
    }
    card->acceptChange();
    s.m_harness.advance(0.5);
    EXPECT_FALSE(OpenBacking(window));
    EXPECT_EQ(s.reviewObjects(), objects);
    // A character typed by another path lays the page out again.
    card = open();
    ASSERT_TRUE(card);
    s.caret(0);
    s.page().insertText(u"x");
    s.m_harness.advance(1);
    card->rejectChange();
    s.m_harness.advance(0.5);
    EXPECT_FALSE(OpenBacking(window));
    EXPECT_LE(s.reviewObjects(), objects);
    // The change accepted by another path first: the card's Accept does nothing more.
    card = open();
    ASSERT_TRUE(card);
    const size_t before = s.reviewObjects();
    Ref<TrackChangeInfo> held(*card->trackChangeInfo());
    held->accept();
    s.m_harness.advance(0.5);
    EXPECT_EQ(s.reviewObjects(), before - 1);
    card->acceptChange();
    s.m_harness.advance(0.5);
    EXPECT_EQ(s.reviewObjects(), before - 1);
    EXPECT_FALSE(OpenBacking(window));
}

// While the card grows its body is cut above the controls; once it
// stands a long body scrolls in the text view. The opened card against
// its golden.
TEST(DocumentReviewCard, LongBodyIsCutWhileGrowingAndScrollsOnceOpen)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ReviewScreen s((test::CorpusRoot() / "poi/document/58067.docx").string());
    ASSERT_TRUE(s.loaded());
    s.editor->ShowOrHideTrackChangeCommentsPanelAsNecessary();
    s.m_harness.advance(2);
    auto [view, change] = FirstBubble(s.page(), TrackChangeInfo::kDeletion);
    ASSERT_TRUE(change);
    const GraphicsRect bubble = BubbleInWindow(*view, *change);
    s.m_harness.tap({ bubble.x + 10, bubble.y + 2 });
    s.m_harness.advance(0.5);
    TrackChangesReviewView* card = OpenCard(s.m_harness.window());
    ASSERT_TRUE(card);
    namespace fs = std::filesystem;
    const fs::path golden = fs::path(KELMO_TEST_SOURCE_DIR) / "App" / "DocumentEditor" / "golden";
    const fs::path out = fs::path(KELMO_BINARY_DIR) / "app-document-review";
    fs::create_directories(out);
    RefPtr<GraphicsContext> image = s.m_harness.render(1);
    ASSERT_TRUE(image);
    const std::string name = "pad-review-card.png";
    ASSERT_TRUE(image->WritePNG((out / name).string()));
    if (std::getenv("KELMO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(image->WritePNG((golden / name).string()));
    } else {
        const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / name);
        ASSERT_GT(expected.width, 0) << "no golden " << name << "; regenerate with KELMO_UPDATE_GOLDEN=1";
        const RasterCompare::Counts counts
            = RasterCompare::Compare(RasterCompare::FromContext(*image), expected, out / "pad-review-card-diff.png");
        EXPECT_EQ(counts.strict, 0) << "see " << (out / name) << " and its -diff.png";
    }
    card->close();

    // A card of a long body, drawn while growing and then opened.
    std::u16string body(4000, u'w');
    for (size_t i = 7; i < body.size(); i += 8)
        body[i] = u' ';
    Ref<TrackChangeInfo> record = TrackChangeInfo::init();
    record->type = TrackChangeInfo::kComment;
    record->setText(String::Create(body).get());
    Ref<TrackChangesReviewView> grown = TrackChangesReviewView::initWithFrame({ 0, 0, 280, 280 });
    grown->setTrackChangeInfo(record.get());
    Ref<UIView> backing = UIView::Create({ 0, 0, 400, 400 });
    backing->addSubview(*grown);
    RefPtr<GraphicsContext> growing = GraphicsContext::CreateImage(400, 400);
    ASSERT_TRUE(growing);
    backing->renderIntoContext(growing.get(), { 400, 400 });
    // No ink of the body below the controls' row while it grows.
    const RasterCompare::RGBImage pixels = RasterCompare::FromContext(*growing);
    int dark = 0;
    for (int y = 280 - 60 + 1; y < 279; ++y)
        for (int x = 25; x < 255; ++x)
            if (pixels.At(x, y)[0] < 100)
                ++dark;
    EXPECT_EQ(dark, 0);
    grown->didLoad();
    ASSERT_TRUE(grown->textView());
    grown->textView()->layoutIfNeeded();
    EXPECT_GT(grown->textView()->contentSize().height, grown->textView()->frame().height);
    EXPECT_DOUBLE_EQ(grown->textView()->frame().height, 280 - grown->HeaderHeight() - 20 - 60);

    // A comment of 1 MB and an author of 10 KB: the card draws while it
    // grows and opens.
    Ref<TrackChangeInfo> huge = TrackChangeInfo::init();
    huge->type = TrackChangeInfo::kComment;
    std::u16string megabyte(1 << 20, u'x');
    for (size_t i = 9; i < megabyte.size(); i += 10)
        megabyte[i] = u' ';
    huge->setText(String::Create(megabyte).get());
    huge->setAuthor(String::Create(std::u16string(10 * 1024, u'A')).get());
    Ref<TrackChangesReviewView> big = TrackChangesReviewView::initWithFrame({ 0, 0, 280, 280 });
    big->setTrackChangeInfo(huge.get());
    Ref<UIView> under = UIView::Create({ 0, 0, 400, 400 });
    under->addSubview(*big);
    under->renderIntoContext(growing.get(), { 400, 400 });
    big->didLoad();
    under->renderIntoContext(growing.get(), { 400, 400 });
    EXPECT_TRUE(big->isLoaded());
}

} // namespace
} // namespace kelmo
