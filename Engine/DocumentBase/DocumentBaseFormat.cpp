// DocumentBase: the public formatting and structure edits (the
// declarations' block in DocumentBase.h).

#include "Engine/DocumentBase/DocumentBase.h"

#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Undo/DocFormatUndoActions.h"
#include "Engine/Document/Undo/DocSetParagraphStyleUndoAction.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Lists/DocumentListInfo.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/Document/Styles/NonDocumentParagraphStyle.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Engine/DocumentBase/DocumentModifier.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Platform/Foundation/Bundle.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// A tethering scope for the duration; closed with the name, or without
// one so that the step takes its newest action's name.
class FormatTetherScope {
public:
    // The name is kept as a bare pointer and read only on closing, so it has to outlive the scope;
    // the callers here pass a literal or null.
    FormatTetherScope(DocumentBase& document, const char16_t* name) : m_document(document), m_name(name)
    {
        // With undo off nothing is opened. The destructor asks the flag again rather than
        // remembering this answer, so undo has to stay as it was for the whole life of the scope,
        // or a start and its stop would no longer pair up.
        if (m_document.GetUndoEnabled())
            m_document.StartUndoTethering();
    }
    ~FormatTetherScope()
    {
        if (!m_document.GetUndoEnabled())
            return;
        // The title is looked up only now, at closing. A null name skips the lookup and passes
        // null on, which leaves the step to its newest action's name.
        RefPtr<String> name = m_name ? RefPtr<String>(Bundle::LocalizedString(m_name, u"Quv_Localizable")) : nullptr;
        m_document.StopUndoTethering(name.get());
    }
    // A copy would run the destructor a second time and stop a tethering that was started once.
    FormatTetherScope(const FormatTetherScope&) = delete;
    FormatTetherScope& operator=(const FormatTetherScope&) = delete;

private:
    DocumentBase& m_document;
    const char16_t* m_name;
};

// The own or inherited left margin when the style resolves one with its
// left bit; 0 otherwise.
bool FormatResolvedLeft(const ParagraphStyleBase& style, double* left)
{
    // A cleared bit overrules a set one: a style carrying both counts as having no left margin.
    MarginInfo* margins = style.GetMarginInfo();
    if (!margins || !margins->HasBits(MarginInfo::kLeft) || margins->HasBits(MarginInfo::kLeftCleared))
        return false;
    *left = margins->GetLeftMargin_();
    // A non-finite margin returns false after it has already been written to the output, so
    // callers must not use the value when the result is false.
    return std::isfinite(*left);
}

} // namespace

// The DOC backing takes precedence: while one exists this answers null, even if an office document
// modifier is present too. A modifier without a backing also gives null, so a non-null result
// means there is a DOCX package to write to.
DocumentModifier* DocumentBase::GetDOCXBackingModifier() const
{
    if (m_pDOCDocument)
        return nullptr;
    auto* modifier = DynamicCast<DocumentModifier>(m_pOfficeDocumentModifier.get());
    return modifier && modifier->HasBacking() ? modifier : nullptr;
}

// Collects whole paragraphs, in document order, from the one holding start up to end, which is
// exclusive. With paragraphs at 0-9 and 10-19, the range 3 to 10 gives only the first, since the
// second begins exactly at end; 3 to 11 gives both. An empty range gives the single paragraph at
// start.
std::vector<Paragraph1*> DocumentBase::GetParagraphsOfRange(uint32_t start, uint32_t end)
{
    std::vector<Paragraph1*> paragraphs;
    DocumentContent* root = GetDocumentContent();
    // Counted in the header or footer an edit runs in.
    BaseChildObject1* content = root && root->GetEditStory() ? root->GetEditStory() : root;
    // No paragraph at start means an empty result, which the style and list edits below take as
    // nothing to do and the indent edits as nothing changed.
    Paragraph1* first = content ? content->GetParagraphAtOffsetEx(start, true, 1) : nullptr;
    if (!first)
        return paragraphs;
    paragraphs.push_back(first);
    // The lookup is made at end itself, not at end - 1, so it may land on a paragraph the range
    // only touches; the walk below drops that one.
    Paragraph1* last = end > start ? content->GetParagraphAtOffsetEx(end, true, 1) : first;
    if (!last) {
        // Past the last paragraph: the range runs to the end.
        last = content->GetParagraphAtOffsetEx(end > 0 ? end - 1 : 0, true, 1);
    }
    if (!last || last == first)
        return paragraphs;
    // Each step walks on from the paragraph's parent, so the walk stays
    // under the paragraphs' root.
    auto following = [](Paragraph1* paragraph) -> Paragraph1* {
        BaseChildObject1* parent = paragraph->GetParent();
        return parent ? parent->GetNextParagraph(paragraph) : nullptr;
    };
    // The last paragraph is recognised by pointer. If the walk never meets it, the loop runs until
    // there is no next paragraph and keeps all it has passed.
    for (Paragraph1* next = following(first); next; next = following(next)) {
        if (next == last) {
            // A last paragraph starting at end has none of its glyphs in the range.
            if (next->GetGlyphOffset() != end)
                paragraphs.push_back(next);
            break;
        }
        paragraphs.push_back(next);
    }
    return paragraphs;
}

// ---- Character and paragraph styles ----

bool DocumentBase::SetTextStyle(uint32_t start, uint32_t end, const CharacterStyle& style, bool replace)
{
    InternalCallsScope<DocumentBase> scope(*this);
    DocumentContent* content = GetDocumentContent();
    if (!content || end <= start)
        return false;
    // Offsets count in the story being edited, if one is set, and otherwise in the main text.
    // SetTextStyleAt relies on this by opening a story scope before it calls here.
    BaseChildObject1* story = content->GetEditStory() ? content->GetEditStory() : content;
    // Cutting the end can leave the range empty, hence the second check below: in a story of 20
    // glyphs, 25 to 30 becomes 25 to 20 and is refused.
    end = std::min(end, story->GetGlyphLength());
    std::vector<Paragraph1*> paragraphs = GetParagraphsOfRange(start, end);
    if (paragraphs.empty() || end <= start)
        return false;
    if (GetUndoEnabled())
        RegisterUndoAction_(DocSetTextStyleUndoAction::Create(this, start, end, style, replace).get());
    // The style resolves in this document while it is applied.
    Ref<CharacterStyle> applied = style.Clone();
    // The owner is set on the clone, so the caller's style is left untouched.
    applied->SetOwner(this);
    for (Paragraph1* paragraph : paragraphs) {
        if (paragraph->GetGlyphOffset() >= end)
            break;
        // The paragraph's initial character style is copied before the change, because
        // SetTextStyle may alter that object in place and comparing pointers alone would then show
        // no difference.
        CharacterStyle* markBefore = paragraph->GetInitialCharacterStyle();
        RefPtr<CharacterStyle> kept = markBefore ? RefPtr<CharacterStyle>(markBefore->Clone()) : nullptr;
        paragraph->SetTextStyle(start, end - start, applied.get(), replace);
        CharacterStyle* markAfter = paragraph->GetInitialCharacterStyle();
        // It counts as changed when there was none before, when a different object has taken its
        // place, or when the same object no longer matches the copy. Only then is the initial
        // style written at the low level as well.
        bool changed = markAfter && (!kept || markAfter != markBefore || !kept->Match(*markAfter));
        if (changed)
            content->LowLevelModifyParagraphInitialCharacterStyle(*paragraph, applied.get(), replace);
    }
    // The text itself is passed down once for the whole range, after the loop has updated the
    // paragraphs and their initial styles one by one.
    content->ApplyLowLevelStyle(applied.get(), start, end, replace);
    content->ClearCache();
    SetDirty();
    return true;
}

// The form of SetTextStyle for positions that may lie outside the main text. Both ends must belong
// to the same story, which becomes the edit story for the duration so that the plain offsets
// passed on are counted in it.
bool DocumentBase::SetTextStyleAt(
    const DocumentPosition& start, const DocumentPosition& end, const CharacterStyle& style, bool replace)
{
    DocumentContent* content = GetDocumentContent();
    BaseChildObject1* story = content ? content->StoryOf(start) : nullptr;
    // Formatting reaches no note's text, nor a DOC header or footer.
    if (!story || content->StoryOf(end) != story
        || (story != content && (m_pDOCDocument || story->IsKind(NodeKind::NoteContent))))
        return false;
    DocumentContent::EditStoryScope inStory(*content, story);
    // A negative offset becomes 0 and a huge one UINT32_MAX; SetTextStyle then cuts the end to the
    // story's length.
    auto offset = [](const DocumentPosition& position) {
        return static_cast<uint32_t>(std::clamp<int64_t>(position.GetGlyphOffset(), 0, UINT32_MAX));
    };
    return SetTextStyle(offset(start), offset(end), style, replace);
}

// The style goes to whole paragraphs, even those the range covers only in part. The undo action
// and the edit are given the same list, so they agree on which paragraphs are touched.
bool DocumentBase::SetParagraphStyleEx(uint32_t start, uint32_t end, const ParagraphStyleBase& style, bool replace)
{
    std::vector<Paragraph1*> paragraphs = GetParagraphsOfRange(start, end);
    if (paragraphs.empty())
        return false;
    InternalCallsScope<DocumentBase> scope(*this);
    if (GetUndoEnabled())
        RegisterUndoAction_(DocSetParagraphStyleUndoAction::Create(this, paragraphs, style, replace).get());
    DoSetParagraphStyleEx(paragraphs, style, replace);
    return true;
}

// Works in two halves: the model's paragraphs are linked to the named style first, then the same
// choice is written to whichever backing the document has. With neither backing only the model
// changes.
bool DocumentBase::SetNamedStyle(uint32_t start, uint32_t end, NamedStyle& named)
{
    std::vector<Paragraph1*> paragraphs = GetParagraphsOfRange(start, end);
    if (paragraphs.empty())
        return false;
    InternalCallsScope<DocumentBase> scope(*this);
    if (GetUndoEnabled())
        RegisterUndoAction_(DocSetNamedStyleUndoAction::Create(this, start, end, named).get());
    for (Paragraph1* paragraph : paragraphs) {
        // The link sits on the paragraph's own style, so one is created where the paragraph has
        // none yet.
        if (ParagraphStyleBase* own = paragraph->GetOrCreateParagraphStyle())
            own->SetParentNamedStyle(&named);
        paragraph->DoClearCache();
    }
    // The DOC side takes the style's built-in identifier; the DOCX side
    // its name in "w:pStyle", so that the style survives a save.
    if (DocumentDOCBacking* doc = m_pDOCDocument.get()) {
        Paragraph1* first = paragraphs.front();
        Paragraph1* last = paragraphs.back();
        uint32_t cp = first->GetDOCOffset();
        // The DOC side takes one run of cps from the start of the first paragraph to the end of
        // the last. With the first at cp 100 and the last at 150 with length 20, the end is 170
        // and the length 70. The sum is made in 64 bits so that it can't wrap.
        uint64_t to = static_cast<uint64_t>(last->GetDOCOffset()) + last->GetDOCLength();
        doc->SetParagraphNamedStyle(
            cp, to > cp ? static_cast<uint32_t>(std::min<uint64_t>(to - cp, UINT32_MAX)) : 0, &named);
    } else if (DocumentModifier* modifier = GetDOCXBackingModifier()) {
        // The DOCX side is written paragraph by paragraph, passing over any without an element of
        // its own.
        for (Paragraph1* paragraph : paragraphs) {
            if (paragraph->GetDOCXDocumentObject())
                modifier->SetParagraphNamedStyle(paragraph->GetDOCXDocumentObject(), named.GetName());
        }
    }
    if (DocumentContent* content = GetDocumentContent())
        content->ClearCache();
    SetDirty();
    return true;
}

// ---- Lists and indents ----

bool DocumentBase::SetParagraphsListStyle(uint32_t start, uint32_t end, int32_t listStyle)
{
    // A list style of 0 takes the paragraphs out of their list; any other value puts them in one
    // of that style. The result is true once the range holds a paragraph and the styles could be
    // created, even if each paragraph was skipped.
    std::vector<Paragraph1*> paragraphs = GetParagraphsOfRange(start, end);
    if (paragraphs.empty())
        return false;
    InternalCallsScope<DocumentBase> scope(*this);
    // Ties the changes of the separate paragraphs into one undo step.
    FormatTetherScope step(*this, nullptr);
    for (Paragraph1* paragraph : paragraphs) {
        // No list for a paragraph in none is nothing to do: taking it out
        // would also put it under "Normal", losing its own named style.
        const ParagraphStyleBase* own = paragraph->GetParagraphStyle();
        if (listStyle == 0 && !(own && own->IsList()))
            continue;
        RefPtr<ParagraphStyleBase> style = CreateParagraphStyle();
        if (!style)
            return false;
        // The new style starts fresh and is given only the list settings here, rather than a copy
        // of the paragraph's present formatting.
        if (ListInfoBase* info = style->GetListInfoForWriting()) {
            info->SetList_(listStyle != 0);
            if (listStyle != 0)
                info->SetListStyle_(listStyle);
        }
        SetParagraphStyle(*paragraph, *paragraph, *style);
    }
    return true;
}

bool DocumentBase::IndentParagraphs(uint32_t start, uint32_t end, double amount)
{
    // NaN or infinity is turned away before it can reach a margin.
    if (!std::isfinite(amount))
        return false;
    std::vector<Paragraph1*> paragraphs = GetParagraphsOfRange(start, end);
    InternalCallsScope<DocumentBase> scope(*this);
    FormatTetherScope step(*this, nullptr);
    bool changed = false;
    // The call stands left of the || on purpose: the other way round, the first success would
    // short-circuit and leave the remaining paragraphs unindented.
    for (Paragraph1* paragraph : paragraphs)
        changed = DoIndentParagraph(*paragraph, amount) || changed;
    return changed;
}

bool DocumentBase::OutdentParagraphs(uint32_t start, uint32_t end, double amount)
{
    if (!std::isfinite(amount))
        return false;
    std::vector<Paragraph1*> paragraphs = GetParagraphsOfRange(start, end);
    InternalCallsScope<DocumentBase> scope(*this);
    FormatTetherScope step(*this, nullptr);
    bool changed = false;
    // As in IndentParagraphs, the call comes first so that each paragraph is handled whatever the
    // earlier results were.
    for (Paragraph1* paragraph : paragraphs)
        changed = DoOutdentParagraph(*paragraph, amount) || changed;
    return changed;
}

// A list paragraph goes one level deeper and ignores the amount; any other has the amount added to
// its resolved left margin, so 36 and 18 give 54, and a paragraph without a margin gets 18.
bool DocumentBase::DoIndentParagraph(Paragraph1& paragraph, double amount)
{
    ParagraphStyleBase* own = paragraph.GetParagraphStyle();
    // Copied before the style is changed, because ResetMarginsAfterIndentOutdent compares the
    // state before with the state after.
    RefPtr<ParagraphStyleBase> previous = own ? RefPtr<ParagraphStyleBase>(own->Clone()) : nullptr;
    RefPtr<ParagraphStyleBase> style = CreateParagraphStyle();
    if (!style)
        return false;
    if (own && own->IsList()) {
        uint32_t level = own->GetListIndentLevel();
        // Levels run from 0 to 8; a paragraph at the deepest level stays put and reports no
        // change.
        if (level >= 8)
            return false;
        style->SetListIndentLevel_(level + 1);
        SetParagraphStyle(paragraph, paragraph, *style);
        if (dynamic_cast<NonDocumentParagraphStyle*>(own))
            ResetMarginsAfterIndentOutdent(paragraph, *previous);
        return true;
    }
    double left = 0;
    // The reset matters because FormatResolvedLeft may have stored a non-finite value before
    // returning false.
    if (own && !FormatResolvedLeft(*own, &left))
        left = 0;
    style->GetMarginInfoForWriting()->SetLeftMargin_(left + amount);
    SetParagraphStyle(paragraph, paragraph, *style);
    return true;
}

// The reverse of DoIndentParagraph, but it refuses where there is nothing to take back. Without a
// list, a margin of 36 less 18 becomes 18, while 10 less 18 would fall below 0 and so clears the
// margin instead.
bool DocumentBase::DoOutdentParagraph(Paragraph1& paragraph, double amount)
{
    ParagraphStyleBase* own = paragraph.GetParagraphStyle();
    if (!own)
        return false;
    RefPtr<ParagraphStyleBase> previous = own->Clone();
    RefPtr<ParagraphStyleBase> style = CreateParagraphStyle();
    if (!style)
        return false;
    if (own->IsList()) {
        uint32_t level = own->GetListIndentLevel();
        // Outdenting at the top level does not take the paragraph out of its list;
        // SetParagraphsListStyle with 0 does that.
        if (level == 0)
            return false;
        style->SetListIndentLevel_(level - 1);
        SetParagraphStyle(paragraph, paragraph, *style);
        if (dynamic_cast<NonDocumentParagraphStyle*>(own))
            ResetMarginsAfterIndentOutdent(paragraph, *previous);
        return true;
    }
    double left = 0;
    // A margin that is zero or already negative is left alone, not pulled up to 0.
    if (!FormatResolvedLeft(*own, &left) || !(left > 0))
        return false;
    // Never below 0: at 0 the paragraph's own margin goes (a clear).
    if (left - amount <= 0)
        style->GetMarginInfoForWriting()->ClearLeftMargin_();
    else
        style->GetMarginInfoForWriting()->SetLeftMargin_(left - amount);
    SetParagraphStyle(paragraph, paragraph, *style);
    return true;
}

// Carries a list paragraph's own indents over to its new level. It must run after the level has
// been set, with previous holding a copy from before, since it measures how far the inherited
// indent moved between the two.
void DocumentBase::ResetMarginsAfterIndentOutdent(Paragraph1& paragraph, const ParagraphStyleBase& previous)
{
    double indent = 0;
    double bullet = 0;
    bool ownIndent = false;
    bool ownBullet = false;
    previous.GetListIndentAtEx(&indent, true, &ownIndent, true);
    previous.GetListBulletOrNumberAlignedAtEx(&bullet, true, &ownBullet, true);
    // With no indents of its own the paragraph simply follows those of the new level.
    if (!ownIndent && !ownBullet)
        return;
    RefPtr<ParagraphStyleBase> style = CreateParagraphStyle();
    ParagraphStyleBase* current = paragraph.GetParagraphStyle();
    if (!style || !current)
        return;
    if (ownIndent) {
        double inheritedBefore = 0;
        double inheritedNow = 0;
        // Asked without the own values, both styles give what the list alone would set, and the
        // own indent is moved by the difference. An own indent of 50 where the old level gave 36
        // and the new one gives 72 becomes 50 + 72 - 36 = 86, still 14 beyond its level.
        previous.GetListIndentAtEx(&inheritedBefore, false, nullptr, true);
        current->GetListIndentAtEx(&inheritedNow, false, nullptr, true);
        style->GetMarginInfoForWriting()->SetLeftMargin_(std::max(0.0, indent + inheritedNow - inheritedBefore));
    }
    // This value is put back as it was, without the shift applied to the left indent.
    if (ownBullet)
        style->SetFirstLineOffset_(bullet);
    SetParagraphStyle(paragraph, paragraph, *style);
}

// ---- Sections and breaks ----

bool DocumentBase::SetSectionColumns(uint32_t start, uint32_t end, uint32_t count)
{
    InternalCallsScope<DocumentBase> scope(*this);
    DocumentContent* content = GetDocumentContent();
    // Refused before anything is registered for undo when the range meets no section.
    if (!content || content->GetSectionsOfRange(start, end).empty())
        return false;
    // Limited before the undo action is created, so that the action and the edit hold the same
    // count: 0 becomes 1 and 20 becomes 12.
    count = std::clamp<uint32_t>(count, 1, 12);
    if (GetUndoEnabled())
        RegisterUndoAction_(DocSetSectionColumnsUndoAction::Create(this, start, end, count).get());
    content->DoSetSectionColumns(start, end, count);
    return true;
}

BaseChildObject1* DocumentBase::AddSectionBreak(DocumentPosition& position, int32_t breakType)
{
    InternalCallsScope<DocumentBase> scope(*this);
    DocumentContent* content = GetDocumentContent();
    // Only the main text can be divided into sections, so a position in a header, footer or note
    // is refused.
    if (!content || position.GetTopLevelParent() != content || position.GetGlyphOffset() < 0)
        return nullptr;
    // The paragraph and section are then looked up in the tree as it is now, not taken from an
    // earlier lookup.
    position.ClearCache();
    Paragraph1* paragraph = position.GetParagraphEx(false, true);
    BaseChildObject1* section = position.GetSection();
    // The paragraph must be a direct child of the section, which rules out one nested deeper, such
    // as in a table cell.
    if (!paragraph || !section || paragraph->GetParent() != section)
        return nullptr;
    if (GetUndoEnabled())
        RegisterUndoAction_(DocAddSectionBreakUndoAction::Create(this, position, breakType).get());
    return content->DoAddSectionBreak(position, breakType);
}

bool DocumentBase::DeleteSectionBreak(DocumentPosition& position)
{
    InternalCallsScope<DocumentBase> scope(*this);
    DocumentContent* content = GetDocumentContent();
    if (!content || position.GetTopLevelParent() != content || position.GetGlyphOffset() < 0)
        return false;
    position.ClearCache();
    BaseChildObject1* section = position.GetSection();
    // The position must stand on the section's last glyph: for a section covering 0 to 49 the
    // offset after it is 50, so only 49 is accepted. The last section has no peer to merge with
    // and is refused.
    if (!section || !section->GetNextPeerObject()
        || section->GetGlyphOffsetAfterObject() != static_cast<uint64_t>(position.GetGlyphOffset()) + 1)
        return false;
    FormatTetherScope step(*this, u"Delete Section Break");
    // The deletion works on separate positions, so the caller's own is not handed to it.
    Ref<DocumentPosition> start = position.Clone();
    Ref<DocumentPosition> end = position.NewDocumentPosition(1, -1);
    uint32_t before = content->GetGlyphLength();
    content->DoDeleteContent(*start, *end);
    // Success is judged by the length, as in DeleteContent: if no glyph went, nothing was deleted.
    return content->GetGlyphLength() != before;
}

bool DocumentBase::AddPageBreak(DocumentPosition& position)
{
    InternalCallsScope<DocumentBase> scope(*this);
    DocumentContent* content = GetDocumentContent();
    if (!content || position.GetTopLevelParent() != content || !position.GetParagraphEx(false, true))
        return false;
    if (GetUndoEnabled())
        RegisterUndoAction_(DocAddBreakUndoAction::Create(this, position, false).get());
    if (!content->DoAddBreak(position, false))
        return false;
    // On success the caller's position is moved past the break, so that typing continues after it;
    // on failure it stays where it was.
    position.Move(1);
    return true;
}

bool DocumentBase::AddColumnBreak(DocumentPosition& position)
{
    InternalCallsScope<DocumentBase> scope(*this);
    DocumentContent* content = GetDocumentContent();
    if (!content || position.GetTopLevelParent() != content || !position.GetParagraphEx(false, true))
        return false;
    // The true passed here and to DoAddBreak selects a column break; AddPageBreak passes false and
    // is otherwise the same.
    if (GetUndoEnabled())
        RegisterUndoAction_(DocAddBreakUndoAction::Create(this, position, true).get());
    if (!content->DoAddBreak(position, true))
        return false;
    position.Move(1);
    return true;
}

// ---- Notes ----

static BaseChildObject1* FormatAddNote(
    DocumentBase& document, DocumentPosition& position, std::u16string_view text, bool endnote)
{
    InternalCallsScope<DocumentBase> scope(document);
    DocumentContent* content = document.GetDocumentContent();
    // A note needs some text and a paragraph of the main story to hold its mark, so none can be
    // placed inside a header, footer or another note.
    if (text.empty() || !content || position.GetTopLevelParent() != content || !position.GetParagraphEx(false, true))
        return nullptr;
    if (document.GetUndoEnabled())
        document.RegisterUndoAction_(DocAddNoteUndoAction::Create(&document, position, text, endnote).get());
    FootEndNote* note = content->DoAddNote(position, text, endnote);
    // Steps over the note's mark, only when a note was really made.
    if (note)
        position.Move(1);
    return note;
}

BaseChildObject1* DocumentBase::AddFootnote(DocumentPosition& position, std::u16string_view text)
{
    return FormatAddNote(*this, position, text, false);
}

BaseChildObject1* DocumentBase::AddEndnote(DocumentPosition& position, std::u16string_view text)
{
    return FormatAddNote(*this, position, text, true);
}

// ---- Bookmarks ----

bool DocumentBase::AddBookmark(uint32_t start, uint32_t end, const String& name)
{
    InternalCallsScope<DocumentBase> scope(*this);
    DocumentContent* content = GetDocumentContent();
    // Names are unique and not empty. The end must lie on an existing glyph, while start may equal
    // end, which gives a bookmark of no length.
    if (!content || name.View().empty() || end < start || end >= content->GetGlyphLength()
        || content->FindBookmarkByName(&name))
        return false;
    uint32_t id = 0;
    // The new identifier is one above the highest in use: 3 and 7 give 8. A listed UINT32_MAX
    // counts as UINT32_MAX - 1, since adding 1 would wrap to 0.
    for (const Ref<DocumentBookmark>& listed : content->GetBookmarks())
        id = std::max(id, listed->GetID() == UINT32_MAX ? UINT32_MAX - 1 : listed->GetID() + 1);
    Ref<DocumentBookmark> bookmark = DocumentBookmark::Create();
    bookmark->SetID(id);
    bookmark->SetName(&name);
    bookmark->SetStartGlyphOffset(start);
    bookmark->SetEndGlyphOffset(end);
    // The bookmark is filled in completely first, because the undo action is built from it. The
    // flag is true for adding and false for deleting.
    if (GetUndoEnabled())
        RegisterUndoAction_(DocBookmarkEditUndoAction::Create(this, *bookmark, true).get());
    content->DoAddBookmark(bookmark);
    SetDirty();
    return true;
}

bool DocumentBase::DeleteBookmark(const String& name)
{
    InternalCallsScope<DocumentBase> scope(*this);
    DocumentContent* content = GetDocumentContent();
    DocumentBookmark* bookmark = content ? content->FindBookmarkByName(&name) : nullptr;
    if (!bookmark)
        return false;
    // The action is created while the bookmark is still in the content, as it takes its details
    // from it.
    if (GetUndoEnabled())
        RegisterUndoAction_(DocBookmarkEditUndoAction::Create(this, *bookmark, false).get());
    content->DoDeleteBookmark(*bookmark);
    SetDirty();
    return true;
}

} // namespace kelmo
