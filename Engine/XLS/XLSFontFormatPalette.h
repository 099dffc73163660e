/*
 * Declares the font, number-format and palette records and the colour structure the palette is
 * made of. Each class can read itself from a stream, report its length in bytes, write itself and
 * compare itself with another record. Constructors are private, so objects come from Create as
 * counted references. The reported lengths are worked out from the current contents on each call,
 * so changing a string or the colour list changes the length with no stored size to update.
 */
#pragma once

// The records XF fields point into: fonts, number-format strings and the
// colour palette.

#include "Engine/XLS/XLSCellFormatRecords.h"
#include "Engine/XLS/XLSStrings.h"

namespace kelmo {

// Flag bit 0 follows the weight (set from 700 up); bits 2 and 8-15 and the
// byte at offset 13 are written 0.
class XLS_Font final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x0031;
    static Ref<XLS_Font> Create() { return adoptRef(new XLS_Font()); }
    static Ref<XLS_Font> Create(bool bold, bool italic, bool underline, uint16_t dyHeight, std::u16string_view name);
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    // A font without a name counts only its 14 fixed bytes, which is why the null test is here;
    // with a name, the string reports its own size.
    uint32_t GetDataLength() const override { return 14 + (fontName ? fontName->GetDataLength() : 0); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    bool Match(const XLSRecord& other) const override;
    const char* GetClassName() const override { return "XLS_Font"; }
    void DescribeFields(std::string& out) const override;

    // Twentieths of a point in this format, so 200 is a 10-point font.
    uint16_t dyHeight = 0;
    bool fItalic = false;
    bool fStrikeOut = false;
    bool fOutline = false;
    bool fShadow = false;
    bool fCondense = false;
    bool fExtend = false;
    uint16_t icv = 0;
    // The weight itself is kept and there is no separate bold field, so boldness is changed here.
    uint16_t bls = 0;
    uint16_t sss = 0;
    uint8_t uls = 0;
    uint8_t bFamily = 0;
    uint8_t bCharSet = 0;
    // Null after the plain Create(), so code that reads a font built by hand has to test it first.
    RefPtr<ShortXLUnicodeString> fontName;

private:
    XLS_Font() = default;
};

// Pairs a format index with its format string. Both parts are made by the constructor and held as
// non-null references, so the getters give usable objects even before anything has been read.
class XLS_Format final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x041E;
    static Ref<XLS_Format> Create() { return adoptRef(new XLS_Format()); }
    static Ref<XLS_Format> Create(uint16_t ifmt, std::u16string_view format);
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    // The index takes 2 bytes; stFormat needs no null test here, unlike the font's name.
    uint32_t GetDataLength() const override { return 2 + stFormat->GetDataLength(); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    bool Match(const XLSRecord& other) const override;
    IFmt* Getifmt() const { return ifmt.get(); }
    XLUnicodeString* GetstFormat() const { return stFormat.get(); }
    const char* GetClassName() const override { return "XLS_Format"; }
    void DescribeFields(std::string& out) const override;

private:
    XLS_Format() : ifmt(IFmt::Create()), stFormat(XLUnicodeString::Create()) { }
    Ref<IFmt> ifmt;
    Ref<XLUnicodeString> stFormat;
};

// A fixed four-byte structure, not a record: it has no record number, and its read takes no length
// because the size never varies.
class LongRGB final : public XLSStructure {
public:
    static Ref<LongRGB> Create(uint8_t red = 0, uint8_t green = 0, uint8_t blue = 0);
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return 4; }
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    bool Match(const XLSRecord& other) const override;
    const char* GetClassName() const override { return "LongRGB"; }
    void DescribeFields(std::string& out) const override;

    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    // Fills the fourth byte that GetDataLength counts; Create takes no value for it.
    uint8_t reserved = 0;

private:
    LongRGB() = default;
};

// ccv and the colours are independent fields; a count the body cannot
// hold (a negative one among them) fails the read before any colour is made.
class XLS_Palette final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x0092;
    static Ref<XLS_Palette> Create() { return adoptRef(new XLS_Palette()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    // The size follows the list and not ccv: 56 colours give 2 + 4 * 56 = 226 bytes whatever the
    // count field says.
    uint32_t GetDataLength() const override { return 2 + 4 * static_cast<uint32_t>(rgColor.size()); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    bool Match(const XLSRecord& other) const override;
    int16_t Getccv() const { return ccv; }
    void Setccv(int16_t value) { ccv = value; }
    const std::vector<Ref<LongRGB>>& GetrgColor() const { return rgColor; }
    // Leaves ccv as it was, so code that builds a palette sets the count itself through Setccv.
    void AddColor(Ref<LongRGB> colour) { rgColor.push_back(std::move(colour)); }
    const char* GetClassName() const override { return "XLS_Palette"; }
    void DescribeFields(std::string& out) const override;

private:
    XLS_Palette() = default;
    int16_t ccv = 0;
    std::vector<Ref<LongRGB>> rgColor;
};

} // namespace kelmo
