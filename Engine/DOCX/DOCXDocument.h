#pragma once

// The DOCX backing of a word-processing document: an OOXML package whose
// WordprocessingML parts (main document, styles, numbering, notes,
// settings, comments) are held as trees (DOCXPart). Every part is found
// through its source part's relationships; the main part through the
// package relationship, else the content types, else "word/document.xml".
// A save writes the entries in a fixed order (content types, package
// relationships, properties, styles, themes, main document and its
// relationships, numbering, footnotes, endnotes, settings, web settings,
// comments, then every other entry in archive order); only a part an edit
// changed or made is written from its tree, every other entry keeps the
// bytes it was read with. Parts made on demand are listed in the content
// types and tied to the main document with fixed relationship ids. Its floating-object
// setters take the paragraph element that holds the object, the object's
// offset inside that paragraph and the new values, and rewrite the
// object's DrawingML (or VML) in place. Each answers whether it found the
// drawing and wrote the change. The setters are virtual so that edit
// recording and tests can stand in for the package.

#include "Engine/DocumentBase/ParagraphFieldWrite.h"
#include "Engine/DocumentBase/DocumentModifier.h"
#include "Engine/DOCX/DOCXDocumentObject.h"
#include "Engine/DOCX/DOCXNumbering.h"
#include "Engine/DOCX/DOCXPart.h"
#include "Engine/DOCX/DOCXStyles.h"
#include "Engine/OpenXML/OpenXMLDocument.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

class DOCXParagraph;
class DOCXTable;
class ParagraphStyleBase;
class CharacterStyle;
struct DOCXCharacterStyleValues;
class TabInfo;
class Date;
class ImageAttributes1;

class DOCXDocument : public OpenXMLDocument {
public:
    static Ref<DOCXDocument> Create() { return adoptRef(new DOCXDocument()); }

    // Keeps the word-processing styles part besides the base's parts.
    bool PossiblyRetainContentTypePart(ContentTypePart* part, ContentTypes& contentTypes) override;

    // Radians.
    virtual bool SetFloatingItemRotation(DOCXDocumentObject* element, uint32_t offset, double angle);
    virtual bool SetFloatingItemFlipX(DOCXDocumentObject* element, uint32_t offset, bool flag);
    virtual bool SetFloatingItemFlipY(DOCXDocumentObject* element, uint32_t offset, bool flag);
    // Colour in engine RGBA order, thickness in points, dash style 0-4,
    // opacity 0 to 1.
    virtual bool SetFloatingItemBorder(
        DOCXDocumentObject* element, uint32_t offset, uint32_t color, double thickness, int dashStyle, double opacity);
    virtual bool RemoveFloatingItemBorder(DOCXDocumentObject* element, uint32_t offset);
    virtual bool SetFloatingItemOpacity(DOCXDocumentObject* element, uint32_t offset, double opacity);
    // Fill type 0 none, 1 solid (colour and opacity used), others keep the
    // drawing's fill element.
    virtual bool SetFloatingItemFillType(
        DOCXDocumentObject* element, uint32_t offset, int type, uint32_t color, double opacity);
    virtual bool SetFloatingItemFillColor(DOCXDocumentObject* element, uint32_t offset, uint32_t color);
    virtual bool SetFloatingItemArrows(DOCXDocumentObject* element, uint32_t offset, int startStyle, double startLength,
        double startWidth, int endStyle, double endLength, double endWidth);
    virtual bool SetFloatingLineConnectionPoint(DOCXDocumentObject* element, uint32_t offset, double value);
    virtual bool SetFloatingRectangleRoundedCorners(
        DOCXDocumentObject* element, uint32_t offset, bool flag, double ratio);
    virtual bool SetFloatingTriangleApexRatio(DOCXDocumentObject* element, uint32_t offset, double ratio);
    // A new triangle made right-angled (its apex over the left corner).
    bool SetFloatingTriangleRight(DOCXDocumentObject* element, uint32_t offset)
    {
        return SetVMLRightTriangle(element, offset);
    }
    // A preset shape's adjust values in the preset's own order and units:
    // "a:avLst" of DrawingML shapes, "adj" of VML shapes whose shape type
    // was written from the preset's formulas (others keep their own units
    // and are left alone).
    bool SetFloatingShapeAdjustValues(DOCXDocumentObject* element, uint32_t offset, const std::vector<int32_t>& values);
    // With a member path, the anchoring of that member of the drawing's
    // group.
    virtual bool SetFloatingShapeTextAlignment(
        DOCXDocumentObject* element, uint32_t offset, int alignment, const std::vector<uint32_t>* member = nullptr);
    // That member of the drawing's group takes what of look differs from
    // before: its outline (or none), a line's arrowheads, its own fill
    // (kind and colour, or opacity alone); false when the path finds no
    // member, a value is not finite or nothing differs.
    bool SetFloatingGroupMemberLook(DOCXDocumentObject* element, uint32_t offset, const std::vector<uint32_t>& member,
        const DrawingMemberLook& before, const DrawingMemberLook& look);
    // Replaces the drawing's preset geometry name (connectors).
    virtual bool SetFloatingItemPreset(DOCXDocumentObject* element, uint32_t offset, const String* preset);
    // Replaces the text of the drawing's text box.
    // With a member path, the text of that member of the drawing's group
    // (its index among its group's members at each level, as read).
    virtual bool SetFloatingShapeText(DOCXDocumentObject* element, uint32_t offset, Object* textDocument,
        const std::vector<uint32_t>* member = nullptr);
    // Marks a rectangle as a text box, or as a plain shape.
    virtual bool SetFloatingRectangleTextBox(DOCXDocumentObject* element, uint32_t offset, bool flag);

    // ---- Pictures, shapes and floating placement ----
    // Each finds the drawing at the offset and writes every form it has
    // (DrawingML, VML, each branch of an "mc:AlternateContent"); false
    // when nothing was written. Lengths are inches, fractions 0 to 1;
    // alignment and relative-to codes are the floating item's placement
    // codes. Values that are not finite are refused.
    virtual bool SetFloatingItemAnchorHorizontalAlignment(
        DOCXDocumentObject* element, uint32_t offset, int alignment, int relativeTo);
    virtual bool SetFloatingItemAnchorVerticalAlignment(
        DOCXDocumentObject* element, uint32_t offset, int alignment, int relativeTo);
    virtual bool SetFloatingItemAnchorAbsoluteLeft(
        DOCXDocumentObject* element, uint32_t offset, double inches, int relativeTo);
    virtual bool SetFloatingItemAnchorAbsoluteTop(
        DOCXDocumentObject* element, uint32_t offset, double inches, int relativeTo);
    // inches is the absolute fallback beside the percentage.
    virtual bool SetFloatingItemAnchorPercentageLeft(
        DOCXDocumentObject* element, uint32_t offset, double fraction, int relativeTo, double inches);
    virtual bool SetFloatingItemAnchorPercentageTop(
        DOCXDocumentObject* element, uint32_t offset, double fraction, int relativeTo, double inches);
    virtual bool SetFloatingItemAnchorAbsoluteWidth(DOCXDocumentObject* element, uint32_t offset, double inches);
    virtual bool SetFloatingItemAnchorAbsoluteHeight(DOCXDocumentObject* element, uint32_t offset, double inches);
    virtual bool SetFloatingItemAnchorPercentageWidth(
        DOCXDocumentObject* element, uint32_t offset, double fraction, int relativeTo, double inches);
    virtual bool SetFloatingItemAnchorPercentageHeight(
        DOCXDocumentObject* element, uint32_t offset, double fraction, int relativeTo, double inches);
    // wrap is a DrawingML wrap element name ("wp:wrapSquare",
    // "wp:wrapTopAndBottom", "wp:wrapNone"...) or a VML "w10:wrap" type
    // ("square", "topAndBottom"; none removes it); either names the same
    // wrapping in the other form. wrapText goes to DrawingML only.
    virtual bool SetFloatingItemWrapType(
        DOCXDocumentObject* element, uint32_t offset, const String* wrap, const String* wrapText);
    virtual bool SetFloatingItemBelowText(DOCXDocumentObject* element, uint32_t offset, bool belowText);
    virtual bool SetFloatingItemZOrder(DOCXDocumentObject* element, uint32_t offset, uint32_t order, bool belowText);
    virtual bool DeleteFloatingItem(DOCXDocumentObject* element, uint32_t offset);
    // A connector's VML "o:connectortype" ("straight", "elbow", "curved";
    // none removes it).
    virtual bool SetFloatingLineConnectorType(DOCXDocumentObject* element, uint32_t offset, const String* type);
    // Pictures (ImageAttributes1): a new run with the picture's drawing,
    // its media part (stored as it is) and image relationship. PNG and
    // JPEG only; any other kind is refused.
    virtual bool InsertImage(DOCXDocumentObject* element, uint32_t offset, ImageAttributes1* picture);
    virtual bool AddFloatingImage(
        DOCXDocumentObject* element, uint32_t offset, double left, double top, ImageAttributes1* picture);
    virtual bool SetImageWidth(DOCXDocumentObject* element, uint32_t offset, double inches);
    virtual bool SetImageHeight(DOCXDocumentObject* element, uint32_t offset, double inches);
    // A new VML shape in its own run: kind 3 line, 4 elbow connector, 5
    // curved connector, 6 ellipse, 7 triangle, 8 rectangle, 11 diamond, 12
    // pentagon, 13 hexagon, 14 octagon, and the preset shapes 9 and 16 to
    // 52. Answers the new "w:pict", none for a kind that names no shape.
    XMLTag* DoAddShape(DOCXDocumentObject* element, uint32_t offset, int kind, bool isInline, double left, double top,
        double width, double height);
    // The next id for a "wp:docPr" or VML shape: past every id the package
    // held when first asked, never one in use.
    uint32_t GetNextDrawingID();
    // VML "style" values: declarations split at ";" outside double quotes,
    // each at its first ":". Set replaces every declaration of the name (or
    // appends one); Clear removes them. Other declarations keep their text
    // and order; empty ones are dropped; names compare without the white
    // space around them.
    static std::u16string SetStyle(std::u16string_view style, std::u16string_view name, std::u16string_view value);
    static std::u16string ClearStyle(std::u16string_view style, std::u16string_view name);
    // The main part's relationships, made when missing, marked for saving.
    Relationships* GetMainPartRelationshipsForEdit();
    // The relationships of the part whose tree this is (the main part, or a
    // header or footer held for the model), read or made when missing and
    // marked for saving; folder: that part's folder in the archive ("word/").
    // None for any other tree.
    Relationships* GetPartRelationshipsForEdit(XMLDocument* tree, std::u16string* folder);
    // A new media entry beside the main part ("media/img<number>" and the
    // extension of the picture kind, another name when that one is taken)
    // with the content type of its extension; answers its target from the
    // main part. None for a kind no package picture has.
    RefPtr<String> AddMedia(uint32_t number, int32_t imageType, Data* bytes);

    // Right to left, mirrored from the document tree: "w:bidi" of the
    // paragraph or of the section the paragraph is in, "w:bidiVisual" of
    // the table, "w:rtl" of the runs. Each answers whether it wrote the
    // change (false for an element outside the main part).
    virtual bool SetSectionRTL(DOCXDocumentObject* paragraph, bool value);
    virtual bool SetParagraphRTL(DOCXDocumentObject* paragraph, bool value);
    virtual bool SetTableRTL(DOCXDocumentObject* table, bool value);
    // Start and end are glyph offsets inside the paragraph.
    virtual bool SetParagraphTextRTL(DOCXDocumentObject* paragraph, uint32_t start, uint32_t end, bool value);
    // The paragraph's tab stops ("w:tabs" replaced; skipped stops left out).
    virtual bool SetParagraphTabStops(DOCXDocumentObject* paragraph, const TabInfo* tabs);
    // ---- Paragraph formatting ----
    // The whole-style form of the paragraph-format step: not written, as
    // the same step hands the package each field through
    // WriteParagraphFields, the one writer of paragraph formatting.
    virtual bool SetParagraphProperties(DOCXDocumentObject* paragraph, const ParagraphStyleBase* style, bool replace);

    // ---- Formatting and structure edits ----
    // The mirror of DocumentModifier's operations of the same names, by
    // paragraph element; virtual so that tests record what reaches the
    // package. The paragraph fields reach the direct children of the first
    // paragraph's container from it to the last (included when asked);
    // named styles, initial character styles and breaks are not written
    // here (they answer false).
    virtual bool WriteParagraphFields(
        DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast, const ParagraphFieldWrites& writes);
    // "w:pStyle" of the paragraph: the id of the paragraph style of that
    // name in the styles part, made there (with an id of the name's
    // letters and digits) when it has none. False without a styles part.
    virtual bool SetParagraphNamedStyle(DOCXDocumentObject* paragraph, const String* styleName);
    // The id of the styles part's paragraph style of that name (exactly,
    // else ignoring case), or null; taken, when given, gets every style id.
    RefPtr<String> ParagraphStyleIdNamed(const String* styleName, std::vector<std::u16string>* taken = nullptr);
    virtual bool SetParagraphInitialCharacterStyle(
        DOCXDocumentObject* paragraph, const CharacterStyle* style, bool replace);
    virtual bool SetSectionColumns(
        DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast, uint32_t count);
    virtual RefPtr<Object> AddSectionBreak(DOCXDocumentObject* paragraph, uint32_t offset, const char* type);
    // Removes the section properties the body paragraph carries and joins
    // the paragraph after it into it (keeping its own properties, taking
    // over that one's section break); false when it carries none.
    virtual bool DeleteSectionBreak(DOCXDocumentObject* paragraph);
    // Moves the runs of [sourceOffset, sourceOffset + count) of the source
    // paragraph to the destination offset of the destination paragraph
    // (counted before the move); false, nothing moved, when the
    // destination lies inside the moved range or a place is not found.
    virtual bool MoveContent(DOCXDocumentObject* source, uint32_t sourceOffset, DOCXDocumentObject* destination,
        uint32_t destinationOffset, uint32_t count);
    // Removes the comment of that id: its "w:comment", its range marks and
    // its reference run (when still there); false when none of them is.
    virtual bool DeleteComment(uint32_t id);
    virtual bool AddPageBreak(DOCXDocumentObject* paragraph, uint32_t offset);
    virtual bool AddColumnBreak(DOCXDocumentObject* paragraph, uint32_t offset);
    virtual bool AddFootnote(DOCXDocumentObject* paragraph, uint32_t offset, std::u16string_view text);
    virtual bool AddEndnote(DOCXDocumentObject* paragraph, uint32_t offset, std::u16string_view text);
    // A footnote or endnote as those add it; answers the new note's element
    // in its part (shared), or none when nothing was added, and the
    // elements of its paragraphs in order.
    RefPtr<DOCXDocumentObject> AddNote(DOCXDocumentObject* paragraph, uint32_t offset, std::u16string_view text,
        bool footnote, std::vector<RefPtr<Object>>& paragraphs);
    virtual bool InsertBookmark(Object* bookmark, DOCXDocumentObject* startParagraph, uint32_t startOffset,
        DOCXDocumentObject* endParagraph, uint32_t endOffset);
    virtual bool DeleteBookmark(Object* bookmark);

    // ---- Text edits ----
    // The mirror of the model's text edits, by paragraph element and glyph
    // offsets inside it (DocumentModifier's text edits), written into the
    // part's tree; virtual so that tests record what reaches the package.
    virtual bool InsertParagraphText(DOCXDocumentObject* paragraph, uint32_t offset, std::u16string_view text);
    // The author whose insertions InsertParagraphText's text may join
    // (letter case aside); none: no author.
    void SetTypingAuthor(const String* author) { m_pTypingAuthor = const_cast<String*>(author); }
    // The text element the last InsertParagraphText put its text into,
    // with its run, handed over once; none when it wrote none.
    RefPtr<DOCXRunContent> TakeLastTextTaken() { return std::move(m_pLastTextTaken); }
    virtual RefPtr<Object> CreateParagraph(DOCXDocumentObject* paragraph, uint32_t offset);
    virtual bool ModifyCharacterStyle(DOCXDocumentObject* startParagraph, uint32_t startOffset,
        DOCXDocumentObject* endParagraph, uint32_t endOffset, uint32_t length, const CharacterStyle* style,
        bool writeAll);
    virtual bool RejectTrackDeleteContentChange(
        DOCXDocumentObject* paragraph, Object* run, Object* runContent, uint32_t offset, uint32_t length);
    virtual bool TrackInsertTextChange(
        DOCXDocumentObject* paragraph, uint32_t offset, uint32_t length, Object* insertInfo);
    // Deletes the glyphs from the offset in the first paragraph up to the
    // offset in the last: whole blocks between the two go, a covered mark
    // joins the next paragraph to this one (which keeps its properties;
    // an empty one before a table goes instead), a mark that cannot join
    // ends the deletion.
    virtual bool DeleteContent(
        DOCXDocumentObject* first, uint32_t firstOffset, DOCXDocumentObject* last, uint32_t lastOffset, uint32_t count);
    // Moves the runs of [offset, offset + length) into "w:del" revisions of
    // the record (text into "w:delText"); the author's own insertions go
    // for good, another author's get the deletion inside them.
    virtual bool TrackDeleteContentChange(
        DOCXDocumentObject* paragraph, uint32_t offset, uint32_t length, Object* deleteInfo, const String* author);

    // ---- Review ----
    // The mirror of the model's review edits (DocumentModifier's review
    // edits and the track-revisions switch): the settings' switch, and
    // revisions unwrapped or emptied around the range, split where the
    // range covers part of one.
    virtual bool EnableTrackChanges(bool value);
    virtual bool AcceptTrackDeleteContentChange(DOCXDocumentObject* paragraph, Object* run, Object* runContent);
    virtual bool AcceptTrackInsertTextChange(
        DOCXDocumentObject* paragraph, uint32_t offset, uint32_t length, Object* insertInfo);
    virtual bool RejectTrackInsertTextChange(
        DOCXDocumentObject* paragraph, uint32_t offset, uint32_t length, Object* insertInfo);
    // The paragraph mark's tracked insertion, deletion or move
    // (w:pPr/w:rPr/w:ins|w:del|w:moveTo|w:moveFrom) goes; the mark stays.
    virtual bool ClearParagraphMarkRevisions(DOCXDocumentObject* paragraph);
    // A deep copy of the paragraph element when its content holds moved
    // text ("w:moveFrom", "w:moveTo") or a move's range marks; none
    // otherwise.
    RefPtr<XMLTag> CopyParagraphMoves(DOCXDocumentObject* paragraph);
    // Removes the move ranges' marks ("w:moveFromRangeStart"...) left in
    // the paragraph once it holds no "w:moveFrom" or "w:moveTo".
    bool ClearMoveRanges(DOCXDocumentObject* paragraph);
    // The paragraph element's sub-tags replaced by clones of the copy's
    // (copy stays as it is, for another restore).
    bool RestoreParagraphContent(DOCXDocumentObject* paragraph, XMLTag* copy);
    // The mark's w:ins and w:del back at the front of the paragraph's
    // w:pPr/w:rPr (made when missing).
    bool RestoreParagraphMarkRevisions(DOCXDocumentObject* paragraph, Object* insertInfo, const String* insertAuthor,
        Object* deleteInfo, const String* deleteAuthor);
    // The comment is a CommentX.
    virtual bool AddComment(Object* comment);
    // The name the next tracked insertion is written with (the current
    // author of the document that edits this package).
    void SetRevisionAuthor(RefPtr<String> author) { m_pRevisionAuthor = std::move(author); }
    virtual bool SetCommentText(Object* comment, const String* text);

    // ---- Mirror calls of sections, lists, fields and notes ----
    // Keeps a box that points at an element of this package (a section's
    // WordprocessingML paragraph), once, so that the package can re-point it
    // when it replaces the element.
    virtual void RegisterObject(Object* box);

    // ---- Tables ----
    // The mirror of the model's table edits, by table element and row and
    // cell indices (DocumentModifier's table edits). The package side is
    // not written yet: each answers false or none and the model alone holds
    // the edit; they are virtual so that tests record what reaches the
    // package.
    // Removes the table element from the main part.
    virtual bool DeleteTable(DOCXDocumentObject* table);
    // The rows, each cell's first paragraph and the paragraph after the
    // table, as the model binds them.
    DocumentModifier::TableElements GetTableElements(DOCXDocumentObject* table);
    std::vector<DocumentModifier::CellElements> GetTableRowCells(DOCXDocumentObject* row);
    virtual RefPtr<Object> InsertTableRow(DOCXDocumentObject* table, uint32_t row, uint32_t cellCount);
    virtual bool DeleteTableRow(DOCXDocumentObject* table, uint32_t row);
    virtual RefPtr<Object> InsertTableCell(DOCXDocumentObject* table, uint32_t row, uint32_t cell);
    virtual bool DeleteTableCell(DOCXDocumentObject* table, uint32_t row, uint32_t cell);
    virtual bool SetTableGridCol(DOCXDocumentObject* table, uint32_t col, int32_t twips);
    virtual bool InsertTableGridCol(DOCXDocumentObject* table, uint32_t col, int32_t twips);
    virtual bool DeleteTableGridCol(DOCXDocumentObject* table, uint32_t col);
    virtual bool SetTableCellWidth(DOCXDocumentObject* table, uint32_t row, uint32_t cell, bool specified,
        bool isPercentage, int32_t twips, double fraction);
    virtual bool SetTableCellColSpan(DOCXDocumentObject* table, uint32_t row, uint32_t cell, uint32_t span);
    virtual bool SetTableRowHeight(DOCXDocumentObject* table, uint32_t row, bool specified, double inches, bool exact);
    // The row's w:tblHeader added or removed.
    virtual bool SetTableRowHeader(DOCXDocumentObject* table, uint32_t row, bool on);
    virtual bool SetTableCellBackgroundShading(DOCXDocumentObject* table, uint32_t row, uint32_t cell,
        uint32_t foreground, uint32_t background, bool foregroundAuto, bool backgroundAuto, int32_t type);
    virtual bool ClearTableCellBackgroundShading(DOCXDocumentObject* table, uint32_t row, uint32_t cell);
    // ---- end of tables ----
    const std::vector<RefPtr<Object>>& GetRegisteredObjects() const noexcept { return m_registeredObjects; }

    // The default theme as "/word/theme/theme<index + 1>.xml".
    void CreateTheme(uint32_t index) override;

    Ref<Styles_> CreateStyles() override;
    RefPtr<MutableArray> GetSaveZipFiles() override;

    // The WordprocessingML prefix of the main document ("" for a default
    // namespace; "w" without a main document).
    String* GetNamespace() const;
    DOCXPart* GetMainDocumentPart() const noexcept { return m_pMainDocumentPart.get(); }
    // The styles (an empty, unwritten table when the package has none).
    DOCXStyles* GetDOCXStyles();
    // Made on first need, with their content type and relationship.
    DOCXNumbering* GetNumbering();
    DOCXFootEndnotes* GetFootnotes();
    DOCXFootEndnotes* GetEndnotes();
    // Held ones only (none when the package has no such part).
    DOCXNumbering* GetNumberingIfAny() const noexcept { return m_pNumbering.get(); }
    DOCXFootEndnotes* GetFootnotesIfAny() const noexcept { return m_pFootnotes.get(); }
    DOCXFootEndnotes* GetEndnotesIfAny() const noexcept { return m_pEndnotes.get(); }
    DOCXPart* GetSettingsPart() const noexcept { return m_pSettingsPart.get(); }
    // The comments part when the package has one (none is made).
    DOCXPart* GetCommentsPartIfAny() const noexcept { return m_pCommentsPart.get(); }
    // The header and footer parts the main document relates, in
    // relationship order, each read afresh from the archive for readers
    // that walk them (not held: edits to them are not saved); a part named
    // twice or not readable is left out.
    std::vector<Ref<DOCXPart>> ReadHeaderFooterParts() const;
    // The tree of a header or footer part, read once and held: the model's
    // header and footer paragraphs link to its elements, and an edit that
    // marks it changed has it written at the next save. None when the
    // entry is missing, not readable, or a part held for another use.
    XMLDocument* GetHeaderFooterTree(const String* name);
    XMLDocument* GetSettingsXMLDocument() const;
    XMLDocument* GetOrCreateSettingsXMLDocument();
    XMLDocument* GetWebSettingsXMLDocument();
    XMLDocument* GetCommentsXMLDocument();
    DOCXTheme* GetDOCXTheme() const noexcept { return m_pTheme.get(); }
    // Inches: "w:defaultTabStop" of the settings as signed 16-bit twips;
    // 0.5 without one.
    double GetDefaultTabStop() const;
    // "_x0000_t_N" with the next drawing number; each call a new one.
    Ref<String> GetNextShapeTypeAsString();
    // Whether the archive entry is held as a tree (a part a save may write).
    bool IsHeldPart(const String* name) const;
    // The archive names of the parts held as trees.
    std::vector<Ref<String>> GetHeldPartNames() const;
    // The main document, styles and the other held parts as changed, for
    // edits made on their trees directly.
    void MarkPartChanged(XMLDocument* tree);

    // ---- Element lookups of the mirrors ----
    // The element as a paragraph of this package (the same object when it
    // is one); its properties patch the main part.
    Ref<DOCXParagraph> ParagraphOf(DOCXDocumentObject* element);
    // The main document's "w:body"; none without one.
    XMLTag* GetBodyTag() const;
    // The paragraphs a paragraph-format range covers: the direct children
    // of the first one's container from it up to the last one (included
    // when includeLast says so; to the end without a last one), or, with
    // the last one in another container, every paragraph of the body
    // between the two in document order. Empty for an element outside the
    // main part or a last one before the first.
    std::vector<XMLTag*> ParagraphRange(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast);
    // The section properties of the section the body-level paragraph
    // belongs to: the first paragraph from it on that ends a section, else
    // the body's own (made when missing). None for a paragraph outside the
    // body.
    XMLTag* SectionPropertiesFrom(XMLTag* paragraph, bool* atBodyEnd);
    // The table's wrapper when it is an element of the main part's tree
    // (the only part whose tables are edited); none otherwise.
    RefPtr<DOCXTable> MainPartTable(DOCXDocumentObject* table);
    // The cell of a table of the main part; none when out of range.
    XMLTag* TableCellTag(DOCXDocumentObject* table, uint32_t row, uint32_t cell);
    // Every registered section box that points at the old element now
    // points at the replacement (a paragraph that took over its content).
    void ObjectReplaced(XMLTag* oldElement, DOCXDocumentObject* replacement);

    // ---- Package operations the model's steps build on ----
    // A new table of rows x columns with single borders before the glyph
    // offset of the paragraph (split there first when inside it); none
    // when the paragraph is not in a part of this package.
    XMLTag* InsertTable(DOCXDocumentObject* paragraph, uint32_t offset, uint32_t columns, uint32_t rows);
    // The note styles in the styles part, each made only when missing: the
    // text style, its linked character style and the reference style.
    void EnsureFootEndnoteStyles(bool footnotes);
    // A comment over [start, end) of the paragraphs: its "w:comment" in the
    // comments part (made when missing) with one paragraph of text, the
    // range marks and the reference run; its initials only when given.
    // Answers the comment's element.
    XMLTag* AddCommentRange(DOCXDocumentObject* startParagraph, uint32_t startOffset, DOCXDocumentObject* endParagraph,
        uint32_t endOffset, const String* author, const Date* date, const String* text,
        const String* initials = nullptr);
    // The numbering instance a list write's object stands for (kept for
    // the package's life: the model's list information lives as long).
    void SetListNumFor(const Object* info, DOCXListNum* list);
    // Deleted content found by place: the runs of the deletions standing at
    // the glyph offset, up to length characters of deleted text, removed
    // (accept) or made ordinary text again (reject).
    bool ResolveDeletionAt(DOCXDocumentObject* paragraph, uint32_t offset, uint32_t length, bool accept);
    // The id the last comment made was given.
    uint32_t GetLastCommentID() const noexcept { return m_uiNextCommentID ? m_uiNextCommentID - 1 : 0; }
    // Replaces the text of a comment element with one paragraph.
    void SetCommentElementText(XMLTag* comment, const String* text);
    // The parts an edit changed or made (written from their trees at save).
    bool HasChangedParts() const;

protected:
    DOCXDocument() = default;
    // The VML forms of the geometry edits: "v:rect" and "v:roundrect" with
    // "arcsize"; "adj" set whole, or its first value only.
    bool SetVMLRoundedCorners(DOCXDocumentObject* element, uint32_t offset, bool flag, double ratio);
    bool SetVMLAdjustment(DOCXDocumentObject* element, uint32_t offset, double fraction, bool firstOnly);
    bool SetVMLPresetAdjustValues(DOCXDocumentObject* element, uint32_t offset, const std::vector<int32_t>& values);
    // The VML triangle's shape type becomes the right triangle's: "o:spt"
    // 6, its path and connection sites, no adjust value.
    bool SetVMLRightTriangle(DOCXDocumentObject* element, uint32_t offset);
    // The new media entries, after the parts.
    bool AddMediaZipFiles(MutableArray& files);

    bool ReadFormatParts() override;
    bool AddFormatZipFiles(MutableArray& files) override;
    bool PossiblyRetainWordPart(ContentTypePart* part);

private:
    // The part a main-document relationship of that type names, read;
    // null when there is none or it is not readable.
    RefPtr<DOCXPart> ReadRelatedPart(std::u16string_view type);
    // A part made on demand: its tree under the main part's folder, its
    // Override and its relationship with the fixed id.
    Ref<DOCXPart> CreateRelatedPart(Ref<XMLDocument> tree, std::u16string_view fileName,
        std::u16string_view contentType, std::u16string_view relationshipType, std::u16string_view id);
    // The entry as read when nothing changed it, else its tree.
    bool AddPartZipFile(const String* name, XMLDocument* tree, bool changed, MutableArray& files);
    bool AddPartZipFile(DOCXPart* part, MutableArray& files);
    // An entry no edit changed, with the bytes it was read with (a deflated
    // one with its compressed bytes, once they inflate to their CRC).
    bool AddKeptZipFile(const ZippedFile& entry, MutableArray& files);
    // Every entry read that the list does not hold yet, in archive order.
    bool AddKeptZipFiles(MutableArray& files);
    // A list, no list or a list level on one paragraph.
    // Joins the next paragraph into this one, re-pointing what pointed at
    // the one that goes to link.
    bool MergeParagraphs(DOCXParagraph& paragraph, DOCXDocumentObject* link);
    // entry, when given, takes the new note's element.
    bool AddNoteReference(DOCXDocumentObject* element, uint32_t offset, std::u16string_view text, bool footnote,
        XMLTag** entry = nullptr);
    // The entry the last note add made, while AddNote runs (borrowed).
    XMLTag* m_pNewNoteEntry = nullptr;
    void WriteParagraphListField(DOCXParagraph& paragraph, const ParagraphFieldWrite& write);
    // WriteParagraphFields on one paragraph element of the tree.
    bool WriteParagraphFieldsOf(XMLDocument* tree, XMLTag* element, const ParagraphFieldWrites& writes);
    // The main part, or the held header or footer part, whose tree it is;
    // none for another tree.
    DOCXPart* PartHolding(XMLDocument* tree) const;
    // What the run writer writes of a character style.
    static DOCXCharacterStyleValues CharacterStyleValues(const CharacterStyle& style);
    // Writes a shape's text's own formatting into its text box.
    class StoryFormatter;
    // The paragraph into the list the write names, its definition made in
    // the numbering part once per model list.
    void WriteParagraphList(DOCXParagraph& paragraph, const ParagraphFieldWrite& write);

    RefPtr<ContentTypePart> m_pMainDocumentContentType;
    RefPtr<DOCXPart> m_pMainDocumentPart;
    RefPtr<DOCXStyles> m_pDOCXStyles;
    RefPtr<DOCXNumbering> m_pNumbering;
    RefPtr<DOCXFootEndnotes> m_pFootnotes;
    RefPtr<DOCXFootEndnotes> m_pEndnotes;
    RefPtr<DOCXPart> m_pSettingsPart;
    RefPtr<DOCXPart> m_pWebSettingsPart;
    RefPtr<DOCXPart> m_pCommentsPart;
    RefPtr<DOCXTheme> m_pTheme;
    bool m_bContentTypesChanged = false;
    bool m_bMainRelationshipsChanged = false;
    uint32_t m_uiNextCommentID = 0;
    RefPtr<String> m_pRevisionAuthor;
    RefPtr<String> m_pTypingAuthor;
    RefPtr<DOCXRunContent> m_pLastTextTaken;
    std::vector<std::pair<const Object*, RefPtr<DOCXListNum>>> m_listNums;
    // The themes as read, to tell a theme added or replaced since.
    std::vector<const OXMLTheme*> m_readThemes;
    // Media added by picture edits, written at save as they are.
    std::vector<std::pair<Ref<String>, RefPtr<Data>>> m_addedMedia;
    // Drawing ids in use ("wp:docPr" ids, VML shape numbers), read once.
    std::vector<uint32_t> m_usedDrawingIDs;
    bool m_bDrawingIDsRead = false;
    // Boxes pointing at this package's elements (RegisterObject).
    std::vector<RefPtr<Object>> m_registeredObjects;
    // Header and footer parts held for the model (GetHeaderFooterTree).
    std::vector<Ref<DOCXPart>> m_headerFooterParts;
    // Relationships of held header and footer parts that edits added to,
    // by the archive name of their relationships part; written at save.
    std::vector<std::pair<Ref<String>, Ref<Relationships>>> m_editedPartRelationships;

    // ---- Charts added by edits (DOCXDocumentDrawings.cpp) ----
public:
    // A new chart part (its tree, which the package takes) shown as an
    // inline chart of width by height inches at the offset, with its own
    // relationships, the workbook it embeds ("rId1" of the chart part's
    // relationships, stored as it is; none when null), their content types
    // and the chart relationship. Part names are new: an entry of the
    // package is never overwritten. False, with nothing changed, when the
    // paragraph or the sizes do not take it.
    bool InsertChart(DOCXDocumentObject* element, uint32_t offset, Ref<XMLDocument> chartPart, Data* workbook,
        double width, double height);
    // Forgets the added charts no drawing shows any more (an insert undone):
    // their parts, content types and relationships are not written.
    void DropUnshownAddedCharts();
    bool AddChartZipFiles(MutableArray& files);

private:
    struct AddedChart {
        Ref<String> part; // "word/charts/chart1.xml"
        Ref<XMLDocument> tree;
        Ref<XMLDocument> relationships;
        RefPtr<String> embedding; // "word/embeddings/Workbook1.xlsx"
        RefPtr<Data> workbook;
        Ref<String> id; // of the chart relationship, in the showing part
        XMLDocument* showing; // the part whose drawing shows it
        Ref<XMLTag> chartTag; // the drawing's "c:chart"
    };
    std::vector<AddedChart> m_addedCharts;
};

} // namespace kelmo
