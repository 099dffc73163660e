/*
 * Reads and writes a tag record made of two blocks lying end to end, a name and a data block, each
 * under its own header. WriteToStream writes the outer header, has WriteBody write and measure
 * both blocks, then goes back to patch that header. ReadBody stops after the name, leaving the
 * stream at rhData for the subclass.
 */
#include "Engine/PPT/BinaryTagExtensionBase.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"

namespace kelmo {

bool BinaryTagExtensionBase::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    if (!tagName.ReadFromStream(stream, rh_.recLen / 2))
        return false;
    m_nameRest.clear();
    // A recLen of 7 gives three code units and one byte more, kept so that the name goes back at
    // its full length.
    if (rh_.recLen % 2)
        m_nameRest.push_back(MobileHelper::ReadByteX(stream));
    return true;
}

uint32_t BinaryTagExtensionBase::GetLength()
{
    return kHeaderLength + GetNameLength() + kHeaderLength + GetDataLength();
}

uint32_t BinaryTagExtensionBase::CalculateBodyLength(uint32_t)
{
    return GetNameLength();
}

bool BinaryTagExtensionBase::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    uint32_t p0 = stream->GetPosition();
    if (!WriteHeader(stream, helper))
        return false;
    if (!WriteBody(stream, helper))
        return false;
    uint32_t p3 = stream->GetPosition();
    // The header is written a second time because WriteBody has only now set recLen; the last move
    // returns the stream to the record's end.
    return stream->SetPosition(p0) && WriteHeader(stream, helper) && stream->SetPosition(p3);
}

bool BinaryTagExtensionBase::WriteFirstBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return tagName.WriteToStream(stream)
        && (m_nameRest.empty() || MobileHelper::WriteData(stream, m_nameRest.data(), 0, 1));
}

bool BinaryTagExtensionBase::WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    uint32_t q0 = stream->GetPosition();
    bool named = WriteFirstBody(stream, helper);
    uint32_t q1 = stream->GetPosition();
    // Taken before rhData is written, so it counts the name alone: with q0 at 100 and q1 at 110,
    // recLen is 10, and a block ending at 150 gives rhData 150 - 118 = 32.
    rh_.recLen = q1 - q0;
    uint32_t q2 = q1;
    bool data = named && rhData.Write(stream);
    if (data) {
        q2 = stream->GetPosition();
        data = WriteSecondBody(stream, helper);
    }
    uint32_t q3 = stream->GetPosition();
    rhData.recLen = q3 - q2;
    if (!data)
        return false;
    return stream->SetPosition(q1) && rhData.Write(stream) && stream->SetPosition(q3);
}

bool BinaryTagExtensionBase::Match(const PPTRecordBase* other) const
{
    auto* tag = dynamic_cast<const BinaryTagExtensionBase*>(other);
    return tag && PPTRecordBase::Match(other) && tag->tagName.Match(tagName) && tag->rhData.Match(rhData);
}

} // namespace kelmo
