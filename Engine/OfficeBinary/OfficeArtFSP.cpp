#include "Engine/OfficeBinary/OfficeArtFSP.h"

namespace kelmo {

uint32_t OfficeArtFSP::GetFlags() const
{
    const bool flags[] = { fGroup, fChild, fPatriarch, fDeleted, fOleShape, fHaveMaster, fFlipH, fFlipV, fConnector,
        fHaveAnchor, fBackground, fHaveSpt };
    uint32_t word = 0;
    for (uint32_t bit = 0; bit < 12; ++bit)
        word |= flags[bit] ? 1u << bit : 0;
    return word;
}

void OfficeArtFSP::SetFlags(uint32_t word)
{
    bool* flags[] = { &fGroup, &fChild, &fPatriarch, &fDeleted, &fOleShape, &fHaveMaster, &fFlipH, &fFlipV, &fConnector,
        &fHaveAnchor, &fBackground, &fHaveSpt };
    for (uint32_t bit = 0; bit < 12; ++bit)
        *flags[bit] = (word >> bit) & 1;
}

} // namespace kelmo
