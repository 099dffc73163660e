// The item records of a laid-out page, gathered from the frames the page
// kept, so that an item tried on a page and then pushed on to the next one
// is recorded only where its glyph was finally laid out.

#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "App/Classes/PageLayout/PageLayoutLimits.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Review/ReviewObjectBase.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/ParagraphObject.h"

#include <algorithm>
#include <limits>

namespace kelmo {

namespace {

// Walks a laid-out page's header, body columns and footer, down through table cells to their
// paragraph frames, and files a record on the page for the floating items, inline pictures and
// breaks whose glyphs those frames cover. It then reduces the body's paragraph frames to one glyph
// range and files the document's review objects found in that range. Everything rests on the
// frames' start and end positions, so the page must be laid out first; the results are held by the
// CoreTextPageInfo.
uint32_t FrameGlyphOf(const DocumentPosition* position)
{
    // The offset is signed, so a plain cast would turn -1 into 4294967295; the clamp makes it 0,
    // the same as for no position.
    return position ? static_cast<uint32_t>(std::clamp<int64_t>(position->GetGlyphOffset(), 0, UINT32_MAX)) : 0;
}

void AddRecordsOfParagraphFrame(
    ParagraphFrame& frame, const GraphicsRect& container, CoreTextPageInfo& page, DocumentInfo& info)
{
    DocumentPosition* startPosition = frame.startPosition();
    Paragraph1* paragraph = startPosition ? startPosition->GetParagraph() : nullptr;
    if (!paragraph)
        return;
    const uint32_t start = FrameGlyphOf(startPosition);
    // A frame without an end gets an empty range, so nothing in it is recorded.
    const uint32_t end = frame.endPosition() ? FrameGlyphOf(frame.endPosition()) : start;
    std::vector<BaseChildObject1*> work;
    // Children go on the stack last to first so that they are popped in text order.
    for (uint32_t i = paragraph->GetObjectCount(); i-- > 0;)
        if (BaseChildObject1* child = paragraph->GetObjectEx(i))
            work.push_back(child);
    while (!work.empty()) {
        BaseChildObject1* node = work.back();
        work.pop_back();
        const NodeKind kind = node->GetKind();
        const bool item = kind == NodeKind::ObjectAnchor || kind == NodeKind::InlineItem || kind == NodeKind::PageBreak
            || kind == NodeKind::ColumnBreak;
        if (!item) {
            // Fields and other containers hold runs of their own; a note's
            // text is not the paragraph's.
            if (kind != NodeKind::FootEndNote && kind != NodeKind::TextRun)
                for (uint32_t i = node->GetObjectCount(); i-- > 0;)
                    if (BaseChildObject1* child = node->GetObjectEx(i))
                        work.push_back(child);
            continue;
        }
        const uint32_t at = node->GetGlyphOffset();
        // The range is half-open because a paragraph split over frames shows all its children to
        // each of them: with frames 100 to 140 and 140 to 180, an item at 140 is recorded by the
        // second only.
        if (at < start || at >= end)
            continue;
        switch (kind) {
        case NodeKind::ObjectAnchor:
            // The offset is written even when the record already exists, so the latest walk
            // decides it. For an item in a table cell it is the cell's own column origin.
            if (FloatingItem* floating = static_cast<ObjectAnchor*>(node)->GetFloatingItem())
                page.findOrCreateFloatingItemInfo(*floating).ptContainerOffset = { container.x, container.y };
            break;
        case NodeKind::InlineItem:
            page.findOrCreateInlineImageInfo(*static_cast<InlineItem*>(node));
            break;
        case NodeKind::PageBreak:
            page.findOrCreatePageBreakInfo(*static_cast<PageBreak*>(node));
            break;
        // Only a column break can get here, given the kinds let through above; another kind added
        // to that test needs its own case before this cast.
        default:
            page.findOrCreateColumnBreakInfo(*static_cast<ColumnBreak*>(node));
            break;
        }
    }
    (void)info;
}

// Iterative over nested tables, no deeper than the walk cap.
void AddRecordsOfColumn(ColumnInfo& top, CoreTextPageInfo& page, DocumentInfo& info)
{
    std::vector<std::pair<ColumnInfo*, uint32_t>> work { { &top, 0 } };
    while (!work.empty()) {
        auto [column, depth] = work.back();
        work.pop_back();
        const std::vector<Ref<ColumnFrame>>& frames = column->columnFrames();
        // Pushed in reverse so that records are made in text order.
        for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
            if ((*frame)->kind() == ColumnFrame::Kind::Paragraph)
                continue;
            // The top column has depth 0, so with a cap of 3 the columns at depths 0, 1 and 2 are
            // walked and deeper cells are left out.
            if (depth + 1 >= kMaxFrameWalkDepth)
                continue;
            const auto& table = static_cast<const TableFrame&>(**frame);
            for (auto row = table.rows().rbegin(); row != table.rows().rend(); ++row)
                for (auto cell = (*row)->cells().rbegin(); cell != (*row)->cells().rend(); ++cell)
                    work.push_back({ (*cell)->columnInfo(), depth + 1 });
        }
        for (const Ref<ColumnFrame>& frame : frames)
            if (frame->kind() == ColumnFrame::Kind::Paragraph)
                AddRecordsOfParagraphFrame(static_cast<ParagraphFrame&>(*frame), column->rect, page, info);
    }
}

} // namespace

void DocumentLayoutHelper::addItemRecordsForPage(CoreTextPageInfo& page, DocumentInfo& info)
{
    if (HeaderFooterInfo* header = page.headerInfo())
        AddRecordsOfColumn(*header, page, info);
    for (const Ref<ColumnInfo>& column : page.columnInfos())
        AddRecordsOfColumn(*column, page, info);
    if (HeaderFooterInfo* footer = page.footerInfo())
        AddRecordsOfColumn(*footer, page, info);

    // Review objects come from a Document1 only; for any other document the item records made
    // above stand alone.
    auto* document = dynamic_cast<Document1*>(&info.GetDocument());
    if (!document)
        return;
    // These starting values form an inverted range, so a page without paragraph frames leaves at
    // the check below.
    uint32_t start = std::numeric_limits<uint32_t>::max();
    uint32_t end = 0;
    for (const ParagraphFrame* frame : paragraphFramesOfPage(page)) {
        start = std::min(start, FrameGlyphOf(frame->startPosition()));
        end = std::max(end, FrameGlyphOf(frame->endPosition()));
    }
    // Tested before the last page's range is extended, so a last page with no body text gets no
    // review records.
    if (start >= end)
        return;
    // The last page takes what lies past its last frame (a trailing
    // comment reference at the story's end).
    if (page.lastPage)
        end = std::max(end, info.textLength());
    std::vector<Ref<ReviewObjectBase>> reviews;
    document->GetReviewObjectsInRange(reviews, start, end);
    for (const Ref<ReviewObjectBase>& review : reviews)
        page.findOrCreateTrackChangeInfo(*review, info);
}

} // namespace kelmo
