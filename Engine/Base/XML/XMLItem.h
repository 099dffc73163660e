#pragma once

// The base of the XML tree's elements and attributes: a name that is either a
// slice of a document buffer (offset and length, borrowed: usable only while
// that buffer lives) or an edited string owned by the item. An edited name
// always wins over the slice.
//
// Tags and attributes are reference-counted. Those the reader makes live in
// their document's arena (see XMLArena), which they keep alive, so their
// slices stay valid as long as they do; those made by the editing operations
// are heap blocks of their own. Clone is not virtual: XMLTag and XMLAttribute
// each give their own typed Clone; Match and WriteToStream are.

#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/Base/XML/XMLArena.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string_view>

namespace kelmo {

class BaseBinaryOutputStream;

class XMLItem : public Object {
public:
    // The name as a new string: the edited name (a new reference to it) or a
    // string made from the slice; empty when there is neither.
    Ref<String> GetName_() const;
    // The text before the first ":" of the name, or null without a ":".
    RefPtr<String> GetNamespace() const;

    // Sets the slice; an edited name, when there is one, still wins.
    void SetName(const char16_t* buffer, uint32_t length) { SetName(buffer, 0, length); }
    void SetName(const char16_t* buffer, uint32_t offset, uint32_t length);
    // The edited name becomes the string itself, shared (a mutable string
    // edited later changes the name); null clears it.
    void SetName(String* name);

    // Exact code-unit equality; a null string counts as empty.
    bool MatchName(const String* name) const;
    // Whether the name is prefix ":" local; with an empty prefix, whether it
    // is local.
    bool MatchFullName(const String* prefix, const String* local) const;
    // True when the name begins with prefix and ":" and is longer; the box
    // then receives the rest of the name as a new string.
    bool MatchNamespace(const String* prefix, ObjectRef& box) const;
    // The slice equals the given units (the reader's end-tag check).
    bool MatchNameEx(const char16_t* buffer, uint32_t offset, uint32_t length) const;
    // The names are equal (two empty names are equal).
    virtual bool Match(const XMLItem& item) const;

    // False in the base (see the XML writer).
    virtual bool WriteToStream(BaseBinaryOutputStream& stream, int32_t mode);
    bool WriteNameToStream(BaseBinaryOutputStream& stream) const;

    // The current name without copying: the edited name or the slice. Valid
    // while the item and its buffer live and the name is not changed.
    std::u16string_view NameView() const noexcept
    {
        if (m_psNameOverride)
            return m_psNameOverride->View();
        if (!m_szName_)
            return {};
        return std::u16string_view(m_szName_ + m_uiNameOffset, m_uiNameLength);
    }
    bool HasName() const noexcept { return m_psNameOverride || m_szName_; }

    // The arena the item lives in, or null for a heap item.
    XMLArena* GetArena() const noexcept { return m_bInArena ? XMLArena::Of(this) : nullptr; }

protected:
    XMLItem() = default;
    XMLItem(const char16_t* buffer, uint32_t offset, uint32_t length)
        : m_uiNameOffset(offset),
          m_szName_(buffer),
          m_uiNameLength(length)
    {
    }
    explicit XMLItem(const String* name);

    // A copy of a string: an immutable one is shared, as a copy of it could
    // not differ.
    static RefPtr<String> OwnedCopy(const String* text);

    // Memory for a tag or attribute: in the arena, or (null) on the heap.
    // Items are made only through the placement forms, so that each class's
    // destroying delete knows where its memory came from (m_bInArena).
    static void* AllocateItem(size_t size, XMLArena* arena);
    static void FreeItem(void* block, size_t size, bool inArena) noexcept;
    // The memory of an item whose constructor threw.
    static void ForgetItem(void* block, XMLArena* arena) noexcept;

    // The order fills the base's padding: a tag or attribute is made per
    // element and attribute, so its size is the tree's size.
    uint32_t m_uiNameOffset = 0;
    const char16_t* m_szName_ = nullptr;
    RefPtr<String> m_psNameOverride;
    uint32_t m_uiNameLength = 0;
    bool m_bInArena = false;
};

// Exact equality of two optional texts where null counts as empty.
inline bool XMLTextEquals(std::u16string_view a, const String* b) noexcept
{
    return b ? a == b->View() : a.empty();
}

} // namespace kelmo
