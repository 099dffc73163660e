#pragma once

// Property exceptions and the 512-byte formatted disk pages that hold them.
// A CHPX carries the character modifiers of a run of file positions
// [m_fcMin, m_fcMax), a PAPX the style index and modifiers of a paragraph.
// A page is rgfc (crun + 1 FCs), one offset byte per run (a paragraph
// page follows each with its 12-byte PHE), the bodies placed from byte 510
// downward at even offsets, and crun in byte 511. A UPX is a style's
// modifier list; a BX one entry of a paragraph page's offset array.

#include "Engine/DOC/PLC.h"
#include "Engine/DOC/SPRM.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kelmo {

class PX : public Object {
public:
    uint32_t GetSPRMsLength() const;
    bool WriteSPRMs(BaseBinaryOutputStream& stream) const;
    SPRM* FindSPRM(uint16_t opcode) const;
    virtual RefPtr<PX> Clone() const { return nullptr; }
    void Copy(PX& target) const;
    virtual void CopyExtra(PX& target) const;
    void Empty() { m_pSPRMs.clear(); }
    bool Match(const PX& other) const;
    virtual bool MatchProperties(const PX& other) const;

    uint32_t m_fcMin = 0;
    uint32_t m_fcMax = 0;
    SPRMList m_pSPRMs;
    uint8_t m_cbFKPWordOffset = 0;

protected:
    PX(uint32_t fcMin, uint32_t fcMax) : m_fcMin(fcMin), m_fcMax(fcMax) { }
};

class CHPX final : public PX {
public:
    static Ref<CHPX> init(uint32_t fcMin, uint32_t fcMax) { return adoptRef(new CHPX(fcMin, fcMax)); }
    RefPtr<PX> Clone() const override;
    void CopyExtra(PX& target) const override;
    bool Read(BaseBinaryInputStream& stream);
    uint32_t GetLength() const { return GetSPRMsLength() + 1; }
    // False when the modifiers are longer than the count byte can say.
    bool Write(BaseBinaryOutputStream& stream) const;
    bool IsSpecial();
    int32_t m_b3Special = -1;

private:
    CHPX(uint32_t fcMin, uint32_t fcMax) : PX(fcMin, fcMax) { }
};

class PAPX final : public PX {
public:
    static Ref<PAPX> init(uint32_t fcMin, uint32_t fcMax) { return adoptRef(new PAPX(fcMin, fcMax)); }
    RefPtr<PX> Clone() const override;
    void CopyExtra(PX& target) const override;
    bool MatchProperties(const PX& other) const override;
    // The page form (count byte in words) or the plain form (count byte in
    // bytes); a sprmPHugePapx reads the real list from the Data stream.
    bool Read(BaseBinaryInputStream& stream, std::span<const uint8_t> dataStream, bool plainForm);
    bool ReadHugePapx(std::span<const uint8_t> dataStream, uint32_t offset);
    uint32_t GetLength(bool plainForm) const;
    // False when the list does not fit the count byte of the form.
    bool Write(BaseBinaryOutputStream& stream, bool plainForm) const;
    uint16_t m_usISTD = 0;
    // Where the Data stream held this list when read from it (kNoHugeOffset
    // otherwise): a save reuses the place while the bytes there still match.
    static constexpr uint32_t kNoHugeOffset = UINT32_MAX;
    uint32_t m_ulHugeOffset = kNoHugeOffset;

private:
    PAPX(uint32_t fcMin, uint32_t fcMax) : PX(fcMin, fcMax) { }
};

// kind: 1 paragraph, 2 character, 3 table.
class UPX final : public Object {
public:
    static Ref<UPX> init() { return adoptRef(new UPX()); }
    bool Read(BaseBinaryInputStream& stream, int kind);
    uint32_t GetSize(int kind) const;
    bool Write(BaseBinaryOutputStream& stream, int kind) const;
    bool Match(const UPX& other) const;
    uint16_t m_usParaISTD = 0;
    SPRMList m_sprms;

private:
    UPX() = default;
};

class BX final : public Object {
public:
    static Ref<BX> init() { return adoptRef(new BX()); }
    bool Read(BaseBinaryInputStream& stream);
    uint8_t m_cbPAPXOffset = 0;

private:
    BX() = default;
};

class FKP : public PLCElement {
public:
    static constexpr uint32_t kPageSize = 512;

    virtual RefPtr<PX> CreatePX(uint32_t fcMin, uint32_t fcMax) const = 0;
    virtual RefPtr<PX> ReadPX(
        BaseBinaryInputStream& stream, std::span<const uint8_t> dataStream, uint32_t fcMin, uint32_t fcMax) const = 0;
    virtual uint32_t GetPXLength(const PX& px) const = 0;
    virtual bool WritePX(BaseBinaryOutputStream& stream, const PX& px) const = 0;

    // Reads the page at the stream's position. Raises Read Error for a page
    // the stream does not hold whole, a run count whose arrays overrun the
    // page, or a body that runs past the page; an FC below the one before
    // it is taken as that one (an empty run).
    bool Read(BaseBinaryInputStream& stream, std::span<const uint8_t> dataStream);
    bool Write(BaseBinaryOutputStream& stream);
    uint32_t GetRequiredSpace() const;
    static PX* FindMatchingPX(const PX& px, const std::vector<Ref<PX>>& list, uint32_t count);
    void AddPX(Ref<PX> px, uint32_t index);
    void DeletePXAtIndex(uint32_t index);
    std::vector<uint8_t>& GetExtraData();
    void SetExtraData(std::vector<uint8_t> data) { m_pExtraData__ = std::move(data); }
    bool Match(const FKP& other) const;

    bool m_bWriteEmptyPXs = false;
    uint32_t m_fcMin = 0;
    uint32_t m_fcMax = 0;
    std::vector<Ref<PX>> m_pPXs;
    uint32_t m_ulSkipBetweenPageNumbers = 0;
    uint32_t m_ulPageNumberPosition = 0;
    std::vector<uint8_t> m_pExtraData__;

protected:
    FKP(uint32_t fcMin, uint32_t fcMax) : m_fcMin(fcMin), m_fcMax(fcMax) { }
};

class CHPX_FKP final : public FKP {
public:
    static Ref<CHPX_FKP> init(uint32_t fcMin, uint32_t fcMax) { return adoptRef(new CHPX_FKP(fcMin, fcMax)); }
    RefPtr<PX> CreatePX(uint32_t fcMin, uint32_t fcMax) const override { return CHPX::init(fcMin, fcMax); }
    RefPtr<PX> ReadPX(BaseBinaryInputStream& stream, std::span<const uint8_t> dataStream, uint32_t fcMin,
        uint32_t fcMax) const override;
    uint32_t GetPXLength(const PX& px) const override;
    bool WritePX(BaseBinaryOutputStream& stream, const PX& px) const override;

private:
    CHPX_FKP(uint32_t fcMin, uint32_t fcMax) : FKP(fcMin, fcMax) { }
};

class PAPX_FKP final : public FKP {
public:
    static Ref<PAPX_FKP> init(uint32_t fcMin, uint32_t fcMax) { return adoptRef(new PAPX_FKP(fcMin, fcMax)); }
    RefPtr<PX> CreatePX(uint32_t fcMin, uint32_t fcMax) const override { return PAPX::init(fcMin, fcMax); }
    RefPtr<PX> ReadPX(BaseBinaryInputStream& stream, std::span<const uint8_t> dataStream, uint32_t fcMin,
        uint32_t fcMax) const override;
    uint32_t GetPXLength(const PX& px) const override;
    bool WritePX(BaseBinaryOutputStream& stream, const PX& px) const override;

private:
    PAPX_FKP(uint32_t fcMin, uint32_t fcMax) : FKP(fcMin, fcMax)
    {
        m_bWriteEmptyPXs = true;
        m_ulSkipBetweenPageNumbers = 12;
    }
};

// The bin tables: one element per page. The pages carry their own FC
// ranges; the table's CP array is not used.
class PlcBteChpx final : public PLC {
public:
    static Ref<PlcBteChpx> Create() { return adoptRef(new PlcBteChpx()); }
    uint32_t GetElementLength() const override { return 4; }
    RefPtr<PLCElement> CreateElement() override { return CHPX_FKP::init(0, 0); }

private:
    PlcBteChpx() = default;
};

class PlcBtePapx final : public PLC {
public:
    static Ref<PlcBtePapx> Create() { return adoptRef(new PlcBtePapx()); }
    uint32_t GetElementLength() const override { return 4; }
    RefPtr<PLCElement> CreateElement() override { return PAPX_FKP::init(0, 0); }

private:
    PlcBtePapx() = default;
};

} // namespace kelmo
