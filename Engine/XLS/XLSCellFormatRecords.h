/*
 * Models one cell format as an XF record: font and number-format objects, a flags word and a body
 * for either a cell or a style. The shared body class holds the fields both kinds have and passes
 * the few bits that differ through virtual hooks, which each subclass answers in its own way.
 * Records and fields are reference-counted and made through static Create methods. XFCRC is a
 * separate record about the whole set of formats, and CellXFTmp carries one format's values
 * without any of the objects.
 */
#pragma once

// The cell-format table: the XF record with its cell and style bodies and
// field classes, the XFCRC record that carries their count and checksum,
// and CellXFTmp, a flat holder of one cell format's decoded fields.

#include "Engine/XLS/XLSFrtHeaders.h"

namespace kelmo {

// A single number stored as a record structure. T is its type in memory and Bytes its length in
// the stream; GetDataLength reports Bytes and not sizeof(T), so the two have to be chosen
// together, as in uint16_t with 2.
template <typename T, int Bytes> class XLSOneField : public XLSStructure {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return Bytes; }
    void Copy(const XLSRecord& source) override;
    bool Match(const XLSRecord& other) const override;

protected:
    XLSOneField() = default;
    T m_value = 0;
};

class FontIndex final : public XLSOneField<uint16_t, 2> {
public:
    static Ref<FontIndex> Create(uint16_t ifnt = 0);
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    uint16_t Getifnt() const { return m_value; }
    void Setifnt(uint16_t value) { m_value = value; }
    const char* GetClassName() const override { return "FontIndex"; }
    void DescribeFields(std::string& out) const override { XLSDescribe::Field(out, "ifnt", m_value); }

private:
    FontIndex() = default;
};

class IFmt final : public XLSOneField<uint16_t, 2> {
public:
    static Ref<IFmt> Create(uint16_t ifmt = 0);
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    uint16_t Getifmt() const { return m_value; }
    void Setifmt(uint16_t value) { m_value = value; }
    const char* GetClassName() const override { return "IFmt"; }
    void DescribeFields(std::string& out) const override { XLSDescribe::Field(out, "ifmt", m_value); }

private:
    IFmt() = default;
};

// CellOrStyleXFBase::GetDataLength adds this object's length to 13, so a change of width here
// changes the length of the XF body.
class XFPropTextRotation final : public XLSOneField<uint8_t, 1> {
public:
    static Ref<XFPropTextRotation> Create(uint8_t trot = 0);
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    uint8_t Gettrot() const { return m_value; }
    void Settrot(uint8_t value) { m_value = value; }
    const char* GetClassName() const override { return "XFPropTextRotation"; }
    void DescribeFields(std::string& out) const override { XLSDescribe::Field(out, "trot", m_value); }

private:
    XFPropTextRotation() = default;
};

// A colour index the XF body packs into 7 bits.
class IcvXF final : public XLSRecord {
public:
    static Ref<IcvXF> Create(uint32_t icv = 64);
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    bool Match(const XLSRecord& other) const override;
    uint32_t Geticv() const { return icv; }
    // Stored without a range check: 7 bits hold 0 to 127, and a larger value does not fit the
    // packed form.
    void Seticv(uint32_t value) { icv = value; }
    const char* GetClassName() const override { return "IcvXF"; }
    void DescribeFields(std::string& out) const override { XLSDescribe::Field(out, "icv", icv); }

private:
    IcvXF() = default;
    uint32_t icv = 64;
};

// The 14-byte body shared by cell and style formats; the bits that differ
// between the two go through the variant hooks.
class CellOrStyleXFBase : public XLSRecord {
public:
    // Fills an existing body, unlike the static Create of the subclasses, which makes one. Their
    // Create() hides this one in C++ name lookup, so it has to be called through a base pointer or
    // by its qualified name.
    void Create(int32_t alc, int32_t alcV, bool fWrap, int32_t fls, uint32_t icvFore, uint32_t icvBack);
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    // One rotation byte plus 13 bytes for the packed rest gives 14, the share that XF counts in
    // its fixed 20.
    uint32_t GetDataLength() const override { return trot->GetDataLength() + 13; }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    void Copy(const XLSRecord& source) override;
    bool Match(const XLSRecord& other) const override;
    void DescribeFields(std::string& out) const override;

    // The hooks default to doing nothing and returning 0 or false, so a subclass that gives a bit
    // no meaning need not override them. A setter and its getter belong together: overriding just
    // one would lose the bit between reading and writing.
    virtual void SetupFromByte1(uint8_t) { }
    virtual void SetupFromBit2(bool) { }
    virtual void SetupFromBits3(bool, bool) { }
    virtual uint8_t GetFromByte1() const { return 0; }
    virtual bool GetFromBit2() const { return false; }
    virtual bool GetFromBit3() const { return false; }
    // Neither body overrides this, so it answers false for cells and styles alike; CellXF likewise
    // ignores the second argument of SetupFromBits3.
    virtual bool GetFromBit4() const { return false; }

    int32_t alc = 255;
    bool fWrap = false;
    int32_t alcV = 0;
    bool fJustLast = false;
    // The rotation and the colours are held by Ref, which is not meant to be null, so the
    // constructor has to supply each one; GetDataLength uses trot without a test.
    Ref<XFPropTextRotation> trot;
    uint32_t cIndent = 0;
    bool fShrinkToFit = false;
    int32_t iReadOrder = 0;
    int32_t dgLeft = 0;
    int32_t dgRight = 0;
    int32_t dgTop = 0;
    int32_t dgBottom = 0;
    Ref<IcvXF> icvLeft;
    Ref<IcvXF> icvRight;
    uint32_t grbitDiag = 0;
    Ref<IcvXF> icvTop;
    Ref<IcvXF> icvBottom;
    Ref<IcvXF> icvDiag;
    int32_t dgDiag = 0;
    int32_t fls = 0;
    Ref<IcvXF> icvFore;
    Ref<IcvXF> icvBack;

protected:
    CellOrStyleXFBase();
};

class CellXF final : public CellOrStyleXFBase {
public:
    static Ref<CellXF> Create() { return adoptRef(new CellXF()); }
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    // Overridden along with Match because the eight flags below exist only in a cell body.
    void Copy(const XLSRecord& source) override;
    bool Match(const XLSRecord& other) const override;
    void SetupFromByte1(uint8_t byte) override;
    void SetupFromBit2(bool bit) override { fHasXFExt = bit; }
    void SetupFromBits3(bool bit14, bool) override { fsxButton = bit14; }
    uint8_t GetFromByte1() const override;
    bool GetFromBit2() const override { return fHasXFExt; }
    bool GetFromBit3() const override { return fsxButton; }
    const char* GetClassName() const override { return "CellXF"; }
    void DescribeFields(std::string& out) const override;

    bool fAtrNum = false;
    bool fAtrFnt = false;
    bool fAtrAlc = false;
    bool fAtrBdr = false;
    bool fAtrPat = false;
    bool fAtrProt = false;
    bool fHasXFExt = false;
    bool fsxButton = false;

private:
    CellXF() = default;
};

class StyleXF final : public CellOrStyleXFBase {
public:
    static Ref<StyleXF> Create() { return adoptRef(new StyleXF()); }
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    // A style keeps this byte whole instead of splitting it into flags and hands the same byte
    // back. Its bit hooks stay at the base defaults.
    void SetupFromByte1(uint8_t byte) override { unused = byte; }
    uint8_t GetFromByte1() const override { return unused; }
    const char* GetClassName() const override { return "StyleXF"; }
    void DescribeFields(std::string& out) const override;

    uint8_t unused = 0;

private:
    StyleXF() = default;
};

class XF final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x00E0;
    // Leaves ifnt, ifmt and Data null, so they have to be filled before anything uses them.
    static Ref<XF> Create() { return adoptRef(new XF()); }
    static Ref<XF> Create(
        uint16_t ifnt, uint16_t ifmt, bool fLocked, bool fHidden, bool fStyle, bool f123Prefix, uint32_t ixfParent);
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    // Two bytes each for ifnt, ifmt and the flags word, then 14 for the body.
    uint32_t GetDataLength() const override { return 20; }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    bool Match(const XLSRecord& other) const override;
    // A clone whose body is a cell body (a style's base fields, flags clear).
    Ref<XF> CreateCellXF() const;
    const char* GetClassName() const override { return "XF"; }
    void DescribeFields(std::string& out) const override;

    RefPtr<FontIndex> ifnt;
    RefPtr<IFmt> ifmt;
    bool fLocked = false;
    bool fHidden = false;
    bool fStyle = false;
    bool f123Prefix = false;
    // Shares the 16-bit flags word with the four bools above, which leaves it 12 bits: at most
    // 4095 fits in the stream although the field is wider.
    uint32_t ixfParent = 0;
    // A cell or style body seen through the base. The fAtr flags are not in the base, so code that
    // wants them has to make sure of the actual class first.
    RefPtr<CellOrStyleXFBase> Data;

private:
    XF() = default;
    // The 12 bytes after the flags word before BIFF8: alignment,
    // orientation and used-attribute flags, then fill and borders packed
    // in two words. The fields BIFF8 added (indent, shrink, reading
    // order, diagonals) stay 0.
    bool ReadBiff5Body(BaseBinaryInputStream* stream);
};

// The number of XF records and their MsoCrc32, which the workbook layer
// sets; the reserved word is written 0, and every write counts.
class XFCRC final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x087C;
    static Ref<XFCRC> Create() { return adoptRef(new XFCRC()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    // The header, then 2 reserved bytes, 2 for m_cxfs and 4 for m_crc.
    uint32_t GetDataLength() const override { return m_frtHeader->GetDataLength() + 8; }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    FrtHeader* GetfrtHeader() const { return m_frtHeader.get(); }
    void SetfrtHeader(Ref<FrtHeader> header) { m_frtHeader = std::move(header); }
    uint16_t Getcxfs() const { return m_cxfs; }
    void Setcxfs(uint16_t value) { m_cxfs = value; }
    uint32_t Getcrc() const { return m_crc; }
    void Setcrc(uint32_t value) { m_crc = value; }
    const char* GetClassName() const override { return "XFCRC"; }
    void DescribeFields(std::string& out) const override;

private:
    // The header is made with this record's own number, since a future-record header repeats the
    // type of the record it opens.
    XFCRC() : m_frtHeader(FrtHeader::Create(kRecordNumber)) { }
    Ref<FrtHeader> m_frtHeader;
    uint16_t m_cxfs = 0;
    uint32_t m_crc = 0;
};

// Plain values with no reference-counted parts, so assignment copies or resets the whole. The
// defaults differ from those of a fresh XF body: colours start at 0 where IcvXF starts at 64, so
// an unset field does not mean the same in both.
struct CellXFTmp {
    uint16_t wFontIndex = 0;
    uint16_t wFormatIndex = 0;
    bool b123Prefix = false;
    uint16_t wParentXFRecord = 0;
    uint16_t wIndent = 0;
    bool bShrinkToFit = false;
    bool bMergeCells = false;
    uint16_t wReadOrder = 0;
    uint16_t wForgroundColor = 0;
    uint16_t wBackgroundColor = 0;
    bool bLocked = false;
    bool bHidden = false;
    bool bFormatChanged = false;
    bool bFontChanged = false;
    bool bAlignOrWrapChanged = false;
    bool bBorderChanged = false;
    bool bPatternChanged = false;
    bool bProtectionChanged = false;
    bool bSxButton = false;
    uint16_t wHAlignment = 0;
    bool bWrap = false;
    uint16_t wVAlignment = 0;
    bool bJustLast = false;
    uint16_t wRotation = 0;
    uint16_t wLeftBorderStyle = 0;
    uint16_t wRightBorderStyle = 0;
    uint16_t wTopBorderStyle = 0;
    uint16_t wBottomBorderStyle = 0;
    uint16_t wLeftBorderColor = 0;
    uint16_t wRightBorderColor = 0;
    uint16_t wDiag = 0;
    uint16_t wTopBorderColor = 0;
    uint16_t wBottomBorderColor = 0;
    uint16_t wDiagColor = 0;
    uint16_t wDiagLineStyle = 0;
    bool bHasXFExt = false;
    uint16_t wFillPattern = 0;
};

} // namespace kelmo
