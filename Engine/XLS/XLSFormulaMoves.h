#pragma once

// A formula's token bytes following a move: parsed, each reference token
// told of the move (one whose cells are gone becomes its deleted form, of
// the same length, so jumps over it stay right), written back. Tokens that
// do not parse are left as they are and said so: their references cannot
// follow, which the edit checks refuse before any move.

#include "Engine/XLS/XLSMoveCellReferences.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class XLSFormulaMoves {
public:
    enum Result : int32_t { kUnchanged = 0, kMoved = 1, kUnparsed = 2 };
    struct Outcome {
        Result result = kUnchanged;
        // A reference became #REF!: the stored result no longer holds.
        bool referenceDeleted = false;
    };
    // bytes: rgce then rgcb, the first cce of them rgce; on kMoved both
    // hold the moved formula. col, row: the cell the formula is in.
    static Outcome MoveTokens(
        std::vector<uint8_t>& bytes, uint16_t& cce, XLSMoveCellReferences& move, uint16_t col, uint16_t row);
    // data: a record's formula block, cce (2 bytes) then rgce and rgcb.
    static Outcome MoveFormulaData(std::vector<uint8_t>& data, XLSMoveCellReferences& move, uint16_t col, uint16_t row);
    // A shared formula's block as the plain formula of the cell (col, row):
    // its offsets become positions. false when it does not parse.
    static bool ResolveSharedFormula(
        const std::vector<uint8_t>& data, uint16_t col, uint16_t row, std::vector<uint8_t>& resolved);
    // Whether the block parses (a formula that does not cannot follow a move).
    static bool FormulaDataParses(const std::vector<uint8_t>& data);
};

} // namespace kelmo
