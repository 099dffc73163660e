/*
 * Undo step for inserted text, which keeps the place and the text, so that undo deletes that
 * length again and redo inserts it anew. It also notes the section's last child when constructed,
 * so it must be built before the insertion for undo to tell a paragraph the insertion added. Each
 * redo makes new text runs, and their object numbers are passed to the undo manager so that other
 * steps can follow.
 */
#include "Engine/Document/Undo/DocInsertTextUndoAction.h"

#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Undo/DocumentUndoCookie.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Platform/Foundation/Bundle.h"

namespace kelmo {

DocInsertTextUndoAction::DocInsertTextUndoAction(
    DocumentBase* document, const DocumentPosition& position, std::u16string_view text)
    : DocUndoAction(document),
      m_pLocation(position.CloneRelativeToTopLevelParent()),
      m_text(text)
{
    // The section through the paragraph when there is one (a lookup from
    // the root would sum every paragraph's length after an edit).
    BaseChildObject1* section = position.GetParagraphEx(false, true);
    while (section && !section->IsKind(NodeKind::Section))
        section = section->GetParent();
    // Used when the position has no paragraph or no section lies above it.
    if (!section)
        section = position.GetSection();
    if (section && section->GetChildSlotCount())
        m_pSectionLastChild = section->GetChildSlot(section->GetChildSlotCount() - 1);
}

DocInsertTextUndoAction::~DocInsertTextUndoAction() = default;

Ref<DocInsertTextUndoAction> DocInsertTextUndoAction::Create(
    DocumentBase* document, const DocumentPosition& position, std::u16string_view text)
{
    return adoptRef(new DocInsertTextUndoAction(document, position, text));
}

DocumentPosition* DocInsertTextUndoAction::GetLocation() const
{
    return static_cast<DocumentPosition*>(m_pLocation.get());
}

bool DocInsertTextUndoAction::DoApplyUndo(DocumentUndoCookie& cookie)
{
    DocumentContent* content = m_pDocument->GetDocumentContent();
    if (!content)
        return false;
    // The removal is done, not recorded as a tracked deletion.
    Document1* root = GetRootDocument();
    // The setting is saved here and put back after the deletion; a return added in between would
    // leave tracking off.
    bool tracking = root && root->TrackChangesEnabled();
    if (root)
        root->SetTrackChangesEnabled(false);
    DocumentPosition& location = *GetLocation();
    location.ClearCache();
    DocumentContent::EditStoryScope inStory(*content, content->StoryOf(location));
    Ref<DocumentPosition> start = location.Clone();
    // The length is in UTF-16 units, so a letter and one emoji outside the basic plane count as 3,
    // and it is capped to fit the signed parameter.
    Ref<DocumentPosition> end
        = location.NewDocumentPosition(static_cast<int32_t>(std::min<size_t>(m_text.size(), INT32_MAX)), -1);
    // Ends in different sections need the general deletion, which works across the section
    // boundary.
    if (start->GetSection() == end->GetSection()) {
        content->ValidateDeleteContentArguments(*start, *end);
        content->DoDeleteSectionContent(*start, *end, nullptr);
    } else {
        content->DoDeleteContent(*start, *end);
    }
    if (root)
        root->SetTrackChangesEnabled(tracking);
    // Text typed at a section's end went into a mark-less paragraph made
    // for it; once empty again it goes too.
    location.ClearCache();
    BaseChildObject1* section = location.GetSection();
    BaseChildObject1* last = section && section->GetChildSlotCount() > 1
        ? section->GetChildSlot(section->GetChildSlotCount() - 1)
        : nullptr;
    // With more than one child, a last paragraph goes only if it is new, has no end marker and is
    // empty. If the section ended in P2 and typing made P3, the emptied P3 is removed, while P2
    // would stay even when empty.
    if (last && last != m_pSectionLastChild.get() && last->IsParagraph()
        && !static_cast<Paragraph1*>(last)->HasEndMarker() && last->GetChildSlotCount() == 0)
        last->DeleteObjectFromParent(false);
    location.ClearCache();
    cookie.SetSelection(DocumentRange::Create(*start, *start));
    return true;
}

bool DocInsertTextUndoAction::DoApplyRedo(DocumentUndoCookie* cookie)
{
    DocumentContent* content = m_pDocument->GetDocumentContent();
    if (!content)
        return false;
    GetLocation()->ClearCache();
    DocumentContent::EditStoryScope inStory(*content, content->StoryOf(*GetLocation()));
    Ref<DocumentPosition> at = GetLocation()->Clone();
    std::vector<RefPtr<TextRun>> made;
    content->DoInsertText(*at, m_text, made);
    // Has to run before m_runs is overwritten, as it pairs the new runs with those of the previous
    // redo.
    UpdateTextRuns(made);
    m_runs = std::move(made);
    GetLocation()->ClearCache();
    if (cookie)
        cookie->SetSelection(DocumentRange::Create(*at, *at));
    return true;
}

void DocInsertTextUndoAction::UpdateTextRuns(const std::vector<RefPtr<TextRun>>& made)
{
    // Runs are paired by index, which needs equal counts; on the first redo m_runs is still empty,
    // so nothing is passed on. Old runs 7 and 8 with new runs 11 and 12 give 7 to 11 and 8 to 12.
    if (made.size() != m_runs.size() || !m_pUndoManager)
        return;
    for (size_t i = 0; i < made.size(); ++i) {
        TextRun* old = m_runs[i].get();
        TextRun* now = made[i].get();
        if (old && now && old->GetObjectNumber() != now->GetObjectNumber())
            m_pUndoManager->UpdateObjectNumber(old->GetObjectNumber(), now->GetObjectNumber(), now, true);
    }
}

void DocInsertTextUndoAction::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object, bool)
{
    auto* node = DynamicCast<BaseChildObject1>(object);
    GetLocation()->UpdateObjectNumber(oldNumber, newNumber, node);
    auto* run = DynamicCast<TextRun>(object);
    // Entries are replaced in place and never added or removed, so the indexes UpdateTextRuns
    // walks by stay valid if the manager calls back into this step.
    for (RefPtr<TextRun>& entry : m_runs) {
        if (entry && entry->GetObjectNumber() == oldNumber && run)
            entry = run;
    }
}

String* DocInsertTextUndoAction::DoGetDescription() const
{
    // Looked up once and then kept by this step, which owns the string it returns.
    if (!m_psDefaultDescription)
        m_psDefaultDescription = Bundle::LocalizedString(u"Insert Text", u"Quv_Localizable");
    return m_psDefaultDescription.get();
}

} // namespace kelmo
