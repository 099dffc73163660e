// The plain shapes of tables (grouped backgrounds with their rounded
// first and last rows, the selection fill, separators, the delete
// controls, chevrons, checkmarks and detail buttons) written as SVG from
// the cells' own geometry and rendered by rsvg-convert, against our render
// of the same trees, by the graphics layer's edge-pixel rule, at scales 1
// and 2.

#include "Graphics/RasterCompare.h"
#include "Platform/UI/UIControl.h"
#include "Platform/UI/UIPopoverController.h"
#include "Platform/UI/UITableView.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace kelmo {
namespace {

using namespace RasterCompare;

// Formats a number for SVG with six significant digits, so 12.3456789 becomes 12.3457. Magnitudes
// below 1e-12 are written as plain 0, which keeps rounding residue such as -1e-17, and negative
// zero, out of the markup.
std::string N(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", std::fabs(v) < 1e-12 ? 0.0 : v);
    return buf;
}

std::string Hex(const GraphicsColor& c)
{
    // Channels are expected within 0 to 1: each is scaled by 255 and rounded to the nearest step,
    // so 0.78, 0.78, 0.8 gives #c7c7cc. A value above 1 would print three digits and break the
    // colour. Alpha is not written here.
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", int(std::lround(c.red * 255)), int(std::lround(c.green * 255)),
        int(std::lround(c.blue * 255)));
    return buf;
}

std::string Fill(const GraphicsColor& c)
{
    // The hex form has no alpha, so it travels in fill-opacity; a translucent fill then blends
    // over whatever was written before it.
    return "fill='" + Hex(c) + "' fill-opacity='" + N(c.alpha) + "'";
}

std::string Rect(const GraphicsRect& r, const GraphicsColor& c)
{
    return "<rect x='" + N(r.x) + "' y='" + N(r.y) + "' width='" + N(r.width) + "' height='" + N(r.height) + "' "
        + Fill(c) + "/>";
}

// A rect with its top corners, bottom corners, both or neither rounded.
std::string Group(const GraphicsRect& r, double radius, bool top, bool bottom, const GraphicsColor& c)
{
    // A square corner has radius 0, which drops its arc and lets the straight edges meet. With a
    // 100 by 44 rect at the origin, radius 10 and only the top rounded, the path is M10,0 H90
    // A10,10 0 0 1 100,10 V44 H0 V10 A10,10 0 0 1 10,0 Z. The outline runs clockwise, so each arc
    // uses sweep flag 1 to bulge outwards.
    const double rt = top ? radius : 0, rb = bottom ? radius : 0;
    std::string d = "M" + N(r.x + rt) + "," + N(r.y) + " H" + N(r.MaxX() - rt);
    if (rt > 0)
        d += " A" + N(rt) + "," + N(rt) + " 0 0 1 " + N(r.MaxX()) + "," + N(r.y + rt);
    d += " V" + N(r.MaxY() - rb);
    if (rb > 0)
        d += " A" + N(rb) + "," + N(rb) + " 0 0 1 " + N(r.MaxX() - rb) + "," + N(r.MaxY());
    d += " H" + N(r.x + rb);
    if (rb > 0)
        d += " A" + N(rb) + "," + N(rb) + " 0 0 1 " + N(r.x) + "," + N(r.MaxY() - rb);
    d += " V" + N(r.y + rt);
    if (rt > 0)
        d += " A" + N(rt) + "," + N(rt) + " 0 0 1 " + N(r.x + rt) + "," + N(r.y);
    return "<path d='" + d + " Z' " + Fill(c) + "/>";
}

// Strokes an open line centred on the points with round ends and joins, so ink reaches half the
// width past each point. Only the hex colour is written, so the colour passed in has to be opaque.
std::string Polyline(std::initializer_list<GraphicsPoint> points, double width, const GraphicsColor& c)
{
    std::string p;
    for (GraphicsPoint pt : points)
        p += N(pt.x) + "," + N(pt.y) + " ";
    return "<polyline points='" + p + "' fill='none' stroke='" + Hex(c) + "' stroke-width='" + N(width)
        + "' stroke-linecap='round' stroke-linejoin='round'/>";
}

struct Source : UITableViewDataSource, UITableViewDelegate {
    // Entry s is the row count of section s, so the vector's size is the section count. Fill it
    // before the table reloads.
    std::vector<long> rows;
    long numberOfSectionsInTableView(UITableView&) override { return long(rows.size()); }
    long numberOfRowsInSection(UITableView&, long s) override { return rows[size_t(s)]; }
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView&, UIIndexPath p) override
    {
        Ref<UITableViewCell> cell = UITableViewCell::Create(UITableViewCellStyle::kValue1);
        // Rows 0 to 4 cast five different values, so a section of five rows goes through them all;
        // a sixth row would start again at 0.
        cell->setAccessoryType(UITableViewCellAccessoryType(p.row % 5));
        return cell;
    }
    UITableViewCellEditingStyle editingStyleForRowAtIndexPath(UITableView&, UIIndexPath p) override
    {
        // Even rows offer a delete control and odd rows none, so one editing table shows both
        // layouts.
        return p.row % 2 ? UITableViewCellEditingStyle::kNone : UITableViewCellEditingStyle::kDelete;
    }
};

// Each visible cell is asked for its geometry, which is turned into SVG in the order the table
// paints it. Positions therefore come from the cells themselves, and the comparison is about how
// the shapes are rasterised.
TEST(UITablesSVG, PlainShapesMatchLibrsvg)
{
    if (!HasProgram("rsvg-convert"))
        GTEST_SKIP() << "rsvg-convert is not installed (Debian package librsvg2-bin)";
    UITestHarness harness;
    Source groupedSource, plainSource;
    // The section sizes cover the corner cases: five rows have a first, middle and last row, one
    // row is first and last at once, and two rows have no middle.
    groupedSource.rows = { 5, 1, 2 };
    plainSource.rows = { 4 };
    Ref<UITableView> grouped = UITableView::Create({ 0, 0, 375, 460 }, UITableViewStyle::kGrouped);
    // The plain table starts where the grouped one ends, and 460 + 207 = 667 fills the height of
    // the SVG canvas.
    Ref<UITableView> plain = UITableView::Create({ 0, 460, 375, 207 }, UITableViewStyle::kPlain);
    for (auto [table, source] :
        { std::pair { grouped.get(), &groupedSource }, std::pair { plain.get(), &plainSource } }) {
        // The source must be in place before reloadData, which builds the rows from it.
        table->setDataSource(source);
        table->setTableDelegate(source);
        harness.window().addSubview(*table);
        table->reloadData();
    }
    // Selection gives the loop below a cell with a visible selection fill; editing on the plain
    // table brings out the delete controls.
    grouped->selectRowAtIndexPath(UIIndexPath { 0, 2 }, false, UITableViewScrollPosition::kNone);
    plain->setEditing(true, false);
    // One pass of the run loop without moving time, so pending work is done before any geometry is
    // read.
    harness.advance(0);

    // SVG paints in document order, so the grounds go first and each cell adds its parts from back
    // to front.
    std::string body = "<rect width='375' height='667' fill='#ffffff'/>";
    body += Rect({ 0, 0, 375, 460 }, UITableView::groupedBackgroundColor());
    for (UITableView* table : { grouped.get(), plain.get() }) {
        for (UIIndexPath p : table->indexPathsForVisibleRows()) {
            UITableViewCell& cell = *table->cellForRowAtIndexPath(p);
            // Cell geometry is local to the cell. Converting to a null view gives window
            // coordinates, which are the units of the SVG's viewBox.
            auto W = [&](const GraphicsRect& r) { return cell.convertRectToView(r, nullptr); };
            auto WP = [&](double x, double y) { return cell.convertPointToView({ x, y }, nullptr); };
            const bool isGrouped = table->style() == UITableViewStyle::kGrouped;
            const long rows = table->numberOfRowsInSection(p.section);
            // The only row of a section is both top and bottom and gets four round corners; plain
            // rows get none.
            const bool top = isGrouped && p.row == 0, bottom = isGrouped && p.row == rows - 1;
            body += Group(
                W(cell.backgroundRect()), UITableViewCell::kGroupedCornerRadius, top, bottom, UIControlColors::kWhite);
            // The fill reuses the outline of the white box, so a selected first or last row keeps
            // its rounded corners.
            if (cell.selectionFill().alpha > 0)
                body += Group(
                    W(cell.backgroundRect()), UITableViewCell::kGroupedCornerRadius, top, bottom, cell.selectionFill());
            if (!cell.separatorRect().IsEmpty())
                body += Rect(W(cell.separatorRect()), UITableViewCell::separatorColor());
            const GraphicsRect control = cell.deleteControlRect();
            if (!control.IsEmpty()) {
                const GraphicsRect c = W(control);
                body += "<ellipse cx='" + N(c.x + c.width / 2) + "' cy='" + N(c.y + c.height / 2) + "' rx='"
                    + N(c.width / 2) + "' ry='" + N(c.height / 2) + "' " + Fill(UITableViewCell::deleteColor()) + "/>";
                // The bar is inset 5 points at each side and 2 points high about the centre: a 22
                // by 22 control at the origin gives {5, 10, 12, 2}.
                body += Rect({ c.x + 5, c.y + c.height / 2 - 1, c.width - 10, 2 }, UIControlColors::kWhite);
            }
            const GraphicsRect a = cell.accessoryRect();
            const double cy = cell.bounds().height / 2;
            const GraphicsColor chevronGrey { 0.78, 0.78, 0.8, 1 };
            // The tip lies 3 points right of x. Callers pass the accessory's right edge less 4, so
            // the tip is 1 point inside it and the 2-point stroke just reaches the edge.
            auto chevron = [&](double x) {
                body += Polyline({ WP(x - 3.5, cy - 6.5), WP(x + 3, cy), WP(x - 3.5, cy + 6.5) }, 2, chevronGrey);
            };
            auto detail = [&](double x) {
                const GraphicsPoint centre = WP(x + UITableViewCell::kDetailButtonSide / 2, cy);
                // Half the 1.5-point stroke lies outside the radius, so the ring's outer edge is
                // exactly half the button's side. A side of 22 gives r = 10.25 and an outer edge
                // at 11.
                const double r = (UITableViewCell::kDetailButtonSide - 1.5) / 2;
                body += "<circle cx='" + N(centre.x) + "' cy='" + N(centre.y) + "' r='" + N(r)
                    + "' fill='none' stroke='" + Hex(UIControlColors::kTint) + "' stroke-width='1.5'/>";
                // The dot spans 6 to 3.5 points above the centre and the stem runs from 2 above to
                // 6 below, so the whole mark is 12 points high and centred.
                body += "<circle cx='" + N(centre.x) + "' cy='" + N(centre.y - 4.75) + "' r='1.25' "
                    + Fill(UIControlColors::kTint) + "/>";
                body += Rect({ centre.x - 1, centre.y - 2, 2, 8 }, UIControlColors::kTint);
            };
            switch (cell.accessoryType()) {
            case UITableViewCellAccessoryType::kNone:
                break;
            case UITableViewCellAccessoryType::kDisclosureIndicator:
                chevron(a.MaxX() - 4);
                break;
            case UITableViewCellAccessoryType::kCheckmark:
                body += Polyline(
                    { WP(a.x + 3, cy), WP(a.x + 8, cy + 5), WP(a.x + 17, cy - 6) }, 2, UIControlColors::kTint);
                break;
            case UITableViewCellAccessoryType::kDetailButton:
                detail(a.x);
                break;
            case UITableViewCellAccessoryType::kDetailDisclosureButton:
                // Both shapes share one accessory rect: the button starts at its left edge and the
                // chevron hangs from its right edge.
                detail(a.x);
                chevron(a.MaxX() - 4);
                break;
            }
        }
    }
    // Width and height equal the viewBox, so one SVG unit is one point and the -z option alone
    // sets the scale.
    const std::string svg
        = "<svg xmlns='http://www.w3.org/2000/svg' width='375' height='667' viewBox='0 0 375 667'>" + body + "</svg>";
    const std::filesystem::path dir = std::filesystem::path(KELMO_BINARY_DIR) / "ui-tables";
    std::filesystem::create_directories(dir);
    const std::string svgPath = (dir / "tables-shapes.svg").string();
    // The temporary stream closes at the end of this statement, so the file is complete before
    // rsvg-convert opens it.
    std::ofstream(svgPath) << svg;
    for (int scale : { 1, 2 }) {
        SCOPED_TRACE(scale);
        const std::string base = (dir / ("tables-shapes@" + std::to_string(scale) + "x")).string();
        // Without the reference picture there is nothing to compare, so a failed conversion ends
        // the test here.
        ASSERT_TRUE(
            RunQuietly("rsvg-convert -z " + std::to_string(scale) + " -o '" + base + "-rsvg.png' '" + svgPath + "'"));
        RefPtr<GraphicsContext> ours = harness.render(scale);
        ASSERT_TRUE(ours);
        ASSERT_TRUE(ours->WritePNG(base + ".png"));
        const Counts counts = Compare(FromContext(*ours), ReadPNG(base + "-rsvg.png"), base + "-diff.png");
        // No pixel may break the strict rule; the diff picture named in the message shows where
        // one did.
        EXPECT_EQ(counts.strict, 0) << "see " << base << "-diff.png";
    }
}

// A popover per arrow: the rounded box and its arrow from the popover's
// own geometry, over a plain window.
TEST(UITablesSVG, PopoverBoxesAndArrowsMatchLibrsvg)
{
    if (!HasProgram("rsvg-convert"))
        GTEST_SKIP() << "rsvg-convert is not installed (Debian package librsvg2-bin)";
    UITestHarness harness;
    // A mid-grey ground, #8c99a6, makes the edges of the white boxes and arrows visible to the
    // comparison.
    const GraphicsColor ground { 0.55, 0.6, 0.65, 1 };
    harness.window().setBackgroundColor(ground);
    // Each anchor lies near the window edge its arrow points to, which leaves room for the box on
    // the other side. An arrow pointing up, for example, has its anchor at y = 30 and its box
    // below.
    const struct {
        GraphicsRect anchor;
        unsigned arrow;
    } cases[] = { { { 40, 30, 40, 30 }, kUIPopoverArrowDirectionUp },
        { { 300, 620, 40, 30 }, kUIPopoverArrowDirectionDown }, { { 10, 300, 30, 40 }, kUIPopoverArrowDirectionLeft },
        { { 335, 400, 30, 40 }, kUIPopoverArrowDirectionRight } };
    // Holds a reference to every popover so that all four stay up until both scales are rendered.
    std::vector<Ref<UIPopoverController>> popovers;
    std::string body = Rect({ 0, 0, 375, 667 }, ground);
    for (const auto& c : cases) {
        Ref<UIViewController> content = UIViewController::Create();
        Ref<UIPopoverController> popover = UIPopoverController::Create(content);
        popover->setPopoverContentSize({ 150, 110 });
        ASSERT_TRUE(popover->presentPopoverFromRect(c.anchor, harness.window(), c.arrow, false));
        // The base points below are chosen from the requested direction, so the popover must
        // really have used it.
        ASSERT_EQ(popover->popoverArrowDirection(), c.arrow);
        const GraphicsRect b = popover->boxFrame();
        const GraphicsPoint t = popover->arrowTip();
        const double half = UIPopoverController::kArrowBase / 2;
        body += Group(b, UIPopoverController::kCornerRadius, true, true, UIControlColors::kWhite);
        // The two ends of the arrow's base. They lie half a point inside the box, so triangle and
        // box overlap and no antialiased seam of the ground shows between them.
        GraphicsPoint p1, p2;
        switch (c.arrow) {
        case kUIPopoverArrowDirectionUp:
            p1 = { t.x - half, b.y + 0.5 };
            p2 = { t.x + half, b.y + 0.5 };
            break;
        case kUIPopoverArrowDirectionDown:
            p1 = { t.x - half, b.MaxY() - 0.5 };
            p2 = { t.x + half, b.MaxY() - 0.5 };
            break;
        case kUIPopoverArrowDirectionLeft:
            p1 = { b.x + 0.5, t.y - half };
            p2 = { b.x + 0.5, t.y + half };
            break;
        // The one direction left is right, where the base lies on the box's right edge.
        default:
            p1 = { b.MaxX() - 0.5, t.y - half };
            p2 = { b.MaxX() - 0.5, t.y + half };
            break;
        }
        body += "<path d='M" + N(p1.x) + "," + N(p1.y) + " L" + N(t.x) + "," + N(t.y) + " L" + N(p2.x) + "," + N(p2.y)
            + " Z' " + Fill(UIControlColors::kWhite) + "/>";
        popovers.push_back(popover);
    }
    harness.advance(0);
    const std::string svg
        = "<svg xmlns='http://www.w3.org/2000/svg' width='375' height='667' viewBox='0 0 375 667'>" + body + "</svg>";
    const std::filesystem::path dir = std::filesystem::path(KELMO_BINARY_DIR) / "ui-tables";
    std::filesystem::create_directories(dir);
    const std::string svgPath = (dir / "popover-shapes.svg").string();
    std::ofstream(svgPath) << svg;
    for (int scale : { 1, 2 }) {
        SCOPED_TRACE(scale);
        const std::string base = (dir / ("popover-shapes@" + std::to_string(scale) + "x")).string();
        ASSERT_TRUE(
            RunQuietly("rsvg-convert -z " + std::to_string(scale) + " -o '" + base + "-rsvg.png' '" + svgPath + "'"));
        RefPtr<GraphicsContext> ours = harness.render(scale);
        ASSERT_TRUE(ours);
        ASSERT_TRUE(ours->WritePNG(base + ".png"));
        const Counts counts = Compare(FromContext(*ours), ReadPNG(base + "-rsvg.png"), base + "-diff.png");
        EXPECT_EQ(counts.strict, 0) << "see " << base << "-diff.png";
    }
    // The popovers are dismissed while the harness and its window still exist.
    for (Ref<UIPopoverController>& popover : popovers)
        popover->dismissPopoverAnimated(false);
}

} // namespace
} // namespace kelmo
