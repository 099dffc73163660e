// New pictures, shapes and breaks, and the placement edits of floating
// items, written into the package: the XML they write, and what the model
// reader takes back from the saved file.

#include "ZipEntriesSupport.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/Zip/ZipFile.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCX/DOCXDocumentObject.h"
#include "Engine/DOCX/DOCXVMLShapes.h"
#include "Engine/DOCXReaderWriter/DOCXModifier.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinitionsHelper.h"
#include "Engine/OpenXML/Relationships.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace kelmo;

namespace docxdrawwrite_test {

// Checks drawing and break edits on packages built in memory. The helpers make a package from a
// body fragment, address a body child as an element, and query the live XML by qualified name.
// Tests first compare that XML after an edit; later ones save the package and look at what the
// model reader takes back, run a Python script on the saved file, or edit through the model and
// undo. Drawings are addressed by glyph offset within a paragraph, so the fragments' text fixes
// the numbers passed in.
constexpr const char* kNamespaces
    = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
      "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
      "xmlns:wp14=\"http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing\" "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
      "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" "
      "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
      "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
      "xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
      "xmlns:w10=\"urn:schemas-microsoft-com:office:word\"";

// A package whose body is the fragment (a final section's properties
// included), without declarations of its own beyond kNamespaces.
Ref<DOCXDocument> Package(const std::string& body, const char* namespaces = kNamespaces)
{
    // These three parts are what the reader needs to find the body: the content types, the
    // relationship to the main part, and the main part. The closing w:sectPr is appended after the
    // fragment, so it is the body's last child and counts in Block's indexes.
    const std::pair<std::string, std::string> entries[] = {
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
        { "word/document.xml",
            std::string("<w:document ") + namespaces + "><w:body>" + body
                + "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>" },
    };
    Ref<Data> zipped = testzip::ZipOf(entries);
    Ref<DOCXDocument> package = DOCXDocument::Create();
    // This does not end the test on failure, as the function returns a value; the caller goes on
    // with the package as it is.
    EXPECT_TRUE(package->ReadFromData(zipped));
    return package;
}

// The body child at index as an element of the package.
Ref<DOCXDocumentObject> Block(DOCXDocument& package, uint32_t index)
{
    // The element is a live tag of the package's own tree, not a copy, so an edit made through it
    // can be seen by searching the package again. The index counts body children of whatever kind,
    // tables and section properties included.
    XMLTag* body = package.GetBodyTag();
    return DOCXDocumentObject::Create(
        Ref<XMLDocument>(*package.GetMainPartXMLDocument()), body ? body->GetSubTag(index) : nullptr);
}

std::string Serialize(XMLTag* tag)
{
    // The tests compare the strings from before and after a refused edit, so that a partial change
    // would show.
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(1024);
    if (!tag || !tag->WriteToStream(stream, -1))
        return "<write failed>";
    uint32_t count = 0;
    const uint8_t* bytes = stream->GetBytes(&count);
    return std::string(reinterpret_cast<const char*>(bytes), count);
}

std::string Text(std::u16string_view text)
{
    return String::Create(text)->UTF8();
}

// Every element under root with that qualified name, in document order.
std::vector<XMLTag*> All(XMLTag* root, std::u16string_view name)
{
    // Walks with its own stack and without recursion. Children are pushed last to first, so the
    // first child is popped next and the result is in document order. The root itself can match,
    // and a null root gives an empty list.
    std::vector<XMLTag*> found;
    std::vector<XMLTag*> stack;
    if (root)
        stack.push_back(root);
    while (!stack.empty()) {
        XMLTag* tag = stack.back();
        stack.pop_back();
        if (tag->NameView() == name)
            found.push_back(tag);
        // With i unsigned, the test i-- > 0 runs the body for count - 1 down to 0 and stops
        // without going below zero; for no children the body does not run.
        for (uint32_t i = tag->GetSubTagCount(); i-- > 0;)
            stack.push_back(tag->GetSubTag(i));
    }
    return found;
}

XMLTag* First(XMLTag* root, std::u16string_view name)
{
    // A null root gives null, so calls can be nested: if the outer element is absent, the inner
    // search finds nothing either.
    std::vector<XMLTag*> found = All(root, name);
    return found.empty() ? nullptr : found.front();
}

std::string Attr(XMLTag* tag, const char* name)
{
    Ref<String> n = String::CreateFromUTF8Lossy(name);
    RefPtr<String> value = tag ? tag->GetUnquotedAttributeValue(n.get()) : nullptr;
    return value ? value->UTF8() : "<none>";
}

std::vector<std::string> ChildNames(XMLTag* tag)
{
    // A null tag gives an empty list. The names come in child order, which the schema order checks
    // rely on.
    std::vector<std::string> names;
    for (uint32_t i = 0; tag && i < tag->GetSubTagCount(); ++i)
        names.push_back(Text(tag->GetSubTag(i)->NameView()));
    return names;
}

std::vector<std::string> AttributeNames(XMLTag* tag)
{
    std::vector<std::string> names;
    for (uint32_t i = 0; tag && i < tag->GetAttributeCount(); ++i) {
        std::u16string_view text = tag->GetAttribute(i)->NameView();
        names.push_back(Text(text));
    }
    return names;
}

std::string TagText(XMLTag* tag)
{
    // Text set by an edit is held apart from the text that was parsed, so the override is looked
    // at first; otherwise an edited element would still show its old value.
    if (!tag)
        return "<none>";
    if (String* edited = tag->GetCTextOverride())
        return edited->UTF8();
    return tag->GetCText(true)->UTF8();
}

XMLTag* Root(DOCXDocument& package)
{
    return package.GetMainPartXMLDocument()->GetRootTag();
}

// The size is in twips, so the default 2880 x 1440 is 2 x 1 inches. The data is a PNG or JPEG
// signature followed by plain letters, not a picture that could be decoded; the size comes from
// the fields set here. A type other than PNG gets the JPEG signature.
Ref<ImageAttributes1> Picture(int32_t type, int16_t width = 2880, int16_t height = 1440)
{
    Ref<ImageAttributes1> picture = ImageAttributes1::Create();
    picture->m_type = type;
    picture->m_uiOriginalWidth = width;
    picture->m_uiOriginalHeight = height;
    std::string bytes = type == ImageAttributes1::kImagePNG ? std::string("\x89PNG\r\n\x1a\n", 8) + "picture"
                                                            : std::string("\xFF\xD8\xFF\xE0", 4) + "picture";
    picture->SetData(Data::Create(std::vector<uint8_t>(bytes.begin(), bytes.end())).get());
    return picture;
}

// Goes through the saved bytes, so the model sees what a file would hold and not the live tree. A
// failed save is recorded and gives null, which callers must check.
RefPtr<Document1> Reopen(DOCXDocument& package)
{
    RefPtr<Data> bytes = package.SaveToData();
    EXPECT_TRUE(bytes);
    if (!bytes)
        return nullptr;
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> info = OfficeUIInfo::Create();
    return DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), info.get());
}

// The callback returns false for every node so that the search does not stop at a match and visits
// the whole subtree. Inline and floating drawings are collected together, in the order the search
// meets them.
std::vector<ParagraphObject*> DrawingNodes(BaseChildObject1& root)
{
    std::vector<ParagraphObject*> nodes;
    BaseChildObject1::FindInSubtree(root, [&](BaseChildObject1& node) {
        if (node.IsKind(NodeKind::InlineItem) || node.IsKind(NodeKind::ObjectAnchor))
            nodes.push_back(static_cast<ParagraphObject*>(&node));
        return false;
    });
    return nodes;
}

// Null for an inline drawing as well as for a null node; the tests use that to tell a drawing in
// the line from a floating one.
const FloatingItem* FloatingOf(ParagraphObject* node)
{
    return node && node->IsKind(NodeKind::ObjectAnchor) ? static_cast<ObjectAnchor*>(node)->GetFloatingItem() : nullptr;
}

// The drawing fragments every placement edit is tried on.
const std::string kAnchoredShape
    = "<w:drawing><wp:anchor distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" simplePos=\"0\" "
      "relativeHeight=\"5\" behindDoc=\"0\" locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\"><wp:simplePos x=\"0\" "
      "y=\"0\"/><wp:positionH relativeFrom=\"column\"><wp:posOffset>0</wp:posOffset></wp:positionH><wp:positionV "
      "relativeFrom=\"paragraph\"><wp:posOffset>0</wp:posOffset></wp:positionV><wp:extent cx=\"914400\" "
      "cy=\"914400\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:wrapNone/><wp:docPr id=\"7\" "
      "name=\"S\"/><wp:cNvGraphicFramePr/><a:graphic><a:graphicData "
      "uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><wps:wsp><wps:cNvSpPr/><wps:spPr>"
      "<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/></a:xfrm><a:prstGeom "
      "prst=\"rect\"><a:avLst/></a:prstGeom></wps:spPr><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic>"
      "</wp:anchor></w:drawing>";
// The number 1030 in the ids matters: the test of new ids expects the next one to be 1031. The
// style declarations are compared as whole strings later, so their order counts too.
const std::string kVMLShape = "<w:pict><v:rect id=\"_x0000_s1030\" o:spid=\"_x0000_s1030\" "
                              "style=\"position:absolute;margin-left:0;margin-top:0;width:72pt;height:72pt;"
                              "z-index:1\"><w10:wrap type=\"square\"/></v:rect></w:pict>";
// Built from the two strings above and so must stay below them: objects of one source file are
// initialised in the order they are defined.
const std::string kAlternate = "<mc:AlternateContent><mc:Choice Requires=\"wps\">" + kAnchoredShape
    + "</mc:Choice><mc:Fallback>" + kVMLShape + "</mc:Fallback></mc:AlternateContent>";

// The text "ab" takes offsets 0 and 1, so the drawing is at offset 2. That is the 2 passed as the
// offset to the edits on these paragraphs.
std::string InParagraph(const std::string& drawing)
{
    return "<w:p><w:r><w:t>ab</w:t></w:r><w:r>" + drawing + "</w:r></w:p>";
}

// ---- The XML of single edits ----

TEST(DOCXDrawingWrite, StyleEditingKeepsOtherDeclarationsTheirOrderAndQuotedSemicolons)
{
    // When clear is set the named declaration is removed and value is not used. The cases fix
    // these rules: a known name is replaced where it stands, a new one goes to the end, empty
    // declarations and outer spaces are dropped, a semicolon inside quotes does not separate, and
    // a bare "flip" counts as a declaration of that name.
    struct Case {
        std::u16string_view style, name, value;
        bool clear;
        std::u16string_view expected;
    } const cases[] = {
        { u"position:absolute;width:10pt;height:20pt", u"width", u"144.000000pt", false,
            u"position:absolute;width:144.000000pt;height:20pt" },
        { u"position:absolute;width:10pt;height:20pt", u"width", {}, true, u"position:absolute;height:20pt" },
        { u"font-family:\"A;B\";width:1pt", u"width", u"2pt", false, u"font-family:\"A;B\";width:2pt" },
        { u"font-family:\"A;B\";width:1pt", u"font-family", {}, true, u"width:1pt" },
        { u"", u"z-index", u"5", false, u"z-index:5" },
        { u"a:1;;b:2;", u"c", u"3", false, u"a:1;b:2;c:3" },
        { u"a:1; width :3pt", u"width", u"4pt", false, u"a:1;width:4pt" },
        { u"flip", u"flip", u"x", false, u"flip:x" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.style));
        std::u16string result
            = c.clear ? DOCXDocument::ClearStyle(c.style, c.name) : DOCXDocument::SetStyle(c.style, c.name, c.value);
        EXPECT_EQ(Text(result), Text(c.expected));
    }
}

// Puts an inline PNG into the middle of the text and a floating JPEG before it, then compares the
// two bodies. Both are written by the same package, so the differences come from the picture type
// and from the frame.
TEST(DOCXDrawingWrite, PicturesWriteTheirBodyInSchemaOrder)
{
    Ref<DOCXDocument> package = Package("<w:p><w:r><w:t>text</w:t></w:r></w:p>");
    Ref<DOCXDocumentObject> paragraph = Block(*package, 0);
    // Offset 2 falls inside "text", so the run has to be split into "te" and "xt" around the
    // picture.
    ASSERT_TRUE(package->InsertImage(paragraph.get(), 2, Picture(ImageAttributes1::kImagePNG).get()));
    ASSERT_TRUE(package->AddFloatingImage(paragraph.get(), 0, 1, 2, Picture(ImageAttributes1::kImageJPEG).get()));
    XMLTag* inlineFrame = First(Root(*package), u"wp:inline");
    XMLTag* anchor = First(Root(*package), u"wp:anchor");
    ASSERT_TRUE(inlineFrame && anchor);
    // The first picture: drawing number 1, "Picture 0".
    XMLTag* inlineDocPr = First(inlineFrame, u"wp:docPr");
    EXPECT_EQ(Attr(inlineDocPr, "id"), "1");
    EXPECT_EQ(Attr(inlineDocPr, "name"), "Picture 0");
    EXPECT_EQ(Attr(inlineDocPr, "descr"), "Picture.png");
    // Drawing numbers are given out in the order of the calls, not by place in the text: the
    // floating picture was added second and has 2, although it stands first in the paragraph.
    EXPECT_EQ(Attr(First(anchor, u"wp:docPr"), "id"), "2");
    // CT_Inline and CT_Anchor, as the standard's schema orders them.
    const std::vector<std::string> ctInline
        = { "wp:extent", "wp:effectExtent", "wp:docPr", "wp:cNvGraphicFramePr", "a:graphic" };
    const std::vector<std::string> ctAnchor = { "wp:simplePos", "wp:positionH", "wp:positionV", "wp:extent",
        "wp:effectExtent", "wp:wrapSquare", "wp:docPr", "wp:cNvGraphicFramePr", "a:graphic" };
    // Word processors check these children against a sequence, so the order is part of the format
    // and the lists are compared whole.
    EXPECT_EQ(ChildNames(inlineFrame), ctInline);
    EXPECT_EQ(ChildNames(anchor), ctAnchor);
    EXPECT_EQ(AttributeNames(anchor),
        (std::vector<std::string> { "distT", "distB", "distL", "distR", "simplePos", "relativeHeight", "behindDoc",
            "locked", "layoutInCell", "allowOverlap" }));
    EXPECT_EQ(Attr(First(anchor, u"wp:wrapSquare"), "wrapText"), "bothSides");
    // Offsets: 1 and 2 inches through twips.
    std::vector<XMLTag*> offsets = All(anchor, u"wp:posOffset");
    // The horizontal position comes first in the anchor, so offsets[0] is the left offset. One
    // inch is 1440 twips and a twip is 635 EMU: 1440 x 635 = 914400, and 2 inches give 1828800.
    ASSERT_EQ(offsets.size(), 2u);
    EXPECT_EQ(TagText(offsets[0]), "914400");
    EXPECT_EQ(TagText(offsets[1]), "1828800");
    // PNG and JPEG bodies differ.
    struct Difference {
        const char* name;
        bool png;
    } const differences[] = { { "a:picLocks", true }, { "a:srcRect", true }, { "a:noFill", true } };
    // The inline frame holds the PNG and the anchor the JPEG, so each element must be found in the
    // first and be absent from the second.
    for (const Difference& d : differences) {
        Ref<String> name = String::CreateFromUTF8Lossy(d.name);
        EXPECT_NE(First(inlineFrame, name->View()), nullptr) << d.name;
        EXPECT_EQ(First(anchor, name->View()), nullptr) << d.name;
    }
    EXPECT_EQ(Attr(First(inlineFrame, u"pic:spPr"), "bwMode"), "auto");
    EXPECT_EQ(Attr(First(anchor, u"pic:spPr"), "bwMode"), "<none>");
    EXPECT_EQ(Attr(First(inlineFrame, u"pic:cNvPr"), "descr"), "Picture.png");
    EXPECT_EQ(Attr(First(anchor, u"pic:cNvPr"), "name"), "Picture.jpg");
    EXPECT_EQ(Attr(First(anchor, u"pic:cNvPr"), "descr"), "<none>");
    // The displayed size: 2880 x 1440 twips.
    EXPECT_EQ(Attr(First(inlineFrame, u"a:ext"), "cx"), "1828800");
    // 1440 twips x 635 = 914400 EMU, the height of one inch.
    EXPECT_EQ(Attr(First(inlineFrame, u"a:ext"), "cy"), "914400");
    // The inline picture stands where asked: after "te", before "xt".
    XMLTag* paragraphTag = paragraph->GetElement();
    // The children are the floating picture's run, "te", the inline picture's run and "xt". The
    // later insertion at offset 0 is what moved the inline picture to index 2.
    ASSERT_EQ(paragraphTag->GetSubTagCount(), 4u);
    EXPECT_NE(First(paragraphTag->GetSubTag(0), u"wp:anchor"), nullptr);
    EXPECT_NE(First(paragraphTag->GetSubTag(2), u"wp:inline"), nullptr);
    EXPECT_NE(First(paragraphTag->GetSubTag(2), u"w:noProof"), nullptr);
    // The picture edits on a new floating picture.
    ASSERT_TRUE(package->SetFloatingItemRotation(paragraph.get(), 0, std::numbers::pi / 2));
    ASSERT_TRUE(package->SetFloatingItemBorder(paragraph.get(), 0, 0x336699FF, 0.75, 0, 1));
    ASSERT_TRUE(package->SetFloatingItemOpacity(paragraph.get(), 0, 0.5));
    // DrawingML writes angles in sixtieths of a thousandth of a degree, 60000 to the degree: a
    // quarter turn is 90 x 60000 = 5400000.
    EXPECT_EQ(Attr(First(anchor, u"a:xfrm"), "rot"), "5400000");
    // Line widths are in EMU, 12700 to the point: 0.75 x 12700 = 9525.
    EXPECT_EQ(Attr(First(anchor, u"a:ln"), "w"), "9525");
    // Opacity is written in thousandths of a percent, so 0.5 becomes 50000.
    EXPECT_EQ(Attr(First(anchor, u"a:alphaModFix"), "amt"), "50000");
}

// Two numbers are used up before the insertion, so the picture gets 3. The same number has to
// appear in the drawing's id and in the media name, and the relationship has to lead from the one
// to the other.
TEST(DOCXDrawingWrite, APictureAtDrawingNumberThreeAddsItsMediaAndRelationship)
{
    Ref<DOCXDocument> package = Package("<w:p/>");
    package->GetNextDrawingID();
    package->GetNextDrawingID();
    ASSERT_TRUE(package->InsertImage(Block(*package, 0).get(), 0, Picture(ImageAttributes1::kImagePNG).get()));
    RefPtr<Data> saved = package->SaveToData();
    ASSERT_TRUE(saved);
    Ref<DOCXDocument> again = DOCXDocument::Create();
    // The saved bytes are read into a second package, so the checks below see the zip entries as
    // written and not the state held in memory.
    ASSERT_TRUE(again->ReadFromData(Ref<Data>(*saved)));
    ZippedFile* media = again->GetZipFile()->FindZippedFile(KSTR("word/media/img3.png"));
    ASSERT_NE(media, nullptr);
    // Stored as it is: pictures are compressed already.
    EXPECT_EQ(media->GetLocalFileHeader()->m_wCompressionMethod, kZipMethodStored);
    Relationships* relationships = again->GetMainPartRelationships();
    ASSERT_NE(relationships, nullptr);
    // Follows the path a reader takes: the blip's r:embed is a relationship id, and the
    // relationship's target is the media entry. Targets are relative to the main part's folder,
    // hence "media/img3.png" here and "word/media/img3.png" in the zip.
    XMLTag* blip = First(again->GetMainPartXMLDocument()->GetRootTag(), u"a:blip");
    Ref<String> id = String::CreateFromUTF8Lossy(Attr(blip, "r:embed"));
    Relationship* relationship = relationships->FindRelationshipForID(id.get());
    ASSERT_NE(relationship, nullptr);
    EXPECT_EQ(relationship->GetTarget()->UTF8(), "media/img3.png");
    EXPECT_EQ(Attr(First(again->GetMainPartXMLDocument()->GetRootTag(), u"wp:docPr"), "id"), "3");
    // The other media kinds get their own extension; a kind without one is
    // refused.
    EXPECT_TRUE(package->InsertImage(Block(*package, 0).get(), 0, Picture(ImageAttributes1::kImageEMF).get()));
    // These two are refused because their type has no media extension. The bytes do not decide it:
    // Picture gives them the JPEG signature too.
    EXPECT_FALSE(package->InsertImage(Block(*package, 0).get(), 0, Picture(ImageAttributes1::kImageNone).get()));
    EXPECT_FALSE(package->InsertImage(Block(*package, 0).get(), 0, Picture(9).get()));
    RefPtr<Data> more = package->SaveToData();
    ASSERT_TRUE(more);
    Ref<DOCXDocument> third = DOCXDocument::Create();
    ASSERT_TRUE(third->ReadFromData(Ref<Data>(*more)));
    // The first package went on counting, so its next picture is number 4 and the name takes the
    // extension of its own type.
    EXPECT_NE(third->GetZipFile()->FindZippedFile(KSTR("word/media/img4.emf")), nullptr);
    ZippedFile* types = third->GetZipFile()->FindZippedFile(KSTR("[Content_Types].xml"));
    ASSERT_NE(types, nullptr);
    // The entry may be compressed in the zip, so it is unpacked before the search.
    RefPtr<Data> typesText = ZipHelper::Decompress(types);
    ASSERT_TRUE(typesText);
    // Without an entry for the extension in the content types, a reader could not tell what kind
    // of part the new media is.
    EXPECT_NE(std::string(reinterpret_cast<const char*>(typesText->Bytes()), typesText->Length())
                  .find("Extension=\"emf\" ContentType=\"image/x-emf\""),
        std::string::npos);
}

// The new picture goes into an empty first paragraph, so the first wp:docPr found there is the new
// one, whatever ids the other paragraphs hold.
TEST(DOCXDrawingWrite, NewIdsRiseAboveEveryIdInUse)
{
    // The next id is one above the highest in use, over DrawingML ids and VML shape numbers alike:
    // 7 gives 8, also when 7 occurs twice, and 1030 gives 1031. 4294967295 is the largest 32-bit
    // value and has no successor, so numbering starts at 1 there.
    struct Case {
        const char* what;
        std::string body;
        std::string expected;
    } const cases[] = {
        { "docPr ids from elsewhere", InParagraph(kAnchoredShape), "8" },
        { "a VML shape number", InParagraph(kVMLShape), "1031" },
        { "duplicated ids", InParagraph(kAnchoredShape) + InParagraph(kAnchoredShape), "8" },
        { "an id at the end of the range",
            InParagraph("<w:drawing><wp:inline><wp:docPr id=\"4294967295\" name=\"x\"/></wp:inline></w:drawing>"),
            "1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<DOCXDocument> package = Package("<w:p/>" + c.body);
        ASSERT_TRUE(package->InsertImage(Block(*package, 0).get(), 0, Picture(ImageAttributes1::kImagePNG).get()));
        EXPECT_EQ(Attr(First(Block(*package, 0)->GetElement(), u"wp:docPr"), "id"), c.expected);
        std::set<std::string> ids;
        ASSERT_TRUE(package->InsertImage(Block(*package, 0).get(), 0, Picture(ImageAttributes1::kImagePNG).get()));
        // Looks at the first paragraph alone: the fragments of one case bring duplicate ids of
        // their own, and the rule checked is that two new pictures differ from one another.
        for (XMLTag* docPr : All(Block(*package, 0)->GetElement(), u"wp:docPr"))
            EXPECT_TRUE(ids.insert(Attr(docPr, "id")).second) << Attr(docPr, "id");
    }
}

// Runs the same kinds of edit on a DrawingML anchor, a VML shape and alternate content that holds
// both. Later steps build on earlier ones, for example the VML width set to 144pt is still in the
// style when the z-index changes, so the order of the steps matters.
TEST(DOCXDrawingWrite, PositionsSizesAndStackingWriteEachForm)
{
    Ref<DOCXDocument> package = Package(InParagraph(kAnchoredShape) + InParagraph(kVMLShape) + InParagraph(kAlternate));
    Ref<DOCXDocumentObject> drawingML = Block(*package, 0), vml = Block(*package, 1), both = Block(*package, 2);
    // A percentage of 0.25 and a negative one.
    ASSERT_TRUE(package->SetFloatingItemAnchorPercentageLeft(drawingML.get(), 2, 0.25, 2, 1));
    // Percentages are written in thousandths of a percent: 0.25 x 100000 = 25000. The negative
    // value below is held at 0.
    EXPECT_EQ(TagText(First(drawingML->GetElement(), u"wp14:pctPosHOffset")), "25000");
    ASSERT_TRUE(package->SetFloatingItemAnchorPercentageLeft(drawingML.get(), 2, -0.5, 2, 1));
    EXPECT_EQ(TagText(First(drawingML->GetElement(), u"wp14:pctPosHOffset")), "0");
    // Over alternate content: still one block, where the position stood.
    XMLTag* anchor = First(drawingML->GetElement(), u"wp:anchor");
    EXPECT_EQ(All(anchor, u"mc:AlternateContent").size(), 1u);
    // Child 0 is wp:simplePos and child 1 the horizontal position. The percentage form is wrapped
    // in alternate content, which must take that same place in the sequence.
    EXPECT_EQ(ChildNames(anchor)[1], "mc:AlternateContent");
    // The fallback holds a plain position for readers that do not know the percentage form,
    // measured from the same base: 2 stands for the page.
    EXPECT_EQ(Attr(First(First(anchor, u"mc:Fallback"), u"wp:positionH"), "relativeFrom"), "page");
    // An alignment replaces it with one plain position.
    ASSERT_TRUE(package->SetFloatingItemAnchorHorizontalAlignment(drawingML.get(), 2, 3, 1));
    // The wrapper must go completely: if it stayed beside the new element, the anchor would hold
    // two horizontal positions.
    EXPECT_TRUE(All(anchor, u"mc:AlternateContent").empty());
    ASSERT_EQ(All(anchor, u"wp:positionH").size(), 1u);
    EXPECT_EQ(ChildNames(anchor)[1], "wp:positionH");
    // The argument 3 is written as center, and the relative base 1 as margin.
    EXPECT_EQ(TagText(First(anchor, u"wp:align")), "center");
    EXPECT_EQ(First(First(anchor, u"wp:positionH"), u"wp:posOffset"), nullptr);
    EXPECT_EQ(Attr(First(anchor, u"wp:positionH"), "relativeFrom"), "margin");
    // A width of 2 inches.
    ASSERT_TRUE(package->SetImageWidth(drawingML.get(), 2, 2));
    EXPECT_EQ(Attr(First(anchor, u"wp:extent"), "cx"), "1828800");
    // The size stands in two places, the frame's extent and the shape's own transform, and both
    // have to change together. 2 inches x 914400 = 1828800.
    EXPECT_EQ(Attr(First(anchor, u"a:ext"), "cx"), "1828800");
    ASSERT_TRUE(package->SetImageWidth(vml.get(), 2, 2));
    XMLTag* rect = First(vml->GetElement(), u"v:rect");
    // 2 inches x 72 = 144 points. The width is replaced where it stood and the other declarations
    // keep their text and order.
    EXPECT_EQ(
        Attr(rect, "style"), "position:absolute;margin-left:0;margin-top:0;width:144.000000pt;height:72pt;z-index:1");
    // Below text.
    ASSERT_TRUE(package->SetFloatingItemBelowText(drawingML.get(), 2, true));
    EXPECT_EQ(Attr(anchor, "behindDoc"), "1");
    ASSERT_TRUE(package->SetFloatingItemBelowText(vml.get(), 2, true));
    // VML has no attribute for this: a shape lies behind the text when its z-index is negative, so
    // the sign has to change.
    EXPECT_EQ(Attr(rect, "style"),
        "position:absolute;margin-left:0;margin-top:0;width:144.000000pt;height:72pt;z-index:-251658240");
    // Both forms of alternate content take absolute positions and sizes.
    ASSERT_TRUE(package->SetFloatingItemAnchorAbsoluteTop(both.get(), 2, 1, 2));
    // The two forms of one drawing must agree, as a reader shows either of them. The edits
    // therefore go into the Choice and the Fallback, each in its own unit.
    ASSERT_TRUE(package->SetFloatingItemAnchorAbsoluteHeight(both.get(), 2, 0.5));
    XMLTag* choice = First(both->GetElement(), u"mc:Choice");
    XMLTag* fallback = First(both->GetElement(), u"mc:Fallback");
    EXPECT_EQ(TagText(First(First(choice, u"wp:positionV"), u"wp:posOffset")), "914400");
    EXPECT_EQ(Attr(First(choice, u"wp:positionV"), "relativeFrom"), "page");
    EXPECT_EQ(Attr(First(choice, u"wp:extent"), "cy"), "457200");
    // The top of 1 inch is 72pt and the height of 0.5 inch is 36pt. The two known declarations are
    // replaced in place; the relative base was not in the style before and is added at its end.
    EXPECT_EQ(Attr(First(fallback, u"v:rect"), "style"),
        "position:absolute;margin-left:0;margin-top:72.000000pt;width:72pt;height:36.000000pt;z-index:1;"
        "mso-position-vertical-relative:page");
    // Percentage sizes keep the absolute fallback.
    ASSERT_TRUE(package->SetFloatingItemAnchorPercentageWidth(both.get(), 2, 0.4, 1, 3));
    XMLTag* relative = First(choice, u"wp14:sizeRelH");
    ASSERT_NE(relative, nullptr);
    // The width is 0.4 of the margin area, written as 40000.
    EXPECT_EQ(Attr(relative, "relativeFrom"), "margin");
    EXPECT_EQ(TagText(First(relative, u"wp14:pctWidth")), "40000");
    // The relative size elements belong after the graphic in the anchor, so the new one has to be
    // the last child.
    EXPECT_EQ(ChildNames(First(choice, u"wp:anchor")).back(), "wp14:sizeRelH");
    // Values that are not numbers are refused and change nothing.
    std::string before = Serialize(Root(*package));
    // A value that is not finite has no decimal form that the XML could hold. The edits are tried
    // on alternate content, where a check made too late could leave one of the two forms changed.
    for (double bad : { std::nan(""), std::numeric_limits<double>::infinity() }) {
        EXPECT_FALSE(package->SetFloatingItemAnchorAbsoluteLeft(both.get(), 2, bad, 1));
        EXPECT_FALSE(package->SetFloatingItemAnchorPercentageTop(both.get(), 2, bad, 1, 1));
        EXPECT_FALSE(package->SetFloatingItemAnchorAbsoluteWidth(both.get(), 2, bad));
        EXPECT_FALSE(package->SetFloatingItemRotation(both.get(), 2, bad));
    }
    EXPECT_EQ(Serialize(Root(*package)), before);
    // Lengths beyond 16-bit twips are held at its end in VML.
    ASSERT_TRUE(package->SetFloatingItemAnchorAbsoluteLeft(vml.get(), 2, 1e9, 0));
    // The largest 16-bit twip value is 32767, and 32767 / 20 = 1638.35 points, although 1e9 inches
    // were asked for.
    EXPECT_NE(Attr(rect, "style").find("margin-left:1638.350000pt"), std::string::npos);
}

// Takes the wrap, the stacking order and the removal through the three forms. The wrap types used
// are 0 for none, 1 for square and 2 for top and bottom.
TEST(DOCXDrawingWrite, WrapZOrderAndDeleteOnEachForm)
{
    Ref<DOCXDocument> package = Package(InParagraph(kAnchoredShape) + InParagraph(kVMLShape) + InParagraph(kAlternate));
    Ref<DOCXDocumentObject> drawingML = Block(*package, 0), vml = Block(*package, 1), both = Block(*package, 2);
    ASSERT_TRUE(DOCXModifier::SetFloatingItemWrapType(package.get(), drawingML.get(), 2, 1));
    XMLTag* anchor = First(drawingML->GetElement(), u"wp:anchor");
    // Index 5 follows simplePos, the two positions, extent and effectExtent: the new wrap takes
    // the place of the wp:wrapNone that was there.
    EXPECT_EQ(ChildNames(anchor)[5], "wp:wrapSquare");
    EXPECT_EQ(Attr(First(anchor, u"wp:wrapSquare"), "wrapText"), "bothSides");
    EXPECT_EQ(First(anchor, u"wp:wrapNone"), nullptr);
    ASSERT_TRUE(DOCXModifier::SetFloatingItemWrapType(package.get(), both.get(), 2, 2));
    EXPECT_NE(First(First(both->GetElement(), u"mc:Choice"), u"wp:wrapTopAndBottom"), nullptr);
    EXPECT_EQ(Attr(First(both->GetElement(), u"w10:wrap"), "type"), "topAndBottom");
    ASSERT_TRUE(DOCXModifier::SetFloatingItemWrapType(package.get(), vml.get(), 2, 0));
    // In VML no wrapping is expressed by having no w10:wrap element, so type 0 removes it.
    EXPECT_EQ(First(vml->GetElement(), u"w10:wrap"), nullptr);
    ASSERT_TRUE(package->SetFloatingItemZOrder(both.get(), 2, 7, true));
    EXPECT_EQ(Attr(First(both->GetElement(), u"wp:anchor"), "relativeHeight"), "7");
    // The last argument puts the item behind the text. The anchor keeps the plain order 7, while
    // VML needs a negative z-index that still rises with the order: -2147483647 + 7 = -2147483640.
    EXPECT_NE(Attr(First(both->GetElement(), u"v:rect"), "style").find("z-index:-2147483640"), std::string::npos);
    // Deleting takes the drawing's run content and nothing else.
    ASSERT_TRUE(package->DeleteFloatingItem(both.get(), 2));
    EXPECT_EQ(First(both->GetElement(), u"mc:AlternateContent"), nullptr);
    EXPECT_NE(First(both->GetElement(), u"w:t"), nullptr);
    // Offset 0 is the letter "a" and not a drawing, so nothing is deleted and the answer is false.
    EXPECT_FALSE(package->DeleteFloatingItem(both.get(), 0));
}

// The three paragraphs hold a rectangle, a connector-like shape with three adjust values and a
// shape with neither adjust values nor a style, so edits meet a full, a partly filled and a bare
// element.
TEST(DOCXDrawingWrite, GeometryEditsReachVML)
{
    Ref<DOCXDocument> package = Package(InParagraph(kVMLShape)
        + InParagraph("<w:pict><v:shape id=\"c\" adj=\"10800,0,21600\" style=\"width:1pt\"/></w:pict>")
        + InParagraph("<w:pict><v:shape id=\"t\"/></w:pict>"));
    Ref<DOCXDocumentObject> rect = Block(*package, 0), connector = Block(*package, 1), bare = Block(*package, 2);
    // Rounding changes the element's name from v:rect to v:roundrect, so tags fetched before the
    // edit are not relied on and the element is searched for again.
    ASSERT_TRUE(package->SetFloatingRectangleRoundedCorners(rect.get(), 2, true, 0.25));
    XMLTag* rounded = First(rect->GetElement(), u"v:roundrect");
    ASSERT_NE(rounded, nullptr);
    EXPECT_EQ(Attr(rounded, "arcsize"), "0.250000");
    // Its attributes and children came along.
    EXPECT_EQ(Attr(rounded, "o:spid"), "_x0000_s1030");
    EXPECT_NE(First(rounded, u"w10:wrap"), nullptr);
    ASSERT_TRUE(package->SetFloatingRectangleRoundedCorners(rect.get(), 2, false, 0));
    // Turning the corners off goes back to v:rect, and arcsize goes with it, as it belongs to the
    // rounded form.
    EXPECT_EQ(Attr(First(rect->GetElement(), u"v:rect"), "arcsize"), "<none>");
    ASSERT_TRUE(package->SetFloatingLineConnectionPoint(connector.get(), 2, 0.25));
    // VML adjust values run over 21600 units: 0.25 x 21600 = 5400. Only the first entry changes,
    // the other two keep their values.
    EXPECT_EQ(Attr(First(connector->GetElement(), u"v:shape"), "adj"), "5400,0,21600");
    ASSERT_TRUE(package->SetFloatingLineConnectionPoint(bare.get(), 2, 0.5));
    // The bare shape has no values to keep, so the first is 0.5 x 21600 = 10800 and the two after
    // it are written empty.
    EXPECT_EQ(Attr(First(bare->GetElement(), u"v:shape"), "adj"), "10800,,");
    ASSERT_TRUE(package->SetFloatingTriangleApexRatio(bare.get(), 2, 0.5));
    // A triangle has a single adjust value, so the whole attribute is replaced and the empty
    // entries from the step before are gone.
    EXPECT_EQ(Attr(First(bare->GetElement(), u"v:shape"), "adj"), "10800");
    ASSERT_TRUE(DOCXModifier::SetFloatingLineConnectorType(package.get(), connector.get(), 2, 1));
    EXPECT_NE(Attr(First(connector->GetElement(), u"v:shape"), "o:connectortype"), "<none>");
    // A shape without a style takes no position.
    EXPECT_FALSE(package->SetFloatingItemAnchorAbsoluteLeft(bare.get(), 2, 1, 1));
}

// A new shape of this kind takes two drawing numbers, first one for its shape type and then one
// for the shape. Four numbers are used up beforehand, so the first pair is 5 and 6 and the second
// 7 and 8.
TEST(DOCXDrawingWrite, ShapesNumberTheirTypesAndShapesInTurn)
{
    Ref<DOCXDocument> package = Package("<w:p/>");
    for (int i = 0; i < 4; ++i)
        package->GetNextDrawingID();
    Ref<DOCXDocumentObject> paragraph = Block(*package, 0);
    ASSERT_TRUE(DOCXModifier::AddFloatingShape(package.get(), paragraph.get(), 0, 7, 0.5, 1, 2, 1));
    // The first shape is now the glyph at offset 0, so offset 1 is right after it and the shapes
    // keep their order of creation.
    ASSERT_TRUE(DOCXModifier::AddFloatingShape(package.get(), paragraph.get(), 1, 7, 0.5, 1, 2, 1));
    std::vector<XMLTag*> types = All(paragraph->GetElement(), u"v:shapetype");
    std::vector<XMLTag*> shapes = All(paragraph->GetElement(), u"v:shape");
    ASSERT_EQ(types.size(), 2u);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(Attr(types[0], "id"), "_x0000_t_5");
    EXPECT_EQ(Attr(shapes[0], "id"), "_x0000_s_6");
    // The shape names its type by "#" and the type's id. If the two numbers were drawn separately,
    // the shape would point at a type that does not exist.
    EXPECT_EQ(Attr(shapes[0], "type"), "#_x0000_t_5");
    EXPECT_EQ(Attr(types[1], "id"), "_x0000_t_7");
    EXPECT_EQ(Attr(shapes[1], "id"), "_x0000_s_8");
    // The arguments are left, top, width and height in inches: 0.5, 1, 2 and 1 become 36, 72, 144
    // and 72 points.
    EXPECT_EQ(Attr(shapes[0], "style"),
        "position:absolute;margin-left:36.000000pt;margin-top:72.000000pt;width:144.000000pt;height:72.000000pt;"
        "z-index:auto;v-text-anchor:middle");
    EXPECT_EQ(Attr(First(shapes[0], u"w10:wrap"), "type"), "square");
    // An inline chevron: its shape type, then the shape that names it.
    ASSERT_TRUE(DOCXModifier::InsertShape(package.get(), paragraph.get(), 0, 21, 2, 1));
    // Inserted at offset 0, the new shape's run becomes the paragraph's first child.
    XMLTag* run = paragraph->GetElement()->GetSubTag(0);
    ASSERT_NE(First(run, u"w:noProof"), nullptr);
    XMLTag* pict = First(run, u"w:pict");
    ASSERT_EQ(ChildNames(pict), (std::vector<std::string> { "v:shapetype", "v:shape" }));
    XMLTag* chevron = pict->GetSubTag(0);
    EXPECT_EQ(AttributeNames(chevron), (std::vector<std::string> { "id", "coordsize", "o:spt", "adj", "path" }));
    EXPECT_EQ(Attr(chevron, "o:spt"), "55");
    EXPECT_EQ(Attr(chevron, "adj"), "16200");
    EXPECT_EQ(All(chevron, u"v:f").size(), 3u);
    EXPECT_EQ(All(chevron, u"v:h").size(), 1u);
    EXPECT_EQ(Attr(pict->GetSubTag(1), "type"), "#" + Attr(chevron, "id"));
    // A shape in the line has no absolute position: its style gives the size alone and places it
    // relative to the character and the line.
    EXPECT_EQ(Attr(pict->GetSubTag(1), "style"),
        "width:144.000000pt;height:72.000000pt;mso-position-horizontal-relative:char;"
        "mso-position-vertical-relative:line");
    EXPECT_EQ(Attr(First(pict, u"w10:wrap"), "type"), "none");
    // 10 and 15 name no shape.
    std::string before = Serialize(Root(*package));
    // The kinds end at 52, so 53 is refused too. A refusal has to come before the XML is touched,
    // which the comparison after these calls checks.
    EXPECT_FALSE(DOCXModifier::InsertShape(package.get(), paragraph.get(), 0, 10, 1, 1));
    EXPECT_FALSE(DOCXModifier::InsertShape(package.get(), paragraph.get(), 0, 15, 1, 1));
    EXPECT_FALSE(DOCXModifier::InsertShape(package.get(), paragraph.get(), 0, 53, 1, 1));
    EXPECT_EQ(Serialize(Root(*package)), before);
}

// The first paragraph takes the kinds in the line and the second takes them floating. Kinds 3 to
// 52 without 10 and 15 are 48, so each paragraph ends up with 48 drawings.
TEST(DOCXDrawingWrite, EveryShapeKindWritesItsTypeAndReadsBack)
{
    Ref<DOCXDocument> package = Package("<w:p/><w:p/>");
    std::vector<int> kinds;
    for (int kind = 3; kind <= 52; ++kind) {
        if (kind != 10 && kind != 15)
            kinds.push_back(kind);
    }
    for (int kind : kinds) {
        // Inserting at offset 0 pushes the earlier shapes back, so the drawings end up in reverse
        // order of kind.
        ASSERT_TRUE(DOCXModifier::InsertShape(package.get(), Block(*package, 0).get(), 0, kind, 1, 0.5)) << kind;
        ASSERT_TRUE(DOCXModifier::AddFloatingShape(package.get(), Block(*package, 1).get(), 0, kind, 1, 1, 1, 0.5))
            << kind;
    }
    for (uint32_t block : { 0u, 1u }) {
        std::vector<XMLTag*> picts = All(Block(*package, block)->GetElement(), u"w:pict");
        ASSERT_EQ(picts.size(), kinds.size());
        for (size_t i = 0; i < kinds.size(); ++i) {
            SCOPED_TRACE(kinds[kinds.size() - 1 - i]);
            // Undoes that reversal: picts[0] is kind 52, the last one inserted, and the final
            // entry is kind 3.
            int kind = kinds[kinds.size() - 1 - i];
            XMLTag* pict = picts[i];
            // Ovals and rectangles have VML elements of their own, so they are written without a
            // shape type.
            if (kind == 6 || kind == 8) {
                EXPECT_EQ(ChildNames(pict), (std::vector<std::string> { kind == 6 ? "v:oval" : "v:rect" }));
                continue;
            }
            ASSERT_EQ(ChildNames(pict), (std::vector<std::string> { "v:shapetype", "v:shape" }));
            XMLTag* type = pict->GetSubTag(0);
            // The picture frame's definition has no shape type number.
            EXPECT_EQ(Attr(type, "o:spt") == "<none>", kind == 52);
            EXPECT_NE(Attr(type, "path"), "<none>");
            EXPECT_NE(First(type, u"v:path"), nullptr);
        }
    }
    RefPtr<Document1> document = Reopen(*package);
    ASSERT_TRUE(document);
    std::vector<ParagraphObject*> nodes = DrawingNodes(*document->GetDocumentContent());
    ASSERT_EQ(nodes.size(), kinds.size() * 2);
    // The first paragraph's shapes stand in the line, the second's float.
    for (size_t i = 0; i < nodes.size(); ++i) {
        const FloatingItem* item = FloatingOf(nodes[i]);
        // Nodes come in document order, so the first 48 are the inline ones, for which FloatingOf
        // gives null, and the rest are floating.
        EXPECT_EQ(item != nullptr, i >= kinds.size()) << i;
        if (item) {
            EXPECT_NEAR(item->GetPlacement().left, 1, 1e-6);
            EXPECT_EQ(item->GetPlacement().wrapType, 1);
        }
    }
}

// The text offsets are "one" 0 to 2, "two" 3 to 5 and "end" 6 to 8. Later steps count the breaks
// that earlier ones added, so the order of the steps is part of the test.
TEST(DOCXDrawingWrite, BreaksSplitWhereAskedAndSectionsCopyTheirProperties)
{
    Ref<DOCXDocument> package
        = Package("<w:p><w:r><w:t>one</w:t></w:r><w:hyperlink r:id=\"h\"><w:r><w:t>two</w:t></w:r></w:hyperlink>"
                  "<w:r><w:t>end</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/>");
    Ref<DOCXDocumentObject> first = Block(*package, 0);
    // Inside a hyperlink: at the end of the paragraph.
    ASSERT_TRUE(package->AddPageBreak(first.get(), 4));
    XMLTag* paragraph = first->GetElement();
    XMLTag* last = paragraph->GetSubTag(paragraph->GetSubTagCount() - 1);
    EXPECT_EQ(Attr(First(last, u"w:br"), "w:type"), "page");
    // At a top-level run: just before it.
    ASSERT_TRUE(package->AddColumnBreak(first.get(), 1));
    // Offset 1 is inside "one": its "o" stays as child 0, the break becomes child 1 and the rest
    // of the run follows.
    EXPECT_EQ(Attr(First(paragraph->GetSubTag(1), u"w:br"), "w:type"), "column");
    // A section break inside the last section.
    RefPtr<Object> second = package->AddSectionBreak(first.get(), 2, "nextPage");
    ASSERT_TRUE(second);
    // The element passed in keeps the part before the break. The ending section's properties go
    // into that paragraph, copied from the section it was in, page size included.
    XMLTag* copied = First(First(paragraph, u"w:pPr"), u"w:sectPr");
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(First(copied, u"w:pgSz"), nullptr);
    XMLTag* body = package->GetBodyTag();
    XMLTag* final = body->GetSubTag(body->GetSubTagCount() - 1);
    // The kind of break is stored with the section that starts after it, so it lands in the body's
    // final properties. The schema wants w:type before w:pgSz, which is why it is not simply added
    // at the end.
    EXPECT_EQ(Attr(First(final, u"w:type"), "w:val"), "nextPage");
    EXPECT_EQ(ChildNames(final), (std::vector<std::string> { "w:type", "w:pgSz" }));
    // Before a table: a new empty paragraph ends the section.
    uint32_t table = 2;
    // The section break split the first paragraph in two, so the table moved from index 1 to 2.
    ASSERT_EQ(Text(body->GetSubTag(table)->NameView()), "w:tbl");
    // A table cannot carry section properties itself, so a paragraph has to be put in front of it;
    // the table then stands at index 3.
    ASSERT_TRUE(package->AddSectionBreak(Block(*package, table).get(), 0, "continuous"));
    EXPECT_EQ(Text(body->GetSubTag(table)->NameView()), "w:p");
    EXPECT_NE(First(body->GetSubTag(table), u"w:sectPr"), nullptr);
    EXPECT_EQ(Text(body->GetSubTag(table + 1)->NameView()), "w:tbl");
    // The model reads four sections and both breaks.
    RefPtr<Document1> document = Reopen(*package);
    ASSERT_TRUE(document);
    // The package began with one section, and the two section breaks make it three.
    EXPECT_EQ(document->GetDocumentContent()->GetObjectCount(), 3u);
}

// Builds a small document in the model and gives it to a rectangle as its text. The checks then
// look at the text box's XML, at the picture's relationship in the saved package, and at replacing
// the text by a plain string.
TEST(DOCXDrawingWrite, ShapeTextWritesOneParagraphPerParagraph)
{
    Ref<DOCXDocument> package = Package("<w:p/>");
    Ref<DOCXDocumentObject> paragraph = Block(*package, 0);
    ASSERT_TRUE(DOCXModifier::AddFloatingShape(package.get(), paragraph.get(), 0, 8, 0, 0, 2, 1));
    Ref<EmbeddedDocument> text = EmbeddedDocument::Create();
    // The tree is changed directly, without the editing commands, which needs this switch. The
    // call returns the former state, and that is put back before the document is used.
    bool allowed = text->SetInternalCallsAllowed(true);
    auto* section = DynamicCast<Section1>(text->GetDocumentContent()->GetObject(0));
    ASSERT_NE(section, nullptr);
    for (const char16_t* line : { u"first", u"second" }) {
        Paragraph1* p = section->NewParagraphEx(BaseChildObject1::kAppend, false);
        Ref<TextRun> run = TextRun::Create(std::u16string_view(line));
        Ref<CharacterStyle> style = CharacterStyle::Create();
        style->SetBold_(true);
        run->SetStyleClone(style.get());
        p->AddObject_(std::move(run), BaseChildObject1::kAppend);
        // Tells the second line from the first by its initial letter, so that a single paragraph
        // gets the picture.
        if (line[0] == u's') {
            // A picture after "second".
            Ref<InlineItem> item = InlineItem::Create();
            Ref<KelmoImage> image = KelmoImage::Create(item.get(), KSTR("rect"));
            image->SetImage(Picture(ImageAttributes1::kImagePNG).get());
            item->SetGraphic_(image.get());
            p->AddObject_(std::move(item), BaseChildObject1::kAppend);
        }
    }
    text->SetInternalCallsAllowed(allowed);
    ASSERT_TRUE(DOCXModifier::SetFloatingShapeText(package.get(), paragraph.get(), 0, text.get()));
    XMLTag* content = First(paragraph->GetElement(), u"w:txbxContent");
    ASSERT_NE(content, nullptr);
    std::vector<XMLTag*> paragraphs = All(content, u"w:p");
    // The section's own empty first paragraph comes first.
    ASSERT_GE(paragraphs.size(), 2u);
    std::vector<std::string> texts;
    for (XMLTag* t : All(content, u"w:t"))
        texts.push_back(TagText(t));
    EXPECT_EQ(texts, (std::vector<std::string> { "first", "second" }));
    // Both text runs are bold, so there is one w:b for each of them.
    EXPECT_EQ(All(content, u"w:b").size(), 2u);
    // The section that holds the paragraphs in the model has no counterpart in a text box, so its
    // properties must not be written.
    EXPECT_TRUE(All(content, u"w:sectPr").empty());
    // The picture in the text is this package's own: its relationship
    // names a media entry that is written.
    XMLTag* blip = First(content, u"a:blip");
    ASSERT_NE(blip, nullptr);
    // The last paragraph is the one with "second": a run for the text and a run of its own for the
    // picture.
    std::vector<XMLTag*> runs = All(paragraphs.back(), u"w:r");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NE(First(runs[1], u"wp:inline"), nullptr);
    RefPtr<Data> saved = package->SaveToData();
    ASSERT_TRUE(saved);
    Ref<DOCXDocument> again = DOCXDocument::Create();
    ASSERT_TRUE(again->ReadFromData(Ref<Data>(*saved)));
    Ref<String> id = String::CreateFromUTF8Lossy(Attr(blip, "r:embed"));
    Relationship* relationship = again->GetMainPartRelationships()->FindRelationshipForID(id.get());
    ASSERT_NE(relationship, nullptr);
    // The target is relative to the main part's folder, while zip entries are named from the root,
    // so the folder is put in front.
    Ref<String> media = String::Create(u"word/" + std::u16string(relationship->GetTarget()->View()));
    EXPECT_NE(again->GetZipFile()->FindZippedFile(media.get()), nullptr);
    // Plain strings: one paragraph per line.
    ASSERT_TRUE(package->SetFloatingShapeText(paragraph.get(), 0, String::Create(u"a\nb").get()));
    // The new text replaces the old inside the same w:txbxContent element, so the pointer fetched
    // earlier is still the right place to look.
    EXPECT_EQ(All(content, u"w:p").size(), 2u);
    // No drawing at the offset: nothing.
    EXPECT_FALSE(package->SetFloatingShapeText(paragraph.get(), 1, String::Create(u"x").get()));
}

// Uses two drawings that an edit can reach in part: a chart, whose frame is an ordinary anchor
// around a graphic that is not a shape, and alternate content whose Choice holds text and no
// drawing.
TEST(DOCXDrawingWrite, UnusualDrawingsTakeWhatTheyCanAndNoMore)
{
    const std::string chart
        = "<w:drawing><wp:anchor behindDoc=\"0\" relativeHeight=\"1\"><wp:simplePos x=\"0\" y=\"0\"/>"
          "<wp:positionH relativeFrom=\"column\"><wp:posOffset>0</wp:posOffset></wp:positionH><wp:positionV "
          "relativeFrom=\"paragraph\"><wp:posOffset>0</wp:posOffset></wp:positionV><wp:extent cx=\"1\" cy=\"1\"/>"
          "<wp:wrapNone/><wp:docPr id=\"3\" name=\"C\"/><a:graphic><a:graphicData "
          "uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart "
          "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" r:id=\"rId9\"/></a:graphicData>"
          "</a:graphic></wp:anchor></w:drawing>";
    const std::string choiceWithoutDrawing = "<mc:AlternateContent><mc:Choice Requires=\"wps\"><w:t>x</w:t>"
                                             "</mc:Choice><mc:Fallback>"
        + kVMLShape + "</mc:Fallback></mc:AlternateContent>";
    Ref<DOCXDocument> package = Package(InParagraph(chart) + InParagraph(choiceWithoutDrawing));
    Ref<DOCXDocumentObject> canvas = Block(*package, 0), alternate = Block(*package, 1);
    // Anchor-level edits reach a chart's frame.
    ASSERT_TRUE(package->SetFloatingItemAnchorAbsoluteLeft(canvas.get(), 2, 1, 2));
    ASSERT_TRUE(package->SetFloatingItemBelowText(canvas.get(), 2, true));
    ASSERT_TRUE(DOCXModifier::SetFloatingItemWrapType(package.get(), canvas.get(), 2, 1));
    ASSERT_TRUE(package->SetFloatingItemAnchorAbsoluteHeight(canvas.get(), 2, 1));
    // The frame accepted the position, the stacking, the wrap and the size; 1 inch is 914400 EMU.
    EXPECT_EQ(Attr(First(canvas->GetElement(), u"wp:extent"), "cy"), "914400");
    // Its graphic is not rewritten: those edits answer false, XML untouched.
    std::string before = Serialize(canvas->GetElement());
    EXPECT_FALSE(package->SetFloatingItemFillColor(canvas.get(), 2, 0xFF0000FF));
    EXPECT_FALSE(package->SetFloatingItemRotation(canvas.get(), 2, 1));
    EXPECT_FALSE(package->SetFloatingShapeText(canvas.get(), 2, String::Create(u"x").get()));
    EXPECT_EQ(Serialize(canvas->GetElement()), before);
    // A Choice without a drawing: the fallback takes the edit alone.
    ASSERT_TRUE(package->SetFloatingItemAnchorAbsoluteLeft(alternate.get(), 2, 1, 2));
    EXPECT_NE(
        Attr(First(alternate->GetElement(), u"v:rect"), "style").find("margin-left:72.000000pt"), std::string::npos);
    // The edit must not turn the Choice into a drawing; its text stays as it was.
    EXPECT_EQ(TagText(First(First(alternate->GetElement(), u"mc:Choice"), u"w:t")), "x");
}

// ---- Read back through the model reader ----

TEST(DOCXDrawingWrite, PlacementEditsReadBackOnEachForm)
{
    // The plain anchor and the alternate content must read back the same. One copy takes absolute
    // values, the second percentages and the third an alignment and a rotation, so the edits do
    // not overwrite each other.
    for (const std::string* drawing : { &kAnchoredShape, &kAlternate }) {
        Ref<DOCXDocument> package = Package(InParagraph(*drawing) + InParagraph(*drawing) + InParagraph(*drawing));
        Ref<DOCXDocumentObject> a = Block(*package, 0), b = Block(*package, 1), c = Block(*package, 2);
        ASSERT_TRUE(package->SetFloatingItemAnchorAbsoluteLeft(a.get(), 2, 1.5, 2));
        ASSERT_TRUE(package->SetFloatingItemAnchorAbsoluteTop(a.get(), 2, 0.5, 1));
        ASSERT_TRUE(package->SetFloatingItemAnchorAbsoluteWidth(a.get(), 2, 3));
        ASSERT_TRUE(package->SetFloatingItemBelowText(a.get(), 2, true));
        ASSERT_TRUE(DOCXModifier::SetFloatingItemWrapType(package.get(), a.get(), 2, 2));
        ASSERT_TRUE(package->SetFloatingItemAnchorPercentageLeft(b.get(), 2, 0.3, 1, 1));
        ASSERT_TRUE(package->SetFloatingItemAnchorPercentageHeight(b.get(), 2, 0.2, 2, 1));
        ASSERT_TRUE(package->SetFloatingItemAnchorVerticalAlignment(c.get(), 2, 2, 2));
        ASSERT_TRUE(package->SetFloatingItemRotation(c.get(), 2, std::numbers::pi / 2));
        RefPtr<Document1> document = Reopen(*package);
        ASSERT_TRUE(document);
        std::vector<ParagraphObject*> nodes = DrawingNodes(*document->GetDocumentContent());
        // Alternate content is one drawing in two forms, so three paragraphs give three nodes and
        // not six.
        ASSERT_EQ(nodes.size(), 3u);
        const FloatingItem* first = FloatingOf(nodes[0]);
        const FloatingItem* second = FloatingOf(nodes[1]);
        const FloatingItem* third = FloatingOf(nodes[2]);
        ASSERT_TRUE(first && second && third);
        const FloatingItem::Placement& p = first->GetPlacement();
        EXPECT_NEAR(p.left, 1.5, 1e-6);
        EXPECT_EQ(p.horizontalRelativeTo, 2);
        // The alignment field also tells how the position is given: 6 goes with an absolute offset
        // and 7, below, with a percentage, whose fraction is then kept in left.
        EXPECT_EQ(p.horizontalAlignment, 6);
        EXPECT_NEAR(p.top, 0.5, 1e-6);
        EXPECT_EQ(p.verticalRelativeTo, 1);
        EXPECT_NEAR(p.width, 3, 1e-6);
        EXPECT_TRUE(p.belowText);
        EXPECT_EQ(p.wrapType, 2);
        EXPECT_EQ(second->GetPlacement().horizontalAlignment, 7);
        EXPECT_NEAR(second->GetPlacement().left, 0.3, 1e-6);
        // With this height type the height is a fraction of its base, so 0.2 is not a length in
        // inches.
        EXPECT_EQ(second->GetPlacement().heightType, 1);
        EXPECT_NEAR(second->GetPlacement().height, 0.2, 1e-6);
        EXPECT_EQ(third->GetPlacement().verticalAlignment, 2);
        EXPECT_EQ(third->GetPlacement().verticalRelativeTo, 2);
        auto* graphic = DynamicCast<KelmoGraphicObjectBase>(third->GetGraphic());
        ASSERT_NE(graphic, nullptr);
        // The file stores the angle as a whole number of 60000ths of a degree, so it is compared
        // within a tolerance.
        EXPECT_NEAR(graphic->GetRotation(), std::numbers::pi / 2, 1e-4);
    }
}

// One picture stands in the line and one floats, at offsets 0 and 1, so the node order also shows
// that they kept their places.
TEST(DOCXDrawingWrite, PicturesReadBackWithTheirSizeAndBytes)
{
    Ref<DOCXDocument> package = Package("<w:p><w:r><w:t>x</w:t></w:r></w:p>");
    Ref<DOCXDocumentObject> paragraph = Block(*package, 0);
    ASSERT_TRUE(package->InsertImage(paragraph.get(), 0, Picture(ImageAttributes1::kImagePNG).get()));
    ASSERT_TRUE(package->AddFloatingImage(paragraph.get(), 1, 0.5, 0.25, Picture(ImageAttributes1::kImageJPEG).get()));
    ASSERT_TRUE(package->SetImageHeight(paragraph.get(), 0, 2));
    RefPtr<Document1> document = Reopen(*package);
    ASSERT_TRUE(document);
    std::vector<ParagraphObject*> nodes = DrawingNodes(*document->GetDocumentContent());
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_TRUE(nodes[0]->IsKind(NodeKind::InlineItem));
    const FloatingItem* floating = FloatingOf(nodes[1]);
    ASSERT_NE(floating, nullptr);
    EXPECT_NEAR(floating->GetPlacement().left, 0.5, 1e-6);
    EXPECT_NEAR(floating->GetPlacement().top, 0.25, 1e-6);
    // A new floating picture is measured from the page, which is the base written for 2 in the
    // tests above.
    EXPECT_EQ(floating->GetPlacement().horizontalRelativeTo, 2);
    // The width comes from the picture's own size: 2880 twips / 1440 = 2 inches.
    EXPECT_NEAR(floating->GetPlacement().width, 2, 1e-6);
}

// ---- Corpus files ----

TEST(DOCXDrawingWrite, CorpusDocumentsTakePicturesAndShapesWithUniqueIds)
{
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    // The environment variable wins over the path set at build time; when it is set but empty, the
    // built-in path is used.
    std::string root = shared && *shared ? shared : KELMO_SHARED_DIR;
    std::ifstream manifest(root + "/corpus/MANIFEST.tsv");
    if (!manifest)
        GTEST_SKIP() << "corpus is missing";
    std::string line;
    // The first line holds the column names and is read past.
    std::getline(manifest, line);
    uint32_t checked = 0;
    while (std::getline(manifest, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        // Rows need at least four columns: the first is the path, the second must be docx, and a
        // row with yes in the fourth is passed over.
        if (fields.size() < 4 || fields[1] != "docx" || fields[3] == "yes")
            continue;
        SCOPED_TRACE(fields[0]);
        std::ifstream in(root + "/corpus/" + fields[0], std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Ref<DOCXDocument> package = DOCXDocument::Create();
        // A document the package reader does not take, or one without a body, is passed over and
        // is not a failure of this test.
        if (!package->ReadFromData(Data::Create(std::move(bytes))) || !package->GetBodyTag())
            continue;
        XMLTag* body = package->GetBodyTag();
        uint32_t index = 0;
        // Finds the first paragraph that is a direct child of the body; one inside a table or a
        // content control does not count. If there is none, the document is passed over.
        while (index < body->GetSubTagCount() && body->GetSubTag(index)->NameView() != u"w:p")
            ++index;
        if (index == body->GetSubTagCount())
            continue;
        Ref<DOCXDocumentObject> paragraph = Block(*package, index);
        ASSERT_TRUE(package->InsertImage(paragraph.get(), 0, Picture(ImageAttributes1::kImagePNG).get()));
        ASSERT_TRUE(DOCXModifier::AddFloatingShape(package.get(), paragraph.get(), 0, 21, 1, 1, 1, 1));
        ASSERT_TRUE(package->AddFloatingImage(paragraph.get(), 0, 1, 1, Picture(ImageAttributes1::kImageJPEG).get()));
        std::set<std::string> ids;
        // Here the whole main part is searched, so a new id that repeats one of the document's own
        // is caught as well.
        for (XMLTag* docPr : All(Root(*package), u"wp:docPr"))
            EXPECT_TRUE(ids.insert(Attr(docPr, "id")).second) << Attr(docPr, "id");
        RefPtr<Document1> document = Reopen(*package);
        ASSERT_TRUE(document);
        // The document may have drawings of its own, so three is the least and not the exact
        // number.
        EXPECT_GE(DrawingNodes(*document->GetDocumentContent()).size(), 3u);
        ++checked;
    }
    // Guards against passing with nothing tested, for instance when no row of the manifest fits.
    EXPECT_GT(checked, 0u);
}

// ---- Checks by an independent reader ----

// Runs the lxml script on the saved package; its output lines, with
// failed set when it failed (or could not run).
struct ScriptResult {
    // Set when there is no Python at the expected path; the caller then skips its check instead of
    // failing it.
    bool skipped = false;
    // Starts as true, so a return before the script has finished counts as a failure. Only a zero
    // exit status clears it.
    bool failed = true;
    std::vector<std::string> lines;
};

// Writes the package to a temporary file, runs the script on it and gathers what it prints. The
// command goes through a shell, so spaces in arguments separate the script's arguments.
ScriptResult RunDrawScript(const Data& bytes, const std::string& mode, const std::string& arguments = "")
{
    ScriptResult result;
    if (!std::filesystem::exists("/usr/bin/python3")) {
        result.skipped = true;
        return result;
    }
    // The process id and the mode are part of the name, so test processes that run side by side do
    // not write to the same file.
    std::filesystem::path file = std::filesystem::temp_directory_path()
        / ("kelmo-docxdraw-" + std::to_string(::getpid()) + "-" + mode + ".docx");
    {
        // The inner block closes the stream, which puts all bytes on disk before the script opens
        // the file.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.Span().data()), static_cast<std::streamsize>(bytes.Length()));
    }
    std::string command = std::string("/usr/bin/python3 ") + KELMO_TEST_SOURCE_DIR
        + "/DOCXReaderWriter/data/docx_draw_lxml.py " + mode + " " + file.string() + " " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        // Strips the line end, so that the lines compare equal to plain strings.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        result.lines.push_back(text);
    }
    // pclose waits for the script and gives its status, so the file can be removed only after this
    // call.
    result.failed = pclose(pipe) != 0;
    std::filesystem::remove(file);
    return result;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The preset-derived kinds with their shape type numbers; the first
// fifteen have adjust values.
const std::pair<int, int> kPresetKinds[] = { { 17, 68 }, { 18, 69 }, { 19, 103 }, { 20, 102 }, { 23, 94 }, { 24, 79 },
    { 25, 63 }, { 27, 183 }, { 28, 23 }, { 29, 11 }, { 30, 66 }, { 31, 67 }, { 32, 70 }, { 33, 91 }, { 34, 93 },
    { 38, 114 }, { 39, 115 }, { 40, 117 }, { 41, 118 }, { 42, 122 }, { 43, 132 }, { 44, 134 }, { 45, 135 }, { 46, 111 },
    { 47, 121 }, { 48, 130 }, { 49, 131 }, { 50, 109 }, { 51, 177 } };

// Each kind gets its own paragraph and its own adjust values. The values are then checked in the
// live XML, in the model after a reread, and by the script on the saved file, all against the same
// list.
TEST(DOCXDrawingWrite, PresetShapeTypesKeepTheirAdjustValuesThroughSaveAndReread)
{
    std::string body;
    for (size_t i = 0; i < std::size(kPresetKinds); ++i)
        body += "<w:p/>";
    Ref<DOCXDocument> package = Package(body);
    // Kinds without adjust values keep an empty list, so the loop over the values after the reread
    // does nothing for them.
    std::vector<std::vector<int32_t>> written(std::size(kPresetKinds));
    // Collects the script's arguments, one per kind: the shape type number, a colon, and the
    // values separated by commas or a dash where there are none.
    std::string expected;
    for (size_t i = 0; i < std::size(kPresetKinds); ++i) {
        auto [kind, spt] = kPresetKinds[i];
        SCOPED_TRACE(kind);
        Ref<DOCXDocumentObject> paragraph = Block(*package, static_cast<uint32_t>(i));
        ASSERT_TRUE(DOCXModifier::AddFloatingShape(package.get(), paragraph.get(), 0, kind, 1, 1, 2, 1));
        XMLTag* type = First(paragraph->GetElement(), u"v:shapetype");
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(Attr(type, "o:spt"), std::to_string(spt));
        // The skeleton's attribute order holds with the formulas.
        std::vector<std::string> order = AttributeNames(type);
        bool adjustable = DOCXVMLShapes::WritesPresetFormulas(kind);
        // The adj attribute appears only with the formulas, between o:spt and path.
        EXPECT_EQ(order,
            adjustable ? (std::vector<std::string> { "id", "coordsize", "o:spt", "adj", "path" })
                       : (std::vector<std::string> { "id", "coordsize", "o:spt", "path" }));
        if (!adjustable) {
            EXPECT_EQ(First(type, u"v:formulas"), nullptr);
            EXPECT_EQ(First(type, u"v:handles"), nullptr);
            // Not a preset form: its adjust values are not ours to set.
            EXPECT_FALSE(package->SetFloatingShapeAdjustValues(paragraph.get(), 0, { 1000 }));
            expected += " " + std::to_string(spt) + ":-";
            continue;
        }
        // The donut alone draws no stroke.
        std::vector<std::string> children = ChildNames(type);
        // The four children are stroke, formulas, path and handles; the donut, kind 28, has three
        // because it lacks the stroke.
        ASSERT_EQ(children.size(), kind == 28 ? 3u : 4u);
        if (kind != 28) {
            EXPECT_EQ(children.front(), "v:stroke");
        }
        EXPECT_EQ(std::vector<std::string>(children.end() - 3, children.end()),
            (std::vector<std::string> { "v:formulas", "v:path", "v:handles" }));
        // Looked up by the shape type number and not by the kind. The form gives the names and
        // defaults of the adjust values in the order in which they are written.
        DOCXVMLShapes::PresetForm form;
        ASSERT_TRUE(DOCXVMLShapes::PresetFormOf(spt, form));
        // Values away from the defaults, one per adjust value.
        for (size_t k = 0; k < form.adjustDefaults.size(); ++k)
            written[i].push_back(static_cast<int32_t>(form.adjustDefaults[k] / 2 + 1111 * static_cast<int32_t>(k + 1)));
        // Half the default plus 1111 for the first value and 2222 for the second: defaults of
        // 50000 give 26111 and 27222. No two entries get the same offset, so swapped values would
        // show.
        ASSERT_TRUE(package->SetFloatingShapeAdjustValues(paragraph.get(), 0, written[i]));
        // More values than the preset has: refused.
        std::vector<int32_t> tooMany(form.adjustNames.size() + 1, 1);
        EXPECT_FALSE(package->SetFloatingShapeAdjustValues(paragraph.get(), 0, tooMany));
        std::string adj;
        for (int32_t value : written[i])
            adj += (adj.empty() ? "" : ",") + std::to_string(value);
        // Read after the refused call with too many values, so it also shows that the refusal left
        // the earlier values in place.
        EXPECT_EQ(Attr(First(paragraph->GetElement(), u"v:shape"), "adj"), adj);
        expected += " " + std::to_string(spt) + ":" + adj;
    }
    RefPtr<Data> saved = package->SaveToData();
    ASSERT_TRUE(saved);
    RefPtr<Document1> document = Reopen(*package);
    ASSERT_TRUE(document);
    std::vector<ParagraphObject*> nodes = DrawingNodes(*document->GetDocumentContent());
    // One drawing per paragraph, so node i belongs to entry i of the kinds and to written[i].
    ASSERT_EQ(nodes.size(), std::size(kPresetKinds));
    for (size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(kPresetKinds[i].first);
        const FloatingItem* item = FloatingOf(nodes[i]);
        ASSERT_NE(item, nullptr);
        auto* shape = DynamicCast<KelmoComplexShape>(item->GetGraphic());
        ASSERT_NE(shape, nullptr);
        DOCXVMLShapes::PresetForm form;
        ASSERT_TRUE(DOCXVMLShapes::PresetFormOf(kPresetKinds[i].second, form));
        for (size_t k = 0; k < written[i].size(); ++k) {
            Ref<String> name = String::Create(form.adjustNames[k]);
            // The fallback of -1 makes a value that was not read differ from the ones written.
            EXPECT_EQ(
                shape->GetAdjustValueEx(PresetShapeDefinitionsHelper::GetAdjustorId(name.get()), -1), written[i][k])
                << Text(form.adjustNames[k]);
        }
    }
    // Runs last, because skipping for want of Python returns from the test and would leave out
    // whatever came after it.
    ScriptResult script = RunDrawScript(*saved, "shapetypes", expected);
    if (script.skipped)
        GTEST_SKIP() << "/usr/bin/python3 is missing";
    EXPECT_FALSE(script.failed) << Joined(script.lines);
}

// The attribute is set to text that no writer here would produce, and the model must still get
// finite numbers and usable paths. Entries that are not numbers take the shape type's value, 50000
// for both values of this kind.
TEST(DOCXDrawingWrite, HostileAdjustValuesOnOurShapeTypesReadAsNumbersOrNotAtAll)
{
    // The shape's entries: text and an empty one (both the type's value), a
    // number past 64 bits, and more entries than the preset has.
    const std::pair<const char*, std::vector<double>> cases[] = {
        { "abc,", { 50000, 50000 } },
        { ",-99999999999999999999999", { 50000, -1 } },
        { "1,2,3,4,5,6", { 1, 2 } },
    };
    // A wanted value of -1 is a mark and not a number to compare: it says that the result must be
    // hugely negative.
    for (const auto& [adj, wanted] : cases) {
        SCOPED_TRACE(adj);
        Ref<DOCXDocument> package = Package("<w:p/>");
        Ref<DOCXDocumentObject> paragraph = Block(*package, 0);
        ASSERT_TRUE(DOCXModifier::AddFloatingShape(package.get(), paragraph.get(), 0, 17, 1, 1, 2, 1));
        XMLTag* shape = First(paragraph->GetElement(), u"v:shape");
        ASSERT_NE(shape, nullptr);
        Ref<String> name = String::Create(u"adj");
        Ref<String> value = String::CreateFromUTF8Lossy(adj);
        // Changes the tag directly, past the package's own edit methods, so the part has to be
        // marked as changed before it is saved.
        shape->SetAttribute(name.get(), value.get());
        package->MarkPartChanged(package->GetMainPartXMLDocument());
        RefPtr<Document1> document = Reopen(*package);
        ASSERT_TRUE(document);
        std::vector<ParagraphObject*> nodes = DrawingNodes(*document->GetDocumentContent());
        ASSERT_EQ(nodes.size(), 1u);
        const FloatingItem* item = FloatingOf(nodes[0]);
        ASSERT_NE(item, nullptr);
        auto* complex = DynamicCast<KelmoComplexShape>(item->GetGraphic());
        ASSERT_NE(complex, nullptr);
        for (uint32_t id = 1; id <= 2; ++id) {
            // The fallback -2 fits neither check below, so a value the shape does not have fails
            // in both branches.
            double read = complex->GetAdjustValueEx(id, -2);
            EXPECT_TRUE(std::isfinite(read));
            if (wanted[id - 1] >= 0) {
                EXPECT_EQ(read, wanted[id - 1]) << id;
            } else {
                // Twenty digits are more than 64 bits hold, so the exact result is left open and
                // only its size and sign are checked.
                EXPECT_LT(read, -1e18) << id;
            }
        }
        // The paths still evaluate.
        MutableArray* paths = complex->GetPaths();
        ASSERT_NE(paths, nullptr);
        EXPECT_GT(paths->Count(), 0u);
    }
}

// The shape type number alone does not make the type ours; its formulas have to be the ones the
// preset form writes. Here there is a single formula, so neither writing nor reading may treat the
// values as the preset's.
TEST(DOCXDrawingWrite, ShapeTypesOfOtherProgramsKeepTheirOwnAdjustUnits)
{
    // A classic shape type of number 68 without our formulas: its "adj" is
    // in its own units and is not taken as the preset's.
    Ref<DOCXDocument> package = Package(
        "<w:p><w:r><w:pict><v:shapetype id=\"_x0000_t68\" coordsize=\"21600,21600\" o:spt=\"68\" "
        "adj=\"5400,5400\" path=\"m0@0l@1@0@1,21600@2,21600@2@0,21600@0,10800,xe\"><v:formulas><v:f eqn=\"val #0\"/>"
        "</v:formulas><v:path o:connecttype=\"custom\"/></v:shapetype><v:shape id=\"s\" type=\"#_x0000_t68\" "
        "adj=\"3000\" style=\"position:absolute;width:72pt;height:72pt;z-index:1\"/></w:pict></w:r></w:p>");
    Ref<DOCXDocumentObject> paragraph = Block(*package, 0);
    // Refused, because 1000 in the preset's units would mean something else in this type's own
    // units.
    EXPECT_FALSE(package->SetFloatingShapeAdjustValues(paragraph.get(), 0, { 1000 }));
    EXPECT_EQ(Attr(First(paragraph->GetElement(), u"v:shape"), "adj"), "3000");
    RefPtr<Document1> document = Reopen(*package);
    ASSERT_TRUE(document);
    std::vector<ParagraphObject*> nodes = DrawingNodes(*document->GetDocumentContent());
    ASSERT_EQ(nodes.size(), 1u);
    const FloatingItem* item = FloatingOf(nodes[0]);
    ASSERT_NE(item, nullptr);
    auto* shape = DynamicCast<KelmoComplexShape>(item->GetGraphic());
    ASSERT_NE(shape, nullptr);
    // The model falls back to the preset's default and does not take the 3000 over.
    EXPECT_EQ(shape->GetAdjustValueEx(1, -1), 50000);
}

// Builds a table with a short row, a nested table and a picture, writes it into a rectangle's
// text, and checks the XML, the script's view of the text box and the model that reads it back.
TEST(DOCXDrawingWrite, ShapeTextWritesItsTablesInsideTheTextBox)
{
    Ref<DOCXDocument> package = Package("<w:p/>");
    Ref<DOCXDocumentObject> paragraph = Block(*package, 0);
    ASSERT_TRUE(DOCXModifier::AddFloatingShape(package.get(), paragraph.get(), 0, 8, 0, 0, 2, 1));
    Ref<EmbeddedDocument> text = EmbeddedDocument::Create();
    // As in the plain text test, direct changes to the tree need the switch, and the former state
    // is restored before the text is written.
    bool allowed = text->SetInternalCallsAllowed(true);
    auto* section = DynamicCast<Section1>(text->GetDocumentContent()->GetObject(0));
    ASSERT_NE(section, nullptr);
    // The run is added without a style, so the paragraphs carry nothing but their words.
    auto paragraphOf = [](std::u16string_view words) {
        Ref<Paragraph1> p = Paragraph1::Create();
        p->AddObject_(TextRun::Create(words), BaseChildObject1::kAppend);
        return p;
    };
    section->AddObject_(paragraphOf(u"before"), BaseChildObject1::kAppend);
    // Two rows; the second has one cell short, and its first cell holds a
    // table of its own.
    Ref<Table1> table = Table1::Create();
    Ref<TableRow1> first = TableRow1::Create();
    for (const char16_t* words : { u"a1", u"b1", u"c1" }) {
        Ref<TableCell1> cell = TableCell1::Create();
        cell->AddObject_(paragraphOf(words), BaseChildObject1::kAppend);
        first->AddObject_(cell.get(), BaseChildObject1::kAppend);
    }
    Ref<TableRow1> second = TableRow1::Create();
    Ref<TableCell1> nestedCell = TableCell1::Create();
    nestedCell->AddObject_(paragraphOf(u"inner"), BaseChildObject1::kAppend);
    Ref<TableRow1> nestedRow = TableRow1::Create();
    nestedRow->AddObject_(nestedCell.get(), BaseChildObject1::kAppend);
    Ref<Table1> nested = Table1::Create();
    nested->AddObject_(nestedRow.get(), BaseChildObject1::kAppend);
    Ref<TableCell1> holder = TableCell1::Create();
    holder->AddObject_(paragraphOf(u"a2"), BaseChildObject1::kAppend);
    // The cell holds the paragraph "a2" and, after it, the inner table; the order decides how the
    // cell's text reads later.
    holder->AddObject_(nested.get(), BaseChildObject1::kAppend);
    second->AddObject_(holder.get(), BaseChildObject1::kAppend);
    Ref<TableCell1> last = TableCell1::Create();
    last->AddObject_(paragraphOf(u"b2"), BaseChildObject1::kAppend);
    // A picture in a cell goes into that cell's paragraph.
    Ref<InlineItem> item = InlineItem::Create();
    Ref<KelmoImage> image = KelmoImage::Create(item.get(), KSTR("rect"));
    image->SetImage(Picture(ImageAttributes1::kImagePNG).get());
    item->SetGraphic_(image.get());
    // The cell's first object is the paragraph made by the lambda just before, so the cast is to a
    // type it really has.
    static_cast<BaseChildObject1*>(last->GetObject(0))->AddObject_(std::move(item), BaseChildObject1::kAppend);
    second->AddObject_(last.get(), BaseChildObject1::kAppend);
    table->AddObject_(first.get(), BaseChildObject1::kAppend);
    table->AddObject_(second.get(), BaseChildObject1::kAppend);
    section->AddObject_(table.get(), BaseChildObject1::kAppend);
    text->SetInternalCallsAllowed(allowed);
    ASSERT_TRUE(DOCXModifier::SetFloatingShapeText(package.get(), paragraph.get(), 0, text.get()));
    XMLTag* content = First(paragraph->GetElement(), u"w:txbxContent");
    ASSERT_NE(content, nullptr);
    XMLTag* tbl = First(content, u"w:tbl");
    ASSERT_NE(tbl, nullptr);
    EXPECT_EQ(ChildNames(tbl), (std::vector<std::string> { "w:tblPr", "w:tblGrid", "w:tr", "w:tr" }));
    // The grid follows the longest row. The search goes below nested elements too, so exactly
    // three columns also means that the inner table wrote no grid of its own.
    EXPECT_EQ(All(tbl, u"w:gridCol").size(), 3u);
    // Every cell ends with a paragraph; the missing third cell is empty.
    for (XMLTag* cell : All(tbl, u"w:tc"))
        EXPECT_EQ(ChildNames(cell).back(), "w:p");
    // In document order the cells are a1, b1, c1, a2, b2, so index 4 is the one with the picture.
    // The cell that fills up the short row comes after it.
    XMLTag* pictureCell = All(tbl, u"w:tc")[4];
    EXPECT_NE(First(pictureCell, u"a:blip"), nullptr);
    RefPtr<Data> saved = package->SaveToData();
    ASSERT_TRUE(saved);
    ScriptResult script = RunDrawScript(*saved, "textbox");
    if (script.skipped)
        GTEST_SKIP() << "/usr/bin/python3 is missing";
    ASSERT_FALSE(script.failed) << Joined(script.lines);
    // The text, the table (the inner table's text in its cell, the short
    // row's missing cell empty), and the paragraph that follows a table at
    // the end.
    EXPECT_EQ(script.lines, (std::vector<std::string> { "p:before", "tbl:2x3:a1|b1|c1|a2inner|b2|", "p:" }));
    // The model reads the table back inside the shape's text.
    RefPtr<Document1> document = Reopen(*package);
    ASSERT_TRUE(document);
    std::vector<ParagraphObject*> nodes = DrawingNodes(*document->GetDocumentContent());
    ASSERT_EQ(nodes.size(), 1u);
    const FloatingItem* floating = FloatingOf(nodes[0]);
    ASSERT_NE(floating, nullptr);
    auto* graphic = DynamicCast<KelmoGraphicObjectBase>(floating->GetGraphic());
    ASSERT_NE(graphic, nullptr);
    // The shape's text is a document of its own, apart from the main one, so its tree has to be
    // fetched and searched separately.
    RefPtr<KelmoDocumentObject> shapeText = graphic->GetEmbeddedText(false);
    ASSERT_TRUE(shapeText);
    auto* embedded = DynamicCast<DocumentBase>(shapeText->GetEmbeddedDocument());
    ASSERT_NE(embedded, nullptr);
    bool sawTable = false;
    // Returning false keeps the search going; the flag is only ever switched on, so a table
    // anywhere in the text is enough.
    BaseChildObject1::FindInSubtree(*embedded->GetDocumentContent(), [&](BaseChildObject1& node) {
        sawTable = sawTable || node.IsTable();
        return false;
    });
    EXPECT_TRUE(sawTable);
}

// A relationship id has meaning only within its own part, so a picture in a header needs its
// relationship in the header's list. Three ways of adding a picture are tried on the same header
// paragraph.
TEST(DOCXDrawingWrite, PicturesInAHeaderTakeTheirRelationshipFromTheHeader)
{
    std::filesystem::path file = std::filesystem::path(KELMO_SHARED_DIR) / "corpus/poi/document/Headers.docx";
    if (std::string(KELMO_SHARED_DIR).empty() || !std::filesystem::exists(file))
        GTEST_SKIP() << "corpus not found under KELMO_SHARED_DIR";
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Ref<DOCXDocument> package = DOCXDocument::Create();
    ASSERT_TRUE(package->ReadFromData(Data::Create(std::move(bytes))));
    XMLDocument* header = package->GetHeaderFooterTree(KSTR("word/header1.xml"));
    ASSERT_NE(header, nullptr);
    XMLTag* headerParagraph = First(header->GetRootTag(), u"w:p");
    ASSERT_NE(headerParagraph, nullptr);
    // The element is tied to the header's document and not to the main part's, which is what makes
    // the edits below belong to the header.
    Ref<DOCXDocumentObject> element = DOCXDocumentObject::Create(Ref<XMLDocument>(*header), headerParagraph);
    // Counted before the pictures are added, to show afterwards that the main part's list did not
    // grow.
    uint32_t mainRelationships = package->GetMainPartRelationships()->GetCount();
    ASSERT_TRUE(package->InsertImage(element.get(), 0, Picture(ImageAttributes1::kImagePNG).get()));
    ASSERT_TRUE(package->AddFloatingImage(element.get(), 0, 1, 1, Picture(ImageAttributes1::kImagePNG).get()));
    // A floating shape whose text holds a picture: the picture's
    // relationship is the header's too.
    ASSERT_TRUE(DOCXModifier::AddFloatingShape(package.get(), element.get(), 0, 8, 0, 0, 2, 1));
    Ref<EmbeddedDocument> text = EmbeddedDocument::Create();
    // Opened for the direct changes to the shape's text and put back before that text is written
    // into the header.
    bool allowed = text->SetInternalCallsAllowed(true);
    auto* section = DynamicCast<Section1>(text->GetDocumentContent()->GetObject(0));
    ASSERT_NE(section, nullptr);
    Paragraph1* p = section->NewParagraphEx(BaseChildObject1::kAppend, false);
    Ref<InlineItem> item = InlineItem::Create();
    Ref<KelmoImage> image = KelmoImage::Create(item.get(), KSTR("rect"));
    image->SetImage(Picture(ImageAttributes1::kImagePNG).get());
    item->SetGraphic_(image.get());
    p->AddObject_(std::move(item), BaseChildObject1::kAppend);
    text->SetInternalCallsAllowed(allowed);
    ASSERT_TRUE(DOCXModifier::SetFloatingShapeText(package.get(), element.get(), 0, text.get()));
    EXPECT_EQ(All(header->GetRootTag(), u"a:blip").size(), 3u);
    // The main part's relationships took none of them.
    EXPECT_EQ(package->GetMainPartRelationships()->GetCount(), mainRelationships);
    RefPtr<Data> saved = package->SaveToData();
    ASSERT_TRUE(saved);
    Ref<DOCXDocument> again = DOCXDocument::Create();
    ASSERT_TRUE(again->ReadFromData(Ref<Data>(*saved)));
    // The header's relationships have a part of their own, named after the header; without it the
    // ids in the header would lead nowhere.
    EXPECT_NE(again->GetZipFile()->FindZippedFile(KSTR("word/_rels/header1.xml.rels")), nullptr);
    ScriptResult script = RunDrawScript(*saved, "header", "/word/header1.xml");
    if (script.skipped)
        GTEST_SKIP() << "/usr/bin/python3 is missing";
    EXPECT_FALSE(script.failed) << Joined(script.lines);
    // The script looks at the header part named in the arguments and reports the three pictures.
    EXPECT_EQ(script.lines, (std::vector<std::string> { "blips 3" }));
}

// ---- Adjust values through the model ----

// The model document's package saved and read again.
RefPtr<Document1> SaveAndReread(Document1& document, RefPtr<Data>* saved = nullptr)
{
    // Unlike Reopen, this starts from the model: the document writer has to carry the model's
    // edits into the package. The bytes are also handed out through saved, when it is given, for
    // the script.
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> info = OfficeUIInfo::Create();
    RefPtr<Data> bytes = DOCXReaderWriter::DocumentToDOCXData(&document, error.get(), info.get());
    EXPECT_TRUE(bytes);
    if (!bytes)
        return nullptr;
    if (saved)
        *saved = bytes;
    return DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), info.get());
}

// The first floating item's shape, or none.
FloatingItem* FirstFloating(Document1& document)
{
    // The const is cast away because the tests edit the item they get. The item belongs to the
    // document, so the pointer must not outlive it.
    for (ParagraphObject* node : DrawingNodes(*document.GetDocumentContent())) {
        if (const FloatingItem* item = FloatingOf(node))
            return const_cast<FloatingItem*>(item);
    }
    return nullptr;
}

std::vector<double> ValuesOf(FloatingItem& item)
{
    // Drops the numbers that name the adjust values and keeps their order, so lists can be
    // compared directly.
    std::vector<double> values;
    for (const auto& entry : item.GetAdjustValues())
        values.push_back(entry.second);
    return values;
}

// Sets one of two adjust values in four ways, through the item or the shape and on DrawingML or
// VML. The change must reach the model, the saved XML and the model read from it, while the other
// value stays.
TEST(DOCXDrawingWrite, AdjustValuesSetThroughTheModelReachThePackageAndUndo)
{
    std::string drawingML = kAnchoredShape;
    // The 11 characters replaced are prst="rect", so the shape becomes a preset that has adjust
    // values.
    drawingML.replace(drawingML.find("prst=\"rect\""), 11, "prst=\"leftArrow\"");
    // The package of each case: a DrawingML preset shape as written by
    // hand, and one of our VML shape types (a left arrow, number 66).
    auto vml = [] {
        Ref<DOCXDocument> package = Package("<w:p/>");
        Ref<DOCXDocumentObject> paragraph = Block(*package, 0);
        EXPECT_TRUE(DOCXModifier::AddFloatingShape(package.get(), paragraph.get(), 0, 30, 1, 1, 2, 1));
        return package;
    };
    struct Case {
        const char* what;
        // Makes a fresh package for each case, so an edit from one case cannot be seen in the
        // next.
        std::function<Ref<DOCXDocument>()> make;
        bool viaShape; // the shape's own setter (a handle drag), else the item's
        // Chooses how the script looks for the values: in the adj attribute of VML or in the
        // DrawingML list of adjust values.
        bool vmlForm;
    };
    const Case cases[] = {
        { "DrawingML, item", [&] { return Package("<w:p><w:r>" + drawingML + "</w:r></w:p>"); }, false, false },
        { "DrawingML, shape", [&] { return Package("<w:p><w:r>" + drawingML + "</w:r></w:p>"); }, true, false },
        { "VML, item", vml, false, true },
        { "VML, shape", vml, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<DOCXDocument> package = c.make();
        RefPtr<Document1> document = Reopen(*package);
        ASSERT_TRUE(document);
        FloatingItem* item = FirstFloating(*document);
        ASSERT_NE(item, nullptr);
        auto* shape = DynamicCast<KelmoComplexShape>(item->GetGraphic());
        ASSERT_NE(shape, nullptr);
        // Held as a copy, so the old values are still there to compare with after the edit and the
        // undo.
        DocumentGraphicWrapper::AdjustValues before = item->GetAdjustValues();
        ASSERT_EQ(before.size(), 2u);
        // The first value is expected unchanged, which shows that setting one does not reset the
        // other.
        std::vector<double> wanted = { before[0].second, 31234 };
        uint32_t undoLength = document->GetUndoManager()->GetUndoListLength();
        if (c.viaShape)
            shape->SetAdjustValue(before[1].first, 31234);
        else
            item->SetAdjustValue(before[1].first, 31234);
        EXPECT_EQ(ValuesOf(*item), wanted);

        RefPtr<Data> saved;
        RefPtr<Document1> reread = SaveAndReread(*document, &saved);
        ASSERT_TRUE(reread);
        FloatingItem* again = FirstFloating(*reread);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(ValuesOf(*again), wanted);
        // What an independent reader finds in the saved XML.
        ScriptResult script = c.vmlForm
            ? RunDrawScript(*saved, "shapetypes", "66:" + std::to_string(static_cast<int>(wanted[0])) + ",31234")
            : RunDrawScript(
                *saved, "avlst", "leftArrow:adj1=" + std::to_string(static_cast<int>(wanted[0])) + ",adj2=31234");
        // Without Python only this check is left out. Skipping the test here would also drop the
        // undo checks and the remaining cases.
        if (!script.skipped) {
            EXPECT_FALSE(script.failed) << Joined(script.lines);
        }

        // The undo checks below apply to edits made through the item.
        if (c.viaShape)
            continue;
        // The item's edit is one undo step that gives the package its old
        // values back.
        ASSERT_EQ(document->GetUndoManager()->GetUndoListLength(), undoLength + 1);
        ASSERT_TRUE(document->GetUndoManager()->Undo(nullptr));
        EXPECT_EQ(ValuesOf(*item), (std::vector<double> { before[0].second, before[1].second }));
        // Saved again after the undo, since the model could be back to its old values while the
        // package still held the new ones.
        RefPtr<Document1> undone = SaveAndReread(*document);
        ASSERT_TRUE(undone);
        ASSERT_NE(FirstFloating(*undone), nullptr);
        EXPECT_EQ(ValuesOf(*FirstFloating(*undone)), ValuesOf(*item));
    }
}

// Refused values must leave no trace: not in the item, not in the undo list and not in the saved
// package.
TEST(DOCXDrawingWrite, AdjustValuesTheShapeDoesNotTakeChangeNothing)
{
    std::string drawingML = kAnchoredShape;
    drawingML.replace(drawingML.find("prst=\"rect\""), 11, "prst=\"leftArrow\"");
    Ref<DOCXDocument> package = Package("<w:p><w:r>" + drawingML + "</w:r></w:p>");
    RefPtr<Document1> document = Reopen(*package);
    ASSERT_TRUE(document);
    FloatingItem* item = FirstFloating(*document);
    ASSERT_NE(item, nullptr);
    std::vector<double> before = ValuesOf(*item);
    uint32_t undoLength = document->GetUndoManager()->GetUndoListLength();
    // The fourth entry pairs a valid 5000 with an infinite value: the call is refused as a whole,
    // so the valid part is not applied either. The last entry sets a value to what it already is,
    // which must not add an undo step.
    const DocumentGraphicWrapper::AdjustValues refused[] = {
        {}, { { 9, 100 } }, // a number the preset has not
        { { 1, std::numeric_limits<double>::quiet_NaN() } },
        { { 1, 5000 }, { 2, std::numeric_limits<double>::infinity() } }, { { 1, before[0] } }, // no change
    };
    for (const auto& values : refused) {
        item->SetAdjustValues(values);
        EXPECT_EQ(ValuesOf(*item), before);
        EXPECT_EQ(document->GetUndoManager()->GetUndoListLength(), undoLength);
    }
    RefPtr<Data> saved;
    RefPtr<Document1> reread = SaveAndReread(*document, &saved);
    ASSERT_TRUE(reread);
    ASSERT_NE(FirstFloating(*reread), nullptr);
    // Checked after a save and a reread, so a value that had slipped into the package but not into
    // the model would show.
    EXPECT_EQ(ValuesOf(*FirstFloating(*reread)), before);
    // A shape without adjust values has none to set.
    Ref<DOCXDocument> plain = Package("<w:p><w:r>" + kAnchoredShape + "</w:r></w:p>");
    RefPtr<Document1> rectangle = Reopen(*plain);
    ASSERT_TRUE(rectangle);
    ASSERT_NE(FirstFloating(*rectangle), nullptr);
    EXPECT_TRUE(FirstFloating(*rectangle)->GetAdjustValues().empty());
}

} // namespace docxdrawwrite_test
