#pragma once

// The workbook part: the sheets in the order of "sheets" (chart and dialog
// sheets included), the defined names, the workbook views and "calcPr".
// Moving and deleting sheets keeps what points at sheets by position in
// step: names local to a sheet ("localSheetId") follow it (a deleted
// sheet's local names go), and "activeTab" and "firstSheet" stay on a
// sheet that exists.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/XLSX/XLSXDefinedName.h"
#include "Engine/XLSX/XLSXSheet.h"
#include "Engine/XLSX/Styles/XLSXStyles.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

class CellAlignmentFormat;
class CellFormat;
class CellProtectionFormat;
class XLSXDocument;

class XLSXWorkbook final : public Object {
public:
    // The part's sheets are read from document (null: an empty workbook).
    // package is borrowed: it owns the workbook.
    static Ref<XLSXWorkbook> Create(XLSXDocument* package, RefPtr<XMLDocument> document);

    XLSXDocument* GetDocument() const noexcept { return m_pXLSXDocument; }
    XMLDocument* GetXMLDocument() const noexcept { return m_pWorkbookXML_.get(); }
    bool IsChanged() const noexcept { return m_bChanged; }
    void MarkChanged() noexcept { m_bChanged = true; }

    uint32_t GetSheetCount() const noexcept { return static_cast<uint32_t>(m_pSheets.size()); }
    // The sheet with its part loaded; null outside the list.
    XLSXSheet* GetSheet(uint32_t index);
    // Without loading the part.
    XLSXSheet* PeekSheet(uint32_t index) const noexcept
    {
        return index < m_pSheets.size() ? m_pSheets[index].get() : nullptr;
    }
    int32_t FindSheetIndex(const XLSXSheet* sheet) const;
    XLSXSheet* FindSheetByName(const String* name) const;
    // Sheet index of the n-th worksheet; INT32_MAX when there is none.
    int32_t WorksheetIndexToSheetIndex(int32_t worksheetIndex);
    // Worksheets before the sheet; -1 when it is missing or no worksheet.
    int32_t SheetIndexToWorksheetIndex(int32_t sheetIndex);

    // A new empty worksheet at index (appended past the end): its "sheet"
    // element, relationship, content-type override and part. Null for a
    // name that is empty or taken (any case).
    XLSXSheet* NewWorksheet(const String* name, uint32_t index);
    // 1 + the largest "sheetId", as text.
    Ref<String> GetUniqueSheetID() const;
    bool MoveWorksheet(XLSXSheet* sheet, uint32_t index);
    // Its "sheet" element and local names go; the package drops its part,
    // relationship and override.
    bool DeleteWorksheet(XLSXSheet* sheet);
    // False for an empty or taken name.
    bool RenameWorksheet(XLSXSheet* sheet, const String* name);

    // "activeTab" of the first workbook view: 0 without views, -1 without
    // the attribute.
    int32_t GetActiveTab() const;
    bool SetActiveTab(uint32_t index);

    const std::vector<Ref<XLSXDefinedName>>& GetDefinedNames();
    // "fullCalcOnLoad" on an existing "calcPr".
    void SetCalculateOnLoad();

    // --- The styles part and model formats as cell formats ---
    // The package's styles part, made on first use over its tree (a package
    // without one reads as empty lists; the first creation starts a
    // "styleSheet" part); borrowed.
    XLSXStyles* GetXLSXStyles();
    // A new "xf" of "cellXfs" carrying format: a copy of the xf it was read
    // from, or a blank one, with its number format, font, fill, border,
    // alignment and protection. Fonts, fills, borders and number formats are
    // shared with equal ones, and each model component caches its id, so a
    // distinct part is searched for once; a gradient fill is written as a
    // "gradientFill". Answers the new xf's index, -1 for no format.
    int32_t AddXLSXCellXf(CellFormat* format);
    static void AlignmentFormatToXLSXXfStyle(const CellAlignmentFormat* alignment, XLSXXfStyle* xf);
    static void ProtectionFormatToXLSXXfStyle(const CellProtectionFormat* protection, XLSXXfStyle* xf);
    // --- end of the styles block ---

    bool Is(const XMLTag& tag, std::u16string_view local) const;
    Ref<String> NameFor(std::u16string_view local) const;
    XMLTag* FindRootChild(std::u16string_view local) const;

private:
    XLSXWorkbook(XLSXDocument* package, RefPtr<XMLDocument> document);

    XMLTag* GetOrCreateSheetsTag();
    XMLTag* GetFirstWorkbookView() const;
    // Sheet positions changed (mapping: old index to new, -1 deleted):
    // local names and views follow.
    void RenumberSheets(const std::vector<int32_t>& mapping);
    bool IsNameTaken(const String* name, const XLSXSheet* except) const;

    std::vector<Ref<XLSXSheet>> m_pSheets;
    std::vector<Ref<XLSXDefinedName>> m_pDefinedNames;
    XMLTag* m_pDefinedNamesTag = nullptr;
    bool m_bDefinedNamesSetup = false;
    XLSXDocument* m_pXLSXDocument;
    RefPtr<XMLDocument> m_pWorkbookXML_;
    std::u16string m_uri;
    std::u16string m_prefix;
    XMLNamespaceScope m_scope;
    bool m_bChanged = false;
    // The styles part's lists (see GetXLSXStyles).
    RefPtr<XLSXStyles> m_pXLSXStyles;
};

} // namespace kelmo
