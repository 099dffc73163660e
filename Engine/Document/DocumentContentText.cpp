// DocumentContent: revisions, bookmarks and the backing's side of text
// edits (the declarations' block in DocumentContent.h). The backing is the
// DOC record model when the document has one, else the DOCX package behind
// the modifier; without either only the model changes.

#include "Engine/Document/DocumentContent.h"

#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentPosition.h"
#include "Engine/Document/Paragraph1.h"
#include "Engine/Document/TextRun.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Engine/DocumentBase/DocumentModifier.h"

namespace kelmo {

namespace {

// The DOCX paragraph element at a glyph offset of the content and the
// offset inside that paragraph; none when the paragraph has no element.
Object* DOCXParagraphAt(BaseChildObject1& content, uint32_t offset, uint32_t* inside)
{
    // Two look-ups are tried, last argument 1 and then 0; the second runs only when the first
    // finds no paragraph.
    Paragraph1* paragraph = content.GetParagraphAtOffsetEx(offset, true, 1);
    if (!paragraph)
        paragraph = content.GetParagraphAtOffsetEx(offset, true, 0);
    // A missing paragraph and a paragraph without an element look the same to callers: a null
    // result, with the inside offset set to 0.
    if (!paragraph || !paragraph->GetDOCXDocumentObject()) {
        *inside = 0;
        return nullptr;
    }
    *inside = offset - paragraph->GetGlyphOffset();
    return paragraph->GetDOCXDocumentObject();
}

// Narrows the position's signed 64-bit offset to the unsigned 32-bit range by clamping, so -1
// becomes 0 instead of wrapping to a huge offset, and anything above UINT32_MAX becomes
// UINT32_MAX.
uint32_t PositionOffset(const DocumentPosition& position)
{
    int64_t offset = position.GetGlyphOffset();
    return offset < 0 ? 0 : static_cast<uint32_t>(std::min<int64_t>(offset, UINT32_MAX));
}

} // namespace

bool DocumentContent::TrackChangesEnabled() const
{
    // The cast gives null when the root is not a Document1, and the answer is then false.
    auto* document = dynamic_cast<Document1*>(GetRootDocument());
    return document && document->TrackChangesEnabled();
}

// A linear scan in list order, so of several bookmarks sharing an id the one added earliest is
// found.
DocumentBookmark* DocumentContent::FindBookmarkByID(uint32_t id) const
{
    for (const Ref<DocumentBookmark>& bookmark : m_bookmarks) {
        if (bookmark->GetID() == id)
            return bookmark.get();
    }
    return nullptr;
}

Paragraph1* DocumentContent::DoCreateParagraph(DocumentPosition& position)
{
    // The offset is taken once, before any change, and serves both the paragraph look-up and the
    // split.
    uint32_t offset = PositionOffset(position);
    Paragraph1* paragraph = GetParagraphAtOffsetEx(offset, true, 1);
    if (!paragraph)
        paragraph = GetParagraphAtOffsetEx(offset, true, 0);
    if (!paragraph)
        return nullptr;
    // This must run before the split: the backing's place is worked out from the position and the
    // model's paragraphs, which still match the unsplit backing here.
    LowLevelCreateParagraph(paragraph, position);
    Paragraph1* made = paragraph->Split(offset, position.GetAfterParagraphObject());
    if (!made)
        return nullptr;
    // What the position cached describes the tree before the split, so it is dropped before the
    // position steps over the new mark's one glyph.
    position.ClearCache();
    position.Move(1);
    SetDirty(true, false);
    return made;
}

// A null result does not mean that nothing was written: the DOC branch inserts its mark and also
// answers null.
RefPtr<Object> DocumentContent::LowLevelCreateParagraph(Paragraph1*, const DocumentPosition& position)
{
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        doc->InsertText(position.GetDOCOffset(), u"\r");
        return nullptr;
    }
    DocumentModifier* modifier = GetDOCXModifier();
    if (!modifier)
        return nullptr;
    uint32_t inside = 0;
    Object* element = DOCXParagraphAt(*this, PositionOffset(position), &inside);
    return element ? modifier->CreateParagraph(element, inside) : nullptr;
}

void DocumentContent::LowLevelInsertParagraphText_(TextRun*, const DocumentPosition& position, const String& text)
{
    if (text.Length() == 0)
        return;
    // A DOC backing takes precedence, and the modifier is not consulted once the text has gone
    // there.
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        doc->InsertText(position.GetDOCOffset(), text.View());
        return;
    }
    DocumentModifier* modifier = GetDOCXModifier();
    if (!modifier)
        return;
    uint32_t inside = 0;
    if (Object* element = DOCXParagraphAt(*this, PositionOffset(position), &inside))
        modifier->InsertParagraphText(element, inside, text.View());
}

void DocumentContent::ApplyLowLevelStyle(const CharacterStyle* style, uint32_t start, uint32_t end, bool writeAll)
{
    if (!style || end <= start)
        return;
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        // Both ends are converted separately and subtracted, so the length handed over is counted
        // in DOC text, not in glyphs. The relative offsets are then added to the content's own DOC
        // offset.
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
    // Each end is resolved on its own because the range may span paragraphs. With paragraphs
    // starting at 8 and 20, the range [10, 25) gives inside offsets 2 and 5 and a count of 15.
    Object* first = DOCXParagraphAt(*this, start, &startInside);
    Object* last = DOCXParagraphAt(*this, end, &endInside);
    modifier->ModifyCharacterStyle(first, startInside, last, endInside, end - start, style, writeAll);
}

// The revision record is read from the run, so the run must have been given it before this call.
void DocumentContent::LowLevelTrackInsertTextChange(TextRun* run, uint32_t offset, uint32_t length)
{
    if (!run || length == 0)
        return;
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        uint32_t from = GlyphOffsetToDOCOffsetRelative(offset);
        doc->TrackInsertTextChange(GetDOCOffset() + from, length, run->m_pTrackInsertInfo.get());
        return;
    }
    DocumentModifier* modifier = GetDOCXModifier();
    if (!modifier)
        return;
    // The offset is resolved against the model as it stands now, so the inserted text must already
    // be in the model and in the backing.
    uint32_t inside = 0;
    if (Object* element = DOCXParagraphAt(*this, offset, &inside))
        modifier->TrackInsertTextChange(element, inside, length, run->m_pTrackInsertInfo.get());
}

} // namespace kelmo
