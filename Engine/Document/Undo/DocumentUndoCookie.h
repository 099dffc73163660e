#pragma once

// What an undo or redo of a word-processing step hands back to its caller:
// the selection to restore, the floating item whose text to show again and
// a table column selection. Each is owned by the cookie; a setter drops
// the one held before (setting the held object again changes nothing).

#include "Engine/OfficeDocument/Undo/UndoCookie.h"

namespace kelmo {

class DocumentRange;

class DocumentUndoCookie final : public UndoCookie {
public:
    static Ref<DocumentUndoCookie> Create() { return adoptRef(new DocumentUndoCookie()); }
    ~DocumentUndoCookie() override;

    // Borrowed; none until set.
    DocumentRange* GetSelection() const;
    void SetSelection(RefPtr<DocumentRange> selection);
    Object* GetFloatingItem() const { return m_pFloatingItem.get(); }
    void SetFloatingItem(RefPtr<Object> item) { m_pFloatingItem = std::move(item); }
    Object* GetTableColumnSelection() const { return m_pTableColumnSelection.get(); }
    void SetTableColumnSelection(RefPtr<Object> selection) { m_pTableColumnSelection = std::move(selection); }

private:
    DocumentUndoCookie();

    RefPtr<Object> m_pSelection;
    RefPtr<Object> m_pFloatingItem;
    RefPtr<Object> m_pTableColumnSelection;
};

} // namespace kelmo
