/*
 * Reads, writes and compares a text header atom, whose only field is a 32-bit text type.
 */
#include "Engine/PPT/PPTTextAtoms.h"

#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

bool TextHeaderAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    textType = static_cast<int32_t>(MobileHelper::ReadUIntX(stream));
    return true;
}

bool TextHeaderAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return MobileHelper::WriteUInt(stream, static_cast<uint32_t>(textType));
}

bool TextHeaderAtom::Match(const PPTRecordBase* other) const
{
    // A null or a record of another type gives a null cast and so no match; the base comparison
    // must hold too.
    auto* atom = dynamic_cast<const TextHeaderAtom*>(other);
    return atom && PPTRecordBase::Match(other) && atom->textType == textType;
}

} // namespace kelmo
