#pragma once

// One entry of a substream: a record number and either the record's raw
// body (kept and written back unchanged) or a record object for the numbers
// whose class exists, with the entry's parent (not owned) and the stream
// offset of its header where it was last read or written.

#include "Engine/XLS/XLSRecord.h"

namespace kelmo {

class XLSDocumentRecord final : public Object {
public:
    static Ref<XLSDocumentRecord> Create(uint16_t recordNumber);
    // An empty record object for the numbers whose class exists; none for
    // every other number, whose entries keep raw bytes.
    static RefPtr<XLSRecord> CreateXLSRecord(uint16_t recordNumber);

    // Fills the entry from the stream standing behind the header: a parsed
    // record (continuations joined) or the raw body. The stream is left at
    // the end of the record (and its joined continuations) either way.
    bool CreateFromStream(uint16_t recordNumber, uint32_t length, XLSRecordReadWriteHelper* helper, uint32_t offset,
        BaseBinaryInputStream* stream);
    // The record (and its children) behind its header(s); false at the
    // first failed write. Records the offset written at.
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream);

    bool MoveReferences(XLSMoveCellReferences& move);
    bool EmptiedCells(XLSEmptyCells& move);

    uint16_t GetRecordNumber() const { return m_usRecordNumber; }
    XLSRecord* GetXLSRecord() const { return m_pRecord.get(); }
    void SetXLSRecord(RefPtr<XLSRecord> record) { m_pRecord = std::move(record); }
    const std::vector<uint8_t>& GetRawData() const { return m_rawData; }
    void SetRawData(std::vector<uint8_t> bytes) { m_rawData = std::move(bytes); }
    // The header's offset, or the first body byte's with skipHeader.
    uint32_t GetFileOffset(bool skipHeader) const { return m_ulFileOffset + (skipHeader ? 4 : 0); }
    XLSDocumentRecord* GetParentRecord() const { return m_pParentRecord; }
    // Sets the parent and hands this entry to the parent's record as a child.
    void SetParentRecord(XLSDocumentRecord* parent);

private:
    explicit XLSDocumentRecord(uint16_t recordNumber) : m_usRecordNumber(recordNumber) { }

    uint16_t m_usRecordNumber;
    RefPtr<XLSRecord> m_pRecord;
    std::vector<uint8_t> m_rawData;
    XLSDocumentRecord* m_pParentRecord = nullptr;
    uint32_t m_ulFileOffset = 0;
};

} // namespace kelmo
