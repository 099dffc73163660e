#include "Engine/SpreadsheetBase/SpreadsheetBaseBNF.h"

#include "Engine/SpreadsheetBase/ReferenceCharacters.h"

#include "Engine/Base/Grammar/BNFParseState.h"
#include "Engine/Base/Grammar/BNFResult.h"
#include "Engine/Base/Grammar/BNFStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Platform/Foundation/Unicode.h"

namespace kelmo {

namespace {

bool IsNonAscii(char16_t c)
{
    return c >= 0x80;
}

// The token being read: the text, the index of its first unit (after any
// white space skipped) and the stream position to restore on failure. A
// token terminal reads by index and moves the stream once at the end.
struct TerminalToken {
    BNFStream& stream;
    std::u16string_view text;
    uint32_t start;
    uint32_t first;

    // False when nothing is left to read (the end, or the budget spent).
    static bool Begin(BNFParseState& state, TerminalToken& token)
    {
        BNFStream& stream = *state.m_pStream;
        if (!stream.ChargeStep())
            return false;
        if (state.m_bAllowPreceedingWhitespace) {
            stream.GetNextNonWSChar();
            if (stream.GetReachedEnd()) {
                stream.SetPosition(token.start);
                return false;
            }
            token.first = stream.GetPosition() - 1;
            stream.SetPosition(token.start);
        }
        return true;
    }

    char16_t At(uint32_t index) const { return index < text.size() ? text[index] : 0; }

    bool Succeed(BNFParseState& state, uint32_t after)
    {
        stream.SetPosition(after);
        if (BNFResult* result = state.m_pResult) {
            result->m_uiFirst = first;
            result->m_uiAfter = after;
        }
        return true;
    }

    bool Fail()
    {
        stream.SetPosition(start);
        return false;
    }
};

TerminalToken MakeToken(BNFParseState& state)
{
    BNFStream& stream = *state.m_pStream;
    const uint32_t start = stream.GetPosition();
    const String* text = stream.GetText();
    return TerminalToken { stream, text ? text->View() : std::u16string_view(), start, start };
}

} // namespace

// ---- BNFLocalRef

bool BNFLocalRef::Match(BNFParseState& state)
{
    TerminalToken token = MakeToken(state);
    if (!TerminalToken::Begin(state, token))
        return false;
    uint32_t i = token.first;
    if (token.At(i) == u'$')
        ++i;
    uint32_t letters = 0;
    while (letters < 3 && IsReferenceLetter(token.At(i)))
        ++i, ++letters;
    if (letters == 0)
        return token.Fail();
    if (token.At(i) == u'$')
        ++i;
    if (!IsReferenceDigit(token.At(i)) || token.At(i) == u'0')
        return token.Fail();
    uint32_t digits = 0;
    while (digits < 7 && IsReferenceDigit(token.At(i)))
        ++i, ++digits;
    if (IsReferenceDigit(token.At(i)) || IsReferenceLetter(token.At(i)))
        return token.Fail();
    return token.Succeed(state, i);
}

// ---- BNFCol, BNFRow

bool BNFCol::Match(BNFParseState& state)
{
    TerminalToken token = MakeToken(state);
    if (!TerminalToken::Begin(state, token))
        return false;
    uint32_t i = token.first;
    if (token.At(i) == u'$')
        ++i;
    uint32_t letters = 0;
    while (letters < 3 && IsReferenceLetter(token.At(i)))
        ++i, ++letters;
    if (letters == 0)
        return token.Fail();
    return token.Succeed(state, i);
}

bool BNFRow::Match(BNFParseState& state)
{
    TerminalToken token = MakeToken(state);
    if (!TerminalToken::Begin(state, token))
        return false;
    uint32_t i = token.first;
    if (token.At(i) == u'$')
        ++i;
    if (!IsReferenceDigit(token.At(i)) || token.At(i) == u'0')
        return token.Fail();
    uint32_t digits = 0;
    while (digits < 7 && IsReferenceDigit(token.At(i)))
        ++i, ++digits;
    return token.Succeed(state, i);
}

// ---- BNFNumber

Ref<BNFNumber> BNFNumber::Create(const String* name, bool useLocaleSeparator, bool isSigned, bool integer)
{
    const char16_t separator = useLocaleSeparator ? MobileHelper::get_cDecimalSeparator() : u'.';
    return adoptRef(new BNFNumber(name, separator, isSigned, integer));
}

bool BNFNumber::Match(BNFParseState& state)
{
    TerminalToken token = MakeToken(state);
    if (!TerminalToken::Begin(state, token))
        return false;
    uint32_t i = token.first;
    if (m_bSigned && (token.At(i) == u'+' || token.At(i) == u'-')) {
        ++i;
        while (i < token.text.size() && BNFStream::IsWhitespace(token.text[i])) {
            if (!token.stream.ChargeStep())
                return token.Fail();
            ++i;
        }
    }
    if (IsReferenceDigit(token.At(i))) {
        while (IsReferenceDigit(token.At(i)))
            ++i;
    } else if (m_bInteger || i >= token.text.size() || token.At(i) != m_decimalSeparator) {
        return token.Fail();
    }
    if (!m_bInteger && i < token.text.size() && token.At(i) == m_decimalSeparator) {
        ++i;
        while (IsReferenceDigit(token.At(i)))
            ++i;
    }
    return token.Succeed(state, i);
}

// ---- BNFString

bool BNFString::Match(BNFParseState& state)
{
    TerminalToken token = MakeToken(state);
    if (!token.stream.ChargeStep())
        return false;
    uint32_t i = token.first;
    const uint32_t size = static_cast<uint32_t>(token.text.size());
    while (i < size) {
        if (token.text[i] != u'"') {
            ++i;
        } else if (i + 1 < size && token.text[i + 1] == u'"') {
            i += 2;
        } else {
            break;
        }
    }
    return token.Succeed(state, i);
}

// ---- BNFCanonicalName

BNFCanonicalName::BNFCanonicalName(const String* name, bool lettersOnly, bool excludeReserved, bool allowAny,
    const String* escaped, char16_t escapeChar)
    : BNFBase(name),
      m_bLettersOnly(lettersOnly),
      m_bAllowAnyCharacters(allowAny),
      m_psEscapedCharacters(const_cast<String*>(escaped)),
      m_cEscapeChar(escapeChar),
      m_bExcludeReserved(excludeReserved)
{
}

bool BNFCanonicalName::Match(BNFParseState& state)
{
    return m_bAllowAnyCharacters ? MatchBracketed(state) : MatchIdentifier(state);
}

bool BNFCanonicalName::MatchIdentifier(BNFParseState& state)
{
    TerminalToken token = MakeToken(state);
    if (!TerminalToken::Begin(state, token))
        return false;
    uint32_t i = token.first;
    const char16_t c = token.At(i);
    const bool startOk = m_bLettersOnly ? (IsReferenceLetter(c) || IsNonAscii(c))
                                        : (IsReferenceLetter(c) || c == u'_' || IsNonAscii(c));
    if (i >= token.text.size() || !startOk)
        return token.Fail();
    ++i;
    for (;;) {
        const char16_t next = token.At(i);
        if (i >= token.text.size())
            break;
        const bool more = m_bLettersOnly
            ? (IsReferenceLetter(next) || IsNonAscii(next))
            : (IsReferenceLetter(next) || IsReferenceDigit(next) || next == u'_' || next == u'.' || IsNonAscii(next));
        if (!more)
            break;
        ++i;
    }
    if (m_bExcludeReserved) {
        const std::u16string_view word = token.text.substr(token.first, i - token.first);
        if (Unicode::EqualsIgnoringCase(word, u"true") || Unicode::EqualsIgnoringCase(word, u"false"))
            return token.Fail();
    }
    return token.Succeed(state, i);
}

bool BNFCanonicalName::MatchBracketed(BNFParseState& state)
{
    TerminalToken token = MakeToken(state);
    if (!TerminalToken::Begin(state, token))
        return false;
    const std::u16string_view escaped = m_psEscapedCharacters ? m_psEscapedCharacters->View() : std::u16string_view();
    auto isEscaped = [&](char16_t c) { return escaped.find(c) != std::u16string_view::npos; };
    uint32_t i = token.first;
    const uint32_t size = static_cast<uint32_t>(token.text.size());
    if (i >= size || isEscaped(token.text[i]))
        return token.Fail();
    ++i;
    while (i < size) {
        const char16_t c = token.text[i];
        if (c == m_cEscapeChar && m_cEscapeChar != 0) {
            i += i + 1 < size ? 2 : 1;
            continue;
        }
        if (isEscaped(c))
            break;
        ++i;
    }
    return token.Succeed(state, i);
}

} // namespace kelmo
