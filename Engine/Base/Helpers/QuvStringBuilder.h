#pragma once

// A growing string. The builder owns one mutable string and edits it in
// place; GetString hands out that very string, so later edits through the
// builder change what the caller holds.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string_view>

namespace kelmo {

class QuvStringBuilder final : public Object {
public:
    static Ref<QuvStringBuilder> Create(uint32_t capacity = 0) { return adoptRef(new QuvStringBuilder(capacity)); }

    // A null string appends nothing.
    void Append(const String* text);
    void AppendLiteral(const String* constant) { Append(constant); }
    void AppendLiteral(std::u16string_view constant) { m_string->Append(constant); }
    void AppendChar(char16_t unit) { m_string->AppendChar(unit); }

    void Prepend(const String* text);
    void PrependLiteral(const String* constant) { Prepend(constant); }
    void PrependLiteral(std::u16string_view constant) { m_string->Insert(0, constant); }
    void PrependChar(char16_t unit) { m_string->Insert(0, std::u16string_view(&unit, 1)); }

    // Inserts at a code-unit index; an index past the end raises kRangeError.
    void Insert(const String* text, uint32_t index);
    void InsertLiteral(const String* constant, uint32_t index) { Insert(constant, index); }
    void InsertLiteral(std::u16string_view constant, uint32_t index) { m_string->Insert(index, constant); }

    uint32_t GetLength() const noexcept { return m_string->Length(); }

    // The builder's own string, borrowed (retain false).
    MutableString* GetString() const noexcept { return m_string.get(); }
    // The builder's own string with a reference for the caller (retain
    // true: the usual last step before the builder goes). Either flag
    // answers the same string; the caller's reference goes with the Ref.
    Ref<MutableString> GetString(bool retain) const
    {
        (void)retain;
        return m_string;
    }

private:
    explicit QuvStringBuilder(uint32_t capacity) : m_string(MutableString::Create(capacity)) { }

    Ref<MutableString> m_string;
};

} // namespace kelmo
