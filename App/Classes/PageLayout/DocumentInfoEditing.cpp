// The layout state's text edits: typing, backspace, replacing and deleting
// through the engine document, each followed by the quick relayout of the
// one paragraph frame it touched or by a layout again from the edited page.

#include "App/Classes/PageLayout/DocumentInfo.h"

#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "App/Classes/PageLayout/TablePropertiesCookie.h"
#include "App/Classes/WordProcessor/StyleObject.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/DocumentBase/DocumentBase.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace kelmo {

namespace {

// A missing position counts as offset 0. The edit methods use this to test whether a frame begins
// where its paragraph begins, which decides between the quick relayout and the full one.
int64_t OffsetOf(const DocumentPosition* position)
{
    return position ? position->GetGlyphOffset() : 0;
}

// The layout's positions mostly count from a few nodes, and no node moves
// while frames shift: each node's offset is read once per shift, not once per
// position (a keystroke shifts every frame after it).
class StartOffsets {
public:
    // Adds the start node's document offset to the position's own distance from that node: a node
    // at 1200 and a distance of 34 give 1234. A null position gives 0, so callers that must tell
    // null from offset 0 have to test the pointer themselves.
    int64_t Of(const DocumentPosition* position)
    {
        if (!position)
            return 0;
        BaseChildObject1* start = position->GetStart();
        if (!start)
            return position->GetOffsetFromStart();
        // One node is remembered at a time, so the saving comes from runs of positions that share
        // a start. The remembered offset goes stale once the text before the node changes, so an
        // instance must not outlive one shift.
        if (start != m_node) {
            m_node = start;
            m_offset = start->GetGlyphOffset();
        }
        return m_offset + position->GetOffsetFromStart();
    }

private:
    BaseChildObject1* m_node = nullptr;
    int64_t m_offset = 0;
};

// Moves the distance from the start node and leaves the node itself alone, which is why
// StartOffsets can keep its cached node offset while frames shift.
void Shift(DocumentPosition* position, int32_t delta)
{
    if (position)
        position->SetOffsetFromStart(position->GetOffsetFromStart() + delta);
}

// Frames of a column whose start lies after the position (at or after it
// when inclusive) move by delta; a table's frame holding the position
// keeps its start and moves its end. Table walks stop where the layout
// stops recording.
void ShiftColumn(ColumnInfo& column, int64_t at, int32_t delta, bool inclusive, uint32_t depth, StartOffsets& offsets)
{
    // The null test comes before the comparison because Of reports 0 for null, and an inclusive
    // shift at 0 would otherwise count a missing position as moving.
    auto after = [&](const DocumentPosition* position) {
        const int64_t offset = offsets.Of(position);
        return position && (inclusive ? offset >= at : offset > at);
    };
    for (const Ref<ColumnFrame>& frame : column.columnFrames()) {
        // Decided before anything is shifted, since the comparison below must see the old start.
        // With at 100 and delta 3, a frame starting at 120 goes to 123; one starting at exactly
        // 100 stays in an exclusive shift and goes to 103 in an inclusive one.
        const bool moves = after(frame->startPosition());
        if (frame->kind() == ColumnFrame::Kind::Paragraph) {
            // A paragraph frame that does not move is skipped whole, end position included. In
            // this file the exclusive shift runs after the edited paragraph has had its own
            // relayout, so that frame needs nothing here.
            if (!moves)
                continue;
            auto& paragraph = static_cast<ParagraphFrame&>(*frame);
            Shift(paragraph.startPosition(), delta);
            Shift(paragraph.endPosition(), delta);
            // Line starts are moved by the same delta as the frame, so they must stay in step with
            // its start position. The sum is taken in 64 bits and held at 0 because the field is
            // unsigned and delta can be negative.
            for (ParagraphFrame::LinePlacement& line : paragraph.lines)
                line.start = static_cast<uint32_t>(std::max<int64_t>(0, int64_t(line.start) + delta));
            continue;
        }
        if (moves)
            Shift(frame->startPosition(), delta);
        // A table that began before the edit but ends after it grows or shrinks, so its end moves
        // alone. A table that moved takes its end along without a second comparison.
        if (moves || after(frame->endPosition()))
            Shift(frame->endPosition(), delta);
        if (depth >= DocumentLayoutHelper::kMaxTableLevel)
            continue;
        for (const Ref<TableRowFrame>& row : static_cast<TableFrame&>(*frame).rows())
            for (const Ref<TableCellFrame>& cell : row->cells())
                ShiftColumn(*cell->columnInfo(), at, delta, inclusive, depth + 1, offsets);
    }
    // Runs after the frames, and after any nested cell columns, have moved, because the column's
    // own offsets are derived from its paragraph frames.
    column.UpdateDocumentOffsetsFromParagraphFrames();
}

// Follows the same inclusive or exclusive rule as the frames. With delta -1 and at 50, a reference
// at 51 goes to 50, while one at 50 moves only in an inclusive shift.
void ShiftNotes(CoreTextPageInfo& page, int64_t at, int32_t delta, bool inclusive)
{
    // Endnote records carry no reference offset.
    for (const Ref<FootnoteInfo>& note : page.footnotes())
        if (inclusive ? note->glyphOffset >= at : note->glyphOffset > at)
            note->glyphOffset = static_cast<uint32_t>(std::max<int64_t>(0, int64_t(note->glyphOffset) + delta));
}

// A page after the edited one: everything at or after the edit moves.
void ShiftLaterPage(CoreTextPageInfo& page, int64_t at, int32_t delta, StartOffsets& offsets)
{
    // Inclusive because a later page can begin exactly at the edit: text typed at 500 at the foot
    // of one page must push a next page that starts at 500.
    for (const Ref<ColumnInfo>& column : page.columnInfos())
        ShiftColumn(*column, at, delta, true, 0, offsets);
    ShiftNotes(page, at, delta, true);
}

// Climbs from the paragraph to the root, so any depth of nesting counts. A position without a
// paragraph is reported as outside a table.
bool IsInTable(const DocumentPosition& position)
{
    for (BaseChildObject1* node = position.GetParagraph(); node; node = node->GetParent())
        if (node->GetKind() == NodeKind::Table)
            return true;
    return false;
}

// An engine table as the shared table-style rules see it. Engine rows keep
// no header or footer flag: the flags live here for one application.
class EngineTableRows final : public wp::TableStyleRows {
public:
    // Keeps references to the table and document, so both must outlive the adapter. The flags are
    // sized once here, so the table must keep its row count while the adapter is in use.
    EngineTableRows(Table1& table, DocumentBase& document) : m_table(table), m_document(document)
    {
        m_flags.resize(table.GetRowCount());
    }
    int32_t rowCount() const override { return static_cast<int32_t>(m_table.GetRowCount()); }
    int32_t cellCount(int32_t row) const override
    {
        TableRow1* each = m_table.GetRow(static_cast<uint32_t>(row));
        return each ? static_cast<int32_t>(each->GetCellCount()) : 0;
    }
    // Reports no colour for any cell, whatever shading the engine cell has, so the shared rules
    // cannot read existing shading through this adapter.
    uint32_t cellColor(int32_t, int32_t) const override { return wp::kNoTableColor; }
    void setCellColor(int32_t row, int32_t cell, uint32_t color) override
    {
        // No colour leaves the cell's own shading.
        if (TableCell1* each = Cell(row, cell); each && color != wp::kNoTableColor)
            each->SetBackgroundColor(color);
    }
    void setRowFlags(int32_t row, bool header, bool footer) override
    {
        // The row indexes the flags unchecked here and in both readers below, so it must lie from
        // 0 to rowCount() - 1.
        m_flags[static_cast<size_t>(row)] = { header, footer };
    }
    bool rowIsHeader(int32_t row) const override { return m_flags[static_cast<size_t>(row)].first; }
    bool rowIsFooter(int32_t row) const override { return m_flags[static_cast<size_t>(row)].second; }
    // Builds a style from the change's mask and applies it over the cell's whole glyph range. A
    // missing cell or one without glyphs is left alone.
    void styleCellText(int32_t row, int32_t cell, const wp::StyleChange& change) override
    {
        TableCell1* each = Cell(row, cell);
        if (!each || each->GetGlyphLength() == 0)
            return;
        // An empty first paragraph takes a run for the formatting to hold.
        if (auto* first = dynamic_cast<Paragraph1*>(each->GetFirstObject()); first && first->GetObjectCount() == 0)
            first->NewTextRun(BaseChildObject1::kAppend);
        // Starts from a fresh style and sets just the attributes named in the mask. A change
        // carrying bold alone therefore calls no size, font or colour setter.
        Ref<CharacterStyle> style = CharacterStyle::Create();
        const int32_t mask = change.getMask();
        if (mask & wp::StyleChange::kBold)
            style->SetBold(change.bold);
        if (mask & wp::StyleChange::kItalic)
            style->SetItalic(change.italic);
        if (mask & wp::StyleChange::kUnderline)
            style->SetUnderline_(change.underline);
        if (mask & wp::StyleChange::kSize)
            style->SetFontSize(change.fontSize);
        // The name lookup can come back null, in which case the font is left unset and the rest of
        // the change still applies.
        if (mask & wp::StyleChange::kFont)
            if (const String* name = wp::FontDisplayNameFromIndex(change.fontNameIndex))
                style->SetFontName(name);
        if (mask & wp::StyleChange::kColor)
            style->SetTextColor(change.color);
        if (mask & wp::StyleChange::kBackColor)
            style->SetHighlightColor(change.backColor);
        // Offset and length are read after the empty paragraph may have received its run, so the
        // range is taken from the cell as it now stands. An offset of 80 and a length of 12 style
        // 80 to 92.
        const uint32_t from = each->GetGlyphOffset();
        Ref<DocumentPosition> start = DocumentPosition::Create(m_document.GetDocumentContent(), int32_t(from));
        Ref<DocumentPosition> end
            = DocumentPosition::Create(m_document.GetDocumentContent(), int32_t(from + each->GetGlyphLength()));
        m_document.SetTextStyleAt(*start, *end, *style, false);
    }

private:
    // A missing row gives a null cell, so callers need a single null test to cover both cases.
    TableCell1* Cell(int32_t row, int32_t cell) const
    {
        TableRow1* each = m_table.GetRow(static_cast<uint32_t>(row));
        return each ? each->GetCell(static_cast<uint32_t>(cell)) : nullptr;
    }
    Table1& m_table;
    DocumentBase& m_document;
    std::vector<std::pair<bool, bool>> m_flags;
};

// Looks for the carriage return alone; insertion turns line feeds into carriage returns before
// asking.
bool HoldsMark(std::u16string_view text)
{
    return text.find(u'\r') != std::u16string_view::npos;
}

} // namespace

// Gathers the formatting the next typed text will take. Null drops it, the first style is copied
// whole, and later ones are merged attribute by attribute until insertTextAtCurrentInsertionPoint
// applies the result and clears it.
void DocumentInfo::SetNextCharacterStyle(const CharacterStyle* style)
{
    if (!style) {
        m_nextCharacterStyle = nullptr;
        return;
    }
    if (!m_nextCharacterStyle) {
        // A copy of its own: the given style may belong to a run the next
        // edit deletes.
        m_nextCharacterStyle = CharacterStyle::Create();
        m_nextCharacterStyle->CopyStyles(*style);
        return;
    }
    CharacterStyle& pending = *m_nextCharacterStyle;
    // From here only attributes in the new style's mask overwrite the pending ones. Pending bold
    // followed by a style whose mask holds italic leaves both in force.
    const uint32_t mask = style->GetMask();
    if (mask & CharacterStyle::kBold)
        pending.SetBold_(style->GetBold_());
    if (mask & CharacterStyle::kItalic)
        pending.SetItalic_(style->GetItalic_());
    if (mask & CharacterStyle::kUnderline) {
        // The underline colour is taken only along with an underline: the style must have it on,
        // have a colour object, and carry the colour bit in its mask. Otherwise the pending colour
        // stays.
        pending.SetUnderlineStyle_(style->GetUnderlineStyle_());
        if (style->GetUnderline_() && style->GetUnderlineColor_() && (mask & CharacterStyle::kUnderlineColor))
            pending.SetUnderlineColor_(style->GetUnderlineColor_()->GetColor_());
    }
    if (mask & CharacterStyle::kStrikethrough)
        pending.SetStrikethroughStyle_(style->GetStrikethroughStyle_());
    if (mask & CharacterStyle::kFontSize)
        pending.SetFontSize_(style->GetFontSize_(), 1);
    if (mask & CharacterStyle::kFontName)
        pending.SetFontName_(style->GetFontName_());
    if (mask & CharacterStyle::kTextColor)
        pending.SetTextColor_(style->GetTextColor_());
    if (mask & CharacterStyle::kHighlight)
        pending.SetHighlightColor_(style->GetHighlightColor_());
}

// Marks the given page and those after it. A negative index starts at page 0, and an index at or
// beyond pageCount() does nothing. The continuation record goes too, because it says where the
// following page starts and an edit may move that.
void DocumentInfo::invalidateLayoutFrom(int64_t index)
{
    for (int64_t i = std::max<int64_t>(0, index); i < pageCount(); ++i) {
        m_pageInfos[i]->setNeedsLayout(false);
        m_pageInfos[i]->invalidatePageContinuationInfo();
    }
}

// The common end of the edits. It returns true when pages were sent to layout again and false when
// the quick relayout was enough, so the result tells the caller about layout, not about whether
// text changed.
bool DocumentInfo::finishEdit(bool full, const DocumentPosition& at, bool inTable, int64_t editedPage)
{
    if (!full) {
        ++fastEdits;
        return false;
    }
    ++fullEdits;
    // A paragraph continued from the page before may now fit more of its
    // lines there: that page is laid out again too.
    int64_t from = inTable ? 0 : editedPage;
    // The range test guards the page lookup, and page 0 has nothing before it. If page 3 starts at
    // 900 and the paragraph at 850, layout restarts at page 2; a paragraph starting at 900 with
    // the edit at 905 restarts at page 3.
    if (from > 0 && from < pageCount()) {
        Paragraph1* paragraph = at.GetParagraph();
        if (!paragraph || paragraph->GetGlyphOffset() < m_pageInfos[from]->startOffset
            || at.GetGlyphOffset() <= int64_t(m_pageInfos[from]->startOffset))
            --from;
    }
    invalidateLayoutFrom(from);
    // Pages are marked first and set up second, so the setup meets them as needing layout. It is
    // asked for the edited page, even when marking began earlier.
    DocumentLayoutHelper::ensurePageSetup(std::max<int64_t>(0, editedPage), *this);
    return true;
}

// Returns true when nothing is left selected, including when nothing was selected to begin with.
// The style has to be read before the delete, while the first selected glyph still exists.
bool DocumentInfo::DeleteContentInSelectionRangeRememberingCharacterStyle()
{
    DocumentRange& selection = *m_selectionRange;
    if (selection.IsEmpty())
        return true;
    // The style typed text takes after the first selected glyph.
    Ref<DocumentPosition> first = selection.GetStart()->Clone();
    first->Move(1);
    if (CharacterStyle* style = first->GetCharacterStyle())
        SetNextCharacterStyle(style);
    // The delete works on copies, and the selection is changed only on success. A refused delete
    // therefore leaves the selection non-empty, which is what makes the result false.
    Ref<DocumentPosition> start = selection.GetStart()->Clone();
    Ref<DocumentPosition> end = selection.GetEnd()->Clone();
    if (m_document->DeleteContent(*start, *end)) {
        selection.SetStart(*start);
        selection.SetEnd(*start);
    }
    return selection.IsEmpty();
}

// Replaces any selection, inserts the text, applies the pending style and then picks the cheapest
// layout that is still correct. False covers both a quick relayout and an insertion that did not
// happen; true means a full layout.
bool DocumentInfo::insertTextAtCurrentInsertionPoint(std::u16string_view input)
{
    std::u16string text(input);
    // The swap is one unit for one, so text.size() remains the distance that later offsets must
    // move.
    std::replace(text.begin(), text.end(), u'\n', u'\r');
    if (text.empty())
        return false;
    const bool mark = HoldsMark(text);
    bool replacement = false;
    // Offset and page are read before the selection is deleted, because afterwards the page that
    // held its start may no longer be the one found.
    const int64_t editStart = m_selectionRange->GetStart()->GetGlyphOffset();
    CoreTextPageInfo* before = pageContainingDocumentPosition(editStart, true);
    if (!m_selectionRange->IsEmpty()) {
        const uint32_t length = m_document->GetGlyphLength();
        if (!DeleteContentInSelectionRangeRememberingCharacterStyle()) {
            // Content that went without the whole selection is laid out
            // again all the same.
            if (m_document->GetGlyphLength() != length)
                return finishEdit(true, *m_selectionRange->GetStart(), IsInTable(*m_selectionRange->GetStart()),
                    before ? before->pageIndex : 0);
            return false;
        }
        CollapseSelectionRange();
        replacement = true;
    } else if (mark && m_insertionPoint->GetTableLevel() > 0 && m_insertionPoint->IsAtStartOfTable()) {
        // Enter at the table's very start opens a paragraph before it.
        m_insertionPoint->SetTableLevel(m_insertionPoint->GetTableLevel() - 1);
    }
    const bool inTable = IsInTable(*m_insertionPoint);
    // Stays at the start of the new text, while the caret copy is handed to InsertText and
    // afterwards serves as the end. The pair bounds the range that takes the pending style.
    Ref<DocumentPosition> at = m_insertionPoint->Clone();
    CoreTextPageInfo* page = pageContainingDocumentPosition(at->GetGlyphOffset(), GetFavourEarlierPage());
    const int64_t pageBefore = page ? page->pageIndex : 0;
    Ref<DocumentPosition> caret = m_insertionPoint->Clone();
    // If a selection has already gone, the document has changed even though the insertion failed,
    // so layout is still needed. Without a replacement there is nothing to lay out.
    if (!m_document->InsertText(*caret, text)) {
        if (replacement)
            return finishEdit(true, *at, inTable, before ? before->pageIndex : pageBefore);
        return false;
    }
    m_insertionPoint->Copy(*caret);
    UpdateSelectionRangeFromInsertionPoint();
    if (text.back() == u'\r')
        favourStartOfLine = true;
    bool styled = false;
    // The pending style is used once and dropped, and applying it rules out the quick relayout.
    if (m_nextCharacterStyle) {
        m_document->SetTextStyleAt(*at, *caret, *m_nextCharacterStyle, false);
        m_nextCharacterStyle = nullptr;
        styled = true;
    }
    bool full = replacement || styled || mark || !page;
    if (!full) {
        // A frame continuing a paragraph from an earlier column or page is
        // laid out with what comes before it.
        ParagraphFrame* frame = DocumentLayoutHelper::paragraphFrameFromDocumentPosition(*at, *page, favourStartOfLine);
        Paragraph1* paragraph = at->GetParagraph();
        // The order of the tests matters: relayoutColumnAtDocumentPosition runs only when the
        // frame holds its paragraph's start, and a true result asks for the full layout. Typing 3
        // units at 40 in a paragraph and frame both starting at 30 tries the quick way.
        full = !frame || !paragraph || OffsetOf(frame->startPosition()) != paragraph->GetGlyphOffset()
            || DocumentLayoutHelper::relayoutColumnAtDocumentPosition(
                *at, *page, static_cast<int32_t>(text.size()), *this);
    }
    // Needed only after a quick relayout, which leaves the following frames at their old offsets.
    // A full layout is started by finishEdit instead.
    if (!full)
        IncrementOffsetsInParagraphFramesAfter(*at, static_cast<int32_t>(text.size()));
    const bool result
        = finishEdit(full, *at, inTable, replacement && before ? std::min(before->pageIndex, pageBefore) : pageBefore);
    // Looked up after layout, since the caret may by now have flowed onto another page. There the
    // start of the line is favoured.
    CoreTextPageInfo* now = pageContainingDocumentPosition(m_insertionPoint->GetGlyphOffset(), GetFavourEarlierPage());
    if (now && now->pageIndex != pageBefore)
        favourStartOfLine = true;
    return result;
}

// Decides whether a backspace with no selection may remove the glyph before the position. It
// changes nothing in the document.
bool DocumentInfo::CanBackspace(const DocumentPosition& position) const
{
    // Nothing lies before a story's first glyph.
    if (position.GetGlyphOffset() <= 0)
        return false;
    Paragraph1* paragraph = position.GetParagraph();
    if (paragraph && position.GetGlyphOffset() == paragraph->GetGlyphOffset()) {
        BaseChildObject1* parent = paragraph->GetParent();
        const int32_t index = paragraph->GetIndexInParent();
        // At a paragraph's start the backspace would join it to what comes before, so a table
        // directly before it blocks the delete.
        if (parent && index > 0) {
            BaseChildObject1* previous = parent->GetObjectEx(static_cast<uint32_t>(index - 1));
            return !previous || previous->GetKind() != NodeKind::Table;
        }
        // A first child has no sibling to join. It may go back only across a section boundary, so
        // the first paragraph of a table cell, whose previous glyph is in the same section, is
        // refused.
        Ref<DocumentPosition> back = position.NewDocumentPosition(-1, 1);
        return back->GetSection() != position.GetSection();
    }
    // Inside a paragraph the only bar is a field on the glyph before, which must not be deleted
    // piecemeal.
    Ref<DocumentPosition> back = position.Clone();
    back->Move(-1);
    return !back->GetFieldAtDocumentPosition();
}

// Deletes the selection or one glyph before the caret, then settles which side of a line break the
// caret favours and how much to lay out. False means either a refusal or a quick relayout.
bool DocumentInfo::deleteBackwardFromInsertionPoint()
{
    const bool hasSelection = !m_selectionRange->IsEmpty();
    // The glyph whose kind steers the rest: the first selected one, or the one just before the
    // caret. At offset 0 this is -1, which glyphAt answers with 0.
    const int64_t examined
        = hasSelection ? m_selectionRange->GetStart()->GetGlyphOffset() : m_insertionPoint->GetGlyphOffset() - 1;
    Ref<DocumentPosition> kept = m_insertionPoint->Clone();
    CoreTextPageInfo* page = pageContainingDocumentPosition(kept->GetGlyphOffset(), false);
    const int64_t pageBefore = page ? page->pageIndex : 0;
    BaseChildObject1* story = m_insertionPoint->GetTopLevelParent();
    auto glyphAt = [&](int64_t offset) -> char16_t {
        if (!story || offset < 0)
            return 0;
        Ref<String> unit = story->GetTextInRange(static_cast<uint32_t>(offset), static_cast<uint32_t>(offset) + 1);
        return unit->View().empty() ? 0 : unit->View()[0];
    };
    // Read before the delete, because afterwards another glyph stands at that offset.
    const bool deletedIsParagraphMark = glyphAt(examined) == u'\r';
    const int64_t pageStart = page ? page->startOffset : 0;
    // Asks whether the caret will end at the page's start. On a page starting at 300, a backspace
    // from 301 removes glyph 300 and leaves the caret at 300; a selection instead compares the
    // caret's own offset with 300.
    const bool atPageStart
        = hasSelection ? kept->GetGlyphOffset() == pageStart : kept->GetGlyphOffset() == pageStart + 1;
    favourStartOfLine = deletedIsParagraphMark;
    const bool inTable = IsInTable(*kept);
    if (hasSelection) {
        Ref<DocumentPosition> start = m_selectionRange->GetStart()->Clone();
        Ref<DocumentPosition> end = m_selectionRange->GetEnd()->Clone();
        if (!m_document->DeleteContent(*start, *end))
            return false;
        m_insertionPoint->Copy(*start);
    } else {
        if (!CanBackspace(*m_insertionPoint))
            return false;
        Ref<DocumentPosition> start = m_insertionPoint->Clone();
        start->Move(-1);
        Ref<DocumentPosition> end = m_insertionPoint->Clone();
        if (!m_document->DeleteContent(*start, *end))
            return false;
        m_insertionPoint->Copy(*start);
    }
    // The caret may have crossed a table's edge, so its level is worked out again, and likewise
    // for the position before it. A lower level than that neighbour means the caret stands just
    // after a table.
    DocumentLayoutHelper::updateDocumentPositionTableLevel(*m_insertionPoint);
    Ref<DocumentPosition> previous = m_insertionPoint->NewDocumentPosition(-1, 0);
    DocumentLayoutHelper::updateDocumentPositionTableLevel(*previous);
    if (deletedIsParagraphMark || glyphAt(m_insertionPoint->GetGlyphOffset() - 1) == u'\r' || atPageStart
        || m_insertionPoint->IsAtStartOfCell() || m_insertionPoint->GetTableLevel() < previous->GetTableLevel())
        favourStartOfLine = true;
    UpdateSelectionRangeFromInsertionPoint();
    // The page is found from records not yet shifted for this delete. If that already names
    // another page, the quick relayout is ruled out.
    CoreTextPageInfo* now = pageContainingDocumentPosition(m_insertionPoint->GetGlyphOffset(), false);
    const int64_t pageNow = now ? now->pageIndex : 0;
    // Includes the case where the glyph removed carried a note reference, since the page's notes
    // then change along with its text. The offset is held at 0 before it becomes unsigned.
    bool full = hasSelection || deletedIsParagraphMark || pageNow != pageBefore || !now
        || now->footOrEndNoteAtOffset(static_cast<uint32_t>(std::max<int64_t>(0, examined)));
    if (!full) {
        ParagraphFrame* frame = DocumentLayoutHelper::paragraphFrameFromDocumentPosition(*m_insertionPoint, *now, true);
        Paragraph1* paragraph = m_insertionPoint->GetParagraph();
        full = !frame || !paragraph || OffsetOf(frame->startPosition()) != paragraph->GetGlyphOffset()
            || DocumentLayoutHelper::relayoutColumnAtDocumentPosition(*m_insertionPoint, *now, -1, *this);
    }
    if (!full)
        IncrementOffsetsInParagraphFramesAfter(*m_insertionPoint, -1);
    return finishEdit(full, *m_insertionPoint, inTable, std::min(pageNow, pageBefore));
}

// Deletes a given range, whatever the current selection, and leaves the caret at the collapsed
// range. The page and table tests are made first, while the range still covers its text; either
// end lying in a table counts.
void DocumentInfo::deleteContentInRange(const DocumentRange& range)
{
    Ref<DocumentPosition> start = range.GetStart()->Clone();
    Ref<DocumentPosition> end = range.GetEnd()->Clone();
    CoreTextPageInfo* page = pageContainingDocumentPosition(start->GetGlyphOffset(), true);
    const int64_t index = page ? page->pageIndex : 0;
    const bool inTable = IsInTable(*start) || IsInTable(*end);
    const bool deleted = m_document->DeleteContent(*start, *end);
    Ref<DocumentRange> collapsed = range.Clone();
    SetSelectionRange(*collapsed);
    CollapseSelectionRange();
    // Selection and caret are set even if the delete is refused, but layout runs only if it
    // succeeded.
    if (deleted)
        finishEdit(true, *range.GetStart(), inTable, index);
}

void DocumentInfo::replaceTextInRange(const DocumentRange& range, std::u16string_view text)
{
    // The range goes first and the text takes its start: typed first, the
    // text would move the range it was meant to replace.
    Ref<DocumentPosition> start = range.GetStart()->Clone();
    deleteContentInRange(range);
    setInsertionPoint(*start);
    insertTextAtCurrentInsertionPoint(text);
    Ref<DocumentPosition> after = start->Clone();
    // The caller's length can be used because insertion swaps line breaks one for one. It is
    // capped since Move takes a 32-bit signed distance.
    after->Move(static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX)));
    setInsertionPoint(*after);
}

// Stores the properties on the table, applies the shared style rules through the adapter, then
// sets the repeat flag on its rows and marks all pages for layout.
void DocumentInfo::updateTable(Table1& table, const wp::TableProperties& properties)
{
    Ref<TablePropertiesCookie> cookie = TablePropertiesCookie::create();
    cookie->properties.fromTableProperties(properties);
    table.SetUICookie(cookie.get());
    EngineTableRows rows(table, *m_document);
    wp::ApplyTableProperties(rows, properties);
    // The header rows repeat on each page the table runs onto.
    const uint32_t headers = uint32_t(std::max(properties.numberOfHeaderRows, 0));
    // Every existing row is written, so rows that were headers before lose the flag. With 2 header
    // rows, rows 0 and 1 repeat and row 2 onward do not; a negative count acts as 0.
    for (uint32_t r = 0; r < table.GetRowCount(); ++r)
        if (TableRow1* row = table.GetRow(r))
            row->SetRepeatsAsHeader(r < headers);
    invalidateLayoutFrom(0);
}

// Brings the layout records back in line after a quick relayout, delta being the units added or,
// if negative, removed. It must run after the document edit and the paragraph's own relayout.
void DocumentInfo::IncrementOffsetsInParagraphFramesAfter(const DocumentPosition& position, int32_t delta)
{
    const int64_t at = position.GetGlyphOffset();
    CoreTextPageInfo* page = pageContainingDocumentPosition(at, GetFavourEarlierPage());
    if (!page)
        return;
    StartOffsets offsets;
    // Exclusive on the edited page: a frame that starts exactly at the edit belongs to the edited
    // paragraph and must keep its start.
    for (const Ref<ColumnInfo>& column : page->columnInfos())
        ShiftColumn(*column, at, delta, false, 0, offsets);
    ShiftNotes(*page, at, delta, false);
    // The continuation record tells where the next page starts, and pageContainingDocumentPosition
    // relies on it, so it moves on the edited page as well. That page's own startOffset stays.
    page->pageContinuationInfo().IncrementBy(delta);
    for (int64_t i = page->pageIndex + 1; i < pageCount(); ++i) {
        CoreTextPageInfo& later = *m_pageInfos[i];
        ShiftLaterPage(later, at, delta, offsets);
        later.pageContinuationInfo().IncrementBy(delta);
        if (int64_t(later.startOffset) >= at)
            later.startOffset = static_cast<uint32_t>(std::max<int64_t>(0, int64_t(later.startOffset) + delta));
    }
    IncrementSpellErrorRangesAfter(position, delta);
}

// Moves one page's frames and footnote offsets, those exactly at the position included. The page's
// startOffset and continuation record are not touched here.
void DocumentInfo::IncrementOffsetsInPage(CoreTextPageInfo& page, int32_t delta, const DocumentPosition& position)
{
    StartOffsets offsets;
    ShiftLaterPage(page, position.GetGlyphOffset(), delta, offsets);
}

void DocumentInfo::IncrementSpellErrorRangesAfter(const DocumentPosition& position, int32_t delta)
{
    const int64_t at = position.GetGlyphOffset();
    CoreTextPageInfo* page = pageContainingDocumentPosition(at, false);
    if (!page)
        return;
    for (int64_t i = page->pageIndex; i < pageCount(); ++i) {
        CoreTextPageInfo& each = *m_pageInfos[i];
        // The edited page is handled whether set up or not; later pages are skipped until they
        // have been.
        if (i > page->pageIndex && !each.isSetup)
            continue;
        for (const Ref<DocumentRange>& range : each.spellingErrors()) {
            // On the edited page a range that starts at or before the edit keeps both ends. On
            // later pages every range moves.
            if (i == page->pageIndex && range->GetStart()->GetGlyphOffset() <= at)
                continue;
            range->GetStart()->Move(delta);
            range->GetEnd()->Move(delta);
        }
    }
}

} // namespace kelmo
