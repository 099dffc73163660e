// Control with the caret keys on the editor screen: Home and End go to the
// document's ends, the arrows move by word, BackSpace and Delete delete a
// word as one undo step that leaves the screen unsaved. The screen's own
// Control keys must not swallow these.

#include "App/Classes/DocumentEditor/DocumentEditorScreen.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace kelmo {
namespace {

// "First paragraph of text." (offsets 0-23, its mark 24), "Second one."
// (25-35, its mark 36).
Ref<Document1> KeysDocument()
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

TEST(EditorScreenKeys, ControlWithTheCaretKeysMovesAndDeletesThroughTheScreen)
{
    struct Case {
        const char* key;
        int32_t caret;
        int32_t caretAfter;
        uint32_t deleted;
    } cases[] = {
        // Before the last paragraph's mark.
        { "End", 6, 36, 0 },
        { "Home", 30, 0, 0 },
        { "Left", 35, 32, 0 },
        // To the end of "First".
        { "Right", 0, 5, 0 },
        // "text" goes, the full stop after the caret stays.
        { "BackSpace", 23, 19, 4 },
        { "Delete", 25, 25, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        UITestHarness harness;
        Ref<Document1> document = KeysDocument();
        std::unique_ptr<DocumentEditorScreen> screen
            = DocumentEditorScreen::open(harness.window(), *document, DocumentEditorScreen::Options {});
        screen->begin();
        harness.advance(0.1);
        CoreTextScrollView& view = screen->pageView();
        view.selectRange(*DocumentRange::Create(document->GetDocumentContent(), c.caret, c.caret));
        const uint32_t before = document->GetGlyphLength();
        harness.pressKey(c.key, kUIKeyModifierControl);
        harness.advance(0.1);
        EXPECT_EQ(view.documentInfo()->insertionPoint().GetGlyphOffset(), c.caretAfter);
        EXPECT_EQ(before - document->GetGlyphLength(), c.deleted);
        EXPECT_EQ(screen->unsaved(), c.deleted != 0);
        // One Control+Z puts a deleted word back.
        EXPECT_TRUE(screen->keyCommand("z", true, false));
        harness.advance(0.1);
        EXPECT_EQ(document->GetGlyphLength(), before);
    }
}

} // namespace
} // namespace kelmo
