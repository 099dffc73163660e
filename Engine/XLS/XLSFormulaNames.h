#pragma once

// What formula tokens name outside their cell, read once from a
// workbook's globals: the defined names (Lbl, one-based), the supporting
// workbooks with their external names, the XTI table, and the sheet names.
// Only the SupBook that references this workbook names its sheets; a
// reference through another one names a sheet of that workbook.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

class Lbl;
class XLSDocument;

class XLSFormulaNames final : public Object {
public:
    static Ref<XLSFormulaNames> Create(const XLSDocument& document);

    struct DefinedName {
        // As formula text names it: built-in names as _xlnm.Print_Area and
        // the like.
        std::u16string name;
        // The sheet index of a sheet-local name, -1 for a workbook name.
        int32_t itab = -1;
        // A function or macro name (fFunc or fProc): never a defined name.
        bool function = false;
        const Lbl* record = nullptr;
    };
    const std::vector<DefinedName>& GetNames() const { return m_names; }
    // One-based; false when the workbook has no such name.
    bool GetLblName(uint32_t nameindex, std::u16string& name) const;
    // The sheet prefix with its "!" (quoted where the name needs it), or
    // for 3-D spans "First:Last!"; false when the entry names no sheet.
    bool GetXTIPrefix(uint16_t ixti, std::u16string& prefix) const;
    // An external name (PtgNameX): an add-in function's bare name, a name
    // of this workbook, or the name of another workbook after its path.
    std::u16string GetXTISheetName(uint16_t ixti, uint32_t nameindex) const;
    std::u16string GetSheetName(uint32_t index) const;
    uint32_t GetNumSheets() const { return static_cast<uint32_t>(m_sheets.size()); }

    // The XTI entry: its supporting workbook and sheet span; false past the
    // table.
    bool GetXTI(uint16_t ixti, uint16_t* iSupBook, int16_t* itabFirst, int16_t* itabLast) const;
    // Whether the supporting workbook is this workbook (false past the list).
    bool IsSupBookThis(uint16_t iSupBook) const;
    // Whether it holds add-in functions.
    bool IsSupBookAddIn(uint16_t iSupBook) const;
    // One-based; null past the supporting workbook's external names.
    const std::u16string* GetExternName(uint16_t iSupBook, uint32_t nameindex) const;
    // One-based; null when the workbook has no such name.
    const DefinedName* GetDefinedName(uint32_t nameindex) const;

    // The name in single quotes (inner quotes doubled) unless it is a plain
    // name that cannot read as a reference.
    static std::u16string QuoteSheetName(std::u16string_view name);
    static std::u16string QuoteWhole(std::u16string_view name);
    static std::u16string BuiltinName(uint8_t code);

private:
    XLSFormulaNames() = default;
    struct SupportingBook {
        bool self = false;
        bool addIn = false;
        // A DDE link: its server and topic; its names are the items.
        bool dde = false;
        std::u16string app;
        std::u16string topic;
        std::u16string path;
        std::vector<std::u16string> sheets;
        std::vector<std::u16string> externNames;
    };
    struct XTI {
        uint16_t iSupBook = 0;
        int16_t itabFirst = 0;
        int16_t itabLast = 0;
    };
    std::vector<DefinedName> m_names;
    std::vector<SupportingBook> m_books;
    std::vector<XTI> m_xti;
    std::vector<std::u16string> m_sheets;
};

} // namespace kelmo
