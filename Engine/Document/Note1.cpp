#include "Engine/Document/Note1.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Document/CopyParams.h"
#include "Engine/Document/DocSerializeHelper.h"
#include "Engine/Document/Paragraph1.h"
#include "Engine/Document/TextRun.h"

namespace kelmo {

Note1::Note1() = default;

Note1::~Note1()
{
    if (m_pText)
        m_pText->SetParent(nullptr);
}

void Note1::SetNoteText_(RefPtr<Paragraph1> paragraph)
{
    if (m_pText)
        m_pText->SetParent(nullptr);
    m_pText = std::move(paragraph);
    if (m_pText)
        m_pText->SetParent(this);
}

Paragraph1* Note1::GetNoteText(bool create)
{
    if (!m_pText && create)
        SetNoteText_(Paragraph1::Create(true));
    return m_pText.get();
}

void Note1::SetText_(const String& text)
{
    Ref<Paragraph1> paragraph = Paragraph1::Create(true);
    paragraph->AddObject_(TextRun::Create(text.View()), kAppend);
    SetNoteText_(std::move(paragraph));
}

void Note1::AppendChar(uint16_t code)
{
    Paragraph1* paragraph = GetNoteText(true);
    auto* run = dynamic_cast<TextRunBase*>(paragraph->GetLastObject());
    if (!run) {
        Ref<TextRun> made = TextRun::Create();
        run = made.get();
        paragraph->AddObject_(std::move(made), 0);
    }
    run->AppendChar(code);
    paragraph->ClearCache();
}

void Note1::Copy_(BaseChildObject1& destination, const CopyParams* params)
{
    ParagraphObject::Copy_(destination, params);
    auto* note = dynamic_cast<Note1*>(&destination);
    if (!note)
        return;
    RefPtr<BaseChildObject1> copy = m_pText ? m_pText->Clone(nullptr) : nullptr;
    note->SetNoteText_(copy ? RefPtr<Paragraph1>(static_cast<Paragraph1*>(copy.get())) : nullptr);
}

uint32_t Note1::GetLength(DocSerializeHelper& context)
{
    uint64_t length = static_cast<uint64_t>(BaseChildObject1::GetLength(context)) + 1;
    if (m_pText)
        length += m_pText->GetLength(context);
    return Saturate(length);
}

bool Note1::Write(BaseBinaryOutputStream& stream, DocSerializeHelper& context)
{
    if (!BaseChildObject1::Write(stream, context) || !MobileHelperBinary::WriteByte(&stream, m_pText ? 1 : 0))
        return false;
    return !m_pText || m_pText->Write(stream, context);
}

bool Note1::Read(BaseBinaryInputStream& stream, DocSerializeHelper& context)
{
    uint8_t hasText = 0;
    if (!BaseChildObject1::Read(stream, context) || !MobileHelperBinary::ReadByte(&stream, &hasText))
        return false;
    if (!hasText)
        return true;
    Ref<Paragraph1> paragraph = Paragraph1::Create(true);
    // The note's paragraph nests one level deeper than the note.
    if (!context.Enter())
        return false;
    bool ok = paragraph->Read(stream, context);
    context.Leave();
    if (!ok)
        return false;
    SetNoteText_(std::move(paragraph));
    return true;
}

} // namespace kelmo
