#pragma once

// The parts conditional-format rules are built from, starting with the
// colour the sheet tab shares with them.

#include "Engine/XLS/XLSStructure.h"

namespace kelmo {

// A colour as a type (0 automatic, 1 palette index, 2 RGB, 3 theme) and a
// value (for RGB: red in the lowest byte, alpha in the highest), and a tint.
class CFColor final : public XLSStructure {
public:
    static constexpr uint32_t kRGB = 2;
    static Ref<CFColor> Create() { return adoptRef(new CFColor()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return 16; }
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    bool Match(const XLSRecord& other) const override;
    // False unless an RGB colour; then the value with red in the top byte.
    bool GetRGBAColor(uint32_t& rgba) const;
    void SetRGBAColor(uint32_t rgba);
    uint32_t GetxclrType() const { return m_xclrType; }
    void SetxclrType(uint32_t value) { m_xclrType = value; }
    uint32_t GetxclrValue() const { return m_xclrValue; }
    void SetxclrValue(uint32_t value) { m_xclrValue = value; }
    double GetnumTint() const { return m_numTint; }
    void SetnumTint(double value) { m_numTint = value; }
    const char* GetClassName() const override { return "CFColor"; }
    void DescribeFields(std::string& out) const override;

private:
    CFColor() = default;
    uint32_t m_xclrType = 0;
    uint32_t m_xclrValue = 0;
    double m_numTint = 0;
};

} // namespace kelmo
