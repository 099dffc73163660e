// Packages built to mislead the DOCX package: parts found only one way,
// relationship targets that leave the package, prefixes bound twice or
// never, deep nesting. Each opens soundly or fails cleanly.

#include "ZipEntriesSupport.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"

#include "DOCX/DOCXTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace kelmo;

namespace {

// Ends in a slash, so that Rel can append a short type such as "numbering".
constexpr const char* kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
using Entries = std::vector<std::pair<std::string, std::string>>;

Ref<Data> Zip(const Entries& entries)
{
    return testzip::ZipOf(entries);
}

// The defaults make a part without an override plain application/xml. Its content type then does
// not mark it as the main document, which is what separates the first two rows of the table below.
std::string Types(const std::string& overrides)
{
    return "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        + overrides + "</Types>";
}

// Part names in overrides start with a slash, while the zip entry for the same part has none:
// "/doc/main.xml" here, "doc/main.xml" as the entry.
std::string Override(const std::string& name, const std::string& kind)
{
    return "<Override PartName=\"" + name + "\" ContentType=\"application/vnd.openxmlformats-officedocument."
        + "wordprocessingml." + kind + "+xml\"/>";
}

std::string Rels(const std::string& body)
{
    return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + body
        + "</Relationships>";
}

// The target is written as given, so a case can pass a relative path, an absolute one or one that
// climbs out of the package.
std::string Rel(const std::string& id, const std::string& type, const std::string& target, bool external = false)
{
    return "<Relationship Id=\"" + id + "\" Type=\"" + kRel + type + "\" Target=\"" + target + "\""
        + (external ? " TargetMode=\"External\"" : "") + "/>";
}

std::string Document()
{
    return "<w:document xmlns:w=\"" + std::string(kW) + "\"><w:body><w:p/></w:body></w:document>";
}

std::string Numbering(const std::string& ids)
{
    return "<w:numbering xmlns:w=\"" + std::string(kW) + "\">" + ids + "</w:numbering>";
}

} // namespace

// Each row opens a package, checks which main and numbering parts were found, makes a footnotes
// part, and then saves and reopens to see that both findings survive.
TEST(DOCXHostile, PartsAreFoundThroughTheirSourcesRelationships)
{
    struct Case {
        const char* what;
        Entries entries;
        const char* main; // null: the open fails
        // Whether a numbering part is found through the main part's relationships; a numbering.xml
        // lying elsewhere in the zip does not count.
        bool numbering;
    };
    // Its highest abstract list number is 3, so the next free one, checked below, is 4.
    const std::string numbering = Numbering("<w:abstractNum w:abstractNumId=\"3\"/>");
    const Case cases[] = {
        { "main only through the content types",
            { { "[Content_Types].xml", Types(Override("/doc/main.xml", "document.main")) }, { "_rels/.rels", Rels("") },
                { "doc/main.xml", Document() } },
            "doc/main.xml", false },
        { "main by its usual name",
            { { "[Content_Types].xml", Types("") }, { "_rels/.rels", Rels("") }, { "word/document.xml", Document() } },
            "word/document.xml", false },
        { "no main part", { { "[Content_Types].xml", Types("") }, { "_rels/.rels", Rels("") } }, nullptr, false },
        { "no content types", { { "_rels/.rels", Rels("") }, { "word/document.xml", Document() } }, nullptr, false },
        { "numbering beside a main part of another name",
            { { "[Content_Types].xml", Types("") },
                { "_rels/.rels", Rels(Rel("rId1", "officeDocument", "doc/main.xml")) }, { "doc/main.xml", Document() },
                { "doc/_rels/main.xml.rels", Rels(Rel("rId1", "numbering", "num.xml")) }, { "doc/num.xml", numbering },
                { "word/numbering.xml", Numbering("") } },
            "doc/main.xml", true },
        { "numbering out of the package, external or absolute",
            { { "[Content_Types].xml", Types("") },
                { "_rels/.rels", Rels(Rel("rId1", "officeDocument", "/word/document.xml")) },
                { "word/document.xml", Document() },
                { "word/_rels/document.xml.rels",
                    Rels(Rel("rId1", "numbering", "../../../numbering.xml")
                        + Rel("rId2", "numbering", "http://example.invalid/numbering.xml", true)
                        + Rel("rId3", "numbering", "document.xml")) },
                { "numbering.xml", numbering } },
            "word/document.xml", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Data> bytes = Zip(c.entries);
        Ref<DOCXDocument> package = DOCXDocument::Create();
        bool read = package->ReadFromData(bytes);
        // A failed open must agree with a null main. The recorded reason is printed if there is
        // one, since a bare mismatch would not show why the read failed.
        ASSERT_EQ(read, c.main != nullptr) << (package->GetReadFailure() ? package->GetReadFailure() : "");
        if (!read)
            continue;
        EXPECT_EQ(package->GetMainPartName()->UTF8(), c.main);
        EXPECT_EQ(package->GetNumberingIfAny() != nullptr, c.numbering);
        if (c.numbering) {
            // This name is fixed because just one row expects numbering. That row also holds an
            // unrelated word/numbering.xml, so the name shows that the relationship was followed
            // and not the usual place.
            EXPECT_EQ(package->GetNumberingIfAny()->GetPart()->GetName()->UTF8(), "doc/num.xml");
            EXPECT_EQ(package->GetNumbering()->GetAndUpdateNextAbstractListNumber(), 4u);
        }
        // A part made here lands beside the main part.
        package->GetFootnotes();
        std::string main = c.main;
        // Keeps the slash: "doc/main.xml" gives "doc/", and the new part is expected at
        // "doc/footnotes.xml".
        std::string folder = main.substr(0, main.rfind('/') + 1);
        EXPECT_EQ(package->GetFootnotesIfAny()->GetPart()->GetName()->UTF8(), folder + "footnotes.xml");
        RefPtr<Data> saved = package->SaveToData();
        ASSERT_TRUE(saved);
        // The saved bytes go into a new package, so the footnotes part must be reachable from what
        // was written and not from state left in memory. Numbering must be as it was before the
        // save.
        Ref<DOCXDocument> reread = DOCXDocument::Create();
        ASSERT_TRUE(reread->ReadFromData(saved.releaseNonNull()));
        EXPECT_TRUE(reread->GetFootnotesIfAny());
        EXPECT_EQ(reread->GetNumberingIfAny() != nullptr, c.numbering);
    }
}

// The numbering part is the odd one in each row; the package around it is sound, so the open and
// the save must succeed whatever becomes of that part.
TEST(DOCXHostile, OddPrefixesAndDeepNestingFailSoundly)
{
    const std::string w = kW;
    std::string nested;
    // 100,000 start tags without end tags, so a reader that recursed once per level would go that
    // deep before it met the end of the input.
    for (int i = 0; i < 100000; ++i)
        nested += "<w:r>";
    struct Case {
        const char* what;
        std::string numbering;
        // In the row that binds the prefix twice, number 7 is in the WordprocessingML namespace,
        // while 9 and 20 are in "urn:other", the last by a declaration on the element itself. The
        // next number is therefore 8, not 10 or 21.
        uint32_t nextAbstract; // UINT32_MAX: no numbering part held
    };
    const Case cases[] = {
        { "prefix bound twice",
            "<w:numbering xmlns:w=\"" + w
                + "\"><w:abstractNum w:abstractNumId=\"7\"/><w:x xmlns:w=\"urn:other\"><w:abstractNum "
                  "w:abstractNumId=\"9\"/></w:x><w:abstractNum xmlns:w=\"urn:other\" w:abstractNumId=\"20\"/>"
                  "</w:numbering>",
            8 },
        { "prefix never bound", "<q:numbering><q:abstractNum q:abstractNumId=\"5\"/></q:numbering>", UINT32_MAX },
        { "nested 100000 deep", "<w:numbering xmlns:w=\"" + w + "\">" + nested + "</w:numbering>", UINT32_MAX },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Data> bytes = Zip({ { "[Content_Types].xml", Types("") },
            { "_rels/.rels", Rels(Rel("rId1", "officeDocument", "word/document.xml")) },
            { "word/document.xml", Document() },
            { "word/_rels/document.xml.rels", Rels(Rel("rId1", "numbering", "numbering.xml")) },
            { "word/numbering.xml", c.numbering } });
        Ref<DOCXDocument> package = DOCXDocument::Create();
        ASSERT_TRUE(package->ReadFromData(bytes));
        if (c.nextAbstract == UINT32_MAX) {
            // Not readable as WordprocessingML: left as an entry, copied.
            DOCXNumbering* numbering = package->GetNumberingIfAny();
            // Either outcome is accepted: no numbering object, or one without any abstract list.
            EXPECT_TRUE(!numbering || numbering->GetListAbstractNumCount() == 0);
        } else {
            ASSERT_TRUE(package->GetNumberingIfAny());
            EXPECT_EQ(package->GetNumberingIfAny()->GetAndUpdateNextAbstractListNumber(), c.nextAbstract);
        }
        // An unreadable numbering part must not stop the package from being saved.
        EXPECT_TRUE(package->SaveToData());
    }
}
