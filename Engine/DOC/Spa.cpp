/*
 * Moves position-table elements between a stream and their structures, field after field. A Read
 * and its Write take the same fields in the same order and widths, and values that are not kept
 * are still consumed, so an element spans its declared length. Writes chain their calls with &&
 * and stop with false at the first field that fails. Spa packs its wrapping into one flag word,
 * while FTXBXS must look ahead at its flag before it knows which fields it holds.
 */
#include "Engine/DOC/Spa.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"

namespace kelmo {

// Element reads run through the X reads: a short stream raises Read Error,
// which the table's reader turns into a failed read.

bool Rca::Read(BaseBinaryInputStream& stream)
{
    left = MobileHelper::ReadIntX(&stream);
    top = MobileHelper::ReadIntX(&stream);
    right = MobileHelper::ReadIntX(&stream);
    bottom = MobileHelper::ReadIntX(&stream);
    return true;
}

bool Rca::Write(BaseBinaryOutputStream& stream) const
{
    return MobileHelper::WriteInt(&stream, left) && MobileHelper::WriteInt(&stream, top)
        && MobileHelper::WriteInt(&stream, right) && MobileHelper::WriteInt(&stream, bottom);
}

bool Spa::Read(BaseBinaryInputStream& stream)
{
    lid = MobileHelper::ReadUIntX(&stream);
    rca.Read(stream);
    SetFlags(MobileHelper::ReadUShortX(&stream));
    MobileHelper::ReadUIntX(&stream); // cTxbx, not kept
    return true;
}

bool Spa::Write(BaseBinaryOutputStream& stream) const
{
    return MobileHelper::WriteUInt(&stream, lid) && rca.Write(stream) && MobileHelper::WriteUShort(&stream, GetFlags())
        && MobileHelper::WriteUInt(&stream, 0);
}

// The masks keep a value too wide for its field from spilling into the next one. With bx 2, by 1,
// wr 3 and the rest 0 the word is 4 | 8 | 96 = 0x006C.
uint16_t Spa::GetFlags() const
{
    return static_cast<uint16_t>(((bx & 3) << 1) | ((by & 3) << 3) | ((wr & 15) << 5) | ((wrk & 15) << 9)
        | (fBelowText ? 0x4000 : 0) | (fAnchorDock ? 0x8000 : 0));
}

void Spa::SetFlags(uint16_t flags)
{
    bx = (flags >> 1) & 3;
    by = (flags >> 3) & 3;
    wr = (flags >> 5) & 15;
    wrk = (flags >> 9) & 15;
    fBelowText = flags & 0x4000;
    fAnchorDock = flags & 0x8000;
}

// Comparing the packed words makes two elements match when they would be written alike, even if a
// field holds bits above its width.
bool Spa::Match(const Spa& other) const
{
    return lid == other.lid && rca.Match(other.rca) && GetFlags() == other.GetFlags();
}

Spa* PLCFSPA::FindSpa(uint32_t lid) const
{
    // An id held twice gives the element with the lower index.
    for (uint32_t i = 0; i < GetElementCount(); ++i) {
        Spa* spa = GetSpa(i);
        if (spa && spa->lid == lid)
            return spa;
    }
    return nullptr;
}

bool FTXBXS::Read(BaseBinaryInputStream& stream, bool isLast)
{
    const uint32_t start = stream.GetOffset();
    if (stream.GetBytesRemaining() < kLength) {
        // Let the X reads raise the short stream.
        MobileHelper::ReadUIntX(&stream);
        // With 4 to 21 bytes left the read above succeeds, so this false is what reports the short
        // element.
        return false;
    }
    // The flag lies behind the 8 bytes whose meaning it decides, so it is read first and the
    // stream then goes back to the start.
    stream.SetOffset(start + 8);
    fReusable = MobileHelper::ReadUShortX(&stream) != 0;
    stream.SetOffset(start);
    // The story table always ends with a reusable slot.
    if (fReusable || isLast) {
        iNextReuse = MobileHelper::ReadIntX(&stream);
        cReusable = MobileHelper::ReadUIntX(&stream);
    } else {
        cTxbx = MobileHelper::ReadIntX(&stream);
        MobileHelper::ReadUIntX(&stream);
    }
    MobileHelper::ReadUShortX(&stream); // fReusable
    MobileHelper::ReadUIntX(&stream); // itxbxsDest, not kept
    lid = MobileHelper::ReadUIntX(&stream);
    MobileHelper::ReadUIntX(&stream); // txidUndo, not kept
    return true;
}

bool FTXBXS::Write(BaseBinaryOutputStream& stream) const
{
    const bool first = fReusable
        ? MobileHelper::WriteInt(&stream, iNextReuse) && MobileHelper::WriteUInt(&stream, cReusable)
        : MobileHelper::WriteInt(&stream, cTxbx) && MobileHelper::WriteUInt(&stream, 0);
    return first && MobileHelper::WriteUShort(&stream, fReusable ? 1 : 0) && MobileHelper::WriteUInt(&stream, 0)
        && MobileHelper::WriteUInt(&stream, lid) && MobileHelper::WriteUInt(&stream, 0);
}

RefPtr<PLCElement> PLCFTXBXS::ReadElement(BaseBinaryInputStream& stream, uint32_t index)
{
    Ref<FTXBXS> element = FTXBXS::init();
    // An element cannot tell its own place in the table, so it is passed in: of 3 elements, index
    // 2 gives 2 + 1 == 3 and is read as the last slot.
    if (!element->Read(stream, index + 1 == m_uiElements))
        return nullptr;
    return RefPtr<PLCElement>(std::move(element));
}

bool Tbkd::Read(BaseBinaryInputStream& stream)
{
    itxbxs = MobileHelper::ReadShortX(&stream);
    MobileHelper::ReadUIntX(&stream); // two words, not kept
    return true;
}

bool Tbkd::Write(BaseBinaryOutputStream& stream) const
{
    return MobileHelper::WriteShort(&stream, itxbxs) && MobileHelper::WriteUInt(&stream, 0);
}

} // namespace kelmo
