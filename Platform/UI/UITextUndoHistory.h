#pragma once

// The undo history of one text control: each change the user makes, to be
// undone (Control + Z, the action undo:) and redone (Control + Shift + Z,
// redo:) in turn.
//
// Rules:
// - A run of typing merges into one edit, as does a run of BackSpace or of
//   Delete at one place; anything else starts a new edit. A new edit
//   forgets what was undone.
// - Setting the text by a call forgets the history.
// - The history is bounded (kMaxEdits edits, kMaxUnits stored units): the
//   oldest edits go first.
//
// What the app uses: the undo and redo keys of text fields and text views.

#include <cstddef>

#include <deque>
#include <optional>
#include <string>

namespace kelmo {

class UITextUndoHistory {
public:
    static constexpr size_t kMaxEdits = 100;
    static constexpr size_t kMaxUnits = size_t(4) << 20;

    // At at, removed was replaced by inserted.
    struct Edit {
        size_t at = 0;
        std::u16string removed, inserted;
        // Typed a character at a time (more typing merges into it).
        bool typed = false;
    };

    void record(size_t at, std::u16string removed, std::u16string inserted);
    void clear();
    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    // The edit undo or redo would reverse or apply next.
    const Edit* nextUndo() const { return m_undo.empty() ? nullptr : &m_undo.back(); }
    const Edit* nextRedo() const { return m_redo.empty() ? nullptr : &m_redo.back(); }
    // The next edit was undone or redone: it moves to the other list.
    void didUndo();
    void didRedo();

private:
    void trim();
    std::deque<Edit> m_undo, m_redo;
    size_t m_units = 0;
};

} // namespace kelmo
