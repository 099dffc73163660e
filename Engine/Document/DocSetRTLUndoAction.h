#pragma once

// The undo step of BaseChildObject1::SetRTL: undo sets the node to the
// opposite of the new value, redo to the value. Named "Set Right-To-Left".

#include "Engine/Document/DocUndoAction.h"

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
    String* DoGetDescription() const override;

private:
    DocSetRTLUndoAction(DocumentBase* document, BaseChildObject1* node, bool value);

    Ref<Object> m_pNode;
    bool m_bValue;
    mutable RefPtr<String> m_psDefaultDescription;
};

} // namespace kelmo
