#pragma once

// What reading a workbook's formula records looks things up in: the BIFF
// versions, the workbook and the worksheet being read, the names, XTI
// table and supporting workbooks of the globals (XLSFormulaNames), and the
// shared formulas of the worksheet being read, kept from their ShrFmla
// record until every cell that uses them has been read or the sheet ends.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class Workbook;
class Worksheet;
class XLSDocument;
class XLSFormulaNames;
class XLSSpreadsheetModifier;

// A shared formula of the worksheet being read: the cells it covers, a copy
// of its token bytes (rgce, then whatever the record holds after them) and
// the formula records still expected to use it.
struct SharedExpression {
    uint16_t m_wRowFirst = 0;
    uint16_t m_wRowLast = 0;
    uint8_t m_cbColFirst = 0;
    uint8_t m_cbColLast = 0;
    std::vector<uint8_t> m_pSharedExpression;
    uint16_t m_wSharedExpressionLength = 0;
    int32_t m_iSharedFormulaRecords = 0;

    bool Covers(uint16_t row, uint16_t col) const
    {
        return row >= m_wRowFirst && row <= m_wRowLast && col >= m_cbColFirst && col <= m_cbColLast;
    }
};

class XLSInfo final : public Object {
public:
    // The modifier (borrowed, may be null) maps the document's sheet
    // indexes to the model's; without it they are taken as they stand.
    static Ref<XLSInfo> Create(
        Workbook* workbook, const XLSFormulaNames& names, XLSSpreadsheetModifier* modifier = nullptr)
    {
        return adoptRef(new XLSInfo(workbook, names, modifier));
    }

    uint16_t GetBiffVersion() const { return m_usBIFFVersion; }
    void SetBiffVersion(uint16_t version) { m_usBIFFVersion = version; }
    uint16_t GetCurrentWorksheetBiffVersion() const { return m_usCurrentWorksheetBIFFVersion; }
    void SetCurrentWorksheetBiffVersion(uint16_t version) { m_usCurrentWorksheetBIFFVersion = version; }
    Workbook* GetWorkbook() const { return m_pWorkbook; }
    Worksheet* GetCurrentWorksheet() const { return m_pCurrentWorksheet; }
    // A new sheet drops the shared formulas of the last one: a ShrFmla is
    // never used outside its own sheet.
    void SetCurrentWorksheet(Worksheet* worksheet);
    const XLSFormulaNames& GetFormulaNames() const { return m_names; }
    // The records being read (borrowed); null when none stand behind.
    XLSDocument* GetDocument() const { return m_pDocument; }
    void SetDocument(XLSDocument* document) { m_pDocument = document; }

    // The XTI entry's supporting workbook and sheet span; false past the
    // table.
    bool GetXTI(uint16_t ixti, uint16_t* iSupBook, int16_t* itabFirst, int16_t* itabLast) const;
    // Only the supporting workbook that stands for this workbook: a
    // reference through another one names a sheet of another file.
    bool IsSupBookThis(uint16_t iSupBook) const;
    // The model's worksheet of a document sheet index, or null (a chart
    // or macro sheet has none).
    Worksheet* WorksheetForSheetIndex(int32_t itab) const;

    // The first shared formula whose rectangle holds the cell, or null.
    SharedExpression* FindSharedExpression(uint16_t row, uint16_t col);
    void AddSharedExpression(SharedExpression expression);
    void DeleteSharedExpression(const SharedExpression* expression);
    size_t CountSharedExpressions() const { return m_pSharedExpressions.size(); }
    // Set while a shared formula's tokens are decoded: a PtgExp inside
    // them (a shared formula naming itself or another) reads nothing
    // rather than nesting the decoder.
    bool IsDecodingSharedExpression() const { return m_bDecodingSharedExpression; }
    void SetDecodingSharedExpression(bool decoding) { m_bDecodingSharedExpression = decoding; }

private:
    XLSInfo(Workbook* workbook, const XLSFormulaNames& names, XLSSpreadsheetModifier* modifier)
        : m_pWorkbook(workbook),
          m_names(names),
          m_pModifier(modifier)
    {
    }

    uint16_t m_usBIFFVersion = 0x0600;
    Workbook* m_pWorkbook = nullptr;
    uint16_t m_usCurrentWorksheetBIFFVersion = 0x0600;
    Worksheet* m_pCurrentWorksheet = nullptr;
    const XLSFormulaNames& m_names;
    XLSSpreadsheetModifier* m_pModifier = nullptr;
    XLSDocument* m_pDocument = nullptr;
    bool m_bDecodingSharedExpression = false;
    std::vector<SharedExpression> m_pSharedExpressions;
};

} // namespace kelmo
