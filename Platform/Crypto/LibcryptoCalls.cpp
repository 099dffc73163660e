#include "Platform/Crypto/LibcryptoCalls.h"

#include <dlfcn.h>
#include <openssl/opensslv.h>

namespace kelmo {

namespace {

#define KELMO_LIBCRYPTO_TEXT(x) #x
#define KELMO_LIBCRYPTO_SONAME(major) "libcrypto.so." KELMO_LIBCRYPTO_TEXT(major)

const LibcryptoCalls* LoadLibcrypto() noexcept
{
    // The library these headers describe; already resident when another
    // part of the process linked it. Never closed: fetched algorithm objects
    // live as long as the process.
    void* library = ::dlopen(KELMO_LIBCRYPTO_SONAME(OPENSSL_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return nullptr;
    static LibcryptoCalls s_calls;
    bool complete = true;
#define KELMO_LIBCRYPTO_RESOLVE(name)                                                                                  \
    s_calls.name = reinterpret_cast<decltype(&::name)>(::dlsym(library, #name));                                       \
    complete = complete && s_calls.name;
    KELMO_LIBCRYPTO_FUNCTIONS(KELMO_LIBCRYPTO_RESOLVE)
#undef KELMO_LIBCRYPTO_RESOLVE
    return complete ? &s_calls : nullptr;
}

} // namespace

const LibcryptoCalls* Libcrypto() noexcept
{
    static const LibcryptoCalls* const s_loaded = LoadLibcrypto();
    return s_loaded;
}

} // namespace kelmo
