#pragma once

// The tab stops of an engine paragraph style as the text layout's tab
// setting: the document's own stops, then default stops every half inch.

#include "Platform/Text/ParagraphStyle.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class ParagraphStyleBase;
class TabInfo;
class TabStop1;

class TabStopHelper final {
public:
    // The most stops one paragraph gets: a style from a file may list any
    // number, and default stops grow with the width.
    static constexpr uint32_t kTotalNumberOfTabStops = 1024;
    // The document's type of a stop aligned on its decimal point.
    static constexpr int32_t kDecimalStop = 3;

    static TextAlignment TabStopTypeToTabAlignmentType(int32_t type);
    // Points, limited to the line's width less the right indent.
    static double tabStopPositionWithPosition(double position, double rightIndent, double lineWidth);
    // The stops for a paragraph laid out in rect (points): an absolute tab
    // first (a right tab at the right indent), the style's stops in list
    // order, then left stops every 36 points past the last of them, up to
    // the rect's right edge.
    static std::vector<TextTab> TabStops(
        const TabInfo* tabs, double rightIndent, bool hasAbsoluteTab, double rectX, double rectWidth);
    // Fills the setting's stops; the default interval then reaches past
    // the stops given.
    static bool SetupTabStopsSetting(ParagraphStyleSettings& setting, const TabInfo* tabs, double rightIndent,
        bool hasAbsoluteTab, double rectX, double rectWidth);
};

} // namespace kelmo
