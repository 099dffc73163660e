#pragma once

// The node of the plain-text model's tree: margins and width in view units
// (18 twips each, 80 to the inch), the laid-out position, the owned
// children and a borrowed pointer to the parent.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <vector>

namespace kelmo::wp {

class Block;
class Document;
class StyleObject;
class ViewFont;

// A whole-tree pass: the walk (BaseChildObject::DoIterate) calls the start
// of each node before its children, its end after them, and each block as
// a leaf. level is the depth (0 the document, 1 its paragraphs and tables,
// a block one more than its paragraph); index and count place the node
// among its parent's children (the document: 0 of 1).
class DocumentIterator {
public:
    virtual ~DocumentIterator() = default;
    virtual void HandleObjectStart(class BaseChildObject&, int32_t /*level*/, int32_t /*index*/, int32_t /*count*/) { }
    virtual void HandleObjectEnd(class BaseChildObject&, int32_t /*level*/, int32_t /*index*/, int32_t /*count*/) { }
    virtual void HandleLeaf(Block&, int32_t /*level*/) { }
};

// Twips to view units and back, truncating toward zero.
int32_t IPHONE_TWIPS_TO_PIXELS(int32_t twips) noexcept;
int32_t IPHONE_PIXELS_TO_TWIPS(int32_t units) noexcept;

#ifdef KELMO_TREE_PROBE
// Children visited by the layout's sums and by the child lookups, for tests
// that check what a run of edits walks. Only the test build has it.
struct LayoutWalkProbe {
    static inline uint64_t s_children = 0;
};
#endif

class BaseChildObject : public Object {
public:
    ~BaseChildObject() override;

    // The children, in order.
    const std::vector<Ref<BaseChildObject>>& objects() const noexcept { return m_objects; }
    size_t objectCount() const noexcept { return m_objects.size(); }
    // Sets the node's parent to this node and appends (inserts) it.
    void addObject2(Ref<BaseChildObject> node);
    void insertObject(Ref<BaseChildObject> node, uint32_t index);
    // Null for an index that is negative or past the end.
    BaseChildObject* objectAtIndex(int64_t index) const noexcept;
    // The child's position; -1 when it is not a child.
    int64_t indexOfObject(const BaseChildObject* node) const noexcept;
    void removeObjectAtIndex(size_t index);
    void removeAllObjects();

    BaseChildObject* parent() const noexcept { return m_parent; }
    // Changes no child list.
    void setParent(BaseChildObject* parent) noexcept;
    // The node without a parent above this one (the root). Remembered
    // while no node's parent changes, so that deep trees (tables in
    // tables) do not walk to the root at every level of a layout.
    BaseChildObject* topLevelDocument() noexcept;
    // The number of tables around the node.
    virtual int32_t tableLevel() const noexcept;

    // A count that moves on whenever any node's band may have moved (a
    // child list changed, lines broken again): the containers' band
    // records are good while it stands still.
    static uint64_t LayoutEpoch() noexcept;
    static void LayoutMayHaveMoved() noexcept;

    int32_t leftMarginTwips() const noexcept { return IPHONE_PIXELS_TO_TWIPS(leftMargin); }
    int32_t rightMarginTwips() const noexcept { return IPHONE_PIXELS_TO_TWIPS(rightMargin); }
    int32_t topMarginTwips() const noexcept { return IPHONE_PIXELS_TO_TWIPS(topMargin); }
    int32_t bottomMarginTwips() const noexcept { return IPHONE_PIXELS_TO_TWIPS(bottomMargin); }
    void setLeftMarginTwips(int32_t twips) noexcept { leftMargin = IPHONE_TWIPS_TO_PIXELS(twips); }
    void setRightMarginTwips(int32_t twips) noexcept { rightMargin = IPHONE_TWIPS_TO_PIXELS(twips); }
    void setTopMarginTwips(int32_t twips) noexcept { topMargin = IPHONE_TWIPS_TO_PIXELS(twips); }
    void setBottomMarginTwips(int32_t twips) noexcept { bottomMargin = IPHONE_TWIPS_TO_PIXELS(twips); }

    // The start, then each child's walk (the children present once the
    // start is handled), then the end.
    virtual void DoIterate(int32_t level, int32_t index, int32_t count, DocumentIterator& iterator);
    // The root's view scale: a Document's registered view's, 0 without one.
    virtual double GetViewScaleFactor() noexcept;
    // The root's font for the style: a Document's view's; null without a
    // view, for a null style, or under a root that is no Document.
    virtual RefPtr<ViewFont> FontFromStyle(const StyleObject* style);
    // The node's left edge from the root's: leftMarginScaled plus the
    // parent's offset.
    virtual double XOffsetFromTopLevel() noexcept;
    // topMargin x scale plus the parent's offset.
    virtual double YOffsetFromTopLevel() noexcept;
    // The margin, times the view scale when scaleLeftAndRightMargins.
    int32_t leftMarginScaled() noexcept;
    int32_t rightMarginScaled() noexcept;

    // A new owned copy of this node and its children.
    virtual RefPtr<BaseChildObject> copyObject() const { return nullptr; }
    // Copies this node into a target made by copyObject.
    virtual void Copy(BaseChildObject& target) const;

    int32_t topMargin = 0;
    int32_t leftMargin = 0;
    int32_t rightMargin = 0;
    int32_t bottomMargin = 0;
    int32_t width = 0;
    double layoutY = 0;
    double layoutX = 0;
    bool scaleLeftAndRightMargins = false;

protected:
    BaseChildObject() = default;

private:
    // Moves on whenever a parent link may change or a node goes away.
    static void TreeMayHaveChanged() noexcept;

    std::vector<Ref<BaseChildObject>> m_objects;
    BaseChildObject* m_parent = nullptr;
    BaseChildObject* m_root = nullptr;
    uint64_t m_rootEpoch = 0;
};

} // namespace kelmo::wp
