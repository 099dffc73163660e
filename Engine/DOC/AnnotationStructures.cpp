/*
 * Turns the bytes of comment, bookmark, field and string tables into objects and back, with fields
 * read and written in the same fixed order. Where an entry carries its own length, the reader
 * compares that length with the bytes left before it reserves room or reads, and returns false if
 * it does not fit. Writers send their output through a DOCWriter and return its ok flag at the
 * end, so false can come after part of a table has gone out. The position tables share one
 * template, which learns an element's layout from the ReadElement and WriteElement overloads.
 */
#include "Engine/DOC/AnnotationStructures.h"

#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>

namespace kelmo {

namespace {

// Leaves the stream at its end, so callers run it last, after the entries they know; nothing left
// gives an empty vector.
std::vector<uint8_t> ReadRest(BaseBinaryInputStream& stream)
{
    std::vector<uint8_t> bytes(stream.GetBytesRemaining());
    stream.ReadDataEx(bytes.data(), 0, static_cast<uint32_t>(bytes.size()), true);
    return bytes;
}

// These overloads must be declared ahead of the template bodies that call them: members of an
// unnamed namespace are not found by argument-dependent lookup at instantiation.
void ReadElement(BaseBinaryInputStream& stream, ATRDPre10& element)
{
    element.Read(stream);
}
void WriteElement(DOCWriter& out, const ATRDPre10& element)
{
    element.Write(out);
}
void ReadElement(BaseBinaryInputStream& stream, FBKF& element)
{
    element.ibkl = stream.ReadUShort();
    // The flags word is kept undivided. For example 0x8205 gives itcFirst 5, itcLim 2 and fCol
    // true, and bit 7, which has no accessor, survives a rewrite.
    element.bkc.m_usWord = stream.ReadUShort();
}
void WriteElement(DOCWriter& out, const FBKF& element)
{
    out.U16(element.ibkl);
    out.U16(element.bkc.m_usWord);
}
void ReadElement(BaseBinaryInputStream& stream, FLD& element)
{
    // The whole byte is kept, upper three bits included: 0x93 is written back as 0x93, while
    // GetCharacter gives 19.
    element.fldch_ = stream.ReadByte();
    element.grffld = stream.ReadByte();
}
void WriteElement(DOCWriter& out, const FLD& element)
{
    out.U8(element.fldch_);
    out.U8(element.grffld);
}
// An element of no bytes: the table still holds n of them, because Write compares their number
// with the CPs.
void ReadElement(BaseBinaryInputStream&, NoElement&) { }
void WriteElement(DOCWriter&, const NoElement&) { }

} // namespace

// ---- Comments ----

LPXCharBuffer9 LPXCharBuffer9::init(const std::u16string& text)
{
    LPXCharBuffer9 buffer;
    // Twelve units give a cch of 9 and lose the last three; with fewer than nine, the rest of the
    // array stays zero.
    buffer.cch = static_cast<uint16_t>(std::min<size_t>(text.size(), kMaxUnits));
    std::copy_n(text.begin(), buffer.cch, buffer.xcharArray);
    return buffer;
}

std::u16string LPXCharBuffer9::GetString() const
{
    return std::u16string(xcharArray, std::min<uint32_t>(cch, kMaxUnits));
}

void LPXCharBuffer9::Read(BaseBinaryInputStream& stream)
{
    // Stored unclamped so that Write returns the same word; GetString does the limiting.
    cch = stream.ReadUShort();
    // All nine units are read whatever the count says, since the next field starts a fixed 20
    // bytes in.
    for (char16_t& c : xcharArray)
        c = static_cast<char16_t>(stream.ReadUShort());
}

void LPXCharBuffer9::Write(DOCWriter& out) const
{
    out.U16(cch);
    for (char16_t c : xcharArray)
        out.U16(c);
}

// The 20 bytes of initials, three 16-bit words and one 32-bit value add up to kLength, the stride
// of the position table.
void ATRDPre10::Read(BaseBinaryInputStream& stream)
{
    xstUsrInitl.Read(stream);
    ibst = stream.ReadUShort();
    m_usUnused1 = stream.ReadUShort();
    m_usUnused2 = stream.ReadUShort();
    lTagBkmk = stream.ReadInt();
}

void ATRDPre10::Write(DOCWriter& out) const
{
    xstUsrInitl.Write(out);
    out.U16(ibst);
    out.U16(m_usUnused1);
    out.U16(m_usUnused2);
    out.U32(static_cast<uint32_t>(lTagBkmk));
}

bool AtrdExtra::Read(MemoryInputStream& view)
{
    // The entry count comes from the length alone: 40 bytes give two entries and leave 4 for
    // m_pTrailing.
    commentTree.assign(view.GetBytesRemaining() / ATRDPost10::kLength, ATRDPost10());
    for (ATRDPost10& entry : commentTree) {
        entry.dttm = view.ReadUInt();
        entry.m_usPadding = view.ReadUShort();
        entry.cDepth = view.ReadUInt();
        entry.diatrdParent = view.ReadUInt();
        entry.m_ulFlags = view.ReadUInt();
    }
    m_pTrailing = ReadRest(view);
    return true;
}

bool AtrdExtra::Write(BaseBinaryOutputStream& stream) const
{
    DOCWriter out { stream };
    for (const ATRDPost10& entry : commentTree) {
        out.U32(entry.dttm);
        out.U16(entry.m_usPadding);
        out.U32(entry.cDepth);
        out.U32(entry.diatrdParent);
        out.U32(entry.m_ulFlags);
    }
    out.Bytes(m_pTrailing);
    return out.ok;
}

// There is no total count, so strings are read until the view is used up. An empty view is valid
// and gives no authors; a zero cch adds an empty author, which keeps the positions of later ones.
// On false, the authors read so far stay in the list.
bool GrpXstAtnOwners::Read(MemoryInputStream& view)
{
    m_pAuthors.clear();
    while (view.GetBytesRemaining()) {
        if (view.GetBytesRemaining() < 2)
            return false;
        const uint32_t cch = view.ReadUShort();
        // A cch of 5 needs 10 more bytes. Checking first keeps a bad count from reading into what
        // follows.
        if (2u * cch > view.GetBytesRemaining())
            return false;
        std::u16string author;
        author.reserve(cch);
        for (uint32_t i = 0; i < cch; ++i)
            author.push_back(static_cast<char16_t>(view.ReadUShort()));
        m_pAuthors.push_back(std::move(author));
    }
    return true;
}

bool GrpXstAtnOwners::Write(BaseBinaryOutputStream& stream) const
{
    DOCWriter out { stream };
    for (const std::u16string& author : m_pAuthors) {
        if (author.size() > 0xFFFF)
            return false;
        out.U16(static_cast<uint16_t>(author.size()));
        for (char16_t c : author)
            out.U16(c);
    }
    return out.ok;
}

// ---- String tables ----

bool DOCStringTable::Read(MemoryInputStream& view)
{
    m_entries.clear();
    // The first word has two jobs: 0xFFFF marks 16-bit strings and the real count follows it,
    // while any other value is itself the count of a table of 8-bit strings. A 32-bit count is
    // accepted only after the marker.
    uint32_t count = view.ReadUShort();
    m_bExtended = count == 0xFFFF;
    if (m_bExtended)
        count = m_b4ByteCount ? view.ReadUInt() : view.ReadUShort();
    else if (m_b4ByteCount)
        return false;
    m_cbExtra = view.ReadUShort();
    // Each entry takes at least its length field and its extra data.
    const uint64_t least = (m_bExtended ? 2u : 1u) + uint64_t(m_cbExtra);
    // Done before the resize so that a false count cannot ask for huge memory. Three extended
    // entries with 10 extra bytes need at least 3 * 12 = 36 bytes; the 64-bit product cannot wrap
    // even for a 32-bit count.
    if (count * least > view.GetBytesRemaining())
        return false;
    m_entries.resize(count);
    for (Entry& entry : m_entries) {
        const uint32_t cch = m_bExtended ? view.ReadUShort() : view.ReadByte();
        // The check above covered only the minimum per entry, so the actual string, and then its
        // extra data, is measured against what is left now.
        if ((m_bExtended ? 2u : 1u) * cch > view.GetBytesRemaining())
            return false;
        entry.units.reserve(cch);
        for (uint32_t i = 0; i < cch; ++i)
            entry.units.push_back(static_cast<char16_t>(m_bExtended ? view.ReadUShort() : view.ReadByte()));
        if (m_cbExtra > view.GetBytesRemaining())
            return false;
        entry.extra.resize(m_cbExtra);
        view.ReadDataEx(entry.extra.data(), 0, m_cbExtra, true);
    }
    // Otherwise the view stays just after the last entry, where the next table in a row begins.
    if (m_bToEnd)
        m_pTrailing = ReadRest(view);
    return true;
}

bool DOCStringTable::Write(BaseBinaryOutputStream& stream) const
{
    // Without the marker the limit is one lower, because a count of 0xFFFF would be read back as
    // the marker.
    const uint64_t most = m_b4ByteCount ? 0xFFFFFFFFu : (m_bExtended ? 0xFFFFu : 0xFFFEu);
    if (m_entries.size() > most || (m_b4ByteCount && !m_bExtended))
        return false;
    DOCWriter out { stream };
    if (m_bExtended)
        out.U16(0xFFFF);
    if (m_b4ByteCount)
        out.U32(static_cast<uint32_t>(m_entries.size()));
    else
        out.U16(static_cast<uint16_t>(m_entries.size()));
    out.U16(m_cbExtra);
    for (const Entry& entry : m_entries) {
        // The extra-data size is written once for the whole table, so an entry whose extra differs
        // from m_cbExtra cannot be represented.
        if (entry.units.size() > (m_bExtended ? 0xFFFFu : 0xFFu) || entry.extra.size() != m_cbExtra)
            return false;
        if (m_bExtended)
            out.U16(static_cast<uint16_t>(entry.units.size()));
        else
            out.U8(static_cast<uint8_t>(entry.units.size()));
        for (char16_t c : entry.units) {
            if (m_bExtended)
                out.U16(c);
            else if (c > 0xFF)
                return false;
            else
                out.U8(static_cast<uint8_t>(c));
        }
        out.Bytes(entry.extra);
    }
    out.Bytes(m_pTrailing);
    return out.ok;
}

std::u16string DOCStringTable::GetString(uint32_t index) const
{
    if (index >= m_entries.size())
        return {};
    const std::u16string& units = m_entries[index].units;
    // With no zero in the string, find returns npos and the minimum brings it down to the full
    // length.
    return units.substr(0, std::min(units.find(u'\0'), units.size()));
}

// Decodes the extra bytes as little-endian, so 00 01 gives a bmc of 0x0100. On false, atnbe is
// left untouched; bytes past the tenth are ignored.
bool DOCStringTable::GetATNBE(uint32_t index, ATNBE* atnbe) const
{
    if (index >= m_entries.size() || m_entries[index].extra.size() < ATNBE::kLength)
        return false;
    const std::vector<uint8_t>& b = m_entries[index].extra;
    atnbe->bmc = static_cast<uint16_t>(b[0] | b[1] << 8);
    // The top byte is widened to unsigned before the shift, which keeps it out of the sign bit of
    // an int.
    atnbe->lTag = b[2] | b[3] << 8 | b[4] << 16 | static_cast<uint32_t>(b[5]) << 24;
    atnbe->lTagOld = b[6] | b[7] << 8 | b[8] << 16 | static_cast<uint32_t>(b[9]) << 24;
    return true;
}

// ---- Position tables ----

template <typename Element> bool DOCPositionTable<Element>::Read(MemoryInputStream& view)
{
    m_pCPs.clear();
    m_pElements.clear();
    if (!ReadPositionTableCPs(view, Element::kLength, m_pCPs))
        return false;
    // Relies on at least one CP after a successful read; with none, the subtraction would wrap to
    // a huge size.
    m_pElements.resize(m_pCPs.size() - 1);
    for (Element& element : m_pElements)
        ReadElement(view, element);
    return true;
}

template <typename Element> bool DOCPositionTable<Element>::Write(BaseBinaryOutputStream& stream) const
{
    // Code that adds or removes a CP must do the same to the elements. A table with no CPs at all
    // is refused too: even an empty one needs its closing CP.
    if (m_pCPs.size() != m_pElements.size() + 1)
        return false;
    DOCWriter out { stream };
    for (uint32_t cp : m_pCPs)
        out.U32(cp);
    for (const Element& element : m_pElements)
        WriteElement(out, element);
    return out.ok;
}

// The template bodies are visible only here, so a new element type needs its two overloads and a
// line in this list, or its table will not link.
template class DOCPositionTable<ATRDPre10>;
template class DOCPositionTable<FBKF>;
template class DOCPositionTable<NoElement>;
template class DOCPositionTable<FLD>;

} // namespace kelmo
