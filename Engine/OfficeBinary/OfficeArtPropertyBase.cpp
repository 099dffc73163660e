/*
 * Keeps a property table: fixed 6-byte entries, then the bytes of the complex ones. A complex
 * entry's op is its byte count, and its data starts where the data of the complex entries before
 * it ends, so adding or deleting one shifts the rest. Those bytes live either in one shared block
 * or, for text added to a table without a block, in the entries themselves. ReadBody takes the
 * number of entries from recInstance, which adding, deleting and SetupHeaderForWrite keep in step
 * with fopt.
 */
#include "Engine/OfficeBinary/OfficeArtPropertyBase.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/OfficeBinary/OfficeBinaryTraverserBase.h"

#include <algorithm>
#include <cstdio>

namespace kelmo {

namespace {

// UTF-16 code units, low byte first, with a two-byte zero terminator: "Hi" becomes 48 00 69 00 00
// 00.
std::vector<uint8_t> TextBytes(const String& text)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(2 * (text.Length() + 1));
    for (char16_t unit : text.View()) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

} // namespace

bool OfficeArtFOPTEOPID::Read(BaseBinaryInputStream* stream)
{
    *this = FromWord(MobileHelper::ReadWordX(stream));
    return true;
}

bool OfficeArtFOPTEOPID::Write(BaseBinaryOutputStream* stream) const
{
    return MobileHelper::WriteWord(stream, ToWord());
}

bool OfficeArtFOPTE::Read(BaseBinaryInputStream* stream)
{
    opid.Read(stream);
    op = MobileHelper::ReadDWordX(stream);
    return true;
}

bool OfficeArtFOPTE::Write(BaseBinaryOutputStream* stream) const
{
    // A drawing writes tens of thousands of entries: both fields in one write.
    uint8_t bytes[6];
    LittleEndian::StoreU16(bytes, opid.ToWord());
    LittleEndian::StoreU32(bytes + 2, op);
    // WriteData runs only when PassInline returns false.
    return stream->PassInline(bytes, sizeof bytes) || MobileHelper::WriteData(stream, bytes, 0, sizeof bytes);
}

bool OfficeArtFOPTE::WriteComplexData(BaseBinaryOutputStream* stream) const
{
    // An entry whose data lies in the block writes nothing here; WriteBody writes the block once
    // for all of them, and a second copy would shift what follows.
    if (!m_bCarriesText || !m_pData_)
        return true;
    return MobileHelper::WriteData(stream, m_pData_->Bytes(), 0, static_cast<uint32_t>(m_pData_->Length()));
}

OfficeArtFOPTE OfficeArtFOPTE::initWithText(uint16_t id, const String& text)
{
    OfficeArtFOPTE entry;
    entry.opid = { static_cast<uint16_t>(id & OfficeArtFOPTEOPID::kPropertyIdMask), true, true };
    // The byte count of TextBytes, terminator included: two characters give 6.
    entry.op = 2 * text.Length() + 2;
    entry.m_pData_ = Data::Create(TextBytes(text));
    entry.m_bCarriesText = true;
    return entry;
}

std::span<const uint8_t> OfficeArtFOPTE::GetComplexData() const
{
    // A carried text is written after the block and is not the block's data.
    if (!opid.fComplex || !m_pData_ || m_bCarriesText)
        return {};
    std::span<const uint8_t> bytes = m_pData_->Span();
    // The offset is tested first so that the subtraction cannot wrap. With 25 bytes, offset 10 and
    // op 20, only 15 remain and the result is empty.
    if (m_uiDataOffset > bytes.size() || op > bytes.size() - m_uiDataOffset)
        return {};
    return bytes.subspan(m_uiDataOffset, op);
}

OfficeArtFOPTE* OfficeArtPropertyBase::GetProperty(uint16_t id)
{
    // The mask lets callers pass an id with its flag bits still on. If an id occurs twice, the
    // first entry is found. The pointer returned leads into fopt, so adding or deleting a property
    // can leave it dangling.
    id &= OfficeArtFOPTEOPID::kPropertyIdMask;
    for (OfficeArtFOPTE& entry : fopt)
        if (entry.opid.opid == id)
            return &entry;
    return nullptr;
}

const OfficeArtFOPTE* OfficeArtPropertyBase::GetProperty(uint16_t id) const
{
    return const_cast<OfficeArtPropertyBase*>(this)->GetProperty(id);
}

OfficeArtFOPTE* OfficeArtPropertyBase::GetOrCreatePropertyEx(uint16_t id, bool fBid, bool fComplex, uint32_t value)
{
    // An existing entry comes back unchanged; the flags and value passed in apply only to a new
    // one.
    if (OfficeArtFOPTE* entry = GetProperty(id))
        return entry;
    return AddProperty(id, fBid, fComplex, value);
}

OfficeArtFOPTE* OfficeArtPropertyBase::DoAddProperty(
    uint16_t id, bool fBid, bool fComplex, uint32_t value, uint32_t* index, uint32_t* complexOffset)
{
    OfficeArtFOPTE entry;
    entry.opid = { static_cast<uint16_t>(id & OfficeArtFOPTEOPID::kPropertyIdMask), fBid, fComplex };
    entry.op = value;
    uint32_t offset = 0;
    size_t at = 0;
    // The new entry goes behind those with a lower or equal id, which keeps a sorted table sorted.
    // With ids 4, 127 and 260, adding 127 gives index 2. The ops of complex entries passed on the
    // way add up to where the new data belongs: 10 and 6 give offset 16.
    while (at < fopt.size() && fopt[at].opid.opid <= entry.opid.opid) {
        if (fopt[at].opid.fComplex)
            offset += fopt[at].op;
        ++at;
    }
    if (index)
        *index = static_cast<uint32_t>(at);
    if (complexOffset)
        *complexOffset = offset;
    rh.recInstance = static_cast<uint16_t>(rh.recInstance + 1);
    return &*fopt.insert(fopt.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
}

OfficeArtFOPTE* OfficeArtPropertyBase::AddPropertyWithComplexData(uint16_t id, std::vector<uint8_t> bytes)
{
    uint32_t offset = 0;
    // Taken now, because the vector is moved away further down.
    auto length = static_cast<uint32_t>(bytes.size());
    OfficeArtFOPTE* entry = DoAddProperty(id, true, true, length, nullptr, &offset);
    std::vector<uint8_t> block = m_pComplexData ? m_pComplexData->Vector() : std::vector<uint8_t>();
    // An offset beyond the block (values of earlier entries that ran past
    // it) puts the new data at the block's end.
    size_t splice = std::min<size_t>(offset, block.size());
    // New data must sit in entry order, as a reader finds it by summing the ops before it. Four
    // bytes put at offset 10 of a 16-byte block push the old bytes 10-15 to 14-19.
    block.insert(block.begin() + static_cast<std::ptrdiff_t>(splice), bytes.begin(), bytes.end());
    // The entry keeps its own copy, so later changes to the block need not repoint it. Entries
    // read earlier still hold the old block, where their offsets remain right.
    entry->m_pData_ = Data::Create(std::move(bytes));
    entry->m_uiDataOffset = 0;
    entry->m_bOwnsData = true;
    m_ulComplexDataLength = static_cast<uint32_t>(block.size());
    m_pComplexData = Data::Create(std::move(block));
    return entry;
}

OfficeArtFOPTE* OfficeArtPropertyBase::AddPropertyWithText(uint16_t id, const String& text)
{
    // One table keeps one form of complex data: with a block, the text
    // joins the block.
    if (m_ulComplexDataLength)
        return AddPropertyWithComplexData(id, TextBytes(text));
    OfficeArtFOPTE entry = OfficeArtFOPTE::initWithText(id, text);
    uint32_t index = 0;
    OfficeArtFOPTE* added = DoAddProperty(entry.opid.opid, true, true, entry.op, &index, nullptr);
    // The bytes move over from the temporary entry, which has done its work of encoding the text
    // and counting it.
    added->m_pData_ = std::move(entry.m_pData_);
    added->m_bCarriesText = true;
    return added;
}

bool OfficeArtPropertyBase::DeleteProperty(uint16_t id)
{
    id &= OfficeArtFOPTEOPID::kPropertyIdMask;
    uint64_t offset = 0;
    for (size_t at = 0; at < fopt.size(); ++at) {
        OfficeArtFOPTE& entry = fopt[at];
        if (entry.opid.opid != id) {
            // Carried text is not in the block, so it must not move the offset at which the
            // deleted entry's bytes are looked for.
            if (entry.opid.fComplex && !entry.m_bCarriesText)
                offset += entry.op;
            continue;
        }
        if (entry.opid.fComplex && !entry.m_bCarriesText && m_pComplexData && offset < m_ulComplexDataLength) {
            std::vector<uint8_t> block = m_pComplexData->Vector();
            // Cut to what the block holds: at offset 10 of a 16-byte block, an op of 20 erases 6
            // bytes. The test above keeps the offset inside the block.
            uint64_t count = std::min<uint64_t>(entry.op, block.size() - offset);
            block.erase(block.begin() + static_cast<std::ptrdiff_t>(offset),
                block.begin() + static_cast<std::ptrdiff_t>(offset + count));
            m_ulComplexDataLength = static_cast<uint32_t>(block.size());
            // An emptied block becomes null with length 0, so a nonzero length goes with a block
            // that exists.
            m_pComplexData = block.empty() ? RefPtr<Data>() : RefPtr<Data>(Data::Create(std::move(block)));
        }
        fopt.erase(fopt.begin() + static_cast<std::ptrdiff_t>(at));
        rh.recInstance = static_cast<uint16_t>(rh.recInstance - 1);
        // Entries read from the file point into the block at their offsets,
        // which have moved.
        uint32_t running = 0;
        for (OfficeArtFOPTE& other : fopt) {
            if (!other.opid.fComplex || other.m_bCarriesText)
                continue;
            // An entry with its own copy needs no new pointer, but its bytes are in the block too,
            // so its op still counts in running.
            if (!other.m_bOwnsData) {
                bool fits
                    = m_pComplexData && running <= m_ulComplexDataLength && other.op <= m_ulComplexDataLength - running;
                // An entry that no longer fits gets no data, and GetComplexData then returns an
                // empty span.
                other.m_pData_ = fits ? m_pComplexData : nullptr;
                other.m_uiDataOffset = running;
            }
            running += other.op;
        }
        return true;
    }
    return false;
}

void OfficeArtPropertyBase::SetComplexData(std::vector<uint8_t> bytes)
{
    // The size is read before the move empties the vector. Only the block is replaced; entries
    // keep the data they already point to.
    m_ulComplexDataLength = static_cast<uint32_t>(bytes.size());
    m_pComplexData = bytes.empty() ? RefPtr<Data>() : RefPtr<Data>(Data::Create(std::move(bytes)));
}

bool OfficeArtPropertyBase::ReadBody(BaseBinaryInputStream* stream)
{
    fopt.clear();
    // With recInstance 3 and recLen 30, the entries take 18 bytes and the block gets the other 12.
    uint64_t entriesLength = uint64_t { rh.recInstance } * OfficeArtFOPTE::GetHeaderLength();
    // Entries past recLen fail the read before any is made.
    if (entriesLength > rh.recLen || rh.recLen > stream->GetBytesRemaining())
        return false;
    // The entries lie within the bytes left (checked above): made in place
    // in one pass over a block of them at a time, the complex values'
    // offsets counted on the way.
    fopt.resize(rh.recInstance);
    constexpr uint32_t kEntriesAtOnce = 64;
    // Used only when the stream gives no direct pointer; it bounds each copy to 64 entries, or 384
    // bytes.
    uint8_t bytes[kEntriesAtOnce * 6];
    // Where the stream's bytes lie in memory the entries are read there.
    const uint8_t* inPlace = stream->TakeInPlace(static_cast<uint32_t>(entriesLength));
    OfficeArtFOPTE* entry = fopt.data();
    uint64_t running = 0;
    bool anyComplex = false;
    for (uint32_t done = 0; done < rh.recInstance;) {
        uint32_t count = std::min<uint32_t>(kEntriesAtOnce, rh.recInstance - done);
        const uint8_t* chunk = inPlace ? inPlace + 6 * size_t { done } : bytes;
        if (!inPlace)
            stream->ReadFixedBytes(bytes, count * 6);
        for (const uint8_t* at = chunk; at != chunk + 6 * count; at += 6, ++entry) {
            entry->opid = OfficeArtFOPTEOPID::FromWord(LittleEndian::LoadU16(at));
            entry->op = LittleEndian::LoadU32(at + 2);
            if (entry->opid.fComplex) {
                // Complex ops of 8 and 12 give offsets 0 and 8. The sum is kept in 64 bits and
                // capped when stored, so large values cannot wrap round to an offset that looks
                // valid.
                entry->m_uiDataOffset = static_cast<uint32_t>(std::min<uint64_t>(running, UINT32_MAX));
                running += entry->op;
                anyComplex = true;
            }
        }
        done += count;
    }
    // Cannot go below zero, since the entries were checked against recLen.
    m_ulComplexDataLength = rh.recLen - static_cast<uint32_t>(entriesLength);
    m_pComplexData = nullptr;
    if (m_ulComplexDataLength) {
        m_pComplexData = ReadOfficeArtBytes(stream, m_ulComplexDataLength);
        if (!m_pComplexData)
            return false;
    }
    // Complex values that add up past the block leave the entries beyond it
    // without data; their offsets still count, and the block is written
    // back as read.
    if (!anyComplex)
        return true;
    // This needs a second pass because the block comes after the entries. In a 12-byte block, an
    // op of 8 at offset 0 gets its data, while an op of 12 at offset 8 would end at 20 and gets
    // none.
    for (OfficeArtFOPTE& complex : fopt) {
        // An offset held at 0xFFFFFFFF (the values past 4 GiB) is past it.
        if (complex.opid.fComplex && uint64_t { complex.m_uiDataOffset } + complex.op <= m_ulComplexDataLength)
            complex.m_pData_ = m_pComplexData;
    }
    return true;
}

uint32_t OfficeArtPropertyBase::GetBodyLength() const
{
    // The block is counted whole, including bytes that no entry reaches, because WriteBody writes
    // it whole.
    uint32_t length = m_ulComplexDataLength;
    for (const OfficeArtFOPTE& entry : fopt)
        length += entry.GetFullLength();
    return length;
}

void OfficeArtPropertyBase::SetupHeaderForWrite()
{
    OfficeArtBase::SetupHeaderForWrite();
    // Set from the table itself, so entries put straight into fopt are counted as well.
    SetInstance(static_cast<uint16_t>(fopt.size()));
}

bool OfficeArtPropertyBase::WriteBody(BaseBinaryOutputStream* stream)
{
    for (const OfficeArtFOPTE& entry : fopt)
        if (!entry.Write(stream))
            return false;
    // The length guards the pointer: both are set together, and a length of 0 goes with a null
    // block.
    if (m_ulComplexDataLength && !MobileHelper::WriteData(stream, m_pComplexData->Bytes(), 0, m_ulComplexDataLength))
        return false;
    // Texts follow after all the entries and in their order, which is where offsets summed from
    // the ops will look for them.
    for (const OfficeArtFOPTE& entry : fopt)
        if (!entry.WriteComplexData(stream))
            return false;
    return true;
}

void OfficeArtPropertyBase::DoTraverse(OfficeBinaryTraverserBase* traverser)
{
    uint32_t offset = 0;
    for (const OfficeArtFOPTE& entry : fopt)
        traverser->HandleProperty(entry, m_pComplexData.get(), offset);
}

bool OfficeArtPropertyBase::Match(const OfficeArtBase& other) const
{
    auto* table = dynamic_cast<const OfficeArtPropertyBase*>(&other);
    if (!table || !rh.Match(other.rh) || fopt.size() != table->fopt.size())
        return false;
    // Entries are compared by position, so the same properties in another order do not match.
    for (size_t i = 0; i < fopt.size(); ++i)
        if (!fopt[i].Match(table->fopt[i]))
            return false;
    return true;
}

void OfficeArtPropertyBase::DescribeFields(std::string& out) const
{
    char piece[48];
    for (const OfficeArtFOPTE& entry : fopt) {
        // Brackets mark a byte count rather than a value. The id is printed as the full word with
        // its flags, and the longest piece, 20 characters, fits the buffer.
        if (entry.opid.fComplex)
            std::snprintf(piece, sizeof piece, " 0x%04X=[%u]", entry.opid.ToWord(), entry.op);
        else
            std::snprintf(piece, sizeof piece, " 0x%04X=%u", entry.opid.ToWord(), entry.op);
        out += piece;
    }
}

} // namespace kelmo
