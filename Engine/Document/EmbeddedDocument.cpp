/*
 * Holds a shape's text as a small document of its own and gives it a byte form for saving, copying
 * and comparing. A copy is made by writing the content, reading the bytes into a new document, and
 * then walking both sides to carry over list records and named-style links that the bytes leave
 * out. Root document, theme fonts and paragraph formatting are resolved through the holder in
 * m_pEmbeddedText, so the formatting kind is recorded before the holder lets go. List groups for
 * bullets and numbers are derived from the text's own group on first request and kept.
 */
#include "Engine/Document/EmbeddedDocument.h"

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Document/Tree/DocSerializeHelper.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Lists/NonDocumentListLevelGroup.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/Document/Styles/NonDocumentParagraphStyle.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectHost.h"
#include "Platform/Foundation/Exception.h"

#include <typeinfo>

namespace kelmo {

// ---- Shape text's binary form: the content in its node form ----
namespace embedded_text_form {

// One static instance serves all callers through const methods, so it keeps no state between
// calls; whatever a read or write needs lives in a context made for that call.
class EmbeddedTextNodeForm final : public EmbeddedTextForm {
public:
    // False for an object that is no embedded text or has no content; out is then left as it came.
    bool WriteContent(Object& document, std::vector<uint8_t>& out) const override
    {
        auto* text = DynamicCast<EmbeddedDocument>(&document);
        DocumentContent* content = text ? text->GetDocumentContent() : nullptr;
        if (!content)
            return false;
        InternalCallsScope<DocumentBase> calls(*text);
        Ref<DocSerializeHelper> context = DocSerializeHelper::Create(text, false);
        return DocSerializeHelper::WriteNode(*content, *context, out);
    }

    uint32_t ContentLength(Object& document) const override
    {
        auto* text = DynamicCast<EmbeddedDocument>(&document);
        DocumentContent* content = text ? text->GetDocumentContent() : nullptr;
        // UINT32_MAX marks a missing text, so it cannot be mistaken for a short or empty one.
        // CopyDocument accordingly refuses content of that size or more.
        if (!content)
            return UINT32_MAX;
        InternalCallsScope<DocumentBase> calls(*text);
        Ref<DocSerializeHelper> context = DocSerializeHelper::Create(text, false);
        return content->GetLength(*context);
    }

    RefPtr<Object> ReadContent(std::span<const uint8_t> bytes, Object* outer) const override
    {
        return ReadInto(EmbeddedDocument::Create(), bytes, outer);
    }

    // A document of its own, its content read with a context bound to it:
    // nothing of the form reaches another document. The nesting goes on
    // from the enclosing read's, so text in a shape in text in a shape
    // cannot nest past the form's cap.
    static RefPtr<Object> ReadInto(Ref<EmbeddedDocument> document, std::span<const uint8_t> bytes, Object* outer)
    {
        InternalCallsScope<DocumentBase> calls(*document);
        Ref<DocSerializeHelper> context = DocSerializeHelper::Create(document.get(), true);
        // Must be done before the read starts, or the nesting count would begin anew in this
        // document.
        if (auto* enclosing = DynamicCast<DocSerializeHelper>(outer))
            context->ContinueNestingOf(*enclosing);
        // Read into a separate object first: the document keeps its old content until the whole
        // read has succeeded.
        Ref<DocumentContent> content = DocumentContent::Create(document.get());
        Ref<MemoryInputStream> stream = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
        try {
            // Bytes left over count as failure too: if the content uses 96 of 100 bytes, the
            // result is null.
            if (!content->Read(*stream, *context) || stream->HasReadFailed() || stream->GetBytesRemaining() != 0)
                return nullptr;
        } catch (const EngineException&) {
            // Engine errors become the same null as a failed read; exceptions of other types pass
            // on to the caller.
            return nullptr;
        }
        document->m_pDocumentContent = content;
        return document;
    }

    RefPtr<Object> CreateDocument() const override { return EmbeddedDocument::Create(); }

    // Null when the original cannot be written or its bytes cannot be read back. Once the read has
    // succeeded, a mismatch while carrying lists or styles still returns the copy, with whatever
    // was carried up to then.
    RefPtr<Object> CopyDocument(Object& document) const override
    {
        std::vector<uint8_t> content;
        if (!WriteContent(document, content) || content.size() >= UINT32_MAX)
            return nullptr;
        // The copy has no holder while it is read: its paragraphs take the
        // kind of formatting the original's make (a word-processing text
        // box's keep their lists and page-only values).
        Ref<EmbeddedDocument> made = EmbeddedDocument::Create();
        auto* from = DynamicCast<EmbeddedDocument>(&document);
        // Set before ReadInto, because paragraph styles can be created during the read and
        // CreateParagraphStyle then looks at this value.
        if (from)
            made->SetParentTypeWhenOrphaned(from->ParentTypeMade());
        RefPtr<Object> copy = ReadInto(made, content, nullptr);
        auto* to = DynamicCast<EmbeddedDocument>(copy.get());
        if (from && to) {
            CarryParagraphLists(*from, *to);
            CarryNamedStyles(*from, *to);
        }
        return copy;
    }

    // Compares the written bytes first, then the lists, which the bytes do not hold in full.
    // Named-style links are not compared. A text that cannot be written equals nothing, not even
    // itself.
    bool SameDocument(Object& a, Object& b) const override
    {
        std::vector<uint8_t> first;
        std::vector<uint8_t> second;
        if (!WriteContent(a, first) || !WriteContent(b, second) || first != second)
            return false;
        auto* one = DynamicCast<EmbeddedDocument>(&a);
        auto* other = DynamicCast<EmbeddedDocument>(&b);
        if (!one || !other)
            return false;
        InternalCallsScope<DocumentBase> oneCalls(*one);
        InternalCallsScope<DocumentBase> otherCalls(*other);
        const std::vector<Paragraph1*> ones = one->GetParagraphsOfRange(0, one->GetGlyphLength());
        const std::vector<Paragraph1*> others = other->GetParagraphsOfRange(0, other->GetGlyphLength());
        if (ones.size() != others.size())
            return false;
        for (size_t i = 0; i < ones.size(); ++i)
            if (ListOf(*ones[i]) != ListOf(*others[i]))
                return false;
        return true;
    }

private:
    // The default value stands for a paragraph without a list record of its own. A record that
    // switches the list off has specified set and list false, and so differs from it.
    struct ParagraphList {
        bool specified = false;
        bool list = false;
        int32_t type = 0;
        bool operator==(const ParagraphList&) const = default;
    };
    // What the node form leaves out of a paragraph's own list.
    static ParagraphList ListOf(const Paragraph1& paragraph)
    {
        const ParagraphStyleBase* own = paragraph.GetParagraphStyle();
        const ListInfoBase* list = own ? own->GetListInfo_() : nullptr;
        if (!list || !list->HasBits(ListInfoBase::kListSpecified))
            return {};
        // The level's own list type wins; the type stored in the record counts only when the level
        // has no style.
        const ListLevelStyleBase* level = list->GetListLevelStyle_(own->GetListIndentLevel_());
        return { true, list->GetList_(), level ? level->GetListType() : list->GetStoredListStyle_() };
    }

    // The node form writes a slide list's record as its mask only: each
    // paragraph of the copy takes its original's list. The two hold the
    // same paragraphs in the same order; anything else carries nothing.
    static void CarryParagraphLists(EmbeddedDocument& from, EmbeddedDocument& to)
    {
        InternalCallsScope<DocumentBase> fromCalls(from);
        InternalCallsScope<DocumentBase> toCalls(to);
        const std::vector<Paragraph1*> originals = from.GetParagraphsOfRange(0, from.GetGlyphLength());
        const std::vector<Paragraph1*> copies = to.GetParagraphsOfRange(0, to.GetGlyphLength());
        // Paragraphs are paired by index, so with unequal counts a list could land on the wrong
        // paragraph.
        if (originals.size() != copies.size())
            return;
        for (size_t i = 0; i < originals.size(); ++i) {
            const ParagraphStyleBase* own = originals[i]->GetParagraphStyle();
            const ListInfoBase* list = own ? own->GetListInfo_() : nullptr;
            if (!list || !list->HasBits(ListInfoBase::kListSpecified))
                continue;
            ParagraphStyleBase* style = copies[i]->GetOrCreateParagraphStyle();
            ListInfoBase* target = style ? style->GetListInfoForWriting() : nullptr;
            // The exact class is compared, as a slide list's record and another kind do not hold
            // the same data; the copy then keeps what it read.
            if (!target || typeid(*target) != typeid(*list))
                continue;
            // Copy takes the owner too: the copy's stays its own style.
            Object* owner = target->GetOwner();
            list->Copy(*target);
            target->SetOwner(owner);
            // The list was changed behind the paragraph's back, so what it has cached from the old
            // one must go.
            copies[i]->DoClearCache();
        }
    }

    static void CarryStyleLinks(const FormatStyleBase* from, FormatStyleBase* to)
    {
        if (!from || !to)
            return;
        // Both links are replaced together, also by null, so the copy does not end up with one
        // link of its own and one from the original.
        to->SetNamedStyle(from->GetNamedStyle());
        to->SetParentNamedStyle(from->GetParentNamedStyle());
    }

    // The named styles a node's formatting inherits from are weak links the
    // node form leaves out: each paragraph and run of the copy takes its
    // original's, so the copy looks as the original. The two trees are
    // walked side by side; where they part (they never should), nothing
    // more is carried.
    static void CarryNamedStyles(EmbeddedDocument& from, EmbeddedDocument& to)
    {
        InternalCallsScope<DocumentBase> fromCalls(from);
        InternalCallsScope<DocumentBase> toCalls(to);
        DocumentContent* original = from.GetDocumentContent();
        DocumentContent* copied = to.GetDocumentContent();
        if (!original || !copied)
            return;
        // Pairs still to visit are kept on an explicit stack, so deep nesting does not use up the
        // call stack.
        std::vector<std::pair<BaseChildObject1*, BaseChildObject1*>> work { { original, copied } };
        while (!work.empty()) {
            auto [one, other] = work.back();
            work.pop_back();
            // A mismatch ends the whole walk, not just this branch; links carried before it stay.
            if (one->GetKind() != other->GetKind() || one->GetChildSlotCount() != other->GetChildSlotCount())
                return;
            if (one->IsParagraph()) {
                auto& paragraph = static_cast<Paragraph1&>(*one);
                auto& copy = static_cast<Paragraph1&>(*other);
                // A style is created on the copy only if the original has a link to carry, so
                // plain paragraphs do not gain empty styles. The same goes for the character style
                // and the mark's style below.
                if (const ParagraphStyleBase* own = paragraph.GetParagraphStyle(); own && own->GetParentNamedStyle())
                    CarryStyleLinks(own, copy.GetOrCreateParagraphStyle());
                if (const CharacterStyle* own = paragraph.GetCharacterStyle(); own && own->GetParentNamedStyle())
                    CarryStyleLinks(own, copy.GetOrCreateCharacterStyle());
                if (const CharacterStyle* mark = paragraph.GetInitialCharacterStyle();
                    mark && mark->GetParentNamedStyle())
                    CarryStyleLinks(mark, copy.GetOrCreateInitialCharacterStyle());
                copy.DoClearCache();
            } else if (auto* run = dynamic_cast<TextRunBase*>(one)) {
                const CharacterStyle* own = run->GetCharacterStyle();
                auto* copy = dynamic_cast<TextRunBase*>(other);
                if (own && own->GetParentNamedStyle() && copy)
                    CarryStyleLinks(own, copy->GetOrCreateCharacterStyle());
            }
            // Pushed from last to first, so that the first child is popped first: slots 2, 1, 0 go
            // in and 0, 1, 2 come out. With no children the unsigned counter stops at once.
            for (uint32_t i = one->GetChildSlotCount(); i-- > 0;) {
                BaseChildObject1* a = one->GetChildSlot(i);
                BaseChildObject1* b = other->GetChildSlot(i);
                // True when one slot is empty and the other filled; two empty slots match and are
                // passed over.
                if (!a != !b)
                    return;
                if (a)
                    work.emplace_back(a, b);
            }
        }
    }
};

void InstallEmbeddedTextNodeForm_()
{
    // A local static exists from the first call on, so the pointer installed below stays valid
    // after this function returns, even when called during static initialization.
    static const EmbeddedTextNodeForm form;
    EmbeddedTextForm::Install(&form);
}

} // namespace embedded_text_form

// Shape text has a binary form wherever documents of shape text exist.
[[maybe_unused]] const bool g_embeddedTextNodeFormInstalled
    = (embedded_text_form::InstallEmbeddedTextNodeForm_(), true);

EmbeddedDocument::EmbeddedDocument()
{
    m_pDocumentContent = DocumentContent::Create(this);
}

// The constructor makes content without a section; the section that text needs is added here.
// ReadInto later replaces this content as a whole with what it read.
Ref<EmbeddedDocument> EmbeddedDocument::Create()
{
    Ref<EmbeddedDocument> document = adoptRef(new EmbeddedDocument());
    document->GetDocumentContent()->NewSection_(BaseChildObject1::kAppend);
    return document;
}

// Finds the kind by making a paragraph style and looking at its class: 0 for word-processing
// formatting, 1 for any other. The style itself is thrown away.
int32_t EmbeddedDocument::ParentTypeMade()
{
    InternalCallsScope<DocumentBase> calls(*this);
    RefPtr<ParagraphStyleBase> kind = CreateParagraphStyle();
    return DynamicCast<DocumentParagraphStyle>(kind.get()) ? 0 : 1;
}

// Has to run while m_pEmbeddedText still names the holder, as the kind is worked out through it. A
// call from another holder changes nothing, and a value already recorded (0 or more) is kept.
void EmbeddedDocument::EmbeddedTextHolderLettingGo(KelmoDocumentObject* holder)
{
    // An editor may go on editing the text let go: its paragraphs keep
    // taking the kind of formatting they had under the holder.
    if (m_pEmbeddedText == holder && holder && m_lParentTypeWhenOrphaned < 0)
        m_lParentTypeWhenOrphaned = ParentTypeMade();
}

RefPtr<ParagraphStyleBase> EmbeddedDocument::CreateParagraphStyle()
{
    // The recorded kind counts only without a root document; under a holder that leads to one, the
    // base class decides again.
    if (m_lParentTypeWhenOrphaned == 0 && !GetRootDocument())
        return DocumentParagraphStyle::Create();
    return DocumentBase::CreateParagraphStyle();
}

// Finds the document around the shape: through the anchor of a floating item, from an inline item
// directly, or the host itself if it is a document. Null without a holder, for an unanchored
// floating item, and for a host of some other kind.
DocumentBase* EmbeddedDocument::GetRootDocument()
{
    if (!m_pEmbeddedText)
        return nullptr;
    Object* host = m_pEmbeddedText->GetRootParent();
    if (auto* floating = DynamicCast<FloatingItem>(host))
        return floating->GetObjectAnchor() ? floating->GetObjectAnchor()->GetRootDocument() : nullptr;
    if (auto* item = DynamicCast<InlineItem>(host))
        return item->GetRootDocument();
    return DynamicCast<DocumentBase>(host);
}

// A host that is no document can still supply theme fonts, so this may give a result where
// GetRootDocument gives null.
OfficeDocument* EmbeddedDocument::GetThemeFontsDocument()
{
    if (DocumentBase* root = GetRootDocument())
        return root;
    auto* host = m_pEmbeddedText ? dynamic_cast<KelmoObjectHost*>(m_pEmbeddedText->GetRootParent()) : nullptr;
    return host ? host->GetThemeFontsDocument() : nullptr;
}

String* EmbeddedDocument::GetThemeFontName(bool body, Object* part)
{
    RefPtr<String>& kept = body ? m_lastThemeBodyFont : m_lastThemeHeadingFont;
    OfficeDocument* root = GetThemeFontsDocument();
    // Text without a host answers with the last name found under one, which may be null if none
    // was ever asked for.
    if (!root)
        return kept.get();
    // The text's owner is its shape, the shape's (or its group's) the
    // page, whose theme (a slide's master) names the fonts: a few steps
    // up, bounded.
    KelmoObjectBase* up = m_pEmbeddedText;
    for (int step = 0; up && step < 64; ++step) {
        Object* next = up->GetRootParent();
        // A missing parent or one that is its own parent ends the climb with part at the last
        // object reached. For a shape in a group on a page, part becomes the group, then the page.
        if (!next || next == up)
            break;
        part = next;
        up = DynamicCast<KelmoObjectBase>(next);
    }
    String* name = body ? root->GetThemeBodyFontNameForParent_(part) : root->GetThemeHeadingFontNameForParent_(part);
    if (name)
        kept = name;
    return name;
}

// Passes the question outward, so text nested in shapes shares the holder of its outermost
// document. The test against this keeps a document that is its own root from calling itself
// without end.
OfficeDocument* EmbeddedDocument::GetInternalCallsHolder()
{
    DocumentBase* root = GetRootDocument();
    return root && root != this ? root->GetInternalCallsHolder() : this;
}

// ---- List groups of the text ----

namespace {

constexpr uint32_t kEmbeddedListLevels = 9;
constexpr double kEmbeddedListAlignedAt = 0.5;
// List types: a bullet; arabic numbers followed by a period.
constexpr int32_t kEmbeddedBulletListType = 2;
constexpr int32_t kEmbeddedNumberListType = 11;

// List style 1 means bullets; any other value is treated as numbers. For numbers the bullet
// character is cleared, so a level cloned from a bulleted one does not keep it.
void EmbeddedListLevelAs(ListLevelStyleBase& level, int32_t listStyle)
{
    level.SetListType(listStyle == 1 ? kEmbeddedBulletListType : kEmbeddedNumberListType);
    level.SetAlignedAt(kEmbeddedListAlignedAt);
    if (auto* text = DynamicCast<NonDocumentListLevelStyle>(&level)) {
        Ref<String> bullet = String::Create(u"\u2022");
        text->SetBulletChar(listStyle == 1 ? bullet.get() : nullptr);
    }
}

} // namespace

// Without a group of its own the text uses the shared ones. Otherwise the group itself serves if
// its first level already has the wanted style; if not, a clone is changed and kept, and the
// text's own group stays as it was.
ListLevelGroupBase* EmbeddedDocument::ListGroupOfStyle(int32_t listStyle)
{
    if (!m_pListGroup)
        return listStyle == 1 ? DocumentBase::GetBulletedListGroup() : DocumentBase::GetNumberedListGroup();
    RefPtr<ListLevelGroupBase>& variant = listStyle == 1 ? m_pBulletedVariant : m_pNumberedVariant;
    // Once made, a variant is handed out again without another look at m_pListGroup.
    if (variant)
        return variant.get();
    if (auto* text = DynamicCast<NonDocumentListLevelGroup>(m_pListGroup.get())) {
        NonDocumentParagraphStyle* first = text->GetParagraphStyleAt(0);
        if (first && first->GetListStyle() == listStyle)
            return m_pListGroup.get();
        Ref<NonDocumentListLevelGroup> made = text->Clone(this);
        for (uint32_t level = 0; level < kEmbeddedListLevels; ++level) {
            NonDocumentParagraphStyle* source = made->GetParagraphStyleAt(level);
            RefPtr<NonDocumentParagraphStyle> style
                = source ? DynamicCast<NonDocumentParagraphStyle>(source->Clone().get()) : nullptr;
            // A level that the clone lacks gets a new style, so all nine levels end up with the
            // wanted list type.
            if (!style)
                style = NonDocumentParagraphStyle::Create(this);
            style->SetListStyle_(listStyle);
            if (ListLevelStyleBase* levelStyle = style->GetListLevelStyleForWriting())
                EmbeddedListLevelAs(*levelStyle, listStyle);
            // Passed back unchanged: only the paragraph side of the level is replaced.
            CharacterStyle* characters = made->GetCharacterStyleAt(level);
            made->SetStylesAt(level, characters, style);
        }
        variant = made.get();
        return variant.get();
    }
    if (auto* document = DynamicCast<DocumentListLevelGroup>(m_pListGroup.get())) {
        DocumentListLevelStyle* first = document->GetListLevelStyleAt(0);
        if (first && first->GetListStyle() == listStyle)
            return m_pListGroup.get();
        // Same steps as above for a word-processing group, whose levels hold a list level style
        // directly instead of a paragraph and a character style.
        Ref<DocumentListLevelGroup> made = document->Clone(this);
        for (uint32_t level = 0; level < kEmbeddedListLevels; ++level) {
            DocumentListLevelStyle* source = made->GetListLevelStyleAt(level);
            RefPtr<ListLevelStyleBase> copy = source ? source->Clone() : nullptr;
            RefPtr<DocumentListLevelStyle> style = DynamicCast<DocumentListLevelStyle>(copy.get());
            if (!style)
                style = DocumentListLevelStyle::Create();
            EmbeddedListLevelAs(*style, listStyle);
            made->SetListLevelStyleAt(level, style);
        }
        variant = made.get();
        return variant.get();
    }
    // A group of neither kind cannot be converted here and serves for bullets and numbers alike.
    return m_pListGroup.get();
}

} // namespace kelmo
