/*
 * Builds documents around a UTF-16 buffer that ends in an extra zero. The Create functions with
 * text obtain or adopt the buffer, write that zero and call a constructor, which hands the buffer
 * to a new arena and then makes the header and root tags in it. The arena member must be
 * initialised first, because both tags are made from it. Without a buffer there is no arena.
 */
#include "Engine/Base/XML/XMLDocument.h"

#include "Platform/Foundation/Exception.h"

#include <cstdlib>
#include <cstring>

namespace kelmo {

XMLDocument::ArenaHold::ArenaHold(char16_t* buffer, uint32_t length)
{
    if (!buffer)
        return;
    try {
        arena = XMLArena::Create();
    } catch (...) {
        // The arena does not own the buffer yet, so it is freed here before the failure is passed
        // on.
        std::free(buffer);
        throw;
    }
    arena->AdoptBlock(buffer, (static_cast<size_t>(length) + 1) * sizeof(char16_t));
}

XMLDocument::ArenaHold::ArenaHold(ByteBlock&& block)
{
    if (!block.Bytes())
        return;
    arena = XMLArena::Create();
    try {
        arena->AdoptBlock(std::move(block));
    } catch (...) {
        // A constructor that throws gets no destructor call, so the arena's count is given up by
        // hand.
        arena->Release();
        arena = nullptr;
        throw;
    }
}

XMLDocument::ArenaHold::~ArenaHold()
{
    if (arena)
        arena->Release();
}

XMLDocument::XMLDocument(char16_t* buffer, uint32_t length)
    : m_arena(buffer, length),
      m_szXML(buffer),
      m_uiXMLLength(length),
      m_psVersion(*KSTR("1.0")),
      m_psEncoding(*KSTR("UTF-8")),
      m_pHeaderTag(XMLTag::CreateIn(m_arena.arena, static_cast<const String*>(nullptr), false, true)),
      m_pRootTag(XMLTag::CreateIn(m_arena.arena, static_cast<const String*>(nullptr), false, false))
{
}

XMLDocument::XMLDocument(ByteBlock&& block, char16_t* text, uint32_t length)
    : m_arena(std::move(block)),
      m_szXML(text),
      m_uiXMLLength(length),
      m_psVersion(*KSTR("1.0")),
      m_psEncoding(*KSTR("UTF-8")),
      m_pHeaderTag(XMLTag::CreateIn(m_arena.arena, static_cast<const String*>(nullptr), false, true)),
      m_pRootTag(XMLTag::CreateIn(m_arena.arena, static_cast<const String*>(nullptr), false, false))
{
}

XMLDocument::~XMLDocument() = default;

Ref<XMLDocument> XMLDocument::Create()
{
    return adoptRef(new XMLDocument(nullptr, 0));
}

Ref<XMLDocument> XMLDocument::Create(const String* text)
{
    return Create(text ? text->View() : std::u16string_view());
}

Ref<XMLDocument> XMLDocument::Create(std::u16string_view text)
{
    if (text.size() >= UINT32_MAX)
        EngineException::RaiseOutOfMemory();
    auto* buffer = static_cast<char16_t*>(std::malloc((text.size() + 1) * sizeof(char16_t)));
    if (!buffer)
        EngineException::RaiseOutOfMemory();
    if (!text.empty())
        std::memcpy(buffer, text.data(), text.size() * sizeof(char16_t));
    buffer[text.size()] = 0;
    return adoptRef(new XMLDocument(buffer, static_cast<uint32_t>(text.size())));
}

Ref<XMLDocument> XMLDocument::CreateAdopting(ByteBlock&& block, uint32_t length)
{
    // Dividing the block's size avoids an overflow that multiplying the length could cause. For 10
    // units a block of 20 bytes is refused (20 / 2 is not above 10) and one of 22 is taken.
    if (length == UINT32_MAX || block.Length() / sizeof(char16_t) <= length)
        EngineException::RaiseOutOfMemory();
    // The units stay where they are when the block moves to the arena.
    auto* text = reinterpret_cast<char16_t*>(block.Bytes());
    text[length] = 0;
    return adoptRef(new XMLDocument(std::move(block), text, length));
}

Ref<XMLDocument> XMLDocument::CreateAdopting(char16_t* buffer, uint32_t length)
{
    if (length == UINT32_MAX) {
        std::free(buffer);
        EngineException::RaiseOutOfMemory();
    }
    auto* grown = static_cast<char16_t*>(std::realloc(buffer, (static_cast<size_t>(length) + 1) * sizeof(char16_t)));
    if (!grown) {
        // A failed realloc leaves the old block allocated, and this function owns it by now.
        std::free(buffer);
        EngineException::RaiseOutOfMemory();
    }
    grown[length] = 0;
    return adoptRef(new XMLDocument(grown, length));
}

void XMLDocument::ReplaceRootTag(Ref<XMLTag>&& tag)
{
    // Handing in the root already held changes nothing, and the caller's reference stays with the
    // caller.
    if (tag.get() == m_pRootTag.get())
        return;
    m_pRootTag = std::move(tag);
}

} // namespace kelmo
