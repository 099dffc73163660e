#pragma once

// The layout state of one page and the records it is made of: where text
// continues, the columns (page columns, table cells, header and footer
// areas), the frames placed in them and the section records. Rectangles are
// in points, y down from the page's top edge; page geometry read from the
// sections is in inches.

#include "App/Classes/PageLayout/PageItemRecords.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Section1.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/GraphicsTypes.h"
#include "Platform/Text/Framesetter.h"

#include <cstdint>
#include <set>
#include <tuple>
#include <unordered_set>
#include <vector>

namespace kelmo {

class BaseChildObject1;
class ColumnBreak;
class CoreTextPageInfo;
class DocumentInfo;
class FloatingItem;
class FootEndNote;
class GraphicsPath;
class HeaderFooter1;
class InlineItem;
class PageBreak;
class ReviewObjectBase;
class MutableAttributedString;
class Section1;
class SectionInfo;
class Table1;
class TableCell1;
class TableRow1;
namespace wp {
struct TableProperties;
}

// Why a column stopped taking text.
enum ColumnLayoutResult : int32_t {
    ColumnLayoutFull = 1,
    ColumnLayoutContainerEnd = 2,
    ColumnLayoutColumnBreak = 3,
    ColumnLayoutPageBreak = 4,
    ColumnLayoutDocumentEnd = 5
};

class ColumnContinuationObject;

// Where a table goes on: the row to lay out next and, per cell of that row,
// where its content resumes (null: a placeholder every query skips).
class TableContinuationObject final : public Object {
public:
    static Ref<TableContinuationObject> object() { return adoptRef(new TableContinuationObject()); }
    ~TableContinuationObject() override;
    Table1* table = nullptr;
    uint32_t rowIndex = 0;
    // The table's first glyph in its story.
    uint32_t tableOffset = 0;
    // The first entry's first position; without entries, the row's start.
    DocumentPosition* firstDocumentPosition() const;
    // The last entry's last position; without entries, the row's start.
    DocumentPosition* lastDocumentPosition() const;
    // Where the row starts, as the layout recorded it.
    DocumentPosition* firstDocumentPositionOfRow() const { return m_position.get(); }
    void setFirstDocumentPosition(RefPtr<DocumentPosition> position) { m_position = std::move(position); }
    const std::vector<RefPtr<ColumnContinuationObject>>& cellContinutationObjects() const { return m_cells; }
    void addCellContinuationObject(RefPtr<ColumnContinuationObject> cell);
    // No table, row 0, every entry emptied and then dropped.
    void empty();
    // A deep copy: entries are new objects, so moving one moves no other.
    void Copy(const TableContinuationObject& source);
    Ref<TableContinuationObject> Clone() const;
    // Every entry that is not a placeholder, and the row's start.
    void IncrementBy(int32_t delta);

private:
    TableContinuationObject() = default;
    RefPtr<DocumentPosition> m_position;
    std::vector<RefPtr<ColumnContinuationObject>> m_cells;
};

// Where text continues: a document position, or a table position when a
// column ends inside a table.
class ColumnContinuationObject final : public Object {
public:
    static Ref<ColumnContinuationObject> object() { return adoptRef(new ColumnContinuationObject()); }
    static Ref<ColumnContinuationObject> initWithDocumentPosition(const DocumentPosition& position);
    DocumentPosition* position() const { return m_position.get(); }
    TableContinuationObject* tablePosition() const { return m_tablePosition.get(); }
    // Stores a copy.
    void setPosition(const DocumentPosition* position);
    void setTablePosition(RefPtr<TableContinuationObject> table) { m_tablePosition = std::move(table); }
    bool isEmpty() const { return !m_position && !m_tablePosition; }
    void reset();
    // The position back to the start of its story and the table position
    // emptied; both stay set.
    void empty();
    // Takes the source's point; a field the source lacks is cleared, so a
    // table point copied over a plain one does not leave the old position
    // answering every query.
    void Copy(const ColumnContinuationObject& other);
    // The position, else the table position's.
    DocumentPosition* firstDocumentPosition() const;
    DocumentPosition* lastDocumentPosition() const;
    DocumentPosition* nextDocumentPosition() const { return firstDocumentPosition(); }
    BaseChildObject1* GetSection() const;
    // Shifts the point after an edit that was not laid out again.
    void IncrementBy(int32_t delta);

private:
    ColumnContinuationObject() = default;
    RefPtr<DocumentPosition> m_position;
    RefPtr<TableContinuationObject> m_tablePosition;
};

class ColumnFrame : public Object {
public:
    enum class Kind { Paragraph, Table };
    virtual Kind kind() const = 0;
    DocumentPosition* startPosition() const { return m_startPosition.get(); }
    DocumentPosition* endPosition() const { return m_endPosition.get(); }
    void setStartPosition(const DocumentPosition& position) { m_startPosition = position.Clone(); }
    void setEndPosition(const DocumentPosition& position) { m_endPosition = position.Clone(); }
    // The end becomes the start moved forward by length.
    void SetLength(uint32_t length);
    // Glyphs from start to end (0 without both).
    int64_t length() const;
    bool isLastColumnFrameInSection() const { return m_bIsLastColumnFrameInSection; }
    void setIsLastColumnFrameInSection(bool value) { m_bIsLastColumnFrameInSection = value; }
    GraphicsRect rect;

protected:
    ColumnFrame() = default;
    RefPtr<DocumentPosition> m_startPosition;
    RefPtr<DocumentPosition> m_endPosition;
    bool m_bIsLastColumnFrameInSection = false;
};

// One paragraph's text (or the part of it in one column) and its lines.
class ParagraphFrame final : public ColumnFrame {
public:
    static Ref<ParagraphFrame> initWithCTFrame(RefPtr<TextFrame> frame, const DocumentPosition& start);
    Kind kind() const override { return Kind::Paragraph; }
    TextFrame* textFrame() const { return m_textFrame.get(); }
    void setTextFrame(RefPtr<TextFrame> frame) { m_textFrame = std::move(frame); }
    void SetRect(const GraphicsRect& value) { rect = value; }
    void setDrawRect(const GraphicsRect& value) { drawRect = value; }
    // Ready for a new layout in place: no text frame, no end.
    void Reuse();
    GraphicsRect drawRect;
    // The top of the text frame's path on the page; its lines' origins are
    // from the path's bottom-left, y up.
    double pathTop = 0;
    double pathHeight = 0;
    // The text frame's unit 0 is this many glyphs after the start of its
    // paragraph (the part laid out in an earlier column).
    uint32_t paragraphOffset = 0;
    // A framed paragraph: laid beside the flow, taking no height in it;
    // the flow's lines leave keepClear free (empty when they run through).
    bool framed = false;
    GraphicsRect keepClear;
    // Each line's glyph range in the story and its baseline origin on the
    // page (points, y down).
    struct LinePlacement {
        uint32_t start = 0;
        uint32_t length = 0;
        double x = 0;
        double baseline = 0;
        double width = 0;
        double ascent = 0;
        double descent = 0;
    };
    std::vector<LinePlacement> lines;

private:
    ParagraphFrame() = default;
    RefPtr<TextFrame> m_textFrame;
};

class ColumnInfo : public Object {
public:
    static Ref<ColumnInfo> initWithParent(Object* parent);
    Object* parent() const { return m_parent; }
    DocumentPosition* start() const { return m_start.get(); }
    DocumentPosition* end() const { return m_end.get(); }
    void setStart(const DocumentPosition* position)
    {
        m_start = position ? RefPtr<DocumentPosition>(position->Clone()) : nullptr;
    }
    void setEnd(const DocumentPosition* position)
    {
        m_end = position ? RefPtr<DocumentPosition>(position->Clone()) : nullptr;
    }
    double height() const { return rect.height; }
    const std::vector<Ref<ColumnFrame>>& columnFrames() const { return m_columnFrames; }
    void addParagraphFrame(Ref<ColumnFrame> frame) { m_columnFrames.push_back(std::move(frame)); }
    void addTableFrame(Ref<ColumnFrame> frame) { m_columnFrames.push_back(std::move(frame)); }
    void EmptyParagraphFrames()
    {
        m_columnFrames.clear();
        spaceAfterLastParagraph = 0;
    }
    void RemoveLastColumnFrame()
    {
        if (!m_columnFrames.empty())
            m_columnFrames.pop_back();
    }
    // start from the first frame, end from the last.
    void UpdateDocumentOffsetsFromParagraphFrames();
    // The rectangle keeps its x and width and spans its frames with the
    // space after each (and the space before, when the shared layout
    // policy counts it on a first line); no frames: height 0.
    void UpdateRectFromParagraphFrames();
    GraphicsRect rect;
    bool m_bRectSetup = false;
    SectionInfo* sectionInfo = nullptr;
    // The space after the last paragraph placed (points), which the next
    // paragraph takes as part of its space above.
    double spaceAfterLastParagraph = 0;

protected:
    explicit ColumnInfo(Object* parent) : m_parent(parent) { }
    Object* m_parent;
    RefPtr<DocumentPosition> m_start;
    RefPtr<DocumentPosition> m_end;
    std::vector<Ref<ColumnFrame>> m_columnFrames;
};

class HeaderFooterInfo final : public ColumnInfo {
public:
    static Ref<HeaderFooterInfo> initWithParent(Object* parent) { return adoptRef(new HeaderFooterInfo(parent)); }
    // Not owned.
    HeaderFooter1* headerOrFooter = nullptr;
    // Which of the section's slots it shows (Section1::kFirstHeader...).
    int32_t slot = -1;

private:
    explicit HeaderFooterInfo(Object* parent) : ColumnInfo(parent) { }
};

class TableCellFrame final : public Object {
public:
    static Ref<TableCellFrame> create(TableCell1* cell);
    TableCell1* cell = nullptr;
    GraphicsRect containerFrameRect;
    ColumnInfo* columnInfo() const { return m_columnInfo.get(); }
    // The column's height and the container's bottom follow.
    void SetHeight(double points);

private:
    TableCellFrame() = default;
    Ref<ColumnInfo> m_columnInfo = ColumnInfo::initWithParent(this);
};

class TableRowFrame final : public Object {
public:
    static Ref<TableRowFrame> create(TableRow1* row);
    TableRow1* row = nullptr;
    uint32_t rowIndex = 0;
    // A header row laid again at the top of a later column: its text
    // stands where the table starts.
    bool repeatedHeader = false;
    GraphicsRect rect;
    const std::vector<Ref<TableCellFrame>>& cells() const { return m_cells; }
    TableCellFrame* makeTableCellFrame(TableCell1* cell);
    void RemoveLastCell()
    {
        if (!m_cells.empty())
            m_cells.pop_back();
    }
    // The last cell's background as an engine colour (wp::kNoTableColor
    // without one).
    uint32_t GetBackgroundColor() const;
    // Every cell shows the same colour, and it is set.
    bool HasBackgroundColor() const;
    // An engine edit with undo on every cell.
    void SetBackgroundColor(uint32_t color);
    // Cell widths come from the engine's table layout.
    void updateCellWidths() { }
    // A specified exact height wins; an at-least height raises the given
    // one; otherwise the given height. Stored and answered.
    double setHeightUsingAtLeastHeight(double points);

private:
    TableRowFrame() = default;
    std::vector<Ref<TableCellFrame>> m_cells;
};

class TableFrame final : public ColumnFrame {
public:
    static Ref<TableFrame> initWithTable(Table1* table, const DocumentPosition& start);
    Kind kind() const override { return Kind::Table; }
    Table1* table() const { return m_table; }
    const std::vector<Ref<TableRowFrame>>& rows() const { return m_rows; }
    TableRowFrame* makeTableRowFrame(TableRow1* row);
    TableRowFrame* insertNewTableRowFrame(TableRow1* row, size_t index);
    // The style the rows' colours show: the record stored on the engine
    // table (changed in place) or a new default one; below four rows it is
    // answered as it is.
    wp::TableProperties calculatedTableProperties() const;
    // Row and column commands of the table overlay, styled from the
    // calculated properties. Engine rows are named by each row frame's own
    // engine row, so a table continued from an earlier page edits the rows
    // shown. NO (nothing changed) without rows or without room to delete.
    TableRowFrame* makeRowBasedOnTableProperties();
    bool DeleteRowBasedOnTableProperties();
    bool NewColumnBasedOnTableProperties();
    bool DeleteColumnBasedOnTableProperties();
    void updateColumnWidths()
    {
        for (const Ref<TableRowFrame>& row : m_rows)
            row->updateCellWidths();
    }
    void RemoveLastRow()
    {
        if (!m_rows.empty())
            m_rows.pop_back();
    }
    double availableWidth = 0;
    // A positioned table: laid at its place beside the flow, taking no
    // height in it; the flow's lines leave keepClear free.
    GraphicsRect keepClear;

private:
    TableFrame() = default;
    Table1* m_table = nullptr;
    std::vector<Ref<TableRowFrame>> m_rows;
};

// A footnote or endnote shown on a page: its text, frame and rectangle.
class FootnoteInfo final : public Object {
public:
    static Ref<FootnoteInfo> create(FootEndNote& note, uint32_t referenceOffset);
    FootEndNote* footnote = nullptr;
    // The reference's glyph in the main story.
    uint32_t glyphOffset = 0;
    // Points: the size of the text before the reference.
    double inlineFontSize = 0;
    RefPtr<MutableAttributedString> text;
    RefPtr<ParagraphFrame> frame;
    TextFrame* textFrame() const { return frame ? frame->textFrame() : nullptr; }
    GraphicsRect drawRect;

private:
    FootnoteInfo() = default;
};

// One section's record on one page.
class SectionInfo final : public Object {
public:
    static Ref<SectionInfo> initWithSection(Section1& section);
    Section1& section() const { return *m_section; }
    // Inches.
    double leftMargin() const;
    // The header or footer that serves that page (none for an empty slot);
    // slot gets which slot it is.
    HeaderFooter1* headerForPage(int64_t pageNumber, uint32_t pageInSection, int32_t* slot) const;
    HeaderFooter1* footerForPage(int64_t pageNumber, uint32_t pageInSection, int32_t* slot) const;

private:
    explicit SectionInfo(Ref<Section1> section) : m_section(std::move(section)) { }
    Ref<Section1> m_section;
};

class CoreTextPageInfo final : public Object {
public:
    static Ref<CoreTextPageInfo> initWithDocumentInfo(DocumentInfo& info);
    DocumentInfo& documentInfo() const { return *m_documentInfo; }

    int64_t pageIndex = 0;
    // The number page-number fields show: the containing page's when this
    // page lays out a shape's text shown on another page.
    int64_t pageNumber() const;
    // The page's number as its page-number fields show it, made as they
    // are laid out.
    RefPtr<MutableAttributedString> pageNumberAsMutableAttributedString;
    int64_t storedPageNumber() const { return m_pageNumber; }
    void setPageNumber(int64_t number) { m_pageNumber = number; }
    bool isSetup = false;
    bool pageFilledByLastAction = false;
    bool lastPage = false;
    bool markedForDeletion = false;
    bool endNotesPageOnly = false;
    // The section the page starts in, kept when its layout is released:
    // what a section's page count counts. Compared, never followed.
    const Section1* countedSection = nullptr;
    // Whether a page-count field of the page took the room of its stored
    // result, the count being unknown when the page was laid out.
    bool countRoomProvisional = false;
    // Inches.
    double footnoteHeight = 0;
    // The glyph where the page's main text starts (its first column's start,
    // or where it was asked to start).
    uint32_t startOffset = 0;

    ColumnContinuationObject& pageContinuationInfo() const { return *m_pageContinuationInfo; }
    void invalidatePageContinuationInfo()
    {
        m_pageContinuationInfo->reset();
        m_layoutReleased = false;
    }

    const std::vector<Ref<ColumnInfo>>& columnInfos() const { return m_columnInfos; }
    ColumnInfo* makeColumn();
    void RemoveColumn(ColumnInfo& column);
    HeaderFooterInfo* headerInfo() const { return m_headerInfo.get(); }
    HeaderFooterInfo* footerInfo() const { return m_footerInfo.get(); }
    void setHeaderInfo(RefPtr<HeaderFooterInfo> info) { m_headerInfo = std::move(info); }
    void setFooterInfo(RefPtr<HeaderFooterInfo> info) { m_footerInfo = std::move(info); }
    Ref<HeaderFooterInfo> makeHeaderFooterInfo() { return HeaderFooterInfo::initWithParent(this); }

    const std::vector<Ref<SectionInfo>>& sectionInfos() const { return m_sectionInfos; }
    void addSectionInfo(Ref<SectionInfo> info);
    void removeSection(SectionInfo& info);
    SectionInfo* mainSectionInfo() const { return m_sectionInfos.empty() ? nullptr : m_sectionInfos.front().get(); }
    SectionInfo* lastSectionInfo() const { return m_sectionInfos.empty() ? nullptr : m_sectionInfos.back().get(); }
    uint32_t countOfColumnsForSectionInfo(const SectionInfo& info) const;
    ColumnInfo* columnInfoAtIndex(uint32_t index, const SectionInfo& info) const;
    // Points.
    double maxColumnHeightForSectionInfo(const SectionInfo& info) const;

    // Geometry of the main section, inches. The paper size is read once
    // and kept until setNeedsLayout(true).
    double paperWidth() const;
    double paperHeight() const;
    // Whether the section's paper is larger than a page is laid out at
    // (200 inches a side, the largest PDF page): the page is then that.
    bool paperCut() const;
    bool isPaperWidthSetup() const { return m_cachedPaperWidth != 0; }
    bool isPaperHeightSetup() const { return m_cachedPaperHeight != 0; }
    // Printing fixes each page's height (inches; 0 reads the section
    // again); a height that is not finite and positive is not kept.
    void setFixedPaperHeight(double inches);
    double topMargin() const;
    double bottomMargin() const;
    double leftMargin() const;
    double rightMargin() const;
    double printableWidth() const;
    // Between the header and footer areas as laid out (the margins until
    // they are).
    double printableHeight() const;
    double availableHeightForMainTextLayout() const;
    double remainingHeightOnPage() const;
    // Inches: header from its distance to the top margin, footer from the
    // bottom margin to its distance above the paper's bottom edge.
    GraphicsRect headerRect() const;
    GraphicsRect footerRect() const;
    void resetHeaderFooterRects();
    // The body's top and bottom in points after the header and footer grew.
    double bodyTop = 0;
    double bodyBottom = 0;

    const std::vector<Ref<FootnoteInfo>>& footnotes() const { return m_footnotes; }
    const std::vector<Ref<FootnoteInfo>>& endnotes() const { return m_endnotes; }
    FootnoteInfo& findOrCreateFootnoteInfo(FootEndNote& note, uint32_t referenceOffset);
    FootnoteInfo& findOrCreateEndnoteInfo(FootEndNote& note);
    void addEndnoteInfo(Ref<FootnoteInfo> info) { m_endnotes.push_back(std::move(info)); }
    void removeEndnoteInfo(const FootnoteInfo& info);
    // Drops the footnotes whose reference lies at or after the offset.
    void removeFootnotesFrom(uint32_t offset);
    void removeEndNotes() { m_endnotes.clear(); }
    // Inches the page's footnotes need at its last section's column width.
    double CalculateFootnotesHeight();
    // Inches the first 1, 2, ... of the page's footnotes need, in the order
    // of their references.
    std::vector<double> footnoteRoomsInReferenceOrder();
    // Each footnote's frame, stacked in the footnote area.
    void makeFootnoteFrames();
    // Points: the bottom of the lowest column.
    double nextAvailableY() const;

    // The boxes the page's wrapping floating items took when the page was
    // last laid out (points, y down): the text of the next layout of the
    // page flows around them. A top-and-bottom item takes its band across
    // the frames it meets.
    struct WrapRoom {
        const FloatingItem* item = nullptr;
        // The item's own rectangle, and the room it keeps free.
        GraphicsRect rect;
        GraphicsRect box;
        bool band = false;
    };
    std::vector<WrapRoom> wrapRooms;
    // The rooms of the page's wrapping items as their records place them.
    std::vector<WrapRoom> wrapRoomsOfFloatingObjects() const;

    // The items met in the page's text, found or made by the engine
    // object's identity.
    const std::vector<Ref<FloatingItemInfo>>& floatingObjects() const { return m_floatingObjects; }
    const std::vector<Ref<InlineImageInfo>>& inlineItems() const { return m_inlineItems; }
    const std::vector<Ref<PageBreakInfo>>& pageBreaks() const { return m_pageBreaks; }
    const std::vector<Ref<ColumnBreakInfo>>& columnBreaks() const { return m_columnBreaks; }
    const std::vector<Ref<TrackChangeInfo>>& trackChanges() const { return m_trackChanges; }
    const std::vector<Ref<DocumentRange>>& spellingErrors() const { return m_spellingErrors; }
    // Kept in the floating-object order: header and footer items first,
    // then by ascending z-order, equal ones in the order met.
    FloatingItemInfo& findOrCreateFloatingItemInfo(FloatingItem& item);
    InlineImageInfo& findOrCreateInlineImageInfo(InlineItem& item);
    PageBreakInfo& findOrCreatePageBreakInfo(PageBreak& pageBreak);
    ColumnBreakInfo& findOrCreateColumnBreakInfo(ColumnBreak& columnBreak);
    // One record per review object; authors indexed through the layout
    // state's author table.
    void findOrCreateTrackChangeInfo(ReviewObjectBase& review, DocumentInfo& info);
    void addSpellingError(const DocumentRange& range) { m_spellingErrors.push_back(range.Clone()); }
    // The misspelling and the change the user picked, kept for drawing;
    // none draws no highlight.
    DocumentRange* selectedSpellError() const { return m_selectedSpellError.get(); }
    void setSelectedSpellError(RefPtr<DocumentRange> range) { m_selectedSpellError = std::move(range); }
    TrackChangeInfo* selectedTrackChange() const { return m_selectedTrackChange.get(); }
    void setSelectedTrackChange(RefPtr<TrackChangeInfo> change) { m_selectedTrackChange = std::move(change); }
    void RemoveFloatingItemFromList(const FloatingItemInfo& record);
    // The first record holding the old item takes the new one.
    void replaceFloatingObject(const FloatingItem* oldItem, FloatingItem* newItem);
    // Drops the changes whose first glyph lies in [start, end], both ends in.
    void deleteTrackChangesInRange(const DocumentRange& range);
    // Drops the misspellings either position lies in, and those between.
    void invalidateSpellErrorsFrom(const DocumentPosition& from, const DocumentPosition& to);
    void invalidateSpellingErrors() { m_spellingErrors.clear(); }

    // Hit tests (points, page space). Table walks go no deeper than
    // kMaxFrameWalkDepth.
    ColumnInfo* columnInfoFromPoint(GraphicsPoint point, bool findClosest) const;
    ColumnInfo* columnInfoFromDocumentOffset(uint32_t offset, bool favourStartOfLine) const;
    static ParagraphFrame* paragraphFrameFromPoint(GraphicsPoint point, const ColumnInfo& column, bool findClosest);
    ParagraphFrame* paragraphFrameFromPoint(GraphicsPoint point, bool findClosest) const;
    TableFrame* tableFrameFromDocumentPosition(const DocumentPosition& position, bool favourStartOfLine) const;
    static TableFrame* tableFrameFromDocumentPosition(
        const DocumentPosition& position, const ColumnInfo& column, bool favourStartOfLine);
    TableFrame* tableFrameFromTable(const Table1& table) const;
    // The innermost table frame whose rectangle holds the point.
    TableFrame* tableFrameFromPoint(GraphicsPoint point) const;
    InlineImageInfo* inlineImageInfoFromPoint(GraphicsPoint point) const;
    bool footOrEndNoteAtOffset(uint32_t offset) const;
    DocumentRange* spellErrorFromDocumentPosition(const DocumentPosition& position) const;
    TrackChangeInfo* trackChangeFromDocumentPosition(const DocumentPosition& position) const;
    static ParagraphFrame* firstParagraphFrameForColumnInfo(const ColumnInfo& column);
    static ParagraphFrame* lastParagraphFrameForColumnInfo(const ColumnInfo& column);

    // A length on the paper as the same share of the screen's width; the
    // length itself while the paper width is not positive.
    double proportionateScreenWidth(double length, double screenWidth) const;
    // The holes the page's wrapping floating items make in a text frame
    // occupying frame (points, page space), added to path in the frame's
    // y-up space: a wrap-around item its box inside the frame, turned by
    // its rotation; a top-and-bottom item a band across the frame.
    // excludeLastCutout is not consulted: every such item cuts.
    void addPathCutouts(GraphicsPath& path, const GraphicsRect& frame, bool excludeLastCutout) const;
    // Into [0, 6.28318530717958); a non-finite angle gives 0.
    static double NormalizeAngle(double angle);
    // a mirrored about b's horizontal centre line.
    static GraphicsRect GetTransformedRect(const GraphicsRect& a, const GraphicsRect& b)
    {
        return { a.x, b.y + b.height - a.y - a.height, a.width, a.height };
    }

    // NO once a frame of a column covers a glyph.
    bool isEmpty() const;
    DocumentPosition* startingDocumentPositionForInfo() const;
    DocumentPosition* endingDocumentPositionForInfo() const;
    // Drops the records for a new layout; forgetPaperSize also drops the
    // kept paper size (a fixed height stays otherwise).
    void setNeedsLayout(bool forgetPaperSize);
    // Drops the records of a page already printed while keeping where it
    // ends and how it ended: the pages after it are laid out from that,
    // without laying it out again, until the next setNeedsLayout.
    void releaseLayout();
    bool layoutReleased() const { return m_layoutReleased; }

private:
    explicit CoreTextPageInfo(DocumentInfo& info);
    Section1* mainSection() const;
    void forgetSectionPaperSize();
    DocumentInfo* m_documentInfo;
    int64_t m_pageNumber = 0;
    bool m_layoutReleased = false;
    mutable double m_cachedPaperWidth = 0;
    mutable double m_cachedPaperHeight = 0;
    bool m_fixedPaperHeight = false;
    Ref<ColumnContinuationObject> m_pageContinuationInfo = ColumnContinuationObject::object();
    std::vector<Ref<ColumnInfo>> m_columnInfos;
    std::vector<Ref<SectionInfo>> m_sectionInfos;
    RefPtr<HeaderFooterInfo> m_headerInfo;
    RefPtr<HeaderFooterInfo> m_footerInfo;
    std::vector<Ref<FootnoteInfo>> m_footnotes;
    std::vector<Ref<FootnoteInfo>> m_endnotes;
    std::vector<Ref<FloatingItemInfo>> m_floatingObjects;
    std::vector<Ref<InlineImageInfo>> m_inlineItems;
    std::vector<Ref<PageBreakInfo>> m_pageBreaks;
    std::vector<Ref<ColumnBreakInfo>> m_columnBreaks;
    std::vector<Ref<TrackChangeInfo>> m_trackChanges;
    std::vector<Ref<DocumentRange>> m_spellingErrors;
    RefPtr<DocumentRange> m_selectedSpellError;
    RefPtr<TrackChangeInfo> m_selectedTrackChange;
    // Which review objects have a record, so that a page of many changes
    // is not scanned once per change.
    // The review objects that have records: a tracked change by its kind and
    // range (the document makes a new object for it each time it is asked),
    // a comment by itself.
    using ReviewKey = std::tuple<int32_t, uintptr_t, uint32_t>;
    static ReviewKey KeyOfReview(const ReviewObjectBase& review);
    std::set<ReviewKey> m_trackChangeObjects;
};

} // namespace kelmo
