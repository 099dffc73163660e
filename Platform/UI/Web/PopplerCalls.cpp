#ifdef KELMO_HAVE_POPPLER

#include "Platform/UI/Web/PopplerCalls.h"

#include "Platform/Foundation/LibraryCalls.h"

namespace kelmo {

const char* PopplerLibraryName() noexcept
{
    return KELMO_POPPLER_GLIB_SONAME;
}

const PopplerCalls* Poppler() noexcept
{
    // GLib's type system keeps poppler's registered types to the exit.
    static const PopplerCalls* const s_loaded = LoadLibraryCalls<PopplerCalls>(
        PopplerLibraryName(), [](PopplerCalls& calls, auto symbol) { KELMO_POPPLER_FUNCTIONS(KELMO_RESOLVE_CALL) });
    return s_loaded;
}

} // namespace kelmo

#endif
