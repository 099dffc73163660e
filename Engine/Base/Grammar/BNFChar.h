#pragma once

// The one-character terminals of a grammar. Each reads at the stream
// position; on success its result covers the character it read (never the
// white space skipped before it) and holds it in m_c; on failure the stream
// is put back. A terminal never matches at the end of the text: a NUL unit
// inside the text is an ordinary character, not the end.

#include "Engine/Base/Grammar/BNFBase.h"

#include <cstdint>
#include <vector>

namespace kelmo {

// One given character; white space before it is skipped when the state
// allows it.
class BNFChar final : public BNFBase {
public:
    static Ref<BNFChar> Create(const String* name, char16_t c) { return adoptRef(new BNFChar(name, c)); }
    bool Match(BNFParseState& state) override;
    bool AddFirstChars(BNFFirstChars& set) const override
    {
        set.Add(m_c);
        return true;
    }

    char16_t m_c;

private:
    BNFChar(const String* name, char16_t c) : BNFBase(name), m_c(c) { }
};

// A character within [m_c1, m_c2]. White space is skipped by the node's own
// flag, not the state's.
class BNFCharRange final : public BNFBase {
public:
    static Ref<BNFCharRange> Create(const String* name, char16_t low, char16_t high, bool allowPreceedingWhitespace)
    {
        return adoptRef(new BNFCharRange(name, low, high, allowPreceedingWhitespace));
    }
    bool Match(BNFParseState& state) override;
    bool AddFirstChars(BNFFirstChars& set) const override
    {
        set.AddRange(m_c1, m_c2);
        return true;
    }

    char16_t m_c1;
    char16_t m_c2;
    bool m_bAllowPreceedingWhitespace;

private:
    BNFCharRange(const String* name, char16_t low, char16_t high, bool allow)
        : BNFBase(name),
          m_c1(low),
          m_c2(high),
          m_bAllowPreceedingWhitespace(allow)
    {
    }
};

// A character within any of several ranges, bounds included. The ranges text
// is low, any character, high, any character, ...: "a-z,A-Z,0-9" gives three
// ranges; a text shorter than three characters gives none, and the node then
// never matches. White space is skipped by the node's own flag.
class BNFMultiCharRange final : public BNFBase {
public:
    static Ref<BNFMultiCharRange> Create(const String* name, const String* ranges, bool allowPreceedingWhitespace)
    {
        return adoptRef(new BNFMultiCharRange(name, ranges, allowPreceedingWhitespace));
    }
    bool Match(BNFParseState& state) override;
    bool AddFirstChars(BNFFirstChars& set) const override
    {
        for (uint32_t i = 0; i < m_numRanges && i < m_c1s.size() && i < m_c2s.size(); ++i)
            set.AddRange(m_c1s[i], m_c2s[i]);
        return true;
    }

    uint32_t m_numRanges = 0;
    std::vector<char16_t> m_c1s;
    std::vector<char16_t> m_c2s;
    bool m_bAllowPreceedingWhitespace;

private:
    BNFMultiCharRange(const String* name, const String* ranges, bool allow);
};

// A space or a tab, read without skipping anything.
class BNFWhitespace final : public BNFBase {
public:
    static Ref<BNFWhitespace> Create() { return adoptRef(new BNFWhitespace()); }
    bool Match(BNFParseState& state) override;

private:
    BNFWhitespace() : BNFBase(nullptr) { }
};

// One character of a set; white space before it is skipped when the state
// allows it.
class BNFOneOf final : public BNFBase {
public:
    // The set is a mutable copy of the characters; empty for null.
    static Ref<BNFOneOf> Create(const String* name, const String* characters)
    {
        return adoptRef(new BNFOneOf(name, characters));
    }
    bool Match(BNFParseState& state) override;
    bool AddFirstChars(BNFFirstChars& set) const override
    {
        for (char16_t c : m_psOneOf->View())
            set.Add(c);
        return true;
    }
    // Adds a character that is not yet in the set.
    void AddChar(char16_t c);

    Ref<MutableString> m_psOneOf;

private:
    BNFOneOf(const String* name, const String* characters);
};

} // namespace kelmo
