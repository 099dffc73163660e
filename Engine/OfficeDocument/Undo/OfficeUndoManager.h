#pragma once

// The undo and redo history of one document. Actions recorded inside one
// tethering scope form a group that undoes and redoes as one step; the
// history keeps at most m_uiMaxUndoCount groups.
//
// The group counts are kept up to date as actions come and go, so that
// registering, trimming and undoing stay constant-time per action; they
// answer exactly what a walk over the list with the tether flags would.
// The tether flags of a recorded action are changed only by its manager.

#include "Engine/OfficeDocument/Undo/UndoAction.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <deque>
#include <memory>

namespace kelmo {

class OfficeUndoManager : public Object {
public:
    static Ref<OfficeUndoManager> Create() { return adoptRef(new OfficeUndoManager); }
    ~OfficeUndoManager() override;

    bool GetEnabled() const { return m_bEnabled; }
    // Sets the recording flag and answers the previous value.
    bool SetEnabled(bool enabled);

    // Records the action (the list takes its own reference). Nothing happens
    // while recording is off or the limit is 0.
    void RegisterUndoAction_(UndoAction* action);

    uint32_t GetMaxUndoCount() const { return m_uiMaxUndoCount; }
    void SetMaxUndoCount(uint32_t count);

    // Numbers of groups in each list.
    uint32_t GetUndoActionCount() const { return m_uiUndoGroupCount; }
    uint32_t GetRedoActionCount() const { return m_uiRedoGroupCount; }
    bool CanUndo() const { return m_uiUndoGroupCount > 0; }
    bool CanRedo() const { return m_uiRedoGroupCount > 0; }

    // Undo or redo one group, handing the cookie to each action.
    bool Undo(UndoCookie* cookie);
    bool Redo(UndoCookie* cookie);

    void StartTethering();
    void StopTethering(const String* description);

    void EnsureListsNotTooLarge();

    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object, bool flag);

    // Numbers of actions held, counted or not (for inspection).
    uint32_t GetUndoListLength() const { return m_pLists ? static_cast<uint32_t>(m_pLists->undo.size()) : 0; }
    uint32_t GetRedoListLength() const { return m_pLists ? static_cast<uint32_t>(m_pLists->redo.size()) : 0; }
    // The action at an index of each list (oldest first), borrowed; null past the end.
    UndoAction* GetUndoActionAt(uint32_t index) const
    {
        return index < GetUndoListLength() ? m_pLists->undo[index].get() : nullptr;
    }
    UndoAction* GetRedoActionAt(uint32_t index) const
    {
        return index < GetRedoListLength() ? m_pLists->redo[index].get() : nullptr;
    }

    uint32_t GetTetherCount() const { return m_uiTetherCount; }

private:
    OfficeUndoManager() = default;

    using List = std::deque<Ref<UndoAction>>;
    // Both lists, made with the first recorded action: an empty deque
    // already holds a block, and most documents (every shape text of a
    // deck) never record one.
    struct Lists {
        List undo;
        List redo;
    };

    // Whether the action at the index starts a countable group: in the undo
    // list it and its predecessor are untethered between them and it is not
    // tethered to a previous action; the redo list mirrors the roles.
    static bool CountedInUndo(const List& list, size_t index);
    static bool CountedInRedo(const List& list, size_t index);

    Lists& EnsureLists();
    void AppendToUndo(Ref<UndoAction>&& action);
    void AppendToRedo(Ref<UndoAction>&& action);
    Ref<UndoAction> TakeLastOfUndo();
    Ref<UndoAction> TakeLastOfRedo();
    void RemoveFirstOfUndo();
    void RemoveFirstOfRedo();
    void EmptyRedo();

    bool m_bEnabled = true;
    uint32_t m_uiMaxUndoCount = 100;
    std::unique_ptr<Lists> m_pLists;
    uint32_t m_uiTetherCount = 0;
    uint32_t m_uiUndoGroupCount = 0;
    uint32_t m_uiRedoGroupCount = 0;
};

} // namespace kelmo
