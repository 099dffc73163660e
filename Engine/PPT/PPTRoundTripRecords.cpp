/*
 * Moves the bodies of the round-trip atoms between the stream and their fields, and decides when
 * some of those atoms match. ReadFields and WriteFields are the hooks of ClosedLayoutRecordBase,
 * which keeps the body bytes after the fields, so each pair must handle the same fields in the
 * same order and the same number of bytes as GetFieldsLength reports. The slide sync container has
 * no such hooks: it reads, writes and measures its three child records itself, followed by the
 * unknown children.
 */
#include "Engine/PPT/PPTRoundTripRecords.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/PPT/PPTLookAhead.h"

namespace kelmo {

namespace {

using MH = MobileHelper;

} // namespace

bool RoundTripU32AtomBase::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    // The non-const Value() returns a reference to the subclass's own field, so this stores
    // straight into it.
    Value() = MH::ReadUIntX(stream);
    return true;
}

bool RoundTripU32AtomBase::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return MH::WriteUInt(stream, Value());
}

bool RoundTripU32AtomBase::Match(const PPTRecordBase* other) const
{
    // A null or differently built record fails the cast. The cast accepts every u32 atom, so
    // telling one record type from another is left to the header match.
    auto* atom = dynamic_cast<const RoundTripU32AtomBase*>(other);
    return atom && PPTRecordBase::Match(other) && (!m_bCompared || atom->Value() == Value());
}

bool RoundTripByteAtomBase::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    SetByte(MH::ReadByteX(stream));
    return true;
}

bool RoundTripByteAtomBase::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return MH::WriteByte(stream, GetByte());
}

// reservedBits stays out of the comparison: atoms read from bytes 0x01 and 0x81 match if their
// headers do, those from 0x00 and 0x01 do not.
bool RoundTripDocFlags12Atom::Match(const PPTRecordBase* other) const
{
    auto* atom = dynamic_cast<const RoundTripDocFlags12Atom*>(other);
    return atom && PPTRecordBase::Match(other) && atom->fCompressPicturesOnSave == fCompressPicturesOnSave;
}

bool RoundTripContentMasterId12Atom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    mainMasterId = MH::ReadUIntX(stream);
    contentMasterInstanceId = MH::ReadUShortX(stream);
    unused = MH::ReadUShortX(stream);
    return true;
}

bool RoundTripContentMasterId12Atom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return MH::WriteUInt(stream, mainMasterId) && MH::WriteUShort(stream, contentMasterInstanceId)
        && MH::WriteUShort(stream, unused);
}

bool RoundTripContentMasterId12Atom::Match(const PPTRecordBase* other) const
{
    auto* atom = dynamic_cast<const RoundTripContentMasterId12Atom*>(other);
    return atom && PPTRecordBase::Match(other) && atom->mainMasterId == mainMasterId
        && atom->contentMasterInstanceId == contentMasterInstanceId;
}

bool RoundTripShapeCheckSumForCustomLayouts12Atom::ReadFields(
    BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    // Checked before the first read, so a body too short for both checksums fails with the fields
    // untouched. With recLen 12 the two reads take 8 bytes and leave 4 to be kept.
    if (rh_.recLen < 8)
        return false;
    shapeCheckSum = MH::ReadUIntX(stream);
    textCheckSum = MH::ReadUIntX(stream);
    return true;
}

bool RoundTripShapeCheckSumForCustomLayouts12Atom::WriteFields(
    BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return MH::WriteUInt(stream, shapeCheckSum) && MH::WriteUInt(stream, textCheckSum);
}

bool SlideSyncInfoAtom12::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    return dateTimeModified.ReadFromStream(stream) && dateTimeInserted.ReadFromStream(stream);
}

bool SlideSyncInfoAtom12::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return dateTimeModified.WriteToStream(stream) && dateTimeInserted.WriteToStream(stream);
}

bool RoundTripSlideSyncInfo12Container::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    // The order is fixed and all three children are required: the first Take that fails ends the
    // read, and the later ones are not tried.
    if (!ahead.Take(*serverId) || !ahead.Take(*slideLibUrl) || !ahead.Take(*slideSyncInfoAtom12))
        return false;
    return ahead.Finish(*this);
}

bool RoundTripSlideSyncInfo12Container::WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    // Must stay in the order ReadBody takes the children. Unknown records go last, wherever they
    // stood among the three when read.
    return serverId->WriteToStream(stream, helper) && slideLibUrl->WriteToStream(stream, helper)
        && slideSyncInfoAtom12->WriteToStream(stream, helper) && WriteUnknownRecords(stream, helper);
}

uint32_t RoundTripSlideSyncInfo12Container::GetLength()
{
    // Has to count the same parts that WriteBody writes; a child added to one must be added to the
    // other.
    return kHeaderLength + serverId->GetLength() + slideLibUrl->GetLength() + slideSyncInfoAtom12->GetLength()
        + GetUnknownRecordsLength();
}

void RoundTripSlideSyncInfo12Container::CollectChildren(std::vector<const PPTRecordBase*>& children) const
{
    children.push_back(serverId.get());
    children.push_back(slideLibUrl.get());
    children.push_back(slideSyncInfoAtom12.get());
    PPTRecordBase::CollectChildren(children);
}

} // namespace kelmo
