#pragma once

// The paragraph object that holds a floating item: one glyph in its
// paragraph. The document's content root lists every anchor in its tree.

#include "Engine/Document/ParagraphObject.h"

namespace kelmo {

class ObjectAnchor : public ParagraphObject {
public:
    static Ref<ObjectAnchor> Create() { return adoptRef(new ObjectAnchor()); }
    NodeKind GetKind() const override { return NodeKind::ObjectAnchor; }

protected:
    ObjectAnchor() = default;
};

} // namespace kelmo
