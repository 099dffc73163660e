/*
 * Declares record objects that are filled from a workbook stream, changed through their setters
 * and written back. The constructors are private, so instances come from the static Create methods
 * as counted references. Some records work on the stream with the shared helper, others on a plain
 * byte buffer with a running offset. Reading order matters: BOF and CodePage_ leave state on the
 * helper that the reads after them depend on. GetDataLength gives the size of the body and has to
 * agree with the bytes the matching write method puts out.
 */
#pragma once

// The records that open every substream and describe the workbook as a
// whole: BOF, BoundSheet8, CodePage, Country, Window1, RRTabId, Compat12.

#include "Engine/XLS/XLSFrtHeaders.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

// The version and the short-form flag together decide the body's size, so a call to Setvers can
// also change what GetDataLength reports.
class BOF final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x0809;
    static constexpr uint16_t kGlobals = 0x0005;
    static constexpr uint16_t kWorksheet = 0x0010;
    static Ref<BOF> Create() { return adoptRef(new BOF()); }
    // A substream of type dt as this system writes it.
    static Ref<BOF> Create(uint16_t dt);
    // The globals' BOF sets the helper's BIFF version. A BIFF8 BOF whose
    // body ends before its flag words keeps that shorter form.
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    // Four 16-bit fields make 8 bytes, and the two 32-bit flag words bring that to 16. A record
    // fresh from Create() has version 0 and so reports 8.
    uint32_t GetDataLength() const override { return HasFlagWords() ? 16 : 8; }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    uint16_t Getvers() const { return m_vers; }
    void Setvers(uint16_t value) { m_vers = value; }
    uint16_t Getdt() const { return m_dt; }
    void Setdt(uint16_t value) { m_dt = value; }
    uint16_t GetrupBuild() const { return m_rupBuild; }
    uint16_t GetrupYear() const { return m_rupYear; }
    uint32_t Getflags1() const { return m_flags1; }
    uint32_t Getflags2() const { return m_flags2; }
    const char* GetClassName() const override { return "BOF"; }
    void DescribeFields(std::string& out) const override;

private:
    BOF() = default;
    // Both tests are needed: older versions have no flag words, and a BIFF8 body read in the short
    // form must be written short again, or its length would change.
    bool HasFlagWords() const { return m_vers >= XLSRecordReadWriteHelper::kBiff8 && !m_bNoFlagWords; }
    uint16_t m_vers = 0;
    uint16_t m_dt = 0;
    uint16_t m_rupBuild = 0;
    uint16_t m_rupYear = 0;
    uint32_t m_flags1 = 0;
    uint32_t m_flags2 = 0;
    // Phrased as a negative so that the default, false, gives a newly made BIFF8 record its flag
    // words.
    bool m_bNoFlagWords = false;
};

// The sheet name keeps the character form it was read in (16-bit stays
// 16-bit); a name set here is written 16-bit only when it needs to be.
class BoundSheet8 final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x0085;
    static Ref<BoundSheet8> Create() { return adoptRef(new BoundSheet8()); }
    static Ref<BoundSheet8> Create(int32_t hsState, int32_t dt, const String* name);
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    // No helper is at hand here, so the overload below has to accept null.
    uint32_t GetDataLength() const override { return GetDataLength(nullptr); }
    uint32_t GetDataLength(XLSRecordReadWriteHelper* helper) const override;
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    // A sheet's substream follows the globals, so its offset is not known when this record is
    // first written; it is passed in afterwards, with a position.
    bool WriteSubstreamOffsetToStream(BaseBinaryOutputStream* stream, uint32_t position, uint32_t offset);
    uint32_t GetlbPlyPos() const { return m_lbPlyPos; }
    void SetlbPlyPos(uint32_t value) { m_lbPlyPos = value; }
    int32_t GethsState() const { return m_hsState; }
    void SethsState(int32_t value) { m_hsState = value; }
    int32_t Getdt() const { return m_dt; }
    void Setdt(int32_t value) { m_dt = value; }
    // The record keeps its reference, so the raw pointer is good only while the record still holds
    // this name.
    String* GetstName() const { return m_psstName.get(); }
    void SetstName(const String* name);
    // The workbook's code page, for names in the older form.
    void SetCodePage(uint16_t codePage) { m_usCodePage = codePage; }
    const char* GetClassName() const override { return "BoundSheet8"; }
    void DescribeFields(std::string& out) const override;

private:
    BoundSheet8();
    uint32_t m_lbPlyPos = 0;
    int32_t m_hsState = 0;
    int32_t m_dt = 0;
    Ref<String> m_psstName;
    bool m_bReadHighByte = false;
    // Has no initializer here, so the constructor must set it.
    uint16_t m_usCodePage;
};

// Named with a trailing underscore: the Foundation names its code-page
// tables CodePage.
class CodePage_ final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x0042;
    static Ref<CodePage_> Create() { return adoptRef(new CodePage_()); }
    bool ReadFromData(const uint8_t* bytes, uint32_t length, uint32_t& offset) override;
    // The helper takes the code page for the byte strings read after it.
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return 2; }
    bool WriteToData(uint8_t* bytes, uint32_t length, uint32_t& offset) const override;
    uint16_t Getcv() const { return cv; }
    void Setcv(uint16_t value) { cv = value; }
    const char* GetClassName() const override { return "CodePage_"; }
    void DescribeFields(std::string& out) const override;

private:
    CodePage_() = default;
    uint16_t cv = 0;
};

class Country final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x008C;
    static Ref<Country> Create() { return adoptRef(new Country()); }
    bool ReadFromData(const uint8_t* bytes, uint32_t length, uint32_t& offset) override;
    uint32_t GetDataLength() const override { return 4; }
    bool WriteToData(uint8_t* bytes, uint32_t length, uint32_t& offset) const override;
    uint16_t GetiCountryDef() const { return iCountryDef; }
    uint16_t GetiCountryWinIni() const { return iCountryWinIni; }
    const char* GetClassName() const override { return "Country"; }
    void DescribeFields(std::string& out) const override;

private:
    Country() = default;
    uint16_t iCountryDef = 0;
    uint16_t iCountryWinIni = 0;
};

class Window1 final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x003D;
    static Ref<Window1> Create() { return adoptRef(new Window1()); }
    static Ref<Window1> Create(uint16_t xWn, uint16_t yWn, uint16_t dxWn, uint16_t dyWn, uint16_t itabCur,
        uint16_t itabFirst, uint16_t ctabSel, uint16_t wTabRatio, uint16_t flags);
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    // Nine 16-bit fields of 2 bytes each.
    uint32_t GetDataLength() const override { return 18; }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    // True only if all bits of mask are set: flags 0x0002 against mask 0x0006 give false. A mask
    // of 0 gives true.
    bool HasFlag(uint16_t mask) const { return (m_wFlags & mask) == mask; }
    // The operands are promoted to int, so the cast brings the result back to 16 bits. Clearing
    // 0x0008 from 0x0038 leaves 0x0030, with the other bits untouched.
    void SetFlag(uint16_t mask, bool on) { m_wFlags = static_cast<uint16_t>(on ? m_wFlags | mask : m_wFlags & ~mask); }
    uint16_t GetitabCur() const { return m_itabCur; }
    void SetitabCur(uint16_t value) { m_itabCur = value; }
    uint16_t GetctabSel() const { return m_ctabSel; }
    void SetctabSel(uint16_t value) { m_ctabSel = value; }
    uint16_t GetwTabRatio() const { return m_wTabRatio; }
    uint16_t GetwFlags() const { return m_wFlags; }
    const char* GetClassName() const override { return "Window1"; }
    void DescribeFields(std::string& out) const override;

private:
    Window1() = default;
    uint16_t m_xWn = 0;
    uint16_t m_yWn = 0;
    uint16_t m_dxWn = 0;
    uint16_t m_dyWn = 0;
    uint16_t m_itabCur = 0;
    uint16_t m_itabFirst = 0;
    uint16_t m_ctabSel = 0;
    uint16_t m_wTabRatio = 0;
    uint16_t m_wFlags = 0;
};

class RRTabId final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x013D;
    static Ref<RRTabId> Create(uint32_t count = 0);
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    // Identifiers are held as 32-bit values but take 2 bytes each in the record: three tabs give
    // 6, an empty list 0.
    uint32_t GetDataLength() const override { return 2 * GetNumTabs(); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    uint32_t GetNumTabs() const { return static_cast<uint32_t>(m_pTabIds.size()); }
    // The identifier at index, read as 1-based (0 past the end).
    uint32_t GetTabId(uint32_t index) const;
    // A result of 0 can be a stored 0 or an index past the end; compare with GetNumTabs to tell
    // them apart.
    uint32_t GetRawTabId(uint32_t index) const { return index < m_pTabIds.size() ? m_pTabIds[index] : 0; }
    // Indexes past the list are ignored (an insertion past it appends).
    void InsertTab(uint32_t index);
    void MoveTab(uint32_t from, uint32_t to);
    void RemoveTab(uint32_t index);
    const char* GetClassName() const override { return "RRTabId"; }
    void DescribeFields(std::string& out) const override;

private:
    RRTabId() = default;
    std::vector<uint32_t> m_pTabIds;
};

class Compat12 final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x088C;
    static Ref<Compat12> Create() { return adoptRef(new Compat12()); }
    bool ReadFromData(const uint8_t* bytes, uint32_t length, uint32_t& offset) override;
    // The part after the header takes 4 bytes although it is held here as one bool.
    uint32_t GetDataLength() const override { return frtHeader->GetDataLength() + 4; }
    bool WriteToData(uint8_t* bytes, uint32_t length, uint32_t& offset) const override;
    bool GetfNoCompatChk() const { return fNoCompatChk; }
    const char* GetClassName() const override { return "Compat12"; }
    void DescribeFields(std::string& out) const override;

private:
    // The header is made at construction because GetDataLength uses frtHeader without a null
    // check, even on a record that has not been read yet.
    Compat12() : frtHeader(FrtHeader::Create(kRecordNumber)) { }
    Ref<FrtHeader> frtHeader;
    bool fNoCompatChk = false;
};

} // namespace kelmo
