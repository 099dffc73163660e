// The Jub value wrappers: platform objects written as plain values, arrays
// of up to ten of them up to the end marker, and their equality.

#include "App/Classes/Animations/Jub/ColorObjects.h"
#include "App/Classes/Animations/Jub/EffectGeometry.h"
#include "Platform/Foundation/Null.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Foundation/String.h"

#include <gtest/gtest.h>

using namespace kelmo;

namespace {

double NumberAt(const kelmo::Array& array, uint32_t i)
{
    const auto* n = DynamicCast<kelmo::Number>(array.ObjectAt(i));
    return n ? n->DoubleValue() : -1;
}

} // namespace

TEST(ValueWrappers, MakeArrayStopsAtTheEndMarkerAndTheFirstNull)
{
    Ref<kelmo::Array> two = Jub::Array::makeArray(false, 1, 2.5, Jub::END);
    ASSERT_EQ(two->Count(), 2u);
    EXPECT_FALSE(DynamicCast<kelmo::MutableArray>(two.get()));
    EXPECT_EQ(DynamicCast<kelmo::Number>(two->ObjectAt(0))->GetKind(), kelmo::Number::Kind::Integer);
    EXPECT_EQ(NumberAt(*two, 0), 1);
    EXPECT_EQ(NumberAt(*two, 1), 2.5);

    Ref<kelmo::Array> empty = Jub::Array::makeArray(true, Jub::END);
    EXPECT_EQ(empty->Count(), 0u);
    EXPECT_TRUE(DynamicCast<kelmo::MutableArray>(empty.get()));

    Ref<String> a = String::Create(u"a"), b = String::Create(u"b");
    Ref<kelmo::Array> cut = Jub::Array::makeArray(false, a.get(), Jub::NIL, b.get(), Jub::END);
    ASSERT_EQ(cut->Count(), 1u);
    EXPECT_EQ(cut->ObjectAt(0), a.get());

    // Ten values and no end marker: all ten.
    Ref<kelmo::Array> ten = Jub::Array::makeArray(false, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9);
    ASSERT_EQ(ten->Count(), 10u);
    EXPECT_EQ(NumberAt(*ten, 9), 9);

    // The constructor: mutable off, its trailing values the end marker.
    const Jub::Array list(1, 2.5f);
    ASSERT_TRUE(list.platformArray());
    EXPECT_EQ(list.platformArray()->Count(), 2u);
    EXPECT_EQ(list.size(), 2u);
    // An existing array is wrapped as it is.
    const Jub::Array wrapped(*two);
    EXPECT_EQ(wrapped.platformArray(), two.get());
}

TEST(ValueWrappers, EqualityAndTheEndMarker)
{
    EXPECT_TRUE(Jub::END == Jub::END);
    EXPECT_TRUE(Jub::NIL == Jub::NIL);
    Ref<String> text = String::Create(u"x");
    const Jub::Object values[] = { 1, 2.5, Matrix3D(), Jub::Object(text.get()), Jub::NIL };
    for (const Jub::Object& v : values) {
        EXPECT_FALSE(v == Jub::END);
        EXPECT_FALSE(Jub::END == v);
    }
    // Two different number objects of the same value.
    Ref<kelmo::Number> first = kelmo::Number::CreateDouble(3), second = kelmo::Number::CreateDouble(3);
    EXPECT_TRUE(Jub::Object(first.get()) == Jub::Object(second.get()));
    EXPECT_TRUE(Jub::Object(3.0) == Jub::Object(second.get()));
    EXPECT_FALSE(Jub::Object(4.0) == Jub::Object(second.get()));
    // A null on the left, or on the right, against an object.
    EXPECT_FALSE(Jub::NIL == Jub::Object(text.get()));
    EXPECT_FALSE(Jub::Object(text.get()) == Jub::NIL);
    EXPECT_TRUE(Jub::Object(nullptr) == Jub::NIL);
    EXPECT_TRUE(Jub::Object(Matrix3D().translateX(2)) == Jub::Object(Matrix3D().translateX(2)));
    EXPECT_FALSE(Jub::Object(Matrix3D().translateX(2)) == Jub::Object(Matrix3D()));
}

TEST(ValueWrappers, MatrixNumbersAndMutableArrays)
{
    // The identity wrapped and unwrapped as a layer transform.
    const Jub::Value identity(Matrix3D {});
    const auto* box = DynamicCast<Jub::TransformValue>(identity.platformObject());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->transform(), CATransform3D::Identity());
    EXPECT_EQ(*identity.value().As<CATransform3D>(), CATransform3D::Identity());
    // The 16 values copied unchanged.
    std::array<double, 16> entries {};
    for (size_t i = 0; i < 16; ++i)
        entries[i] = double(i) + 0.5;
    const Jub::Value odd(Matrix3D(CATransform3D::FromValues(entries)));
    EXPECT_EQ(DynamicCast<Jub::TransformValue>(odd.platformObject())->transform().Values(), entries);
    // Numbers of each kind.
    EXPECT_EQ(DynamicCast<kelmo::Number>(Jub::Number(7).platformObject())->IntegerValue(), 7);
    EXPECT_EQ(DynamicCast<kelmo::Number>(Jub::Number(0.25f).platformObject())->DoubleValue(), 0.25);
    EXPECT_EQ(Jub::END.platformObject(), nullptr);

    Jub::MutableArray list;
    EXPECT_EQ(list.platformMutableArray().Count(), 0u);
    list += 1;
    list += Jub::NIL;
    Ref<CGColor> colour = CGColor::Create(CGColorSpace::Model::DeviceRGB, { 1, 0, 0, 1 });
    list += colour.get();
    kelmo::MutableArray& platform = list.platformMutableArray();
    ASSERT_EQ(platform.Count(), 3u);
    EXPECT_EQ(NumberAt(platform, 0), 1);
    EXPECT_TRUE(IsNullPlaceholder(platform.ObjectAt(1)));
    EXPECT_EQ(platform.ObjectAt(2), colour.get());
    EXPECT_EQ(list.platformArray(), &platform);
}
