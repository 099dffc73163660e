#pragma once

// Two builds that reveal or hide an object in pieces through soft-edged
// masks. Blinds: six bands across the object (horizontal, or vertical when
// the horizontal bit is clear), each opening behind a mask of its own that
// slides back as the band slides forward. Checkerboard: cells in a brick
// pattern (odd rows shifted by half a cell), in six groups, each cell
// filling from left to right behind a sweeping gradient.
//
// Both set their layers as the view's mask and take it off when the effect
// ends or is stopped, so the object rests whole (a vertical blinds mask
// left at rest would keep faded stripes). The checkerboard's cells are at
// least a point, so a line-thin object gets a bounded grid, and only the
// primary view's first group reports.

#include "App/Classes/Animations/Builds/MaskBuildSupport.h"
#include "App/Classes/Animations/BuiltinAnimations.h"

#include <utility>
#include <vector>

namespace kelmo {

void registerBlindsCheckerboardAnimations();

class BlindsAnimation final : public MaskedBuild {
public:
    static Ref<BlindsAnimation> make() { return adoptRef(new BlindsAnimation()); }
    const char* className() const override { return "BlindsAnimation"; }
    uint32_t allowedOptions() const override { return 0xC0000030; }
    uint32_t requiredOptions() const override { return 0; }
    static std::vector<std::pair<uint32_t, const char*>> optionsArray();
    static constexpr int kBands = 6;
    void startWithView(UIView& view, bool primary) override;

private:
    BlindsAnimation() = default;
};

class CheckerboardAnimation final : public MaskedBuild {
public:
    static Ref<CheckerboardAnimation> make() { return adoptRef(new CheckerboardAnimation()); }
    const char* className() const override { return "CheckerboardAnimation"; }
    uint32_t allowedOptions() const override { return 0xC0000003; }
    uint32_t requiredOptions() const override { return 0; }
    static std::vector<std::pair<uint32_t, const char*>> optionsArray();
    void startWithView(UIView& view, bool primary) override;
    // One cell group: the odd-row flag (0, 1), the column phase (0 to 2),
    // the delegate of its sweep (the effect or none).
    Ref<CALayer> subLayerForView(UIView& view, int oddRow, int columnPhase, bool reports);

    float cellWidth() const { return m_cellWidth; }
    float cellHeight() const { return m_cellHeight; }
    float gradientShadeWidth() const { return m_gradientShadeWidth; }
    float gradientPeriod() const { return m_gradientPeriod; }
    float gradientsPerRow() const { return m_gradientsPerRow; }
    float columns() const { return m_columns; }
    float rows() const { return m_rows; }
    float gradientRowWidth() const { return m_gradientRowWidth; }
    const std::vector<GraphicsColor>& gradientColors() const { return m_gradientColors; }
    void setGradientColors(std::vector<GraphicsColor> colors) { m_gradientColors = std::move(colors); }
    const std::vector<double>& gradientLocations() const { return m_gradientLocations; }
    void setGradientLocations(std::vector<double> locations) { m_gradientLocations = std::move(locations); }
    GraphicsPath* maskPath() const { return m_maskPath.get(); }
    void setMaskPath(RefPtr<GraphicsPath> path) { m_maskPath = std::move(path); }
    // How many times the stops and the cell path were built (a view of
    // another grid builds them again).
    int sharedDataBuilds() const { return m_sharedDataBuilds; }

private:
    CheckerboardAnimation() = default;
    void sizesForView(UIView& view);
    void buildSharedData();

    float m_cellWidth = 0;
    float m_cellHeight = 0;
    float m_gradientShadeWidth = 0;
    float m_gradientPeriod = 0;
    float m_gradientsPerRow = 0;
    float m_columns = 0;
    float m_rows = 0;
    float m_gradientRowWidth = 0;
    std::vector<GraphicsColor> m_gradientColors;
    std::vector<double> m_gradientLocations;
    RefPtr<GraphicsPath> m_maskPath;
    // The grid the shared data was built for.
    float m_builtFor[5] = { -1, -1, -1, -1, -1 };
    int m_sharedDataBuilds = 0;
};

} // namespace kelmo
