#pragma once

// Resource files compiled into the program (generated from resources/ by
// cmake/EmbedResources.cmake). The list ends with a null name.

#include <cstddef>

namespace kelmo {

struct EmbeddedResource {
    const char* name; // path under resources/, e.g. "en/Quv_Localizable.strings"
    const char* data;
    size_t size;
};

const EmbeddedResource* EmbeddedResources();

} // namespace kelmo
