/*
 * Exercises the reflection layer through two small classes that register their properties by hand,
 * with a getter and setter lambda for each. ReflectedLayer holds one property of each naming kind,
 * and ReflectedShapeLayer names it as its base and adds one more. The tests then reach the fields
 * by name, through accessor names, invocations, copying between objects and a printed dump.
 * Lookups by name follow the base chain, while the property list of a class holds its own
 * declarations alone.
 */
#include "App/Classes/Animations/Jub/PropertyRegistry.h"
#include "AppTestSupport.h"
#include "Platform/Foundation/Number.h"

#include <gtest/gtest.h>

using namespace kelmo;
using kelmo::apptest::PrintedBy;
using kelmo::apptest::ReportedConditions;

namespace {

// A layer-like class with one property of each naming kind, and a subclass
// adding its own.
class ReflectedLayer : public Reflectable {
public:
    static Ref<ReflectedLayer> Create() { return adoptRef(new ReflectedLayer()); }
    static const ClassDescription& Description()
    {
        // Built on the first call and kept for the life of the process, so references to it and to
        // its cached property list stay valid.
        static ClassDescription* const s_class = [] {
            auto* c = new ClassDescription("ReflectedLayer", nullptr);
            // The registered size describes the declared type, four doubles, although the field
            // here is a single double. Invocations report this size as their return length, so the
            // two need not agree with the storage.
            c->AddProperty(
                "frame", "T{CGRect},N", sizeof(double) * 4,
                [](const Reflectable& o) { return RefPtr<Object>(Number::CreateDouble(Self(o).frame)); },
                [](Reflectable& o, Object* v) { Self(o).frame = Value(v); });
            // The getter name is passed as an argument of its own besides appearing in the
            // attribute string; the setter keeps its default name, setHidden:.
            c->AddProperty(
                "hidden", "Tc,N,GisHidden", 1,
                [](const Reflectable& o) { return RefPtr<Object>(Number::CreateBoolean(Self(o).hidden)); },
                [](Reflectable& o, Object* v) { Self(o).hidden = Value(v) != 0; }, "isHidden");
            // The empty string leaves the getter at its default name and lets the setter name
            // follow as the last argument.
            c->AddProperty(
                "opacity", "Tf,N,SsetAlpha:", sizeof(float),
                [](const Reflectable& o) { return RefPtr<Object>(Number::CreateDouble(Self(o).opacity)); },
                [](Reflectable& o, Object* v) { Self(o).opacity = Value(v); }, "", "setAlpha:");
            // The null setter makes the property read-only: SetValue refuses it and copying by
            // name passes it over.
            c->AddProperty(
                "identifier", "T@,R,N", sizeof(void*),
                [](const Reflectable&) { return RefPtr<Object>(Number::CreateInteger(7)); }, nullptr);
            c->AddMethod("layoutSublayers", 0,
                [](Reflectable&, const std::vector<RefPtr<Object>>&) { return RefPtr<Object>(); });
            return c;
        }();
        return *s_class;
    }
    const ClassDescription& GetClass() const override { return Description(); }

    double frame = 0;
    bool hidden = false;
    double opacity = 1;

protected:
    ReflectedLayer() = default;
    // Lets getters and setters share one cast. The static_cast is unchecked, so it relies on the
    // lambdas being handed a ReflectedLayer; dropping const holds because Create makes objects
    // that are not const.
    static ReflectedLayer& Self(const Reflectable& o)
    {
        return const_cast<ReflectedLayer&>(static_cast<const ReflectedLayer&>(o));
    }
    // A null or an object that is not a Number reads as 0, so setting hidden from one gives false.
    static double Value(Object* v)
    {
        auto* n = DynamicCast<Number>(v);
        return n ? n->DoubleValue() : 0;
    }
};

class ReflectedShapeLayer final : public ReflectedLayer {
public:
    static Ref<ReflectedShapeLayer> Create() { return adoptRef(new ReflectedShapeLayer()); }
    static const ClassDescription& Description()
    {
        static ClassDescription* const s_class = [] {
            // Asking for the base description here builds it first, so the chain is complete
            // before the subclass is used.
            auto* c = new ClassDescription("ReflectedShapeLayer", &ReflectedLayer::Description());
            c->AddProperty(
                "cornerRadius", "Td,N", sizeof(double),
                [](const Reflectable& o) {
                    return RefPtr<Object>(
                        Number::CreateDouble(static_cast<const ReflectedShapeLayer&>(o).cornerRadius));
                },
                [](Reflectable& o, Object* v) { static_cast<ReflectedShapeLayer&>(o).cornerRadius = Value(v); });
            return c;
        }();
        return *s_class;
    }
    const ClassDescription& GetClass() const override { return Description(); }
    double cornerRadius = 0;
};

} // namespace

TEST(AppReflection, AccessorNamesFollowTheRules)
{
    // An undeclared name still gets default accessors: the getter is the name itself, the setter
    // is "set", the name with its first letter raised, and a colon. The empty name shows the edge,
    // giving "set:".
    const ClassDescription& c = ReflectedLayer::Description();
    struct Case {
        const char* property;
        const char* getter;
        const char* setter;
    } cases[] = {
        { "frame", "frame", "setFrame:" },
        { "hidden", "isHidden", "setHidden:" },
        { "opacity", "opacity", "setAlpha:" },
        { "undeclared", "undeclared", "setUndeclared:" },
        { "", "", "set:" },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.property);
        EXPECT_EQ(c.getterSelectorForProperty(k.property), k.getter);
        EXPECT_EQ(c.setterSelectorForProperty(k.property), k.setter);
    }
    // A subclass sees its base's custom names.
    EXPECT_EQ(ReflectedShapeLayer::Description().getterSelectorForProperty("hidden"), "isHidden");
}

TEST(AppReflection, ClassPropertiesAreCachedPerClassAndOwnOnly)
{
    const Array& first = ReflectedLayer::Description().classProperties();
    const Array& second = ReflectedLayer::Description().classProperties();
    // The addresses are compared, not the contents, so a list rebuilt on each call would fail.
    EXPECT_EQ(&first, &second);
    ASSERT_EQ(first.Count(), 4u);
    const char16_t* names[] = { u"frame", u"hidden", u"opacity", u"identifier" };
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(first.At<String>(i)->Equals(names[i]));
    const Array& sub = ReflectedShapeLayer::Description().classProperties();
    EXPECT_NE(&sub, &first);
    // The four inherited properties must not appear; a caller that wants them has to walk the base
    // classes.
    ASSERT_EQ(sub.Count(), 1u);
    EXPECT_TRUE(sub.At<String>(0)->Equals(u"cornerRadius"));
}

TEST(AppReflection, InvocationsCallGettersAndSettersByName)
{
    Ref<ReflectedShapeLayer> layer = ReflectedShapeLayer::Create();
    const ClassDescription& c = layer->GetClass();
    // c describes the subclass, while opacity is declared on the base, so this lookup has to climb
    // the chain. It also has to yield setAlpha: and not setOpacity:.
    RefPtr<Invocation> setter = c.invocationForSetter("opacity");
    ASSERT_TRUE(setter);
    EXPECT_EQ(setter->Selector(), "setAlpha:");
    EXPECT_EQ(setter->Target(), nullptr);
    // An invocation starts without a target, so target and argument must both be set before
    // Invoke.
    setter->SetTarget(layer.get());
    setter->SetArgument(0, Number::CreateDouble(0.25));
    setter->Invoke();
    EXPECT_DOUBLE_EQ(layer->opacity, 0.25);
    RefPtr<Invocation> getter = c.invocationForGetter("frame");
    ASSERT_TRUE(getter);
    EXPECT_EQ(getter->methodReturnLength(), sizeof(double) * 4);
    EXPECT_EQ(c.invocationForGetter("hidden")->methodReturnLength(), 1u);

    // An unknown selector gives null and reports one condition, "signature"; PrintedBy captures
    // that report so it can be compared.
    RefPtr<Invocation> missing;
    std::string printed = PrintedBy([&] { missing = c.invocationForSelector("noSuchOperation"); });
    EXPECT_FALSE(missing);
    EXPECT_EQ(ReportedConditions(printed), std::vector<std::string> { "signature" });
    // A read-only property has no setter.
    EXPECT_FALSE(c.SetValue(*layer, "identifier", nullptr));
}

TEST(AppReflection, PropertiesCopyByNameAcrossTheClassChain)
{
    Ref<ReflectedShapeLayer> from = ReflectedShapeLayer::Create();
    from->frame = 3;
    from->hidden = true;
    from->opacity = 0.5;
    from->cornerRadius = 9;
    // The new object starts with frame 0, hidden false, opacity 1 and cornerRadius 0, all
    // different from the source, so each copied value shows.
    Ref<ReflectedShapeLayer> to = ReflectedShapeLayer::Create();
    EXPECT_EQ(CopyPropertiesByName(*from, *to), 4u); // identifier is read-only
    EXPECT_DOUBLE_EQ(to->frame, 3);
    EXPECT_TRUE(to->hidden);
    EXPECT_DOUBLE_EQ(to->opacity, 0.5);
    EXPECT_DOUBLE_EQ(to->cornerRadius, 9);
    // Onto the base class only what it declares.
    Ref<ReflectedLayer> plain = ReflectedLayer::Create();
    // frame, hidden and opacity are copied; cornerRadius is skipped because the target's class
    // does not declare it.
    EXPECT_EQ(CopyPropertiesByName(*from, *plain), 3u);
}

TEST(AppReflection, DebugObjectPrintsTheClassChainAndMembers)
{
    Ref<ReflectedShapeLayer> layer = ReflectedShapeLayer::Create();
    std::string printed = PrintedBy([&] { debugObject(*layer); });
    // The count of 1 is the reference held by layer; holding a second one in this test would
    // change the expected text.
    EXPECT_EQ(printed.rfind("retainCount=1\n ReflectedShapeLayer ReflectedLayer\n", 0), 0u) << printed;
    EXPECT_NE(printed.find("\nproperties (ReflectedShapeLayer):\n  cornerRadius {Td,N}\n"), std::string::npos);
    // A property with a setter adds both of its accessors to the printed method list.
    EXPECT_NE(
        printed.find("\nmethods (ReflectedShapeLayer):\n  cornerRadius\n  setCornerRadius:\n"), std::string::npos);
    EXPECT_NE(printed.find("  hidden {Tc,N,GisHidden}\n"), std::string::npos);
    EXPECT_NE(printed.find("  layoutSublayers\n"), std::string::npos);
    // The closing and opening brackets keep the two names apart, so this compares the first
    // section of each class: subclass first, then base.
    EXPECT_LT(printed.find("(ReflectedShapeLayer)"), printed.find("(ReflectedLayer)"));
}
