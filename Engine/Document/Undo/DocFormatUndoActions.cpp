/*
 * Undo steps for formatting and structure edits on a document. The steps that keep earlier styles,
 * column counts or section set-up read them in their constructors, so they must be built before
 * the edit is made. Undo puts that kept state back or deletes what was inserted, and redo runs the
 * edit again from the stored arguments. Range steps address the text by plain offsets, while
 * insertions hold a position whose cache is cleared before it is resolved against the current
 * tree. When a section is joined or made again, its new object number goes through the undo
 * manager, and steps that refer to the old one switch over in UpdateObjectNumber.
 */
#include "Engine/Document/Undo/DocFormatUndoActions.h"

#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Undo/DocumentUndoCookie.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Platform/Foundation/Bundle.h"

#include <algorithm>

namespace kelmo {

namespace {

// In the header or footer an edit runs in, else the main story.
Ref<DocumentPosition> FormatPositionAt(DocumentBase& document, uint32_t offset)
{
    DocumentContent* content = document.GetDocumentContent();
    // The edit story is read at the time of the call, so a step whose offsets count in a header or
    // footer has to make that story current first.
    BaseChildObject1* story = content && content->GetEditStory() ? content->GetEditStory() : content;
    // Offsets are unsigned but a position takes a signed number, so 3000000000 is held at
    // 2147483647 instead of turning negative.
    return DocumentPosition::Create(story, static_cast<int32_t>(std::min<uint32_t>(offset, INT32_MAX)));
}

// Redo may come without a cookie, in which case the selection is left alone; undo passes the
// address of its reference.
void FormatSelect(DocumentUndoCookie* cookie, const DocumentPosition& start, const DocumentPosition& end)
{
    if (cookie)
        cookie->SetSelection(DocumentRange::Create(start, end));
}

} // namespace

String* DocKeyedUndoAction::DoGetDescription() const
{
    // Looked up at the first request and then kept, so the returned pointer belongs to this step
    // and lasts no longer than it does.
    if (!m_psDescription)
        m_psDescription = Bundle::LocalizedString(m_key, u"Quv_Localizable");
    return m_psDescription.get();
}

// ---- DocSetTextStyleUndoAction ----

DocSetTextStyleUndoAction::DocSetTextStyleUndoAction(
    DocumentBase* document, uint32_t start, uint32_t end, const CharacterStyle& style, bool replace)
    : DocKeyedUndoAction(document, u"Set Text Style"),
      m_start(start),
      m_end(end),
      m_pStyle(style.Clone()),
      m_bReplace(replace)
{
    // The kept copy must not refer to a node of the document, whatever owner the clone came with.
    static_cast<CharacterStyle&>(*m_pStyle).SetOwner(nullptr);
    DocumentContent* content = document->GetDocumentContent();
    if (!content)
        return;
    // The offsets count in this story, and undo may run while another one is being edited, so it
    // is remembered with them.
    m_pStory = content->GetEditStory();
    Ref<DocumentPosition> a = FormatPositionAt(*document, start);
    Ref<DocumentPosition> b = FormatPositionAt(*document, end);
    BaseChildObject1* story = m_pStory ? m_pStory.get() : content;
    // Fills the list with the range's character styles as they are before the edit; undo hands the
    // same list back.
    story->CopyCharacterStyles(*a, *b, m_originalStyles);
    // A paragraph's mark has a style apart from its runs, so it is copied separately. A paragraph
    // without one still gets an entry, whose null style tells undo to clear what the edit set.
    for (Paragraph1* paragraph : document->GetParagraphsOfRange(start, end)) {
        CharacterStyle* mark = paragraph->GetInitialCharacterStyle();
        RefPtr<Object> copy;
        if (mark) {
            Ref<CharacterStyle> clone = mark->Clone();
            clone->SetOwner(nullptr);
            copy = clone;
        }
        m_marks.push_back({ *paragraph, std::move(copy) });
    }
}

Ref<DocSetTextStyleUndoAction> DocSetTextStyleUndoAction::Create(
    DocumentBase* document, uint32_t start, uint32_t end, const CharacterStyle& style, bool replace)
{
    return adoptRef(new DocSetTextStyleUndoAction(document, start, end, style, replace));
}

bool DocSetTextStyleUndoAction::DoApplyUndo(DocumentUndoCookie& cookie)
{
    DocumentContent* content = m_pDocument->GetDocumentContent();
    if (!content)
        return false;
    // Must be open before the positions are made, because FormatPositionAt takes whichever story
    // is current.
    DocumentContent::EditStoryScope inStory(*content, m_pStory.get());
    Ref<DocumentPosition> a = FormatPositionAt(*m_pDocument, m_start);
    Ref<DocumentPosition> b = FormatPositionAt(*m_pDocument, m_end);
    uint32_t index = 0;
    uint32_t consumed = 0;
    BaseChildObject1* story = m_pStory ? m_pStory.get() : content;
    story->SetCharacterStyles(*a, *b, m_originalStyles, index, consumed);
    // Each mark goes back in two places, on the paragraph object and through the content's
    // low-level call. A null style is passed to both, so a paragraph that had none ends up with
    // none.
    for (const Mark& mark : m_marks) {
        auto& paragraph = static_cast<Paragraph1&>(*mark.paragraph);
        auto* style = static_cast<CharacterStyle*>(mark.style.get());
        if (style)
            paragraph.SetInitialCharacterStyleClone(style);
        else
            paragraph.SetInitialCharacterStyleClone(nullptr);
        content->LowLevelModifyParagraphInitialCharacterStyle(paragraph, style, true);
    }
    m_pDocument->SetDirty();
    FormatSelect(&cookie, *a, *b);
    return true;
}

bool DocSetTextStyleUndoAction::DoApplyRedo(DocumentUndoCookie* cookie)
{
    DocumentContent* content = m_pDocument->GetDocumentContent();
    if (!content)
        return false;
    // SetTextStyle gets bare offsets, so the story they count in has to be current before it runs.
    // The original styles are not taken again: those from the constructor serve every later undo.
    DocumentContent::EditStoryScope inStory(*content, m_pStory.get());
    m_pDocument->SetTextStyle(m_start, m_end, static_cast<CharacterStyle&>(*m_pStyle), m_bReplace);
    FormatSelect(cookie, FormatPositionAt(*m_pDocument, m_start), FormatPositionAt(*m_pDocument, m_end));
    return true;
}

// ---- Paragraph style records ----

std::vector<ParagraphStyleRecord> ParagraphStyleRecord::Take(const std::vector<Paragraph1*>& paragraphs)
{
    // Gives one record per paragraph, in the order received, including paragraphs with no style of
    // their own.
    std::vector<ParagraphStyleRecord> records;
    for (Paragraph1* paragraph : paragraphs) {
        RefPtr<Object> copy;
        NamedStyle* parent = nullptr;
        if (ParagraphStyleBase* own = paragraph->GetParagraphStyle()) {
            Ref<ParagraphStyleBase> clone = own->Clone();
            clone->SetOwner(nullptr);
            copy = clone;
            // Read from the live style and held as a bare pointer, so the record does not keep the
            // named style alive.
            parent = own->GetParentNamedStyle();
        }
        records.push_back({ *paragraph, std::move(copy), parent });
    }
    return records;
}

void ParagraphStyleRecord::Restore(DocumentBase& document, const std::vector<ParagraphStyleRecord>& records)
{
    // Each paragraph is restored through the low-level calls first and then in its style object.
    // The records are only read, so the same list can be restored again after a redo.
    DocumentContent* content = document.GetDocumentContent();
    for (const ParagraphStyleRecord& record : records) {
        auto& paragraph = static_cast<Paragraph1&>(*record.paragraph);
        auto* before = static_cast<ParagraphStyleBase*>(record.style.get());
        document.LowLevelSetParagraphStyle(paragraph, before, true);
        if (content)
            content->ApplyLowLevelParagraphStyle(before, paragraph, paragraph, true);
        // Fetched after the low-level calls, so that the object updated below is the one the
        // paragraph has now.
        ParagraphStyleBase* own = paragraph.GetParagraphStyle();
        if (!before) {
            paragraph.SetParagraphStyle_(nullptr);
        } else if (own) {
            // The paragraph's style object is refilled in place, so pointers to it stay good.
            // Reset comes first so that nothing the edit set lingers where the kept style has no
            // value, and the owner is set last because the kept copy has none.
            own->Reset();
            before->Copy(*own);
            own->SetOwner(&paragraph);
        } else {
            // The paragraph gets its own clone; handing over the record's copy would let later
            // edits change what the next undo restores.
            paragraph.SetParagraphStyle_(before->Clone());
        }
        // Comes after the branches, since neither the refill nor the clone brings the link to the
        // named style along.
        if (ParagraphStyleBase* now = paragraph.GetParagraphStyle())
            now->SetParentNamedStyle(record.parent);
        // Drops what was worked out from the style that has just been replaced.
        paragraph.DoClearCache();
    }
    document.SetDirty();
}

// ---- DocSetNamedStyleUndoAction ----

DocSetNamedStyleUndoAction::DocSetNamedStyleUndoAction(
    DocumentBase* document, uint32_t start, uint32_t end, NamedStyle& named)
    : DocKeyedUndoAction(document, u"Set Named Style"),
      m_start(start),
      m_end(end),
      m_pNamedStyle(named),
      m_originalStyles(ParagraphStyleRecord::Take(document->GetParagraphsOfRange(start, end)))
{
}

Ref<DocSetNamedStyleUndoAction> DocSetNamedStyleUndoAction::Create(
    DocumentBase* document, uint32_t start, uint32_t end, NamedStyle& named)
{
    return adoptRef(new DocSetNamedStyleUndoAction(document, start, end, named));
}

bool DocSetNamedStyleUndoAction::DoApplyUndo(DocumentUndoCookie& cookie)
{
    // The records name their paragraphs directly, so the offsets serve only to select the range
    // afterwards.
    ParagraphStyleRecord::Restore(*m_pDocument, m_originalStyles);
    FormatSelect(&cookie, FormatPositionAt(*m_pDocument, m_start), FormatPositionAt(*m_pDocument, m_end));
    return true;
}

bool DocSetNamedStyleUndoAction::DoApplyRedo(DocumentUndoCookie* cookie)
{
    // Redo goes by offset again and applies the same named style object, which this step holds a
    // reference to.
    m_pDocument->SetNamedStyle(m_start, m_end, static_cast<NamedStyle&>(*m_pNamedStyle));
    FormatSelect(cookie, FormatPositionAt(*m_pDocument, m_start), FormatPositionAt(*m_pDocument, m_end));
    return true;
}

// ---- DocSetSectionColumnsUndoAction ----

DocSetSectionColumnsUndoAction::DocSetSectionColumnsUndoAction(
    DocumentBase* document, uint32_t start, uint32_t end, uint32_t count)
    : DocKeyedUndoAction(document, u"Set Columns"),
      m_start(start),
      m_end(end),
      m_uiColumns(count)
{
    // Each section keeps its own count. If sections with 1 and 3 columns are both set to 2, undo
    // gives back 1 and 3, while redo sets 2 over the whole range.
    if (DocumentContent* content = document->GetDocumentContent()) {
        for (Section1* section : content->GetSectionsOfRange(start, end))
            m_sectionColumns.push_back({ RefPtr<Object>(section), section->GetColumnCount() });
    }
}

Ref<DocSetSectionColumnsUndoAction> DocSetSectionColumnsUndoAction::Create(
    DocumentBase* document, uint32_t start, uint32_t end, uint32_t count)
{
    return adoptRef(new DocSetSectionColumnsUndoAction(document, start, end, count));
}

void DocSetSectionColumnsUndoAction::UpdateObjectNumber(uint32_t oldNumber, uint32_t, Object* object, bool)
{
    // The held section is replaced by the object itself, so the new number is not needed. If
    // section 12 was joined into section 15, records holding 12 now hold 15; an object that is not
    // a section changes nothing.
    auto* section = DynamicCast<Section1>(object);
    for (SectionColumn& record : m_sectionColumns) {
        auto* held = static_cast<Section1*>(record.m_pSection.get());
        if (section && held && held->GetObjectNumber() == oldNumber)
            record.m_pSection = section;
    }
}

bool DocSetSectionColumnsUndoAction::DoApplyUndo(DocumentUndoCookie&)
{
    DocumentContent* content = m_pDocument->GetDocumentContent();
    if (!content)
        return false;
    for (const SectionColumn& record : m_sectionColumns) {
        auto* section = static_cast<Section1*>(record.m_pSection.get());
        // A section that is no longer a child of the content has no place in the text to address,
        // so it is passed over.
        if (section->GetParent() != content)
            continue;
        // The offset is read now, not when the step was made, and the empty range at it names just
        // this one section.
        content->DoSetSectionColumns(section->GetGlyphOffset(), section->GetGlyphOffset(), record.m_uiColumns);
    }
    return true;
}

bool DocSetSectionColumnsUndoAction::DoApplyRedo(DocumentUndoCookie*)
{
    DocumentContent* content = m_pDocument->GetDocumentContent();
    if (!content)
        return false;
    content->DoSetSectionColumns(m_start, m_end, m_uiColumns);
    return true;
}

// ---- DocAddSectionBreakUndoAction ----

DocAddSectionBreakUndoAction::DocAddSectionBreakUndoAction(
    DocumentBase* document, const DocumentPosition& position, int32_t breakType)
    : DocKeyedUndoAction(document, u"Insert Section Break"),
      m_pLocation(position.CloneRelativeToTopLevelParent()),
      m_breakType(breakType)
{
    // Only the fields are copied, into a section that stands outside the tree. When the position
    // is in no such section the set-up stays null and undo skips putting it back.
    if (auto* section = dynamic_cast<Section1*>(position.GetSection())) {
        Ref<Section1> setup = Section1::Create();
        section->CopySectionFields_(*setup);
        m_pSetup = setup;
    }
}

Ref<DocAddSectionBreakUndoAction> DocAddSectionBreakUndoAction::Create(
    DocumentBase* document, const DocumentPosition& position, int32_t breakType)
{
    return adoptRef(new DocAddSectionBreakUndoAction(document, position, breakType));
}

void DocAddSectionBreakUndoAction::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object, bool)
{
    m_pLocation->UpdateObjectNumber(oldNumber, newNumber, DynamicCast<BaseChildObject1>(object));
}

bool DocAddSectionBreakUndoAction::DoApplyUndo(DocumentUndoCookie& cookie)
{
    DocumentContent* content = m_pDocument->GetDocumentContent();
    if (!content)
        return false;
    m_pLocation->ClearCache();
    auto* section = dynamic_cast<Section1*>(m_pLocation->GetSection());
    // The section after the location is the one the break made. Without one there is nothing to
    // join, and the step counts as undone.
    Section1* next = section ? section->GetNextSection() : nullptr;
    if (!next)
        return true;
    // Both numbers are read before the deletion, after which either section may be gone. This one
    // is kept for redo, which maps it to the section it makes.
    m_ulSectionObjectNumber = next->GetObjectNumber();
    uint32_t splitNumber = section->GetObjectNumber();
    Ref<DocumentPosition> start = m_pLocation->Clone();
    // The break takes up one character, so the range ends one past the location.
    Ref<DocumentPosition> end = m_pLocation->NewDocumentPosition(1, -1);
    content->DoDeleteContent(*start, *end);
    // The join keeps the later section's set-up: here that is a copy with
    // the break's type, so the split section's own comes back.
    m_pLocation->ClearCache();
    // Looked up afresh, because the pointers from before the join may refer to the section that
    // was removed.
    auto* survivor = dynamic_cast<Section1*>(m_pLocation->GetSection());
    if (survivor && m_pSetup)
        static_cast<Section1&>(*m_pSetup).CopySectionFields_(*survivor);
    // Earlier steps that held the split section find the survivor.
    if (survivor && survivor->GetObjectNumber() != splitNumber && m_pUndoManager)
        m_pUndoManager->UpdateObjectNumber(splitNumber, survivor->GetObjectNumber(), survivor, true);
    m_pLocation->ClearCache();
    FormatSelect(&cookie, *m_pLocation, *m_pLocation);
    return true;
}

bool DocAddSectionBreakUndoAction::DoApplyRedo(DocumentUndoCookie* cookie)
{
    DocumentContent* content = m_pDocument->GetDocumentContent();
    if (!content)
        return false;
    m_pLocation->ClearCache();
    // The insertion works on a copy, so the stored location stays where the break goes in and the
    // selection can run from there to the copy.
    Ref<DocumentPosition> at = m_pLocation->Clone();
    Section1* made = content->DoAddSectionBreak(*at, m_breakType);
    // The number is zero until the first undo, so before that there is no earlier section to map
    // from.
    if (made && m_pUndoManager && m_ulSectionObjectNumber)
        m_pUndoManager->UpdateObjectNumber(m_ulSectionObjectNumber, made->GetObjectNumber(), made, true);
    m_pLocation->ClearCache();
    FormatSelect(cookie, *m_pLocation, *at);
    return made != nullptr;
}

// ---- DocAddBreakUndoAction ----

DocAddBreakUndoAction::DocAddBreakUndoAction(DocumentBase* document, const DocumentPosition& position, bool column)
    : DocKeyedUndoAction(document, column ? u"Insert Column Break" : u"Insert Page Break"),
      m_pLocation(position.CloneRelativeToTopLevelParent()),
      m_bColumn(column)
{
}

Ref<DocAddBreakUndoAction> DocAddBreakUndoAction::Create(
    DocumentBase* document, const DocumentPosition& position, bool column)
{
    return adoptRef(new DocAddBreakUndoAction(document, position, column));
}

void DocAddBreakUndoAction::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object, bool)
{
    m_pLocation->UpdateObjectNumber(oldNumber, newNumber, DynamicCast<BaseChildObject1>(object));
}

// One glyph at the location goes, without a tracked deletion.
static void FormatDeleteOneGlyph(DocumentBase& document, DocumentPosition& location)
{
    DocumentContent* content = document.GetDocumentContent();
    // Cleared before use, so the position is resolved in the current tree, and again at the end,
    // because the deletion shifts what follows.
    location.ClearCache();
    Ref<DocumentPosition> start = location.Clone();
    Ref<DocumentPosition> end = location.NewDocumentPosition(1, -1);
    if (content && content->ValidateDeleteContentArguments(*start, *end))
        content->DoDeleteSectionContent(*start, *end, nullptr);
    location.ClearCache();
}

bool DocAddBreakUndoAction::DoApplyUndo(DocumentUndoCookie& cookie)
{
    FormatDeleteOneGlyph(*m_pDocument, *m_pLocation);
    FormatSelect(&cookie, *m_pLocation, *m_pLocation);
    return true;
}

bool DocAddBreakUndoAction::DoApplyRedo(DocumentUndoCookie* cookie)
{
    DocumentContent* content = m_pDocument->GetDocumentContent();
    if (!content)
        return false;
    m_pLocation->ClearCache();
    Ref<DocumentPosition> at = m_pLocation->Clone();
    // The flag that picks a column or a page break here also chose the step's name in the
    // constructor.
    content->DoAddBreak(*at, m_bColumn);
    FormatSelect(cookie, *m_pLocation, *at);
    return true;
}

// ---- DocAddNoteUndoAction ----

DocAddNoteUndoAction::DocAddNoteUndoAction(
    DocumentBase* document, const DocumentPosition& position, std::u16string_view text, bool endnote)
    : DocKeyedUndoAction(document, endnote ? u"Add Endnote" : u"Add Footnote"),
      m_pLocation(position.CloneRelativeToTopLevelParent()),
      m_text(text),
      m_bEndnote(endnote)
{
}

Ref<DocAddNoteUndoAction> DocAddNoteUndoAction::Create(
    DocumentBase* document, const DocumentPosition& position, std::u16string_view text, bool endnote)
{
    return adoptRef(new DocAddNoteUndoAction(document, position, text, endnote));
}

void DocAddNoteUndoAction::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object, bool)
{
    m_pLocation->UpdateObjectNumber(oldNumber, newNumber, DynamicCast<BaseChildObject1>(object));
}

bool DocAddNoteUndoAction::DoApplyUndo(DocumentUndoCookie& cookie)
{
    // A note stands in the text as one glyph, so undo removes just that one; the note's text stays
    // in this step for redo.
    FormatDeleteOneGlyph(*m_pDocument, *m_pLocation);
    FormatSelect(&cookie, *m_pLocation, *m_pLocation);
    return true;
}

bool DocAddNoteUndoAction::DoApplyRedo(DocumentUndoCookie* cookie)
{
    DocumentContent* content = m_pDocument->GetDocumentContent();
    if (!content)
        return false;
    m_pLocation->ClearCache();
    Ref<DocumentPosition> at = m_pLocation->Clone();
    // A note that cannot be added ends the redo as failed, with the selection untouched.
    if (!content->DoAddNote(*at, m_text, m_bEndnote))
        return false;
    // A footnote's selection is empty at its place, an endnote's covers
    // its reference mark.
    Ref<DocumentPosition> end = at->Clone();
    // For a note at offset 40, the footnote selection is 40 to 40 and the endnote selection 40 to
    // 41.
    if (m_bEndnote)
        end->Move(1);
    FormatSelect(cookie, *m_pLocation, *end);
    return true;
}

// ---- DocBookmarkEditUndoAction ----

DocBookmarkEditUndoAction::DocBookmarkEditUndoAction(DocumentBase* document, DocumentBookmark& bookmark, bool added)
    : DocKeyedUndoAction(document, added ? u"Add Bookmark" : u"Delete Bookmark"),
      m_pBookmark(bookmark),
      m_bAdded(added)
{
}

Ref<DocBookmarkEditUndoAction> DocBookmarkEditUndoAction::Create(
    DocumentBase* document, DocumentBookmark& bookmark, bool added)
{
    return adoptRef(new DocBookmarkEditUndoAction(document, bookmark, added));
}

bool DocBookmarkEditUndoAction::Put(bool listed)
{
    DocumentContent* content = m_pDocument->GetDocumentContent();
    if (!content)
        return false;
    const auto& bookmarks = content->GetBookmarks();
    // Compared by identity, so a different bookmark with equal contents does not count as this
    // one. Asking for the state it is already in changes nothing and still succeeds.
    bool there = std::any_of(bookmarks.begin(), bookmarks.end(),
        [this](const Ref<DocumentBookmark>& b) { return b.get() == m_pBookmark.get(); });
    if (listed && !there)
        content->DoAddBookmark(m_pBookmark);
    else if (!listed && there)
        content->DoDeleteBookmark(*m_pBookmark);
    return true;
}

bool DocBookmarkEditUndoAction::DoApplyUndo(DocumentUndoCookie&)
{
    // Undoing an addition takes the bookmark out and undoing a deletion lists it again; redo is
    // the reverse.
    return Put(!m_bAdded);
}

bool DocBookmarkEditUndoAction::DoApplyRedo(DocumentUndoCookie*)
{
    return Put(m_bAdded);
}

} // namespace kelmo
