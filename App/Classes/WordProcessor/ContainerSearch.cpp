// Spell checking and search across a container's children: paragraphs
// search and check themselves; a table is searched cell by cell in place.

#include "App/Classes/WordProcessor/DocumentObjectContainer.h"

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"

#include "Platform/Foundation/Locale.h"
#include "Platform/Text/Spelling/SpellChecker.h"

#include <algorithm>

namespace kelmo::wp {

// A checker given through setTextChecker wins over the shared one for the current language. With
// make false the result is null only until some call has set textChecker; after that the choice is
// made anew here as well.
SpellChecker* DocumentObjectContainer::currentTextChecker(bool make)
{
    // None before the first check: there is nothing to guess for yet.
    if (!textChecker && !make)
        return nullptr;
    // The language is read afresh each time: the locale may have changed.
    textChecker = m_givenTextChecker ? m_givenTextChecker.get() : &SpellChecker::ForLanguage(Locale::CurrentName());
    return textChecker;
}

void DocumentObjectContainer::setTextChecker(std::shared_ptr<SpellChecker> checker) noexcept
{
    // Only the owning pointer changes here. The raw textChecker is reassigned by the next
    // currentTextChecker call, so fetch the checker through that call and don't read the field. A
    // null checker goes back to the one for the locale's language.
    m_givenTextChecker = std::move(checker);
}

void DocumentObjectContainer::spellCheck()
{
    // With make true the result is never null, so it can be dereferenced. It is fetched once, so
    // the whole pass uses one language. Tables among the children are passed over.
    SpellChecker& checker = *currentTextChecker(true);
    for (const Ref<BaseChildObject>& child : objects()) {
        if (auto* paragraph = DynamicCast<Paragraph>(child.get())) {
            paragraph->spellCheckUsing(checker);
            updateSpellErrorPositionsForParagraph(*paragraph);
        }
    }
}

void DocumentObjectContainer::spellCheckParagraph(Paragraph& paragraph)
{
    paragraph.spellCheckUsing(*currentTextChecker(true));
    updateSpellErrorPositionsForParagraph(paragraph);
}

void DocumentObjectContainer::clearSpellingErrors()
{
    for (const Ref<BaseChildObject>& child : objects()) {
        if (auto* paragraph = DynamicCast<Paragraph>(child.get()))
            paragraph->clearSpellingErrors();
    }
}

// Stores view points in the paragraph's own error entries, so it has to run after the check that
// sets them. The early return leaves startPoint and endPoint as they were.
void DocumentObjectContainer::updateSpellErrorPositionsForParagraph(Paragraph& paragraph)
{
    // Without lines there is no view point to give.
    if (paragraph.lines().empty())
        return;
    for (Paragraph::SpellingError& error : paragraph.spellingErrors) {
        SelectionRange range = paragraph.selectionRangeOfSpellingError(error);
        // Both ends must be updated before their pt is copied into the error below.
        updateInsertionPointPosition(range.ipstart);
        updateInsertionPointPosition(range.ipend);
        error.startPoint = range.ipstart.pt;
        error.endPoint = range.ipend.pt;
    }
}

std::vector<std::u16string> DocumentObjectContainer::guessesForErrorRange(
    const SelectionRange& range, Paragraph& paragraph)
{
    // Asking for guesses doesn't start a checker: before the first check the answer is an empty
    // list.
    SpellChecker* checker = currentTextChecker(false);
    if (!checker)
        return {};
    const std::u16string text = paragraph.textFromDocumentObject();
    const uint32_t a = paragraph.charIndexOfInsertionPoint(range.ipstart);
    const uint32_t b = paragraph.charIndexOfInsertionPoint(range.ipend);
    // An end the edits moved before the start gives no word to guess for.
    if (b <= a || b > text.size())
        return {};
    // The checker takes a start and a length: a = 4 and b = 9 give { 4, 5 }. b is exclusive, so it
    // may equal the text's size.
    return checker->GuessesForWordRange(text, { a, b - a });
}

// Starts in the row holding the point and goes on row by row to the table's end in the search
// direction, without wrapping. ip and range pass through to the row, which does the work of
// entering cells.
bool Table::searchText(std::u16string_view text, bool forward, InsertionPoint& ip, SelectionRange& range,
    bool caseSensitive, bool wholeWord)
{
    const int64_t count = static_cast<int64_t>(objectCount());
    if (count == 0)
        return false;
    // The index is signed so that a backward search can step to -1 and end the loop.
    int64_t r = forward ? 0 : count - 1;
    if (TableCell* holding = cellFromInsertionPoint(ip)) {
        // A cell's parent is its row. When that row isn't one of this table's, the search keeps
        // the edge row chosen above.
        const int64_t at = indexOfObject(holding->parent());
        if (at >= 0)
            r = at;
    }
    for (; r >= 0 && r < count; r += forward ? 1 : -1) {
        TableRow* row = rowAtIndex(r);
        if (row && row->searchText(text, forward, ip, range, caseSensitive, wholeWord))
            return true;
    }
    return false;
}

bool TableRow::searchText(std::u16string_view text, bool forward, InsertionPoint& ip, SelectionRange& range,
    bool caseSensitive, bool wholeWord)
{
    const int64_t count = static_cast<int64_t>(objectCount());
    if (count == 0)
        return false;
    // The cell holding the point, a nested table's point included.
    Table* owner = table();
    TableCell* holding = owner ? owner->cellFromInsertionPoint(ip) : nullptr;
    // Worked out once, before the loop moves ip. In a row reached after the holding row it is -1,
    // as the point still lies in another row.
    const int64_t at = holding ? indexOfObject(holding) : -1;
    // Going backward through 4 cells with at = -1, c runs 3, 2, 1, 0; with at = 2 it runs 2, 1, 0.
    int64_t c = at >= 0 ? at : forward ? 0 : count - 1;
    for (; c >= 0 && c < count; c += forward ? 1 : -1) {
        TableCell* cell = cellAtIndex(c);
        if (!cell)
            continue;
        // The holding cell keeps its point, so a repeated search resumes from there. When at is -1
        // no cell matches it and each one with children is entered at its edge. An empty cell has
        // no edge child to move the point to.
        if (c != at && cell->objectCount() > 0) {
            // Every other cell is searched from its edge.
            BaseChildObject* edge = cell->objectAtIndex(forward ? 0 : cell->objectCount() - 1);
            if (auto* paragraph = DynamicCast<Paragraph>(edge))
                forward ? paragraph->moveInsertionPointToStart(ip) : paragraph->moveInsertionPointToEnd(ip);
            else if (auto* nested = DynamicCast<Table>(edge))
                forward ? nested->moveInsertionPointToStart(ip) : nested->moveInsertionPointToEnd(ip);
        }
        if (cell->searchText(text, forward, ip, range, caseSensitive, wholeWord))
            return true;
    }
    return false;
}

// Searches from the child holding the point to the end in the given direction, without wrapping:
// with 3 children and the point in child 1, a forward search tries 1 and 2, never 0. On a miss ip
// may have been moved along the way, so a caller that needs the old point must keep a copy.
bool DocumentObjectContainer::searchText(std::u16string_view text, bool forward, InsertionPoint& ip,
    SelectionRange& range, bool caseSensitive, bool wholeWord)
{
    const int64_t count = static_cast<int64_t>(objectCount());
    if (text.empty() || count == 0)
        return false;
    int64_t d = -1;
    // For a paragraph inside a table cell this climbs to the table that is a direct child here.
    if (DocumentObject* holding = ip.paragraph ? immediateChildDocumentObject(ip.paragraph) : nullptr) {
        // The index of the last hit saves a scan, but edits may have shifted the children, so it
        // is used only if the same object still stands there.
        d = m_lastSearchChild >= 0 && objectAtIndex(m_lastSearchChild) == holding ? m_lastSearchChild
                                                                                  : indexOfObject(holding);
    }
    // A point outside the container enters it at its first child (its last
    // going backward), as every later child is entered.
    const bool outside = d < 0;
    if (outside)
        d = forward ? 0 : count - 1;
    for (int64_t i = d; i >= 0 && i < count; i += forward ? 1 : -1) {
        BaseChildObject* child = objectAtIndex(i);
        auto* paragraph = DynamicCast<Paragraph>(child);
        auto* table = DynamicCast<Table>(child);
        // The starting child is searched from the point itself, unless the point came from outside
        // and has no place in it yet.
        if (i != d || outside) {
            if (paragraph)
                forward ? paragraph->moveInsertionPointToStart(ip) : paragraph->moveInsertionPointToEnd(ip);
            else if (table)
                forward ? table->moveInsertionPointToStart(ip) : table->moveInsertionPointToEnd(ip);
        }
        if ((paragraph && paragraph->searchText(text, forward, ip, range, caseSensitive, wholeWord))
            || (table && table->searchText(text, forward, ip, range, caseSensitive, wholeWord))) {
            // Only a hit is remembered; a miss leaves the earlier index in place.
            m_lastSearchChild = i;
            return true;
        }
    }
    return false;
}

} // namespace kelmo::wp
