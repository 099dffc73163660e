#pragma once

// Token arrays (cce bytes of tokens, then the extra data some tokens keep
// behind them) to token lists and back. The bytes come from the file: every
// token and its body is read through a bounds-checked stream over exactly
// its share, and a cut, unknown or malformed token fails the whole array
// with a reason; no partial list survives.

#include "Engine/XLS/XLSFormulaRecords.h"
#include "Engine/XLS/XLSPtgStack.h"

#include <string>
#include <vector>

namespace kelmo {

class XLSParsedFormula final : public Object {
public:
    static Ref<XLSParsedFormula> Create(std::vector<Ref<PtgRecord>> rgce)
    {
        return adoptRef(new XLSParsedFormula(std::move(rgce)));
    }
    const std::vector<Ref<PtgRecord>>& GetRgce() const { return m_pRgce; }
    // cce, rgce, rgcb.
    bool WriteToStream(BaseBinaryOutputStream* stream);
    // rgce and rgcb; cce gets the length of rgce.
    bool WriteToStreamNoCCE(BaseBinaryOutputStream* stream, uint32_t* cce = nullptr);
    // The text relative to cell (col, row), without "=".
    bool GetAsText(const XLSPtgRenderContext& context, uint16_t col, uint16_t row, std::u16string& text,
        std::string* reason = nullptr) const;
    // True when the first token is PtgExp: the cell it points to.
    bool GetFormulaOrigin(uint16_t* col, uint16_t* row) const;

private:
    explicit XLSParsedFormula(std::vector<Ref<PtgRecord>> rgce) : m_pRgce(std::move(rgce)) { }
    std::vector<Ref<PtgRecord>> m_pRgce;
};

class XLSFormulaParser {
public:
    // length counts rgce and rgcb; cce is rgce's part of it.
    static RefPtr<XLSParsedFormula> ParseRgceAndRgcb(
        const uint8_t* bytes, uint32_t offset, uint32_t length, uint32_t cce, std::string* reason = nullptr);
    static RefPtr<XLSParsedFormula> ParseRgce(
        const uint8_t* bytes, uint32_t offset, uint32_t cce, std::string* reason = nullptr);
    static bool ParseRgcb(const uint8_t* bytes, uint32_t offset, uint32_t length, XLSParsedFormula& formula,
        std::string* reason = nullptr);
    // A record's formula data: cce (2 bytes), rgce, rgcb.
    static RefPtr<XLSParsedFormula> ParseFormulaData(
        const uint8_t* bytes, uint32_t length, std::string* reason = nullptr);
    // The token object for a token number; none for a number without one.
    static RefPtr<PtgRecord> CreateToken(uint32_t number);
};

} // namespace kelmo
