/*
 * Fills buffers from libcrypto's generator or the kernel's, looping until the whole count is
 * delivered. Both functions test the shared s_failing flag before anything else.
 */
#include "Platform/Crypto/SecureRandom.h"

#include "Platform/Crypto/LibcryptoCalls.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <sys/random.h>

namespace kelmo {

namespace {
std::atomic<bool> s_failing { false };
} // namespace

void SetSecureRandomFailingForTesting(bool failing) noexcept
{
    s_failing.store(failing);
}

bool SecureRandomBytes(uint8_t* bytes, size_t count)
{
    if (s_failing.load())
        return false;
    const LibcryptoCalls* crypto = Libcrypto();
    if (!crypto)
        return false;
    // RAND_bytes takes an int count; feed it in pieces it can express.
    while (count > 0) {
        // A count of INT_MAX + 5 takes two turns, of INT_MAX and 5 bytes.
        size_t piece = count < static_cast<size_t>(INT_MAX) ? count : static_cast<size_t>(INT_MAX);
        if (crypto->RAND_bytes(bytes, static_cast<int>(piece)) != 1)
            return false;
        bytes += piece;
        count -= piece;
    }
    return true;
}

bool IdentifierRandomBytes(uint8_t* bytes, size_t count)
{
    if (s_failing.load())
        return false;
    uint8_t* at = bytes;
    size_t left = count;
    while (left > 0) {
        ssize_t got = ::getrandom(at, left, 0);
        // A signal that interrupts the call is no failure, so the same request is made again.
        if (got < 0 && errno == EINTR)
            continue;
        // The fallback starts over from bytes, not at, and refills what the kernel had already
        // delivered.
        if (got <= 0)
            return SecureRandomBytes(bytes, count);
        at += got;
        left -= static_cast<size_t>(got);
    }
    return true;
}

} // namespace kelmo
