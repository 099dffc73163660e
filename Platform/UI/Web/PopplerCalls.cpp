#ifdef KELMO_HAVE_POPPLER

#include "Platform/UI/Web/PopplerCalls.h"

#include <dlfcn.h>

namespace kelmo {

namespace {

const PopplerCalls* LoadPoppler() noexcept
{
    // Never closed: GLib's type system keeps poppler's registered types
    // to the exit.
    void* library = ::dlopen(PopplerLibraryName(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return nullptr;
    static PopplerCalls s_calls;
    bool complete = true;
#define KELMO_POPPLER_RESOLVE(name)                                                                                    \
    s_calls.name = reinterpret_cast<decltype(&::name)>(::dlsym(library, #name));                                       \
    complete = complete && s_calls.name;
    KELMO_POPPLER_FUNCTIONS(KELMO_POPPLER_RESOLVE)
#undef KELMO_POPPLER_RESOLVE
    return complete ? &s_calls : nullptr;
}

} // namespace

const char* PopplerLibraryName() noexcept
{
    return KELMO_POPPLER_GLIB_SONAME;
}

const PopplerCalls* Poppler() noexcept
{
    static const PopplerCalls* const s_loaded = LoadPoppler();
    return s_loaded;
}

} // namespace kelmo

#endif
