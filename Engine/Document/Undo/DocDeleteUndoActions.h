#pragma once

// The undo steps of a deletion. Each is registered, and captures what its
// undo needs, before its piece changes; a deletion registers them in the
// order it deletes and undoes them in reverse, so each undo finds the tree
// as its piece left it.
// - DocDeleteContentUndoAction ("Delete Content"): a piece inside one
//   paragraph, or a whole table. It keeps detached copies of the content
//   (tracked-deleted objects left out) and, after a tracked deletion, the
//   hidden runs that took the text's place; undo puts the copies back (a
//   copy takes its hidden run's place), redo deletes the range again.
// - DocDeleteParagraphBreakUndoAction ("Delete Paragraph Break"): one mark.
//   It keeps the joined paragraphs' styles and the first one's last child;
//   undo splits after that child and gives both halves their styles back.
// - DocDeleteSectionBreakUndoAction ("Delete Section Break"): keeps what
//   the join did (the section, the children it gave, the paragraph joined
//   across the break); undo puts the very nodes back.
// - DocBookmarkDeleteContentUndoAction (no name): the bookmarks a deletion
//   covers (which it removes) and those at or behind it (which it moves),
//   with their places before it; undo lists the covered ones again and
//   puts every place back.

#include "Engine/Document/Tree/BaseChildObject1.h"
#include "Engine/Document/Undo/DocUndoAction.h"
#include "Engine/Document/DocumentContent.h"

#include <vector>

namespace kelmo {

class DocumentPosition;
class HiddenTextRun;
class Paragraph1;

class DocDeleteContentUndoAction final : public DocUndoAction {
public:
    static Ref<DocDeleteContentUndoAction> Create(
        DocumentBase* document, const DocumentPosition& start, const DocumentPosition& end);
    ~DocDeleteContentUndoAction() override;

    const NodeList& GetOriginalContent() const { return m_copies; }
    size_t GetHiddenTextRunCount() const { return m_hidden.size(); }
    // After the deletion: links each copy to the hidden run that replaced
    // its text run (removed: what the deletion took out).
    void FixupDeletedContent(const NodeList& removed);

    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object, bool flag) override;

protected:
    void DoSetup() override;
    bool DoApplyUndo(DocumentUndoCookie& cookie) override;
    bool DoApplyRedo(DocumentUndoCookie* cookie) override;
    String* DoGetDescription() const override;

private:
    DocDeleteContentUndoAction(DocumentBase* document, const DocumentPosition& start, const DocumentPosition& end);
    DocumentPosition& Location1() const;
    DocumentPosition& Location2() const;

    Ref<Object> m_pLocation1;
    Ref<Object> m_pLocation2;
    NodeList m_copies;
    std::vector<RefPtr<BaseChildObject1>> m_hidden;
    mutable RefPtr<String> m_psDefaultDescription;
};

class DocDeleteParagraphBreakUndoAction final : public DocUndoAction {
public:
    static Ref<DocDeleteParagraphBreakUndoAction> Create(DocumentBase* document, const DocumentPosition& position);
    ~DocDeleteParagraphBreakUndoAction() override;

    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object, bool flag) override;

protected:
    void DoSetup() override;
    bool DoApplyUndo(DocumentUndoCookie& cookie) override;
    bool DoApplyRedo(DocumentUndoCookie* cookie) override;
    String* DoGetDescription() const override;

private:
    DocDeleteParagraphBreakUndoAction(DocumentBase* document, const DocumentPosition& position);
    DocumentPosition& Location() const;

    Ref<Object> m_pLocation;
    RefPtr<BaseChildObject1> m_pAfterParagraphObject;
    // Detached paragraphs holding the styles and mark flag of the
    // paragraph at the mark and of the one after it (none when none).
    RefPtr<BaseChildObject1> m_pFirstStyles;
    RefPtr<BaseChildObject1> m_pSecondStyles;
    // The paragraph after the mark was a table (an empty paragraph before
    // it went), or there was none (the last paragraph lost its mark).
    bool m_bBeforeTable = false;
    bool m_bLastInParent = false;
    mutable RefPtr<String> m_psDefaultDescription;
};

class DocDeleteSectionBreakUndoAction final : public DocUndoAction {
public:
    static Ref<DocDeleteSectionBreakUndoAction> Create(DocumentBase* document, const DocumentPosition& position);
    ~DocDeleteSectionBreakUndoAction() override;

    // What the deletion's join did (DocumentContent::SectionJoin).
    void SetJoin(const DocumentContent::SectionJoin& join) { m_join = join; }

    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object, bool flag) override;

protected:
    void DoSetup() override;
    bool DoApplyUndo(DocumentUndoCookie& cookie) override;
    bool DoApplyRedo(DocumentUndoCookie* cookie) override;
    String* DoGetDescription() const override;

private:
    DocDeleteSectionBreakUndoAction(DocumentBase* document, const DocumentPosition& position);
    DocumentPosition& Location() const;

    Ref<Object> m_pLocation;
    DocumentContent::SectionJoin m_join;
    mutable RefPtr<String> m_psDefaultDescription;
};

class DocBookmarkDeleteContentUndoAction final : public DocUndoAction {
public:
    // [start, end): the glyph range the deletion removes.
    static Ref<DocBookmarkDeleteContentUndoAction> Create(DocumentBase* document, uint32_t start, uint32_t end);

protected:
    void DoSetup() override;
    bool DoApplyUndo(DocumentUndoCookie& cookie) override;
    bool DoApplyRedo(DocumentUndoCookie* cookie) override;

private:
    DocBookmarkDeleteContentUndoAction(DocumentBase* document, uint32_t start, uint32_t end)
        : DocUndoAction(document),
          m_start(start),
          m_end(end)
    {
    }
    // A bookmark the deletion covers or moves, with its place before it.
    struct Kept {
        Ref<DocumentBookmark> bookmark;
        uint32_t start;
        uint32_t end;
    };
    uint32_t m_start;
    uint32_t m_end;
    std::vector<Kept> m_deleted;
    std::vector<Kept> m_moved;
};

} // namespace kelmo
