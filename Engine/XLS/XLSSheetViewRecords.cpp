/*
 * Converts a sheet's view and option records to and from their bytes, and moves a selection along
 * with its cells. Each read and its write use the same field order, and the bytes must add up to
 * GetDataLength. Two records change shape: Window2 by the length of the body, SheetExt by its cb
 * field, and what the read finds decides what a later write puts out. Selection is the one record
 * here that follows a move, and it then brings its active cell and irefAct back in step with its
 * ranges.
 */
#include "Engine/XLS/XLSSheetViewRecords.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/XLS/XLSMoveCellReferences.h"

namespace kelmo {

// Only this overload marks the window as a chart sheet's; the zoom words stay 0 and are not
// written.
Ref<Window2> Window2::Create(uint16_t rwTop, uint16_t colLeft, uint16_t icvHdr, uint16_t flags)
{
    Ref<Window2> window = Create();
    window->m_bForChart = true;
    window->m_rwTop = rwTop;
    window->m_colLeft = colLeft;
    window->m_icvHdr = icvHdr;
    window->m_wFlags = flags;
    return window;
}

Ref<Window2> Window2::Create(
    uint16_t rwTop, uint16_t colLeft, uint16_t icvHdr, uint16_t wScaleSLV, uint16_t wScaleNormal, uint16_t flags)
{
    Ref<Window2> window = Create();
    window->m_rwTop = rwTop;
    window->m_colLeft = colLeft;
    window->m_icvHdr = icvHdr;
    window->m_wScaleSLV = wScaleSLV;
    window->m_wScaleNormal = wScaleNormal;
    window->m_wFlags = flags;
    return window;
}

// The length picks the form, so it must be that of the whole record body: 10 means the five words
// of a chart sheet, anything else reads all nine words (18 bytes).
bool Window2::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t length)
{
    m_wFlags = stream->ReadUShort();
    m_rwTop = stream->ReadUShort();
    m_colLeft = stream->ReadUShort();
    m_icvHdr = stream->ReadUShort();
    m_reserved2 = stream->ReadUShort();
    m_bForChart = length == 10;
    if (m_bForChart) {
        // Cleared so that a record read again does not show the zoom of an earlier body.
        m_wScaleSLV = 0;
        m_wScaleNormal = 0;
        return true;
    }
    m_wScaleSLV = stream->ReadUShort();
    m_wScaleNormal = stream->ReadUShort();
    m_unused = stream->ReadUShort();
    m_reserved3 = stream->ReadUShort();
    return true;
}

bool Window2::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    bool written = XLSWrite::U16(stream, m_wFlags) && XLSWrite::U16(stream, m_rwTop) && XLSWrite::U16(stream, m_colLeft)
        && XLSWrite::U16(stream, m_icvHdr) && XLSWrite::U16(stream, m_reserved2);
    // The form found by the read or chosen by Create decides here, so a 10-byte body goes out as
    // 10 bytes again.
    if (written && !m_bForChart)
        written = XLSWrite::U16(stream, m_wScaleSLV) && XLSWrite::U16(stream, m_wScaleNormal)
            && XLSWrite::U16(stream, m_unused) && XLSWrite::U16(stream, m_reserved3);
    return written;
}

void Window2::DescribeFields(std::string& out) const
{
    XLSDescribe::Hex(out, "flags", m_wFlags);
    XLSDescribe::Field(out, "rwTop", m_rwTop);
    XLSDescribe::Field(out, "colLeft", m_colLeft);
    XLSDescribe::Field(out, "icvHdr", m_icvHdr);
    if (!m_bForChart) {
        XLSDescribe::Field(out, "wScaleSLV", m_wScaleSLV);
        XLSDescribe::Field(out, "wScaleNormal", m_wScaleNormal);
    }
}

bool XLS_Pane::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    m_x = stream->ReadUShort();
    m_y = stream->ReadUShort();
    if (!m_rwTop->ReadFromStream(stream) || !m_colLeft->ReadFromStream(stream))
        return false;
    m_pnnAcct = stream->ReadByte();
    // The last byte pads the body to 10 and is not kept; the write puts 0 there.
    stream->Skip(1);
    return true;
}

bool XLS_Pane::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return XLSWrite::U16(stream, m_x) && XLSWrite::U16(stream, m_y) && m_rwTop->WriteToStream(stream)
        && m_colLeft->WriteToStream(stream) && XLSWrite::U8(stream, static_cast<uint8_t>(m_pnnAcct))
        && XLSWrite::U8(stream, 0);
}

void XLS_Pane::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "x", m_x);
    XLSDescribe::Field(out, "y", m_y);
    XLSDescribe::Field(out, "rwTop", m_rwTop->Getrw());
    XLSDescribe::Field(out, "colLeft", m_colLeft->Getcol());
    XLSDescribe::Field(out, "pnnAcct", static_cast<uint32_t>(m_pnnAcct));
}

// Takes nine fixed bytes, then 6 a range: a count of 2 needs 12 more bytes and fails with 11. The
// old ranges go first, so a failed read does not leave them behind.
bool Selection::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    m_rgref.clear();
    m_pnn = stream->ReadByte();
    if (!m_rwAct->ReadFromStream(stream) || !m_colAct->ReadFromStream(stream))
        return false;
    m_irefAct = stream->ReadShort();
    uint16_t count = stream->ReadUShort();
    // A count the body cannot hold fails before any range is made.
    if (uint32_t { count } * 6 > stream->GetBytesRemaining())
        return false;
    m_rgref.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        Ref<RefU> range = RefU::Create();
        if (!range->ReadFromStream(stream))
            return false;
        m_rgref.push_back(std::move(range));
    }
    return true;
}

bool Selection::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    // The signed irefAct goes out by its bit pattern: -1 becomes 0xFFFF and reads back as -1.
    if (!XLSWrite::U8(stream, m_pnn) || !m_rwAct->WriteToStream(stream) || !m_colAct->WriteToStream(stream)
        || !XLSWrite::U16(stream, static_cast<uint16_t>(m_irefAct))
        || !XLSWrite::U16(stream, static_cast<uint16_t>(m_rgref.size())))
        return false;
    for (auto& range : m_rgref)
        if (!range->WriteToStream(stream))
            return false;
    return true;
}

void Selection::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "pnn", m_pnn);
    XLSDescribe::Field(out, "rwAct", m_rwAct->Getrw());
    XLSDescribe::Field(out, "colAct", m_colAct->Getcol());
    XLSDescribe::Signed(out, "irefAct", m_irefAct);
    XLSDescribe::Field(out, "cref", m_rgref.size());
    for (size_t i = 0; i < m_rgref.size(); ++i)
        XLSDescribe::Nested(out, ("rgref" + std::to_string(i)).c_str(), m_rgref[i].get());
}

Ref<WsBool> WsBool::Create(uint16_t flags)
{
    Ref<WsBool> record = Create();
    record->m_wFlags = flags;
    return record;
}

bool WsBool::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    m_wFlags = stream->ReadUShort();
    return true;
}

bool WsBool::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return XLSWrite::U16(stream, m_wFlags);
}

void WsBool::DescribeFields(std::string& out) const
{
    XLSDescribe::Hex(out, "flags", m_wFlags);
}

bool Protect::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    m_fLock = stream->ReadUShort() == 1;
    return true;
}

bool Protect::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return XLSWrite::U16(stream, m_fLock ? 1 : 0);
}

void Protect::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "fLock", m_fLock ? 1 : 0);
}

bool SheetExtOptional::ReadFromStream(BaseBinaryInputStream* stream)
{
    // Bits 0 to 6 are the colour index, bit 7 is fCondFmtCalc and bit 8 fNotPublished: 0x18A
    // splits into index 10 with both flags set.
    uint32_t word = stream->ReadUInt();
    m_icvPlain12 = word & 0x7F;
    m_fCondFmtCalc = word & 0x80;
    m_fNotPublished = word & 0x100;
    return m_color->ReadFromStream(stream);
}

bool SheetExtOptional::WriteToStream(BaseBinaryOutputStream* stream)
{
    // An index above 0x7F would run into the bit of fCondFmtCalc here, which is why both the read
    // and the setter mask it.
    uint32_t word = m_icvPlain12 | (m_fCondFmtCalc ? 0x80u : 0u) | (m_fNotPublished ? 0x100u : 0u);
    return XLSWrite::U32(stream, word) && m_color->WriteToStream(stream);
}

void SheetExtOptional::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "icvPlain12", m_icvPlain12);
    XLSDescribe::Field(out, "fCondFmtCalc", m_fCondFmtCalc ? 1 : 0);
    XLSDescribe::Field(out, "fNotPublished", m_fNotPublished ? 1 : 0);
    XLSDescribe::Nested(out, "color", m_color.get());
}

// A future-record header repeats the number of its record, so it is made with it.
SheetExt::SheetExt() : m_frtHeader(FrtHeader::Create(kRecordNumber)) { }

bool SheetExt::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    m_rest.clear();
    if (!m_frtHeader->ReadFromStream(stream))
        return false;
    m_cb = stream->ReadUInt();
    m_icvPlain = stream->ReadUInt();
    // 40 is the length with the optional part: 12 header bytes, 4 each for cb and icvPlain, and 20
    // more. Any other value, even a greater one, counts as having no such part, and the bytes that
    // follow go to m_rest.
    if (m_cb == 40) {
        // A part that is already there is filled again rather than replaced, so pointers to it
        // stay good.
        if (!m_sheetExtOptional)
            m_sheetExtOptional = SheetExtOptional::Create();
        if (!m_sheetExtOptional->ReadFromStream(stream))
            return false;
    } else
        m_sheetExtOptional = nullptr;
    // Whatever cb leaves of the body is kept, so nothing of it is lost.
    uint32_t rest = stream->GetBytesRemaining();
    if (rest == 0)
        return true;
    m_rest.resize(rest);
    return stream->ReadDataEx(m_rest.data(), 0, rest, false);
}

// Uses the same test as WriteToStream, cb of 40 and a part present; if the two tests differed, the
// stated length would not fit the body. With cb 40 and no part the result is 20 plus the tail.
uint32_t SheetExt::GetDataLength() const
{
    return m_frtHeader->GetDataLength() + 8 + (m_cb == 40 && m_sheetExtOptional ? 20 : 0)
        + static_cast<uint32_t>(m_rest.size());
}

bool SheetExt::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    if (!m_frtHeader->WriteToStream(stream) || !XLSWrite::U32(stream, m_cb) || !XLSWrite::U32(stream, m_icvPlain))
        return false;
    if (m_cb == 40 && m_sheetExtOptional && !m_sheetExtOptional->WriteToStream(stream))
        return false;
    return XLSWrite::Bytes(stream, m_rest.data(), static_cast<uint32_t>(m_rest.size()));
}

uint32_t SheetExt::GetColor() const
{
    uint32_t rgba = kNoColor;
    if (m_cb == 40 && m_sheetExtOptional && m_sheetExtOptional->Getcolor()->GetRGBAColor(rgba))
        return rgba;
    // Returns the constant, not rgba, so the answer does not rest on what a failed GetRGBAColor
    // leaves there.
    return kNoColor;
}

// Brings the record into the 40-byte form if needed: cb and the part are both set, so that length,
// write and GetColor all take the part into account.
void SheetExt::SetColor(uint32_t rgba)
{
    // A body that grows into the optional part no longer has a tail.
    if (m_cb != 40)
        m_rest.clear();
    m_cb = 40;
    if (!m_sheetExtOptional)
        m_sheetExtOptional = SheetExtOptional::Create();
    m_sheetExtOptional->Getcolor()->SetRGBAColor(rgba);
}

void SheetExt::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "cb", m_cb);
    XLSDescribe::Field(out, "icvPlain", GeticvPlain());
    if (m_sheetExtOptional)
        XLSDescribe::Nested(out, "sheetExtOptional", m_sheetExtOptional.get());
}

// Returns true on every path, so a move never drops the selection. The order matters: ranges
// first, then the active cell, then irefAct, which needs both results.
bool Selection::MoveReferences(XLSMoveCellReferences& move)
{
    if (!move.GetbThisSheet() || move.Getaction() != XLSMoveCellReferences::kCellsMoved)
        return true;
    for (size_t i = m_rgref.size(); i-- > 0;)
        if (!m_rgref[i]->MoveReferences(move))
            m_rgref.erase(m_rgref.begin() + static_cast<ptrdiff_t>(i));
    // Copies, because AdjustCell changes its arguments. A deleted active cell is not adjusted and
    // keeps its old position.
    uint16_t col = m_colAct->Getcol(), row = m_rwAct->Getrw();
    if (!move.IsCellDeleted(col, row))
        move.AdjustCell(col, row);
    m_colAct->Setcol(col);
    m_rwAct->Setrw(row);
    // When no range is left the active cell alone becomes one: row 4, column 2 gives a range of
    // just that cell, so irefAct has something to point at.
    if (m_rgref.empty())
        m_rgref.push_back(RefU::Create(row, row, col, col));
    // 0 stands if no range holds the active cell. Otherwise the search from the end takes the last
    // one that does: with rows 0 to 1, columns 0 to 1 and then rows 1 to 2, columns 1 to 2, an
    // active cell at row 1, column 1 gives 1.
    m_irefAct = 0;
    for (size_t i = m_rgref.size(); i-- > 0;) {
        const RefU& range = *m_rgref[i];
        if (range.GetcolFirst() <= col && col <= range.GetcolLast() && range.GetrwFirst() <= row
            && row <= range.GetrwLast()) {
            m_irefAct = static_cast<int16_t>(i);
            break;
        }
    }
    return true;
}

} // namespace kelmo
