#pragma once

// Lazy pagination of a word-processing document: pages set up on demand,
// each filled section by section and column by column, headers and
// footers, tables row by row, balanced columns before a continuous
// section. Class operations only; the state is the DocumentInfo's.

#include "App/Classes/PageLayout/DocumentInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

class DocumentBase;
class GlyphRun;
class Table1;
class TextLine;

class DocumentLayoutHelper final {
public:
    // Columns a section may have, and the narrowest a column gets (points).
    static constexpr uint32_t kMaxColumnCount = 45;
    static constexpr double kMinimumColumnWidth = 18;
    // The height (inches) of a column that is not held to the page.
    static constexpr double kUnconstrainedColumnHeight = 10000.0;
    // 4294967295: no paragraph end (a paragraph-less position).
    static constexpr uint32_t kNoParagraphEnd = UINT32_MAX;
    // Nested tables deeper than this lay out as plain text of their cells.
    static constexpr uint32_t kMaxTableLevel = 32;

    static Ref<DocumentInfo> documentInfoFromDocument(DocumentBase& document, double pixelsPerLogicalUnit);
    // The page at index, laid out (every missing page before it first, in
    // order); none when the text does not reach it.
    static CoreTextPageInfo* ensurePageSetup(int64_t index, DocumentInfo& info);
    static CoreTextPageInfo* EnsurePagePositionSetup(int64_t index, DocumentInfo& info);
    // Where the next page starts (none at the end of the text).
    static DocumentPosition* layoutPage(CoreTextPageInfo& page, DocumentInfo& info);
    // One layout of the page with the wrap rooms it holds.
    static DocumentPosition* layoutPagePass(CoreTextPageInfo& page, DocumentInfo& info);
    static SectionInfo* addNextSectionInfoForPage(
        CoreTextPageInfo& page, DocumentInfo& info, ColumnContinuationObject& start);
    static ColumnInfo* addNextColumnForSection(
        SectionInfo& section, CoreTextPageInfo& page, DocumentInfo& info, double& nextY);
    static ColumnInfo* AddColumnInfo(uint32_t index, SectionInfo& section, CoreTextPageInfo& page, DocumentInfo& info,
        double& nextY, uint32_t lastColumnIndex);
    // Column widths of n columns with that spacing across a printable
    // width (points): n below 1 counts as 1, n is capped, no width is
    // below the minimum.
    static double ColumnWidth(double printableWidth, uint32_t count, double spacing);
    // The width in points of one character of the section's grid of lines
    // and characters: the first paragraph style's size plus the grid's
    // spacing; 0 without such a grid.
    static double CharacterGridPitch(const Section1& section);
    static bool IsFirstPage(const CoreTextPageInfo& page) { return page.pageIndex == 0; }
    static int64_t pageCountForInfo(const DocumentInfo& info) { return info.pageCount(); }
    static bool anyDocumentLeftToLayout(const DocumentInfo& info, const DocumentPosition* position);
    // The number of pages the text fills: the pages not yet laid out are
    // laid out to the end and their layouts released (drawing lays a
    // released page out again), so a count asked for on page 1 keeps one
    // page's layout alive; no work once the last page is laid out.
    static int64_t documentPageCount(DocumentInfo& info);
    // The count once the last page is laid out, else -1; no layout.
    static int64_t knownPageCount(const DocumentInfo& info);
    // Lays the page out again when a page-count field took a room laid out
    // before the count was known (the count is found first), so that the
    // count drawn fits its room; answers the page.
    static CoreTextPageInfo* ensurePageCountRoom(int64_t index, DocumentInfo& info);
    // The pages of the run of pages that start in the same section as the
    // page at index (0 without that page), after documentPageCount.
    static int64_t sectionPageCount(int64_t index, DocumentInfo& info);
    // The digits a page-number or page-count field draws on its page. Unless
    // countNow, a count not yet known is not laid out for: the last count
    // found shows, else the field's stored result (an editor's pages are
    // drawn after every edit, which would lay out the rest each time).
    static std::u16string pageFieldText(const PageNumberReference& field, DocumentInfo* info, bool countNow = true);

    // Fills one column from the start record; see ColumnLayoutResult.
    static int32_t layoutColumn(ColumnInfo& column, uint32_t tableLevel, ColumnContinuationObject& start,
        const DocumentPosition* end, DocumentInfo& info, CoreTextPageInfo& page, ColumnContinuationObject* out,
        double* usedHeight);
    // The glyph after the paragraph that holds the position, or
    // kNoParagraphEnd.
    static uint32_t offsetOfNextParagraphEnd(const DocumentPosition& position);
    // After typing (delta glyphs inserted, negative removed) at the
    // position: the paragraph frame holding it laid out again in place.
    // NO when it kept its extent and its lines' places (the caller then
    // shifts the offsets after it), YES when the pages must be laid out
    // again.
    static bool relayoutColumnAtDocumentPosition(
        const DocumentPosition& position, CoreTextPageInfo& page, int32_t delta, DocumentInfo& info);

    static HeaderFooterInfo* headerForPage(CoreTextPageInfo& page, DocumentInfo& info);
    static HeaderFooterInfo* footerForPage(CoreTextPageInfo& page, DocumentInfo& info);
    static void layoutHeadersAndFooters(CoreTextPageInfo& page, DocumentInfo& info, double& nextY);
    static CoreTextPageInfo* previousPageInfo(const CoreTextPageInfo& page, DocumentInfo& info);

    // Footnotes and endnotes (points unless said).
    static GraphicsRect footnoteRectForPage(const CoreTextPageInfo& page);
    static double lastSectionColumnWidthForPage(const CoreTextPageInfo& page);
    static double frameHeightForFootnoteInfo(
        FootnoteInfo& note, DocumentInfo& info, const GraphicsRect& rect, CoreTextPageInfo& page);
    static void frameForFootnoteInfo(
        FootnoteInfo& note, DocumentInfo& info, const GraphicsRect& rect, CoreTextPageInfo& page);
    // Lays the page out again with room reserved for its footnotes: the
    // room of the fewest notes, in reference order, that holds the notes of
    // the text then fitting. Answers where the next page starts.
    static DocumentPosition* PerformLayoutIterationForCorrectFootnotePlacement(
        CoreTextPageInfo& page, DocumentInfo& info, DocumentPosition* nextStart);
    // The endnotes from the first index on, 20 points below the page's text
    // and on endnote-only pages after it; answers how many were placed.
    static int32_t LayoutEndNotesFromPage(CoreTextPageInfo& page, DocumentInfo& info, int32_t firstEndnote);
    static void possibleCleanUpEndNotes(CoreTextPageInfo& page);
    // The records of the items the page's frames hold: floating items
    // (with the origin of the area their paragraph was laid out in),
    // inline pictures, breaks, and the review objects of its body text.
    static void addItemRecordsForPage(CoreTextPageInfo& page, DocumentInfo& info);

    // Lays the section's columns out again so that they end level; the
    // height they then take (points), 0 when they cannot be balanced.
    static double RedistributeLinesAcrossColumns(SectionInfo& section, CoreTextPageInfo& page, DocumentInfo& info,
        const ColumnContinuationObject& start, double nextY);

    // Line geometry and hit testing over a page's body frames (points, y
    // down). At a boundary between two lines an offset belongs to the
    // later line when the start of a line is favoured, else the earlier.
    static constexpr int64_t kNotFound = INT64_MAX;
    // The body's paragraph frames in layout order, table cells included.
    static std::vector<ParagraphFrame*> paragraphFramesOfPage(const CoreTextPageInfo& page);
    // The paragraph frames of a column as laid, those of its table cells
    // too, cells nested deeper than maxDepth left out.
    static void collectParagraphFrames(const ColumnInfo& column, std::vector<ParagraphFrame*>& out, uint32_t maxDepth);
    static ParagraphFrame* paragraphFrameFromDocumentPosition(
        const DocumentPosition& position, const CoreTextPageInfo& page, bool favourStartOfLine);
    // The frame holding the point, else (findClosest) the nearest.
    static ParagraphFrame* paragraphFrameFromPoint(GraphicsPoint point, const CoreTextPageInfo& page, bool findClosest);
    static int64_t lineIndexAtDocumentPosition(
        const DocumentPosition& position, const CoreTextPageInfo& page, bool favourStartOfLine);
    static TextLine* lineAtDocumentPosition(const DocumentPosition& position, const CoreTextPageInfo& page,
        bool favourStartOfLine, uint32_t* frameStart = nullptr);
    static GlyphRun* runAtDocumentPosition(
        const DocumentPosition& position, const CoreTextPageInfo& page, bool favourStartOfLine);
    static double glyphHeightAtDocumentPosition(
        const DocumentPosition& position, const CoreTextPageInfo& page, bool favourStartOfLine);
    static double glyphDescentHeightAtDocumentPosition(
        const DocumentPosition& position, const CoreTextPageInfo& page, bool favourStartOfLine);
    static double descentOfLineAtDocumentPosition(
        const DocumentPosition& position, const CoreTextPageInfo& page, bool favourStartOfLine);
    static double lineHeightAtDocumentPosition(
        const DocumentPosition& position, const CoreTextPageInfo& page, bool favourStartOfLine);
    static double lineHeightInFrame(const ParagraphFrame& frame, uint32_t lineIndex);
    // The index of the offset's line in the frame, or kNotFound.
    static int64_t lineIndexInFrame(const ParagraphFrame& frame, uint32_t offset, bool favourStartOfLine);
    static double heightOfLastLineInFrame(const ParagraphFrame* frame);
    static GraphicsRect rectOfLineInFrame(const ParagraphFrame& frame, uint32_t lineIndex);
    // (-1, -1) when the page holds no line for the position.
    static GraphicsPoint pointFromDocumentPosition(const DocumentPosition& position, const CoreTextPageInfo& page,
        bool favourStartOfLine, bool bottomOfLine = false);
    // 0 when no paragraph frame is near; startOfLine is set when the
    // offset is its line's start.
    static uint32_t documentOffsetFromPoint(GraphicsPoint point, const CoreTextPageInfo& page, bool* startOfLine);
    static bool RangeContainsParagraphEndMarker(int32_t offset, const DocumentPosition& position);
    static void updateDocumentPosition(
        DocumentPosition& position, GraphicsPoint point, const CoreTextPageInfo& page, bool* startOfLine);
    static void updateDocumentPositionTableLevel(DocumentPosition& position);
    static bool isLineEmptyAtDocumentPosition(const DocumentPosition& position, DocumentInfo& info, bool favour);
    static bool isAtEndOfLine(const DocumentPosition& position, DocumentInfo& info, bool favour);

    // Line navigation: the caret's point probed 2 points at a time above or
    // below it until the text under the probe lies on another line, across
    // pages (laid out as needed).
    static TextLine* nextLineFromDocumentPosition(
        DocumentPosition& position, bool down, DocumentInfo& info, GraphicsPoint* lineOrigin, uint32_t* frameStart);
    static void moveDocumentPositionByOneLine(DocumentPosition& position, double x, bool down, DocumentInfo& info);
    static void moveDocumentPosition(DocumentPosition& position, int32_t lines, double x, DocumentInfo& info);
    static void moveDocumentPositionToStartOfLine(DocumentPosition& position, DocumentInfo& info);
    static void moveDocumentPositionToEndOfLine(DocumentPosition& position, DocumentInfo& info);
    static bool isPositionAtEndOfLine(const DocumentPosition& position, DocumentInfo& info);
};

} // namespace kelmo
