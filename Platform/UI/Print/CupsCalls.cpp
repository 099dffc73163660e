#if KELMO_HAVE_CUPS

#include "Platform/UI/Print/CupsCalls.h"

#include "Platform/Foundation/LibraryCalls.h"

namespace kelmo {

#define KELMO_CUPS_TEXT(x) #x
#define KELMO_CUPS_SONAME(major) "libcups.so." KELMO_CUPS_TEXT(major)

const CupsCalls* Cups() noexcept
{
    // The library these headers describe. libcups keeps per-thread state
    // and its TLS library's handlers to the exit.
    static const CupsCalls* const s_loaded = LoadLibraryCalls<CupsCalls>(KELMO_CUPS_SONAME(CUPS_VERSION_MAJOR),
        [](CupsCalls& calls, auto symbol) { KELMO_CUPS_FUNCTIONS(KELMO_RESOLVE_CALL) });
    return s_loaded;
}

} // namespace kelmo

#endif
