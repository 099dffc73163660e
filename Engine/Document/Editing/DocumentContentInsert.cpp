// DocumentContent: text insertion (the declarations' block in
// DocumentContent.h). Each step resolves its place in the model first,
// then mirrors into the backing on the unchanged tree, then changes the
// model; so the backing never takes what the model refused.

#include "Engine/Document/DocumentContent.h"

#include "Engine/Document/Tree/CopyParams.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Tree/DocumentObjectContainer1.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Engine/DocumentBase/DocumentModifier.h"

namespace kelmo {

namespace {

// Turns a position's signed 64-bit offset into the unsigned one the tree calls use: -1 becomes 0,
// and anything past UINT32_MAX becomes UINT32_MAX instead of wrapping round to a small offset.
uint32_t InsertOffsetOf(const DocumentPosition& position)
{
    int64_t offset = position.GetGlyphOffset();
    return offset < 0 ? 0 : static_cast<uint32_t>(std::min<int64_t>(offset, UINT32_MAX));
}

// A plain cast of a very long text's size could give a negative step and send the position
// backwards, so the size is cut to INT32_MAX.
int32_t InsertClampDelta(size_t count)
{
    return static_cast<int32_t>(std::min<size_t>(count, INT32_MAX));
}

// The paragraph at the position, a zero-length one (an empty mark-less
// paragraph) included.
Paragraph1* InsertParagraphAt(const DocumentPosition& position)
{
    Paragraph1* paragraph = position.GetParagraphEx(false, true);
    return paragraph ? paragraph : position.GetParagraphEx(false, false);
}

// A copy of the paragraph's styles and mark flag, without children.
void CopyParagraphLook(Paragraph1& from, Paragraph1& to)
{
    Ref<CopyParams> params = CopyParams::Create(false, false, false, true);
    // HighLevelCreateParagraph copies onto a paragraph that already hangs in its container, so the
    // parent link has to stay as it is.
    params->m_bCopyParent = false;
    from.Copy_(to, params.get());
}

} // namespace

String* DocumentContent::GetAuthor() const
{
    auto* document = dynamic_cast<Document1*>(GetRootDocument());
    return document ? document->GetAuthor(document->GetAuthorIndex()) : nullptr;
}

// Gives the author recorded in a tracked change; without a record, the document's current author
// stands in.
String* DocumentContent::GetAuthor(const Quv_TrackChangeInfo* info) const
{
    auto* document = dynamic_cast<Document1*>(GetRootDocument());
    if (!info || !document)
        return GetAuthor();
    return document->GetAuthor(info->GetAuthorIndex());
}

// Decides whether the position takes the text and also prepares the position: when a paragraph is
// found, the table level becomes that paragraph's. DoCreateParagraph and the methods under it look
// for a table at this level + 1, so a stale level would make them test the wrong table.
bool DocumentContent::ValidateInsertTextArguments(DocumentPosition& position, std::u16string_view text)
{
    if (text.empty())
        return false;
    // A mark further on follows text that already has its place, so the first character decides.
    // With two nested tables both starting at 5 and the position at 5, the walk reaches the outer
    // one, finds nothing further out and accepts. If the outer one starts at 2, the walk stops
    // there and the paragraph test below decides.
    if (text.front() == 13) {
        Table1* table = position.GetTable_(kInnermostTable);
        uint32_t offset = InsertOffsetOf(position);
        // Walk out while the position stands at the table's start; a mark
        // there at the outermost level makes a paragraph before the table.
        while (table && table->GetGlyphOffset() == offset) {
            BaseChildObject1* up = table->GetParent();
            Table1* outer = up ? up->GetParentTable() : nullptr;
            if (!outer)
                return true;
            table = outer;
        }
    }
    if (Paragraph1* paragraph = InsertParagraphAt(position)) {
        position.SetTableLevel(static_cast<int32_t>(paragraph->GetTableLevel()));
        return true;
    }
    // Outside paragraphs only a section's end takes text (a paragraph is
    // made there); anywhere else nothing is registered or mirrored.
    return position.IsAtEndOfSection();
}

// Cuts the text at its marks: "ab\rcd" inserts "ab", makes a paragraph, then inserts "cd". This
// relies on both callees moving the position past what they put in, so that the next piece starts
// where the last one ended.
void DocumentContent::DoInsertText(
    DocumentPosition& position, std::u16string_view text, std::vector<RefPtr<TextRun>>& runs)
{
    // With marks in the text, runs gets an entry for each non-empty piece, null where no run came
    // back. Without marks a null is dropped, so a failed insertion leaves the list as it was.
    bool marks = text.find(u'\r') != std::u16string_view::npos;
    size_t from = 0;
    // from may equal the size: after the closing mark of "ab\r" it is 3, and one last pass finds
    // neither text nor mark and ends. Empty text ends the same way.
    while (from <= text.size()) {
        size_t mark = text.find(u'\r', from);
        size_t to = mark == std::u16string_view::npos ? text.size() : mark;
        if (to > from) {
            TextRun* run = DoInsertParagraphText(position, text.substr(from, to - from));
            if (run || marks)
                runs.push_back(run);
        }
        if (mark == std::u16string_view::npos)
            break;
        DoCreateParagraph(position);
        from = mark + 1;
    }
}

TextRun* DocumentContent::DoInsertParagraphText(DocumentPosition& position, std::u16string_view text)
{
    if (text.empty())
        return nullptr;
    position.SetSkipZeroLengthObjects(false);
    Paragraph1* paragraph = GetOrCreateParagraphAtLocation(position, true);
    if (!paragraph)
        return nullptr;
    // Read before the position moves: tracking, linking and bookmarks below all need the place
    // where the text begins.
    uint32_t offset = InsertOffsetOf(position);
    Ref<String> kept = String::Create(text);
    // A null here does not stop the insertion: a DOC backing gives no element even when it took
    // the text. For DOCX the content is kept for the fixup, which needs the run made below.
    RefPtr<Object> runContent = LowLevelInsertParagraphText_(nullptr, position, *kept);
    TextRun* run = paragraph->InsertText(position, text);
    if (!run)
        return nullptr;
    TrackInsertTextChange(run, offset, static_cast<uint32_t>(std::min<size_t>(text.size(), UINT32_MAX)));
    // Comes after the tracking step, which may change the backing at this offset too; the fixup
    // therefore looks the place up again.
    LowLevelInsertParagraphTextFixup(run, runContent.get(), offset, text.size());
    BookmarksGlyphsInserted(offset, static_cast<uint32_t>(std::min<size_t>(text.size(), UINT32_MAX)));
    SetDirty(true, false);
    // Typed text always changes a part of the backing.
    if (DocumentBase* document = GetDocument(); document && GetDOCXModifier())
        document->NoteContentEdit();
    // The position keeps its paragraph: the move drops it only when it
    // leaves it.
    position.Move(InsertClampDelta(text.size()));
    return run;
}

// Finds the paragraph that takes text or a mark, making one only at a section's end; elsewhere a
// missing paragraph gives null. If the section ends in "abc" without a mark, text joins that
// paragraph, while a mark gets a new one after it. A zero-length last paragraph serves both.
Paragraph1* DocumentContent::GetOrCreateParagraphAtLocation(DocumentPosition& position, bool forText)
{
    Paragraph1* paragraph = InsertParagraphAt(position);
    if (paragraph || !position.IsAtEndOfSection())
        return paragraph;
    auto* section = dynamic_cast<DocumentObjectContainer1*>(position.GetSection());
    if (!section)
        return nullptr;
    BaseChildObject1* last = section->GetChildSlotCount() ? section->GetLastObject() : nullptr;
    auto* lastParagraph = last && last->IsParagraph() ? static_cast<Paragraph1*>(last) : nullptr;
    if (forText && lastParagraph && !lastParagraph->HasEndMarker())
        return lastParagraph;
    if (lastParagraph && lastParagraph->GetGlyphLength() == 0)
        return lastParagraph;
    // Text typed at the section's end goes into a mark-less paragraph of
    // its own there (no glyph: nothing to report).
    Paragraph1* made = section->NewParagraphEx(kAppend, false);
    made->DoClearCache();
    // The position was resolved before this paragraph existed, so what it remembers must go before
    // the next lookup.
    position.ClearCache();
    return made;
}

// Makes one paragraph mark and links the paragraphs around it to the backing. Null means the model
// took no mark; the position has then not moved and the bookmarks are untouched.
Paragraph1* DocumentContent::DoCreateParagraph(DocumentPosition& position)
{
    position.SetSkipZeroLengthObjects(false);
    // The model's target first: a mark no paragraph takes mirrors nothing.
    Table1* before = position.GetTable_(static_cast<uint32_t>(position.GetTableLevel()) + 1);
    uint32_t offset = InsertOffsetOf(position);
    // Right before a table no paragraph has to exist, as the mark brings its own. The lookup below
    // is skipped then, because it may add a paragraph at a section's end.
    bool beforeTable = before && before->GetGlyphOffset() == offset;
    if (!beforeTable && !GetOrCreateParagraphAtLocation(position, false))
        return nullptr;
    RefPtr<Object> element = LowLevelCreateParagraph(nullptr, position);
    Paragraph1* made = HighLevelCreateParagraph(position);
    if (!made)
        return nullptr;
    BookmarksGlyphsInserted(offset, 1);
    position.ClearCache();
    position.Move(1);
    // A new backing paragraph binds the model paragraph that follows the
    // mark; the one before keeps its own.
    if (element) {
        // If made starts at the mark's offset, it went in front of the old paragraph. With a mark
        // at the start of a paragraph at 10, made lies at 10, the old one now starts at 11, and
        // the moved position finds it there. Otherwise made follows the mark and takes the new
        // element directly.
        Paragraph1* old = nullptr;
        if (made->GetGlyphOffset() == offset) {
            Ref<DocumentPosition> at = position.NewDocumentPosition(0, -1);
            old = InsertParagraphAt(*at);
        }
        if (old && old != made && old->GetDOCXDocumentObject()) {
            // This has to come before the old paragraph gets the new element, or its own element
            // could no longer be read for made.
            made->SetDOCXDocumentObject(old->GetDOCXDocumentObject());
            old->SetDOCXDocumentObject(element.get());
        } else {
            made->SetDOCXDocumentObject(element.get());
        }
    }
    // Done once the links are set, since clearing a list can be mirrored into the backing through
    // them.
    PossiblyRemoveListProperty(made);
    SetDirty(true, false);
    return made;
}

// Null sends HighLevelCreateParagraph on to the ordinary case. The new paragraph takes the table's
// index in the parent: a table at index 3 moves to 4.
Paragraph1* DocumentContent::PossiblyCreateParagraphBeforeTable(DocumentPosition& position)
{
    Table1* table = position.GetTable_(static_cast<uint32_t>(position.GetTableLevel()) + 1);
    uint32_t offset = InsertOffsetOf(position);
    if (!table || table->GetGlyphOffset() != offset)
        return nullptr;
    auto* parent = dynamic_cast<DocumentObjectContainer1*>(table->GetParent());
    int32_t index = parent ? parent->GetObjectIndex(table) : -1;
    if (index < 0)
        return nullptr;
    Paragraph1* made = parent->NewParagraphEx(static_cast<uint32_t>(index), true);
    made->DoClearCache();
    parent->ChildrenLengthChanged({ made }, offset, false, true);
    return made;
}

Paragraph1* DocumentContent::HighLevelCreateParagraph(DocumentPosition& position)
{
    uint32_t offset = InsertOffsetOf(position);
    // Fetched while the tree is still unchanged; it is used only if the paragraph is split.
    BaseChildObject1* afterObject = position.GetAfterParagraphObject();
    if (Paragraph1* made = PossiblyCreateParagraphBeforeTable(position))
        return made;
    Paragraph1* paragraph = GetOrCreateParagraphAtLocation(position, false);
    if (!paragraph)
        return nullptr;
    uint32_t start = paragraph->GetGlyphOffset();
    uint32_t end = paragraph->GetGlyphOffsetAfterContent();
    // For "abc" with a mark, starting at 10, the content ends at 13: offset 13 is the end, 10 the
    // start, and 11 or 12 split the paragraph. In an empty paragraph start and end coincide, and
    // the end wins.
    bool atEnd = offset >= end;
    bool atStart = offset <= start && !atEnd;
    if (!atEnd && !atStart)
        return paragraph->Split(offset, afterObject);
    auto* parent = dynamic_cast<DocumentObjectContainer1*>(paragraph->GetParent());
    int32_t index = parent ? parent->GetObjectIndex(paragraph) : -1;
    if (index < 0)
        return nullptr;
    Paragraph1* made = parent->NewParagraphEx(static_cast<uint32_t>(index) + (atEnd ? 1 : 0), true);
    CopyParagraphLook(*paragraph, *made);
    if (atEnd) {
        // The mark goes to the paragraph that was there: the new one after
        // it keeps the old end-marker state.
        made->SetHasEndMarker_(paragraph->HasEndMarker());
        // Must follow the line above, which hands the old state on. If "abc" had no mark, it gains
        // one and the new paragraph has none; if it had one, both have one. Either way the content
        // grows by one glyph.
        paragraph->SetHasEndMarker_(true);
        BaseChildObject1* last = paragraph->GetChildSlotCount() ? paragraph->GetLastObject() : nullptr;
        if (last && last->IsKind(NodeKind::TextRun))
            made->SetInitialCharacterStyleClone(static_cast<TextRun*>(last)->GetCharacterStyle());
    } else {
        // Set outright, because the copied look may come from a paragraph without a mark; here the
        // old paragraph keeps its own state.
        made->SetHasEndMarker_(true);
        BaseChildObject1* first = paragraph->GetChildSlotCount() ? paragraph->GetFirstObject() : nullptr;
        if (first && first->IsKind(NodeKind::TextRun))
            made->SetInitialCharacterStyleClone(static_cast<TextRun*>(first)->GetCharacterStyle());
    }
    made->DoClearCache();
    paragraph->DoClearCache();
    parent->ChildrenLengthChanged({ made, paragraph }, offset, false, true);
    return made;
}

// Mirrors the mark and returns the DOCX element for DoCreateParagraph to link. A DOC backing gives
// null even when it took the break, so null alone does not mean failure.
RefPtr<Object> DocumentContent::LowLevelCreateParagraph(Paragraph1*, const DocumentPosition& position)
{
    DocumentBase* document = GetDocument();
    if (!document)
        return nullptr;
    uint32_t offset = InsertOffsetOf(position);
    int32_t level = position.GetTableLevel();
    Table1* table = position.GetTable_(static_cast<uint32_t>(level) + 1);
    // -1 says that the break is not before a table. Level 0 is a real level, hence the test for >=
    // 0 further down.
    int32_t beforeTable = table && table->GetGlyphOffset() == offset ? level : -1;
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        uint32_t cp = document->ConvertPositionToDOCOffset(position);
        if (cp != DocumentBase::kNoDOCPlace)
            doc->InsertParagraphBreak(cp, beforeTable);
        else
            doc->TextEditNotPlaced("a paragraph break");
        return nullptr;
    }
    DocumentModifier* modifier = GetDOCXModifier();
    if (!modifier)
        return nullptr;
    // Before a table the backing's paragraph is split off the table's
    // start: the table's own element at 0.
    if (beforeTable >= 0) {
        Object* element = table->GetDOCXDocumentObject();
        return element ? modifier->CreateParagraph(element, 0) : nullptr;
    }
    RefPtr<Object> element;
    uint32_t inside = document->ConvertGlyphOffsetToDOCXOffset(offset, element);
    if (inside == DocumentBase::kNoDOCXPlace || !element)
        return nullptr;
    return modifier->CreateParagraph(element.get(), inside);
}

RefPtr<Object> DocumentContent::LowLevelInsertParagraphText_(
    TextRun*, const DocumentPosition& position, const String& text)
{
    DocumentBase* document = GetDocument();
    if (text.Length() == 0 || !document)
        return nullptr;
    uint32_t offset = InsertOffsetOf(position);
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        uint32_t cp = document->ConvertPositionToDOCOffset(position);
        if (cp != DocumentBase::kNoDOCPlace)
            doc->InsertText(cp, text.View());
        else
            doc->TextEditNotPlaced("a text insertion");
        return nullptr;
    }
    DocumentModifier* modifier = GetDOCXModifier();
    if (!modifier)
        return nullptr;
    RefPtr<Object> element;
    uint32_t inside = document->ConvertGlyphOffsetToDOCXOffset(offset, element);
    if (inside == DocumentBase::kNoDOCXPlace || !element)
        return nullptr;
    return modifier->InsertText_(element.get(), inside, text.View(), GetAuthor());
}

void DocumentContent::LowLevelInsertParagraphTextFixup(TextRun* run, Object* runContent, uint32_t offset, size_t length)
{
    DocumentBase* document = GetDocument();
    DocumentModifier* modifier = run && length && document && !GetDOCBacking() ? GetDOCXModifier() : nullptr;
    if (!modifier)
        return;
    RefPtr<Object> element;
    uint32_t inside = document->ConvertGlyphOffsetToDOCXOffset(offset, element);
    // The lookup after the insertion comes first; the content that the insertion returned serves
    // when it finds none.
    RefPtr<Object> content
        = inside != DocumentBase::kNoDOCXPlace && element ? modifier->GetRunContentAt(element.get(), inside) : nullptr;
    if (!content)
        content = runContent;
    RefPtr<Object> holder = content ? modifier->GetRunOfRunContent(content.get()) : nullptr;
    if (!holder)
        return;
    // A run the model made for the text, or one not linked yet, takes the
    // backing's; one read with a link of its own and only extended keeps
    // it (its other text stays where that link says).
    if (run->GetDOCXParagraphObject() && run->GetTextLength() != length)
        return;
    // Inserting 3 glyphs into a linked run that now holds 8 does not get here; a run of just those
    // 3, or one without a link, does.
    run->SetDOCXParagraphObject(holder.get(), content.get());
}

// Ends a list when a mark is put into an empty list item: both the empty item and the new
// paragraph leave the list. Siblings in the same parent are compared, so a list in another
// container plays no part.
void DocumentContent::PossiblyRemoveListProperty(Paragraph1* paragraph)
{
    if (!paragraph || !paragraph->GetParent())
        return;
    Paragraph1* previous = paragraph->GetParent()->GetPrevParagraphNoRecurse(paragraph);
    ParagraphStyleBase* own = paragraph->GetParagraphStyle();
    ParagraphStyleBase* before = previous ? previous->GetParagraphStyle() : nullptr;
    // A glyph length of 1 is the mark alone, so an item with text keeps its list.
    if (!own || !before || own->GetListStyle() == 0 || before->GetListStyle() == 0 || previous->GetGlyphLength() != 1)
        return;
    // Each through its own style: for a word-processing style that is an
    // undoable paragraph-style edit of its paragraph, mirrored.
    before->SetListStyle(0);
    own->SetListStyle(0);
}

// Puts a run boundary at the position and returns the paragraph whether or not a cut was needed.
Paragraph1* DocumentContent::SplitTextRun(const DocumentPosition& position)
{
    Paragraph1* paragraph = position.GetParagraphEx(true, true);
    if (!paragraph)
        return position.GetParagraphEx(true, false);
    BaseChildObject1* object = position.GetParagraphObjectEx(true, nullptr, false);
    if (!object || !object->IsKind(NodeKind::TextRun))
        return paragraph;
    uint32_t offset = InsertOffsetOf(position);
    uint32_t start = object->GetGlyphOffset();
    // For a run at 10 with 5 glyphs, 12 cuts it after 2, while 10 and 15 already lie on its edges.
    if (offset <= start || offset - start >= object->GetGlyphLength())
        return paragraph;
    BaseChildObject1* home = object->GetParent();
    int32_t index = home ? home->GetObjectIndex(object) : -1;
    if (index < 0)
        return paragraph;
    home->AddObject_(static_cast<TextRun*>(object)->Split(offset - start), static_cast<uint32_t>(index) + 1);
    return paragraph;
}

void DocumentContent::TrackInsertTextChange(TextRun* run, uint32_t offset, uint32_t length)
{
    auto* document = dynamic_cast<Document1*>(GetRootDocument());
    if (!run || !document || !document->TrackChangesEnabled() || length == 0)
        return;
    // An earlier record on the run stays, with its author. It has to be in place before the
    // low-level step, which reads it from the run.
    if (!run->m_pTrackInsertInfo) {
        Ref<Quv_TrackChangeInfo> info = Quv_TrackChangeInfo::Create();
        info->Setup(*document);
        run->m_pTrackInsertInfo = std::move(info);
    }
    LowLevelTrackInsertTextChange(run, offset, length);
}

} // namespace kelmo
