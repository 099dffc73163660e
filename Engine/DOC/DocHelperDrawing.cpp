// DocHelper's drawing steps: the DOC corrections of an arrow's adjust
// values read from its records, and a grouped shape's child anchor.

#include "Engine/DOC/DocHelper.h"

#include "Engine/OfficeBinary/OfficeArtShapeRecords.h"
#include "Engine/OfficeBinary/OfficeArtSpContainer.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"

#include <cmath>
#include <limits>
#include <string_view>

namespace kelmo {

namespace {

enum class DOCArrow { None, Right, Up, LeftRight, Callout };

DOCArrow ArrowOf(const KelmoComplexShape& shape)
{
    const String* preset = shape.GetPresetShapeType();
    if (!preset)
        return DOCArrow::None;
    std::u16string_view name = preset->View();
    if (name == u"rightArrow")
        return DOCArrow::Right;
    if (name == u"upArrow")
        return DOCArrow::Up;
    if (name == u"leftRightArrow")
        return DOCArrow::LeftRight;
    if (name == u"leftArrowCallout" || name == u"upArrowCallout")
        return DOCArrow::Callout;
    return DOCArrow::None;
}

// The longer side over the shorter when the first is the longer; 1 for a
// square or a side that is not a positive length, never an endless ratio.
double SideRatio(double first, double second)
{
    if (!std::isfinite(first) || !std::isfinite(second) || first <= 0 || second <= 0 || first <= second)
        return 1;
    return first / second;
}

// Inches as 576ths, half away from zero, held to the field's range.
int32_t ChildUnits(double inches)
{
    double units = std::round(inches * 576);
    if (!std::isfinite(units))
        return 0;
    if (units >= std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (units <= std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(units);
}

int32_t Offset(int32_t from, int64_t by)
{
    int64_t to = static_cast<int64_t>(from) + by;
    if (to > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (to < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(to);
}

OfficeArtChildAnchor* GroupedAnchor(OfficeArtSpContainer& shape)
{
    return shape.clientAnchor ? nullptr : shape.childAnchor.get();
}

} // namespace

uint32_t DocHelper::GetCorrectedAdjustorIdForShapeRead(const KelmoComplexShape& shape, uint32_t adjustorId)
{
    switch (ArrowOf(shape)) {
    case DOCArrow::Right:
    case DOCArrow::Up:
    case DOCArrow::LeftRight:
        return adjustorId == 1 ? 2 : 1;
    case DOCArrow::Callout:
        return adjustorId == 1 ? 4 : adjustorId == 4 ? 1 : adjustorId;
    case DOCArrow::None:
        break;
    }
    return adjustorId;
}

double DocHelper::GetCorrectedAdjustorValueForShapeRead(KelmoComplexShape& shape, uint32_t adjustorId, double x)
{
    // The head's stored value is a share of the shorter side; the preset's
    // is one of the longer, hence the side ratio.
    constexpr double kHeadScale = 1.7;
    double width = shape.GetWidth(), height = shape.GetHeight();
    switch (ArrowOf(shape)) {
    case DOCArrow::Right:
        return adjustorId == 1 ? 100000 - 2 * x : (100000 - x) * SideRatio(width, height) * kHeadScale;
    case DOCArrow::Up:
        return adjustorId == 1 ? 100000 - 2 * x : x * SideRatio(height, width) * kHeadScale;
    case DOCArrow::LeftRight:
        return adjustorId == 1 ? 100000 - 2 * x : x * SideRatio(width, height) * kHeadScale;
    case DOCArrow::Callout:
        if (adjustorId == 1)
            return shape.GetAdjustValue(2) + 50000 - x;
        if (adjustorId == 2)
            return 50000 - x;
        return adjustorId == 4 ? 100000 - x : x;
    case DOCArrow::None:
        break;
    }
    return x;
}

void DocHelper::SetShapeAdjustedPosition(OfficeArtSpContainer& shape, double x, double y)
{
    OfficeArtChildAnchor* anchor = GroupedAnchor(shape);
    if (!anchor)
        return;
    int64_t width = static_cast<int64_t>(anchor->xRight_) - anchor->xLeft_;
    int64_t height = static_cast<int64_t>(anchor->yBottom_) - anchor->yTop_;
    anchor->xLeft_ = ChildUnits(x);
    anchor->yTop_ = ChildUnits(y);
    // The shape moves whole: its size stays.
    anchor->xRight_ = Offset(anchor->xLeft_, width);
    anchor->yBottom_ = Offset(anchor->yTop_, height);
}

void DocHelper::SetShapeAdjustedExtent(OfficeArtSpContainer& shape, double width, double height)
{
    OfficeArtChildAnchor* anchor = GroupedAnchor(shape);
    if (!anchor)
        return;
    anchor->xRight_ = Offset(anchor->xLeft_, ChildUnits(width));
    anchor->yBottom_ = Offset(anchor->yTop_, ChildUnits(height));
}

} // namespace kelmo
