#pragma once

// What the mask builds share: the record of the masks an effect set on its
// views (so its end takes off exactly its own, leaving a later effect's
// mask alone), the timed animations they move their layers with, the
// soft-edged band layers, the sector paths and fan pictures of the sweeping
// builds, and the pictures kept in the shared object cache by kind and
// size (so a second start on an object of the same size draws nothing).
//
// Pictures are drawn at most kMaxMaskBitmapSide pixels a side (shown
// stretched to their layers); an empty or non-finite size draws none.

#include "App/Classes/Animations/BuiltinAnimations.h"
#include "Platform/UI/CAAnimation.h"
#include "Platform/UI/CALayer.h"
#include "Platform/UI/UIImage.h"
#include "Platform/UI/UIView.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kelmo {

// Opaque white shows through a mask, clear hides.
inline const GraphicsColor kMaskWhite { 1, 1, 1, 1 };
inline const GraphicsColor kMaskClear { 1, 1, 1, 0 };
inline constexpr double kMaskPi = 3.141592653589793;

class InstalledMasks {
public:
    InstalledMasks() = default;
    InstalledMasks(const InstalledMasks&) = delete;
    InstalledMasks& operator=(const InstalledMasks&) = delete;
    // An effect that goes leaves no mask of its own behind.
    ~InstalledMasks() { removeAll(); }
    // Sets the mask on the view, replacing the record of an earlier one.
    void install(UIView& view, CALayer& mask);
    // The view's mask goes when it is still the one installed here.
    void remove(UIView& view);
    void removeAll();
    bool empty() const { return m_masks.empty(); }

private:
    std::vector<std::pair<Ref<UIView>, Ref<CALayer>>> m_masks;
};

// The base of the builds that set a mask tree on their views: the mask
// goes when the effect ends on a view or the primary view's run ends (on
// every view then), so the object rests whole.
class MaskedBuild : public BuiltinAnimation {
public:
    void stopWithView(UIView& view, bool primary, bool finished) override;
    void animationDidStop(CAAnimation& animation, bool finished) override;

protected:
    MaskedBuild() = default;
    InstalledMasks& masks() { return m_masks; }

private:
    InstalledMasks m_masks;
};

// A basic animation of the key path between two values, the effect's
// duration and repeat count (1 when asked), starting now; the effect's
// delegate when reports, added to the layer with no key.
Ref<CABasicAnimation> addMaskMotion(BuiltinAnimation& effect, CALayer& layer, const std::string& keyPath,
    const CAValue& from, const CAValue& to, bool reports, bool onceOnly = false);

constexpr double kMaxMaskBitmapSide = 2048;
// Pixels of the bitmap drawn for a picture of the size in points (the size
// truncated, then shrunk to the cap keeping its shape); 0 x 0 for none.
struct BitmapPixels {
    int width = 0, height = 0;
};
BitmapPixels maskBitmapPixels(GraphicsSize size, double maxSide = kMaxMaskBitmapSide);

// A bitmap of the pixels of a mask picture for the size (none for none),
// and the picture of what was drawn into it.
RefPtr<GraphicsContext> maskBitmap(GraphicsSize size, double maxSide = kMaxMaskBitmapSide);
RefPtr<UIImage> maskBitmapImage(GraphicsContext& bitmap);

// A gradient band over the bounds along x (or y when vertical): clear at
// its two ends, white between, the soft ends each edge of its length.
Ref<CAGradientLayer> softBand(GraphicsRect bounds, bool vertical, double edge);

// The picture of the kind for the size from the shared cache, drawn (and
// kept) when it is not there; how many were drawn so far, for tests.
RefPtr<UIImage> cachedMaskImage(
    const std::string& kind, GraphicsSize size, const std::function<RefPtr<UIImage>(GraphicsSize)>& draw);
uint64_t maskImagesDrawn();

// Ten wedges from angle theta0, each step wide, alpha 0.1 to 1.0, about the
// centre of a bitmap of the size with radius the larger side, drawn in the
// bitmap's own coordinates (origin at the bottom left).
RefPtr<UIImage> fanImage(GraphicsSize size, double theta0, double step, double maxSide = kMaxMaskBitmapSide);
// Ten pie paths about centre with radius r, from angle start to end angles
// spaced evenly from eFirst to eLast: a move to the centre and 20 lines.
std::vector<RefPtr<GraphicsPath>> sectorPaths(
    GraphicsPoint centre, double r, double start, double eFirst, double eLast);

} // namespace kelmo
