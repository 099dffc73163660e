/*
 * Draws four picture changes: one brightens the pictures and three bend, cut or swing them in
 * depth. Each updateTransition turns m_time into a brightness, heights or poses and then draws one
 * or both pictures. In the last three, m_setup marks that depth testing or the vertex tables are
 * ready, and a call with final set undoes this and draws nothing. Ripple and shred also release
 * their tables after drawing a frame at time 1 or later, while the wheel keeps its setup until
 * final.
 */
#include "App/Classes/Animations/OpenGL/GLSurfaceViews.h"

#include "App/Classes/Animations/Jub/EffectGeometry.h"
#include "App/Classes/Animations/OpenGL/GLViewMath.h"
#include "App/Classes/Animations/ViewAnimations.h"

#include <cmath>

namespace kelmo {

// ---- Flash ----

void GLFlashView::update()
{
    updateClearing(0);
}

// Rises and falls in straight lines: 0 at time 0, 0.5 at 0.25, 1 at 0.5, 0.5 at 0.75 and 0 at 1.
// Later times give 0, where the falling line would go negative.
float GLFlashView::brightnessAt(float time)
{
    if (time < 0.5f)
        return 2 * time;
    if (time <= 1)
        return 2 * (1 - time);
    return 0;
}

void GLFlashView::updateTransition(bool final)
{
    if (final)
        return;
    // Past 1 the new slide at rest, so the last frame is not the one
    // before it, still brightened.
    sendBrightness(brightnessAt(m_time));
    drawRestQuad(_texture[pictureAt(m_time)]);
    // Puts the brightness back so that later drawing does not take on the flash.
    sendBrightness(0);
}

// ---- Ripple ----

float GLRippleView::amplitudeAt(float time)
{
    // 0.4 at time 0, 0.1 at 0.5 and 0 at 1, so the disc ends flat.
    return 0.4f * (time - 1) * (time - 1);
}

float GLRippleView::openingAt(float time)
{
    // Inner radius of the old picture's ring. It is negative until time 4/60, about 0.067, when
    // the hole starts to open, and reaches 56/60 of kRadius at time 1.
    return (time - 4.0f / 60) * kRadius;
}

void GLRippleView::updateTransition(bool final)
{
    if (final) {
        rippleData.clear();
        circleData.clear();
        m_setup = false;
        return;
    }
    gl().glEnable(GL_CULL_FACE);
    gl().glEnable(GL_BLEND);
    gl().glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const float amplitude = amplitudeAt(m_time);
    // The phase falls with time and grows by 0.3 a ring, so crests travel outwards: 0.1 of time
    // moves them about 3.3 rings.
    const float phase0 = 1 - 10 * m_time;
    const float c = openingAt(m_time);
    if (!m_setup) {
        m_setup = true;
        // The loops below write kRings x kSegments x 6 and kOpenRings x kSegments x 6 vertices
        // without a bounds check, so the table sizes must match these constants.
        rippleData.assign(size_t(kDiscVertices), GLVertex {});
        circleData.assign(size_t(kRingVertices), GLVertex {});
    }
    auto point = [](float r, float a, float z, float alpha) -> GLVertex {
        // Texture follows x and y and ignores z, so the wave lifts the picture without sliding it.
        return { { r * std::cos(a), r * std::sin(a), z }, { 0.5f + r / 2 * std::cos(a), 0.5f + r / 2 * std::sin(a) },
            alpha };
    };
    const float step = 2 * kPi / kSegments;
    size_t disc = 0, ring = 0;
    for (int i = 0; i < kRings; ++i) {
        const float r0 = float(i) / 20, r1 = float(i + 1) / 20;
        const float c0 = std::cos(phase0 + 0.3f * float(i)), c1 = std::cos(phase0 + 0.3f * float(i + 1));
        // The fourth power keeps heights between 0 and the amplitude and narrows the crests.
        const float z0 = amplitude * c0 * c0 * c0 * c0, z1 = amplitude * c1 * c1 * c1 * c1;
        const float ri = c + (kRadius - c) * float(i) / kOpenRings;
        const float ro = c + (kRadius - c) * float(i + 1) / kOpenRings;
        // The ring's innermost edge is transparent, which blends the old picture softly into the
        // opening.
        const float innerAlpha = i == 0 ? 0 : 1;
        for (int j = 0; j < kSegments; ++j) {
            const float a0 = float(j) * step, a1 = a0 + step;
            const GLVertex d[6] = { point(r1, a0, z1, 1), point(r0, a0, z0, 1), point(r1, a1, z1, 1),
                point(r1, a1, z1, 1), point(r0, a0, z0, 1), point(r0, a1, z0, 1) };
            for (const GLVertex& v : d)
                rippleData[disc++] = v;
            if (i < kOpenRings) {
                const GLVertex o[6] = { point(ro, a0, 0, 1), point(ri, a0, 0, innerAlpha), point(ro, a1, 0, 1),
                    point(ro, a1, 0, 1), point(ri, a0, 0, innerAlpha), point(ri, a1, 0, innerAlpha) };
                for (const GLVertex& v : o)
                    circleData[ring++] = v;
            }
        }
    }
    // The disc must be drawn first, because the ring's soft edge blends with what is already
    // there.
    setAttributes(
        GL_TRIANGLES, int64_t(rippleData.size() * sizeof(GLVertex)), rippleData.data(), kDiscVertices, _texture[1]);
    setAttributes(
        GL_TRIANGLES, int64_t(circleData.size() * sizeof(GLVertex)), circleData.data(), kRingVertices, _texture[0]);
    if (m_time >= 1) {
        rippleData.clear();
        circleData.clear();
        m_setup = false;
    }
    gl().glDisable(GL_BLEND);
}

// ---- Shred ----

float GLShredView::depthOfDraw(long draw)
{
    long v = draw % 10 - 5;
    // Depths run from -0.5 to 0.4 for draws from 0 up. A draw of 5 would give 0 and becomes 0.1,
    // since updateTransition divides by the depth's size to get its sign.
    if (v == 0)
        v = 1;
    return float(v) / 10;
}

void GLShredView::updateTransition(bool final)
{
    if (final) {
        shredData.clear();
        gl().glDisable(GL_DEPTH_TEST);
        m_setup = false;
        return;
    }
    gl().glEnable(GL_CULL_FACE);
    // Past 1 the pose of 1 (every strip at rest), not the frame before's.
    const float time = std::min(m_time, 1.0f);
    // e1 rises and e2 falls by smoothstep, each over its own 0.35: the
    // smoothstep's clamp gives exactly 0 at time 1.
    const float q = time / 0.35f;
    const float e1 = function(q);
    // The shift is 0.65 / 0.35, so e2 starts to fall at time 0.65.
    const float e2 = 1 - function(q - 1.8571428571428574f);
    const float maxTilt = -0.6283185307179586f;
    // Between 0.35 and 0.65 neither branch runs, and the members rot and f keep the tilt and shift
    // of the last frame that set them.
    if (time <= 0.35f) {
        rot = maxTilt * e1;
        f = -0.5f * e1;
    } else if (time > 0.65f) {
        rot = maxTilt * e2;
        f = -0.5f * e2;
    }
    const GLuint picture = _texture[time > 0.5f ? 1 : 0];
    if (!m_setup) {
        m_setup = true;
        gl().glEnable(GL_DEPTH_TEST);
        shredData.assign(size_t(kVertices), GLVertex {});
        for (int i = 0; i < kStrips; ++i) {
            z[i] = depth[i] = 0;
            isMoving[i] = false;
        }
    }
    // The turn is applied to the vertices below, so the rotation sent is the identity; otherwise
    // they would turn twice.
    sendRotation(Identity);
    const Matrix4 turn = matrixRotate(Identity, rot, { -1, 1, 0 });
    for (int i = 0; i < kStrips; ++i) {
        // The fixed width of 0.05 joins the strips without gaps or overlap just when kStrips is
        // 20.
        const float s0 = float(i) / kStrips, s1 = s0 + 0.05f;
        const float x0 = -1 + 2 * s0, x1 = -1 + 2 * s1;
        const float drawn = depthOfDraw(drawRandom());
        // A strip keeps the depth drawn in the first frame after setup. Later draws still advance
        // the random source but are dropped.
        if (!isMoving[i])
            depth[i] = drawn;
        isMoving[i] = true;
        const float sign = depth[i] / std::fabs(depth[i]);
        // The pieces meet: at 0.35 both give the strip's depth, and at 0.5, where the picture
        // changes, both give 2.25 x sign plus depth. A depth of 0.3 thus peaks at 2.55.
        if (time <= 0.35f)
            z[i] = e1 * depth[i];
        else if (time <= 0.5f)
            z[i] = 100 * (time - 0.35f) * (time - 0.35f) * sign + depth[i];
        else if (time <= 0.65f)
            z[i] = 100 * (time - 0.65f) * (time - 0.65f) * sign + depth[i];
        else
            z[i] = e2 * depth[i];
        auto corner = [&](float x, float y, float s, float t) -> GLVertex {
            GLVector3 p = vectorMatrix({ x, y, z[i] }, turn);
            // Added after the turn, so the shift runs along the untilted z axis.
            p.z += f;
            return { p, { s, t }, 1 };
        };
        const GLVertex a = corner(x0, -1, s0, 0), b = corner(x1, -1, s1, 0), c = corner(x1, 1, s1, 1),
                       d = corner(x0, 1, s0, 1);
        GLVertex* out = &shredData[size_t(i) * 6];
        // Clockwise in x and y, as in the ripple; with culling on, this order decides which side
        // shows.
        out[0] = a;
        out[1] = c;
        out[2] = b;
        out[3] = a;
        out[4] = d;
        out[5] = c;
    }
    setAttributes(GL_TRIANGLES, int64_t(shredData.size() * sizeof(GLVertex)), shredData.data(), kVertices, picture);
    if (m_time >= 1) {
        shredData.clear();
        gl().glDisable(GL_DEPTH_TEST);
        m_setup = false;
    }
}

// ---- Ferris wheel ----

GLFerrisWheelView::Pose GLFerrisWheelView::poseAt(int which, float time, int32_t option)
{
    // Eases from 0 to 1 with no speed at either end: time 0.25 gives 0.15625 and 0.5 gives 0.5.
    const float p = 3 * (1 - time) * time * time + time * time * time;
    const float a = p * kPi / 2;
    const float sx = -std::sin(a), cy = 1 - std::cos(a);
    const float dir = uint32_t(option) & kOptionFromLeft ? 1 : -1;
    Pose pose {};
    if (which == 0) {
        Matrix4 back = matrixIdentity();
        back.m[14] = -1;
        pose.rotation = matrixRotate(back, 2.5f * p, { -1, 0.2f * dir, 0.1f * dir });
        pose.origin[0] = 0;
        pose.origin[1] = sx;
        pose.origin[2] = 4 * cy;
    } else {
        // At time 1 the new picture has no rotation and its origin is (0, 0, -1), the rest values
        // that updateTransition sends after its loop. At time 0 it is tilted by half a radian and
        // stands at (2 x dir, 3.5, -2).
        pose.rotation = matrixMakeRotation((p - 1) * 0.5f, { 0, 0, dir });
        pose.origin[0] = 2 * dir * (1 + sx);
        pose.origin[1] = 2 * (1 - p) + 1.5f * (1 + sx);
        pose.origin[2] = cy - 2;
    }
    pose.origin[3] = 1;
    return pose;
}

void GLFerrisWheelView::updateTransition(bool final)
{
    if (final) {
        gl().glDisable(GL_DEPTH_TEST);
        m_setup = false;
        return;
    }
    if (!m_setup) {
        gl().glEnable(GL_DEPTH_TEST);
        m_setup = true;
    }
    // Past 1 the pose of 1: the new slide at rest.
    const float time = float(snapTime(m_time));
    for (int which = 0; which < 2; ++which) {
        const Pose pose = poseAt(which, time, m_option);
        sendRotation(pose.rotation);
        sendOrigin(pose.origin[0], pose.origin[1], pose.origin[2], pose.origin[3]);
        drawRestQuad(_texture[which]);
    }
    // Restores the rest pose so that later drawing does not inherit the wheel's.
    sendRotation(Identity);
    sendOrigin(0, 0, -1, 1);
}

} // namespace kelmo
