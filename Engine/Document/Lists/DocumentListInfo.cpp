/*
 * Answers what list style and level style a paragraph has, from an own override or a level group,
 * and moves both kinds of list information through binary streams. Lookups go through
 * GetListLevelStyle_, where the override wins over the group; edits of a group go through
 * GetListLevelGroupForWriting, which first swaps a shared group for a clone. Write stores a group
 * only as an index, so Read needs a context that can turn the index back into a group, and
 * otherwise keeps just the list style.
 */
#include "Engine/Document/Lists/DocumentListInfo.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Document/DocumentHelper.h"
#include "Engine/Document/Lists/ListLimits.h"
#include "Engine/DocumentBase/DocumentBase.h"

namespace kelmo {

// ---- DocumentListInfo ----

void DocumentListInfo::Copy(InfoBase& target) const
{
    ListInfoBase::Copy(target);
    auto* to = dynamic_cast<DocumentListInfo*>(&target);
    if (!to || !HasBits(kListSpecified) || !m_listLevelGroup)
        return;
    // A shared group is handed on by pointer together with its flag, so either side clones before
    // it changes anything. A private group has to be cloned here, or an edit through one
    // information would show in the other.
    to->m_listLevelGroup = m_sharesListLevelGroup ? m_listLevelGroup : m_listLevelGroup->Clone(GetDocument());
    to->m_sharesListLevelGroup = m_sharesListLevelGroup;
}

int32_t DocumentListInfo::GetListStyle(uint32_t level) const
{
    if (!HasBits(kListSpecified))
        return 0;
    // With a group the type of the asked level decides; without one the base answers from the
    // stored style or the own override.
    if (m_listLevelGroup)
        return GetListStyle_(level);
    return ListInfoBase::GetListStyle(level);
}

int32_t DocumentListInfo::GetListStyle_(uint32_t level) const
{
    return ListLevelStyleBase::ListStyleFromType(GetListType(level));
}

ListLevelStyleBase* DocumentListInfo::GetListLevelStyle_(uint32_t level) const
{
    if (m_listLevelStyle)
        return m_listLevelStyle.get();
    return m_listLevelGroup ? m_listLevelGroup->GetListLevelStyleAt(level) : nullptr;
}

uint32_t DocumentListInfo::CountLevels_() const
{
    // The override answers for whatever level is asked, so the full range counts as present even
    // without a group.
    if (m_listLevelStyle)
        return ListLimits::kLevelCount;
    return m_listLevelGroup ? m_listLevelGroup->CountLevels() : 0;
}

void DocumentListInfo::GiveSharedListLevelGroup()
{
    if (m_listLevelGroup || !(GetMask() & kListSpecified) || !m_bList || m_listStyle == 0)
        return;
    // Passing true marks the group as shared, which is what makes GetListLevelGroupForWriting
    // clone it before the first change.
    SetListLevelGroup_(
        m_listStyle == 2 ? DocumentHelper::GetNumberedListGroup() : DocumentHelper::GetBulletedListGroup(), true);
}

DocumentListLevelGroup* DocumentListInfo::GetListLevelGroupForWriting()
{
    if (!m_listLevelGroup) {
        m_bList = true;
        AddToMask(kListSpecified);
        m_listLevelGroup = DocumentListLevelGroup::Create(false, false);
    }
    // A template is cloned even when the sharing flag is clear. The clone is no template and the
    // flag is reset, so the next call returns the same group without another copy.
    if (m_sharesListLevelGroup || m_listLevelGroup->IsTemplate()) {
        m_listLevelGroup = m_listLevelGroup->Clone(GetDocument());
        m_sharesListLevelGroup = false;
    }
    return m_listLevelGroup.get();
}

void DocumentListInfo::ApplyListLevelStyleToGroup_()
{
    auto* own = dynamic_cast<DocumentListLevelStyle*>(m_listLevelStyle.get());
    if (!own)
        return;
    // The group's slot refers to the same object as m_listLevelStyle, not to a copy, so a later
    // edit of the override shows in the group too.
    GetListLevelGroupForWriting()->SetListLevelStyleAt(m_uiListLevelStyleIndent, own);
}

uint32_t DocumentListInfo::GetLength(Object*) const
{
    // Marker 1, mask 2 and list byte 1 make 4 bytes; a list item adds two 4-byte numbers, giving
    // 12. Keep this in step with Write.
    return 2 + 2 + (m_bList ? 8 : 0);
}

bool DocumentListInfo::Write(BaseBinaryOutputStream& stream, Object* context) const
{
    BaseBinaryOutputStream* out = &stream;
    if (!MobileHelperBinary::WriteByte(out, kMarker) || !InfoBase::Write(stream, context)
        || !MobileHelperBinary::WriteByte(out, m_bList ? 1 : 0))
        return false;
    if (!m_bList)
        return true;
    auto* table = dynamic_cast<ListLevelGroupTable*>(context);
    // Without a table in the context, or without a group, the index is kNoIndex and the reader
    // falls back on the list style written before it.
    uint32_t index = table && m_listLevelGroup ? table->FindListLevelGroupIndex(m_listLevelGroup.get())
                                               : ListLevelGroupTable::kNoIndex;
    return MobileHelperBinary::WriteUInt(out, static_cast<uint32_t>(GetListStyle(0)))
        && MobileHelperBinary::WriteUInt(out, index);
}

bool DocumentListInfo::SkipReadWriteInfo(BaseBinaryInputStream& stream)
{
    uint8_t isList = 0;
    if (!MobileHelperBinary::ReadByte(&stream, &isList))
        return false;
    uint32_t skipped = 0;
    // A record that is no list ends with its flag byte; otherwise the style and the index are read
    // and dropped, which leaves the stream at the end of the record.
    return !isList
        || (MobileHelperBinary::ReadUInt(&stream, &skipped, false)
            && MobileHelperBinary::ReadUInt(&stream, &skipped, false));
}

bool DocumentListInfo::Read(BaseBinaryInputStream& stream, Object* context)
{
    uint8_t marker = 0;
    if (!MobileHelperBinary::ReadByte(&stream, &marker) || marker > kMarker || !InfoBase::Read(stream, context))
        return false;
    // A slide-text record has nothing more.
    if (marker != kMarker)
        return true;
    uint8_t isList = 0;
    if (!MobileHelperBinary::ReadByte(&stream, &isList))
        return false;
    m_bList = isList != 0;
    if (!m_bList)
        return true;
    uint32_t style = 0;
    uint32_t index = 0;
    if (!MobileHelperBinary::ReadUInt(&stream, &style, false) || !MobileHelperBinary::ReadUInt(&stream, &index, false))
        return false;
    auto* table = dynamic_cast<ListLevelGroupTable*>(context);
    // An index means something only in the document that wrote it, so it is looked up only when
    // the table says the data comes from that source.
    DocumentListLevelGroup* found = table && index != ListLevelGroupTable::kNoIndex && table->GetIsReadingFromSource()
        ? table->GetListLevelGroupAtIndex(index)
        : nullptr;
    // A style of 7, say, is stored as 0, and SetListStyle_ then also clears the list flag set
    // above.
    if (!found) {
        // Only the three list styles mean anything; others read as none.
        SetListStyle_(style <= 2 ? static_cast<int32_t>(style) : 0);
        return true;
    }
    // The table's group belongs to the document's definitions, so this information takes a private
    // clone and may change it freely.
    SetListLevelGroup_(found->Clone(GetDocument()), false);
    return true;
}

// ---- NonDocumentListInfo ----

ListLevelStyleBase* NonDocumentListInfo::GetListLevelStyle_(uint32_t level) const
{
    if (!m_bList)
        return nullptr;
    // A const lookup can create the level style and set the mask bit here, hence the cast. The
    // test above keeps paragraphs that are no list from becoming one by being asked.
    return const_cast<NonDocumentListInfo*>(this)->GetListLevelStyleForWriting_(level);
}

bool NonDocumentListInfo::Write(BaseBinaryOutputStream& stream, Object* context) const
{
    return MobileHelperBinary::WriteByte(&stream, kMarker) && InfoBase::Write(stream, context);
}

bool NonDocumentListInfo::Read(BaseBinaryInputStream& stream, Object* context)
{
    uint8_t marker = 0;
    if (!MobileHelperBinary::ReadByte(&stream, &marker) || marker > DocumentListInfo::kMarker
        || !InfoBase::Read(stream, context))
        return false;
    // The remaining fields of a document record are consumed although unused, so that the next
    // read starts in the right place.
    return marker != DocumentListInfo::kMarker || DocumentListInfo::SkipReadWriteInfo(stream);
}

} // namespace kelmo
