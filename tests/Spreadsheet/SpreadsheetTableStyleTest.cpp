// Table styles: which element formats a cell (stripes, header, totals,
// first and last column) and which line each edge of a cell shows, inside
// a table, beside it and between two tables.

#include "SheetShapeFakes.h"

#include "Engine/Spreadsheet/Tables/SpreadsheetTable.h"

#include <gtest/gtest.h>

#include <climits>

namespace kelmo::sheettest {
namespace {

// The value is packed as red, green, blue and alpha from the high byte down, so 0xFF0000FF is
// opaque red and 255 (0x000000FF) is opaque black.
Ref<SpreadsheetColor> Rgb(uint32_t rgba)
{
    return SpreadsheetColor::Create(1, false, 0, rgba, 0, 0);
}

// An element of the given type; fill gives it a background, lines its
// border record (each line a style code, 0 for no line).
struct Lines {
    // Tests fill this by position, so the order of the fields matters: { 0, 0, 7, 8, 0, 0 } asks
    // for left 7 and right 8. Giving the sides different codes lets a test tell which side a shown
    // line came from.
    int32_t top = 0, bottom = 0, left = 0, right = 0, horizontal = 0, vertical = 0;
};

// A part that is not asked for stays unset in the format rather than being set empty. Tests rely
// on this: a fill, font or border lookup is expected to pass over an element that lacks that part.
Ref<SpreadsheetTableStyleElement> Element(int32_t type, uint32_t size, bool fill, bool bold = false, Lines lines = {})
{
    Ref<FormatInfo> info = FormatInfo::Create();
    if (fill) {
        Ref<FormatBackgroundInfo> background = FormatBackgroundInfo::Create();
        // Adding the type gives elements of different types different colours. The sum is
        // unsigned, so a negative type wraps without undefined behaviour: -3 gives 0x112233FC.
        background->SetBgColor(Rgb(0x112233FFu + uint32_t(type)));
        info->SetBackgroundInfo_(std::move(background));
    }
    if (bold) {
        Ref<FormatFontInfo> font = FormatFontInfo::Create();
        font->SetBold(true);
        // A font property counts when its bit is in the presence mask, so the bold flag needs this
        // bit beside it.
        font->SetPresenceMask(0x1);
        info->SetFontInfo_(std::move(font));
    }
    if (lines.top || lines.bottom || lines.left || lines.right || lines.horizontal || lines.vertical) {
        Ref<FormatBordersInfo> borders = FormatBordersInfo::Create();
        // Code 0 becomes a null line, not a record holding 0, so an absent line stays distinct
        // from a drawn one.
        auto line
            = [&](int32_t code) { return code ? RefPtr<FormatBorderInfo>(FormatBorderInfo::Create(code)) : nullptr; };
        borders->SetTopBorder(line(lines.top));
        borders->SetBottomBorder(line(lines.bottom));
        borders->SetLeftBorder(line(lines.left));
        borders->SetRightBorder(line(lines.right));
        borders->SetHorizontalInnerBorder(line(lines.horizontal));
        borders->SetVerticalInnerBorder(line(lines.vertical));
        info->SetBordersInfo_(std::move(borders));
    }
    return SpreadsheetTableStyleElement::Create(std::move(info), size, type);
}

Ref<SpreadsheetTableStyle> Style(const char16_t* name, std::vector<Ref<SpreadsheetTableStyleElement>> elements)
{
    Ref<SpreadsheetTableStyle> style = SpreadsheetTableStyle::Create(S(name).get());
    for (auto& element : elements)
        style->AddTableStyleElement(element.get());
    // Callers may list elements in any order; the sort has to follow the last addition. Where
    // elements overlap, the tests below expect the higher type to win, such as 9 over 5 and 10
    // over 8.
    style->SortTableStyleElements();
    return style;
}

// The model runs here without a back-end. The members depend on their order: the sheet comes from
// the workbook and the manager from the sheet, and both raw pointers are good only while the
// workbook lives.
struct StyleFixture : ::testing::Test {
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"S").get());
    SpreadsheetTableStyleManager* manager = sheet->GetTableStyleManager();

    // The reference text doubles as the name, so tables at different places on one sheet get
    // different names. By default a table has one header row and no totals row.
    SpreadsheetTable* AddTable(
        SpreadsheetTableStyle* style, const char16_t* ref, const char16_t* header = u"1", const char16_t* totals = u"0")
    {
        Ref<SpreadsheetTable> table = SpreadsheetTable::Create(style);
        table->Setname(S(ref).get());
        table->Setref(S(ref).get());
        table->SetheaderRowCount(S(header).get());
        table->SettotalsRowCount(S(totals).get());
        sheet->AddTable(table.get());
        // The local reference ends here; the pointer stays valid because the sheet now holds the
        // table.
        return table.get();
    }
    // The type of the element whose fill the cell shows; -1 for none.
    int32_t FillType(int32_t col, int32_t row)
    {
        // The band is optional: null is passed when the covered range is of no interest.
        SpreadsheetTableStyleElement* element = manager->GetFillElement(col, row, nullptr);
        return element ? element->GetStyleType() : -1;
    }
    // Maps a missing line to -1, which none of the line codes in these tests uses.
    int32_t Code(FormatBorderInfo* line) { return line ? line->GetBorderType() : -1; }
};

// Only a first-stripe element (5) and a header element (9) exist, so a cell in a second stripe or
// in the totals row has no fill. That makes the alternation visible as 5, -1, 5, -1.
TEST_F(StyleFixture, HeaderBeatsTheFirstRowStripeAndStripesAlternate)
{
    Ref<SpreadsheetTableStyle> style = Style(u"S1", { Element(5, 1, true), Element(9, 1, true, true) });
    // B2:D8 is columns 1 to 3 and rows 1 to 7, counted from 0. One header row and one totals row
    // leave rows 2 to 6 as data, and the stripes count from row 2.
    SpreadsheetTable* table = AddTable(style.get(), u"B2:D8", u"1", u"1");
    table->SetShowRowStripes(true);
    const int32_t expected[] = { 9, 5, -1, 5, -1, 5, -1 }; // rows 1..7; row 7 is the totals row
    for (int32_t row = 1; row <= 7; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(FillType(2, row), row == 7 ? -1 : expected[row - 1]);
    }
    EXPECT_EQ(manager->GetFontElement(3, 1)->GetStyleType(), 9);
    // Row 2 has the stripe's fill, but the stripe carries no font, so the font lookup finds
    // nothing there.
    EXPECT_EQ(manager->GetFontElement(3, 2), nullptr);
    // Columns 4 and 0 are the ones just outside the table on either side.
    EXPECT_EQ(FillType(4, 3), -1);
    EXPECT_EQ(FillType(0, 3), -1);

    // The switch is read at lookup time: the change takes effect without adding the table again.
    table->SetShowRowStripes(false);
    EXPECT_EQ(FillType(2, 2), -1);
}

// The stripes repeat with a period of first plus second. Sizes 2 and 1 give 1, 1, 2 and start
// over; sizes 1 and 3 give 1, 2, 2, 2. The sum 0xFFFFFFFF + 2 does not fit in 32 bits, and all
// nine data rows must still land in the first stripe.
TEST_F(StyleFixture, StripeSizesGroupRowsAndColumns)
{
    const struct {
        const char* what;
        uint32_t first, second;
        bool rows;
        const char* pattern; // per data row (or column) from the first: 1 first stripe, 2 second
    } cases[] = {
        { "rows 2 and 1", 2, 1, true, "112112112" },
        { "columns 1 and 3", 1, 3, false, "12221222" },
        { "a first size of 0 puts all in the second", 0, 1, true, "222222222" },
        { "both sizes 0", 0, 0, true, "222222222" },
        { "sizes summing past 2^32", 0xFFFFFFFFu, 2, true, "111111111" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Workbook> book = Workbook::Create();
        Worksheet* s = book->CreateEmptyWorksheet(S(u"S").get());
        // Row stripes use types 5 and 6, column stripes 3 and 4. Subtracting the first type below
        // turns either pair into the pattern's digits 1 and 2.
        const int32_t firstType = c.rows ? 5 : 3;
        Ref<SpreadsheetTableStyle> style
            = Style(u"Stripes", { Element(firstType, c.first, true), Element(firstType + 1, c.second, true) });
        Ref<SpreadsheetTable> table = SpreadsheetTable::Create(style.get());
        table->Setref(S(u"A1:H10").get());
        // Just one of the two switches is turned on, so row and column stripes cannot cover each
        // other.
        c.rows ? table->SetShowRowStripes(true) : table->SetShowColumnStripes(true);
        s->AddTable(table.get());
        std::string seen;
        for (size_t i = 0; i < std::string(c.pattern).size(); ++i) {
            const int32_t col = c.rows ? 0 : int32_t(i);
            // Row 0 is the header row the table has by default, so row stripes are read from row
            // 1. Column stripes are read along that same first data row.
            const int32_t row = c.rows ? int32_t(i) + 1 : 1;
            SpreadsheetTableBand band;
            SpreadsheetTableStyleElement* element = s->GetTableStyleManager()->GetFillElement(col, row, &band);
            seen += element ? char('1' + element->GetStyleType() - firstType) : '-';
            // The band is meaningful only when an element was found, so a miss has to stop the
            // test before the band is read.
            ASSERT_TRUE(element);
            EXPECT_LE(c.rows ? band.top : band.left, c.rows ? row : col);
            EXPECT_GE(c.rows ? band.bottom : band.right, c.rows ? row : col);
        }
        EXPECT_EQ(seen, c.pattern);
    }
}

// A1:D5 has its header in row 0, data in rows 1 to 3 and totals in row 4. The style has no header
// element, so the first column's fill reaches up into row 0.
TEST_F(StyleFixture, SwitchesAndTypesDecideWhichElementsApply)
{
    Ref<SpreadsheetTableStyle> style = Style(u"S1",
        { Element(0, 1, true), Element(8, 1, true), Element(7, 1, true), Element(10, 1, true), Element(11, 1, true),
            Element(-3, 1, true), Element(28, 1, true), Element(INT_MAX, 1, true) });
    SpreadsheetTable* table = AddTable(style.get(), u"A1:D5", u"1", u"1");
    EXPECT_EQ(FillType(0, 2), 0);
    table->SetShowFirstColumn(true);
    EXPECT_EQ(FillType(0, 2), 8);
    EXPECT_EQ(FillType(0, 0), 8); // the header row's cell of the first column too
    EXPECT_EQ(FillType(3, 2), 0);
    table->SetShowLastColumn(true);
    EXPECT_EQ(FillType(3, 2), 7);
    // The totals element needs no switch beyond the totals row itself. In the corner cell at
    // column 0 it also beats the first column, 10 over 8.
    EXPECT_EQ(FillType(1, 4), 10);
    EXPECT_EQ(FillType(0, 4), 10);
    SpreadsheetTableBand band;
    // The query is for column 2, but the band that comes back is the whole totals row, columns 0
    // to 3.
    ASSERT_TRUE(manager->GetFillElement(2, 4, &band));
    EXPECT_EQ(band.top, 4);
    EXPECT_EQ(band.left, 0);
    EXPECT_EQ(band.right, 3);
    // Types the model does not draw (and types outside 0 to 27) never apply.
    for (const auto& element : table->GetStyle()->GetTableStyleElements()) {
        const int32_t type = element->GetStyleType();
        if (type == 11 || type < 0 || type > 27) {
            // Cell (1,1) lies inside the table, so a refusal here comes from the type and not from
            // the position.
            EXPECT_FALSE(manager->TableStyleElementApplies(table, element.get(), 1, 1)) << type;
        }
    }
}

TEST_F(StyleFixture, TheCellRightOfATableShowsItsRightEdge)
{
    Ref<SpreadsheetTableStyle> style = Style(u"Edged", { Element(0, 1, false, false, { 1, 2, 3, 4, 5, 6 }) });
    AddTable(style.get(), u"B2:C4");
    EXPECT_EQ(Code(manager->GetCalculatedLeftFormatBorderInfo(3, 2)), 4);
    EXPECT_EQ(Code(manager->GetCalculatedRightFormatBorderInfo(0, 2)), 3);
    EXPECT_EQ(Code(manager->GetCalculatedTopFormatBorderInfo(1, 4)), 2);
    EXPECT_EQ(Code(manager->GetCalculatedBottomFormatBorderInfo(2, 0)), 1);
    EXPECT_EQ(Code(manager->GetCalculatedLeftFormatBorderInfo(1, 2)), 3);
    EXPECT_EQ(Code(manager->GetCalculatedLeftFormatBorderInfo(2, 2)), 6); // vertical inner line
    EXPECT_EQ(Code(manager->GetCalculatedTopFormatBorderInfo(1, 2)), 5); // horizontal inner line
    EXPECT_EQ(Code(manager->GetCalculatedRightFormatBorderInfo(5, 5)), -1);
    // The first cell has no neighbour on its left and the last cell of the grid none below it.
    // Both lookups must give no line instead of reaching outside the grid.
    EXPECT_EQ(Code(manager->GetCalculatedLeftFormatBorderInfo(0, 0)), -1);
    EXPECT_EQ(Code(manager->GetCalculatedBottomFormatBorderInfo(16383, 1048575)), -1);
}

// The tables meet between columns 1 and 2, where the left one offers its right line, 8, and the
// right one its left line, 7. Both cells at the edge must give the same answer.
TEST_F(StyleFixture, BetweenTwoTablesTheLeftTablesLineWinsFromEitherSide)
{
    Ref<SpreadsheetTableStyle> style = Style(u"Same", { Element(0, 1, false, false, { 0, 0, 7, 8, 0, 0 }) });
    AddTable(style.get(), u"A1:B3");
    AddTable(style.get(), u"C1:D3");
    EXPECT_EQ(Code(manager->GetCalculatedLeftFormatBorderInfo(2, 1)), 8);
    EXPECT_EQ(Code(manager->GetCalculatedRightFormatBorderInfo(1, 1)), 8);

    // Different styles: the line of the style listed later in the workbook.
    Ref<Workbook> book = Workbook::Create();
    Worksheet* s = book->CreateEmptyWorksheet(S(u"S").get());
    Ref<SpreadsheetTableStyle> first = Style(u"First", { Element(0, 1, false, false, { 0, 0, 0, 2, 0, 0 }) });
    Ref<SpreadsheetTableStyle> second = Style(u"Second", { Element(0, 1, false, false, { 0, 0, 9, 0, 0, 0 }) });
    // The order of these two calls is the order that decides. First offers 2 and Second offers 9
    // for the shared edge, so 9 is expected, although the left table would win if both shared one
    // style.
    book->AddTableStyle(first.get());
    book->AddTableStyle(second.get());
    EXPECT_EQ(book->FindTableStyleByName(S(u"Second").get()), second.get());
    EXPECT_EQ(book->FindTableStyleByName(S(u"TableStyleMedium2").get()), nullptr);
    for (auto [ref, style] : { std::pair { u"A1:B3", first.get() }, std::pair { u"C1:D3", second.get() } }) {
        Ref<SpreadsheetTable> table = SpreadsheetTable::Create(style);
        table->Setref(S(ref).get());
        s->AddTable(table.get());
    }
    EXPECT_EQ(Code(s->GetTableStyleManager()->GetCalculatedLeftFormatBorderInfo(2, 1)), 9);
    EXPECT_EQ(Code(s->GetTableStyleManager()->GetCalculatedRightFormatBorderInfo(1, 1)), 9);

    // A higher element type wins over the style order.
    Ref<SpreadsheetTableStyle> header = Style(u"Header", { Element(9, 1, false, false, { 0, 11, 0, 0, 0, 0 }) });
    Ref<SpreadsheetTableStyle> whole = Style(u"Whole", { Element(0, 1, false, false, { 12, 0, 0, 0, 0, 0 }) });
    AddTable(header.get(), u"F1:G1", u"1");
    AddTable(whole.get(), u"F2:G4", u"0");
    EXPECT_EQ(Code(manager->GetCalculatedTopFormatBorderInfo(5, 1)), 11);
    EXPECT_EQ(Code(manager->GetCalculatedBottomFormatBorderInfo(5, 0)), 11);
}

// Rows 0 to 2 are header rows and data starts at row 3. The fill covers all three header rows, but
// the band is row 0 alone, so a band need not contain the cell that was asked about.
TEST_F(StyleFixture, OfThreeHeaderRowsOnlyTheTopIsTheHeaderBand)
{
    Ref<SpreadsheetTableStyle> style = Style(u"H",
        { Element(9, 1, true, false, { 21, 22, 0, 0, 23, 0 }), Element(0, 1, false, false, { 0, 0, 0, 0, 24, 0 }) });
    SpreadsheetTable* table = AddTable(style.get(), u"A1:B8", u"3");
    SpreadsheetTableBand band;
    ASSERT_TRUE(manager->TableStyleElementRangeIfApplies(
        table, table->GetStyle()->GetTableStyleElements()[0].get(), 0, 2, &band));
    EXPECT_EQ(band.top, 0);
    EXPECT_EQ(band.bottom, 0);
    EXPECT_EQ(Code(manager->GetCalculatedTopFormatBorderInfo(0, 0)), 21);
    EXPECT_EQ(Code(manager->GetCalculatedTopFormatBorderInfo(0, 1)), 23);
    EXPECT_EQ(Code(manager->GetCalculatedTopFormatBorderInfo(0, 2)), 23);
    EXPECT_EQ(Code(manager->GetCalculatedTopFormatBorderInfo(0, 3)), 23);
    EXPECT_EQ(Code(manager->GetCalculatedTopFormatBorderInfo(0, 5)), 24);
    EXPECT_EQ(FillType(1, 2), 9);
}

} // namespace
} // namespace kelmo::sheettest

namespace kelmo::sheettest {
namespace {

// The style offers bold, an underline, a colour and four border lines. The tables of cases then
// vary what the cell has chosen itself and check that just those parts are withheld.
TEST_F(StyleFixture, ACellsOwnFontAndBorderChoicesAreKept)
{
    Ref<FormatInfo> info = FormatInfo::Create();
    Ref<FormatFontInfo> font = FormatFontInfo::Create();
    font->SetBold(true);
    font->SetItalic(true); // not in the presence mask: tells nothing
    font->SetUnderlineType(1);
    font->SetTextColor(Rgb(0xFF0000FFu));
    font->SetPresenceMask(0x1 | 0x8 | 0x10);
    info->SetFontInfo_(std::move(font));
    Ref<FormatBordersInfo> borders = FormatBordersInfo::Create();
    // The four setters share one signature, which lets the loop go over member pointers. Each side
    // gets a record of its own with code 1.
    for (auto set : { &FormatBordersInfo::SetLeftBorder, &FormatBordersInfo::SetRightBorder,
             &FormatBordersInfo::SetTopBorder, &FormatBordersInfo::SetBottomBorder })
        (borders.get()->*set)(FormatBorderInfo::Create(1));
    info->SetBordersInfo_(std::move(borders));
    Ref<SpreadsheetTableStyle> style = Style(u"Fonts", {});
    // This element is added after Style has sorted, which is fine for a single element.
    style->AddTableStyleElement(SpreadsheetTableStyleElement::Create(std::move(info), 1, 0).get());
    AddTable(style.get(), u"B2:B2"); // one cell: every side is an outer edge

    const struct {
        const char* what;
        // Whether the cell is underlined already. That, like an explicit underline flag, is
        // expected to leave the change at 0.
        bool underlined;
        uint32_t flags;
        bool bold;
        int32_t underline;
        bool color;
    } fonts[] = {
        { "a plain cell takes all", false, 0, true, 1, true },
        { "its own bold differs from the default", false, 0x80, false, 1, true },
        { "its own colour", false, 0x4, true, 1, false },
        { "already underlined", true, 0, true, 0, true },
        { "its own underline", false, 0x200, true, 0, true },
    };
    for (const auto& c : fonts) {
        SCOPED_TRACE(c.what);
        SpreadsheetTableFontChanges changes;
        EXPECT_TRUE(manager->GetFontChanges(1, 1, c.underlined, c.flags, &changes));
        EXPECT_EQ(changes.bold, c.bold);
        EXPECT_FALSE(changes.italic);
        EXPECT_EQ(changes.underlineType, c.underline);
        EXPECT_EQ(changes.textColor != nullptr, c.color);
    }
    // Cell (0,0) is outside the table, so there is nothing to apply and the call reports false.
    SpreadsheetTableFontChanges none;
    EXPECT_FALSE(manager->GetFontChanges(0, 0, false, 0, &none));

    // Index 0 is the left side, 1 and 2 are top and right, and 3 is the bottom. An entry holds a
    // line code and a colour, zero for no line.
    const SpreadsheetTableBorderLine noLines[4] = {};
    const SpreadsheetTableBorderLine thickLeft[4] = { { 5, 255 }, {}, {}, {} };
    // A cell line that equals the default one does not count as the cell's own choice. Both code
    // and colour must match: thinRed differs in colour alone, and its left line is kept.
    const SpreadsheetTableBorderLine defaultThin[4] = { { 1, 255 }, { 1, 255 }, { 1, 255 }, { 1, 255 } };
    const SpreadsheetTableBorderLine thinRed[4] = { { 1, 0xFF0000FFu }, { 1, 255 }, { 1, 255 }, { 1, 255 } };
    const struct {
        const char* what;
        const SpreadsheetTableBorderLine* base;
        const SpreadsheetTableBorderLine* defaults;
        uint32_t flags;
        bool sides[4];
    } cases[] = {
        { "no lines anywhere: all four from the style", noLines, noLines, 0, { true, true, true, true } },
        { "its own thick left line is kept", thickLeft, noLines, 0, { false, true, true, true } },
        { "a line equal to the default edge may change", defaultThin, defaultThin, 0, { true, true, true, true } },
        { "a line of another colour than the default is kept", thinRed, defaultThin, 0, { false, true, true, true } },
        { "explicit top and right", noLines, noLines, 0x8 | 0x40, { true, false, false, true } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The array starts uninitialised and all four entries are read below, so the call must
        // write null for a side it withholds.
        FormatBorderInfo* records[4];
        EXPECT_TRUE(manager->GetBorderRecords(1, 1, c.base, c.defaults, c.flags, records));
        for (int side = 0; side < 4; ++side)
            EXPECT_EQ(records[side] != nullptr, c.sides[side]) << side;
    }
    FormatBorderInfo* outside[4];
    EXPECT_FALSE(manager->GetBorderRecords(8, 8, noLines, noLines, 0, outside));
}

} // namespace
} // namespace kelmo::sheettest
