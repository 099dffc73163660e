#pragma once

// The libcrypto functions Platform/Crypto calls, reached through a table
// filled when the library is first needed. Most runs never hash or cipher,
// and loading libcrypto with the program cost every run about 1.4 MB of
// relocated pages. Only Platform/Crypto includes this.

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/params.h>
#include <openssl/rand.h>

namespace kelmo {

#define KELMO_LIBCRYPTO_FUNCTIONS(X)                                                                                   \
    X(EVP_MD_fetch)                                                                                                    \
    X(EVP_MD_get0_name)                                                                                                \
    X(EVP_MD_CTX_new)                                                                                                  \
    X(EVP_MD_CTX_free)                                                                                                 \
    X(EVP_DigestInit_ex2)                                                                                              \
    X(EVP_DigestUpdate)                                                                                                \
    X(EVP_DigestFinal_ex)                                                                                              \
    X(EVP_Digest)                                                                                                      \
    X(EVP_MAC_fetch)                                                                                                   \
    X(EVP_MAC_CTX_new)                                                                                                 \
    X(EVP_MAC_CTX_free)                                                                                                \
    X(EVP_MAC_init)                                                                                                    \
    X(EVP_MAC_update)                                                                                                  \
    X(EVP_MAC_final)                                                                                                   \
    X(OSSL_PARAM_construct_utf8_string)                                                                                \
    X(OSSL_PARAM_construct_end)                                                                                        \
    X(HMAC)                                                                                                            \
    X(EVP_CIPHER_fetch)                                                                                                \
    X(EVP_CIPHER_CTX_new)                                                                                              \
    X(EVP_CIPHER_CTX_free)                                                                                             \
    X(EVP_CIPHER_CTX_set_padding)                                                                                      \
    X(EVP_CipherInit_ex2)                                                                                              \
    X(EVP_CipherUpdate)                                                                                                \
    X(EVP_CipherFinal_ex)                                                                                              \
    X(RAND_bytes)

struct LibcryptoCalls {
#define KELMO_LIBCRYPTO_POINTER(name) decltype(&::name) name = nullptr;
    KELMO_LIBCRYPTO_FUNCTIONS(KELMO_LIBCRYPTO_POINTER)
#undef KELMO_LIBCRYPTO_POINTER
};

// The table, loaded on the first call (thread-safe); nullptr when the
// library or one of its functions cannot be found, which callers report as
// the operation failing.
const LibcryptoCalls* Libcrypto() noexcept;

} // namespace kelmo
