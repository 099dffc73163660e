#pragma once

// One node of the result tree of a match: the stretch [first, after) of the
// text that a node covered, the node (borrowed from the grammar, which
// outlives its results), the sub-results in match order (owned) and, for a
// one-character terminal, the character matched.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class BNFBase;
class BNFCreateObjectCookie;

class BNFResult final : public Object {
public:
    // Positions 0, no node, character 0, no sub-results.
    static Ref<BNFResult> Create() { return adoptRef(new BNFResult()); }

    uint32_t GetSubResultCount() const noexcept { return static_cast<uint32_t>(m_pSubResults.size()); }
    // Borrowed; null for an index outside the list.
    BNFResult* GetSubResult(uint32_t index) const noexcept
    {
        return index < m_pSubResults.size() ? m_pSubResults[index].get() : nullptr;
    }
    BNFResult* GetLastSubResult() const noexcept
    {
        return m_pSubResults.empty() ? nullptr : m_pSubResults.back().get();
    }
    void AddSubResult(Ref<BNFResult>&& result) { m_pSubResults.push_back(std::move(result)); }

    // New string: the units [first, after) of the text, clamped to it.
    Ref<String> GetResultText(const String* text) const;
    // The same stretch, borrowed from the text (empty when out of range).
    std::u16string_view GetResultView(const String* text) const noexcept;

    // The value of the match: the creator of the first result along the
    // chain of first sub-results whose node has one answers; null when none
    // has. Owned by the caller.
    RefPtr<Object> CreateObject(const String* text, BNFCreateObjectCookie* cookie);

    // Diagnostic dump of the tree through MobileHelper::OutputMessage.
    void OutputNodes(const String* text);
    void OutputNodes(const String* text, int32_t depth);
    void Output(const String*, int32_t) { }

    uint32_t m_uiFirst = 0;
    uint32_t m_uiAfter = 0;
    BNFBase* m_pNode = nullptr;
    std::vector<Ref<BNFResult>> m_pSubResults;
    char16_t m_c = 0;

private:
    BNFResult() = default;
};

} // namespace kelmo
