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

// Number format fractions. Denominators of up to this many digits are
// searched ("?????" is five); longer runs from files count as this many.
inline constexpr int32_t kMaxFractionDigits = 15;
// Up to this limit (five-digit denominators) every denominator is tried in
// turn; beyond it the best rational approximation is taken from the
// continued fraction, so a long run costs a few dozen steps, not 10^k.
inline constexpr uint64_t kFractionSearchLimit = 100000;
// A fixed denominator written in a code is capped here (15 digits).
inline constexpr uint64_t kMaxFractionDenominator = 1000000000000000ull;

// Spreading a merged region's format creates its missing cells; a region
// of more cells than this (up to the whole grid, 2^34 positions) formats
// only the cells that exist, so a merge cannot allocate without bound.
inline constexpr uint64_t kMaxMergeFormatCells = 1u << 16;

// Rows or columns inserted inside a table get empty texts so the back-end
// sees the table's cells; past this many cells the table only grows.
inline constexpr uint64_t kMaxTableFillCells = 1u << 20;

// A fill of one cell over a rectangle creates a cell per position: at most
// this many (four million cells, far past any sheet a phone edits; the whole
// grid would be 2^34).
inline constexpr uint64_t kMaxFillCells = 1u << 22;

// Formatting a rectangle gives every position a cell of its own: up to this
// many positions (as a fill). A larger rectangle that does not span the
// grid's width or height (those go to row or column formats) formats only
// the cells that exist.
inline constexpr uint64_t kMaxFormatRangeCells = 1u << 22;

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

// refs: a range turned into an array of values (an array formula over
// A:XFD) covers the sheet's used part only, and at most this many cells:
// 4M elements of a pointer each stay within tens of megabytes.
inline constexpr uint64_t kMaxRangeArrayCells = 1u << 22;

// refs: defined names evaluated inside one another (X defined as Y+1, Y as
// Z+1...) nest the evaluation a few frames per name; past this depth the
// name reads as #NAME? rather than overflowing the machine stack. Names
// that are plain aliases of other names are followed in a loop and do not
// count.
inline constexpr uint32_t kMaxNameNesting = 256;

// A cell holds at most 32,767 characters of text; a text function whose
// result would be longer (REPT, SUBSTITUTE, CONCATENATE, REPLACE) gives
// #VALUE! and never builds it, so one formula cannot exhaust memory.
inline constexpr uint32_t kMaxTextResultLength = SheetLimits::kMaxCellTextLength;
// FIXED and DOLLAR print at most this many decimals; more give #VALUE!.
inline constexpr int32_t kMaxFixedDecimals = 127;

} // namespace kelmo::SpreadsheetLimits
