/*
 * Builds, reads and edits UTF-16 text held in one std::u16string per object. Text enters as code
 * units, Latin-1 or UTF-8, with the UTF-8 conversions left to Unicode: the strict factory answers
 * null for ill-formed input, the lossy one substitutes. The mutable kind edits the inherited
 * buffer in place, and its range checks come before any change, so a refused edit leaves the text
 * as it was.
 */
#include "String.h"

#include "Unicode.h"

namespace kelmo {

Ref<String> String::Create()
{
    return adoptRef(new String());
}

Ref<String> String::Create(std::u16string_view text)
{
    return adoptRef(new String(std::u16string(text)));
}

Ref<String> String::Create(std::u16string&& text)
{
    return adoptRef(new String(std::move(text)));
}

Ref<String> String::CreateFromLatin1(std::string_view bytes)
{
    std::u16string text(bytes.size(), u'\0');
    // The cast through unsigned char stops sign extension: 0xE9 becomes U+00E9, where a signed
    // char would give U+FFE9.
    for (size_t i = 0; i < bytes.size(); ++i)
        text[i] = static_cast<unsigned char>(bytes[i]);
    return Create(std::move(text));
}

RefPtr<String> String::CreateFromUTF8(std::string_view bytes)
{
    std::u16string text;
    if (!Unicode::DecodeUTF8(bytes, text))
        return nullptr;
    return Create(std::move(text));
}

Ref<String> String::CreateFromUTF8Lossy(std::string_view bytes)
{
    return Create(Unicode::DecodeUTF8Lossy(bytes));
}

String* String::CreateConstant(std::u16string_view text)
{
    return new String(std::u16string(text), ImmortalTag {});
}

char16_t String::CharAt(uint32_t index) const
{
    if (index >= m_chars.size())
        EngineException::RaiseRange("string index out of range");
    return m_chars[index];
}

std::string String::UTF8() const
{
    return Unicode::EncodeUTF8(m_chars);
}

std::string String::FileSystemPath() const
{
    for (size_t i = 0; i < m_chars.size(); ++i) {
        char16_t u = m_chars[i];
        if (u == 0)
            return {};
        // A proper pair is stepped over whole, so a surrogate that reaches the later test is a
        // lone one.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < m_chars.size() && m_chars[i + 1] >= 0xDC00
            && m_chars[i + 1] <= 0xDFFF) {
            ++i;
            continue;
        }
        if (u >= 0xD800 && u <= 0xDFFF)
            return {};
    }
    return UTF8();
}

Ref<MutableString> String::MutableCopy() const
{
    return MutableString::Create(View());
}

Ref<MutableString> MutableString::Create(uint32_t capacity)
{
    Ref<MutableString> result = adoptRef(new MutableString());
    if (capacity)
        result->m_chars.reserve(capacity);
    return result;
}

Ref<MutableString> MutableString::Create(std::u16string_view text)
{
    return adoptRef(new MutableString(std::u16string(text)));
}

void MutableString::AppendLatin1(std::string_view bytes)
{
    m_chars.reserve(m_chars.size() + bytes.size());
    for (char c : bytes)
        m_chars.push_back(static_cast<unsigned char>(c));
}

void MutableString::AppendUTF8(std::string_view bytes)
{
    m_chars.append(Unicode::DecodeUTF8Lossy(bytes));
}

void MutableString::Insert(uint32_t index, std::u16string_view text)
{
    // An index equal to the length is allowed and appends.
    if (index > m_chars.size())
        EngineException::RaiseRange("insert index out of range");
    m_chars.insert(index, text);
}

void MutableString::DeleteRange(uint32_t start, uint32_t count)
{
    // Comparing count with what is left avoids a sum that could wrap: with length 10, start 4 and
    // count 4294967295, a 32-bit sum would be 3 and pass, while 10 - 4 = 6 refuses it.
    if (start > m_chars.size() || count > m_chars.size() - start)
        EngineException::RaiseRange("delete range out of range");
    m_chars.erase(start, count);
}

void MutableString::ReplaceRange(uint32_t start, uint32_t count, std::u16string_view text)
{
    if (start > m_chars.size() || count > m_chars.size() - start)
        EngineException::RaiseRange("replace range out of range");
    m_chars.replace(start, count, text);
}

void MutableString::SetCharAt(uint32_t index, char16_t unit)
{
    if (index >= m_chars.size())
        EngineException::RaiseRange("string index out of range");
    m_chars[index] = unit;
}

void MutableString::Truncate(uint32_t length)
{
    // A length at or past the end changes nothing; the text is never padded.
    if (length < m_chars.size())
        m_chars.resize(length);
}

} // namespace kelmo
