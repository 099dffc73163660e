#pragma once

// The base of the XML tree's elements and attributes: a name that is either a
// slice of a document buffer (offset and length, borrowed: usable only while
// that buffer lives) or an edited string owned by the item. An edited name
// always wins over the slice.
//
// Tags and attributes are reference-counted. Clone is not virtual: XMLTag and
// XMLAttribute each give their own typed Clone; Match and WriteToStream are.

#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/Base/XML/XMLNodePool.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string_view>

namespace kelmo {

class BaseBinaryOutputStream;

class XMLItem : public Object {
public:
    KELMO_XML_POOLED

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

protected:
    XMLItem() = default;
    XMLItem(const char16_t* buffer, uint32_t offset, uint32_t length)
        : m_szName_(buffer),
          m_uiNameOffset(offset),
          m_uiNameLength(length)
    {
    }
    explicit XMLItem(const String* name);

    // A copy of a string: an immutable one is shared, as a copy of it could
    // not differ.
    static RefPtr<String> OwnedCopy(const String* text);

    const char16_t* m_szName_ = nullptr;
    uint32_t m_uiNameOffset = 0;
    uint32_t m_uiNameLength = 0;
    RefPtr<String> m_psNameOverride;
};

// The array a tag keeps its attributes or sub-tags in, in document order. It
// is handed out as a borrowed Array; only the tag changes it.
class XMLItemArray final : public Array {
public:
    KELMO_XML_POOLED
    static Ref<XMLItemArray> Create() { return adoptRef(new XMLItemArray()); }
    std::vector<RefPtr<Object>>& Storage() noexcept { return m_elements; }

private:
    XMLItemArray() = default;
};

// Exact equality of two optional texts where null counts as empty.
inline bool XMLTextEquals(std::u16string_view a, const String* b) noexcept
{
    return b ? a == b->View() : a.empty();
}

} // namespace kelmo
