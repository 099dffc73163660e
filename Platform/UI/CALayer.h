#pragma once

// Layers: a tree of rectangles, each with its own coordinate space (its
// bounds), placed in its superlayer by position, anchor point and an
// affine transform about the anchor. A layer paints, bottom to top: its
// background (with the corner radius), its contents image, what it drew
// itself (kept as a backing image until marked for display again), its
// sublayers in order, and its border. Opacity, a mask layer and a shadow
// apply to the layer and everything above it as one group.
//
// Views are layers (UIView derives from CALayer), so a view's subviews and
// any plain sublayers share one list.
//
// Setters ignore NaN and infinite values. A transform that cannot be
// inverted (a zero scale) draws nothing and is never hit; one singular in
// z alone (a scale of 0 in z) still draws by its x-y projection, as a layer
// lies in its plane.
//
// Property animations (CAAnimation.h) change what a layer presents, not
// its model values; renders draw the presentation values at the present
// media time. A 3-D transform that is not affine in the plane (a layer
// under perspective) is composited as a projective map of the layer's
// picture; a single-sided layer whose back faces the viewer draws nothing,
// and so does one with a corner at or behind the eye. Siblings draw in
// list order whatever their depth.
//
// Properties the app uses: position, bounds, anchor,
// transform, opacity, hidden; masks to bounds, corner
// radius, border; shadow colour, opacity, radius, offset,
// path; mask, gradient colours, locations, start and end
// points, name; contents, contents scale; tiled drawing;
// renderInContext.

#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsImage.h"
#include "Platform/Graphics/GraphicsPath.h"
#include "Platform/Graphics/GraphicsTypes.h"
#include "Platform/UI/CAAnimation.h"
#include "Platform/UI/CATransform3D.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace kelmo {

class UIView;

class CALayer : public Object {
public:
    static Ref<CALayer> Create() { return adoptRef(new CALayer()); }
    ~CALayer() override;

    // Geometry. The frame is the bounding box of the transformed bounds in
    // the superlayer; setting it sets the size and position, as if the
    // transform were the identity.
    GraphicsRect bounds() const { return m_bounds; }
    virtual void setBounds(GraphicsRect bounds);
    GraphicsPoint position() const { return m_position; }
    void setPosition(GraphicsPoint position);
    GraphicsPoint anchorPoint() const { return m_anchor; }
    void setAnchorPoint(GraphicsPoint anchor);
    const GraphicsTransform& affineTransform() const { return m_transform; }
    void setAffineTransform(const GraphicsTransform& transform);
    // The 4×4 transform about the anchor; affineTransform is its view in
    // the plane. The sublayer transform applies to the sublayers, about
    // this layer's anchor (perspective lives here: m34 = −1/d).
    const CATransform3D& transform() const { return m_transform3D; }
    void setTransform(const CATransform3D& transform);
    const CATransform3D& sublayerTransform() const { return m_sublayerTransform; }
    void setSublayerTransform(const CATransform3D& transform);
    // A single-sided layer is not drawn when its back faces the viewer.
    bool isDoubleSided() const { return m_doubleSided; }
    void setDoubleSided(bool doubleSided)
    {
        m_doubleSided = doubleSided;
        changed();
    }
    GraphicsRect frame() const;
    void setFrame(GraphicsRect frame);

    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);
    bool isHidden() const { return m_hidden; }
    virtual void setHidden(bool hidden);
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool masks)
    {
        m_masksToBounds = masks;
        changed();
    }
    const std::optional<GraphicsColor>& backgroundColor() const { return m_background; }
    void setBackgroundColor(std::optional<GraphicsColor> color);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    const GraphicsColor& borderColor() const { return m_borderColor; }
    void setBorderColor(const GraphicsColor& color)
    {
        m_borderColor = color;
        changed();
    }

    // The shadow of the layer's composited content, blurred as a Gaussian
    // of standard deviation radius / 2. The shadow path is kept for callers
    // that read it back; the content casts the shadow.
    const GraphicsColor& shadowColor() const { return m_shadowColor; }
    void setShadowColor(const GraphicsColor& color)
    {
        m_shadowColor = color;
        changed();
    }
    double shadowOpacity() const { return m_shadowOpacity; }
    void setShadowOpacity(double opacity);
    double shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(double radius);
    GraphicsSize shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(GraphicsSize offset);
    GraphicsPath* shadowPath() const { return m_shadowPath.get(); }
    void setShadowPath(RefPtr<GraphicsPath> path)
    {
        m_shadowPath = std::move(path);
        changed();
    }

    // The layer's alpha multiplied by the mask's, the mask placed by its
    // frame in this layer's bounds. The mask belongs to no tree and masks
    // one layer (refused when it masks another); its animations run on the
    // time of the layer it masks.
    CALayer* mask() const { return m_mask.get(); }
    void setMask(RefPtr<CALayer> mask);
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    GraphicsImage* contents() const { return m_contents.get(); }
    void setContents(RefPtr<GraphicsImage> image)
    {
        m_contents = std::move(image);
        changed();
    }
    // Pixels a point of the backing; 0 means the scale of the context drawn
    // into.
    double contentsScale() const { return m_contentsScale; }
    void setContentsScale(double scale);

    // The tree.
    CALayer* superlayer() const { return m_superlayer; }
    const std::vector<Ref<CALayer>>& sublayers() const { return m_sublayers; }
    // Refused (false) when layer is this layer or one of its ancestors.
    bool addSublayer(CALayer& layer);
    bool insertSublayer(CALayer& layer, size_t index);
    void removeFromSuperlayer();
    bool isDescendantOf(const CALayer& layer) const;
    // Moves a sublayer to the top or the bottom of the list.
    void bringSublayerToFront(CALayer& layer);
    void sendSublayerToBack(CALayer& layer);

    // The layer as a view, or null for a plain layer.
    virtual UIView* asView() { return nullptr; }

    // Drawing: the layer's own content, drawn into a backing at the next
    // display. A layer that draws nothing leaves the backing empty. After
    // setNeedsDisplayInRect alone, the display keeps the backing outside
    // the marked rects and draws with the clip set to them.
    virtual void drawInContext(GraphicsContext& context);
    virtual void setNeedsDisplay();
    virtual void setNeedsDisplayInRect(const GraphicsRect& rect);
    bool needsDisplay() const { return m_needsDisplay; }
    // Draws now when marked (at the given scale; a backing at another scale
    // is drawn again), at the fraction of a pixel the last render placed it.
    void displayIfNeeded(double scale);
    // Backings of this layer's tree put down on whole device pixels: where
    // a layer lands in an image context by a plain scale and offset, its
    // backing is drawn at the offset's fraction of a pixel and composited
    // at the whole pixel below, so the window shows what drawing the same
    // views straight into the context shows. Elsewhere (off, PDF, turned
    // or skewed places, a layer moving in an animation) a backing is drawn
    // at its own origin and resampled where it lands.
    bool alignsBackingsToPixels() const { return m_alignsBackingsToPixels; }
    void setAlignsBackingsToPixels(bool on);

    // Renders the tree from this layer into the context, the top-left of
    // the layer's bounds at the user space's origin; the layer's opacity,
    // mask and shadow apply, its position and transform do not.
    void renderInContext(GraphicsContext& context);

    // This layer's coordinates to its superlayer's.
    GraphicsTransform transformToSuperlayer() const;
    // The same in 3-D, with the superlayer's sublayer transform: points of
    // this layer's plane (z = 0) to its superlayer's, before flattening.
    CATransform3D transform3DToSuperlayer() const;
    // This layer's coordinates to its root's.
    GraphicsTransform transformToRoot() const;
    GraphicsPoint convertPointToLayer(GraphicsPoint point, const CALayer* layer) const;
    GraphicsPoint convertPointFromLayer(GraphicsPoint point, const CALayer* layer) const;
    GraphicsRect convertRectToLayer(const GraphicsRect& rect, const CALayer* layer) const;
    GraphicsRect convertRectFromLayer(const GraphicsRect& rect, const CALayer* layer) const;

    // Renders one layer and its tree at the given depth below the start.
    // Whether renders show animation blocks in flight (a window back end
    // turns it on); headless, blocks change their values at once.
    static void setShowsAnimations(bool on);
    static bool showsAnimations();
    // Whether the last render drew a layer still moving.
    static bool animationsInFlight();
    // The box, in the device pixels of the context the last render began
    // with, of every layer it drew moving; false when none moved or when a
    // moving layer's sublayers may reach outside its box.
    static bool lastFlightArea(GraphicsRect& box);
    // Notes that the geometry or opacity is about to change inside an
    // animation block starting delay seconds from now and lasting duration.
    // The curve, when given, shapes the blend (linear otherwise).
    void willAnimate(double delay, double duration, CAMediaTimingFunction* curve = nullptr);
    // The frame and opacity a render at the present time shows: an
    // animation block's flight blended by its curve, else the model's.
    GraphicsRect presentedFrame() const;
    double presentedOpacity() const;
    // Ends the animation block in flight and removes every property
    // animation (each told did-stop(NO)).
    void removeAllAnimations();
    bool hasAnimations() const { return m_flight.has_value() || !m_animations.empty(); }

    // Property animations. The animation is copied when added; a begin
    // time of 0 becomes the layer's present time. A key added again
    // replaces the animation under it (told did-stop(NO)); an empty key
    // adds an animation no key can name.
    void addAnimation(const CAAnimation& animation, const std::string& key = {});
    // The keys of the keyed animations, in the order they were added.
    std::vector<std::string> animationKeys() const;
    // The animation under the key, borrowed; null when none.
    CAAnimation* animationForKey(const std::string& key) const;
    // Removes it, telling its delegate did-stop(NO) unless it had ended.
    void removeAnimationForKey(const std::string& key);
    size_t animationCount() const { return m_animations.size(); }

    // The layer's own timing: its time is (parent time − beginTime) ×
    // speed + timeOffset, from the media time down through its ancestors.
    // Setters refuse what CAAnimation's refuse.
    double beginTime() const { return m_beginTime; }
    bool setBeginTime(double time);
    double speed() const { return m_speed; }
    bool setSpeed(double speed);
    double timeOffset() const { return m_timeOffset; }
    bool setTimeOffset(double offset);
    // The layer's time at the given media time.
    double convertMediaTime(double mediaTime) const;

    // Model values by key path: "position" (and ".x", ".y"), "bounds",
    // "anchorPoint", "opacity", "transform" (and ".scale", ".scale.x",
    // ".scale.y", ".rotation.z", ".translation.x", ".translation.y"),
    // "sublayerTransform", "backgroundColor", "contents", "cornerRadius",
    // "borderWidth"; a layer kind adds its own. None for an unknown path.
    virtual CAValue valueForKeyPath(const std::string& keyPath) const;
    // Through the setter; false for an unknown path or a value of another
    // kind.
    virtual bool setValueForKeyPath(const std::string& keyPath, const CAValue& value);
    // What the layer presents for the key path at the present media time.
    CAValue presentationValueForKeyPath(const std::string& keyPath) const;
    CAValue presentationValueForKeyPath(const std::string& keyPath, double mediaTime) const;

    // Starts and ends the animations that are due: did-start when one
    // begins, removal and did-stop(YES) when one ends. Runs every frame
    // while animations are pending and before each display pass.
    static void RunAnimationPass();
    // Layers with animations (for tests of bookkeeping).
    static size_t AnimatedLayerCount();

    // place, when given, replaces the layer's own placement.
    static void RenderLayer(
        GraphicsContext& context, CALayer& layer, int depth, const GraphicsTransform* place = nullptr);

protected:
    CALayer() = default;
    // A drawn property changed: the window draws again (where it shows).
    static void changed();
    // Sets a presented value straight into the field for a render (no
    // setter side effects); a layer kind with its own key paths overrides
    // it for them. False for an unknown path.
    virtual bool assignPresentedValue(const std::string& keyPath, const CAValue& value);
    // Called after the layer joins or leaves a superlayer.
    virtual void didMoveToSuperlayer(CALayer* /*oldSuperlayer*/) { }
    virtual void willLeaveSuperlayer() { }
    // Paints what a layer kind adds over its backing (gradients, tiles).
    virtual void drawOwnContent(GraphicsContext& /*context*/) { }
    // Whether this kind keeps a backing drawn by drawInContext.
    virtual bool drawsIntoBacking() { return m_drawsIntoBacking; }
    // Whether what the kind paints itself stays inside its bounds (a faded
    // layer is then composited over its bounds alone).
    virtual bool drawsWithinBounds() const { return true; }
    void setDrawsIntoBacking(bool draws) { m_drawsIntoBacking = draws; }
    void markNeedsDisplay() { m_needsDisplay = true; }
    // What the next display draws: the rects marked since the last one, or
    // the whole bounds.
    GraphicsRect dirtyRect() const;

private:
    // The values a layer had when an animation block changed them, shown
    // blending into the present ones while the block runs.
    struct Flight {
        double start = 0, duration = 0;
        GraphicsPoint position;
        GraphicsRect bounds;
        GraphicsTransform transform;
        double opacity = 1;
        RefPtr<CAMediaTimingFunction> curve;
    };
    // How far the flight has come, on its curve; none without a flight
    // under way.
    std::optional<double> flightProgress() const;
    struct AnimationEntry {
        std::string key;
        Ref<CAAnimation> animation;
        uint64_t id = 0;
        bool started = false;
        bool ended = false;
    };
    // The model values a render replaced by presentation values.
    struct PresentedValues {
        struct Saved {
            std::string key;
            CAValue model, shown;
        };
        std::vector<Saved> saved;
        bool pushed = false;
        bool running = false; // an animation has yet to end
    };
    // Puts the presentation values at the media time into the fields for
    // a render; restorePresentation puts the model values back, except
    // where the drawing set a field itself.
    void applyPresentation(PresentedValues& values, double mediaTime);
    void restorePresentation(PresentedValues& values);
    // 0: draw nothing (no part in front of the eye, a back face of a
    // single-sided layer, a non-finite matrix); 1: affine; 2: projective.
    // A layer reaching behind the eye draws the part in front of it.
    static int classifyPlacement(const CATransform3D& m, const GraphicsRect& bounds, bool doubleSided);
    // The presented value of a key path (a sub-key path of "transform" as
    // the whole transform) at the layer time.
    CAValue presentedValue(const std::string& keyPath, double layerTime) const;
    void takeAnimation(size_t index, bool tellStopped);
    void registerAnimated();
    void unregisterAnimated();
    bool runAnimations(double mediaTime);
    // Draws now when marked or when the backing's scale or phase differ;
    // the scale as given (aligned: the pixels of the render placing it).
    void displayAt(double scale, GraphicsPoint phase, bool aligned);
    void RenderContents(GraphicsContext& context, int depth);
    // Draws the layer's tree flattened into its plane, mapped into the
    // context by the projective placement m (points of the layer to the
    // superlayer's user space).
    static void RenderProjected(GraphicsContext& context, CALayer& layer, int depth, const CATransform3D& m);
    static void NoteFlight(const GraphicsContext& context, const CALayer& layer, const GraphicsTransform& place);
    void noteChange();
    void DetachSublayer(size_t index);

    GraphicsRect m_bounds;
    GraphicsPoint m_position;
    GraphicsPoint m_anchor { 0.5, 0.5 };
    GraphicsTransform m_transform;
    CATransform3D m_transform3D;
    CATransform3D m_sublayerTransform;
    bool m_doubleSided = true;
    double m_opacity = 1;
    bool m_hidden = false;
    bool m_masksToBounds = false;
    std::optional<GraphicsColor> m_background;
    double m_cornerRadius = 0;
    double m_borderWidth = 0;
    GraphicsColor m_borderColor { 0, 0, 0, 1 };
    GraphicsColor m_shadowColor { 0, 0, 0, 1 };
    double m_shadowOpacity = 0;
    double m_shadowRadius = 3;
    GraphicsSize m_shadowOffset { 0, -3 };
    RefPtr<GraphicsPath> m_shadowPath;
    RefPtr<CALayer> m_mask;
    std::string m_name;
    RefPtr<GraphicsImage> m_contents;
    double m_contentsScale = 0;

    CALayer* m_superlayer = nullptr;
    std::vector<Ref<CALayer>> m_sublayers;

    bool m_needsDisplay = true;
    bool m_dirtyAll = true;
    GraphicsRect m_dirtyRect;
    bool m_drawsIntoBacking = true;
    // The backing's pixels are the store's own, drawn again in place.
    RefPtr<GraphicsContext> m_backingStore;
    RefPtr<GraphicsImage> m_backing;
    // A copy of the backing for PDF pages, made once per display.
    RefPtr<GraphicsImage> m_backingCopy;
    double m_backingScale = 0;
    // How far into the backing its drawing starts, in backing pixels: less
    // than one device pixel each way.
    GraphicsPoint m_backingPhase;
    // Whether the last render put the backing on its pixels.
    bool m_backingAligned = false;
    bool m_alignsBackingsToPixels = false;
    std::optional<Flight> m_flight;
    std::vector<AnimationEntry> m_animations;
    bool m_registered = false;
    // The layer this one masks, borrowed (it holds the mask).
    CALayer* m_maskOwner = nullptr;
    double m_beginTime = 0;
    double m_speed = 1;
    double m_timeOffset = 0;
};

// A layer painting a linear gradient over its bounds: colours at locations
// (spread evenly when none are given) along the axis from startPoint to
// endPoint, both in the unit square of the bounds.
class CAGradientLayer final : public CALayer {
public:
    static Ref<CAGradientLayer> Create() { return adoptRef(new CAGradientLayer()); }
    const std::vector<GraphicsColor>& colors() const { return m_colors; }
    void setColors(std::vector<GraphicsColor> colors)
    {
        m_colors = std::move(colors);
        changed();
    }
    const std::vector<double>& locations() const { return m_locations; }
    void setLocations(std::vector<double> locations)
    {
        m_locations = std::move(locations);
        changed();
    }
    GraphicsPoint startPoint() const { return m_start; }
    void setStartPoint(GraphicsPoint point);
    GraphicsPoint endPoint() const { return m_end; }
    void setEndPoint(GraphicsPoint point);

protected:
    void drawOwnContent(GraphicsContext& context) override;
    bool drawsIntoBacking() override { return false; }

private:
    CAGradientLayer() = default;
    std::vector<GraphicsColor> m_colors;
    std::vector<double> m_locations;
    GraphicsPoint m_start { 0.5, 0 };
    GraphicsPoint m_end { 0.5, 1 };
};

// A layer whose content is drawn tile by tile, on demand, for the part
// that shows: drawInContext is called with the clip set to one tile (read
// it with GetClipBoundingBox). Tiles are drawn at the pixel scale the layer
// shows at, rounded to a power of two and capped (UILimits), so a layer
// zoomed far in draws few, small surfaces. setNeedsDisplayInRect drops the
// tiles the rect touches.
class CATiledLayer : public CALayer {
public:
    static Ref<CATiledLayer> Create() { return adoptRef(new CATiledLayer()); }
    void setNeedsDisplay() override;
    void setNeedsDisplayInRect(const GraphicsRect& rect) override;
    // Tiles drawn since the layer was made (for tests of the cache).
    size_t tilesDrawn() const { return m_tilesDrawn; }

protected:
    CATiledLayer() = default;
    void drawOwnContent(GraphicsContext& context) override;
    bool drawsIntoBacking() override { return false; }

private:
    // (scale exponent, column, row)
    using TileKey = std::tuple<int, long long, long long>;
    std::map<TileKey, Ref<GraphicsImage>> m_tiles;
    size_t m_tilesDrawn = 0;
};

} // namespace kelmo
