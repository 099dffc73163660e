#pragma once

// kelmo dump FILE animations, the part every presentation format shares:
// a slide's transition line, then one "timeline" line for the main and
// each triggered sequence, each followed by one line per animation (target
// shape id and name, start type, class, effect number and key, direction
// bits, duration, delay, iteration, text range and the animated property
// with a motion path's points). The format's printer names the shapes.

#include "Platform/Foundation/Object.h"

#include <string>
#include <unordered_map>

namespace kelmo {
class Slide;
}

namespace kelmo::tool {

// How the dump names a target: its id in the file and its name there.
struct AnimationShapeName {
    std::string id;
    std::string name;
};

using AnimationShapeNames = std::unordered_map<const Object*, AnimationShapeName>;

// The slide's transition and timelines, two spaces in.
std::string AnimationSlideText(Slide& slide, const AnimationShapeNames& names);

} // namespace kelmo::tool
