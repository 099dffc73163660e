// Paragraph and cell borders, probed in the pixels they draw.

#include "App/Classes/PageLayout/BackgroundShadingHelper.h"
#include "App/PageDrawing/PageDrawingTestSupport.h"
#include "App/Classes/Borders/BordersDrawer.h"
#include "App/Classes/PageView/CoreTextPageView.h"
#include "Engine/Base/Drawing/KelmoColor.h"
#include "Engine/DocumentBase/BorderLineInfo.h"
#include "Engine/DocumentBase/DocumentTableBorderInfo.h"
#include "Engine/DocumentBase/DocumentTableProperties.h"
#include "Engine/DocumentBase/DocumentTableRowCellProperties.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/Document/Styles/DocumentShading.h"
#include "Engine/Document/Styles/DocumentTextFrameProperties.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

// Border style codes.
constexpr int32_t kSingle = 143, kDouble = 61, kDashed = 52, kDashDotStroked = 51, kWave = 181;

// Thickness in points (eighths in the model).
Ref<BorderLineInfo> Line(int32_t style, double points, double space = 0)
{
    Ref<BorderLineInfo> line = BorderLineInfo::Create(nullptr);
    line->SetStyle_(style);
    line->SetThickness(static_cast<uint32_t>(points * 8));
    line->SetSpace(static_cast<uint32_t>(space));
    return line;
}

struct Canvas {
    Ref<GraphicsContext> context = *GraphicsContext::CreateImageContext({ 100, 100 }, 2);
    Canvas() { context->Clear({ 1, 1, 1, 1 }); }
    bool Ink(double x, double y) const
    {
        const GraphicsPixel p = context->GetPixel(static_cast<int>(x * 2), static_cast<int>(y * 2));
        return p.red < 160;
    }
};

// A box drawer over (20, 20, 60, 60) with those sides.
BordersDrawer Box(const BorderLineInfo& top, const BorderLineInfo& side, const BorderLineInfo& bottom)
{
    BordersDrawer drawer;
    drawer.borderTop = Border::FromLineInfo(&top);
    drawer.borderLeft = drawer.borderRight = Border::FromLineInfo(&side);
    drawer.borderBottom = Border::FromLineInfo(&bottom);
    drawer.showTop = drawer.borderTop.hasBorder();
    drawer.showBottom = drawer.borderBottom.hasBorder();
    drawer.isLeftTopMerged = drawer.borderLeft.styleEquivalentToBorder(drawer.borderTop);
    drawer.isTopRightMerged = drawer.borderTop.styleEquivalentToBorder(drawer.borderRight);
    drawer.isRightBottomMerged = drawer.borderRight.styleEquivalentToBorder(drawer.borderBottom);
    drawer.isBottomLeftMerged = drawer.borderBottom.styleEquivalentToBorder(drawer.borderLeft);
    drawer.layoutWithinRect({ 20, 20, 60, 60 });
    return drawer;
}

TEST(BordersDrawer, BoxesJoinMatchingCornersAndDrawEachStyle)
{
    // One single line all round: every corner joined, each line reaching
    // the outer edge of the one it meets.
    Ref<BorderLineInfo> single = Line(kSingle, 2);
    BordersDrawer box = Box(*single, *single, *single);
    EXPECT_TRUE(box.isLeftTopMerged && box.isTopRightMerged && box.isRightBottomMerged && box.isBottomLeftMerged);
    Canvas a;
    box.drawBorderUsingContext(*a.context);
    EXPECT_TRUE(a.Ink(18.5, 18.5)) << "the top-left corner is closed";
    EXPECT_TRUE(a.Ink(81.5, 81.5)) << "the bottom-right corner is closed";
    EXPECT_TRUE(a.Ink(50, 19)) << "top";
    EXPECT_TRUE(a.Ink(19, 50)) << "left";
    EXPECT_FALSE(a.Ink(50, 50)) << "inside";
    EXPECT_FALSE(a.Ink(50, 16)) << "outside";

    // A double top over single sides: no corner joined, two top lines
    // across the full width including the sides.
    Ref<BorderLineInfo> twin = Line(kDouble, 1);
    BordersDrawer doubled = Box(*twin, *single, *single);
    EXPECT_FALSE(doubled.isLeftTopMerged);
    EXPECT_FALSE(doubled.isTopRightMerged);
    Canvas b;
    doubled.drawBorderUsingContext(*b.context);
    EXPECT_TRUE(b.Ink(50, 19.5)) << "inner top line";
    EXPECT_FALSE(b.Ink(50, 18.5)) << "the gap between the two";
    EXPECT_TRUE(b.Ink(50, 17.5)) << "outer top line";
    EXPECT_TRUE(b.Ink(18.25, 17.5)) << "the outer line spans over the left side";

    // A dashed bottom is dashed; dashDotStroked is not drawn at all.
    Ref<BorderLineInfo> dashed = Line(kDashed, 1);
    Ref<BorderLineInfo> none = Line(109, 1);
    BordersDrawer dashes = Box(*none, *none, *dashed);
    Canvas c;
    dashes.drawBorderUsingContext(*c.context);
    int inked = 0;
    for (double x = 30; x < 70; x += 0.5)
        inked += c.Ink(x, 80.5);
    EXPECT_GT(inked, 30);
    EXPECT_LT(inked, 70);
    Ref<BorderLineInfo> stroked = Line(kDashDotStroked, 2);
    BordersDrawer skipped = Box(*stroked, *stroked, *stroked);
    Canvas d;
    skipped.drawBorderUsingContext(*d.context);
    EXPECT_FALSE(d.Ink(50, 19));
    EXPECT_FALSE(d.Ink(19, 50));
}

TEST(BordersDrawer, ShadowedSidesCastBlackBarsJustOutsideTheBox)
{
    // 2-point single lines round (20, 20)-(80, 80), the right and bottom
    // shadowed: a bar 2 thick just outside each, the right one from the
    // box's top down to 83, the bottom one from the box's left to 84.
    Ref<BorderLineInfo> plain = Line(kSingle, 2);
    Ref<BorderLineInfo> shadowed = Line(kSingle, 2);
    shadowed->SetShadow_(true);
    ASSERT_TRUE(Border::FromLineInfo(shadowed.get()).shadow);
    struct Probe {
        double x, y;
        bool ink;
        const char* what;
    };
    const Probe probes[] = {
        { 83, 50, true, "right shadow" },
        { 83, 21, true, "right shadow from the box's top" },
        { 83, 19, false, "nothing above the box's top" },
        { 85, 50, false, "the right shadow is 2 thick" },
        { 50, 83, true, "bottom shadow" },
        { 21, 83, true, "bottom shadow from the box's left" },
        { 19, 83, false, "nothing left of the box" },
        { 50, 85, false, "the bottom shadow is 2 thick" },
        { 83.5, 83.5, true, "the corner between them" },
        { 81, 50, true, "the right line itself" },
    };
    Canvas canvas;
    Box(*plain, *shadowed, *shadowed).drawBorderUsingContext(*canvas.context);
    for (const Probe& p : probes)
        EXPECT_EQ(canvas.Ink(p.x, p.y), p.ink) << p.what;
    // Unshadowed sides cast nothing; a bottom that is not shown (the box
    // goes on into the next paragraph) casts no shadow either.
    Canvas bare;
    Box(*plain, *plain, *plain).drawBorderUsingContext(*bare.context);
    EXPECT_FALSE(bare.Ink(83, 50));
    EXPECT_FALSE(bare.Ink(50, 83));
    Canvas open;
    BordersDrawer goesOn = Box(*plain, *shadowed, *shadowed);
    goesOn.showBottom = false;
    goesOn.layoutWithinRect({ 20, 20, 60, 60 });
    goesOn.drawBorderUsingContext(*open.context);
    EXPECT_FALSE(open.Ink(50, 83));
    EXPECT_TRUE(open.Ink(83, 50));
}

TEST(BordersDrawer, WavesAndHostileSizesAndStyles)
{
    EXPECT_EQ(BordersDrawer::waveCurveCount(47, 1), 9u);
    EXPECT_EQ(BordersDrawer::waveCurveCount(47, 0), 0u) << "thickness 0 has no period";
    EXPECT_EQ(BordersDrawer::waveCurveCount(1e300, 1e-300), 10000u) << "capped";
    EXPECT_EQ(BordersDrawer::waveCurveCount(NAN, 1), 0u);
    Canvas a;
    BordersDrawer::drawLineWithContext(*a.context, { 0, 50 }, { 100, 50 }, 0, { 0, 0, 0, 1 }, 1);
    EXPECT_EQ(a.context->GetStateDepth(), 0u);
    // Sizes of a million points are cut; styles past 192 and negative
    // draw nothing.
    const Border huge = Border::FromLineInfo(Line(kSingle, 1e6, 1e6).get());
    EXPECT_LE(huge.lineThicknessAtIndex(0), Border::kMaxThickness);
    EXPECT_LE(huge.space, Border::kMaxSpace);
    EXPECT_FALSE(Border::FromLineInfo(Line(193, 1).get()).hasBorder());
    EXPECT_FALSE(Border::FromLineInfo(Line(-5, 1).get()).hasBorder());
    EXPECT_FALSE(Border::FromLineInfo(nullptr).hasBorder());
    EXPECT_EQ(Border::FromLineInfo(Line(kWave, 1).get()).lines.at(0).lineStyle, 1);
}

TEST(Border, PatternsGiveEachStyleItsLinesAndGaps)
{
    // Thicknesses and offsets from the text out, at the thickness given.
    const struct {
        const char* what;
        int32_t style;
        double thickness;
        std::vector<std::pair<double, double>> lines; // thickness, offset
        double total;
    } cases[] = {
        { "single", kSingle, 2, { { 2, 0 } }, 2 },
        { "double", kDouble, 0.5, { { 0.5, 0 }, { 0.5, 1 } }, 1.5 },
        { "triple", 177, 0.75, { { 0.75, 0 }, { 0.75, 1.5 }, { 0.75, 3 } }, 3.75 },
        { "doubleWave, no gap", 64, 1, { { 1, 0 }, { 1, 1 } }, 2 },
        { "thinThickSmallGap", 162, 3, { { 0.75, 0 }, { 3, 1.5 } }, 4.5 },
        { "thickThinSmallGap", 159, 3, { { 3, 0 }, { 0.75, 3.75 } }, 4.5 },
        { "thinThickMediumGap", 161, 2, { { 0.5, 0 }, { 2, 1 } }, 3 },
        { "thickThinMediumGap", 158, 2, { { 2, 0 }, { 0.5, 2.5 } }, 3 },
        { "thinThickLargeGap, fixed sizes", 160, 6, { { 0.75, 0 }, { 1.5, 1.75 } }, 3.25 },
        { "thickThinLargeGap, fixed sizes", 157, 6, { { 1.5, 0 }, { 0.75, 2.5 } }, 3.25 },
        { "thinThickThinSmallGap", 165, 2, { { 0.75, 0 }, { 2, 1.5 }, { 0.75, 4.25 } }, 5 },
        { "thinThickThinMediumGap", 164, 2, { { 0.5, 0 }, { 2, 1 }, { 0.5, 3.5 } }, 4 },
        { "thinThickThinLargeGap", 163, 2, { { 0.75, 0 }, { 1.5, 1.75 }, { 0.75, 4.25 } }, 5 },
        { "threeDEmboss, touching", 166, 1, { { 1.5, 0 }, { 1, 1.5 }, { 1.5, 2.5 } }, 4 },
        { "threeDEngrave", 167, 1, { { 1.5, 0 }, { 1, 1.5 }, { 1.5, 2.5 } }, 4 },
        { "thick: one line of twice its size, kept visible", 156, 2.25, { { 4.5, 0 } }, 4.5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Border border = Border::FromLineInfo(Line(c.style, c.thickness).get());
        ASSERT_EQ(border.lines.size(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_DOUBLE_EQ(border.lineThicknessAtIndex(i), c.lines[i].first) << i;
            EXPECT_DOUBLE_EQ(border.lineOffsetAtIndex(i), c.lines[i].second) << i;
        }
        EXPECT_DOUBLE_EQ(border.totalLinesThickness(), c.total);
        EXPECT_EQ(border.lineOffsetAtIndex(3), 0);
    }
    EXPECT_EQ(Border::FromLineInfo(Line(64, 1).get()).lines.at(1).lineStyle, 1) << "both waves wavy";
}

TEST(Border, RightAndBottomSidesMirrorTheirStyleAndJoinTheirMirror)
{
    // A right side of thin-thick, small gap draws thick-thin: its thick line
    // nearest the text.
    const Border right = Border::FromLineInfo(Line(162, 3).get(), true);
    EXPECT_EQ(right.style, 159);
    EXPECT_DOUBLE_EQ(right.lineThicknessAtIndex(0), 3);
    for (const auto& [style, mirror] : std::vector<std::pair<int32_t, int32_t>> {
             { 162, 159 }, { 161, 158 }, { 160, 157 }, { 167, 166 }, { kSingle, kSingle }, { kDouble, kDouble } }) {
        EXPECT_EQ(Border::styleComplementaryTo(style), mirror) << style;
        EXPECT_EQ(Border::styleComplementaryTo(mirror), style) << mirror;
    }
    const Border left = Border::FromLineInfo(Line(162, 3).get());
    EXPECT_TRUE(left.styleEquivalentToBorder(right));
    EXPECT_TRUE(right.styleEquivalentToBorder(left));
    EXPECT_FALSE(Border::FromLineInfo(Line(162, 2).get()).styleEquivalentToBorder(right)) << "another thickness";
    EXPECT_FALSE(Border::FromLineInfo(Line(kSingle, 1).get())
                     .styleEquivalentToBorder(Border::FromLineInfo(Line(kDouble, 1).get())));
    EXPECT_FALSE(Border().styleEquivalentToBorder(Border()));
}

TEST(Border, TheThreeDStylesDrawTheirFirstTwoLinesLighter)
{
    Ref<BorderLineInfo> info = Line(166, 1);
    Ref<KelmoColor> red = KelmoColor::Create();
    red->SetColor_(0xC00000FF);
    info->SetColor_(red.get());
    const Border emboss = Border::FromLineInfo(info.get());
    const GraphicsColor outer = emboss.lineColourAtIndex(2), middle = emboss.lineColourAtIndex(1),
                        inner = emboss.lineColourAtIndex(0);
    EXPECT_NEAR(outer.red, 0xC0 / 255.0, 1e-9);
    EXPECT_LT(inner.red, outer.red);
    EXPECT_LT(middle.red, inner.red);
    EXPECT_NEAR(middle.red / outer.red, 0.6, 0.02);
    EXPECT_NEAR(inner.red / outer.red, 0.85, 0.02);
    EXPECT_EQ(inner.alpha, 1);
    // Other styles keep the border's colour on every line.
    info->SetStyle_(kDouble);
    EXPECT_EQ(Border::FromLineInfo(info.get()).lineColourAtIndex(1).red, outer.red);
}

void SetCellBorder(TableCell1& cell, uint32_t side, RefPtr<BorderLineInfo> line)
{
    if (!cell.GetTableCellProperties())
        cell.SetTableCellProperties_(DocumentTableCellProperties::Create());
    DocumentTableCellProperties& properties = *cell.GetTableCellProperties();
    if (!properties.GetBorders())
        properties.SetBorders(DocumentTableCellBorderInfo::Create());
    properties.GetBorders()->SetLine(side, std::move(line));
}

TEST(TableCellBordersDrawer, ACellUnderABottomBorderDrawsNoTopAndShadingFillsBorderlessCells)
{
    Ref<Table1> table = Table1::Create();
    TableCell1* upper = table->NewRow_(testing::kEnd)->NewCell_(testing::kEnd);
    TableCell1* lower = table->NewRow_(testing::kEnd)->NewCell_(testing::kEnd);
    TableCell1* shaded = table->NewRow_(testing::kEnd)->NewCell_(testing::kEnd);
    SetCellBorder(*upper, DocumentTableBorderInfo::kBottom, Line(kSingle, 1));
    SetCellBorder(*lower, DocumentTableBorderInfo::kTop, Line(kSingle, 1));
    SetCellBorder(*lower, DocumentTableBorderInfo::kBottom, Line(kSingle, 1));
    EXPECT_TRUE(TableCellBordersDrawer::initWithTable(*table, 0, 0).showBottom);
    const TableCellBordersDrawer under = TableCellBordersDrawer::initWithTable(*table, 1, 0);
    EXPECT_TRUE(under.borderTop.hasBorder());
    EXPECT_FALSE(under.showTop);
    EXPECT_TRUE(under.showBottom);

    shaded->SetBackgroundShading_(DocumentShading::Create(0x000000FFu, 0x336699FFu, false, false, 0).get());
    struct Metrics final : TextUnitMetricsProtocol {
        double pixelsPerTextUnit() const override { return 1; }
    } metrics;
    Canvas canvas;
    TableCellBordersDrawer::drawShadingForTable(*table, 2, 0, { 10, 10, 50, 20 }, *canvas.context, metrics);
    const GraphicsPixel p = canvas.context->GetPixel(60, 40);
    EXPECT_EQ(p.red, 0x33);
    EXPECT_EQ(p.green, 0x66);
    EXPECT_EQ(p.blue, 0x99);
    EXPECT_EQ(canvas.context->GetPixel(150, 150).red, 255) << "outside the cell";
    // Clear over an automatic background shows nothing.
    EXPECT_FALSE(BackgroundShadingHelper::colorOfShading(DocumentShading::Create(0, 0, true, true, 0).get()));
}

// Cells are asked by their index in the row; their sides come from the
// grid columns they cover, so a cell after a wide one keeps its own lines
// and shading, and the wide one's right side meets it.
TEST(TableCellBordersDrawer, ACellAfterAWideOneKeepsItsOwnSidesAndShading)
{
    Ref<Table1> table = Table1::Create();
    TableRow1* row = table->NewRow_(testing::kEnd);
    TableCell1* wide = row->NewCell_(testing::kEnd);
    TableCell1* after = row->NewCell_(testing::kEnd);
    wide->SetColSpan_(2);
    row->SyncFirstCols();
    SetCellBorder(*after, DocumentTableBorderInfo::kLeft, Line(kDouble, 1));
    SetCellBorder(*after, DocumentTableBorderInfo::kTop, Line(kSingle, 2));
    after->SetBackgroundShading_(DocumentShading::Create(0x000000FFu, 0x336699FFu, false, false, 0).get());

    const TableCellBordersDrawer first = TableCellBordersDrawer::initWithTable(*table, 0, 0);
    EXPECT_FALSE(first.borderLeft.hasBorder());
    EXPECT_FALSE(first.borderTop.hasBorder());
    EXPECT_TRUE(first.borderRight.styleEquivalentToBorder(Border::FromLineInfo(Line(kDouble, 1).get(), true)));
    const TableCellBordersDrawer second = TableCellBordersDrawer::initWithTable(*table, 0, 1);
    EXPECT_TRUE(second.borderLeft.styleEquivalentToBorder(Border::FromLineInfo(Line(kDouble, 1).get())));
    EXPECT_TRUE(second.showTop);
    EXPECT_NEAR(second.borderTop.totalLinesThickness(), 2, 0.01);

    struct Metrics final : TextUnitMetricsProtocol {
        double pixelsPerTextUnit() const override { return 1; }
    } metrics;
    for (uint32_t index : { 0u, 1u }) {
        Canvas canvas;
        TableCellBordersDrawer::drawShadingForTable(*table, 0, index, { 10, 10, 50, 20 }, *canvas.context, metrics);
        EXPECT_EQ(canvas.Ink(30, 20), index == 1) << "cell " << index;
    }
}

// Cells merged down a column are one box: no line between its parts,
// though every part carries all four; a cell marked merged with nothing at
// its column above, and its neighbours, keep theirs.
TEST(TableCellBordersDrawer, CellsMergedDownAColumnDrawNoLineBetweenTheirParts)
{
    Ref<Table1> table = Table1::Create();
    std::vector<TableRow1*> rows;
    for (int r = 0; r < 3; ++r) {
        rows.push_back(table->NewRow_(testing::kEnd));
        for (int c = 0; c < 2; ++c) {
            TableCell1* cell = rows.back()->NewCell_(testing::kEnd);
            for (const uint32_t side : { DocumentTableBorderInfo::kTop, DocumentTableBorderInfo::kBottom,
                     DocumentTableBorderInfo::kLeft, DocumentTableBorderInfo::kRight })
                SetCellBorder(*cell, side, Line(kSingle, 1));
        }
        rows.back()->SyncFirstCols();
    }
    // Column 0: rows 0 to 2 one cell; column 1: row 0 marked merged (with
    // no row above), rows 1 and 2 apart.
    rows[1]->GetCellAt(0)->SetMergedWithCellAbove_(true);
    rows[2]->GetCellAt(0)->SetMergedWithCellAbove_(true);
    rows[0]->GetCellAt(1)->SetMergedWithCellAbove_(true);
    struct Case {
        uint32_t row, cell;
        bool top, bottom;
    };
    const Case cases[] = {
        { 0, 0, true, false },
        { 1, 0, false, false },
        { 2, 0, false, true },
        { 0, 1, true, true },
        { 1, 1, false, true }, // the row above draws the line as its bottom
        { 2, 1, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << c.row << " cell " << c.cell);
        const TableCellBordersDrawer drawer = TableCellBordersDrawer::initWithTable(*table, c.row, c.cell);
        EXPECT_EQ(drawer.showTop, c.top);
        EXPECT_EQ(drawer.showBottom, c.bottom);
        EXPECT_TRUE(drawer.borderLeft.hasBorder());
        EXPECT_TRUE(drawer.borderRight.hasBorder());
    }
}

// A paragraph boxed in single lines with a between border.
Paragraph1& Boxed(testing::LaidDoc& doc, Section1& section, double rightMargin = 0, double firstLine = 0)
{
    Paragraph1& paragraph = doc.Add(section, u"boxed words");
    ParagraphStyleBase* style = paragraph.GetOrCreateParagraphStyle();
    BorderInfo* borders = style->GetBorderInfoForWriting();
    for (const uint32_t side :
        { BorderInfoBase::kTop, BorderInfoBase::kBottom, BorderInfoBase::kLeft, BorderInfoBase::kRight })
        borders->SetLine(side, Line(kSingle, 1));
    borders->SetLine(BorderInfo::kBetween, Line(kDashed, 1));
    style->GetMarginInfoForWriting()->SetRightMargin_(rightMargin);
    style->GetMarginInfoForWriting()->SetLeftMargin_(0.5);
    style->SetFirstLineOffset_(firstLine);
    return paragraph;
}

TEST(BordersDrawer, JoinedParagraphsShareOneBoxWithBetweenLines)
{
    testing::LaidDoc doc;
    Section1& section = doc.AddSection();
    Paragraph1& first = Boxed(doc, section);
    Paragraph1& second = Boxed(doc, section);
    Paragraph1& third = Boxed(doc, section);
    doc.Add(section, u"plain");
    struct Case {
        const char* what;
        Paragraph1* paragraph;
        bool top, bottom, between;
    };
    const Case cases[] = {
        { "the first draws top, sides and a between line", &first, true, false, true },
        { "the second sides and a between line", &second, false, false, true },
        { "the third sides and the bottom", &third, false, true, false },
    };
    for (const Case& c : cases) {
        const BordersDrawer drawer = BordersDrawer::initWithParagraph(*c.paragraph);
        EXPECT_EQ(drawer.showTop, c.top) << c.what;
        EXPECT_EQ(drawer.showBottom, c.bottom) << c.what;
        EXPECT_EQ(drawer.showBottomBetween, c.between) << c.what;
        EXPECT_TRUE(drawer.borderLeft.hasBorder() && drawer.borderRight.hasBorder()) << c.what;
    }
    // A hanging first line on both still joins; 0.02 inch of right margin
    // does not.
    testing::LaidDoc other;
    Section1& s = other.AddSection();
    Paragraph1& hanging = Boxed(other, s, 0, -0.5);
    Paragraph1& hangingToo = Boxed(other, s, 0, -0.5);
    Paragraph1& narrower = Boxed(other, s, 0.02, -0.5);
    EXPECT_TRUE(BordersDrawer::sameBorderAndMarginsBetween(hanging, hangingToo));
    EXPECT_FALSE(BordersDrawer::sameBorderAndMarginsBetween(hangingToo, narrower));
    EXPECT_TRUE(BordersDrawer::initWithParagraph(hangingToo).showBottom);
}

TEST(BordersDrawer, AParagraphsShadingFillsItsIndentedBoxUnderItsBorders)
{
    struct Metrics final : TextUnitMetricsProtocol {
        double pixelsPerTextUnit() const override { return 1; }
    } metrics;
    testing::LaidDoc doc;
    Section1& section = doc.AddSection();
    Paragraph1& shadedOnly = doc.Add(section, u"shaded");
    auto* style = dynamic_cast<DocumentParagraphStyle*>(shadedOnly.GetOrCreateParagraphStyle());
    ASSERT_TRUE(style);
    style->SetBackgroundShading_(DocumentShading::Create(0x000000FFu, 0x336699FFu, false, false, 0));
    // Half an inch of left indent: the ground starts at 10 + 36.
    style->GetMarginInfoForWriting()->SetLeftMargin_(0.5);
    Canvas canvas;
    BordersDrawer::drawBordersAndShadingForParagraph(shadedOnly, { 10, 10, 80, 20 }, *canvas.context, metrics);
    EXPECT_EQ(canvas.context->GetPixel(120, 40).blue, 0x99) << "inside the indents";
    EXPECT_EQ(canvas.context->GetPixel(80, 40).red, 255) << "left of the indent";
    EXPECT_EQ(canvas.context->GetPixel(120, 70).red, 255) << "below the paragraph";

    // A first line hanging a quarter inch out takes the ground's left side
    // with it: 10 + 36 - 18.
    style->SetFirstLineOffset_(-0.25);
    Canvas hanging;
    BordersDrawer::drawBordersAndShadingForParagraph(shadedOnly, { 10, 10, 80, 20 }, *hanging.context, metrics);
    EXPECT_EQ(hanging.context->GetPixel(60, 40).blue, 0x99) << "under the hanging first line";
    EXPECT_EQ(hanging.context->GetPixel(52, 40).red, 255) << "left of the first line";

    // With a box, the ground fills it and the lines stand round it.
    Paragraph1& boxed = Boxed(doc, section);
    auto* boxedStyle = dynamic_cast<DocumentParagraphStyle*>(boxed.GetOrCreateParagraphStyle());
    ASSERT_TRUE(boxedStyle);
    boxedStyle->SetBackgroundShading_(DocumentShading::Create(0x000000FFu, 0xC0C0C0FFu, false, false, 0));
    Canvas box;
    BordersDrawer::drawBordersAndShadingForParagraph(boxed, { 10, 10, 80, 40 }, *box.context, metrics);
    EXPECT_EQ(box.context->GetPixel(120, 60).red, 0xC0) << "the ground";
    EXPECT_TRUE(box.Ink(45.5, 30)) << "the left line, outside the ground";
}

TEST(BordersDrawer, TheBoxsLeftSideStandsByItsTextsLeftmostEdge)
{
    // Half an inch of left indent and a first line offset by so much: a
    // hanging first line takes the box's left side out with it, no further
    // than the column's edge; an indented one leaves it at the indent.
    const struct {
        double firstLine; // inches
        double left; // points from the column's edge
    } cases[] = { { 0, 36 }, { -0.5, 0 }, { -0.25, 18 }, { 0.25, 36 }, { -1, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstLine);
        testing::LaidDoc doc;
        Section1& section = doc.AddSection();
        Paragraph1& boxed = Boxed(doc, section, 0, c.firstLine);
        Ref<DocumentInfo> info = doc.Layout();
        const std::vector<ParagraphFrame*> frames
            = DocumentLayoutHelper::paragraphFramesOfPage(*info->pageInfoForPage(0));
        ASSERT_EQ(frames.size(), 1u);
        const ParagraphFrame& frame = *frames[0];
        ASSERT_FALSE(frame.lines.empty());
        BordersDrawer drawer = BordersDrawer::initWithParagraph(boxed);
        drawer.layoutWithinRect(frame.rect);
        EXPECT_NEAR(drawer.borderingRect.x, frame.rect.x + c.left, 1e-6);
        // The first line starts where the box does, when it hangs.
        if (c.firstLine < 0 && c.firstLine >= -0.5) {
            EXPECT_NEAR(frame.lines[0].x, drawer.borderingRect.x, 0.01);
        }
    }
}

TEST(BordersDrawer, AFramedBoxsLinesTakeRoomAroundItsText)
{
    // Two boxed paragraphs sharing a frame on the page at (108, 216): the
    // top line (1 pt) stands above the first's text, the between line
    // (1 pt) between the two, and the room the flow keeps clear holds the
    // bottom line (1 pt) too.
    auto laid = [](bool boxed) {
        testing::LaidDoc doc;
        Section1& section = doc.AddSection();
        Ref<DocumentTextFrameProperties> frame = DocumentTextFrameProperties::Create();
        frame->SetHAnchor(DocumentTextFrameProperties::kAnchorPage);
        frame->SetVAnchor(DocumentTextFrameProperties::kAnchorPage);
        frame->SetX(1.5);
        frame->SetY(3);
        frame->SetHasWidth(true);
        frame->SetWidth(2);
        for (int i = 0; i < 2; ++i) {
            Paragraph1& paragraph = boxed ? Boxed(doc, section) : doc.Add(section, u"boxed words");
            auto* style = dynamic_cast<DocumentParagraphStyle*>(paragraph.GetOrCreateParagraphStyle());
            style->SetTextFrameProperties_(frame->Clone());
        }
        doc.Add(section, u"after");
        Ref<DocumentInfo> info = doc.Layout();
        std::vector<GraphicsRect> rects;
        for (const ParagraphFrame* placed : DocumentLayoutHelper::paragraphFramesOfPage(*info->pageInfoForPage(0)))
            if (placed->framed)
                rects.push_back(placed->rect), rects.push_back(placed->keepClear);
        return rects;
    };
    const std::vector<GraphicsRect> plain = laid(false), boxed = laid(true);
    ASSERT_EQ(plain.size(), 4u);
    ASSERT_EQ(boxed.size(), 4u);
    EXPECT_NEAR(plain[0].y, 216, 1e-6);
    EXPECT_NEAR(boxed[0].y, 217, 1e-6) << "under the top line";
    EXPECT_NEAR(boxed[2].y - boxed[0].y, plain[2].y - plain[0].y + 1, 1e-6) << "under the between line";
    EXPECT_NEAR(boxed[1].y, 216, 1e-6) << "the first's room starts at the top line";
    EXPECT_NEAR(boxed[3].y + boxed[3].height, boxed[2].y + boxed[2].height + 1, 1e-6) << "over the bottom line";
}

TEST(BordersDrawer, ABoxsLinesAndDistancesTakeRoomAboveAndBelowItsText)
{
    // The same four paragraphs, the second and third in one box (single
    // 1 pt, 4 pt from the text, a between line of 1 pt): the box's
    // paragraphs and the one after move down by what the lines take.
    auto laid = [](bool boxed) {
        testing::LaidDoc doc;
        Section1& section = doc.AddSection();
        doc.Add(section, u"before");
        for (int i = 0; i < 2; ++i) {
            Paragraph1& paragraph = doc.Add(section, u"inside");
            if (!boxed)
                continue;
            BorderInfo* borders = paragraph.GetOrCreateParagraphStyle()->GetBorderInfoForWriting();
            for (const uint32_t side :
                { BorderInfoBase::kTop, BorderInfoBase::kBottom, BorderInfoBase::kLeft, BorderInfoBase::kRight })
                borders->SetLine(side, Line(kSingle, 1, 4));
            borders->SetLine(BorderInfo::kBetween, Line(kSingle, 1, 4));
        }
        doc.Add(section, u"after");
        Ref<DocumentInfo> info = doc.Layout();
        std::vector<double> tops;
        for (const ParagraphFrame* frame : DocumentLayoutHelper::paragraphFramesOfPage(*info->pageInfoForPage(0)))
            tops.push_back(frame->rect.y);
        return tops;
    };
    const std::vector<double> plain = laid(false), boxed = laid(true);
    ASSERT_EQ(plain.size(), 4u);
    ASSERT_EQ(boxed.size(), 4u);
    EXPECT_NEAR(boxed[0] - plain[0], 0, 0.01) << "before the box";
    EXPECT_NEAR(boxed[1] - plain[1], 5, 0.01) << "under the top line";
    EXPECT_NEAR(boxed[2] - plain[2], 10, 0.01) << "under the between line";
    EXPECT_NEAR(boxed[3] - plain[3], 15, 0.01) << "under the bottom line";
}

TEST(BordersDrawer, UnderAMultipleSpacingABoxClosesUnderItsGlyphs)
{
    // A lone box, then a group of two, all under one line spacing, drawn by
    // the page view. Under a multiple the extra the spacing puts under the
    // last line lies below the box: its bottom line stands just under the
    // glyphs (baseline plus descent), the next paragraph where it was.
    // Exact heights are the lines' own: the box takes the whole line.
    // Inside a group the sides run on down to the next paragraph's top.
    const struct {
        const char* what;
        bool multiple;
        double value; // the multiple, or exact points
    } cases[] = { { "multiple 1.5", true, 1.5 }, { "exactly 30 pt", false, 30 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::LaidDoc doc;
        Section1& section = doc.AddSection();
        Paragraph1& lone = Boxed(doc, section);
        doc.Add(section, u"between");
        Paragraph1& first = Boxed(doc, section);
        Paragraph1& second = Boxed(doc, section);
        for (Paragraph1* paragraph : { &lone, &first, &second }) {
            LineSpacing* spacing = paragraph->GetOrCreateParagraphStyle()->GetLineSpacingForWriting();
            if (c.multiple)
                spacing->SetLineSpacingMultiplier_(c.value, 0);
            else
                spacing->SetLineSpacingPointSize_(c.value, true);
        }
        Ref<DocumentInfo> info = doc.Layout();
        CoreTextPageInfo& page = *info->pageInfoForPage(0);
        const std::vector<ParagraphFrame*> frames = DocumentLayoutHelper::paragraphFramesOfPage(page);
        ASSERT_EQ(frames.size(), 4u);
        Ref<GraphicsContext> context = *GraphicsContext::CreateImageContext({ 612, 792 }, 2);
        context->Clear({ 1, 1, 1, 1 });
        Ref<CoreTextPageView> view = CoreTextPageView::initWithScrollView(nullptr);
        view->setPageInfo(&page);
        view->drawPageInContext(*context);
        auto ink = [&](double x, double y) {
            return context->GetPixel(static_cast<int>(x * 2), static_cast<int>(y * 2)).red < 160;
        };
        // Right of the short text, inside the box.
        const double x = 400;
        const ParagraphFrame& box = *frames[0];
        ASSERT_FALSE(box.lines.empty());
        const double glyphs = box.lines.back().baseline + box.lines.back().descent;
        const double bottom = box.rect.MaxY();
        ASSERT_GT(bottom - glyphs, 3) << "the line's height leaves room under its glyphs";
        const double drawn = c.multiple ? glyphs : bottom;
        const double other = c.multiple ? bottom : glyphs;
        EXPECT_TRUE(ink(x, drawn + 0.5)) << "the bottom line";
        EXPECT_FALSE(ink(x, other + 0.5)) << "no line there";
        EXPECT_NEAR(frames[1]->rect.y, bottom + 1, 1e-6) << "the next paragraph keeps its place, under the line";
        // The group's left side from the first's top down through its room
        // under its glyphs, and on down the second to its glyphs' bottom.
        BordersDrawer drawer = BordersDrawer::initWithParagraph(first);
        drawer.layoutWithinRect(frames[2]->rect);
        const double side = drawer.borderingRect.x - 0.5;
        const ParagraphFrame& last = *frames[3];
        ASSERT_FALSE(last.lines.empty());
        for (double y = frames[2]->rect.y + 1; y < frames[2]->rect.MaxY() - 0.5; y += 0.5)
            ASSERT_TRUE(ink(side, y)) << "the first's side at " << y;
        for (double y = last.rect.y + 0.5; y < last.lines.back().baseline + last.lines.back().descent; y += 0.5)
            ASSERT_TRUE(ink(side, y)) << "the second's side at " << y;
    }
}

TEST(TableCellBordersDrawer, ATablesLinesAndSpacesTakeRoomAndOlderFilesOutdentIt)
{
    // "before" with 6 pt after; a table of two one-line rows, each cell's
    // paragraph with 6 pt after, 1 pt lines round every cell; "after".
    struct Laid {
        double tableX, textX, firstRowTop, secondRowTop, tableBottom, afterTop;
    };
    auto laid = [](bool outdented, double indent, int32_t alignment = 1) {
        testing::LaidDoc doc;
        doc.Content().SetTablesOutdentedByCellMargin_(outdented);
        Section1& section = doc.AddSection();
        doc.Add(section, u"before").GetOrCreateParagraphStyle()->GetMarginInfoForWriting()->SetBottomMargin_(6.0 / 72);
        Ref<Table1> table = Table1::Create();
        for (int r = 0; r < 2; ++r) {
            TableCell1* cell = table->NewRow_(testing::kEnd)->NewCell_(testing::kEnd);
            doc.Add(*cell, u"cell").GetOrCreateParagraphStyle()->GetMarginInfoForWriting()->SetBottomMargin_(6.0 / 72);
            for (const uint32_t side : { DocumentTableBorderInfo::kTop, DocumentTableBorderInfo::kBottom,
                     DocumentTableBorderInfo::kLeft, DocumentTableBorderInfo::kRight })
                SetCellBorder(*cell, side, Line(kSingle, 1));
        }
        if (indent != 0 || alignment != 1) {
            Ref<DocumentTableProperties> properties = DocumentTableProperties::Create(table.get());
            properties->SetHorzPositionOffsetFrom(alignment);
            properties->SetHorzPositionOffset(indent);
            table->SetTableProperties_(properties.get());
        }
        section.AddObject_(table, testing::kEnd);
        doc.Add(section, u"after");
        Ref<DocumentInfo> info = doc.Layout();
        CoreTextPageInfo& page = *info->pageInfoForPage(0);
        const ColumnInfo& column = *page.columnInfos().at(0);
        Laid out {};
        for (const Ref<ColumnFrame>& frame : column.columnFrames()) {
            if (frame->kind() == ColumnFrame::Kind::Table) {
                auto& tableFrame = static_cast<TableFrame&>(*frame);
                EXPECT_EQ(tableFrame.rows().size(), 2u);
                out.tableX = tableFrame.rect.x;
                out.tableBottom = tableFrame.rect.MaxY();
                if (tableFrame.rows().size() == 2) {
                    out.firstRowTop = tableFrame.rows()[0]->cells().at(0)->columnInfo()->rect.y;
                    out.textX = tableFrame.rows()[0]->cells().at(0)->columnInfo()->rect.x;
                    out.secondRowTop = tableFrame.rows()[1]->cells().at(0)->columnInfo()->rect.y;
                }
            } else if (frame->kind() == ColumnFrame::Kind::Paragraph && out.tableBottom > 0) {
                out.afterTop = frame->rect.y;
            }
        }
        return out;
    };
    const Laid plain = laid(false, 0);
    // The lines sit between the rows: 1 pt above each row's text and below
    // the last row's; each cell ends after its paragraph's 6 pt; the table
    // stands below "before"'s 6 pt (18 pt lines, the page's text at 72).
    EXPECT_NEAR(plain.tableX, 72, 0.01);
    EXPECT_NEAR(plain.firstRowTop, 72 + 18 + 6 + 1, 0.01);
    EXPECT_NEAR(plain.secondRowTop - plain.firstRowTop, 18 + 6 + 1, 0.01);
    EXPECT_NEAR(plain.tableBottom - plain.secondRowTop, 18 + 6 + 1, 0.01);
    EXPECT_NEAR(plain.afterTop, plain.tableBottom, 0.01);
    EXPECT_GT(plain.textX, 72);
    // Older files stand the edge a cell margin before the indent, so that
    // the cells' text lines up with the paragraphs'; the indent moves both.
    const Laid outdented = laid(true, 0), indented = laid(true, 0.5);
    EXPECT_LT(outdented.tableX, 72);
    EXPECT_NEAR(outdented.textX, 72, 0.01);
    EXPECT_NEAR(indented.textX, 72 + 36, 0.01);
    EXPECT_NEAR(laid(false, 0.5).tableX, 72 + 36, 0.01);
    // Centred and right-aligned tables stand where their width puts them,
    // with no outdent (the grid is as wide as the column here: measured
    // against a table given a narrower grid).
    const Laid centred = laid(true, 0, 3), right = laid(true, 0, 2);
    EXPECT_NEAR(centred.tableX, 72, 0.01);
    EXPECT_NEAR(right.tableX, 72, 0.01);
}

TEST(TableCellBordersDrawer, ANarrowTableCentresAndAlignsRight)
{
    auto x = [](int32_t alignment) {
        testing::LaidDoc doc;
        doc.Content().SetTablesOutdentedByCellMargin_(true);
        Section1& section = doc.AddSection();
        Ref<Table1> table = Table1::Create();
        doc.Add(*table->NewRow_(testing::kEnd)->NewCell_(testing::kEnd), u"cell");
        table->SetColumnWidth_(0, 2880);
        Ref<DocumentTableProperties> properties = DocumentTableProperties::Create(table.get());
        properties->SetHorzPositionOffsetFrom(alignment);
        table->SetTableProperties_(properties.get());
        section.AddObject_(table, testing::kEnd);
        Ref<DocumentInfo> info = doc.Layout();
        const ColumnInfo& column = *info->pageInfoForPage(0)->columnInfos().at(0);
        for (const Ref<ColumnFrame>& frame : column.columnFrames())
            if (frame->kind() == ColumnFrame::Kind::Table)
                return frame->rect.x;
        return -1.0;
    };
    // A 2-inch grid in a 6.5-inch column from 72.
    EXPECT_NEAR(x(3), 72 + (468 - 144) / 2.0, 0.01);
    EXPECT_NEAR(x(2), 72 + 468 - 144, 0.01);
}

} // namespace
} // namespace kelmo
