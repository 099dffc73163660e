#pragma once

// One substream of the workbook stream: the records from a BOF to the EOF
// that closes it, in stream order, each an XLSDocumentRecord (a parsed
// record of a class the engine has, else its raw body). Nested substreams
// (an embedded chart's BOF ... EOF) stay inside the substream that holds
// them; the nesting is counted, never recursed into.
//
// A record its class cannot parse is kept raw and written back as read. A
// record whose stated length passes the stream's end ends the substream
// (IsCutShort). The subclasses take some records out of the list while
// reading (the shared string table, the cell table) and write them back at
// fixed places.

#include "Engine/XLS/XLSDocumentRecord.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class MemoryInputStream;
class XLSDocument;
class XLSEmptyCells;
class XLSMoveCellReferences;

class XLSSubstream : public Object {
public:
    static constexpr uint16_t kBOF = 0x0809;
    static constexpr uint16_t kBOF4 = 0x0409;
    static constexpr uint16_t kEOF = 0x000A;
    static constexpr uint16_t kContinue = 0x003C;
    // A last index that reaches the end of the list.
    static constexpr uint32_t kToEnd = 0x7FFFFFFF;

    ~XLSSubstream() override;

    XLSDocument* GetDocument() const { return m_pDocument_; }
    void SetDocument(XLSDocument* document) { m_pDocument_ = document; }
    XLSRecordReadWriteHelper* GetReadWriteHelper() const { return m_pHelper.get(); }
    // The BOF's header offset as last read or written; 0 when empty.
    uint32_t GetFileOffset() const;
    // The stream range read: [start, end).
    uint32_t GetReadStart() const { return m_ulReadStart; }
    uint32_t GetReadEnd() const { return m_ulReadEnd; }
    // The stream ended (or a record passed its end) before the closing EOF.
    // Such a substream is written back closed: an EOF for each BOF left
    // open, so that the next substream does not read as nested in it.
    bool IsCutShort() const { return m_bCutShort; }

    // ---- The kind, for the dump and the sheet list ----
    virtual const char* GetKindName() const = 0;

    // ---- Records ----
    uint32_t GetNumRecords() const { return static_cast<uint32_t>(m_pRecords.size()); }
    uint32_t GetNumRecords(uint16_t number, uint32_t first = 0, uint32_t last = kToEnd) const;
    XLSDocumentRecord* GetRecordAt(uint32_t index) const;
    // The n-th (from 0) record of that number within [first, last]; -1 when
    // there is none.
    int32_t GetNthRecordIndexEx(uint16_t number, uint32_t n, uint32_t first, uint32_t last) const;
    int32_t GetRecordIndex(uint16_t number) const { return GetNthRecordIndexEx(number, 0, 0, kToEnd); }
    XLSDocumentRecord* GetRecord(uint16_t number) const;
    // The first index at or after index whose record has another number.
    uint32_t FindFirstOtherRecord(uint32_t index, uint16_t number) const;
    // Inserts at index (appends past the end) and tells RecordsInserted.
    void InsertRecord(Ref<XLSDocumentRecord> record, uint32_t index);
    void InsertDataRecord(uint16_t number, std::vector<uint8_t> data, uint32_t index);
    void InsertXLSRecord_(uint16_t number, Ref<XLSRecord> record, uint32_t index);
    void RemoveRecordAt(uint32_t index);
    uint32_t RemoveRecordsWithNumber(uint16_t number, uint32_t index);
    const std::vector<Ref<XLSDocumentRecord>>& GetRecords() const { return m_pRecords; }

    // ---- Reading ----
    // From the stream's position: false when the first record is no BOF;
    // an empty substream when the stream has no header left.
    bool ReadFromStream(MemoryInputStream& stream);
    // One record whose header was read; the stream stands at its body and
    // is left at its end (or past the continuations the record joined).
    virtual bool ReadRecordFromStream(uint16_t number, uint32_t length, uint32_t offset, MemoryInputStream& stream);
    // Attaches a record read: as the child of the last record read (or one
    // of its parents) that takes its number, else at the end of the list.
    void AddNewRecord(Ref<XLSDocumentRecord> record);

    // ---- Writing ----
    virtual bool PrepareForWritingToStream() { return true; }
    bool WriteToStream(BaseBinaryOutputStream& stream);
    virtual bool WriteRecordToStream(XLSDocumentRecord& record, BaseBinaryOutputStream& stream);
    // After every substream is written: patches the offsets records hold.
    virtual bool WriteOffsetsToStream(BaseBinaryOutputStream&) { return true; }
    // Drops the second and later window records.
    virtual void RemoveAdditionalWindows() { }

    // ---- Edits ----
    virtual void RecordsInserted(uint16_t, uint32_t, uint32_t) { }
    virtual void RecordsDeleted(uint16_t, uint32_t, uint32_t) { }
    // -1 for the globals; a sheet's position in the document.
    virtual int32_t GetSheetIndex() const { return -1; }
    // A reference move made on sheet sheetIndex, to every record from the
    // last to the first; a record that answers no is removed.
    virtual void MoveReferences_(XLSMoveCellReferences& move, int32_t sheetIndex);
    void EmptiedCells_(XLSEmptyCells& emptied, int32_t sheetIndex);
    // The records' edit checks, asked in order: the first non-zero answer
    // (3 for a pivot table) or 0.
    int32_t CanEditCells(uint16_t colFirst, uint16_t rowFirst, uint16_t colLast, uint16_t rowLast) const;
    int32_t CanDeleteCells(uint16_t colFirst, uint16_t rowFirst, uint16_t colLast, uint16_t rowLast) const;
    int32_t CanInsertCols(uint16_t col, uint16_t count) const;
    int32_t CanInsertRows(uint16_t row, uint16_t count) const;

protected:
    explicit XLSSubstream(XLSDocument* document, Ref<XLSRecordReadWriteHelper> helper);
    // The BOF nesting of the record being read: 1 for the substream's own
    // records, more inside an embedded substream.
    uint32_t GetReadDepth() const { return m_uiReadDepth; }
    void SetReadDepth(uint32_t depth) { m_uiReadDepth = depth; }
    // The record read as the base step does, kept raw when its class
    // cannot parse it; null when its body is not in the stream.
    RefPtr<XLSDocumentRecord> ReadDocumentRecord(
        uint16_t number, uint32_t length, uint32_t offset, MemoryInputStream& stream);

    std::vector<Ref<XLSDocumentRecord>> m_pRecords;

private:
    XLSDocument* m_pDocument_;
    Ref<XLSRecordReadWriteHelper> m_pHelper;
    XLSDocumentRecord* m_pLastNewRecord = nullptr;
    uint32_t m_uiReadDepth = 0;
    uint32_t m_ulReadStart = 0;
    uint32_t m_ulReadEnd = 0;
    bool m_bCutShort = false;
    uint32_t m_uiOpenDepth = 0;
};

} // namespace kelmo
