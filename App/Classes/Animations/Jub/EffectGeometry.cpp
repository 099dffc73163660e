#include "App/Classes/Animations/Jub/EffectGeometry.h"

#include <cstdlib>

namespace kelmo {

Matrix3D Matrix3D::translate(double x, double y, double z) const
{
    return Matrix3D(CATransform3D::Concat(CATransform3D::Translation(x, y, z), m_transform));
}

Matrix3D Matrix3D::rotate(double angle, double x, double y, double z) const
{
    return Matrix3D(CATransform3D::Concat(CATransform3D::Rotation(angle, x, y, z), m_transform));
}

Matrix3D Matrix3D::scale(double x, double y, double z) const
{
    return Matrix3D(CATransform3D::Concat(CATransform3D::Scaling(x, y, z), m_transform));
}

namespace {

RandomSource& Source()
{
    static RandomSource source;
    return source;
}

} // namespace

void setRandomSource(RandomSource source)
{
    Source() = std::move(source);
}

long drawRandom()
{
    const RandomSource& source = Source();
    return source ? source() : ::random();
}

} // namespace kelmo
