// Format modifiers change one attribute of a format copy, and only for the
// display types that carry it; border modifiers know their opposite edge.

#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Formats/CellFormatModifier.h"
#include "SpreadsheetTestSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace kelmo::formatmodifiers {
namespace {

using sheettest::S;

// Applies modifiers to editable formats and compares the result with a snapshot or an expected
// state. Modify takes a cell, which may be null, and edits the given format in place. With a cell
// it can do more: the display type modifier also marks the number the cell holds, and a border
// modifier starts from the lines of the row and column around it.
struct NumberState {
    int32_t displayType;
    int32_t decimals;
    bool thousands;
    int32_t negativeStyle;
    int32_t currency;
};

// The format must already have a number component, as the pointer is used without a check. The
// callers make sure of it by calling GetMutableNumberFormat first.
NumberState StateOf(const MutableCellFormat& format)
{
    const CellNumberFormat* number = format.GetNumberFormat();
    return { number->GetDisplayType(), number->GetDecimalPlaces(), number->GetThousandSeparator(),
        number->GetNegativeStyle(), number->GetCurrencyCode() };
}

TEST(CellFormatModifiers, NumberSettingsApplyOnlyToTheTypesThatCarryThem)
{
    using Setup = std::function<void(MutableCellNumberFormat*)>;
    const Setup text = [](MutableCellNumberFormat* n) { n->SetAsText(); };
    const Setup date = [](MutableCellNumberFormat* n) { n->SetAsDate(nullptr); };
    const Setup general = [](MutableCellNumberFormat* n) { n->SetAsGeneral(); };
    const Setup percent = [](MutableCellNumberFormat* n) { n->SetAsPercentage(0); };
    const Setup currency = [](MutableCellNumberFormat* n) { n->SetAsCurrency(2, 1, 1); };
    const Setup number = [](MutableCellNumberFormat* n) { n->SetAsNumber(1, 0, 1); };
    const Setup scientific = [](MutableCellNumberFormat* n) { n->SetAsScientific(2); };
    // One row applies one modifier to a fresh format prepared by setup. For example, currency code
    // 0 on a currency with 2 decimals gives { 1, 2, false, 1, 0 }: it turns into a plain number,
    // type 1, and keeps its decimals and negative style.
    struct Case {
        const char* name;
        Setup setup;
        RefPtr<CellFormatModifier> modifier;
        bool changes;
        NumberState expected; // when changes
    };
    const Case cases[] = {
        { "decimals on text", text, CellFormatModifierDecimalPlaces::Create(3), false, {} },
        { "decimals on date", date, CellFormatModifierDecimalPlaces::Create(3), false, {} },
        { "decimals on general", general, CellFormatModifierDecimalPlaces::Create(3), false, {} },
        { "decimals on percent", percent, CellFormatModifierDecimalPlaces::Create(3), true, { 6, 3, false, 0, 0 } },
        { "decimals on scientific", scientific, CellFormatModifierDecimalPlaces::Create(4), true,
            { 8, 4, false, 0, 0 } },
        { "currency 0 on currency", currency, CellFormatModifierCurrencyCode::Create(0), true, { 1, 2, false, 1, 0 } },
        { "currency on number", number, CellFormatModifierCurrencyCode::Create(2), false, {} },
        { "thousands on currency", currency, CellFormatModifierThousandSeparator::Create(true), false, {} },
        { "thousands on number", number, CellFormatModifierThousandSeparator::Create(true), true,
            { 1, 1, true, 1, 0 } },
        { "negative style 0 keeps", number, CellFormatModifierNegativeStyle::Create(0), false, {} },
        { "fraction on number", number, CellFormatModifierFractionType::Create(3), false, {} },
        { "pattern on number", number, CellFormatModifierDateTimeFormatType::Create(S(u"{yyyy}").get()), false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<MutableCellFormat> format = MutableCellFormat::Create();
        c.setup(format->GetMutableNumberFormat());
        const NumberState before = StateOf(*format);
        // The copy has to be taken before Modify, which edits the component in place. Matching
        // against it afterwards covers more attributes than the type and decimals compared one by
        // one.
        Ref<CellNumberFormat> frozen = CellNumberFormat::Create(*format->GetNumberFormat());
        c.modifier->Modify(nullptr, *format);
        const NumberState after = StateOf(*format);
        if (!c.changes) {
            EXPECT_TRUE(frozen->Match(format->GetNumberFormat()));
            EXPECT_EQ(after.displayType, before.displayType);
            EXPECT_EQ(after.decimals, before.decimals);
            continue;
        }
        EXPECT_EQ(after.displayType, c.expected.displayType);
        EXPECT_EQ(after.decimals, c.expected.decimals);
        if (c.expected.thousands) {
            EXPECT_TRUE(after.thousands);
        }
    }
}

TEST(CellFormatModifiers, DisplayTypeMarksTheNumberTheCellHolds)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"Sheet1").get());
    // The text 5 is stored as number content, which the cast in the loop below relies on.
    sheet->SetCellValue(0, 0, S(u"5").get(), nullptr);
    Cell* cell = sheet->GetCell(0, 0);
    ASSERT_TRUE(cell);
    struct Case {
        int32_t type;
        bool percentage, date, time;
    };
    const Case cases[] = { { 6, true, false, false }, { 4, false, true, false }, { 5, false, false, true },
        { 1, false, false, false } };
    // All rows work on the same cell, so each one also proves that the mark of the row before is
    // cleared: type 4 must remove the percentage set by type 6, and type 1 must remove the time
    // set by type 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Ref<MutableCellFormat> format = MutableCellFormat::Create(cell->GetFormat());
        // The edited format is never given back to the cell, yet the marks on the cell's content
        // change at once. Modify with a cell thus has an effect outside the format passed to it.
        CellFormatModifierDisplayType::Create(c.type)->Modify(cell, *format);
        EXPECT_EQ(format->GetNumberFormat()->GetDisplayType(), c.type);
        auto* number = DynamicCast<CellNumberContent>(cell->GetCellContent_());
        ASSERT_TRUE(number);
        EXPECT_EQ(number->GetPercentage(), c.percentage);
        EXPECT_EQ(number->GetDate(), c.date);
        EXPECT_EQ(number->GetTime(), c.time);
    }
}

TEST(CellFormatModifiers, BorderModifiersKnowTheOppositeEdge)
{
    RefPtr<CellBorderFormatModifier> opposite
        = CellFormatModifierLeftBorderStyle::Create(2)->CreateOppositeBorderModifier();
    // The cast checks the edge and GetValue checks that the style moved over unchanged: left style
    // 2 becomes right style 2, and below, a bottom colour becomes the same top colour.
    auto* right = DynamicCast<CellFormatModifierRightBorderStyle>(opposite.get());
    ASSERT_TRUE(right);
    EXPECT_EQ(right->GetValue(), 2);
    RefPtr<CellBorderFormatModifier> fromBottom
        = CellFormatModifierBottomBorderColor::Create(0xFF0000FFu)->CreateOppositeBorderModifier();
    auto* top = DynamicCast<CellFormatModifierTopBorderColor>(fromBottom.get());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->GetValue(), 0xFF0000FFu);

    // Without a cell the copy's own border changes; with a cell that has
    // no format, the row's and column's lines are where it starts.
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"Sheet1").get());
    // Row 3 gets a left line of style 5, and the cell at (7, 3) lies in that row without a format
    // of its own.
    sheet->SetRowsLeftBorderStyle(3, 1, 5);
    RefPtr<Cell> cell = sheet->GetOrCreateCell(7, 3);
    Ref<MutableCellFormat> format = MutableCellFormat::Create(workbook->GetDefaultFormat());
    // The format starts as a copy of the default one, so the left style 5 can only come from the
    // row. The modifier takes over those lines first and then sets its own top style 1.
    CellFormatModifierTopBorderStyle::Create(1)->Modify(cell.get(), *format);
    EXPECT_EQ(format->GetBorderFormat()->GetTopBorderStyle(), 1);
    EXPECT_EQ(format->GetBorderFormat()->GetLeftBorderStyle(), 5);
    Ref<MutableCellFormat> plain = MutableCellFormat::Create(workbook->GetDefaultFormat());
    // With a null cell there is no row or column to consult, so the left edge stays at style 0
    // although the sheet still has the row line.
    CellFormatModifierTopBorderStyle::Create(1)->Modify(nullptr, *plain);
    EXPECT_EQ(plain->GetBorderFormat()->GetLeftBorderStyle(), 0);
}

} // namespace
} // namespace kelmo::formatmodifiers
