/*
 * Keeps the state of one laid-out page: columns holding paragraph and table frames, the sections
 * those columns belong to, the header and footer, and the notes. Sizes taken from a section
 * (paper, margins, header and footer rects, printable height) are in inches, while column and
 * frame rects and the body's top and bottom are in points, so 72 appears wherever the two meet.
 * The make and find-or-create methods store the owning reference in a vector and hand out a plain
 * pointer or reference to it. A section's entry goes with its last column when columns are removed
 * one by one, and setNeedsLayout drops columns, sections, footnotes, header and footer together.
 */
#include "App/Classes/CoreTextPageInfo.h"

#include "App/Classes/DocumentInfo.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Tree/Section1.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

// ---- ColumnContinuationObject ----

Ref<ColumnContinuationObject> ColumnContinuationObject::initWithDocumentPosition(const DocumentPosition& position)
{
    Ref<ColumnContinuationObject> made = object();
    made->setPosition(&position);
    return made;
}

void ColumnContinuationObject::setPosition(const DocumentPosition* position)
{
    // Keeps a clone, so a caller that goes on moving its own position does not move the place
    // where this column continues. Null clears it.
    m_position = position ? RefPtr<DocumentPosition>(position->Clone()) : nullptr;
}

void ColumnContinuationObject::reset()
{
    m_position = nullptr;
    m_tablePosition = nullptr;
}

// Gives this object its own positions: both the plain one and the table's first one are cloned, so
// advancing one continuation leaves the other where it was.
void ColumnContinuationObject::Copy(const ColumnContinuationObject& other)
{
    if (&other == this)
        return;
    setPosition(other.m_position.get());
    if (!other.m_tablePosition) {
        m_tablePosition = nullptr;
        return;
    }
    // Filled in completely before it replaces m_tablePosition. The first position is set when the
    // source has one and otherwise stays as object() made it.
    Ref<TableContinuationObject> table = TableContinuationObject::object();
    table->table = other.m_tablePosition->table;
    table->rowIndex = other.m_tablePosition->rowIndex;
    table->tableOffset = other.m_tablePosition->tableOffset;
    if (DocumentPosition* first = other.m_tablePosition->firstDocumentPosition().get())
        table->setFirstDocumentPosition(first->Clone());
    m_tablePosition = std::move(table);
}

// The plain position wins over the table's when both are set. Null means there is nothing to
// continue from, as after reset().
DocumentPosition* ColumnContinuationObject::firstDocumentPosition() const
{
    if (m_position)
        return m_position.get();
    return m_tablePosition ? m_tablePosition->firstDocumentPosition().get() : nullptr;
}

// ---- Frames ----

void ColumnFrame::SetLength(uint32_t length)
{
    // Without a start there is nothing to count from, and any earlier end is left as it is.
    if (!m_startPosition)
        return;
    // The end is a moved clone of the start, so the start itself stays put. The length is capped
    // at INT32_MAX before the cast, which would otherwise turn a larger value negative.
    Ref<DocumentPosition> end = m_startPosition->Clone();
    end->SetOffsetFromStart(end->GetOffsetFromStart() + static_cast<int32_t>(std::min<uint32_t>(length, INT32_MAX)));
    m_endPosition = std::move(end);
}

// Measured between the glyph offsets of the two positions. A frame whose end is not set yet counts
// as 0, which isEmpty() reads as no content.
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

// Drops the result of the last layout but keeps the start position and the rect, so the same frame
// can be laid out again from the same place.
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

// The column's range runs from its first frame's start to its last frame's end, so the frames have
// to be in document order. A missing position leaves the column's earlier value standing.
void ColumnInfo::UpdateDocumentOffsetsFromParagraphFrames()
{
    if (m_columnFrames.empty())
        return;
    if (DocumentPosition* first = m_columnFrames.front()->startPosition())
        setStart(first);
    if (DocumentPosition* last = m_columnFrames.back()->endPosition())
        setEnd(last);
}

void ColumnInfo::UpdateRectFromParagraphFrames()
{
    if (m_columnFrames.empty())
        return;
    const GraphicsRect& last = m_columnFrames.back()->rect;
    // Just the height follows the frames. With the column at y 72 and a last frame at y 300 that
    // is 40 high, it becomes 300 + 40 - 72 = 268. A last frame ending above the column's top gives
    // 0, not a negative height.
    rect.height = std::max(0.0, last.y + last.height - rect.y);
}

Ref<TableCellFrame> TableCellFrame::create(TableCell1* cell)
{
    Ref<TableCellFrame> made = adoptRef(new TableCellFrame());
    made->cell = cell;
    return made;
}

// Both rects have to change together: the column's is the one the content is measured by, and the
// container's is the one shading and borders are drawn around.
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
    // The row owns the cell frame. The pointer handed out stays good while more cells are added,
    // since the vector moves its references and not the frames.
    m_cells.push_back(TableCellFrame::create(cell));
    return m_cells.back().get();
}

// Takes the content's height in points and settles the row's. The row's own height is in inches:
// 0.5 is 36 points, so content of 50 gives 50 for an at-least row and 36 for an exact one. A
// specified height that is zero, negative or not finite is ignored.
double TableRowFrame::setHeightUsingAtLeastHeight(double points)
{
    double height = points;
    if (row && row->GetHeightSpecified()) {
        const double specified = row->GetHeight() * 72;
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
    return margins ? margins->GetLeftMargin() : 1.0;
}

namespace {

uint32_t PageNumberArgument(int64_t number)
{
    // Clamped before the narrowing cast, which would wrap: -1 would become 4294967295 where this
    // gives 0.
    return static_cast<uint32_t>(std::clamp<int64_t>(number, 0, UINT32_MAX));
}

} // namespace

// The section chooses the header; slot, when asked for, reports which of the three it came from.
// It is -1 when no header was chosen or the chosen one sits in none of the slots.
HeaderFooter1* SectionInfo::headerForPage(int64_t pageNumber, uint32_t pageInSection, int32_t* slot) const
{
    HeaderFooter1* chosen = m_section->GetPageHeader(PageNumberArgument(pageNumber), pageInSection);
    if (slot) {
        *slot = -1;
        // The loop runs to its end, so if one object filled several slots the last match, the
        // default, would be reported.
        for (int32_t s : { Section1::kFirstHeader, Section1::kEvenHeader, Section1::kDefaultHeader })
            if (chosen && m_section->GetHeaderFooter(s) == chosen)
                *slot = s;
    }
    return chosen;
}

// Works as headerForPage does, over the section's three footer slots.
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
    // The page becomes the column's parent. Queries by section find the column once its
    // sectionInfo points to that section.
    m_columnInfos.push_back(ColumnInfo::initWithParent(this));
    return m_columnInfos.back().get();
}

void CoreTextPageInfo::RemoveColumn(ColumnInfo& column)
{
    // Read before the erase, which may release the last reference to the column and leave the
    // parameter dangling. For the same reason a caller without a reference of its own must not use
    // the column afterwards.
    SectionInfo* section = column.sectionInfo;
    std::erase_if(m_columnInfos, [&](const Ref<ColumnInfo>& each) { return each.get() == &column; });
    // Counted after the erase, so the removed column is not included.
    if (section && !countOfColumnsForSectionInfo(*section))
        removeSection(*section);
}

void CoreTextPageInfo::addSectionInfo(Ref<SectionInfo> info)
{
    // Compared by identity: adding the same object twice keeps one entry, while two objects made
    // for one section would both be kept.
    for (const Ref<SectionInfo>& each : m_sectionInfos)
        if (each.get() == info.get())
            return;
    m_sectionInfos.push_back(std::move(info));
}

void CoreTextPageInfo::removeSection(SectionInfo& info)
{
    std::erase_if(m_sectionInfos, [&](const Ref<SectionInfo>& each) { return each.get() == &info; });
}

uint32_t CoreTextPageInfo::countOfColumnsForSectionInfo(const SectionInfo& info) const
{
    return static_cast<uint32_t>(std::count_if(m_columnInfos.begin(), m_columnInfos.end(),
        [&](const Ref<ColumnInfo>& column) { return column->sectionInfo == &info; }));
}

ColumnInfo* CoreTextPageInfo::columnInfoAtIndex(uint32_t index, const SectionInfo& info) const
{
    // The index counts columns of this section alone, because the decrement is reached after the
    // section test has passed. With columns of sections A, B, A, index 1 for A gives the third
    // column. An index past the end gives null.
    for (const Ref<ColumnInfo>& column : m_columnInfos)
        if (column->sectionInfo == &info && index-- == 0)
            return column.get();
    return nullptr;
}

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

} // namespace

// In inches. A page without a main section or paper, or with an unusable width, is taken as US
// Letter, 8.5 by 11.
double CoreTextPageInfo::paperWidth() const
{
    Section1* section = mainSection();
    RefPtr<PaperInfo> paper = section ? section->GetPaperInfo() : nullptr;
    return paper ? SaneLength(paper->GetWidth(), 8.5) : 8.5;
}

double CoreTextPageInfo::paperHeight() const
{
    Section1* section = mainSection();
    RefPtr<PaperInfo> paper = section ? section->GetPaperInfo() : nullptr;
    return paper ? SaneLength(paper->GetHeight(), 11) : 11;
}

// Defines one margin getter, in inches. No main section, no margins, or a negative or non-finite
// value all give 1, so the sums below can count on finite numbers.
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
    return paperWidth() - leftMargin() - rightMargin();
}

// In inches. Once layout has set a body range, which is in points, that range decides; until then
// the height is paper less margins, 11 - 1 - 1 = 9 on a default page.
double CoreTextPageInfo::printableHeight() const
{
    if (bodyBottom > bodyTop)
        return (bodyBottom - bodyTop) / 72;
    return paperHeight() - topMargin() - bottomMargin();
}

double CoreTextPageInfo::availableHeightForMainTextLayout() const
{
    // Footnotes take their height plus a tenth of an inch of clearance, and without footnotes
    // nothing is held back. For 9 inches and notes of 1.5 that leaves 9 - 1.5 - 0.1 = 7.4.
    return printableHeight() - footnoteHeight - (footnoteHeight > 0 ? 0.1 : 0);
}

double CoreTextPageInfo::remainingHeightOnPage() const
{
    // Measured against the last column, whose height is in points: a 9 inch body with 216 used
    // leaves (648 - 216) / 72 = 6 inches.
    const double used = m_columnInfos.empty() ? 0 : m_columnInfos.back()->rect.height;
    return (printableHeight() * 72 - used) / 72;
}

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
    const double top = paperHeight() - bottomMargin();
    // The footer starts where the bottom margin does and ends at the footer distance from the
    // paper's edge: on a default page the top is 10 and the height 11 - 0.5 - 10 = 0.5.
    return { leftMargin(), top, printableWidth(), paperHeight() - distance - top };
}

void CoreTextPageInfo::resetHeaderFooterRects()
{
    // The rects above are in inches while the infos hold points, so all four numbers are scaled;
    // the default header becomes 72, 36, 468, 36.
    auto scaled = [](GraphicsRect r) { return GraphicsRect { r.x * 72, r.y * 72, r.width * 72, r.height * 72 }; };
    if (m_headerInfo)
        m_headerInfo->rect = scaled(headerRect());
    if (m_footerInfo)
        m_footerInfo->rect = scaled(footerRect());
}

// A table makes the page non-empty whatever its length; a paragraph frame does so when it covers
// some text.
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
    return m_columnInfos.empty() ? nullptr : m_columnInfos.front()->start();
}

DocumentPosition* CoreTextPageInfo::endingDocumentPositionForInfo() const
{
    // Searched from the back, because trailing columns may have no end yet; the last one that has
    // an end closes the page.
    for (auto column = m_columnInfos.rbegin(); column != m_columnInfos.rend(); ++column)
        if ((*column)->end())
            return (*column)->end();
    return nullptr;
}

Ref<FootnoteInfo> FootnoteInfo::create(FootEndNote& note, uint32_t referenceOffset)
{
    Ref<FootnoteInfo> made = adoptRef(new FootnoteInfo());
    made->footnote = &note;
    made->glyphOffset = referenceOffset;
    return made;
}

// Gives one info per note. A note already on the page is returned as it stands, with the reference
// offset it was first given.
FootnoteInfo& CoreTextPageInfo::findOrCreateFootnoteInfo(FootEndNote& note, uint32_t referenceOffset)
{
    for (const Ref<FootnoteInfo>& each : m_footnotes)
        if (each->footnote == &note)
            return *each;
    m_footnotes.push_back(FootnoteInfo::create(note, referenceOffset));
    // Kept in order of reference, so the notes follow the order of their marks in the text; the
    // stable sort leaves notes with equal offsets in order of arrival.
    std::stable_sort(m_footnotes.begin(), m_footnotes.end(),
        [](const Ref<FootnoteInfo>& a, const Ref<FootnoteInfo>& b) { return a->glyphOffset < b->glyphOffset; });
    // Looked up again because sorting may have moved the new entry: adding 25 to notes at 10 and
    // 40 puts it in the middle, and back() would be the one at 40.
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
    // Endnotes stay in the order they are added, so the offset is not used for sorting and is set
    // to 0.
    m_endnotes.push_back(FootnoteInfo::create(note, 0));
    return *m_endnotes.back();
}

void CoreTextPageInfo::removeEndnoteInfo(const FootnoteInfo& info)
{
    std::erase_if(m_endnotes, [&](const Ref<FootnoteInfo>& each) { return each.get() == &info; });
}

void CoreTextPageInfo::removeFootnotesFrom(uint32_t offset)
{
    // The offset itself is included: from 25, notes at 25 and 40 go and one at 10 stays.
    std::erase_if(m_footnotes, [&](const Ref<FootnoteInfo>& each) { return each->glyphOffset >= offset; });
}

// In points: the lowest bottom among the columns, and at least the body's top, which is also the
// answer for a page without columns.
double CoreTextPageInfo::nextAvailableY() const
{
    double bottom = bodyTop;
    for (const Ref<ColumnInfo>& column : m_columnInfos)
        bottom = std::max(bottom, column->rect.y + column->rect.height);
    return bottom;
}

// Clears the page whatever the argument says. Column, section and footnote pointers obtained
// earlier may dangle afterwards, so they have to be fetched again after the next layout.
void CoreTextPageInfo::setNeedsLayout(bool)
{
    m_footnotes.clear();
    isSetup = false;
    pageFilledByLastAction = false;
    footnoteHeight = 0;
    m_columnInfos.clear();
    m_sectionInfos.clear();
    m_headerInfo = nullptr;
    m_footerInfo = nullptr;
}

} // namespace kelmo
