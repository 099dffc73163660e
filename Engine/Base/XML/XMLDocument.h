#pragma once

// An XML document: the UTF-16 buffer that every parsed name, value and text
// is a slice of, a header tag (the declaration) and a root tag. The buffer
// and the tags the reader makes live in the document's arena (XMLArena),
// which stays alive while the document or any of those tags does: a tag
// that outlives the document (a removed or cloned sub-tree, one given to
// another document) keeps its slices valid.
//
// The buffer is a std::malloc block with one extra zero unit after its
// length, so the reader's scan loops stop on it without an end check.

#include "Engine/Base/XML/XMLTag.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string>

namespace kelmo {

class BaseBinaryOutputStream;

class XMLDocument final : public Object {
public:
    // No buffer; version "1.0", encoding "UTF-8"; unnamed header and root tags.
    static Ref<XMLDocument> Create();
    // The same, with a new buffer holding a copy of the text's code units.
    static Ref<XMLDocument> Create(const String* text);
    static Ref<XMLDocument> Create(std::u16string_view text);
    // The same, adopting a std::malloc block of length units; it is freed
    // when the document is destroyed. Raises "Out of memory" (after freeing
    // the block) when it cannot be given its end zero.
    static Ref<XMLDocument> CreateAdopting(char16_t* buffer, uint32_t length);
    // The same adopting a block that holds length units and room for one
    // more (the end zero, written here).
    static Ref<XMLDocument> CreateAdopting(ByteBlock&& block, uint32_t length);
    ~XMLDocument() override;

    XMLTag* GetHeaderTag() const noexcept { return m_pHeaderTag.get(); }
    XMLTag* GetRootTag() const noexcept { return m_pRootTag.get(); }
    // Releases the old root and takes over the caller's reference.
    void ReplaceRootTag(Ref<XMLTag>&& tag);
    // The root tags match.
    bool Match(const XMLDocument& document) const { return m_pRootTag->Match(*document.m_pRootTag); }

    // Sets the declaration's "encoding" to UTF-8, then writes it and the
    // root; false at the first failed write.
    bool WriteToStream(BaseBinaryOutputStream& stream, int32_t mode);

    // The white space the source had between its declaration and its root
    // (written back there; empty when there was none or no declaration).
    const std::u16string& GetPrologSpace() const noexcept { return m_prologSpace; }
    void SetPrologSpace(std::u16string space) { m_prologSpace = std::move(space); }
    // At most this much of it is kept.
    static constexpr size_t kMaxPrologSpace = 16;

    const char16_t* GetXML() const noexcept { return m_szXML; }
    uint32_t GetXMLLength() const noexcept { return m_uiXMLLength; }
    String* GetVersion() const noexcept { return m_psVersion.get(); }
    String* GetEncoding() const noexcept { return m_psEncoding.get(); }
    // The arena of the buffer and the parsed tree; null without a buffer.
    XMLArena* GetArena() const noexcept { return m_arena.arena; }

private:
    XMLDocument(char16_t* buffer, uint32_t length);
    XMLDocument(ByteBlock&& block, char16_t* text, uint32_t length);

    // The document's hold on its arena, given up after the tags (declared
    // first, destroyed last). Takes the buffer; frees it on failure.
    struct ArenaHold {
        ArenaHold(char16_t* buffer, uint32_t length);
        explicit ArenaHold(ByteBlock&& block);
        ~ArenaHold();
        ArenaHold(const ArenaHold&) = delete;
        ArenaHold& operator=(const ArenaHold&) = delete;
        XMLArena* arena = nullptr;
    };

    ArenaHold m_arena;
    char16_t* m_szXML;
    uint32_t m_uiXMLLength;
    Ref<String> m_psVersion;
    Ref<String> m_psEncoding;
    Ref<XMLTag> m_pHeaderTag;
    Ref<XMLTag> m_pRootTag;
    std::u16string m_prologSpace;
};

} // namespace kelmo
