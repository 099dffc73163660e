// Edits written into slide XML (text, shapes, pictures, frames) on small
// hand-made decks, their value codecs, what they refuse, and the saves of
// edited decks, plain and re-encrypted.

#include "PPTXTestSupport.h"

#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/PPTX/PPTXPresentationMirror.h"
#include "Engine/PPTXReaderWriter/PPTXHelper.h"
#include "Engine/PPTXReaderWriter/PPTXModifier.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/PresentationUIInfo.h"
#include "Engine/Presentation/Slide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

namespace kelmo::pptxtest {
namespace {

// Builds small decks in memory, edits their slide XML through the helper, modifier and mirror
// calls, and compares the serialised tree or the saved entries with the markup expected.
// DeckWithSlide makes the deck, FirstSlide finds the slide in it, and SlideText writes out its
// current tree, so an edit can be checked without a save. The mirror and password tests work from
// a PresentationDocument and reach the slide part through it. Slides, tags and paragraphs are used
// by plain pointer or reference, so the package has to outlive them.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Serialises the tree into a memory stream. A null tree is recorded as a failure without being
// dereferenced, and the calling test goes on.
std::string Written(XMLDocument* tree)
{
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(1024);
    EXPECT_TRUE(tree && tree->WriteToStream(*stream, 2));
    uint32_t length = 0;
    const uint8_t* bytes = stream->GetBytes(&length);
    // The length is passed explicitly, so a zero byte in the output would not cut the string
    // short.
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

// A deck whose first slide's shape tree is body (after the group
// properties); the relationships of slide 1 get extra.
Ref<PPTXDocument> DeckWithSlide(const std::string& body, const std::string& extraRelationships = "")
{
    // One id in the inner list makes one slide.
    Entries entries = MakeDeck({ { "256" } });
    for (auto& [name, text] : entries) {
        // The part's text is replaced whole, so body is all that p:spTree holds, and the a, p and
        // r prefixes are bound for it.
        if (name == "ppt/slides/slide1.xml")
            text = std::string(kDecl) + "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                + "xmlns:p=\"" + kP + "\" xmlns:r=\"" + kR + "\"><p:cSld><p:spTree>" + body
                + "</p:spTree></p:cSld></p:sld>";
        // Inserting before the last closing tag keeps the relationships the part already has. The
        // part must contain that tag, since insert throws on the npos that rfind would give.
        if (name == "ppt/slides/_rels/slide1.xml.rels" && !extraRelationships.empty())
            text.insert(text.rfind("</Relationships>"), extraRelationships);
    }
    return ReadDeck(MakeZip(entries));
}

// The cast is unchecked: the first slide is taken to be a PPTXSlide. The reference points into the
// package and is good only while the package lives.
PPTXSlide& FirstSlide(PPTXDocument& package)
{
    return static_cast<PPTXSlide&>(*package.GetPresentation()->GetSlide(0));
}

// Reads the tree held in memory, not a saved part, so two calls around an edit show just what the
// edit wrote.
std::string SlideText(PPTXDocument& package)
{
    return Written(FirstSlide(package).GetXMLDocument(package));
}

TEST(PPTXSlideEdit, Codecs)
{
    int64_t emu = 0;
    // An inch is 914,400 EMU, so -0.5 gives -457,200; negative offsets are valid.
    EXPECT_TRUE(PPTXHelper::EMUFromInches(-0.5, &emu));
    EXPECT_EQ(emu, -457200);
    // The input is exactly half an EMU, which must become 1 and not 0.
    EXPECT_TRUE(PPTXHelper::EMUFromInches(1.0 / 914400.0 / 2.0, &emu));
    EXPECT_EQ(emu, 1) << "halves away from zero";
    // 1e300 is finite but far outside int64_t, so it must be refused by range; a test for NaN and
    // infinity alone would let it through.
    for (double bad : { kNaN, kInfinity, -kInfinity, 1e300 })
        EXPECT_FALSE(PPTXHelper::EMUFromInches(bad, &emu)) << bad;
    struct AngleCase {
        double degrees;
        int64_t value;
    };
    // Angles are 60,000ths of a degree, wrapped into one turn: -30 becomes 330, or 19,800,000; 725
    // becomes 5, or 300,000; a full 360 becomes 0. NaN has no error result here and gives 0.
    for (const AngleCase& c : { AngleCase { 90, 5400000 }, AngleCase { 0, 0 }, AngleCase { -30, 19800000 },
             AngleCase { 360, 0 }, AngleCase { 725, 300000 }, AngleCase { kNaN, 0 } })
        EXPECT_EQ(PPTXHelper::AngleValue(c.degrees), c.value) << c.degrees;
    // A share of 1.0 is 100,000, so 0.25 is 25,000. Negative shares are held at 0.
    EXPECT_EQ(PPTXHelper::PercentageValue(1.0), 100000);
    EXPECT_EQ(PPTXHelper::PercentageValue(0.25), 25000);
    EXPECT_EQ(PPTXHelper::PercentageValue(-0.5), 0);
}

TEST(PPTXSlideEdit, NewShapesTakeFreeIdsAndRefuseWhatCannotBeWritten)
{
    // The one shape present has id 41, so the two shapes added below are expected to take 42 and
    // 43. Drawing ids should be unique within a slide.
    Ref<PPTXDocument> package
        = DeckWithSlide(R"(<p:sp><p:nvSpPr><p:cNvPr id="41" name="A"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr></p:sp>)");
    PPTXSlide& slide = FirstSlide(package);
    XMLTag* shape = PPTXHelper::DoAddShape(slide, package, u"ellipse", 1, 1, 2, 2);
    ASSERT_TRUE(shape);
    XMLTag* second = PPTXHelper::DoAddShape(slide, package, u"rect", 0, 0, 1, 1);
    ASSERT_TRUE(second);
    std::string text = SlideText(package);
    EXPECT_NE(text.find(R"(<p:cNvPr id="42")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"(<p:cNvPr id="43")"), std::string::npos) << text;
    // Positions and sizes go in as inches: 1 becomes 914400 and 2 becomes 1828800.
    EXPECT_NE(text.find(R"(<a:off x="914400" y="914400"/><a:ext cx="1828800" cy="1828800"/>)"), std::string::npos);
    EXPECT_TRUE(slide.IsChanged());

    // Here text is still the state after the two good shapes. It serves as the baseline that the
    // refused calls are compared with.
    for (double bad : { kNaN, kInfinity })
        EXPECT_FALSE(PPTXHelper::DoAddShape(slide, package, u"rect", bad, 0, 1, 1));
    // A single bad value refuses the whole change; the valid offsets beside it must not be written
    // either.
    EXPECT_FALSE(PPTXHelper::SetShapeExtent(slide, *shape, 0, 0, kNaN, 1));
    EXPECT_FALSE(PPTXHelper::SetShapeXFrm(slide, *shape, kInfinity, false, false));
    EXPECT_EQ(SlideText(package), text) << "refused edits write nothing";

    // Pictures of unknown kind are refused.
    Ref<Data> garbage = Data::Create(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("not a picture"), 13));
    // The type 0 stands for bytes that match no known picture kind. The length 13 leaves out the
    // literal's terminating zero.
    EXPECT_EQ(PPTXHelper::ImageTypeOfBytes(*garbage), 0);
    // The same 0 is handed on as the picture's type, and no picture is made from it.
    EXPECT_FALSE(PPTXHelper::AddImage(slide, package, 0, 0, 1, 1, { garbage, 0, nullptr }));
}

TEST(PPTXSlideEdit, PartsWithoutShapeTreeAnswerNone)
{
    // The slide is written by hand because DeckWithSlide would put a p:spTree around its body, and
    // this test needs a p:cSld with none.
    Entries entries = MakeDeck({ { "256" } });
    for (auto& [name, text] : entries) {
        if (name == "ppt/slides/slide1.xml")
            text = std::string(kDecl) + "<p:sld xmlns:p=\"" + kP + "\"><p:cSld/></p:sld>";
    }
    Ref<PPTXDocument> package = ReadDeck(MakeZip(entries));
    PPTXSlide& slide = FirstSlide(package);
    // With no tree to append to, the call returns null instead of creating a tree.
    EXPECT_FALSE(PPTXHelper::DoAddShape(slide, package, u"rect", 0, 0, 1, 1));
    EXPECT_TRUE(PPTXHelper::GetShapeTags(slide, package).empty());
    EXPECT_TRUE(PPTXModifier::GetSlideParagraphs(package, slide, true).empty());
    // A refused edit must not mark the part as changed.
    EXPECT_FALSE(slide.IsChanged());
}

TEST(PPTXSlideEdit, PictureRelationshipAvoidsTakenIds)
{
    // The slide already holds a very large relationship id.
    Ref<PPTXDocument> package = DeckWithSlide("",
        "<Relationship Id=\"rId2\" Type=\"" + std::string(kR)
            + "/hyperlink\" Target=\"http://example.com/\" TargetMode=\"External\"/>"
              "<Relationship Id=\"rId99999999\" Type=\""
            + kR + "/hyperlink\" Target=\"http://example.com/\" TargetMode=\"External\"/>");
    // Two ids are taken, one low and one very high, so neither a plain count nor the top of the
    // range may be handed out unchecked.
    PPTXSlide& slide = FirstSlide(package);
    // Leading bytes are enough for the type check; no image data follows them.
    static const uint8_t kPNG[] = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0 };
    Ref<Data> png = Data::Create(std::span<const uint8_t>(kPNG, sizeof kPNG));
    // Type 2 is asserted first because the next call passes it on as the picture's type.
    ASSERT_EQ(PPTXHelper::ImageTypeOfBytes(*png), 2);
    // The description mixes markup characters with the control character 0x01, which XML 1.0 does
    // not allow even when escaped.
    XMLTag* picture = PPTXHelper::AddImage(slide, package, 0, 0, 1, 1, { png, 2, S("a < b & \"c\"\x01") });
    ASSERT_TRUE(picture);
    Relationships* relationships = slide.GetRelationships(package);
    std::set<std::string> ids;
    // insert reports false for an id already in the set, so a new relationship that reuses rId2 or
    // rId99999999 fails here.
    for (uint32_t i = 0; i < relationships->GetCount(); ++i)
        EXPECT_TRUE(ids.insert(Text(relationships->GetRelationshipAt(i)->GetId())).second);
    RefPtr<Data> saved = package->SaveToData();
    ASSERT_TRUE(saved);
    std::map<std::string, std::string> entries = EntriesOf(*saved);
    EXPECT_TRUE(entries.count("ppt/media/img1.png"));
    // A picture part gets its content type by its extension, so the package must declare png as
    // well as hold the file.
    EXPECT_NE(entries["[Content_Types].xml"].find(R"(Extension="png")"), std::string::npos);
    // The description is escaped: the part reads again.
    Ref<PPTXDocument> again = ReadDeck(*saved);
    // A bare ampersand, a bare angle bracket or the control character would stop the part from
    // parsing, and no tree would come back.
    EXPECT_TRUE(FirstSlide(again).GetXMLDocument(again));
}

TEST(PPTXSlideEdit, TextEditsKeepFieldsBreaksAndEndProperties)
{
    Ref<PPTXDocument> package = DeckWithSlide(
        R"(<p:sp><p:txBody><a:bodyPr/><a:lstStyle/>)"
        R"(<a:p><a:r><a:rPr lang="de-DE" b="0"/><a:t>Hello </a:t></a:r><a:fld id="{1}" type="slidenum">)"
        R"(<a:rPr lang="de-DE"/><a:t>12</a:t></a:fld><a:br/><a:r><a:rPr lang="fr-FR"/><a:t>world</a:t></a:r>)"
        R"(<a:endParaRPr lang="de-DE"/></a:p>)"
        R"(<a:p><a:r><a:t>untouched</a:t></a:r></a:p></p:txBody></p:sp>)");
    PPTXSlide& slide = FirstSlide(package);
    std::vector<PPTXTextParagraph> paragraphs = PPTXModifier::GetSlideParagraphs(package, slide, true);
    // Both paragraphs are kept by pointer through all the edits below, so editing one must not
    // replace the tag of the other.
    ASSERT_EQ(paragraphs.size(), 2u);
    XMLTag& first = *paragraphs[0].paragraph;
    // The offsets used below count in this string: "Hello " is 0 to 5, the field's "12" is 6 and
    // 7, the break is 8 and "world" is 9 to 13.
    EXPECT_EQ(PPTXModifier::GetParagraphText(first), u"Hello 12\nworld");
    // A field is never cut.
    EXPECT_FALSE(PPTXModifier::ReplaceParagraphText(slide, first, 5, 2, u"x"));
    // The paragraph has 14 characters, so a length of 99 runs past its end; it is refused and not
    // shortened to fit.
    EXPECT_FALSE(PPTXModifier::ReplaceParagraphText(slide, first, 0, 99, u"x"));
    // The later range goes first. Replacing "Hello" by the shorter "Bye" would move "world" from 9
    // to 7 and make this offset wrong.
    ASSERT_TRUE(PPTXModifier::ReplaceParagraphText(slide, first, 9, 5, u"all\u2028you"));
    ASSERT_TRUE(PPTXModifier::ReplaceParagraphText(slide, first, 0, 5, u"Bye"));
    // The line separator U+2028 was written as a break, and a break reads back as a newline.
    EXPECT_EQ(PPTXModifier::GetParagraphText(first), u"Bye 12\nall\nyou");
    std::string text = SlideText(package);
    // The run keeps its own properties, b="0" included, and the field after it is untouched.
    EXPECT_NE(text.find(R"(<a:r><a:rPr lang="de-DE" b="0"/><a:t>Bye </a:t></a:r><a:fld id="{1}" type="slidenum">)"),
        std::string::npos)
        << text;
    // The new text is split at the separator into two runs. Both runs and the break between them
    // take the properties of the run replaced, and the end properties stay last.
    EXPECT_NE(text.find(R"(<a:r><a:rPr lang="fr-FR"/><a:t>all</a:t></a:r><a:br><a:rPr lang="fr-FR"/></a:br>)"
                        R"(<a:r><a:rPr lang="fr-FR"/><a:t>you</a:t></a:r><a:endParaRPr lang="de-DE"/>)"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("<a:p><a:r><a:t>untouched</a:t></a:r></a:p>"), std::string::npos);

    // Deleting everything leaves the properties and one empty paragraph.
    XMLTag& second = *paragraphs[1].paragraph;
    // "untouched" has 9 characters, so the range covers the paragraph exactly.
    ASSERT_TRUE(PPTXModifier::ReplaceParagraphText(slide, second, 0, 9, u""));
    // The run is removed, not left with empty text, while the a:p stays because a text body must
    // hold at least one paragraph.
    EXPECT_NE(SlideText(package).find("<a:p/></p:txBody>"), std::string::npos) << SlideText(package);
}

TEST(PPTXSlideEdit, GeometryAndColourChanges)
{
    Ref<PPTXDocument> package = DeckWithSlide(
        R"(<p:pic><p:nvPicPr><p:cNvPr id="2" name="P"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>)"
        R"(<p:blipFill><a:blip r:embed="rId1"><a:extLst/></a:blip></p:blipFill></p:pic>)"
        R"(<p:cxnSp><p:spPr><a:prstGeom prst="bentConnector3"><a:avLst><a:gd name="ADJ1" fmla="val 1"/></a:avLst>)"
        R"(</a:prstGeom></p:spPr></p:cxnSp><p:sp><p:spPr/></p:sp>)");
    PPTXSlide& slide = FirstSlide(package);
    // The tags come in document order: the picture is 0, the connector 1 and the bare shape 2.
    std::vector<XMLTag*> shapes = PPTXHelper::GetShapeTags(slide, package);
    ASSERT_EQ(shapes.size(), 3u);
    // Alpha bytes are shares of 100,000; an opaque colour writes none.
    struct AlphaCase {
        uint32_t color;
        const char* written;
    };
    // Colours are 0xRRGGBBAA. The alpha byte 0x80 is 128 of 255, and 128 / 255 * 100,000 is
    // 50,196. 0xFF is opaque and needs no a:alpha.
    for (const AlphaCase& c : { AlphaCase { 0x11223300, R"(<a:srgbClr val="112233"><a:alpha val="0"/></a:srgbClr>)" },
             AlphaCase { 0x11223380, R"(<a:srgbClr val="112233"><a:alpha val="50196"/></a:srgbClr>)" },
             AlphaCase { 0x112233FF, R"(<a:srgbClr val="112233"/>)" } }) {
        ASSERT_TRUE(PPTXHelper::SetBlipColorChange(slide, *shapes[0], c.color, true));
        std::string text = SlideText(package);
        // The position matters as well as the content: the schema wants a:extLst last in a:blip,
        // so the colour change has to go in before it.
        EXPECT_NE(text.find(std::string("<a:clrChange><a:clrTo>") + c.written + "</a:clrTo></a:clrChange><a:extLst/>"),
            std::string::npos)
            << text;
    }
    // The guide already there keeps its name, ADJ1, and gets the new value: 0.5 becomes 50000.
    ASSERT_TRUE(PPTXHelper::SetConnector(slide, *shapes[1], u"curvedConnector3", 0.5));
    EXPECT_NE(
        SlideText(package).find(R"(<a:prstGeom prst="curvedConnector3"><a:avLst><a:gd name="ADJ1" fmla="val 50000"/>)"),
        std::string::npos);
    // A straight line has nothing to adjust, so the guide of the former connector must go and
    // leave an empty a:avLst.
    ASSERT_TRUE(PPTXHelper::SetStraightLine(slide, *shapes[1]));
    EXPECT_NE(SlideText(package).find(R"(<a:prstGeom prst="line"><a:avLst/></a:prstGeom>)"), std::string::npos);
    // Without a preset geometry nothing is written.
    EXPECT_FALSE(PPTXHelper::SetTriangleApexRatio(slide, *shapes[2], 0.5));
    EXPECT_NE(SlideText(package).find("<p:sp><p:spPr/></p:sp>"), std::string::npos);
}

TEST(PPTXSlideEdit, HostileTextIsWrittenWellFormed)
{
    Ref<PPTXDocument> package
        = DeckWithSlide(R"(<p:sp><p:txBody><a:bodyPr/><a:p><a:r><a:t>x</a:t></a:r></a:p></p:txBody></p:sp>)");
    PPTXSlide& slide = FirstSlide(package);
    std::vector<PPTXTextParagraph> paragraphs = PPTXModifier::GetSlideParagraphs(package, slide, false);
    ASSERT_EQ(paragraphs.size(), 1u);
    // The control characters 0x01 and 0x1F and surrogates are not XML characters. The '>' between
    // 0xD800 and 0xDC00 keeps the two halves from forming a valid pair; the final 0 ends the
    // string.
    const char16_t hostile[] = { u'<', u'&', u'"', 0x01, 0x1F, 0xD800, u'>', 0xDC00, 0 };
    // Offset 1 with length 0 is a pure insertion after the "x".
    ASSERT_TRUE(PPTXModifier::ReplaceParagraphText(slide, *paragraphs[0].paragraph, 1, 0, hostile));
    RefPtr<Data> saved = package->SaveToData();
    ASSERT_TRUE(saved);
    std::string part = EntriesOf(*saved)["ppt/slides/slide1.xml"];
    EXPECT_NE(part.find("&lt;&amp;"), std::string::npos) << part;
    EXPECT_EQ(part.find('\x01'), std::string::npos);
    // Parsing the saved deck again is the real proof; searching the text alone would not show that
    // the whole part is well formed.
    Ref<PPTXDocument> again = ReadDeck(*saved);
    PPTXSlide& reread = FirstSlide(again);
    ASSERT_TRUE(reread.GetXMLDocument(again));
    std::vector<PPTXTextParagraph> back = PPTXModifier::GetSlideParagraphs(again, reread, false);
    ASSERT_EQ(back.size(), 1u);
    // Only the start is compared, so the test does not fix what becomes of the characters XML
    // cannot hold.
    EXPECT_TRUE(PPTXModifier::GetParagraphText(*back[0].paragraph).starts_with(u"x<&\""));
}

TEST(PPTXSlideEdit, ZOrderMovesAmongAllDrawingObjects)
{
    // The shapes share id 2 on purpose of no check here: a move is given the tag itself, and the
    // names tell the shapes apart.
    auto shape = [](const char* name) {
        return std::string("<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"") + name
            + "\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr></p:sp>";
    };
    const std::string frame = R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="9" name="T"/>)"
                              R"(<p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr></p:graphicFrame>)";
    struct Case {
        const char* what;
        size_t from;
        uint32_t to;
        const char* order;
    };
    // The start order is ABTCD, with T the frame. Moving index 4 to 0 gives DABTC; target 9 lies
    // past the end and means last, giving BTCDA; the frame moves like a shape and gives TABCD.
    for (const Case& c : { Case { "D to 0", 4, 0, "DABTC" }, Case { "A to 9", 0, 9, "BTCDA" },
             Case { "the frame counts", 2, 0, "TABCD" } }) {
        // A new deck for each case keeps one move from changing the start order of the next.
        Ref<PPTXDocument> package = DeckWithSlide(shape("A") + shape("B") + frame + shape("C") + shape("D"));
        PPTXSlide& slide = FirstSlide(package);
        std::vector<XMLTag*> shapes = PPTXHelper::GetShapeTags(slide, package);
        ASSERT_EQ(shapes.size(), 5u);
        ASSERT_TRUE(PPTXHelper::SetShapeIndex(slide, package, shapes[c.from], c.to));
        std::string order;
        // The list is fetched again, since the vector taken before the move still has the old
        // order.
        for (XMLTag* tag : PPTXHelper::GetShapeTags(slide, package)) {
            // In p:sp and p:graphicFrame alike the first child is the non-visual wrapper, and its
            // first child is the p:cNvPr that bears the name.
            XMLTag* nonVisual = tag->GetSubTag(0);
            RefPtr<String> name = nonVisual->GetSubTag(0)->GetUnquotedAttributeValue(S("name").get());
            order += Text(name.get());
        }
        EXPECT_EQ(order, c.order) << c.what;
    }
}

TEST(PPTXSlideEdit, ModelEditsReachTheSlidePartThroughTheMirror)
{
    Ref<PPTXDocument> package = DeckWithSlide("");
    Ref<PresentationDocument> document = PresentationDocument::Create();
    document->m_pPPTXDocument = package.get();
    Ref<PPTXPresentationMirror> mirror = PPTXPresentationMirror::Create(*package);
    document->m_pPPTXMirror = mirror.get();
    Slide* slide = document->NewSlide();
    // This link tells the mirror which slide part a change to the model slide belongs to; it must
    // be set before SetHidden.
    slide->m_pPPTXSlideBase = package->GetPresentation()->GetSlide(0);
    slide->SetHidden(true);
    slide->SetHidden(false);
    Object* part = slide->m_pPPTXSlideBase.get();
    // The last argument is the number of sides. DrawingML has presets for six and seven sides but
    // none for nine, so 9 is refused.
    EXPECT_FALSE(mirror->AddPolygon(part, 0, 0, 1, 1, 9));
    EXPECT_TRUE(mirror->AddPolygon(part, 0, 0, 1, 1, 7));
    EXPECT_TRUE(mirror->AddPolygon(part, 0, 0, 1, 1, 6));
    // A last argument of 1 makes a right triangle, while 0 makes the plain one, whose apex can
    // then be moved.
    EXPECT_TRUE(mirror->AddTriangle(part, 0, 0, 1, 1, 1));
    RefPtr<Object> triangle = mirror->AddTriangle(part, 0, 0, 1, 1, 0);
    mirror->SetTriangleApexRatio(triangle.get(), 1.0);
    EXPECT_NE(
        SlideText(package).find(R"(prst="triangle"><a:avLst><a:gd name="adj" fmla="val 100000"/>)"), std::string::npos);
    RefPtr<Object> complex = mirror->AddComplexShape_(part, 0, 0, 1, 1, S("star5").get());
    ASSERT_TRUE(complex);
    // The sense is reversed in the XML: hiding the parents' graphics is written as
    // showMasterSp="0".
    mirror->SetSlideHideParentsGraphics(part, true);
    mirror->SetSlideBackgroundColor(part, 0x336699FF);
    std::string text = SlideText(package);
    // The root must keep its namespace declarations when attributes are added to it.
    EXPECT_NE(
        text.find(R"(<p:sld xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"), std::string::npos);
    EXPECT_NE(text.find(R"( show="1")"), std::string::npos) << "hide then show writes 1";
    EXPECT_NE(text.find(R"( showMasterSp="0")"), std::string::npos);
    EXPECT_NE(text.find(R"(prst="hexagon")"), std::string::npos);
    EXPECT_NE(text.find(R"(prst="rtTriangle")"), std::string::npos);
    // 12,700 EMU is a line of one point. The outline spells out its alpha even when opaque, unlike
    // the background fill checked below.
    EXPECT_NE(text.find(R"(<a:ln w="12700"><a:solidFill><a:srgbClr val="000000"><a:alpha val="100000"/></a:srgbClr>)"
                        R"(</a:solidFill><a:prstDash val="solid"/></a:ln>)"),
        std::string::npos)
        << text;
    // p:bg has to come before p:spTree in p:cSld, so the background is inserted in front and not
    // appended.
    EXPECT_NE(
        text.find(
            R"(<p:bg><p:bgPr><a:solidFill><a:srgbClr val="336699"/></a:solidFill><a:effectLst/></p:bgPr></p:bg><p:spTree>)"),
        std::string::npos)
        << text;
    mirror->DeleteShape(part, complex.get());
    EXPECT_EQ(SlideText(package).find("star5"), std::string::npos);
    // Locals go in reverse order, so mirror is released before document; the pointer to it is
    // cleared first.
    document->m_pPPTXMirror = nullptr;
}

// A file that cannot be opened gives empty data, not a failure, and the caller uses that to skip
// its test.
Ref<Data> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Data::Create(std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

// The first paragraph of slide 1 that holds text gets "Edited" in front.
void EditFirstParagraph(PresentationDocument& presentation)
{
    // An ASSERT in this helper returns from the helper alone; the calling test carries on.
    PPTXDocument* package = PPTXReaderWriter::GetPPTXDocument(&presentation);
    ASSERT_TRUE(package);
    PPTXSlide& slide = FirstSlide(*package);
    for (const PPTXTextParagraph& paragraph : PPTXModifier::GetSlideParagraphs(*package, slide, false)) {
        // Empty paragraphs and table cells are passed over, so the edit lands in ordinary shape
        // text.
        if (!PPTXModifier::GetParagraphText(*paragraph.paragraph).empty() && !paragraph.inTable) {
            // Start 0 and length 0 insert without replacing: "Slide 1" becomes "EditedSlide 1".
            ASSERT_TRUE(PPTXModifier::ReplaceParagraphText(slide, *paragraph.paragraph, 0, 0, u"Edited"));
            return;
        }
    }
    FAIL() << "no text on slide 1";
}

TEST(PPTXSlideEdit, EncryptedDeckSavesAgainWithItsPasswordOnly)
{
    Ref<Data> source = ReadFile(SharedDir() + "/corpus/generated/gen-enc-agile-officecrypto.pptx");
    if (source->IsEmpty())
        GTEST_SKIP() << "no shared corpus";
    Ref<PresentationUIInfo> info = PresentationUIInfo::Create();
    info->SetPassword(S("secret"));
    RefPtr<PresentationDocument> presentation
        = PPTXReaderWriter::PresentationFromPPTXData(source.get(), nullptr, info.get());
    ASSERT_TRUE(presentation);
    EditFirstParagraph(*presentation);
    // The flag is set by hand so that the checks below can tell a save that clears it from one
    // that does not.
    presentation->SetDirty();

    struct Refusal {
        const char* password;
        int32_t code;
    };
    // No password and a wrong one must give different codes, and neither may fall back to saving
    // the deck unencrypted.
    for (const Refusal& r :
        { Refusal { nullptr, ErrorOb::kErrorPasswordNeeded }, Refusal { "wrong", ErrorOb::kErrorWrongPassword } }) {
        Ref<PresentationUIInfo> bad = PresentationUIInfo::Create();
        if (r.password)
            bad->SetPassword(S(r.password));
        Ref<ErrorOb> error = ErrorOb::Create();
        EXPECT_FALSE(PPTXReaderWriter::PresentationToPPTXData(presentation.get(), error.get(), bad.get()));
        EXPECT_EQ(error->GetErrorCode(), r.code);
        EXPECT_TRUE(error->ErrorString());
        // A refused save leaves the unsaved state as it was.
        EXPECT_TRUE(presentation->IsDirty());
    }

    // Clean-on-save false keeps it dirty; the bytes open with the password.
    info->m_bSetCleanOnSave = false;
    RefPtr<Data> saved = PPTXReaderWriter::PresentationToPPTXData(presentation.get(), nullptr, info.get());
    ASSERT_TRUE(saved);
    EXPECT_TRUE(presentation->IsDirty());
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<PresentationUIInfo> none = PresentationUIInfo::Create();
    // Opening without a password has to fail, which shows that the saved bytes are encrypted
    // again.
    EXPECT_FALSE(PPTXReaderWriter::PresentationFromPPTXData(saved.get(), error.get(), none.get()));
    EXPECT_EQ(error->GetErrorCode(), ErrorOb::kErrorPasswordNeeded);
    RefPtr<PresentationDocument> again = PPTXReaderWriter::PresentationFromPPTXData(saved.get(), nullptr, info.get());
    ASSERT_TRUE(again);
    PPTXDocument* package = PPTXReaderWriter::GetPPTXDocument(again.get());
    bool found = false;
    // Matching any paragraph is enough, as the reader need not put the edited one first.
    for (const PPTXTextParagraph& paragraph : PPTXModifier::GetSlideParagraphs(*package, FirstSlide(*package), false))
        found = found || PPTXModifier::GetParagraphText(*paragraph.paragraph).starts_with(u"Edited");
    EXPECT_TRUE(found);

    info->m_bSetCleanOnSave = true;
    // The same presentation is saved once more, now with the flag on, and this time the save
    // clears the dirty state.
    ASSERT_TRUE(PPTXReaderWriter::PresentationToPPTXData(presentation.get(), nullptr, info.get()));
    EXPECT_FALSE(presentation->IsDirty());
}

TEST(PPTXSlideEdit, PlainDeckStaysPlainWhateverPasswordIsGiven)
{
    Ref<Data> source = MakeZip(MakeDeck({ { "256" } }));
    RefPtr<PresentationDocument> presentation
        = PPTXReaderWriter::PresentationFromPPTXData(source.get(), nullptr, nullptr);
    ASSERT_TRUE(presentation);
    EditFirstParagraph(*presentation);
    Ref<PresentationUIInfo> info = PresentationUIInfo::Create();
    info->SetPassword(S("secret"));
    RefPtr<Data> saved = PPTXReaderWriter::PresentationToPPTXData(presentation.get(), nullptr, info.get());
    ASSERT_TRUE(saved);
    ASSERT_GE(saved->Length(), 2u);
    // A plain package is a ZIP file and starts with PK, while an encrypted one is wrapped in a
    // compound file with another signature. The password given is therefore ignored.
    EXPECT_EQ(saved->Bytes()[0], 'P');
    EXPECT_EQ(saved->Bytes()[1], 'K');
    EXPECT_NE(EntriesOf(*saved)["ppt/slides/slide1.xml"].find("EditedSlide 1"), std::string::npos);
}

TEST(PPTXSlideEdit, PresentationWithoutPackageIsRefused)
{
    Ref<PresentationDocument> presentation = PresentationDocument::Create();
    Ref<ErrorOb> error = ErrorOb::Create();
    // A presentation made from nothing has no package to write into, so the save returns null with
    // a general error, even with no UI info.
    EXPECT_FALSE(PPTXReaderWriter::PresentationToPPTXData(presentation.get(), error.get(), nullptr));
    EXPECT_EQ(error->GetErrorCode(), ErrorOb::kErrorMessage);
}

} // namespace
} // namespace kelmo::pptxtest
