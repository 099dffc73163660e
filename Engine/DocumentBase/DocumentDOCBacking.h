#pragma once

// What the word-processing model hands its DOC backing (DocumentBase::
// m_pDOCDocument): the text document of each shape whose text was replaced,
// by the shape's OfficeArt container, for the DOC writer to save as that
// shape's text; the right-to-left settings of sections, paragraphs and
// tables, by cp; and where the header subdocument starts. The DOC area's
// DOCDocument implements it.

#include "Engine/DocumentBase/ParagraphFieldWrite.h"
#include "Engine/OfficeBinary/OfficeArtSpContainer.h"

#include <cstdint>
#include <string_view>

namespace kelmo {

class ImageAttributes1;
class ParagraphStyleBase;
class CharacterStyle;
class TabInfo;
class DocumentShading;
class String;

class DocumentDOCBacking : public Object {
public:
    // Replaces the text of the shape (container) with textDocument; both are
    // kept alive by the backing. A null text document drops the shape's
    // replacement. Nothing for a null container.
    virtual void SetShapeText(OfficeArtSpContainer* container, Object* textDocument) = 0;
    // The text document given for the shape, borrowed, or none.
    virtual Object* GetShapeText(const OfficeArtSpContainer* container) const = 0;
    // The number of shapes whose text was replaced.
    virtual uint32_t GetShapeTextCount() const = 0;

    // Right to left over a cp range: the section's properties; the
    // paragraphs' and their text's properties.
    virtual void SetSectionRTL(uint32_t cp, uint32_t length, bool value) = 0;
    virtual void SetParagraphRTL(uint32_t cp, uint32_t length, bool value) = 0;
    // The table at cp (of the level, with that many rows): each row end.
    virtual void SetTableRTL(uint32_t cp, uint32_t tableLevel, uint32_t rowCount, bool value) = 0;
    // The tab stops of the paragraph at cp: the set's own list, clear
    // markers included (none: the paragraph's own tabs are dropped).
    virtual void SetParagraphTabStops(uint32_t cp, const TabInfo* tabs) = 0;
    // ---- Paragraph formatting ----
    // The paragraphs over [cp, cp + length): with replace false the fields
    // style specifies are merged into their properties; with replace true
    // their own properties become style's (none: dropped). The backing
    // keeps what it needs; the caller keeps the style.
    virtual void SetParagraphStyle(uint32_t cp, uint32_t length, const ParagraphStyleBase* style, bool replace) = 0;

    // The cp where the header subdocument starts.
    virtual uint32_t GetHeaderDocumentOffset() const = 0;
    // Where the text of a story other than the main one starts, and in end
    // where it stops: the header or footer slot (the model's slot order) of
    // a section, by the section's index; the note whose reference mark is
    // at cp. kNoStory where the backing holds no text of its own for it.
    static constexpr uint32_t kNoStory = 0xFFFFFFFF;
    virtual uint32_t GetHeaderFooterStart(uint32_t section, uint32_t slot, uint32_t* end) const
    {
        (void)section, (void)slot, (void)end;
        return kNoStory;
    }
    virtual uint32_t GetNoteStart(uint32_t referenceCP, bool endnote, uint32_t* end) const
    {
        (void)referenceCP, (void)endnote, (void)end;
        return kNoStory;
    }

    // ---- Text edits ----
    // Inserts text (13 for a paragraph mark) at cp.
    virtual void InsertText(uint32_t cp, std::u16string_view text)
    {
        (void)cp;
        (void)text;
    }
    // Inserts a paragraph mark at cp; with a table level (not -1) the
    // paragraph is made before the table of that level that starts there.
    virtual void InsertParagraphBreak(uint32_t cp, int32_t tableLevel)
    {
        (void)cp;
        (void)tableLevel;
    }
    // A text edit the model made where it names no place in the backing's
    // text: the backing no longer holds what the model shows, and says so
    // when it is saved.
    virtual void TextEditNotPlaced(const char* what) { (void)what; }
    // An edit the backing has no place for (a bookmark of a DOC...): it
    // no longer holds what the model shows, and says so when it is saved.
    virtual void EditNotHeld(const char* what) { (void)what; }
    // Deletes the characters [cp, cp + length).
    virtual void DeleteContent(uint32_t cp, uint32_t length)
    {
        (void)cp;
        (void)length;
    }
    // Marks [cp, cp + length) as a tracked deletion with the revision
    // record (change number, author, date) and the author's name; the
    // characters stay.
    virtual void TrackDeleteContentChange(Object* deleteInfo, uint32_t cp, uint32_t length, const String* author)
    {
        (void)deleteInfo;
        (void)cp;
        (void)length;
        (void)author;
    }
    // Writes the character style over [cp, cp + length): every property
    // with writeAll, a property the style leaves unset as cleared.
    virtual void ModifyCharacterStyle(uint32_t cp, uint32_t length, const CharacterStyle* style, bool writeAll)
    {
        (void)cp;
        (void)length;
        (void)style;
        (void)writeAll;
    }
    // Removes the deletion mark (flag, author, date) of the range: the
    // tracked deletion the record describes is rejected.
    virtual void RejectTrackDeleteContentChange(Object* deleteInfo, uint32_t cp, uint32_t length)
    {
        (void)deleteInfo;
        (void)cp;
        (void)length;
    }
    // Marks the range as a tracked insertion with the revision record and
    // the author's name.
    virtual void TrackInsertTextChange(uint32_t cp, uint32_t length, Object* insertInfo, const String* author)
    {
        (void)cp;
        (void)length;
        (void)insertInfo;
        (void)author;
    }

    // ---- Review ----
    // The revision-marking flag of the document properties.
    virtual void EnableTrackChanges(bool value) { (void)value; }
    // Accepting a deletion deletes the characters; rejecting an insertion
    // too. Accepting an insertion removes its marks.
    virtual void AcceptTrackDeleteContentChange(Object* deleteInfo, uint32_t cp, uint32_t length)
    {
        (void)deleteInfo, (void)cp, (void)length;
    }
    virtual void AcceptTrackInsertTextChange(Object* insertInfo, uint32_t cp, uint32_t length)
    {
        (void)insertInfo, (void)cp, (void)length;
    }
    virtual void RejectTrackInsertTextChange(Object* insertInfo, uint32_t cp, uint32_t length)
    {
        (void)insertInfo, (void)cp, (void)length;
    }
    // The comment (a CommentX): its reference character, annotation record
    // and text; its text replaced (none: empty).
    virtual void AddComment(Object* comment) { (void)comment; }
    virtual void SetCommentText(Object* comment, const String* text) { (void)comment, (void)text; }
    // ---- Formatting and structure edits ----
    // The paragraph fields of one paragraph-style edit over [cp, cp +
    // length), in order (ParagraphFieldWrite).
    virtual void WriteParagraphFields(uint32_t cp, uint32_t length, const ParagraphFieldWrites& writes)
    {
        (void)cp, (void)length, (void)writes;
    }
    // The named style (a NamedStyle) over the paragraphs: its style
    // definition's built-in identifier (sti, 0x0FFE for a user style).
    virtual void SetParagraphNamedStyle(uint32_t cp, uint32_t length, const Object* namedStyle)
    {
        (void)cp, (void)length, (void)namedStyle;
    }
    // The column count of the sections from cp to cpEnd.
    virtual void SetSectionColumns(uint32_t cp, uint32_t cpEnd, uint32_t count) { (void)cp, (void)cpEnd, (void)count; }
    // A section break of the DOC break code (sbkc) at cp; the one that
    // ends the section at cp goes.
    virtual void AddSectionBreak(uint32_t cp, int32_t sbkc) { (void)cp, (void)sbkc; }
    virtual void DeleteSectionBreak(uint32_t cp) { (void)cp; }
    // A note reference at cp with the note's text.
    virtual void AddFootnote(uint32_t cp, std::u16string_view text) { (void)cp, (void)text; }
    virtual void AddEndnote(uint32_t cp, std::u16string_view text) { (void)cp, (void)text; }

    // ---- Tables ----
    // A table is addressed by its cp and table level, its rows and cells by
    // index. Widths in twips (fraction: 0.25 is a quarter of the table's
    // width), heights in inches. Nothing where the backing keeps no tables.
    // A table of rows x columns whose first cell starts at cp, at the
    // nesting level (1 for a table in body text); its removal.
    virtual void InsertTable(uint32_t cp, uint32_t level, uint32_t columns, uint32_t rows)
    {
        (void)cp, (void)level, (void)columns, (void)rows;
    }
    virtual void DeleteTable(uint32_t cp, uint32_t level, uint32_t rowCount) { (void)cp, (void)level, (void)rowCount; }
    virtual void InsertTableRow(uint32_t cp, uint32_t level, uint32_t row, uint32_t cellCount)
    {
        (void)cp, (void)level, (void)row, (void)cellCount;
    }
    virtual void DeleteTableRow(uint32_t cp, uint32_t level, uint32_t row) { (void)cp, (void)level, (void)row; }
    virtual void InsertTableCell(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell)
    {
        (void)cp, (void)level, (void)row, (void)cell;
    }
    virtual void DeleteTableCell(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell)
    {
        (void)cp, (void)level, (void)row, (void)cell;
    }
    virtual void SetTableGridCol(uint32_t cp, uint32_t level, uint32_t col, int32_t twips)
    {
        (void)cp, (void)level, (void)col, (void)twips;
    }
    virtual void InsertTableGridCol(uint32_t cp, uint32_t level, uint32_t col, int32_t twips)
    {
        (void)cp, (void)level, (void)col, (void)twips;
    }
    virtual void DeleteTableGridCol(uint32_t cp, uint32_t level, uint32_t col) { (void)cp, (void)level, (void)col; }
    virtual void SetTableCellWidth(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, bool specified,
        bool isPercentage, int32_t twips, double fraction)
    {
        (void)cp, (void)level, (void)row, (void)cell, (void)specified, (void)isPercentage, (void)twips, (void)fraction;
    }
    virtual void SetTableCellDisplayedWidth(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, int32_t twips)
    {
        (void)cp, (void)level, (void)row, (void)cell, (void)twips;
    }
    virtual void SetTableCellColSpan(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, uint32_t span)
    {
        (void)cp, (void)level, (void)row, (void)cell, (void)span;
    }
    virtual void SetTableRowHeight(uint32_t cp, uint32_t level, uint32_t row, bool specified, double inches, bool exact)
    {
        (void)cp, (void)level, (void)row, (void)specified, (void)inches, (void)exact;
    }
    // The row repeats as the table's header on each page.
    virtual void SetTableRowHeader(uint32_t cp, uint32_t level, uint32_t row, bool on)
    {
        (void)cp, (void)level, (void)row, (void)on;
    }
    // None clears the cell's shading; the caller keeps the shading.
    virtual void SetTableCellBackgroundShading(
        uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, const DocumentShading* shading)
    {
        (void)cp, (void)level, (void)row, (void)cell, (void)shading;
    }
    // The cell is part of a merge down its column, its first part or a
    // later one; or of none.
    virtual void SetTableCellVerticalMerge(
        uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, bool merged, bool first)
    {
        (void)cp, (void)level, (void)row, (void)cell, (void)merged, (void)first;
    }
    // ---- end of tables ----

    // ---- Floating and inline items ----
    // The main text's shape anchor record at exactly cp (rectangle in
    // twips, its bases, wrap code and below-text flag), borrowed, or none.
    struct ShapeAnchorRecord {
        int16_t left = 0, top = 0, right = 0, bottom = 0;
        int32_t bx = 0, by = 0;
        int32_t wr = 0;
        bool fBelowText = false;
    };
    virtual ShapeAnchorRecord* FindMainDocumentSpa(uint32_t cp) { return (void)cp, nullptr; }
    // Moves length characters from cp to cp `to`, with what is keyed by
    // position.
    virtual void MoveContent(uint32_t from, uint32_t to, uint32_t length) { (void)from, (void)to, (void)length; }
    // The shape's z-order into its options.
    virtual void SetZOrder(OfficeArtSpContainer* container, uint32_t order) { (void)container, (void)order; }
    // Removes the anchor record at cp, and the picture's store entry when
    // one is given.
    virtual void DeleteFloatingItem(uint32_t cp, uint32_t spid, Object* blipEntry)
    {
        (void)cp, (void)spid, (void)blipEntry;
    }
    // The goal width (height) of the picture character at cp, twips.
    virtual void SetImageWidth(uint32_t cp, int16_t twips) { (void)cp, (void)twips; }
    virtual void SetImageHeight(uint32_t cp, int16_t twips) { (void)cp, (void)twips; }
    // New drawings, each with its character at cp (0x01 inline, 0x08 for
    // an anchor); false (or none) when the backing cannot hold the kind,
    // with nothing changed. An inline picture's record goes to the data
    // stream; an inline shape of the model's shape type, size in twips,
    // likewise. rightAngled makes a triangle (type 7) the right-angled one,
    // which shares the model's number with the isosceles.
    virtual bool InsertInlinePicture(uint32_t cp, const ImageAttributes1& picture)
    {
        return (void)cp, (void)picture, false;
    }
    virtual bool InsertInlineShape(uint32_t cp, int shapeType, bool rightAngled, int16_t width, int16_t height)
    {
        return (void)cp, (void)shapeType, (void)rightAngled, (void)width, (void)height, false;
    }
    // A floating picture anchored at cp, its rectangle in twips, with the
    // picture bytes of the image kind: its anchor record and store entry
    // (left in blipEntry) are made; answers its shape container, borrowed.
    // reserved is null.
    virtual OfficeArtSpContainer* InsertFloatingImageSpa(uint32_t cp, int16_t left, int16_t top, int16_t width,
        int16_t height, int32_t imageType, const uint8_t* bytes, uint32_t count, Object* reserved,
        RefPtr<Object>* blipEntry)
    {
        (void)cp, (void)left, (void)top, (void)width, (void)height, (void)imageType, (void)bytes, (void)count;
        return (void)reserved, (void)blipEntry, nullptr;
    }
    // Whether a picture of the image kind (not 0), or else a shape of the
    // model's shape type, can be written.
    virtual bool HoldsDrawing(int32_t imageType, int shapeType) const
    {
        return (void)imageType, (void)shapeType, false;
    }
    // The same for a floating shape of the type, without a picture.
    virtual OfficeArtSpContainer* InsertFloatingShapeSpa(
        uint32_t cp, int16_t left, int16_t top, int16_t width, int16_t height, int shapeType, bool rightAngled)
    {
        (void)cp, (void)left, (void)top, (void)width, (void)height, (void)shapeType, (void)rightAngled;
        return nullptr;
    }
    // ---- end of floating and inline items ----

protected:
    DocumentDOCBacking() = default;
};

} // namespace kelmo
