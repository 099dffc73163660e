#pragma once

// Small helpers shared by the XML reader, tree and writer tests.

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Platform/Foundation/String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace kelmo::xmltest {

// Parses UTF-16 text through the string entry point.
inline RefPtr<XMLDocument> Parse(std::u16string_view text, bool preserve = false)
{
    Ref<String> s = String::Create(text);
    return XMLHelper::ParseXML(s.get(), false, preserve);
}

// Parses bytes copied into a heap block of exactly their size, so that a
// read one byte past them is caught by the address sanitizer.
inline RefPtr<XMLDocument> ParseBytes(std::string_view bytes, XMLParserOptions& options)
{
    std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
    if (!bytes.empty())
        std::memcpy(exact.get(), bytes.data(), bytes.size());
    return XMLHelper::ParseXMLData(exact.get(), bytes.size(), options);
}

inline RefPtr<XMLDocument> ParseStrict(std::string_view bytes)
{
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    options->m_bStrict = true;
    return ParseBytes(bytes, options);
}

template <typename T> std::string Write(T& item, int32_t mode = -1)
{
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(64);
    if (!item.WriteToStream(stream, mode))
        return "<write failed>";
    uint32_t count = 0;
    const uint8_t* bytes = stream->GetBytes(&count);
    return std::string(reinterpret_cast<const char*>(bytes), count);
}

template <typename T> std::string Write(Ref<T>& item, int32_t mode = -1)
{
    return Write(*item, mode);
}

inline std::u16string Str(const String& s)
{
    return std::u16string(s.View());
}

inline std::string UTF8(std::u16string_view text)
{
    return String::Create(text)->UTF8();
}

// Parses or records a failure and answers an empty document.
inline Ref<XMLDocument> MustParse(std::u16string_view text, bool preserve = false)
{
    RefPtr<XMLDocument> doc = Parse(text, preserve);
    if (!doc) {
        ADD_FAILURE() << "does not parse: " << UTF8(text);
        return XMLDocument::Create();
    }
    return doc.releaseNonNull();
}

} // namespace kelmo::xmltest
