// Formula trees through the clipboard stream: every node kind writes, reads
// and writes again to the same bytes; pasted references move by the
// distance of the paste; sheet links travel by name and edit texts quote
// the names the grammar could not read back bare.

#include "SpreadsheetTestSupport.h"

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Spreadsheet/CellContentStream.h"
#include "Engine/Spreadsheet/Tables/SpreadsheetTable.h"
#include "Engine/Spreadsheet/WBReadContext.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"
#include "Platform/Foundation/Exception.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kelmo::sheettest {
namespace {

// Sends formula trees through the clipboard stream format and checks bytes, edit texts and values
// on the other side. StreamBook sets up a small workbook, WriteItem and ReadItem are the two
// halves of a round trip, and EveryKindBook adds the sheets, the defined name and the table that
// the formulas refer to. Malformed items are written out as literal bytes and must fail the read.
// The paste test goes through a sheet's own clipboard calls between two workbooks instead of
// single items.
struct StreamBook {
    Ref<Workbook> workbook = Workbook::Create();
    explicit StreamBook(std::initializer_list<const char16_t*> names = { u"Sheet1" })
    {
        // Sheets are created in the order given, so the first name answers to index 0.
        for (const char16_t* name : names)
            workbook->CreateEmptyWorksheet(S(name).get());
    }
    Worksheet* Sheet(uint32_t index = 0) const { return workbook->FindWorksheetByIndex(index); }
    // Column comes before row and both count from zero: Set(1, 1, ...) fills B2. The returned
    // pointer is looked up again after the write and is not owned by the caller.
    Cell* Set(int32_t col, int32_t row, const char16_t* text, uint32_t sheet = 0)
    {
        Sheet(sheet)->SetCellValue(col, row, S(text).get(), nullptr);
        return Sheet(sheet)->GetCell(col, row);
    }
    std::string Edit(int32_t col, int32_t row, uint32_t sheet = 0) const
    {
        Cell* cell = Sheet(sheet)->GetCell(col, row);
        // A cell that does not exist gives an empty text, so a paste that wrote nothing shows up
        // as a failed comparison and not as a crash.
        return cell ? U8(cell->GetEditString().get()) : std::string();
    }
};

std::vector<uint8_t> WriteItem(const CellContentBase* content)
{
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    // EXPECT and not ASSERT, because a function that returns a value cannot use the ASSERT macros.
    EXPECT_TRUE(CellContentStream::WriteCellBaseToStream(content, out.get()));
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    // The bytes are copied out because the stream that holds them is released when this function
    // returns.
    return std::vector<uint8_t>(bytes, bytes + count);
}

// Null with ok false when the read fails.
RefPtr<CellContentBase> ReadItem(const std::vector<uint8_t>& bytes, Workbook* workbook, bool* ok)
{
    Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes.data(), uint32_t(bytes.size()));
    Ref<WBReadContext> context = WBReadContext::Create(workbook, 22);
    RefPtr<CellContentBase> content;
    // A read can fail in three ways: by returning false, by leaving the stream marked as failed,
    // or by throwing. All three end as ok false, and callers have to look at ok, since null is
    // also a valid result.
    try {
        *ok = CellContentStream::ReadCellContentBaseFromStream(nullptr, in.get(), context.get(), content, 0)
            && !in->HasReadFailed();
    } catch (const EngineException&) {
        *ok = false;
    }
    return content;
}

// A formula of every node kind (and each operator shape), also written out
// as fuzzing seeds when KELMO_WRITE_FORMULA_SEEDS names a directory.
const char16_t* const kEveryKind[] = {
    u"=A1",
    u"=$B$2+Data!C3",
    u"=SUM(A1:B3)",
    u"=SUM('Data!s'!A:A)",
    u"=SUM(2:3)",
    u"=SUM(B3:A1)",
    u"={1,2;\"x\",TRUE}",
    u"=-(1+2)*3^2&\"a\"",
    u"=IF(A1>=2,1,)",
    u"=1.5%",
    u"=\"text\"",
    u"=FALSE",
    u"=#N/A",
    u"=Rate*2",
    u"=NOSUCHFN(1,,2)",
    u"=SUM(Sales[Amount])",
    u"=Sales[[#This Row],[Amount]]",
    u"='It''s'!A1<>Data!B2",
};

StreamBook EveryKindBook()
{
    StreamBook book { u"Sheet1", u"Data", u"Data!s", u"It's" };
    // Rate is the constant 3; the paste test counts on that number.
    book.workbook->AddDefinedName(S(u"Rate").get(), S(u"=3").get(), -1);
    Ref<SpreadsheetTable> table = SpreadsheetTable::Create(nullptr);
    table->Setname(S(u"Sales").get());
    table->Setref(S(u"A1:A3").get());
    table->AddTableColumn(S(u"1").get(), S(u"Amount").get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    book.Sheet()->AddTable(table.get());
    return book;
}

TEST(FormulaStream, EveryNodeKindWritesReadsAndWritesTheSameBytes)
{
    StreamBook book = EveryKindBook();
    const char* seeds = std::getenv("KELMO_WRITE_FORMULA_SEEDS");
    int index = 0;
    for (const char16_t* formula : kEveryKind) {
        SCOPED_TRACE(U8(S(formula).get()));
        // F6 lies outside the cells, rows and columns that the listed formulas refer to, so none
        // of them refers to its own cell.
        Cell* cell = book.Set(5, 5, formula);
        // The three extra tests let ="text", =#N/A and =FALSE pass whether or not the cell counts
        // them as formulas. For the others this check matters: a formula kept as plain text would
        // round trip just as well and prove nothing about its node kind.
        ASSERT_TRUE(cell->IsFormula() || formula[1] == u'"' || formula[1] == u'#' || formula[1] == u'F');
        const std::vector<uint8_t> first = WriteItem(cell->GetCellContent_());
        bool ok = false;
        RefPtr<CellContentBase> back = ReadItem(first, book.workbook.get(), &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(WriteItem(back.get()), first);
        // Equal bytes would not reveal a part that the writer leaves out both times; the edit text
        // of the tree read back does.
        EXPECT_EQ(U8(back->GetEditString(false).get()), U8(cell->GetCellContent_()->GetEditString(false).get()));
        // Every cut of the item fails its read.
        for (size_t cut = 0; cut < first.size(); ++cut) {
            // The cuts run from no bytes at all to one byte short of the item.
            std::vector<uint8_t> part(first.begin(), first.begin() + std::ptrdiff_t(cut));
            ReadItem(part, book.workbook.get(), &ok);
            EXPECT_FALSE(ok) << cut;
        }
        if (seeds) {
            // The number follows the order of the list, so kind_0.bin holds =A1. Binary mode keeps
            // a byte of value 10 from being expanded where line ends are translated.
            std::ofstream out(
                std::filesystem::path(seeds) / ("kind_" + std::to_string(index) + ".bin"), std::ios::binary);
            out.write(reinterpret_cast<const char*>(first.data()), std::streamsize(first.size()));
        }
        ++index;
    }
}

TEST(FormulaStream, AnUnknownKindInsideATreeFailsInsteadOfDroppingTheOperand)
{
    StreamBook book;
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        // SUM(kind 42): function 4 with one argument.
        { "unknown argument kind", { 5, 0, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 42, 0, 0, 0, 0 } },
        // 1 + (kind 0)
        { "unknown operand kind", { 4, 0, 0, 0, 0, 2, 0, 0, 0, 8, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0 } },
        // A table reference as a range payload inside a tree.
        { "old table reference inside a tree",
            { 4, 0, 0, 0, 0, 16, 0, 0, 0, 10, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                0, 0, 0 } },
        // A table part outside the known ones.
        { "table row part 7", { 13, 0, 0, 0, 0, 1, 1, 0, 0, 0, 'T', 0, 0, 0, 7, 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as true, so the expectation holds only if the read itself reports the failure.
        bool ok = true;
        ReadItem(c.bytes, book.workbook.get(), &ok);
        EXPECT_FALSE(ok);
    }
    // -1 stays the empty slot it always was.
    bool ok = false;
    RefPtr<CellContentBase> none = ReadItem({ 0xFF, 0xFF, 0xFF, 0xFF }, book.workbook.get(), &ok);
    EXPECT_TRUE(ok);
    // Null together with ok true is the empty slot, as opposed to a failed read.
    EXPECT_EQ(none, nullptr);
}

TEST(FormulaStream, ArrayCountsWithoutBytesBehindThemFail)
{
    StreamBook book;
    // In the first case the product of the counts is zero, so no element bytes are missing, yet
    // there would be 2147483647 rows. In the second both counts are 2^31, and the low 32 bits of
    // their product 2^62 are zero. The third promises two elements and holds one empty slot.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        // Kind 3, not bracketed, then the row and column counts.
        { "rows of no column", { 3, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0 } },
        { "counts whose product wraps", { 3, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0x80 } },
        { "one row wider than the bytes", { 3, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool ok = true;
        ReadItem(c.bytes, book.workbook.get(), &ok);
        EXPECT_FALSE(ok);
    }
    // An array of no row stays readable.
    bool ok = false;
    RefPtr<CellContentBase> empty = ReadItem({ 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, book.workbook.get(), &ok);
    EXPECT_TRUE(ok);
    // An array without rows is still an object, unlike the empty slot, which reads as null.
    EXPECT_TRUE(empty);
}

TEST(FormulaStream, PastedFormulasMoveAndKeepWholeColumnsEmptySlotsNamesAndTables)
{
    StreamBook from = EveryKindBook();
    from.Set(2, 0, u"=SUM(A1:A3)");
    from.Set(3, 0, u"=SUM(A:A)+SUM(1:1)");
    from.Set(4, 0, u"=IF(A1,,B1)");
    from.Set(5, 0, u"=SUM(Sales[Amount])*Rate");
    from.Set(6, 0, u"='Data!s'!A1+Data!B1");
    // Takes five columns and one row starting at C1, which are the five formulas just set.
    RefPtr<Data> clip = from.Sheet()->GetClipboardData(2, 0, 5, 1, nullptr);
    ASSERT_NE(clip, nullptr);
    // The second workbook has the same sheets, name and table, so links that travel by name find
    // their targets there.
    StreamBook to = EveryKindBook();
    // The target is C2, one row below the source and in the same column, so relative rows move by
    // one and columns stay.
    ASSERT_TRUE(to.Sheet()->SetClipboardData(clip.get(), false, 2, 1, nullptr));
    EXPECT_EQ(to.Edit(2, 1), "=SUM(A2:A4)");
    // A whole column has no row that could move, while the whole row 1:1 becomes 2:2.
    EXPECT_EQ(to.Edit(3, 1), "=SUM(A:A)+SUM(2:2)");
    EXPECT_EQ(to.Edit(4, 1), "=IF(A2,,B2)");
    EXPECT_EQ(to.Edit(5, 1), "=SUM(Sales[Amount])*Rate");
    EXPECT_EQ(to.Edit(6, 1), "='Data!s'!A2+Data!B2");
    to.Set(0, 1, u"4");
    to.Set(0, 2, u"5");
    // A2 and A3 now hold 4 and 5, and Rate is 3: (4 + 5) * 3 = 27. The values are set after the
    // paste, so the pasted formula has to read this workbook.
    EXPECT_EQ(U8(to.Sheet()->GetCellValue(5, 1).get()), "27");
}

TEST(FormulaStream, TheSheetLinkIsTheBareNameAndTheEditTextQuotesIt)
{
    StreamBook book { u"Sheet1", u"Data!s" };
    Cell* cell = book.Set(0, 0, u"='Data!s'!A1");
    ASSERT_TRUE(cell->IsFormula());
    const std::vector<uint8_t> bytes = WriteItem(cell->GetCellContent_());
    // kind 1, bracketed, valid, link present, name with presence byte.
    std::vector<uint8_t> link { 1, 6, 0, 0, 0 };
    // Each unit takes two bytes, low byte first. With the presence byte and the four-byte length 6
    // the link is 17 bytes long, and no quotes are among them.
    for (char16_t unit : std::u16string(u"Data!s"))
        link.insert(link.end(), { uint8_t(unit), uint8_t(unit >> 8) });
    // Without this the comparison could read past the end of a shorter item. The link starts at 7:
    // four bytes of kind and three flag bytes.
    ASSERT_GE(bytes.size(), 7 + link.size());
    EXPECT_TRUE(std::equal(link.begin(), link.end(), bytes.begin() + 7));
    EXPECT_EQ(book.Edit(0, 0), "='Data!s'!A1");
}

// Names of every awkward shape: each is quoted exactly when it has to be,
// and what we write reads back through our grammar to the same sheet.
TEST(FormulaStream, EveryQuotedOrBareSheetNameReadsBack)
{
    // Several of these could be taken for something else when bare: A1 and XFD1048576 for cells,
    // ABC for a column, TRUE for a constant.
    const char16_t* names[] = { u"Sheet1", u"It's", u"A1", u"ABC", u"XFD1048576", u"My sheet", u".x", u"x.y", u"1st",
        u"Data!s", u"a''b", u"R1C1", u"TRUE", u"_x", u"caf\u00E9", u"ABCD", u"A-B", u"[x]" };
    for (const char16_t* name : names) {
        SCOPED_TRACE(U8(S(name).get()));
        StreamBook book { u"Main" };
        book.workbook->CreateEmptyWorksheet(S(name).get());
        // Only the named sheet gets a value in B2. A formula that read B2 of Main by mistake would
        // show 1 and not 43.
        book.Set(1, 1, u"42", 1);
        std::u16string formula = u"=";
        formula += SpreadsheetBaseHelper::EncodeSheetName(S(name).get())->View();
        formula += u"!B2+1";
        Cell* cell = book.Set(0, 0, formula.c_str());
        ASSERT_TRUE(cell->IsFormula());
        EXPECT_EQ(U8(book.Sheet()->GetCellValue(0, 0).get()), "43");
        // The cell must give back the very spelling that EncodeSheetName chose, with or without
        // quotes.
        EXPECT_EQ(book.Edit(0, 0), U8(S(formula.c_str()).get()));
    }
}

} // namespace
} // namespace kelmo::sheettest
