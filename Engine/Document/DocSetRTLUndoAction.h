#pragma once

// The undo step of BaseChildObject1::SetRTL: undo sets the node to the
// opposite of the new value, redo to the value. Named "Set Right-To-Left".

#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/OfficeDocument/UndoAction.h"

namespace kelmo {

class BaseChildObject1;

// The base of the word-processing undo steps: the document they edit
// (borrowed: the document owns its undo history).
class DocUndoAction : public UndoAction {
public:
    DocumentBase* GetDocument() const { return m_pDocument; }

protected:
    explicit DocUndoAction(DocumentBase* document) : m_pDocument(document) { }

    DocumentBase* m_pDocument;
};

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
