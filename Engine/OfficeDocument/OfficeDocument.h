#pragma once

// The base of the three document kinds: the dirty flag with the time of the
// last change, the flag that allows internal calls while a public edit
// runs, the undo manager the document owns and the modifier that mirrors
// edits into the backing. (The document values join as the document kinds
// are built.)

#include "Engine/OfficeDocument/OfficeDocumentModifier.h"
#include "Engine/OfficeDocument/OfficeUndoManager.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

class OfficeDocument : public Object {
public:
    bool GetDirty() const { return m_bDirty; }
    // Marking dirty records the time of the change.
    void SetDirty(bool dirty);
    // Seconds since 1970 (UTC) of the last SetDirty(true); 0 before any.
    double GetLastChangeTime() const { return m_dLastChangeTime; }

    bool InternalCallsAllowed() const { return m_bInternalCallsAllowed; }
    // Sets the flag and answers the previous value, for the caller to restore.
    bool SetInternalCallsAllowed(bool allowed);

    // The document's undo manager, borrowed.
    OfficeUndoManager* GetUndoManager() const { return m_pUndoManager.get(); }
    bool GetUndoEnabled() const { return m_pUndoManager->GetEnabled(); }
    void RegisterUndoAction_(UndoAction* action) { m_pUndoManager->RegisterUndoAction_(action); }
    void StartUndoTethering() { m_pUndoManager->StartTethering(); }
    void StopUndoTethering(const String* description) { m_pUndoManager->StopTethering(description); }

    // The modifier that mirrors model edits into the backing, or none.
    RefPtr<OfficeDocumentModifier> m_pOfficeDocumentModifier;

protected:
    OfficeDocument() = default;

private:
    bool m_bDirty = false;
    double m_dLastChangeTime = 0;
    bool m_bInternalCallsAllowed = false;
    Ref<OfficeUndoManager> m_pUndoManager = OfficeUndoManager::Create();
};

} // namespace kelmo
