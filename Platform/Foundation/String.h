#pragma once

// Strings of UTF-16 code units, as the engine counts text. A null string is a
// null pointer and is never confused with an empty one. String content never
// changes after creation; MutableString is the editable kind and is-a String,
// so a builder can hand out its own mutable string.

#include "Exception.h"
#include "Object.h"

#include <string>
#include <string_view>

namespace kelmo {

class MutableString;

class String : public Object {
public:
    static Ref<String> Create();
    static Ref<String> Create(std::u16string_view text);
    static Ref<String> Create(std::u16string&& text);
    static Ref<String> Create(const char16_t* text) { return Create(std::u16string_view(text)); }
    // Each byte becomes one code unit (ASCII and Latin-1 text).
    static Ref<String> CreateFromLatin1(std::string_view bytes);
    // Null when the bytes are not well-formed UTF-8.
    static RefPtr<String> CreateFromUTF8(std::string_view bytes);
    // Ill-formed bytes become U+FFFD.
    static Ref<String> CreateFromUTF8Lossy(std::string_view bytes);
    // An immortal string for constants (see KSTR); never freed.
    static String* CreateConstant(std::u16string_view text);

    uint32_t Length() const noexcept { return static_cast<uint32_t>(m_chars.size()); }
    bool IsEmpty() const noexcept { return m_chars.empty(); }
    // Raises EngineException (kRangeError) for an index outside the string.
    char16_t CharAt(uint32_t index) const;
    std::u16string_view View() const noexcept { return m_chars; }
    const std::u16string& Str() const noexcept { return m_chars; }
    const char16_t* Characters() const noexcept { return m_chars.data(); }
    // UTF-8 for the edges (files, logs, the command line); lone surrogates
    // become U+FFFD.
    std::string UTF8() const;
    // The UTF-8 path a file-system call should see, or "" when the string
    // cannot name a file faithfully: a zero unit would cut the path short and
    // a lone surrogate has no UTF-8 form, so either would name another file.
    std::string FileSystemPath() const;

    // Exact code-unit equality.
    bool Equals(const String& other) const noexcept { return m_chars == other.m_chars; }
    bool Equals(std::u16string_view other) const noexcept { return m_chars == other; }

    virtual bool IsMutable() const noexcept { return false; }

    Ref<String> Copy() const { return Create(View()); }
    Ref<MutableString> MutableCopy() const;

protected:
    String() = default;
    explicit String(std::u16string text) : m_chars(std::move(text)) { }
    String(std::u16string text, ImmortalTag tag) : Object(tag), m_chars(std::move(text)) { }

    std::u16string m_chars;
};

class MutableString final : public String {
public:
    static Ref<MutableString> Create(uint32_t capacity = 0);
    static Ref<MutableString> Create(std::u16string_view text);
    static Ref<MutableString> Create(const char16_t* text) { return Create(std::u16string_view(text)); }

    bool IsMutable() const noexcept override { return true; }

    void SetString(std::u16string_view text) { m_chars.assign(text); }
    void Append(std::u16string_view text) { m_chars.append(text); }
    void Append(const String& text) { m_chars.append(text.View()); }
    void AppendChar(char16_t unit) { m_chars.push_back(unit); }
    void AppendLatin1(std::string_view bytes);
    void AppendUTF8(std::string_view bytes);
    // Index and range arguments are checked; a breach raises kRangeError.
    void Insert(uint32_t index, std::u16string_view text);
    void DeleteRange(uint32_t start, uint32_t count);
    void ReplaceRange(uint32_t start, uint32_t count, std::u16string_view text);
    void SetCharAt(uint32_t index, char16_t unit);
    void Truncate(uint32_t length);
    void Reserve(uint32_t capacity) { m_chars.reserve(capacity); }
    std::u16string& Storage() noexcept { return m_chars; }

private:
    MutableString() = default;
    explicit MutableString(std::u16string text) : String(std::move(text)) { }
};

} // namespace kelmo

// A constant String* for a literal, created once per use site and never freed:
// the form the engine's Literal operations take.
#define KSTR(literal)                                                                                                  \
    ([]() -> ::kelmo::String* {                                                                                        \
        static ::kelmo::String* const s_constant = ::kelmo::String::CreateConstant(u"" literal);                       \
        return s_constant;                                                                                             \
    }())
