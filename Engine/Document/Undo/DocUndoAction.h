#pragma once

// The base of the word-processing undo steps. It holds the document the
// step edits (borrowed: the document owns its undo history) and wraps the
// kinds' own capture, undo and redo: the internal-calls flag is set for
// their duration, the undo manager records nothing while an undo or redo
// runs (inner public operations register nothing), and an undo always
// hands the kind a cookie (a scratch one when the caller gave none). The
// selection a step leaves in the cookie is re-based on its top-level
// parent, so that it survives nodes re-made by later steps.

#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/OfficeDocument/Undo/UndoAction.h"

namespace kelmo {

class Document1;
class DocumentUndoCookie;

class DocUndoAction : public UndoAction {
public:
    DocumentBase* GetDocument() const { return m_pDocument; }
    // The document's root when that is a word-processing file's document;
    // none otherwise.
    Document1* GetRootDocument() const;

    void Setup() override;
    bool ApplyUndo(UndoCookie* cookie) override;
    bool ApplyRedo(UndoCookie* cookie) override;

protected:
    explicit DocUndoAction(DocumentBase* document, const String* description = nullptr)
        : UndoAction(description),
          m_pDocument(document)
    {
    }

    // The kinds' steps; the base captures nothing and applies nothing.
    virtual void DoSetup() { }
    // Never null.
    virtual bool DoApplyUndo(DocumentUndoCookie& cookie)
    {
        (void)cookie;
        return false;
    }
    // Null when the caller gave no word-processing cookie: no selection
    // is reported then.
    virtual bool DoApplyRedo(DocumentUndoCookie* cookie)
    {
        (void)cookie;
        return false;
    }

    DocumentBase* m_pDocument;

private:
    void RebaseSelection(DocumentUndoCookie* cookie) const;
};

} // namespace kelmo
