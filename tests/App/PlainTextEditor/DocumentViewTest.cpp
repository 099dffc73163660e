// The document view alone over hand-made documents: its set-up and
// geometry, the undo glue, its timers on teardown, the zoom's limits, the
// list labels, and what the drawing puts where.

#include "PlainTextEditorSupport.h"

#include "App/Classes/WordProcessor/ImageBlock.h"
#include "App/Classes/WordProcessor/Line.h"
#include "App/Classes/WordProcessor/Pictures/GraphicsPictures.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/StyleObject.h"
#include "App/Classes/WordProcessor/Table.h"

#include <cmath>
#include <limits>

namespace kelmo::ptetest {
namespace {

using wp::Document;
using wp::Paragraph;

// Stands in for the view's owner and is told about one event, the end of a zoom, which it counts.
// Its rectangle matters to layout: on the phone the wrap width comes from here and not from the
// view's frame.
class Owner final : public DocumentViewProtocol {
public:
    // Public so that a test can change it between layouts. A width of 300 gives a phone document a
    // wrap width of 280, after margins of 10 on both sides.
    GraphicsRect appRect { 0, 0, 320, 480 };
    UIView* scroll = nullptr;
    int endedZooms = 0;
    bool respondsToDocumentViewOperation(Operation operation) const override
    {
        return operation == Operation::kViewDidEndZooming;
    }
    void viewDidEndZooming(DocumentView&) override { ++endedZooms; }
    GraphicsRect getAppRect() override { return appRect; }
    UIView* documentScrollView() override { return scroll; }
};

// A view of the frame in a harness of the idiom, with its owner and the
// container a pinch scales.
struct ViewFixture {
    // The members are built in the order they are declared, so the harness exists before the
    // container and the view. The view starts at 0, 0 inside the container whatever origin the
    // frame has.
    explicit ViewFixture(bool pad = false, GraphicsRect frame = { 0, 0, 320, 436 })
        : harness(std::make_unique<UITestHarness>(pad ? UIScreenProfile::Tablet() : UIScreenProfile::Phone())),
          container(UIScrollView::Create(frame)),
          view(DocumentView::initWithFrame({ 0, 0, frame.width, frame.height }))
    {
        // 44 points taller than the view, so the default 320 x 436 view gets an owner of 320 x
        // 480. The width is the same, which lets phone and pad layouts agree unless a test changes
        // one of the two.
        owner.appRect = { 0, 0, frame.width, frame.height + 44 };
        owner.scroll = container.get();
        view->setDocumentViewDelegate(&owner);
        // The pinch tests expect exactly these two limits back when a scale is clamped, so
        // changing them here means changing the expected values there.
        view->setMinimumZoomScale(0.7);
        view->setMaximumZoomScale(3.0);
        container->addSubview(*view);
        harness->window().addSubview(*container);
    }
    // Detaches the document first, while the harness, the owner and the container still exist.
    // Detaching stops the caret and spell timers and clears the document's pointer back to the
    // view, which matters because a test's document may be held elsewhere.
    ~ViewFixture()
    {
        view->setDocument(nullptr);
        container->removeFromSuperview();
    }
    // Renders into an image of one pixel per point, so tests can compare pixel positions with
    // layout coordinates directly. The rectangle is in content coordinates, while pixel 0, 0 of
    // the image is the content at the scroll offset.
    Ref<GraphicsContext> draw(GraphicsRect dirty)
    {
        const GraphicsRect f = view->frame();
        RefPtr<GraphicsContext> made = GraphicsContext::CreateImageContext({ f.width, f.height }, 1);
        // Some tests give the frame a width of zero, a negative number or NaN, for which no image
        // may come back. A 1 x 1 image keeps drawRect running in those cases instead of skipping
        // it.
        if (!made)
            made = GraphicsContext::CreateImageContext({ 1, 1 }, 1);
        Ref<GraphicsContext> image = *made;
        image->Clear({ 1, 1, 1, 1 });
        const GraphicsPoint offset = view->contentOffset();
        // Moves the content back by the scroll offset: with an offset of 40, content at y 40 lands
        // on row 0.
        image->TranslateCTM(-offset.x, -offset.y);
        // drawRect takes no context, so the image has to be the current one around the call. The
        // pop must match the push, or later drawing would go to this image.
        GraphicsContext::PushCurrent(*image);
        view->drawRect(dirty);
        GraphicsContext::PopCurrent();
        return image;
    }
    Ref<GraphicsContext> drawVisible()
    {
        // The visible rectangle starts at the scroll offset, not at 0, 0, because drawRect is
        // given content coordinates.
        const GraphicsPoint o = view->contentOffset();
        return draw({ o.x, o.y, view->frame().width, view->frame().height });
    }

    // Declaration order is also lifetime order. Members are destroyed from the bottom up, so the
    // view goes before the container, the owner whose address it was given, and the harness.
    std::unique_ptr<UITestHarness> harness;
    Owner owner;
    Ref<UIScrollView> container;
    Ref<DocumentView> view;
};

Ref<Document> Text(std::u16string_view text)
{
    return wp::WPDocumentFromText(text, nullptr, nullptr);
}

// The columns holding ink between rows top and bottom: first and last.
std::pair<int, int> InkColumns(const GraphicsContext& image, int top, int bottom)
{
    // Both stay -1 when no ink is found, so a caller that only checks an upper bound on the first
    // column would pass on a blank strip.
    int first = -1, last = -1;
    for (int x = 0; x < image.GetWidth(); ++x)
        for (int y = std::max(0, top); y < std::min(bottom, image.GetHeight()); ++y) {
            const GraphicsPixel p = image.GetPixel(x, y);
            // Ink is any pixel whose channels average below 160. That takes in the darker part of
            // smoothed glyph edges, and also pure red, whose sum is 255 against a limit of 480.
            if (int(p.red) + p.green + p.blue < 3 * 160) {
                if (first < 0)
                    first = x;
                last = x;
                // One inked pixel settles the column. Columns are visited left to right, so the
                // last one to get here is the rightmost.
                break;
            }
        }
    return { first, last };
}

// ---- Set-up and geometry ----

TEST(DocumentView, FieldsStartAsTheTableSays)
{
    ViewFixture f;
    DocumentView& v = *f.view;
    EXPECT_DOUBLE_EQ(v.scaleFactor(), 1.5);
    EXPECT_DOUBLE_EQ(DocumentView::getInitialScaleFactor(), 1.5);
    // The caret timer already runs before any document is set, whereas the keyboard timer does not
    // exist yet.
    EXPECT_NE(v.caretTimer(), nullptr);
    EXPECT_TRUE(v.caretTimer()->IsValid());
    EXPECT_EQ(v.keyboardTimer(), nullptr);
    EXPECT_EQ(v.document123(), nullptr);
    EXPECT_FALSE(v.IsDirty());
    EXPECT_TRUE(v.stopKeyboardTimerOnDoubleTap);
    EXPECT_EQ(v.autocapitalizationType, 2);
    EXPECT_EQ(v.autocorrectionType, 2);
    // The view is its own scroll delegate, which is why the pinch tests call the zoom callbacks on
    // it directly.
    EXPECT_EQ(v.delegate(), &v);
    EXPECT_FALSE(v.bouncesZoom());
    EXPECT_FALSE(v.undoManager2().canUndo());
    // The setter is accepted but has no effect: the getter goes on answering false.
    v.setSecureTextEntry(true);
    EXPECT_FALSE(v.isSecureTextEntry());
    EXPECT_DOUBLE_EQ(DocumentView::GetDefaultTopMargin(), 5);
    EXPECT_DOUBLE_EQ(DocumentView::GetDefaultScreenwrapLeftMargin(), 10);
}

TEST(DocumentView, SettingADocumentAppliesTheScreenGeometry)
{
    // A pad view 768 wide: margins 10, 10 and 5, wrap width 748.
    ViewFixture f(true, { 0, 0, 768, 900 });
    Ref<Document> document = Text(u"One.\nTwo.\n");
    f.view->setDocument(document.get());
    EXPECT_EQ(document->leftMargin, 10);
    EXPECT_EQ(document->rightMargin, 10);
    EXPECT_EQ(document->topMargin, 5);
    EXPECT_EQ(document->width, 748);
    // The link runs both ways, and the document's side has to be cleared when the view lets go of
    // it.
    EXPECT_EQ(document->getDocumentView(), f.view.get());
    // The default style: 10 points, black, no background.
    ASSERT_NE(document->defaultParagraphStyle(), nullptr);
    EXPECT_DOUBLE_EQ(document->defaultParagraphStyle()->fontSize, 10);
    // Colours are packed as red, green, blue, alpha from the high byte down. 0x000000FF is opaque
    // black, and 0xFFFFFF00 is white with an alpha of zero, which counts as no background.
    EXPECT_EQ(document->defaultParagraphStyle()->color, 0x000000FFu);
    EXPECT_EQ(document->defaultParagraphStyle()->backColor, 0xFFFFFF00u);
    // The caret at the start, the selection collapsed onto it.
    EXPECT_EQ(f.view->insertionPoint().paragraph.get(), document->firstDocumentObject());
    EXPECT_EQ(f.view->insertionPoint().uiBlockIndex, 0u);
    EXPECT_TRUE(f.view->selectedRange().isEmpty());
    EXPECT_TRUE(f.view->selectedRange().ipstart.isSameAs(f.view->insertionPoint()));
    // Content: the view's width, the document's height and half the view.
    EXPECT_DOUBLE_EQ(f.view->contentSize().width, 768);
    EXPECT_DOUBLE_EQ(f.view->contentSize().height, document->height() + 450);
}

TEST(DocumentView, ThePhoneWrapsAtTheOwnersWidth)
{
    ViewFixture f(false, { 0, 0, 320, 400 });
    // Narrower than the view's 320, so the two sources of the width can be told apart: 300 - 10 -
    // 10 is 280, while the frame would give 300. It has to be set before the document, since
    // setting the document does the layout.
    f.owner.appRect = { 0, 0, 300, 500 };
    Ref<Document> document = Text(u"Text.\n");
    f.view->setDocument(document.get());
    EXPECT_EQ(document->width, 280);
}

TEST(DocumentView, WrapWidthIsNeverBelowOne)
{
    // A width of 1 less the two margins would be -19, NaN compares false with everything, and 1e12
    // is far past the upper bound. 10000 is an ordinary large value that needs no clamp.
    for (double width : { 1.0, 0.0, -50.0, std::nan(""), 10000.0, 1e12 }) {
        SCOPED_TRACE(width);
        ViewFixture f(true, { 0, 0, 100, 100 });
        // The fixture is built with a sane frame and the odd width is applied afterwards, so only
        // the view's handling of it is tested. The pad idiom is used because there the wrap width
        // follows the view.
        f.view->setFrame({ 0, 0, width, 100 });
        Ref<Document> document = Text(u"Some words that wrap.\n");
        f.view->setDocument(document.get());
        EXPECT_GE(document->width, 1);
        EXPECT_LE(document->width, 1000000);
        // Nothing is checked in the image. The draw shows that a layout at an extreme width can be
        // walked to the end.
        f.drawVisible();
    }
}

TEST(DocumentView, RelayoutLeavesAnEmptyDocumentAlone)
{
    ViewFixture f;
    Ref<Document> document = Document::Create();
    f.view->setDocument(document.get());
    // A marker that no layout here would produce: the owner is 320 wide, which would give 300. If
    // 77 survives, the relayout left the width alone.
    document->width = 77;
    f.view->setFrame({ 0, 0, 200, 300 });
    f.view->relayoutView();
    EXPECT_EQ(document->width, 77);
    // With text, a narrower view breaks more lines.
    Ref<Document> text = Text(u"A paragraph long enough to wrap into several lines on a narrow view.\n");
    f.view->setFrame({ 0, 0, 320, 300 });
    // On the phone the owner's width decides the wrap, so it is set along with the frame to start
    // from a width of 300.
    f.owner.appRect = { 0, 0, 320, 344 };
    f.view->setDocument(text.get());
    const size_t wide = static_cast<Paragraph*>(text->firstDocumentObject())->lines().size();
    // Only the owner gets narrower and the frame stays at 320. The wrap width becomes 120 - 20 =
    // 100, which shows that a relayout asks the owner again instead of reusing the old width.
    f.owner.appRect = { 0, 0, 120, 344 };
    f.view->relayoutView();
    EXPECT_EQ(text->width, 100);
    EXPECT_GT(static_cast<Paragraph*>(text->firstDocumentObject())->lines().size(), wide);
}

// ---- Timers ----

TEST(DocumentView, ClearingTheDocumentStopsEveryTimer)
{
    ViewFixture f;
    Ref<Document> document = Text(u"Text.\n");
    // Attaching and detaching the same document many times must leave the view in the same state
    // each round, with no timer carried over.
    for (int round = 0; round < 1000; ++round) {
        f.view->setDocument(document.get());
        // The run loop is never advanced here, so this timer cannot end by firing. If it is gone
        // afterwards, clearing the document removed it.
        f.view->setSpellTimer(f.harness->runLoop().ScheduleTimer(0.2, false, [](Timer&) {}));
        f.view->setDocument(nullptr);
        ASSERT_EQ(f.view->caretTimer(), nullptr);
        ASSERT_EQ(f.view->spellTimer(), nullptr);
    }
    EXPECT_EQ(document->getDocumentView(), nullptr);
}

TEST(DocumentView, TimersPendingWhenTheViewGoesNeverFire)
{
    // A bare harness instead of the fixture, whose destructor clears the document and would stop
    // timers before the view's own teardown could be tested.
    UITestHarness harness;
    Ref<Document> document = Text(u"Text.\n");
    int fired = 0;
    auto count = [&fired](Timer&) { ++fired; };
    // Strong references taken here keep the timers alive after the view is gone, so their validity
    // can still be asked.
    std::vector<Ref<Timer>> timers;
    {
        Ref<DocumentView> view = DocumentView::initWithFrame({ 0, 0, 320, 400 });
        view->setDocument(document.get());
        view->caretEnabled = true;
        view->setKeyboardTimer(harness.runLoop().ScheduleTimer(0.5, false, count));
        view->setSpellTimer(harness.runLoop().ScheduleTimer(0.2, false, count));
        view->setRangeTimer(harness.runLoop().ScheduleTimer(0.5, false, count));
        view->setSelectionTimer(harness.runLoop().ScheduleTimer(0.2, false, count));
        // This one repeats: left running, it would fire about 20 times in the two seconds advanced
        // below.
        view->setScrollTimer(harness.runLoop().ScheduleTimer(0.1, true, count));
        // The caret timer is the view's own and does not use the counter, so the validity check
        // below is what covers it.
        for (Timer* timer : { view->caretTimer(), view->keyboardTimer(), view->spellTimer(), view->rangeTimer(),
                 view->selectionTimer(), view->scrollTimer() }) {
            ASSERT_NE(timer, nullptr);
            timers.push_back(Ref<Timer>(*timer));
        }
    }
    // The view goes (its pending display pass lets it go) with all six
    // pending: none fires (the caret's would reach the freed view: ASan).
    harness.advance(2.0);
    for (const Ref<Timer>& timer : timers)
        EXPECT_FALSE(timer->IsValid());
    EXPECT_EQ(fired, 0);
    // The document outlives the view and must not be left pointing at it.
    EXPECT_EQ(document->getDocumentView(), nullptr);
}

// ---- Undo glue ----

class CountingStep final : public UndoBase {
public:
    static Ref<CountingStep> Create(int& undone, bool deletes = false)
    {
        return adoptRef(new CountingStep(undone, deletes));
    }
    // Undo adds one and redo takes one away, so the counter holds how many steps are undone at the
    // moment.
    void undo() override { ++m_undone; }
    void redo() override { --m_undone; }
    // Chosen by the test, to drive the view's decision on whether undoing a step needs the lines
    // recalculated.
    bool isDeleteRange() const override { return m_deletes; }

private:
    CountingStep(int& undone, bool deletes) : m_undone(undone), m_deletes(deletes) { }
    int& m_undone;
    bool m_deletes;
};

TEST(DocumentView, UndoGroupsFollowTheBoundaries)
{
    ViewFixture f;
    Ref<Document> document = Text(u"Text.\n");
    f.view->setDocument(document.get());
    int undone = 0;
    Ref<CountingStep> a = CountingStep::Create(undone), b = CountingStep::Create(undone),
                      c = CountingStep::Create(undone);
    // Alone with the flag; the step gets the view's caret and selection.
    f.view->addUndoObject(*a, true);
    // Addresses are compared, not values: the step is given the view's own caret and selection,
    // not copies of them.
    EXPECT_EQ(a->insertionPoint(), &f.view->insertionPoint());
    EXPECT_EQ(a->selectionRange(), &f.view->selectedRange());
    EXPECT_EQ(f.view->undoManager2().groupingLevel(), 0);
    // Two in one open group: the flag on the second does not split them.
    f.view->addUndoObject(*b, false);
    // The first step of the pair left its group open, so this one joins it. The two groups are
    // then the first step alone and this pair, which makes the undo count 2.
    f.view->addUndoObject(*c, true);
    EXPECT_EQ(f.view->undoManager2().undoCount(), 2u);
    f.view->performUndo();
    // One undo takes back both steps of the pair, and the first step, in its own group, stays
    // done.
    EXPECT_EQ(undone, 2);
    // Redo leaves an open group open; undo closes it first.
    f.view->addUndoObject(*b, false);
    EXPECT_EQ(f.view->undoManager2().groupingLevel(), 1);
    f.view->performRedo();
    EXPECT_EQ(f.view->undoManager2().groupingLevel(), 1);
    f.view->performUndo();
    EXPECT_EQ(f.view->undoManager2().groupingLevel(), 0);
    EXPECT_TRUE(DocumentView::undoNeedsRecalculateLines(*CountingStep::Create(undone, true)));
    EXPECT_FALSE(DocumentView::undoNeedsRecalculateLines(*a));
    f.view->cleanupUndoRedoObjects();
    // Cleaning up empties both directions, not just the undo side.
    EXPECT_FALSE(f.view->undoManager2().canUndo());
    EXPECT_FALSE(f.view->undoManager2().canRedo());
}

// ---- Zoom ----

TEST(DocumentView, PinchScalesAreKeptWithinTheLimits)
{
    // The pinch scale multiplies the starting 1.5 before the limits apply: 4 gives 6, cut to 3.0,
    // and 0.1 gives 0.15, raised to 0.7. Zero and negative results end at the lower limit. NaN has
    // no usable product, so the scale stays at 1.5.
    const struct {
        double scale, expected;
    } cases[] = {
        { 4, 3.0 },
        { 0.1, 0.7 },
        { 1, 1.5 },
        { 0, 0.7 },
        { -2, 0.7 },
        { std::numeric_limits<double>::infinity(), 3.0 },
        { -std::numeric_limits<double>::infinity(), 0.7 },
        { std::nan(""), 1.5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        ViewFixture f;
        Ref<Document> document = Text(u"Some text to lay out again.\n");
        f.view->setDocument(document.get());
        // Comes before the end callback, as in a real pinch: it is here that the view notes what
        // lies at the top of the screen, to return to it afterwards.
        f.view->viewForZoomingInScrollView(*f.view);
        f.view->scrollViewDidEndZooming(*f.view, f.container.get(), c.scale);
        EXPECT_EQ(f.view->scaleFactor(), c.expected);
        EXPECT_EQ(f.owner.endedZooms, 1);
        // The container's transform must be back to identity, because the zoom now lives in the
        // scale factor. Keeping both would enlarge the text twice.
        EXPECT_EQ(f.container->transform(), GraphicsTransform::Identity());
        // Ended twice: still within the limits.
        f.view->scrollViewDidEndZooming(*f.view, f.container.get(), c.scale);
        EXPECT_GE(f.view->scaleFactor(), 0.7);
        EXPECT_LE(f.view->scaleFactor(), 3.0);
        // The model measures at the new scale.
        EXPECT_EQ(document->GetViewScaleFactor(), f.view->scaleFactor());
    }
}

TEST(DocumentView, ATableAtTheTopIsAtTheTopAfterAPinch)
{
    ViewFixture f;
    Ref<Document> document = Text(u"Before.\n");
    wp::Table& table = document->makeTable();
    // Enough rows that a point 40 below the table's top is still inside the table.
    for (int r = 0; r < 30; ++r)
        table.addRowWithCells();
    document->addDocumentObject(Paragraph::paragraphWithText(u"After."));
    f.view->setDocument(document.get());
    const double tableTop = document->YFromDocumentObject(&table);
    f.view->setContentOffset({ 0, tableTop + 40 });
    f.view->viewForZoomingInScrollView(*f.view);
    EXPECT_EQ(f.view->documentObjectAtTopOfScreen(), &table);
    // The largest 32-bit value means that no character is at the top, since the object found there
    // is a table and not a paragraph.
    EXPECT_EQ(f.view->charIndexIntoDocumentObjectAtTopOfScreen(), uint32_t(-1));
    f.view->scrollViewDidEndZooming(*f.view, f.container.get(), 2);
    // The position is asked again after the pinch, because the paragraph above has been laid out
    // at the new scale, 1.5 x 2 = 3.0. The 40 points scrolled into the table are not kept: its top
    // edge goes to the top of the screen.
    EXPECT_DOUBLE_EQ(f.view->contentOffset().y, document->YFromDocumentObject(&table));
    EXPECT_DOUBLE_EQ(f.view->contentOffset().x, 0);
}

// ---- Drawing ----

TEST(DocumentView, ListLabelsFollowTheLevel)
{
    // Labels repeat in a cycle of three levels: digits, letters, roman numerals. The remainder of
    // level - 1 by 3 picks the kind, so level 1000000, with 999999 divisible by 3, gets digits.
    // Number 27 is the first past z.
    const struct {
        int64_t number, level;
        std::u16string_view label;
    } cases[] = {
        { 1, 1, u"1." },
        { 2, 1, u"2." },
        { 1, 2, u"a." },
        { 27, 2, u"aa." },
        { 1, 3, u"(i)" },
        { 4, 3, u"(iv)" },
        { 1, 4, u"1." },
        { 3, 5, u"c." },
        { 9, 6, u"(ix)" },
        { 2, 1000000, u"2." },
        { 2, 1000001, u"b." },
        { 2, 1000002, u"(ii)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(UTF8(c.label));
        EXPECT_EQ(DocumentView::numberStringFromBulletNumber(c.number, c.level), c.label);
    }
    // Numbers near 2^31 give short labels at every level.
    for (int64_t level : { 1, 2, 3 })
        EXPECT_LE(DocumentView::numberStringFromBulletNumber(2147483647, level).size(), 16u);
}

TEST(DocumentView, AnEmptyDocumentDrawsNothing)
{
    ViewFixture f;
    Ref<Document> document = Document::Create();
    f.view->setDocument(document.get());
    Ref<GraphicsContext> image = f.drawVisible();
    // The area is the whole image of the default view, so a mark anywhere would be caught.
    EXPECT_EQ(DarkPixels(*image, { 0, 0, 320, 436 }), 0);
}

TEST(DocumentView, BadRectanglesDrawNothing)
{
    ViewFixture f;
    Ref<Document> document = Text(u"Visible text.\n");
    f.view->setDocument(document.get());
    const double inf = std::numeric_limits<double>::infinity();
    // In turn: an empty rectangle, negative sizes, infinite sizes and a NaN origin. None may draw,
    // not even the infinite one, which nominally covers the text.
    for (GraphicsRect rect : { GraphicsRect { 0, 0, 0, 0 }, GraphicsRect { 100, 100, -50, -50 },
             GraphicsRect { 0, 0, inf, inf }, GraphicsRect { std::nan(""), 0, 10, 10 } }) {
        Ref<GraphicsContext> image = f.draw(rect);
        EXPECT_EQ(DarkPixels(*image, { 0, 0, 320, 436 }), 0);
    }
    // The control: the same view does draw for a proper rectangle, so the zeros above come from
    // the rectangles and not from a view that draws nothing at all.
    EXPECT_GT(DarkPixels(*f.drawVisible(), { 0, 0, 320, 40 }), 10);
}

TEST(DocumentView, LineSeparatorAtAPieceStartIsNotDrawn)
{
    ViewFixture f;
    Ref<Document> plain = Text(u"abc def");
    f.view->setDocument(plain.get());
    Ref<GraphicsContext> a = f.drawVisible();
    auto* paragraph = static_cast<Paragraph*>(plain->firstDocumentObject());
    auto* block = DynamicCast<wp::TextBlock>(paragraph->objectAtIndex(0));
    ASSERT_NE(block, nullptr);
    // drawText needs a line and a font, so both are borrowed from a paragraph the view has already
    // laid out.
    const wp::Line& line = *paragraph->firstLine();
    const Font* font = f.view->DrawingFontFromStyle(*block->style());
    ASSERT_NE(font, nullptr);
    Ref<GraphicsContext> with = *GraphicsContext::CreateImageContext({ 200, 50 }, 1);
    Ref<GraphicsContext> without = *GraphicsContext::CreateImageContext({ 200, 50 }, 1);
    // Both calls are the same except for the leading line separator, so any difference in the
    // images comes from that character.
    for (auto [context, text] : { std::pair { with.get(), std::u16string_view(u"\u2028abc") },
             std::pair { without.get(), std::u16string_view(u"abc") } }) {
        context->Clear({ 1, 1, 1, 1 });
        context->SetFillColor({ 0, 0, 0, 1 });
        GraphicsContext::PushCurrent(*context);
        f.view->drawText(text, line, 0, { 5, 5 }, 190, *font, false);
        GraphicsContext::PopCurrent();
    }
    // Equal bytes mean the separator leaves no mark and also does not move the text after it.
    EXPECT_EQ(with->CopyBitmapBytes(), without->CopyBitmapBytes());
    // Guards against the comparison passing because both images are blank.
    EXPECT_GT(DarkPixels(*with, { 0, 0, 200, 50 }), 5);
    (void)a;
}

TEST(DocumentView, AParagraphIsNeverDrawnLeftOfTen)
{
    ViewFixture f;
    Ref<Document> document = Text(u"Left edge");
    f.view->setDocument(document.get());
    auto* paragraph = static_cast<Paragraph*>(document->firstDocumentObject());
    Ref<GraphicsContext> image = *GraphicsContext::CreateImageContext({ 320, 100 }, 1);
    image->Clear({ 1, 1, 1, 1 });
    GraphicsContext::PushCurrent(*image);
    // Asks for x = -200, where unclamped text would be off the image and no ink would be found.
    f.view->drawParagraph(*paragraph, -200, 10);
    GraphicsContext::PopCurrent();
    const auto [first, last] = InkColumns(*image, 0, 100);
    EXPECT_GE(first, 10);
    // Up to 3 pixels are allowed for the empty space a glyph may have on its left.
    EXPECT_LE(first, 13);
    EXPECT_GT(last, first);
}

TEST(DocumentView, RunsDrawBackgroundsAndUnderlinesWhereTheLineIs)
{
    ViewFixture f;
    Ref<Document> document = Document::Create();
    Paragraph& paragraph = document->makeParagraph();
    // The third flag is the underline, as the third style below shows. The last two values are the
    // text and background colours, so this run has a transparent background and the marked one an
    // opaque red.
    Ref<wp::StyleChange> plainStyle = wp::StyleChange::initWithBold(false, false, false, 0, 10, 0x000000FF, 0xFFFFFF00);
    Ref<wp::StyleChange> marked = wp::StyleChange::initWithBold(false, false, false, 0, 10, 0x000000FF, 0xFF0000FF);
    Ref<wp::StyleChange> under = wp::StyleChange::initWithBold(false, false, true, 0, 10, 0x000000FF, 0xFFFFFF00);
    paragraph.addTextBlockWithText(u"plain ", plainStyle.get(), true);
    paragraph.addTextBlockWithText(u"marked", marked.get(), true);
    paragraph.addTextBlockWithText(u" underlined", under.get(), true);
    f.view->setDocument(document.get());
    // The positions below add up run widths from the left margin, which holds only while all three
    // runs share one line.
    ASSERT_EQ(paragraph.lines().size(), 1u);
    const wp::Line& line = *paragraph.firstLine();
    Ref<GraphicsContext> image = f.drawVisible();
    const double top = document->YFromLine(&line);
    const int bottom = int(top + line.height);
    // Red behind the second run only, exactly one line high.
    int redTop = -1, redBottom = -1, redLeft = 10000;
    for (int y = 0; y < image->GetHeight(); ++y)
        for (int x = 0; x < image->GetWidth(); ++x) {
            const GraphicsPixel p = image->GetPixel(x, y);
            // Black glyphs on the red fail this test, but that does no harm: only the outer bounds
            // of the red area are kept.
            if (p.red > 200 && p.green < 60 && p.blue < 60) {
                redTop = redTop < 0 ? y : redTop;
                redBottom = y;
                redLeft = std::min(redLeft, x);
            }
        }
    EXPECT_EQ(redTop, int(top));
    EXPECT_EQ(redBottom, bottom - 1);
    // Measured with the view's own font, so the view's scale is already in the width and it can be
    // compared with pixels.
    const double plainWidth = f.view->FontFromStyle(*plainStyle)->sizeWithString(u"plain ").width;
    EXPECT_NEAR(redLeft, 10 + plainWidth, 1.5);
    // The underline 1 point above the line's bottom, 1.5 (1 x scale) thick:
    // dark across the third run's width there, and not under the others.
    const double underLeft = 10 + plainWidth + f.view->FontFromStyle(*marked)->sizeWithString(u"marked").width;
    // The lowest pixel row of the line, which the underline crosses.
    const int row = bottom - 1;
    auto darkIn = [&](int from, int to) {
        int dark = 0;
        for (int x = from; x < to; ++x) {
            const GraphicsPixel p = image->GetPixel(x, row);
            if (int(p.red) + p.green + p.blue < 3 * 100)
                ++dark;
        }
        return dark;
    };
    // 38 columns are looked at and more than 35 must be dark. Letters reaching down to this row
    // would leave gaps, so only a continuous stroke passes.
    EXPECT_GT(darkIn(int(underLeft) + 2, int(underLeft) + 40), 35);
    EXPECT_EQ(darkIn(11, int(10 + plainWidth) - 1), 0);
    int dark = 0;
    for (int x = int(underLeft) + 2; x < int(underLeft) + 30; ++x) {
        const GraphicsPixel p = image->GetPixel(x, row);
        if (int(p.red) + p.green + p.blue < 3 * 100)
            ++dark;
    }
    EXPECT_GT(dark, 20);
}

TEST(DocumentView, JustifiedLinesEndFlushAtTheWrapWidthButTheLast)
{
    ViewFixture f;
    Ref<Document> document
        = Text(u"Justified text spreads its words over the whole wrap width on every line but the last one, "
               u"which stays as a left-aligned line would.");
    auto* paragraph = static_cast<Paragraph*>(document->firstDocumentObject());
    // 3 is justified; 1 and 2, used further down, are centred and right. It is set before the view
    // gets the document, so that layout and drawing both see it.
    paragraph->alignment = 3;
    f.view->setDocument(document.get());
    // At least two stretched lines and a last one, so both branches below are taken.
    ASSERT_GE(paragraph->lines().size(), 3u);
    Ref<GraphicsContext> image = f.drawVisible();
    // The left margin plus the wrap width: 10 + 300 = 310 in the default fixture.
    const double right = 10 + document->width;
    for (size_t k = 0; k < paragraph->lines().size(); ++k) {
        SCOPED_TRACE(k);
        const wp::Line& line = *paragraph->lines()[k];
        const int top = int(document->YFromLine(&line));
        const auto [first, last] = InkColumns(*image, top, top + int(line.height));
        // A line without ink would pass here with -1, but then fails the check on its last column.
        EXPECT_LE(first, 12);
        // Every line but the last is stretched to the right edge. The last one ends at its natural
        // width.
        if (k + 1 < paragraph->lines().size())
            EXPECT_NEAR(last, right, 5);
        else
            EXPECT_NEAR(last, 10 + line.width, 5);
    }
}

TEST(DocumentView, RightAndCentredLinesSitWhereAdjustXPutsThem)
{
    for (int32_t alignment : { 1, 2 }) {
        SCOPED_TRACE(alignment);
        ViewFixture f;
        Ref<Document> document = Text(u"Short line");
        auto* paragraph = static_cast<Paragraph*>(document->firstDocumentObject());
        paragraph->alignment = alignment;
        f.view->setDocument(document.get());
        const wp::Line& line = *paragraph->firstLine();
        // adjustX changes this value in place, so it has to start at the left margin.
        int32_t x = 10;
        document->adjustX(x, line, alignment);
        // Right: all the room left of the line; centre: half of it.
        const int32_t room = document->width - int32_t(line.width);
        EXPECT_EQ(x, 10 + (alignment == 2 ? room : room / 2));
        Ref<GraphicsContext> image = f.drawVisible();
        const int top = int(document->YFromLine(&line));
        const auto [first, last] = InkColumns(*image, top, top + int(line.height));
        // The small tolerances cover the blank space beside the outer glyphs and the fraction cut
        // from the line's width.
        EXPECT_NEAR(first, x, 2);
        EXPECT_NEAR(last, x + int32_t(line.width), 3);
    }
}

TEST(DocumentView, BlankBulletedLinesShowAGreyDiscOnlyWithTheFocus)
{
    ViewFixture f;
    Ref<Document> document = Document::Create();
    // An empty paragraph still has a line to hang a bullet on, unlike a document without any
    // objects.
    document->addDocumentObject(Paragraph::paragraphWithText(u""));
    Paragraph& paragraph = *static_cast<Paragraph*>(document->firstDocumentObject());
    paragraph.setBulleted(true);
    paragraph.SetLevel(1);
    f.view->setDocument(document.get());
    ASSERT_TRUE(paragraph.firstLine());
    ASSERT_TRUE(paragraph.firstLine()->isBlankLine());
    // Counts pixels near 0xA0 in red and green, within 11 either way, in the top left corner where
    // the first line's bullet is drawn.
    auto grey = [&](GraphicsContext& image) {
        int count = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 40; ++x) {
                const GraphicsPixel p = image.GetPixel(x, y);
                if (std::abs(int(p.red) - 0xA0) < 12 && std::abs(int(p.green) - 0xA0) < 12)
                    ++count;
            }
        return count;
    };
    // Drawn before the view takes the focus. The order matters, since the same view is then drawn
    // again with it.
    EXPECT_EQ(grey(*f.drawVisible()), 0);
    ASSERT_TRUE(f.view->becomeFirstResponder());
    EXPECT_GT(grey(*f.drawVisible()), 4);
}

TEST(DocumentView, TablesAreInsetAndFillTheirLastCellToTheFrame)
{
    ViewFixture f(true, { 0, 0, 400, 600 });
    Ref<Document> document = Document::Create();
    wp::Table& table = document->makeTable();
    wp::TableRow& row = table.addRow();
    for (int c = 0; c < 3; ++c)
        row.addCellWithParagraph();
    row.updateCellWidths();
    // Only the third cell is coloured, so the bounds of the green area are the bounds of that cell
    // as drawn.
    static_cast<wp::TableCell*>(row.objectAtIndex(2))->SetCellBackgroundColor(0x00FF00FF);
    f.view->setDocument(document.get());
    // Three cells share the row's width by integer division.
    const int32_t each = row.width / 3;
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(static_cast<wp::TableCell*>(row.objectAtIndex(c))->width, each);
    Ref<GraphicsContext> image = f.drawVisible();
    // Green from the third cell to the frame's right edge, 25 below the
    // object's top.
    const double frameX = 10 + 25 - 3;
    int left = 10000, right = -1, top = 10000;
    for (int y = 0; y < image->GetHeight(); ++y)
        for (int x = 0; x < image->GetWidth(); ++x) {
            const GraphicsPixel p = image->GetPixel(x, y);
            if (p.green > 200 && p.red < 60 && p.blue < 60) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
            }
        }
    EXPECT_NEAR(left, frameX + 2 * each, 1);
    // The right edge is measured from the table's width and not from three cell widths. Integer
    // division can leave one or two points over, and the last cell's fill has to cover them. The
    // last green column is inclusive, hence the + 1.
    EXPECT_NEAR(right + 1, frameX + table.width, 1);
    EXPECT_NEAR(top, document->YFromDocumentObject(&table) + 25, 1);
}

TEST(DocumentView, HostileShapesDrawWithinBounds)
{
    ViewFixture f;
    Ref<Document> document = Document::Create();
    // Pictures of 0 x 0 and of 65,535 x 65,535 points.
    for (uint32_t side : { 0u, 65535u * 20u }) {
        Paragraph& paragraph = document->makeParagraph();
        paragraph.addText(u"Picture: ");
        // The bitmap itself is only 4 x 4. What is extreme is the size recorded in the block's
        // attributes further down.
        RefPtr<GraphicsContext> canvas = GraphicsContext::CreateImageContext({ 4, 4 }, 1);
        canvas->Clear({ 0, 0, 1, 1 });
        wp::InsertionPoint end;
        // The insertion point starts out unset and must be moved to the paragraph's end before the
        // image can go in there.
        paragraph.moveInsertionPointToEnd(end);
        paragraph.insertImage(wp::GraphicsPicture::Create(*canvas->CreateImageSnapshot()), end, 1000);
        for (const Ref<wp::BaseChildObject>& node : paragraph.objects())
            if (auto* block = DynamicCast<wp::ImageBlock>(node.get())) {
                block->imageAttributes().m_uiOriginalWidth = side;
                block->imageAttributes().m_uiOriginalHeight = side;
                f.view->setSelectedImageBlock(block);
            }
    }
    // Tables nested 1,000 deep, a list at level 10^6 with a number near 2^31.
    wp::DocumentObjectContainer* container = document.get();
    for (int depth = 0; depth < 1000; ++depth) {
        wp::Table& table = container->makeTable();
        wp::TableRow& row = table.addRow();
        // The new cell becomes the container for the next round, so every table sits inside the
        // one before it. Layout and drawing then have to cope with 1,000 levels.
        container = &row.addCellWithParagraph();
        row.updateCellWidths();
    }
    Paragraph& listed = document->makeParagraph();
    listed.addText(u"Deep item");
    listed.setBulletedNumber(true, 2147483647);
    // By the three-level cycle this level gets digits, so the label is the number itself and a
    // period.
    listed.SetLevel(1000000);
    f.view->setDocument(document.get());
    f.drawVisible();
    // Scrolls near the end of the content, so that the second draw reaches what the first left off
    // screen. The maximum keeps the offset from going negative when the content is shorter than
    // 400.
    f.view->setContentOffset({ 0, std::max(0.0, f.view->contentSize().height - 400) });
    f.drawVisible();
    // Neither the huge picture nor the nesting may turn the summed height into infinity or NaN, as
    // the scroll range depends on it.
    EXPECT_TRUE(std::isfinite(f.view->contentSize().height));
}

} // namespace
} // namespace kelmo::ptetest
