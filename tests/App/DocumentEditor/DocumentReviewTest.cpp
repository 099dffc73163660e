// The document editor's review commands, headless through the harness, on
// the corpus's DOCX files with revisions: accept and reject all leave no
// revision in the saved file (lxml) and the text a reader derives from the
// source's own marks (python-docx), keep the comments and undo as one step;
// recording carries the panel's author and the time; the original view is
// read-only; the markup and its zoom limits follow the changes left.

#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/iPhone/SharedHelpers.h"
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
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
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

// One editor screen over a file in the harness's window (pad idiom, page
// layout).
class ReviewScreen {
public:
    explicit ReviewScreen(const std::string& path, bool pad = true)
        : m_harness(pad ? UIScreenProfile::Tablet() : UIScreenProfile::Phone())
    {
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
      "    text = ''\n"
      "    for p in source.find(W + 'body').findall(W + 'p'):\n"
      "        joins = p.find(W + 'pPr/' + W + 'rPr/' + W + drop) is not None\n"
      "        for e in list(p.iter(W + drop)):\n"
      "            if e.getparent().tag != W + 'rPr':\n"
      "                e.getparent().remove(e)\n"
      "        text += ''.join(t.text or '' for t in p.iter(W + 't', W + 'delText')) + ('' if joins else ' ')\n"
      "    print(squeeze(text))\n";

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

// Revisions of runs and paragraph marks, comments, recording on with no
// change. (Tika-792.docx's moves and property changes are not review
// objects of the model: accept and reject all leave them.)
const char* const kReviewFiles[] = { "poi/document/58067.docx", "poi/document/comment.docx",
    "poi/document/testComment.docx", "poi/document/documentProtection_trackedChanges_no_password.docx",
    "poi/document/bug56075-changeTracking_on.docx" };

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
            if (original.counts.rfind("0 0 ", 0) != 0)
                ++withChanges;
            // One undo puts every change of the runs back.
            const size_t objects = s.reviewObjects();
            s.editor->DoUndo();
            EXPECT_EQ(s.reviewObjects(), reviewed);
            EXPECT_LE(objects, reviewed);
            ASSERT_TRUE(s.saveTo(undone));
            EXPECT_EQ(ReadReviewSave(undone).runs, original.runs);
        }
    }
    ASSERT_EQ(withChanges, 2);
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
    static const char kAuthors[] = "import sys, zipfile, datetime\n"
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
        const std::string out = ReviewPython(kAuthors, { saved.string() });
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

} // namespace
} // namespace kelmo
