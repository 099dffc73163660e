// The package side of model edits on small WordprocessingML packages: what
// each mirror writes into the kept XML, the order of the children it makes
// against the schema's sequences, and values holding markup characters.

#include "ZipEntriesSupport.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCX/DOCXParagraph.h"
#include "Engine/DOCXReaderWriter/DOCXListWriter.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Tree/DocumentBookmark.h"
#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Engine/Document/Review/Quv_TrackChangeInfo.h"
#include "Engine/Document/Tree/Section1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace docxmirror_test {

using namespace kelmo;

constexpr const char* kWNS = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
// Ends in a slash; Package appends "officeDocument" and "styles" to it.
constexpr const char* kRelType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// A package of a main document holding body and a styles part holding
// styles.
Ref<DOCXDocument> Package(const std::string& body,
    const std::string& styles = "<w:style w:type=\"paragraph\" "
                                "w:styleId=\"Normal\"><w:name "
                                "w:val=\"Normal\"/></w:style>")
{
    // The parts are tied together by two relationship entries: the root one names the main
    // document, and the main document's own names styles.xml relative to word/. Without the
    // second, the styles argument would be in the zip but not related to the document.
    std::vector<std::pair<std::string, std::string>> entries;
    entries.push_back({ "[Content_Types].xml",
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
        "ContentType=\"application/xml\"/><Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/></Types>" });
    entries.push_back({ "_rels/.rels",
        std::string("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                    "<Relationship Id=\"rId1\" Type=\"")
            + kRelType + "officeDocument\" Target=\"word/document.xml\"/></Relationships>" });
    entries.push_back({ "word/_rels/document.xml.rels",
        std::string("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                    "<Relationship Id=\"rId1\" Type=\"")
            + kRelType + "styles\" Target=\"styles.xml\"/></Relationships>" });
    entries.push_back({ "word/styles.xml", std::string("<w:styles ") + kWNS + ">" + styles + "</w:styles>" });
    entries.push_back(
        { "word/document.xml", std::string("<w:document ") + kWNS + "><w:body>" + body + "</w:body></w:document>" });
    Ref<Data> zipped = testzip::ZipOf(entries);
    Ref<DOCXDocument> package = DOCXDocument::Create();
    EXPECT_TRUE(package->ReadFromData(zipped));
    return package;
}

// A null tree gives an empty string, so a Count on a part that does not exist is 0 and a find
// fails, without a crash in the check.
std::string Serialise(XMLDocument* tree)
{
    if (!tree)
        return {};
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(1024);
    EXPECT_TRUE(tree->WriteToStream(*stream, 0));
    uint32_t length = 0;
    const uint8_t* bytes = stream->GetBytes(&length);
    // Built from pointer and length, so the bytes need no terminating zero.
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

XMLTag* Body(DOCXDocument& package)
{
    DOCXPart* part = package.GetMainDocumentPart();
    return part->Find(part->GetRootTag(), u"body");
}

// The body's n-th child as the element a model node links to.
Ref<DOCXDocumentObject> Child(DOCXDocument& package, uint32_t n)
{
    // Each call makes a new object over the tag, so two calls for the same paragraph give two
    // objects with one element. A test that follows where an edit moves the link must keep one
    // object and pass that. The index counts every child of the body, tables and bookmark marks
    // too.
    return DOCXDocumentObject::Create(package.GetMainDocumentPart()->GetXMLDocument(), Body(package)->GetSubTag(n));
}

std::string Main(DOCXDocument& package)
{
    return Serialise(package.GetMainDocumentPart()->GetXMLDocument());
}

// What lies between <w:body> and the body's end.
std::string BodyXML(DOCXDocument& package)
{
    std::string text = Main(package);
    // The last end tag is taken, and the 8 below is the length of "<w:body>". A body spelled
    // differently, such as an empty <w:body/>, returns the whole document, so a failed comparison
    // shows all of it.
    size_t from = text.find("<w:body>");
    size_t to = text.rfind("</w:body>");
    return from == std::string::npos || to == std::string::npos ? text : text.substr(from + 8, to - from - 8);
}

// Counts literal matches that do not overlap, so the character after the name matters: "<w:tr>"
// leaves out <w:trPr>, and "<w:lvl " leaves out <w:lvlText>.
size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// Line spacing uses both numbers: value picks the rule and number gives the amount. With 0 the
// amount is in lines, so 1.5 is written as 360 auto; with 1 it is written as it stands, so 240 is
// 240 exact. The indents and margins pass value alone.
ParagraphFieldWrite Field(ParagraphFieldWrite::Field field, int32_t value, double number = 0)
{
    ParagraphFieldWrite write;
    write.field = field;
    write.value = value;
    write.number = number;
    return write;
}

// The number is what the edits write as w:id, and what they compare with the w:id of an insertion
// already there.
Ref<Quv_TrackChangeInfo> Change(uint32_t number)
{
    Ref<Quv_TrackChangeInfo> info = Quv_TrackChangeInfo::Create();
    info->SetTrackChangeNumber_(number);
    return info;
}

// One row of an edit table: body is the XML put inside w:body, edit changes the package, and check
// then reads the same package. A row that needs both steps to share a value has to find it again
// through the package.
struct MirrorCase {
    const char* name;
    std::string body;
    std::function<void(DOCXDocument&)> edit;
    std::function<void(DOCXDocument&)> check;
};

// Declared ahead because a check in the next test calls it; the definition is further down.
std::string BodyText(DOCXDocument& d);

// Most rows compare the whole body, so a stray run, attribute or empty element fails them. The
// loop also requires changed parts after each row, so an edit that should leave the package alone
// does not belong in this table.
TEST(DOCXMirror, TheXMLOfEachEdit)
{
    // Eleven glyphs: "hello" is 0 to 5, the space is at 5 and "world" is 6 to 11. The offsets of
    // the rows that use it follow from this.
    const std::string plain = "<w:p><w:r><w:t>hello world</w:t></w:r></w:p>";
    const std::vector<MirrorCase> cases = {
        { "a margin of 0 removes w:left",
            "<w:p><w:pPr><w:ind w:left=\"720\" w:right=\"360\"/></w:pPr><w:r><w:t>a</w:t></w:r></w:p>",
            [](DOCXDocument& d) {
                auto p = Child(d, 0);
                d.WriteParagraphFields(p.get(), p.get(), true, { Field(ParagraphFieldWrite::kLeftMargin, 0) });
            },
            [](DOCXDocument& d) {
                // A zero margin is expressed by the missing attribute, not by w:left="0". The
                // w:ind element stays because it still holds w:right.
                EXPECT_EQ(BodyXML(d), "<w:p><w:pPr><w:ind w:right=\"360\"/></w:pPr><w:r><w:t>a</w:t></w:r></w:p>");
            } },
        { "1.5 lines are 360 auto", plain,
            [](DOCXDocument& d) {
                auto p = Child(d, 0);
                d.WriteParagraphFields(p.get(), p.get(), true, { Field(ParagraphFieldWrite::kLineSpacing, 0, 1.5) });
            },
            [](DOCXDocument& d) {
                // With the auto rule w:line is in 240ths of a line, so 1.5 × 240 = 360.
                EXPECT_NE(BodyXML(d).find("<w:spacing w:line=\"360\" w:lineRule=\"auto\"/>"), std::string::npos);
            } },
        { "exactly 12 pt is 240 exact", plain,
            [](DOCXDocument& d) {
                auto p = Child(d, 0);
                d.WriteParagraphFields(p.get(), p.get(), true, { Field(ParagraphFieldWrite::kLineSpacing, 1, 240) });
            },
            [](DOCXDocument& d) {
                // With the exact rule w:line is in twentieths of a point: 240 / 20 = 12 pt.
                EXPECT_NE(BodyXML(d).find("<w:spacing w:line=\"240\" w:lineRule=\"exact\"/>"), std::string::npos);
            } },
        { "a positive first-line indent is w:firstLine", plain,
            [](DOCXDocument& d) {
                auto p = Child(d, 0);
                d.WriteParagraphFields(p.get(), p.get(), true, { Field(ParagraphFieldWrite::kFirstLineIndent, 360) });
            },
            [](DOCXDocument& d) { EXPECT_NE(BodyXML(d).find("<w:ind w:firstLine=\"360\"/>"), std::string::npos); } },
        { "a table at offset 0 goes before the paragraph", plain,
            [](DOCXDocument& d) { EXPECT_TRUE(d.InsertTable(Child(d, 0).get(), 0, 2, 2)); },
            [&plain](DOCXDocument& d) {
                // At offset 0 nothing is split off: the original paragraph follows the table
                // unchanged, with no empty paragraph before it. Two rows of two columns give four
                // cells.
                std::string body = BodyXML(d);
                EXPECT_EQ(body.find("<w:tbl>"), 0u) << body;
                EXPECT_NE(body.find("</w:tbl>" + plain), std::string::npos) << body;
                EXPECT_EQ(Count(body, "<w:tr>"), 2u);
                EXPECT_EQ(Count(body, "<w:tc>"), 4u);
            } },
        { "a table inside a paragraph splits it", plain,
            [](DOCXDocument& d) { EXPECT_TRUE(d.InsertTable(Child(d, 0).get(), 5, 1, 1)); },
            [](DOCXDocument& d) {
                // The split at 5 leaves the space at the start of the second half. That half needs
                // xml:space="preserve", or a reader could drop the space.
                std::string body = BodyXML(d);
                EXPECT_EQ(body.find("<w:p><w:r><w:t>hello</w:t></w:r></w:p><w:tbl>"), 0u) << body;
                EXPECT_NE(body.find("</w:tbl><w:p><w:r><w:t xml:space=\"preserve\"> world</w:t></w:r></w:p>"),
                    std::string::npos)
                    << body;
            } },
        { "accepting the middle of a w:ins splits it",
            "<w:p><w:ins w:id=\"3\" w:author=\"A\"><w:r><w:t>abcdef</w:t></w:r></w:ins></w:p>",
            [](DOCXDocument& d) { EXPECT_TRUE(d.AcceptTrackInsertTextChange(Child(d, 0).get(), 2, 2, nullptr)); },
            [](DOCXDocument& d) {
                // Offset 2 and length 2 pick "cd" out of "abcdef". The accepted text leaves the
                // insertion as an ordinary run, and the pieces on either side both keep id and
                // author.
                EXPECT_EQ(BodyXML(d),
                    "<w:p><w:ins w:id=\"3\" w:author=\"A\"><w:r><w:t>ab</w:t></w:r></w:ins><w:r><w:t>cd</w:t></w:r>"
                    "<w:ins w:id=\"3\" w:author=\"A\"><w:r><w:t>ef</w:t></w:r></w:ins></w:p>");
            } },
        { "rejecting an insertion keeps the deletion nested in it",
            "<w:p><w:ins w:id=\"3\" w:author=\"A\"><w:r><w:t>ab</w:t></w:r><w:del w:id=\"4\" w:author=\"B\"><w:r>"
            "<w:delText>x</w:delText></w:r></w:del></w:ins></w:p>",
            [](DOCXDocument& d) { EXPECT_TRUE(d.RejectTrackInsertTextChange(Child(d, 0).get(), 0, 2, nullptr)); },
            [](DOCXDocument& d) {
                // Deleted text counts nothing, so length 2 is exactly "ab". The w:ins must
                // survive, since another author's deletion still sits in it.
                EXPECT_EQ(BodyXML(d),
                    "<w:p><w:ins w:id=\"3\" w:author=\"A\"><w:del w:id=\"4\" "
                    "w:author=\"B\"><w:r><w:delText>x</w:delText>"
                    "</w:r></w:del></w:ins></w:p>");
            } },
        { "text between two runs of a content control goes between them",
            "<w:p><w:r><w:t>ab</w:t></w:r><w:sdt><w:sdtContent><w:r><w:t>cd</w:t></w:r><w:bookmarkEnd w:id=\"1\"/>"
            "<w:r><w:rPr><w:i/></w:rPr><w:t>ef</w:t></w:r></w:sdtContent></w:sdt></w:p>",
            [](DOCXDocument& d) { ASSERT_TRUE(d.InsertParagraphText(Child(d, 0).get(), 4, u"XY")); },
            [](DOCXDocument& d) {
                // Offset 4 is both the end of "cd" and the start of "ef". The new run goes after
                // the bookmark end, directly before "ef", and takes the plain formatting of "cd"
                // and not the italics after it.
                EXPECT_EQ(BodyXML(d),
                    "<w:p><w:r><w:t>ab</w:t></w:r><w:sdt><w:sdtContent><w:r><w:t>cd</w:t></w:r>"
                    "<w:bookmarkEnd w:id=\"1\"/><w:r><w:t>XY</w:t></w:r><w:r><w:rPr><w:i/></w:rPr><w:t>ef</w:t></w:r>"
                    "</w:sdtContent></w:sdt></w:p>");
            } },
        { "text between two runs of an insertion stays between them",
            "<w:p><w:ins w:id=\"3\" w:author=\"A\"><w:r><w:t>ab</w:t></w:r><w:r><w:rPr><w:i/></w:rPr><w:t>cd</w:t>"
            "</w:r></w:ins></w:p>",
            [](DOCXDocument& d) { ASSERT_TRUE(d.InsertParagraphText(Child(d, 0).get(), 2, u"X")); },
            [](DOCXDocument& d) {
                // The same boundary rule inside an insertion: the new run stays within the w:ins
                // and has no italics, like the run before it.
                EXPECT_EQ(BodyXML(d),
                    "<w:p><w:ins w:id=\"3\" w:author=\"A\"><w:r><w:t>ab</w:t></w:r><w:r><w:t>X</w:t></w:r><w:r><w:rPr>"
                    "<w:i/></w:rPr><w:t>cd</w:t></w:r></w:ins></w:p>");
            } },
        { "tracked text between two runs of another change's insertion is cut out of it",
            "<w:p><w:ins w:id=\"3\" w:author=\"A\"><w:r><w:t>ab</w:t></w:r><w:r><w:rPr><w:i/></w:rPr><w:t>cd</w:t>"
            "</w:r></w:ins></w:p>",
            [](DOCXDocument& d) {
                auto p = Child(d, 0);
                // Two steps, as the row above shows that the plain insertion lands inside change
                // 3. Marking it as change 9 then has to cut that w:ins in two around the new run.
                ASSERT_TRUE(d.InsertParagraphText(p.get(), 2, u"X"));
                Ref<Quv_TrackChangeInfo> info = Change(9);
                EXPECT_TRUE(d.TrackInsertTextChange(p.get(), 2, 1, info.get()));
            },
            [](DOCXDocument& d) {
                const std::string body = BodyXML(d);
                EXPECT_EQ(BodyText(d), "ab|X|cd|") << body;
                // The halves of change 3 both keep its id, so it is found twice, and with change 9
                // there are three insertions in all.
                EXPECT_EQ(Count(body, "w:id=\"3\""), 2u) << body;
                EXPECT_EQ(Count(body, "w:id=\"9\""), 1u) << body;
                EXPECT_EQ(Count(body, "<w:ins"), 3u) << body;
                EXPECT_LT(body.find("w:id=\"9\""), body.find("<w:t>X</w:t>")) << body;
            } },
        { "typing inside a w:ins with the same number adds none",
            "<w:p><w:ins w:id=\"7\" w:author=\"A\"><w:r><w:t>abc</w:t></w:r></w:ins></w:p>",
            [](DOCXDocument& d) {
                auto p = Child(d, 0);
                ASSERT_TRUE(d.InsertParagraphText(p.get(), 1, u"X"));
                // The number equals the w:id of the insertion around the text, so the new glyph
                // already belongs to that change and needs no wrapper of its own.
                Ref<Quv_TrackChangeInfo> info = Change(7);
                d.TrackInsertTextChange(p.get(), 1, 1, info.get());
            },
            [](DOCXDocument& d) {
                EXPECT_EQ(BodyXML(d), "<w:p><w:ins w:id=\"7\" w:author=\"A\"><w:r><w:t>aXbc</w:t></w:r></w:ins></w:p>");
            } },
        { "a tracked insertion wraps its runs", plain,
            [](DOCXDocument& d) {
                Ref<Quv_TrackChangeInfo> info = Change(9);
                // The author is set on the package, not on the change, and must be set before the
                // edit that writes it. Its ampersand and quotes have to come out as entities
                // inside the attribute.
                d.SetRevisionAuthor(String::Create(u"A&B \"C\""));
                EXPECT_TRUE(d.TrackInsertTextChange(Child(d, 0).get(), 6, 5, info.get()));
            },
            [](DOCXDocument& d) {
                // Offset 6 and length 5 are "world". The cut leaves "hello " with a trailing
                // space, hence its xml:space="preserve".
                EXPECT_EQ(BodyXML(d),
                    "<w:p><w:r><w:t xml:space=\"preserve\">hello </w:t></w:r><w:ins w:id=\"9\" "
                    "w:author=\"A&amp;B &quot;C&quot;\"><w:r><w:t>world</w:t></w:r></w:ins></w:p>");
            } },
        { "a tracked deletion across text and a deletion gives two w:del",
            "<w:p><w:r><w:t>ab</w:t></w:r><w:del w:id=\"1\" w:author=\"X\"><w:r><w:delText>q</w:delText></w:r></w:del>"
            "<w:r><w:t>cd</w:t></w:r></w:p>",
            [](DOCXDocument& d) {
                // Offset 1 and length 2 cover "b" and "c", as the deleted "q" between them counts
                // nothing. The older deletion is left whole, so the new one is written in two
                // pieces around it, both with id 2.
                Ref<Quv_TrackChangeInfo> info = Change(2);
                EXPECT_TRUE(d.TrackDeleteContentChange(Child(d, 0).get(), 1, 2, info.get(), KSTR("Y")));
            },
            [](DOCXDocument& d) {
                EXPECT_EQ(BodyXML(d),
                    "<w:p><w:r><w:t>a</w:t></w:r><w:del w:id=\"2\" w:author=\"Y\"><w:r><w:delText>b</w:delText></w:r>"
                    "</w:del><w:del w:id=\"1\" w:author=\"X\"><w:r><w:delText>q</w:delText></w:r></w:del>"
                    "<w:del w:id=\"2\" w:author=\"Y\"><w:r><w:delText>c</w:delText></w:r></w:del><w:r><w:t>d</w:t>"
                    "</w:r></w:p>");
            } },
        { "deleting one's own insertion removes it; another author's gets a w:del inside",
            "<w:p><w:ins w:id=\"1\" w:author=\"me\"><w:r><w:t>ab</w:t></w:r></w:ins><w:ins w:id=\"2\" "
            "w:author=\"you\"><w:r><w:t>cd</w:t></w:r></w:ins></w:p>",
            [](DOCXDocument& d) {
                // The first insertion is by "me" and the deletion by "ME": authors are compared
                // without regard to case, so that insertion counts as one's own and disappears
                // with its text.
                Ref<Quv_TrackChangeInfo> info = Change(3);
                EXPECT_TRUE(d.TrackDeleteContentChange(Child(d, 0).get(), 0, 4, info.get(), KSTR("ME")));
            },
            [](DOCXDocument& d) {
                EXPECT_EQ(BodyXML(d),
                    "<w:p><w:ins w:id=\"2\" w:author=\"you\"><w:del w:id=\"3\" w:author=\"ME\"><w:r><w:delText>cd"
                    "</w:delText></w:r></w:del></w:ins></w:p>");
            } },
        { "rejecting a deletion found by place makes its text ordinary",
            "<w:p><w:r><w:t>a</w:t></w:r><w:del w:id=\"1\" w:author=\"X\"><w:r><w:delText>1</w:delText></w:r><w:r>"
            "<w:delText>2</w:delText></w:r><w:r><w:delText>3</w:delText></w:r></w:del></w:p>",
            [](DOCXDocument& d) {
                // Deleted text has no glyphs in the paragraph, so the place is the offset where
                // the deletion sits, 1, and the length counts deleted characters.
                auto p = Child(d, 0);
                // The first run's text is accepted away, the second is rejected.
                EXPECT_TRUE(d.ResolveDeletionAt(p.get(), 1, 1, true));
                // The same arguments now mean the next run: with "1" accepted away, the deletion
                // at offset 1 starts with "2". Rejecting it moves "2" out as ordinary text, and
                // "3" stays deleted.
                EXPECT_TRUE(d.ResolveDeletionAt(p.get(), 1, 1, false));
            },
            [](DOCXDocument& d) {
                EXPECT_EQ(BodyXML(d),
                    "<w:p><w:r><w:t>a</w:t></w:r><w:r><w:t>2</w:t></w:r><w:del w:id=\"1\" w:author=\"X\"><w:r>"
                    "<w:delText>3</w:delText></w:r></w:del></w:p>");
            } },
        { "a span back to 1 removes w:gridSpan and keeps w:tcPr",
            "<w:tbl><w:tr><w:tc><w:tcPr><w:gridSpan w:val=\"2\"/></w:tcPr><w:p/></w:tc></w:tr></w:tbl>",
            [](DOCXDocument& d) { EXPECT_TRUE(d.SetTableCellColSpan(Child(d, 0).get(), 0, 0, 1)); },
            [](DOCXDocument& d) {
                // A span of 1 is the default and is expressed by leaving the element out; the
                // emptied w:tcPr is not removed with it.
                EXPECT_EQ(BodyXML(d), "<w:tbl><w:tr><w:tc><w:tcPr/><w:p/></w:tc></w:tr></w:tbl>");
            } },
        { "a half-wide cell is 2500 fiftieths of a percent",
            "<w:tbl><w:tr><w:tc><w:tcPr><w:vAlign w:val=\"top\"/></w:tcPr><w:p/></w:tc></w:tr></w:tbl>",
            [](DOCXDocument& d) { EXPECT_TRUE(d.SetTableCellWidth(Child(d, 0).get(), 0, 0, true, true, 0, 0.5)); },
            [](DOCXDocument& d) {
                // The pct unit is a fiftieth of a percent, so the full width is 5000 and 0.5 gives
                // 2500. The new w:tcW must come before the w:vAlign already there.
                EXPECT_NE(BodyXML(d).find("<w:tcPr><w:tcW w:w=\"2500\" w:type=\"pct\"/><w:vAlign"), std::string::npos)
                    << BodyXML(d);
            } },
        { "row heights", "<w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>",
            [](DOCXDocument& d) {
                // Heights are given in inches and written in twentieths of a point: 0.5 × 1440 =
                // 720. The last argument chooses the exact rule. The second row gives no height,
                // which comes out as 0 with the auto rule.
                EXPECT_TRUE(d.SetTableRowHeight(Child(d, 0).get(), 0, true, 0.5, true));
                EXPECT_TRUE(d.SetTableRowHeight(Child(d, 0).get(), 1, false, 0, false));
            },
            [](DOCXDocument& d) {
                std::string body = BodyXML(d);
                EXPECT_NE(body.find("<w:trHeight w:val=\"720\" w:hRule=\"exact\"/>"), std::string::npos) << body;
                EXPECT_NE(body.find("<w:trHeight w:val=\"0\" w:hRule=\"auto\"/>"), std::string::npos) << body;
            } },
        { "deleting a range over a whole table removes the w:tbl",
            "<w:p><w:r><w:t>ab</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>x</w:t></w:r></w:p></w:tc></w:tr>"
            "</w:tbl><w:p><w:r><w:t>cd</w:t></w:r></w:p>",
            [](DOCXDocument& d) { EXPECT_TRUE(d.DeleteContent(Child(d, 0).get(), 1, Child(d, 2).get(), 1, 7)); },
            [](DOCXDocument& d) {
                // What is left of the two outer paragraphs is joined into one, but "a" and "d"
                // remain separate runs.
                EXPECT_EQ(BodyXML(d), "<w:p><w:r><w:t>a</w:t></w:r><w:r><w:t>d</w:t></w:r></w:p>");
            } },
        { "a deletion reaching the mark merges, keeping the first w:pPr",
            "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t>ab</w:t></w:r></w:p><w:p><w:pPr><w:jc "
            "w:val=\"right\"/></w:pPr><w:r><w:t>cd</w:t></w:r></w:p>",
            [](DOCXDocument& d) { EXPECT_TRUE(d.DeleteContent(Child(d, 0).get(), 1, Child(d, 0).get(), 3, 2)); },
            [](DOCXDocument& d) {
                // The paragraph is "ab" plus its mark, so offsets 1 to 3 cover "b" and the mark.
                // The second paragraph's runs move up, and its right alignment is lost with its
                // w:pPr.
                EXPECT_EQ(BodyXML(d),
                    "<w:p><w:pPr><w:jc "
                    "w:val=\"center\"/></w:pPr><w:r><w:t>a</w:t></w:r><w:r><w:t>cd</w:t></w:r></w:p>");
            } },
        { "an empty paragraph before a table goes when its mark is deleted",
            "<w:p/><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/>",
            [](DOCXDocument& d) { EXPECT_TRUE(d.DeleteContent(Child(d, 0).get(), 0, Child(d, 0).get(), 1, 1)); },
            [](DOCXDocument& d) { EXPECT_EQ(BodyXML(d), "<w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/>"); } },
        { "a mark that cannot merge ends the deletion",
            "<w:p><w:r><w:t>ab</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>",
            [](DOCXDocument& d) { d.DeleteContent(Child(d, 0).get(), 1, Child(d, 0).get(), 3, 2); },
            [](DOCXDocument& d) {
                // The "b" before the mark is still deleted; the mark stays because a paragraph
                // cannot be joined with a table.
                EXPECT_EQ(
                    BodyXML(d), "<w:p><w:r><w:t>a</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>");
            } },
        { "a bookmark at the mark of an empty paragraph goes at its end, its name escaped", "<w:p/>",
            [](DOCXDocument& d) {
                // The name mixes characters that have entities with a control character that XML
                // 1.0 cannot hold even as a reference, so that one is written as _x0001_.
                Ref<DocumentBookmark> mark = DocumentBookmark::Create();
                mark->SetID(5);
                mark->SetName(String::Create(u"A&B<\"c\">\x01").get());
                EXPECT_TRUE(d.InsertBookmark(mark.get(), Child(d, 0).get(), 0, Child(d, 0).get(), 0));
            },
            [](DOCXDocument& d) {
                EXPECT_EQ(BodyXML(d),
                    "<w:p><w:bookmarkStart w:id=\"5\" w:name=\"A&amp;B&lt;&quot;c&quot;&gt;_x0001_\"/><w:bookmarkEnd "
                    "w:id=\"5\"/></w:p>");
            } },
        { "comment marks in order with one id", plain,
            [](DOCXDocument& d) {
                // The first comment covers "hello", 0 to 5, and its reference run then takes
                // offset 5. That moves the space to 6 and "world" from 6–11 to 7–12, which is why
                // the second range starts at 7.
                auto p = Child(d, 0);
                EXPECT_TRUE(d.AddCommentRange(p.get(), 0, p.get(), 5, KSTR("A&B"), nullptr, KSTR("t<")));
                // The first one's reference run is a glyph of the paragraph now.
                EXPECT_TRUE(d.AddCommentRange(p.get(), 7, p.get(), 12, KSTR("C"), nullptr, KSTR("u")));
            },
            [](DOCXDocument& d) {
                // Each reference run follows the end mark of its own range, and all three marks
                // carry the same id. "world" has xml:space="preserve" without needing it, because
                // it was cut from the piece " world" that the first edit made.
                EXPECT_EQ(BodyXML(d),
                    "<w:p><w:commentRangeStart w:id=\"0\"/><w:r><w:t>hello</w:t></w:r><w:commentRangeEnd w:id=\"0\"/>"
                    "<w:r><w:rPr><w:rStyle w:val=\"CommentReference\"/></w:rPr><w:commentReference w:id=\"0\"/></w:r>"
                    "<w:r><w:t xml:space=\"preserve\"> </w:t></w:r><w:commentRangeStart w:id=\"1\"/><w:r><w:t "
                    "xml:space=\"preserve\">world"
                    "</w:t></w:r><w:commentRangeEnd w:id=\"1\"/><w:r><w:rPr><w:rStyle w:val=\"CommentReference\"/>"
                    "</w:rPr><w:commentReference w:id=\"1\"/></w:r></w:p>");
                // The author and the text live in the comments part, one escaped as an attribute
                // and the other as element text.
                std::string comments = Serialise(d.GetCommentsXMLDocument());
                EXPECT_NE(comments.find("w:id=\"0\" w:author=\"A&amp;B\""), std::string::npos) << comments;
                EXPECT_NE(comments.find("<w:t xml:space=\"preserve\">t&lt;</w:t>"), std::string::npos) << comments;
            } },
        { "the first footnote makes the part and its three styles", plain,
            [](DOCXDocument& d) {
                // The first reference takes a glyph at offset 5, so offset 11 of the second call
                // is before the "d" of "world", not at the end of the text.
                EXPECT_TRUE(d.AddFootnote(Child(d, 0).get(), 5, u"note & more"));
                EXPECT_TRUE(d.AddFootnote(Child(d, 0).get(), 11, u"second"));
            },
            [](DOCXDocument& d) {
                ASSERT_TRUE(d.GetFootnotesIfAny());
                std::string styles = Serialise(d.GetDOCXStyles()->GetPart()->GetXMLDocument());
                // One of each after two footnotes: the second note must reuse the styles that the
                // first one made.
                for (const char* id : { "FootnoteText", "FootnoteTextChar", "FootnoteReference" })
                    EXPECT_EQ(Count(styles, std::string("w:styleId=\"") + id + "\""), 1u) << id;
                std::string body = BodyXML(d);
                EXPECT_EQ(Count(body, "<w:footnoteReference"), 2u) << body;
                EXPECT_NE(body.find("<w:t>hello</w:t></w:r><w:r><w:rPr><w:rStyle w:val=\"FootnoteReference\"/>"),
                    std::string::npos)
                    << body;
            } },
        { "a package with the text styles gets only the reference style", plain,
            [](DOCXDocument& d) { EXPECT_TRUE(d.AddEndnote(Child(d, 0).get(), 0, u"e")); },
            [](DOCXDocument& d) {
                // This row's package already has EndnoteText and EndnoteTextChar, so a count of 1
                // for EndnoteText means that no second definition was added. The reference style
                // was missing and is made, with superscript.
                std::string styles = Serialise(d.GetDOCXStyles()->GetPart()->GetXMLDocument());
                EXPECT_EQ(Count(styles, "w:styleId=\"EndnoteText\""), 1u);
                EXPECT_EQ(Count(styles, "w:styleId=\"EndnoteReference\""), 1u);
                EXPECT_NE(styles.find("<w:vertAlign w:val=\"superscript\"/>"), std::string::npos);
            } },
        { "the direction of an empty paragraph's text sits on an empty run",
            "<w:p><w:pPr><w:jc w:val=\"left\"/></w:pPr></w:p>",
            [](DOCXDocument& d) { EXPECT_TRUE(d.SetParagraphTextRTL(Child(d, 0).get(), 0, 0, true)); },
            [](DOCXDocument& d) {
                // Direction is a run property, so a paragraph without runs gets one with an empty
                // w:t to carry it.
                EXPECT_EQ(BodyXML(d),
                    "<w:p><w:pPr><w:jc w:val=\"left\"/></w:pPr><w:r><w:rPr><w:rtl/></w:rPr><w:t/></w:r></w:p>");
            } },
        { "text direction over part of a run", plain,
            [](DOCXDocument& d) { EXPECT_TRUE(d.SetParagraphTextRTL(Child(d, 0).get(), 0, 5, true)); },
            [](DOCXDocument& d) {
                // The run is cut at 5 and w:rtl goes on the first part alone; the second starts
                // with a space and so needs xml:space="preserve".
                EXPECT_EQ(BodyXML(d),
                    "<w:p><w:r><w:rPr><w:rtl/></w:rPr><w:t>hello</w:t></w:r><w:r><w:t xml:space=\"preserve\"> "
                    "world</w:t></w:r></w:p>");
            } },
        { "tracking on twice leaves one w:trackRevisions", plain,
            [](DOCXDocument& d) {
                EXPECT_TRUE(d.EnableTrackChanges(true));
                EXPECT_TRUE(d.EnableTrackChanges(true));
            },
            [](DOCXDocument& d) {
                // Switching off inside the check must remove the element altogether and not leave
                // one that says false.
                EXPECT_EQ(Count(Serialise(d.GetSettingsXMLDocument()), "trackRevisions"), 1u);
                d.EnableTrackChanges(false);
                EXPECT_EQ(Count(Serialise(d.GetSettingsXMLDocument()), "trackRevisions"), 0u);
            } },
    };
    for (const MirrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The package with the endnote text styles is chosen by comparing the row's name, so
        // renaming that row means changing this string too. Otherwise the row would run with the
        // default styles and no longer test their reuse.
        Ref<DOCXDocument> package
            = c.name == std::string("a package with the text styles gets only the reference style") ? Package(c.body,
                  "<w:style w:type=\"paragraph\" w:styleId=\"EndnoteText\"><w:name w:val=\"endnote text\"/></w:style>"
                  "<w:style w:type=\"character\" w:styleId=\"EndnoteTextChar\"><w:name w:val=\"Endnote Text "
                  "Char\"/></w:style>")
                                                                                                    : Package(c.body);
        // The package is new for each row, so no edit carries over. The check runs directly after
        // the edit on the same package, and the last line asks that the edit was noted as a change
        // to be saved.
        c.edit(*package);
        c.check(*package);
        EXPECT_TRUE(package->HasChangedParts());
    }
}

TEST(DOCXMirror, NotesUseThePackagesNoteStylesByName)
{
    // Styles named as the note styles are, under other ids, and a "Normal"
    // whose id is not "Normal": the new notes use those ids, and a style
    // that must be made is based on that Normal.
    const std::string styles
        = "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"Normal\"/></w:style>"
          "<w:style w:type=\"paragraph\" w:styleId=\"a3\"><w:name w:val=\"Footnote Text\"/></w:style>"
          "<w:style w:type=\"character\" w:styleId=\"a5\"><w:name w:val=\"footnote reference\"/></w:style>";
    // The two footnote names differ in their capitals, "Footnote Text" and "footnote reference",
    // and both have to be found. There are no endnote styles, so those have to be made.
    Ref<DOCXDocument> package = Package("<w:p><w:r><w:t>hello world</w:t></w:r></w:p>", styles);
    EXPECT_TRUE(package->AddFootnote(Child(*package, 0).get(), 5, u"f"));
    EXPECT_TRUE(package->AddEndnote(Child(*package, 0).get(), 0, u"e"));
    std::string made = Serialise(package->GetDOCXStyles()->GetPart()->GetXMLDocument());
    EXPECT_EQ(Count(made, "w:styleId=\"FootnoteText\""), 0u) << made;
    EXPECT_EQ(Count(made, "w:styleId=\"FootnoteReference\""), 0u) << made;
    EXPECT_EQ(Count(made, "w:styleId=\"EndnoteText\""), 1u) << made;
    size_t endnoteText = made.find("w:styleId=\"EndnoteText\"");
    // The search starts at the EndnoteText definition so that it cannot match an earlier style.
    // The id "a" is that of the style named Normal; a w:basedOn of "Normal" would point to no
    // style in this package.
    EXPECT_NE(made.find("<w:basedOn w:val=\"a\"/>", endnoteText), std::string::npos) << made;
    std::string footnotes = Serialise(package->GetFootnotesIfAny()->GetPart()->GetXMLDocument());
    // The note's paragraph and its number mark live in the footnotes part, while the run with the
    // reference is in the body; both places must use the ids found by name.
    EXPECT_NE(footnotes.find("<w:pStyle w:val=\"a3\"/>"), std::string::npos) << footnotes;
    EXPECT_NE(footnotes.find("<w:rStyle w:val=\"a5\"/>"), std::string::npos) << footnotes;
    std::string body = BodyXML(*package);
    EXPECT_NE(body.find("<w:rStyle w:val=\"a5\"/></w:rPr><w:footnoteReference"), std::string::npos) << body;
    EXPECT_NE(body.find("<w:rStyle w:val=\"EndnoteReference\"/></w:rPr><w:endnoteReference"), std::string::npos)
        << body;
}

// ---- Element order against the schema's sequences ----

const std::vector<std::string> kCTPPr = { "pStyle", "keepNext", "keepLines", "pageBreakBefore", "framePr",
    "widowControl", "numPr", "suppressLineNumbers", "pBdr", "shd", "tabs", "suppressAutoHyphens", "kinsoku", "wordWrap",
    "overflowPunct", "topLinePunct", "autoSpaceDE", "autoSpaceDN", "bidi", "adjustRightInd", "snapToGrid", "spacing",
    "ind", "contextualSpacing", "mirrorIndents", "suppressOverlap", "jc", "textDirection", "textAlignment",
    "textboxTightWrap", "outlineLvl", "divId", "cnfStyle", "rPr", "sectPr", "pPrChange" };
// Names are listed without the prefix, as ExpectOrder cuts it off. A child whose name is missing
// from its list is reported, so an element newly written by an edit may need its place here first.
const std::vector<std::string> kCTRPr = { "rStyle", "rFonts", "b", "bCs", "i", "iCs", "caps", "smallCaps", "strike",
    "dstrike", "outline", "shadow", "emboss", "imprint", "noProof", "snapToGrid", "vanish", "webHidden", "color",
    "spacing", "w", "kern", "position", "sz", "szCs", "highlight", "u", "effect", "bdr", "shd", "fitText", "vertAlign",
    "rtl", "cs", "em", "lang", "eastAsianLayout", "specVanish", "oMath" };
const std::vector<std::string> kCTSectPr = { "headerReference", "footerReference", "footnotePr", "endnotePr", "type",
    "pgSz", "pgMar", "paperSrc", "pgBorders", "lnNumType", "pgNumType", "cols", "formProt", "vAlign", "noEndnote",
    "titlePg", "textDirection", "bidi", "rtlGutter", "docGrid", "printerSettings", "sectPrChange" };
// The bookmark marks stand ahead of the properties, so they may come first in a table but are
// reported if they follow a row.
const std::vector<std::string> kCTTbl = { "bookmarkStart", "bookmarkEnd", "tblPr", "tblGrid", "tr" };
const std::vector<std::string> kCTTblPr
    = { "tblStyle", "tblpPr", "tblOverlap", "bidiVisual", "tblStyleRowBandSize", "tblStyleColBandSize", "tblW", "jc",
          "tblCellSpacing", "tblInd", "tblBorders", "shd", "tblLayout", "tblCellMar", "tblLook" };
const std::vector<std::string> kCTTrPr = { "cnfStyle", "divId", "gridBefore", "gridAfter", "wBefore", "wAfter",
    "cantSplit", "trHeight", "tblHeader", "tblCellSpacing", "jc", "hidden", "ins", "del", "trPrChange" };
const std::vector<std::string> kCTTcPr
    = { "cnfStyle", "tcW", "gridSpan", "hMerge", "vMerge", "tcBorders", "shd", "noWrap", "tcMar", "textDirection",
          "tcFitText", "vAlign", "hideMark", "headers", "cellIns", "cellDel", "cellMerge", "tcPrChange" };
const std::vector<std::string> kCTNumbering = { "numPicBullet", "abstractNum", "num", "numIdMacAtCleanup" };
const std::vector<std::string> kCTAbstractNum
    = { "nsid", "multiLevelType", "tmpl", "name", "styleLink", "numStyleLink", "lvl" };
const std::vector<std::string> kCTLvl = { "start", "numFmt", "lvlRestart", "pStyle", "isLgl", "suff", "lvlText",
    "lvlPicBulletId", "legacy", "lvlJc", "pPr", "rPr" };
// With a single name the order cannot fail; the check shows instead that the part holds comments
// and nothing else directly under its root.
const std::vector<std::string> kCTComments = { "comment" };

// Every "<w:NAME" child of each element named parent appears in the
// sequence's order.
void ExpectOrder(const std::string& xml, const std::string& parent, const std::vector<std::string>& sequence)
{
    size_t from = 0;
    size_t seen = 0;
    // The tag is left open, so "<w:pPr" also matches <w:pPrChange>. The character after it settles
    // the matter: '>' or a space is the element wanted. A self-closed <w:pPr/> is skipped too, as
    // it has no children to order.
    const std::string open = "<w:" + parent;
    while ((from = xml.find(open, from)) != std::string::npos) {
        char after = xml[from + open.size()];
        if (after != '>' && after != ' ') {
            from += open.size();
            continue;
        }
        ++seen;
        // The first end tag of that name is taken as the element's own. This holds as long as the
        // element does not contain another of the same name, so a table with a table in one of its
        // cells would be cut short here.
        size_t end = xml.find("</w:" + parent + ">", from);
        if (end == std::string::npos)
            break;
        // Direct children only: skip nested elements by depth.
        std::string inner = xml.substr(xml.find('>', from) + 1, end - xml.find('>', from) - 1);
        // Depth 0 means a direct child of the parent. A start tag raises it and an end tag lowers
        // it, so the runs inside a cell are not measured against the table's sequence. Rank is the
        // furthest place in the sequence reached so far.
        int depth = 0;
        size_t rank = 0;
        // Each tag of the inner text: "<w:NAME ...>", "</w:NAME>" or "<w:NAME .../>".
        for (size_t at = inner.find('<'); at != std::string::npos; at = inner.find('<', at + 1)) {
            size_t close = inner.find('>', at);
            if (close == std::string::npos)
                break;
            std::string whole = inner.substr(at + 1, close - at - 1);
            bool closing = !whole.empty() && whole[0] == '/';
            // A self-closed tag has no end tag to lower the depth again, so it must not raise it.
            bool empty = !whole.empty() && whole.back() == '/';
            std::string name = whole.substr(closing ? 1 : 0);
            name = name.substr(0, name.find_first_of(" /"));
            // Start and end tags with other prefixes are both passed over, so the depth stays
            // balanced. Their children with the w: prefix then count at the depth outside them.
            if (name.rfind("w:", 0) != 0)
                continue;
            name = name.substr(2);
            if (closing) {
                --depth;
                continue;
            }
            if (depth == 0) {
                auto found = std::find(sequence.begin(), sequence.end(), name);
                EXPECT_NE(found, sequence.end()) << parent << " holds " << name;
                // An unknown name gets the place after the last one. It becomes the rank, so known
                // children after it are reported as out of order as well; the first message is the
                // one to read.
                size_t r = static_cast<size_t>(found - sequence.begin());
                // Equal places are allowed, since rows, levels and comments repeat.
                EXPECT_GE(r, rank) << name << " out of order in " << parent << ": " << inner;
                rank = std::max(rank, r);
            }
            if (!empty)
                ++depth;
        }
        // Goes on from the end tag, so the next search finds the next element outside this one.
        from = end;
    }
    // Without this the check would pass when the element was not written at all.
    EXPECT_GT(seen, 0u) << "no " << parent;
}

TEST(DOCXMirror, MadeElementsFollowTheSchemaOrder)
{
    // The given XML already holds children that come late in their sequences, such as w:jc,
    // w:docGrid, w:vAlign and w:lang. New elements that were simply appended would land behind
    // them and fail.
    Ref<DOCXDocument> d = Package("<w:p><w:pPr><w:jc w:val=\"left\"/><w:rPr><w:b/></w:rPr><w:sectPr><w:pgSz "
                                  "w:w=\"12240\" w:h=\"15840\"/><w:docGrid w:linePitch=\"360\"/></w:sectPr></w:pPr>"
                                  "<w:r><w:rPr><w:lang w:val=\"en\"/></w:rPr><w:t>hello world</w:t></w:r></w:p>"
                                  "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid><w:gridCol "
                                  "w:w=\"100\"/></w:tblGrid><w:tr><w:tc><w:tcPr><w:vAlign w:val=\"top\"/></w:tcPr>"
                                  "<w:p/></w:tc></w:tr></w:tbl><w:p/><w:sectPr><w:docGrid w:linePitch=\"360\"/>"
                                  "</w:sectPr>");
    // Both objects are taken before any edit. Inserting a table before the paragraph shifts the
    // body's children, so looking them up by index again later would give other elements.
    auto p = Child(*d, 0);
    auto table = Child(*d, 1);
    d->WriteParagraphFields(p.get(), p.get(), true,
        { Field(ParagraphFieldWrite::kLineSpacing, 0, 2), Field(ParagraphFieldWrite::kLeftMargin, 720),
            Field(ParagraphFieldWrite::kSpaceAbove, 0), Field(ParagraphFieldWrite::kNoSpaceSameStyle, 1),
            Field(ParagraphFieldWrite::kFirstLineIndent, -360) });
    d->SetParagraphRTL(p.get(), true);
    d->SetParagraphTabStops(p.get(), nullptr);
    d->SetSectionRTL(p.get(), true);
    d->SetSectionColumns(p.get(), nullptr, true, 2);
    d->SetTableRTL(table.get(), true);
    d->SetTableRowHeight(table.get(), 0, true, 1, false);
    d->SetTableCellColSpan(table.get(), 0, 0, 2);
    d->SetTableCellWidth(table.get(), 0, 0, true, false, 1440, 0);
    // Adds a second table, made from nothing, so the table sequences are checked on it as well as
    // on the edited one.
    d->InsertTable(p.get(), 0, 2, 1);
    d->AddCommentRange(p.get(), 0, p.get(), 5, KSTR("A"), nullptr, KSTR("c"));
    // Three levels with different traits: a bullet that starts at 1, a level that starts at 0, and
    // one whose first line is set further in than its text. The format of the last two holds
    // characters that need escaping.
    Ref<DocumentListLevelGroup> group = DocumentListLevelGroup::Create(false, false);
    for (uint32_t i = 0; i < 3; ++i) {
        Ref<DocumentListLevelStyle> level = DocumentListLevelStyle::Create();
        level->SetListType(i == 0 ? 2 : 15);
        level->SetStartAt(i == 1 ? 0 : 1);
        level->SetFormat(String::Create(i == 0 ? u"\u2022" : u"%2.&<\""));
        // In inches: 0.5, 1 and 1.5, which come out as 720, 1440 and 2160 twentieths of a point.
        level->SetIndentAt(0.5 * (i + 1));
        // The sign decides the attribute: -0.25 is written as a hanging indent of 360, and 0.25 as
        // a first-line indent of 360.
        level->SetAlignedAt(i == 2 ? 0.25 : -0.25);
        group->SetListLevelStyleAt(i, level);
    }
    // The list is made twice from one group because the second call meets a w:num already in the
    // part, and its w:abstractNum has to be placed before that.
    ASSERT_TRUE(DOCXListWriter::CreateList(*d, *group));
    ASSERT_TRUE(DOCXListWriter::CreateList(*d, *group));
    std::string main = Main(*d);
    ExpectOrder(main, "pPr", kCTPPr);
    ExpectOrder(main, "rPr", kCTRPr);
    ExpectOrder(main, "sectPr", kCTSectPr);
    ExpectOrder(main, "tbl", kCTTbl);
    ExpectOrder(main, "tblPr", kCTTblPr);
    ExpectOrder(main, "trPr", kCTTrPr);
    ExpectOrder(main, "tcPr", kCTTcPr);
    ExpectOrder(Serialise(d->GetCommentsXMLDocument()), "comments", kCTComments);
    std::string numbering = Serialise(d->GetNumberingIfAny()->GetPart()->GetXMLDocument());
    ExpectOrder(numbering, "numbering", kCTNumbering);
    ExpectOrder(numbering, "abstractNum", kCTAbstractNum);
    ExpectOrder(numbering, "lvl", kCTLvl);
    // A new list: nsid and tmpl eight hex digits that differ; three levels;
    // w:start for every start set, 0 too; the level text escaped; a positive
    // aligned-at is a first-line indent.
    auto value = [&numbering](const std::string& element) {
        // Finds the first element of that name and takes the eight characters after the opening
        // quote. The 11 is 3 for "<w:" and 8 for the text from the space to the quote. A value
        // shorter than eight would bring its closing quote along and fail the hex check on nsid.
        size_t at = numbering.find("<w:" + element + " w:val=\"");
        return at == std::string::npos ? std::string() : numbering.substr(at + element.size() + 11, 8);
    };
    std::string nsid = value("nsid");
    std::string tmpl = value("tmpl");
    EXPECT_EQ(nsid.find_first_not_of("0123456789abcdef"), std::string::npos) << nsid;
    EXPECT_EQ(nsid.size(), 8u);
    EXPECT_EQ(tmpl.size(), 8u);
    EXPECT_NE(nsid, tmpl);
    // Two lists of three levels. The trailing space in the search keeps w:lvlText and the other
    // longer names out of the count.
    EXPECT_EQ(Count(numbering, "<w:lvl "), 6u);
    EXPECT_EQ(Count(numbering, "<w:start "), 6u);
    EXPECT_NE(numbering.find("<w:start w:val=\"0\"/>"), std::string::npos) << numbering;
    EXPECT_NE(numbering.find("w:val=\"%2.&amp;&lt;&quot;\""), std::string::npos) << numbering;
    // The third level: 1.5 × 1440 = 2160 and 0.25 × 1440 = 360. The next line is the first level,
    // 0.5 × 1440 = 720.
    EXPECT_NE(numbering.find("<w:ind w:left=\"2160\" w:firstLine=\"360\"/>"), std::string::npos) << numbering;
    EXPECT_NE(numbering.find("<w:ind w:left=\"720\" w:hanging=\"360\"/>"), std::string::npos) << numbering;
    // The last abstract list must come before the first w:num, which the second call could break
    // by appending both of its elements at the end.
    EXPECT_LT(numbering.rfind("<w:abstractNum "), numbering.find("<w:num "));
    EXPECT_EQ(Count(numbering, "<w:num "), 2u);
}

// ---- Operations on elements the package does not hold ----

TEST(DOCXMirror, ElementsOutsideThePackageWriteNothing)
{
    Ref<DOCXDocument> d = Package("<w:p><w:r><w:t>ab</w:t></w:r></w:p>");
    // Taken before any call, so the comparison at the end also catches a write that was made and
    // not noted as a change.
    std::string before = Main(*d);
    // A paragraph tag in no tree, wrapped with a null document: it has the right name, but the
    // package does not hold it.
    Ref<XMLTag> loose = XMLTag::Create(KSTR("w:p"), false, false);
    Ref<DOCXDocumentObject> stranger = DOCXDocumentObject::Create(nullptr, loose.get());
    EXPECT_FALSE(d->WriteParagraphFields(stranger.get(), nullptr, true, { Field(ParagraphFieldWrite::kAlignment, 1) }));
    EXPECT_FALSE(d->DeleteContent(stranger.get(), 0, Child(*d, 0).get(), 1, 1));
    // The element is in the package but is a paragraph, so there is no table to take a cell or row
    // from. The remaining calls ask for an insertion and a deletion where there is neither.
    EXPECT_FALSE(d->SetTableCellColSpan(Child(*d, 0).get(), 3, 3, 2));
    EXPECT_FALSE(d->SetTableRowHeight(Child(*d, 0).get(), 9, true, 1, true));
    EXPECT_FALSE(d->AcceptTrackInsertTextChange(Child(*d, 0).get(), 0, 1, nullptr));
    EXPECT_FALSE(d->ResolveDeletionAt(Child(*d, 0).get(), 0, 5, true));
    // A refused edit must not mark the package as changed either, since a caller may decide by
    // this whether anything was edited.
    EXPECT_FALSE(d->HasChangedParts());
    EXPECT_EQ(Main(*d), before);
}

} // namespace docxmirror_test

namespace docxmirror_test {

TEST(DOCXMirror, AJoinRepointsTheSectionsOfTheParagraphThatGoes)
{
    // The body's children are "ab" at 0, the bookmark start at 1, the paragraph with the section
    // break at 2 and an empty one at 3, which explains the indexes below.
    Ref<DOCXDocument> d = Package("<w:p><w:r><w:t>ab</w:t></w:r></w:p><w:bookmarkStart w:id=\"1\" w:name=\"m\"/>"
                                  "<w:p><w:pPr><w:sectPr/></w:pPr><w:r><w:t>cd</w:t></w:r></w:p><w:p/>");
    auto first = Child(*d, 0);
    auto joining = Child(*d, 2);
    auto other = Child(*d, 3);
    Ref<Section1::DOCXParagraphBox> a = Section1::DOCXParagraphBox::Create();
    Ref<Section1::DOCXParagraphBox> b = Section1::DOCXParagraphBox::Create();
    Ref<Section1::DOCXParagraphBox> c = Section1::DOCXParagraphBox::Create();
    // The first two boxes hold the same element through two different objects, so repointing has
    // to compare elements and not object pointers. The third holds a paragraph that the join does
    // not touch.
    a->Set(joining);
    b->Set(DOCXDocumentObject::Create(joining->GetXMLDocument(), joining->GetElement()));
    c->Set(other);
    for (auto* box : { a.get(), b.get(), c.get(), a.get() })
        d->RegisterObject(box);
    // One box was registered twice and is kept once.
    EXPECT_EQ(d->GetRegisteredObjects().size(), 3u);
    // Offsets 2 to 3 of "ab" are its mark alone, so the paragraph with the section break is joined
    // to it and its element goes.
    ASSERT_TRUE(d->DeleteContent(first.get(), 2, first.get(), 3, 1));
    // Both boxes now hold the very object passed in as the start of the deletion, not a new one
    // over the same tag.
    EXPECT_EQ(a->Get(), first.get());
    EXPECT_EQ(b->Get(), first.get());
    EXPECT_EQ(c->Get(), other.get());
    // The section properties move to the paragraph that stays; otherwise the section would lose
    // its end. The bookmark start between the two goes into the joined paragraph, still before
    // "cd".
    EXPECT_EQ(BodyXML(*d),
        "<w:p><w:pPr><w:sectPr/></w:pPr><w:r><w:t>ab</w:t></w:r><w:bookmarkStart w:id=\"1\" w:name=\"m\"/><w:r>"
        "<w:t>cd</w:t></w:r></w:p><w:p/>");
}

std::string BodyText(DOCXDocument& d);

// An empty paragraph before a content control goes when its mark is
// deleted, and the model keeps that paragraph for the control's first one:
// its element is that one from then on, so later edits land there.
TEST(DOCXMirror, AnEmptyParagraphBeforeAContentControlHandsItsLinkOn)
{
    // The nested form has to be searched two controls deep for the paragraph that takes the link
    // on.
    for (const bool nested : { false, true }) {
        SCOPED_TRACE(nested ? "nested control" : "control");
        const std::string inner = "<w:p><w:r><w:t>ab</w:t></w:r></w:p><w:p><w:r><w:t>cd</w:t></w:r></w:p>";
        const std::string control = nested
            ? "<w:sdt><w:sdtContent><w:sdt><w:sdtContent>" + inner + "</w:sdtContent></w:sdt></w:sdtContent></w:sdt>"
            : "<w:sdt><w:sdtContent>" + inner + "</w:sdtContent></w:sdt>";
        Ref<DOCXDocument> d = Package("<w:p/>" + control + "<w:p/>");
        auto first = Child(*d, 0);
        // The object is kept across the edits on purpose: it stands for the model's paragraph, and
        // its element changes under it.
        ASSERT_TRUE(d->DeleteContent(first.get(), 0, first.get(), 1, 1));
        EXPECT_EQ(BodyXML(*d), control + "<w:p/>");
        // The next edit of the kept paragraph is an edit of "ab".
        ASSERT_TRUE(d->DeleteContent(first.get(), 0, first.get(), 1, 1));
        // The second deletion went through the same object and took the "a" of "ab", which shows
        // that the object now stands for the control's first paragraph.
        EXPECT_EQ(BodyText(*d), "b|cd|");
    }
    // A table first in the control: nothing takes the link on.
    Ref<DOCXDocument> d = Package(
        "<w:p/><w:sdt><w:sdtContent><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl></w:sdtContent></w:sdt><w:p/>");
    auto first = Child(*d, 0);
    // Kept to compare afterwards: the deletion succeeds, yet the object goes on holding the
    // element it had.
    XMLTag* own = first->GetElement();
    ASSERT_TRUE(d->DeleteContent(first.get(), 0, first.get(), 1, 1));
    EXPECT_EQ(first->GetElement(), own);
}

// A cut from a paragraph's start across the first paragraphs of nested
// content controls, in the calls the model makes: its text, its mark
// (joining the control's first paragraph, which then stands for it), that
// paragraph's text, and the next join across to a sibling control. The
// link follows each paragraph that takes the content on, and every edit
// lands on a live element.
TEST(DOCXMirror, ACutAcrossContentControlsKeepsTheLinkOnLiveParagraphs)
{
    // One content control around one paragraph, used here side by side and inside an outer
    // control.
    auto control = [](const std::string& text) {
        return "<w:sdt><w:sdtContent><w:p><w:r><w:t>" + text + "</w:t></w:r></w:p></w:sdtContent></w:sdt>";
    };
    Ref<DOCXDocument> d = Package("<w:p><w:r><w:t>Exp</w:t></w:r></w:p><w:sdt><w:sdtContent>" + control("ab")
        + control("cd") + control("ef") + "</w:sdtContent></w:sdt><w:p/>");
    XMLDocument* tree = d->GetMainDocumentPart()->GetXMLDocument();
    // The paragraph of the n-th control inside the outer one.
    auto inner = [&](uint32_t n) {
        // Counts on the outer control being the body's first child, which is so once the "Exp"
        // paragraph has gone. The paragraph "ab" is needed before that, so its path is spelled out
        // below, starting from child 1.
        XMLTag* content = Body(*d)->GetSubTag(0)->GetSubTag(0);
        return DOCXDocumentObject::Create(tree, content->GetSubTag(n)->GetSubTag(0)->GetSubTag(0));
    };
    Ref<DOCXDocumentObject> first = Child(*d, 0);
    // Removes the text but not the mark, so an empty paragraph is left and the link does not move
    // yet.
    ASSERT_TRUE(d->DeleteContent(first.get(), 0, first.get(), 3, 3));
    Ref<DOCXDocumentObject> ab = DOCXDocumentObject::Create(
        tree, Body(*d)->GetSubTag(1)->GetSubTag(0)->GetSubTag(0)->GetSubTag(0)->GetSubTag(0));
    // From the start of the emptied paragraph to the start of "ab" lies one glyph, the mark. As
    // the paragraph has no content, it goes and its object takes over the element of "ab"; the
    // text is not carried across.
    ASSERT_TRUE(d->DeleteContent(first.get(), 0, ab.get(), 0, 1));
    EXPECT_EQ(first->GetElement(), ab->GetElement());
    EXPECT_EQ(BodyText(*d), "ab|cd|ef|");
    // Goes through the same object and empties "ab", which stays in its control as an empty
    // paragraph until the next mark is deleted.
    ASSERT_TRUE(d->DeleteContent(first.get(), 0, first.get(), 2, 2));
    EXPECT_EQ(BodyText(*d), "cd|ef|");
    // The emptied "ab" still fills control 0, so "cd" is in control 1 at this point.
    Ref<DOCXDocumentObject> cd = inner(1);
    // The same join from one control to its sibling: the emptied paragraph goes with its control,
    // and the object moves on to "cd".
    ASSERT_TRUE(d->DeleteContent(first.get(), 0, cd.get(), 0, 1));
    EXPECT_EQ(first->GetElement(), cd->GetElement());
    ASSERT_TRUE(d->DeleteContent(first.get(), 0, first.get(), 2, 2));
    EXPECT_EQ(BodyText(*d), "ef|");
    // The control of "ab" is gone, that of "cd" remains with an emptied paragraph, and "ef" is
    // untouched.
    EXPECT_EQ(BodyXML(*d),
        "<w:sdt><w:sdtContent><w:sdt><w:sdtContent><w:p/></w:sdtContent></w:sdt>" + control("ef")
            + "</w:sdtContent></w:sdt><w:p/>");

    // The end's mark in the range too: the paragraph after the end's block
    // takes the link on; with none after it, the start's block stays.
    d = Package(control("ab") + control("cd") + "<w:p><w:r><w:t>gh</w:t></w:r></w:p>");
    // The lambda below captures tree and d by reference, so tree has to be set again each time d
    // is replaced, before a paragraph is looked up. Otherwise new objects would pair the old
    // document with tags of the new one.
    tree = d->GetMainDocumentPart()->GetXMLDocument();
    auto paragraphOf = [&](uint32_t n) {
        return DOCXDocumentObject::Create(tree, Body(*d)->GetSubTag(n)->GetSubTag(0)->GetSubTag(0));
    };
    first = paragraphOf(0);
    // Length 6 is both texts and both marks: 2 + 1 + 2 + 1. Offset 3 in the second paragraph is
    // the place after its mark.
    ASSERT_TRUE(d->DeleteContent(first.get(), 0, paragraphOf(1).get(), 3, 6));
    // Both controls are gone, so the paragraph "gh" is now the body's first child and the object
    // holds it.
    EXPECT_EQ(first->GetElement(), Body(*d)->GetSubTag(0));
    EXPECT_EQ(BodyText(*d), "gh|");
    d = Package(control("ab") + control("cd"));
    tree = d->GetMainDocumentPart()->GetXMLDocument();
    first = paragraphOf(0);
    XMLTag* own = first->GetElement();
    // The same range with no paragraph after it. The deletion still succeeds and the text goes,
    // but the object keeps its own element.
    ASSERT_TRUE(d->DeleteContent(first.get(), 0, paragraphOf(1).get(), 3, 6));
    EXPECT_EQ(first->GetElement(), own);
    EXPECT_EQ(BodyText(*d), "");
}

// A paragraph that keeps content joins the first paragraph of a content
// control after it, in either form of the call: that paragraph's runs come
// out to its end and the paragraph goes, the control too once it holds no
// paragraph. The link stays on the joined paragraph.
TEST(DOCXMirror, AParagraphWithContentJoinsAContentControlsFirstParagraph)
{
    // These helpers build both the input and the expected XML, so a comparison shows which runs
    // and controls were moved or removed.
    auto run = [](const std::string& text) { return "<w:r><w:t>" + text + "</w:t></w:r>"; };
    auto paragraph = [&](const std::string& text) { return "<w:p>" + run(text) + "</w:p>"; };
    auto control = [](const std::string& inner) { return "<w:sdt><w:sdtContent>" + inner + "</w:sdtContent></w:sdt>"; };
    // Across the two: "ab" from its second glyph to "cd"'s second.
    Ref<DOCXDocument> d = Package(paragraph("ab") + control(paragraph("cd") + paragraph("ef")) + "<w:p/>");
    XMLDocument* tree = d->GetMainDocumentPart()->GetXMLDocument();
    Ref<DOCXDocumentObject> first = Child(*d, 0);
    // Kept to show the contrast with an emptied paragraph: one that still holds content keeps its
    // own element, and the runs of the other come to it.
    XMLTag* own = first->GetElement();
    Ref<DOCXDocumentObject> cd = DOCXDocumentObject::Create(tree, Body(*d)->GetSubTag(1)->GetSubTag(0)->GetSubTag(0));
    ASSERT_TRUE(d->DeleteContent(first.get(), 1, cd.get(), 1, 2));
    EXPECT_EQ(first->GetElement(), own);
    // The rest of "cd" comes out of the control, and its paragraph goes. The control stays, as it
    // still holds "ef".
    EXPECT_EQ(BodyXML(*d), "<w:p>" + run("a") + run("d") + "</w:p>" + control(paragraph("ef")) + "<w:p/>");
    // The mark alone, the control's only paragraph: the control goes.
    d = Package(paragraph("ab") + control(paragraph("cd")) + "<w:p/>");
    first = Child(*d, 0);
    own = first->GetElement();
    // Start and end are the same object here, with offsets 2 to 3 around the mark; the paragraph
    // that joins is not named in the call and has to be found inside the control.
    ASSERT_TRUE(d->DeleteContent(first.get(), 2, first.get(), 3, 1));
    EXPECT_EQ(first->GetElement(), own);
    EXPECT_EQ(BodyXML(*d), "<w:p>" + run("ab") + run("cd") + "</w:p><w:p/>");
    // The next edit lands in the joined paragraph.
    ASSERT_TRUE(d->DeleteContent(first.get(), 1, first.get(), 3, 2));
    // After the join the paragraph reads "abcd", so offsets 1 to 3 are "b" and "c", one from each
    // of the two runs. An object left on the wrong element could not reach the "c".
    EXPECT_EQ(BodyText(*d), "a|d|");
}

// Joins across content controls: the last paragraph of one control with
// the first of the next, and a paragraph with those of nested controls one
// after another, each control going once it holds no paragraph.
TEST(DOCXMirror, JoinsAcrossContentControlsFollowTheModel)
{
    auto run = [](const std::string& text) { return "<w:r><w:t>" + text + "</w:t></w:r>"; };
    auto paragraph = [&](const std::string& text) { return "<w:p>" + run(text) + "</w:p>"; };
    auto control = [](const std::string& inner) { return "<w:sdt><w:sdtContent>" + inner + "</w:sdtContent></w:sdt>"; };
    // Follows child indexes down from the body and wraps the tag found there. The path { 1, 0, 0 }
    // is the body's second child, its w:sdtContent and the first paragraph in that. Paths are
    // resolved when called, so a join that removes a control changes what they mean.
    auto inControl = [](DOCXDocument& d, std::vector<uint32_t> path) {
        XMLTag* at = Body(d);
        for (uint32_t n : path)
            at = at->GetSubTag(n);
        return DOCXDocumentObject::Create(d.GetMainDocumentPart()->GetXMLDocument(), at);
    };
    Ref<DOCXDocument> d = Package(control(paragraph("ab")) + control(paragraph("cd") + paragraph("ef")) + "<w:p/>");
    // The paragraph that stays is itself inside a control here, unlike in the test before.
    Ref<DOCXDocumentObject> first = inControl(*d, { 0, 0, 0 });
    XMLTag* own = first->GetElement();
    ASSERT_TRUE(d->DeleteContent(first.get(), 1, inControl(*d, { 1, 0, 0 }).get(), 1, 2));
    EXPECT_EQ(first->GetElement(), own);
    // The joined runs stay in the first control, and "ef" keeps the second one alive.
    EXPECT_EQ(BodyXML(*d), control("<w:p>" + run("a") + run("d") + "</w:p>") + control(paragraph("ef")) + "<w:p/>");

    d = Package(paragraph("xy") + control(control(paragraph("ab")) + control(paragraph("cd"))) + "<w:p/>");
    first = Child(*d, 0);
    // The mark of "xy" up to the start of "ab", which lies in the first of two controls inside an
    // outer one. The control of "ab" goes, while the outer one still holds "cd".
    ASSERT_TRUE(d->DeleteContent(first.get(), 2, inControl(*d, { 1, 0, 0, 0, 0 }).get(), 0, 1));
    EXPECT_EQ(BodyXML(*d), "<w:p>" + run("xy") + run("ab") + "</w:p>" + control(control(paragraph("cd"))) + "<w:p/>");
    // The same path now leads to "cd", since the control that was first has gone. Offset 4 is the
    // end of "xyab".
    ASSERT_TRUE(d->DeleteContent(first.get(), 4, inControl(*d, { 1, 0, 0, 0, 0 }).get(), 0, 1));
    // The last inner control is empty of paragraphs and goes, and that empties the outer one,
    // which must go as well.
    EXPECT_EQ(BodyXML(*d), "<w:p>" + run("xy") + run("ab") + run("cd") + "</w:p><w:p/>");
}

} // namespace docxmirror_test

namespace docxmirror_test {

// Text of every w:t in the body, in order.
std::string BodyText(DOCXDocument& d)
{
    std::string body = BodyXML(d);
    std::string text;
    // "<w:t" also begins w:tbl, w:tr and w:tc, so the fifth character is checked below: '>' or a
    // space is a text element. A self-closed <w:t/> is passed over, and deleted text has another
    // element name and is not matched.
    for (size_t at = body.find("<w:t"); at != std::string::npos; at = body.find("<w:t", at + 1)) {
        size_t open = body.find('>', at);
        if (body.compare(at, 5, "<w:t>") != 0 && body.compare(at, 5, "<w:t ") != 0)
            continue;
        size_t close = body.find("</w:t>", open);
        // Each piece ends in a bar, so the result shows where the text is split: "ab|X|cd|" is
        // three text elements, while "abXcd|" would be one.
        text += body.substr(open + 1, close - open - 1) + "|";
    }
    return text;
}

// Some rows expect a refusal, so the loop does not ask for changed parts as the first table's
// does; those rows check for themselves that nothing changed.
TEST(DOCXMirror, StructureEditsReachThePackage)
{
    // The first section ends at the first paragraph and has a default header and an even footer;
    // the second has an even footer of its own and another page width. What survives the join can
    // be told apart by these.
    const std::string two = "<w:p><w:pPr><w:jc w:val=\"right\"/><w:sectPr><w:headerReference w:type=\"default\"/>"
                            "<w:footerReference w:type=\"even\"/><w:pgSz w:w=\"12240\"/></w:sectPr></w:pPr>"
                            "<w:r><w:t>ab</w:t></w:r></w:p><w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r>"
                            "<w:t>cd</w:t></w:r></w:p><w:sectPr><w:footerReference w:type=\"even\"/>"
                            "<w:pgSz w:w=\"15840\"/></w:sectPr>";
    const std::vector<MirrorCase> cases = {
        { "a deleted section break joins the next paragraph; the following section's properties stay", two,
            [](DOCXDocument& d) { EXPECT_TRUE(d.DeleteSectionBreak(Child(d, 0).get())); },
            [](DOCXDocument& d) {
                // The joined paragraph keeps its own alignment; the header
                // the following section repeated becomes its own, its own
                // even footer stays the only one.
                EXPECT_EQ(BodyXML(d),
                    "<w:p><w:pPr><w:jc w:val=\"right\"/></w:pPr><w:r><w:t>ab</w:t></w:r><w:r><w:t>cd</w:t></w:r>"
                    "</w:p><w:sectPr><w:headerReference w:type=\"default\"/><w:footerReference w:type=\"even\"/>"
                    "<w:pgSz w:w=\"15840\"/></w:sectPr>");
            } },
        { "no section break on the paragraph: nothing changes", "<w:p><w:r><w:t>ab</w:t></w:r></w:p><w:p/>",
            [](DOCXDocument& d) { EXPECT_FALSE(d.DeleteSectionBreak(Child(d, 0).get())); },
            [](DOCXDocument& d) {
                EXPECT_EQ(BodyXML(d), "<w:p><w:r><w:t>ab</w:t></w:r></w:p><w:p/>");
                EXPECT_FALSE(d.HasChangedParts());
            } },
        { "a run moves later in its paragraph", "<w:p><w:r><w:t>abcdef</w:t></w:r></w:p>",
            [](DOCXDocument& d) { EXPECT_TRUE(d.MoveContent(Child(d, 0).get(), 1, Child(d, 0).get(), 5, 1)); },
            [](DOCXDocument& d) { EXPECT_EQ(BodyText(d), "a|cde|b|f|"); } },
        { "a run moves earlier in its paragraph", "<w:p><w:r><w:t>abcdef</w:t></w:r></w:p>",
            [](DOCXDocument& d) { EXPECT_TRUE(d.MoveContent(Child(d, 0).get(), 4, Child(d, 0).get(), 1, 2)); },
            [](DOCXDocument& d) { EXPECT_EQ(BodyText(d), "a|ef|bcd|"); } },
        { "runs move into another paragraph, into a hyperlink there",
            "<w:p><w:r><w:t>xy</w:t></w:r></w:p><w:p><w:hyperlink><w:r><w:t>pq</w:t></w:r></w:hyperlink></w:p>",
            [](DOCXDocument& d) { EXPECT_TRUE(d.MoveContent(Child(d, 0).get(), 0, Child(d, 1).get(), 1, 1)); },
            [](DOCXDocument& d) {
                // Offset 1 of the target falls between "p" and "q", so that run is cut and the
                // moved run goes inside the hyperlink, not after it.
                EXPECT_EQ(BodyXML(d),
                    "<w:p><w:r><w:t>y</w:t></w:r></w:p><w:p><w:hyperlink><w:r><w:t>p</w:t></w:r><w:r><w:t>x</w:t>"
                    "</w:r><w:r><w:t>q</w:t></w:r></w:hyperlink></w:p>");
            } },
        { "a destination inside the moved range is refused", "<w:p><w:r><w:t>abcdef</w:t></w:r></w:p>",
            [](DOCXDocument& d) { EXPECT_FALSE(d.MoveContent(Child(d, 0).get(), 1, Child(d, 0).get(), 2, 3)); },
            [](DOCXDocument& d) {
                // The range covers offsets 1 to 4 and the destination is 2. The refusal has to
                // come before any run is cut, or the body would show split runs.
                EXPECT_EQ(BodyXML(d), "<w:p><w:r><w:t>abcdef</w:t></w:r></w:p>");
                EXPECT_FALSE(d.HasChangedParts());
            } },
        { "a deleted comment takes its entry, marks and reference run; another stays",
            "<w:p><w:r><w:t>hello world</w:t></w:r></w:p>",
            [](DOCXDocument& d) {
                auto p = Child(d, 0);
                ASSERT_TRUE(d.AddCommentRange(p.get(), 0, p.get(), 5, KSTR("A"), nullptr, KSTR("one")));
                // The id is read from the package right after the first comment is added, as the
                // second one will change the last id. The second DeleteComment finds no entry any
                // more and returns false.
                uint32_t first = d.GetLastCommentID();
                // Past the first one's reference run.
                ASSERT_TRUE(d.AddCommentRange(p.get(), 7, p.get(), 12, KSTR("B"), nullptr, KSTR("two")));
                EXPECT_TRUE(d.DeleteComment(first));
                EXPECT_FALSE(d.DeleteComment(first));
            },
            [](DOCXDocument& d) {
                std::string body = BodyXML(d);
                std::string comments = Serialise(d.GetCommentsXMLDocument());
                EXPECT_EQ(Count(body, "<w:commentRangeStart "), 1u) << body;
                EXPECT_EQ(Count(body, "<w:commentRangeEnd "), 1u) << body;
                EXPECT_EQ(Count(body, "<w:commentReference "), 1u) << body;
                // Three text elements and one run for the remaining reference make four runs, so
                // the deleted comment left no empty run behind. This count relies on the body
                // having no tables, whose tags would also match "<w:t".
                EXPECT_EQ(Count(body, "<w:r>"), Count(body, "<w:t") + 1) << body;
                EXPECT_EQ(Count(comments, "<w:comment "), 1u) << comments;
                EXPECT_NE(comments.find("w:author=\"B\""), std::string::npos) << comments;
                // The cuts made by the comment ranges stay; the runs are not put together again.
                EXPECT_EQ(BodyText(d), "hello| |world|");
            } },
        { "strike, caps, hidden and vertical alignment in schema order; double strike replaces single",
            "<w:p><w:r><w:rPr><w:strike/></w:rPr><w:t>abc</w:t></w:r></w:p>",
            [](DOCXDocument& d) {
                Ref<CharacterStyle> style = CharacterStyle::Create();
                // As the expected XML shows, 2 is double strike, 1 in the next call is small caps
                // and 2 in the last is subscript.
                style->SetStrikethroughStyle(2);
                style->SetCapsStyle(1);
                style->SetHidden(true);
                style->SetSuperSubscriptStyle(2);
                EXPECT_TRUE(d.ModifyCharacterStyle(Child(d, 0).get(), 0, Child(d, 0).get(), 3, 3, style.get(), false));
            },
            [](DOCXDocument& d) {
                // The old w:strike has gone, as single and double strike do not stand together,
                // and the new elements are in schema order, not in the order they were set.
                EXPECT_EQ(BodyXML(d),
                    "<w:p><w:r><w:rPr><w:smallCaps/><w:dstrike/><w:vanish/><w:vertAlign w:val=\"subscript\"/>"
                    "</w:rPr><w:t>abc</w:t></w:r></w:p>");
            } },
        { "a style from a paragraph to a later one covers the paragraph of the table between, not the one after",
            "<w:p><w:r><w:t>one</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>two</w:t></w:r></w:p></w:tc>"
            "</w:tr></w:tbl><w:p><w:r><w:t>three</w:t></w:r></w:p><w:p><w:r><w:t>four</w:t></w:r></w:p>",
            [](DOCXDocument& d) {
                // Bold runs from "one" to offset 5 of "three", its end, and so takes in "two"
                // inside the table between them. The italic range then starts inside the table and
                // ends outside it, at offset 2 of "four".
                Ref<CharacterStyle> style = CharacterStyle::Create();
                style->SetBold(true);
                EXPECT_TRUE(d.ModifyCharacterStyle(Child(d, 0).get(), 0, Child(d, 2).get(), 5, 13, style.get(), false));
                // From the table's paragraph out to the body's last one.
                XMLTag* inner = Body(d)->GetSubTag(1)->GetSubTag(0)->GetSubTag(0)->GetSubTag(0);
                Ref<DOCXDocumentObject> cell
                    = DOCXDocumentObject::Create(d.GetMainDocumentPart()->GetXMLDocument(), inner);
                Ref<CharacterStyle> italic = CharacterStyle::Create();
                italic->SetItalic(true);
                EXPECT_TRUE(d.ModifyCharacterStyle(cell.get(), 0, Child(d, 3).get(), 2, 14, italic.get(), false));
                // Backwards: nothing.
                EXPECT_FALSE(d.ModifyCharacterStyle(Child(d, 3).get(), 0, Child(d, 0).get(), 2, 3, style.get(), false));
            },
            [](DOCXDocument& d) {
                // "four" is cut at the end of the italic range, and "ur" keeps no properties.
                // "two" and "three" have both styles, bold before italic.
                EXPECT_EQ(BodyXML(d),
                    "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>one</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:rPr>"
                    "<w:b/><w:i/></w:rPr><w:t>two</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p><w:r><w:rPr><w:b/><w:i/>"
                    "</w:rPr><w:t>three</w:t></w:r></w:p><w:p><w:r><w:rPr><w:i/></w:rPr><w:t>fo</w:t></w:r><w:r>"
                    "<w:t>ur</w:t></w:r></w:p>");
            } },
        { "replace clears strike, caps, hidden and vertical alignment the style does not give",
            "<w:p><w:r><w:rPr><w:caps/><w:strike/><w:vanish/><w:vertAlign w:val=\"superscript\"/></w:rPr>"
            "<w:t>abc</w:t></w:r></w:p>",
            [](DOCXDocument& d) {
                // The style sets bold alone. With the last argument true, properties that it does
                // not mention are removed instead of being left as they were.
                Ref<CharacterStyle> style = CharacterStyle::Create();
                style->SetBold(true);
                EXPECT_TRUE(d.ModifyCharacterStyle(Child(d, 0).get(), 0, Child(d, 0).get(), 3, 3, style.get(), true));
            },
            [](DOCXDocument& d) {
                EXPECT_EQ(BodyXML(d), "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>abc</w:t></w:r></w:p>");
            } },
    };
    for (const MirrorCase& c : cases) {
        // A new package for each row, so comment ids and changed parts start afresh.
        SCOPED_TRACE(c.name);
        Ref<DOCXDocument> d = Package(c.body);
        c.edit(*d);
        c.check(*d);
    }
}

} // namespace docxmirror_test

namespace docxmirror_test {

// The registry's repointing alone: only registered boxes holding the old
// element move, however they hold it; anything else is left as it was.
TEST(DOCXMirror, ObjectReplacedMovesOnlyRegisteredHoldersOfTheElement)
{
    // Old and replacement by child index; -1 for none.
    struct Case {
        const char* name;
        int old;
        int replacement;
        // Whether the registered boxes on the old element are expected to take the replacement;
        // the boxes outside that group must stay put in each row.
        bool moves;
    };
    const std::vector<Case> cases = {
        { "the held element", 1, 0, true },
        { "an element no box holds", 0, 2, false },
        { "no element", -1, 0, false },
        { "no replacement", 1, -1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<DOCXDocument> d = Package("<w:p/><w:p/><w:p/>");
        std::vector<Ref<DOCXDocumentObject>> p { Child(*d, 0), Child(*d, 1), Child(*d, 2) };
        Ref<Section1::DOCXParagraphBox> same = Section1::DOCXParagraphBox::Create();
        Ref<Section1::DOCXParagraphBox> twin = Section1::DOCXParagraphBox::Create();
        Ref<Section1::DOCXParagraphBox> other = Section1::DOCXParagraphBox::Create();
        Ref<Section1::DOCXParagraphBox> loose = Section1::DOCXParagraphBox::Create();
        // Four holders for three questions: one with the object itself, one with another object
        // over the same element, one on a different element, and one on the right element that is
        // left out of the registry.
        same->Set(p[1]);
        twin->Set(DOCXDocumentObject::Create(p[1]->GetXMLDocument(), p[1]->GetElement()));
        other->Set(p[2]);
        loose->Set(p[1]);
        // The second holder's object is not in p, so its pointer is saved here for the rows in
        // which nothing may move.
        Object* twinBefore = twin->Get();
        for (auto* box : { same.get(), twin.get(), other.get() })
            d->RegisterObject(box);
        // A negative index stands for null, both here and for the old element in the next call.
        DOCXDocumentObject* replacement = c.replacement < 0 ? nullptr : p[c.replacement].get();
        d->ObjectReplaced(c.old < 0 ? nullptr : p[c.old]->GetElement(), replacement);
        // When the element is replaced, both registered holders must end up with the replacement
        // object itself, however they held the old one. In the other rows they keep the very
        // objects they had.
        EXPECT_EQ(same->Get(), c.moves ? static_cast<Object*>(replacement) : p[1].get());
        EXPECT_EQ(twin->Get(), c.moves ? static_cast<Object*>(replacement) : twinBefore);
        EXPECT_EQ(other->Get(), p[2].get());
        // This box held the same object as the first one, so registration is the one thing that
        // sets them apart.
        EXPECT_EQ(loose->Get(), p[1].get());
        // Repointing changes what the boxes hold, not which boxes are registered.
        EXPECT_EQ(d->GetRegisteredObjects().size(), 3u);
    }
}

} // namespace docxmirror_test
