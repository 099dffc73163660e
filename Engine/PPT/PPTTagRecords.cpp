/*
 * Reads, writes and measures tag, metafile, routing slip, envelope and smart tag records so that
 * they survive into a saved file. The string tag takes its children in order from a look-ahead
 * given recLen, while the closed-layout records handle their leading fields here and leave the
 * rest of the body to their base class. A write method has to agree in order and size with the
 * matching read and length methods, so a field added to one must be added to all.
 */
#include "Engine/PPT/PPTTagRecords.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/PPT/PPTLookAhead.h"

namespace kelmo {

namespace {

using MH = MobileHelper;

} // namespace

// --- ProgStringTagContainer -----------------------------------------------

bool ProgStringTagContainer::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    if (!ahead.Take(*tagNameAtom))
        return false;
    // Whatever follows the name is the value.
    if (ahead.Has()) {
        // Created only when bytes remain, so a null value means the tag had none, and writing and
        // measuring then skip it.
        tagValueAtom = TagValueAtom::Create();
        if (!ahead.Take(*tagValueAtom))
            return false;
    }
    return ahead.Finish(*this);
}

bool ProgStringTagContainer::WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    // The name must come first because ReadBody takes the first child as the name; unknown records
    // go last.
    return tagNameAtom->WriteToStream(stream, helper) && (!tagValueAtom || tagValueAtom->WriteToStream(stream, helper))
        && WriteUnknownRecords(stream, helper);
}

uint32_t ProgStringTagContainer::GetLength()
{
    return kHeaderLength + tagNameAtom->GetLength() + (tagValueAtom ? tagValueAtom->GetLength() : 0)
        + GetUnknownRecordsLength();
}

void ProgStringTagContainer::CollectChildren(std::vector<const PPTRecordBase*>& children) const
{
    children.push_back(tagNameAtom.get());
    if (tagValueAtom)
        children.push_back(tagValueAtom.get());
    PPTRecordBase::CollectChildren(children);
}

// --- UnknownBinaryTag -----------------------------------------------------

bool UnknownBinaryTag::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    // ReadHeader has consumed only the name atom's header, so the name needs just its body here,
    // while the blob still has its own header to read.
    return tagNameAtom->ReadBody(stream, helper) && tagData->ReadFromStream(stream, helper);
}

bool UnknownBinaryTag::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    return tagNameAtom->WriteToStream(stream, helper) && tagData->WriteToStream(stream, helper);
}

bool UnknownBinaryTag::WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    // Leaves out the name's header, which WriteHeader writes; the blob's header has no other
    // writer, so the blob goes out whole here too.
    return tagNameAtom->WriteBody(stream, helper) && tagData->WriteToStream(stream, helper);
}

// --- MetafileBlob ---------------------------------------------------------

bool MetafileBlob::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    // The three 16-bit fields need 6 bytes; a shorter body fails before any of them is read.
    if (rh_.recLen < 6)
        return false;
    mm = MH::ReadShortX(stream);
    xExt = MH::ReadShortX(stream);
    yExt = MH::ReadShortX(stream);
    return true;
}

bool MetafileBlob::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return MH::WriteShort(stream, mm) && MH::WriteShort(stream, xExt) && MH::WriteShort(stream, yExt);
}

// --- Routing slip ---------------------------------------------------------

bool DocRoutingSlipString::ReadFromStream(BaseBinaryInputStream* stream)
{
    stringType = MH::ReadUShortX(stream);
    // The stored count is one less than the bytes that follow: a stored 4 means 5 bytes, and a
    // stored 0 still means one.
    uint32_t count = static_cast<uint32_t>(MH::ReadUShortX(stream)) + 1;
    return stringValue.ReadFromStream(stream, count);
}

bool DocRoutingSlipString::WriteToStream(BaseBinaryOutputStream* stream) const
{
    // An empty value is written as count 0 and a single zero byte, 5 bytes in all as GetLength
    // counts; the general path would wrap 0 - 1 to 0xFFFF.
    if (!stringValue.GetLength())
        return MH::WriteUShort(stream, stringType) && MH::WriteUShort(stream, 0) && MH::WriteByte(stream, 0);
    return MH::WriteUShort(stream, stringType)
        && MH::WriteUShort(stream, static_cast<uint16_t>(stringValue.GetLength() - 1))
        && stringValue.WriteToStream(stream);
}

bool DocRoutingSlipAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t start)
{
    length = MH::ReadUIntX(stream);
    unused1 = MH::ReadUIntX(stream);
    recipientCount = MH::ReadUIntX(stream);
    currentRecipient = MH::ReadUIntX(stream);
    uint32_t flags = MH::ReadUIntX(stream);
    fOneAfterAnother = flags & 0x01;
    fReturnWhenDone = flags & 0x02;
    fTrackStatus = flags & 0x04;
    reserved1 = flags & 0x08;
    fDocumentRouted = flags & 0x10;
    fCycleCompleted = flags & 0x20;
    // Bits above the six named ones stay in place: flags of 0x51 set fOneAfterAnother and
    // fDocumentRouted and leave 0x40 here.
    reservedFlags = flags & ~0x3Fu;
    unused2 = MH::ReadUIntX(stream);
    // The strings end where length says, inside the record.
    if (length > static_cast<uint64_t>(rh_.recLen) + 8)
        return false;
    if (!originatorString.ReadFromStream(stream))
        return false;
    // Each string takes at least 5 bytes of the body.
    uint32_t consumed = stream->GetOffset() - start;
    // The first test keeps the subtraction from wrapping. The second bounds the count before the
    // vector is allocated: with recLen 100 and 40 bytes consumed, at most 60 / 5 = 12 recipients
    // pass.
    if (consumed > rh_.recLen || recipientCount > (rh_.recLen - consumed) / DocRoutingSlipString::kShortest)
        return false;
    rgRecipientRoutingSlipStrings.assign(recipientCount, DocRoutingSlipString());
    for (DocRoutingSlipString& recipient : rgRecipientRoutingSlipStrings) {
        if (!recipient.ReadFromStream(stream))
            return false;
    }
    return subjectString.ReadFromStream(stream) && messageString.ReadFromStream(stream);
}

bool DocRoutingSlipAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    // The mask keeps reservedFlags from setting a named bit, so the bools alone decide the low
    // six.
    uint32_t flags = static_cast<uint32_t>(fOneAfterAnother) | fReturnWhenDone << 1 | fTrackStatus << 2 | reserved1 << 3
        | fDocumentRouted << 4 | fCycleCompleted << 5 | (reservedFlags & ~0x3Fu);
    // The count written is the vector's size, not recipientCount, so it matches the strings that
    // follow even if the list was changed.
    if (!MH::WriteUInt(stream, length) || !MH::WriteUInt(stream, unused1)
        || !MH::WriteUInt(stream, static_cast<uint32_t>(rgRecipientRoutingSlipStrings.size()))
        || !MH::WriteUInt(stream, currentRecipient) || !MH::WriteUInt(stream, flags) || !MH::WriteUInt(stream, unused2)
        || !originatorString.WriteToStream(stream))
        return false;
    for (const DocRoutingSlipString& recipient : rgRecipientRoutingSlipStrings) {
        if (!recipient.WriteToStream(stream))
            return false;
    }
    return subjectString.WriteToStream(stream) && messageString.WriteToStream(stream);
}

uint32_t DocRoutingSlipAtom::GetFieldsLength()
{
    // 24 is the six 32-bit words written ahead of the originator string.
    uint32_t total = 24 + originatorString.GetLength() + subjectString.GetLength() + messageString.GetLength();
    for (const DocRoutingSlipString& recipient : rgRecipientRoutingSlipStrings)
        total += recipient.GetLength();
    return total;
}

// --- Envelope and smart tags ----------------------------------------------

bool EnvelopeFlags9Atom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    uint32_t flags = MH::ReadUIntX(stream);
    fHasEnvelope = flags & 1;
    fEnvelopeVisible = flags & 2;
    fEnvelopeDirty = flags & 8;
    // Bit 2 has no field of its own, so it is kept here: flags of 0x0D set fHasEnvelope and
    // fEnvelopeDirty and leave 0x04.
    reservedFlags = flags & ~0x0Bu;
    return true;
}

bool EnvelopeFlags9Atom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return MH::WriteUInt(stream,
        (reservedFlags & ~0x0Bu) | static_cast<uint32_t>(fHasEnvelope) | fEnvelopeVisible << 1 | fEnvelopeDirty << 3);
}

bool SmartTagStore11Container::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    // The count is only carried through; nothing here loops over it.
    cBags = MH::ReadUIntX(stream);
    return true;
}

bool SmartTagStore11Container::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return MH::WriteUInt(stream, cBags);
}

} // namespace kelmo
