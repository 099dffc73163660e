// What a cell is drawn and shown with: its display format, which lays the
// style of a table covering it over the stored components (fill, font and
// border built from the style's elements), keeps the cell's own choices,
// resolves style colours, and renders the display text with its padding
// details.

#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"
#include "Engine/Spreadsheet/Tables/SpreadsheetTable.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "SpreadsheetTestSupport.h"

#include <gtest/gtest.h>

namespace kelmo::displaytabletest {
namespace {

using sheettest::LocaleScope;
using sheettest::S;
using sheettest::U8;

constexpr uint32_t kHeaderFill = 0x4472C4FFu;
constexpr uint32_t kStripeFill = 0xD9E1F2FFu;
constexpr uint32_t kHeaderText = 0xFFFFFFFFu;

Ref<SpreadsheetColor> RgbColour(uint32_t rgba)
{
    return SpreadsheetColor::Create(1, false, 0, rgba, 0, 0);
}

// An element with an optional fill colour, bold text colour and border
// record (style codes per side, 0 none).
Ref<SpreadsheetTableStyleElement> StyleElement(
    int32_t type, RefPtr<SpreadsheetColor> fill, RefPtr<SpreadsheetColor> boldText, std::array<int32_t, 6> lines = {})
{
    Ref<FormatInfo> info = FormatInfo::Create();
    if (fill) {
        Ref<FormatBackgroundInfo> background = FormatBackgroundInfo::Create();
        background->SetBgColor(std::move(fill));
        info->SetBackgroundInfo_(std::move(background));
    }
    if (boldText) {
        Ref<FormatFontInfo> font = FormatFontInfo::Create();
        font->SetBold(true);
        font->SetItalic(true);
        font->SetTextColor(std::move(boldText));
        font->SetPresenceMask(0x1 | 0x2 | 0x10);
        info->SetFontInfo_(std::move(font));
    }
    bool anyLine = false;
    for (int32_t code : lines)
        anyLine = anyLine || code != 0;
    if (anyLine) {
        Ref<FormatBordersInfo> borders = FormatBordersInfo::Create();
        auto line = [](int32_t code) {
            return code ? RefPtr<FormatBorderInfo>(FormatBorderInfo::Create(code, RgbColour(0x00FF00FFu))) : nullptr;
        };
        borders->SetLeftBorder(line(lines[0]));
        borders->SetRightBorder(line(lines[1]));
        borders->SetTopBorder(line(lines[2]));
        borders->SetBottomBorder(line(lines[3]));
        borders->SetHorizontalInnerBorder(line(lines[4]));
        borders->SetVerticalInnerBorder(line(lines[5]));
        info->SetBordersInfo_(std::move(borders));
    }
    return SpreadsheetTableStyleElement::Create(std::move(info), 1, type);
}

// Answers one fixed colour for any style colour that is not explicit.
class ThemeBackEnd final : public LowLevelWorksheet {
public:
    static Ref<ThemeBackEnd> Create(Worksheet* sheet) { return adoptRef(new ThemeBackEnd(sheet)); }
    uint32_t GetRGBAColorFromSpreadsheetColor(Object*) override
    {
        ++asked;
        return 0x00B050FFu;
    }
    int asked = 0;

private:
    explicit ThemeBackEnd(Worksheet* sheet) : LowLevelWorksheet(nullptr, sheet) { }
};

struct TableDisplayFixture : ::testing::Test {
    LocaleScope locale;
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"Sheet1").get());
    Ref<SpreadsheetTableStyle> style = SpreadsheetTableStyle::Create(S(u"Blue").get());

    // A table over B2:C6 (header row 2, data rows 3 to 6): the whole-table
    // element draws thin outer lines and a hair line between columns, the
    // header element fills and bolds, the first row stripe fills.
    SpreadsheetTable* table = nullptr;
    void SetUp() override
    {
        style->AddTableStyleElement(StyleElement(0, nullptr, nullptr, { 1, 1, 1, 1, 0, 7 }).get());
        style->AddTableStyleElement(StyleElement(9, RgbColour(kHeaderFill), RgbColour(kHeaderText)).get());
        style->AddTableStyleElement(StyleElement(5, RgbColour(kStripeFill), nullptr).get());
        style->SortTableStyleElements();
        Ref<SpreadsheetTable> made = SpreadsheetTable::Create(style.get());
        made->Setname(S(u"Sales").get());
        made->Setref(S(u"B2:C6").get());
        made->SetheaderRowCount(S(u"1").get());
        made->SettotalsRowCount(S(u"0").get());
        made->SetShowRowStripes(true);
        sheet->AddTable(made.get());
        table = made.get();
    }
    void Set(int32_t col, int32_t row, const char16_t* value)
    {
        Ref<WorksheetError> errors = WorksheetError::Create();
        sheet->SetCellValue(col, row, S(value).get(), errors.get());
    }
    // Gives the cell a format edited by change.
    template <typename Change> void Format(int32_t col, int32_t row, Change change)
    {
        RefPtr<Cell> cell = sheet->GetOrCreateCell(col, row);
        Ref<MutableCellFormat> format = MutableCellFormat::Create(cell->GetFormat());
        change(*format);
        cell->SetFormat(format.get());
    }
};

TEST_F(TableDisplayFixture, TheTableStyleFillsBoldsAndFramesTheCellsItCovers)
{
    Set(1, 1, u"Name");
    Set(1, 2, u"5");
    Format(1, 2, [](MutableCellFormat& f) { f.GetMutableNumberFormat()->SetUsingFormat(S(u"0.00").get()); });

    CellDisplayFormat* header = sheet->GetCellDisplayFormat(1, 1);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header, sheet->GetCell(1, 1)->GetDisplayFormat());
    EXPECT_EQ(header->GetBackgroundColor_(), kHeaderFill);
    ASSERT_TRUE(header->GetFillFormat()->GetExtendedFillRange().has_value());
    EXPECT_EQ(header->GetFillFormat()->GetExtendedFillRange()->m_col, 1);
    EXPECT_EQ(header->GetFillFormat()->GetExtendedFillRange()->m_colExtent, 2);
    EXPECT_TRUE(header->GetBold());
    EXPECT_TRUE(header->GetItalic());
    EXPECT_EQ(header->GetTextColor_(), kHeaderText);
    EXPECT_EQ(header->GetTopBorderStyle(), 1);
    EXPECT_EQ(header->GetTopBorderColor_(), 0x00FF00FFu);
    EXPECT_EQ(header->GetLeftBorderStyle(), 1);
    EXPECT_EQ(header->GetRightBorderStyle(), 7); // the line between the table's columns

    // Data rows alternate between the first stripe's fill and none; the
    // stored number format still renders the value.
    const struct {
        int32_t row;
        uint32_t fill;
    } rows[]
        = { { 2, kStripeFill }, { 3, CellFillFormat::kNoFill }, { 4, kStripeFill }, { 5, CellFillFormat::kNoFill } };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        CellDisplayFormat* display = sheet->GetCellDisplayFormat(2, r.row);
        EXPECT_EQ(display->GetBackgroundColor_(), r.fill);
        EXPECT_FALSE(display->GetBold());
        EXPECT_EQ(display->GetRightBorderStyle(), 1);
        EXPECT_EQ(display->GetBottomBorderStyle(), r.row == 5 ? 1 : 0);
    }
    EXPECT_EQ(U8(sheet->GetCell(1, 2)->GetValueString().get()), "5.00");

    // Positions just outside show the table's facing edge, nothing else.
    CellDisplayFormat* left = sheet->GetCellDisplayFormat(0, 3);
    EXPECT_EQ(sheet->GetCell(0, 3), nullptr);
    EXPECT_EQ(left->GetRightBorderStyle(), 1);
    EXPECT_EQ(left->GetLeftBorderStyle(), 0);
    EXPECT_EQ(left->GetBackgroundColor_(), CellFillFormat::kNoFill);
    EXPECT_EQ(sheet->GetCellDisplayFormat(1, 6)->GetTopBorderStyle(), 1);
    EXPECT_EQ(sheet->GetCellDisplayFormat(5, 9)->GetTopBorderStyle(), 0);
    EXPECT_EQ(sheet->GetCellDisplayFormat(-1, 0), nullptr);

    // Without the stripes switch the data rows lose their fill at the next
    // cache clear.
    table->SetShowRowStripes(false);
    workbook->ClearCache();
    EXPECT_EQ(sheet->GetCellDisplayFormat(2, 2)->GetBackgroundColor_(), CellFillFormat::kNoFill);
    EXPECT_EQ(sheet->GetCellDisplayFormat(1, 1)->GetBackgroundColor_(), kHeaderFill);
}

TEST_F(TableDisplayFixture, ACellsOwnFillFontAndLinesKeepTheTableStyleOff)
{
    const struct {
        const char* what;
        int32_t col, row;
        void (*change)(MutableCellFormat&);
        uint32_t fill;
        bool bold;
        uint32_t text;
        int32_t left, top;
    } cases[] = {
        { "own fill", 1, 1, [](MutableCellFormat& f) { f.GetMutableFillFormat()->SetBackgroundColor_(0xFF0000FFu); },
            0xFF0000FFu, true, kHeaderText, 1, 1 },
        { "a fill that reads as the default lets the table show", 1, 1,
            [](MutableCellFormat& f) { f.GetMutableFillFormat()->SetBackgroundColor_(CellFillFormat::kNoFill); },
            kHeaderFill, true, kHeaderText, 1, 1 },
        { "own text colour", 1, 1, [](MutableCellFormat& f) { f.GetMutableFontFormat()->SetTextColor_(0x0000FFFFu); },
            kHeaderFill, true, 0x0000FFFFu, 1, 1 },
        { "own thick left line", 1, 2,
            [](MutableCellFormat& f) {
                MutableCellBorderLineInfo* line = f.GetMutableBorderFormat()->GetMutableLeftBorder();
                line->SetBorderStyle(5);
                line->SetBorderColor_(0x123456FFu);
            },
            kStripeFill, false, 0x000000FFu, 5, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Set(c.col, c.row, u"x");
        // Each case's format replaces the last one wholly.
        Ref<MutableCellFormat> format = MutableCellFormat::Create();
        c.change(*format);
        sheet->GetCell(c.col, c.row)->SetFormat(format.get());
        CellDisplayFormat* display = sheet->GetCellDisplayFormat(c.col, c.row);
        EXPECT_EQ(display->GetBackgroundColor_(), c.fill);
        EXPECT_EQ(display->GetBold(), c.bold);
        EXPECT_EQ(display->GetTextColor_(), c.text);
        EXPECT_EQ(display->GetLeftBorderStyle(), c.left);
        EXPECT_EQ(display->GetTopBorderStyle(), c.top);
        // The stored format is left as it was.
        EXPECT_FALSE(sheet->GetCell(c.col, c.row)->GetFormat()->GetBold());
    }
    // A font of the cell's own that equals the workbook default's (not
    // bold) takes the style's bold.
    Format(2, 1, [](MutableCellFormat& f) { f.GetMutableFontFormat()->SetBold(false); });
    EXPECT_FALSE(sheet->GetCell(2, 1)->GetFormat()->GetBold());
    EXPECT_TRUE(sheet->GetCellDisplayFormat(2, 1)->GetBold());
}

TEST_F(TableDisplayFixture, StyleColoursOtherThanExplicitOnesAreResolvedByTheBackEnd)
{
    Ref<SpreadsheetTableStyle> themed = SpreadsheetTableStyle::Create(S(u"Themed").get());
    themed->AddTableStyleElement(
        StyleElement(0, SpreadsheetColor::Create(2, false, 0, 0, 4, 0.4), SpreadsheetColor::Create(0, true, 0, 0, 0, 0))
            .get());
    Ref<SpreadsheetTable> other = SpreadsheetTable::Create(themed.get());
    other->Setname(S(u"Other").get());
    other->Setref(S(u"F2:F4").get());
    other->SetheaderRowCount(S(u"1").get());
    other->SettotalsRowCount(S(u"0").get());
    sheet->AddTable(other.get());

    // No back-end: a theme colour cannot be resolved and paints nothing;
    // the automatic text colour is black.
    EXPECT_EQ(sheet->GetCellDisplayFormat(5, 2)->GetBackgroundColor_(), CellFillFormat::kNoFill);
    EXPECT_EQ(sheet->GetCellDisplayFormat(5, 2)->GetTextColor_(), 0x000000FFu);

    Ref<ThemeBackEnd> backEnd = ThemeBackEnd::Create(sheet);
    sheet->SetLowLevelWorksheet(backEnd.get());
    workbook->ClearCache();
    EXPECT_EQ(sheet->GetCellDisplayFormat(5, 3)->GetBackgroundColor_(), 0x00B050FFu);
    EXPECT_EQ(backEnd->asked, 1);
    sheet->DetachLowLevelWorksheet();
}

TEST_F(TableDisplayFixture, ACellKeepsItsDisplayFormatAndItsTextDetails)
{
    Set(8, 8, u"5");
    Format(8, 8, [](MutableCellFormat& f) { f.GetMutableNumberFormat()->SetUsingFormat(S(u"_(* #,##0_)").get()); });
    Cell* cell = sheet->GetCell(8, 8);
    CellDisplayFormat* display = cell->GetDisplayFormat();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetColumn(), 8);
    EXPECT_EQ(display->GetRow(), 8);
    EXPECT_EQ(U8(cell->GetValueString().get()), " 5 ");
    EXPECT_EQ(cell->GetPaddingPos(), 1);
    EXPECT_EQ(cell->GetPaddingChar(), u' ');
    ASSERT_EQ(cell->GetCharacterSpaceCount(), 2u);
    EXPECT_EQ(cell->GetCharacterSpacePosition(0), 0u);
    EXPECT_EQ(cell->GetCharacterSpaceCharacter(0), u'(');
    EXPECT_EQ(cell->GetCharacterSpacePosition(1), 2u);
    EXPECT_EQ(cell->GetCharacterSpaceCharacter(1), u')');
    for (int32_t index : { -1, 2, 1 << 30 }) {
        SCOPED_TRACE(index);
        EXPECT_EQ(cell->GetCharacterSpacePosition(index), 0xFFFFFFFFu);
        EXPECT_EQ(cell->GetCharacterSpaceCharacter(index), 0);
    }

    // A new code reaches the same display format through the cache clear,
    // and a code without pad or spaces keeps no details.
    Format(8, 8, [](MutableCellFormat& f) { f.GetMutableNumberFormat()->SetUsingFormat(S(u"0.0").get()); });
    EXPECT_EQ(cell->GetDisplayFormat(), display);
    EXPECT_EQ(U8(cell->GetValueString().get()), "5.0");
    EXPECT_EQ(cell->GetPaddingPos(), -1);
    EXPECT_EQ(cell->GetPaddingChar(), 0);
    EXPECT_EQ(cell->GetCharacterSpaceCount(), 0u);

    // Rows inserted above move the cell and its display format together.
    sheet->InsertRows(0, 3);
    EXPECT_EQ(sheet->GetCell(8, 11), cell);
    EXPECT_EQ(cell->GetDisplayFormat()->GetRow(), 11);

    // Moved to another sheet, the cell is drawn there: inside that sheet's
    // table it takes the table's header fill.
    Worksheet* other = workbook->CreateEmptyWorksheet(S(u"Sheet2").get());
    Ref<SpreadsheetTable> there = SpreadsheetTable::Create(style.get());
    there->Setname(S(u"There").get());
    there->Setref(S(u"A1:B3").get());
    there->SetheaderRowCount(S(u"1").get());
    there->SettotalsRowCount(S(u"0").get());
    other->AddTable(there.get());
    Ref<Cell> kept = *cell;
    other->MoveCellsEx(sheet, 8, 11, 0, 0, 1, 1);
    ASSERT_EQ(other->GetCell(0, 0), kept.get());
    EXPECT_EQ(other->GetCellDisplayFormat(0, 0), kept->GetDisplayFormat());
    EXPECT_EQ(kept->GetDisplayFormat()->GetBackgroundColor_(), kHeaderFill);
    EXPECT_EQ(U8(kept->GetValueString().get()), "5.0");
}

} // namespace
} // namespace kelmo::displaytabletest
