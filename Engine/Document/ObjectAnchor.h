#pragma once

// The paragraph object that holds a floating item: one glyph in its
// paragraph. The document's content root lists every anchor in its tree.

#include "Engine/Document/ParagraphObject.h"

namespace kelmo {

class FloatingItem;

class ObjectAnchor : public ParagraphObject {
public:
    static Ref<ObjectAnchor> Create() { return adoptRef(new ObjectAnchor()); }
    NodeKind GetKind() const override { return NodeKind::ObjectAnchor; }

    // The floating item the anchor holds (FloatingItem.h defines these).
    FloatingItem* GetFloatingItem() const;
    void SetFloatingItem_(RefPtr<FloatingItem> item);
    // Higher lies above.
    uint32_t GetZOrder_() const { return m_uiZOrder; }
    void SetZOrder_(uint32_t value) { m_uiZOrder = value; }

protected:
    ObjectAnchor() = default;

private:
    RefPtr<Object> m_pFloatingItem;
    uint32_t m_uiZOrder = 0;
};

} // namespace kelmo
