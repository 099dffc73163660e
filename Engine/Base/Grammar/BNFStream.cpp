#include "Engine/Base/Grammar/BNFStream.h"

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

} // namespace kelmo
