// DrawingML tables: grid, rows, spans and merges, cell rectangles with
// text, anchors, own fills and borders, and hostile spans and grids.

#include "DrawingMLTestSupport.h"

#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"
#include "Engine/OpenXMLReaderWriter/DrawingMLLimits.h"
#include "Engine/OpenXMLReaderWriter/TableStyleGenerator.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// A frame at (1 in, 1 in) holding the table's children.
std::u16string TableFrame(const std::u16string& tableChildren)
{
    // The frame is 3 inches wide (2743200 EMU), the sum of the widths in kThreeColumns. Its height
    // of 1 inch is not shared out among the rows: a lone row of 9144 EMU is expected to stay 0.01
    // inch high.
    return u"<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"4\" name=\"T\"/><p:cNvGraphicFramePr/><p:nvPr/>"
           u"</p:nvGraphicFramePr><p:xfrm><a:off x=\"914400\" y=\"914400\"/><a:ext cx=\"2743200\" cy=\"914400\"/>"
           u"</p:xfrm><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/table\">"
           u"<a:tbl>"
        + tableChildren + u"</a:tbl></a:graphicData></a:graphic></p:graphicFrame>";
}

// The attributes go straight into the a:tc tag, for example gridSpan="2". tcPr is a whole element,
// or empty for a cell without properties, and follows the text body.
std::u16string TableCell(
    const std::u16string& attributes, const std::u16string& tcPr = u"", const std::u16string& text = u"x")
{
    return u"<a:tc " + attributes + u"><a:txBody><a:bodyPr/><a:p><a:r><a:t>" + text + u"</a:t></a:r></a:p></a:txBody>"
        + tcPr + u"</a:tc>";
}

// Widths of 1, 0.5 and 1.5 inches. They all differ, so a cell put in the wrong column shows up in
// its width as well as in its position.
constexpr const char16_t* kThreeColumns
    = u"<a:tblGrid><a:gridCol w=\"914400\"/><a:gridCol w=\"457200\"/><a:gridCol w=\"1371600\"/></a:tblGrid>";

// Switches on readFrames, without which FragmentSetup would record the frame and make no table.
// The result is borrowed from the container handed back in holder, and is null when the first
// object is not a table.
KelmoTable* ReadTable(FragmentSetup& setup, const std::u16string& children, Ref<KelmoObjectGroup>& holder)
{
    setup.readFrames = true;
    holder = setup.Read(TableFrame(children));
    return DynamicCast<KelmoTable>(holder->GetObjectAtIndex(0));
}

// In inches, with the size worked out from the two corners.
struct Box {
    double x, y, w, h;
};

// The cell must have a rectangle: merged cells have none, and there is no null check here.
Box BoxOf(KelmoCell* cell)
{
    KelmoGraphicObjectBase* r = cell->GetRectangle();
    return { r->GetPositionX_(), r->GetPositionY_(), r->GetEndX_() - r->GetPositionX_(),
        r->GetEndY_() - r->GetPositionY_() };
}

} // namespace

// With the frame at 1, 1 the columns start at x = 1, 2 and 2.5 and end at 4. The rows are 0.5 and
// 0.25 inches high, so the second starts at y = 1.5. The expected boxes follow: columns one and
// two together are 1.5 wide, and the cell over both rows is 0.75 high.
TEST(DrawingMLTables, GridSpansAndMerges)
{
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    // A starting value for the reference argument; ReadTable replaces it with the container it
    // reads into.
    Ref<KelmoObjectGroup> holder = KelmoObjectGroup::Create(nullptr, true);
    KelmoTable* table = ReadTable(*setup,
        std::u16string(kThreeColumns) + u"<a:tr h=\"457200\">" + TableCell(u"gridSpan=\"2\"")
            + TableCell(u"hMerge=\"1\"") + TableCell(u"rowSpan=\"2\"") + u"</a:tr><a:tr h=\"228600\">" + TableCell(u"")
            + TableCell(u"") + TableCell(u"vMerge=\"1\"") + u"</a:tr>",
        holder);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetRowCount(), 2u);
    // Merged cells still count as cells of the row, so a cell's index is also its grid column.
    // This is what lets the cell after an hMerge keep its place at 2.5.
    ASSERT_EQ(table->GetRow(0)->GetCellCount(), 3u);
    struct Case {
        const char* what;
        uint32_t row, cell;
        bool rectangle;
        Box box;
    };
    const Case cases[] = {
        { "gridSpan 2 is as wide as two grid columns", 0, 0, true, { 1, 1, 1.5, 0.5 } },
        { "hMerge gets no rectangle", 0, 1, false, {} },
        { "rowSpan 2 reaches over both rows", 0, 2, true, { 2.5, 1, 1.5, 0.75 } },
        { "second row starts at the table's left", 1, 0, true, { 1, 1.5, 1, 0.25 } },
        { "next cell at its own grid column", 1, 1, true, { 2, 1.5, 0.5, 0.25 } },
        { "vMerge gets no rectangle", 1, 2, false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KelmoCell* cell = table->GetRow(c.row)->GetCell(c.cell);
        ASSERT_NE(cell, nullptr);
        // Checked in both directions: a merged cell with a rectangle fails just like a visible
        // cell without one.
        ASSERT_EQ(cell->GetRectangle() != nullptr, c.rectangle);
        // BoxOf would dereference the missing rectangle of a merged cell.
        if (!c.rectangle)
            continue;
        Box box = BoxOf(cell);
        EXPECT_NEAR(box.x, c.box.x, 1e-9);
        EXPECT_NEAR(box.y, c.box.y, 1e-9);
        EXPECT_NEAR(box.w, c.box.w, 1e-9);
        EXPECT_NEAR(box.h, c.box.h, 1e-9);
        // The cell's text hangs on its rectangle, as an embedded document.
        RefPtr<KelmoDocumentObject> text = cell->GetRectangle()->GetEmbeddedText(false);
        EXPECT_TRUE(text && text->GetEmbeddedDocument());
    }
}

TEST(DrawingMLTables, CellAnchorsFillsAndBorders)
{
    struct Case {
        const char* what;
        std::u16string tcPr;
        // As returned by GetTextAlignment: 0 is top, 3 top centred and 5 bottom centred.
        int anchor;
        // 0 is an explicit noFill and 1 a solid fill. Having no style at all is a separate outcome
        // from noFill, so the two must not be merged.
        int fillType; // -1: no fill style
        uint32_t color;
        // Unset means that the cell has no line style for its top, while 0 is a style that says
        // there is no line.
        int top; // -1 unset, 0 no line, 1 line
    };
    // Colours carry alpha in the lowest byte, so val 336699 is expected as 0x336699FF. The colour
    // is compared for solid fills alone; elsewhere the 0 is a filler.
    const Case cases[] = {
        { "dist anchors at the top", u"<a:tcPr anchor=\"dist\"/>", 0, -1, 0, -1 },
        { "anchorCtr without anchor is top centred", u"<a:tcPr anchorCtr=\"1\"/>", 3, -1, 0, -1 },
        { "b centred", u"<a:tcPr anchor=\"b\" anchorCtr=\"1\"/>", 5, -1, 0, -1 },
        { "own solid fill", u"<a:tcPr><a:solidFill><a:srgbClr val=\"336699\"/></a:solidFill></a:tcPr>", 0, 1,
            0x336699FF, -1 },
        { "own noFill", u"<a:tcPr><a:noFill/></a:tcPr>", 0, 0, 0, -1 },
        { "own lnT noFill: no top line", u"<a:tcPr><a:lnT><a:noFill/></a:lnT></a:tcPr>", 0, -1, 0, 0 },
        { "own lnT solid",
            u"<a:tcPr><a:lnT w=\"12700\"><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></a:lnT></a:tcPr>", 0,
            -1, 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<FragmentSetup> setup = FragmentSetup::Create();
        Ref<KelmoObjectGroup> holder = KelmoObjectGroup::Create(nullptr, true);
        // The table names no style, so a fill or border found on the cell can come from its own
        // tcPr.
        KelmoTable* table = ReadTable(*setup,
            std::u16string(kThreeColumns) + u"<a:tr h=\"457200\">" + TableCell(u"", c.tcPr) + u"</a:tr>", holder);
        ASSERT_NE(table, nullptr);
        KelmoCell* cell = table->GetRow(0)->GetCell(0);
        KelmoGraphicObjectBase* rectangle = cell->GetRectangle();
        ASSERT_NE(rectangle, nullptr);
        EXPECT_EQ(rectangle->GetEmbeddedText(false)->GetTextAlignment(), c.anchor);
        KelmoFillStyle* fill = rectangle->GetFillStyle();
        EXPECT_EQ(fill ? fill->GetFillType() : -1, c.fillType);
        // Also keeps the colour from being read through a null fill style.
        if (c.fillType == 1) {
            EXPECT_EQ(fill->GetColor_(), c.color);
        }
        // Border 0 is the top one, the side that a:lnT sets.
        KelmoLineStyle* top = cell->GetBorder(0);
        EXPECT_EQ(top ? int(top->GetHasLine()) : -1, c.top);
        if (c.top == 1) {
            EXPECT_EQ(top->GetColor_(), 0xFF0000FFu);
            // Thickness is in points: w is 12700 EMU, which is 1 point.
            EXPECT_DOUBLE_EQ(top->GetThickness(), 1);
        }
    }
}

TEST(DrawingMLTables, HostileSpansAndGrids)
{
    struct Case {
        const char* what;
        std::u16string children;
        // Cells found in the first row. A span may widen a cell but must not add any, so the count
        // stays at the number of a:tc elements written.
        uint32_t cells;
        double width; // of the first cell
    };
    // The value 2147483648 is one above the largest signed 32-bit integer. As a gridSpan it is cut
    // to the three columns, 1 + 0.5 + 1.5 = 3 inches; as a rowSpan it covers the single row. A
    // span of -5 leaves the cell on the first column, 1 inch wide.
    const Case cases[] = {
        { "gridSpan 2^31 is clipped to the grid there is: the three columns",
            std::u16string(kThreeColumns) + u"<a:tr h=\"9144\">" + TableCell(u"gridSpan=\"2147483648\"") + u"</a:tr>",
            1, 3 },
        { "rowSpan 2^31 over one row keeps that row's height",
            std::u16string(kThreeColumns) + u"<a:tr h=\"9144\">" + TableCell(u"rowSpan=\"2147483648\"") + u"</a:tr>", 1,
            1 },
        { "no grid: cells of width 0", u"<a:tr h=\"9144\">" + TableCell(u"") + TableCell(u"") + u"</a:tr>", 2, 0 },
        { "negative span counts as 1",
            std::u16string(kThreeColumns) + u"<a:tr h=\"9144\">" + TableCell(u"gridSpan=\"-5\"") + u"</a:tr>", 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<FragmentSetup> setup = FragmentSetup::Create();
        Ref<KelmoObjectGroup> holder = KelmoObjectGroup::Create(nullptr, true);
        KelmoTable* table = ReadTable(*setup, c.children, holder);
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->GetRow(0)->GetCellCount(), c.cells);
        KelmoCell* cell = table->GetRow(0)->GetCell(0);
        // The span kept on the cell has a cap of its own, apart from the clipping of the rectangle
        // to the grid. Code that loops over the stored span depends on this bound.
        EXPECT_LE(cell->GetGridSpan(), DrawingMLLimits::kMaxTableSpan);
        EXPECT_LE(cell->GetRowSpan(), DrawingMLLimits::kMaxTableSpan);
        Box box = BoxOf(cell);
        EXPECT_NEAR(box.w, c.width, 1e-9);
        // Each table here has a single row of 9144 EMU, which is 0.01 inch.
        EXPECT_NEAR(box.h, 0.01, 1e-9);
    }
}

namespace {

// A 3 x 3 table with the flags and style id given; each cell's text run
// says "b=0" itself.
std::u16string StyledTable(const std::u16string& tblPr)
{
    // Three rows and columns give a first, a middle and a last position in both directions. The
    // empty tcPr brings no fill, so the fills seen come from the table style, and b="0" on the run
    // gives a bold header something to override.
    std::u16string rows;
    for (int r = 0; r < 3; ++r) {
        rows += u"<a:tr h=\"914400\">";
        for (int c = 0; c < 3; ++c)
            rows += u"<a:tc><a:txBody><a:bodyPr/><a:p><a:r><a:rPr b=\"0\"/><a:t>x</a:t></a:r></a:p></a:txBody>"
                    u"<a:tcPr/></a:tc>";
        rows += u"</a:tr>";
    }
    return tblPr + kThreeColumns + rows;
}

// Folds a missing fill style and a fill that is not solid into 0. An opaque colour cannot be
// mistaken for that, because its alpha byte is FF: even black is 0x000000FF. The cell must have a
// rectangle.
uint32_t FillOf(KelmoTable* table, uint32_t row, uint32_t cell)
{
    KelmoFillStyle* fill = table->GetRow(row)->GetCell(cell)->GetRectangle()->GetFillStyle();
    return fill && fill->GetFillType() == 1 ? fill->GetColor_() : 0;
}

} // namespace

TEST(DrawingMLTables, BuiltInStylesByCellPosition)
{
    // The accents are those of ThemeXML, with an opaque alpha byte added.
    constexpr uint32_t kAccent1 = 0x4F81BDFF, kAccent2 = 0xC0504DFF, kWhite = 0xFFFFFFFF;
    struct Case {
        const char* what;
        std::u16string tblPr;
        uint32_t fills[3][3]; // 0: no solid fill
    };
    // In the second case the last column is accent 1 in rows 0 and 1, but the bottom right cell is
    // white like the rest of the last row. That corner is where the order of the two parts becomes
    // visible.
    const Case cases[] = {
        { "unknown id: no style",
            u"<a:tblPr "
            u"firstRow=\"1\"><a:tableStyleId>{00000000-0000-0000-0000-000000000000}</a:tableStyleId></a:tblPr>",
            { { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 } } },
        { "lastCol and lastRow: the corner takes lastRow",
            u"<a:tblPr lastRow=\"1\" lastCol=\"1\"><a:tableStyleId>{6E25E649-3F16-4E02-A733-19D2CDBF48F0}"
            u"</a:tableStyleId></a:tblPr>",
            { { kWhite, kWhite, kAccent1 }, { kWhite, kWhite, kAccent1 }, { kWhite, kWhite, kWhite } } },
        // The theme's first fill is a solid of the reference's colour: the
        // header band shows in accent 2 (it was dropped, leaving the
        // style's white header text on white); wholeTbl has no fill.
        { "a firstRow reference to a solid theme fill fills the header",
            u"<a:tblPr "
            u"firstRow=\"1\"><a:tableStyleId>{72833802-FEF1-4C79-8D5D-14CF1EAF98D9}</a:tableStyleId></a:tblPr>",
            { { kAccent2, kAccent2, kAccent2 }, { 0, 0, 0 }, { 0, 0, 0 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<FragmentSetup> setup = FragmentSetup::Create();
        // The theme has to be set before the table is read, since reading asks the set-up object
        // for it while resolving the style's colours.
        setup->SetTheme(ThemeXML());
        Ref<KelmoObjectGroup> holder = KelmoObjectGroup::Create(nullptr, true);
        KelmoTable* table = ReadTable(*setup, StyledTable(c.tblPr), holder);
        ASSERT_NE(table, nullptr);
        for (uint32_t r = 0; r < 3; ++r) {
            for (uint32_t k = 0; k < 3; ++k)
                EXPECT_EQ(FillOf(table, r, k), c.fills[r][k]) << "cell " << r << "," << k;
        }
    }

    // firstRow and bandRow: row 0 the header, row 1 band1H, row 2 band2H
    // (which has no fill, so wholeTbl's shows); the header's bold wins over
    // the runs' own "b" "0"; lastRow's top is a 4 pt double line.
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    setup->SetTheme(ThemeXML());
    Ref<KelmoObjectGroup> holder = KelmoObjectGroup::Create(nullptr, true);
    std::u16string id = u"<a:tableStyleId>{6E25E649-3F16-4E02-A733-19D2CDBF48F0}</a:tableStyleId>";
    KelmoTable* table = ReadTable(
        *setup, StyledTable(u"<a:tblPr firstRow=\"1\" bandRow=\"1\" lastRow=\"1\">" + id + u"</a:tblPr>"), holder);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(FillOf(table, 0, 0), kAccent1);
    // Neither value below is the exact band colour: the checks say that row 1 has a solid fill and
    // that it differs from the white of the whole table.
    uint32_t band = FillOf(table, 1, 0);
    EXPECT_NE(band, 0u);
    EXPECT_NE(band, kWhite);
    EXPECT_EQ(FillOf(table, 2, 0), kWhite);
    // Walks from the cell's rectangle through the embedded document to its section, paragraph and
    // first run. The casts are not checked, so the row's first cell must hold a text run. bold
    // starts as false to have a defined value even if GetBold writes none.
    auto boldOf = [&](uint32_t row) {
        RefPtr<KelmoDocumentObject> text = table->GetRow(row)->GetCell(0)->GetRectangle()->GetEmbeddedText(false);
        auto* document = DynamicCast<DocumentBase>(text->GetEmbeddedDocument());
        auto* section = DynamicCast<BaseChildObject1>(document->GetDocumentContent()->GetObject(0));
        auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(0));
        bool bold = false;
        DynamicCast<TextRun>(paragraph->GetObject(0))->GetCharacterStyle()->GetBold(&bold);
        return bold;
    };
    EXPECT_TRUE(boldOf(0));
    EXPECT_FALSE(boldOf(1));
    // The middle cell of the last row, away from the table's left and right edges.
    KelmoLineStyle* top = table->GetRow(2)->GetCell(1)->GetBorder(0);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->GetHasLine());
    // Compound type 1 is the double line.
    EXPECT_EQ(top->GetCompoundLineType(), 1);
    EXPECT_DOUBLE_EQ(top->GetThickness(), 4);

    // A second table naming the same style parses nothing again.
    uint32_t parses = setup->GetTableStyleParseCount();
    // Uses the same set-up object, because the parse count belongs to it; a new one would start
    // afresh. readFrames is still on from ReadTable, so this table really is read.
    Ref<KelmoObjectGroup> again = setup->Read(TableFrame(StyledTable(u"<a:tblPr>" + id + u"</a:tblPr>")));
    EXPECT_EQ(parses, 1u);
    EXPECT_EQ(setup->GetTableStyleParseCount(), parses);
}

TEST(DrawingMLTables, BuiltInStyleDocumentsParse)
{
    const char16_t* ids[] = { u"{93296810-A885-4BE3-A3E7-6D5BEEA58F35}", u"{72833802-FEF1-4C79-8D5D-14CF1EAF98D9}",
        u"{8EC20E35-A176-4012-BC5E-935CFFF8708E}", u"{6E25E649-3F16-4E02-A733-19D2CDBF48F0}" };
    // The document is fetched directly from the generator, with no theme or table involved, so a
    // failure here points at the style text itself.
    for (const char16_t* id : ids) {
        Ref<String> text = String::Create(id);
        SCOPED_TRACE(text->UTF8());
        // Has to stay referenced for the whole pass, as style below is a plain pointer into its
        // tree.
        RefPtr<XMLDocument> document = TableStyleGenerator::GetTableStyleDocument(text.get());
        ASSERT_TRUE(document && document->GetRootTag());
        XMLTag* style = document->GetRootTag()->GetSubTag(0);
        ASSERT_NE(style, nullptr);
        // The style in the document must carry the id it was asked for, which would catch two
        // entries swapped in the lookup.
        EXPECT_EQ(DrawingMLScope::Attr(style, u"styleId")->UTF8(), text->UTF8());
        // Every style has the whole-table part and the header row part.
        bool whole = false, first = false;
        // The flags accumulate over all the children, so the parts may come in any order. Names
        // are compared with their prefix here, which ties the built-in documents to "a".
        for (uint32_t i = 0; i < style->GetSubTagCount(); ++i) {
            whole = whole || style->GetSubTag(i)->NameView() == u"a:wholeTbl";
            first = first || style->GetSubTag(i)->NameView() == u"a:firstRow";
        }
        EXPECT_TRUE(whole && first);
    }
    // The last id above in lower case: the lookup is case-sensitive and gives no document for it.
    Ref<String> lower = String::Create(u"{6e25e649-3f16-4e02-a733-19d2cdbf48f0}");
    EXPECT_FALSE(TableStyleGenerator::GetTableStyleDocument(lower.get()));
}
