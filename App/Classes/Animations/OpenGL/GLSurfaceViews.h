#pragma once

// Four GL effects that move or bend whole pictures: flash (0), the old
// slide brightening to white and the new one coming out of it; ripple (3),
// the new slide rippling out from the centre as the old one opens like a
// ring; shred (7), 20 strips flying apart in depth and back as the new
// slide; Ferris wheel (8), the old slide swinging away as the new one
// swings in. The shred's depths come from the effects' random source.
//
// The last regular frame (time at or past 1) shows the pose of time 1, so
// the run ends on the new slide at rest: the flash draws it at brightness
// 0, the shred and the wheel take their poses at 1.

#include "App/Classes/Animations/OpenGL/GLView.h"

#include <vector>

namespace kelmo {

class GLFlashView final : public GLView {
public:
    // Clears nothing: each frame draws the whole view.
    void update() override;
    void updateTransition(bool final) override;
    // The brightness and the picture (0 the first, 1 the second) of a time.
    static float brightnessAt(float time);
    static int pictureAt(float time) { return time < 0.5f ? 0 : 1; }

private:
    friend class GLView;
    using GLView::GLView;
};

class GLRippleView final : public GLView {
public:
    static constexpr int kRings = 40;
    static constexpr int kSegments = 32;
    static constexpr int kOpenRings = 7;
    static constexpr float kRadius = 2;
    static constexpr int kDiscVertices = kRings * kSegments * 6;
    static constexpr int kRingVertices = kOpenRings * kSegments * 6;
    void updateTransition(bool final) override;
    static float amplitudeAt(float time);
    // The radius where the old slide's ring starts.
    static float openingAt(float time);
    const std::vector<GLVertex>& disc() const { return rippleData; }
    const std::vector<GLVertex>& ring() const { return circleData; }

private:
    friend class GLView;
    using GLView::GLView;
    std::vector<GLVertex> rippleData, circleData;
};

class GLShredView final : public GLView {
public:
    static constexpr int kStrips = 20;
    static constexpr int kVertices = kStrips * 6;
    void updateTransition(bool final) override;
    // A draw of the source as a depth: (v mod 10 - 5) / 10, 0 becoming 0.1.
    static float depthOfDraw(long draw);
    float tilt() const { return rot; }
    float shift() const { return f; }
    float stripDepth(int strip) const { return strip >= 0 && strip < kStrips ? depth[strip] : 0; }
    float stripZ(int strip) const { return strip >= 0 && strip < kStrips ? z[strip] : 0; }
    const std::vector<GLVertex>& strips() const { return shredData; }

private:
    friend class GLView;
    using GLView::GLView;
    float rot = 0;
    float f = 0;
    float z[kStrips] = {};
    float depth[kStrips] = {};
    bool isMoving[kStrips] = {};
    std::vector<GLVertex> shredData;
};

class GLFerrisWheelView final : public GLView {
public:
    void updateTransition(bool final) override;
    struct Pose {
        Matrix4 rotation;
        float origin[4];
    };
    // The old (0) and the new (1) slide's pose at a time for the options.
    static Pose poseAt(int which, float time, int32_t option);

private:
    friend class GLView;
    using GLView::GLView;
};

} // namespace kelmo
