/*
 * Hands out the stored from and to colours, alpha always 0xFF, in the byte order
 * ColorTransformHelper produces.
 */
#include "Engine/Presentation/AnimatedProperties.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"

namespace kelmo {

uint32_t AnimatedColor::GetFromColor() const
{
    return ColorTransformHelper::RGBAToClientColor(GetFromColor_());
}

uint32_t AnimatedColor::GetToColor() const
{
    return ColorTransformHelper::RGBAToClientColor(GetToColor_());
}

} // namespace kelmo
