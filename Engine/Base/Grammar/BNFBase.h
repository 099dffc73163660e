#pragma once

// The base of every grammar node, and the value builders attached to nodes.
//
// A grammar is a graph of rules (BNFNode) whose sub-nodes are other rules or
// terminals that match characters. Matching is a recursive descent with
// ordered choice; a failed node puts the stream back where it started. A
// match leaves a tree of results (BNFResult); the object creator of a node
// turns the part of the tree that node matched into a value.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class BNFNode;
class BNFParseState;
class BNFResult;

// The base of the context objects handed to creators; subclasses carry what
// a creator reports back.
class BNFCreateObjectCookie : public Object {
protected:
    BNFCreateObjectCookie() = default;
};

// The base of value builders.
class BNFObjectCreator : public Object {
public:
    // The value of the match the result describes (owned by the caller), or
    // null. The text is the one that was matched. Default: null.
    virtual RefPtr<Object> CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie);
    // Diagnostic output. Default: nothing.
    virtual void Output(const String* text, BNFResult* result, int32_t depth);

protected:
    BNFObjectCreator() = default;
};

// The characters a match can begin with (after any white space skipped):
// the ASCII ones one by one, any other character as one flag. "Any" when a
// node cannot tell.
struct BNFFirstChars {
    uint64_t m_ascii[2] = { 0, 0 };
    bool m_bOther = false;
    bool m_bAny = false;

    void Add(char16_t c) noexcept
    {
        if (c < 128)
            m_ascii[c >> 6] |= uint64_t(1) << (c & 63);
        else
            m_bOther = true;
    }
    void AddRange(char16_t low, char16_t high) noexcept
    {
        for (uint32_t c = low; c <= high && c < 128; ++c)
            Add(static_cast<char16_t>(c));
        if (high >= 128)
            m_bOther = true;
    }
    void Merge(const BNFFirstChars& other) noexcept
    {
        m_ascii[0] |= other.m_ascii[0];
        m_ascii[1] |= other.m_ascii[1];
        m_bOther = m_bOther || other.m_bOther;
        m_bAny = m_bAny || other.m_bAny;
    }
    bool Admits(char16_t c) const noexcept
    {
        if (m_bAny)
            return true;
        return c < 128 ? (m_ascii[c >> 6] >> (c & 63)) & 1 : m_bOther;
    }
    bool operator==(const BNFFirstChars&) const = default;
};

class BNFBase : public Object {
public:
    // True when the node matched at the stream position: the stream is then
    // after the match and the state's result describes it. False leaves the
    // stream where it was. Default: false.
    virtual bool Match(BNFParseState& state);
    // Whether the node can match empty text. The visited list holds the rules
    // being asked (borrowed); the assumption answers for a rule met again on
    // it. Default: false.
    virtual bool CanBeEmpty(std::vector<BNFNode*>& visited, bool assumption);
    // Adds the characters a match of this terminal can begin with; false
    // when it cannot tell (the default), which admits any character.
    virtual bool AddFirstChars(BNFFirstChars&) const { return false; }

    // Borrowed; may be null.
    String* GetName() const noexcept { return m_psName.get(); }
    bool NameIs(std::u16string_view name) const noexcept { return m_psName && m_psName->View() == name; }
    BNFObjectCreator* GetObjectCreator() const noexcept { return m_pObjectCreator.get(); }
    // Takes over the caller's reference; replaces any creator held before.
    void SetObjectCreator(RefPtr<BNFObjectCreator>&& creator) { m_pObjectCreator = std::move(creator); }

protected:
    // The name is copied; it may be null.
    explicit BNFBase(const String* name);

    RefPtr<String> m_psName;
    RefPtr<BNFObjectCreator> m_pObjectCreator;
};

} // namespace kelmo
