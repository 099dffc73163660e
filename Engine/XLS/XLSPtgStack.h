#pragma once

// Renders a token list (reverse Polish order) as formula text: each token
// in turn pushes its operand's text or pops its operands and pushes the
// combined text; the one entry left is the formula, without "=" and in the
// model's one syntax. Whitespace tokens hand their spaces and line breaks
// to the next text, or to the operator, bracket or function name that
// takes them.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

class PtgRecord;
class XLSFormulaNames;

// What a rendering needs beyond the tokens: the workbook's names, sheets
// and external references (none: 3-D references read #REF!, names
// Unknown_Name), and whether the tokens are a defined name's, whose 3-D
// references hold offsets in their relative parts.
struct XLSPtgRenderContext {
    const XLSFormulaNames* names = nullptr;
    bool nameFormula = false;
};

struct XLSPtgStackEntry {
    std::u16string text;
    // From a natural-language reference: an intersection of two labels
    // names one cell.
    bool isElfRecord = false;
};

struct PtgAttrSpaceType {
    uint8_t type = 0;
    uint8_t cch = 0;
    // Kinds 1, 3 and 5 are line breaks (CR LF), the others spaces.
    void PrependSpaces(std::u16string& text) const;
};

class XLSPtgStack {
public:
    explicit XLSPtgStack(const std::vector<Ref<PtgRecord>>& rgce) : m_pRgce(rgce) { }
    // The text relative to cell (col, row); false when the tokens have no
    // text form, with the reason.
    bool GetAsText(const XLSPtgRenderContext& context, uint16_t col, uint16_t row, std::u16string& text,
        std::string* reason = nullptr);

    size_t CountRecordsAsText() const { return m_pEntries.size(); }
    // The pending whitespace goes in front of the text first.
    void PushEntry(XLSPtgStackEntry entry);
    void PushText(std::u16string text, bool isElfRecord = false) { PushEntry({ std::move(text), isElfRecord }); }
    XLSPtgStackEntry PopEntry();
    std::u16string PopRecordAsText() { return PopEntry().text; }
    void PushAttrSpace(PtgAttrSpaceType space) { m_pAttrSpaceRecords.push_back(space); }
    bool HasMoreAttrSpaceRecords() const { return !m_pAttrSpaceRecords.empty(); }
    // The most recently added.
    PtgAttrSpaceType PopAttrSpace();

private:
    const std::vector<Ref<PtgRecord>>& m_pRgce;
    std::vector<XLSPtgStackEntry> m_pEntries;
    std::vector<PtgAttrSpaceType> m_pAttrSpaceRecords;
};

} // namespace kelmo
