#pragma once

// The token terminals of the formula grammar: a cell reference, the column
// or row of a whole-column or whole-row range, a number without exponent,
// the inside of a quoted string and a name. Each reads a whole token from
// the stream position; on success the stream stands after the token and the
// state's result covers it (white space skipped before the first character
// is not part of it); on failure the stream is put back.
//
// Letters are A-Z and a-z only; every unit from U+0080 up is "non-ASCII",
// which names accept as a letter.

#include "Engine/Base/Grammar/BNFBase.h"

#include <cstdint>

namespace kelmo {

// A1, $A$1, a1: one to three letters, then one to seven digits not starting
// with 0, and no letter right after the digits.
class BNFLocalRef final : public BNFBase {
public:
    static Ref<BNFLocalRef> Create(const String* name) { return adoptRef(new BNFLocalRef(name)); }
    bool Match(BNFParseState& state) override;

private:
    explicit BNFLocalRef(const String* name) : BNFBase(name) { }
};

// The column of A:C: an optional "$" and up to three letters, whatever
// follows.
class BNFCol final : public BNFBase {
public:
    static Ref<BNFCol> Create(const String* name) { return adoptRef(new BNFCol(name)); }
    bool Match(BNFParseState& state) override;

private:
    explicit BNFCol(const String* name) : BNFBase(name) { }
};

// The row of 1:3: an optional "$" and up to seven digits not starting with 0.
class BNFRow final : public BNFBase {
public:
    static Ref<BNFRow> Create(const String* name) { return adoptRef(new BNFRow(name)); }
    bool Match(BNFParseState& state) override;

private:
    explicit BNFRow(const String* name) : BNFBase(name) { }
};

// Digits with an optional decimal separator and fraction; with the signed
// flag a leading "+" or "-", which white space may separate from the digits.
// A lone separator is a number too. The exponent is the grammar's business.
class BNFNumber final : public BNFBase {
public:
    // The separator is the locale's when useLocaleSeparator, else ".".
    static Ref<BNFNumber> Create(const String* name, bool useLocaleSeparator, bool isSigned, bool integer);
    bool Match(BNFParseState& state) override;

    char16_t m_decimalSeparator;
    bool m_bSigned;
    bool m_bInteger;

private:
    BNFNumber(const String* name, char16_t separator, bool isSigned, bool integer)
        : BNFBase(name),
          m_decimalSeparator(separator),
          m_bSigned(isSigned),
          m_bInteger(integer)
    {
    }
};

// The inside of a double-quoted string: runs to the first double quote that
// is not doubled, or to the end of the text; never skips white space and
// always matches, possibly empty.
class BNFString final : public BNFBase {
public:
    static Ref<BNFString> Create(const String* name) { return adoptRef(new BNFString(name)); }
    bool Match(BNFParseState& state) override;

private:
    explicit BNFString(const String* name) : BNFBase(name) { }
};

// A name. Identifier mode: a letter, "_" or non-ASCII, then letters, digits,
// "_", "." and non-ASCII (letters-only: letters and non-ASCII only); with
// exclude-reserved, "true" and "false" in any case are no names. Bracket
// mode: any characters up to an unescaped one of the escaped characters;
// the escape character takes the next character into the name (it stays in
// the covered text) except as the name's first character.
class BNFCanonicalName final : public BNFBase {
public:
    static Ref<BNFCanonicalName> Create(const String* name) { return Create(name, false, false); }
    static Ref<BNFCanonicalName> Create(const String* name, bool lettersOnly, bool excludeReserved)
    {
        return adoptRef(new BNFCanonicalName(name, lettersOnly, excludeReserved, false, nullptr, 0));
    }
    static Ref<BNFCanonicalName> CreateBracketed(
        const String* name, bool allowAnyCharacters, const String* escapedCharacters, char16_t escapeChar)
    {
        return adoptRef(new BNFCanonicalName(name, false, false, allowAnyCharacters, escapedCharacters, escapeChar));
    }
    bool Match(BNFParseState& state) override;

    bool m_bLettersOnly;
    bool m_bAllowAnyCharacters;
    RefPtr<String> m_psEscapedCharacters;
    char16_t m_cEscapeChar;
    bool m_bExcludeReserved;

private:
    BNFCanonicalName(const String* name, bool lettersOnly, bool excludeReserved, bool allowAny, const String* escaped,
        char16_t escapeChar);
    bool MatchIdentifier(BNFParseState& state);
    bool MatchBracketed(BNFParseState& state);
};

} // namespace kelmo
