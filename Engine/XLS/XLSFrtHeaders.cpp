/*
 * Moves the future-record headers between memory and bytes, either through a stream or, for
 * FrtFlags and FrtHeader, through a buffer with a running offset. Each header handles rt itself
 * and leaves the flags word to the FrtFlags object it owns, then goes on with the reserved words
 * or the range. SetWord splits a word that was read into two booleans, and Word() rebuilds the
 * outgoing word from them, so the booleans decide what is written.
 */
#include "Engine/XLS/XLSFrtHeaders.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/LittleEndian.h"

namespace kelmo {

using namespace LittleEndian;

// Keeps the whole word beside the two booleans: 0x0007 sets both and leaves flags at 7, while a
// later write puts out 3.
void FrtFlags::SetWord(uint16_t word)
{
    flags = word;
    fFrtRef = word & 1;
    fFrtAlert = word & 2;
}

bool FrtFlags::ReadFromStream(BaseBinaryInputStream* stream)
{
    SetWord(stream->ReadUShort());
    return true;
}

// Replaces the held word with the one being written, so the upper bits that were read are gone
// from Getflags() afterwards. WriteToData is const and leaves flags alone.
bool FrtFlags::WriteToStream(BaseBinaryOutputStream* stream)
{
    flags = Word();
    return XLSWrite::U16(stream, flags);
}

// offset is moved past the word only on success; on failure neither it nor the object changes.
bool FrtFlags::ReadFromData(const uint8_t* bytes, uint32_t length, uint32_t& offset)
{
    // Testing offset first keeps length - offset from wrapping, and offset + 2 is never formed.
    // With length 10 and offset 9 one byte is left, which is too few.
    if (offset > length || length - offset < 2)
        return false;
    SetWord(LoadU16(bytes + offset));
    offset += 2;
    return true;
}

bool FrtFlags::WriteToData(uint8_t* bytes, uint32_t length, uint32_t& offset) const
{
    if (offset > length || length - offset < 2)
        return false;
    StoreU16(bytes + offset, Word());
    offset += 2;
    return true;
}

// A source of another type is ignored without a sign to the caller, and this object keeps its
// values.
void FrtFlags::Copy(const XLSRecord& source)
{
    if (auto* other = DynamicCast<FrtFlags>(&source)) {
        fFrtRef = other->fFrtRef;
        fFrtAlert = other->fFrtAlert;
        flags = other->flags;
    }
}

// The raw word counts as well: objects read from 0x0001 and 0x0005 differ here although both would
// be written as 0x0001.
bool FrtFlags::Match(const XLSRecord& other) const
{
    auto* flagsOther = DynamicCast<FrtFlags>(&other);
    return flagsOther && fFrtRef == flagsOther->fFrtRef && fFrtAlert == flagsOther->fFrtAlert
        && flags == flagsOther->flags;
}

void FrtFlags::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "fFrtRef", fFrtRef);
    XLSDescribe::Field(out, "fFrtAlert", fFrtAlert);
    XLSDescribe::Hex(out, "flags", flags);
}

Ref<FrtHeader> FrtHeader::Create(uint16_t rt)
{
    Ref<FrtHeader> header = adoptRef(new FrtHeader());
    header->rt = rt;
    return header;
}

bool FrtHeader::ReadFromStream(BaseBinaryInputStream* stream)
{
    rt = stream->ReadUShort();
    if (!grbitFrt->ReadFromStream(stream))
        return false;
    reserved1 = stream->ReadUInt();
    reserved2 = stream->ReadUInt();
    return true;
}

bool FrtHeader::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::U16(stream, rt) && grbitFrt->WriteToStream(stream) && XLSWrite::U32(stream, reserved1)
        && XLSWrite::U32(stream, reserved2);
}

// The one test for 12 bytes covers the entire header, so a short buffer leaves the object and
// offset untouched.
bool FrtHeader::ReadFromData(const uint8_t* bytes, uint32_t length, uint32_t& offset)
{
    if (offset > length || length - offset < 12)
        return false;
    rt = LoadU16(bytes + offset);
    offset += 2;
    // This cannot fail after the test above, so its result is not used. It moves offset by 2
    // itself, which puts reserved1 at byte 4 of the header and reserved2 at byte 8.
    grbitFrt->ReadFromData(bytes, length, offset);
    reserved1 = LoadU32(bytes + offset);
    reserved2 = LoadU32(bytes + offset + 4);
    offset += 8;
    return true;
}

bool FrtHeader::WriteToData(uint8_t* bytes, uint32_t length, uint32_t& offset) const
{
    if (offset > length || length - offset < 12)
        return false;
    StoreU16(bytes + offset, rt);
    offset += 2;
    // Also advances offset by 2; the stores below rely on that.
    grbitFrt->WriteToData(bytes, length, offset);
    StoreU32(bytes + offset, reserved1);
    StoreU32(bytes + offset + 4, reserved2);
    offset += 8;
    return true;
}

void FrtHeader::Copy(const XLSRecord& source)
{
    if (auto* other = DynamicCast<FrtHeader>(&source)) {
        rt = other->rt;
        // Copies the values into this header's own flags object. Sharing the reference instead
        // would let a change to one header show up in the other.
        grbitFrt->Copy(*other->grbitFrt);
        reserved1 = other->reserved1;
        reserved2 = other->reserved2;
    }
}

bool FrtHeader::Match(const XLSRecord& other) const
{
    auto* header = DynamicCast<FrtHeader>(&other);
    return header && rt == header->rt && grbitFrt->Match(*header->grbitFrt) && reserved1 == header->reserved1
        && reserved2 == header->reserved2;
}

void FrtHeader::DescribeFields(std::string& out) const
{
    XLSDescribe::Hex(out, "rt", rt);
    XLSDescribe::Nested(out, "grbitFrt", grbitFrt.get());
    XLSDescribe::Field(out, "reserved1", reserved1);
    XLSDescribe::Field(out, "reserved2", reserved2);
}

Ref<FrtHeaderOld> FrtHeaderOld::Create(uint16_t rt)
{
    Ref<FrtHeaderOld> header = adoptRef(new FrtHeaderOld());
    header->m_rt = rt;
    return header;
}

// Only rt and the flags are stored, four bytes in all, so the record's own fields follow without
// reserved words.
bool FrtHeaderOld::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_rt = stream->ReadUShort();
    return m_grbitFrt->ReadFromStream(stream);
}

bool FrtHeaderOld::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::U16(stream, m_rt) && m_grbitFrt->WriteToStream(stream);
}

void FrtHeaderOld::DescribeFields(std::string& out) const
{
    XLSDescribe::Hex(out, "rt", m_rt);
    XLSDescribe::Nested(out, "grbitFrt", m_grbitFrt.get());
}

template <typename RangeT, bool HasFlags>
bool FrtRefHeaderBase<RangeT, HasFlags>::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_rt = stream->ReadUShort();
    // Without HasFlags the range starts right after rt. The flags object still exists, but it is
    // not filled from the stream.
    if (HasFlags && !m_grbitFrt->ReadFromStream(stream))
        return false;
    return m_ref8->ReadFromStream(stream);
}

template <typename RangeT, bool HasFlags>
bool FrtRefHeaderBase<RangeT, HasFlags>::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::U16(stream, m_rt) && (!HasFlags || m_grbitFrt->WriteToStream(stream))
        && m_ref8->WriteToStream(stream);
}

// A clear fFrtRef means the range is not in use, so it is left as it is and the move counts as
// successful. Headers without flags have no such switch and always pass the move to the range.
template <typename RangeT, bool HasFlags>
bool FrtRefHeaderBase<RangeT, HasFlags>::MoveReferences(XLSMoveCellReferences& move)
{
    if (HasFlags && !m_grbitFrt->GetfFrtRef())
        return true;
    return m_ref8->MoveReferences(move);
}

template <typename RangeT, bool HasFlags>
void FrtRefHeaderBase<RangeT, HasFlags>::DescribeFields(std::string& out) const
{
    XLSDescribe::Hex(out, "rt", m_rt);
    if (HasFlags)
        XLSDescribe::Nested(out, "grbitFrt", m_grbitFrt.get());
    XLSDescribe::Nested(out, "ref8", m_ref8.get());
}

// The template bodies are visible only in this source file, so each combination in use must be
// instantiated here; a new one without its line would fail to link.
template class FrtRefHeaderBase<Ref8, true>;
template class FrtRefHeaderBase<Ref8U, true>;
template class FrtRefHeaderBase<Ref8U, false>;

} // namespace kelmo
