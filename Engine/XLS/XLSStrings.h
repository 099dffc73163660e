#pragma once

// The two string structures (16-bit and 8-bit character counts, then in
// BIFF8 a flags byte whose bit 0 says 16-bit characters) and the
// PhoneticInfo record with its settings. A string read keeps the form it
// was read in; one set here is always written in 16-bit characters. The
// older form (before BIFF8) has an 8-bit count and no flags byte.

#include "Engine/XLS/XLSCellReferences.h"

#include <string>

namespace kelmo {

class FontIndex;

class XLSStringBase : public XLSStructure {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override;
    std::u16string GetString() const;
    // 16-bit characters, or with narrowWhenItFits 8-bit ones when every
    // character fits in a byte.
    void SetString(std::u16string_view text, bool narrowWhenItFits = false);
    uint32_t Getcch() const { return cch; }
    bool GetfHighByte() const { return fHighByte; }
    // The form before BIFF8: 8-bit count, no flags byte, 8-bit characters
    // in the workbook's code page.
    void SetOlderForm(bool older, uint16_t codePage = 1252)
    {
        m_bOlderForm = older;
        m_bLongCount = false;
        m_usCodePage = codePage;
    }
    // The same with a 16-bit count: the older Label, RString and String.
    void SetOlderLongForm(uint16_t codePage)
    {
        m_bOlderForm = true;
        m_bLongCount = true;
        m_usCodePage = codePage;
    }
    bool Match(const XLSRecord& other) const override;
    void Copy(const XLSRecord& source) override;
    void DescribeFields(std::string& out) const override;

protected:
    explicit XLSStringBase(uint32_t countBytes) : m_uiCountBytes(countBytes) { }
    uint32_t CountBytes() const { return m_bOlderForm && !m_bLongCount ? 1 : m_uiCountBytes; }
    uint32_t cch = 0;
    bool fHighByte = false;
    std::vector<uint8_t> rgb;

private:
    uint32_t m_uiCountBytes;
    bool m_bOlderForm = false;
    bool m_bLongCount = false;
    uint16_t m_usCodePage = 1252;
};

class XLUnicodeString final : public XLSStringBase {
public:
    static Ref<XLUnicodeString> Create() { return adoptRef(new XLUnicodeString()); }
    const char* GetClassName() const override { return "XLUnicodeString"; }

private:
    XLUnicodeString() : XLSStringBase(2) { }
};

class ShortXLUnicodeString final : public XLSStringBase {
public:
    static Ref<ShortXLUnicodeString> Create() { return adoptRef(new ShortXLUnicodeString()); }
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    const char* GetClassName() const override { return "ShortXLUnicodeString"; }

private:
    ShortXLUnicodeString() : XLSStringBase(1) { }
};

class Phs final : public XLSStructure {
public:
    static Ref<Phs> Create();
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return 4; }
    uint16_t Getifnt() const;
    uint8_t GetphType() const { return m_phType; }
    void SetphType(uint8_t value) { m_phType = value; }
    uint8_t GetalcH() const { return m_alcH; }
    void SetalcH(uint8_t value) { m_alcH = value; }
    const char* GetClassName() const override { return "Phs"; }
    void DescribeFields(std::string& out) const override;

private:
    Phs();
    Ref<FontIndex> m_ifnt;
    uint8_t m_phType = 0;
    uint8_t m_alcH = 0;
};

// Continued by Continue records, split so that no range is cut.
class PhoneticInfo final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x00EF;
    static Ref<PhoneticInfo> Create() { return adoptRef(new PhoneticInfo()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return m_phs->GetDataLength() + m_sqref->GetDataLength(); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    uint16_t GetContinueRecordNumber() const override { return 0x003C; }
    uint32_t GetMainRecordWriteLength(XLSRecordReadWriteHelper* helper, uint32_t totalLength) const override;
    std::vector<uint32_t> GetContinueRecordLengths(XLSRecordReadWriteHelper* helper, uint32_t totalLength,
        uint32_t mainLength, uint32_t maxPieceLength) const override;
    // Moves its ranges only for a move on its own sheet; stays when none
    // is left.
    bool MoveReferences(XLSMoveCellReferences& move) override;
    Phs* Getphs() const { return m_phs.get(); }
    SqRef* Getsqref() const { return m_sqref.get(); }
    const char* GetClassName() const override { return "PhoneticInfo"; }
    void DescribeFields(std::string& out) const override;

private:
    PhoneticInfo() : m_phs(Phs::Create()), m_sqref(SqRef::Create()) { }
    Ref<Phs> m_phs;
    Ref<SqRef> m_sqref;
};

} // namespace kelmo
