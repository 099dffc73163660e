#pragma once

// The word-processing document's modifier: it mirrors a floating object's
// edits into the document's DOCX backing. The DOCX reader/writer's
// DOCXDocumentModifier implements it over the package; a document without a
// modifier has nothing to mirror into.
//
// Each operation takes the backing element of the paragraph that holds the
// object (DocumentObject1::m_pDOCXDocumentObject_), the object's offset
// inside that paragraph and the new values, rewrites the object's drawing in
// place and answers whether it found the drawing and wrote the change. An
// element of another backing is not found. Colours are engine RGBA.

#include "Engine/DocumentBase/ParagraphFieldWrite.h"
#include "Engine/OfficeDocument/OfficeDocumentModifier.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelmo {

class ParagraphStyleBase;

class CharacterStyle;
class String;
class TabInfo;

// A drawing's outline, arrowheads and fill as written into a group member
// (colours engine RGBA, widths in points); what differs from the look
// before is written.
struct DrawingMemberLook {
    bool hasLine = false;
    uint32_t lineColor = 0x000000FF;
    double thickness = 0;
    int dashStyle = 0;
    double lineOpacity = 1;
    // A line: its arrowheads are written too.
    bool isLine = false;
    int startArrow = 0;
    double startLength = 0;
    double startWidth = 0;
    int endArrow = 0;
    double endLength = 0;
    double endWidth = 0;
    // A fill of its own: its kind, colour and opacity are written too.
    bool hasFill = false;
    int fillType = 0;
    uint32_t fillColor = 0xFFFFFF00;
    double fillOpacity = 1;
    bool operator==(const DrawingMemberLook&) const = default;
};

class DocumentModifier : public OfficeDocumentModifier {
public:
    // False when there is no backing behind the modifier: edits are then
    // not mirrored at all.
    virtual bool HasBacking() const = 0;

    // Radians.
    virtual bool SetFloatingItemRotation(Object* element, uint32_t offset, double angle) = 0;
    virtual bool SetFloatingItemFlipX(Object* element, uint32_t offset, bool flag) = 0;
    virtual bool SetFloatingItemFlipY(Object* element, uint32_t offset, bool flag) = 0;
    // Thickness in points, dash style 0-4, opacity 0 to 1.
    virtual bool SetFloatingItemBorder(
        Object* element, uint32_t offset, uint32_t color, double thickness, int dashStyle, double opacity)
        = 0;
    virtual bool RemoveFloatingItemBorder(Object* element, uint32_t offset) = 0;
    virtual bool SetFloatingItemOpacity(Object* element, uint32_t offset, double opacity) = 0;
    // Fill type 0 none, 1 solid (colour and opacity used), others keep the
    // drawing's fill.
    virtual bool SetFloatingItemFillType(Object* element, uint32_t offset, int type, uint32_t color, double opacity)
        = 0;
    virtual bool SetFloatingItemFillColor(Object* element, uint32_t offset, uint32_t color) = 0;
    virtual bool SetFloatingItemArrows(Object* element, uint32_t offset, int startStyle, double startLength,
        double startWidth, int endStyle, double endLength, double endWidth)
        = 0;
    // The engine connector type; an unknown type writes nothing.
    virtual bool SetFloatingLineConnectorType(Object* element, uint32_t offset, int type) = 0;
    // 0 to 1.
    virtual bool SetFloatingLineConnectionPoint(Object* element, uint32_t offset, double value) = 0;
    virtual bool SetFloatingRectangleRoundedCorners(Object* element, uint32_t offset, bool flag, double ratio) = 0;
    virtual bool SetFloatingTriangleApexRatio(Object* element, uint32_t offset, double ratio) = 0;
    // A triangle just added, made right-angled (a backing whose new
    // triangles are isosceles); false when nothing changed.
    virtual bool SetFloatingTriangleRight(Object*, uint32_t) { return false; }
    // Text anchor 0-5.
    virtual bool SetFloatingShapeTextAlignment(Object* element, uint32_t offset, int alignment) = 0;
    // Replaces the text of the drawing's text box (kept alive by the backing).
    virtual bool SetFloatingShapeText(Object* element, uint32_t offset, Object* textDocument) = 0;
    // The same for a member of the drawing's group: path holds its index
    // among its group's members at each level, outermost first.
    virtual bool SetFloatingGroupMemberText(Object*, uint32_t, const std::vector<uint32_t>&, Object*) { return false; }
    virtual bool SetFloatingGroupMemberTextAlignment(Object*, uint32_t, const std::vector<uint32_t>&, int)
    {
        return false;
    }
    // A member's outline, arrowheads and fill: each part of look that
    // differs from before.
    virtual bool SetFloatingGroupMemberLook(
        Object*, uint32_t, const std::vector<uint32_t>&, const DrawingMemberLook& /*before*/, const DrawingMemberLook&)
    {
        return false;
    }
    // Marks a rectangle as a text box, or as a plain shape.
    virtual bool SetFloatingRectangleTextBox(Object* element, uint32_t offset, bool flag) = 0;
    // A preset shape's adjust values in the preset's own order and units;
    // false where the backing keeps none.
    virtual bool SetFloatingShapeAdjustValues(
        Object* /*element*/, uint32_t /*offset*/, const std::vector<int32_t>& /*values*/)
    {
        return false;
    }

    // Right to left. A section by the paragraph element from which its
    // section properties are searched; a paragraph by its element; a table
    // by its element; text by its paragraph element and the glyph range
    // [start, end) inside it.
    virtual bool SetSectionRTL(Object* element, bool value) = 0;
    virtual bool SetParagraphRTL(Object* element, bool value) = 0;
    virtual bool SetTableRTL(Object* element, bool value) = 0;
    virtual bool SetParagraphTextRTL(Object* element, uint32_t start, uint32_t end, bool value) = 0;

    // The paragraph's tab stops (the set's own list, clear markers
    // included); false where the backing has no writer for them.
    virtual bool SetParagraphTabStops(Object* element, const TabInfo* tabs)
    {
        (void)element;
        (void)tabs;
        return false;
    }

    // ---- Paragraph formatting ----
    // The paragraph's properties: with replace false the fields style
    // specifies are merged in; with replace true its own properties become
    // style's (none: dropped). False where the backing has no writer.
    virtual bool SetParagraphStyle(Object* element, const ParagraphStyleBase* style, bool replace)
    {
        (void)element;
        (void)style;
        (void)replace;
        return false;
    }

    // ---- Text edits ----
    // Each takes the paragraph element and glyph offsets inside it; false
    // where nothing was written. Inserts text at the offset.
    virtual bool InsertParagraphText(Object* element, uint32_t offset, std::u16string_view text)
    {
        (void)element;
        (void)offset;
        (void)text;
        return false;
    }
    // The same by the current author (none: no author); answers the
    // backing's run content that holds the text (shared), or none. Here
    // InsertParagraphText.
    virtual RefPtr<Object> InsertText_(Object* element, uint32_t offset, std::u16string_view text, const String* author)
    {
        (void)author;
        InsertParagraphText(element, offset, text);
        return nullptr;
    }
    // The backing's run that holds a run content InsertText_ or
    // GetRunContentAt answered (shared); none where there is none. Here
    // none.
    virtual RefPtr<Object> GetRunOfRunContent(Object* runContent)
    {
        (void)runContent;
        return nullptr;
    }
    // Whether the glyphs at the two offsets of the paragraph element stand
    // in one backing run. Here false.
    virtual bool SameRunAt(Object* element, uint32_t first, uint32_t second)
    {
        (void)element;
        (void)first;
        (void)second;
        return false;
    }
    // The backing's run content holding the glyph at the offset of the
    // paragraph element, as it stands now (shared); none where there is
    // none. Here none.
    virtual RefPtr<Object> GetRunContentAt(Object* element, uint32_t offset)
    {
        (void)element;
        (void)offset;
        return nullptr;
    }
    // Deletes count glyphs from an offset in the first element (a
    // paragraph or table) through an offset in the last.
    virtual bool DeleteContent(Object* first, uint32_t firstOffset, Object* last, uint32_t lastOffset, uint32_t count)
    {
        (void)first;
        (void)firstOffset;
        (void)last;
        (void)lastOffset;
        (void)count;
        return false;
    }
    // Wraps the paragraph's glyphs [offset, offset + length) in a deletion
    // revision of the record by the author.
    virtual bool TrackDeleteContentChange(
        Object* element, uint32_t offset, uint32_t length, Object* deleteInfo, const String* author)
    {
        (void)element;
        (void)offset;
        (void)length;
        (void)deleteInfo;
        (void)author;
        return false;
    }
    // The paragraph element's length in glyph units; 0 for an element the
    // backing does not know.
    virtual uint32_t GetParagraphGlyphLength(Object* element)
    {
        (void)element;
        return 0;
    }
    // Splits the paragraph at the offset; answers the new paragraph element
    // that follows (shared), or none.
    virtual RefPtr<Object> CreateParagraph(Object* element, uint32_t offset)
    {
        (void)element;
        (void)offset;
        return nullptr;
    }
    // The style over length glyphs from an offset in the start paragraph
    // to an offset in the end paragraph (either may be null).
    virtual bool ModifyCharacterStyle(Object* startElement, uint32_t startOffset, Object* endElement,
        uint32_t endOffset, uint32_t length, const CharacterStyle* style, bool writeAll)
    {
        (void)startElement;
        (void)startOffset;
        (void)endElement;
        (void)endOffset;
        (void)length;
        (void)style;
        (void)writeAll;
        return false;
    }
    // Reverts the tracked-deletion mark-up holding the run (its low-level
    // run and first content element when known) over the glyph range.
    virtual bool RejectTrackDeleteContentChange(
        Object* element, Object* run, Object* runContent, uint32_t offset, uint32_t length)
    {
        (void)element;
        (void)run;
        (void)runContent;
        (void)offset;
        (void)length;
        return false;
    }
    // Marks the text as a tracked insertion with the revision record.
    virtual bool TrackInsertTextChange(Object* element, uint32_t offset, uint32_t length, Object* insertInfo)
    {
        (void)element;
        (void)offset;
        (void)length;
        (void)insertInfo;
        return false;
    }

    // ---- Review ----
    // (The settings' track-revisions switch is the base's
    // EnableTrackChanges.)
    // Removes the tracked-deleted run content (its run and content element
    // when known) from the paragraph.
    virtual bool AcceptTrackDeleteContentChange(Object* element, Object* run, Object* runContent)
    {
        return (void)element, (void)run, (void)runContent, false;
    }
    // The same with the deleted content's place: its glyph offset in the
    // paragraph (deleted text takes none) and its length in characters,
    // for a backing that finds the content by place when no link is known.
    virtual bool AcceptTrackDeleteContentChangeAt(
        Object* element, Object* run, Object* runContent, uint32_t offset, uint32_t length)
    {
        return (void)offset, (void)length, AcceptTrackDeleteContentChange(element, run, runContent);
    }
    // Unwraps (accept) or removes with its runs (reject) the insertion
    // revision over the paragraph's glyphs [offset, offset + length).
    virtual bool AcceptTrackInsertTextChange(Object* element, uint32_t offset, uint32_t length, Object* insertInfo)
    {
        return (void)element, (void)offset, (void)length, (void)insertInfo, false;
    }
    // The paragraph mark's own tracked insertion or deletion goes from
    // the paragraph element; the mark stays.
    virtual bool ClearParagraphMarkRevisions(Object* element) { return (void)element, false; }
    // Puts a paragraph mark's insertion and deletion records back (either
    // may be null), each under its author.
    virtual bool RestoreParagraphMarkRevisions(
        Object* element, Object* insertInfo, const String* insertAuthor, Object* deleteInfo, const String* deleteAuthor)
    {
        return (void)element, (void)insertInfo, (void)insertAuthor, (void)deleteInfo, (void)deleteAuthor, false;
    }
    virtual bool RejectTrackInsertTextChange(Object* element, uint32_t offset, uint32_t length, Object* insertInfo)
    {
        return (void)element, (void)offset, (void)length, (void)insertInfo, false;
    }
    // A copy of the paragraph element's content when it holds moved text
    // or a move's range marks (the model keeps no move of its own), for
    // RestoreParagraphContent; none otherwise.
    virtual RefPtr<Object> CopyParagraphMoves(Object* element) { return (void)element, nullptr; }
    // The marks of move ranges go from a paragraph element that holds no
    // moved text any more.
    virtual bool ClearMoveRanges(Object* element) { return (void)element, false; }
    // The paragraph element's content replaced by a copy of such a copy.
    virtual bool RestoreParagraphContent(Object* element, Object* copy) { return (void)element, (void)copy, false; }
    // The comment (a CommentX, its range, author, time and text) added to
    // the package; its text replaced (none: empty).
    virtual bool AddComment(Object* comment) { return (void)comment, false; }
    virtual bool SetCommentText(Object* comment, const String* text) { return (void)comment, (void)text, false; }
    // The comment (a CommentX) gone with its entry and range marks, after
    // the model deleted its reference mark.
    virtual bool DeleteComment(Object* comment) { return (void)comment, false; }

    // ---- Mirror calls of sections, lists, fields and notes ----
    // Hands the package a box that points at one of its elements (a
    // section's paragraph), to re-point when the element is replaced;
    // nothing where there is no package.
    virtual void RegisterObject(Object* box) { (void)box; }

    // ---- Formatting and structure edits ----
    // Paragraphs from first through last (or to last, without it unless
    // includeLast; none: first alone) take the fields in order.
    virtual bool WriteParagraphFields(Object* first, Object* last, bool includeLast, const ParagraphFieldWrites& writes)
    {
        return (void)first, (void)last, (void)includeLast, (void)writes, false;
    }
    // The paragraph's named style by the style's id ("w:pStyle").
    virtual bool SetParagraphNamedStyle(Object* element, const String* styleId)
    {
        return (void)element, (void)styleId, false;
    }
    // The paragraph mark's character style.
    virtual bool SetParagraphInitialCharacterStyle(Object* element, const CharacterStyle* style, bool replace)
    {
        return (void)element, (void)style, (void)replace, false;
    }
    // The column count of the sections of the paragraphs (as above).
    virtual bool SetSectionColumns(Object* first, Object* last, bool includeLast, uint32_t count)
    {
        return (void)first, (void)last, (void)includeLast, (void)count, false;
    }
    // A section break of the type's WordprocessingML name at the offset of
    // the element; answers the new paragraph element (shared), or none.
    virtual RefPtr<Object> AddSectionBreak(Object* element, uint32_t offset, const char* type)
    {
        return (void)element, (void)offset, (void)type, nullptr;
    }
    // Removes the section properties the paragraph element carries.
    virtual bool DeleteSectionBreak(Object* element) { return (void)element, false; }
    // Moves count glyphs from an offset of the source paragraph element to
    // an offset of the destination (counted before the move): a floating
    // item's anchor that moves.
    virtual bool MoveContent(
        Object* source, uint32_t sourceOffset, Object* destination, uint32_t destinationOffset, uint32_t count)
    {
        return (void)source, (void)sourceOffset, (void)destination, (void)destinationOffset, (void)count, false;
    }
    // "w:br" of type page or column at the offset.
    virtual bool AddPageBreak(Object* element, uint32_t offset) { return (void)element, (void)offset, false; }
    virtual bool AddColumnBreak(Object* element, uint32_t offset) { return (void)element, (void)offset, false; }
    // A note reference at the offset with a note part entry of the text.
    virtual bool AddFootnote(Object* element, uint32_t offset, std::u16string_view text)
    {
        return (void)element, (void)offset, (void)text, false;
    }
    virtual bool AddEndnote(Object* element, uint32_t offset, std::u16string_view text)
    {
        return (void)element, (void)offset, (void)text, false;
    }
    // Either of those; answers the new entry's element (shared), and its
    // paragraphs' elements in order in paragraphs, so that the note's
    // content edits it in place. None where the backing does not say.
    virtual RefPtr<Object> AddNote(Object* element, uint32_t offset, std::u16string_view text, bool endnote,
        std::vector<RefPtr<Object>>& paragraphs)
    {
        paragraphs.clear();
        if (endnote)
            AddEndnote(element, offset, text);
        else
            AddFootnote(element, offset, text);
        return nullptr;
    }
    // "w:bookmarkStart" (id and name) and "w:bookmarkEnd" (id) at the
    // offsets of the two paragraph elements; removal by the bookmark's id.
    virtual bool InsertBookmark(
        Object* bookmark, Object* startElement, uint32_t startOffset, Object* endElement, uint32_t endOffset)
    {
        return (void)bookmark, (void)startElement, (void)startOffset, (void)endElement, (void)endOffset, false;
    }
    virtual bool DeleteBookmark(Object* bookmark) { return (void)bookmark, false; }

    // ---- Tables ----
    // A table by its element (DocumentObject1::m_pDOCXDocumentObject_), its
    // rows and cells by index; widths in twips (fraction: 0.25 is a
    // quarter), heights in inches, colours engine RGBA. The inserts answer
    // the new row or cell element (shared), or none; the others whether
    // they wrote the change. None or false where the backing has no writer.
    // A new table of rows x columns at the glyph offset of the paragraph
    // element (split there when inside it); answers the table's element.
    virtual RefPtr<Object> InsertTable(Object* paragraph, uint32_t offset, uint32_t columns, uint32_t rows)
    {
        (void)paragraph, (void)offset, (void)columns, (void)rows;
        return nullptr;
    }
    virtual bool DeleteTable(Object* table) { return (void)table, false; }
    // What a new table's model nodes bind to: its rows and the paragraph
    // that follows it (none when something else does); a row's cells with
    // the first paragraph of each.
    struct TableElements {
        std::vector<RefPtr<Object>> rows;
        RefPtr<Object> following;
    };
    struct CellElements {
        RefPtr<Object> cell;
        RefPtr<Object> paragraph;
    };
    virtual TableElements GetTableElements(Object* table)
    {
        (void)table;
        return {};
    }
    virtual std::vector<CellElements> GetTableRowCells(Object* row)
    {
        (void)row;
        return {};
    }
    virtual RefPtr<Object> InsertTableRow(Object* table, uint32_t row, uint32_t cellCount)
    {
        (void)table, (void)row, (void)cellCount;
        return nullptr;
    }
    virtual bool DeleteTableRow(Object* table, uint32_t row) { return (void)table, (void)row, false; }
    virtual RefPtr<Object> InsertTableCell(Object* table, uint32_t row, uint32_t cell)
    {
        (void)table, (void)row, (void)cell;
        return nullptr;
    }
    virtual bool DeleteTableCell(Object* table, uint32_t row, uint32_t cell)
    {
        return (void)table, (void)row, (void)cell, false;
    }
    virtual bool SetTableGridCol(Object* table, uint32_t col, int32_t twips)
    {
        return (void)table, (void)col, (void)twips, false;
    }
    virtual bool InsertTableGridCol(Object* table, uint32_t col, int32_t twips)
    {
        return (void)table, (void)col, (void)twips, false;
    }
    virtual bool DeleteTableGridCol(Object* table, uint32_t col) { return (void)table, (void)col, false; }
    virtual bool SetTableCellWidth(
        Object* table, uint32_t row, uint32_t cell, bool specified, bool isPercentage, int32_t twips, double fraction)
    {
        return (void)table, (void)row, (void)cell, (void)specified, (void)isPercentage, (void)twips, (void)fraction,
               false;
    }
    virtual bool SetTableCellColSpan(Object* table, uint32_t row, uint32_t cell, uint32_t span)
    {
        return (void)table, (void)row, (void)cell, (void)span, false;
    }
    virtual bool SetTableRowHeight(Object* table, uint32_t row, bool specified, double inches, bool exact)
    {
        return (void)table, (void)row, (void)specified, (void)inches, (void)exact, false;
    }
    virtual bool SetTableRowHeader(Object* table, uint32_t row, bool on)
    {
        return (void)table, (void)row, (void)on, false;
    }
    virtual bool SetTableCellBackgroundShading(Object* table, uint32_t row, uint32_t cell, uint32_t foreground,
        uint32_t background, bool foregroundAuto, bool backgroundAuto, int32_t type)
    {
        return (void)table, (void)row, (void)cell, (void)foreground, (void)background, (void)foregroundAuto,
               (void)backgroundAuto, (void)type, false;
    }
    virtual bool ClearTableCellBackgroundShading(Object* table, uint32_t row, uint32_t cell)
    {
        return (void)table, (void)row, (void)cell, false;
    }
    // ---- end of tables ----

    // ---- Pictures, shapes and floating placement ----
    // Each takes the paragraph element and the item's glyph offset inside
    // it. Lengths are inches; fractions are 0 to 1 of what relativeTo names
    // (the item's placement codes); false where nothing was written.
    virtual bool SetFloatingItemAnchorHorizontalAlignment(
        Object* element, uint32_t offset, int alignment, int relativeTo)
    {
        return (void)element, (void)offset, (void)alignment, (void)relativeTo, false;
    }
    virtual bool SetFloatingItemAnchorVerticalAlignment(Object* element, uint32_t offset, int alignment, int relativeTo)
    {
        return (void)element, (void)offset, (void)alignment, (void)relativeTo, false;
    }
    virtual bool SetFloatingItemAnchorAbsoluteLeft(Object* element, uint32_t offset, double inches, int relativeTo)
    {
        return (void)element, (void)offset, (void)inches, (void)relativeTo, false;
    }
    virtual bool SetFloatingItemAnchorAbsoluteTop(Object* element, uint32_t offset, double inches, int relativeTo)
    {
        return (void)element, (void)offset, (void)inches, (void)relativeTo, false;
    }
    // inches is the absolute fallback written beside the percentage.
    virtual bool SetFloatingItemAnchorPercentageLeft(
        Object* element, uint32_t offset, double fraction, int relativeTo, double inches)
    {
        return (void)element, (void)offset, (void)fraction, (void)relativeTo, (void)inches, false;
    }
    virtual bool SetFloatingItemAnchorPercentageTop(
        Object* element, uint32_t offset, double fraction, int relativeTo, double inches)
    {
        return (void)element, (void)offset, (void)fraction, (void)relativeTo, (void)inches, false;
    }
    virtual bool SetFloatingItemAnchorAbsoluteWidth(Object* element, uint32_t offset, double inches)
    {
        return (void)element, (void)offset, (void)inches, false;
    }
    virtual bool SetFloatingItemAnchorAbsoluteHeight(Object* element, uint32_t offset, double inches)
    {
        return (void)element, (void)offset, (void)inches, false;
    }
    virtual bool SetFloatingItemAnchorPercentageWidth(
        Object* element, uint32_t offset, double fraction, int relativeTo, double inches)
    {
        return (void)element, (void)offset, (void)fraction, (void)relativeTo, (void)inches, false;
    }
    virtual bool SetFloatingItemAnchorPercentageHeight(
        Object* element, uint32_t offset, double fraction, int relativeTo, double inches)
    {
        return (void)element, (void)offset, (void)fraction, (void)relativeTo, (void)inches, false;
    }
    // The item's wrap code and wrap-text code; the backing names them.
    virtual bool SetFloatingItemWrapType(Object* element, uint32_t offset, int wrapType, int wrapText)
    {
        return (void)element, (void)offset, (void)wrapType, (void)wrapText, false;
    }
    virtual bool SetFloatingItemBelowText(Object* element, uint32_t offset, bool belowText)
    {
        return (void)element, (void)offset, (void)belowText, false;
    }
    virtual bool SetFloatingItemZOrder(Object* element, uint32_t offset, uint32_t order, bool belowText)
    {
        return (void)element, (void)offset, (void)order, (void)belowText, false;
    }
    virtual bool DeleteFloatingItem(Object* element, uint32_t offset) { return (void)element, (void)offset, false; }
    // A new inline picture (an ImageAttributes1) at the offset.
    virtual bool InsertImage(Object* element, uint32_t offset, Object* picture)
    {
        return (void)element, (void)offset, (void)picture, false;
    }
    virtual bool AddFloatingImage(Object* element, uint32_t offset, double left, double top, Object* picture)
    {
        return (void)element, (void)offset, (void)left, (void)top, (void)picture, false;
    }
    // A new inline chart (a KelmoChartBase built in code) of width by
    // height inches at the offset, with its chart part.
    virtual bool InsertChart(Object* element, uint32_t offset, Object* chart, double width, double height)
    {
        return (void)element, (void)offset, (void)chart, (void)width, (void)height, false;
    }
    virtual bool SetImageWidth(Object* element, uint32_t offset, double inches)
    {
        return (void)element, (void)offset, (void)inches, false;
    }
    virtual bool SetImageHeight(Object* element, uint32_t offset, double inches)
    {
        return (void)element, (void)offset, (void)inches, false;
    }
    // A new shape of the shape chooser's type number (3 line ... 52 picture
    // frame; 10 and 15 name none), inline or floating at (left, top).
    virtual bool AddShape(Object* element, uint32_t offset, int shapeType, bool isInline, double left, double top,
        double width, double height)
    {
        return (void)element, (void)offset, (void)shapeType, (void)isInline, (void)left, (void)top, (void)width,
               (void)height, false;
    }
    // ---- end of pictures and shapes ----

protected:
    DocumentModifier() = default;
};

} // namespace kelmo
