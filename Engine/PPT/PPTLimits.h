#pragma once

// The caps the PPT record reader holds to, in one place so tests can find
// them. Every count and length read from a file is also bounded by the bytes
// that are there; these bound the work a file can ask for beyond that.

#include <cstdint>

namespace kelmo::PPTLimits {

// Offsets one persist directory entry holds: its count has 12 bits.
inline constexpr uint32_t kMaxOffsetsPerEntry = 0xFFF;
// Persist ids have 20 bits.
inline constexpr uint32_t kMaxPersistId = 0xFFFFF;
// User edits followed from "Current User": a chain longer than this is
// taken as damaged (each edit is at least 36 bytes of a stream of at most
// 4 GiB, and real files hold a handful).
inline constexpr uint32_t kMaxUserEdits = 0x10000;
// SHA-1's size: the longest verifier hash RC4 CryptoAPI holds.
inline constexpr uint32_t kMaxVerifierHash = 20;

// Time nodes nested inside one another: real trees nest a handful deep; a
// deeper one is taken as damaged, so reading it never exhausts the stack.
inline constexpr uint32_t kMaxTimeNodeDepth = 512;

} // namespace kelmo::PPTLimits
