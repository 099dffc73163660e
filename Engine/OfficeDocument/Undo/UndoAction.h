#pragma once

// The base of every undo action. The undo manager records an action (sets
// m_pUndoManager and calls Setup once, which reads the state before the
// edit) and later asks it to undo or redo; the tether flags join actions
// recorded in one step.

#include "Engine/OfficeDocument/Undo/UndoCookie.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class OfficeUndoManager;

class UndoAction : public Object {
public:
    // Called once when the action is recorded; nothing here.
    virtual void Setup() { }
    // Undo and redo the edit with the group's cookie (may be null); false
    // here (the manager ignores the answer).
    virtual bool ApplyUndo(UndoCookie* /*cookie*/) { return false; }
    virtual bool ApplyRedo(UndoCookie* /*cookie*/) { return false; }
    // Replaces references to an old object number; nothing here.
    virtual void UpdateObjectNumber(uint32_t /*oldNumber*/, uint32_t /*newNumber*/, Object* /*object*/, bool /*flag*/)
    {
    }

    // Stores a copy of the text (none clears it).
    void SetDescription(const String* text) { m_psDescription = text ? RefPtr<String>(text->Copy()) : nullptr; }
    // The description stored, else DoGetDescription's; borrowed.
    String* GetDescription() const { return m_psDescription ? m_psDescription.get() : DoGetDescription(); }

    // The manager that recorded the action, borrowed (it owns the action).
    OfficeUndoManager* m_pUndoManager = nullptr;
    RefPtr<String> m_psDescription;
    bool m_bTetheredToPrev = false;
    bool m_bTetheredToNext = false;

protected:
    // The action starts with a copy of the description (none for null).
    explicit UndoAction(const String* description = nullptr) { SetDescription(description); }
    // The kind's own name of the step, borrowed; none here.
    virtual String* DoGetDescription() const { return nullptr; }
};

} // namespace kelmo
