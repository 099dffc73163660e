#pragma once

// Caps on what an XML text from outside can make the reader build. Every XML
// cap lives here so tests (and the fuzz target) can find and lower them;
// ScopedXMLLimits restores the previous values when it goes out of scope. The
// caps are process-wide and not locked: lower them only in tests.

#include <cstdint>

namespace kelmo {

struct XMLLimits {
    // Nodes (elements, attributes and text runs) one parse may make: one per
    // unitsPerNode units of text, past a grace, and never more than maxNodes.
    // The smallest element, "<a/>", takes 4 units and a nested "<a>" 3; real
    // parts run 6 to 40 units a node. The ratio refuses only texts built of
    // the smallest forms alone, and keeps the tree's size a bounded multiple
    // of the text's.
    uint32_t unitsPerNode = 3;
    uint32_t nodeGrace = 4096;
    // A worksheet of a million cells (48 MB) takes 5.7 million nodes; this
    // leaves it room and keeps any one tree near a gigabyte at most.
    uint32_t maxNodes = 1u << 23;

    // The process-wide caps in force.
    static XMLLimits& Current() noexcept
    {
        static XMLLimits s_current;
        return s_current;
    }

    // The node budget of a text of length units.
    uint32_t NodeBudgetFor(uint32_t length) const noexcept
    {
        uint64_t budget = static_cast<uint64_t>(length) / (unitsPerNode ? unitsPerNode : 1) + nodeGrace;
        return budget < maxNodes ? static_cast<uint32_t>(budget) : maxNodes;
    }
};

// Lowers (or raises) the caps for one scope, for tests and fuzzing.
class ScopedXMLLimits {
public:
    explicit ScopedXMLLimits(const XMLLimits& limits) noexcept : m_saved(XMLLimits::Current())
    {
        XMLLimits::Current() = limits;
    }
    ~ScopedXMLLimits() { XMLLimits::Current() = m_saved; }
    ScopedXMLLimits(const ScopedXMLLimits&) = delete;
    ScopedXMLLimits& operator=(const ScopedXMLLimits&) = delete;

private:
    XMLLimits m_saved;
};

} // namespace kelmo
