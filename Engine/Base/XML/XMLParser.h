#pragma once

// The receivers of the XML reader's state machine (XMLHelper::ParseXMLEx)
// and its options. The machine scans a UTF-16 buffer that ends with one
// extra zero unit; a zero unit inside the text ends it the same way.
//
// Offsets and lengths are counts of code units into that buffer, passed by
// reference: each base registration zeroes what it was passed, so a
// subclass does its work and then calls the base.

#include "Engine/Base/XML/XMLArena.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kelmo {

class XMLAttribute;
class XMLDocument;
class XMLItem;
class XMLTag;

class XMLParserOptions final : public Object {
public:
    static Ref<XMLParserOptions> Create() { return adoptRef(new XMLParserOptions()); }

    // Whether white space at the start of element text stays in the text.
    bool m_bDefaultPreserveSpaces = false;
    // Also fail on what the lenient default accepts, so that only
    // well-formed XML with namespaces is read: a text that ends inside a tag,
    // comment, CDATA section, processing instruction or document type
    // declaration, or with elements still open; no root element, a second
    // top-level element, or text other than white space outside the root;
    // "<", ">" or "/" inside an attribute name; white space right after "<";
    // and what XMLWellFormedness checks (names, prefixes, repeated
    // attributes, references, characters). Off by default.
    bool m_bStrict = false;

    // After a failed parse: the offset in code units of the unit where the
    // failure was found, and a static text saying what failed.
    // For a failure in the bytes' encoding, the offset is in bytes. Line and
    // column (1-based, the column in the same units) say the same place.
    uint32_t m_uiErrorOffset = 0;
    uint32_t m_uiErrorLine = 0;
    uint32_t m_uiErrorColumn = 0;
    const char* m_pszError = nullptr;

private:
    XMLParserOptions() = default;
};

class XMLParser : public Object {
public:
    // The buffer the machine scans: length units followed by a zero unit.
    const char16_t* GetXML() const noexcept { return m_szXML; }
    uint32_t GetXMLLength() const noexcept { return m_uiXMLLength; }

    virtual bool RegisterTag(uint32_t& nameOffset, uint32_t& nameLength, bool& closing, bool& header);
    virtual XMLAttribute* RegisterAttribute(
        uint32_t& nameOffset, uint32_t& nameLength, uint32_t& valueOffset, uint32_t& valueLength, bool& header);
    virtual void RegisterEndOfTag(bool& closing, bool& header);
    virtual void RegisterCText(uint32_t& offset, uint32_t& length);
    // The content of a CDATA section: literal text. The base registers it
    // as text.
    virtual void RegisterCDataText(uint32_t& offset, uint32_t& length);
    // Whether a processing instruction here is the document's declaration
    // (registered as a header tag) rather than one to skip. The base keeps
    // every one.
    virtual bool AcceptsHeader() const { return true; }
    // Whether an element has been started (for the strict checks).
    virtual bool HasRootStarted() const { return false; }
    // Number of elements open.
    virtual size_t GetOpenTagCount() const { return 0; }

protected:
    XMLParser(const char16_t* buffer, uint32_t length) : m_szXML(buffer), m_uiXMLLength(length) { }

    const char16_t* m_szXML;
    uint32_t m_uiXMLLength;
};

// Builds the tree of an XMLDocument from the registrations.
class XMLDocumentParser final : public XMLParser {
public:
    // The document is borrowed; the caller keeps it alive for the parse.
    static Ref<XMLDocumentParser> Create(XMLDocument& document);
    // Elements still open (input that ended early, a failed parse) are
    // given the entries read for them, so the tree owns every node made;
    // entries that cannot be handed over (no memory for a list) are let go
    // once the build scope has ended.
    ~XMLDocumentParser() override;

    bool RegisterTag(uint32_t& nameOffset, uint32_t& nameLength, bool& closing, bool& header) override;
    XMLAttribute* RegisterAttribute(uint32_t& nameOffset, uint32_t& nameLength, uint32_t& valueOffset,
        uint32_t& valueLength, bool& header) override;
    void RegisterEndOfTag(bool& closing, bool& header) override;
    void RegisterCText(uint32_t& offset, uint32_t& length) override;
    void RegisterCDataText(uint32_t& offset, uint32_t& length) override;
    // Only the first processing instruction before the root element is the
    // declaration; later ones, and those inside elements, are skipped.
    bool AcceptsHeader() const override;
    bool HasRootStarted() const override { return m_bRootStarted; }
    size_t GetOpenTagCount() const override { return m_pTagStack.size(); }

private:
    explicit XMLDocumentParser(XMLDocument& document);

    // The current tag's attributes, and each open element's sub-tags, are
    // gathered here and handed over when the start tag or the element ends:
    // a list grown entry by entry in the arena would leave every smaller
    // list it outgrew behind.
    void TakeAttributes();
    void TakeSubTags(size_t depth);
    // The current tag's sub-tags read so far, handed over or not.
    uint32_t PendingSubTags() const noexcept;
    // The white space between the declaration and the root starting at
    // rootNameOffset, kept by the document.
    void KeepPrologSpace(uint32_t rootNameOffset);

    XMLDocument* m_pXMLDocument;
    // The tree's nodes are counted into the arena once, after the parse
    // (ended early by the destructor: no node may be let go before).
    std::optional<XMLArena::BuildScope> m_build;
    // The open elements, innermost last (held by the tree).
    std::vector<XMLTag*> m_pTagStack;
    // Sub-tags read per open element (by depth; the vectors are reused) and
    // attributes read for m_pAttributeTag, each holding a reference.
    std::vector<std::vector<XMLItem*>> m_subTags;
    std::vector<XMLItem*> m_attributes;
    XMLTag* m_pAttributeTag = nullptr;
    XMLTag* m_pCurrentTag = nullptr;
    bool m_bRootStarted = false;
    // The tag being ended is an end tag ("</x>"), not a "/>".
    bool m_bEndTag = false;
};

} // namespace kelmo
