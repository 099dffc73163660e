#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"

namespace kelmo {

OfficeUndoManager::~OfficeUndoManager()
{
    if (!m_pLists)
        return;
    // Release newest first, so actions never outlive what they were recorded after.
    while (!m_pLists->redo.empty())
        m_pLists->redo.pop_back();
    while (!m_pLists->undo.empty())
        m_pLists->undo.pop_back();
}

OfficeUndoManager::Lists& OfficeUndoManager::EnsureLists()
{
    if (!m_pLists)
        m_pLists = std::make_unique<Lists>();
    return *m_pLists;
}

bool OfficeUndoManager::SetEnabled(bool enabled)
{
    bool previous = m_bEnabled;
    m_bEnabled = enabled;
    return previous;
}

bool OfficeUndoManager::CountedInUndo(const List& list, size_t index)
{
    bool previousTiedToNext = index > 0 && list[index - 1]->m_bTetheredToNext;
    return !previousTiedToNext && !list[index]->m_bTetheredToPrev;
}

bool OfficeUndoManager::CountedInRedo(const List& list, size_t index)
{
    bool previousTiedToPrev = index > 0 && list[index - 1]->m_bTetheredToPrev;
    return !previousTiedToPrev && !list[index]->m_bTetheredToNext;
}

void OfficeUndoManager::AppendToUndo(Ref<UndoAction>&& action)
{
    List& undo = EnsureLists().undo;
    undo.push_back(std::move(action));
    if (CountedInUndo(undo, undo.size() - 1))
        ++m_uiUndoGroupCount;
}

void OfficeUndoManager::AppendToRedo(Ref<UndoAction>&& action)
{
    List& redo = EnsureLists().redo;
    redo.push_back(std::move(action));
    if (CountedInRedo(redo, redo.size() - 1))
        ++m_uiRedoGroupCount;
}

Ref<UndoAction> OfficeUndoManager::TakeLastOfUndo()
{
    // Only called while an undo group is counted, so the lists exist.
    List& undo = m_pLists->undo;
    if (CountedInUndo(undo, undo.size() - 1))
        --m_uiUndoGroupCount;
    Ref<UndoAction> action = std::move(undo.back());
    undo.pop_back();
    return action;
}

Ref<UndoAction> OfficeUndoManager::TakeLastOfRedo()
{
    List& redo = m_pLists->redo;
    if (CountedInRedo(redo, redo.size() - 1))
        --m_uiRedoGroupCount;
    Ref<UndoAction> action = std::move(redo.back());
    redo.pop_back();
    return action;
}

void OfficeUndoManager::RemoveFirstOfUndo()
{
    // The first and second actions may change their counted state: the
    // second loses its predecessor.
    List& undo = m_pLists->undo;
    if (CountedInUndo(undo, 0))
        --m_uiUndoGroupCount;
    if (undo.size() > 1 && CountedInUndo(undo, 1))
        --m_uiUndoGroupCount;
    undo.pop_front();
    if (!undo.empty() && CountedInUndo(undo, 0))
        ++m_uiUndoGroupCount;
}

void OfficeUndoManager::RemoveFirstOfRedo()
{
    List& redo = m_pLists->redo;
    if (CountedInRedo(redo, 0))
        --m_uiRedoGroupCount;
    if (redo.size() > 1 && CountedInRedo(redo, 1))
        --m_uiRedoGroupCount;
    redo.pop_front();
    if (!redo.empty() && CountedInRedo(redo, 0))
        ++m_uiRedoGroupCount;
}

void OfficeUndoManager::EmptyRedo()
{
    m_uiRedoGroupCount = 0;
    if (!m_pLists)
        return;
    while (!m_pLists->redo.empty())
        m_pLists->redo.pop_back();
}

void OfficeUndoManager::RegisterUndoAction_(UndoAction* action)
{
    if (!action || !m_bEnabled || m_uiMaxUndoCount == 0)
        return;
    Ref<UndoAction> held(*action);
    action->m_pUndoManager = this;
    action->Setup();
    if (m_uiTetherCount > 0) {
        action->m_bTetheredToNext = true;
        if (m_pLists && !m_pLists->undo.empty() && m_pLists->undo.back()->m_bTetheredToNext)
            action->m_bTetheredToPrev = true;
    }
    AppendToUndo(std::move(held));
    EnsureListsNotTooLarge();
    EmptyRedo();
}

void OfficeUndoManager::SetMaxUndoCount(uint32_t count)
{
    m_uiMaxUndoCount = count;
    EnsureListsNotTooLarge();
}

void OfficeUndoManager::EnsureListsNotTooLarge()
{
    // One action at a time: removing the head of a longer group leaves its
    // other actions uncounted at the head until a later trim takes them.
    // A counted group means its list exists.
    while (m_uiUndoGroupCount > m_uiMaxUndoCount)
        RemoveFirstOfUndo();
    while (uint64_t(m_uiUndoGroupCount) + m_uiRedoGroupCount > m_uiMaxUndoCount)
        RemoveFirstOfRedo();
}

bool OfficeUndoManager::Undo(UndoCookie* cookie)
{
    if (!CanUndo())
        return false;
    for (;;) {
        Ref<UndoAction> action = TakeLastOfUndo();
        UndoAction* moved = action.get();
        (void)moved->ApplyUndo(cookie);
        AppendToRedo(std::move(action));
        if (!moved->m_bTetheredToPrev || !CanUndo())
            break;
    }
    return true;
}

bool OfficeUndoManager::Redo(UndoCookie* cookie)
{
    if (!CanRedo())
        return false;
    for (;;) {
        Ref<UndoAction> action = TakeLastOfRedo();
        UndoAction* moved = action.get();
        (void)moved->ApplyRedo(cookie);
        AppendToUndo(std::move(action));
        if (!moved->m_bTetheredToNext || !CanRedo())
            break;
    }
    return true;
}

void OfficeUndoManager::StartTethering()
{
    ++m_uiTetherCount;
}

void OfficeUndoManager::StopTethering(const String* description)
{
    if (m_uiTetherCount == 0)
        return;
    --m_uiTetherCount;
    if (m_uiTetherCount > 0 || !m_pLists || m_pLists->undo.empty())
        return;
    // The last action's own counted state does not depend on its
    // tethered-to-next, and it has no successor, so the count holds.
    UndoAction* last = m_pLists->undo.back().get();
    last->m_bTetheredToNext = false;
    if (description)
        last->SetDescription(description);
}

void OfficeUndoManager::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object, bool flag)
{
    // Index loops: an action may not add or remove actions here, but a copy
    // of the reference keeps it alive while it runs.
    if (!m_pLists)
        return;
    for (size_t i = 0; i < m_pLists->undo.size(); ++i) {
        Ref<UndoAction> action = m_pLists->undo[i];
        action->UpdateObjectNumber(oldNumber, newNumber, object, flag);
    }
    for (size_t i = 0; i < m_pLists->redo.size(); ++i) {
        Ref<UndoAction> action = m_pLists->redo[i];
        action->UpdateObjectNumber(oldNumber, newNumber, object, flag);
    }
}

} // namespace kelmo
