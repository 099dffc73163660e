/*
 * Orders directory names as they are stored and lays out a balanced red-black tree over nodes
 * already sorted that way. The tree refers to nodes by index alone, so the caller has to sort by
 * Compare before using the links.
 */
#include "Engine/Base/CompoundFile/CompoundFileTreeOrder.h"

#include "Engine/Base/CompoundFile/CompoundFileFormat.h"
#include "Platform/Foundation/Unicode.h"

namespace kelmo::CompoundFileTreeOrder {

std::u16string_view StoredName(std::u16string_view name)
{
    return name.substr(0, std::min<size_t>(name.size(), CompoundFileFormat::kMaxNameUnits));
}

int Compare(std::u16string_view a, std::u16string_view b)
{
    // Names are cut first, so two that differ only after unit 31 compare equal.
    a = StoredName(a);
    b = StoredName(b);
    // Length decides before any letter does: "zz" sorts before "aaa".
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (size_t i = 0; i < a.size(); ++i) {
        char32_t ua = a[i] == b[i] ? a[i] : Unicode::ToUpper(static_cast<char32_t>(a[i]));
        char32_t ub = a[i] == b[i] ? b[i] : Unicode::ToUpper(static_cast<char32_t>(b[i]));
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
    return 0;
}

int Compare(const String* a, const String* b)
{
    return Compare(a ? a->View() : std::u16string_view(), b ? b->View() : std::u16string_view());
}

BalancedTree BuildBalancedTree(uint32_t count)
{
    BalancedTree tree;
    tree.left.assign(count, kNone);
    tree.right.assign(count, kNone);
    tree.black.assign(count, true);
    if (!count)
        return tree;

    // Height of a size-balanced tree of count nodes: floor(log2(count)) + 1.
    uint32_t height = 0;
    for (uint64_t n = count; n; n >>= 1)
        ++height;
    // True when count + 1 is a power of two, such as 7, so the deepest level is full. The sum is
    // widened so that the largest count does not wrap to 0.
    bool perfect = ((static_cast<uint64_t>(count) + 1) & count) == 0;

    struct Range {
        uint32_t low; // first node
        uint32_t size; // number of nodes
        uint32_t depth; // of the range's top
        uint32_t parent;
        bool isLeft;
    };
    std::vector<Range> pending { { 0, count, 1, kNone, false } };
    while (!pending.empty()) {
        Range range = pending.back();
        pending.pop_back();
        // An empty range leaves its parent's link at kNone.
        if (!range.size)
            continue;
        uint32_t leftSize = (range.size - 1) / 2;
        uint32_t node = range.low + leftSize;
        if (range.parent == kNone)
            tree.top = node;
        else if (range.isLeft)
            tree.left[range.parent] = node;
        else
            tree.right[range.parent] = node;
        // With 5 nodes the height is 3 and node 2 is the top; nodes 0 and 3 sit below it, and
        // nodes 1 and 4, at depth 3, are red.
        tree.black[node] = perfect || range.depth < height;
        pending.push_back({ range.low, leftSize, range.depth + 1, node, true });
        pending.push_back({ node + 1, range.size - 1 - leftSize, range.depth + 1, node, false });
    }
    return tree;
}

} // namespace kelmo::CompoundFileTreeOrder
