#include "Engine/Base/Grammar/BNFChar.h"

#include "Engine/Base/Grammar/BNFParseState.h"
#include "Engine/Base/Grammar/BNFResult.h"
#include "Engine/Base/Grammar/BNFStream.h"

namespace kelmo {

namespace {

// Reads one character for a terminal, skipping white space first when asked.
// Charges the terminal's step; false at the end of the text (or out of
// budget), with the stream put back.
bool ReadTerminalChar(BNFStream& stream, bool skipWhitespace, uint32_t start, char16_t& c)
{
    if (!stream.ChargeStep())
        return false;
    c = skipWhitespace ? stream.GetNextNonWSChar() : stream.GetNextChar();
    if (stream.GetReachedEnd()) {
        stream.SetPosition(start);
        return false;
    }
    return true;
}

bool Succeed(BNFParseState& state, char16_t c)
{
    if (BNFResult* result = state.m_pResult) {
        result->m_uiAfter = state.m_pStream->GetPosition();
        result->m_uiFirst = result->m_uiAfter - 1;
        result->m_c = c;
    }
    return true;
}

bool Fail(BNFStream& stream, uint32_t start)
{
    stream.SetPosition(start);
    return false;
}

} // namespace

bool BNFChar::Match(BNFParseState& state)
{
    BNFStream& stream = *state.m_pStream;
    const uint32_t start = stream.GetPosition();
    char16_t c;
    if (!ReadTerminalChar(stream, state.m_bAllowPreceedingWhitespace, start, c))
        return false;
    if (c != m_c)
        return Fail(stream, start);
    return Succeed(state, c);
}

bool BNFCharRange::Match(BNFParseState& state)
{
    BNFStream& stream = *state.m_pStream;
    const uint32_t start = stream.GetPosition();
    char16_t c;
    if (!ReadTerminalChar(stream, m_bAllowPreceedingWhitespace, start, c))
        return false;
    if (c < m_c1 || c > m_c2)
        return Fail(stream, start);
    return Succeed(state, c);
}

BNFMultiCharRange::BNFMultiCharRange(const String* name, const String* ranges, bool allow)
    : BNFBase(name),
      m_bAllowPreceedingWhitespace(allow)
{
    const std::u16string_view text = ranges ? ranges->View() : std::u16string_view();
    // Range k takes the units at 4k (low) and 4k + 2 (high).
    m_numRanges = static_cast<uint32_t>((text.size() + 1) / 4);
    m_c1s.reserve(m_numRanges);
    m_c2s.reserve(m_numRanges);
    for (uint32_t k = 0; k < m_numRanges; ++k) {
        m_c1s.push_back(text[4 * k]);
        m_c2s.push_back(text[4 * k + 2]);
    }
}

bool BNFMultiCharRange::Match(BNFParseState& state)
{
    BNFStream& stream = *state.m_pStream;
    const uint32_t start = stream.GetPosition();
    char16_t c;
    if (!ReadTerminalChar(stream, m_bAllowPreceedingWhitespace, start, c))
        return false;
    for (uint32_t k = 0; k < m_numRanges; ++k) {
        if (c >= m_c1s[k] && c <= m_c2s[k])
            return Succeed(state, c);
    }
    return Fail(stream, start);
}

bool BNFWhitespace::Match(BNFParseState& state)
{
    BNFStream& stream = *state.m_pStream;
    const uint32_t start = stream.GetPosition();
    char16_t c;
    if (!ReadTerminalChar(stream, false, start, c))
        return false;
    if (c != u' ' && c != u'\t')
        return Fail(stream, start);
    return Succeed(state, c);
}

BNFOneOf::BNFOneOf(const String* name, const String* characters)
    : BNFBase(name),
      m_psOneOf(MutableString::Create(characters ? characters->View() : std::u16string_view()))
{
}

void BNFOneOf::AddChar(char16_t c)
{
    if (m_psOneOf->View().find(c) == std::u16string_view::npos)
        m_psOneOf->AppendChar(c);
}

bool BNFOneOf::Match(BNFParseState& state)
{
    BNFStream& stream = *state.m_pStream;
    const uint32_t start = stream.GetPosition();
    char16_t c;
    if (!ReadTerminalChar(stream, state.m_bAllowPreceedingWhitespace, start, c))
        return false;
    if (m_psOneOf->View().find(c) == std::u16string_view::npos)
        return Fail(stream, start);
    return Succeed(state, c);
}

} // namespace kelmo
