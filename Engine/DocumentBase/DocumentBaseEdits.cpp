// DocumentBase: the public text edits, positions and the conversions of
// glyph offsets into the backings' offsets (the declarations' blocks in
// DocumentBase.h).

#include "Engine/DocumentBase/DocumentBase.h"

#include "Engine/Document/Undo/DocDeleteUndoActions.h"
#include "Engine/Document/Undo/DocInsertTextUndoAction.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentObjectContainer1.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Engine/DocumentBase/DocumentModifier.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Platform/Foundation/Bundle.h"

#include <algorithm>

namespace kelmo {

namespace {

// Opens a tethering scope for the duration and closes it with the step's
// name.
class TetherScope {
public:
    TetherScope(DocumentBase& document, std::u16string_view name) : m_document(document), m_name(name)
    {
        m_document.StartUndoTethering();
    }
    ~TetherScope()
    {
        Ref<String> name = Bundle::LocalizedString(m_name, u"Quv_Localizable");
        m_document.StopUndoTethering(name.get());
    }
    TetherScope(const TetherScope&) = delete;
    TetherScope& operator=(const TetherScope&) = delete;

private:
    DocumentBase& m_document;
    std::u16string_view m_name;
};

// A content root is never seen without a section holding a paragraph.
void EnsureParagraph(DocumentContent& content)
{
    if (content.GetChildSlotCount() == 0)
        content.NewSection_(BaseChildObject1::kAppend);
    if (auto* section = dynamic_cast<DocumentObjectContainer1*>(content.GetChildSlot(0)))
        section->EnsureHasAParagraph();
}

// The paragraph whose DOCX element holds the offset: text typed into a
// field's result goes into the element of the paragraph holding the field.
Paragraph1* BackedParagraphAt(BaseChildObject1& root, uint32_t offset)
{
    Paragraph1* paragraph = root.GetDOCXParagraphAtOffset(offset, 1);
    return paragraph ? paragraph : root.GetDOCXParagraphAtOffset(offset, 0);
}

// A note's text takes typing with a DOC backing or none: a package's
// notes are not written back yet.
bool TakesTextEdits(DocumentBase& document, DocumentContent& content, BaseChildObject1& story)
{
    return &story == &content || !story.IsKind(NodeKind::NoteContent) || !document.GetDOCXBackingModifier();
}

// The section and slot of a header or footer; false for any other story.
bool HeaderFooterSlot(DocumentContent& content, BaseChildObject1& story, uint32_t& index, uint32_t& slot)
{
    auto* section = dynamic_cast<Section1*>(story.GetParent());
    if (!story.IsKind(NodeKind::HeaderFooter) || !section)
        return false;
    for (uint32_t i = 0; i < content.GetChildSlotCount(); ++i) {
        if (content.GetChildSlot(i) != section)
            continue;
        for (int32_t s = 0; s < Section1::kSlotCount; ++s) {
            if (section->GetHeaderFooter(s) == &story) {
                index = i;
                slot = static_cast<uint32_t>(s);
                return true;
            }
        }
    }
    return false;
}

} // namespace

// ---- Public edits ----

bool DocumentBase::InsertText(DocumentPosition& position, std::u16string_view text)
{
    InternalCallsScope<DocumentBase> scope(*this);
    DocumentContent* content = GetDocumentContent();
    // The main story, a header or footer of its sections or a note's text.
    BaseChildObject1* story = content ? content->StoryOf(position) : nullptr;
    if (!story || !TakesTextEdits(*this, *content, *story))
        return false;
    DocumentContent::EditStoryScope inStory(*content, story);
    EnsureParagraph(*content);
    // A position past the end finds no paragraph and is refused below;
    // the content's length is not asked (after an edit it sums every
    // paragraph again).
    if (position.GetGlyphOffset() < 0)
        return false;
    if (!content->ValidateInsertTextArguments(position, text))
        return false;
    TetherScope step(*this, u"Insert Text");
    RefPtr<DocInsertTextUndoAction> action;
    if (GetUndoEnabled()) {
        action = DocInsertTextUndoAction::Create(this, position, text);
        RegisterUndoAction_(action.get());
    }
    std::vector<RefPtr<TextRun>> runs;
    int64_t before = position.GetGlyphOffset();
    content->DoInsertText(position, text, runs);
    if (action)
        action->SetTextRuns(std::move(runs));
    return position.GetGlyphOffset() > before;
}

bool DocumentBase::DeleteContent(DocumentPosition& start, DocumentPosition& end)
{
    InternalCallsScope<DocumentBase> scope(*this);
    DocumentContent* content = GetDocumentContent();
    // Both ends in one story, as for typing.
    BaseChildObject1* story = content ? content->StoryOf(start) : nullptr;
    if (!story || content->StoryOf(end) != story || !TakesTextEdits(*this, *content, *story))
        return false;
    DocumentContent::EditStoryScope inStory(*content, story);
    EnsureParagraph(*content);
    start.ClearCache();
    end.ClearCache();
    int64_t length = story->GetGlyphLength();
    if (start.GetGlyphOffset() < 0 || start.GetGlyphOffset() >= length - 1)
        return false;
    end.LimitToEndOfDocument();
    if (end.GetGlyphOffset() > length - 1)
        end.MoveTo(static_cast<uint32_t>(length - 1));
    if (!content->ValidateDeleteContentArguments(start, end))
        return false;
    TetherScope step(*this, u"Delete Content");
    uint32_t before = story->GetGlyphLength();
    content->DoDeleteContent(start, end);
    return story->GetGlyphLength() != before;
}

bool DocumentBase::ReplaceContent(DocumentPosition& start, DocumentPosition& end, std::u16string_view text)
{
    InternalCallsScope<DocumentBase> scope(*this);
    TetherScope step(*this, u"Replace Text");
    // The look of the first glyph replaced, for a paragraph the deletion
    // empties of its runs: the text typed there would take none.
    RefPtr<CharacterStyle> look;
    if (start.Compare(end) != 0) {
        TextRun* run = start.GetTextRunAtDocumentPosition();
        if (run && run->GetCharacterStyle()) {
            look = CharacterStyle::Create();
            look->CopyStyles(*run->GetCharacterStyle());
        }
    }
    bool deleted = start.Compare(end) == 0 || DeleteContent(start, end);
    if (!deleted)
        return false;
    // The end now stands where the deleted range began.
    Ref<DocumentPosition> at = start.Clone();
    Paragraph1* paragraph = start.GetParagraph();
    const bool emptied = look && paragraph && paragraph->GetObjectCount() == 0;
    if (text.empty() || !InsertText(*at, text))
        return text.empty();
    if (emptied)
        SetTextStyleAt(start, *at, *look, false);
    return true;
}

// ---- Positions and offsets ----

RefPtr<DocumentPosition> DocumentBase::GetOffsetPosition(uint32_t offset)
{
    DocumentContent* content = GetDocumentContent();
    if (!content)
        return nullptr;
    return DocumentPosition::Create(content, static_cast<int32_t>(std::min<uint32_t>(offset, INT32_MAX)));
}

RefPtr<DocumentPosition> DocumentBase::GetStartPosition()
{
    return GetOffsetPosition(0);
}

RefPtr<DocumentPosition> DocumentBase::GetEndPosition()
{
    uint32_t length = GetGlyphLength();
    return GetOffsetPosition(length ? length - 1 : 0);
}

uint32_t DocumentBase::GetGlyphLength()
{
    DocumentContent* content = GetDocumentContent();
    return content ? content->GetGlyphLength() : 0;
}

BaseChildObject1* DocumentBase::GetSectionAtOffset(uint32_t offset)
{
    DocumentContent* content = GetDocumentContent();
    if (!content)
        return nullptr;
    uint64_t end = 0;
    for (uint32_t i = 0; i < content->GetChildSlotCount(); ++i) {
        BaseChildObject1* section = content->GetChildSlot(i);
        if (!section)
            continue;
        end += section->GetGlyphLength();
        if (end > offset)
            return section;
    }
    return nullptr;
}

uint32_t DocumentBase::ConvertGlyphOffsetToDOCOffset(uint32_t offset, BaseChildObject1* afterObject, bool skip)
{
    DocumentContent* content = GetDocumentContent();
    if (!content)
        return kNoDOCPlace;
    if (BaseChildObject1* story = content->GetEditStory())
        return ConvertStoryOffsetToDOCOffset(*story, offset);
    Ref<DocumentPosition> position
        = DocumentPosition::Create(content, static_cast<int32_t>(std::min<uint32_t>(offset, INT32_MAX)));
    position->SetAfterParagraphObject(dynamic_cast<ParagraphObject*>(afterObject));
    position->SetSkipZeroLengthObjects(skip);
    return ConvertPositionToDOCOffset(*position);
}

uint32_t DocumentBase::ConvertStoryOffsetToDOCOffset(BaseChildObject1& story, uint32_t offset)
{
    return StoryOffsetToDOCOffset(story, offset, true);
}

uint32_t DocumentBase::StoryOffsetToDOCOffset(BaseChildObject1& story, uint32_t offset, bool boundary)
{
    if (offset >= story.GetGlyphLength())
        return kNoDOCPlace;
    const uint32_t start = StoryStartDOCOffset(story);
    if (start == kNoDOCPlace)
        return kNoDOCPlace;
    // Counted by the story's own lengths: the cps of its nodes are the
    // file's, which moves the story as the others change.
    const uint64_t cp = static_cast<uint64_t>(start)
        + (boundary ? story.GlyphBoundaryToDOCOffsetRelative(offset) : story.GlyphOffsetToDOCOffsetRelative(offset));
    return cp < kNoDOCPlace ? static_cast<uint32_t>(cp) : kNoDOCPlace;
}

uint32_t DocumentBase::ConvertStoryNodeToDOCOffset(BaseChildObject1& node)
{
    BaseChildObject1* story = node.GetTopLevelParent_();
    if (!story || story == GetDocumentContent()
        || !(story->IsKind(NodeKind::HeaderFooter) || story->IsKind(NodeKind::NoteContent)))
        return kNoDOCPlace;
    const uint32_t start = StoryStartDOCOffset(*story);
    const uint32_t at = node.GetDOCOffset(), from = story->GetDOCOffset();
    if (start == kNoDOCPlace || at < from || at - from >= story->GetDOCLength())
        return kNoDOCPlace;
    const uint64_t cp = static_cast<uint64_t>(start) + (at - from);
    return cp < kNoDOCPlace ? static_cast<uint32_t>(cp) : kNoDOCPlace;
}

uint32_t DocumentBase::StoryStartDOCOffset(BaseChildObject1& story)
{
    DocumentContent* content = GetDocumentContent();
    DocumentDOCBacking* doc = m_pDOCDocument.get();
    if (!content || !doc)
        return kNoDOCPlace;
    uint32_t start = DocumentDOCBacking::kNoStory;
    uint32_t end = 0;
    uint32_t section = 0, slot = 0;
    if (HeaderFooterSlot(*content, story, section, slot)) {
        start = doc->GetHeaderFooterStart(section, slot, &end);
    } else if (auto* note = dynamic_cast<FootEndNote*>(story.GetParent());
               note && story.IsKind(NodeKind::NoteContent)) {
        // The note is found by its reference mark: notes made or deleted
        // since the file was read renumber the rest.
        if (note->GetTopLevelParent_() == content)
            start = doc->GetNoteStart(note->GetDOCOffset(), note->IsEndnote(), &end);
    }
    // The story's nodes must count every character of its range (a header
    // read without its closing mark one less): a story whose characters
    // the model does not all hold has no place to count in.
    const uint32_t length = story.GetDOCLength();
    if (start == DocumentDOCBacking::kNoStory || end < start || (length != end - start && length + 1 != end - start))
        return kNoDOCPlace;
    return start;
}

std::vector<std::pair<uint32_t, uint32_t>> DocumentBase::ConvertGlyphRangeToDOCSpans(uint32_t start, uint32_t end)
{
    std::vector<std::pair<uint32_t, uint32_t>> spans;
    DocumentContent* content = GetDocumentContent();
    if (!content || end <= start)
        return spans;
    BaseChildObject1* story = content->GetEditStory();
    BaseChildObject1& root = story ? *story : *content;
    // The first glyph's own cp, the cp just after the last glyph.
    auto place = [&](uint32_t offset, bool boundary) {
        if (story)
            return StoryOffsetToDOCOffset(*story, offset, boundary);
        if (!m_pDOCDocument || offset > content->GetGlyphLength())
            return kNoDOCPlace;
        const uint64_t cp = static_cast<uint64_t>(content->GetDOCOffset())
            + (boundary ? content->GlyphBoundaryToDOCOffsetRelative(offset)
                        : content->GlyphOffsetToDOCOffsetRelative(offset));
        return cp < kNoDOCPlace ? static_cast<uint32_t>(cp) : kNoDOCPlace;
    };
    // Characters without glyphs strictly inside the range stay (the model
    // keeps their nodes): found as the leaves of no glyphs but some cps.
    std::vector<uint32_t> inside;
    // A field the range takes whole goes with its marks: its cps where the
    // range starts or ends at its glyphs' edge.
    uint32_t wholeFrom = kNoDOCPlace;
    uint32_t wholeTo = 0;
    std::vector<BaseChildObject1*> work { &root };
    while (!work.empty()) {
        BaseChildObject1* node = work.back();
        work.pop_back();
        for (uint32_t i = 0; i < node->GetObjectCount(); ++i) {
            BaseChildObject1* child = node->GetObjectEx(i);
            if (!child)
                continue;
            const uint64_t a = child->GetGlyphOffset();
            const uint64_t l = child->GetGlyphLength();
            if (a >= end)
                break;
            if (a + l <= start)
                continue;
            if (child->IsKind(NodeKind::Field) && l && a >= start && a + l <= end) {
                const uint64_t at = story ? ConvertStoryNodeToDOCOffset(*child) : child->GetDOCOffset();
                if (at != kNoDOCPlace) {
                    if (a == start)
                        wholeFrom = std::min<uint32_t>(wholeFrom, static_cast<uint32_t>(at));
                    if (a + l == end && at + child->GetDOCLength() < kNoDOCPlace)
                        wholeTo = std::max<uint32_t>(wholeTo, static_cast<uint32_t>(at + child->GetDOCLength()));
                }
                continue;
            }
            // A note's text counts in its own story.
            if (child->GetObjectCount() && !child->IsKind(NodeKind::FootEndNote))
                work.push_back(child);
            else if (l == 0 && a > start && child->GetDOCLength())
                inside.push_back(static_cast<uint32_t>(a));
        }
    }
    std::sort(inside.begin(), inside.end());
    inside.erase(std::unique(inside.begin(), inside.end()), inside.end());
    uint32_t from = place(start, false);
    if (from != kNoDOCPlace)
        from = std::min(from, wholeFrom);
    for (uint32_t at : inside) {
        const uint32_t before = place(at, true);
        const uint32_t after = place(at, false);
        if (from == kNoDOCPlace || before == kNoDOCPlace || after == kNoDOCPlace || before < from || after < before)
            return {};
        if (before > from)
            spans.push_back({ from, before - from });
        from = after;
    }
    uint32_t to = place(end, true);
    if (to != kNoDOCPlace)
        to = std::max(to, wholeTo);
    if (from == kNoDOCPlace || to == kNoDOCPlace || to < from)
        return {};
    if (to > from)
        spans.push_back({ from, to - from });
    if (spans.empty())
        spans.push_back({ from, 0 });
    return spans;
}

uint32_t DocumentBase::ConvertPositionToDOCOffset(const DocumentPosition& position)
{
    DocumentContent* content = GetDocumentContent();
    if (!content || position.GetGlyphOffset() < 0)
        return kNoDOCPlace;
    if (BaseChildObject1* top = position.GetTopLevelParent(); top && top != content)
        return content->StoryOf(position) == top ? ConvertStoryOffsetToDOCOffset(
                   *top, static_cast<uint32_t>(std::min<int64_t>(position.GetGlyphOffset(), UINT32_MAX)))
                                                 : kNoDOCPlace;
    if (position.GetTopLevelParent() != content)
        return kNoDOCPlace;
    uint32_t offset = static_cast<uint32_t>(std::min<int64_t>(position.GetGlyphOffset(), UINT32_MAX));
    BaseChildObject1* afterObject = position.GetAfterParagraphObject();
    bool skip = position.SkipZeroLengthObjects();
    BaseChildObject1* object
        = skip && !afterObject ? position.GetNonHiddenParagraphObject() : position.GetParagraphObject();
    // Inside an object; at its start the paragraph's walk finds the
    // characters without glyphs before it.
    if (object && object->GetGlyphLength() != 0 && offset > object->GetGlyphOffset())
        return object->GetDOCOffset() + object->GlyphBoundaryToDOCOffsetRelative(offset - object->GetGlyphOffset());
    auto atOwnMark = [offset](BaseChildObject1& node) {
        return static_cast<uint64_t>(node.GetGlyphOffset()) + node.GetGlyphLength()
            == static_cast<uint64_t>(offset) + 1;
    };
    if (Paragraph1* paragraph = position.GetParagraphEx(false, true))
        return paragraph->GetDOCOffset()
            + paragraph->GlyphBoundaryToDOCOffsetRelative(offset - paragraph->GetGlyphOffset());
    if (Table1* table = position.GetTable_(1)) {
        BaseChildObject1* node = table->GetBaseChildObjectAtOffsetEx(offset, nullptr, 1);
        if (node && atOwnMark(*node))
            return node->GetDOCOffset() + node->GetDOCLength() - 1;
        // Inside a table but at no mark: no place (not cp 0).
        return kNoDOCPlace;
    }
    if (BaseChildObject1* section = GetSectionAtOffset(offset)) {
        if (atOwnMark(*section))
            return section->GetDOCOffset() + section->GetDOCLength() - 1;
        return section->GetDOCOffset() + (offset - section->GetGlyphOffset());
    }
    if (offset == content->GetGlyphLength())
        return content->GetDOCOffset() + content->GetDOCLength();
    return kNoDOCPlace;
}

uint32_t DocumentBase::ConvertGlyphOffsetToDOCXOffset(uint32_t offset, RefPtr<Object>& element)
{
    element = nullptr;
    DocumentContent* content = GetDocumentContent();
    if (!content)
        return kNoDOCXPlace;
    if (BaseChildObject1* story = content->GetEditStory()) {
        // An edit in a header or footer counts in its own stream.
        Paragraph1* inStory = BackedParagraphAt(*story, offset);
        if (!inStory)
            return kNoDOCXPlace;
        element = inStory->GetDOCXDocumentObject();
        return offset - inStory->GetGlyphOffset();
    }
    Paragraph1* paragraph = content->GetParagraphAtOffsetEx(offset, true, 1);
    if (!paragraph)
        paragraph = content->GetParagraphAtOffsetEx(offset, true, 0);
    if (!paragraph) {
        // A section's break maps to the end of its properties paragraph.
        auto* section = dynamic_cast<Section1*>(GetSectionAtOffset(offset));
        auto* modifier = DynamicCast<DocumentModifier>(m_pOfficeDocumentModifier.get());
        if (!section || !modifier || section->GetGlyphOffsetAfterObject() != static_cast<uint64_t>(offset) + 1)
            return kNoDOCXPlace;
        Object* properties = section->GetDOCXParagraph();
        if (!properties)
            return kNoDOCXPlace;
        element = properties;
        return modifier->GetParagraphGlyphLength(properties);
    }
    paragraph = BackedParagraphAt(*content, offset);
    if (!paragraph)
        return kNoDOCXPlace;
    element = paragraph->GetDOCXDocumentObject();
    return offset - paragraph->GetGlyphOffset();
}

} // namespace kelmo
