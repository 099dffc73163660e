/*
 * Keeps a note's content as a separate tree that the note holds and that points back to it as
 * parent. SetNoteContent_ is the one place where the content is exchanged; creation on demand,
 * text replacement, copying and reading all end there, which keeps the parent link right. Typed
 * text goes to the DOCX backing first and then to the tree. ContentForm chooses the flag that
 * GetLength and Write share, and Read turns that flag back into content.
 */
#include "Engine/Document/Tree/Note1.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Document/Tree/CopyParams.h"
#include "Engine/Document/Tree/DocSerializeHelper.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/NoteContent.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/DocumentBase/DocumentModifier.h"

#include <cstdint>
#include <vector>

namespace kelmo {

Note1::Note1() = default;

Note1::~Note1()
{
    // Someone else may still hold the content, so its back pointer must not outlive the note.
    if (m_pContent)
        m_pContent->SetParent(nullptr);
}

void Note1::SetNoteContent_(RefPtr<NoteContent> content)
{
    // The old content is released from the note before the new one is attached. In this order,
    // passing in the content already held also ends with its parent set.
    if (m_pContent)
        m_pContent->SetParent(nullptr);
    m_pContent = std::move(content);
    if (m_pContent)
        m_pContent->SetParent(this);
}

NoteContent* Note1::GetNoteContent(bool create)
{
    if (!m_pContent && create) {
        Ref<NoteContent> content = NoteContent::Create();
        content->AddObject_(Paragraph1::Create(true), kAppend);
        SetNoteContent_(std::move(content));
    }
    return m_pContent.get();
}

Paragraph1* Note1::GetNoteText(bool create)
{
    NoteContent* content = GetNoteContent(create);
    if (!content)
        return nullptr;
    // Only direct children are looked at: a paragraph inside a table does not count. Content that
    // holds just a table therefore gets a new paragraph after it when create is set.
    for (uint32_t i = 0; i < content->GetChildSlotCount(); ++i) {
        BaseChildObject1* child = content->GetChildSlot(i);
        if (child && child->IsParagraph())
            return static_cast<Paragraph1*>(child);
    }
    return create ? content->NewParagraph(kAppend) : nullptr;
}

void Note1::SetText_(const String& text)
{
    Ref<Paragraph1> paragraph = Paragraph1::Create(true);
    paragraph->AddObject_(TextRun::Create(text.View()), kAppend);
    Ref<NoteContent> content = NoteContent::Create();
    content->AddObject_(std::move(paragraph), kAppend);
    SetNoteContent_(std::move(content));
}

void Note1::AppendChar(uint16_t code)
{
    NoteContent* content = GetNoteContent(true);
    auto* paragraph = dynamic_cast<Paragraph1*>(content->GetLastObject());
    // Reached when the content is empty or ends with something else, such as a table.
    if (!paragraph)
        paragraph = content->NewParagraph(kAppend);
    auto* run = dynamic_cast<TextRunBase*>(paragraph->GetLastObject());
    if (!run) {
        Ref<TextRun> made = TextRun::Create();
        run = made.get();
        paragraph->AddObject_(std::move(made), 0);
    }
    run->AppendChar(code);
    paragraph->ClearCache();
}

std::u16string Note1::GetContentText()
{
    std::u16string text;
    if (!m_pContent)
        return text;
    // Depth first over the blocks, with an explicit stack: tables nest.
    std::vector<BaseChildObject1*> work { m_pContent.get() };
    bool first = true;
    while (!work.empty()) {
        BaseChildObject1* node = work.back();
        work.pop_back();
        if (node->IsParagraph()) {
            // The separator goes before each paragraph but the first, so paragraphs "a", "" and
            // "b" give a, two separators, b.
            if (!first)
                text += u'\u2028';
            first = false;
            for (uint32_t i = 0; i < node->GetChildSlotCount(); ++i) {
                BaseChildObject1* child = node->GetChildSlot(i);
                if (child && child->IsKind(NodeKind::TextRun))
                    text += static_cast<TextRunBase*>(child)->GetText_()->View();
            }
            continue;
        }
        // Pushed last to first, so that the first child is popped first and the text comes out in
        // document order.
        for (uint32_t i = node->GetChildSlotCount(); i-- > 0;) {
            if (BaseChildObject1* child = node->GetChildSlot(i))
                work.push_back(child);
        }
    }
    return text;
}

bool Note1::InsertContentText(uint32_t offset, std::u16string_view text)
{
    // The upper limit is there because the position made below takes a signed offset.
    if (!m_pContent || text.empty() || offset > INT32_MAX || text.find(u'\r') != std::u16string_view::npos)
        return false;
    DocumentContent* root = GetDocumentContent();
    // A DOC backing keeps note text it cannot edit in place: refused there.
    if ((root && root->TrackChangesEnabled()) || GetDOCBacking())
        return false;
    Paragraph1* paragraph = m_pContent->GetParagraphAtOffsetEx(offset, true, 1);
    if (!paragraph)
        paragraph = m_pContent->GetParagraphAtOffsetEx(offset, true, 0);
    if (!paragraph)
        return false;
    uint32_t start = paragraph->GetGlyphOffset();
    uint32_t marks = paragraph->HasEndMarker() ? 1 : 0;
    // Text may go up to the end marker but not behind it. A paragraph at 10 with length 6 and a
    // marker takes offsets 10 to 15 and refuses 16. Testing offset < start first keeps the
    // subtraction from wrapping.
    if (offset < start || offset - start > paragraph->GetGlyphLength() - marks)
        return false;
    // The backing first, at the paragraph's own offset, as the main text's
    // edits do.
    if (DocumentModifier* modifier = GetDOCXModifier()) {
        if (Object* element = paragraph->GetDOCXDocumentObject())
            modifier->InsertText_(element, offset - start, text, root ? root->GetAuthor() : nullptr);
    }
    Ref<DocumentPosition> position = DocumentPosition::Create(m_pContent.get(), static_cast<int32_t>(offset));
    // Zero-length objects must stay eligible, or an empty run at the offset would be passed over.
    position->SetSkipZeroLengthObjects(false);
    if (!paragraph->InsertText(*position, text))
        return false;
    if (root)
        root->SetDirty(true, false);
    return true;
}

void Note1::Copy_(BaseChildObject1& destination, const CopyParams* params)
{
    ParagraphObject::Copy_(destination, params);
    auto* note = dynamic_cast<Note1*>(&destination);
    if (!note)
        return;
    // The content is cloned without the params, so it is copied in full even when they limit the
    // copy of the note itself.
    RefPtr<BaseChildObject1> copy = m_pContent ? m_pContent->Clone(nullptr) : nullptr;
    note->SetNoteContent_(copy ? RefPtr<NoteContent>(static_cast<NoteContent*>(copy.get())) : nullptr);
}

uint8_t Note1::ContentForm()
{
    if (!m_pContent)
        return kNoContent;
    // The one-paragraph form has no kind byte and Read makes a plain Paragraph1 for it, so the
    // single child must be of exactly that kind. Content with no children takes the block form and
    // so stays distinct from no content.
    if (m_pContent->GetChildSlotCount() == 1) {
        BaseChildObject1* only = m_pContent->GetChildSlot(0);
        if (only && only->IsKind(NodeKind::Paragraph))
            return kOneParagraph;
    }
    return kBlocks;
}

uint32_t Note1::GetLength(DocSerializeHelper& context)
{
    // The added 1 is the flag byte. The cases below must match what Write puts out for the same
    // form.
    uint64_t length = static_cast<uint64_t>(BaseChildObject1::GetLength(context)) + 1;
    switch (ContentForm()) {
    case kOneParagraph:
        length += m_pContent->GetChildSlot(0)->GetLength(context);
        break;
    case kBlocks:
        length += m_pContent->GetLength(context);
        break;
    default:
        break;
    }
    return Saturate(length);
}

bool Note1::Write(BaseBinaryOutputStream& stream, DocSerializeHelper& context)
{
    uint8_t form = ContentForm();
    if (!BaseChildObject1::Write(stream, context) || !MobileHelperBinary::WriteByte(&stream, form))
        return false;
    if (form == kOneParagraph)
        return m_pContent->GetChildSlot(0)->Write(stream, context);
    if (form == kBlocks)
        return m_pContent->Write(stream, context);
    return true;
}

bool Note1::Read(BaseBinaryInputStream& stream, DocSerializeHelper& context)
{
    uint8_t form = kNoContent;
    if (!BaseChildObject1::Read(stream, context) || !MobileHelperBinary::ReadByte(&stream, &form))
        return false;
    if (form == kNoContent)
        return true;
    // Built apart and attached only after a complete read, so a failed read leaves the note's
    // present content in place.
    Ref<NoteContent> content = NoteContent::Create();
    // The note's content nests one level deeper than the note.
    if (!context.Enter())
        return false;
    bool ok = false;
    if (form == kBlocks) {
        ok = content->Read(stream, context);
    } else {
        // Any other non-zero flag is the one-paragraph form.
        Ref<Paragraph1> paragraph = Paragraph1::Create(true);
        ok = paragraph->Read(stream, context);
        if (ok)
            content->AddObject_(std::move(paragraph), kAppend);
    }
    // Comes before the test of ok, so the nesting level is given back on failure too.
    context.Leave();
    if (!ok)
        return false;
    SetNoteContent_(std::move(content));
    return true;
}

} // namespace kelmo
