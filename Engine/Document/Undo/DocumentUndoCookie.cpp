/*
 * Holds the selection as a plain Object reference and casts it back on reading; SetSelection is
 * its only writer, which keeps that unchecked cast valid.
 */
#include "Engine/Document/Undo/DocumentUndoCookie.h"

#include "Engine/Document/Tree/DocumentPosition.h"

namespace kelmo {

DocumentUndoCookie::DocumentUndoCookie() = default;
DocumentUndoCookie::~DocumentUndoCookie() = default;

DocumentRange* DocumentUndoCookie::GetSelection() const
{
    return static_cast<DocumentRange*>(m_pSelection.get());
}

void DocumentUndoCookie::SetSelection(RefPtr<DocumentRange> selection)
{
    if (selection.get() != m_pSelection.get())
        m_pSelection = std::move(selection);
}

} // namespace kelmo
