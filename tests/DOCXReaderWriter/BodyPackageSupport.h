#pragma once

// Shared by the tests that edit a document read from a small package: a
// package whose main part holds the given body XML, the main part's text
// of a saved package, and how often a text occurs in it.

#include "ZipEntriesSupport.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Zip/ZipFile.h"
#include "Engine/Base/Zip/ZipHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace kelmo::bodypackage {

// A package whose main part is the given document XML.
inline Ref<Data> DocumentPackage(const std::string& document)
{
    const std::pair<const char*, std::string> entries[] = {
        { "[Content_Types].xml",
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/word/document.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
            "</Types>" },
        { "_rels/.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
            "Target=\"word/document.xml\"/></Relationships>" },
        { "word/document.xml", document },
    };
    return testzip::ZipOf(entries);
}

inline Ref<Data> BodyPackage(const std::string& body)
{
    return DocumentPackage("<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                           "<w:body>"
        + body + "</w:body></w:document>");
}

// The saved package's main part as text; empty when it has none.
inline std::string MainPart(const Data& package)
{
    RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(Ref<Data>(const_cast<Data&>(package)));
    ZippedFile* entry = zip ? zip->FindZippedFile(String::Create(u"word/document.xml").get()) : nullptr;
    RefPtr<Data> bytes = entry ? ZipHelper::Decompress(entry) : nullptr;
    return bytes ? std::string(reinterpret_cast<const char*>(bytes->Bytes()), bytes->Length()) : std::string();
}

// Occurrences that do not overlap.
inline size_t Count(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

} // namespace kelmo::bodypackage
