#pragma once

// Positions and ranges the page view hands to text input: each holds its
// own copy of a document position, so callers may move what they get back.

#include "Engine/Document/Tree/DocumentPosition.h"
#include "Platform/UI/UITextInput.h"

namespace kelmo {

class CoreTextPosition final : public UITextPosition {
public:
    static Ref<CoreTextPosition> initWithDocumentPosition(const DocumentPosition& position)
    {
        return adoptRef(new CoreTextPosition(position));
    }
    // A fresh copy.
    Ref<DocumentPosition> documentPosition() const { return m_position->Clone(); }
    const DocumentPosition& position() const { return *m_position; }
    void fromDocumentPosition(const DocumentPosition& position) { m_position->Copy(position); }
    void fromCoreTextPosition(const CoreTextPosition& other) { m_position->Copy(*other.m_position); }
    bool isSameAs(const CoreTextPosition& other) const { return m_position->Compare(*other.m_position) == 0; }
    int64_t offset() const { return m_position->GetGlyphOffset(); }

private:
    explicit CoreTextPosition(const DocumentPosition& position) : m_position(position.Clone()) { }
    Ref<DocumentPosition> m_position;
};

class CoreTextRange final : public UITextRange {
public:
    static Ref<CoreTextRange> initWithDocumentRange(const DocumentRange& range)
    {
        return adoptRef(new CoreTextRange(range));
    }
    UITextPosition* start() const override { return m_start.get(); }
    UITextPosition* end() const override { return m_end.get(); }
    CoreTextPosition& startPosition() const { return *m_start; }
    CoreTextPosition& endPosition() const { return *m_end; }
    // Over the start's node, from the start's glyph offset to the end's.
    Ref<DocumentRange> GetDocumentRange() const;
    bool isEmpty() const override { return m_start->isSameAs(*m_end); }

private:
    explicit CoreTextRange(const DocumentRange& range);
    Ref<CoreTextPosition> m_start, m_end;
};

} // namespace kelmo
