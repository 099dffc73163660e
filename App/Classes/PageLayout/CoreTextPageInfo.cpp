/*
 * Holds what layout produced for one page and answers questions about it: which column, paragraph,
 * table or item lies at a point or document offset, and how much room is left. Columns hold
 * paragraph and table frames, and a table cell holds a column of its own, so the searches descend
 * level by level and give up at kMaxFrameWalkDepth. Continuation objects nest the same way and
 * record document positions as private clones. Paper sizes and margins are in inches while frame
 * rects are in points, 72 to the inch. The findOrCreate methods fill lists that the hit tests read
 * later, and setNeedsLayout empties the page before it is laid out again.
 */
#include "App/Classes/PageLayout/CoreTextPageInfo.h"

#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "App/Classes/PageLayout/PageLayoutLimits.h"
#include "App/Classes/PageLayout/ParagraphLayoutHelper.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/Review/TrackChangeObject.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Platform/Graphics/GraphicsPath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace kelmo {

// ---- ColumnContinuationObject ----

Ref<ColumnContinuationObject> ColumnContinuationObject::initWithDocumentPosition(const DocumentPosition& position)
{
    Ref<ColumnContinuationObject> made = object();
    made->setPosition(&position);
    return made;
}

// Stores a clone, so later moves of the caller's position do not reach this object. Null clears
// the position; the table position is left as it is in both cases.
void ColumnContinuationObject::setPosition(const DocumentPosition* position)
{
    m_position = position ? RefPtr<DocumentPosition>(position->Clone()) : nullptr;
}

// Drops both halves, after which the object names no place at all. Compare empty(), which keeps
// the objects and rewinds them.
void ColumnContinuationObject::reset()
{
    m_position = nullptr;
    m_tablePosition = nullptr;
}

// Rewinds in place: pointers handed out earlier by position() still refer to the same object, now
// moved to its start.
void ColumnContinuationObject::empty()
{
    if (m_position)
        m_position->MoveToStart();
    if (m_tablePosition)
        m_tablePosition->empty();
}

// Makes this object equal to the other without sharing its parts. Each half is handled separately:
// a missing half in the source clears ours, an existing one of ours is overwritten in place, and
// otherwise a clone is made.
void ColumnContinuationObject::Copy(const ColumnContinuationObject& other)
{
    if (&other == this)
        return;
    if (!other.m_position)
        m_position = nullptr;
    else if (m_position)
        m_position->Copy(*other.m_position);
    else
        m_position = other.m_position->Clone();
    // If both sides hold the very same table object, the last branch clones it, so the two part
    // ways instead of one being copied onto itself.
    if (!other.m_tablePosition)
        m_tablePosition = nullptr;
    else if (m_tablePosition && m_tablePosition != other.m_tablePosition)
        m_tablePosition->Copy(*other.m_tablePosition);
    else
        m_tablePosition = other.m_tablePosition->Clone();
}

// A direct position takes precedence over the table; the table is asked only when there is none.
// lastDocumentPosition and IncrementBy use the same precedence, so a change to it must be made in
// all three.
DocumentPosition* ColumnContinuationObject::firstDocumentPosition() const
{
    if (m_position)
        return m_position.get();
    return m_tablePosition ? m_tablePosition->firstDocumentPosition() : nullptr;
}

DocumentPosition* ColumnContinuationObject::lastDocumentPosition() const
{
    if (m_position)
        return m_position.get();
    return m_tablePosition ? m_tablePosition->lastDocumentPosition() : nullptr;
}

BaseChildObject1* ColumnContinuationObject::GetSection() const
{
    DocumentPosition* position = firstDocumentPosition();
    return position ? position->GetSection() : nullptr;
}

// Moves one half at most. When a direct position exists, the table position stays where it was.
void ColumnContinuationObject::IncrementBy(int32_t delta)
{
    if (m_position)
        m_position->Move(delta);
    else if (m_tablePosition)
        m_tablePosition->IncrementBy(delta);
}

// ---- TableContinuationObject ----
//
// Entries nest (a cell stopped in a table of its own), and each walk below
// recurses once per level: kMaxFrameWalkDepth bounds it, as it bounds the
// frames, since the layout records no deeper than it lays out.

namespace {

// Finds the first or last recorded position in a nested table. The first cell met that has a
// position or a table settles the answer, even if that inner table yields null; cells with neither
// are passed over. If no cell settles it, or the depth limit is reached, the position of the row's
// start is used.
DocumentPosition* EdgePosition(const TableContinuationObject& table, bool first, uint32_t depth)
{
    const auto& cells = table.cellContinutationObjects();
    if (depth < kMaxFrameWalkDepth) {
        for (size_t i = 0; i < cells.size(); ++i) {
            // One loop serves both directions: with three cells and first false, i = 0 reads index
            // 2, then 1, then 0.
            const ColumnContinuationObject* cell = first ? cells[i].get() : cells[cells.size() - 1 - i].get();
            if (!cell)
                continue;
            if (cell->position())
                return cell->position();
            if (cell->tablePosition())
                return EdgePosition(*cell->tablePosition(), first, depth + 1);
        }
    }
    return table.firstDocumentPositionOfRow();
}

} // namespace

TableContinuationObject::~TableContinuationObject() = default;

// This is the outermost level of the walk that EdgePosition does for the levels below, which is
// why the nested call starts at depth 1.
DocumentPosition* TableContinuationObject::firstDocumentPosition() const
{
    for (const RefPtr<ColumnContinuationObject>& cell : m_cells) {
        if (!cell)
            continue;
        if (cell->position())
            return cell->position();
        if (cell->tablePosition())
            return EdgePosition(*cell->tablePosition(), true, 1);
    }
    return m_position.get();
}

DocumentPosition* TableContinuationObject::lastDocumentPosition() const
{
    for (auto it = m_cells.rbegin(); it != m_cells.rend(); ++it) {
        const RefPtr<ColumnContinuationObject>& cell = *it;
        if (!cell)
            continue;
        if (cell->position())
            return cell->position();
        if (cell->tablePosition())
            return EdgePosition(*cell->tablePosition(), false, 1);
    }
    return m_position.get();
}

void TableContinuationObject::addCellContinuationObject(RefPtr<ColumnContinuationObject> cell)
{
    // Null entries are accepted, and the walks skip them.
    m_cells.push_back(std::move(cell));
}

void TableContinuationObject::empty()
{
    table = nullptr;
    rowIndex = 0;
    tableOffset = 0;
    m_position = nullptr;
    // Entries are this object's own copies: dropping them frees them.
    m_cells.clear();
}

namespace {

void CopyTable(TableContinuationObject& target, const TableContinuationObject& source, uint32_t depth);

// A null cell gives a null copy, so the copied list has as many entries as the source and each
// cell keeps its index. At the depth limit the nested table is left out, while the cell's direct
// position is still copied.
RefPtr<ColumnContinuationObject> CopyCell(const ColumnContinuationObject* cell, uint32_t depth)
{
    if (!cell)
        return nullptr;
    Ref<ColumnContinuationObject> copy = ColumnContinuationObject::object();
    copy->setPosition(cell->position());
    if (cell->tablePosition() && depth < kMaxFrameWalkDepth) {
        Ref<TableContinuationObject> table = TableContinuationObject::object();
        CopyTable(*table, *cell->tablePosition(), depth + 1);
        copy->setTablePosition(std::move(table));
    }
    return copy;
}

// Works in two stages: everything needed is first read out of the source, then the target is
// emptied and refilled. Emptying first could destroy the source when it hangs below the target.
void CopyTable(TableContinuationObject& target, const TableContinuationObject& source, uint32_t depth)
{
    // The source may be an entry of the target: copy before emptying.
    std::vector<RefPtr<ColumnContinuationObject>> cells;
    cells.reserve(source.cellContinutationObjects().size());
    for (const RefPtr<ColumnContinuationObject>& cell : source.cellContinutationObjects())
        cells.push_back(CopyCell(cell.get(), depth));
    // The counted reference keeps this position alive across target.empty(), which may release the
    // object that owned it.
    RefPtr<DocumentPosition> start = source.firstDocumentPositionOfRow();
    Table1* table = source.table;
    const uint32_t row = source.rowIndex;
    const uint32_t offset = source.tableOffset;
    target.empty();
    target.table = table;
    target.rowIndex = row;
    target.tableOffset = offset;
    target.setFirstDocumentPosition(start ? RefPtr<DocumentPosition>(start->Clone()) : nullptr);
    for (RefPtr<ColumnContinuationObject>& cell : cells)
        target.addCellContinuationObject(std::move(cell));
}

void IncrementTable(TableContinuationObject& table, int32_t delta, uint32_t depth);

// Follows the precedence of ColumnContinuationObject::IncrementBy, with a depth count so that
// nested tables cannot recurse without end.
void IncrementCell(ColumnContinuationObject& cell, int32_t delta, uint32_t depth)
{
    if (cell.position())
        cell.position()->Move(delta);
    else if (cell.tablePosition() && depth < kMaxFrameWalkDepth)
        IncrementTable(*cell.tablePosition(), delta, depth + 1);
}

void IncrementTable(TableContinuationObject& table, int32_t delta, uint32_t depth)
{
    // The table itself lies after the edit too.
    table.tableOffset = static_cast<uint32_t>(std::max<int64_t>(0, int64_t(table.tableOffset) + delta));
    if (DocumentPosition* start = table.firstDocumentPositionOfRow())
        start->Move(delta);
    // The cells are shifted along with the row's start and the table offset, so all recorded
    // places stay in step with one edit.
    for (const RefPtr<ColumnContinuationObject>& cell : table.cellContinutationObjects())
        if (cell)
            IncrementCell(*cell, delta, depth);
}

} // namespace

void TableContinuationObject::Copy(const TableContinuationObject& source)
{
    if (&source != this)
        CopyTable(*this, source, 0);
}

Ref<TableContinuationObject> TableContinuationObject::Clone() const
{
    Ref<TableContinuationObject> copy = object();
    CopyTable(*copy, *this, 0);
    return copy;
}

void TableContinuationObject::IncrementBy(int32_t delta)
{
    IncrementTable(*this, delta, 0);
}

// ---- Frames ----

void ColumnFrame::SetLength(uint32_t length)
{
    // The end is derived from the start, so a frame without a start keeps whatever end it had. The
    // start position must therefore be set before the length.
    if (!m_startPosition)
        return;
    Ref<DocumentPosition> end = m_startPosition->Clone();
    // The length is capped before the cast, since a value above INT32_MAX would turn negative and
    // put the end before the start.
    end->SetOffsetFromStart(end->GetOffsetFromStart() + static_cast<int32_t>(std::min<uint32_t>(length, INT32_MAX)));
    m_endPosition = std::move(end);
}

// Counted in glyph offsets, so a start at 40 and an end at 55 give 15. A frame that lacks either
// end reports 0, which isEmpty() reads as no content.
int64_t ColumnFrame::length() const
{
    if (!m_startPosition || !m_endPosition)
        return 0;
    return m_endPosition->GetGlyphOffset() - m_startPosition->GetGlyphOffset();
}

Ref<ParagraphFrame> ParagraphFrame::initWithCTFrame(RefPtr<TextFrame> frame, const DocumentPosition& start)
{
    Ref<ParagraphFrame> made = adoptRef(new ParagraphFrame());
    made->m_textFrame = std::move(frame);
    made->setStartPosition(start);
    return made;
}

// Clears the results of the last layout but keeps the start position, so the frame can be filled
// again from the same place.
void ParagraphFrame::Reuse()
{
    m_textFrame = nullptr;
    m_endPosition = nullptr;
    lines.clear();
}

Ref<ColumnInfo> ColumnInfo::initWithParent(Object* parent)
{
    return adoptRef(new ColumnInfo(parent));
}

// Takes the start from the first frame and the end from the last, so frames must be in document
// order. With no frames, or where the edge frame has no such position, the column keeps its
// earlier value.
void ColumnInfo::UpdateDocumentOffsetsFromParagraphFrames()
{
    if (m_columnFrames.empty())
        return;
    if (DocumentPosition* first = m_columnFrames.front()->startPosition())
        setStart(first);
    if (DocumentPosition* last = m_columnFrames.back()->endPosition())
        setEnd(last);
}

// Fits the column's y and height around its frames, in points; x and width are not touched. For a
// frame at y 100 and 20 high, with 6 before (when the policy counts it) and 10 after, top is 94,
// bottom 130 and the height 36.
void ColumnInfo::UpdateRectFromParagraphFrames()
{
    if (m_columnFrames.empty()) {
        rect.height = 0;
        return;
    }
    const bool withSpaceBefore = LayoutPolicy::sharedInstance().shouldParagraphFirstLineRecogniseSpaceBefore;
    // Starts at a huge value so that the first counted frame replaces it. If all frames are
    // skipped it stays above bottom, which is how that case is recognised further down.
    double top = std::numeric_limits<float>::max();
    double bottom = 0;
    for (const Ref<ColumnFrame>& frame : m_columnFrames) {
        // A framed paragraph stands beside the flow.
        if (frame->kind() == ColumnFrame::Kind::Paragraph && static_cast<const ParagraphFrame&>(*frame).framed)
            continue;
        if (frame->kind() == ColumnFrame::Kind::Table && static_cast<const TableFrame&>(*frame).keepClear.height > 0)
            continue;
        // A table frame's spacing is that of the paragraph its layout on
        // this page began in.
        Paragraph1* paragraph = frame->startPosition() ? frame->startPosition()->GetParagraph() : nullptr;
        const double before
            = withSpaceBefore && paragraph ? ParagraphLayoutHelper::spaceBeforeParagraph(*paragraph) : 0;
        const double after = paragraph ? ParagraphLayoutHelper::spaceAfterParagraph(*paragraph) : 0;
        const GraphicsRect& r = frame->rect;
        top = std::min(top, r.y - before);
        bottom = std::max(bottom, r.y + r.height + after);
    }
    // Only frames standing beside the flow were found: the column takes no height, and its y stays
    // as it was.
    if (top > bottom) {
        rect.height = 0;
        return;
    }
    rect.y = top;
    rect.height = std::max(0.0, bottom - top);
}

Ref<TableCellFrame> TableCellFrame::create(TableCell1* cell)
{
    Ref<TableCellFrame> made = adoptRef(new TableCellFrame());
    made->cell = cell;
    return made;
}

// The cell's inner column and its outer rect are set together. Hit tests use both, the outer rect
// to pick the cell and the column to search inside it.
void TableCellFrame::SetHeight(double points)
{
    m_columnInfo->rect.height = points;
    containerFrameRect.height = points;
}

Ref<TableRowFrame> TableRowFrame::create(TableRow1* row)
{
    Ref<TableRowFrame> made = adoptRef(new TableRowFrame());
    made->row = row;
    return made;
}

TableCellFrame* TableRowFrame::makeTableCellFrame(TableCell1* cell)
{
    // The list holds references, so the returned pointer stays good when later cells make the list
    // grow.
    m_cells.push_back(TableCellFrame::create(cell));
    return m_cells.back().get();
}

// Returns the height in points that the row really gets, which may differ from the argument. A
// specified height of 0.5 inch is 36 points: for content of 50 an exact row gets 36 and an
// at-least row gets 50; for content of 20 both get 36.
double TableRowFrame::setHeightUsingAtLeastHeight(double points)
{
    double height = points;
    if (row && row->GetHeightSpecified()) {
        const double specified = row->GetHeight() * 72;
        // A specified height that is not finite, or is zero or less, is ignored and the content
        // height stands.
        if (std::isfinite(specified) && specified > 0)
            height = row->GetHeightExact() ? specified : std::max(points, specified);
    }
    rect.height = height;
    return height;
}

Ref<TableFrame> TableFrame::initWithTable(Table1* table, const DocumentPosition& start)
{
    Ref<TableFrame> made = adoptRef(new TableFrame());
    made->m_table = table;
    made->setStartPosition(start);
    return made;
}

TableRowFrame* TableFrame::makeTableRowFrame(TableRow1* row)
{
    // Rows are appended in the order they are made, and the edge searches take front and back as
    // the first and last row of this frame.
    m_rows.push_back(TableRowFrame::create(row));
    return m_rows.back().get();
}

// ---- SectionInfo ----

Ref<SectionInfo> SectionInfo::initWithSection(Section1& section)
{
    return adoptRef(new SectionInfo(Ref<Section1>(section)));
}

double SectionInfo::leftMargin() const
{
    RefPtr<MarginInfo> margins = m_section->GetMarginInfo();
    // In inches, with 1 standing in when the section has no margin information.
    return margins ? margins->GetLeftMargin() : 1.0;
}

namespace {

// Page numbers are signed 64-bit here and unsigned 32-bit in the section's calls. Clamping keeps
// -3 at 0 rather than wrapping it to a huge page.
uint32_t PageNumberArgument(int64_t number)
{
    return static_cast<uint32_t>(std::clamp<int64_t>(number, 0, UINT32_MAX));
}

} // namespace

// The section picks the header; the slot is then worked out backwards by comparing that object
// with each slot's content. Passing null for slot skips this step.
HeaderFooter1* SectionInfo::headerForPage(int64_t pageNumber, uint32_t pageInSection, int32_t* slot) const
{
    HeaderFooter1* chosen = m_section->GetPageHeader(PageNumberArgument(pageNumber), pageInSection);
    // The slot stays -1 when there is no header or no slot holds it. The loop does not stop at a
    // match, so if one object fills several slots the last in the list, the default slot, is
    // reported.
    if (slot) {
        *slot = -1;
        for (int32_t s : { Section1::kFirstHeader, Section1::kEvenHeader, Section1::kDefaultHeader })
            if (chosen && m_section->GetHeaderFooter(s) == chosen)
                *slot = s;
    }
    return chosen;
}

// Works as headerForPage does, with the footer slots and the same rule for an object found in more
// than one.
HeaderFooter1* SectionInfo::footerForPage(int64_t pageNumber, uint32_t pageInSection, int32_t* slot) const
{
    HeaderFooter1* chosen = m_section->GetPageFooter(PageNumberArgument(pageNumber), pageInSection);
    if (slot) {
        *slot = -1;
        for (int32_t s : { Section1::kFirstFooter, Section1::kEvenFooter, Section1::kDefaultFooter })
            if (chosen && m_section->GetHeaderFooter(s) == chosen)
                *slot = s;
    }
    return chosen;
}

// ---- CoreTextPageInfo ----

Ref<CoreTextPageInfo> CoreTextPageInfo::initWithDocumentInfo(DocumentInfo& info)
{
    return adoptRef(new CoreTextPageInfo(info));
}

CoreTextPageInfo::CoreTextPageInfo(DocumentInfo& info) : m_documentInfo(&info) { }

ColumnInfo* CoreTextPageInfo::makeColumn()
{
    // New columns go to the back, and remainingHeightOnPage measures the back one, so the order of
    // creation matters. The page is passed as the column's parent.
    m_columnInfos.push_back(ColumnInfo::initWithParent(this));
    return m_columnInfos.back().get();
}

// A section stays on the page as long as some column refers to it, so removing its last column
// removes the section too.
void CoreTextPageInfo::RemoveColumn(ColumnInfo& column)
{
    // Read before the erase, which may free the column. After that the argument serves as an
    // address to compare and must not be looked into.
    SectionInfo* section = column.sectionInfo;
    std::erase_if(m_columnInfos, [&](const Ref<ColumnInfo>& each) { return each.get() == &column; });
    if (section && !countOfColumnsForSectionInfo(*section))
        removeSection(*section);
}

// Adding a section that is already listed changes nothing, so callers need not check first.
void CoreTextPageInfo::addSectionInfo(Ref<SectionInfo> info)
{
    for (const Ref<SectionInfo>& each : m_sectionInfos)
        if (each.get() == info.get())
            return;
    // The first section decides the paper size, so a size cached before it arrived no longer
    // holds.
    if (m_sectionInfos.empty())
        forgetSectionPaperSize();
    m_sectionInfos.push_back(std::move(info));
}

void CoreTextPageInfo::removeSection(SectionInfo& info)
{
    // Tested before the erase: afterwards the front would already be the next section, and the
    // stale paper size would be kept.
    if (!m_sectionInfos.empty() && m_sectionInfos.front().get() == &info)
        forgetSectionPaperSize();
    std::erase_if(m_sectionInfos, [&](const Ref<SectionInfo>& each) { return each.get() == &info; });
}

void CoreTextPageInfo::forgetSectionPaperSize()
{
    // The kept size was the old main section's; a fixed height is not.
    m_cachedPaperWidth = 0;
    if (!m_fixedPaperHeight)
        m_cachedPaperHeight = 0;
}

uint32_t CoreTextPageInfo::countOfColumnsForSectionInfo(const SectionInfo& info) const
{
    return static_cast<uint32_t>(std::count_if(m_columnInfos.begin(), m_columnInfos.end(),
        [&](const Ref<ColumnInfo>& column) { return column->sectionInfo == &info; }));
}

// The index counts the columns of the given section alone. The decrement sits behind the section
// test, so other columns do not use up a number: for columns of sections A, B, A, index 1 for A
// gives the third column. Too large an index gives null.
ColumnInfo* CoreTextPageInfo::columnInfoAtIndex(uint32_t index, const SectionInfo& info) const
{
    for (const Ref<ColumnInfo>& column : m_columnInfos)
        if (column->sectionInfo == &info && index-- == 0)
            return column.get();
    return nullptr;
}

// In points; 0 when the section has no column here.
double CoreTextPageInfo::maxColumnHeightForSectionInfo(const SectionInfo& info) const
{
    double tallest = 0;
    for (const Ref<ColumnInfo>& column : m_columnInfos)
        if (column->sectionInfo == &info)
            tallest = std::max(tallest, column->rect.height);
    return tallest;
}

Section1* CoreTextPageInfo::mainSection() const
{
    SectionInfo* main = mainSectionInfo();
    return main ? &main->section() : nullptr;
}

namespace {

// A length read from a file: finite and not negative, else the fallback.
double SaneLength(double inches, double fallback)
{
    return std::isfinite(inches) && inches >= 0 ? inches : fallback;
}

// A paper side as SaneLength takes it (0 is a page without that side);
// past the largest PDF page (200 inches) it is laid out and drawn at that.
constexpr double kMaxPaperInches = 200;

double PaperLength(double inches, double fallback)
{
    // Unusable values are replaced before the cap is applied: 250 becomes 200, while -1 or a NaN
    // becomes the fallback.
    return std::min(SaneLength(inches, fallback), kMaxPaperInches);
}

} // namespace

// When the document is itself laid out inside a page of another, as its containingPageInfo tells,
// that page's number is reported. The container's stored number is read directly, so this looks
// one level up and does not climb further.
int64_t CoreTextPageInfo::pageNumber() const
{
    const CoreTextPageInfo* containing = m_documentInfo ? m_documentInfo->containingPageInfo.get() : nullptr;
    return containing && containing != this ? containing->m_pageNumber : m_pageNumber;
}

double CoreTextPageInfo::paperWidth() const
{
    // Zero marks an empty cache. A paper that really is 0 wide is therefore worked out on each
    // read, with the same answer.
    if (m_cachedPaperWidth != 0)
        return m_cachedPaperWidth;
    // Without a main section nothing is kept: the next read asks again.
    Section1* section = mainSection();
    RefPtr<PaperInfo> paper = section ? section->GetPaperInfo() : nullptr;
    const double width = paper ? PaperLength(paper->GetWidth(), 8.5) : 8.5;
    if (section)
        m_cachedPaperWidth = width;
    return width;
}

double CoreTextPageInfo::paperHeight() const
{
    // A height given to setFixedPaperHeight sits in this same field, so it is returned here before
    // the section is consulted.
    if (m_cachedPaperHeight != 0)
        return m_cachedPaperHeight;
    Section1* section = mainSection();
    RefPtr<PaperInfo> paper = section ? section->GetPaperInfo() : nullptr;
    const double height = paper ? PaperLength(paper->GetHeight(), 11) : 11;
    if (section)
        m_cachedPaperHeight = height;
    return height;
}

// Looks at the section's own numbers and not at paperWidth or paperHeight, since those are already
// limited to 200 and could not show that anything was cut.
bool CoreTextPageInfo::paperCut() const
{
    Section1* section = mainSection();
    RefPtr<PaperInfo> paper = section ? section->GetPaperInfo() : nullptr;
    return paper && (paper->GetWidth() > kMaxPaperInches || paper->GetHeight() > kMaxPaperInches);
}

// A finite height above 0 is pinned and survives a change of main section. Any other value removes
// the pin and empties the cache, so the next read takes the section's height again.
void CoreTextPageInfo::setFixedPaperHeight(double inches)
{
    m_fixedPaperHeight = std::isfinite(inches) && inches > 0;
    m_cachedPaperHeight = m_fixedPaperHeight ? inches : 0;
}

// Makes one getter per side, in inches. A missing section, missing margin information, or a
// negative or non-finite value gives 1.
#define KELMO_PAGE_MARGIN(name, getter)                                                                                \
    double CoreTextPageInfo::name() const                                                                              \
    {                                                                                                                  \
        Section1* section = mainSection();                                                                             \
        RefPtr<MarginInfo> margins = section ? section->GetMarginInfo() : nullptr;                                     \
        return margins ? SaneLength(margins->getter(), 1) : 1;                                                         \
    }
KELMO_PAGE_MARGIN(topMargin, GetTopMargin)
KELMO_PAGE_MARGIN(bottomMargin, GetBottomMargin)
KELMO_PAGE_MARGIN(leftMargin, GetLeftMargin)
KELMO_PAGE_MARGIN(rightMargin, GetRightMargin)
#undef KELMO_PAGE_MARGIN

double CoreTextPageInfo::printableWidth() const
{
    // For the defaults this is 8.5 - 1 - 1 = 6.5 inches.
    return paperWidth() - leftMargin() - rightMargin();
}

// In inches from either source. A body band set in points wins once its bottom lies below its top:
// 72 to 720 gives 648 / 72 = 9. Otherwise the paper less its margins is used, 11 - 1 - 1 = 9 for
// the defaults.
double CoreTextPageInfo::printableHeight() const
{
    if (bodyBottom > bodyTop)
        return (bodyBottom - bodyTop) / 72;
    return paperHeight() - topMargin() - bottomMargin();
}

// Footnotes take their own height plus a gap of 0.1 inch, and the gap applies only when there are
// footnotes: 9 inches with 1.5 of footnotes leaves 7.4.
double CoreTextPageInfo::availableHeightForMainTextLayout() const
{
    return printableHeight() - footnoteHeight - (footnoteHeight > 0 ? 0.1 : 0);
}

// Measures the last column alone, in points, and answers in inches: 9 printable inches are 648
// points, and a column 216 high leaves 432 / 72 = 6.
double CoreTextPageInfo::remainingHeightOnPage() const
{
    const double used = m_columnInfos.empty() ? 0 : m_columnInfos.back()->rect.height;
    return (printableHeight() * 72 - used) / 72;
}

// In inches, from the header distance down to the top margin. With a margin of 1 and a distance of
// 0.5 the rect starts at 0.5 and is 0.5 high.
GraphicsRect CoreTextPageInfo::headerRect() const
{
    Section1* section = mainSection();
    const double distance = section ? SaneLength(section->GetHeaderDistance(), 0.5) : 0.5;
    return { leftMargin(), distance, printableWidth(), topMargin() - distance };
}

GraphicsRect CoreTextPageInfo::footerRect() const
{
    Section1* section = mainSection();
    const double distance = section ? SaneLength(section->GetFooterDistance(), 0.5) : 0.5;
    // The footer area begins where the bottom margin does. On an 11 inch page with a margin of 1
    // and a distance of 0.5, it starts at 10 and is 11 - 0.5 - 10 = 0.5 high.
    const double top = paperHeight() - bottomMargin();
    return { leftMargin(), top, printableWidth(), paperHeight() - distance - top };
}

// Brings the stored header and footer rects in line with the current paper and margins, turning
// inches into points. A page without a header or footer record is left without one.
void CoreTextPageInfo::resetHeaderFooterRects()
{
    auto scaled = [](GraphicsRect r) { return GraphicsRect { r.x * 72, r.y * 72, r.width * 72, r.height * 72 }; };
    if (m_headerInfo)
        m_headerInfo->rect = scaled(headerRect());
    if (m_footerInfo)
        m_footerInfo->rect = scaled(footerRect());
}

// A table counts as content whatever its length. A paragraph frame counts only when both its
// positions are known and differ, as length() gives 0 otherwise.
bool CoreTextPageInfo::isEmpty() const
{
    for (const Ref<ColumnInfo>& column : m_columnInfos)
        for (const Ref<ColumnFrame>& frame : column->columnFrames())
            if (frame->kind() == ColumnFrame::Kind::Table || frame->length() != 0)
                return false;
    return true;
}

DocumentPosition* CoreTextPageInfo::startingDocumentPositionForInfo() const
{
    // Looks at the first column only, so null means either no columns or a first column without a
    // start.
    return m_columnInfos.empty() ? nullptr : m_columnInfos.front()->start();
}

// Walks back from the last column until one has an end, so trailing columns that were not filled
// do not hide the page's end.
DocumentPosition* CoreTextPageInfo::endingDocumentPositionForInfo() const
{
    for (auto column = m_columnInfos.rbegin(); column != m_columnInfos.rend(); ++column)
        if ((*column)->end())
            return (*column)->end();
    return nullptr;
}

// Keeps the note's address, by which the findOrCreate methods recognise it, and the offset of its
// reference, by which footnotes are sorted.
Ref<FootnoteInfo> FootnoteInfo::create(FootEndNote& note, uint32_t referenceOffset)
{
    Ref<FootnoteInfo> made = adoptRef(new FootnoteInfo());
    made->footnote = &note;
    made->glyphOffset = referenceOffset;
    return made;
}

// Returns the existing record if there is one, and then the offset passed in is ignored. A new
// record is added and the list sorted by reference offset, with equal offsets left in the order
// they were added.
FootnoteInfo& CoreTextPageInfo::findOrCreateFootnoteInfo(FootEndNote& note, uint32_t referenceOffset)
{
    for (const Ref<FootnoteInfo>& each : m_footnotes)
        if (each->footnote == &note)
            return *each;
    m_footnotes.push_back(FootnoteInfo::create(note, referenceOffset));
    std::stable_sort(m_footnotes.begin(), m_footnotes.end(),
        [](const Ref<FootnoteInfo>& a, const Ref<FootnoteInfo>& b) { return a->glyphOffset < b->glyphOffset; });
    // The sort may have moved the new record away from the back, so it has to be looked up again.
    for (const Ref<FootnoteInfo>& each : m_footnotes)
        if (each->footnote == &note)
            return *each;
    return *m_footnotes.back();
}

FootnoteInfo& CoreTextPageInfo::findOrCreateEndnoteInfo(FootEndNote& note)
{
    for (const Ref<FootnoteInfo>& each : m_endnotes)
        if (each->footnote == &note)
            return *each;
    // Endnotes stay in the order they were met. Their offset of 0 is a filler and says nothing
    // about where the reference stands.
    m_endnotes.push_back(FootnoteInfo::create(note, 0));
    return *m_endnotes.back();
}

void CoreTextPageInfo::removeEndnoteInfo(const FootnoteInfo& info)
{
    std::erase_if(m_endnotes, [&](const Ref<FootnoteInfo>& each) { return each.get() == &info; });
}

// Drops footnotes whose reference is at the offset or after it: with 50, a reference at 50 goes
// and one at 49 stays. Endnotes are not touched.
void CoreTextPageInfo::removeFootnotesFrom(uint32_t offset)
{
    std::erase_if(m_footnotes, [&](const Ref<FootnoteInfo>& each) { return each->glyphOffset >= offset; });
}

// The lowest bottom edge of the columns, in points, but not above the top of the body; a page
// without columns gives bodyTop.
double CoreTextPageInfo::nextAvailableY() const
{
    double bottom = bodyTop;
    for (const Ref<ColumnInfo>& column : m_columnInfos)
        bottom = std::max(bottom, column->rect.y + column->rect.height);
    return bottom;
}

// Returns the page to its state before layout. With forgetPaperSize false the cached size outlives
// the sections, so the page can still tell its size until addSectionInfo adds a first section.
// Endnote records are not cleared here.
void CoreTextPageInfo::setNeedsLayout(bool forgetPaperSize)
{
    if (forgetPaperSize) {
        m_cachedPaperWidth = 0;
        m_cachedPaperHeight = 0;
        m_fixedPaperHeight = false;
    }
    m_footnotes.clear();
    m_floatingObjects.clear();
    m_inlineItems.clear();
    m_pageBreaks.clear();
    m_columnBreaks.clear();
    m_trackChanges.clear();
    // These keys must go together with the records above, or findOrCreateTrackChangeInfo would
    // take each change as already listed and add nothing.
    m_trackChangeObjects.clear();
    m_spellingErrors.clear();
    isSetup = false;
    pageFilledByLastAction = false;
    footnoteHeight = 0;
    m_columnInfos.clear();
    m_sectionInfos.clear();
    m_headerInfo = nullptr;
    m_footerInfo = nullptr;
    m_layoutReleased = false;
    countRoomProvisional = false;
}

// Frees the frames and records of a finished page while keeping what is still needed of it. A page
// that is not set up is left alone, so a second call does nothing.
void CoreTextPageInfo::releaseLayout()
{
    if (!isSetup)
        return;
    // Saved first because setNeedsLayout clears the filled flag.
    const bool filled = pageFilledByLastAction, last = lastPage;
    setNeedsLayout(false);
    pageFilledByLastAction = filled;
    lastPage = last;
    // Set last, since setNeedsLayout resets it to false.
    m_layoutReleased = true;
}

// ---- Item records ----

namespace {

// Header and footer items first, then by z-order; the engine's z-order is
// unsigned, and a large DOCX relativeHeight must sort above the rest.
bool FloatsBefore(const FloatingItemInfo& a, const FloatingItemInfo& b)
{
    if (a.inHeaderOrFooter() != b.inHeaderOrFooter())
        return a.inHeaderOrFooter();
    return a.floatingItem()->GetZOrder() < b.floatingItem()->GetZOrder();
}

// Brings a position into the unsigned range the comparisons below use. Null and negative offsets
// both become 0.
uint32_t GlyphOf(const DocumentPosition* position)
{
    return position ? static_cast<uint32_t>(std::clamp<int64_t>(position->GetGlyphOffset(), 0, UINT32_MAX)) : 0;
}

// One end of the span is left out, so neighbours that share a boundary do not both claim it. For
// spans 10 to 20 and 20 to 30, offset 20 belongs to the second when the start of a line is
// favoured and to the first otherwise.
bool InSpan(uint32_t offset, uint32_t start, uint32_t end, bool favourStartOfLine)
{
    return favourStartOfLine ? start <= offset && offset < end : start < offset && offset <= end;
}

// The right and bottom edges are outside, so of two rects sharing an edge one holds the point. A
// rect without width or height holds nothing, and neither does a NaN coordinate match.
bool Holds(const GraphicsRect& r, GraphicsPoint p)
{
    return r.x <= p.x && p.x < r.MaxX() && r.y <= p.y && p.y < r.MaxY();
}

// Projects the point onto the side and limits the foot to its two ends. For the side (0,0) to
// (10,0), the point (5,3) gives t = 0.5 and distance 3, while (13,4) gives t = 1.3, cut to 1, and
// distance 5.
double DistanceToSide(GraphicsPoint p, double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length = dx * dx + dy * dy;
    // A side of no length has no direction to project on; t is then 0 and the distance is that to
    // its single point.
    double t = length > 0 ? ((p.x - x1) * dx + (p.y - y1) * dy) / length : 0;
    t = std::clamp(std::isfinite(t) ? t : 0.0, 0.0, 1.0);
    return std::hypot(p.x - (x1 + t * dx), p.y - (y1 + t * dy));
}

// Measures to the two upright sides and ignores top and bottom. The search for the closest column
// uses this, and the one for the closest frame uses all four sides.
double DistanceToLeftOrRight(GraphicsPoint p, const GraphicsRect& r)
{
    return std::min(DistanceToSide(p, r.x, r.y, r.x, r.MaxY()), DistanceToSide(p, r.MaxX(), r.y, r.MaxX(), r.MaxY()));
}

double DistanceToSides(GraphicsPoint p, const GraphicsRect& r)
{
    return std::min(DistanceToLeftOrRight(p, r),
        std::min(DistanceToSide(p, r.x, r.y, r.MaxX(), r.y), DistanceToSide(p, r.x, r.MaxY(), r.MaxX(), r.MaxY())));
}

} // namespace

// Records are matched by the item's address, so an item has one record on the page however often
// it is met.
FloatingItemInfo& CoreTextPageInfo::findOrCreateFloatingItemInfo(FloatingItem& item)
{
    for (const Ref<FloatingItemInfo>& each : m_floatingObjects)
        if (each->floatingItem() == &item)
            return *each;
    Ref<FloatingItemInfo> made = FloatingItemInfo::initWithFloatingItem(item, m_documentInfo);
    // One insertion keeps the order; equal records stay in the order met.
    auto at = std::upper_bound(m_floatingObjects.begin(), m_floatingObjects.end(), made,
        [](const Ref<FloatingItemInfo>& a, const Ref<FloatingItemInfo>& b) { return FloatsBefore(*a, *b); });
    // The search for the place relies on the list being sorted already, so new records must enter
    // through here and not be pushed at the end.
    return **m_floatingObjects.insert(at, std::move(made));
}

// Inline items are matched by address and kept in the order met. The page passes itself to the new
// record.
InlineImageInfo& CoreTextPageInfo::findOrCreateInlineImageInfo(InlineItem& item)
{
    for (const Ref<InlineImageInfo>& each : m_inlineItems)
        if (each->image() == &item)
            return *each;
    m_inlineItems.push_back(InlineImageInfo::initWithImage(item, this));
    return *m_inlineItems.back();
}

PageBreakInfo& CoreTextPageInfo::findOrCreatePageBreakInfo(PageBreak& pageBreak)
{
    for (const Ref<PageBreakInfo>& each : m_pageBreaks)
        if (each->pageBreak() == &pageBreak)
            return *each;
    m_pageBreaks.push_back(PageBreakInfo::create(pageBreak, this));
    return *m_pageBreaks.back();
}

ColumnBreakInfo& CoreTextPageInfo::findOrCreateColumnBreakInfo(ColumnBreak& columnBreak)
{
    for (const Ref<ColumnBreakInfo>& each : m_columnBreaks)
        if (each->columnBreak() == &columnBreak)
            return *each;
    m_columnBreaks.push_back(ColumnBreakInfo::create(columnBreak));
    return *m_columnBreaks.back();
}

// An insertion or deletion is identified by kind, offset and length, so two objects describing the
// same change count as one: a deletion at 40 without glyphs is {1, 40, 0}. Other review objects go
// by address, and the leading 2 keeps them apart from both kinds of change.
CoreTextPageInfo::ReviewKey CoreTextPageInfo::KeyOfReview(const ReviewObjectBase& review)
{
    if (auto* change = dynamic_cast<const TrackChangeObject*>(&review))
        return { change->IsDelete() ? 1 : 0, review.GetGlyphOffset(), review.GetGlyphLength() };
    return { 2, reinterpret_cast<uintptr_t>(&review), 0 };
}

void CoreTextPageInfo::findOrCreateTrackChangeInfo(ReviewObjectBase& review, DocumentInfo& info)
{
    // The insertion doubles as the test: it fails when the key is already present, and then a
    // record exists.
    if (!m_trackChangeObjects.insert(KeyOfReview(review)).second)
        return;
    Ref<TrackChangeInfo> made = TrackChangeInfo::init();
    made->setReviewObject(&review);
    made->setAuthor(review.GetAuthor());
    made->setDate(review.GetTimestamp());
    // The text is limited in length, so a very long change does not put all its text into the
    // page's record.
    made->setText(review.GetDescription(kMaxReviewTextUnits).get());
    made->authorid = info.GetTrackChangeAuthorIndex(review.GetAuthor());
    // Review objects that are neither a tracked change nor a comment keep the type that init()
    // gave the record.
    if (auto* change = dynamic_cast<TrackChangeObject*>(&review))
        made->type = change->IsDelete() ? TrackChangeInfo::kDeletion : TrackChangeInfo::kInsertion;
    else if (dynamic_cast<CommentX*>(&review))
        made->type = TrackChangeInfo::kComment;
    m_trackChanges.push_back(std::move(made));
}

void CoreTextPageInfo::RemoveFloatingItemFromList(const FloatingItemInfo& record)
{
    // Compares addresses, so the record itself is meant and not another one for an equal item.
    std::erase_if(m_floatingObjects, [&](const Ref<FloatingItemInfo>& each) { return each.get() == &record; });
}

// The record stays in its place in the list and merely points to the new item. A null new item, or
// an old one without a record, changes nothing.
void CoreTextPageInfo::replaceFloatingObject(const FloatingItem* oldItem, FloatingItem* newItem)
{
    if (!newItem)
        return;
    for (const Ref<FloatingItemInfo>& each : m_floatingObjects)
        if (each->floatingItem() == oldItem) {
            each->setFloatingItem(*newItem);
            return;
        }
}

// Judges a change by its start alone, with both ends of the range included. For a range of 10 to
// 20, changes starting at 10 and 20 go, while one starting at 5 stays even if it reaches into the
// range.
void CoreTextPageInfo::deleteTrackChangesInRange(const DocumentRange& range)
{
    const uint32_t start = GlyphOf(range.GetStart());
    const uint32_t end = GlyphOf(range.GetEnd());
    std::erase_if(m_trackChanges, [&](const Ref<TrackChangeInfo>& each) {
        ReviewObjectBase* review = each->reviewObject();
        // A record without a review object is placed at 0, so it goes only when the range begins
        // there.
        const uint32_t at = review ? review->GetGlyphOffset() : 0;
        if (start <= at && at <= end) {
            // The key is removed with the record, so the same change can be listed again by a
            // later layout.
            if (review)
                m_trackChangeObjects.erase(KeyOfReview(*review));
            return true;
        }
        return false;
    });
}

// Removes the errors an edited range touches. For an error from 10 to 15, the range 12 to 30
// starts inside it, 3 to 10 ends at its first glyph and 5 to 20 covers it, so each removes it; 15
// to 20 begins just past it and leaves it.
void CoreTextPageInfo::invalidateSpellErrorsFrom(
    const DocumentPosition& fromPosition, const DocumentPosition& toPosition)
{
    const uint32_t from = GlyphOf(&fromPosition);
    const uint32_t to = GlyphOf(&toPosition);
    std::erase_if(m_spellingErrors, [&](const Ref<DocumentRange>& each) {
        const uint32_t s = GlyphOf(each->GetStart());
        const uint32_t e = GlyphOf(each->GetEnd());
        return (s <= from && from < e) || (s <= to && to < e) || (from <= s && e <= to);
    });
}

// ---- Hit tests ----

ColumnInfo* CoreTextPageInfo::columnInfoFromPoint(GraphicsPoint point, bool findClosest) const
{
    // A column that holds the point wins at once, the first in page order. Distance is considered
    // only if there is none and the caller allows it.
    for (const Ref<ColumnInfo>& column : m_columnInfos)
        if (Holds(column->rect, point))
            return column.get();
    if (!findClosest)
        return nullptr;
    ColumnInfo* closest = nullptr;
    double best = std::numeric_limits<double>::max();
    for (const Ref<ColumnInfo>& column : m_columnInfos) {
        const double distance = DistanceToLeftOrRight(point, column->rect);
        // The strict comparison gives a tie to the earlier column, and a distance that is NaN is
        // not chosen.
        if (distance < best) {
            best = distance;
            closest = column.get();
        }
    }
    return closest;
}

ColumnInfo* CoreTextPageInfo::columnInfoFromDocumentOffset(uint32_t offset, bool favourStartOfLine) const
{
    // Two passes: the preferred reading of the boundary first, then the other. For a single column
    // from 10 to 20, offset 20 is missed when the start is favoured, and the second pass finds it,
    // so the end of the text still has a column.
    for (bool flag : { favourStartOfLine, !favourStartOfLine })
        for (const Ref<ColumnInfo>& column : m_columnInfos)
            if (column->start() && column->end()
                && InSpan(offset, GlyphOf(column->start()), GlyphOf(column->end()), flag))
                return column.get();
    return nullptr;
}

namespace {

// One search for a point. A cell's column is searched for the closest frame
// at most once: nested tables would otherwise search the inner cells once
// for each way of reaching them, twice as often per level.
struct PointSearch {
    GraphicsPoint point;
    std::unordered_map<const ColumnInfo*, ParagraphFrame*> closestInCell;

    ParagraphFrame* inCell(const ColumnInfo& column, uint32_t depth)
    {
        // The column's address is the key. A stored null is an answer as well, meaning the cell
        // was searched and has no frame, which is why the entry is tested and not its value.
        auto known = closestInCell.find(&column);
        if (known != closestInCell.end())
            return known->second;
        // The exact search, then the closest one, is the closest search:
        // it answers the exact frame when there is one.
        ParagraphFrame* found = inColumn(column, true, depth);
        closestInCell.emplace(&column, found);
        return found;
    }

    // The first cell, rows then cells in order, whose column gives a frame
    // closest to the point.
    ParagraphFrame* firstFilledCell(const TableFrame& table, uint32_t depth)
    {
        for (const Ref<TableRowFrame>& row : table.rows())
            for (const Ref<TableCellFrame>& cell : row->cells())
                if (ParagraphFrame* found = inCell(*cell->columnInfo(), depth + 1))
                    return found;
        return nullptr;
    }

    // Looks for the frame holding the point and, if allowed, falls back to the closest one.
    // Columns at the depth limit answer null.
    ParagraphFrame* inColumn(const ColumnInfo& column, bool findClosest, uint32_t depth)
    {
        if (depth >= kMaxFrameWalkDepth)
            return nullptr;
        ParagraphFrame* answer = nullptr;
        for (const Ref<ColumnFrame>& frame : column.columnFrames()) {
            if (!Holds(frame->rect, point))
                continue;
            // A paragraph under the point ends the search, even when an earlier table already gave
            // an answer. A table's answer is only noted, and the loop goes on, so a later frame at
            // the same point can replace it.
            if (frame->kind() == ColumnFrame::Kind::Paragraph)
                return static_cast<ParagraphFrame*>(frame.get());
            for (const Ref<TableRowFrame>& row : static_cast<const TableFrame&>(*frame).rows()) {
                ParagraphFrame* found = nullptr;
                for (const Ref<TableCellFrame>& cell : row->cells()) {
                    if (!Holds(cell->containerFrameRect, point))
                        continue;
                    // Once the point is inside a cell the closest search is used, whatever the
                    // caller asked for, so a point in the cell's blank part still finds a
                    // paragraph. The cell's neighbours in the row are not tried; if it has no
                    // frame, the next row is.
                    found = inCell(*cell->columnInfo(), depth + 1);
                    break;
                }
                if (found) {
                    answer = found;
                    break;
                }
            }
        }
        if (answer || !findClosest)
            return answer;
        const ColumnFrame* closest = nullptr;
        double best = std::numeric_limits<double>::max();
        for (const Ref<ColumnFrame>& frame : column.columnFrames()) {
            // Distance to the frame's sides, not to its area, and a tie goes to the earlier frame.
            const double distance = DistanceToSides(point, frame->rect);
            if (distance < best) {
                best = distance;
                closest = frame.get();
            }
        }
        if (!closest)
            return nullptr;
        // A table cannot be the answer itself, so the first of its cells that has a frame supplies
        // one, by order and not by nearness of the cell.
        if (closest->kind() == ColumnFrame::Kind::Table)
            return firstFilledCell(static_cast<const TableFrame&>(*closest), depth);
        return const_cast<ParagraphFrame*>(static_cast<const ParagraphFrame*>(closest));
    }
};

// Finds the innermost table around an offset. A match in a nested table is returned at once;
// otherwise the last matching table of this column is the answer.
TableFrame* TableFromPosition(uint32_t offset, const ColumnInfo& column, uint32_t depth)
{
    if (depth >= kMaxFrameWalkDepth)
        return nullptr;
    const uint32_t columnEnd = column.end() ? GlyphOf(column.end()) : UINT32_MAX;
    TableFrame* answer = nullptr;
    for (const Ref<ColumnFrame>& frame : column.columnFrames()) {
        if (frame->kind() != ColumnFrame::Kind::Table)
            continue;
        auto& table = static_cast<TableFrame&>(*frame);
        if (!table.table())
            continue;
        const uint32_t t0 = table.table()->GetGlyphOffset();
        const uint64_t length = table.table()->GetGlyphLength();
        // A table may go on beyond this column, so its range is cut at the column's end: one that
        // starts at 100 with length 50, in a column ending at 120, is matched here up to 119. The
        // sum is made in 64 bits so that it cannot wrap before the cut.
        const uint32_t t1 = static_cast<uint32_t>(std::min<uint64_t>(t0 + length, columnEnd));
        if (!(t0 <= offset && offset < t1))
            continue;
        answer = &table;
        for (const Ref<TableRowFrame>& row : table.rows())
            for (const Ref<TableCellFrame>& cell : row->cells())
                if (TableFrame* inner = TableFromPosition(offset, *cell->columnInfo(), depth + 1))
                    return inner;
    }
    return answer;
}

// The first table under the point decides. Its cells under the point are searched for a table
// within, and if they have none the outer table is returned.
TableFrame* TableFromPoint(GraphicsPoint point, const ColumnInfo& column, uint32_t depth)
{
    if (depth >= kMaxFrameWalkDepth)
        return nullptr;
    for (const Ref<ColumnFrame>& frame : column.columnFrames()) {
        if (frame->kind() != ColumnFrame::Kind::Table || !Holds(frame->rect, point))
            continue;
        auto& table = static_cast<TableFrame&>(*frame);
        for (const Ref<TableRowFrame>& row : table.rows())
            for (const Ref<TableCellFrame>& cell : row->cells())
                if (Holds(cell->containerFrameRect, point))
                    if (TableFrame* inner = TableFromPoint(point, *cell->columnInfo(), depth + 1))
                        return inner;
        return &table;
    }
    return nullptr;
}

// Finds the frame of a given table by address, looking inside other tables too.
TableFrame* TableFromTable(const Table1& wanted, const ColumnInfo& column, uint32_t depth)
{
    if (depth >= kMaxFrameWalkDepth)
        return nullptr;
    TableFrame* answer = nullptr;
    for (const Ref<ColumnFrame>& frame : column.columnFrames()) {
        if (frame->kind() != ColumnFrame::Kind::Table)
            continue;
        auto& table = static_cast<TableFrame&>(*frame);
        if (table.table() == &wanted) {
            // The search goes on past a match, so if the column has several frames of the table
            // the last one is returned. The cells of a matching frame are not searched.
            answer = &table;
            continue;
        }
        for (const Ref<TableRowFrame>& row : table.rows())
            for (const Ref<TableCellFrame>& cell : row->cells())
                if (TableFrame* inner = TableFromTable(wanted, *cell->columnInfo(), depth + 1))
                    return inner;
    }
    return answer;
}

// Follows the first or last frame, row and cell downwards until it meets a paragraph. There is no
// turning back: an empty column, table or row on that path gives null even if a neighbour has
// text.
ParagraphFrame* EdgeParagraphFrame(const ColumnInfo& top, bool first)
{
    const ColumnInfo* column = &top;
    for (uint32_t depth = 0; depth < kMaxFrameWalkDepth; ++depth) {
        if (column->columnFrames().empty())
            return nullptr;
        ColumnFrame& frame = first ? *column->columnFrames().front() : *column->columnFrames().back();
        if (frame.kind() == ColumnFrame::Kind::Paragraph)
            return static_cast<ParagraphFrame*>(&frame);
        const auto& table = static_cast<const TableFrame&>(frame);
        if (table.rows().empty())
            return nullptr;
        const TableRowFrame& row = first ? *table.rows().front() : *table.rows().back();
        if (row.cells().empty())
            return nullptr;
        column = (first ? row.cells().front() : row.cells().back())->columnInfo();
    }
    return nullptr;
}

} // namespace

ParagraphFrame* CoreTextPageInfo::paragraphFrameFromPoint(
    GraphicsPoint point, const ColumnInfo& column, bool findClosest)
{
    // Infinite or NaN coordinates are turned away here, as they would make the distances
    // meaningless.
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return nullptr;
    PointSearch search { point, {} };
    return search.inColumn(column, findClosest, 0);
}

ParagraphFrame* CoreTextPageInfo::paragraphFrameFromPoint(GraphicsPoint point, bool findClosest) const
{
    // The same flag serves both steps, so with findClosest false the point must lie within a
    // column and within a frame.
    ColumnInfo* column = columnInfoFromPoint(point, findClosest);
    return column ? paragraphFrameFromPoint(point, *column, findClosest) : nullptr;
}

TableFrame* CoreTextPageInfo::tableFrameFromDocumentPosition(
    const DocumentPosition& position, const ColumnInfo& column, bool favourStartOfLine)
{
    (void)favourStartOfLine;
    return TableFromPosition(GlyphOf(&position), column, 0);
}

TableFrame* CoreTextPageInfo::tableFrameFromDocumentPosition(
    const DocumentPosition& position, bool favourStartOfLine) const
{
    // Columns are asked in page order and the first with a match answers.
    for (const Ref<ColumnInfo>& column : m_columnInfos)
        if (TableFrame* found = tableFrameFromDocumentPosition(position, *column, favourStartOfLine))
            return found;
    return nullptr;
}

TableFrame* CoreTextPageInfo::tableFrameFromTable(const Table1& table) const
{
    for (const Ref<ColumnInfo>& column : m_columnInfos)
        if (TableFrame* found = TableFromTable(table, *column, 0))
            return found;
    return nullptr;
}

TableFrame* CoreTextPageInfo::tableFrameFromPoint(GraphicsPoint point) const
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return nullptr;
    for (const Ref<ColumnInfo>& column : m_columnInfos)
        if (TableFrame* found = TableFromPoint(point, *column, 0))
            return found;
    return nullptr;
}

InlineImageInfo* CoreTextPageInfo::inlineImageInfoFromPoint(GraphicsPoint point) const
{
    if (!m_documentInfo || !std::isfinite(point.x) || !std::isfinite(point.y))
        return nullptr;
    BaseChildObject1* story = m_documentInfo->mainStory();
    if (!story)
        return nullptr;
    for (const Ref<InlineImageInfo>& record : m_inlineItems) {
        // Offsets are resolved in the main story below, so items of a header or footer are passed
        // over.
        if (record->isInHeader() || record->isInFooter() || !record->image())
            continue;
        Ref<DocumentPosition> at = DocumentPosition::Create(story, 0);
        at->MoveTo(record->image()->GetGlyphOffset());
        const GraphicsPoint origin = DocumentLayoutHelper::pointFromDocumentPosition(*at, *this, true);
        // An origin with both coordinates negative is taken as no place on this page.
        if (origin.x < 0 && origin.y < 0)
            continue;
        // Item sizes are in inches and the point is in points. A size that is not finite becomes 0
        // below, and such a box holds no point.
        const double width = record->image()->GetWidth() * 72;
        const double height = record->image()->GetHeight() * 72;
        if (Holds({ origin.x, origin.y, std::isfinite(width) ? width : 0, std::isfinite(height) ? height : 0 }, point))
            return record.get();
    }
    return nullptr;
}

bool CoreTextPageInfo::footOrEndNoteAtOffset(uint32_t offset) const
{
    // Compares the notes' own current offsets and not the records' glyphOffset, which is 0 for
    // endnotes.
    for (const auto* list : { &m_footnotes, &m_endnotes })
        for (const Ref<FootnoteInfo>& note : *list)
            if (note->footnote && note->footnote->GetGlyphOffset() == offset)
                return true;
    return false;
}

DocumentRange* CoreTextPageInfo::spellErrorFromDocumentPosition(const DocumentPosition& position) const
{
    const uint32_t at = GlyphOf(&position);
    // The end is not part of the error, so a position right after the misspelled text does not
    // match.
    for (const Ref<DocumentRange>& range : m_spellingErrors)
        if (GlyphOf(range->GetStart()) <= at && at < GlyphOf(range->GetEnd()))
            return range.get();
    return nullptr;
}

TrackChangeInfo* CoreTextPageInfo::trackChangeFromDocumentPosition(const DocumentPosition& position) const
{
    const uint32_t at = GlyphOf(&position);
    for (const Ref<TrackChangeInfo>& record : m_trackChanges) {
        ReviewObjectBase* review = record->reviewObject();
        if (!review)
            continue;
        // Widened to 64 bits so that start plus length cannot wrap. An insertion at 40 of length 5
        // answers for 40 to 44.
        const uint64_t start = review->GetGlyphOffset();
        const uint64_t length = review->GetGlyphLength();
        // A deletion takes no glyphs of the story: it is held by the
        // position it sits at, else no tap could reach it.
        if (start <= at && (at < start + length || (length == 0 && at == start)))
            return record.get();
    }
    return nullptr;
}

ParagraphFrame* CoreTextPageInfo::firstParagraphFrameForColumnInfo(const ColumnInfo& column)
{
    return EdgeParagraphFrame(column, true);
}

ParagraphFrame* CoreTextPageInfo::lastParagraphFrameForColumnInfo(const ColumnInfo& column)
{
    return EdgeParagraphFrame(column, false);
}

// ---- Geometry ----

double CoreTextPageInfo::proportionateScreenWidth(double length, double screenWidth) const
{
    const double paper = paperWidth();
    // A page without width gives no scale to work with, so the length comes back unchanged.
    // Otherwise 4.25 inches of an 8.5 inch page on a screen 320 wide give 160.
    if (!(paper > 0) || !std::isfinite(paper))
        return length;
    return screenWidth * (length / paper);
}

void CoreTextPageInfo::addPathCutouts(GraphicsPath& path, const GraphicsRect& frame, bool) const
{
    // A frame with a non-finite side cannot be clipped against, so the path is left as it is.
    if (!std::isfinite(frame.x) || !std::isfinite(frame.y) || !std::isfinite(frame.width)
        || !std::isfinite(frame.height))
        return;
    for (const Ref<FloatingItemInfo>& record : m_floatingObjects) {
        FloatingItem* item = record->floatingItem();
        const int32_t wrap = item ? item->GetWrapType() : FloatingItem::kWrapNone;
        if (wrap != FloatingItem::kWrapAround && wrap != FloatingItem::kWrapTopAndBottom)
            continue;
        const GraphicsRect box = record->GetRect(*this, false);
        const double left = std::max(frame.x, box.x);
        const double top = std::max(frame.y, box.y);
        const double right = std::min(frame.x + frame.width, box.x + box.width);
        const double bottom = std::min(frame.y + frame.height, box.y + box.height);
        // Written as a negated test so that NaN is skipped as well as an item that misses the
        // frame or merely touches it.
        if (!(right - left > 0) || !(bottom - top > 0))
            continue;
        const GraphicsRect r { left, top, right - left, bottom - top };
        // About the clipped box's centre, then into the frame's y-up
        // space: the y axis turns over, so the turn does too.
        const double cx = r.x + r.width / 2, cy = r.y + r.height / 2;
        // Without a turn, the whole is a shift in y. For a frame at y 100, 400 high, and a box at
        // y 150, 50 high, the shift is 2 * (100 - 150) + 400 - 50 = 250, so the box lands at 400:
        // its lower edge is 300 above the frame's lower edge, counted from the frame's y.
        const GraphicsTransform turn
            = GraphicsTransform::Concat(GraphicsTransform::Concat(GraphicsTransform::Translation(-cx, -cy),
                                            GraphicsTransform::Rotation(-NormalizeAngle(item->GetRotation()))),
                GraphicsTransform::Translation(cx, cy + 2 * (frame.y - r.y) + frame.height - r.height));
        if (!turn.IsFinite())
            continue;
        // An item with text around it cuts out its own clipped box. One with text above and below
        // cuts the full width of the frame, so that no text stands beside it.
        if (wrap == FloatingItem::kWrapAround)
            path.AddRect(r, &turn);
        else
            path.AddRect({ frame.x, r.y, frame.width, r.height }, &turn);
    }
}

// Lists the space kept free by the same two wrap types that addPathCutouts handles, in the order
// of the floating items. Items without a finite, positive size are left out.
std::vector<CoreTextPageInfo::WrapRoom> CoreTextPageInfo::wrapRoomsOfFloatingObjects() const
{
    std::vector<WrapRoom> rooms;
    for (const Ref<FloatingItemInfo>& record : m_floatingObjects) {
        FloatingItem* item = record->floatingItem();
        const int32_t wrap = item ? item->GetWrapType() : FloatingItem::kWrapNone;
        if (wrap != FloatingItem::kWrapAround && wrap != FloatingItem::kWrapTopAndBottom)
            continue;
        const GraphicsRect rect = record->GetRect(*this, false);
        if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width)
            || !std::isfinite(rect.height) || !(rect.width > 0) || !(rect.height > 0))
            continue;
        GraphicsRect box = rect;
        // A turned item keeps the box around its turned box free.
        const double turn = NormalizeAngle(item->GetRotation());
        if (turn != 0) {
            // The size of the upright box around the turned one, placed on the same centre. A box
            // at (0,0), 100 wide and 20 high, given a quarter turn becomes 20 by 100 at (40,-40),
            // and the centre stays at (50,10).
            const double c = std::abs(std::cos(turn)), s = std::abs(std::sin(turn));
            const double w = box.width * c + box.height * s, h = box.width * s + box.height * c;
            box = { box.x + (box.width - w) / 2, box.y + (box.height - h) / 2, w, h };
        }
        // Both rects are passed on, the unturned one and the room it needs, together with whether
        // the item blocks the full width.
        rooms.push_back({ item, rect, box, wrap == FloatingItem::kWrapTopAndBottom });
    }
    return rooms;
}

// Brings an angle in radians into a single turn counted from 0: -1 becomes about 5.283 and 7 about
// 0.717. An angle that is not finite counts as no turn.
double CoreTextPageInfo::NormalizeAngle(double angle)
{
    constexpr double kTurn = 6.28318530717958;
    if (!std::isfinite(angle))
        return 0;
    // One step for the angles a drawing holds, so the answers match the
    // repeated additions exactly; fmod for the rest.
    if (angle < 0 && angle >= -kTurn)
        return angle + kTurn;
    if (angle >= kTurn && angle < 2 * kTurn)
        return angle - kTurn;
    // The remainder has the sign of the angle, so a negative one needs a turn added: -7 leaves
    // about -0.717 and ends at about 5.566.
    double answer = std::fmod(angle, kTurn);
    if (answer < 0)
        answer += kTurn;
    // Adding a turn to a tiny negative remainder can round to exactly one turn, which is the same
    // direction as 0 and is returned as that.
    return answer >= kTurn ? 0 : answer;
}

} // namespace kelmo
