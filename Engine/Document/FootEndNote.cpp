/*
 * Saves, loads and copies a note reference by running the Note1 step first and then handling the
 * one field added here, the endnote flag, so the flag always follows the base data in the stream.
 */
#include "Engine/Document/FootEndNote.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"

namespace kelmo {

void FootEndNote::Copy_(BaseChildObject1& destination, const CopyParams* params)
{
    Note1::Copy_(destination, params);
    // A destination of another kind gets the Note1 part only; the kind test is what makes the
    // downcast valid.
    if (destination.IsKind(NodeKind::FootEndNote))
        CopyNoteFields_(static_cast<FootEndNote&>(destination));
}

uint32_t FootEndNote::GetLength(DocSerializeHelper& context)
{
    // Widened to 64 bits so the sum cannot wrap before Saturate sees it.
    return Saturate(static_cast<uint64_t>(Note1::GetLength(context)) + kPayloadLength);
}

bool FootEndNote::Write(BaseBinaryOutputStream& stream, DocSerializeHelper& context)
{
    return Note1::Write(stream, context) && WriteNotePayload(stream);
}

bool FootEndNote::Read(BaseBinaryInputStream& stream, DocSerializeHelper& context)
{
    return Note1::Read(stream, context) && ReadNotePayload(stream);
}

bool FootEndNote::WriteNotePayload(BaseBinaryOutputStream& stream) const
{
    // The number is not part of this payload.
    return MobileHelperBinary::WriteByte(&stream, m_bEndnote ? 1 : 0);
}

bool FootEndNote::ReadNotePayload(BaseBinaryInputStream& stream)
{
    uint8_t endnote = 0;
    if (!MobileHelperBinary::ReadByte(&stream, &endnote))
        return false;
    // Any nonzero byte means endnote; a failed read leaves the flag as it was.
    m_bEndnote = endnote != 0;
    return true;
}

} // namespace kelmo
