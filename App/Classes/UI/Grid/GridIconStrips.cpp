/*
 * Draws the icon sets for spreadsheet cells as horizontal image strips, one square per icon. A
 * table lists each set as shapes with a colour and a parameter, and a set's type number is its
 * place in that table, counted from 1. All three public methods go through the same bounds-checked
 * lookup, so an unknown type gives an empty name, a count of 0 or a null image. Building a strip
 * shifts the origin to each square in turn and draws one icon there; the lowest value ends up at
 * the right end. No image is kept, so each request draws the strip again.
 */
#include "App/Classes/UI/Grid/GridIconStrips.h"

#include "App/Classes/iPhone/DrawingHelpers.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <cmath>
#include <vector>

namespace kelmo {

namespace {

// What param means depends on the shape, and shapes without a note ignore it. A new shape needs a
// case in DrawIcon, which has no default branch.
enum class Shape {
    kArrow, // param: direction in degrees, 90 up, 0 right, -90 down
    kFlag,
    kCircle,
    kRimmedLight, // a traffic light in a black rim
    kDiamond,
    kTriangleUp,
    kTriangleDown,
    kDash,
    kCross, // param 1: in a circle
    kExclamation,
    kCheck,
    kBars, // param: filled bars of four
    kQuarters, // param: filled quarters of four
    kStar, // param: 0 empty, 1 half, 2 full
    kBoxes, // param: filled boxes of four
};

// param comes last and defaults to 0, so table rows for plain shapes can leave it out. For a
// cross, exclamation mark or check, leaving it out means no circle.
struct Icon {
    Shape shape;
    uint32_t color;
    int param = 0;
};

constexpr uint32_t kIconRed = 0xd62d20ff, kIconYellow = 0xf4c20dff, kIconGreen = 0x2e9e44ff, kIconGrey = 0x808080ff;
constexpr uint32_t kIconBlack = 0x202020ff, kIconPink = 0xf29494ff, kIconBlue = 0x3a6fc4ff, kIconGold = 0xf0b400ff;

// The number of icons is not stored apart: it is the size of the vector, which sets both the
// reported count and the strip's width.
struct StripSpec {
    const char* name;
    std::vector<Icon> icons; // index 0 first: the lowest value
};

// Built on the first call and kept for the life of the program, so pointers into it stay valid.
// Order is part of the contract: type 1 is the first entry and type 20 the last, and inserting an
// entry in the middle would renumber all those after it.
const std::vector<StripSpec>& Specs()
{
    static const std::vector<StripSpec> specs = {
        { "dir_arrow_color_3",
            { { Shape::kArrow, kIconRed, -90 }, { Shape::kArrow, kIconYellow, 0 },
                { Shape::kArrow, kIconGreen, 90 } } },
        { "dir_arrow_black_3",
            { { Shape::kArrow, kIconGrey, -90 }, { Shape::kArrow, kIconGrey, 0 }, { Shape::kArrow, kIconGrey, 90 } } },
        { "ind_flags", { { Shape::kFlag, kIconRed }, { Shape::kFlag, kIconYellow }, { Shape::kFlag, kIconGreen } } },
        { "shape_circles_3",
            { { Shape::kCircle, kIconRed }, { Shape::kCircle, kIconYellow }, { Shape::kCircle, kIconGreen } } },
        { "shape_stoplight",
            { { Shape::kRimmedLight, kIconRed }, { Shape::kRimmedLight, kIconYellow },
                { Shape::kRimmedLight, kIconGreen } } },
        { "shape_mix_3",
            { { Shape::kDiamond, kIconRed }, { Shape::kTriangleUp, kIconYellow }, { Shape::kCircle, kIconGreen } } },
        { "ind_circles",
            { { Shape::kCross, kIconRed, 1 }, { Shape::kExclamation, kIconYellow, 1 },
                { Shape::kCheck, kIconGreen, 1 } } },
        { "ind_icons",
            { { Shape::kCross, kIconRed }, { Shape::kExclamation, kIconYellow }, { Shape::kCheck, kIconGreen } } },
        { "dir_arrow_color_4",
            { { Shape::kArrow, kIconRed, -90 }, { Shape::kArrow, kIconYellow, -45 }, { Shape::kArrow, kIconYellow, 45 },
                { Shape::kArrow, kIconGreen, 90 } } },
        { "dir_arrow_black_4",
            { { Shape::kArrow, kIconGrey, -90 }, { Shape::kArrow, kIconGrey, -45 }, { Shape::kArrow, kIconGrey, 45 },
                { Shape::kArrow, kIconGrey, 90 } } },
        { "shape_circles_red",
            { { Shape::kCircle, kIconBlack }, { Shape::kCircle, kIconGrey }, { Shape::kCircle, kIconPink },
                { Shape::kCircle, kIconRed } } },
        { "rate_signal_4",
            { { Shape::kBars, kIconBlue, 1 }, { Shape::kBars, kIconBlue, 2 }, { Shape::kBars, kIconBlue, 3 },
                { Shape::kBars, kIconBlue, 4 } } },
        { "shape_circles_4",
            { { Shape::kCircle, kIconBlack }, { Shape::kCircle, kIconRed }, { Shape::kCircle, kIconYellow },
                { Shape::kCircle, kIconGreen } } },
        { "dir_arrow_color_5",
            { { Shape::kArrow, kIconRed, -90 }, { Shape::kArrow, kIconYellow, -45 }, { Shape::kArrow, kIconYellow, 0 },
                { Shape::kArrow, kIconYellow, 45 }, { Shape::kArrow, kIconGreen, 90 } } },
        { "dir_arrow_black_5",
            { { Shape::kArrow, kIconGrey, -90 }, { Shape::kArrow, kIconGrey, -45 }, { Shape::kArrow, kIconGrey, 0 },
                { Shape::kArrow, kIconGrey, 45 }, { Shape::kArrow, kIconGrey, 90 } } },
        { "rate_signal_5",
            { { Shape::kBars, kIconBlue, 0 }, { Shape::kBars, kIconBlue, 1 }, { Shape::kBars, kIconBlue, 2 },
                { Shape::kBars, kIconBlue, 3 }, { Shape::kBars, kIconBlue, 4 } } },
        { "rate_circle",
            { { Shape::kQuarters, kIconBlack, 0 }, { Shape::kQuarters, kIconBlack, 1 },
                { Shape::kQuarters, kIconBlack, 2 }, { Shape::kQuarters, kIconBlack, 3 },
                { Shape::kQuarters, kIconBlack, 4 } } },
        { "rate_star",
            { { Shape::kStar, kIconGold, 0 }, { Shape::kStar, kIconGold, 1 }, { Shape::kStar, kIconGold, 2 } } },
        { "dir_updown",
            { { Shape::kTriangleDown, kIconRed }, { Shape::kDash, kIconYellow }, { Shape::kTriangleUp, kIconGreen } } },
        { "rate_quadrant",
            { { Shape::kBoxes, kIconBlue, 0 }, { Shape::kBoxes, kIconBlue, 1 }, { Shape::kBoxes, kIconBlue, 2 },
                { Shape::kBoxes, kIconBlue, 3 }, { Shape::kBoxes, kIconBlue, 4 } } },
    };
    return specs;
}

// Fills a closed shape in the current fill colour and transform. The first point starts the path
// and the others add edges; closing joins the last to the first, so callers do not repeat it.
void Polygon(GraphicsContext& c, std::initializer_list<GraphicsPoint> points)
{
    c.BeginPath();
    bool first = true;
    for (const GraphicsPoint& p : points) {
        if (first)
            c.MoveTo(p.x, p.y);
        else
            c.LineTo(p.x, p.y);
        first = false;
    }
    c.ClosePath();
    c.FillPath();
}

// A five-pointed star centred at (m, m) in the square of side s.
void StarPath(GraphicsContext& c, double m, double s)
{
    // Only the path is made here. Filling is left to the caller, which lets the star be drawn once
    // in grey and again in gold under a clip.
    c.BeginPath();
    // Ten points, 36 degrees apart, alternate between tips at 0.45 of the side and notches at 0.2.
    // The first angle is -90 degrees, which points up as y grows downward: with s 100 and m 50 the
    // first tip is at (50, 5).
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? s * 0.2 : s * 0.45;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        if (i == 0)
            c.MoveTo(m + r * std::cos(angle), m + r * std::sin(angle));
        else
            c.LineTo(m + r * std::cos(angle), m + r * std::sin(angle));
    }
    c.ClosePath();
}

// One icon in the square (0, 0, s, s), y down.
void DrawIcon(GraphicsContext& c, const Icon& icon, double s)
{
    const GraphicsColor color = GraphicsColorFromCOLORREF(icon.color);
    const GraphicsColor white { 1, 1, 1, 1 };
    const GraphicsColor grey { 0.8, 0.8, 0.8, 1 };
    const double m = s / 2;
    // Both colours are set because some shapes are filled and others stroked; a case that needs
    // something else overrides them itself.
    c.SetFillColor(color);
    c.SetStrokeColor(color);
    switch (icon.shape) {
    case Shape::kArrow: {
        // The move and the turn apply to everything drawn later, so they are undone after the
        // arrow.
        c.SaveState();
        c.TranslateCTM(m, m);
        // The sign is flipped because y grows downward. With param 90 the turn is -90 degrees,
        // which carries the tip from (0.42 s, 0) to (0, -0.42 s), above the centre.
        c.RotateCTM(-icon.param * M_PI / 180);
        // The outline is an arrow pointing right, in coordinates around the origin, which is why
        // the origin was moved to the square's centre first.
        Polygon(c,
            { { s * 0.42, 0 }, { 0, -s * 0.38 }, { 0, -s * 0.16 }, { -s * 0.4, -s * 0.16 }, { -s * 0.4, s * 0.16 },
                { 0, s * 0.16 }, { 0, s * 0.38 } });
        c.RestoreState();
        break;
    }
    case Shape::kFlag:
        c.FillRect({ s * 0.22, s * 0.1, s * 0.08, s * 0.8 });
        Polygon(c, { { s * 0.3, s * 0.1 }, { s * 0.85, s * 0.3 }, { s * 0.3, s * 0.52 } });
        break;
    case Shape::kCircle:
        c.FillEllipse({ s * 0.1, s * 0.1, s * 0.8, s * 0.8 });
        break;
    case Shape::kRimmedLight:
        // The rim is a full dark disc with the smaller lamp painted over it, so the order matters.
        // What stays visible is a ring a tenth of the side wide.
        c.SetFillColor({ 0.1, 0.1, 0.1, 1 });
        c.FillEllipse({ s * 0.05, s * 0.05, s * 0.9, s * 0.9 });
        c.SetFillColor(color);
        c.FillEllipse({ s * 0.15, s * 0.15, s * 0.7, s * 0.7 });
        break;
    case Shape::kDiamond:
        Polygon(c, { { m, s * 0.08 }, { s * 0.92, m }, { m, s * 0.92 }, { s * 0.08, m } });
        break;
    case Shape::kTriangleUp:
        Polygon(c, { { m, s * 0.12 }, { s * 0.9, s * 0.85 }, { s * 0.1, s * 0.85 } });
        break;
    case Shape::kTriangleDown:
        Polygon(c, { { s * 0.1, s * 0.15 }, { s * 0.9, s * 0.15 }, { m, s * 0.88 } });
        break;
    case Shape::kDash:
        c.FillRect({ s * 0.15, s * 0.4, s * 0.7, s * 0.2 });
        break;
    case Shape::kCross:
    case Shape::kExclamation:
    case Shape::kCheck: {
        // With param 1 the icon's colour goes to a disc and the mark on it turns white. Otherwise
        // the mark itself has the icon's colour. Fill and stroke both change, because the
        // exclamation mark is filled while the cross and check are stroked.
        const bool rimmed = icon.param == 1;
        if (rimmed) {
            c.FillEllipse({ s * 0.05, s * 0.05, s * 0.9, s * 0.9 });
            c.SetFillColor(white);
            c.SetStrokeColor(white);
        }
        c.SetLineWidth(s * 0.14);
        c.SetLineCap(1);
        c.BeginPath();
        if (icon.shape == Shape::kCross) {
            c.MoveTo(s * 0.3, s * 0.3);
            c.LineTo(s * 0.7, s * 0.7);
            c.MoveTo(s * 0.7, s * 0.3);
            c.LineTo(s * 0.3, s * 0.7);
            c.StrokePath();
        } else if (icon.shape == Shape::kCheck) {
            c.MoveTo(s * 0.27, s * 0.52);
            c.LineTo(s * 0.44, s * 0.7);
            c.LineTo(s * 0.75, s * 0.3);
            c.StrokePath();
        } else {
            c.FillRect({ s * 0.43, s * 0.2, s * 0.14, s * 0.4 });
            c.FillEllipse({ s * 0.42, s * 0.66, s * 0.16, s * 0.16 });
        }
        break;
    }
    case Shape::kBars:
        for (int i = 0; i < 4; ++i) {
            // The first param bars are coloured and the rest grey, so 0 gives four grey bars and 4
            // gives none.
            c.SetFillColor(i < icon.param ? color : grey);
            // Heights rise from 0.25 to 0.76 of the side in steps of 0.17. Subtracting the height
            // from 0.9 puts every bar on the same base line.
            const double h = s * (0.25 + 0.17 * i);
            c.FillRect({ s * (0.1 + 0.21 * i), s * 0.9 - h, s * 0.16, h });
        }
        break;
    case Shape::kQuarters:
        // The ring is drawn for every level, so a level of 0 still shows as an empty circle.
        c.SetStrokeColor(color);
        c.SetLineWidth(s * 0.06);
        c.BeginPath();
        c.AddEllipticalArc(m, m, s * 0.4, s * 0.4, 0, 2 * M_PI);
        c.StrokePath();
        if (icon.param > 0) {
            c.BeginPath();
            c.MoveTo(m, m);
            // The wedge starts at the centre and at the top of the circle, and its last angle
            // argument grows by a quarter turn per level.
            c.AddEllipticalArc(m, m, s * 0.4, s * 0.4, -M_PI / 2, icon.param * M_PI / 2);
            c.ClosePath();
            c.FillPath();
        }
        break;
    case Shape::kStar: {
        c.SaveState();
        // The whole grey star goes down first. Level 0 stops there, level 1 leaves its right half
        // showing, and level 2 covers it with gold.
        c.SetFillColor(grey);
        StarPath(c, m, s);
        c.FillPath();
        c.RestoreState();
        if (icon.param > 0) {
            // Half a star: the gold clipped to its left half.
            c.SaveState();
            c.ClipToRect({ 0, 0, icon.param == 1 ? m : s, s });
            StarPath(c, m, s);
            c.FillPath();
            c.RestoreState();
        }
        break;
    }
    case Shape::kBoxes:
        for (int i = 0; i < 4; ++i) {
            c.SetFillColor(i < icon.param ? color : grey);
            // i % 2 picks the column and i / 2 the row, so boxes fill left to right, then
            // downward: a param of 3 leaves only the lower right one grey.
            c.FillRect({ s * (0.1 + 0.42 * (i % 2)), s * (0.1 + 0.42 * (i / 2)), s * 0.38, s * 0.38 });
        }
        break;
    }
}

// Turns a type, counted from 1, into a table entry. Zero, negative numbers and anything above the
// table's size give null, which every caller tests. The pointer refers to the static table and
// must not be freed.
const StripSpec* SpecOf(int32_t type)
{
    if (type < 1 || type > int32_t(Specs().size()))
        return nullptr;
    return &Specs()[size_t(type - 1)];
}

} // namespace

std::string GridIconStrips::nameForType(int32_t type)
{
    const StripSpec* spec = SpecOf(type);
    return spec ? spec->name : std::string();
}

int32_t GridIconStrips::iconCountForType(int32_t type)
{
    const StripSpec* spec = SpecOf(type);
    return spec ? int32_t(spec->icons.size()) : 0;
}

// Returns null for an unknown type or when the image context cannot be created, so callers must be
// ready for no image.
RefPtr<GraphicsImage> GridIconStrips::stripForType(int32_t type)
{
    const StripSpec* spec = SpecOf(type);
    if (!spec)
        return nullptr;
    const int count = int(spec->icons.size());
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(count * kIconSide, kIconSide);
    if (!context)
        return nullptr;
    // Index 0 is the rightmost square.
    for (int i = 0; i < count; ++i) {
        // Saved and restored around each icon, so every shift starts from the strip's own origin.
        // Without this the shifts would add up and colours set for one icon would carry into the
        // next.
        context->SaveState();
        // In a strip of 3, index 0 is shifted by two squares and index 2 by none. Code that cuts
        // an icon out of the strip has to use the same reversed order.
        context->TranslateCTM(double(count - 1 - i) * kIconSide, 0);
        DrawIcon(*context, spec->icons[size_t(i)], kIconSide);
        context->RestoreState();
    }
    return context->CreateSharedImage();
}

} // namespace kelmo
