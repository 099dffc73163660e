/*
 * Shuffles a 256-byte permutation by the key, then draws the key stream from it; Process and
 * KeyStream advance the same position.
 */
#include "Platform/Crypto/RC4Cipher.h"

namespace kelmo {

RC4Cipher::RC4Cipher(const uint8_t* key, size_t keyLength)
{
    for (unsigned i = 0; i < 256; ++i)
        m_state[i] = static_cast<uint8_t>(i);
    if (!key || keyLength == 0)
        return;
    uint8_t j = 0;
    for (unsigned i = 0; i < 256; ++i) {
        // The sum wraps modulo 256. With key bytes 1, 2, j becomes 1, then 1 + 0 + 2 = 3.
        j = static_cast<uint8_t>(j + m_state[i] + key[i % keyLength]);
        uint8_t t = m_state[i];
        m_state[i] = m_state[j];
        m_state[j] = t;
    }
    m_bValid = true;
}

void RC4Cipher::Process(const uint8_t* input, uint8_t* output, size_t count)
{
    if (!m_bValid)
        return;
    for (size_t n = 0; n < count; ++n)
        output[n] = static_cast<uint8_t>(input[n] ^ NextByte());
}

void RC4Cipher::KeyStream(uint8_t* output, size_t count)
{
    if (!m_bValid)
        return;
    for (size_t n = 0; n < count; ++n)
        output[n] = NextByte();
}

} // namespace kelmo
