/*
 * Runs AES in ECB or CBC mode over whole blocks, without padding, through libcrypto's EVP calls.
 * AESCipher sets up a new context for each call, while AESCBCContext keeps one with its key in
 * place and takes only a new IV each time, which spares the key setup for many short inputs. Both
 * draw on one table of fetched ciphers. On failure the output may already be partly written, so
 * callers must not use it.
 */
#include "Platform/Crypto/AESCipher.h"

#include "Platform/Crypto/LibcryptoCalls.h"

#include <climits>
#include <memory>

namespace kelmo {

namespace {

const EVP_CIPHER* FetchedCipher(AESMode mode, size_t keyLength)
{
    const LibcryptoCalls* crypto = Libcrypto();
    if (!crypto)
        return nullptr;
    // Filled once, on the first call that finds the library, and kept for the life of the process.
    // A fetch that failed stays null in the table, so callers test the result.
    static EVP_CIPHER* const s_ciphers[2][3] = {
        { crypto->EVP_CIPHER_fetch(nullptr, "AES-128-ECB", nullptr),
            crypto->EVP_CIPHER_fetch(nullptr, "AES-192-ECB", nullptr),
            crypto->EVP_CIPHER_fetch(nullptr, "AES-256-ECB", nullptr) },
        { crypto->EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr),
            crypto->EVP_CIPHER_fetch(nullptr, "AES-192-CBC", nullptr),
            crypto->EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr) },
    };
    // Any length other than 16 or 24 lands on the 256-bit entry, so callers must check the key
    // length before coming here.
    size_t size = keyLength == 16 ? 0 : keyLength == 24 ? 1 : 2;
    return s_ciphers[mode == AESMode::CBC ? 1 : 0][size];
}

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const noexcept { Libcrypto()->EVP_CIPHER_CTX_free(context); }
};

const uint8_t kZeroIV[AESCipher::kBlockSize] = {};

} // namespace

bool AESCipher::Encrypt(AESMode mode, const uint8_t* key, size_t keyLength, const uint8_t* iv, const uint8_t* input,
    size_t count, uint8_t* output)
{
    return Crypt(true, mode, key, keyLength, iv, input, count, output);
}

bool AESCipher::Decrypt(AESMode mode, const uint8_t* key, size_t keyLength, const uint8_t* iv, const uint8_t* input,
    size_t count, uint8_t* output)
{
    return Crypt(false, mode, key, keyLength, iv, input, count, output);
}

bool AESCipher::Crypt(bool encrypt, AESMode mode, const uint8_t* key, size_t keyLength, const uint8_t* iv,
    const uint8_t* input, size_t count, uint8_t* output)
{
    if (!key || !IsKeyLengthValid(keyLength) || count % kBlockSize != 0)
        return false;
    // Empty input succeeds before the buffers are looked at, so they may be null then; the key is
    // still checked.
    if (count == 0)
        return true;
    if (!input || !output)
        return false;
    // A cipher found means the library is loaded.
    const EVP_CIPHER* cipher = FetchedCipher(mode, keyLength);
    if (!cipher)
        return false;
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(Libcrypto()->EVP_CIPHER_CTX_new());
    if (!context)
        return false;
    // ECB has no chaining and gets no IV; CBC uses the caller's, or kZeroIV when none is given.
    const uint8_t* chainStart = mode == AESMode::CBC ? (iv ? iv : kZeroIV) : nullptr;
    if (Libcrypto()->EVP_CipherInit_ex2(context.get(), cipher, key, chainStart, encrypt ? 1 : 0, nullptr) != 1)
        return false;
    // With padding on, encryption would append a block beyond count and decryption would hold back
    // the last one.
    Libcrypto()->EVP_CIPHER_CTX_set_padding(context.get(), 0);
    // EVP counts in int: feed large inputs in whole-block pieces.
    constexpr size_t kPiece = (INT_MAX / 2) & ~(kBlockSize - 1);
    // With 16-byte blocks a piece is at most 1073741808 bytes, which fits an int. The context
    // carries the CBC chain from one piece to the next, so splitting does not change the result.
    size_t done = 0;
    while (done < count) {
        size_t piece = count - done < kPiece ? count - done : kPiece;
        int written = 0;
        if (Libcrypto()->EVP_CipherUpdate(context.get(), output + done, &written, input + done, static_cast<int>(piece))
                != 1
            || static_cast<size_t>(written) != piece)
            return false;
        done += piece;
    }
    int tail = 0;
    uint8_t rest[kBlockSize];
    // With whole blocks and no padding nothing should be left over, so any tail counts as failure.
    return Libcrypto()->EVP_CipherFinal_ex(context.get(), rest, &tail) == 1 && tail == 0;
}

// m_pContext is set only after every step succeeded; Crypt reports failure while it is null, so a
// bad key shows up there.
AESCBCContext::AESCBCContext(bool encrypt, const uint8_t* key, size_t keyLength)
{
    if (!key || !AESCipher::IsKeyLengthValid(keyLength))
        return;
    const EVP_CIPHER* cipher = FetchedCipher(AESMode::CBC, keyLength);
    if (!cipher)
        return;
    const LibcryptoCalls* crypto = Libcrypto();
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(crypto->EVP_CIPHER_CTX_new());
    // The IV given here is only a placeholder, since Crypt sets the caller's before any data goes
    // through.
    if (!context || crypto->EVP_CipherInit_ex2(context.get(), cipher, key, kZeroIV, encrypt ? 1 : 0, nullptr) != 1)
        return;
    crypto->EVP_CIPHER_CTX_set_padding(context.get(), 0);
    m_pContext = context.release();
}

AESCBCContext::~AESCBCContext()
{
    if (m_pContext)
        Libcrypto()->EVP_CIPHER_CTX_free(static_cast<EVP_CIPHER_CTX*>(m_pContext));
}

// Stricter than AESCipher::Crypt: a missing IV is refused, and an input beyond INT_MAX fails
// instead of being split. Each call starts a new chain, so to continue an earlier one the caller
// passes its last ciphertext block as iv. The context changes during the call, so one object must
// not be used by two threads at once.
bool AESCBCContext::Crypt(const uint8_t* iv, const uint8_t* input, size_t count, uint8_t* output)
{
    auto* context = static_cast<EVP_CIPHER_CTX*>(m_pContext);
    if (!context || !iv || count % AESCipher::kBlockSize != 0)
        return false;
    if (count == 0)
        return true;
    if (!input || !output || count > static_cast<size_t>(INT_MAX))
        return false;
    // A new IV only: cipher, key and direction stay as set up.
    if (Libcrypto()->EVP_CipherInit_ex2(context, nullptr, nullptr, iv, -1, nullptr) != 1)
        return false;
    int written = 0;
    // No final call is needed: without padding, whole blocks come out at once, and the context is
    // ready for the next IV.
    return Libcrypto()->EVP_CipherUpdate(context, output, &written, input, static_cast<int>(count)) == 1
        && static_cast<size_t>(written) == count;
}

} // namespace kelmo
