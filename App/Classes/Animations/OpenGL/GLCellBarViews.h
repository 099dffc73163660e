#pragma once

// Five GL effects that keep the pictures flat at rest and change them by
// cells, slats or bars: dissolve (1), blinds (2), random bars (9), the
// random-bars build (10) and strips (11). Each overrides only
// updateTransition; kOptionExit in the view's option runs it in reverse.
// Random draws come from the effects' random source (drawRandom).
//
// Counts made from the clock are clamped before they become integers and
// limited to their tables, so a stall or a clock jump cannot index past an
// array; the random searches give up after a bounded number of draws and
// then take the next free entry in order, so a source that keeps repeating
// cannot spin a frame forever.

#include "App/Classes/Animations/OpenGL/GLView.h"

#include <vector>

namespace kelmo {

class GLDissolveView final : public GLView {
public:
    static constexpr int kGrid = 50;
    static constexpr int kCells = kGrid * kGrid;
    static constexpr int kVertices = kCells * 6;
    // The per-frame count stays below the table, so the look-ahead entry
    // after the last one of a frame is inside it.
    static constexpr int kMaxCount = kCells - 1;
    void updateTransition(bool final) override;
    // Cell alpha (0 or 1) by column and row.
    float cellAlpha(int column, int row) const;
    int cellsOn() const;

private:
    friend class GLView;
    using GLView::GLView;
    void switchOnCells(int count);
    bool isOccupiedAt(int j) const;

    std::vector<uint8_t> isOccupied; // [column * 50 + row]
    std::vector<float> dAlpha; // [column * 50 + row]
    std::vector<uint32_t> tX, tY;
    std::vector<GLVertex> data;
    float lastVirtualDuration = 0;
};

class GLBlindsView final : public GLView {
public:
    static constexpr int kSlats = 18;
    static constexpr int kVerticesPerFace = kSlats * 6;
    static constexpr float kSlatWidth = 1.0f / kSlats;
    // The turn of slat i at time t: 0 flat, w + 0.0001 past edge-on.
    static float slatDepth(int slat, float time);
    void updateTransition(bool final) override;
    const std::vector<GLVertex>& face(int index) const { return blindsData[index & 1]; }

private:
    friend class GLView;
    using GLView::GLView;
    void buildSlats();
    std::vector<GLVertex> blindsData[2];
};

class GLRandomBarsView final : public GLView {
public:
    static constexpr int kLevels = 5;
    void updateTransition(bool final) override;
    int barsCountAt(int level) const { return barsCount[level]; }
    const std::vector<float>& thicknessAt(int level) const { return thickness[level]; }
    uint16_t totalBars() const { return totalBarCount; }

private:
    friend class GLView;
    using GLView::GLView;
    float fade[kLevels] = {};
    int32_t barsCount[kLevels] = {};
    std::vector<float> thickness[kLevels];
    uint16_t totalBarCount = 0;
    std::vector<GLVertex> mesh;
};

class GLRandomBarsAnimationView final : public GLView {
public:
    static constexpr int kBars = 500;
    static constexpr int kVertices = kBars * 6;
    // The look-ahead entry after the last of a frame stays in the table.
    static constexpr int kMaxCount = kBars - 1;
    void updateTransition(bool final) override;
    float barAlpha(int bar) const { return bar >= 0 && bar < int(dAlpha.size()) ? dAlpha[size_t(bar)] : 0; }
    float batchAlpha() const { return alpha; }

private:
    friend class GLView;
    using GLView::GLView;
    bool nextFreeBar(int j);

    float alpha = 0;
    std::vector<float> dAlpha;
    std::vector<uint8_t> isOccupied;
    std::vector<uint32_t> tY;
    std::vector<GLVertex> data;
    int occupiedCount = 0;
};

class GLStripsView final : public GLView {
public:
    static constexpr int kGrid = 10;
    static constexpr int kVertices = kGrid * kGrid * 6;
    // The alpha of the cell of column c, row r at the view's time.
    static float cellAlphaAt(int column, int row, float time, bool reverse);
    void updateTransition(bool final) override;
    float cellAlpha(int column, int row) const;

private:
    friend class GLView;
    using GLView::GLView;
    std::vector<float> dAlpha; // [column * 10 + row]
    std::vector<GLVertex> data;
};

} // namespace kelmo
