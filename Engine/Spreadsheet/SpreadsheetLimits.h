#pragma once

// The caps of the spreadsheet model against runaway coordinates and deep
// structures. Each says where its number comes from.

#include "Engine/SpreadsheetBase/SheetLimits.h"

#include <cstdint>

namespace kelmo::SpreadsheetLimits {

// The store refuses positions outside the sheet's grid, so a coordinate
// from an edit or a file never sizes an array beyond it.
inline constexpr int32_t kMaxSheetCols = SheetLimits::kMaxColumns;
inline constexpr int32_t kMaxSheetRows = SheetLimits::kMaxRows;

// The value that means "no row" or "no column" (and an unknown cached count).
inline constexpr int32_t kNoIndex = 2147483647;

// Evaluation pushes each cell it evaluates on the evaluation stack. Cells a
// formula depends on are evaluated first, deepest first, so a chain of any
// length evaluates a few frames deep; only a cycle can nest evaluation
// further, and past this depth the cell evaluates as a circular reference
// rather than overflowing the machine stack (a frame of the evaluation
// recursion costs well under 2 KiB even with sanitizers: 1000 of them stay
// far below an 8 MiB stack).
inline constexpr uint32_t kMaxEvaluationDepth = 1000;

// Format list indexes come from files: a list grows to at most this many
// slots (a file's style table holds at most 64,000 formats; sixteen times
// that leaves room for formats added by edits).
inline constexpr uint32_t kMaxCellFormats = 1u << 20;

// The workbook's undo stack holds at most this many actions.
inline constexpr uint32_t kUndoActionLimit = 100;

// formula: a parsed formula whose tree nests deeper than this is kept as
// text. Evaluation, edit text and copying walk a tree recursively, one
// frame or two per level; a chain of operators nests one level per operator
// (=1+1+... of 8 KB is about 4,100 levels). Measured under AddressSanitizer a
// level costs well under 1 KiB, so the cap stays within a few MiB of stack.
inline constexpr uint32_t kMaxFormulaDepth = 5000;
// formula: a cell text longer than this is kept as text without parsing.
// Files hold formulas of at most 8,192 characters; twice that leaves room
// for constants and white space while a longer text never costs a match.
inline constexpr uint32_t kMaxFormulaLength = 16384;

} // namespace kelmo::SpreadsheetLimits
