#pragma once

// The base of every record and structure class of the binary workbook
// stream, and the helper that carries the stream's BIFF version into every
// read and write.
//
// Reading contract: a record always parses a checked view of exactly its
// body (joined from its continuation records where its class declares a
// continue number), so a class that reads past its body fails at the
// body's end and never sees the next record; the caller resumes at the end
// the header stated, whatever the class consumed.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class MemoryInputStream;
class XLSContinueRecord;
class XLSDocumentRecord;
class XLSEmptyCells;
class XLSMoveCellReferences;

class XLSRecordReadWriteHelper final : public Object {
public:
    static constexpr uint16_t kBiff8 = 0x0600;
    static Ref<XLSRecordReadWriteHelper> Create() { return adoptRef(new XLSRecordReadWriteHelper()); }

    uint16_t GetusBiffVersion() const { return m_usBiffVersion; }
    void SetusBiffVersion(uint16_t version) { m_usBiffVersion = version; }
    // Strings carry the high-byte flag from BIFF8 on.
    bool IsBiff8() const { return m_usBiffVersion >= kBiff8; }
    // The CODEPAGE record's value: the byte strings of the older forms
    // (before BIFF8) are text in it.
    uint16_t GetusCodePage() const { return m_usCodePage; }
    void SetusCodePage(uint16_t codePage) { m_usCodePage = codePage; }
    // Bytes of an older-form string as text in the workbook's code page.
    std::u16string DecodeByteString(std::span<const uint8_t> bytes) const
    {
        return DecodeByteString(m_usCodePage, bytes);
    }
    // A code page no converter knows decodes as Windows-1252, the code
    // page a workbook without a CODEPAGE record is in.
    static std::u16string DecodeByteString(uint16_t codePage, std::span<const uint8_t> bytes);
    // The converter's code page for a CODEPAGE value (the Mac aliases).
    static uint16_t ConverterCodePage(uint16_t codePage);

private:
    XLSRecordReadWriteHelper() = default;
    uint16_t m_usBiffVersion = kBiff8;
    uint16_t m_usCodePage = 1252;
};

class XLSRecord : public Object {
public:
    // A record body is at most this long; longer ones continue.
    static constexpr uint32_t kMaxRecordBody = 8224;
    static constexpr uint16_t kNoContinue = 0xFFFF;

    ~XLSRecord() override;

    // ---- Children (entries owned by this record, in stream order) ----
    void AddChildRecord(Ref<XLSDocumentRecord> entry);
    void RemoveChildRecord(XLSDocumentRecord* entry);
    uint32_t CountChildRecords() const { return m_pChildRecords ? static_cast<uint32_t>(m_pChildRecords->size()) : 0; }
    XLSDocumentRecord* GetChildRecord(uint32_t index) const;
    XLSRecord* GetChildXLSRecord(uint32_t index) const;
    XLSRecord* GetParentRecord() const { return m_pParentRecord; }
    void SetParentRecord(XLSRecord* record) { m_pParentRecord = record; }
    bool WriteChildRecordsToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream);

    // ---- Continuations ----
    virtual uint16_t GetContinueRecordNumber() const { return kNoContinue; }
    RefPtr<XLSContinueRecord> CreateXLSContinueRecord() const;
    virtual uint32_t GetMainRecordWriteLength(XLSRecordReadWriteHelper* helper, uint32_t totalLength) const;
    virtual std::vector<uint32_t> GetContinueRecordLengths(
        XLSRecordReadWriteHelper* helper, uint32_t totalLength, uint32_t mainLength, uint32_t maxPieceLength) const;
    virtual bool IsChildRecordNumber(uint16_t) const { return false; }

    // ---- Bodies ----
    // The buffer form: parses from bytes[offset, length) and advances offset.
    virtual bool ReadFromData(const uint8_t* bytes, uint32_t length, uint32_t& offset);
    // Parses a body of length bytes. The base reads them and hands them to
    // ReadFromData.
    virtual bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length);
    virtual uint32_t GetDataLength() const { return 0; }
    virtual uint32_t GetDataLength(XLSRecordReadWriteHelper*) const { return GetDataLength(); }
    virtual bool WriteToData(uint8_t* bytes, uint32_t length, uint32_t& offset) const;
    virtual bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream);

    // A 4-byte header (its number ignored), then the body.
    bool ReadFromStreamWithHeader(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream);
    // Number, 16-bit length, body; never split. False for a body above
    // 0xFFFF bytes, which no header can state.
    bool WriteToStreamWithHeader(
        uint16_t recordNumber, XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream);
    // The caller has consumed the header; the stream stands at the body.
    // Joins the continuation records of this class's continue number that
    // follow, and leaves the stream after the last of them (after the body
    // alone when there are none), whether the parse succeeded or not.
    bool ReadFromStreamWithContinueRecords(
        XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length);
    bool WriteToStreamWithContinueRecords(
        uint16_t recordNumber, XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream);

    // ---- Copy and compare ----
    RefPtr<XLSRecord> Clone() const;
    virtual RefPtr<XLSRecord> CreateObject() const { return nullptr; }
    virtual void Copy(const XLSRecord&) { }
    virtual bool Match(const XLSRecord&) const { return true; }

    // ---- Cell geometry and edit hooks ----
    bool GetTopLeftCell(uint16_t& col, uint16_t& row) const;
    virtual bool GetCellBounds(uint16_t&, uint16_t&, uint16_t&, uint16_t&) const { return false; }
    virtual bool MoveReferences(XLSMoveCellReferences&) { return true; }
    virtual bool EmptiedCells(XLSEmptyCells&) { return true; }
    void MoveChildRecordReferences(XLSMoveCellReferences& move);
    void EmptiedChildRecordCells(XLSEmptyCells& move);
    virtual int32_t CanEditCells(Object*, uint32_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t) { return 0; }
    virtual int32_t CanDeleteCells(Object*, uint32_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t) { return 0; }
    virtual int32_t CanInsertCols(Object*, uint32_t, uint16_t, uint16_t, uint16_t) { return 0; }
    virtual int32_t CanInsertRows(Object*, uint32_t, uint16_t, uint16_t, uint16_t) { return 0; }

    // ---- For the record dump: the class and its fields as " key=value" ----
    virtual const char* GetClassName() const { return "XLSRecord"; }
    virtual void DescribeFields(std::string&) const { }

protected:
    // Out of line: a constructor destroys its members when it throws, and
    // the child records are complete only in the source file.
    XLSRecord();

private:
    // Made with the first child: most records (every cell) have none.
    std::unique_ptr<std::vector<Ref<XLSDocumentRecord>>> m_pChildRecords;
    XLSRecord* m_pParentRecord = nullptr;
};

// Small writers and the field printer the record classes share.
namespace XLSWrite {
bool U8(BaseBinaryOutputStream* stream, uint8_t value);
bool U16(BaseBinaryOutputStream* stream, uint16_t value);
bool U32(BaseBinaryOutputStream* stream, uint32_t value);
bool F64(BaseBinaryOutputStream* stream, double value);
bool Bytes(BaseBinaryOutputStream* stream, const uint8_t* bytes, uint32_t count);
} // namespace XLSWrite

namespace XLSDescribe {
void Field(std::string& out, const char* key, uint64_t value);
void Signed(std::string& out, const char* key, int64_t value);
void Hex(std::string& out, const char* key, uint64_t value);
void Double(std::string& out, const char* key, double value);
// UTF-16 text as UTF-8 in double quotes, with \" \\ and \uXXXX escapes.
void Text(std::string& out, const char* key, std::u16string_view text);
void Bytes(std::string& out, const char* key, const uint8_t* bytes, uint32_t count);
// A structure's own fields under a prefix: " prefix.key=value".
void Nested(std::string& out, const char* prefix, const XLSRecord* record);
} // namespace XLSDescribe

// A checked view of the next length bytes of stream, which then stands
// after them. Raises Read Error when fewer are there.
Ref<MemoryInputStream> XLSCutBody(BaseBinaryInputStream* stream, uint32_t length);

} // namespace kelmo
