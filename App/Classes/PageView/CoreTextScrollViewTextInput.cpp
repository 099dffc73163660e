// CoreTextScrollView as the text-input responder: positions and ranges,
// marked text, moves by offset, direction and boundary, rectangles and the
// position under a point.

#include "App/Classes/PageView/CoreTextScrollView.h"

#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Platform/UI/UIMenuController.h"

#include <algorithm>
#include <climits>

namespace kelmo {

namespace {

// Marks a caret location as not given; setMarkedText tests for it before moving the caret.
constexpr size_t kNotFoundLocation = SIZE_MAX;

// The cast gives null both for a null pointer and for a position of another class, so callers have
// one test to make before using the result.
const CoreTextPosition* Cast(UITextPosition* position)
{
    return dynamic_cast<const CoreTextPosition*>(position);
}

const CoreTextRange* Cast(UITextRange* range)
{
    return dynamic_cast<const CoreTextRange*>(range);
}

int32_t ClampMove(long offset)
{
    // The lower bound is INT32_MIN + 1 because callers negate the result for moves to the left and
    // up. An offset of -2147483648 becomes -2147483647, whose negative still fits in int32_t;
    // INT32_MIN itself could not be negated.
    return static_cast<int32_t>(std::clamp<long>(offset, INT32_MIN + 1, INT32_MAX));
}

bool Forward(int direction)
{
    return direction == kUITextStorageDirectionForward;
}

bool Backward(int direction)
{
    return direction == kUITextStorageDirectionBackward;
}

} // namespace

bool CoreTextScrollView::hasText()
{
    // The final mark counts as a glyph, so a length of 1 still means there is no text.
    return m_documentInfo && m_documentInfo->document().GetGlyphLength() > 1;
}

void CoreTextScrollView::insertText(const std::u16string& text)
{
    if (!m_documentInfo || readOnly)
        return;
    // Marked text is provisional: it is deleted from the document before the final text goes in,
    // otherwise both would remain.
    if (m_rangeOfMarkedText) {
        setMarkedText(u"", kNotFoundLocation, 0);
        unmarkText();
    }
    insertTextAtCurrentInsertionPoint(text);
    m_hasValidLastEventPosition = false;
}

void CoreTextScrollView::deleteBackward()
{
    deleteBackwardFromInsertionPoint();
}

std::u16string CoreTextScrollView::textInRange(UITextRange* range)
{
    const CoreTextRange* r = Cast(range);
    if (!m_documentInfo || !r)
        return {};
    std::u16string text(m_documentInfo->textFromSelection(*r->GetDocumentRange())->View());
    // Paragraph ends are handed out as line feeds. The swap is one character for one, so lengths
    // and offsets in the returned text still match the range.
    std::replace(text.begin(), text.end(), u'\r', u'\n');
    return text;
}

void CoreTextScrollView::replaceRange(UITextRange* range, const std::u16string& text)
{
    if (const CoreTextRange* r = Cast(range))
        ReplaceTextInRange(*r->GetDocumentRange(), text);
}

RefPtr<UITextRange> CoreTextScrollView::selectedTextRange()
{
    if (!m_documentInfo)
        return nullptr;
    return CoreTextRange::initWithDocumentRange(m_documentInfo->GetSelectionRange());
}

void CoreTextScrollView::setSelectedTextRange(UITextRange* range)
{
    // A null range or one of another class leaves the selection as it was.
    const CoreTextRange* r = Cast(range);
    if (!r)
        return;
    doSetSelectedTextRange(*r, true);
    SetUndoBoundary();
}

RefPtr<UITextRange> CoreTextScrollView::markedTextRange()
{
    return m_rangeOfMarkedText;
}

// Replaces the current marked text with the new text, or starts marking at the insertion point or
// selection start when nothing is marked yet. Empty text removes the marked text and ends the
// marking. The steps run in a fixed order: delete the old text, insert the new, place the caret,
// then set the range's end again from its start.
void CoreTextScrollView::setMarkedText(const std::u16string& text, size_t location, size_t)
{
    if (!m_documentInfo || readOnly)
        return;
    DocumentInfo& info = *m_documentInfo;
    const DocumentRange& selection = info.GetSelectionRange();
    // Cloned before any edit, since the deletion and insertion below change the document and the
    // insertion point. For a first marking this is where the marked range will start.
    Ref<DocumentPosition> anchor = selection.IsEmpty() ? info.insertionPoint().Clone() : selection.GetStart()->Clone();
    RefPtr<CoreTextRange> marked = m_rangeOfMarkedText;
    if (marked) {
        deleteContentInRange(*marked->GetDocumentRange());
        // Puts the insertion point back where the old marked text began, so that the new text
        // takes its place.
        info.setInsertionPoint(marked->startPosition().position());
    }
    if (!text.empty())
        insertTextAtCurrentInsertionPoint(text);
    if (marked) {
        // The old end belongs to text that was just deleted, so the range is collapsed onto its
        // start, the one end that is still meaningful.
        marked->endPosition().fromCoreTextPosition(marked->startPosition());
        Ref<DocumentPosition> caret = marked->startPosition().documentPosition();
        // The location counts from the start of the marked text and is held to its length: with
        // three characters, a location of 5 puts the caret after the third. Without a location the
        // caret goes to the start of the marked text.
        if (location != kNotFoundLocation)
            caret->Move(ClampMove(long(std::min<size_t>(location, text.size()))));
        info.setInsertionPoint(*caret);
        updateCursorPosition();
    } else {
        // A range of no length at the anchor; its end is moved over the inserted text below.
        marked = CoreTextRange::initWithDocumentRange(*DocumentRange::Create(*anchor, *anchor));
    }
    if (text.empty()) {
        m_rangeOfMarkedText = nullptr;
    } else {
        marked->endPosition().fromCoreTextPosition(marked->startPosition());
        Ref<DocumentPosition> end = marked->endPosition().documentPosition();
        // The end is derived from the start and the text length. With a start at offset 10 and
        // three characters inserted, the range runs from 10 to 13.
        end->Move(ClampMove(long(text.size())));
        marked->endPosition().fromDocumentPosition(*end);
        m_rangeOfMarkedText = marked;
    }
    m_markedTextString = text;
}

// Forgets the marking only; the characters stay in the document as ordinary text.
void CoreTextScrollView::unmarkText()
{
    if (!m_rangeOfMarkedText)
        return;
    m_markedTextString.clear();
    m_rangeOfMarkedText = nullptr;
}

RefPtr<UITextPosition> CoreTextScrollView::beginningOfDocument()
{
    if (!m_documentInfo)
        return nullptr;
    RefPtr<DocumentPosition> start = m_documentInfo->document().GetStartPosition();
    return start ? RefPtr<UITextPosition>(makePosition(*start)) : nullptr;
}

RefPtr<UITextPosition> CoreTextScrollView::endOfDocument()
{
    if (!m_documentInfo)
        return nullptr;
    RefPtr<DocumentPosition> end = m_documentInfo->document().GetStartPosition();
    if (!end)
        return nullptr;
    end->MoveToEnd();
    return makePosition(*end);
}

RefPtr<UITextRange> CoreTextScrollView::textRangeFromPosition(UITextPosition* from, UITextPosition* to)
{
    const CoreTextPosition* a = Cast(from);
    const CoreTextPosition* b = Cast(to);
    if (!a || !b)
        return nullptr;
    // The two ends are passed on in the order given; nothing here sorts them.
    return CoreTextRange::initWithDocumentRange(*DocumentRange::Create(a->position(), b->position()));
}

// Moves by offset and holds the result between 0 and the last glyph, so an offset that is too
// large gives the nearest valid position and not null. Null is returned only without a document or
// a usable position.
RefPtr<UITextPosition> CoreTextScrollView::positionFromPosition(UITextPosition* position, long offset)
{
    const CoreTextPosition* p = Cast(position);
    if (!p || !m_documentInfo)
        return nullptr;
    Ref<DocumentPosition> moved = p->documentPosition();
    moved->Move(ClampMove(offset));
    if (moved->GetGlyphOffset() < 0)
        moved->MoveTo(0);
    // Past the end stops at the last glyph, the final mark.
    const int64_t G = m_documentInfo->document().GetGlyphLength();
    // With 10 glyphs, a move of 5 from offset 7 reaches 12 and is brought back to 9. The maximum
    // with 0 covers a length of 0, where G - 1 would be negative.
    if (moved->GetGlyphOffset() >= G) {
        moved->MoveToStart();
        moved->MoveTo(static_cast<uint32_t>(std::max<int64_t>(0, G - 1)));
    }
    return makePosition(*moved);
}

// Besides returning the new position, this changes view state: it sets the line and page
// preferences in the document info, hides a visible menu and, for left and right, records the
// point reached. A direction outside the four layout directions gives the position back unmoved.
RefPtr<UITextPosition> CoreTextScrollView::positionFromPositionInDirection(
    UITextPosition* position, int direction, long offset)
{
    const CoreTextPosition* p = Cast(position);
    if (!p || !m_documentInfo)
        return nullptr;
    DocumentInfo& info = *m_documentInfo;
    Ref<DocumentPosition> moved = p->documentPosition();
    const int32_t by = ClampMove(offset);
    const int64_t last = std::max<int64_t>(0, int64_t(info.document().GetGlyphLength()) - 1);
    auto flags = [&] {
        info.setFavoursStartOfLine(true);
        info.SetFavourEarlierPage(false);
    };
    switch (direction) {
    case kUITextLayoutDirectionRight:
        if (!moved->IsAtEndOfDocument()) {
            moved->Move(by);
            // The end of a table row is not a place for the caret to rest, so the move goes one
            // further in the same direction. The check against the last glyph comes afterwards and
            // so covers this extra step too.
            if (moved->IsAtEndOfRow())
                moved->Move(1);
            if (moved->GetGlyphOffset() > last)
                moved->MoveTo(static_cast<uint32_t>(last));
        }
        flags();
        DocumentLayoutHelper::updateDocumentPositionTableLevel(*moved);
        // The x recorded here is what later moves up and down aim for.
        m_lastTouchedPoint = info.pointFromDocumentPosition(*moved, false, false);
        break;
    case kUITextLayoutDirectionLeft:
        moved->Move(-by);
        if (moved->GetGlyphOffset() < 0)
            moved->MoveTo(0);
        // The test for an offset above 0 ensures that the extra step back cannot leave the
        // document.
        if (moved->GetGlyphOffset() > 0 && moved->IsAtEndOfRow())
            moved->Move(-1);
        flags();
        DocumentLayoutHelper::updateDocumentPositionTableLevel(*moved);
        m_lastTouchedPoint = info.pointFromDocumentPosition(*moved, false, false);
        break;
    case kUITextLayoutDirectionUp:
    case kUITextLayoutDirectionDown:
        flags();
        // Only the x of the last recorded point is used, and it is not updated here. Going down
        // from x 200 through a line that ends at 50 therefore still aims for 200 on the line after
        // it. Up is passed as a negative count: an offset of 1 becomes -1.
        DocumentLayoutHelper::moveDocumentPosition(
            *moved, direction == kUITextLayoutDirectionUp ? -by : by, m_lastTouchedPoint.x, info);
        DocumentLayoutHelper::updateDocumentPositionTableLevel(*moved);
        break;
    default:
        break;
    }
    UIMenuController& menu = UIMenuController::sharedMenuController();
    if (menu.isMenuVisible())
        menu.setMenuVisible(false, false);
    return makePosition(*moved);
}

UIComparisonResult CoreTextScrollView::comparePosition(UITextPosition* position, UITextPosition* other)
{
    const CoreTextPosition* a = Cast(position);
    const CoreTextPosition* b = Cast(other);
    // Besides one and the same object, this covers positions that are null or of another class:
    // with nothing to compare, they count as the same.
    if (a == b || !a || !b)
        return UIComparisonResult::kSame;
    const int64_t d = a->position().Compare(b->position());
    return d == 0 ? UIComparisonResult::kSame
        : d > 0   ? UIComparisonResult::kAscending
                  : UIComparisonResult::kDescending;
}

long CoreTextScrollView::offsetFromPosition(UITextPosition* from, UITextPosition* to)
{
    const CoreTextPosition* a = Cast(from);
    const CoreTextPosition* b = Cast(to);
    return a && b ? long(a->position().GetCharacterOffset(b->position())) : 0;
}

// Right and down mean the end of the range, left and up its start. This goes by document order
// alone, without looking at the layout. Any other direction gives the beginning of the document.
RefPtr<UITextPosition> CoreTextScrollView::positionWithinRangeFarthestInDirection(UITextRange* range, int direction)
{
    const CoreTextRange* r = Cast(range);
    if (!r)
        return nullptr;
    if (direction == kUITextLayoutDirectionRight || direction == kUITextLayoutDirectionDown)
        return makePosition(r->endPosition().position());
    if (direction == kUITextLayoutDirectionLeft || direction == kUITextLayoutDirectionUp)
        return makePosition(r->startPosition().position());
    return beginningOfDocument();
}

GraphicsRect CoreTextScrollView::caretRectForPosition(UITextPosition* position)
{
    const CoreTextPosition* p = Cast(position);
    if (!p)
        return {};
    GraphicsRect r = cursorController().GetCursorRect(p->position());
    // An empty rectangle is returned unshifted, so that it does not take on an x that looks like a
    // real place.
    if (r.width == 0 && r.height == 0)
        return r;
    // Where the caret view stands: its bar, the middle of the rectangle, on
    // the caret's x.
    r.x += pageViewsOffset() - CursorController::kWidth / 2;
    return r;
}

GraphicsRect CoreTextScrollView::firstRectForRange(UITextRange* range)
{
    const CoreTextRange* r = Cast(range);
    if (!r || !m_documentInfo)
        return {};
    DocumentInfo& info = *m_documentInfo;
    const DocumentPosition& start = r->startPosition().position();
    const DocumentPosition& end = r->endPosition().position();
    // The second argument decides which page wins when an offset lies on a page break. The start
    // takes the later page and the end the earlier one, so a range that ends exactly at a break is
    // not carried over to the next page.
    CoreTextPageInfo* startPage = info.pageContainingDocumentPosition(start.GetGlyphOffset(), false);
    CoreTextPageInfo* endPage = info.pageContainingDocumentPosition(end.GetGlyphOffset(), true);
    if (!startPage || !endPage)
        return {};
    const GraphicsPoint s = DocumentLayoutHelper::pointFromDocumentPosition(start, *startPage, true);
    const GraphicsPoint e = DocumentLayoutHelper::pointFromDocumentPosition(end, *endPage, false);
    const double h = DocumentLayoutHelper::lineHeightAtDocumentPosition(start, *startPage, true);
    // The points are in text units but yFromPage gives pixels, so the page top is converted before
    // it is added. The finished rectangle is turned into pixels as a whole, and only then is the
    // pixel offset of the page views added.
    const double top = PixelsToTextUnits(yFromPage(endPage->pageIndex));
    GraphicsRect rect = textRectToPixelRect({ s.x, s.y + top, e.x - s.x, h });
    rect.x += pageViewsOffset();
    return rect;
}

RefPtr<UITextPosition> CoreTextScrollView::closestPositionToPoint(GraphicsPoint point)
{
    CoreTextPageInfo* page = nullptr;
    RefPtr<DocumentPosition> position = positionAtContentPoint(point, &page);
    return position ? RefPtr<UITextPosition>(makePosition(*position)) : nullptr;
}

// Finds the document position nearest to a point in content pixels, or null when the point lies on
// no page. The caller's page pointer is optional and is written only once a page has been found,
// so it should be set to null beforehand.
RefPtr<DocumentPosition> CoreTextScrollView::positionAtContentPoint(GraphicsPoint point, CoreTextPageInfo** found)
{
    // NaN and infinite coordinates are turned away first, as no page index can be worked out from
    // them.
    if (!m_documentInfo || !std::isfinite(point.x) || !std::isfinite(point.y))
        return nullptr;
    const int64_t index = pageFromY(point.y);
    CoreTextPageInfo* page = index == kNotFound ? nullptr : m_documentInfo->pageInfoForPage(index);
    if (!page)
        return nullptr;
    if (found)
        *found = page;
    GraphicsPoint relative = GetPointRelativeToTopOfContainingPage(point);
    // Page x 0 is where the page views begin, as the caret's rectangle has it.
    relative.x -= pageViewsOffset();
    // The offset is taken off while the point is still in pixels; the conversion to text units
    // comes last. With an offset of 40, a relative x of 100 becomes 60 before it is converted.
    return m_documentInfo->closestPositionFromPoint(PixelPointToTextPoint(relative), *page);
}

int CoreTextScrollView::selectionAffinity()
{
    if (!m_documentInfo)
        return kUITextStorageDirectionForward;
    DocumentInfo& info = *m_documentInfo;
    const DocumentPosition& start = *info.GetSelectionRange().GetStart();
    // A position at the end of a line belongs with the text before it, hence backward. The
    // exception is an empty paragraph, where the line's end is also its start and there is no text
    // before it on that line.
    if (DocumentLayoutHelper::isPositionAtEndOfLine(start, info)
        && !(start.IsAtStartOfParagraph() && DocumentLayoutHelper::isLineEmptyAtDocumentPosition(start, info, true)))
        return kUITextStorageDirectionBackward;
    return kUITextStorageDirectionForward;
}

// ---- Tokenizer ----

RefPtr<UITextPosition> CoreTextScrollView::positionFromPositionToBoundary(
    UITextPosition* position, int granularity, int direction)
{
    const CoreTextPosition* p = Cast(position);
    if (!p || !m_documentInfo)
        return nullptr;
    DocumentInfo& info = *m_documentInfo;
    Ref<DocumentPosition> at = p->documentPosition();
    const bool sentences = granularity == kUITextGranularitySentence;
    auto atEnd = [&] { return sentences ? at->IsAtEndOfSentence() : at->IsAtEndOfWord(false); };
    auto atStart = [&] { return sentences ? at->IsAtStartOfSentence() : at->IsAtStartOfWord(false); };
    // Despite its name, this goes to the start of the word or sentence when passed true.
    auto moveToEnd = [&](bool toStart) {
        if (sentences)
            at->MoveToSentenceEnd(toStart);
        else
            at->MoveToWordEnd(toStart);
    };
    switch (granularity) {
    case kUITextGranularityWord:
    case kUITextGranularitySentence:
        if (Forward(direction)) {
            // From inside a word the move goes to its end; from an end it runs on to the start of
            // the next word. In "one two", offset 1 goes to 3, and 3 goes to 4. The loop steps
            // once before testing, to get off the present boundary, and stops at the document's
            // end when no further word follows.
            if (atEnd() && !at->IsAtEndOfDocument()) {
                do
                    at->Move(1);
                while (!atStart() && !at->IsAtEndOfDocument());
            } else {
                moveToEnd(false);
            }
        } else if (Backward(direction)) {
            // The mirror of the forward case: in "one two", offset 6 goes back to 4, the start of
            // the word, and 4 goes back to 3, the end of the word before.
            if (atStart() && !at->IsAtStartOfDocument()) {
                do
                    at->Move(-1);
                while (!atEnd() && !at->IsAtStartOfDocument());
            } else {
                moveToEnd(true);
            }
        }
        break;
    case kUITextGranularityParagraph:
        if (Backward(direction) || direction == kUITextLayoutDirectionLeft) {
            // Already at a paragraph's start, one step back enters the paragraph before, so
            // repeated calls go on through the document and do not stick.
            if (at->IsAtStartOfParagraph() && !at->IsAtStartOfDocument())
                at->Move(-1);
            at->MoveToParagraphEnd(true);
        } else if (Forward(direction) || direction == kUITextLayoutDirectionRight) {
            info.setFavoursStartOfLine(true);
            if (at->IsAtEndOfParagraph() && !at->IsAtEndOfDocument())
                at->Move(1);
            at->MoveToParagraphEnd(false);
        }
        break;
    case kUITextGranularityLine: {
        if (Backward(direction) || direction == kUITextLayoutDirectionLeft) {
            DocumentLayoutHelper::moveDocumentPositionToStartOfLine(*at, info);
            // Where a line wraps, one offset can stand both for the end of a line and for the
            // start of the next. The flag records which is meant: the start after this move, the
            // end after the move to the line's end. It has to be set before the point is computed
            // below.
            info.setFavoursStartOfLine(true);
        } else if (Forward(direction) || direction == kUITextLayoutDirectionRight) {
            DocumentLayoutHelper::moveDocumentPositionToEndOfLine(*at, info);
            info.setFavoursStartOfLine(false);
        }
        GraphicsPoint point = info.pointFromDocumentPosition(*at, false, false);
        // The page's top is added to turn a y within the page into one within the whole content.
        // If no page is found, the y stays as it is.
        if (CoreTextPageInfo* page
            = info.pageContainingDocumentPosition(at->GetGlyphOffset(), info.GetFavourEarlierPage()))
            point.y += yFromPage(page->pageIndex);
        m_lastTouchedPoint = point;
        break;
    }
    default:
        break;
    }
    return makePosition(*at);
}

// Tests for a boundary by making the move and checking whether the position stayed put. For lines
// and forward paragraph moves it therefore also changes the view state that
// positionFromPositionToBoundary writes.
bool CoreTextScrollView::isPositionAtBoundary(UITextPosition* position, int granularity, int direction)
{
    if (granularity == kUITextGranularityCharacter || granularity == kUITextGranularityDocument)
        return true;
    const CoreTextPosition* p = Cast(position);
    RefPtr<UITextPosition> moved = positionFromPositionToBoundary(position, granularity, direction);
    const CoreTextPosition* q = Cast(moved.get());
    return p && q && p->isSameAs(*q);
}

bool CoreTextScrollView::isPositionWithinTextUnit(UITextPosition* position, int granularity, int direction)
{
    const CoreTextPosition* p = Cast(position);
    if (!p)
        return false;
    const DocumentPosition& at = p->position();
    switch (granularity) {
    case kUITextGranularityWord:
        // False only at the edge that the direction points to. At offset 3 in "one two", the end
        // of the first word, forward gives false, while backward gives true.
        return !((Backward(direction) && at.IsAtStartOfWord(false)) || (Forward(direction) && at.IsAtEndOfWord(false)));
    case kUITextGranularityParagraph:
        return !((Backward(direction) && at.IsAtStartOfParagraph()) || (Forward(direction) && at.IsAtEndOfParagraph()));
    case kUITextGranularityDocument:
        return !((Backward(direction) && at.IsAtStartOfDocument()) || (Forward(direction) && at.IsAtEndOfDocument()));
    case kUITextGranularitySentence:
        KELMO_BASIC_ASSERT(!"NO");
        return true;
    default:
        return true;
    }
}

// Gives the word or sentence around the position, or null when the position is already at the edge
// in the given direction, as no unit lies ahead there. Every direction other than forward is
// treated as backward, and other granularities give null.
RefPtr<UITextRange> CoreTextScrollView::rangeEnclosingPosition(UITextPosition* position, int granularity, int direction)
{
    const CoreTextPosition* p = Cast(position);
    if (!p)
        return nullptr;
    const DocumentPosition& at = p->position();
    const bool forward = Forward(direction);
    if (granularity == kUITextGranularityWord) {
        if ((forward && (at.IsAtEndOfWord(true) || at.IsAtEndOfParagraph()))
            || (!forward && (at.IsAtStartOfWord(true) || at.IsAtStartOfParagraph())))
            return nullptr;
        RefPtr<DocumentRange> word = at.GetWordRange(forward, true);
        return word ? RefPtr<UITextRange>(CoreTextRange::initWithDocumentRange(*word)) : nullptr;
    }
    if (granularity == kUITextGranularitySentence) {
        if ((forward && (at.IsAtEndOfSentence() || at.IsAtEndOfParagraph()))
            || (!forward && (at.IsAtStartOfSentence() || at.IsAtStartOfParagraph())))
            return nullptr;
        // The sentence around the position: back to its start, on to its end.
        Ref<DocumentPosition> start = at.Clone();
        start->MoveToSentenceEnd(true);
        Ref<DocumentPosition> end = at.Clone();
        end->MoveToSentenceEnd(false);
        return CoreTextRange::initWithDocumentRange(*DocumentRange::Create(*start, *end));
    }
    return nullptr;
}

} // namespace kelmo
