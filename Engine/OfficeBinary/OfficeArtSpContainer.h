#pragma once

// The OfficeArt shape container (recType 0xF004) a drawing object was read
// from: its shape record and its primary property table. (The anchors,
// client records and further tables join with the drawing reader.)

#include "Engine/OfficeBinary/OfficeArtFSP.h"
#include "Engine/OfficeBinary/OfficeArtPropertyBase.h"

namespace kelmo {

class OfficeArtSpContainer : public OfficeArtBase {
public:
    static constexpr uint16_t kRecordType = 0xF004;

    static Ref<OfficeArtSpContainer> Create() { return adoptRef(new OfficeArtSpContainer()); }

    // Borrowed; none until made.
    OfficeArtFSP* GetShapeProp() const { return shapeProp.get(); }
    OfficeArtFOPT* GetShapePrimaryOptions() const { return shapePrimaryOptions.get(); }
    // Made empty when there is none; borrowed.
    OfficeArtFOPT* GetOrCreateShapePrimaryOptions()
    {
        if (!shapePrimaryOptions)
            shapePrimaryOptions = OfficeArtFOPT::Create();
        return shapePrimaryOptions.get();
    }

    RefPtr<OfficeArtFSP> shapeProp;
    RefPtr<OfficeArtFOPT> shapePrimaryOptions;

private:
    OfficeArtSpContainer() : OfficeArtBase(0xF, 0, kRecordType) { }
};

} // namespace kelmo
