#pragma once

// The platform's secure random source (libcrypto's generator). Salts, keys
// and new identifiers take their bytes from here, never from rand().

#include <cstddef>
#include <cstdint>

namespace kelmo {

// Fills count bytes with secure random data; false (bytes unspecified) when
// the generator cannot deliver.
bool SecureRandomBytes(uint8_t* bytes, size_t count);
// For tests of the callers' failure paths: while set, every request fails
// as a generator that cannot deliver does.
void SetSecureRandomFailingForTesting(bool failing) noexcept;

} // namespace kelmo
