#pragma once

// Places one paragraph, or what is left of it, into what is left of a
// column: builds its text, fills the remaining rectangle with lines, and
// moves the rectangle, the position and the column's end past what fitted.

#include "App/Classes/PageLayout/DocumentInfo.h"

#include <cstdint>

namespace kelmo {

class DocumentTextFrameProperties;
class Paragraph1;

// A framed paragraph's or positioned table's place along one side of its
// anchor [start, end): 1 and 4 at the start (left, top, inside), 2 and 5 at
// the end (right, bottom, outside), 3 in the middle; any other alignment
// keeps the given place.
double FrameAligned(int32_t align, double start, double end, double size, double given);

class ParagraphLayoutHelper final {
public:
    // start advances past the glyphs placed; end is where the paragraph (or
    // the caller's limit) ends.
    ParagraphLayoutHelper(ColumnInfo& column, GraphicsRect& remainingRect, Paragraph1& paragraph, uint32_t& start,
        uint32_t end, DocumentInfo& info, CoreTextPageInfo& page, ColumnContinuationObject* continuation,
        uint32_t tableLevel, bool* encounteredPageBreak, bool* encounteredColumnBreak, bool isFirstParagraphInSection,
        bool isLastParagraphInSection);
    // Whether the column may take more after this paragraph.
    bool compute();

    bool shallContinue = true;
    bool fittedEntireRange = true;
    bool layoutOnlyFirstItemWithoutCutout = false;

    // The paragraph's space above and below its text (points).
    static double spaceBeforeParagraph(Paragraph1& paragraph);
    static double spaceAfterParagraph(Paragraph1& paragraph);
    // Line metrics of a placed frame (points).
    static double HeightOfLinesInFrame(const ParagraphFrame& frame);
    // Re-lays the frame in place over [start, end): YES when a glyph fitted;
    // start advances past them.
    static bool UpdateParagraphFrame(ParagraphFrame& frame, const GraphicsRect& rect, Paragraph1& paragraph,
        uint32_t& start, uint32_t end, DocumentInfo& info, CoreTextPageInfo& page, bool isLastParagraphInSection);

private:
    bool shouldRecogniseSpaceAboveDependingOnPolicy() const;
    // A framed paragraph, laid whole in its frame.
    bool computeFramed(const DocumentTextFrameProperties& frame);
    ColumnInfo& m_column;
    GraphicsRect& m_remaining;
    Paragraph1& m_paragraph;
    uint32_t& m_start;
    uint32_t m_end;
    DocumentInfo& m_info;
    CoreTextPageInfo& m_page;
    ColumnContinuationObject* m_continuation;
    uint32_t m_tableLevel;
    bool* m_pageBreak;
    bool* m_columnBreak;
    bool m_first;
    bool m_last;
};

} // namespace kelmo
