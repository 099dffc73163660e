#pragma once

// How a container of block-level WordprocessingML (the body, a table cell,
// a header or footer, a note, a comment, a text box's content) is counted
// in glyph units, the block-level half of DOCXParagraphWalker's table:
// - a paragraph counts 1 (its mark) plus its content;
// - a table counts the sum of its rows, a row the sum of its cells plus 1
//   (its end mark), a cell its objects but at least 1;
// - a "w:bookmarkStart" with a "w:name" and a "w:bookmarkEnd" with a
//   "w:id" standing between blocks are objects of 0 units;
// - block content controls ("w:sdt"/"w:sdtContent"), "w:customXml" and the
//   preferred branch of an "mc:AlternateContent" are seen through: their
//   paragraphs, tables, rows and cells are the container's, table's and
//   row's own;
// - nothing else is an object ("w:sectPr", "w:tblPr", proofing marks...).
// Nesting deeper than DOCXLimits::kMaxBlockDepth is not entered.
//
// Every scope given is that of the element's parent (the part's root down
// to the parent entered), as DOCXParagraphWalker's helpers take it.

#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/XML/XMLTag.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class DOCXBlockWalker final {
public:
    DOCXBlockWalker() = delete;

    enum class ObjectKind { kParagraph, kTable, kBookmarkStart, kBookmarkEnd };
    struct Object {
        // Borrowed from the container's tree.
        XMLTag* tag;
        ObjectKind kind;
        uint32_t offset;
        uint32_t length;
        // The scope of the object's parent, for walking it further.
        XMLNamespaceScope scope;
    };

    // The container's objects in document order, with their offsets in it.
    static std::vector<Object> GetObjects(const XMLNamespaceScope& scope, XMLTag* container);
    // The rows of a table and the cells of a row, as objects (kind and
    // scope only meaningful; offsets counted inside the table or row).
    static std::vector<Object> GetRows(const XMLNamespaceScope& scope, XMLTag* table);
    static std::vector<Object> GetCells(const XMLNamespaceScope& scope, XMLTag* row);

    static uint32_t GetContainerLength(const XMLNamespaceScope& scope, XMLTag* container);
    static uint32_t GetParagraphLength(const XMLNamespaceScope& scope, XMLTag* paragraph);
    static uint32_t GetTableLength(const XMLNamespaceScope& scope, XMLTag* table);
    static uint32_t GetRowLength(const XMLNamespaceScope& scope, XMLTag* row);
    static uint32_t GetCellLength(const XMLNamespaceScope& scope, XMLTag* cell);
};

} // namespace kelmo
