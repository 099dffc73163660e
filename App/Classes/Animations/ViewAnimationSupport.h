#pragma once

// What the slide effects add to the platform's layer animations: a factory
// for timed property animations, typed start and end values, animation
// groups on a view addressed by name prefix (with freezing and removal),
// stopping, pausing and resuming a layer's animations, the two corner
// value types, and three gradient images.
//
// Stopping "moving backward" or "moving forward" keeps the values the layer
// shows 1000 s earlier or later and then puts the layer's time offset back,
// so animations added later run on the layer's own clock.

#include "App/Classes/Animations/Jub/AnimatedLayer.h"
#include "App/Classes/Animations/Jub/PropertyRegistry.h"
#include "Platform/UI/CAAnimation.h"
#include "Platform/UI/CALayer.h"
#include "Platform/UI/UIImage.h"
#include "Platform/UI/UIView.h"

#include "Platform/Foundation/Number.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

// A new animation of kind T for the key path: the duration, repeat count
// and auto-reverse flag given, the begin time delay seconds after the
// present media time. Values the animation refuses (NaN, negative) leave
// its defaults.
template <typename T>
Ref<T> animationWithKeyPath(
    const std::string& keyPath, float delay, float duration, float repeatCount, bool autoreverses)
{
    Ref<T> animation = T::animationWithKeyPath(keyPath);
    animation->setDuration(duration);
    animation->setRepeatCount(repeatCount);
    animation->setAutoreverses(autoreverses);
    animation->setBeginTime(CACurrentMediaTime() + double(delay));
    return animation;
}

// A turn of an object's frame adds to the turn the object has on its slide
// (a shape turned in the file spins from and back to that angle).
template <typename T> Ref<T> turnOfObject(Ref<T> animation)
{
    if (animation->keyPath() == "transform.rotation.z")
        animation->setAdditive(true);
    return animation;
}

// Adds the animation with no key.
void addToLayer(const CAAnimation& animation, CALayer& layer);
void addToView(const CAAnimation& animation, UIView& view);
// Adds it under its own address ("%p"), the key kept in it as
// "animationKey".
void addAnimationUnderOwnKey(CAAnimation& animation, UIView& view);
// With keepValue, the presented value of its key path becomes the model
// value first; then the animation under its "animationKey" is removed.
void stopAnimation(const CAAnimation& animation, UIView& view, bool keepValue);

// Typed start and end values. The readers answer the kind's zero when
// nothing of the kind is stored, except the transforms: sixteen zeros.
void setFromNumber(CABasicAnimation& a, const Number& n);
void setToNumber(CABasicAnimation& a, const Number& n);
RefPtr<Number> fromNumber(const CABasicAnimation& a);
RefPtr<Number> toNumber(const CABasicAnimation& a);
void setFromBool(CABasicAnimation& a, bool v);
void setToBool(CABasicAnimation& a, bool v);
bool fromBool(const CABasicAnimation& a);
bool toBool(const CABasicAnimation& a);
void setFromInt(CABasicAnimation& a, int32_t v);
void setToInt(CABasicAnimation& a, int32_t v);
int32_t fromInt(const CABasicAnimation& a);
int32_t toInt(const CABasicAnimation& a);
void setFromFloat(CABasicAnimation& a, float v);
void setToFloat(CABasicAnimation& a, float v);
float fromFloat(const CABasicAnimation& a);
float toFloat(const CABasicAnimation& a);
void setFromPoint(CABasicAnimation& a, GraphicsPoint v);
void setToPoint(CABasicAnimation& a, GraphicsPoint v);
GraphicsPoint fromPoint(const CABasicAnimation& a);
GraphicsPoint toPoint(const CABasicAnimation& a);
void setFromRect(CABasicAnimation& a, const GraphicsRect& v);
void setToRect(CABasicAnimation& a, const GraphicsRect& v);
GraphicsRect fromRect(const CABasicAnimation& a);
GraphicsRect toRect(const CABasicAnimation& a);
void setFromSize(CABasicAnimation& a, GraphicsSize v);
void setToSize(CABasicAnimation& a, GraphicsSize v);
GraphicsSize fromSize(const CABasicAnimation& a);
GraphicsSize toSize(const CABasicAnimation& a);
void setFromColor(CABasicAnimation& a, const GraphicsColor& v);
void setToColor(CABasicAnimation& a, const GraphicsColor& v);
GraphicsColor fromColor(const CABasicAnimation& a);
GraphicsColor toColor(const CABasicAnimation& a);
void setFromTransform(CABasicAnimation& a, const CATransform3D& v);
void setToTransform(CABasicAnimation& a, const CATransform3D& v);
CATransform3D fromTransform(const CABasicAnimation& a);
CATransform3D toTransform(const CABasicAnimation& a);
void setFromImage(CABasicAnimation& a, RefPtr<GraphicsImage> v);
void setToImage(CABasicAnimation& a, RefPtr<GraphicsImage> v);
RefPtr<GraphicsImage> fromImage(const CABasicAnimation& a);
RefPtr<GraphicsImage> toImage(const CABasicAnimation& a);
void setFromPath(CABasicAnimation& a, RefPtr<GraphicsPath> v);
void setToPath(CABasicAnimation& a, RefPtr<GraphicsPath> v);
RefPtr<GraphicsPath> fromPath(const CABasicAnimation& a);
RefPtr<GraphicsPath> toPath(const CABasicAnimation& a);

// The layer's presented value for the key path of the animation under the
// key becomes its model value; then the animation is removed.
void stopAnimationWithKey(CALayer& layer, const std::string& key);
// stopAnimationWithKey for every key, in the layer's order.
void stopAnimations(CALayer& layer);
// The values shown at time offset −1000 s (backward) or 1000 s later
// (forward) are kept; the time offset is put back afterwards.
void stopAnimationsMovingBackward(CALayer& layer);
void stopAnimationsMovingForward(CALayer& layer);
// Freezes the layer's time where it is; resuming continues from there.
void pauseAnimations(CALayer& layer);
void resumeAnimations(CALayer& layer);

// Whether views use animated-property layers (process-wide, initially
// true); setting answers the previous value.
bool animationsAllowed();
bool setAnimationsAllowed(bool allowed);

// "prefix-N:" with the group counter incremented first (the first is 1).
std::string uniqueAnimationGroupNameWithPrefix(const std::string& prefix);
// With no key; or under the group name followed by the key counter,
// incremented first.
void addAnimation(UIView& view, const CAAnimation& animation);
void addAnimation(UIView& view, const CAAnimation& animation, const std::string& groupName);
// For each key (in the layer's order) beginning with the group name (every
// key when null): its presented value becomes the model value. Nothing is
// removed.
void applyFinalStateForAnimationsWithGroupName(UIView& view, const std::string* groupName);
// Removes the animations whose keys begin with the group name; every
// animation of the layer when null.
void removeAnimationsWithGroupName(UIView& view, const std::string* groupName);

// A rect with named corners; top is the smaller y, as in a view.
struct CGxRect {
    double x = 0, y = 0, width = 0, height = 0;
    CGxRect() = default;
    CGxRect(GraphicsPoint origin, GraphicsSize size) : x(origin.x), y(origin.y), width(size.width), height(size.height)
    {
    }
    GraphicsPoint center() const { return { x + width / 2, y + height / 2 }; }
    GraphicsPoint leftTop() const { return { x, y }; }
    GraphicsPoint rightTop() const { return { x + width, y }; }
    GraphicsPoint rightBottom() const { return { x + width, y + height }; }
    GraphicsPoint leftBottom() const { return { x, y + height }; }
    // 0 leftTop, 1 rightTop, 2 rightBottom, 3 leftBottom; else (0, 0).
    GraphicsPoint point(unsigned index) const;
};

struct CGxPoint {
    double x = 0, y = 0;
    CGxPoint() = default;
    explicit CGxPoint(GraphicsPoint p) : x(p.x), y(p.y) { }
    CGxPoint(double px, double py) : x(px), y(py) { }
};

// Gradient images of the size at scale 1; options are the extend flags
// (kGradientDrawsBeforeStart, kGradientDrawsAfterEnd). Null for a size
// that is empty, not finite or too large for an image.
constexpr uint32_t kGradientDrawsBeforeStart = 1;
constexpr uint32_t kGradientDrawsAfterEnd = 2;
// inner and outer are radii about the centre.
RefPtr<UIImage> radialGradientImageWithSize(GraphicsSize size, float inner, float outer,
    const GraphicsColor& innerColor, const GraphicsColor& outerColor, uint32_t options);
// inner and outer are the sides of two centred squares.
RefPtr<UIImage> rectGradientImageWithSize(GraphicsSize size, float inner, float outer, const GraphicsColor& innerColor,
    const GraphicsColor& outerColor, uint32_t options);
// inner and outer are distances from the centre along the diagonals.
RefPtr<UIImage> diamondGradientImageWithSize(GraphicsSize size, float inner, float outer,
    const GraphicsColor& innerColor, const GraphicsColor& outerColor, uint32_t options);

// Copies the properties the source's own class declares (not its bases'),
// in declaration order, onto the target's properties of the same names.
// prohibit, when given, keeps a property out. Values travel as typed
// objects, never as raw bytes: a property copies only when the target's
// declared type (the attributes' "T" code) is the source's, or when a
// colour reference meets an object-typed setter (the value is a colour
// object already); any other pair is skipped with one assertion line.
// Answers how many were copied.
size_t CopyProperties(
    const Reflectable& source, Reflectable& target, const std::function<bool(std::string_view)>& prohibit = {});
// The declared type code in a property's attribute text ("T@,N" → "@").
std::string PropertyTypeCode(std::string_view attributes);

// Animated-property layer classes by name, with the properties each class
// itself declares (not its bases'), and the view classes that draw through
// them, by name, with whether each allows animations.
struct AnimatedLayerClass {
    std::string name;
    std::function<Ref<AnimatedLayer>()> make;
    std::vector<std::string> ownProperties;
};
// A name registered again replaces the earlier entry.
void registerAnimatedLayerClass(AnimatedLayerClass layerClass);
void registerAnimatedViewClass(const std::string& name, std::function<bool()> allowsAnimations);
// The layer class a view class draws through: the one named after it with
// "Layer" appended ("PolygonFrameView" draws through
// "BaseOfficeDocumentFrameViewLayer"); null when animations are not
// allowed or there is none.
const AnimatedLayerClass* Jub_layerClass(const std::string& viewClassName);
// Whether a layer of the class redraws when the key changes: a key the
// class itself declares, when the class is named after a view class that
// exists and allows animations; otherwise the platform's answer (no).
bool Jub_needsDisplayForKey(const std::string& layerClassName, const std::string& key);

// The animation counters, for tests that need to know where they stand.
int32_t animationGroupCounter();
int32_t animationKeyCounter();

} // namespace kelmo
