/*
 * Carries a formula's token bytes through a move of cells, and turns a shared formula into a plain
 * one, by parsing the bytes, changing the tokens and writing them back. The block form strips its
 * two-byte count and goes through the bare token form, so the move logic exists once. Output
 * arguments are replaced only when the new bytes are complete, so after a failure the caller still
 * holds the old ones. The move object's change flag is shared by successive formulas and is
 * merged, not overwritten.
 */
#include "Engine/XLS/XLSFormulaMoves.h"

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/XLS/XLSFormulaParser.h"
#include "Engine/XLS/XLS_2_5/PtgRecords.h"

namespace kelmo {

namespace {

// rgce and rgcb of the tokens; false when they cannot be written or rgce
// passes 16 bits.
bool WriteTokens(XLSParsedFormula& formula, std::vector<uint8_t>& bytes, uint16_t& cce)
{
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    uint32_t length = 0;
    // length covers rgce alone, while the stream ends up holding rgce and rgcb. The 16-bit limit
    // therefore applies to the tokens only, and bytes may be longer than cce.
    if (!formula.WriteToStreamNoCCE(out.get(), &length) || length > 0xFFFF)
        return false;
    uint32_t count = 0;
    const uint8_t* written = out->GetBytes(&count);
    bytes.assign(written, written + count);
    cce = static_cast<uint16_t>(length);
    return true;
}

// Low byte first: 0x2C 0x01 gives 0x012C, which is 300. A block too short to hold the count reads
// as 0, the same as a formula without tokens.
uint16_t ReadCCE(const std::vector<uint8_t>& data)
{
    return data.size() < 2 ? 0 : static_cast<uint16_t>(data[0] | data[1] << 8);
}

} // namespace

XLSFormulaMoves::Outcome XLSFormulaMoves::MoveTokens(
    std::vector<uint8_t>& bytes, uint16_t& cce, XLSMoveCellReferences& move, uint16_t col, uint16_t row)
{
    Outcome outcome;
    if (cce == 0)
        return outcome;
    RefPtr<XLSParsedFormula> parsed
        = XLSFormulaParser::ParseRgceAndRgcb(bytes.data(), 0, static_cast<uint32_t>(bytes.size()), cce);
    if (!parsed) {
        outcome.result = kUnparsed;
        return outcome;
    }
    // The flag may already be set by an earlier formula. Clearing it lets the test below speak for
    // this formula alone; the old value is then put back by the "or", so an earlier change is not
    // lost.
    const bool before = move.GetbChangeMade();
    move.SetbChangeMade(false);
    // This copies the references, not the tokens. Replacing an element changes only this list,
    // which is why the result is built from it and not from parsed.
    std::vector<Ref<PtgRecord>> tokens = parsed->GetRgce();
    for (Ref<PtgRecord>& token : tokens) {
        if (token->MoveReferences(move, col, row))
            continue;
        // A token that neither follows the move nor has a deleted form stays as it is.
        if (RefPtr<PtgRecord> error = token->CreateRefError()) {
            token = error.releaseNonNull();
            outcome.referenceDeleted = true;
            move.SetbChangeMade(true);
        }
    }
    const bool changed = move.GetbChangeMade();
    move.SetbChangeMade(before || changed);
    if (!changed)
        return outcome;
    Ref<XLSParsedFormula> moved = XLSParsedFormula::Create(std::move(tokens));
    std::vector<uint8_t> written;
    uint16_t writtenCCE = 0;
    if (!WriteTokens(moved, written, writtenCCE)) {
        outcome.result = kUnparsed;
        return outcome;
    }
    bytes = std::move(written);
    cce = writtenCCE;
    outcome.result = kMoved;
    return outcome;
}

XLSFormulaMoves::Outcome XLSFormulaMoves::MoveFormulaData(
    std::vector<uint8_t>& data, XLSMoveCellReferences& move, uint16_t col, uint16_t row)
{
    if (data.size() < 2)
        return {};
    uint16_t cce = ReadCCE(data);
    std::vector<uint8_t> bytes(data.begin() + 2, data.end());
    Outcome outcome = MoveTokens(bytes, cce, move, col, row);
    if (outcome.result != kMoved)
        return outcome;
    // Only the count and the tokens make up the block, so everything is rebuilt after the first
    // two bytes.
    data.resize(2);
    data[0] = static_cast<uint8_t>(cce);
    data[1] = static_cast<uint8_t>(cce >> 8);
    data.insert(data.end(), bytes.begin(), bytes.end());
    return outcome;
}

bool XLSFormulaMoves::ResolveSharedFormula(
    const std::vector<uint8_t>& data, uint16_t col, uint16_t row, std::vector<uint8_t>& resolved)
{
    RefPtr<XLSParsedFormula> parsed
        = XLSFormulaParser::ParseFormulaData(data.data(), static_cast<uint32_t>(data.size()));
    if (!parsed)
        return false;
    // Offsets are resolved in place in the parsed tokens, so parsed itself is what gets written;
    // tokens of other classes pass through unchanged.
    for (const Ref<PtgRecord>& token : parsed->GetRgce()) {
        if (auto* reference = DynamicCast<PtgRef>(token.get()))
            reference->ResolveOffsets(col, row);
    }
    std::vector<uint8_t> bytes;
    uint16_t cce = 0;
    if (!WriteTokens(*parsed, bytes, cce))
        return false;
    resolved = { static_cast<uint8_t>(cce), static_cast<uint8_t>(cce >> 8) };
    resolved.insert(resolved.end(), bytes.begin(), bytes.end());
    return true;
}

bool XLSFormulaMoves::FormulaDataParses(const std::vector<uint8_t>& data)
{
    // A count of 0 passes without parsing: there are no tokens that would have to follow a move.
    return ReadCCE(data) == 0 || XLSFormulaParser::ParseFormulaData(data.data(), static_cast<uint32_t>(data.size()));
}

} // namespace kelmo
