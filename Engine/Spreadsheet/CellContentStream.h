#pragma once

// The records of the cell clipboard stream for one cell and for each value
// and formula node. Little-endian; a node is its kind (Int), its bracketed
// flag and its data; a missing child is the kind -1 alone. Kinds: 1
// reference, 2 range, 3 array, 4 operation, 5 function call, 6 number, 7
// text, 8 logical, 9 error, 10 an old stream's table reference (a range
// payload, read at the top of a cell only), and kinds of our own that
// readers of older streams refuse: 11 a defined name (its name), 12 a call
// of a function the registry does not know (its name, then the arguments
// as kind 5), 13 a table reference by name (the table, the two columns and
// the row part), resolved in the workbook pasted into.
//
// Only -1 means "none": any other kind a reader does not know fails the
// record, so a paste never silently drops an operand or an argument.
//
// Reading is hostile-safe: every count is checked against the bytes left
// before anything is sized from it, and nesting deeper than
// kMaxClipboardNodeDepth fails the record instead of deepening the stack.

#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class Cell;
class CellContentBase;
class WBReadContext;
class Worksheet;

class CellContentStream {
public:
    static constexpr uint32_t kWrittenVersion = 22;
    static constexpr uint32_t kOldestVersion = 17;
    static constexpr int32_t kDefinedNameKind = 11;
    static constexpr int32_t kUnknownFunctionKind = 12;
    static constexpr int32_t kTableReferenceKind = 13;
    static constexpr int32_t kLastKind = kTableReferenceKind;
    // Each level costs a few frames of the reader and the writer; a cell's
    // formula nests far less (its text is at most 16,384 characters).
    static constexpr uint32_t kMaxClipboardNodeDepth = 512;

    // A node with its kind, or the kind -1 alone for none; false when a
    // field could not be written or the node has no stream form.
    static bool WriteCellBaseToStream(const CellContentBase* content, BaseBinaryOutputStream* stream);
    // A node at the top of a cell: kinds 1 to kLastKind; anything else fails.
    // Null on failure (or Read Error from the stream).
    static RefPtr<CellContentBase> ReadFromStream(Cell* parent, BaseBinaryInputStream* stream, WBReadContext* context);
    // A child node: kind -1 yields none and succeeds; an unknown kind fails.
    static bool ReadCellContentBaseFromStream(Object* parent, BaseBinaryInputStream* stream, WBReadContext* context,
        RefPtr<CellContentBase>& out, uint32_t depth);

    static bool WriteWorksheetLink(BaseBinaryOutputStream* stream, const Worksheet* worksheet, bool specified);
    // A name that no sheet bears gives no sheet and still succeeds.
    static bool ReadWorksheetReferenceFromStream(
        BaseBinaryInputStream* stream, WBReadContext* context, Worksheet** worksheet, bool* specified);

    // The cell record, its presence flag included (a null cell is absent).
    static bool WriteCellToStream(Cell* cell, BaseBinaryOutputStream* stream);
    // The record after its presence flag, into a fresh cell.
    static bool ReadCellFromStream(Cell* cell, BaseBinaryInputStream* stream, WBReadContext* context);
};

} // namespace kelmo
