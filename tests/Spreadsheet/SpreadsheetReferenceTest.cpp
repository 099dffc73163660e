// SpreadsheetReference: parsing and rendering of cells, ranges, whole rows
// and columns with sheet names and "$", the limits, and the structural
// updates.

#include "Engine/SpreadsheetBase/SpreadsheetReference.h"

#include <gtest/gtest.h>

using namespace kelmo;

namespace {

// These tests turn text into a reference, apply one operation and compare the rendered text, so
// most expectations read as plain cell addresses. Columns and rows are zero-based inside and
// one-based in text: $B$7 is column 1, row 6. Parsing yields null for bad text, whereas an
// operation that pushes a reference off the grid leaves the object in place but invalid, rendering
// as #REF!. The structural updates also return whether they changed anything, and each table
// checks that flag together with the text.
RefPtr<SpreadsheetReference> Parse(std::u16string_view text, bool xls = false)
{
    // The string is released on return, so callers can use the result only if the reference keeps
    // what it needs.
    Ref<String> s = String::Create(text);
    return SpreadsheetReference::ParseReference(xls, s.get());
}

std::string Render(const SpreadsheetReference& r)
{
    return r.RenderText()->UTF8();
}

TEST(SpreadsheetReference, ParseAndRender)
{
    // The four numbers are the first and second corner as written, not sorted: C4:A1 gives 2, 3,
    // 0, 0. Whole columns span rows 0 to 1048575 and whole rows span columns 0 to 16383. With xls
    // set, IW1 (column index 256) is clamped to IV1 and row 70000 to 65536, yet XFE1 still fails
    // because it lies outside the larger grid too. FXSHRXX is column 2147483648, one more than a
    // signed 32-bit integer holds.
    const struct {
        const char16_t* text;
        bool xls;
        const char* rendered; // null: does not parse
        int32_t c1, r1, c2, r2;
        int32_t type;
        const char* sheet;
    } cases[] = {
        { u"A1", false, "A1", 0, 0, 0, 0, SpreadsheetReference::kCell, nullptr },
        { u"$B$7", false, "$B$7", 1, 6, 1, 6, SpreadsheetReference::kCell, nullptr },
        { u"b7", false, "B7", 1, 6, 1, 6, SpreadsheetReference::kCell, nullptr },
        { u"A1:C4", false, "A1:C4", 0, 0, 2, 3, SpreadsheetReference::kRange, nullptr },
        { u"C4:A1", false, "C4:A1", 2, 3, 0, 0, SpreadsheetReference::kRange, nullptr },
        { u"B:D", false, "B:D", 1, 0, 3, 1048575, SpreadsheetReference::kColumns, nullptr },
        { u"$B:D", false, "$B:D", 1, 0, 3, 1048575, SpreadsheetReference::kColumns, nullptr },
        { u"3:5", false, "3:5", 0, 2, 16383, 4, SpreadsheetReference::kRows, nullptr },
        { u"1:1048576", false, "1:1048576", 0, 0, 16383, 1048575, SpreadsheetReference::kSheet, nullptr },
        { u"A:XFD", false, "1:1048576", 0, 0, 16383, 1048575, SpreadsheetReference::kSheet, nullptr },
        { u"XFD1048576", false, "XFD1048576", 16383, 1048575, 16383, 1048575, SpreadsheetReference::kCell, nullptr },
        { u"IW1", true, "IV1", 255, 0, 255, 0, SpreadsheetReference::kCell, nullptr },
        { u"A70000", true, "A65536", 0, 65535, 0, 65535, SpreadsheetReference::kCell, nullptr },
        { u"Sheet1!A1", false, "Sheet1!A1", 0, 0, 0, 0, SpreadsheetReference::kCell, "Sheet1" },
        { u"'It''s'!C5", false, "'It''s'!C5", 2, 4, 2, 4, SpreadsheetReference::kCell, "It's" },
        { u"'a''''b'!C3", false, "'a''''b'!C3", 2, 2, 2, 2, SpreadsheetReference::kCell, "a''b" },
        { u"'My sheet'!B:B", false, "'My sheet'!B:B", 1, 0, 1, 1048575, SpreadsheetReference::kColumns, "My sheet" },
        { u"A0", false, nullptr, 0, 0, 0, 0, 0, nullptr },
        { u"A01", false, nullptr, 0, 0, 0, 0, 0, nullptr },
        { u"A", false, nullptr, 0, 0, 0, 0, 0, nullptr },
        { u"5", false, nullptr, 0, 0, 0, 0, 0, nullptr },
        { u"A1:B", false, nullptr, 0, 0, 0, 0, 0, nullptr },
        { u"A:5", false, nullptr, 0, 0, 0, 0, 0, nullptr },
        { u"1:A", false, nullptr, 0, 0, 0, 0, 0, nullptr },
        { u"A1:C3:D4", false, nullptr, 0, 0, 0, 0, 0, nullptr },
        { u"A 1", false, nullptr, 0, 0, 0, 0, 0, nullptr },
        { u"", false, nullptr, 0, 0, 0, 0, 0, nullptr },
        { u"A1$", false, nullptr, 0, 0, 0, 0, 0, nullptr },
        { u"XFE1", false, nullptr, 0, 0, 0, 0, 0, nullptr },
        { u"XFE1", true, nullptr, 0, 0, 0, 0, 0, nullptr },
        { u"A1048577", false, nullptr, 0, 0, 0, 0, 0, nullptr },
        { u"A99999999999999999999999999", false, nullptr, 0, 0, 0, 0, 0, nullptr },
        { u"FXSHRXX1", false, nullptr, 0, 0, 0, 0, 0, nullptr },
        { u"!A1", false, nullptr, 0, 0, 0, 0, 0, nullptr },
        { u"Sheet1!", false, nullptr, 0, 0, 0, 0, 0, nullptr },
        { u"'Sheet1'!", false, nullptr, 0, 0, 0, 0, 0, nullptr },
        { u"'Sheet1!A1", false, nullptr, 0, 0, 0, 0, 0, nullptr },
        { u"''!A1", false, nullptr, 0, 0, 0, 0, 0, nullptr },
        { u"'a'b!A1", false, nullptr, 0, 0, 0, 0, 0, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String::Create(c.text)->UTF8() + (c.xls ? " (xls)" : ""));
        RefPtr<SpreadsheetReference> r = Parse(c.text, c.xls);
        if (!c.rendered) {
            EXPECT_FALSE(r);
            continue;
        }
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->IsValid());
        EXPECT_EQ(Render(*r), c.rendered);
        // Comparing the corners as one vector makes a failure print all four values together.
        EXPECT_EQ((std::vector<int32_t> { r->GetColMin(), r->GetRowMin(), r->GetColMax(), r->GetRowMax() }),
            (std::vector<int32_t> { c.c1, c.r1, c.c2, c.r2 }));
        EXPECT_EQ(r->GetReferenceType(), c.type);
        // The "(none)" text keeps a missing sheet name distinct from an empty one.
        EXPECT_EQ(r->GetWorksheetName() ? r->GetWorksheetName()->UTF8() : "(none)", c.sheet ? c.sheet : "(none)");
    }
}

TEST(SpreadsheetReference, WindowFlagsAndShape)
{
    Ref<String> text = String::Create(u"=SUM($A$1:B$2)+1");
    // A newly created reference is invalid until it is parsed or set, and the argument false makes
    // it render as empty text instead of #REF!.
    Ref<SpreadsheetReference> r = SpreadsheetReference::Create();
    EXPECT_FALSE(r->IsValid());
    EXPECT_EQ(r->GetColMin(), -1);
    EXPECT_EQ(Render(*r), "#REF!");
    EXPECT_EQ(r->RenderText(false)->UTF8(), "");
    // Offset 5 skips "=SUM(" and the 8 characters after it are exactly $A$1:B$2, so the rest of
    // the formula is never part of the reference.
    ASSERT_TRUE(r->Parse(text.get(), 5, 8));
    EXPECT_EQ(Render(*r), "$A$1:B$2");
    EXPECT_TRUE(r->IsColMinFixed() && r->IsRowMinFixed() && !r->IsColMaxFixed() && r->IsRowMaxFixed());
    EXPECT_EQ(r->GetParsedText(), text.get());
    EXPECT_EQ(r->GetOffset(), 5u);
    EXPECT_EQ(r->GetLength(), 8u);
    // The reference covers columns 0 to 1 and rows 0 to 1. The first area shares just B2 with it;
    // the second starts at column 2 and misses it.
    EXPECT_TRUE(r->Intersects(1, 1, 5, 5));
    EXPECT_FALSE(r->Intersects(2, 0, 5, 5));
    // Covering is inclusive, so an area equal to the reference counts; the next one lacks row 0.
    EXPECT_TRUE(r->IsCoveredBy(0, 0, 1, 1));
    EXPECT_FALSE(r->IsCoveredBy(0, 1, 1, 1));
    // A window past the text parses nothing.
    EXPECT_FALSE(r->Parse(text.get(), 40, 2));
    Ref<SpreadsheetReference> rows = Parse(u"1:1048576").releaseNonNull();
    EXPECT_TRUE(rows->IsRows() && rows->IsColumns() && rows->IsSheet());

    // The parsed source dies at the end of this statement, so the clone must stand on its own,
    // including its sheet name and quoting.
    Ref<SpreadsheetReference> copy = Parse(u"'It''s'!C5").releaseNonNull()->Clone();
    EXPECT_EQ(Render(*copy), "'It''s'!C5");
    EXPECT_TRUE(copy->IsQuoted());
    EXPECT_TRUE(copy->Set(16383, 1048575));
    // A refused Set does not keep the previous position: one column past 16383 makes the reference
    // invalid, and the sheet name is no longer rendered either.
    EXPECT_FALSE(copy->Set(16384, 0));
    EXPECT_EQ(Render(*copy), "#REF!");
}

TEST(SpreadsheetReference, InsertAndDelete)
{
    // Kinds 0 and 1 insert columns and rows, 2 and 3 delete them, and others do nothing; first is
    // zero-based. Deleting rows 1 to 3 from A3:A9 (rows 2 to 8) leaves rows 4 to 8, which move up
    // by 3 to become A2:A6. Inserting inside A1:B1 moves just the second corner, so the range
    // grows to A1:D1. A reference is lost when all its cells are deleted or an insertion pushes it
    // past the last column.
    const struct {
        const char16_t* text;
        int32_t kind, first, count;
        bool changed;
        const char* after;
    } cases[] = {
        { u"C3:D4", 0, 1, 2, true, "E3:F4" },
        { u"A1:B1", 0, 1, 2, true, "A1:D1" },
        { u"A1", 0, 1, 2, false, "A1" },
        { u"XFD1", 0, 0, 1, true, "#REF!" },
        { u"XFD1", 0, 16383, 1, true, "#REF!" },
        { u"3:5", 0, 0, 4, false, "3:5" },
        { u"B1:C1", 2, 1, 2, true, "#REF!" },
        { u"A1:D1", 2, 1, 2, true, "A1:B1" },
        { u"C1:E1", 2, 1, 2, true, "B1:C1" },
        { u"A1", 2, 1, 2, false, "A1" },
        { u"A3:A9", 3, 1, 3, true, "A2:A6" },
        { u"A2:A3", 1, 1, 1, true, "A3:A4" },
        { u"A1", 1, 0, 0, false, "A1" },
        { u"A1", 7, 0, 1, false, "A1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String::Create(c.text)->UTF8() + " kind " + std::to_string(c.kind));
        RefPtr<SpreadsheetReference> r = Parse(c.text);
        ASSERT_TRUE(r);
        // Becoming invalid counts as a change, so the rows ending in #REF! expect true.
        EXPECT_EQ(r->Update(c.kind, c.first, c.count), c.changed);
        EXPECT_EQ(Render(*r), c.after);
        // An invalid reference ignores every update.
        if (!r->IsValid()) {
            EXPECT_FALSE(r->InsertCols(0, 1));
        }
    }
}

TEST(SpreadsheetReference, ShiftsAndBlockMoves)
{
    // Only parts without "$" shift. A range partly pushed off the top is cut, not lost: A1:A10
    // moved up 5 spans rows -5 to 4 and becomes A1:A5. In A1:$A$3 the first row moves to 6, past
    // the fixed 3, so the row parts trade places while the column parts stay.
    const struct {
        const char16_t* text;
        int32_t dx, dy;
        bool changed;
        const char* after;
    } shifts[] = {
        { u"A1", 0, -1, true, "#REF!" },
        { u"A1:A10", 0, -5, true, "A1:A5" },
        { u"$A$1", 0, -1, false, "$A$1" },
        { u"B2", 1, 1, true, "C3" },
        { u"A1:$A$3", 0, 5, true, "A$3:$A6" }, // out of order: corners swap with their "$"
        { u"XFD1", 1, 0, true, "#REF!" },
        { u"A1", 0, 0, false, "A1" },
    };
    for (const auto& c : shifts) {
        SCOPED_TRACE(String::Create(c.text)->UTF8());
        RefPtr<SpreadsheetReference> r = Parse(c.text);
        ASSERT_TRUE(r);
        bool changed = false;
        // A zero distance makes no call, so the row with 0, 0 arrives at the checks with changed
        // still false.
        if (c.dx)
            changed |= r->ShiftHorizontally(c.dx);
        if (c.dy)
            changed |= r->ShiftVertically(c.dy);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(Render(*r), c.after);
    }
    // The first four numbers bound the moved block and the last two are its distance. A corner
    // inside the block moves with it: for A1:A10 and a block of rows 5 to 20 moved by 2, only the
    // end at row 9 is inside, giving A1:A12. With rows 4 to 7 moved up 1, only the start of A6:A10
    // follows, giving A5:A10.
    const struct {
        const char16_t* text;
        int32_t c1, r1, c2, r2, dx, dy;
        bool changed;
        const char* after;
    } moves[] = {
        { u"B2:C3", 0, 0, 5, 5, 2, 3, true, "D5:E6" },
        { u"A1:A10", 0, 5, 0, 20, 0, 2, true, "A1:A12" },
        { u"A6:A10", 0, 0, 0, 3, 0, -1, false, "A6:A10" },
        { u"A6:A10", 0, 4, 0, 7, 0, -1, true, "A5:A10" },
        { u"C1", 2, 0, 5, 1048575, -1, 0, true, "B1" },
        { u"C1", 2, 0, 5, 1048575, 2, 0, true, "E1" },
        { u"A3", 0, 2, 16383, 10, 0, 4, true, "A7" },
        { u"Z9", 0, 0, 1, 1, 1, 1, false, "Z9" },
    };
    for (const auto& c : moves) {
        SCOPED_TRACE(String::Create(c.text)->UTF8());
        RefPtr<SpreadsheetReference> r = Parse(c.text);
        ASSERT_TRUE(r);
        // Six arguments select the block move, unlike the three-argument insert and delete form.
        EXPECT_EQ(r->Update(c.c1, c.r1, c.c2, c.r2, c.dx, c.dy), c.changed);
        EXPECT_EQ(Render(*r), c.after);
    }
}

} // namespace
