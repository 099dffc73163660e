#pragma once

// A caret or selection end of the plain-text model: a paragraph, one of its
// blocks and a character index within that block (on a picture 0 is before
// it, 1 after), with the caret's view point.
//
// The point holds its paragraph and block: an edit that removes them (a
// deleted table, a merge) leaves the point naming a node that is still alive
// and is no child of anything, so a later look at the point reads no freed
// node.

#include "App/Classes/WordProcessor/Line.h"

#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo::wp {

class Block;
class Paragraph;

// A counted reference that reads as the node's pointer.
template <typename T> class HeldNode {
public:
    HeldNode() noexcept = default;
    HeldNode(T* node) noexcept : m_node(node) { }
    HeldNode& operator=(T* node) noexcept
    {
        m_node = node;
        return *this;
    }
    operator T*() const noexcept { return m_node.get(); }
    T* get() const noexcept { return m_node.get(); }
    T* operator->() const noexcept { return m_node.get(); }

private:
    RefPtr<T> m_node;
};

class InsertionPoint {
public:
    // Out of line: the nodes are complete only where the model is.
    InsertionPoint() noexcept;
    InsertionPoint(const InsertionPoint& other) noexcept;
    InsertionPoint& operator=(const InsertionPoint& other) noexcept;
    ~InsertionPoint();

    InsertionPoint copy() const noexcept { return *this; }
    void fromInsertionPoint(const InsertionPoint& other) noexcept { *this = other; }
    bool isSameAs(const InsertionPoint& other) const noexcept
    {
        return paragraph.get() == other.paragraph.get() && block.get() == other.block.get()
            && uiBlockIndex == other.uiBlockIndex;
    }

    HeldNode<Paragraph> paragraph;
    HeldNode<Block> block;
    uint32_t uiBlockIndex = 0;
    LayoutPoint pt;
};

// A selection: start before end.
class SelectionRange {
public:
    SelectionRange() noexcept;
    SelectionRange(const InsertionPoint& start, const InsertionPoint& end) noexcept;
    SelectionRange(const SelectionRange& other) noexcept;
    SelectionRange& operator=(const SelectionRange& other) noexcept;
    ~SelectionRange();
    // Both ends become the point; selected is kept.
    SelectionRange& fromInsertionPoint(const InsertionPoint& point) noexcept
    {
        ipstart = point, ipend = point;
        return *this;
    }
    // The other's ends; selected is kept.
    SelectionRange& fromSelectionRange(const SelectionRange& other) noexcept
    {
        ipstart = other.ipstart, ipend = other.ipend;
        return *this;
    }
    // The same ends, never selected.
    SelectionRange copy() const noexcept { return SelectionRange(ipstart, ipend); }
    bool isEmpty() const noexcept { return ipstart.isSameAs(ipend); }
    // The ends compared; selected is not.
    bool isSameAs(const SelectionRange& other) const noexcept
    {
        return ipstart.isSameAs(other.ipstart) && ipend.isSameAs(other.ipend);
    }

    InsertionPoint ipstart;
    InsertionPoint ipend;
    bool selected = false;
};

} // namespace kelmo::wp
