/*
 * Converts the shape record between its 8-byte body, the id and then the flags word, and separate
 * bool fields. GetFlags and SetFlags are inverses over the low twelve bits, and writing, matching
 * and describing all go through GetFlags. ReadBody also notes whether higher bits were set, since
 * those cannot be written back.
 */
#include "Engine/OfficeBinary/OfficeArtFSP.h"

#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

namespace {

// Indexed by bit number, so the order must stay that of the array in GetFlags and the shifts in
// SetFlags.
constexpr const char* kFlagNames[] = { "fGroup", "fChild", "fPatriarch", "fDeleted", "fOleShape", "fHaveMaster",
    "fFlipH", "fFlipV", "fConnector", "fHaveAnchor", "fBackground", "fHaveSpt" };

} // namespace

uint32_t OfficeArtFSP::GetFlags() const
{
    const bool flags[] = { fGroup, fChild, fPatriarch, fDeleted, fOleShape, fHaveMaster, fFlipH, fFlipV, fConnector,
        fHaveAnchor, fBackground, fHaveSpt };
    uint32_t word = 0;
    // The position in the array is the bit: fGroup and fPatriarch alone give 1 + 4 = 0x5.
    for (uint32_t bit = 0; bit < 12; ++bit)
        word |= flags[bit] ? 1u << bit : 0;
    return word;
}

void OfficeArtFSP::SetFlags(uint32_t word)
{
    // Field by field: every shape of a deck comes here.
    fGroup = word & 1;
    // A word of 0xA00 has bits 9 and 11 set, so only fHaveAnchor and fHaveSpt become true.
    fChild = (word >> 1) & 1;
    fPatriarch = (word >> 2) & 1;
    fDeleted = (word >> 3) & 1;
    fOleShape = (word >> 4) & 1;
    fHaveMaster = (word >> 5) & 1;
    fFlipH = (word >> 6) & 1;
    fFlipV = (word >> 7) & 1;
    fConnector = (word >> 8) & 1;
    fHaveAnchor = (word >> 9) & 1;
    fBackground = (word >> 10) & 1;
    fHaveSpt = (word >> 11) & 1;
}

bool OfficeArtFSP::ReadBody(BaseBinaryInputStream* stream)
{
    spid = MobileHelper::ReadDWordX(stream);
    uint32_t flags = MobileHelper::ReadDWordX(stream);
    SetFlags(flags);
    // Tested on the word as read, because SetFlags has already dropped the upper bits: 0x1A00 >>
    // 12 is 1, so WritesAsRead will answer false.
    m_bFlagsKept = (flags >> 12) == 0;
    return true;
}

bool OfficeArtFSP::WriteBody(BaseBinaryOutputStream* stream)
{
    return MobileHelper::WriteDWord(stream, spid) && MobileHelper::WriteDWord(stream, GetFlags());
}

bool OfficeArtFSP::Match(const OfficeArtBase& other) const
{
    auto* fsp = dynamic_cast<const OfficeArtFSP*>(&other);
    return fsp && rh.Match(other.rh) && spid == fsp->spid && GetFlags() == fsp->GetFlags();
}

void OfficeArtFSP::DescribeFields(std::string& out) const
{
    out += " spid=" + std::to_string(spid);
    uint32_t flags = GetFlags();
    for (uint32_t bit = 0; bit < 12; ++bit)
        if (flags & (1u << bit))
            out += std::string(" ") + kFlagNames[bit];
}

} // namespace kelmo
