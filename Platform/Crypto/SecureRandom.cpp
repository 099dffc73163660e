#include "Platform/Crypto/SecureRandom.h"

#include <atomic>
#include <climits>
#include <openssl/rand.h>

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
    // RAND_bytes takes an int count; feed it in pieces it can express.
    while (count > 0) {
        size_t piece = count < static_cast<size_t>(INT_MAX) ? count : static_cast<size_t>(INT_MAX);
        if (RAND_bytes(bytes, static_cast<int>(piece)) != 1)
            return false;
        bytes += piece;
        count -= piece;
    }
    return true;
}

} // namespace kelmo
