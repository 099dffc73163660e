// The rich text view: one page as wide as the view and as tall as its
// text, opened up for every relayout and shrunk after it, typed into
// through the harness like the page view.

#include "App/Classes/PageView/UIRichTextView.h"
#include "App/PageDrawing/PageDrawingTestSupport.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

using testing::kEnd;
using testing::LaidDoc;
using testing::Words;

// Shape text of 18-point lines, one paragraph a line unless it wraps.
Ref<EmbeddedDocument> ShapeText(const std::vector<std::u16string>& paragraphs, uint32_t columns = 1)
{
    Ref<EmbeddedDocument> text = EmbeddedDocument::Create();
    // The cast is unchecked, so this leans on a new EmbeddedDocument coming with a Section1 in
    // child slot 0. The bare document further down leans on the same thing.
    auto& section = static_cast<Section1&>(*text->GetDocumentContent()->GetChildSlot(0));
    section.SetColumnCount_(columns);
    // With no gap between them, two columns share the view's whole width: 150 points each on a
    // 300-point view.
    section.SetColumnSpacing_(0);
    for (const std::u16string& words : paragraphs) {
        // Appending keeps the paragraphs in the order of the vector, so line n of the text is
        // entry n as long as nothing wraps.
        Paragraph1* paragraph = section.NewParagraphEx(kEnd, true);
        LaidDoc::Style(*paragraph);
        // An empty string leaves a paragraph without any run, which still makes a paragraph in the
        // section.
        if (!words.empty())
            paragraph->NewTextRun(kEnd)->SetText_(*String::Create(words));
    }
    // The tree was filled behind the content's cache, so the cache is dropped before a view
    // measures or lays out the text.
    text->GetDocumentContent()->ClearCache();
    return text;
}

// Slot 0 must exist and hold a Section1, as nothing is checked here. The test with a document of
// no sections stays away from this helper for that document.
Section1& FirstSection(DocumentBase& document)
{
    return static_cast<Section1&>(*document.GetDocumentContent()->GetChildSlot(0));
}

// Paper is measured in inches and the views in points, 72 to the inch: thirty 18-point lines make
// 540 points, stored as 7.5 inches.
double PaperHeightPoints(DocumentBase& document)
{
    return FirstSection(document).GetOrCreatePaperInfo()->GetHeight() * 72;
}

// The harness is declared before the view, so it is built first, when the constructor needs its
// window, and destroyed last.
struct RichSession {
    UITestHarness harness { UIScreenProfile::Tablet() };
    RefPtr<UIRichTextView> view;
    explicit RichSession(GraphicsRect frame) : view(UIRichTextView::initWithFrame(frame))
    {
        harness.window().addSubview(*view);
    }
    // Reads the main story from offset 0 to its full text length. The story can hold more than was
    // typed, so the tests compare a prefix with substr instead of the whole string.
    std::u16string text()
    {
        DocumentInfo& info = *view->documentInfo();
        return std::u16string(
            info.textFromSelection(*DocumentRange::Create(info.mainStory(), 0, int32_t(info.textLength())))->View());
    }
    // Turns a point in the view's content into one in the window, which is what the harness taps
    // on. With the frame at (40, 50) and no scrolling, content point (10, 6) becomes (50, 56).
    // This holds because the view is a direct child of the window.
    GraphicsPoint inWindow(GraphicsPoint content)
    {
        const GraphicsRect f = view->frame();
        return { f.x + content.x - view->contentOffset().x, f.y + content.y - view->contentOffset().y };
    }
};

TEST(UIRichTextView, ANewViewIsOneEmptyPageReadyForTyping)
{
    // An origin away from (0, 0) lets the loupe checks at the end tell view coordinates from
    // window coordinates.
    RichSession s({ 20, 30, 240, 100 });
    UIRichTextView& view = *s.view;
    ASSERT_NE(view.GetDocument(), nullptr);
    EXPECT_NE(DynamicCast<EmbeddedDocument>(view.GetDocument()), nullptr);
    ASSERT_NE(view.pageView(), nullptr);
    EXPECT_FALSE(view.pageView()->hasPageShadow());
    EXPECT_EQ(view.pageView()->superview(), &view);
    EXPECT_EQ(&view.GetContentWrapperView(), &view);
    EXPECT_EQ(view.GetNumberOfCoreTextViews(), 1u);
    // One view unit is one point: the paper is the view's width in inches.
    Section1& section = FirstSection(*view.GetDocument());
    EXPECT_DOUBLE_EQ(section.GetOrCreatePaperInfo()->GetWidth(), 240.0 / 72);
    EXPECT_EQ(section.GetHeaderDistance(), 0);
    EXPECT_EQ(section.GetMarginInfo()->GetLeftMargin(), 0);
    EXPECT_EQ(section.GetMarginInfo()->GetTopMargin(), 0);
    EXPECT_FALSE(view.documentInfo()->wrapToScreenWidth);
    EXPECT_DOUBLE_EQ(view.documentInfo()->screenWidthInLogicalUnits, 240.0 / 72);
    EXPECT_EQ(view.getBackingPage(), view.pageView()->pageInfo());

    // The caret is put at the start first, so the text set next has a known place to go and can be
    // read back from offset 0.
    view.placeInsertionPointAtBeginning();
    view.SetText(u"hello");
    EXPECT_EQ(s.text().substr(0, 5), u"hello");
    // Nothing in this test makes the view first responder, and the cursor view is still hidden
    // after text went in.
    EXPECT_TRUE(view.cursorController().GetCursorView().isHidden());
    EXPECT_GT(view.GetContentHeight(), 0);
    EXPECT_EQ(view.pageView()->frame().width, 240);
    EXPECT_EQ(view.pageView()->frame().height, view.GetContentHeight());

    // The loupe goes into the superview once laid out.
    EXPECT_EQ(view.loopParentView(), nullptr);
    // The parent is null until this call. Afterwards it is the window, as the view was added
    // straight to it.
    view.layoutSubviews();
    EXPECT_EQ(view.loopParentView(), &s.harness.window());
    // Placed at (20, 30) with content offset y 5.
    view.setContentSize({ 240, 1000 });
    // The content was made 1000 points tall against a 100-point view, so an offset of 5 is within
    // the scrolling range.
    view.setContentOffset({ 0, 5 });
    EXPECT_EQ(view.GetLoupeOffset().x, -20);
    EXPECT_EQ(view.GetLoupeOffset().y, 45);
}

TEST(UIRichTextView, TheTextIsLaidOutOnATallPageAndThePageShrinksToIt)
{
    // Thirty lines: taller than the view, far shorter than the open page.
    std::vector<std::u16string> lines(30, u"alpha beta");
    RichSession s({ 0, 0, 300, 100 });
    UIRichTextView& view = *s.view;
    Ref<EmbeddedDocument> text = ShapeText(lines);
    // No layout call follows: setting the document is enough for the heights, the page count and
    // the paper read below to be right.
    view.SetDocument(text.get());
    EXPECT_EQ(view.GetDocument(), text.get());
    EXPECT_DOUBLE_EQ(view.GetContentHeight(), 30 * 18);
    EXPECT_EQ(view.documentInfo()->pageCount(), 1);
    EXPECT_DOUBLE_EQ(view.pageView()->frame().height, 30 * 18);
    EXPECT_DOUBLE_EQ(view.contentSize().height, 30 * 18);
    EXPECT_DOUBLE_EQ(view.contentSize().width, 300);
    EXPECT_DOUBLE_EQ(PaperHeightPoints(*text), 30 * 18);

    // Open while it lays out, shrunk after.
    view.willRelayout();
    EXPECT_DOUBLE_EQ(PaperHeightPoints(*text), 10000);
    // The two heights part here. The page record keeps the 10000 points it was laid out on, while
    // the section's paper goes back to the 540 points of the text.
    view.relayoutVisiblePages();
    EXPECT_DOUBLE_EQ(view.getBackingPage()->paperHeight() * 72, 10000);
    EXPECT_DOUBLE_EQ(PaperHeightPoints(*text), 30 * 18);
    EXPECT_DOUBLE_EQ(view.pageView()->frame().height, view.GetContentHeight());

    // A return at the end adds a line through the full relayout.
    ASSERT_TRUE(view.becomeFirstResponder());
    // Offset 10 is just after the ten characters of "alpha beta", so the return goes in at the end
    // of the first paragraph and the other 29 move down one line.
    view.selectRange(*DocumentRange::Create(view.documentInfo()->mainStory(), 10, 10));
    view.insertText(u"\n");
    EXPECT_DOUBLE_EQ(view.GetContentHeight(), 31 * 18);
    EXPECT_DOUBLE_EQ(view.pageView()->frame().height, 31 * 18);
    EXPECT_DOUBLE_EQ(view.contentSize().height, 31 * 18);
    // The view never scrolls itself to the caret.
    EXPECT_EQ(view.contentOffset().y, 0);
    // Only the height follows the text, here 31 lines of 18 points or 558; the width stays what
    // the caller gave.
    view.sizeHeightToFit();
    EXPECT_DOUBLE_EQ(view.frame().height, 31 * 18);
    EXPECT_EQ(view.frame().width, 300);
}

// A view of height 0 can't serve as a column height, so the text is laid out on the open page of
// 10000 points. With a height of 90, the paper takes those 90 points and the columns fill one
// after the other.
TEST(UIRichTextView, TwoColumnsUseTheViewsAreaOnlyWithAPositiveHeight)
{
    struct Case {
        double height;
        double paperPoints;
    } cases[] = { { 0, 10000 }, { 90, 90 } };
    for (const Case& c : cases) {
        RichSession s({ 0, 0, 300, c.height });
        std::vector<std::u16string> lines(8, u"alpha");
        Ref<EmbeddedDocument> text = ShapeText(lines, 2);
        s.view->SetDocument(text.get());
        s.view->relayoutVisiblePages();
        CoreTextPageInfo& page = *s.view->getBackingPage();
        EXPECT_DOUBLE_EQ(page.paperHeight() * 72, c.paperPoints) << c.height;
        EXPECT_DOUBLE_EQ(page.paperWidth() * 72, 300) << c.height;
        // On the open page the first column takes every line; on the
        // view's 90 points, five lines then three.
        ASSERT_EQ(page.columnInfos().size(), c.height > 0 ? 2u : 1u) << c.height;
        // The content is as tall as its tallest column, not the sum of the columns: five lines of
        // 18 points give 90 beside a second column of three, and a single column of eight gives
        // 144.
        const double tallest = c.height > 0 ? 5 * 18 : 8 * 18;
        EXPECT_DOUBLE_EQ(s.view->GetContentHeight(), tallest) << c.height;
        EXPECT_DOUBLE_EQ(s.view->pageView()->frame().height, tallest) << c.height;
    }
}

TEST(UIRichTextView, AWidthChangeRelaysTheTextOutAndASmallOneOnlyPlacesThePage)
{
    RichSession s({ 0, 0, 400, 100 });
    UIRichTextView& view = *s.view;
    // About three 400-point lines.
    view.SetDocument(ShapeText({ Words(24) }).get());
    const double wide = view.GetContentHeight();
    // This counter tells whether a frame change laid the text out again: equal afterwards means no
    // layout ran, greater means one did.
    const uint64_t laid = view.documentInfo()->pagesLaidOut;
    // The page view is moved out of place on purpose, so the next frame change has to put it back
    // even when it skips the layout.
    view.pageView()->setFrame({ 7, 7, 10, 10 });
    // A change of 0.005 points is too small to lay the text out again, yet the page view must
    // still take the exact new width and keep the height found before.
    view.setFrame({ 0, 0, 400.005, 100 });
    EXPECT_EQ(view.documentInfo()->pagesLaidOut, laid);
    EXPECT_EQ(view.pageView()->frame().x, 0);
    EXPECT_DOUBLE_EQ(view.pageView()->frame().width, 400.005);
    EXPECT_DOUBLE_EQ(view.pageView()->frame().height, wide);

    // Half the width needs more lines for the same words, so the height grows, but the text must
    // still end up on one page.
    view.setFrame({ 0, 0, 200, 100 });
    EXPECT_GT(view.documentInfo()->pagesLaidOut, laid);
    EXPECT_DOUBLE_EQ(view.getBackingPage()->paperWidth() * 72, 200);
    EXPECT_GT(view.GetContentHeight(), wide);
    EXPECT_DOUBLE_EQ(view.pageView()->frame().height, view.GetContentHeight());
    EXPECT_EQ(view.documentInfo()->pageCount(), 1);
}

TEST(UIRichTextView, ADocumentThatIsMissingOrHasNoSectionLeavesAUsableView)
{
    RichSession s({ 0, 0, 200, 60 });
    UIRichTextView& view = *s.view;
    // Kept to compare addresses only; it is not followed once the document has been replaced.
    DocumentBase* before = view.GetDocument();
    // A null document is answered with a new empty shape text, not with a view that has none, so
    // typing below works at once.
    view.SetDocument(static_cast<DocumentBase*>(nullptr));
    ASSERT_NE(view.GetDocument(), nullptr);
    EXPECT_NE(view.GetDocument(), before);
    EXPECT_NE(DynamicCast<EmbeddedDocument>(view.GetDocument()), nullptr);
    view.placeInsertionPointAtBeginning();
    view.SetText(u"ok");
    EXPECT_EQ(s.text().substr(0, 2), u"ok");

    // An empty section holds no offset: still found, still set up.
    Ref<EmbeddedDocument> bare = EmbeddedDocument::Create();
    view.SetDocument(bare.get());
    EXPECT_EQ(FirstSection(*bare).GetMarginInfo()->GetLeftMargin(), 0);
    EXPECT_DOUBLE_EQ(FirstSection(*bare).GetOrCreatePaperInfo()->GetWidth(), 200.0 / 72);

    // No section at all, and not shape text: reported, placed, no crash.
    Ref<Document1> none = Document1::CreateEmpty();
    // Without this check the rest would prove little, since an empty document that came with a
    // section would take the ordinary path.
    ASSERT_EQ(none->GetDocumentContent()->GetChildSlotCount(), 0u);
    view.SetDocument(none.get());
    EXPECT_EQ(view.GetDocument(), none.get());
    EXPECT_EQ(view.GetContentHeight(), 0);
    // These two calls have no expectation of their own. The test passes if they return with no
    // section to lay out and no text to put a caret in.
    view.relayoutVisiblePages();
    view.placeInsertionPointAtBeginning();
}

TEST(UIRichTextView, TapsTypingAndMarkedTextWorkAsOnThePageView)
{
    RichSession s({ 40, 50, 300, 80 });
    UIRichTextView& view = *s.view;
    view.SetDocument(ShapeText({ u"alpha beta", u"gamma" }).get());
    // Both references are taken after SetDocument, so they belong to the text being tapped. The
    // page is not used again once typing starts.
    DocumentInfo& info = *view.documentInfo();
    CoreTextPageInfo& page = *view.getBackingPage();
    // The middle of "beta", in the view's points.
    const GraphicsPoint p
        = DocumentLayoutHelper::pointFromDocumentPosition(*DocumentPosition::Create(info.mainStory(), 8), page, true);
    // Six points down is well inside an 18-point line. The offset is asked of the layout helper
    // for that same point, so the test doesn't depend on how glyph edges round.
    const uint32_t expected = DocumentLayoutHelper::documentOffsetFromPoint({ p.x, p.y + 6 }, page, nullptr);
    s.harness.tap(s.inWindow({ p.x, p.y + 6 }));
    // The harness clock is moved on before the result of the tap is read.
    s.harness.advance(0.3);
    EXPECT_TRUE(view.isFirstResponder());
    EXPECT_EQ(info.insertionPoint().GetGlyphOffset(), expected);
    const GraphicsRect caret = view.cursorController().GetCursorView().frame();
    // The caret has to span the tapped height, which also shows it stands on the tapped line and
    // not on the one below.
    EXPECT_LE(caret.y, p.y + 6);
    EXPECT_GE(caret.MaxY(), p.y + 6);

    s.harness.typeText("xy");
    // The tap landed at offset 8, between "be" and "ta", so the two letters split the word there.
    EXPECT_EQ(s.text().substr(0, 12), u"alpha bexyta");
    // Each call replaces the marked text before it, and the final insertText replaces the last
    // one. If any of them added instead, the text would hold "aababc" or "abcabc" where a single
    // "abc" is expected.
    for (const char16_t* marked : { u"a", u"ab", u"abc" })
        view.setMarkedText(marked, 0, 0);
    view.insertText(u"abc");
    EXPECT_EQ(s.text().substr(0, 15), u"alpha bexyabcta");
    EXPECT_EQ(view.markedTextRange(), nullptr);
    EXPECT_EQ(view.contentOffset().y, 0);
}

} // namespace
} // namespace kelmo
