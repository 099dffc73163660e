// Spell checking and search across a container's children: paragraphs
// search and check themselves; a table is searched cell by cell in place.

#include "App/Classes/WordProcessor/DocumentObjectContainer.h"

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"

#include "Platform/Foundation/Locale.h"
#include "Platform/Text/Spelling/SpellChecker.h"

#include <algorithm>

namespace kelmo::wp {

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
    m_givenTextChecker = std::move(checker);
}

void DocumentObjectContainer::spellCheck()
{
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

void DocumentObjectContainer::updateSpellErrorPositionsForParagraph(Paragraph& paragraph)
{
    // Without lines there is no view point to give.
    if (paragraph.lines().empty())
        return;
    for (Paragraph::SpellingError& error : paragraph.spellingErrors) {
        SelectionRange range = paragraph.selectionRangeOfSpellingError(error);
        updateInsertionPointPosition(range.ipstart);
        updateInsertionPointPosition(range.ipend);
        error.startPoint = range.ipstart.pt;
        error.endPoint = range.ipend.pt;
    }
}

std::vector<std::u16string> DocumentObjectContainer::guessesForErrorRange(
    const SelectionRange& range, Paragraph& paragraph)
{
    SpellChecker* checker = currentTextChecker(false);
    if (!checker)
        return {};
    const std::u16string text = paragraph.textFromDocumentObject();
    const uint32_t a = paragraph.charIndexOfInsertionPoint(range.ipstart);
    const uint32_t b = paragraph.charIndexOfInsertionPoint(range.ipend);
    // An end the edits moved before the start gives no word to guess for.
    if (b <= a || b > text.size())
        return {};
    return checker->GuessesForWordRange(text, { a, b - a });
}

bool DocumentObjectContainer::searchTable(Table& table, std::u16string_view text, bool forward, InsertionPoint& ip,
    SelectionRange& range, bool caseSensitive, bool wholeWord)
{
    const std::vector<TableCell*> cells = table.cells();
    if (cells.empty())
        return false;
    int64_t k = forward ? 0 : static_cast<int64_t>(cells.size()) - 1;
    if (TableCell* holding = table.cellFromInsertionPoint(ip)) {
        const auto at = std::find(cells.begin(), cells.end(), holding);
        if (at != cells.end())
            k = at - cells.begin();
    }
    for (; k >= 0 && k < static_cast<int64_t>(cells.size()); k += forward ? 1 : -1) {
        if (cells[static_cast<size_t>(k)]->searchText(text, forward, ip, range, caseSensitive, wholeWord))
            return true;
    }
    return false;
}

bool DocumentObjectContainer::searchText(std::u16string_view text, bool forward, InsertionPoint& ip,
    SelectionRange& range, bool caseSensitive, bool wholeWord)
{
    const int64_t count = static_cast<int64_t>(objectCount());
    if (text.empty() || count == 0)
        return false;
    int64_t d = -1;
    if (DocumentObject* holding = ip.paragraph ? immediateChildDocumentObject(ip.paragraph) : nullptr) {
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
        if (i != d || outside) {
            if (paragraph)
                forward ? paragraph->moveInsertionPointToStart(ip) : paragraph->moveInsertionPointToEnd(ip);
            else if (table)
                forward ? table->moveInsertionPointToStart(ip) : table->moveInsertionPointToEnd(ip);
        }
        if ((paragraph && paragraph->searchText(text, forward, ip, range, caseSensitive, wholeWord))
            || (table && searchTable(*table, text, forward, ip, range, caseSensitive, wholeWord))) {
            m_lastSearchChild = i;
            return true;
        }
    }
    return false;
}

} // namespace kelmo::wp
