#pragma once

// One tracked change as the review pane lists it: an insertion or a
// deletion over one or more adjacent paragraph objects of one author, with
// the revision record of the first. Made on demand for a listing or for
// one accept or reject; after an accept or reject its objects have left
// the tree and its undo step puts them back.

#include "Engine/Document/Tree/ParagraphObject.h"
#include "Engine/Document/Review/ReviewObjectBase.h"

#include <vector>

namespace kelmo {

class TrackChangeObject final : public ReviewObjectBase {
public:
    static Ref<TrackChangeObject> Create(
        Document1* document, bool isDelete, Quv_TrackChangeInfo* info, ParagraphObject* first);

    bool IsDelete() const { return m_bDelete; }
    // Borrowed.
    Quv_TrackChangeInfo* GetTrackChangeInfo() const { return m_pTrackChangeInfo.get(); }
    const std::vector<RefPtr<ParagraphObject>>& GetParagraphObjects() const { return m_pParagraphObjects; }
    void AddParagraphObjects(const TrackChangeObject& other);
    void SetParagraphObject_(size_t index, ParagraphObject* object);
    void RemoveParagraphObject_(size_t index);

    uint32_t GetGlyphOffset() const override;
    uint32_t GetGlyphLength() const override;
    uint32_t GetAuthorIndex() const override;
    Date* GetTimestamp() const override;
    RefPtr<String> GetDescription(uint32_t maximum) const override;

    // The public operations: one undo step each (without a name).
    void AcceptChange();
    void RejectChange();
    void DoAcceptChange();
    void DoRejectChange();
    // Reject all's step: a rejected deletion of inserted text (text moved
    // here, then deleted) comes back as an insertion, which is rejected
    // too, its own undo step.
    void RejectChangeWhole();
    // Puts the new object in place of every object with the old number.
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* newObject);

    // Whether a paragraph object is listed as a deletion, as an insertion,
    // or not at all (kNone).
    enum class Kind { kNone, kInsert, kDelete };
    static Kind KindOf(const ParagraphObject& object);

private:
    TrackChangeObject(Document1* document, bool isDelete, Quv_TrackChangeInfo* info);

    bool m_bDelete;
    RefPtr<Quv_TrackChangeInfo> m_pTrackChangeInfo;
    std::vector<RefPtr<ParagraphObject>> m_pParagraphObjects;
};

} // namespace kelmo
