#include "Engine/Base/Grammar/BNFStream.h"

#include "Engine/Base/Grammar/BNFResult.h"

#include <algorithm>

namespace kelmo {

namespace {

uint64_t StepBudget(uint32_t length)
{
    // length < 2^32 and the factor is small, so this cannot wrap.
    return kBNFBaseSteps + kBNFStepsPerUnit * static_cast<uint64_t>(length);
}

} // namespace

BNFStream::BNFStream(const String* text)
    : m_ps(text),
      m_pChars(text ? text->Characters() : nullptr),
      m_uiLength(text ? text->Length() : 0),
      m_uiStepsLeft(StepBudget(m_uiLength))
{
}

// What one match leaves for the next on the same thread: the failure table
// (emptied) and the spare results, so an ordinary match allocates neither.
// A match started while another is in progress makes its own table.
struct BNFStream::Spares {
    std::vector<FailureKey> failures;
    std::vector<Ref<BNFResult>> results;
};

BNFStream::Spares& BNFStream::ThreadSpares()
{
    thread_local Spares spares;
    return spares;
}

BNFStream::~BNFStream()
{
    // A table grown by a long formula is not kept.
    constexpr size_t kMaxKeptSlots = 1 << 12;
    Spares& spares = ThreadSpares();
    if (!m_failures.empty() && m_failures.size() <= kMaxKeptSlots && spares.failures.empty()) {
        std::fill(m_failures.begin(), m_failures.end(), FailureKey {});
        spares.failures = std::move(m_failures);
    }
}

Ref<BNFResult> BNFStream::TakeResult()
{
    std::vector<Ref<BNFResult>>& spare = ThreadSpares().results;
    if (spare.empty())
        return BNFResult::Create();
    Ref<BNFResult> result = std::move(spare.back());
    spare.pop_back();
    // Its sub-results become spares in turn, so a given-back tree is taken
    // apart one level at a time, without recursion.
    for (Ref<BNFResult>& sub : result->m_pSubResults) {
        if (sub->RefCount() == 1)
            GiveBackResult(std::move(sub));
    }
    result->m_pSubResults.clear();
    result->m_uiFirst = 0;
    result->m_uiAfter = 0;
    result->m_pNode = nullptr;
    result->m_c = 0;
    return result;
}

void BNFStream::GiveBackResult(Ref<BNFResult>&& result)
{
    // Enough for the attempts of a long formula; past it results are freed.
    constexpr size_t kMaxSpareResults = 1 << 14;
    std::vector<Ref<BNFResult>>& spare = ThreadSpares().results;
    // Only a result nothing else holds may be reused.
    if (result->RefCount() == 1 && spare.size() < kMaxSpareResults)
        spare.push_back(std::move(result));
}

char16_t BNFStream::GetNextNonWSChar() noexcept
{
    for (;;) {
        const char16_t c = GetNextChar();
        if (m_reachedEnd || !IsWhitespace(c))
            return c;
        if (!ChargeStep()) {
            // Out of budget: report the end so the caller fails here.
            m_reachedEnd = true;
            return 0;
        }
    }
}

void BNFStream::RecordFailure(const void* node, uint32_t position, int32_t lastNode, bool whitespace)
{
    // A short formula fails a few hundred rules; start there.
    constexpr size_t kFirstSlots = 256;
    if (m_failures.empty()) {
        std::vector<FailureKey>& spare = ThreadSpares().failures;
        if (!spare.empty())
            m_failures = std::move(spare);
        else
            m_failures.resize(kFirstSlots);
    } else if (2 * (m_uiFailureCount + 1) > m_failures.size()) {
        std::vector<FailureKey> old = std::move(m_failures);
        m_failures.assign(old.size() * 2, FailureKey {});
        m_uiFailureCount = 0;
        for (const FailureKey& key : old) {
            if (key.node)
                InsertFailure(key);
        }
    }
    InsertFailure(MakeFailureKey(node, position, lastNode, whitespace));
}

void BNFStream::InsertFailure(const FailureKey& key) noexcept
{
    const size_t mask = m_failures.size() - 1;
    for (size_t i = SlotOf(key, mask);; i = (i + 1) & mask) {
        FailureKey& slot = m_failures[i];
        if (!slot.node) {
            slot = key;
            ++m_uiFailureCount;
            return;
        }
        if (slot == key)
            return;
    }
}

} // namespace kelmo
