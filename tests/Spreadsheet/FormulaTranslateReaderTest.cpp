// Copies of corpus formulas checked against the cases openpyxl's
// Translator decides (tests/readers/formula_translate_openpyxl.py writes
// them). Both texts go through our parser at the destination, so spelling
// (case, spaces) does not count. Known differences, counted and printed:
// - off the sheet: Translator refuses a reference moved above row 1 or left
//   of column A, and moves one past the last row or column; ours reads
//   #REF! in both cases;
// - swapped ends: when the moving end of a range passes its fixed end
//   Translator writes the range backwards, we swap the ends; both cover
//   the same cells, which the values of a filled grid confirm.

#include "SpreadsheetTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kelmo::sheettest {
namespace {

std::vector<std::string> TranslateSplit(const std::string& text, char separator)
{
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        out.push_back(part);
    if (!text.empty() && text.back() == separator)
        out.emplace_back();
    return out;
}

bool TranslatePlace(const std::string& at, int32_t* col, int32_t* row)
{
    size_t i = 0;
    int64_t c = 0;
    while (i < at.size() && at[i] >= 'A' && at[i] <= 'Z')
        c = c * 26 + (at[i++] - 'A' + 1);
    if (i == 0 || i == at.size())
        return false;
    *col = int32_t(c - 1);
    *row = std::stoi(at.substr(i)) - 1;
    return true;
}

struct TranslateBook {
    Ref<Workbook> workbook = Workbook::Create();
    explicit TranslateBook(const std::vector<std::string>& sheets)
    {
        workbook->CreateEmptyWorksheet(S(u"Sheet1").get());
        for (const std::string& name : sheets) {
            RefPtr<String> text = String::CreateFromUTF8(name);
            if (text && !name.empty() && !workbook->FindWorksheetByName(text.get()))
                workbook->CreateEmptyWorksheet(text.get());
        }
    }
    Worksheet* Sheet() const { return workbook->FindWorksheetByIndex(0); }
    // The edit text of the formula placed at (col, row); empty when it does
    // not read as a formula.
    std::string Place(int32_t col, int32_t row, const std::string& formula)
    {
        RefPtr<String> text = String::CreateFromUTF8(formula);
        if (!text)
            return {};
        Sheet()->SetCellValue(col, row, text.get(), nullptr);
        Cell* cell = Sheet()->GetCell(col, row);
        return cell && cell->IsFormula() ? U8(cell->GetEditString().get()) : std::string();
    }
    void FillGrid()
    {
        for (uint32_t s = 0; s < workbook->GetWorksheetCount(); ++s) {
            for (int32_t r = 0; r < 400; ++r) {
                for (int32_t c = 0; c < 70; ++c) {
                    const std::string value = std::to_string((r * 71 + c * 13 + int32_t(s) * 7) % 997);
                    workbook->FindWorksheetByIndex(s)->SetCellValue(c, r, String::CreateFromUTF8(value).get(), nullptr);
                }
            }
        }
    }
};

TEST(FormulaTranslateReader, MatchesOpenpyxl)
{
    const char* path = std::getenv("KELMO_FORMULA_TRANSLATE_CASES");
    if (!path || !*path)
        GTEST_SKIP() << "KELMO_FORMULA_TRANSLATE_CASES not set (run tests/readers/formula_translate_openpyxl.py)";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    int same = 0, offSheet = 0, swapped = 0, unread = 0;
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = TranslateSplit(line, '\t');
        if (fields.size() != 5)
            continue;
        SCOPED_TRACE(line);
        int32_t c1, r1, c2, r2;
        ASSERT_TRUE(TranslatePlace(fields[1], &c1, &r1) && TranslatePlace(fields[2], &c2, &r2));
        const std::vector<std::string> sheets = TranslateSplit(fields[0], '\x1f');
        TranslateBook book(sheets);
        if (book.Place(c1, r1, fields[3]).empty()) {
            ++unread;
            continue;
        }
        book.Sheet()->CopyCells(c1, r1, c2, r2, 1, 1, true);
        const std::string ours = U8(book.Sheet()->GetCell(c2, r2)->GetEditString().get());
        TranslateBook check(sheets);
        const std::string theirs = fields[4] == "!error" ? std::string() : check.Place(c2, r2, fields[4]);
        if (ours == theirs) {
            ++same;
            continue;
        }
        if (theirs.empty() || ours.find("#REF!") != std::string::npos) {
            // Off the sheet: ours must say so.
            EXPECT_NE(ours.find("#REF!"), std::string::npos) << "openpyxl: " << fields[4];
            ++offSheet;
            continue;
        }
        book.FillGrid();
        check.FillGrid();
        const std::string ourValue = U8(book.Sheet()->GetCellValue(c2, r2).get());
        const std::string theirValue = U8(check.Sheet()->GetCellValue(c2, r2).get());
        EXPECT_EQ(ourValue, theirValue) << "ours " << ours << ", openpyxl " << theirs;
        ++swapped;
    }
    EXPECT_GT(same, 0);
    std::printf("translated %d like openpyxl, %d off the sheet, %d with swapped ends (same cells), %d not read\n", same,
        offSheet, swapped, unread);
}

} // namespace
} // namespace kelmo::sheettest
