#include "Platform/Crypto/LibcryptoCalls.h"

#include "Platform/Foundation/LibraryCalls.h"

#include <openssl/opensslv.h>

namespace kelmo {

#define KELMO_LIBCRYPTO_TEXT(x) #x
#define KELMO_LIBCRYPTO_SONAME(major) "libcrypto.so." KELMO_LIBCRYPTO_TEXT(major)

const LibcryptoCalls* Libcrypto() noexcept
{
    // The library these headers describe; already resident when another
    // part of the process linked it. Fetched algorithm objects live as long
    // as the process.
    static const LibcryptoCalls* const s_loaded
        = LoadLibraryCalls<LibcryptoCalls>(KELMO_LIBCRYPTO_SONAME(OPENSSL_VERSION_MAJOR),
            [](LibcryptoCalls& calls, auto symbol) { KELMO_LIBCRYPTO_FUNCTIONS(KELMO_RESOLVE_CALL) });
    return s_loaded;
}

} // namespace kelmo
