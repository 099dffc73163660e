// DocumentContent: the model and backing sides of the formatting and
// structure edits (the declarations' block in DocumentContent.h).

#include "Engine/Document/DocumentContent.h"

#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Tree/CopyParams.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Lists/DocumentListInfo.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Lists/ListLevelGroup.h"
#include "Engine/Document/Tree/NoteContent.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/ParagraphObject.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Styles/TabInfo.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Engine/DocumentBase/DocumentModifier.h"

#include <algorithm>

namespace kelmo {

namespace {

// The DOCX paragraph element at a glyph offset and the offset inside it.
Object* FormatDOCXPlace(DocumentContent& content, uint32_t offset, uint32_t* inside)
{
    DocumentBase* document = content.GetDocument();
    RefPtr<Object> element;
    uint32_t at = document ? document->ConvertGlyphOffsetToDOCXOffset(offset, element) : DocumentBase::kNoDOCXPlace;
    *inside = at == DocumentBase::kNoDOCXPlace ? 0 : at;
    return at == DocumentBase::kNoDOCXPlace ? nullptr : element.get();
}

// The child of the paragraph that starts at or after the offset: where a
// one-glyph object goes; the count when none does.
uint32_t FormatChildIndexAt(Paragraph1& paragraph, uint32_t offset)
{
    for (uint32_t i = 0; i < paragraph.GetChildSlotCount(); ++i) {
        BaseChildObject1* child = paragraph.GetChildSlot(i);
        if (child && child->GetGlyphOffset() >= offset)
            return i;
    }
    return paragraph.GetChildSlotCount();
}

int32_t PointsToTwentieths16(double points)
{
    return InchesToTwips16(points / 72.0);
}

} // namespace

// ---- Paragraph styles ----

ParagraphFieldWrites DocumentContent::ParagraphStyleFieldWrites(const ParagraphStyleBase* style, bool replace)
{
    ParagraphFieldWrites writes;
    using W = ParagraphFieldWrite;
    auto add
        = [&writes](W::Field field, bool clear, int32_t value = 0, double number = 0, const Object* object = nullptr) {
              writes.push_back({ field, clear, value, number, object });
          };
    uint16_t mask = style ? style->GetMask() : 0;
    // List membership and level.
    if (ListInfoBase* info = style ? style->GetListInfo_() : nullptr) {
        if (replace || info->HasBits(ListInfoBase::kListSpecified)) {
            if (style->IsList())
                add(W::kList, false, style->GetListStyle(), 0, info);
            else
                add(W::kNoList, false);
        }
    } else if (replace) {
        // A style put back whole that was in no list takes the paragraph out
        // of the one an edit put it in (its named style stays).
        add(W::kNoList, true);
    }
    if (mask & ParagraphStyleBase::kListIndent)
        add(W::kLevel, false, static_cast<int32_t>(style->GetListIndentLevel_()));
    else if (replace && style && style->IsList())
        // A list style put back whole without a level of its own is at the
        // list's first level (an undone indent leaves no deeper level).
        add(W::kLevel, false, static_cast<int32_t>(style->GetListIndentLevel()));
    // Alignment.
    if ((mask & ParagraphStyleBase::kAlignment) || replace) {
        int32_t alignment = 0;
        // A style put back whole that had no alignment of its own leaves
        // none (an undone alignment is not written as left).
        if (replace && !(mask & ParagraphStyleBase::kAlignment))
            add(W::kAlignment, true);
        else if (replace)
            add(W::kAlignment, false, style->GetAlignment_());
        else if (style && style->GetAlignment(&alignment))
            add(W::kAlignment, false, alignment);
    }
    // Margins and spacing: own values only.
    MarginInfo* margins
        = style && (replace || (mask & ParagraphStyleBase::kMarginInfo)) ? style->GetMarginInfo_() : nullptr;
    uint16_t marginMask = margins ? margins->GetMask() : 0;
    if (marginMask & MarginInfo::kLeftCleared)
        add(W::kLeftMargin, true);
    else if (marginMask & MarginInfo::kLeft)
        add(W::kLeftMargin, false, InchesToTwips16(margins->GetLeftMargin_()));
    else if (replace)
        add(W::kLeftMargin, true);
    struct Side {
        W::Field field;
        uint16_t bit;
        double (MarginInfo::*get)() const;
    };
    for (const Side& side : { Side { W::kRightMargin, MarginInfo::kRight, &MarginInfo::GetRightMargin_ },
             Side { W::kSpaceAbove, MarginInfo::kTop, &MarginInfo::GetTopMargin_ },
             Side { W::kSpaceBelow, MarginInfo::kBottom, &MarginInfo::GetBottomMargin_ } }) {
        if (marginMask & side.bit)
            add(side.field, false, InchesToTwips16((margins->*side.get)()));
        else if (replace)
            add(side.field, true);
    }
    // First-line indent.
    double firstLine = 0;
    if (mask & ParagraphStyleBase::kFirstLineOffset) {
        if (replace)
            add(W::kFirstLineIndent, false, InchesToTwips16(style->GetFirstLineOffset_()));
        else if (style->GetFirstLineOffset(&firstLine))
            add(W::kFirstLineIndent, false, InchesToTwips16(firstLine));
    } else if (replace) {
        add(W::kFirstLineIndent, true);
    }
    // Line spacing: no spacing is single.
    if (replace && !(mask & ParagraphStyleBase::kLineSpacing)) {
        // Put back without spacing of its own: the named style's again, not
        // an explicit single spacing.
        add(W::kLineSpacing, true);
    } else if (mask & ParagraphStyleBase::kLineSpacing) {
        LineSpacing* spacing = style ? (replace ? style->GetLineSpacing() : style->GetLineSpacing_()) : nullptr;
        if (!spacing)
            add(W::kLineSpacing, false, 0, 1.0);
        else if (spacing->GetLineSpacingType() == 0)
            add(W::kLineSpacing, false, 0, spacing->GetMultipler_());
        else
            add(W::kLineSpacing, false, spacing->GetLineSpacingType(), PointsToTwentieths16(spacing->GetPointSize()));
    }
    // Same-style spacing.
    auto* documentStyle = dynamic_cast<const DocumentParagraphStyle*>(style);
    bool flag = false;
    if (documentStyle && (documentStyle->GetDocMask() & DocumentParagraphStyleBase::kNoSpaceWhenAdjacentSameStyle)) {
        documentStyle->GetFlag_(DocumentParagraphStyleBase::kNoSpaceWhenAdjacentSameStyle, &flag);
        add(W::kNoSpaceSameStyle, false, flag ? 1 : 0);
    } else if (replace && (documentStyle || !style)) {
        add(W::kNoSpaceSameStyle, true);
    }
    // Tab stops.
    if (replace || (mask & ParagraphStyleBase::kTabInfo))
        add(W::kTabStops, false, 0, 0, style ? style->GetTabInfo_() : nullptr);
    // Shading, only where the style names one (a replace keeps the file's).
    if (documentStyle && (documentStyle->GetDocMask() & DocumentParagraphStyleBase::kBackgroundShading)) {
        const DocumentShading* shading = documentStyle->GetBackgroundShading_();
        add(W::kShading, shading == nullptr, 0, 0, shading);
    }
    return writes;
}

void DocumentContent::ApplyLowLevelParagraphStyle(
    const ParagraphStyleBase* style, Paragraph1& first, Paragraph1& last, bool replace)
{
    DocumentDOCBacking* doc = GetDOCBacking();
    DocumentModifier* modifier = doc ? nullptr : GetDOCXModifier();
    if (!doc && !modifier)
        return;
    ParagraphFieldWrites writes = ParagraphStyleFieldWrites(style, replace);
    if (writes.empty())
        return;
    if (doc) {
        uint32_t cp = first.GetDOCOffset();
        uint64_t end = static_cast<uint64_t>(last.GetDOCOffset()) + last.GetDOCLength();
        doc->WriteParagraphFields(cp, end > cp ? Saturate(end - cp) : 0, writes);
        return;
    }
    if (first.GetDOCXDocumentObject())
        modifier->WriteParagraphFields(first.GetDOCXDocumentObject(), last.GetDOCXDocumentObject(), true, writes);
}

void DocumentContent::ApplyLowLevelParagraphList(Paragraph1& first, Paragraph1& last)
{
    DocumentDOCBacking* doc = GetDOCBacking();
    DocumentModifier* modifier = doc ? nullptr : GetDOCXModifier();
    ParagraphStyleBase* own = first.GetParagraphStyle();
    ListInfoBase* info = own ? own->GetListInfo_() : nullptr;
    if (!info)
        return;
    ParagraphFieldWrites writes { { ParagraphFieldWrite::kList, false, own->GetListStyle(), 0, info } };
    // The records take the list by the group the paragraphs now share.
    if (doc) {
        uint32_t cp = first.GetDOCOffset();
        uint64_t end = static_cast<uint64_t>(last.GetDOCOffset()) + last.GetDOCLength();
        doc->WriteParagraphFields(cp, end > cp ? Saturate(end - cp) : 0, writes);
        return;
    }
    if (!modifier || !first.GetDOCXDocumentObject())
        return;
    modifier->WriteParagraphFields(first.GetDOCXDocumentObject(), last.GetDOCXDocumentObject(), true, writes);
}

void DocumentContent::LookForExistingList(ParagraphStyleBase& style)
{
    auto* info = dynamic_cast<DocumentListInfo*>(style.GetListInfo_());
    if (!info || !info->GetList_())
        return;
    info->GiveSharedListLevelGroup();
    DocumentListLevelGroup* group = info->GetListLevelGroup_();
    auto* document = dynamic_cast<Document1*>(GetRootDocument());
    if (!group || !document || group->GetLowLevelDocumentList())
        return;
    const auto& groups = document->GetListLevelGroups();
    if (std::any_of(groups.begin(), groups.end(), [group](const auto& listed) { return listed.get() == group; }))
        return;
    DocumentListLevelGroup* match = nullptr;
    for (const Ref<DocumentListLevelGroup>& listed : document->GetListLevelGroups()) {
        // Without a backing that makes lists, no group is ever bound.
        bool bound = listed->GetLowLevelDocumentList() || !document->MakeLowLevelList;
        if (listed.get() != group && !listed->IsTemplate() && bound && listed->Match(*group)) {
            match = listed.get();
            break;
        }
    }
    // An equal list of the document is joined: one numbering, one backing
    // list.
    if (match && group->IsTemplate()) {
        info->SetListLevelGroup_(match, true);
        return;
    }
    // A shared default group is never bound itself: the document gets its
    // own clone.
    // The document owns the groups of its list: paragraphs share them, and
    // a copy of a paragraph's style refers to the same one.
    if (group->IsTemplate()) {
        Ref<DocumentListLevelGroup> clone = group->Clone(document);
        info->SetListLevelGroup_(clone.get(), true);
        group = clone.get();
    }
    if (match)
        group->SetLowLevelDocumentList(match->GetLowLevelDocumentList());
    else
        document->AddListLevelGroup(*group);
}

void DocumentContent::LowLevelModifyParagraphInitialCharacterStyle(
    Paragraph1& paragraph, const CharacterStyle* style, bool replace)
{
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        if (paragraph.HasEndMarker() && paragraph.GetDOCLength())
            doc->ModifyCharacterStyle(paragraph.GetDOCOffset() + paragraph.GetDOCLength() - 1, 1, style, replace);
        return;
    }
    if (DocumentModifier* modifier = GetDOCXModifier(); modifier && paragraph.GetDOCXDocumentObject())
        modifier->SetParagraphInitialCharacterStyle(paragraph.GetDOCXDocumentObject(), style, replace);
}

// ---- Sections ----

std::vector<Section1*> DocumentContent::GetSectionsOfRange(uint32_t start, uint32_t end)
{
    std::vector<Section1*> sections;
    DocumentBase* document = GetDocument();
    auto* first = document ? dynamic_cast<Section1*>(document->GetSectionAtOffset(start)) : nullptr;
    if (!first)
        return sections;
    auto* last = end > start ? dynamic_cast<Section1*>(document->GetSectionAtOffset(end)) : first;
    for (Section1* section = first; section; section = section->GetNextSection()) {
        if (section != first && section == last && section->GetGlyphOffset() == end)
            break;
        sections.push_back(section);
        if (section == last)
            break;
    }
    return sections;
}

void DocumentContent::DoSetSectionColumns(uint32_t start, uint32_t end, uint32_t count)
{
    std::vector<Section1*> sections = GetSectionsOfRange(start, end);
    for (Section1* section : sections)
        section->SetColumnCount_(count);
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        DocumentBase* document = GetDocument();
        doc->SetSectionColumns(document->ConvertGlyphOffsetToDOCOffset(start, nullptr, false),
            document->ConvertGlyphOffsetToDOCOffset(end, nullptr, false), count);
    } else if (DocumentModifier* modifier = GetDOCXModifier()) {
        Paragraph1* p = GetParagraphAtOffsetEx(start, false, 1);
        Paragraph1* q = GetParagraphAtOffsetEx(end, false, 1);
        bool includeLast = p == q || (q && q->GetGlyphOffset() != end);
        if (p && p->GetDOCXDocumentObject())
            modifier->SetSectionColumns(
                p->GetDOCXDocumentObject(), q ? q->GetDOCXDocumentObject() : nullptr, includeLast, count);
    }
    SetDirty(true, false);
}

Section1* DocumentContent::DoAddSectionBreak(DocumentPosition& position, int32_t breakType)
{
    position.ClearCache();
    auto* section = dynamic_cast<Section1*>(position.GetSection());
    Paragraph1* paragraph = position.GetParagraphEx(false, true);
    // Only between paragraphs of the body: never inside a table.
    if (!section || section->GetParent() != this || !paragraph || paragraph->GetParent() != section)
        return nullptr;
    uint32_t offset = static_cast<uint32_t>(position.GetGlyphOffset());
    static const char* const kNames[] = { "continuous", "nextColumn", "nextPage", "evenPage", "oddPage" };
    bool known = breakType >= 0 && breakType <= 4;
    RefPtr<Object> element;
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        doc->AddSectionBreak(position.GetDOCOffset(), known ? breakType : 0);
    } else if (DocumentModifier* modifier = GetDOCXModifier(); modifier && paragraph->GetDOCXDocumentObject()) {
        element = modifier->AddSectionBreak(
            paragraph->GetDOCXDocumentObject(), offset - paragraph->GetGlyphOffset(), kNames[known ? breakType : 0]);
    }
    // The model: a mark at the position, whose paragraph before it then
    // ends the section with the break in the mark's place.
    bool lastOfSection = section->GetLastObject() == paragraph;
    Paragraph1* made = HighLevelCreateParagraph(position);
    if (!made)
        return nullptr;
    bool before = made->GetGlyphOffset() > paragraph->GetGlyphOffset();
    Paragraph1* ender = before ? paragraph : made;
    Paragraph1* opener = before ? made : paragraph;
    ender->SetHasEndMarker_(false);
    if (!before && !lastOfSection)
        paragraph->SetHasEndMarker_(true);
    int32_t index = GetObjectIndex(section);
    Section1* next = NewSection_(static_cast<uint32_t>(index + 1));
    section->CopySectionFields_(*next);
    // In a DOC the break is a character of its own: the section ending
    // with it is one CP longer than its paragraphs.
    if (GetDOCBacking())
        section->SetBreakIsParagraphMark(false);
    next->SetBreakType_(known ? breakType : 0);
    int32_t from = section->GetObjectIndex(opener);
    if (from >= 0) {
        uint32_t moved = 0;
        while (section->GetChildSlotCount() > static_cast<uint32_t>(from)) {
            section->MoveObject(
                section->GetChildSlot(static_cast<uint32_t>(from)), static_cast<uint32_t>(from), next, moved);
            ++moved;
        }
    }
    section->CloneHeaderFooters_(*next, [](HeaderFooter1& container) -> RefPtr<HeaderFooter1> {
        Ref<CopyParams> whole = CopyParams::Create();
        whole->m_bCopySubObjects = true;
        RefPtr<BaseChildObject1> copy = container.Clone(whole.get());
        if (!copy || !copy->IsKind(NodeKind::HeaderFooter))
            return nullptr;
        return RefPtr<HeaderFooter1>(static_cast<HeaderFooter1*>(copy.get()));
    });
    // Re-binding: the new section carries the split section's properties
    // paragraph; the split one is now carried by its last paragraph's.
    if (element) {
        next->SetDOCXParagraph(section->GetDOCXParagraph());
        if (before) {
            section->SetDOCXParagraph(paragraph->GetDOCXDocumentObject());
            made->SetDOCXDocumentObject(element.get());
        } else {
            section->SetDOCXParagraph(paragraph->GetDOCXDocumentObject());
            made->SetDOCXDocumentObject(paragraph->GetDOCXDocumentObject());
            paragraph->SetDOCXDocumentObject(element.get());
        }
    }
    ClearCache();
    BookmarksGlyphsInserted(offset, 1);
    position.ClearCache();
    position.MoveTo(offset + 1);
    SetDirty(true, false);
    return next;
}

bool DocumentContent::DoAddBreak(DocumentPosition& position, bool column)
{
    position.ClearCache();
    Paragraph1* paragraph = SplitTextRun(position);
    if (!paragraph)
        return false;
    uint32_t offset = static_cast<uint32_t>(position.GetGlyphOffset());
    uint32_t inside = offset - paragraph->GetGlyphOffset();
    uint32_t cp = paragraph->GetDOCOffset() + paragraph->GlyphOffsetToDOCOffsetRelative(inside);
    uint32_t index = FormatChildIndexAt(*paragraph, offset);
    if (column)
        paragraph->NewColumnBreak(index);
    else
        paragraph->NewPageBreak(index);
    paragraph->DoClearCache();
    paragraph->ContentLengthChanged(offset, 1, false, true);
    ClearCache();
    BookmarksGlyphsInserted(offset, 1);
    // Both at the position's own DOC place: hidden text before it counts.
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        doc->InsertText(cp, column ? std::u16string_view(u"\x0e", 1) : std::u16string_view(u"\x0c", 1));
    } else if (DocumentModifier* modifier = GetDOCXModifier(); modifier && paragraph->GetDOCXDocumentObject()) {
        if (column)
            modifier->AddColumnBreak(paragraph->GetDOCXDocumentObject(), inside);
        else
            modifier->AddPageBreak(paragraph->GetDOCXDocumentObject(), inside);
    }
    SetDirty(true, false);
    return true;
}

// ---- Notes ----

FootEndNote* DocumentContent::DoAddNote(DocumentPosition& position, std::u16string_view text, bool endnote)
{
    position.ClearCache();
    Paragraph1* paragraph = SplitTextRun(position);
    if (!paragraph)
        return nullptr;
    uint32_t offset = static_cast<uint32_t>(position.GetGlyphOffset());
    uint32_t inside = offset - paragraph->GetGlyphOffset();
    uint32_t cp = paragraph->GetDOCOffset() + paragraph->GlyphOffsetToDOCOffsetRelative(inside);
    Ref<FootEndNote> note = FootEndNote::Create(endnote);
    // A DOC's note story follows its mark with a space before the text, a
    // glyph of the note as read back: the note shows it from the start, so
    // that its offsets are the story's.
    Ref<String> content = GetDOCBacking() ? String::Create(u" " + std::u16string(text)) : String::Create(text);
    note->SetText_(*content);
    paragraph->AddObject_(note.get(), FormatChildIndexAt(*paragraph, offset));
    paragraph->DoClearCache();
    paragraph->ContentLengthChanged(offset, 1, false, true);
    ClearCache();
    BookmarksGlyphsInserted(offset, 1);
    ReorderFootEndNotes();
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        if (endnote)
            doc->AddEndnote(cp, text);
        else
            doc->AddFootnote(cp, text);
    } else if (DocumentModifier* modifier = GetDOCXModifier()) {
        uint32_t at = 0;
        if (Object* element = FormatDOCXPlace(*this, offset, &at)) {
            std::vector<RefPtr<Object>> elements;
            RefPtr<Object> entry = modifier->AddNote(element, at, text, endnote, elements);
            // The note's content binds to the entry just made, paragraph by
            // paragraph, so typing into it reaches the part at once.
            NoteContent* own = note->GetNoteContent(false);
            if (entry && own && elements.size() == own->GetChildSlotCount()) {
                own->m_pDOCXDocumentObjectContainer_ = entry;
                for (uint32_t i = 0; i < own->GetChildSlotCount(); ++i) {
                    if (auto* paragraph = dynamic_cast<Paragraph1*>(own->GetChildSlot(i)))
                        paragraph->SetDOCXDocumentObject(elements[i].get());
                }
            }
        }
        // The package's new entry is in the note text style.
        note->ApplyNoteTextStyle_();
    }
    SetDirty(true, false);
    return note.get();
}

void DocumentContent::ReorderFootEndNotes()
{
    std::stable_sort(m_notes.begin(), m_notes.end(),
        [](const Ref<FootEndNote>& a, const Ref<FootEndNote>& b) { return a->GetGlyphOffset() < b->GetGlyphOffset(); });
    RenumberNotes();
}

// ---- Bookmarks ----

int32_t DocumentContent::FindBookmarkIndexByID(uint32_t id) const
{
    for (size_t i = 0; i < m_bookmarks.size() && i < INT32_MAX; ++i) {
        if (m_bookmarks[i]->GetID() == id)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t DocumentContent::FindBookmarkIndexByName(const String* name) const
{
    std::u16string_view wanted = name ? name->View() : std::u16string_view();
    for (size_t i = 0; i < m_bookmarks.size() && i < INT32_MAX; ++i) {
        String* own = m_bookmarks[i]->GetName();
        if ((own ? own->View() : std::u16string_view()) == wanted)
            return static_cast<int32_t>(i);
    }
    return -1;
}

DocumentBookmark* DocumentContent::FindBookmarkByName(const String* name) const
{
    int32_t index = FindBookmarkIndexByName(name);
    return index < 0 ? nullptr : m_bookmarks[static_cast<size_t>(index)].get();
}

void DocumentContent::DoAddBookmark(Ref<DocumentBookmark> bookmark)
{
    DocumentBookmark& added = *bookmark;
    AddBookmark_(std::move(bookmark));
    LowLevelInsertBookmark(added);
}

void DocumentContent::DoDeleteBookmark(DocumentBookmark& bookmark)
{
    Ref<DocumentBookmark> kept = bookmark;
    auto at = std::find_if(m_bookmarks.begin(), m_bookmarks.end(),
        [&bookmark](const Ref<DocumentBookmark>& listed) { return listed.get() == &bookmark; });
    if (at == m_bookmarks.end())
        return;
    LowLevelDeleteBookmark(bookmark);
    m_bookmarks.erase(at);
}

RefPtr<DocumentBookmark> DocumentContent::ReplaceBookmark(Ref<DocumentBookmark> bookmark)
{
    int32_t index = FindBookmarkIndexByID(bookmark->GetID());
    if (index < 0)
        return nullptr;
    Ref<DocumentBookmark> old = m_bookmarks[static_cast<size_t>(index)];
    m_bookmarks[static_cast<size_t>(index)] = bookmark;
    LowLevelDeleteBookmark(*old);
    LowLevelInsertBookmark(*bookmark);
    return old;
}

void DocumentContent::LowLevelInsertBookmark(DocumentBookmark& bookmark)
{
    // A DOC keeps its bookmarks in tables the records do not edit yet.
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        doc->EditNotHeld("a bookmark");
        return;
    }
    DocumentModifier* modifier = GetDOCXModifier();
    if (!modifier)
        return;
    uint32_t startInside = 0;
    uint32_t endInside = 0;
    Object* first = FormatDOCXPlace(*this, bookmark.GetStartGlyphOffset(), &startInside);
    Object* last = FormatDOCXPlace(*this, bookmark.GetEndGlyphOffset(), &endInside);
    if (first && last)
        modifier->InsertBookmark(&bookmark, first, startInside, last, endInside);
}

void DocumentContent::LowLevelDeleteBookmark(DocumentBookmark& bookmark)
{
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        doc->EditNotHeld("a bookmark's removal");
        return;
    }
    if (DocumentModifier* modifier = GetDOCXModifier())
        modifier->DeleteBookmark(&bookmark);
}

} // namespace kelmo
