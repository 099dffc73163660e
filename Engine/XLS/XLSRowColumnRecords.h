/*
 * Declares the in-memory form of a worksheet's row, column and extent records, each with its
 * record number, its body length and its read, write and dump overrides. Objects come from the
 * static Create functions as counted references; the constructors are private. GetDataLength must
 * agree with what WriteToStream puts out, since a header states the length ahead of the body.
 * Where a flag has a field of its own, the field decides what is written and the raw word only
 * supplies the remaining bits.
 */
#pragma once

// A worksheet's rows, columns and extent: Row, ColInfo, Dimensions,
// DefaultRowHeight, DefColWidth and Index.

#include "Engine/XLS/XLSRecord.h"

namespace kelmo {

// The flags word travels whole; outline level, unsynced and the format
// index are fields of their own, put back (with bit 8 set) on writing.
class Row final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x0208;
    static Ref<Row> Create() { return adoptRef(new Row()); }
    static Ref<Row> Create(uint16_t rw, uint16_t colMic, uint16_t colMac, uint16_t miyRw, uint8_t iOutLevel,
        uint16_t ixfe_val, uint32_t flags, bool fUnsynced);
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return 16; }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    // True only when each bit of mask is set, so a mask of several bits asks for all of them
    // together. It looks at the raw word and does not see changes made through SetiOutLevel,
    // SetfUnsynced or Setixfe_val.
    bool HasFlag(uint32_t mask) const { return (m_dwFlags & mask) == mask; }
    // Useful for the bits without a field. Changes to bits 0-2, 6, 8 or 16-27 have no effect on
    // the written record, because WrittenFlags replaces them; use the field setters for those.
    // Example: SetFlag(0x40, true) leaves GetfUnsynced() as it was.
    void SetFlag(uint32_t mask, bool on) { m_dwFlags = on ? m_dwFlags | mask : m_dwFlags & ~mask; }
    uint16_t Getrw() const { return m_rw; }
    void Setrw(uint16_t value) { m_rw = value; }
    uint16_t GetcolMic() const { return m_colMic; }
    uint16_t GetcolMac() const { return m_colMac; }
    // colMac is one past the last cell's column.
    void SetColumnBounds(uint16_t colMic, uint16_t colMac)
    {
        m_colMic = colMic;
        m_colMac = colMac;
    }
    uint16_t GetmiyRw() const { return m_miyRw; }
    void SetmiyRw(uint16_t value) { m_miyRw = value; }
    uint8_t GetiOutLevel() const { return m_iOutLevel; }
    // Must be 0 to 7: the level has three bits in the flags word and is merged there without a
    // mask.
    void SetiOutLevel(uint8_t value) { m_iOutLevel = value; }
    bool GetfUnsynced() const { return m_fUnsynced; }
    void SetfUnsynced(bool on) { m_fUnsynced = on; }
    uint16_t Getixfe_val() const { return m_ixfe_val; }
    // Must fit 12 bits, 0 to 0xFFF, for the same merge.
    void Setixfe_val(uint16_t value) { m_ixfe_val = value; }
    // The word as read, created or changed by SetFlag. For the value that goes into the stream,
    // with the fields merged in, call WrittenFlags.
    uint32_t GetdwFlags() const { return m_dwFlags; }
    uint32_t WrittenFlags() const;
    const char* GetClassName() const override { return "Row"; }
    void DescribeFields(std::string& out) const override;

private:
    Row() = default;
    uint16_t m_rw = 0;
    uint16_t m_colMic = 0;
    uint16_t m_colMac = 0;
    uint16_t m_miyRw = 0;
    uint16_t m_reserved1 = 0;
    uint16_t m_unused1 = 0;
    uint32_t m_dwFlags = 0;
    uint8_t m_iOutLevel = 0;
    bool m_fUnsynced = false;
    uint16_t m_ixfe_val = 0;
};

// The settings of a span of columns. As in Row, the flags word is kept whole while fUserSet,
// fBestFit and the outline level live in fields that override their bits on writing. The level has
// no setter: it comes from Create, a read or Copy.
class ColInfo final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x007D;
    static Ref<ColInfo> Create() { return adoptRef(new ColInfo()); }
    static Ref<ColInfo> Create(uint16_t colFirst, uint16_t colLast, uint16_t coldx, uint16_t ixfe, uint8_t iOutLevel,
        bool fUserSet, bool fBestFit, uint16_t flags);
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    // Some writers leave off the last byte or two of unused2; what was
    // there is written back.
    uint32_t GetDataLength() const override { return 10 + m_unused2Bytes; }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    // Supplies the empty object of the same class that Copy can then fill. The base version
    // returns null.
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    bool HasFlag(uint16_t mask) const { return (m_wFlags & mask) == mask; }
    // The cast is needed because the integer operators widen to int. Bits 1, 2 and 8-10 set here
    // do not reach the stream, since WrittenFlags takes them from the fields.
    void SetFlag(uint16_t mask, bool on) { m_wFlags = static_cast<uint16_t>(on ? m_wFlags | mask : m_wFlags & ~mask); }
    uint16_t GetcolFirst() const { return m_colFirst; }
    uint16_t GetcolLast() const { return m_colLast; }
    void SetColumns(uint16_t colFirst, uint16_t colLast)
    {
        m_colFirst = colFirst;
        m_colLast = colLast;
    }
    uint16_t Getcoldx() const { return m_coldx; }
    void Setcoldx(uint16_t value) { m_coldx = value; }
    uint16_t Getixfe() const { return m_ixfe; }
    void Setixfe(uint16_t value) { m_ixfe = value; }
    bool GetfUserSet() const { return m_fUserSet; }
    void SetfUserSet(bool on) { m_fUserSet = on; }
    bool GetfBestFit() const { return m_fBestFit; }
    void SetfBestFit(bool on) { m_fBestFit = on; }
    uint8_t GetiOutLevel() const { return m_iOutLevel; }
    uint16_t WrittenFlags() const;
    const char* GetClassName() const override { return "ColInfo"; }
    void DescribeFields(std::string& out) const override;

private:
    ColInfo() = default;
    uint16_t m_colFirst = 0;
    uint16_t m_colLast = 0;
    uint16_t m_coldx = 0;
    uint16_t m_ixfe = 0;
    uint16_t m_wFlags = 0;
    uint16_t m_unused2 = 0;
    // How many bytes of unused2 the body has: 0, 1 or 2. It starts at 2 so that a new record has
    // the full length; only a read or Copy changes it.
    uint8_t m_unused2Bytes = 2;
    bool m_fUserSet = false;
    bool m_fBestFit = false;
    uint8_t m_iOutLevel = 0;
};

// The used area of a sheet as row and column bounds. They are stored as given: SetBounds does not
// check that the lower bound lies below the upper one. Rows are held in 32 bits even when they
// were read from a 16-bit form.
class Dimensions final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x0200;
    static Ref<Dimensions> Create() { return adoptRef(new Dimensions()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return 14; }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    uint32_t GetrwMic() const { return m_rwMic; }
    uint32_t GetrwMac() const { return m_rwMac; }
    uint16_t GetcolMic() const { return m_colMic; }
    uint16_t GetcolMac() const { return m_colMac; }
    void SetBounds(uint32_t rwMic, uint32_t rwMac, uint16_t colMic, uint16_t colMac)
    {
        m_rwMic = rwMic;
        m_rwMac = rwMac;
        m_colMic = colMic;
        m_colMac = colMac;
    }
    const char* GetClassName() const override { return "Dimensions"; }
    void DescribeFields(std::string& out) const override;

private:
    Dimensions() = default;
    uint32_t m_rwMic = 0;
    uint32_t m_rwMac = 0;
    uint16_t m_colMic = 0;
    uint16_t m_colMac = 0;
    uint16_t m_reserved = 0;
};

// The default height for rows without one of their own. Two heights are held, but the body has
// room for one, and fDyZero chooses it both on reading and on writing.
class DefaultRowHeight final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x0225;
    static Ref<DefaultRowHeight> Create() { return adoptRef(new DefaultRowHeight()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return 4; }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    // With fDyZero set the height is reported as 0, although the record still has a value in
    // miyRwHidden.
    int16_t GetHeight() const { return fDyZero ? 0 : miyRw; }
    bool GetfDyZero() const { return fDyZero; }
    // Also switches which height is written. Example: a record read with miyRw 255 and the flag
    // off writes 300, the initial miyRwHidden, once the flag is turned on; turning it off again
    // brings back 255.
    void SetfDyZero(bool on) { fDyZero = on; }
    int16_t GetmiyRwHidden() const { return miyRwHidden; }
    const char* GetClassName() const override { return "DefaultRowHeight"; }
    void DescribeFields(std::string& out) const override;

private:
    DefaultRowHeight() = default;
    bool fUnsynced = false;
    bool fDyZero = false;
    bool fExAsc = false;
    bool fExDsc = false;
    int16_t miyRw = 300;
    int16_t miyRwHidden = 300;
};

// A single 16-bit value. A record that was created and not read writes the initial 8, and there is
// no setter.
class DefColWidth final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x0055;
    static Ref<DefColWidth> Create() { return adoptRef(new DefColWidth()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return 2; }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    uint16_t GetcchdefColWidth() const { return cchdefColWidth; }
    const char* GetClassName() const override { return "DefColWidth"; }
    void DescribeFields(std::string& out) const override;

private:
    DefColWidth() = default;
    uint16_t cchdefColWidth = 8;
};

// The offsets (DefColWidth's and one DBCell's per block of 32 rows) are
// not held: they are written 0 and patched by the worksheet writer.
class Index final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x020B;
    static Ref<Index> Create() { return adoptRef(new Index()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    // Follows the row bounds. Example: rwMic 0 and rwMac 100 give 4 blocks and so 16 + 16 = 32
    // bytes. Changing a bound after the record is written makes this disagree with the bytes in
    // the stream.
    uint32_t GetDataLength() const override { return 16 + 4 * GetNumBlocks(); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    // No blocks when rwMac is 0 or not above rwMic.
    uint32_t GetNumBlocks() const;
    // Both patch methods work on a record already written: bodyOffset is the stream position of
    // its body, after the 4-byte header, and the stream must be able to seek. They touch no
    // member, and they return the stream to where it stood.
    bool WriteDefColWidthOffsetToStream(BaseBinaryOutputStream* stream, uint32_t bodyOffset, uint32_t offset);
    bool WriteDBCellOffsetsToStream(
        BaseBinaryOutputStream* stream, uint32_t bodyOffset, const uint32_t* offsets, uint32_t count);
    uint32_t GetrwMic() const { return m_rwMic; }
    void SetrwMic(uint32_t value) { m_rwMic = value; }
    uint32_t GetrwMac() const { return m_rwMac; }
    void SetrwMac(uint32_t value) { m_rwMac = value; }
    const char* GetClassName() const override { return "Index"; }
    void DescribeFields(std::string& out) const override;

private:
    Index() = default;
    uint32_t m_reserved = 0;
    uint32_t m_rwMic = 0;
    uint32_t m_rwMac = 0;
};

} // namespace kelmo
