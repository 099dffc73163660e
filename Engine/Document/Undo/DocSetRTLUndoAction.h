#pragma once

// The undo step of BaseChildObject1::SetRTL. Setting a direction sets the
// whole subtree, so the step keeps each node's own flag (on, off or
// inherited) as it was: undo gives every node its own flag back and writes
// the direction the node showed before into the backing; redo sets the
// value again. Named "Set Right-To-Left".

#include "Engine/Document/Undo/DocUndoAction.h"

#include <utility>
#include <vector>

namespace kelmo {

class BaseChildObject1;

class DocSetRTLUndoAction final : public DocUndoAction {
public:
    static Ref<DocSetRTLUndoAction> Create(DocumentBase* document, BaseChildObject1* node, bool value);

    BaseChildObject1* GetNode() const;
    bool GetValue() const { return m_bValue; }
    bool ApplyUndo(UndoCookie* cookie) override;
    bool ApplyRedo(UndoCookie* cookie) override;

protected:
    void DoSetup() override;
    String* DoGetDescription() const override;

private:
    DocSetRTLUndoAction(DocumentBase* document, BaseChildObject1* node, bool value);

    Ref<Object> m_pNode;
    bool m_bValue;
    // The direction the node showed, and every node's own flag, before.
    bool m_bOldShown = false;
    std::vector<std::pair<Ref<Object>, int32_t>> m_oldFlags;
    mutable RefPtr<String> m_psDefaultDescription;
};

} // namespace kelmo
