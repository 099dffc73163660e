/*
 * Keeps the ordered record list of one substream: reads it from a stream, edits it, asks it about
 * planned cell changes and writes it back. Reading walks header by header, builds a record from
 * each body and either hangs it under an earlier record that accepts it as a child or appends it
 * to the list. Inserts and removals go through InsertRecord and RemoveRecordAt, which report each
 * change through RecordsInserted and RecordsDeleted. The nesting depth left open by a stream that
 * ends early is remembered, and writing closes it.
 */
#include "Engine/XLS/XLSSubstream.h"

#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/XLS/XLSDocumentRecord.h"
#include "Engine/XLS/XLSMoveCellReferences.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

XLSSubstream::XLSSubstream(XLSDocument* document, Ref<XLSRecordReadWriteHelper> helper)
    : m_pDocument_(document),
      m_pHelper(std::move(helper))
{
}

XLSSubstream::~XLSSubstream() = default;

uint32_t XLSSubstream::GetFileOffset() const
{
    return m_pRecords.empty() ? 0 : m_pRecords.front()->GetFileOffset(false);
}

// Both ends of the range count, and a last beyond the list is harmless because the loop also stops
// at the list's end.
uint32_t XLSSubstream::GetNumRecords(uint16_t number, uint32_t first, uint32_t last) const
{
    uint32_t count = 0;
    for (uint32_t i = first; i < m_pRecords.size() && i <= last; ++i)
        count += m_pRecords[i]->GetRecordNumber() == number;
    return count;
}

XLSDocumentRecord* XLSSubstream::GetRecordAt(uint32_t index) const
{
    return index < m_pRecords.size() ? m_pRecords[index].get() : nullptr;
}

int32_t XLSSubstream::GetNthRecordIndexEx(uint16_t number, uint32_t n, uint32_t first, uint32_t last) const
{
    // Without this return, size minus one would wrap around for an empty list.
    if (m_pRecords.empty())
        return -1;
    last = std::min<uint32_t>(last, static_cast<uint32_t>(m_pRecords.size()) - 1);
    // n counts from zero and drops only on a matching number, since && skips the decrement
    // otherwise. For numbers A, B, A and n = 1, the search for A returns index 2.
    for (uint32_t i = first; i <= last; ++i)
        if (m_pRecords[i]->GetRecordNumber() == number && n-- == 0)
            return static_cast<int32_t>(i);
    return -1;
}

XLSDocumentRecord* XLSSubstream::GetRecord(uint16_t number) const
{
    int32_t index = GetRecordIndex(number);
    return index < 0 ? nullptr : m_pRecords[static_cast<uint32_t>(index)].get();
}

// Gives the index just past a run of equal numbers, index itself if no run starts there, and the
// list size if the run reaches the end.
uint32_t XLSSubstream::FindFirstOtherRecord(uint32_t index, uint16_t number) const
{
    while (index < m_pRecords.size() && m_pRecords[index]->GetRecordNumber() == number)
        ++index;
    return std::min<uint32_t>(index, static_cast<uint32_t>(m_pRecords.size()));
}

void XLSSubstream::InsertRecord(Ref<XLSDocumentRecord> record, uint32_t index)
{
    // An index past the end appends.
    index = std::min<uint32_t>(index, static_cast<uint32_t>(m_pRecords.size()));
    // Taken before the move below, which leaves record empty.
    uint16_t number = record->GetRecordNumber();
    m_pRecords.insert(m_pRecords.begin() + index, std::move(record));
    RecordsInserted(number, index, 1);
}

void XLSSubstream::InsertDataRecord(uint16_t number, std::vector<uint8_t> data, uint32_t index)
{
    Ref<XLSDocumentRecord> record = XLSDocumentRecord::Create(number);
    record->SetRawData(std::move(data));
    InsertRecord(std::move(record), index);
}

void XLSSubstream::InsertXLSRecord_(uint16_t number, Ref<XLSRecord> object, uint32_t index)
{
    Ref<XLSDocumentRecord> record = XLSDocumentRecord::Create(number);
    record->SetXLSRecord(std::move(object));
    InsertRecord(std::move(record), index);
}

void XLSSubstream::RemoveRecordAt(uint32_t index)
{
    if (index >= m_pRecords.size())
        return;
    // Read before the erase, after which the record may be gone.
    uint16_t number = m_pRecords[index]->GetRecordNumber();
    m_pRecords.erase(m_pRecords.begin() + index);
    RecordsDeleted(number, index, 1);
}

uint32_t XLSSubstream::RemoveRecordsWithNumber(uint16_t number, uint32_t index)
{
    uint32_t removed = 0;
    // index stays put because each removal slides the next record into its place. Only the
    // unbroken run starting at index goes; later records with the same number stay.
    while (index < m_pRecords.size() && m_pRecords[index]->GetRecordNumber() == number) {
        RemoveRecordAt(index);
        ++removed;
    }
    return removed;
}

// Returns false only when the first record is not a BOF. An empty or cut stream still returns
// true, so callers learn of a cut from m_bCutShort.
bool XLSSubstream::ReadFromStream(MemoryInputStream& stream)
{
    m_ulReadStart = m_ulReadEnd = stream.GetOffset();
    if (stream.GetBytesRemaining() < 4)
        return true;
    uint16_t first = stream.ReadUShort();
    // Steps back so that the loop below reads the BOF as a record too and counts it in the depth.
    stream.Rewind(2);
    if (first != kBOF && first != kBOF4)
        return false;
    // Every pass consumes a header at least, so the walk ends with the
    // stream; the nesting is a counter, whatever the depth.
    uint32_t depth = 0;
    while (stream.GetBytesRemaining() >= 4) {
        uint32_t offset = stream.GetOffset();
        uint16_t number = stream.ReadUShort();
        uint16_t length = stream.ReadUShort();
        if (length > stream.GetBytesRemaining()) {
            // The body would run past the stream, so the walk stops with the stream back at this
            // header and the records before it kept.
            m_bCutShort = true;
            m_uiOpenDepth = depth;
            stream.SetOffset(offset);
            m_ulReadEnd = offset;
            return true;
        }
        if (number == kBOF || number == kBOF4)
            ++depth;
        // Set before the record is read: a BOF already counts in its own depth, and an EOF still
        // has the depth of the block it closes.
        m_uiReadDepth = depth;
        uint32_t end = offset + 4 + length;
        ReadRecordFromStream(number, length, offset, stream);
        // A reader that took less than the body is moved to its end. One that went further, over
        // continuations it joined, keeps its place.
        if (stream.GetOffset() < end)
            stream.SetOffset(end);
        m_ulReadEnd = stream.GetOffset();
        // BOF, BOF, EOF, EOF runs the depth through 1, 2, 1, 0, and the walk ends at the last one,
        // leaving what follows unread.
        if (number == kEOF && depth > 0 && --depth == 0)
            return true;
    }
    // The stream ran out before the outermost EOF; up to 3 bytes too few for a header may remain.
    m_bCutShort = true;
    m_uiOpenDepth = depth;
    return true;
}

// Returns null only when the class cannot read the body and the bytes do not all lie in the
// stream. ReadFromStream then goes on with the next record.
RefPtr<XLSDocumentRecord> XLSSubstream::ReadDocumentRecord(
    uint16_t number, uint32_t length, uint32_t offset, MemoryInputStream& stream)
{
    Ref<XLSDocumentRecord> record = XLSDocumentRecord::Create(number);
    if (record->CreateFromStream(number, length, m_pHelper.get(), offset, &stream))
        return record;
    // A body its class misreads is kept as it was read; the continuations
    // it may have joined are then read as records of their own.
    if (length > stream.GetLength() - std::min(stream.GetLength(), offset + 4))
        return nullptr;
    stream.SetOffset(offset + 4);
    // Drops what the failed read may have left, so that the record holds raw bytes only.
    record->SetXLSRecord(nullptr);
    const uint8_t* body = stream.GetBytes() + offset + 4;
    record->SetRawData(std::vector<uint8_t>(body, body + length));
    stream.SetOffset(offset + 4 + length);
    return record;
}

bool XLSSubstream::ReadRecordFromStream(uint16_t number, uint32_t length, uint32_t offset, MemoryInputStream& stream)
{
    RefPtr<XLSDocumentRecord> record = ReadDocumentRecord(number, length, offset, stream);
    if (!record)
        return false;
    AddNewRecord(record.releaseNonNull());
    return true;
}

void XLSSubstream::AddNewRecord(Ref<XLSDocumentRecord> record)
{
    // Climbs from the newest record through its parents until one accepts the number. If A takes B
    // as a child, then in A, B, B the second B is refused by the first and attached to A. Children
    // do not enter m_pRecords, so list indexes count top-level records only.
    for (XLSDocumentRecord* parent = m_pLastNewRecord; parent; parent = parent->GetParentRecord()) {
        if (parent->GetXLSRecord() && parent->GetXLSRecord()->IsChildRecordNumber(record->GetRecordNumber())) {
            record->SetParentRecord(parent);
            m_pLastNewRecord = record.get();
            return;
        }
    }
    // The pointer has to be taken before record is moved into the list.
    m_pLastNewRecord = record.get();
    m_pRecords.push_back(std::move(record));
}

void XLSSubstream::MoveReferences_(XLSMoveCellReferences& move, int32_t sheetIndex)
{
    move.SetbThisSheet(GetSheetIndex() == sheetIndex);
    move.SetpRecordSubstream(this);
    // Runs backwards because a record answering false is removed at once; the indexes still to be
    // visited do not shift.
    for (uint32_t i = GetNumRecords(); i-- > 0;)
        if (!m_pRecords[i]->MoveReferences(move))
            RemoveRecordAt(i);
}

void XLSSubstream::EmptiedCells_(XLSEmptyCells& emptied, int32_t sheetIndex)
{
    // The flag must be set before the records are asked. They are visited from the end for the
    // same reason as in MoveReferences_.
    emptied.SetbThisSheet(GetSheetIndex() == sheetIndex);
    for (uint32_t i = GetNumRecords(); i-- > 0;)
        if (!m_pRecords[i]->EmptiedCells(emptied))
            RemoveRecordAt(i);
}

// The records answer about the substream they stand in, which they only read.
template <typename Check> static int32_t AskRecords(const std::vector<Ref<XLSDocumentRecord>>& records, Check check)
{
    // The first non-zero answer wins and ends the search; zero means that no record objected.
    // Records without a parsed object, such as those kept as raw data, are not asked.
    for (uint32_t i = 0; i < records.size(); ++i)
        if (XLSRecord* record = records[i]->GetXLSRecord())
            if (int32_t answer = check(*record, i))
                return answer;
    return 0;
}

int32_t XLSSubstream::CanEditCells(uint16_t colFirst, uint16_t rowFirst, uint16_t colLast, uint16_t rowLast) const
{
    // The record gets its own list index i along with the substream. The cast is needed because
    // this method is const and the record takes a plain pointer.
    return AskRecords(m_pRecords, [&](XLSRecord& record, uint32_t i) {
        return record.CanEditCells(const_cast<XLSSubstream*>(this), i, 0, colFirst, rowFirst, colLast, rowLast);
    });
}

int32_t XLSSubstream::CanDeleteCells(uint16_t colFirst, uint16_t rowFirst, uint16_t colLast, uint16_t rowLast) const
{
    return AskRecords(m_pRecords, [&](XLSRecord& record, uint32_t i) {
        return record.CanDeleteCells(const_cast<XLSSubstream*>(this), i, 0, colFirst, rowFirst, colLast, rowLast);
    });
}

int32_t XLSSubstream::CanInsertCols(uint16_t col, uint16_t count) const
{
    return AskRecords(m_pRecords, [&](XLSRecord& record, uint32_t i) {
        return record.CanInsertCols(const_cast<XLSSubstream*>(this), i, 0, col, count);
    });
}

int32_t XLSSubstream::CanInsertRows(uint16_t row, uint16_t count) const
{
    return AskRecords(m_pRecords, [&](XLSRecord& record, uint32_t i) {
        return record.CanInsertRows(const_cast<XLSSubstream*>(this), i, 0, row, count);
    });
}

bool XLSSubstream::WriteToStream(BaseBinaryOutputStream& stream)
{
    for (auto& record : m_pRecords)
        if (!WriteRecordToStream(*record, stream))
            return false;
    // Adds one empty EOF for each BOF left open by a cut read: an open depth of 2 appends two
    // 4-byte headers with length 0. After a complete read the depth adds nothing.
    for (uint32_t i = 0; i < m_uiOpenDepth; ++i)
        if (!XLSWrite::U16(&stream, kEOF) || !XLSWrite::U16(&stream, 0))
            return false;
    return true;
}

bool XLSSubstream::WriteRecordToStream(XLSDocumentRecord& record, BaseBinaryOutputStream& stream)
{
    return record.WriteToStream(m_pHelper.get(), &stream);
}

} // namespace kelmo
