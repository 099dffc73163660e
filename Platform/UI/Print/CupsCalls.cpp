#if KELMO_HAVE_CUPS

#include "Platform/UI/Print/CupsCalls.h"

#include <dlfcn.h>

namespace kelmo {

namespace {

#define KELMO_CUPS_TEXT(x) #x
#define KELMO_CUPS_SONAME(major) "libcups.so." KELMO_CUPS_TEXT(major)

const CupsCalls* LoadCups() noexcept
{
    // The library these headers describe. Never closed: libcups keeps
    // per-thread state and its TLS library's handlers to the exit.
    void* library = ::dlopen(KELMO_CUPS_SONAME(CUPS_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return nullptr;
    static CupsCalls s_calls;
    bool complete = true;
#define KELMO_CUPS_RESOLVE(name)                                                                                       \
    s_calls.name = reinterpret_cast<decltype(&::name)>(::dlsym(library, #name));                                       \
    complete = complete && s_calls.name;
    KELMO_CUPS_FUNCTIONS(KELMO_CUPS_RESOLVE)
#undef KELMO_CUPS_RESOLVE
    return complete ? &s_calls : nullptr;
}

} // namespace

const CupsCalls* Cups() noexcept
{
    static const CupsCalls* const s_loaded = LoadCups();
    return s_loaded;
}

} // namespace kelmo

#endif
