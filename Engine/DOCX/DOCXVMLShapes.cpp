/*
 * Writes Word's VML drawing markup into an XML tree: a pict tag holding a shape type and a shape
 * that refers to it, or a plain oval or rect. Two tables drive it, one with complete literal
 * values and one that names a preset geometry whose path is worked out here. For the second,
 * PresetFormulaWriter turns the preset's guides into VML formulas, while PathWriter yields fixed
 * coordinates when a row has no adjust values or no formula form can be made. AddShape runs the
 * whole sequence: it draws numbers for the ids, calls AddShapeType, adds the shape and lets
 * SetXMLShapeTag give it position and size.
 */
#include "Engine/DOCX/DOCXVMLShapes.h"

#include "Engine/DOCX/DOCXHelper.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/Drawing/KelmoPathPoint.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinition.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinitionsHelper.h"
#include "Engine/OfficeDocument/Presets/PresetShapePathsProvider.h"
#include "Platform/Foundation/Array.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelmo {

namespace vmlshapes {

using Attr = std::pair<std::u16string_view, std::u16string_view>;

// One shape type: the skeleton's values in the order they are written.
struct Definition {
    // AddShape gets the kind from its caller and the lookups compare against it. A kind belongs in
    // one table only: AddShapeType tries this one first, so a row for the same kind in the derived
    // table would not be reached.
    int kind;
    int spt;
    std::u16string_view adj; // empty: none
    // True adds a stroke child with a miter join style.
    bool stroke;
    // Entry n is what the path, the handles and later entries call "@n", so inserting or removing
    // one shifts the references to those after it.
    std::vector<std::u16string_view> formulas;
    std::u16string_view path; // empty: derived from the preset
    std::vector<Attr> pathAttributes;
    std::vector<std::vector<Attr>> handles;
    // Adds the o:oned and filled attributes and the lock tag to the type.
    bool connector = false;
};

// Decimal text without grouping. The 24 bytes hold the longest int64_t, which takes 20 characters
// with its sign, so the conversion can't run out of room and its error code needs no check.
std::u16string Number(int64_t value)
{
    char buffer[24];
    std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminator, so the end comes from result.ptr; the range constructor
    // widens each char.
    return std::u16string(buffer, result.ptr);
}

// With an adjust value of 5400 in the 21600 square, @0 is 5400, @1 and @2 are 16200 and @3 is
// about 1582. The row for kind 13 reads @0 and @1 in its path, so the order has to stay as it is.
const std::vector<std::u16string_view> kHexagonFormulas = { u"val #0", u"sum width 0 #0", u"sum height 0 #0",
    u"prod @0 2929 10000", u"sum width 0 @3", u"sum height 0 @3" };

const std::vector<Attr> kLinePath = { { u"arrowok", u"t" }, { u"fillok", u"f" }, { u"o:connecttype", u"none" } };

// The kinds whose every value is fixed.
const std::vector<Definition>& FixedDefinitions()
{
    // Built on the first call and kept for the rest of the program, which is why lookups may hand
    // out pointers into it. The references can be followed by hand. In the row for kind 7, an
    // adjust value of 10800 makes @0 10800, @1 5400 and @2 16200, so the connection points
    // "@1,10800" and "@2,10800" are the midpoints of the two slanted sides; the handle moves #0
    // and they follow.
    static const std::vector<Definition> definitions = {
        { 3, 32, {}, false, {}, u"m,l21600,21600e", kLinePath, {}, true },
        { 4, 34, u"10800", true, { u"val #0" }, u"m,l@0,0@0,21600,21600,21600e", kLinePath,
            { { { u"position", u"#0,center" } } }, true },
        { 5, 38, {}, false, { u"mid #0 0", u"val #0", u"mid #0 21600" },
            u"m,c@0,0@1,5400@1,10800@1,16200@2,21600,21600,21600e", kLinePath, { { { u"position", u"#0,center" } } },
            true },
        { 7, 5, u"10800", true, { u"val #0", u"prod #0 1 2", u"sum @1 10800 0" }, u"m@0,l,21600r21600,xe",
            { { u"gradientshapeok", u"t" }, { u"o:connecttype", u"custom" },
                { u"o:connectlocs", u"@0,0;@1,10800;0,21600;10800,21600;21600,21600;@2,10800" },
                { u"textboxrect",
                    u"0,10800,10800,18000;5400,10800,16200,18000;10800,10800,21600,18000;0,7200,7200,21600;7200,"
                    u"7200,14400,21600;14400,7200,21600,21600" } },
            { { { u"position", u"#0,topLeft" }, { u"xrange", u"0,21600" } } } },
        { 11, 4, {}, true, {}, u"m10800,l,10800,10800,21600,21600,10800xe",
            { { u"gradientshapeok", u"t" }, { u"o:connecttype", u"rect" },
                { u"textboxrect", u"5400,5400,16200,16200" } },
            {} },
        { 12, 56, {}, true, {}, u"m10800,l,8259,4200,21600r13200,l21600,8259xe",
            { { u"gradientshapeok", u"t" }, { u"o:connecttype", u"custom" },
                { u"o:connectlocs", u"10800,0;0,8259;4200,21600;10800,21600;17400,21600;21600,8259" },
                { u"textboxrect", u"4200,5077,17400,21600" } },
            {} },
        { 13, 9, u"5400", true, kHexagonFormulas, u"m@0,l,10800@0,21600@1,21600,21600,10800@1,xe",
            { { u"gradientshapeok", u"t" }, { u"o:connecttype", u"rect" },
                { u"textboxrect", u"1800,1800,19800,19800;3600,3600,18000,18000;6300,6300,15300,15300" } },
            { { { u"position", u"#0,topLeft" }, { u"xrange", u"0,10800" } } } },
        { 14, 10, u"6326", true,
            { u"val #0", u"sum width 0 #0", u"sum height 0 #0", u"prod @0 2929 10000", u"sum width 0 @3",
                u"sum height 0 @3", u"val width", u"val height", u"prod width 1 2", u"prod height 1 2" },
            u"m@0,l0@0,0@2@0,21600@1,21600,21600@2,21600@0@1,xe",
            { { u"gradientshapeok", u"t" }, { u"limo", u"10800,10800" }, { u"o:connecttype", u"custom" },
                { u"o:connectlocs", u"@8,0;0,@9;@8,@7;@6,@9" },
                { u"textboxrect", u"0,0,21600,21600;2700,2700,18900,18900;5400,5400,16200,16200" } },
            { { { u"position", u"#0,topLeft" }, { u"switch", u"" }, { u"xrange", u"0,10800" } } } },
        { 9, 7, u"5400", true,
            { u"val #0", u"sum width 0 #0", u"prod #0 1 2", u"sum width 0 @2", u"mid #0 width", u"mid @1 0",
                u"prod height width #0", u"prod @6 1 2", u"sum height 0 @7", u"prod width 1 2", u"sum #0 0 @9",
                u"if @10 @8 0", u"if @10 @7 height" },
            u"m@0,l,21600@1,21600,21600,xe",
            { { u"gradientshapeok", u"t" }, { u"o:connecttype", u"custom" },
                { u"o:connectlocs", u"@4,0;10800,@11;@3,10800;@5,21600;10800,@12;@2,10800" },
                { u"textboxrect", u"1800,1800,19800,19800;8100,8100,13500,13500;10800,10800,10800,10800" } },
            { { { u"position", u"#0,topLeft" }, { u"xrange", u"0,21600" } } } },
        { 16, 13, u"16200,5400", true,
            { u"val #0", u"val #1", u"sum height 0 #1", u"sum 10800 0 #1", u"sum width 0 #0", u"prod @4 @3 10800",
                u"sum width 0 @5" },
            u"m@0,l@0@1,0@1,0@2@0@2@0,21600,21600,10800xe",
            { { u"o:connecttype", u"custom" }, { u"o:connectlocs", u"@0,0;0,10800;@0,21600;21600,10800" },
                { u"o:connectangles", u"270,180,90,0" }, { u"textboxrect", u"0,@1,@6,@2" } },
            { { { u"position", u"#0,#1" }, { u"xrange", u"0,21600" }, { u"yrange", u"0,10800" } } } },
        { 21, 55, u"16200", true, { u"val #0", u"sum 21600 0 @0", u"prod #0 1 2" },
            u"m@0,l,0@1,10800,,21600@0,21600,21600,10800xe",
            { { u"o:connecttype", u"custom" }, { u"o:connectlocs", u"@2,0;@1,10800;@2,21600;21600,10800" },
                { u"o:connectangles", u"270,180,90,0" },
                { u"textboxrect", u"0,0,10800,21600;0,0,16200,21600;0,0,21600,21600" } },
            { { { u"position", u"#0,topLeft" }, { u"xrange", u"0,21600" } } } },
        { 22, 77, u"7200,5400,3600,8100", true,
            { u"val #0", u"val #1", u"val #2", u"val #3", u"sum 21600 0 #1", u"sum 21600 0 #3", u"sum #0 21600 0",
                u"prod @6 1 2" },
            u"m@0,l@0@3@2@3@2@1,,10800@2@4@2@5@0@5@0,21600,21600,21600,21600,xe",
            { { u"o:connecttype", u"custom" }, { u"o:connectlocs", u"@7,0;0,10800;@7,21600;21600,10800" },
                { u"o:connectangles", u"270,180,90,0" }, { u"textboxrect", u"@0,0,21600,21600" } },
            { { { u"position", u"#0,topLeft" }, { u"xrange", u"@2,21600" } },
                { { u"position", u"topLeft,#1" }, { u"yrange", u"0,@3" } },
                { { u"position", u"#2,#3" }, { u"xrange", u"0,@0" }, { u"yrange", u"@1,10800" } } } },
        { 26, 73, {}, true, {},
            u"m8472,l,3890,7602,8382,5022,9705r7200,4192l10012,14915r11588,6685l14767,12877r1810,-870l11050,6797r1810,"
            u"-717xe",
            { { u"o:connecttype", u"custom" },
                { u"o:connectlocs", u"8472,0;0,3890;5022,9705;10012,14915;21600,21600;16577,12007;12860,6080" },
                { u"o:connectangles", u"270,270,180,180,90,0,0" }, { u"textboxrect", u"8757,7437,13917,14277" } },
            {} },
        { 35, 101, {}, true, {},
            u"m15662,14285l21600,8310r-2970,qy9250,,,8485l,21600r6110,l6110,8310qy8907,5842l9725,5842qx12520,"
            u"8310l9725,8310xe",
            { { u"o:connecttype", u"custom" },
                { u"o:connectlocs", u"9250,0;3055,21600;9725,8310;15662,14285;21600,8310" },
                { u"o:connectangles", u"270,90,90,90,0" }, { u"textboxrect", u"0,8310,6110,21600" } },
            {} },
        { 36, 110, {}, true, {}, u"m10800,l,10800,10800,21600,21600,10800xe",
            { { u"gradientshapeok", u"t" }, { u"o:connecttype", u"rect" },
                { u"textboxrect", u"5400,5400,16200,16200" } },
            {} },
        { 37, 112, {}, true, {}, u"m,l,21600r21600,l21600,xem2610,nfl2610,21600em18990,nfl18990,21600e",
            { { u"o:extrusionok", u"f" }, { u"gradientshapeok", u"t" }, { u"o:connecttype", u"rect" },
                { u"textboxrect", u"2610,0,18990,21600" } },
            {} },
    };
    return definitions;
}

// The kinds whose geometry comes from the preset of their shape type: the
// shape type number, the adjust values, the stroke flag and the names of
// their "v:path" attributes.
struct Derived {
    int kind;
    int spt;
    // Besides being the adj text used when no formula form is available, this works as a switch:
    // WritesPresetFormulas is true only for rows where it isn't empty.
    std::u16string_view adj;
    bool stroke;
    // Names without values. AddShapeType takes the values from the preset's formula form if it has
    // them, otherwise from DerivedPathValue. A name left out here isn't written even if the form
    // has a value for it.
    std::vector<std::u16string_view> pathNames;
};

const std::vector<std::u16string_view> kArrowPath
    = { u"o:connecttype", u"o:connectlocs", u"o:connectangles", u"textboxrect" };

const std::vector<Derived>& DerivedDefinitions()
{
    static const std::vector<Derived> definitions = {
        { 17, 68, u"5400,5400", true, kArrowPath },
        { 18, 69, u"4320,5400", true, kArrowPath },
        { 19, 103, u"12960,19440,7200", true,
            { u"o:extrusionok", u"o:connecttype", u"o:connectlocs", u"o:connectangles", u"textboxrect" } },
        { 20, 102, u"12960,19440,14400", true,
            { u"o:extrusionok", u"o:connecttype", u"o:connectlocs", u"o:connectangles", u"textboxrect" } },
        { 23, 94, u"16200,5400", true, kArrowPath },
        { 24, 79, u"7200,5400,3600,8100", true, kArrowPath },
        { 25, 63, u"1350,25920", true, { u"o:connecttype", u"o:connectlocs", u"textboxrect" } },
        { 27, 183, u"5400", true, { u"o:connecttype", u"textboxrect" } },
        { 28, 23, u"5400", false, { u"o:connecttype", u"o:connectlocs", u"textboxrect" } },
        { 29, 11, u"5400", true, { u"gradientshapeok", u"limo", u"o:connecttype", u"o:connectlocs", u"textboxrect" } },
        { 30, 66, u"5400,5400", true, kArrowPath },
        { 31, 67, u"16200,5400", true, kArrowPath },
        { 32, 70, u"5400,4320", true, kArrowPath },
        { 33, 91, u"15126,2912", true, kArrowPath },
        { 34, 93, u"16200,5400", true, kArrowPath },
        { 38, 114, {}, true, { u"o:connecttype", u"o:connectlocs", u"textboxrect" } },
        { 39, 115, {}, true, { u"o:extrusionok", u"o:connecttype", u"o:connectlocs", u"textboxrect" } },
        { 40, 117, {}, true, { u"gradientshapeok", u"o:connecttype", u"textboxrect" } },
        { 41, 118, {}, true, { u"gradientshapeok", u"o:connecttype", u"o:connectlocs", u"textboxrect" } },
        { 42, 122, {}, true, { u"o:connecttype", u"o:connectlocs", u"textboxrect" } },
        { 43, 132, {}, false,
            { u"o:extrusionok", u"gradientshapeok", u"o:connecttype", u"o:connectlocs", u"o:connectangles",
                u"textboxrect" } },
        { 44, 134, {}, true, { u"o:connecttype", u"textboxrect" } },
        { 45, 135, {}, true, { u"gradientshapeok", u"o:connecttype", u"textboxrect" } },
        { 46, 111, {}, true, { u"gradientshapeok", u"o:connecttype", u"o:connectlocs", u"textboxrect" } },
        { 47, 121, {}, true, { u"gradientshapeok", u"o:connecttype", u"textboxrect" } },
        { 48, 130, {}, true, { u"gradientshapeok", u"o:connecttype", u"o:connectlocs", u"textboxrect" } },
        { 49, 131, {}, true, { u"o:connecttype", u"textboxrect" } },
        { 50, 109, {}, true, { u"gradientshapeok", u"o:connecttype" } },
        { 51, 177, {}, true, { u"gradientshapeok", u"o:connecttype", u"textboxrect" } },
    };
    return definitions;
}

// Linear search, since the rows aren't in order of kind. The pointer refers into the static table
// and must not be freed; null means there is no such row.
const Definition* FindFixed(int kind)
{
    for (const Definition& definition : FixedDefinitions()) {
        if (definition.kind == kind)
            return &definition;
    }
    return nullptr;
}

const Derived* FindDerived(int kind)
{
    for (const Derived& definition : DerivedDefinitions()) {
        if (definition.kind == kind)
            return &definition;
    }
    return nullptr;
}

// VML path text ------------------------------------------------------------------------

struct PathWriter {
    std::u16string text;
    // Current point as a fraction of the shape's box, not yet scaled or rounded, so arcs and
    // curves start from exact positions and rounding doesn't add up along the path.
    double x = 0, y = 0;
    // Letter of the command now in force; 0 makes the next command write its letter again. Code
    // that appends to text directly has to reset it.
    char16_t last = 0;

    // Scales a fraction of the box to the 21600 square: 0.25 becomes 5400. Points outside the box
    // are kept. The limit of 1e9 keeps the cast defined, and NaN or infinity becomes 0.
    static int64_t Coordinate(double unit)
    {
        double value = std::round(unit * 21600);
        return static_cast<int64_t>(std::isfinite(value) ? std::clamp(value, -1e9, 1e9) : 0);
    }
    // A VML command letter holds for as many coordinate groups as follow it, so a repeated command
    // needs just a comma. Line(0.5, 0) and then Line(1, 1) give "l10800,0,21600,21600".
    void Command(char16_t command)
    {
        if (command != last)
            text += command;
        else
            text += u',';
        last = command;
    }
    void Points(std::initializer_list<double> values)
    {
        bool first = true;
        for (double value : values) {
            if (!first)
                text += u',';
            text += Number(Coordinate(value));
            first = false;
        }
    }
    void Move(double px, double py)
    {
        Command(u'm');
        Points({ px, py });
        x = px, y = py;
    }
    void Line(double px, double py)
    {
        Command(u'l');
        Points({ px, py });
        x = px, y = py;
    }
    // The control points are written, but only the end point becomes the current point, from which
    // a following curve or arc starts.
    void Cubic(double x1, double y1, double x2, double y2, double x3, double y3)
    {
        Command(u'c');
        Points({ x1, y1, x2, y2, x3, y3 });
        x = x3, y = y3;
    }
    // A DrawingML arc from the current point, as cubic curves of at most a
    // quarter turn each.
    void Arc(double wR, double hR, double startAngle, double swingAngle)
    {
        // DrawingML gives arc angles as directions seen from the centre, while the curve is
        // computed with the ellipse's own parameter. For wR 2, hR 1 and 45 degrees this returns
        // about 63.4 degrees, whose point (0.894, 0.894) does lie in the 45 degree direction. With
        // equal radii the angle is unchanged apart from whole turns.
        auto parametric = [&](double angle) { return std::atan2(wR * std::sin(angle), hR * std::cos(angle)); };
        double t0 = parametric(startAngle);
        double t1 = parametric(startAngle + swingAngle);
        constexpr double kTurn = 2 * std::numbers::pi;
        // atan2 returns values from -pi to pi, so the end can land on the wrong side of the start.
        // From 90 degrees by 180, t0 is 90 and t1 comes back as -90; adding one turn makes it 270,
        // a sweep of 180. Negative swings are treated the same way in the other direction.
        if (swingAngle > 0)
            while (t1 <= t0)
                t1 += kTurn;
        if (swingAngle < 0)
            while (t1 >= t0)
                t1 -= kTurn;
        // A full turn ends where it starts, so rounding would decide whether the loops above leave
        // a whole turn or almost nothing. The end is therefore set outright; larger swings are cut
        // to one turn as well.
        if (std::fabs(swingAngle) >= kTurn - 1e-9)
            t1 = t0 + (swingAngle > 0 ? kTurn : -kTurn);
        // The current point is the start of the arc, so the centre is found by stepping back from
        // it along the radii.
        double cx = x - wR * std::cos(t0), cy = y - hR * std::sin(t0);
        // A sweep of 200 degrees gives three segments of about 67 each. A zero swing still gives
        // one, a curve that stays on the current point, which also keeps the division below from
        // having a zero divisor.
        int segments = std::clamp(static_cast<int>(std::ceil(std::fabs(t1 - t0) / (std::numbers::pi / 2))), 1, 8);
        double step = (t1 - t0) / segments;
        // Length of the control arms as a share of the radius, about 0.5523 for a quarter turn. It
        // takes the sign of step, so the arms point the right way on backward arcs too.
        double k = 4.0 / 3.0 * std::tan(step / 4);
        for (int i = 0; i < segments; ++i) {
            double a = t0 + step * i, b = a + step;
            double ax = cx + wR * std::cos(a), ay = cy + hR * std::sin(a);
            double bx = cx + wR * std::cos(b), by = cy + hR * std::sin(b);
            // Both control points lie on tangents of the ellipse: forward from the start at a,
            // back from the end at b. This makes neighbouring segments join without a corner.
            Cubic(ax - k * wR * std::sin(a), ay + k * hR * std::cos(a), bx + k * wR * std::sin(b),
                by - k * hR * std::cos(b), bx, by);
        }
    }
};

// The preset's paths at its default adjust values in the 21600 square.
std::u16string DerivedPath(int spt)
{
    // Null means there is no preset name for this number; a plain box is returned then, so the
    // type still gets a path.
    String* preset = DOCXHelper::PrstFromShapeType(spt);
    if (!preset)
        return u"m,l21600,r,21600l,21600xe";
    // Asked for in a box of 1 by 1, because PathWriter scales fractions by 21600.
    Ref<MutableArray> paths = PresetShapePathsProvider::GetShapePathsForAdjustors(preset, nullptr, 1, 1);
    PathWriter writer;
    for (uint32_t i = 0; i < paths->Count(); ++i) {
        auto* path = DynamicCast<KelmoPath>(paths->ObjectAt(i));
        if (!path)
            continue;
        writer.last = 0;
        bool started = false;
        for (uint32_t k = 0; k < path->GetPathPointCount(); ++k) {
            KelmoPathPoint* point = path->GetPathPoint(k);
            if (!point)
                continue;
            // A VML path has to begin with a move, so a preset path that opens with something else
            // gets one to the origin.
            if (!started && point->type != KelmoPathPoint::kMoveTo)
                writer.Move(0, 0);
            started = true;
            switch (point->type) {
            case KelmoPathPoint::kMoveTo:
                writer.Move(point->x1, point->y1);
                // The flags nf and ns follow the coordinates of the move. last is cleared after
                // them because the comma that continues a command would no longer follow a
                // coordinate.
                if (path->GetFillType() == KelmoPath::kFillNone) {
                    writer.text += u"nf";
                    writer.last = 0;
                }
                if (!path->IsBorder()) {
                    writer.text += u"ns";
                    writer.last = 0;
                }
                break;
            case KelmoPathPoint::kLineTo:
                writer.Line(point->x1, point->y1);
                break;
            case KelmoPathPoint::kCubicBezTo:
                writer.Cubic(point->x1, point->y1, point->x2, point->y2, point->x3, point->y3);
                break;
            case KelmoPathPoint::kQuadBezTo: {
                // A quadratic curve equals a cubic whose control points lie two thirds of the way
                // from each end to the single control point. With x going from 0 through 0.3 to
                // 0.6, they come out at 0.2 and 0.4.
                double x0 = writer.x, y0 = writer.y;
                writer.Cubic(x0 + 2.0 / 3 * (point->x1 - x0), y0 + 2.0 / 3 * (point->y1 - y0),
                    point->x2 + 2.0 / 3 * (point->x1 - point->x2), point->y2 + 2.0 / 3 * (point->y1 - point->y2),
                    point->x2, point->y2);
                break;
            }
            case KelmoPathPoint::kArcTo:
                // Arc passes these angles to std::sin and std::cos, so they have to be in radians,
                // unlike the 60,000ths of a degree that PresetFormulaWriter reads.
                writer.Arc(point->wR, point->hR, point->stAng, point->swAng);
                break;
            case KelmoPathPoint::kClose:
                // The close takes no coordinates, so whatever comes next needs its own letter.
                writer.text += u'x';
                writer.last = 0;
                break;
            default:
                break;
            }
        }
        writer.text += u'e';
        writer.last = 0;
    }
    // Each KelmoPath adds at least its "e", so the text is empty only when the array held none.
    if (writer.text.empty())
        return u"m,l21600,r,21600l,21600xe";
    return writer.text;
}

// Preset geometry as VML formulas ----------------------------------------------------

// A preset's guides, written as VML formulas over its adjust values ("#0"
// the first) in the 21600 square: w, h and ss are 21600 there, angles go
// from 60,000ths of a degree to 65,536ths.
class PresetFormulaWriter {
public:
    // Keeps a reference, so the form has to outlive the writer. It should come in empty, because
    // references are numbered by the current length of its lists.
    explicit PresetFormulaWriter(DOCXVMLShapes::PresetForm& form) : m_form(form) { }

    // The order of the steps matters: adjust values and guides have to be named before paths,
    // handles and sites refer to them, since a name not yet known is not found later either. Each
    // step may append further formulas.
    bool Write(const PresetShapeDefinition& definition)
    {
        if (const std::vector<Ref<Guide>>* adjustors = definition.GetAdjustorValueList()) {
            for (const Ref<Guide>& guide : *adjustors) {
                double value = 0;
                guide->GetNumberArgument(value);
                std::u16string name = guide->m_psName ? std::u16string(guide->m_psName->View()) : std::u16string();
                // Numbered by the count before the push below, so the first adjust value is "#0".
                // The names and defaults must be pushed in step with this for the numbers to
                // match.
                m_names.emplace_back(name, u"#" + Number(static_cast<int64_t>(m_form.adjustNames.size())));
                m_form.adjustNames.push_back(name);
                m_form.adjustDefaults.push_back(ClampedInt(value));
            }
        }
        if (const std::vector<Ref<Guide>>* guides = definition.GetGuideList()) {
            // A guide can refer to guides before it in the list. A name used ahead of its
            // definition falls through to a built-in value or 0.
            for (const Ref<Guide>& guide : *guides)
                WriteGuide(*guide);
        }
        for (const Path& path : definition.GetPathList())
            WritePath(path);
        WriteHandles(definition);
        WriteSites(definition);
        // False when no path had an element. The form may hold adjust values and formulas by then,
        // so callers have to go by the result and not by what the form contains.
        return !m_form.path.empty();
    }

private:
    // The clamp comes before the rounding because llround gives no specified result for a value
    // outside its range: 3e9 becomes 2000000000. NaN and infinity become 0.
    static int64_t ClampedInt(double value)
    {
        return std::isfinite(value) ? static_cast<int64_t>(std::llround(std::clamp(value, -2e9, 2e9))) : 0;
    }

    // The value of a built-in name in the 21600 square; none for others.
    static std::optional<int64_t> BuiltIn(std::u16string_view name)
    {
        // The names with "cd" are parts of a circle in 60,000ths of a degree: cd4 is 90 degrees,
        // hence 5400000. Since the box is square, the names for its sides share one value.
        static const std::pair<std::u16string_view, int64_t> kFixed[] = { { u"l", 0 }, { u"t", 0 }, { u"r", 21600 },
            { u"b", 21600 }, { u"w", 21600 }, { u"h", 21600 }, { u"ss", 21600 }, { u"ls", 21600 }, { u"hc", 10800 },
            { u"vc", 10800 }, { u"cd2", 10800000 }, { u"cd4", 5400000 }, { u"cd8", 2700000 }, { u"3cd4", 16200000 },
            { u"3cd8", 8100000 }, { u"5cd8", 13500000 }, { u"7cd8", 18900000 } };
        for (const auto& [fixed, value] : kFixed) {
            if (name == fixed)
                return value;
        }
        // Handles a side divided by the number after the prefix, such as "wd2" for 10800. A bare
        // prefix without digits doesn't count.
        for (std::u16string_view prefix : { u"wd", u"hd", u"ssd" }) {
            if (!name.starts_with(prefix) || name.size() == prefix.size())
                continue;
            int64_t divisor = 0;
            // The size test runs before the next digit is added, so divisor stays at or below
            // 10009 and can't overflow. A character that isn't a digit ends the lookup with no
            // value.
            for (char16_t c : name.substr(prefix.size())) {
                if (c < u'0' || c > u'9' || divisor > 1000)
                    return std::nullopt;
                divisor = divisor * 10 + (c - u'0');
            }
            // Rounds to the nearest whole number, halves up: "wd64" is (21600 + 32) / 64 = 338,
            // where the exact value is 337.5. "wd0" skips the division and ends with no value.
            if (divisor > 0)
                return (21600 + divisor / 2) / divisor;
        }
        return std::nullopt;
    }

    // Accepts text only if it is an integer from end to end. "3cd4" starts with a digit, but
    // parsing stops at the "c", so it is left to be looked up as a name. At most 12 characters are
    // taken, which can't overflow int64_t.
    static std::optional<int64_t> Literal(std::u16string_view text)
    {
        if (text.empty() || text.size() > 12)
            return std::nullopt;
        std::string ascii(text.begin(), text.end());
        int64_t value = 0;
        std::from_chars_result result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
        if (result.ec != std::errc() || result.ptr != ascii.data() + ascii.size())
            return std::nullopt;
        return std::clamp<int64_t>(value, -2000000000, 2000000000);
    }

    // A formula operand: "#n", "@n" or a number.
    std::u16string Operand(const String* token) const
    {
        std::u16string_view text = token ? token->View() : std::u16string_view();
        if (std::optional<int64_t> value = Literal(text))
            return Number(*value);
        // Searched from the newest entry, so a guide that reuses a name hides the earlier one. The
        // built-in names come after this loop, so a guide can hide those too.
        for (auto name = m_names.rbegin(); name != m_names.rend(); ++name) {
            if (name->first == text)
                return name->second;
        }
        if (std::optional<int64_t> value = BuiltIn(text))
            return Number(*value);
        // A name that nothing defines counts as 0, which keeps the formula well formed.
        return u"0";
    }

    // Appends a formula and returns the reference to it. A nested Add runs first, as its result is
    // part of the outer text, so the inner formula gets the lower number and a formula refers only
    // to ones before it.
    std::u16string Add(std::u16string equation)
    {
        m_form.formulas.push_back(std::move(equation));
        return u"@" + Number(static_cast<int64_t>(m_form.formulas.size() - 1));
    }

    // A path, handle or box operand: "@n" or a number (no adjust values).
    std::u16string Coordinate(const String* token)
    {
        std::u16string operand = Operand(token);
        // An adjust value is wrapped in a formula of its own: "#1" becomes "val #1" and the caller
        // gets its "@n". Nothing is reused, so each such call makes the formula list longer.
        return operand.starts_with(u'#') ? Add(u"val " + operand) : operand;
    }

    // An angle in 65,536ths of a degree.
    std::u16string Angle(const String* token)
    {
        std::u16string operand = Operand(token);
        // A plain number is converted at once: 5400000 * 65536 / 60000 = 5898240, which is 90
        // degrees. A reference isn't a number yet, so its conversion is left to a formula.
        if (std::optional<int64_t> value = Literal(operand))
            return Number(*value * 65536 / 60000);
        return Add(u"prod " + operand + u" 65536 60000");
    }

    void WriteGuide(const Guide& guide)
    {
        const FormulaGuide& formula = guide.m_pFormula;
        std::u16string_view op = formula.m_psOperators ? formula.m_psOperators->View() : std::u16string_view();
        // A guide may have fewer arguments than its operator reads; the missing ones count as 0.
        auto arg = [&](size_t i) {
            return i < formula.m_pArguments.size() ? Operand(formula.m_pArguments[i].get()) : std::u16string(u"0");
        };
        // Kept apart from arg because it converts to 65,536ths and may append a formula, so it
        // runs only for the operators that take an angle.
        auto angle = [&](size_t i) {
            return i < formula.m_pArguments.size() ? Angle(formula.m_pArguments[i].get()) : std::u16string(u"0");
        };
        std::u16string result;
        if (op == u"*/")
            result = Add(u"prod " + arg(0) + u" " + arg(1) + u" " + arg(2));
        else if (op == u"+-")
            result = Add(u"sum " + arg(0) + u" " + arg(1) + u" " + arg(2));
        else if (op == u"+/")
            result = Add(u"prod " + Add(u"sum " + arg(0) + u" " + arg(1) + u" 0") + u" 1 " + arg(2));
        else if (op == u"?:")
            result = Add(u"if " + arg(0) + u" " + arg(1) + u" " + arg(2));
        else if (op == u"abs" || op == u"sqrt" || op == u"val")
            result = Add(std::u16string(op) + u" " + arg(0));
        else if (op == u"max" || op == u"min")
            result = Add(std::u16string(op) + u" " + arg(0) + u" " + arg(1));
        else if (op == u"mod")
            result = Add(u"mod " + arg(0) + u" " + arg(1) + u" " + arg(2));
        else if (op == u"pin")
            result = Add(u"max " + arg(0) + u" " + Add(u"min " + arg(1) + u" " + arg(2)));
        else if (op == u"at2")
            result = Add(u"prod " + Add(u"atan2 " + arg(0) + u" " + arg(1)) + u" 60000 65536");
        else if (op == u"cat2")
            result = Add(u"cosatan2 " + arg(0) + u" " + arg(1) + u" " + arg(2));
        else if (op == u"sat2")
            result = Add(u"sinatan2 " + arg(0) + u" " + arg(1) + u" " + arg(2));
        else if (op == u"sin" || op == u"cos" || op == u"tan")
            result = Add(std::u16string(op) + u" " + arg(0) + u" " + angle(1));
        else
            result = Add(u"val 0");
        // The name is bound after the operands were resolved, so a guide that mentions its own
        // name reads the earlier meaning of it.
        m_names.emplace_back(guide.m_psName ? std::u16string(guide.m_psName->View()) : std::u16string(), result);
    }

    // Unlike PathWriter's Command, this writes the letter each time, so no state has to be reset
    // after "nf", "x" or "e".
    void Command(std::u16string_view command, std::initializer_list<std::u16string> operands)
    {
        m_form.path += command;
        bool first = true;
        for (const std::u16string& operand : operands) {
            if (!first)
                m_form.path += u',';
            m_form.path += operand;
            first = false;
        }
    }

    // An arc from the current point: its centre found from the start
    // angle, then "ae" through the sweep in the ellipse's own angles.
    void WriteArc(const PathPointArc& arc)
    {
        // Radii and angles can depend on adjust values, so the steps of PathWriter::Arc are
        // written here as formulas for the reader of the document to evaluate, the choices between
        // cases included.
        std::u16string wR = Coordinate(arc.m_psWR.get()), hR = Coordinate(arc.m_psHR.get());
        std::u16string start = Angle(arc.m_psStAng.get()), swing = Angle(arc.m_psSwAng.get());
        // The cosine and sine terms are handed back along with the angle, because the formulas for
        // the centre take them as operands.
        auto parametric = [&](const std::u16string& angle, std::u16string* cosine, std::u16string* sine) {
            *cosine = Add(u"cos " + hR + u" " + angle);
            *sine = Add(u"sin " + wR + u" " + angle);
            // The cosine term comes first here, whereas std::atan2 takes the sine term first.
            return Add(u"atan2 " + *cosine + u" " + *sine);
        };
        std::u16string c0, s0, c1, s1;
        std::u16string t0 = parametric(start, &c0, &s0);
        std::u16string t1 = parametric(Add(u"sum " + start + u" " + swing + u" 0"), &c1, &s1);
        // The third operand of sum is subtracted, so this is the current point less the horizontal
        // radius at the start angle; the next line does the same vertically.
        std::u16string cx = Add(u"sum " + m_x + u" 0 " + Add(u"cosatan2 " + wR + u" " + c0 + u" " + s0));
        std::u16string cy = Add(u"sum " + m_y + u" 0 " + Add(u"sinatan2 " + hR + u" " + c0 + u" " + s0));
        // The sweep takes the swing's sign; a full turn stays one.
        std::u16string d = Add(u"sum " + t1 + u" 0 " + t0);
        // 23592960 is 360 * 65536, one turn. The formula "if" picks its second operand when the
        // first is above 0, otherwise the third. With t0 at 90 degrees and t1 at -90, d is -180
        // and forward becomes 180. When t1 equals t0, d is 0 and forward is a whole turn.
        std::u16string forward = Add(u"if " + d + u" " + d + u" " + Add(u"sum " + d + u" 23592960 0"));
        // "if" tests only for values above 0, so d is negated first, by "sum 0 0 d", to find out
        // whether it is below 0. A sweep that is already negative is kept, otherwise a turn is
        // taken off.
        std::u16string backward
            = Add(u"if " + Add(u"sum 0 0 " + d) + u" " + d + u" " + Add(u"sum " + d + u" 0 23592960"));
        // Chosen by formula as well, because the sign of the swing may depend on an adjust value.
        std::u16string sweep = Add(u"if " + swing + u" " + forward + u" " + backward);
        Command(u"ae", { cx, cy, wR, hR, t0, sweep });
        // The end point is the centre plus the radii at t1. It has to be kept up to date, as the
        // next element may be another arc that starts from it.
        m_x = Add(u"sum " + cx + u" " + Add(u"cos " + wR + u" " + t1) + u" 0");
        m_y = Add(u"sum " + cy + u" " + Add(u"sin " + hR + u" " + t1) + u" 0");
    }

    void WritePath(const Path& path)
    {
        // Remembers where the subpath began, since closing it moves the current point back there.
        std::u16string startX = u"0", startY = u"0";
        m_x = m_y = u"0";
        bool first = true;
        for (const PathElement& element : path.m_pPathElements) {
            const std::vector<PathPointXY>& points = element.m_pPoints;
            // A point that the element doesn't have reads as 0.
            auto x = [&](size_t i) { return i < points.size() ? Coordinate(points[i].m_psX.get()) : u"0"; };
            auto y = [&](size_t i) { return i < points.size() ? Coordinate(points[i].m_psY.get()) : u"0"; };
            // Elements that don't open with a move get one to 0,0, the same rule as in
            // DerivedPath.
            if (first && element.m_iType != PathElement::kMove)
                Command(u"m", { m_x, m_y });
            switch (element.m_iType) {
            case PathElement::kMove:
                m_x = startX = x(0);
                m_y = startY = y(0);
                Command(u"m", { m_x, m_y });
                // first holds only for the opening element, so a path with several moves gets its
                // flags once.
                if (first && path.m_psFill && path.m_psFill->View() == u"none")
                    m_form.path += u"nf";
                if (first && !path.m_bStroke)
                    m_form.path += u"ns";
                break;
            case PathElement::kLine:
                m_x = x(0);
                m_y = y(0);
                Command(u"l", { m_x, m_y });
                break;
            case PathElement::kCubicBez: {
                std::u16string x1 = x(0), y1 = y(0), x2 = x(1), y2 = y(1);
                m_x = x(2);
                m_y = y(2);
                Command(u"c", { x1, y1, x2, y2, m_x, m_y });
                break;
            }
            case PathElement::kQuadBez: {
                std::u16string x1 = x(0), y1 = y(0);
                m_x = x(1);
                m_y = y(1);
                // The quadratic curve is written as it is, with no conversion to a cubic as in
                // DerivedPath.
                Command(u"qb", { x1, y1, m_x, m_y });
                break;
            }
            case PathElement::kArc:
                WriteArc(element.m_arc);
                break;
            default:
                // An element type not listed above is also treated as a close.
                m_form.path += u'x';
                m_x = startX;
                m_y = startY;
                break;
            }
            first = false;
        }
        // A path without elements adds no text at all, which is what lets Write report that there
        // is no geometry.
        if (!first)
            m_form.path += u'e';
    }

    void WriteHandles(const PresetShapeDefinition& definition)
    {
        const std::vector<RefPtr<AdjustorHandleBase>>* handles = definition.GetAdjustorHandleList();
        // The list pointer may be null; the condition then ends the loop before it is used.
        for (size_t i = 0; handles && i < handles->size(); ++i) {
            const AdjustorHandleBase* handle = (*handles)[i].get();
            if (!handle)
                continue;
            std::vector<std::pair<std::u16string, std::u16string>> attributes;
            attributes.emplace_back(u"position",
                Coordinate(handle->m_position.m_psX.get()) + u"," + Coordinate(handle->m_position.m_psY.get()));
            // A limit that is missing counts as 0.
            auto range = [&](const RefPtr<String>& min, const RefPtr<String>& max) {
                return (min ? Coordinate(min.get()) : u"0") + u"," + (max ? Coordinate(max.get()) : u"0");
            };
            if (handle->IsPolar()) {
                // The centre is the middle of the 21600 square. Of a polar handle's limits only
                // those of the radius are written.
                attributes.emplace_back(u"polar", u"10800,10800");
                if (handle->GetGuideAdjustor1Name())
                    attributes.emplace_back(u"radiusrange", range(handle->m_psMinAdj1, handle->m_psMaxAdj1));
            } else {
                // A range is written only for a direction in which the handle changes an adjust
                // value.
                if (handle->GetGuideAdjustor1Name())
                    attributes.emplace_back(u"xrange", range(handle->m_psMinAdj1, handle->m_psMaxAdj1));
                if (handle->GetGuideAdjustor2Name())
                    attributes.emplace_back(u"yrange", range(handle->m_psMinAdj2, handle->m_psMaxAdj2));
            }
            m_form.handles.push_back(std::move(attributes));
        }
    }

    void WriteSites(const PresetShapeDefinition& definition)
    {
        const RectPresetShape& rect = definition.m_pRect;
        // Stays empty unless all four sides are given; AddShapeType then keeps the whole box from
        // DerivedPathValue.
        if (rect.m_psLeft_ && rect.m_psTop_ && rect.m_psRight_ && rect.m_psBottom_)
            m_form.textBoxRect = Coordinate(rect.m_psLeft_.get()) + u"," + Coordinate(rect.m_psTop_.get()) + u","
                + Coordinate(rect.m_psRight_.get()) + u"," + Coordinate(rect.m_psBottom_.get());
        const std::vector<Ref<Connection>>* sites = definition.GetConnectionList();
        for (size_t i = 0; sites && i < sites->size(); ++i) {
            const Connection& site = *(*sites)[i];
            // One test serves both lists because each site adds to both, which keeps a location
            // and its angle at the same position. Locations are parted by semicolons, as each
            // already contains a comma.
            if (!m_form.connectLocations.empty()) {
                m_form.connectLocations += u';';
                m_form.connectAngles += u',';
            }
            m_form.connectLocations
                += Coordinate(site.m_pPosition.m_psX.get()) + u"," + Coordinate(site.m_pPosition.m_psY.get());
            // The angles go out in degrees: 16200000 / 60000 = 270, with any fraction dropped. An
            // angle that comes from a guide is divided by a formula instead.
            std::u16string angle = Operand(site.m_psAngle.get());
            std::optional<int64_t> degrees = Literal(angle);
            m_form.connectAngles += degrees ? Number(*degrees / 60000) : Add(u"prod " + angle + u" 1 60000");
        }
    }

    DOCXVMLShapes::PresetForm& m_form;
    // Pairs of a guide's name and the operand that stands for it, in order of definition.
    // Duplicate names are allowed, and the later one wins in Operand.
    std::vector<std::pair<std::u16string, std::u16string>> m_names;
    // Current point as operand text, a number or "@n", because WriteArc has to build it into
    // formulas.
    std::u16string m_x = u"0", m_y = u"0";
};

// Values of the derived kinds' "v:path" attributes: the shape's box.
std::u16string_view DerivedPathValue(std::u16string_view name)
{
    if (name == u"o:connecttype")
        return u"custom";
    // Midpoints of the top, left, bottom and right sides. The angles below follow the same order,
    // so the two have to change together.
    if (name == u"o:connectlocs")
        return u"10800,0;0,10800;10800,21600;21600,10800";
    if (name == u"o:connectangles")
        return u"270,180,90,0";
    if (name == u"textboxrect")
        return u"0,0,21600,21600";
    if (name == u"limo")
        return u"10800,10800";
    if (name == u"o:extrusionok")
        return u"f";
    // What is left are the yes-or-no names, such as gradientshapeok.
    return u"t";
}

std::u16string Prefixed(const std::u16string& prefix, std::u16string_view local)
{
    // An empty prefix gives the bare local name, without a colon.
    return prefix.empty() ? std::u16string(local) : prefix + u":" + std::u16string(local);
}

// Attribute names in the Office namespace take the part's prefix for it.
std::u16string AttributeName(const DOCXVMLShapes::Names& names, std::u16string_view name)
{
    // If names.o is "ofc", then "o:spt" becomes "ofc:spt". A name with neither mark passes through
    // unchanged, which is right for attributes such as id and path.
    if (name.starts_with(u"o:"))
        return Prefixed(names.o, name.substr(2));
    if (name.starts_with(u"v:"))
        return Prefixed(names.v, name.substr(2));
    return std::u16string(name);
}

// Takes the tag name as it stands, so callers put it through Prefixed first, unlike attribute
// names, which AddAttribute translates itself.
XMLTag* AddTag(XMLTag* parent, const std::u16string& name)
{
    Ref<String> text = String::Create(name);
    return parent->CreateSubTagEx(text.get(), false, UINT32_MAX);
}

void AddAttribute(const DOCXVMLShapes::Names& names, XMLTag* tag, std::u16string_view name, std::u16string_view value)
{
    Ref<String> n = String::Create(AttributeName(names, name));
    Ref<String> v = String::Create(value);
    tag->AddAttributeEx(n.get(), v.get(), true, true);
}

// Doesn't translate the name, so it suits only attributes without a namespace, such as style.
void SetAttribute(XMLTag* tag, std::u16string_view name, std::u16string_view value)
{
    Ref<String> n = String::Create(name);
    Ref<String> v = String::Create(value);
    tag->SetAttributeEx(n.get(), v.get(), true, true);
}

void AddPictureFrame(const DOCXVMLShapes::Names& names, XMLTag* parent, std::u16string_view id)
{
    // Written as a shape type so that a reader's shape-type lookup finds it.
    XMLTag* type = AddTag(parent, Prefixed(names.v, u"shapetype"));
    AddAttribute(names, type, u"id", id);
    AddAttribute(names, type, u"coordsize", u"914400,914400");
    // The outer square runs right, down, left and back up; the inner one, 114300 in from each side
    // and so ending at 800100, starts downwards and runs the other way round. The opposite
    // direction leaves the middle open and only the frame filled.
    AddAttribute(names, type, u"path",
        u"m,l914400,r,914400l,914400,,xm114300,114300r,685800l800100,800100r,-685800l114300,114300xe");
    AddAttribute(names, type, u"fillcolor", u"#1f4d78 [1604]");
    AddAttribute(names, type, u"strokecolor", u"#1f4d78 [1604]");
    AddAttribute(names, type, u"strokeweight", u"1pt");
    AddAttribute(names, AddTag(type, Prefixed(names.v, u"stroke")), u"joinstyle", u"miter");
    XMLTag* path = AddTag(type, Prefixed(names.v, u"path"));
    AddAttribute(names, path, u"arrowok", u"t");
    AddAttribute(names, path, u"o:connecttype", u"custom");
    // Ten points, the outer and inner corners with each starting corner repeated; the list of
    // angles below has ten entries to match.
    AddAttribute(names, path, u"o:connectlocs",
        u"0,0;914400,0;914400,914400;0,914400;0,0;114300,114300;114300,800100;800100,800100;800100,114300;114300,"
        u"114300");
    AddAttribute(names, path, u"o:connectangles", u"0,0,0,0,0,0,0,0,0,0");
}

} // namespace vmlshapes

using namespace vmlshapes;

bool DOCXVMLShapes::IsShapeKind(int kind)
{
    // Kinds 6 and 8 are in neither table because AddShape writes them as oval and rect tags, and
    // kind 52 has AddPictureFrame. A kind added to a table is accepted here without further
    // change.
    return kind == 6 || kind == 8 || kind == 52 || FindFixed(kind) || FindDerived(kind);
}

int DOCXVMLShapes::ShapeTypeNumber(int kind)
{
    if (const Definition* fixed = FindFixed(kind))
        return fixed->spt;
    if (const Derived* derived = FindDerived(kind))
        return derived->spt;
    // Kind 52 and unknown kinds give 0, so a caller can't tell them apart by this number.
    return kind == 6 ? 3 : kind == 8 ? 1 : 0;
}

// A point is 20 twips, so 1440 gives "72.000000pt" and -30 gives "-1.500000pt". to_chars writes a
// dot whatever the locale, which style text needs.
std::u16string DOCXVMLShapes::PointsText(int16_t twips)
{
    char buffer[48];
    std::to_chars_result result
        = std::to_chars(buffer, buffer + sizeof buffer, twips / 20.0, std::chars_format::fixed, 6);
    return std::u16string(buffer, result.ptr) + u"pt";
}

bool DOCXVMLShapes::AddShapeType(const Names& names, XMLTag* parent, int kind, std::u16string_view id)
{
    if (kind == 52) {
        AddPictureFrame(names, parent, id);
        return true;
    }
    const Definition* fixed = FindFixed(kind);
    const Derived* derived = fixed ? nullptr : FindDerived(kind);
    // Nothing has been added to parent by this point, so a false result leaves the tree as it was.
    // Kinds 6 and 8 end here too.
    if (!fixed && !derived)
        return false;
    int spt = fixed ? fixed->spt : derived->spt;
    std::u16string_view adj = fixed ? fixed->adj : derived->adj;
    bool connector = fixed && fixed->connector;
    XMLTag* type = AddTag(parent, Prefixed(names.v, u"shapetype"));
    AddAttribute(names, type, u"id", id);
    AddAttribute(names, type, u"coordsize", u"21600,21600");
    AddAttribute(names, type, u"o:spt", Number(spt));
    if (connector)
        AddAttribute(names, type, u"o:oned", u"t");
    DOCXVMLShapes::PresetForm form;
    // PresetFormOf runs only for derived kinds with adjust values. If it fails, form may be partly
    // filled, so the code below goes by this flag and not by the form's contents.
    bool formulas = !fixed && WritesPresetFormulas(kind) && PresetFormOf(spt, form);
    std::u16string adjText(adj);
    if (formulas) {
        // The preset's own adjust values, which its formulas read.
        adjText.clear();
        for (int64_t value : form.adjustDefaults)
            adjText += (adjText.empty() ? u"" : u",") + Number(value);
    }
    if (!adjText.empty())
        AddAttribute(names, type, u"adj", adjText);
    // Three sources: the table's text, the path with references, or plain coordinates at the
    // default adjust values. The adj text above was chosen to go with the formula path, so both
    // have to depend on the same flag.
    AddAttribute(names, type, u"path", fixed ? std::u16string(fixed->path) : formulas ? form.path : DerivedPath(spt));
    if (connector)
        AddAttribute(names, type, u"filled", u"f");
    if (fixed ? fixed->stroke : derived->stroke)
        AddAttribute(names, AddTag(type, Prefixed(names.v, u"stroke")), u"joinstyle", u"miter");
    if (fixed && !fixed->formulas.empty()) {
        XMLTag* list = AddTag(type, Prefixed(names.v, u"formulas"));
        // The order of these tags is their numbering; the path and the handles refer to them by
        // position.
        for (std::u16string_view formula : fixed->formulas)
            AddAttribute(names, AddTag(list, Prefixed(names.v, u"f")), u"eqn", formula);
    } else if (formulas && !form.formulas.empty()) {
        XMLTag* list = AddTag(type, Prefixed(names.v, u"formulas"));
        for (const std::u16string& formula : form.formulas)
            AddAttribute(names, AddTag(list, Prefixed(names.v, u"f")), u"eqn", formula);
    }
    XMLTag* path = AddTag(type, Prefixed(names.v, u"path"));
    if (fixed) {
        for (const Attr& attribute : fixed->pathAttributes)
            AddAttribute(names, path, attribute.first, attribute.second);
    } else {
        for (std::u16string_view name : derived->pathNames) {
            // A view that may come to point into form, which lives until the function returns and
            // so outlasts the call below.
            std::u16string_view value = DerivedPathValue(name);
            // An empty value in the form means the preset supplied none, and the default from
            // DerivedPathValue stays.
            if (formulas && name == u"textboxrect" && !form.textBoxRect.empty())
                value = form.textBoxRect;
            if (formulas && name == u"o:connectlocs" && !form.connectLocations.empty())
                value = form.connectLocations;
            if (formulas && name == u"o:connectangles" && !form.connectAngles.empty())
                value = form.connectAngles;
            AddAttribute(names, path, name, value);
        }
    }
    if (fixed && !fixed->handles.empty()) {
        XMLTag* handles = AddTag(type, Prefixed(names.v, u"handles"));
        for (const std::vector<Attr>& handle : fixed->handles) {
            XMLTag* h = AddTag(handles, Prefixed(names.v, u"h"));
            for (const Attr& attribute : handle)
                AddAttribute(names, h, attribute.first, attribute.second);
        }
    } else if (formulas && !form.handles.empty()) {
        // Written only together with the formulas, since the positions and ranges can refer to
        // them.
        XMLTag* handles = AddTag(type, Prefixed(names.v, u"handles"));
        for (const auto& handle : form.handles) {
            XMLTag* h = AddTag(handles, Prefixed(names.v, u"h"));
            for (const auto& [name, value] : handle)
                AddAttribute(names, h, name, value);
        }
    }
    if (connector) {
        XMLTag* lock = AddTag(type, Prefixed(names.o, u"lock"));
        AddAttribute(names, lock, u"v:ext", u"edit");
        AddAttribute(names, lock, u"shapetype", u"t");
    }
    return true;
}

// Clears the form first, so one used before leaves nothing behind. False means that the number has
// no preset name, the name has no definition or the definition has no path; in the last case the
// form isn't empty, so check the result before reading it.
bool DOCXVMLShapes::PresetFormOf(int spt, PresetForm& form)
{
    form = PresetForm();
    String* preset = DOCXHelper::PrstFromShapeType(spt);
    PresetShapeDefinition* definition
        = preset ? PresetShapeDefinitionsHandler::FindPresetShapeDefinitionByName(preset) : nullptr;
    return definition && PresetFormulaWriter(form).Write(*definition);
}

// Derived kinds with an empty adj in the table take their path from DerivedPath instead and get no
// formulas or handles.
bool DOCXVMLShapes::WritesPresetFormulas(int kind)
{
    const Derived* derived = FindDerived(kind);
    return derived && !derived->adj.empty();
}

// Compares the formulas text for text and in order, so any change to how PresetFormulaWriter words
// or numbers them makes lists written before that change no longer match. An empty list is never a
// match, even for a preset that needs no formulas.
bool DOCXVMLShapes::IsPresetForm(int spt, const std::vector<std::u16string>& formulas)
{
    PresetForm form;
    return !formulas.empty() && PresetFormOf(spt, form) && form.formulas == formulas;
}

void DOCXVMLShapes::SetXMLShapeTag(
    const Names& names, XMLTag* shape, bool isInline, int16_t x, int16_t y, int16_t width, int16_t height)
{
    std::u16string style;
    if (isInline) {
        // An inline shape sits in the text like a character, so x and y are ignored here.
        style = u"width:" + PointsText(width) + u";height:" + PointsText(height)
            + u";mso-position-horizontal-relative:char;mso-position-vertical-relative:line";
    } else {
        style = u"position:absolute;margin-left:" + PointsText(x) + u";margin-top:" + PointsText(y) + u";width:"
            + PointsText(width) + u";height:" + PointsText(height) + u";z-index:auto;v-text-anchor:middle";
    }
    SetAttribute(shape, u"style", style);
    // A new shape's outline is 1 point; VML's unwritten weight is 0.75.
    SetAttribute(shape, u"strokeweight", u"1pt");
    // The wrap tag is added by each call, while the attributes above go through SetAttribute;
    // AddShape therefore calls this once per shape.
    AddAttribute(names, AddTag(shape, Prefixed(names.w10, u"wrap")), u"type", isInline ? u"none" : u"square");
}

// Returns the new pict tag, not the shape inside it.
XMLTag* DOCXVMLShapes::AddShape(const Names& names, XMLTag* run, int kind, bool isInline, int16_t x, int16_t y,
    int16_t width, int16_t height, const NumberSource& nextNumber)
{
    // Checked before any tag is added or number drawn, so a refused call changes nothing.
    if (!run || !IsShapeKind(kind))
        return nullptr;
    XMLTag* pict = AddTag(run, Prefixed(names.w, u"pict"));
    // These two have tags of their own in VML and need no shape type, so they draw one number
    // instead of two.
    if (kind == 6 || kind == 8) {
        XMLTag* shape = AddTag(pict, Prefixed(names.v, kind == 6 ? u"oval" : u"rect"));
        AddAttribute(names, shape, u"id", u"_x0000_s_" + Number(nextNumber()));
        SetXMLShapeTag(names, shape, isInline, x, y, width, height);
        return pict;
    }
    // Separate statements, so the type draws its number before the shape does. The ids are unique
    // only if nextNumber doesn't repeat itself.
    std::u16string typeID = u"_x0000_t_" + Number(nextNumber());
    std::u16string shapeID = u"_x0000_s_" + Number(nextNumber());
    // The result needs no check: IsShapeKind accepted the kind, and the two accepted kinds that
    // AddShapeType refuses have returned above.
    AddShapeType(names, pict, kind, typeID);
    XMLTag* shape = AddTag(pict, Prefixed(names.v, u"shape"));
    AddAttribute(names, shape, u"id", shapeID);
    // The type attribute refers to the shape type by its id with a "#" in front, so both have to
    // come from the same typeID.
    AddAttribute(names, shape, u"type", u"#" + typeID);
    SetXMLShapeTag(names, shape, isInline, x, y, width, height);
    // The connectors' own routing.
    if (kind == 3) {
        // The straight type has no formulas, so unlike the other two connectors it gets no adj.
        AddAttribute(names, shape, u"o:connectortype", u"straight");
    } else if (kind == 4) {
        AddAttribute(names, shape, u"o:connectortype", u"elbow");
        AddAttribute(names, shape, u"adj", u",26178,-56077");
    } else if (kind == 5) {
        AddAttribute(names, shape, u"o:connectortype", u"curved");
        // The type for kind 5 has formulas over #0 but no adj of its own, so the value they read
        // is given on the shape.
        AddAttribute(names, shape, u"adj", u"10800,-22468,-83553");
    }
    return pict;
}

} // namespace kelmo
