// Cell text to cell content on all four grammar roots. The first byte picks
// the root (cell text or formula-only, file syntax or the locale's) and the
// locale's separators; the rest are UTF-16LE units, so NULs, lone surrogates
// and any other unit reach the parser. Checked: no crash, no runaway
// recursion; in the file syntax the direct reader gives what the grammar
// gives; a parsed cell evaluates, gives its edit text, copies and goes away.

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Grammar/BNFParseState.h"
#include "Engine/Base/Grammar/BNFStream.h"
#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/CellContentBase.h"
#include "Engine/Spreadsheet/Tables/SpreadsheetTable.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t selector = data[0];
    const bool forLocale = selector & 1;
    const bool definedName = selector & 2;
    const bool commaDecimal = selector & 4;
    MobileHelper::SetLocaleSettings(
        u'/', u'-', commaDecimal ? u',' : u'.', commaDecimal ? u'.' : u',', commaDecimal ? u';' : u',');
    BNFHelper::Reset();

    std::u16string units;
    for (size_t i = 1; i + 1 < size; i += 2)
        units.push_back(char16_t(data[i] | (data[i + 1] << 8)));
    Ref<String> text = String::Create(units);

    if (definedName) {
        BNFNode* root = BNFHelper::GetBNFRootNode(forLocale, true);
        Ref<BNFStream> stream = BNFStream::Create(text.get());
        BNFStack stack;
        BNFParseState state(stream.get(), &stack, nullptr, 1, false);
        const uint32_t start = stream->GetPosition();
        if (!root->Match(state) && stream->GetPosition() != start)
            std::abort();
        return 0;
    }
    Ref<Workbook> workbook = Workbook::Create();
    Ref<String> name = String::Create(u"Sheet1");
    Worksheet* sheet = workbook->CreateEmptyWorksheet(name.get());
    // Names (a cycle, a range, a relative cell, an alias) and a table, for
    // formulas that name them.
    Ref<String> dataName = String::Create(u"Data");
    workbook->CreateEmptyWorksheet(dataName.get());
    for (auto [nameText, formulaText] : { std::pair<const char16_t*, const char16_t*>(u"X", u"X+1"),
             { u"Numbers", u"Data!$A$1:$A$10" }, { u"Below", u"A2" }, { u"Alias", u"Numbers" } }) {
        Ref<String> n = String::Create(nameText);
        Ref<String> f = String::Create(formulaText);
        workbook->AddDefinedName(n.get(), f.get(), -1);
    }
    Ref<SpreadsheetTable> table = SpreadsheetTable::Create(nullptr);
    Ref<String> tableName = String::Create(u"Sales");
    Ref<String> tableRef = String::Create(u"B2:D6");
    table->Setname(tableName.get());
    table->Setref(tableRef.get());
    for (const char16_t* column : { u"Item", u"Qty", u"A]B" }) {
        Ref<String> columnName = String::Create(column);
        table->AddTableColumn(columnName.get(), columnName.get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    sheet->AddTable(table.get());
    // In the file syntax the direct reader and the grammar agree.
    if (!forLocale) {
        bool directFormula = false, grammarFormula = false;
        RefPtr<CellContentBase> direct
            = BNFHelper::ContentFromText(sheet, text.get(), nullptr, false, &directFormula, nullptr);
        RefPtr<CellContentBase> grammar
            = BNFHelper::ContentFromTextThroughGrammar(sheet, text.get(), nullptr, false, &grammarFormula, nullptr);
        RefPtr<String> directEdit = direct ? direct->GetEditString(false) : nullptr;
        RefPtr<String> grammarEdit = grammar ? grammar->GetEditString(false) : nullptr;
        if (!direct != !grammar || directFormula != grammarFormula || !directEdit != !grammarEdit
            || (directEdit && directEdit->View() != grammarEdit->View()))
            std::abort();
    }
    Ref<Cell> cell = BNFHelper::CellFromText(sheet, text.get(), nullptr, forLocale);
    sheet->AddOrReplaceCell(0, 0, cell.get());
    cell->GetValueString();
    Ref<String> edit = cell->GetEditString();
    if (CellContentBase* content = cell->GetCellContent_()) {
        RefPtr<CellContentBase> copy = content->Clone_();
        content->GetCellType(nullptr, nullptr);
    }
    // What the cell shows as its edit text parses again.
    Ref<Cell> again = BNFHelper::CellFromText(sheet, edit.get(), nullptr, forLocale);
    again->GetValueString();
    MobileHelper::SetLocaleSettings(u'/', u'-', u'.', u',', u',');
    return 0;
}
