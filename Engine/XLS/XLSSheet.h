#pragma once

// A sheet substream of the workbook and its kinds: worksheet, dialog sheet
// and macro sheet (with their cell table, XLSWorksheet.h), chart sheet, and a
// sheet of any other type (a VBA module's), kept whole and written back as
// read. A sheet's place in the document is its BoundSheet8's in the globals.

#include "Engine/XLS/XLSSubstream.h"

namespace kelmo {

class Window2;

class XLSSheet : public XLSSubstream {
public:
    static constexpr uint16_t kWindow2 = 0x023E;
    // Window2 flags: the tab is selected, the sheet is the one displayed.
    static constexpr uint16_t kfSelected = 0x0200;
    static constexpr uint16_t kfPaged = 0x0400;

    // BoundSheet8 dt: 0 worksheet or dialog sheet, 1 macro sheet, 2 chart
    // sheet, 6 VBA module.
    uint16_t GetSheetType() const { return m_usSheetType; }
    int32_t GetSheetIndex() const override;

    static constexpr uint16_t kfDspGrid = 0x0002;
    static constexpr uint16_t kfDspRwCol = 0x0004;

    // Read from the first Window2 of the sheet itself; a sheet without one
    // is neither, and the window operations leave it as it is.
    bool IsDisplayed() const;
    bool IsSelected() const;
    // This sheet displayed and selected; every other sheet of the document
    // undisplayed, and with exclusive unselected too.
    void Display(bool exclusive);
    void Undisplay() { SetWindowFlag(kfPaged, false); }
    // With exclusive, every other sheet is unselected first.
    void Select(bool exclusive);
    void Unselect() { SetWindowFlag(kfSelected, false); }
    void ShowGridlines(bool on) { SetWindowFlag(kfDspGrid, on); }
    void ShowRowColHeaders(bool on) { SetWindowFlag(kfDspRwCol, on); }

    void RemoveAdditionalWindows() override;
    // A move on this sheet also drops its sort and filter state.
    void MoveReferences_(XLSMoveCellReferences& move, int32_t sheetIndex) override;
    // The Sort (or SortData) block with its FilterMode, DropDownObjIds,
    // AutoFilterInfo, AutoFilter and AutoFilter12 records, in MS-XLS order.
    void RemoveSortingAndFiltering();

protected:
    XLSSheet(XLSDocument* document, Ref<XLSRecordReadWriteHelper> helper, uint16_t sheetType);
    // The first Window2 of the sheet itself (not an embedded chart's).
    Window2* GetWindow2() const;
    void SetWindowFlag(uint16_t mask, bool on);

private:
    uint16_t m_usSheetType;
};

class XLSChartSheet final : public XLSSheet {
public:
    static Ref<XLSChartSheet> Create(XLSDocument* document, Ref<XLSRecordReadWriteHelper> helper);
    const char* GetKindName() const override { return "chart"; }

private:
    using XLSSheet::XLSSheet;
};

// A sheet of a type no kind here reads (a VBA module sheet, type 6):
// every record kept and written back as read.
class XLSOpaqueSheet final : public XLSSheet {
public:
    static Ref<XLSOpaqueSheet> Create(XLSDocument* document, Ref<XLSRecordReadWriteHelper> helper, uint16_t sheetType);
    const char* GetKindName() const override { return GetSheetType() == 6 ? "module" : "other"; }
    void RemoveAdditionalWindows() override { }

private:
    using XLSSheet::XLSSheet;
};

} // namespace kelmo
