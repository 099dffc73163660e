/*
 * Wraps the steps' own setup, undo and redo in the document's internal-calls scope. For undo and
 * redo it also turns recording off around the inner call, then re-bases the selection left in the
 * cookie.
 */
#include "Engine/Document/Undo/DocUndoAction.h"

#include "Engine/Document/Document1.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Undo/DocumentUndoCookie.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"

namespace kelmo {

namespace {

// Switches recording off for the duration and puts the old value back.
class RecordingOff {
public:
    // The document must have an undo manager here. The old value is restored, not simply true, so
    // a nested use leaves recording off for the outer one.
    explicit RecordingOff(DocumentBase& document)
        : m_manager(*document.GetUndoManager()),
          m_previous(m_manager.SetEnabled(false))
    {
    }
    ~RecordingOff() { m_manager.SetEnabled(m_previous); }
    RecordingOff(const RecordingOff&) = delete;
    RecordingOff& operator=(const RecordingOff&) = delete;

private:
    // Must stay declared before m_previous, whose initializer calls SetEnabled through it.
    OfficeUndoManager& m_manager;
    bool m_previous;
};

} // namespace

Document1* DocUndoAction::GetRootDocument() const
{
    return m_pDocument ? dynamic_cast<Document1*>(m_pDocument->GetRootDocument()) : nullptr;
}

void DocUndoAction::Setup()
{
    if (!m_pDocument)
        return;
    InternalCallsScope<DocumentBase> scope(*m_pDocument);
    DoSetup();
}

bool DocUndoAction::ApplyUndo(UndoCookie* given)
{
    if (!m_pDocument)
        return false;
    // Null or a cookie of another kind leads to a scratch one, held by this reference until the
    // end.
    RefPtr<DocumentUndoCookie> cookie = DynamicCast<DocumentUndoCookie>(given);
    if (!cookie)
        cookie = DocumentUndoCookie::Create();
    InternalCallsScope<DocumentBase> scope(*m_pDocument);
    bool result;
    {
        RecordingOff off(*m_pDocument);
        result = DoApplyUndo(*cookie);
    }
    // Runs with recording back on, and also when the step returned false.
    RebaseSelection(cookie.get());
    return result;
}

bool DocUndoAction::ApplyRedo(UndoCookie* given)
{
    if (!m_pDocument)
        return false;
    // No scratch cookie is made here, so the step must cope with null.
    DocumentUndoCookie* cookie = DynamicCast<DocumentUndoCookie>(given);
    InternalCallsScope<DocumentBase> scope(*m_pDocument);
    bool result;
    {
        RecordingOff off(*m_pDocument);
        result = DoApplyRedo(cookie);
    }
    RebaseSelection(cookie);
    return result;
}

void DocUndoAction::RebaseSelection(DocumentUndoCookie* cookie) const
{
    DocumentRange* selection = cookie ? cookie->GetSelection() : nullptr;
    if (!selection)
        return;
    selection->GetStart()->StartRelativeToTopLevelParent();
    selection->GetEnd()->StartRelativeToTopLevelParent();
}

} // namespace kelmo
