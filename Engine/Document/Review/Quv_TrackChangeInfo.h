#pragma once

// One revision record: the change number (unique in the document), the
// author's index in the document's author list and when the change was
// made. A paragraph object holds one for its tracked insertion and one for
// its tracked deletion; records are shared by reference between objects
// made from one another (the halves of a split run, a hidden run and the
// run it replaced).

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class Document1;

class Quv_TrackChangeInfo final : public Object {
public:
    static constexpr uint32_t kNoAuthor = 0xFFFFFFFF;

    static Ref<Quv_TrackChangeInfo> Create() { return adoptRef(new Quv_TrackChangeInfo()); }

    // The document's next change number, its current author and now.
    void Setup(Document1& document);
    // Stores the number and pushes the document's next number past it, so a
    // number read from a file is never handed out again.
    void SetTrackChangeNumber(Document1& document, uint32_t number);
    // Same number, author and (shared) date.
    Ref<Quv_TrackChangeInfo> Clone() const;

    uint32_t GetTrackChangeNumber() const { return m_uiTrackChangeNumber; }
    void SetTrackChangeNumber_(uint32_t number) { m_uiTrackChangeNumber = number; }
    uint32_t GetAuthorIndex() const { return m_uiAuthorIndex; }
    void SetAuthorIndex(uint32_t index) { m_uiAuthorIndex = index; }
    // Borrowed; null when unknown.
    Date* GetTimestamp() const { return m_pdtTimestamp_.get(); }
    void SetTimestamp(RefPtr<Date> date) { m_pdtTimestamp_ = std::move(date); }

private:
    Quv_TrackChangeInfo() = default;

    uint32_t m_uiTrackChangeNumber = 0;
    uint32_t m_uiAuthorIndex = kNoAuthor;
    RefPtr<Date> m_pdtTimestamp_;
};

} // namespace kelmo
