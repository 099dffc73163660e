/*
 * Makes reference tokens that share one copy of the formula, and gives each token its own text,
 * cut out only when asked for.
 */
#include "Engine/XLSX/XLSXFormulaToken.h"

#include "Engine/XLSX/XLSXReferences.h"

namespace kelmo {

void XLSXFormulaToken::ParseReferences(String* text, std::vector<Ref<XLSXFormulaToken>>& tokens)
{
    if (!text)
        return;
    Ref<String> formula = text->Copy();
    for (Ref<SpreadsheetReference>& ref : XLSXReferences::Scan(formula.get())) {
        // Offset and length are read first, as ref is moved from in the same call that needs them.
        uint32_t offset = ref->GetOffset();
        uint32_t length = ref->GetLength();
        tokens.push_back(Create(formula, offset, length, std::move(ref)));
    }
}

void XLSXFormulaToken::SetFormula(Ref<String> formula)
{
    m_psFormula_ = std::move(formula);
    if (m_pReference)
        m_pReference->SetBaseText(m_psFormula_.get());
}

String* XLSXFormulaToken::GetString()
{
    if (!m_psToken) {
        std::u16string_view view = m_psFormula_->View();
        // substr throws for a start past the end; with the clamp, an offset of 9 in a text of 5
        // gives an empty token.
        size_t offset = std::min<size_t>(m_uiOffset, view.size());
        m_psToken = String::Create(view.substr(offset, m_uiLength));
    }
    return m_psToken.get();
}

void XLSXFormulaToken::SetString(Ref<String> text)
{
    m_uiLength = static_cast<uint32_t>(text->View().size());
    m_psToken = std::move(text);
}

int32_t XLSXFormulaToken::GetTokenType()
{
    if (m_iType == kPlain && m_uiLength == 1)
        m_iType = kOneCharacter;
    return m_iType;
}

} // namespace kelmo
