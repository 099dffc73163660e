/*
 * Models each record as a reference-counted object that Create makes, ReadFromStream or the
 * setters fill, and GetDataLength and WriteToStream turn back into bytes. The length is worked out
 * from the present fields, so it must equal what the write puts out after any edit. Getters of
 * parts such as ranges and headers return pointers to the live part, and an edit through them
 * changes what is written.
 */
#pragma once

// The worksheet records that attach something to cells: merged ranges,
// hyperlinks and their tooltips, notes and watched cells. Everything they
// do not interpret (the hyperlink object, the tooltip text) is kept raw and
// written back unchanged behind the ranges, which follow every move of the
// record's own sheet and leave the other sheets' records alone.

#include "Engine/XLS/XLSFrtHeaders.h"
#include "Engine/XLS/XLSStrings.h"

#include <vector>

namespace kelmo {

// The range count has no field of its own: length and write both take it from the list, so it
// cannot drift from the ranges.
class XLS_MergeCells final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x00E5;
    // The most ranges one record holds; the sheet starts another past it.
    static constexpr uint32_t kMaxRanges = 1026;
    static Ref<XLS_MergeCells> Create() { return adoptRef(new XLS_MergeCells()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    // A full record is 2 + 8 * 1026 = 8210 bytes, which stays within the 8224 bytes a BIFF8 record
    // body may have.
    uint32_t GetDataLength() const override { return 2 + 8 * static_cast<uint32_t>(m_rgref.size()); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    // Ranges of its own sheet follow the move; false once none is left.
    bool MoveReferences(XLSMoveCellReferences& move) override;
    uint32_t CountRanges() const { return static_cast<uint32_t>(m_rgref.size()); }
    // Null past the end; otherwise a borrowed pointer to the live range.
    Ref8* GetRange(uint32_t index) const { return index < m_rgref.size() ? m_rgref[index].get() : nullptr; }
    // Does not test kMaxRanges, so the caller compares CountRanges with it first.
    void AddRange(Ref<Ref8> range) { m_rgref.push_back(std::move(range)); }
    // An index past the end does nothing. Later ranges move down by one, so removing several must
    // go from the highest index to the lowest.
    void RemoveRangeAt(uint32_t index)
    {
        if (index < m_rgref.size())
            m_rgref.erase(m_rgref.begin() + index);
    }
    const char* GetClassName() const override { return "XLS_MergeCells"; }
    void DescribeFields(std::string& out) const override;

private:
    XLS_MergeCells() = default;
    std::vector<Ref<Ref8>> m_rgref;
};

// A link on a range of cells. Only the range is understood and moved; the class id and the
// hyperlink object travel as bytes.
class HLink final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x01B8;
    static Ref<HLink> Create() { return adoptRef(new HLink()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    // 24 is the 8-byte range plus the 16-byte class id.
    uint32_t GetDataLength() const override { return 24 + static_cast<uint32_t>(m_hyperlink.size()); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    // The range rule on its own sheet; other sheets' moves leave it.
    bool MoveReferences(XLSMoveCellReferences& move) override;
    Ref8U* Getref8() const { return m_ref8.get(); }
    void Setref8(Ref<Ref8U> range) { m_ref8 = std::move(range); }
    const uint8_t* GethlinkClsid() const { return m_hlinkClsid; }
    // The hyperlink object as read: version, flags, texts and monikers.
    const std::vector<uint8_t>& Gethyperlink() const { return m_hyperlink; }
    // The bytes go to the file as given and GetDataLength follows their count, so they must form a
    // complete hyperlink object.
    void Sethyperlink(std::vector<uint8_t> bytes) { m_hyperlink = std::move(bytes); }
    void Releasehyperlink() { m_hyperlink.clear(); }
    const char* GetClassName() const override { return "HLink"; }
    void DescribeFields(std::string& out) const override;

private:
    HLink() : m_ref8(Ref8U::Create()) { }
    Ref<Ref8U> m_ref8;
    uint8_t m_hlinkClsid[16] = {};
    std::vector<uint8_t> m_hyperlink;
};

// The tooltip of a link. Its range sits in its own header, apart from the ref8 of the HLink, so
// each of the two records applies a move to its own copy and both must be given the move to stay
// together.
class HLinkTooltip final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x0800;
    static Ref<HLinkTooltip> Create() { return adoptRef(new HLinkTooltip()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override
    {
        return m_frtRefHeaderNoGrbit->GetDataLength() + static_cast<uint32_t>(m_wzTooltip.size());
    }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    bool MoveReferences(XLSMoveCellReferences& move) override;
    FrtRefHeaderNoGrbit* GetfrtRefHeaderNoGrbit() const { return m_frtRefHeaderNoGrbit.get(); }
    const std::vector<uint8_t>& GetwzTooltip() const { return m_wzTooltip; }
    const char* GetClassName() const override { return "HLinkTooltip"; }
    void DescribeFields(std::string& out) const override;

private:
    HLinkTooltip() : m_frtRefHeaderNoGrbit(FrtRefHeaderNoGrbit::Create()) { }
    Ref<FrtRefHeaderNoGrbit> m_frtRefHeaderNoGrbit;
    // Bytes, not characters, including the closing zero of the UTF-16 text: a tooltip of 10
    // characters takes 22.
    std::vector<uint8_t> m_wzTooltip;
};

// The body of a Note record: the cell, the flags, idObj and the author. It moves as a single cell,
// not as a range.
class NoteSh final : public XLSRecord {
public:
    static constexpr uint16_t kShown = 0x0002;
    static Ref<NoteSh> Create() { return adoptRef(new NoteSh()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return GetDataLength(nullptr); }
    uint32_t GetDataLength(XLSRecordReadWriteHelper* helper) const override;
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    // The cell rule: false when the cell is deleted.
    bool MoveReferences(XLSMoveCellReferences& move) override;
    // True only when every bit of the mask is set, so a mask of 0 gives true.
    bool HasFlag(uint16_t mask) const { return (m_wFlags & mask) == mask; }
    void SetFlag(uint16_t mask, bool on) { m_wFlags = on ? (m_wFlags | mask) : (m_wFlags & ~mask); }
    uint16_t Getrow() const { return m_row; }
    void Setrow(uint16_t value) { m_row = value; }
    uint16_t Getcol() const { return m_col; }
    void Setcol(uint16_t value) { m_col = value; }
    uint16_t GetidObj() const { return m_idObj; }
    // In MS-XLS this is the id of the Obj record of the comment's drawing object, so the two must
    // be changed together.
    void SetidObj(uint16_t value) { m_idObj = value; }
    std::u16string GetstAuthor() const { return m_psstAuthor->GetString(); }
    void SetstAuthor(std::u16string_view author) { m_psstAuthor->SetString(author); }
    uint8_t Getunused2() const { return m_unused2; }
    void Setunused2(uint8_t value) { m_unused2 = value; }
    const char* GetClassName() const override { return "NoteSh"; }
    void DescribeFields(std::string& out) const override;

private:
    NoteSh() : m_psstAuthor(XLUnicodeString::Create()) { }
    uint16_t m_row = 0;
    uint16_t m_col = 0;
    uint16_t m_wFlags = 0;
    uint16_t m_idObj = 0;
    Ref<XLUnicodeString> m_psstAuthor;
    uint8_t m_unused2 = 0;
    // A note made here, not read, writes an empty author as one zero
    // character; a body read without its last byte is written so again.
    bool m_bRead = false;
    // True from the start, so a new note writes the byte; a read sets it by whether a byte follows
    // the author.
    bool m_bHasUnused2 = true;
    // Bytes some writers leave after unused2, written back.
    std::vector<uint8_t> m_rest;
};

// The record around a NoteSh: reading, writing and length pass straight through. It adds the sheet
// test that NoteSh::MoveReferences leaves out, so a move has to enter here for other sheets' notes
// to stay put.
class Note final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x001C;
    static Ref<Note> Create() { return adoptRef(new Note()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override
    {
        return m_body->ReadFromStream(helper, stream, length);
    }
    uint32_t GetDataLength() const override { return m_body->GetDataLength(nullptr); }
    uint32_t GetDataLength(XLSRecordReadWriteHelper* helper) const override { return m_body->GetDataLength(helper); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override
    {
        return m_body->WriteToStream(helper, stream);
    }
    bool MoveReferences(XLSMoveCellReferences& move) override;
    NoteSh* Getbody() const { return m_body.get(); }
    // Every method here uses the body without a null test, so it must be a real object.
    void Setbody(Ref<NoteSh> body) { m_body = std::move(body); }
    const char* GetClassName() const override { return "Note"; }
    void DescribeFields(std::string& out) const override { m_body->DescribeFields(out); }

private:
    Note() : m_body(NoteSh::Create()) { }
    Ref<NoteSh> m_body;
};

// Marks the cell in its header's range as watched. The range decides in a move whether the record
// stays, and the reserved word behind the header makes up the last 4 bytes of the length.
class CellWatch final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x086C;
    static Ref<CellWatch> Create() { return adoptRef(new CellWatch()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return m_frtRefHeaderU->GetDataLength() + 4; }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    bool MoveReferences(XLSMoveCellReferences& move) override;
    FrtRefHeaderU* GetfrtRefHeaderU() const { return m_frtRefHeaderU.get(); }
    void SetfrtRefHeaderU(Ref<FrtRefHeaderU> header) { m_frtRefHeaderU = std::move(header); }
    uint32_t Getreserved() const { return m_reserved; }
    void Setreserved(uint32_t value) { m_reserved = value; }
    const char* GetClassName() const override { return "CellWatch"; }
    void DescribeFields(std::string& out) const override;

private:
    CellWatch() : m_frtRefHeaderU(FrtRefHeaderU::Create()) { }
    Ref<FrtRefHeaderU> m_frtRefHeaderU;
    uint32_t m_reserved = 0;
};

} // namespace kelmo
