#pragma once

// The platform's secure random sources: libcrypto's generator for salts and
// keys, the kernel's for new identifiers; never rand().

#include <cstddef>
#include <cstdint>

namespace kelmo {

// Fills count bytes with secure random data; false (bytes unspecified) when
// the generator cannot deliver.
bool SecureRandomBytes(uint8_t* bytes, size_t count);
// The kernel's generator (getrandom), for new identifiers: as unpredictable,
// and a run that makes no key is spared the set-up of libcrypto's generator
// (its provider and DRBG, megabytes for every document opened). Falls back to
// SecureRandomBytes where the kernel cannot deliver.
bool IdentifierRandomBytes(uint8_t* bytes, size_t count);
// For tests of the callers' failure paths: while set, every request fails
// as a generator that cannot deliver does.
void SetSecureRandomFailingForTesting(bool failing) noexcept;

} // namespace kelmo
