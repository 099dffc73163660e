#pragma once

// The order of names in a compound file's directory trees, and the balanced
// red-black tree the writer builds when the links an object list carries do
// not already form an ordered tree over its children.
//
// Order: a shorter name sorts first; names of equal length compare unit by
// unit after upper-casing each UTF-16 unit (readers that search a tree by
// name depend on it).

#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelmo::CompoundFileTreeOrder {

// The part of a name that goes on disk: at most 31 units.
std::u16string_view StoredName(std::u16string_view name);
// <0, 0, >0; a null name is empty.
int Compare(std::u16string_view a, std::u16string_view b);
int Compare(const String* a, const String* b);

constexpr uint32_t kNone = 0xFFFFFFFFu;

// A tree over count nodes numbered 0..count-1 in sorted order.
struct BalancedTree {
    uint32_t top = kNone;
    std::vector<uint32_t> left;
    std::vector<uint32_t> right;
    std::vector<bool> black;
};

// Builds a size-balanced tree (each subtree's halves differ by at most one
// node) over count sorted nodes, coloured as a valid red-black tree: the
// nodes on the deepest level are red when that level is incomplete, every
// other node black. Every path from the top to a missing child then passes
// the same number of black nodes, and no red node has a red child.
BalancedTree BuildBalancedTree(uint32_t count);

} // namespace kelmo::CompoundFileTreeOrder
