/*
 * Keeps a control's edits in two lists, newest at the back: record adds to or extends m_undo, and
 * didUndo and didRedo move one edit across once the caller has applied it. m_units counts the
 * stored text of both lists, so a move leaves it alone, while record, clear and trim adjust it.
 */
#include "Platform/UI/UITextUndoHistory.h"

namespace kelmo {

namespace {

size_t UnitsOf(const UITextUndoHistory::Edit& edit)
{
    return edit.removed.size() + edit.inserted.size();
}

bool IsTyping(const std::u16string& inserted)
{
    // One character (a surrogate pair is one), not a line end.
    return !inserted.empty() && inserted.size() <= 2 && inserted != u"\n";
}

} // namespace

void UITextUndoHistory::record(size_t at, std::u16string removed, std::u16string inserted)
{
    if (removed.empty() && inserted.empty())
        return;
    // The dropped redo edits must leave the count before trim weighs it.
    for (const Edit& each : m_redo)
        m_units -= UnitsOf(each);
    m_redo.clear();
    if (!m_undo.empty()) {
        Edit& last = m_undo.back();
        const size_t before = UnitsOf(last);
        bool merged = false;
        // Typing "a", "b", "\n" and "c" gives three edits, "ab", "\n" and "c": "\n" is not marked
        // typed, so nothing merges into it.
        if (removed.empty() && IsTyping(inserted) && last.typed && at == last.at + last.inserted.size()) {
            last.inserted += inserted; // typing on
            merged = true;
        } else if (inserted.empty() && last.inserted.empty() && at + removed.size() == last.at) {
            // Removing "c" at 2 and then "b" at 1 leaves one edit at 1 with "bc".
            last.at = at; // BackSpace on
            last.removed = removed + last.removed;
            merged = true;
        } else if (inserted.empty() && last.inserted.empty() && at == last.at) {
            last.removed += removed; // Delete on
            merged = true;
        }
        if (merged) {
            m_units += UnitsOf(last) - before;
            trim();
            return;
        }
    }
    const bool typed = removed.empty() && IsTyping(inserted);
    m_undo.push_back({ at, std::move(removed), std::move(inserted), typed });
    m_units += UnitsOf(m_undo.back());
    trim();
}

void UITextUndoHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
    m_units = 0;
}

void UITextUndoHistory::didUndo()
{
    if (m_undo.empty())
        return;
    m_redo.push_back(std::move(m_undo.back()));
    m_undo.pop_back();
}

void UITextUndoHistory::didRedo()
{
    if (m_redo.empty())
        return;
    m_undo.push_back(std::move(m_redo.back()));
    m_redo.pop_back();
}

void UITextUndoHistory::trim()
{
    // The newest edit stays even when it alone is over the bound.
    while (m_undo.size() > 1 && (m_undo.size() > kMaxEdits || m_units > kMaxUnits)) {
        m_units -= UnitsOf(m_undo.front());
        m_undo.pop_front();
    }
}

} // namespace kelmo
