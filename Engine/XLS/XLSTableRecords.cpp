/*
 * Reads, measures, writes, copies and dumps the description of a worksheet table in a binary XLS
 * stream: a table header, then one item for each column, then optional lists of ids and cells.
 * TableFeatureType leads: it reads its own fixed fields and flags first and passes itself to each
 * Feat11FieldDataItem, which passes itself on to its cached header part. Optional parts are
 * announced only by such flags, type numbers and counts, so the read, length and write methods
 * must test the same conditions in the same order. A read returns false at the first part that
 * does not fit and leaves the object partly filled. When whole columns are inserted or deleted,
 * the table first adds or drops column items and then moves the formulas they hold.
 */
#include "Engine/XLS/XLSTableRecords.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/XLS/XLSCellValueRecords.h"
#include "Engine/XLS/XLSMoveCellReferences.h"
#include "Engine/XLS/XLSWorksheet.h"

#include <algorithm>
#include <cstring>

namespace kelmo {

namespace {

// Reads one string in the form the file uses. When the helper says the file is not BIFF8, the text
// is switched to the older long form with the helper's code page, which has to happen before the
// read. With no helper the string keeps the form it has.
bool ReadText(XLUnicodeString& text, XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream)
{
    if (helper && !helper->IsBiff8())
        text.SetOlderLongForm(helper->GetusCodePage());
    // The stream's failure flag is asked as well, so a read that ran past the end counts as failed
    // whatever the string itself answers.
    return text.ReadFromStream(stream) && !stream->HasReadFailed();
}

// A part behind its own byte count reads exactly those bytes: one that
// runs short or long of them would shift every part after it.
bool ReadCounted(XLSRecord& part, XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t count)
{
    // A count larger than what is left is turned down before a body is cut for it: 300 stated with
    // 120 left fails at once.
    if (stream->GetBytesRemaining() < count)
        return false;
    // The part reads from a cut of its own and so cannot run into the bytes of the next part. With
    // a count of 20, a part that takes 18 leaves 2 over and fails the last test.
    Ref<MemoryInputStream> body = XLSCutBody(stream, count);
    return part.ReadFromStream(helper, body.get(), count) && !body->HasReadFailed() && body->GetBytesRemaining() == 0;
}

// Clones an optional part and casts the result back to its own type. A null part stays null, so
// what is absent in the source is absent in the copy.
template <typename T> RefPtr<T> CloneOf(const RefPtr<T>& part)
{
    return part ? DynamicCast<T>(part->Clone()) : nullptr;
}

// Makes a new string instead of sharing the Ref, so a later change to one record's text does not
// show in the record it was copied from.
Ref<XLUnicodeString> CopyText(const XLUnicodeString& text)
{
    Ref<XLUnicodeString> copy = XLUnicodeString::Create();
    copy->Copy(text);
    return copy;
}

// Does for formulas what CloneOf does for records; Clone gives the right type here, so no cast is
// needed.
RefPtr<XLSSubFormula> CloneFormula(const RefPtr<XLSSubFormula>& formula)
{
    return formula ? RefPtr<XLSSubFormula>(formula->Clone()) : nullptr;
}

} // namespace

// ---- Column parts ----

bool Feat11FdaAutoFilter::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    // Dropped before anything can fail: the writer goes by this pointer alone, so a filter left
    // from an earlier read would be written again.
    m_recAutoFilter = nullptr;
    m_cbAutoFilter = stream->ReadUInt();
    m_unused = stream->ReadUShort();
    if (stream->HasReadFailed())
        return false;
    // A count of zero means the six bytes read so far are the whole part. The pointer stays null
    // and the writer adds nothing after them.
    if (m_cbAutoFilter == 0)
        return true;
    m_recAutoFilter = AutoFilter::Create();
    return ReadCounted(*m_recAutoFilter, helper, stream, m_cbAutoFilter);
}

// The count goes out as stored, not measured from the filter. Code that replaces or edits
// m_recAutoFilter has to keep m_cbAutoFilter equal to the filter's written length, or ReadCounted
// refuses the part on the next read.
bool Feat11FdaAutoFilter::WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream)
{
    return XLSWrite::U32(stream, m_cbAutoFilter) && XLSWrite::U16(stream, m_unused)
        && (!m_recAutoFilter || m_recAutoFilter->WriteToStream(helper, stream));
}

void Feat11FdaAutoFilter::Copy(const XLSRecord& source)
{
    if (auto* other = DynamicCast<Feat11FdaAutoFilter>(&source)) {
        m_cbAutoFilter = other->m_cbAutoFilter;
        m_unused = other->m_unused;
        m_recAutoFilter = CloneOf(other->m_recAutoFilter);
    }
}

void Feat11FdaAutoFilter::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "cbAutoFilter", m_cbAutoFilter);
    if (m_recAutoFilter)
        XLSDescribe::Nested(out, "recAutoFilter", m_recAutoFilter.get());
}

// The layout is 16 fixed bytes, at most one default value, an optional formula text and 4 closing
// bytes. The optional parts are asked for only once the fixed fields are in, since those hold the
// flags.
bool Feat11WSSListInfo::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    // At most one of the three default slots is filled below, so all are reset to keep a value
    // from an earlier read from lingering in the others.
    m_rgbDVStr = nullptr;
    m_rgbDVXnum = 0;
    m_rgbDVBoolean = 0;
    m_LCID = stream->ReadUInt();
    m_cDec = stream->ReadUInt();
    m_dwFlags1 = stream->ReadUInt();
    m_wFlags2 = stream->ReadByte();
    m_bDefaultType = stream->ReadByte();
    m_unused2 = stream->ReadUShort();
    if (stream->HasReadFailed())
        return false;
    if (HasDefault(3)) {
        // The eight bytes are taken as an integer and copied bit for bit into the double; a cast
        // would convert the number instead of keeping its pattern.
        uint64_t bits = stream->ReadULongLong();
        std::memcpy(&m_rgbDVXnum, &bits, sizeof bits);
    } else if (HasDefault(2)) {
        m_rgbDVBoolean = stream->ReadUInt();
    } else if (HasDefault(1)) {
        m_rgbDVStr = XLUnicodeString::Create();
        if (!ReadText(*m_rgbDVStr, helper, stream))
            return false;
    }
    if ((m_wFlags2 & kFormula) && !ReadText(*m_strFormula, helper, stream))
        return false;
    // This field stands behind the variable pieces, so it cannot be read together with the fixed
    // ones above.
    m_reserved = stream->ReadUInt();
    return !stream->HasReadFailed();
}

uint32_t Feat11WSSListInfo::GetDataLength() const
{
    // 20 is the 16 bytes ahead of the optional parts (4 + 4 + 4 + 1 + 1 + 2) and the 4 of
    // m_reserved behind them. With a number as default and no formula the part takes 28 bytes.
    uint32_t length = 20;
    if (HasDefault(3))
        length += 8;
    else if (HasDefault(2))
        length += 4;
    else if (HasDefault(1) && m_rgbDVStr)
        length += m_rgbDVStr->GetDataLength();
    return length + ((m_wFlags2 & kFormula) ? m_strFormula->GetDataLength() : 0);
}

bool Feat11WSSListInfo::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    if (!XLSWrite::U32(stream, m_LCID) || !XLSWrite::U32(stream, m_cDec) || !XLSWrite::U32(stream, m_dwFlags1)
        || !XLSWrite::U8(stream, m_wFlags2) || !XLSWrite::U8(stream, m_bDefaultType)
        || !XLSWrite::U16(stream, m_unused2))
        return false;
    // The kinds of default are tested in the order the read uses. A default string that is
    // announced but null writes nothing, and GetDataLength counts nothing for it, so the two
    // agree.
    bool written = true;
    if (HasDefault(3))
        written = XLSWrite::F64(stream, m_rgbDVXnum);
    else if (HasDefault(2))
        written = XLSWrite::U32(stream, m_rgbDVBoolean);
    else if (HasDefault(1) && m_rgbDVStr)
        written = m_rgbDVStr->WriteToStream(stream);
    return written && (!(m_wFlags2 & kFormula) || m_strFormula->WriteToStream(stream))
        && XLSWrite::U32(stream, m_reserved);
}

// A source of another class leaves this object as it is.
void Feat11WSSListInfo::Copy(const XLSRecord& source)
{
    auto* other = DynamicCast<Feat11WSSListInfo>(&source);
    if (!other)
        return;
    m_LCID = other->m_LCID;
    m_cDec = other->m_cDec;
    m_dwFlags1 = other->m_dwFlags1;
    m_wFlags2 = other->m_wFlags2;
    m_bDefaultType = other->m_bDefaultType;
    m_unused2 = other->m_unused2;
    // m_strFormula is dereferenced without a test here and in the writer, so it must never be
    // null; m_rgbDVStr may be null and is tested.
    m_strFormula = CopyText(*other->m_strFormula);
    m_reserved = other->m_reserved;
    m_rgbDVStr = other->m_rgbDVStr ? RefPtr<XLUnicodeString>(CopyText(*other->m_rgbDVStr)) : nullptr;
    m_rgbDVXnum = other->m_rgbDVXnum;
    m_rgbDVBoolean = other->m_rgbDVBoolean;
}

void Feat11WSSListInfo::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "LCID", m_LCID);
    XLSDescribe::Field(out, "cDec", m_cDec);
    XLSDescribe::Hex(out, "wFlags2", m_wFlags2);
    XLSDescribe::Field(out, "bDefaultType", m_bDefaultType);
    if (HasDefault(3))
        XLSDescribe::Double(out, "rgbDVXnum", m_rgbDVXnum);
    else if (HasDefault(2))
        XLSDescribe::Field(out, "rgbDVBoolean", m_rgbDVBoolean);
    else if (HasDefault(1) && m_rgbDVStr)
        XLSDescribe::Text(out, "rgbDVStr", m_rgbDVStr->GetString());
    if (m_wFlags2 & kFormula)
        XLSDescribe::Text(out, "strFormula", m_strFormula->GetString());
}

// The failure test stands between the two fields, so the path is not read from a stream that has
// already failed.
bool Feat11XMapEntry2::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    m_dwMapId = stream->ReadUInt();
    return !stream->HasReadFailed() && ReadText(*m_rgbXPath, helper, stream);
}

bool Feat11XMapEntry2::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return XLSWrite::U32(stream, m_dwMapId) && m_rgbXPath->WriteToStream(stream);
}

void Feat11XMapEntry2::Copy(const XLSRecord& source)
{
    if (auto* other = DynamicCast<Feat11XMapEntry2>(&source)) {
        m_dwMapId = other->m_dwMapId;
        m_rgbXPath = CopyText(*other->m_rgbXPath);
    }
}

void Feat11XMapEntry2::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "dwMapId", m_dwMapId);
    XLSDescribe::Text(out, "rgbXPath", m_rgbXPath->GetString());
}

// The 0 handed on is the length argument, which the details ignore: their size follows from the
// string they hold.
bool Feat11XMapEntry::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    m_dwFlags = stream->ReadUInt();
    return !stream->HasReadFailed() && m_details->ReadFromStream(helper, stream, 0);
}

bool Feat11XMapEntry::WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream)
{
    return XLSWrite::U32(stream, m_dwFlags) && m_details->WriteToStream(helper, stream);
}

void Feat11XMapEntry::Copy(const XLSRecord& source)
{
    if (auto* other = DynamicCast<Feat11XMapEntry>(&source)) {
        m_dwFlags = other->m_dwFlags;
        // Copied into a new object and not into the present one, so a Ref to the old details held
        // elsewhere keeps its values.
        m_details = Feat11XMapEntry2::Create();
        m_details->Copy(*other->m_details);
    }
}

void Feat11XMapEntry::DescribeFields(std::string& out) const
{
    XLSDescribe::Hex(out, "dwFlags", m_dwFlags);
    XLSDescribe::Nested(out, "details", m_details.get());
}

bool Feat11XMap::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    m_rgXmap.clear();
    const uint16_t count = stream->ReadUShort();
    if (stream->HasReadFailed())
        return false;
    // Each entry reads at least its eight fixed bytes: a count past the
    // body fails at the body's end, with nothing sized from it.
    for (uint16_t i = 0; i < count; ++i) {
        Ref<Feat11XMapEntry> entry = Feat11XMapEntry::Create();
        if (!entry->ReadFromStream(helper, stream, 0))
            return false;
        m_rgXmap.push_back(std::move(entry));
    }
    return true;
}

// 2 is the 16-bit entry count, which is there even when the map is empty.
uint32_t Feat11XMap::GetDataLength() const
{
    uint32_t length = 2;
    for (const auto& entry : m_rgXmap)
        length += entry->GetDataLength();
    return length;
}

bool Feat11XMap::WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream)
{
    // The count is taken from the list itself in 16 bits, so the list must stay within 65535
    // entries.
    if (!XLSWrite::U16(stream, static_cast<uint16_t>(m_rgXmap.size())))
        return false;
    for (auto& entry : m_rgXmap)
        if (!entry->WriteToStream(helper, stream))
            return false;
    return true;
}

void Feat11XMap::Copy(const XLSRecord& source)
{
    auto* other = DynamicCast<Feat11XMap>(&source);
    if (!other)
        return;
    m_rgXmap.clear();
    for (const auto& entry : other->m_rgXmap) {
        // Each entry is copied into a new object; pushing the source's Refs would make both maps
        // share their entries.
        Ref<Feat11XMapEntry> copy = Feat11XMapEntry::Create();
        copy->Copy(*entry);
        m_rgXmap.push_back(std::move(copy));
    }
}

void Feat11XMap::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "count", m_rgXmap.size());
    for (size_t i = 0; i < m_rgXmap.size(); ++i)
        XLSDescribe::Nested(out, ("rgXmap" + std::to_string(i)).c_str(), m_rgXmap[i].get());
}

// The item is an argument because the flag that announces the style name is kept there, not here.
// Its m_dwFlags must be read before this call, and the same item has to be passed when the part is
// measured or written.
bool CachedDiskHeader::ReadFromStream(
    XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, const Feat11FieldDataItem& item)
{
    m_rgHdrDisk = nullptr;
    const uint32_t count = stream->ReadUInt();
    if (stream->HasReadFailed())
        return false;
    // A zero count leaves the list null, and the writer turns a null list back into a zero count.
    if (count > 0) {
        m_rgHdrDisk = DXFN12List::Create();
        if (!ReadCounted(*m_rgHdrDisk, helper, stream, count))
            return false;
    }
    return !item.HasFlag(Feat11FieldDataItem::kStyleName) || ReadText(*m_strStyleName, helper, stream);
}

// 4 is the byte count, which is stored even without a format list: with no list and no style name
// flag the part is just these 4 bytes.
uint32_t CachedDiskHeader::GetDataLength(const Feat11FieldDataItem& item) const
{
    return 4 + (m_rgHdrDisk ? m_rgHdrDisk->GetDataLength() : 0)
        + (item.HasFlag(Feat11FieldDataItem::kStyleName) ? m_strStyleName->GetDataLength() : 0);
}

bool CachedDiskHeader::WriteToStream(
    XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream, const Feat11FieldDataItem& item)
{
    // Unlike the count in Feat11FdaAutoFilter, this one is measured from the list at writing time,
    // so an edited list needs no field kept in step.
    return XLSWrite::U32(stream, m_rgHdrDisk ? m_rgHdrDisk->GetDataLength() : 0)
        && (!m_rgHdrDisk || m_rgHdrDisk->WriteToStream(helper, stream))
        && (!item.HasFlag(Feat11FieldDataItem::kStyleName) || m_strStyleName->WriteToStream(stream));
}

void CachedDiskHeader::Copy(const XLSRecord& source)
{
    if (auto* other = DynamicCast<CachedDiskHeader>(&source)) {
        m_rgHdrDisk = CloneOf(other->m_rgHdrDisk);
        m_strStyleName = CopyText(*other->m_strStyleName);
    }
}

void CachedDiskHeader::DescribeFields(std::string& out) const
{
    if (m_rgHdrDisk)
        XLSDescribe::Nested(out, "rgHdrDisk", m_rgHdrDisk.get());
    // No item is at hand to ask for the flag, so the style name is shown whether or not the stream
    // held one.
    XLSDescribe::Text(out, "strStyleName", m_strStyleName->GetString());
}

// ---- Column items ----

Feat11FieldDataItem::Feat11FieldDataItem()
    : m_strFieldName(XLUnicodeString::Create()),
      m_strCaption(XLUnicodeString::Create()),
      m_strTotal(XLUnicodeString::Create())
{
}

// Part of what is read hangs on the item's own flags and counts, the rest on the table: the
// caption, the filter, the data for the table's type and the cached header. An item therefore has
// to be measured and written with a table that has the same settings as the one it was read with.
bool Feat11FieldDataItem::ReadFromStream(
    XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, const TableFeatureType& table)
{
    // MoveReferences and most of DescribeFields go by these pointers and not by the flags, so a
    // formula left over from an earlier read would still be moved and shown.
    m_dxfFmtAgg = nullptr;
    m_dxfFmtInsertRow = nullptr;
    m_AutoFilter = nullptr;
    m_rgXmap = nullptr;
    m_wssInfo = nullptr;
    m_dskHdrCache = nullptr;
    m_pFmla = nullptr;
    m_pTotalFmla = nullptr;
    m_idField = stream->ReadUInt();
    m_lfdt = stream->ReadUInt();
    m_lfxidt = stream->ReadUInt();
    m_ilta = stream->ReadUInt();
    m_cbFmtAgg = stream->ReadUInt();
    m_istnAgg = stream->ReadUInt();
    m_dwFlags = stream->ReadUInt();
    m_cbFmtInsertRow = stream->ReadUInt();
    m_istnInsertRow = stream->ReadUInt();
    // One test serves all nine numbers; no flag or count among them is acted on until it has
    // passed.
    if (stream->HasReadFailed() || !ReadText(*m_strFieldName, helper, stream))
        return false;
    // The item of a single-cell table has no caption in the stream, and no cached header at its
    // end either.
    if (!table.HasFlag(TableFeatureType::kSingleCell) && !ReadText(*m_strCaption, helper, stream))
        return false;
    // The two list lengths were read with the fixed fields, but the names stand between those
    // fields and the lists. A length of 0 means that there is no list.
    if (m_cbFmtAgg > 0) {
        m_dxfFmtAgg = DXFN12List::Create();
        if (!ReadCounted(*m_dxfFmtAgg, helper, stream, m_cbFmtAgg))
            return false;
    }
    if (m_cbFmtInsertRow > 0) {
        m_dxfFmtInsertRow = DXFN12List::Create();
        if (!ReadCounted(*m_dxfFmtInsertRow, helper, stream, m_cbFmtInsertRow))
            return false;
    }
    if (table.HasFlag(TableFeatureType::kAutoFilter)) {
        m_AutoFilter = Feat11FdaAutoFilter::Create();
        if (!m_AutoFilter->ReadFromStream(helper, stream, 0))
            return false;
    }
    if (HasFlag(kXmap)) {
        m_rgXmap = Feat11XMap::Create();
        if (!m_rgXmap->ReadFromStream(helper, stream, 0))
            return false;
    }
    // Each flag is paired with the member it fills, so both formulas take the same steps. The
    // column formula comes before the total formula in the stream. Each is read into a local
    // first, so the member stays null when the read fails.
    for (auto [mask, formula] : { std::pair { kFormula, &m_pFmla }, std::pair { kTotalFormula, &m_pTotalFmla } }) {
        if (!HasFlag(mask))
            continue;
        Ref<XLSSubFormula> read = XLSSubFormula::Create();
        if (!read->ReadFromStreamWithCCE(stream))
            return false;
        *formula = std::move(read);
    }
    if (HasFlag(kTotalLabel) && !ReadText(*m_strTotal, helper, stream))
        return false;
    // The table's type number brings at most one more piece: 1 a Feat11WSSListInfo, 3 the four
    // bytes of m_qsif, any other value nothing.
    if (table.Getlt() == 1) {
        m_wssInfo = Feat11WSSListInfo::Create();
        if (!m_wssInfo->ReadFromStream(helper, stream, 0))
            return false;
    } else if (table.Getlt() == 3) {
        m_qsif = stream->ReadUInt();
        if (stream->HasReadFailed())
            return false;
    }
    // A cached header follows only when the table's header setting is off and it is not a
    // single-cell table. In the other cases the item ends here.
    if (table.GetcrwHeader() || table.HasFlag(TableFeatureType::kSingleCell))
        return true;
    m_dskHdrCache = CachedDiskHeader::Create();
    return m_dskHdrCache->ReadFromStream(helper, stream, *this);
}

// Each test here has its twin in WriteToStream, and a part that is announced but null is neither
// counted nor written. A condition changed in one of the two methods must change in the other, or
// the length stated for the table no longer fits its bytes.
uint32_t Feat11FieldDataItem::GetDataLength(const TableFeatureType& table) const
{
    // 36 is the nine 32-bit fields that open the item.
    uint32_t length = 36 + m_strFieldName->GetDataLength();
    if (!table.HasFlag(TableFeatureType::kSingleCell))
        length += m_strCaption->GetDataLength();
    if (m_cbFmtAgg > 0 && m_dxfFmtAgg)
        length += m_dxfFmtAgg->GetDataLength();
    if (m_cbFmtInsertRow > 0 && m_dxfFmtInsertRow)
        length += m_dxfFmtInsertRow->GetDataLength();
    if (table.HasFlag(TableFeatureType::kAutoFilter) && m_AutoFilter)
        length += m_AutoFilter->GetDataLength();
    if (HasFlag(kXmap) && m_rgXmap)
        length += m_rgXmap->GetDataLength();
    if (HasFlag(kFormula) && m_pFmla)
        length += m_pFmla->GetLengthWithCCE();
    if (HasFlag(kTotalFormula) && m_pTotalFmla)
        length += m_pTotalFmla->GetLengthWithCCE();
    if (HasFlag(kTotalLabel))
        length += m_strTotal->GetDataLength();
    if (table.Getlt() == 1 && m_wssInfo)
        length += m_wssInfo->GetDataLength();
    else if (table.Getlt() == 3)
        length += 4;
    if (!table.GetcrwHeader() && !table.HasFlag(TableFeatureType::kSingleCell) && m_dskHdrCache)
        length += m_dskHdrCache->GetDataLength(*this);
    return length;
}

bool Feat11FieldDataItem::WriteToStream(
    XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream, const TableFeatureType& table)
{
    // m_cbFmtAgg and m_cbFmtInsertRow go out with the values they hold, ahead of the lists they
    // measure. Whoever changes one of those lists must set its count to the new written length;
    // with a count of 0 the list is left out even if it is present.
    for (uint32_t value :
        { m_idField, m_lfdt, m_lfxidt, m_ilta, m_cbFmtAgg, m_istnAgg, m_dwFlags, m_cbFmtInsertRow, m_istnInsertRow })
        if (!XLSWrite::U32(stream, value))
            return false;
    if (!m_strFieldName->WriteToStream(stream))
        return false;
    if (!table.HasFlag(TableFeatureType::kSingleCell) && !m_strCaption->WriteToStream(stream))
        return false;
    if (m_cbFmtAgg > 0 && m_dxfFmtAgg && !m_dxfFmtAgg->WriteToStream(helper, stream))
        return false;
    if (m_cbFmtInsertRow > 0 && m_dxfFmtInsertRow && !m_dxfFmtInsertRow->WriteToStream(helper, stream))
        return false;
    if (table.HasFlag(TableFeatureType::kAutoFilter) && m_AutoFilter && !m_AutoFilter->WriteToStream(helper, stream))
        return false;
    if (HasFlag(kXmap) && m_rgXmap && !m_rgXmap->WriteToStream(helper, stream))
        return false;
    if (HasFlag(kFormula) && m_pFmla && !m_pFmla->WriteToStreamWithCCE(stream))
        return false;
    if (HasFlag(kTotalFormula) && m_pTotalFmla && !m_pTotalFmla->WriteToStreamWithCCE(stream))
        return false;
    if (HasFlag(kTotalLabel) && !m_strTotal->WriteToStream(stream))
        return false;
    if (table.Getlt() == 1 && m_wssInfo && !m_wssInfo->WriteToStream(helper, stream))
        return false;
    if (table.Getlt() == 3 && !XLSWrite::U32(stream, m_qsif))
        return false;
    if (!table.GetcrwHeader() && !table.HasFlag(TableFeatureType::kSingleCell) && m_dskHdrCache)
        return m_dskHdrCache->WriteToStream(helper, stream, *this);
    return true;
}

// The flags and byte counts are copied together with clones of the parts they announce, so the
// copy passes the same presence tests as its source and is written alike.
void Feat11FieldDataItem::Copy(const XLSRecord& source)
{
    auto* other = DynamicCast<Feat11FieldDataItem>(&source);
    if (!other)
        return;
    m_idField = other->m_idField;
    m_lfdt = other->m_lfdt;
    m_lfxidt = other->m_lfxidt;
    m_ilta = other->m_ilta;
    m_cbFmtAgg = other->m_cbFmtAgg;
    m_istnAgg = other->m_istnAgg;
    m_cbFmtInsertRow = other->m_cbFmtInsertRow;
    m_istnInsertRow = other->m_istnInsertRow;
    m_strFieldName = CopyText(*other->m_strFieldName);
    m_strCaption = CopyText(*other->m_strCaption);
    m_dxfFmtAgg = CloneOf(other->m_dxfFmtAgg);
    m_dxfFmtInsertRow = CloneOf(other->m_dxfFmtInsertRow);
    m_AutoFilter = CloneOf(other->m_AutoFilter);
    m_rgXmap = CloneOf(other->m_rgXmap);
    m_strTotal = CopyText(*other->m_strTotal);
    m_wssInfo = CloneOf(other->m_wssInfo);
    m_qsif = other->m_qsif;
    m_dskHdrCache = CloneOf(other->m_dskHdrCache);
    m_dwFlags = other->m_dwFlags;
    m_pFmla = CloneFormula(other->m_pFmla);
    m_pTotalFmla = CloneFormula(other->m_pTotalFmla);
}

// The flags are cleared together with the data they announce. Were kTotalFormula left set with a
// null formula, the writer would put out the flag with nothing behind it, and the next read would
// take the bytes that follow for a formula. InsertFields calls this so that a new column does not
// repeat its neighbour's total.
void Feat11FieldDataItem::ClearTotalRow()
{
    SetFlag(kTotalFormula | kTotalArray | kTotalLabel, false);
    m_pTotalFmla = nullptr;
    // An empty string and not null, because m_strTotal is dereferenced without a test elsewhere.
    m_strTotal = XLUnicodeString::Create();
}

// Hands the move to whichever of the two formulas exist, with col and row as given. The answer is
// true in every case, and the table's loop does not look at it.
bool Feat11FieldDataItem::MoveReferences(XLSMoveCellReferences& move, uint16_t col, uint16_t row)
{
    if (m_pFmla)
        m_pFmla->MoveReferences(move, col, row);
    if (m_pTotalFmla)
        m_pTotalFmla->MoveReferences(move, col, row);
    return true;
}

// Optional parts are shown when their pointers are set. The total label needs its flag instead,
// since its string object exists even when the stream held no label.
void Feat11FieldDataItem::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "idField", m_idField);
    XLSDescribe::Field(out, "ilta", m_ilta);
    XLSDescribe::Hex(out, "dwFlags", m_dwFlags);
    XLSDescribe::Text(out, "strFieldName", m_strFieldName->GetString());
    XLSDescribe::Text(out, "strCaption", m_strCaption->GetString());
    XLSDescribe::Field(out, "cbFmtAgg", m_cbFmtAgg);
    XLSDescribe::Field(out, "cbFmtInsertRow", m_cbFmtInsertRow);
    if (m_AutoFilter)
        XLSDescribe::Nested(out, "AutoFilter", m_AutoFilter.get());
    if (m_rgXmap)
        XLSDescribe::Nested(out, "rgXmap", m_rgXmap.get());
    if (m_pFmla)
        XLSDescribe::Field(out, "fmla.cce", m_pFmla->GetCCE());
    if (m_pTotalFmla)
        XLSDescribe::Field(out, "totalFmla.cce", m_pTotalFmla->GetCCE());
    if (HasFlag(kTotalLabel))
        XLSDescribe::Text(out, "strTotal", m_strTotal->GetString());
    if (m_wssInfo)
        XLSDescribe::Nested(out, "wssInfo", m_wssInfo.get());
    if (m_dskHdrCache)
        XLSDescribe::Nested(out, "dskHdrCache", m_dskHdrCache.get());
}

// ---- Table-level lists ----

bool Feat11RgSharepointIdChange::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_rgId.clear();
    const uint16_t count = stream->ReadUShort();
    // Tested before the list is sized: a count of 3 needs 12 bytes, so with 10 left the read fails
    // and the list stays empty. The largest count asks for 65535 * 4 = 262140 bytes, far below the
    // 32-bit limit.
    if (stream->HasReadFailed() || uint32_t { count } * 4 > stream->GetBytesRemaining())
        return false;
    m_rgId.resize(count);
    for (uint32_t& id : m_rgId)
        id = stream->ReadUInt();
    return !stream->HasReadFailed();
}

bool Feat11RgSharepointIdChange::WriteToStream(BaseBinaryOutputStream* stream)
{
    if (!XLSWrite::U16(stream, static_cast<uint16_t>(m_rgId.size())))
        return false;
    for (uint32_t id : m_rgId)
        if (!XLSWrite::U32(stream, id))
            return false;
    return true;
}

void Feat11RgSharepointIdChange::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "cId", m_rgId.size());
}

// A cell is two 32-bit numbers, the row index and then the field index, with one failure test for
// both.
bool Feat11CellStruct::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_idxRow = stream->ReadUInt();
    m_idxField = stream->ReadUInt();
    return !stream->HasReadFailed();
}

bool Feat11CellStruct::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::U32(stream, m_idxRow) && XLSWrite::U32(stream, m_idxField);
}

bool Feat11RgInvalidCells::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_rgCellInvalid.clear();
    const uint16_t count = stream->ReadUShort();
    // The same guard as for the id list. It holds only while Feat11CellStruct::kLength equals what
    // that class reads for one cell.
    if (stream->HasReadFailed() || uint32_t { count } * Feat11CellStruct::kLength > stream->GetBytesRemaining())
        return false;
    m_rgCellInvalid.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        Ref<Feat11CellStruct> cell = Feat11CellStruct::Create();
        if (!cell->ReadFromStream(stream))
            return false;
        m_rgCellInvalid.push_back(std::move(cell));
    }
    return true;
}

bool Feat11RgInvalidCells::WriteToStream(BaseBinaryOutputStream* stream)
{
    // The count comes from the list and is cut to 16 bits, so the list must not pass 65535 cells.
    if (!XLSWrite::U16(stream, static_cast<uint16_t>(m_rgCellInvalid.size())))
        return false;
    for (auto& cell : m_rgCellInvalid)
        if (!cell->WriteToStream(stream))
            return false;
    return true;
}

void Feat11RgInvalidCells::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "count", m_rgCellInvalid.size());
}

// ---- The table ----

TableFeatureType::TableFeatureType()
    : m_rgbName(XLUnicodeString::Create()),
      m_cSPName(XLUnicodeString::Create()),
      m_entryId(XLUnicodeString::Create())
{
}

// The fixed fields are read in one run and tested once at its end. The order matters beyond the
// layout: m_lt, m_crwHeader and m_dwFlags have to be set before the column loop, as each item asks
// for them.
bool TableFeatureType::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    m_idDeleted = nullptr;
    m_idChanged = nullptr;
    m_cellInvalid = nullptr;
    m_fieldData.clear();
    m_lt = stream->ReadUInt();
    m_idList = stream->ReadUInt();
    // This field and the next are kept as yes or no, so any non-zero value read is written back as
    // 1.
    m_crwHeader = stream->ReadUInt() != 0;
    m_crwTotals = stream->ReadUInt() != 0;
    m_idFieldNext = stream->ReadUInt();
    m_cbFSData = stream->ReadUInt();
    m_rupBuild = stream->ReadUShort();
    m_unused1 = stream->ReadUShort();
    m_dwFlags = stream->ReadUInt();
    m_lPosStmCache = stream->ReadUInt();
    m_cbStmCache = stream->ReadUInt();
    m_cchStmCache = stream->ReadUInt();
    m_lem = stream->ReadUInt();
    if (stream->HasReadFailed() || !stream->ReadDataEx(m_rgbHashParam, 0, sizeof m_rgbHashParam, false)
        || !ReadText(*m_rgbName, helper, stream))
        return false;
    // The number of columns stands ahead of the two optional names while the columns come after
    // them, so it waits in a local. From then on the size of m_fieldData is the count, and no
    // second number has to be kept in step when columns are added or erased.
    const uint16_t cFieldData = stream->ReadUShort();
    if (stream->HasReadFailed())
        return false;
    if (HasFlag(kSPName) && !ReadText(*m_cSPName, helper, stream))
        return false;
    if (HasFlag(kEntryId) && !ReadText(*m_entryId, helper, stream))
        return false;
    // Every item reads at least 39 bytes: a count past the body fails at
    // the body's end.
    for (uint16_t i = 0; i < cFieldData; ++i) {
        Ref<Feat11FieldDataItem> item = Feat11FieldDataItem::Create();
        if (!item->ReadFromStream(helper, stream, *this))
            return false;
        m_fieldData.push_back(std::move(item));
    }
    // The three closing lists follow in this order, each present only with its flag; an empty list
    // that is announced still takes up its count.
    if (HasFlag(kDeletedIds)) {
        m_idDeleted = Feat11RgSharepointIdDel::Create();
        if (!m_idDeleted->ReadFromStream(stream))
            return false;
    }
    if (HasFlag(kChangedIds)) {
        m_idChanged = Feat11RgSharepointIdChange::Create();
        if (!m_idChanged->ReadFromStream(stream))
            return false;
    }
    if (HasFlag(kInvalidCells)) {
        m_cellInvalid = Feat11RgInvalidCells::Create();
        if (!m_cellInvalid->ReadFromStream(stream))
            return false;
    }
    return true;
}

uint32_t TableFeatureType::GetDataLength() const
{
    // 50 is six 32-bit fields (24), two 16-bit ones (4), five more 32-bit ones (20) and the 16-bit
    // number of columns (2).
    uint32_t length = 50 + sizeof m_rgbHashParam + m_rgbName->GetDataLength();
    if (HasFlag(kSPName))
        length += m_cSPName->GetDataLength();
    if (HasFlag(kEntryId))
        length += m_entryId->GetDataLength();
    for (const auto& item : m_fieldData)
        length += item->GetDataLength(*this);
    if (HasFlag(kDeletedIds) && m_idDeleted)
        length += m_idDeleted->GetDataLength();
    if (HasFlag(kChangedIds) && m_idChanged)
        length += m_idChanged->GetDataLength();
    if (HasFlag(kInvalidCells) && m_cellInvalid)
        length += m_cellInvalid->GetDataLength();
    return length;
}

bool TableFeatureType::WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream)
{
    // The fields go out in three runs because two 16-bit ones stand between the 32-bit ones. The
    // header and totals settings are widened here, as each takes four bytes in the stream.
    for (uint32_t value :
        { m_lt, m_idList, uint32_t { m_crwHeader }, uint32_t { m_crwTotals }, m_idFieldNext, m_cbFSData })
        if (!XLSWrite::U32(stream, value))
            return false;
    if (!XLSWrite::U16(stream, m_rupBuild) || !XLSWrite::U16(stream, m_unused1))
        return false;
    for (uint32_t value : { m_dwFlags, m_lPosStmCache, m_cbStmCache, m_cchStmCache, m_lem })
        if (!XLSWrite::U32(stream, value))
            return false;
    // The number of columns is taken from the list, so it is right after InsertFields or an erase.
    // It has to go out before the optional names, where the read expects it.
    if (!XLSWrite::Bytes(stream, m_rgbHashParam, sizeof m_rgbHashParam) || !m_rgbName->WriteToStream(stream)
        || !XLSWrite::U16(stream, static_cast<uint16_t>(m_fieldData.size())))
        return false;
    if (HasFlag(kSPName) && !m_cSPName->WriteToStream(stream))
        return false;
    if (HasFlag(kEntryId) && !m_entryId->WriteToStream(stream))
        return false;
    for (auto& item : m_fieldData)
        if (!item->WriteToStream(helper, stream, *this))
            return false;
    if (HasFlag(kDeletedIds) && m_idDeleted && !m_idDeleted->WriteToStream(stream))
        return false;
    if (HasFlag(kChangedIds) && m_idChanged && !m_idChanged->WriteToStream(stream))
        return false;
    return !HasFlag(kInvalidCells) || !m_cellInvalid || m_cellInvalid->WriteToStream(stream);
}

// Takes the table to start at column col. The list of items is first brought in line with the
// columns inserted or deleted, then the formulas of the items that remain are moved.
bool TableFeatureType::MoveReferences(XLSMoveCellReferences& move, uint16_t col, uint16_t row)
{
    const int32_t k = move.GetiMoveCols();
    // Whole columns only: a block of cells moved sideways changes no
    // column of the table.
    if (move.Getaction() == XLSMoveCellReferences::kCellsMoved && (move.IsInsertingCols() || move.IsDeletingCols())
        && !m_fieldData.empty()) {
        // For a deletion s is the first column behind the deleted block, for an insertion the
        // place where the new columns begin. Signed 64-bit values let s - 1 be -1 for s = 0, which
        // fails the range test instead of wrapping round.
        const int64_t s = move.GetusColStart();
        const int64_t first = col;
        const int64_t last = first + static_cast<int64_t>(m_fieldData.size()) - 1;
        // The deleted columns are s + k to s - 1, cut here to the table's own range. For a table
        // on columns 2 to 5 with s = 5 and k = -2, columns 3 and 4 go: from - first is 1 and to -
        // first + 1 is 3, so items 1 and 2 are erased.
        if (k < 0 && s - 1 >= first && s + k <= last) {
            const int64_t from = std::max<int64_t>(s + k, first);
            const int64_t to = std::min<int64_t>(s - 1, last);
            m_fieldData.erase(m_fieldData.begin() + (from - first), m_fieldData.begin() + (to - first + 1));
        } else if (k > 0 && first < s && s <= last) {
            // Reached only for an insertion inside the table. One at its first column pushes the
            // whole table aside, and one behind its last column lies outside it; neither adds an
            // item.
            InsertFields(move, col, row);
        }
    }
    // Runs after the list has changed, so i is an item's place in the new list, and the formulas
    // of freshly cloned columns are moved as well.
    for (size_t i = 0; i < m_fieldData.size(); ++i)
        m_fieldData[i]->MoveReferences(move, static_cast<uint16_t>(col + i), row);
    return true;
}

// Fills the inserted columns with clones of the column just left of them, each with its own id,
// field name and caption. The caller must have checked that s lies behind the table's first column
// and not past its last, as the index of the template rests on that.
void TableFeatureType::InsertFields(XLSMoveCellReferences& move, uint16_t col, uint16_t row)
{
    const uint32_t s = move.GetusColStart();
    const uint32_t k = static_cast<uint32_t>(move.GetiMoveCols());
    // With the table at column 2, s = 4 and k = 2, the template is item 4 - 2 - 1 = 1, which is
    // column 3. The Ref is held here by itself, so it stays valid while the insertions below shift
    // the list.
    Ref<Feat11FieldDataItem> templ = m_fieldData[s - col - 1];
    const std::u16string base = templ->GetstrCaption();
    std::vector<std::u16string> captions;
    // New ids count up from the largest in use and do not fill gaps: with 1, 2 and 5 present, the
    // next are 6 and 7.
    uint32_t largest = 0;
    for (const auto& item : m_fieldData) {
        captions.push_back(item->GetstrCaption());
        largest = std::max(largest, item->GetidField());
    }
    // Null when the move's substream is not a worksheet; the items are still made then, but no
    // header cell is written.
    auto* sheet = DynamicCast<XLSWorksheet>(move.GetpRecordSubstream());
    // The number rises for every candidate tried and is never reset, so
    // the captions made here differ from each other too.
    uint32_t number = 2;
    // Stops at the last column a sheet can have, so an insertion close to the edge may make fewer
    // than k items.
    for (uint32_t c = s; c < s + k && c <= XLSMoveCellReferences::kLastCol; ++c) {
        RefPtr<XLSRecord> cloned = templ->Clone();
        Ref<Feat11FieldDataItem> item = *DynamicCast<Feat11FieldDataItem>(cloned.get());
        item->SetidField(++largest);
        std::u16string id;
        for (char ch : std::to_string(largest))
            id += static_cast<char16_t>(ch);
        // The field name is simply the id in decimal digits, so it differs for each new column.
        // Digits are ASCII, so widening each char gives the right UTF-16 text.
        item->SetstrFieldName(id);
        item->ClearTotalRow();
        std::u16string caption;
        // If the template's caption is Price and the table already has Price2, the first new
        // column becomes Price3 and the second starts its tries at Price4.
        do {
            caption = base;
            for (char ch : std::to_string(number++))
                caption += static_cast<char16_t>(ch);
        } while (std::find(captions.begin(), captions.end(), caption) != captions.end());
        item->SetstrCaption(caption);
        // Only onto an empty header cell: where the references moved and
        // the cells stayed, the cell holds what the user put there.
        XLSCell* header = sheet ? sheet->GetCell(static_cast<uint16_t>(c), row) : nullptr;
        // A missing cell and one with a Blank value both count as empty. The text written is the
        // item's own caption, so header cell and item agree.
        if (m_crwHeader && sheet && (!header || DynamicCast<Blank>(header->GetCellValue())))
            sheet->SetCellTextValue(static_cast<uint16_t>(c), row, caption);
        // c - col is the place of sheet column c in the list. As c rises by one each round, the
        // clones land side by side in sheet order and the items from s on shift right.
        m_fieldData.insert(m_fieldData.begin() + (c - col), std::move(item));
    }
}

// The two optional names are shown only with their flags, because their string objects exist
// either way. The three closing lists are tested by pointer, which a read leaves null when the
// flag is off.
void TableFeatureType::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "lt", m_lt);
    XLSDescribe::Field(out, "idList", m_idList);
    XLSDescribe::Field(out, "crwHeader", m_crwHeader);
    XLSDescribe::Field(out, "crwTotals", m_crwTotals);
    XLSDescribe::Field(out, "idFieldNext", m_idFieldNext);
    XLSDescribe::Hex(out, "dwFlags", m_dwFlags);
    XLSDescribe::Text(out, "rgbName", m_rgbName->GetString());
    if (HasFlag(kSPName))
        XLSDescribe::Text(out, "cSPName", m_cSPName->GetString());
    if (HasFlag(kEntryId))
        XLSDescribe::Text(out, "entryId", m_entryId->GetString());
    XLSDescribe::Field(out, "cFieldData", m_fieldData.size());
    for (size_t i = 0; i < m_fieldData.size(); ++i)
        XLSDescribe::Nested(out, ("fieldData" + std::to_string(i)).c_str(), m_fieldData[i].get());
    if (m_idDeleted)
        XLSDescribe::Nested(out, "idDeleted", m_idDeleted.get());
    if (m_idChanged)
        XLSDescribe::Nested(out, "idChanged", m_idChanged.get());
    if (m_cellInvalid)
        XLSDescribe::Nested(out, "cellInvalid", m_cellInvalid.get());
}

} // namespace kelmo
