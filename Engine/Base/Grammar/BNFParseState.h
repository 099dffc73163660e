#pragma once

// The state of one grammar match, handed from node to node: the stream, the
// stack of rule applications in progress, the result that the node being
// matched fills in, the last-node tri-state and whether white space may be
// skipped before the next character. A state is a small value made afresh
// for every sub-node of a sequence and every holder; it borrows the three
// objects and frees nothing.
//
// Last-node tri-state: 1 the node must end the input (only white space may
// follow), 0 it must not, -1 either. It takes effect at checkpoint rules.

#include <cstdint>
#include <vector>

namespace kelmo {

class BNFNode;
class BNFResult;
class BNFStream;

// One rule application in progress: the rule (borrowed), the stream position
// it started at and its last-node value.
struct BNFStackEntry {
    BNFNode* m_pNode;
    uint32_t m_uiPosition;
    int32_t m_b3LastNode;
};

// The rule applications in progress, innermost last. Lives for one match.
using BNFStack = std::vector<BNFStackEntry>;

class BNFParseState {
public:
    BNFParseState(
        BNFStream* stream, BNFStack* stack, BNFResult* result, int32_t lastNode, bool allowPreceedingWhitespace)
        : m_pStream(stream),
          m_pStack(stack),
          m_pResult(result),
          m_b3LastNode(lastNode),
          m_bAllowPreceedingWhitespace(allowPreceedingWhitespace)
    {
    }

    static BNFParseState init(
        BNFStream* stream, BNFStack* stack, BNFResult* result, int32_t lastNode, bool allowPreceedingWhitespace)
    {
        return BNFParseState(stream, stack, result, lastNode, allowPreceedingWhitespace);
    }
    static BNFParseState init(const BNFParseState& state) { return state; }

    BNFStream* m_pStream;
    BNFStack* m_pStack;
    BNFResult* m_pResult;
    int32_t m_b3LastNode;
    bool m_bAllowPreceedingWhitespace;
};

} // namespace kelmo
