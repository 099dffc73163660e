/*
 * Declares the in-memory form of a differential format and of each part it can hold, with the
 * calls that read, measure, copy and write them. DXFN is the centre: its two flag words say which
 * parts follow in the stream, and it holds each part through a pointer that may be null. DXFN12
 * and DXFN12List wrap a DXFN together with extra data, raw bytes in the first and a parsed
 * property list in the second. Classes built on XLSStructure have one fixed size and read without
 * a length, while those built on XLSRecord also take a helper and a byte count.
 */
#pragma once

// Differential formats: the parts of a cell format a conditional-format
// rule or a table column changes (number format, font, alignment, border,
// fill, protection), read so that they write back field by field. Flag
// words are kept whole and never derived from the parts held: whoever adds
// or removes a part sets its bit.

#include "Engine/XLS/XLSExtendedFormats.h"

#include <string>

namespace kelmo {

// A built-in number format by its index.
class DXFNumIFmt final : public XLSStructure {
public:
    // The constructor is private, so outside code gets an object only behind a Ref. adoptRef takes
    // over the object's first reference instead of adding a second, which would keep it alive for
    // good.
    static Ref<DXFNumIFmt> Create() { return adoptRef(new DXFNumIFmt()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    // One byte for m_unused and one for m_ifmt. The figure is set by hand, so a change to the
    // stored fields has to change it too.
    uint32_t GetDataLength() const override { return 2; }
    // Gives an empty object of the same class, not a clone: the field values come over only
    // through Copy.
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    // There is a getter but no setter, so outside code can inspect the byte but not set it
    // directly.
    uint8_t Getunused() const { return m_unused; }
    uint8_t Getifmt() const { return m_ifmt; }
    // The index is one byte, 0 to 255. A wider number is cut by the conversion, so 256 arrives as
    // 0.
    void Setifmt(uint8_t value) { m_ifmt = value; }
    const char* GetClassName() const override { return "DXFNumIFmt"; }
    void DescribeFields(std::string& out) const override;

private:
    DXFNumIFmt() = default;
    uint8_t m_unused = 0;
    uint8_t m_ifmt = 0;
};

// A user number format: its byte count as read (written as held), then the
// format text with a 16-bit character count.
class DXFNumUsr final : public XLSRecord {
public:
    static Ref<DXFNumUsr> Create() { return adoptRef(new DXFNumUsr()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength(XLSRecordReadWriteHelper* helper) const override;
    // Passes a null helper, so the overload above has to give a length without one.
    uint32_t GetDataLength() const override { return GetDataLength(nullptr); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    uint16_t Getcb() const { return m_cb; }
    // Setfmt does not touch this count, so a caller that changes the length of the text sets both.
    void Setcb(uint16_t value) { m_cb = value; }
    const std::u16string& Getfmt() const { return m_fmt; }
    // The assignment copies the characters, so the view need only be valid during the call. With a
    // 16-bit character count in the file, 65535 characters is the most that can be stated.
    void Setfmt(std::u16string_view text) { m_fmt = text; }
    const char* GetClassName() const override { return "DXFNumUsr"; }
    void DescribeFields(std::string& out) const override;

private:
    DXFNumUsr() = default;
    uint16_t m_cb = 0;
    std::u16string m_fmt;
    // The form read (16-bit characters), kept so an unchanged text writes
    // back as it came.
    bool m_bHighByte = false;
};

// Font size, style, weight, script, underline, family and character set.
class Stxp final : public XLSStructure {
public:
    static Ref<Stxp> Create() { return adoptRef(new Stxp()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    // 4 + 4 + 2 + 2 bytes for the height, ts, bls and sss, then four single bytes, make 16.
    uint32_t GetDataLength() const override { return 16; }
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    int32_t GettwpHeight() const { return m_twpHeight; }
    void SettwpHeight(int32_t value) { m_twpHeight = value; }
    uint32_t Getts() const { return m_ts; }
    void Setts(uint32_t value) { m_ts = value; }
    int16_t Getbls() const { return m_bls; }
    void Setbls(int16_t value) { m_bls = value; }
    int16_t Getsss() const { return m_sss; }
    void Setsss(int16_t value) { m_sss = value; }
    uint8_t Getuls() const { return m_uls; }
    void Setuls(uint8_t value) { m_uls = value; }
    uint8_t GetbFamily() const { return m_bFamily; }
    void SetbFamily(uint8_t value) { m_bFamily = value; }
    uint8_t GetbCharSet() const { return m_bCharSet; }
    void SetbCharSet(uint8_t value) { m_bCharSet = value; }
    uint8_t Getunused() const { return m_unused; }
    const char* GetClassName() const override { return "Stxp"; }
    void DescribeFields(std::string& out) const override;

private:
    Stxp() = default;
    int32_t m_twpHeight = 0;
    uint32_t m_ts = 0;
    int16_t m_bls = 0;
    int16_t m_sss = 0;
    uint8_t m_uls = 0;
    uint8_t m_bFamily = 0;
    uint8_t m_bCharSet = 0;
    uint8_t m_unused = 0;
};

// The font part: always 118 bytes, the name in a 63-byte area.
class DXFFntD final : public XLSRecord {
public:
    // Both GetDataLength overloads return this whatever the length of the name and whether or not
    // m_stxp is held, so the writer has to fill the same 118 bytes in each case.
    static constexpr uint32_t kLength = 118;
    // With 16-bit characters at most 31 fit, taking 62 of the 63 bytes.
    static constexpr uint32_t kNameArea = 63;
    static Ref<DXFFntD> Create() { return adoptRef(new DXFFntD()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength(XLSRecordReadWriteHelper*) const override { return kLength; }
    uint32_t GetDataLength() const override { return kLength; }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    uint32_t GetcchFont() const { return m_cchFont; }
    const std::u16string& GetstFontName() const { return m_stFontName; }
    // Keeps the whole name without cutting it to kNameArea, and leaves m_cchFont at its earlier
    // value.
    void SetstFontName(std::u16string_view name) { m_stFontName = name; }
    // A borrowed pointer, null when no Stxp is held. Setstxp and Releasestxp drop this object's
    // reference, so a caller that needs the old part beyond that takes a RefPtr first.
    Stxp* Getstxp() const { return m_stxp.get(); }
    void Setstxp(RefPtr<Stxp> stxp) { m_stxp = std::move(stxp); }
    void Releasestxp() { m_stxp = nullptr; }
    int32_t GeticvFore() const { return m_icvFore; }
    void SeticvFore(int32_t value) { m_icvFore = value; }
    uint32_t GettsNinch() const { return m_tsNinch; }
    void SettsNinch(uint32_t value) { m_tsNinch = value; }
    bool GetfSssNinch() const { return m_fSssNinch; }
    void SetfSssNinch(bool on) { m_fSssNinch = on; }
    bool GetfUlsNinch() const { return m_fUlsNinch; }
    void SetfUlsNinch(bool on) { m_fUlsNinch = on; }
    bool GetfBlsNinch() const { return m_fBlsNinch; }
    void SetfBlsNinch(bool on) { m_fBlsNinch = on; }
    int32_t Getich() const { return m_ich; }
    void Setich(int32_t value) { m_ich = value; }
    int32_t Getcch() const { return m_cch; }
    void Setcch(int32_t value) { m_cch = value; }
    uint32_t GetiFnt() const { return m_iFnt; }
    void SetiFnt(uint32_t value) { m_iFnt = value; }
    const char* GetClassName() const override { return "DXFFntD"; }
    void DescribeFields(std::string& out) const override;

private:
    DXFFntD() = default;
    uint32_t m_cchFont = 0;
    std::u16string m_stFontName;
    RefPtr<Stxp> m_stxp;
    int32_t m_icvFore = 0;
    uint32_t m_tsNinch = 0;
    // A bool keeps only zero or non-zero, so a number such as 2 would be held here as true and its
    // exact value lost.
    bool m_fSssNinch = false;
    bool m_fUlsNinch = false;
    bool m_fBlsNinch = false;
    int32_t m_ich = 0;
    int32_t m_cch = 0;
    uint32_t m_iFnt = 0;
};

// Alignment: a word of alignment settings (first in the file), then the
// indent.
class DXFALC final : public XLSStructure {
public:
    static Ref<DXFALC> Create() { return adoptRef(new DXFALC()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return 8; }
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    int32_t Getilndent() const { return m_ilndent; }
    void Setilndent(int32_t value) { m_ilndent = value; }
    const char* GetClassName() const override { return "DXFALC"; }
    void DescribeFields(std::string& out) const override;

private:
    DXFALC() = default;
    int32_t m_ilndent = 0;
    // Declared after the indent but stored before it, so reading and writing must not follow the
    // declaration order. The class has no accessor for this word.
    uint32_t m_dwFlags = 0;
};

// Borders: two words of line styles, colours and diagonal flags.
class DXFBdr final : public XLSStructure {
public:
    static Ref<DXFBdr> Create() { return adoptRef(new DXFBdr()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return 8; }
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    // Sides' styles, icvLeft (bits 16-22) and icvRight (23-29).
    uint32_t GetdwFlags() const { return m_dwFlags; }
    // icvTop (bits 0-6), icvBottom (7-13), icvDiag (14-20).
    uint32_t GetdwFlags2() const { return m_dwFlags2; }
    const char* GetClassName() const override { return "DXFBdr"; }
    void DescribeFields(std::string& out) const override;

private:
    DXFBdr() = default;
    // Neither word has a setter, so a caller changes a border by reading or copying into it, or by
    // giving the DXFN another one.
    uint32_t m_dwFlags = 0;
    uint32_t m_dwFlags2 = 0;
};

// Fill: pattern and its two colours in one word.
class DXFPat final : public XLSStructure {
public:
    static Ref<DXFPat> Create() { return adoptRef(new DXFPat()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return 4; }
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    // The pattern, icvForeground (bits 16-22) and icvBackground (23-29).
    uint32_t GetdwFlags() const { return m_dwFlags; }
    const char* GetClassName() const override { return "DXFPat"; }
    void DescribeFields(std::string& out) const override;

private:
    DXFPat() = default;
    uint32_t m_dwFlags = 0;
};

// Protection: the locked and hidden flags.
class DXFProt final : public XLSStructure {
public:
    static Ref<DXFProt> Create() { return adoptRef(new DXFProt()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return 2; }
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    const char* GetClassName() const override { return "DXFProt"; }
    void DescribeFields(std::string& out) const override;

private:
    DXFProt() = default;
    // Held as one 16-bit word to match the length of 2, with no accessor for the single flags.
    uint16_t m_wFlags = 0;
};

// Two flag words, then the parts their bits name, in the fixed order number
// format, font, alignment, border, pattern, protection.
class DXFN final : public XLSRecord {
public:
    // Bits 25 to 30 stand in the same order as the parts in the stream. A first word of 0x12000000
    // has bits 25 and 28 set, so a number format comes first and a border after it.
    static constexpr uint32_t kNumberFormat = 1u << 25;
    static constexpr uint32_t kFont = 1u << 26;
    static constexpr uint32_t kAlignment = 1u << 27;
    static constexpr uint32_t kBorder = 1u << 28;
    static constexpr uint32_t kPattern = 1u << 29;
    static constexpr uint32_t kProtection = 1u << 30;
    // In the second word: the number format is a user format string.
    static constexpr uint16_t kUserFormat = 1;
    static Ref<DXFN> Create() { return adoptRef(new DXFN()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    // The length depends on the parts present. The flag words take 4 + 2 bytes, so a pattern and a
    // protection part add 4 + 2 for 12 in all, and a font alone gives 6 + 118 = 124.
    uint32_t GetDataLength(XLSRecordReadWriteHelper* helper) const override;
    uint32_t GetDataLength() const override { return GetDataLength(nullptr); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    // True only if all bits of the mask are set: with just kFont on, kFont | kBorder gives false.
    // A mask of 0 gives true.
    bool HasFlag(uint32_t mask) const { return (m_dwFlags & mask) == mask; }
    // Changes the bits of the mask and keeps the rest. The part itself is untouched: clearing
    // kFont does not release m_dxffntd, and setting it does not create one.
    void SetFlag(uint32_t mask, bool on) { m_dwFlags = on ? (m_dwFlags | mask) : (m_dwFlags & ~mask); }
    bool HasFlag2(uint16_t mask) const { return (m_wFlags2 & mask) == mask; }
    void SetFlag2(uint16_t mask, bool on)
    {
        // The operands are widened to int, where ~1 is 0xFFFFFFFE, so the cast brings the result
        // back to 16 bits: 3 with bit 0 cleared gives 2.
        m_wFlags2 = static_cast<uint16_t>(on ? (m_wFlags2 | mask) : (m_wFlags2 & ~mask));
    }
    DXFNumIFmt* Getdxfnumifmt() const { return m_dxfnumifmt.get(); }
    // Drops the reference to the old part; null takes the part out. m_dxfnumusr and both flag
    // words stay as they were.
    void Setdxfnumifmt(RefPtr<DXFNumIFmt> part) { m_dxfnumifmt = std::move(part); }
    DXFNumUsr* Getdxfnumusr() const { return m_dxfnumusr.get(); }
    // Goes with two flags in different words: kNumberFormat through SetFlag and kUserFormat
    // through SetFlag2.
    void Setdxfnumusr(RefPtr<DXFNumUsr> part) { m_dxfnumusr = std::move(part); }
    DXFFntD* Getdxffntd() const { return m_dxffntd.get(); }
    void Setdxffntd(RefPtr<DXFFntD> part) { m_dxffntd = std::move(part); }
    // Goes together with SetFlag(kFont, false), since the bit would otherwise still announce a
    // font.
    void Releasedxffntd() { m_dxffntd = nullptr; }
    DXFALC* Getdxfalc() const { return m_dxfalc.get(); }
    void Setdxfalc(RefPtr<DXFALC> part) { m_dxfalc = std::move(part); }
    DXFBdr* Getdxfbdr() const { return m_dxfbdr.get(); }
    void Setdxfbdr(RefPtr<DXFBdr> part) { m_dxfbdr = std::move(part); }
    DXFPat* Getdxfpat() const { return m_dxfpat.get(); }
    void Setdxfpat(RefPtr<DXFPat> part) { m_dxfpat = std::move(part); }
    DXFProt* Getdxfprot() const { return m_dxfprot.get(); }
    void Setdxfprot(RefPtr<DXFProt> part) { m_dxfprot = std::move(part); }
    const char* GetClassName() const override { return "DXFN"; }
    void DescribeFields(std::string& out) const override;

private:
    DXFN() = default;
    // The two number parts are alternatives for one place in the stream. The setters allow both to
    // be held at once, and kUserFormat settles which one counts.
    RefPtr<DXFNumIFmt> m_dxfnumifmt;
    RefPtr<DXFNumUsr> m_dxfnumusr;
    RefPtr<DXFFntD> m_dxffntd;
    RefPtr<DXFALC> m_dxfalc;
    RefPtr<DXFBdr> m_dxfbdr;
    RefPtr<DXFPat> m_dxfpat;
    RefPtr<DXFProt> m_dxfprot;
    // Starts at 0, which announces no part, in step with the null pointers above.
    uint32_t m_dwFlags = 0;
    uint16_t m_wFlags2 = 0;
};

// A DXFN behind its byte count, with any bytes after it within the count
// kept raw; a count of 0 has two reserved bytes and no DXFN.
class DXFN12 final : public XLSRecord {
public:
    static Ref<DXFN12> Create() { return adoptRef(new DXFN12()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength(XLSRecordReadWriteHelper* helper) const override;
    uint32_t GetDataLength() const override { return GetDataLength(nullptr); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    // Null after a byte count of 0 was read, so callers test it before use.
    DXFN* Getdxfn() const { return m_dxfn.get(); }
    void Setdxfn(RefPtr<DXFN> dxfn) { m_dxfn = std::move(dxfn); }
    // Drops only the format; the raw bytes in m_xfext stay until Releasexfext.
    void Releasedxfn() { m_dxfn = nullptr; }
    // Refers to the live member: a later Setxfext or Releasexfext changes what the caller sees
    // through it.
    const std::vector<uint8_t>& Getxfext() const { return m_xfext; }
    // Taken by value and then moved, so a caller that passes std::move(bytes) hands the buffer
    // over without a copy.
    void Setxfext(std::vector<uint8_t> bytes) { m_xfext = std::move(bytes); }
    void Releasexfext() { m_xfext.clear(); }
    const char* GetClassName() const override { return "DXFN12"; }
    void DescribeFields(std::string& out) const override;

private:
    DXFN12() = default;
    RefPtr<DXFN> m_dxfn;
    std::vector<uint8_t> m_xfext;
};

// A DXFN and, when its holder's byte count runs past it, a property list.
class DXFN12List final : public XLSRecord {
public:
    static Ref<DXFN12List> Create() { return adoptRef(new DXFN12List()); }
    // length: the byte count the holder gives for the list.
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength(XLSRecordReadWriteHelper* helper) const override;
    uint32_t GetDataLength() const override { return GetDataLength(nullptr); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    DXFN* Getdxfn() const { return m_dxfn.get(); }
    // Takes a Ref where DXFN12 takes a RefPtr: this class has no state without a DXFN, so null
    // cannot be passed in.
    void Setdxfn(Ref<DXFN> dxfn) { m_dxfn = std::move(dxfn); }
    XFExtNoFRT* Getxfext() const { return m_xfext.get(); }
    void Setxfext(RefPtr<XFExtNoFRT> ext) { m_xfext = std::move(ext); }
    void Releasexfext() { m_xfext = nullptr; }
    const char* GetClassName() const override { return "DXFN12List"; }
    void DescribeFields(std::string& out) const override;

private:
    // A Ref has to point at something, so a blank DXFN is made at once, before anything is read.
    DXFN12List() : m_dxfn(DXFN::Create()) { }
    Ref<DXFN> m_dxfn;
    RefPtr<XFExtNoFRT> m_xfext;
};

} // namespace kelmo
