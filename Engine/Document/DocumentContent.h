#pragma once

// The content root of a word-processing document: its sections, the start
// of the main glyph stream (0) and of the DOC text, and the lists of the
// document's notes, comment references and floating-object anchors. A
// node of those kinds is listed when it enters the tree and is not listed
// yet, whether it is new, moved or put back by undo, and unlisted when it
// leaves the tree for good; so each is listed exactly once while it is in
// the tree.

#include "Engine/Document/DocumentBookmark.h"
#include "Engine/Document/FootEndNote.h"
#include "Engine/Document/MarginInfo.h"
#include "Engine/Document/ObjectAnchor.h"
#include "Engine/Document/PaperInfo.h"

#include <unordered_set>

namespace kelmo {

class CharacterStyle;
class DocumentPosition;
class Paragraph1;
class Section1;
class TabInfo;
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

    // The listed nodes, in list order (anchors in the order they came,
    // notes and references in text order).
    const std::vector<Ref<ObjectAnchor>>& GetObjectAnchors() const { return m_objectAnchors; }
    const std::vector<Ref<FootEndNote>>& GetFootEndNotes() const { return m_notes; }
    const std::vector<Ref<CommentReference>>& GetCommentReferences() const { return m_commentReferences; }

    void AddedFootEndNoteAtLocation(FootEndNote* note, uint32_t offset);
    void AddedCommentReferenceAtLocation(CommentReference* reference, uint32_t offset);
    void AddedObjectAnchor(ObjectAnchor* anchor);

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
    void AddBookmark_(Ref<DocumentBookmark> bookmark) { m_bookmarks.push_back(std::move(bookmark)); }
    // The first bookmark with the id, borrowed, or none.
    DocumentBookmark* FindBookmarkByID(uint32_t id) const;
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
    void LowLevelInsertParagraphText_(TextRun* run, const DocumentPosition& position, const String& text);
    // Writes the character style over the glyphs [start, end) of the
    // backing (every property with writeAll); nothing for a null style or
    // an empty range.
    void ApplyLowLevelStyle(const CharacterStyle* style, uint32_t start, uint32_t end, bool writeAll);
    // Marks the run's backing text at [offset, offset + length) as a
    // tracked insertion with the run's revision record.
    void LowLevelTrackInsertTextChange(TextRun* run, uint32_t offset, uint32_t length);

protected:
    bool IsOffsetRoot() const override { return true; }
    uint32_t GetRootDOCOffset() override { return m_cpDOCStart; }

private:
    explicit DocumentContent(DocumentBase* document) : m_pDocument(document) { }
    void RenumberNotes();

    DocumentBase* m_pDocument;
    uint32_t m_cpDOCStart = 0;
    std::vector<Ref<ObjectAnchor>> m_objectAnchors;
    std::vector<Ref<FootEndNote>> m_notes;
    std::vector<Ref<CommentReference>> m_commentReferences;
    std::unordered_set<const BaseChildObject1*> m_listed;
    std::vector<Ref<DocumentBookmark>> m_bookmarks;
    // Page set-up defaults.
    RefPtr<PaperInfo> m_pDefaultPaperInfo;
    RefPtr<MarginInfo> m_pDefaultMarginInfo;
    bool m_bDifferentOddEvenHeaders = false;
};

} // namespace kelmo
