/*
 * Helpers for layer animations: adding them under a key, stopping, pausing and resuming them, and
 * reading or writing their end values by type. Stopping with the value kept copies what is on
 * screen into the model before the animation is removed. Group names are key prefixes, so a whole
 * group can be found again from the layer's keys alone. The rest copies declared properties
 * between objects, looks up registered layer classes and draws gradient images. Shared state is
 * one permission flag, two counters and two class registries.
 */
#include "App/Classes/Animations/ViewAnimationSupport.h"

#include "App/Classes/Animations/Jub/RuntimeHelpers.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Platform/Foundation/String.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsGradient.h"
#include "Platform/Graphics/GraphicsLimits.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>

namespace kelmo {

namespace {

// While false, Jub_layerClass finds no layer class.
bool g_animationsAllowed = true;
int32_t g_groupCounter = 0;
int32_t g_keyCounter = 0;

// Wraps past the largest value instead of overflowing.
int32_t Next(int32_t& counter)
{
    // Goes from INT32_MAX to 1, so 0 is only seen before the first use.
    counter = counter == INT32_MAX ? 1 : counter + 1;
    return counter;
}

std::string KeyOf(const CAAnimation& animation)
{
    // Empty when the animation has no such value or the value is not a String; stopAnimation then
    // does nothing.
    const auto* key = dynamic_cast<const String*>(animation.valueForKey("animationKey"));
    return key ? key->UTF8() : std::string();
}

bool StartsWith(const std::string& key, const std::string& prefix)
{
    // An empty prefix matches every key.
    return key.size() >= prefix.size() && key.compare(0, prefix.size(), prefix) == 0;
}

// The presented value of the key path of the animation under the key, set
// as the model value.
void KeepPresented(CALayer& layer, const std::string& key)
{
    // Does nothing for a key the layer does not hold, or for an animation without a key path.
    CAAnimation* animation = layer.animationForKey(key);
    if (!animation || animation->animatedKeyPath().empty())
        return;
    const std::string keyPath = animation->animatedKeyPath();
    const CAValue shown = layer.presentationValueForKeyPath(keyPath);
    // When no value is presented, the model keeps the one it has.
    if (!shown.IsNone())
        layer.setValueForKeyPath(keyPath, shown);
}

// Gives the fallback when the value does not hold a T, so the typed getters below cannot tell an
// unset value from one of another type.
template <typename T> T Stored(const CAValue& v, T none)
{
    const T* t = v.As<T>();
    return t ? *t : none;
}

} // namespace

void addToLayer(const CAAnimation& animation, CALayer& layer)
{
    layer.addAnimation(animation);
}

void addToView(const CAAnimation& animation, UIView& view)
{
    addToLayer(animation, view.layer());
}

void addAnimationUnderOwnKey(CAAnimation& animation, UIView& view)
{
    // The text of a 64-bit pointer takes at most 19 bytes with its 0x and the closing zero, so 32
    // are enough.
    char key[32];
    std::snprintf(key, sizeof key, "%p", static_cast<const void*>(&animation));
    // The key is also kept on the animation itself, which is how stopAnimation finds it from the
    // object alone. The address serves only as a name that differs between live animations.
    animation.setValueForKey("animationKey", String::CreateFromLatin1(key));
    view.layer().addAnimation(animation, key);
}

void stopAnimation(const CAAnimation& animation, UIView& view, bool keepValue)
{
    const std::string key = KeyOf(animation);
    if (key.empty())
        return;
    // Without keepValue the layer falls back to its model value once the animation is gone.
    if (keepValue)
        KeepPresented(view.layer(), key);
    view.layer().removeAnimationForKey(key);
}

// Typed values.

void setFromNumber(CABasicAnimation& a, const Number& n)
{
    // Numbers are stored as double whatever they came from, so the bool, int and float forms all
    // go through here and their getters look for a double.
    a.setFromValue(n.DoubleValue());
}
void setToNumber(CABasicAnimation& a, const Number& n)
{
    a.setToValue(n.DoubleValue());
}
RefPtr<Number> fromNumber(const CABasicAnimation& a)
{
    const double* d = a.fromValue().As<double>();
    // Null when there is no double, where fromFloat would give 0.
    return d ? RefPtr<Number>(Number::CreateDouble(*d)) : nullptr;
}
RefPtr<Number> toNumber(const CABasicAnimation& a)
{
    const double* d = a.toValue().As<double>();
    return d ? RefPtr<Number>(Number::CreateDouble(*d)) : nullptr;
}
void setFromBool(CABasicAnimation& a, bool v)
{
    setFromNumber(a, Number::CreateBoolean(v));
}
void setToBool(CABasicAnimation& a, bool v)
{
    setToNumber(a, Number::CreateBoolean(v));
}
bool fromBool(const CABasicAnimation& a)
{
    // Any number other than 0 reads as true, and a missing one as false.
    return Stored(a.fromValue(), 0.0) != 0;
}
bool toBool(const CABasicAnimation& a)
{
    return Stored(a.toValue(), 0.0) != 0;
}
void setFromInt(CABasicAnimation& a, int32_t v)
{
    setFromNumber(a, Number::CreateInteger(v));
}
void setToInt(CABasicAnimation& a, int32_t v)
{
    setToNumber(a, Number::CreateInteger(v));
}
int32_t fromInt(const CABasicAnimation& a)
{
    // Both ranges are 0 to 1, so the mapping adds no scale or offset; turning the double into an
    // integer is left to MapValue.
    return MapValue<double, int32_t>(Stored(a.fromValue(), 0.0), 0, 1, 0, 1);
}
int32_t toInt(const CABasicAnimation& a)
{
    return MapValue<double, int32_t>(Stored(a.toValue(), 0.0), 0, 1, 0, 1);
}
void setFromFloat(CABasicAnimation& a, float v)
{
    // Widening a float to double is exact, so fromFloat gives back the same number.
    setFromNumber(a, Number::CreateDouble(v));
}
void setToFloat(CABasicAnimation& a, float v)
{
    setToNumber(a, Number::CreateDouble(v));
}
float fromFloat(const CABasicAnimation& a)
{
    return float(Stored(a.fromValue(), 0.0));
}
float toFloat(const CABasicAnimation& a)
{
    return float(Stored(a.toValue(), 0.0));
}
void setFromPoint(CABasicAnimation& a, GraphicsPoint v)
{
    a.setFromValue(v);
}
void setToPoint(CABasicAnimation& a, GraphicsPoint v)
{
    a.setToValue(v);
}
GraphicsPoint fromPoint(const CABasicAnimation& a)
{
    // An unset value reads as the origin, just as one set to (0, 0) does.
    return Stored(a.fromValue(), GraphicsPoint {});
}
GraphicsPoint toPoint(const CABasicAnimation& a)
{
    return Stored(a.toValue(), GraphicsPoint {});
}
void setFromRect(CABasicAnimation& a, const GraphicsRect& v)
{
    a.setFromValue(v);
}
void setToRect(CABasicAnimation& a, const GraphicsRect& v)
{
    a.setToValue(v);
}
GraphicsRect fromRect(const CABasicAnimation& a)
{
    return Stored(a.fromValue(), GraphicsRect {});
}
GraphicsRect toRect(const CABasicAnimation& a)
{
    return Stored(a.toValue(), GraphicsRect {});
}
void setFromSize(CABasicAnimation& a, GraphicsSize v)
{
    a.setFromValue(v);
}
void setToSize(CABasicAnimation& a, GraphicsSize v)
{
    a.setToValue(v);
}
GraphicsSize fromSize(const CABasicAnimation& a)
{
    return Stored(a.fromValue(), GraphicsSize {});
}
GraphicsSize toSize(const CABasicAnimation& a)
{
    return Stored(a.toValue(), GraphicsSize {});
}
void setFromColor(CABasicAnimation& a, const GraphicsColor& v)
{
    a.setFromValue(v);
}
void setToColor(CABasicAnimation& a, const GraphicsColor& v)
{
    a.setToValue(v);
}
GraphicsColor fromColor(const CABasicAnimation& a)
{
    // An unset colour reads as fully transparent black.
    return Stored(a.fromValue(), GraphicsColor { 0, 0, 0, 0 });
}
GraphicsColor toColor(const CABasicAnimation& a)
{
    return Stored(a.toValue(), GraphicsColor { 0, 0, 0, 0 });
}

namespace {

// All entries are zero, which is not the identity, so an unset transform does not look like one
// that changes nothing.
CATransform3D Zeros()
{
    return CATransform3D::FromValues({});
}

} // namespace

void setFromTransform(CABasicAnimation& a, const CATransform3D& v)
{
    a.setFromValue(v);
}
void setToTransform(CABasicAnimation& a, const CATransform3D& v)
{
    a.setToValue(v);
}
CATransform3D fromTransform(const CABasicAnimation& a)
{
    return Stored(a.fromValue(), Zeros());
}
CATransform3D toTransform(const CABasicAnimation& a)
{
    return Stored(a.toValue(), Zeros());
}
void setFromImage(CABasicAnimation& a, RefPtr<GraphicsImage> v)
{
    a.setFromValue(std::move(v));
}
void setToImage(CABasicAnimation& a, RefPtr<GraphicsImage> v)
{
    a.setToValue(std::move(v));
}
RefPtr<GraphicsImage> fromImage(const CABasicAnimation& a)
{
    // Null when no image is stored.
    return Stored(a.fromValue(), RefPtr<GraphicsImage>());
}
RefPtr<GraphicsImage> toImage(const CABasicAnimation& a)
{
    return Stored(a.toValue(), RefPtr<GraphicsImage>());
}
void setFromPath(CABasicAnimation& a, RefPtr<GraphicsPath> v)
{
    a.setFromValue(std::move(v));
}
void setToPath(CABasicAnimation& a, RefPtr<GraphicsPath> v)
{
    a.setToValue(std::move(v));
}
RefPtr<GraphicsPath> fromPath(const CABasicAnimation& a)
{
    return Stored(a.fromValue(), RefPtr<GraphicsPath>());
}
RefPtr<GraphicsPath> toPath(const CABasicAnimation& a)
{
    return Stored(a.toValue(), RefPtr<GraphicsPath>());
}

// Stopping, pausing, resuming.

void stopAnimationWithKey(CALayer& layer, const std::string& key)
{
    // Held until the end, in case removing the animation lets go of the last other reference.
    Ref<CALayer> keep(layer);
    // Must come before the removal: afterwards the animation no longer shapes the presented value.
    KeepPresented(layer, key);
    layer.removeAnimationForKey(key);
}

void stopAnimations(CALayer& layer)
{
    Ref<CALayer> keep(layer);
    for (const std::string& key : layer.animationKeys())
        stopAnimationWithKey(layer, key);
}

void stopAnimationsMovingBackward(CALayer& layer)
{
    const double offset = layer.timeOffset();
    // If the offset was 0, KeepPresented now reads the values as of 1000 seconds earlier, so an
    // animation begun since then is read as not yet begun. The old offset is put back afterwards.
    layer.setTimeOffset(-1000);
    stopAnimations(layer);
    layer.setTimeOffset(offset);
}

void stopAnimationsMovingForward(CALayer& layer)
{
    const double offset = layer.timeOffset();
    // An offset of 20 becomes 1020 for the reading, so an animation with less than 1000 seconds
    // left is read as past its end.
    layer.setTimeOffset(offset + 1000);
    stopAnimations(layer);
    layer.setTimeOffset(offset);
}

void pauseAnimations(CALayer& layer)
{
    // The layer's own time has to be read before the speed changes. At speed 0 that time equals
    // the offset, so a layer paused at 12.5 stays at 12.5.
    const double t = layer.convertMediaTime(CACurrentMediaTime());
    layer.setSpeed(0);
    layer.setTimeOffset(t);
}

void resumeAnimations(CALayer& layer)
{
    // The offset is the time at which pauseAnimations froze the layer.
    const double t = layer.timeOffset();
    layer.setSpeed(1);
    layer.setTimeOffset(0);
    // The old begin time must be cleared before the conversion below, or it would be counted in.
    // Paused at 12.5 and resumed at 20, the layer begins at 7.5 and goes on from 20 - 7.5 = 12.5.
    layer.setBeginTime(0);
    layer.setBeginTime(layer.convertMediaTime(CACurrentMediaTime()) - t);
}

// Groups.

bool animationsAllowed()
{
    return g_animationsAllowed;
}

bool setAnimationsAllowed(bool allowed)
{
    const bool previous = g_animationsAllowed;
    g_animationsAllowed = allowed;
    // The previous setting is returned so that a caller can put it back.
    return previous;
}

int32_t animationGroupCounter()
{
    return g_groupCounter;
}

int32_t animationKeyCounter()
{
    return g_keyCounter;
}

std::string uniqueAnimationGroupNameWithPrefix(const std::string& prefix)
{
    // With the counter at 6, "fade" gives "fade-7:". The colon closes the number, so "fade-1:" is
    // not a prefix of the keys of "fade-12:".
    return prefix + "-" + std::to_string(Next(g_groupCounter)) + ":";
}

void addAnimation(UIView& view, const CAAnimation& animation)
{
    view.layer().addAnimation(animation);
}

void addAnimation(UIView& view, const CAAnimation& animation, const std::string& groupName)
{
    // The number gives each animation a key of its own, such as "fade-7:31"; under a shared key
    // the later one would replace the earlier.
    view.layer().addAnimation(animation, groupName + std::to_string(Next(g_keyCounter)));
}

// Writes the values shown at the moment of the call into the model and leaves the animations in
// place. Call it before removeAnimationsWithGroupName if the layer is to stay as it looks. A null
// name means every animation.
void applyFinalStateForAnimationsWithGroupName(UIView& view, const std::string* groupName)
{
    CALayer& layer = view.layer();
    for (const std::string& key : layer.animationKeys()) {
        if (groupName && !StartsWith(key, *groupName))
            continue;
        KeepPresented(layer, key);
    }
}

void removeAnimationsWithGroupName(UIView& view, const std::string* groupName)
{
    CALayer& layer = view.layer();
    Ref<CALayer> keep(layer);
    if (!groupName) {
        // A null name clears the whole layer, including animations that belong to no group.
        layer.removeAllAnimations();
        return;
    }
    for (const std::string& key : layer.animationKeys()) {
        if (StartsWith(key, *groupName))
            layer.removeAnimationForKey(key);
    }
}

GraphicsPoint CGxRect::point(unsigned index) const
{
    // Corners come in order around the rectangle, so index i and (i + 1) % 4 share an edge;
    // rectGradientImageWithSize relies on this. Other indexes give (0, 0).
    switch (index) {
    case 0:
        return leftTop();
    case 1:
        return rightTop();
    case 2:
        return rightBottom();
    case 3:
        return leftBottom();
    default:
        return { 0, 0 };
    }
}

// Copying declared properties.

std::string PropertyTypeCode(std::string_view attributes)
{
    // The type code stands between the leading T and the first comma: "Td,N" gives "d", and "Tf"
    // without a comma gives "f". Text that does not begin with T gives an empty code.
    if (attributes.empty() || attributes[0] != 'T')
        return {};
    const size_t comma = attributes.find(',');
    return std::string(attributes.substr(1, comma == std::string_view::npos ? std::string_view::npos : comma - 1));
}

namespace {

const ClassDescription::Property* FindProperty(const ClassDescription& c, std::string_view name)
{
    // Walks from the class up to its bases, so the nearest declaration of a name wins.
    for (const ClassDescription* d = &c; d; d = d->Base()) {
        for (const ClassDescription::Property& p : d->Properties()) {
            if (p.name == name)
                return &p;
        }
    }
    return nullptr;
}

} // namespace

size_t CopyProperties(
    const Reflectable& source, Reflectable& target, const std::function<bool(std::string_view)>& prohibit)
{
    // The cast serves only to take a reference; both objects are held while getters and setters
    // run.
    Ref<Object> keepSource(const_cast<Reflectable&>(source));
    Ref<Object> keepTarget(target);
    const ClassDescription& from = source.GetClass();
    const ClassDescription& to = target.GetClass();
    size_t copied = 0;
    // Only properties listed by the source's own class are copied, not those of its bases, while
    // the target is searched through its bases too.
    for (const ClassDescription::Property& p : from.Properties()) {
        // An empty function prohibits nothing.
        if (prohibit && prohibit(p.name))
            continue;
        const ClassDescription::Property* q = FindProperty(to, p.name);
        if (!q)
            continue;
        const std::string fromType = PropertyTypeCode(p.attributes), toType = PropertyTypeCode(q->attributes);
        // The one pair of different types let through: a colour reference into an object property.
        const bool colourToObject = fromType == "^{CGColor=}" && toType == "@";
        if (fromType != toType && !colourToObject) {
            KELMO_BASIC_ASSERT(fromType == toType);
            continue;
        }
        RefPtr<Object> value = from.GetValue(source, p.name);
        // Properties the target refuses are not counted.
        if (to.SetValue(target, p.name, value.get()))
            ++copied;
    }
    return copied;
}

// Layer classes.

namespace {

std::map<std::string, AnimatedLayerClass>& LayerClasses()
{
    // Created on first use, so classes can be registered during static initialisation in any
    // order.
    static std::map<std::string, AnimatedLayerClass> classes;
    return classes;
}

std::map<std::string, std::function<bool()>>& ViewClasses()
{
    static std::map<std::string, std::function<bool()>> classes;
    return classes;
}

} // namespace

void registerAnimatedLayerClass(AnimatedLayerClass layerClass)
{
    // Copied out first, so the map key does not depend on the object being moved from.
    std::string name = layerClass.name;
    LayerClasses()[name] = std::move(layerClass);
}

void registerAnimatedViewClass(const std::string& name, std::function<bool()> allowsAnimations)
{
    ViewClasses()[name] = std::move(allowsAnimations);
}

const AnimatedLayerClass* Jub_layerClass(const std::string& viewClassName)
{
    if (!animationsAllowed())
        return nullptr;
    // "PolygonFrameView" shares the layer class of its base; other names are used as they are, so
    // "ShapeView" looks for "ShapeViewLayer".
    const std::string base = viewClassName == "PolygonFrameView" ? "BaseOfficeDocumentFrameView" : viewClassName;
    auto it = LayerClasses().find(base + "Layer");
    // The pointer stays valid while other classes are registered, since map entries do not move.
    // Registering the same name again changes the entry in place.
    return it == LayerClasses().end() ? nullptr : &it->second;
}

bool Jub_needsDisplayForKey(const std::string& layerClassName, const std::string& key)
{
    if (layerClassName == "AnimatedLayer" || layerClassName.size() < 5)
        return false;
    // Cuts off the five letters of "Layer", turning "ShapeViewLayer" into "ShapeView". The ending
    // itself is not checked; a name that leaves no registered view is turned away below.
    const std::string viewName = layerClassName.substr(0, layerClassName.size() - 5);
    auto view = ViewClasses().find(viewName);
    // The view class is asked on each call, so its answer may change over time.
    if (view == ViewClasses().end() || !view->second || !view->second())
        return false;
    auto layer = LayerClasses().find(layerClassName);
    if (layer == LayerClasses().end())
        return false;
    const std::vector<std::string>& own = layer->second.ownProperties;
    return std::find(own.begin(), own.end(), key) != own.end();
}

// Gradient images.

namespace {

RefPtr<GraphicsContext> GradientContext(GraphicsSize size)
{
    // Both sides must be finite and between 1 and the image limit; otherwise the gradient
    // functions return null. Writing !(x >= 1) also turns away NaN.
    if (!std::isfinite(size.width) || !std::isfinite(size.height) || !(size.width >= 1) || !(size.height >= 1)
        || size.width > GraphicsLimits::kMaxImageSide || size.height > GraphicsLimits::kMaxImageSide)
        return nullptr;
    return GraphicsContext::CreateImageContext(size, 1);
}

RefPtr<UIImage> Finish(GraphicsContext& context)
{
    RefPtr<GraphicsImage> image = context.CreateSharedImage();
    if (!image)
        return nullptr;
    return UIImage::Create(image.releaseNonNull(), 1);
}

GraphicsGradientExtend Extend(uint32_t options)
{
    return { (options & kGradientDrawsBeforeStart) != 0, (options & kGradientDrawsAfterEnd) != 0 };
}

} // namespace

RefPtr<UIImage> radialGradientImageWithSize(GraphicsSize size, float inner, float outer,
    const GraphicsColor& innerColor, const GraphicsColor& outerColor, uint32_t options)
{
    RefPtr<GraphicsContext> context = GradientContext(size);
    if (!context)
        return nullptr;
    // Here the colours run from inner to outer, so drawing before the start fills the inside. The
    // two functions below run from outer to inner, and there the same option fills the outside.
    Ref<GraphicsGradient> gradient = GraphicsGradient::Create({ innerColor, outerColor }, { 0, 1 });
    const GraphicsPoint c { size.width / 2, size.height / 2 };
    context->DrawRadialGradient(*gradient, c, inner, c, outer, Extend(options));
    return Finish(*context);
}

// Splits the image into four triangles, each from the centre to one edge, and fills each with a
// linear gradient at right angles to its edge. Together they form nested rectangles.
RefPtr<UIImage> rectGradientImageWithSize(GraphicsSize size, float inner, float outer, const GraphicsColor& innerColor,
    const GraphicsColor& outerColor, uint32_t options)
{
    RefPtr<GraphicsContext> context = GradientContext(size);
    if (!context)
        return nullptr;
    Ref<GraphicsGradient> gradient = GraphicsGradient::Create({ outerColor, innerColor }, { 0, 1 });
    const CGxRect r({ 0, 0 }, size);
    const GraphicsPoint c = r.center();
    static const int table[5] = { -1, 0, 1, 0, -1 };
    for (unsigned i = 0; i < 4; ++i) {
        const GraphicsPoint a = r.point(i), b = r.point((i + 1) % 4);
        // The table gives the direction of each edge: (0, -1) for the top, then (1, 0), (0, 1) and
        // (-1, 0) for right, bottom and left.
        const float dx = float(table[i + 1]), dy = float(table[i]);
        // Clips only narrow, so without saving and restoring the second triangle would be cut down
        // to its overlap with the first.
        context->SaveState();
        context->BeginPath();
        context->MoveTo(a.x, a.y);
        context->LineTo(b.x, b.y);
        context->LineTo(c.x, c.y);
        context->ClosePath();
        context->Clip();
        // The distances are full widths, hence the halves. In a 200 by 200 image with outer 160
        // and inner 40, the right triangle runs from (180, 100) to (120, 100).
        const GraphicsPoint start { c.x + double(dx * outer / 2), c.y + double(dy * outer / 2) };
        const GraphicsPoint end { c.x + double(dx * inner / 2), c.y + double(dy * inner / 2) };
        context->DrawLinearGradient(*gradient, start, end, Extend(options));
        context->RestoreState();
    }
    return Finish(*context);
}

RefPtr<UIImage> diamondGradientImageWithSize(GraphicsSize size, float inner, float outer,
    const GraphicsColor& innerColor, const GraphicsColor& outerColor, uint32_t options)
{
    RefPtr<GraphicsContext> context = GradientContext(size);
    if (!context)
        return nullptr;
    Ref<GraphicsGradient> gradient = GraphicsGradient::Create({ outerColor, innerColor }, { 0, 1 });
    const float hw = float(size.width / 2), hh = float(size.height / 2);
    // At least one half side is above 0 because GradientContext refuses sides below 1, so the
    // divisions by d are sound.
    const float d = std::sqrt(hw * hw + hh * hh);
    const GraphicsPoint c { size.width / 2, size.height / 2 };
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            // Signs point from the centre into the quadrant: j picks left or right, i top or
            // bottom.
            const float sx = float(2 * j - 1), sy = float(2 * i - 1);
            context->SaveState();
            context->ClipToRect({ j * double(hw), i * double(hh), double(hw), double(hh) });
            // The distances are measured along the diagonal. For 60 by 80, d is 50; with outer 50
            // and inner 10 the last quadrant runs from its corner (60, 80) to (36, 48).
            const GraphicsPoint start { c.x + double(sx * hw * outer / d), c.y + double(sy * hh * outer / d) };
            const GraphicsPoint end { c.x + double(sx * hw * inner / d), c.y + double(sy * hh * inner / d) };
            context->DrawLinearGradient(*gradient, start, end, Extend(options));
            context->RestoreState();
        }
    }
    return Finish(*context);
}

} // namespace kelmo
