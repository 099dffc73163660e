// The OOXML package model: content types, relationships, the package read
// and save, drawing numbers and protected packages.

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Engine/PPTX/PPTXDocument.h"
#include "Engine/XLSX/XLSXDocument.h"
#include "Platform/Foundation/Unicode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace kelmo {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Tests add parts by inserting Overrides just before "</Types>" or by replacing the text of entry
// 0, so the closing tag must stay spelled this way. The png Default is here although BasicPackage
// holds no picture: the picture tests rely on it for parts that have no Override.
const char* const kTypes
    = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
      R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
      R"(<Default Extension="xml" ContentType="application/xml"/>)"
      R"(<Default Extension="png" ContentType="image/png"/>)"
      R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
      R"(<Override PartName="/docProps/app.xml" ContentType="application/vnd.openxmlformats-officedocument.extended-properties+xml"/>)"
      R"(</Types>)";
// The single relationship leads to the main part, written without a leading slash.
// "word/document.xml" is 17 characters long, and the read-failure cases swap exactly that many, so
// a change of this target must be followed there.
const char* const kRels
    = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
      R"(</Relationships>)";
// Nothing follows the root element, so a saved copy can be compared with this text from
// "<w:document" to the end.
const char* const kDocument
    = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body/></w:document>)";
// No relationship in kRels points here. The part is known by its Override in kTypes, and its
// version 14.0000 is what GetAppVersion gives back as 14.
const char* const kApp
    = R"(<?xml version="1.0"?><Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"><AppVersion>14.0000</AppVersion></Properties>)";

// Builds an archive in memory with the entries in the given order and under the given names. Names
// are neither checked nor merged, which lets tests pack names such as "../evil.txt" that a normal
// save would not write.
Ref<Data> MakeZip(const Entries& entries)
{
    Ref<MutableArray> files = MutableArray::Create();
    for (const auto& [name, text] : entries) {
        Ref<String> path = String::CreateFromUTF8Lossy(name);
        std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        // The last argument asks for compression. Tests that need the bytes to stand in the
        // archive exactly as given pass false and then adjust the header themselves.
        RefPtr<ZippedFile> entry = ZipHelper::CreateZippedFile(path.get(), bytes, true);
        files->Add(RefPtr<Object>(std::move(entry)));
    }
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(1024);
    EXPECT_TRUE(ZipHelper::WriteZipFileToStream(stream.get(), files.get()));
    uint32_t length = 0;
    const uint8_t* bytes = stream->GetBytes(&length);
    return Data::Create(std::span<const uint8_t>(bytes, length));
}

// Null data becomes a visible marker, so a failed decompression shows up as a text mismatch in the
// calling test instead of a null dereference. The length is passed on, so zero bytes inside the
// data are kept.
std::string TextOf(const Data* data)
{
    return data ? std::string(reinterpret_cast<const char*>(data->Bytes()), data->Length()) : std::string("<null>");
}

// The smallest package these tests expect to read. The content types must stay at index 0, because
// the theme tests replace entries[0].second. A save puts docProps/app.xml before
// word/document.xml, so the order here is not the saved order.
Entries BasicPackage()
{
    return { { "[Content_Types].xml", kTypes }, { "_rels/.rels", kRels }, { "word/document.xml", kDocument },
        { "docProps/app.xml", kApp } };
}

// For XML the test itself supplies and expects to be well formed. The text is printed when parsing
// fails, since one test may parse several documents.
Ref<XMLDocument> MustParse(const std::string& text)
{
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    RefPtr<XMLDocument> document
        = XMLHelper::ParseXMLData(reinterpret_cast<const uint8_t*>(text.data()), text.size(), *options);
    EXPECT_TRUE(document) << text;
    return document.releaseNonNull();
}

// Gives the whole written document, with any declaration it carries, so tests can check what
// reaches the file and not just what the objects answer.
std::string Serialize(XMLDocument& document)
{
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(256);
    EXPECT_TRUE(document.WriteToStream(*stream, 2));
    uint32_t length = 0;
    const uint8_t* bytes = stream->GetBytes(&length);
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

// Lists names in archive order, so comparing with an expected vector checks order, duplicates and
// missing entries at once.
std::vector<std::string> EntryNames(const Data& data)
{
    // The reader wants a Ref to non-const Data, hence the const_cast; callers can then keep
    // handing over a const reference.
    RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(Ref<Data>(const_cast<Data&>(data)));
    std::vector<std::string> names;
    // An archive that cannot be read gives an empty list, which no expected list here equals, so
    // the test fails without crashing.
    for (uint32_t i = 0; zip && i < zip->GetCount(); ++i)
        names.push_back(zip->GetZippedFileAt(i)->GetFilePath()->UTF8());
    return names;
}

// The result is a temporary. Its get() pointer stays valid until the end of the full expression,
// which is enough for a call argument but not for a raw pointer kept on a later line.
Ref<String> S(const char* text)
{
    return String::CreateFromUTF8Lossy(text);
}

// Goes through the real XML reader instead of adding relationships one by one, so ids can be
// repeated, skipped or oddly cased exactly as a file might have them. All the relationships share
// one type.
Ref<Relationships> RelationshipsWith(const std::vector<std::pair<std::string, std::string>>& idsAndTargets,
    const char* type = "http://example.com/slide", const char* extra = "")
{
    std::string text = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    // Values are pasted in without escaping, so they must already be valid attribute text. The
    // extra text goes straight after the closing quote of Target and must therefore start with a
    // space, as in the TargetMode cases.
    for (const auto& [id, target] : idsAndTargets)
        text += "<Relationship Id=\"" + id + "\" Type=\"" + type + "\" Target=\"" + target + "\"" + extra + "/>";
    text += "</Relationships>";
    Ref<Relationships> relationships = Relationships::Create();
    EXPECT_TRUE(relationships->ReadFromXML(MustParse(text)));
    return relationships;
}

TEST(RelationshipsTest, IdsAndSubItemNames)
{
    // With 1, 2 and 4 taken, the first gap is 3, so a new id fills a hole instead of following the
    // highest one.
    Ref<Relationships> relationships = RelationshipsWith({ { "rId1", "a" }, { "rId2", "b" }, { "rId4", "c" } });
    EXPECT_EQ(relationships->AddRelationship(S("t").get(), S("x").get())->UTF8(), "rId3");
    // By now rId1 to rId4 are all in use, so 5 is both the number passed in and the first free
    // one.
    EXPECT_EQ(relationships->AddRelationshipEx(S("t").get(), S("y").get(), 5)->UTF8(), "rId5");
    // Ids compare exactly: RID1 does not take rId1.
    EXPECT_EQ(RelationshipsWith({ { "RID1", "a" } })->GetUniqueReferenceID(1)->UTF8(), "rId1");

    Ref<String> format = S("slides/slide%d.xml");
    Ref<String> type = S("http://example.com/slide");
    // The second target is spelled "Slide2" on purpose. It still uses up number 2 for the format
    // "slides/slide%d.xml", so file names are compared without regard to case, unlike ids.
    Ref<Relationships> slides = RelationshipsWith({ { "rId1", "slides/slide1.xml" }, { "rId2", "slides/Slide2.xml" } });
    EXPECT_EQ(slides->DoGetNextUniqueSubItemFilename(format.get(), type.get())->UTF8(), "slides/slide3.xml");
    // An empty set answers slide2, not slide1, so a caller cannot count on the numbering of an
    // empty set to start at 1.
    EXPECT_EQ(
        Relationships::Create()->DoGetNextUniqueSubItemFilename(format.get(), type.get())->UTF8(), "slides/slide2.xml");
    // A format without %d has no place for a number, and the answer is null instead of a name.
    EXPECT_FALSE(slides->DoGetNextUniqueSubItemFilename(S("slides/slide%s.xml").get(), type.get()));
}

// Ids are found through an index made on the first lookup: it must answer
// as a walk of the list would, through additions and deletions.
TEST(RelationshipsTest, IdLookupsFollowAdditionsAndDeletions)
{
    // The list holds rId1 twice, and RID3 differs from rId3 only by case. A plain map from id to
    // relationship would lose one rId1, and a case-blind one would mix up the other pair.
    Ref<Relationships> relationships
        = RelationshipsWith({ { "rId1", "first" }, { "rId2", "b" }, { "rId1", "second" }, { "RID3", "c" } });
    auto target = [&](const char* id) {
        String* found = relationships->GetTargetForID(S(id).get());
        return found ? found->UTF8() : std::string("<none>");
    };
    // Of two relationships with the same id, the earlier in the list answers.
    EXPECT_EQ(target("rId1"), "first");
    EXPECT_EQ(target("RID3"), "c");
    EXPECT_EQ(target("rId3"), "<none>");
    // A null id is a valid question with a null answer.
    EXPECT_FALSE(relationships->FindRelationshipForID(nullptr));
    // rId3 is free (ids compare exactly), and found once added.
    EXPECT_EQ(relationships->AddRelationship(S("t").get(), S("new").get())->UTF8(), "rId3");
    // The lookups above have already made the index, and rId3 was answered as missing, so the
    // addition has to reach the index as well as the list.
    EXPECT_EQ(target("rId3"), "new");
    EXPECT_EQ(target("RID3"), "c");
    // Deleting the first rId1 uncovers the second; the others keep theirs.
    relationships->DeleteRelationship(S("rId1").get());
    // Removing the id from the index would not be enough here: the lookup has to fall back to the
    // later relationship with the same id.
    EXPECT_EQ(target("rId1"), "second");
    EXPECT_EQ(target("rId2"), "b");
    EXPECT_EQ(target("rId3"), "new");
    // The list is now rId2, the second rId1, RID3 and the added rId3, which has type "t". The
    // first one of the slide type is rId2, so that alone goes.
    relationships->DeleteRelationshipByType(S("http://example.com/slide").get());
    EXPECT_EQ(target("rId2"), "<none>");
    EXPECT_EQ(target("rId1"), "second");
    // rId1 is still taken by the second relationship and rId2 has just been freed, so the lowest
    // free number is 2. The id must then lead to the new target and not to the deleted one.
    EXPECT_EQ(relationships->AddRelationship(S("t").get(), S("again").get())->UTF8(), "rId2");
    EXPECT_EQ(target("rId2"), "again");
    // Reading another list replaces what was found before.
    ASSERT_TRUE(relationships->ReadFromXML(
        MustParse(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                  R"(<Relationship Id="rId2" Type="t" Target="read"/></Relationships>)")));
    // The new list reuses rId2 and has no rId1, so an index left over from the old list would give
    // a wrong answer in both lookups.
    EXPECT_EQ(target("rId2"), "read");
    EXPECT_EQ(target("rId1"), "<none>");
}

// Both relationships have the same type and the same extra attribute, so what is left shows which
// one was taken and whether the other was written back whole.
TEST(RelationshipsTest, DeleteByTypeRemovesOnlyTheFirstAndKeepsOtherAttributes)
{
    Ref<Relationships> relationships = RelationshipsWith(
        { { "rId1", "a" }, { "rId2", "b" } }, "http://example.com/slide", " TargetMode=\"External\"");
    EXPECT_TRUE(relationships->GetRelationshipAt(0)->IsExternal());
    relationships->DeleteRelationshipByType(S("http://example.com/slide").get());
    ASSERT_EQ(relationships->GetCount(), 1u);
    EXPECT_EQ(relationships->GetRelationshipAt(0)->GetId()->UTF8(), "rId2");
    // The written text is checked as well as the count, because the relationship must leave the
    // XML tree and not just the list of objects.
    std::string written = Serialize(*relationships->GetXMLDocument());
    EXPECT_EQ(written.find("rId1"), std::string::npos);
    // The attributes are expected in the order they were read, with TargetMode still last.
    EXPECT_NE(written.find(R"(Id="rId2" Type="http://example.com/slide" Target="b" TargetMode="External")"),
        std::string::npos)
        << written;
}

// Covers both directions of the prefix: elements named ns0:Relationship are recognised by their
// namespace, and an added element gets the prefix the root uses. Without it the new element would
// fall outside the namespace.
TEST(RelationshipsTest, ForeignPrefixIsReadAndNewElementsTakeItAndEscapeValues)
{
    Ref<Relationships> relationships = Relationships::Create();
    ASSERT_TRUE(relationships->ReadFromXML(
        MustParse(R"(<ns0:Relationships xmlns:ns0="http://schemas.openxmlformats.org/package/2006/relationships">)"
                  R"(<ns0:Relationship Id="rId1" Type="t" Target="a.xml"/></ns0:Relationships>)")));
    ASSERT_EQ(relationships->GetCount(), 1u);
    relationships->AddRelationship(S("t").get(), S("a&b\".xml").get());
    std::string written = Serialize(*relationships->GetXMLDocument());
    // The ampersand and the quote would each break the attribute if written raw, so a&b" must come
    // out as a&amp;b&quot; in the file.
    EXPECT_NE(written.find(R"(<ns0:Relationship Id="rId2" Type="t" Target="a&amp;b&quot;.xml"/>)"), std::string::npos)
        << written;
    // What is written reads back as it was given.
    Ref<Relationships> again = Relationships::Create();
    // Index 1 is the relationship added above, after the one read from the source, so additions go
    // to the end of the list.
    ASSERT_TRUE(again->ReadFromXML(MustParse(written)));
    EXPECT_EQ(again->GetRelationshipAt(1)->GetTarget()->UTF8(), "a&b\".xml");
    // A root in another namespace is not a relationships part.
    EXPECT_FALSE(Relationships::Create()->ReadFromXML(MustParse(R"(<Relationships xmlns="urn:x"/>)")));
    // A new set gets its declaration and namespace.
    Ref<Relationships> fresh = Relationships::Create();
    // Nothing was parsed here, so the declaration, the root and its default namespace all come
    // from Relationships itself. The whole output is compared, which also fixes the attribute
    // order Id, Type, Target.
    fresh->AddRelationship(S("t").get(), S("x").get());
    EXPECT_EQ(Serialize(*fresh->GetXMLDocument()),
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="t" Target="x"/></Relationships>)");
}

TEST(RelationshipsTest, HeldRelationshipOutlivesItsReplacedPackage)
{
    // A relationship kept past the package that read it keeps its tree:
    // AddressSanitizer reports any read of a freed buffer here.
    RefPtr<Relationship> kept;
    {
        Ref<DOCXDocument> package = DOCXDocument::Create();
        ASSERT_TRUE(package->ReadFromData(MakeZip(BasicPackage())));
        // Only this reference survives the block. The package, its first Relationships object and
        // the archive data may all go away while it is held.
        kept = package->GetRelationships()->GetRelationshipAt(0);
        // The second read replaces the first content while the relationship is held, and the end
        // of the block then drops the package itself, so both ways of losing the source are
        // covered.
        ASSERT_TRUE(package->ReadFromData(MakeZip(BasicPackage())));
    }
    ASSERT_TRUE(kept && kept->GetXMLTag());
    // Reading the attribute is the point of the test, since it touches the text the tag refers to
    // and not only the tag object.
    EXPECT_EQ(kept->GetXMLTag()->GetUnquotedAttributeValue(KSTR("Target"))->UTF8(), "word/document.xml");
}

// A new part name must be free among the names the content types list and also among the entries
// of the archive. Each GetNextUniquePartName call below blocks or frees a number through one of
// these two sources.
TEST(ContentTypesTest, DefaultsAndUniqueNames)
{
    Ref<DOCXDocument> package = DOCXDocument::Create();
    Entries entries = BasicPackage();
    // An entry the content types do not list still takes its name.
    entries.push_back({ "word/media/image1.png", "png" });
    ASSERT_TRUE(package->ReadFromData(MakeZip(entries)));
    ContentTypes* types = package->GetContentTypes();
    // The count is taken before the call so that a second Default for the same extension would be
    // noticed.
    uint32_t children = types->GetXMLDocument()->GetRootTag()->GetSubTagCount();
    // "PNG" matches the existing "png" Default, so no element is added. The type given here does
    // not replace the old one either: the last check of this test still gets image/png.
    types->SetExtensionContentType(S("PNG").get(), S("image/other").get());
    EXPECT_EQ(types->GetXMLDocument()->GetRootTag()->GetSubTagCount(), children);
    // No Default for jpeg exists yet, so one is added. It goes in front of the other children,
    // directly after the root's start tag, as the expected text shows.
    types->SetExtensionContentType(S("jpeg").get(), S("image/jpeg").get());
    EXPECT_NE(
        Serialize(*types->GetXMLDocument())
            .find(
                R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="jpeg" ContentType="image/jpeg"/>)"),
        std::string::npos);

    Ref<String> image = S("/word/media/image%d.png");
    // image1.png has no Override and is known just as an archive entry, yet number 1 is skipped.
    // Handing it out would let a new picture overwrite the old one.
    EXPECT_EQ(types->GetNextUniquePartName(image.get(), S("image/png").get())->UTF8(), "/word/media/image2.png");
    // A part read with another content type is not overwritten either.
    EXPECT_EQ(
        types->GetNextUniquePartName(S("/word/document%d.xml").get(), S("x").get())->UTF8(), "/word/document1.xml");
    // The answer keeps the letter case of the format; no stored spelling is put in its place.
    EXPECT_EQ(
        types->GetNextUniquePartName(S("/Word/Document.xml%d").get(), S("x").get())->UTF8(), "/Word/Document.xml1");
    // No archive entry of this name exists, so the Override alone must be enough to make number 1
    // taken.
    types->AddPartNameOverride(S("/word/theme/theme1.xml").get(), S("t").get());
    EXPECT_EQ(types->GetNextUniquePartName(S("/word/theme/theme%d.xml").get(), S("t").get())->UTF8(),
        "/word/theme/theme2.xml");
    // The name is given without its leading slash and in another case than the Override, and it
    // must still find it.
    EXPECT_EQ(types->GetContentTypeForPartName(S("WORD/document.xml").get())->UTF8(),
        "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
    EXPECT_EQ(types->GetContentTypeForPartName(S("word/media/image1.PNG").get())->UTF8(), "image/png");
}

// The content types of many names read in one pass of the tree must be
// those asked one by one: the first Override of a name (any case, one
// leading "/" dropped, its type even when missing), else the first Default
// of the extension that gives a type.
TEST(ContentTypesTest, ManyNamesAnswerAsOneByOne)
{
    // These content types belong to no package, so the answers below rest only on the XML read in.
    Ref<ContentTypes> types = ContentTypes::Create(nullptr);
    // The order of the elements matters. The first "bin" Default has no type and must be passed
    // over for "BIN", while the untyped Override must not be passed over for the xml Default. One
    // part name begins with the Kelvin sign, which matches a plain k when case is ignored.
    ASSERT_TRUE(
        types->ReadFromXML(MustParse(R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
                                     R"(<Default Extension="bin"/>)"
                                     R"(<Default Extension="BIN" ContentType="t/bin"/>)"
                                     R"(<Default Extension="bin" ContentType="t/bin-later"/>)"
                                     R"(<Default Extension="xml" ContentType="t/xml"/>)"
                                     R"(<Override PartName="/A/Doc.xml" ContentType="t/first"/>)"
                                     R"(<Override PartName="/a/doc.XML" ContentType="t/second"/>)"
                                     R"(<Override PartName="/untyped.xml"/>)"
                                     R"(<Override PartName="//twice.xml" ContentType="t/twice"/>)"
                                     R"(<Override PartName="/&#x212A;elvin.bin" ContentType="t/kelvin"/>)"
                                     R"(<Default Extension="Ünï" ContentType="t/uni"/>)"
                                     R"(</Types>)")));
    // Worked through: "x/y.bin" has no Override and gets t/bin, the first typed Default, not
    // t/bin-later. "untyped.xml" gets null although xml has a Default. In "folder.bin/file" the
    // dot belongs to the folder, so there is no extension to look up.
    struct Case {
        const char* name;
        const char* type; // null: none
    } cases[] = {
        { "a/doc.xml", "t/first" },
        { "/A/DOC.XML", "t/first" },
        { "untyped.xml", nullptr },
        { "other.xml", "t/xml" },
        { "x/y.bin", "t/bin" },
        { "kelvin.bin", "t/kelvin" },
        { "/KELVIN.BIN", "t/kelvin" },
        // The name's slash and then one more are dropped before comparing.
        { "///twice.xml", "t/twice" },
        { "//twice.xml", "t/xml" },
        { "a.ÜNÏ", "t/uni" },
        { "noextension", nullptr },
        { "dot.", nullptr },
        { "folder.bin/file", nullptr },
        { "", nullptr },
    };
    // One object answers for all the cases, so a lookup that changed its state would show up in
    // the cases after it.
    ContentTypes::PartNameTypes many(*types);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<String> name = S(c.name);
        RefPtr<String> one = types->GetContentTypeForPartName(name.get());
        RefPtr<String> inMany = many.For(name.get());
        EXPECT_EQ(one ? one->UTF8() : "<none>", c.type ? c.type : "<none>");
        EXPECT_EQ(inMany ? inMany->UTF8() : "<none>", c.type ? c.type : "<none>");
    }
    EXPECT_FALSE(many.For(nullptr));
    // With no Override and no Default at all the answer is null, not a fallback type.
    EXPECT_FALSE(ContentTypes::PartNameTypes(*ContentTypes::Create(nullptr)).For(S("a.xml").get()));
}

TEST(OpenXMLDocumentTest, SavesInEntryOrderAndKeepsEveryEntryOnce)
{
    Entries entries = BasicPackage();
    // Placed before the content types, so the source archive does not start with
    // [Content_Types].xml. The saved one must still do so.
    entries.insert(entries.begin(), { "word/media/a.bin", "raw bytes" });
    // The blanks between the tags would be lost if this part were parsed and written in a tidier
    // form. It is no part the package models, so its text must come through unchanged.
    entries.push_back({ "customXml/item1.xml", "<a>  <b/></a>" });
    Ref<DOCXDocument> package = DOCXDocument::Create();
    ASSERT_TRUE(package->ReadFromData(MakeZip(entries)));
    EXPECT_EQ(package->GetAppVersion(), 14);
    RefPtr<Data> saved = package->SaveToData();
    ASSERT_TRUE(saved);
    // The properties part is named "/docProps/app.xml" in the content types
    // and "docProps/app.xml" in the archive: written once.
    std::vector<std::string> expected = { "[Content_Types].xml", "_rels/.rels", "docProps/app.xml", "word/document.xml",
        "word/media/a.bin", "customXml/item1.xml" };
    // The parts the package handles itself come first. The remaining entries follow in source
    // order, which is why a.bin, first in the source, now stands after word/document.xml.
    EXPECT_EQ(EntryNames(*saved), expected);
    // releaseNonNull gives the data away, so everything that needs saved, such as the list of
    // names above, must come before this line.
    RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(saved.releaseNonNull());
    ASSERT_TRUE(zip);
    EXPECT_EQ(TextOf(ZipHelper::Decompress(zip->FindZippedFile(KSTR("word/media/a.bin"))).get()), "raw bytes");
    EXPECT_EQ(TextOf(ZipHelper::Decompress(zip->FindZippedFile(KSTR("customXml/item1.xml"))).get()), "<a>  <b/></a>");
    // Tree-written parts are the source from the root on.
    std::string document = TextOf(ZipHelper::Decompress(zip->FindZippedFile(KSTR("word/document.xml"))).get());
    // The comparison starts at the root element, so the declaration may be written differently
    // without failing the test.
    EXPECT_EQ(document.substr(document.find("<w:document")),
        std::string(kDocument).substr(std::string(kDocument).find("<w:document")));
}

// An entry no relationship can reach because of its name is kept out of
// the place it would be unpacked: a leading "/" goes, as the package names
// its parts; a name that climbs out (or names a drive) leaves the save.
TEST(OpenXMLDocumentTest, SavedEntryNamesStayInsideThePackage)
{
    // Following the path step by step decides each case. "a/../../evil.txt" goes down one level
    // and up two, ending outside. "a/../inside.txt" gets back to the root but not above it, and is
    // kept without being shortened. "..data.txt" is an ordinary name, because only a whole step of
    // two dots climbs.
    struct Case {
        const char* read;
        // "..\evil.txt" is left out, so a backslash counts as a separator when looking for climbs,
        // while "back\slash.txt" keeps its backslash as written. A lone "/" has nothing left once
        // the slash is dropped and is left out too.
        const char* written; // none: left out
    } cases[] = {
        { "../evil.txt", nullptr },
        { "a/../../evil.txt", nullptr },
        { "..\\evil.txt", nullptr },
        { "C:/evil.txt", nullptr },
        { "c:evil.txt", nullptr },
        { "/abs.txt", "abs.txt" },
        { "//two.txt", "two.txt" },
        { "/", nullptr },
        { "a/../inside.txt", "a/../inside.txt" },
        { "./dot.txt", "./dot.txt" },
        { "back\\slash.txt", "back\\slash.txt" },
        { "..data.txt", "..data.txt" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        Entries entries = BasicPackage();
        entries.push_back({ c.read, "data" });
        Ref<DOCXDocument> package = DOCXDocument::Create();
        ASSERT_TRUE(package->ReadFromData(MakeZip(entries)));
        RefPtr<Data> saved = package->SaveToData();
        ASSERT_TRUE(saved);
        std::vector<std::string> expected
            = { "[Content_Types].xml", "_rels/.rels", "docProps/app.xml", "word/document.xml" };
        // A name that is left out must not cost the package anything else: the four basic entries
        // are expected in every case.
        if (c.written)
            expected.push_back(c.written);
        EXPECT_EQ(EntryNames(*saved), expected);
        RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(saved.releaseNonNull());
        // The content is looked up under the written name, not the one that was read, so
        // "/abs.txt" has to be found as "abs.txt".
        if (c.written) {
            EXPECT_EQ(TextOf(ZipHelper::Decompress(zip->FindZippedFile(S(c.written).get())).get()), "data");
        }
    }
}

TEST(OpenXMLDocumentTest, DrawingNumbers)
{
    // In the first case img3 and IMG10 count, since case is ignored, while image5 and imgX do not,
    // being no "img" followed by digits. The highest is 10, so the next is 11. A picture outside
    // word/media does not count and leaves the next number at 1.
    struct Case {
        std::vector<std::string> media;
        uint32_t next;
    } cases[] = {
        { { "word/media/img3.png", "word/media/IMG10.emf", "word/media/image5.png", "word/media/imgX.png" }, 11 },
        { { "img9.png" }, 1 },
        { { "word/media/img4294967295.png" }, UINT32_MAX },
        { { "word/media/img99999999999999.png" }, UINT32_MAX },
    };
    // The two large cases test the upper end. Adding one to 4294967295 would wrap a 32-bit counter
    // to 0, and the longer number does not fit at all. Both must stop at UINT32_MAX, since a
    // wrapped counter would hand out numbers already in use.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.media.front());
        Entries entries = BasicPackage();
        for (const std::string& name : c.media)
            entries.push_back({ name, "x" });
        Ref<DOCXDocument> package = DOCXDocument::Create();
        ASSERT_TRUE(package->ReadFromData(MakeZip(entries)));
        EXPECT_EQ(package->PeekNextDrawingNumber(), c.next);
        // A new picture never takes the name of an entry, even once the
        // counter has stopped.
        RefPtr<String> name = package->GetNextMediaPartName(S("word/media/img%d.png").get());
        // In the third case the counter is stuck at a number whose img name is already in the
        // archive, so the name cannot come from the counter alone.
        ASSERT_TRUE(name);
        EXPECT_FALSE(package->GetZipFile()->FindZippedFile(name.get())) << name->UTF8();
    }
    Ref<DOCXDocument> package = DOCXDocument::Create();
    ASSERT_TRUE(package->ReadFromData(MakeZip(BasicPackage())));
    // Each call gives out a number and moves the counter on, whereas PeekNextDrawingNumber leaves
    // it where it is.
    EXPECT_EQ(package->GetNextDrawingNumber_(), 1u);
    EXPECT_EQ(package->GetNextDrawingNumber_(), 2u);
    package->UpdateNextDrawingNumber_(2);
    // Reporting 2 changes nothing, because 2 has already been given out and the next is 3 anyway.
    EXPECT_EQ(package->PeekNextDrawingNumber(), 3u);
    package->UpdateNextDrawingNumber_(5);
    // Reporting 5 moves the next number to 7, not to 6, so one number is left out after a jump.
    EXPECT_EQ(package->PeekNextDrawingNumber(), 7u);
    package->UpdateNextDrawingNumber_(6);
    // 6 lies below the next number, so the counter stays. It is never moved back, which would
    // repeat numbers.
    EXPECT_EQ(package->PeekNextDrawingNumber(), 7u);
    // The text form carries the number that Peek just showed, written in decimal without padding.
    EXPECT_EQ(package->GetNextDrawingNumberAsString_()->UTF8(), "_x0000_s_7");
    package->UpdateNextDrawingNumber_(UINT32_MAX - 1);
    // At the top the counter stays at UINT32_MAX and repeats it instead of wrapping to 0. From
    // there on the numbers are no longer unique, so callers must check names against the archive
    // as well.
    EXPECT_EQ(package->GetNextDrawingNumber_(), UINT32_MAX);
    EXPECT_EQ(package->GetNextDrawingNumber_(), UINT32_MAX);
}

TEST(OpenXMLDocumentTest, TargetsThatLeaveThePackageNameNoPart)
{
    // Targets are resolved from the folder of the source part: "media/a.png" from
    // word/document.xml gives word/media/a.png, and "../customXml/item1.xml" goes up to the root
    // first. Two steps up from word/ leave the package and give null. A target with a leading
    // slash starts at the root and loses the slash.
    struct Case {
        const char* source;
        const char* target;
        const char* mode;
        const char* expected;
    } cases[] = {
        { "word/document.xml", "media/a.png", "", "word/media/a.png" },
        { "word/document.xml", "../customXml/item1.xml", "", "customXml/item1.xml" },
        { "word/document.xml", "/word/styles.xml", "", "word/styles.xml" },
        { "word/document.xml", "../../etc/passwd", "", nullptr },
        { "word/document.xml", "http://example.com/x", "", nullptr },
        { "word/document.xml", "file:///etc/passwd", "", nullptr },
        { "word/document.xml", "media/a.png", " TargetMode=\"External\"", nullptr },
        { nullptr, "word/document.xml", "", "word/document.xml" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // The mode is raw attribute text, either empty or a TargetMode with its leading space. The
        // External case has a target that would otherwise resolve, so the mode alone must make the
        // answer null.
        Ref<Relationships> relationships = RelationshipsWith({ { "rId1", c.target } }, "t", c.mode);
        // A null source stands for the relationships of the package itself, whose targets start at
        // the root.
        RefPtr<String> source = c.source ? RefPtr<String>(S(c.source)) : nullptr;
        RefPtr<String> resolved = OpenXMLDocument::ResolveTarget(source.get(), *relationships->GetRelationshipAt(0));
        // The message after EXPECT_FALSE is built only when the check fails, which is when
        // resolved is not null, so it can be dereferenced there.
        if (c.expected) {
            ASSERT_TRUE(resolved);
            EXPECT_EQ(resolved->UTF8(), c.expected);
        } else
            EXPECT_FALSE(resolved) << resolved->UTF8();
    }
    // The relationships of a part lie in a _rels folder beside it, under its full file name plus
    // ".rels". The leading slash goes, because archive entries are named without one.
    EXPECT_EQ(OpenXMLDocument::RelsNameForPart(S("/word/theme/theme1.xml").get())->UTF8(),
        "word/theme/_rels/theme1.xml.rels");
}

TEST(OpenXMLDocumentTest, ReadFailuresAndOddParts)
{
    // Each case breaks one thing and leaves the rest in order, so a failure points to a single
    // check. The last case has to read: it holds the same content types in another encoding.
    struct Case {
        const char* name;
        Entries entries;
        bool reads;
    } cases[] = {
        { "no content types", { { "_rels/.rels", kRels }, { "word/document.xml", kDocument } }, false },
        { "content types cut short",
            { { "[Content_Types].xml",
                  "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default" },
                { "_rels/.rels", kRels }, { "word/document.xml", kDocument } },
            false },
        { "no main part", { { "[Content_Types].xml", kTypes }, { "_rels/.rels", kRels } }, false },
        { "main part climbs out",
            { { "[Content_Types].xml", kTypes },
                { "_rels/.rels",
                    std::string(kRels).replace(
                        std::string(kRels).find("word/document.xml"), 17, "../../document.xml") },
                { "word/document.xml", kDocument } },
            false },
        { "deeply nested main part",
            { { "[Content_Types].xml", kTypes }, { "_rels/.rels", kRels },
                { "word/document.xml", std::string(1000000, '<') } },
            false },
        { "UTF-16 content types",
            { { "[Content_Types].xml",
                  [] {
                      // The byte order mark goes in front, and each UTF-16 unit takes two bytes,
                      // so the byte length is twice size(). The units are in the machine's own
                      // byte order, and the mark tells the reader which one that is.
                      std::u16string text = u"\xFEFF" + Unicode::DecodeUTF8Lossy(kTypes);
                      return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
                  }() },
                { "_rels/.rels", kRels }, { "word/document.xml", kDocument } },
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<DOCXDocument> package = DOCXDocument::Create();
        EXPECT_EQ(package->ReadFromData(MakeZip(c.entries)), c.reads);
        // A failed read must give a reason, and a successful one must leave none behind, so
        // callers can test either of the two.
        EXPECT_EQ(package->GetReadFailure() == nullptr, c.reads);
        if (c.reads) {
            EXPECT_TRUE(package->SaveToData());
        }
    }
}

// Such an entry cannot be unpacked and packed again, so the one way to keep it is to carry its raw
// bytes and its method number through both the read and the save.
TEST(OpenXMLDocumentTest, EntryOfAnotherMethodIsCopiedAsItStands)
{
    Entries entries = BasicPackage();
    Ref<MutableArray> files = MutableArray::Create();
    // MakeZip is not used here because the odd entry's header has to be changed between making the
    // entry and writing the archive.
    for (const auto& [name, text] : entries) {
        Ref<String> path = String::CreateFromUTF8Lossy(name);
        files->Add(RefPtr<Object>(ZipHelper::CreateZippedFile(
            path.get(), std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), true)));
    }
    std::string opaque = "bytes of a method this system cannot inflate";
    RefPtr<ZippedFile> odd = ZipHelper::CreateZippedFile(KSTR("word/odd.bin"),
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(opaque.data()), opaque.size()), false);
    // Set after the entry is made without compression, so the bytes stay as they are and only the
    // header names another method.
    odd->GetLocalFileHeader()->m_wCompressionMethod = 12;
    files->Add(RefPtr<Object>(odd));
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(1024);
    ASSERT_TRUE(ZipHelper::WriteZipFileToStream(stream.get(), files.get()));
    uint32_t length = 0;
    const uint8_t* bytes = stream->GetBytes(&length);
    Ref<DOCXDocument> package = DOCXDocument::Create();
    ASSERT_TRUE(package->ReadFromData(Data::Create(std::span<const uint8_t>(bytes, length))));
    RefPtr<Data> saved = package->SaveToData();
    ASSERT_TRUE(saved);
    RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(saved.releaseNonNull());
    ASSERT_TRUE(zip);
    ZippedFile* copied = zip->FindZippedFile(KSTR("word/odd.bin"));
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->GetCompressionMethod(), 12);
    // The stored bytes are compared directly. Extracting the entry would need the very method that
    // is not supported.
    std::span<const uint8_t> stored = copied->GetFileData()->GetBytes();
    EXPECT_EQ(std::string(stored.begin(), stored.end()), opaque);
}

// An untouched entry goes out with the bytes it was stored with once they
// check; one whose bytes do not check is never copied as it stands.
TEST(OpenXMLDocumentTest, UntouchedEntriesKeepTheirStoredBytesOnlyWhenTheyCheck)
{
    // The text is 56 bytes long. It has to stay below 256 bytes, because the block header below
    // fills in only the low byte of the length.
    const std::string text = "the blob's text, in a deflate stream of one stored block";
    // A final stored block (type 0): our deflate never writes text so, so a
    // copy is told from bytes deflated again.
    std::vector<uint8_t> block
        = { 0x01, static_cast<uint8_t>(text.size()), 0, static_cast<uint8_t>(~text.size() & 0xFF), 0xFF };
    block.insert(block.end(), text.begin(), text.end());
    // Taken over the plain text, as the ZIP format asks, and not over the deflate stream.
    const uint32_t crc
        = ZipHelper::CalculateCRC(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    // The extra byte lies behind the end of the deflate stream, so the text still inflates
    // correctly but the stored bytes are not exactly one stream.
    std::vector<uint8_t> padded = block;
    padded.push_back(0);
    // With the extra byte the content is sound, so the save succeeds with newly deflated data.
    // With one bit of the CRC flipped the content itself is in doubt, and the whole save fails
    // instead of dropping or copying the entry.
    struct Case {
        const char* what;
        std::vector<uint8_t> stored;
        uint32_t crc;
        bool saves;
        bool copiedAsStored;
    } cases[] = {
        { "bytes that check", block, crc, true, true },
        { "a byte after the stream", padded, crc, true, false },
        { "wrong CRC", block, crc ^ 1, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<MutableArray> files = MutableArray::Create();
        for (const auto& [name, part] : BasicPackage()) {
            files->Add(RefPtr<Object>(ZipHelper::CreateZippedFile(S(name.c_str()).get(),
                std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(part.data()), part.size()), true)));
        }
        RefPtr<ZippedFile> blob = ZipHelper::CreateZippedFile(KSTR("word/blob.bin"),
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), false);
        // The entry is made uncompressed and then turned into a deflated one by hand. Method,
        // compressed size and data must be changed together, or the archive would not describe its
        // own bytes.
        blob->GetLocalFileHeader()->m_wCompressionMethod = kZipMethodDeflated;
        blob->GetLocalFileHeader()->m_dwCRC32 = c.crc;
        blob->GetLocalFileHeader()->m_ulCompressedSize = static_cast<uint32_t>(c.stored.size());
        blob->GetFileData()->SetData(Data::Create(c.stored));
        files->Add(RefPtr<Object>(blob));
        Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(1024);
        ASSERT_TRUE(ZipHelper::WriteZipFileToStream(stream.get(), files.get()));
        uint32_t length = 0;
        const uint8_t* bytes = stream->GetBytes(&length);
        Ref<DOCXDocument> package = DOCXDocument::Create();
        // The package opens even with the wrong CRC, so the mismatch does not come to light until
        // the save.
        ASSERT_TRUE(package->ReadFromData(Data::Create(std::span<const uint8_t>(bytes, length))));
        RefPtr<Data> saved = package->SaveToData();
        EXPECT_EQ(saved != nullptr, c.saves);
        if (!saved)
            continue;
        RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(saved.releaseNonNull());
        ASSERT_TRUE(zip);
        ZippedFile* copied = zip->FindZippedFile(KSTR("word/blob.bin"));
        ASSERT_TRUE(copied);
        // Whichever way the entry was written, it must inflate to the same text.
        EXPECT_EQ(TextOf(ZipHelper::ExtractZippedFile(copied).get()), text);
        std::span<const uint8_t> stored = copied->GetFileData()->GetBytes();
        // Equality with the hand-made block is the sign of a copy, since deflating the text again
        // would give other bytes.
        EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.end()) == block, c.copiedAsStored);
        EXPECT_EQ(copied->GetCRC32(), crc);
    }
}

// A package written with ZIP64 fields opens; one whose ZIP64 size passes
// what an archive under 4 GiB holds is refused with its reason.
TEST(OpenXMLDocumentTest, Zip64FieldsAreReadWithinTheirBounds)
{
    struct Case {
        uint64_t uncompressed; // in the ZIP64 field; the header says all ones
        // The first size is the true one. The second, 2^32, is the first value that no longer fits
        // in 32 bits, and the third is the largest the field can hold, where careless additions
        // would overflow.
        bool opens;
    } cases[] = { { std::string(kTypes).size(), true }, { uint64_t(1) << 32, false }, { UINT64_MAX, false } };
    for (const Case& c : cases) {
        Ref<MutableArray> files = MutableArray::Create();
        std::string text = kTypes;
        // Stored without compression, so the header's compressed size is the length of the text
        // and needs no ZIP64 value.
        RefPtr<ZippedFile> entry = ZipHelper::CreateZippedFile(KSTR("[Content_Types].xml"),
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), false);
        // The sizes move to a ZIP64 field (id 1, two 8-byte sizes).
        ZipLocalFileHeader* header = entry->GetLocalFileHeader();
        // All ones in the 32-bit field tells a reader to take the real size from the ZIP64 field.
        header->m_ulUncompressedSize = UINT32_MAX;
        header->m_pExtraField = { 1, 0, 16, 0 };
        // Adds the size with its lowest byte first, as the ZIP format stores numbers.
        for (int i = 0; i < 8; ++i)
            header->m_pExtraField.push_back(uint8_t(c.uncompressed >> (8 * i)));
        // Four bytes of id and length plus eight of size make 12. Growing to 20 adds eight zero
        // bytes as the compressed size. The zero does no harm, because the header's own compressed
        // size is not all ones and stays in force.
        header->m_pExtraField.resize(20);
        header->m_usExtraFieldLength = 20;
        files->Add(RefPtr<Object>(entry));
        Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(1024);
        ASSERT_TRUE(ZipHelper::WriteZipFileToStream(stream.get(), files.get()));
        uint32_t length = 0;
        const uint8_t* bytes = stream->GetBytes(&length);
        ZipReadStatus status;
        RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(bytes, length, &status);
        if (c.opens) {
            ASSERT_TRUE(zip) << status.failure;
            ZippedFile* read = zip->GetZippedFileAt(0);
            ASSERT_TRUE(read);
            // After reading, the true size stands in the ordinary header field, so later code does
            // not need to know about ZIP64.
            EXPECT_EQ(read->GetLocalFileHeader()->m_ulUncompressedSize, text.size());
            // The entry is kept (and written again) without its ZIP64 field.
            EXPECT_TRUE(read->GetLocalFileHeader()->m_pExtraField.empty());
            RefPtr<Data> inflated = ZipHelper::ExtractZippedFile(read);
            ASSERT_TRUE(inflated);
            EXPECT_EQ(std::string(inflated->Span().begin(), inflated->Span().end()), text);
            continue;
        }
        // The same bytes now go through the package reader, which must pass the reason on. The
        // check looks for the word ZIP64 in the message, so a rewording has to keep it.
        Ref<DOCXDocument> package = DOCXDocument::Create();
        EXPECT_FALSE(package->ReadFromData(Data::Create(std::span<const uint8_t>(bytes, length))));
        ASSERT_TRUE(package->GetReadFailure());
        EXPECT_NE(std::string(package->GetReadFailure()).find("ZIP64"), std::string::npos) << package->GetReadFailure();
    }
}

// Protected packages from the corpus.
std::string CorpusPath(const char* relative)
{
    // The environment variable takes precedence over the path compiled in, and a variable that is
    // set but empty counts as not set.
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    std::string root = shared && *shared ? shared : KELMO_SHARED_DIR;
    return root + "/corpus/" + relative;
}

// Null means that the file could not be opened. The tests take this as a reason to skip, not to
// fail, so they also run where the corpus is not installed.
RefPtr<Data> ReadCorpusFile(const char* relative)
{
    std::ifstream in(CorpusPath(relative), std::ios::binary);
    if (!in)
        return nullptr;
    // The extra parentheses around the first iterator are needed: without them C++ would read the
    // line as the declaration of a function.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Data::Create(std::move(bytes));
}

TEST(ProtectedPackageTest, ReaderSequenceAndReencryptingSave)
{
    RefPtr<Data> source = ReadCorpusFile("generated/gen-enc-agile-officecrypto.xlsx");
    if (!source)
        GTEST_SKIP() << "corpus not found";
    Ref<Data> bytes = source.releaseNonNull();
    // No password and an empty one are different answers: null asks for a password, while an empty
    // text is tried and found wrong. The last two cases differ in a single character and include
    // letters outside ASCII, so encoding the password wrongly would make the right one fail.
    struct Case {
        const char* password;
        int32_t code;
    } cases[] = { { nullptr, ErrorOb::kErrorPasswordNeeded }, { "", ErrorOb::kErrorWrongPassword },
        { "pässwörd€ 2025", ErrorOb::kErrorWrongPassword }, { "pässwörd€ 2024", ErrorOb::kErrorNone } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password ? c.password : "(none)");
        Ref<XLSXDocument> package = XLSXDocument::Create();
        Ref<ErrorOb> error = ErrorOb::Create();
        RefPtr<String> password = c.password ? RefPtr<String>(S(c.password)) : nullptr;
        // The return value and the error code are both checked, since they must agree for each
        // password.
        EXPECT_EQ(
            OpenXMLReaderWriter::ReadPackage(*package, bytes, password.get(), *error), c.code == ErrorOb::kErrorNone);
        EXPECT_EQ(error->GetErrorCode(), c.code);
        if (c.code != ErrorOb::kErrorNone)
            continue;
        // The compound file the package came in must still be there after a successful read.
        ASSERT_TRUE(package->GetCompoundFile());
        // Saves the same package without encryption, to be compared further down.
        RefPtr<Data> plain = package->SaveToData();
        RefPtr<Data> saved = OpenXMLReaderWriter::SavePackage(*package, password.get());
        ASSERT_TRUE(plain && saved);
        // Must come before the read below, which takes saved away.
        ASSERT_TRUE(OpenXMLReaderWriter::IsFileDataPasswordProtected(*saved));
        // The saved file opens with the same password to the same package.
        Ref<XLSXDocument> again = XLSXDocument::Create();
        Ref<ErrorOb> againError = ErrorOb::Create();
        ASSERT_TRUE(OpenXMLReaderWriter::ReadPackage(*again, saved.releaseNonNull(), password.get(), *againError));
        RefPtr<Data> plainAgain = again->SaveToData();
        ASSERT_TRUE(plainAgain);
        // The unencrypted saves are compared instead of the protected files. This is a byte
        // comparison of two archives, so it needs saving to give the same bytes for the same
        // content.
        EXPECT_EQ(TextOf(plainAgain.get()), TextOf(plain.get()));
    }
}

TEST(ProtectedPackageTest, CompoundFileWithoutEncryptionFailsBeforeAnyPassword)
{
    // A compound file that holds no encrypted package (a binary document).
    RefPtr<Data> source = ReadCorpusFile("poi/diagram/44501a.vsd");
    if (!source)
        GTEST_SKIP() << "corpus not found";
    Ref<DOCXDocument> package = DOCXDocument::Create();
    Ref<ErrorOb> error = ErrorOb::Create();
    // No password is passed, yet the answer must not be that one is needed: a user would be asked
    // for a password that could not open the file.
    EXPECT_FALSE(OpenXMLReaderWriter::ReadPackage(*package, source.releaseNonNull(), nullptr, *error));
    EXPECT_EQ(error->GetErrorCode(), ErrorOb::kErrorEncryptionUnreadable);
}

// Themes ------------------------------------------------------------------------

std::string ThemeText(const char* name)
{
    return std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)")
        + R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name=")" + name
        + R"("><a:themeElements><a:clrScheme name="c"><a:dk1><a:srgbClr val="112233"/></a:dk1></a:clrScheme>)"
        + R"(</a:themeElements></a:theme>)";
}

// A missing tag and a missing attribute both give "<absent>", so a check on a part that was not
// read fails with a message and does not crash.
std::string AttributeOf(XMLTag* tag, const char* name)
{
    RefPtr<String> value = tag ? tag->GetUnquotedAttributeValue(S(name).get()) : RefPtr<String>();
    return value ? value->UTF8() : std::string("<absent>");
}

// "<missing>" means there is no such entry or no readable archive, while an entry that cannot be
// decompressed gives "<null>" from TextOf, so the two failures can be told apart in the output.
std::string EntryText(const Data& data, const char* name)
{
    RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(Ref<Data>(const_cast<Data&>(data)));
    ZippedFile* entry = zip ? zip->FindZippedFile(S(name).get()) : nullptr;
    return entry ? TextOf(ZipHelper::Decompress(entry).get()) : std::string("<missing>");
}

// Three theme parts listed in another order than the archive's: read in the
// order of their content-type entries, each with its own relationships (or
// none), and written back byte for byte after the package's own parts. The
// styles part is read into the package's style table.
TEST(OpenXMLDocumentTest, ThreeThemesInContentTypeOrderWithTheirRelationships)
{
    std::string types = kTypes;
    // The order of these entries is the order the themes are expected in: theme2, themeOverride1,
    // theme1. The styles entry stands between them to show that it takes no theme index, and
    // theme1 is spelled with WORD to test names that differ from the archive by case.
    types.insert(types.find("</Types>"),
        R"(<Override PartName="/word/theme/theme2.xml" ContentType="application/vnd.openxmlformats-officedocument.theme+xml"/>)"
        R"(<Override PartName="/word/theme/themeOverride1.xml" ContentType="application/vnd.openxmlformats-officedocument.themeOverride+xml"/>)"
        R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
        R"(<Override PartName="/WORD/theme/theme1.xml" ContentType="application/vnd.openxmlformats-officedocument.theme+xml"/>)");
    const std::string themeRels
        = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
          R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
          R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="../media/image1.jpeg"/>)"
          R"(</Relationships>)";
    const std::string styles
        = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
          R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:style w:type="paragraph" w:styleId="Normal"/></w:styles>)";
    Entries entries = BasicPackage();
    entries[0].second = types;
    entries.push_back({ "word/theme/theme1.xml", ThemeText("one") });
    // Only theme1 has a relationships part. The other two themes must answer null for theirs, not
    // an empty set.
    entries.push_back({ "word/theme/_rels/theme1.xml.rels", themeRels });
    entries.push_back({ "word/theme/themeOverride1.xml", ThemeText("override") });
    entries.push_back({ "word/theme/theme2.xml", ThemeText("two") });
    entries.push_back({ "word/media/image1.jpeg", "jpeg" });
    entries.push_back({ "word/styles.xml", styles });

    Ref<DOCXDocument> package = DOCXDocument::Create();
    ASSERT_TRUE(package->ReadFromData(MakeZip(entries)));
    ASSERT_TRUE(package->ReadThemesFromZipFile());
    // The theme override counts as a theme here, although its content type is a different one.
    ASSERT_EQ(package->GetThemeCount(), 3u);
    struct Expected {
        const char* part;
        const char* name;
        const char* relationshipTarget;
    };
    const Expected expected[] = {
        { "/word/theme/theme2.xml", "two", nullptr },
        { "/word/theme/themeOverride1.xml", "override", nullptr },
        { "/WORD/theme/theme1.xml", "one", "../media/image1.jpeg" },
    };
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].part);
        OXMLTheme* theme = package->GetTheme(i);
        ASSERT_TRUE(theme);
        EXPECT_EQ(theme->GetPartName()->UTF8(), expected[i].part);
        // Pointers are compared, not values: the package and the theme must share one content-type
        // entry, so a change through one is seen through the other.
        EXPECT_EQ(package->GetThemeContentTypePart_(i).get(), theme->GetThemeContentTypePart());
        RefPtr<XMLDocument> tree = package->GetThemeXMLDocument_(i);
        ASSERT_TRUE(tree);
        EXPECT_EQ(AttributeOf(tree->GetRootTag(), "name"), expected[i].name);
        RefPtr<Relationships> relationships = package->GetThemeRelationships_(i);
        EXPECT_EQ(relationships.get(), theme->GetThemeRelationships());
        if (!expected[i].relationshipTarget) {
            EXPECT_FALSE(relationships);
            continue;
        }
        ASSERT_TRUE(relationships);
        ASSERT_EQ(relationships->GetCount(), 1u);
        EXPECT_EQ(relationships->GetRelationshipAt(0)->GetTarget()->UTF8(), expected[i].relationshipTarget);
    }
    // Index 3 is one past the last theme. Each accessor must answer null there, so callers may
    // loop until they get none.
    EXPECT_FALSE(package->GetTheme(3));
    EXPECT_FALSE(package->GetThemeXMLDocument_(3));
    EXPECT_FALSE(package->GetThemeContentTypePart_(3));
    EXPECT_FALSE(package->GetThemeRelationships_(3));

    ASSERT_TRUE(package->GetStyles());
    // The style table and the package must work on the same tree; with two trees, edits to the
    // styles would not reach the saved part.
    EXPECT_EQ(package->GetStyles()->GetXMLDocument(), package->GetStylesXMLDocument());
    EXPECT_EQ(package->GetStyles()->GetOpenXMLDocument(), package.get());
    ASSERT_TRUE(package->GetStylesXMLDocument());

    RefPtr<Data> saved = package->SaveToData();
    ASSERT_TRUE(saved);
    std::vector<std::string> names = EntryNames(*saved);
    // Styles come before the themes, which keep their content-type order, and theme1 is followed
    // at once by its relationships. The picture comes last although no content type covers jpeg
    // here, because an unlisted entry is kept as well.
    std::vector<std::string> order = { "[Content_Types].xml", "_rels/.rels", "docProps/app.xml", "word/styles.xml",
        "word/theme/theme2.xml", "word/theme/themeOverride1.xml", "word/theme/theme1.xml",
        "word/theme/_rels/theme1.xml.rels", "word/document.xml", "word/media/image1.jpeg" };
    EXPECT_EQ(names, order);
    // The archive's spelling of a name wins over the entry's. Unchanged theme
    // parts and their relationships come back byte for byte.
    EXPECT_EQ(EntryText(*saved, "word/theme/theme2.xml"), ThemeText("two"));
    EXPECT_EQ(EntryText(*saved, "word/theme/themeOverride1.xml"), ThemeText("override"));
    EXPECT_EQ(EntryText(*saved, "word/theme/theme1.xml"), ThemeText("one"));
    EXPECT_EQ(EntryText(*saved, "word/theme/_rels/theme1.xml.rels"), themeRels);
    EXPECT_EQ(EntryText(*saved, "word/styles.xml"), styles);
}

// Without theme parts every theme request answers null; CreateTheme adds the
// default theme under the format's name, lists it and ties it to the main
// part, and the saved package reads it back.
TEST(OpenXMLDocumentTest, PackageWithoutThemeAndCreateTheme)
{
    // The maker is a plain function pointer, which the lambdas below convert to because they
    // capture nothing. It lets one loop run both formats through the base class.
    struct Case {
        const char* name;
        Ref<OpenXMLDocument> (*make)();
        const char* part;
        const char* target;
    };
    // Both formats read the same BasicPackage, whose main part is word/document.xml. Seen from
    // word/, the docx theme is a neighbour, "theme/theme1.xml", while the xlsx theme lies in
    // another folder and needs "../xl/theme/theme1.xml".
    const Case cases[] = {
        { "docx", [] { return Ref<OpenXMLDocument>(DOCXDocument::Create()); }, "word/theme/theme1.xml",
            "theme/theme1.xml" },
        { "xlsx", [] { return Ref<OpenXMLDocument>(XLSXDocument::Create()); }, "xl/theme/theme1.xml",
            "../xl/theme/theme1.xml" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<OpenXMLDocument> package = c.make();
        ASSERT_TRUE(package->ReadFromData(MakeZip(BasicPackage())));
        EXPECT_FALSE(package->ReadThemesFromZipFile());
        EXPECT_EQ(package->GetThemeCount(), 0u);
        EXPECT_FALSE(package->GetTheme(0));
        EXPECT_FALSE(package->GetThemeXMLDocument_(0));
        EXPECT_FALSE(package->GetThemeContentTypePart_(0));
        EXPECT_FALSE(package->GetThemeRelationships_(0));
        RefPtr<Data> plain = package->SaveToData();
        ASSERT_TRUE(plain);
        // The failed theme requests above must not have added any entry to the package.
        EXPECT_EQ(EntryNames(*plain).size(), BasicPackage().size());

        package->CreateTheme(0);
        ASSERT_EQ(package->GetThemeCount(), 1u);
        // Part names carry a leading slash, while the archive names in the table do not.
        EXPECT_EQ(package->GetTheme(0)->GetPartName()->UTF8(), std::string("/") + c.part);
        RefPtr<Data> saved = package->SaveToData();
        ASSERT_TRUE(saved);
        Ref<OpenXMLDocument> again = c.make();
        ASSERT_TRUE(again->ReadFromData(saved.releaseNonNull()));
        ASSERT_EQ(again->GetThemeCount(), 1u);
        RefPtr<XMLDocument> tree = again->GetThemeXMLDocument_(0);
        ASSERT_TRUE(tree);
        // The theme read back is compared with a newly made default one. Both go through
        // Serialize, so differences in how the file was written do not matter.
        EXPECT_EQ(Serialize(*tree), Serialize(*OpenXMLHelper::CreateDefaultThemeDocument()));
        EXPECT_EQ(again->GetThemeContentTypePart_(0)->GetContentType()->View(), OpenXMLContentTypes::kTheme);
        // BasicPackage has no relationships part for its main part, so CreateTheme must have made
        // one and the save must have written it.
        ASSERT_TRUE(again->GetMainPartRelationships());
        String* target = again->GetMainPartRelationships()->GetTargetForType(
            String::Create(OpenXMLRelationshipTypes::kTheme).get());
        ASSERT_TRUE(target);
        EXPECT_EQ(target->UTF8(), c.target);
    }
}

// A theme cloned out of one package into another stays whole once its source
// package, and with it the buffer the source tree was cut from, is gone (run
// under the address sanitizer). It replaces the theme of that name.
TEST(OpenXMLDocumentTest, ClonedThemeOutlivesItsSourcePackage)
{
    std::string types = kTypes;
    types.insert(types.find("</Types>"),
        R"(<Override PartName="/word/theme/theme1.xml" ContentType="application/vnd.openxmlformats-officedocument.theme+xml"/>)");
    Entries withTheme = BasicPackage();
    withTheme[0].second = types;
    withTheme.push_back({ "word/theme/theme1.xml", ThemeText("source &amp; copy") });
    // The receiving package has a theme part of the same name with other content, so a clone that
    // failed to replace it would be seen in the saved text.
    Entries target = withTheme;
    target.back().second = ThemeText("target");

    Ref<DOCXDocument> into = DOCXDocument::Create();
    ASSERT_TRUE(into->ReadFromData(MakeZip(target)));
    Ref<DOCXDocument> empty = DOCXDocument::Create();
    ASSERT_TRUE(empty->ReadFromData(MakeZip(BasicPackage())));
    {
        Ref<DOCXDocument> source = DOCXDocument::Create();
        ASSERT_TRUE(source->ReadFromData(MakeZip(withTheme)));
        OXMLTheme* theme = source->GetTheme(0);
        ASSERT_TRUE(theme);
        // The clone is tied to the receiving package's own content-type entry, not to the one from
        // the source, so nothing in it points back to a package that is about to go.
        into->AddTheme(theme->Clone(into->GetThemeContentTypePart_(0).get()));
        // This package has no theme and so no entry to hand over; one is made with the name and
        // type the new part shall have.
        Ref<ContentTypePart> entry
            = ContentTypePart::Create(S("/word/theme/theme1.xml"), String::Create(OpenXMLContentTypes::kTheme));
        empty->AddTheme(theme->Clone(entry.get()));
    }
    // Both packages must end with one theme: in the first the clone has replaced the old one, in
    // the second it has been added.
    for (DOCXDocument* package : { into.get(), empty.get() }) {
        ASSERT_EQ(package->GetThemeCount(), 1u);
        RefPtr<Data> saved = package->SaveToData();
        ASSERT_TRUE(saved);
        std::string text = EntryText(*saved, "word/theme/theme1.xml");
        // The offset found in the saved text cuts both strings, so the comparison also needs the
        // declaration to take the same number of characters in each.
        EXPECT_EQ(text.substr(text.find("<a:theme")), ThemeText("source &amp; copy").substr(text.find("<a:theme")));
        Ref<DOCXDocument> again = DOCXDocument::Create();
        ASSERT_TRUE(again->ReadFromData(saved.releaseNonNull()));
        ASSERT_EQ(again->GetThemeCount(), 1u);
        // The name was written as "&amp;" in the source and comes back as a plain ampersand, so
        // the text was escaped once and not twice on its way through clone, save and read.
        EXPECT_EQ(AttributeOf(again->GetThemeXMLDocument_(0)->GetRootTag(), "name"), "source & copy");
    }
}

} // namespace
} // namespace kelmo
