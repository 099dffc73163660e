// Plain text's font indexes name the app's font list wherever the text
// layer's fonts are built; elsewhere the model knows only its default
// family.

#if KELMO_HAVE_PLATFORM_FONTS
#include "App/Classes/WordProcessor/Fonts/PlatformDocumentView.h"

namespace kelmo::tool {

namespace {

// Before main: every verb reads documents after this.
[[maybe_unused]] const bool s_registered = (wp::RegisterAppFontList(), true);

} // namespace

} // namespace kelmo::tool
#endif
