/*
 * Saves the direction flags of a whole subtree and writes them back on undo. DoSetup has to run
 * while the old flags still stand, since it fills the list that undo reads. Redo needs no list and
 * just sets the stored value again.
 */
#include "Engine/Document/Undo/DocSetRTLUndoAction.h"

#include "Engine/Document/Tree/BaseChildObject1.h"
#include "Platform/Foundation/Bundle.h"

namespace kelmo {

DocSetRTLUndoAction::DocSetRTLUndoAction(DocumentBase* document, BaseChildObject1* node, bool value)
    : DocUndoAction(document),
      m_pNode(*node),
      m_bValue(value)
{
}

Ref<DocSetRTLUndoAction> DocSetRTLUndoAction::Create(DocumentBase* document, BaseChildObject1* node, bool value)
{
    return adoptRef(new DocSetRTLUndoAction(document, node, value));
}

BaseChildObject1* DocSetRTLUndoAction::GetNode() const
{
    return static_cast<BaseChildObject1*>(m_pNode.get());
}

void DocSetRTLUndoAction::DoSetup()
{
    BaseChildObject1* node = GetNode();
    m_bOldShown = node->GetRTL();
    m_oldFlags.clear();
    std::vector<BaseChildObject1*> work { node };
    while (!work.empty()) {
        BaseChildObject1* next = work.back();
        work.pop_back();
        m_oldFlags.emplace_back(Ref<Object>(*next), next->GetRTLB3());
        // Slots are pushed last to first, so slot 0 is popped next: a node with children A and B
        // is recorded as node, A, A's descendants, B. Empty slots are skipped.
        for (uint32_t i = next->GetChildSlotCount(); i-- > 0;) {
            if (BaseChildObject1* child = next->GetChildSlot(i))
                work.push_back(child);
        }
    }
}

bool DocSetRTLUndoAction::ApplyUndo(UndoCookie*)
{
    BaseChildObject1* node = GetNode();
    // DoSetup records at least the node itself, so an empty list means it has not run. Undo then
    // sets the opposite value, false for a step that set true.
    if (m_oldFlags.empty()) {
        node->DoSetRTL(!m_bValue);
        return true;
    }
    node->LowLevelSetRTL(m_bOldShown);
    for (const auto& [kept, flag] : m_oldFlags)
        static_cast<BaseChildObject1*>(kept.get())->SetRTLB3_(flag);
    node->SetDirty(true, true);
    return true;
}

bool DocSetRTLUndoAction::ApplyRedo(UndoCookie*)
{
    GetNode()->DoSetRTL(m_bValue);
    return true;
}

String* DocSetRTLUndoAction::DoGetDescription() const
{
    if (!m_psDefaultDescription)
        m_psDefaultDescription = Bundle::LocalizedString(u"Set Right-To-Left", u"Quv_Localizable");
    return m_psDefaultDescription.get();
}

} // namespace kelmo
