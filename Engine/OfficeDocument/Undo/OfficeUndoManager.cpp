#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"

namespace kelmo {

OfficeUndoManager::~OfficeUndoManager()
{
    // Release newest first, so actions never outlive what they were recorded after.
    while (!m_pRedoList.empty())
        m_pRedoList.pop_back();
    while (!m_pUndoList.empty())
        m_pUndoList.pop_back();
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
    m_pUndoList.push_back(std::move(action));
    if (CountedInUndo(m_pUndoList, m_pUndoList.size() - 1))
        ++m_uiUndoGroupCount;
}

void OfficeUndoManager::AppendToRedo(Ref<UndoAction>&& action)
{
    m_pRedoList.push_back(std::move(action));
    if (CountedInRedo(m_pRedoList, m_pRedoList.size() - 1))
        ++m_uiRedoGroupCount;
}

Ref<UndoAction> OfficeUndoManager::TakeLastOfUndo()
{
    if (CountedInUndo(m_pUndoList, m_pUndoList.size() - 1))
        --m_uiUndoGroupCount;
    Ref<UndoAction> action = std::move(m_pUndoList.back());
    m_pUndoList.pop_back();
    return action;
}

Ref<UndoAction> OfficeUndoManager::TakeLastOfRedo()
{
    if (CountedInRedo(m_pRedoList, m_pRedoList.size() - 1))
        --m_uiRedoGroupCount;
    Ref<UndoAction> action = std::move(m_pRedoList.back());
    m_pRedoList.pop_back();
    return action;
}

void OfficeUndoManager::RemoveFirstOfUndo()
{
    // The first and second actions may change their counted state: the
    // second loses its predecessor.
    if (CountedInUndo(m_pUndoList, 0))
        --m_uiUndoGroupCount;
    if (m_pUndoList.size() > 1 && CountedInUndo(m_pUndoList, 1))
        --m_uiUndoGroupCount;
    m_pUndoList.pop_front();
    if (!m_pUndoList.empty() && CountedInUndo(m_pUndoList, 0))
        ++m_uiUndoGroupCount;
}

void OfficeUndoManager::RemoveFirstOfRedo()
{
    if (CountedInRedo(m_pRedoList, 0))
        --m_uiRedoGroupCount;
    if (m_pRedoList.size() > 1 && CountedInRedo(m_pRedoList, 1))
        --m_uiRedoGroupCount;
    m_pRedoList.pop_front();
    if (!m_pRedoList.empty() && CountedInRedo(m_pRedoList, 0))
        ++m_uiRedoGroupCount;
}

void OfficeUndoManager::EmptyRedo()
{
    while (!m_pRedoList.empty())
        m_pRedoList.pop_back();
    m_uiRedoGroupCount = 0;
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
        if (!m_pUndoList.empty() && m_pUndoList.back()->m_bTetheredToNext)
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
    if (m_uiTetherCount > 0 || m_pUndoList.empty())
        return;
    // The last action's own counted state does not depend on its
    // tethered-to-next, and it has no successor, so the count holds.
    UndoAction* last = m_pUndoList.back().get();
    last->m_bTetheredToNext = false;
    if (description)
        last->SetDescription(description);
}

void OfficeUndoManager::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object, bool flag)
{
    // Index loops: an action may not add or remove actions here, but a copy
    // of the reference keeps it alive while it runs.
    for (size_t i = 0; i < m_pUndoList.size(); ++i) {
        Ref<UndoAction> action = m_pUndoList[i];
        action->UpdateObjectNumber(oldNumber, newNumber, object, flag);
    }
    for (size_t i = 0; i < m_pRedoList.size(); ++i) {
        Ref<UndoAction> action = m_pRedoList[i];
        action->UpdateObjectNumber(oldNumber, newNumber, object, flag);
    }
}

} // namespace kelmo
