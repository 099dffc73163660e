/*
 * Turns a formula's tokens into text with two stacks, one of finished operand texts and one of
 * whitespace still pending. GetAsText empties both, then has the tokens push and pop in list order
 * through the stack object they are handed. Pushing an entry uses up the pending whitespace. The
 * result stands only if exactly one entry is left.
 */
#include "Engine/XLS/XLSPtgStack.h"

#include "Engine/XLS/XLSFormulaRecords.h"

namespace kelmo {

void PtgAttrSpaceType::PrependSpaces(std::u16string& text) const
{
    if (cch == 0)
        return;
    const bool breaks = type == 1 || type == 3 || type == 5;
    // Two units go in per break and the even ones then become CR: a cch of 2 gives four LFs, then
    // CR LF CR LF.
    text.insert(0, breaks ? std::u16string(size_t { cch } * 2, u'\n') : std::u16string(cch, u' '));
    if (breaks) {
        for (size_t i = 0; i < size_t { cch } * 2; i += 2)
            text[i] = u'\r';
    }
}

void XLSPtgStack::PushEntry(XLSPtgStackEntry entry)
{
    // The most recent first, so the oldest ends up in front.
    while (HasMoreAttrSpaceRecords())
        PopAttrSpace().PrependSpaces(entry.text);
    m_pEntries.push_back(std::move(entry));
}

XLSPtgStackEntry XLSPtgStack::PopEntry()
{
    // An empty stack yields an empty text, not a failure; CountRecordsAsText tells the two cases
    // apart.
    if (m_pEntries.empty())
        return {};
    XLSPtgStackEntry entry = std::move(m_pEntries.back());
    m_pEntries.pop_back();
    return entry;
}

PtgAttrSpaceType XLSPtgStack::PopAttrSpace()
{
    if (m_pAttrSpaceRecords.empty())
        return {};
    PtgAttrSpaceType space = m_pAttrSpaceRecords.back();
    m_pAttrSpaceRecords.pop_back();
    return space;
}

bool XLSPtgStack::GetAsText(
    const XLSPtgRenderContext& context, uint16_t col, uint16_t row, std::u16string& text, std::string* reason)
{
    m_pEntries.clear();
    m_pAttrSpaceRecords.clear();
    for (size_t index = 0; index < m_pRgce.size(); ++index) {
        PtgRecord& token = *m_pRgce[index];
        const uint32_t number = token.GetptgRecordNumber();
        if (number == 1 || number == 2) {
            if (reason)
                *reason = std::string(token.GetClassName()) + ": the formula is another cell's";
            return false;
        }
        if (!token.GetAsText(*this, context, col, row)) {
            if (reason) {
                *reason = "token " + std::to_string(index) + " (" + token.GetClassName() + ") has no text form here";
                std::string fields;
                token.DescribeFields(fields);
                *reason += fields;
            }
            return false;
        }
    }
    // Operands that no operator joined leave several entries and an empty token list leaves none;
    // both fail, with text untouched.
    if (m_pEntries.size() != 1) {
        if (reason)
            *reason = "the tokens leave " + std::to_string(m_pEntries.size()) + " texts, not one";
        return false;
    }
    text = std::move(m_pEntries.back().text);
    m_pEntries.clear();
    return true;
}

} // namespace kelmo
