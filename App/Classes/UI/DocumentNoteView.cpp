/*
 * Keeps a text view's frame fitted to its content and turns tabs and returns into table edits. A
 * text change runs the height fit and then the width fit; table edits widen the frame where needed
 * and then fit the height. A fit that changes the frame tells the host through the delegate. The
 * m_bNeedsReflow flag carries over to the next resize whether lines must be broken afresh, and
 * m_fitting keeps a width fit from starting inside another. Edits to a table run between
 * beginUndoTableChange and endUndoTableChange.
 */
#include "App/Classes/UI/DocumentNoteView.h"

#include "App/Classes/WordProcessor/Editor/TavoTiledLayer.h"
#include "App/Classes/WordProcessor/Editor/UndoSteps.h"
#include "App/Classes/WordProcessor/Line.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/StyleObject.h"
#include "App/Classes/WordProcessor/Table.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

using namespace wp;
using NoteOperation = DocumentNoteViewDelegate::Operation;

namespace {

// Whole points of a width or height, never negative and never past what a
// frame can hold.
double WholePoints(double value)
{
    // NaN and infinity count as 0 as well, so the casts to int32_t in the callers stay defined;
    // 12.9 gives 12 and -3 gives 0.
    if (!std::isfinite(value) || value <= 0)
        return 0;
    return std::min(std::trunc(value), 1.0e6);
}

} // namespace

Ref<DocumentNoteView> DocumentNoteView::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new DocumentNoteView(frame));
}

DocumentNoteView::DocumentNoteView(GraphicsRect frame) : EncapsulatedDocumentView(frame)
{
    // The base made the view its own scroll-view delegate: a note has none.
    UIScrollView::setDelegate(nullptr);
    m_delegate = nullptr;
    setAutoresizesSubviews(true);
    setBackgroundColor(GraphicsColor { 1, 1, 1, 0 });
    setOpaque(false);
    m_frameHasFocus = false;
    m_bHideSelectionWhenLostFocus = true;
    scrollingDisabled = true;
    setScrollEnabled(false);
    // The document has its default style and a first paragraph before setDocument hands it to the
    // view, and only then is the insertion point placed through its container.
    Ref<Document> document = Document::Create();
    document->setDefaultParagraphStyle(defaultParagraphStyle());
    document->scaleLeftAndRightMargins = true;
    document->addParagraph();
    setDocument(document.get());
    m_additionalBottomSpace = 5;
    if (DocumentObjectContainer* c = containerOf(insertionPoint()))
        c->updateInsertionPointPosition(insertionPoint());
    // Set after setDocument, so that the first handleDocumentViewResized from here on recalculates
    // the lines instead of only resizing them.
    m_bNeedsReflow = true;
    m_colorSelections.clear();
    static_assert(!TavoTiledLayer::IsCATiledLayer(), "a note draws into a plain layer");
}

DocumentNoteView::~DocumentNoteView()
{
    m_delegate = nullptr;
}

Ref<StyleChange> DocumentNoteView::defaultParagraphStyle()
{
    return StyleChange::initWithBold(false, false, false, DefaultFontIndex(), 10.0, 0x000000FF, 0xFFFFFF00);
}

// ---- Geometry ----

void DocumentNoteView::setScaleFactor(double factor)
{
    if (!std::isfinite(factor) || factor <= 0)
        return;
    // A factor of 2 asks for 2 * 1.5 = 3 before the clamp. The margins are multiples of
    // scaleFactor, so at a scale of 3 the left margin is 30.
    const double scale = std::clamp(factor * getInitialScaleFactor(), kMinimumScaleFactor, kMaximumScaleFactor);
    DocumentView::setScaleFactor(scale);
    if (isFirstResponder())
        updateInsertionPointOrSelectionRangePosition();
}

void DocumentNoteView::SetupDocumentDimensions()
{
    Document* document = mDocument();
    if (!document)
        return;
    // The document keeps whole margins while the view's may have fractions: at a scale of 1.25 the
    // top margin of 2.5 is stored as 2 and the bottom one of 18.75 as 18.
    document->topMargin = int32_t(WholePoints(topMargin()));
    document->bottomMargin = int32_t(WholePoints(bottomMargin()));
    document->leftMargin = int32_t(WholePoints(leftMargin()));
    document->rightMargin = int32_t(WholePoints(rightMargin()));
    // At least one point to break into, however narrow the frame.
    const double text = WholePoints(frame().width - leftMargin() - rightMargin());
    // At a scale of 1.5 a frame 20 wide leaves 20 - 15 - 15 = -10, which WholePoints makes 0 and
    // this line makes 1.
    document->setWidth(int32_t(std::max(text, 1.0)));
}

int32_t DocumentNoteView::GetHeight()
{
    // Added in 64 bits, as a height near INT32_MAX plus the extra space would overflow 32. The
    // clamp also catches a negative extra space that outweighs the height.
    return int32_t(std::clamp<int64_t>(int64_t(documentHeight()) + m_additionalBottomSpace, 0, INT32_MAX));
}

int32_t DocumentNoteView::GetAdditionalRightSpace()
{
    Document* document = mDocument();
    if (document && DynamicCast<Table>(document->firstDocumentObject()))
        return 0;
    return hasText() ? 140 : 5;
}

void DocumentNoteView::updateDocumentSize()
{
    // Raised before the fits, so that the resize at the end of a width fit recalculates the lines.
    // If no fit runs, the flag stays up for the next resize.
    m_bNeedsReflow = true;
    DocumentView::updateDocumentSize();
    updateDocumentHeightIfNecessary();
    updateDocumentWidthIfNecessary(false);
}

void DocumentNoteView::updateDocumentHeightIfNecessary()
{
    const double height = GetHeight();
    GraphicsRect f = frame();
    // This test ends the loop with the host: if its answer to boundsDidChange leads back here, the
    // height is already equal and nothing more is sent.
    if (height == f.height)
        return;
    f.height = height;
    setFrame(f);
    // Content size and frame are kept equal, which leaves nothing to scroll.
    setContentSize({ f.width, f.height });
    tellBoundsDidChange();
}

std::optional<int32_t> DocumentNoteView::widthLimit()
{
    if (!answers(NoteOperation::kAvailableNoteWidth))
        return std::nullopt;
    const double available = m_delegate->availableNoteWidth(*this);
    // With 300 available at a scale of 1.5 the limit is 300 - 15 - 15 = 270. An answer of 30 or
    // less leaves no width and counts as no limit, upon which the callers leave the frame alone.
    const double limit = std::trunc(available - leftMargin() - rightMargin());
    if (!std::isfinite(limit) || limit <= 0)
        return std::nullopt;
    return int32_t(std::min(limit, 1.0e6));
}

void DocumentNoteView::setFrameWidth(double width)
{
    // Origin and height stay, so the note grows to the right. The host is not told here; callers
    // follow up with tellBoundsDidChange.
    GraphicsRect f = frame();
    f.width = WholePoints(width);
    setFrame(f);
}

void DocumentNoteView::updateDocumentWidthIfNecessary(bool force)
{
    Document* document = mDocument();
    if (!document || m_fitting)
        return;
    Line* first = document->firstLine();
    // More than one line means the text has already wrapped, so only a forced call goes on to
    // widen the frame.
    if (!first || (first != document->lastLine() && !force))
        return;
    const double wanted = double(first->width) + GetAdditionalRightSpace();
    // Without a host's limit the frame's width is kept.
    const std::optional<int32_t> limit = widthLimit();
    if (!limit || frame().width >= wanted || (m_delegate && m_delegate->isWidthFixed(*this)))
        return;
    // Raised before the host is told and the view laid out, since both can lead back to this
    // method; the nested call then returns at the test above. The height fit does not look at this
    // flag and still runs.
    m_fitting = true;
    setFrameWidth(std::min(wanted, double(*limit)));
    tellBoundsDidChange();
    relayoutView();
    handleDocumentViewResized();
    m_fitting = false;
}

void DocumentNoteView::increaseFrameWidthIfPossibleBy(double width)
{
    const std::optional<int32_t> limit = widthLimit();
    if (!limit || !std::isfinite(width))
        return;
    const double wider = frame().width + width;
    m_fitting = true;
    // A frame of 100 widened by 50 becomes 150; one of 200 widened by 100 stops at a limit of 270.
    setFrameWidth(wider < *limit ? wider : double(*limit));
    tellBoundsDidChange();
    relayoutView();
    m_fitting = false;
}

void DocumentNoteView::handleDocumentViewResized()
{
    Document* document = mDocument();
    if (!document)
        return;
    DocumentObjectContainer* container = containerOf(insertionPoint());
    // With the caret in a table cell only a relayout is asked for: the document's width and
    // m_bNeedsReflow stay as they are, so a pending reflow waits for a later resize.
    if (DynamicCast<TableCell>(container)) {
        relayoutView();
        return;
    }
    const GraphicsRect f = frame();
    // The text area starts after the left margin and loses both margins in width: at a scale of
    // 1.5 a frame 270 wide gives 240.
    const LayoutRect text { f.x + leftMargin(), f.y, WholePoints(f.width - leftMargin() - rightMargin()), f.height };
    document->setWidth(int32_t(std::max(text.width, 1.0)));
    // This is the only place that lowers the flag, once the lines have been recalculated for the
    // current width. Code that changes line metrics must raise it again, or the next resize merely
    // calls resizeLines.
    if (m_bNeedsReflow) {
        document->recalculateLines(text, false);
        m_bNeedsReflow = false;
    } else {
        document->resizeLines(text);
    }
    updateInsertionPointOrSelectionRangePosition();
    setNeedsDisplay();
}

void DocumentNoteView::updateInsertionPointOrSelectionRangePosition()
{
    Document* document = mDocument();
    if (!document)
        return;
    // Laid out first, because the containers work out the caret's and the selection's points from
    // the current layout.
    document->layoutDocumentObjects();
    for (InsertionPoint* point : { &insertionPoint(), &selectedRange().ipstart, &selectedRange().ipend })
        if (livePoint(*point))
            if (DocumentObjectContainer* c = containerOf(*point))
                c->updateInsertionPointPosition(*point);
}

void DocumentNoteView::tellBoundsDidChange()
{
    if (answers(NoteOperation::kBoundsDidChange))
        m_delegate->boundsDidChange(*this);
}

// ---- Formatting that changes the size ----

void DocumentNoteView::setLineSpacingMultiplier(double multiplier)
{
    // Raised before the base class applies the value, as in the two margin setters below, so that
    // any resize from then on recalculates the lines.
    m_bNeedsReflow = true;
    DocumentView::setLineSpacingMultiplier(multiplier);
    updateDocumentHeightIfNecessary();
}

void DocumentNoteView::setParagraphTopMargin(double margin)
{
    m_bNeedsReflow = true;
    DocumentView::setParagraphTopMargin(margin);
    updateDocumentHeightIfNecessary();
}

void DocumentNoteView::setParagraphBottomMargin(double margin)
{
    m_bNeedsReflow = true;
    DocumentView::setParagraphBottomMargin(margin);
    updateDocumentHeightIfNecessary();
}

void DocumentNoteView::setFontSize(double size)
{
    // Sizes are whole: 12.7 becomes 12. Unlike the spacing setters, a new size runs both fits,
    // since it also changes how wide the first line is.
    DocumentView::setFontSize(std::isfinite(size) ? std::trunc(size) : size);
    updateDocumentSize();
}

ImageBlock* DocumentNoteView::insertImage(Picture* picture)
{
    ImageBlock* block = DocumentView::insertImage(picture);
    // Forced, because a note of several lines would otherwise skip the width fit. The host is then
    // told even if the fit changed nothing.
    updateDocumentWidthIfNecessary(true);
    tellBoundsDidChange();
    return block;
}

int32_t DocumentNoteView::GetAvailableWidthForImageInsert()
{
    const double available = m_delegate ? m_delegate->availableNoteWidth(*this) : 0;
    // Without a host the sum is negative and the result 0.
    return int32_t(WholePoints(available - leftMargin() - rightMargin()));
}

// ---- Typing ----

bool DocumentNoteView::handleSpecialCharacters(std::u16string_view text)
{
    // Only a text of exactly one character is taken as a key, so a longer text that contains tabs
    // or returns is refused here.
    if (text.size() != 1 || readOnly || viewOnly || !mDocument())
        return false;
    if (text[0] == u'\t')
        return handleTab();
    if (text[0] == u'\n')
        return handleReturn();
    return false;
}

bool DocumentNoteView::handleTab()
{
    if (livePoint(insertionPoint()))
        createOrMoveToNextTableCellFromInsertionPoint(insertionPoint());
    updateInsertionPointOrSelectionRangePosition();
    // The selection is collapsed onto the moved caret, so that the range selected before the tab
    // does not stay active. The result is true even if a table at its column limit took no new
    // cell.
    selectedRange().fromInsertionPoint(insertionPoint());
    selectedRange().selected = false;
    setNeedsDisplay();
    return true;
}

bool DocumentNoteView::handleReturn()
{
    InsertionPoint& ip = insertionPoint();
    auto* cell = DynamicCast<TableCell>(containerOf(ip));
    Table* table = cell ? cell->parentTable() : nullptr;
    // In a table of two rows and two columns, a return at the end of the fourth cell adds a third
    // row; in the other cells, or before the end of the text, it is refused. At the row limit the
    // return still counts as handled, though no row is added.
    if (!table || !table->isBottomRightCell(cell) || !cell->insertionPointIsAtEnd(ip))
        return false;
    AddRowToTable(*table);
    selectedRange().fromInsertionPoint(insertionPoint());
    selectedRange().selected = false;
    setNeedsDisplay();
    return true;
}

void DocumentNoteView::createOrMoveToNextTableCellFromInsertionPoint(InsertionPoint& ip)
{
    DocumentObjectContainer* container = containerOf(ip);
    auto* cell = DynamicCast<TableCell>(container);
    // Four cases follow: outside a table the paragraph is split into one; in the last cell of a
    // single row a column is added; in the last cell of a larger table a row is added; from other
    // cells the caret moves on.
    if (!cell) {
        if (ip.paragraph)
            createTableBySplittingParagraph(*ip.paragraph, ip);
        return;
    }
    Table* table = cell->parentTable();
    if (!table)
        return;
    if (table->objectCount() == 1 && table->isBottomRightCell(cell)) {
        TableRow* row = table->rowAtIndex(0);
        if (!row || row->objectCount() >= Table::kMaximumColumns)
            return;
        // The undo step spans the whole table, from its start to its end, and must be opened
        // before the first change to the row.
        SelectionRange whole;
        table->moveInsertionPointToStart(whole.ipstart);
        table->moveInsertionPointToEnd(whole.ipend);
        RefPtr<UndoTableChange> step = beginUndoTableChange(whole);
        // The new cell copies this width and the table grows by the same amount: two cells of 100
        // become three, and the table goes from 200 to 300.
        const int32_t cellWidth = cell->width;
        TableCell& added = row->addCellWithParagraph();
        added.width = cellWidth;
        table->width += cellWidth;
        added.moveInsertionPointToStart(ip);
        table->recalculateLines();
        if (Document* document = mDocument())
            document->layoutDocumentObjects();
        // Both ends are taken again, since the table's end now lies in the added cell and the undo
        // step must cover it.
        table->moveInsertionPointToStart(whole.ipstart);
        table->moveInsertionPointToEnd(whole.ipend);
        endUndoTableChange(step.get(), whole);
        SetDirty(true);
        increaseFrameWidthIfPossibleBy(cellWidth);
        updateDocumentHeightIfNecessary();
        return;
    }
    if (table->objectCount() > 1 && table->isBottomRightCell(cell)) {
        AddRowToTable(*table);
        return;
    }
    table->moveForwards(ip);
}

void DocumentNoteView::createTableBySplittingParagraph(Paragraph& paragraph, InsertionPoint& ip)
{
    // Both halves are copied out before the table replaces the paragraph, which is not read after
    // that. With the caret after "ab" in "abcd", the cells receive "ab" and "cd".
    Ref<Paragraph> before = Paragraph::paragraphWithText(u"");
    Ref<Paragraph> after = Paragraph::paragraphWithText(u"");
    paragraph.copyFromStartToInsertionPoint(ip, *before);
    paragraph.copyFromInsertionPointToEnd(ip, *after);
    // The whole paragraph selected: the table takes its place.
    SelectionRange& range = selectedRange();
    range = paragraph.wholeRange();
    // An empty paragraph has no text to select, so the range is then only a position for the
    // table.
    range.selected = !paragraph.isEmpty();
    insertionPoint() = range.ipstart;
    Table* table = tableWithRows(1, 2);
    if (!table)
        return;
    editTable(*table, false);
    TableRow* row = table->rowAtIndex(0);
    TableCell* first = row ? row->cellAtIndex(0) : nullptr;
    TableCell* second = row ? row->cellAtIndex(1) : nullptr;
    auto* firstParagraph = first ? DynamicCast<Paragraph>(first->firstDocumentObject()) : nullptr;
    auto* secondParagraph = second ? DynamicCast<Paragraph>(second->firstDocumentObject()) : nullptr;
    if (!firstParagraph || !secondParagraph)
        return;
    before->copyIntoObject(*firstParagraph);
    after->copyIntoObject(*secondParagraph);
    table->recalculateLines();
    if (Document* document = mDocument())
        document->layoutDocumentObjects();
    if (answers(NoteOperation::kShiftFrameBy))
        m_delegate->shiftFrameBy(*this, kShiftAfterTable);
    // The frame grows by the width of the second cell's first line. Without a line it grows by 0,
    // but the call still applies the limit and lays the view out.
    Line* line = secondParagraph->firstLine();
    increaseFrameWidthIfPossibleBy(line ? double(line->width) : 0.0);
    // Back in the new table after the relayout.
    secondParagraph->moveInsertionPointToStart(insertionPoint());
    if (DocumentObjectContainer* c = containerOf(insertionPoint()))
        c->updateInsertionPointPosition(insertionPoint());
    // Comes last, because the wider frame may have changed how many lines the text takes.
    updateDocumentHeightIfNecessary();
}

void DocumentNoteView::AddRowToTable(Table& table)
{
    // A full table is left as it is: no undo step is opened and the caret stays.
    if (table.objectCount() >= Table::kMaximumRows)
        return;
    SelectionRange whole;
    table.moveInsertionPointToStart(whole.ipstart);
    table.moveInsertionPointToEnd(whole.ipend);
    RefPtr<UndoTableChange> step = beginUndoTableChange(whole);
    TableRow& row = table.addRowWithCells();
    table.recalculateLines();
    table.layoutDocumentObjectContainers();
    if (Document* document = mDocument())
        document->layoutDocumentObjects();
    // Taken again after the change, so that the closing range takes in the new row.
    table.moveInsertionPointToStart(whole.ipstart);
    table.moveInsertionPointToEnd(whole.ipend);
    endUndoTableChange(step.get(), whole);
    SetDirty(true);
    // The caret goes to the first cell of the new row, for a tab as for a return, and is placed on
    // screen by the update that follows.
    if (TableCell* cell = row.cellAtIndex(0))
        cell->moveInsertionPointToStart(insertionPoint());
    updateInsertionPointOrSelectionRangePosition();
    updateDocumentHeightIfNecessary();
}

void DocumentNoteView::textChanged()
{
    updateDocumentSize();
    // Sent after every text change, even when the size stayed the same, so one edit can reach the
    // host several times: from each fit that changed the frame and from here.
    tellBoundsDidChange();
}

void DocumentNoteView::pasteFinished()
{
    DocumentView::pasteFinished();
    if (answers(NoteOperation::kAvailableNoteWidth)) {
        // With 400 available at a scale of 1.5, w is 280 - 30 = 250. A frame narrower than 50
        // grows by 250, so one of 40 becomes 290, still under the limit of 370.
        const double w = WholePoints(0.7 * m_delegate->availableNoteWidth(*this) - leftMargin() - rightMargin());
        if (frame().width < 0.2 * w)
            increaseFrameWidthIfPossibleBy(w);
    }
    // Fitted after every paste, with or without a host's width, so the
    // pasted text is never below the frame.
    updateDocumentHeightIfNecessary();
}

void DocumentNoteView::scrollCaretIntoViewForce(bool)
{
    // The note itself does not scroll, so the host is asked to bring the caret into view.
    if (answers(NoteOperation::kPossibleScrollCaret))
        m_delegate->possibleScrollCaret(*this);
}

void DocumentNoteView::insertionPointChanged()
{
    if (answers(NoteOperation::kInsertionPointChanged))
        m_delegate->insertionPointChanged(*this);
}

// ---- Focus, touches, the menu and the loupe ----

bool DocumentNoteView::becomeFirstResponder()
{
    // Read before the base class changes it, so that the host hears viewWasSelected only when
    // focus is gained, not on a repeated call.
    const bool was = isFirstResponder();
    if (!EncapsulatedDocumentView::becomeFirstResponder())
        return false;
    if (!was && answers(NoteOperation::kViewWasSelected))
        m_delegate->viewWasSelected(*this);
    return true;
}

bool DocumentNoteView::resignFirstResponder()
{
    const bool resigned = EncapsulatedDocumentView::resignFirstResponder();
    hideMenu();
    // The menu is hidden and the host told whether or not the base class gave up focus.
    // viewLostFocus is no optional operation, so it needs no answers() test.
    if (m_delegate)
        m_delegate->viewLostFocus(*this);
    showSelectionUntilKeyboardAppears = false;
    setNeedsDisplay();
    return resigned;
}

bool DocumentNoteView::canPerformAction(const std::string& action, Object* sender)
{
    if (m_frameHasFocus)
        return false;
    return EncapsulatedDocumentView::canPerformAction(action, sender);
}

void DocumentNoteView::touchesBegan(const UITouchSet& touches, UIEvent* event)
{
    EncapsulatedDocumentView::touchesBegan(touches, event);
    viewTouched();
}

void DocumentNoteView::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    // Read before the base class handles the touch, as that may start or stop the timer. Only a
    // timer that ran beforehand is cancelled below.
    const bool timerWasRunning = keyboardTimer() && keyboardTimer()->IsValid();
    EncapsulatedDocumentView::touchesEnded(touches, event);
    if (timerWasRunning && keyboardTimer()) {
        keyboardTimer()->Invalidate();
        setKeyboardTimer(nullptr);
    }
    if (isFirstResponder())
        return;
    for (UITouch* touch : touches) {
        const int taps = touch ? touch->tapCount() : 1;
        // Focus is taken on a touch that counted no taps, or on a double tap with no timer running
        // before it. A single tap does not take it, and a null touch counts as one tap.
        if (taps == 0 || (taps == 2 && !timerWasRunning)) {
            becomeFirstResponder();
            return;
        }
    }
}

void DocumentNoteView::tableTouched()
{
    if (answers(NoteOperation::kViewWasSelected))
        m_delegate->viewWasSelected(*this);
}

void DocumentNoteView::viewTouched()
{
    if (answers(NoteOperation::kViewWasSelected))
        m_delegate->viewWasSelected(*this);
    // Cleared after the host's call, so it ends up false even if the host sets it there;
    // canPerformAction then leaves the decision to the base class again.
    m_frameHasFocus = false;
}

GraphicsPoint DocumentNoteView::GetLoupeOffset() const
{
    GraphicsPoint offset
        = m_delegate ? m_delegate->GetContentOffset(const_cast<DocumentNoteView&>(*this)) : GraphicsPoint {};
    if (UIView* parent = superview()) {
        // A content offset of (0, 100) with the parent at (20, 50) gives (-20, 50).
        offset.x -= parent->frame().x;
        offset.y -= parent->frame().y;
    }
    return offset;
}

void DocumentNoteView::willShowLoupe()
{
    EncapsulatedDocumentView::willShowLoupe();
    // The background is opaque only while the loupe is up; didHideLoupe puts back the clear colour
    // set in the constructor, so the two must stay in step.
    setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
}

void DocumentNoteView::didHideLoupe()
{
    EncapsulatedDocumentView::didHideLoupe();
    setBackgroundColor(GraphicsColor { 1, 1, 1, 0 });
}

void DocumentNoteView::drawTextSelections()
{
    // Drawn in the order of the list, so where ranges overlap the later one lies on top.
    for (const ColorSelectionRange& range : m_colorSelections)
        drawSelectionForRange(range, false, false, range.color());
}

} // namespace kelmo
