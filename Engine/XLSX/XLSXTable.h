#pragma once

// A worksheet's table part ("table" root, reached through the worksheet's
// relationships): its range, columns, style switches and sort state, kept in
// step with whole-row and whole-column edits of its sheet. The tree is the
// worksheet part's related part; edits are saved once the sheet marks it
// changed.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/XLSX/XLSXReferences.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelmo {

class XLSXSheet;

// The references of one attribute ("ref") of an element: shifted by an
// edit and written back (escaped) when they changed.
class XLSXRefTag final : public Object {
public:
    static Ref<XLSXRefTag> Create(XMLTag* tag, std::u16string_view attribute);
    XMLTag* GetTag() const noexcept { return m_pTag; }
    XLSXReferences* GetReferences() const { return m_pReferences.get(); }
    // The first reference, or null.
    SpreadsheetReference* GetFirst() const;
    // The block (c1, r1, c2, r2) moved by (dc, dr); references without a
    // sheet follow. False when the attribute held references and none is
    // left.
    bool Update(int32_t c1, int32_t r1, int32_t c2, int32_t r2, int32_t dc, int32_t dr);

private:
    XLSXRefTag(XMLTag* tag, std::u16string_view attribute);
    XMLTag* m_pTag;
    std::u16string m_attribute;
    Ref<XLSXReferences> m_pReferences;
};

class XLSXTableColumn final : public Object {
public:
    static Ref<XLSXTableColumn> Create(XMLTag* tag) { return adoptRef(new XLSXTableColumn(tag)); }
    XMLTag* GetpTag() const noexcept { return m_pTag; }
    String* GetName() const { return m_psName.get(); }
    XLSXRefTag* GetRefTag() const { return m_pRefTag.get(); }
    String* GetDataCellStyle() const { return m_psDataCellStyle.get(); }
    uint32_t GetDataDxfId() const { return m_uiDataDxfId; }
    String* GetHeaderRowCellStyle() const { return m_psHeaderRowCellStyle.get(); }
    uint32_t GetHeaderRowDxfId() const { return m_uiHeaderRowDxfId; }
    uint32_t GetId() const { return m_uiId; }
    uint32_t GetQueryTableFieldId() const { return m_uiQueryTableFieldId; }
    String* GetTotalsRowCellStyle() const { return m_psTotalsRowCellStyle.get(); }
    uint32_t GetTotalsRowDxfId() const { return m_uiTotalsRowDxfId; }
    // 0 none, 1 sum, 2 min, 3 max, 4 average, 5 count, 6 countNums, 7
    // stdDev, 8 var, 9 custom.
    int32_t GetTotalsRowFunction() const { return m_eTotalsRowFunction; }
    String* GetTotalsRowLabel() const { return m_psTotalsRowLabel.get(); }
    String* GetUniqueName() const { return m_psUniqueName.get(); }

private:
    explicit XLSXTableColumn(XMLTag* tag);
    XMLTag* m_pTag;
    RefPtr<String> m_psName;
    Ref<XLSXRefTag> m_pRefTag;
    RefPtr<String> m_psDataCellStyle;
    uint32_t m_uiDataDxfId = 0;
    RefPtr<String> m_psHeaderRowCellStyle;
    uint32_t m_uiHeaderRowDxfId = 0;
    uint32_t m_uiId = 0;
    uint32_t m_uiQueryTableFieldId = 0;
    RefPtr<String> m_psTotalsRowCellStyle;
    uint32_t m_uiTotalsRowDxfId = 0;
    int32_t m_eTotalsRowFunction = 0;
    RefPtr<String> m_psTotalsRowLabel;
    RefPtr<String> m_psUniqueName;
};

class XLSXSortCondition final : public Object {
public:
    static Ref<XLSXSortCondition> Create(XMLTag* tag) { return adoptRef(new XLSXSortCondition(tag)); }
    XMLTag* GetpTag() const noexcept { return m_pTag; }
    bool GetDescending() { return Setup(), m_bDescending; }
    // 0 value, 1 cellColor, 2 fontColor, 3 icon.
    int32_t GetSortByType() { return Setup(), m_eSortByType; }
    XLSXRefTag* GetRefTag() { return Setup(), m_pRefTag.get(); }
    String* GetCustomList() { return Setup(), m_psCustomList.get(); }
    uint32_t GetDxfId() { return Setup(), m_uiDxfId; }
    int32_t GetIconSet() { return Setup(), m_iIconSet; }
    uint32_t GetIconId() { return Setup(), m_uiIconId; }

private:
    explicit XLSXSortCondition(XMLTag* tag) : m_pTag(tag) { }
    void Setup();
    XMLTag* m_pTag;
    bool m_bSetup = false;
    bool m_bDescending = false;
    int32_t m_eSortByType = 0;
    RefPtr<XLSXRefTag> m_pRefTag;
    RefPtr<String> m_psCustomList;
    uint32_t m_uiDxfId = 0;
    int32_t m_iIconSet = 4;
    uint32_t m_uiIconId = 0;
};

class XLSXSortState final : public Object {
public:
    static Ref<XLSXSortState> Create(XMLTag* tag) { return adoptRef(new XLSXSortState(tag)); }
    XMLTag* GetpTag() const noexcept { return m_pTag; }
    bool GetColumnSort() { return Setup(), m_bColumnSort; }
    bool GetCaseSensitive() { return Setup(), m_bCaseSensitive; }
    XLSXRefTag* GetRefTag() { return Setup(), m_pRefTag.get(); }
    const std::vector<Ref<XLSXSortCondition>>& GetSortConditions() { return Setup(), m_pSortConditions; }

private:
    explicit XLSXSortState(XMLTag* tag) : m_pTag(tag) { }
    void Setup();
    XMLTag* m_pTag;
    bool m_bSetup = false;
    bool m_bColumnSort = false;
    bool m_bCaseSensitive = false;
    RefPtr<XLSXRefTag> m_pRefTag;
    std::vector<Ref<XLSXSortCondition>> m_pSortConditions;
};

class XLSXTable final : public Object {
public:
    static Ref<XLSXTable> Create() { return adoptRef(new XLSXTable()); }
    // Binds the wrapper to a loaded table part of worksheet (borrowed).
    void Setup(XMLDocument* document, const String* path, XLSXSheet* worksheet, const String* rId);

    XMLDocument* GetXMLDoc() const { return m_pXMLDoc.get(); }
    String* GetPath() const { return m_psPath.get(); }
    XMLTag* GetRootTag() const { return m_pRootTag; }
    const std::vector<Ref<XLSXTableColumn>>& GetColumns() const { return m_pColumns; }
    XLSXRefTag* GetMainRefTag() const { return m_pMainRefTag.get(); }
    XLSXSheet* GetWorksheet() const { return m_pWorksheet; }
    String* GetRId() const { return m_psRId.get(); }
    String* GetStyleName() const { return m_psStyleName.get(); }
    bool GetShowColumnStripes() const { return m_bShowColumnStripes; }
    bool GetShowFirstColumn() const { return m_bShowFirstColumn; }
    bool GetShowLastColumn() const { return m_bShowLastColumn; }
    bool GetShowRowStripes() const { return m_bShowRowStripes; }
    XLSXSortState* GetSortState() const { return m_pSortState.get(); }
    // The table's own "autoFilter" range, or null.
    XLSXRefTag* GetAutoFilterRefTag() const { return m_pAutoFilterRefTag.get(); }

    // The block (c1, r1, c2, r2) moved by (dc, dr), as a reference update
    // gives it; false when the table's range is gone. Sort state and filter
    // follow the table.
    bool UpdateReferences(int32_t c1, int32_t r1, int32_t c2, int32_t r2, int32_t dc, int32_t dr);
    // count sheet columns inserted before column / deleted from column.
    void InsertCols(int32_t column, int32_t count);
    void DeleteCols(int32_t column, int32_t count);
    // A new "tableColumn" at index named name (escaped); the header cell
    // takes the name only when the table has a header row.
    void InsertCol(int32_t sheetColumn, int32_t headerRow, uint32_t index, const String* name);
    // "headerRowCount" (1 when absent).
    int32_t GetHeaderRowCount() const;

private:
    XLSXTable() = default;
    void SetColumnsCount();

    RefPtr<XMLDocument> m_pXMLDoc;
    RefPtr<String> m_psPath;
    XMLTag* m_pRootTag = nullptr;
    XMLTag* m_pColumnsTag = nullptr;
    XMLTag* m_pStylesInfoTag = nullptr;
    std::vector<Ref<XLSXTableColumn>> m_pColumns;
    RefPtr<XLSXRefTag> m_pMainRefTag;
    XLSXSheet* m_pWorksheet = nullptr;
    RefPtr<String> m_psRId;
    RefPtr<String> m_psStyleName;
    bool m_bShowColumnStripes = false;
    bool m_bShowFirstColumn = false;
    bool m_bShowLastColumn = false;
    bool m_bShowRowStripes = false;
    XMLTag* m_pSortStateTag = nullptr;
    RefPtr<XLSXSortState> m_pSortState;
    RefPtr<XLSXRefTag> m_pAutoFilterRefTag;
};

} // namespace kelmo
