#pragma once

// Digests and HMAC of the platform's crypto service (libcrypto underneath;
// nothing above Platform/Crypto sees its headers). MD5, SHA-1 and SHA-512
// for the document formats; SHA-256 for the container's checks of files
// other programs received.

#include <cstddef>
#include <cstdint>

namespace kelmo {

enum class DigestAlgorithm : uint8_t { MD5, SHA1, SHA512, SHA256 };

// Bytes of a digest of that kind: 16, 20, 64 or 32.
constexpr size_t DigestLength(DigestAlgorithm algorithm)
{
    switch (algorithm) {
    case DigestAlgorithm::MD5:
        return 16;
    case DigestAlgorithm::SHA1:
        return 20;
    case DigestAlgorithm::SHA512:
        return 64;
    case DigestAlgorithm::SHA256:
        return 32;
    }
    return 0;
}
constexpr size_t kMaxDigestLength = 64;

// An incremental digest that can be restarted, so an iterated key
// derivation reuses one context instead of making one per round.
class DigestContext {
public:
    explicit DigestContext(DigestAlgorithm algorithm);
    ~DigestContext();
    DigestContext(const DigestContext&) = delete;
    DigestContext& operator=(const DigestContext&) = delete;

    DigestAlgorithm Algorithm() const noexcept { return m_algorithm; }
    size_t Length() const noexcept { return DigestLength(m_algorithm); }

    // Starts a new digest (the constructor has started the first one).
    bool Reset();
    bool Update(const uint8_t* bytes, size_t count);
    // Writes Length() bytes to digest and starts afresh. False when the
    // platform failed (the context is unusable until Reset answers true).
    bool Finish(uint8_t* digest);

    // One-shot digest of count bytes into digest (Length bytes).
    static bool Compute(DigestAlgorithm algorithm, const uint8_t* bytes, size_t count, uint8_t* digest);

private:
    DigestAlgorithm m_algorithm;
    bool m_bReady = false;
    void* m_pContext; // EVP_MD_CTX
};

// An incremental HMAC, for data that passes in pieces (a large stream
// checked as it is read). A key of length 0 is allowed.
class HMACContext {
public:
    HMACContext(DigestAlgorithm algorithm, const uint8_t* key, size_t keyLength);
    ~HMACContext();
    HMACContext(const HMACContext&) = delete;
    HMACContext& operator=(const HMACContext&) = delete;

    size_t Length() const noexcept { return DigestLength(m_algorithm); }
    // False once the platform failed; every later call fails too.
    bool IsReady() const noexcept { return m_bReady; }
    bool Update(const uint8_t* bytes, size_t count);
    // Writes Length() bytes to mac; the context is spent afterwards.
    bool Finish(uint8_t* mac);

private:
    DigestAlgorithm m_algorithm;
    bool m_bReady = false;
    void* m_pContext = nullptr; // EVP_MAC_CTX
};

// HMAC over count bytes of data with the key: DigestLength(algorithm)
// bytes into mac. A key of length 0 is allowed.
bool ComputeHMAC(
    DigestAlgorithm algorithm, const uint8_t* key, size_t keyLength, const uint8_t* data, size_t count, uint8_t* mac);

} // namespace kelmo
