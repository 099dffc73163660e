#pragma once

// The small values the slide effects compute their geometry with: float
// vectors, a chainable 4×4 transform in the layer's layout, a rectangle
// with named points (top is the larger y), random values in a range, and
// typed value lists for key frames.
//
// Random values come from one source for the whole process: by default the
// C library's random(), never seeded, so every process draws the same
// sequence; tests install a seeded or scripted source instead.

#include "App/Classes/Animations/Jub/Geometry.h"
#include "App/Classes/Animations/Jub/RuntimeHelpers.h"
#include "Platform/Foundation/Array.h"
#include "Platform/UI/CAAnimation.h"
#include "Platform/UI/CATransform3D.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

namespace kelmo {

template <typename T, unsigned N> struct Vector;

template <> struct Vector<float, 2u> {
    float x = 0, y = 0;

    Vector() = default;
    Vector(float vx, float vy) : x(vx), y(vy) { }
    explicit Vector(CGPoint p) : x(float(p.x)), y(float(p.y)) { }
    CGPoint point() const { return { x, y }; }

    Vector operator+(const Vector& o) const { return { x + o.x, y + o.y }; }
    Vector operator-(const Vector& o) const { return { x - o.x, y - o.y }; }
    Vector operator*(float f) const { return { x * f, y * f }; }
    Vector& operator+=(const Vector& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector& operator-=(const Vector& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector& operator*=(float f)
    {
        x *= f;
        y *= f;
        return *this;
    }
    float lengthSquared() const { return x * x + y * y; }
    float length() const { return std::sqrt(lengthSquared()); }
};

template <> struct Vector<float, 3u> {
    Vector(float vx, float vy, float vz) : m_v { vx, vy, vz } { }
    float& x() { return m_v[0]; }
    float& y() { return m_v[1]; }
    float& z() { return m_v[2]; }

private:
    float m_v[3];
};

// Each operation answers a new matrix whose step acts on points before
// this one's: m.translate(a).rotateZ(b) turns by b, then moves by a, then
// applies m (row vectors: T × M).
class Matrix3D {
public:
    Matrix3D() = default;
    explicit Matrix3D(const CATransform3D& transform) : m_transform(transform) { }
    const CATransform3D& transform() const { return m_transform; }
    operator CATransform3D() const { return m_transform; }

    Matrix3D translate(double x, double y, double z) const;
    Matrix3D translateX(double x) const { return translate(x, 0, 0); }
    Matrix3D translateY(double y) const { return translate(0, y, 0); }
    Matrix3D translateZ(double z) const { return translate(0, 0, z); }
    // Radians about the axis; positive about z turns +x towards +y.
    Matrix3D rotate(double angle, double x, double y, double z) const;
    Matrix3D rotateX(double angle) const { return rotate(angle, 1, 0, 0); }
    Matrix3D rotateY(double angle) const { return rotate(angle, 0, 1, 0); }
    Matrix3D rotateZ(double angle) const { return rotate(angle, 0, 0, 1); }
    Matrix3D scale(double x, double y, double z) const;

private:
    CATransform3D m_transform;
};

class CGColor;

namespace Jub {

// left, bottom, width, height, laid out as a rect (origin x, origin y,
// width, height). Bottom is the smaller y, top the larger.
class Rectangle {
public:
    Rectangle() = default;
    explicit Rectangle(const CGRect& r)
        : m_left(r.origin.x),
          m_bottom(r.origin.y),
          m_width(r.size.width),
          m_height(r.size.height)
    {
    }
    Rectangle(float left, float bottom, float width, float height)
        : m_left(left),
          m_bottom(bottom),
          m_width(width),
          m_height(height)
    {
    }
    float left() const { return float(m_left); }
    float bottom() const { return float(m_bottom); }
    float width() const { return float(m_width); }
    float height() const { return float(m_height); }
    float midX() const { return float(m_left + m_width / 2); }
    float midY() const { return float(m_bottom + m_height / 2); }
    CGPoint center() const { return { midX(), midY() }; }
    CGPoint leftBottom() const { return { minX(), minY() }; }
    CGPoint leftTop() const { return { minX(), maxY() }; }
    CGPoint rightBottom() const { return { maxX(), minY() }; }
    CGPoint rightTop() const { return { maxX(), maxY() }; }
    CGPoint leftCenter() const { return { minX(), midY() }; }
    CGPoint topCenter() const { return { midX(), maxY() }; }
    CGPoint rightCenter() const { return { maxX(), midY() }; }
    CGPoint bottomCenter() const { return { midX(), minY() }; }
    CGRect rect() const { return CGRectMake(m_left, m_bottom, m_width, m_height); }

private:
    double minX() const { return std::fmin(m_left, m_left + m_width); }
    double maxX() const { return std::fmax(m_left, m_left + m_width); }
    double minY() const { return std::fmin(m_bottom, m_bottom + m_height); }
    double maxY() const { return std::fmax(m_bottom, m_bottom + m_height); }
    double m_left = 0, m_bottom = 0, m_width = 0, m_height = 0;
};

// The platform's box of a 3-D transform: what a Jub::Value hands over.
class TransformValue final : public kelmo::Object {
public:
    static Ref<TransformValue> Create(const CATransform3D& transform)
    {
        return adoptRef(new TransformValue(transform));
    }
    const CATransform3D& transform() const { return m_transform; }

private:
    explicit TransformValue(const CATransform3D& transform) : m_transform(transform) { }
    CATransform3D m_transform;
};

// A value written where a platform object is expected: a number (int,
// float or double) or a matrix, which also serve as layer-animation
// values, or a platform object itself (null allowed). The end marker END
// closes an argument list and is never a real object. A number or matrix
// becomes its platform object (a Number, a TransformValue) on first use,
// held by the wrapper; a wrapped platform object is held as well, so
// what a wrapper hands over stays valid while the wrapper lives.
class Object {
public:
    Object(int v) : m_value(double(v)), m_kind(Kind::kInteger) { }
    Object(float v) : m_value(double(v)), m_kind(Kind::kDouble) { }
    Object(double v) : m_value(v), m_kind(Kind::kDouble) { }
    Object(const Matrix3D& m) : m_value(m.transform()), m_kind(Kind::kTransform) { }
    Object(const CATransform3D& t) : m_value(t), m_kind(Kind::kTransform) { }
    Object(CAValue v) : m_value(std::move(v)), m_kind(Kind::kOther) { }
    Object(kelmo::Object* object) : m_object(object), m_kind(Kind::kReference) { }
    Object(std::nullptr_t) : m_kind(Kind::kReference) { }

    const CAValue& value() const { return m_value; }
    operator const CAValue&() const { return m_value; }
    // The platform object wrapped or made for the value; null for NIL and
    // for END.
    kelmo::Object* platformObject() const;
    bool isEnd() const { return m_kind == Kind::kEnd; }
    // The same reference (both null included), else false when either is
    // END, else the platform's equality; a null on the left is false.
    bool operator==(const Object& other) const;

    static Object End()
    {
        Object end(nullptr);
        end.m_kind = Kind::kEnd;
        return end;
    }

private:
    enum class Kind { kInteger, kDouble, kTransform, kOther, kReference, kEnd };
    CAValue m_value;
    mutable RefPtr<kelmo::Object> m_object;
    Kind m_kind;
};

// Made when the program loads, before any code of the app runs.
extern const Object NIL;
extern const Object END;

// A number and a boxed matrix, as the Part's types name them.
class Number : public Object {
public:
    Number(int v) : Object(v) { }
    Number(float v) : Object(v) { }
    Number(double v) : Object(v) { }
};
class Value : public Object {
public:
    Value(const Matrix3D& m) : Object(m) { }
};

// A typed list of values for CAKeyframeAnimation::setValues (brace lists
// and += keep every value given, in order), and the platform array it
// stands for: one wrapped as it is, one made from up to ten values up to
// the first END (and the first null before it), or the typed values boxed.
class Array {
public:
    Array() = default;
    Array(std::initializer_list<Object> objects)
    {
        m_values.reserve(objects.size());
        for (const Object& o : objects)
            m_values.push_back(o.value());
    }
    explicit Array(kelmo::Array& platform) : m_platform(&platform) { }
    Array(const Object& o1, const Object& o2, const Object& o3 = END, const Object& o4 = END, const Object& o5 = END,
        const Object& o6 = END, const Object& o7 = END, const Object& o8 = END, const Object& o9 = END,
        const Object& o10 = END);

    static Ref<kelmo::Array> makeArray(bool mutableArray, const Object& o1, const Object& o2 = END,
        const Object& o3 = END, const Object& o4 = END, const Object& o5 = END, const Object& o6 = END,
        const Object& o7 = END, const Object& o8 = END, const Object& o9 = END, const Object& o10 = END);

    Array& operator+=(const Object& o)
    {
        m_values.push_back(o.value());
        return *this;
    }
    size_t size() const { return m_values.size(); }
    const CAValue& operator[](size_t i) const { return m_values[i]; }
    const std::vector<CAValue>& values() const { return m_values; }
    operator std::vector<CAValue>() const { return m_values; }
    kelmo::Array* platformArray() const;
    operator kelmo::Array*() const { return platformArray(); }

protected:
    std::vector<CAValue> m_values;
    mutable RefPtr<kelmo::Array> m_platform;
};

// A new empty mutable platform array; += appends through addObj, so a null
// is stored as the null placeholder.
class MutableArray : public Array {
public:
    MutableArray();
    MutableArray& operator+=(const Object& o);
    MutableArray& operator+=(kelmo::CGColor* color);
    kelmo::MutableArray& platformMutableArray() const;
};

} // namespace Jub

// A draw of 31 random bits (0 to 2147483647), as random() answers.
using RandomSource = std::function<long()>;
// Installs the process's source; null puts random() back.
void setRandomSource(RandomSource source);
long drawRandom();

// A value between min and max: a draw mapped from [0, 2147483647]. The int
// form truncates, so max comes only from the largest draw.
template <typename T> T RandomValue(T min, T max)
{
    const double r = double(drawRandom() & 0x7FFFFFFF);
    return MapValue<double, T>(r, 0, 2147483647.0, min, max);
}

} // namespace kelmo
