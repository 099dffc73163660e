/*
 * Builds small XLSX packages in memory, reads them into documents, and unpacks saved ones for
 * comparison. A test usually takes the entries from MakeWorkbookEntries, may change or add some,
 * and passes them through MakeZip to ReadPackage; EntriesOf goes the other way for saved bytes.
 * The corpus helpers work on real files under a shared directory instead, and report its absence
 * so that a test can skip. Nothing is kept between calls.
 */
#pragma once

// Hand-made SpreadsheetML packages for the XLSX tests: a workbook of named
// sheets, each a worksheet part body, with an optional shared-strings part
// and calculation chain; and reading packages back by entry.

#include "ZipEntriesSupport.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/XLSX/XLSXDocument.h"
#include "Platform/Foundation/Data.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kelmo::xlsxtest {

using Entries = std::vector<std::pair<std::string, std::string>>;

inline Ref<String> S(const std::string& text)
{
    return String::CreateFromUTF8Lossy(text);
}

inline Ref<Data> MakeZip(const Entries& entries)
{
    return testzip::ZipOf(entries);
}

// Every entry's uncompressed bytes by name.
inline std::map<std::string, std::string> EntriesOf(const Data& data)
{
    std::map<std::string, std::string> entries;
    // Ref<Data> takes a non-const object, hence the cast on data that is only read here.
    RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(Ref<Data>(const_cast<Data&>(data)));
    // Data that does not open as a zip gives a null file and so an empty map.
    for (uint32_t i = 0; zip && i < zip->GetCount(); ++i) {
        ZippedFile* entry = zip->GetZippedFileAt(i);
        RefPtr<Data> bytes = ZipHelper::ExtractZippedFile(entry);
        // An entry that cannot be extracted maps to an empty string, the same as an entry of no
        // bytes. Of two entries with one name the later wins.
        entries[entry->GetFilePath()->UTF8()]
            = bytes ? std::string(reinterpret_cast<const char*>(bytes->Bytes()), bytes->Length()) : std::string();
    }
    return entries;
}

// One sheet for MakeWorkbookEntries. Tests fill it as { name, body }, leaving the other members at
// their defaults. The texts go into the XML as given, so the caller has to escape markup
// characters in them.
struct SheetSpec {
    std::string name;
    // What goes inside the "worksheet" root.
    std::string body;
    // Appended straight after the quote that closes r:id, so a value has to begin with a space.
    std::string extraSheetAttributes = "";
    // "sheetId" (empty: the sheet's position from 1).
    std::string sheetId = "";
};

constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Serves both as the namespace of the r: prefix and as the stem of relationship types, for example
// kRel + "/worksheet".
constexpr const char* kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A package of the sheets; sharedStrings and calcChain are bodies of their
// roots (empty: no such part). workbookExtra goes after "sheets".
inline Entries MakeWorkbookEntries(const std::vector<SheetSpec>& sheets, const std::string& sharedStrings = "",
    const std::string& calcChain = "", const std::string& workbookExtra = "", const std::string& beforeSheets = "")
{
    std::string types
        = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
          R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
          R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
          R"(<Default Extension="xml" ContentType="application/xml"/>)"
          R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)";
    std::string rels = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                       R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    // beforeSheets goes between the root's start tag and "sheets", the place for elements such as
    // bookViews.
    std::string workbook = std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><workbook xmlns=")")
        + kMain + "\" xmlns:r=\"" + kRel + "\">" + beforeSheets + "<sheets>";
    Entries entries;
    for (size_t i = 0; i < sheets.size(); ++i) {
        // One number ties the sheet's part, relationship and content type together: the first
        // sheet is sheet1.xml with rId1.
        std::string n = std::to_string(i + 1);
        types += "<Override PartName=\"/xl/worksheets/sheet" + n
            + ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + kRel + "/worksheet\" Target=\"worksheets/sheet" + n
            + ".xml\"/>";
        std::string id = sheets[i].sheetId.empty() ? n : sheets[i].sheetId;
        workbook += "<sheet name=\"" + sheets[i].name + "\" sheetId=\"" + id + "\" r:id=\"rId" + n + "\""
            + sheets[i].extraSheetAttributes + "/>";
        entries.push_back({ "xl/worksheets/sheet" + n + ".xml",
            std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><worksheet xmlns=")") + kMain
                + "\" xmlns:r=\"" + kRel + "\">" + sheets[i].body + "</worksheet>" });
    }
    if (!sharedStrings.empty()) {
        types
            += R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)";
        // The fixed ids 100 and 101 stay apart from the sheets' ids as long as a workbook has
        // fewer than 100 sheets.
        rels += std::string("<Relationship Id=\"rId100\" Type=\"") + kRel
            + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        entries.push_back({ "xl/sharedStrings.xml",
            std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><sst xmlns=")") + kMain + "\">"
                + sharedStrings + "</sst>" });
    }
    if (!calcChain.empty()) {
        types
            += R"(<Override PartName="/xl/calcChain.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/>)";
        rels += std::string("<Relationship Id=\"rId101\" Type=\"") + kRel + "/calcChain\" Target=\"calcChain.xml\"/>";
        entries.push_back({ "xl/calcChain.xml",
            std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><calcChain xmlns=")") + kMain + "\">"
                + calcChain + "</calcChain>" });
    }
    // The roots are closed last, as the sheets and both optional parts add to them above.
    types += "</Types>";
    rels += "</Relationships>";
    workbook += "</sheets>" + workbookExtra + "</workbook>";
    // The content types and the root relationship, which leads a reader to xl/workbook.xml, come
    // first; the sheet and optional parts collected above follow.
    Entries all = { { "[Content_Types].xml", types },
        { "_rels/.rels",
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)" },
        { "xl/workbook.xml", workbook }, { "xl/_rels/workbook.xml.rels", rels } };
    all.insert(all.end(), entries.begin(), entries.end());
    return all;
}

// A package that does not read is recorded as a test failure with its reason, but the document is
// still returned and the test goes on with it.
inline Ref<XLSXDocument> ReadPackage(const Data& data)
{
    Ref<XLSXDocument> package = XLSXDocument::Create();
    bool read = package->ReadFromData(Ref<Data>(const_cast<Data&>(data)));
    EXPECT_TRUE(read) << (package->GetReadFailure() ? package->GetReadFailure() : "");
    return package;
}

// The environment variable overrides the directory set at build time; an empty variable counts as
// unset.
inline std::string SharedDir()
{
    const char* dir = std::getenv("KELMO_SHARED_DIR");
    return dir && *dir ? dir : KELMO_SHARED_DIR;
}

// Null stands for every failure: no shared directory, a file that does not open, or a read that
// falls short.
inline RefPtr<Data> ReadCorpusFile(const std::string& relative)
{
    if (SharedDir().empty())
        return nullptr;
    // Opened at its end, so that the position gives the file's size.
    std::ifstream in(SharedDir() + "/corpus/" + relative, std::ios::binary | std::ios::ate);
    if (!in)
        return nullptr;
    // One read of the whole file: byte by byte, the unoptimised tests spend
    // seconds over the corpus.
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, which must be caught before the size is cast to an unsigned type.
    // The seek returns to the start for the read.
    if (size < 0 || !in.seekg(0))
        return nullptr;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return nullptr;
    return Data::Create(std::move(bytes));
}

// Every corpus workbook that reads, with its name.
// False when there is no corpus.
template <typename Visit> bool ForEachCorpusWorkbook(Visit visit)
{
    const std::string corpus = SharedDir() + "/corpus";
    std::ifstream manifest(corpus + "/MANIFEST.tsv");
    // Checked before any visit, so false means that visit was not called.
    if (SharedDir().empty() || !manifest)
        return false;
    std::string line;
    // Drops the manifest's first line, which is not treated as an entry.
    std::getline(manifest, line);
    while (std::getline(manifest, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        // The first field is the path under the corpus and the second the file type. Blank or
        // short lines have fewer than two fields and are passed over.
        if (fields.size() < 2 || (fields[1] != "xlsx" && fields[1] != "XLSX"))
            continue;
        RefPtr<Data> bytes = ReadCorpusFile(fields[0]);
        if (!bytes)
            continue;
        Ref<XLSXDocument> package = XLSXDocument::Create();
        // Files that do not read are skipped without a failure, so a true result does not show
        // that anything was visited; a caller that needs that has to count.
        if (!package->ReadFromData(Ref<Data>(*bytes)) || !package->GetXLSXWorkbook())
            continue;
        // The document is made anew for each file and the loop drops its reference after the call,
        // so a visitor should not keep the bare reference.
        visit(fields[0], *bytes, *package);
    }
    return true;
}

// Gives null a text of its own, so that a comparison can tell it from an empty string.
inline std::string Text(const String* text)
{
    return text ? text->UTF8() : std::string("<null>");
}

} // namespace kelmo::xlsxtest
