/*
 * Keeps a run's text in an in-memory UTF-16 string, with an optional character style beside it,
 * and passes text and style changes on to the document's DOC or DOCX backing. Edits change the
 * string, and the node form writes and reads the text and style after the base form. Splitting a
 * run divides its text together with the glyph and DOC positions already loaded. The LowLevel
 * methods work on the backing, while the other methods change the run in memory. Style restore
 * works in pairs: CopyCharacterStyles appends a record of style and glyph count, and
 * SetCharacterStyles replays the records in the same order, with a record index and consumed count
 * carried from run to run.
 */
#include "Engine/Document/Tree/TextRun.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Document/Tree/DocSerializeHelper.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Placeholders.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Engine/DocumentBase/DocumentModifier.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>

namespace kelmo {

// Inserts and then reports the growth to the tree, so cached positions can follow. A position past
// the end is clamped first, so that the reported offset matches where the text really went: in a
// 5-unit run at glyph 100, inserting at 9 reports a change at 105.
void TextRunBase::InsertText_(uint32_t at, std::u16string_view text)
{
    if (text.empty())
        return;
    at = std::min<uint32_t>(at, GetTextLength());
    uint32_t offset = GetGlyphOffset();
    InsertText(at, text);
    ContentLengthChanged(Saturate(static_cast<uint64_t>(offset) + at), static_cast<int64_t>(text.size()), false, false);
}

// Changes the string only and reports no length change; a caller that needs the tree told uses
// InsertText_.
void TextRunBase::InsertText(uint32_t at, std::u16string_view text)
{
    if (text.empty())
        return;
    m_psText->Insert(std::min<uint32_t>(at, GetTextLength()), text);
}

// Only 0x80 to 0x9F differ between windows-1252 and Unicode, so other codes return at once: 0x41
// stays 0x41, while 0x80 becomes U+20AC. The early return also takes codes above 0xFF, which keeps
// the index inside the 256 entries.
char16_t TextRunBase::MapWindows1252(uint16_t code)
{
    if (code < 0x80 || code > 0x9F)
        return code;
    // Built once from the platform's converter; the five codes the set
    // leaves undefined stay as they are.
    static const auto* table = [] {
        static char16_t chars[256];
        // Without a converter table each code maps to itself, so text still comes through with its
        // codes unchanged.
        if (!Unicode::SingleByteCharsetTable("windows-1252", chars)) {
            for (uint32_t i = 0; i < 256; ++i)
                chars[i] = static_cast<char16_t>(i);
        }
        for (uint32_t code : { 0x81u, 0x8Du, 0x8Fu, 0x90u, 0x9Du })
            chars[code] = static_cast<char16_t>(code);
        return &chars;
    }();
    return (*table)[code];
}

void TextRunBase::AppendChar(uint16_t code)
{
    m_psText->AppendChar(MapWindows1252(code));
}

// The run's own style wins; inheritance is asked for only when there is none, and only from a
// parent that is a paragraph. The result is borrowed and may be null.
CharacterStyle* TextRunBase::GetCharacterStyleEx(bool inherit) const
{
    if (m_pCharacterStyle || !inherit)
        return m_pCharacterStyle.get();
    BaseChildObject1* parent = GetParent();
    if (parent && parent->IsParagraph())
        return static_cast<Paragraph1*>(parent)->GetInheritedCharacterStyle();
    return nullptr;
}

void TextRunBase::Copy_(BaseChildObject1& destination, const CopyParams* params)
{
    ParagraphObject::Copy_(destination, params);
    // A destination that is not a text run receives the base part only.
    auto* run = dynamic_cast<TextRunBase*>(&destination);
    if (!run)
        return;
    run->SetStyleClone(m_pCharacterStyle.get());
    run->SetFormerCharacterStyleClone(m_pFormerCharacterStyle.get());
    // A new string, not a shared one: otherwise an edit of either run would change both.
    run->m_psText = MutableString::Create(m_psText->View());
}

// Must count exactly what Write emits: a 4-byte length, two bytes a unit, a style presence byte
// and then the style. For "abc" without a style that is 4 + 6 + 1 = 11 bytes on top of the base
// form.
uint32_t TextRunBase::GetLength(DocSerializeHelper& context)
{
    uint64_t length = BaseChildObject1::GetLength(context);
    length += 4 + 2ull * GetTextLength() + 1;
    if (m_pCharacterStyle)
        length += m_pCharacterStyle->GetLength(&context);
    return Saturate(length);
}

bool TextRunBase::Write(BaseBinaryOutputStream& stream, DocSerializeHelper& context)
{
    if (!BaseChildObject1::Write(stream, context))
        return false;
    std::u16string_view text = m_psText->View();
    // The stored length is in bytes, so the unit count may be at most half the 32-bit range or the
    // doubling below would overflow.
    if (text.size() > UINT32_MAX / 2)
        return false;
    if (!MobileHelperBinary::WriteUInt(&stream, static_cast<uint32_t>(text.size() * 2)))
        return false;
    std::vector<uint8_t> bytes(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        // Low byte first whatever the machine's byte order: U+20AC is stored as AC 20. Read puts
        // the units together the same way.
        bytes[2 * i] = static_cast<uint8_t>(text[i]);
        bytes[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
    }
    if (!bytes.empty() && !MobileHelperBinary::WriteData(&stream, bytes.data(), 0, static_cast<uint32_t>(bytes.size())))
        return false;
    if (!MobileHelperBinary::WriteByte(&stream, m_pCharacterStyle ? 1 : 0))
        return false;
    return !m_pCharacterStyle || m_pCharacterStyle->Write(stream, &context);
}

// Takes the parts in Write's order. A zero presence byte leaves a style already on the run in
// place, so this expects a newly made run. On failure the text may already be replaced, so the run
// should not be used.
bool TextRunBase::Read(BaseBinaryInputStream& stream, DocSerializeHelper& context)
{
    uint32_t byteLength = 0;
    if (!BaseChildObject1::Read(stream, context) || !MobileHelperBinary::ReadUInt(&stream, &byteLength, false))
        return false;
    // An odd length cannot be UTF-16; a length beyond the bytes left is a
    // truncated form. Both are checked before anything is allocated.
    if (byteLength % 2 != 0 || byteLength > stream.GetBytesRemaining())
        return false;
    std::vector<uint8_t> bytes(byteLength);
    if (byteLength && !stream.ReadDataEx(bytes.data(), 0, byteLength, false))
        return false;
    std::u16string text(byteLength / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    m_psText = MutableString::Create(text);
    uint8_t hasStyle = 0;
    if (!MobileHelperBinary::ReadByte(&stream, &hasStyle))
        return false;
    if (hasStyle) {
        // The style is attached only once it has been read whole; a failed read drops it.
        Ref<CharacterStyle> style = CharacterStyle::Create(this);
        if (!style->Read(stream, &context))
            return false;
        SetCharacterStyle_(std::move(style));
    }
    return true;
}

// The offset is in the same glyph numbering as the run's own start. With "abc" at 100, offset 101
// gives 'b' and 103 gives 0; the return value is true in both cases, so callers must look at the
// unit.
bool TextRun::GetOwnCharacterAtOffset(uint32_t offset, char16_t* unit)
{
    uint32_t start = GetGlyphOffset();
    *unit = 0;
    if (offset >= start && offset - start < GetTextLength())
        *unit = m_psText->View()[offset - start];
    return true;
}

RefPtr<BaseChildObject1> TextRun::newPlaceholderImpl()
{
    return TextRunPlaceholder::Create();
}

// overwriteAll matters only when the run already has a style to merge into.
void TextRun::ModifyStyle(const CharacterStyle* style, bool overwriteAll)
{
    if (!style)
        return;
    if (!m_pCharacterStyle)
        SetStyle_(style);
    else
        m_pCharacterStyle->ModifyStyle(style, overwriteAll);
}

// Keeps the first n units here and returns the rest as a new run, which the caller must place in
// the tree. An n of 0 or past the end leaves one of the two empty.
Ref<TextRun> TextRun::Split(uint32_t n)
{
    n = std::min(n, GetTextLength());
    Ref<TextRun> tail = Create(m_psText->View().substr(n));
    tail->m_pTrackInsertInfo = m_pTrackInsertInfo;
    if (m_pCharacterStyle)
        tail->SetStyleClone(m_pCharacterStyle.get());
    tail->SetFormerCharacterStyleClone(m_pFormerCharacterStyle.get());
    // Positions are divided only if already loaded. A run at glyph 100 of length 10 split at 4
    // keeps 100 with length 4, and the tail gets 104 with length 6. Otherwise the old length is
    // marked not loaded, since it covered both halves.
    if (GetGlyphOffsetLoaded()) {
        uint32_t offset = GetGlyphOffset();
        tail->SetGlyphOffset(offset + n, true);
        if (GetGlyphLengthLoaded())
            tail->SetGlyphLength(GetGlyphLength() - n, true);
        SetGlyphLength(n, true);
    } else {
        SetGlyphLength(0, false);
    }
    if (GetDOCOffsetLoaded()) {
        uint32_t cp = GetDOCOffset();
        tail->SetDocOffset(cp + n, true);
        tail->SetDocLength(GetTextLength() - n, true);
        SetDocLength(n, true);
    } else {
        SetDocLength(0, false);
    }
    // Truncation comes last because the tail's text and its DOC length are both taken from the
    // full string.
    m_psText->Truncate(n);
    return tail;
}

void TextRun::LowLevelSetCharacterStyles(
    const DocumentPosition& start, const DocumentPosition& end, const CharacterStyle* style)
{
    // The DOC backing is addressed by this run's own cp range; start and end play no part here.
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        doc->ModifyCharacterStyle(GetDOCOffset(), GetDOCLength(), style, true);
        return;
    }
    DocumentModifier* modifier = GetDOCXModifier();
    if (!modifier)
        return;
    // A run that had no style of its own gets none back: every property
    // the edit wrote is cleared.
    Ref<CharacterStyle> none = CharacterStyle::Create();
    if (!style)
        style = none.get();
    // The range is the whole replay's, which walks every run in it with its
    // own record: only this run's part of it takes this record's style.
    auto* paragraph = GetParent() && GetParent()->IsParagraph() ? static_cast<Paragraph1*>(GetParent()) : nullptr;
    if (paragraph && paragraph->GetDOCXDocumentObject()) {
        // Clips the range to this run, then makes it relative to the paragraph. For a paragraph at
        // 100, a run at 110 of length 10 and a range of 105 to 115, the style goes on offsets 10
        // to 15, length 5.
        const int64_t own = GetGlyphOffset();
        const int64_t from = std::max<int64_t>(start.GetGlyphOffset(), own);
        const int64_t to = std::min<int64_t>(end.GetGlyphOffset(), own + GetGlyphLength());
        if (to <= from)
            return;
        const int64_t base = paragraph->GetGlyphOffset();
        Object* element = paragraph->GetDOCXDocumentObject();
        modifier->ModifyCharacterStyle(element, Saturate(std::max<int64_t>(0, from - base)), element,
            Saturate(std::max<int64_t>(0, to - base)), Saturate(to - from), style, true);
        return;
    }
    // With no element for the run's own paragraph, the whole range is sent, each end relative to
    // its own paragraph. A range of 105 to 215 over paragraphs at 100 and 200 gives offsets 5 and
    // 15 and length 110.
    Paragraph1* first = start.GetParagraph();
    Object* firstElement = first ? first->GetDOCXDocumentObject() : nullptr;
    int64_t startOffset = 0;
    if (firstElement)
        startOffset = start.GetGlyphOffset() - first->GetGlyphOffset();
    else
        first = nullptr;
    int64_t length = std::max<int64_t>(0, end.GetGlyphOffset() - start.GetGlyphOffset());
    Paragraph1* last = end.GetParagraph();
    Object* lastElement = last ? last->GetDOCXDocumentObject() : nullptr;
    // Built from start plus the clamped length, so a reversed range collapses onto its start.
    int64_t endOffset = last ? start.GetGlyphOffset() + length - last->GetGlyphOffset() : 0;
    modifier->ModifyCharacterStyle(firstElement, Saturate(std::max<int64_t>(0, startOffset)), lastElement,
        Saturate(std::max<int64_t>(0, endOffset)), Saturate(length), style, true);
}

void TextRun::LowLevelInsertObjectContent(const DocumentPosition& position, RefPtr<Object> cookie)
{
    if (GetTextLength() == 0)
        return;
    auto* paragraph = GetParent() && GetParent()->IsParagraph() ? static_cast<Paragraph1*>(GetParent()) : nullptr;
    if (m_pTrackDeleteInfo_ && !m_pTrackInsertInfo) {
        // A tracked deletion brought back: the backing still has the text.
        if (DocumentDOCBacking* doc = GetDOCBacking()) {
            doc->RejectTrackDeleteContentChange(m_pTrackDeleteInfo_.get(), GetDOCOffset(), GetDOCLength());
        } else if (DocumentModifier* modifier = GetDOCXModifier()) {
            uint32_t offset = paragraph ? GetGlyphOffset() - paragraph->GetGlyphOffset() : 0;
            modifier->RejectTrackDeleteContentChange(paragraph ? paragraph->GetDOCXDocumentObject() : nullptr,
                cookie.get(), GetDOCXRunContent(), offset, GetGlyphLength());
        }
        return;
    }
    DocumentContent* content = GetDocumentContent();
    if (!content)
        return;
    // The text goes in first, because the style and the tracking mark that follow address it by
    // glyph range.
    RefPtr<Object> runContent = content->LowLevelInsertParagraphText_(this, position, *m_psText);
    uint32_t start = GetGlyphOffset();
    content->ApplyLowLevelStyle(m_pCharacterStyle.get(), start, start + GetGlyphLength(), true);
    if (m_pTrackInsertInfo)
        content->LowLevelTrackInsertTextChange(this, start, GetGlyphLength());
    content->LowLevelInsertParagraphTextFixup(this, runContent.get(), start, GetTextLength());
}

void TextRun::LowLevelSetRTLOne(bool value, DocumentDOCBacking*, DocumentModifier* modifier)
{
    // DOC: the paragraph's properties carry the runs' setting.
    auto* paragraph = GetParent() && GetParent()->IsParagraph() ? static_cast<Paragraph1*>(GetParent()) : nullptr;
    if (!modifier || !paragraph)
        return;
    uint32_t start = GetGlyphOffset() - paragraph->GetGlyphOffset();
    modifier->SetParagraphTextRTL(paragraph->m_pDOCXDocumentObject_.get(), start, start + GetGlyphLength(), value);
}

Ref<TextRun> HiddenTextRun::CreateTextRun()
{
    Ref<TextRun> run = TextRun::Create(m_psText->View());
    run->SetStyleClone(m_pCharacterStyle.get());
    run->SetFormerCharacterStyleClone(m_pFormerCharacterStyle.get());
    run->SetOriginalObjectNumber(GetObjectNumber());
    run->SetGlyphOffset(GetGlyphOffset(), true);
    // The length comes from the text itself rather than from this node's glyph length.
    run->SetGlyphLength(GetTextLength(), true);
    return run;
}

// ---- Style records ----

void TextRun::CopyCharacterStyles(const DocumentPosition& start, const DocumentPosition& end, NodeList& records)
{
    Ref<TextRunPlaceholder> record = TextRunPlaceholder::Create();
    // A clone, so later edits of the run leave the record as it was.
    record->SetStyleClone(GetCharacterStyle());
    // Only the glyphs inside the range: the restore walks from the range's
    // start, so a run begun before it must not lend its head to the next.
    const int64_t runStart = GetGlyphOffset();
    const int64_t from = std::max<int64_t>(start.GetGlyphOffset(), runStart);
    const int64_t to = std::min<int64_t>(end.GetGlyphOffset(), runStart + GetGlyphLength());
    // A run at 100 of length 10 with a range starting at 104 records 6 glyphs. A run with no
    // overlap records its full length.
    record->SetRecordedLength(to > from ? static_cast<uint32_t>(to - from) : GetGlyphLength());
    records.push_back(std::move(record));
}

// Runs must be visited in order, with index and consumed handed on unchanged. If a recorded run of
// 10 glyphs has since been split into 4 and 6, the first piece sets consumed to 4 and stays on the
// record; the second reaches 10 and moves to the next. Once the records run out, a run is left as
// it is.
void TextRun::SetCharacterStyles(const DocumentPosition& start, const DocumentPosition& end, const NodeList& records,
    uint32_t& index, uint32_t& consumed)
{
    if (index >= records.size())
        return;
    BaseChildObject1* entry = records[index].get();
    if (!entry || !entry->IsKind(NodeKind::TextRunPlaceholder)) {
        // Not a run record: it serves nothing.
        ++index;
        consumed = 0;
        return;
    }
    auto* record = static_cast<TextRunPlaceholder*>(entry);
    CharacterStyle* style = record->GetStyle();
    LowLevelSetCharacterStyles(start, end, style);
    if (!style)
        SetCharacterStyle_(nullptr);
    else if (CharacterStyle* own = GetCharacterStyle()) {
        style->Copy(*own);
        // Copy takes the record's owner too: the run stays the owner.
        own->SetOwner(this);
    } else {
        // Cloned because one record may serve several runs, each needing a style of its own.
        SetCharacterStyle_(style->Clone());
    }
    uint64_t used = static_cast<uint64_t>(consumed) + GetGlyphLength();
    // A record is used up when its glyphs are; a longer run (which no split
    // makes) uses it up too rather than holding the walk on it.
    if (used >= record->GetRecordedLength()) {
        consumed = 0;
        ++index;
    } else {
        consumed = static_cast<uint32_t>(used);
    }
}

} // namespace kelmo
