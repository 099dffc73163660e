/*
 * Runs digests and HMACs through the function table that Libcrypto() loads on demand.
 * FetchedDigest supplies the shared algorithm objects. A DigestContext is started by Reset, fed by
 * Update and closed by Finish, which starts it again, while an HMACContext serves one message. In
 * both, m_bReady gates the calls and a failed Update clears it, so the failure also shows in the
 * result of Finish.
 */
#include "Platform/Crypto/CryptoDigest.h"

#include "Platform/Crypto/LibcryptoCalls.h"

#include <openssl/core_names.h>

namespace kelmo {

namespace {

// The algorithm objects are fetched once: an implicit fetch on every
// initialisation would dominate iterated hashing.
const EVP_MD* FetchedDigest(DigestAlgorithm algorithm)
{
    const LibcryptoCalls* crypto = Libcrypto();
    if (!crypto)
        return nullptr;
    // All four are fetched on the first call, whichever algorithm it asks for, and a failed fetch
    // stays null for the rest of the process. The check above must come first, since these
    // initialisers call through the table.
    static EVP_MD* const s_md5 = crypto->EVP_MD_fetch(nullptr, "MD5", nullptr);
    static EVP_MD* const s_sha1 = crypto->EVP_MD_fetch(nullptr, "SHA1", nullptr);
    static EVP_MD* const s_sha512 = crypto->EVP_MD_fetch(nullptr, "SHA512", nullptr);
    static EVP_MD* const s_sha256 = crypto->EVP_MD_fetch(nullptr, "SHA256", nullptr);
    switch (algorithm) {
    case DigestAlgorithm::MD5:
        return s_md5;
    case DigestAlgorithm::SHA1:
        return s_sha1;
    case DigestAlgorithm::SHA512:
        return s_sha512;
    case DigestAlgorithm::SHA256:
        return s_sha256;
    }
    return nullptr;
}

EVP_MD_CTX* Context(void* context)
{
    return static_cast<EVP_MD_CTX*>(context);
}

// HMAC wants a key pointer even for an empty key.
const uint8_t kNoKey = 0;

} // namespace

DigestContext::DigestContext(DigestAlgorithm algorithm)
    : m_algorithm(algorithm),
      m_pContext(Libcrypto() ? Libcrypto()->EVP_MD_CTX_new() : nullptr)
{
    Reset();
}

DigestContext::~DigestContext()
{
    // A context exists only if the table was loaded, so the table needs no check here.
    if (m_pContext)
        Libcrypto()->EVP_MD_CTX_free(Context(m_pContext));
}

bool DigestContext::Reset()
{
    const EVP_MD* md = FetchedDigest(m_algorithm);
    m_bReady = m_pContext && md && Libcrypto()->EVP_DigestInit_ex2(Context(m_pContext), md, nullptr) == 1;
    return m_bReady;
}

bool DigestContext::Update(const uint8_t* bytes, size_t count)
{
    if (!m_bReady)
        return false;
    // Tested before the pointer, so null with a count of 0 succeeds and leaves the digest as it
    // was.
    if (count == 0)
        return true;
    if (!bytes || Libcrypto()->EVP_DigestUpdate(Context(m_pContext), bytes, count) != 1)
        m_bReady = false;
    return m_bReady;
}

bool DigestContext::Finish(uint8_t* digest)
{
    if (!m_bReady)
        return false;
    unsigned int written = 0;
    bool ok = Libcrypto()->EVP_DigestFinal_ex(Context(m_pContext), digest, &written) == 1 && written == Length();
    // Reset stands on the left so that it runs even when the final step failed; the other way
    // round, && would skip it and leave m_bReady true over a finished context.
    return Reset() && ok;
}

bool DigestContext::Compute(DigestAlgorithm algorithm, const uint8_t* bytes, size_t count, uint8_t* digest)
{
    const EVP_MD* md = FetchedDigest(algorithm);
    if (!md || (!bytes && count > 0))
        return false;
    unsigned int written = 0;
    return Libcrypto()->EVP_Digest(count ? bytes : &kNoKey, count, digest, &written, md, nullptr) == 1
        && written == DigestLength(algorithm);
}

HMACContext::HMACContext(DigestAlgorithm algorithm, const uint8_t* key, size_t keyLength) : m_algorithm(algorithm)
{
    const LibcryptoCalls* crypto = Libcrypto();
    if (!crypto)
        return;
    // Fetched once, as the digests are.
    static EVP_MAC* const s_hmac = crypto->EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    const EVP_MD* md = FetchedDigest(algorithm);
    if (!s_hmac || !md || (!key && keyLength > 0))
        return;
    EVP_MAC_CTX* context = crypto->EVP_MAC_CTX_new(s_hmac);
    // Stored before the init below can fail, so that the destructor frees the context in that case
    // too.
    m_pContext = context;
    if (!context)
        return;
    // The MAC learns its digest by name; length 0 makes libcrypto measure the string itself.
    OSSL_PARAM params[] = {
        crypto->OSSL_PARAM_construct_utf8_string(
            OSSL_MAC_PARAM_DIGEST, const_cast<char*>(crypto->EVP_MD_get0_name(md)), 0),
        crypto->OSSL_PARAM_construct_end(),
    };
    m_bReady = crypto->EVP_MAC_init(context, keyLength ? key : &kNoKey, keyLength, params) == 1;
}

HMACContext::~HMACContext()
{
    if (m_pContext)
        Libcrypto()->EVP_MAC_CTX_free(static_cast<EVP_MAC_CTX*>(m_pContext));
}

bool HMACContext::Update(const uint8_t* bytes, size_t count)
{
    if (!m_bReady)
        return false;
    if (count == 0)
        return true;
    if (!bytes || Libcrypto()->EVP_MAC_update(static_cast<EVP_MAC_CTX*>(m_pContext), bytes, count) != 1)
        m_bReady = false;
    return m_bReady;
}

bool HMACContext::Finish(uint8_t* mac)
{
    if (!m_bReady)
        return false;
    // Cleared before the final step, so the context is spent on failure as well.
    m_bReady = false;
    size_t written = 0;
    return Libcrypto()->EVP_MAC_final(static_cast<EVP_MAC_CTX*>(m_pContext), mac, &written, Length()) == 1
        && written == Length();
}

bool ComputeHMAC(
    DigestAlgorithm algorithm, const uint8_t* key, size_t keyLength, const uint8_t* data, size_t count, uint8_t* mac)
{
    const EVP_MD* md = FetchedDigest(algorithm);
    // HMAC takes the key length as an int, so a longer one is refused before the cast.
    if (!md || (!key && keyLength > 0) || (!data && count > 0) || keyLength > 0x7FFFFFFF)
        return false;
    unsigned int written = 0;
    const uint8_t* result = Libcrypto()->HMAC(
        md, keyLength ? key : &kNoKey, static_cast<int>(keyLength), count ? data : &kNoKey, count, mac, &written);
    return result && written == DigestLength(algorithm);
}

} // namespace kelmo
