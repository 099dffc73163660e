// The cell clipboard stream: copy, paste and tiled paste; the hand-made
// streams of each version read, and every prefix of them; hostile streams.

#include "SpreadsheetTestSupport.h"

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Spreadsheet/CellContentStream.h"
#include "Engine/Spreadsheet/Tables/SpreadsheetTable.h"
#include "Engine/Spreadsheet/Formula/TableReference.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace kelmo::sheettest {
namespace {

// Gives the clipboard tests a workbook addressed by zero-based column and row, beside which a byte
// writer and a header reader let them check the stream itself. Most tests fill one book, copy a
// block into a stream, paste it into a second book and compare cells, formats and merges. Others
// paste streams read from fixture files or put together by hand, where a paste either fails by its
// return value or must stay within the grid. The protection test asks only whether a paste would
// be allowed.
struct ClipBook {
    Ref<Workbook> workbook = Workbook::Create();
    explicit ClipBook(std::initializer_list<const char16_t*> names = { u"Sheet1" })
    {
        for (const char16_t* name : names)
            workbook->CreateEmptyWorksheet(S(name).get());
    }
    Worksheet* Sheet(uint32_t index = 0) const { return workbook->FindWorksheetByIndex(index); }
    void Set(int32_t col, int32_t row, const char16_t* text, uint32_t sheet = 0)
    {
        Sheet(sheet)->SetCellValue(col, row, S(text).get(), nullptr);
    }
    // The edit text shows a formula as written, whereas Value gives its result; tests on pasted
    // formulas need both to tell a kept formula from a kept number.
    std::string Edit(int32_t col, int32_t row, uint32_t sheet = 0)
    {
        Cell* cell = Sheet(sheet)->GetCell(col, row);
        return cell ? U8(cell->GetEditString().get()) : std::string();
    }
    std::string Value(int32_t col, int32_t row, uint32_t sheet = 0)
    {
        return U8(Sheet(sheet)->GetCellValue(col, row).get());
    }
    // Each entry is column, row, and the extra columns and rows covered beyond the first cell, so
    // { 3, 5, 1, 0 } is two cells wide and one high. A null merge list gives an empty vector.
    std::vector<std::array<int32_t, 4>> Merges(uint32_t sheet = 0)
    {
        std::vector<std::array<int32_t, 4>> out;
        if (const auto* list = Sheet(sheet)->GetMergeInfo()) {
            for (const CellHolder& h : *list)
                out.push_back({ h.m_uiCol, h.m_uiRow, h.m_uiColsMerged, h.m_uiRowsMerged });
        }
        return out;
    }
};

// A stream written field by field, for hostile and hand-made cases.
struct ClipWriter {
    std::vector<uint8_t> bytes;
    // Integers go out as four bytes, lowest first, whatever the host's byte order: 22 becomes 22,
    // 0, 0, 0. Signed values share this path, so -1 is written as 2^32 - 1.
    ClipWriter& U(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    ClipWriter& I(int32_t v) { return U(uint32_t(v)); }
    ClipWriter& B(bool v)
    {
        bytes.push_back(v ? 1 : 0);
        return *this;
    }
    ClipWriter& D(double v)
    {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        U(uint32_t(bits)).U(uint32_t(bits >> 32));
        return *this;
    }
    // A string is a presence byte, a count of UTF-16 units and the units, low byte first. The
    // count is in units and not bytes: "Sheet1" writes 6 and then 12 bytes.
    ClipWriter& Str(std::u16string_view text)
    {
        B(true).U(uint32_t(text.size()));
        for (char16_t unit : text)
            bytes.push_back(uint8_t(unit)), bytes.push_back(uint8_t(unit >> 8));
        return *this;
    }
    // Version 22 header over the block at (0, 0).
    ClipWriter& Header(uint32_t version, int32_t cols, int32_t rows, int32_t lastCol, int32_t lastRow)
    {
        U(version).B(true).Str(u"Sheet1").B(true).I(0).I(0).I(cols).I(rows).I(lastCol).I(lastRow);
        return *this;
    }
    // A one-cell stream holding the given content record.
    static ClipWriter OneCell(const std::vector<uint8_t>& content)
    {
        ClipWriter w;
        // The first flag says that the cell is present and the second that it has content. A false
        // in place of the first leads straight to the merge count, which is how the streams
        // without cells further down are built.
        w.Header(22, 1, 1, 0, 0).B(true).B(true);
        w.bytes.insert(w.bytes.end(), content.begin(), content.end());
        // The closing zero is the merge count, so the stream ends cleanly after its one cell and
        // any failure comes from the content record.
        w.I(-1).B(false).U(0);
        return w;
    }
    Ref<Data> Make() const { return Data::Create(std::span<const uint8_t>(bytes)); }
};

std::vector<uint8_t> ClipFixture(int version)
{
    // Binary mode keeps the bytes untouched on platforms that translate line ends. A file that
    // cannot be opened yields an empty vector, not an error, so the callers check for that before
    // they use the bytes.
    std::ifstream in(
        std::string(KELMO_TEST_SOURCE_DIR) + "/Spreadsheet/data/clipboard/clip_v" + std::to_string(version) + ".bin",
        std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// The header of a stream we wrote: (first col, first row, cols, rows, last
// col, last row), read with the sheet name's length skipped.
std::array<int32_t, 6> ClipHeaderOf(const Data& data)
{
    const uint8_t* p = data.Bytes();
    // The fields follow a name of variable length and need not be aligned, so they are copied out
    // with memcpy and not read through a cast pointer. The value is taken in the host's byte
    // order, which has to be little-endian to match the stream.
    auto at = [&](size_t offset) {
        int32_t v;
        std::memcpy(&v, p + offset, 4);
        return v;
    };
    EXPECT_EQ(at(0), 22);
    const size_t nameUnits = size_t(at(6));
    // Four version bytes, two flags and the four-byte name length make 10; the name and one more
    // flag follow. For "Sheet1" the fields start at 10 + 12 + 1 = 23. This holds for streams that
    // carry a sheet name.
    size_t offset = 10 + 2 * nameUnits + 1;
    std::array<int32_t, 6> header {};
    for (int32_t& field : header) {
        field = at(offset);
        offset += 4;
    }
    return header;
}

RefPtr<Data> Copy(Worksheet* sheet, int32_t col, int32_t row, int32_t cols, int32_t rows)
{
    return sheet->GetClipboardData(col, row, cols, rows, nullptr);
}

TEST(SheetClipboard, ValuesFormatsAndMergesTravelToAnotherWorkbook)
{
    ClipBook from;
    from.Set(0, 0, u"1.5");
    from.Set(1, 0, u"ab");
    from.Set(0, 1, u"TRUE");
    from.Set(1, 1, u"#N/A");
    from.Set(0, 2, u"m");
    from.Sheet()->SetCellBold(1, 1, true);
    from.Sheet()->MergeCells(0, 2, 1, 0);
    RefPtr<Data> clip = Copy(from.Sheet(), 0, 0, 2, 3);
    ASSERT_NE(clip, nullptr);

    ClipBook to({ u"Other" });
    // Pasting at (3, 3) moves everything by three columns and three rows: the bold error cell from
    // (1, 1) arrives at (4, 4) and the merge from (0, 2) at (3, 5).
    ASSERT_TRUE(to.Sheet()->SetClipboardData(clip.get(), false, 3, 3, nullptr));
    EXPECT_EQ(to.Edit(3, 3), "1.5");
    EXPECT_EQ(to.Edit(4, 3), "ab");
    EXPECT_EQ(to.Edit(3, 4), "TRUE");
    EXPECT_EQ(to.Value(4, 4), "#N/A");
    EXPECT_EQ(to.Edit(3, 5), "m");
    EXPECT_TRUE(to.Sheet()->GetCellBold(4, 4));
    EXPECT_FALSE(to.Sheet()->GetCellBold(3, 4));
    EXPECT_EQ(to.Merges(), (std::vector<std::array<int32_t, 4>> { { 3, 5, 1, 0 } }));
}

TEST(SheetClipboard, ABlockBeyondTheUsedAreaEmptiesTheTargetAndItsMerges)
{
    ClipBook from;
    from.Set(0, 0, u"a");
    from.Set(1, 1, u"b");
    // The used area ends at (1, 1), so a block starting at (10, 10) has nothing to write. The
    // header shows this by a last column and row that lie before the first ones, and readers must
    // take that as an empty block, not as a negative size.
    RefPtr<Data> clip = Copy(from.Sheet(), 10, 10, 3, 3);
    ASSERT_NE(clip, nullptr);
    const auto header = ClipHeaderOf(*clip);
    EXPECT_LT(header[4], header[0]);
    EXPECT_LT(header[5], header[1]);

    ClipBook to;
    // The 5 x 5 fill leaves a border around the 3 x 3 target at (1, 1), so clearing too much is
    // noticed as well as clearing too little.
    for (int32_t row = 0; row < 5; ++row) {
        for (int32_t col = 0; col < 5; ++col)
            to.Set(col, row, u"x");
    }
    to.Sheet()->MergeCells(2, 2, 1, 1);
    to.Sheet()->MergeCells(0, 4, 1, 0);
    ASSERT_TRUE(to.Sheet()->SetClipboardData(clip.get(), true, 1, 1, nullptr));
    for (int32_t row = 0; row < 5; ++row) {
        for (int32_t col = 0; col < 5; ++col) {
            const bool inside = col >= 1 && col <= 3 && row >= 1 && row <= 3;
            EXPECT_EQ(to.Sheet()->GetCell(col, row) == nullptr, inside) << col << "," << row;
        }
    }
    // The merge at (2, 2) lies in the target and goes; the one in row 4 is just outside and stays.
    EXPECT_EQ(to.Merges(), (std::vector<std::array<int32_t, 4>> { { 0, 4, 1, 0 } }));
}

TEST(SheetClipboard, OnlyTheUsedPartIsWrittenAndTheRestOfTheTargetEmptied)
{
    ClipBook from;
    from.Set(0, 0, u"1");
    from.Set(1, 1, u"2");
    RefPtr<Data> clip = Copy(from.Sheet(), 0, 0, 3, 3);
    ASSERT_NE(clip, nullptr);
    // Three columns and rows were asked for, but the last written cell is (1, 1).
    EXPECT_EQ(ClipHeaderOf(*clip), (std::array<int32_t, 6> { 0, 0, 3, 3, 1, 1 }));

    ClipBook to;
    for (int32_t row = 0; row < 4; ++row) {
        for (int32_t col = 0; col < 4; ++col)
            to.Set(col, row, u"x");
    }
    ASSERT_TRUE(to.Sheet()->SetClipboardData(clip.get(), true, 0, 0, nullptr));
    EXPECT_EQ(to.Edit(0, 0), "1");
    EXPECT_EQ(to.Sheet()->GetCell(1, 0), nullptr);
    EXPECT_EQ(to.Edit(1, 1), "2");
    // These five cells are inside the 3 x 3 request but outside the written 2 x 2 part. The stream
    // holds no record for them, so the paste has to empty them from the requested size alone.
    for (auto [col, row] : { std::pair { 2, 0 }, { 2, 1 }, { 0, 2 }, { 1, 2 }, { 2, 2 } })
        EXPECT_EQ(to.Sheet()->GetCell(col, row), nullptr) << col << "," << row;
    for (int32_t row = 0; row < 4; ++row)
        EXPECT_EQ(to.Edit(3, row), "x");
    EXPECT_EQ(to.Edit(0, 3), "x");
}

TEST(SheetClipboard, ASelectionThatIsAMultipleOfTheClipIsTiled)
{
    // The clip is 2 x 3. A 4 x 9 selection holds 2 * 3 = 6 tiles; 5 columns are no multiple of 2,
    // and 0 rows give nothing to tile, so both of those fall back to one copy. The placed offsets
    // count from the paste cell.
    const struct {
        int32_t selCols, selRows;
        std::vector<std::pair<int32_t, int32_t>> placed;
    } cases[] = {
        { 4, 9, { { 0, 0 }, { 2, 0 }, { 0, 3 }, { 2, 3 }, { 0, 6 }, { 2, 6 } } },
        { 5, 9, { { 0, 0 } } },
        { 4, 0, { { 0, 0 } } },
    };
    ClipBook from;
    for (int32_t row = 0; row < 3; ++row) {
        // Only the clip's first cell says "top", so each "top" found after the paste marks the
        // corner of one tile.
        for (int32_t col = 0; col < 2; ++col)
            from.Set(col, row, col == 0 && row == 0 ? u"top" : u"v");
    }
    RefPtr<Data> clip = Copy(from.Sheet(), 0, 0, 2, 3);
    ASSERT_NE(clip, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.selCols) + " x " + std::to_string(c.selRows));
        ClipBook to;
        EXPECT_EQ(to.Sheet()->CanSetClipboardDataEx(clip.get(), 5, 5, c.selCols, c.selRows), 0);
        ASSERT_TRUE(to.Sheet()->SetClipboardDataEx(clip.get(), true, 5, 5, c.selCols, c.selRows, nullptr));
        std::vector<std::pair<int32_t, int32_t>> found;
        // The largest case ends at column 8 and row 13, so this 20 x 20 scan would also see tiles
        // placed beyond the selection.
        for (int32_t row = 0; row < 20; ++row) {
            for (int32_t col = 0; col < 20; ++col) {
                if (to.Edit(col, row) == "top")
                    found.push_back({ col - 5, row - 5 });
            }
        }
        // The scan runs row by row while pairs sort by column first, so both lists are sorted
        // before they are compared.
        std::sort(found.begin(), found.end());
        std::vector<std::pair<int32_t, int32_t>> expected = c.placed;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
    }
}

TEST(SheetClipboard, HandMadeStreamsOfEveryVersionPasteAlike)
{
    for (int version : { 17, 18, 21, 22 }) {
        SCOPED_TRACE(version);
        const std::vector<uint8_t> bytes = ClipFixture(version);
        ASSERT_FALSE(bytes.empty());
        ClipBook to;
        to.Set(0, 0, u"4");
        Ref<Data> data = Data::Create(std::span<const uint8_t>(bytes));
        int32_t cols = 0, rows = 0;
        Ref<MemoryInputStream> header = MemoryInputStream::Create(data->Bytes(), uint32_t(data->Length()));
        // The size can be read from the header alone, without a target sheet. It uses a stream of
        // its own, so the paste below starts again from the first byte.
        ASSERT_TRUE(Worksheet::GetClipboardDataExtentFromStream(header.get(), &cols, &rows, nullptr));
        EXPECT_EQ(cols, 2);
        EXPECT_EQ(rows, 2);
        ASSERT_TRUE(to.Sheet()->SetClipboardData(data.get(), true, 1, 1, nullptr));
        EXPECT_EQ(to.Edit(1, 1), "1.5");
        EXPECT_EQ(to.Edit(2, 1), "ab");
        EXPECT_EQ(to.Value(1, 2), "5");
        EXPECT_TRUE(to.Sheet()->GetCell(1, 2)->IsFormula());
        // The merge spreads its format to the cell it covers; no value.
        Cell* covered = to.Sheet()->GetCell(2, 2);
        EXPECT_TRUE(!covered || covered->IsEmpty());
        EXPECT_EQ(to.Merges(), (std::vector<std::array<int32_t, 4>> { { 1, 2, 1, 0 } }));
    }
}

TEST(SheetClipboard, EveryCutOfAHandMadeStreamFailsAndKeepsWhatCameBefore)
{
    // A paste is not rolled back when the stream breaks off: the call returns false, but cells
    // read before the cut stay in the sheet. Once a prefix is long enough to deliver the first
    // cell, each longer one must deliver it too, which firstCellSeen tracks. No cut may leave a
    // merge behind.
    for (int version : { 17, 18, 21, 22 }) {
        SCOPED_TRACE(version);
        const std::vector<uint8_t> bytes = ClipFixture(version);
        ASSERT_FALSE(bytes.empty());
        bool firstCellSeen = false;
        for (size_t length = 0; length < bytes.size(); ++length) {
            // The prefix ends where the heap block ends, so a read past it
            // is caught.
            std::unique_ptr<uint8_t[]> block(new uint8_t[length + 1]);
            // The spare byte sits in front, so the data still ends exactly at the end of the
            // block. At length 0 the block is one byte long and start is its end pointer, which is
            // valid for copying nothing.
            uint8_t* start = block.get() + 1;
            std::memcpy(start, bytes.data(), length);
            ClipBook to;
            to.Set(0, 0, u"4");
            Ref<Data> data = Data::Create(std::span<const uint8_t>(start, length));
            EXPECT_FALSE(to.Sheet()->SetClipboardData(data.get(), true, 1, 1, nullptr)) << length;
            // Zero does not promise that a paste will work; an unreadable stream also gets it.
            // Success is told by the paste's own return value.
            EXPECT_EQ(to.Sheet()->CanSetClipboardData(data.get(), 1, 1), 0);
            if (to.Edit(1, 1) == "1.5")
                firstCellSeen = true;
            else
                EXPECT_FALSE(firstCellSeen) << "a longer prefix lost the first cell at " << length;
            EXPECT_TRUE(to.Merges().empty());
        }
        EXPECT_TRUE(firstCellSeen);
    }
}

TEST(SheetClipboard, VersionsOutsideTheKnownRangePasteNothing)
{
    for (uint32_t version : { 0u, 16u, 23u, 0x80000000u, 0xFFFFFFFFu }) {
        SCOPED_TRACE(version);
        std::vector<uint8_t> bytes = ClipFixture(22);
        ASSERT_GE(bytes.size(), 4u);
        // Only the version changes and the rest remains a readable version 22 stream, so a refusal
        // has to come from the version itself. The values sit just below 17, just above 22 and
        // where a signed comparison would see a negative number.
        std::memcpy(bytes.data(), &version, 4);
        ClipBook to;
        // This cell is the first one the paste would write or empty, so finding it unchanged shows
        // that the version is checked before the target is touched.
        to.Set(1, 1, u"kept");
        to.workbook->SetClean(true);
        Ref<Data> data = Data::Create(std::span<const uint8_t>(bytes));
        EXPECT_FALSE(to.Sheet()->SetClipboardData(data.get(), true, 1, 1, nullptr));
        EXPECT_FALSE(to.Sheet()->SetClipboardDataEx(data.get(), true, 1, 1, 4, 4, nullptr));
        EXPECT_EQ(to.Edit(1, 1), "kept");
        EXPECT_EQ(to.Sheet()->CanSetClipboardData(data.get(), 1, 1), 0);
    }
}

TEST(SheetClipboard, FormulasWithNamesUnknownFunctionsAndWholeColumnsComeBackAsWritten)
{
    ClipBook from;
    from.workbook->AddDefinedName(S(u"Rate").get(), S(u"=3").get(), -1);
    from.Set(0, 0, u"=Rate*2");
    from.Set(1, 0, u"=SUM(B:B)");
    from.Set(2, 0, u"=NOSUCHFN(1)");
    from.Set(3, 0, u"={1,2;3,4}");
    from.Set(4, 0, u"=(1+2)*-A1");
    RefPtr<Data> clip = Copy(from.Sheet(), 0, 0, 5, 1);
    ASSERT_NE(clip, nullptr);
    ClipBook to;
    // Both books define Rate, so the pasted =Rate*2 has a value to read and gives 3 * 2 = 6. The
    // paste goes to the cell that was copied, which leaves relative references such as A1 and B:B
    // as they were.
    to.workbook->AddDefinedName(S(u"Rate").get(), S(u"=3").get(), -1);
    ASSERT_TRUE(to.Sheet()->SetClipboardData(clip.get(), false, 0, 0, nullptr));
    for (int32_t col = 0; col < 5; ++col)
        EXPECT_EQ(to.Edit(col, 0), from.Edit(col, 0)) << col;
    EXPECT_EQ(to.Value(0, 0), "6");
}

TEST(SheetClipboard, ALongBlockIsCopiedWhole)
{
    ClipBook from;
    for (int32_t row = 0; row < 5000; row += 7)
        from.Set(0, row, u"r");
    // The loop fills every seventh row and ends at 4998, so row 4999 needs its own line. It is the
    // last row of the block and would be the first to go missing if a long copy were cut short.
    from.Set(0, 4999, u"last");
    RefPtr<Data> clip = Copy(from.Sheet(), 0, 0, 1, 5000);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(ClipHeaderOf(*clip)[3], 5000);
    ClipBook to;
    ASSERT_TRUE(to.Sheet()->SetClipboardData(clip.get(), true, 2, 0, nullptr));
    EXPECT_EQ(to.Edit(2, 4999), "last");
}

TEST(SheetClipboard, ATableReferenceTravelsByName)
{
    ClipBook from;
    Ref<SpreadsheetTable> table = SpreadsheetTable::Create(nullptr);
    table->Setname(S(u"Sales").get());
    table->Setref(S(u"A1:A3").get());
    table->AddTableColumn(S(u"1").get(), S(u"Amount").get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    from.Sheet()->AddTable(table.get());
    from.Set(0, 0, u"Amount");
    from.Set(0, 1, u"2");
    from.Set(2, 0, u"=SUM(Sales[Amount])");
    ASSERT_TRUE(from.Sheet()->GetCell(2, 0)->IsFormula());
    RefPtr<Data> clip = Copy(from.Sheet(), 2, 0, 1, 1);
    ASSERT_NE(clip, nullptr);
    // The paste moves the formula one column right and one row down. A cell reference would shift
    // with it, but the table is referred to by name, so the text stays the same and still sums A2
    // and A3, giving 2.
    ASSERT_TRUE(from.Sheet()->SetClipboardData(clip.get(), false, 3, 1, nullptr));
    EXPECT_EQ(from.Edit(3, 1), "=SUM(Sales[Amount])");
    EXPECT_EQ(from.Value(3, 1), "2");
}

TEST(SheetClipboard, RelativeReferencesMoveByTheDistanceOfThePaste)
{
    ClipBook book;
    book.Set(1, 1, u"=A1");
    book.Set(2, 1, u"=$A$1");
    RefPtr<Data> clip = Copy(book.Sheet(), 1, 1, 2, 1);
    ASSERT_NE(clip, nullptr);
    // From (1, 1) to (3, 4) is two columns and three rows, which takes A1 to C4.
    ASSERT_TRUE(book.Sheet()->SetClipboardData(clip.get(), true, 3, 4, nullptr));
    EXPECT_EQ(book.Edit(3, 4), "=C4");
    EXPECT_EQ(book.Edit(4, 4), "=$A$1");
}

// ---- Hostile streams

std::vector<uint8_t> Node(std::initializer_list<ClipWriter> parts)
{
    std::vector<uint8_t> out;
    for (const ClipWriter& part : parts)
        out.insert(out.end(), part.bytes.begin(), part.bytes.end());
    return out;
}

TEST(SheetClipboard, HostileStreamsFailCleanly)
{
    std::vector<uint8_t> deep;
    // Each record is an operator whose operand is the next record, so the stream is one chain
    // 100,000 levels deep in 9 * 100,000 + 6 = 900,006 bytes. A reader that recurses without a
    // limit would run out of stack long before it reached the leaf.
    for (int i = 0; i < 100000; ++i) {
        ClipWriter w;
        w.I(4).B(false).I(16);
        deep.insert(deep.end(), w.bytes.begin(), w.bytes.end());
    }
    ClipWriter leaf;
    leaf.I(8).B(false).B(true);
    deep.insert(deep.end(), leaf.bytes.begin(), leaf.bytes.end());

    // Several streams announce far more than they contain, so a count must not be trusted for an
    // allocation or a loop before it is checked. Products matter too: (2^32 - 1)^2 is 1 in 32-bit
    // arithmetic, and the array would then pass for a single element. The remaining cases use
    // codes the reader does not know, which must fail and not be taken for some default.
    const struct {
        const char* what;
        ClipWriter stream;
    } cases[] = {
        { "counts of 2^32 - 1", ClipWriter().Header(22, -1, -1, 0, 0) },
        { "written block wider than requested", ClipWriter().Header(22, 1, 1, 5, 0) },
        { "written block of 2^31 columns", ClipWriter().Header(22, 16384, 1, INT_MAX, 0) },
        { "first column negative", ClipWriter().U(22).B(false).I(-5).I(0).I(1).I(1).I(-5).I(0) },
        { "array of (2^32 - 1)^2", ClipWriter::OneCell(Node({ ClipWriter().I(3).B(false).U(~0u).U(~0u) })) },
        { "argument count 2^32 - 1", ClipWriter::OneCell(Node({ ClipWriter().I(5).B(false).I(4).U(~0u) })) },
        { "nesting 100,000 deep", ClipWriter::OneCell(deep) },
        { "unknown kind at the top", ClipWriter::OneCell(Node({ ClipWriter().I(42).B(false) })) },
        { "unknown operator", ClipWriter::OneCell(Node({ ClipWriter().I(4).B(false).I(99) })) },
        { "error code outside the table", ClipWriter::OneCell(Node({ ClipWriter().I(9).B(false).I(12345) })) },
        { "formula state 7", ClipWriter().Header(22, 1, 1, 0, 0).B(true).B(true).I(8).B(false).B(true).I(7) },
        { "string of 2^32 - 1 units", ClipWriter::OneCell(Node({ ClipWriter().I(7).B(false).B(true).U(~0u) })) },
        { "merge count 2^32 - 1", ClipWriter().Header(22, 1, 1, 0, 0).B(false).U(~0u) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClipBook to;
        // The cell lies outside the 2 x 2 selection at the origin, so even a paste that fails
        // halfway has no business there.
        to.Set(3, 3, u"kept");
        Ref<Data> data = c.stream.Make();
        EXPECT_FALSE(to.Sheet()->SetClipboardData(data.get(), true, 0, 0, nullptr));
        EXPECT_FALSE(to.Sheet()->SetClipboardDataEx(data.get(), true, 0, 0, 2, 2, nullptr));
        EXPECT_EQ(to.Edit(3, 3), "kept");
    }
}

TEST(SheetClipboard, HostileButReadableStreamsStayInsideTheSheet)
{
    // A reference to a sheet this workbook lacks reads as #REF!.
    ClipWriter missing = ClipWriter::OneCell(
        Node({ ClipWriter().I(1).B(false).B(true).B(true).Str(u"Gone").B(true).I(0).I(0).B(false).B(false) }));
    ClipBook to;
    ASSERT_TRUE(to.Sheet()->SetClipboardData(missing.Make().get(), true, 0, 0, nullptr));
    EXPECT_EQ(to.Value(0, 0), "#REF!");

    // Merge extents of 2^31 - 1 are cut at the grid's edge.
    ClipWriter merge;
    // After the header come a false for the absent cell, a merge count of one, and the merge's
    // column, row and extents. Adding the paste position 2 to an extent of 2^31 - 1 would overflow
    // a 32-bit integer, so the limit has to be applied without forming that sum. The extent left
    // is 16383 - 2 = 16381, which ends on the last column.
    merge.Header(22, 1, 1, 0, 0).B(false).U(1).I(0).I(0).I(INT_MAX).I(INT_MAX);
    ASSERT_TRUE(to.Sheet()->SetClipboardData(merge.Make().get(), true, 2, 2, nullptr));
    ASSERT_EQ(to.Merges().size(), 1u);
    EXPECT_EQ(to.Merges()[0], (std::array<int32_t, 4> { 2, 2, 16383 - 2, 1048575 - 2 }));

    // Tiles past the last column are not placed; a fill past the cap is
    // refused before anything is placed.
    ClipWriter one = ClipWriter::OneCell(Node({ ClipWriter().I(8).B(false).B(true) }));
    ClipBook edge;
    // A one-cell clip gives four tiles, at columns 16382 to 16385. The first two are on the grid
    // and are placed, the other two are dropped, and the call still succeeds.
    EXPECT_TRUE(edge.Sheet()->SetClipboardDataEx(one.Make().get(), true, 16382, 0, 4, 1, nullptr));
    EXPECT_EQ(edge.Edit(16383, 0), "TRUE");
    // 16384 * 1048576 is 2^34 cells, which would come out as 0 in 32 bits and slip under a cap.
    // The untouched cell below shows that the refusal comes before the first tile.
    EXPECT_FALSE(edge.Sheet()->SetClipboardDataEx(one.Make().get(), true, 0, 0, 16384, 1048576, nullptr));
    EXPECT_EQ(edge.Sheet()->GetCell(0, 5), nullptr);
    EXPECT_FALSE(edge.Sheet()->SetClipboardData(one.Make().get(), true, -1, 0, nullptr));
    EXPECT_FALSE(edge.Sheet()->SetClipboardData(nullptr, true, 0, 0, nullptr));
}

TEST(SheetClipboard, APasteAsksTheSheetsProtection)
{
    ClipBook from;
    from.Set(0, 0, u"1");
    RefPtr<Data> clip = Copy(from.Sheet(), 0, 0, 2, 2);
    ClipBook to;
    // Just the 2 x 2 block at (1, 1) is unlocked, the same size as the clip.
    to.Sheet()->SetCellLocked(1, 1, false);
    to.Sheet()->SetCellLocked(2, 1, false);
    to.Sheet()->SetCellLocked(1, 2, false);
    to.Sheet()->SetCellLocked(2, 2, false);
    to.Sheet()->HighLevelSetIsProtected(true);
    EXPECT_EQ(to.Sheet()->CanSetClipboardData(clip.get(), 1, 1), 0);
    // The clip has its one value in the first cell, and that would land on the unlocked (2, 2).
    // The answer is still 4, since the paste also empties the rest of its 2 x 2 area, and that
    // reaches locked cells such as (3, 3).
    EXPECT_EQ(to.Sheet()->CanSetClipboardData(clip.get(), 2, 2), 4);
    // Tiling widens the area that is checked: a 4 x 4 selection takes four tiles and runs to (4,
    // 4), past the unlocked block, though a single copy at the same place is allowed.
    EXPECT_EQ(to.Sheet()->CanSetClipboardDataEx(clip.get(), 1, 1, 4, 4), 4);
}

} // namespace
} // namespace kelmo::sheettest
