#pragma once

// The extension of a cell XF: full colours for fill, borders and text (RGB,
// theme colour with tint, or palette index), a gradient fill, the font
// scheme and the indent level, as a list of typed properties. Bytes a
// property's size covers beyond what its type holds are kept and written
// back, so a property of a type this system does not know survives and the
// properties after it read in their place.

#include "Engine/XLS/XLSFrtHeaders.h"

#include <vector>

namespace kelmo {

class FullColorExt final : public XLSStructure {
public:
    static Ref<FullColorExt> Create() { return adoptRef(new FullColorExt()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return 16; }
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    bool Match(const XLSRecord& other) const override;
    uint16_t GetxclrType() const { return m_xclrType; }
    void SetxclrType(uint16_t value) { m_xclrType = value; }
    int16_t GetnTintShade() const { return m_nTintShade; }
    void SetnTintShade(int16_t value) { m_nTintShade = value; }
    uint32_t GetxclrValue() const { return m_xclrValue; }
    void SetxclrValue(uint32_t value) { m_xclrValue = value; }
    const char* GetClassName() const override { return "FullColorExt"; }
    void DescribeFields(std::string& out) const override;

private:
    FullColorExt() = default;
    uint16_t m_xclrType = 0;
    int16_t m_nTintShade = 0;
    uint32_t m_xclrValue = 0;
    // Unused on file; kept so the property writes back as read.
    uint64_t m_unused = 0;
};

class XFPropGradient final : public XLSStructure {
public:
    static Ref<XFPropGradient> Create() { return adoptRef(new XFPropGradient()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return 44; }
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    bool Match(const XLSRecord& other) const override;
    uint32_t Gettype() const { return m_type; }
    void Settype(uint32_t value) { m_type = value; }
    double GetnumDegree() const { return m_num[0]; }
    void SetnumDegree(double value) { m_num[0] = value; }
    const char* GetClassName() const override { return "XFPropGradient"; }
    void DescribeFields(std::string& out) const override;

private:
    XFPropGradient() = default;
    uint32_t m_type = 0;
    // Degree, then fill-to left, right, top, bottom.
    double m_num[5] = {};
};

class GradStop final : public XLSStructure {
public:
    static Ref<GradStop> Create() { return adoptRef(new GradStop()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return 22; }
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    bool Match(const XLSRecord& other) const override;
    uint16_t GetxclrType() const { return m_xclrType; }
    uint32_t GetxclrValue() const { return m_xclrValue; }
    double GetnumPosition() const { return m_numPosition; }
    double GetnumTint() const { return m_numTint; }
    const char* GetClassName() const override { return "GradStop"; }
    void DescribeFields(std::string& out) const override;

private:
    GradStop() = default;
    uint16_t m_xclrType = 0;
    uint32_t m_xclrValue = 0;
    double m_numPosition = 0;
    double m_numTint = 0;
};

class XFExtGradient final : public XLSStructure {
public:
    static Ref<XFExtGradient> Create() { return adoptRef(new XFExtGradient()); }
    // A stop count the bytes left cannot hold fails before any stop is made.
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override;
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    bool Match(const XLSRecord& other) const override;
    XFPropGradient* Getgradient() const { return m_gradient.get(); }
    void Setgradient(Ref<XFPropGradient> gradient) { m_gradient = std::move(gradient); }
    uint32_t GetcGradStops() const { return m_cGradStops; }
    void SetcGradStops(uint32_t value) { m_cGradStops = value; }
    const std::vector<Ref<GradStop>>& GetrgGradStops() const { return m_rgGradStops; }
    const char* GetClassName() const override { return "XFExtGradient"; }
    void DescribeFields(std::string& out) const override;

private:
    XFExtGradient() : m_gradient(XFPropGradient::Create()) { }
    Ref<XFPropGradient> m_gradient;
    uint32_t m_cGradStops = 0;
    std::vector<Ref<GradStop>> m_rgGradStops;
};

class ExtProp final : public XLSStructure {
public:
    static constexpr int32_t kForeColor = 4;
    static constexpr int32_t kBackColor = 5;
    static constexpr int32_t kGradient = 6;
    static constexpr int32_t kTextColor = 13;
    static constexpr int32_t kFontScheme = 14;
    static constexpr int32_t kIndent = 15;
    static Ref<ExtProp> Create() { return adoptRef(new ExtProp()); }
    // Reads within the property's size (m_cb, at least its head).
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override;
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    bool Match(const XLSRecord& other) const override;
    int32_t GetextType() const { return m_extType; }
    void SetextType(int32_t value) { m_extType = value; }
    uint16_t Getcb() const { return m_cb; }
    void Setcb(uint16_t value) { m_cb = value; }
    XLSStructure* GetextPropData() const { return m_extPropData.get(); }
    void SetextPropData(RefPtr<XLSStructure> data) { m_extPropData = std::move(data); }
    void ReleaseextPropData() { m_extPropData = nullptr; }
    uint16_t GetextProp2ByteInt() const { return m_extProp2ByteInt; }
    void SetextProp2ByteInt(uint16_t value) { m_extProp2ByteInt = value; }
    FullColorExt* GetColor() const { return DynamicCast<FullColorExt>(m_extPropData.get()); }
    const char* GetClassName() const override { return "ExtProp"; }
    void DescribeFields(std::string& out) const override;

private:
    ExtProp() = default;
    static bool IsColorType(int32_t type) { return (type >= 4 && type <= 11 && type != 6) || type == 13; }
    int32_t m_extType = 0;
    uint16_t m_cb = 0;
    RefPtr<XLSStructure> m_extPropData;
    uint16_t m_extProp2ByteInt = 0;
    // What m_cb covers past the value this type holds.
    std::vector<uint8_t> m_extra;
};

class XFExt final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x087D;
    static Ref<XFExt> Create() { return adoptRef(new XFExt()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override;
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    bool Match(const XLSRecord& other) const override { return MatchExt(other, false); }
    bool MatchExt(const XLSRecord& other, bool ignoreIndex) const;
    // Whether other is this extension with property extType set to the
    // RGBA colour (a fill foreground replaces any gradient too).
    bool MatchColor(const XLSRecord& other, int32_t extType, uint32_t rgba) const;
    RefPtr<XFExt> CreateCellXFExt() const { return DynamicCast<XFExt>(Clone()); }
    ExtProp* FindProperty(int32_t extType) const;
    // The default theme's colour with the tint applied, as RGBA.
    static uint32_t GetThemeColor(uint32_t themeIndex, int32_t tint);
    FrtHeader* GetfrtHeader() const { return m_frtHeader.get(); }
    uint16_t GetwXFIndex() const { return m_wXFIndex; }
    void SetwXFIndex(uint16_t value) { m_wXFIndex = value; }
    uint16_t GetwCexts() const { return m_wCexts; }
    void SetwCexts(uint16_t value) { m_wCexts = value; }
    const std::vector<Ref<ExtProp>>& GetrgExt() const { return m_rgExt; }
    void AddExt(Ref<ExtProp> property) { m_rgExt.push_back(std::move(property)); }
    // Every property of the type taken out; the number taken.
    uint32_t RemoveExt(int32_t extType)
    {
        const size_t before = m_rgExt.size();
        std::erase_if(m_rgExt, [&](const Ref<ExtProp>& property) { return property->GetextType() == extType; });
        return static_cast<uint32_t>(before - m_rgExt.size());
    }
    const char* GetClassName() const override { return "XFExt"; }
    void DescribeFields(std::string& out) const override;

private:
    XFExt() : m_frtHeader(FrtHeader::Create(kRecordNumber)) { }
    Ref<FrtHeader> m_frtHeader;
    uint16_t m_wXFIndex = 0;
    uint16_t m_wCexts = 0;
    std::vector<Ref<ExtProp>> m_rgExt;
    // Bytes after the properties, written back.
    std::vector<uint8_t> m_rest;
};

// The property list of an extension without its record header, as the
// differential formats carry it: three reserved words, a count, the
// properties. The count is written as stored.
class XFExtNoFRT final : public XLSStructure {
public:
    static Ref<XFExtNoFRT> Create() { return adoptRef(new XFExtNoFRT()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override;
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    // Properties compared by position.
    bool Match(const XLSRecord& other) const override;
    uint16_t Getcexts() const { return m_cexts; }
    void Setcexts(uint16_t value) { m_cexts = value; }
    const std::vector<Ref<ExtProp>>& GetrgExt() const { return m_rgExt; }
    void SetrgExt(std::vector<Ref<ExtProp>> properties) { m_rgExt = std::move(properties); }
    const char* GetClassName() const override { return "XFExtNoFRT"; }
    void DescribeFields(std::string& out) const override;

private:
    XFExtNoFRT() = default;
    uint16_t m_cexts = 0;
    std::vector<Ref<ExtProp>> m_rgExt;
};

} // namespace kelmo
