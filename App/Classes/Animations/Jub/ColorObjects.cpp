/*
 * Builds device colour spaces and colours, sizing each component list from the space's own count
 * plus one for alpha.
 */
#include "App/Classes/Animations/Jub/ColorObjects.h"

namespace kelmo {

Ref<CGColorSpace> CGColorSpaceMakeDeviceRGB()
{
    return CGColorSpace::Create(CGColorSpace::Model::DeviceRGB);
}

Ref<CGColorSpace> CGColorSpaceMakeDeviceGray()
{
    return CGColorSpace::Create(CGColorSpace::Model::DeviceGray);
}

Ref<CGColor> CGColorMake(const CGColorSpace& space, const double* components)
{
    // RGB gives 3 + 1 = 4 values and grey 1 + 1 = 2; null components leave zeros with alpha 1.
    size_t count = space.ComponentCount() + 1;
    std::vector<double> values(count, 0.0);
    values.back() = 1;
    if (components)
        values.assign(components, components + count);
    return CGColor::Create(space.GetModel(), std::move(values));
}

} // namespace kelmo
