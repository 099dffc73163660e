/*
 * Forwards picture edits to the presentation's mirror, decodes PPT placeholder, alignment and
 * spacing values, and converts shape adjust values between records and model. The adjust functions
 * share one classification of preset names, so reading and writing pick the same case, and each
 * write formula undoes its read formula for the same shape size. SetShapeAdjustValue chains the
 * write side: correct the value, scale it, check its range, map the id, then store it. The value
 * formulas take the model's adjust id, so on a read the id is mapped before the value.
 */
#include "Engine/PPTReaderWriter/PPTHelper.h"

#include "Engine/OfficeBinary/OfficeBinaryHelper.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinition.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinitionsHelper.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/Presentation/PresentationDocument.h"

#include <array>
#include <cmath>

namespace kelmo {

bool PPTHelper::SetImageData(Object* shapeContainer, uint16_t property, Object* blipEntry, Data* bytes,
    int32_t imageType, const String* description, PPTInfo* info)
{
    // A null info, or a presentation without a mirror, ends up as a null mirror, so one test
    // covers both. The blip entry and bytes are passed on unchecked.
    PresentationDocument* presentation = info ? info->GetPresentation() : nullptr;
    Mirror* mirror = presentation ? presentation->m_pPPTMirror.get() : nullptr;
    if (!mirror || !shapeContainer)
        return false;
    return mirror->SetImageData(shapeContainer, property, blipEntry, bytes, imageType, description, info);
}

int32_t PPTHelper::ShapeTypeFromPlaceholderEnum(uint32_t placeholderType)
{
    // Values 1 to 12 shift by 5, 13 to 15 become 1 to 3, and 16 to 26 shift by 2. The argument is
    // unsigned, so the upper bound check is enough.
    static constexpr std::array<int32_t, 27> kShapeTypes
        = { 0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 1, 2, 3, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28 };
    return placeholderType < kShapeTypes.size() ? kShapeTypes[placeholderType] : 0;
}

int32_t PPTHelper::TextAlignmentFromTextAlignmentEnum(int32_t alignment)
{
    if (alignment >= 0 && alignment <= 2)
        return alignment;
    return alignment >= 3 && alignment <= 6 ? 3 : 0;
}

double PPTHelper::ParaSpacingToLogicalUnit(int16_t spacing, double lineHeight)
{
    // The sign selects the unit: -288 gives 0.5 inch whatever the line height, while 150 with a
    // line height of 0.5 gives 0.75 inch.
    if (spacing <= 0)
        return -static_cast<double>(spacing) / 576.0;
    return spacing * lineHeight / 100.0;
}

namespace {

// Presets sharing an id mapping and value formulas form one group; a null or unlisted name falls
// into None, which leaves both id and value alone.
enum class ArrowPreset { None, Right, Left, Up, Callout };

ArrowPreset ArrowPresetOf(const String* preset)
{
    std::u16string_view name = preset ? preset->View() : std::u16string_view();
    if (name == u"rightArrow")
        return ArrowPreset::Right;
    if (name == u"leftArrow" || name == u"leftRightArrow")
        return ArrowPreset::Left;
    if (name == u"upArrow")
        return ArrowPreset::Up;
    if (name == u"leftArrowCallout" || name == u"upArrowCallout")
        return ArrowPreset::Callout;
    return ArrowPreset::None;
}

// The longer side over the shorter, along the side the arrow points; a
// degenerate side gives 1, never an infinite ratio.
double SideRatio(double longer, double shorter)
{
    if (!std::isfinite(longer) || !std::isfinite(shorter) || longer <= 0 || shorter <= 0 || shorter >= longer)
        return 1;
    return longer / shorter;
}

} // namespace

uint32_t PPTHelper::GetCorrectedAdjustorIdForShapeRead(const String* preset, uint32_t id)
{
    switch (ArrowPresetOf(preset)) {
    case ArrowPreset::Right:
    case ArrowPreset::Left:
    case ArrowPreset::Up:
        // Ids 1 and 2 swap; any other id also maps to 1.
        return id == 1 ? 2 : 1;
    case ArrowPreset::Callout:
        return id == 1 ? 4 : id == 4 ? 1 : id;
    case ArrowPreset::None:
        break;
    }
    return id;
}

bool PPTHelper::GetCorrectedAdjustorValueForShapeRead(
    const String* preset, uint32_t id, double x, double width, double height, double* value)
{
    double result = x;
    switch (ArrowPresetOf(preset)) {
    case ArrowPreset::Right:
        // For a 200 by 100 shape the ratio is 2, so a second value of 75000 reads as (100000 -
        // 75000) * 2 = 50000.
        result = id == 1 ? 100000 - 2 * x : (100000 - x) * SideRatio(width, height);
        break;
    case ArrowPreset::Left:
        result = id == 1 ? 100000 - 2 * x : x * SideRatio(width, height);
        break;
    case ArrowPreset::Up:
        // An up arrow points along its height, so the sides trade places in the ratio.
        result = id == 1 ? 100000 - 2 * x : x * SideRatio(height, width);
        break;
    case ArrowPreset::Callout:
        result = id == 1 ? 100000 - 2 * x : id == 2 ? 50000 - x : id == 4 ? 100000 - x : x;
        break;
    case ArrowPreset::None:
        break;
    }
    if (!std::isfinite(result))
        return false;
    if (value)
        *value = result;
    return true;
}

uint32_t PPTHelper::GetCorrectedAdjustorIdForShapeToWrite(const String* preset, uint32_t id)
{
    // The mappings are their own inverses.
    return GetCorrectedAdjustorIdForShapeRead(preset, id);
}

bool PPTHelper::GetCorrectedAdjustorValueForShapeToWrite(
    const String* preset, uint32_t id, double x, double width, double height, double* value)
{
    double result = x;
    switch (ArrowPresetOf(preset)) {
    case ArrowPreset::Right:
        // SideRatio never returns less than 1, so this cannot divide by zero. At 200 by 100, a
        // model value of 50000 for id 2 becomes 100000 - 50000 / 2 = 75000, which the read turns
        // back into 50000.
        result = id == 1 ? (100000 - x) / 2 : 100000 - x / SideRatio(width, height);
        break;
    case ArrowPreset::Left:
        result = id == 1 ? (100000 - x) / 2 : x / SideRatio(width, height);
        break;
    case ArrowPreset::Up:
        result = id == 1 ? (100000 - x) / 2 : x / SideRatio(height, width);
        break;
    case ArrowPreset::Callout:
        result = id == 1 ? (100000 - x) / 2 : id == 2 ? 50000 - x : id == 4 ? 100000 - x : x;
        break;
    case ArrowPreset::None:
        break;
    }
    if (!std::isfinite(result))
        return false;
    if (value)
        *value = result;
    return true;
}

double PPTHelper::GetCorrectedAdjustorValueToWrite(const KelmoComplexShape& shape, uint32_t id, double x)
{
    // The handles alone decide: a shape's first value reaches the records
    // before the model holds any adjustor.
    const auto* handles
        = PresetShapeDefinitionsHelper::GetOriginalPresetShapeAdjustorHandles(shape.GetPresetShapeType());
    if (!handles)
        return x;
    auto drives = [id](const String* name) { return name && PresetShapeDefinitionsHelper::GetAdjustorId(name) == id; };
    for (const RefPtr<AdjustorHandleBase>& handle : *handles) {
        // The first handle naming the id in either of its guides decides the scale.
        if (handle && (drives(handle->GetGuideAdjustor1Name()) || drives(handle->GetGuideAdjustor2Name())))
            return x / (handle->IsPolar() ? 60000 : 100000);
    }
    return x;
}

bool PPTHelper::SetShapeAdjustValue(OfficeArtSpContainer* records, KelmoComplexShape& shape, uint32_t id, double x)
{
    constexpr uint32_t kHorizontalFlipGuide = 11, kVerticalFlipGuide = 12;
    if (!records || id == kHorizontalFlipGuide || id == kVerticalFlipGuide)
        return false;
    double width = 0, height = 0;
    shape.GetInternalSize(&width, &height);
    const String* preset = shape.GetPresetShapeType();
    double corrected = 0;
    if (!GetCorrectedAdjustorValueForShapeToWrite(preset, id, x, width, height, &corrected))
        return false;
    // Handles are looked up by the model id, not the mapped one. With a position handle, 75000
    // becomes 0.75 and is stored as 16200 of 21600.
    const double stored = GetCorrectedAdjustorValueToWrite(shape, id, corrected) * OfficeBinaryHelper::kAdjustUnits;
    // The range is tested on the double, before rounding narrows it to a 32-bit property value.
    if (!std::isfinite(stored) || stored < INT32_MIN || stored > INT32_MAX)
        return false;
    const uint32_t target = GetCorrectedAdjustorIdForShapeToWrite(preset, id);
    const uint16_t property
        = static_cast<uint16_t>(OfficeBinaryHelper::kPropAdjustValue + (target >= 1 && target <= 8 ? target - 1 : 0));
    OfficeBinaryHelper::SetShapePropertyValue(records, property, OfficeBinaryHelper::RoundedSigned(stored));
    return true;
}

} // namespace kelmo
