#pragma once

// The section table (PlcfSed): one 12-byte SED per section, whose fcSepx
// locates the section's properties (SEPX: a 16-bit size, then that many
// bytes of modifiers) in the WordDocument stream, 0xFFFFFFFF for a
// section with none. The SEPXs move on save, so the SEDs are rewritten
// with their new positions; fn, fnMpr and fcMpr go back as read.

#include "Engine/DOC/PLC.h"
#include "Engine/DOC/SPRM.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class SED final : public PLCElement {
public:
    static constexpr uint32_t kLength = 12;
    static constexpr uint32_t kNoSepx = 0xFFFFFFFF;
    static Ref<SED> init() { return adoptRef(new SED()); }
    bool Read(BaseBinaryInputStream& stream) override;
    bool Write(BaseBinaryOutputStream& stream) const override;
    bool Match(const SED& other) const
    {
        return fn == other.fn && fnMpr == other.fnMpr && fcMpr == other.fcMpr
            && (fcSepx == kNoSepx) == (other.fcSepx == kNoSepx);
    }

    uint16_t fn = 0;
    uint32_t fcSepx = kNoSepx;
    uint16_t fnMpr = 0;
    uint32_t fcMpr = 0;

private:
    SED() = default;
};

class PLC_SED final : public PLC {
public:
    static Ref<PLC_SED> Create() { return adoptRef(new PLC_SED()); }
    uint32_t GetElementLength() const override { return SED::kLength; }
    RefPtr<PLCElement> CreateElement() override { return SED::init(); }
    SED* GetSED(uint32_t index) const { return static_cast<SED*>(GetElement(index)); }

private:
    PLC_SED() = default;
};

// A section's properties: the modifier bytes as read (written back as
// they are) and the modifiers parsed from them, for views.
class SEPX final : public Object {
public:
    // The most bytes a 16-bit signed size holds.
    static constexpr uint32_t kMaxGrpprl = 0x7FFF;
    static Ref<SEPX> init() { return adoptRef(new SEPX()); }
    // Reads the size and the modifiers at the stream's position; Read Error
    // when the size is negative or runs past the stream.
    bool Read(BaseBinaryInputStream& stream);
    // False when the modifiers exceed the 16-bit size.
    bool Write(BaseBinaryOutputStream& stream) const;
    uint32_t GetLength() const { return 2 + static_cast<uint32_t>(m_pGrpprl.size()); }
    bool Match(const SEPX& other) const { return m_pGrpprl == other.m_pGrpprl; }

    std::vector<uint8_t> m_pGrpprl;
    SPRMList m_pSPRMs;

private:
    SEPX() = default;
};

} // namespace kelmo
