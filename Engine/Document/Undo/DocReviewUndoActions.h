#pragma once

// The undo steps of review edits:
// - DocEnableTrackChangesUndoAction (no name): the value the switch was
//   set to; undo applies the opposite.
// - DocAcceptTrackChangeUndoAction, DocRejectTrackChangeUndoAction (no
//   name): the change and its glyph offset when the step was made. Undo
//   puts the change's objects back; redo accepts (rejects) again.
// - DocAddCommentUndoAction ("Add Comment"), DocDeleteCommentUndoAction
//   ("Delete Comment"), DocSetCommentTextUndoAction ("Set Comment Text").

#include "Engine/Document/Undo/DocUndoAction.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace kelmo {

class CommentX;
class Document1;
class Paragraph1;
class Quv_TrackChangeInfo;
class TrackChangeObject;

class DocEnableTrackChangesUndoAction final : public DocUndoAction {
public:
    static Ref<DocEnableTrackChangesUndoAction> Create(DocumentBase* document, bool value);
    bool GetValue() const { return m_bEnable; }

protected:
    bool DoApplyUndo(DocumentUndoCookie& cookie) override;
    bool DoApplyRedo(DocumentUndoCookie* cookie) override;

private:
    DocEnableTrackChangesUndoAction(DocumentBase* document, bool value) : DocUndoAction(document), m_bEnable(value) { }
    bool m_bEnable;
};

class DocAcceptRejectTrackChangeUndoActionBase : public DocUndoAction {
public:
    TrackChangeObject& GetChange() const;
    uint32_t GetOffset() const { return m_ulOffset; }
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object, bool flag) override;

protected:
    DocAcceptRejectTrackChangeUndoActionBase(DocumentBase* document, TrackChangeObject& change);

    Ref<Object> m_pTrackChange;
    uint32_t m_ulOffset;
};

class DocAcceptTrackChangeUndoAction final : public DocAcceptRejectTrackChangeUndoActionBase {
public:
    static Ref<DocAcceptTrackChangeUndoAction> Create(DocumentBase* document, TrackChangeObject& change);

protected:
    bool DoApplyUndo(DocumentUndoCookie& cookie) override;
    bool DoApplyRedo(DocumentUndoCookie* cookie) override;

private:
    using DocAcceptRejectTrackChangeUndoActionBase::DocAcceptRejectTrackChangeUndoActionBase;
};

class DocRejectTrackChangeUndoAction final : public DocAcceptRejectTrackChangeUndoActionBase {
public:
    static Ref<DocRejectTrackChangeUndoAction> Create(DocumentBase* document, TrackChangeObject& change);

protected:
    bool DoApplyUndo(DocumentUndoCookie& cookie) override;
    bool DoApplyRedo(DocumentUndoCookie* cookie) override;

private:
    using DocAcceptRejectTrackChangeUndoActionBase::DocAcceptRejectTrackChangeUndoActionBase;
};

// (No name.) A paragraph mark's records as they were before accept or
// reject all cleared them; undo puts them back, redo clears them again.
// The mark is found again by its glyph offset: undoing a join gives the
// paragraph a new object.
class DocParagraphMarkRevisionsUndoAction final : public DocUndoAction {
public:
    static Ref<DocParagraphMarkRevisionsUndoAction> Create(DocumentBase* document, Paragraph1& paragraph);

protected:
    bool DoApplyUndo(DocumentUndoCookie& cookie) override;
    bool DoApplyRedo(DocumentUndoCookie* cookie) override;

private:
    DocParagraphMarkRevisionsUndoAction(DocumentBase* document, Paragraph1& paragraph);
    // The paragraph whose mark stands at the offset, or null.
    Paragraph1* ParagraphAtMark() const;
    uint32_t m_ulMarkOffset;
    RefPtr<Quv_TrackChangeInfo> m_pInsertInfo, m_pDeleteInfo;
};

// (No name.) Accept or reject all: a copy of each paragraph's package
// content that holds moves, made before the changes went. Undo, once the
// changes are back, puts the moves back as they were (the changes' own
// steps give them back as plain insertions and deletions); redo does
// nothing (the changes' steps resolve them again). A paragraph is found
// again by its mark's glyph offset.
class DocParagraphMovesUndoAction final : public DocUndoAction {
public:
    static Ref<DocParagraphMovesUndoAction> Create(Document1& document);
    bool IsEmpty() const { return m_copies.empty(); }

protected:
    bool DoApplyUndo(DocumentUndoCookie& cookie) override;
    bool DoApplyRedo(DocumentUndoCookie* cookie) override;

private:
    explicit DocParagraphMovesUndoAction(Document1& document);
    std::vector<std::pair<uint32_t, Ref<Object>>> m_copies;
};

// (No name.) Last of accept or reject all: the move ranges' marks left
// without moves go (at once and on redo); undo leaves them to
// DocParagraphMovesUndoAction.
class DocMoveRangesUndoAction final : public DocUndoAction {
public:
    static Ref<DocMoveRangesUndoAction> Create(Document1& document);
    // Clears the marks; answers whether a paragraph had any.
    bool Clear();

protected:
    bool DoApplyUndo(DocumentUndoCookie&) override { return true; }
    bool DoApplyRedo(DocumentUndoCookie*) override { return Clear(), true; }

private:
    explicit DocMoveRangesUndoAction(Document1& document);
};

// (No name.) The comments' starts before a deletion; undo puts them back
// once the deleted content (and any reference in it) is back.
class DocCommentStartsUndoAction final : public DocUndoAction {
public:
    static Ref<DocCommentStartsUndoAction> Create(DocumentBase* document);

protected:
    void DoSetup() override;
    bool DoApplyUndo(DocumentUndoCookie& cookie) override;
    bool DoApplyRedo(DocumentUndoCookie* cookie) override;

private:
    explicit DocCommentStartsUndoAction(DocumentBase* document) : DocUndoAction(document) { }
    std::vector<std::pair<Ref<Object>, uint32_t>> m_starts;
};

class DocCommentUndoAction : public DocUndoAction {
public:
    // Borrowed; none once undone away.
    CommentX* GetComment() const;
    void SetComment(CommentX* comment);
    // The root document's current author.
    uint32_t GetAuthorIndex() const;
    void SetAuthorIndex(uint32_t index) const;

protected:
    DocCommentUndoAction(DocumentBase* document, const char16_t* name) : DocUndoAction(document), m_name(name) { }
    String* DoGetDescription() const override;

    RefPtr<Object> m_pComment;

private:
    const char16_t* m_name;
    mutable RefPtr<String> m_psDefaultDescription;
};

class DocAddCommentUndoAction final : public DocCommentUndoAction {
public:
    static Ref<DocAddCommentUndoAction> Create(
        DocumentBase* document, uint32_t start, uint32_t end, const String* text);

protected:
    bool DoApplyUndo(DocumentUndoCookie& cookie) override;
    bool DoApplyRedo(DocumentUndoCookie* cookie) override;

private:
    DocAddCommentUndoAction(DocumentBase* document, uint32_t start, uint32_t end, const String* text);

    uint32_t m_ulStart;
    uint32_t m_ulEnd;
    RefPtr<String> m_psText;
    uint32_t m_uiAuthorIndex;
};

class DocDeleteCommentUndoAction final : public DocCommentUndoAction {
public:
    static Ref<DocDeleteCommentUndoAction> Create(DocumentBase* document, CommentX& comment);

protected:
    bool DoApplyUndo(DocumentUndoCookie& cookie) override;
    bool DoApplyRedo(DocumentUndoCookie* cookie) override;

private:
    DocDeleteCommentUndoAction(DocumentBase* document, CommentX& comment);

    // The comment's glyph length when it was deleted.
    uint32_t m_uiLength;
};

class DocSetCommentTextUndoAction final : public DocCommentUndoAction {
public:
    static Ref<DocSetCommentTextUndoAction> Create(DocumentBase* document, CommentX& comment, const String* text);

protected:
    bool DoApplyUndo(DocumentUndoCookie& cookie) override;
    bool DoApplyRedo(DocumentUndoCookie* cookie) override;

private:
    DocSetCommentTextUndoAction(DocumentBase* document, CommentX& comment, const String* text);

    RefPtr<String> m_psText;
    RefPtr<String> m_psOldText;
};

} // namespace kelmo
