#pragma once

// The frame of every public table edit: the internal-calls flag is on for
// its duration and restored after; when the document records undo, the
// edit's actions form one group named after the edit. The group is named
// only when the edit recorded something, so an edit that does nothing never
// renames the step before it. Undo and redo of table steps run with
// recording off (UndoRecordingPause), because the workers they call may
// reach public operations.

#include "Engine/Document/Tree/BaseChildObject1.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Platform/Foundation/Bundle.h"

namespace kelmo {

class TableEditScope {
public:
    TableEditScope(BaseChildObject1& node, const char16_t* groupName)
        : m_node(node),
          m_document(node.GetDocument()),
          m_groupName(groupName)
    {
        m_previous = m_node.SetInternalCallsAllowed(true);
        m_undo = m_document && m_document->GetUndoEnabled();
        if (m_undo && m_groupName) {
            m_lengthBefore = m_document->GetUndoManager()->GetUndoListLength();
            m_document->StartUndoTethering();
        }
    }
    ~TableEditScope()
    {
        if (m_undo && m_groupName) {
            bool recorded = m_document->GetUndoManager()->GetUndoListLength() != m_lengthBefore;
            RefPtr<String> name
                = recorded ? RefPtr<String>(Bundle::LocalizedString(m_groupName, u"Quv_Localizable")) : nullptr;
            m_document->StopUndoTethering(name.get());
        }
        m_node.SetInternalCallsAllowed(m_previous);
    }
    TableEditScope(const TableEditScope&) = delete;
    TableEditScope& operator=(const TableEditScope&) = delete;

    bool UndoOn() const { return m_undo; }
    DocumentBase* GetDocument() const { return m_document; }
    void Register(UndoAction* action)
    {
        if (m_undo && action)
            m_document->RegisterUndoAction_(action);
    }

private:
    BaseChildObject1& m_node;
    DocumentBase* m_document;
    const char16_t* m_groupName;
    bool m_previous = true;
    bool m_undo = false;
    uint32_t m_lengthBefore = 0;
};

class UndoRecordingPause {
public:
    explicit UndoRecordingPause(DocumentBase* document) : m_manager(document ? document->GetUndoManager() : nullptr)
    {
        if (m_manager)
            m_previous = m_manager->SetEnabled(false);
    }
    ~UndoRecordingPause()
    {
        if (m_manager)
            m_manager->SetEnabled(m_previous);
    }
    UndoRecordingPause(const UndoRecordingPause&) = delete;
    UndoRecordingPause& operator=(const UndoRecordingPause&) = delete;

private:
    OfficeUndoManager* m_manager;
    bool m_previous = false;
};

} // namespace kelmo
