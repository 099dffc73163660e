// The effects' additions to layer animations (timed factory, typed values,
// groups, stopping, pausing) and their geometry values (vectors, chained
// 4×4 transforms, rectangles, random values, gradient images).

#include "App/Classes/Animations/Jub/EffectGeometry.h"
#include "App/Classes/Animations/ViewAnimationSupport.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Foundation/String.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// Layer animations are run against a clock that the tests move with harness.advance, so a value
// part of the way through can be worked out beforehand. The fixture puts a new 100 by 100 view
// into the harness window for each of its tests, and animations added to that view are checked
// through its stored values, its animation keys and its presentation values. Property copying,
// layer class lookup, geometry and gradient images are tested without the fixture. Group and key
// counters, registered classes, the permission to animate and the random source outlive a single
// call, so tests read them first or put them back afterwards.
constexpr double kHalfTurn = 3.14159265358979323846;

// A value of another type gives NaN, not 0. EXPECT_NEAR fails on NaN, so a wrong type cannot pass
// for a number.
double Number(const CAValue& v)
{
    const double* d = v.As<double>();
    return d ? *d : NAN;
}

// Keeps the two kinds of stop message apart: yes counts animations that ran to their end, no those
// cut short.
class StopCounter final : public CAAnimationDelegate {
public:
    static Ref<StopCounter> Create() { return adoptRef(new StopCounter()); }
    void animationDidStop(CAAnimation&, bool finished) override { (finished ? yes : no)++; }
    int yes = 0, no = 0;

private:
    StopCounter() = default;
};

class ViewAnimationSupportTest : public ::testing::Test {
protected:
    UITestHarness harness;
    Ref<UIView> view = UIView::Create({ 0, 0, 100, 100 });
    void SetUp() override { harness.window().addSubview(*view); }
};

TEST_F(ViewAnimationSupportTest, FactoryTimesTheAnimation)
{
    harness.advance(2);
    // After the key path come the delay, duration, repeat count and whether to run back again.
    Ref<CABasicAnimation> a = animationWithKeyPath<CABasicAnimation>("opacity", 0.5f, 2.0f, 1.5f, true);
    EXPECT_EQ(a->keyPath(), "opacity");
    // The delay is added to the current time, 2 + 0.5, so the begin time is a point on the clock
    // and not an offset.
    EXPECT_DOUBLE_EQ(a->beginTime(), 2.5);
    EXPECT_EQ(a->duration(), 2);
    EXPECT_EQ(a->repeatCount(), 1.5);
    EXPECT_TRUE(a->autoreverses());
    // Refused numbers leave the defaults.
    Ref<CAKeyframeAnimation> k = animationWithKeyPath<CAKeyframeAnimation>("position", 0, NAN, -1, false);
    // The NaN duration and the repeat count of -1 are dropped, yet the animation itself is still
    // made.
    EXPECT_EQ(k->duration(), 0);
    EXPECT_EQ(k->repeatCount(), 0);
}

TEST_F(ViewAnimationSupportTest, TypedValuesAndTheirDefaults)
{
    Ref<CABasicAnimation> a = CABasicAnimation::animationWithKeyPath("transform");
    // Nothing stored: sixteen zeros, not the identity.
    const CATransform3D none = fromTransform(*a);
    for (double v : none.Values())
        EXPECT_EQ(v, 0);
    // With nothing stored, the getter for an object answers null and the one for a plain number
    // answers 0, so only the first can tell "nothing" from a stored zero.
    EXPECT_FALSE(fromNumber(*a));
    EXPECT_EQ(toInt(*a), 0);
    // An animation has one from value and one to value, which all the typed setters write. Each
    // call replaces what was there, whatever its type, so every check below depends on the latest
    // setter for its end.
    setFromTransform(*a, CATransform3D::Translation(1, 2, 3));
    EXPECT_EQ(fromTransform(*a).m43, 3);
    setToBool(*a, true);
    EXPECT_TRUE(toBool(*a));
    setFromInt(*a, -7);
    EXPECT_EQ(fromInt(*a), -7);
    setToFloat(*a, 0.25f);
    // 0.25 has an exact binary form, so it passes between float and double unchanged and can be
    // compared for equality.
    EXPECT_EQ(toFloat(*a), 0.25f);
    ASSERT_TRUE(toNumber(*a));
    EXPECT_EQ(toNumber(*a)->DoubleValue(), 0.25);
    setFromPoint(*a, { 3, 4 });
    EXPECT_EQ(fromPoint(*a).y, 4);
    EXPECT_EQ(fromRect(*a).width, 0); // a point is not a rect
    setToRect(*a, { 1, 2, 3, 4 });
    EXPECT_EQ(toRect(*a).height, 4);
    setToSize(*a, { 5, 6 });
    EXPECT_EQ(toSize(*a).width, 5);
    setFromColor(*a, { 0.1, 0.2, 0.3, 0.4 });
    EXPECT_EQ(fromColor(*a).alpha, 0.4);
    Ref<GraphicsPath> path = GraphicsPath::Create();
    setToPath(*a, path.get());
    // The same path object comes back, not an equal copy.
    EXPECT_EQ(toPath(*a).get(), path.get());
    // The from value holds a colour at this point, and asking for it as an image gives null
    // instead of a conversion.
    EXPECT_FALSE(fromImage(*a));
    // NaN is refused: the old value stays.
    setFromFloat(*a, NAN);
    EXPECT_EQ(fromColor(*a).alpha, 0.4);
}

TEST_F(ViewAnimationSupportTest, OwnKeyAddAndStopKeepingTheValue)
{
    Ref<CABasicAnimation> a = CABasicAnimation::animationWithKeyPath("opacity");
    a->setFromValue(1.0);
    a->setToValue(0.0);
    a->setDuration(1);
    Ref<StopCounter> counter = StopCounter::Create();
    // The delegate is set before the animation is added, so that it is in place for the stop
    // message.
    a->setDelegate(counter);
    addAnimationUnderOwnKey(*a, *view);
    const auto* key = dynamic_cast<const String*>(a->valueForKey("animationKey"));
    ASSERT_TRUE(key);
    char expected[32];
    // The key is the animation's address as text. It is also stored in the animation under
    // "animationKey", so the later stop needs just the animation and the view.
    std::snprintf(expected, sizeof expected, "%p", static_cast<const void*>(a.get()));
    EXPECT_EQ(key->UTF8(), expected);
    EXPECT_EQ(view->layer().animationKeys(), std::vector<std::string> { expected });
    harness.advance(0.25);
    // With true, the value now showing is kept: from 1 to 0 in one second, a quarter of the way
    // gives 0.75. Without that the view would fall back to its stored opacity once the animation
    // is gone.
    stopAnimation(*a, *view, true);
    EXPECT_NEAR(view->opacity(), 0.75, 1e-9);
    EXPECT_EQ(view->layer().animationCount(), 0u);
    // The animation was removed before its end, so the delegate hears "not finished".
    EXPECT_EQ(counter->no, 1);
}

TEST_F(ViewAnimationSupportTest, GroupsByNamePrefix)
{
    // Other tests may already have raised the counter, so the names are expected relative to its
    // value now. From 4, the two calls give "fade-5:" and "fade-6:".
    const int32_t before = animationGroupCounter();
    const std::string first = uniqueAnimationGroupNameWithPrefix("fade");
    const std::string second = uniqueAnimationGroupNameWithPrefix("fade");
    EXPECT_EQ(first, "fade-" + std::to_string(before + 1) + ":");
    EXPECT_EQ(second, "fade-" + std::to_string(before + 2) + ":");
    // Keys of group 1 ending in 1 and 7 go; those of group 12 stay.
    CALayer& layer = view->layer();
    // The colon ends the group name for a reason: "fade-12:3" begins with "fade-1" but not with
    // "fade-1:".
    for (const char* key : { "fade-1:1", "fade-1:7", "fade-12:3", "other" }) {
        Ref<CABasicAnimation> a = CABasicAnimation::animationWithKeyPath("opacity");
        a->setDuration(5);
        layer.addAnimation(*a, key);
    }
    const std::string group1 = "fade-1:";
    removeAnimationsWithGroupName(*view, &group1);
    EXPECT_EQ(layer.animationKeys(), (std::vector<std::string> { "fade-12:3", "other" }));
    // The key counter numbers keys within any group.
    const int32_t keyBefore = animationKeyCounter();
    addAnimation(*view, *CABasicAnimation::animationWithKeyPath("opacity"), second);
    // A key is the group name followed by the next key number. Group "fade-6:" with the counter at
    // 3 gives "fade-6:4".
    EXPECT_EQ(layer.animationKeys().back(), second + std::to_string(keyBefore + 1));
    addAnimation(*view, *CABasicAnimation::animationWithKeyPath("opacity"));
    // Two keys were left, one was added to a group and one without a group, which makes four.
    EXPECT_EQ(layer.animationCount(), 4u);
    // A null name means no filter, so keys outside any group go too.
    removeAnimationsWithGroupName(*view, nullptr);
    EXPECT_EQ(layer.animationCount(), 0u);
}

TEST_F(ViewAnimationSupportTest, FreezingAGroupKeepsTheAnimations)
{
    view->setPosition({ 0, 0 });
    const std::string group = uniqueAnimationGroupNameWithPrefix("move");
    Ref<CABasicAnimation> move = CABasicAnimation::animationWithKeyPath("position");
    move->setFromValue(GraphicsPoint { 0, 0 });
    move->setToValue(GraphicsPoint { 100, 0 });
    move->setDuration(1);
    Ref<CABasicAnimation> fade = CABasicAnimation::animationWithKeyPath("opacity");
    fade->setFromValue(1.0);
    fade->setToValue(0.0);
    fade->setDuration(1);
    addAnimation(*view, *move, group);
    // The fade goes into another group, so it can show that freezing one group leaves the others
    // alone.
    addAnimation(*view, *fade, "elsewhere");
    harness.advance(0.5);
    // Half of the way from 0 to 100 is 50, and that is written to the view. The opacity stays 1,
    // because its animation was not named.
    applyFinalStateForAnimationsWithGroupName(*view, &group);
    EXPECT_NEAR(view->position().x, 50, 1e-9);
    EXPECT_EQ(view->opacity(), 1);
    // Freezing copies values but removes nothing: both animations are still attached.
    EXPECT_EQ(view->layer().animationCount(), 2u);
    // Null takes in all groups, so the fade's halfway value of 0.5 is now stored as well.
    applyFinalStateForAnimationsWithGroupName(*view, nullptr);
    EXPECT_NEAR(view->opacity(), 0.5, 1e-9);
    EXPECT_EQ(view->layer().animationCount(), 2u);
}

TEST_F(ViewAnimationSupportTest, StopMovingKeepsShiftedValuesAndTheClock)
{
    CALayer& layer = view->layer();
    auto addFade = [&]() {
        Ref<CABasicAnimation> fade = CABasicAnimation::animationWithKeyPath("opacity");
        fade->setFromValue(0.2);
        fade->setToValue(0.8);
        fade->setDuration(1);
        // Filling on both sides makes the animation hold 0.2 before its start and 0.8 after its
        // end. A clock moved beyond either end then still reads a defined value.
        fade->setFillMode(CAFillMode::kBoth);
        layer.addAnimation(*fade, "fade");
    };
    addFade();
    harness.advance(0.5);
    // Halfway, the opacity shows 0.5. The forward stop stores the end value 0.8 instead, and the
    // backward stop further down stores the start value 0.2.
    stopAnimationsMovingForward(layer);
    EXPECT_NEAR(layer.opacity(), 0.8, 1e-9);
    // No shift of the layer's clock may remain, or animations added later would start at the wrong
    // point.
    EXPECT_EQ(layer.timeOffset(), 0);
    addFade();
    harness.advance(0.5);
    stopAnimationsMovingBackward(layer);
    EXPECT_NEAR(layer.opacity(), 0.2, 1e-9);
    // The clock is the layer's own again: a new animation runs from now.
    EXPECT_EQ(layer.timeOffset(), 0);
    addFade();
    harness.advance(0.25);
    // A quarter of the way from 0.2 to 0.8 is 0.2 + 0.25 × 0.6 = 0.35. A clock still shifted would
    // give another value.
    EXPECT_NEAR(Number(layer.presentationValueForKeyPath("opacity")), 0.35, 1e-9);
}

TEST_F(ViewAnimationSupportTest, PauseThenResume)
{
    CALayer& layer = view->layer();
    Ref<CABasicAnimation> turn = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    turn->setFromValue(0.0);
    // From 0 to 1 in one second, the value equals the seconds played, which makes the pause easy
    // to read off.
    turn->setToValue(1.0);
    turn->setDuration(1);
    layer.addAnimation(*turn, "turn");
    harness.advance(0.4);
    pauseAnimations(layer);
    harness.advance(3);
    EXPECT_NEAR(Number(layer.presentationValueForKeyPath("transform.rotation.z")), 0.4, 1e-9);
    resumeAnimations(layer);
    // Resuming must not jump: the three seconds spent paused do not count as played.
    EXPECT_NEAR(Number(layer.presentationValueForKeyPath("transform.rotation.z")), 0.4, 1e-9);
    harness.advance(0.5);
    // 0.4 before the pause and 0.5 after it give 0.9. Counting the pause would make 3.9 seconds,
    // long past the end.
    EXPECT_NEAR(Number(layer.presentationValueForKeyPath("transform.rotation.z")), 0.9, 1e-9);
    // The setter returns the earlier setting, which was true here. The second call therefore
    // returns false while it allows animations again for the tests that follow.
    EXPECT_FALSE(setAnimationsAllowed(false) == false);
    EXPECT_FALSE(animationsAllowed());
    EXPECT_FALSE(setAnimationsAllowed(true));
}

// Two classes declaring properties by hand: a source whose own class has a
// number, a colour reference and an image reference, and a target whose
// "picture" takes an object and whose "tint" an object.
class Described : public Reflectable {
public:
    static Ref<Described> Create(bool target) { return adoptRef(new Described(target)); }
    // The flag picks the description, so one C++ class plays both the source and the target.
    const ClassDescription& GetClass() const override { return m_target ? TargetClass() : SourceClass(); }
    RefPtr<Object> time, tint, picture;
    std::vector<std::string> setters;

private:
    explicit Described(bool target) : m_target(target) { }
    // Builds a setter that stores the value and also notes the property's name. The list of names
    // shows which setters ran and in what order. The cast holds because these descriptions are
    // handed out by Described objects alone.
    static ClassDescription::Setter Set(RefPtr<Object> Described::*field, const char* name)
    {
        return [field, name](Reflectable& o, Object* v) {
            static_cast<Described&>(o).*field = v;
            static_cast<Described&>(o).setters.push_back(name);
        };
    }
    static ClassDescription::Getter Get(RefPtr<Object> Described::*field)
    {
        return [field](const Reflectable& o) { return static_cast<const Described&>(o).*field; };
    }
    static const ClassDescription& SourceClass()
    {
        // Made at the first call and kept for the rest of the run, so the reference returned stays
        // valid.
        static ClassDescription* const c = [] {
            auto* d = new ClassDescription("SourceLayer", nullptr);
            d->AddProperty("time", "Td,N", 8, Get(&Described::time), Set(&Described::time, "time"));
            d->AddProperty("tint", "T^{CGColor=},N", 8, Get(&Described::tint), Set(&Described::tint, "tint"));
            d->AddProperty(
                "picture", "T^{CGImage=},N", 8, Get(&Described::picture), Set(&Described::picture, "picture"));
            return d;
        }();
        return *c;
    }
    static const ClassDescription& TargetClass()
    {
        static ClassDescription* const c = [] {
            auto* d = new ClassDescription("TargetView", nullptr);
            d->AddProperty("time", "Td,N", 8, Get(&Described::time), Set(&Described::time, "time"));
            // Here the tint and the picture are objects, while the source declares them as colour
            // and image references. Only the time has the same type on both sides.
            d->AddProperty("tint", "T@,N", 8, Get(&Described::tint), Set(&Described::tint, "tint"));
            d->AddProperty("picture", "T@,N", 8, Get(&Described::picture), Set(&Described::picture, "picture"));
            return d;
        }();
        return *c;
    }
    bool m_target;
};

TEST(ViewAnimationCopyProperties, TypedValuesOnlyAndTheColourConversion)
{
    // The type code runs from after the T to the comma, or to the end of the text if there is
    // none. A text without a T entry gives an empty code.
    EXPECT_EQ(PropertyTypeCode("T^{CGColor=},N"), "^{CGColor=}");
    EXPECT_EQ(PropertyTypeCode("T@"), "@");
    EXPECT_EQ(PropertyTypeCode("R,N"), "");
    Ref<Described> source = Described::Create(false), target = Described::Create(true);
    source->time = Number::CreateDouble(0.5);
    // All three values are plain number objects. What gets copied is thus decided by the declared
    // types, not by what the properties hold.
    source->tint = Number::CreateInteger(0xFF0000FF);
    source->picture = Number::CreateInteger(42);
    // The image reference meets an object setter: skipped, not handed over raw.
    EXPECT_EQ(CopyProperties(*source, *target), 2u);
    // The time matches in type, and a colour reference is accepted for an object property. Both
    // arrive in the order they were declared.
    EXPECT_EQ(target->setters, (std::vector<std::string> { "time", "tint" }));
    EXPECT_EQ(target->time.get(), source->time.get());
    EXPECT_FALSE(target->picture);
    target->setters.clear();
    // The function names what to leave out: it is true for the time, so just the tint is copied.
    // The list was emptied first to show this run alone.
    EXPECT_EQ(CopyProperties(*source, *target, [](std::string_view name) { return name == "time"; }), 1u);
    EXPECT_EQ(target->setters, std::vector<std::string> { "tint" });
}

TEST(ViewAnimationLayerClasses, ByViewClassNameAndOwnKeys)
{
    // An entry holds the layer class name, a function that makes such a layer, and the keys the
    // class declares itself.
    registerAnimatedLayerClass({ "GlowViewLayer", [] { return AnimatedLayer::Create(); }, { "glowColor", "time" } });
    registerAnimatedLayerClass(
        { "BaseOfficeDocumentFrameViewLayer", [] { return AnimatedLayer::Create(); }, { "animatedFillColor" } });
    registerAnimatedLayerClass({ "OrphanLayer", [] { return AnimatedLayer::Create(); }, { "time" } });
    bool glowAllows = true;
    // The function looks at glowAllows each time it is asked, so changing the variable later
    // changes the answer without registering again.
    registerAnimatedViewClass("GlowView", [&] { return glowAllows; });
    registerAnimatedViewClass("BaseOfficeDocumentFrameView", [] { return true; });

    ASSERT_TRUE(Jub_layerClass("GlowView"));
    // The layer name is the view's class name with "Layer" added.
    EXPECT_EQ(Jub_layerClass("GlowView")->name, "GlowViewLayer");
    ASSERT_TRUE(Jub_layerClass("PolygonFrameView"));
    // PolygonFrameView has no layer of its own name here and receives that of
    // BaseOfficeDocumentFrameView.
    EXPECT_EQ(Jub_layerClass("PolygonFrameView")->name, "BaseOfficeDocumentFrameViewLayer");
    EXPECT_FALSE(Jub_layerClass("NoSuchView"));
    Ref<AnimatedLayer> made = Jub_layerClass("GlowView")->make();
    EXPECT_EQ(made->animationCount(), 0u);

    // Three things have to hold for true: the layer class declares the key, a view class exists
    // under the name without "Layer", and that view class allows animations.
    EXPECT_TRUE(Jub_needsDisplayForKey("GlowViewLayer", "glowColor"));
    // Not declared by the class itself (opacity is the platform layer's).
    EXPECT_FALSE(Jub_needsDisplayForKey("GlowViewLayer", "opacity"));
    // No view class of that name.
    EXPECT_FALSE(Jub_needsDisplayForKey("OrphanLayer", "time"));
    EXPECT_FALSE(Jub_needsDisplayForKey("AnimatedLayer", "time"));
    // This name is shorter than the ending "Layer", so no view name can be cut from it, and the
    // answer is false.
    EXPECT_FALSE(Jub_needsDisplayForKey("Lay", "time"));
    // The view class refuses animations.
    glowAllows = false;
    EXPECT_FALSE(Jub_needsDisplayForKey("GlowViewLayer", "glowColor"));
    // The earlier function refers to glowAllows, which ends with this test. The new one captures
    // nothing.
    registerAnimatedViewClass("GlowView", [] { return true; });
    // Animations not allowed: no layer class at all.
    setAnimationsAllowed(false);
    EXPECT_FALSE(Jub_layerClass("GlowView"));
    // The permission is shared by the whole process; left off, it would stop animations in later
    // tests.
    setAnimationsAllowed(true);
}

TEST(EffectGeometry, CornerValues)
{
    const CGxRect r({ 10, 20 }, { 30, 40 });
    // The centre is 10 + 30 / 2 = 25. Corner 2 lies opposite the origin, so its y is 20 + 40 = 60.
    EXPECT_EQ(r.center().x, 25);
    EXPECT_EQ(r.point(2).y, 60);
    // Corners are numbered 0 to 3, and any index beyond gives the zero point.
    EXPECT_EQ(r.point(4).x, 0);
    EXPECT_EQ(r.point(4).y, 0);
    const Jub::Rectangle j(10, 0, 5, 0);
    EXPECT_EQ(j.midX(), 12.5f);
    // A height of -10 from y 10 reaches down to 0, so the edges are at 10 and 0.
    const Jub::Rectangle k(CGRectMake(0, 10, 20, -10));
    // Top is the larger y whichever way the height runs.
    EXPECT_EQ(k.leftTop().y, 10);
    EXPECT_EQ(k.leftBottom().y, 0);
    EXPECT_EQ(k.rightCenter().x, 20);
    EXPECT_EQ(k.topCenter().x, 10);
    Vector<float, 2u> v(3, 4);
    EXPECT_EQ(v.length(), 5);
    // (3, 4) + 2 × (1, 1) gives (5, 6), the point subtracted two lines on.
    v += Vector<float, 2u>(1, 1) * 2;
    EXPECT_EQ(v.point().x, 5);
    EXPECT_EQ((v - Vector<float, 2u>(CGPoint { 5, 6 })).lengthSquared(), 0);
    Vector<float, 3u> w(1, 2, 3);
    // The accessor returns a reference, so a component can be assigned through it.
    w.z() = 9;
    EXPECT_EQ(w.z(), 9);
}

TEST(EffectGeometry, MatrixChainsActInReverse)
{
    // translate then rotateZ: a point turns first, then moves.
    const Matrix3D m = Matrix3D().translate(10, 0, 0).rotateZ(kHalfTurn / 2);
    // A point is a row multiplied from the left, with the translation in m41 to m43. For (1, 0)
    // the new x is m11 + m41 and the new y is m12 + m42.
    const CATransform3D& t = m.transform();
    // (1, 0) turns to (0, 1), then moves to (10, 1).
    EXPECT_NEAR(1 * t.m11 + t.m41, 10, 1e-12);
    EXPECT_NEAR(1 * t.m12 + t.m42, 1, 1e-12);
    // Translating twice adds up; z −1 moves away from the viewer.
    const Matrix3D twice = Matrix3D().translate(0, 50, 0).translate(0, 50, 0);
    EXPECT_EQ(twice.transform(), Matrix3D().translate(0, 100, 0).transform());
    EXPECT_EQ(Matrix3D().translateZ(-1).transform().m43, -1);
    // A scale after a translation (in the chain) scales first.
    const CATransform3D s = Matrix3D().translateX(5).scale(2, 2, 1).transform();
    // x = 1 is doubled and then moved by 5, giving 7. The other order would give (1 + 5) × 2 = 12.
    EXPECT_EQ(1 * s.m11 + s.m41, 7);
    // The operations leave the matrix unchanged.
    const Matrix3D base = Matrix3D().rotateX(1);
    (void)base.rotateY(1);
    EXPECT_EQ(base.transform(), CATransform3D::Rotation(1, 1, 0, 0));
}

TEST(EffectGeometry, ValueListsForKeyFrames)
{
    // Numbers of each kind and matrices, in order; a list built up by +=.
    const Jub::Array list { 1, 0.5f, 2.25, Matrix3D().translateZ(-1) };
    ASSERT_EQ(list.size(), 4u);
    // Integers and floats are all held as double, so one type reads each number in the list.
    EXPECT_EQ(*list[0].As<double>(), 1);
    EXPECT_EQ(*list[1].As<double>(), 0.5);
    EXPECT_EQ(*list[2].As<double>(), 2.25);
    ASSERT_TRUE(list[3].As<CATransform3D>());
    EXPECT_EQ(list[3].As<CATransform3D>()->m43, -1);
    EXPECT_EQ(Jub::Array {}.size(), 0u);
    Jub::Array grown;
    grown += 3;
    grown += Matrix3D().rotateZ(1);
    EXPECT_EQ(grown.size(), 2u);
    // The animations take it as their values.
    Ref<CAKeyframeAnimation> k = CAKeyframeAnimation::animationWithKeyPath("transform");
    EXPECT_TRUE(k->setValues(Jub::Array { Matrix3D(), Matrix3D().translate(0, 100, 0) }));
    const CAValue mid = k->valueAtProgress(0.5, {}, {});
    ASSERT_TRUE(mid.As<CATransform3D>());
    // Progress 0.5 lies midway between the two matrices, so m42 is half of 100.
    EXPECT_NEAR(mid.As<CATransform3D>()->m42, 50, 1e-9);
    // A value that is not a number is refused by the animation, as any.
    EXPECT_FALSE(k->setValues(Jub::Array { 1.0, std::nan("") }));
}

TEST(EffectGeometry, RandomValuesFromTheInstalledSource)
{
    // The source delivers 31 bits, from 0 for the lower bound to 2147483647 for the upper. The
    // third entry is just under half, and the last is 2^31 + 4, of which the low bits leave 4.
    std::vector<long> script { 0, 2147483647, 1073741823, 0x7FFFFFFF + 5L };
    size_t next = 0;
    setRandomSource([&]() { return script[next++ % script.size()]; });
    EXPECT_EQ(RandomValue<int>(0, 10), 0);
    EXPECT_EQ(RandomValue<int>(0, 10), 10);
    EXPECT_EQ(RandomValue<int>(0, 10), 4); // 4.999… truncates
    EXPECT_EQ(RandomValue<int>(0, 10), 0); // only the low 31 bits count: 4 → 0
    // A fixed seed gives the same thousand values in each run.
    std::mt19937 seeded(3);
    setRandomSource([&]() { return long(seeded() & 0x7FFFFFFF); });
    for (int i = 0; i < 1000; ++i) {
        // A range whose ends are equal has to give that one value.
        EXPECT_EQ(RandomValue<int>(0, 0), 0);
        const float f = RandomValue<float>(0, 2.5f);
        EXPECT_GE(f, 0);
        EXPECT_LE(f, 2.5f);
    }
    // The installed function refers to a local of this test, so it is taken out before that local
    // ends.
    setRandomSource(nullptr);
    // Both ranges are 0 to 1, so the number itself stays as it is and only the conversion shows:
    // cut towards zero, held at the largest int, and 0 for NaN. A value outside the source range
    // is not pulled back into it.
    EXPECT_EQ((MapValue<double, int>(-2.7, 0, 1, 0, 1)), -2);
    EXPECT_EQ((MapValue<double, int>(1e300, 0, 1, 0, 1)), INT32_MAX);
    EXPECT_EQ((MapValue<double, int>(NAN, 0, 1, 0, 1)), 0);
    EXPECT_EQ((MapValue<double, float>(0.1, 0, 1, 0, 1)), 0.1f);
}

TEST(EffectGeometry, GradientImages)
{
    const GraphicsColor white { 1, 1, 1, 1 }, black { 0, 0, 0, 1 };
    // Rect: 100 × 50, inner 0, outer 50: the top triangle runs from (50, 0)
    // (outer colour) to (50, 25) (inner colour).
    RefPtr<UIImage> rect = rectGradientImageWithSize({ 100, 50 }, 0, 50, white, black, 3);
    ASSERT_TRUE(rect);
    // Pixels are read from a context and not from the image, so the image is drawn at scale 1,
    // where one pixel is one unit.
    RefPtr<GraphicsContext> probe = GraphicsContext::CreateImageContext({ 100, 50 }, 1);
    probe->DrawImage({ 0, 0, 100, 50 }, rect->GetCGImage());
    EXPECT_LT(probe->GetPixel(50, 0).red, 10);
    EXPECT_GT(probe->GetPixel(50, 24).red, 240);
    // The middle of pixel 12 is at 12.5, half of the 25 units from edge to centre, so white and
    // black mix evenly.
    EXPECT_NEAR(probe->GetPixel(50, 12).red, 128, 12);
    // Radial: inner colour in the middle, outer at the radius.
    RefPtr<UIImage> radial = radialGradientImageWithSize({ 64, 64 }, 0, 32, white, black, 3);
    ASSERT_TRUE(radial);
    probe = GraphicsContext::CreateImageContext({ 64, 64 }, 1);
    probe->DrawImage({ 0, 0, 64, 64 }, radial->GetCGImage());
    EXPECT_GT(probe->GetPixel(32, 32).red, 240);
    // The middle of pixel 1 is about 30.5 from the centre, or 95 percent of the radius 32. The
    // colour is nearly black but not quite, hence the limit of 20.
    EXPECT_LT(probe->GetPixel(1, 32).red, 20);
    // Diamond: distance along the diagonal.
    RefPtr<UIImage> diamond = diamondGradientImageWithSize({ 64, 64 }, 0, 45.254834f, white, black, 3);
    // The outer distance 45.254834 is 32 × √2, the way from the centre of a 64 by 64 image to its
    // corner, so the corner pixels get nearly the outer colour.
    ASSERT_TRUE(diamond);
    probe = GraphicsContext::CreateImageContext({ 64, 64 }, 1);
    probe->DrawImage({ 0, 0, 64, 64 }, diamond->GetCGImage());
    EXPECT_GT(probe->GetPixel(31, 31).red, 235);
    EXPECT_LT(probe->GetPixel(1, 1).red, 20);
    // Sizes that make no image.
    EXPECT_FALSE(rectGradientImageWithSize({ 0, 10 }, 0, 1, white, black, 0));
    // A width of zero, NaN or a billion gives null and not an empty image, so callers have to test
    // the result.
    EXPECT_FALSE(radialGradientImageWithSize({ NAN, 10 }, 0, 1, white, black, 0));
    EXPECT_FALSE(diamondGradientImageWithSize({ 1e9, 10 }, 0, 1, white, black, 0));
}

} // namespace
} // namespace kelmo
