#pragma once

// One piece of a cell's formula text: its offset and length in the text
// (UTF-16 units) and, for a reference (type 1), the parsed reference.
// ParseReferences makes one reference token per reference XLSXReferences
// finds in the text.

#include "Engine/SpreadsheetBase/SpreadsheetReference.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class XLSXFormulaToken final : public Object {
public:
    enum : int32_t { kPlain = 0, kReference = 1, kOneCharacter = 100 };
    // Types of the lexical tokens of XLSXCell::TokenizeFormula: an operator
    // or other punctuation character, letters then digits (the shape of a
    // cell reference), a string with its quotes, digits, a name (function,
    // sheet or defined name; a quoted sheet name with its quotes), and the
    // "!" after a sheet name.
    enum : int32_t {
        kPunctuation = kPlain,
        kReferenceShape = kReference,
        kString = 2,
        kDigits = 3,
        kName = 4,
        kSheetSeparator = 5
    };

    static Ref<XLSXFormulaToken> Create(Ref<String> formula, uint32_t offset, uint32_t length, int32_t type = kPlain)
    {
        return adoptRef(new XLSXFormulaToken(std::move(formula), offset, length, type, nullptr));
    }
    static Ref<XLSXFormulaToken> Create(
        Ref<String> formula, uint32_t offset, uint32_t length, Ref<SpreadsheetReference> reference)
    {
        return adoptRef(new XLSXFormulaToken(std::move(formula), offset, length, kReference, std::move(reference)));
    }

    // Appends a reference token for every reference in text.
    static void ParseReferences(String* text, std::vector<Ref<XLSXFormulaToken>>& tokens);

    // Repoints the token at a rewritten formula (offset and length kept).
    void SetFormula(Ref<String> formula);
    String* GetFormula() const noexcept { return m_psFormula_.get(); }
    uint32_t GetOffset() const noexcept { return m_uiOffset; }
    void SetOffset(uint32_t offset) noexcept { m_uiOffset = offset; }
    uint32_t GetLength() const noexcept { return m_uiLength; }
    // The token's text: cut from the formula on first use, or as set.
    String* GetString();
    // Also sets the length to the text's.
    void SetString(Ref<String> text);
    SpreadsheetReference* GetReference() const noexcept { return m_pReference.get(); }
    // A plain token of one character answers (and keeps) kOneCharacter.
    int32_t GetTokenType();
    // The type as made or set, never changed by reading it.
    int32_t GetType() const noexcept { return m_iType; }
    void SetType(int32_t type) noexcept { m_iType = type; }

private:
    XLSXFormulaToken(
        Ref<String> formula, uint32_t offset, uint32_t length, int32_t type, RefPtr<SpreadsheetReference> reference)
        : m_psFormula_(std::move(formula)),
          m_uiOffset(offset),
          m_uiLength(length),
          m_iType(type),
          m_pReference(std::move(reference))
    {
    }

    Ref<String> m_psFormula_;
    uint32_t m_uiOffset;
    uint32_t m_uiLength;
    int32_t m_iType;
    RefPtr<String> m_psToken;
    RefPtr<SpreadsheetReference> m_pReference;
};

} // namespace kelmo
