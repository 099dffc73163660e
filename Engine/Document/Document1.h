#pragma once

// A word-processing document: a content root of sections. (So far what the
// tree asks of it; the editing work completes it.)

#include "Engine/Document/Lists/ListLevelGroup.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/DocumentBase/DocumentBase.h"

#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

namespace kelmo {

class CommentX;
class ReviewObjectBase;

class Document1 : public DocumentBase {
public:
    // A document whose content holds one section (which holds one empty
    // paragraph once asked).
    static Ref<Document1> Create();
    // A document with an empty content root, for readers that fill it.
    static Ref<Document1> CreateEmpty();
    ~Document1() override;

    // The style sheet, in the order added; the document owns the styles.
    const std::vector<Ref<NamedStyle>>& GetNamedStyles() const { return m_namedStyles; }
    // A new named style of this document, added to the sheet; borrowed.
    NamedStyle* AddNamedStyle(const String& name, int32_t type);
    // The first style of that name ignoring case (an exact match first),
    // borrowed, or none.
    NamedStyle* FindStyleByName(const String* name) override;
    uint32_t GetNamedStyleCount() override { return static_cast<uint32_t>(m_namedStyles.size()); }
    NamedStyle* GetNamedStyle(uint32_t index) override
    {
        return index < m_namedStyles.size() ? m_namedStyles[index].get() : nullptr;
    }

    // The document's list definitions, in the order added; the document
    // owns them. Adding asks the backing for its list (MakeLowLevelList)
    // and answers the group's index.
    const std::vector<Ref<DocumentListLevelGroup>>& GetListLevelGroups() const { return m_listLevelGroups; }
    uint32_t AddListLevelGroup(Ref<DocumentListLevelGroup> group) override;
    uint32_t GetListLevelGroupCount() override { return static_cast<uint32_t>(m_listLevelGroups.size()); }
    DocumentListLevelGroup* GetListLevelGroupAtIndex(uint32_t index) override
    {
        return index < m_listLevelGroups.size() ? m_listLevelGroups[index].get() : nullptr;
    }
    int32_t FindListLevelGroupIndex(const ListLevelGroupBase* group) override;
    // The shared default bulleted and numbered groups, borrowed; none
    // until set. Setting the held group again changes nothing.
    ListLevelGroupBase* GetBulletedListGroup() override { return m_bulletedListGroup.get(); }
    ListLevelGroupBase* GetNumberedListGroup() override { return m_numberedListGroup.get(); }
    void SetBulletedListGroup_(RefPtr<ListLevelGroupBase> group)
    {
        if (group != m_bulletedListGroup)
            m_bulletedListGroup = std::move(group);
    }
    void SetNumberedListGroup_(RefPtr<ListLevelGroupBase> group)
    {
        if (group != m_numberedListGroup)
            m_numberedListGroup = std::move(group);
    }
    // What binds a new group to a list of the backing (none: unbound); the
    // writer of a format without one binds it when it saves.
    std::function<RefPtr<Object>(DocumentListLevelGroup&)> MakeLowLevelList;

    // Whether lines in table cells may snap to the document grid.
    bool GetAdjustLineHeightInTable() const { return m_bAdjustLineHeightInTable; }
    void SetAdjustLineHeightInTable(bool value) { m_bAdjustLineHeightInTable = value; }

    // ---- Revisions ----
    // Whether edits are recorded as tracked changes.
    bool TrackChangesEnabled() const { return m_bTrackChanges; }
    void SetTrackChangesEnabled(bool value) { m_bTrackChanges = value; }
    // The change number the next revision record takes (1 in a new
    // document); Allocate hands it out and advances it.
    uint32_t GetNextTrackChangeNumber() const { return m_uiNextTrackChangeNumber; }
    void SetNextTrackChangeNumber(uint32_t number) { m_uiNextTrackChangeNumber = number; }
    uint32_t AllocateNextTrackChangeNumber();
    // The author list, and the index of the author whose edits are made
    // now (0xFFFFFFFF: none yet).
    uint32_t GetAuthorIndex() const { return m_uiAuthorIndex; }
    void SetAuthorIndex(uint32_t index) { m_uiAuthorIndex = index; }
    // The index of the author of that name ignoring case, added when
    // missing.
    uint32_t GetOrAddAuthor(const String& name);
    // Borrowed; null out of range.
    String* GetAuthor(uint32_t index) const { return index < m_authors.size() ? m_authors[index].get() : nullptr; }

    // ---- Review (Document1Review.cpp) ----
    // The public switch: one undo step (without a name) unless the flag
    // already has the value.
    void EnableTrackChanges(bool value);
    // The flag, the backing's mirror, the dirty mark.
    void DoEnableTrackChanges(bool value);
    void EnableTrackChanges_(bool value) { m_bTrackChanges = value; }
    void LowLevelEnableTrackChanges(bool value);
    bool AnyTrackChanges();
    // Every change accepted (rejected) from the last to the first, each
    // its own undo step, and then the paragraph marks' changes.
    void AcceptAllChanges();
    void RejectAllChanges();
    // The review's form: every tracked change the review lists over the
    // main text (GetReviewObjectsInRange), from the last to the first, each
    // its own undo step; then the paragraph marks and the move ranges.
    void AcceptOrRejectListedChanges(bool accept);
    // Tracked paragraph marks: accepting takes out each deleted mark,
    // rejecting each inserted one, so that the paragraph joins the next as
    // the views join it (not before a table, at its container's end or
    // where a section break stands); then no mark keeps a record. Each
    // join is an untracked deletion of the mark, its own undo step.
    void ResolveParagraphMarkChanges(bool accept);
    // Before accept or reject all: an undo step that gives the package's
    // moves back as they were once the changes are back.
    void KeepMovesForUndo();
    // After them: the move ranges' marks left without moves go, undoably.
    void ClearMoveRanges();
    // The comments and then the tracked changes that touch the glyph range
    // [start, end) of the main text, appended to list. A caller whose range
    // lies inside one node (a paragraph) names it, and only that subtree is
    // searched for tracked changes.
    void GetReviewObjectsInRange(
        std::vector<Ref<ReviewObjectBase>>& list, uint32_t start, uint32_t end, BaseChildObject1* within = nullptr);

    // The comments in order of their start (at one start the newest
    // first); the document owns them. A deque: a reader's comments all
    // enter at the front before they are placed.
    const std::deque<Ref<CommentX>>& GetComments() const { return m_comments; }
    // Inserts before the first comment starting at or after the new one's
    // start; answers the index.
    uint32_t AddComment_(CommentX& comment);
    void AddCommentAt(CommentX& comment, uint32_t index);
    // Nothing when the comment is not listed.
    void RemoveComment(const CommentX* comment);
    bool HasComment(const CommentX* comment) const;
    bool AnyComments() const { return !m_comments.empty(); }
    // Drops every comment that no reference in the text holds.
    void RemoveUnreferencedComments();
    // A reader's comments placed after the read: listed again in order of
    // their start, document order kept at one start.
    void SortComments_();
    // The public comment edits, one undo step each ("Add Comment",
    // "Delete Comment", "Set Comment Text"). AddComment answers the new
    // comment (borrowed), none when no paragraph holds the range's end.
    CommentX* AddComment(uint32_t start, uint32_t end, const String* text);
    void DeleteComment(CommentX& comment);
    void SetCommentText(CommentX& comment, const String* text);

    // ---- The original document ----
    // A new document (the caller's) showing the text before the tracked
    // changes: insertions become deletions and deletions insertions, with
    // the same revision records; runs and paragraphs take back their
    // formatting from before its tracked changes, and a paragraph whose
    // mark was inserted joins the next. It keeps this document alive.
    Ref<Document1> GetOriginalDocument();
    // A final document (the caller's) as printed: each paragraph whose mark
    // was deleted joined to the next, whose mark and formatting the joined
    // paragraph keeps, as accepting the deletion would. None when no mark
    // was deleted: this document serves. It keeps this document alive.
    RefPtr<Document1> GetJoinedFinalDocument();
    Document1* GetFinalDocument() const { return m_pFinalDocument.get(); }
    bool IsFinalDocument() const { return !m_pFinalDocument; }
    // Whether review bubbles have anything to show: a final document's
    // comments, or any hidden run.
    bool ShowAnyReviewObjectBubbles();

protected:
    Document1();

private:
    std::vector<Ref<NamedStyle>> m_namedStyles;
    std::vector<Ref<DocumentListLevelGroup>> m_listLevelGroups;
    RefPtr<ListLevelGroupBase> m_bulletedListGroup;
    RefPtr<ListLevelGroupBase> m_numberedListGroup;
    bool m_bAdjustLineHeightInTable = false;
    bool m_bTrackChanges = false;
    uint32_t m_uiNextTrackChangeNumber = 1;
    uint32_t m_uiAuthorIndex = 0xFFFFFFFF;
    std::vector<Ref<String>> m_authors;
    std::deque<Ref<CommentX>> m_comments;
    // How many times each comment is listed, so a reference entering asks
    // in constant time.
    std::unordered_map<const CommentX*, uint32_t> m_listedComments;
    RefPtr<Document1> m_pFinalDocument;
    // The document a view copy shares its styles and records with.
    RefPtr<Document1> m_pViewSource;
    // A copy of this document's content with its styles and records, for
    // a view; the original view's rewritten for it.
    Ref<Document1> CopyForView(bool original);
};

} // namespace kelmo
