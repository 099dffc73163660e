#pragma once

// The property of a motion-path animation: the path the shape moves along,
// in fractions of the slide's width (x) and height (y) from where the shape
// starts, y growing downwards. A reader sets the file's path, or leaves it
// empty for the preset of the effect and direction, built on first use and
// moved by the by-values.

#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/Presentation/AnimatedProperties.h"

#include <string_view>

namespace kelmo {

class AnimatedMotion final : public AnimatedScaleMotionBase {
public:
    // The effect whose path comes from the file only.
    static constexpr int32_t kCustomEffect = 135;

    static Ref<AnimatedMotion> Create(Animation* parent, int32_t effect, uint32_t direction)
    {
        return adoptRef(new AnimatedMotion(parent, effect, direction));
    }

    int32_t GetEffectType() const noexcept { return m_eEffectType; }
    uint32_t GetDirectionType() const noexcept { return m_eEffectDirectionType; }

    // Borrowed. Without a path (and for an effect other than Custom) the
    // preset is built and kept first; an effect without a preset stays
    // without a path, and the next call tries again.
    KelmoPath* GetPath();
    // Takes over the caller's path; a path set here is never offset.
    void SetPath_(RefPtr<KelmoPath>&& path);
    KelmoPath* PeekPath_() const noexcept { return m_pPath.get(); }

    double GetRotation() const noexcept { return m_degRotation; }
    void SetRotation_(double degrees) noexcept { m_degRotation = degrees; }
    double GetRCtrXPercentage() const noexcept { return m_dRCtrXPercentage; }
    void SetRCtrXPercentage_(double value) noexcept { m_dRCtrXPercentage = value; }
    double GetRCtrYPercentage() const noexcept { return m_dRCtrYPercentage; }
    void SetRCtrYPercentage_(double value) noexcept { m_dRCtrYPercentage = value; }
    bool GetOriginAtObjCenterInfo() const noexcept { return m_bOriginAtObjCenter; }
    void SetOriginAtObjCenterInfo_(bool flag) noexcept { m_bOriginAtObjCenter = flag; }

    // A new preset path for the effect and direction, offset by the
    // by-values; null for an effect without a preset.
    RefPtr<KelmoPath> newPresetPath() const;
    // Adds the by-values to every move, line, quadratic and cubic point;
    // nothing when both are 0.
    void AdjustPathPoints(KelmoPath& path) const;

    // The preset builders. Those that answer particular directions build
    // only for exactly those values.
    static Ref<KelmoPath> CreateArcPath(uint32_t direction);
    static Ref<KelmoPath> CreateLinePath(uint32_t direction);
    static Ref<KelmoPath> CreateFigure8Path(uint32_t direction);
    static Ref<KelmoPath> CreateLoopTheLoopPath();
    static Ref<KelmoPath> CreateCirclePath();
    static Ref<KelmoPath> CreateCurvedSquarePath();
    static Ref<KelmoPath> CreateDiamondPath();
    static Ref<KelmoPath> CreateEqualTrianglePath();
    static Ref<KelmoPath> CreateHexagonPath();
    static Ref<KelmoPath> CreateOctagonPath();
    static Ref<KelmoPath> CreateParallelogramPath();
    static Ref<KelmoPath> CreatePentagonPath();
    static Ref<KelmoPath> CreateTrianglePath(uint32_t direction);
    static Ref<KelmoPath> CreateSquarePath();
    static Ref<KelmoPath> CreateTrapezoidPath();
    static Ref<KelmoPath> CreateTurnPath(uint32_t direction);
    static Ref<KelmoPath> CreateBouncePath(uint32_t direction);
    static Ref<KelmoPath> CreateFunnelPath();
    static Ref<KelmoPath> CreateHeartBeatPath();
    static Ref<KelmoPath> CreateSpringPath();
    static Ref<KelmoPath> CreateStairsPath(uint32_t direction);
    static Ref<KelmoPath> CreateBeanPath();
    static Ref<KelmoPath> CreateCrescentMoonPath();
    static Ref<KelmoPath> CreateCurvedXPath();
    static Ref<KelmoPath> CreateCurvyStarPath();
    static Ref<KelmoPath> CreateFootballPath();
    static Ref<KelmoPath> CreateHeartPath();
    static Ref<KelmoPath> CreateNeutronPath();
    static Ref<KelmoPath> CreatePeanutPath();
    static Ref<KelmoPath> CreatePlusPath();
    static Ref<KelmoPath> CreatePointyStarPath();
    static Ref<KelmoPath> CreateSwooshPath();
    static Ref<KelmoPath> CreateTearDropPath();
    static Ref<KelmoPath> CreateSpiralPath(uint32_t direction);
    static Ref<KelmoPath> Create4PointStarPath();
    static Ref<KelmoPath> Create5PointStarPath();
    static Ref<KelmoPath> Create6PointStarPath();
    static Ref<KelmoPath> Create8PointStarPath();
    static Ref<KelmoPath> CreateCurvyPath(uint32_t direction);
    static Ref<KelmoPath> CreateDecayingWavePath();
    static Ref<KelmoPath> CreateSCurvePath(uint32_t direction);
    static Ref<KelmoPath> CreateSineWavePath();
    static Ref<KelmoPath> CreateWavePath();
    static Ref<KelmoPath> CreateZigzagPath();

private:
    AnimatedMotion(Animation* parent, int32_t effect, uint32_t direction)
        : AnimatedScaleMotionBase(parent),
          m_eEffectType(effect),
          m_eEffectDirectionType(direction)
    {
    }

    int32_t m_eEffectType;
    uint32_t m_eEffectDirectionType;
    RefPtr<KelmoPath> m_pPath;
    double m_degRotation = 0;
    double m_dRCtrXPercentage = 0;
    double m_dRCtrYPercentage = 0;
    bool m_bOriginAtObjCenter = true;
};

} // namespace kelmo
