#pragma once

// A name of the workbook (TaxRate, Sales) standing for a formula: a cell,
// a range, a constant or any expression. A name is workbook-wide (local
// sheet index -1) or belongs to one sheet and is seen only from formulas
// on that sheet. Its formula text is kept as a file stores it ("," between
// arguments, "." in numbers, with or without the leading "="), and parsed
// on use with relative references: A2 in a name means one row below the
// cell that uses the name.

#include "Engine/Spreadsheet/Formula/CellContentBase.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <functional>

namespace kelmo {

class Worksheet;

class DefinedName final : public Object {
public:
    static Ref<DefinedName> Create(const String* name, const String* formula, int32_t localSheetIndex)
    {
        return adoptRef(new DefinedName(name, formula, localSheetIndex));
    }

    String* GetName() const { return m_psName.get(); }
    String* GetFormula() const { return m_psFormula.get(); }
    int32_t GetLocalSheetIndex() const { return m_iLocalSheetIndex; }
    void SetLocalSheetIndex(int32_t index) { m_iLocalSheetIndex = index; }

    // Whether a formula on the sheet at sheetIndex sees this record under
    // name: the names are equal ignoring case, and the record is
    // workbook-wide or local to that sheet.
    bool Match(const String* name, int32_t sheetIndex) const;

    // The formula's tree for a use on the sheet, parsed once per sheet and
    // kept (borrowed); none when the text does not parse. References that
    // name no sheet are on the using sheet.
    CellContentBase* ParseCellContent(Worksheet* sheet);
    // Forgets the parsed tree (a sheet was deleted or renamed, or the
    // formula changed); the next use parses again.
    void DropParsedContent();
    void SetFormula(const String* formula);
    // Parses the formula afresh for the sheet, lets edit change the tree
    // and, when it reports a change, keeps the tree's text as the formula
    // (file syntax, no "="). False when nothing changed or the text does
    // not parse.
    bool RewriteFormula(Worksheet* sheet, const std::function<bool(CellContentBase*)>& edit);
    // The same without keeping it: the new text, or none.
    RefPtr<String> RewrittenFormula(Worksheet* sheet, const std::function<bool(CellContentBase*)>& edit);

private:
    DefinedName(const String* name, const String* formula, int32_t localSheetIndex);

    RefPtr<String> m_psName;
    RefPtr<String> m_psFormula;
    int32_t m_iLocalSheetIndex;
    RefPtr<CellContentBase> m_pContent;
    // The sheet the tree was parsed for, compared by identity only.
    const Worksheet* m_pParsedFor = nullptr;
    bool m_bParsed = false;
};

} // namespace kelmo
