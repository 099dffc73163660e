// The page view's Insert commands on the editor screen: a page or column
// break goes in at the caret (a selection gives way to it) as one undo
// step, reaches the saved DOCX as its w:br, and a read-only screen takes
// none.

#include "App/Classes/DocumentEditor/DocumentEditorScreen.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// Glyph offsets the cases below count on: the first paragraph's text is 0 to 23 with its mark at
// 24, the second's 25 to 35 with its mark at 36.
Ref<Document1> TwoParagraphs()
{
    Ref<Document1> document = Document1::CreateEmpty();
    Section1* section = document->GetDocumentContent()->NewSection_(BaseChildObject1::kAppend);
    for (const char16_t* text : { u"First paragraph of text.", u"Second one." })
        section->NewParagraphEx(BaseChildObject1::kAppend, true)
            ->NewTextRun(BaseChildObject1::kAppend)
            ->SetText_(*String::Create(text));
    document->GetDocumentContent()->ClearCache();
    return document;
}

// The w:br elements of kind type in the document's DOCX body.
int BreaksSaved(Document1& document, const char* type)
{
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    RefPtr<Data> bytes = DOCXReaderWriter::DocumentToDOCXData(&document, error.get(), ui.get());
    // Failure is -1, not 0, so a save that yields nothing can't pass the check after undo, which
    // expects zero breaks.
    if (!bytes)
        return -1;
    const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / "app-document-editor";
    std::filesystem::create_directories(out);
    // The kind is in the name, so the page and column cases keep separate files; within a case the
    // save after undo overwrites the earlier one.
    const std::filesystem::path file = out / (std::string("insert-break-") + type + ".docx");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before Python opens it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->Bytes()), std::streamsize(bytes->Length()));
    // The string is itself a printf format whose %s becomes the break kind below. In the pattern,
    // the dots around it match the attribute's quotes, which saves quoting inside the shell's
    // double quotes, and [^>]* keeps the match within one tag. A w:br without a w:type is not
    // counted.
    const std::string command
        = "/usr/bin/python3 -c \"import re,sys,zipfile; b=zipfile.ZipFile(sys.argv[1]).read("
          "'word/document.xml').decode(); print(len(re.findall(r'<w:br [^>]*w:type=.%s.', b)))\" '"
        + file.string() + "'";
    char formatted[1024];
    std::snprintf(formatted, sizeof formatted, command.c_str(), type);
    std::string answer;
    if (FILE* pipe = popen(formatted, "r")) {
        char buffer[64];
        while (fgets(buffer, sizeof buffer, pipe))
            answer += buffer;
        pclose(pipe);
    }
    // The pipe carries standard output alone, so a script that fails before printing leaves the
    // answer empty and gives -1. Otherwise stoi reads the number and stops at the newline.
    return answer.empty() ? -1 : std::stoi(answer);
}

TEST(InsertBreak, PageAndColumnBreaksAreOneUndoStepEachAndReachTheFile)
{
    // BreaksSaved needs this interpreter, so the test is skipped before any document is built.
    if (std::system("/usr/bin/python3 -c 'import zipfile' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no /usr/bin/python3";
    struct Case {
        const char* name;
        void (CoreTextScrollView::*command)();
        const char* type;
        // Glyph offsets; equal ones make a caret. 5 is just after "First", and 6 to 15 covers
        // "paragraph".
        int32_t from, to;
    } cases[] = {
        { "page break at the caret", &CoreTextScrollView::insertPageBreak, "page", 5, 5 },
        { "column break over a selection", &CoreTextScrollView::insertColumnBreak, "column", 6, 15 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts afresh. Locals go in reverse order, so the screen is destroyed before
        // the document and the window it was opened on.
        UITestHarness harness;
        Ref<Document1> document = TwoParagraphs();
        DocumentEditorScreen::Options options;
        std::unique_ptr<DocumentEditorScreen> screen
            = DocumentEditorScreen::open(harness.window(), *document, std::move(options));
        screen->begin();
        harness.advance(0.1);
        CoreTextScrollView& view = screen->pageView();
        const uint32_t before = document->GetGlyphLength();
        view.selectRange(*DocumentRange::Create(document->GetDocumentContent(), c.from, c.to));
        (view.*c.command)();
        harness.advance(0.1);
        // The break counts as one glyph and the selected ones go: the page case grows by 1, the
        // column case changes by -9 + 1 = -8.
        EXPECT_EQ(document->GetGlyphLength(), before - uint32_t(c.to - c.from) + 1);
        EXPECT_EQ(BreaksSaved(*document, c.type), 1);
        EXPECT_TRUE(screen->unsaved());
        // The caret after the break.
        EXPECT_EQ(view.documentInfo()->insertionPoint().GetGlyphOffset(), c.from + 1);
        // One Control+Z: the text as it was (the selection back too).
        EXPECT_TRUE(screen->keyCommand("z", true, false));
        harness.advance(0.1);
        EXPECT_EQ(document->GetGlyphLength(), before);
        EXPECT_EQ(BreaksSaved(*document, c.type), 0);
    }
}

// The edit menu's Section Break (and the next-page one the break panel
// sends): a second section, starting as asked, as one undo step.
TEST(InsertBreak, SectionBreaksSplitTheSectionAsOneUndoStep)
{
    struct Case {
        const char* name;
        // What InsertBreakOfType takes; breakType is what the new section then reports. The two
        // are numbered differently: kind 5 gives break type 2.
        int32_t kind;
        int32_t breakType;
    } cases[] = {
        { "continuous", 4, Section1::kContinuous },
        { "next page", 5, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UITestHarness harness;
        Ref<Document1> document = TwoParagraphs();
        std::unique_ptr<DocumentEditorScreen> screen
            = DocumentEditorScreen::open(harness.window(), *document, DocumentEditorScreen::Options {});
        screen->begin();
        harness.advance(0.1);
        CoreTextScrollView& view = screen->pageView();
        // Inside the word "paragraph", after "para", so the split falls within a paragraph and not
        // at its mark.
        view.selectRange(*DocumentRange::Create(document->GetDocumentContent(), 10, 10));
        const uint32_t length = document->GetGlyphLength();
        screen->InsertBreakOfType(c.kind);
        harness.advance(0.1);
        std::vector<Section1*> sections = document->GetDocumentContent()->GetSectionsOfRange(0, length);
        // Fatal on a mismatch, because the next line indexes the second section, the one that
        // carries the break type.
        ASSERT_EQ(sections.size(), 2u);
        EXPECT_EQ(sections[1]->GetBreakType(), c.breakType);
        EXPECT_TRUE(screen->unsaved());
        EXPECT_TRUE(screen->keyCommand("z", true, false));
        harness.advance(0.1);
        // The undo must join the sections again as well as restore the length.
        EXPECT_EQ(document->GetDocumentContent()->GetSectionsOfRange(0, length - 1).size(), 1u);
        EXPECT_EQ(document->GetGlyphLength(), length);
    }
}

TEST(InsertBreak, AReadOnlyScreenTakesNone)
{
    UITestHarness harness;
    Ref<Document1> document = TwoParagraphs();
    DocumentEditorScreen::Options options;
    // Set before open, which takes the options by move.
    options.readOnly = true;
    std::unique_ptr<DocumentEditorScreen> screen
        = DocumentEditorScreen::open(harness.window(), *document, std::move(options));
    screen->begin();
    harness.advance(0.1);
    const uint32_t before = document->GetGlyphLength();
    // Called on the page view itself, so the refusal is tested without going through a menu or
    // key.
    screen->pageView().insertPageBreak();
    screen->pageView().insertColumnBreak();
    EXPECT_EQ(document->GetGlyphLength(), before);
    EXPECT_FALSE(screen->unsaved());
}

} // namespace
} // namespace kelmo
