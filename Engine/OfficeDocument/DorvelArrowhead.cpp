/*
 * Forwards arrowhead edits to the parent's protocol object and then stores them locally. The
 * public setters differ from their underscore forms, which touch the field alone.
 */
#include "Engine/OfficeDocument/DorvelArrowhead.h"

#include "Engine/OfficeDocument/KelmoObjectBase.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"

namespace kelmo {

void DorvelArrowhead::SetStyle(int style)
{
    // Without a parent the style is just stored; without a protocol object the parent is still
    // marked dirty.
    if (m_pParent) {
        if (OfficeProtocolInfo* info = m_pParent->GetProtocolInfo()) {
            if (m_bIsLineStart)
                info->SetLineStartArrow(m_pParent, style);
            else
                info->SetLineEndArrow(m_pParent, style);
        }
        m_pParent->SetParentDirty();
    }
    // Stored last, so GetStyle still returns the old style while the protocol object is being
    // told.
    SetStyle_(style);
}

void DorvelArrowhead::SetSideLength(double value)
{
    if (m_pParent) {
        if (OfficeProtocolInfo* info = m_pParent->GetProtocolInfo()) {
            if (m_bIsLineStart)
                info->SetLineStartArrowLength(m_pParent, value);
            else
                info->SetLineEndArrowLength(m_pParent, value);
        }
    }
    SetSideLength_(value);
}

void DorvelArrowhead::SetWidth(double value)
{
    if (m_pParent) {
        if (OfficeProtocolInfo* info = m_pParent->GetProtocolInfo()) {
            if (m_bIsLineStart)
                info->SetLineStartArrowWidth(m_pParent, value);
            else
                info->SetLineEndArrowWidth(m_pParent, value);
        }
    }
    SetWidth_(value);
}

} // namespace kelmo
