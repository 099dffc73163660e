/*
 * Turns drawing settings such as rotation, colours, line width and arrowheads into the shape
 * record flags and property values of an OfficeArt shape container, and maps some of those values
 * back. Most setters convert their argument with one of the mapping or number helpers, then store
 * it through SetShapePropertyValue(), which makes the primary options table and the entry when
 * missing. The flip setters make the shape record on demand, while the rounded-corner and text-box
 * setters need it to be there already. The setters accept a null container and then change
 * nothing.
 */
#include "Engine/OfficeBinary/OfficeBinaryHelper.h"

#include "Engine/Base/Drawing/AngleHelper.h"
#include "Engine/OfficeBinary/FixedPoint_.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace kelmo {

namespace {

constexpr double kEMUPerPoint = 12700;

// Line-style Booleans: fLine and its use bit.
constexpr uint32_t kFLine = 0x8;
// The use bit is the value bit shifted up by 16. It marks fLine as stated, so a cleared fLine with
// this bit set says "no line" rather than nothing.
constexpr uint32_t kFUsefLine = 0x80000;

// Compared as a whole word, low byte included: 0xFFFFFF00 means no fill, while 0xFFFFFFFF is a
// solid white.
constexpr uint32_t kNoFillColor = 0xFFFFFF00u;

} // namespace

// ---- Records ----

OfficeArtFSP* OfficeBinaryHelper::GetOrCreateShapeProp(
    OfficeArtSpContainer* container, OfficeBinaryInfo* info, bool* made)
{
    // Cleared first, so that made is defined on the null return as well.
    if (made)
        *made = false;
    if (!container)
        return nullptr;
    if (!container->shapeProp) {
        // Does more than the container's own GetOrCreateShapeProp(): the new record also gets a
        // shape id and two flags. Whichever of the two runs first decides how the record starts
        // out.
        Ref<OfficeArtFSP> fsp = OfficeArtFSP::Create(kShapeRectangle);
        // Takes the next id only when a record is really made; without info the id stays 0.
        fsp->spid = info ? info->GetNextContainerID() : 0;
        fsp->fBackground = true;
        fsp->fHaveSpt = true;
        container->shapeProp = fsp.get();
        if (made)
            *made = true;
    }
    return container->shapeProp.get();
}

void OfficeBinaryHelper::SetShapePropertyValue(OfficeArtSpContainer* container, uint16_t id, uint32_t value)
{
    // Replaces the whole 32-bit value. Properties that pack several flags go through
    // SetShapePropertyFlags() when the other bits are to survive.
    if (container)
        container->GetOrCreateShapePrimaryOptions()->GetOrCreateProperty(id, 0)->op = value;
}

void OfficeBinaryHelper::SetShapePropertyFlags(
    OfficeArtSpContainer* container, uint16_t id, uint32_t set, uint32_t clear)
{
    if (!container)
        return;
    OfficeArtFOPTE* entry = container->GetOrCreateShapePrimaryOptions()->GetOrCreateProperty(id, 0);
    // Clearing comes last, so a bit named in both masks ends up 0; bits in neither mask keep their
    // value.
    entry->op = (entry->op | set) & ~clear;
}

// Looks only in the primary options and creates nothing. A null container, a missing table and a
// missing entry all give fallback.
uint32_t OfficeBinaryHelper::GetShapePropertyValue(
    const OfficeArtSpContainer* container, uint16_t id, uint32_t fallback)
{
    const OfficeArtFOPT* table = container ? container->GetShapePrimaryOptions() : nullptr;
    const OfficeArtFOPTE* entry = table ? table->GetProperty(id) : nullptr;
    return entry ? entry->op : fallback;
}

// ---- Set operations ----

void OfficeBinaryHelper::SetShapeRotation(OfficeArtSpContainer* container, double angle)
{
    SetShapePropertyValue(container, kPropRotation, FixedPointValue(AngleHelper::RadiansToDegrees(angle)));
}

void OfficeBinaryHelper::SetShapeFlipX(OfficeArtSpContainer* container, bool flag, OfficeBinaryInfo* info)
{
    if (OfficeArtFSP* fsp = GetOrCreateShapeProp(container, info, nullptr))
        fsp->fFlipH = flag;
}

void OfficeBinaryHelper::SetShapeFlipY(OfficeArtSpContainer* container, bool flag, OfficeBinaryInfo* info)
{
    if (OfficeArtFSP* fsp = GetOrCreateShapeProp(container, info, nullptr))
        fsp->fFlipV = flag;
}

void OfficeBinaryHelper::SetShapeHasLine(OfficeArtSpContainer* container, bool flag)
{
    // The use bit is set either way. Starting from 0, true gives 0x80008; a following false clears
    // only 0x8 and leaves 0x80000.
    SetShapePropertyFlags(container, kPropLineStyleBooleans, kFUsefLine | (flag ? kFLine : 0), flag ? 0 : kFLine);
}

void OfficeBinaryHelper::SetShapeLineColor(OfficeArtSpContainer* container, uint32_t color)
{
    SetShapePropertyValue(container, kPropLineColor, SetOfficeArtCOLORREFFromColor(color).ToDWORD());
}

void OfficeBinaryHelper::SetShapeLineThickness(OfficeArtSpContainer* container, double points)
{
    // Points become whole EMUs, so 0.75 is stored as 9525. Rounding keeps a product that falls
    // just short of a whole number from losing a unit.
    SetShapePropertyValue(container, kPropLineWidth, RoundedSigned(points * kEMUPerPoint));
}

void OfficeBinaryHelper::SetShapeLineStyle(OfficeArtSpContainer* container, int style)
{
    // Dashing and cap are written as a pair, since MSOLineStylesToLineStyle() needs the cap to
    // tell some styles apart.
    uint32_t dashing = 0;
    uint32_t cap = 0;
    LineStyleToMSOLineStyles(style, &dashing, &cap);
    SetShapePropertyValue(container, kPropLineDashing, dashing);
    SetShapePropertyValue(container, kPropLineEndCapStyle, cap);
}

void OfficeBinaryHelper::SetShapeLineOpacity(OfficeArtSpContainer* container, double opacity)
{
    // Scaled so that 1 is 65536 and 0.5 is 32768. The value is not limited to the range 0 to 1.
    SetShapePropertyValue(container, kPropLineOpacity, TruncatedSigned(opacity * 65536));
}

void OfficeBinaryHelper::SetShapeFillOpacity(OfficeArtSpContainer* container, double opacity)
{
    SetShapePropertyValue(container, kPropFillOpacity, FixedPointValue(opacity));
}

void OfficeBinaryHelper::SetShapeFillColor(OfficeArtSpContainer* container, uint32_t color)
{
    // Needed in spite of the checks in the setters, because the no-fill branch uses container
    // directly.
    if (!container)
        return;
    if (color == kNoFillColor) {
        SetShapePropertyValue(container, kPropFillType, kFillBackground);
        // Removes a colour left by an earlier solid fill, which would otherwise stay in the table.
        container->GetOrCreateShapePrimaryOptions()->DeleteProperty(kPropFillColor);
        // The use bit without kFFilled states that there is no fill. This stores the whole Boolean
        // word, unlike SetShapeHasLine(), which keeps the other bits.
        SetShapePropertyValue(container, kPropFillStyleBooleans, kFUsefFilled);
    } else {
        SetShapePropertyValue(container, kPropFillType, kFillSolid);
        SetShapePropertyValue(container, kPropFillColor, SetOfficeArtCOLORREFFromColor(color).ToDWORD());
        SetShapePropertyValue(container, kPropFillStyleBooleans, kFUsefFilled | kFFilled);
    }
    MarkNotBackground(container);
}

void OfficeBinaryHelper::SetLineStartArrow(OfficeArtSpContainer* container, int style)
{
    SetShapePropertyValue(container, kPropLineStartArrowhead, MSOLINEENDFromArrowheadStyle(style));
}

void OfficeBinaryHelper::SetLineStartArrowLength(OfficeArtSpContainer* container, double value)
{
    SetShapePropertyValue(container, kPropLineStartArrowLength, LengthToLineEndLength(value));
}

void OfficeBinaryHelper::SetLineStartArrowWidth(OfficeArtSpContainer* container, double value)
{
    SetShapePropertyValue(container, kPropLineStartArrowWidth, WidthToLineEndWidth(value));
}

void OfficeBinaryHelper::SetLineEndArrow(OfficeArtSpContainer* container, int style)
{
    SetShapePropertyValue(container, kPropLineEndArrowhead, MSOLINEENDFromArrowheadStyle(style));
}

void OfficeBinaryHelper::SetLineEndArrowLength(OfficeArtSpContainer* container, double value)
{
    SetShapePropertyValue(container, kPropLineEndArrowLength, LengthToLineEndLength(value));
}

void OfficeBinaryHelper::SetLineEndArrowWidth(OfficeArtSpContainer* container, double value)
{
    SetShapePropertyValue(container, kPropLineEndArrowWidth, WidthToLineEndWidth(value));
}

void OfficeBinaryHelper::SetTriangleApexRatio(OfficeArtSpContainer* container, double ratio)
{
    // Signed: an obtuse triangle's apex lies left of the box or beyond it.
    SetShapePropertyValue(container, kPropAdjustValue, TruncatedSigned(ratio * kAdjustUnits));
}

// Without a shape record this does nothing, so the record has to be made first.
// SetRectangleTextBox() sets the same instance, so the later call decides: passing false there
// also undoes rounded corners.
void OfficeBinaryHelper::SetRectangleRoundedCorners(OfficeArtSpContainer* container, bool flag)
{
    if (OfficeArtFSP* fsp = container ? container->GetShapeProp() : nullptr)
        fsp->SetInstance(flag ? kShapeRoundRectangle : kShapeRectangle);
}

void OfficeBinaryHelper::SetRectangleCornerRadiusRatio(OfficeArtSpContainer* container, double ratio)
{
    // Uses the same property as SetTriangleApexRatio(), so a shape holds one or the other and the
    // later call wins.
    SetShapePropertyValue(container, kPropAdjustValue, TruncatedSigned(ratio * kAdjustUnits));
}

void OfficeBinaryHelper::SetRectangleTextBox(OfficeArtSpContainer* container, bool flag)
{
    if (OfficeArtFSP* fsp = container ? container->GetShapeProp() : nullptr)
        fsp->SetInstance(flag ? kShapeTextBox : kShapeRectangle);
}

void OfficeBinaryHelper::SetShapeAlignment(OfficeArtSpContainer* container, int alignment)
{
    // Values outside 0 to 5 are stored as 0.
    SetShapePropertyValue(container, kPropAnchorText, alignment >= 0 && alignment <= 5 ? alignment : 0);
}

// ---- Mappings ----

OfficeArtCOLORREF OfficeBinaryHelper::SetOfficeArtCOLORREFFromColor(uint32_t color)
{
    OfficeArtCOLORREF reference;
    // The colour is laid out red, green, blue from the top byte down, and the lowest byte is
    // dropped: 0xFF800040 gives 255, 128, 0.
    reference.red = static_cast<uint8_t>(color >> 24);
    reference.green = static_cast<uint8_t>(color >> 16);
    reference.blue = static_cast<uint8_t>(color >> 8);
    // Pure black is written without the system-RGB flag: with it, other
    // readers take 0x04000000 for a scheme colour (a black line came out
    // in the scheme's fill colour).
    reference.fSystemRGB = (color >> 8) != 0;
    return reference;
}

void OfficeBinaryHelper::LineStyleToMSOLineStyles(int style, uint32_t* dashing, uint32_t* cap)
{
    switch (style) {
    case 1:
        *dashing = 2, *cap = 2;
        break;
    case 2:
        *dashing = 1, *cap = 2;
        break;
    case 3:
        *dashing = 7, *cap = 2;
        break;
    case 4:
        *dashing = 5, *cap = 0;
        break;
    default:
        *dashing = 0, *cap = 2;
        break;
    }
}

// Several dashings fold into one style, so not every style survives a round trip: style 1 goes out
// as dashing 2 and comes back as 2. The cap matters only for dashing 5, where 0 gives 4, and 1 or
// 2 gives 1.
int OfficeBinaryHelper::MSOLineStylesToLineStyle(int dashing, int cap)
{
    switch (dashing) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 8:
        return 2;
    case 7:
    case 9:
    case 10:
        return 3;
    case 5:
        return cap == 0 ? 4 : (cap == 1 || cap == 2) ? 1 : 0;
    default:
        return 0;
    }
}

uint32_t OfficeBinaryHelper::MSOLINEENDFromArrowheadStyle(int style)
{
    switch (style) {
    case 1:
    // Styles 1 and 5 share a line end, and ArrowheadStyleMSOLINEEND() turns it back into 1.
    case 5:
        return 5;
    case 2:
    case 3:
    case 4:
        return static_cast<uint32_t>(style);
    case 6:
        return 1;
    default:
        return 0;
    }
}

int OfficeBinaryHelper::ArrowheadStyleMSOLINEEND(int lineEnd)
{
    switch (lineEnd) {
    case 1:
        return 6;
    case 2:
    case 3:
    case 4:
        return lineEnd;
    case 5:
        return 1;
    default:
        return 0;
    }
}

// The limits are midpoints between neighbouring sizes and are tested from the top down, so their
// order matters. 0.5 passes 0.4 and gives 1, 0.3 passes 0.275 and gives 2, 0.25 passes 0.225 and
// gives 0. NaN is caught first, since it would fail every comparison and end as 0 instead of the
// middle class.
int OfficeBinaryHelper::ArrowSizeClass(double size)
{
    // The two scales interleave (0.25 is narrow, 0.3 wide): each value is
    // taken for the nearest of the six.
    if (std::isnan(size))
        return 1;
    if (size > 0.6)
        return 2;
    if (size > 0.4)
        return 1;
    if (size > 0.275)
        return 2;
    if (size > 0.225)
        return 0;
    return size >= 0.15 ? 1 : 0;
}

uint32_t OfficeBinaryHelper::WidthToLineEndWidth(double width)
{
    return uint32_t(ArrowSizeClass(width));
}

double OfficeBinaryHelper::LineEndWidthToWidth(int value)
{
    // These three sizes map back to their own class through ArrowSizeClass(). Any value other than
    // 0 and 2 is taken as the middle size.
    return value == 0 ? 0.1 : value == 2 ? 0.3 : 0.2;
}

uint32_t OfficeBinaryHelper::LengthToLineEndLength(double length)
{
    return WidthToLineEndWidth(length);
}

double OfficeBinaryHelper::LineEndLengthToLength(int value)
{
    return LineEndWidthToWidth(value);
}

uint32_t OfficeBinaryHelper::FixedPointValue(double number)
{
    FixedPoint_ value;
    value.SetNumber(number);
    return value.ToDWORD();
}

// Drops the fraction toward zero and returns the two's complement bits: -1.9 becomes -1, stored as
// 0xFFFFFFFF. Finite values beyond the int32_t range are held at its ends before the cast, which
// would be undefined for them; NaN and both infinities give 0.
uint32_t OfficeBinaryHelper::TruncatedSigned(double number)
{
    if (!std::isfinite(number))
        return 0;
    double whole = std::trunc(number);
    if (whole <= std::numeric_limits<int32_t>::min())
        return static_cast<uint32_t>(std::numeric_limits<int32_t>::min());
    if (whole >= std::numeric_limits<int32_t>::max())
        return static_cast<uint32_t>(std::numeric_limits<int32_t>::max());
    return static_cast<uint32_t>(static_cast<int32_t>(whole));
}

uint32_t OfficeBinaryHelper::TruncatedUnsigned(double number)
{
    // Written as a negation so that NaN lands here too, along with zero and negatives. Positive
    // infinity goes on to the upper limit, where TruncatedSigned() would give 0.
    if (!(number > 0))
        return 0;
    if (number >= 4294967295.0)
        return UINT32_MAX;
    return static_cast<uint32_t>(number);
}

// Rounds first and leaves the range limits to TruncatedSigned(): 2.5 gives 3, and -2.5 gives -3.
uint32_t OfficeBinaryHelper::RoundedSigned(double number)
{
    // Half away from zero.
    return TruncatedSigned(std::isfinite(number) ? std::round(number) : 0);
}

} // namespace kelmo
