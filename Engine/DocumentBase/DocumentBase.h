#pragma once

// The word-processing document: its edit-protocol object, its DOC backing
// and its content root. The DOCX backing is reached through the document's
// modifier (m_pOfficeDocumentModifier, a DocumentModifier). The backings are
// the format areas' objects, seen through the interfaces declared here.
// Document1 (a file's document) and EmbeddedDocument (shape, slide and note
// text) are its kinds.

#include "Engine/OfficeDocument/OfficeDocument.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"

#include <string_view>
#include <utility>
#include <vector>

namespace kelmo {

class BaseChildObject1;
class KelmoChartBase;
class CharacterStyle;
class DocSearchResults;
class DocumentContent;
class OfficeSearchCriteria;
class DocumentModifier;
class DocumentDOCBacking;
class DocumentPosition;
class DocumentListLevelGroup;
class ListLevelGroupBase;
class NamedStyle;
class Paragraph1;
class ParagraphStyleBase;
class DocData;
class ImageAttributes1;
class InlineItem;
class ObjectAnchor;
class KelmoObjectBase;
class Table1;
class TableCell1;
class TableRow1;

class DocumentBase : public OfficeDocument {
public:
    static Ref<DocumentBase> Create();
    ~DocumentBase() override;

    // 0 when a DOC file backs the document, 1 (DOCX) otherwise.
    int32_t GetFormatType() const override { return m_pDOCDocument ? 0 : 1; }
    // Whether the low-level steps mirror this document's edits into its
    // backing (false for embedded text, which reaches the file through the
    // drawing object that holds it).
    virtual bool MirrorsIntoBacking() const { return true; }
    // The content root, borrowed; none when it is not a DocumentContent.
    DocumentContent* GetDocumentContent() const;
    // The top-level document: this one, or for embedded text the document
    // that holds it (none when it has no holder).
    virtual DocumentBase* GetRootDocument() { return this; }
    // The document whose theme fonts the text's theme-font runs take,
    // borrowed; the root document unless a host above says otherwise.
    virtual OfficeDocument* GetThemeFontsDocument() { return GetRootDocument(); }

    // The flag of the document that holds it (embedded text passes both to
    // its root document).
    bool InternalCallsAllowed() const override
    {
        return const_cast<DocumentBase*>(this)->GetInternalCallsHolder()->OfficeDocument::InternalCallsAllowed();
    }
    bool SetInternalCallsAllowed(bool allowed) override
    {
        return GetInternalCallsHolder()->OfficeDocument::SetInternalCallsAllowed(allowed);
    }
    virtual OfficeDocument* GetInternalCallsHolder() { return this; }

    // The document defaults, borrowed (the document owns them); none until
    // set.
    CharacterStyle* GetDocumentDefaultCharacterStyle() const;
    ParagraphStyleBase* GetDocumentDefaultParagraphStyle() const;
    // Takes the style and becomes its owner.
    void SetDefaultCharacterStyle(RefPtr<CharacterStyle> style);
    void SetDefaultParagraphStyle(RefPtr<ParagraphStyleBase> style);
    // A new empty paragraph style of the kind the root document makes (the
    // caller owns it); none for a kind that makes none.
    virtual RefPtr<ParagraphStyleBase> CreateParagraphStyle();
    // The named style of that name in the root document's style sheet,
    // borrowed; none when the root is not a word-processing document or has
    // no such style.
    virtual NamedStyle* FindStyleByName(const String* name);
    // The root document's style sheet: its size (0 when the root is not a
    // word-processing document) and the style at an index, borrowed (none
    // out of range).
    virtual uint32_t GetNamedStyleCount();
    virtual NamedStyle* GetNamedStyle(uint32_t index);

    // ---- The root document's lists ----
    // Answered by the root document when it is a word-processing document;
    // otherwise none, 0 groups, -1 and 0 as stated.
    // The shared default bulleted and numbered groups, borrowed.
    virtual ListLevelGroupBase* GetBulletedListGroup();
    virtual ListLevelGroupBase* GetNumberedListGroup();
    virtual uint32_t GetListLevelGroupCount();
    // Borrowed; none out of range.
    virtual DocumentListLevelGroup* GetListLevelGroupAtIndex(uint32_t index);
    // The group's index by identity, -1 when it is not listed.
    virtual int32_t FindListLevelGroupIndex(const ListLevelGroupBase* group);
    // Appends the group to the root's list and answers its index (0, and
    // nothing kept, without a word-processing root).
    virtual uint32_t AddListLevelGroup(Ref<DocumentListLevelGroup> group);

    // ---- Paragraph formatting ----
    // One undoable edit: the fields style specifies are merged into the own
    // style of every paragraph from the innermost one at glyph offset start
    // of the content root to the one at end, in document order; the backing
    // takes the change first. The caller keeps its style. False (and
    // nothing done) when no paragraph lies at start.
    bool SetParagraphStyle(uint32_t start, uint32_t end, const ParagraphStyleBase& style);
    // The same from paragraph first to paragraph last under their common
    // root (a header's paragraphs too); first alone when last does not
    // follow it.
    bool SetParagraphStyle(Paragraph1& first, Paragraph1& last, const ParagraphStyleBase& style);
    // The edit without undo: the backing, then each paragraph's own style
    // (made when missing), then the dirty mark.
    void DoSetParagraphStyle(const std::vector<Paragraph1*>& paragraphs, const ParagraphStyleBase& style);
    // The backing step for one paragraph: style's fields merged into its
    // properties, or with replace its own properties become style's (none:
    // dropped). Nothing without a backing.
    void LowLevelSetParagraphStyle(Paragraph1& paragraph, const ParagraphStyleBase* style, bool replace);

    // ---- Formatting and structure edits (DocumentBaseFormat.cpp) ----
    // Each sets the internal-calls flag for its duration and registers its
    // undo step when recording. Ranges are glyph offsets of the content
    // root; the paragraphs of a range run from the start's paragraph
    // through the end's, the end's left out when it is not the first and
    // the end stands at its start. replace writes every field and clears
    // what the style leaves unset; otherwise only the style's fields
    // change.
    // The text of [start, end) takes the character style (a range through
    // a paragraph's mark styles the mark too). False for an empty range.
    bool SetTextStyle(uint32_t start, uint32_t end, const CharacterStyle& style, bool replace);
    // The same between two positions of one story: the main story or a
    // header or footer of its sections (not under a DOC backing).
    bool SetTextStyleAt(
        const DocumentPosition& start, const DocumentPosition& end, const CharacterStyle& style, bool replace);
    // The paragraph-style edit with the replace flag.
    bool SetParagraphStyleEx(uint32_t start, uint32_t end, const ParagraphStyleBase& style, bool replace);
    void DoSetParagraphStyleEx(
        const std::vector<Paragraph1*>& paragraphs, const ParagraphStyleBase& style, bool replace);
    // The paragraphs of the range (see above); none when no paragraph
    // lies at start.
    std::vector<Paragraph1*> GetParagraphsOfRange(uint32_t start, uint32_t end);
    // The paragraphs take the named style, in the model and the backing.
    bool SetNamedStyle(uint32_t start, uint32_t end, NamedStyle& named);
    // List membership of the paragraphs: 0 none, 1 bulleted, 2 numbered
    // (one step of one paragraph-style edit per paragraph).
    bool SetParagraphsListStyle(uint32_t start, uint32_t end, int32_t listStyle);
    // One undo step: list paragraphs move one level (0-8), others' left
    // margin moves by amount inches (never below 0; at 0 it is cleared).
    bool IndentParagraphs(uint32_t start, uint32_t end, double amount);
    bool OutdentParagraphs(uint32_t start, uint32_t end, double amount);
    // False when the paragraph does not change.
    bool DoIndentParagraph(Paragraph1& paragraph, double amount);
    bool DoOutdentParagraph(Paragraph1& paragraph, double amount);
    // Slide and shape text after a level change: a paragraph with its own
    // indent keeps its distance from its level's inherited indent.
    void ResetMarginsAfterIndentOutdent(Paragraph1& paragraph, const ParagraphStyleBase& previous);
    // The sections of the range take the column count (1 to 12).
    bool SetSectionColumns(uint32_t start, uint32_t end, uint32_t count);
    // A section break of the type (0-4) at the position; the position moves
    // past it. Answers the new section, or none.
    BaseChildObject1* AddSectionBreak(DocumentPosition& position, int32_t breakType);
    // Joins the section that ends at the position with the next; false
    // (nothing registered) elsewhere or at the document's end.
    bool DeleteSectionBreak(DocumentPosition& position);
    // A page or column break at the position, which moves past it.
    bool AddPageBreak(DocumentPosition& position);
    bool AddColumnBreak(DocumentPosition& position);
    // A note with the text at the position, which moves past it; none for
    // an empty text or no paragraph there.
    BaseChildObject1* AddFootnote(DocumentPosition& position, std::u16string_view text);
    BaseChildObject1* AddEndnote(DocumentPosition& position, std::u16string_view text);
    // A bookmark of the name over [start, end); false for an empty or
    // taken name or a range past the end.
    bool AddBookmark(uint32_t start, uint32_t end, const String& name);
    // Deletes the first bookmark of the name; false when there is none.
    bool DeleteBookmark(const String& name);

    // ---- Tables (DocumentBaseTables.cpp) ----
    // One undoable edit ("Create Table"): a table of rows x columns at the
    // position (before the paragraph it starts, else after the paragraph
    // split there, or followed by a new empty paragraph at a paragraph's
    // end); the position ends after the table. None for 0 or too many
    // columns (more than 63) or rows (more than 32,767), or a position no
    // object holds.
    Table1* CreateTable(DocumentPosition& position, uint32_t columns, uint32_t rows);

    // ---- Copy and paste (DocumentBaseClipboard.cpp) ----
    // The range [start, end) as clipboard data (type 0): the paragraphs
    // and tables at the start's table level (the deeper end lifted to the
    // other's level), the first and middle ones with their paragraph
    // styles; when the range ends at the very start of its last object,
    // that object is left out and the terminator flag set. None for an
    // empty or reversed range.
    RefPtr<DocData> CopyData(DocumentPosition& start, DocumentPosition& end);
    RefPtr<DocData> CopyTable(Table1& table);
    RefPtr<DocData> CopyRow(TableRow1& row);
    RefPtr<DocData> CopyCell(TableCell1& cell);
    // One undo step ("Paste"); the position ends after what was pasted.
    // Answers the glyphs inserted.
    uint32_t PasteData(DocumentPosition& position, const DocData& data);

    // ---- Pictures and shapes (DocumentBaseDrawings.cpp) ----
    // Each is one undo step ("Insert Image", "Add Floating Image", "Add
    // Floating Shape") and leaves the position after the new glyph. The
    // picture's attributes are copied; its size is its scaled size. Sizes
    // are inches, offsets inches from the page. None, and nothing changed,
    // for a place no paragraph takes, a size that is not positive or past
    // 32,767 twips, a shape kind no file can hold (not 3 to 52, or 10 or
    // 15), a DOCX backing that refuses the drawing, or a DOC backing.
    // presetName picks one of the names a shape kind stands for (the
    // "rtTriangle" of 7); none, or a name of another kind, gives the kind's
    // own.
    InlineItem* InsertImage(DocumentPosition& position, const ImageAttributes1& picture);
    InlineItem* InsertShape(
        DocumentPosition& position, int shapeType, double width, double height, const String* presetName = nullptr);
    ObjectAnchor* AddFloatingImage(DocumentPosition& position, double x, double y, const ImageAttributes1& picture);
    ObjectAnchor* AddFloatingShape(int shapeType, DocumentPosition& position, double x, double y, double width,
        double height, const String* presetName = nullptr);
    // A floating item holding a copy of shape (its kind and every property
    // but its place and size) at (x, y), width by height inches, anchored
    // at position: one undo step. None, and nothing changed, where
    // AddFloatingShape would refuse the shape's kind.
    ObjectAnchor* AddFloatingShapeFromObject(
        KelmoObjectBase& shape, DocumentPosition& position, double x, double y, double width, double height);
    // A chart built in code (its series, and the workbook it embeds) as an
    // inline chart of width by height inches: one undo step ("Insert
    // Chart"); the backing writes its chart part. None, and nothing
    // changed, where a picture would be refused, or for a DOC backing.
    InlineItem* InsertChart(DocumentPosition& position, KelmoChartBase& chart, double width, double height);

    // The DOC record model when the document has one, else the DOCX
    // modifier with a backing, else none (both none).
    DocumentModifier* GetDOCXBackingModifier() const;

    // ---- Text edits: the public operations ----
    // Each sets the internal-calls flag for its duration, opens a
    // tethering scope and registers its undo steps (when recording) before
    // the change, so that with no outer scope open it is one step named
    // "Insert Text", "Delete Content" or "Replace Text".
    // Inserts text (13 a paragraph mark) at the position, which ends after
    // it. False, and nothing registered, for an empty text or a position
    // no paragraph can take.
    bool InsertText(DocumentPosition& position, std::u16string_view text);
    // Deletes [start, end) of the content root; an end past the document
    // is pulled back. False (nothing done) for a start at or past the final
    // mark, an empty or reversed range, or one that enters or leaves a
    // table other than at its start.
    bool DeleteContent(DocumentPosition& start, DocumentPosition& end);
    // DeleteContent, then InsertText where the range began, as one step.
    // False when either refused (what the other did stays, in the step).
    bool ReplaceContent(DocumentPosition& start, DocumentPosition& end, std::u16string_view text);

    // ---- Search ----
    // Every occurrence of the text as one literal term; none for a null
    // text.
    RefPtr<DocSearchResults> Search(const String* text);
    RefPtr<DocSearchResults> DoSearch(OfficeSearchCriteria* criteria);

    // ---- Positions and offsets ----
    // New positions of the content root (owned by the caller): at the
    // offset, at 0, and at the final mark.
    RefPtr<DocumentPosition> GetOffsetPosition(uint32_t offset);
    RefPtr<DocumentPosition> GetStartPosition();
    RefPtr<DocumentPosition> GetEndPosition();
    // The content root's glyph length.
    uint32_t GetGlyphLength();
    // Nothing but the final mark.
    bool IsEmpty() { return GetGlyphLength() < 2; }
    // The section whose glyphs hold the offset; none past the end.
    BaseChildObject1* GetSectionAtOffset(uint32_t offset);
    // No place in a backing: the offset has none there and the edit is not
    // mirrored.
    static constexpr uint32_t kNoDOCPlace = 0xFFFFFFFF;
    static constexpr uint32_t kNoDOCXPlace = 0x7FFFFFFF;
    // The DOC cp of a glyph offset of the content root (of the story an
    // edit runs in, when it runs in one): inside a paragraph object, at a
    // paragraph's or section's mark, at a table's cell or row mark, or just
    // past the document's end; kNoDOCPlace elsewhere.
    uint32_t ConvertGlyphOffsetToDOCOffset(uint32_t offset, BaseChildObject1* afterObject, bool skipZeroLength);
    // The same for a position of the content root or of another story,
    // with its after-object and skip setting (and the paragraph it keeps).
    uint32_t ConvertPositionToDOCOffset(const DocumentPosition& position);
    // The DOC cp of a glyph offset of a header, footer or note story (the
    // story's start in the backing plus the cp inside it); kNoDOCPlace when
    // the backing holds no text of its own for the story.
    uint32_t ConvertStoryOffsetToDOCOffset(BaseChildObject1& story, uint32_t offset);
    // The DOC cp of a node of a header, footer or note story, by its place
    // inside the story; kNoDOCPlace for a node of the main text or of a
    // story the backing holds no text of its own for.
    uint32_t ConvertStoryNodeToDOCOffset(BaseChildObject1& node);
    // The cp spans (start, count) the glyphs [start, end) of the content
    // root (or of the running edit story) hold: characters without glyphs
    // inside the range are left out, as the model keeps their nodes. None
    // when a place is not in the backing.
    std::vector<std::pair<uint32_t, uint32_t>> ConvertGlyphRangeToDOCSpans(uint32_t start, uint32_t end);
    // The offset inside the WordprocessingML paragraph that holds the
    // glyph offset, the paragraph's element in element; at a section's
    // break the end of the section's properties paragraph. kNoDOCXPlace
    // (element none) where the backing has no place for it.
    uint32_t ConvertGlyphOffsetToDOCXOffset(uint32_t offset, RefPtr<Object>& element);

    // The document's DocumentInfo_ (an OfficeProtocolInfo), made by the DOC
    // and DOCX readers; none for a document no reader made.
    RefPtr<OfficeProtocolInfo> m_pDocumentInfo;
    // The DOC backing (a DOCDocument), or none.
    RefPtr<DocumentDOCBacking> m_pDOCDocument;
    // The content root of the node tree (a DocumentContent), or none.
    RefPtr<BaseChildObject1> m_pDocumentContent;

protected:
    DocumentBase();

private:
    // At a boundary: just after the glyph before offset; else the cp of
    // the glyph at offset.
    uint32_t StoryOffsetToDOCOffset(BaseChildObject1& story, uint32_t offset, bool boundary);
    // The cp the story starts at in the backing, or kNoDOCPlace when its
    // nodes do not count every character of its range there.
    uint32_t StoryStartDOCOffset(BaseChildObject1& story);
    RefPtr<Object> m_pDefaultCharacterStyle;
    RefPtr<Object> m_pDefaultParagraphStyle;
};

} // namespace kelmo
