// Table properties and style resolution: the property values, the
// conditional formats of a position, and the effective alignment, margins,
// shading, band sizes, spacing and borders of cells.

#include "Engine/Document/Styles/NamedStyle.h"

#include "Document/TableTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelmo;
using kelmo::tabletest::TableDocument;

namespace tablestyles_test {

using F = DocumentTableConditionalFormat;

// Turns a format type into a readable name for comparing lists. The names are indexed by the
// type's value, so their order must follow the constants; a type outside the range gives "?"
// instead of reading past the array.
const char* FormatName(int32_t type)
{
    static const char* const kNames[] = { "firstRow", "lastRow", "firstCol", "lastCol", "band1Horz", "band1Vert",
        "band2Horz", "band2Vert", "nwCell", "neCell", "swCell", "seCell" };
    return type >= 0 && type < F::kTypeCount ? kNames[type] : "?";
}

// A table whose direct properties name a table style holding the formats.
struct StyledTable : TableDocument {
    // Members are built after the base class and in the order they are declared, so the document
    // already exists when the style is created from it.
    Ref<NamedStyle> style = NamedStyle::Create(document.get());
    Ref<DocumentTableConditionalFormatList> formats = DocumentTableConditionalFormatList::Create();
    Ref<DocumentTableProperties> direct = DocumentTableProperties::Create();
    // The table's properties keep this same object, so a test can change its flags after
    // construction and the table sees the change.
    Ref<DocumentTablePropLook> look = DocumentTablePropLook::Create();

    StyledTable(uint32_t rows, uint32_t cells) : TableDocument(rows, cells)
    {
        style->SetStyleType(NamedStyle::kTable);
        style->SetTableConditionalFormats(formats.get());
        // This link is what makes the formats reachable: the table holds the direct properties,
        // these name the style, and the style holds the list. The formats themselves do not sit on
        // the table.
        direct->SetParentNamedStyle(style.get());
        direct->SetLook(look.get());
        table->SetTableProperties_(direct.get());
    }
    // The last two flags are negative: true switches that kind of banding off. Passing six times
    // false therefore leaves row and column bands on.
    void Look(bool firstRow, bool lastRow, bool firstColumn, bool lastColumn, bool noHBand, bool noVBand)
    {
        look->SetFirstRow(firstRow);
        look->SetLastRow(lastRow);
        look->SetFirstColumn(firstColumn);
        look->SetLastColumn(lastColumn);
        look->SetNoHBand(noHBand);
        look->SetNoVBand(noVBand);
    }
    // Creates empty formats. Being in the list is enough for a format to be reported at a
    // position; it needs no properties for that.
    void Formats(std::initializer_list<int32_t> types)
    {
        for (int32_t type : types)
            formats->GetOrCreateFormat(type);
    }
    // Joins the names in the order the table returns them, so comparing the string also checks
    // which format comes first. A position without formats gives an empty string.
    std::string At(uint32_t row, uint32_t col)
    {
        std::vector<DocumentTableConditionalFormat*> list;
        table->GetConditionalFormattingForCell(row, col, list);
        std::string out;
        for (DocumentTableConditionalFormat* format : list)
            out += std::string(out.empty() ? "" : " ") + FormatName(format->GetFormatType());
        return out;
    }
};

TEST(TableStyles, ConditionalFormatsOfAPosition)
{
    const struct {
        const char* what;
        uint32_t rows;
        uint32_t cols;
        // In the order of the parameters of Look().
        bool look[6];
        std::vector<int32_t> formats;
        // Column band size set on the style. -1 is the value of properties that set none, and 0
        // turns column bands off, as the third case shows.
        int32_t colBand;
        // (row, col) -> expected list.
        std::vector<std::tuple<uint32_t, uint32_t, const char*>> expected;
    } cases[] = {
        { "first row with row bands of one", 3, 2, { true, false, false, false, false, true },
            { F::kFirstRow, F::kOddHBand, F::kEvenHBand }, -1,
            { { 0, 0, "firstRow" }, { 1, 0, "band1Horz" }, { 2, 1, "band2Horz" } } },
        { "the same without a first-row format", 3, 2, { true, false, false, false, false, true },
            { F::kOddHBand, F::kEvenHBand }, -1,
            { { 0, 0, "band1Horz" }, { 1, 0, "band2Horz" }, { 2, 0, "band1Horz" } } },
        { "all six look flags clear, no column bands on the style", 2, 2, { false, false, false, false, false, false },
            { F::kFirstRow, F::kFirstColumn, F::kOddHBand, F::kEvenHBand, F::kOddVBand, F::kEvenVBand }, 0,
            { { 0, 0, "band1Horz" }, { 1, 1, "band2Horz" } } },
        { "one row with first and last row", 1, 2, { true, true, false, false, false, true },
            { F::kFirstRow, F::kLastRow }, -1, { { 0, 0, "firstRow" }, { 0, 1, "firstRow" } } },
        { "a first-column cell gets no vertical band", 1, 3, { false, false, true, false, true, false },
            { F::kFirstColumn, F::kOddVBand, F::kEvenVBand }, -1,
            { { 0, 0, "firstCol" }, { 0, 1, "band1Vert" }, { 0, 2, "band2Vert" } } },
        { "corners come before their row", 3, 3, { true, true, true, true, true, true },
            { F::kFirstRow, F::kLastRow, F::kFirstColumn, F::kLastColumn, F::kFirstRowFirstColumn,
                F::kFirstRowLastColumn, F::kLastRowFirstColumn, F::kLastRowLastColumn },
            -1,
            { { 0, 0, "nwCell firstRow firstCol" }, { 0, 2, "neCell firstRow lastCol" },
                { 2, 0, "swCell lastRow firstCol" }, { 2, 2, "seCell lastRow lastCol" }, { 1, 1, "" },
                { 1, 2, "lastCol" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StyledTable t(c.rows, c.cols);
        t.Look(c.look[0], c.look[1], c.look[2], c.look[3], c.look[4], c.look[5]);
        for (int32_t type : c.formats)
            t.formats->GetOrCreateFormat(type);
        // Set on the style and not on the table's direct properties, so the band size has to be
        // found through the parent link.
        t.style->GetTableProperties()->SetColBandSize(c.colBand);
        for (const auto& [row, col, expected] : c.expected) {
            SCOPED_TRACE(std::to_string(row) + "," + std::to_string(col));
            EXPECT_EQ(t.At(row, col), expected);
        }
    }
    // Without a style's list, or without a look, nothing or the defaults.
    TableDocument plain(2, 2);
    std::vector<DocumentTableConditionalFormat*> list;
    plain.table->GetConditionalFormattingForCell(0, 0, list);
    EXPECT_TRUE(list.empty());
    StyledTable lookless(2, 2);
    lookless.Formats({ F::kFirstRow, F::kOddHBand });
    // Without a look the first-row format is not used although it exists, and row bands are on, so
    // row 0 becomes band1Horz. This differs from a newly created look, which has the first row
    // switched on.
    lookless.direct->ReleaseLook();
    EXPECT_EQ(lookless.At(0, 0), "band1Horz");
}

TEST(TableStyles, EffectiveAlignmentMarginsShadingAndBands)
{
    StyledTable t(2, 2);
    // Nothing set anywhere.
    EXPECT_EQ(t.table->GetCellVAlignment(0, 0), 4);
    Ref<TableCellMargins> none = t.table->GetCellMargins(0, 0);
    // The default left and right margin is 115 twips, 115 / 1440 = 0.0798611 in; top and bottom
    // default to 0.
    EXPECT_NEAR(none->GetLeftMargin(), 0.0798611, 1e-7);
    EXPECT_NEAR(none->GetRightMargin(), 0.0798611, 1e-7);
    EXPECT_EQ(none->GetTopMargin(), 0);
    EXPECT_EQ(none->GetBottomMargin(), 0);
    // Unset band sizes are stored as -1, but the table answers with 1, so callers can divide by
    // the result.
    EXPECT_EQ(t.table->GetRowBandSize(), 1);
    EXPECT_EQ(t.table->GetCellBackgroundShading(0, 0), nullptr);

    // A percentage margin on the cell falls back to the table's absolute.
    Ref<DocumentTableCellProperties> cellProperties = DocumentTableCellProperties::Create();
    Ref<DocumentTablePropCellMargins> cellMargins = DocumentTablePropCellMargins::Create();
    // Type 1 is a percentage and type 2 is inches. Each side is resolved separately: the left
    // takes the table's 0.1 because the cell's is a percentage, the top takes the cell's 0.05 over
    // the table's 0.3, and the right, set nowhere, gets the default.
    cellMargins->SetSide(DocumentTablePropCellMargins::kLeft, DocumentPropWidth::Create(1, 0, 50));
    cellMargins->SetSide(DocumentTablePropCellMargins::kTop, DocumentPropWidth::Create(2, 0.05, 0));
    cellProperties->SetMargins(cellMargins.get());
    t.Cell(0, 0).SetTableCellProperties_(cellProperties.get());
    Ref<DocumentTablePropCellMargins> tableMargins = DocumentTablePropCellMargins::Create();
    tableMargins->SetSide(DocumentTablePropCellMargins::kLeft, DocumentPropWidth::Create(2, 0.1, 0));
    tableMargins->SetSide(DocumentTablePropCellMargins::kTop, DocumentPropWidth::Create(2, 0.3, 0));
    t.direct->SetCellMargins(tableMargins.get());
    Ref<TableCellMargins> margins = t.table->GetCellMargins(0, 0);
    EXPECT_DOUBLE_EQ(margins->GetLeftMargin(), 0.1);
    EXPECT_DOUBLE_EQ(margins->GetTopMargin(), 0.05);
    EXPECT_NEAR(margins->GetRightMargin(), 0.0798611, 1e-7);
    // Asking the cell gives the same answer as asking the table for its position.
    EXPECT_EQ(t.Cell(0, 0).GetMargins()->GetLeftMargin(), 0.1);

    // Band sizes: the outermost style that sets one decides.
    t.direct->SetRowBandSize(1);
    // The style's 2 wins over the 1 set directly on the table, the reverse of what one might
    // expect of direct properties. The column band size is set in neither place and stays 1.
    t.style->GetTableProperties()->SetRowBandSize(2);
    EXPECT_EQ(t.table->GetRowBandSize(), 2);
    EXPECT_EQ(t.table->GetColumnBandSize(), 1);

    // Alignment and shading: the cell's own, then a format's, then the
    // style's.
    t.Look(true, false, false, false, true, true);
    F* firstRow = t.formats->GetOrCreateFormat(F::kFirstRow);
    Ref<DocumentTableCellProperties> formatCell = DocumentTableCellProperties::Create();
    formatCell->SetVAlign(DocumentTableCellProperties::kVAlignCenter);
    Ref<DocumentShading> formatShading = DocumentShading::Create(0xFF, 0x0000FFFF, false, false, 0);
    formatCell->SetBackgroundShading(formatShading.get());
    firstRow->SetTableCellProperties(formatCell.get());
    Ref<DocumentTableCellProperties> styleCell = DocumentTableCellProperties::Create();
    styleCell->SetVAlign(DocumentTableCellProperties::kVAlignBottom);
    t.style->SetTableCellProperties(styleCell.get());
    Ref<DocumentShading> styleShading = DocumentShading::Create(0xFF, 0x00FF00FF, false, false, 0);
    t.style->GetTableProperties()->SetCellBackgroundShading(styleShading.get());
    // The direct properties' own cell shading is not on the walk.
    t.direct->SetCellBackgroundShading(DocumentShading::Create().get());
    EXPECT_EQ(t.table->GetCellVAlignment(0, 1), DocumentTableCellProperties::kVAlignCenter);
    EXPECT_EQ(t.table->GetCellVAlignment(1, 1), DocumentTableCellProperties::kVAlignBottom);
    // The shading returned is the very object set on the format or style, not a copy, which is why
    // pointers can be compared.
    EXPECT_EQ(t.table->GetCellBackgroundShading(0, 1), formatShading.get());
    EXPECT_EQ(t.table->GetCellBackgroundShading(1, 1), styleShading.get());
    // Cell (0, 0) still holds this object, so the change takes effect without setting the
    // properties again. The cell's value now wins over the first-row format's center.
    cellProperties->SetVAlign(DocumentTableCellProperties::kVAlignBoth);
    EXPECT_EQ(t.Cell(0, 0).GetVAlignment(), DocumentTableCellProperties::kVAlignBoth);
    t.Cell(0, 0).SetBackgroundShading_(DocumentShading::Create().get());
    EXPECT_EQ(t.Cell(0, 0).GetBackgroundShading(), t.Cell(0, 0).GetBackgroundShading_());
    // A vertically merged cell answers with the cell that starts it.
    t.Cell(1, 0).SetMergedWithCellAbove_(true);
    // On its own, row 1 would get the style's bottom alignment. The answer comes from cell (0, 0)
    // above it.
    EXPECT_EQ(t.table->GetCellVAlignment(1, 0), DocumentTableCellProperties::kVAlignBoth);
}

TEST(TableStyles, CellSpacingThroughABasedOnStyle)
{
    // Whether there is spacing depends on the type: inches (2) and percentage (1) count, while
    // type 0 does not, even with 0.02 given as the width.
    const struct {
        int32_t type;
        bool spacing;
    } cases[] = { { 2, true }, { 1, true }, { 0, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        StyledTable t(2, 2);
        Ref<NamedStyle> base = NamedStyle::Create(t.document.get());
        base->SetStyleType(NamedStyle::kTable);
        // Linking can be refused, and without the link nothing set on the base would be found.
        // Both styles are made table styles beforehand.
        ASSERT_TRUE(t.style->SetBasedOnStyle(base.get()));
        base->GetTableProperties()->SetCellSpacing(DocumentPropWidth::Create(c.type, 0.02, 0));
        EXPECT_EQ(t.table->HasCellSpacing(), c.spacing);
        // The style's own walk reaches its base too.
        base->GetTableProperties()->SetRowBandSize(3);
        // Only the base sets a band size, so 3 can be reached only by going from the table's style
        // on to its base.
        EXPECT_EQ(t.table->GetRowBandSize(), 3);
    }
}

TEST(TableStyles, BordersBetweenCellsAndOfFormats)
{
    // Table default borders: six single lines (NewTable).
    TableDocument t(3, 2);
    // A heavier bottom line on cell (0, 0) competes with the top line of the cell below it, since
    // the two share one edge.
    Ref<DocumentTableCellBorderInfo> upper = DocumentTableCellBorderInfo::Create();
    BorderLineInfo* thick = upper->GetOrCreateBottomBorder();
    thick->SetStyle_(BorderLineInfo::kSingle);
    thick->SetThickness(24);
    Ref<DocumentTableCellProperties> properties = DocumentTableCellProperties::Create();
    properties->SetBorders(upper.get());
    t.Cell(0, 0).SetTableCellProperties_(properties.get());
    BorderLineInfo* insideH = t.table->GetTableInsideHBorder();
    ASSERT_TRUE(insideH);
    // The Int form gives the cell's own line without looking at its neighbour. Row 1 is not at the
    // table's top edge, so that is the inside horizontal line.
    EXPECT_EQ(t.table->GetCellTopBorderInt(1, 0), insideH);
    EXPECT_EQ(t.table->GetCellTopBorder(1, 0), BorderLineInfo::GetBorderLineToShow(insideH, thick));
    // The other form compares both lines on the shared edge and returns the one to show, here the
    // thick bottom line of the cell above.
    EXPECT_EQ(t.table->GetCellTopBorder(1, 0), thick);
    // Cells at the outer edge have no neighbour to compare with and use the table's outer lines.
    // The right side of column 0 lies between two cells, so it uses the inside vertical line.
    EXPECT_EQ(t.table->GetCellTopBorder(0, 0), t.table->GetTableTopBorder());
    EXPECT_EQ(t.table->GetCellLeftBorder(0, 0), t.table->GetTableLeftBorder());
    EXPECT_EQ(t.table->GetCellRightBorderInt(0, 0), t.table->GetTableInsideVBorder());
    // With cell spacing every cell keeps its own lines: the inside ones.
    t.table->GetTableProperties()->SetCellSpacing(DocumentPropWidth::Create(2, 0.01, 0));
    EXPECT_EQ(t.table->GetCellTopBorder(1, 0), insideH);
    // Spacing changes both rules: the thick line above no longer competes, and even the top row
    // uses the inside line instead of the table's top border.
    EXPECT_EQ(t.table->GetCellTopBorder(0, 0), insideH);

    // A first-column format with a top and an inside-horizontal border.
    StyledTable s(3, 2);
    // Without borders on the table itself, a line found below can only come from the format, and
    // null means that nothing supplies one.
    s.direct->SetBorders(nullptr);
    s.Look(false, false, true, false, true, true);
    Ref<DocumentTableCellBorderInfo> formatBorders = DocumentTableCellBorderInfo::Create();
    BorderLineInfo* top = formatBorders->GetOrCreateTopBorder();
    BorderLineInfo* inside = formatBorders->GetOrCreateInsideHBorder();
    BorderLineInfo* diagonal = formatBorders->GetOrCreateTL2BRBorder();
    Ref<DocumentTableCellProperties> formatCell = DocumentTableCellProperties::Create();
    formatCell->SetBorders(formatBorders.get());
    s.formats->GetOrCreateFormat(F::kFirstColumn)->SetTableCellProperties(formatCell.get());
    // The format's top line applies at the upper end of the column and its inside line between the
    // rows below. Column 1 is outside the format and gets neither.
    EXPECT_EQ(s.table->GetCellTopBorderInt(0, 0), top);
    EXPECT_EQ(s.table->GetCellTopBorderInt(2, 0), inside);
    EXPECT_EQ(s.table->GetCellTopBorderInt(2, 1), nullptr);
    // Diagonals do not depend on the row, so the middle row has one too. The opposite diagonal was
    // not created in the format and stays null.
    EXPECT_EQ(s.table->GetCellTL2BRBorder(1, 0), diagonal);
    EXPECT_EQ(s.table->GetCellTR2BLBorder(1, 0), nullptr);
    EXPECT_EQ(s.table->GetCellTL2BRBorder(1, 1), nullptr);
}

TEST(TableProperties, DefaultsCopiesAndKeywords)
{
    Ref<DocumentTableProperties> properties = DocumentTableProperties::Create();
    // -1 marks a band size as not set, which is what lets a lookup go on to the next style. The
    // table turns it into 1 only if no style sets one.
    EXPECT_EQ(properties->GetRowBandSize(), -1);
    EXPECT_EQ(properties->GetColBandSize(), -1);
    EXPECT_EQ(properties->GetHorzPositionOffsetFrom(), 1);
    EXPECT_EQ(properties->GetHorzPositionRelativeTo(), 2);
    EXPECT_EQ(properties->GetVertPositionOffsetFrom(), 1);
    EXPECT_EQ(properties->GetVertPositionRelativeTo(), 2);
    // An unset style name is an empty string and not null, so its length can be read without a
    // check.
    EXPECT_EQ(properties->GetStyleName()->Length(), 0u);
    EXPECT_FALSE(properties->GetLook() || properties->GetCellMargins() || properties->GetCellSpacing()
        || properties->GetPreferredWidth() || properties->GetBorders() || properties->GetCellBackgroundShading());
    Ref<DocumentTablePropLook> look = DocumentTablePropLook::Create();
    // A new look has the first row, first column and row bands on, and column bands off.
    EXPECT_TRUE(look->GetFirstRow() && look->GetFirstColumn() && look->GetNoVBand());
    EXPECT_FALSE(look->GetLastRow() || look->GetLastColumn() || look->GetNoHBand());

    // Copy makes and releases parts; the target gets copies, not shares.
    look->SetLastRow(true);
    properties->SetLook(look.get());
    properties->SetRowBandSize(4);
    properties->SetStyleName(String::Create(u"Grid").get());
    properties->SetPreferredWidth(DocumentPropWidth::Create(1, 0, 80));
    Ref<DocumentTableProperties> target = DocumentTableProperties::Create();
    properties->Copy(*target);
    ASSERT_TRUE(target->GetLook());
    // The copy must have a look of its own; a shared one would let a change to one table's look
    // reach the other.
    EXPECT_NE(target->GetLook(), look.get());
    EXPECT_TRUE(target->GetLook()->GetLastRow());
    EXPECT_EQ(target->GetRowBandSize(), 4);
    EXPECT_EQ(target->GetStyleName()->UTF8(), "Grid");
    EXPECT_EQ(target->GetPreferredWidth()->GetWidthType(), 1);
    EXPECT_EQ(target->GetPreferredWidth()->GetWidthPercentage(), 80);
    Ref<DocumentTableProperties> bare = DocumentTableProperties::Create();
    // Copying from properties without parts removes the target's parts. The target ends up like
    // the source and does not keep a mix of old and new.
    bare->Copy(*target);
    EXPECT_FALSE(target->GetLook());
    EXPECT_FALSE(target->GetPreferredWidth());
    Ref<DocumentPropWidth> width = DocumentPropWidth::Create(2, 1.5, 0);
    Ref<DocumentPropWidth> fresh = DocumentPropWidth::Create();
    width->Copy(*fresh);
    EXPECT_EQ(fresh->GetWidthType(), 2);
    EXPECT_EQ(fresh->GetWidthInches(), 1.5);

    // Cell and row properties copy deeply.
    Ref<DocumentTableCellProperties> cell = DocumentTableCellProperties::Create();
    cell->SetVAlign(3);
    cell->SetCnfStyle(DocumentTablePropCnfStyle::Create());
    // Flags are addressed by the same type values as the conditional formats, and the named
    // getters read the same flags. A number outside the range, such as 99, reads as false.
    cell->GetCnfStyle()->SetFlag(F::kOddHBand, true);
    cell->SetTcWidth(DocumentPropWidth::Create(2, 2.0, 0));
    Ref<DocumentTableCellProperties> cellCopy = cell->Clone();
    EXPECT_EQ(cellCopy->GetVAlign(), 3);
    ASSERT_TRUE(cellCopy->GetCnfStyle());
    // The clone has its own flags object, so setting a flag on one cell's properties leaves the
    // other's alone.
    EXPECT_NE(cellCopy->GetCnfStyle(), cell->GetCnfStyle());
    EXPECT_TRUE(cellCopy->GetCnfStyle()->GetOddHBand());
    EXPECT_FALSE(cellCopy->GetCnfStyle()->GetFlag(99));
    EXPECT_EQ(cellCopy->GetTcWidth()->GetWidthInches(), 2.0);

    // Each word is tried with both functions, as a word for one is mostly unknown to the other:
    // "left" has no vertical meaning and "top" no horizontal one. Unknown words give 0, and so
    // does "Top", because case matters.
    const struct {
        const char16_t* text;
        int32_t valign;
        int32_t alignment;
    } keywords[] = { { u"top", 4, 0 }, { u"Top", 0, 0 }, { u"center", 3, 2 }, { u"bottom", 2, 0 }, { u"both", 1, 0 },
        { u"left", 0, 1 }, { u"right", 0, 3 }, { u"", 0, 0 } };
    for (const auto& k : keywords) {
        Ref<String> text = String::Create(k.text);
        SCOPED_TRACE(text->UTF8());
        EXPECT_EQ(DocumentBaseHelper::GetVAlignTypeFromVAlignString(text.get()), k.valign);
        EXPECT_EQ(DocumentBaseHelper::GetTableAlignmentTypeFromAlignmentString(text.get()), k.alignment);
    }
    // Null is accepted and gives the same 0 as an unknown word.
    EXPECT_EQ(DocumentBaseHelper::GetVAlignTypeFromVAlignString(nullptr), 0);
}

} // namespace tablestyles_test

namespace tablestyles_test {

TEST(TableStyles, ALayoutPassAnswersAsTheWalksDo)
{
    StyledTable t(4, 3);
    // First row, last row, first column and row bands are on, so most positions match more than
    // one format and the order of precedence matters in the results.
    t.Look(true, true, true, false, false, true);
    for (int32_t type : { F::kFirstRow, F::kLastRow, F::kFirstColumn, F::kOddHBand, F::kEvenHBand }) {
        Ref<DocumentTableCellProperties> cell = DocumentTableCellProperties::Create();
        Ref<DocumentTableCellBorderInfo> borders = DocumentTableCellBorderInfo::Create();
        // Thickness and color are derived from the type, so no two formats are alike: type 0 gets
        // thickness 4 and color 0x010000FF. A border chosen from the wrong format is a different
        // object and shows in the comparison.
        borders->GetOrCreateTopBorder()->SetThickness(static_cast<uint32_t>(4 + type));
        cell->SetBorders(borders.get());
        cell->SetBackgroundShading(
            DocumentShading::Create(0xFF, 0x01000000u * static_cast<uint32_t>(type + 1) | 0xFF, false, false, 0));
        t.formats->GetOrCreateFormat(type)->SetTableCellProperties(cell.get());
    }
    // Collects six answers for each of the twelve positions, 72 in all: four sides, the shading
    // and the vertical alignment. Borders and shadings are compared by address; the alignment
    // number is cast to a pointer only to fit in the same list.
    auto resolve = [&]() {
        std::vector<const void*> found;
        for (uint32_t r = 0; r < 4; ++r) {
            for (uint32_t c = 0; c < 3; ++c) {
                for (uint32_t side = 0; side < 4; ++side)
                    found.push_back(t.table->GetCellBorder(r, c, side));
                found.push_back(t.table->GetCellBackgroundShading(r, c));
                found.push_back(
                    reinterpret_cast<const void*>(static_cast<uintptr_t>(t.table->GetCellVAlignment(r, c))));
            }
        }
        return found;
    };
    // Taken before the pass begins, so these answers come from the ordinary walks and serve as the
    // reference.
    std::vector<const void*> afresh = resolve();
    t.table->BeginStyleResolutionPass();
    EXPECT_TRUE(t.table->InStyleResolutionPass());
    EXPECT_EQ(resolve(), afresh);
    // Inside the pass an edit to the look is not seen; after it, it is.
    t.look->SetFirstRow(false);
    EXPECT_EQ(resolve(), afresh);
    t.table->EndStyleResolutionPass();
    // With the first row switched off, cells such as (0, 1) take the band format's border and
    // shading. Leaving the pass open would keep the old answers here.
    EXPECT_NE(resolve(), afresh);
}

} // namespace tablestyles_test
