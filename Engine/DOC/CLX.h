#pragma once

// The piece table of a DOC file and the modifier blocks before it (the
// Clx of the table stream): Prc blocks (0x01, cbGrpprl, modifiers), then
// the Pcdt (0x02, lcb, PlcPcd). Each piece is a CP range stored at a
// WordDocument offset, one byte per character (compressed) or two.

#include "Engine/DOC/PLC.h"
#include "Engine/DOC/SPRM.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class FcCompressed final : public Object {
public:
    static Ref<FcCompressed> init() { return adoptRef(new FcCompressed()); }
    uint32_t GetValue() const { return (m_uiFc & 0x3FFFFFFF) | (m_bCompressed ? 0x40000000u : 0); }
    void SetValue(uint32_t value)
    {
        m_uiFc = value & 0x3FFFFFFF;
        m_bCompressed = (value & 0x40000000) != 0;
    }
    // The byte offset in the WordDocument stream (a compressed piece stores
    // twice its offset).
    uint32_t GetFC() const { return m_bCompressed ? m_uiFc >> 1 : m_uiFc; }
    void SetFC(uint32_t fc) { m_uiFc = (m_bCompressed ? fc << 1 : fc) & 0x3FFFFFFF; }

    uint32_t m_uiFc = 0;
    bool m_bCompressed = false;

private:
    FcCompressed() = default;
};

class PCD final : public PLCElement {
public:
    static Ref<PCD> init() { return adoptRef(new PCD()); }
    bool Read(BaseBinaryInputStream& stream) override;
    bool Write(BaseBinaryOutputStream& stream) const override;

    bool m_bNoParaLast = false;
    Ref<FcCompressed> m_pFCCompressed = FcCompressed::init();
    uint16_t m_wPRM = 0;

private:
    PCD() = default;
};

class PLC_PCD final : public PLC {
public:
    static Ref<PLC_PCD> Create() { return adoptRef(new PLC_PCD()); }
    uint32_t GetElementLength() const override { return 8; }
    RefPtr<PLCElement> CreateElement() override { return PCD::init(); }
    PCD* GetPiece(uint32_t index) const { return static_cast<PCD*>(GetElement(index)); }

private:
    PLC_PCD() = default;
};

class PCDT final : public Object {
public:
    static Ref<PCDT> init() { return adoptRef(new PCDT()); }
    bool Read(BaseBinaryInputStream& stream);
    bool Write(BaseBinaryOutputStream& stream) const;
    Ref<PLC_PCD> m_pPlcPcd = PLC_PCD::Create();

private:
    PCDT() = default;
};

class PrcData final : public Object {
public:
    static Ref<PrcData> init() { return adoptRef(new PrcData()); }
    // cbGrpprl then the modifiers, into this block's list.
    bool Read(BaseBinaryInputStream& stream);
    // The modifiers of one grpprl (cbGrpprl, then modifiers) appended to
    // list; from a byte buffer at an offset too (the Data stream's huge
    // paragraph lists).
    static bool Read(BaseBinaryInputStream& stream, SPRMList& list);
    static bool Read(const uint8_t* bytes, uint32_t length, uint32_t offset, SPRMList& list);
    // Reads modifiers until count bytes are used; one that would end past
    // them ends the list (the stream then stands after the count).
    static void ReadSPRMs(BaseBinaryInputStream& stream, uint32_t count, SPRMList& list);
    static uint32_t GetDataLength(const SPRMList& list);
    bool Write(BaseBinaryOutputStream& stream) const { return Write(GrpPrl, stream); }
    // cbGrpprl (16-bit: a longer list is refused) then the modifiers.
    static bool Write(const SPRMList& list, BaseBinaryOutputStream& stream);
    SPRMList GrpPrl;

private:
    PrcData() = default;
};

class Prc final : public Object {
public:
    static Ref<Prc> init() { return adoptRef(new Prc()); }
    static bool CanReadPrc(BaseBinaryInputStream& stream);
    bool Read(BaseBinaryInputStream& stream);
    bool Write(BaseBinaryOutputStream& stream) const;
    Ref<PrcData> data = PrcData::init();

private:
    Prc() = default;
};

class CLX final : public Object {
public:
    static Ref<CLX> init() { return adoptRef(new CLX()); }
    bool Read(BaseBinaryInputStream& stream);
    bool Write(BaseBinaryOutputStream& stream) const;
    PLC_PCD& GetPieces() const { return *m_pPCDT->m_pPlcPcd; }

    std::vector<Ref<Prc>> m_pPRCs;
    Ref<PCDT> m_pPCDT = PCDT::init();

private:
    CLX() = default;
};

} // namespace kelmo
