#pragma once

// The editor view's undo and redo stacks: steps are grouped from the first
// one registered after a boundary until the group is closed, and a group is
// undone or redone as one. The steps themselves (typing, deleting,
// formatting) are the editing parts'; the manager only orders them.

#include "App/Classes/WordProcessor/InsertionPoint.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <vector>

namespace kelmo {

// One undoable step: it finds the model again by path, never by reference.
class UndoBase : public Object {
public:
    virtual void undo() = 0;
    virtual void redo() = 0;
    // Whether undoing it needs every line broken again.
    virtual bool isDeleteRange() const { return false; }
    // The view's caret and selection (borrowed: the view outlives its steps).
    void setInsertionPoint(wp::InsertionPoint* ip) noexcept { m_insertionPoint = ip; }
    void setSelectionRange(wp::SelectionRange* range) noexcept { m_selectionRange = range; }
    wp::InsertionPoint* insertionPoint() const noexcept { return m_insertionPoint; }
    wp::SelectionRange* selectionRange() const noexcept { return m_selectionRange; }

private:
    wp::InsertionPoint* m_insertionPoint = nullptr;
    wp::SelectionRange* m_selectionRange = nullptr;
};

class UndoManagerDelegate {
public:
    virtual ~UndoManagerDelegate() = default;
    virtual void didCompleteUndo(UndoBase& step) = 0;
    virtual void didCompleteRedo(UndoBase& step) = 0;
};

class UndoManager final : public Object {
public:
    // The most groups kept: the oldest goes when one more is added.
    static constexpr size_t kMaxEntries = 100;
    static Ref<UndoManager> Create(UndoManagerDelegate* delegate) { return adoptRef(new UndoManager(delegate)); }
    void setDelegate(UndoManagerDelegate* delegate) noexcept { m_delegate = delegate; }

    int32_t groupingLevel() const noexcept { return m_open ? 1 : 0; }
    void beginUndoGrouping();
    void endUndoGrouping();
    // Adds to the open group (a group of its own when none is open); the
    // redo stack is emptied.
    void registerUndo(UndoBase& step);
    // The newest step of the open group (null when none is open or it is
    // empty), for a step that grows by the next typed text.
    UndoBase* lastStepOfOpenGroup() const noexcept
    {
        return m_open && !m_undo.empty() && !m_undo.back().empty() ? m_undo.back().back().get() : nullptr;
    }
    bool canUndo() const noexcept { return !m_undo.empty(); }
    bool canRedo() const noexcept { return !m_redo.empty(); }
    // The last group, its steps in reverse order; the delegate is told of
    // each.
    void undo();
    void redo();
    void removeUndoObjects();
    size_t undoCount() const noexcept { return m_undo.size(); }
    size_t redoCount() const noexcept { return m_redo.size(); }

private:
    explicit UndoManager(UndoManagerDelegate* delegate) : m_delegate(delegate) { }
    void trim();
    using Group = std::vector<Ref<UndoBase>>;
    UndoManagerDelegate* m_delegate;
    std::vector<Group> m_undo, m_redo;
    bool m_open = false;
};

} // namespace kelmo
