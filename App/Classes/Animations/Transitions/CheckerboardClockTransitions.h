#pragma once

// Two transitions with pieces of their own in place of the slide views:
// the checkerboard cuts both pictures into a grid of cells that turn over
// like cards, line by line, each line starting at a random moment (the
// outgoing slide on the front, the incoming on the back); the clock
// uncovers the incoming slide through a sector sweeping once round the
// centre behind a feathered edge.

#include "App/Classes/Animations/BuiltinTransitions.h"
#include "App/Classes/Animations/Transitions/FadeCutNoneWipeTransitions.h"
#include "Platform/UI/CAShapeLayer.h"

namespace kelmo {

void registerCheckerboardClockTransitions();

class CheckerboardTransition final : public BuiltinTransition, public UIViewAnimationDelegate {
public:
    static Ref<CheckerboardTransition> make() { return adoptRef(new CheckerboardTransition()); }
    const char* className() const override { return "CheckerboardTransition"; }
    uint32_t allowedOptions() const override { return kOptionFromLeft | kOptionFromTop; }
    uint32_t requiredOptions() const override { return kOptionThroughBlack; }
    static TransitionOptionsMenu optionsArray();

    void start() override;
    void stop() override;
    // One face of one cell: its part of the picture, single-sided, turned
    // away when it is the back, then turned over after delay.
    void animateCellSide(
        bool back, GraphicsRect cellRect, UIImage* image, GraphicsRect imageBounds, float delay, bool horizontal);
    void animateView(UIView& view, UIView& shadow, float delay, bool back);
    // The front faces' blocks end here: the last one ends the run.
    void animationDidStop(const std::string& animationID, bool finished, Object* context) override;
    using BuiltinTransition::animationDidStop;

    // The grid of a parent w by h points: whole-point cells, 5 on the
    // shorter side. Empty (0 by 0) when no grid fits: a side under 5
    // points, not a finite number, or more than kMaxCells cells.
    struct Grid {
        uint32_t numColumns = 0, numRows = 0, cellWidth = 0, cellHeight = 0;
    };
    static constexpr uint32_t kMaxCells = 4096;
    static Grid grid(double w, double h);

    uint32_t numColumns() const { return m_numColumns; }
    uint32_t numRows() const { return m_numRows; }
    uint32_t donePieces() const { return m_donePieces; }
    float cellDuration() const { return m_cellDuration; }
    const std::vector<Ref<UIImageView>>& views() const { return m_views; }
    // Every cell face's start, in the order they were made (front, back).
    const std::vector<float>& delays() const { return m_delays; }

private:
    CheckerboardTransition() = default;
    uint32_t m_numColumns = 0;
    uint32_t m_numRows = 0;
    uint32_t m_donePieces = 0;
    float m_cellDuration = 0;
    std::vector<Ref<UIImageView>> m_views;
    std::vector<float> m_delays;
};

class ClockTransition final : public BuiltinTransition {
public:
    static Ref<ClockTransition> make() { return adoptRef(new ClockTransition()); }
    const char* className() const override { return "ClockTransition"; }
    uint32_t allowedOptions() const override { return 0; }
    uint32_t requiredOptions() const override { return 0; }
    static TransitionOptionsMenu optionsArray() { return {}; }
    void start() override;
    void stop() override;

    // The sweep's ten paths about centre with radius r: path i the sector
    // from 0 to 2 pi i / 9 as 20 straight segments.
    static std::vector<RefPtr<GraphicsPath>> sweepPaths(GraphicsPoint centre, double r);
    // The feathered edge for a bitmap of w by h pixels about its centre,
    // drawn from its bottom left: ten thin triangles spanning pi / 10, their
    // alpha rising from 0.1 to 1. The bitmap is at most kMaxEdgeSide a side.
    static constexpr double kMaxEdgeSide = 4096;
    static RefPtr<GraphicsImage> edgeImage(double w, double h);

    CAShapeLayer* maskShape() const { return m_maskShape.get(); }
    CALayer* sweepLayer() const { return m_sweepLayer.get(); }

private:
    ClockTransition() = default;
    RefPtr<CAShapeLayer> m_maskShape;
    RefPtr<CALayer> m_sweepLayer;
};

} // namespace kelmo
