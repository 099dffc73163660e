/*
 * Orders undo steps in groups and moves whole groups between two stacks. A new step joins the open
 * group or gets one of its own, and empties the redo stack. Steps run backwards on undo and
 * forwards on redo, so each meets the document as it was when the step was made.
 */
#include "App/Classes/WordProcessor/Editor/UndoManager.h"

namespace kelmo {

void UndoManager::beginUndoGrouping()
{
    if (m_open)
        return;
    m_open = true;
    m_undo.emplace_back();
    trim();
}

void UndoManager::trim()
{
    if (m_undo.size() > kMaxEntries)
        m_undo.erase(m_undo.begin(), m_undo.begin() + ptrdiff_t(m_undo.size() - kMaxEntries));
}

void UndoManager::endUndoGrouping()
{
    if (!m_open)
        return;
    m_open = false;
    // An empty group undoes nothing: not kept.
    if (!m_undo.empty() && m_undo.back().empty())
        m_undo.pop_back();
}

void UndoManager::registerUndo(UndoBase& step)
{
    if (!m_open) {
        m_undo.emplace_back();
        trim();
    }
    m_undo.back().push_back(Ref<UndoBase>(step));
    m_redo.clear();
}

void UndoManager::undo()
{
    // Closing first drops an open group that is still empty, so the undo isn't spent on a group
    // without steps.
    endUndoGrouping();
    if (m_undo.empty())
        return;
    // Moved out before its steps run: a callback that changes the stacks can't disturb this loop.
    Group group = std::move(m_undo.back());
    m_undo.pop_back();
    for (auto step = group.rbegin(); step != group.rend(); ++step) {
        (*step)->undo();
        if (m_delegate)
            m_delegate->didCompleteUndo(*step);
    }
    m_redo.push_back(std::move(group));
}

void UndoManager::redo()
{
    if (m_redo.empty())
        return;
    Group group = std::move(m_redo.back());
    m_redo.pop_back();
    for (Ref<UndoBase>& step : group) {
        step->redo();
        if (m_delegate)
            m_delegate->didCompleteRedo(step);
    }
    m_undo.push_back(std::move(group));
}

void UndoManager::removeUndoObjects()
{
    m_undo.clear();
    m_redo.clear();
    m_open = false;
}

} // namespace kelmo
