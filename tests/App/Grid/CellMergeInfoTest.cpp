// The grid's merge records: the cases of a block, a single-cell block and a
// sheet without merges; then every merged block of every corpus workbook,
// as openpyxl (XLSX) and xlrd (XLS) read the ranges, checked cell by cell
// and around each block against CellMergeInfo::GetCellMergeInfo.

#include "App/Classes/UI/Grid/CellMergeInfo.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"
#include "tests/CorpusSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace kelmo;

namespace cell_merge_info_test {

// The answer wanted for one cell. The cols and rows fields count the cells beyond the first, so
// columns 2 to 4 give 2 and a one-row block gives 0. When exists is false the other fields are not
// looked at.
struct Expect {
    bool exists;
    bool covered;
    uint32_t cols, rows, topCol, topRow;
};

// The assertion on existence leaves this function only, not the test that called it, so a caller
// that wants to stop has to look at HasFailure itself.
void Check(Worksheet* sheet, int32_t col, int32_t row, const Expect& e)
{
    std::unique_ptr<CellMergeInfo> info = CellMergeInfo::GetCellMergeInfo(sheet, col, row);
    ASSERT_EQ(bool(info), e.exists) << "cell " << col << "," << row;
    // Null here means null was expected; an unexpected one has already returned above.
    if (!info)
        return;
    EXPECT_EQ(info->coveredByMerge, e.covered) << "cell " << col << "," << row;
    EXPECT_EQ(info->mergeCols, e.cols) << "cell " << col << "," << row;
    EXPECT_EQ(info->mergeRows, e.rows) << "cell " << col << "," << row;
    EXPECT_EQ(info->coveringCol, e.topCol) << "cell " << col << "," << row;
    EXPECT_EQ(info->coveringRow, e.topRow) << "cell " << col << "," << row;
}

TEST(CellMergeInfo, BlockSingleCellBlockAndNoWorksheet)
{
    Ref<Workbook> book = XLSXReaderWriter::NewWorkbookForXLSX(String::Create(u"Sheet1").get());
    Worksheet* sheet = book->FindWorksheetByIndex(0);
    ASSERT_TRUE(sheet);
    // No merged cells at all: no record anywhere.
    Check(sheet, 2, 5, { false, false, 0, 0, 0, 0 });
    EXPECT_EQ(CellMergeInfo::GetCellMergeInfo(nullptr, 2, 5), nullptr);
    // Columns 2 to 4, rows 5 to 6.
    sheet->MergeCells(2, 5, 2, 1);
    // MergeCells takes the extra columns and rows, not the last ones: 2 + 2 = 4 and 5 + 1 = 6. The
    // loops run one cell past the block on each side, so rows 4 and 7 and columns 1 and 5 must
    // give no record.
    for (int32_t row = 4; row <= 7; ++row) {
        for (int32_t col = 1; col <= 5; ++col) {
            SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
            const bool inside = col >= 2 && col <= 4 && row >= 5 && row <= 6;
            if (!inside)
                Check(sheet, col, row, { false, false, 0, 0, 0, 0 });
            else
                Check(sheet, col, row, { true, !(col == 2 && row == 5), 2, 1, 2, 5 });
        }
    }
    // Asking twice gives the same (the covered verdict is cached in cells).
    sheet->SetCellValue(3, 6, String::Create(u"x").get(), nullptr);
    // A value of its own does not take the cell out of the block: it still points to 2,5.
    Check(sheet, 3, 6, { true, true, 2, 1, 2, 5 });
    Check(sheet, 3, 6, { true, true, 2, 1, 2, 5 });
    // Outside the grid: none, no crash.
    EXPECT_EQ(CellMergeInfo::GetCellMergeInfo(sheet, -1, 5), nullptr);
    // 1 << 30 still fits an int32_t, and lies far beyond the 1,048,576 rows of an XLSX sheet.
    EXPECT_EQ(CellMergeInfo::GetCellMergeInfo(sheet, 2, 1 << 30), nullptr);
    // The record a caller makes.
    std::unique_ptr<CellMergeInfo> made = CellMergeInfo::initWithCovered(true, 1, 2, 3, 4);
    // The four numbers all differ, so two of them swapped on the way into the record would show.
    EXPECT_TRUE(made->coveredByMerge);
    EXPECT_EQ(made->mergeCols, 1u);
    EXPECT_EQ(made->mergeRows, 2u);
    EXPECT_EQ(made->coveringCol, 3u);
    EXPECT_EQ(made->coveringRow, 4u);
}

// Prints one tab-separated line per range: path, sheet name, first column, first row, last column,
// last row, zero-based with both ends included. openpyxl counts from 1, so all four drop by one;
// xlrd counts from 0 with its ends excluded, so only the ends do. B2:D3 becomes 1, 1, 3, 2 either
// way. xlrd fills merged_cells only with formatting_info. Ranges are printed after the whole
// workbook is read, so one that fails midway adds nothing. Names holding a tab or line break would
// upset the line format and are left out.
const char kMergesScript[] = R"PY(
import sys, os, csv, warnings
warnings.filterwarnings("ignore")
root = sys.argv[1]
with open(os.path.join(root, "MANIFEST.tsv")) as f:
    rows = list(csv.reader(f, delimiter="\t"))[1:]
for row in rows:
    path, fmt, enc = row[0], row[1], row[3]
    if enc != "no" or fmt not in ("xlsx", "xls"):
        continue
    full = os.path.join(root, path)
    found = []
    try:
        if fmt == "xlsx":
            import openpyxl
            book = openpyxl.load_workbook(full)
            for ws in book.worksheets:
                for m in ws.merged_cells.ranges:
                    found.append((ws.title, m.min_col - 1, m.min_row - 1, m.max_col - 1, m.max_row - 1))
        else:
            import xlrd
            book = xlrd.open_workbook(full, formatting_info=True)
            for i in range(book.nsheets):
                sheet = book.sheet_by_index(i)
                for (r0, r1, c0, c1) in sheet.merged_cells:
                    found.append((sheet.name, c0, r0, c1 - 1, r1 - 1))
    except Exception:
        continue
    for name, c0, r0, c1, r1 in found:
        if "\t" in name or "\n" in name:
            continue
        print("%s\t%s\t%d\t%d\t%d\t%d" % (path, name, c0, r0, c1, r1))
)PY";

// Makes the text one shell word. Inside single quotes only the quote itself is special, so each
// one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. The
// script's line breaks and double quotes pass unchanged.
std::string Quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Zero-based, with the last column and row included, so the width is c1 - c0 + 1.
struct Block {
    int32_t c0, r0, c1, r1;
};

TEST(CellMergeInfo, EveryCorpusMergedBlockAsOpenpyxlAndXlrdReadIt)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    const std::string root = test::CorpusRoot().string();
    // The script imports each library inside its try, where a missing one would just drop that
    // format's ranges, so both are tried here first.
    if (std::system("/usr/bin/python3 -c 'import openpyxl, xlrd' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-openpyxl or python3-xlrd is not installed";
    FILE* pipe
        = ::popen(("/usr/bin/python3 -c " + Quoted(kMergesScript) + " " + Quoted(root) + " 2>/dev/null").c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string out;
    std::array<char, 65536> chunk;
    // Reads until the script closes its end; closing the pipe earlier could cut its output short.
    while (size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
        out.append(chunk.data(), n);
    // Errors outside the script's try, such as an unreadable manifest, end it with a non-zero
    // status and fail here.
    ASSERT_EQ(::pclose(pipe), 0);

    // file -> sheet name -> blocks
    std::map<std::string, std::map<std::string, std::vector<Block>>> merges;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string path, name, c0, r0, c1, r1;
        // A line with fewer than six fields is dropped. The last field has no tab after it and
        // runs to the end of the line.
        if (std::getline(fields, path, '\t') && std::getline(fields, name, '\t') && std::getline(fields, c0, '\t')
            && std::getline(fields, r0, '\t') && std::getline(fields, c1, '\t') && std::getline(fields, r1))
            merges[path][name].push_back({ std::stoi(c0), std::stoi(r0), std::stoi(c1), std::stoi(r1) });
    }
    ASSERT_GT(merges.size(), 10u) << "the corpus has workbooks with merged cells";

    size_t files = 0, sheets = 0, blocks = 0, single = 0, cells = 0, around = 0, overlapped = 0;
    for (const auto& [path, bySheet] : merges) {
        SCOPED_TRACE(path);
        DocumentService::OpenRequest request;
        FileManager::ReadStatus unread;
        DocumentOpenResult opened = DocumentService::OpenFile(root + "/" + path, request, &unread);
        // Borrowed from the document, so opened has to stay in scope while book and its sheets are
        // used.
        Workbook* book = opened.document ? opened.document->GetWorkbook() : nullptr;
        if (!book)
            continue; // files our reader refuses are the reader tests' concern
        ++files;
        for (const auto& [name, list] : bySheet) {
            SCOPED_TRACE(name);
            Worksheet* sheet = book->FindWorksheetByName(String::CreateFromUTF8Lossy(name).get());
            if (!sheet)
                continue;
            ++sheets;
            // How many blocks of more than one cell hold each cell: a cell of
            // overlapping blocks has no single answer the ranges imply.
            std::map<std::pair<int32_t, int32_t>, int> holders;
            // Widened before multiplying: a block over a whole XLSX sheet has 16,384 x 1,048,576
            // cells, too many for 32 bits.
            auto cellsOf = [](const Block& b) { return int64_t(b.c1 - b.c0 + 1) * (b.r1 - b.r0 + 1); };
            for (const Block& b : list) {
                if (cellsOf(b) <= 1 || cellsOf(b) > 4096)
                    continue;
                for (int32_t r = b.r0; r <= b.r1; ++r)
                    for (int32_t c = b.c0; c <= b.c1; ++c)
                        ++holders[{ c, r }];
            }
            // Uses find, since operator[] would add an entry for each cell asked about.
            auto heldBy = [&](int32_t c, int32_t r) {
                auto found = holders.find({ c, r });
                return found == holders.end() ? 0 : found->second;
            };
            for (const Block& b : list) {
                if (cellsOf(b) > 4096)
                    continue; // whole-row blocks: their corners are in the case test's reach
                ++blocks;
                if (cellsOf(b) == 1) {
                    ++single;
                    // Inside a larger block the cell rightly has that block's record, so null is
                    // expected only when none holds it.
                    if (heldBy(b.c0, b.r0) == 0) {
                        EXPECT_EQ(CellMergeInfo::GetCellMergeInfo(sheet, b.c0, b.r0), nullptr)
                            << "single-cell block at " << b.c0 << "," << b.r0;
                        ++cells;
                    }
                    continue;
                }
                for (int32_t r = b.r0; r <= b.r1; ++r) {
                    for (int32_t c = b.c0; c <= b.c1; ++c) {
                        // The block itself counts once, so more than 1 means another block shares
                        // the cell. A range listed twice has all its cells skipped.
                        if (heldBy(c, r) != 1) {
                            ++overlapped;
                            continue;
                        }
                        ++cells;
                        Check(sheet, c, r,
                            { true, !(c == b.c0 && r == b.r0), uint32_t(b.c1 - b.c0), uint32_t(b.r1 - b.r0),
                                uint32_t(b.c0), uint32_t(b.r0) });
                    }
                }
                // The ring of cells around the block.
                for (int32_t r = b.r0 - 1; r <= b.r1 + 1; ++r) {
                    for (int32_t c = b.c0 - 1; c <= b.c1 + 1; ++c) {
                        // The loops cover the block and its border; this keeps the border. A block
                        // of 3 by 2 cells gives 5 x 4 - 6 = 14. Cells before column or row 0 are
                        // passed over, as are neighbours held by another counted block.
                        const bool ring = r == b.r0 - 1 || r == b.r1 + 1 || c == b.c0 - 1 || c == b.c1 + 1;
                        if (!ring || r < 0 || c < 0 || heldBy(c, r) != 0)
                            continue;
                        ++around;
                        EXPECT_EQ(CellMergeInfo::GetCellMergeInfo(sheet, c, r), nullptr)
                            << "cell " << c << "," << r << " beside a block";
                    }
                }
                // Stops after the first block with a failure, which keeps one error from being
                // reported for thousands of cells.
                if (HasFailure())
                    return;
            }
        }
    }
    std::printf("merge records: %zu workbooks, %zu sheets, %zu blocks (%zu of one cell), %zu cells inside, %zu "
                "around, %zu in overlapping blocks skipped\n",
        files, sheets, blocks, single, cells, around, overlapped);
    // Without this the test could pass having compared next to nothing, for instance if few
    // workbooks opened or few sheet names matched. Single-cell blocks count too.
    EXPECT_GT(blocks, 1000u);
}

} // namespace cell_merge_info_test
