#pragma once

// How the show moves onto a slide: the transition type, its option bits,
// speed or explicit duration, and how the slide is left (on a click, after a
// time). Readers fill it once; nothing edits or writes it afterwards.
//
// Transition types: 0 none, 1 cut, 2 fade, 3 push, 4 wipe, 5 split, 6 reveal,
// 7 random bars, 9 circle, 10 plus, 11 diamond, 12 uncover, 13 cover, 14
// flash, 15 dissolve, 16 checkerboard, 17 blinds, 18 clock, 19 wheel reverse,
// 20 ripple, 21 honeycomb, 22 glitter with hexagons, 23 glitter, 24 vortex,
// 25 shred, 26 shred with rectangles, 27 switch, 28 flip, 29 gallery, 30
// cube, 31 doors, 32 box, 33 zoom, 34 pan, 35 ferris wheel, 36 conveyor, 37
// rotate, 38 window, 39 orbit, 41 fly through, 42 comb, 43 newsflash, 44
// random, 45 strips, 46 wedge (8 and 40 are produced by no reader).
// Option bits, unlike the animation direction bits: 1 left, 2 up, 4 right,
// 8 down, 16 center, 32 in, 64 out.

#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class Transition final : public Object {
public:
    enum : int32_t {
        kOptionLeft = 1,
        kOptionUp = 2,
        kOptionRight = 4,
        kOptionDown = 8,
        kOptionCenter = 16,
        kOptionIn = 32,
        kOptionOut = 64,
    };
    // Speed codes.
    enum : int32_t { kSpeedNone = 0, kSpeedSlow = 1, kSpeedMedium = 2, kSpeedFast = 3 };

    static Ref<Transition> Create() { return adoptRef(new Transition()); }

    int32_t GetEffect() const noexcept { return m_effect; }
    int32_t GetOptions() const noexcept { return m_options; }
    int32_t GetSpeed() const noexcept { return m_speed; }
    bool GetOnClick() const noexcept { return m_bOnClick; }
    uint32_t GetDelay() const noexcept { return m_ulDelay; }
    uint32_t GetDuration() const noexcept { return m_ulDuration; }
    uint32_t GetSpokes() const noexcept { return m_uiSpokes; }
    bool GetThruBlack() const noexcept { return m_bThruBlack; }
    bool GetBounced() const noexcept { return m_bBounced; }
    bool GetHorizontal() const noexcept { return m_bHorizontal; }

    // Model only; each stores its value unchanged.
    void SetEffect_(int32_t value) noexcept { m_effect = value; }
    void SetOptions_(int32_t value) noexcept { m_options = value; }
    void SetSpeed_(int32_t value) noexcept { m_speed = value; }
    void SetOnClick_(bool value) noexcept { m_bOnClick = value; }
    void SetDelay_(uint32_t value) noexcept { m_ulDelay = value; }
    void SetDuration_(uint32_t value) noexcept { m_ulDuration = value; }
    void SetSpokes_(uint32_t value) noexcept { m_uiSpokes = value; }
    void SetThruBlack_(bool value) noexcept { m_bThruBlack = value; }
    void SetBounced_(bool value) noexcept { m_bBounced = value; }
    void SetHorizontal_(bool value) noexcept { m_bHorizontal = value; }

private:
    Transition() = default;

    int32_t m_effect = 0;
    int32_t m_options = 0;
    int32_t m_speed = kSpeedSlow;
    bool m_bOnClick = false;
    uint32_t m_ulDelay = 0;
    // 0: the speed code decides the length.
    uint32_t m_ulDuration = 0;
    uint32_t m_uiSpokes = 0;
    bool m_bThruBlack = false;
    bool m_bBounced = false;
    bool m_bHorizontal = false;
};

} // namespace kelmo
