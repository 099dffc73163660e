#pragma once

// The tiled layer a note could draw into; switched off, so a note draws
// into a plain layer (IsCATiledLayer answers false) and no tile is made.

namespace kelmo {

class TavoTiledLayer {
public:
    // The fade-in time of new tiles, seconds.
    static constexpr double fadeDuration() { return 0.1; }
    static constexpr double tileHeight() { return 500.0; }
    static constexpr bool IsCATiledLayer() { return false; }
};

} // namespace kelmo
