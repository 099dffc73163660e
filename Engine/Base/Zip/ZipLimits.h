#pragma once

// Caps on what a ZIP archive from outside can make the engine allocate or do.
// Every ZIP cap lives here so tests (and the fuzz target) can find and lower
// them; ScopedZipLimits restores the previous values when it goes out of scope.
// The caps are process-wide and not locked: lower them only in tests.

#include <cstdint>

namespace kelmo {

struct ZipLimits {
    // Largest size one entry may inflate to. Entries are held whole in memory
    // and a part is handed out as one buffer; 1 GiB is far beyond any package
    // part a phone can edit (the largest corpus part is 7 MiB).
    uint32_t maxInflatedSize = 1u << 30;

    // An entry may inflate to at most this multiple of its stored size, once
    // past the grace below. Real package parts stay under 50:1 (XML bombs
    // made for testing reach 440:1 at 200 KB), while deflate itself tops out
    // near 1032:1, so 256 only refuses inputs built to exhaust memory.
    uint32_t maxInflateRatio = 256;
    // Output up to this size is allowed whatever the ratio: small bombs are
    // harmless, and tiny parts (an empty sheet, a 3-byte stream) can have
    // extreme ratios.
    uint32_t inflateRatioGrace = 16u << 20;
    // The first output block of an inflate holds at most this multiple of
    // the stored size (and at least 64 KiB); past it the block doubles as
    // zlib produces. Real parts (under 50:1) then inflate in one call into
    // one block of their declared size, while a header that lies costs at
    // most this multiple of bytes it really has.
    uint32_t inflateFirstBlockRatio = 64;

    // Entries read from one archive. Each costs at least 30 bytes of input,
    // but several small allocations in memory; a million is beyond any
    // package and keeps a hostile archive of headers from multiplying its size
    // in memory tenfold.
    uint32_t maxEntries = 1u << 20;

    // The process-wide caps in force.
    static ZipLimits& Current() noexcept
    {
        static ZipLimits s_current;
        return s_current;
    }

    // The largest size an entry stored in storedSize bytes may inflate to.
    uint32_t MaxInflatedSizeFor(uint32_t storedSize) const noexcept
    {
        uint64_t byRatio = static_cast<uint64_t>(storedSize) * maxInflateRatio;
        if (byRatio < inflateRatioGrace)
            byRatio = inflateRatioGrace;
        return byRatio < maxInflatedSize ? static_cast<uint32_t>(byRatio) : maxInflatedSize;
    }
};

// Lowers (or raises) the caps for one scope, for tests and fuzzing.
class ScopedZipLimits {
public:
    explicit ScopedZipLimits(const ZipLimits& limits) noexcept : m_saved(ZipLimits::Current())
    {
        ZipLimits::Current() = limits;
    }
    ~ScopedZipLimits() { ZipLimits::Current() = m_saved; }
    ScopedZipLimits(const ScopedZipLimits&) = delete;
    ScopedZipLimits& operator=(const ScopedZipLimits&) = delete;

private:
    ZipLimits m_saved;
};

} // namespace kelmo
