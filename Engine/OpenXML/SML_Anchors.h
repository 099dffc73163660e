#pragma once

// The measures of a sheet's drawing anchors, and what the anchor classes
// (OpenXML_20_5) do beyond reading: a marker's cell index read with its
// refusals, and SML_anchor_Base::SetAnchorPosition, which writes a new cell
// position back into a marker when the user drags an object on the sheet.

#include "Engine/OpenXML/OpenXML_20_5.h"
#include "Engine/OpenXML/OpenXML_22_9.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class SML_ST_UniversalMeasure final : public DML_22_9_ST_Base {
public:
    SML_ST_UniversalMeasure() = delete;

    static constexpr double kEMUPerInch = 914400.0;

    // Inches from a coordinate's text: a universal measure (a number with
    // one of the units mm, cm, in, pt, pc or pi) by its unit; else the text
    // read as a whole number of EMU (leading sign and digits; what follows
    // is ignored, text that is no number reads 0) divided by 914,400.
    // Always finite.
    static double ToLogicalUnit(const String* text);
    // Inches to whole EMU, rounded half away from zero and held within the
    // 64-bit range (NaN gives 0).
    static int64_t FromLogicalUnit(double inches);
};

} // namespace kelmo
