#pragma once

// Three GL effects that cut both pictures into tiles: honeycomb (4), the
// old slide's hexagons fading one by one as the honeycomb spins away and
// the new one spins in; glitter (5), tiles flipping over in a sweep; and
// vortex (6), square tiles lifting in a wave while the sheet turns over.
// Random draws come from the effects' random source (drawRandom), once per
// run for the glitter's and the vortex's tiles.
//
// Cell alphas of the honeycomb stay within 0 to 1 (a cell picked again
// after it has gone would otherwise brighten the frame under premultiplied
// blending). The vortex's grid is sized from screenResolution in 64 bits
// and capped at kMaxGrid tiles a side; a grid of 0 draws nothing.

#include "App/Classes/Animations/OpenGL/GLView.h"

#include <vector>

namespace kelmo {

class GLHoneycombView final : public GLView {
public:
    static constexpr int kColumns = 9;
    static constexpr int kRows = 11;
    static constexpr int kVertices = kColumns * kRows * 6 * 3;
    static constexpr int kSlots = 7;
    // Clears the colour buffer only.
    void update() override;
    void updateTransition(bool final) override;
    // The cell alphas of the outgoing (0) and incoming (1) cells.
    float cellAlpha(int which, int column, int row) const;
    float radius() const { return randomRadius; }
    uint32_t angle() const { return Ang; }
    const std::vector<GLVertex>& cells(int which) const { return which ? data4 : data2; }
    // The side band of offset b, a triangle strip of 8.
    static void band(float b, GLVertex out[8]);

private:
    friend class GLView;
    using GLView::GLView;
    void buildCells();
    std::vector<float> hcAlpha[2]; // [column * kRows + row]
    std::vector<GLVertex> data2, data4;
    uint32_t Ang = 0;
    float randomRadius = 0;
    uint32_t U2[kSlots] = {}, V2[kSlots] = {};
};

class GLGlitterView final : public GLView {
public:
    static constexpr int kRows = 41;
    static constexpr int kColumns = 31;
    static constexpr int kTiles = kRows * kColumns;
    void update() override;
    void updateTransition(bool final) override;
    // The flip factors of a tile of phase delay phase at sweep position k:
    // the incoming (A) and the outgoing (B) side.
    static float incomingFactor(float phase, float k, float time);
    static float outgoingFactor(float phase, float k, float time);
    // The sweep position of column c for the option bits.
    static float sweepPosition(int column, int32_t option);
    float phaseOf(int tile) const { return tile >= 0 && tile < int(rPhase.size()) ? rPhase[size_t(tile)] : 0; }
    const std::vector<GLVertex>& tiles(int which) const { return glitterData[which & 1]; }

private:
    friend class GLView;
    using GLView::GLView;
    std::vector<uint8_t> isFaced;
    std::vector<float> rPhase;
    std::vector<GLVertex> glitterData[2];
};

class GLVortexView final : public GLView {
public:
    static constexpr int kMaxGrid = 64;
    // Tiles a side for a drawing budget: trunc(budget x 100 / 3,145,728),
    // at most kMaxGrid; 0 for none, a negative budget or NaN.
    static int gridSize(float screenResolution);
    void updateTransition(bool final) override;
    int grid() const { return m_grid; }
    const std::vector<GLVertex>& tiles(int which) const { return vortexData[which & 1]; }

private:
    friend class GLView;
    using GLView::GLView;
    int m_grid = 0;
    std::vector<uint8_t> isMoving;
    std::vector<float> tileZ, dirZ;
    std::vector<GLVertex> vortexData[2];
};

} // namespace kelmo
