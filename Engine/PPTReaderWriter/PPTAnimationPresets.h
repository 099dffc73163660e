#pragma once

// PowerPoint's preset numbers as the engine's effects: a slide transition's
// type and direction byte, and a build effect's preset id and subtype by
// its class. Each class is one table of data; numbers a table does not
// list give its default row.

#include <cstdint>

namespace kelmo::PPTAnimationPresets {

struct Effect {
    int32_t effect = 0;
    uint32_t direction = 0;
};

// Entrance (exit false) and exit effects; unknown ids appear or disappear.
Effect EntranceExit(int32_t presetId, int32_t subtype, bool exit);
// Emphasis effects; unknown ids give effect 0.
Effect Emphasis(int32_t presetId);
// Motion paths; ids past the table give effect 0.
Effect MotionPath(int32_t presetId);
// Media calls; ids past the table give effect 0.
Effect MediaCall(int32_t presetId);

struct TransitionValues {
    int32_t effect = 0;
    int32_t options = 0;
    int32_t speed = 0;
    uint32_t spokes = 0;
    bool thruBlack = false;
    bool horizontal = false;
};

// A slide's transition from its atom's type, direction and speed bytes.
TransitionValues Transition(uint8_t effectType, uint8_t direction, uint8_t speed);

} // namespace kelmo::PPTAnimationPresets
