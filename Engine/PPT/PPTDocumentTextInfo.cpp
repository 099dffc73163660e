/*
 * Reads and writes the text settings shared by the whole document, with fonts and line-break
 * characters as nested containers. Each container's ReadBody clears its slots, then loops over a
 * look-ahead: a listed record goes into its slot, other records and repeats go to KeepExtra, and
 * FinishRead closes the loop. GetSlots then lists the filled slots in a fixed order. The atoms
 * turn their fields into bytes and back, and must agree with the length their header file
 * declares.
 */
#include "Engine/PPT/PPTDocumentTextInfo.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/PPT/PPTLookAhead.h"

namespace kelmo {

namespace {

using MH = MobileHelper;

// Makes a T into an empty slot and takes it from the header ahead; a slot
// already filled keeps the record whole where it stands.
template <typename T, typename Make> bool TakeIntoEmpty(PPTLookAhead& ahead, RefPtr<T>& slot, Make make, bool& extra)
{
    // Nothing is taken from the look-ahead here, so the record is still the next one. The caller
    // has to see extra and pass it to KeepExtra.
    if (slot) {
        extra = true;
        return true;
    }
    Ref<T> child = make();
    // The slot is filled before the read, so after a failed Take it holds a partly read child;
    // callers then return false.
    slot = child;
    return ahead.Take(*child);
}

// Leaves null slots out, so the list holds only children that exist.
template <typename T> void PutPresent(std::vector<PPTRecordBase*>& slots, const RefPtr<T>& child)
{
    if (child)
        slots.push_back(child.get());
}

} // namespace

// --- Kinsoku ---------------------------------------------------------------------

bool KinsokuAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    level = MH::ReadIntX(stream);
    return true;
}

bool KinsokuAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return MH::WriteInt(stream, level);
}

// A null or differently typed other makes the cast null, which gives false before any field is
// touched.
bool KinsokuAtom::Match(const PPTRecordBase* other) const
{
    auto* atom = dynamic_cast<const KinsokuAtom*>(other);
    return atom && PPTRecordBase::Match(other) && atom->level == level;
}

bool KinsokuContainer::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    // A newly made container already has a kinsokuAtom. Without this reset it would count as a
    // filled slot, and the one in the stream would be kept as an extra.
    kinsokuAtom = nullptr;
    kinsokuLeadingAtom = nullptr;
    kinsokuFollowingAtom = nullptr;
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    while (ahead.Has()) {
        const RecordHeader& header = ahead.Header();
        bool ok = true;
        bool extra = false;
        // The level atom is matched by type alone, but the two character lists share a type and
        // differ only by instance. A characters atom of instance 2, for example, matches no branch
        // and is kept as an extra.
        if (header.recType == KinsokuAtom::kRecType)
            ok = TakeIntoEmpty(
                ahead, kinsokuAtom, [] { return KinsokuAtom::Create(); }, extra);
        else if (header.recType == KinsokuCharactersAtom::kRecType && header.recInstance == 0)
            ok = TakeIntoEmpty(
                ahead, kinsokuLeadingAtom, [] { return KinsokuCharactersAtom::Create(0); }, extra);
        else if (header.recType == KinsokuCharactersAtom::kRecType && header.recInstance == 1)
            ok = TakeIntoEmpty(
                ahead, kinsokuFollowingAtom, [] { return KinsokuCharactersAtom::Create(1); }, extra);
        else
            extra = true;
        if (extra)
            ok = KeepExtra(ahead);
        if (!ok)
            return false;
    }
    return FinishRead(ahead);
}

void KinsokuContainer::GetSlots(std::vector<PPTRecordBase*>& slots) const
{
    PutPresent(slots, kinsokuAtom);
    PutPresent(slots, kinsokuLeadingAtom);
    PutPresent(slots, kinsokuFollowingAtom);
}

// --- Fonts -----------------------------------------------------------------------

bool FontEntityAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    // All 32 units are read, even those after a terminating 0, so that writing gives the same
    // bytes back. They take 64 bytes, and the four single bytes below complete the 68 that
    // GetFieldsLength reports.
    for (char16_t& unit : lfFaceName)
        unit = MH::ReadUShortX(stream);
    lfCharSet = MH::ReadByteX(stream);
    uint8_t embed = MH::ReadByteX(stream);
    fEmbedSubsetted = embed & 1;
    unusedEmbedBits = embed & 0xFE;
    // The low four bits are flags and the high four are kept as they are. For 0x15, rasterFontType
    // and truetypeFontType are true, the other two flags are false, and unusedTypeBits is 0x10.
    uint8_t type = MH::ReadByteX(stream);
    rasterFontType = type & 1;
    deviceFontType = type >> 1 & 1;
    truetypeFontType = type >> 2 & 1;
    fNoFontSubstitution = type >> 3 & 1;
    unusedTypeBits = type & 0xF0;
    lfPitchAndFamily = MH::ReadByteX(stream);
    return true;
}

bool FontEntityAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    for (char16_t unit : lfFaceName) {
        if (!MH::WriteUShort(stream, unit))
            return false;
    }
    // Reverses the split done in ReadFields: 1, 4 and 0x10 combine to 0x15 again. The mask stops a
    // value set in unusedTypeBits from changing the four flags.
    uint8_t type = static_cast<uint8_t>(rasterFontType | deviceFontType << 1 | truetypeFontType << 2
        | fNoFontSubstitution << 3 | (unusedTypeBits & 0xF0));
    return MH::WriteByte(stream, lfCharSet)
        && MH::WriteByte(stream, static_cast<uint8_t>(fEmbedSubsetted | (unusedEmbedBits & 0xFE)))
        && MH::WriteByte(stream, type) && MH::WriteByte(stream, lfPitchAndFamily);
}

std::u16string FontEntityAtom::GetFaceName() const
{
    // Units after the first 0 stay in lfFaceName but are not part of the name. A name that fills
    // all 32 units has no terminator, and the loop simply ends.
    std::u16string name;
    for (char16_t unit : lfFaceName) {
        if (!unit)
            break;
        name += unit;
    }
    return name;
}

void FontEntityAtom::DescribeFields(std::string& fields) const
{
    fields = "charSet=" + std::to_string(lfCharSet) + " pitchAndFamily=" + std::to_string(lfPitchAndFamily);
}

bool FontEntityAtom::Match(const PPTRecordBase* other) const
{
    // The unused bits of both flag bytes are not compared, so a difference there alone does not
    // make this check fail.
    auto* atom = dynamic_cast<const FontEntityAtom*>(other);
    return atom && PPTRecordBase::Match(other) && atom->lfCharSet == lfCharSet
        && atom->fEmbedSubsetted == fEmbedSubsetted && atom->rasterFontType == rasterFontType
        && atom->deviceFontType == deviceFontType && atom->truetypeFontType == truetypeFontType
        && atom->fNoFontSubstitution == fNoFontSubstitution && atom->lfPitchAndFamily == lfPitchAndFamily;
}

bool FontCollectionContainer::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    rgFontCollectionEntry.clear();
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    while (ahead.Has()) {
        const RecordHeader& header = ahead.Header();
        if (header.recType != FontEntityAtom::kRecType) {
            // Embedded font data with no font entity before it, or a record
            // the collection does not list: kept whole in place.
            if (!KeepExtra(ahead))
                return false;
            continue;
        }
        // Font references are indexes into this vector, as GetFont shows, so entries must stay in
        // read order. Extras add no entry and therefore do not shift the indexes.
        FontCollectionEntry& entry = rgFontCollectionEntry.emplace_back();
        if (!ahead.Take(*entry.fontEntityAtom))
            return false;
        // Each instance is tried once, in rising order, and gaps are allowed: data of instances 0
        // and 2 fills those two places. If 2 comes before 0, the loop has already passed 0 when it
        // appears, so the outer loop keeps that record as an extra.
        for (uint16_t instance = 0; instance < 4; ++instance) {
            if (!ahead.Is(FontEmbedDataBlob::kRecType, instance))
                continue;
            Ref<FontEmbedDataBlob> blob = FontEmbedDataBlob::Create();
            entry.fontEmbedData[instance] = blob;
            if (!ahead.Take(*blob))
                return false;
        }
    }
    return FinishRead(ahead);
}

void FontCollectionContainer::GetSlots(std::vector<PPTRecordBase*>& slots) const
{
    // Each entity is followed directly by its own data in instance order, the sequence ReadBody
    // needs to attach the data to the right font.
    for (const FontCollectionEntry& entry : rgFontCollectionEntry) {
        slots.push_back(entry.fontEntityAtom.get());
        for (const RefPtr<FontEmbedDataBlob>& blob : entry.fontEmbedData)
            PutPresent(slots, blob);
    }
}

// --- DocumentTextInfoContainer -----------------------------------------------------

bool DocumentTextInfoContainer::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    // The last two slots are filled in a new container, so they must be emptied too; otherwise the
    // records read for them would be treated as repeats.
    kinsoku = nullptr;
    fontCollection = nullptr;
    textCFDefaultsAtom = nullptr;
    textPFDefaultsAtom = nullptr;
    defaultRulerAtom = nullptr;
    textSIDefaultsAtom = nullptr;
    textMasterStyleAtom = nullptr;
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    while (ahead.Has()) {
        bool ok = true;
        bool extra = false;
        // Only the type decides the slot, so children may come in any order. The breaks leave just
        // the switch, and control goes on to the check for extras below.
        switch (ahead.Header().recType) {
        case KinsokuContainer::kRecType:
            ok = TakeIntoEmpty(
                ahead, kinsoku, [] { return KinsokuContainer::Create(); }, extra);
            break;
        case FontCollectionContainer::kRecType:
            ok = TakeIntoEmpty(
                ahead, fontCollection, [] { return FontCollectionContainer::Create(); }, extra);
            break;
        case TextCFExceptionAtom::kRecType:
            ok = TakeIntoEmpty(
                ahead, textCFDefaultsAtom, [] { return TextCFExceptionAtom::Create(); }, extra);
            break;
        case TextPFExceptionAtom::kRecType:
            ok = TakeIntoEmpty(
                ahead, textPFDefaultsAtom, [] { return TextPFExceptionAtom::Create(); }, extra);
            break;
        case DefaultRulerAtom::kRecType:
            ok = TakeIntoEmpty(
                ahead, defaultRulerAtom, [] { return DefaultRulerAtom::Create(); }, extra);
            break;
        case TextSIExceptionAtom::kRecType:
            ok = TakeIntoEmpty(
                ahead, textSIDefaultsAtom, [] { return TextSIExceptionAtom::Create(); }, extra);
            break;
        case TextMasterStyleAtom::kRecType:
            ok = TakeIntoEmpty(
                ahead, textMasterStyleAtom, [] { return TextMasterStyleAtom::Create(); }, extra);
            break;
        default:
            extra = true;
            break;
        }
        // Unlisted types and second copies of a listed type meet here. In both cases ok is still
        // true, so taking over KeepExtra's result hides no earlier failure.
        if (extra)
            ok = KeepExtra(ahead);
        if (!ok)
            return false;
    }
    return FinishRead(ahead);
}

void DocumentTextInfoContainer::GetSlots(std::vector<PPTRecordBase*>& slots) const
{
    // This order does not depend on the order in which the children were read.
    PutPresent(slots, kinsoku);
    PutPresent(slots, fontCollection);
    PutPresent(slots, textCFDefaultsAtom);
    PutPresent(slots, textPFDefaultsAtom);
    PutPresent(slots, defaultRulerAtom);
    PutPresent(slots, textSIDefaultsAtom);
    PutPresent(slots, textMasterStyleAtom);
}

} // namespace kelmo
