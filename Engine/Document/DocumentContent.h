#pragma once

// The content root of a word-processing document: its sections, the start
// of the main glyph stream (0) and of the DOC text, and the lists of the
// document's notes, comment references and floating-object anchors. A
// node of those kinds is listed when it enters the tree and is not listed
// yet, whether it is new, moved or put back by undo, and unlisted when it
// leaves the tree for good; so each is listed exactly once while it is in
// the tree.

#include "Engine/Document/Tree/DocumentBookmark.h"
#include "Engine/Document/Tree/DocumentIterator1.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/DocumentBase/ParagraphFieldWrite.h"

#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kelmo {

class CharacterStyle;
class CommentX;
class ParagraphStyleBase;
class DocumentPosition;
class ParagraphObject;
class Quv_TrackChangeInfo;
class ReviewObjectBase;
class Paragraph1;
class Section1;
class TabInfo;
class Table1;
class TableCell1;
class TableRow1;
class TextRun;

class DocumentContent : public BaseChildObject1 {
public:
    // document is borrowed: the document owns its content.
    static Ref<DocumentContent> Create(DocumentBase* document) { return adoptRef(new DocumentContent(document)); }
    NodeKind GetKind() const override { return NodeKind::DocumentContent; }

    DocumentBase* GetDocument() const override { return m_pDocument; }
    // The document forgets its content (or takes it) through this.
    void SetDocument_(DocumentBase* document) { m_pDocument = document; }

    // A new section at the index (kAppend appends), model only.
    Section1* NewSection_(uint32_t index);

    // ---- Page set-up defaults (sections lend out copies) ----
    // The default paper, 8 x 12 in portrait, and the page-default margins,
    // made on first call; borrowed.
    PaperInfo* GetOrCreateDefaultPaperInfo();
    MarginInfo* GetOrCreateDefaultMarginInfo();
    // Whether even pages use the sections' even headers and footers.
    bool GetDifferentOddEvenHeaders() const { return m_bDifferentOddEvenHeaders; }
    void SetDifferentOddEvenHeaders_(bool value) { m_bDifferentOddEvenHeaders = value; }
    // Whether an in-line table's edge stands its first cell's left margin
    // before its indent (the form older word-processing files are laid out
    // in), so that the cells' text lines up with the paragraphs'.
    bool GetTablesOutdentedByCellMargin() const { return m_bTablesOutdentedByCellMargin; }
    void SetTablesOutdentedByCellMargin_(bool value) { m_bTablesOutdentedByCellMargin = value; }
    // Whether the space after one paragraph and the space before the next
    // add up between them (files that turn the web-page auto spacing off)
    // rather than the larger of the two standing for both.
    bool GetParagraphSpacesAdded() const { return m_bParagraphSpacesAdded; }
    void SetParagraphSpacesAdded_(bool value) { m_bParagraphSpacesAdded = value; }
    // Whether a justified paragraph's line that ends at a line break is
    // stretched to the room's width (files can ask for it to stay as set).
    bool GetJustifiesLinesBeforeBreaks() const { return m_bJustifiesLinesBeforeBreaks; }
    void SetJustifiesLinesBeforeBreaks_(bool value) { m_bJustifiesLinesBeforeBreaks = value; }

    // The listed nodes, in list order (anchors in the order they came,
    // notes and references in text order).
    const std::vector<Ref<ObjectAnchor>>& GetObjectAnchors() const { return m_objectAnchors; }
    const std::vector<Ref<FootEndNote>>& GetFootEndNotes() const { return m_notes; }
    const std::vector<Ref<CommentReference>>& GetCommentReferences() const { return m_commentReferences; }

    void AddedFootEndNoteAtLocation(FootEndNote* note, uint32_t offset);
    void AddedCommentReferenceAtLocation(CommentReference* reference, uint32_t offset);
    void AddedObjectAnchor(ObjectAnchor* anchor);
    // Drawing order: below-text anchors first, then the others, each group
    // by ascending z-order.
    void ReorderLoadedObjectAnchors();

    // Lists every note, comment reference and anchor of the subtree that
    // is not listed yet.
    void RegisterEntering(BaseChildObject1& subtree);
    // Unlists those of a subtree that left the tree.
    void UnregisterLeaving(BaseChildObject1& subtree);

    // Writes the tab set's own stops (clear markers included) into the
    // backing of the paragraph: the DOC document at its cp, else the DOCX
    // element; nothing without a backing or a paragraph.
    void LowLevelSetTabStops(BaseChildObject1* paragraph, const TabInfo* tabs);

    // Where the content's cp start in the DOC text (0 for the main text).
    void SetDOCStart_(uint32_t cp) { m_cpDOCStart = cp; }

    // ---- Text edits: revisions, bookmarks and the backing's side ----
    // (DocumentContentText.cpp.)
    // Whether the document records edits as tracked changes.
    bool TrackChangesEnabled() const;
    // The bookmarks in the order added; the content takes the reference.
    const std::vector<Ref<DocumentBookmark>>& GetBookmarks() const { return m_bookmarks; }
    // A bookmark that ends before it starts ends at its start.
    void AddBookmark_(Ref<DocumentBookmark> bookmark)
    {
        if (bookmark->GetEndGlyphOffset() < bookmark->GetStartGlyphOffset())
            bookmark->SetEndGlyphOffset(bookmark->GetStartGlyphOffset());
        m_bookmarks.push_back(std::move(bookmark));
    }
    // The first bookmark with the id, borrowed, or none.
    DocumentBookmark* FindBookmarkByID(uint32_t id) const;
    // The story whose glyph stream the position counts in: this content,
    // one of its sections' headers and footers or the text of one of its
    // notes; none for any other.
    BaseChildObject1* StoryOf(const DocumentPosition& position);
    // The header, footer or note text an edit running there counts its
    // glyph offsets in (none: the main story): the backing's places are
    // found in it, and the main story's bookmarks and comments keep their
    // offsets.
    BaseChildObject1* GetEditStory() const { return m_pEditStory; }
    // Sets it for the scope's life.
    class EditStoryScope {
    public:
        EditStoryScope(DocumentContent& content, BaseChildObject1* story)
            : m_content(content),
              m_previous(content.m_pEditStory)
        {
            content.m_pEditStory = story == &content ? nullptr : story;
        }
        ~EditStoryScope() { m_content.m_pEditStory = m_previous; }
        EditStoryScope(const EditStoryScope&) = delete;
        EditStoryScope& operator=(const EditStoryScope&) = delete;

    private:
        DocumentContent& m_content;
        BaseChildObject1* m_previous;
    };
    // Splits the paragraph at the position, the backing first (a DOC
    // paragraph mark, a DOCX paragraph split off), moves the position on by
    // one and marks the document changed; answers the new paragraph.
    Paragraph1* DoCreateParagraph(DocumentPosition& position);
    // The backing's side of a new paragraph at the position: a DOC mark,
    // or the DOCX paragraph made there (answered, shared); none otherwise.
    RefPtr<Object> LowLevelCreateParagraph(Paragraph1* paragraph, const DocumentPosition& position);
    // Puts a run's text into the backing at the position: DOC text at its
    // cp, or DOCX text in the paragraph at its offset there. Nothing for
    // empty text.
    // Answers the backing's run content that took the text (shared), or
    // none.
    RefPtr<Object> LowLevelInsertParagraphText_(TextRun* run, const DocumentPosition& position, const String& text);
    // Binds the run that took length typed glyphs at the glyph offset to
    // the backing's run and run content holding the first of them once
    // every mirror of the insertion has run (a tracked insertion or the
    // run's style may have moved the text since), else to runContent (the
    // one that took it); so later edits of the run find them. A run that
    // holds other text too keeps a link it already has.
    void LowLevelInsertParagraphTextFixup(TextRun* run, Object* runContent, uint32_t offset, size_t length);
    // Writes the character style over the glyphs [start, end) of the
    // backing (every property with writeAll); nothing for a null style or
    // an empty range.
    void ApplyLowLevelStyle(const CharacterStyle* style, uint32_t start, uint32_t end, bool writeAll);
    // Marks the run's backing text at [offset, offset + length) as a
    // tracked insertion with the run's revision record.
    void LowLevelTrackInsertTextChange(TextRun* run, uint32_t offset, uint32_t length);

    // ---- Text insertion (DocumentContentInsert.cpp) ----
    // The author of the root document's edits, borrowed; none when the root
    // is not a word-processing file's document or has no author yet.
    String* GetAuthor() const;
    // The author a revision record names, borrowed; the edits' author
    // without a record.
    String* GetAuthor(const Quv_TrackChangeInfo* info) const;
    // False for an empty text. A text starting with a mark at a table's
    // start, outside the table, keeps the position's level (the mark makes
    // a paragraph before the table); otherwise the position takes its
    // paragraph's table level. False too where no paragraph is and no
    // section ends.
    bool ValidateInsertTextArguments(DocumentPosition& position, std::u16string_view text);
    // Inserts the text: each stretch between marks into a run (appended to
    // runs, a null entry for a stretch that found no paragraph when the
    // text holds marks), a paragraph for each mark. The position ends
    // after the inserted text.
    void DoInsertText(DocumentPosition& position, std::u16string_view text, std::vector<RefPtr<TextRun>>& runs);
    // One stretch without marks: the paragraph that takes it is resolved
    // first and only what the model takes is mirrored; none (nothing done)
    // when no paragraph can take it. The position moves past it.
    TextRun* DoInsertParagraphText(DocumentPosition& position, std::u16string_view text);
    // The paragraph at the position; at a section's end the section's last
    // paragraph when it has no mark (for text), or an empty last paragraph,
    // else a new mark-less one appended there. None elsewhere.
    Paragraph1* GetOrCreateParagraphAtLocation(DocumentPosition& position, bool forText);
    // The model's side of a mark at the position: an empty paragraph before
    // a table that starts there, else the paragraph split there, or a new
    // one before it (at its start) or after it (at its end). None when no
    // paragraph is there.
    Paragraph1* HighLevelCreateParagraph(DocumentPosition& position);
    Paragraph1* PossiblyCreateParagraphBeforeTable(DocumentPosition& position);
    // Enter in an empty list item after a list paragraph ends the list for
    // both (an undoable paragraph-style edit of each).
    void PossiblyRemoveListProperty(Paragraph1* paragraph);
    // Cuts the text run at the position so that the position falls on a run
    // boundary (model only); answers the paragraph there.
    Paragraph1* SplitTextRun(const DocumentPosition& position);
    // With tracked changes, gives the run an insertion record and marks
    // its newly inserted glyphs in the backing.
    void TrackInsertTextChange(TextRun* run, uint32_t offset, uint32_t length);

    // ---- Deletion (DocumentContentDelete.cpp) ----
    // The whole range, section by section; notes renumbered at the end.
    void DoDeleteContent(DocumentPosition& start, DocumentPosition& end);
    // True when [start, end) can be deleted (not empty, not entering or
    // leaving a table other than at its start); sets both table levels.
    bool ValidateDeleteContentArguments(DocumentPosition& start, DocumentPosition& end);
    void DeleteSectionContent(DocumentPosition& start, DocumentPosition& end);
    // Within one section: whole tables first, then piece by piece (a
    // paragraph's content, or one mark). The end ends at the start. Ends
    // when a pass removes nothing.
    void DoDeleteSectionContent(DocumentPosition& start, DocumentPosition& end, NodeList* removed);
    // While set, a tracked deletion keeps the current author's own
    // insertion as deleted text (an undo giving a deleted insertion back)
    // instead of dropping it.
    void SetDeleteKeepsOwnInsertions(bool keep) { m_bDeleteKeepsOwnInsertions = keep; }
    bool DeleteKeepsOwnInsertions() const { return m_bDeleteKeepsOwnInsertions; }
    uint32_t DoDeleteContainedTables(DocumentPosition& start, DocumentPosition& end);
    // One piece: registers its undo step when recording, then deletes it.
    void DeleteParagraphContent(DocumentPosition& start, DocumentPosition& end, NodeList* removed);
    // One piece: backing first, then the model. Answers the glyphs the
    // model removed.
    uint32_t DoDeleteParagraphContent(DocumentPosition& start, DocumentPosition& end, NodeList* removed);
    uint32_t HighLevelDeleteParagraphContent(DocumentPosition& start, DocumentPosition& end, NodeList* removed);
    // The backing's side: tracked (text marked deleted, the rest removed)
    // or plain.
    void LowLevelDeleteParagraphContent(DocumentPosition& start, DocumentPosition& end);
    void DoLowLevelDeleteContent(uint32_t start, uint32_t end);
    // The mark at the position: registers its undo step when recording,
    // then deletes the one glyph.
    void DeleteParagraphBreak(DocumentPosition& position);
    uint32_t DoDeleteParagraphBreak(DocumentPosition& position);
    // Merges the paragraph at the position (standing at its mark) with
    // the next; count is 1 when a mark went. False when nothing merged (a
    // non-empty paragraph before a table).
    bool MergeParagraphs(DocumentPosition& position, uint32_t* count);
    // Joins the section at the position (standing at its break) with the
    // next: its content moves to the front of the next section, which
    // keeps its own page set-up. When the break stood for the mark of the
    // section's last paragraph, that paragraph and the next section's
    // first one join too. What the join did, for its undo:
    struct SectionJoin {
        RefPtr<BaseChildObject1> section; // removed, its content gone; none: nothing joined
        uint32_t index = 0; // the section's index in the content
        uint32_t moved = 0; // children it gave the next section
        RefPtr<BaseChildObject1> paragraph; // the next section's first paragraph, joined and removed
        uint32_t kept = 0; // glyphs of the mark-less paragraph before the join
    };
    SectionJoin HighLevelDeleteSectionBreak(DocumentPosition& position);
    // Joins adjacent text runs around the offset that only an edit's cut
    // separated (same style, revision records, link and binding).
    void CoalesceRunsAt(uint32_t offset);
    // Whether the paragraph's DOCX backing holds the glyphs of both
    // objects in one run; false without one.
    bool BackingHoldsInOneRun(Paragraph1& paragraph, BaseChildObject1& left, BaseChildObject1& right);
    // Bookmarks follow insertions and deletions in the main text.
    void BookmarksGlyphsInserted(uint32_t offset, uint32_t count);
    void BookmarksGlyphsDeleted(uint32_t offset, uint32_t count);

    // ---- Review: tracked changes and comments (DocumentContentReview.cpp) ----
    // The tracked changes touching [start, end), adjacent ones of one kind
    // and author merged, in document order.
    // within: a node holding the whole range, searched instead of the root.
    void GetTrackChangesInRange(
        std::vector<Ref<ReviewObjectBase>>& list, uint32_t start, uint32_t end, BaseChildObject1* within = nullptr);
    // The comments whose range touches [start, end) (an empty one also at
    // start), in list order.
    void GetCommentsInRange(std::vector<Ref<ReviewObjectBase>>& list, uint32_t start, uint32_t end);
    bool DoAnyTrackChanges();
    // The paragraph objects carrying a revision record, in document order;
    // with a range, only those touching [start, end) as `InRange` counts it
    // (subtrees wholly outside are not walked, so a keystroke's paragraph
    // costs its own nodes, not the document's).
    std::vector<ParagraphObject*> GetRevisedParagraphObjects(
        uint32_t start = 0, uint32_t end = UINT32_MAX, BaseChildObject1* within = nullptr);
    // The backing's side of accepting and rejecting one object, before the
    // model changes.
    void LowLevelAcceptTrackChange(ParagraphObject& object, bool isDelete);
    // The paragraph mark's tracked insertion or deletion goes from the
    // backing, so that the saved file tracks the mark no more: a DOC's
    // flags on the mark character, a DOCX's marks in the paragraph's mark
    // properties. The mark stays.
    void LowLevelClearParagraphMarkRevisions(Paragraph1& paragraph);
    // The paragraph's mark records written back to its DOCX element (a DOC
    // backing keeps none of its own for them here).
    void LowLevelRestoreParagraphMarkRevisions(Paragraph1& paragraph);
    // A copy of the paragraph's DOCX content when it holds moves (none
    // otherwise, and for a DOC); put back by LowLevelRestoreParagraphContent,
    // which leaves the paragraph's objects unlinked (their places are
    // found by offset).
    RefPtr<Object> LowLevelCopyParagraphMoves(Paragraph1& paragraph);
    bool LowLevelRestoreParagraphContent(Paragraph1& paragraph, Object* copy);
    // The DOCX paragraph's move ranges' marks gone once no moved text is
    // left in it.
    bool LowLevelClearMoveRanges(Paragraph1& paragraph);
    void LowLevelRejectTrackChange(ParagraphObject& object, bool isDelete);
    void LowLevelEnableTrackChanges(bool value);
    // Comments: the new comment over [start, end) with the text, the
    // backing's side, the dirty mark; none when no paragraph holds end.
    // A comment brought back by undo keeps the initials it had.
    CommentX* DoAddComment(uint32_t start, uint32_t end, const String* text, const String* initials = nullptr);
    CommentX* HighLevelAddComment(uint32_t start, uint32_t end, const String* text, const String* initials = nullptr);
    void LowLevelAddComment(CommentX& comment);
    // Deletes the comment's reference as one glyph of content (the
    // comment leaves the list with it).
    void DoDeleteComment(CommentX& comment);
    void DoDeleteParagraphObject(BaseChildObject1& object);
    // The backing first, then the comment.
    void DoSetCommentText(CommentX& comment, const String* text);
    // Comment starts follow insertions and deletions in the main text.
    void CommentsGlyphsInserted(uint32_t offset, uint32_t count);
    void CommentsGlyphsDeleted(uint32_t offset, uint32_t count);
    // A reference entering the text lists its comment when the document
    // does not; one leaving it unlists the comment.
    void CommentReferenceEntered(CommentReference& reference);
    void CommentReferenceLeft(CommentReference& reference);
    // Before a deletion: a step (when recording) whose undo puts the
    // comments' starts back.
    void RegisterCommentStartsUndo();
    // ---- Formatting and structure edits (DocumentContentFormat.cpp) ----
    // The fields a paragraph-style edit writes into the backing, in order:
    // with replace every field, an unset one cleared; otherwise what the
    // style specifies (a margin with its cleared bit is cleared either way).
    static ParagraphFieldWrites ParagraphStyleFieldWrites(const ParagraphStyleBase* style, bool replace);
    // Mirrors the fields over the paragraphs first through last.
    // The first paragraph's list (its bound list group) written to the
    // package for the paragraphs from first to last.
    void ApplyLowLevelParagraphList(Paragraph1& first, Paragraph1& last);
    void ApplyLowLevelParagraphStyle(
        const ParagraphStyleBase* style, Paragraph1& first, Paragraph1& last, bool replace);
    // A list style without its own levels takes the shared default group;
    // that group is then cloned for the document, whose list of groups
    // takes it unless an equal group is there, whose backing list it
    // shares.
    void LookForExistingList(ParagraphStyleBase& style);
    // The mark's character style into the backing.
    void LowLevelModifyParagraphInitialCharacterStyle(Paragraph1& paragraph, const CharacterStyle* style, bool replace);
    // Columns of the sections of [start, end), model then backing.
    void DoSetSectionColumns(uint32_t start, uint32_t end, uint32_t count);
    // The sections of the range (as the paragraphs of a range).
    std::vector<Section1*> GetSectionsOfRange(uint32_t start, uint32_t end);
    // Splits the section at the position (a paragraph directly in it):
    // backing, model, re-binding. The position moves past the break;
    // answers the new section, or none (nothing done).
    Section1* DoAddSectionBreak(DocumentPosition& position, int32_t breakType);
    // A page (or column) break at the position, model then backing; the
    // position does not move. False when no paragraph takes it.
    bool DoAddBreak(DocumentPosition& position, bool column);
    // A note at the position (model, backing); none without a paragraph.
    FootEndNote* DoAddNote(DocumentPosition& position, std::u16string_view text, bool endnote);
    // Sorts the notes by glyph offset and numbers them again.
    void ReorderFootEndNotes();

    // Bookmark look-ups: first match, -1 or none when there is none. Names
    // match exactly (case counts); two empty names match.
    int32_t FindBookmarkIndexByID(uint32_t id) const;
    int32_t FindBookmarkIndexByName(const String* name) const;
    DocumentBookmark* FindBookmarkByName(const String* name) const;
    // Adds (and mirrors) the bookmark; removes that object (mirror first).
    void DoAddBookmark(Ref<DocumentBookmark> bookmark);
    void DoDeleteBookmark(DocumentBookmark& bookmark);
    // Puts bookmark in place of the listed one with its id (mirrored);
    // answers the one replaced, or none when the id is not listed.
    RefPtr<DocumentBookmark> ReplaceBookmark(Ref<DocumentBookmark> bookmark);
    void LowLevelInsertBookmark(DocumentBookmark& bookmark);
    void LowLevelDeleteBookmark(DocumentBookmark& bookmark);

    // ---- Walks and break offsets ----
    // Walks the whole content (depth 0, index 0, count 1); true.
    bool Iterate(DocumentIterator1& visitor);
    // The first page (column) break at a glyph offset in [from, to],
    // OffsetCache::kNone when there is none. Each list of breaks is built
    // on first demand and dropped whenever the tree's caches are cleared
    // or its content changes length.
    uint32_t GetOffsetOfFirstPageBreakFromOffset(uint32_t from, uint32_t to);
    uint32_t GetOffsetOfFirstColumnBreakFromOffset(uint32_t from, uint32_t to);
    void DropBreakOffsets()
    {
        m_pPageBreakOffsets.reset();
        m_pColumnBreakOffsets.reset();
    }
    // ---- Tables (DocumentContentTables.cpp) ----
    // A table of rows x columns at the position: the backing first, then
    // the model, then the binding of the new backing nodes; the position
    // ends after the table. With existing (a table that an undo took out,
    // in the state it was made in) that very node goes in. None (nothing
    // done, nothing mirrored) for counts out of range or a position with
    // no document object at its level.
    Table1* DoCreateTable(DocumentPosition& position, uint32_t columns, uint32_t rows, Table1* existing = nullptr);
    // The model's side: before the paragraph the position starts, else
    // after the object at the position, splitting a paragraph there or
    // making an empty one after it (answered in following).
    Table1* HighLevelCreateTable(
        DocumentPosition& position, uint32_t columns, uint32_t rows, Table1* existing, RefPtr<Paragraph1>& following);
    // The backing's side. With table (already in the model), the backing
    // table goes where the model's stands. Answers the new DOCX table.
    RefPtr<Object> LowLevelCreateTable(
        Table1* table, const DocumentPosition& position, uint32_t columns, uint32_t rows);
    // Binds the table, its rows, each cell's first paragraph and the
    // following paragraph to the new DOCX nodes; the grid goes to the
    // package as the model holds it.
    void LowLevelCreateTableFixup(Table1& table, RefPtr<Object> backingTable, Paragraph1* following);
    // Backing, then model; answers the table taken out.
    RefPtr<Table1> DoDeleteTable(Table1& table);
    void LowLevelDeleteTable(Table1& table);
    // Whether the position has a document object at its table level.
    static bool CanCreateTableAt(const DocumentPosition& position);

    // ---- Copy and paste (DocumentContentClipboard.cpp) ----
    // A detached copy of a paragraph cut to the glyphs [s, e) (its style
    // with copyStyle): each cut run carries the look it had in place as
    // its own style; any other object (a table) is cloned whole.
    static Ref<BaseChildObject1> DoCopyDocumentObject(BaseChildObject1& object, uint32_t s, uint32_t e, bool copyStyle);
    static Ref<Paragraph1> DoCopyParagraph(Paragraph1& paragraph, uint32_t s, uint32_t e, bool copyStyle);
    // Pastes the objects at the position, which ends after what was
    // pasted, through the document's public edits (mode 1: a mark after
    // every paragraph; -1: between paragraphs only). Answers the glyphs
    // inserted.
    uint32_t DoPasteData(DocumentPosition& position, const std::vector<BaseChildObject1*>& objects, int mode);
    void DoPasteParagraph(DocumentPosition& position, Paragraph1& paragraph);
    void DoPasteTable(DocumentPosition& position, Table1& table);
    void DoPasteRow(DocumentPosition& position, TableRow1& row);
    void DoPasteCell(DocumentPosition& position, TableCell1& cell);
    // The source row's cells into the target row (made to the same cell
    // count), with their widths, own shading and the row's height; the
    // position ends after the row.
    void SetupPastedRows(TableRow1& source, TableRow1& target, DocumentPosition& position);
    // Every property of the list set explicitly from the style and its
    // parents (the defaults where nothing specifies one).
    static Ref<CharacterStyle> StyleToForcedStyle(const CharacterStyle* style);

protected:
    bool IsOffsetRoot() const override { return true; }
    uint32_t GetRootDOCOffset() override { return m_cpDOCStart; }

private:
    explicit DocumentContent(DocumentBase* document) : m_pDocument(document) { }
    void RenumberNotes(size_t from = 0);

    DocumentBase* m_pDocument;
    uint32_t m_cpDOCStart = 0;
    std::vector<Ref<ObjectAnchor>> m_objectAnchors;
    std::vector<Ref<FootEndNote>> m_notes;
    std::vector<Ref<CommentReference>> m_commentReferences;
    std::unordered_set<const BaseChildObject1*> m_listed;
    std::vector<Ref<DocumentBookmark>> m_bookmarks;
    BaseChildObject1* m_pEditStory = nullptr;
    // Page set-up defaults.
    RefPtr<PaperInfo> m_pDefaultPaperInfo;
    RefPtr<MarginInfo> m_pDefaultMarginInfo;
    bool m_bDifferentOddEvenHeaders = false;
    bool m_bDeleteKeepsOwnInsertions = false;
    bool m_bTablesOutdentedByCellMargin = false;
    bool m_bParagraphSpacesAdded = false;
    bool m_bJustifiesLinesBeforeBreaks = true;
    std::unique_ptr<OffsetCache> m_pPageBreakOffsets;
    std::unique_ptr<OffsetCache> m_pColumnBreakOffsets;
    // For each listed comment, the furthest end of it and of those listed
    // before it, so that a range query starts at the first comment that
    // can reach the range: a layout asks for each paragraph. Kept while the
    // offsets' epoch and the comments' change count stay what they were.
    std::vector<uint32_t> m_commentReach;
    uint64_t m_commentReachEpoch = 0;
    uint64_t m_commentReachChanges = 0;
};

} // namespace kelmo
