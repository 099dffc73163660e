#pragma once

// The app's colour values as objects: components in a device colour space
// (grey and alpha, or red, green, blue and alpha, each 0 to 1), made by the
// not-owned constructors and handed around as Refs.

#include "Platform/Foundation/Object.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace kelmo {

class CGColorSpace final : public Object {
public:
    enum class Model { DeviceGray, DeviceRGB, Pattern };
    static Ref<CGColorSpace> Create(Model model) { return adoptRef(new CGColorSpace(model)); }
    Model GetModel() const noexcept { return m_model; }
    // Colour components of the space, without alpha.
    size_t ComponentCount() const noexcept { return m_model == Model::DeviceRGB ? 3 : m_model == Model::DeviceGray; }

private:
    explicit CGColorSpace(Model model) : m_model(model) { }
    Model m_model;
};

class CGColor final : public Object {
public:
    static Ref<CGColor> Create(CGColorSpace::Model model, std::vector<double> components)
    {
        return adoptRef(new CGColor(model, std::move(components)));
    }
    CGColorSpace::Model Model() const noexcept { return m_model; }
    // The components with alpha last.
    const std::vector<double>& Components() const noexcept { return m_components; }

private:
    CGColor(CGColorSpace::Model model, std::vector<double> components)
        : m_model(model),
          m_components(std::move(components))
    {
    }
    CGColorSpace::Model m_model;
    std::vector<double> m_components;
};

Ref<CGColorSpace> CGColorSpaceMakeDeviceRGB();
Ref<CGColorSpace> CGColorSpaceMakeDeviceGray();
// components holds the space's colour components and then alpha; missing
// ones are 0 (alpha 1), extra ones are dropped.
Ref<CGColor> CGColorMake(const CGColorSpace& space, const double* components);

} // namespace kelmo
