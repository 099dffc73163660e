#pragma once

// Caps of the formatting values. A based-on link that would make a chain
// longer than kMaxBasedOnChainLength (or close a loop) is refused, and every
// resolution walk stops after kMaxResolutionDepth nested parents, so a
// crafted style sheet can neither loop nor exhaust the stack. Real style
// sheets nest a few levels; 64 leaves ample room.

#include <cstdint>

namespace kelmo::StyleLimits {

inline constexpr uint32_t kMaxBasedOnChainLength = 64;
// Based-on links plus named-parent, paragraph and document hops.
inline constexpr uint32_t kMaxResolutionDepth = 3 * kMaxBasedOnChainLength;
// The list level is kept in 0..8.
inline constexpr uint32_t kMaxListLevel = 8;
// The highest border line style code; above it a line draws nothing.
inline constexpr int32_t kMaxBorderStyleCode = 192;

} // namespace kelmo::StyleLimits

namespace kelmo {

// Counts nested resolution steps on this thread; a step beyond the cap is
// refused (ok false) and its field reads as unspecified.
class StyleDepthGuard {
public:
    StyleDepthGuard() : m_ok(++s_depth <= StyleLimits::kMaxResolutionDepth) { }
    ~StyleDepthGuard() { --s_depth; }
    StyleDepthGuard(const StyleDepthGuard&) = delete;
    StyleDepthGuard& operator=(const StyleDepthGuard&) = delete;
    bool ok() const { return m_ok; }

private:
    static inline thread_local uint32_t s_depth = 0;
    bool m_ok;
};

} // namespace kelmo
