/*
 * Serialises and moves the records that tie something to cells. Each read takes its fields in file
 * order and the matching write puts them back in the same order, so a change to one needs the same
 * change in the other and in the header's GetDataLength. What a hyperlink, tooltip or note carries
 * beyond its known fields goes through ReadRest into a byte vector. MoveReferences answers whether
 * the record still has cells to point at; false means that it has none.
 */
#include "Engine/XLS/XLSSheetRecords.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/XLS/XLSMoveCellReferences.h"

namespace kelmo {

namespace {

// The rest of a body, which the stream's view already bounds.
bool ReadRest(BaseBinaryInputStream* stream, std::vector<uint8_t>& bytes)
{
    // Emptied first, so a record read a second time keeps no old bytes. A body with nothing left
    // is a success with an empty vector, not a failure.
    bytes.clear();
    uint32_t count = stream->GetBytesRemaining();
    if (count == 0)
        return true;
    bytes.resize(count);
    return stream->ReadDataEx(bytes.data(), 0, count, false);
}

} // namespace

// Replaces the ranges with those of the body: a 16-bit count, then 8 bytes a range, so a count of
// 3 needs 24 more bytes and fails with 23. On false the ranges read so far stay in the record.
bool XLS_MergeCells::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    m_rgref.clear();
    uint16_t count = stream->ReadUShort();
    // A count the body cannot hold fails before any range is made.
    if (uint32_t { count } * 8 > stream->GetBytesRemaining())
        return false;
    m_rgref.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        Ref<Ref8> range = Ref8::Create();
        if (!range->ReadFromStream(stream))
            return false;
        m_rgref.push_back(std::move(range));
    }
    return true;
}

bool XLS_MergeCells::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    if (!XLSWrite::U16(stream, static_cast<uint16_t>(m_rgref.size())))
        return false;
    for (auto& range : m_rgref)
        if (!range->WriteToStream(stream))
            return false;
    return true;
}

bool XLS_MergeCells::MoveReferences(XLSMoveCellReferences& move)
{
    // Another sheet's move changes nothing, yet the answer is still false for a record that holds
    // no range.
    if (!move.GetbThisSheet())
        return !m_rgref.empty();
    const bool block = move.IsMovingCells() && move.Getaction() == XLSMoveCellReferences::kCellsMoved;
    // Runs backwards because erase shifts the later ranges down by one, and those have been
    // visited already.
    for (size_t i = m_rgref.size(); i-- > 0;) {
        Ref8& range = *m_rgref[i];
        // A moved block carries a merged range whose first cell it holds
        // whole, as the merged cell is that first cell; off the sheet it goes.
        if (block && move.IsCellMoved(range.GetcolFirst(), range.GetrwFirst())) {
            // The sums are signed 32-bit, so a target above or left of the sheet shows as
            // negative: rows 2 to 3 moved by -3 give -1 to 0 and the range is dropped, where 16
            // bits would wrap -1 to 65535. Moved by 5 they become 7 to 8.
            const int32_t r1 = int32_t { range.GetrwFirst() } + move.GetiMoveRows();
            const int32_t r2 = int32_t { range.GetrwLast() } + move.GetiMoveRows();
            const int32_t c1 = int32_t { range.GetcolFirst() } + move.GetiMoveCols();
            const int32_t c2 = int32_t { range.GetcolLast() } + move.GetiMoveCols();
            if (r1 < 0 || c1 < 0 || r2 > XLSMoveCellReferences::kLastRow || c2 > XLSMoveCellReferences::kLastCol) {
                m_rgref.erase(m_rgref.begin() + static_cast<ptrdiff_t>(i));
                continue;
            }
            range.SetRange(uint16_t(r1), uint16_t(r2), uint16_t(c1), uint16_t(c2));
            // This branch sets the range directly instead of through its MoveReferences, so it
            // reports the change to the move itself.
            move.SetbChangeMade(true);
            continue;
        }
        if (!range.MoveReferences(move))
            m_rgref.erase(m_rgref.begin() + static_cast<ptrdiff_t>(i));
    }
    return !m_rgref.empty();
}

void XLS_MergeCells::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "cmcs", m_rgref.size());
    for (size_t i = 0; i < m_rgref.size(); ++i)
        XLSDescribe::Nested(out, ("rgref" + std::to_string(i)).c_str(), m_rgref[i].get());
}

// The range and the 16-byte class id are fixed; whatever follows in the body is taken whole,
// without parsing.
bool HLink::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    m_hyperlink.clear();
    if (!m_ref8->ReadFromStream(stream) || !stream->ReadDataEx(m_hlinkClsid, 0, 16, false))
        return false;
    return ReadRest(stream, m_hyperlink);
}

bool HLink::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return m_ref8->WriteToStream(stream) && XLSWrite::Bytes(stream, m_hlinkClsid, 16)
        && XLSWrite::Bytes(stream, m_hyperlink.data(), static_cast<uint32_t>(m_hyperlink.size()));
}

bool HLink::MoveReferences(XLSMoveCellReferences& move)
{
    // True keeps the record: at once for another sheet's move, otherwise as the range itself
    // decides.
    return !move.GetbThisSheet() || m_ref8->MoveReferences(move);
}

void HLink::DescribeFields(std::string& out) const
{
    XLSDescribe::Nested(out, "ref8", m_ref8.get());
    XLSDescribe::Bytes(out, "hlinkClsid", m_hlinkClsid, 16);
    XLSDescribe::Field(out, "hyperlink.length", m_hyperlink.size());
}

bool HLinkTooltip::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    m_wzTooltip.clear();
    return m_frtRefHeaderNoGrbit->ReadFromStream(stream) && ReadRest(stream, m_wzTooltip);
}

bool HLinkTooltip::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return m_frtRefHeaderNoGrbit->WriteToStream(stream)
        && XLSWrite::Bytes(stream, m_wzTooltip.data(), static_cast<uint32_t>(m_wzTooltip.size()));
}

bool HLinkTooltip::MoveReferences(XLSMoveCellReferences& move)
{
    return !move.GetbThisSheet() || m_frtRefHeaderNoGrbit->MoveReferences(move);
}

void HLinkTooltip::DescribeFields(std::string& out) const
{
    XLSDescribe::Nested(out, "frtRefHeaderNoGrbit", m_frtRefHeaderNoGrbit.get());
    XLSDescribe::Field(out, "wzTooltip.length", m_wzTooltip.size());
}

bool NoteSh::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    m_row = stream->ReadUShort();
    m_col = stream->ReadUShort();
    m_wFlags = stream->ReadUShort();
    m_idObj = stream->ReadUShort();
    // The layout of the string depends on the file version, so the form is set before the string
    // is read. Without a helper the BIFF8 form is taken.
    m_psstAuthor->SetOlderForm(helper && !helper->IsBiff8());
    // From here on an empty author is written as it was read, not as the one zero character of a
    // new note.
    m_bRead = true;
    if (!m_psstAuthor->ReadFromStream(stream))
        return false;
    // A body that ends right after the author gives false here, and the byte is then neither
    // counted nor written.
    m_bHasUnused2 = stream->GetBytesRemaining() > 0;
    m_unused2 = m_bHasUnused2 ? stream->ReadByte() : 0;
    return ReadRest(stream, m_rest);
}

// Must match WriteToStream byte for byte. A new note without an author gives 8 + 4 + 1 = 13: four
// words, the author as count, flags byte and one zero character, then the unused byte.
uint32_t NoteSh::GetDataLength(XLSRecordReadWriteHelper*) const
{
    uint32_t author = m_psstAuthor->GetDataLength();
    if (!m_bRead && m_psstAuthor->Getcch() == 0)
        author += 1;
    return 8 + author + (m_bHasUnused2 ? 1 : 0) + static_cast<uint32_t>(m_rest.size());
}

bool NoteSh::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    if (!XLSWrite::U16(stream, m_row) || !XLSWrite::U16(stream, m_col) || !XLSWrite::U16(stream, m_wFlags)
        || !XLSWrite::U16(stream, m_idObj))
        return false;
    bool author = !m_bRead && m_psstAuthor->Getcch() == 0
        ? XLSWrite::U16(stream, 1) && XLSWrite::U8(stream, 0) && XLSWrite::U8(stream, 0)
        : m_psstAuthor->WriteToStream(stream);
    return author && (!m_bHasUnused2 || XLSWrite::U8(stream, m_unused2))
        && XLSWrite::Bytes(stream, m_rest.data(), static_cast<uint32_t>(m_rest.size()));
}

// Does not ask which sheet the move is on; Note::MoveReferences does that before it calls here.
bool NoteSh::MoveReferences(XLSMoveCellReferences& move)
{
    if (move.IsCellDeleted(m_col, m_row))
        return false;
    // Works on copies, so the note's cell changes only when AdjustCell reports a shift.
    uint16_t col = m_col, row = m_row;
    if (move.AdjustCell(col, row)) {
        m_col = col;
        m_row = row;
    }
    return true;
}

void NoteSh::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "row", m_row);
    XLSDescribe::Field(out, "col", m_col);
    XLSDescribe::Hex(out, "flags", m_wFlags);
    XLSDescribe::Field(out, "idObj", m_idObj);
    XLSDescribe::Text(out, "stAuthor", m_psstAuthor->GetString());
}

bool Note::MoveReferences(XLSMoveCellReferences& move)
{
    return !move.GetbThisSheet() || m_body->MoveReferences(move);
}

bool CellWatch::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    if (!m_frtRefHeaderU->ReadFromStream(stream))
        return false;
    // Has no effect here beyond being described and written back.
    m_reserved = stream->ReadUInt();
    return true;
}

bool CellWatch::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return m_frtRefHeaderU->WriteToStream(stream) && XLSWrite::U32(stream, m_reserved);
}

bool CellWatch::MoveReferences(XLSMoveCellReferences& move)
{
    return !move.GetbThisSheet() || m_frtRefHeaderU->MoveReferences(move);
}

void CellWatch::DescribeFields(std::string& out) const
{
    XLSDescribe::Nested(out, "frtRefHeaderU", m_frtRefHeaderU.get());
    XLSDescribe::Hex(out, "reserved", m_reserved);
}

} // namespace kelmo
