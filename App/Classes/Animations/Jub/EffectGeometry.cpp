/*
 * Composes transforms, boxes numbers and matrices as platform objects, and builds lists that hold
 * typed animation values beside a platform array. Boxing happens on demand in
 * Object::platformObject, which equality and list building both go through. Random draws pass
 * through one process-wide source that can be replaced.
 */
#include "App/Classes/Animations/Jub/EffectGeometry.h"

#include "App/Classes/Animations/Jub/CollectionAdditions.h"
#include "App/Classes/Animations/Jub/ColorObjects.h"
#include "Platform/Foundation/Number.h"

#include <cstdlib>

namespace kelmo {

Matrix3D Matrix3D::translate(double x, double y, double z) const
{
    // The new step is the left operand, so it reaches points first: from identity, translate(10,
    // 0, 0).scale(2, 2, 2) takes x = 1 to 2 and then to 12.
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

namespace Jub {

const Object NIL(nullptr);
const Object END = Object::End();

kelmo::Object* Object::platformObject() const
{
    // An earlier box is reused, so repeated calls hand over the same pointer.
    if (m_object || m_kind == Kind::kReference || m_kind == Kind::kEnd)
        return m_object.get();
    if (m_kind == Kind::kTransform) {
        if (const auto* t = m_value.As<CATransform3D>())
            m_object = TransformValue::Create(*t);
    } else if (const auto* d = m_value.As<double>()) {
        // Every number is held as a double, so the kind decides the box: Object(3) becomes an
        // integer Number, Object(3.0) a double one.
        m_object
            = m_kind == Kind::kInteger ? kelmo::Number::CreateInteger(int64_t(*d)) : kelmo::Number::CreateDouble(*d);
    }
    return m_object.get();
}

bool Object::operator==(const Object& other) const
{
    // NIL and END both hand over null, so the kind must be tested before the pointers or the two
    // would compare equal.
    if (isEnd() || other.isEnd())
        return isEnd() && other.isEnd();
    kelmo::Object* a = platformObject();
    kelmo::Object* b = other.platformObject();
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    // ObjectsEqual knows nothing of this box and would compare it by identity, so equal matrices
    // in separate boxes are matched here.
    if (const auto* ta = DynamicCast<TransformValue>(a)) {
        const auto* tb = DynamicCast<TransformValue>(b);
        return tb && ta->transform() == tb->transform();
    }
    return ObjectsEqual(a, b);
}

Array::Array(const Object& o1, const Object& o2, const Object& o3, const Object& o4, const Object& o5, const Object& o6,
    const Object& o7, const Object& o8, const Object& o9, const Object& o10)
    : m_platform(makeArray(false, o1, o2, o3, o4, o5, o6, o7, o8, o9, o10))
{
    // Stops where makeArray stops, which keeps both lists aligned by index: (1, 2, NIL, 3) leaves
    // two entries in each.
    for (const Object* o : { &o1, &o2, &o3, &o4, &o5, &o6, &o7, &o8, &o9, &o10 }) {
        if (*o == END || !o->platformObject())
            break;
        m_values.push_back(o->value());
    }
}

Ref<kelmo::Array> Array::makeArray(bool mutableArray, const Object& o1, const Object& o2, const Object& o3,
    const Object& o4, const Object& o5, const Object& o6, const Object& o7, const Object& o8, const Object& o9,
    const Object& o10)
{
    std::vector<RefPtr<kelmo::Object>> elements;
    for (const Object* o : { &o1, &o2, &o3, &o4, &o5, &o6, &o7, &o8, &o9, &o10 }) {
        if (*o == END)
            break;
        kelmo::Object* object = o->platformObject();
        if (!object)
            break;
        elements.push_back(object);
    }
    if (!mutableArray)
        return kelmo::Array::Create(std::move(elements));
    Ref<kelmo::MutableArray> list = kelmo::MutableArray::Create(uint32_t(elements.size()));
    for (const RefPtr<kelmo::Object>& element : elements)
        list->Add(element.get());
    return list;
}

kelmo::Array* Array::platformArray() const
{
    if (!m_platform) {
        std::vector<RefPtr<kelmo::Object>> elements;
        for (const CAValue& value : m_values) {
            // Typed values carry no integer kind, so the brace list {1, 2} is boxed as double
            // Numbers, while Array(1, 2) holds integer ones.
            if (const auto* d = value.As<double>())
                elements.push_back(kelmo::Number::CreateDouble(*d));
            else if (const auto* t = value.As<CATransform3D>())
                elements.push_back(TransformValue::Create(*t));
        }
        m_platform = kelmo::Array::Create(std::move(elements));
    }
    return m_platform.get();
}

MutableArray::MutableArray()
{
    m_platform = kelmo::MutableArray::Create();
}

kelmo::MutableArray& MutableArray::platformMutableArray() const
{
    // The cast relies on the constructor having put a mutable array in m_platform.
    return *static_cast<kelmo::MutableArray*>(m_platform.get());
}

MutableArray& MutableArray::operator+=(const Object& o)
{
    addObj(platformMutableArray(), o.platformObject());
    m_values.push_back(o.value());
    return *this;
}

MutableArray& MutableArray::operator+=(kelmo::CGColor* color)
{
    addObj(platformMutableArray(), color);
    return *this;
}

} // namespace Jub

namespace {

RandomSource& Source()
{
    // Built on first use, so it is ready even for a caller running during static initialization.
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
    // An empty std::function throws when called, so it is tested first and random() answers
    // instead.
    return source ? source() : ::random();
}

} // namespace kelmo
