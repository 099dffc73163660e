#include "Engine/Document/FootEndNote.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"

namespace kelmo {

bool FootEndNote::WriteNotePayload(BaseBinaryOutputStream& stream) const
{
    return MobileHelperBinary::WriteByte(&stream, m_bEndnote ? 1 : 0);
}

bool FootEndNote::ReadNotePayload(BaseBinaryInputStream& stream)
{
    uint8_t endnote = 0;
    if (!MobileHelperBinary::ReadByte(&stream, &endnote))
        return false;
    m_bEndnote = endnote != 0;
    return true;
}

} // namespace kelmo
