// The document view as the platform's text input and tokenizer: positions
// wrap copies of model points, checked against the live tree before use.

#include "App/Classes/WordProcessor/Editor/DocumentView.h"

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"
#include "Platform/UI/UILimits.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelmo {

using namespace wp;

namespace {

// Answers the platform's text-input calls by turning the positions it is handed into model points
// through livePoint, moving or editing with those copies, and wrapping the result for the caller.
// Edits end in the writing and deleting methods that ordinary typing uses, so they share its undo
// steps and layout work. Provisional text is the exception: setMarkedText writes it straight into
// the container, and unmarkText takes it out and types it again as a recorded step. The caret, the
// selected range and the marked range are shared state and must name points that are still in the
// tree. Horizontal moves store a column in lastPointTouched.x, and vertical moves aim at it.
constexpr size_t kMarkedLocationNotFound = size_t(std::numeric_limits<long>::max());

// First half of a UTF-16 pair. A character above U+FFFF takes two units, lead then trail: U+1F600
// is D83D DE00.
bool IsTypedLeadUnit(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsTypedTrailUnit(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Typed text as the model takes it: CR LF and CR become a line feed, a
// lone surrogate U+FFFD.
std::u16string TypedTextForModel(std::u16string_view text)
{
    std::u16string out;
    // Enough for the whole result, since no branch below writes more units than it reads.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit == u'\r') {
            out.push_back(u'\n');
            // Steps over the line feed of a CR LF, so "a\r\nb" gives one break and not two.
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (IsTypedLeadUnit(unit) && i + 1 < text.size() && IsTypedTrailUnit(text[i + 1])) {
            out.push_back(unit);
            // Takes the trail unit here, so the next turn of the loop does not meet it alone and
            // replace it.
            out.push_back(text[++i]);
        } else if (IsTypedLeadUnit(unit) || IsTypedTrailUnit(unit)) {
            // Reached by a lead with no trail after it, or a trail with no lead before it: D83D
            // 0041 becomes U+FFFD and then "A".
            out.push_back(u'\uFFFD');
        } else {
            out.push_back(unit);
        }
    }
    return out;
}

} // namespace

// setSelectedTextRange sends this before it touches the selection and selectionDidChange once
// caret and range agree again. The two belong together.
void DocumentView::selectionWillChange()
{
    if (UITextInputDelegate* delegate = inputDelegate())
        delegate->selectionWillChange(this);
}

void DocumentView::selectionDidChange()
{
    if (UITextInputDelegate* delegate = inputDelegate())
        delegate->selectionDidChange(this);
}

bool DocumentView::hasText()
{
    return m_document && !m_document->isEmpty();
}

// Text goes in as pieces, either a single line feed or a run without one, each written at the
// caret. Any provisional text is taken away first, so the new text stands in its place.
void DocumentView::insertText(const std::u16string& text)
{
    if (!m_document || readOnly || viewOnly) {
        setNeedsDisplay();
        return;
    }
    const std::u16string typed = TypedTextForModel(text);
    // A true result means the text was dealt with there and nothing is left to insert. It is not
    // asked while provisional text exists.
    if (!m_rangeOfMarkedText && handleSpecialCharacters(typed)) {
        setNeedsDisplay();
        return;
    }
    if (!typed.empty()) {
        if (m_rangeOfMarkedText) {
            // Empty text deletes the provisional characters and drops the marked range. The
            // unmarkText after it then returns at once, unless setMarkedText left early with the
            // range still set.
            setMarkedText(u"", kMarkedLocationNotFound, 0);
            unmarkText();
        }
        // A line feed goes alone: it breaks the paragraph, and the text after
        // it goes into the new one. Text of several characters (a paste, a
        // commit) is one step, laid out once.
        const bool several = typed.size() > 1;
        // Several characters at once are an undo step of their own.
        if (several)
            setUndoBoundary();
        // While this is set, writeCharacterAtCurrentInsertionPoint leaves out its layout, caret
        // placing, scrolling and the undo boundary after a space or line feed. It must be cleared
        // before the block below does that work once.
        m_insertingSeveral = several;
        size_t from = 0;
        while (from < typed.size()) {
            // "ab\n\nc" is written as "ab", "\n", "\n", "c". A line feed found right at from would
            // give an empty piece, so it is widened to one character, which also keeps the loop
            // moving.
            size_t to = typed.find(u'\n', from);
            if (to == from)
                to = from + 1;
            else if (to == std::u16string::npos)
                to = typed.size();
            writeCharacterAtCurrentInsertionPoint(std::u16string_view(typed).substr(from, to - from));
            from = to;
        }
        m_insertingSeveral = false;
        if (several)
            setUndoBoundary();
        if (several && m_document) {
            // The layout can move the caret's line, so the caret's point is worked out after it,
            // and the scroll comes last.
            m_document->layoutDocumentObjects();
            if (DocumentObjectContainer* c = containerOf(m_insertionPoint))
                c->updateInsertionPointPosition(m_insertionPoint);
            updateDocumentSize();
            scrollCaretIntoView();
        }
    }
    setNeedsDisplay();
}

void DocumentView::deleteBackward()
{
    if (!m_document || readOnly || viewOnly)
        return;
    if (m_rangeOfMarkedText) {
        // A backspace while composing takes the provisional text away.
        setMarkedText(u"", kMarkedLocationNotFound, 0);
        unmarkText();
    } else {
        // Goes through the same method as deleting a selection. The last argument marks a
        // backspace, which createUndoForDelete looks at near table cells.
        deleteCharacterBeforeCurrentInsertionPoint(true, true);
    }
    setNeedsDisplay();
}

// A foreign range, or one with an end that has left the tree, gives the same empty string as a
// range with nothing in it.
std::u16string DocumentView::textInRange(UITextRange* range)
{
    auto* r = dynamic_cast<UITextInputSelectionRange*>(range);
    if (!r || !m_document)
        return {};
    std::optional<InsertionPoint> start = livePoint(&r->startPoint());
    std::optional<InsertionPoint> end = livePoint(&r->endPoint());
    if (!start || !end)
        return {};
    return m_document->textFromSelection(SelectionRange(*start, *end));
}

// Makes the given range the current selection and then lets the ordinary edit replace it:
// insertText for new text, the deleting method for none. Both act on m_selectedRange, so the flag
// and the order of its ends must be right before either is called.
void DocumentView::replaceRange(UITextRange* range, const std::u16string& text)
{
    auto* r = dynamic_cast<UITextInputSelectionRange*>(range);
    if (!r || !m_document || readOnly || viewOnly)
        return;
    std::optional<InsertionPoint> start = livePoint(&r->startPoint());
    std::optional<InsertionPoint> end = livePoint(&r->endPoint());
    if (!start || !end)
        return;
    // Provisional text has to go before the selection is set, because removing it resets both the
    // caret and m_selectedRange.
    if (m_rangeOfMarkedText) {
        setMarkedText(u"", kMarkedLocationNotFound, 0);
        unmarkText();
        // The range may have named the provisional characters just removed.
        start = livePoint(*start);
        end = livePoint(*end);
        if (!start || !end)
            return;
    }
    m_selectedRange.ipstart = *start;
    m_selectedRange.ipend = *end;
    // Ends given in reverse are swapped, since the caret goes to ipstart and the deletion starts
    // there.
    if (comparePosition(&r->startPoint(), &r->endPoint()) == UIComparisonResult::kDescending)
        std::swap(m_selectedRange.ipstart, m_selectedRange.ipend);
    // An empty range stays unselected, which makes this a plain insertion at ipstart.
    m_selectedRange.selected = !m_selectedRange.isEmpty();
    m_insertionPoint = m_selectedRange.ipstart;
    const std::u16string typed = TypedTextForModel(text);
    // insertText writes nothing for empty text, so the deletion has to be asked for here.
    if (typed.empty()) {
        if (m_selectedRange.selected)
            deleteCharacterBeforeCurrentInsertionPoint(true, false);
    } else {
        // insertText converts its text again, which changes nothing: no carriage return or lone
        // surrogate is left after the first pass.
        insertText(typed);
    }
    m_selectedRange.selected = false;
    setNeedsDisplay();
}

// With nothing selected this still returns a range, an empty one at the caret, because edits set
// m_selectedRange from the insertion point. Null means there is no document or the range has no
// paragraph.
RefPtr<UITextRange> DocumentView::selectedTextRange()
{
    if (!m_document || !m_selectedRange.ipstart.paragraph)
        return nullptr;
    return UITextInputSelectionRange::Create(m_selectedRange, this);
}

void DocumentView::setSelectedTextRange(UITextRange* range)
{
    auto* r = dynamic_cast<UITextInputSelectionRange*>(range);
    if (!r || !m_document)
        return;
    // Both ends are checked before the delegate hears anything, so a refused range sends no
    // selectionWillChange without its partner.
    std::optional<InsertionPoint> start = livePoint(&r->startPoint());
    std::optional<InsertionPoint> end = livePoint(&r->endPoint());
    if (!start || !end)
        return;
    selectionWillChange();
    // Kept to tell which end moved. From 3 to 7, a new range 3 to 9 puts the caret at 9, and 2 to
    // 7 puts it at 2. If both ends are new, the caret goes to the start.
    const SelectionRange kept = m_selectedRange.copy();
    m_selectedRange.ipstart = *start;
    m_selectedRange.ipend = *end;
    if (m_selectedRange.isEmpty()) {
        m_insertionPoint = *start;
        m_selectedRange.selected = false;
        if (DocumentObjectContainer* c = containerOf(m_insertionPoint))
            c->updateInsertionPointPosition(m_insertionPoint);
        // Set from the caret after its position was worked out, so both ends of the range carry
        // the fresh point.
        m_selectedRange.fromInsertionPoint(m_insertionPoint);
    } else {
        // Both ends get their positions before one of them is copied to the caret, which is then
        // right for the scroll and the column below.
        m_selectedRange.selected = true;
        if (DocumentObjectContainer* c = containerOf(m_selectedRange.ipstart))
            c->updateInsertionPointPosition(m_selectedRange.ipstart);
        if (DocumentObjectContainer* c = containerOf(m_selectedRange.ipend))
            c->updateInsertionPointPosition(m_selectedRange.ipend);
        // The caret follows the end that moved.
        m_insertionPoint
            = m_selectedRange.ipstart.isSameAs(kept.ipstart) ? m_selectedRange.ipend : m_selectedRange.ipstart;
    }
    // A later move up or down aims at this x, so it must follow a caret that was placed rather
    // than touched.
    lastPointTouched = { m_insertionPoint.pt.x, m_insertionPoint.pt.y };
    scrollCaretIntoViewForce(true);
    selectionDidChange();
    setNeedsDisplay();
}

RefPtr<UITextRange> DocumentView::markedTextRange()
{
    if (!m_rangeOfMarkedText)
        return nullptr;
    return UITextInputSelectionRange::Create(*m_rangeOfMarkedText, this);
}

// Replaces the provisional text with the given text, or removes it when that is empty. No undo
// step is recorded for the provisional characters themselves; unmarkText records the final text.
// Text over the length limit is refused whole, leaving the earlier provisional text as it was.
void DocumentView::setMarkedText(const std::u16string& given, size_t location, size_t)
{
    if (!m_document || readOnly || viewOnly || given.size() > UILimits::kMaxInsertedText)
        return;
    // Provisional text stays within its paragraph: no line breaks in it.
    std::u16string text = TypedTextForModel(given);
    std::erase(text, u'\n');
    if (m_rangeOfMarkedText && (!livePoint(m_rangeOfMarkedText->ipstart) || !livePoint(m_rangeOfMarkedText->ipend))) {
        // Its characters went with an edit of their own: nothing to replace.
        m_rangeOfMarkedText.reset();
        m_hasMarkedText = false;
    }
    // Read before the old range is replaced, because the caret rule further down depends on
    // whether this call replaced earlier provisional text.
    const bool wasActive = m_rangeOfMarkedText.has_value();
    if (wasActive) {
        // The old provisional characters go first, wherever the caret stood
        // in them, so the new text starts where they started.
        SelectionRange old = m_rangeOfMarkedText->copy();
        old.selected = !old.isEmpty();
        DocumentObjectContainer* c = containerOf(old.ipstart);
        // Deletes through the container and not through the view's own deleting method, which
        // would record an undo step for characters that were never committed.
        if (c && old.selected)
            c->deleteCharactersInRange(old, false);
        if (old.ipstart.paragraph)
            recalculateLinesForParagraph(*old.ipstart.paragraph);
        m_insertionPoint = old.ipstart;
        m_selectedRange.fromInsertionPoint(m_insertionPoint);
        m_selectedRange.selected = false;
    } else if (m_selectedRange.selected && !text.empty()) {
        // A shown selection is deleted as an undo step of its own.
        deleteCharacterBeforeCurrentInsertionPoint(true, false);
    }
    // The deletion above may have left the caret without a valid place, so it is checked again
    // before it is used.
    if (!livePoint(m_insertionPoint))
        return;
    const InsertionPoint anchor = m_insertionPoint;
    // Counted from the start of the paragraph, so it still holds if the write rearranges the
    // blocks. The text has no line feed, so the paragraph is not split and characters before the
    // anchor keep their index.
    const uint32_t anchorIndex = anchor.paragraph->charIndexOfInsertionPoint(anchor);
    if (!text.empty()) {
        DocumentObjectContainer* c = containerOf(m_insertionPoint);
        if (!c)
            return;
        c->writeCharacter(text, m_insertionPoint);
        recalculateLinesForParagraph(*m_insertionPoint.paragraph);
        m_document->layoutDocumentObjects();
        SetDirty(true);
        SelectionRange marked;
        marked.ipstart = anchor;
        // The anchor's index again, now that the text stands before the caret.
        marked.ipstart.paragraph->updateInsertionPoint(marked.ipstart, anchorIndex);
        // The write has moved the caret past the text, so the caret is the end of the range: "abc"
        // written at index 5 is marked from 5 to 8.
        marked.ipend = m_insertionPoint;
        m_rangeOfMarkedText = marked;
        // The caret at the selected location within the text.
        if (location != kMarkedLocationNotFound && location < text.size()) {
            InsertionPoint at = marked.ipstart;
            const uint32_t index = at.paragraph->charIndexOfInsertionPoint(at) + uint32_t(location);
            at.paragraph->updateInsertionPoint(at, index);
            m_insertionPoint = at;
        } else if (location == kMarkedLocationNotFound && wasActive) {
            // No location was given for text that replaced earlier provisional text: the caret
            // goes to its start. On a first marking it stays after the text.
            m_insertionPoint = marked.ipstart;
        }
        setMarkedTextString(&text);
    } else {
        // Range, flag and string are dropped together, so an unmarkText that follows finds nothing
        // to commit.
        m_rangeOfMarkedText.reset();
        m_hasMarkedText = false;
        m_markedText.clear();
    }
    if (DocumentObjectContainer* c = containerOf(m_insertionPoint))
        c->updateInsertionPointPosition(m_insertionPoint);
    m_selectedRange.fromInsertionPoint(m_insertionPoint);
    m_selectedRange.selected = false;
    setNeedsDisplay();
}

// Commits the provisional text by deleting it and writing the same characters through the
// recording path. Nothing is typed if its place has left the tree; the marking is just forgotten.
void DocumentView::unmarkText()
{
    if (!m_rangeOfMarkedText)
        return;
    // Keeps the committed text from joining the typing group that was open before it.
    setUndoBoundary();
    // Ends and text are copied out first, because the marked state is cleared before the edits.
    // Whatever those edits call then sees no composition in progress.
    std::optional<InsertionPoint> start = livePoint(m_rangeOfMarkedText->ipstart);
    std::optional<InsertionPoint> end = livePoint(m_rangeOfMarkedText->ipend);
    const std::u16string text = m_markedText;
    m_rangeOfMarkedText.reset();
    m_hasMarkedText = false;
    m_markedText.clear();
    if (!start || !end)
        return;
    SelectionRange marked(*start, *end);
    marked.selected = !marked.isEmpty();
    if (DocumentObjectContainer* c = containerOf(marked.ipstart); c && marked.selected)
        c->deleteCharactersInRange(marked, false);
    if (marked.ipstart.paragraph)
        recalculateLinesForParagraph(*marked.ipstart.paragraph);
    m_insertionPoint = marked.ipstart;
    m_selectedRange.fromInsertionPoint(m_insertionPoint);
    // Must be off before the text is written, since the writing method deletes a shown selection
    // first.
    m_selectedRange.selected = false;
    // Committed as ordinary typing: one undoable step.
    if (!text.empty())
        writeCharacterAtCurrentInsertionPoint(text, true);
    if (m_document)
        m_document->layoutDocumentObjects();
    if (DocumentObjectContainer* c = containerOf(m_insertionPoint))
        c->updateInsertionPointPosition(m_insertionPoint);
    setNeedsDisplay();
}

RefPtr<UITextPosition> DocumentView::beginningOfDocument()
{
    if (!m_document || !m_document->firstDocumentObject())
        return nullptr;
    InsertionPoint ip;
    m_document->moveInsertionPointToStart(ip);
    // Catches a move that found no paragraph to stand in; the caller then gets null and not a
    // position without a place.
    if (!livePoint(ip))
        return nullptr;
    if (DocumentObjectContainer* c = containerOf(ip))
        c->updateInsertionPointPosition(ip);
    return UITextInputInsertionPoint::Create(ip, this);
}

RefPtr<UITextPosition> DocumentView::endOfDocument()
{
    if (!m_document || !m_document->lastDocumentObject())
        return nullptr;
    InsertionPoint ip;
    m_document->moveInsertionPointToEnd(ip);
    if (!livePoint(ip))
        return nullptr;
    if (DocumentObjectContainer* c = containerOf(ip))
        c->updateInsertionPointPosition(ip);
    return UITextInputInsertionPoint::Create(ip, this);
}

// The ends are passed on in the order given, not sorted. replaceRange therefore tests for a
// reversed range itself.
RefPtr<UITextRange> DocumentView::textRangeFromPosition(UITextPosition* from, UITextPosition* to)
{
    std::optional<InsertionPoint> start = livePoint(from);
    std::optional<InsertionPoint> end = livePoint(to);
    if (!start || !end)
        return nullptr;
    return UITextInputSelectionRange::Create(*start, *end, this);
}

// Walks a copy of the point through the model one step at a time, and stops early when a step does
// not move. An offset of zero gives an equal position. The point's coordinates are not refreshed
// here; caretRectForPosition and firstRectForRange do that when they need them.
RefPtr<UITextPosition> DocumentView::positionFromPosition(UITextPosition* position, long offset)
{
    std::optional<InsertionPoint> ip = livePoint(position);
    if (!ip)
        return nullptr;
    DocumentObjectContainer* c = containerOf(*ip);
    if (!c)
        return nullptr;
    // Bounded by the document's length: a huge offset ends at an edge.
    const uint64_t steps = uint64_t(offset < 0 ? -(offset + 1) + 1 : offset);
    for (uint64_t i = 0; i < steps; ++i) {
        const bool moved = offset < 0 ? c->moveBackwards(*ip) : c->moveForwards(*ip);
        if (!moved)
            break;
    }
    return UITextInputInsertionPoint::Create(*ip, this);
}

RefPtr<UITextPosition> DocumentView::positionFromPositionInDirection(
    UITextPosition* position, int direction, long offset)
{
    std::optional<InsertionPoint> ip = livePoint(position);
    if (!ip)
        return nullptr;
    DocumentObjectContainer* c = containerOf(*ip);
    if (!c)
        return nullptr;
    // A negative offset becomes zero, so the result is the starting position and not a move the
    // other way.
    const long count = std::clamp(offset, 0L, long(UILimits::kMaxInsertedText));
    switch (direction) {
    case kUITextLayoutDirectionRight:
    case kUITextLayoutDirectionLeft:
        for (long i = 0; i < count; ++i) {
            const bool moved = direction == kUITextLayoutDirectionRight ? c->moveForwards(*ip) : c->moveBackwards(*ip);
            if (!moved)
                break;
        }
        // Looked up again, because the steps may have carried the point into another container
        // than the one they began in.
        if (DocumentObjectContainer* now = containerOf(*ip))
            now->updateInsertionPointPosition(*ip);
        // A sideways move sets the column. The vertical cases below leave it alone, so going
        // through a short line does not lose it.
        lastPointTouched.x = ip->pt.x;
        break;
    case kUITextLayoutDirectionUp:
    case kUITextLayoutDirectionDown:
        for (long i = 0; i < count; ++i) {
            const bool moved
                = direction == kUITextLayoutDirectionUp ? moveInsertionPointUp(*ip) : moveInsertionPointDown(*ip);
            if (!moved)
                break;
        }
        break;
    default:
        break;
    }
    return UITextInputInsertionPoint::Create(*ip, this);
}

UIComparisonResult DocumentView::comparePosition(UITextPosition* position, UITextPosition* other)
{
    // Also settles two null pointers as the same before either is looked at.
    if (position == other)
        return UIComparisonResult::kSame;
    std::optional<InsertionPoint> a = livePoint(position);
    std::optional<InsertionPoint> b = livePoint(other);
    // A position of another view, or of text gone, has no order here.
    if (!a || !b || !m_document)
        return UIComparisonResult::kSame;
    if (a->isSameAs(*b))
        return UIComparisonResult::kSame;
    if (a->paragraph.get() == b->paragraph.get()) {
        // Within one block the index decides. Points in different blocks of a paragraph are
        // ordered by the paragraph, and points in different paragraphs by the document.
        if (a->block.get() == b->block.get())
            return a->uiBlockIndex < b->uiBlockIndex ? UIComparisonResult::kAscending : UIComparisonResult::kDescending;
        const int order = a->paragraph->compareInsertionPoint(*a, *b);
        return order < 0 ? UIComparisonResult::kAscending
            : order > 0  ? UIComparisonResult::kDescending
                         : UIComparisonResult::kSame;
    }
    // The sign gives the order in the document: below zero when a's paragraph comes first.
    const int order = m_document->documentObject(a->paragraph, b->paragraph);
    return order < 0 ? UIComparisonResult::kAscending
        : order > 0  ? UIComparisonResult::kDescending
                     : UIComparisonResult::kSame;
}

long DocumentView::offsetFromPosition(UITextPosition* from, UITextPosition* to)
{
    std::optional<InsertionPoint> a = livePoint(from);
    std::optional<InsertionPoint> b = livePoint(to);
    if (!a || !b)
        return 0;
    // Both indices are widened to a signed type before the subtraction, so going from 9 to 4 gives
    // -5 and does not wrap.
    if (a->paragraph.get() == b->paragraph.get())
        return long(b->paragraph->charIndexOfInsertionPoint(*b)) - long(a->paragraph->charIndexOfInsertionPoint(*a));
    // Across paragraphs: the steps between them, negative when to is first.
    const bool before = comparePosition(to, from) == UIComparisonResult::kAscending;
    // The count is taken over an ordered range, earlier point first; the sign is put back on the
    // result.
    const SelectionRange range = before ? SelectionRange(*b, *a) : SelectionRange(*a, *b);
    if (!m_document)
        return 0;
    const long count = long(m_document->charactersInSelectionRange(range));
    // At least one step either way, since zero would say that two points in different paragraphs
    // are the same place.
    return before ? -std::max(count, 1L) : std::max(count, 1L);
}

// Uses the point's coordinates as they stand, so callers bring them up to date first. The bar lies
// just left of the point: x 100 gives 98 to 100. A point with no line gets the paragraph's default
// height.
GraphicsRect DocumentView::caretRectForInsertionPoint(const InsertionPoint& ip)
{
    if (!ip.paragraph || !ip.block)
        return {};
    const Line* line = ip.paragraph->getLineFromBlock(ip.block, ip.uiBlockIndex);
    const double height = line ? line->height : ip.paragraph->defaultLineHeight();
    return { ip.pt.x - 2, ip.pt.y, 2, height };
}

GraphicsRect DocumentView::caretRectForPosition(UITextPosition* position)
{
    std::optional<InsertionPoint> ip = livePoint(position);
    if (!ip)
        return {};
    if (DocumentObjectContainer* c = containerOf(*ip))
        c->updateInsertionPointPosition(*ip);
    return caretRectForInsertionPoint(*ip);
}

GraphicsRect DocumentView::firstRectForRange(UITextRange* range)
{
    auto* r = dynamic_cast<UITextInputSelectionRange*>(range);
    if (!r)
        return {};
    std::optional<InsertionPoint> start = livePoint(&r->startPoint());
    std::optional<InsertionPoint> end = livePoint(&r->endPoint());
    if (!start || !end)
        return {};
    const Line* line = end->paragraph->getLineFromBlock(end->block, end->uiBlockIndex);
    if (DocumentObjectContainer* c = containerOf(*start))
        c->updateInsertionPointPosition(*start);
    if (DocumentObjectContainer* c = containerOf(*end))
        c->updateInsertionPointPosition(*end);
    const double height = line ? line->height : end->paragraph->defaultLineHeight();
    // Not normalised: a range ending left of its start has a negative width.
    return { start->pt.x, start->pt.y, end->pt.x - start->pt.x, end->pt.y - start->pt.y + height };
}

// ---- Up and down ----

bool DocumentView::moveInsertionPointUp(InsertionPoint& ip)
{
    if (!m_document || !livePoint(ip))
        return false;
    if (DocumentObjectContainer* c = containerOf(ip))
        c->updateInsertionPointPosition(ip);
    const InsertionPoint from = ip;
    const double x = lastPointTouched.x;
    for (int probe = 1; probe <= 101; ++probe) {
        const double y = from.pt.y - probe;
        if (y < 0)
            break;
        // Each try starts again from the original point, so a rejected answer does not affect the
        // next.
        InsertionPoint at = from;
        m_document->updateInsertionPoint(at, LayoutPoint { x, y });
        // The answer must be strictly higher. A hit that lands elsewhere on the same line would
        // otherwise count as a move up.
        if (livePoint(at) && !at.isSameAs(from) && at.pt.y < from.pt.y) {
            ip = at;
            return true;
        }
    }
    return false;
}

bool DocumentView::moveInsertionPointDown(InsertionPoint& ip)
{
    if (!m_document || !livePoint(ip))
        return false;
    if (DocumentObjectContainer* c = containerOf(ip))
        c->updateInsertionPointPosition(ip);
    const InsertionPoint from = ip;
    // The search starts at the caret's bottom edge: with the point at y 40 and a height of 14, the
    // tries run from 54 to 154, or stop at the document's end.
    const double height = caretRectForInsertionPoint(from).height;
    const double x = lastPointTouched.x;
    for (int probe = 0; probe <= 100; ++probe) {
        const double y = from.pt.y + height + probe;
        if (y >= m_document->height())
            break;
        InsertionPoint at = from;
        m_document->updateInsertionPoint(at, LayoutPoint { x, y });
        if (livePoint(at) && !at.isSameAs(from) && at.pt.y > from.pt.y) {
            ip = at;
            return true;
        }
    }
    return false;
}

// ---- The tokenizer ----

RefPtr<UITextPosition> DocumentView::positionFromPositionToBoundary(
    UITextPosition* position, int granularity, int direction)
{
    std::optional<InsertionPoint> found = livePoint(position);
    if (!found || !m_document)
        return nullptr;
    // ip is the copy that moves, while paragraph and container stay those of the starting point.
    // The cases below look for neighbours from there.
    InsertionPoint ip = *found;
    Paragraph& paragraph = *ip.paragraph;
    DocumentObjectContainer* container = containerOf(ip);
    if (!container)
        return nullptr;
    // Right counts as forward and left as backward. Up and down are neither, so cases that test
    // these two flags leave the point where it is.
    const bool forward = direction == kUITextStorageDirectionForward || direction == kUITextLayoutDirectionRight;
    const bool backward = direction == kUITextStorageDirectionBackward || direction == kUITextLayoutDirectionLeft;
    switch (granularity) {
    case kUITextGranularityCharacter:
        // One character's move (none fits in a layout direction up or down).
        if (forward)
            container->moveForwards(ip);
        else if (backward)
            container->moveBackwards(ip);
        break;
    case kUITextGranularityWord:
        if (direction == kUITextStorageDirectionBackward) {
            // With no boundary left in this paragraph, the search goes on at the end of the
            // previous one. If the neighbour is not a paragraph, a table for instance, the point
            // stays put.
            if (!paragraph.moveInsertionPointToPreviousWordBoundary(ip)) {
                if (auto* previous = DynamicCast<Paragraph>(container->previousDocumentObject(&paragraph))) {
                    previous->moveInsertionPointToEnd(ip);
                    previous->moveToEndOfPreviousWord(ip);
                }
            }
        } else if (direction == kUITextStorageDirectionForward) {
            if (!paragraph.moveInsertionPointToNextWordBoundary(ip)) {
                if (auto* next = DynamicCast<Paragraph>(container->nextDocumentObject(&paragraph)))
                    next->moveInsertionPointToStart(ip);
            }
        }
        break;
    case kUITextGranularitySentence:
        return nullptr;
    case kUITextGranularityParagraph:
        // Forward goes to the start of the next paragraph, or to the end of this one when no
        // paragraph follows. Any other direction is treated as backward.
        if (direction == kUITextStorageDirectionForward) {
            if (auto* next = DynamicCast<Paragraph>(container->nextDocumentObject(&paragraph)))
                next->moveInsertionPointToStart(ip);
            else
                paragraph.moveInsertionPointToEnd(ip);
        } else {
            if (auto* previous = DynamicCast<Paragraph>(container->previousDocumentObject(&paragraph)))
                previous->moveInsertionPointToEnd(ip);
            else
                paragraph.moveInsertionPointToStart(ip);
        }
        break;
    case kUITextGranularityLine: {
        if (direction == kUITextLayoutDirectionUp || direction == kUITextLayoutDirectionDown) {
            if (direction == kUITextLayoutDirectionUp)
                moveInsertionPointUp(ip);
            else
                moveInsertionPointDown(ip);
            break;
        }
        const Line* line = paragraph.getLineFromBlock(ip.block, ip.uiBlockIndex);
        // The line's first and last blocks must still belong to the paragraph, or its stored
        // indices mean nothing. If they do not, the point is returned unmoved.
        if (!line || !line->startBlock || !line->endBlock || paragraph.blockIndex(line->startBlock) < 0
            || paragraph.blockIndex(line->endBlock) < 0)
            break;
        if (backward) {
            ip.block = line->startBlock;
            ip.uiBlockIndex = line->uiStartIndexWithinBlock;
            container->updateInsertionPointPosition(ip);
            lastPointTouched.x = ip.pt.x;
        } else if (forward) {
            // The end of a line is found in three ways: the last line ends where the paragraph
            // does, a hard break has its own block and index, and a wrapped line is searched by x.
            const bool last = !paragraph.lines().empty() && paragraph.lines().back().get() == line;
            if (last) {
                paragraph.moveInsertionPointToEnd(ip);
            } else if (line->endsWithHardBreak) {
                ip.block = line->endBlock;
                ip.uiBlockIndex = line->uiEndIndexWithinBlock;
            } else {
                container->insertionPoint(ip, *line, 100000);
                // Before the space the line was broken after.
                if (line->endsWithWhitespace())
                    container->moveBackwards(ip);
            }
            container->updateInsertionPointPosition(ip);
            lastPointTouched.x = ip.pt.x;
        }
        break;
    }
    case kUITextGranularityDocument:
        if (forward)
            m_document->moveInsertionPointToEnd(ip);
        else if (backward)
            m_document->moveInsertionPointToStart(ip);
        break;
    default:
        return nullptr;
    }
    // The moves above are not trusted to end in a usable place: a point that fails the check gives
    // null.
    if (!livePoint(ip))
        return nullptr;
    if (DocumentObjectContainer* c = containerOf(ip))
        c->updateInsertionPointPosition(ip);
    return UITextInputInsertionPoint::Create(ip, this);
}

// A point is at a boundary when looking for that boundary leads back to the same point. At the
// start of a line, going backward by line changes nothing, so the answer is true. A search that
// returns null gives false.
bool DocumentView::isPositionAtBoundary(UITextPosition* position, int granularity, int direction)
{
    auto* point = dynamic_cast<UITextInputInsertionPoint*>(position);
    RefPtr<UITextPosition> to = positionFromPositionToBoundary(position, granularity, direction);
    auto* other = dynamic_cast<UITextInputInsertionPoint*>(to.get());
    return point && other && point->isSameAs(*other);
}

bool DocumentView::isPositionWithinTextUnit(UITextPosition* position, int granularity, int direction)
{
    if (granularity != kUITextGranularityWord)
        return true;
    std::optional<InsertionPoint> ip = livePoint(position);
    if (!ip)
        return false;
    // A point at the end of a word has no more of that word ahead, so it is outside it going
    // forward; backward mirrors this at the word's start.
    if (direction == kUITextStorageDirectionForward)
        return !ip->paragraph->insertionPointIsAtEndOfWord(*ip);
    if (direction == kUITextStorageDirectionBackward)
        return !ip->paragraph->insertionPointIsAtStartOfWord(*ip);
    return true;
}

RefPtr<UITextRange> DocumentView::rangeEnclosingPosition(UITextPosition* position, int granularity, int direction)
{
    std::optional<InsertionPoint> ip = livePoint(position);
    if (!ip)
        return nullptr;
    SelectionRange range;
    switch (granularity) {
    case kUITextGranularityWord:
        // The same test as isPositionWithinTextUnit: on the far edge in the given direction there
        // is no word to enclose.
        if (direction == kUITextStorageDirectionForward && ip->paragraph->insertionPointIsAtEndOfWord(*ip))
            return nullptr;
        if (direction == kUITextStorageDirectionBackward && ip->paragraph->insertionPointIsAtStartOfWord(*ip))
            return nullptr;
        selectRange(*ip, range);
        break;
    case kUITextGranularityParagraph:
        range.ipstart = *ip, range.ipend = *ip;
        ip->paragraph->moveInsertionPointToStart(range.ipstart);
        ip->paragraph->moveInsertionPointToEnd(range.ipend);
        break;
    case kUITextGranularityLine: {
        RefPtr<UITextPosition> at = UITextInputInsertionPoint::Create(*ip, this);
        // 1 is the platform's backward storage direction and 0 its forward one, so from is the
        // start of the line and to its end.
        RefPtr<UITextPosition> from = positionFromPositionToBoundary(at.get(), kUITextGranularityLine, 1);
        RefPtr<UITextPosition> to = positionFromPositionToBoundary(at.get(), kUITextGranularityLine, 0);
        return from && to ? textRangeFromPosition(from.get(), to.get()) : nullptr;
    }
    case kUITextGranularityDocument:
        if (!m_document)
            return nullptr;
        m_document->moveInsertionPointToStart(range.ipstart);
        m_document->moveInsertionPointToEnd(range.ipend);
        break;
    default:
        return nullptr;
    }
    if (!livePoint(range.ipstart) || !livePoint(range.ipend))
        return nullptr;
    return UITextInputSelectionRange::Create(range, this);
}

} // namespace kelmo
