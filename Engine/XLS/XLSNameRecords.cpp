/*
 * Turns four kinds of record body (Lbl, SupBook, ExternSheet and ExternName) into fields and back.
 * Text goes through XLUnicodeStringNoCch, which holds characters without their count, so the
 * owning record must supply the count on reading and write it itself. Lbl and SupBook fail a read
 * when the body cannot hold the text it claims, ExternSheet cuts its count to fit, and ExternName
 * merely goes without a name. ExternSheet has no parsed form: lookups and edits work directly on
 * its bytes. GetDataLength and WriteToStream describe the same layout and must change together.
 */
#include "Engine/XLS/XLSNameRecords.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/XLS/XLSMoveCellReferences.h"

namespace kelmo {

using namespace LittleEndian;

namespace {

// Takes whatever the body still holds. An empty remainder is a success that leaves the vector
// empty, so a record without trailing bytes still reads.
bool ReadRest(BaseBinaryInputStream* stream, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    uint32_t count = stream->GetBytesRemaining();
    if (count == 0)
        return true;
    bytes.resize(count);
    return stream->ReadDataEx(bytes.data(), 0, count, false);
}

bool WriteAll(BaseBinaryOutputStream* stream, const std::vector<uint8_t>& bytes)
{
    return XLSWrite::Bytes(stream, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

} // namespace

// The caller passes the count because it stands earlier in the record. The whole flags byte is
// kept, not just bit 0, so Write returns the other bits as they came. Before BIFF8 there is no
// flags byte and each character is one byte.
bool XLUnicodeStringNoCch::Read(BaseBinaryInputStream* stream, uint32_t cch, bool biff8)
{
    m_rgb.clear();
    m_bBiff8 = biff8;
    m_flags = biff8 ? stream->ReadByte() : 0;
    m_fHighByte = m_flags & 1;
    uint32_t count = cch * (m_fHighByte ? 2 : 1);
    // The characters are checked against the body before a buffer is sized.
    if (stream->GetBytesRemaining() < count)
        return false;
    m_rgb.resize(count);
    return count == 0 || stream->ReadDataEx(m_rgb.data(), 0, count, false);
}

bool XLUnicodeStringNoCch::Write(BaseBinaryOutputStream* stream) const
{
    return (!m_bBiff8 || XLSWrite::U8(stream, m_flags)) && WriteAll(stream, m_rgb);
}

// An empty BIFF8 string still counts 1 for its flags byte. The records below therefore test
// IsEmpty first and leave the string out of both the length and the output.
uint32_t XLUnicodeStringNoCch::GetDataLength() const
{
    return (m_bBiff8 ? 1 : 0) + static_cast<uint32_t>(m_rgb.size());
}

std::u16string XLUnicodeStringNoCch::GetString() const
{
    // Wide characters are stored low byte first: the bytes 0x16, 0x04 give 0x0416. Narrow bytes
    // widen directly to the same code.
    std::u16string text;
    if (m_fHighByte)
        for (size_t i = 0; i + 1 < m_rgb.size(); i += 2)
            text += static_cast<char16_t>(m_rgb[i] | m_rgb[i + 1] << 8);
    else
        for (uint8_t byte : m_rgb)
            text += static_cast<char16_t>(byte);
    return text;
}

void XLUnicodeStringNoCch::SetString(std::u16string_view text, bool biff8)
{
    m_bBiff8 = biff8;
    m_fHighByte = false;
    // One character above 0xFF makes the whole text wide, since the form is chosen per string.
    // Outside BIFF8 the text stays narrow, and only the low byte of each character is stored.
    for (char16_t c : text)
        m_fHighByte = m_fHighByte || c > 0xFF;
    m_fHighByte = m_fHighByte && biff8;
    m_flags = m_fHighByte ? 1 : 0;
    m_rgb.clear();
    for (char16_t c : text) {
        m_rgb.push_back(static_cast<uint8_t>(c));
        if (m_fHighByte)
            m_rgb.push_back(static_cast<uint8_t>(c >> 8));
    }
}

// The group comes from fGrp alone: WriteToStream replaces bits 6 to 11 of the flags with m_fGrp,
// so any group bits passed in flags have no effect on the output.
Ref<Lbl> Lbl::Create(uint16_t flags, uint8_t fGrp, uint8_t chKey, uint16_t itab, std::u16string_view name)
{
    Ref<Lbl> label = Create();
    label->m_wFlags = flags;
    label->SetfGrp(fGrp);
    label->m_chKey = chKey;
    label->m_itab = itab;
    label->Setname(name);
    return label;
}

bool Lbl::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    m_pNameParsedFormula = nullptr;
    m_rest.clear();
    m_wFlags = stream->ReadUShort();
    // Bits 6 to 11 hold the group: flags of 0x0380 give 14. From here on m_fGrp is the value that
    // counts, and the copy in m_wFlags is overwritten on writing.
    m_fGrp = (m_wFlags >> 6) & 0x3F;
    m_chKey = stream->ReadByte();
    uint8_t cch = stream->ReadByte();
    m_cce = stream->ReadUShort();
    m_reserved3 = stream->ReadUShort();
    m_itab = stream->ReadUShort();
    m_reserved4 = stream->ReadByte();
    m_reserved5 = stream->ReadByte();
    m_reserved6 = stream->ReadByte();
    m_reserved7 = stream->ReadByte();
    // Clears the old name and fixes its form even when the count is 0, because Read is then
    // skipped. Without a helper the body is taken as BIFF8.
    m_psname.SetString(u"", !helper || helper->IsBiff8());
    if (cch != 0 && !m_psname.Read(stream, cch, !helper || helper->IsBiff8()))
        return false;
    // With no formula, the bytes after the name are kept in m_rest. With one, m_rest stays empty
    // and the remaining body length is passed as the formula's limit.
    if (m_cce == 0)
        return ReadRest(stream, m_rest);
    // The formula is what the body holds after the name, never more.
    Ref<XLSSubFormula> formula = XLSSubFormula::Create();
    if (!formula->ReadFromStreamNoCCE(stream, m_cce, stream->GetBytesRemaining()))
        return false;
    m_pNameParsedFormula = std::move(formula);
    return true;
}

uint32_t Lbl::GetDataLength() const
{
    // The fixed part is 14 bytes: flags 2, key 1, name count 1, formula size 2, reserved 2, itab 2
    // and four single reserved bytes.
    return 14 + (m_psname.IsEmpty() ? 0 : m_psname.GetDataLength())
        + (m_pNameParsedFormula ? m_pNameParsedFormula->GetLengthNoCCE() : 0) + static_cast<uint32_t>(m_rest.size());
}

bool Lbl::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    // 0x0FC0 covers the six group bits; they are cleared before m_fGrp is put in, and the other
    // flag bits pass through. The formula size written next is asked of the formula itself, not
    // taken from m_cce, so a replaced formula gets its own size.
    auto flags = static_cast<uint16_t>((m_wFlags & ~0x0FC0) | (m_fGrp & 0x3F) << 6);
    bool written = XLSWrite::U16(stream, flags) && XLSWrite::U8(stream, m_chKey)
        && XLSWrite::U8(stream, static_cast<uint8_t>(m_psname.Getcch()))
        && XLSWrite::U16(stream, m_pNameParsedFormula ? m_pNameParsedFormula->GetCCE() : 0)
        && XLSWrite::U16(stream, m_reserved3) && XLSWrite::U16(stream, m_itab) && XLSWrite::U8(stream, m_reserved4)
        && XLSWrite::U8(stream, m_reserved5) && XLSWrite::U8(stream, m_reserved6) && XLSWrite::U8(stream, m_reserved7);
    return written && (m_psname.IsEmpty() || m_psname.Write(stream))
        && (!m_pNameParsedFormula || m_pNameParsedFormula->WriteToStreamNoCCE(stream)) && WriteAll(stream, m_rest);
}

bool Lbl::MoveReferences(XLSMoveCellReferences& move)
{
    if (m_pNameParsedFormula) {
        // A name's relative parts are offsets from where it is used.
        move.SetbNameFormula(true);
        // The flag is set only around this call because the same move object can be handed to
        // other records, whose formulas must not be treated as a name's. The cell passed is 0, 0,
        // as a name has no cell of its own.
        m_pNameParsedFormula->MoveReferences(move, 0, 0);
        move.SetbNameFormula(false);
    }
    return true;
}

void Lbl::DescribeFields(std::string& out) const
{
    XLSDescribe::Hex(out, "flags", m_wFlags);
    XLSDescribe::Field(out, "fGrp", m_fGrp);
    XLSDescribe::Field(out, "itab", m_itab);
    XLSDescribe::Text(out, "name", m_psname.GetString());
    XLSDescribe::Field(out, "cce", m_pNameParsedFormula ? m_pNameParsedFormula->GetCCE() : 0);
}

// The special value goes into m_cch, where a path's character count would otherwise stand. The
// sheet count is left at 0; SetNumWorksheets can fill it, since it acts only on this kind of book.
Ref<SupBook> SupBook::CreateSelfReferencing()
{
    Ref<SupBook> book = Create();
    book->m_cch = kSelfReferencing;
    return book;
}

Ref<SupBook> SupBook::CreateAddInReferencing()
{
    Ref<SupBook> book = Create();
    book->m_ctab = 1;
    book->m_cch = kAddInReferencing;
    return book;
}

bool SupBook::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    m_ctab = stream->ReadUShort();
    m_cch = stream->ReadUShort();
    m_psvirtPath.SetString(u"", !helper || helper->IsBiff8());
    // Only 1 to 0xFF is a path length. The two special values, 0x0401 and 0x3A01, lie above that
    // range, so no path is read for them and everything after the count goes to m_rgst.
    if (m_cch >= 1 && m_cch <= 0xFF && !m_psvirtPath.Read(stream, m_cch, !helper || helper->IsBiff8()))
        return false;
    return ReadRest(stream, m_rgst);
}

uint32_t SupBook::GetDataLength() const
{
    return 4 + (m_psvirtPath.IsEmpty() ? 0 : m_psvirtPath.GetDataLength()) + static_cast<uint32_t>(m_rgst.size());
}

bool SupBook::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    // m_cch is written as stored, not derived from the path, so code that sets a path must also
    // set the matching count.
    return XLSWrite::U16(stream, m_ctab) && XLSWrite::U16(stream, m_cch)
        && (m_psvirtPath.IsEmpty() || m_psvirtPath.Write(stream)) && WriteAll(stream, m_rgst);
}

void SupBook::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "ctab", m_ctab);
    XLSDescribe::Hex(out, "cch", m_cch);
    if (!m_psvirtPath.IsEmpty())
        XLSDescribe::Text(out, "virtPath", m_psvirtPath.GetString());
    XLSDescribe::Field(out, "rgst.length", m_rgst.size());
}

Ref<ExternSheet> ExternSheet::Create()
{
    Ref<ExternSheet> sheet = adoptRef(new ExternSheet());
    // A new table starts with its two-byte count of 0, so it is already a complete body.
    sheet->m_pData = { 0, 0 };
    return sheet;
}

bool ExternSheet::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    if (!ReadRest(stream, m_pData))
        return false;
    // Six bytes per entry follow the count. A count of 5 in a body of 20 bytes would need 32, so
    // it is cut to (20 - 2) / 6 = 3. Every later access relies on the count fitting the body.
    if (m_pData.size() >= 2 && 2 + 6 * uint32_t { LoadU16(m_pData.data()) } > m_pData.size())
        StoreU16(m_pData.data(), static_cast<uint16_t>((m_pData.size() - 2) / 6));
    return true;
}

bool ExternSheet::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return WriteAll(stream, m_pData);
}

uint16_t ExternSheet::GetNumXTIs() const
{
    return m_pData.size() >= 2 ? LoadU16(m_pData.data()) : 0;
}

// Entry i starts at byte 2 + 6 * i, so entry 2 is at byte 14. Any output pointer may be null, and
// none is written when the index is out of range.
bool ExternSheet::GetXTI(uint32_t index, uint16_t* iSupBook, int16_t* itabFirst, int16_t* itabLast) const
{
    if (index >= GetNumXTIs())
        return false;
    const uint8_t* entry = m_pData.data() + 2 + 6 * index;
    if (iSupBook)
        *iSupBook = LoadU16(entry);
    if (itabFirst)
        *itabFirst = static_cast<int16_t>(LoadU16(entry + 2));
    if (itabLast)
        *itabLast = static_cast<int16_t>(LoadU16(entry + 4));
    return true;
}

bool ExternSheet::SetXTI(uint32_t index, uint16_t iSupBook, int16_t itabFirst, int16_t itabLast)
{
    if (index >= GetNumXTIs())
        return false;
    uint8_t* entry = m_pData.data() + 2 + 6 * index;
    StoreU16(entry, iSupBook);
    StoreU16(entry + 2, static_cast<uint16_t>(itabFirst));
    StoreU16(entry + 4, static_cast<uint16_t>(itabLast));
    return true;
}

// Reuses the first entry equal in all three fields, so asking twice for the same sheet gives the
// same index. Entries are never removed or reordered here, as formulas refer to them by index.
uint16_t ExternSheet::FindOrAppend(uint16_t iSupBook, int16_t itabFirst, int16_t itabLast, bool create)
{
    uint16_t count = GetNumXTIs();
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t book = 0;
        int16_t first = 0, last = 0;
        GetXTI(i, &book, &first, &last);
        if (book == iSupBook && first == itabFirst && last == itabLast)
            return i;
    }
    // The last index is the none answer, so the table stops one short.
    if (!create || count >= kNone - 1)
        return kNone;
    // Sizing to the counted entries first drops stray bytes behind them, and gives a body too
    // short for a count its two bytes. With 2 entries the body becomes 14, then 20 bytes. The new
    // count must be stored before SetXTI, which refuses an index not below it.
    m_pData.resize(2 + 6 * size_t { count });
    m_pData.resize(m_pData.size() + 6);
    StoreU16(m_pData.data(), static_cast<uint16_t>(count + 1));
    SetXTI(count, iSupBook, itabFirst, itabLast);
    return count;
}

uint16_t ExternSheet::GetXTIIndexForBoundSheet(int16_t itab, uint16_t iSupBook, bool create)
{
    return FindOrAppend(iSupBook, itab, itab, create);
}

uint16_t ExternSheet::GetXTIIndexForSupBook(uint16_t iSupBook, bool create)
{
    // -2 in both sheet fields stands for the whole workbook.
    return FindOrAppend(iSupBook, -2, -2, create);
}

uint32_t ExternSheet::GetBoundSheetIndexForXTI(uint32_t index, uint16_t iSupBook) const
{
    uint16_t book = 0;
    int16_t first = 0, last = 0;
    // Only an entry of the given book that names a single sheet has an answer; a span such as 1 to
    // 3 gives kNoSheet. Equal negative values pass this test and are sign-extended, so -2 returns
    // 0xFFFFFFFE, not kNoSheet.
    if (!GetXTI(index, &book, &first, &last) || book != iSupBook || first != last)
        return kNoSheet;
    return static_cast<uint32_t>(static_cast<int32_t>(first));
}

void ExternSheet::DescribeFields(std::string& out) const
{
    uint16_t count = GetNumXTIs();
    XLSDescribe::Field(out, "cXTI", count);
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t book = 0;
        int16_t first = 0, last = 0;
        GetXTI(i, &book, &first, &last);
        std::string key = "xti" + std::to_string(i);
        XLSDescribe::Field(out, (key + ".iSupBook").c_str(), book);
        XLSDescribe::Signed(out, (key + ".itabFirst").c_str(), first);
        XLSDescribe::Signed(out, (key + ".itabLast").c_str(), last);
    }
}

Ref<ExternName> ExternName::CreateAddInUdf(std::u16string_view name)
{
    Ref<ExternName> record = Create();
    bool high = false;
    for (char16_t c : name)
        high = high || c > 0xFF;
    // The count is one byte, so the name is cut at 255 characters. The body is four zero bytes,
    // the count, the flags byte, the characters and two zero bytes: "AB" gives 0, 0, 0, 0, 2, 0,
    // 0x41, 0x42, 0, 0. ParseName expects the same layout for BIFF8.
    size_t length = std::min<size_t>(name.size(), 0xFF);
    record->m_body = { 0, 0, 0, 0, static_cast<uint8_t>(length), static_cast<uint8_t>(high ? 1 : 0) };
    for (size_t i = 0; i < length; ++i) {
        record->m_body.push_back(static_cast<uint8_t>(name[i]));
        if (high)
            record->m_body.push_back(static_cast<uint8_t>(name[i] >> 8));
    }
    record->m_body.push_back(0);
    record->m_body.push_back(0);
    record->m_psName = std::u16string(name.substr(0, length));
    record->m_bHasName = true;
    return record;
}

bool ExternName::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    // The old name is dropped first because ParseName appends to m_psName and may return without
    // finding one.
    m_bHasName = false;
    m_psName.clear();
    m_wFlags = stream->ReadUShort();
    m_cf = (m_wFlags >> 5) & 0x3FF;
    if (!ReadRest(stream, m_body))
        return false;
    // The body is searched for a name only when both OLE flags are clear and cf is 0. It stays
    // whole in m_body either way, and that is what gets written.
    if (!HasFlag(kOle) && !HasFlag(kOleLink) && m_cf == 0)
        ParseName(!helper || helper->IsBiff8());
    return true;
}

// The count is at byte 4, followed in BIFF8 by a flags byte. A body too short for its count leaves
// the record without a name but does not fail the read.
void ExternName::ParseName(bool biff8)
{
    // A first word other than 0 names one sheet's name: no name is taken.
    if (m_body.size() < 5 || LoadU16(m_body.data()) != 0)
        return;
    size_t at = 4;
    uint32_t cch = m_body[at++];
    bool high = false;
    if (biff8) {
        if (at >= m_body.size())
            return;
        high = m_body[at++] & 1;
    }
    // at cannot exceed the size here, given the checks above, so the subtraction does not wrap.
    if ((m_body.size() - at) < size_t { cch } * (high ? 2 : 1))
        return;
    for (uint32_t i = 0; i < cch; ++i, at += high ? 2 : 1)
        m_psName += static_cast<char16_t>(high ? (m_body[at] | m_body[at + 1] << 8) : m_body[at]);
    m_bHasName = true;
}

bool ExternName::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    // 0x7FE0 covers bits 5 to 14, where cf is stored; m_cf replaces them and the remaining flags
    // are kept.
    auto flags = static_cast<uint16_t>((m_wFlags & ~0x7FE0) | (m_cf & 0x3FF) << 5);
    return XLSWrite::U16(stream, flags) && WriteAll(stream, m_body);
}

void ExternName::DescribeFields(std::string& out) const
{
    XLSDescribe::Hex(out, "flags", m_wFlags);
    if (m_bHasName)
        XLSDescribe::Text(out, "name", m_psName);
    XLSDescribe::Field(out, "body.length", m_body.size());
}

} // namespace kelmo
