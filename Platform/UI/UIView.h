#pragma once

// A view is its own layer (see CALayer.h) and a responder. Subviews are
// the sublayers that are views; the frame, bounds, centre (the layer's
// position) and transform (about the centre) are the layer's.
//
// Rules, as the platform has them and the app assumes:
// - Hit testing: a view that is hidden, has alpha below 0.01 or does not
//   take interaction is never hit, and neither is anything under it; a
//   point outside a view's bounds (pointInside) misses the view and all its
//   subviews, whether it clips or not; subviews are tried front to back
//   (last to first) and the first hit wins; a view whose subviews all miss
//   is the hit itself. A subview whose transform cannot be inverted is
//   skipped.
// - viewWithTag: depth first, parents before children, subviews in order,
//   starting with the view itself.
// - drawRect runs in the display pass after setNeedsDisplay (once however
//   often it was marked); its output is kept until the next mark.
// - Autoresizing: when a view's size changes by (dw, dh), each subview's
//   flexible parts (left margin, width, right margin; top, height, bottom)
//   share the change in proportion to their present sizes, or equally
//   when those are all zero.
//
// What the app uses: frame, bounds, transform, stacking, drawRect, hit
// tests, conversions; touches; containers, tags; renderIntoContext,
// imageRenderToSize, soft edge; lookups, iterateWithTarget, short
// constructors; animation
// blocks.

#include "Platform/Foundation/Object.h"
#include "Platform/UI/CALayer.h"
#include "Platform/UI/UIResponder.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

// Option bits of the block animations' curves.
enum : unsigned {
    kUIViewAnimationOptionAllowAnimatedContent = 1u << 7,
    kUIViewAnimationOptionCurveEaseInOut = 0u << 16,
    kUIViewAnimationOptionCurveEaseIn = 1u << 16,
    kUIViewAnimationOptionCurveEaseOut = 2u << 16,
    kUIViewAnimationOptionCurveLinear = 3u << 16,
    kUIViewAnimationOptionCurveMask = 3u << 16,
};

class UIWindow;
class UIViewController;
class UIGestureRecognizer;

enum UIViewAutoresizing : unsigned {
    kUIViewAutoresizingNone = 0,
    kUIViewAutoresizingFlexibleLeftMargin = 1 << 0,
    kUIViewAutoresizingFlexibleWidth = 1 << 1,
    kUIViewAutoresizingFlexibleRightMargin = 1 << 2,
    kUIViewAutoresizingFlexibleTopMargin = 1 << 3,
    kUIViewAutoresizingFlexibleHeight = 1 << 4,
    kUIViewAutoresizingFlexibleBottomMargin = 1 << 5,
};

// Told when an animation block ends (finished is false only when the
// block was cut short).
class UIViewAnimationDelegate {
public:
    virtual ~UIViewAnimationDelegate() = default;
    virtual void animationDidStop(const std::string& animationID, bool finished, Object* context) = 0;
};

class UIView : public CALayer, public UIResponder {
public:
    static Ref<UIView> Create(GraphicsRect frame = {});
    // A view with the frame, added as the last subview of parent when given.
    static Ref<UIView> viewWithFrame(GraphicsRect frame, UIView* parent = nullptr);
    ~UIView() override;

    UIView* asView() override { return this; }
    virtual UIWindow* asWindow() { return nullptr; }
    // The text a person reads on the view (a label's, a button's title, a
    // field's), for tools that find views by what they show; none here.
    virtual std::u16string shownText() const { return {}; }
    // The same for parts the view draws itself (a menu's cells): each a
    // rectangle in the view's coordinates and its text; none here.
    struct ShownPart {
        GraphicsRect rect;
        std::u16string text;
    };
    virtual std::vector<ShownPart> shownParts() const { return {}; }
    CALayer& layer() { return *this; }

    void setFrame(GraphicsRect frame);
    void setBounds(GraphicsRect bounds) override;
    GraphicsPoint center() const { return position(); }
    void setCenter(GraphicsPoint center) { setPosition(center); }
    const GraphicsTransform& transform() const { return affineTransform(); }
    void setTransform(const GraphicsTransform& transform) { setAffineTransform(transform); }
    double alpha() const { return opacity(); }
    void setAlpha(double alpha) { setOpacity(alpha); }
    void setHidden(bool hidden) override;
    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool opaque) { m_opaque = opaque; }
    bool clipsToBounds() const { return masksToBounds(); }
    void setClipsToBounds(bool clips) { setMasksToBounds(clips); }
    bool isUserInteractionEnabled() const { return m_interaction; }
    void setUserInteractionEnabled(bool enabled) { m_interaction = enabled; }
    bool isMultipleTouchEnabled() const { return m_multipleTouch; }
    void setMultipleTouchEnabled(bool enabled) { m_multipleTouch = enabled; }
    long tag() const { return m_tag; }
    void setTag(long tag) { m_tag = tag; }
    // The tint: the view's own, else its nearest ancestor's, else the
    // platform's default (kDefaultTintColor).
    static constexpr GraphicsColor kDefaultTintColor { 0, 122.0 / 255, 1, 1 };
    GraphicsColor tintColor() const;
    void setTintColor(std::optional<GraphicsColor> tint) { m_tint = tint; }
    const std::optional<GraphicsColor>& ownTintColor() const { return m_tint; }
    // This view or the first descendant with the tag (see the rules above).
    UIView* viewWithTag(long tag);

    // The tree.
    UIView* superview() const;
    std::vector<UIView*> subviews() const;
    UIWindow* window() const;
    // Refused (false) when view is this view or one of its ancestors.
    bool addSubview(UIView& view);
    bool insertSubview(UIView& view, size_t index);
    bool insertSubviewAbove(UIView& view, UIView& sibling);
    bool insertSubviewBelow(UIView& view, UIView& sibling);
    void bringSubviewToFront(UIView& view) { bringSublayerToFront(view); }
    void sendSubviewToBack(UIView& view) { sendSublayerToBack(view); }
    void removeFromSuperview() { removeFromSuperlayer(); }
    bool isDescendantOfView(const UIView& view) const { return isDescendantOf(view); }
    // Counts views joining and leaving superviews (main thread): a cheap
    // sign that the views shown may have changed.
    static uint64_t hierarchyGeneration();
    // The nearest ancestor (not this view) passing the test; null when none.
    UIView* superviewPassing(const std::function<bool(UIView&)>& test) const;

    // Drawing. drawRect draws the view's content in its own coordinates
    // into the current context; the base draws nothing.
    virtual void drawRect(const GraphicsRect& dirty);
    // Renders the view's tree into the context (the size is unused);
    // nothing for a null context.
    void renderIntoContext(GraphicsContext* context, GraphicsSize size);
    // The view rendered into a new transparent image of size at scale 1;
    // null when no context can be made.
    RefPtr<GraphicsImage> imageRenderToSize(GraphicsSize size);
    // A gradient mask named "com.vantrel.softEdge" fading the view in from
    // `from` to `to` of its height; removeSoftEdge removes only
    // that mask.
    void setSoftEdgeFromNormalizedY(double from, double to);
    void removeSoftEdge();

    // Layout: layoutSubviews runs in the next pass after setNeedsLayout.
    void setNeedsLayout();
    void layoutIfNeeded();
    virtual void layoutSubviews() { }
    unsigned autoresizingMask() const { return m_autoresizing; }
    void setAutoresizingMask(unsigned mask) { m_autoresizing = mask; }
    bool autoresizesSubviews() const { return m_autoresizesSubviews; }
    void setAutoresizesSubviews(bool on) { m_autoresizesSubviews = on; }
    virtual GraphicsSize sizeThatFits(GraphicsSize) { return { bounds().width, bounds().height }; }
    void sizeToFit();

    // A press of a pointer's secondary button at the point (the view's
    // coordinates); true when the view acted on it. The window offers it to
    // the view under the pointer, then to its superviews.
    virtual bool secondaryClick(GraphicsPoint) { return false; }

    // Hit testing, in the view's coordinates.
    virtual UIView* hitTest(GraphicsPoint point, UIEvent* event);
    virtual bool pointInside(GraphicsPoint point, UIEvent* event);

    // Conversions; a null view means the window (the tree's root).
    GraphicsPoint convertPointToView(GraphicsPoint point, const UIView* view) const
    {
        return convertPointToLayer(point, view);
    }
    GraphicsPoint convertPointFromView(GraphicsPoint point, const UIView* view) const
    {
        return convertPointFromLayer(point, view);
    }
    GraphicsRect convertRectToView(const GraphicsRect& rect, const UIView* view) const
    {
        return convertRectToLayer(rect, view);
    }
    GraphicsRect convertRectFromView(const GraphicsRect& rect, const UIView* view) const
    {
        return convertRectFromLayer(rect, view);
    }

    // Gesture recognisers see the touches of this view and its subviews
    // before the views do.
    const std::vector<Ref<UIGestureRecognizer>>& gestureRecognizers() const { return m_recognizers; }
    void addGestureRecognizer(UIGestureRecognizer& recognizer);
    void removeGestureRecognizer(UIGestureRecognizer& recognizer);
    void removeAllGestureRecognizers();

    // The responder chain.
    UIResponder* nextResponder() const override;
    UIViewController* viewController() const;
    void setViewController(UIViewController* controller) { m_controller = controller; }

    // Tree hooks.
    virtual void willMoveToWindow(UIWindow* /*window*/) { }
    virtual void didMoveToWindow() { }
    virtual void didMoveToSuperview() { }

    // Animation blocks. Inside a block properties take their new values at
    // once; the block ends after delay + duration on the run loop's clock,
    // when the did-stop delegate and the completion are told. A window back
    // end (CALayer::setShowsAnimations) shows frame, alpha and transform
    // blending from the old values to the new in between; a layer changed
    // again while it moves blends from where its first block began.
    static void beginAnimations(const std::string& animationID = {}, RefPtr<Object> context = nullptr);
    static void setAnimationDuration(double seconds);
    static void setAnimationDelay(double seconds);
    static void setAnimationBeginsFromCurrentState(bool on);
    static void setAnimationDelegate(UIViewAnimationDelegate* delegate);
    static void setAnimationDidStop(std::function<void(const std::string&, bool)> handler);
    static void commitAnimations();
    static void animateWithDuration(double duration, double delay, const std::function<void()>& animations,
        std::function<void(bool)> completion = nullptr);
    // With the option bits below: the curve (ease-in-out unless another is
    // named) shapes how the block's changes blend; the other bits are
    // accepted and change nothing.
    static void animateWithDuration(double duration, double delay, unsigned options,
        const std::function<void()>& animations, std::function<void(bool)> completion = nullptr);
    // With a damped spring (CAMediaTimingFunction::springWithDamping) as
    // the curve, its initial velocity in distances a second; a ratio or
    // velocity it refuses gives ease-in-out.
    static void animateWithDuration(double duration, double delay, double dampingRatio, double velocity,
        unsigned options, const std::function<void()>& animations, std::function<void(bool)> completion = nullptr);
    // The innermost open block's curve; null (linear) outside blocks and
    // for blocks begun without one.
    static CAMediaTimingFunction* currentAnimationCurve();
    static bool isInAnimationBlock();
    // Inside a block of some duration while renders show blocks in flight
    // (CALayer::setShowsAnimations): the change of layer's value at keyPath
    // (a 4x4 transform leaving the plane; frame, alpha and a planar
    // transform blend as the block's flight)
    // runs as a property animation from `from`, with the block's delay
    // (showing `from` until it begins) and duration, and the block's
    // did-stop waits for it, finished only when every such animation ran
    // to its end. False (nothing added) otherwise.
    static bool animateInCurrentBlock(
        CALayer& layer, const std::string& keyPath, const CAValue& from, const CAValue& to);
    // The innermost open block's delay and duration; false outside blocks.
    static bool currentAnimationTiming(double& delay, double& duration);

protected:
    explicit UIView(GraphicsRect frame);
    void drawInContext(GraphicsContext& context) override;
    void didMoveToSuperlayer(CALayer* oldSuperlayer) override;
    void willLeaveSuperlayer() override;
    bool isInResponderTree() const override { return window() != nullptr; }

private:
    void resizeSubviews(GraphicsSize oldSize);
    UIView* hitTestAtDepth(GraphicsPoint point, UIEvent* event, int depth);

    bool m_opaque = true;
    bool m_interaction = true;
    bool m_multipleTouch = false;
    long m_tag = 0;
    std::optional<GraphicsColor> m_tint;
    unsigned m_autoresizing = kUIViewAutoresizingNone;
    bool m_autoresizesSubviews = true;
    bool m_needsLayout = false;
    bool m_baseDrawRect = false;
    std::vector<Ref<UIGestureRecognizer>> m_recognizers;
    UIViewController* m_controller = nullptr;
    friend class UIWindow;
};

} // namespace kelmo
