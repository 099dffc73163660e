#pragma once

// What the reader's strict option adds to the lenient state machine: the
// checks that make a text well-formed XML with namespaces, which documents
// do not need but `kelmo xml` promises. The machine hands it each name,
// attribute, value and text run as it reads them (pointers into its buffer);
// each check answers a static text saying what is wrong, and sets the unit
// where it was found, or answers null.
//
// Names: a start unit and name units XML allows, at most one ":" with text
// on both sides, and a prefix declared by an enclosing or the same element
// ("xml" always is). Attributes: no name twice in one tag. Texts and values:
// only characters XML allows, "&" only as a reference to one of the five
// predefined entities (any name once the text has a document type
// declaration, whose entities are not read) or to a character XML allows; no
// "<" in a value, no "]]>" in a text.

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelmo {

class XMLWellFormedness {
public:
    // The text has a document type declaration: named references to entities
    // other than the five predefined are taken as declared there.
    void SetHasDocType() noexcept { m_bHasDocType = true; }

    const char* CheckName(const char16_t* name, uint32_t length, const char16_t*& at) const;
    const char* CheckContent(const char16_t* from, const char16_t* to, bool attribute, const char16_t*& at) const;

    // A start tag's name and attributes, then its end (selfClosing for "/>":
    // the element's scope closes at once). EndElement closes the innermost.
    void StartTag(const char16_t* name, uint32_t length);
    const char* AddAttribute(
        const char16_t* name, uint32_t length, const char16_t* value, uint32_t valueLength, const char16_t*& at);
    const char* EndStartTag(bool selfClosing, const char16_t*& at);
    void EndElement();

private:
    struct Name {
        const char16_t* text;
        uint32_t length;
        std::u16string_view View() const noexcept { return std::u16string_view(text, length); }
    };
    const char* CheckPrefix(const Name& name, bool attribute, const char16_t*& at) const;

    bool m_bHasDocType = false;
    Name m_tag {};
    std::vector<Name> m_attributes;
    // Prefixes declared by the open elements in order, where each element's
    // own begin, and how many open elements declare each prefix.
    std::vector<std::u16string_view> m_prefixes;
    std::vector<uint32_t> m_scopes;
    std::unordered_map<std::u16string_view, uint32_t> m_declared;
};

} // namespace kelmo
