// The grid's fills and row or column insertions on the cases LibreOffice
// made (tests/interop/grid_autofill_libreoffice.sh gives the cases file in
// KELMO_GRID_AUTOFILL_CASES); each result is saved beside LibreOffice's for
// openpyxl to compare.

#include "GridTestSupport.h"

#include "Platform/Foundation/Data.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kelmo::gridtest {
namespace {

// Replays the cases listed in a text file and saves one workbook per case for comparison outside
// the test. A case line gives a name, a kind, an amount and cells as address=text; ParseCell turns
// the address into the zero-based column and row that the sheet, the selection and the drag then
// share. The cells fill a fresh grid, their bounding box becomes the selection, and the kind picks
// an insertion or a simulated fill drag.
void ParseCell(const std::string& name, int32_t& col, int32_t& row)
{
    size_t i = 0;
    col = 0;
    while (i < name.size() && std::isalpha(static_cast<unsigned char>(name[i])))
        col = col * 26 + (std::toupper(static_cast<unsigned char>(name[i++])) - 'A' + 1);
    // Letters count in base 26 with A as 1, so AB gives 1 * 26 + 2 = 28 and, less one, column 27.
    col -= 1;
    // std::stoi throws when no digits follow the letters, so an address needs both parts.
    row = std::stoi(name.substr(i)) - 1;
}

TEST(GridAutofillPeer, FillsAndInsertionsOfTheCasesFile)
{
    const char* casesPath = std::getenv("KELMO_GRID_AUTOFILL_CASES");
    if (!casesPath)
        GTEST_SKIP() << "KELMO_GRID_AUTOFILL_CASES names no cases file";
    const std::string path(casesPath);
    const std::string dir = path.substr(0, path.find_last_of('/'));
    std::ifstream cases(path);
    // An unset variable skips the test, but a path that cannot be opened fails it.
    ASSERT_TRUE(cases) << path;
    int done = 0;
    for (std::string line; std::getline(cases, line);) {
        std::istringstream fields(line);
        std::string n, kind;
        int32_t amount = 0;
        // Blank lines and lines without a name, kind and whole number are passed over and not
        // counted.
        if (!(fields >> n >> kind >> amount))
            continue;
        SCOPED_TRACE(line);
        GridFixture grid;
        int32_t c0 = INT32_MAX, r0 = INT32_MAX, c1 = -1, r1 = -1;
        for (std::string cell; fields >> cell;) {
            // The split is at the first equals sign, so A1==B1 stores the formula =B1.
            const size_t eq = cell.find('=');
            int32_t col = 0, row = 0;
            ParseCell(cell.substr(0, eq), col, row);
            const std::string text = cell.substr(eq + 1);
            grid.sheet->SetCellValue(col, row, S(std::u16string(text.begin(), text.end())).get(), nullptr);
            c0 = std::min(c0, col), r0 = std::min(r0, row), c1 = std::max(c1, col), r1 = std::max(r1, row);
        }
        GridView& view = *grid.view;
        if (kind == "rows" || kind == "cols") {
            view.setSelectedRegion(
                kind == "rows" ? RegionMake(r0, 0, amount, 0, true, false) : RegionMake(0, c0, 0, amount, false, true));
            ASSERT_TRUE(view.canPerformAction(kind == "rows" ? "insertRows" : "insertColumns", nullptr));
            view.performAction(kind == "rows" ? "insertRows" : "insertColumns", nullptr);
        } else {
            view.setSelectedRegion(RegionMake(r0, c0, r1 - r0 + 1, c1 - c0 + 1, false, false));
            ASSERT_TRUE(view.canPerformAction("autofill", nullptr));
            view.performAction("autofill", nullptr);
            // Fill right is the default. For down by 2 over A1:A3, r1 is 2, so the drag ends in
            // row 4, column 0, which is A5.
            int32_t direction = 3, col = c1 + amount, row = r0;
            if (kind == "down")
                direction = 4, col = c0, row = r1 + amount;
            else if (kind == "left")
                direction = 1, col = c0 - amount, row = r0;
            else if (kind == "up")
                direction = 2, col = c0, row = r0 - amount;
            view.setAutofillDirection(direction);
            // A quarter into the last cell, from the side the fill comes from.
            const double into = direction == 1 || direction == 2 ? 0.25 : 0.75;
            view.handleTouchMovedForAutofill({ view.XFromCol(col) + view.getColumnWidth(col) * into,
                                                 view.YFromRow(row) + view.getRowHeight(row) * into },
                false);
            view.TurnOnAutofill(false);
        }
        RefPtr<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(*grid.book, nullptr, true);
        ASSERT_TRUE(saved);
        // The name comes from the case's first field, so names must differ or a later case
        // overwrites an earlier result.
        std::ofstream out(dir + "/ours_" + n + ".xlsx", std::ios::binary);
        out.write(reinterpret_cast<const char*>(saved->Bytes()), std::streamsize(saved->Length()));
        ASSERT_TRUE(out.good());
        ++done;
    }
    std::printf("filled %d cases\n", done);
    // A file whose lines were all passed over would otherwise succeed without testing anything.
    EXPECT_GT(done, 0);
}

} // namespace
} // namespace kelmo::gridtest
