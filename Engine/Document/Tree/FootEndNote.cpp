/*
 * Styles a note's text and carries the note through copying and binary storage. Copy, length,
 * write and read each run the Note1 step first and then add this class's own part, so the length,
 * the writer and the reader must change together.
 */
#include "Engine/Document/Tree/FootEndNote.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/Document/Tree/Paragraph1.h"

namespace kelmo {

void FootEndNote::ApplyNoteTextStyle_()
{
    auto* document = dynamic_cast<Document1*>(GetDocument());
    Paragraph1* paragraph = GetNoteText(true);
    if (!document || !paragraph)
        return;
    Ref<String> name = String::Create(m_bEndnote ? u"endnote text" : u"footnote text");
    // A style already in the document is used as it stands; the base and size below go only to a
    // newly added one.
    NamedStyle* style = document->FindStyleByName(name.get());
    if (!style) {
        style = document->AddNamedStyle(*name, NamedStyle::kParagraph);
        Ref<String> normal = String::Create(u"Normal");
        style->SetBasedOnStyle(document->FindStyleByName(normal.get()));
        if (CharacterStyle* look = style->GetCharacterStyle())
            look->SetFontSize(10);
    }
    paragraph->GetOrCreateParagraphStyle()->SetParentNamedStyle(style);
    paragraph->GetOrCreateCharacterStyle()->SetParentNamedStyle(style);
    // Comes after both parent styles are set, so nothing cached under the old ones outlives the
    // change.
    paragraph->ClearCache();
}

void FootEndNote::Copy_(BaseChildObject1& destination, const CopyParams* params)
{
    Note1::Copy_(destination, params);
    // Guards the static_cast; a destination of another kind gets only the Note1 part.
    if (destination.IsKind(NodeKind::FootEndNote))
        CopyNoteFields_(static_cast<FootEndNote&>(destination));
}

uint32_t FootEndNote::GetLength(DocSerializeHelper& context)
{
    // Summed in 64 bits: 0xFFFFFFFF + 1 would wrap to 0 in 32 bits before Saturate saw it.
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
    return MobileHelperBinary::WriteByte(&stream, m_bEndnote ? 1 : 0);
}

bool FootEndNote::ReadNotePayload(BaseBinaryInputStream& stream)
{
    uint8_t endnote = 0;
    if (!MobileHelperBinary::ReadByte(&stream, &endnote))
        return false;
    // Reached only after a successful read, so a failed one leaves the kind unchanged.
    m_bEndnote = endnote != 0;
    return true;
}

} // namespace kelmo
