/*
 * Reads and writes the pivot table records of a sheet, and tells which cell edits would break a
 * table. Each record takes its known fields in file order and keeps the bytes behind them as they
 * are, so that writing puts back what is not understood. Reading, GetDataLength and writing must
 * therefore agree on the same layout. SxView holds the table's range and also looks ahead in its
 * substream for the SXEx that follows, whose page rows extend that range upwards; the edit, delete
 * and insert checks all work on the extended range.
 */
#include "Engine/XLS/XLSPivotRecords.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/XLS/XLSDocumentRecord.h"
#include "Engine/XLS/XLSMoveCellReferences.h"
#include "Engine/XLS/XLSSubstream.h"

namespace kelmo {

namespace {

// Takes everything that is left, so it must be the last read of a record. The old bytes are
// cleared first, and a body with nothing left is a success with an empty vector.
bool ReadRestOfBody(BaseBinaryInputStream* stream, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    const uint32_t left = stream->GetBytesRemaining();
    if (left == 0)
        return true;
    bytes.resize(left);
    return stream->ReadDataEx(bytes.data(), 0, left, false);
}

// Both ranges include their last row and column, so one shared cell is enough: a table in columns
// 1 to 4 meets an edit of columns 4 to 6, but not one of 5 to 6. Columns come before rows in each
// group of arguments.
bool Overlaps(uint16_t c1, uint16_t r1, uint16_t c2, uint16_t r2, uint16_t colFirst, uint16_t rwFirst, uint16_t colLast,
    uint16_t rwLast)
{
    return colFirst <= c2 && colLast >= c1 && rwFirst <= r2 && rwLast >= r1;
}

} // namespace

// ---- SxView ----

SxView::SxView()
    : m_ref(Ref8U::Create()),
      m_rwFirstHead(RwU::Create()),
      m_rwFirstData(RwU::Create()),
      m_colFirstData(ColU::Create())
{
}

bool SxView::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    if (!m_ref->ReadFromStream(stream) || !m_rwFirstHead->ReadFromStream(stream)
        || !m_rwFirstData->ReadFromStream(stream) || !m_colFirstData->ReadFromStream(stream))
        return false;
    // The order of this list is the order in the file, and WriteToStream has to list the same
    // fields in the same order.
    for (uint16_t* field : { &m_iCache, &m_reserved, &m_sxaxis4Data, &m_ipos4Data, &m_cDim, &m_cDimRw, &m_cDimCol,
             &m_cDimPg, &m_cDimData, &m_cRw, &m_cCol, &m_wFlags, &m_itblAutoFmt })
        *field = stream->ReadUShort();
    // Both lengths come before both names, so they are held until the strings are read.
    const uint16_t cchTableName = stream->ReadUShort();
    const uint16_t cchDataName = stream->ReadUShort();
    // Without a helper the record is taken as BIFF8.
    const bool older = helper && !helper->IsBiff8();
    // Names past the body fail the record, which then stays as read.
    return m_stTable.Read(stream, cchTableName, !older) && m_stData.Read(stream, cchDataName, !older)
        && ReadRestOfBody(stream, m_rest);
}

uint32_t SxView::GetDataLength() const
{
    // The fixed part is 8 bytes of range, 3 x 2 for the first rows and column, 13 x 2 for the
    // plain fields and 2 x 2 for the name lengths: 44.
    return 44 + m_stTable.GetDataLength() + m_stData.GetDataLength() + static_cast<uint32_t>(m_rest.size());
}

bool SxView::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    if (!m_ref->WriteToStream(stream) || !m_rwFirstHead->WriteToStream(stream) || !m_rwFirstData->WriteToStream(stream)
        || !m_colFirstData->WriteToStream(stream))
        return false;
    for (uint16_t field : { m_iCache, m_reserved, m_sxaxis4Data, m_ipos4Data, m_cDim, m_cDimRw, m_cDimCol, m_cDimPg,
             m_cDimData, m_cRw, m_cCol, m_wFlags, m_itblAutoFmt })
        if (!XLSWrite::U16(stream, field))
            return false;
    // The lengths are taken from the strings, not kept from the read, so a changed name is written
    // with its own length.
    return XLSWrite::U16(stream, static_cast<uint16_t>(m_stTable.Getcch()))
        && XLSWrite::U16(stream, static_cast<uint16_t>(m_stData.Getcch())) && m_stTable.Write(stream)
        && m_stData.Write(stream) && XLSWrite::Bytes(stream, m_rest.data(), static_cast<uint32_t>(m_rest.size()));
}

bool SxView::MoveReferences(XLSMoveCellReferences& move)
{
    // The positions have no sheet of their own and lie on the sheet that holds the record, so a
    // move on another sheet leaves them alone.
    if (move.GetbThisSheet()) {
        m_ref->MoveReferences(move);
        m_rwFirstHead->MoveReferences(move);
        m_rwFirstData->MoveReferences(move);
        m_colFirstData->MoveReferences(move);
    }
    return true;
}

// index is this record's own place in the substream; the search for the SXEx starts right after
// it.
void SxView::GetPivotTableBounds(
    Object* substream, uint32_t index, uint16_t& colFirst, uint16_t& rwFirst, uint16_t& colLast, uint16_t& rwLast) const
{
    // Set before the cast, so the plain range is the answer when there is no substream to search
    // or no SXEx in it.
    colFirst = m_ref->GetcolFirst();
    rwFirst = m_ref->GetrwFirst();
    colLast = m_ref->GetcolLast();
    rwLast = m_ref->GetrwLast();
    auto* records = DynamicCast<XLSSubstream>(substream);
    if (!records)
        return;
    for (uint32_t i = index + 1; i < records->GetNumRecords(); ++i) {
        XLSDocumentRecord* entry = records->GetRecordAt(i);
        if (!entry || entry->GetRecordNumber() != SXEx::kRecordNumber)
            continue;
        // Page fields stand above the table with one blank row between: a table from row 5 with 2
        // page rows starts at 5 - 2 - 1 = 2. The sum is signed and held at 0, as a 16-bit one
        // would wrap to a high row.
        if (auto* extra = DynamicCast<SXEx>(entry->GetXLSRecord()); extra && extra->GetcrwPage() != 0)
            rwFirst = static_cast<uint16_t>(std::max<int32_t>(0, int32_t { rwFirst } - extra->GetcrwPage() - 1));
        // Only the first SXEx counts, even when it has no page rows.
        break;
    }
}

// Any overlap with the table or its page rows is refused with kPivotTable; 0 means this record has
// no objection.
int32_t SxView::CanEditCells(
    Object* substream, uint32_t index, uint16_t, uint16_t colFirst, uint16_t rwFirst, uint16_t colLast, uint16_t rwLast)
{
    uint16_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    GetPivotTableBounds(substream, index, c1, r1, c2, r2);
    return Overlaps(c1, r1, c2, r2, colFirst, rwFirst, colLast, rwLast) ? kPivotTable : 0;
}

int32_t SxView::CanDeleteCells(
    Object* substream, uint32_t index, uint16_t, uint16_t colFirst, uint16_t rwFirst, uint16_t colLast, uint16_t rwLast)
{
    uint16_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    GetPivotTableBounds(substream, index, c1, r1, c2, r2);
    // Deleting the whole table is refused too: its view and cache records
    // would stay behind, naming cells that others then move into.
    return Overlaps(c1, r1, c2, r2, colFirst, rwFirst, colLast, rwLast) ? kPivotTable : 0;
}

// Inserting at the first column pushes the whole table along and is allowed; only a column that
// would split it is refused. For a table in columns 2 to 5 that is 3, 4 and 5, while 2 and 6 are
// fine.
int32_t SxView::CanInsertCols(Object* substream, uint32_t index, uint16_t, uint16_t col, uint16_t)
{
    uint16_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    GetPivotTableBounds(substream, index, c1, r1, c2, r2);
    return c1 < col && col <= c2 ? kPivotTable : 0;
}

// The page rows count as part of the table here: with a range from row 5 and 2 page rows,
// inserting at row 4 is refused and at row 2 allowed.
int32_t SxView::CanInsertRows(Object* substream, uint32_t index, uint16_t, uint16_t row, uint16_t)
{
    uint16_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    GetPivotTableBounds(substream, index, c1, r1, c2, r2);
    return r1 < row && row <= r2 ? kPivotTable : 0;
}

void SxView::DescribeFields(std::string& out) const
{
    XLSDescribe::Nested(out, "ref", m_ref.get());
    XLSDescribe::Field(out, "rwFirstHead", m_rwFirstHead->Getrw());
    XLSDescribe::Field(out, "rwFirstData", m_rwFirstData->Getrw());
    XLSDescribe::Field(out, "colFirstData", m_colFirstData->Getcol());
    XLSDescribe::Field(out, "iCache", m_iCache);
    XLSDescribe::Field(out, "cDim", m_cDim);
    XLSDescribe::Field(out, "cDimRw", m_cDimRw);
    XLSDescribe::Field(out, "cDimCol", m_cDimCol);
    XLSDescribe::Field(out, "cDimPg", m_cDimPg);
    XLSDescribe::Field(out, "cDimData", m_cDimData);
    XLSDescribe::Hex(out, "wFlags", m_wFlags);
    XLSDescribe::Text(out, "stTable", m_stTable.GetString());
    XLSDescribe::Text(out, "stData", m_stData.GetString());
}

// ---- SXEx ----

bool SXEx::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    // Three string lengths come before the flags and three after, but the strings themselves
    // follow in one run, in index order.
    m_csxformat = stream->ReadUShort();
    m_cch[0] = stream->ReadUShort();
    m_cch[1] = stream->ReadUShort();
    m_cch[2] = stream->ReadUShort();
    m_csxselect = stream->ReadUShort();
    m_crwPage = stream->ReadUShort();
    m_ccolPage = stream->ReadUShort();
    m_dwFlags = stream->ReadUInt();
    m_cch[3] = stream->ReadUShort();
    m_cch[4] = stream->ReadUShort();
    m_cch[5] = stream->ReadUShort();
    const bool older = helper && !helper->IsBiff8();
    for (uint32_t i = 0; i < kStrings; ++i) {
        // kNoString means there is no string at all; a length of 0 is a string that is there but
        // empty, and is still read.
        m_present[i] = m_cch[i] != kNoString;
        if (m_present[i] && !m_strings[i].Read(stream, m_cch[i], !older))
            return false;
    }
    return ReadRestOfBody(stream, m_rest);
}

uint32_t SXEx::GetDataLength() const
{
    // Ten 2-byte fields and the 4-byte flags make 24; only strings that are present add to it.
    uint32_t length = 24 + static_cast<uint32_t>(m_rest.size());
    for (uint32_t i = 0; i < kStrings; ++i)
        if (m_present[i])
            length += m_strings[i].GetDataLength();
    return length;
}

bool SXEx::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    // The lengths are written as they were read, which keeps the kNoString marks. Whoever changes
    // a string must change its m_cch entry too.
    if (!XLSWrite::U16(stream, m_csxformat) || !XLSWrite::U16(stream, m_cch[0]) || !XLSWrite::U16(stream, m_cch[1])
        || !XLSWrite::U16(stream, m_cch[2]) || !XLSWrite::U16(stream, m_csxselect) || !XLSWrite::U16(stream, m_crwPage)
        || !XLSWrite::U16(stream, m_ccolPage) || !XLSWrite::U32(stream, m_dwFlags) || !XLSWrite::U16(stream, m_cch[3])
        || !XLSWrite::U16(stream, m_cch[4]) || !XLSWrite::U16(stream, m_cch[5]))
        return false;
    for (uint32_t i = 0; i < kStrings; ++i)
        if (m_present[i] && !m_strings[i].Write(stream))
            return false;
    return XLSWrite::Bytes(stream, m_rest.data(), static_cast<uint32_t>(m_rest.size()));
}

void SXEx::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "csxformat", m_csxformat);
    XLSDescribe::Field(out, "csxselect", m_csxselect);
    XLSDescribe::Field(out, "crwPage", m_crwPage);
    XLSDescribe::Field(out, "ccolPage", m_ccolPage);
    XLSDescribe::Hex(out, "dwFlags", m_dwFlags);
    // Must stay in the order of m_cch, since the index picks both the name and the string.
    static const char* const names[kStrings]
        = { "stError", "stDisplayNull", "stTag", "stPageFieldStyle", "stTableStyle", "stVacateStyle" };
    for (uint32_t i = 0; i < kStrings; ++i)
        if (m_present[i])
            XLSDescribe::Text(out, names[i], m_strings[i].GetString());
}

// ---- SXAddl ----

bool SXAddlHdr::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_rt = stream->ReadUShort();
    m_grbitFrt = stream->ReadUShort();
    m_sxc = stream->ReadByte();
    m_sxd = stream->ReadByte();
    // The reads above don't report failure one by one, so it is asked for once after the last.
    return !stream->HasReadFailed();
}

bool SXAddlHdr::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::U16(stream, m_rt) && XLSWrite::U16(stream, m_grbitFrt) && XLSWrite::U8(stream, m_sxc)
        && XLSWrite::U8(stream, m_sxd);
}

void SXAddlHdr::DescribeFields(std::string& out) const
{
    XLSDescribe::Hex(out, "rt", m_rt);
    XLSDescribe::Hex(out, "grbitFrt", m_grbitFrt);
    XLSDescribe::Field(out, "sxc", m_sxc);
    XLSDescribe::Field(out, "sxd", m_sxd);
}

// The bytes behind the 6-byte header are kept raw whatever sxc and sxd say, so every kind of
// SXAddl is written back as it came.
bool SXAddl::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    return m_hdr->ReadFromStream(stream) && ReadRestOfBody(stream, m_data);
}

bool SXAddl::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return m_hdr->WriteToStream(stream) && XLSWrite::Bytes(stream, m_data.data(), static_cast<uint32_t>(m_data.size()));
}

void SXAddl::DescribeFields(std::string& out) const
{
    XLSDescribe::Nested(out, "hdr", m_hdr.get());
    // Only the size is given, as the bytes are not interpreted.
    XLSDescribe::Field(out, "data.length", m_data.size());
}

} // namespace kelmo
