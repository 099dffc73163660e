/*
 * Builds a document around its content root and keeps its style sheet, author list and list
 * definitions. The code here only appends to those three, so the author and group indexes it hands
 * out go on naming the same entries. Lookups are linear scans in the order added, which makes the
 * earliest match win.
 */
#include "Engine/Document/Document1.h"

#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/DocumentContent.h"
#include "Platform/Foundation/Unicode.h"

namespace kelmo {

Document1::Document1()
{
    m_pDocumentContent = DocumentContent::Create(this);
}

Ref<Document1> Document1::CreateEmpty()
{
    return adoptRef(new Document1());
}

Ref<Document1> Document1::Create()
{
    Ref<Document1> document = CreateEmpty();
    document->GetDocumentContent()->NewSection_(BaseChildObject1::kAppend);
    return document;
}

NamedStyle* Document1::AddNamedStyle(const String& name, int32_t type)
{
    Ref<NamedStyle> style = NamedStyle::Create(this);
    style->SetName(&name);
    style->SetStyleType(type);
    m_namedStyles.push_back(style);
    return m_namedStyles.back().get();
}

NamedStyle* Document1::FindStyleByName(const String* name)
{
    if (!name)
        return nullptr;
    for (const Ref<NamedStyle>& style : m_namedStyles) {
        if (style->GetName()->Equals(*name))
            return style.get();
    }
    // Reached only when no name matches exactly. With "Title" and "TITLE" listed in that order,
    // "TITLE" finds the second in the loop above, while "title" finds the first here.
    std::u16string folded = Unicode::FoldCase(name->View());
    for (const Ref<NamedStyle>& style : m_namedStyles) {
        if (Unicode::FoldCase(style->GetName()->View()) == folded)
            return style.get();
    }
    return nullptr;
}

uint32_t Document1::AllocateNextTrackChangeNumber()
{
    uint32_t number = m_uiNextTrackChangeNumber;
    // Stops at the maximum instead of wrapping to 0; from then on every call returns UINT32_MAX.
    if (m_uiNextTrackChangeNumber != UINT32_MAX)
        ++m_uiNextTrackChangeNumber;
    return number;
}

uint32_t Document1::GetOrAddAuthor(const String& name)
{
    // Names differing only in case are one author.
    for (size_t i = 0; i < m_authors.size(); ++i) {
        if (Unicode::EqualsIgnoringCase(m_authors[i]->View(), name.View()))
            return static_cast<uint32_t>(i);
    }
    m_authors.push_back(name.Copy());
    return static_cast<uint32_t>(m_authors.size() - 1);
}

uint32_t Document1::AddListLevelGroup(Ref<DocumentListLevelGroup> group)
{
    // A group that already has a list keeps it; with no callback set, the group is added unbound.
    if (!group->GetLowLevelDocumentList() && MakeLowLevelList)
        group->SetLowLevelDocumentList(MakeLowLevelList(*group));
    m_listLevelGroups.push_back(std::move(group));
    return static_cast<uint32_t>(m_listLevelGroups.size() - 1);
}

int32_t Document1::FindListLevelGroupIndex(const ListLevelGroupBase* group)
{
    // Matches by identity, not by content. The INT32_MAX bound keeps the index within the signed
    // result, where -1 means not found.
    for (size_t i = 0; i < m_listLevelGroups.size() && i < INT32_MAX; ++i) {
        if (m_listLevelGroups[i].get() == group)
            return static_cast<int32_t>(i);
    }
    return -1;
}

} // namespace kelmo
