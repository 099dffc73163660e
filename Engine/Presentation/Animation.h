#pragma once

// One build animation of a slide: the drawing object it acts on, when it
// starts, its preset class, the engine's effect number, its direction bits,
// its duration and delay, how it steps through text, and the animated
// property carrying the effect's parameters. Readers fill it once; nothing
// edits it afterwards and no writer turns it back into file content.
//
// Times are milliseconds; kIndefinite means the effect runs until stopped.

#include "Engine/Presentation/AnimatedProperties.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <limits>

namespace kelmo {

class AnimatedPropertyBase;
class KelmoObjectBase;

// How a text effect steps through its text.
class IterateAnimation final : public Object {
public:
    // Iterate types.
    enum : int32_t { kByElement = 0, kByLetterOrWord = 1 };

    static Ref<IterateAnimation> Create(
        bool backward, bool timeAbsolute, uint32_t absoluteTime, double percentageTime, int32_t iterateType)
    {
        return adoptRef(new IterateAnimation(backward, timeAbsolute, absoluteTime, percentageTime, iterateType));
    }

    bool IsBackward() const noexcept { return m_bBackward; }
    bool IsTimeAbsolute() const noexcept { return m_bTimeAbsolute; }
    uint32_t GetAbsoluteTime() const noexcept { return m_ulAbsoluteTime; }
    double GetPercentageTime() const noexcept { return m_percentageTime; }
    int32_t GetIterateType() const noexcept { return m_eIterateType; }
    void SetBackward_(bool value) noexcept { m_bBackward = value; }
    void SetTimeAbsolute_(bool value) noexcept { m_bTimeAbsolute = value; }
    void SetAbsoluteTime_(uint32_t value) noexcept { m_ulAbsoluteTime = value; }
    void SetPercentageTime_(double value) noexcept { m_percentageTime = value; }
    void SetIterateType_(int32_t value) noexcept { m_eIterateType = value; }

private:
    IterateAnimation(bool backward, bool timeAbsolute, uint32_t absoluteTime, double percentageTime, int32_t type)
        : m_bBackward(backward),
          m_bTimeAbsolute(timeAbsolute),
          m_ulAbsoluteTime(absoluteTime),
          m_percentageTime(percentageTime),
          m_eIterateType(type)
    {
    }

    bool m_bBackward;
    // True: the step is m_ulAbsoluteTime; false: a fraction of the duration.
    bool m_bTimeAbsolute;
    uint32_t m_ulAbsoluteTime;
    double m_percentageTime;
    int32_t m_eIterateType;
};

class Animation : public Object {
public:
    static constexpr uint32_t kIndefinite = 0xFFFFFFFF;

    // Start types.
    enum : int32_t { kStartOnClick = 0, kStartWithPrevious = 1, kStartAfterPrevious = 2 };
    // Preset classes (effect groups).
    enum : int32_t {
        kClassEntrance = 0,
        kClassEmphasis = 1,
        kClassExit = 2,
        kClassMotionPath = 3,
        kClassMediaCall = 4,
        kClassVerb = 5,
    };
    // Direction bits; a value is the OR of those that apply. For motion
    // paths top means upwards (negative y on the slide).
    enum : uint32_t {
        kDirTop = 0x1,
        kDirBottom = 0x2,
        kDirLeft = 0x4,
        kDirRight = 0x8,
        kDirIn = 0x10,
        kDirOut = 0x20,
        kDirHorizontal = 0x40,
        kDirVertical = 0x80,
        kDirBoth = 0x100,
        kDirAcross = 0x200,
        kDirCenter = 0x400,
        kDirFrom = 0x800,
        kDirSlightly = 0x8000,
        kDirOne = 0x10000,
        kDirTwo = 0x20000,
        kDirThree = 0x40000,
        kDirFour = 0x80000,
        kDirEight = 0x100000,
    };

    static constexpr float kRepeatIndefinite = std::numeric_limits<float>::infinity();

    static Ref<Animation> Create() { return adoptRef(new Animation()); }
    ~Animation() override;

    // Borrowed: the slide's object tree outlives its timelines.
    KelmoObjectBase* GetAnimatedShape() const noexcept { return m_pAnimatedShape; }
    int32_t GetStartType() const noexcept { return m_eStartType; }
    int32_t GetEffectGroupType() const noexcept { return m_ePresetClassType; }
    int32_t GetEffectType() const noexcept { return m_eEffectType; }
    uint32_t GetDirectionType() const noexcept { return m_eEffectDirectionType; }
    uint32_t GetDuration() const noexcept { return m_ulDuration; }
    uint32_t GetDelay() const noexcept { return m_ulDelay; }
    // How many times the effect runs: 1 unless the file says; a fraction
    // stops part way; kRepeatIndefinite repeats until something stops it.
    float GetRepeatCount() const noexcept { return m_fRepeatCount; }
    IterateAnimation* GetIterateAnimation() const noexcept { return m_pIterateAnimation.get(); }
    // The property in the one slot used; null when none is held.
    AnimatedPropertyBase* GetAnimatedProperty() const noexcept;

    // Model only.
    void SetAnimatedShape_(KelmoObjectBase* object) noexcept { m_pAnimatedShape = object; }
    void SetStartType_(int32_t value) noexcept { m_eStartType = value; }
    void SetEffectGroupType_(int32_t value) noexcept { m_ePresetClassType = value; }
    void SetEffectType_(int32_t value) noexcept { m_eEffectType = value; }
    void SetEffectDirectionType_(uint32_t bits) noexcept { m_eEffectDirectionType = bits; }
    void SetDuration_(uint32_t milliseconds) noexcept { m_ulDuration = milliseconds; }
    void SetDelay_(uint32_t milliseconds) noexcept { m_ulDelay = milliseconds; }
    // A count that is not above 0 (or not a number) stays 1.
    void SetRepeatCount_(float count) noexcept { m_fRepeatCount = count > 0 ? count : 1; }
    // Keeps a reference of its own; null clears.
    void SetIterateAnimation_(IterateAnimation* settings);
    // Takes over the caller's property, replacing the one held; null clears.
    void SetAnimatedProperty_(RefPtr<AnimatedPropertyBase>&& property);

protected:
    Animation() = default;

private:
    KelmoObjectBase* m_pAnimatedShape = nullptr;
    int32_t m_eStartType = 0;
    int32_t m_ePresetClassType = 0;
    int32_t m_eEffectType = 0;
    uint32_t m_eEffectDirectionType = 0;
    RefPtr<IterateAnimation> m_pIterateAnimation;
    uint32_t m_ulDuration = 0;
    uint32_t m_ulDelay = 0;
    float m_fRepeatCount = 1;
    // Only one slot is ever used, so one owned pointer stands for the list.
    RefPtr<AnimatedPropertyBase> m_pAnimatedProperty;
};

// The animation of an entrance or exit effect.
class EntranceExitAnimation final : public Animation {
public:
    static Ref<EntranceExitAnimation> Create() { return adoptRef(new EntranceExitAnimation()); }
    bool IsEntranceAnimation() const noexcept { return GetEffectGroupType() == kClassEntrance; }

private:
    EntranceExitAnimation() = default;
};

} // namespace kelmo
