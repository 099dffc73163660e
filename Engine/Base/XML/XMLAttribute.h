#pragma once

// An attribute of the XML tree. Its value is either a slice of the document
// buffer that includes the quotes that delimited it in the text, or an edited
// value held exactly as it will be written (normally already wrapped in
// double quotes and escaped as asked when it was set). An edited value wins.

#include "Engine/Base/XML/XMLItem.h"

#include <new>

namespace kelmo {

class XMLAttribute final : public XMLItem {
public:
    // Name and value slices (offsets 0 in the first form).
    static Ref<XMLAttribute> Create(
        const char16_t* nameBuffer, uint32_t nameLength, const char16_t* valueBuffer, uint32_t valueLength);
    static Ref<XMLAttribute> Create(const char16_t* nameBuffer, uint32_t nameOffset, uint32_t nameLength,
        const char16_t* valueBuffer, uint32_t valueOffset, uint32_t valueLength);
    // A name slice and an edited value (shared); the flag has no effect.
    static Ref<XMLAttribute> Create(
        const char16_t* nameBuffer, uint32_t nameOffset, uint32_t nameLength, String* value, bool flag);
    // A copy of the name as the edited name; the value shared as the edited value.
    static Ref<XMLAttribute> Create(const String* name, String* value);

    // Set the value slice; an edited value, when there is one, still wins.
    void SetValue(const char16_t* buffer, uint32_t length) { SetValueEx(buffer, 0, length); }
    void SetValueEx(const char16_t* buffer, uint32_t offset, uint32_t length);
    // Clears the slice and stores the edited value made from value by the
    // escape and quote flags (see XMLTag::AddAttributeEx_).
    void SetValue_(String* value, bool escape, bool quote);

    // The parsed value slice as a new string, quotes included, decoded when
    // asked; empty when the value was edited.
    Ref<String> GetValue_(bool decode) const;
    // The current value without its quotes, decoded when asked.
    Ref<String> GetUnquotedValue(bool decode) const;
    int32_t GetIntValue() const;
    double GetRealValue() const;
    // Whether the value (unquoted, references decoded) equals the string;
    // an empty value equals only an empty or null string.
    bool MatchValue(const String* value) const;
    bool MatchValueLiteral(const String* value) const { return MatchValue(value); }

    // The names match and the unquoted, decoded values are equal.
    bool Match(const XMLAttribute& attribute) const;
    using XMLItem::Match;
    // A new attribute with the same name and value, each in the form it has.
    Ref<XMLAttribute> Clone() const;

    bool WriteToStream(BaseBinaryOutputStream& stream, int32_t mode) override;

    // Attributes live in their document's arena or on the heap (see XMLItem).
    static void* operator new(size_t size, XMLArena* arena) { return AllocateItem(size, arena); }
    static void operator delete(void* block, XMLArena* arena) noexcept;
    static void operator delete(XMLAttribute* attribute, std::destroying_delete_t) noexcept;

    // The current value as stored (edited value or slice), without copying.
    std::u16string_view ValueView() const noexcept
    {
        if (m_psValueOverride)
            return m_psValueOverride->View();
        if (!m_szValue_)
            return {};
        return std::u16string_view(m_szValue_ + m_uiValueOffset, m_uiValueLength);
    }
    bool HasEditedValue() const noexcept { return m_psValueOverride != nullptr; }
    String* GetValueOverride() const noexcept { return m_psValueOverride.get(); }

    // The edited value made from a string by the escape and quote flags;
    // null when neither quoting nor a value gives one.
    static RefPtr<String> MakeValue(String* value, bool escape, bool quote);
    // Unquoting as GetUnquotedValue does it, on a view.
    static std::u16string_view Unquote(std::u16string_view value) noexcept;

private:
    XMLAttribute() = default;
    // Name and value slices, made in the arena (null: on the heap).
    static Ref<XMLAttribute> CreateIn(XMLArena* arena, const char16_t* nameBuffer, uint32_t nameOffset,
        uint32_t nameLength, const char16_t* valueBuffer, uint32_t valueOffset, uint32_t valueLength);
    static Ref<XMLAttribute> CreateHeap() { return CreateIn(nullptr, nullptr, 0, 0, nullptr, 0, 0); }

    const char16_t* m_szValue_ = nullptr;
    uint32_t m_uiValueOffset = 0;
    uint32_t m_uiValueLength = 0;
    RefPtr<String> m_psValueOverride;

    friend class XMLTag;
    friend class XMLDocumentParser;
};

} // namespace kelmo
