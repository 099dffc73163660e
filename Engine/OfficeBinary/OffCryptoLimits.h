#pragma once

// Caps on what an encryption description from a file may ask for, in one
// place so tests can find them.

#include <cstdint>

namespace kelmo {

struct OffCryptoLimits {
    // Hashing rounds of a password key. MS-OFFCRYPTO allows at most
    // 10,000,000; a larger count is refused rather than run (2^32 rounds of
    // SHA-512 would take hours).
    static constexpr uint32_t kMaxSpinCount = 10000000;
    // Bytes of an Agile XML descriptor that are parsed. Real descriptors are
    // a few kilobytes (certificate encryptors carry a certificate or two);
    // a larger one is not parsed and finds nothing.
    static constexpr uint32_t kMaxAgileDescriptorLength = 1u << 20;
    // Bytes of a salt in an Agile descriptor (MS-OFFCRYPTO: 1 to 65,536).
    static constexpr uint32_t kMaxSaltSize = 65536;
    // Encrypted bytes a package stream may hold past the 16-byte blocks that
    // cover its stored size. Writers pad to a block, a few to a segment (one
    // in the corpus leaves 40 bytes); more means the stored size was cut.
    static constexpr uint32_t kMaxPackageSlack = 4096;
};

} // namespace kelmo
