// DocumentContent: revisions, bookmarks and the backing's side of text
// edits (the declarations' block in DocumentContent.h). The backing is the
// DOC record model when the document has one, else the DOCX package behind
// the modifier; without either only the model changes.

#include "Engine/Document/DocumentContent.h"

#include "Engine/Document/Document1.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Engine/DocumentBase/DocumentModifier.h"

namespace kelmo {

namespace {

// The DOCX paragraph element at a glyph offset of the content and the
// offset inside that paragraph; none where the backing has no place.
Object* DOCXParagraphAt(BaseChildObject1& content, uint32_t offset, uint32_t* inside)
{
    DocumentBase* document = content.GetDocument();
    RefPtr<Object> element;
    uint32_t at = document ? document->ConvertGlyphOffsetToDOCXOffset(offset, element) : DocumentBase::kNoDOCXPlace;
    if (at == DocumentBase::kNoDOCXPlace || !element) {
        *inside = 0;
        return nullptr;
    }
    *inside = at;
    // The paragraph's node holds the element.
    return element.get();
}

} // namespace

bool DocumentContent::TrackChangesEnabled() const
{
    auto* document = dynamic_cast<Document1*>(GetRootDocument());
    return document && document->TrackChangesEnabled();
}

BaseChildObject1* DocumentContent::StoryOf(const DocumentPosition& position)
{
    BaseChildObject1* top = position.GetTopLevelParent();
    if (top == this)
        return this;
    // A header or footer hangs off its section without being its child, a
    // note's text off its note.
    const bool story = top && (top->IsKind(NodeKind::HeaderFooter) || top->IsKind(NodeKind::NoteContent));
    BaseChildObject1* holder = story ? top->GetParent() : nullptr;
    return holder && holder->GetTopLevelParent_() == this ? top : nullptr;
}

DocumentBookmark* DocumentContent::FindBookmarkByID(uint32_t id) const
{
    for (const Ref<DocumentBookmark>& bookmark : m_bookmarks) {
        if (bookmark->GetID() == id)
            return bookmark.get();
    }
    return nullptr;
}

void DocumentContent::ApplyLowLevelStyle(const CharacterStyle* style, uint32_t start, uint32_t end, bool writeAll)
{
    if (!style || end <= start)
        return;
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        uint32_t from = GlyphOffsetToDOCOffsetRelative(start);
        uint32_t to = GlyphOffsetToDOCOffsetRelative(end);
        doc->ModifyCharacterStyle(GetDOCOffset() + from, to - from, style, writeAll);
        return;
    }
    DocumentModifier* modifier = GetDOCXModifier();
    if (!modifier)
        return;
    uint32_t startInside = 0;
    uint32_t endInside = 0;
    Object* first = DOCXParagraphAt(*this, start, &startInside);
    Object* last = DOCXParagraphAt(*this, end, &endInside);
    modifier->ModifyCharacterStyle(first, startInside, last, endInside, end - start, style, writeAll);
}

void DocumentContent::LowLevelTrackInsertTextChange(TextRun* run, uint32_t offset, uint32_t length)
{
    if (!run || length == 0)
        return;
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        // offset counts in the run's story: a header's, footer's or note's
        // text lies at its story's place in the records, not the main text's.
        BaseChildObject1* top = run->GetTopLevelParent_();
        uint32_t cp = GetDOCOffset() + GlyphOffsetToDOCOffsetRelative(offset);
        if (top && top != this) {
            const bool story = top->IsKind(NodeKind::HeaderFooter) || top->IsKind(NodeKind::NoteContent);
            DocumentBase* document = GetDocument();
            cp = story && document ? document->ConvertStoryOffsetToDOCOffset(*top, offset) : DocumentBase::kNoDOCPlace;
            if (cp == DocumentBase::kNoDOCPlace) {
                doc->TextEditNotPlaced("a tracked insertion");
                return;
            }
        }
        // An insertion put back by an undo keeps its record's author.
        doc->TrackInsertTextChange(cp, length, run->m_pTrackInsertInfo.get(), GetAuthor(run->m_pTrackInsertInfo.get()));
        return;
    }
    DocumentModifier* modifier = GetDOCXModifier();
    if (!modifier)
        return;
    uint32_t inside = 0;
    if (Object* element = DOCXParagraphAt(*this, offset, &inside))
        modifier->TrackInsertTextChange(element, inside, length, run->m_pTrackInsertInfo.get());
}

} // namespace kelmo
