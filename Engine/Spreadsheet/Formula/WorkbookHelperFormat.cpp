/*
 * Turns spreadsheet colours and gradient records into RGBA values and a KelmoGradient. The
 * gradient conversion copies style, angle and direction where the record gives usable values, then
 * resolves each stop's colour through the colour conversion, which needs the worksheet for colours
 * that do not carry their own RGB value.
 */
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/Spreadsheet/LowLevelWorksheet.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/SpreadsheetBase/FormatInfo.h"

#include <cmath>

namespace kelmo {

uint32_t WorkbookHelper::GetRGBAColorFromSpreadsheetColor(const SpreadsheetColor* color, Worksheet* worksheet)
{
    // The answer for a null colour, for colour type 0, and for a colour that needs a worksheet
    // back end when there is none.
    constexpr uint32_t kNoColor = 0xFFFFFF00u;
    if (!color || color->GetColorType() == 0)
        return kNoColor;
    if (color->GetColorType() == 1)
        return color->GetRGBColor();
    LowLevelWorksheet* backEnd = worksheet ? worksheet->GetLowLevelWorksheet() : nullptr;
    return backEnd ? backEnd->GetRGBAColorFromSpreadsheetColor(const_cast<SpreadsheetColor*>(color)) : kNoColor;
}

namespace {

// The direction a path gradient's fill-to rectangle names, compared
// exactly; -1 for any other rectangle.
int32_t GradientDirectionOfRectangle(double left, double right, double top, double bottom)
{
    struct Row {
        double left, right, top, bottom;
        int32_t direction;
    };
    // Exact comparison works for these rows because 0, 0.5 and 1 have exact binary forms; a
    // rectangle that is off by a rounding error gets no direction.
    static constexpr Row kRows[] = {
        { 0.5, 0.5, 0.5, 0.5, 2 },
        { 0, 0, 0, 0, 0 },
        { 1, 1, 0, 0, 1 },
        { 0, 0, 1, 1, 3 },
        { 1, 1, 1, 1, 4 },
    };
    for (const Row& row : kRows) {
        if (left == row.left && right == row.right && top == row.top && bottom == row.bottom)
            return row.direction;
    }
    return -1;
}

} // namespace

Ref<KelmoGradient> WorkbookHelper::GetKelmoGradientFromFormatGradientInfo(
    const FormatGradientInfo* info, Worksheet* worksheet)
{
    // A null record still yields a gradient, as Create made it, so callers need no null test for
    // that case.
    Ref<KelmoGradient> gradient = KelmoGradient::Create(nullptr);
    if (!info)
        return gradient;
    // Any other type leaves the style as Create set it.
    if (info->GetGradientType() == 0)
        gradient->SetGradientStyle_(0);
    else if (info->GetGradientType() == 1)
        gradient->SetGradientStyle_(3);
    if (std::isfinite(info->GetDegree()))
        gradient->SetAngle_(info->GetDegree());
    int32_t direction
        = GradientDirectionOfRectangle(info->GetLeft(), info->GetRight(), info->GetTop(), info->GetBottom());
    if (direction >= 0)
        gradient->SetDirection_(direction);
    // A record read from a file may give a stop count its arrays do not
    // hold: walk only the stops that are really there.
    const uint32_t stops = info->GetUsableStopCount();
    for (uint32_t i = 0; i < stops; ++i) {
        double position = info->GetStopPositions()[i];
        // A stop whose position is not finite is dropped alone; the stops after it are still
        // added.
        if (!std::isfinite(position))
            continue;
        gradient->SetGradientColor_(
            position, GetRGBAColorFromSpreadsheetColor(info->GetStopColors()[i].get(), worksheet));
    }
    return gradient;
}

} // namespace kelmo
