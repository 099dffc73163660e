/*
 * Gives paragraph objects their deletion records and carries revision records over to copies, then
 * adds the one-byte long flag of a horizontal line to its base node form. A line's GetLength,
 * Write and Read must agree on that byte and its place after the base data.
 */
#include "Engine/Document/Tree/ParagraphObject.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Document/Document1.h"

namespace kelmo {

void ParagraphObject::SetupTrackDeleteInfo()
{
    // An object already marked deleted keeps its first record, so a second call changes nothing.
    if (m_pTrackDeleteInfo_)
        return;
    auto* document = dynamic_cast<Document1*>(GetRootDocument());
    if (!document)
        return;
    Ref<Quv_TrackChangeInfo> info = Quv_TrackChangeInfo::Create();
    info->Setup(*document);
    m_pTrackDeleteInfo_ = std::move(info);
}

void ParagraphObject::Copy_(BaseChildObject1& destination, const CopyParams* params)
{
    BaseChildObject1::Copy_(destination, params);
    if (auto* object = dynamic_cast<ParagraphObject*>(&destination)) {
        object->m_pTrackInsertInfo = m_pTrackInsertInfo;
        object->m_pTrackDeleteInfo_ = m_pTrackDeleteInfo_;
    }
}

uint32_t Line1::GetLength(DocSerializeHelper& context)
{
    uint32_t base = BaseChildObject1::GetLength(context);
    // UINT32_MAX reports failure and is passed on as it is; adding 1 would wrap it to 0.
    return base == UINT32_MAX ? base : base + 1;
}

bool Line1::Write(BaseBinaryOutputStream& stream, DocSerializeHelper& context)
{
    return BaseChildObject1::Write(stream, context) && MobileHelperBinary::WriteByte(&stream, m_bLong ? 1 : 0);
}

bool Line1::Read(BaseBinaryInputStream& stream, DocSerializeHelper& context)
{
    uint8_t isLong = 0;
    if (!BaseChildObject1::Read(stream, context) || !MobileHelperBinary::ReadByte(&stream, &isLong))
        return false;
    m_bLong = isLong != 0;
    return true;
}

} // namespace kelmo
