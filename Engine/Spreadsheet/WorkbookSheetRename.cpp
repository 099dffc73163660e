#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/ExistingCellWalk.h"
#include "Engine/Spreadsheet/Formula/CellContentBase.h"
#include "Engine/Spreadsheet/Workbook.h"

#include <vector>

namespace kelmo {

bool Workbook::RenameWorksheet(uint32_t index, const String* name)
{
    Worksheet* renamed = FindWorksheetByIndex(index);
    if (!renamed || !IsValidSheetName(name))
        return false;
    Worksheet* other = FindWorksheetByName(name);
    if (other && other != renamed)
        return false;
    // The parsed references name the sheet itself, so after the rename the
    // formulas' texts carry the new name.
    struct Formula {
        Worksheet* sheet;
        int32_t col, row;
        CellContentBase* content;
        RefPtr<String> before;
    };
    std::vector<Formula> formulas;
    // Both texts are made from the parsed formula (never the file's kept
    // text), so only those the new name changes differ.
    for (RefPtr<Worksheet>& sheet : m_pWorksheets) {
        ForEachExistingCell(
            sheet.get(), 0, 0, sheet->GetRowExtent() - 1, 0x3FFF, [&](int32_t r, int32_t c, Cell* cell) {
                // The content read from the file first (it is set up lazily);
                // an array formula's cells are one entry: left as they are.
                CellContentBase* content = cell->GetCellContent_();
                if (content && cell->GetFormulaState() == 0) {
                    content->ClearCache();
                    formulas.push_back({ sheet.get(), c, r, content, content->GetEditString(true) });
                }
                return true;
            });
    }
    // Names are parsed for another sheet, so a reference to the renamed
    // one carries its name.
    Worksheet* user = m_pWorksheets.front().get();
    for (RefPtr<Worksheet>& sheet : m_pWorksheets) {
        if (sheet.get() != renamed) {
            user = sheet.get();
            break;
        }
    }
    struct Name {
        RefPtr<DefinedName> name;
        CellContentBase* content;
        RefPtr<String> before;
    };
    std::vector<Name> names;
    for (RefPtr<DefinedName>& definedName : m_pDefinedNames) {
        if (CellContentBase* content = definedName->ParseCellContent(user)) {
            content->ClearCache();
            names.push_back({ definedName, content, content->GetEditString(false) });
        }
    }
    std::vector<std::pair<RefPtr<DefinedName>, RefPtr<String>>> namesAfter;
    renamed->SetName(name);
    for (auto& [definedName, content, before] : names) {
        content->ClearCache();
        RefPtr<String> after = content->GetEditString(false);
        if (after && !MobileHelper::MatchString(before.get(), after.get()))
            namesAfter.emplace_back(definedName, after);
    }
    for (auto& [definedName, text] : namesAfter)
        definedName->SetFormula(text.get());
    std::vector<std::pair<const Formula*, Ref<String>>> changed;
    for (const Formula& formula : formulas) {
        formula.content->ClearCache();
        RefPtr<String> after = formula.content->GetEditString(true);
        if (after && !MobileHelper::MatchString(formula.before.get(), after.get()))
            changed.emplace_back(&formula, String::Create(u"=" + std::u16string(after->View())));
    }
    ClearCache();
    for (auto& [formula, text] : changed)
        formula->sheet->SetCellValue(formula->col, formula->row, text.get(), nullptr);
    MarkDirty_();
    return true;
}

} // namespace kelmo
