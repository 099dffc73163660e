#pragma once

// A sheet substream of the workbook and its kinds: worksheet, dialog sheet
// and macro sheet (with their cell table, XLSWorksheet.h), chart sheet, and a
// sheet of any other type (a VBA module's), kept whole and written back as
// read. A sheet's place in the document is its BoundSheet8's in the globals.

#include "Engine/XLS/XLSSubstream.h"

namespace kelmo {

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

    // Read from the first Window2 of the sheet itself.
    bool IsDisplayed() const;
    bool IsSelected() const;
    // Displayed and selected (or, with displayed false, selected only
    // where asked): sets or clears the Window2 flags.
    void Display(bool displayed, bool selected);

    void RemoveAdditionalWindows() override;

protected:
    XLSSheet(XLSDocument* document, Ref<XLSRecordReadWriteHelper> helper, uint16_t sheetType);
    // The first Window2 of the sheet itself (not an embedded chart's).
    XLSDocumentRecord* GetWindow2() const;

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
