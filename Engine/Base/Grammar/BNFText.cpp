/*
 * Matches a fixed text at the stream's position and names the units that a match can begin with.
 * Match either consumes the whole text and fills in the state's result, or puts the stream back
 * where it started. When case is ignored, both sides go through UpperUnit, one unit at a time.
 */
#include "Engine/Base/Grammar/BNFText.h"

#include "Engine/Base/Grammar/BNFParseState.h"
#include "Engine/Base/Grammar/BNFResult.h"
#include "Engine/Base/Grammar/BNFStream.h"
#include "Platform/Foundation/Unicode.h"

namespace kelmo {

namespace {

// The simple upper-case mapping of one unit; a unit whose upper case needs
// another length (or a surrogate) stays as it is.
char16_t UpperUnit(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    const char32_t upper = Unicode::ToUpper(static_cast<char32_t>(c));
    // A mapping above 0xFFFF would not fit in one unit.
    return upper <= 0xFFFF ? static_cast<char16_t>(upper) : c;
}

} // namespace

BNFText::BNFText(const String* name, const String* text, bool caseSensitive)
    : BNFBase(name),
      m_psText(String::Create(text ? text->View() : std::u16string_view())),
      m_bCaseSensitive(caseSensitive)
{
}

bool BNFText::AddFirstChars(BNFFirstChars& set) const
{
    const std::u16string_view text = m_psText->View();
    // An empty text matches without reading, so it has no first unit to add; the set stays
    // untouched.
    if (text.empty())
        return false;
    const char16_t c = text[0];
    set.Add(c);
    if (!m_bCaseSensitive) {
        if (c >= u'a' && c <= u'z')
            set.Add(static_cast<char16_t>(c - 32));
        else if (c >= u'A' && c <= u'Z')
            set.Add(static_cast<char16_t>(c + 32));
        // Other characters may have case forms of their own.
        set.m_bOther = true;
    }
    return true;
}

bool BNFText::Match(BNFParseState& state)
{
    BNFStream& stream = *state.m_pStream;
    if (!stream.ChargeStep())
        return false;
    const uint32_t start = stream.GetPosition();
    const std::u16string_view text = m_psText->View();
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c
            = (i == 0 && state.m_bAllowPreceedingWhitespace) ? stream.GetNextNonWSChar() : stream.GetNextChar();
        const bool same = m_bCaseSensitive ? c == text[i] : UpperUnit(c) == UpperUnit(text[i]);
        if (stream.GetReachedEnd() || !same) {
            // Gives back skipped white space as well, and clears the end flag.
            stream.SetPosition(start);
            return false;
        }
    }
    if (BNFResult* result = state.m_pResult) {
        result->m_uiAfter = stream.GetPosition();
        // Counted back from the end so that skipped white space is left out: "PM" matched in "
        // PM" from 0 ends at 4 and starts at 2.
        result->m_uiFirst = result->m_uiAfter - static_cast<uint32_t>(text.size());
    }
    return true;
}

} // namespace kelmo
