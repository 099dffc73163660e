// The direct file-formula reader against the formula grammar: every formula
// of every corpus workbook and of the formula fixtures, and hostile ones,
// must give the same tree (or the same failure) both ways.

#include "XLSXTestSupport.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Formula/CellDefinedName.h"
#include "Engine/Spreadsheet/Formula/CellFunctionContent.h"
#include "Engine/Spreadsheet/Formula/CellOperationContent.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Formula/FileFormulaParser.h"
#include "Engine/Spreadsheet/LowLevelCell.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/WorksheetRow.h"
#include "Engine/SpreadsheetBase/FormulaInfo.h"
#include "Engine/XLSX/XLSXSheet.h"
#include "Engine/XLSXReaderWriter/LowLevelXLSXCell.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace kelmo::xlsxtest {
namespace {

// The marker for a null sheet keeps a reference without a sheet distinct from one that was tied to
// the wrong sheet.
std::string SheetOf(Worksheet* sheet)
{
    return sheet ? Text(sheet->GetName_()) : "<none>";
}

// Every field a node carries, depth first; walked without recursion since
// the grammar's trees may nest thousands deep.
std::string Dump(CellContentBase* root)
{
    std::ostringstream out;
    // A stack of nodes still to print, each with its depth. The last one pushed is printed first,
    // so children are pushed in reverse to come out left to right.
    std::vector<std::pair<CellContentBase*, int>> pending { { root, 0 } };
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        out << std::string(size_t(depth), ' ');
        // A null child is printed, not skipped, so that a left-out argument cannot make two
        // different trees look alike.
        if (!node) {
            out << "absent\n";
            continue;
        }
        // The type name differs from compiler to compiler, which does no harm: both dumps are made
        // in the same run and compared only with each other.
        out << typeid(*node).name() << " kind " << node->GetCellBaseType() << (node->GetBracketed() ? " ()" : "");
        if (auto* op = DynamicCast<CellOperationContent>(node)) {
            out << " op " << op->GetOperator() << "\n";
            // The right side goes on first so that the left is printed first: A1+1 gives the
            // operator, then A1, then 1.
            pending.emplace_back(op->GetRHS(), depth + 1);
            pending.emplace_back(op->GetLHS(), depth + 1);
            // Operators, calls and arrays leave the loop body here and so skip the edit string at
            // the end; it is asked only of nodes whose children are not pushed.
            continue;
        }
        if (auto* call = DynamicCast<CellFunctionContent>(node)) {
            out << " call " << call->GetFunction() << " " << Text(call->GetUnknownName()) << " args "
                << call->GetArguments().size() << "\n";
            // Counts down with the test before the decrement, which is correct for an unsigned
            // index and for a call with no arguments. The argument count printed above keeps F()
            // and F(1) apart even before the children are compared.
            for (size_t i = call->GetArguments().size(); i-- > 0;)
                pending.emplace_back(call->GetArguments()[i].get(), depth + 1);
            continue;
        }
        if (auto* reference = DynamicCast<CellReference>(node)) {
            out << " cell " << reference->GetCol() << "," << reference->GetRow() << " fixed "
                << reference->GetColFixed() << reference->GetRowFixed() << " relative " << reference->IsRelative()
                << " sheet " << SheetOf(reference->GetRefWorksheet()) << " named " << reference->IsWorksheetSpecified()
                << " valid " << reference->GetValid();
        } else if (auto* range = DynamicCast<CellRange>(node)) {
            out << " range " << range->GetRangeType() << " " << range->GetLeft() << "," << range->GetTop() << ":"
                << range->GetRight() << "," << range->GetBottom() << " fixed " << range->GetColFixed()
                << range->GetRowFixed() << range->GetColFixed2() << range->GetRowFixed2() << " reversed "
                << range->GetColsReversed() << range->GetRowsReversed() << " relative " << range->IsRelative()
                << " sheet " << SheetOf(range->GetRefWorksheet()) << " named " << range->IsWorksheetSpecified()
                << " valid " << range->GetValid_();
        } else if (auto* name = DynamicCast<CellDefinedName>(node)) {
            out << " name " << Text(name->GetName());
        } else if (auto* number = DynamicCast<CellNumberContent>(node)) {
            // The bits of the double are compared, not a rounded decimal, so a last-digit
            // difference between the two number readers shows, as does 0 against -0.
            out << " number " << std::bit_cast<uint64_t>(number->GetValue()) << " percent " << number->GetPercentage()
                << " date " << number->GetDate() << number->GetTime();
        } else if (auto* string = DynamicCast<CellStringContent>(node)) {
            out << " text " << Text(string->GetValue()) << " quoted " << string->GetQuoted();
        } else if (auto* logical = DynamicCast<CellLogicalContent>(node)) {
            out << " logical " << logical->GetValue();
        } else if (auto* error = DynamicCast<CellErrorContent>(node)) {
            out << " error " << error->GetValue();
        } else if (auto* array = DynamicCast<CellArray>(node)) {
            out << " array\n";
            const auto& rows = array->GetRows();
            // Rows and cells are pushed from last to first, then a null for each row, which pops
            // before that row's cells. {1,2;3,4} thus prints absent, 1, 2, absent, 3, 4, and
            // cannot be confused with {1,2,3,4}.
            for (size_t row = rows.size(); row-- > 0;) {
                for (size_t col = rows[row].size(); col-- > 0;)
                    pending.emplace_back(rows[row][col].get(), depth + 1);
                pending.emplace_back(nullptr, depth + 1);
            }
            continue;
        }
        out << " edit " << Text(node->GetEditString(false).get()) << "\n";
    }
    return out.str();
}

// Reduces a number format to its display type and custom code, the two things on which the formats
// from both readers are compared; no format at all gets its own marker.
std::string FormatCode(CellNumberFormat* format)
{
    if (!format)
        return "<none>";
    std::ostringstream out;
    out << format->GetDisplayType() << " " << Text(format->GetCustomType());
    return out.str();
}

// What one reading gives back, in a form that can be compared and printed: the dumped tree,
// whether the text counted as a formula, and the number format it suggested.
struct Outcome {
    std::string tree;
    bool formula = false;
    std::string format;
};

// Both routes get the same arguments, so any difference comes from the reader. A null result
// becomes the text "<no content>", which lets two failures compare as equal and a failure against
// a tree as different.
Outcome Parse(bool grammar, Worksheet* sheet, const String* text, CellNumberFormat* guide)
{
    bool formula = false;
    RefPtr<CellNumberFormat> format;
    RefPtr<CellContentBase> content = grammar
        ? BNFHelper::ContentFromTextThroughGrammar(sheet, text, guide, false, &formula, &format)
        : BNFHelper::ContentFromText(sheet, text, guide, false, &formula, &format);
    return { content ? Dump(content.get()) : "<no content>", formula, FormatCode(format.get()) };
}

// Counts what the comparison saw, to say how much the direct reader took.
struct Tally {
    // The shared-formula check uses the same two fields for another purpose: there formulas counts
    // the follower cells tried, and direct those for which the kept tree could be moved.
    size_t formulas = 0;
    size_t direct = 0;
};

// Reads one text three times: through the grammar, through the usual entry point, and once by the
// direct reader alone for the tally. The first two must agree in tree, formula flag and format.
void ExpectSameBothWays(
    Worksheet* sheet, const std::u16string& formula, CellNumberFormat* guide, Tally& tally, const std::string& where)
{
    Ref<String> text = String::Create(formula);
    const Outcome grammar = Parse(true, sheet, text.get(), guide);
    const Outcome direct = Parse(false, sheet, text.get(), guide);
    ++tally.formulas;
    Ref<SpreadsheetBNFCreateObjectCookie> cookie = SpreadsheetBNFCreateObjectCookie::Create(sheet, guide, false);
    RefPtr<CellContentBase> unused;
    // The outcome from BNFHelper does not say which reader built the tree, so FileFormulaParser is
    // called by itself to find out. Its tree is thrown away, and a false here is no failure, only
    // an uncounted text.
    if (FileFormulaParser::Parse(MobileHelper::TrimString(text.get())->View(), *cookie, &unused))
        ++tally.direct;
    // Records the failure without stopping, so one run reports every formula that differs, with
    // both trees in full.
    if (grammar.tree != direct.tree || grammar.formula != direct.formula || grammar.format != direct.format)
        ADD_FAILURE() << where << ": " << text->UTF8() << "\ngrammar (formula " << grammar.formula << ", format "
                      << grammar.format << "):\n"
                      << grammar.tree << "direct (formula " << direct.formula << ", format " << direct.format << "):\n"
                      << direct.tree;
}

// A shared formula's follower (or its master, moved by nothing) both ways:
// the master's kept tree moved, and the master's text moved and parsed.
// Counts the cells the tree took.
void ExpectFollowerSameBothWays(Cell& cell, FormulaInfo& info, Tally& tally, const std::string& where)
{
    // Any missing link, from the low-level record to the master cell, ends the check before it is
    // counted. Callers that need to know the check took place must look at the formulas tally.
    auto* record = DynamicCast<LowLevelXLSXCell>(cell.GetLowLevelCell());
    XLSXSheet* part = record && record->GetXLSXCell() ? record->GetXLSXCell()->GetSheet() : nullptr;
    XLSXCell* master = part ? part->GetXLSXCell(info.GetmasterCol(), info.GetmasterRow()) : nullptr;
    if (!master)
        return;
    Worksheet& sheet = *cell.GetWorksheet();
    // The distance from master to follower: a follower two rows below its master in the same
    // column gives 0 columns and 2 rows, and the master itself gives 0 and 0.
    const int32_t columns = cell.GetCol() - info.GetmasterCol();
    const int32_t rows = cell.GetRow() - info.GetmasterRow();
    // The text route, which serves as the reference: the master's text is moved by the offset and
    // parsed for this cell. The next line moves the master's tree by the same offset.
    RefPtr<Cell> parsed = LowLevelXLSXCell::ParseMovedMasterText(*master, sheet, cell, columns, rows);
    RefPtr<CellContentBase> moved = LowLevelXLSXCell::MoveMasterForm(*master, sheet, columns, rows);
    ++tally.formulas;
    // A null tree means the move was left to the text route. That is allowed, so the cell counts
    // in formulas but not in direct.
    if (!moved)
        return;
    ++tally.direct;
    // A fatal assertion in a helper leaves only the helper; the calling test goes on with its next
    // cell.
    ASSERT_TRUE(parsed) << where;
    CellContentBase* content = parsed->GetCellContent_();
    const std::string text = content ? Dump(content) : "<no content>";
    EXPECT_TRUE(parsed->IsFormula()) << where;
    EXPECT_EQ(Dump(moved.get()), text) << where << ": follower at " << cell.GetCol() << "," << cell.GetRow() << " of "
                                       << Text(master->GetFormulaInfo()->GetformulaText());
}

TEST(FileFormulaParser, EveryCorpusFormulaGivesTheGrammarsTree)
{
    // The corpus may not be present on a machine, so the test skips itself there and does not
    // fail.
    if (SharedDir().empty() || !std::filesystem::is_directory(SharedDir() + "/corpus"))
        GTEST_SKIP() << "corpus not found";
    std::ifstream manifest(SharedDir() + "/corpus/MANIFEST.tsv");
    // Two tallies because a cell can be in both checks: a shared master has a text of its own to
    // parse and is also compared as a follower moved by nothing.
    Tally tally;
    Tally followers;
    size_t books = 0;
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        std::string path, format, size, encrypted;
        std::getline(fields, path, '\t');
        std::getline(fields, format, '\t');
        // The size is read only to get past it to the fourth column; the fields are tab-separated
        // and have to be taken in order.
        std::getline(fields, size, '\t');
        std::getline(fields, encrypted, '\t');
        if ((format != "xlsx" && format != "xlsm") || encrypted != "no")
            continue;
        RefPtr<Data> bytes = ReadCorpusFile(path);
        RefPtr<Workbook> workbook
            = bytes ? XLSXReaderWriter::WorkbookFromXLSXData(bytes.get(), nullptr, nullptr) : nullptr;
        // Workbooks that cannot be read are passed over, as this test is about formulas; the check
        // on books after the loop keeps it from passing with none read.
        if (!workbook)
            continue;
        ++books;
        for (uint32_t i = 0; i < workbook->GetWorksheetCount(); ++i) {
            Worksheet* sheet = workbook->FindWorksheetByIndex(i);
            for (int32_t r = 0; r < sheet->GetRowExtent(); ++r) {
                WorksheetRow* row = sheet->GetRow_(r);
                if (!row)
                    continue;
                for (const auto& slot : row->GetOccupiedCells()) {
                    Cell* cell = slot.second.get();
                    LowLevelCell* record = cell->GetLowLevelCell();
                    FormulaInfo* info = record ? record->GetFormulaInfo() : nullptr;
                    // Type 3 marks a cell of a shared formula. This comes before the test for
                    // stored text, because a follower may hold no text and would otherwise be
                    // missed.
                    if (info && info->Gettype() == 3)
                        ExpectFollowerSameBothWays(*cell, *info, followers, path);
                    String* stored = info ? info->GetformulaText() : nullptr;
                    if (!stored || stored->IsEmpty())
                        continue;
                    // The cell's own number format is handed to both readers as the guide, since
                    // it can bear on the format they give back; a cell without one passes null.
                    CellFormat* cellFormat = cell->GetFormat();
                    ExpectSameBothWays(sheet, u"=" + std::u16string(stored->View()),
                        cellFormat ? cellFormat->GetNumberFormat() : nullptr, tally, path);
                }
            }
        }
    }
    // Guards against an empty pass: with a missing manifest or no readable workbook, the loops
    // above would have compared nothing.
    ASSERT_GT(books, 0u);
    std::cout << "[ corpus ] " << books << " workbooks, " << tally.formulas << " formulas, " << tally.direct
              << " read directly; " << followers.formulas << " shared formula cells, " << followers.direct
              << " moved as trees\n";
}

// Shared formulas whose moves the tree must follow as the text does, and
// those it must leave to the text: parts moved off the sheet, mixed "$"
// ends, ranges written right to left, tables.
TEST(FileFormulaParser, SharedFollowersMoveAsTheirTextsDo)
{
    // Each master (row 1) has three followers below it; tree: how many of
    // them the tree takes.
    struct Case {
        std::string master;
        size_t tree;
    };
    // Followers sit 1, 2 and 3 rows below the master. For A1048574 they need rows 1048575, 1048576
    // and 1048577; the last is past the sheet's 1048576 rows, so the tree serves two of the three.
    const Case cases[] = {
        { "A1+1", 3 },
        { "SUM(A$1:A1)*$B$1", 0 },
        { "SUM($A1:$C1)+COUNT(A:A)+Other!B1", 3 },
        { "IF(A1>0,\"x\",Rate)&TEXT(B1,\"0%\")", 3 },
        // The last follower moves A1048576 off the sheet.
        { "A1048574+B1", 2 },
        { "SUM(C1:A1)", 0 },
        { "VLOOKUP(A1,$A$1:$B$9,2,FALSE)", 3 },
        { "Nowhere!A1", 0 },
        { "Table1[Qty]*2", 0 },
    };
    // The masters go into XML element text, where &, < and > must be written as entities. Quotes
    // may stand as they are there.
    auto escaped = [](const std::string& text) {
        std::string out;
        for (char c : text)
            out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
        return out;
    };
    std::string rows;
    // Masters in row 1, column B onwards.
    for (int r = 1; r <= 4; ++r) {
        rows += "<row r=\"" + std::to_string(r) + "\">";
        for (size_t i = 0; i < std::size(cases); ++i) {
            // Each case has its own column, as a single letter from B on, so the table can hold 25
            // cases before the letter runs past Z.
            const std::string col(1, char('B' + i));
            const std::string ref = col + std::to_string(r);
            const std::string si = std::to_string(i);
            // Only the cell in row 1 carries the text and the range of four rows. The cells below
            // name the same si and nothing else, so their formulas have to be derived from the
            // master.
            if (r == 1)
                rows += "<c r=\"" + ref + "\"><f t=\"shared\" ref=\"" + col + "1:" + col + "4\" si=\"" + si + "\">"
                    + escaped(cases[i].master) + "</f></c>";
            else
                rows += "<c r=\"" + ref + "\"><f t=\"shared\" si=\"" + si + "\"/></c>";
        }
        rows += "</row>";
    }
    // The sheet Other and the name Rate are created so that the cases using them resolve; Nowhere
    // and Table1 are left out on purpose.
    Ref<Data> bytes = MakeZip(
        MakeWorkbookEntries({ { "Sheet1", "<sheetData>" + rows + "</sheetData>" }, { "Other", "<sheetData/>" } }, "",
            "", "<definedNames><definedName name=\"Rate\">0.5</definedName></definedNames>"));
    RefPtr<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXData(bytes.get(), nullptr, nullptr);
    ASSERT_TRUE(workbook);
    Worksheet* sheet = workbook->FindWorksheetByIndex(0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].master);
        Tally tally;
        // GetCell counts from zero, so rows 1 to 3 are the sheet's rows 2 to 4, and column 1 + i
        // is the letter used above.
        for (int32_t row : { 1, 2, 3 }) {
            Cell* cell = sheet->GetCell(int32_t(1 + i), row);
            // Checked before the next line dereferences the whole chain; a follower read without
            // formula information would otherwise crash the test.
            ASSERT_TRUE(cell && cell->GetLowLevelCell() && cell->GetLowLevelCell()->GetFormulaInfo());
            ExpectFollowerSameBothWays(*cell, *cell->GetLowLevelCell()->GetFormulaInfo(), tally, "generated");
        }
        // ExpectFollowerSameBothWays returns silently when it finds no master, so this count
        // proves that all three followers were compared.
        EXPECT_EQ(tally.formulas, 3u);
        EXPECT_EQ(tally.direct, cases[i].tree) << "moved as trees";
    }
}

// The formula column of the check fixtures (RFC 4180, quotes doubled).
std::vector<std::string> FixtureFormulas(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream buffer;
    buffer << file.rdbuf();
    const std::string text = buffer.str();
    std::vector<std::string> formulas;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    // Runs one step past the end and feeds a newline there, so a last record without a line break
    // is still closed. If the file does end in one, the extra record has a single empty field and
    // is dropped.
    for (size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : '\n';
        if (quoted) {
            // A doubled quote inside a quoted field stands for one quote, and the extra step of i
            // skips its twin: "a""b" is read as a"b.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += '"', ++i;
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record.push_back(std::move(field));
            // A moved-from string is valid but its content is not specified, so it is cleared
            // before the next field is built in it.
            field.clear();
        } else if (c == '\n') {
            record.push_back(std::move(field));
            field.clear();
            // The formula is the fifth column. The size test comes before the index, and asking
            // for a leading "=" drops heading rows and short records.
            if (record.size() > 4 && !record[4].empty() && record[4][0] == '=')
                formulas.push_back(record[4]);
            record.clear();
        } else if (c != '\r') {
            // Carriage returns outside quotes are dropped so that both line-ending styles parse
            // alike; inside quotes they are kept as part of the field.
            field += c;
        }
    }
    return formulas;
}

TEST(FileFormulaParser, EveryFixtureFormulaGivesTheGrammarsTree)
{
    // A small workbook with two sheets, one with a space in its name, gives the fixture formulas
    // something to resolve against; the formulas are parsed, not calculated.
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(String::Create(u"Sheet1").get());
    workbook->CreateEmptyWorksheet(String::Create(u"Other Sheet").get());
    Tally tally;
    for (const char* name : { "formula_cases.csv", "function_cases.csv", "function_cases_finance.csv",
             "function_cases_stats.csv", "function_cases_text.csv" }) {
        const std::string path = std::string(KELMO_TEST_SOURCE_DIR) + "/Spreadsheet/data/" + name;
        const std::vector<std::string> formulas = FixtureFormulas(path);
        // A fixture that was moved or changed its columns would yield no formulas and let the loop
        // pass without comparing anything.
        EXPECT_FALSE(formulas.empty()) << path;
        for (const std::string& formula : formulas)
            ExpectSameBothWays(
                sheet, std::u16string(String::CreateFromUTF8Lossy(formula)->View()), nullptr, tally, name);
    }
    std::cout << "[ fixtures ] " << tally.formulas << " formulas, " << tally.direct << " read directly\n";
}

// Random token strings, well formed or not, both ways.
TEST(FileFormulaParser, RandomTokenStringsMatchTheGrammar)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(String::Create(u"Sheet1").get());
    workbook->CreateEmptyWorksheet(String::Create(u"My Sheet").get());
    static const char16_t* const kTokens[]
        = { u"A1", u"$B$2", u"c3", u"A1:B2", u"$A:$C", u"A:", u"Sheet1!", u"'My Sheet'!", u"Nowhere!", u"SUM(",
              u"LOG10(", u"_xlfn.X.Y(", u"(", u")", u",", u"+", u"-", u"*", u"/", u"^", u"&", u"=", u"<", u">", u"<>",
              u"<=", u">=", u"1", u"2.5", u"1E3", u"1e+400", u"50%", u".5", u".", u"0", u"\"s\"", u"\"a\"\"b\"", u"\"",
              u"TRUE", u"FALSE", u"true", u"#N/A", u"#REF!", u"#n/a", u"Name", u"x.y", u" ", u"{1,2}", u"Table1[Qty]",
              u"1:3", u"XFE1", u"A0", u"@", u"!", u"'", u"%", u"$", u"XFD1048576", u"A1048577", u"\u00e9t\u00e9" };
    // The fixed seed makes every run test the same texts, so a failure can be repeated. Adding a
    // token or an extra call to next changes all the texts after it.
    uint32_t seed = 76;
    auto next = [&seed](uint32_t range) {
        // A linear congruential step in 32 bits, where overflow simply wraps. The low eight bits
        // are dropped because in such a generator they repeat after very few steps. The range must
        // not be zero.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    // Half the texts are token soup; half are built as expressions from
    // operands (some of them odd), so most of those are formulas.
    static const char16_t* const kOperands[] = { u"A1", u"$B$2", u"c3", u"A1:B2", u"$A:$C", u"Sheet1!A1",
        u"'My Sheet'!B2:C3", u"Nowhere!A1", u"Sheet1!#REF!", u"1", u"2.5", u"1E3", u"1e+400", u"50%", u".5", u"0",
        u"\"s\"", u"\"a\"\"b\"", u"TRUE", u"FALSE", u"#N/A", u"#DIV/0!", u"Name", u"x.y", u"XFE1", u"A0", u"XFD1048576",
        u"A1048577", u"\u00e9t\u00e9", u"{1,2}", u"1:3" };
    static const char16_t* const kOperators[]
        = { u"+", u"-", u"*", u"/", u"^", u"&", u"=", u"<", u">", u"<>", u"<=", u">=" };
    // Held in a std::function so that the lambda can call itself by name; it captures by reference
    // and must not outlive this test.
    std::function<std::u16string(int)> expression = [&](int depth) {
        std::u16string out;
        // One to four terms, with an operator before each but the first, so the joins are well
        // formed even where an operand is odd.
        for (uint32_t k = 1 + next(4); k > 0; --k) {
            if (!out.empty())
                out += kOperators[next(uint32_t(std::size(kOperators)))];
            // From depth 4 on the shape is 0, a plain operand, which ends the recursion. Above
            // that, shape 1 puts a minus before an operand, 2 gives brackets, 3 a call, and the
            // rest plain operands.
            const uint32_t shape = depth < 4 ? next(8) : 0;
            if (shape == 1)
                out += u"-";
            if (shape == 2) {
                out += u"(" + expression(depth + 1) + u")";
            } else if (shape == 3) {
                out += next(2) ? u"SUM(" : u"IF(";
                // Zero to three arguments, each left empty about one time in five, so texts such
                // as IF(A1,,1) and SUM() come up. The comma follows every argument but the last.
                for (uint32_t a = next(4); a > 0; --a)
                    out += (next(5) ? expression(depth + 1) : std::u16string()) + (a > 1 ? u"," : u"");
                out += u")";
            } else {
                out += kOperands[next(uint32_t(std::size(kOperands)))];
            }
        }
        return out;
    };
    Tally tally;
    for (int i = 0; i < 10000; ++i) {
        std::u16string formula = u"=";
        // Odd turns build expressions and even turns string together one to ten tokens, which
        // gives 5000 texts of each kind.
        if (i % 2) {
            formula += expression(0);
        } else {
            for (uint32_t k = 1 + next(10); k > 0; --k)
                formula += kTokens[next(uint32_t(std::size(kTokens)))];
        }
        ExpectSameBothWays(sheet, formula, nullptr, tally, "random");
    }
    // The number read directly is only printed. What this test requires is that both ways agree,
    // whatever share the direct reader takes.
    std::cout << "[ random ] " << tally.formulas << " texts, " << tally.direct << " read directly\n";
}

// The shapes the direct reader exists for, and the ones it must leave to
// the grammar, each with the same outcome both ways; hostile texts fail
// (or stay text) the same way through both.
TEST(FileFormulaParser, ShapesAndHostileTextsMatchTheGrammar)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(String::Create(u"Sheet1").get());
    workbook->CreateEmptyWorksheet(String::Create(u"My Sheet").get());
    // An apostrophe in a sheet name has to be doubled inside the quotes of a reference, as in
    // 'It''s'!$A:$C; this sheet lets that case resolve.
    workbook->CreateEmptyWorksheet(String::Create(u"It's").get());
    struct Case {
        std::u16string text;
        // Whether FileFormulaParser takes the text when called by itself. It says nothing about
        // the outcome, which must be the same both ways in either case.
        bool direct;
    };
    // Close pairs mark where the direct reader stops: =50% is taken but =A1% is not, and
    // =1e400+2E-400 is taken but =1e400% is not. A change that lets it take more shapes must
    // update these flags.
    std::vector<Case> cases = {
        { u"=A1+1", true },
        { u"=SUM(A1:J1)", true },
        { u"=VLOOKUP(7919,$A$1:$B$100000,2,FALSE)", true },
        { u"=-A1^2%", true },
        { u"=1.5E+3*2", true },
        { u"=.5+1e3", true },
        { u"=50%", true },
        { u"=(1+2)*((3))", true },
        { u"=IF(A1<>\"a\"\"b\",,1)", true },
        { u"=IF(,1)", true },
        { u"=F()&G(1,)", true },
        { u"=LOG10(100)", true },
        { u"=_xlfn.STDEV.S(A:A)", true },
        { u"='My Sheet'!A1*Sheet1!B$3", true },
        { u"='It''s'!$A:$C", true },
        { u"=Nowhere!A1+Sheet1!#REF!", true },
        { u"=TaxRate*2", true },
        { u"=1<=2=TRUE", true },
        { u"=A1>=B1", true },
        { u"=#N/A", true },
        { u"=XFE1+A1048577+A0", true },
        { u"=1e400+2E-400", true },
        { u"=1e400%", false },
        { u"=XFD1048576", true },
        { u"=A1:XFE2", true },
        // Left to the grammar: white space, arrays, tables, whole rows,
        // lower-case logicals, prefixes, 3-D and outside references.
        { u"= 1 + 2", false },
        { u"={1,2;3,4}", false },
        { u"=Table1[Qty]", false },
        { u"=1:3", false },
        { u"=true", false },
        { u"=@A1", false },
        { u"=Sheet1:Sheet3!A1", false },
        { u"=[1]Sheet1!A1", false },
        { u"=A1.5", false },
        { u"=A1%", false },
        // Hostile: unbalanced brackets, unclosed strings and names, stray
        // operators, bad references, an empty call name.
        { u"=(1+2", false },
        { u"=1+2)", false },
        { u"=SUM(1,2", false },
        { u"=\"abc", false },
        { u"='abc!A1", false },
        { u"=1+", false },
        { u"=*1", false },
        { u"==1", false },
        { u"=A1:", false },
        { u"=Sheet1!", false },
        { u"=''!A1", false },
        { u"=()", false },
        { u"=.", false },
    };
    // Deep nesting past the direct reader's depth and past the grammar's.
    for (size_t depth : { 60, 100, 6000 })
        cases.push_back({ u"=" + std::u16string(depth, u'(') + u"1" + std::u16string(depth, u')'), depth < 64 });
    // Nesting without brackets: a long run of minus signs also goes one level deeper with each
    // sign. The next case opens 3000 brackets and closes none.
    cases.push_back({ u"=" + std::u16string(6000, u'-') + u"1", false });
    cases.push_back({ u"=" + std::u16string(3000, u'(') + u"1", false });
    // Long texts: 8,192 units, and past the formula length limit.
    std::u16string chain = u"=1";
    // Starts at 2 units and grows by 2, so it stops at exactly 8190.
    while (chain.size() < 8190)
        chain += u"+1";
    cases.push_back({ chain, true });
    std::u16string calls = u"=";
    // Each piece is 15 units long. From the single "=", 546 of them give 8191, and the closing 1
    // makes 8192.
    while (calls.size() < 8180)
        calls += u"SUM(A1:B2,\"x\")&";
    // The last piece ends in &, which needs a right operand for the text to be a whole formula.
    calls += u"1";
    cases.push_back({ calls, true });
    // Past the length limit both ways refuse the text before reading it.
    cases.push_back({ chain + chain.substr(1) + chain.substr(1), true });
    for (const Case& c : cases) {
        Ref<String> text = String::Create(c.text);
        // Cuts the trace to 80 bytes, since some cases run to thousands of characters.
        SCOPED_TRACE(text->UTF8().substr(0, 80));
        // A fresh tally for each case, so that direct is exactly 0 or 1 when it is compared with
        // the expected flag.
        Tally tally;
        ExpectSameBothWays(sheet, c.text, nullptr, tally, "case");
        EXPECT_EQ(tally.direct, c.direct ? 1u : 0u) << "read directly";
    }
}

} // namespace
} // namespace kelmo::xlsxtest
