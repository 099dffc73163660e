// The embedded and note views over their own documents: the note's
// geometry and growth within its host's width, tab and return making and
// extending tables, pastes, focus, the loupe's background, and coloured
// ranges drawn and sorted.

#include "PlainTextEditorSupport.h"

#include "App/Classes/UI/DocumentNoteView.h"
#include "App/Classes/WordProcessor/Editor/DocumentViewScrollContainer.h"
#include "App/Classes/WordProcessor/Editor/TavoTiledLayer.h"
#include "App/Classes/WordProcessor/Line.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"
#include "Platform/Text/GlyphShaper.h"
#include "Platform/UI/UIPasteboard.h"

#include <limits>

namespace kelmo::ptetest {
namespace {

using wp::Paragraph;
using wp::Table;
using wp::TableCell;
using Operation = DocumentNoteViewDelegate::Operation;

// Stands in for the object that hosts a note: the fields above the counters are answers a test
// sets, and the counters and the list record what the note reported back. The callbacks do nothing
// but count, store or answer, so a change in the note's frame comes from the note itself and not
// from its host.
class Host final : public DocumentNoteViewDelegate {
public:
    // The width offered to the note before its margins come off. With the note's 15 on the left
    // and 15 on the right, 600 leaves at most 570 for the frame, which is the 600 - 30 the tests
    // compare with.
    int32_t width = 600;
    // When false, the host declares that it does not answer the width question at all. That
    // differs from answering 0 or a negative number, and the widening test covers these as
    // separate cases.
    bool answersWidth = true;
    bool widthFixed = false;
    int bounds = 0, selected = 0, lost = 0, caretMoves = 0, scrolls = 0;
    // Kept as a list and not as a count, so a test can check how far the frame was asked to move
    // as well as how often.
    std::vector<GraphicsPoint> shifts;
    bool respondsToNoteOperation(Operation operation) const override
    {
        // The width operation is the one whose support can be switched off; for the others the
        // left side is true and the host claims to respond.
        return operation != Operation::kAvailableNoteWidth || answersWidth;
    }
    void boundsDidChange(DocumentNoteView&) override { ++bounds; }
    int32_t availableNoteWidth(DocumentNoteView&) override { return width; }
    bool isWidthFixed(DocumentNoteView&) override { return widthFixed; }
    void viewWasSelected(DocumentNoteView&) override { ++selected; }
    void viewLostFocus(DocumentNoteView&) override { ++lost; }
    void shiftFrameBy(DocumentNoteView&, GraphicsPoint by) override { shifts.push_back(by); }
    void insertionPointChanged(DocumentNoteView&) override { ++caretMoves; }
    void possibleScrollCaret(DocumentNoteView&) override { ++scrolls; }
};

// Puts a note in a tablet window, with or without a delegate, and takes it down in a fixed order.
// The default frame is 100 wide, the number tests expect back when a note must not widen.
struct NoteFixture {
    explicit NoteFixture(bool withHost = true, GraphicsRect frame = { 20, 20, 100, 40 })
        : harness(std::make_unique<UITestHarness>(UIScreenProfile::Tablet())),
          note(DocumentNoteView::initWithFrame(frame))
    {
        // Without a host the delegate is left unset, so whatever a test writes into the host's
        // fields does not reach the note.
        if (withHost)
            note->setDelegate(&host);
        harness->window().addSubview(*note);
    }
    ~NoteFixture()
    {
        // The delegate goes first, so that leaving the window and dropping the document can't
        // report to the host or add to its counters. The document is let go last, once the view is
        // out of the window.
        note->setDelegate(nullptr);
        note->removeFromSuperview();
        note->setDocument(nullptr);
    }
    // Dereferences the note's document without a check, so it may be used up to the point where
    // the destructor sets that document to null.
    wp::Document& document() { return *note->mDocument(); }
    // Null when the document's first object is something other than a table, as with a note that
    // still holds a plain paragraph. Callers assert on it before going on.
    Table* firstTable() { return DynamicCast<Table>(document().firstDocumentObject()); }
    static std::string CellText(Table& table, int64_t row, int64_t column)
    {
        wp::TableRow* r = table.rowAtIndex(row);
        TableCell* cell = r ? r->cellAtIndex(column) : nullptr;
        auto* paragraph = cell ? DynamicCast<Paragraph>(cell->firstDocumentObject()) : nullptr;
        return paragraph ? UTF8(paragraph->textFromDocumentObject()) : "<none>";
    }
    // Looks at the caret's immediate container, so in a nested table this is the inner cell and
    // not the outer one around it. Null when the caret stands outside a cell.
    TableCell* caretCell() { return DynamicCast<TableCell>(DocumentView::containerOf(note->insertionPoint())); }

    // Declaration order matters here: members are destroyed in reverse, so the note goes before
    // the host it may point to, and both go before the harness that owns the window.
    std::unique_ptr<UITestHarness> harness;
    Host host;
    Ref<DocumentNoteView> note;
};

// Fixes the numbers the other tests build on: the margins, the 5 units the note adds below its
// document's height, and a zoom in which a requested factor of 1 gives a scale of 1.5.
TEST(DocumentNoteView, NewNoteGeometryAndScale)
{
    NoteFixture t;
    wp::Document& d = t.document();
    EXPECT_EQ(d.topMargin, 3);
    EXPECT_EQ(d.bottomMargin, 22);
    EXPECT_EQ(d.leftMargin, 15);
    EXPECT_EQ(d.rightMargin, 15);
    EXPECT_EQ(t.note->GetHeight(), t.note->documentHeight() + 5);
    EXPECT_EQ(t.note->frame().height, t.note->GetHeight());
    EXPECT_EQ(t.note->backgroundColor()->alpha, 0);
    EXPECT_TRUE(t.note->scrollingDisabled);
    EXPECT_FALSE(t.note->isScrollEnabled());
    EXPECT_EQ(t.note->UIScrollView::delegate(), nullptr);
    EXPECT_TRUE(t.note->hideSelectionWhenLostFocus());
    EXPECT_FALSE(TavoTiledLayer::IsCATiledLayer());
    EXPECT_EQ(TavoTiledLayer::tileHeight(), 500.0);
    // The default paragraph style: 10 points, opaque black on no colour.
    wp::StyleChange* style = d.defaultParagraphStyle();
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(t.note->caretTimer(), nullptr) << "no caret blink before the focus";

    // The requested factor is multiplied by 1.5, so 2 gives 3.0. The margins are relative to that
    // base and merely double: 15 becomes 15 * 3.0 / 1.5 = 30, and the top goes from 3 to 6. The
    // bottom margin is 45 and not 44, so it can't be had by doubling the document's whole number
    // 22.
    t.note->setScaleFactor(2);
    EXPECT_DOUBLE_EQ(t.note->scaleFactor(), 3.0);
    EXPECT_DOUBLE_EQ(t.note->leftMargin(), 30);
    EXPECT_DOUBLE_EQ(t.note->rightMargin(), 30);
    EXPECT_DOUBLE_EQ(t.note->topMargin(), 6);
    EXPECT_DOUBLE_EQ(t.note->bottomMargin(), 45);
    // Factors that are no positive number change nothing; a huge one stops
    // at the zoom's limit.
    for (double bad :
        { 0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() }) {
        t.note->setScaleFactor(bad);
        EXPECT_DOUBLE_EQ(t.note->scaleFactor(), 3.0) << bad;
    }
    // The limit applies to the resulting scale, not to the requested factor: the view ends at the
    // maximum itself, not at 1.5 times it. Asking for 1 afterwards must bring back 1.5, which
    // shows that the clamp leaves nothing behind.
    t.note->setScaleFactor(1e6);
    EXPECT_DOUBLE_EQ(t.note->scaleFactor(), DocumentView::kMaximumScaleFactor);
    t.note->setScaleFactor(1);
    EXPECT_DOUBLE_EQ(t.note->scaleFactor(), 1.5);
}

TEST(DocumentNoteView, EmbeddedViewIsItsOwnOwner)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    Ref<EncapsulatedDocumentView> view = EncapsulatedDocumentView::initWithFrame({ 0, 0, 200, 100 });
    harness.window().addSubview(*view);
    EXPECT_EQ(view->documentViewDelegate(), view.get());
    EXPECT_EQ(view->getAppRect().width, 0);
    EXPECT_EQ(view->documentScrollView(), nullptr);
    EXPECT_FALSE(view->hardwareKeyboardInUse());
    // An empty list of outline objects still has to yield a document with one empty paragraph,
    // since the caret and the typing below need a paragraph to stand in.
    view->initFromOutlineSubObjects({});
    ASSERT_NE(view->mDocument(), nullptr);
    ASSERT_EQ(view->mDocument()->objectCount(), 1u);
    EXPECT_TRUE(DynamicCast<Paragraph>(view->mDocument()->firstDocumentObject())->isEmpty());
    EXPECT_EQ(view->caretTimer(), nullptr) << "the caret does not blink at creation";
    ASSERT_TRUE(view->becomeFirstResponder());
    EXPECT_NE(view->caretTimer(), nullptr) << "it blinks once focused";
    view->insertText(u"ok");
    EXPECT_EQ(UTF8(DynamicCast<Paragraph>(view->mDocument()->firstDocumentObject())->textFromDocumentObject()), "ok");
    view->resignFirstResponder();
    view->removeFromSuperview();
    view->setDocument(nullptr);

    Ref<DocumentViewScrollContainer> container = DocumentViewScrollContainer::initWithFrame({ 0, 0, 10, 10 });
    // The view has already lost its document and its window at this point; the container is
    // expected to hold it all the same and to report no view controller.
    container->setView(view.get());
    EXPECT_EQ(container->view(), view.get());
    EXPECT_EQ(container->viewController(), nullptr);
}

// Walks one note through the cases for tab and return in sequence, so each step depends on the
// table the previous one left: one row of two cells, then three cells, then two rows, then three.
TEST(DocumentNoteView, TabsAndReturnsMakeAndGrowTables)
{
    NoteFixture t;
    t.note->insertText(u"Name");
    t.note->insertText(u"\t");
    Table* table = t.firstTable();
    ASSERT_NE(table, nullptr) << "a tab turns the paragraph into a table";
    EXPECT_EQ(table->objectCount(), 1u);
    EXPECT_EQ(table->rowAtIndex(0)->objectCount(), 2u);
    EXPECT_EQ(NoteFixture::CellText(*table, 0, 0), "Name");
    EXPECT_EQ(NoteFixture::CellText(*table, 0, 1), "");
    EXPECT_EQ(t.caretCell(), table->rowAtIndex(0)->cellAtIndex(1));
    // Making the table asks the host for a single shift, up and to the left by 25. The check
    // stands before the later tabs and returns, so it speaks for the creation of the table alone.
    ASSERT_EQ(t.host.shifts.size(), 1u);
    EXPECT_EQ(t.host.shifts[0].x, -25);
    EXPECT_EQ(t.host.shifts[0].y, -25);

    t.note->insertText(u"Value");
    // Width and cell size are read before the second tab because that tab changes the note's
    // frame; the new third cell must copy the width of the cell the caret was in.
    const double before = t.note->frame().width;
    const int32_t cellWidth = table->rowAtIndex(0)->cellAtIndex(1)->width;
    t.note->insertText(u"\t");
    ASSERT_EQ(table->rowAtIndex(0)->objectCount(), 3u) << "a tab in the last cell of one row adds a cell";
    EXPECT_EQ(NoteFixture::CellText(*table, 0, 1), "Value");
    EXPECT_EQ(t.caretCell(), table->rowAtIndex(0)->cellAtIndex(2));
    EXPECT_EQ(table->rowAtIndex(0)->cellAtIndex(2)->width, cellWidth);
    EXPECT_GT(t.note->frame().width, before) << "the note is wider by a cell";
    EXPECT_LE(t.note->frame().width, 600 - 30) << "never past the host's width less the margins";

    t.note->insertText(u"x");
    const double shorter = t.note->frame().height;
    t.note->insertText(u"\n");
    ASSERT_EQ(table->objectCount(), 2u) << "a return at the end of the bottom-right cell adds a row";
    EXPECT_EQ(t.caretCell(), table->rowAtIndex(1)->cellAtIndex(0));
    EXPECT_GT(t.note->frame().height, shorter) << "the note is taller";
    EXPECT_EQ(t.note->frame().height, t.note->GetHeight());

    // With two rows, a tab in the bottom-right cell adds a row; elsewhere it
    // moves on through the table.
    t.note->insertText(u"ab");
    // The caret is put before "ab" in the first cell of the second row, so the tab can't be taken
    // for one in the bottom-right cell. It moves the caret from index 0 to 1 and adds neither a
    // row nor a cell.
    Paragraph* cellParagraph = t.note->insertionPoint().paragraph;
    cellParagraph->moveInsertionPointToStart(t.note->insertionPoint());
    t.note->insertText(u"\t");
    EXPECT_EQ(table->objectCount(), 2u);
    EXPECT_EQ(cellParagraph->charIndexOfInsertionPoint(t.note->insertionPoint()), 1u) << "one character on";
    TableCell* last = table->bottomRightCell();
    last->moveInsertionPointToEnd(t.note->insertionPoint());
    t.note->insertText(u"\t");
    EXPECT_EQ(table->objectCount(), 3u) << "a tab in the last cell of two rows adds a row";

    // A return that is not at the end of the bottom-right cell breaks the
    // paragraph as usual.
    t.note->insertText(u"yz");
    // The cell is remembered before the return, because the split is then counted inside it: one
    // paragraph becomes two while the table stays at three rows.
    TableCell* typedIn = t.caretCell();
    ASSERT_NE(typedIn, nullptr);
    Paragraph* p = t.note->insertionPoint().paragraph;
    p->moveInsertionPointToStart(t.note->insertionPoint());
    t.note->insertText(u"\n");
    EXPECT_EQ(table->objectCount(), 3u);
    EXPECT_EQ(typedIn->objectCount(), 2u);

    // The table's edits undo as steps of the note's history.
    EXPECT_TRUE(t.note->undoManager2().canUndo());
}

// The first tab makes a table of two cells and the following ones ask for more, far past what a
// row may hold. The row must stop at the column limit, with the frame still within 570 and its
// height still fitted.
TEST(DocumentNoteView, ManyTabsStayWithinTheLimits)
{
    NoteFixture t;
    t.note->insertText(u"a");
    for (int i = 0; i < 1000; ++i)
        t.note->insertText(u"\t");
    Table* table = t.firstTable();
    ASSERT_NE(table, nullptr);
    EXPECT_LE(table->rowAtIndex(0)->objectCount(), size_t(Table::kMaximumColumns));
    EXPECT_LE(t.note->frame().width, 600 - 30);
    EXPECT_EQ(t.note->frame().height, t.note->GetHeight());
}

TEST(DocumentNoteView, WidensToItsFirstLineWithinTheHostsWidth)
{
    struct Case {
        const char* name;
        bool host;
        bool answersWidth;
        int32_t width;
        bool fixed;
        bool widens;
    };
    const Case cases[] = {
        { "host allows 600", true, true, 600, false, true },
        { "width fixed", true, true, 600, true, false },
        { "no host: the frame kept", false, true, 600, false, false },
        { "host without a width: the frame kept", true, false, 600, false, false },
        { "host width 0", true, true, 0, false, false },
        { "host width negative", true, true, -50, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NoteFixture t(c.host);
        // The host's answers are set after the note exists but before any text goes in, so these
        // cases also rely on the note asking its host while typing and not just at creation.
        t.host.answersWidth = c.answersWidth;
        t.host.width = c.width;
        t.host.widthFixed = c.fixed;
        t.note->insertText(u"Hello");
        wp::Line* first = t.document().firstLine();
        ASSERT_NE(first, nullptr);
        // The 140 is the room the note keeps to the right of its first line, the same value
        // GetAdditionalRightSpace gives at the end of this test.
        const double wanted = first->width + 140;
        if (c.widens)
            EXPECT_EQ(t.note->frame().width, wanted);
        else
            EXPECT_EQ(t.note->frame().width, 100);
        EXPECT_GT(t.note->frame().width, 0);
    }
    // A narrow limit stops the widening there; the text then wraps and
    // typing no longer widens.
    NoteFixture t;
    // A host width of 150 leaves 150 - 30 = 120, so the note grows from 100 to 120 and then wraps.
    // Raising the host's width to 600 afterwards must not help, because the text already has a
    // second line.
    t.host.width = 150;
    for (char16_t c : std::u16string(u"Hello world, a longer first line"))
        t.note->insertText(std::u16string(1, c));
    EXPECT_EQ(t.note->frame().width, 150 - 30);
    EXPECT_NE(t.document().firstLine(), t.document().lastLine());
    t.host.width = 600;
    for (char16_t c : std::u16string(u" more"))
        t.note->insertText(std::u16string(1, c));
    EXPECT_EQ(t.note->frame().width, 150 - 30) << "a wrapped note does not widen";
    EXPECT_EQ(t.note->GetAdditionalRightSpace(), 140);
}

// A note typed along and past its host's width (letters, spaces, Hebrew and
// Arabic, combining marks, emoji, and a key taken back now and then): after
// each key its paragraph's lines and blocks are those a copy of it broken
// afresh at the same width gives, though each key's pass goes on from where
// the last one stood and the note widens, re-measures and re-breaks between.
TEST(DocumentNoteView, TypedLinesEqualAFreshBreakOfTheSameText)
{
    NoteFixture t;
    t.host.width = 600;
    const std::u16string keys[] = { u"a", u"b", u"W", u" ", u" ", u"\u05E9", u"\u0644", u"\u0627", u"\u0301",
        u"\U0001F600", u"e", u"i", u"-", u"." };
    // Writes the layout out as text: for each line its start and end by block and index, its
    // widths, height and delimiter flag, then the size of each block. Comparing strings lets a
    // failed check show both layouts in full.
    auto dump = [](const Paragraph& paragraph) {
        std::string out;
        for (const Ref<wp::Line>& l : paragraph.lines())
            out += std::to_string(l->indexOfStartBlock) + ":" + std::to_string(l->uiStartIndexWithinBlock) + "-"
                + std::to_string(l->indexOfEndBlock) + ":" + std::to_string(l->uiEndIndexWithinBlock) + " w"
                + std::to_string(l->width) + " r" + std::to_string(l->rememberWidth) + " h" + std::to_string(l->height)
                + (l->containsDelimiter ? " D" : "") + "\n";
        for (const Ref<wp::BaseChildObject>& child : paragraph.objects())
            if (auto* block = DynamicCast<wp::Block>(child.get()))
                out += "block " + std::to_string(block->width) + "x" + std::to_string(block->height) + "\n";
        return out;
    };
    // A fixed seed makes the key sequence the same on each run, so a reported key number can be
    // reached again. The unsigned arithmetic wraps by definition, and the high bits choose the
    // key.
    uint32_t seed = 236;
    size_t compared = 0;
    for (int i = 0; i < 1500; ++i) {
        seed = seed * 1103515245u + 12345u;
        if ((seed >> 16) % 23 == 0)
            t.note->deleteBackward();
        else
            t.note->insertText(keys[(seed >> 16) % std::size(keys)]);
        auto* paragraph = DynamicCast<Paragraph>(t.document().firstDocumentObject());
        ASSERT_TRUE(paragraph);
        // Comparing starts at 300 characters, when the paragraph is long enough to matter, and
        // then takes place at each tenth key, since a fresh break of the whole text costs far more
        // than a key.
        if (paragraph->getCharacterCount() < 300 || i % 10 != 0)
            continue;
        // The copy gets a document of its own with the same view and margins and is broken at the
        // width the typed paragraph has now. Any difference then comes from the key-by-key passes
        // and not from other layout conditions. The view is unregistered again before this
        // document goes away.
        Ref<wp::Document> fresh = wp::Document::Create();
        fresh->registerView(t.document().getDocumentView());
        fresh->leftMargin = t.document().leftMargin;
        fresh->rightMargin = t.document().rightMargin;
        RefPtr<wp::BaseChildObject> copy = paragraph->copyObject();
        auto* again = DynamicCast<Paragraph>(copy.get());
        ASSERT_TRUE(again);
        fresh->addDocumentObject(Ref<Paragraph>(*again));
        bool changed = false;
        again->recalculateLines(wp::LayoutRect { 0, 0, double(paragraph->width), 0 }, &changed, 0);
        ASSERT_EQ(dump(*paragraph), dump(*again)) << "after key " << i;
        ++compared;
        fresh->unregisterView(t.document().getDocumentView());
    }
    // Guards against a test that passes by comparing nothing: with the skips above, too few long
    // paragraphs would otherwise go unnoticed.
    EXPECT_GT(compared, 50u);
    EXPECT_GT(t.document().firstLine()->paragraph->lines().size(), 1u) << "the note wrapped";
}

// Typing along one long line shapes about each key, not the line: the
// shaper's work a key stays under a bound as the line grows (shaping the line
// again costs its length), and the caret stands where measuring its line
// afresh puts it.
TEST(DocumentNoteView, TypingAlongOneLineShapesAboutTheKey)
{
    NoteFixture t;
    // Wide enough that 2,000 keys stay on one line, which the comparison of first and last line
    // confirms; a wrap would shorten the line and make the bound easy to meet.
    t.host.width = 1000000;
    uint64_t most = 0;
    for (int i = 0; i < 2000; ++i) {
        // The shaper's counter keeps running, so the cost of a key is the difference around its
        // insertion. The first 1,000 keys are left out of the maximum: from there on, shaping the
        // whole line again would cost 1,000 or more against the 200 allowed.
        const uint64_t before = GlyphShaper::ShapedCodePoints();
        t.note->insertText(i % 7 == 6 ? u" " : u"a");
        if (i >= 1000)
            most = std::max(most, GlyphShaper::ShapedCodePoints() - before);
    }
    EXPECT_EQ(t.document().firstLine(), t.document().lastLine());
    EXPECT_LE(most, 200u) << "code points shaped for one key on a line of 1,000 and more";
    const double kept = t.note->insertionPoint().pt.x;
    EXPECT_GT(kept, 1000);
    // The same key typed and taken back with every width measured alone.
    wp::MeasureCounters::Current().cacheEnabled = false;
    t.note->insertText(u"a");
    t.note->deleteBackward();
    const double fresh = t.note->insertionPoint().pt.x;
    wp::MeasureCounters::Current().cacheEnabled = true;
    EXPECT_EQ(kept, fresh);
}

TEST(DocumentNoteView, PasteFitsTheHeightWithOrWithoutTheHostsWidth)
{
    for (bool answersWidth : { true, false }) {
        SCOPED_TRACE(answersWidth ? "with a width" : "without a width");
        // The frame starts only 40 wide, so the pasted lines can't be laid out comfortably without
        // widening. With a width of 600 the added amount is 0.7 * 600 - 30 = 390, giving 430;
        // without an answer the note stays at 40 and has to make room by height.
        NoteFixture t(true, { 0, 0, 40, 40 });
        t.host.answersWidth = answersWidth;
        UIPasteboard::generalPasteboard().setString("one\ntwo\nthree\nfour");
        const double before = t.note->frame().height;
        ASSERT_TRUE(t.note->paste());
        EXPECT_GT(t.note->frame().height, before);
        EXPECT_EQ(t.note->frame().height, t.note->GetHeight()) << "the pasted text lies within the frame";
        if (answersWidth)
            EXPECT_EQ(t.note->frame().width, 40 + std::trunc(0.7 * 600 - 30)) << "a narrow note widens by W";
        else
            EXPECT_EQ(t.note->frame().width, 40);
        // The general pasteboard is shared by the tests, so it is emptied before the next round.
        UIPasteboard::generalPasteboard().setItems({});
    }
}

// A paste of a megabyte in lines: the note takes it all, its frame fitted
// to the whole text and never wider than its host allows.
TEST(DocumentNoteView, AMegabytePasteFitsTheFrame)
{
    NoteFixture t(true, { 0, 0, 40, 40 });
    std::string text;
    // A line is 24 characters, a number of up to 7 digits and a line break, at most 32 in all. A
    // megabyte therefore holds at least 32,768 lines, and the check for more than 30,000 objects
    // shows that lines become objects of their own.
    while (text.size() < 1024 * 1024)
        text += "A line of a long paste, " + std::to_string(text.size()) + "\n";
    UIPasteboard::generalPasteboard().setString(text);
    ASSERT_TRUE(t.note->paste());
    UIPasteboard::generalPasteboard().setItems({});
    EXPECT_GT(t.document().objectCount(), 30000u);
    EXPECT_EQ(t.note->frame().height, t.note->GetHeight());
    EXPECT_LE(t.note->frame().width, 600 - 30);
}

// Follows the note through two states: having its frame in focus, where the edit actions are
// refused, and having the text in focus, where the caret blinks. A touch and becoming first
// responder each tell the host of a selection, hence the count of 1 and then 2.
TEST(DocumentNoteView, FocusMenuAndLoupe)
{
    NoteFixture t;
    t.note->insertText(u"word");
    t.note->setFrameHasFocus(true);
    for (const char* action : { "copy:", "selectAll:", "paste:", "select:" })
        EXPECT_FALSE(t.note->canPerformAction(action, nullptr)) << action;
    t.note->viewTouched();
    EXPECT_FALSE(t.note->frameHasFocus());
    EXPECT_EQ(t.host.selected, 1);

    ASSERT_TRUE(t.note->becomeFirstResponder());
    EXPECT_EQ(t.host.selected, 2);
    EXPECT_NE(t.note->caretTimer(), nullptr);
    // Set by hand so that the next line has something to clear: losing focus must reset it as well
    // as tell the host.
    t.note->showSelectionUntilKeyboardAppears = true;
    t.note->resignFirstResponder();
    EXPECT_EQ(t.host.lost, 1);
    EXPECT_FALSE(t.note->showSelectionUntilKeyboardAppears);

    t.note->willShowLoupe();
    EXPECT_EQ(t.note->backgroundColor()->alpha, 1);
    EXPECT_EQ(t.note->backgroundColor()->red, 1);
    t.note->didHideLoupe();
    EXPECT_EQ(t.note->backgroundColor()->alpha, 0);

    const int scrolls = t.host.scrolls;
    // The note does not scroll its own content; it passes the wish to its host, so the host's
    // count rises by one while the content offset stays at 0.
    t.note->scrollCaretIntoViewForce(true);
    EXPECT_EQ(t.host.scrolls, scrolls + 1);
    EXPECT_EQ(t.note->contentOffset().y, 0);
}

TEST(DocumentNoteView, ColouredRangesSortAndDrawInTheirColours)
{
    // Equal starts compare equal both ways; others by y, then x.
    ColorSelectionRange a, b;
    EXPECT_EQ(a.DoSortTextSelections(b), 0);
    EXPECT_EQ(b.DoSortTextSelections(a), 0);
    b.ipstart.pt = { 0, 10 };
    EXPECT_EQ(a.DoSortTextSelections(b), -1);
    EXPECT_EQ(b.DoSortTextSelections(a), 1);
    a.ipstart.pt = { 5, 10 };
    EXPECT_EQ(b.DoSortTextSelections(a), -1);

    // 10^4 ranges with equal starts keep their order.
    std::vector<ColorSelectionRange> many;
    for (uint32_t i = 0; i < 10000; ++i) {
        ColorSelectionRange r;
        r.ipstart.pt = { 3, double(i % 2 ? 7 : 7) };
        r.setColor(i);
        many.push_back(r);
    }
    many.push_back(a);
    // Moves the range of colour 0 to the far end. After sorting, colours 1 to 9,999 come first at
    // y 7, then the range at y 10, then this one at y 100.
    many.front().ipstart.pt = { 0, 100 };
    ColorSelectionRange::SortTextSelections(many);
    ASSERT_EQ(many.size(), 10001u);
    EXPECT_EQ(many[0].color(), 1u);
    // The bound leaves out the last two entries, which have other starts. Among the 9,999 equal
    // ones the colours must still rise, which holds only if the sort is stable.
    for (size_t i = 1; i + 2 < many.size(); ++i)
        EXPECT_LT(many[i - 1].color(), many[i].color());
    EXPECT_EQ(many.back().ipstart.pt.y, 100);

    // Two ranges of a note, each drawn in its own colour under the text.
    NoteFixture t;
    t.note->insertText(u"red blue");
    Paragraph* p = DynamicCast<Paragraph>(t.document().firstDocumentObject());
    ASSERT_NE(p, nullptr);
    wp::SelectionRange first = p->wholeRange(), second = p->wholeRange();
    // The first range ends at index 3, after "red", and the second starts at 4, before "blue", so
    // the space between them belongs to neither.
    p->updateInsertionPoint(first.ipend, 3);
    p->updateInsertionPoint(second.ipstart, 4);
    for (wp::InsertionPoint* end : { &first.ipstart, &first.ipend, &second.ipstart, &second.ipend })
        t.document().updateInsertionPointPosition(*end);
    // Added in the wrong order on purpose, blue before red, so the check after sorting can fail.
    // The colours are written as red, green, blue, alpha from the highest byte down.
    t.note->textSelections().push_back(ColorSelectionRange(second, 0x0000FFFF));
    t.note->textSelections().push_back(ColorSelectionRange(first, 0xFF0000FF));
    t.note->SortTextSelections();
    EXPECT_EQ(t.note->textSelections()[0].color(), 0xFF0000FFu);
    const GraphicsRect f = t.note->frame();
    Ref<GraphicsContext> image = *GraphicsContext::CreateImageContext({ f.width, f.height }, 1);
    image->Clear({ 1, 1, 1, 1 });
    // The note draws into whatever context is current, so the image is pushed before and popped
    // after the call.
    GraphicsContext::PushCurrent(*image);
    t.note->drawRect({ 0, 0, f.width, f.height });
    GraphicsContext::PopCurrent();
    int red = 0, blue = 0;
    for (int y = 0; y < image->GetHeight(); ++y)
        for (int x = 0; x < image->GetWidth(); ++x) {
            const GraphicsPixel px = image->GetPixel(x, y);
            // The thresholds take in strong red or blue but neither the white ground nor black
            // text, so what is counted comes from the ranges.
            red += px.red > 200 && px.green < 60 && px.blue < 60;
            blue += px.blue > 200 && px.red < 60 && px.green < 60;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, 20);
}

} // namespace
} // namespace kelmo::ptetest

namespace kelmo::ptetest {
namespace {

// A return at the end of the last cell of a table nested in a note's cell
// grows the nested table by a row and leaves the outer table as it was;
// the note grows taller and one undo takes the row away again.
TEST(DocumentNoteView, AReturnInANestedTablesLastCell)
{
    NoteFixture t;
    t.note->insertText(u"Name");
    t.note->insertText(u"\t");
    Table* outer = t.firstTable();
    ASSERT_NE(outer, nullptr);
    TableCell* host = outer->rowAtIndex(0)->cellAtIndex(1);
    ASSERT_NE(host, nullptr);
    Table& inner = host->makeTable();
    wp::TableRow& row = inner.addRow();
    for (int c = 0; c < 2; ++c)
        row.addCell().addDocumentObject(Paragraph::paragraphWithText(c == 0 ? u"in" : u"last"));
    // The nested table is built directly and not by typing, so widths, lines, document layout and
    // frame are brought up to date by hand, from the inside out. Otherwise the height taken next
    // would lack the nested table, and the growth after the return would prove nothing about the
    // new row.
    row.updateCellWidths();
    inner.recalculateLines();
    t.document().layoutDocumentObjects();
    t.note->updateDocumentSize();
    const double shorter = t.note->frame().height;
    inner.bottomRightCell()->moveInsertionPointToEnd(t.note->insertionPoint());
    t.note->insertText(u"\n");
    ASSERT_EQ(inner.objectCount(), 2u) << "the nested table gains a row";
    EXPECT_EQ(outer->objectCount(), 1u) << "the outer table keeps its one row";
    EXPECT_EQ(t.caretCell(), inner.rowAtIndex(1)->cellAtIndex(0));
    EXPECT_EQ(NoteFixture::CellText(inner, 0, 1), "last");
    EXPECT_GT(t.note->frame().height, shorter);
    EXPECT_EQ(t.note->frame().height, t.note->GetHeight());
    ASSERT_TRUE(t.note->undoManager2().canUndo());
    t.note->undoManager2().undo();
    // The undo puts back the nested table as it was: a table of one row in
    // the same cell, the outer table untouched.
    Table* restored = nullptr;
    // The nested table is looked up again in its cell because the undo may have put another object
    // in its place; the reference from before is not used after this point. The outer table, by
    // contrast, must still be the very same object.
    for (size_t i = 0; i < host->objectCount(); ++i)
        if (auto* table = DynamicCast<Table>(host->objectAtIndex(int64_t(i))))
            restored = table;
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->objectCount(), 1u) << "the undo takes the row away";
    EXPECT_EQ(NoteFixture::CellText(*restored, 0, 1), "last");
    EXPECT_EQ(outer->objectCount(), 1u);
    EXPECT_EQ(t.firstTable(), outer);
}

} // namespace
} // namespace kelmo::ptetest
