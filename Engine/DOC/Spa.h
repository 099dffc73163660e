#pragma once

// The elements of the drawing's position tables: Spa, the anchor of a
// floating shape in PlcfSpa (its shape id, rectangle in twips and wrapping);
// FTXBXS, a text box story of PlcftxbxTxt or PlcfHdrtxbxTxt; Tbkd, a break
// of a text box story. Fields the drawing does not use are written as 0.

#include "Engine/DOC/PLC.h"

namespace kelmo {

// A rectangle in twips.
struct Rca {
    static constexpr uint32_t kLength = 16;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool Read(BaseBinaryInputStream& stream);
    bool Write(BaseBinaryOutputStream& stream) const;
    bool Match(const Rca& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};

class Spa final : public PLCElement {
public:
    static constexpr uint32_t kLength = 26;
    static Ref<Spa> init() { return adoptRef(new Spa()); }
    static uint32_t GetLength() { return kLength; }

    bool Read(BaseBinaryInputStream& stream) override;
    bool Write(BaseBinaryOutputStream& stream) const override;
    // The flag word as written: bits 0 and 13 are always 0.
    uint16_t GetFlags() const;
    void SetFlags(uint16_t flags);
    bool Match(const Spa& other) const;

    uint32_t lid = 0;
    Rca rca;
    uint8_t bx = 0;
    uint8_t by = 0;
    uint8_t wr = 0;
    uint8_t wrk = 0;
    bool fBelowText = false;
    bool fAnchorDock = false;

private:
    Spa() = default;
};

class PLCFSPA final : public PLC {
public:
    static Ref<PLCFSPA> Create() { return adoptRef(new PLCFSPA()); }
    uint32_t GetElementLength() const override { return Spa::kLength; }
    RefPtr<PLCElement> CreateElement() override { return Spa::init(); }
    Spa* GetSpa(uint32_t index) const { return static_cast<Spa*>(GetElement(index)); }
    // The element anchoring the shape of that id, or null.
    Spa* FindSpa(uint32_t lid) const;

private:
    PLCFSPA() = default;
};

// A text box story: a chain of cTxbx boxes, or a reusable slot (the last
// element is always read as one).
class FTXBXS final : public PLCElement {
public:
    static constexpr uint32_t kLength = 22;
    static Ref<FTXBXS> init() { return adoptRef(new FTXBXS()); }
    static uint32_t GetLength() { return kLength; }

    bool Read(BaseBinaryInputStream& stream) override { return Read(stream, false); }
    bool Read(BaseBinaryInputStream& stream, bool isLast);
    bool Write(BaseBinaryOutputStream& stream) const override;

    bool fReusable = false;
    // FTXBXNonReusable: the boxes in the chain.
    int32_t cTxbx = 0;
    // FTXBXSReusable.
    int32_t iNextReuse = 0;
    uint32_t cReusable = 0;
    uint32_t lid = 0;

private:
    FTXBXS() = default;
};

class PLCFTXBXS final : public PLC {
public:
    static Ref<PLCFTXBXS> Create() { return adoptRef(new PLCFTXBXS()); }
    uint32_t GetElementLength() const override { return FTXBXS::kLength; }
    RefPtr<PLCElement> CreateElement() override { return FTXBXS::init(); }
    RefPtr<PLCElement> ReadElement(BaseBinaryInputStream& stream, uint32_t index) override;

private:
    PLCFTXBXS() = default;
};

class Tbkd final : public PLCElement {
public:
    static constexpr uint32_t kLength = 6;
    static Ref<Tbkd> init() { return adoptRef(new Tbkd()); }
    bool Read(BaseBinaryInputStream& stream) override;
    bool Write(BaseBinaryOutputStream& stream) const override;

    int16_t itxbxs = 0;

private:
    Tbkd() = default;
};

class PLCFTXBXBKD final : public PLC {
public:
    static Ref<PLCFTXBXBKD> Create() { return adoptRef(new PLCFTXBXBKD()); }
    uint32_t GetElementLength() const override { return Tbkd::kLength; }
    RefPtr<PLCElement> CreateElement() override { return Tbkd::init(); }

private:
    PLCFTXBXBKD() = default;
};

} // namespace kelmo
