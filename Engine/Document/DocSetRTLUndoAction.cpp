/*
 * Replays a right-to-left change on one node from a single stored flag. Undo gets the earlier
 * value by negating that flag, so a step fits only a change that really flipped the node.
 */
#include "Engine/Document/DocSetRTLUndoAction.h"

#include "Engine/Document/BaseChildObject1.h"
#include "Platform/Foundation/Bundle.h"

namespace kelmo {

// The node is dereferenced here, so it must not be null; the held reference keeps it alive as long
// as the step.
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

bool DocSetRTLUndoAction::ApplyUndo(UndoCookie*)
{
    GetNode()->DoSetRTL(!m_bValue);
    return true;
}

bool DocSetRTLUndoAction::ApplyRedo(UndoCookie*)
{
    GetNode()->DoSetRTL(m_bValue);
    return true;
}

String* DocSetRTLUndoAction::DoGetDescription() const
{
    // Looked up on first request and then kept, hence the mutable field.
    if (!m_psDefaultDescription)
        m_psDefaultDescription = Bundle::LocalizedString(u"Set Right-To-Left", u"Quv_Localizable");
    return m_psDefaultDescription.get();
}

} // namespace kelmo
