#pragma once

// What the toolkit adds to layers: tearing a layer tree down, each step
// traced to standard output, so a tree that holds on to animations, masks
// or images can be seen to let them go.

#include "Platform/UI/CALayer.h"

#include <ostream>

namespace kelmo {

// Removes the animations, cleans and drops the mask, drops the contents,
// cleans each sublayer (of a snapshot of the list) and leaves the
// superlayer. The walk is iterative, so a deep tree cannot exhaust the
// stack; trace receives one line a step ("cleaning: %p" first).
void cleanLayer(CALayer& layer, std::ostream& trace);
void cleanLayer(CALayer& layer);

} // namespace kelmo
