// DrawingML tables: grid, rows, spans and merges, cell rectangles with
// text, anchors, own fills and borders, and hostile spans and grids.

#include "DrawingMLTestSupport.h"

#include "Engine/OfficeDocument/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/KelmoTable.h"
#include "Engine/OpenXMLReaderWriter/DrawingMLLimits.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// A frame at (1 in, 1 in) holding the table's children.
std::u16string TableFrame(const std::u16string& tableChildren)
{
    return u"<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"4\" name=\"T\"/><p:cNvGraphicFramePr/><p:nvPr/>"
           u"</p:nvGraphicFramePr><p:xfrm><a:off x=\"914400\" y=\"914400\"/><a:ext cx=\"2743200\" cy=\"914400\"/>"
           u"</p:xfrm><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/table\">"
           u"<a:tbl>"
        + tableChildren + u"</a:tbl></a:graphicData></a:graphic></p:graphicFrame>";
}

std::u16string TableCell(
    const std::u16string& attributes, const std::u16string& tcPr = u"", const std::u16string& text = u"x")
{
    return u"<a:tc " + attributes + u"><a:txBody><a:bodyPr/><a:p><a:r><a:t>" + text + u"</a:t></a:r></a:p></a:txBody>"
        + tcPr + u"</a:tc>";
}

constexpr const char16_t* kThreeColumns
    = u"<a:tblGrid><a:gridCol w=\"914400\"/><a:gridCol w=\"457200\"/><a:gridCol w=\"1371600\"/></a:tblGrid>";

KelmoTable* ReadTable(FragmentSetup& setup, const std::u16string& children, Ref<KelmoObjectGroup>& holder)
{
    setup.readFrames = true;
    holder = setup.Read(TableFrame(children));
    return DynamicCast<KelmoTable>(holder->GetObjectAtIndex(0));
}

struct Box {
    double x, y, w, h;
};

Box BoxOf(KelmoCell* cell)
{
    KelmoGraphicObjectBase* r = cell->GetRectangle();
    return { r->GetPositionX_(), r->GetPositionY_(), r->GetEndX_() - r->GetPositionX_(),
        r->GetEndY_() - r->GetPositionY_() };
}

} // namespace

TEST(DrawingMLTables, GridSpansAndMerges)
{
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    Ref<KelmoObjectGroup> holder = KelmoObjectGroup::Create(nullptr, true);
    KelmoTable* table = ReadTable(*setup,
        std::u16string(kThreeColumns) + u"<a:tr h=\"457200\">" + TableCell(u"gridSpan=\"2\"")
            + TableCell(u"hMerge=\"1\"") + TableCell(u"rowSpan=\"2\"") + u"</a:tr><a:tr h=\"228600\">" + TableCell(u"")
            + TableCell(u"") + TableCell(u"vMerge=\"1\"") + u"</a:tr>",
        holder);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetRowCount(), 2u);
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
        ASSERT_EQ(cell->GetRectangle() != nullptr, c.rectangle);
        if (!c.rectangle)
            continue;
        Box box = BoxOf(cell);
        EXPECT_NEAR(box.x, c.box.x, 1e-9);
        EXPECT_NEAR(box.y, c.box.y, 1e-9);
        EXPECT_NEAR(box.w, c.box.w, 1e-9);
        EXPECT_NEAR(box.h, c.box.h, 1e-9);
        RefPtr<KelmoDocumentObject> text = cell->GetRectangle()->GetEmbeddedText(false);
        EXPECT_TRUE(text && text->GetEmbeddedDocument());
    }
}

TEST(DrawingMLTables, CellAnchorsFillsAndBorders)
{
    struct Case {
        const char* what;
        std::u16string tcPr;
        int anchor;
        int fillType; // -1: no fill style
        uint32_t color;
        int top; // -1 unset, 0 no line, 1 line
    };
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
        KelmoTable* table = ReadTable(*setup,
            std::u16string(kThreeColumns) + u"<a:tr h=\"457200\">" + TableCell(u"", c.tcPr) + u"</a:tr>", holder);
        ASSERT_NE(table, nullptr);
        KelmoCell* cell = table->GetRow(0)->GetCell(0);
        KelmoGraphicObjectBase* rectangle = cell->GetRectangle();
        ASSERT_NE(rectangle, nullptr);
        EXPECT_EQ(rectangle->GetEmbeddedText(false)->GetTextAlignment(), c.anchor);
        KelmoFillStyle* fill = rectangle->GetFillStyle();
        EXPECT_EQ(fill ? fill->GetFillType() : -1, c.fillType);
        if (c.fillType == 1) {
            EXPECT_EQ(fill->GetColor_(), c.color);
        }
        KelmoLineStyle* top = cell->GetBorder(0);
        EXPECT_EQ(top ? int(top->GetHasLine()) : -1, c.top);
        if (c.top == 1) {
            EXPECT_EQ(top->GetColor_(), 0xFF0000FFu);
            EXPECT_DOUBLE_EQ(top->GetThickness(), 1);
        }
    }
}

TEST(DrawingMLTables, HostileSpansAndGrids)
{
    struct Case {
        const char* what;
        std::u16string children;
        uint32_t cells;
        double width; // of the first cell
    };
    const Case cases[] = {
        { "gridSpan 2^31 is clipped and runs past the grid: width 0",
            std::u16string(kThreeColumns) + u"<a:tr h=\"9144\">" + TableCell(u"gridSpan=\"2147483648\"") + u"</a:tr>",
            1, 0 },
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
        EXPECT_LE(cell->GetGridSpan(), DrawingMLLimits::kMaxTableSpan);
        EXPECT_LE(cell->GetRowSpan(), DrawingMLLimits::kMaxTableSpan);
        Box box = BoxOf(cell);
        EXPECT_NEAR(box.w, c.width, 1e-9);
        EXPECT_NEAR(box.h, 0.01, 1e-9);
    }
}
