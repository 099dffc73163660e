// Every token array of the corpus's XLS workbooks (cell formulas, shared
// and array formulas, defined names) parses, writes back byte for byte and
// renders as text; the only formulas without text are macro commands
// (command-equivalent functions), which formula text has no form for.
// Opened into the model, every Formula record's cell holds a formula but
// the few whose text the model's grammar has no form for (kUnread).

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/LowLevelCell.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/SpreadsheetBase/FormulaInfo.h"
#include "Engine/XLS/XLSCellFormula.h"
#include "Engine/XLS/XLSCellTable.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSFormulaNames.h"
#include "Engine/XLS/XLSNameRecords.h"
#include "Engine/XLS/XLSSubFormula.h"
#include "Engine/XLS/XLSWorksheet.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"
#include "Engine/XLSReaderWriter/XLSSpreadsheetModifier.h"
#include "Platform/Foundation/Data.h"

#include "XLSTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace kelmo;

namespace xlsformulacorpustest {

using xlstest::CorpusDir;
using xlstest::FileBytes;
using xlstest::XLSFiles;

// Gathers findings over the whole corpus instead of asserting at each one, so a single run reports
// every workbook. Shared and array blocks raise arrays but not rendered, which counts only names
// and cells that gave text, so the two figures need not match.
struct Tally {
    size_t arrays = 0;
    size_t rendered = 0;
    std::vector<std::string> faults;
};

// rgce and rgcb parse and write back as they were read.
void CheckWriteBack(const uint8_t* bytes, uint32_t length, uint32_t cce, const std::string& where, Tally& tally)
{
    // Counted before parsing, so that arrays which fail still belong to the total the final
    // message gives.
    ++tally.arrays;
    std::string reason;
    // length spans tokens and extra data together; cce tells the parser where the tokens end and
    // the extra data begins.
    RefPtr<XLSParsedFormula> formula = XLSFormulaParser::ParseRgceAndRgcb(bytes, 0, length, cce, &reason);
    if (!formula) {
        tally.faults.push_back(where + ": " + reason);
        return;
    }
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(100);
    uint32_t written = 0;
    uint32_t count = 0;
    // Stays null when the write fails, so a failed write and a differing one end in the same
    // message below.
    const uint8_t* back = nullptr;
    if (formula->WriteToStreamNoCCE(out.get(), &written))
        back = out->GetBytes(&count);
    // written covers the tokens alone and must equal cce, while count also takes in the extra
    // data. The test of count against length has to come before the comparison, because bytes +
    // count would otherwise read past the input.
    if (!back || written != cce || count > length
        || std::vector<uint8_t>(back, back + count) != std::vector<uint8_t>(bytes, bytes + count))
        tally.faults.push_back(where + ": written back differently");
}

// A block starts with its own two-byte token count, which is taken off before the check. A block
// too short to hold that count is passed over and not counted.
void CheckBlock(const XLSFormulaBlock& block, const std::string& where, Tally& tally)
{
    if (block.GetformulaLength() < 2)
        return;
    const uint8_t* data = block.Getformula();
    // The count is stored low byte first: bytes 0x10 0x01 give 0x10 | 0x100 = 272. The shift binds
    // tighter than the or, so no parentheses are needed.
    CheckWriteBack(data + 2, block.GetformulaLength() - 2, data[0] | uint32_t { data[1] } << 8, where, tally);
}

// Recognises a macro command by a piece of the reason text. Rewording that reason in the reader
// would turn such formulas into faults here.
bool MacroCommand(const std::string& reason)
{
    return reason.find("fCeFunc=1") != std::string::npos;
}

// total can exceed held without any fault: the cells listed in kUnread and the macro commands make
// up the difference.
struct ModelTally {
    size_t total = 0;
    size_t held = 0;
    std::vector<std::string> faults;
    std::vector<std::string> known;
};

// The formula cells whose text holds what the model's grammar has no form
// for; each listed cell must still fail, so the list stays true.
struct Unread {
    const char* path;
    // The model's worksheet index, which CheckModelFormulas counts with, not the sheet's index in
    // the document.
    uint32_t sheet;
    // Row and column are counted from zero as in the record, so row 1, col 3 is cell D2.
    uint16_t row;
    uint16_t col;
    // Only printed with the cell; it is not compared with the reason the cell really failed for.
    const char* cause;
};
constexpr const char* kIntersection = "the grammar has no intersection operator";
constexpr const char* kOtherBookName = "the grammar reads no name of another workbook";
// A line matches on path, sheet, row and column together, so renaming a corpus file without its
// lines here turns its cells into faults.
const Unread kUnread[] = {
    { "poi/spreadsheet/56737.xls", 0, 1, 3, "the grammar reads no sheet-qualified name (Defines!NR_To_A1)" },
    { "poi/spreadsheet/Intersection-52111.xls", 0, 2, 0, kIntersection },
    { "poi/spreadsheet/Intersection-52111.xls", 0, 6, 0, kIntersection },
    { "poi/spreadsheet/Intersection-52111.xls", 0, 8, 0, kIntersection },
    { "poi/spreadsheet/IntersectionPtg.xls", 0, 4, 2, kIntersection },
    { "poi/spreadsheet/RangePtg.xls", 0, 3, 1, "the grammar has no range operator on a name (pineapple:B2)" },
    { "poi/spreadsheet/XRefCalc.xls", 0, 1, 2, kOtherBookName },
    { "poi/spreadsheet/XRefCalc.xls", 0, 1, 4, kOtherBookName },
    { "poi/spreadsheet/XRefCalc.xls", 0, 2, 4, kOtherBookName },
    { "poi/spreadsheet/XRefCalc.xls", 0, 3, 4, kOtherBookName },
    { "poi/spreadsheet/maxindextest.xls", 1, 7, 4, "the grammar has no range operator on a call (B1:INDEX(...))" },
    { "generated/gen-xlsx-formulas-lo.xls", 9, 10, 1, kIntersection },
    { "generated/gen-xlsx-formulas-lo.xls", 10, 8, 1, "the grammar has no union operator" },
    { "generated/gen-xlsx-formulas-lo.xls", 10, 9, 1, kIntersection },
};

// Returns a pointer into the static table, valid for the whole run, or null when the cell is
// expected to hold a formula.
const Unread* KnownUnread(const std::string& path, uint32_t sheet, uint16_t row, uint16_t col)
{
    for (const Unread& unread : kUnread) {
        if (path == unread.path && sheet == unread.sheet && row == unread.row && col == unread.col)
            return &unread;
    }
    return nullptr;
}

// Every Formula record's cell holds a formula the model's grammar read
// from the record's text; a data-table cell keeps its stored result (the
// model computes no table).
void CheckModelFormulas(
    Workbook& workbook, XLSDocument& document, const XLSFormulaNames& names, const std::string& path, ModelTally& tally)
{
    // The cast is unchecked: the workbook has to come from the XLS reader, as the caller's does.
    auto* modifier = static_cast<XLSSpreadsheetModifier*>(workbook.GetSpreadsheetModifier());
    size_t total = 0;
    size_t held = 0;
    for (uint32_t w = 0; w < workbook.GetWorksheetCount(); ++w) {
        Worksheet* worksheet = workbook.FindWorksheetByIndex(w);
        // Model worksheets and document sheets are numbered apart, so the modifier translates. A
        // negative index, or a document sheet that is no worksheet, leaves nothing to compare.
        const int32_t index = modifier->DocumentIndexOf(w);
        const XLSWorksheet* sheet = index >= 0 ? DynamicCast<XLSWorksheet>(document.GetSheet(index)) : nullptr;
        if (!sheet)
            continue;
        for (const RefPtr<XLSRow>& row : sheet->GetRows()) {
            // A null row ends the loop before its first pass, since the pointer is tested ahead of
            // the size.
            for (size_t at = 0; row && at < row->GetCells().size(); ++at) {
                const XLSCell& record = row->GetCells()[at];
                if (!DynamicCast<Formula>(record.GetCellValue()))
                    continue;
                // The model takes the column first; KnownUnread below takes the row first.
                Cell* cell = worksheet->GetCell(record.GetCol(), record.GetRow());
                LowLevelCell* lowLevel = cell ? cell->GetLowLevelCell() : nullptr;
                FormulaInfo* info = lowLevel ? lowLevel->GetFormulaInfo() : nullptr;
                // Leaves out the data-table cells before total is raised, so they count neither as
                // held nor as missing.
                if (info && info->Gettype() == 2)
                    continue;
                ++total;
                const Unread* known = KnownUnread(path, w, record.GetRow(), record.GetCol());
                const std::string where = path + " sheet " + std::to_string(w) + " row "
                    + std::to_string(record.GetRow()) + " col " + std::to_string(record.GetCol());
                if (cell->GetCellContent_() && cell->IsFormula()) {
                    ++held;
                    // The cell counts as held and still raises a fault, which is what forces the
                    // outdated line out of the table.
                    if (known)
                        tally.faults.push_back(where + ": holds a formula now; its line in kUnread goes");
                    continue;
                }
                // With a FormulaInfo the text was made and the grammar refused it. Without one the
                // text itself is missing, so the record is read again just to learn the reason,
                // which the macro test below searches.
                std::string why = info ? "the model's grammar does not read " + info->GetformulaText()->UTF8()
                                       : XLSCellFormula::Read(names, *sheet, record).reason;
                // Macro commands have no formula text.
                if (known)
                    tally.known.push_back(where + ": " + known->cause);
                else if (!MacroCommand(why))
                    tally.faults.push_back(where + ": " + why);
            }
        }
    }
    if (total)
        std::printf("%s: %zu of %zu formula cells hold a model formula\n", path.c_str(), held, total);
    tally.total += total;
    tally.held += held;
}

// Each workbook is opened once. Its document is checked first, tokens and text, and then the model
// built from it; the verdict comes only after the last file.
TEST(XLSFormulaCorpus, EveryTokenArrayParsesWritesBackAndRenders)
{
    const std::vector<std::string> files = XLSFiles();
    if (files.empty())
        GTEST_SKIP() << "corpus not found at " << CorpusDir();
    Tally tally;
    ModelTally model;
    size_t opened = 0;
    for (const std::string& path : files) {
        std::vector<uint8_t> bytes = FileBytes(CorpusDir() + "/" + path);
        RefPtr<Workbook> workbook = XLSReaderWriter::WorkbookFromXLSData(Data::Create(bytes).get(), nullptr, nullptr);
        // A raw pointer reached through the workbook, which therefore stays in scope for the whole
        // pass. A file that does not open is no fault here; it only fails to raise opened.
        XLSDocument* document = workbook ? XLSReaderWriter::GetXLSDocument(*workbook) : nullptr;
        // A BIFF5 workbook's tokens are not decoded: its cells show their results.
        if (!document || document->IsBiff5())
            continue;
        ++opened;
        Ref<XLSFormulaNames> names = XLSFormulaNames::Create(*document);
        for (const XLSFormulaNames::DefinedName& name : names->GetNames()) {
            const XLSSubFormula* formula = name.record->GetNameParsedFormula();
            if (!formula || formula->GetCCE() == 0)
                continue;
            const std::string where = path + " name " + String::Create(name.name)->UTF8();
            // These bytes carry no leading count, unlike the blocks CheckBlock takes, so they go
            // to the check as they are.
            CheckWriteBack(formula->GetBytes().data(), formula->GetLengthNoCCE(), formula->GetCCE(), where, tally);
            std::u16string text;
            std::string reason;
            if (XLSCellFormula::GetNameFormulaText(*names, *name.record, text, &reason))
                ++tally.rendered;
            else if (!MacroCommand(reason))
                tally.faults.push_back(where + ": no text: " + reason);
        }
        // Sheets are numbered by document index here, so a message from this loop can give another
        // number than CheckModelFormulas does for the same sheet.
        for (uint32_t i = 0; i < document->GetNumSheets(); ++i) {
            const XLSWorksheet* sheet = DynamicCast<XLSWorksheet>(document->GetSheet(i));
            if (!sheet)
                continue;
            for (const RefPtr<XLSRow>& row : sheet->GetRows()) {
                if (!row)
                    continue;
                for (const XLSCell& cell : row->GetCells()) {
                    const Formula* formula = DynamicCast<Formula>(cell.GetCellValue());
                    if (!formula)
                        continue;
                    const std::string where = path + " sheet " + std::to_string(i) + " row "
                        + std::to_string(cell.GetRow()) + " col " + std::to_string(cell.GetCol());
                    CheckBlock(*formula, where, tally);
                    // The suffix on the place tells which of the cell's token arrays failed: its
                    // own, the shared one or the array one.
                    if (const ShrFmla* shared = cell.GetSharedFormula())
                        CheckBlock(*shared, where + " shared", tally);
                    for (const Ref<XLSDocumentRecord>& record : cell.GetFollowingRecords()) {
                        if (const XLS_Array* array = DynamicCast<XLS_Array>(record->GetXLSRecord()))
                            CheckBlock(*array, where + " array", tally);
                    }
                    XLSCellFormula::Reading reading = XLSCellFormula::Read(*names, *sheet, cell);
                    if (reading.info)
                        ++tally.rendered;
                    else if (!MacroCommand(reading.reason))
                        tally.faults.push_back(where + ": no text: " + reading.reason);
                }
            }
        }
        CheckModelFormulas(*workbook, *document, *names, path, model);
    }
    std::string listed;
    // At most 40 lines are listed, while the message still gives the full number of faults.
    for (size_t i = 0; i < tally.faults.size() && i < 40; ++i)
        listed += tally.faults[i] + "\n";
    EXPECT_TRUE(tally.faults.empty()) << tally.faults.size() << " of " << tally.arrays << " token arrays:\n" << listed;
    // Files that fail to open are passed over above, so this floor is what notices when many of
    // them stop opening.
    EXPECT_GT(opened, 200u);
    std::printf(
        "%zu workbooks, %zu token arrays, %zu formulas and names rendered\n", opened, tally.arrays, tally.rendered);
    // The buffer is used again; uncleared, the token faults would show up in the model's message
    // too.
    listed.clear();
    for (size_t i = 0; i < model.faults.size() && i < 40; ++i)
        listed += model.faults[i] + "\n";
    EXPECT_TRUE(model.faults.empty()) << model.faults.size() << " formula cells hold no model formula:\n" << listed;
    for (const std::string& known : model.known)
        std::printf("no model formula: %s\n", known.c_str());
    std::printf("%zu of %zu formula cells hold a model formula\n", model.held, model.total);
}

} // namespace xlsformulacorpustest
