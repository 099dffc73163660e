// `kelmo edit -e 'format RANGE numfmt=CODE'` and the number-format details
// `kelmo dump FILE cells` prints for each cell.

#include "Command.h"
#include "DocumentViews.h"
#include "SheetEditOps.h"
#include "SheetFiles.h"

#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/CellDisplayFormat.h"
#include "Engine/Spreadsheet/CellFormat.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/WorksheetError.h"

#include <cstdio>
#include <string>

namespace kelmo::tool {

namespace {

// A range of more cells than this is refused rather than filled cell by cell.
constexpr uint64_t kMaxFormatCells = 1u << 20;

void ApplyFormat(Workbook& workbook, const SheetEditArgs& args)
{
    const std::string& operation = args.operation;
    if (args.words.size() < 3)
        throw CommandError { "'" + operation + "': format needs a range and numfmt=CODE" };
    // The code runs to the end of the operation: it may hold blanks.
    const std::string setting = TextAfterWords(args, 2);
    const std::string key = "numfmt=";
    if (setting.compare(0, key.size(), key) != 0)
        throw CommandError { "'" + operation + "': format knows numfmt=CODE only" };
    Ref<String> code = StringOf(setting.substr(key.size()));
    int32_t col1, row1, col2, row2;
    Worksheet& sheet = ParseTarget(workbook, args.words[1], operation, &col1, &row1, &col2, &row2);
    const uint64_t cells = (uint64_t(col2) - uint64_t(col1) + 1) * (uint64_t(row2) - uint64_t(row1) + 1);
    if (cells > kMaxFormatCells)
        throw CommandError { "'" + operation + "': the range holds more than " + std::to_string(kMaxFormatCells)
            + " cells" };
    for (int32_t row = row1; row <= row2; ++row) {
        for (int32_t col = col1; col <= col2; ++col) {
            RefPtr<Cell> cell = sheet.GetOrCreateCell(col, row);
            if (!cell)
                throw CommandError { "'" + operation + "': the cell cannot be made" };
            // A copy of the format in effect with the new code; its settings
            // are read back from the code.
            Ref<MutableCellFormat> format = MutableCellFormat::Create(cell->GetFormat());
            format->GetMutableNumberFormat()->SetUsingFormat(code.get());
            cell->SetFormat(format.get());
        }
    }
}

SheetEditRegistration s_format({ "format",
    "format RANGE numfmt=CODE the number format CODE (to the end of the\n"
    "                           operation) on every cell of A1 or A1:B2",
    ApplyFormat });

std::string HexColour(uint32_t colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", colour);
    return text;
}

} // namespace

std::string NumberFormatDetails(Worksheet& sheet, Cell& cell)
{
    // What the cell is shown with: its display format.
    CellFormatBase* format = sheet.GetCellDisplayFormat(cell.GetCol(), cell.GetRow());
    CellNumberFormat* number = format ? format->GetNumberFormat() : nullptr;
    std::string out = " numfmt=";
    const String* code = number ? number->GetCustomType() : nullptr;
    out += code ? JsonQuoted(code->UTF8()) : std::string("General");
    out += " display-type=" + std::to_string(number ? number->GetDisplayType() : 0);
    out += " colour=" + HexColour(format ? format->GetNumFmtTxtColor(&cell) : NumFmtObj::kNoColor);
    // Pad and character spaces the cell's display text left.
    out += " pad=" + std::to_string(cell.GetPaddingPos());
    if (cell.GetPaddingPos() >= 0)
        out += ":" + JsonQuoted(String::Create(std::u16string(1, cell.GetPaddingChar()))->UTF8());
    out += " spaces=";
    for (uint32_t i = 0; i < cell.GetCharacterSpaceCount(); ++i) {
        out += i ? "," : "";
        out += std::to_string(cell.GetCharacterSpacePosition(int32_t(i))) + ":"
            + JsonQuoted(String::Create(std::u16string(1, cell.GetCharacterSpaceCharacter(int32_t(i))))->UTF8());
    }
    return out;
}

} // namespace kelmo::tool
