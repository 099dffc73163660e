// The caret, the selection handles and the text-input protocol of the page
// view, driven through the harness on the virtual clock: blinking, handle
// slop, taps, typing, marked text, arrows with the goal column, boundaries,
// the caret/point round trip, zoom and interrupted touches.

#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/PageView/SelectionHandleImage.h"
#include "App/PageDrawing/PageDrawingTestSupport.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/Text/PangoSetup.h"
#include "Platform/UI/UITestHarness.h"

#include <pango/pango.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace kelmo {
namespace {

using testing::LaidDoc;
using testing::Words;

// Counts the callbacks instead of noting that they ran, so a test can tell one call from two: five
// typed letters must give added == 5, and a zoom must give zoomEnds == 1. Requests to change the
// wrapping are accepted and ignored.
struct Screen final : CoreTextScrollViewDelegate {
    void SetDocumentWrapToScreenWidth(bool, bool) override { }
    void selectionChanged() override { ++selections; }
    void contentAdded() override { ++added; }
    void returnInserted() override { ++returns; }
    void scrollViewDidEndZooming(UIScrollView&, UIView*, double) override { ++zoomEnds; }
    int selections = 0, added = 0, returns = 0, zoomEnds = 0;
};

// A page view filling a tablet window over a document of the paragraphs.
struct Session {
    // The order of the members matters: they are built from the top down and released from the
    // bottom up, so the window, the document and the delegate are there before the view that is
    // given pointers to them.
    UITestHarness harness { UIScreenProfile::Tablet() };
    LaidDoc doc;
    Screen screen;
    RefPtr<CoreTextScrollView> view;
    // more: adds to the section after the paragraphs.
    explicit Session(
        const std::vector<std::u16string>& paragraphs, const std::function<void(LaidDoc&, Section1&)>& more = {})
    {
        // All paragraphs go into one section. Each adds its text plus one end mark to the glyph
        // count, so in a document of "one two" and "three" the second paragraph starts at 8 and
        // the whole is 14 long.
        Section1& section = doc.AddSection();
        for (const std::u16string& text : paragraphs)
            doc.Add(section, text);
        // The hook runs while the document is still being built, before the cache is cleared and
        // the view created, so whatever it adds is laid out with the rest. The table and field
        // tests also use it to pass a pointer out of the constructor.
        if (more)
            more(doc, section);
        // This has to follow the last addition and precede the view, so that the view does not
        // start from anything cached while the document was growing.
        doc.Content().ClearCache();
        // The view covers the whole window, which lets inWindow() convert with the scroll offset
        // alone. Two pages are asked for because the test that scrolls the caret into view puts it
        // on the second page.
        view = DocumentScreens::pageView(*doc.document,
            { .frame = harness.window().bounds(), .delegate = &screen, .parent = &harness.window(), .loadedPages = 2 });
    }
    DocumentInfo& info() { return *view->documentInfo(); }
    // Reads the document model through the selection code, not what is drawn. Paragraph ends come
    // back as \r here, whereas textInRange on the view gives \n, so expected strings differ
    // between the two.
    std::u16string text()
    {
        // The characters are copied within this one statement because the string that
        // textFromSelection returns is a temporary, and a view into it must not be used after the
        // statement.
        std::u16string all(
            info()
                .textFromSelection(*DocumentRange::Create(&doc.Content(), 0, int32_t(doc.document->GetGlyphLength())))
                ->View());
        return all;
    }
    // Wraps a glyph offset in the position type the text-input protocol takes. The result is a
    // temporary in most calls, so the pointer from at(n).get() is good for that one expression and
    // must not be stored.
    Ref<CoreTextPosition> at(uint32_t offset) { return CoreTextPosition::initWithDocumentPosition(*doc.At(offset)); }
    // The caret as the selection knows it, not as the caret view shows it; tests that care about
    // both compare the view's frame separately.
    int64_t caret() { return info().insertionPoint().GetGlyphOffset(); }
    GraphicsPoint centre(const GraphicsRect& r) { return { r.x + r.width / 2, r.y + r.height / 2 }; }
    // The window point of a content point.
    GraphicsPoint inWindow(GraphicsPoint content)
    {
        // The offset is read at the moment of the call, so convert a point after any scrolling and
        // not before: content y 500 is window y 300 when scrolled by 200, but 500 when not
        // scrolled.
        return { content.x - view->contentOffset().x, content.y - view->contentOffset().y };
    }
};

// Showing the caret starts a timer with a half-second period, and hiding it drops the timer. The
// times below sit just before and just after the ticks at 0.5 s and 1.0 s.
TEST(CursorController, BlinksOnOneTimerAndAHiddenCaretStaysStill)
{
    Session s({ Words(8) });
    CursorController& caret = s.view->cursorController();
    caret.SetVisible(true);
    // Holding a reference keeps the first timer alive after the controller has replaced it, so
    // that it can still be asked whether it is valid.
    RefPtr<Timer> first = caret.timer();
    // Showing a caret that is already shown must retire the old timer. The virtual clock has not
    // moved between the two calls, so two live timers would fire together at 0.5 s, flip the phase
    // twice and seem not to blink.
    caret.SetVisible(true);
    ASSERT_TRUE(caret.timer());
    EXPECT_FALSE(first->IsValid());
    EXPECT_TRUE(caret.timer()->IsValid());
    const bool phase = caret.flashOn();
    s.harness.advance(0.49);
    EXPECT_EQ(caret.flashOn(), phase);
    // 0.49 + 0.02 = 0.51 s passes the first tick, and the next 0.5 s reaches 1.01 s and passes the
    // second, which brings the phase back to where it began.
    s.harness.advance(0.02);
    EXPECT_NE(caret.flashOn(), phase);
    s.harness.advance(0.5);
    EXPECT_EQ(caret.flashOn(), phase);

    // Hidden: moving it places the view and leaves it hidden and still.
    caret.SetVisible(false);
    EXPECT_FALSE(caret.timer());
    caret.setCursorPosition(*s.doc.At(5), 0);
    const bool still = caret.flashOn();
    s.harness.advance(2);
    EXPECT_TRUE(caret.GetCursorView().isHidden());
    EXPECT_EQ(caret.flashOn(), still);
    // A frame with some height shows that the position was applied while the caret was hidden, so
    // showing it later needs no second placement.
    EXPECT_GT(caret.GetCursorView().frame().height, 0);
}

// GetCursorRect answers relative to the page: x is compared below without pageViewsOffset, which
// has to be added to reach the content coordinates used for touches.
TEST(CursorController, CaretRectsSitOnTheirLinesAndPositionsOffEveryPageHaveNone)
{
    Session s({ Words(8), Words(3) });
    CoreTextPageInfo& page = *s.info().pageInfoForPage(0);
    for (uint32_t offset : { 0u, 6u, 20u }) {
        const GraphicsRect r = GetCursorRect(*s.doc.At(offset), &s.info(), s.view.get());
        // The layout's point is in page units, so each comparison converts it to pixels first. The
        // vertical checks are bounds and not equalities, since the rectangle only has to overlap
        // the line.
        const GraphicsPoint p = DocumentLayoutHelper::pointFromDocumentPosition(*s.doc.At(offset), page, true);
        EXPECT_EQ(r.width, 12);
        EXPECT_NEAR(r.x, s.view->TextUnitsToPixels(p.x), 1e-9);
        // 12-point text: the rectangle spans the line it is on.
        EXPECT_GT(r.height, 10);
        EXPECT_LE(r.y, s.view->TextUnitsToPixels(p.y) + 18);
        EXPECT_GE(r.MaxY(), s.view->TextUnitsToPixels(p.y));
    }
    // Without page information there is nothing to measure against, and the answer is an empty
    // rectangle.
    EXPECT_EQ(GetCursorRect(*s.doc.At(5), nullptr, s.view.get()).width, 0);
    // Past the text: no page holds it, so no rectangle and no caret.
    Ref<DocumentPosition> beyond = s.doc.At(5);
    // 100000 lies far beyond the two short paragraphs, so no page contains the position.
    beyond->SetOffsetFromStart(100000);
    EXPECT_EQ(GetCursorRect(*beyond, &s.info(), s.view.get()).height, 0);
    CursorController& caret = s.view->cursorController();
    // The caret is asked for first, so that being hidden two lines on can only come from the
    // position.
    caret.SetVisible(true);
    caret.setCursorPosition(*beyond, 0);
    EXPECT_TRUE(caret.GetCursorView().isHidden());
    // No second SetVisible is needed: the wish to show the caret outlives a position that has no
    // place, and the next good position brings the view back.
    caret.setCursorPosition(*s.doc.At(3), 0);
    EXPECT_FALSE(caret.GetCursorView().isHidden());
}

// The start handle is tested with points on either side of its slop. The selection is then
// switched to whole paragraphs, where a different pair of handles must take over the same hit
// test.
TEST(SelectionRangeController, HandlesHaveAnEightUnitSlopAndParagraphModeUsesKnobs)
{
    Session s({ Words(8), Words(8), Words(8) });
    s.view->selectRange(*DocumentRange::Create(&s.doc.Content(), 6, 15));
    // Selecting sets the range, and this call brings the handles and the caret into line with it.
    // For a range that is not empty the handles show and the caret hides.
    s.view->updateCursorPosition(true);
    SelectionRangeController& handles = s.view->selectionRangeController();
    ASSERT_TRUE(handles.GetVisible());
    EXPECT_TRUE(s.view->cursorController().GetCursorView().isHidden());
    const GraphicsRect f = handles.selectionStartHandle().frame();
    EXPECT_EQ(f.width, 12);
    // Points lie 7 and 9 units outside the frame, one on each side of the limit of 8. With a frame
    // from x = 100 to 112, touches at 93 and 119 count while 91 and 121 do not.
    struct Case {
        GraphicsPoint point;
        bool over;
    } cases[] = {
        { { f.x - 7, f.y + 5 }, true },
        { { f.x - 9, f.y + 5 }, false },
        { { f.MaxX() + 7, f.y + 5 }, true },
        { { f.MaxX() + 9, f.y + 5 }, false },
        { { f.x + 2, f.y - 7 }, true },
        { { f.x + 2, f.MaxY() + 9 }, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(handles.PointOverSelectionStart(c.point), c.over) << c.point.x << "," << c.point.y;
    // The point that just reaches the start handle must not also count for the end handle, or a
    // drag could pick up the wrong end.
    EXPECT_FALSE(handles.PointOverSelectionEnd(cases[0].point));

    s.view->SetParagraphBasedSelection(true, false);
    // Changing the mode is followed by setting the range again and showing the handles, so that
    // the knobs have been placed by the time their frames are read below.
    handles.SetSelectionRange(s.info().GetSelectionRange(), s.view->pageViewsOffset());
    handles.SetVisible(true);
    EXPECT_TRUE(handles.selectionStartHandle().isHidden());
    EXPECT_FALSE(handles.paragraphSelectionStartHandle().isHidden());
    const GraphicsRect knob = handles.paragraphSelectionStartHandle().frame();
    EXPECT_EQ(knob.width, 12);
    EXPECT_TRUE(handles.PointOverSelectionStart(s.centre(knob)));
    EXPECT_FALSE(handles.PointOverSelectionStart(s.centre(f)) && !handles.PointOverSelectionStart(s.centre(knob)));
}

// Checks the picture in three stages: that it is embedded and decodes, that its pixels equal a
// disc drawn on the spot, and that the handle view copies those pixels unblurred at two scales.
TEST(SelectionHandleView, TheKnobIsTheBuiltPictureDrawnPixelForPixel)
{
    // The build made the picture and the app holds it as PNG.
    const EmbeddedResource* made = nullptr;
    // The table ends with an entry whose name is null; that entry is the only stop for this loop.
    for (const EmbeddedResource* r = GeneratedAppImages(); r->name; ++r)
        if (std::strcmp(r->name, "selectionhandle.png") == 0)
            made = r;
    ASSERT_NE(made, nullptr);
    // More than eight bytes are required first, so the signature comparison below cannot read past
    // the data.
    ASSERT_GT(made->size, 8u);
    EXPECT_EQ(std::memcmp(made->data, "\x89PNG\r\n\x1a\n", 8), 0);
    std::string error;
    RefPtr<GraphicsImage> decoded
        = ImageDecoder::DecodeImage({ reinterpret_cast<const uint8_t*>(made->data), made->size }, &error);
    ASSERT_TRUE(decoded) << error;
    ASSERT_EQ(decoded->GetWidth(), 12);
    ASSERT_EQ(decoded->GetHeight(), 12);
    const std::vector<GraphicsPixel> knob = decoded->GetPixels();

    // It is the hard-edged caret-blue disc the handle drew before it had a
    // picture: opaque blue or clear, nothing between.
    RefPtr<GraphicsContext> disc = GraphicsContext::CreateImage(12, 12);
    // With smoothing on, the rim would hold partly transparent pixels and could not equal a
    // picture that is either opaque or clear.
    disc->SetAntialias(false);
    disc->SetFillColor(CaretColor());
    disc->FillEllipse({ 0, 0, 12, 12 });
    EXPECT_EQ(knob, disc->GetPixels());
    // Pixels run row by row, twelve to a row, so index 78 is row 6, column 6, in the middle of the
    // disc. Index 0 is the corner: its centre is about 7.8 from the middle, outside the radius of
    // 6.
    const GraphicsPixel blue = knob[6 * 12 + 6];
    EXPECT_EQ(blue.alpha, 255);
    EXPECT_EQ(blue.blue, 177);
    EXPECT_EQ(knob[0].alpha, 0);

    // A start handle draws it at its top, an end handle at its bottom, one
    // pixel in; at twice the scale each picture pixel fills a 2 x 2 block,
    // which a disc drawn as a shape would not.
    for (const bool start : { true, false }) {
        for (const int scale : { 1, 2 }) {
            Ref<SelectionHandleView> handle = SelectionHandleView::initWithFrame({ 0, 0, 12, 40 });
            handle->setStart(start);
            // The line and the background are turned off so that the knob is all that can mark the
            // image; every other pixel is then expected to be clear.
            handle->setShowHandleLine(false);
            handle->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
            handle->setOpaque(false);
            RefPtr<GraphicsContext> out = GraphicsContext::CreateImageContext({ 12, 40 }, scale);
            handle->renderInContext(*out);
            // On a handle 40 high, a start knob fills rows 1 to 12 and an end knob rows 27 to 38,
            // which leaves one clear row at the outer edge in both cases.
            const int top = start ? 1 : 40 - 12 - 1;
            int differ = 0;
            for (int y = 0; y < 40 * scale; ++y) {
                for (int x = 0; x < 12 * scale; ++x) {
                    // Integer division maps a block of output pixels to one picture pixel: at
                    // scale 2 with the knob's top at 27, output rows 54 and 55 both give row 0.
                    // Above the knob ky is negative, so it must stay signed and be checked before
                    // it is used as an index.
                    const int ky = y / scale - top, kx = x / scale;
                    const GraphicsPixel want
                        = ky >= 0 && ky < 12 ? knob[size_t(ky) * 12 + size_t(kx)] : GraphicsPixel {};
                    // Differences are counted and checked once per image, since a check on each
                    // pixel could print up to 1920 failures at scale 2.
                    differ += out->GetPixel(x, y) == want ? 0 : 1;
                }
            }
            EXPECT_EQ(differ, 0) << (start ? "start" : "end") << " at scale " << scale;
        }
    }
}

// Follows one tap from the window through the layout to the document: the point is derived from
// offset 8, the expected offset is asked of the layout for that same point, and typing must then
// land there.
TEST(CoreTextScrollView, ATapPlacesTheCaretWhereTheLayoutPointsAndTypingGoesThere)
{
    Session s({ u"alpha beta gamma", u"delta river" });
    CoreTextPageInfo& page = *s.info().pageInfoForPage(0);
    // The middle of "beta" on the first line, in page points.
    const GraphicsPoint p = DocumentLayoutHelper::pointFromDocumentPosition(*s.doc.At(8), page, true);
    // The page's left offset applies to x alone. Adding 6 to y moves from the top of the 12-point
    // line to about its middle, so the hit does not depend on the line's edge.
    const GraphicsPoint content { s.view->pageViewsOffset() + s.view->TextUnitsToPixels(p.x),
        s.view->TextUnitsToPixels(p.y + 6) };
    const uint32_t expected = DocumentLayoutHelper::documentOffsetFromPoint({ p.x, p.y + 6 }, page, nullptr);
    s.harness.tap(s.inWindow(content));
    // The keys come 0.25 s after the first tap.
    EXPECT_FALSE(s.view->isFirstResponder());
    s.harness.advance(0.24);
    EXPECT_FALSE(s.view->isFirstResponder());
    s.harness.advance(0.02);
    EXPECT_TRUE(s.view->isFirstResponder());
    // The caret is compared with the layout's own answer for the point. The text typed below
    // confirms that this is 8, between "be" and "ta".
    EXPECT_EQ(s.caret(), expected);
    const GraphicsRect caret = s.view->cursorController().GetCursorView().frame();
    EXPECT_LE(caret.y, content.y);
    EXPECT_GE(caret.MaxY(), content.y);
    EXPECT_FALSE(s.view->cursorController().GetCursorView().isHidden());

    s.harness.typeText("hello");
    EXPECT_EQ(s.text().substr(0, 21), u"alpha behellota gamma");
    // The delegate hears of each of the five characters separately, and Return is reported through
    // its own callback.
    EXPECT_EQ(s.screen.added, 5);
    s.harness.pressKey(UIKey::kReturn);
    EXPECT_EQ(s.screen.returns, 1);
    EXPECT_EQ(s.text().substr(0, 14), u"alpha behello\r");

    // A double tap selects the word under it.
    const GraphicsRect word = s.view->caretRectForPosition(s.at(1).get());
    // A second's pause keeps the earlier tap and typing apart from the double tap, so that its two
    // taps are counted on their own.
    s.harness.advance(1);
    s.harness.doubleTap(s.inWindow(s.centre(word)));
    EXPECT_EQ(s.view->textInRange(s.view->selectedTextRange().get()), u"alpha");
}

// A composition stays in the document as marked text, and each update replaces the one before.
// Committing must replace the marked text as well, or the word would stand there twice.
TEST(CoreTextScrollView, MarkedTextIsReplacedUntilTheCommitTypesItOnce)
{
    Session s({ u"one two", u"three" });
    s.view->becomeFirstResponder();
    s.view->selectRange(*DocumentRange::Create(&s.doc.Content(), 4, 4));
    // The second argument places the caret within the marked text, here at its end. Starting from
    // 4, three units give a caret at 7; if the updates piled up, the text would grow by 1 + 2 + 3
    // and the caret would be at 10.
    for (const char16_t* text : { u"a", u"ab", u"abc" })
        s.view->setMarkedText(text, std::u16string(text).size(), 0);
    ASSERT_TRUE(s.view->markedTextRange());
    EXPECT_EQ(s.view->textInRange(s.view->markedTextRange().get()), u"abc");
    EXPECT_EQ(s.caret(), 7);
    // The same three letters arrive again as ordinary input. They take the place of the marked
    // ones, which leaves "one abctwo" with no marked range.
    s.view->insertText(u"abc");
    EXPECT_FALSE(s.view->markedTextRange());
    EXPECT_EQ(s.text().substr(0, 10), u"one abctwo");

    // Marked text over a selection replaces it; an empty one removes it.
    s.view->selectRange(*DocumentRange::Create(&s.doc.Content(), 0, 3));
    s.view->setMarkedText(u"xy", 2, 0);
    EXPECT_EQ(s.text().substr(0, 6), u"xy abc");
    // An empty composition is a deletion: "xy" goes, nothing is left marked, and the space that
    // followed it becomes the first character.
    s.view->setMarkedText(u"", 0, 0);
    EXPECT_FALSE(s.view->markedTextRange());
    EXPECT_EQ(s.text().substr(0, 4), u" abc");

    // Hostile compositions: a lone surrogate, combining marks, then the
    // window's own cap on length.
    s.view->setMarkedText(std::u16string(1, char16_t(0xD800)) + u"e\u0301\u0301", 4, 0);
    // Unmarking keeps the composition as it stands and types nothing. Its length of 4 counts
    // UTF-16 units: the surrogate, the e and two combining marks.
    s.view->unmarkText();
    EXPECT_EQ(s.text().substr(0, 4), std::u16string(1, char16_t(0xD800)) + u"e\u0301\u0301");
}

TEST(CoreTextScrollView, ProtocolEdgesOfPositionsRangesAndParagraphs)
{
    {
        // An empty paragraph still has its end mark, but that is not text, and the first and last
        // caret places coincide.
        Session empty({ u"" });
        EXPECT_FALSE(empty.view->hasText());
        EXPECT_EQ(
            empty.view->comparePosition(empty.view->beginningOfDocument().get(), empty.view->endOfDocument().get()),
            UIComparisonResult::kSame);
    }
    Session s({ u"first line", u"second" });
    EXPECT_TRUE(s.view->hasText());
    const uint32_t length = s.doc.document->GetGlyphLength();
    // A move past the end stops at the last caret place instead of failing. The two paragraphs
    // take 10 + 1 + 6 + 1 = 18 glyphs, and the place before the final mark is 17.
    RefPtr<UITextPosition> past = s.view->positionFromPosition(s.at(3).get(), 1000);
    EXPECT_EQ(s.view->offsetFromPosition(s.view->beginningOfDocument().get(), past.get()), long(length - 1));
    EXPECT_EQ(s.view->comparePosition(s.at(4).get(), s.at(4).get()), UIComparisonResult::kSame);
    EXPECT_EQ(s.view->comparePosition(s.at(2).get(), s.at(4).get()), UIComparisonResult::kAscending);
    RefPtr<UITextRange> across = s.view->textRangeFromPosition(s.at(6).get(), s.at(14).get());
    // The range takes "line" from 6 to 9, the paragraph's end at 10, and "sec" from 11 to 13;
    // offset 14 is excluded.
    EXPECT_EQ(s.view->textInRange(across.get()), u"line\nsec");
    EXPECT_TRUE(s.view->isPositionWithinTextUnit(s.at(3).get(), kUITextGranularitySentence, 0));

    // Boundaries by word and paragraph.
    auto boundary = [&](uint32_t from, int granularity, int direction) {
        // The result is measured from the beginning of the document, so the expected values below
        // are plain glyph offsets.
        RefPtr<UITextPosition> p = s.view->positionFromPositionToBoundary(s.at(from).get(), granularity, direction);
        return s.view->offsetFromPosition(s.view->beginningOfDocument().get(), p.get());
    };
    // Forward from inside "first" stops at its end, 5, and forward again from there stops at the
    // start of "line", 6. Word boundaries are therefore both ends of a word, and a walk over words
    // needs two steps for each.
    EXPECT_EQ(boundary(2, kUITextGranularityWord, kUITextStorageDirectionForward), 5);
    EXPECT_EQ(boundary(5, kUITextGranularityWord, kUITextStorageDirectionForward), 6);
    EXPECT_EQ(boundary(8, kUITextGranularityWord, kUITextStorageDirectionBackward), 6);
    EXPECT_EQ(boundary(13, kUITextGranularityParagraph, kUITextStorageDirectionBackward), 11);
    // The forward paragraph boundary is 10, before the end mark, while the backward one from the
    // second paragraph is 11, after it.
    EXPECT_EQ(boundary(2, kUITextGranularityParagraph, kUITextStorageDirectionForward), 10);
    RefPtr<UITextRange> word = s.view->rangeEnclosingPosition(s.at(8).get(), kUITextGranularityWord, 0);
    ASSERT_TRUE(word);
    EXPECT_EQ(s.view->textInRange(word.get()), u"line");
    // Offset 10 follows the last letter of "line", with only the paragraph's end ahead. No word
    // encloses it in direction 0, and the answer is null, which callers have to expect.
    EXPECT_FALSE(s.view->rangeEnclosingPosition(s.at(10).get(), kUITextGranularityWord, 0));

    s.view->readOnly = true;
    EXPECT_FALSE(s.view->canBecomeFirstResponder());
    // Refusing focus must hold for a direct call too, not just for callers that ask
    // canBecomeFirstResponder first.
    EXPECT_FALSE(s.view->becomeFirstResponder());
}

// Works on positions alone, without a window or a view. An exclamation mark does not end a
// sentence here, so "Wait! Then." counts as one sentence from 0 to 11.
TEST(DocumentPosition, SentencesEndOnlyAtFullStops)
{
    LaidDoc doc;
    doc.Add(doc.AddSection(), u"Wait! Then. End. Next");
    doc.Content().ClearCache();
    struct Case {
        uint32_t offset;
        bool start, end;
    } cases[] = {
        { 0, true, false }, { 6, false, false }, // after "Wait! "
        { 11, false, true }, // just after "Then."
        { 12, true, false }, // before "End"
        { 17, true, false }, // before "Next"
        { 21, false, true }, // the paragraph's end
    };
    for (const Case& c : cases) {
        Ref<DocumentPosition> p = doc.At(c.offset);
        EXPECT_EQ(p->IsAtStartOfSentence(), c.start) << c.offset;
        EXPECT_EQ(p->IsAtEndOfSentence(), c.end) << c.offset;
    }
    Ref<DocumentPosition> p = doc.At(8);
    // Despite its name, the method goes back to the sentence's start when passed true. From 8 it
    // reaches 0 and passes over the exclamation mark.
    p->MoveToSentenceEnd(true);
    EXPECT_EQ(p->GetGlyphOffset(), 0);
    p->MoveToSentenceEnd(false);
    EXPECT_EQ(p->GetGlyphOffset(), 11);
    // At a sentence's end the call does not move, so a loop that relies on it to step from
    // sentence to sentence would stay at 11.
    p->MoveToSentenceEnd(false);
    EXPECT_EQ(p->GetGlyphOffset(), 11);
}

// Moving down aims at a remembered x, so crossing a short line does not lose the column. This
// relies on Words(6) filling a single line; if it wrapped, Down would reach its second line
// instead of "ab".
TEST(CoreTextScrollView, ArrowsMoveByGlyphAndByLineKeepingTheGoalColumn)
{
    // A long line, a short one, a long one.
    Session s({ Words(6), u"ab", Words(6) });
    s.view->becomeFirstResponder();
    s.view->selectRange(*DocumentRange::Create(&s.doc.Content(), 20, 20));
    s.harness.pressKey(UIKey::kRight);
    EXPECT_EQ(s.caret(), 21);
    // The goal is read after Right, because a horizontal move sets it anew. The two vertical moves
    // that follow must leave it untouched.
    const double goal = s.view->lastTouchedPoint().x;
    s.harness.pressKey(UIKey::kDown);
    const int64_t onShort = s.caret();
    // The short paragraph starts one past the end mark of the first, and its last caret place is
    // two letters further on, so the caret may be anywhere in that span.
    EXPECT_GE(onShort, int64_t(Words(6).size()) + 1);
    EXPECT_LE(onShort, int64_t(Words(6).size()) + 3);
    s.harness.pressKey(UIKey::kDown);
    // The first text, its mark, the two letters and their mark put the third paragraph at the size
    // plus 4. It repeats the first text, so the same x must give the same column, 21; a goal taken
    // from "ab" would give 2 at most.
    const int64_t third = int64_t(Words(6).size()) + 4;
    EXPECT_EQ(s.caret(), third + 21);
    EXPECT_EQ(s.view->lastTouchedPoint().x, goal);
    s.harness.pressKey(UIKey::kLeft);
    EXPECT_EQ(s.caret(), third + 20);
    EXPECT_LT(s.view->lastTouchedPoint().x, goal);
}

// Turns each offset into a caret rectangle and its middle back into an offset. The text has
// wrapped lines and an empty paragraph, two places where the two directions could easily disagree.
TEST(CoreTextScrollView, EveryOffsetComesBackFromTheMiddleOfItsCaret)
{
    Session s({ Words(40), u"", Words(25), Words(3) });
    const uint32_t length = s.doc.document->GetGlyphLength();
    int misses = 0;
    std::string first;
    // The final end mark is left out because no caret goes past it. Adding on the left instead of
    // subtracting on the right keeps the unsigned bound right even for a length of 0.
    for (uint32_t o = 0; o + 1 < length; ++o) {
        Ref<CoreTextPosition> p = s.at(o);
        RefPtr<UITextPosition> back = s.view->closestPositionToPoint(s.centre(s.view->caretRectForPosition(p.get())));
        const long got = back ? s.view->offsetFromPosition(s.view->beginningOfDocument().get(), back.get()) : -1;
        // The end of a wrapped line is also the start of the next: either
        // side of the boundary names the same place.
        const bool lineEnd = DocumentLayoutHelper::isPositionAtEndOfLine(p->position(), s.info());
        // At a wrapped line's end, an answer one higher is accepted; anywhere else it is a miss,
        // and so is the -1 that stands for no position at all.
        if (got != long(o) && !(lineEnd && got == long(o) + 1)) {
            // Only the first miss is kept as text, along with the count, so one wrong line of
            // layout does not print hundreds of failures.
            if (!misses++)
                first = std::to_string(o) + " -> " + std::to_string(got);
        }
    }
    EXPECT_EQ(misses, 0) << first;
}

TEST(CoreTextScrollView, ZoomToTheCaretEndsOnceAndHostileScalesKeepTheView)
{
    Session s({ Words(20) });
    // The limits are set before any zooming, and the scales tried at the end lie far outside this
    // range of 0.5 to 3.
    s.view->setMinimumZoomScale(0.5);
    s.view->setMaximumZoomScale(3);
    s.view->selectRange(*DocumentRange::Create(&s.doc.Content(), 3, 3));
    s.view->zoomToCaret();
    EXPECT_TRUE(s.view->autoZooming());
    // At 0.39 s the zoom is still running and at 0.89 s it is over. The delegate must have been
    // told exactly once by then, and autoZooming must be off again.
    s.harness.advance(0.39);
    EXPECT_EQ(s.screen.zoomEnds, 0);
    s.harness.advance(0.5);
    EXPECT_EQ(s.screen.zoomEnds, 1);
    EXPECT_FALSE(s.view->autoZooming());
    // Near the top left the zoom rectangle stops at 0.
    const GraphicsRect z = s.view->zoomRectForScrollView(*s.view, 2.5f, { 10, 10 });
    EXPECT_EQ(z.x, 0);
    EXPECT_EQ(z.y, 0);
    // Using these scales unchecked would make the rectangle enormous, vanishingly small or not a
    // number, and such values would spread into the scroll offset and the zoom.
    for (float scale : { 1e-6f, 1e6f, std::nanf("") }) {
        const GraphicsRect r = s.view->zoomRectForScrollView(*s.view, scale, { 100, 100 });
        EXPECT_TRUE(std::isfinite(r.width) && std::isfinite(r.height) && r.width > 0) << scale;
    }
}

// A drag on a handle turns scrolling off for as long as it lasts. A cancelled touch has to undo
// that just as a lifted one does, or the page could no longer be scrolled.
TEST(CoreTextScrollView, ACancelledHandleDragEndsTheGestureAndScrollingComesBack)
{
    Session s({ Words(8), Words(8) });
    s.view->becomeFirstResponder();
    s.view->selectRange(*DocumentRange::Create(&s.doc.Content(), 6, 10));
    s.view->updateCursorPosition(true);
    const GraphicsRect end = s.view->selectionRangeController().selectionEndHandle().frame();
    s.harness.touchDown(1, s.inWindow(s.centre(end)));
    EXPECT_TRUE(s.view->selectionDragging());
    EXPECT_FALSE(s.view->isScrollEnabled());
    // Dragging the end handle along the line extends the selection.
    s.harness.touchMove(1, s.inWindow({ s.centre(end).x + 60, s.centre(end).y }));
    // Kept to compare after the cancel: the extended range stays, so cancelling ends the gesture
    // without rolling the selection back.
    const int64_t extended = s.info().GetSelectionRange().GetEnd()->GetGlyphOffset();
    EXPECT_GT(extended, 10);
    EXPECT_EQ(s.info().GetSelectionRange().GetStart()->GetGlyphOffset(), 6);
    s.harness.touchCancel(1);
    EXPECT_FALSE(s.view->selectionDragging());
    EXPECT_TRUE(s.view->isScrollEnabled());
    EXPECT_EQ(s.info().GetSelectionRange().GetEnd()->GetGlyphOffset(), extended);
}

// Covers the whole life of the loupe: the wait, the first showing, following the finger, the
// drawing, and the removal. Touches given up too early must never show it.
TEST(CoreTextScrollView, ALongPressShowsTheRoundLoupeAfterThreeTenthsAndDragsTheCaret)
{
    Session s({ Words(8), Words(8), Words(8) });
    s.view->becomeFirstResponder();
    CoreTextPageInfo& page = *s.info().pageInfoForPage(0);
    const GraphicsPoint word = DocumentLayoutHelper::pointFromDocumentPosition(*s.doc.At(8), page, true);
    const GraphicsPoint content { s.view->pageViewsOffset() + word.x, word.y + 6 };
    s.harness.touchDown(1, s.inWindow(content));
    ASSERT_TRUE(s.view->longPressTimer());
    // 0.29 s and 0.31 s lie on either side of the 0.3 s wait.
    s.harness.advance(0.29);
    EXPECT_FALSE(s.view->IsLoupeVisible());
    s.harness.advance(0.02);
    ASSERT_TRUE(s.view->IsLoupeVisible());
    // The reference is used again after the loupe has gone from the screen, so the view must keep
    // the object; hiding takes it out of its superview and clears the view it magnifies.
    NewMagnifierView& loupe = s.view->loop();
    EXPECT_FALSE(loupe.selectionStyle());
    EXPECT_EQ(loupe.bounds().width, 100);
    EXPECT_EQ(loupe.magnification(), 1.5);
    EXPECT_EQ(loupe.viewref(), s.view.get());
    EXPECT_FALSE(s.view->isScrollEnabled());
    // 70 units above the finger in the visible frame.
    const GraphicsPoint centre = loupe.center();
    // The loupe's centre is in the visible frame and not in the content, so the scroll offset
    // comes off first and then the 70 units by which it stands above the finger.
    EXPECT_NEAR(centre.x, content.x - s.view->contentOffset().x, 1e-9);
    EXPECT_NEAR(centre.y, content.y - s.view->contentOffset().y - 70, 1e-9);
    EXPECT_FALSE(s.view->cursorController().GetCursorView().isHidden());

    // The finger drags the caret and the loupe with it.
    const GraphicsPoint later
        = DocumentLayoutHelper::pointFromDocumentPosition(*s.doc.At(uint32_t(Words(8).size()) + 4), page, true);
    const GraphicsPoint moved { s.view->pageViewsOffset() + later.x, later.y + 6 };
    s.harness.touchMove(1, s.inWindow(moved));
    EXPECT_EQ(s.caret(), DocumentLayoutHelper::documentOffsetFromPoint({ later.x, later.y + 6 }, page, nullptr));
    EXPECT_NEAR(loupe.center().y, moved.y - s.view->contentOffset().y - 70, 1e-9);
    // The loupe draws the page under the finger.
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext({ 100, 100 }, 1);
    // White goes in first, so that what is counted as ink afterwards comes from the loupe's
    // drawing.
    image->Clear({ 1, 1, 1, 1 });
    loupe.renderInContext(*image);
    EXPECT_GT(testing::InkIn(*image, { 0, 0, 100, 100 }), 30);

    s.harness.touchUp(1, s.inWindow(moved));
    s.harness.advance(0.2);
    EXPECT_FALSE(s.view->IsLoupeVisible());
    EXPECT_EQ(loupe.superview(), nullptr);
    EXPECT_EQ(loupe.viewref(), nullptr);
    EXPECT_TRUE(s.view->isScrollEnabled());
    // A timer left over here would go on scrolling or bring the loupe back with no finger on the
    // screen.
    EXPECT_FALSE(s.view->longPressTimer() || s.view->scrollTimer());

    // Lifted or cancelled before 0.3 s: no loupe.
    s.harness.touchDown(1, s.inWindow(content));
    s.harness.advance(0.1);
    s.harness.touchCancel(1);
    // This runs well past the 0.3 s mark, so a wait that the cancel had failed to stop would show
    // itself.
    s.harness.advance(0.5);
    EXPECT_FALSE(s.view->IsLoupeVisible());
    EXPECT_FALSE(s.view->longPressTimer() || s.view->scrollTimer());
}

// While a finger rests close to the top or bottom edge, a repeating timer scrolls one line every
// tenth of a second and moves the caret to whatever text has come under the finger.
TEST(CoreTextScrollView, AFingerNearAnEdgeScrollsALineATickAndStopsAtTheTop)
{
    std::vector<std::u16string> lines(200, u"alpha");
    Session s(lines);
    s.view->becomeFirstResponder();
    const double H = s.view->frame().height;
    // 20 units above the bottom edge.
    s.harness.touchDown(1, { 100, H - 20 });
    EXPECT_EQ(s.view->contentOffset().y, 0);
    // A line as the layout measures it at the caret.
    const double line = s.info().lineHeightAtDocumentPosition(s.info().insertionPoint(), false);
    ASSERT_GT(line, 12);
    // The 0.005 s on top keeps each check just past its tick. The times 0.105, 0.205 and 0.305
    // have seen one, two and three ticks, and so one, two and three lines.
    s.harness.advance(0.105);
    EXPECT_DOUBLE_EQ(s.view->contentOffset().y, line);
    s.harness.advance(0.1);
    EXPECT_DOUBLE_EQ(s.view->contentOffset().y, 2 * line);
    // The caret follows the finger down the text.
    const int64_t followed = s.caret();
    s.harness.advance(0.1);
    EXPECT_DOUBLE_EQ(s.view->contentOffset().y, 3 * line);
    // The finger has not moved since the previous reading. The caret advances because the text
    // does.
    EXPECT_GT(s.caret(), followed);
    s.harness.touchUp(1, { 100, H - 20 });
    // Long enough for three more ticks, so the unchanged offset shows that lifting the finger
    // stopped the timer.
    s.harness.advance(0.3);
    EXPECT_DOUBLE_EQ(s.view->contentOffset().y, 3 * line);

    // 31 units from the edge: still.
    s.harness.advance(1);
    s.harness.touchDown(1, { 100, H - 31 });
    // Two ticks would fit in this time. A finger 20 units from the edge scrolls and one 31 units
    // away does not, so the active strip ends between the two.
    s.harness.advance(0.25);
    EXPECT_DOUBLE_EQ(s.view->contentOffset().y, 3 * line);
    s.harness.touchUp(1, { 100, H - 31 });

    // Near the top from 30: up a line, then to 0 and no further.
    s.view->setContentOffset({ 0, 30 });
    s.harness.advance(1);
    s.harness.touchDown(1, { 100, 10 });
    s.harness.advance(0.105);
    // Scrolling up uses the same line step until less than a line is left. With a line of 16, say,
    // 30 would go to 14 and then to 0 instead of -2.
    EXPECT_DOUBLE_EQ(s.view->contentOffset().y, 30 - line);
    s.harness.advance(0.1);
    EXPECT_DOUBLE_EQ(s.view->contentOffset().y, 0);
    // Two further ticks at the top must leave the offset alone rather than push it below 0.
    s.harness.advance(0.2);
    EXPECT_DOUBLE_EQ(s.view->contentOffset().y, 0);
    s.harness.touchUp(1, { 100, 10 });
}

TEST(CoreTextScrollView, TheCaretScrolledIntoViewKeepsItsMarginHidesTheMenuAndARotationKeepsThePage)
{
    std::vector<std::u16string> lines(200, u"alpha");
    Session s(lines);
    s.view->becomeFirstResponder();
    const double H = s.view->frame().height;
    auto caretAt = [&](uint32_t offset) {
        // The selection comes first and the offset is reset after it, so that each check starts
        // from the top whatever selecting did to the scrolling.
        s.view->selectRange(*DocumentRange::Create(&s.doc.Content(), int32_t(offset), int32_t(offset)));
        s.view->setContentOffset({ 0, 0 });
    };
    // Below the window: scrolled so the caret's line ends the margin above
    // the bottom edge; a menu on show is hidden and comes back later.
    // On the second page, which the session laid out.
    const uint32_t low = 6 * 70;
    caretAt(low);
    UIMenuController& menu = UIMenuController::sharedMenuController();
    menu.setTargetRect({ 10, 10, 20, 20 }, s.view.get());
    menu.setMenuVisible(true);
    // Cleared beforehand, so that finding it set later proves the scrolling did it.
    s.view->setReshowMenuAfterScroll(false);
    s.view->scrollCaretIntoView(false, false, true, 20);
    const GraphicsPoint p = s.view->pointFromDocumentPosition(*s.doc.At(low));
    const double h = s.view->TextUnitsToPixels(s.info().lineHeightAtDocumentPosition(s.info().insertionPoint(), false));
    // The numbers below mean something only if the line starts below the window at offset 0;
    // otherwise no scrolling would be due.
    ASSERT_GT(p.y, H);
    EXPECT_DOUBLE_EQ(s.view->contentOffset().y, p.y - H + h + 20);
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_TRUE(s.view->reshowMenuAfterScroll());
    // Already in view: nothing moves.
    const double kept = s.view->contentOffset().y;
    s.view->scrollCaretIntoView(false, false, true, 20);
    EXPECT_DOUBLE_EQ(s.view->contentOffset().y, kept);
    // Above the window: its line comes to the top; a selection stays put
    // unless asked.
    caretAt(12);
    s.view->setContentOffset({ 0, 3000 });
    s.view->scrollCaretIntoView(false, false, true, 20);
    // Scrolling up puts the line exactly at the top: the margin of 20 is not applied on this side.
    EXPECT_DOUBLE_EQ(s.view->contentOffset().y, s.view->pointFromDocumentPosition(*s.doc.At(12)).y);
    s.view->selectRange(*DocumentRange::Create(&s.doc.Content(), 12, 20));
    s.view->setContentOffset({ 0, 3000 });
    s.view->scrollCaretIntoView(false, false, true, 20);
    EXPECT_DOUBLE_EQ(s.view->contentOffset().y, 3000);

    // A rotation shows the page that was at the top before it.
    ASSERT_GE(s.view->pageCount(), 2);
    s.view->setContentOffset({ 0, s.view->yFromPage(1) + 40 });
    // This call has to come while the frame still has its old shape, because the page at the top
    // is found from the offset under that layout. didRotate then needs the new frame to work out
    // where the page has gone.
    s.view->willRotate();
    const GraphicsRect f = s.view->frame();
    s.view->setFrame({ f.x, f.y, f.height, f.width });
    s.view->didRotate();
    // yFromPage is asked again after the turn. The page comes back at its top edge, and the 40
    // units scrolled into it are not restored.
    EXPECT_DOUBLE_EQ(s.view->contentOffset().y, s.view->yFromPage(1));
}

// A drag that reaches far enough switches from single glyphs to whole paragraphs and back. The
// mode, both ends, the visible handles and the loupe have to change together at every step.
TEST(CoreTextScrollView, DraggingPastThreeParagraphsSelectsWholeParagraphsWithKnobs)
{
    std::vector<std::u16string> lines(6, u"alpha beta gamma");
    Session s(lines);
    s.view->becomeFirstResponder();
    s.view->selectRange(*DocumentRange::Create(&s.doc.Content(), 6, 10));
    s.view->updateCursorPosition(true);
    SelectionRangeController& handles = s.view->selectionRangeController();
    const GraphicsRect end = handles.selectionEndHandle().frame();
    s.harness.touchDown(1, s.inWindow(s.centre(end)));
    ASSERT_TRUE(s.view->draggingSelectionEnd());
    EXPECT_TRUE(s.view->IsLoupeVisible());
    EXPECT_TRUE(s.view->loop().selectionStyle());
    EXPECT_EQ(s.view->loop().bounds().width, 140);
    // Sixteen characters and the end mark make 17 glyphs, so paragraph n starts at 17 * n.
    const uint32_t paragraph = uint32_t(lines[0].size()) + 1;
    auto dragTo = [&](int index) {
        // Aims into the middle of "beta" in the given paragraph: index 3 gives offset 3 * 17 + 8 =
        // 59. The rectangle is asked for anew on each call because the view may have scrolled
        // since the last step.
        const GraphicsRect r = s.view->caretRectForPosition(s.at(uint32_t(index) * paragraph + 8).get());
        s.harness.advance(0.05);
        s.harness.touchMove(1, s.inWindow(s.centre(r)));
    };
    // Back within two paragraphs, the start stays where it snapped.
    struct Step {
        int paragraph;
        bool whole;
        int64_t start;
    } steps[] = { { 1, false, 6 }, { 2, false, 6 }, { 3, true, 0 }, { 4, true, 0 }, { 2, false, 0 } };
    for (const Step& step : steps) {
        dragTo(step.paragraph);
        EXPECT_EQ(s.view->paragraphBasedSelection(), step.whole) << step.paragraph;
        const DocumentRange& selection = s.info().GetSelectionRange();
        EXPECT_EQ(selection.GetStart()->GetGlyphOffset(), step.start) << step.paragraph;
        if (step.whole) {
            // The end stops on the last paragraph's mark without taking it in: for index 3 that is
            // 4 * 17 - 1 = 67.
            EXPECT_EQ(selection.GetEnd()->GetGlyphOffset(), int64_t(step.paragraph + 1) * paragraph - 1);
            EXPECT_FALSE(handles.paragraphSelectionEndHandle().isHidden());
            EXPECT_TRUE(handles.selectionEndHandle().isHidden());
        } else {
            // A lower bound is enough here: the end must have reached the word under the finger,
            // which begins six glyphs into the paragraph.
            EXPECT_GE(selection.GetEnd()->GetGlyphOffset(), int64_t(step.paragraph) * paragraph + 6);
            EXPECT_FALSE(handles.selectionEndHandle().isHidden());
        }
        // The loupe is off while whole paragraphs are selected.
        s.harness.advance(0.2);
        EXPECT_EQ(s.view->IsLoupeVisible(), !step.whole) << step.paragraph;
    }
    // The finger is lifted over the first paragraph, where the drag began. The selection must keep
    // the end from the last move, 2 * 17 + 6 = 40 or beyond, and not jump to the place of the
    // lift.
    s.harness.touchUp(1, s.inWindow(s.centre(end)));
    EXPECT_FALSE(s.view->selectionDragging());
    EXPECT_EQ(s.info().GetSelectionRange().GetStart()->GetGlyphOffset(), 0);
    EXPECT_GE(s.info().GetSelectionRange().GetEnd()->GetGlyphOffset(), 2 * paragraph + 6);
}

// The end that stays put decides the rule. If both ends are in the table, the moving one is held
// inside the fixed one's cell; if one of them is in the body, the table is taken whole.
TEST(CoreTextScrollView, ADraggedRangeStaysInItsCellAndTakesATableWhole)
{
    Table1* table = nullptr;
    // The lambda runs inside the constructor, so the pointer is set by the next statement. It
    // outlives the local reference, and therefore depends on the section holding the table.
    Session s({ u"before" }, [&](LaidDoc& doc, Section1& section) {
        Ref<Table1> made = Table1::Create();
        TableRow1* row = made->NewRow_(testing::kEnd);
        doc.Add(*row->NewCell_(testing::kEnd), u"one");
        doc.Add(*row->NewCell_(testing::kEnd), u"two");
        section.AddObject_(made, testing::kEnd);
        doc.Add(section, u"after");
        table = made.get();
    });
    ASSERT_NE(table, nullptr);
    const uint32_t first = table->GetGlyphOffset();
    const uint32_t past = first + table->GetGlyphLength();
    TableCell1& cell = *table->GetRow(0)->GetCell(0);
    // The offset of the first cell's own end mark. "one" takes first to first + 2, so this is
    // first + 3 and the second cell starts at first + 4.
    const uint32_t cellEnd = cell.GetGlyphOffset() + cell.GetGlyphLength() - 1;
    struct Case {
        uint32_t start, end;
        bool draggingEnd;
        uint32_t wantStart, wantEnd;
    } cases[] = {
        // From the first cell into the second: clamped to the first.
        { first + 1, first + 6, true, first + 1, cellEnd },
        // The start dragged back from the second cell into the first.
        { first + 1, first + 6, false, first + 4, first + 6 },
        // From the body into the table: the table is taken whole.
        { 2, first + 1, true, 2, past + 1 },
        // From the table out to the body after it.
        { first + 1, past + 2, true, first, past + 2 },
    };
    for (const Case& c : cases) {
        Ref<DocumentRange> range = DocumentRange::Create(&s.doc.Content(), int32_t(c.start), int32_t(c.end));
        // The range is changed in place, which is why each case makes a new one. The flag names
        // the end under the finger, and the other end counts as fixed.
        s.view->ModifyRangeForDragging(*range, c.draggingEnd);
        EXPECT_EQ(range->GetStart()->GetGlyphOffset(), c.wantStart) << c.start << ".." << c.end;
        EXPECT_EQ(range->GetEnd()->GetGlyphOffset(), c.wantEnd) << c.start << ".." << c.end;
        EXPECT_FALSE(s.view->paragraphBasedSelection());
    }
}

// A field cannot be selected in part: an end that falls inside it moves to its far side, and a
// start inside it moves back to its beginning.
TEST(CoreTextScrollView, ADraggedEndInsideAFieldTakesTheFieldWholeAndHidesTheHandles)
{
    Quv_Field* field = nullptr;
    Session s({ u"before words" }, [&](LaidDoc& doc, Section1& section) {
        // The field sits between "ab" and "cd" in one paragraph, so there is plain text on both
        // sides of it to drag from and to.
        Paragraph1& fielded = doc.Add(section, u"ab");
        Ref<Quv_Field> made = Quv_Field::Create();
        made->SetInstructionsText_(*String::Create(u"PAGE"));
        made->SeparatorRead()
            ->NewParagraphEx(testing::kEnd, false)
            ->NewTextRun(testing::kEnd)
            ->SetText_(*String::Create(u"nine"));
        fielded.AddObject_(made, testing::kEnd);
        fielded.NewTextRun(testing::kEnd)->SetText_(*String::Create(u"cd"));
        field = made.get();
    });
    ASSERT_NE(field, nullptr);
    const uint32_t first = field->GetGlyphOffset(), past = first + field->GetGlyphLength();
    // Without at least two glyphs in the field, first + 1 would be its far edge and the cases
    // would not test a place inside it.
    ASSERT_GT(past, first + 1);
    s.view->becomeFirstResponder();
    struct Case {
        uint32_t start, end;
        uint32_t wantStart, wantEnd;
    } cases[] = {
        // From the body into the field, and from inside it out past it.
        { 2, first + 1, 2, past },
        { first + 1, past + 1, first, past + 1 },
    };
    for (const Case& c : cases) {
        // The handles are shown again for each case because the call under test hides them;
        // otherwise the second case would pass on what the first had left.
        s.view->selectionRangeController().ShowHandles(true);
        Ref<DocumentRange> range = DocumentRange::Create(&s.doc.Content(), int32_t(c.start), int32_t(c.end));
        s.view->ModifyRangeForDragging(*range, true);
        EXPECT_EQ(range->GetStart()->GetGlyphOffset(), c.wantStart) << c.start << ".." << c.end;
        EXPECT_EQ(range->GetEnd()->GetGlyphOffset(), c.wantEnd) << c.start << ".." << c.end;
        EXPECT_TRUE(s.view->selectionRangeController().selectionEndHandle().isHidden());
    }
    // Outside any field the handles stay.
    s.view->selectionRangeController().ShowHandles(true);
    Ref<DocumentRange> plain = DocumentRange::Create(&s.doc.Content(), 1, 5);
    s.view->ModifyRangeForDragging(*plain, true);
    EXPECT_EQ(plain->GetEnd()->GetGlyphOffset(), 5);
    // The handles were shown just before, so this proves that hiding them depends on the field and
    // does not happen on every drag.
    EXPECT_FALSE(s.view->selectionRangeController().selectionEndHandle().isHidden());
}

// Each text is composed, changed and then committed through insertText. The result must hold it
// once, unit for unit, whether or not it is well-formed UTF-16.
TEST(CoreTextScrollView, HostileMarkedTextIsCommittedOnceAndLeavesAUsableCaret)
{
    const std::u16string big(size_t(1) << 20, u'x');
    // Lone surrogates, combining marks, a pair and 1 MB.
    const std::u16string cases[] = { std::u16string(1, char16_t(0xD800)), std::u16string { char16_t(0xDC00), u'a' },
        u"e\u0301\u0323", u"\U0001F600", big };
    for (const std::u16string& text : cases) {
        Session s({ u"one two", u"three" });
        s.view->becomeFirstResponder();
        s.view->selectRange(*DocumentRange::Create(&s.doc.Content(), 4, 4));
        s.view->setMarkedText(text, text.size(), 0);
        // The second composition carries an extra z that the commit lacks, so a z left in the
        // document would mean that the marked text had not been replaced.
        s.view->setMarkedText(text + u"z", text.size() + 1, 0);
        // Failure messages give the length and not the text, which may be a million units long or
        // not valid for printing.
        ASSERT_NE(s.view->markedTextRange(), nullptr) << text.size();
        s.view->insertText(text);
        EXPECT_EQ(s.view->markedTextRange(), nullptr) << text.size();
        const std::u16string all = s.text();
        // The untouched document is 7 + 1 + 5 + 1 = 14 units, so the surrogate pair, two units,
        // makes 16. Stopping here on a mismatch matters, because substr throws if its start lies
        // beyond the end of the string.
        ASSERT_EQ(all.size(), 14 + text.size()) << text.size();
        EXPECT_EQ(all.substr(0, 4), u"one ");
        EXPECT_EQ(all.substr(4, text.size()), text);
        EXPECT_EQ(all.substr(4 + text.size(), 3), u"two");
        // The caret counts UTF-16 units as well: after the pair it is at 6, not at 5.
        EXPECT_EQ(s.caret(), int64_t(4 + text.size())) << text.size();
        const GraphicsRect caret = s.view->caretRectForPosition(s.view->selectedTextRange()->start());
        EXPECT_TRUE(std::isfinite(caret.x) && std::isfinite(caret.y)) << text.size();
    }
}

// A touch that hits no text still goes through the long press, the drag and the double tap, and
// each of them must clean up after itself.
TEST(CoreTextScrollView, TouchesBesideAndBelowThePageLeaveNoTimerLoupeOrLockedScrolling)
{
    Session s({ Words(8), Words(3) });
    s.view->becomeFirstResponder();
    s.view->selectRange(*DocumentRange::Create(&s.doc.Content(), 3, 3));
    // Beside and below the one page, inside the window.
    const GraphicsPoint off[] = { { 5, 1000 }, { 760, 1000 }, { 5, 5 }, { 760, 400 } };
    for (const GraphicsPoint& p : off) {
        s.harness.touchDown(1, p);
        // Longer than the 0.3 s wait, so the long press comes due even though no text lies under
        // the finger.
        s.harness.advance(0.35);
        s.harness.touchMove(1, { p.x - 2, p.y - 2 });
        s.harness.advance(0.2);
        s.harness.touchUp(1, { p.x - 2, p.y - 2 });
        ASSERT_TRUE(s.view->hasValidLastEventPosition());
        // The stored position is in content coordinates, so the scroll offset is added to the
        // window's y. It is that of the lift, two units away from where the finger went down.
        EXPECT_EQ(s.view->lastEventPosition().y, p.y - 2 + s.view->contentOffset().y) << p.x;
        s.harness.advance(0.3);
        s.harness.tap(p, 2);
        s.harness.advance(0.5);
        EXPECT_FALSE(s.view->longPressTimer() || s.view->scrollTimer() || s.view->selectionTimer()) << p.x;
        EXPECT_FALSE(s.view->IsLoupeVisible()) << p.x;
        EXPECT_TRUE(s.view->isScrollEnabled()) << p.x;
    }
    // The text is untouched and the caret still on it.
    EXPECT_EQ(s.text().substr(0, Words(8).size()), Words(8));
    EXPECT_LE(s.caret(), int64_t(s.doc.document->GetGlyphLength()));
    // A view without a document takes touches too.
    Ref<CoreTextScrollView> bare = CoreTextScrollView::initWithFrame({ 0, 0, 300, 300 });
    UITestHarness other { UIScreenProfile::Tablet() };
    other.window().addSubview(*bare);
    other.longPress({ 50, 50 });
    other.tap({ 50, 50 }, 3);
    EXPECT_FALSE(bare->IsLoupeVisible());
}

// On a one-line paragraph the caret's x and the position under a point
// agree with the text layout library's own answers for the same text,
// font and width.
TEST(CoreTextScrollView, CaretAndPointAgreeWithTheLayoutLibraryOnOneLine)
{
    // Plain ASCII on purpose: one UTF-16 unit is then one UTF-8 byte, so document offsets and
    // Pango's byte indexes are the same numbers.
    const std::u16string text = u"Wave rivers, quiet stone; fifty jumbo kites.";
    Session s({ text });
    CoreTextPageInfo& page = *s.info().pageInfoForPage(0);
    const ParagraphFrame& frame = *DocumentLayoutHelper::paragraphFramesOfPage(page).front();
    // The comparison takes the left edge of a single line, so a wrapped paragraph would make every
    // later x meaningless.
    ASSERT_EQ(frame.lines.size(), 1u);
    PangoLayout* layout = pango_layout_new(PangoSetup::ThreadContext());
    Ref<Font> font = Font::Create(String::Create(u"Liberation Serif").get(), 12, 0);
    PangoFontDescription* description = PangoSetup::CreateDescription(*font);
    pango_layout_set_font_description(layout, description);
    // Pango measures in units of 1/1024, hence the factor. Giving it the paragraph's own width
    // makes both sides break lines under the same limit.
    pango_layout_set_width(layout, static_cast<int>(frame.drawRect.width * PANGO_SCALE));
    const std::string utf8(text.begin(), text.end());
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    // Document text is set without ligatures or pair kerning.
    PangoAttrList* features = pango_attr_list_new();
    // The list takes over the attribute, so it is not freed here. With no range set on it, it
    // applies to the whole text.
    pango_attr_list_insert(features, pango_attr_font_features_new("liga=0,clig=0,dlig=0,hlig=0,kern=0"));
    pango_layout_set_attributes(layout, features);
    // The layout holds its own reference to the list by now, so this one can be given up.
    pango_attr_list_unref(features);
    const double lineX = frame.lines[0].x;
    const double y = s.view->caretRectForPosition(s.at(0).get()).y + 6;
    // The end of the text is included, because the caret can stand after the last glyph.
    for (uint32_t index = 0; index <= text.size(); ++index) {
        PangoRectangle caret;
        pango_layout_index_to_pos(layout, static_cast<int>(index), &caret);
        const GraphicsRect rect = s.view->caretRectForPosition(s.at(index).get());
        // The glyph's edge is at the middle of the caret rectangle, so half its width is added.
        // The page's offset and the line's left edge are taken off because Pango counts from the
        // start of the line.
        const double ours = rect.x + rect.width / 2 - s.view->pageViewsOffset() - lineX;
        EXPECT_NEAR(ours, caret.x / double(PANGO_SCALE), 1.0 / 1024) << "index " << index;
        // A quarter into each glyph's width, and three quarters.
        if (index == text.size())
            break;
        // Points on both sides of the glyph's middle show where rounding turns over: a quarter in
        // gives the place before the glyph, three quarters the place after it.
        for (double part : { 0.25, 0.75 }) {
            const double x = (caret.x + part * caret.width) / double(PANGO_SCALE);
            int at = 0, trailing = 0;
            pango_layout_xy_to_index(layout, int(x * PANGO_SCALE), caret.y + caret.height / 2, &at, &trailing);
            RefPtr<UITextPosition> got = s.view->closestPositionToPoint({ s.view->pageViewsOffset() + lineX + x, y });
            ASSERT_TRUE(got);
            // Pango names the glyph that was hit and adds a trailing count for its far half. At
            // index 3, a point three quarters in gives 3 + 1 = 4, the next caret place.
            EXPECT_EQ(s.view->offsetFromPosition(s.view->beginningOfDocument().get(), got.get()), at + trailing)
                << "index " << index << " part " << part;
        }
    }
    pango_font_description_free(description);
    g_object_unref(layout);
}

// The table's first offset can mean the place before the table or the first one in its first cell.
// The other end of the range decides which, and the start's table level records the answer.
TEST(CoreTextScrollView, ASelectionFromATablesFirstGlyphPastItsEndCountsAsOutsideIt)
{
    Table1* table = nullptr;
    Session s({ u"before" }, [&](LaidDoc& doc, Section1& section) {
        Ref<Table1> made = Table1::Create();
        TableRow1* row = made->NewRow_(testing::kEnd);
        doc.Add(*row->NewCell_(testing::kEnd), u"one");
        doc.Add(*row->NewCell_(testing::kEnd), u"two");
        section.AddObject_(made, testing::kEnd);
        doc.Add(section, u"after");
        table = made.get();
    });
    ASSERT_NE(table, nullptr);
    const uint32_t first = table->GetGlyphOffset();
    const uint32_t after = first + table->GetGlyphLength();
    struct Case {
        uint32_t start, end;
        int32_t level;
    } cases[] = {
        { first, after, 0 },
        { first, after + 2, 0 },
        { first + 1, after, 1 },
        { first, after - 1, 1 },
        { first, first + 2, 1 },
        { 0, first + 2, 0 },
    };
    for (const Case& c : cases) {
        Ref<DocumentRange> range = DocumentRange::Create(&s.doc.Content(), int32_t(c.start), int32_t(c.end));
        // The call settles the level on the range it is given, so the result is read from that
        // same object afterwards.
        s.view->setCursorPosition(*range, true, false);
        EXPECT_EQ(range->GetStart()->GetTableLevel(), c.level) << c.start << ".." << c.end;
    }
}

// The row's end mark holds no caret: an arrow that would stop on it goes
// one further, into the next row or back into the last cell.
TEST(CoreTextScrollView, ArrowsStepOverTheEndOfATableRow)
{
    Table1* table = nullptr;
    Session s({ u"before" }, [&](LaidDoc& doc, Section1& section) {
        Ref<Table1> made = Table1::Create();
        for (const char16_t* texts : { u"ab", u"cd" }) {
            TableRow1* row = made->NewRow_(testing::kEnd);
            doc.Add(*row->NewCell_(testing::kEnd), texts);
            doc.Add(*row->NewCell_(testing::kEnd), u"xy");
        }
        section.AddObject_(made, testing::kEnd);
        doc.Add(section, u"after");
        table = made.get();
    });
    ASSERT_NE(table, nullptr);
    TableRow1& row = *table->GetRow(0);
    const uint32_t rowEnd = row.GetGlyphOffset() + row.GetGlyphLength() - 1;
    const uint32_t nextRow = table->GetRow(1)->GetGlyphOffset();
    // The two rows must touch, with one end mark between them, for the expected jumps of two
    // glyphs to be right.
    ASSERT_EQ(nextRow, rowEnd + 1);
    ASSERT_TRUE(s.doc.At(rowEnd)->IsAtEndOfRow());
    // Asks the protocol for a step of one in a direction, so the skipping is tested where
    // positions are computed, without any key or selection.
    auto move = [&](uint32_t from, int direction) {
        RefPtr<UITextPosition> p = s.view->positionFromPositionInDirection(s.at(from).get(), direction, 1);
        return s.view->offsetFromPosition(s.view->beginningOfDocument().get(), p.get());
    };
    // A plain step from the last place in the last cell would give rowEnd, where no caret may
    // stand; the answer is one more. The way back skips the same mark, so Right and then Left
    // return to the start.
    EXPECT_EQ(move(rowEnd - 1, kUITextLayoutDirectionRight), long(nextRow));
    EXPECT_EQ(move(nextRow, kUITextLayoutDirectionLeft), long(rowEnd - 1));
    // Elsewhere in the table an arrow moves one glyph.
    EXPECT_EQ(move(nextRow, kUITextLayoutDirectionRight), long(nextRow + 1));
    EXPECT_EQ(move(rowEnd - 1, kUITextLayoutDirectionLeft), long(rowEnd - 2));
}

// A view with one black 10 x 10 square centred on (100, 300).
struct Target final : UIView {
    Target() : UIView({ 0, 0, 400, 600 }) { }
    // Draws the whole square whatever area is asked for. It spans 95 to 105 across and 295 to 305
    // down, so its middle is exactly the point the loupe test touches.
    void drawRect(const GraphicsRect&) override
    {
        GraphicsContext* context = GraphicsContext::GetCurrent();
        context->SetFillColor({ 0, 0, 0, 1 });
        context->FillRect({ 95, 295, 10, 10 });
    }
};

TEST(NewMagnifierView, StylesMagnifyAroundTheTouchAndKeepTheCentreOnASwitch)
{
    Ref<NewMagnifierView> loupe = NewMagnifierView::viewWithFrame({ 0, 0, 320, 480 });
    Ref<Target> target = adoptRef(new Target);
    loupe->setViewref(target.get());
    EXPECT_FALSE(loupe->selectionStyle());
    EXPECT_EQ(loupe->bounds().width, 100);
    EXPECT_EQ(loupe->bounds().height, 100);
    // The centre is the touch point shifted by x and less the y offset: (100, 300) with 0 and 80
    // gives (100, 220).
    loupe->setXOffset(0);
    loupe->setYOffset(80);
    loupe->setTouchPoint({ 100, 300 });
    EXPECT_NEAR(loupe->center().x, 100, 1e-9);
    EXPECT_NEAR(loupe->center().y, 220, 1e-9);

    // The square magnified about the middle: the ink's extent tells the
    // factor and its place that the touch point is at the middle.
    struct Case {
        bool selection;
        double lineHeight;
        double magnification;
    };
    // The last two cases differ in line height alone: 0 leaves the selection style at 1.2 times,
    // while 10 raises it to 2.4.
    for (const Case& c : { Case { false, 0, 1.5 }, Case { true, 0, 1.2 }, Case { true, 10, 2.4 } }) {
        SCOPED_TRACE(::testing::Message() << c.selection << " " << c.lineHeight);
        // The style is set before the bounds are read, because it changes the loupe's size as well
        // as its factor.
        loupe->setSelectionStyle(c.selection);
        loupe->setLineHeight(c.lineHeight);
        EXPECT_DOUBLE_EQ(loupe->magnification(), c.magnification);
        const GraphicsRect b = loupe->bounds();
        EXPECT_EQ(b.width, c.selection ? 140 : 100);
        EXPECT_EQ(b.height, c.selection ? 60 : 100);
        // A switch keeps the centre where the last touch put it.
        EXPECT_NEAR(loupe->center().y, 220, 1e-9);
        RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext({ b.width, b.height }, 1);
        image->Clear({ 1, 1, 1, 1 });
        loupe->renderInContext(*image);
        // The rectangular loupe shows the touched line a line height above
        // its middle.
        const double half = 5 * c.magnification;
        const double middleY = b.height / 2 - (c.selection ? c.lineHeight : 0);
        // One pixel is trimmed from each side to keep clear of a blurred edge. At 1.5 times the
        // square is 15 wide, the inner part 13, and all 169 pixels in it must be inked.
        const GraphicsRect inside { b.width / 2 - half + 1, middleY - half + 1, 2 * half - 2, 2 * half - 2 };
        EXPECT_EQ(testing::InkIn(*image, inside), int(inside.width) * int(inside.height));
        // And nothing beyond a pixel and a half of its magnified edge inside
        // the content (the disc within the ring, the callout's window).
        const GraphicsRect content = c.selection ? GraphicsRect { 7, 5, 126, 30 } : GraphicsRect { 20, 20, 60, 60 };
        // 2.5 gives back the trimmed pixel and allows 1.5 more for the edge. The area is then cut
        // to the content so that the loupe's own frame is not counted.
        const double nearX = std::max(content.x, inside.x - 2.5), nearY = std::max(content.y, inside.y - 2.5);
        const GraphicsRect near { nearX, nearY, std::min(content.MaxX(), inside.MaxX() + 2.5) - nearX,
            std::min(content.MaxY(), inside.MaxY() + 2.5) - nearY };
        // Equal counts mean that the content holds no ink away from the square, whatever the exact
        // number is.
        EXPECT_EQ(testing::InkIn(*image, content), testing::InkIn(*image, near));
    }
    // Touch points that are not numbers leave the loupe where it was.
    loupe->setTouchPoint({ NAN, 10 });
    EXPECT_NEAR(loupe->center().y, 220, 1e-9);
    // The loupe is still in the selection style from the last case, so a negative height falls
    // back to the same 1.2 as a height of 0.
    loupe->setLineHeight(-3);
    EXPECT_DOUBLE_EQ(loupe->magnification(), 1.2);
    // The target was declared after the loupe and is released before it, so the loupe is made to
    // let go of it while it still exists.
    loupe->setViewref(nullptr);
}

} // namespace
} // namespace kelmo
