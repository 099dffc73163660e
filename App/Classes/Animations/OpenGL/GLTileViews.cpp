/*
 * Builds three picture transitions as tile meshes on the CPU and draws them through
 * GLView::setAttributes. On the first frame, while m_setup is false, updateTransition(false) makes
 * its per-tile state; each frame then works out the vertices for the current time and draws both
 * lists, each with its own texture. Rotation and origin have to be sent before the setAttributes
 * call they belong to, as that call draws at once. updateTransition(true) draws nothing: it drops
 * the per-run state and clears m_setup, so that a later run starts anew.
 */
#include "App/Classes/Animations/OpenGL/GLTileViews.h"

#include "App/Classes/Animations/Jub/EffectGeometry.h"
#include "App/Classes/Animations/OpenGL/GLViewMath.h"
#include "App/Classes/Animations/ViewAnimations.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// A point of texture (s, t) at its place in the view.
GLVertex TexturePoint(float s, float t, float z, float alpha)
{
    // Position and texture coordinate are tied: s or t of 0, 0.5 and 1 lands on -1, 0 and 1, so an
    // unmoved tile shows its own piece of the picture in place.
    return { { -1 + 2 * s, -1 + 2 * t, z }, { s, t }, alpha };
}

float Clamped01(float value)
{
    // Written as a negation so that NaN gives 0 too.
    if (!(value > 0))
        return 0;
    return value < 1 ? value : 1;
}

} // namespace

// ---- Honeycomb ----

void GLHoneycombView::update()
{
    updateClearing(GL_COLOR_BUFFER_BIT);
}

float GLHoneycombView::cellAlpha(int which, int column, int row) const
{
    // The lists are empty before the first frame and after the final call; both cases read as
    // alpha 0.
    const std::vector<float>& alphas = hcAlpha[which & 1];
    if (alphas.empty() || column < 0 || row < 0 || column >= kColumns || row >= kRows)
        return 0;
    return alphas[size_t(column * kRows + row)];
}

void GLHoneycombView::band(float b, GLVertex out[8])
{
    // Two quads in one strip: x from b - 3 to b - 1 fades in from alpha 0 to 1, and x from b - 1
    // to b + 1 is opaque. The point (b - 1, 1) stands twice, so the triangles that join the quads
    // have no area. With b 0 the opaque quad is the view itself, -1 to 1; with b 20 it lies at 19
    // to 21.
    const float corners[8][3] = { { b - 3, -1, 0 }, { b - 1, -1, 1 }, { b - 3, 1, 0 }, { b - 1, 1, 1 }, { b - 1, 1, 1 },
        { b + 1, 1, 1 }, { b - 1, -1, 1 }, { b + 1, -1, 1 } };
    for (int i = 0; i < 8; ++i) {
        const float x = corners[i][0], y = corners[i][1];
        out[i] = { { x, y, 0 }, { (x + 1) / 2, (y + 1) / 2 }, corners[i][2] };
    }
}

// Fills both lists in step, so the same index in data2 and data4 differs in alpha alone. The lists
// must already hold kVertices entries: 9 x 11 cells of 18 vertices make 1782.
void GLHoneycombView::buildCells()
{
    const float pitch = 1.0f / 7;
    const float radius = 1.0f / 14;
    size_t at = 0;
    for (int r = 0; r < kRows; ++r) {
        // Centres run from about -0.04 to 1.145 in t and, in even rows, from about -0.03 to 1.11
        // in s, so the cells reach past the picture's edges. Odd rows shift by half a pitch to
        // interlock.
        const float cy = -0.1f + 0.83f * (float(r) + 0.5f) / 7;
        const float offset = r % 2 ? -0.5f / 7 : 0;
        for (int c = 0; c < kColumns; ++c) {
            const float cx = -0.1f + offset + (float(c) + 0.5f) * pitch;
            const float out = hcAlpha[0][size_t(c * kRows + r)], in = hcAlpha[1][size_t(c * kRows + r)];
            for (int k = 1; k <= 6; ++k) {
                // Six triangles fan out from the centre, the first corner at 90 degrees, so a
                // point is on top. A cell is about 0.129 wide against a pitch of 0.143, which
                // leaves a thin gap between neighbours.
                const float a0 = kPi / 2 + float(k - 1) * kPi / 3, a1 = kPi / 2 + float(k) * kPi / 3;
                const float s[3] = { cx, cx + 1.04f * radius * std::cos(a0), cx + 1.04f * radius * std::cos(a1) };
                const float t[3] = { cy, cy + radius * std::sin(a0), cy + radius * std::sin(a1) };
                for (int v = 0; v < 3; ++v) {
                    data2[at] = TexturePoint(s[v], t[v], 0, out);
                    data4[at] = TexturePoint(s[v], t[v], 0, in);
                    ++at;
                }
            }
        }
    }
}

void GLHoneycombView::updateTransition(bool final)
{
    const float t = float(snapTime(m_time));
    if (final) {
        for (auto& alphas : hcAlpha)
            alphas.clear();
        data2.clear();
        data4.clear();
        m_setup = false;
        gl().glDisable(GL_BLEND);
        return;
    }
    gl().glEnable(GL_BLEND);
    gl().glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (!m_setup) {
        // Set before the first draw, so setAttributes relies on the vertex layout already recorded
        // for vertexBuffer.
        m_setup = true;
        hcAlpha[0].assign(size_t(kColumns * kRows), 1);
        hcAlpha[1].assign(size_t(kColumns * kRows), 0);
        data2.assign(size_t(kVertices), GLVertex {});
        data4.assign(size_t(kVertices), GLVertex {});
        Ang = 0;
        randomRadius = 0;
        std::fill(std::begin(U2), std::end(U2), 0);
        std::fill(std::begin(V2), std::end(V2), 0);
    }
    // The fading outgoing cell, one at a time on a widening spiral.
    const float angle = float(Ang) * 2 * kPi / 10;
    // Radius 0 starts at the middle cell, int(4.5) = 4 and int(5.5) = 5. The clamp keeps the list
    // index valid whatever the radius.
    const int column = std::clamp(int(float(kColumns) * 0.5f + randomRadius * std::cos(angle)), 0, kColumns - 1);
    const int row = std::clamp(int(float(kRows) * 0.5f + randomRadius * std::sin(angle)), 0, kRows - 1);
    float& fading = hcAlpha[0][size_t(column * kRows + row)];
    // The step is 0.25 a frame, not a share of the time: a full cell goes 0.75, 0.5, 0.25, 0. Then
    // one of ten directions, 36 degrees apart, is drawn for the next cell, at a radius that grows
    // with t up to 9 x 0.25 = 2.25 cells in a landscape view.
    fading = Clamped01(fading - 15 * (1.0f / 60));
    if (fading <= 0) {
        Ang = uint32_t(drawRandom() % 10);
        randomRadius = t * 0.25f * float(m_bufferWidth >= m_bufferHeight ? kColumns : kRows);
    }
    // The incoming cells fill in seven at a time.
    for (int i = 0; i < kSlots; ++i) {
        // All slots start on cell (0, 0), so the first frame raises it seven times: the fourth
        // slot brings it to 1 and moves on, as do the three after it, while the first three leave
        // it on the next frame. Slots may share a cell later too; the cap at 1 covers that.
        float& alpha = hcAlpha[1][size_t(U2[i] * kRows + V2[i])];
        alpha += 0.25f;
        if (alpha >= 1) {
            alpha = 1;
            U2[i] = uint32_t(drawRandom() % kColumns);
            V2[i] = uint32_t(drawRandom() % kRows);
        }
    }
    buildCells();
    GLVertex bandIn[8], bandOut[8];
    // The incoming band slides from offset 20 to 0 and so fills the view at t 1; the outgoing one
    // fills it at t 0 and slides away.
    band(20 * (1 - t), bandIn);
    band(20 * t, bandOut);
    const int64_t bytes = int64_t(data2.size() * sizeof(GLVertex));
    // u falls from 1 to 0, so the new slide turns from 90 degrees to 0 while its z goes from -6 to
    // -1, the z of the rest pose. The old slide starts at that pose and ends turned by -270
    // degrees at z 4.
    const float u = (t - 1) * (t - 1);
    sendRotation(matrixRotate(Identity, kPi / 2 * u, { 0, 0, 1 }));
    sendOrigin(0, 0, 5 * (1 - u) - 6, 1);
    setAttributes(GL_TRIANGLES, bytes, data4.data(), kVertices, _texture[1]);
    setAttributes(GL_TRIANGLE_STRIP, sizeof bandIn, bandIn, 8, _texture[1]);
    sendRotation(matrixRotate(Identity, -1.5f * kPi * t * t, { 0, 0, 1 }));
    sendOrigin(0, 0, 5 * t * t - 1, 1);
    // The depth test is off in this effect, so the order of drawing decides: the old slide comes
    // last and lies over the new one.
    setAttributes(GL_TRIANGLES, bytes, data2.data(), kVertices, _texture[0]);
    setAttributes(GL_TRIANGLE_STRIP, sizeof bandOut, bandOut, 8, _texture[0]);
    gl().glDisable(GL_BLEND);
}

// ---- Glitter ----

void GLGlitterView::update()
{
    updateClearing(GL_COLOR_BUFFER_BIT);
}

float GLGlitterView::incomingFactor(float phase, float k, float time)
{
    // The factor 5 makes the cosine a steep ramp, so a tile spends most of the run fully open or
    // shut. At time 0 with phase and k 0 the product is about -1.09, giving 0; at time 1 with the
    // largest delay, phase 0.36 and k 1, it is about 1.02, giving 1. Changing one constant can
    // leave tiles unfinished at the ends.
    return std::clamp(5 * std::cos(phase + 1.7907078f + kPi / 4 * (k - 2 * time)), 0.0f, 1.0f);
}

float GLGlitterView::outgoingFactor(float phase, float k, float time)
{
    // The offset is the incoming one plus pi, which negates the cosine: of a tile's two sides at
    // most one is above 0 at a time.
    return std::clamp(5 * std::cos(phase + 4.9323006f + kPi / 4 * (k - 2 * time)), 0.0f, 1.0f);
}

float GLGlitterView::sweepPosition(int column, int32_t option)
{
    const uint32_t bits = uint32_t(option);
    // A larger k turns later. With the left or top bit column 0 has k 1 and column 30 has k 0; the
    // right or bottom bit reverses this and wins if both are set. With no bit k stays 0 and the
    // phase alone sets tiles apart.
    float k = 0;
    if (bits & (kOptionFromLeft | kOptionFromTop))
        k = 1 - float(column) / 30;
    if (bits & (kOptionFromRight | kOptionFromBottom))
        k = float(column) / 30;
    return k;
}

void GLGlitterView::updateTransition(bool final)
{
    if (final) {
        isFaced.clear();
        rPhase.clear();
        glitterData[0].clear();
        glitterData[1].clear();
        m_setup = false;
        return;
    }
    const uint32_t bits = uint32_t(m_option);
    const int sides = bits & kOptionShapeBox ? 6 : 4;
    const bool diamond = bits & kOptionShapeDiamond;
    const float xr = diamond ? 1.0f : 1.2f, yr = diamond ? 1.5f : 1.0f;
    const bool vertical = bits & (kOptionFromTop | kOptionFromBottom);
    gl().glDisable(GL_BLEND);
    gl().glDisable(GL_DEPTH_TEST);
    if (!m_setup) {
        m_setup = true;
        isFaced.assign(size_t(kTiles), 0);
        rPhase.assign(size_t(kTiles), 0);
        // The size depends on the number of sides, which holds for the run, since a new option
        // arrives with a cleared m_setup.
        for (auto& tiles : glitterData)
            tiles.assign(size_t(sides * kTiles * 3), GLVertex {});
    }
    const float pitch = 1.0f / 25;
    size_t at = 0;
    for (int r = 0; r < kRows; ++r) {
        const float cy = -0.1f + 0.75f * (float(r) + 0.5f) * pitch;
        const float offset = r % 2 ? -0.5f * pitch : 0;
        for (int c = 0; c < kColumns; ++c) {
            const size_t tile = size_t(kColumns * r + c);
            if (!isFaced[tile]) {
                // Drawn once per run; a new phase on each frame would make the tile jitter. The
                // delay is a multiple of 0.04, at most 0.36.
                rPhase[tile] = float(drawRandom() % 10) / 25;
                isFaced[tile] = 1;
            }
            const float cx = -0.1f + offset + (float(c) + 0.5f) * pitch;
            const float k = sweepPosition(c, m_option);
            const float factors[2]
                = { outgoingFactor(rPhase[tile], k, m_time), incomingFactor(rPhase[tile], k, m_time) };
            // The texture point of the centre and of the corner at angle a.
            auto point = [&](bool centre, float a) -> GLVector2 {
                // A vertical sweep swaps the axes, so the columns, and k with them, advance along
                // t instead of s.
                if (centre)
                    return vertical ? GLVector2 { cy, cx } : GLVector2 { cx, cy };
                if (vertical)
                    return { cy + yr * 0.02f * std::sin(a), cx + xr * 0.02f * std::cos(a) };
                return { cx + xr * 0.02f * std::cos(a), cy + yr * 0.02f * std::sin(a) };
            };
            const GLVector2 centre = point(true, 0);
            for (int j = 0; j < sides; ++j) {
                const float a0 = kPi / 2 + float(j) * 2 * kPi / float(sides);
                const float a1 = a0 + 2 * kPi / float(sides);
                const GLVector2 tex[3] = { centre, point(false, a0), point(false, a1) };
                for (int which = 0; which < 2; ++which) {
                    const float factor = factors[which];
                    const float xc = -1 + 2 * centre.x;
                    for (int v = 0; v < 3; ++v) {
                        GLVertex vertex = TexturePoint(tex[v].x, tex[v].y, 0, factor);
                        // The flip is a narrowing in x towards the tile's centre. At factor 0 the
                        // three corners share one x and the triangle covers nothing.
                        vertex.position.x = xc + (vertex.position.x - xc) * factor;
                        glitterData[which][at + size_t(v)] = vertex;
                    }
                }
                at += 3;
            }
        }
    }
    const int32_t count = int32_t(at);
    const int64_t bytes = int64_t(at * sizeof(GLVertex));
    setAttributes(GL_TRIANGLES, bytes, glitterData[0].data(), count, _texture[0]);
    setAttributes(GL_TRIANGLES, bytes, glitterData[1].data(), count, _texture[1]);
    if (m_time >= 1) {
        // The vertices have been handed to GL by now, so the lists can go. One more regular frame
        // may follow before the final call; it sets up again with fresh phases.
        isFaced.clear();
        rPhase.clear();
        glitterData[0].clear();
        glitterData[1].clear();
        m_setup = false;
    }
}

// ---- Vortex ----

int GLVortexView::gridSize(float screenResolution)
{
    if (!(screenResolution > 0))
        return 0;
    // In 64 bits and capped: a many-core machine or a large screen would
    // otherwise ask for hundreds of thousands of tiles a frame.
    const double n = std::floor(double(screenResolution) * 100.0 / 3145728.0);
    // Compared as a double before the cast, so even an infinite budget gives the cap. A budget of
    // 1,000,000 gives 31 tiles a side; the cap holds from about 2.01 million.
    if (n >= kMaxGrid)
        return kMaxGrid;
    return int(int64_t(n));
}

void GLVortexView::updateTransition(bool final)
{
    if (final) {
        isMoving.clear();
        tileZ.clear();
        dirZ.clear();
        vortexData[0].clear();
        vortexData[1].clear();
        gl().glDisable(GL_DEPTH_TEST);
        m_setup = false;
        return;
    }
    const float t = float(snapTime(m_time));
    const bool fromLeft = uint32_t(m_option) & kOptionFromLeft;
    if (!m_setup) {
        m_setup = true;
        m_grid = gridSize(m_screenResolution);
        // Depth testing relies on the depth clear in GLView::update, which this view does not
        // override. Culling lets the two opposite windings below act as front and back.
        gl().glEnable(GL_DEPTH_TEST);
        gl().glEnable(GL_CULL_FACE);
        const size_t tiles = size_t(m_grid) * size_t(m_grid);
        isMoving.assign(tiles, 0);
        tileZ.assign(tiles, 0);
        dirZ.assign(tiles, 1);
        vortexData[0].assign(tiles * 6, GLVertex {});
        vortexData[1].assign(tiles * 6, GLVertex {});
    }
    const int n = m_grid;
    if (!n)
        return;
    // The turn takes the middle of the run: q is 0 at t 0.2 and 1 at t 0.8.
    const float q = (t - 0.2f) / 0.6f;
    const float p = function(q);
    // Both arguments are 1 at t 0.5, so the two halves of h meet there.
    const float h = t > 0.5f ? function(2 * (1 - q)) : function(2 * q);
    Matrix4 back = Identity;
    back.m[14] = -1;
    sendRotation(matrixRotate(back, kPi * p, { 0, -1, 0 }));
    sendOrigin(1 - 2 * p, 0, h, 1);
    const float e = 1.0f / float(n);
    for (int r = 0; r < n; ++r) {
        const float t0 = float(r) / float(n);
        for (int c = 0; c < n; ++c) {
            const size_t tile = size_t(r) * size_t(n) + size_t(c);
            // From the left the columns are laid out in reverse: with n 4, column 0 starts at s
            // 0.75. The wave below still goes by c, so its direction reverses with them.
            const float s0 = fromLeft ? 1 - e - float(c) / float(n) : float(c) / float(n);
            if (!isMoving[tile]) {
                tileZ[tile] = float(drawRandom() % 10) / 10;
                dirZ[tile] = float(drawRandom() % 3) - 1;
                isMoving[tile] = 1;
            }
            const float w = float(c) / float(n);
            // The phase runs from -0.2 + 0.2w at t 0 to 1.05 + 0.2w at t 1, so higher columns
            // lead. tri climbs to 0.5 at phase 0.5 and falls again, and is below 0 at both ends of
            // the run.
            const float ph = 1.25f * t - 0.2f + 0.2f * w;
            const float tri = ph < 0.5f ? ph : 1 - ph;
            const float lift = 0.75f * function(4 * tri);
            // The direction is -1, 0 or 1 and the extra 0 to 0.9, so tiles go either way by
            // different amounts, and one that drew 0 for both stays in the sheet.
            const float z = lift * (dirZ[tile] + tileZ[tile]);
            const float x0 = 2 * s0, x1 = 2 * (s0 + e), y0 = -1 + 2 * t0, y1 = -1 + 2 * (t0 + e);
            const float s1 = s0 + e, t1 = t0 + e;
            auto vertex = [](float x, float y, float zz, float s, float tt) -> GLVertex {
                return { { x, y, zz }, { s, tt }, 1 };
            };
            const GLVertex a = vertex(x0, y0, z, s0, t0), b = vertex(x0, y1, z, s0, t1), cc = vertex(x1, y1, z, s1, t1),
                           d = vertex(x1, y0, z, s1, t0);
            GLVertex* out = &vortexData[0][tile * 6];
            out[0] = a;
            out[1] = b;
            out[2] = cc;
            out[3] = a;
            out[4] = cc;
            out[5] = d;
            // The new slide lies a hair behind the old one on the same tile. Its s is mirrored, so
            // that it reads the right way round once the sheet has turned over.
            const float zi = z - 0.00001f;
            const GLVertex ia = vertex(x0, y0, zi, 1 - s0, t0), ib = vertex(x0, y1, zi, 1 - s0, t1),
                           ic = vertex(x1, y1, zi, 1 - s1, t1), id = vertex(x1, y0, zi, 1 - s1, t0);
            GLVertex* in = &vortexData[1][tile * 6];
            // The corners go round the other way from the front's, so culling shows one side of
            // the tile at a time.
            in[0] = ia;
            in[1] = ic;
            in[2] = ib;
            in[3] = ia;
            in[4] = id;
            in[5] = ic;
        }
    }
    const int32_t count = int32_t(vortexData[0].size());
    const int64_t bytes = int64_t(vortexData[0].size() * sizeof(GLVertex));
    setAttributes(GL_TRIANGLES, bytes, vortexData[0].data(), count, _texture[0]);
    setAttributes(GL_TRIANGLES, bytes, vortexData[1].data(), count, _texture[1]);
}

} // namespace kelmo
