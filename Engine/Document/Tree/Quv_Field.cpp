/*
 * Keeps a field as two child contents with roles, instructions and result, and answers for its
 * glyphs, its text, its copies and its node form. A reader fills the instructions first and then
 * calls SeparatorRead, which derives the field type and link target from their text and makes an
 * empty result to be filled next. The role pointers are borrowed from the child list, so code here
 * that adds or drops a content updates both together. The instructions count in the DOC stream but
 * add no glyphs; the result, and a check box if there is one, are what the glyph stream sees.
 */
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/Document/DocumentHelper.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Tree/CopyParams.h"
#include "Engine/Document/Tree/DocSerializeHelper.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Placeholders.h"
#include "Engine/Document/Tree/TextRun.h"

#include <charconv>
#include <string_view>

namespace kelmo {

FieldContent* Quv_Field::GetOrCreateInstructions_()
{
    if (!m_pInstructions) {
        Ref<FieldContent> content = FieldContent::Create();
        // The role pointer is taken before the move, which empties the local reference; the child
        // list then owns the content. Slot 0 puts the instructions ahead of a result made earlier.
        m_pInstructions = content.get();
        AddObject_(std::move(content), 0);
    }
    return m_pInstructions;
}

FieldContent* Quv_Field::GetOrCreateResult_()
{
    if (!m_pResult) {
        Ref<FieldContent> content = FieldContent::Create();
        m_pResult = content.get();
        AddObject_(std::move(content), kAppend);
    }
    return m_pResult;
}

bool Quv_Field::CountsChildGlyphs(uint32_t index) const
{
    // The test for a result also keeps an empty slot from matching a null role pointer.
    return m_pResult && GetChildSlot(index) == m_pResult;
}

void Quv_Field::SetCheckBoxStyleClone(const CharacterStyle* style)
{
    // The clone is made before the old style is released, so the style held now may itself be
    // passed in.
    m_checkBoxStyle = style ? RefPtr<CharacterStyle>(style->Clone()) : nullptr;
    if (m_checkBoxStyle)
        m_checkBoxStyle->SetOwner(this);
}

void Quv_Field::ModifyCheckBoxStyle(const CharacterStyle* style, bool overwriteAll)
{
    if (!style || !m_checkBox)
        return;
    // With no style yet there is nothing to merge into, so the given style is cloned whole and
    // overwriteAll plays no part.
    if (!m_checkBoxStyle)
        SetCheckBoxStyleClone(style);
    else
        m_checkBoxStyle->ModifyStyle(style, overwriteAll);
}

bool Quv_Field::GetOwnCharacterAtOffset(uint32_t offset, char16_t* unit)
{
    // The offset is one of the stream, not of the field: the box is the field's first glyph, and
    // its character is 0. Other offsets are left to the caller.
    if (!m_checkBox || offset != GetGlyphOffset())
        return false;
    *unit = 0;
    return true;
}

BaseChildObject1* Quv_Field::GetResultContent(uint32_t* docPrefix)
{
    if (!m_pResult)
        return nullptr;
    // The 2 counts the begin mark and the separator. Instructions of 10 cp put the result 12 cp
    // into the field, the same figure FieldContent::GetOffsetInParent gives.
    uint64_t prefix = 2 + (m_pInstructions ? m_pInstructions->GetDOCLength() : 0);
    *docPrefix = Saturate(prefix);
    return m_pResult;
}

BaseChildObject1* Quv_Field::GetBaseChildObjectAtOffsetEx(uint32_t offset, BaseChildObject1* after, int mode)
{
    // Only the result is shown.
    if (!m_pResult || after)
        return nullptr;
    uint32_t start = m_pResult->GetGlyphOffset();
    uint32_t length = m_pResult->GetGlyphLength();
    // Testing offset >= start first keeps the unsigned subtraction from wrapping. An empty result
    // holds no offset, so only mode 0 finds it, and only exactly at its start.
    if ((offset >= start && offset - start < length) || (mode == 0 && offset == start))
        return m_pResult;
    return nullptr;
}

// ---- Instructions, result and target ----

namespace {

// The white space of field instructions: 9 to 13, space, en and em space.
bool IsFieldSpace(char16_t c)
{
    return (c >= 9 && c <= 13) || c == 32 || c == 0x2002 || c == 0x2003;
}

// Answers a view into the caller's text, which must outlive it; text of white space alone gives an
// empty view.
std::u16string_view TrimFieldSpace(std::u16string_view text)
{
    while (!text.empty() && IsFieldSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsFieldSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The first word at or after the index, white space skipped.
std::u16string_view NextFieldWord(std::u16string_view text, size_t index)
{
    // Removing more than the view holds is undefined, so an index at or past the end is answered
    // here with an empty word.
    if (index >= text.size())
        return {};
    text.remove_prefix(index);
    while (!text.empty() && IsFieldSpace(text.front()))
        text.remove_prefix(1);
    size_t end = 0;
    while (end < text.size() && !IsFieldSpace(text[end]))
        ++end;
    return text.substr(0, end);
}

} // namespace

// Takes the role member itself by reference. The index is looked up while the pointer is still
// set, and the member is cleared before the child goes, so the role does not point at a deleted
// content.
void Quv_Field::DropContent(FieldContent*& content)
{
    if (!content)
        return;
    int32_t index = GetObjectIndex(content);
    content = nullptr;
    if (index >= 0)
        DeleteObject(static_cast<uint32_t>(index));
}

void Quv_Field::SetInstructionsText_(const String& text)
{
    // Old instructions go first, so the text replaces them instead of being appended. The field
    // type is not derived again here; SeparatorRead does that.
    DropContent(m_pInstructions);
    FieldContent* content = GetOrCreateInstructions_();
    Paragraph1* paragraph = content->NewParagraphEx(kAppend, false);
    paragraph->AddObject_(TextRun::Create(text.View()), kAppend);
}

Ref<String> Quv_Field::GetInstructionsText()
{
    // No instructions read as an empty string, which lets SeparatorRead use the answer without a
    // null test.
    if (!m_pInstructions)
        return String::Create();
    std::u16string text(m_pInstructions->GetText()->View());
    // Paragraph marks of the instruction paragraphs are not instruction text.
    std::erase(text, u'\r');
    return String::Create(std::move(text));
}

// Folds a to z in the text but not in the keyword, so keywords must be given in capitals. It
// compares a prefix and does not ask for the end of a word: "PAGEREF x" also starts with "PAGE".
bool Quv_Field::StartsWithKeyword(std::u16string_view text, std::u16string_view keyword)
{
    if (text.size() < keyword.size())
        return false;
    for (size_t i = 0; i < keyword.size(); ++i) {
        char16_t c = text[i];
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        if (c != keyword[i])
            return false;
    }
    return true;
}

int32_t Quv_Field::NumberFormatOfSwitch(std::u16string_view instructions)
{
    struct Known {
        std::u16string_view name;
        int32_t lower, upper;
    };
    static constexpr Known kFormats[] = {
        { u"ROMAN", DocumentHelper::kListTypeLowerRoman, DocumentHelper::kListTypeUpperRoman },
        { u"ALPHABETIC", DocumentHelper::kListTypeLowerLetter, DocumentHelper::kListTypeUpperLetter },
        { u"ARABIC", DocumentHelper::kListTypeDecimal, DocumentHelper::kListTypeDecimal },
        { u"ARABICDASH", DocumentHelper::kListTypeNumberInDash, DocumentHelper::kListTypeNumberInDash },
        { u"HEX", DocumentHelper::kListTypeHex, DocumentHelper::kListTypeHex },
    };
    // Walks the \* switches until one names a known format, so an unknown word such as MERGEFORMAT
    // does not hide a number format after it.
    for (size_t at = instructions.find(u"\\*"); at != std::u16string_view::npos;
         at = instructions.find(u"\\*", at + 2)) {
        std::u16string_view word = NextFieldWord(instructions, at + 2);
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        if (word.size() >= 2 && word.front() == u'"' && word.back() == u'"')
            word = word.substr(1, word.size() - 2);
        // Equal sizes turn the prefix test into a whole-word match; without them ARABICDASH would
        // be taken for ARABIC. The first letter alone picks the case: "\* roman" and "\* rOMAN"
        // give lower Roman, "\* Roman" gives upper.
        for (const Known& known : kFormats)
            if (word.size() == known.name.size() && StartsWithKeyword(word, known.name))
                return word.front() >= u'A' && word.front() <= u'Z' ? known.upper : known.lower;
    }
    // 0 stands for no known number format.
    return 0;
}

// Call it once the instructions are complete, since the type is read from their text. A result
// already there is dropped, and the caller fills the one answered. Instructions that match no
// keyword leave the field type as it was.
FieldContent* Quv_Field::SeparatorRead()
{
    DropContent(m_pResult);
    FieldContent* result = GetOrCreateResult_();
    // The views below point into this string, so the reference must live until the last of them
    // has been used.
    Ref<String> instructions = GetInstructionsText();
    std::u16string_view text = TrimFieldSpace(instructions->View());
    if (StartsWithKeyword(text, u"HYPERLINK")) {
        m_lFieldType = kHyperlink;
        Ref<DocumentHyperlink> link = DocumentHyperlink::Create(DocumentHyperlink::kTypeURL);
        // The target follows the keyword and one character; ten characters
        // or fewer leave no target.
        if (text.size() > 10) {
            // HYPERLINK is nine letters and the separating character makes ten: for HYPERLINK "a",
            // thirteen characters, what is left is "a" in quotes, and the target becomes a. Quotes
            // come off only as a pair around the whole rest.
            std::u16string_view target = text.substr(10);
            if (target.size() >= 2 && target.front() == u'"' && target.back() == u'"')
                target = target.substr(1, target.size() - 2);
            link->SetURL(String::Create(target).get());
        }
        SetHyperlink_(std::move(link));
    } else if (StartsWithKeyword(text, u"TOC")) {
        m_lFieldType = kTableOfContents;
    } else if (StartsWithKeyword(text, u"PAGEREF")) {
        // PAGEREF must be tested before PAGE, which is a prefix of it. Index 8 is past its seven
        // letters and one separator, so "PAGEREF mark1 \h" gives mark1.
        m_lFieldType = kPageReference;
        SetReferenceBookmarkName(String::Create(NextFieldWord(text, 8)).get());
    } else if (StartsWithKeyword(text, u"PAGE")) {
        m_lFieldType = _FT_PAGE_NUMBER;
    } else if (StartsWithKeyword(text, u"NUMPAGES")) {
        m_lFieldType = kPageCount;
    } else if (StartsWithKeyword(text, u"SECTIONPAGES")) {
        m_lFieldType = kSectionPageCount;
    } else if (StartsWithKeyword(text, u"REF")) {
        m_lFieldType = kReference;
    }
    // Neither length is marked as loaded, as the new result changes what the field holds.
    SetGlyphLength(0, false);
    SetDocLength(0, false);
    return result;
}

BaseChildObject1* Quv_Field::GetOrCreateFirstParagraph()
{
    FieldContent* result = GetOrCreateResult_();
    // A first child is answered whatever its kind; a paragraph is made only when the result is
    // empty or its first slot is.
    if (result->GetChildSlotCount() > 0 && result->GetChildSlot(0))
        return result->GetChildSlot(0);
    return result->NewParagraphEx(kAppend, false);
}

void Quv_Field::SetReferenceBookmarkName(const String* name)
{
    // The old link goes first, so a null or empty name leaves the field without one.
    m_hyperlink = nullptr;
    if (!name || name->Length() == 0)
        return;
    Ref<DocumentHyperlink> link = DocumentHyperlink::Create(DocumentHyperlink::kTypeBookmark);
    link->SetBookmarkName(name);
    m_hyperlink = std::move(link);
}

// Answers a loose run: the paragraph is set as its parent but does not list it as a child, so the
// shown result keeps its text. The result and its first paragraph may still be created on the way.
RefPtr<TextRun> Quv_Field::CreatePageNumberTextRun(uint32_t pageNumber)
{
    if (m_lFieldType != _FT_PAGE_NUMBER)
        return nullptr;
    // The earlier setting is put back before returning, so nested users of the flag are not
    // disturbed.
    bool previous = SetInternalCallsAllowed(true);
    BaseChildObject1* paragraph = GetOrCreateFirstParagraph();
    char digits[16];
    // Sixteen characters are enough: a 32-bit number has at most ten digits.
    auto end = std::to_chars(digits, digits + sizeof digits, pageNumber).ptr;
    Ref<TextRun> run = TextRun::Create(std::u16string(digits, end));
    run->SetParent(paragraph);
    BaseChildObject1* first = paragraph->GetChildSlotCount() ? paragraph->GetChildSlot(0) : nullptr;
    // The number takes a clone of the first run's own style, so changing one does not change the
    // other.
    if (first && (first->IsKind(NodeKind::TextRun) || first->IsKind(NodeKind::HiddenTextRun))) {
        if (CharacterStyle* style = static_cast<TextRunBase*>(first)->GetCharacterStyle())
            run->SetCharacterStyle_(style->Clone());
    }
    SetInternalCallsAllowed(previous);
    return run;
}

// This field keeps the first n glyphs of its result and the answered field, not yet in any parent,
// takes the rest. It works on a hyperlink whose result is one paragraph, with n strictly inside
// it. The null answers all come before the first change to this field.
RefPtr<Quv_Field> Quv_Field::SplitLinkAt(uint32_t n)
{
    if (m_lFieldType != kHyperlink || !m_hyperlink || !m_pResult || m_pResult->GetChildSlotCount() != 1)
        return nullptr;
    BaseChildObject1* shown = m_pResult->GetChildSlot(0);
    if (!shown || !shown->IsKind(NodeKind::Paragraph))
        return nullptr;
    auto* paragraph = static_cast<Paragraph1*>(shown);
    uint32_t start = paragraph->GetGlyphOffset();
    if (n == 0 || n >= paragraph->GetGlyphLength())
        return nullptr;
    uint32_t at = start + n;
    // The first child from which the rest moves; a run the offset falls
    // inside is cut first.
    uint32_t count = paragraph->GetChildSlotCount();
    uint32_t first = count;
    bool cut = false;
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* child = paragraph->GetChildSlot(i);
        if (!child)
            continue;
        uint32_t o = child->GetGlyphOffset();
        uint32_t l = child->GetGlyphLength();
        // Objects starting at the split point move, zero-length ones included. Past this test o is
        // below at, so at - o cannot wrap.
        if (o >= at) {
            first = i;
            break;
        }
        if (at - o < l) {
            // An object other than a text run cannot be cut, so a split point inside one is
            // refused.
            if (!child->IsKind(NodeKind::TextRun))
                return nullptr;
            // With the paragraph at 20, runs of 5 and 4 glyphs and n = 7, at is 27; the second run
            // starts at 25 and holds it, so first becomes 2 and that run is cut after 2 glyphs.
            first = i + 1;
            cut = o < at;
            break;
        }
    }
    if (first == count && !cut)
        return nullptr;
    Ref<CopyParams> params = CopyParams::Create(true, false, false, true);
    params->m_bCopyParent = false;
    // Cloning the whole field gives the tail its type, instructions and link; the cloned result
    // text is thrown away below in favour of the original objects.
    RefPtr<BaseChildObject1> made = Clone(params.get());
    if (!made || !made->IsKind(NodeKind::Field))
        return nullptr;
    RefPtr<Quv_Field> tail(static_cast<Quv_Field*>(made.get()));
    FieldContent* tailResult = tail->GetResult();
    BaseChildObject1* tailShown
        = tailResult && tailResult->GetChildSlotCount() == 1 ? tailResult->GetChildSlot(0) : nullptr;
    if (!tailShown || !tailShown->IsKind(NodeKind::Paragraph))
        return nullptr;
    auto* tailParagraph = static_cast<Paragraph1*>(tailShown);
    if (cut) {
        auto* run = static_cast<TextRun*>(paragraph->GetChildSlot(first - 1));
        // The run's second part lands at first, so the loop below moves it with everything after
        // it.
        paragraph->AddObject_(run->Split(at - run->GetGlyphOffset()), first);
    }
    while (tailParagraph->GetChildSlotCount() > 0)
        tailParagraph->RemoveObject(0);
    // Each removal shifts the later children down, so taking the same index again keeps text
    // order.
    while (paragraph->GetChildSlotCount() > first)
        tailParagraph->AddObject_(paragraph->RemoveObject(first), kAppend);
    if (m_hyperlink->GetScreenTip())
        tail->GetHyperlink()->SetScreenTip(m_hyperlink->GetScreenTip());
    // Both halves have changed length, so neither may go on answering from its cache.
    DoClearCache();
    tail->DoClearCache();
    return tail;
}

Ref<TextRun> Quv_Field::CreateNonFieldObject()
{
    // Just the text is carried over; no character style is set on the new run.
    return TextRun::Create(GetText()->View());
}

// How a content is cloned is left to the caller. The target's own contents are dropped first, and
// a clone that fails leaves that role empty.
void Quv_Field::CopyFieldFields_(
    Quv_Field& target, const std::function<RefPtr<FieldContent>(FieldContent&)>& clone) const
{
    target.m_lFieldType = m_lFieldType;
    target.DropContent(target.m_pInstructions);
    target.DropContent(target.m_pResult);
    if (m_pInstructions) {
        if (RefPtr<FieldContent> made = clone(*m_pInstructions)) {
            // The pointer must be read before the move below, which leaves made null.
            target.m_pInstructions = made.get();
            target.AddObject_(std::move(made), 0);
        }
    }
    if (m_pResult) {
        if (RefPtr<FieldContent> made = clone(*m_pResult)) {
            target.m_pResult = made.get();
            target.AddObject_(std::move(made), kAppend);
        }
    }
    target.m_hyperlink = m_hyperlink ? RefPtr<DocumentHyperlink>(m_hyperlink->Clone()) : nullptr;
    target.m_checkBox = m_checkBox;
    target.SetCheckBoxStyleClone(m_checkBoxStyle.get());
    target.SetGlyphLength(0, false);
}

void Quv_Field::Copy_(BaseChildObject1& destination, const CopyParams* params)
{
    // The contents are child slots; the base copy must not clone them as
    // plain children, CopyFieldFields_ gives them their roles.
    Ref<CopyParams> working = params ? params->Clone() : CopyParams::Create();
    // Changed on a clone, so the caller's params stay as they were.
    working->m_bCopySubObjects = false;
    working->m_bCopyParent = !params || params->m_bCopyParent;
    working->m_bCopyLowLevelObjects = params && params->m_bCopyLowLevelObjects;
    ParagraphObject::Copy_(destination, working.get());
    if (!destination.IsKind(NodeKind::Field))
        return;
    auto& target = static_cast<Quv_Field&>(destination);
    CopyFieldFields_(target, [params](FieldContent& content) -> RefPtr<FieldContent> {
        // Uses the caller's params, not the working ones, whose switched-off sub-objects would
        // leave the copied contents empty.
        RefPtr<BaseChildObject1> made = content.Clone(params);
        if (!made || !made->IsKind(NodeKind::FieldContent))
            return nullptr;
        return RefPtr<FieldContent>(static_cast<FieldContent*>(made.get()));
    });
    // Has to follow CopyFieldFields_, which resets the glyph length; earlier, the recorded length
    // would be lost.
    if (params && params->m_bSetupGlyphOffsets)
        target.SetGlyphLength(GetGlyphLength(), true);
}

// The payload has room for the two roles only, so GetLength and Write refuse a field with a
// further child or an empty slot.
bool Quv_Field::HoldsOnlyContents() const
{
    for (uint32_t i = 0; i < GetChildSlotCount(); ++i) {
        BaseChildObject1* child = GetChildSlot(i);
        if (!child || (child != m_pInstructions && child != m_pResult))
            return false;
    }
    return true;
}

namespace {

Quv_Field::ContentForm NodeFormOfContents(DocSerializeHelper& context)
{
    return {
        [&context](FieldContent& content) { return content.GetLength(context); },
        [&context](FieldContent& content, BaseBinaryOutputStream& stream) { return content.Write(stream, context); },
        [&context](FieldContent& content, BaseBinaryInputStream& stream) { return content.Read(stream, context); },
    };
}

} // namespace

uint32_t Quv_Field::GetLength(DocSerializeHelper& context)
{
    if (!HoldsOnlyContents() || !context.Enter())
        return UINT32_MAX;
    // The 4 bytes are the child count. Widening before the sum keeps a payload length of
    // UINT32_MAX from wrapping to 3.
    uint64_t length = 4 + static_cast<uint64_t>(GetFieldPayloadLength(NodeFormOfContents(context)));
    context.Leave();
    return Saturate(length);
}

bool Quv_Field::Write(BaseBinaryOutputStream& stream, DocSerializeHelper& context)
{
    if (!HoldsOnlyContents() || !context.Enter())
        return false;
    // The child count is written as 0 because the contents follow in the payload with their roles;
    // Read accepts no other count. Leave runs even when writing fails, to match Enter.
    bool ok = MobileHelperBinary::WriteUInt(&stream, 0) && WriteFieldPayload(stream, NodeFormOfContents(context));
    context.Leave();
    return ok;
}

bool Quv_Field::Read(BaseBinaryInputStream& stream, DocSerializeHelper& context)
{
    if (!context.Enter())
        return false;
    uint32_t count = 0;
    bool ok = MobileHelperBinary::ReadUInt(&stream, &count, false) && count == 0
        && ReadFieldPayload(stream, NodeFormOfContents(context));
    context.Leave();
    return ok;
}

// ---- Node form payload ----

uint32_t Quv_Field::GetFieldPayloadLength(const ContentForm& contents) const
{
    uint64_t length = 1 + (m_pInstructions ? contents.length(*m_pInstructions) : 0);
    length += 1 + (m_pResult ? contents.length(*m_pResult) : 0);
    return Saturate(length);
}

bool Quv_Field::WriteFieldPayload(BaseBinaryOutputStream& stream, const ContentForm& contents) const
{
    // Each content follows a byte telling whether it is present, instructions first;
    // ReadFieldPayload relies on this order.
    return MobileHelperBinary::WriteByte(&stream, m_pInstructions ? 1 : 0)
        && (!m_pInstructions || contents.write(*m_pInstructions, stream))
        && MobileHelperBinary::WriteByte(&stream, m_pResult ? 1 : 0)
        && (!m_pResult || contents.write(*m_pResult, stream));
}

bool Quv_Field::ReadFieldPayload(BaseBinaryInputStream& stream, const ContentForm& contents)
{
    uint8_t present = 0;
    if (!MobileHelperBinary::ReadByte(&stream, &present))
        return false;
    // The content is made before it is read, so a failed read can leave a partly filled field
    // behind.
    if (present && !contents.read(*GetOrCreateInstructions_(), stream))
        return false;
    if (!MobileHelperBinary::ReadByte(&stream, &present))
        return false;
    if (present && !contents.read(*GetOrCreateResult_(), stream))
        return false;
    SetGlyphLength(0, false);
    return true;
}

RefPtr<BaseChildObject1> Quv_Field::newPlaceholderImpl()
{
    return FieldPlaceholder::Create();
}

bool FieldContent::GetOffsetInParent(bool doc, uint32_t* offset)
{
    // A content outside a field has no offset to give, and the answer is false.
    auto* field = GetParent() && GetParent()->IsKind(NodeKind::Field) ? static_cast<Quv_Field*>(GetParent()) : nullptr;
    if (!field)
        return false;
    uint64_t value = 0;
    if (doc) {
        // After the begin mark; the result also after the instructions and
        // the separator.
        value = 1;
        if (field->GetResult() == this)
            value += (field->GetInstructions() ? field->GetInstructions()->GetDOCLength() : 0) + 1;
    } else if (field->GetCheckBox() && field->GetResult() == this) {
        // After the box.
        value = 1;
    }
    if (offset)
        *offset = Saturate(value);
    return true;
}

RefPtr<BaseChildObject1> FieldContent::newPlaceholderImpl()
{
    return FieldContent1Placeholder::Create();
}

} // namespace kelmo
