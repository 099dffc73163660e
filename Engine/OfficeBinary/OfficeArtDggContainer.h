#pragma once

// The drawing group (0xF000): what the drawings of one document share, the
// FDGG block, the picture store, the default properties and the colour
// records. Children of other types are kept as unknown records and written
// after the known ones, in the order read.

#include "Engine/OfficeBinary/OfficeArtBlipStore.h"
#include "Engine/OfficeBinary/OfficeArtPropertyBase.h"
#include "Engine/OfficeBinary/OfficeArtSmallRecords.h"

namespace kelmo {

class OfficeArtDggContainer final : public OfficeArtBase {
public:
    static constexpr uint16_t kRecordType = 0xF000;

    static Ref<OfficeArtDggContainer> Create() { return adoptRef(new OfficeArtDggContainer()); }

    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override;
    void SetupHeaderForWrite() override;
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    bool Match(const OfficeArtBase& other) const override;
    const char* GetClassName() const override { return "OfficeArtDggContainer"; }
    void CollectChildren(std::vector<const OfficeArtBase*>& children) const override;

    RefPtr<OfficeArtFDGGBlock> drawingGroup;
    RefPtr<OfficeArtBStoreContainer> blipStore;
    RefPtr<OfficeArtFOPT> drawingPrimaryOptions;
    RefPtr<OfficeArtTertiaryFOPT> drawingTertiaryOptions;
    RefPtr<OfficeArtColorMRUContainer> colorMRU;
    RefPtr<OfficeArtSplitMenuColorContainer> splitColors;

private:
    OfficeArtDggContainer() : OfficeArtBase(0xF, 0, kRecordType) { }
    std::vector<OfficeArtBase*> Parts() const;
};

} // namespace kelmo
