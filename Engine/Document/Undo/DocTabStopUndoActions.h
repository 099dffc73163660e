#pragma once

// The undo steps of the tab edits. Each keeps its document, the paragraph
// (or other owner) whose tab set was edited, the tab set and a clone of the
// stop. Undo of an add deletes the first own stop exactly at the clone's
// position; redo adds a stop like the clone; a delete is the reverse.
// Named "Add Tab Stop" and "Delete Tab Stop".

#include "Engine/Document/Undo/DocSetRTLUndoAction.h"
#include "Engine/Document/Styles/TabInfo.h"

namespace kelmo {

class DocTabStopUndoAction : public DocUndoAction {
public:
    Object* GetOwningObject() const { return m_pOwner.get(); }
    TabStop1* GetStop() const { return m_pStop.get(); }

protected:
    DocTabStopUndoAction(DocumentBase* document, Object* owner, TabInfo& tabs, const TabStop1& stop)
        : DocUndoAction(document),
          m_pOwner(owner),
          m_pTabs(tabs),
          m_pStop(stop.Clone())
    {
    }
    TabInfo& Tabs() const;
    void AddStop();
    void DeleteStop();

    RefPtr<Object> m_pOwner;
    Ref<TabInfo> m_pTabs;
    Ref<TabStop1> m_pStop;
    mutable RefPtr<String> m_psDefaultDescription;
};

class DocAddTabStopUndoAction final : public DocTabStopUndoAction {
public:
    static Ref<DocAddTabStopUndoAction> Create(
        DocumentBase* document, Object* owner, TabInfo& tabs, const TabStop1& stop)
    {
        return adoptRef(new DocAddTabStopUndoAction(document, owner, tabs, stop));
    }
    bool ApplyUndo(UndoCookie*) override { return DeleteStop(), true; }
    bool ApplyRedo(UndoCookie*) override { return AddStop(), true; }

protected:
    String* DoGetDescription() const override;

private:
    using DocTabStopUndoAction::DocTabStopUndoAction;
};

class DocDeleteTabStopUndoAction final : public DocTabStopUndoAction {
public:
    static Ref<DocDeleteTabStopUndoAction> Create(
        DocumentBase* document, Object* owner, TabInfo& tabs, const TabStop1& stop)
    {
        return adoptRef(new DocDeleteTabStopUndoAction(document, owner, tabs, stop));
    }
    bool ApplyUndo(UndoCookie*) override { return AddStop(), true; }
    bool ApplyRedo(UndoCookie*) override { return DeleteStop(), true; }

protected:
    String* DoGetDescription() const override;

private:
    using DocTabStopUndoAction::DocTabStopUndoAction;
};

} // namespace kelmo
