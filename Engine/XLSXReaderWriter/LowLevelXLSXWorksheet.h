#pragma once

// The back-end of one worksheet read from (or made in) an XLSX package: it
// holds the worksheet part and writes every model edit into it as it
// happens, so that saving is writing the package.

#include "Engine/OfficeDocument/OfficeProtocolInfo.h"
#include "Engine/Spreadsheet/Drawings/SpreadsheetGraphicWrapper.h"
#include "Engine/Spreadsheet/LowLevelWorksheet.h"
#include "Engine/XLSX/XLSXSheet.h"

#include <map>
#include <utility>

namespace kelmo {

class XLSXSpreadsheetModifier;

class LowLevelXLSXWorksheet final : public LowLevelWorksheet {
public:
    // part is kept (one reference).
    static Ref<LowLevelXLSXWorksheet> Create(XLSXSpreadsheetModifier* modifier, Worksheet* worksheet, XLSXSheet* part);

    XLSXSheet* GetXLSXWorksheet() const { return m_pXLSXWorksheet.get(); }

    void Initialize() override;
    void SetName(const String* name) override;
    void SetColor(uint32_t rgba) override;
    void SetSelected(bool selected) override;
    void SetShowGridlines(bool show) override;
    void SetShowRowColHeaders(bool show) override;
    void InsertRows(int32_t row, int32_t count) override;
    void InsertCols(int32_t col, int32_t count) override;
    void DeleteRows(int32_t row, int32_t count) override;
    void DeleteCols(int32_t col, int32_t count) override;
    // Sizes in points; the part takes twentieths, clamped to what a sheet
    // holds (255 characters, 409 points).
    void SetColWidth(int32_t col, int32_t count, double size, int32_t bestFit) override;
    void SetRowHeight(int32_t row, int32_t count, double size, int32_t customHeight) override;
    void SetHideCol(int32_t col, int32_t count, bool hidden) override;
    void ClearRowColSizes(int32_t first, int32_t count, bool cols, double defaultSize) override;
    void SetHideRow(int32_t row, int32_t count, bool hidden) override;
    void SetCellValue(int32_t col, int32_t row, Cell* cell) override;
    void ClearCellFormat(int32_t col, int32_t row) override;
    void SetCellStyleId(int32_t col, int32_t row, uint32_t style) override;
    void SetColStyleId(int32_t col, uint32_t style) override;
    void SetRowStyleId(int32_t row, uint32_t style) override;
    void SetSheetStyleId(uint32_t style) override;
    void MovedCells(
        int32_t fromCol, int32_t fromRow, int32_t toCol, int32_t toRow, int32_t cols, int32_t rows) override;
    void EmptiedCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2) override;
    int32_t CanEditCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2) override;
    int32_t CanDeleteCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2) override;
    int32_t CanInsertCols(int32_t col, int32_t count) override;
    int32_t CanInsertRows(int32_t row, int32_t count) override;
    void UnfreezePane() override;
    void FreezePane(int32_t col, int32_t row, int32_t topLeftCol, int32_t topLeftRow) override;
    void MergeCells(int32_t col, int32_t row, int32_t cols, int32_t rows) override;
    void UnMergeCell(int32_t col, int32_t row) override;
    void SetProtection(bool isProtected, uint32_t flags) override;
    FormulaInfo* GetCellFormulaInfo(int32_t col, int32_t row) override;
    void SetCellFormulaInfo(int32_t col, int32_t row, FormulaInfo* info) override;
    void DeleteSharedFormula(int32_t col, int32_t row) override;
    uint32_t GetRGBAColorFromSpreadsheetColor(Object* color) override;
    void RearrangeRows(
        const std::vector<int32_t>& order, int32_t col1, int32_t row1, int32_t col2, int32_t row2) override;
    void RearrangeCols(
        const std::vector<int32_t>& order, int32_t col1, int32_t row1, int32_t col2, int32_t row2) override;
    // Conditional formats: answered by the worksheet part.
    std::vector<Ref<SpreadsheetReference>> GetAllCFRuleReferences() override;
    bool GetFilteringRows(int32_t* first, int32_t* last) override;
    bool GetCellCFRulePriority(int32_t col, int32_t row, int32_t typeMask, uint32_t kind, int64_t minPriority,
        int32_t* priority, uint32_t* updateCount) override;
    bool GetCellCFRuleInfo(int32_t priority, std::vector<Ref<SpreadsheetReference>>* references, int32_t* type,
        RefPtr<Object>* info, bool* pivot) override;
    void ResetCFRuleUpdateCount(int32_t priority) override;
    // Floating objects: the anchors of the worksheet part's drawings.
    bool MoveFloatingObject(uint32_t index, int32_t col, int64_t colOffset, int32_t row, int64_t rowOffset) override;
    // New objects: pictures (PNG, JPEG, GIF) and preset shapes, as one-cell
    // anchors appended to the sheet's drawing part (LowLevelXLSXWorksheetDrawings.cpp).
    bool AddFloatingObject(SpreadsheetGraphicWrapper& wrapper) override;
    bool RemoveFloatingObject(SpreadsheetGraphicWrapper& wrapper) override;
    // Fills and outlines of the objects the drawing parts hold, written
    // into their elements (XLSXDrawingProtocolInfo).
    OfficeProtocolInfo* GetFloatingObjectsProtocolInfo() override;

    // Writes the model cell's value (or its formula, with the result the
    // model computes as the stored value) into the part and links the cell
    // to the record; none empties the record.
    XLSXCell* WriteCellValue(int32_t col, int32_t row, Cell* cell, bool withResult);
    // The model's current result of a formula cell as the record's stored
    // value ("v" typed by "t"); false when it could not be computed.
    static bool WriteFormulaResult(XLSXCell& record, Cell& cell);

private:
    LowLevelXLSXWorksheet(XLSXSpreadsheetModifier* modifier, Worksheet* worksheet, XLSXSheet* part);

    XLSXSpreadsheetModifier* Modifier() const;

    RefPtr<XLSXSheet> m_pXLSXWorksheet;
    RefPtr<OfficeProtocolInfo> m_pDrawingProtocol;
    // The anchor element written for each object added (kept while it is
    // out of its part, so a redo puts the same element back).
    struct AddedObject {
        Ref<String> part;
        Ref<XMLTag> anchor;
        bool inPart;
        // A picture's entry and bytes (none for a shape): out of the package
        // while the anchor is, so an undone picture leaves nothing behind.
        RefPtr<String> media;
        RefPtr<Data> bytes;
        // The part was made for new objects: the last one taken out takes
        // the part along, and a redo makes one again.
        bool madePart = false;
    };
    std::map<const SpreadsheetGraphicWrapper*, std::pair<Ref<SpreadsheetGraphicWrapper>, AddedObject>> m_added;
};

} // namespace kelmo
