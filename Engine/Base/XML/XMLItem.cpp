/*
 * Builds, compares and frees the part that XML tags and attributes share: a name and a block of
 * memory. The name queries go mostly through NameView, which prefers the edited string to the
 * borrowed slice, so setting a slice changes nothing visible while an edited name is present.
 * Memory comes from an arena or the heap, and the same choice has to be repeated when the item is
 * freed or its constructor throws.
 */
#include "Engine/Base/XML/XMLItem.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define KELMO_XML_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#else
#define KELMO_XML_POISON(block, size) ((void)(block), (void)(size))
#endif

namespace kelmo {

XMLItem::XMLItem(const String* name) : m_psNameOverride(OwnedCopy(name)) { }

void* XMLItem::AllocateItem(size_t size, XMLArena* arena)
{
    return arena ? arena->AllocateNode(size) : ::operator new(size);
}

void XMLItem::FreeItem(void* block, size_t size, bool inArena) noexcept
{
    if (!inArena) {
        ::operator delete(block);
        return;
    }
    // Items keep their arena alive, so releasing this one may end the arena. The block is
    // therefore poisoned first and not touched afterwards.
    XMLArena* arena = XMLArena::Of(block);
    // The arena's memory is not reused, so a use of a freed item is still
    // caught under the address sanitizer.
    KELMO_XML_POISON(block, size);
    XMLArena::ReleaseNode(arena);
}

void XMLItem::ForgetItem(void* block, XMLArena* arena) noexcept
{
    if (arena)
        arena->ForgetNode();
    else
        ::operator delete(block);
}

RefPtr<String> XMLItem::OwnedCopy(const String* text)
{
    if (!text)
        return nullptr;
    // A mutable string is copied so that the caller's later edits do not reach the item.
    if (text->IsMutable())
        return text->Copy();
    return const_cast<String*>(text);
}

Ref<String> XMLItem::GetName_() const
{
    if (m_psNameOverride)
        return *m_psNameOverride;
    return String::Create(NameView());
}

RefPtr<String> XMLItem::GetNamespace() const
{
    std::u16string_view name = NameView();
    size_t colon = name.find(u':');
    if (colon == std::u16string_view::npos)
        return nullptr;
    return String::Create(name.substr(0, colon));
}

void XMLItem::SetName(const char16_t* buffer, uint32_t offset, uint32_t length)
{
    m_szName_ = buffer;
    m_uiNameOffset = offset;
    m_uiNameLength = length;
}

void XMLItem::SetName(String* name)
{
    if (name == m_psNameOverride.get())
        return;
    m_psNameOverride = name;
}

bool XMLItem::MatchName(const String* name) const
{
    return XMLTextEquals(NameView(), name);
}

bool XMLItem::MatchFullName(const String* prefix, const String* local) const
{
    if (!prefix || prefix->IsEmpty())
        return MatchName(local);
    std::u16string_view name = NameView();
    std::u16string_view p = prefix->View();
    std::u16string_view l = local ? local->View() : std::u16string_view();
    // The size test comes first and keeps name[p.size()] in range. Prefix "w" and local "p" need 1
    // + 1 + 1 = 3 units, with the colon at index 1.
    return name.size() == p.size() + 1 + l.size() && name.substr(0, p.size()) == p && name[p.size()] == u':'
        && name.substr(p.size() + 1) == l;
}

bool XMLItem::MatchNamespace(const String* prefix, ObjectRef& box) const
{
    std::u16string_view name = NameView();
    std::u16string_view p = prefix ? prefix->View() : std::u16string_view();
    // The name "w:" passes for prefix "w" (2 > 1), and the box then receives an empty string.
    if (name.size() <= p.size() || name.substr(0, p.size()) != p || name[p.size()] != u':')
        return false;
    box.SetRef(String::Create(name.substr(p.size() + 1)));
    return true;
}

bool XMLItem::MatchNameEx(const char16_t* buffer, uint32_t offset, uint32_t length) const
{
    // Reads the slice directly rather than through NameView, so an edited name has no effect here.
    std::u16string_view slice
        = m_szName_ ? std::u16string_view(m_szName_ + m_uiNameOffset, m_uiNameLength) : std::u16string_view();
    return slice == std::u16string_view(buffer + offset, length);
}

bool XMLItem::Match(const XMLItem& item) const
{
    return NameView() == item.NameView();
}

bool XMLItem::WriteToStream(BaseBinaryOutputStream&, int32_t)
{
    return false;
}

} // namespace kelmo
