#pragma once

// AES of the platform's crypto service (libcrypto underneath): keys of 16,
// 24 or 32 bytes, 16-byte blocks, no padding, ECB or CBC. Every call is
// independent: a CBC chain starts from the given IV and ends with the call.

#include <cstddef>
#include <cstdint>

namespace kelmo {

enum class AESMode : uint8_t { ECB, CBC };

class AESCipher {
public:
    AESCipher() = delete;

    static constexpr size_t kBlockSize = 16;

    static bool IsKeyLengthValid(size_t keyLength) { return keyLength == 16 || keyLength == 24 || keyLength == 32; }

    // Transforms count bytes of input into output (which may be input
    // itself). The IV (16 bytes) is read in CBC mode only; a null IV counts
    // as zeros there. False, with output unspecified, for a key of another
    // length, a count that is not a multiple of 16, or a platform failure.
    static bool Encrypt(AESMode mode, const uint8_t* key, size_t keyLength, const uint8_t* iv, const uint8_t* input,
        size_t count, uint8_t* output);
    static bool Decrypt(AESMode mode, const uint8_t* key, size_t keyLength, const uint8_t* iv, const uint8_t* input,
        size_t count, uint8_t* output);

private:
    static bool Crypt(bool encrypt, AESMode mode, const uint8_t* key, size_t keyLength, const uint8_t* iv,
        const uint8_t* input, size_t count, uint8_t* output);
};

// AES-CBC under one key for many chains, each from its own IV (a stream
// cut into segments): the key schedule and context are made once, not per
// chain.
class AESCBCContext {
public:
    // Not ready for a key of another length or a platform failure.
    AESCBCContext(bool encrypt, const uint8_t* key, size_t keyLength);
    ~AESCBCContext();
    AESCBCContext(const AESCBCContext&) = delete;
    AESCBCContext& operator=(const AESCBCContext&) = delete;

    bool IsReady() const noexcept { return m_pContext != nullptr; }
    // One chain from the 16-byte iv over count bytes (a multiple of 16) of
    // input into output (which may be input itself). False, with output
    // unspecified, when not ready, for a ragged count or a platform failure.
    bool Crypt(const uint8_t* iv, const uint8_t* input, size_t count, uint8_t* output);

private:
    void* m_pContext = nullptr; // EVP_CIPHER_CTX
};

} // namespace kelmo
