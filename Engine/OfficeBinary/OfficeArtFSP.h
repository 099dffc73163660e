#pragma once

// The shape record of a shape container (recType 0xF00A): the shape id and
// twelve flags; the shape type (MSOSPT) is the record's instance field.
// Flags word: bit 0 fGroup, 1 fChild, 2 fPatriarch, 3 fDeleted, 4 fOleShape,
// 5 fHaveMaster, 6 fFlipH, 7 fFlipV, 8 fConnector, 9 fHaveAnchor,
// 10 fBackground, 11 fHaveSpt; bits 12-31 are not kept.

#include "Engine/OfficeBinary/OfficeArtBase.h"

namespace kelmo {

class OfficeArtFSP final : public OfficeArtBase {
public:
    static constexpr uint16_t kRecordType = 0xF00A;
    static constexpr uint32_t kBodyLength = 8;

    // recVer 2, the shape type as instance, spid 0, every flag off.
    static Ref<OfficeArtFSP> Create(uint16_t shapeType = 0) { return adoptRef(new OfficeArtFSP(shapeType)); }

    uint32_t GetFlags() const;
    // Bits 12-31 are dropped.
    void SetFlags(uint32_t flags);

    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override { return kBodyLength; }
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    bool Match(const OfficeArtBase& other) const override;
    const char* GetClassName() const override { return "OfficeArtFSP"; }
    void DescribeFields(std::string& out) const override;
    // Not when the flags word read had bits past the twelve kept.
    bool WritesAsRead() const override { return m_bFlagsKept && rh.recLen == kBodyLength; }

    uint32_t spid = 0;
    bool fGroup = false;
    bool fChild = false;
    bool fPatriarch = false;
    bool fDeleted = false;
    bool fOleShape = false;
    bool fHaveMaster = false;
    bool fFlipH = false;
    bool fFlipV = false;
    bool fConnector = false;
    bool fHaveAnchor = false;
    bool fBackground = false;
    bool fHaveSpt = false;

private:
    bool m_bFlagsKept = false;

    explicit OfficeArtFSP(uint16_t shapeType) : OfficeArtBase(2, shapeType, kRecordType) { }
};

} // namespace kelmo
