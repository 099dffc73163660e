// The plain-text editor screen driven headless: a text loaded through its
// entry into the document view, its first screen, wheel scrolling, the
// zoom keeping the top line, the close keeping the bytes, and the screen's
// geometry on both idioms.

#include "PlainTextEditorSupport.h"

#include "App/Classes/WordProcessor/Line.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "Platform/UI/UIKeyCommand.h"

#include <cmath>

namespace kelmo::ptetest {
namespace {

std::u16string Lines(int count)
{
    std::u16string text;
    for (int i = 0; i < count; ++i) {
        const std::string line = "Line " + std::to_string(i) + " of a long plain text that wraps on a narrow screen.";
        text += std::u16string(line.begin(), line.end()) + u"\n";
    }
    return text;
}

TEST(PlainTextScreen, LoadsTheTextIntoTheDocumentViewAndFadesItIn)
{
    for (bool pad : { false, true }) {
        SCOPED_TRACE(pad ? "pad" : "phone");
        ScreenFixture screen(pad, u"Hello plain text.\nSecond line.\n");
        DocumentView& view = *screen.editor->documentView();
        ASSERT_NE(view.document123(), nullptr);
        EXPECT_EQ(view.document123()->objectCount(), 2u);
        EXPECT_DOUBLE_EQ(view.alpha(), 1.0);
        EXPECT_EQ(view.document123()->getDocumentView(), &view);
        // The scroll container carries the tag the zoom looks it up by.
        EXPECT_EQ(screen.editor->documentScrollView(), view.superview());
        EXPECT_EQ(screen.editor->documentScrollView()->tag(), 11000);
        // Drawn: the first line's text is dark on white.
        RefPtr<GraphicsContext> image = screen.harness->render(1);
        ASSERT_TRUE(image);
        const GraphicsRect frame = view.convertRectToView(view.bounds(), nullptr);
        EXPECT_GT(DarkPixels(*image, { frame.x, frame.y, frame.width, 40 }), 20);
        EXPECT_FALSE(screen.editor->IsDirty());
    }
}

TEST(PlainTextScreen, EmptyFileGetsOneEmptyParagraph)
{
    ScreenFixture screen(false, u"");
    DocumentView& view = *screen.editor->documentView();
    ASSERT_NE(view.document123(), nullptr);
    ASSERT_EQ(view.document123()->objectCount(), 1u);
    auto* paragraph = DynamicCast<wp::Paragraph>(view.document123()->firstDocumentObject());
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(paragraph->getCharacterCount(), 0u);
}

TEST(PlainTextScreen, TheWheelScrollsToTheEnd)
{
    ScreenFixture screen(false, Lines(400));
    DocumentView& view = *screen.editor->documentView();
    const double contentHeight = view.contentSize().height;
    EXPECT_DOUBLE_EQ(contentHeight, view.document123()->height() + view.frame().height / 2);
    const GraphicsPoint inside = screen.harness->pointInView(view, { 100, 100 });
    for (int step = 0; step < 4000 && view.contentOffset().y + view.frame().height < contentHeight - 1; ++step)
        ASSERT_TRUE(screen.harness->wheel(inside, 0, 200));
    screen.harness->advance(0.1);
    EXPECT_NEAR(view.contentOffset().y + view.frame().height, contentHeight, 1);
    // The last paragraph is drawn where the layout puts it.
    auto* last = DynamicCast<wp::Paragraph>(view.document123()->objectAtIndex(399));
    ASSERT_NE(last, nullptr);
    const double top = view.document123()->YFromLine(last->firstLine()) - view.contentOffset().y;
    RefPtr<GraphicsContext> image = screen.harness->render(1);
    const GraphicsRect frame = view.convertRectToView(view.bounds(), nullptr);
    EXPECT_GT(DarkPixels(*image, { frame.x, frame.y + top, frame.width, last->firstLine()->height }), 20);
}

// The paragraph and the character at the start of the line whose band (from
// its top to the next line's) holds y, found over every line's top.
std::pair<wp::Paragraph*, uint32_t> LineAt(wp::Document& document, double y)
{
    std::pair<wp::Paragraph*, uint32_t> found { nullptr, 0 };
    for (const Ref<wp::BaseChildObject>& node : document.objects()) {
        auto* paragraph = DynamicCast<wp::Paragraph>(node.get());
        if (!paragraph)
            continue;
        for (const Ref<wp::Line>& line : paragraph->lines()) {
            if (document.YFromLine(line.get()) > y + 1e-6)
                return found;
            wp::InsertionPoint start;
            start.paragraph = paragraph;
            start.block = line->startBlock;
            start.uiBlockIndex = line->uiStartIndexWithinBlock;
            found = { paragraph, paragraph->charIndexOfInsertionPoint(start) };
        }
    }
    return found;
}

TEST(PlainTextScreen, ControlWheelZoomKeepsTheTopLineAtTheTop)
{
    for (bool pad : { false, true }) {
        SCOPED_TRACE(pad ? "pad" : "phone");
        ScreenFixture screen(pad, Lines(300));
        DocumentView& view = *screen.editor->documentView();
        wp::Document& document = *view.document123();
        view.setContentOffset({ 0, 1234.5 });
        const GraphicsPoint inside = screen.harness->pointInView(view, { 50, 50 });
        // Up three steps, then down one: each step keeps the line that was
        // at the top at the top, its top at the view's top edge.
        for (int step = 0; step < 4; ++step) {
            SCOPED_TRACE(step);
            const auto [paragraph, character] = LineAt(document, view.contentOffset().y);
            ASSERT_NE(paragraph, nullptr);
            screen.zoomStep(inside, step < 3);
            wp::InsertionPoint again;
            paragraph->updateInsertionPoint(again, character);
            document.updateInsertionPointPosition(again);
            wp::Line* now = paragraph->getLineFromBlock(again.block, again.uiBlockIndex);
            ASSERT_NE(now, nullptr);
            EXPECT_DOUBLE_EQ(view.contentOffset().y, document.YFromLine(now));
            EXPECT_DOUBLE_EQ(view.contentOffset().x, 0);
        }
        EXPECT_NEAR(view.scaleFactor(), 1.5 * 1.1 * 1.1, 1e-9);
        // The next pinch starts from the identity.
        EXPECT_DOUBLE_EQ(view.zoomScale(), 1.0);
        EXPECT_EQ(screen.editor->documentScrollView()->transform(), GraphicsTransform::Identity());
    }
}

TEST(PlainTextScreen, ControlWClosesWithoutPromptAndKeepsTheBytes)
{
    ScreenFixture screen(false, u"Kept as it was.\r\nSecond.\r\n");
    ASSERT_TRUE(screen.editor->documentView()->isFirstResponder());
    screen.harness->pressKey("w", kUIKeyModifierControl);
    screen.harness->advance(0.5);
    EXPECT_EQ(screen.ended, TextWordProcessorViewController::kEndedClosed);
    EXPECT_TRUE(screen.harness->alerts().empty());
    EXPECT_EQ(screen.editor->documentView()->document123(), nullptr);
    EXPECT_EQ(screen.editor->documentView()->caretTimer(), nullptr);
}

TEST(PlainTextScreen, PhoneGeometryFollowsTheKeyboard)
{
    ScreenFixture screen(false, u"Some text.\n");
    TextWordProcessorViewController& editor = *screen.editor;
    DocumentView& view = *editor.documentView();
    const GraphicsRect app = editor.getAppRect();
    UIView* container = editor.documentScrollView();
    EXPECT_DOUBLE_EQ(container->frame().height, app.height - 44);
    EXPECT_DOUBLE_EQ(editor.toolBarView()->frame().y, app.y + app.height - 44);
    // The keyboard up: the document ends at its top, the toolbar on it.
    screen.showKeyboard(216);
    EXPECT_EQ(view.keyboardHeight, 216);
    EXPECT_DOUBLE_EQ(container->frame().height, app.height - 216 - 44);
    EXPECT_DOUBLE_EQ(editor.toolBarView()->frame().y, app.y + app.height - 44 - 216);
    EXPECT_DOUBLE_EQ(editor.rectOfVisibleView().height, app.height - 216 - 44);
    // Taller than the view: an empty area, never a negative one.
    screen.showKeyboard(100000);
    EXPECT_GE(container->frame().height, 0);
    screen.hideKeyboard();
    EXPECT_EQ(view.keyboardHeight, 0);
    EXPECT_DOUBLE_EQ(editor.toolBarView()->frame().y, app.y + app.height - 44);
}

TEST(PlainTextScreen, PadGeometryPutsTheFormatBarAboveTheDocument)
{
    ScreenFixture screen(true, u"Some text.\n");
    TextWordProcessorViewController& editor = *screen.editor;
    UIView* container = editor.documentScrollView();
    const GraphicsRect root = editor.view()->frame();
    EXPECT_DOUBLE_EQ(container->frame().y, 44);
    EXPECT_DOUBLE_EQ(container->frame().height, root.height - 44);
    ASSERT_NE(editor.formatBarView(), nullptr);
    EXPECT_NE(editor.formatBarView()->viewWithTag(3004), nullptr);
    EXPECT_DOUBLE_EQ(editor.rectOfVisibleView().y, root.y + 44);
    // The document wraps at the view's own width on the pad.
    EXPECT_EQ(editor.documentView()->document123()->width, int32_t(container->frame().width - 20));
}

} // namespace
} // namespace kelmo::ptetest
