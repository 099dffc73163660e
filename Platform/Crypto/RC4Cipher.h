#pragma once

// RC4, written here: libcrypto 3 keeps it in its legacy provider only. The
// key schedule is the published one (byte i of the schedule takes key byte
// i modulo the key length); the key stream then runs from its first byte.

#include <cstddef>
#include <cstdint>

namespace kelmo {

class RC4Cipher {
public:
    // keyLength must be at least 1 (IsValid answers false otherwise and
    // every operation then does nothing).
    RC4Cipher(const uint8_t* key, size_t keyLength);

    bool IsValid() const noexcept { return m_bValid; }

    // XORs count bytes of input with the next count key-stream bytes into
    // output (which may be input itself).
    void Process(const uint8_t* input, uint8_t* output, size_t count);
    // Writes the next count key-stream bytes.
    void KeyStream(uint8_t* output, size_t count);

private:
    uint8_t NextByte()
    {
        m_i = static_cast<uint8_t>(m_i + 1);
        m_j = static_cast<uint8_t>(m_j + m_state[m_i]);
        uint8_t t = m_state[m_i];
        m_state[m_i] = m_state[m_j];
        m_state[m_j] = t;
        return m_state[static_cast<uint8_t>(m_state[m_i] + m_state[m_j])];
    }

    uint8_t m_state[256];
    uint8_t m_i = 0;
    uint8_t m_j = 0;
    bool m_bValid = false;
};

} // namespace kelmo
