/*
 * Adds or deletes one tab stop through two helpers that the add and delete steps use in opposite
 * directions. The stop is identified by its position, and the tab set is looked up afresh on each
 * use.
 */
#include "Engine/Document/Undo/DocTabStopUndoActions.h"

#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Platform/Foundation/Bundle.h"

namespace kelmo {

TabInfo& DocTabStopUndoAction::Tabs() const
{
    // A paragraph is asked for its own tab set again: its style may have
    // been replaced since the edit.
    if (auto* paragraph = dynamic_cast<Paragraph1*>(m_pOwner.get())) {
        if (TabInfo* tabs = paragraph->GetOrCreateParagraphStyle()->GetTabInfoForWriting())
            return *tabs;
    }
    // Used when the owner is null or no paragraph, or when the paragraph's style yields no tab
    // set.
    return *m_pTabs;
}

void DocTabStopUndoAction::AddStop()
{
    Tabs().DoAddTabStop(m_pStop->GetPosition(), m_pStop->GetTabStopType(), m_pStop->GetLeaderType());
}

void DocTabStopUndoAction::DeleteStop()
{
    // The index is not stored, as other edits can shift it. A negative result means no stop is
    // there, and nothing is deleted.
    int32_t index = Tabs().GetTabStopIndex(m_pStop->GetPosition());
    if (index >= 0)
        Tabs().DoDeleteTabStop(static_cast<uint32_t>(index));
}

String* DocAddTabStopUndoAction::DoGetDescription() const
{
    if (!m_psDefaultDescription)
        m_psDefaultDescription = Bundle::LocalizedString(u"Add Tab Stop", u"Quv_Localizable");
    return m_psDefaultDescription.get();
}

String* DocDeleteTabStopUndoAction::DoGetDescription() const
{
    if (!m_psDefaultDescription)
        m_psDefaultDescription = Bundle::LocalizedString(u"Delete Tab Stop", u"Quv_Localizable");
    return m_psDefaultDescription.get();
}

} // namespace kelmo
