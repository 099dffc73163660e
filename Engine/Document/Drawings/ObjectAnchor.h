#pragma once

// The paragraph object that holds a floating item: one glyph in its
// paragraph. It owns the item and carries its z-order (higher lies above).
// The document's content root lists every anchor in its tree, below-text
// anchors first, each group by ascending z-order.
//
// Binary form: the paragraph object's, then the item's (FloatingItem.h).
// The z-order is not part of it.

#include "Engine/Document/Tree/ParagraphObject.h"

namespace kelmo {

class FloatingItem;

class ObjectAnchor : public ParagraphObject {
public:
    static Ref<ObjectAnchor> Create() { return adoptRef(new ObjectAnchor()); }
    ~ObjectAnchor() override;
    NodeKind GetKind() const override { return NodeKind::ObjectAnchor; }
    RefPtr<BaseChildObject1> CreateObject() override { return Create(); }

    // The floating item the anchor holds (FloatingItem.h defines it).
    FloatingItem* GetFloatingItem() const;
    void SetFloatingItem_(RefPtr<FloatingItem> item);
    uint32_t GetZOrder() const { return m_uiZOrder; }
    uint32_t GetZOrder_() const { return m_uiZOrder; }
    void SetZOrder_(uint32_t value) { m_uiZOrder = value; }
    // The graphic's order too, and the document's anchor list re-sorted.
    void SetZOrder(uint32_t value);
    bool GetBelowText() const;
    // The item's undoable edit.
    void SetBelowText(bool below);

    // The base copy, then a clone of the item (re-pointed to the target)
    // and the z-order.
    void Copy_(BaseChildObject1& destination, const CopyParams* params) override;
    uint32_t GetLength(DocSerializeHelper& context) override;
    bool Write(BaseBinaryOutputStream& stream, DocSerializeHelper& context) override;
    bool Read(BaseBinaryInputStream& stream, DocSerializeHelper& context) override;
    // A copy put into the tree as content (deleted content put back by
    // undo) is written into the backing with its look and placement.
    void LowLevelInsertObjectContent(const DocumentPosition& position, RefPtr<Object> cookie) override;

protected:
    ObjectAnchor() = default;

private:
    RefPtr<Object> m_pFloatingItem;
    uint32_t m_uiZOrder = 0;
};

} // namespace kelmo
