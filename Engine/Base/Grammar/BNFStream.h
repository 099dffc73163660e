#pragma once

// The input of one grammar match: a text read one UTF-16 unit at a time.
// Beside the position and the end flag the stream carries the match's work
// accounting (BNFLimits.h), because it is the one object every node of a
// match sees: the nesting of rule applications in progress, the steps left,
// and a sticky abort flag set when either cap is reached. Once aborted, no
// node matches any more and the whole match fails.

#include "Engine/Base/Grammar/BNFLimits.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class BNFResult;

class BNFStream final : public Object {
public:
    // A stream at position 0 over the text, which is borrowed: the caller
    // keeps it alive for the stream's life. A null text reads as empty.
    static Ref<BNFStream> Create(const String* text) { return adoptRef(new BNFStream(text)); }

    // Grammar white space: 9-13, the space, the en space and the em space.
    // The no-break space and other spaces are ordinary characters.
    static bool IsWhitespace(char16_t c) noexcept
    {
        return (c >= 9 && c <= 13) || c == 32 || c == 0x2002 || c == 0x2003;
    }

    const String* GetText() const noexcept { return m_ps; }
    uint32_t GetLength() const noexcept { return m_uiLength; }
    uint32_t GetPosition() const noexcept { return m_uiPosition; }
    bool GetReachedEnd() const noexcept { return m_reachedEnd; }

    // Also clears the end flag.
    void SetPosition(uint32_t position) noexcept
    {
        m_uiPosition = position;
        m_reachedEnd = false;
    }

    // Puts back a position and end flag saved earlier.
    void Restore(uint32_t position, bool reachedEnd) noexcept
    {
        m_uiPosition = position;
        m_reachedEnd = reachedEnd;
    }

    // The unit at the position, advancing by one; at or beyond the end, 0
    // without moving and with the end flag set.
    char16_t GetNextChar() noexcept
    {
        if (m_uiPosition >= m_uiLength) {
            m_reachedEnd = true;
            return 0;
        }
        return m_pChars[m_uiPosition++];
    }

    // The next unit that is not grammar white space (0 at the end). Every
    // unit skipped costs a step, so floods of white space tried again and
    // again count against the budget.
    char16_t GetNextNonWSChar() noexcept;

    // The unit at the position without reading it; 0 at the end.
    char16_t PeekChar() const noexcept { return m_uiPosition < m_uiLength ? m_pChars[m_uiPosition] : 0; }

    // Steps back by one unless the end flag is set.
    void RewindOneChar() noexcept
    {
        if (!m_reachedEnd && m_uiPosition > 0)
            --m_uiPosition;
    }

    // Work accounting. ChargeStep spends one step of the budget; false once
    // the budget is spent or the match was aborted.
    bool ChargeStep() noexcept
    {
        if (m_bAborted)
            return false;
        if (m_uiStepsLeft == 0) {
            m_bAborted = true;
            return false;
        }
        --m_uiStepsLeft;
        return true;
    }
    // Enters one rule application: charges a step and checks the nesting
    // cap. False (nothing entered) when the match is or becomes aborted.
    bool EnterRule() noexcept
    {
        if (!ChargeStep())
            return false;
        if (m_uiDepth >= m_uiMaxDepth) {
            m_bAborted = true;
            return false;
        }
        ++m_uiDepth;
        return true;
    }
    void LeaveRule() noexcept { --m_uiDepth; }
    bool IsAborted() const noexcept { return m_bAborted; }
    uint32_t GetDepth() const noexcept { return m_uiDepth; }
    uint64_t GetStepsLeft() const noexcept { return m_uiStepsLeft; }
    // Replaces the caps of this match (tests lower them to reach the limits).
    void SetWorkLimits(uint32_t maxDepth, uint64_t maxSteps) noexcept
    {
        m_uiMaxDepth = maxDepth;
        m_uiStepsLeft = maxSteps;
    }

    // Failures already seen in this match. A rule's answer at a position
    // depends only on the position, its last-node value and whether white
    // space may be skipped, unless a re-entry of a rule in progress took part
    // in it; such failures are not recorded. Remembering the others keeps a
    // failing match linear where a rule is tried twice at one position (a
    // bracket missing deep inside nested brackets).
    // They live in one open-addressed table of keys (no allocation per
    // entry), made on the first failure and doubled at half load.
    bool IsKnownFailure(const void* node, uint32_t position, int32_t lastNode, bool whitespace) const noexcept
    {
        if (m_failures.empty())
            return false;
        const FailureKey key = MakeFailureKey(node, position, lastNode, whitespace);
        const size_t mask = m_failures.size() - 1;
        for (size_t i = SlotOf(key, mask);; i = (i + 1) & mask) {
            const FailureKey& slot = m_failures[i];
            if (!slot.node)
                return false;
            if (slot == key)
                return true;
        }
    }
    void RecordFailure(const void* node, uint32_t position, int32_t lastNode, bool whitespace);
    // Results of the match: a holder takes a fresh one for every attempt
    // and gives back the ones of failed attempts, so matches reuse them (and
    // their lists) instead of allocating one per attempt. The spares are
    // the thread's, owned by nothing else; their sub-results are cleared
    // when they are taken.
    static Ref<BNFResult> TakeResult();
    static void GiveBackResult(Ref<BNFResult>&& result);

    void NoteReentry() noexcept { ++m_uiReentries; }
    uint64_t GetReentryCount() const noexcept { return m_uiReentries; }

private:
    explicit BNFStream(const String* text);
    ~BNFStream() override;

    struct FailureKey {
        const void* node;
        uint64_t state;
        bool operator==(const FailureKey&) const = default;
    };
    static FailureKey MakeFailureKey(const void* node, uint32_t position, int32_t lastNode, bool whitespace) noexcept
    {
        return { node, (uint64_t(position) << 3) | (uint64_t(lastNode + 1) << 1) | (whitespace ? 1 : 0) };
    }
    static size_t SlotOf(const FailureKey& key, size_t mask) noexcept
    {
        const uint64_t mixed
            = (reinterpret_cast<uintptr_t>(key.node) ^ (key.state * 0x9E3779B97F4A7C15ull)) * 0xD6E8FEB86659FD93ull;
        return static_cast<size_t>(mixed >> 32) & mask;
    }
    void InsertFailure(const FailureKey& key) noexcept;
    // A power of two of slots, or none; an empty slot has a null node.
    std::vector<FailureKey> m_failures;
    size_t m_uiFailureCount = 0;
    uint64_t m_uiReentries = 0;
    struct Spares;
    static Spares& ThreadSpares();

    const String* m_ps;
    uint32_t m_uiPosition = 0;
    bool m_reachedEnd = false;
    // The text's units and length, read once.
    const char16_t* m_pChars;
    uint32_t m_uiLength;
    uint32_t m_uiDepth = 0;
    uint32_t m_uiMaxDepth = kBNFMaxRuleDepth;
    uint64_t m_uiStepsLeft;
    bool m_bAborted = false;
};

} // namespace kelmo
