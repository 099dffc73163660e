/*
 * Changes pictures by rebuilding cells, slats or bars in CPU tables and passing them to
 * setAttributes with a texture. In each view the first updateTransition sets m_setup, later ones
 * turn the clock into alphas or depths and rewrite the vertices, and the end of the run clears the
 * setup so that another call starts afresh. That end differs: dissolve goes by elapsed time,
 * blinds and random bars by m_time reaching 1, the random-bars build and strips by a call with
 * final set, which draws nothing. Dissolve and the random-bars build carry switched-on entries
 * from frame to frame, while blinds and strips derive a frame from m_time alone.
 */
#include "App/Classes/Animations/OpenGL/GLCellBarViews.h"

#include "App/Classes/Animations/Jub/EffectGeometry.h"
#include "App/Classes/Animations/OpenGL/GLViewMath.h"
#include "App/Classes/Animations/ViewAnimations.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// Draws that a search makes before it takes the next free entry in order.
constexpr int kMaxRandomDraws = 10000;

// Position and texture coordinates come from the same s and t, so a picture drawn in pieces stays
// in place: s 0.25 gives x -0.5 and samples the picture a quarter of the way across.
GLVertex CellVertex(float s, float t, float z, float alpha)
{
    return { { -1 + 2 * s, -1 + 2 * t, z }, { s, t }, alpha };
}

// The cell from (s0, t0) to (s1, t1) as triangles A B C and A C D.
void PutCell(GLVertex* out, float s0, float t0, float s1, float t1, float z, float alpha)
{
    const GLVertex a = CellVertex(s0, t0, z, alpha), b = CellVertex(s1, t0, z, alpha), c = CellVertex(s1, t1, z, alpha),
                   d = CellVertex(s0, t1, z, alpha);
    // GL_TRIANGLES shares no vertices, so corners a and c are repeated and out must have room for
    // 6.
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out[3] = a;
    out[4] = c;
    out[5] = d;
}

// Callers then show 1 minus the alpha, or run the strips' wave backwards, so the tables of
// switched-on entries fill the same way in both directions.
bool Reverse(int32_t option)
{
    return uint32_t(option) & kOptionExit;
}

} // namespace

// ---- Dissolve ----

float GLDissolveView::cellAlpha(int column, int row) const
{
    // The table is empty before the first frame and after the last, so a query then reads 0
    // instead of indexing an empty vector.
    if (dAlpha.empty() || column < 0 || row < 0 || column >= kGrid || row >= kGrid)
        return 0;
    return dAlpha[size_t(column * kGrid + row)];
}

int GLDissolveView::cellsOn() const
{
    return int(std::count(isOccupied.begin(), isOccupied.end(), 1));
}

bool GLDissolveView::isOccupiedAt(int j) const
{
    return isOccupied[size_t(tX[size_t(j)] * kGrid + tY[size_t(j)])];
}

// Entry j of tX and tY names the cell to light. After lighting it, entry j + 1 is redrawn until it
// names a free cell, so the loop's next round has its cell ready. In the first frame the tables
// are all zeros: cell 0 comes on, then entry 1 finds it occupied and draws.
void GLDissolveView::switchOnCells(int count)
{
    for (int j = 0; j < count && !timeIsUp();) {
        const size_t cell = size_t(tX[size_t(j)] * kGrid + tY[size_t(j)]);
        isOccupied[cell] = 1;
        dAlpha[cell] = 1;
        ++j;
        int draws = 0;
        // Both loops ask timeIsUp, so running out of time ends the batch early and keeps the cells
        // lit so far.
        while (isOccupiedAt(j) && !timeIsUp()) {
            if (draws++ == kMaxRandomDraws) {
                // The next free cell after the last draw, in order.
                const size_t from = size_t(tX[size_t(j)] * kGrid + tY[size_t(j)]);
                // kCells is one past the last index and stands for none found. The scan wraps,
                // going on from 2499 to 0, and its last step tests the start cell itself.
                size_t found = size_t(kCells);
                for (size_t k = 1; k <= size_t(kCells) && found == size_t(kCells); ++k)
                    if (!isOccupied[(from + k) % size_t(kCells)])
                        found = (from + k) % size_t(kCells);
                // With every cell on, no draw could succeed, so the batch is over.
                if (found == size_t(kCells))
                    return;
                // The inverse of column * 50 + row: cell 127 is column 2, row 27.
                tX[size_t(j)] = uint32_t(found / kGrid);
                tY[size_t(j)] = uint32_t(found % kGrid);
                break;
            }
            tX[size_t(j)] = uint32_t(drawRandom() % kGrid);
            tY[size_t(j)] = uint32_t(drawRandom() % kGrid);
        }
    }
}

void GLDissolveView::updateTransition(bool)
{
    const bool animation = isAnimation();
    const bool reverse = Reverse(m_option);
    if (!animation) {
        // A transition lays the new picture's cells over the whole old picture and so needs
        // blending; for a build this method leaves the blend state alone.
        gl().glEnable(GL_BLEND);
        gl().glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (!m_setup) {
        m_setup = true;
        if (animation)
            gl().glEnable(GL_DEPTH_TEST);
        isOccupied.assign(size_t(kCells), 0);
        dAlpha.assign(size_t(kCells), 0);
        tX.assign(size_t(kCells), 0);
        tY.assign(size_t(kCells), 0);
        data.assign(size_t(kVertices), GLVertex {});
        lastVirtualDuration = 0;
    }
    const float seconds = float(elapsed());
    // The negated test also sends a NaN to the end. A duration of 0 ends in the first frame, which
    // keeps it out of the division below.
    if (!(seconds < _duration)) {
        // The end: the second picture whole, or for a build leaving the
        // slide, nothing (it has dissolved away).
        if (!(animation && reverse))
            drawRestQuad(_texture[1]);
        // With the tables cleared, cellAlpha and cellsOn answer 0, and dropping m_setup makes a
        // later call build them anew.
        isOccupied.clear();
        dAlpha.clear();
        tX.clear();
        tY.clear();
        data.clear();
        m_setup = false;
    } else {
        // Cells due for the time since the last frame: with a duration of 2 s, 0.04 s gives about
        // 0.04 x 2500 / 2 = 50.
        const int count
            = clampedInt(double(seconds - lastVirtualDuration) * double(kCells) / double(_duration), 0, kMaxCount);
        lastVirtualDuration = seconds;
        if (count > 0)
            switchOnCells(count);
        const float size = 1.0f / kGrid;
        for (int r = 0; r < kGrid; ++r)
            for (int c = 0; c < kGrid; ++c) {
                // Alphas are stored by column but vertices by row: column 2, row 1 reads
                // dAlpha[101] and writes from data[312], which is (50 + 2) x 6. Mixing the two
                // orders would transpose the pattern.
                const float a = dAlpha[size_t(c * kGrid + r)];
                const float s0 = float(c) / kGrid, t0 = float(r) / kGrid;
                PutCell(&data[size_t(r * kGrid + c) * 6], s0, t0, s0 + size, t0 + size, 0.001f, reverse ? 1 - a : a);
            }
        if (!animation)
            drawRestQuad(_texture[0]);
        setAttributes(GL_TRIANGLES, int64_t(data.size() * sizeof(GLVertex)), data.data(), kVertices, _texture[1]);
    }
    if (!animation)
        gl().glDisable(GL_BLEND);
}

// ---- Blinds ----

float GLBlindsView::slatDepth(int slat, float time)
{
    const float w = kSlatWidth;
    const float u0 = float(slat) / kSlats;
    // Distance from the nearer side of the picture, 0 to 0.5. A slat turns from time 0.5 - m to 1
    // - m, so slat 9 in the middle (m 0.5) turns from 0 to 0.5 and slat 0 from 0.5 to 1.
    const float m = u0 > 0.5f ? 1 - u0 : u0;
    float d = w * (2 * (m + time) - 1);
    if (!(d > 0))
        d = 0;
    // The extra 0.0001 carries the old face's moving edge just beyond its fixed one, which flips
    // the winding that culling goes by.
    if (d >= w)
        d = w + 0.0001f;
    return d;
}

// Cuts the band of slat i at cm into two faces, the old picture from c0 to cm and the new one from
// cm to c1. At d 0, cm equals c1 and the old face fills the band. At d equal to w, cm reaches c0,
// since c1 - c0 is 2w, and the new face lies flat at depth 0.
void GLBlindsView::buildSlats()
{
    const bool vertical = uint32_t(m_option) & kOptionVertical;
    const float w = kSlatWidth;
    for (auto& face : blindsData)
        face.resize(size_t(kVerticesPerFace));
    // A point along a, across b, at depth z, with texture (sa, sb).
    auto point = [vertical](float a, float b, float z, float sa, float sb) -> GLVertex {
        if (vertical)
            return { { b, a, z }, { sb, sa }, 1 };
        return { { a, b, z }, { sa, sb }, 1 };
    };
    for (int i = 0; i < kSlats; ++i) {
        const float u0 = float(i) / kSlats, u1 = u0 + w;
        const float d = slatDepth(i, m_time);
        const float c0 = -1 + 2 * u0, c1 = -1 + 2 * u1, cm = c1 - 2 * d;
        // Both faces carry the whole strip u0 to u1 of their picture, so a narrowing face squeezes
        // its strip and does not crop it.
        const GLVertex f0 = point(-1, c0, -d, 0, u0), f1 = point(-1, cm, 0, 0, u1), f2 = point(1, cm, 0, 1, u1),
                       f3 = point(1, c0, -d, 1, u0);
        const GLVertex q0 = point(-1, cm, 0, 0, u0), q1 = point(-1, c1, -w + d, 0, u1),
                       q2 = point(1, c1, -w + d, 1, u1), q3 = point(1, cm, 0, 1, u0);
        GLVertex* front = &blindsData[0][size_t(i) * 6];
        GLVertex* back = &blindsData[1][size_t(i) * 6];
        // Swapping the axes mirrors a face, so the vertices are taken in the other order to keep
        // the same winding under GL_CULL_FACE.
        if (vertical) {
            const GLVertex f[6] = { f0, f2, f1, f0, f3, f2 }, q[6] = { q0, q2, q1, q0, q3, q2 };
            std::copy(f, f + 6, front);
            std::copy(q, q + 6, back);
        } else {
            const GLVertex f[6] = { f0, f1, f2, f0, f2, f3 }, q[6] = { q0, q1, q2, q0, q2, q3 };
            std::copy(f, f + 6, front);
            std::copy(q, q + 6, back);
        }
    }
}

void GLBlindsView::updateTransition(bool)
{
    gl().glEnable(GL_CULL_FACE);
    if (!m_setup) {
        m_setup = true;
        gl().glEnable(GL_DEPTH_TEST);
    }
    buildSlats();
    const int64_t bytes = int64_t(kVerticesPerFace * sizeof(GLVertex));
    setAttributes(GL_TRIANGLES, bytes, blindsData[0].data(), kVerticesPerFace, _texture[0]);
    setAttributes(GL_TRIANGLES, bytes, blindsData[1].data(), kVerticesPerFace, _texture[1]);
    // Clearing has to follow the draws, which pass pointers into these tables. buildSlats sizes
    // them again on the next call.
    if (m_time >= 1) {
        blindsData[0].clear();
        blindsData[1].clear();
        gl().glDisable(GL_DEPTH_TEST);
        m_setup = false;
    }
}

// ---- Random bars (transition) ----

void GLRandomBarsView::updateTransition(bool)
{
    gl().glEnable(GL_BLEND);
    gl().glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (!m_setup) {
        m_setup = true;
        fade[0] = 0;
        // Level 0 is one bar of full thickness and covers the whole picture. Levels 1 to 4 get 10
        // to 14 bars, each 0.2 to 1.1 of its slot thick.
        barsCount[0] = 1;
        thickness[0].assign(1, 1.0f);
        totalBarCount = 1;
        for (int l = 1; l < kLevels; ++l) {
            fade[l] = 0;
            barsCount[l] = 10 + int32_t(drawRandom() % 5);
            totalBarCount = uint16_t(totalBarCount + barsCount[l]);
            thickness[l].resize(size_t(barsCount[l]));
            for (float& t : thickness[l])
                t = float(drawRandom() % 10) * 0.1f + 0.2f;
        }
    }
    // The new picture goes down whole first; the old one is laid over it in bars, and their fading
    // reveals it.
    drawRestQuad(_texture[1]);
    for (float& f : fade)
        f = m_time;
    // Four triangles a bar. totalBarCount must stay the sum of barsCount, or the copy below runs
    // past mesh.
    mesh.resize(size_t(totalBarCount) * 12);
    size_t at = 0;
    for (int l = 0; l < kLevels; ++l) {
        const float slot = 1.0f / float(barsCount[l]);
        const float z = float(l + 1) * 0.0001f;
        const float centreAlpha = 1 - fade[l];
        // Level 0 fades evenly, while the other bars fall from the centre's alpha to 0 at both
        // edges, which softens them. At time 0.25 a centre has 0.75.
        const float edgeAlpha = l == 0 ? centreAlpha : 0;
        for (int j = 0; j < barsCount[l]; ++j) {
            const float sc = float(j) * slot + slot / 2;
            // Half the bar's thickness: 0.5 in a slot of 0.1 gives 0.025, so bar 0, centred at
            // 0.05, spans 0.025 to 0.075.
            const float h = thickness[l][size_t(j)] * slot / 2;
            const float sa = sc - h, sb = sc + h;
            auto v = [z](float s, float t, float alpha) -> GLVertex {
                return { { -1 + 2 * s, -1 + 2 * t, z }, { s, t }, alpha };
            };
            const GLVertex quad[12]
                = { v(sa, 0, edgeAlpha), v(sc, 0, centreAlpha), v(sc, 1, centreAlpha), v(sa, 0, edgeAlpha),
                      v(sc, 1, centreAlpha), v(sa, 1, edgeAlpha), v(sc, 0, centreAlpha), v(sb, 0, edgeAlpha),
                      v(sb, 1, edgeAlpha), v(sc, 0, centreAlpha), v(sb, 1, edgeAlpha), v(sc, 1, centreAlpha) };
            std::copy(quad, quad + 12, &mesh[at]);
            at += 12;
        }
    }
    setAttributes(
        GL_TRIANGLES, int64_t(mesh.size() * sizeof(GLVertex)), mesh.data(), int32_t(mesh.size()), _texture[0]);
    if (m_time >= 1) {
        for (auto& t : thickness)
            t.clear();
        mesh.clear();
        m_setup = false;
    }
    gl().glDisable(GL_BLEND);
}

// ---- Random bars (build) ----

bool GLRandomBarsAnimationView::nextFreeBar(int j)
{
    int draws = 0;
    while (isOccupied[tY[size_t(j)]]) {
        // With all 500 bars on no draw could succeed, so the caller is told to stop.
        if (occupiedCount >= kBars || timeIsUp())
            return false;
        if (draws++ == kMaxRandomDraws) {
            for (int k = 1; k <= kBars; ++k) {
                const uint32_t bar = uint32_t((int(tY[size_t(j)]) + k) % kBars);
                if (!isOccupied[bar]) {
                    tY[size_t(j)] = bar;
                    return true;
                }
            }
            return false;
        }
        tY[size_t(j)] = uint32_t(drawRandom() % kBars);
    }
    return true;
}

void GLRandomBarsAnimationView::updateTransition(bool final)
{
    const double now = then + elapsed();
    // Alpha added per frame: a duration of 2 s gives 0.25, so a batch takes four frames to show
    // fully. A duration of 0 gives 1, one frame per batch, and avoids the division.
    const float step = _duration > 0 ? 1.0f / (2 * _duration) : 1.0f;
    const int count = clampedInt(2.0 * kBars * (now - dissThen), 0, kMaxCount);
    dissThen = now;
    if (!m_setup) {
        m_setup = true;
        tY.assign(size_t(kBars), 1);
        dAlpha.assign(size_t(kBars), 0);
        isOccupied.assign(size_t(kBars), 0);
        data.assign(size_t(kVertices), GLVertex {});
        occupiedCount = 0;
        alpha = 0;
    }
    if (final) {
        tY.clear();
        dAlpha.clear();
        isOccupied.clear();
        data.clear();
        m_setup = false;
        return;
    }
    alpha += step;
    const float shown = alpha >= 1 ? 1 : alpha;
    // alpha equals step just in a batch's first frame, which switches on new bars; later frames
    // give the table's first count entries the higher alpha.
    if (alpha > step) {
        for (int j = 0; j < count; ++j)
            dAlpha[tY[size_t(j)]] = shown;
    } else {
        for (int j = 0; j < count;) {
            const uint32_t bar = tY[size_t(j)];
            // An entry may name a bar that is already on. It is counted once, because nextFreeBar
            // relies on occupiedCount matching the marks.
            if (!isOccupied[bar]) {
                isOccupied[bar] = 1;
                ++occupiedCount;
            }
            dAlpha[bar] = shown;
            ++j;
            if (!nextFreeBar(j))
                break;
        }
    }
    // The next frame then adds one step to 0 and so starts a new batch.
    if (alpha >= 1)
        alpha = 0;
    // The batches reach only some 480 of the bars by the nominal end; the
    // last regular frame shows the picture whole (or, leaving, gone), as
    // the object is when the build has ended.
    if (m_time >= 1)
        std::fill(dAlpha.begin(), dAlpha.end(), 1.0f);
    const bool reverse = Reverse(m_option);
    const float height = 1.0f / kBars;
    for (int i = 0; i < kBars; ++i) {
        const float a = dAlpha[size_t(i)];
        const float t0 = float(i) / kBars;
        PutCell(&data[size_t(i) * 6], 0, t0, 1, t0 + height, 0.001f, reverse ? 1 - a : a);
    }
    setAttributes(GL_TRIANGLES, int64_t(data.size() * sizeof(GLVertex)), data.data(), kVertices, _texture[1]);
}

// ---- Strips ----

float GLStripsView::cellAlphaAt(int column, int row, float time, bool reverse)
{
    // p runs from 1 down to 0, or up from 0 in reverse, which plays the same wave backwards.
    const double p = reverse ? double(time) : 1 - double(time);
    // p far outside 0..1 (late frames) gives the same cells as the clamp.
    const int k = clampedInt(std::trunc(10 * (1 - 2.2 * std::clamp(p, -10.0, 10.0))), -1000, 1000);
    // Distance of the cell from a diagonal front that k moves, forwards from -12 to 10. At time
    // 0.5 k is -1: column 5, row 5 has d 1 and alpha 0.3, column 9, row 0 has d -8 and alpha 1,
    // and column 0, row 9 has d 10 and alpha 0.
    const int d = row - (k + column);
    for (int l = 9; l >= 0; --l) {
        // Limits run from -4 for l 9 to 4 for l 0, so alpha drops from 1 to 0 across d -4 to 3. It
        // skips 0.5, as l 5 and l 4 share the limit 0.
        const int limit = -static_cast<int>(std::trunc(8.0 * l / 9.0 - 4));
        if (d < limit)
            return 0.1f * float(l + 1);
    }
    return 0;
}

float GLStripsView::cellAlpha(int column, int row) const
{
    if (dAlpha.empty() || column < 0 || row < 0 || column >= kGrid || row >= kGrid)
        return 0;
    return dAlpha[size_t(column * kGrid + row)];
}

void GLStripsView::updateTransition(bool final)
{
    const bool reverse = Reverse(m_option);
    gl().glEnable(GL_BLEND);
    gl().glBlendFunc(GL_ONE, GL_ONE_MINUS_DST_ALPHA);
    if (!m_setup) {
        m_setup = true;
        gl().glEnable(GL_DEPTH_TEST);
        dAlpha.assign(size_t(kGrid * kGrid), reverse ? 1.0f : 0.0f);
        data.assign(size_t(kVertices), GLVertex {});
    }
    // Ordinary frames keep the tables, even past time 1; this call frees them.
    if (final) {
        dAlpha.clear();
        data.clear();
        m_setup = false;
        return;
    }
    const float size = 1.0f / kGrid;
    for (int r = 0; r < kGrid; ++r)
        for (int c = 0; c < kGrid; ++c) {
            // The alpha depends on time alone, so skipped frames leave no trace; dAlpha keeps the
            // result for cellAlpha.
            const float a = cellAlphaAt(c, r, m_time, reverse);
            dAlpha[size_t(c * kGrid + r)] = a;
            const float s0 = float(c) / kGrid, t0 = float(r) / kGrid;
            PutCell(&data[size_t(r * kGrid + c) * 6], s0, t0, s0 + size, t0 + size, 0.001f, a);
        }
    setAttributes(GL_TRIANGLES, int64_t(data.size() * sizeof(GLVertex)), data.data(), kVertices, _texture[1]);
}

} // namespace kelmo
