/*
 * Turns tab stops stored in inches into the list in points that a ParagraphStyleSettings carries.
 * SetupTabStopsSetting calls TabStops, which gathers an optional stop at the right edge, then the
 * explicit stops, then left stops every half inch. The three share one cap, so explicit stops use
 * up room before default ones.
 */
#include "App/Classes/PageLayout/TabStopHelper.h"

#include "Engine/Document/Styles/TabInfo.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

TextAlignment TabStopHelper::TabStopTypeToTabAlignmentType(int32_t type)
{
    switch (type) {
    case 1:
        return TextAlignment::kCenter;
    case 2:
        return TextAlignment::kRight;
    default:
        // Decimal stops are left stops that align on a point (TabStops);
        // bar stops lay out as left stops.
        return TextAlignment::kLeft;
    }
}

double TabStopHelper::tabStopPositionWithPosition(double position, double rightIndent, double lineWidth)
{
    const double indent = std::isfinite(rightIndent) ? rightIndent : 0;
    // On a 468-point line with a 0.5-inch indent, a stop at 500 lands on 432.
    return std::min(position, lineWidth - indent * 72);
}

std::vector<TextTab> TabStopHelper::TabStops(
    const TabInfo* tabs, double rightIndent, bool hasAbsoluteTab, double rectX, double rectWidth)
{
    std::vector<TextTab> out;
    // An infinite width would otherwise fill the list with default stops up to the cap.
    if (!std::isfinite(rectX) || !std::isfinite(rectWidth))
        return out;
    const double lineRight = rectX + rectWidth;
    if (hasAbsoluteTab)
        out.push_back({ TextAlignment::kRight, tabStopPositionWithPosition(rectWidth, rightIndent, rectWidth) });
    double last = 0;
    const uint32_t count = tabs ? tabs->GetTabStopCount() : 0;
    for (uint32_t i = 0; i < count && out.size() < kTotalNumberOfTabStops; ++i) {
        const TabStop1* stop = tabs->GetTabStop(i);
        // A null stop or non-finite position becomes 0 and still takes a slot.
        const double position = stop && std::isfinite(stop->GetPosition()) ? stop->GetPosition() : 0;
        const int32_t type = stop ? stop->GetTabStopType() : 0;
        out.push_back({ TabStopTypeToTabAlignmentType(type),
            tabStopPositionWithPosition(position * 72, rightIndent, rectWidth), type == kDecimalStop ? u'.' : u'\0' });
        // Kept in inches and before the indent limit, to match k * 0.5 below: with last at 1.25,
        // the first default is k = 3, at 108 points.
        last = std::max(last, position);
    }
    // Default stops: counted, never more than the room left.
    for (uint64_t k = 0; k * 36.0 < lineRight && out.size() < kTotalNumberOfTabStops; ++k)
        if (k * 0.5 > last)
            out.push_back({ TextAlignment::kLeft, k * 36.0 });
    return out;
}

bool TabStopHelper::SetupTabStopsSetting(ParagraphStyleSettings& setting, const TabInfo* tabs, double rightIndent,
    bool hasAbsoluteTab, double rectX, double rectWidth)
{
    setting.tabStops = TabStops(tabs, rightIndent, hasAbsoluteTab, rectX, rectWidth);
    setting.defaultTabInterval = 36;
    return true;
}

} // namespace kelmo
