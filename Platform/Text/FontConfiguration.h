#pragma once

// The one fontconfig configuration the text layer finds fonts through. When
// the environment names a configuration (FONTCONFIG_FILE, FONTCONFIG_PATH)
// that one is used, as fontconfig's own tools would use it; otherwise the
// project's configuration compiled in from resources/fonts/fonts.conf, which
// lists only the project's font packages and its aliases for document font
// names. Loaded once per process and never freed.

#include <string_view>

typedef struct _FcConfig FcConfig;

namespace kelmo::FontConfiguration {

// The path of the project's configuration under resources/.
inline constexpr std::string_view kResourceName = "fonts/fonts.conf";

// The configuration in force, with its fonts scanned; made current for
// fontconfig, so every library above it (the shaper, Cairo) agrees with it.
// Null only when fontconfig cannot start at all.
FcConfig* Current();

// True when the configuration in force is the compiled-in one.
bool UsesProjectConfiguration();

} // namespace kelmo::FontConfiguration
